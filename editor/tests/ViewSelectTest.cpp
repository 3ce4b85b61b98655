// Selections of a pane in file positions against a fake caret list: clamping, ends beyond the
// loaded segment, merging of carets, shifts after edits; and the scroll scale and status text.
#include <gtest/gtest.h>

#include "ViewCoreFakes.h"
#include "qmViewScroll.h"

using qmtest::MakeTempDir;
using qmtest::WriteFile;

namespace {

// Carets as anchor and caret indices of the segment; caret 0 is the main caret.
struct FakeCarets : qmViewCaretCtrl {
  struct Sel {
    long long anchor, caret;
  };
  std::vector<Sel> c{{0, 0}};
  int ECNumCarets() const override { return static_cast<int>(c.size()); }
  bool ECGetSel(long long& s, long long& e, int k, bool) const override {
    const Sel& x = c[size_t(std::max(k, 0))];
    s = std::min(x.anchor, x.caret), e = std::max(x.anchor, x.caret);
    return x.anchor == s;
  }
  void ECSetSel(long long s, long long e, bool, bool forward, bool, bool, int k) override {
    if (k < 0 && (std::min(c[0].anchor, c[0].caret) != s || std::max(c[0].anchor, c[0].caret) != e)) c.resize(1);
    c[size_t(std::max(k, 0))] = forward ? Sel{s, e} : Sel{e, s};
  }
  bool AddCaret() override {
    c.push_back(c[0]);
    return true;
  }
  void RemoveCaret(int k) override {
    if (k < 0)
      c.resize(1);
    else
      c.erase(c.begin() + k);
  }
};

// 100 lines of "0123456789\n": 1100 bytes, one byte per character.
struct SelectFixture : ViewCoreFixture {
  FakeCarets carets;
  long long size = 1100;
  explicit SelectFixture(int bom = 0) {
    const std::string dir = MakeTempDir("select");
    std::string text = bom ? "\xEF\xBB\xBF" : "";
    for (int i = 0; i < 100; ++i) text += "0123456789\n";
    size = static_cast<long long>(text.size());
    WriteFile(dir + "/t.txt", text);
    EXPECT_TRUE(Open(dir + "/t.txt", qmENCODING_UTF8, bom, qmEOL_LF));
    ctrl.caretList = &carets;
  }
  void Segment(long long start, long long length) {
    ASSERT_TRUE(core.ReadSegmentOnPane(0, start, length));
    ASSERT_EQ(core.Data(0).fileStartPos, start);
  }
  // The control reports caret k's selection as segment indices.
  void Report(long long s, long long e, bool forward, int k = 0) {
    carets.c[size_t(k)] = forward ? FakeCarets::Sel{s, e} : FakeCarets::Sel{e, s};
    core.GetAndSetSelOnPane(0, k);
  }
  std::vector<long long> Main() const {
    const qmViewData& d = core.Data(0);
    return {d.selStart, d.selEnd, d.selAnchor, d.caretPos};
  }
};

qmFileSelect Sel(long long id, long long start, long long end) {
  qmFileSelect s;
  s.id = id, s.start = start, s.end = end, s.anchor = start, s.caret = end;
  return s;
}

TEST(ViewSelect, SetSelectPosClampsToTheFileAndPastTheMark) {
  struct Case {
    int bom;
    long long start, end;
    bool caretAtEnd, skipBOM;
    long long anchor, caret;  // -1: the file size
  } cases[] = {
      {0, -5, 5000, true, false, 0, -1}, {0, 10, 4, false, false, 4, 10}, {0, 10, 4, true, false, 10, 4},
      {3, 0, 5, true, true, 3, 5},       {3, 0, 5, true, false, 0, 5},    {3, -1, -9, false, true, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + ".." + std::to_string(c.end) + " bom " + std::to_string(c.bom));
    SelectFixture f(c.bom);
    f.core.SetSelectPosOnPane(0, c.start, c.end, c.caretAtEnd, true, false, true, c.skipBOM);
    const long long anchor = c.anchor < 0 ? f.size : c.anchor, caret = c.caret < 0 ? f.size : c.caret;
    EXPECT_EQ(f.Main(), (std::vector<long long>{std::min(anchor, caret), std::max(anchor, caret), anchor, caret}));
    // The control holds the same pair as indices (one byte per character past the mark).
    const long long skip = c.bom;
    EXPECT_EQ(f.carets.c[0].anchor, std::max(anchor - skip, 0LL));
    EXPECT_EQ(f.carets.c[0].caret, std::max(caret - skip, 0LL));
    EXPECT_EQ(f.core.GetSelDirOnPane(0, 0), anchor <= caret);
  }
}

TEST(ViewSelect, EndsBeyondTheSegmentSurviveReportsOfItsEdges) {
  SelectFixture f;
  // A middle segment [220, 550): neither the file's first nor its last.
  f.Segment(220, 330);
  const long long len = f.core.GetTextLengthOnPane(0);
  ASSERT_EQ(len, 330);
  // The selection starts far above the segment; the control sees its start at index 0.
  f.core.SetSelectPosOnPane(0, 50, 300, true, true, false, true, false);
  EXPECT_EQ(f.carets.c[0].anchor, 0);
  f.Report(0, 150, true);
  EXPECT_EQ(f.Main(), (std::vector<long long>{50, 370, 50, 370}));
  // Extended to the segment's end: the end stays where it was last known, then moves again.
  f.core.SetSelectPosOnPane(0, 50, 900, true, true, false, true, false);
  f.Report(0, len, true);
  EXPECT_EQ(f.Main(), (std::vector<long long>{50, 900, 50, 900}));
  // The same start and end reported backwards keep anchor and caret.
  f.Report(0, len, false);
  EXPECT_EQ(f.Main(), (std::vector<long long>{50, 900, 50, 900}));
  // A caret moved inside the segment collapses the selection there.
  f.Report(10, 10, true);
  EXPECT_EQ(f.Main(), (std::vector<long long>{230, 230, 230, 230}));

  // In the file's first segment index 0 is the file's start; in its last, the length is the size.
  SelectFixture first;
  first.Segment(0, 330);
  first.core.SetSelectPosOnPane(0, 100, 900, false, true, false, true, false);
  first.Report(0, 20, false);
  EXPECT_EQ(first.Main(), (std::vector<long long>{0, 20, 20, 0}));
  SelectFixture last;
  last.Segment(770, 330);
  last.core.SetSelectPosOnPane(0, 100, 900, true, true, false, true, false);
  last.Report(5, last.core.GetTextLengthOnPane(0), true);
  EXPECT_EQ(last.Main(), (std::vector<long long>{775, 1100, 775, 1100}));
}

TEST(ViewSelect, CaretListIsSortedAndDuplicatesMerge) {
  SelectFixture f;
  f.carets.c = {{40, 40}, {12, 10}, {40, 45}, {3, 3}};
  EXPECT_TRUE(f.core.UpdateMultiSelectsOnPane(0));
  const qmViewData& d = f.core.Data(0);
  std::vector<long long> ids;
  for (const qmFileSelect& s : d.multiSelects) ids.push_back(s.id);
  // Sorted by start; a later caret at an equal start goes before the earlier one.
  EXPECT_EQ(ids, (std::vector<long long>{3, 1, 2, 0}));
  EXPECT_EQ(d.multiSelects[1].anchor, 12);
  EXPECT_TRUE(d.multiSelectionActive);
  EXPECT_TRUE(f.core.IsSelectionActiveOnPane(0, -1));

  struct Case {
    const char* name;
    std::vector<qmFileSelect> list;
    std::vector<std::vector<long long>> after;  // id, start, end
  } cases[] = {
      {"touching selections merge", {Sel(0, 10, 20), Sel(1, 20, 25)}, {{0, 10, 25}}},
      {"overlap keeps the smaller id", {Sel(1, 10, 20), Sel(0, 15, 18)}, {{0, 10, 20}}},
      {"a bare caret before a selection stays", {Sel(0, 5, 5), Sel(1, 5, 9)}, {{0, 5, 5}, {1, 5, 9}}},
      {"equal carets: the larger id goes and ids close the gap",
       {Sel(0, 1, 1), Sel(2, 5, 5), Sel(1, 5, 5), Sel(3, 8, 8)},
       {{0, 1, 1}, {1, 5, 5}, {2, 8, 8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SelectFixture g;
    g.carets.c.assign(c.list.size(), {0, 0});
    for (const qmFileSelect& s : c.list) g.carets.c[size_t(s.id)] = {s.anchor, s.caret};
    qmViewData& e = g.core.Data(0);
    e.multiSelects = c.list;
    e.numCarets = static_cast<int>(c.list.size());
    EXPECT_TRUE(g.core.CheckDuplicateCaretOnPane(0));
    std::vector<std::vector<long long>> got;
    for (const qmFileSelect& s : e.multiSelects) got.push_back({s.id, s.start, s.end});
    EXPECT_EQ(got, c.after);
    EXPECT_EQ(e.numCarets, static_cast<int>(c.after.size()));
    EXPECT_EQ(g.carets.ECNumCarets(), e.numCarets);
  }
}

TEST(ViewSelect, EditsShiftSelectionsAfterTheirPosition) {
  const long long p = 100, delta = 7;
  struct Case {
    int skipId;
    bool mainMoves, othersMove;
  } cases[] = {{-1, true, false}, {0, false, true}, {1, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skipId);
    SelectFixture f;
    qmViewData& d = f.core.Data(0);
    // The main selection starts at p (stays), ends after it (moves); the others start at p + 1.
    d.selStart = d.selAnchor = p, d.selEnd = d.caretPos = p + 5;
    d.multiSelects = {Sel(0, p, p + 5), Sel(2, p + 1, p + 1), Sel(1, p + 1, p + 9)};
    d.numCarets = 3;
    f.core.AdjustMultiSelectsOnPane(0, p, delta, c.skipId);
    EXPECT_EQ(f.Main(), (std::vector<long long>{p, p + 5 + (c.mainMoves ? delta : 0), p, p + 5 + (c.mainMoves ? delta : 0)}));
    EXPECT_EQ(d.multiSelects[0].start, p);
    EXPECT_EQ(d.multiSelects[0].end, p + 5 + (c.othersMove && c.skipId != 0 ? delta : 0));
    EXPECT_EQ(d.multiSelects[1].start, p + 1 + (c.othersMove ? delta : 0));
    EXPECT_EQ(d.multiSelects[2].end, p + 9 + (c.othersMove && c.skipId != 1 ? delta : 0));
  }
}

TEST(ViewSelect, PositionDeltaMovesCaretsAndFindTargets) {
  // Targets before, holding, ending at and after an edit at 100 that inserts 5 bytes.
  SelectFixture f;
  qmViewData& d = f.core.Data(0);
  d.findTargets = {{10, 20}, {95, 105}, {90, 100}, {100, 110}, {101, 110}, {300, 304}};
  d.selStart = d.selAnchor = 200, d.selEnd = d.caretPos = 210;
  EXPECT_TRUE(f.core.SetPosDeltaOnPane(0, false, 100, 5, -1));
  ASSERT_EQ(d.findTargets.size(), 3u);
  EXPECT_EQ(d.findTargets[0].start, 10);
  EXPECT_EQ(d.findTargets[1].start, 106);
  EXPECT_EQ(d.findTargets[1].end, 115);
  EXPECT_EQ(d.findTargets[2].end, 309);
  EXPECT_EQ(f.Main(), (std::vector<long long>{205, 215, 205, 215}));
  // A delete of 4 bytes at 50 pulls them back; no change leaves everything and answers false.
  EXPECT_TRUE(f.core.SetPosDeltaOnPane(0, false, 50, -4, -1));
  EXPECT_EQ(d.findTargets[1].start, 102);
  EXPECT_EQ(f.Main(), (std::vector<long long>{201, 211, 201, 211}));
  EXPECT_FALSE(f.core.SetPosDeltaOnPane(0, true, 50, 0, -1));
  EXPECT_EQ(d.findTargets.size(), 3u);
}

TEST(ViewSelect, SelectionTests) {
  SelectFixture f;
  EXPECT_TRUE(f.core.GetSelDirOnPane(0, 0));  // empty
  EXPECT_FALSE(f.core.IsSelectionActiveOnPane(0, -1));
  f.core.SetSelectPosOnPane(0, 10, 4, true, true, false, true, false);
  EXPECT_TRUE(f.core.IsSelectionActiveOnPane(0, -1));
  EXPECT_FALSE(f.core.GetSelDirOnPane(0, 0));
  // An index without an entry reads the main selection.
  EXPECT_EQ(f.core.GetFileSelStartPosOnPane(0, 5), 4);
  EXPECT_EQ(f.core.GetFileCurPosOnPane(0, 5), 4);
}

TEST(ViewScroll, ScaleThumbAndStatus) {
  // 100 scroll lines, 20 per page, the whole file in the segment.
  struct Case {
    long long pos, position, thumb;
  } cases[] = {{0, 0, 159}, {80, 672, 159}, {99, 1000, 160}, {98, 823, 160}, {1, 8, 160}, {97, 815, 159}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pos);
    const qmScrollBarPos r = qmScrollScale(double(c.pos), double(c.pos + 19), 100, c.pos, 100, 20);
    EXPECT_EQ(r.position, c.position);
    EXPECT_EQ(r.thumb, c.thumb);
  }
  EXPECT_EQ(qmScrollThumbLine(500, 159, 100), 58);
  // A large file in bytes: off the first line the bar leaves 0, past the first page it leaves 1,
  // and it stays below 996 until the segment's last lines.
  EXPECT_EQ(qmScrollScale(10, 2000, 1e10, 1, 5000, 40).position, 1);
  EXPECT_EQ(qmScrollScale(5000, 7000, 1e10, 45, 5000, 40).position, 2);
  EXPECT_EQ(qmScrollScale(9.99e9, 9.999e9, 1e10, 100, 5000, 40).position, 996);

  EXPECT_EQ(qmCaretStatusText(false, 0, 0, 0), L"Ln 1, Col 1");
  EXPECT_EQ(qmCaretStatusText(true, 26, 3, 4), L"Pos: 1aH, 26");
}

}  // namespace
