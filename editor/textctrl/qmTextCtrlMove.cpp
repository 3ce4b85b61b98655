// Caret moves inside the segment: by character, display line, page and scroll line, to a line's
// start or end, and the one finishing step every move ends in. A move never crosses the
// segment's first or last display line; it reports how many rows the view must scroll, and the
// view re-reads the segment when that reaches an edge.
#include <algorithm>

#include "qmColumns.h"
#include "qmTextCtrlCore.h"

namespace {

// KeyDown uses several of these values as plain numbers, so both places must change together. Home
// and End have no case in ChangePos; GoToStartEndOfLine passes them to CheckReverseSelection as
// the direction.
enum qmMoveCode : int {
  kMoveEnd = 312,
  kMoveHome = 313,
  kMoveLeft = 314,
  kMoveUp = 315,
  kMoveRight = 316,
  kMoveDown = 317,
  kMovePageUp = 366,
  kMovePageDown = 367,
  kMoveScrollLineUp = 31331,
  kMoveScrollLineDown = 31332,
  kMoveNextLine = 31350,
  kMovePrevLine = 31352,
};

// Holds the Shift state of one move: a move made with Shift extends the selection for as long
// as it runs.
class qmMoveShiftScope {
 public:
  // Combines with the old state instead of replacing it, so a move called without Shift does not
  // end an extension already under way. The destructor restores the saved value on every return
  // path.
  qmMoveShiftScope(bool& flag, bool shift) : flag_(flag), saved_(flag) { flag_ = flag_ || shift; }
  ~qmMoveShiftScope() { flag_ = saved_; }
  qmMoveShiftScope(const qmMoveShiftScope&) = delete;
  qmMoveShiftScope& operator=(const qmMoveShiftScope&) = delete;

 private:
  bool& flag_;
  bool saved_;
};

// At the end of a move: the painted forms of the active line (and, when a selection was
// active at its start, of the highlighted lines) are dropped.
class qmMoveGlyphScope {
 public:
  explicit qmMoveGlyphScope(qmTextCtrlCore& ctrl) : ctrl_(ctrl) {}
  // Runs on scope exit, after the caret has reached its new line, and reads withHighlights then,
  // so the flag may be set any time before the move returns.
  ~qmMoveGlyphScope() { ctrl_.ClearGlyphCacheWithActiveLineAndHighlights(withHighlights); }
  qmMoveGlyphScope(const qmMoveGlyphScope&) = delete;
  qmMoveGlyphScope& operator=(const qmMoveGlyphScope&) = delete;
  bool withHighlights = false;

 private:
  qmTextCtrlCore& ctrl_;
};

}  // namespace

bool qmTextCtrlCore::Extending() const {
  // ignoreKeyboard mutes just the mouse part; Shift and the persistent mode extend regardless.
  return (mouseSelecting && !ignoreKeyboard) || shiftSelecting || persistentSelectionMode;
}

// Fixed pitch uses the average of a measured sample, such as 800 / 100 = 8; otherwise the width of
// a space is taken. The minimum of 1 keeps steps past the line end from standing still.
long long qmTextCtrlCore::CharCellWidth() const {
  if (fixedPitch && editor.pitchCount > 0) return std::max<long long>(1, editor.pitchWidth / editor.pitchCount);
  return std::max<long long>(1, editor.spaceWidth - editor.overhang);
}

bool qmTextCtrlCore::CaretAtWrapEdge(const qmCaret& c) const {
  const long long right = editor.textAreaLeft + editor.textAreaWidth;
  // True when one more cell would reach the right edge. With the edge at 800, a cell of 8 and no
  // scroll, x 792 qualifies and 791 does not.
  return wordWrap && wrapMode == 0 && c.xPos - editor.hScroll + CharCellWidth() >= right;
}

// Signed number of rows to scroll until the line is on the page. For a page of 40 rows, row -3
// gives -3, row 39 gives 0 and row 42 gives 3.
long long qmTextCtrlCore::CaretRowOffPage(long long line) const {
  const long long row = LinePosFromFirstVisibleLine(line, -1);
  const long long page = editor.visibleRows;
  if (row < 0) return row;
  if (row >= page) return row - page + 1;
  return 0;
}

