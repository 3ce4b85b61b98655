// Caret moves of the text control core: arrows into virtual space and over folded lines, moves
// refused or turned at the segment's first and last display lines, Home's toggle, word stops
// at capitals and underscores, a column selection widened by word moves, columns around a tab,
// a selection collapsed by an arrow, and the painted rows a move leaves stale dropped.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "TextCtrlLinesFakes.h"

using namespace textctrl_test;

namespace {

// The cached move settings, restored when a test ends.
struct MoveSettings {
  bool beyond = qmTextCtrlCore::cfgAllowPosBeyondLineEnd;
  bool underscore = qmTextCtrlCore::cfgStopAtUnderscore;
  bool camel = qmTextCtrlCore::cfgStopAtCamelCase;
  bool offSelection = qmTextCtrlCore::cfgCursorOffSelection;
  bool home = qmTextCtrlCore::cfgHomeKeyToFirstCol;
  bool left = qmTextCtrlCore::cfgDisableLeftCursorToPrevLine;
  MoveSettings() {
    qmTextCtrlCore::cfgAllowPosBeyondLineEnd = false;
    qmTextCtrlCore::cfgStopAtUnderscore = false;
    qmTextCtrlCore::cfgStopAtCamelCase = false;
    qmTextCtrlCore::cfgCursorOffSelection = false;
    qmTextCtrlCore::cfgHomeKeyToFirstCol = false;
    qmTextCtrlCore::cfgDisableLeftCursorToPrevLine = false;
  }
  ~MoveSettings() {
    qmTextCtrlCore::cfgAllowPosBeyondLineEnd = beyond;
    qmTextCtrlCore::cfgStopAtUnderscore = underscore;
    qmTextCtrlCore::cfgStopAtCamelCase = camel;
    qmTextCtrlCore::cfgCursorOffSelection = offSelection;
    qmTextCtrlCore::cfgHomeKeyToFirstCol = home;
    qmTextCtrlCore::cfgDisableLeftCursorToPrevLine = left;
  }
};

struct MoveCtrl : LinesCtrl {
  MoveSettings settings;
  explicit MoveCtrl(const std::wstring& text, long long rows = 10) {
    Set(text);
    Show(rows);
  }
  // Caret 0 at pos with the selection anchored at anchor.
  void Put(int pos, int anchor = -1) {
    qmCaret& c = carets[0];
    c.anchor = anchor < 0 ? pos : anchor;
    c.pos = pos;
    c.selStart = std::min(c.anchor, c.pos);
    c.selEnd = std::max(c.anchor, c.pos);
    c.goalX = -1;
    SetCaret(pos, true, false, c, -1, -1);
    c.column = static_cast<int>(ColumnNum(pos, -1));
  }
  int Pos() const { return carets[0].pos; }
  std::pair<int, int> Sel() const { return {carets[0].selStart, carets[0].selEnd}; }
};

enum {
  kCaretMoveLeft = 314,
  kCaretMoveUp = 315,
  kCaretMoveRight = 316,
  kCaretMoveDown = 317,
  kCaretMovePageDown = 367,
  kCaretMoveNextLine = 31350,
  kCaretMovePrevLine = 31352
};

}  // namespace

TEST(CaretMove, RightAtTheLineEndGoesIntoVirtualSpaceUnlessShifted) {
  MoveCtrl ctrl(L"ab\ncd\n");
  qmTextCtrlCore::cfgAllowPosBeyondLineEnd = true;
  ctrl.Put(2);
  EXPECT_EQ(ctrl.ChangePos(kCaretMoveRight, false, false, 0, true), 0);
  EXPECT_EQ(ctrl.Pos(), 2);  // the text position stays at the line end ...
  EXPECT_EQ(ctrl.carets[0].offsetInLine, 3);  // ... one column beyond it
  EXPECT_EQ(ctrl.carets[0].padColumns, 1);
  // Left from virtual space comes back one column, still on the line.
  ctrl.ChangePos(kCaretMoveLeft, false, false, 0, true);
  EXPECT_EQ(ctrl.carets[0].offsetInLine, 2);
  EXPECT_EQ(ctrl.Pos(), 2);

  // With Shift the caret goes to the next line's start and selects the terminator.
  ctrl.Put(2);
  ctrl.ChangePos(kCaretMoveRight, true, false, 0, true);
  EXPECT_EQ(ctrl.Pos(), 3);
  EXPECT_EQ(ctrl.Sel(), std::make_pair(2, 3));
  EXPECT_EQ(ctrl.carets[0].line, 1);

  // Without virtual space the plain key also goes on to the next line.
  qmTextCtrlCore::cfgAllowPosBeyondLineEnd = false;
  ctrl.Put(2);
  ctrl.ChangePos(kCaretMoveRight, false, false, 0, true);
  EXPECT_EQ(ctrl.Pos(), 3);
  EXPECT_EQ(ctrl.Sel(), std::make_pair(3, 3));
}

