// The text control's fonts and measurer: pitch detection, the line-number font, the row height
// from the line spacing, and widths that agree with the shaped lines the control draws.
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

#include "KORLineGlyphs.h"
#include "QmTest.h"
#include "qmDrawText.h"
#include "qmPaneFonts.h"
#include "qmTextCtrl.h"
#include "qmTextCtrlCore.h"

namespace {

wxFont Face(const char* face, int points) { return wxFont(wxFontInfo(points).FaceName(face)); }

// What a control's fonts give its two areas, rows and carets: every metric, the widths of a
// sample in each styled font, the rows laid out, the carets' sizes and places and the
// rectangles of the ruler, the gutters and the map.
std::string ControlMetrics(const qmTextCtrl& c) {
  std::ostringstream out;
  for (const ScreenPart* p : {&c.editor, &c.docMap}) {
    out << (p->isDocMap ? "map" : "editor") << " char " << p->charWidth << " sample " << p->sampleWidth << " space "
        << p->spaceWidth << " overhang " << p->overhang << " pitch " << p->pitchWidth << "/" << p->pitchCount << "+"
        << p->pitchRemainder << " row " << p->lineHeight << " text " << p->textHeight << " glyph " << p->spaceChar
        << " rows " << p->visibleRows << "/" << p->rows.size() << " ruler " << p->rulerHeight << " scroll "
        << p->scrollWidth << " gutter " << p->gutterWidth << " digit " << p->digitWidth << " folding "
        << p->foldingWidth << " area " << p->textAreaLeft << "," << p->textAreaTop << " " << p->textAreaWidth << "x"
        << p->textAreaHeight << " widths";
    for (unsigned style = 0; style < 6; ++style) out << " " << p->TextWidth(L"Wij 5_#", 7, style);
    out << "\n";
  }
  out << "fixed " << c.fixedPitch << " caret " << c.caretWidth << "x" << c.caretHeight << " at " << c.carets[0].screenX
      << "," << c.carets[0].screenY;
  for (const wxRect& r : {c.GetRulerRect(false), c.GetGutterRect(false), c.GetGutterRect(true), c.GetDocMapRect()})
    out << " [" << r.x << "," << r.y << " " << r.width << "x" << r.height << "]";
  return out.str();
}

}  // namespace

TEST(PaneFonts, PitchIsMeasuredFromTheFont) {
  const struct {
    const char* face;
    bool fixed;
  } cases[] = {{"DejaVu Sans Mono", true}, {"DejaVu Sans", false}};
  for (const auto& c : cases) {
    qmTextCtrlCore ctrl;
    ctrl.fixedPitch = !c.fixed;
    qmPaneFonts fonts;
    fonts.SetFont(ctrl.editor, Face(c.face, 12), 0);
    EXPECT_EQ(ctrl.fixedPitch, c.fixed) << c.face;
    EXPECT_EQ(ctrl.editor.pitchCount, 10);
    if (c.fixed) {
      EXPECT_EQ(ctrl.editor.pitchWidth, fonts.TextWidth(L"WWWQMGMZDR", 10, 0));
      // Ten cells of a fixed-pitch font measure ten times one, in every style it draws.
      EXPECT_EQ(fonts.TextWidth(L"abcdefghij", 10, 0), ctrl.editor.pitchWidth);
    } else {
      EXPECT_EQ(ctrl.editor.pitchWidth, 10 * ctrl.editor.charWidth);
      EXPECT_LT(fonts.TextWidth(L"iiiiiiiiii", 10, 0), fonts.TextWidth(L"WWWWWWWWWW", 10, 0));
    }
  }
}

