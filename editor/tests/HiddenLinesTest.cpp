// Folded line ranges: the walks checked against a line-by-line model on random nested, touching
// and line-sharing ranges, the documented edge cases, and the changes to the ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "qmHiddenLines.h"

namespace {

// The plain model: a set of hidden lines, walked one line at a time.
struct LineModel {
  // A set, so a line held by several ranges is stored once and counts once in every walk.
  std::set<long long> hidden;
  // Both ends of a range are hidden. A pair whose first exceeds its last adds nothing, because the
  // loop never runs; RandomRanges can produce such pairs.
  explicit LineModel(const qmHiddenRanges& ranges) {
    for (const auto& r : ranges)
      for (long long l = r.first; l <= r.second; ++l) hidden.insert(l);
  }
  bool Hidden(long long l) const { return hidden.count(l) != 0; }
  // Both ends are included, and a last below first gives 0.
  long long Count(long long first, long long last) const {
    long long n = 0;
    for (long long l = first; l <= last; ++l) n += !Hidden(l);
    return n;
  }
  long long Step(long long line, long long count) const {
    if (count == 0) {
      while (line > 0 && Hidden(line)) --line;
      return line;
    }
    long long pos = line;
    if (count > 0) {
      // Each step lands on a visible line, so hidden lines cost nothing. With 10..20 hidden, 8 by
      // 2 goes 9, 21. The set is finite, so the inner loop ends.
      for (; count > 0; --count)
        do ++pos; while (Hidden(pos));
      return pos;
    }
    // Running out of lines answers 0, hidden or not. With 0..5 hidden, 7 by -4 reaches 6, then
    // falls past 0 on the second step.
    for (; count < 0; ++count) {
      do --pos; while (pos >= 0 && Hidden(pos));
      if (pos < 0) return 0;
    }
    return pos;
  }
  long long Next(long long line, bool forward) const {
    if (line <= 0 || hidden.empty()) return line;
    while (line >= 0 && Hidden(line)) line += forward ? 1 : -1;
    return line;
  }
};

// The result is unsorted and may be empty. The kind is drawn anew for each test below, so one base
// range can gain none, some or all of the three companions.
qmHiddenRanges RandomRanges(std::mt19937& rng, int lines) {
  std::uniform_int_distribution<int> count(0, 7), start(0, lines - 1), length(0, 12), kind(0, 3);
  qmHiddenRanges out;
  for (int n = count(rng); n > 0; --n) {
    long long a = start(rng), b = a + length(rng);
    out.emplace_back(a, b);
    if (kind(rng) == 0) out.emplace_back(b, b + length(rng));         // shares a line
    if (kind(rng) == 1) out.emplace_back(b + 1, b + 1 + length(rng)); // touches
    // With b == a + 1 this gives a reversed pair, such as {6, 5} from 5..6, which hides nothing
    // and must be dropped when assigned.
    if (kind(rng) == 2 && b > a) out.emplace_back(a + 1, b - 1 + 0);  // nested
  }
  return out;
}

}  // namespace

TEST(HiddenLines, WalksAgreeWithLineModel) {
  // A fixed seed repeats the same rounds on each run with the same standard library.
  std::mt19937 rng(36);
  const int lines = 60;
  for (int round = 0; round < 400; ++round) {
    const qmHiddenRanges stored = RandomRanges(rng, lines);
    const qmHiddenLines h(stored);
    const LineModel m(stored);
    SCOPED_TRACE(::testing::PrintToString(stored));
    // Goes past the last possible start of a base range, 59, so walks also begin in and behind the
    // final ranges.
    for (long long first = 0; first < lines + 15; ++first) {
      ASSERT_EQ(h.IsHidden(first), m.Hidden(first)) << first;
      ASSERT_EQ(h.NextVisibleLine(first, true), m.Next(first, true)) << first;
      ASSERT_EQ(h.NextVisibleLine(first, false), m.Next(first, false)) << first;
      // Begins two below first, so the empty interval is checked as well.
      for (long long last = first - 2; last < lines + 15; last += 3)
        ASSERT_EQ(h.GetVisibleLineCount(first, last), m.Count(first, last)) << first << ".." << last;
      for (long long count = -25; count <= 25; ++count)
        ASSERT_EQ(h.GetVisibleLine(first, count), m.Step(first, count)) << first << " by " << count;
    }
  }
}

