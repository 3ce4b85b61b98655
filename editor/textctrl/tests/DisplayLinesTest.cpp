// Display lines: the full rebuild's edge cases, line ends and wrap points, the line queries,
// the table-wide operations and what the table tells the window half through its hooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <memory>
#include <new>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "QmTest.h"
#include "TextCtrlFakes.h"
#include "TextCtrlLinesFakes.h"

using namespace textctrl_test;

namespace {

std::vector<long long> Starts(const qmTextCtrlCore& c) {
  std::vector<long long> out;
  for (long long k = 0; k <= c.lineCount; ++k) out.push_back(c.lineData.lines[static_cast<size_t>(k)].start);
  return out;
}

// `text` set in a control that takes states again (`taken`) and one that makes each (`made`):
// the same table.
void SetAlike(LinesCtrl& taken, LinesCtrl& made, const std::wstring& text) {
  made.reuseLineEndStates = false;
  taken.Set(text);
  made.Set(text);
  ASSERT_EQ(TableDifference(taken, made), "");
  EXPECT_EQ(taken.maxLineLength, made.maxLineLength);
}

// `edits` edits of both controls, which hold `model`, each putting a character of `puts` over
// none to two characters at a random place and repaired in place: the tables stay the same.
void EditAlike(LinesCtrl& taken, LinesCtrl& made, std::wstring model, int edits, const std::wstring& puts,
               std::mt19937& rng) {
  for (int e = 0; e < edits; ++e) {
    const long long at = std::uniform_int_distribution<long long>(0, static_cast<long long>(model.size()))(rng);
    const long long to = std::min<long long>(at + e % 3, static_cast<long long>(model.size()));
    const std::wstring put(1, puts[static_cast<size_t>(e) % puts.size()]);
    for (LinesCtrl* c : {&taken, &made}) c->ReplaceText(put.c_str(), 1, at, to);
    model.replace(static_cast<size_t>(at), static_cast<size_t>(to - at), put);
    ASSERT_EQ(TableDifference(taken, made), "") << "edit " << e;
  }
}

}  // namespace

TEST(DisplayLines, RebuildEdgeCases) {
  ScopedWordFiles fake;
  const std::wstring fiveThousand(5000, L'x');
  const struct {
    const char* name;
    std::wstring text;
    long long eolLength;
    long long lineCount;
    std::vector<long long> starts;
    std::vector<bool> continuation;
  } cases[] = {
      {"empty", L"", 1, 1, {0, 0}, {false}},
      {"two lines", L"ab\ncd", 1, 2, {0, 3, 5}, {false, false}},
      {"final line feed", L"ab\ncd\n", 1, 3, {0, 3, 6, 6}, {false, false, false}},
      {"CR LF and one character", L"ab\r\nc", 2, 2, {0, 4, 5}, {false, false}},
      {"cut at Max Columns", fiveThousand, 1, 2, {0, 4096, 5000}, {false, true}},
  };
  for (const auto& c : cases) {
    LinesCtrl ctrl;
    ctrl.eolLength = c.eolLength;
    ctrl.SetText(c.text.c_str(), static_cast<long long>(c.text.size()));
    EXPECT_EQ(ctrl.lineCount, c.lineCount) << c.name;
    EXPECT_EQ(Starts(ctrl), c.starts) << c.name;
    for (size_t k = 0; k < c.continuation.size(); ++k)
      EXPECT_EQ(ctrl.lineData.lines[k].continuation, c.continuation[k]) << c.name << " record " << k;
    EXPECT_EQ(ctrl.hooks_.hiddenLines, 1) << c.name;  // every rebuild asks the view to re-apply them
  }
  // The cut piece belongs to the file line it continues; the next file line counts on.
  LinesCtrl ctrl;
  const std::wstring text = fiveThousand + L"\nabc";
  ctrl.SetText(text.c_str(), static_cast<long long>(text.size()));
  ASSERT_EQ(ctrl.lineCount, 3);
  EXPECT_EQ(ctrl.lineData.lines[1].lineNumber, 0);
  EXPECT_EQ(ctrl.lineData.lines[2].lineNumber, 1);
  EXPECT_EQ(ctrl.lineData.lines[2].terminatorBefore, 1);
  EXPECT_EQ(ctrl.LineLength(0, false), 4096);
  EXPECT_EQ(ctrl.LineLength(1, false), 904);
  EXPECT_EQ(ctrl.LineLength(1, true), 904);
  EXPECT_EQ(ctrl.maxLineLength, 4096);
}

TEST(DisplayLines, AWrappedLineThatFitsEndsAtItsTerminator) {
  // Wrapped at column 10, a line of up to nine columns is one display line whatever its
  // terminator: the scan for its end reaches a CR LF after the ninth character too.
  ScopedWordFiles fake;
  const struct {
    const char* name;
    std::wstring text;
    long long eolLength;
    std::vector<long long> starts;
  } cases[] = {
      {"nine letters, LF", L"123456789\nab", 1, {0, 10, 12}},
      {"nine letters, CR LF", L"123456789\r\nab", 2, {0, 11, 13}},
      {"two words, CR LF", L"1234 6789\r\nab", 2, {0, 11, 13}},
      {"a blank before CR LF", L"12345678 \r\nab", 2, {0, 11, 13}},
      {"CR LF lines in an LF file", L"123456789\r\n1234 6789\r\nab", 1, {0, 11, 22, 24}},
      {"ten letters are cut", L"1234567890\r\nab", 2, {0, 9, 12, 14}},
      {"a word over the column wraps", L"12345 7890\r\nab", 2, {0, 6, 12, 14}},
  };
  for (const bool fixed : {true, false}) {
    for (const auto& c : cases) {
      LinesCtrl ctrl;
      ctrl.fixedPitch = fixed;
      ctrl.editor.sampleWidth = 80;
      ctrl.Wrap(10);
      ctrl.eolLength = c.eolLength;
      ctrl.SetText(c.text.c_str(), static_cast<long long>(c.text.size()));
      EXPECT_EQ(Starts(ctrl), c.starts) << c.name << (fixed ? " (fixed pitch)" : " (proportional)");
    }
  }
}

TEST(DisplayLines, WrapIndentsContinuations) {
  ScopedWordFiles fake;
  LinesCtrl ctrl;
  ctrl.Wrap(20);
  const std::wstring text = L"    aaaa bbbb cccc dddd eeee ffff gggg hhhh\nx";
  ctrl.SetText(text.c_str(), static_cast<long long>(text.size()));
  EXPECT_EQ(Starts(ctrl), (std::vector<long long>{0, 19, 34, 44, 45}));
  const auto& R = ctrl.lineData.lines;
  EXPECT_EQ(R[0].wrapIndent, 0);
  EXPECT_EQ(R[1].wrapIndent, 4 * 8);
  EXPECT_EQ(R[2].wrapIndent, 4 * 8);
  EXPECT_TRUE(R[1].continuation && R[2].continuation);
  EXPECT_EQ(R[1].terminatorBefore, 0);
  EXPECT_EQ(R[3].terminatorBefore, 1);
  EXPECT_EQ(R[3].lineNumber, 1);
  EXPECT_EQ(ctrl.LineLengthUnwrapped(1), 43);
  EXPECT_EQ(ctrl.EolLength(1), 0);
  EXPECT_EQ(ctrl.EolLength(2), 1);
  EXPECT_EQ(ctrl.OffsetOfLine(2, true), 0);
  EXPECT_EQ(ctrl.OffsetOfLine(2, false), 34);

  // Without the setting the continuations start at the left edge and hold more.
  qmTextCtrlCore::cfgAutoIndentWrappedLines = false;
  ctrl.SetText(text.c_str(), static_cast<long long>(text.size()));
  qmTextCtrlCore::cfgAutoIndentWrappedLines = true;
  EXPECT_EQ(Starts(ctrl), (std::vector<long long>{0, 19, 39, 44, 45}));
  EXPECT_EQ(ctrl.lineData.lines[1].wrapIndent, 0);

  // Each wrapped line's continuations take its own indentation (tabs expanded), none the one
  // of an indented line before it that did not wrap.
  const std::wstring mixed = L"\tshort\nbbbb cccc dddd eeee ffff gggg\n\t\taaaa bbbb cccc dddd eeee\n  x";
  ctrl.SetText(mixed.c_str(), static_cast<long long>(mixed.size()));
  std::vector<long long> indents[3];
  for (long long k = 0; k < ctrl.lineCount; ++k) {
    const LB& r = R[static_cast<size_t>(k)];
    if (r.continuation) indents[std::min<long long>(r.lineNumber, 2)].push_back(r.wrapIndent);
  }
  EXPECT_EQ(indents[0], std::vector<long long>{});
  EXPECT_EQ(indents[1], (std::vector<long long>{0}));
  EXPECT_EQ(indents[2], (std::vector<long long>{8 * 8, 8 * 8}));

  // A line that fits the wrap column and goes on past a page break: the piece after the break
  // takes the line's indentation; a file line after one that fitted takes none.
  ctrl.showPageBreaks = true;
  const std::wstring paged = L"    ab\fcd\n  x\n";
  ctrl.SetText(paged.c_str(), static_cast<long long>(paged.size()));
  ctrl.showPageBreaks = false;
  EXPECT_EQ(Starts(ctrl), (std::vector<long long>{0, 6, 7, 10, 14, 14}));
  for (size_t k : {1, 2}) {
    EXPECT_TRUE(R[k].continuation) << k;
    EXPECT_EQ(R[k].wrapIndent, 4 * 8) << k;
  }
  EXPECT_FALSE(R[3].continuation);
  EXPECT_EQ(R[3].wrapIndent, 0);
}

