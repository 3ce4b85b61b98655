// The editing primitives of the segment text: typing, deleting and replacing at a caret, with
// the display lines, carets, find highlights, scroll range and painting kept in step.
#include <algorithm>

#include "qmLangSyntax.h"
#include "qmTextCtrlCore.h"

namespace {

// The language's characters whose typing can change the colouring of the lines after it.
bool qmEditHasTrigger(long long language, const wchar_t* text, long long count) {
  if (language < 0 || !text || count <= 0) return false;
  const wchar_t* chars = qmLangSyntax::GetBlacklistChars(language);
  const long long n = qmLangSyntax::GetBlackListCharCount(language);
  if (!chars || n <= 0) return false;
  for (long long i = 0; i < count; ++i)
    if (std::find(chars, chars + n, text[i]) != chars + n) return true;
  return false;
}

bool qmEditContains(const wchar_t* text, long long count, wchar_t c) {
  return text && count > 0 && std::find(text, text + count, c) != text + count;
}

}  // namespace

long long qmTextCtrlCore::PadCount(const qmCaret& c) const { return std::max(c.offsetInLine - c.lineLength, 0); }

void qmTextCtrlCore::KeepCaretInView(bool toEnd, bool keepHighlights) {
  if (!noScrolling) {
    const long long row = LinePosFromFirstVisibleLine(carets[0].line, -1);
    if (row < 0) {
      ScrollVert(-1, row);
      return;
    }
    if (row >= editor.visibleRows && editor.visibleRows > 0) {
      ScrollVert(-1, row - editor.visibleRows + 1);
      return;
    }
  }
  PaintLines(toEnd, keepHighlights);
}

void qmTextCtrlCore::EditTail(long long point, long long delta, qmCaret& c, bool scroll) {
  UpdateVisibleLines(editor.firstVisibleLine, false);
  AdjustFindTargets(point, delta);
  const long long index = &c - carets.data();
  AdjustMultiSelects(point, delta, index);
  SetCaret(c.pos, true, scroll, c, -1, -1);
}

void qmTextCtrlCore::InsertChar(wchar_t ch, unsigned caret) {
  qmLineTextAccess access(lineData);
  qmCaret& c = GetCaret(caret);
  Modify(true);
  ++textGeneration;
  const long long pad = PadCount(c);
  long long padded = 0;
  bool wider = false;
  if (pad > 0 && c.pos == c.lineStart + c.lineLength) {
    // Virtual space: the columns up to the caret become spaces first.
    if (ReAllocCheck(pad + 2) < 0) return;
    std::vector<wchar_t>& buf = lineData.text;
    const long long at = c.pos;
    std::copy_backward(buf.begin() + at, buf.begin() + textLength + 1, buf.begin() + textLength + 1 + pad);
    std::fill(buf.begin() + at, buf.begin() + at + pad, sSpace);
    textLength += pad;
    wider = UpdateLineNumbers(at, pad, 0, at == c.lineStart, static_cast<int>(caret));
    c.pos = static_cast<int>(at + pad);
    c.lineLength += static_cast<int>(pad);
    c.offsetInLine = c.lineLength;
    c.padColumns = 0;
    padded = pad;
    AdjustFindTargets(at, pad);
    AdjustMultiSelects(at, pad, static_cast<long long>(&c - carets.data()));
  } else if (ReAllocCheck(2) < 0) {
    return;
  }
  std::vector<wchar_t>& buf = lineData.text;
  const long long at = c.pos;
  const wchar_t pageChar = static_cast<wchar_t>(cfgPageChar);
  long long delta = 0;
  bool rebuilt = false;
  if (ch == 13) {
    delta = eolLength;
    std::copy_backward(buf.begin() + at, buf.begin() + textLength + 1, buf.begin() + textLength + 1 + delta);
    if (eolLength == 2) {
      buf[static_cast<size_t>(at)] = L'\r';
      buf[static_cast<size_t>(at + 1)] = L'\n';
    } else {
      buf[static_cast<size_t>(at)] = static_cast<wchar_t>(eolChar);
    }
    textLength += delta;
    buf[static_cast<size_t>(textLength)] = 0;
    c.pos = static_cast<int>(at + delta);
    if (showPageBreaks && buf[static_cast<size_t>(at + delta)] == pageChar) {
      SetLineBreaks();
      rebuilt = true;
    } else {
      wider = UpdateLineNumbers(at, delta, 1, at == c.lineStart, static_cast<int>(caret)) || wider;
    }
  } else {
    const bool atTerminator =
        at < textLength && (eolLength == 2 ? buf[static_cast<size_t>(at)] == L'\r' && at + 1 < textLength &&
                                                 buf[static_cast<size_t>(at + 1)] == L'\n'
                                           : buf[static_cast<size_t>(at)] == static_cast<wchar_t>(eolChar));
    if (insertMode || atTerminator || at >= textLength) {
      delta = 1;
      std::copy_backward(buf.begin() + at, buf.begin() + textLength + 1, buf.begin() + textLength + 2);
      buf[static_cast<size_t>(at)] = ch;
      ++textLength;
      buf[static_cast<size_t>(textLength)] = 0;
      c.pos = static_cast<int>(at + 1);
      if (c.lineLength + 1 >= std::min(cfgMaxColumns, textLength)) {
        SetLineBreaks();
        rebuilt = true;
      } else {
        wider = UpdateLineNumbers(at, 1, 0, at == c.lineStart, static_cast<int>(caret)) || wider;
      }
    } else {
      buf[static_cast<size_t>(at)] = ch;
      c.pos = static_cast<int>(at + 1);
      wider = UpdateLineNumbers(at, 0, 0, false, static_cast<int>(caret), 1) || wider;
    }
  }
  c.anchor = c.selStart = c.selEnd = c.pos;
  EditTail(at, delta, c, true);
  c.column = static_cast<int>(ColumnNum(c.pos, -1));
  const bool trigger = !rebuilt && qmEditHasTrigger(lineData.lines[static_cast<size_t>(c.line)].syntax.language, &ch, 1);
  KeepCaretInView(wider || trigger || rebuilt || padded > 0, false);
  if (c.lineLength > maxLineLength) {
    maxLineLength = c.lineLength;
    SetScrollPositions();
  }
  if (rebuilt) RefreshAll();
}

