// What the view asks of the control's scrolling: which scroll line a position is on, how far
// the control can still scroll inside its segment, and the file line of a position.
#include <algorithm>

#include "qmTextCtrlCore.h"

bool qmTextCtrlCore::LineScroll(long long lines) { return ScrollVert(-2, lines); }

void qmTextCtrlCore::SetHorzScrollPos(long long pos) { ScrollHorz(-2, pos); }

void qmTextCtrlCore::DisableNextLineCacheCheck() {
  editor.lineCacheCheck = false;
  docMap.lineCacheCheck = false;
}

bool qmTextCtrlCore::FreezeAutoThaw() {
  const bool was = autoThawPending;
  autoThawPending = true;
  return !was;
}

void qmTextCtrlCore::PosToScrollInfo(long long pos, long long& line, long long& count) const {
  qmLineTextAccessConst access(lineData);
  const std::vector<LB>& R = lineData.lines;
  const long long at = hexMode ? CharToHex(pos) : pos;
  // The view asks at every scroll for the first visible line's position, which mostly lies on
  // that line: the line is then known without the search (the starts only grow).
  const long long f = editor.firstVisibleLine;
  const bool onFirst = at > 0 && lineCount >= 2 && at <= textLength && f >= 0 && f < lineCount &&
                       R[static_cast<size_t>(f)].start <= at &&
                       (f + 1 == lineCount || R[static_cast<size_t>(f + 1)].start > at);
  const long long d = onFirst ? f : LineNumber(at);
  line = d - R[static_cast<size_t>(d)].hiddenBefore;
  count = lineCount - R[static_cast<size_t>(lineCount)].hiddenBefore;
}

// Scroll lines from the display line `first` to the segment's end (down) or above it.
static long long ScrollLinesFrom(const std::vector<LB>& R, long long lineCount, long long first, bool down) {
  const long long f = std::clamp<long long>(first, 0, std::max<long long>(lineCount - 1, 0));
  const long long scrollLine = f - R[static_cast<size_t>(f)].hiddenBefore;
  return down ? lineCount - R[static_cast<size_t>(lineCount)].hiddenBefore - scrollLine : scrollLine;
}

void qmTextCtrlCore::NextPosScrollInfo(bool down, bool /*page*/, long long& lines) const {
  qmLineTextAccessConst access(lineData);
  lines = ScrollLinesFrom(lineData.lines, lineCount, editor.firstVisibleLine, down);
}

bool qmTextCtrlCore::NextScrollLinePos(bool down, bool page, long long& pos) const {
  qmLineTextAccessConst access(lineData);
  const std::vector<LB>& R = lineData.lines;
  const long long f = std::clamp<long long>(editor.firstVisibleLine, 0, std::max<long long>(lineCount - 1, 0));
  long long target = f;
  bool result = false;
  if (page) {
    NextPage(down, target);
    result = down ? target > editor.lastVisibleLine : target < f;
  } else if (down) {
    if (f < lineCount - 1) target = std::min(f + std::max(R[static_cast<size_t>(f)].nextVisible, 1), lineCount - 1);
    result = target != f;
  } else {
    target = std::max<long long>(f - R[static_cast<size_t>(f)].prevVisible, 0);
    result = target != f;
  }
  pos = target < 1 ? 0 : R[static_cast<size_t>(target)].start;
  return result;
}

long long qmTextCtrlCore::ReloadPosFrom(long long first, bool down) const {
  long long line = std::clamp<long long>(first, 0, std::max<long long>(lineCount - 1, 0));
  NextPage(down, line);
  for (int i = 0; i < 2; ++i) NextLine(down, line);
  return line < 1 ? 0 : lineData.lines[static_cast<size_t>(line)].start;
}

void qmTextCtrlCore::MinScrollReloadPos(bool down, long long& pos) const {
  qmLineTextAccessConst access(lineData);
  pos = ReloadPosFrom(editor.firstVisibleLine, down);
}

bool qmTextCtrlCore::ForecastPageDownRead(long long page, long long limit, long long& keep, long long& reload) const {
  qmLineTextAccessConst access(lineData);
  const std::vector<LB>& R = lineData.lines;
  if (textLength <= 0 || lineCount <= 0 || page <= 0 || hexMode || R[static_cast<size_t>(lineCount)].hiddenBefore != 0)
    return false;
  long long first = editor.firstVisibleLine;
  // Without hidden lines a scroll that leaves more than `limit` lines after it moves by `page`
  // lines (ScrolledFirstLine), and the lines left shrink by as many: the scrolls before the
  // read are counted at once.
  const long long avail = ScrollLinesFrom(R, lineCount, first, true);
  if (avail - page > limit) first += (avail - page - limit + page - 1) / page * page;
  const long long last = LastVisibleLineFrom(first);
  keep = last <= 0 ? 0 : R[static_cast<size_t>(std::min(last, lineCount))].start;
  reload = ReloadPosFrom(ScrolledFirstLine(first, page), false);
  return true;
}

long long qmTextCtrlCore::LineFromCharEx(long long pos, unsigned caret) const {
  qmLineTextAccessConst access(lineData);
  const qmCaret& c = GetCaret(caret);
  if (pos == -1) pos = c.pos;
  else if (pos == -2) pos = c.selStart;
  return lineData.lines[static_cast<size_t>(LineNumber(pos))].lineNumber;
}

long long qmTextCtrlCore::LastLineNumber() const {
  qmLineTextAccessConst access(lineData);
  return lineData.lines[static_cast<size_t>(std::max<long long>(lineCount - 1, 0))].lineNumber;
}

long long qmTextCtrlCore::LinesPerPage(bool withDocMap) const {
  if (withDocMap && docMapShown) return std::max(editor.visibleRows, docMap.visibleRows);
  return editor.visibleRows;
}
