// Carets and selections: the caret list, caret places on the screen with the horizontal
// scrolling they cause, selections (normal, column, hex, persistent) and the shifting of
// carets and find targets after an edit.
#include <algorithm>
#include <cwchar>
#include <new>
#include <stdexcept>

#include <wx/intl.h>
#include <wx/string.h>

#include "SimpleLogger.h"
#include "qmColumns.h"
#include "qmTextCtrlCore.h"

// ---- The caret list --------------------------------------------------------------------------

bool qmTextCtrlCore::AddCaret() {
  try {
    const qmCaret copy = carets[0];
    carets.push_back(copy);
  } catch (const std::exception& e) {
    SimpleLogger("qmTextCtrl", __LINE__, true)("carets: %s", e.what());
    return false;
  }
  return true;
}

void qmTextCtrlCore::RemoveCaret(long long index) {
  // The list never empties: removing the last caret collapses to it instead.
  if (index >= 0 && carets.size() > 1) {
    if (index >= static_cast<long long>(carets.size())) return;
    carets.erase(carets.begin() + index);
    if (carets.size() >= 2) {
      RefreshAll();
      return;
    }
  } else if (index >= static_cast<long long>(carets.size())) {
    return;
  }
  InvalidateCarets();
  for (qmCaret& c : carets) c.drawn = c.onScreen = false;
  carets.resize(1);
  carets[0].padColumns = 0;
  if (hasFocus) {
    CreateCaret();
    for (qmCaret& c : carets) SetCaret(c.pos, false, false, c, c.xPos, -1);
  }
  RefreshAll();
}

void qmTextCtrlCore::CheckRemoveActiveCaret(bool addEolCarets, bool selectionInSegment) {
  if (carets.size() < 2 || draggingText) return;
  qmCaret& P = carets[0];
  if (SelectionActive(P)) {
    long long s = P.selStart, e = P.selEnd;
    for (size_t k = 1; k < carets.size();) {
      const qmCaret& C = carets[k];
      const long long cs = C.selStart, ce = C.selEnd;
      if (cs >= s && ce <= e) {
        RemoveCaret(static_cast<long long>(k));
      } else if (!SelectionActive(C)) {
        ++k;
      } else if (cs >= s && cs <= e && ce > e) {
        RemoveCaret(static_cast<long long>(k));
        SetSelect(s, ce, 0, false, true, false);
        e = ce;
      } else if (ce >= s && ce <= e && cs < s) {
        RemoveCaret(static_cast<long long>(k));
        SetSelect(e, cs, 0, false, true, false);
        s = cs;
      } else {
        ++k;
      }
    }
  } else {
    const long long p = P.pos;
    long long found = -1;
    for (size_t k = 1; k < carets.size() && found < 0; ++k)
      if (SelectionActive(carets[k]) && carets[k].selStart <= p && p <= carets[k].selEnd)
        found = static_cast<long long>(k);
    if (found >= 0) {
      const bool atLineEnd = P.pos - P.lineStart == P.lineLength;
      const long long startLine = LineNumber(carets[found].selStart);
      const long long endLine = LineNumber(carets[found].selEnd);
      const bool onlyTwo = carets.size() == 2;
      RemoveCaret(found);
      RemoveCaret(0);
      if (addEolCarets && atLineEnd) {
        if (selectionInSegment)
          AddEolCarets(startLine, endLine, onlyTwo);
        else
          Hooks().ShowWarning(_("Cannot set EOL carets, file too large!"));
      }
    } else {
      for (size_t k = 1; k < carets.size() && found < 0; ++k)
        if (carets[k].pos == p && !SelectionActive(carets[k])) found = static_cast<long long>(k);
      if (found >= 0) {
        RemoveCaret(found);
        RemoveCaret(0);
      }
    }
    mouseSelecting = false;
  }
  RefreshAll();
}

