// Replaying paint records into attributed text: column windows, colour and font records, run
// building, equality, and the glyph cache that spares a row from being shaped again.
#include <gtest/gtest.h>

#include <wx/dcmemory.h>

#include "qmPaintStruct.h"
#include "qmPaneFonts.h"
#include "qmTextCtrlCore.h"

namespace {

// Holds what a replay needs: a control core, its measured fonts, a drawing context and the row's
// records in pt. Tests write records to pt, then replay them into as many fresh paint states as
// they like.
struct ReplayFixture {
  ReplayFixture() : bitmap(200, 40), dc(bitmap) {
    fonts.SetFont(ctrl.editor, wxFont(wxFontInfo(12).FaceName("DejaVu Sans Mono")), 0);
    ctrl.textColour = korThemes::Color(10, 20, 30);
    ctrl.backgroundColour = korThemes::Color(250, 250, 240);
    dc.SetFont(fonts.Font(0));
    // These become the row's default colours, to which a colour record without values returns.
    pt.ResetLine(ctrl.textColour, ctrl.backgroundColour);
  }
  // Each call starts with empty text. Black on white differs from the control's own colours, so a
  // test that finds those knows they came from the records.
  PaintStruct Replay() {
    PaintStruct ps(ctrl.editor, fonts, dc);
    ps.text.Clear(ps, fonts.Font(0), *wxBLACK, *wxWHITE);
    return ps;
  }
  qmTextCtrlCore ctrl;
  qmPaneFonts fonts;
  wxBitmap bitmap;
  // Declared after the bitmap it draws on, so it is built later and destroyed earlier.
  wxMemoryDC dc;
  PaintText pt;
};

}  // namespace

TEST(PaintReplay, ColumnWindowsResumeInsideATextRecord) {
  ReplayFixture f;
  ASSERT_TRUE(qmTextCtrlCore::TextOutML(L"abcdefghij", 10, 5, 0, f.pt));  // columns 5..14
  ASSERT_TRUE(qmTextCtrlCore::TextOutML(L"XY", 2, 15, 0, f.pt));
  PaintStruct ps = f.Replay();
  int pos = 0;
  // The end column is exclusive. The text starts at column 5, so column 8 is d and column 11 is g.
  EXPECT_TRUE(ProcessMLRecords(f.pt.data.data(), pos, f.pt.count, ps, 8, 12));
  EXPECT_EQ(ps.text.text, L"defg");
  EXPECT_EQ(pos, 0);  // left on the cut record
  // The second window reopens the same record at column 12 and adds hij, then XY, to the text
  // already gathered: 4 + 3 + 2 = 9 characters.
  EXPECT_TRUE(ProcessMLRecords(f.pt.data.data(), pos, f.pt.count, ps, 12, kToRowEnd));
  EXPECT_EQ(ps.text.text, L"defghijXY");
  EXPECT_EQ(pos, f.pt.count);
  EXPECT_EQ(ps.charCount, 9);

  // A record wholly left of the window is passed over and leaves the run column alone.
  PaintStruct left = f.Replay();
  left.runColumn = 3;
  pos = 0;
  // The byte limit keeps XY out of this replay. It covers columns 15 and 16, so its Y would
  // otherwise fall inside the window.
  EXPECT_TRUE(ProcessMLRecords(f.pt.data.data(), pos, 44, left, 16, kToRowEnd));
  EXPECT_EQ(left.runColumn, 3);
  EXPECT_TRUE(left.text.text.empty());

  // The terminator, and a damaged record that cannot advance, end the row.
  std::vector<uint8_t> bad(f.pt.data.begin(), f.pt.data.begin() + f.pt.count + 8);
  pos = 0;
  PaintStruct ended = f.Replay();
  EXPECT_FALSE(ProcessMLRecords(bad.data(), pos, f.pt.count + 8, ended, 0, kToRowEnd));
  EXPECT_EQ(pos, f.pt.count + 8);
  std::vector<uint8_t> zero(24, 0);
  // The type is filled in but the length stays zero, so stepping by the length would stay on this
  // record forever. Replay reports the end of the row instead and moves pos to the end of the
  // data.
  zero[4] = mlFillWrap;
  pos = 0;
  PaintStruct stuck = f.Replay();
  EXPECT_FALSE(ProcessMLRecords(zero.data(), pos, 24, stuck, 0, kToRowEnd));
  EXPECT_EQ(pos, 24);
}