TEST(PaneFonts, LineNumberFontFollowsTheTextFont) {
  const struct {
    int text, lineNumbers;
  } sizes[] = {{12, 10}, {9, 7}, {8, 7}, {5, 7}, {1, 7}, {0, 2}, {-3, -1}};
  for (const auto& s : sizes) EXPECT_EQ(qmLineNumberPointSize(s.text), s.lineNumbers) << s.text;

  qmTextCtrlCore ctrl;
  qmPaneFonts fonts;
  fonts.SetFont(ctrl.editor, Face("DejaVu Sans Mono", 12), 0);
  EXPECT_EQ(fonts.Font(qmTextMeasurer::kLineNumberStyle).GetPointSize(), 10);
  EXPECT_EQ(fonts.Font(qmTextMeasurer::kRulerStyle).GetPointSize(), 10);
  EXPECT_EQ(fonts.Font(qmTextMeasurer::kLineNumberStyle).GetFaceName(), "DejaVu Sans Mono");
  EXPECT_EQ(fonts.Font(1).GetWeight(), wxFONTWEIGHT_BOLD);
  EXPECT_EQ(fonts.Font(2).GetStyle(), wxFONTSTYLE_ITALIC);
  EXPECT_TRUE(fonts.Font(3).GetUnderlined());
  // The gutter and ruler are measured in the smaller font.
  const wchar_t five = L'5';
  EXPECT_EQ(ctrl.editor.digitWidth, fonts.TextWidth(&five, 1, qmTextMeasurer::kLineNumberStyle));
  EXPECT_LT(ctrl.editor.digitWidth, fonts.TextWidth(&five, 1, 0));
  EXPECT_EQ(ctrl.editor.gutterWidth, 3 * ctrl.editor.digitWidth + ctrl.editor.bookmarkOffset + 4);
  EXPECT_GE(ctrl.editor.rulerHeight, 15);

  // The document map takes its own size.
  qmPaneFonts mapFonts;
  mapFonts.SetFont(ctrl.docMap, Face("DejaVu Sans Mono", 12), 0, 3);
  EXPECT_EQ(mapFonts.Font(0).GetPointSize(), 3);
  EXPECT_LT(ctrl.docMap.lineHeight, ctrl.editor.lineHeight);
}

// A set given a font again measures what the font is now: the same font object changed since
// it was given, another font object of the same face and size, and the map's own size changed
// beside the same font.
TEST(PaneFonts, AFontGivenAgainIsMeasuredAsItIsNow) {
  qmTextCtrlCore ctrl;
  qmPaneFonts fonts, mapFonts;
  wxFont font = Face("DejaVu Sans Mono", 12);
  fonts.SetFont(ctrl.editor, font, 0);
  mapFonts.SetFont(ctrl.docMap, font, 0, 3);
  const long long height12 = ctrl.editor.lineHeight, mapHeight3 = ctrl.docMap.lineHeight;
  const struct {
    const char* what;
    int points;   // the text font's size after the step
    int mapSize;  // the map's size given
  } steps[] = {{"the same font again", 12, 3},
               {"the font made larger in place", 20, 3},
               {"the map's size changed", 20, 6},
               {"another font of the first size", 12, 6}};
  for (const auto& k : steps) {
    SCOPED_TRACE(k.what);
    if (font.GetPointSize() != k.points) {
      if (k.points == 12)
        font = Face("DejaVu Sans Mono", 12);
      else
        font.SetPointSize(k.points);
    }
    fonts.SetFont(ctrl.editor, font, 0);
    mapFonts.SetFont(ctrl.docMap, font, 0, k.mapSize);
    EXPECT_EQ(fonts.Font(0).GetPointSize(), k.points);
    EXPECT_EQ(fonts.Font(qmTextMeasurer::kLineNumberStyle).GetPointSize(), qmLineNumberPointSize(k.points));
    EXPECT_EQ(ctrl.editor.textHeight, fonts.Height());
    if (k.points == 12)
      EXPECT_EQ(ctrl.editor.lineHeight, height12);
    else
      EXPECT_GT(ctrl.editor.lineHeight, height12);
    EXPECT_EQ(mapFonts.Font(0).GetPointSize(), k.mapSize);
    if (k.mapSize == 3)
      EXPECT_EQ(ctrl.docMap.lineHeight, mapHeight3);
    else
      EXPECT_GT(ctrl.docMap.lineHeight, mapHeight3);
  }
}