TEST(HiddenLines, DocumentedCases) {
  const qmHiddenLines two(qmHiddenRanges{{10, 20}, {30, 40}});
  // The visible steps are 9, 21, 22, 23, 24.
  EXPECT_EQ(two.GetVisibleLine(8, 5), 24);
  EXPECT_EQ(two.GetVisibleLine(22, -3), 8);
  EXPECT_EQ(two.GetVisibleLine(8, 2), 21) << "a move ending on a hidden line goes past the range";
  EXPECT_EQ(two.GetVisibleLineCount(12, 18), 0) << "wholly hidden: 0, never negative";
  EXPECT_EQ(two.GetVisibleLineCount(20, 10), 0);
  // The steps are 6, then 0, and the two left over stay at 0.
  EXPECT_EQ(qmHiddenLines(qmHiddenRanges{{1, 5}}).GetVisibleLine(7, -4), 0) << "back into a range from line 1";
  EXPECT_EQ(qmHiddenLines(qmHiddenRanges{{0, 5}}).GetVisibleLine(7, -4), 0);
  EXPECT_EQ(qmHiddenLines().GetVisibleLine(7, 4), 11);

  // Ranges sharing a line, and a nested one: each hidden line counts once.
  const qmHiddenLines shared(qmHiddenRanges{{10, 20}, {20, 30}});
  EXPECT_EQ(shared.GetVisibleLineCount(0, 40), 20);
  const qmHiddenLines nested(qmHiddenRanges{{10, 20}, {12, 15}, {30, 40}});
  // The steps are 24, 23, 22, 21, 9, 8, 7; the nested 12..15 must not be skipped a second time.
  EXPECT_EQ(nested.GetVisibleLine(25, -7), 7);
  EXPECT_EQ(nested.GetVisibleLine(25, 7), 43);  // 26..29, then 41..43
}

TEST(HiddenLines, NextVisibleAndRunEnds) {
  const qmHiddenLines h(qmHiddenRanges{{0, 2}, {5, 8}, {9, 12}, {20, 22}});
  EXPECT_EQ(h.NextVisibleLine(0, true), 0) << "line 0 is answered as it is";
  EXPECT_EQ(h.NextVisibleLine(6, true), 13) << "touching ranges chain";
  EXPECT_EQ(h.NextVisibleLine(10, false), 4);
  EXPECT_EQ(h.NextVisibleLine(1, false), -1) << "nothing visible before";
  EXPECT_EQ(h.HiddenRunEnd(7), 12);
  EXPECT_EQ(h.HiddenRunEnd(14), 14);
  EXPECT_EQ(h.HiddenRunEnd(0), -1);
}

TEST(HiddenLines, AddRemoveAndLinesHidden) {
  qmHiddenLines h;
  EXPECT_TRUE(h.Add(30, 40));
  EXPECT_TRUE(h.Add(10, 20));
  EXPECT_FALSE(h.Add(10, 20)) << "stored once";
  EXPECT_TRUE(h.Add(10, 15)) << "a nested range with the same first line is kept";
  EXPECT_FALSE(h.Add(10, 15));
  EXPECT_TRUE(h.Add(12, 14));
  EXPECT_FALSE(h.Add(9, 3));
  EXPECT_FALSE(h.Add(-1, 3));
  // Ranges are ordered by first line, then by last, so {10, 15} stands before {10, 20} although it
  // was added later.
  EXPECT_EQ(h, (qmHiddenRanges{{10, 15}, {10, 20}, {12, 14}, {30, 40}}));

  EXPECT_TRUE(h.LinesHidden(16, 20));
  EXPECT_TRUE(h.LinesHidden(12, 12));
  EXPECT_FALSE(h.LinesHidden(18, 31)) << "no single range holds both ends";
  EXPECT_FALSE(h.LinesHidden(9, 10));

  EXPECT_TRUE(h.Remove(13, 14)) << "every range holding 13..14 goes";
  EXPECT_EQ(h, (qmHiddenRanges{{30, 40}}));
  EXPECT_FALSE(h.Remove(29, 35));
  h.Clear();
  EXPECT_TRUE(h.Empty());
}

TEST(HiddenLines, AssignDropsWhatIsNoRange) {
  // {3, 0} is reversed and {-4, 2} starts below 0, so both go. {0, 2} stays although {0, 8} covers
  // it.
  const qmHiddenLines h(qmHiddenRanges{{30, 31}, {3, 0}, {0, 8}, {30, 31}, {-4, 2}, {0, 8}, {0, 2}});
  EXPECT_EQ(h, (qmHiddenRanges{{0, 2}, {0, 8}, {30, 31}}));
  EXPECT_EQ(h.GetVisibleLineCount(0, 40), 41 - 9 - 2);  // 0..8 and 30..31 hidden
}

TEST(HiddenLines, AssignStoresOneOrderWhateverTheOrderGiven) {
  // Ranges given in order (as a collapse gathers them, duplicates side by side), in reverse and
  // shuffled are stored alike: ordered, each once.
  std::mt19937 rng(7);
  for (int round = 0; round < 200; ++round) {
    qmHiddenRanges given = RandomRanges(rng, 40);
    // Makes sure that some rounds hold an exact duplicate.
    if (round % 3 == 0 && !given.empty()) given.push_back(given.front());
    qmHiddenRanges want;
    for (const auto& r : given)
      if (r.first <= r.second) want.push_back(r);  // what is no range is dropped
    // std::unique drops only equal neighbours, so the sort has to come first.
    std::sort(want.begin(), want.end());
    want.erase(std::unique(want.begin(), want.end()), want.end());
    qmHiddenRanges reversed(want.rbegin(), want.rend()), doubled;
    for (const auto& r : want) doubled.insert(doubled.end(), 2, r);
    // Shuffled only after want is built. Unlike the other three orders, given still holds any
    // reversed pairs, so it also checks that they are dropped.
    std::shuffle(given.begin(), given.end(), rng);
    SCOPED_TRACE(::testing::PrintToString(want));
    for (const qmHiddenRanges* order : {&want, &doubled, &reversed, &given}) {
      const qmHiddenLines h(*order);
      EXPECT_EQ(h, want);
      EXPECT_EQ(h.GetVisibleLineCount(0, 60), LineModel(want).Count(0, 60));
    }
  }
}

