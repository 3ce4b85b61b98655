// The control's copies and pastes: the system clipboard (or the primary selection) through
// the toolkit, raw bytes under the private format "qmraw", and the main window's user
// clipboards in the system clipboard's place while one is active.
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <functional>
#include <new>
#include <stdexcept>

#include "SimpleLogger.h"
#include "UserCB.h"
#include "qmClipboardData.h"
#include "qmClipboards.h"
#include "qmTextCtrl.h"
#include "qmMessageBox.h"
#include "qmUtf8TextDataObject.h"

namespace {

const wxDataFormat& qmRawFormat() {
  // Registered on first use, after the toolkit is up.
  static const wxDataFormat format(wxString("qmraw"));
  return format;
}

void qmClipboardSaveError() {
  qmMessageBox(_("Error saving to clipboard."), "Quillmark", wxOK | wxICON_ERROR);
}

// The toolkit's clipboard opened on the clipboard or the primary selection; closed again and
// set back to the clipboard when it goes.
class qmClipboardOpen {
 public:
  explicit qmClipboardOpen(bool primary) {
    wxTheClipboard->UsePrimarySelection(primary);
    open_ = wxTheClipboard->Open();
  }
  ~qmClipboardOpen() {
    if (open_) wxTheClipboard->Close();
    wxTheClipboard->UsePrimarySelection(false);
  }
  bool IsOpen() const { return open_; }

 private:
  bool open_ = false;
};

bool qmReadRaw(std::string& out) {
  if (!wxTheClipboard->IsSupported(qmRawFormat())) return false;
  wxCustomDataObject raw(qmRawFormat());
  if (!wxTheClipboard->GetData(raw)) return false;
  out.assign(static_cast<const char*>(raw.GetData()), raw.GetSize());
  return true;
}

// Hands one data object (or none: too large) to the clipboard; a refusal leaves what the
// clipboard held.
bool qmClipboardPut(wxDataObject* data) { return data && wxTheClipboard->SetData(data); }

// The active user clipboard, or null for the system clipboard (always with the primary
// selection).
UserCB* qmTextCtrlActiveUserCB(bool primary) {
  if (primary || !qmTextCtrl::mainWindow) return nullptr;
  const int index = qmTextCtrl::mainWindow->GetActiveClipboard();
  return index > 0 ? qmTextCtrl::mainWindow->GetUserClipboard(index) : nullptr;
}

// Stores through `toUser` in the active user clipboard, or puts on the system clipboard the
// data object `make` builds (it may read what the clipboard holds); the message when the data
// was not stored.
bool qmClipboardStore(bool primary, const std::function<bool(UserCB&)>& toUser,
                      const std::function<wxDataObject*()>& make) {
  bool stored = false;
  if (UserCB* cb = qmTextCtrlActiveUserCB(primary)) {
    stored = toUser(*cb);
  } else {
    try {
      qmClipboardOpen clipboard(primary);
      if (clipboard.IsOpen()) stored = qmClipboardPut(make());
    } catch (const std::exception& e) {
      SimpleLogger(__FILE__, __LINE__, true)("clipboard: %s", e.what());
      stored = false;
    }
  }
  if (!stored) qmClipboardSaveError();
  return stored;
}

// Runs `read` on the system clipboard opened on the clipboard or the primary selection: 0 when
// it cannot be opened; running out of memory is logged and reported, and gives 0.
long long qmClipboardRead(bool primary, const std::function<long long()>& read) {
  try {
    qmClipboardOpen clipboard(primary);
    return clipboard.IsOpen() ? read() : 0;
  } catch (const std::exception& e) {
    SimpleLogger(__FILE__, __LINE__, true)("clipboard: %s", e.what());
    qmMessageBox(_("Error retrieving clipboard data."), "Quillmark", wxOK | wxICON_ERROR);
    return 0;
  }
}

// Whether a text of that many UTF-8 bytes fits the system clipboard; logged when it does not.
bool qmClipboardTakes(size_t utf8Bytes) {
  if (utf8Bytes <= qmClipboards::kMaxSystemBytes) return true;
  SimpleLogger(__FILE__, __LINE__, true)("clipboard: the text is larger than the clipboard takes");
  return false;
}

// The system clipboard's text: the text it holds first when appending, then `added` (made when
// it is needed); none when the whole is more than the clipboard takes.
wxDataObject* qmClipboardTextObject(bool append, const std::function<wxString()>& added) {
  wxString data;
  if (append) {
    wxTextDataObject old;
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(old)) data = old.GetText();
  }
  data += added();
  return qmClipboardTakes(qmUtf8Length(data)) ? new wxTextDataObject(data) : nullptr;
}

}  // namespace

bool qmTextCtrl::SetClipboardData(const wchar_t* text, long long length, bool append) {
  return qmClipboardStore(
      primarySelection,
      // User clipboards keep the stand-ins, so a cut and paste inside the editor keeps the bytes.
      [&](UserCB& cb) { return qmUserCBStoreText(cb, text, length, append, fileEncoding); },
      [&]() { return qmClipboardTextObject(append, [&]() { return wxString(qmClipboardExportText(text, length)); }); });
}

bool qmTextCtrl::SetClipboardUtf8(const char* text, long long length, bool append) {
  const size_t n = static_cast<size_t>(std::max(0LL, length));
  return StoreClipboardUtf8(text, n, append, [&]() { return new qmUtf8TextDataObject(std::string(text, n)); });
}

bool qmTextCtrl::SetClipboardUtf8(qmPlainTable<char>&& text) {
  return StoreClipboardUtf8(text.data(), text.size(), false,
                            [&]() { return new qmUtf8TextDataObject(std::move(text)); });
}

