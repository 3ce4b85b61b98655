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

void ScreenPart::SetLineFontMetrics() {
  if (!measurer) return;
  const wchar_t five = L'5';
  digitWidth = measurer->TextWidth(&five, 1, qmTextMeasurer::kLineNumberStyle);
  foldingWidth = FoldingGutterAdjust(digitWidth);
  SetLineNumWidth();
}

void ScreenPart::SetRulerMetrics() {
  if (!measurer) return;
  const long long old = rulerHeight;
  rulerHeight = std::max<long long>(measurer->StyleHeight(qmTextMeasurer::kRulerStyle), 13) + 2;
  if (rulerHeight != old && textCtrl && textCtrl->hooks) textCtrl->hooks->ClientSizeChanged(isDocMap);
}

bool ScreenPart::SetLineNumWidth() {
  const long long old = gutterWidth;
  const long long folding = showFolding ? foldingWidth : 0;
  if (showLineNumbers) {
    long long n = textCtrl ? textCtrl->segLineNumber + textCtrl->lineCount + 100 : 100;
    int digits = 1;
    while (n >= 10) {
      n /= 10;
      ++digits;
    }
    gutterWidth = std::max(digits, 3) * digitWidth + bookmarkOffset + folding + 4;
  } else {
    gutterWidth = bookmarkOffset + folding;
  }
  if (gutterWidth == old) return false;
  if (textCtrl && textCtrl->hooks) textCtrl->hooks->ClientSizeChanged(isDocMap);
  return true;
}

void ScreenPart::SetColumnMarkers(const long long columns[12], const bool enabled[12]) {
  for (int k = 0; k < 12; ++k) {
    markerShown[k] = columns[k] > 0 && enabled[k];
    markerColumn[k] = (k == 0 && columns[0] == 0) ? -1 : std::max<long long>(columns[k] - 1, 0);
    markerX[k] = markerShown[k] && markerColumn[k] != -1 ? markerColumn[k] * charWidth : -1;
  }
}

std::vector<long long> ScreenPart::ColumnMarkerXs(bool noScroll, bool hexMode) const {
  std::vector<long long> xs;
  if (isDocMap || hexMode || textAreaHeight <= 0 || !showColumnMarkers) return xs;
  const auto colX = [&](long long c) { return textCtrl && textCtrl->fixedPitch ? c * pitchWidth / pitchCount : c * charWidth; };
  long long frozen = -1;
  if (markerShown[0] && markerColumn[0] != -1) {
    const long long x = textAreaLeft + colX(markerColumn[0]) + overhang;
    if (noScroll) {
      xs.push_back(x);
      frozen = colX(markerColumn[0]) + overhang;
    } else {
      xs.push_back(x - hScroll);
    }
  }
  for (int k = 1; k < 12; ++k) {
    if (!markerShown[k] || markerColumn[k] == -1) continue;
    if (noScroll && markerX[k] + textAreaLeft - hScroll - gutterWidth <= frozen + 4) continue;
    xs.push_back(textAreaLeft + colX(markerColumn[k]) + overhang - hScroll);
  }
  return xs;
}

void ScreenPart::MarkLines(long long line, long long count) {
  size_t r = 0;
  while (r < rows.size() && rows[r].line != line) ++r;
  for (; r < rows.size() && count > 0; ++r, --count) rows[r].offset = -1;
}

void ScreenPart::CheckFontPitch() {
  if (!measurer) return;
  const long long narrow = measurer->TextWidth(L"i1i'.||[~]", 10, 0);
  const long long wide = measurer->TextWidth(L"WWWQMGMZDR", 10, 0);
  const bool fixed = narrow == wide;
  if (textCtrl) textCtrl->fixedPitch = fixed;
  pitchCount = 10;
  pitchWidth = fixed ? narrow : 10 * (charWidth + overhang);
  pitchRemainder = pitchWidth - 10 * charWidth;
}
