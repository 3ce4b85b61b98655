// The control's side of the view's selections and marks: a selection set for every caret, the
// persistent selection, find and misspelling lists, the display switches, folded lines and
// bookmark flags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TextCtrlLinesFakes.h"

using namespace textctrl_test;

namespace {

struct SelectCtrl : LinesCtrl {
  SelectCtrl() {
    Set(RowsNumbered(30));
    Show(10);
  }
};

}  // namespace

TEST(ControlSelect, SettingTheMainSelectionDropsTheOtherCarets) {
  SelectCtrl ctrl;
  ctrl.AddCaret();
  ctrl.AddCaret();
  ctrl.carets[1].pos = ctrl.carets[1].selStart = ctrl.carets[1].selEnd = ctrl.carets[1].anchor = 20;
  ctrl.carets[2].pos = ctrl.carets[2].selStart = ctrl.carets[2].selEnd = ctrl.carets[2].anchor = 30;
  // The same range as caret 0's keeps them; another range leaves one caret with it.
  ctrl.ECSetSel(0, 0, true, true, false, false, -1);
  EXPECT_EQ(ctrl.carets.size(), 3u);
  ctrl.ECSetSel(5, 12, true, false, false, true, -1);
  ASSERT_EQ(ctrl.carets.size(), 1u);
  long long s = 0, e = 0;
  EXPECT_FALSE(ctrl.ECGetSel(s, e, 0, false));  // the anchor is at the end
  EXPECT_EQ(s, 5);
  EXPECT_EQ(e, 12);
  EXPECT_TRUE(ctrl.selectionActiveLook);
}

TEST(ControlSelect, PersistentSelectionLivesFromLeavingSelectionModeUntilKilled) {
  SelectCtrl ctrl;
  // Leaving selection mode with an empty selection leaves nothing behind.
  EXPECT_FALSE(ctrl.SetPerSelection(true));
  EXPECT_TRUE(ctrl.SetPerSelection(false));
  EXPECT_FALSE(ctrl.GetPerSelection());
  // With a selection it becomes persistent: reads give the caret alone unless asked for it.
  ctrl.SetPerSelection(true);
  ctrl.carets[0].pos = 9;
  ctrl.UpdateSelect(0);
  ctrl.SetPerSelection(false);
  EXPECT_TRUE(ctrl.GetPerSelection());
  long long s = 0, e = 0;
  ctrl.ECGetSel(s, e, 0, false);
  EXPECT_EQ(std::make_pair(s, e), std::make_pair(9LL, 9LL));
  ctrl.ECGetSel(s, e, 0, true);
  EXPECT_EQ(std::make_pair(s, e), std::make_pair(0LL, 9LL));
  // Selection mode again continues from the saved anchor.
  ctrl.SetPerSelection(true);
  EXPECT_EQ(ctrl.carets[0].anchor, 0);
  ctrl.SetPerSelection(false);
  EXPECT_TRUE(ctrl.ECKillPersistentSelection());
  EXPECT_FALSE(ctrl.GetPerSelection());
  EXPECT_FALSE(ctrl.ECKillPersistentSelection());
}

TEST(ControlSelect, FindTargetsMergeAndMisspellingsReplaceWhatTheyOverlap) {
  SelectCtrl ctrl;
  auto finds = [&] {
    std::vector<std::pair<long long, long long>> out;
    for (const qmFindTarget& t : ctrl.findTargets) out.push_back({t.start, t.end});
    return out;
  };
  ctrl.AddFindTarget(10, 15);
  ctrl.AddFindTarget(15, 20);
  EXPECT_EQ(finds(), (std::vector<std::pair<long long, long long>>{{10, 20}}));
  ctrl.AddFindTarget(30, 40);
  ctrl.AddFindTarget(5, 8);  // kept in the order added
  ctrl.AddFindTarget(9, 9);  // empty: ignored
  ctrl.AddFindTarget(100, 100000);  // beyond the text: ignored
  EXPECT_EQ(finds(), (std::vector<std::pair<long long, long long>>{{10, 20}, {30, 40}, {5, 8}}));
  ctrl.ClearAllFindTargets();
  EXPECT_TRUE(ctrl.findTargets.empty());

  auto spells = [&] {
    std::vector<std::pair<long long, long long>> out;
    for (const SPELLTARGETS& t : ctrl.spellTargets) out.push_back({t.start, t.end});
    return out;
  };
  ctrl.AddSpellTarget(2, 4);
  ctrl.AddSpellTarget(10, 14);
  ctrl.AddSpellTarget(20, 25);
  ctrl.AddSpellTarget(12, 22);  // overlaps 10-14 and 20-25
  EXPECT_EQ(spells(), (std::vector<std::pair<long long, long long>>{{2, 4}, {12, 22}}));
  long long s = 0, e = 0;
  EXPECT_TRUE(ctrl.GetSpellTarget(22, s, e));
  EXPECT_EQ(s, 12);
  EXPECT_FALSE(ctrl.GetSpellTarget(8, s, e));
  EXPECT_TRUE(ctrl.RemoveSpellTarget(3, 4));
  EXPECT_FALSE(ctrl.RemoveSpellTarget(40, 50));
  EXPECT_EQ(spells(), (std::vector<std::pair<long long, long long>>{{12, 22}}));
}