void qmTextCtrlCore::DeleteChar(bool forward, unsigned caret) {
  qmLineTextAccess access(lineData);
  qmCaret& c = GetCaret(caret);
  const long long pad = PadCount(c);
  if (pad > 0 && c.pos == c.lineStart + c.lineLength) {
    Modify(true);
    ++textGeneration;
    if (ReAllocCheck(pad + 2) < 0) return;
    std::vector<wchar_t>& buf = lineData.text;
    const long long at = c.pos;
    std::copy_backward(buf.begin() + at, buf.begin() + textLength + 1, buf.begin() + textLength + 1 + pad);
    std::fill(buf.begin() + at, buf.begin() + at + pad, sSpace);
    textLength += pad;
    UpdateLineNumbers(at, pad, 0, true, static_cast<int>(caret));
    c.pos = c.selStart = c.selEnd = static_cast<int>(at + pad);
    c.lineLength += static_cast<int>(pad);
    c.offsetInLine = c.lineLength;
    c.padColumns = 0;
    AdjustFindTargets(at, pad);
    AdjustMultiSelects(at, pad, static_cast<long long>(&c - carets.data()));
  }
  std::vector<wchar_t>& buf = lineData.text;
  long long pos = c.pos;
  if (forward) {
    if (pos >= textLength) {
      if (c.lineLength > maxLineLength) {
        maxLineLength = c.lineLength;
        SetScrollPositions();
      }
      return;
    }
    pos += buf[static_cast<size_t>(pos)] == L'\r' && pos + 1 < textLength && buf[static_cast<size_t>(pos + 1)] == L'\n'
               ? 2
               : 1;
  }
  if (pos <= 0) return;
  const wchar_t pageChar = static_cast<wchar_t>(cfgPageChar);
  long long n = 1;
  bool lineBreak = false;
  if (buf[static_cast<size_t>(pos - 1)] == static_cast<wchar_t>(eolChar)) {
    lineBreak = true;
    if (eolChar == 10 && pos >= 2 && buf[static_cast<size_t>(pos - 2)] == L'\r') n = 2;
  }
  const bool page = showPageBreaks && (buf[static_cast<size_t>(pos - 1)] == pageChar ||
                                       (pos < textLength && buf[static_cast<size_t>(pos)] == pageChar));
  const long long from = pos - n;
  Modify(true);
  ++textGeneration;
  std::copy(buf.begin() + pos, buf.begin() + textLength + 1, buf.begin() + from);
  textLength -= n;
  buf[static_cast<size_t>(textLength)] = 0;
  bool wider = false;
  if (page) {
    SetLineBreaks();
    wider = true;
  } else if (!lineBreak) {
    wider = UpdateLineNumbers(from, -n, 0, false, static_cast<int>(caret));
  } else {
    wider = UpdateLineNumbers(from, -n, -1, forward, static_cast<int>(caret));
  }
  c.pos = c.anchor = c.selStart = c.selEnd = static_cast<int>(from);
  SetCaret(c.pos, true, true, c, -1, -1);
  c.column = static_cast<int>(ColumnNum(c.pos, -1));
  EditTail(from, -n, c, true);
  KeepCaretInView(wider || lineBreak, false);
  if (c.lineLength > maxLineLength) {
    maxLineLength = c.lineLength;
    SetScrollPositions();
  }
  if (page) RefreshAll();
}

