// Tab stops and column ranges.
#include "qmColumns.h"

#include <algorithm>

bool ValidColumn(int column, const int ranges[10]) {
  if (ranges[0] == 0 && ranges[1] == 0) return true;
  for (int k = 0; k < 5; ++k)
    if (ranges[2 * k] - 1 <= column && column < ranges[2 * k + 1]) return true;
  return false;
}

long long qmTabCells(long long column, const std::vector<long long>& tabStops) {
  // A list without widths, or a width of 0 or below, stands for the usual 8 columns.
  constexpr long long kDefaultTab = 8;
  if (column < 0) column = 0;
  if (tabStops.empty()) return kDefaultTab - column % kDefaultTab;
  long long stop = 0;
  for (size_t i = 0;; ++i) {
    const long long w = tabStops[i] > 0 ? tabStops[i] : kDefaultTab;
    if (i + 1 >= tabStops.size() || stop + w > column) return w - (column - stop) % w;
    stop += w;
  }
}