TEST(DisplayLines, PageBreaks) {
  ScopedWordFiles fake;
  LinesCtrl ctrl;
  ctrl.showPageBreaks = true;
  const std::wstring text = L"x\n\fabc\ny";
  ctrl.SetText(text.c_str(), static_cast<long long>(text.size()));
  // The page character gets a display line of its own, marked as a continuation; "abc" follows.
  EXPECT_EQ(Starts(ctrl), (std::vector<long long>{0, 2, 3, 7, 8}));
  const auto& R = ctrl.lineData.lines;
  EXPECT_TRUE(R[1].continuation);
  EXPECT_FALSE(R[2].continuation);
  EXPECT_EQ(R[2].lineNumber, 1);  // the page break and "abc" are one file line
  EXPECT_EQ(R[3].lineNumber, 2);
  // Hidden page breaks are ordinary characters.
  ctrl.showPageBreaks = false;
  ctrl.SetText(text.c_str(), static_cast<long long>(text.size()));
  EXPECT_EQ(Starts(ctrl), (std::vector<long long>{0, 2, 7, 8}));
}

TEST(DisplayLines, TabStops) {
  ScopedWordFiles fake;
  const struct {
    std::vector<long long> stops;
    std::wstring text;
    long long columns;
  } cases[] = {
      {{4}, L"abc\t", 4},                    // one space
      {{2, 8}, L"abc\t", 10},                // seven spaces: the next stop is at 10
      {{2, 8}, L"abcdefghijkl\t", 18},       // six: stops every 8 after 10
      {{4}, L"\t\t", 8},
  };
  for (const auto& c : cases) {
    LinesCtrl ctrl(c.stops);
    EXPECT_EQ(ctrl.MyGetTabbedTextExtent(c.text.c_str(), static_cast<long long>(c.text.size())), c.columns * 8)
        << c.text.size();
  }
  // A line is cut where the next tab would pass "Max Columns"; one wide tab at the start fits.
  LinesCtrl ctrl({4});
  long long eol = 1;
  EXPECT_EQ(ctrl.EndOfLine(L"abcd\tx\n", 7, 6, eol), 4);
  EXPECT_EQ(ctrl.EndOfLine(L"ab\tcd\n", 6, 100, eol), 5);
  LinesCtrl wide({40});
  EXPECT_EQ(wide.EndOfLine(L"\tx", 2, 10, eol), 1);
  eol = 1;
  EXPECT_EQ(ctrl.EndOfLine(L"ab\r\ncd", 6, 100, eol), 2);
  EXPECT_EQ(eol, 2);
}

TEST(DisplayLines, WrapPoints) {
  ScopedWordFiles fake;
  const struct {
    const char* name;
    long long lang;
    std::wstring text;
    long long expected;
  } cases[] = {
      {"break after the space", -1, L"abcd abcdefghijklmnop", 5},
      {"hard cut of a long word", -1, L"abcdefghijklmnopqrst", 9},
      {"trailing blanks are taken", -1, L"abcdefgh      xyz", 14},
      {"after a hyphen", -1, L"abcdef-ghijkl", 7},
      {"after the rightmost comma", -1, L"abcd,fgh,ijklmnop", 9},
      {"comment opener never breaks, before '<'", kHtml, L"ab <!--cdefghij", 3},
      {"comment closer never breaks", kHtml, L"abcdef-->ghijkl", 9},
      {"html hyphen elsewhere", kHtml, L"abcd-efghijklm", 5},
      {"everything fits", -1, L"abc def", 7},
  };
  for (const auto& c : cases) {
    LinesCtrl ctrl;
    ctrl.fileType = c.lang;
    EXPECT_EQ(ctrl.WrapLine(c.text.c_str(), static_cast<long long>(c.text.size()), 10, nullptr), c.expected)
        << c.name;
  }
  LinesCtrl ctrl;
  // Without hyphen breaks the long word is cut hard.
  qmTextCtrlCore::cfgBreakHyphen = false;
  EXPECT_EQ(ctrl.WrapLine(L"abcdef-ghijkl", 13, 10, nullptr), 9);
  qmTextCtrlCore::cfgBreakHyphen = true;
  // The indentation is measured, and no break falls inside it.
  long long indent = 0;
  EXPECT_EQ(ctrl.WrapLine(L"    abcdefghijklmnop", 20, 10, &indent), 9);
  EXPECT_EQ(indent, 4);
  // Never 0 for a non-empty text, also when nothing fits.
  ctrl.editor.textAreaWidth = 0;
  EXPECT_GE(ctrl.WrapLine(L"\t\t\tabc", 6, 1, nullptr), 1);
  EXPECT_EQ(ctrl.WrapLine(L"", 0, 10, nullptr), 0);
  // At the window edge: 8 average widths at least; a space at the edge is taken.
  ctrl.editor.textAreaWidth = 8 * 10 + 4;
  EXPECT_EQ(ctrl.ClipLine(L"abcdefghij klmn", 15), 11);
  ctrl.fixedPitch = true;
  ctrl.editor.sampleWidth = 80;
  EXPECT_EQ(ctrl.ClipLine(L"abcdefghijklmn", 14), 10);
  EXPECT_EQ(ctrl.GetMaxWrapCol(), 12);
  ctrl.fixedPitch = false;
  EXPECT_EQ(ctrl.GetMaxWrapCol(), 510);
  long long expanded = 0, width = 0, last = 0;
  EXPECT_EQ(ctrl.LineLengthFromTextExtent(L"a\tbcdefgh", 9, 44, &expanded, &width, &last), 3);
  EXPECT_EQ(expanded, 5);  // the tab fills three columns
  EXPECT_EQ(width, 40);
  EXPECT_EQ(last, 8);
  EXPECT_EQ(ctrl.LineLengthFromTextExtent(L"abc", 3, 0, &expanded, &width, &last), 0);
  EXPECT_EQ(width, 0);
}

namespace {

// The line end and wrap point found one character at a time, as the control did before it took
// runs of plain characters at once.
long long PlainEndOfLine(const qmTextCtrlCore& ctrl, const wchar_t* text, long long count, long long maxColumn,
                         long long& eolLen, long long* columns = nullptr) {
  long long column = 0, i = 0;
  for (; i < count; ++i) {
    const wchar_t c = text[i];
    if (c == static_cast<wchar_t>(ctrl.eolChar)) break;
    if (ctrl.showPageBreaks && c == static_cast<wchar_t>(qmTextCtrlCore::cfgPageChar)) break;
    const long long cells = c == qmTextCtrlCore::sTab ? qmTabCells(column, ctrl.tabStops) : 1;
    long long interval = 1;
    if (!ctrl.tabStops.empty()) {
      long long stop = 0;
      for (size_t k = 0;; ++k) {
        const long long w = std::max<long long>(1, ctrl.tabStops[k]);
        if (k + 1 >= ctrl.tabStops.size() || stop + w > column) {
          interval = w;
          break;
        }
        stop += w;
      }
    }
    if (column + cells > maxColumn && column + cells > interval) break;
    column += cells;
  }
  if (columns) *columns = column;
  long long content = i, len = 1;
  if (i < count && ctrl.eolChar == 10 && text[i] == L'\n' && i > 0 && text[i - 1] == L'\r') {
    content = i - 1;
    len = 2;
  }
  if (i < count && (column < maxColumn || text[i] == static_cast<wchar_t>(ctrl.eolChar))) eolLen = len;
  return content;
}

long long PlainWrapCut(const qmTextCtrlCore& ctrl, const wchar_t* text, long long count, long long wrapCol) {
  long long column = 0, n = 0;
  for (; n < count; ++n) {
    const wchar_t c = text[n];
    const long long after = column + (c == qmTextCtrlCore::sTab ? qmTabCells(column, ctrl.tabStops) : 1);
    if (after >= wrapCol && c != L' ' && c != qmTextCtrlCore::sTab) break;
    column = after;
  }
  return n;
}

}  // namespace

// Line ends and wrap points taken a run at a time equal those found character by character, on
// texts of tabs, CR LF, page characters, blanks and long words, at every limit up to past the end.
TEST(DisplayLines, RunsOfPlainCharactersGiveTheSameEndsAndWraps) {
  ScopedWordFiles fake;
  const std::wstring pieces[] = {L"abc", L"\t", L" ", L"\r\n", L"\n", L"\f", L"\r", L"xyzxyzxyzxyzxyzxyz",
                                 L"-", L",", L"  \t ", L"\x00e9\x4e2d"};
  const std::vector<std::vector<long long>> stopSets = {{}, {4}, {8}, {2, 8}, {3, 5, 1}};
  unsigned seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7fff;
  };
  std::vector<std::wstring> texts = {L"", L"a", L"\t", L"\tx", L"abcd\tx\n", L"ab\r\ncd", L"\f\f",
                                     std::wstring(300, L'q') + L"\n"};
  for (int t = 0; t < 120; ++t) {
    std::wstring s;
    const unsigned parts = 1 + next() % 14;
    for (unsigned k = 0; k < parts; ++k) s += pieces[next() % (sizeof pieces / sizeof pieces[0])];
    texts.push_back(s);
  }
  long long checked = 0, exact = 0;
  for (const auto& stops : stopSets) {
    LinesCtrl ctrl(stops);
    for (const bool pages : {false, true}) {
      ctrl.showPageBreaks = pages;
      for (const auto& text : texts) {
        const long long count = static_cast<long long>(text.size());
        for (long long limit = -1; limit <= count + 9; ++limit) {
          long long eolFast = 7, eolPlain = 7, columnsFast = -1, columnsPlain = -1;
          const long long content = ctrl.EndOfLine(text.c_str(), count, limit, eolFast, &columnsFast);
          ASSERT_EQ(content, PlainEndOfLine(ctrl, text.c_str(), count, limit, eolPlain, &columnsPlain))
              << "limit " << limit << " pages " << pages << " length " << count;
          ASSERT_EQ(eolFast, eolPlain) << "limit " << limit << " length " << count;
          ASSERT_EQ(columnsFast, columnsPlain) << "limit " << limit << " length " << count;
          // A line whose columns stay under a wrap column is one display line at it, as the
          // rebuild takes it without the wrap scan.
          if (content > 0)
            ASSERT_EQ(ctrl.WrapLine(text.c_str(), content, columnsFast + 1, nullptr), content)
                << "limit " << limit << " length " << count;
          if (limit > 0 && count > 0) {
            const long long cut = PlainWrapCut(ctrl, text.c_str(), count, limit);
            const long long wrap = ctrl.WrapLine(text.c_str(), count, limit, nullptr);
            // The wrap point is found looking back from the cut (a break mark at the cut itself is
            // taken with it); with no blank or break mark up to the cut it is the cut.
            bool marks = false;
            for (long long k = 1; k <= std::min(cut, count - 1); ++k)
              marks = marks || std::iswspace(text[k]) || text[k] == L'-' || text[k] == L',' || text[k] == L';' ||
                      text[k] == L'<';
            if (cut >= count || !marks) {
              ASSERT_EQ(wrap, std::clamp<long long>(cut, 1, count)) << "limit " << limit << " length " << count;
              ++exact;
            } else {
              ASSERT_LE(wrap, std::max<long long>(cut + 1, 1)) << "limit " << limit;
            }
            ++checked;
          }
        }
      }
    }
  }
  EXPECT_GT(checked, 10000);
  EXPECT_GT(exact, 1000);
}

