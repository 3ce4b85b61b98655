#include "qmPaneFonts.h"

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "KORLineGlyphs.h"
#include "ScreenPart.h"
#include "qmDrawText.h"

int qmLineNumberPointSize(int points) {
  if (points >= 9) return points - 2;
  if (points >= 1) return 7;
  return points + 2;
}

// The fonts made from one text font and what they measure to on an area's drawing context. A
// control measured its fonts anew for each of its two areas, and 500 restored tabs measured the
// same font a thousand times: the first set given a font measures it, the others take its
// values, and the short samples the area's metrics come from are measured once.
struct qmMeasuredPaneFonts {
  wxString key;
  wxFont fonts[6];
  long long height = 0, ascent = 0, averageWidth = 1, lineFontHeight = 0;
  std::map<std::pair<unsigned, std::wstring>, long long> sampleWidths;
};

namespace {

// Samples longer than this are measured each time; so are more than kSampleWidths of them.
constexpr size_t kSampleChars = 16;
constexpr size_t kSampleWidths = 256;
// Fonts kept; a font beyond them is measured by its own set alone.
constexpr size_t kFontsKept = 32;

// What tells one text font from another for the measures: its description, and what the
// description does not hold.
wxString qmPaneFontKey(const wxFont& font) {
  return font.GetNativeFontInfoDesc() + wxString::Format("|%d|%d|%d|%d", int(font.GetUnderlined()),
                                                         int(font.GetStrikethrough()), int(font.GetEncoding()),
                                                         int(font.GetFamily()));
}

// Never destroyed: fonts outlive no toolkit shutdown this way.
std::vector<std::shared_ptr<qmMeasuredPaneFonts>>& qmMeasuredFontsKept() {
  static auto* kept = new std::vector<std::shared_ptr<qmMeasuredPaneFonts>>;
  return *kept;
}

// The fonts made from `font` measured on `dc`, from those kept when they hold it.
std::shared_ptr<qmMeasuredPaneFonts> qmMeasurePaneFonts(const wxString& key, const wxFont& font, wxDC& dc) {
  auto& kept = qmMeasuredFontsKept();
  for (const auto& m : kept)
    if (m->key == key) return m;
  auto m = std::make_shared<qmMeasuredPaneFonts>();
  m->key = key;
  m->fonts[0] = font;
  wxFont bold = font.Bold(), italic = font.Italic(), underlined = font.Underlined();
  m->fonts[1] = bold.IsOk() ? bold : font;
  m->fonts[2] = italic.IsOk() ? italic : font;
  m->fonts[3] = underlined.IsOk() ? underlined : font;
  wxFont lineFont(wxFontInfo(qmLineNumberPointSize(font.GetPointSize()))
                      .FaceName(font.GetFaceName())
                      .Family(wxFONTFAMILY_MODERN)
                      .Weight(wxFONTWEIGHT_LIGHT));
  m->fonts[4] = m->fonts[5] = lineFont.IsOk() ? lineFont : font;

  tagTEXTMETRIC tm;
  dc.SetFont(m->fonts[0]);
  qmGetTextMetrics(&dc, &tm);
  m->height = tm.tmHeight;
  m->ascent = tm.tmAscent;
  m->averageWidth = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 1;
  dc.SetFont(m->fonts[4]);
  qmGetTextMetrics(&dc, &tm);
  m->lineFontHeight = tm.tmHeight;
  if (kept.size() < kFontsKept) kept.push_back(m);
  return m;
}

}  // namespace

qmPaneFonts::qmPaneFonts() : bitmap_(8, 8) { dc_.SelectObject(bitmap_); }

const wxFont& qmPaneFonts::Font(unsigned style) const { return fonts_[style < 6 ? style : 0]; }

void qmPaneFonts::SetFont(ScreenPart& part, const wxFont& given, int lineSpacing, int docMapFontSize) {
  if (!given.IsOk()) return;
  // The same font again (a new control takes its settings more than once) keeps the styled
  // fonts and the metrics measured for it; only the area takes them again. The very font given
  // last time (sharing its data) needs no description to tell.
  const bool same = measured_ && given.IsSameAs(given_) && docMapFontSize == givenMapSize_;
  wxFont font = given;
  if (!same && docMapFontSize > 0) font.SetPointSize(docMapFontSize);
  const wxString key = same ? measured_->key : qmPaneFontKey(font);
  given_ = given;
  givenMapSize_ = docMapFontSize;
  if (!measured_ || measured_->key != key) {
    measured_ = qmMeasurePaneFonts(key, font, dc_);
    for (int i = 0; i < 6; ++i) fonts_[i] = measured_->fonts[i];
    height_ = measured_->height;
    ascent_ = measured_->ascent;
    averageWidth_ = measured_->averageWidth;
    lineFontHeight_ = measured_->lineFontHeight;
  }
  ApplyTo(part, lineSpacing);
}

void qmPaneFonts::ApplyTo(ScreenPart& part, int lineSpacing) {
  applying_ = true;
  part.SetMeasurer(this);
  part.SetLineSpacing(lineSpacing);
  part.CheckFontPitch();
  part.SetLineFontMetrics();
  part.SetRulerMetrics();
  applying_ = false;
}

long long qmPaneFonts::StyleHeight(unsigned style) const {
  return style == kLineNumberStyle || style == kRulerStyle ? lineFontHeight_ : height_;
}

long long qmPaneFonts::TextWidth(const wchar_t* text, size_t count, unsigned style) const {
  if (!text || count == 0) return 0;
  if (!applying_ || !measured_ || count > kSampleChars) return MeasureWidth(text, count, style);
  auto sample = std::make_pair(style, std::wstring(text, count));
  auto& widths = measured_->sampleWidths;
  if (auto it = widths.find(sample); it != widths.end()) return it->second;
  const long long width = MeasureWidth(text, count, style);
  if (widths.size() < kSampleWidths) widths.emplace(std::move(sample), width);
  return width;
}

long long qmPaneFonts::MeasureWidth(const wchar_t* text, size_t count, unsigned style) const {
  const wxFont& font = Font(style);
  if (!font.IsOk()) return 0;
  dc_.SetFont(font);
  // The width of the line the control draws from this text; the pieces of a long line measured
  // before (the text up to the caret, a character shorter) are not shaped again.
  static thread_local std::wstring line;
  line.assign(text, count);
  return std::lround(kor::DoLineGlyphsWidth(dc_, line));
}
