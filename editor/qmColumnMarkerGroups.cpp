#include "qmColumnMarkerGroups.h"

std::vector<wxString> qmSplitColumnMarkerGroup(const wxString& text) {
  std::vector<wxString> pieces;
  size_t from = 0;
  while (from < text.length()) {
    const size_t colon = text.find(':', from);
    if (colon == wxString::npos) {
      pieces.push_back(text.Mid(from));
      break;
    }
    pieces.push_back(text.Mid(from, colon - from));
    from = colon + 1;
  }
  return pieces;
}

bool qmReadColumnMarkerGroup(const wxString& text, wxString& name, std::vector<qmColumnMarkerRow>& markers) {
  markers.clear();
  const std::vector<wxString> pieces = qmSplitColumnMarkerGroup(text);
  if (pieces.empty()) {
    name.clear();
    return false;
  }
  name = pieces[0];
  for (size_t p = 1; p < pieces.size() && markers.size() < qmMaxColumnMarkers; ++p) {
    if (pieces[p] == name) continue;
    qmColumnMarkerRow row;
    row.column = pieces[p];
    if (++p < pieces.size()) row.enabled = pieces[p];
    markers.push_back(row);
  }
  return true;
}

wxString qmColumnMarkerGroupText(const wxString& name, const std::vector<qmColumnMarkerRow>& markers) {
  wxString text;
  for (const qmColumnMarkerRow& row : markers)
    text << name << ":" << (row.column.empty() ? wxString("0") : row.column) << ":" << row.enabled << ":";
  return text;
}
