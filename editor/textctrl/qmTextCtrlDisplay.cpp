// Whole text in, the colours and hex layout it is shown with, vertical and horizontal
// scrolling, and the way from a window point to a text position and back to a caret.
#include <algorithm>

#include "Theme.h"
#include "qmConfig.h"
#include "qmTextCtrlCore.h"

void qmTextCtrlCore::SetText(const wchar_t* text, long long length) {
  qmLineTextAccess access(lineData);
  length = std::max<long long>(length, 0);
  setTextAscii = false;
  // The buffer grows before anything is replaced: a text that does not fit leaves the old one.
  if (static_cast<long long>(lineData.text.size()) <= length && ReAlloc(length + 1024) < 0) return;
  // A zero character would end the text early for every reader that stops at the terminator;
  // its stand-in keeps it a zero when the text is written back.
  ReplaceNulls(lineData.text.data(), text, length, &setTextAscii);
  TextReplaced(length);
}

void qmTextCtrlCore::SetTextInRoom(long long length, bool ascii) {
  qmLineTextAccess access(lineData);
  length = std::max<long long>(length, 0);
  if (static_cast<long long>(textRoom.size()) <= length) return;
  lineData.text.swap(textRoom);
  lineData.text[static_cast<size_t>(length)] = 0;
  setTextAscii = ascii;
  TextReplaced(length);
}

void qmTextCtrlCore::TextReplaced(long long length) {
  for (ScreenPart* sp : {&editor, &docMap}) {
    sp->lastSelStart = sp->lastSelEnd = 0;
    sp->lastColSelStartCol = sp->lastColSelEndCol = -1;
    sp->lastBrace1 = sp->lastBrace2 = -1;
  }
  lineCount = 1;
  braceMatch[0] = braceMatch[1] = -1;
  braceMatch[2] = braceMatch[3] = 0;
  ++textGeneration;
  textLength = length;
  textSet = true;
  // A composition typed into the old text went with it: nothing of the new text is taken back
  // for it.
  markedText.clear();
  marking = 0;
  spellChecked.clear();
  SetLineBreaks();
  {
    const std::vector<LB>& R = lineData.lines;
    qmCaret& c = carets[0];
    if (R[1].start == 0) {
      c.lineLength = 0;
    } else {
      const long long len = R[1].start - R[0].start - (lineCount > 1 ? R[1].terminatorBefore : 0);
      c.lineLength = static_cast<int>(std::max<long long>(len, 0));
    }
  }
  UpdateVisibleLines(editor.firstVisibleLine, false);
  DisplayInit();
  modifiedSinceCheck = true;
  if (!frozen) {
    repaintAll = true;
    ClearGlyphCache();
    PaintAllLines();
  }
}

void qmTextCtrlCore::DisplayInit() {
  const korThemes::Theme* theme = CurrentTheme();
  backgroundColour = theme ? theme->editor.plainText.background : korThemes::Color(255, 255, 255);
  textColour = theme ? theme->editor.plainText.foreground : korThemes::Color(0, 0, 0);
  if (!hexMode) return;
  hexBytesPerLine = std::max(1, qmConfig::Instance()->hexColumns);
  hexCharColumn = hexBytesPerLine * 3 + 11;
  const bool asciiMode = hexAsciiMode;
  hexAsciiMode = false;
  const long long bytes = HexToChar(textLength, false);
  hexAsciiMode = asciiMode;
  qmLineTextAccessConst access(lineData);
  const long long lastStart = lineCount > 1 ? lineData.lines[static_cast<size_t>(lineCount - 1)].start : 0;
  hexEndPos = lastStart + 11 + (bytes % hexBytesPerLine) * 3;
}

bool qmTextCtrlCore::ScrollVert(int type, long long lines) {
  if (textLength <= 0) return false;
  long long amount = 0;
  switch (type) {
    case qmScrollPageUp:
      amount = -editor.visibleRows;
      break;
    case qmScrollPageDown:
      amount = editor.visibleRows;
      break;
    case qmScrollKeepCaret:
    case qmScrollLines:
      amount = lines;
      break;
    default:
      break;
  }
  const long long oldFirst = editor.firstVisibleLine;
  bool scrolled = false;
  {
    // The move and the carets' new places read the table many times over: one take of the
    // text lock holds it for all of them, and their own takes only count.
    qmLineTextAccessConst hold(lineData);
    if (amount != 0) {
      UpdateVisibleLines(ScrolledFirstLine(oldFirst, amount), false);
      scrolled = true;
    }
    autoThawPending = true;
    const bool keepCaret = type == qmScrollKeepCaret;
    for (size_t k = 0; k < carets.size(); ++k) {
      qmCaret& c = carets[k];
      SetCaret(c.pos, keepCaret, keepCaret && k == 0, c, c.xPos, -1);
    }
  }
  if (!frozen && editor.firstVisibleLine != oldFirst) PaintLines(true, false);
  return scrolled;
}

long long qmTextCtrlCore::HorzScrollLimit() const {
  return std::max<long long>(editor.scrollWidth - editor.textAreaWidth, 0);
}