TEST(HiddenLines, LineInsertionsAndRemovals) {
  struct Case {
    const char* what;
    qmHiddenRanges before;
    long long line, delta;
    qmHiddenRanges after;
  } cases[] = {
      {"insert before both ends", {{10, 20}}, 5, 3, {{13, 23}}},
      {"insert inside", {{10, 20}}, 15, 2, {{10, 22}}},
      {"insert on the first line grows the range", {{10, 20}}, 10, 2, {{10, 22}}},
      {"insert on the last line", {{10, 20}}, 20, 2, {{10, 20}}},
      {"remove the first end", {{10, 20}, {30, 35}}, 8, -3, {{27, 32}}},
      {"remove the last end", {{10, 20}}, 20, -1, {}},
      {"enclosing range shrinks", {{10, 20}}, 12, -4, {{10, 16}}},
      {"remove after", {{10, 20}}, 25, -2, {{10, 20}}},
      {"nested and enclosing", {{10, 30}, {14, 16}}, 13, -5, {{10, 25}}},
  };
  for (const Case& c : cases) {
    qmHiddenLines h(c.before);
    // True is expected even where no range changes, as for a removal at 25 behind {10, 20}. The
    // false answers below come from a delta of 0 and from having no ranges.
    EXPECT_TRUE(h.UpdateLineNumbers(c.line, c.delta)) << c.what;
    EXPECT_EQ(h, c.after) << c.what;
  }
  qmHiddenLines h(qmHiddenRanges{{1, 2}});
  EXPECT_FALSE(h.UpdateLineNumbers(0, 0));
  EXPECT_FALSE(qmHiddenLines().UpdateLineNumbers(3, 4));
}

TEST(HiddenLines, ChangesMadeStraightInTheFile) {
  struct Case {
    const char* what;
    qmHiddenRanges before;
    // Ranges wholly before first stay, those wholly after last shift by delta, and any that share
    // a line with first..last are dropped. Unlike with UpdateLineNumbers, an enclosing range is
    // not resized: {5, 20} goes when 7..9 change.
    long long first, last, delta;
    // True when a range moved or was dropped, so a delta of 0 can still give true, and a delta of
    // 5 gives false when every range lies above.
    bool changed;
    qmHiddenRanges after;
  } cases[] = {
      {"lines removed above", {{30, 39}}, 2, 6, -4, true, {{26, 35}}},
      {"lines added above", {{30, 39}}, 2, 5, 4, true, {{34, 43}}},
      {"a fold above stays", {{3, 5}, {30, 39}}, 10, 12, -2, true, {{3, 5}, {28, 37}}},
      {"a fold ending on the first changed line opens", {{3, 10}, {30, 39}}, 10, 12, 1, true, {{31, 40}}},
      {"a fold beginning on the last changed line opens", {{12, 20}}, 10, 12, 1, true, {}},
      {"a fold around the change opens, the one inside too", {{5, 20}, {8, 9}}, 7, 9, 3, true, {}},
      {"nested folds after the change move together", {{30, 50}, {35, 40}}, 0, 0, -1, true, {{29, 49}, {34, 39}}},
      {"nothing moves without a change of lines", {{30, 39}}, 2, 5, 0, false, {{30, 39}}},
      {"a fold holding a changed line opens without a change of lines", {{3, 5}, {30, 39}, {50, 52}}, 10, 35, 0,
       true, {{3, 5}, {50, 52}}},
      {"every fold above", {{1, 2}}, 10, 12, 5, false, {{1, 2}}},
  };
  for (const Case& c : cases) {
    qmHiddenLines h(c.before);
    EXPECT_EQ(h.FollowChange(c.first, c.last, c.delta), c.changed) << c.what;
    EXPECT_EQ(h, c.after) << c.what;
    // The walks run over the ranges as they now are.
    EXPECT_EQ(h.GetVisibleLineCount(0, 100), LineModel(c.after).Count(0, 100)) << c.what;
  }
  qmHiddenLines h(qmHiddenRanges{{3, 5}, {8, 12}, {20, 30}});
  EXPECT_EQ(h.LastHiddenLine(), 30);
  EXPECT_TRUE(h.RemoveFrom(10));
  EXPECT_EQ(h, (qmHiddenRanges{{3, 5}}));
  EXPECT_FALSE(h.RemoveFrom(6));
  // With no ranges the answer is -1, since 0 is a line that can be hidden.
  EXPECT_EQ(qmHiddenLines().LastHiddenLine(), -1);
}