TEST(PaintReplay, ColourAndFontRecordsSetTheRuns) {
  ReplayFixture f;
  const korThemes::Color red(200, 0, 0), blue(0, 0, 200);
  ASSERT_TRUE(qmTextCtrlCore::ColorOutML(red, blue, f.pt));
  ASSERT_TRUE(qmTextCtrlCore::TextOutML(L"ab", 2, 0, 0, f.pt));
  ASSERT_TRUE(qmTextCtrlCore::FontOutML(1, f.pt));
  ASSERT_TRUE(qmTextCtrlCore::TextOutML(L"cd", 2, 2, 0, f.pt));
  ASSERT_TRUE(qmTextCtrlCore::ColorOutML(std::nullopt, std::nullopt, f.pt));  // back to the defaults
  ASSERT_TRUE(qmTextCtrlCore::TextOutML(L"e", 1, 4, 0, f.pt));
  PaintStruct ps = f.Replay();
  int pos = 0;
  ASSERT_TRUE(ProcessMLRecords(f.pt.data.data(), pos, f.pt.count, ps, 0, kToRowEnd));
  const qmAttributedText& t = ps.text;
  EXPECT_EQ(t.text, L"abcde");
  // The font change between ab and cd does not split the colour run, which covers characters 0 to
  // 3. The last index is inclusive.
  ASSERT_EQ(t.colors.size(), 2u);
  EXPECT_EQ(t.colors[0].colour, wxColour(200, 0, 0));
  EXPECT_EQ(t.colors[0].last, 3u);
  EXPECT_EQ(t.colors[1].colour, wxColour(10, 20, 30));
  ASSERT_EQ(t.backgrounds.size(), 2u);
  EXPECT_EQ(t.backgrounds[0].colour, wxColour(0, 0, 200));
  EXPECT_EQ(t.backgrounds[1].colour, wxColour(250, 250, 240));
  // The colour reset leaves the font alone, so e continues the bold run that began at character 2.
  ASSERT_EQ(t.fonts.size(), 2u);
  EXPECT_EQ(t.fonts[1].first, 2u);
  EXPECT_EQ(t.fonts[1].font.GetWeight(), wxFONTWEIGHT_BOLD);

  // An override replaces the foreground: only the default one unless forced.
  const wxColour white(255, 255, 255);
  for (bool force : {false, true}) {
    PaintStruct o = f.Replay();
    // The paint state holds a pointer, so the colour is declared outside the loop and outlives it.
    o.fgOverride = &white;
    o.fgOverrideDefaultOnly = true;
    o.forceFgOverride = force;
    pos = 0;
    ASSERT_TRUE(ProcessMLRecords(f.pt.data.data(), pos, f.pt.count, o, 0, kToRowEnd));
    // Unforced, the explicit red stays and only the default foreground turns white. Forced, both
    // do.
    EXPECT_EQ(o.text.colors[0].colour, force ? white : wxColour(200, 0, 0));
    EXPECT_EQ(o.text.colors.back().colour, white);
  }
}