void qmTextCtrlCore::ScrollHorz(int type, long long pos) {
  editor.lineCacheCheck = docMap.lineCacheCheck = false;
  const long long old = editor.hScroll;
  long long offset = old;
  switch (type) {
    case qmScrollTop:
      offset = 0;
      break;
    case qmScrollBottom:
      offset = editor.scrollWidth;
      break;
    case qmScrollLineUp:
      offset -= editor.charWidth;
      break;
    case qmScrollLineDown:
      offset += editor.charWidth;
      break;
    case qmScrollPageUp:
      offset -= editor.textAreaWidth;
      break;
    case qmScrollPageDown:
      offset += editor.textAreaWidth;
      break;
    case qmScrollThumbTrack:
    case qmScrollThumbRelease:
      offset = pos;
      break;
    default:
      if (type < 0) offset = pos;
      break;
  }
  // The offset stops where the end of the scroll range meets the right edge of the text area.
  editor.hScroll = std::min(std::max<long long>(offset, 0), HorzScrollLimit());
  for (qmCaret& c : carets) SetCaret(c.pos, false, false, c, c.xPos, -1);
  Hooks().SetHorzScrollBar(editor.hScroll, editor.textAreaWidth, editor.scrollWidth);
  if (editor.hScroll > old) HScrollRangeCheck();
  PaintScreen(true);
}

long long qmTextCtrlCore::ConvertPoint(qmPoint& point, bool autoScroll, unsigned caretIndex) {
  qmCaret& c = GetCaret(caretIndex);
  const ScreenPart& e = editor;
  const long long right = e.textAreaLeft + e.textAreaWidth;
  if (draggingText && (point.x < e.textAreaLeft || point.x >= right)) return c.pos;
  long long row = e.lineHeight > 0 && lineCount > 1 ? (point.y - e.textAreaTop) / e.lineHeight : 0;
  if (point.y < e.textAreaTop && lineCount > 1) row = -1;
  if (!autoScroll) row = std::min(std::max<long long>(row, 0), std::max<long long>(e.visibleRows - 1, 0));
  if (autoScroll) {
    // Past the top or bottom row the text moves one line toward the pointer.
    if (row < 0 && e.firstVisibleLine > 0) {
      ScrollVert(qmScrollLines, -1);
      row = 0;
    } else if (row >= e.visibleRows && e.lastVisibleLine < lineCount - 1) {
      ScrollVert(qmScrollLines, 1);
      row = std::max<long long>(e.visibleRows - 1, 0);
    }
    row = std::min(std::max<long long>(row, 0), std::max<long long>(e.visibleRows - 1, 0));
  }
  long long line = e.firstVisibleLine + IncrementalNumVisibleLines(e.firstVisibleLine, row, nullptr);
  line = std::min(std::max<long long>(line, 0), lineCount - 1);
  long long x = std::min(std::max<long long>(point.x, 0), std::max<long long>(e.scrollWidth, 0));
  const bool markerStays = noScrollColumnMarkers && e.showColumnMarkers && e.markerShown[0] &&
                           x < e.textAreaLeft + e.markerX[0];
  if (!markerStays) x += e.hScroll;
  const long long indent = GetWrappedLineOffset(line);
  x -= e.gutterWidth + 2 + indent;

  qmLineTextAccessConst access(lineData);
  const std::vector<LB>& R = lineData.lines;
  const long long start = R[static_cast<size_t>(line)].start;
  const LB& next = R[static_cast<size_t>(line + 1)];
  const long long count =
      std::max<long long>(next.start - start - (line + 1 < lineCount ? next.terminatorBefore : 0), 0);
  c.line = line;
  c.lineStart = static_cast<int>(start);
  c.lineLength = static_cast<int>(count);
  long long ref = 0;
  const long long offset = TextExtentFromPoint(ref, lineData.text.data() + start, line, count, x,
                                               static_cast<int>(caretIndex));
  c.xPos += static_cast<int>(indent);
  if (wordWrap && wrapMode == 0 && c.xPos >= right) c.xPos = static_cast<int>(right - 2);
  const bool extending = shiftSelecting || (mouseSelecting && !ignoreKeyboard) || persistentSelectionMode;
  if (!SelectionActive(c) && !extending)
    c.colSelStartCol = c.colSelEndCol = c.column;
  else if (SelectionActive(c) && extending)
    c.colSelEndCol = c.column;
  return start + offset;
}

void qmTextCtrlCore::GoToPos(long long& pos) {
  qmCaret& c = carets[0];
  pos = std::min(std::max<long long>(pos, 0), textLength);
  if (!hexMode) {
    c.anchor = c.selStart = c.pos = c.selEnd = static_cast<int>(pos);
    return;
  }
  caretInSegment = true;
  hexAsciiMode = ColumnNum(pos, -1) >= hexCharColumn;
  long long b = CharToHex(HexToChar(pos, false));
  // In the digits a click beside the old place keeps the nibble it was on.
  if (!hexAsciiMode && std::abs(pos - c.selStart) <= 1 && b <= c.selStart && c.selStart <= b + 1) b = c.selStart;
  SetSelect(b, b, 0, false, true, false);
  pos = b;
}
