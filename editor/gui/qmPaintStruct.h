// Replaying a row's paint records into an attributed text, and the glyph cache of a display
// line: at every paint the rows are read back from their records (in column windows cut by
// selections, find targets, braces and carets), and a row whose attributed text is unchanged
// is drawn from the glyph line shaped at an earlier paint.
#pragma once
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/font.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "AttributedText.h"
#include "KORLineGlyphs.h"
#include "qmLineTextData.h"

class ScreenPart;
class qmPaneFonts;
struct PaintStruct;

class qmAttributedText;

// The widths of a row's drawn text up to some of its characters. A few are measured each as the
// text up to it; many (a long line holding many marks) come from one measure of the text in the
// device context's font, as measuring each prefix again would cost the row's length for every
// width. A row drawn partly in another of the area's styled fonts (an input method's
// composition, a bold or italic word) is measured stretch by stretch, each in its own font, as
// its glyphs are laid out.
class qmRowWidths {
 public:
  static constexpr size_t kFewWidths = 8;
  // The width of `count` characters from `text` in a style of the area (0 the text font).
  using Measure = std::function<long long(const wchar_t* text, size_t count, unsigned style)>;
  // `row`: the text as drawn with its font runs; `fonts`: the area's styled fonts those runs
  // hold (null: the row is measured in the text font); `upto`: the most characters a width is
  // asked for; `asked`: how many widths are asked.
  qmRowWidths(wxDC& dc, const qmAttributedText& row, const qmPaneFonts* fonts, size_t upto, size_t asked,
              Measure measure);
  // The width of the first `count` characters (`count` at most `upto`).
  int32_t operator()(size_t count) const;

 private:
  // Characters [first, end) of the row drawn in one style, starting `x` pixels into the row.
  struct Stretch {
    size_t first;
    size_t end;
    unsigned style;
    long long x;
  };
  const wchar_t* text_;
  Measure measure_;
  std::vector<Stretch> stretches_;  // empty: the row is in the text font alone
  wxArrayInt partial_;
};

// A row's text with its runs, caret bars, line fill and misspelled spans.
class qmAttributedText : public AttributedText {
 public:
  struct Cursor {
    wxColour colour = *wxWHITE;
    int32_t x = 0;
    int32_t width = 0;
    int32_t height = 0;
  };

  qmAttributedText() : currentFont(*wxNORMAL_FONT), background(*wxBLACK), foreground(*wxBLACK) {}

  // Starts a row: no text, no runs, the given font and colours.
  void Clear(PaintStruct& ps, const wxFont& font, const wxColour& fg, const wxColour& bg);
  void SetFont(const wxFont& font) {
    currentFont = font;
    underlined = font.IsOk() && font.GetUnderlined();
  }
  void SetTextBackground(const wxColour& c) { background = c; }
  void SetTextForeground(const wxColour& c) { foreground = c; }

  // Appends characters in the current font and colours; runs of equal attributes grow.
  void AppendString(PaintStruct& ps, const wchar_t* s, size_t n);
  void AppendChars(PaintStruct& ps, size_t n);
  // A caret bar after the text so far, in the current background colour.
  void AppendCursor(PaintStruct& ps);
  void RemoveLastChar(PaintStruct& ps);

  // Characters of the row that are kept and shaped: all of them in the editing area, as many
  // of the narrowest characters as fit across the document map.
  static size_t GetWidthCharLimit(const ScreenPart& part);
  // Fills the background runs that differ from the control's background, then the caret bars.
  void PaintBackgroundsAndCursors(PaintStruct& ps, int xOrigin, int y);

  // Queues the row's glyph line for drawing, shaping it only when the text differs from the
  // cached one; the text moves into the cache (cut to the character limit on the map). A
  // changed row gets a new painted form: copies of the display line keep the old one.
  void Paint(PaintStruct& ps, CachedLineData& cache, LineGlyphsList& queue);

  // Equal texts draw the same: cursors and the current font and colours are not compared.
  bool operator==(const qmAttributedText& o) const;
  bool operator!=(const qmAttributedText& o) const { return !(*this == o); }

  std::vector<Cursor> cursors;
  bool underlined = false;
  wxFont currentFont;
  wxColour background;
  wxColour foreground;
  bool lineFill = false;
  wxColour lineFillColour = *wxBLACK;
  bool spansApplied = false;
  std::vector<std::pair<int32_t, int32_t>> misspellings;
};

// The painted form a display line's cache holds: the text last drawn and its shaped glyph line.
struct qmLineGlyphs {
  qmAttributedText text;
  KORLineGlyphs glyphs;
};

// The replay state of one drawing area for one paint pass.
struct PaintStruct {
  PaintStruct(ScreenPart& part, const qmPaneFonts& fonts, wxDC& dc) : screenPart(&part), fonts(&fonts), dc(&dc) {}

  ScreenPart* screenPart;
  const qmPaneFonts* fonts;  // the area's styled fonts
  wxDC* dc;
  const wxRect* rect = nullptr;
  int32_t x = 0;
  int32_t y = 0;
  int32_t textLeft = 0;
  int32_t lastCharWidth = 0;
  int32_t charCount = 0;
  int32_t runColumn = 0;
  bool forceFgOverride = false;
  bool fgOverrideDefaultOnly = false;
  uint32_t foregroundWord = 0;
  uint32_t backgroundWord = 0;
  const wxColour* fgOverride = nullptr;
  const wxColour* bgOverride = nullptr;
  qmAttributedText text;
};

// The column window that reaches to the end of every row.
constexpr int kToRowEnd = 20001;

// Replays the records from pos up to end into ps, keeping the characters whose columns lie in
// [fromColumn, toColumn). A text record cut by toColumn stops the replay with pos left on it,
// so the next window resumes there. False only at a terminator or an unknown record type.
bool ProcessMLRecords(const uint8_t* data, int& pos, int end, PaintStruct& ps, int fromColumn, int toColumn);