void qmTextCtrlCore::DeleteSelection(unsigned caret) {
  qmLineTextAccess access(lineData);
  qmCaret& c = GetCaret(caret);
  if (!SelectionActive(c) || c.selEnd > textLength) return;
  const long long from = c.selStart, to = c.selEnd;
  std::vector<wchar_t>& buf = lineData.text;
  std::copy(buf.begin() + to, buf.begin() + textLength + 1, buf.begin() + from);
  textLength -= to - from;
  buf[static_cast<size_t>(textLength)] = 0;
  ++textGeneration;
  c.anchor = c.selEnd = c.pos = c.selStart;
  c.goalX = -1;
  SetLineBreaks();
  EditTail(from, from - to, c, true);
  c.column = static_cast<int>(ColumnNum(c.pos, -1));
  KeepCaretInView(true, false);
  Modify(true);
  RefreshAll();
}

bool qmTextCtrlCore::ReplaceSelect(const wchar_t* text, long long length, unsigned caret, long long start, long long end,
                                   bool keepHighlights) {
  qmLineTextAccess access(lineData);
  qmCaret& c = GetCaret(caret);
  if (start == -1 || end == -1) {
    start = c.selStart;
    end = c.selEnd;
  } else {
    end = std::min(end, textLength);
  }
  if (start < 0 || start > textLength) return false;
  end = std::max(end, start);
  if (!text) length = 0;
  length = std::max<long long>(length, 0);
  // Text from this control's own buffer is copied before the buffer changes.
  std::vector<wchar_t> own;
  if (length > 0 && text >= lineData.text.data() && text < lineData.text.data() + lineData.text.size()) {
    own.assign(text, text + length);
    text = own.data();
  }
  std::vector<wchar_t>& buf = lineData.text;
  const long long langLine = static_cast<long long>(caret) >= static_cast<long long>(carets.size())
                                 ? carets[0].line
                                 : std::min<long long>(c.line, std::max<long long>(lineCount - 1, 0));
  const long long language = lineData.lines[static_cast<size_t>(std::max<long long>(langLine, 0))].syntax.language;
  const bool trigger = qmEditHasTrigger(language, buf.data() + start, end - start) ||
                       qmEditHasTrigger(language, text, length);
  const wchar_t eol = static_cast<wchar_t>(eolChar), pageChar = static_cast<wchar_t>(cfgPageChar);
  bool full = trigger;
  const long long removed = end - start;
  if (removed > 0) {
    full = full || DisplayLineAt(start) != DisplayLineAt(end) || qmEditContains(buf.data() + start, removed, eol) ||
           (showPageBreaks && qmEditContains(buf.data() + start, removed, pageChar));
  }
  if (length > 0) {
    full = full || wordWrap || c.lineLength + length > cfgMaxColumns - 100 || qmEditContains(text, length, eol) ||
           (showPageBreaks && qmEditContains(text, length, pageChar));
    if (ReAllocCheck(length - removed + 100) < 0) return false;
  }
  if (removed == 0 && length == 0) {
    c.anchor = c.selStart = c.pos = c.selEnd = static_cast<int>(start);
    c.goalX = -1;
    return true;
  }
  const long long delta = length - removed;
  std::vector<wchar_t>& b = lineData.text;
  const bool atLineStart = start == c.lineStart;
  if (delta > 0)
    std::copy_backward(b.begin() + end, b.begin() + textLength + 1, b.begin() + textLength + 1 + delta);
  else if (delta < 0)
    std::copy(b.begin() + end, b.begin() + textLength + 1, b.begin() + end + delta);
  std::copy(text, text + length, b.begin() + start);
  textLength += delta;
  b[static_cast<size_t>(textLength)] = 0;
  ++textGeneration;
  c.anchor = c.selStart = c.pos = c.selEnd = static_cast<int>(start + length);
  c.goalX = -1;
  bool wider = false;
  if (full)
    SetLineBreaks();
  else
    wider = UpdateLineNumbers(start, delta, 0, atLineStart, static_cast<int>(caret), removed);
  EditTail(start, delta, c, true);
  if (!full && c.lineLength > maxLineLength) {
    maxLineLength = c.lineLength;
    SetScrollPositions();
  }
  c.column = static_cast<int>(ColumnNum(c.pos, -1));
  if (wider) {
    PaintLines(true, false);
  } else {
    KeepCaretInView(false, keepHighlights && !full);
  }
  if (full) RefreshAll();
  Modify(true);
  return true;
}

