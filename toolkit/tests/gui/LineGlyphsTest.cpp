// Glyph lines on a cairo image surface in DejaVu Sans Mono: runs, rows, rectangles, and a line
// drawn beside pango-view rendering the same line as markup.
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <wx/dcmemory.h>
#include <wx/fontutil.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>

#include "KORLineGlyphs.h"
#include "QmTest.h"

namespace {

const wxColour kRed(200, 0, 0);
const wxColour kBlue(0, 0, 200);

wxFont MonoFont(bool bold = false) {
  wxFontInfo info(12);
  info.FaceName("DejaVu Sans Mono");
  if (bold) info.Bold();
  return wxFont(info);
}

struct Rgb {
  int r, g, b, a;
};

class Surface {
 public:
  Surface(int w, int h, bool opaqueWhite = true) : w_(w), h_(h) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cr_ = cairo_create(surface_);
    if (opaqueWhite) {
      cairo_set_source_rgb(cr_, 1, 1, 1);
      cairo_paint(cr_);
    }
  }
  ~Surface() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return w_; }
  int height() const { return h_; }
  Rgb At(int x, int y) const {
    cairo_surface_flush(surface_);
    const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    const uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
    return Rgb{int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255), int(p >> 24)};
  }
  // Counts of ink pixels (not white) in a box: reddish, bluish, grey.
  struct Ink {
    int red = 0, blue = 0, grey = 0;
    int total() const { return red + blue + grey; }
  };
  Ink InkIn(int x0, int y0, int x1, int y1) const {
    Ink ink;
    for (int y = std::max(0, y0); y < std::min(h_, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(w_, x1); ++x) {
        const Rgb p = At(x, y);
        if (p.r > 200 && p.g > 200 && p.b > 200) continue;
        if (p.r > p.g + 40 && p.r > p.b + 40) ++ink.red;
        else if (p.b > p.g + 40 && p.b > p.r + 40) ++ink.blue;
        else ++ink.grey;
      }
    return ink;
  }
  // Lowest row holding ink inside the box, -1 when none.
  int LowestInkRow(int x0, int y0, int x1, int y1) const {
    for (int y = std::min(h_, y1) - 1; y >= std::max(0, y0); --y)
      if (InkIn(x0, y, x1, y + 1).total() > 0) return y;
    return -1;
  }

 private:
  int w_, h_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

class LineGlyphs : public ::testing::Test {
 protected:
  void SetUp() override {
    font_ = MonoFont();
    base_ = font_.GetNativeFontInfo()->description;
  }
  AttributedText Text(const std::wstring& s) {
    AttributedText t;
    t.font = font_;
    t.text = s;
    return t;
  }
  // Width of one cell of the monospace font.
  double CellWidth(cairo_t* cr) {
    KORLineGlyphs g;
    kor::CreateLineGlyphs(cr, base_, Text(L"0123456789"), g);
    PangoRectangle logical;
    pango_layout_line_get_pixel_extents(g.Line(), nullptr, &logical);
    return logical.width / 10.0;
  }
  // Draws one line at (x0, y0) and returns where its baseline is.
  double DrawOne(Surface& s, const AttributedText& t, double x0 = kX, double y0 = kY) {
    KORLineGlyphs g;
    kor::CreateLineGlyphs(s.cr(), base_, t, g);
    kor::DrawLineGlyphs(s.cr(), base_, {{0, &g}}, x0, y0, kLineHeight);
    return y0 + kor::LineGlyphsAscent(s.cr(), base_);
  }
  static constexpr double kX = 10, kY = 10, kLineHeight = 20;
  wxFont font_;
  const PangoFontDescription* base_ = nullptr;
};

TEST_F(LineGlyphs, RowsOfAScreenListKeepTheirPlaceAroundANullEntry) {
  Surface s(200, 100);
  KORLineGlyphs top, bottom;
  kor::CreateLineGlyphs(s.cr(), base_, Text(L"HHHH"), top);
  kor::CreateLineGlyphs(s.cr(), base_, Text(L"HHHH"), bottom);
  kor::DrawLineGlyphs(s.cr(), base_, {{0, &top}, {0, nullptr}, {30, &bottom}}, kX, kY, kLineHeight);
  const double ascent = kor::LineGlyphsAscent(s.cr(), base_);
  ASSERT_GT(ascent, 8);
  // 'H' stands on the baseline: its lowest ink row lies just above it.
  const int base0 = int(std::lround(kY + ascent)), base2 = int(std::lround(kY + ascent + 2 * kLineHeight));
  EXPECT_NEAR(s.LowestInkRow(0, 0, 200, int(kY + kLineHeight)), base0 - 1, 1);
  EXPECT_EQ(s.InkIn(0, int(kY + kLineHeight), 200, int(kY + 2 * kLineHeight)).total(), 0) << "row 1 stays empty";
  EXPECT_NEAR(s.LowestInkRow(0, int(kY + 2 * kLineHeight), 200, 100), base2 - 1, 1);
  EXPECT_EQ(s.InkIn(0, int(kY + 2 * kLineHeight), int(kX + 30), 100).total(), 0) << "line 2 starts at its offset";
}

// Which characters of a ten-character line come out in which colour, one case per row.
struct ColourCase {
  const char* name;
  std::vector<TextAttributeColor> runs;
  std::string expected;  // per character: r red, b blue, k black
};

TEST_F(LineGlyphs, ColourRunsAreCutAtTheTextAndStopAtTheFirstRunPastIt) {
  const std::vector<ColourCase> cases = {
      {"run beyond the end colours the rest", {{0, 100, kRed}}, "rrrrrrrrrr"},
      {"a run starting at the end stops the list", {{10, 12, kRed}, {2, 3, kBlue}}, "kkkkkkkkkk"},
      {"runs in order", {{0, 1, kRed}, {4, 5, kBlue}}, "rrkkbbkkkk"},
      {"a later run wins where runs overlap", {{0, 5, kRed}, {3, 4, kBlue}}, "rrrbbrkkkk"},
      {"a run without a colour value is left out", {{0, 9, wxNullColour}}, "kkkkkkkkkk"},
  };
  for (const ColourCase& c : cases) {
    Surface s(200, 40);
    AttributedText t = Text(L"MMMMMMMMMM");
    t.colors = c.runs;
    DrawOne(s, t);
    const double cw = CellWidth(s.cr());
    std::string got;
    for (int i = 0; i < 10; ++i) {
      // The middle of each cell, away from antialiased neighbours.
      const auto ink = s.InkIn(int(kX + i * cw + 2), 0, int(kX + (i + 1) * cw - 2), 40);
      got += ink.red > ink.total() / 2 ? 'r' : ink.blue > ink.total() / 2 ? 'b' : ink.grey > 0 ? 'k' : '?';
    }
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST_F(LineGlyphs, RunIndicesCountWideCharactersBeyondTheBasicPlane) {
  // An astral character and a combining mark before the coloured characters.
  Surface s(300, 40);
  AttributedText t = Text(L"\U0001D538e\u0301MM");
  t.colors = {{0, 2, kBlue}, {3, 3, kRed}};
  DrawOne(s, t);
  KORLineGlyphs g;
  kor::CreateLineGlyphs(s.cr(), base_, t, g);
  PangoRectangle logical;
  pango_layout_line_get_pixel_extents(g.Line(), nullptr, &logical);
  const double cw = CellWidth(s.cr());
  const int end = int(kX + logical.width);
  const auto last = s.InkIn(int(end - cw + 2), 0, int(end - 2), 40);  // the second M: no run
  const auto before = s.InkIn(int(end - 2 * cw + 2), 0, int(end - cw - 2), 40);  // the first M
  EXPECT_GT(before.red, before.total() / 2);
  EXPECT_EQ(last.red + last.blue, 0);
  EXPECT_GT(s.InkIn(0, 0, int(end - 2 * cw), 40).blue, 0);
}

TEST_F(LineGlyphs, UnderlineRunsUnderlineExactlyTheirRange) {
  struct Case {
    const char* name;
    TextAttributeUnderline run;
    int from, to;  // underlined cells, from == to for none
  };
  const std::vector<Case> cases = {
      {"flag off adds nothing", {2, 5, false}, 0, 0},
      {"flag on underlines its range", {2, 5, true}, 2, 6},
      {"cut at the end", {7, 50, true}, 7, 10},
  };
  for (const Case& c : cases) {
    Surface s(200, 40);
    AttributedText t = Text(L"----------");  // no ink below the baseline of its own
    t.underlines = {c.run};
    const double baseline = DrawOne(s, t);
    const double cw = CellWidth(s.cr());
    const int y0 = int(baseline), y1 = int(baseline) + 4;  // the rows from the baseline down
    for (int i = 0; i < 10; ++i) {
      const bool under = i >= c.from && i < c.to;
      const int ink = s.InkIn(int(kX + i * cw + 2), y0, int(kX + (i + 1) * cw - 2), y1).total();
      EXPECT_EQ(ink > 0, under) << c.name << ", cell " << i;
    }
  }
}

TEST_F(LineGlyphs, FontRunsChangeOnlyTheirCharactersAndTheBaseFontRunChangesNothing) {
  auto render = [this](const std::vector<TextAttributeFont>& runs) {
    auto s = std::make_unique<Surface>(200, 40);
    AttributedText t = Text(L"mmmmmmmmmm");
    t.fonts = runs;
    DrawOne(*s, t);
    return s;
  };
  auto plain = render({});
  auto same = render({{0, 9, font_}});
  auto bold = render({{0, 2, font_}, {3, 5, MonoFont(true)}, {6, 9, font_}});
  const double cw = CellWidth(plain->cr());
  int differentSame = 0;
  std::vector<int> boldDiff(10, 0);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x) {
      const Rgb a = plain->At(x, y), b = same->At(x, y), c = bold->At(x, y);
      if (a.r != b.r || a.g != b.g || a.b != b.b) ++differentSame;
      if (std::abs(a.r - c.r) > 30) {
        const int cell = int((x - kX) / cw);
        if (cell >= 0 && cell < 10) ++boldDiff[cell];
      }
    }
  EXPECT_EQ(differentSame, 0);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(boldDiff[i] > 0, i >= 3 && i <= 5) << "cell " << i;
}

TEST_F(LineGlyphs, LongLinesAreShapedInPiecesThatDrawAsOneLine) {
  // 3,000 characters: cells stay where a single line would put them across the cuts.
  std::wstring text;
  for (int i = 0; i < 300; ++i) text += L"abcd efgh ";
  Surface s(400, 40);
  const double cw = CellWidth(s.cr());
  for (size_t target : {size_t(5), size_t(1020), size_t(2047), size_t(2990)}) {
    AttributedText t = Text(text);
    t.colors = {{target, target, kRed}};
    t.xOffset = 0;
    KORLineGlyphs g;
    kor::CreateLineGlyphs(s.cr(), base_, t, g);
    ASSERT_GE(g.Pieces().size(), 3u);
    // Draw so that the target cell lands at x = 100.
    Surface shot(400, 40);
    const double x0 = 100 - target * cw;
    kor::DrawLineGlyphs(shot.cr(), base_, {{0, &g}}, x0, kY, kLineHeight);
    const auto at = shot.InkIn(101, 0, int(100 + cw - 1), 40);
    EXPECT_GT(at.red, at.total() / 2) << "cell " << target;
    EXPECT_EQ(shot.InkIn(0, 0, 95, 40).red + shot.InkIn(int(106 + cw), 0, 400, 40).red, 0) << "cell " << target;
  }
  // Cuts never separate a combining mark from its base.
  std::wstring marks;
  for (int i = 0; i < 2000; ++i) marks += L"e\u0301";
  KORLineGlyphs g;
  kor::CreateLineGlyphs(s.cr(), base_, Text(marks), g);
  ASSERT_GE(g.Pieces().size(), 3u);
  size_t bytes = 0;
  for (const auto& piece : g.Pieces()) {
    const char* pieceText = pango_layout_get_text(piece.layout);
    EXPECT_FALSE(g_unichar_ismark(g_utf8_get_char(pieceText)));
    bytes += strlen(pieceText);
  }
  EXPECT_EQ(bytes, 2000u * 3);
}

// The measured width of a text is the width of the line shaped from it, to the last bit, and a
// line measured again after a change at its end shapes only the pieces that changed.
TEST_F(LineGlyphs, WidthsAreTheShapedLinesWidthsAndKeepTheirPieces) {
  Surface s(100, 40);
  const auto shapedWidth = [&](const std::wstring& text, const PangoFontDescription* font, cairo_t* cr = nullptr) {
    KORLineGlyphs g;
    AttributedText t = Text(text);
    kor::CreateLineGlyphs(cr ? cr : s.cr(), font, t, g);
    if (g.IsEmpty()) return 0.0;
    const auto& last = g.Pieces().back();
    return last.x + last.width;
  };
  std::wstring code;
  while (code.size() < 6000) code += L"value = x + 1; \u00e9t\u00e9\t";
  std::wstring unbroken(5000, L'm'), marks;
  for (int i = 0; i < 2500; ++i) marks += L"e\u0301";
  const wxFont bold = MonoFont(true);
  const PangoFontDescription* boldBase = bold.GetNativeFontInfo()->description;
  const struct {
    const char* what;
    std::wstring text;
  } cases[] = {{"empty", L""},
               {"short", L"int x;"},
               {"one piece at the limit", code.substr(0, 2048)},
               {"one past it", code.substr(0, 2049)},
               {"pieces cut after blanks", code},
               {"pieces without a blank", unbroken},
               {"combining marks", marks}};
  for (const auto& c : cases) {
    for (const PangoFontDescription* font : {base_, boldBase}) {
      SCOPED_TRACE(c.what);
      const size_t before = kor::LineGlyphsWidthShapes();
      EXPECT_EQ(kor::LineGlyphsWidth(s.cr(), font, c.text), shapedWidth(c.text, font));
      // Measured again: nothing is shaped, the width is the same.
      const size_t shaped = kor::LineGlyphsWidthShapes();
      EXPECT_EQ(kor::LineGlyphsWidth(s.cr(), font, c.text), shapedWidth(c.text, font));
      EXPECT_EQ(kor::LineGlyphsWidthShapes(), shaped);
      if (!c.text.empty()) EXPECT_GT(shaped, before);
    }
  }
  EXPECT_GT(kor::LineGlyphsWidth(s.cr(), boldBase, L"WWWW"), 0.0);
  // A line typed a character at a time: once it is longer than one piece, each step shapes
  // its last piece alone (two when the last piece is cut anew), never the whole line.
  std::wstring typed = code.substr(0, 2100);
  kor::LineGlyphsWidth(s.cr(), base_, typed);
  for (size_t i = 2100; i < 3600; ++i) {
    typed += code[i];
    const size_t shapes = kor::LineGlyphsWidthShapes(), chars = kor::LineGlyphsWidthShapedChars();
    ASSERT_EQ(kor::LineGlyphsWidth(s.cr(), base_, typed), shapedWidth(typed, base_)) << i;
    const size_t stepShapes = kor::LineGlyphsWidthShapes() - shapes;
    ASSERT_GE(stepShapes, 1u) << i;
    ASSERT_LE(stepShapes, 2u) << i;
    ASSERT_LE(kor::LineGlyphsWidthShapedChars() - chars, 2048u) << i;
    ASSERT_LT(kor::LineGlyphsWidthShapedChars() - chars, typed.size() / 2) << i;
  }
  // Another target's font settings measure for themselves: a scaled context gives its own
  // widths, and the plain one its own again.
  Surface scaled(100, 40);
  cairo_scale(scaled.cr(), 2, 2);
  EXPECT_EQ(kor::LineGlyphsWidth(scaled.cr(), base_, L"int x;"), shapedWidth(L"int x;", base_, scaled.cr()));
  EXPECT_EQ(kor::LineGlyphsWidth(s.cr(), base_, L"int x;"), shapedWidth(L"int x;", base_));
}

// A long text measured after the one before it changed (at its end, inside a piece kept from
// it, just past where a piece was cut, or shortened below one piece) measures as the line
// shaped from it does, in a fixed-pitch and a proportional font taken in turn.
TEST_F(LineGlyphs, WidthsAfterAChangedLongTextAreTheShapedLinesWidths) {
  Surface s(100, 40);
  const auto shapedWidth = [&](const std::wstring& text, const PangoFontDescription* font) {
    KORLineGlyphs g;
    AttributedText t = Text(text);
    kor::CreateLineGlyphs(s.cr(), font, t, g);
    if (g.IsEmpty()) return 0.0;
    const auto& last = g.Pieces().back();
    return last.x + last.width;
  };
  std::wstring code;
  while (code.size() < 7000) code += L"AVAV To fi ffi \u00e9t\u00e9 WAVE\t";
  const wxFont sans(wxFontInfo(11).Family(wxFONTFAMILY_SWISS));
  const PangoFontDescription* proportional = sans.GetNativeFontInfo()->description;
  const struct {
    const char* what;
    std::function<void(std::wstring&)> change;
  } steps[] = {
      {"typed at the end", [](std::wstring& t) { t += L'W'; }},
      {"typed at the end again", [](std::wstring& t) { t += L' '; }},
      {"a blank inside the first piece", [](std::wstring& t) { t[700] = L'x'; }},
      {"a character at a piece's cut", [](std::wstring& t) { t.insert(t.begin() + 1024, L'Q'); }},
      {"a character just past a cut", [](std::wstring& t) { t[1500] = L' '; }},
      {"a character near the end", [](std::wstring& t) { t[t.size() - 1100] = L'V'; }},
      {"a combining mark after a piece's end", [](std::wstring& t) { t.insert(t.begin() + 3000, L'\u0301'); }},
      {"cut back by a piece", [](std::wstring& t) { t.resize(t.size() - 1200); }},
      {"cut back to one piece", [](std::wstring& t) { t.resize(2000); }},
      {"long again", [&code](std::wstring& t) { t = code; }},
      {"cleared", [](std::wstring& t) { t.clear(); }},
      {"long once more", [&code](std::wstring& t) { t = code.substr(0, 6500); }},
  };
  for (const PangoFontDescription* font : {base_, proportional}) {
    std::wstring text = code.substr(0, 5000);
    EXPECT_EQ(kor::LineGlyphsWidth(s.cr(), font, text), shapedWidth(text, font));
    for (const auto& step : steps) {
      SCOPED_TRACE(step.what);
      step.change(text);
      EXPECT_EQ(kor::LineGlyphsWidth(s.cr(), font, text), shapedWidth(text, font));
      // The other font between two measures of this one keeps its own widths apart.
      const std::wstring other = text + L"AV";
      EXPECT_EQ(kor::LineGlyphsWidth(s.cr(), font == base_ ? proportional : base_, other),
                shapedWidth(other, font == base_ ? proportional : base_));
      EXPECT_EQ(kor::LineGlyphsWidth(s.cr(), font, text), shapedWidth(text, font));
    }
  }
}

TEST_F(LineGlyphs, ShapedLinesDrawTheSameAfterShapingForAnotherTarget) {
  Surface before(200, 40), after(200, 40), other(50, 50);
  AttributedText t = Text(L"int x = 1;");
  t.colors = {{0, 2, kBlue}};
  KORLineGlyphs g;
  kor::CreateLineGlyphs(before.cr(), base_, t, g);
  PangoLayoutLine* line = g.Line();
  kor::DrawLineGlyphs(before.cr(), base_, {{0, &g}}, kX, kY, kLineHeight);
  // Shaping for a scaled target changes the shared Pango context.
  cairo_scale(other.cr(), 2, 2);
  KORLineGlyphs scaled;
  kor::CreateLineGlyphs(other.cr(), base_, Text(L"scaled"), scaled);
  kor::DrawLineGlyphs(after.cr(), base_, {{0, &g}}, kX, kY, kLineHeight);
  EXPECT_EQ(g.Line(), line);
  int different = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x) different += before.At(x, y).r != after.At(x, y).r || before.At(x, y).b != after.At(x, y).b;
  EXPECT_EQ(different, 0);
}

TEST_F(LineGlyphs, EmptyTextKeepsTheLineAndCopiesShareIt) {
  Surface s(10, 10);
  KORLineGlyphs g;
  EXPECT_TRUE(g.IsEmpty());
  EXPECT_EQ(g.Line(), nullptr);
  kor::CreateLineGlyphs(s.cr(), base_, Text(L"abc"), g);
  PangoLayout* shaped = g.Layout();
  ASSERT_NE(shaped, nullptr);
  kor::CreateLineGlyphs(s.cr(), base_, Text(L""), g);
  EXPECT_EQ(g.Layout(), shaped);
  KORLineGlyphs copy = g;
  kor::CreateLineGlyphs(s.cr(), base_, Text(L"other"), g);
  EXPECT_NE(g.Layout(), shaped);
  EXPECT_EQ(copy.Layout(), shaped);
  EXPECT_STREQ(pango_layout_get_text(copy.Layout()), "abc");
  KORLineGlyphs moved = std::move(copy);
  EXPECT_TRUE(copy.IsEmpty());
  EXPECT_EQ(moved.Layout(), shaped);
}

TEST_F(LineGlyphs, UndisplayableCharactersAndLineBreaksStayOnOneLine) {
  Surface s(10, 10);
  KORLineGlyphs g;
  // A stand-in for an undecodable byte, a NUL and a line feed inside the text.
  kor::CreateLineGlyphs(s.cr(), base_, Text(std::wstring(L"a\xDC80" L"b") + L'\0' + L"c\nd"), g);
  ASSERT_FALSE(g.IsEmpty());
  EXPECT_EQ(pango_layout_get_line_count(g.Layout()), 1);
  EXPECT_STREQ(pango_layout_get_text(g.Layout()), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c\nd");
}

TEST_F(LineGlyphs, BlendedAndOpaqueRectangles) {
  struct Case {
    const char* name;
    bool opaqueBelow;
    int alpha;
    Rgb expected;  // un-premultiplied
  };
  const std::vector<Case> cases = {
      {"opaque area, opaque colour covers it", true, 255, {0, 0, 200, 255}},
      {"opaque area, alpha 0 leaves it", true, 0, {40, 120, 60, 255}},
      {"opaque area, half alpha blends", true, 128, {20, 60, 130, 255}},
      {"transparent area, alpha 0 lays down white", false, 0, {255, 255, 255, 255}},
      {"transparent area, opaque colour leaves it transparent", false, 255, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Surface s(20, 20, false);
    if (c.opaqueBelow) kor::DrawOpaqueRect(s.cr(), wxRect(0, 0, 20, 20), wxColour(40, 120, 60));
    kor::DrawBlendedOpaqueRect(s.cr(), wxRect(5, 5, 10, 10), wxColour(0, 0, 200, c.alpha));
    EXPECT_EQ(cairo_get_operator(s.cr()), CAIRO_OPERATOR_SOURCE) << c.name;
    const Rgb p = s.At(10, 10);
    auto unpremultiply = [&p](int v) { return p.a ? v * 255 / p.a : 0; };
    EXPECT_NEAR(p.a, c.expected.a, 2) << c.name;
    EXPECT_NEAR(unpremultiply(p.r), c.expected.r, 3) << c.name;
    EXPECT_NEAR(unpremultiply(p.g), c.expected.g, 3) << c.name;
    EXPECT_NEAR(unpremultiply(p.b), c.expected.b, 3) << c.name;
    if (c.opaqueBelow) {
      const Rgb outside = s.At(2, 2);
      EXPECT_EQ(outside.g, 120) << c.name << ": outside the rectangle";
    }
  }
  // The opaque fill replaces what is there, alpha included, and leaves SOURCE behind.
  Surface s(4, 4);
  cairo_set_operator(s.cr(), CAIRO_OPERATOR_OVER);
  kor::DrawOpaqueRect(s.cr(), wxRect(0, 0, 2, 2), wxColour(10, 20, 30, 0));
  EXPECT_EQ(s.At(1, 1).a, 0);
  EXPECT_EQ(s.At(3, 3).a, 255);
  EXPECT_EQ(cairo_get_operator(s.cr()), CAIRO_OPERATOR_SOURCE);
}

TEST_F(LineGlyphs, GlyphsAfterAnOpaqueFillLookTheSameAndLeaveTheOperator) {
  AttributedText t = Text(L"int x = 1;");
  t.colors = {{0, 2, kBlue}, {4, 4, kRed}};
  Surface over(200, 40), afterFill(200, 40);
  DrawOne(over, t);
  kor::DrawOpaqueRect(afterFill.cr(), wxRect(0, 0, 200, 40), *wxWHITE);
  DrawOne(afterFill, t);
  EXPECT_EQ(cairo_get_operator(afterFill.cr()), CAIRO_OPERATOR_SOURCE);
  int different = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x) {
      const Rgb a = over.At(x, y), b = afterFill.At(x, y);
      different += std::abs(a.r - b.r) > 1 || std::abs(a.g - b.g) > 1 || std::abs(a.b - b.b) > 1;
    }
  EXPECT_EQ(different, 0);
}

// The same line as pango-view renders it from markup: colours, an underline, bold, a
// character beyond U+FFFF and combining marks.
TEST_F(LineGlyphs, LineMatchesPangoViewRenderingTheSameMarkup) {
  if (!qmtest::HaveProgram("pango-view")) GTEST_SKIP() << "pango-view is not installed";
  const std::string dir = qmtest::MakeTempDir("pango");
  const std::string markup =
      "<span foreground=\"#C80000\">int</span> <b>main</b>(x\xCC\x81, <u>y\xCC\x88\xCC\x81</u>) "
      "<span foreground=\"#0000C8\">\xF0\x9D\x94\xB8\xF0\x9D\x94\xB9</span> = \"<b><u>caf\xC3\xA9</u></b>\";";
  qmtest::WriteFile(dir + "/line.txt", markup);
  const auto r = qmtest::Run({"pango-view", "-q", "--markup", "--font=DejaVu Sans Mono 12", "--dpi=96",
                              "--margin=10", "--background=white", "--foreground=black", "-o", dir + "/peer.png",
                              dir + "/line.txt"});
  ASSERT_EQ(r.exitCode, 0) << r.err;

  // The same line as runs over UTF-32 indices.
  AttributedText t = Text(L"int main(x\u0301, y\u0308\u0301) \U0001D538\U0001D539 = \"caf\u00E9\";");
  t.colors = {{0, 2, kRed}, {18, 19, kBlue}};
  t.fonts = {{4, 7, MonoFont(true)}, {24, 27, MonoFont(true)}};
  t.underlines = {{13, 15, true}, {24, 27, true}};
  cairo_surface_t* peer = cairo_image_surface_create_from_png((dir + "/peer.png").c_str());
  ASSERT_EQ(cairo_surface_status(peer), CAIRO_STATUS_SUCCESS);
  const int w = cairo_image_surface_get_width(peer), h = cairo_image_surface_get_height(peer);
  Surface ours(w, h);
  DrawOne(ours, t, 10, 10);
  cairo_surface_write_to_png(ours.surface(), (dir + "/ours.png").c_str());

  Surface theirs(w, h);
  cairo_set_source_surface(theirs.cr(), peer, 0, 0);
  cairo_paint(theirs.cr());
  cairo_surface_destroy(peer);
  int ink = 0, differ = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgb a = ours.At(x, y), b = theirs.At(x, y);
      const bool inked = a.r < 200 || a.g < 200 || a.b < 200 || b.r < 200 || b.g < 200 || b.b < 200;
      if (!inked) continue;
      ++ink;
      if (std::abs(a.r - b.r) > 48 || std::abs(a.g - b.g) > 48 || std::abs(a.b - b.b) > 48) ++differ;
    }
  ASSERT_GT(ink, 500);
  EXPECT_LE(differ, ink / 50) << differ << " of " << ink << " ink pixels differ; see " << dir;
  const auto colours = ours.InkIn(0, 0, w, h);
  EXPECT_GT(colours.red, 20);
  EXPECT_GT(colours.blue, 20);
}

// The device-context entry points draw through the context's cairo context.
TEST_F(LineGlyphs, DeviceContextEntryPoints) {
  wxBitmap bitmap(100, 40, 24);
  {
    wxMemoryDC dc(bitmap);
    ASSERT_NE(kor::DCCairoContext(dc), nullptr);
    kor::DoDrawOpaqueRect(dc, wxRect(0, 0, 100, 40), *wxWHITE);
    kor::DoDrawOpaqueRect(dc, wxRect(60, 0, 40, 40), wxColour(0, 128, 0));
    dc.SetFont(font_);
    AttributedText t = Text(L"MMM");
    t.colors = {{0, 2, kRed}};
    KORLineGlyphs g;
    kor::DoCreateLineGlyphs(dc, t, g);
    ASSERT_FALSE(g.IsEmpty());
    kor::DoDrawLineGlyphs(dc, {{0, &g}}, 2, 2, 20);

    // Text with a known extent grows the bounding box by that extent, not by a measurement.
    dc.ResetBoundingBox();
    dc.SetTextForeground(*wxBLACK);
    kor::DoDrawText(dc, "x", 5, 20, wxSize(50, 7));
    EXPECT_EQ(dc.MinX(), 5);
    EXPECT_EQ(dc.MaxX(), 55);
    EXPECT_EQ(dc.MaxY(), 27);
    dc.ResetBoundingBox();
    kor::DoDrawText(dc, "", 1, 1, wxSize(50, 7));
    EXPECT_EQ(dc.MaxX(), 0) << "an empty text draws nothing";
  }
  const wxImage image = bitmap.ConvertToImage();
  EXPECT_EQ(image.GetGreen(80, 20), 128);
  int red = 0;
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 40; ++x)
      if (image.GetRed(x, y) > 150 && image.GetGreen(x, y) < 100) ++red;
  EXPECT_GT(red, 10);
  wxMemoryDC unselected;
  EXPECT_EQ(kor::DCCairoContext(unselected), nullptr);
  KORLineGlyphs g;
  kor::DoCreateLineGlyphs(unselected, Text(L"abc"), g);
  EXPECT_TRUE(g.IsEmpty()) << "a context without cairo does nothing";
}