TEST(PaneFonts, LineSpacingSetsTheRowHeight) {
  const struct {
    int setting, numerator, denominator;
  } cases[] = {{0, 1, 1}, {1, 3, 2}, {2, 2, 1}, {7, 1, 1}};
  for (const auto& c : cases) {
    qmTextCtrlCore ctrl;
    qmPaneFonts fonts;
    fonts.SetFont(ctrl.editor, Face("DejaVu Sans Mono", 12), c.setting);
    ASSERT_GT(ctrl.editor.textHeight, 0);
    EXPECT_EQ(ctrl.editor.textHeight, fonts.Height());
    EXPECT_EQ(ctrl.editor.lineHeight, ctrl.editor.textHeight * c.numerator / c.denominator) << c.setting;
  }
}

TEST(PaneFonts, WidthsAreTheDrawnWidths) {
  qmTextCtrlCore ctrl;
  qmPaneFonts fonts;
  fonts.SetFont(ctrl.editor, Face("DejaVu Sans", 12), 0);
  wxBitmap bitmap(600, 40);
  wxMemoryDC dc(bitmap);
  const std::wstring samples[] = {L"int printf(const char *format, ...);", L"\u00e9t\u00e9 \u4e2d\u6587", L"x"};
  for (unsigned style = 0; style < 4; ++style) {
    for (const std::wstring& s : samples) {
      dc.SetFont(fonts.Font(style));
      AttributedText line;
      line.font = fonts.Font(style);
      line.text = s;
      KORLineGlyphs glyphs;
      kor::DoCreateLineGlyphs(dc, line, glyphs);
      ASSERT_FALSE(glyphs.IsEmpty());
      const auto& last = glyphs.Pieces().back();
      EXPECT_EQ(fonts.TextWidth(s.data(), s.size(), style), std::lround(last.x + last.width)) << style;
    }
  }
  // Bold is wider than normal in a proportional font; nothing measures nothing.
  EXPECT_GT(fonts.TextWidth(L"WWWW", 4, 1), fonts.TextWidth(L"WWWW", 4, 0));
  EXPECT_EQ(fonts.TextWidth(L"abc", 0, 0), 0);
  EXPECT_EQ(fonts.TextWidth(nullptr, 3, 0), 0);
  // An invalid font leaves the area as it was.
  const long long height = ctrl.editor.lineHeight;
  fonts.SetFont(ctrl.editor, wxNullFont, 2);
  EXPECT_EQ(ctrl.editor.lineHeight, height);
}

