// Row breaking of notebook tab strips.
#include "TabRows.h"

namespace kor {

namespace {

// A finished row of `count` tabs from `first`, whose advances sum to `used`, shares the space
// it leaves in the strip among them, the leftmost taking the odd pixels.
void WidenRow(std::vector<int>& width, size_t first, size_t count, int used, int indent, int stripWidth) {
  const int spare = stripWidth - (used + 2 * indent);
  if (count == 0 || spare <= 0) return;
  const int each = spare / static_cast<int>(count);
  const int odd = spare % static_cast<int>(count);
  for (size_t k = 0; k < count; ++k) width[first + k] += each + (static_cast<int>(k) < odd ? 1 : 0);
}

// Left edges of the tabs from `first` (the first of its row) to before `end`.
void SetLeftEdges(TabRows& out, size_t first, size_t end, int indent) {
  int cur = -1;
  int x = indent;
  for (size_t i = first; i < end; ++i) {
    if (out.row[i] != cur) {
      cur = out.row[i];
      x = indent;
    }
    out.x[i] = x;
    x += out.width[i];
  }
}

}  // namespace

TabRows BreakTabRows(const std::vector<int>& extents, int indent, int stripWidth) {
  TabRows out;
  const size_t n = extents.size();
  out.row.resize(n);
  out.x.resize(n);
  out.width.assign(extents.begin(), extents.end());
  if (stripWidth <= 0) {
    int x = indent;
    for (size_t i = 0; i < n; ++i) {
      out.x[i] = x;
      x += extents[i];
    }
    return out;
  }
  int row = 0;
  int rowWidth = 0;      // advance of the tabs of the current row, the new one included
  size_t rowStart = 0;   // first tab of the current row
  size_t inRow = 0;      // tabs in the current row
  for (size_t i = 0; i < n; ++i) {
    const int x = extents[i];
    rowWidth += x;
    if (rowWidth + 2 * indent < stripWidth) {
      ++inRow;
    } else {
      WidenRow(out.width, rowStart, inRow, rowWidth - x, indent, stripWidth);
      ++row;
      rowStart = i;
      inRow = 1;
      rowWidth = x;
    }
    out.row[i] = row;
  }
  out.rowCount = row + 1;
  SetLeftEdges(out, 0, n, indent);
  return out;
}

TabRows RebreakTabRows(const TabRows& old, const std::vector<int>& extents, size_t changed, int indent,
                       int stripWidth) {
  const size_t n = extents.size();
  if (stripWidth <= 0 || changed == 0 || changed >= n || old.row.size() != n || old.x.size() != n ||
      old.width.size() != n)
    return BreakTabRows(extents, indent, stripWidth);
  TabRows out = old;
  // The first tab of the row that holds the tab before the changed one: the break at it, and
  // every one before it, does not depend on the changed tab.
  size_t s = changed - 1;
  while (s > 0 && old.row[s - 1] == old.row[changed - 1]) --s;
  int row = old.row[s];
  size_t rowStart = s;
  size_t inRow = 1;
  int rowWidth = extents[s];
  out.width[s] = extents[s];
  size_t end = n;  // the first tab whose old row is taken as it was
  for (size_t i = s + 1; i < n; ++i) {
    const int x = extents[i];
    rowWidth += x;
    out.width[i] = x;
    if (rowWidth + 2 * indent < stripWidth) {
      ++inRow;
      out.row[i] = row;
      continue;
    }
    WidenRow(out.width, rowStart, inRow, rowWidth - x, indent, stripWidth);
    ++row;
    rowStart = i;
    inRow = 1;
    rowWidth = x;
    out.row[i] = row;
    if (i > changed && old.row[i] != old.row[i - 1]) {
      // A row starts here as it did: the rest is the old layout, only renumbered.
      end = i;
      break;
    }
  }
  if (end < n) {
    const int delta = row - old.row[end];
    out.width[end] = old.width[end];
    if (delta != 0)
      for (size_t k = end; k < n; ++k) out.row[k] = old.row[k] + delta;
    out.rowCount = old.rowCount + delta;
  } else {
    out.rowCount = row + 1;
  }
  SetLeftEdges(out, s, end, indent);
  return out;
}

}  // namespace kor
