#include "qmPaneFonts.h"

#include <cmath>

#include "KORLineGlyphs.h"
#include "ScreenPart.h"
#include "qmDrawText.h"

int qmLineNumberPointSize(int points) {
  if (points >= 9) return points - 2;
  if (points >= 1) return 7;
  return points + 2;
}

qmPaneFonts::qmPaneFonts() : bitmap_(8, 8) { dc_.SelectObject(bitmap_); }

const wxFont& qmPaneFonts::Font(unsigned style) const { return fonts_[style < 6 ? style : 0]; }

void qmPaneFonts::SetFont(ScreenPart& part, const wxFont& given, int lineSpacing, int docMapFontSize) {
  if (!given.IsOk()) return;
  wxFont font = given;
  if (docMapFontSize > 0) font.SetPointSize(docMapFontSize);
  // The same font again (a new control takes its settings more than once) keeps the styled
  // fonts and the metrics measured for it; only the area takes them again.
  if (measured_ && font == fonts_[0] && font.GetNativeFontInfoDesc() == fonts_[0].GetNativeFontInfoDesc()) {
    ApplyTo(part, lineSpacing);
    return;
  }
  fonts_[0] = font;
  wxFont bold = font.Bold(), italic = font.Italic(), underlined = font.Underlined();
  fonts_[1] = bold.IsOk() ? bold : font;
  fonts_[2] = italic.IsOk() ? italic : font;
  fonts_[3] = underlined.IsOk() ? underlined : font;
  wxFont lineFont(wxFontInfo(qmLineNumberPointSize(font.GetPointSize()))
                      .FaceName(font.GetFaceName())
                      .Family(wxFONTFAMILY_MODERN)
                      .Weight(wxFONTWEIGHT_LIGHT));
  fonts_[4] = fonts_[5] = lineFont.IsOk() ? lineFont : font;

  tagTEXTMETRIC tm;
  dc_.SetFont(fonts_[0]);
  qmGetTextMetrics(&dc_, &tm);
  height_ = tm.tmHeight;
  ascent_ = tm.tmAscent;
  averageWidth_ = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 1;
  dc_.SetFont(fonts_[4]);
  qmGetTextMetrics(&dc_, &tm);
  lineFontHeight_ = tm.tmHeight;
  measured_ = true;
  ApplyTo(part, lineSpacing);
}

void qmPaneFonts::ApplyTo(ScreenPart& part, int lineSpacing) {
  part.SetMeasurer(this);
  part.SetLineSpacing(lineSpacing);
  part.CheckFontPitch();
  part.SetLineFontMetrics();
  part.SetRulerMetrics();
}

long long qmPaneFonts::StyleHeight(unsigned style) const {
  return style == kLineNumberStyle || style == kRulerStyle ? lineFontHeight_ : height_;
}

long long qmPaneFonts::TextWidth(const wchar_t* text, size_t count, unsigned style) const {
  if (!text || count == 0) return 0;
  const wxFont& font = Font(style);
  if (!font.IsOk()) return 0;
  dc_.SetFont(font);
  AttributedText line;
  line.font = font;
  line.text.assign(text, count);
  KORLineGlyphs glyphs;
  kor::DoCreateLineGlyphs(dc_, line, glyphs);
  if (glyphs.IsEmpty()) return 0;
  const KORLineGlyphs::Piece& last = glyphs.Pieces().back();
  return std::lround(last.x + last.width);
}