// Maps the caret's kept x onto another line. The line is set before ColumnFromPoint, which gets
// only the caret's index, so c must be an element of carets.
bool qmTextCtrlCore::MoveToLineKeepingX(qmCaret& c, long long line) {
  c.line = line;
  ColumnFromPoint(c.xPos, static_cast<int>(&c - carets.data()));
  // The x may lie past a short line's end; the offset is held at the end. Start 100, length 5 and
  // offset 12 give 105.
  const long long target = c.lineStart + std::min<long long>(c.offsetInLine, c.lineLength);
  const bool moved = target != c.pos;
  c.pos = static_cast<int>(target);
  return moved;
}

// Each case sets either an offset change or a finished caret position, plus the rows to scroll;
// the shared ending applies them. With deferScroll the caller scrolls by the returned rows,
// otherwise the scroll is carried out from here.
long long qmTextCtrlCore::ChangePos(int code, bool shift, bool ctrl, unsigned caretIndex, bool deferScroll) {
  qmMoveShiftScope shiftScope(shiftSelecting, shift);
  if (caretIndex >= carets.size()) caretIndex = 0;
  qmCaret& c = carets[caretIndex];
  const bool extending = Extending();
  // In hex mode a caret on a low digit keeps its anchor on the high digit; only whole bytes
  // selected make a selection to collapse.
  long long hexFirst = 0, hexLast = 1;
  if (hexMode && caretIndex == 0) ECGetSel(hexFirst, hexLast, 0, false);
  // The defaults 0 and 1 differ, so outside hex mode, and for carets other than the first,
  // SelectionActive alone decides.
  const bool selectionAtEntry = SelectionActive(c) && hexFirst != hexLast;
  qmMoveGlyphScope glyphScope(*this);
  glyphScope.withHighlights = selectionAtEntry;

  // Entry: the column anchors, and a selection being collapsed turned toward the move.
  if (!selectionAtEntry) {
    c.colSelStartCol = c.colSelEndCol = c.column;
  } else if (!extending && !cfgCursorOffSelection) {
    CheckReverseSelection(code, caretIndex);
  }
  // A collapse that is the whole move: no selection mode, no persistent selection.
  const bool collapseOnly = selectionAtEntry && !extending && !cfgCursorOffSelection && !persistentSelectionMode &&
                            !PersistentSelectionActive();

  long long delta = 0, scroll = 0;
  // recompute true lets the ending derive line and x from the offset. Cases that placed the caret
  // themselves clear it, since an offset cannot express a column past the line end or which piece
  // of a wrapped line is meant.
  bool recompute = true, boundary = false, scrollAmountSet = false;
  // The caret's line at entry is the first or last display line of the segment.
  const bool firstRecord = c.line <= 0;
  const bool lastRecord = c.line >= lineCount - 1;
  auto verticalStep = [&](bool down) {
    long long line = c.line;
    NextLine(down, line);
    const long long before = c.pos;
    MoveToLineKeepingX(c, line);
    delta = c.pos - before;
    // The offset is put back and returned as delta, so the ending applies and clamps it in one
    // place. The line and x fields keep their new values.
    c.pos = static_cast<int>(before);
    recompute = false;
  };

  switch (code) {
    case kMoveLeft: {
      c.goalX = -1;
      // At offset 0 there is still a way left if the caret stands beyond the end of an empty first
      // line.
      if (c.pos <= 0 && c.offsetInLine <= c.lineLength) break;
      // CheckReverseSelection has already chosen the end to collapse to, so the caret does not
      // take a further step.
      if (collapseOnly) break;
      // The hex move changes c.pos directly; delta stays 0 and the ending recomputes the rest.
      if (hexMode && ChangePosHex(kMoveLeft)) break;
      if (c.offsetInLine > c.lineLength) {
        // Past the line end the step is one cell in x. Recomputing from the offset would throw the
        // caret back to the end of the text.
        ColumnFromPoint(c.xPos - CharCellWidth(), static_cast<int>(caretIndex));
        c.goalX = -1;
        recompute = false;
      } else if (c.pos == c.lineStart) {
        // Going through the line table avoids having to know how long the line break is, or
        // whether there is one between two wrapped pieces.
        if (!cfgDisableLeftCursorToPrevLine && c.line > 0) {
          long long line = c.line;
          if (NextLine(false, line)) {
            c.line = line;
            SetLineColPos(false, caretIndex);
            recompute = false;
          }
        }
      } else {
        delta = -1;
      }
      break;
    }
    case kMoveRight: {
      c.goalX = -1;
      if (c.column > cfgMaxColumns) break;
      if (collapseOnly) break;
      if (hexMode && ChangePosHex(kMoveRight)) break;
      if (c.pos < c.lineStart + c.lineLength && c.offsetInLine < c.lineLength) {
        delta = c.pos < textLength ? 1 : 0;
        break;
      }
      // At the line end, Right either goes to the next line or steps into the empty space behind
      // the text. An extended column selection stays on its row, except at the wrap edge, where
      // there is no room left.
      const bool toNextLine = (!cfgAllowPosBeyondLineEnd || shift || ctrl) && !(columnMode && extending);
      if (toNextLine || CaretAtWrapEdge(c)) {
        long long line = c.line;
        if (NextLine(true, line)) {
          c.line = line;
          SetLineColPos(true, caretIndex);
          recompute = false;
        }
      } else if (c.offsetInLine < cfgMaxColumns - 1) {
        ColumnFromPoint(c.xPos + CharCellWidth(), static_cast<int>(caretIndex));
        c.goalX = -1;
        recompute = false;
      }
      break;
    }
    case kMoveUp:
    case kMovePrevLine: {
      // On the first line, an extending move runs to offset 0. A plain one stops at the boundary,
      // unless a selection has to be collapsed, which needs the ending to run.
      if (firstRecord) {
        if (code == kMovePrevLine || (extending && !columnMode)) {
          delta = -c.pos;
          c.goalX = -1;
        } else if (!collapseOnly) {
          boundary = true;
        }
        break;
      }
      // Read before the step changes c.line: a caret leaving the top row needs the view to scroll
      // one row.
      const bool onFirstVisible = c.line <= editor.firstVisibleLine;
      verticalStep(false);
      if (onFirstVisible) {
        scroll = -1;
        scrollAmountSet = true;
      }
      break;
    }
    case kMoveDown:
    case kMoveNextLine: {
      if (lastRecord) {
        if (code == kMoveNextLine || (extending && !columnMode)) {
          SetLineColPos(false, caretIndex);
          recompute = false;
        } else if (!collapseOnly) {
          boundary = true;
        }
        break;
      }
      const bool onLastVisible = c.line >= editor.lastVisibleLine;
      // The text ends inside the caret's line: nothing below to go to.
      if (!onLastVisible && c.lineStart + c.lineLength + EolLength(c.line) > textLength) break;
      verticalStep(true);
      if (onLastVisible) {
        scroll = 1;
        scrollAmountSet = true;
      }
      break;
    }
    case kMovePageUp:
    case kMovePageDown: {
      const bool down = code == kMovePageDown;
      long long line = c.line;
      // line is updated by the call, and failure means there is no page to go to, so nothing
      // moves.
      if (!NextPage(down, line)) {
        boundary = true;
        break;
      }
      const long long before = c.pos;
      MoveToLineKeepingX(c, line);
      delta = c.pos - before;
      c.pos = static_cast<int>(before);
      recompute = false;
      // At the file's edge with the target already visible, the caret moves without scrolling; in
      // other cases the view goes along by a page.
      const bool fileEdge = down ? segAtFileEnd : segAtFileStart;
      if (!(fileEdge && IsVisible(line))) {
        scroll = down ? LinesPerPage(false) : -LinesPerPage(false);
        scrollAmountSet = true;
      }
      break;
    }
    case kMoveScrollLineUp:
    case kMoveScrollLineDown: {
      const bool down = code == kMoveScrollLineDown;
      const long long first = editor.firstVisibleLine;
      const long long page = LinesPerPage(false);
      if (down ? first >= lineCount - 1 : first <= 0) {
        boundary = true;
        break;
      }
      long long line = c.line;
      // The caret's line stays on screen while the text moves under it.
      if (down && line > editor.lastVisibleLine) {
        line = editor.lastVisibleLine;
        NextLine(true, line);
      } else if (down && line <= first) {
        line = std::min(first + 1, lineCount - 1);
      } else if (!down && line < first) {
        line = first;
        NextLine(false, line);
      } else if (!down && line >= first + page - 1) {
        line = std::max<long long>(first + page - 2, 0);
      }
      if (line != c.line) {
        repaintAll = true;
        const long long before = c.pos;
        MoveToLineKeepingX(c, line);
        delta = c.pos - before;
        c.pos = static_cast<int>(before);
      }
      recompute = false;
      scroll = down ? 1 : -1;
      scrollAmountSet = true;
      break;
    }
    default:
      break;
  }

  // A blocked move returns before the ending, so the selection is not updated.
  if (boundary) return 0;

  // Finishing: the rows the caller must scroll to keep caret 0 in view.
  if (deferScroll && !scrollAmountSet && !noScrolling) scroll = CaretRowOffPage(carets[0].line);
  // The one place where delta reaches the caret, clamped to the text in case a step went past
  // either end.
  c.pos = static_cast<int>(std::min(std::max<long long>(c.pos + delta, 0), textLength));
  const bool deferred = scroll != 0 && deferScroll;
  if (!deferScroll && scrollAmountSet && scroll != 0) {
    // The scroll is handed on; the caret is placed without scrolling first.
    PostProcessChangePos(recompute, caretIndex, false);
    // The caret is finished before the hook runs, so whatever the hook repaints sees its final
    // position.
    Hooks().ScrollVert(scroll);
    return scroll;
  }
  // No scrolling here while frozen, or when the caller will scroll by the returned rows.
  PostProcessChangePos(recompute, caretIndex, !frozen && !deferred);
  return scroll;
}

