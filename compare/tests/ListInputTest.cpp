// The pieces behind the compare lists' input: the selection list (clicks with Control and
// Shift, a Shift-click over a million lines), the key table and the line a key reaches, the
// go-to text, and the rows of the scaled difference map.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <string>
#include <vector>

#include "twGoToLine.h"
#include "twListKeys.h"
#include "twScaleMapRows.h"
#include "twSelectionList.h"

namespace {

struct Click {
  int line;
  bool control, shift;
};
// One click sequence and the full list expected after it. In a state, bit 1 marks the focused
// entry and bit 2 a selected one, so 3 is both and 0 is a line merely filled in by a Shift-click.
struct SelectionCase {
  const char* name;
  std::vector<Click> clicks;
  std::string entries;  // "line:state:anchor ..."
};

// Writes the entries in list order, separated by single spaces. A line listed twice appears twice:
// a click on 5 and a Shift-click on 9 begin with "5:0:0 5:2:1", the filled-in entry before the
// anchor's own.
std::string Describe(const twSelectionList& list) {
  std::string out;
  for (const twSelectionList::Entry& e : list.Entries()) {
    if (!out.empty()) out += ' ';
    out += std::to_string(e.line) + ":" + std::to_string(e.state) + ":" + std::to_string(e.anchor);
  }
  return out;
}

}  // namespace

TEST(SelectionList, ClicksWithControlAndShiftListEntriesStatesAndAnchor) {
  const SelectionCase cases[] = {
      {"plain click", {{5, false, false}}, "5:3:1"},
      {"a second plain click replaces", {{5, false, false}, {7, false, false}}, "7:3:1"},
      {"control adds", {{5, false, false}, {8, true, false}}, "5:2:1 8:3:0"},
      {"control on the same line goes first", {{5, false, false}, {5, true, false}}, "5:3:0 5:2:1"},
      {"shift down from the anchor",
       {{5, false, false}, {9, false, true}},
       "5:0:0 5:2:1 6:0:0 7:0:0 8:0:0 9:3:0"},
      {"shift up from the anchor",
       {{9, false, false}, {6, false, true}},
       "6:3:0 6:0:0 7:0:0 8:0:0 9:2:1"},
      {"anchor on line 0 adds only the line", {{0, false, false}, {4, false, true}}, "0:2:1 4:3:0"},
      {"shift into an empty list anchors", {{4, false, true}}, "4:3:1"},
      {"control then shift keeps the first anchor",
       {{2, false, false}, {6, true, false}, {4, false, true}},
       "2:0:0 2:2:1 3:0:0 4:3:0 6:2:0"},
      {"lines beyond the count are not listed", {{3, false, false}, {12, true, false}}, "3:2:1"},
  };
  for (const SelectionCase& c : cases) {
    twSelectionList list;
    for (const Click& k : c.clicks) list.Click(k.line, k.control, k.shift, 10);
    EXPECT_EQ(Describe(list), c.entries) << c.name;
  }
}

TEST(SelectionList, QueriesAndRemovalFollowTheFirstEntryOfALine) {
  twSelectionList list;
  list.Click(5, false, false, 100);
  list.Click(9, false, true, 100);  // 5:0 5:2 6..8:0 9:3
  EXPECT_EQ(list.StateOf(5), 0u);
  EXPECT_EQ(list.StateOf(9), 3u);
  EXPECT_EQ(list.StateOf(10), 0u);
  EXPECT_EQ(list.AnchorLine(), 5);
  EXPECT_EQ(list.FirstWith(2), 5);
  EXPECT_EQ(list.LastWith(1), 9);
  // Entries are counted, not lines: 5 twice, then 6, 7, 8 and 9.
  EXPECT_EQ(list.Count(), 6);
  // Takes away 5:0:0 only, which brings the anchor entry 5:2:1 to the front for the next query.
  EXPECT_TRUE(list.RemoveFirstOf(5));
  EXPECT_EQ(list.StateOf(5), 2u);
  EXPECT_TRUE(list.RemoveFirstOf(7));
  EXPECT_FALSE(list.RemoveFirstOf(7));
  EXPECT_EQ(Describe(list), "5:2:1 6:0:0 8:0:0 9:3:0");
  list.ClearFocus();
  EXPECT_EQ(list.LastWith(1), -1);
  twSelectionList::Position none;
  EXPECT_EQ(list.Next(none).line, -1);  // a walk without a position ends at once
}