bool qmTextCtrlCore::AddEolCarets(long long firstLine, long long lastLine, bool reuseFirstCaret) {
  qmLineTextAccessConst access(lineData);
  const std::vector<LB>& R = lineData.lines;
  InvalidateCarets();
  caretsHidden = true;
  bool first = true;
  for (long long line = std::max<long long>(firstLine, 0); line <= lastLine && line < lineCount; ++line) {
    while (line + 1 < lineCount && R[static_cast<size_t>(line + 1)].continuation) ++line;
    if (R[static_cast<size_t>(line)].hidden) continue;
    const LB& next = R[static_cast<size_t>(line + 1)];
    const long long end = next.start - (line + 1 < lineCount ? next.terminatorBefore : 0);
    if (!(first && reuseFirstCaret)) AddCaret();
    first = false;
    qmCaret& P = carets[0];
    P.padColumns = 0;
    P.anchor = P.selStart = P.pos = P.selEnd = static_cast<int>(end);
    SetCaret(end, true, false, P, -1, -1);
    P.column = static_cast<int>(ColumnNum(end, -1));
  }
  const qmCaret& P = carets[0];
  for (size_t k = 1; k < carets.size(); ++k)
    if (carets[k].selStart >= P.selStart && carets[k].selEnd <= P.selEnd) {
      RemoveCaret(static_cast<long long>(k));
      break;
    }
  caretsHidden = false;
  RefreshAll();
  return true;
}

// ---- Caret images ----------------------------------------------------------------------------

void qmTextCtrlCore::InvalidateCarets() {
  qmTextCtrlHooks& h = Hooks();
  for (const qmCaret& c : carets) {
    if (!c.drawn) continue;
    const qmPaintRect r{c.screenX, c.screenY, static_cast<int>(caretWidth), static_cast<int>(caretHeight)};
    h.Refresh(qmRefreshTarget::EditText, &r);
  }
}

void qmTextCtrlCore::CreateCaret() {
  InvalidateCarets();
  for (qmCaret& c : carets) c.drawn = c.onScreen = false;
  caretHeight = editor.lineHeight;
  caretWidth = insertMode ? 1 : std::max<long long>(1, editor.charWidth - editor.overhang);
  for (qmCaret& c : carets) c.drawn = true;
  ShowCaret();
}

void qmTextCtrlCore::DestroyCaret() {
  InvalidateCarets();
  for (qmCaret& c : carets) c.drawn = c.onScreen = false;
}

void qmTextCtrlCore::ShowCaret() {
  if (!hasFocus || caretsHidden) return;
  InvalidateCarets();
  caretBlinkOn = true;
}

void qmTextCtrlCore::RefreshAll() {
  qmTextCtrlHooks& h = Hooks();
  h.Refresh(qmRefreshTarget::EditText, nullptr);
  if (editor.rulerShown) h.Refresh(qmRefreshTarget::Ruler, nullptr);
  h.Refresh(qmRefreshTarget::Gutter, nullptr);
  if (docMapShown) {
    h.Refresh(qmRefreshTarget::DocMapGutter, nullptr);
    h.Refresh(qmRefreshTarget::DocMapText, nullptr);
  }
}

// ---- Caret places ----------------------------------------------------------------------------

long long qmTextCtrlCore::ColumnNum(long long posOrOffset, long long line) const {
  qmLineTextAccessConst access(lineData);
  const std::vector<LB>& R = lineData.lines;
  long long offset = posOrOffset;
  if (line == -1) {
    if (posOrOffset == -1) {
      line = std::min(std::max<long long>(carets[0].line, 0), lineCount - 1);
      offset = LineLength(line, false);
    } else {
      line = LineNumber(posOrOffset);
      offset = posOrOffset - R[static_cast<size_t>(line)].start;
    }
  }
  if (line < 0 || line >= lineCount) return std::max<long long>(offset, 0);
  const long long length = LineLength(line, false);
  const long long n = std::min(std::max<long long>(offset, 0), length);
  const wchar_t* text = lineData.text.data() + R[static_cast<size_t>(line)].start;
  // Every character but a tab takes one column: the runs between tabs are counted whole, so a
  // long line without tabs costs one scan for the tab and no per-character step.
  long long column = 0, i = 0;
  while (i < n) {
    const wchar_t* tab = std::wmemchr(text + i, sTab, static_cast<size_t>(n - i));
    const long long next = tab ? tab - text : n;
    column += next - i;
    if (next >= n) break;
    column += qmTabCells(column, tabStops);
    i = next + 1;
  }
  return column + std::max<long long>(offset - length, 0);
}