bool qmTextCtrl::StoreClipboardUtf8(const char* text, size_t n, bool append,
                                    const std::function<wxDataObject*()>& bytesObject) {
  // The text holds no stand-in: other programs take it as it is.
  return qmClipboardStore(
      primarySelection,
      [&](UserCB& cb) {
        const std::wstring wide = wxString::FromUTF8(text, n).ToStdWstring();
        return qmUserCBStoreText(cb, wide.data(), static_cast<long long>(wide.size()), append, fileEncoding);
      },
      [&]() -> wxDataObject* {
        if (append) return qmClipboardTextObject(true, [&]() { return wxString::FromUTF8(text, n); });
        // The bytes themselves, without a wide copy of a large block.
        return qmClipboardTakes(n) ? bytesObject() : nullptr;
      });
}

bool qmTextCtrl::SetClipboardData(wxString& text, bool append) {
  const std::wstring wide = text.ToStdWstring();
  return SetClipboardData(wide.data(), static_cast<long long>(wide.size()), append);
}

bool qmTextCtrl::SetClipboardData(const char* bytes, long long length, bool append) {
  return qmClipboardStore(
      primarySelection, [&](UserCB& cb) { return qmUserCBStoreBytes(cb, bytes, length, append, fileEncoding); },
      [&]() -> wxDataObject* {
        std::string data;
        if (append) qmReadRaw(data);
        data.append(bytes, static_cast<size_t>(length));
        if (data.size() > qmClipboards::kMaxSystemBytes) {
          SimpleLogger(__FILE__, __LINE__, true)("clipboard: %zu bytes are more than the clipboard takes", data.size());
          return nullptr;
        }
        // Only the private format: a program that does not know it sees nothing to paste.
        auto* raw = new wxCustomDataObject(qmRawFormat());
        raw->SetData(data.size(), data.data());
        return raw;
      });
}

long long qmTextCtrl::GetClipboardData(std::vector<wchar_t>& out) {
  out.clear();
  if (UserCB* cb = qmTextCtrlActiveUserCB(primarySelection)) return qmUserCBReadText(*cb, fileEncoding, out);
  const long long n = qmClipboardRead(primarySelection, [&]() -> long long {
    std::wstring text;
    std::string raw;
    if (qmReadRaw(raw)) {
      if (!qmClipboardDecodeBytes(raw.data(), static_cast<long long>(raw.size()), fileEncoding, text)) return 0;
    } else if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) {
      wxTextDataObject data;
      if (!wxTheClipboard->GetData(data)) return 0;
      text = data.GetText().ToStdWstring();
    }
    if (text.empty()) return 0;
    out.assign(text.begin(), text.end());
    out.push_back(0);
    return static_cast<long long>(text.size());
  });
  if (n == 0) out.clear();
  return n;
}

long long qmTextCtrl::GetClipboardData(wxString& out) {
  std::vector<wchar_t> text;
  const long long n = GetClipboardData(text);
  if (n > 0)
    out.assign(text.data(), static_cast<size_t>(n));
  else
    out.clear();
  return n;
}

long long qmTextCtrl::GetClipboardData(std::vector<char>& out) {
  out.clear();
  if (UserCB* cb = qmTextCtrlActiveUserCB(primarySelection)) return qmUserCBReadBytes(*cb, fileEncoding, out);
  const long long n = qmClipboardRead(primarySelection, [&]() -> long long {
    std::string bytes;
    if (!qmReadRaw(bytes) && wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) {
      wxTextDataObject data;
      if (!wxTheClipboard->GetData(data)) return 0;
      const std::wstring text = data.GetText().ToStdWstring();
      if (!qmClipboardEncodeText(text.data(), static_cast<long long>(text.size()), fileEncoding, bytes)) return 0;
    }
    if (bytes.empty()) return 0;
    out.assign(bytes.begin(), bytes.end());
    out.insert(out.end(), 4, '\0');
    return static_cast<long long>(bytes.size());
  });
  if (n == 0) out.clear();
  return n;
}

bool qmTextCtrl::CutCopy(unsigned mode, int caret, bool append) {
  const unsigned index = caret >= 0 && static_cast<size_t>(caret) < carets.size() ? static_cast<unsigned>(caret) : 0;
  if (!SelectionActive(index)) return false;
  std::vector<wchar_t> text;
  const long long count = GetSelectedText(text, index);
  if (!SetClipboardData(text.data(), count, append)) return false;
  if (mode == 0 || mode == 3) DeleteSelection(index);
  return true;
}

bool qmTextCtrl::Paste(int caret) {
  const unsigned index = caret >= 0 && static_cast<size_t>(caret) < carets.size() ? static_cast<unsigned>(caret) : 0;
  std::vector<wchar_t> text;
  const long long count = GetClipboardData(text);
  if (count <= 0) return false;
  return ReplaceSelect(text.data(), count, index, -1, -1, false);
}

bool qmTextCtrl::PasteCopy() {
  std::vector<wchar_t> kept;
  long long count = 0;
  if (SelectionActive(0)) count = GetSelectedText(kept, 0);
  Paste(0);
  kept.resize(static_cast<size_t>(count) + 1);
  return SetClipboardData(kept.data(), count, false);
}

void qmTextCtrl::OnCopy(wxCommandEvent&) { CutCopy(1, 0, false); }
void qmTextCtrl::OnCut(wxCommandEvent&) { CutCopy(0, 0, false); }
void qmTextCtrl::OnCopyAppend(wxCommandEvent&) { CutCopy(4, 0, true); }
void qmTextCtrl::OnCutAppend(wxCommandEvent&) { CutCopy(3, 0, true); }
void qmTextCtrl::OnPaste(wxCommandEvent&) { Paste(0); }
void qmTextCtrl::OnPasteCopy(wxCommandEvent&) { PasteCopy(); }
