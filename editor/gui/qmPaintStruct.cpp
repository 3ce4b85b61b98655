#include "qmPaintStruct.h"

#include <wx/brush.h>
#include <wx/pen.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "ScreenPart.h"
#include "ThemeColorsWx.h"
#include "qmPaintRecords.h"
#include "qmPaneFonts.h"
#include "qmTextCtrlCore.h"

namespace {

int32_t RecordInt(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

uint32_t RecordWord(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

wxColour ColourOfWord(uint32_t w) { return wxColour(w & 0xff, (w >> 8) & 0xff, (w >> 16) & 0xff); }

uint32_t WordOfColour(const wxColour& c) { return qmTextCtrlCore::ColourToUint(korThemes::FromWxCol(c)); }

wxColour ControlForeground(const PaintStruct& ps) {
  const qmTextCtrlCore* ctrl = ps.screenPart->textCtrl;
  return ctrl ? korThemes::wxCol(ctrl->textColour) : *wxBLACK;
}

wxColour ControlBackground(const PaintStruct& ps) {
  const qmTextCtrlCore* ctrl = ps.screenPart->textCtrl;
  return ctrl ? korThemes::wxCol(ctrl->backgroundColour) : *wxWHITE;
}

// Grows the last run of a list when it carries the same value, else starts a new one.
template <typename Run, typename Same, typename Make>
void ExtendLastRun(std::vector<Run>& runs, size_t first, size_t n, Same same, Make make) {
  if (!runs.empty() && same(runs.back())) {
    runs.back().last += n;
    return;
  }
  Run run = make();
  run.first = first;
  run.last = first + n - 1;
  runs.push_back(run);
}

template <typename Run>
void ShrinkLastRun(std::vector<Run>& runs) {
  if (runs.empty()) return;
  if (runs.back().last == runs.back().first)
    runs.pop_back();
  else
    --runs.back().last;
}

int PrefixWidth(wxDC& dc, const wchar_t* text, size_t count) {
  if (count == 0) return 0;
  return dc.GetTextExtent(wxString(text, count)).GetWidth();
}

int PrefixWidth(wxDC& dc, const std::wstring& text, size_t count) { return PrefixWidth(dc, text.data(), count); }

}  // namespace

qmRowWidths::qmRowWidths(wxDC& dc, const qmAttributedText& row, const qmPaneFonts* fonts, size_t upto,
                         size_t asked, Measure measure)
    : text_(row.text.data()), measure_(std::move(measure)) {
  upto = std::min(upto, row.text.size());
  if (asked == 0 || upto == 0) return;
  // The row's font runs as stretches of the area's styles, neighbours of one style joined.
  for (const TextAttributeFont& run : row.fonts) {
    if (run.first >= upto) break;
    unsigned style = 0;
    if (fonts && run.font.IsOk())
      for (unsigned s = 1; s < qmPaneFonts::kLineNumberStyle && style == 0; ++s)
        if (run.font == fonts->Font(s)) style = s;
    const size_t end = std::min(size_t(run.last) + 1, upto);
    if (!stretches_.empty() && stretches_.back().style == style)
      stretches_.back().end = end;
    else
      stretches_.push_back({run.first, end, style, 0});
  }
  if (stretches_.size() == 1 && stretches_[0].style == 0 && stretches_[0].first == 0) stretches_.clear();
  if (stretches_.empty()) {
    if (asked > kFewWidths) dc.GetPartialTextExtents(wxString(text_, upto), partial_);
    return;
  }
  // Each stretch starts where the ones before it end; many widths come from one measure of
  // each stretch in its own font.
  const wxFont restore = dc.GetFont();
  long long x = 0;
  for (Stretch& s : stretches_) {
    s.x = x;
    if (asked > kFewWidths) {
      wxArrayInt within;
      if (fonts) dc.SetFont(fonts->Font(s.style));
      dc.GetPartialTextExtents(wxString(text_ + s.first, s.end - s.first), within);
      for (int w : within) partial_.Add(static_cast<int>(x + w));
      x = partial_.IsEmpty() ? x : partial_.Last();
    } else {
      x += measure_(text_ + s.first, s.end - s.first, s.style);
    }
  }
  if (asked > kFewWidths) dc.SetFont(restore);
}

int32_t qmRowWidths::operator()(size_t count) const {
  if (count == 0) return 0;
  if (!partial_.empty()) return partial_[std::min(count, partial_.size()) - 1];
  if (stretches_.empty()) return static_cast<int32_t>(measure_(text_, count, 0));
  // The stretch the count ends in: the ones before it whole, then its own characters.
  auto it = std::upper_bound(stretches_.begin(), stretches_.end(), count,
                             [](size_t n, const Stretch& s) { return n <= s.first; });
  if (it == stretches_.begin()) return static_cast<int32_t>(measure_(text_, count, 0));
  const Stretch& s = *(it - 1);
  const size_t n = std::min(count, s.end) - s.first;
  return static_cast<int32_t>(s.x + measure_(text_ + s.first, n, s.style));
}

void qmAttributedText::Clear(PaintStruct&, const wxFont& f, const wxColour& fg, const wxColour& bg) {
  xOffset = 0;
  font = f;
  SetFont(f);
  background = bg;
  foreground = fg;
  colors.clear();
  backgrounds.clear();
  underlines.clear();
  fonts.clear();
  cursors.clear();
  text.clear();
  misspellings.clear();
}

void qmAttributedText::AppendString(PaintStruct& ps, const wchar_t* s, size_t n) {
  if (n == 0) return;
  ps.charCount += static_cast<int32_t>(n);
  const size_t at = text.size();
  ExtendLastRun(
      colors, at, n, [this](const TextAttributeColor& r) { return r.colour == foreground; },
      [this] { return TextAttributeColor{0, 0, foreground}; });
  ExtendLastRun(
      backgrounds, at, n, [this](const TextAttributeBackgroundColor& r) { return r.colour == background; },
      [this] { return TextAttributeBackgroundColor{0, 0, background, 0, 0}; });
  ExtendLastRun(
      underlines, at, n, [this](const TextAttributeUnderline& r) { return r.underlined == underlined; },
      [this] { return TextAttributeUnderline{0, 0, underlined}; });
  ExtendLastRun(
      fonts, at, n, [this](const TextAttributeFont& r) { return r.font == currentFont; },
      [this] { return TextAttributeFont{0, 0, currentFont}; });
  if (s)
    text.append(s, n);
  else
    text.append(n, L' ');
}

void qmAttributedText::AppendChars(PaintStruct& ps, size_t n) { AppendString(ps, nullptr, n); }

void qmAttributedText::AppendCursor(PaintStruct& ps) {
  const int width = PrefixWidth(*ps.dc, text, text.size());
  const wxString space(qmTextCtrlCore::sSpace);
  Cursor c;
  c.colour = background;
  c.x = width + ps.textLeft;
  c.width = 2;
  c.height = ps.dc->GetTextExtent(space).GetHeight();
  cursors.push_back(c);
}

void qmAttributedText::RemoveLastChar(PaintStruct& ps) {
  if (text.empty()) return;
  --ps.charCount;
  ps.x -= ps.lastCharWidth;
  text.pop_back();
  ShrinkLastRun(colors);
  ShrinkLastRun(backgrounds);
  ShrinkLastRun(underlines);
  ShrinkLastRun(fonts);
}

size_t qmAttributedText::GetWidthCharLimit(const ScreenPart& part) {
  if (!part.isDocMap) return std::numeric_limits<size_t>::max();
  if (part.sampleWidth <= 0) return std::numeric_limits<size_t>::max();
  return static_cast<size_t>(part.textAreaWidth * 10 / part.sampleWidth);
}

void qmAttributedText::PaintBackgroundsAndCursors(PaintStruct& ps, int xOrigin, int y) {
  if (backgrounds.empty()) return;
  const ScreenPart& part = *ps.screenPart;
  const wxColour controlBg = ControlBackground(ps);
  if (!(backgrounds.size() == 1 && backgrounds[0].colour == controlBg)) {
    const size_t limit = GetWidthCharLimit(part);
    const bool measure = backgrounds[0].width == 0;
    const size_t upto =
        measure ? std::min(std::min(size_t(backgrounds.back().last) + 1, limit), text.size()) : size_t(0);
    const qmRowWidths widthOf(*ps.dc, *this, ps.fonts, upto, measure ? backgrounds.size() : 0,
                              [&](const wchar_t* from, size_t count, unsigned style) -> long long {
                                if (style == 0 || !ps.fonts) return PrefixWidth(*ps.dc, from, count);
                                return part.TextWidth(from, count, style);
                              });
    // Runs outside the drawing area are measured (the painted form keeps them) but not filled.
    const long long left = part.textAreaLeft, right = part.textAreaLeft + part.textAreaWidth;
    int32_t previousEnd = 0;
    for (TextAttributeBackgroundColor& run : backgrounds) {
      if (run.first >= limit) break;
      if (measure) {
        const int32_t w = widthOf(std::min(std::min(size_t(run.last) + 1, limit), text.size()));
        run.x = previousEnd;
        run.width = w - previousEnd;
        previousEnd = w;
      }
      const bool seen = run.x + xOrigin < right && run.x + run.width + xOrigin > left;
      if (run.colour != controlBg && seen) {
        const wxRect r(run.x + xOrigin, y - static_cast<int>(part.lineHeight - part.textHeight), run.width,
                       static_cast<int>(part.lineHeight));
        kor::DoDrawOpaqueRect(*ps.dc, r, run.colour);
      }
    }
  }
  for (const Cursor& c : cursors) {
    ps.dc->SetPen(wxPen(c.colour, 1, wxPENSTYLE_SOLID));
    ps.dc->SetBrush(wxBrush(c.colour, wxBRUSHSTYLE_SOLID));
    ps.dc->DrawRectangle(c.x, y, c.width, c.height);
  }
}

void qmAttributedText::Paint(PaintStruct& ps, CachedLineData& cache, LineGlyphsList& queue) {
  if (colors.empty()) {
    auto painted = std::make_shared<qmLineGlyphs>();
    painted->text = std::move(*this);
    cache.glyphs = std::move(painted);
    queue.emplace_back(0, nullptr);
    return;
  }
  const size_t limit = GetWidthCharLimit(*ps.screenPart);
  if (text.size() > limit) text.resize(limit);
  if (!cache.glyphs || *this != cache.glyphs->text) {
    auto painted = std::make_shared<qmLineGlyphs>();
    kor::DoCreateLineGlyphs(*ps.dc, *this, painted->glyphs);
    painted->text = std::move(*this);
    cache.glyphs = std::move(painted);
  }
  queue.emplace_back(cache.glyphs->text.xOffset, &cache.glyphs->glyphs);
}

bool qmAttributedText::operator==(const qmAttributedText& o) const {
  if (colors.size() != o.colors.size() || backgrounds.size() != o.backgrounds.size() ||
      underlines.size() != o.underlines.size() || fonts.size() != o.fonts.size() ||
      misspellings.size() != o.misspellings.size() || text.size() != o.text.size())
    return false;
  if (xOffset != o.xOffset || lineFill != o.lineFill || spansApplied != o.spansApplied) return false;
  if (lineFill && lineFillColour != o.lineFillColour) return false;
  for (size_t i = 0; i < colors.size(); ++i)
    if (colors[i].first != o.colors[i].first || colors[i].last != o.colors[i].last ||
        colors[i].colour != o.colors[i].colour)
      return false;
  for (size_t i = 0; i < backgrounds.size(); ++i) {
    const auto &a = backgrounds[i], &b = o.backgrounds[i];
    if (a.first != b.first || a.last != b.last || a.colour != b.colour || a.x != b.x || a.width != b.width)
      return false;
  }
  for (size_t i = 0; i < underlines.size(); ++i)
    if (underlines[i].first != o.underlines[i].first || underlines[i].last != o.underlines[i].last ||
        underlines[i].underlined != o.underlines[i].underlined)
      return false;
  for (size_t i = 0; i < fonts.size(); ++i) {
    const auto &a = fonts[i], &b = o.fonts[i];
    if (a.first != b.first || a.last != b.last || a.font.IsOk() != b.font.IsOk()) return false;
    if (a.font.IsOk() && a.font != b.font) return false;
  }
  if (misspellings != o.misspellings) return false;
  return text == o.text;
}

bool ProcessMLRecords(const uint8_t* data, int& pos, int end, PaintStruct& ps, int fromColumn, int toColumn) {
  const ScreenPart& part = *ps.screenPart;
  while (pos < end) {
    if (part.isDocMap && ps.rect && ps.x > ps.rect->x + ps.rect->width - 1) return true;
    const uint8_t* r = data + pos;
    const int32_t length = RecordInt(r);
    const uint8_t type = r[4];
    const bool effective = ps.charCount >= ps.runColumn;
    switch (type) {
      case mlEmpty:
        break;
      case mlColor:
        if (effective) {
          const wxColour defaultFg = ControlForeground(ps);
          wxColour fg = defaultFg;
          if (r[8]) {
            ps.foregroundWord = RecordWord(r + 12);
            fg = ColourOfWord(ps.foregroundWord);
          } else {
            ps.foregroundWord = WordOfColour(defaultFg);
          }
          if (ps.fgOverride && ps.fgOverride->IsOk() &&
              (ps.forceFgOverride || !ps.fgOverrideDefaultOnly || fg == defaultFg))
            fg = *ps.fgOverride;
          ps.text.SetTextForeground(fg);
          wxColour bg = ControlBackground(ps);
          if (r[9]) {
            ps.backgroundWord = RecordWord(r + 16);
            bg = ColourOfWord(ps.backgroundWord);
          } else {
            ps.backgroundWord = WordOfColour(bg);
          }
          if (ps.bgOverride && ps.bgOverride->IsOk()) bg = *ps.bgOverride;
          ps.text.SetTextBackground(bg);
        }
        break;
      case mlFont:
        if (effective && ps.fonts) {
          const wxFont& f = ps.fonts->Font(RecordWord(r + 8) & 3);
          if (f.IsOk()) ps.text.SetFont(f);
        }
        break;
      case mlStop:
        pos = end;
        return true;
      case mlText: {
        const int32_t n = RecordInt(r + 12), c = RecordInt(r + 16);
        const int32_t e = c + n;
        if (e < fromColumn) break;
        ps.runColumn = c;
        const bool cut = e >= toColumn;
        const int32_t taken = cut ? toColumn - c : n;
        const int32_t skip = std::max(fromColumn - c, 0);
        if (taken > skip) {
          std::wstring chars(static_cast<size_t>(taken - skip), L' ');
          for (int32_t k = skip; k < taken; ++k) chars[k - skip] = static_cast<wchar_t>(RecordWord(r + 20 + 4 * k));
          ps.text.AppendString(ps, chars.data(), chars.size());
        }
        if (cut) return true;
        break;
      }
      case mlFillWrap:
        if (effective) {
          const int32_t width = RecordInt(r + 8);
          ps.textLeft = ps.x = ps.x + width;
          ps.text.xOffset = width;
        }
        break;
      case mlRule:
        if (effective) {
          const int32_t width = RecordInt(r + 8), y = RecordInt(r + 12);
          ps.dc->SetPen(wxPen(ColourOfWord(RecordWord(r + 16)), 1, wxPENSTYLE_SOLID));
          ps.dc->DrawLine(ps.x, ps.y + y, ps.x + width, ps.y + y);
          ps.x += width;
        }
        break;
      default:  // the terminator, or a type no writer makes
        pos = end;
        return false;
    }
    if (length <= 0) {  // a damaged record cannot advance: end the row
      pos = end;
      return false;
    }
    pos += length;
  }
  return true;
}
