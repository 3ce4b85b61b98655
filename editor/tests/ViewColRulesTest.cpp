// Display columns and the block arithmetic of one line: the tab rule with a default and a
// stepped tab list (and widths that must never divide), offsets of columns, where blocks start
// and end around tabs and short lines, number fields, justification and the backspace reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "qmColumns.h"
#include "qmViewColRules.h"

namespace {

long long ColColumnOf(const std::wstring& s, const std::vector<long long>& tabs) {
  return qmColTextColumn(s.data(), static_cast<long long>(s.size()), tabs);
}

TEST(ViewColRules, TabStopsOfTheDefaultAndASteppedList) {
  struct Case {
    const wchar_t* text;
    std::vector<long long> tabs;
    long long column;
  } cases[] = {
      {L"a\tb", {8}, 9},          // the tab at column 1 takes 7 columns
      {L"\t", {2, 4, 8}, 2},      // a tab at 0 ends at 2
      {L"abc\t", {2, 4, 8}, 6},   // at 3 it ends at 6
      {L"abcdefghijklmn\t", {2, 4, 8}, 22},  // at 14 it ends at 22
      {L"\t\t\t\t\t", {2, 4, 8}, 30},        // the last width repeats: 2, 6, 14, 22, 30
      {L"ab\r\ncd", {8}, 2},      // a line ends at CR
      {L"a\tb", {0}, 9},          // a width of 0 counts as 8
      {L"a\tb", {-3}, 9},
      {L"a\tb", {}, 9},
  };
  for (const Case& c : cases) EXPECT_EQ(ColColumnOf(c.text, c.tabs), c.column) << std::string(c.text, c.text + wcslen(c.text));
  EXPECT_EQ(qmTabCells(3, {0}), 5);
  EXPECT_EQ(qmTabCells(5, {4, 0}), 7);
}

TEST(ViewColRules, OffsetOfAColumn) {
  const std::vector<long long> tabs{8};
  struct Case {
    const wchar_t* text;
    long long column;
    bool tabsAsOne;
    long long index;
  } cases[] = {
      {L"abc", 0, false, 1},    // the boundary after the character covering column 0
      {L"abc", 10, false, 3},   // past the end: the line end
      {L"abc", -1, false, 0},   // negative: the line start
      {L"\tab", 3, false, 1},   // inside a tab: after it
      {L"\tab", 3, true, 3},    // a tab as one column
      {L"ab\ncd", 5, false, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(qmColOffsetOfColumn(c.text, static_cast<long long>(wcslen(c.text)), c.column, c.tabsAsOne, tabs), c.index)
        << c.column;
}

TEST(ViewColRules, BlocksAroundTabsAndShortLines) {
  const std::vector<long long> tabs{8};
  struct Case {
    const wchar_t* line;
    long long left, right;
    const wchar_t* text;  // the block text collected for copy
    long long from, to;
  } cases[] = {
      {L"abcdef", 2, 5, L"cde", 2, 5},
      {L"ab", 2, 5, L"   ", 2, 2},        // ends at the block's left edge
      {L"a", 2, 5, L"   ", 1, 1},         // ends before the block
      {L"abcd", 2, 5, L"cd ", 2, 4},      // short by one column
      {L"\tabcdefgh", 2, 10, L"ab", 1, 3},  // a tab straddling the left edge stays before
      {L"\tabc", 0, 4, L"\t", 0, 1},      // one straddling the right edge belongs to the block
      {L"abc", 1, 1, L"", 1, 1},
  };
  for (const Case& c : cases) {
    const long long n = static_cast<long long>(wcslen(c.line));
    const qmColLineBlock b = qmColFindBlock(c.line, n, c.left, c.right, tabs);
    std::wstring text;
    qmColAppendBlockText(c.line, b, c.left, c.right, text);
    EXPECT_EQ(text, c.text) << c.left << "-" << c.right;
    EXPECT_EQ(b.from, c.from);
    EXPECT_EQ(b.to, c.to);
  }
}

// Line ends (and a line's first tab) found eight characters at a time, blocks found without a
// walk where no tab comes before their end, also from a first tab found ahead, and line end
// columns counted from tab to tab: the same as a scan character
// by character, for ends and tabs at every place of the blocks of eight, CR and LF alone or
// paired, other characters, empty lines and blocks past the line's end.
TEST(ViewColRules, LineLengthsAndBlockEndsEqualTheCharacterScan) {
  const wchar_t alphabet[] = {L'a', L'\t', L' ', 0x00e9, 0x1F600, L'\r', L'\n', 0, L'\v', L'\f'};
  const std::vector<long long> stops[] = {{8}, {2, 4, 8}};
  unsigned state = 7;
  auto next = [&]() { return state = state * 1103515245u + 12345u, state >> 8; };
  const std::vector<qmColLineScanForm> forms = qmColLineScanForms();
  ASSERT_GE(forms.size(), 1u);
  EXPECT_STREQ(forms.back().name, "plain");
  EXPECT_EQ(qmColLineLength, forms.front().length);
  EXPECT_EQ(qmColLineLengthAndTab, forms.front().lengthAndTab);
  for (int round = 0; round < 3000 + 41 * 41; ++round) {
    std::wstring line;
    if (round < 3000) {
      line.assign(size_t(next() % 41), L'x');
      // Mostly plain characters, so that ends fall late in long lines as well as early.
      for (wchar_t& c : line) c = next() % 4 == 0 ? alphabet[next() % 10] : wchar_t(L'a' + next() % 26);
    } else {
      // One tab at every place of lines of up to 40 characters, and none: across the steps of
      // eight characters in which tabs are looked for.
      const int k = round - 3000;
      line.assign(size_t(k / 41), L'a');
      if (k % 41 < k / 41) line[size_t(k % 41)] = L'\t';
    }
    const long long n = (long long)line.size();
    long long plain = 0;
    while (plain < n && line[size_t(plain)] != L'\r' && line[size_t(plain)] != L'\n') ++plain;
    EXPECT_EQ(qmColLineLength(line.data(), n), plain) << round;
    long long plainTab = 0;
    while (plainTab < plain && line[size_t(plainTab)] != L'\t') ++plainTab;
    for (const qmColLineScanForm& form : forms) {
      EXPECT_EQ(form.length(line.data(), n), plain) << form.name << " " << round;
      long long firstTab = -1;
      EXPECT_EQ(form.lengthAndTab(line.data(), n, firstTab), plain) << form.name << " " << round;
      EXPECT_EQ(firstTab, plainTab) << form.name << " " << round;
    }
    for (const std::vector<long long>& tabs : stops) {
      // The block from the columns of every boundary of the line: it starts at the first
      // boundary at or past `left` and ends at the first one after that at or past `right`,
      // both at the line's end when the line is too short.
      std::vector<long long> columns{0};
      for (long long i = 0; i < plain; ++i)
        columns.push_back(columns.back() + (line[size_t(i)] == L'\t' ? qmTabCells(columns.back(), tabs) : 1));
      const long long left = (long long)(next() % 22) - 2, right = std::max(left, 0LL) + (long long)(next() % 20);
      long long from = 0, to = 0;
      while (from < plain && columns[size_t(from)] < left) ++from;
      for (to = from; to < plain && columns[size_t(to)] < right;) ++to;
      const qmColLineBlock b = qmColFindBlock(line.data(), n, left, right, tabs);
      SCOPED_TRACE(testing::Message() << round << " " << left << "-" << right);
      // The block of a line whose first tab is known is the same block.
      const qmColLineBlock known = qmColFindBlockInLine(line.data(), plain, left, right, tabs, plainTab);
      EXPECT_EQ(known.from, b.from);
      EXPECT_EQ(known.to, b.to);
      EXPECT_EQ(known.fromCol, b.fromCol);
      EXPECT_EQ(known.toCol, b.toCol);
      EXPECT_EQ(known.endCol, b.endCol);
      EXPECT_EQ(b.from, from);
      EXPECT_EQ(b.to, to);
      EXPECT_EQ(b.fromCol, columns[size_t(from)]);
      EXPECT_EQ(b.toCol, columns[size_t(to)]);
      EXPECT_EQ(b.endCol, columns.back());
      EXPECT_EQ(b.endCol, qmColTextColumn(line.data(), n, tabs));
    }
  }
}

TEST(ViewColRules, RebuiltLines) {
  const std::vector<long long> tabs{8};
  struct Case {
    int cmd;
    const wchar_t* line;
    long long left, right;
    bool overstrike;
    const wchar_t* content;
    const wchar_t* result;
  } cases[] = {
      {qmColCut, L"abcdef", 2, 5, false, L"", L"abf"},
      {qmColCut, L"ab", 2, 5, false, L"", L"ab"},
      {qmColCut, L"a\tbcdefghij", 0, 10, true, L"", L" \t  defghij"},  // overstrike keeps tabs
      {qmColInsert, L"a", 3, 3, false, L"XY", L"a  XY"},              // padded up to the block
      {qmColInsert, L"abcd", 2, 2, false, L"XY", L"abXYcd"},
      {qmColPaste, L"abcdef", 1, 3, false, L"12", L"a12def"},
  };
  for (const Case& c : cases) {
    const long long n = static_cast<long long>(wcslen(c.line));
    const qmColLineBlock b = qmColFindBlock(c.line, n, c.left, c.right, tabs);
    std::wstring out;
    qmColRebuildLine(c.cmd, c.line, n, b, c.left, c.overstrike, c.content, out);
    EXPECT_EQ(out, c.result) << c.cmd;
  }
}

TEST(ViewColRules, NumberFields) {
  struct Case {
    long long value, width;
    bool zeros, decimal;
    const wchar_t* text;
  } cases[] = {
      {9, 2, false, true, L" 9"}, {10, 2, false, true, L"10"}, {9, 2, true, true, L"09"},
      {9, 1, false, false, L"9"}, {10, 1, false, false, L"A"}, {11, 1, false, false, L"B"},
      {-1, 3, true, true, L"-01"}, {-10, 3, true, true, L"-10"},
      {-1, 3, false, true, L" -1"},  // spaces go before the sign
      {255, 4, true, false, L"00FF"},
  };
  for (const Case& c : cases) EXPECT_EQ(qmColNumberText(c.value, c.width, c.zeros, c.decimal), c.text) << c.value;
  EXPECT_EQ(qmColNumberWidth({9, 1, false, true, nullptr}, 3), 2);
  EXPECT_EQ(qmColNumberWidth({-1, -9, true, true, nullptr}, 2), 3);
  EXPECT_EQ(qmColNumberWidth({9, 1, false, false, nullptr}, 3), 1);
}

TEST(ViewColRules, Justify) {
  const std::vector<long long> tabs{8};
  struct Case {
    int cmd;
    const wchar_t* text;
    long long left, right;
    const wchar_t* result;
  } cases[] = {
      {qmColRight, L"ab    ", 0, 6, L"    ab"},
      {qmColCentre, L"ab   ", 0, 5, L" ab  "},
      {qmColLeft, L"   ab", 0, 5, L"ab   "},
      {qmColRight, L" a b ", 0, 5, L"  a b"},
      {qmColLeft, L"\tab", 4, 12, L"ab    "},  // the tab at 4 becomes four spaces
      {qmColRight, L"    ", 0, 4, L"    "},       // spaces only: unchanged
  };
  for (const Case& c : cases) {
    std::wstring s = c.text;
    const long long n = qmColJustify(c.cmd, s, static_cast<long long>(s.size()), c.left, c.right, tabs);
    EXPECT_EQ(s.substr(0, size_t(n)), c.result) << c.cmd;
  }
  std::wstring empty;
  EXPECT_EQ(qmColJustify(qmColRight, empty, 0, 0, 4, tabs), 0);
  EXPECT_EQ(qmColJustify(qmColRight, empty, -2, 0, 4, tabs), -2);
}

TEST(ViewColRules, BackspaceReach) {
  const std::vector<long long> tabs{8};
  struct Case {
    std::vector<std::wstring> lines;
    long long column, reach;
  } cases[] = {
      {{L"ab\tc", L"xy\tz"}, 8, 2},        // a tab before the column on every line
      {{L"ab\tc", L"abcdefghi"}, 8, 7},    // one line has a letter there: one column
      {{L"ab\tc", L"x"}, 8, 2},            // short lines do not take part
      {{L"a", L"b"}, 8, 7},                // no line reaches the column
  };
  for (const Case& c : cases) {
    qmColBackspaceReach reach(c.column, tabs);
    for (const std::wstring& l : c.lines) reach.AddLine(l.data(), static_cast<long long>(l.size()));
    EXPECT_EQ(reach.Result(), c.reach) << c.column;
  }
}

TEST(ViewColRules, PastedTextLines) {
  const std::vector<long long> tabs{8};
  const qmColPasteText p = qmColSplitText(L"1\r\n22\n333\r", 10, 0, tabs);
  ASSERT_EQ(p.lines.size(), 3u);
  EXPECT_EQ(p.lines[2], L"333");
  EXPECT_EQ(p.width, 3);
  const qmColPasteText t = qmColSplitText(L"a\tb", 3, 4, tabs);  // a tab at 5 fills 3
  EXPECT_EQ(t.width, 5);
  EXPECT_TRUE(qmColSplitText(L"", 0, 0, tabs).lines.empty());
}

}  // namespace
