// The windowless decisions of the text panes: line colours, markers, show-mode mapping and
// counts over a real compare result, column widths and the scroll targets.
#include <gtest/gtest.h>

#include <map>

#include "EngineTestHelpers.h"
#include "twPaneLogic.h"

namespace {

struct PaneColourCase {
  const char* what;
  twListKind kind;
  int showMode;
  unsigned type0, type1;
  bool markEmpty;
  bool printing;
  int activePair;
  int item, posA, posB;
  twLineFill fill;
  twLineText text;
  int current;
};

TEST(PaneColourDecision, TableOfCases) {
  const PaneColourCase cases[] = {
      // pane 1
      {"p1 match", twLIST_PANE1, 0, 0, 0, true, false, 1, 5, -1, -1, twFILL_MATCH, twTEXT_MATCH, 0},
      {"p1 match filler", twLIST_PANE1, 0, 5, 5, true, false, 1, 5, -1, -1, twFILL_MATCH, twTEXT_MATCH, 0},
      {"p1 difference", twLIST_PANE1, 0, 1, 1, true, false, 1, 5, -1, -1, twFILL_DIFF, twTEXT_DIFF, 0},
      {"p1 filler 2 marked", twLIST_PANE1, 0, 2, 1, true, false, 1, 5, -1, -1, twFILL_DIFF_HATCH, twTEXT_DIFF, 0},
      {"p1 filler 4 marked", twLIST_PANE1, 0, 4, 4, true, false, 1, 5, -1, -1, twFILL_DIFF_HATCH, twTEXT_DIFF, 0},
      {"p1 filler 3 not hatched", twLIST_PANE1, 0, 3, 1, true, false, 1, 5, -1, -1, twFILL_DIFF, twTEXT_DIFF, 0},
      {"p1 filler unmarked", twLIST_PANE1, 0, 2, 1, false, false, 1, 5, -1, -1, twFILL_DIFF, twTEXT_DIFF, 0},
      {"p1 navigation", twLIST_PANE1, 0, 1, 1, true, false, 1, 5, 6, -1, twFILL_NAV, twTEXT_NAV, 1},
      {"p1 navigation filler solid", twLIST_PANE1, 0, 2, 1, true, false, 1, 5, 6, -1, twFILL_NAV, twTEXT_NAV, 1},
      {"p1 navigation printed", twLIST_PANE1, 0, 1, 1, true, true, 1, 5, 6, -1, twFILL_NONE, twTEXT_KEEP, 0},
      {"p1 other block line printed", twLIST_PANE1, 0, 1, 1, true, true, 1, 6, 6, -1, twFILL_DIFF, twTEXT_DIFF, 0},
      {"p1 show diff", twLIST_PANE1, 1, 0, 0, true, false, 1, 5, -1, -1, twFILL_DIFF, twTEXT_DIFF, 0},
      {"p1 show match", twLIST_PANE1, 2, 1, 1, true, false, 1, 5, 6, -1, twFILL_MATCH, twTEXT_MATCH, 0},
      // pane 2
      {"p2 match", twLIST_PANE2, 0, 0, 0, true, false, 1, 5, -1, -1, twFILL_MATCH, twTEXT_MATCH, 0},
      {"p2 difference", twLIST_PANE2, 0, 1, 1, true, false, 1, 5, -1, -1, twFILL_DIFF, twTEXT_DIFF, 0},
      {"p2 filler 3 marked", twLIST_PANE2, 0, 1, 3, true, false, 1, 5, -1, -1, twFILL_DIFF_HATCH, twTEXT_DIFF, 0},
      {"p2 filler 4 marked", twLIST_PANE2, 0, 4, 4, true, false, 1, 5, -1, -1, twFILL_DIFF_HATCH, twTEXT_DIFF, 0},
      {"p2 filler 2 not hatched", twLIST_PANE2, 0, 1, 2, true, false, 1, 5, -1, -1, twFILL_DIFF, twTEXT_DIFF, 0},
      {"p2 filler unmarked", twLIST_PANE2, 0, 1, 3, false, false, 1, 5, -1, -1, twFILL_DIFF, twTEXT_DIFF, 0},
      {"p2 navigation", twLIST_PANE2, 0, 1, 1, true, false, 1, 5, 6, -1, twFILL_NAV, twTEXT_NAV, 1},
      {"p2 navigation filler hatched", twLIST_PANE2, 0, 1, 3, true, false, 1, 5, 6, -1, twFILL_NAV_HATCH, twTEXT_NAV, 1},
      {"p2 navigation printed", twLIST_PANE2, 0, 1, 1, true, true, 1, 5, 6, -1, twFILL_NONE, twTEXT_KEEP, 0},
      {"p2 pair 2-3", twLIST_PANE2, 0, 1, 1, true, false, 2, 5, -1, -1, twFILL_NONE, twTEXT_YELLOW, 0},
      {"p2 show diff", twLIST_PANE2, 1, 0, 0, true, false, 1, 5, -1, -1, twFILL_DIFF, twTEXT_DIFF, 0},
      {"p2 show match", twLIST_PANE2, 2, 0, 0, true, false, 1, 5, -1, -1, twFILL_MATCH, twTEXT_MATCH, 0},
      // left map (types are the content flags)
      {"map match", twLIST_MAP_LEFT, 0, 0, 0, true, false, 1, 5, -1, -1, twFILL_MATCH, twTEXT_MATCH, 0},
      {"map left only", twLIST_MAP_LEFT, 0, 1, 0, true, false, 1, 5, -1, -1, twFILL_DARK, twTEXT_DIFF, 0},
      {"map right only", twLIST_MAP_LEFT, 0, 0, 1, true, false, 1, 5, -1, -1, twFILL_DARK, twTEXT_DIFF, 0},
      {"map current", twLIST_MAP_LEFT, 0, 1, 1, true, false, 1, 5, -1, 6, twFILL_NAV, twTEXT_NAV, 1},
      // lists that take no colour from the decision
      {"active line", twLIST_ACTIVE_TOP, 0, 1, 1, true, false, 1, 5, -1, -1, twFILL_NONE, twTEXT_KEEP, 0},
      {"pane 3", twLIST_PANE3, 0, 1, 1, true, false, 1, 5, -1, -1, twFILL_NONE, twTEXT_KEEP, 0},
  };
  for (const PaneColourCase& c : cases) {
    twLineColourInput in;
    in.kind = c.kind;
    in.showMode = c.showMode;
    in.type0 = c.type0;
    in.type1 = c.type1;
    in.markEmpty = c.markEmpty;
    in.printing = c.printing;
    in.activePair = c.activePair;
    in.item = c.item;
    in.posA = c.posA;
    in.posB = c.posB;
    const twLineColour out = twDecideLineColour(in);
    EXPECT_EQ(out.fill, c.fill) << c.what;
    EXPECT_EQ(out.text, c.text) << c.what;
    EXPECT_EQ(out.isCurrent, c.current) << c.what;
  }
}

TEST(PaneColourDecision, DegeneratePairPaintsMatch) {
  twLineColourInput in;
  in.kind = twLIST_PANE1;
  in.type0 = in.type1 = 1;
  in.degenerate12 = true;
  EXPECT_EQ(twDecideLineColour(in).fill, twFILL_MATCH);
  in.kind = twLIST_PANE2;
  EXPECT_EQ(twDecideLineColour(in).fill, twFILL_MATCH);
}

TEST(PaneMarkers, TableOfCases) {
  struct {
    int showMode;
    bool paths;
    int side;
    unsigned t0, t1;
    const wchar_t* marker;
  } cases[] = {
      {0, true, 0, 1, 1, L"*"},  {0, true, 0, 1, 3, L"<!"}, {0, true, 0, 1, 4, L"<!"},
      {0, true, 0, 2, 1, L"!>"}, {0, true, 0, 4, 4, L"!!"}, {0, true, 0, 0, 0, nullptr},
      {0, true, 0, 5, 6, nullptr}, {1, true, 0, 1, 1, L"*"}, {2, true, 0, 1, 1, nullptr},
      {2, true, 0, 2, 1, nullptr}, {0, false, 0, 1, 1, nullptr}, {0, true, 2, 1, 1, nullptr},
  };
  for (const auto& c : cases) {
    const wchar_t* m = twDiffMarker(c.showMode, c.paths, c.side, c.t0, c.t1);
    const std::wstring got = m ? m : L"", want = c.marker ? c.marker : L"";
    EXPECT_EQ(m == nullptr, c.marker == nullptr) << c.showMode << " " << c.t0 << "/" << c.t1;
    EXPECT_TRUE(got == want) << c.showMode << " " << c.t0 << "/" << c.t1;
  }
}

TEST(PaneMarkers, NoLineNumberOnFillers) {
  EXPECT_TRUE(twShowsLineNumber(true, 0, 12));
  EXPECT_TRUE(twShowsLineNumber(true, 1, 12));
  EXPECT_FALSE(twShowsLineNumber(false, 2, 0));
  EXPECT_FALSE(twShowsLineNumber(true, 3, 12));
  EXPECT_FALSE(twShowsLineNumber(true, 0, 0));
}

// A pair with a change, a deletion and an insertion of different sizes.
std::string PaneNumberedLines(int from, int to, const char* prefix = "line ") {
  std::string s;
  for (int i = from; i <= to; ++i) s += prefix + std::to_string(i) + "\n";
  return s;
}

TEST(PaneShowModes, CountsAndMappingFollowTheBlocks) {
  enginetest::EngineRun run;
  const std::string a = PaneNumberedLines(1, 10) + "old a\nold b\nold c\n" + PaneNumberedLines(11, 20) + "gone 1\ngone 2\n" +
                        PaneNumberedLines(21, 30);
  const std::string b = PaneNumberedLines(1, 10) + "new a\n" + PaneNumberedLines(11, 20) + PaneNumberedLines(21, 25) + "added\n" +
                        PaneNumberedLines(26, 30);
  run.Texts(a, b, true);
  ASSERT_TRUE(run.facade->GetInited());
  // Rows of the blocks: the larger side of each block, summed; matching lines apart.
  int64_t blockRows = 0, changed1 = 0;
  change_info e;
  run.list->Reset();
  while (run.list->GetNextResult(e)) {
    const int64_t n0 = e.letter == 'a' ? 0 : e.last0 - e.first0 + 1;
    const int64_t n1 = e.letter == 'd' ? 0 : e.last1 - e.first1 + 1;
    blockRows += std::max(n0, n1);
    changed1 += n0;
  }
  EXPECT_EQ(blockRows, 3 + 2 + 1);
  // The first side's lines, as many as it has line ends.
  const CMainTextWrapper& m = *run.facade;
  ASSERT_EQ(m.GetRealCount(0), 35);
  const int64_t matching = m.GetRealCount(0) - changed1;
  const int loaded[3] = {1, 1, 0};
  twPaneCounts all = twLinesCountForShows(m, twSHOW_ALL, 1, false, loaded);
  twPaneCounts diff = twLinesCountForShows(m, twSHOW_DIFF, 1, false, loaded);
  twPaneCounts match = twLinesCountForShows(m, twSHOW_MATCH, 1, false, loaded);
  EXPECT_EQ(all.count1, matching + blockRows);
  EXPECT_EQ(all.count1, all.count2);
  EXPECT_EQ(diff.count1, blockRows);
  EXPECT_EQ(diff.count2, blockRows);
  EXPECT_EQ(match.count1, matching);
  EXPECT_EQ(match.count2, matching);
  // A side that is not loaded gets no items; the other keeps the larger count.
  const int only2[3] = {0, 1, 0};
  twPaneCounts one = twLinesCountForShows(m, twSHOW_DIFF, 1, false, only2);
  EXPECT_EQ(one.count1, 0);
  EXPECT_EQ(one.count2, blockRows);
  // Every item maps to a row of its kind and back to the same item.
  for (int mode : {twSHOW_ALL, twSHOW_DIFF, twSHOW_MATCH}) {
    const twPaneCounts c = twLinesCountForShows(m, mode, 1, false, loaded);
    for (int table : {0, 1}) {
      for (int64_t item = 0; item < c.count1; ++item) {
        const int64_t row = twItemToRow(m, table, mode, item);
        ASSERT_GE(row, 0) << mode << " " << item;
        const int type = run.facade->GetDiff(table, row + 1, 0);
        if (mode == twSHOW_DIFF) EXPECT_TRUE(type >= 1 && type <= 4) << item;
        if (mode == twSHOW_MATCH) EXPECT_EQ(type, 0) << item;
        EXPECT_EQ(twRowToItemNumber(m, table, mode, row + 1), item + 1) << mode << " " << item;
      }
    }
  }
}

TEST(PaneColumns, NumberColumnGrowsWithDigitsAndVanishesWhenOff) {
  auto measure = [](const wxString& s) { return static_cast<int>(s.length()) * 7; };
  EXPECT_EQ(twNumberColumnWidth(99999, true, measure), 5 * 7 + 6);
  EXPECT_EQ(twNumberColumnWidth(100000, true, measure), 6 * 7 + 6);
  EXPECT_EQ(twNumberColumnWidth(100000, false, measure), 0);
  const twPaneColumnWidths w = twPaneColumns(500, 0, 20);
  EXPECT_EQ(w.number, 0);
  EXPECT_EQ(w.text, 480);
  EXPECT_EQ(twColsWidthInChars(700, 7.0), 105);
  EXPECT_EQ(twColsWidthInChars(700, 0.0), -1);
}

TEST(PaneVerticalScroll, Targets) {
  // 100 items, 20 per page, page 21: the last top position is X - G + 1 = 80.
  tagSCROLLINFO info;
  info.nMax = 100;
  info.nPage = 21;
  struct {
    int code, lines, kind, pos, position;
    bool higher;
    int target;
  } cases[] = {
      {twSB_LINEDOWN, 3, 1, 10, 0, false, 13},   // a wheel notch moves three items
      {twSB_LINEUP, 3, 1, 10, 0, false, 7},
      {twSB_LINEDOWN, 1, 0, 10, 0, false, 11},
      {twSB_LINEUP, 3, 1, 0, 0, false, -1},      // already at the top
      {twSB_LINEUP, 3, 1, 1, 0, false, 0},
      {twSB_LINEDOWN, 3, 1, 80, 0, false, -1},   // three beyond the last top: ignored
      {twSB_LINEDOWN, 3, 1, 79, 0, false, 82},   // two beyond: handed to the bar
      {twSB_PAGEDOWN, 1, 0, 10, 0, false, 30},
      {twSB_PAGEDOWN, 1, 0, 70, 0, false, 79},   // near the end: maximum - page
      {twSB_PAGEUP, 1, 0, 30, 0, false, 10},
      {twSB_PAGEUP, 1, 0, 10, 0, false, 0},      // less than a page from the top
      {twSB_TOP, 1, 0, 50, 0, false, 0},
      {twSB_BOTTOM, 1, 0, 5, 0, false, 79},
      {twSB_THUMBTRACK, 1, 0, 5, 42, false, 42},
      {twSB_THUMBPOSITION, 1, 0, 42, 0, false, 42},
      {twSB_THUMBPOSITION, 1, 0, 42, 0, true, 0},  // released higher: to the top
  };
  for (const auto& c : cases) {
    twVScrollInput in;
    in.code = c.code;
    in.lines = c.lines;
    in.kind = c.kind;
    in.position = c.position;
    in.info = info;
    in.info.nPos = c.pos;
    in.countPerPage = 20;
    in.mouseHigher = c.higher;
    EXPECT_EQ(twVScrollTarget(in), c.target) << c.code << " from " << c.pos;
  }
}

TEST(PaneVerticalScroll, EnsureVisible) {
  EXPECT_EQ(twEnsureVisibleTop(15, false, 10, 20, 0, 100), -1);  // on the page
  EXPECT_EQ(twEnsureVisibleTop(30, false, 10, 20, 0, 100), -1);  // one past still counts
  EXPECT_EQ(twEnsureVisibleTop(40, false, 10, 20, 0, 100), 40);
  EXPECT_EQ(twEnsureVisibleTop(50, true, 10, 20, 0, 100), 40);
  EXPECT_EQ(twEnsureVisibleTop(20, true, 10, 20, 0, 100), -1);   // already centred
  EXPECT_EQ(twEnsureVisibleTop(3, true, 10, 20, 0, 100), 0);
}

// Four bars in memory.
class PaneFakeBars : public twHScrollHost {
 public:
  tagSCROLLINFO bars[5];
  bool hsynch = true, bsynch = true;
  int active = 1;
  std::map<int, int> repaints;
  std::vector<int> switched;
  PaneFakeBars() {
    for (auto& b : bars) b.nMax = 100, b.nPage = 10;
    bars[2].nMax = 400;
  }
  bool GetBarInfo(int bar, tagSCROLLINFO& info) override {
    info = bars[bar];
    return true;
  }
  void SetBarPosition(int bar, int p) override {
    bars[bar].nPos = std::max(bars[bar].nMin, std::min(p, bars[bar].nMax));
  }
  bool HorizontalSynch() const override { return hsynch; }
  bool BottomSynch() const override { return bsynch; }
  int ActivePane() const override { return active; }
  void SwitchPane(int pane) override { switched.push_back(pane); }
  void RepaintAfterHScroll(int bar) override { ++repaints[bar]; }
};

TEST(PaneHorizontalScroll, TargetsOfTheEvents) {
  tagSCROLLINFO bar;
  bar.nMax = 100;
  bar.nPage = 30;
  bar.nPos = 50;
  struct {
    int code, position, expected;
    bool moved;
  } cases[] = {
      {twHS_TK_PAGEUP, 0, 49, true},     // page-up moves one position
      {twHS_TK_PAGEDOWN, 0, 80, true},   // page-down a page
      {twHS_TK_LINEUP, 0, 49, true},    {twHS_TK_LINEDOWN, 0, 51, true},
      {twSB_LEFT10, 0, 40, true},       {twSB_RIGHT10, 0, 60, true},
      {twSB_TOP, 0, 0, true},           {twHS_TK_BOTTOM, 0, 100, true},
      {twHS_TK_THUMBTRACK, 33, 33, true}, {twSB_ENDSCROLL, 0, 0, false},
      {twSB_PAGEUP, 0, 0, false},       {twHS_TK_THUMBRELEASE, 7, 0, false},
  };
  for (const auto& c : cases) {
    const twHScrollStep s = twHScrollTarget(c.code, bar, c.position);
    EXPECT_EQ(s.position, c.expected) << c.code;
    EXPECT_EQ(s.moved, c.moved) << c.code;
  }
  EXPECT_EQ(twMirrorPosition(10, 100, 400), 40);
  EXPECT_EQ(twMirrorPosition(10, 0, 400), 0);
}

TEST(PaneHorizontalScroll, BarOneMovesBarTwoByTheRatioOfRanges) {
  twResetHScrollMirror();
  PaneFakeBars f;
  int last = -1;
  twOnHScroll(f, twHS_TK_LINEDOWN, 0, 1, false, last);
  EXPECT_EQ(f.bars[1].nPos, 1);
  EXPECT_EQ(f.bars[2].nPos, 4);  // 1 * 400 / 100
  // The end-of-scroll event that follows moves nothing.
  twOnHScroll(f, twSB_ENDSCROLL, 0, 1, false, last);
  EXPECT_EQ(f.bars[1].nPos, 1);
  EXPECT_EQ(f.bars[2].nPos, 4);
  // Bar 2 back to bar 1.
  twOnHScroll(f, twHS_TK_THUMBTRACK, 200, 2, false, last);
  EXPECT_EQ(f.bars[2].nPos, 200);
  EXPECT_EQ(f.bars[1].nPos, 50);
  // Without horizontal synchronisation nothing follows.
  twResetHScrollMirror();
  PaneFakeBars g;
  g.hsynch = false;
  int last2 = -1;
  twOnHScroll(g, twHS_TK_PAGEDOWN, 0, 1, false, last2);
  EXPECT_EQ(g.bars[1].nPos, 10);
  EXPECT_EQ(g.bars[2].nPos, 0);
}

TEST(PaneHorizontalScroll, ActiveLineBarDrivesBothPanesAndScrollingPaneOneActivatesIt) {
  twResetHScrollMirror();
  PaneFakeBars f;
  f.active = 2;
  int last = -1;
  twOnHScroll(f, twHS_TK_THUMBTRACK, 20, 4, true, last);
  EXPECT_EQ(f.bars[4].nPos, 20);
  EXPECT_EQ(f.bars[1].nPos, 20);
  EXPECT_EQ(f.bars[2].nPos, 80);
  EXPECT_TRUE(f.switched.empty());  // a mirrored move does not switch the pane
  twResetHScrollMirror();
  PaneFakeBars u;
  u.active = 2;
  twOnHScroll(u, twHS_TK_LINEDOWN, 0, 1, false, last);
  EXPECT_EQ(u.switched, std::vector<int>({1}));
  twResetHScrollMirror();
  PaneFakeBars g;
  g.hsynch = g.bsynch = false;
  twOnHScroll(g, twHS_TK_THUMBTRACK, 20, 4, false, last);
  EXPECT_EQ(g.bars[4].nPos, 20);
  EXPECT_EQ(g.bars[1].nPos, 0);
  EXPECT_EQ(g.bars[2].nPos, 0);
}

// Moves that follow each other with nothing between (the sideways keys of a pane, a held arrow
// of a bar) are each carried to the partner bars, and the moves made for the partners carry
// nothing back.
TEST(PaneHorizontalScroll, EveryMoveInARowIsCarriedOver) {
  struct Case {
    const char* what;
    int bar, code;
    int bar1, bar2;  // positions after the fifth move
  } cases[] = {
      {"line down on bar 1", 1, twHS_TK_LINEDOWN, 5, 20},   // bar 2 by 400 / 100
      {"line down on bar 2", 2, twHS_TK_LINEDOWN, 1, 5},    // 5 * 100 / 400 = 1
      {"ten right on bar 1", 1, twSB_RIGHT10, 50, 200},
      {"line down on bar 4", 4, twHS_TK_LINEDOWN, 5, 5},    // each partner a line of its own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    twResetHScrollMirror();
    PaneFakeBars f;
    int last = -1;
    for (int i = 1; i <= 5; ++i) {
      twOnHScroll(f, c.code, 0, c.bar, false, last);
      if (c.bar == 1) EXPECT_EQ(f.bars[2].nPos, f.bars[1].nPos * 4) << "after move " << i;
      if (c.bar == 2) EXPECT_EQ(f.bars[1].nPos, f.bars[2].nPos / 4) << "after move " << i;
      if (c.bar == 4) EXPECT_EQ(f.bars[1].nPos, i) << "after move " << i;
    }
    EXPECT_EQ(f.bars[1].nPos, c.bar1);
    EXPECT_EQ(f.bars[2].nPos, c.bar2);
  }
}

TEST(PanePageBounds, FrameAroundThePaneRowsInMapCoordinates) {
  const tagRECT r = twPageBounds(100, 30, 80, 2, 27);
  EXPECT_EQ(r.left, 1);
  EXPECT_EQ(r.right, 26);
  EXPECT_EQ(r.top, 40);
  EXPECT_EQ(r.bottom, 100);
}

}  // namespace
