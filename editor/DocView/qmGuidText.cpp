#include "qmGuidText.h"

#include <wx/tokenzr.h>

wxArrayString GuidTokenizer(const wxString& text) { return wxStringTokenize(text, wxT("-")); }

wxArrayString GuidDivide(const std::wstring& text) {
  wxArrayString pieces;
  std::wstring pending;
  for (wchar_t c : text) {
    pending += c;
    if (pending.size() == 2) {
      pieces.Add(wxString(pending));
      pending.clear();
    }
  }
  return pieces;
}

wxString GuidFormText(int form, const wxString& uuid) {
  const wxArrayString groups = GuidTokenizer(uuid);
  static const size_t kGroupLength[] = {8, 4, 4, 4, 12};
  if (groups.size() != 5) return wxString();
  for (size_t i = 0; i < 5; ++i)
    if (groups[i].length() != kGroupLength[i] || !groups[i].IsAscii() ||
        groups[i].find_first_not_of(wxT("0123456789abcdefABCDEF")) != wxString::npos)
      return wxString();
  if (form == qmGUID_RAW) return uuid;
  const wxArrayString clock = GuidDivide(groups[3].ToStdWstring());
  const wxArrayString node = GuidDivide(groups[4].ToStdWstring());
  wxString bytes;
  for (const wxString& b : clock) bytes += (bytes.empty() ? wxT("0x") : wxT(", 0x")) + b;
  for (const wxString& b : node) bytes += wxT(", 0x") + b;
  const wxString head = wxString::Format(wxT("0x%s, 0x%s, 0x%s"), groups[0], groups[1], groups[2]);
  switch (form) {
    case qmGUID_CONST:
      return wxT("static const GUID = {") + head + wxT(", {") + bytes + wxT("}};");
    case qmGUID_DEFINE:
      return wxT("DEFINE_GUID(, ") + head + wxT(", ") + bytes + wxT(");");
    case qmGUID_IMPLEMENT_OLECREATE:
      return wxT("IMPLEMENT_OLECREATE(,, ") + head + wxT(", ") + bytes + wxT(");");
    default:
      return wxString();
  }
}
