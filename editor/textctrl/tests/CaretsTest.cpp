// Carets and selections of the text control core: adding, toggling and merging carets,
// end-of-line carets, caret sizes and screen places, hex selection limits, selections turned
// round by a movement key, and carets and find targets shifted by an edit.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "TextCtrlLinesFakes.h"
#include "qmColumns.h"

using namespace textctrl_test;

namespace {

struct CaretsCtrl : LinesCtrl {
  CaretsCtrl() {
    Set(L"aaaa\nbbbbbb\ncc\ndddddd\neeee\n");
    Show(10);
  }
  // A caret with a selection (anchor, pos), appended after the others.
  void Add(int anchor, int pos) {
    AddCaret();
    qmCaret& c = carets.back();
    c.anchor = anchor;
    c.pos = pos;
    c.selStart = std::min(anchor, pos);
    c.selEnd = std::max(anchor, pos);
  }
  void Primary(int anchor, int pos) {
    qmCaret& c = carets[0];
    c.anchor = anchor;
    c.pos = pos;
    c.selStart = std::min(anchor, pos);
    c.selEnd = std::max(anchor, pos);
    SetCaret(pos, true, false, c, -1, -1);
  }
  std::vector<std::pair<int, int>> Selections() const {
    std::vector<std::pair<int, int>> out;
    for (const qmCaret& c : carets) out.push_back({c.selStart, c.selEnd});
    return out;
  }
  std::vector<int> Positions() const {
    std::vector<int> out;
    for (const qmCaret& c : carets) out.push_back(c.pos);
    return out;
  }
};

}  // namespace

TEST(Carets, AddingACaretWhereOneStandsRemovesBoth) {
  // The view adds a caret by copying the primary one and moving the primary to the new place.
  struct Case {
    std::vector<int> others;  // carets besides the primary, none with a selection
    int added;
    std::vector<int> left;
  } cases[] = {
      {{}, 3, {3}},              // one caret, added on itself: the list keeps one caret
      {{12}, 12, {3}},           // the added caret toggles the one at 12 off
      {{12, 20}, 20, {12, 3}},   // only the caret standing there goes with it
      {{12}, 7, {7, 12, 3}},     // a new place: three carets
  };
  for (const Case& t : cases) {
    CaretsCtrl ctrl;
    ctrl.Primary(3, 3);
    for (int p : t.others) ctrl.Add(p, p);
    ctrl.AddCaret();
    ctrl.Primary(t.added, t.added);
    ctrl.CheckRemoveActiveCaret(false, true);
    EXPECT_EQ(ctrl.Positions(), t.left) << "added at " << t.added;
    EXPECT_FALSE(ctrl.carets.empty());
  }
}

TEST(Carets, MergingSelectionsGrowsThePrimarySelection) {
  CaretsCtrl ctrl;
  ctrl.Primary(0, 10);
  ctrl.Add(5, 5);     // inside: removed
  ctrl.Add(8, 20);    // starts inside, ends after: merged
  ctrl.Add(24, 26);   // outside: kept
  ctrl.Add(25, 25);   // an empty caret elsewhere: kept
  ctrl.CheckRemoveActiveCaret(false, true);
  ASSERT_EQ(ctrl.carets.size(), 3u);
  EXPECT_EQ(ctrl.carets[0].selStart, 0);
  EXPECT_EQ(ctrl.carets[0].selEnd, 20);
  EXPECT_EQ(ctrl.carets[0].pos, 20);
  EXPECT_EQ(ctrl.carets[0].anchor, 0);
  EXPECT_EQ(ctrl.Selections()[1], std::make_pair(24, 26));
  EXPECT_EQ(ctrl.Selections()[2], std::make_pair(25, 25));

  // One ending inside and starting before: the primary caret moves to the new start.
  CaretsCtrl back;
  back.Primary(10, 15);
  back.Add(2, 12);
  back.CheckRemoveActiveCaret(false, true);
  ASSERT_EQ(back.carets.size(), 1u);
  EXPECT_EQ(back.carets[0].selStart, 2);
  EXPECT_EQ(back.carets[0].selEnd, 15);
  EXPECT_EQ(back.carets[0].pos, 2);
}

