// The text measurer of the benchmarks that lay text out without a window: every character one
// cell of 8 pixels, rows of 16, as a fixed-pitch editing font measures.
#pragma once

#include <cstddef>

#include "qmTextMeasurer.h"

class BenchMeasurer : public qmTextMeasurer {
 public:
  long long TextWidth(const wchar_t*, size_t count, unsigned) const override { return 8 * static_cast<long long>(count); }
  long long Height() const override { return 16; }
  long long AverageWidth() const override { return 8; }
  long long Overhang() const override { return 0; }
};