// One set of fonts given one font after another, the same one again among them (with another
// line spacing, into another area, at another document-map size): each time the area and the
// measurer hold what a new set of fonts gives for that font.
TEST(PaneFonts, AFontGivenAgainMeasuresAsANewOne) {
  const struct {
    const char* face;
    int points, spacing, mapSize;
  } steps[] = {{"DejaVu Sans Mono", 12, 0, 0}, {"DejaVu Sans Mono", 12, 2, 0}, {"DejaVu Sans Mono", 12, 0, 3},
               {"DejaVu Sans Mono", 14, 0, 0}, {"DejaVu Sans", 12, 1, 0},      {"DejaVu Sans Mono", 12, 1, 0}};
  qmPaneFonts reused;
  for (const auto& s : steps) {
    qmTextCtrlCore reusedCtrl, freshCtrl;
    reused.SetFont(reusedCtrl.editor, Face(s.face, s.points), s.spacing, s.mapSize);
    qmPaneFonts fresh;
    fresh.SetFont(freshCtrl.editor, Face(s.face, s.points), s.spacing, s.mapSize);
    const ScreenPart& a = reusedCtrl.editor;
    const ScreenPart& b = freshCtrl.editor;
    EXPECT_EQ(reused.Height(), fresh.Height()) << s.face << s.points;
    EXPECT_EQ(reused.Ascent(), fresh.Ascent()) << s.face << s.points;
    EXPECT_EQ(reused.AverageWidth(), fresh.AverageWidth()) << s.face << s.points;
    EXPECT_EQ(reused.StyleHeight(qmTextMeasurer::kLineNumberStyle), fresh.StyleHeight(qmTextMeasurer::kLineNumberStyle));
    for (unsigned style = 0; style < 6; ++style)
      EXPECT_EQ(reused.Font(style).GetNativeFontInfoDesc(), fresh.Font(style).GetNativeFontInfoDesc()) << style;
    EXPECT_EQ(a.lineHeight, b.lineHeight) << s.face << s.points << " " << s.spacing;
    EXPECT_EQ(a.textHeight, b.textHeight);
    EXPECT_EQ(a.pitchWidth, b.pitchWidth);
    EXPECT_EQ(a.charWidth, b.charWidth);
    EXPECT_EQ(a.digitWidth, b.digitWidth);
    EXPECT_EQ(a.gutterWidth, b.gutterWidth);
    EXPECT_EQ(a.rulerHeight, b.rulerHeight);
    EXPECT_EQ(reusedCtrl.fixedPitch, freshCtrl.fixedPitch) << s.face;
  }
}

// The first set given a font measures it; a later set given the same font takes those values.
// Both hold what the font measures to on a new drawing context, and the area's widths are the
// widths the measurer gives for the same samples outside the area's set-up.
TEST(PaneFonts, ASecondSetOfTheSameFontHoldsWhatTheFontMeasuresTo) {
  const struct {
    const char* face;
    int points, mapSize;
  } cases[] = {{"DejaVu Sans Mono", 17, 0}, {"DejaVu Sans", 13, 0}, {"DejaVu Sans Mono", 17, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.points) + " " + std::to_string(c.mapSize));
    qmTextCtrlCore firstCtrl, secondCtrl;
    qmPaneFonts first, second;
    first.SetFont(firstCtrl.editor, Face(c.face, c.points), 0, c.mapSize);
    second.SetFont(secondCtrl.editor, Face(c.face, c.points), 0, c.mapSize);
    wxFont font = Face(c.face, c.points);
    if (c.mapSize > 0) font.SetPointSize(c.mapSize);
    wxBitmap bitmap(8, 8);
    wxMemoryDC dc(bitmap);
    dc.SetFont(font);
    tagTEXTMETRIC tm;
    ASSERT_TRUE(qmGetTextMetrics(&dc, &tm));
    for (const qmPaneFonts* fonts : {&first, &second}) {
      EXPECT_EQ(fonts->Height(), tm.tmHeight);
      EXPECT_EQ(fonts->Ascent(), tm.tmAscent);
      EXPECT_EQ(fonts->AverageWidth(), tm.tmAveCharWidth);
      EXPECT_EQ(fonts->Font(0).GetPointSize(), font.GetPointSize());
    }
    for (const qmTextCtrlCore* ctrl : {&firstCtrl, &secondCtrl}) {
      const ScreenPart& part = ctrl->editor;
      const wchar_t space = qmTextCtrlCore::sSpace, five = L'5';
      EXPECT_EQ(part.spaceWidth, std::max<long long>(1, second.TextWidth(&space, 1, 0)));
      EXPECT_EQ(part.sampleWidth, second.TextWidth(L"XXXXXXXXXX", 10, 0));
      EXPECT_EQ(part.digitWidth, second.TextWidth(&five, 1, qmTextMeasurer::kLineNumberStyle));
      const bool fixed = second.TextWidth(L"i1i'.||[~]", 10, 0) == second.TextWidth(L"WWWQMGMZDR", 10, 0);
      EXPECT_EQ(ctrl->fixedPitch, fixed);
      EXPECT_EQ(part.gutterWidth, firstCtrl.editor.gutterWidth);
      EXPECT_EQ(part.rulerHeight, firstCtrl.editor.rulerHeight);
    }
  }
}