void qmTextCtrlCore::SetCaret(long long pos, bool updateLine, bool scroll, qmCaret& caret, long long xPos,
                              long long otherEnd) {
  if (!caretInSegment) return;
  qmLineTextAccessConst access(lineData);
  const std::vector<LB>& R = lineData.lines;
  ScreenPart& e = editor;
  const long long L = e.gutterWidth + 2;
  long long hs = e.hScroll;
  const long long W = e.textAreaWidth;
  const long long right = e.textAreaLeft + W - 1;
  const bool marker0 = noScrollColumnMarkers && e.markerShown[0];

  if (updateLine) {
    caret.line = LineNumber(pos);
    caret.lineStart = static_cast<int>(R[static_cast<size_t>(caret.line)].start);
    caret.lineLength = static_cast<int>(LineLength(caret.line, false));
    if (xPos == -1) caret.offsetInLine = static_cast<int>(pos - caret.lineStart);
  }
  const long long line = std::min(std::max<long long>(caret.line, 0), std::max<long long>(lineCount - 1, 0));
  const long long lineStart = R[static_cast<size_t>(line)].start;
  const long long indent = wordWrap && cfgAutoIndentWrappedLines ? R[static_cast<size_t>(line)].wrapIndent : 0;

  long long x, x2;
  bool frozenGiven = false;
  if (xPos != -1) {
    frozenGiven = marker0 && xPos <= e.markerX[0] + 2;
    x = frozenGiven ? xPos : xPos - hs;
    if (hs == 0) x = std::max(x, indent + L);
    x2 = x;
  } else {
    const wchar_t* text = lineData.text.data() + lineStart;
    const long long lineEnd = lineStart + LineLength(line, false);
    const long long p = std::min(std::max(pos, lineStart), lineEnd);
    x = MyGetTabbedTextExtent(text, p - lineStart) + indent - hs + L;
    if (otherEnd != -1) {
      const long long o = std::min(std::max(otherEnd, lineStart), lineEnd);
      x2 = MyGetTabbedTextExtent(text, o - lineStart) - hs + L;
    } else {
      x2 = x;
    }
  }

  bool holdRight = false;
  // A text area not laid out yet (no width before the first size event) shows nothing to bring
  // the caret into: scrolling it there would push every row's first cells under the gutter.
  if (scroll && !noScrolling && W > 0) {
    const long long old = hs;
    bool scrolled = false;
    if (x >= right || x2 >= right) {
      if (wordWrap && wrapMode == 0) {
        holdRight = x >= right;
      } else {
        long long d = x - 9 * (W / 10);
        // Keep the selection's other end in view when the two fit side by side.
        if (otherEnd != -1 && x2 != x && x2 < x && x - x2 < W) d = std::max(std::min(d, x2 - L), x - right + 1);
        if (d > 0) {
          hs += d;
          scrolled = true;
        }
      }
    } else if (x2 < L || (marker0 && hs != 0 && x2 < L + e.markerX[0])) {
      if (x < L) {
        hs += x - e.gutterWidth - W / 10;
        if (otherEnd != -1 && x2 < x && x - x2 <= W - e.gutterWidth) hs = std::min(hs, old + x2 - L);
      } else if (xPos == -1) {
        hs -= (W - (marker0 ? e.markerX[0] : 0)) / 8;
      } else {
        hs = 0;
      }
      if (hs < L) hs = 0;
      scrolled = hs != old;
    }
    if (scrolled) {
      e.hScroll = hs;
      Hooks().SetHorzScrollBar(hs, W, e.scrollWidth);
      if (hs > old) HScrollRangeCheck();
      repaintAll = true;
      x -= hs - old;
      x2 -= hs - old;
    }
  }
  if (holdRight) x = e.textAreaLeft + W - 2;
  caret.xPos = static_cast<int>(frozenGiven ? xPos : hs + x);

  long long row = LinePosFromFirstVisibleLine(line, -1);
  const bool rowOnScreen = row >= 0 && row < e.visibleRows;
  if (!rowOnScreen) row = -200;
  if (rowOnScreen &&
      (x < e.textAreaLeft || (marker0 && hs != 0 && x < e.textAreaLeft + e.markerX[0]) || x >= right))
    x = -100;
  if (x > e.overhang / 2) x -= e.overhang / 2;
  const long long y = e.textAreaTop + row * e.lineHeight;
  caretVisible = y >= 0 && row >= 0 && x >= 0;

  const bool wasVisible = caret.onScreen;
  const bool moves = caretVisible ? (caret.screenX != x || caret.screenY != y) : wasVisible;
  if ((frozen && wasVisible) || (!frozen && autoThawPending && wasVisible && moves) ||
      (!draggingText && columnMode && caret.colSelStartCol != caret.colSelEndCol && wasVisible) ||
      (!columnMode && !PersistentSelectionActive() && SelectionActive(caret) && wasVisible))
    InvalidateCarets();
  caret.screenX = caretVisible ? static_cast<int>(x) : -100;
  caret.screenY = caretVisible ? static_cast<int>(y) : -100;
  caret.onScreen = caretVisible && caret.screenX >= 0 && caret.screenY >= 0;
}