TEST(CaretMove, LeftAtALineStartSkipsFoldedLines) {
  MoveCtrl ctrl(RowsNumbered(8));
  ctrl.Hide(2, 3);
  const int line4 = static_cast<int>(ctrl.lineData.lines[4].start);
  ctrl.Put(line4);
  ctrl.ChangePos(kCaretMoveLeft, false, false, 0, true);
  // To the end of line 1 ("line 1"), over the two folded lines.
  EXPECT_EQ(ctrl.Pos(), static_cast<int>(ctrl.lineData.lines[1].start) + 6);
  EXPECT_EQ(ctrl.carets[0].line, 1);
  // Left at the very start of the segment does nothing.
  ctrl.Put(0);
  EXPECT_EQ(ctrl.ChangePos(kCaretMoveLeft, false, false, 0, true), 0);
  EXPECT_EQ(ctrl.Pos(), 0);
}

TEST(CaretMove, FirstAndLastDisplayLinesOfTheSegment) {
  struct Case {
    const char* name;
    int code;
    bool shift;
    int from;      // caret position
    int want;      // -1: unchanged
    long long result;
  } cases[] = {
      {"Up on the first line is refused", kCaretMoveUp, false, 3, 3, 0},
      {"previous line on the first line goes to the start", kCaretMovePrevLine, false, 3, 0, 0},
      {"Shift+Up on the first line selects to the start", kCaretMoveUp, true, 3, 0, 0},
      {"Down on the last line is refused", kCaretMoveDown, false, 7 * 7 + 2, 7 * 7 + 2, 0},
      {"next line on the last line goes to its end", kCaretMoveNextLine, false, 7 * 7 + 2, 7 * 7 + 6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Eight lines "line N" (7 characters with the terminator) and no empty last line.
    std::wstring text = RowsNumbered(8);
    text.pop_back();
    MoveCtrl ctrl(text, 3);
    if (c.from > 10) ctrl.UpdateVisibleLines(5, true);
    ctrl.Put(c.from);
    EXPECT_EQ(ctrl.ChangePos(c.code, c.shift, false, 0, true), c.result);
    EXPECT_EQ(ctrl.Pos(), c.want);
  }
}

TEST(CaretMove, DownOnTheLastVisibleLineAsksForOneRow) {
  MoveCtrl ctrl(RowsNumbered(20), 5);
  ASSERT_EQ(ctrl.editor.lastVisibleLine, 4);
  ctrl.Put(static_cast<int>(ctrl.lineData.lines[4].start) + 3);
  EXPECT_EQ(ctrl.ChangePos(kCaretMoveDown, false, false, 0, true), 1);
  EXPECT_EQ(ctrl.carets[0].line, 5);
  EXPECT_EQ(ctrl.Pos(), static_cast<int>(ctrl.lineData.lines[5].start) + 3);
  EXPECT_EQ(ctrl.editor.firstVisibleLine, 0);  // the caller scrolls
  // The column is kept across a shorter line ("line 9" -> "line 10" keeps 6 of 7).
  ctrl.Put(static_cast<int>(ctrl.lineData.lines[9].start) + 6);
  ctrl.ChangePos(kCaretMoveDown, false, false, 0, true);
  EXPECT_EQ(ctrl.Pos(), static_cast<int>(ctrl.lineData.lines[10].start) + 6);
  // Page Down moves a page of lines and asks the caller to scroll by a page.
  ctrl.Put(static_cast<int>(ctrl.lineData.lines[1].start) + 2);
  EXPECT_EQ(ctrl.ChangePos(kCaretMovePageDown, false, false, 0, true), 5);
  EXPECT_EQ(ctrl.carets[0].line, 6);
}

TEST(CaretMove, HomeTogglesBetweenFirstNonBlankAndLineStart) {
  MoveCtrl ctrl(L"x\n    abc\n");
  ctrl.Put(9);
  const int expected[] = {6, 2, 6};
  for (int want : expected) {
    ctrl.GoToStartEndOfLine(true, false, 0, false);
    EXPECT_EQ(ctrl.Pos(), want);
  }
  ctrl.GoToStartEndOfLine(false, false, 0, false);
  EXPECT_EQ(ctrl.Pos(), 9);
  // Home to the first column always goes to the line start.
  ctrl.GoToStartEndOfLine(true, false, 0, true);
  EXPECT_EQ(ctrl.Pos(), 2);
  ctrl.GoToStartEndOfLine(true, false, 0, true);
  EXPECT_EQ(ctrl.Pos(), 2);
}

// End on a piece of a line cut into pieces stays on that piece: its column is the piece's width,
// and the column from the start of the file line adds the pieces before it.
TEST(CaretMove, EndOfACutPieceCountsItsColumns) {
  const long long saved = qmTextCtrlCore::cfgMaxColumns;
  qmTextCtrlCore::cfgMaxColumns = 5;  // pieces of four characters
  {
    MoveCtrl ctrl(L"ab\tcdefghijk\nz\n");
    ASSERT_TRUE(ctrl.lineData.lines[1].continuation);
    struct Case {
      int line;
      int column, fromLineStart;
    } cases[] = {{0, 5, 5}, {1, 4, 9}, {2, 4, 13}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.line);
      ctrl.Put(static_cast<int>(ctrl.lineData.lines[static_cast<size_t>(c.line)].start));
      ctrl.GoToStartEndOfLine(false, false, 0, false);
      EXPECT_EQ(ctrl.carets[0].line, c.line);
      EXPECT_EQ(ctrl.carets[0].column, c.column);
      EXPECT_EQ(ctrl.GetColumnNumber(0), c.fromLineStart);
    }
  }
  qmTextCtrlCore::cfgMaxColumns = saved;
}

