// How the text control measures text: widths in one of the four styled fonts of a drawing area
// (0 normal, 1 bold, 2 italic, 3 underlined; 4 the line-number and 5 the ruler font), the font's height, average character width and
// overhang. The window half measures with the real fonts; tests use a fixed-width measurer.
#pragma once
#include <cstddef>

class qmTextMeasurer {
 public:
  // Styles beyond the four text fonts: the line-number font and the ruler font.
  static constexpr unsigned kLineNumberStyle = 4;
  static constexpr unsigned kRulerStyle = 5;
  virtual ~qmTextMeasurer() = default;
  virtual long long TextWidth(const wchar_t* text, size_t count, unsigned style) const = 0;
  virtual long long Height() const = 0;
  virtual long long AverageWidth() const = 0;
  virtual long long Overhang() const = 0;
  // Height of one of the styled fonts (the text font's by default).
  virtual long long StyleHeight(unsigned /*style*/) const { return Height(); }
};