bool qmTextCtrlCore::ReplaceText(const wchar_t* text, long long length, long long start, long long end, bool moveCaret,
                                 unsigned caret) {
  qmLineTextAccess access(lineData);
  const long long firstStart = [&] {
    const long long v = std::min(editor.firstVisibleLine, lineCount);
    const long long s = v <= 0 ? 0 : lineData.lines[static_cast<size_t>(v)].start;
    return hexMode ? HexToChar(s, true) : s;
  }();
  if (start < 0 || start > textLength) return false;
  end = std::clamp(end, start, textLength);
  if (!text) length = 0;
  length = std::max<long long>(length, 0);
  std::vector<wchar_t> own;
  if (length > 0 && text >= lineData.text.data() && text < lineData.text.data() + lineData.text.size()) {
    own.assign(text, text + length);
    text = own.data();
  }
  const long long removed = end - start;
  if (removed == 0 && length == 0) return true;
  qmCaret& c = GetCaret(caret);
  const wchar_t eol = static_cast<wchar_t>(eolChar), pageChar = static_cast<wchar_t>(cfgPageChar);
  const std::vector<wchar_t>& cur = lineData.text;
  bool full = removed > 0 && (DisplayLineAt(start) != DisplayLineAt(end) ||
                              qmEditContains(cur.data() + start, removed, eol) ||
                              (showPageBreaks && qmEditContains(cur.data() + start, removed, pageChar)));
  if (length > 0) {
    full = full || wordWrap || c.lineLength + length > cfgMaxColumns - 100 || qmEditContains(text, length, eol) ||
           (showPageBreaks && qmEditContains(text, length, pageChar));
    if (ReAllocCheck(length - removed + 100) < 0) return false;
  }
  const long long delta = length - removed;
  std::vector<wchar_t>& b = lineData.text;
  const bool atLineStart = start == c.lineStart;
  if (delta > 0)
    std::copy_backward(b.begin() + end, b.begin() + textLength + 1, b.begin() + textLength + 1 + delta);
  else if (delta < 0)
    std::copy(b.begin() + end, b.begin() + textLength + 1, b.begin() + end + delta);
  std::copy(text, text + length, b.begin() + start);
  textLength += delta;
  b[static_cast<size_t>(textLength)] = 0;
  ++textGeneration;
  if (moveCaret) {
    const int d = static_cast<int>(delta);
    const bool anchorAtStart = c.anchor == c.selStart, posAtStart = c.pos == c.selStart;
    const bool anchorAtEnd = c.anchor == c.selEnd, posAtEnd = c.pos == c.selEnd;
    if (c.selStart >= start) c.selStart += d;
    if (c.selEnd >= start) c.selEnd += d;
    c.selStart = static_cast<int>(std::clamp<long long>(c.selStart, 0, textLength));
    c.selEnd = static_cast<int>(std::clamp<long long>(c.selEnd, c.selStart, textLength));
    if (anchorAtStart) c.anchor = c.selStart;
    else if (anchorAtEnd) c.anchor = c.selEnd;
    if (posAtStart) c.pos = c.selStart;
    else if (posAtEnd) c.pos = c.selEnd;
    c.goalX = -1;
  }
  bool wider = false;
  if (full)
    SetLineBreaks();
  else
    wider = UpdateLineNumbers(start, delta, 0, atLineStart, static_cast<int>(caret), removed);
  if (start < firstStart) {
    // The text the first visible line showed stays at the top.
    const long long moved = firstStart + delta;
    UpdateVisibleLines(LineNumber(hexMode ? CharToHex(moved) : moved), true);
  }
  if (moveCaret) {
    SetCaret(c.pos, true, false, c, -1, -1);
    c.column = static_cast<int>(ColumnNum(c.pos, -1));
  }
  UpdateVisibleLines(editor.firstVisibleLine, false);
  AdjustFindTargets(start, delta);
  AdjustMultiSelects(start, delta, static_cast<long long>(&c - carets.data()));
  if (!full && c.lineLength > maxLineLength) {
    maxLineLength = c.lineLength;
    SetScrollPositions();
  }
  PaintLines(wider, false);
  Modify(true);
  return true;
}
