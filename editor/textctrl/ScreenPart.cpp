// Font metrics of a drawing area.
#include "ScreenPart.h"

#include <algorithm>

#include "qmTextCtrlCore.h"

void ScreenPart::SetMeasurer(const qmTextMeasurer* m) {
  measurer = m;
  if (!m) return;
  lineHeight = textHeight = m->Height();
  charWidth = std::max<long long>(1, m->AverageWidth());
  const wchar_t space = qmTextCtrlCore::sSpace;
  spaceWidth = std::max<long long>(1, m->TextWidth(&space, 1, 0));
  sampleWidth = m->TextWidth(L"XXXXXXXXXX", 10, 0);
  overhang = m->Overhang();
  pitchWidth = charWidth;
  pitchCount = 1;
  pitchRemainder = 0;
  const wchar_t tabGlyph = 0x00BB, softHyphen = 0x00AD;
  spaceChar = m->TextWidth(&tabGlyph, 1, 0) != spaceWidth && m->TextWidth(&softHyphen, 1, 0) == spaceWidth;
}

long long ScreenPart::WidthFromCount(long long count, bool useSpaceWidth, long long overhangs) const {
  long long w;
  if (textCtrl && textCtrl->fixedPitch)
    w = count * pitchWidth / std::max<long long>(1, pitchCount);
  else
    w = count * (useSpaceWidth ? spaceWidth : charWidth);
  return w + overhangs * overhang;
}

long long ScreenPart::CountFromWidth(long long width, bool useSpaceWidth, long long overhangs) const {
  if (textCtrl && textCtrl->fixedPitch) return pitchWidth ? width * pitchCount / pitchWidth : 0;
  const long long per = overhangs * overhang + (useSpaceWidth ? spaceWidth : charWidth);
  return per ? width / per : 0;
}