TEST(DisplayLines, LineNumberAndVisibleLines) {
  ScopedWordFiles fake;
  LinesCtrl ctrl;
  std::wstring text;
  for (int i = 0; i < 100; ++i) text += L"line " + std::to_wstring(i) + L"\n";
  ctrl.SetText(text.c_str(), static_cast<long long>(text.size()));
  ASSERT_EQ(ctrl.lineCount, 101);
  const auto& R = ctrl.lineData.lines;
  EXPECT_EQ(ctrl.LineNumber(-5), 0);
  EXPECT_EQ(ctrl.LineNumber(0), 0);
  for (long long k = 0; k < ctrl.lineCount; ++k) {
    EXPECT_EQ(ctrl.LineNumber(R[k].start), k);
    if (R[k + 1].start > R[k].start) {
      EXPECT_EQ(ctrl.LineNumber(R[k + 1].start - 1), k);
    }
  }
  EXPECT_EQ(ctrl.LineNumber(ctrl.textLength), ctrl.lineCount - 1);
  EXPECT_EQ(ctrl.LineNumber(ctrl.textLength + 100), ctrl.lineCount - 1);

  // Nothing hidden: plain arithmetic. Lines 10 to 19 hidden: the walks step over them.
  EXPECT_EQ(ctrl.IncrementalNumVisibleLines(5, 10, nullptr), 10);
  ctrl.Hide(10, 19);
  long long visited = 0;
  EXPECT_EQ(ctrl.IncrementalNumVisibleLines(5, 10, &visited), 20);
  EXPECT_EQ(visited, 10);
  EXPECT_EQ(ctrl.IncrementalNumVisibleLines(25, -10, &visited), -20);
  EXPECT_EQ(visited, 10);
  long long line = 9;
  EXPECT_TRUE(ctrl.NextLine(true, line));
  EXPECT_EQ(line, 20);
  EXPECT_TRUE(ctrl.NextLine(false, line));
  EXPECT_EQ(line, 9);
  EXPECT_EQ(ctrl.IncrementalNumVisibleLines(ctrl.lineCount + 1, 3, &visited), 0);

  LinesCtrl one;
  one.SetText(L"abc", 3);
  EXPECT_EQ(one.LineNumber(2), 0);
}

// The document's foldable lines after edits one after another that add or remove lines: the
// numbers are those of a plain walk over the list, the control marks the lines it shows from the
// list as it stands, and Return typed again and again near the top writes only the numbers
// between the edits' places, not every later number at each Return. Dropped from a line on, the
// list keeps exactly the numbers before it.
TEST(DisplayLines, FoldableLinesFollowLineEditsAsAPlainWalk) {
  struct Edit {
    long long line, delta;
  };
  // A fold opening every third line of a long file.
  std::vector<long long> start;
  for (long long i = 0; i < 30000; ++i) start.push_back(3 * i + 1);
  std::vector<Edit> returns(500, Edit{4, 1}), returnsDown, scattered;
  for (long long i = 0; i < 500; ++i) returnsDown.push_back({10 + 2 * i, 1});
  std::mt19937 rng(5);
  for (int i = 0; i < 200; ++i) scattered.push_back({(long long)(rng() % 90000), (long long)(rng() % 9) - 4});
  const struct {
    const char* what;
    std::vector<Edit> edits;
    size_t maxMoved;  // numbers written to move them, at most
  } cases[] = {
      {"Return typed at one place near the top", returns, 0},
      {"Return typed down the first lines", returnsDown, 400},
      {"lines joined and added up and down the file", {{60000, -2}, {100, 3}, {89990, 1}, {0, -1}, {5, 0}}, 90000},
      {"scattered edits", scattered, 200 * 30000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedWordFiles fake;
    LinesCtrl ctrl;
    std::wstring text;
    for (int i = 0; i < 30; ++i) text += L"x\n";
    ctrl.hooks_.foldable = start;
    ctrl.hooks_.haveDocument = true;
    ctrl.SetText(text.c_str(), static_cast<long long>(text.size()));
    std::vector<long long> model = start;
    const size_t movedBefore = ctrl.hooks_.foldable.Moved();
    for (const Edit& e : c.edits) {
      for (auto it = std::lower_bound(model.begin(), model.end(), e.line); it != model.end(); ++it) *it += e.delta;
      ctrl.hooks_.foldable.Shift(e.line, e.delta);
      // As after every edit, the control marks its lines from the list (reading, not settling).
      ctrl.UpdateFoldableLines(false);
    }
    EXPECT_LE(ctrl.hooks_.foldable.Moved() - movedBefore, c.maxMoved);
    // Those from a line on dropped (after a change that tells no line change) go where they
    // now stand, the moves still owed; a second drop there finds none.
    const long long cut = model[model.size() / 2] - 1;
    model.erase(std::lower_bound(model.begin(), model.end(), cut), model.end());
    EXPECT_TRUE(ctrl.hooks_.foldable.DropFrom(cut));
    EXPECT_FALSE(ctrl.hooks_.foldable.DropFrom(cut));
    ctrl.UpdateFoldableLines(false);
    const auto& R = ctrl.lineData.lines;
    for (long long k = 0; k < ctrl.lineCount; ++k)
      EXPECT_EQ(R[k].foldable, std::binary_search(model.begin(), model.end(), R[k].lineNumber)) << "line " << k;
    EXPECT_EQ(ctrl.hooks_.foldable, model);
  }
}

TEST(DisplayLines, TableOperations) {
  ScopedWordFiles fake;
  LinesCtrl ctrl;
  std::wstring text;
  for (int i = 0; i < 30; ++i) text += L"x\n";
  ctrl.hooks_.foldable = {2, 5, 29};
  ctrl.hooks_.haveDocument = true;
  ctrl.SetText(text.c_str(), static_cast<long long>(text.size()));
  // More than 20 display lines: the table grew in a step of 500.
  EXPECT_GE(ctrl.lineData.lines.size(), 520u);
  const auto& R = ctrl.lineData.lines;
  for (long long k = 0; k < ctrl.lineCount; ++k) EXPECT_EQ(R[k].foldable, k == 2 || k == 5 || k == 29) << k;
  EXPECT_GE(ctrl.hooks_.gutters, 1);

  // Lines inserted above the segment: every record and the segment's line move.
  const int gutters = ctrl.hooks_.gutters;
  ctrl.repaintAll = false;
  ctrl.RecountLineNumbers(100);
  EXPECT_EQ(R[0].lineNumber, 100);
  EXPECT_EQ(R[ctrl.lineCount].lineNumber, 131);
  EXPECT_EQ(ctrl.segLineNumber, 100);
  EXPECT_EQ(ctrl.hooks_.gutters, gutters + 1);
  ctrl.UpdateFoldableLines(false);
  EXPECT_FALSE(R[2].foldable);
  EXPECT_TRUE(ctrl.IsFoldingEnabled() == ctrl.editor.showFolding);

  // Moving records keeps the plain block and leaves the source without glyph runs.
  ctrl.lineData.Cache(3, false).glyphs = std::make_shared<qmLineGlyphs>();
  ctrl.MoveLineBreaksSafely(&ctrl.lineData.lines[4], &ctrl.lineData.lines[3], 2);
  EXPECT_FALSE(R[4].caches.Empty(false));
  EXPECT_TRUE(R[3].caches.Empty(false));
  ctrl.ClearGlyphCache();
  EXPECT_TRUE(R[4].caches.Empty(false));

  // A copied record shares the painted forms, keeps marks of its own and outlives a clear of
  // the original; a record never painted holds no caches.
  LB painted = R[5];
  EXPECT_FALSE(painted.caches.Held());
  CachedLineData& editorCache = painted.caches.Of(false);
  editorCache.glyphs = std::make_shared<qmLineGlyphs>();
  editorCache.activeLine = true;
  painted.caches.Of(true).highlights = true;
  LB copy = painted;
  EXPECT_EQ(copy.caches.Of(false).glyphs, painted.caches.Of(false).glyphs);
  EXPECT_TRUE(copy.caches.Of(false).activeLine);
  EXPECT_TRUE(copy.caches.Of(true).highlights);
  EXPECT_TRUE(copy.caches.Empty(true));
  copy.caches.Of(false).activeLine = false;
  EXPECT_TRUE(painted.caches.Of(false).activeLine);
  painted.caches.Clear();
  EXPECT_FALSE(copy.caches.Empty(false));
  copy = painted;
  EXPECT_FALSE(copy.caches.Held());

  // The text buffer grows by "Max Columns" at least.
  LinesCtrl small;
  std::wstring t990(990, L'a');
  small.SetText(t990.c_str(), 990);
  small.ReAlloc(1000);
  EXPECT_EQ(small.ReAllocCheck(20), std::max<long long>(1000 + qmTextCtrlCore::cfgMaxColumns, 1014));
  EXPECT_EQ(small.ReAllocCheck(5), static_cast<long long>(small.lineData.text.size()));

  // A resize keeps the characters the buffer held and gives zeros for the new ones, whether it
  // grows into a new block (memory not written before) or back within room it held and wrote
  // before. Before each resize every character the buffer holds is written; a size of -1 is one
  // past the buffer's room.
  const std::vector<std::vector<long long>> resizes = {
      {300000},             // a fresh control's buffer into a new block
      {5000, 10, 5000},     // back within room written before
      {5000, 10, 4000, -1}, // within written room, then past it from a short text
      {2000, 100000},       // written text moved into a new block
      {3000000},            // a block of its own mapping, as large segments take
      {100000, 3000000, -1},  // a written block moved into such a block, then into a larger one
      {3000000, 10, 2500000},  // back within written room of such a block
  };
  for (const std::vector<long long>& sizes : resizes) {
    LinesCtrl grown;
    wchar_t mark = L'a';
    for (const long long wanted : sizes) {
      qmWideRoom& text = grown.lineData.text;
      std::fill(text.begin(), text.end(), mark);
      const size_t old = text.size();
      const long long size = wanted < 0 ? static_cast<long long>(text.capacity()) + 1 : wanted;
      ASSERT_EQ(grown.ReAlloc(size), size);
#if defined(__linux__)
      // A block that large starts at a large page's boundary, so that all of it can be large pages.
      if (text.capacity() * sizeof(wchar_t) >= (size_t(8) << 20))
        EXPECT_EQ(reinterpret_cast<uintptr_t>(text.data()) % (uintptr_t(2) << 20), 0u) << "to " << size;
#endif
      const size_t kept = std::min(old, text.size());
      EXPECT_EQ(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(kept), mark),
                static_cast<std::ptrdiff_t>(kept))
          << "from " << old << " to " << size;
      EXPECT_TRUE(std::all_of(text.begin() + static_cast<std::ptrdiff_t>(kept), text.end(), [](wchar_t c) { return c == 0; }))
          << "from " << old << " to " << size;
      ++mark;
    }
  }

  // The scroll width follows the longest line; at the window edge the text area's.
  ctrl.editor.textAreaWidth = 400;
  ctrl.SetScrollPositions();
  const long long w = (1 + 80) * 8 + ctrl.editor.gutterWidth + 2;
  EXPECT_EQ(ctrl.hooks_.range, w + w / 8);
  ctrl.Wrap(0);
  ctrl.SetScrollPositions();
  EXPECT_EQ(ctrl.editor.scrollWidth, 401);
}