bool qmTextCtrlCore::PostProcessChangePos(bool recompute, unsigned caretIndex, bool scroll) {
  if (caretIndex >= carets.size()) caretIndex = 0;
  qmCaret& c = carets[caretIndex];
  c.pos = static_cast<int>(std::min(std::max<long long>(c.pos, 0), textLength));
  if (recompute) {
    SetCaret(c.pos, true, true, c, -1, -1);
    c.column = static_cast<int>(ColumnNum(c.pos, -1));
  } else {
    SetCaret(c.pos, false, true, c, c.xPos, -1);
  }
  // The starting column follows the caret until a selection begins, then stays fixed while the end
  // column keeps moving.
  if (!SelectionActive(c) && !Extending()) c.colSelStartCol = c.column;
  c.colSelEndCol = c.column;
  UpdateSelect(caretIndex);
  if (scroll) {
    // Measured for the first caret even when another one moved, so secondary carets do not pull
    // the view along.
    const long long off = noScrolling ? 0 : CaretRowOffPage(carets[0].line);
    if (off == 0)
      PaintScreen(false);
    else
      ScrollVert(qmScrollKeepCaret, off);
  }
  return true;
}

// Returns true when the key is dealt with, even if the caret stayed put; false hands the move back
// to ChangePos.
bool qmTextCtrlCore::ChangePosHex(int code) {
  if (!hexMode) return false;
  qmCaret& c = carets[0];
  if (code == kMoveLeft) {
    if (c.offsetInLine > c.lineLength) return false;
    // The first byte of a line sits 11 characters in, as HexLineEnd also assumes, so on the line
    // starting at 0 this is the leftmost stop.
    if (c.pos == 11) return true;
    if (draggingText && c.offsetInLine <= 0) {
      if (cfgDisableLeftCursorToPrevLine) return true;
      long long line = c.line;
      if (NextLine(false, line)) {
        c.line = line;
        SetLineColPos(false, 0);
      }
      return true;
    }
    c.pos = static_cast<int>(c.pos + NextHexCharPos(-1));
    return true;
  }
  if (code == kMoveRight) {
    if (c.pos >= textLength || draggingText) return true;
    c.pos = static_cast<int>(c.pos + NextHexCharPos(1));
    return true;
  }
  return false;
}

