// The fonts of one drawing area of the text control (the editing area or the document map) and
// the measurer that reads widths from them: the text font, its bold, italic and underlined
// forms, and the line-number font the gutter and the ruler draw in. Widths come from the same
// shaped glyph lines the control draws, so a measured width is the width drawn.
#pragma once
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include <memory>

#include "qmTextMeasurer.h"

class ScreenPart;
struct qmMeasuredPaneFonts;

// The line-number font's point size for a text font of `points`: two points less from 9
// points on, 7 below that, two more for a size that is not positive.
int qmLineNumberPointSize(int points);

class qmPaneFonts : public qmTextMeasurer {
 public:
  qmPaneFonts();
  qmPaneFonts(const qmPaneFonts&) = delete;
  qmPaneFonts& operator=(const qmPaneFonts&) = delete;

  // Takes the text font (its point size replaced by `docMapFontSize` when that is positive),
  // makes the styled and line-number fonts from it and applies the metrics to the area: row
  // height with the line spacing setting ("DisplayLineSpacing": 2 double, 1 one and a half),
  // fixed or proportional pitch, digit and folding widths, gutter width and ruler height. A
  // font that is not valid changes nothing.
  void SetFont(ScreenPart& part, const wxFont& font, int lineSpacing, int docMapFontSize = 0);

  // The text font last given.
  const wxFont& Given() const { return given_; }
  // The font of a style: 0 normal, 1 bold, 2 italic, 3 underlined, 4 line numbers, 5 ruler.
  const wxFont& Font(unsigned style) const;
  // Ascent of the text font, from the top of a row to the baseline.
  long long Ascent() const { return ascent_; }

  long long TextWidth(const wchar_t* text, size_t count, unsigned style) const override;
  long long Height() const override { return height_; }
  long long AverageWidth() const override { return averageWidth_; }
  long long Overhang() const override { return 0; }
  long long StyleHeight(unsigned style) const override;

 private:
  void ApplyTo(ScreenPart& part, int lineSpacing);
  long long MeasureWidth(const wchar_t* text, size_t count, unsigned style) const;

  // The fonts and metrics of the text font given, shared by every set given the same font.
  std::shared_ptr<qmMeasuredPaneFonts> measured_;
  // While the area takes the metrics: its sample widths come from the shared set.
  bool applying_ = false;
  wxFont fonts_[6];
  // The font last given and the map's size it was given with.
  wxFont given_;
  int givenMapSize_ = 0;
  long long height_ = 0, ascent_ = 0, averageWidth_ = 1, lineFontHeight_ = 0;
  wxBitmap bitmap_;
  mutable wxMemoryDC dc_;
};
