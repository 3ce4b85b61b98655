// Wildcard lists turned into anchored, case-blind patterns.
#include "qmFileNameFilter.h"

#include <wx/tokenzr.h>

#include "wxTrimBoth.h"

qmFileNameFilter::qmFileNameFilter(const wchar_t* filter) {
  wxString text = filter ? wxString(filter) : wxString();
  wxTrimBoth(text, L" \t;");
  if (text.empty() || text == "*.*") return;
  text.Replace(".", "\\.");
  text.Replace("*", ".*");
  const wxArrayString parts = wxStringTokenize(text, ";", wxTOKEN_RET_EMPTY_ALL);
  wxRESearch engine;
  for (wxString part : parts) {
    wxTrimBoth(part, L" \t\n\r");
    if (part.empty()) continue;
    if (part.Find('.') == wxNOT_FOUND) part += ".";
    // Whole names only: "*.c" must not admit "x.cpp" or "a.c.bak".
    const wxString anchored = "^" + part + "$";
    if (engine.Compile(anchored.wc_str(), static_cast<int>(anchored.length()), false, false)) continue;
    patterns_.AddTail(engine);
  }
}

bool qmFileNameFilter::Matches(const wxString& name) {
  if (patterns_.IsEmpty()) return true;
  const wxString tested = name.Find('.') == wxNOT_FOUND ? name + "." : name;
  wxCharIndex ci(&tested);
  for (auto* node = patterns_.GetHead(); node; node = node->next)
    if (node->data.Execute(ci, 0, static_cast<int>(tested.length()))) return true;
  return false;
}