// Fills line, length, start, offset and x together from c.line, which the caller sets beforehand.
// That is why callers may then skip the recomputation.
void qmTextCtrlCore::SetLineColPos(bool start, unsigned caretIndex) {
  if (caretIndex >= carets.size()) caretIndex = 0;
  qmCaret& c = carets[caretIndex];
  qmLineTextAccessConst access(lineData);
  const std::vector<LB>& R = lineData.lines;
  // Clamped before indexing; with no lines it becomes 0, so the table needs at least one entry.
  const long long line = std::min(std::max<long long>(c.line, 0), std::max<long long>(lineCount - 1, 0));
  const long long lineStart = R[static_cast<size_t>(line)].start;
  c.line = line;
  c.lineLength = static_cast<int>(LineLength(line, false));
  c.lineStart = static_cast<int>(lineStart);
  c.pos = static_cast<int>(lineStart);
  c.xPos = static_cast<int>(editor.gutterWidth + 2 + GetWrappedLineOffset(line));
  c.padColumns = 0;
  if (start) {
    c.offsetInLine = 0;
    return;
  }
  c.offsetInLine = c.lineLength;
  c.pos = static_cast<int>(lineStart + c.lineLength);
  c.xPos += static_cast<int>(MyGetTabbedTextExtent(lineData.text.data() + lineStart, c.lineLength));
  // Measured on this display line: at the end of a piece of a cut or wrapped line the position
  // is also the start of the next piece, where the column would be 0.
  if (!columnMode) c.column = static_cast<int>(ColumnNum(c.offsetInLine, line));
}

