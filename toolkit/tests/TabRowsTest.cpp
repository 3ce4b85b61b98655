// Row breaking of notebook tab strips: rows, widened widths, left edges and strip height.
#include <gtest/gtest.h>

#include "TabRows.h"

namespace {

struct RowCase {
  const char* what;
  std::vector<int> extents;
  int indent;
  int width;
  std::vector<int> rows;      // row of each tab
  std::vector<int> widths;    // drawn advance of each tab
  std::vector<int> lefts;     // left edge of each tab
  int rowCount;
};

TEST(TabRows, BreaksWidensAndCountsRows) {
  const RowCase cases[] = {
      {"fits in one row: natural widths", {30, 40}, 5, 100, {0, 0}, {30, 40}, {5, 35}, 1},
      {"50, 50, 30 in 100: first widened, the others below", {50, 50, 30}, 0, 100,
       {0, 1, 1}, {100, 50, 30}, {0, 0, 50}, 2},
      {"two of 50 in 100 take two rows, the strip too", {50, 50}, 0, 100, {0, 1}, {100, 50},
       {0, 0}, 2},
      {"a first tab wider than the strip leaves the first row empty", {150}, 0, 100, {1},
       {150}, {0}, 2},
      {"and the tab after it starts a row of its own", {150, 20}, 0, 100, {1, 2}, {150, 20},
       {0, 0}, 3},
      {"first tab exactly the strip minus indents is too wide", {90}, 5, 100, {1}, {90}, {5},
       2},
      {"one pixel less fits and is widened by it", {89, 10}, 5, 100, {0, 1}, {90, 10},
       {5, 5}, 2},
      {"leftover pixels go to the leftmost tabs", {30, 30, 30, 50}, 0, 100, {0, 0, 0, 1},
       {34, 33, 33, 50}, {0, 34, 67, 0}, 2},
      {"leftover with indents", {20, 20, 20, 20, 60}, 3, 100, {0, 0, 0, 0, 1},
       {24, 24, 23, 23, 60}, {3, 27, 51, 74, 3}, 2},
      {"a wide tab in the middle stands alone", {30, 150, 30}, 0, 100, {0, 1, 2},
       {100, 150, 30}, {0, 0, 0}, 3},
      {"many rows", {40, 40, 40, 40, 40, 40, 40}, 0, 100, {0, 0, 1, 1, 2, 2, 3},
       {50, 50, 50, 50, 50, 50, 40}, {0, 50, 0, 50, 0, 50, 0}, 4},
      {"no tabs: one empty row", {}, 4, 100, {}, {}, {}, 1},
      {"strip not laid out yet: one row", {50, 50, 50}, 0, 0, {0, 0, 0}, {50, 50, 50},
       {0, 50, 100}, 1},
  };
  for (const auto& c : cases) {
    const kor::TabRows r = kor::BreakTabRows(c.extents, c.indent, c.width);
    EXPECT_EQ(r.row, c.rows) << c.what;
    EXPECT_EQ(r.width, c.widths) << c.what;
    EXPECT_EQ(r.x, c.lefts) << c.what;
    EXPECT_EQ(r.rowCount, c.rowCount) << c.what;
    EXPECT_EQ(kor::TabRowsHeight(r, 24), 24 * c.rowCount) << c.what;
  }
}

TEST(TabRows, FullRowsFillTheStripExactly) {
  // Widths 17..63 in a 311 px strip with a 4 px indent: every row but the last sums to
  // the strip width minus both indents.
  std::vector<int> extents;
  for (int i = 0; i < 40; ++i) extents.push_back(17 + (i * 13) % 47);
  const kor::TabRows r = kor::BreakTabRows(extents, 4, 311);
  std::vector<int> sums(r.rowCount, 0);
  for (size_t i = 0; i < extents.size(); ++i) {
    sums[r.row[i]] += r.width[i];
    if (i > 0) {
      EXPECT_GE(r.row[i], r.row[i - 1]);
    }
  }
  ASSERT_GT(r.rowCount, 2);
  for (int k = 0; k + 1 < r.rowCount; ++k) EXPECT_EQ(sums[k], 311 - 8) << "row " << k;
  EXPECT_LT(sums[r.rowCount - 1] + 8, 311 + 1);
}

}  // namespace

namespace {

bool SameRows(const kor::TabRows& a, const kor::TabRows& b) {
  return a.rowCount == b.rowCount && a.row == b.row && a.x == b.x && a.width == b.width;
}

}  // namespace

// One tab's new advance, the rows broken again from it, against the whole strip broken anew:
// tabs that grow or shrink past a row's end, a first tab of a row that moves up, tabs wider
// than the strip, the first and last tabs, and strips not laid out yet.
TEST(TabRows, BrokenAgainFromOneTabAreTheRowsOfTheWholeStrip) {
  struct Case {
    const char* what;
    std::vector<int> extents;
    size_t changed;
    int to;
    int indent;
    int width;
  };
  const Case cases[] = {
      {"grows past its row's end", {30, 30, 30, 30, 30, 30}, 2, 60, 0, 100},
      {"shrinks: the next row's first tab moves up", {30, 30, 30, 30, 30, 30}, 1, 5, 0, 100},
      {"a row's first tab shrinks into the row above", {40, 40, 40, 40, 40}, 2, 10, 0, 100},
      {"grows wider than the strip", {30, 30, 30, 30}, 2, 150, 2, 100},
      {"the first tab", {30, 30, 30, 30}, 0, 95, 0, 100},
      {"the first tab too wide shrinks", {150, 20, 20}, 0, 20, 0, 100},
      {"the second tab after a first too wide", {150, 20, 20}, 1, 99, 0, 100},
      {"the last tab", {30, 30, 30, 30}, 3, 80, 3, 100},
      {"the same advance", {30, 30, 30, 30}, 2, 30, 0, 100},
      {"strip not laid out yet", {30, 30, 30}, 1, 80, 0, 0},
      {"one tab", {30}, 0, 120, 1, 100},
  };
  for (const Case& c : cases) {
    const kor::TabRows old = kor::BreakTabRows(c.extents, c.indent, c.width);
    std::vector<int> extents = c.extents;
    extents[c.changed] = c.to;
    EXPECT_TRUE(SameRows(kor::RebreakTabRows(old, extents, c.changed, c.indent, c.width),
                         kor::BreakTabRows(extents, c.indent, c.width)))
        << c.what;
  }
  // Strips of 1 to 300 tabs of 5 to 120 px in 60 to 700 px, one tab at a time changed, each
  // change building on the last.
  unsigned seed = 12345;
  auto next = [&seed](unsigned range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % range);
  };
  for (int strip = 0; strip < 200; ++strip) {
    const int width = 60 + next(640);
    const int indent = next(6);
    std::vector<int> extents(1 + static_cast<size_t>(next(300)));
    for (int& e : extents) e = 5 + next(116);
    kor::TabRows rows = kor::BreakTabRows(extents, indent, width);
    for (int change = 0; change < 20; ++change) {
      const size_t changed = static_cast<size_t>(next(static_cast<unsigned>(extents.size())));
      extents[changed] = next(4) == 0 ? 5 + next(width + 40) : 5 + next(116);
      const kor::TabRows again = kor::RebreakTabRows(rows, extents, changed, indent, width);
      rows = kor::BreakTabRows(extents, indent, width);
      ASSERT_TRUE(SameRows(again, rows)) << "strip " << strip << ", change " << change << ", tab " << changed;
    }
  }
}
