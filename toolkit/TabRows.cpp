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

// The break of tabs into rows, one tab at a time: a tab starts a new row when the row's width
// with it plus both indents reaches the strip width, and the row it ends is widened.
struct RowBreaker {
  std::vector<int>& width;
  int indent;
  int stripWidth;
  int row;          // the current row
  size_t rowStart;  // its first tab
  size_t inRow;     // its tabs
  int rowWidth;     // their advance, the new one included
  // Places tab i of advance x (its width already x); true when it starts a new row.
  bool Place(size_t i, int x) {
    rowWidth += x;
    if (rowWidth + 2 * indent < stripWidth) {
      ++inRow;
      return false;
    }
    WidenRow(width, rowStart, inRow, rowWidth - x, indent, stripWidth);
    ++row;
    rowStart = i;
    inRow = 1;
    rowWidth = x;
    return true;
  }
};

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
  RowBreaker breaker{out.width, indent, stripWidth, 0, 0, 0, 0};
  for (size_t i = 0; i < n; ++i) {
    breaker.Place(i, extents[i]);
    out.row[i] = breaker.row;
  }
  out.rowCount = breaker.row + 1;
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
  // The breaker as it stands once tab s has started its row.
  RowBreaker breaker{out.width, indent, stripWidth, old.row[s], s, 1, extents[s]};
  out.width[s] = extents[s];
  size_t end = n;  // the first tab whose old row is taken as it was
  for (size_t i = s + 1; i < n; ++i) {
    out.width[i] = extents[i];
    const bool starts = breaker.Place(i, extents[i]);
    out.row[i] = breaker.row;
    if (starts && i > changed && old.row[i] != old.row[i - 1]) {
      // A row starts here as it did: the rest is the old layout, only renumbered.
      end = i;
      break;
    }
  }
  const int row = breaker.row;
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
