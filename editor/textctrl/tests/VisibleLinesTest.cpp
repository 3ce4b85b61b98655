// Display lines addressed by file line and visible line: file-line look-up, paging over hidden
// lines, the document map placed beside the editing area, hex positions and clicks turned
// into caret places.
#include <gtest/gtest.h>

#include <string>

#include "TextCtrlLinesFakes.h"

using namespace textctrl_test;

namespace {

std::wstring VisibleText(int n, const std::wstring& each = L"line") {
  std::wstring text;
  for (int i = 0; i < n; ++i) text += each + L"\n";
  return text;
}

// The document as the map placement sees it: a file of `lines` lines of `width` bytes with
// the given hidden file lines.
struct MapDocument : qmVisibleLinesSource {
  bool entireFile = false;
  bool lineIndex = true;
  long long lines = 1000, width = 10;
  std::vector<std::pair<long long, long long>> hidden;
  bool IsEntireFileInSegment() const override { return entireFile; }
  long long Char2FilePos(long long pos) const override { return pos; }
  long long FileSize() const override { return lines * width; }
  bool HasLineIndex() const override { return lineIndex; }
  long long FileLineCount() const override { return lines; }
  bool Hidden(long long l) const {
    for (auto& h : hidden)
      if (l >= h.first && l <= h.second) return true;
    return false;
  }
  long long GetVisibleLineCount(long long first, long long last) const override {
    long long n = 0;
    for (long long l = std::max<long long>(first, 0); l <= last && l < lines; ++l) n += Hidden(l) ? 0 : 1;
    return n;
  }
  long long GetVisibleLine(long long line, long long count) const override {
    const long long step = count < 0 ? -1 : 1;
    for (long long k = 0; k < (count < 0 ? -count : count);) {
      line += step;
      if (line < 0 || line >= lines) break;
      if (!Hidden(line)) ++k;
    }
    return line;
  }
};

}  // namespace

TEST(VisibleLines, FileLineToItsFirstDisplayLine) {
  LinesCtrl ctrl;
  std::wstring text;
  for (int i = 0; i < 5000; ++i) text += (i == 1234 ? std::wstring(25, L'w') : L"x") + L"\n";
  ctrl.Wrap(10);
  ctrl.Set(text);
  ASSERT_EQ(ctrl.lineCount, 5003);
  const long long d = ctrl.LineFromRealLineNumber(1234);
  EXPECT_EQ(d, 1234);
  EXPECT_FALSE(ctrl.lineData.lines[1234].continuation);
  EXPECT_TRUE(ctrl.lineData.lines[1235].continuation);
  EXPECT_EQ(ctrl.LineFromRealLineNumber(1235), 1237);
  EXPECT_EQ(ctrl.LineFromRealLineNumber(0), 0);
  EXPECT_EQ(ctrl.LineFromRealLineNumber(-3), 0);
  EXPECT_EQ(ctrl.LineFromRealLineNumber(7000), ctrl.lineCount);
}

TEST(VisibleLines, PagingAndCountingOverHiddenLines) {
  LinesCtrl ctrl;
  ctrl.Set(VisibleText(10, L"a"));  // 11 display lines: the last one empty
  ctrl.Show(4);
  ctrl.Hide(2, 4);
  EXPECT_EQ(ctrl.GetLineCountDisplay(), ctrl.lineCount - 3);
  long long line = 0;
  EXPECT_TRUE(ctrl.NextPage(true, line));
  EXPECT_EQ(line, 7);  // four visible steps: 1, 5, 6, 7
  EXPECT_TRUE(ctrl.NextPage(false, line));
  EXPECT_EQ(line, 0);  // back over 6, 5, 1 and 0
  EXPECT_EQ(ctrl.LinePosFromFirstVisibleLine(5, -1), 2);
  EXPECT_TRUE(ctrl.IsHidden(3));
  EXPECT_FALSE(ctrl.IsHidden(99));
  EXPECT_FALSE(ctrl.IsHidden(-5));

  // From the last page with the last display line hidden: visible lines are walked.
  LinesCtrl last;
  last.Set(VisibleText(10, L"a"));
  last.Show(4);
  last.Hide(last.lineCount - 2, last.lineCount - 1);
  line = last.lineCount - 3;
  EXPECT_FALSE(last.NextPage(true, line));
  EXPECT_EQ(line, last.lineCount - 3);
  line = last.lineCount - 5;
  EXPECT_TRUE(last.NextPage(true, line));
  EXPECT_EQ(line, last.lineCount - 3);
}

