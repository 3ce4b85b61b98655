// The difference navigator over a compared pair and a fake of the panes: next and previous walk
// the blocks in order and stop with a message at the ends, a picked line starts the walk from
// itself, and an empty result says there is nothing to go to.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CNavigation.h"
#include "EngineTestHelpers.h"

namespace {

class FakePanes : public twNavPanes {
 public:
  enginetest::EngineRun* run = nullptr;
  std::map<int, int> selected;  // pane -> single selected item
  std::map<int, int> centred;
  std::map<int, int> bottom;    // pane -> item handed to the active-line window
  std::vector<std::string> messages;
  int next = -1, prev = -1;
  int64_t bottomLine = 0;

  bool HasSession() const override { return true; }
  int GetCompareMode() const override { return 3; }
  bool HasPane(int pane) const override { return pane == 1 || pane == 2; }
  CMainTextWrapper* GetModel() const override { return run->facade.get(); }
  int FirstSelected(int pane) const override {
    auto it = selected.find(pane);
    return it == selected.end() ? -1 : it->second;
  }
  int LastSelected(int pane) const override { return FirstSelected(pane); }
  int64_t GetBottomLine(int) const override { return bottomLine; }
  int TopIndex(int) const override { return 0; }
  int CountPerPage(int) const override { return 5; }
  void SelectSingle(int pane, int item) override { selected[pane] = item; }
  void CentreItem(int pane, int item) override { centred[pane] = item; }
  void RepaintItem(int, int) override {}
  void RefreshPane(int) override {}
  void RedrawPageBounds(int) override {}
  bool ShowActiveLineWindow() const override { return false; }
  bool VerticalSynch() const override { return true; }
  void RefreshActiveLineWindows() override {}
  void MapFollowPane(int, int, int) override {}
  void SetBottomLine(int pane, int item, int) override {
    if (item >= 0) bottom[pane] = item;
  }
  void EnableGotoNext(int on) override { next = on; }
  void EnableGotoPrev(int on) override { prev = on; }
  void Message(const wxString& text) override { messages.push_back(text.ToStdString()); }
};

// Twelve lines against a copy with line 3 changed, lines 6 and 7 gone and a line added after
// line 10: blocks start on displayed rows 3, 6 and 11.
struct Pair {
  enginetest::EngineRun run;
  FakePanes panes;
  CNavigation nav{&panes};
  Pair() {
    run.Texts("l1\nl2\nl3\nl4\nl5\nl6\nl7\nl8\nl9\nl10\nl11\nl12\n",
              "l1\nl2\nX3\nl4\nl5\nl8\nl9\nl10\nNEW\nl11\nl12\n", true);
    panes.run = &run;
    nav.SetResults(run.list.get(), nullptr);
    nav.SetViewMode(1);
    nav.SetCompareMode(3);
    nav.SetActiveView(1);
  }
  // The positions after a move: "A/B", with the active line.
  std::string At() const {
    return std::to_string(nav.GetDiffPos1(1)) + "/" + std::to_string(nav.GetDiffPos2(1)) + " line " +
           std::to_string(nav.GetActiveLine());
  }
};

}  // namespace

TEST(Navigation, NextVisitsEveryBlockInOrderThenStops) {
  Pair p;
  ASSERT_EQ(p.run.Blocks().size(), 3u) << ::testing::PrintToString(p.run.Blocks());
  const char* want[] = {"3/3 line 2", "6/6 line 5", "11/11 line 10"};
  for (const char* w : want) {
    p.nav.GoNext3Mode();
    EXPECT_EQ(p.At(), w);
    const int row = p.nav.GetDiffPos1(1) - 1;
    EXPECT_EQ(p.panes.selected[1], row);  // the active pane selects the block's first row
    EXPECT_EQ(p.panes.centred[1], row);
    EXPECT_EQ(p.panes.centred[2], row);
    EXPECT_EQ(p.panes.bottom[1], row);
    EXPECT_EQ(p.panes.bottom[2], row);
  }
  EXPECT_TRUE(p.panes.messages.empty());
  p.nav.GoNext3Mode();
  EXPECT_EQ(p.panes.messages, std::vector<std::string>{"No next difference"});
  EXPECT_EQ(p.panes.next, 0);
  EXPECT_EQ(p.At(), "11/11 line 10");  // nothing else moved
  // Back from the last block to the first, then the end message.
  p.nav.GoPrev3Mode();
  EXPECT_EQ(p.At(), "6/6 line 5");
  p.nav.GoPrev3Mode();
  EXPECT_EQ(p.At(), "3/3 line 2");
  p.nav.GoPrev3Mode();
  EXPECT_EQ(p.panes.messages.back(), "No previous difference");
  EXPECT_EQ(p.panes.prev, 0);
  // From the first block forward again to the second.
  p.nav.GoNext3Mode();
  EXPECT_EQ(p.At(), "6/6 line 5");
}

TEST(Navigation, APickedLineStartsTheWalkFromItself) {
  struct Case {
    int selected;  // item of pane 1, -1: none (the active-line window's line counts)
    int64_t bottomLine;
    bool forward;
    const char* at;
  } cases[] = {
      {3, 0, true, "6/6 line 5"},    // between blocks: the next one
      {5, 0, true, "6/6 line 5"},    // on a block's first row: that block
      {5, 0, false, "3/3 line 2"},   // and backward the block before it
      {11, 0, false, "11/11 line 10"},
      {-1, 4, true, "6/6 line 5"},   // no selection: after the real line shown below
      {-1, 6, false, "6/6 line 5"},
  };
  for (const Case& c : cases) {
    Pair p;
    if (c.selected >= 0) p.panes.selected[1] = c.selected;
    p.panes.bottomLine = c.bottomLine;
    p.nav.SetClick3Mode(1);
    p.nav.SetFirstNext3Mode(0, 0, 3);  // moves were made before the pick
    if (c.forward) p.nav.GoNext3Mode();
    else p.nav.GoPrev3Mode();
    EXPECT_EQ(p.At(), c.at) << c.selected << " " << c.bottomLine << " " << c.forward;
    EXPECT_EQ(p.nav.GetClick3Mode(), 0);
  }
}

TEST(Navigation, NothingToGoTo) {
  // Equal files: an empty list.
  enginetest::EngineRun run;
  run.Texts("same\n", "same\n", true);
  FakePanes panes;
  panes.run = &run;
  CNavigation nav(&panes);
  nav.SetResults(run.list.get(), nullptr);
  nav.GoNext3Mode();
  EXPECT_EQ(panes.messages, std::vector<std::string>{"No next difference"});
  EXPECT_EQ(panes.next, 0);
  nav.SetFirstNext3Mode(1, 1, 3);
  nav.GoPrev3Mode();  // right after a reset, without a selection
  EXPECT_EQ(panes.messages.back(), "No previous difference");
  EXPECT_EQ(nav.GetDiffPos1(1), -1);
  // A view or an active pane outside the pair does nothing.
  Pair p;
  p.nav.SetActiveView(3);
  p.nav.GoNext3Mode();
  p.nav.SetActiveView(1);
  p.nav.SetViewMode(2);
  p.nav.GoNext3Mode();
  EXPECT_TRUE(p.panes.messages.empty());
  EXPECT_EQ(p.nav.GetDiffPos1(1), -1);
}
