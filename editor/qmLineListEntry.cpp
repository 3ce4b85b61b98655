/*
 * Orders and formats the rows of a line list held in a vector, and adds to them. Sorting and
 * adding share the line comparator, so qmAddFoundLine needs the list in ascending line order;
 * after any other sort its binary search no longer holds.
 */
#include "qmLineListEntry.h"

#include <algorithm>

bool LINELIST_line_less(const LINELIST_ENTRY& a, const LINELIST_ENTRY& b) { return a.line < b.line; }
bool LINELIST_line_more(const LINELIST_ENTRY& a, const LINELIST_ENTRY& b) { return a.line > b.line; }
bool LINELIST_function_less(const LINELIST_ENTRY& a, const LINELIST_ENTRY& b) { return a.text.compare(b.text) < 0; }
bool LINELIST_function_more(const LINELIST_ENTRY& a, const LINELIST_ENTRY& b) { return a.text.compare(b.text) > 0; }

wxString qmLineListCellText(const std::vector<LINELIST_ENTRY>& entries, long row, long column, bool showLineNumbers) {
  if (row < 0 || static_cast<size_t>(row) >= entries.size() || column < 0 || column > 1) return wxString();
  const LINELIST_ENTRY& entry = entries[static_cast<size_t>(row)];
  if (showLineNumbers) return column == 0 ? wxString::Format("%lld", static_cast<long long>(entry.line) + 1) : entry.text;
  return column == 0 ? entry.text : wxString();
}

void qmSortLineList(std::vector<LINELIST_ENTRY>& entries, qmLineListOrder order, bool ascending) {
  switch (order) {
    case qmLineListOrder::byLine:
      std::sort(entries.begin(), entries.end(), ascending ? LINELIST_line_less : LINELIST_line_more);
      break;
    case qmLineListOrder::byText:
      std::sort(entries.begin(), entries.end(), ascending ? LINELIST_function_less : LINELIST_function_more);
      break;
    case qmLineListOrder::none:
      break;
  }
}

bool qmAddFoundLine(std::vector<LINELIST_ENTRY>& entries, const LINELIST_ENTRY& entry) {
  auto at = std::lower_bound(entries.begin(), entries.end(), entry, LINELIST_line_less);
  // The search stops at the first line not below the new one, so one comparison finds a duplicate:
  // among 3, 7, 9, adding 7 is refused and 8 goes in before 9.
  if (at != entries.end() && at->line == entry.line) return false;
  // Lines come in ascending order, so this is the end; a line out of order still lands in
  // its place and keeps the search above valid.
  entries.insert(at, entry);
  return true;
}

wxString qmLineListCopyText(const std::vector<LINELIST_ENTRY>& entries, size_t rows) {
  wxString text;
  // A row count above the list's size is cut to it, so the loop stays inside the vector.
  const size_t count = std::min(rows, entries.size());
  for (size_t i = 0; i < count; ++i) {
    text += entries[i].text;
    text += "\n";
  }
  return text;
}