TEST(VisibleLines, TenLinesThreeHiddenCountSeven) {
  LinesCtrl ctrl;
  ctrl.Set(L"0\n1\n2\n3\n4\n5\n6\n7\n8\n9");
  ASSERT_EQ(ctrl.lineCount, 10);
  ctrl.Hide(3, 5);
  EXPECT_EQ(ctrl.GetLineCountDisplay(), 7);
}

TEST(VisibleLines, HexPositions) {
  const std::wstring line = L"00000000:  " + std::wstring(48, L'0') + L"  " + std::wstring(16, L'.') + L"\n";
  LinesCtrl ctrl;
  ctrl.Set(line + line + line);
  ctrl.hexMode = true;
  const long long r1 = ctrl.lineData.lines[1].start;
  EXPECT_EQ(ctrl.CharToHex(17), r1 + 11 + 3);
  ctrl.hexAsciiMode = true;
  EXPECT_EQ(ctrl.CharToHex(17), r1 + 11 + 3 + 1 + 45 + 2);
  ctrl.hexAsciiMode = false;
  // The space after byte 5 of the first line (its digits at columns 26 and 27).
  EXPECT_EQ(ctrl.HexToChar(28, true), 6);
  EXPECT_EQ(ctrl.HexToChar(28, false), 5);
  EXPECT_EQ(ctrl.HexToChar(26, true), 5);
  EXPECT_EQ(ctrl.HexToChar(r1 + 61 + 3, true), 16 + 3);  // the character column
  EXPECT_EQ(ctrl.HexToChar(ctrl.CharToHex(40), false), 40);
}

TEST(VisibleLines, ClickBeyondTheLineEndAndOnACharacter) {
  LinesCtrl ctrl;
  ctrl.Set(L"abcd\nxy\n");
  ctrl.Show(5);
  ctrl.editor.CheckFontPitch();
  ASSERT_TRUE(ctrl.fixedPitch);
  const long long L = ctrl.editor.gutterWidth + 2;
  qmCaret& c = ctrl.carets[0];
  struct Case {
    double widths;  // the click, in character widths from the text's left edge
    bool beyond;
    int offset, pad;
  } cases[] = {
      {4 + 3.6, true, 8, 4},  // 3.6 widths past "abcd": rounds to the nearer column
      {4 + 3.4, true, 7, 3},
      {4 + 3.6, false, 4, 0},  // without virtual space the caret stops at the end
      {1.6, false, 2, 0},      // right half of 'b': after it
      {1.4, false, 1, 0},      // left half: before it
  };
  for (const Case& t : cases) {
    qmTextCtrlCore::cfgAllowPosBeyondLineEnd = t.beyond;
    c.line = 0;
    c.goalX = -1;
    ctrl.ColumnFromPoint(L + static_cast<long long>(t.widths * 8 + 0.5), 0);
    EXPECT_EQ(c.offsetInLine, t.offset) << t.widths;
    EXPECT_EQ(c.padColumns, t.pad) << t.widths;
    EXPECT_EQ(c.column, t.offset) << t.widths;
  }
  qmTextCtrlCore::cfgAllowPosBeyondLineEnd = false;
}

TEST(VisibleLines, DocumentMapFollowsTheEditingArea) {
  struct Case {
    bool entireFile, lineIndex, wordWrap;
    long long expected;
  } cases[] = {
      // Whole file in the segment: (t - h - r) * extra / (lines - hidden) with t = 519, r = 20,
      // extra = 80 and 1000 display lines: 39 lines back from 500.
      {true, true, false, 461},
      // By file position: line 519 starts at byte 519 * 5 of a 10,000-byte file: 20 back.
      {false, false, false, 480},
      // By visible file lines: (c - r) * extra / N = (521 - 20) * 80 / 1000 = 40 back.
      {false, true, false, 460},
  };
  for (const Case& t : cases) {
    LinesCtrl ctrl;
    ctrl.Set(VisibleText(1000, L"abcd"));
    MapDocument doc;
    doc.entireFile = t.entireFile;
    doc.lineIndex = t.lineIndex;
    ctrl.visibleSource = &doc;
    ctrl.docMapShown = true;
    ctrl.Show(20);
    ctrl.docMap.visibleRows = 100;
    ctrl.UpdateVisibleLines(500, true);
    EXPECT_EQ(ctrl.editor.firstVisibleLine, 500);
    EXPECT_EQ(ctrl.editor.lastVisibleLine, 519);
    EXPECT_EQ(ctrl.docMap.firstVisibleLine, t.expected) << t.entireFile << t.lineIndex;
    EXPECT_EQ(ctrl.docMap.lastVisibleLine, t.expected + 99);
    // Unchanged first line without force: the map stays.
    ctrl.docMap.firstVisibleLine = 7;
    ctrl.UpdateVisibleLines(500, false);
    EXPECT_EQ(ctrl.docMap.firstVisibleLine, 7);
  }
}
