// Wildcard texts for the file dialogs.
#include "FileFilters.h"

#include <wx/intl.h>

#include "qmConfig.h"

// Turns lists of file filters into the wildcard text a file dialog takes. The configured list is
// used when it has entries; otherwise this table, with its descriptions translated, takes its
// place.
const FILEFILTER defaultFileFilters[10] = {
    {"All Files", "*"},
    {"Text Files", "*.txt"},
    {"C/C++ Files", "*.c;*.cpp"},
    {"Header Files", "*.h;*.hpp"},
    {"HTML Files", "*.html;*.htm"},
    {"Java Files", "*.java"},
    {"Javascript Files", "*.js"},
    {"Stylesheet Files", "*.css"},
    {"XML Files", "*.xml"},
    {"", ""},
};

wxString qmFileFilterProvider::GetFiltersString(const std::vector<FILEFILTER>& filters) {
  wxString text;
  for (const FILEFILTER& f : filters) {
    // A "|" goes between filters and not before the first: text and XML filters give "Text Files
    // (*.txt) |*.txt|XML Files (*.xml) |*.xml".
    if (!text.empty()) text += "|";
    // The visible part ends with a blank before the "|".
    text += f.description + " (" + f.pattern + ") |" + f.pattern;
  }
  return text;
}

std::vector<FILEFILTER> qmFileFilterProvider::GetDefaultFileFilters() {
  std::vector<FILEFILTER> filters;
  // Only an entry with both texts empty stops the walk; there is no other bound.
  for (const FILEFILTER* f = defaultFileFilters; !f->description.empty() || !f->pattern.empty(); ++f)
    filters.push_back({wxGetTranslation(f->description), f->pattern});
  return filters;
}

wxString qmFileFilterProvider::GetCurrentFiltersString() {
  std::vector<FILEFILTER> filters = qmConfig::Instance()->fileFilters;
  // The defaults fill the local copy only, so the configuration stays empty.
  if (filters.empty()) filters = GetDefaultFileFilters();
  return GetFiltersString(filters);
}
