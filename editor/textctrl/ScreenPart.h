// One drawing area of a text control (the editing area or the document map): its font
// metrics, measured through the control's text measurer.
#pragma once
#include "qmTextMeasurer.h"

class qmTextCtrlCore;

class ScreenPart {
 public:
  ScreenPart(qmTextCtrlCore* owner, bool isDocMap) : textCtrl(owner), isDocMap(isDocMap) {}

  // Takes the area's metrics from the measurer (not owned; it must outlive the area's use):
  // row and text height, average and space width (at least 1), overhang, the width of the
  // ten-character sample, and the visible-space glyph.
  void SetMeasurer(const qmTextMeasurer* m);
  const qmTextMeasurer* Measurer() const { return measurer; }

  // Width of `count` cells: fixed-pitch by the pitch, else by the space or average width;
  // plus `overhangs` overhangs. And the mirror image (divisions truncate).
  long long WidthFromCount(long long count, bool useSpaceWidth, long long overhangs) const;
  long long CountFromWidth(long long width, bool useSpaceWidth, long long overhangs) const;

  // Width of a text in one of the styled fonts; 0 without a measurer.
  long long TextWidth(const wchar_t* text, size_t count, unsigned style) const {
    return measurer && count ? measurer->TextWidth(text, count, style) : 0;
  }

  qmTextCtrlCore* textCtrl;
  bool isDocMap;
  long long charWidth = 1;
  long long sampleWidth = 10;
  long long spaceWidth = 1;
  long long overhang = 0;
  long long pitchWidth = 1;
  long long pitchCount = 1;
  long long pitchRemainder = 0;
  long long lineHeight = 0;
  long long textHeight = 0;
  // Visible spaces are drawn as U+00AD instead of U+00B7 (chosen from the font's widths).
  bool spaceChar = false;

 private:
  const qmTextMeasurer* measurer = nullptr;
};
