// Breaking the tabs of one notebook strip into rows: where each tab stands, how wide it is
// drawn and how many rows the strip needs. Drawing, the strip height and hit-testing all use
// this one function, so a tab is always drawn in a row the strip shows.
#pragma once
#include <vector>

namespace kor {

struct TabRows {
  std::vector<int> row;    // row of each tab, 0 at the top
  std::vector<int> x;      // left edge of each tab inside its row
  std::vector<int> width;  // advance of each tab, widened in full rows
  int rowCount = 1;        // rows the strip needs; an empty strip still has one
};

// extents: each tab's natural advance (its x-extent), in page order; indent: the space before
// the first tab of a row and after the last; stripWidth: the strip's width.
// A tab starts a new row when the row's width with it plus both indents reaches the strip
// width. A finished row shares the space it leaves among its tabs, the leftmost tabs taking
// the odd pixels, so full rows fill the strip exactly; the last row keeps natural widths.
// A first tab too wide for any row is put in the second row, the first staying empty.
// A strip width of 0 or less is not laid out yet: every tab stays in one row.
TabRows BreakTabRows(const std::vector<int>& extents, int indent, int stripWidth);

// The rows of `extents` at the same indent and strip width, from `old`, the rows of extents
// that differ from these at the tab `changed` alone: the tabs before it keep their rows, the
// rows are broken again from the start of the row holding the tab before it, and once a row
// starts at a tab after the changed one where an old row started, the old rows follow as they
// were (renumbered by the rows gained or lost). The same rows as BreakTabRows(extents, ...).
TabRows RebreakTabRows(const TabRows& old, const std::vector<int>& extents, size_t changed, int indent,
                       int stripWidth);

// Height of a strip of `rows` rows of `rowHeight` pixels each.
inline int TabRowsHeight(const TabRows& rows, int rowHeight) { return rows.rowCount * rowHeight; }

}  // namespace kor