bool qmTextCtrlCore::GoToStartEndOfLine(bool start, bool shift, unsigned caretIndex, bool firstColumn) {
  qmMoveShiftScope shiftScope(shiftSelecting, shift);
  if (caretIndex >= carets.size()) caretIndex = 0;
  qmCaret& c = carets[caretIndex];
  qmMoveGlyphScope glyphScope(*this);
  glyphScope.withHighlights = SelectionActive(c);
  if (!SelectionActive(c))
    c.colSelStartCol = c.colSelEndCol = c.column;
  else if (!shift)
    CheckReverseSelection(start ? kMoveHome : kMoveEnd, caretIndex);
  if (hexMode) {
    // Sets just the offset, hence the recomputation right after it.
    HexLineEnd(start, shift, c);
    c.padColumns = 0;
    PostProcessChangePos(true, caretIndex, true);
    return true;
  }
  c.goalX = -1;
  bool recompute = true;
  if (start) {
    qmLineTextAccessConst access(lineData);
    const long long line = std::min(std::max<long long>(c.line, 0), std::max<long long>(lineCount - 1, 0));
    const long long lineStart = lineData.lines[static_cast<size_t>(line)].start;
    const long long length = LineLength(line, false);
    long long target = lineStart;
    // For a line starting at 50 with two leading blanks, Home goes from 55 to 52, then to 50, then
    // back to 52. A line of blanks alone goes to its start.
    if (!cfgHomeKeyToFirstCol && !firstColumn) {
      const wchar_t* text = lineData.text.data() + lineStart;
      long long blanks = 0;
      while (blanks < length && (text[blanks] == L' ' || text[blanks] == L'\t')) ++blanks;
      // Home toggles between the first non-blank and the line start.
      if (blanks < length && c.pos != lineStart + blanks) target = lineStart + blanks;
    }
    c.pos = static_cast<int>(target);
  } else {
    SetLineColPos(false, caretIndex);
    // SetLineColPos leaves the column unset in column mode, so it is recomputed there. Otherwise
    // recomputing could move the caret to the start of the next wrapped piece, which has the same
    // offset.
    recompute = columnMode;
  }
  c.padColumns = 0;
  PostProcessChangePos(recompute, caretIndex, true);
  return true;
}

