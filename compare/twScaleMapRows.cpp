// Row states of the scaled difference map (see twScaleMapRows.h).
#include "twScaleMapRows.h"

#include <algorithm>
#include <cmath>

int twScaleMapRows::State(int64_t from, int64_t to) const {
  if (to <= from) return kMatch;
  if (from < 0) from = 0;
  if (to > GetCount()) return kBeyond;
  // Lines from..to-1 are displayed lines from+1..to.
  return m_prefix[static_cast<size_t>(to)] - m_prefix[static_cast<size_t>(from)] > 0 ? kDiff : kMatch;
}

double twScaleMapRows::Scale(int64_t count, int height) {
  if (height <= 0) return 1.0;
  return std::max(static_cast<double>(count) / height, 1.0);
}

void twScaleMapRows::RowRange(double scale, int row, int64_t& from, int64_t& to) {
  from = static_cast<int64_t>(std::ceil(scale * row));
  to = static_cast<int64_t>(std::ceil(scale * (row + 1)));
}