TEST(CaretMove, WordStopsAtCapitalsAndUnderscores) {
  struct Case {
    const wchar_t* text;
    bool camel, underscore;
    std::vector<int> stops;  // next-word stops from 0
  } cases[] = {
      {L"fooBarBaz x", true, false, {3, 6, 10}},
      {L"fooBarBaz x", false, false, {10}},
      {L"a_b c", false, false, {4}},
      {L"a_b c", false, true, {1, 2, 4}},
      {L"x = y;", false, false, {2, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.text, c.text + wcslen(c.text)) << " camel " << c.camel
                                    << " underscore " << c.underscore);
    MoveCtrl ctrl(c.text);
    qmTextCtrlCore::cfgStopAtCamelCase = c.camel;
    qmTextCtrlCore::cfgStopAtUnderscore = c.underscore;
    ctrl.Put(0);
    for (int want : c.stops) {
      ctrl.GoToNextWord(true, false, 0);
      EXPECT_EQ(ctrl.Pos(), want);
    }
    // And back again through the same stops to 0.
    for (auto it = c.stops.rbegin() + 1; it != c.stops.rend(); ++it) {
      ctrl.GoToNextWord(false, false, 0);
      EXPECT_EQ(ctrl.Pos(), *it);
    }
    ctrl.GoToNextWord(false, false, 0);
    EXPECT_EQ(ctrl.Pos(), 0);
  }
}

TEST(CaretMove, WordMovesCrossLineEnds) {
  MoveCtrl ctrl(L"ab cd\n  ef\n");
  ctrl.Put(5);
  ctrl.GoToNextWord(true, false, 0);
  EXPECT_EQ(ctrl.Pos(), 6);  // the next line's start
  ctrl.GoToNextWord(false, false, 0);
  EXPECT_EQ(ctrl.Pos(), 3);  // back over the terminator to "cd"
  ctrl.Put(6);
  ctrl.GoToNextWord(true, true, 0);
  EXPECT_EQ(ctrl.Pos(), 8);
  EXPECT_EQ(ctrl.Sel(), std::make_pair(6, 8));
}