TEST(SelectionList, ShiftClicksOverAMillionLinesStayRunsAndFast) {
  const auto start = std::chrono::steady_clock::now();
  twSelectionList list;
  list.Click(10, false, false, 2000000);
  list.Click(1000010, false, true, 2000000);
  list.Click(500000, false, true, 2000000);
  list.Click(1500000, true, false, 2000000);
  // The clock stops before the queries, so the limit below covers the four clicks alone.
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(list.Count(), 1 + 1000000 + 1 + 499990 + 1 + 1);
  // Nearly 1.5 million entries must be held as a handful of runs; storing them one by one would
  // fail here.
  EXPECT_LT(list.RunCount(), 12u);
  EXPECT_LT(ms, 50.0);
  EXPECT_EQ(list.StateOf(1500000), 3u);
  EXPECT_EQ(list.LastWith(1), 1500000);
  // The focus has moved on to later clicks, but the line stays selected: 3 has become 2.
  EXPECT_EQ(list.StateOf(1000010), 2u);
  EXPECT_EQ(list.StateOf(1000011), 0u);
  EXPECT_EQ(list.AnchorLine(), 10);
}

TEST(ListKeys, TheTableMovesLinesOrScrollsSideways) {
  // An action number has no meaning alone: 0 is both Up and Left, 1 both Down and Right. The move
  // and sideways flags tell which is meant, Control+End sets both, and -1 stands for no action.
  struct Case {
    int key;
    bool control, alt;
    bool handled, move, sideways;
    int action;
  } cases[] = {
      {twKEY_UP, false, false, true, true, false, 0},
      {twKEY_DOWN, true, false, true, true, false, 1},
      {twKEY_PAGEUP, false, false, true, true, false, 2},
      {twKEY_PAGEDOWN, false, false, true, true, false, 3},
      {twKEY_HOME, false, false, true, false, true, 6},
      {twKEY_HOME, true, false, true, true, false, 6},
      {twKEY_END, false, false, true, false, true, 7},
      {twKEY_END, true, false, true, true, true, 7},
      {twKEY_LEFT, true, false, true, false, true, 0},
      {twKEY_RIGHT, false, false, true, false, true, 1},
      {twKEY_SHIFT, false, false, false, false, false, -1},
      {twKEY_CONTROL, false, false, false, false, false, -1},
      {twKEY_PAUSE, false, false, true, false, false, -1},
      {'A', false, false, true, false, false, -1},
      {twKEY_DOWN, false, true, false, false, false, -1},  // Alt leaves every key to others
  };
  for (const Case& c : cases) {
    ProcessKeyData k;
    k.keyCode = c.key;
    k.controlDown = c.control;
    k.altDown = c.alt;
    // A handled key need not do anything: Pause and 'A' are taken with action -1, while Shift and
    // Control alone are left unhandled.
    EXPECT_EQ(twProcessKey(k), c.handled) << c.key;
    EXPECT_EQ(k.moveLine != 0, c.move) << c.key;
    // moveLine and apply are expected to go together, so one column of the table serves both.
    EXPECT_EQ(k.apply != 0, c.move) << c.key;
    EXPECT_EQ(k.hScroll != 0, c.sideways) << c.key;
    EXPECT_EQ(k.action, c.action) << c.key;
  }
  EXPECT_TRUE(twIsNavigationKey(twKEY_RETURN));
  EXPECT_FALSE(twIsNavigationKey(twKEY_SHIFT));
  EXPECT_TRUE(twIsValidChar(twKEY_SHIFT));
  EXPECT_FALSE(twIsValidChar(twKEY_RETURN));
}

