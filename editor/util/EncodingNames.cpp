// Display names and menu groups built from the encoding table.
#include "EncodingNames.h"

#include <wx/intl.h>

// Turns encoding table entries into list names and menu groups, and a list name back into an id.
// The parentheses that AppendNames puts around the common name are what GetEncodingIdFromFullName
// later cuts at, so the two must change together. Menu groups pair these titles with
// qmEncodingGroupKeys by index, so both arrays need the same order.
const wchar_t* const qmEncodingGroupTitles[7] = {
    L"Unicode", L"Western", L"East/Central European", L"East Asian", L"South Asian", L"Middle Eastern",
    nullptr};

namespace {

template <typename List>
void AppendNames(List& names) {
  for (const EncodingLookupEntry* e = GetEncodingLookupTable(); e->id != qmENCODING_NONE; ++e) {
    if (e->id < qmENCODING_UTF8) continue;
    wxString name = wxString("(") + e->commonName + ")";
    const wxString description = GetEncodingDescription(e->id);
    if (!description.empty()) name += " - " + description;
    names.push_back(name);
  }
}

}  // namespace

void GetAvailableEncodingNames(wxArrayString& names) { AppendNames(names); }
void GetAvailableEncodingNames(std::vector<wxString>& names) { AppendNames(names); }

qmFileEncoding GetEncodingIdFromFullName(const wxString& name) {
  const size_t close = name.find(')');
  const size_t end = close == wxString::npos ? name.length() : close;
  // For "(UTF-8) - x", close is 6 and the five characters from index 1 give "UTF-8". Without the
  // end > 1 test, an empty name would make the unsigned end - 1 wrap around.
  const wxString common = end > 1 ? name.substr(1, end - 1) : wxString();
  return GetEncodingIdFromCommonName(common);
}

wxString GetEncodingMenuLabel(qmFileEncoding encoding) {
  wxString label = GetCommonEncodingName(encoding);
  const wxString description = GetEncodingDescription(encoding);
  if (!description.empty()) label += " - " + description;
  return label;
}

std::vector<qmEncodingMenuGroup> GetEncodingsMenuGroups(int baseId, bool labels) {
  std::vector<qmEncodingMenuGroup> groups;
  for (int g = 0; qmEncodingGroupKeys[g]; ++g) {
    std::vector<qmFileEncoding> ids;
    GetEncodings(qmEncodingGroupKeys[g], ids);
    // A skipped group shifts the later ones, so an index into the result is not an index into the
    // titles.
    if (ids.empty()) continue;
    qmEncodingMenuGroup group;
    group.title = wxGetTranslation(qmEncodingGroupTitles[g]);
    for (qmFileEncoding id : ids) group.items.push_back({baseId + id, labels ? GetEncodingMenuLabel(id) : wxString()});
    groups.push_back(std::move(group));
  }
  return groups;
}
