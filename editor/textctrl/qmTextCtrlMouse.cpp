// The control's mouse cycle, focus and editing keys without windows: the window half and the
// view feed client points, timer ticks and key codes in, and the capture, the drag timer and
// the pointer shape go out through the hooks.
#include <algorithm>
#include <cwctype>

#include "qmTextCtrlCore.h"

namespace {
// Period of the drag timer. ProcessMouseMove compares the tick count with 2, so a held button
// changes its behaviour from the third tick on, about 300 ms after the timer starts.
constexpr int kMouseDragTimerMs = 100;

// Letters and digits of any script, and the underscore.
bool qmMouseWordChar(wchar_t ch) { return ch == L'_' || std::iswalnum(static_cast<wint_t>(ch)); }
}  // namespace

// Turns a client y into a line by counting rows down from the first visible line. With a top of 20
// and a line height of 16, y 55 gives 35 / 16 = row 2. Fewer than two lines, or a zero line
// height, give row 0, which also avoids dividing by zero.
long long qmTextCtrlCore::LineFromPoint(long long y, bool clamp) const {
  long long row = lineCount >= 2 && editor.lineHeight > 0 ? (y - editor.textAreaTop) / editor.lineHeight : 0;
  if (clamp) row = std::min(std::max<long long>(row, 0), std::max<long long>(editor.visibleRows - 1, 0));
  return editor.firstVisibleLine + IncrementalNumVisibleLines(editor.firstVisibleLine, row, nullptr);
}

// Handles a press in one of four ways: start a text drag, move the caret of a persistent
// selection, extend from the anchor, or start afresh. The drag returns early and leaves caret and
// selection alone; the other three share the finishing steps at the end.
bool qmTextCtrlCore::ProcessMouseClick(qmPoint point, bool extend, bool dragAllowed) {
  qmCaret& c = carets[0];
  // Width of the strip that counts as margin. In hex mode it scrolls away with the text: a
  // character width of 8 and a scroll of 30 leave 50. Otherwise it is the gutter without the
  // folding column, never under 2.
  const long long limit =
      hexMode ? std::max<long long>(10 * editor.charWidth - editor.hScroll, 0)
              : std::max<long long>(editor.gutterWidth - (editor.showFolding ? editor.foldingWidth : 0), 2);
  const bool inMargin = point.x < limit;
  caretInSegment = true;
  lineSelecting = false;
  clickState = 0;
  qmPoint p = point;
  const long long offset =
      ConvertPoint(p, (dragAllowed && !cfgNoDragDrop) || persistentSelectionMode || shiftSelecting, 0);
  CheckAndCaptureMouse();
  // A press inside the selection starts dragging the text.
  if (!cfgNoDragDrop && dragAllowed && !persistentSelectionMode && !shiftSelecting && SelectionActive(c) &&
      !inMargin && offset >= c.selStart && offset < c.selEnd && point.x <= c.goalX + editor.charWidth / 2) {
    // The range is half open, so a press exactly at selEnd places the caret instead. From here
    // ProcessMouseMove moves the drop caret until CheckAndReleaseMouse clears the flag.
    draggingText = true;
    return true;
  }
  // Same condition as Extending(), and the two have to agree for mouse and keyboard to extend
  // alike. It sees mouseSelecting as it was before this press, since the flag is set at the very
  // end.
  const bool extending = (mouseSelecting && !ignoreKeyboard) || shiftSelecting || persistentSelectionMode;
  if (PersistentSelectionActive() && !(inMargin && cfgSelectLineMouseMargin)) {
    c.pos = static_cast<int>(offset);
  } else if (extending) {
    // The anchor stays put and the bounds are ordered around it: with anchor 10, a click at 4
    // selects 4 to 10 and a click at 15 selects 10 to 15.
    c.pos = static_cast<int>(offset);
    c.selStart = std::min(c.anchor, c.pos);
    c.selEnd = std::max(c.anchor, c.pos);
  } else {
    c.colSelStartCol = c.colSelEndCol = c.column;
    const bool inText = hexMode ? !inMargin : point.x >= editor.gutterWidth + 2;
    // Read before GoToPos can drop the selection, so the branches below still know that the caret
    // has been moved once.
    const bool hadSelection = SelectionActive(c);
    long long at = offset;
    // A click beside a selection drops it first.
    if (hadSelection && (inText || inMargin)) GoToPos(at);
    if (hadSelection && inText) {
      // The caret is at the click already.
    } else if (inMargin && cfgSelectLineMouseMargin) {
      if (PersistentSelectionActive()) KillPersistentSelection();
      lineSelecting = true;
      const long long line = LineFromPoint(point.y, true);
      qmLineTextAccessConst access(lineData);
      const long long start = lineData.lines[static_cast<size_t>(line)].start;
      // The end is the start of the next line, so the line break is selected too. For the last
      // line this reads index lineCount, so the table must hold one entry past the last line.
      const long long end = lineData.lines[static_cast<size_t>(std::min(line + 1, lineCount))].start;
      // Kept apart from c.anchor, which ProcessMouseMove shifts to the line's other edge when the
      // drag changes direction.
      lineSelectAnchor = start;
      c.anchor = c.selStart = static_cast<int>(start);
      c.pos = c.selEnd = static_cast<int>(end);
    } else {
      GoToPos(at);
    }
  }
  LimitHexSelect();
  // A line selection puts the caret at the start of the next line, where the x of the click no
  // longer applies, so -1 is passed in place of a known x.
  SetCaret(c.pos, true, false, c, lineSelecting ? -1 : c.xPos, -1);
  PaintScreen(false);
  Hooks().PaintScreen();
  // With true, later moves extend the selection; the middle button passes false, so its moves just
  // update the pointer shape.
  mouseSelecting = extend;
  return true;
}

