// Row breaking of notebook tab strips.
#include "TabRows.h"

namespace kor {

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
  auto widen = [&](size_t first, size_t count, int used) {
    const int spare = stripWidth - (used + 2 * indent);
    if (count == 0 || spare <= 0) return;
    const int each = spare / static_cast<int>(count);
    const int odd = spare % static_cast<int>(count);
    for (size_t k = 0; k < count; ++k) out.width[first + k] += each + (static_cast<int>(k) < odd ? 1 : 0);
  };
  for (size_t i = 0; i < n; ++i) {
    const int x = extents[i];
    rowWidth += x;
    if (rowWidth + 2 * indent < stripWidth) {
      ++inRow;
    } else {
      widen(rowStart, inRow, rowWidth - x);
      ++row;
      rowStart = i;
      inRow = 1;
      rowWidth = x;
    }
    out.row[i] = row;
  }
  out.rowCount = row + 1;
  // Left edges from the widened widths.
  int cur = -1;
  int x = indent;
  for (size_t i = 0; i < n; ++i) {
    if (out.row[i] != cur) {
      cur = out.row[i];
      x = indent;
    }
    out.x[i] = x;
    x += out.width[i];
  }
  return out;
}

}  // namespace kor