TEST(Carets, EndOfLineCaretsOverAThreeLineSelection) {
  // Lines: "aaaa" 0-4, "bbbbbb" 5-11, "cc" 12-14, "dddddd" 15-21.
  struct Case {
    bool hideMiddle;
    bool inSegment;
    std::vector<int> positions;
    size_t warnings;
  } cases[] = {
      {false, true, {14, 4, 11}, 0},
      {true, true, {14, 4}, 0},    // the hidden line gets no caret
      {false, false, {11}, 1},     // refused: the two toggled carets go all the same
  };
  for (const Case& t : cases) {
    CaretsCtrl ctrl;
    if (t.hideMiddle) ctrl.Hide(1, 1);
    ctrl.Primary(1, 13);  // a selection over lines 0 to 2
    ctrl.AddCaret();
    ctrl.Primary(11, 11);  // the user adds a caret at the end of line 1, inside it
    ctrl.CheckRemoveActiveCaret(true, t.inSegment);
    EXPECT_EQ(ctrl.Positions(), t.positions);
    EXPECT_EQ(ctrl.hooks_.warnings.size(), t.warnings);
    if (t.warnings) {
      EXPECT_EQ(ctrl.hooks_.warnings[0], "Cannot set EOL carets, file too large!");
    }
    for (const qmCaret& c : ctrl.carets) EXPECT_EQ(c.selStart, c.selEnd);
  }
}

TEST(Carets, CaretSizeFollowsInsertAndOvertype) {
  CaretsCtrl ctrl;
  ctrl.hasFocus = true;
  ctrl.CreateCaret();
  EXPECT_EQ(ctrl.caretWidth, 1);
  EXPECT_EQ(ctrl.caretHeight, 16);
  EXPECT_TRUE(ctrl.caretBlinkOn);
  ctrl.insertMode = false;
  ctrl.CreateCaret();
  EXPECT_EQ(ctrl.caretWidth, 8);
  for (const qmCaret& c : ctrl.carets) EXPECT_TRUE(c.drawn);
}

TEST(Carets, ScreenPlaceOnAndOffScreen) {
  CaretsCtrl ctrl;
  ctrl.Show(2);  // rows for lines 0 and 1 only
  qmCaret& c = ctrl.carets[0];
  ctrl.SetCaret(7, true, false, c, -1, -1);  // line 1, offset 2
  EXPECT_TRUE(ctrl.caretVisible);
  EXPECT_EQ(c.line, 1);
  EXPECT_EQ(c.screenX, ctrl.editor.gutterWidth + 2 + 16);
  EXPECT_EQ(c.screenY, 16);
  EXPECT_TRUE(c.onScreen);
  ctrl.SetCaret(16, true, false, c, -1, -1);  // line 3: below the rows
  EXPECT_FALSE(ctrl.caretVisible);
  EXPECT_EQ(c.screenX, -100);
  EXPECT_EQ(c.screenY, -100);
  EXPECT_FALSE(c.onScreen);
}

TEST(Carets, CaretPastTheRightEdgeScrollsItToNineTenths) {
  LinesCtrl ctrl;
  ctrl.Set(std::wstring(300, L'x'));
  ctrl.Show(5, 400);
  qmCaret& c = ctrl.carets[0];
  ctrl.SetCaret(100, true, true, c, -1, -1);
  const long long L = ctrl.editor.gutterWidth + 2;
  EXPECT_GT(ctrl.editor.hScroll, 0);
  EXPECT_EQ(c.screenX, 9 * (400 / 10));
  EXPECT_EQ(c.xPos, ctrl.editor.hScroll + c.screenX);
  EXPECT_EQ(c.xPos, 100 * 8 + L);
  EXPECT_TRUE(ctrl.repaintAll);
  // Back to the line start: the scroll returns to 0.
  ctrl.SetCaret(0, true, true, c, -1, -1);
  EXPECT_EQ(ctrl.editor.hScroll, 0);
  EXPECT_EQ(c.screenX, L);
}

