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