TEST(ControlSelect, DisplaySwitches) {
  SelectCtrl ctrl;
  struct Case {
    int type;
    long long length;
    int ch;
  } cases[] = {{0, 2, 10}, {1, 1, 10}, {2, 1, 13}};
  for (const Case& c : cases) {
    EXPECT_EQ(ctrl.SetLineType(c.type), c.ch);
    EXPECT_EQ(ctrl.eolLength, c.length);
  }
  EXPECT_TRUE(ctrl.SetShowCodes(true, true, false));
  EXPECT_TRUE(ctrl.showSpacesTabs && ctrl.showLineEndings && !ctrl.showPageBreaks);
  ctrl.hexMode = true;
  EXPECT_FALSE(ctrl.SetShowCodes(true, true, true));
  EXPECT_FALSE(ctrl.showSpacesTabs || ctrl.showLineEndings || ctrl.showPageBreaks);
  ctrl.SetWordWrap(true, 1, 20);
  EXPECT_FALSE(ctrl.wordWrap);  // never in hex mode
  ctrl.hexMode = false;
  ctrl.SetWordWrap(true, 1, 20);
  EXPECT_TRUE(ctrl.wordWrap);
  EXPECT_EQ(ctrl.wrapColumn, 20);
}

TEST(ControlSelect, FoldingLinesAndShowingThemAgainRestoresTheSteps) {
  SelectCtrl ctrl;
  ASSERT_TRUE(ctrl.HideorShowLines(5, 9, true));
  const auto& R = ctrl.lineData.lines;
  EXPECT_TRUE(R[5].hidden && R[9].hidden);
  EXPECT_FALSE(R[4].hidden || R[10].hidden);
  EXPECT_EQ(R[4].nextVisible, 6);
  EXPECT_EQ(R[10].prevVisible, 6);
  EXPECT_EQ(R[12].hiddenBefore, 5);
  ASSERT_TRUE(ctrl.HideorShowLines(5, 9, false));
  for (long long k = 0; k < ctrl.lineCount; ++k) {
    SCOPED_TRACE(k);
    EXPECT_FALSE(R[size_t(k)].hidden);
    EXPECT_EQ(R[size_t(k)].nextVisible, 1);
    if (k > 0) {
      EXPECT_EQ(R[size_t(k)].prevVisible, 1);
    }
  }
  // Showing a fold goes on through the lines folded with it, up to a fold of its own.
  ctrl.HideorShowLines(3, 12, true);
  ctrl.lineData.lines[8].foldable = true;
  ctrl.HideorShowLines(3, 5, false);
  EXPECT_FALSE(R[7].hidden);
  EXPECT_TRUE(R[8].hidden);
}

TEST(ControlSelect, BookmarkFlagsOfSegmentLines) {
  SelectCtrl ctrl;
  EXPECT_TRUE(ctrl.SetBookmark(4, true));
  EXPECT_TRUE(ctrl.lineData.lines[4].bookmark);
  EXPECT_FALSE(ctrl.SetBookmark(400, true));  // outside the segment
  ctrl.hooks_.refreshed.clear();
  ctrl.hooks_.gutters = 0;
  EXPECT_TRUE(ctrl.ClearAllBookmarks(false));
  EXPECT_FALSE(ctrl.lineData.lines[4].bookmark);
  EXPECT_TRUE(ctrl.hooks_.refreshed.empty());
  EXPECT_EQ(ctrl.hooks_.gutters, 0);
  ctrl.SetBookmark(4, true);
  ctrl.ClearAllBookmarks(true);
  EXPECT_EQ(ctrl.hooks_.gutters, 1);
}

TEST(ControlSelect, ParagraphAroundTheCaret) {
  LinesCtrl ctrl;
  ctrl.Set(L"a\n\nbb\ncc\n  \ndd\n");
  ctrl.Show(10);
  ctrl.carets[0].pos = ctrl.carets[0].anchor = ctrl.carets[0].selStart = ctrl.carets[0].selEnd = 4;
  long long s = 0, e = 0;
  ctrl.GetParagraphLimits(s, e);
  EXPECT_EQ(s, 3);  // "bb"
  EXPECT_EQ(e, 9);  // the blank line after "cc"
}