TEST(Carets, HexSelectionStopsAtTheHexColumns) {
  // 16 bytes a line: 11 address columns, 48 of hex digits, 2 separators, 16 characters.
  const std::wstring line = L"00000000:  " + std::wstring(48, L'0') + L"  " + std::wstring(16, L'.') + L"\n";
  struct Case {
    int anchor, moveTo, expected;
  } cases[] = {
      {20, 3, 11},    // dragged into the address columns
      {20, 70, 58},   // dragged past the hex digits
  };
  for (const Case& t : cases) {
    LinesCtrl ctrl;
    ctrl.Set(line + line);
    ctrl.Show(5);
    ctrl.hexMode = true;
    qmCaret& c = ctrl.carets[0];
    c.lineStart = 0;
    c.anchor = t.anchor;
    c.pos = t.moveTo;
    c.selStart = std::min(t.anchor, t.moveTo);
    c.selEnd = std::max(t.anchor, t.moveTo);
    ctrl.LimitHexSelect();
    EXPECT_EQ(c.pos, t.expected) << "moved to " << t.moveTo;
    EXPECT_EQ(ctrl.ColumnNum(c.pos, -1), t.expected);
  }
}

TEST(Carets, ColumnNumExpandsTabsAtEveryOffset) {
  // The column of each offset of a line, virtual columns past its end included, against a walk
  // one character at a time; lines with tabs first, last, in a row and none, under the default
  // stops, one width and a list of widths whose last repeats.
  const std::wstring run(700, L'x');
  const std::wstring lines[] = {L"\tab\t\tcd\te", L"abc", L"\t\t\t", L"x\ty\tz", run + L"\t" + run + L"\ty", L""};
  const std::vector<long long> stops[] = {{4}, {8}, {2, 6, 3}, {1}};
  for (const auto& s : stops) {
    for (const std::wstring& line : lines) {
      LinesCtrl ctrl;
      ctrl.tabStops = s;
      ctrl.Set(line + L"\nnext\n");
      ctrl.Show(5);
      const long long length = static_cast<long long>(line.size());
      long long expected = 0;
      for (long long offset = 0; offset <= length + 3; ++offset) {
        EXPECT_EQ(ctrl.ColumnNum(offset, 0), expected)
            << "offset " << offset << " of a line of " << length << ", first stop " << s[0];
        if (offset <= length) EXPECT_EQ(ctrl.ColumnNum(offset, -1), expected) << "by position " << offset;
        const bool tab = offset < length && line[static_cast<size_t>(offset)] == qmTextCtrlCore::sTab;
        expected += tab ? qmTabCells(expected, s) : 1;
      }
    }
  }
}

TEST(Carets, FindTargetsFollowAnEdit) {
  struct Case {
    long long at, delta;
    std::vector<std::pair<long long, long long>> left;
  } cases[] = {
      {10, 3, {{5, 8}, {23, 28}}},
      {6, 3, {{23, 28}}},      // inserted inside (5, 8): that target goes
      {30, -2, {{5, 8}, {20, 25}}},
      {19, -3, {{5, 8}}},      // removed 19..22: the target starting at 20 goes with its text
      {14, -4, {{5, 8}, {16, 21}}},
  };
  for (const Case& t : cases) {
    CaretsCtrl ctrl;
    ctrl.findTargets = {{5, 8}, {20, 25}};
    ctrl.SetPosDelta(t.at, t.delta, 0);
    std::vector<std::pair<long long, long long>> got;
    for (const qmFindTarget& f : ctrl.findTargets) got.push_back({f.start, f.end});
    EXPECT_EQ(got, t.left) << "at " << t.at;
    EXPECT_TRUE(ctrl.repaintAll);
  }
}