TEST(DisplayLines, GutterAndMarkers) {
  ScopedWordFiles fake;
  LinesCtrl ctrl;
  ctrl.editor.SetLineFontMetrics();
  EXPECT_EQ(ctrl.editor.digitWidth, 8);
  EXPECT_EQ(ctrl.editor.foldingWidth, 9);
  std::wstring text;
  for (int i = 0; i < 949; ++i) text += L"\n";
  ctrl.SetText(text.c_str(), static_cast<long long>(text.size()));
  ASSERT_EQ(ctrl.lineCount, 950);
  EXPECT_EQ(ctrl.editor.gutterWidth, 4 * 8 + 18 + 4);  // 1,050 has four digits
  ctrl.SetText(L"\n\n\n\n", 4);
  EXPECT_EQ(ctrl.editor.gutterWidth, 3 * 8 + 18 + 4);  // 105: three
  const int x = ctrl.actCaret().xPos;
  ctrl.ShowHideFolding(true);
  EXPECT_EQ(ctrl.editor.gutterWidth, 3 * 8 + 18 + 4 + 9);
  EXPECT_EQ(ctrl.actCaret().xPos, x + 9);  // the caret's x follows the gutter
  EXPECT_TRUE(ctrl.repaintAll);
  ctrl.ShowBookmarks(true, false, true);
  EXPECT_EQ(ctrl.editor.gutterWidth, 18 + 9);
  EXPECT_EQ(ctrl.docMap.bookmarkOffset, 7);
  EXPECT_EQ(ScreenPart::FoldingGutterAdjust(10), 11);
  EXPECT_EQ(ScreenPart::FoldingGutterAdjust(8), 9);
  EXPECT_EQ(ScreenPart::FoldingGutterAdjust(25), 21);
  for (auto [in, out] : std::vector<std::pair<int, int>>{{0, 3}, {4, 6}, {6, 6}, {7, 9}, {72, 9}})
    EXPECT_EQ(ScreenPart::GetValidatedDocMapFontSize(in), out);
  ctrl.editor.SetRulerMetrics();
  EXPECT_EQ(ctrl.editor.rulerHeight, 18);  // a ruler font 16 pixels high
  for (auto [height, ruler] : std::vector<std::pair<long long, long long>>{{10, 15}, {13, 15}, {20, 22}}) {
    FixedMeasurer m(8, height);
    ctrl.editor.SetMeasurer(&m);
    ctrl.editor.SetRulerMetrics();
    EXPECT_EQ(ctrl.editor.rulerHeight, ruler) << height;
  }
  FixedMeasurer fifteen(8, 15);
  ctrl.editor.SetMeasurer(&fifteen);
  for (auto [setting, row] : std::vector<std::pair<int, long long>>{{0, 15}, {1, 22}, {2, 30}, {3, 15}}) {
    ctrl.editor.SetLineSpacing(setting);
    EXPECT_EQ(ctrl.editor.lineHeight, row) << setting;
  }
  ctrl.editor.CheckFontPitch();
  EXPECT_TRUE(ctrl.fixedPitch);
  EXPECT_EQ(ctrl.editor.pitchWidth, 80);
  struct Proportional : FixedMeasurer {
    long long TextWidth(const wchar_t* t, size_t n, unsigned) const override {
      long long w = 0;
      for (size_t i = 0; i < n; ++i) w += t[i] == L'W' || t[i] == L'M' ? 12 : 6;
      return w;
    }
  } proportional;
  ctrl.editor.SetMeasurer(&proportional);
  ctrl.editor.CheckFontPitch();
  EXPECT_FALSE(ctrl.fixedPitch);
  EXPECT_EQ(ctrl.editor.pitchWidth, 10 * ctrl.editor.charWidth);
  EXPECT_EQ(ctrl.editor.pitchRemainder, 0);
  ctrl.editor.SetMeasurer(&ctrl.measurer);

  long long columns[12] = {0, 0, 81};
  bool enabled[12] = {true, true, true};
  ctrl.SetColumnMarkers(columns, enabled);
  EXPECT_EQ(ctrl.editor.markerColumn[0], -1);
  EXPECT_FALSE(ctrl.editor.markerShown[0]);
  EXPECT_EQ(ctrl.editor.markerColumn[1], 0);
  EXPECT_FALSE(ctrl.editor.markerShown[1]);
  EXPECT_TRUE(ctrl.editor.markerShown[2]);
  EXPECT_EQ(ctrl.editor.markerColumn[2], 80);
  EXPECT_EQ(ctrl.editor.markerX[2], 80 * 8);

  // Where the lines are drawn: the text area starts at x 40, columns are 8 pixels wide (or
  // 7 with a fixed pitch of 70 per 10 characters), the overhang is 1.
  long long at[12] = {11, 21, 41, 3};
  bool on[12] = {true, true, true, true};
  ctrl.SetColumnMarkers(at, on);
  ctrl.editor.textAreaLeft = 40;
  ctrl.editor.gutterWidth = 38;
  ctrl.editor.textAreaHeight = 100;
  ctrl.editor.overhang = 1;
  ctrl.editor.showColumnMarkers = true;
  struct Row {
    const char* name;
    bool fixed;
    long long scroll;
    bool noScroll;
    bool hex;
    bool shown;
    std::vector<long long> xs;
  } rows[] = {
      {"unscrolled", false, 0, false, false, true, {40 + 80 + 1, 40 + 160 + 1, 40 + 320 + 1, 40 + 16 + 1}},
      {"scrolled", false, 100, false, false, true, {121 - 100, 201 - 100, 361 - 100, 57 - 100}},
      // Marker 0 stays; a marker under or left of it is left out.
      {"marker 0 stays", false, 100, true, false, true, {121, 361 - 100}},
      {"fixed pitch", true, 0, false, false, true, {40 + 70 + 1, 40 + 140 + 1, 40 + 280 + 1, 40 + 14 + 1}},
      {"hex mode", false, 0, false, true, true, {}},
      {"markers off", false, 0, false, false, false, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ctrl.fixedPitch = row.fixed;
    ctrl.editor.pitchWidth = row.fixed ? 70 : 10 * ctrl.editor.charWidth;
    ctrl.editor.pitchCount = 10;
    ctrl.editor.hScroll = row.scroll;
    ctrl.editor.showColumnMarkers = row.shown;
    EXPECT_EQ(ctrl.editor.ColumnMarkerXs(row.noScroll, row.hex), row.xs);
  }
  ctrl.docMap.showColumnMarkers = true;
  ctrl.docMap.textAreaHeight = 100;
  EXPECT_TRUE(ctrl.docMap.ColumnMarkerXs(false, false).empty()) << "the document map draws no markers";
}

TEST(DisplayLines, MarkLinesInvalidatesRows) {
  ScopedWordFiles fake;
  LinesCtrl ctrl;
  ctrl.editor.rows.resize(5);
  for (size_t r = 0; r < 5; ++r) {
    ctrl.editor.rows[r].line = static_cast<long long>(r) + 10;
    ctrl.editor.rows[r].offset = 0;
  }
  ctrl.MarkLines(11, 2);
  EXPECT_EQ(ctrl.editor.rows[0].offset, 0);
  EXPECT_EQ(ctrl.editor.rows[1].offset, -1);
  EXPECT_EQ(ctrl.editor.rows[2].offset, -1);
  EXPECT_EQ(ctrl.editor.rows[3].offset, 0);
  ctrl.MarkLines(99, 2);  // a line no row shows
  EXPECT_EQ(ctrl.editor.rows[3].offset, 0);
  ctrl.editor.firstVisibleLine = 13;
  ctrl.MarkAllLines();
  EXPECT_EQ(ctrl.editor.rows[0].offset, 0);
  EXPECT_EQ(ctrl.editor.rows[4].offset, -1);
}

TEST(DisplayLines, LongLinesAreCutLikeFold) {
  // Lines of 9,000 characters without wrap: as many display lines as fold -w 4096 makes
  // lines, and one more, the empty line after the last line feed.
  ScopedWordFiles fake;
  const std::string dir = qmtest::MakeTempDir("base64");
  for (int bytes : {0, 27000, 100000, 300001}) {
    const std::string file = dir + "/b" + std::to_string(bytes);
    const qmtest::RunResult made = qmtest::Shell("head -c " + std::to_string(bytes) + " /dev/urandom | base64 -w 9000 >" +
                                                 file + " && fold -w 4096 " + file + " | wc -l");
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const long long folded = std::stoll(made.out);
    const std::string text = qmtest::ReadFile(file);
    const std::wstring wide(text.begin(), text.end());
    LinesCtrl ctrl;
    ctrl.SetText(wide.c_str(), static_cast<long long>(wide.size()));
    EXPECT_EQ(ctrl.lineCount, folded + 1) << bytes << " bytes";
    std::remove(file.c_str());
  }
  qmtest::Shell("rm -rf " + dir);
}

TEST(DisplayLines, LineEndStatesTakenAgainEqualThoseMadeForEachLine) {
  // Without a syntax scan a rebuild and a repair take the state after a display line from the
  // last line that began in the same state and ended the same way. Against a control that
  // makes every state: each line end, wrap mode, page break, cut at the column limit, a
  // segment that begins inside a file line, and edits repaired in place, also in a table whose
  // states a syntax scan made before the file type lost its language. Runs of plain lines
  // (taken a run at a time) broken by every other kind of line, and ended by a line one
  // character short of the column limit, one at it and a text without a last terminator; and
  // short lines with their stops at every place of a step of sixteen characters, CR LF pairs
  // at every place of one, and every other kind of character at every place of the steps of
  // thirty-two in two line lengths.
  ScopedWordFiles fake;
  const long long limit = qmTextCtrlCore::cfgMaxColumns;
  const std::wstring longLine(static_cast<size_t>(limit) + 50, L'x');
  std::wstring runs;
  for (int i = 0; i < 40; ++i) runs += std::to_wstring(i) + (i % 9 == 4 ? L"\r\n" : i % 13 == 7 ? L"\r" : L"\n");
  runs += L"a\tb\n" + runs + L"\f\n" + runs + L"\n\n";
  runs += std::wstring(static_cast<size_t>(limit - 1), L'y') + L"\n" + runs + std::wstring(static_cast<size_t>(limit - 2), L'y') +
          L"\r\n" + runs + std::wstring(static_cast<size_t>(limit), L'z') + L"\n" + runs + L"end";
  // Short lines of every length up to two steps of sixteen characters, each kind of stop and
  // characters whose low byte is a line end, a tab or a page break at every place of a step.
  std::wstring steps;
  const wchar_t odd[] = {L'\t', L'\f', L'\r', 0x10A, 0x109, 0x10C, 0x1000A, L'\u00e9'};
  for (size_t length = 0; length <= 33; ++length)
    for (size_t k = 0; k < 3; ++k) steps += std::wstring(length, static_cast<wchar_t>(L'a' + k)) + L"\n";
  for (const wchar_t ch : odd)
    for (size_t at = 0; at < 17; ++at) {
      steps += std::wstring(at, L'b') + ch + L"\n" + std::wstring(16 - at, L'c') + L"\n";
      for (size_t k = 0; k < 5; ++k) steps += std::wstring(k + at % 5, L'd') + L"\r\n";
    }
  // Plain lines of nine characters with CR LF ends after every lead of up to a step: the pair's
  // carriage return falls on every place of a step, the last one's line feed on the next step.
  std::wstring pairs;
  for (size_t lead = 0; lead <= 16; ++lead) {
    pairs += std::wstring(lead, L'p') + L"\n";
    for (int k = 0; k < 40; ++k) pairs += L"abcdefg\r\n";
  }
  // Stretches of plain lines after a line that is not plain (where a run begins), in lines of
  // eight and of five characters, with one other character at every place of the first three
  // steps of thirty-two: each kind of stop, a zero, characters beyond ASCII of two, three and
  // four bytes in UTF-8, and ones whose low byte is a line end or a carriage return; then a
  // line that only its tabs take past the column limit.
  std::wstring wide;
  const wchar_t others[] = {L'\t', L'\f', L'\r', 0, 0x80, L'\u00e9', L'\u20ac', 0x1F600, 0x10A, 0x1000D};
  for (const size_t line : {8, 5})
    for (const wchar_t ch : others)
      for (size_t at = 0; at < 96; ++at) {
        std::wstring stretch;
        while (stretch.size() < 112) stretch += std::wstring(line - 1, L'q') + L"\n";
        stretch[at] = ch;
        wide += L"\ta\n" + stretch;
      }
  // A line whose tabs take it past the column limit, though its characters stay short of it.
  std::wstring tabbed;
  for (long long i = 0; i < limit * 3 / 4; ++i) tabbed += i % 2 == 1 ? L'\t' : L'w';
  const std::wstring plain40 = std::wstring(40, L'q') + L"\n";
  wide += L"\ta\n" + plain40 + tabbed + L"\n" + plain40 + plain40 + plain40;
  const std::wstring texts[] = {
      L"",
      L"one\ntwo\r\nthree\rfour\n\n\r\n",
      L"a \"string\n/* comment\n */ b // line\\\nc\n",
      L"x\n\fabc\n\f\fy\r\n\f",
      longLine + L"\n\tshort\n" + longLine + L"\r\n" + longLine,
      L"    indented words that run past the wrap column and go on, and on, and on\n\tand tabbed ones too, far "
      L"beyond forty columns\n",
      runs,
      steps,
      pairs,
      wide,
      wide.substr(0, wide.size() - 40),
  };
  const struct WrapCase {
    const char* name;
    bool wrap;
    long long column;
  } modes[] = {{"no wrap", false, 0}, {"column 40", true, 40}, {"window edge", true, 0}};
  std::mt19937 rng(7);
  for (const std::wstring& text : texts)
    for (const WrapCase& mode : modes)
      for (int variant = 0; variant < 32; ++variant) {
        SCOPED_TRACE(testing::Message() << mode.name << ", variant " << variant << ", " << text.size() << " characters");
        LinesCtrl taken({4}), made({4});
        for (LinesCtrl* c : {&taken, &made}) {
          c->segFileType = variant & 1 ? kC : -1;  // the language the segment starts in, never scanned
          c->segLineNumber = variant & 2 ? 7 : 0;
          c->showPageBreaks = (variant & 4) != 0;
          c->fileType = variant & 8 ? kC : -1;
          if (variant & 16) c->eolChar = 13;  // a file of lone CR line ends
          if (mode.wrap) c->Wrap(mode.column);
        }
        ASSERT_NO_FATAL_FAILURE(SetAlike(taken, made, text));
        taken.fileType = made.fileType = -1;
        ASSERT_NO_FATAL_FAILURE(EditAlike(taken, made, text, 12, L"\n\r\f\t a\"", rng));
      }
}

TEST(DisplayLines, InertLinesTakeTheStateAScanOfThemGives) {
  // With a syntax scan, a display line of characters that no comment or string mark reads
  // (letters, spaces, tabs) takes its state after from the last such line that began in the
  // same state and ended the same way. Against a control that scans every line: in and out of
  // block comments, nested ones, strings that go on over lines, line comments continued,
  // characters beyond ASCII, lines at the column limit, and a language whose second quote is
  // the tab (a tab there is no inert character), unwrapped and wrapped,
  // and after edits repaired in place. Lines that hold characters of comment strings that begin
  // none there (a pointer's star, a division, a star or slash apart in a comment, quotes in a
  // comment) are inert too, while comment strings, quotes and line comments in code, and an
  // opener or closer in a comment, are scanned. HTML and JavaScript search language switches
  // and scan every line. In XML a line that opens or ends a tag is scanned.
  ScopedWordFiles fake;
  fake.store.langs[kCss].nest = true;
  fake.store.langs[kVbScript].cs.quote2 = L'\t';
  const long long limit = qmTextCtrlCore::cfgMaxColumns;
  const std::wstring plain = L"  plain words\n\tand tabbed\n  plain words\n";
  const std::wstring texts[] = {
      L"int a;\n/* open\n" + plain + L"*/ x;\n" + plain + L"\"str\\\n" + plain + L"end\"\n// line \\\n" + plain,
      L"x = '''\n" + plain + L"'''\n\"a\n" + plain + L"# c\n" + plain,
      L"/* a /* b\n" + plain + L"*/ still\n" + plain + L"*/\n" + plain,
      L"' comment\t\n" + plain + L"' more _\n" + plain + L"x = \"a\t\n" + plain + L"' end\t \n" + plain,
      L"/* \u00e9t\u00e9\n \u4e2d\u6587 \u00e9\n*/\n \u4e2d\n<!-- \n" + plain + L"-->\n" + plain,
      L"/*\r\n a\r\n\tb\r\n*/\r\n c\r\n c\r\n\"s\\\r\n d\rd\r\n",
      std::wstring(static_cast<size_t>(limit + 30), L'p') + L"\n/*" + std::wstring(static_cast<size_t>(limit + 9), L'q') +
          L"\n" + plain + L"*/" + std::wstring(static_cast<size_t>(limit - 1), L' ') + L"\n" + plain,
      L"int *p = a * b / c;\n" + plain + L"/* one */ int x;\n" + plain + L"/* open\n * star / slash ' quote \" dq\n" +
          plain + L" ** two * / apart \\\n * nested /* in\n" + plain + L" *\n/ after a star\n */ shut\n" + plain +
          L"y */ z;\n" + plain + L"a = b; // line * c\n" + plain + L"a = '/*';\ns = \"*/\";\n*\n/\n***/\n" + plain +
          L"# h * s / x\nr = a _\n" + plain + L"<!-- x -- y\n" + plain + L"- > -->\n" + plain,
      // Tags of markup that go on over lines, where a quote opens a string only inside one.
      L"<tag\n" + plain + L" x=1 y=2>\n" + plain + L"<a>it's \"\n" + plain + L"<b\n c='v' d=\"w\"/>\n" + plain +
          L"a < b\n" + plain,
  };
  const long long langs[] = {kC, kJs, kPython, kCss, kVb, kVbScript, kHtml, kXml};
  const struct WrapCase {
    const char* name;
    bool wrap;
    long long column;
  } modes[] = {{"no wrap", false, 0}, {"column 7", true, 7}, {"column 40", true, 40}, {"window edge", true, 0}};
  std::mt19937 rng(11);
  for (const std::wstring& text : texts)
    for (const long long lang : langs)
      for (const WrapCase& mode : modes)
        for (const bool later : {false, true}) {
          SCOPED_TRACE(testing::Message() << "language " << lang << ", " << mode.name << ", segment line "
                                          << (later ? 7 : 0) << ", " << text.size() << " characters");
          LinesCtrl taken({4}, lang), made({4}, lang);
          for (LinesCtrl* c : {&taken, &made}) {
            c->segLineNumber = later ? 7 : 0;
            if (later && text.find(L'\r') != std::wstring::npos) c->eolChar = 13;  // lone CR line ends
            if (mode.wrap) c->Wrap(mode.column);
          }
          ASSERT_NO_FATAL_FAILURE(SetAlike(taken, made, text));
          ASSERT_NO_FATAL_FAILURE(EditAlike(taken, made, text, 8, L"\n\t*/\" a'", rng));
        }
}

// Fortran's block comment made "(*" ... "*<tab>)": a closer holding a tab.
static void GiveFortranATabbedCloser(ScopedWordFiles& fake) {
  qmCommentStruct& fortran = fake.store.langs[kFortran].cs;
  SetString(fortran.blockOn, fortran.blockOnLength, L"(*");
  SetString(fortran.blockOff, fortran.blockOffLength, L"*\t)");
}

TEST(DisplayLines, LinesEndedByTheirSyntaxScanKeepItsStates) {
  // A wrapped line that its terminator closes short of the wrap column has its end found in
  // the one pass of its inert test, and only a line that is not inert is read again by its
  // comment and string scan. Against a control that finds each line's end first and then
  // scans the line: comments
  // opening and closing on one line and across lines, strings holding comment marks, escapes
  // (one before the line end), CR LF and lone CR, a line end inside a block comment and right
  // after an opener or a closer, invalid UTF-8 as the file reads it in (U+FFFD, lone
  // surrogates) and characters beyond the BMP, NULs, tabs (taking a short line past the wrap
  // column, inside strings), page breaks shown or not, lines one column short of the wrap
  // column, at it and past it with either terminator, and a language whose closer holds a tab.
  ScopedWordFiles fake;
  fake.store.langs[kVbScript].cs.quote2 = L'\t';
  GiveFortranATabbedCloser(fake);
  const std::wstring cases[] = {
      L"int a; /* one */ b;\n",
      L"x = 1; /* open\n still in ' \" // here\n */ y; /* again */\n",
      L"s = \"/* not */ // no\"; t = '/*';\n",
      L"c = '\\\"'; d = \"\\\\\"; e = \"a\\\"b\";\n",
      L"e = \"run on \\\nand on\";\n",
      L"// line \\\n continued\n after\n",
      L"/* at the end *\n/ x */ z\n",
      L"/*\n*/\n/**/\n/* a */\n",
      L"a /*\nb */ c // d\n",
      L"# hash ' \"\"\" x\n\"\"\"\n in \" ' /*\n\"\"\"\n",
      L"/* a /* nested */ still */ out\n",
      L"' vb \" _\nr = a _\n b\nx = \"a\tb\" ' c\t\n",
      L"(* open\n closes *\t) here (* and *\t)\n",
      L"a\rb /* c */ d\re\n",
      L"bad \xFFFD bytes \xDC80\xDCFF /* \xFFFD */ \U0001F600 \"\xDCC3\"\n",
      L"nul " + std::wstring(1, L'\0') + L" in /* " + std::wstring(1, L'\0') + L" */ line\n",
      L"page \f break /* \f */\n\f\n",
      L"\t\t\t\t\t\t\t\t\t\tx /* y\n\t*/ q\t\"t\tu\" v\n",
  };
  std::wstring text;
  for (const std::wstring& c : cases) text += c;
  for (const long long width : {78, 79, 80, 81, 120})
    for (const wchar_t* tail : {L"", L"/*", L"\"", L"*/", L"\\", L"//"}) {
      std::wstring line(static_cast<size_t>(width) - std::wcslen(tail), L'w');
      line.replace(line.size() / 2, 3, L"/*/");
      text += line + tail + L"\n" + line + tail + L"\r\n";
    }
  // The same lines with CR LF line ends.
  std::wstring pairs;
  for (const wchar_t c : text) pairs += c == L'\n' ? std::wstring(L"\r\n") : std::wstring(1, c);
  const long long langs[] = {kC, kPython, kCss, kVb, kVbScript, kFortran, kHtml};
  for (const std::wstring& t : {text, pairs})
    for (const long long lang : langs)
      for (const long long column : {80, 7, 33})
        for (int variant = 0; variant < 8; ++variant) {
          SCOPED_TRACE(testing::Message() << "language " << lang << ", column " << column << ", variant " << variant
                                          << (&t == &pairs ? ", CR LF" : ""));
          LinesCtrl taken({4}, lang), made({4}, lang);
          for (LinesCtrl* c : {&taken, &made}) {
            c->showPageBreaks = (variant & 1) != 0;
            c->segLineNumber = variant & 2 ? 7 : 0;
            if (variant & 4) c->eolChar = 13;  // lone CR line ends
            c->Wrap(column);
          }
          ASSERT_NO_FATAL_FAILURE(SetAlike(taken, made, t));
        }
}

TEST(DisplayLines, RunsOfInertLinesWriteWhatEachLineBrokenAloneWrites) {
  // A wrapped rebuild takes the file lines that its inert test finds closed short of the wrap
  // column without their syntax scan (many one after another), and any other line is broken
  // as before. Against a control that breaks and scans every line alone: runs of hundreds of lines (past the
  // table's first room) in code and inside block comments, broken by comments and strings
  // opening and closing, by lines at and past the wrap column, by a tab that takes a short line
  // past it, by indented lines whose continuations take their indentation; blank lines; CR LF,
  // lone CR and mixed line ends; a last line without a terminator; the segment beginning inside
  // a file line; page breaks shown, also with the page character a carriage return or the line
  // end; continuations indented or not.
  ScopedWordFiles fake;
  std::wstring text;
  for (int i = 0; i < 300; ++i) text += L"int field" + std::to_wstring(i) + L" = " + std::to_wstring(i * 7) + L";\n";
  text += L"/* a comment\n";
  for (int i = 0; i < 150; ++i) text += L" * inside line " + std::to_wstring(i) + L"\n";
  text += L" */\n\n\n";
  for (int i = 0; i < 60; ++i) {
    text += L"x" + std::to_wstring(i) + L" = y;\n";
    if (i % 7 == 3) text += L"s = \"a string\"; /* c */\n";
    if (i % 11 == 5) text += L"    " + std::wstring(90, L'w') + L" tail\n";
    if (i % 13 == 2) text += L"short\t\t\t\t\t\t\t\t\t\tx\n";
    if (i % 17 == 8) text += std::wstring(79, L'q') + L"\n" + std::wstring(80, L'q') + L"\n";
    if (i % 5 == 1) text += L"\r\n";
  }
  text += L"last line";
  std::wstring pairs;
  for (const wchar_t c : text) pairs += c == L'\n' ? std::wstring(L"\r\n") : std::wstring(1, c);
  const unsigned char pageBefore = qmTextCtrlCore::cfgPageChar;
  const bool indentBefore = qmTextCtrlCore::cfgAutoIndentWrappedLines;
  for (const std::wstring& t : {text, pairs})
    for (const long long column : {80, 12})
      for (int variant = 0; variant < 16; ++variant) {
        SCOPED_TRACE(testing::Message() << "column " << column << ", variant " << variant
                                        << (&t == &pairs ? ", CR LF" : ""));
        qmTextCtrlCore::cfgAutoIndentWrappedLines = (variant & 8) == 0;
        qmTextCtrlCore::cfgPageChar = variant & 1 ? (variant & 4 ? 13 : 10) : pageBefore;
        LinesCtrl taken({4}, kC), made({4}, kC);
        for (LinesCtrl* c : {&taken, &made}) {
          c->showPageBreaks = (variant & 1) != 0;
          c->segLineNumber = variant & 2 ? 7 : 0;
          if ((variant & 5) == 4) c->eolChar = 13;  // lone CR line ends
          c->Wrap(column);
        }
        SetAlike(taken, made, t);
        if (HasFatalFailure()) break;
      }
  qmTextCtrlCore::cfgPageChar = pageBefore;
  qmTextCtrlCore::cfgAutoIndentWrappedLines = indentBefore;
}

TEST(DisplayLines, LinesScannedInARunOfInertLinesLeaveWhatEachLineBrokenAloneLeaves) {
  // A run of inert lines takes a line that is not inert with its syntax scan and goes on after
  // it where the line leaves the state it began in; a line that leaves another state ends the
  // run with it. Each case stands between long runs of inert lines (in code, and in a block
  // comment where the case leaves one open) and is taken three times in a row: lines that keep
  // their state (comments and strings closed on the line, escapes, line comments), lines that
  // open or close a block comment, nested openers and closers (with and without nesting, so
  // that the depths change), a string left open at the line end (ended there, or going on in a
  // language whose strings span lines), a line comment continued by its mark (with white space
  // and a character after it), and a closer holding a tab. Against a control that breaks and
  // scans every line alone, unwrapped lines as wrapped ones, with CR LF, at two wrap columns
  // and with the segment starting inside a file line.
  ScopedWordFiles fake;
  GiveFortranATabbedCloser(fake);
  const std::wstring cases[] = {
      L"int a; /* one */ b; // two\n",
      L"s = \"a /* b */ c\"; t = '\\''; u = \"\\\\\";\n",
      L"x = 1; /* open\n",
      L" still open */ y = 2;\n",
      L"/* a /* nested */ still */ out\n",
      L"/* a /* b\n",
      L" c */ d */ e\n",
      L"s = \"left open\n",
      L"s = 'left open \\\n",
      L"# hash \"\"\" x\n",
      L"\"\"\" doc\n",
      L"q = 1 ' vb comment _\n",
      L"q = 2 ' vb comment _  \n",
      L"q = 3 ' vb comment _ x\n",
      L"(* open *\t) shut (* again\n",
      L"   *\t) closed\n",
  };
  for (const bool nest : {false, true}) {
    fake.store.langs[kC].nest = nest;
    for (const long long lang : {kC, kPython, kCss, kVb, kFortran})
      for (const std::wstring& one : cases)
        for (const bool pairs : {false, true})
          for (const long long column : {80, 22})
            for (const int first : {0, 7}) {
              SCOPED_TRACE(testing::Message() << "language " << lang << (nest ? " nesting" : "") << ", column "
                                              << column << ", first line " << first << (pairs ? ", CR LF" : "")
                                              << ", case " << testing::PrintToString(one));
              std::wstring text;
              for (int round = 0; round < 2; ++round) {
                for (int i = 0; i < 40; ++i) text += L"int field" + std::to_wstring(i) + L" = 7;\n";
                for (int i = 0; i < 3; ++i) text += one;
                for (int i = 0; i < 40; ++i) text += L"  inside " + std::to_wstring(i) + L"\n";
              }
              if (pairs) {
                std::wstring withPairs;
                for (const wchar_t c : text) withPairs += c == L'\n' ? std::wstring(L"\r\n") : std::wstring(1, c);
                text = withPairs;
              }
              LinesCtrl taken({4}, lang), made({4}, lang);
              for (LinesCtrl* c : {&taken, &made}) {
                c->segLineNumber = first;
                c->Wrap(column);
              }
              SetAlike(taken, made, text);
              if (HasFatalFailure()) {
                fake.store.langs[kC].nest = false;
                return;
              }
            }
  }
  fake.store.langs[kC].nest = false;
}

TEST(DisplayLines, SyntaxStatesKeepEachDistinctStateOnce) {
  // The default state, states that differ from it in one field each, and more than the
  // table's first slots hold.
  std::vector<LS> states(1);
  auto with = [&states](auto change) {
    LS s;
    change(s);
    states.push_back(s);
  };
  with([](LS& s) { s.language = 2; });
  with([](LS& s) { s.blockComment = -1; });
  with([](LS& s) { s.flags = qmSyntax::kString1; });
  with([](LS& s) { s.commentDepth = -1; });
  with([](LS& s) { s.altCommentDepth = 3; });
  with([](LS& s) { s.hasSwitches = true; });
  with([](LS& s) { s.switches[0].language = 13; });
  with([](LS& s) { s.switches[7].position = 12; });
  with([](LS& s) { s.depth = 9; });
  with([](LS& s) { s.stack[7] = 19; });
  for (int d = 0; d < 1000; ++d)
    with([d](LS& s) {
      s.commentDepth = d + 10;
      s.language = d % 7;
    });
  qmSyntaxStates table;
  std::vector<uint32_t> ids;
  for (const LS& s : states) ids.push_back(table.Intern(s));
  EXPECT_EQ(ids[0], 0u);
  EXPECT_EQ(table.size(), states.size());
  EXPECT_EQ(std::set<uint32_t>(ids.begin(), ids.end()).size(), states.size());
  // Looked up again from the other end, each gives its own index and state.
  for (size_t i = states.size(); i-- > 0;) {
    EXPECT_EQ(table.Intern(states[i]), ids[i]) << i;
    EXPECT_TRUE(table[ids[i]] == states[i]) << i;
  }
  EXPECT_EQ(table.size(), states.size());
  // An index the table does not hold gives the default state.
  EXPECT_TRUE(table[static_cast<uint32_t>(states.size())] == LS());
  table.Clear();
  EXPECT_EQ(table.size(), 1u);
  EXPECT_EQ(table.Intern(states[5]), 1u);
  EXPECT_EQ(table.Intern(LS()), 0u);
}

TEST(DisplayLines, SyntaxStatesCopiedOrMovedGiveTheirOwnStates) {
  // A copy and a move of a table give every state by its index, the last one looked up
  // included, after the table they came from is changed, cleared or gone; two states equal in
  // every field are equal whatever the padding bytes between them hold, and one field apart
  // they are not.
  std::vector<LS> states(1);
  for (int k = 1; k < 40; ++k) {
    LS s;
    s.commentDepth = k;
    s.switches[k % qmSyntax::kMaxSwitches].position = k;
    states.push_back(s);
  }
  auto filled = [&states]() {
    auto table = std::make_unique<qmSyntaxStates>();
    for (const LS& s : states) table->Intern(s);
    table->Intern(states[17]);  // the last looked up
    return table;
  };
  auto holds = [&states](const qmSyntaxStates& table, const std::string& what) {
    ASSERT_EQ(table.size(), states.size()) << what;
    for (uint32_t id = 0; id < states.size(); ++id) ASSERT_TRUE(table[id] == states[id]) << what << " " << id;
  };
  std::unique_ptr<qmSyntaxStates> from = filled();
  const qmSyntaxStates copy(*from);
  qmSyntaxStates assigned;
  assigned = *from;
  from->Clear();
  from->Intern(states[3]);
  holds(copy, "copy");
  holds(assigned, "assigned copy");
  from = filled();
  qmSyntaxStates moved(std::move(*from));
  from.reset();
  holds(moved, "moved");
  from = filled();
  qmSyntaxStates moveAssigned;
  moveAssigned.Intern(states[5]);
  moveAssigned = std::move(*from);
  from->Clear();
  holds(moveAssigned, "move assigned");
  EXPECT_EQ(moveAssigned.Intern(states[17]), 17u);
  EXPECT_EQ(moveAssigned.Intern(states[2]), 2u);

  alignas(LS) unsigned char room[2][sizeof(LS)];
  std::memset(room[0], 0x00, sizeof(LS));
  std::memset(room[1], 0xA5, sizeof(LS));
  LS* a = new (room[0]) LS();
  LS* b = new (room[1]) LS();
  EXPECT_TRUE(*a == *b);
  a->hasSwitches = b->hasSwitches = true;
  EXPECT_TRUE(*a == *b);
  for (const LS& s : states) EXPECT_EQ(s == states[0], &s == &states[0]) << s.commentDepth;
  b->stack[qmSyntax::kStackSize - 1] = 1;
  EXPECT_FALSE(*a == *b);
  a->~LS();
  b->~LS();
}

TEST(DisplayLines, EachDisplayLineLeavesTheBlockStateOfItsOwnCharacters) {
  // Comment openers and closers straddle the wrap points of every column: the scan of a display
  // line read where it stands in the text sees none of the characters after it, as a scan of a
  // zero-terminated copy of the line does, and the strings and line comment that a wrapped
  // piece carries into the next are those of its scan. HTML searches language switches, which
  // read a copy.
  ScopedWordFiles fake;
  const std::wstring texts[] = {
      L"ab/*cd*/ef/*gh\nij*/kl/**/mn\n/*/x*/y\n",
      L"x/\n*y*\n/z/*\n*/*/\n",
      L"int a; /* one */ int b; /* two\n three */ int c; // four /*\nint d;\n",
      L"\"a/*b\" c/*d\"e*/f\\\n/*g\\*/h\n",
      L"x = '''a\nb''' # c \"d\n'e\\'f' \"\"\"g\n h\"\"\" i // j \"k\n",
  };
  long long compared = 0;
  for (const long long lang : {static_cast<long long>(kC), static_cast<long long>(kPython), static_cast<long long>(kHtml)})
    for (const std::wstring& text : texts)
      for (long long column = 2; column <= 16; ++column) {
        LinesCtrl ctrl({4}, lang);
        ctrl.Wrap(column);
        ctrl.Set(text);
        const std::string where = "language " + std::to_string(lang) + " column " + std::to_string(column) + " in " +
                                  std::string(text.begin(), text.end());
        ASSERT_GT(ctrl.lineCount, 1) << where;
        qmCommentStruct defs;
        fake.store.PreLoadCommentStruct(lang, defs);
        for (long long k = 0; k + 1 < ctrl.lineCount; ++k) {
          const LB& r = ctrl.lineData.lines[static_cast<size_t>(k)];
          const LB& next = ctrl.lineData.lines[static_cast<size_t>(k + 1)];
          const LS& from = ctrl.lineData.Syntax(r);
          if (from.hasSwitches || from.language != lang) continue;
          const long long count = next.start - r.start - (next.continuation ? 0 : next.terminatorBefore);
          const std::wstring own(text, static_cast<size_t>(r.start), static_cast<size_t>(std::max(count, 0LL)));
          qmCommentStruct cs = defs;
          cs.commentDepth = from.commentDepth;
          long long flags = from.flags;
          const long long block = qmTextCtrlCore::IsBlockCommentOn(own.c_str(), &cs, static_cast<long long>(own.size()),
                                                                   from.blockComment, &flags, nullptr, lang, {4});
          ASSERT_EQ(ctrl.lineData.Syntax(next).blockComment, block) << where << " display line " << k;
          // A wrapped piece's strings and line comment go on into the next piece as they stand.
          if (next.continuation) ASSERT_EQ(ctrl.lineData.Syntax(next).flags, flags) << where << " display line " << k;
          ++compared;
        }
      }
  EXPECT_GT(compared, 500);
}

// The width of a piece with its tabs expanded is the measurer's width of the expanded text, for
// expansions on either side of the length kept on the stack and for tabs that cross it.
TEST(DisplayLines, ARebuildLetsGoOfEveryPaintedForm) {
  // Painted forms on the first record, inside the table, on its closing record and on spare
  // records past it: none outlives a rebuild, longer or shorter than the old table.
  for (const int after : {5, 40, 700}) {
    LinesCtrl ctrl;
    const std::wstring before = RowsNumbered(600);
    ctrl.SetText(before.c_str(), static_cast<long long>(before.size()));
    auto& R = ctrl.lineData.lines;
    const size_t painted[] = {0, 3, 4, 6, 41, 599, 600, 601, R.size() - 1};
    for (size_t k : painted) ctrl.lineData.Cache(k, k % 2 == 0).glyphs = std::make_shared<qmLineGlyphs>();
    // Frozen, the new text is not painted: only the rebuild clears.
    ctrl.frozen = true;
    const std::wstring text = RowsNumbered(after);
    ctrl.SetText(text.c_str(), static_cast<long long>(text.size()));
    for (size_t k = 0; k < R.size(); ++k) EXPECT_FALSE(R[k].caches.Held()) << after << " lines, record " << k;
  }
}

TEST(DisplayLines, PaintedFormsMovedByRepairsGoAtTheNextClear) {
  // Rows painted (or marked by the painter) far down a table of 600 lines, then a repair in
  // place that moves the records after the edit, or leaves the old closing record spare past
  // the new end: each painted form stays with its record, and the next clear of the caches, or
  // the next rebuild, lets go of every one.
  const std::wstring text = RowsNumbered(600);
  auto startOf = [&](long long line) { return static_cast<long long>(RowsNumbered(static_cast<int>(line)).size()); };
  struct Edit {
    const char* name;
    long long at, removed;       // in the old text
    const wchar_t* put;          // put there
    long long lineDelta;
    std::vector<size_t> painted;  // records painted before the edit
    std::vector<size_t> after;    // the records that hold them after it
  };
  const Edit edits[] = {
      {"Enter at a line start above the rows", startOf(2), 0, L"\n", 1, {300, 301, 601}, {301, 302, 602}},
      {"two lines joined above the rows", startOf(2) - 1, 1, L"", -1, {300, 301, 601}, {299, 300, 600}},
      // The repair runs to the end of the text: the old closing record stays spare past the new one.
      {"the last two lines joined", startOf(599) - 1, 1, L"", -1, {300, 600, 601}, {300, 601}},
      {"a character typed below the rows", startOf(400) + 2, 0, L"x", 0, {300, 301}, {300, 301}},
  };
  for (const Edit& e : edits)
    for (const bool marked : {false, true})
      for (const bool rebuild : {false, true}) {
        const std::string where = std::string(e.name) + (marked ? ", marked" : ", painted") +
                                  (rebuild ? ", then rebuilt" : ", then cleared");
        LinesCtrl ctrl;
        ctrl.Set(text);
        for (size_t k : e.painted) {
          if (marked)
            ctrl.MarkGlyphCache(static_cast<long long>(k), k % 2 == 0, true, false);
          else
            ctrl.lineData.Cache(k, k % 2 == 0).glyphs = std::make_shared<qmLineGlyphs>();
        }
        std::wstring edited = text;
        edited.replace(static_cast<size_t>(e.at), static_cast<size_t>(e.removed), e.put);
        ctrl.lineData.text.assign(edited.begin(), edited.end());
        ctrl.lineData.text.resize(edited.size() + 1024, 0);
        ctrl.textLength = static_cast<long long>(edited.size());
        const long long delta = static_cast<long long>(std::wcslen(e.put)) - e.removed;
        ctrl.UpdateLineNumbers(e.at, delta, e.lineDelta, e.lineDelta > 0, 0, e.removed);
        auto& R = ctrl.lineData.lines;
        std::vector<size_t> held;
        for (size_t k = 0; k < R.size(); ++k)
          if (R[k].caches.Held()) held.push_back(k);
        EXPECT_EQ(held, e.after) << where;
        if (rebuild) {
          ctrl.frozen = true;
          ctrl.Set(RowsNumbered(5));
        } else {
          ctrl.ClearGlyphCache();
        }
        for (size_t k = 0; k < R.size(); ++k) EXPECT_FALSE(R[k].caches.Held()) << where << ": record " << k;
      }
}

TEST(DisplayLines, AKeptTableRebuiltForMoreLinesEqualsAFreshOne) {
  // A control kept from text to text (as a pane keeps it from segment to segment) whose table
  // grows past its room in the middle of a rebuild, unwrapped and wrapped, with CR LF pairs
  // and tabs: every record as a fresh control makes it.
  struct Case {
    int before, after;
    const wchar_t* end;
  } cases[] = {{3, 40, L"\n"}, {30, 2000, L"\r\n"}, {600, 5000, L"\t\n"}, {5000, 5001, L"\n"}};
  for (const Case& k : cases)
    for (const bool wrap : {false, true}) {
      SCOPED_TRACE(testing::Message() << k.before << " then " << k.after << " lines, wrap " << wrap);
      auto lines = [&k](int n) {
        std::wstring text;
        for (int i = 0; i < n; ++i) text += L"line " + std::to_wstring(i) + (i % 3 ? L"\n" : k.end);
        return text;
      };
      LinesCtrl kept, fresh;
      for (LinesCtrl* c : {&kept, &fresh})
        if (wrap) c->Wrap(6);
      kept.Set(lines(k.before));
      const std::wstring text = lines(k.after);
      kept.Set(text);
      fresh.Set(text);
      ASSERT_EQ(TableDifference(kept, fresh), "");
      EXPECT_EQ(kept.maxLineLength, fresh.maxLineLength);
    }
}

TEST(DisplayLines, RunsOfPlainLinesWriteEveryFieldOfTheirRecordsAsEachLineBrokenAloneDoes) {
  // A kept table whose records hold every flag and distance a view's hiding, bookmarks and
  // folding marks leave, rebuilt with runs of plain lines (taken a run at a time) and with each
  // line broken alone: the same fields in every record of the table, those a rebuild sets and
  // those it keeps (hidden, bookmark and the distances anew, the foldable mark as it was), the
  // spare records after the closing one included. Short lines with LF, CR LF and lone CR ends,
  // in stretches long enough for the widest steps, between lines that end a run.
  ScopedWordFiles fake;
  std::wstring lf, pairs, mixed;
  for (int i = 0; i < 3000; ++i) lf += std::to_wstring(i) + L"\n";
  for (int i = 0; i < 3000; ++i) pairs += std::to_wstring(i * 7) + L"\r\n";
  for (int i = 0; i < 3000; ++i)
    mixed += std::to_wstring(i) + (i % 11 == 3 ? L"\r\n" : i % 97 == 5 ? L"\tx\n" : i % 89 == 1 ? L"\f\n" : L"\n");
  std::wstring returns = lf;
  std::replace(returns.begin(), returns.end(), L'\n', L'\r');
  const struct {
    const char* name;
    const std::wstring* text;
    long long eolChar;
  } cases[] = {{"LF", &lf, 10}, {"CR LF", &pairs, 10}, {"mixed", &mixed, 10}, {"lone CR", &returns, 13}};
  for (const auto& c : cases)
    for (const bool pages : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << ", page breaks " << pages);
      LinesCtrl taken, made;
      made.reuseLineEndStates = false;
      for (LinesCtrl* ctrl : {&taken, &made}) {
        ctrl->eolChar = c.eolChar;
        ctrl->showPageBreaks = pages;
        ctrl->Set(std::wstring(c.text->size() / 4, L'\n'));  // a table with room to spare
        size_t k = 0;
        for (LB& r : ctrl->lineData.lines) {
          r.continuation = k % 2 == 1;
          r.hidden = k % 5 == 0;
          r.bookmark = k % 7 == 0;
          r.foldable = k % 3 == 0;
          r.terminatorBefore = 2;
          r.hiddenBefore = static_cast<int>(k % 11);
          r.nextVisible = 3;
          r.prevVisible = 4;
          r.wrapIndent = static_cast<int>(k % 13);
          ++k;
        }
        ctrl->Set(*c.text);
      }
      ASSERT_GT(taken.lineCount, 2000);
      ASSERT_EQ(TableDifference(taken, made), "");
      EXPECT_EQ(taken.maxLineLength, made.maxLineLength);
      ASSERT_EQ(taken.lineData.lines.size(), made.lineData.lines.size());
      for (size_t k = 0; k < made.lineData.lines.size(); ++k) {
        const LB& g = taken.lineData.lines[k];
        const LB& w = made.lineData.lines[k];
        ASSERT_TRUE(g.continuation == w.continuation && g.hidden == w.hidden && g.bookmark == w.bookmark &&
                    g.foldable == w.foldable && g.terminatorBefore == w.terminatorBefore &&
                    g.lineNumber == w.lineNumber && g.start == w.start && g.hiddenBefore == w.hiddenBefore &&
                    g.nextVisible == w.nextVisible && g.prevVisible == w.prevVisible && g.wrapIndent == w.wrapIndent &&
                    taken.lineData.Syntax(g) == made.lineData.Syntax(w))
            << "record " << k << " of " << taken.lineCount << ": hidden " << g.hidden << "/" << w.hidden << " bookmark "
            << g.bookmark << "/" << w.bookmark << " foldable " << g.foldable << "/" << w.foldable << " distances "
            << g.hiddenBefore << "," << g.nextVisible << "," << g.prevVisible << "/" << w.hiddenBefore << ","
            << w.nextVisible << "," << w.prevVisible;
      }
    }
}

