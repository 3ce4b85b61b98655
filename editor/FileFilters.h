// File filters of the open and save dialogs: the wildcard text the toolkit's file dialogs take,
// built from the configured filter list, and the table of default filters.
#pragma once

#include <utility>
#include <vector>

#include <wx/string.h>

#include "ValueTextForms.h"

// The default filters in their English form; the last entry (empty texts) ends the table.
extern const FILEFILTER defaultFileFilters[10];

class qmFileFilterProvider {
 public:
  // The wildcard text of a list: "Description (pattern) |pattern" per filter, joined by "|".
  static wxString GetFiltersString(const std::vector<FILEFILTER>& filters);
  // The default filters with their descriptions translated.
  static std::vector<FILEFILTER> GetDefaultFileFilters();
  // The wildcard text of the configured list ("File Filters"), or of the defaults when the
  // configured list is empty.
  static wxString GetCurrentFiltersString();

  // Kept for callers of the pair form: the list is edited through the configuration object,
  // so these give an empty list and change nothing.
  static std::vector<std::pair<wxString, wxString>> GetCurrentFileFilters() { return {}; }
  static void SetCurrentFileFilters(const std::vector<std::pair<wxString, wxString>>&) {}
};