TEST(CaretMove, SetColPosAroundATab) {
  MoveCtrl ctrl(L"x\n\tabc\n");
  struct Case {
    long long column;
    int pos;
  } cases[] = {{1, 2}, {3, 2}, {4, 2}, {5, 3}, {6, 4}, {99, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    ctrl.Put(0, 0);
    ctrl.carets[0].anchor = 1;
    ctrl.SetColPos(c.column, 1, 0);
    EXPECT_EQ(ctrl.Pos(), c.pos);
    EXPECT_EQ(ctrl.Sel(), std::make_pair(c.pos, c.pos));
    EXPECT_EQ(ctrl.carets[0].anchor, 1);  // kept
  }
}

TEST(CaretMove, AnArrowCollapsesASelectionToItsEndInTheKeysDirection) {
  struct Case {
    int code, anchor, pos, want;
  } cases[] = {
      {kCaretMoveLeft, 1, 4, 1}, {kCaretMoveLeft, 4, 1, 1}, {kCaretMoveRight, 1, 4, 4}, {kCaretMoveRight, 4, 1, 4},
      // Up and Down move on from the near end.
      {kCaretMoveDown, 9, 2, 9 + 7}, {kCaretMoveUp, 9, 16, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " " << c.anchor << ".." << c.pos);
    MoveCtrl ctrl(L"abcdef\nabcdef\nabcdef\n");
    ctrl.Put(c.pos, c.anchor);
    ctrl.ChangePos(c.code, false, false, 0, true);
    EXPECT_EQ(ctrl.Pos(), c.want);
    EXPECT_EQ(ctrl.Sel(), std::make_pair(c.want, c.want));
  }
  // With Shift the selection grows instead.
  MoveCtrl ctrl(L"abcdef\n");
  ctrl.Put(4, 1);
  ctrl.ChangePos(kCaretMoveRight, true, false, 0, true);
  EXPECT_EQ(ctrl.Sel(), std::make_pair(1, 5));
}

TEST(CaretMove, WordRightAtALineEndInAColumnSelectionWidensIntoVirtualSpace) {
  struct Case {
    const char* name;
    bool columnMode, shift;
    int wantPos, wantOffset;
  } cases[] = {
      {"column selection: one column beyond the end", true, true, 5, 6},
      {"column mode without Shift: the next line", true, false, 6, 0},
      {"text selection: the next line", false, true, 6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MoveCtrl ctrl(L"ab cd\nxy\n");
    ctrl.columnMode = c.columnMode;
    ctrl.Put(5);
    ctrl.GoToNextWord(true, c.shift, 0);
    EXPECT_EQ(ctrl.Pos(), c.wantPos);
    EXPECT_EQ(ctrl.carets[0].offsetInLine, c.wantOffset);
  }
  // Further word moves keep widening one column each; a word move left comes back by one.
  MoveCtrl ctrl(L"ab cd\nxy\n");
  ctrl.columnMode = true;
  ctrl.Put(5);
  for (int k = 0; k < 3; ++k) ctrl.GoToNextWord(true, true, 0);
  EXPECT_EQ(ctrl.carets[0].offsetInLine, 8);
  ctrl.GoToNextWord(false, true, 0);
  EXPECT_EQ(ctrl.carets[0].offsetInLine, 7);
  EXPECT_EQ(ctrl.Pos(), 5);
}

TEST(CaretMove, MovesDropThePaintedRowsOfTheActiveLineAndOfHighlights) {
  // Rows 0..3 painted: 1 as the active line, 2 with a selection shown, 3 plainly.
  auto paint = [](MoveCtrl& ctrl) {
    for (long long line = 0; line < 4; ++line) {
      ctrl.lineData.Cache(size_t(line), false).glyphs = std::make_shared<qmLineGlyphs>();
      ctrl.lineData.Cache(size_t(line), true).glyphs = std::make_shared<qmLineGlyphs>();
      ctrl.MarkGlyphCache(line, false, line == 1, line == 2);
      ctrl.MarkGlyphCache(line, true, line == 1, false);
    }
  };
  auto painted = [](const MoveCtrl& ctrl) {
    std::string s;
    for (size_t line = 0; line < 4; ++line)
      s += std::string(ctrl.lineData.lines[line].caches.Empty(false) ? "-" : "E") +
           (ctrl.lineData.lines[line].caches.Empty(true) ? "-" : "M") + " ";
    return s;
  };
  struct Case {
    const char* name;
    int anchor, pos;  // caret 0 before the move (line 1 holds 7..13)
    std::function<void(MoveCtrl&)> move;
    const char* want;
  } cases[] = {
      {"an arrow without a selection keeps the highlight", 9, 9, [](MoveCtrl& m) { m.ChangePos(kCaretMoveRight, false, false, 0, true); },
       "EM -- EM EM "},
      {"an arrow collapsing a selection drops the highlight too", 9, 16,
       [](MoveCtrl& m) { m.ChangePos(kCaretMoveLeft, false, false, 0, true); }, "EM -- -M EM "},
      {"a refused move still drops the active line", 2, 2, [](MoveCtrl& m) { m.ChangePos(kCaretMoveUp, false, false, 0, true); },
       "EM -- EM EM "},
      {"a word move", 9, 9, [](MoveCtrl& m) { m.GoToNextWord(true, false, 0); }, "EM -- EM EM "},
      {"a word-end move from a selection", 8, 10, [](MoveCtrl& m) { m.GoToNextWordEnd(true, true, 0); }, "EM -- -M EM "},
      {"End", 9, 9, [](MoveCtrl& m) { m.GoToStartEndOfLine(false, false, 0, false); }, "EM -- EM EM "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MoveCtrl ctrl(RowsNumbered(8));
    ctrl.Put(c.pos, c.anchor);
    paint(ctrl);
    ASSERT_EQ(painted(ctrl), "EM EM EM EM ");
    c.move(ctrl);
    EXPECT_EQ(painted(ctrl), c.want);
    // The marks went with the painted forms: the next clearing finds nothing more to drop.
    ctrl.ClearGlyphCacheWithActiveLineAndHighlights(true);
    EXPECT_EQ(painted(ctrl), std::string(c.want) == "EM -- EM EM " ? "EM -- -M EM " : c.want);
  }
}