// Edits one after another (typing, a replacement walking the segment, scattered edits): after
// each the targets are those of a plain walk by the control's rule, and an edit writes only the
// targets between its place and the last edit's, not every target after it.
TEST(Carets, FindTargetsFollowEditsOneAfterAnotherAsAPlainWalk) {
  using Targets = std::vector<std::pair<long long, long long>>;
  struct Edit {
    long long at, delta;
  };
  // Targets of 4 characters every 10, as a highlight of all short matches leaves them.
  const size_t count = 3000;
  std::vector<qmFindTarget> start;
  for (size_t i = 0; i < count; ++i) start.push_back({10 * (long long)i + 3, 10 * (long long)i + 7});
  // From the 100th target on, the character before each removed, then each one's first (which
  // takes the target with it).
  std::vector<Edit> walk;
  for (long long i = 0; i < 2000; ++i) walk.push_back({10 * (100 + i) + 2 - i, -1});
  for (long long i = 0; i < 1000; ++i) walk.push_back({10 * (100 + i) + 2 - 2 * i, -1});
  std::vector<Edit> scattered;
  std::mt19937 rng(11);
  for (int i = 0; i < 300; ++i) scattered.push_back({(long long)(rng() % 31000), (long long)(rng() % 25) - 12});
  const struct {
    const char* what;
    std::vector<Edit> edits;
    size_t maxWritten;  // targets written to move them or close up after dropped ones, at most
  } cases[] = {
      {"removals walking down the segment twice", walk, 4100},
      {"typing at one place", std::vector<Edit>(300, Edit{15009, 1}), 0},
      {"typing down the segment", {{1, 1}, {12, 1}, {25, 1}, {40, 1}, {52, 3}, {9000, 2}}, 2000},
      {"typing up the segment", {{29000, 1}, {20001, 1}, {10000, 2}, {1, 1}}, 3000},
      {"at a target's start, inside, at its end; no change", {{13, 2}, {35, -1}, {47, 1}, {60, 0}, {61, -3}}, 100},
      {"removals taking whole targets and first characters", {{100, -25}, {0, -5}, {2, -1}, {5000, -400}}, 3000},
      {"scattered edits", scattered, 300 * 3000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CaretsCtrl ctrl;
    ctrl.findTargets = start;
    Targets model;
    for (const qmFindTarget& t : start) model.push_back({t.start, t.end});
    size_t writtenBefore = ctrl.findTargets.Moved();
    for (size_t step = 0; step < c.edits.size(); ++step) {
      const Edit& e = c.edits[step];
      Targets next;
      for (auto t : model) {
        if (e.delta < 0 && t.first > e.at && t.first < e.at - e.delta) continue;
        if (t.first > e.at) {
          next.push_back({t.first + e.delta, t.second + e.delta});
        } else if (t.second < e.at) {
          next.push_back(t);
        }
      }
      model.swap(next);
      ctrl.repaintAll = false;
      EXPECT_TRUE(ctrl.AdjustFindTargets(e.at, e.delta));
      EXPECT_TRUE(ctrl.repaintAll) << "step " << step;
      ASSERT_EQ(ctrl.findTargets.size(), model.size()) << "step " << step;
    }
    // Reading the targets writes them all: the edits' cost is counted before it.
    EXPECT_LE(ctrl.findTargets.Moved() - writtenBefore, c.maxWritten);
    Targets got;
    for (const qmFindTarget& t : ctrl.findTargets) got.push_back({t.start, t.end});
    EXPECT_EQ(got, model);
  }
}

TEST(Carets, OtherCaretsMoveWithAnEditBeforeThem) {
  CaretsCtrl ctrl;
  ctrl.Primary(6, 6);  // the caret that typed
  ctrl.Add(2, 2);      // before the edit: stays
  ctrl.Add(8, 9);      // after: moves, and its line data follow
  ctrl.Add(16, 16);
  ctrl.SetPosDelta(6, 3, 0);
  EXPECT_EQ(ctrl.Positions(), (std::vector<int>{6, 2, 12, 19}));
  EXPECT_EQ(ctrl.carets[2].selStart, 11);
  EXPECT_EQ(ctrl.carets[3].line, 3);
  EXPECT_EQ(ctrl.carets[3].lineStart, 15);
  EXPECT_EQ(ctrl.carets[3].offsetInLine, 4);
  // With index -1 a caret standing at the edit moves too.
  ctrl.SetPosDelta(2, 1, -1);
  EXPECT_EQ(ctrl.carets[1].pos, 3);
  // Removed text with a caret inside it: the caret goes to where the text was.
  ctrl.SetPosDelta(10, -4, 0);
  EXPECT_EQ(ctrl.carets[2].pos, 10);
  EXPECT_EQ(ctrl.carets[2].selStart, 10);
  EXPECT_EQ(ctrl.carets[3].pos, 16);
}

TEST(Carets, MovementKeyJumpsToTheFarEndOfASelection) {
  const int kRight = 316, kLeft = 314, kEnd = 312;
  struct Case {
    int anchor, pos, key;
    bool shift;
    int expectedPos;
  } cases[] = {
      {20, 10, kRight, false, 20},   // at the start, Right: to the end first
      {20, 10, kRight, true, 10},    // Shift held: nothing exchanged
      {10, 20, kLeft, false, 10},    // at the end, Left: to the start
      {10, 20, kRight, false, 20},   // already at the end
      {8, 6, kEnd, false, 6},        // one line: only Left and Right count
  };
  for (const Case& t : cases) {
    CaretsCtrl ctrl;
    ctrl.Primary(t.anchor, t.pos);
    ctrl.shiftSelecting = t.shift;
    ctrl.CheckReverseSelection(t.key, 0);
    EXPECT_EQ(ctrl.carets[0].pos, t.expectedPos) << t.anchor << ".." << t.pos << " key " << t.key;
  }
}

TEST(Carets, SetSelectOrdersAndLimitsTheEnds) {
  CaretsCtrl ctrl;
  ctrl.SetSelect(12, -4, 0, true, true, false);
  EXPECT_EQ(ctrl.carets[0].anchor, 12);
  EXPECT_EQ(ctrl.carets[0].pos, 0);
  EXPECT_EQ(ctrl.carets[0].selStart, 0);
  EXPECT_EQ(ctrl.carets[0].selEnd, 12);
  ctrl.SetSelect(5, 999, 7, true, false, false);  // index out of range: the primary caret
  EXPECT_EQ(ctrl.carets[0].anchor, ctrl.textLength);
  EXPECT_EQ(ctrl.carets[0].pos, 5);
  EXPECT_EQ(ctrl.carets[0].column, 0);
  EXPECT_EQ(ctrl.carets[0].line, 1);
}

TEST(Carets, PersistentSelectionShiftsWithEditsUntilDropped) {
  CaretsCtrl ctrl;
  ctrl.Primary(5, 10);
  ctrl.persistentSelectionActive = true;
  ctrl.UpdatePersistentSelection(2, 3);
  EXPECT_EQ(ctrl.carets[0].selStart, 8);
  EXPECT_EQ(ctrl.carets[0].selEnd, 13);
  EXPECT_EQ(ctrl.carets[0].anchor, 8);
  ctrl.UpdatePersistentSelection(11, 2);  // inside: only the end moves
  EXPECT_EQ(ctrl.carets[0].selEnd, 15);
  EXPECT_TRUE(ctrl.KillPersistentSelection());
  EXPECT_EQ(ctrl.carets[0].selStart, ctrl.carets[0].selEnd);
  EXPECT_FALSE(ctrl.KillPersistentSelection());
}
