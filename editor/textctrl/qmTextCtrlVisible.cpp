// Display lines addressed by file line and by visible line: paging over hidden lines, the
// visible range of the editing area with the document map placed beside it, the hex display's
// positions, and a click's pixel turned into a caret place.
#include <algorithm>

#include "qmTextCtrlCore.h"

long long qmTextCtrlCore::LineFromRealLineNumber(long long n) const {
  if (n <= 0) return 0;
  qmLineTextAccessConst access(lineData);
  const std::vector<LB>& R = lineData.lines;
  // The first record whose file line is n or more.
  long long lo = 0, hi = lineCount;
  while (lo < hi) {
    const long long mid = lo + (hi - lo) / 2;
    if (R[static_cast<size_t>(mid)].lineNumber < n)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

bool qmTextCtrlCore::NextPage(bool down, long long& line) const {
  const long long old = line;
  if (lineCount < 2 || line < 0) {
    line = 0;
    return line != old;
  }
  qmLineTextAccessConst access(lineData);
  const std::vector<LB>& R = lineData.lines;
  const long long r = editor.visibleRows;
  const bool nothingHidden = R[static_cast<size_t>(lineCount)].hiddenBefore == 0;
  if (down) {
    if (lineCount - line < r && !R[static_cast<size_t>(lineCount - 1)].hidden) {
      line = lineCount - 1;
    } else if (nothingHidden) {
      line += std::min(r, lineCount - line - 1);
    } else {
      for (long long k = 0; k < r && line < lineCount; ++k) {
        const long long next = line + R[static_cast<size_t>(line)].nextVisible;
        if (next >= lineCount || next == line) break;
        line = next;
      }
    }
  } else {
    if (line - r <= 0) {
      line = 0;
    } else if (nothingHidden) {
      line -= r;
    } else {
      for (long long k = 0; k < r && line > 0; ++k) {
        const long long step = R[static_cast<size_t>(line)].prevVisible;
        if (step <= 0) break;
        line -= step;
      }
      line = std::max<long long>(line, 0);
    }
  }
  return line != old;
}

bool qmTextCtrlCore::IsHidden(long long line) const {
  qmLineTextAccessConst access(lineData);
  line = std::min(std::max<long long>(line, 0), std::max<long long>(lineCount - 1, 0));
  return lineData.lines[static_cast<size_t>(line)].hidden;
}

long long qmTextCtrlCore::GetLineCountDisplay() const {
  qmLineTextAccessConst access(lineData);
  return lineCount - lineData.lines[static_cast<size_t>(lineCount)].hiddenBefore;
}

long long qmTextCtrlCore::LinePosFromFirstVisibleLine(long long line, long long target) const {
  if (lineCount == 1) return 0;
  qmLineTextAccessConst access(lineData);
  const std::vector<LB>& R = lineData.lines;
  long long f = editor.firstVisibleLine;
  if (R[static_cast<size_t>(lineCount)].hiddenBefore == 0) return target != -1 ? line - target : line - f;
  long long count = 0;
  if (f > line) {
    while (f > 0 && f > line) {
      const long long step = R[static_cast<size_t>(f)].prevVisible;
      if (step <= 0) break;
      f -= step;
      --count;
      if (f == target) count = 0;
    }
  } else {
    while (f < line && f < lineCount) {
      const long long step = R[static_cast<size_t>(f)].nextVisible;
      if (step <= 0) break;
      f += step;
      ++count;
      if (f == target) count = 0;
    }
  }
  return count;
}

long long qmTextCtrlCore::LinePositionFromFirstVisibleLine(long long pos) const {
  const long long line = pos == -1 ? carets[0].line : LineNumber(CharToHex(pos));
  return LinePosFromFirstVisibleLine(line, -1);
}

long long qmTextCtrlCore::GetFirstVisibleLinePos() const {
  const long long v = editor.firstVisibleLine;
  if (v <= 0) return 0;
  qmLineTextAccessConst access(lineData);
  return HexToChar(lineData.lines[static_cast<size_t>(std::min(v, lineCount))].start, true);
}

long long qmTextCtrlCore::GetLastVisibleLinePos() const {
  const long long v = editor.lastVisibleLine;
  if (v <= 0) return 0;
  qmLineTextAccessConst access(lineData);
  return HexToChar(lineData.lines[static_cast<size_t>(std::min(v, lineCount))].start, true);
}

void qmTextCtrlCore::UpdateVisibleLines(long long first, bool force) {
  const long long oldFirst = editor.firstVisibleLine;
  first = lineCount > 0 ? std::min(std::max<long long>(first, 0), lineCount - 1) : 0;
  editor.UpdateVisibleLines(first);
  if (!visibleSource || !docMapShown) return;
  const long long extra = docMap.visibleRows - editor.visibleRows;
  if (extra <= 0 || (first == oldFirst && !force)) {
    docMap.UpdateVisibleLines(docMap.firstVisibleLine);
    return;
  }
  const qmVisibleLinesSource& src = *visibleSource;
  const long long r = editor.visibleRows;
  long long g = first;
  auto lastRow = [&] { return std::min(first + IncrementalNumVisibleLines(first, std::max<long long>(r - 1, 0), nullptr), lineCount); };
  auto back = [&](long long steps) { return steps > 0 ? first + IncrementalNumVisibleLines(first, -steps, nullptr) : first; };
  if (src.IsEntireFileInSegment() && lineCount > 0) {
    qmLineTextAccessConst access(lineData);
    const std::vector<LB>& R = lineData.lines;
    const long long t = lastRow();
    const long long h = R[static_cast<size_t>(std::min(t + 1, lineCount))].hiddenBefore;
    const long long H = R[static_cast<size_t>(lineCount)].hiddenBefore;
    if (lineCount - H > 0) g = back(std::max<long long>(0, t - h - r) * extra / (lineCount - H));
  } else if (!src.HasLineIndex() || wordWrap) {
    const long long size = src.FileSize();
    if (size > 0) {
      long long start;
      {
        qmLineTextAccessConst access(lineData);
        start = lineData.lines[static_cast<size_t>(lastRow())].start;
      }
      g = back(src.Char2FilePos(start) * extra / size);
    }
  } else {
    const long long N = src.GetVisibleLineCount(0, src.FileLineCount() - 1);
    if (N > 0) {
      const long long m = first + segLineNumber;
      const long long c = src.GetVisibleLineCount(0, src.GetVisibleLine(m, r));
      g = std::max<long long>(src.GetVisibleLine(m, -((c - r) * extra / N)), 0) - segLineNumber;
    }
  }
  docMap.UpdateVisibleLines(std::max<long long>(g, 0));
}

long long qmTextCtrlCore::GetLineLength(long long fileLine) const {
  return LineLength(fileLine == -1 ? carets[0].line : LineFromRealLineNumber(fileLine), true);
}

long long qmTextCtrlCore::GetWrappedLineOffset(long long line) const {
  if (!wordWrap || !cfgAutoIndentWrappedLines || line < 0 || line > lineCount) return 0;
  qmLineTextAccessConst access(lineData);
  return lineData.lines[static_cast<size_t>(line)].wrapIndent;
}

namespace {
// Start of the hex line q's first display line (records without a terminator before them
// continue the line above under word wrap).
long long qmHexLineStart(const std::vector<LB>& R, long long q, long long lineCount, bool wordWrap) {
  if (q <= 0) return 0;
  if (wordWrap && q < lineCount) {
    while (q > 0 && R[static_cast<size_t>(q)].terminatorBefore == 0) --q;
  } else {
    q = std::min(q, lineCount);
  }
  return R[static_cast<size_t>(q)].start;
}
}  // namespace

long long qmTextCtrlCore::CharToHex(long long pos) const {
  if (!hexMode) return pos;
  const long long B = std::max<long long>(hexBytesPerLine, 1);
  const long long q = pos / B, b = pos % B;
  qmLineTextAccessConst access(lineData);
  const long long base = qmHexLineStart(lineData.lines, q, lineCount, wordWrap) + 11;
  const long long at = std::min(base + 3 * b, hexLastColumn);
  return hexAsciiMode ? at + b + 3 * (B - b) + 2 : at;
}

long long qmTextCtrlCore::HexPosToChar(long long pos, bool roundUp) const {
  const long long B = std::max<long long>(hexBytesPerLine, 1);
  qmLineTextAccessConst access(lineData);
  const long long L = LineNumber(pos);
  const long long c = ColumnNum(pos, -1);
  long long result;
  if (c >= hexCharColumn) {
    result = L * B + std::min(c - hexCharColumn - 2, B - 1);
  } else {
    const long long s = qmHexLineStart(lineData.lines, L, lineCount, wordWrap);
    const long long d = pos - s - std::min<long long>(c, 11);
    result = L * B + d / 3 + (d % 3 == 2 && roundUp ? 1 : 0);
  }
  return std::max<long long>(result, 0);
}

long long qmTextCtrlCore::TextExtentFromPoint(long long& /*ref*/, const wchar_t* text, long long /*line*/,
                                              long long count, long long x, int caretIndex) {
  qmCaret& c = GetCaret(caretIndex);
  const ScreenPart& sp = editor;
  long long expanded = 0, w = 0, cw = 0;
  long long n = LineLengthFromTextExtent(text, count, x, &expanded, &w, &cw);
  long long v = 0, px;
  bool keepColumn = false;
  const bool extending = shiftSelecting || (mouseSelecting && !ignoreKeyboard) || persistentSelectionMode;
  if (w + cw <= x && (cfgAllowPosBeyondLineEnd || columnMode)) {
    const long long columnWidth = std::max<long long>(1, sp.spaceWidth - sp.overhang);
    if (fixedPitch)
      v = (x - w) * sp.pitchCount / std::max<long long>(1, sp.pitchWidth);
    else
      v = (x - w) / columnWidth;
    v = std::max<long long>(0, std::min(v, cfgMaxColumns - expanded));
    long long p = fixedPitch ? sp.pitchWidth * v / std::max<long long>(1, sp.pitchCount) : sp.spaceWidth * v;
    if (x - w - p > cw / 2) {
      ++v;
      p += sp.spaceWidth - sp.overhang;
    }
    px = w + p;
  } else if (n >= count) {
    px = w;
  } else if (columnMode && text[n] == sTab && x != w && extending && LineNumber(c.selStart) != c.line &&
             (x - w > sp.spaceWidth / 2 || w + cw - x <= sp.spaceWidth / 2)) {
    px = x;
    keepColumn = true;
  } else if (w + cw / 2 >= x) {
    px = w;
  } else {
    px = w + cw;
    expanded += text[n] == sTab ? cw / std::max<long long>(1, sp.spaceWidth) : 1;
    ++n;
  }
  const long long e = 2;
  c.xPos = static_cast<int>(x >= e ? sp.gutterWidth + e + px : sp.gutterWidth + e);
  if (!clickState && !dragPending && !draggingText) {
    c.offsetInLine = static_cast<int>(n + v);
    if (!keepColumn) c.column = static_cast<int>(std::min(expanded + v, cfgMaxColumns));
  }
  c.padColumns = static_cast<int>(v);
  return n;
}

void qmTextCtrlCore::ColumnFromPoint(long long x, int caretIndex) {
  qmCaret& c = GetCaret(caretIndex);
  if (c.goalX == -1) c.goalX = static_cast<int>(x);
  qmLineTextAccessConst access(lineData);
  const std::vector<LB>& R = lineData.lines;
  const long long line = c.line;
  c.lineStart = line <= 0 ? 0 : static_cast<int>(R[static_cast<size_t>(std::min(line, lineCount))].start);
  if (line < 0 || line >= lineCount || R[static_cast<size_t>(line + 1)].start == 0) {
    c.lineLength = 0;
  } else {
    const LB& next = R[static_cast<size_t>(line + 1)];
    const long long len =
        next.start - R[static_cast<size_t>(line)].start - (line + 1 == lineCount ? 0 : next.terminatorBefore);
    c.lineLength = static_cast<int>(std::max<long long>(len, 0));
  }
  const long long indent = GetWrappedLineOffset(std::max<long long>(line, 0));
  long long ref = 0;
  TextExtentFromPoint(ref, lineData.text.data() + c.lineStart, line, c.lineLength,
                      c.goalX - editor.gutterWidth - 2 - indent, caretIndex);
  c.xPos += static_cast<int>(indent);
  if (columnMode && !PersistentSelectionActive() && SelectionActive(c)) c.colSelEndCol = c.column;
}