TEST(DisplayLines, TabbedTextExtentMeasuresTheExpandedText) {
  // A width that tells the characters apart: a blank 3, a letter 7, anything else 11.
  class CharacterMeasurer : public qmTextMeasurer {
   public:
    long long TextWidth(const wchar_t* text, size_t count, unsigned) const override {
      long long w = 0;
      for (size_t i = 0; i < count; ++i) w += text[i] == L' ' ? 3 : std::iswalpha(text[i]) ? 7 : 11;
      return w;
    }
    long long Height() const override { return 16; }
    long long AverageWidth() const override { return 7; }
    long long Overhang() const override { return 0; }
  } measurer;
  LinesCtrl ctrl({8});
  ctrl.editor.SetMeasurer(&measurer);
  auto expected = [&](const std::wstring& text) {
    std::wstring expanded;
    for (wchar_t c : text) {
      if (c == L'\t')
        expanded.append(static_cast<size_t>(8 - expanded.size() % 8), L' ');
      else
        expanded.push_back(c == L'\r' || c == L'\n' || c == 0 ? L' ' : c);
    }
    return measurer.TextWidth(expanded.data(), expanded.size(), 0);
  };
  for (const size_t letters : {size_t(0), size_t(1), size_t(505), size_t(511), size_t(512), size_t(513), size_t(2000)}) {
    for (const std::wstring& tail : {std::wstring(), std::wstring(L"\t"), std::wstring(L"\tx\t\ty"), std::wstring(L"a\r\n")}) {
      const std::wstring text = L"\t" + std::wstring(letters, L'q') + tail;
      EXPECT_EQ(ctrl.MyGetTabbedTextExtent(text.data(), static_cast<long long>(text.size())), expected(text))
          << letters << " letters and a tail of " << tail.size();
    }
  }
}
