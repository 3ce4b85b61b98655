// The session tab's clipboard helpers: plain text to and from the system clipboard, with the
// program's messages when the clipboard refuses it.
#include <algorithm>
#include <vector>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "Convertor95.h"
#include "twMDIChildFrame.h"
#include "twMessages.h"
#include "twxZeroLine.h"

bool twMDIChildFrame::OpenClipboard() { return wxTheClipboard->Open(); }

bool twMDIChildFrame::CloseClipboard() {
  wxTheClipboard->Close();
  return true;
}

bool twMDIChildFrame::ClearClipboard() {
  wxTheClipboard->Clear();
  return true;
}

bool twMDIChildFrame::GetClipboardData(wxString& out) {
  try {
    wxTextDataObject data;
    if (!wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || !wxTheClipboard->GetData(data)) {
      wxTheClipboard->Close();
      return false;
    }
    out = data.GetText();
    wxTheClipboard->Close();
    return true;
  } catch (...) {
    return false;
  }
}

bool twMDIChildFrame::SetClipboardData(const wxString& text) {
  try {
    // The clipboard takes the object over.
    if (wxTheClipboard->SetData(new wxTextDataObject(text))) return true;
    twShowMessage(_("Unable to allocate memory!"), _("TwinlensX Lite"));
    wxTheClipboard->Clear();
    return false;
  } catch (...) {
    return false;
  }
}

bool twMDIChildFrame::SetClipboardData(const wchar_t* text) { return SetClipboardData(wxString(text ? text : L"")); }

int twMDIChildFrame::CopyFunctionH(const wchar_t* text) {
  if (!text || !OpenClipboard()) return 0;
  ClearClipboard();
  if (SetClipboardData(text)) {
    CloseClipboard();
    return 1;
  }
  ClearClipboard();
  if (!SetClipboardData(text)) twShowMessage(_("Unable to set Clipboard data."), _("Message"));
  CloseClipboard();
  return 0;
}

int twMDIChildFrame::CopyFunctionS(wxString text) {
  if (!OpenClipboard()) return 0;
  ClearClipboard();
  if (SetClipboardData(text)) {
    CloseClipboard();
    return 1;
  }
  twShowMessage(_("Unable to set Clipboard data."), _("Message"));
  CloseClipboard();
  return 0;
}

wxString twMDIChildFrame::ConvertCopyBuffer(twxZeroLine* line) {
  if (!line || !line->GetBuffer(false)) return wxString();
  const int count = line->GetLength();
  if (count <= 0) return wxString();
  std::vector<char> bytes(static_cast<size_t>(count) + 2, 0);
  std::copy(line->GetBuffer(false), line->GetBuffer(false) + count, bytes.begin());
  std::vector<wchar_t> wide(static_cast<size_t>(count) + 2, 0);
  if (CConvertor95::UTF8ToWideChar(bytes.data(), count, wide.data(), count) <= 0) return wxString();
  return wxString(wide.data());
}
