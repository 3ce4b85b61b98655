// Vertical and horizontal scrolling of the editing area inside the segment, by the amounts
// the editing code asks for (-1: keep caret 0 in view, -2: a plain scroll).
#include <algorithm>

#include "qmTextCtrlCore.h"

// The answer tells whether an amount was asked for, not whether the view moved: a scroll against
// the segment's end still gives true. With other types the amount is 0, so the carets are only
// placed again.
bool qmTextCtrlCore::ScrollVert(int type, long long lines) {
  if (textLength <= 0) return false;
  const long long amount = type == -1 || type == -2 ? lines : 0;
  const long long old = editor.firstVisibleLine;
  bool scrolled = false;
  if (amount != 0) {
    const long long records = IncrementalNumVisibleLines(old, amount, nullptr);
    // The step counts visible lines and `records` is the same step in display-line records, hidden
    // ones included. The clamp keeps the first line on a record.
    UpdateVisibleLines(std::clamp<long long>(old + records, 0, std::max<long long>(lineCount - 1, 0)), false);
    scrolled = true;
  }
  autoThawPending = true;
  for (size_t i = 0; i < carets.size(); ++i)
    SetCaret(carets[i].pos, type == -1, type == -1 && i == 0, carets[i], carets[i].xPos, -1);
  if (!frozen && editor.firstVisibleLine != old) PaintLines(true, false);
  return scrolled;
}

void qmTextCtrlCore::ScrollHorz(int type, long long pos) {
  editor.lineCacheCheck = docMap.lineCacheCheck = false;
  const long long offset = type < 0 ? pos : editor.hScroll;
  const long long old = editor.hScroll;
  editor.hScroll = std::clamp<long long>(offset, 0, std::max<long long>(editor.scrollWidth, 0));
  for (qmCaret& c : carets) SetCaret(c.pos, false, false, c, c.xPos, -1);
  Hooks().SetHorzScrollBar(editor.hScroll, editor.textAreaWidth, editor.scrollWidth);
  // Only a move to the right can uncover text where a row's layout stopped short, so only then are
  // incomplete rows laid out again.
  if (editor.hScroll > old) HScrollRangeCheck();
  PaintScreen(false);
}