void qmTextCtrlCore::LButtonDown(qmPoint point) {
  ProcessMouseClick(point, true, !cfgNoDragDrop);
  StartMouseTimer();
  PaintLines(true, false);
}

// Runs for real moves and for timer ticks, so a pointer held still is processed again and again.
// Without a selection or text drag in progress it updates just the pointer shape.
bool qmTextCtrlCore::ProcessMouseMove(qmPoint point) {
  if (!mouseSelecting && !draggingText) {
    Hooks().UpdatePointer(point);
    return true;
  }
  qmLineTextAccessConst access(lineData);
  qmCaret& c = carets[0];
  c.goalX = -1;
  qmPoint at = point;
  long long p = ConvertPoint(at, mouseTimerTicks > 2, 0);
  if (draggingText) {
    // The caret shows where the text would drop; the selection stays.
    if (Hooks().IsOverControl(point)) {
      SetCaret(p, true, true, c, c.goalX, -1);
      Hooks().PaintScreen();
    }
    return true;
  }
  const wchar_t* text = lineData.text.data();
  long long a = c.anchor;
  // Both ends grow to whole words, and which edge each takes depends on the direction. In "one two
  // three" with anchor 5, moving to 1 gives anchor 7 and position 0; moving to 9 gives anchor 4
  // and position 13.
  if (wordSelecting) {
    if (p < a) {
      while (a < textLength && qmMouseWordChar(text[a])) ++a;
      if (p < textLength && qmMouseWordChar(text[p])) {
        while (p > 0 && qmMouseWordChar(text[p - 1])) --p;
      }
    } else {
      while (a > 0 && qmMouseWordChar(text[a - 1])) --a;
      while (p < textLength && qmMouseWordChar(text[p])) ++p;
    }
    // Storing the widened anchor is harmless when the drag turns: from 7, the forward branch walks
    // back to 4 again.
    c.anchor = static_cast<int>(a);
  }
  if (lineSelecting) {
    const long long gutterEdge = std::max<long long>(editor.gutterWidth, 2);
    if (point.x < gutterEdge) {
      const std::vector<LB>& R = lineData.lines;
      // Accepts -1 and lineCount + 1 by clamping; index lineCount yields the end of the last line.
      auto lineStart = [&](long long line) {
        return R[static_cast<size_t>(std::min(std::max<long long>(line, 0), lineCount))].start;
      };
      // The line the selection began on and the line under the pointer stay selected
      // whichever way the drag goes.
      const long long anchorLine = LineNumber(lineSelectAnchor);
      const long long pLine = LineNumber(p);
      if (p < lineStart(anchorLine)) {
        a = lineStart(anchorLine + 1);
        p = lineStart(pLine);
      } else {
        a = lineStart(anchorLine);
        p = lineStart(pLine + 1);
      }
      c.anchor = static_cast<int>(a);
    } else {
      // Once the pointer enters the text, the rest of the drag selects by character, even if it
      // returns to the gutter.
      lineSelecting = false;
    }
  }
  // A persistent selection survives a move that stays on its caret or anchor. Any other position
  // ends it, and the old caret position becomes the anchor of a new selection.
  if (PersistentSelectionActive() && p != c.pos && p != c.anchor) {
    persistentSelectionActive = false;
    c.anchor = c.pos;
    UpdateSelect(0);
  }
  if (!PersistentSelectionActive()) {
    c.selStart = static_cast<int>(std::min<long long>(c.anchor, p));
    c.selEnd = static_cast<int>(std::max<long long>(c.anchor, p));
  }
  c.pos = static_cast<int>(p);
  if (wordSelecting) {
    SetCaret(p, true, true, c, -1, -1);
    // The selection ends were widened to word edges, so their columns are measured from the
    // offsets rather than taken from the pointer.
    c.colSelStartCol = static_cast<int>(ColumnNum(c.selStart, -1));
    c.colSelEndCol = static_cast<int>(ColumnNum(c.selEnd, -1));
    c.column = c.colSelEndCol;
  } else {
    SetCaret(p, true, true, c, lineSelecting ? -1 : c.xPos, -1);
  }
  LimitHexSelect();
  PaintScreen(false);
  Hooks().PaintScreen();
  // A double click stops the timer and does not restart it, so the first move that selects
  // something does so here.
  if (mouseSelecting && !PersistentSelectionActive() && SelectionActive(c) && !mouseTimerRunning) StartMouseTimer();
  return true;
}