// A text drawn unmeasured lays down the pixels DrawText does, in either background mode and with
// a line feed, and grows the bounding box by its origin alone.
TEST_F(LineGlyphs, UnmeasuredTextDrawsAsDrawTextDoes) {
  struct Case {
    const char* text;
    int mode;  // the background mode
  };
  const Case cases[] = {{"Mix of ink 0123", wxBRUSHSTYLE_TRANSPARENT},
                        {"Mix of ink 0123", wxBRUSHSTYLE_SOLID},
                        {"two\nlines", wxBRUSHSTYLE_TRANSPARENT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto draw = [&](bool unmeasured, wxRect* box) {
      wxBitmap bitmap(160, 50, 24);
      wxMemoryDC dc(bitmap);
      dc.SetBackground(*wxWHITE_BRUSH);
      dc.Clear();
      dc.SetFont(font_);
      dc.SetTextForeground(kRed);
      dc.SetTextBackground(wxColour(0, 200, 0));
      dc.SetBackgroundMode(c.mode);
      dc.ResetBoundingBox();
      if (unmeasured) kor::DoDrawTextUnmeasured(dc, c.text, 7, 4);
      else dc.DrawText(c.text, 7, 4);
      *box = wxRect(wxPoint(dc.MinX(), dc.MinY()), wxPoint(dc.MaxX(), dc.MaxY()));
      dc.SelectObject(wxNullBitmap);
      return bitmap.ConvertToImage();
    };
    wxRect measured, unmeasured;
    const wxImage want = draw(false, &measured);
    const wxImage got = draw(true, &unmeasured);
    ASSERT_EQ(got.GetWidth() * got.GetHeight(), want.GetWidth() * want.GetHeight());
    EXPECT_EQ(std::memcmp(got.GetData(), want.GetData(), size_t(want.GetWidth()) * want.GetHeight() * 3), 0);
    if (std::strchr(c.text, '\n')) {
      EXPECT_EQ(unmeasured, measured) << "a text with a line feed is drawn as a label";
    } else {
      EXPECT_GT(measured.width, 50);
      EXPECT_EQ(unmeasured.GetTopLeft(), wxPoint(7, 4));
      EXPECT_EQ(unmeasured.GetBottomRight(), wxPoint(7, 4));
    }
  }
}

}  // namespace