// A control takes its first metrics from the font it is made with, which the view gives it as
// the font its settings are about to set. Made with a font, it holds what a control made
// without one holds once given that font; once its font is set (with the line spacing and the
// map's size of the settings), and again after a font change while it runs, it holds what a
// control made without a first font holds after the same steps. Monospace 13 is the default
// file type's font, Monospace 10 the font of a control made without one; the others change
// pitch, size, weight, line spacing and the map's scale.
TEST(PaneFonts, AControlMadeWithItsFontHoldsWhatOneGivenItLaterHolds) {
  const std::string bytes = qmtest::ReadFile("/usr/include/stdio.h");
  ASSERT_FALSE(bytes.empty());
  const std::wstring text(bytes.begin(), bytes.end());  // the header is ASCII
  const struct {
    wxFont font;
    int spacing, mapSize;
    bool map;
  } cases[] = {
      {wxFont(wxFontInfo(13).Family(wxFONTFAMILY_TELETYPE).FaceName("Monospace")), 0, 3, true},
      {Face("DejaVu Sans", 15), 1, 6, false},
      {wxFont(wxFontInfo(8).FaceName("DejaVu Serif").Bold()), 2, 9, true},
      {wxFont(wxFontInfo(10).Family(wxFONTFAMILY_TELETYPE)), 0, 3, false},
  };
  auto* frame = new wxFrame(nullptr, wxID_ANY, "fonts", wxPoint(0, 0), wxSize(1200, 700));
  auto make = [&](const wxFont& first) {
    return new qmTextCtrl(frame, wxID_ANY, wxPoint(0, 0), wxSize(700, 400), first);
  };
  // The map's size and switch of the case's settings.
  auto mapOf = [](qmTextCtrl* ctrl, int mapSize, bool map) {
    ctrl->docMap.docMapFontSize = mapSize;
    ctrl->ShowDocMap(map);
  };
  const size_t n = sizeof cases / sizeof cases[0];
  for (size_t k = 0; k < n; ++k) {
    const auto& c = cases[k];
    const auto& next = cases[(k + 1) % n];
    SCOPED_TRACE(std::string(c.font.GetNativeFontInfoDesc().utf8_str()) + ", then " +
                 std::string(next.font.GetNativeFontInfoDesc().utf8_str()));
    qmTextCtrl* firstOnly = make(c.font);
    qmTextCtrl* setOnly = make(wxNullFont);
    setOnly->SetTextFont(c.font, 0);
    EXPECT_EQ(ControlMetrics(*firstOnly), ControlMetrics(*setOnly));

    qmTextCtrl* before = make(wxNullFont);
    qmTextCtrl* now = make(c.font);
    for (qmTextCtrl* ctrl : {before, now}) {
      mapOf(ctrl, c.mapSize, c.map);
      ctrl->SetTextFont(c.font, c.spacing);
      ctrl->SetText(text.data(), static_cast<long long>(text.size()));
    }
    ASSERT_GT(now->editor.lineHeight, 0);
    EXPECT_EQ(ControlMetrics(*before), ControlMetrics(*now));
    for (qmTextCtrl* ctrl : {before, now}) {
      mapOf(ctrl, next.mapSize, next.map);
      ctrl->SetTextFont(next.font, next.spacing);
    }
    EXPECT_EQ(ControlMetrics(*before), ControlMetrics(*now));
    for (qmTextCtrl* ctrl : {firstOnly, setOnly, before, now}) ctrl->Destroy();
  }
  frame->Destroy();
}

