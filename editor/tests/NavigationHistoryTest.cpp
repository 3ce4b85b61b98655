// The navigation history: recording, stepping back and forward, shifting after edits and
// removing a view's entries.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "qmNavigationHistory.h"

namespace {

using NavHistory = qmNavigationHistory;
using NavViewId = NavHistory::ViewId;

int navViewA, navViewB, navViewC;
const NavViewId navA = &navViewA, navB = &navViewB, navC = &navViewC;

struct NavFakeHost : NavHistory::Host {
  std::set<NavViewId> hidden;  // closed or read-only
  struct Shown {
    NavViewId view;
    int64_t position;
  };
  std::vector<Shown> shown;
  bool CanShow(NavViewId view) override { return !hidden.count(view); }
  void Show(NavViewId view, NavViewId, int64_t position) override { shown.push_back({view, position}); }
};

// Records jumps (kind 3, no merging) at the given positions of one view.
void NavRecordJumps(NavHistory& h, NavViewId view, std::initializer_list<int64_t> positions) {
  for (int64_t p : positions) h.Add(view, p, false, false, NavHistory::kJump, false);
}

std::vector<int64_t> NavPositions(const NavHistory& h) {
  std::vector<int64_t> out;
  for (int i = 0; i < h.Count(); ++i) out.push_back(h.At(i).position);
  return out;
}

TEST(NavigationHistory, FullListDropsTheOldestAndInsertsAfterTheCurrentEntry) {
  NavHistory h;
  for (int i = 1; i <= 101; ++i) NavRecordJumps(h, navA, {i});
  EXPECT_EQ(h.Count(), 100);
  EXPECT_EQ(h.CurrentIndex(), 99);
  EXPECT_EQ(h.At(0).position, 2) << "the 101st entry drops slot 0";
  EXPECT_EQ(h.At(99).position, 101);

  // Back from the last entry twice leaves the current index in the middle; a new entry goes
  // after it, the later ones follow it and the last one falls off the full list.
  NavFakeHost host;
  ASSERT_TRUE(h.Goto(host, navA, 101, -1));
  ASSERT_EQ(host.shown.back().position, 100);
  EXPECT_EQ(h.CurrentIndex(), 97);
  h.Add(navB, 5000, false, false, NavHistory::kJump, false);
  EXPECT_EQ(h.CurrentIndex(), 98);
  EXPECT_EQ(h.Count(), 100);
  EXPECT_EQ(h.At(98).view, navB);
  EXPECT_EQ(h.At(99).position, 100) << "the entry after the old current one follows the new one";
  EXPECT_EQ(h.At(97).position, 99);
}

TEST(NavigationHistory, InsertInTheMiddleKeepsTheLaterEntries) {
  NavHistory h;
  NavRecordJumps(h, navA, {10, 20, 30, 40});
  NavFakeHost host;
  ASSERT_TRUE(h.Goto(host, navA, 40, -1));  // shows 30, current now at 10's successor
  ASSERT_TRUE(h.Goto(host, navA, 30, -1));  // shows 20
  h.Add(navA, 25, false, false, NavHistory::kJump, false);
  EXPECT_EQ(NavPositions(h), (std::vector<int64_t>{10, 25, 20, 30, 40}));
  EXPECT_EQ(h.CurrentIndex(), 1);
}

TEST(NavigationHistory, StepsBackAndForward) {
  struct Row {
    const char* what;
    std::vector<int64_t> recorded;  // jumps in view navA
    int64_t caret;
    int direction;
    bool moved;
    int64_t shownAt;
    int64_t currentAfter;
  } rows[] = {
      {"Back at the current entry goes to the previous one", {10, 20, 30}, 30, -1, true, 20, 0},
      {"Back from elsewhere first returns to the current entry", {10, 20, 30}, 25, -1, true, 30, 1},
      {"Back at the first entry stays on it", {10}, 10, -1, true, 10, 0},
      {"Forward at the last entry stays there", {10, 20, 30}, 30, +1, true, 30, 2},
      {"Forward from elsewhere at the last entry shows it", {10, 20}, 99, +1, true, 20, 1},
      {"an empty history goes nowhere", {}, 5, -1, false, -1, 0},
      {"an empty history goes nowhere forward", {}, 5, +1, false, -1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    NavHistory h;
    for (int64_t p : row.recorded) NavRecordJumps(h, navA, {p});
    NavFakeHost host;
    EXPECT_EQ(h.Goto(host, navA, row.caret, row.direction), row.moved);
    if (row.moved) {
      ASSERT_EQ(host.shown.size(), 1u);
      EXPECT_EQ(host.shown[0].position, row.shownAt);
    } else {
      EXPECT_TRUE(host.shown.empty());
    }
    EXPECT_EQ(h.CurrentIndex(), row.currentAfter);
  }
}

TEST(NavigationHistory, BackThenForwardWalksTheEntries) {
  NavHistory h;
  NavRecordJumps(h, navA, {10, 20, 30});
  NavFakeHost host;
  int64_t caret = 30;
  for (int64_t want : {20, 10}) {
    ASSERT_TRUE(h.Goto(host, navA, caret, -1));
    caret = host.shown.back().position;
    EXPECT_EQ(caret, want);
  }
  for (int64_t want : {20, 30, 30}) {
    ASSERT_TRUE(h.Goto(host, navA, caret, +1));
    caret = host.shown.back().position;
    EXPECT_EQ(caret, want);
  }
}

TEST(NavigationHistory, EditsShiftOrRemoveTheViewsEntries) {
  struct Row {
    const char* what;
    int64_t position, delta;
    std::vector<int64_t> after;  // of the entries 39, 40, 45, 50, 60, 61 of view navA
  } rows[] = {
      {"insert at a recorded position leaves it", 40, 5, {39, 40, 50, 55, 65, 66}},
      {"insert before every entry moves them all", 0, 3, {42, 43, 48, 53, 63, 64}},
      {"delete over two entries removes both; one ending at an entry removes it", 40, -20, {39, 41}},
      {"delete ending just before an entry moves it onto the start", 50, -10, {39, 40, 45, 51}},
      {"delete after every entry changes nothing", 100, -5, {39, 40, 45, 50, 60, 61}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    NavHistory h;
    NavRecordJumps(h, navA, {39, 40, 45, 50, 60, 61});
    NavRecordJumps(h, navB, {45});
    h.Update(navA, row.position, row.delta, false);
    std::vector<int64_t> got;
    for (int i = 0; i < h.Count(); ++i)
      if (h.At(i).view == navA) got.push_back(h.At(i).position);
    EXPECT_EQ(got, row.after);
    ASSERT_EQ(h.At(h.Count() - 1).view, navB);
    EXPECT_EQ(h.At(h.Count() - 1).position, 45) << "another view's entries stay";
    EXPECT_EQ(h.CurrentIndex(), h.Count() - 1) << "the current entry stays the current one";
  }
}

TEST(NavigationHistory, AnEditMovesOnlyTheCurrentEditEntry) {
  NavHistory h;
  NavRecordJumps(h, navA, {100});
  // The view's way: record the edit point, then shift the others without the current one.
  h.Add(navA, 12, true, false, NavHistory::kEdit, true);
  h.Update(navA, 10, 2, true);
  h.Add(navA, 15, true, false, NavHistory::kEdit, true);
  h.Update(navA, 13, 2, true);
  EXPECT_EQ(NavPositions(h), (std::vector<int64_t>{104, 15}));
  EXPECT_EQ(h.CurrentIndex(), 1);
}

TEST(NavigationHistory, ScrollingOfOneViewWithSkipSameKindChangesNothing) {
  NavHistory h;
  h.Add(navA, 10, true, true, NavHistory::kJump, true);
  h.Add(navA, 500, true, true, NavHistory::kJump, true);
  h.Add(navA, 900, true, true, NavHistory::kJump, true);
  EXPECT_EQ(NavPositions(h), (std::vector<int64_t>{10}));
  // Another kind or another view records.
  h.Add(navA, 50, true, false, NavHistory::kFindNext, true);
  h.Add(navB, 60, true, true, NavHistory::kJump, true);
  EXPECT_EQ(NavPositions(h), (std::vector<int64_t>{10, 50, 60}));
  // Merge without any position only moves an entry already at that place.
  h.Add(navB, 61, true, false, NavHistory::kJump, false);
  EXPECT_EQ(h.Count(), 4);
}

TEST(NavigationHistory, AReadOnlyViewIsSkippedAndItsEntriesGo) {
  NavHistory h;
  NavRecordJumps(h, navA, {10});
  NavRecordJumps(h, navB, {20, 21});
  NavRecordJumps(h, navA, {30});
  NavFakeHost host;
  host.hidden.insert(navB);
  ASSERT_TRUE(h.Goto(host, navA, 30, -1));
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.shown[0].view, navA);
  EXPECT_EQ(host.shown[0].position, 10);
  EXPECT_EQ(NavPositions(h), (std::vector<int64_t>{10, 30}));

  // Forward onto a view made read-only after it was recorded, with nothing behind it: its
  // entry goes and the step falls back to the last entry left.
  NavHistory f;
  NavRecordJumps(f, navA, {10});
  NavRecordJumps(f, navC, {20});
  NavFakeHost host2;
  ASSERT_TRUE(f.Goto(host2, navA, 5, -1));  // shows navC@20, current index 0
  host2.hidden.insert(navC);
  ASSERT_TRUE(f.Goto(host2, navA, 10, +1));
  EXPECT_EQ(f.Count(), 1);
  EXPECT_EQ(host2.shown.back().view, navA);
  EXPECT_EQ(host2.shown.back().position, 10);
}

TEST(NavigationHistory, AClosedViewsEntriesGoAtOnce) {
  NavHistory h;
  NavRecordJumps(h, navA, {1});
  NavRecordJumps(h, navB, {2, 3});
  NavRecordJumps(h, navA, {4});
  NavRecordJumps(h, navB, {5});
  ASSERT_EQ(h.CurrentIndex(), 4);
  h.Remove(navB);
  EXPECT_EQ(NavPositions(h), (std::vector<int64_t>{1, 4}));
  EXPECT_EQ(h.CurrentIndex(), 1);
  for (int i = 0; i < NavHistory::kSlots; ++i) EXPECT_NE(h.At(i).view, navB);
  h.Remove(navA);
  EXPECT_EQ(h.Count(), 0);
  EXPECT_EQ(h.CurrentIndex(), 0);
  // An empty history records into slot 0 again.
  NavRecordJumps(h, navC, {7});
  EXPECT_EQ(h.At(0).view, navC);
  EXPECT_EQ(h.CurrentIndex(), 0);
}

}  // namespace