TEST(ListKeys, AMoveStopsAtTheEnds) {
  struct Case {
    const char* name;
    int action, current, line;
    bool ok;
  } cases[] = {
      {"Up on line 0", 0, 0, 0, true},        {"Up", 0, 5, 4, true},
      {"Down on the last line", 1, 99, 99, true}, {"Page Up near the top", 2, 3, 0, true},
      {"Page Down", 3, 10, 30, true},          {"Page Down near the end", 3, 90, 99, true},
      {"Control+Home", 6, 50, 0, true},       {"Control+End", 7, 50, 99, true},
      {"no focused line", 1, -1, -1, true},   {"no move for the action", 4, 5, 0, false},
  };
  for (const Case& c : cases) {
    int line = 0;
    // The list has 100 lines and a page has 20, so Page Down from 10 gives 30, while from 90 it
    // would give 110 and stops at 99. With no focused line (-1) the call still succeeds and the
    // line stays -1.
    EXPECT_EQ(twCalculateNewSelectedLine(c.action, c.current, 100, 20, line), c.ok) << c.name;
    // After a refused action the line is left unchecked, so callers should look at the result
    // first.
    if (c.ok) EXPECT_EQ(line, c.line) << c.name;
  }
}

TEST(GoToLine, TheTextGivesALineAndAColumn) {
  struct Case {
    const char* text;
    bool found;
    int line, column;
  } cases[] = {
      {"120", true, 120, -1},          {"120:7", true, 120, 7},   {"120,7", true, 120, 7},
      {"line 120 col 7", true, 120, 7}, {"-5", true, 5, -1},       {"5 7 9", true, 5, 7},
      {"abc", false, -1, -1},          {"", false, -1, -1},        {"0", true, 0, -1},
      {"99999999999999", true, INT_MAX, -1},
  };
  for (const Case& c : cases) {
    // Both start at 0, so the -1 expected for a missing number shows that the parser writes its
    // outputs even when it finds nothing. A minus sign is skipped like other text, a third number
    // is ignored, and a number too large for an int becomes INT_MAX.
    int line = 0, column = 0;
    EXPECT_EQ(twParseLineCol(wxString::FromUTF8(c.text), line, column), c.found) << c.text;
    EXPECT_EQ(line, c.line) << c.text;
    EXPECT_EQ(column, c.column) << c.text;
  }
}

TEST(ScaleMapRows, ARowShowsADifferenceAnywhereInItsRange) {
  // Displayed lines 1..12: a difference on line 3, filler on line 7, the rest match.
  const std::vector<int> types = {0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 5, 0};
  twScaleMapRows rows;
  // The callback receives lines from 1, hence the l - 1 into the vector.
  rows.Build(static_cast<int64_t>(types.size()), [&](int64_t l) { return types[static_cast<size_t>(l - 1)]; });
  EXPECT_EQ(rows.State(2, 3), twScaleMapRows::kDiff);   // line 3 alone
  EXPECT_EQ(rows.State(2, 4), twScaleMapRows::kDiff);   // a difference, then a match
  EXPECT_EQ(rows.State(3, 6), twScaleMapRows::kMatch);
  EXPECT_EQ(rows.State(4, 8), twScaleMapRows::kDiff);   // a difference filler counts
  EXPECT_EQ(rows.State(10, 11), twScaleMapRows::kMatch);  // a match filler does not
  EXPECT_EQ(rows.State(10, 13), twScaleMapRows::kBeyond);
  // Ten lines in a map 300 pixels high: one line a row, then beyond the end.
  twScaleMapRows ten;
  ten.Build(10, [](int64_t l) { return l == 4 ? 1 : 0; });
  const double scale = twScaleMapRows::Scale(10, 299);
  // The scale does not fall below one line a row: 10 / 299 would stretch each line over many rows.
  EXPECT_EQ(scale, 1.0);
  for (int row = 0; row < 299; ++row) {
    int64_t from, to;
    twScaleMapRows::RowRange(scale, row, from, to);
    const int want = row < 10 ? (row == 3 ? twScaleMapRows::kDiff : twScaleMapRows::kMatch) : twScaleMapRows::kBeyond;
    ASSERT_EQ(ten.State(from, to), want) << row;
  }
}

