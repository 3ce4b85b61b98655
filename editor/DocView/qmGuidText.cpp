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
