// Splitting and joining stored list texts.
#include "korStoredText.h"

#include "korHelpers.h"

namespace kor {

wxArrayString SplitStoredText(const wxString& text, wxChar separator) {
  wxArrayString fields;
  if (text.empty()) return fields;
  size_t start = 0;
  size_t lastNonEmpty = 0;  // number of fields up to and including the last non-empty one
  for (;;) {
    const size_t pos = text.find(separator, start);
    const wxString field = text.substr(start, pos == wxString::npos ? wxString::npos : pos - start);
    fields.push_back(field);
    if (!field.empty()) lastNonEmpty = fields.size();
    if (pos == wxString::npos) break;
    start = pos + 1;
  }
  if (lastNonEmpty == 0) {  // separators only
    fields.clear();
    fields.push_back(wxString());
    return fields;
  }
  fields.resize(lastNonEmpty);
  return fields;
}

wxString JoinHexTexts(const wxArrayString& items) {
  wxString text;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) text += '|';
    text += ToHexString(items[i]);
  }
  return text;
}

}  // namespace kor