TEST(ScaleMapRows, OnlyTypesOneToFourAreDifferencesAndABuildReplacesTheLast) {
  // Each line type alone on line 2 of three lines.
  const struct {
    int type;
    int state;
  } cases[] = {{-1, twScaleMapRows::kMatch}, {0, twScaleMapRows::kMatch}, {1, twScaleMapRows::kDiff},
               {2, twScaleMapRows::kDiff},   {3, twScaleMapRows::kDiff},  {4, twScaleMapRows::kDiff},
               {5, twScaleMapRows::kMatch},  {6, twScaleMapRows::kMatch}};
  for (const auto& c : cases) {
    twScaleMapRows rows;
    rows.Build(3, [&c](int64_t l) { return l == 2 ? c.type : 0; });
    EXPECT_EQ(rows.State(1, 2), c.state) << c.type;
    EXPECT_EQ(rows.State(0, 1), twScaleMapRows::kMatch) << c.type;
    EXPECT_EQ(rows.State(2, 3), twScaleMapRows::kMatch) << c.type;
    EXPECT_EQ(rows.State(0, 3), c.state) << c.type;
  }
  // A shorter result built over a longer one: its lines alone count, and nothing is left past
  // its end; no lines at all leave an empty map.
  twScaleMapRows rows;
  rows.Build(8, [](int64_t l) { return l <= 4 ? 1 : 0; });
  rows.Build(5, [](int64_t l) { return l == 5 ? 2 : 0; });
  EXPECT_EQ(rows.GetCount(), 5);
  EXPECT_EQ(rows.State(0, 4), twScaleMapRows::kMatch);
  EXPECT_EQ(rows.State(3, 5), twScaleMapRows::kDiff);
  EXPECT_EQ(rows.State(4, 6), twScaleMapRows::kBeyond);
  // A negative count is treated as zero lines.
  rows.Build(-3, [](int64_t) { return 1; });
  EXPECT_EQ(rows.GetCount(), 0);
  EXPECT_EQ(rows.State(0, 1), twScaleMapRows::kBeyond);
}

TEST(ScaleMapRows, EveryDifferenceLineOfALongFileShowsInItsRow) {
  // 100,000 lines in 700 rows: each lone difference line lands in exactly one row, wherever it
  // stands in that row's range.
  const int64_t count = 100000;
  const int h = 700;
  for (int64_t diffLine : {int64_t{1}, int64_t{143}, int64_t{50000}, int64_t{99999}}) {
    twScaleMapRows rows;
    rows.Build(count, [diffLine](int64_t l) { return l == diffLine ? 1 : 0; });
    const double scale = twScaleMapRows::Scale(count, h);
    int diffRows = 0;
    for (int row = 0; row < h; ++row) {
      int64_t from, to;
      twScaleMapRows::RowRange(scale, row, from, to);
      // A total of 0 would mean a gap between row ranges, 2 an overlap.
      if (rows.State(from, to) == twScaleMapRows::kDiff) ++diffRows;
    }
    EXPECT_EQ(diffRows, 1) << diffLine;
  }
}

#include "twCommonText.h"

// Three measures differ in what may lie between matches: GetCommonLenText counts equal characters
// from the start, LongestCommonSubstring needs an unbroken stretch ("bc"), and CompareUsingLCS
// allows gaps ("bcba" gives 4).
TEST(CommonText, LongestCommonPartsAndWholeWords) {
  EXPECT_EQ(GetCommonLenText("abX\n", 4, "ab\nY", 4), 2);
  EXPECT_EQ(GetCommonLenText("ab", 0, "ab", 2), 0);
  int total = 0;
  EXPECT_EQ(LongestCommonSubstring("abcd", "xbcy", total), 2);
  EXPECT_EQ(LongestCommonSubstring(nullptr, nullptr, total), 0);
  EXPECT_EQ(CompareUsingLCS("abcbdab", "bdcaba", 7, 6), 4);
  // Null texts give 0 even with lengths above zero.
  EXPECT_EQ(CompareUsingLCS(nullptr, nullptr, 3, 3), 0);
  struct Case {
    const char* line;
    const char* text;
    bool matchCase, wholeWord, found;
  } cases[] = {
      {"the end word", "word", true, true, true},   // ends the line after a space
      {"the end sword", "word", true, true, false}, // a letter right before it
      {"Word here", "word", false, true, true},
      {"Word here", "word", true, false, false},
      {"word", "word", true, true, true},
      {"a (word) b", "word", true, true, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(twLineMatches(c.line, c.text, c.matchCase, c.wholeWord, true), c.found) << c.line;
}
