// The rows of the found-lines list: their cell texts, their two orders, one row per line, and
// the text "Copy" takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qmLineListEntry.h"

namespace {

// Sets only line, text and path; position, reserved and extra keep the values a new entry starts
// with, so a test that needs them sets them itself.
LINELIST_ENTRY LineRow(int64_t line, const char* text, const char* path = "/f.txt") {
  LINELIST_ENTRY entry;
  entry.line = line;
  entry.text = wxString::FromUTF8(text);
  entry.path = wxString::FromUTF8(path);
  return entry;
}

// Reduces rows to their texts in row order, so one comparison checks a whole sort.
std::vector<std::string> RowTexts(const std::vector<LINELIST_ENTRY>& rows) {
  std::vector<std::string> texts;
  for (const LINELIST_ENTRY& row : rows) texts.push_back(row.text.ToStdString());
  return texts;
}

}  // namespace

TEST(LineListEntry, NewEntryIsEmptyAndCopiesKeepEveryField) {
  LINELIST_ENTRY empty;
  EXPECT_TRUE(empty.path.empty());
  EXPECT_TRUE(empty.text.empty());
  EXPECT_TRUE(empty.extra.empty());
  EXPECT_EQ(empty.line, 0);
  EXPECT_EQ(empty.position, 0);
  EXPECT_EQ(empty.reserved, 0);
  LINELIST_ENTRY full = LineRow(7, "seven", "/a/b.c");
  // Needs more than 32 bits, so a copy through a narrower integer would change it.
  full.position = 1234567890123LL;
  full.reserved = 9;
  full.extra = "/^int main/";
  const LINELIST_ENTRY copy(full);
  EXPECT_EQ(copy.path, full.path);
  EXPECT_EQ(copy.text, full.text);
  EXPECT_EQ(copy.line, 7);
  EXPECT_EQ(copy.position, 1234567890123LL);
  EXPECT_EQ(copy.reserved, 9);
  EXPECT_EQ(copy.extra, full.extra);
}

TEST(LineListEntry, CellTexts) {
  const std::vector<LINELIST_ENTRY> rows = {LineRow(0, "first"), LineRow(4999999999LL, "far")};
  struct Case {
    long row, column;
    bool numbers;
    const char* text;
  } cases[] = {
      {0, 0, true, "1"},            // line 0 shows as 1
      {0, 1, true, "first"},
      {1, 0, true, "5000000000"},   // past 32 bits
      {0, 0, false, "first"},
      {0, 1, false, ""},
      {0, 2, true, ""},             // no third column
      {2, 0, true, ""},             // a row past the entries (count not yet updated)
      {2, 0, false, ""},
      {-1, 0, true, ""},
  };
  // With numbers on, column 0 is the line plus one and column 1 the text; with numbers off, the
  // text moves to column 0 and column 1 is empty.
  for (const Case& c : cases)
    EXPECT_EQ(qmLineListCellText(rows, c.row, c.column, c.numbers).ToStdString(), c.text)
        << "row " << c.row << " column " << c.column << " numbers " << c.numbers;
}

TEST(LineListEntry, SortsByTextThenLine) {
  std::vector<LINELIST_ENTRY> rows = {LineRow(2, "alpha"), LineRow(0, "Zeta"), LineRow(5, "beta"), LineRow(1, "Beta")};
  qmSortLineList(rows, qmLineListOrder::byText, true);
  // Order goes by character code, capitals before small letters: B (0x42), Z (0x5A), a (0x61), b
  // (0x62).
  EXPECT_EQ(RowTexts(rows), (std::vector<std::string>{"Beta", "Zeta", "alpha", "beta"}));
  qmSortLineList(rows, qmLineListOrder::byText, false);
  EXPECT_EQ(RowTexts(rows), (std::vector<std::string>{"beta", "alpha", "Zeta", "Beta"}));
  qmSortLineList(rows, qmLineListOrder::byLine, true);
  EXPECT_EQ(RowTexts(rows), (std::vector<std::string>{"Zeta", "Beta", "alpha", "beta"}));
  qmSortLineList(rows, qmLineListOrder::byLine, false);
  EXPECT_EQ(rows.front().line, 5);
  // Any other column keeps the order.
  const std::vector<std::string> before = RowTexts(rows);
  // The rows now stand in descending line order, which differs from ascending text order, so a
  // sort by either key with this ascending flag would show.
  qmSortLineList(rows, qmLineListOrder::none, true);
  EXPECT_EQ(RowTexts(rows), before);
}

TEST(LineListEntry, OneRowPerFoundLine) {
  std::vector<LINELIST_ENTRY> rows;
  EXPECT_TRUE(qmAddFoundLine(rows, LineRow(3, "a GNU b GNU")));
  EXPECT_FALSE(qmAddFoundLine(rows, LineRow(3, "a GNU b GNU")));  // a second match on line 3
  EXPECT_TRUE(qmAddFoundLine(rows, LineRow(4, "GNU")));
  EXPECT_TRUE(qmAddFoundLine(rows, LineRow(10, "GNU")));
  EXPECT_FALSE(qmAddFoundLine(rows, LineRow(4, "GNU")));
  // Must stop the test on failure, since rows[2] below needs three entries.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].line, 3);
  EXPECT_EQ(rows[2].line, 10);
}

TEST(LineListEntry, CopyTextIsEveryShownRowWithLineFeeds) {
  const std::vector<LINELIST_ENTRY> rows = {LineRow(0, "one"), LineRow(1, ""), LineRow(2, "three \xC3\xA9")};
  // The empty row still gives its own line feed, and the last row ends in one too.
  EXPECT_EQ(qmLineListCopyText(rows, 3), wxString::FromUTF8("one\n\nthree \xC3\xA9\n"));
  EXPECT_EQ(qmLineListCopyText(rows, 1), wxString("one\n"));
  // The count is how many rows to take from the front; one past the end gives just the rows there
  // are.
  EXPECT_EQ(qmLineListCopyText(rows, 9), qmLineListCopyText(rows, 3));
  EXPECT_EQ(qmLineListCopyText({}, 0), wxString());
}