TEST(PaintReplay, RunsEqualityAndTakingBack) {
  ReplayFixture f;
  PaintStruct ps = f.Replay();
  qmAttributedText& t = ps.text;
  t.SetTextForeground(*wxRED);
  t.AppendString(ps, L"ab", 2);
  t.AppendString(ps, L"cd", 2);
  t.SetTextForeground(*wxBLUE);
  t.AppendString(ps, L"e", 1);
  // Two appends in the same colour extend one run, and only the colour change starts another.
  ASSERT_EQ(t.colors.size(), 2u);
  EXPECT_EQ(t.colors[0].last, 3u);
  EXPECT_EQ(t.colors[1].first, 4u);
  t.RemoveLastChar(ps);
  // Taking back e empties the blue run, and an empty run is dropped, not kept with no characters.
  EXPECT_EQ(t.colors.size(), 1u);
  EXPECT_EQ(t.text, L"abcd");
  EXPECT_EQ(ps.charCount, 4);
  t.AppendChars(ps, 2);
  EXPECT_EQ(t.text, L"abcd  ");

  qmAttributedText other = t;
  other.cursors.push_back({});
  // Cursors do not take part in equality, while the two flags checked below do.
  EXPECT_TRUE(other == t);
  other.spansApplied = true;
  EXPECT_TRUE(other != t);
  // Starts again from t so that lineFill is the only difference.
  other = t;
  other.lineFill = true;
  EXPECT_TRUE(other != t);
}

TEST(PaintReplay, UnchangedRowsKeepTheirGlyphLine) {
  ReplayFixture f;
  CachedLineData cache;
  LineGlyphsList queue;
  // Paints one row from a fresh state. The cache and the queue are shared between calls, which
  // lets the second call find what the first one shaped.
  auto row = [&](const wchar_t* s) {
    PaintStruct ps = f.Replay();
    ps.text.AppendString(ps, s, wcslen(s));
    ps.text.Paint(ps, cache, queue);
  };
  row(L"int x;");
  ASSERT_TRUE(cache.glyphs && !cache.glyphs->glyphs.IsEmpty());
  const CachedLineData copy = cache;  // a copy of the display line
  // The layout's address serves as its identity: an unchanged address means the row was not shaped
  // again.
  PangoLayout* first = cache.glyphs->glyphs.Layout();
  row(L"int x;");
  EXPECT_EQ(cache.glyphs->glyphs.Layout(), first);  // drawn from the cache
  row(L"int y;");
  EXPECT_NE(cache.glyphs->glyphs.Layout(), first);
  EXPECT_EQ(cache.glyphs->text.text, L"int y;");
  EXPECT_EQ(copy.glyphs->text.text, L"int x;");  // the copy keeps what it had
  // A row drawn from the cache is queued as well, so three calls give three entries.
  ASSERT_EQ(queue.size(), 3u);
  // The queue points into the cached line and owns nothing, so that line has to live until the
  // queue is drawn.
  EXPECT_EQ(queue[2].second, &cache.glyphs->glyphs);
  // A row with nothing appended queues an empty line.
  PaintStruct empty = f.Replay();
  empty.text.Paint(empty, cache, queue);
  EXPECT_EQ(queue.back().second, nullptr);
  EXPECT_TRUE(cache.glyphs->glyphs.IsEmpty());

  // The document map keeps only what fits across it.
  qmPaneFonts mapFonts;
  mapFonts.SetFont(f.ctrl.docMap, wxFont(wxFontInfo(12).FaceName("DejaVu Sans Mono")), 0, 3);
  f.ctrl.docMap.textAreaWidth = 60;
  const size_t limit = qmAttributedText::GetWidthCharLimit(f.ctrl.docMap);
  ASSERT_GT(limit, 0u);
  // The limit must lie below the 300 blanks appended later, or nothing would be cut and the last
  // check would show nothing.
  ASSERT_LT(limit, 300u);
  EXPECT_EQ(qmAttributedText::GetWidthCharLimit(f.ctrl.editor), std::numeric_limits<size_t>::max());
  PaintStruct map(f.ctrl.docMap, mapFonts, f.dc);
  map.text.Clear(map, mapFonts.Font(0), *wxBLACK, *wxWHITE);
  map.text.AppendChars(map, 300);
  CachedLineData mapCache;
  map.text.Paint(map, mapCache, queue);
  EXPECT_EQ(mapCache.glyphs->text.text.size(), limit);
}