// Changes only c.pos; the caller still has to place the caret and update the selection.
bool qmTextCtrlCore::GoToStartEndOfLineHex(bool start, bool shift) {
  qmCaret& c = carets[0];
  HexLineEnd(start, shift, c);
  return true;
}

void qmTextCtrlCore::HexLineEnd(bool start, bool shift, qmCaret& c) {
  const long long lineStart = c.lineStart;
  if (start) {
    c.pos = static_cast<int>(lineStart + (hexAsciiMode ? hexCharColumn + 2 : 11));
    return;
  }
  // Counts the bytes on this line, between 1 and a full row, so that a short last row ends at its
  // own last byte.
  const long long bytes = std::max<long long>(1, std::min(hexBytesPerLine, HexToChar(lineStart + c.lineLength, false) -
                                                                               HexToChar(lineStart, false) + 1));
  // Without Shift the caret rests on the last byte; with Shift it goes behind it so that the byte
  // is selected. In the hex columns, 16 bytes give offset 11 + 45 = 56 from the line start, or 59
  // with Shift.
  if (hexAsciiMode)
    c.pos = static_cast<int>(lineStart + c.lineLength - (shift ? 0 : 1));
  else
    c.pos = static_cast<int>(lineStart + 11 + 3 * (bytes - 1) + (shift ? 3 : 0));
  c.pos = static_cast<int>(std::min<long long>(c.pos, textLength));
}

long long qmTextCtrlCore::SetCurPos(long long pos) {
  qmCaret& c = carets[0];
  const long long unclamped = pos;
  pos = std::min(std::max<long long>(pos, 0), textLength);
  c.pos = static_cast<int>(pos);
  const bool noScroll = noScrolling;
  // Keeps SetCaret from scrolling. The earlier value is restored afterwards, as the caller may
  // have switched scrolling off itself.
  noScrolling = true;
  SetCaret(pos, true, false, c, columnMode ? c.xPos : -1, -1);
  noScrolling = noScroll;
  // In column mode the requested position is used unclamped, so the column may differ from the one
  // at c.pos.
  c.column = static_cast<int>(ColumnNum(columnMode ? unclamped : pos, -1));
  return c.column;
}

long long qmTextCtrlCore::GetCurPos(unsigned caretIndex) const { return GetCaret(caretIndex).pos; }

// Takes a 1-based column but stores a 0-based one; a negative line means the caret's own. Any
// selection is collapsed. A column past the line end is kept in c.column while the offset stops at
// the end.
void qmTextCtrlCore::SetColPos(long long column, long long line, unsigned caretIndex) {
  if (caretIndex >= carets.size()) caretIndex = 0;
  qmCaret& c = carets[caretIndex];
  qmLineTextAccessConst access(lineData);
  if (line < 0) line = c.line;
  line = std::min(std::max<long long>(line, 0), std::max<long long>(lineCount - 1, 0));
  const long long start = lineData.lines[static_cast<size_t>(line)].start;
  const long long length = LineLength(line, false);
  const wchar_t* text = lineData.text.data() + start;
  // Column `at` (1-based) is where character i begins; a column inside a tab lands on the tab.
  long long i = 0, at = 1;
  while (i < length) {
    // A tab spans several columns. If one at the line start fills 4 cells, the next character
    // begins at column 5, so column 3 stays on the tab and column 5 reaches that character.
    const long long next = at + (text[i] == sTab ? qmTabCells(at - 1, tabStops) : 1);
    if (column < next) break;
    at = next;
    ++i;
  }
  c.pos = c.selStart = c.selEnd = static_cast<int>(start + i);
  c.column = c.colSelStartCol = c.colSelEndCol = static_cast<int>(std::max<long long>(column - 1, 0));
}

long long qmTextCtrlCore::CharOffsetFromSOL(unsigned caretIndex) const {
  const qmCaret& c = GetCaret(caretIndex);
  // Worked out from the offset alone, so empty space the caret has crossed behind the line's text
  // is not counted.
  return c.pos - OffsetOfLine(LineNumber(c.pos), true);
}