// A tick delivered after the timer was stopped is ignored.
void qmTextCtrlCore::MouseTimerTick(qmPoint pointer) {
  if (!mouseTimerRunning) return;
  mouseTimerTicks = mouseTimerTicks < 0 ? 1 : mouseTimerTicks + 1;
  ProcessMouseMove(pointer);
}

// Ends the gesture but keeps the selection. The caret is made visible at once rather than waiting
// for its next blink, provided it may be shown at all.
void qmTextCtrlCore::LButtonUp() {
  CheckAndReleaseMouse();
  mouseSelecting = false;
  clickState = 0;
  if (hasFocus && !caretsHidden) {
    InvalidateCarets();
    caretBlinkOn = true;
  }
}

// Only arms word selection; the words are picked up by the next ProcessMouseMove, from the anchor
// already set. Stopping the timer also resets the ticks counted since the first press.
void qmTextCtrlCore::LButtonDblClk() {
  StopMouseTimer();
  CheckAndCaptureMouse();
  wordSelecting = true;
  mouseSelecting = true;
}

void qmTextCtrlCore::MiddleButtonDown(qmPoint point) { ProcessMouseClick(point, false, false); }

void qmTextCtrlCore::MiddleButtonUp(qmPoint point) { ProcessMouseUnclick(point); }

bool qmTextCtrlCore::ReleaseDragDrop(qmPoint pointer) {
  ProcessMouseUnclick(pointer);
  mouseSelecting = false;
  return true;
}

void qmTextCtrlCore::StartMouseTimer() {
  if (mouseTimerRunning) return;
  mouseTimerRunning = true;
  Hooks().StartMouseTimer(kMouseDragTimerMs);
}

// Resets the tick count even when no timer runs, so each gesture counts from zero. The hook is
// called only for a timer that was started.
void qmTextCtrlCore::StopMouseTimer() {
  if (mouseTimerRunning) Hooks().StopMouseTimer();
  mouseTimerRunning = false;
  mouseTimerTicks = 0;
}

void qmTextCtrlCore::CheckAndCaptureMouse() {
  if (mouseCaptured) return;
  mouseCaptured = true;
  Hooks().CaptureMouse();
}

// Common end of a gesture, used by button release, lost focus and a cancelled drag. It does not
// clear mouseSelecting; callers that end a selection do that themselves.
void qmTextCtrlCore::CheckAndReleaseMouse() {
  if (mouseCaptured) Hooks().ReleaseMouse();
  mouseCaptured = false;
  StopMouseTimer();
  draggingText = false;
  ClearGlyphCache();
  wordSelecting = false;
  lineSelecting = false;
}

bool qmTextCtrlCore::ProcessMouseUnclick(qmPoint point) {
  CheckAndReleaseMouse();
  Hooks().UpdatePointer(point);
  return true;
}