void qmTextCtrlCore::SetCaret(bool keepX, bool updateLine, bool scroll) {
  for (qmCaret& c : carets) SetCaret(c.pos, updateLine, scroll, c, keepX ? c.xPos : -1, -1);
}

// ---- Selections ------------------------------------------------------------------------------

void qmTextCtrlCore::SetSelect(long long first, long long second, long long index, bool noScroll,
                               bool firstIsAnchor, bool columnSelect) {
  qmCaret& c = GetCaret(index);
  if (SelectionActive(c) && PersistentSelectionActive()) {
    persistentSelectionActive = false;
    carets[0].anchor = carets[0].pos;
    UpdateSelect(0);
  }
  const int oldStart = c.selStart, oldEnd = c.selEnd;
  first = std::min(std::max<long long>(first, 0), textLength);
  second = std::min(std::max<long long>(second, 0), textLength);
  c.anchor = static_cast<int>(firstIsAnchor ? first : second);
  c.pos = static_cast<int>(firstIsAnchor ? second : first);
  c.selStart = std::min(c.anchor, c.pos);
  c.selEnd = std::max(c.anchor, c.pos);
  c.goalX = -1;
  if (columnSelect && columnMode && !mouseSelecting && !persistentSelectionMode) {
    c.colSelStartCol = static_cast<int>(ColumnNum(c.selStart, -1));
    SetCaret(c.pos, true, true, c, -1, c.selStart);
    c.column = static_cast<int>(ColumnNum(c.pos, -1));
  } else if (columnMode) {
    SetCaret(c.pos, true, !noScroll, c, c.xPos, c.selStart);
  } else {
    SetCaret(c.pos, true, true, c, -1, c.selStart);
    c.column = static_cast<int>(ColumnNum(c.pos, -1));
  }
  if (columnMode && (SelectionActive(c) || mouseSelecting || shiftSelecting || persistentSelectionMode))
    c.colSelEndCol = c.column;
  else
    c.colSelEndCol = c.colSelStartCol;
  if (c.selStart != oldStart || c.selEnd != oldEnd) LimitHexSelect();
  if (!noScroll) {
    const long long line = carets[0].line;
    if (!noScrolling && line < editor.firstVisibleLine) {
      ScrollVert(qmScrollKeepCaret, LinePosFromFirstVisibleLine(line, -1));
      return;
    }
    const long long down = LinePosFromFirstVisibleLine(line, -1) - (editor.visibleRows - 1);
    if (!noScrolling && line >= editor.lastVisibleLine && down > 0) {
      ScrollVert(qmScrollKeepCaret, down);
      return;
    }
  }
  PaintScreen(false);
}

