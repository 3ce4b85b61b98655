// How the text control measures text: widths in one of the four styled fonts of a drawing area
// (0 normal, 1 bold, 2 italic, 3 underlined), the font's height, average character width and
// overhang. The window half measures with the real fonts; tests use a fixed-width measurer.
#pragma once
#include <cstddef>

class qmTextMeasurer {
 public:
  virtual ~qmTextMeasurer() = default;
  virtual long long TextWidth(const wchar_t* text, size_t count, unsigned style) const = 0;
  virtual long long Height() const = 0;
  virtual long long AverageWidth() const = 0;
  virtual long long Overhang() const = 0;
};
