// The page arithmetic of a printed result: margins never closer to the paper's edge than 5 mm
// (15 at the top), rows per page and page counts, the rows a page gets in each show mode, and
// the header's date.
#include <gtest/gtest.h>

#include <vector>

#include "twPrintLayout.h"

namespace {

TEST(PrintLayout, MarginsKeepTheirMinimumsOnAnA4Page) {
  const struct {
    int l, t, r, b;
    double left, top, right, bottom;
  } cases[] = {
      {0, 0, 0, 0, 5, 15, 205, 292},
      {10, 20, 30, 40, 10, 20, 180, 257},
      {3, 16, 4, 2, 5, 16, 205, 292},
  };
  for (const auto& c : cases) {
    const twPrintMarginsMm m = twPrintMargins(c.l, c.t, c.r, c.b, 210, 297);
    EXPECT_EQ(m.left, c.left) << c.l;
    EXPECT_EQ(m.top, c.top) << c.t;
    EXPECT_EQ(m.right, c.right) << c.r;
    EXPECT_EQ(m.bottom, c.bottom) << c.b;
  }
}

TEST(PrintLayout, RowsAndPages) {
  EXPECT_EQ(twPrintRowsPerPage(70, 1000, 13), 931 / 18 - 2);
  EXPECT_EQ(twPrintPageCount(95, 40), 3);
  EXPECT_EQ(twPrintPageCount(80, 40), 2);
  EXPECT_EQ(twPrintPageCount(0, 40), 0);
  // No row fits a page: a tenth of the rows.
  EXPECT_EQ(twPrintPageCount(95, 0), 9);
  EXPECT_EQ(twPrintPageCount(95, -3), 9);
  // Show mode 0: differences, the larger matching count, a separator around every block.
  EXPECT_EQ(twPrintResultRowCount(0, 4, 6, 90, 88, 3, true), 4 + 6 + 90 + 7);
  EXPECT_EQ(twPrintResultRowCount(1, 4, 6, 90, 88, 3, true), 10);
  EXPECT_EQ(twPrintResultRowCount(2, 4, 6, 90, 88, 3, true), 90);
  EXPECT_EQ(twPrintResultRowCount(0, 4, 6, 90, 88, 3, false), 100);
}

// A result of 6 lines: match, match, changed pair, right-only, match, left-only.
void SixLines(int64_t n, int& a, int& b) {
  static const int kA[] = {0, 0, 0, 1, 2, 0, 1};
  static const int kB[] = {0, 0, 0, 1, 1, 0, 2};
  a = kA[n];
  b = kB[n];
}

std::string Describe(const std::vector<twPrintRow>& rows) {
  std::string s;
  for (const twPrintRow& r : rows) {
    if (r.kind == twPrintRow::Separator) s += "=";
    else s += std::to_string(r.line) + (r.kind == twPrintRow::Changed ? (r.second ? "R" : "L") : "") +
              (r.kind == twPrintRow::RightOnly ? ">" : r.kind == twPrintRow::LeftOnly ? "<" : "");
    s += " ";
  }
  return s;
}

TEST(PrintLayout, PageRowsInEachShowMode) {
  // All lines: separators open and close every matching run; a changed line prints twice.
  EXPECT_EQ(Describe(twPrintPageRows(6, SixLines, 0, 1, 100)), "= 1 2 = 3L 3R 4> = 5 = 6< ");
  // Differences only, matching lines only: no separators.
  EXPECT_EQ(Describe(twPrintPageRows(6, SixLines, 1, 1, 100)), "3L 3R 4> 6< ");
  EXPECT_EQ(Describe(twPrintPageRows(6, SixLines, 2, 1, 100)), "1 2 5 ");
  // Four rows a page: the pages share the rows out in order, a pair may straddle two pages.
  EXPECT_EQ(Describe(twPrintPageRows(6, SixLines, 0, 1, 4)), "= 1 2 = ");
  EXPECT_EQ(Describe(twPrintPageRows(6, SixLines, 0, 2, 4)), "3L 3R 4> = ");
  EXPECT_EQ(Describe(twPrintPageRows(6, SixLines, 0, 3, 4)), "5 = 6< ");
  EXPECT_EQ(Describe(twPrintPageRows(6, SixLines, 0, 4, 4)), "");
  // A result ending in matching lines ends with a separator.
  const auto allMatch = [](int64_t, int& a, int& b) { a = b = 0; };
  EXPECT_EQ(Describe(twPrintPageRows(2, allMatch, 0, 1, 10)), "= 1 2 = ");
  EXPECT_TRUE(twPrintPageRows(6, SixLines, 0, 1, 0).empty());
}

TEST(PrintLayout, HeaderDateHasNoLeadingZeros) {
  EXPECT_EQ(twPrintHeaderDate(2024, 3, 5), "3/5/2024");
  EXPECT_EQ(twPrintHeaderDate(2026, 12, 17), "12/17/2026");
}

}  // namespace