bool qmTextCtrlCore::MouseWheel(bool vertical, bool shiftOnly, bool controlDown, int rotation, int wheelDelta,
                                int linesPerAction) {
  // Returning false leaves plain vertical scrolling to the caller. A vertical wheel with Shift
  // scrolls sideways below.
  if (vertical && !shiftOnly) return false;
  if (linesPerAction == 0 || rotation == 0 || controlDown || wheelDelta == 0 || (wordWrap && wrapMode == 0))
    return true;
  const long long w = editor.textAreaWidth;
  const long long cw = std::max<long long>(editor.charWidth, 1);
  // A setting of -1 means a page, the text area without the gutter. Otherwise 3 units at a
  // character width of 8 give 24, held one cell short of the area's width and at least one cell.
  long long step = linesPerAction == -1 ? w - editor.gutterWidth : std::min<long long>(linesPerAction * cw, w - cw);
  step = std::max(step, cw);
  // The integer division drops partial notches: a rotation of 60 with a wheel delta of 120 scrolls
  // nothing, while 120 with a step of 24 raises hScroll by 24.
  const long long delta = static_cast<long long>(-rotation / wheelDelta) * step;
  if (delta != 0) ScrollHorz(-2, editor.hScroll - delta);
  return true;
}

// Shift may be released while another window has the focus, so its state is dropped along with any
// drag. The old focus flag is saved first because it decides on the repaint.
void qmTextCtrlCore::HandleKillFocus() {
  const bool had = hasFocus;
  CheckAndReleaseMouse();
  InvalidateCarets();
  mouseSelecting = false;
  hasFocus = false;
  shiftSelecting = false;
  // A selection is painted in other colours without the focus.
  if (had && SelectionActive(carets[0])) Hooks().Refresh(qmRefreshTarget::EditText, nullptr);
}

void qmTextCtrlCore::HandleSetFocus() {
  hasFocus = true;
  CreateCaret();
  for (qmCaret& c : carets) SetCaret(c.pos, false, false, c, c.xPos, -1);
}

// Returns true when the key is used up here. Each key overwrites shiftSelecting, so a key without
// Shift stops extending.
bool qmTextCtrlCore::KeyDown(int key, bool shift, bool control, unsigned caret) {
  shiftSelecting = shift;
  qmCaret& c = GetCaret(caret);
  switch (key) {
    case 8:
      c.goalX = -1;
      if (SelectionActive(c))
        DeleteSelection(caret);
      else if (!(c.selStart == 0 && c.pos == 0))
        DeleteChar(false, caret);
      // The persistent selection is collapsed onto the caret before UpdateSelect, and all lines
      // are repainted because its highlight may reach beyond the edited line.
      if (PersistentSelectionActive()) {
        persistentSelectionActive = false;
        carets[0].anchor = carets[0].pos;
        UpdateSelect(0);
        ClearGlyphCache();
        MarkAllLines();
        PaintLines(false, false);
      }
      return true;
    case 27:
      // Escape cancels a drag of the text and still goes on to the view.
      if (draggingText) CheckAndReleaseMouse();
      return false;
    case 127:
      if (SelectionActive(c))
        DeleteSelection(caret);
      else
        DeleteChar(true, caret);
      return true;
    case 306:
      // Pins the anchor at the caret so that the following moves extend from here. An existing
      // selection keeps its own anchor.
      if (!persistentSelectionMode && !SelectionActive(c)) c.anchor = c.selStart = c.selEnd = c.pos;
      shiftSelecting = true;
      return true;
    case 314:
    case 315:
    case 316:
    case 317:
    case 366:
    case 367:
    case 31350:
    case 31352:
      // These codes match qmMoveCode. Scrolling is not deferred, so ChangePos passes any needed
      // scroll on itself and its return value can be dropped.
      ChangePos(key, shift, control, caret, false);
      return true;
    default:
      return false;
  }
}

// Folds a second set of key codes onto the ones handled elsewhere: 376 to 379 become the left, up,
// right and down moves, and 380 and 381 the page moves. Other codes pass through unchanged.
int qmTextCtrlCore::Numpad2Key(int key) {
  switch (key) {
    case 370: return 13;
    case 376: return 314;
    case 377: return 315;
    case 378: return 316;
    case 379: return 317;
    case 380: return 366;
    case 381: return 367;
    case 384: return 322;
    case 385: return 127;
    default: return key;
  }
}

bool qmTextCtrlCore::IsVKey(int key, bool) {
  // Mapped first, so the list needs just one form of each key: 385 becomes 127 and is accepted.
  key = Numpad2Key(key);
  switch (key) {
    case 8: case 9: case 13: case 27: case 127:
    case 306: case 307: case 308: case 310:
    case 312: case 313: case 314: case 315: case 316: case 317: case 322:
    case 366: case 367: case 383:
    case 31350: case 31352:
      return true;
    default:
      return key >= 340 && key <= 351;
  }
}