// The horizontal scroll width is counted in the font's columns: after a font change at run time
// it is what a control made with the new font holds for the same text, smaller and larger fonts
// in turn, of fixed and proportional pitch.
TEST(PaneFonts, TheScrollWidthFollowsAFontChange) {
  std::wstring text = L"short line\n";
  for (int i = 0; i < 900; ++i) text += static_cast<wchar_t>(L'a' + i % 26);
  text += L"\nanother short line\n";
  const struct {
    const char* face;
    std::vector<int> sizes;  // the first the control is made with, then each change
  } cases[] = {{"DejaVu Sans Mono", {14, 8, 20, 11}}, {"DejaVu Sans", {14, 8, 20, 11}}};
  auto* frame = new wxFrame(nullptr, wxID_ANY, "fonts", wxPoint(0, 0), wxSize(1200, 700));
  auto make = [&](const wxFont& font) {
    auto* ctrl = new qmTextCtrl(frame, wxID_ANY, wxPoint(0, 0), wxSize(700, 400), font);
    ctrl->SetTextFont(font, 0);
    ctrl->SetText(text.data(), static_cast<long long>(text.size()));
    return ctrl;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.face);
    qmTextCtrl* changed = make(Face(c.face, c.sizes[0]));
    for (size_t k = 1; k < c.sizes.size(); ++k) {
      SCOPED_TRACE(c.sizes[k]);
      const wxFont font = Face(c.face, c.sizes[k]);
      const long long before = changed->editor.scrollWidth;
      changed->SetTextFont(font, 0);
      qmTextCtrl* made = make(font);
      EXPECT_EQ(changed->editor.scrollWidth, made->editor.scrollWidth);
      EXPECT_EQ(changed->HorzScrollLimit(), made->HorzScrollLimit());
      EXPECT_NE(changed->editor.scrollWidth, before) << "the line is far wider than the window in every font";
      made->Destroy();
    }
    changed->Destroy();
  }
  frame->Destroy();
}

// Typing at the end of a long line: the caret is placed by the width of the text before it,
// and each keystroke shapes only the last piece of that text (two when it is cut anew), never
// the whole line again; the caret stands where the text up to it measures.
TEST(PaneFonts, TypingAtTheEndOfALongLineShapesOnlyItsLastPiece) {
  std::wstring line;
  while (line.size() < 2500) line += L"value = x + 1; ";
  line.resize(2500);
  const std::wstring text = line + L"\nnext line\n";
  auto* frame = new wxFrame(nullptr, wxID_ANY, "typing", wxPoint(0, 0), wxSize(1200, 700));
  const wxFont font = Face("DejaVu Sans Mono", 12);
  auto* ctrl = new qmTextCtrl(frame, wxID_ANY, wxPoint(0, 0), wxSize(700, 400), font);
  ctrl->SetTextFont(font, 0);
  ctrl->SetText(text.data(), static_cast<long long>(text.size()));
  const long long end = static_cast<long long>(line.size());
  ctrl->SetSelect(end, end, 0, false, true, false);
  const wchar_t typed[] = L"y = y * 2; ";
  size_t most = 0, fewest = ~size_t(0);
  for (int k = 0; k < 800; ++k) {
    const size_t before = kor::LineGlyphsWidthShapes(), chars = kor::LineGlyphsWidthShapedChars();
    ctrl->InsertChar(typed[k % 11], 0);
    most = std::max(most, kor::LineGlyphsWidthShapes() - before);
    fewest = std::min(fewest, kor::LineGlyphsWidthShapes() - before);
    ASSERT_LE(kor::LineGlyphsWidthShapedChars() - chars, 2048u) << k;
    line += typed[k % 11];
  }
  EXPECT_GE(fewest, 1u);
  EXPECT_LE(most, 2u);
  EXPECT_EQ(ctrl->GetText(), wxString(line + L"\nnext line\n"));
  // The caret stands after the last character, where the line shaped whole ends.
  const qmCaret& c = ctrl->carets[0];
  EXPECT_EQ(c.pos, static_cast<int>(line.size()));
  EXPECT_EQ(c.xPos, ctrl->editor.TextWidth(line.data(), line.size(), 0) + ctrl->editor.gutterWidth + 2);
  ctrl->Destroy();
  frame->Destroy();
}