bool qmTextCtrlCore::UpdateSelect(long long index) {
  qmCaret& c = GetCaret(index);
  if ((mouseSelecting && !ignoreKeyboard) || shiftSelecting || persistentSelectionMode) {
    if (SelectionActive(c) && PersistentSelectionActive()) {
      persistentSelectionActive = false;
      carets[0].anchor = carets[0].pos;
      UpdateSelect(0);
    }
    c.selStart = std::min(c.anchor, c.pos);
    c.selEnd = std::max(c.anchor, c.pos);
  } else if (!draggingText && !PersistentSelectionActive()) {
    c.anchor = c.selStart = c.selEnd = c.pos;
  }
  LimitHexSelect();
  return true;
}

bool qmTextCtrlCore::KillPersistentSelection() {
  if (!PersistentSelectionActive()) return false;
  persistentSelectionActive = false;
  carets[0].anchor = carets[0].pos;
  UpdateSelect(0);
  return true;
}

void qmTextCtrlCore::UpdatePersistentSelection(long long editPos, long long delta) {
  if (!PersistentSelectionActive()) return;
  qmCaret& c = carets[0];
  if (c.selStart >= editPos) {
    if (c.anchor == c.selStart) c.anchor += static_cast<int>(delta);
    c.selStart += static_cast<int>(delta);
  }
  if (editPos < c.selEnd) {
    if (c.anchor == c.selEnd) c.anchor += static_cast<int>(delta);
    c.selEnd += static_cast<int>(delta);
  }
}

void qmTextCtrlCore::LimitHexSelect() {
  if (!hexMode) return;
  qmCaret& c = carets[0];
  const long long hexCol = hexCharColumn, B = hexBytesPerLine;
  if (SelectionActive(c) && !draggingText) {
    const long long lo = hexAsciiMode ? hexCol + 2 : 11;
    const long long hi = hexAsciiMode ? hexCol + 2 + B : hexCol - 1;
    const bool endMoves = c.anchor == c.selStart;
    const long long moving = endMoves ? c.selEnd : c.selStart;
    const long long offset = moving - c.lineStart;
    const long long limited = std::min(std::max(offset, lo), hi);
    if (limited != offset) {
      const int place = static_cast<int>(c.lineStart + limited);
      (endMoves ? c.selEnd : c.selStart) = place;
      c.pos = place;
      if (c.selStart > c.selEnd) std::swap(c.selStart, c.selEnd);
      c.column = static_cast<int>(limited);
      SetCaret(c.pos, true, true, c, -1, -1);
    }
  }
  if (!hexAsciiMode) {
    const long long r = (ColumnNum(c.anchor, -1) - 11) % 3;
    if (r == 1) {
      if (c.selStart == c.anchor)
        c.selStart = --c.anchor;
      else
        c.selEnd = ++c.anchor;
    } else if (r == 2 && c.selStart == c.anchor && c.selStart != c.selEnd) {
      // A caret without a selection stays where it is: moving one end would turn it inside out.
      c.selStart = ++c.anchor;
    } else if (r == 0 && c.selEnd == c.anchor && c.selStart != c.selEnd) {
      c.selEnd = --c.anchor;
    }
  }
  const long long c1 = ColumnNum(c.selStart, -1), c2 = ColumnNum(c.selEnd, -1);
  if (hexAsciiMode) {
    c.hexSelStart = static_cast<int>(c.selStart + 11 - c1 + 3 * (c1 - (hexCol + 2)));
    c.hexSelEnd = static_cast<int>(c.selEnd + 11 - c2 + 3 * (c2 - (hexCol + 2)));
    if (c.hexSelEnd > c.hexSelStart)
      --c.hexSelEnd;
    else if (c.hexSelEnd == c.hexSelStart)
      c.hexSelEnd = c.hexSelStart + 2;
  } else {
    c.hexSelStart = static_cast<int>(c.selStart + hexCol + 2 + (c1 - 10) / 3 - c1);
    c.hexSelEnd = static_cast<int>(c.selEnd + hexCol + 2 + (c2 - 10) / 3 - c2);
    if (c.hexSelEnd == c.hexSelStart) c.hexSelEnd = c.hexSelStart + 1;
  }
}

