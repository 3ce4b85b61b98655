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
  if (tabStops.empty()) return 1;
  long long stop = 0;
  for (size_t i = 0;; ++i) {
    const long long w = std::max<long long>(1, tabStops[i]);
    if (i + 1 >= tabStops.size() || stop + w > column) return w - (column - stop) % w;
    stop += w;
  }
}
