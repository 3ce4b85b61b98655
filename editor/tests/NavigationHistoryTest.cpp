// The navigation history: recording, stepping back and forward, shifting after edits and
// removing a view's entries.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "qmNavigationHistory.h"

namespace {

using History = qmNavigationHistory;
using ViewId = History::ViewId;

int viewA, viewB, viewC;
const ViewId A = &viewA, B = &viewB, C = &viewC;

struct FakeHost : History::Host {
  std::set<ViewId> hidden;  // closed or read-only
  struct Shown {
    ViewId view;
    int64_t position;
  };
  std::vector<Shown> shown;
  bool CanShow(ViewId view) override { return !hidden.count(view); }
  void Show(ViewId view, ViewId, int64_t position) override { shown.push_back({view, position}); }
};

// Records jumps (kind 3, no merging) at the given positions of one view.
void RecordJumps(History& h, ViewId view, std::initializer_list<int64_t> positions) {
  for (int64_t p : positions) h.Add(view, p, false, false, History::kJump, false);
}

std::vector<int64_t> Positions(const History& h) {
  std::vector<int64_t> out;
  for (int i = 0; i < h.Count(); ++i) out.push_back(h.At(i).position);
  return out;
}

TEST(NavigationHistory, FullListDropsTheOldestAndInsertsAfterTheCurrentEntry) {
  History h;
  for (int i = 1; i <= 101; ++i) RecordJumps(h, A, {i});
  EXPECT_EQ(h.Count(), 100);
  EXPECT_EQ(h.CurrentIndex(), 99);
  EXPECT_EQ(h.At(0).position, 2) << "the 101st entry drops slot 0";
  EXPECT_EQ(h.At(99).position, 101);

  // Back from the last entry twice leaves the current index in the middle; a new entry goes
  // after it, the later ones follow it and the last one falls off the full list.
  FakeHost host;
  ASSERT_TRUE(h.Goto(host, A, 101, -1));
  ASSERT_EQ(host.shown.back().position, 100);
  EXPECT_EQ(h.CurrentIndex(), 97);
  h.Add(B, 5000, false, false, History::kJump, false);
  EXPECT_EQ(h.CurrentIndex(), 98);
  EXPECT_EQ(h.Count(), 100);
  EXPECT_EQ(h.At(98).view, B);
  EXPECT_EQ(h.At(99).position, 100) << "the entry after the old current one follows the new one";
  EXPECT_EQ(h.At(97).position, 99);
}

TEST(NavigationHistory, InsertInTheMiddleKeepsTheLaterEntries) {
  History h;
  RecordJumps(h, A, {10, 20, 30, 40});
  FakeHost host;
  ASSERT_TRUE(h.Goto(host, A, 40, -1));  // shows 30, current now at 10's successor
  ASSERT_TRUE(h.Goto(host, A, 30, -1));  // shows 20
  h.Add(A, 25, false, false, History::kJump, false);
  EXPECT_EQ(Positions(h), (std::vector<int64_t>{10, 25, 20, 30, 40}));
  EXPECT_EQ(h.CurrentIndex(), 1);
}

TEST(NavigationHistory, StepsBackAndForward) {
  struct Row {
    const char* what;
    std::vector<int64_t> recorded;  // jumps in view A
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
    History h;
    for (int64_t p : row.recorded) RecordJumps(h, A, {p});
    FakeHost host;
    EXPECT_EQ(h.Goto(host, A, row.caret, row.direction), row.moved);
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
  History h;
  RecordJumps(h, A, {10, 20, 30});
  FakeHost host;
  int64_t caret = 30;
  for (int64_t want : {20, 10}) {
    ASSERT_TRUE(h.Goto(host, A, caret, -1));
    caret = host.shown.back().position;
    EXPECT_EQ(caret, want);
  }
  for (int64_t want : {20, 30, 30}) {
    ASSERT_TRUE(h.Goto(host, A, caret, +1));
    caret = host.shown.back().position;
    EXPECT_EQ(caret, want);
  }
}

TEST(NavigationHistory, EditsShiftOrRemoveTheViewsEntries) {
  struct Row {
    const char* what;
    int64_t position, delta;
    std::vector<int64_t> after;  // of the entries 39, 40, 45, 50, 60, 61 of view A
  } rows[] = {
      {"insert at a recorded position leaves it", 40, 5, {39, 40, 50, 55, 65, 66}},
      {"insert before every entry moves them all", 0, 3, {42, 43, 48, 53, 63, 64}},
      {"delete over two entries removes both; one ending at an entry removes it", 40, -20, {39, 41}},
      {"delete ending just before an entry moves it onto the start", 50, -10, {39, 40, 45, 51}},
      {"delete after every entry changes nothing", 100, -5, {39, 40, 45, 50, 60, 61}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    History h;
    RecordJumps(h, A, {39, 40, 45, 50, 60, 61});
    RecordJumps(h, B, {45});
    h.Update(A, row.position, row.delta, false);
    std::vector<int64_t> got;
    for (int i = 0; i < h.Count(); ++i)
      if (h.At(i).view == A) got.push_back(h.At(i).position);
    EXPECT_EQ(got, row.after);
    ASSERT_EQ(h.At(h.Count() - 1).view, B);
    EXPECT_EQ(h.At(h.Count() - 1).position, 45) << "another view's entries stay";
    EXPECT_EQ(h.CurrentIndex(), h.Count() - 1) << "the current entry stays the current one";
  }
}

TEST(NavigationHistory, AnEditMovesOnlyTheCurrentEditEntry) {
  History h;
  RecordJumps(h, A, {100});
  // The view's way: record the edit point, then shift the others without the current one.
  h.Add(A, 12, true, false, History::kEdit, true);
  h.Update(A, 10, 2, true);
  h.Add(A, 15, true, false, History::kEdit, true);
  h.Update(A, 13, 2, true);
  EXPECT_EQ(Positions(h), (std::vector<int64_t>{104, 15}));
  EXPECT_EQ(h.CurrentIndex(), 1);
}

TEST(NavigationHistory, ScrollingOfOneViewWithSkipSameKindChangesNothing) {
  History h;
  h.Add(A, 10, true, true, History::kJump, true);
  h.Add(A, 500, true, true, History::kJump, true);
  h.Add(A, 900, true, true, History::kJump, true);
  EXPECT_EQ(Positions(h), (std::vector<int64_t>{10}));
  // Another kind or another view records.
  h.Add(A, 50, true, false, History::kFindNext, true);
  h.Add(B, 60, true, true, History::kJump, true);
  EXPECT_EQ(Positions(h), (std::vector<int64_t>{10, 50, 60}));
  // Merge without any position only moves an entry already at that place.
  h.Add(B, 61, true, false, History::kJump, false);
  EXPECT_EQ(h.Count(), 4);
}

TEST(NavigationHistory, AReadOnlyViewIsSkippedAndItsEntriesGo) {
  History h;
  RecordJumps(h, A, {10});
  RecordJumps(h, B, {20, 21});
  RecordJumps(h, A, {30});
  FakeHost host;
  host.hidden.insert(B);
  ASSERT_TRUE(h.Goto(host, A, 30, -1));
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.shown[0].view, A);
  EXPECT_EQ(host.shown[0].position, 10);
  EXPECT_EQ(Positions(h), (std::vector<int64_t>{10, 30}));

  // Forward onto a view made read-only after it was recorded, with nothing behind it: its
  // entry goes and the step falls back to the last entry left.
  History f;
  RecordJumps(f, A, {10});
  RecordJumps(f, C, {20});
  FakeHost host2;
  ASSERT_TRUE(f.Goto(host2, A, 5, -1));  // shows C@20, current index 0
  host2.hidden.insert(C);
  ASSERT_TRUE(f.Goto(host2, A, 10, +1));
  EXPECT_EQ(f.Count(), 1);
  EXPECT_EQ(host2.shown.back().view, A);
  EXPECT_EQ(host2.shown.back().position, 10);
}

TEST(NavigationHistory, AClosedViewsEntriesGoAtOnce) {
  History h;
  RecordJumps(h, A, {1});
  RecordJumps(h, B, {2, 3});
  RecordJumps(h, A, {4});
  RecordJumps(h, B, {5});
  ASSERT_EQ(h.CurrentIndex(), 4);
  h.Remove(B);
  EXPECT_EQ(Positions(h), (std::vector<int64_t>{1, 4}));
  EXPECT_EQ(h.CurrentIndex(), 1);
  for (int i = 0; i < History::kSlots; ++i) EXPECT_NE(h.At(i).view, B);
  h.Remove(A);
  EXPECT_EQ(h.Count(), 0);
  EXPECT_EQ(h.CurrentIndex(), 0);
  // An empty history records into slot 0 again.
  RecordJumps(h, C, {7});
  EXPECT_EQ(h.At(0).view, C);
  EXPECT_EQ(h.CurrentIndex(), 0);
}

}  // namespace