void qmTextCtrlCore::CheckReverseSelection(int key, long long index) {
  enum { kEnd = 312, kHome = 313, kLeft = 314, kUp = 315, kRight = 316, kDown = 317, kPageUp = 366, kPageDown = 367 };
  qmCaret& c = GetCaret(index);
  if ((mouseSelecting && !ignoreKeyboard) || shiftSelecting || cfgCursorOffSelection || persistentSelectionMode ||
      PersistentSelectionActive() || !SelectionActive(c))
    return;
  const bool sameLine = LineNumber(c.pos) == LineNumber(c.anchor);
  if (sameLine && key != kLeft && key != kRight) return;
  const bool toEnd = key == kEnd || key == kRight || key == kDown || key == kPageDown;
  const bool toStart = key == kHome || key == kLeft || key == kUp || key == kPageUp;
  if ((c.pos < c.anchor && toEnd) || (c.anchor < c.pos && toStart)) {
    std::swap(c.pos, c.anchor);
    std::swap(c.colSelStartCol, c.colSelEndCol);
    c.goalX = -1;
    SetCaret(c.pos, true, false, c, -1, -1);
  }
}

void qmTextCtrlCore::SetPosDelta(long long editPos, long long delta, long long index) {
  AdjustFindTargets(editPos, delta);
  AdjustMultiSelects(editPos, delta, index);
}

bool qmTextCtrlCore::AdjustFindTargets(long long editPos, long long delta) {
  if (findTargets.empty()) return true;
  // A target starting after the place moves by delta, one holding it (or ending at it) goes, one
  // ending before it stays; a target whose first character was removed is gone with it.
  findTargets.Adjust(editPos, delta);
  repaintAll = true;
  return true;
}

void qmTextCtrlCore::AdjustMultiSelects(long long editPos, long long delta, long long index) {
  if (delta == 0 || carets.size() < 2) return;
  const int d = static_cast<int>(delta);
  auto after = [&](int v) { return index >= 0 ? v > editPos : v >= editPos; };
  // A place inside removed text goes to where the removal was, not before it.
  auto move = [&](int& v) { v = delta < 0 && v < editPos - delta ? static_cast<int>(editPos) : v + d; };
  for (size_t k = 0; k < carets.size(); ++k) {
    if (static_cast<long long>(k) == index) continue;
    qmCaret& c = carets[k];
    const bool startMoves = after(c.selStart);
    if (after(c.anchor)) move(c.anchor);
    if (startMoves) move(c.selStart);
    if (after(c.pos)) move(c.pos);
    if (after(c.selEnd)) move(c.selEnd);
    if (!startMoves) continue;
    if (c.padColumns != 0) {
      SetCaret(c.pos, true, false, c, -1, -1);
    } else {
      qmLineTextAccessConst access(lineData);
      c.line = LineNumber(c.pos);
      c.lineStart = static_cast<int>(lineData.lines[static_cast<size_t>(c.line)].start);
      c.lineLength = static_cast<int>(LineLength(c.line, false));
      c.offsetInLine = c.pos - c.lineStart;
      c.column = static_cast<int>(ColumnNum(c.pos, -1));
    }
  }
}
