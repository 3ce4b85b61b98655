// The editing primitives of the segment text: typing, deleting and replacing at a caret, with
// the display lines, carets, find highlights, scroll range and painting kept in step.
#include <algorithm>

#include "qmLangSyntax.h"
#include "qmTextCtrlCore.h"

namespace {

// The language's characters whose typing can change the colouring of the lines after it.
bool qmEditHasTrigger(long long language, const wchar_t* text, long long count) {
  // A negative language, a null pointer, an empty range or a language without such characters
  // means no trigger, so callers need not test first. This also lets a pure deletion pass null
  // text.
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

// Counts the columns by which the caret stands past the end of its line. It is 0 when the caret is
// within the text: offset 8 on a line of 5 characters gives 3, offset 4 gives 0.
long long qmTextCtrlCore::PadCount(const qmCaret& c) const { return std::max(c.offsetInLine - c.lineLength, 0); }

// Turns the empty columns between the line's end and the caret into real spaces, so that the edit
// that follows lands where the caret is shown. With nothing to fill it returns true and leaves
// `wider` as it was; false means the spaces could not be inserted. `c` must be an element of
// `carets`, because its index is taken from its address.
bool qmTextCtrlCore::FillVirtualSpace(qmCaret& c, bool bookmarkFollows, bool* wider) {
  const long long pad = PadCount(c);
  if (pad <= 0 || c.pos != c.lineStart + c.lineLength) return true;
  const long long at = c.pos;
  const std::wstring spaces(static_cast<size_t>(pad), sSpace);
  if (!SpliceText(spaces.data(), pad, at, at)) return false;
  const bool w = UpdateLineNumbers(at, pad, 0, bookmarkFollows, static_cast<int>(&c - carets.data()));
  if (wider) *wider = w;
  // With a line start of 100, a length of 5 and an offset of 8, the caret moves from 105 to 108
  // and the line length becomes 8. PadCount is then 0, so a second call does nothing.
  c.pos = c.selStart = c.selEnd = static_cast<int>(at + pad);
  c.lineLength += static_cast<int>(pad);
  c.offsetInLine = c.lineLength;
  c.padColumns = 0;
  AdjustFindTargets(at, pad);
  AdjustMultiSelects(at, pad, static_cast<long long>(&c - carets.data()));
  return true;
}

// Replaces [start, end) with `text` and changes the text, its length, its generation and the
// spelling ranges. The line table, carets and find highlights still describe the old text on
// return, so the caller has to update them. It needs 0 <= start <= end <= textLength. False means
// there was no room, and the text is then unchanged.
bool qmTextCtrlCore::SpliceText(const wchar_t* text, long long length, long long start, long long end) {
  // Text from this control's own buffer is copied before the buffer moves.
  std::vector<wchar_t> own;
  if (length > 0 && text >= lineData.text.data() && text < lineData.text.data() + lineData.text.size()) {
    own.assign(text, text + length);
    text = own.data();
  }
  // Five characters put over two give a delta of 3, and the tail moves right by 3; a plain
  // deletion of two gives -2.
  const long long delta = length - (end - start);
  if (ReAllocCheck(std::max<long long>(delta, 0) + 2) < 0) return false;
  qmWideRoom& b = lineData.text;
  // Source and target of the tail overlap, so growing copies from the back and shrinking from the
  // front; the other direction would overwrite characters not yet moved. The + 1 takes the
  // terminator along.
  if (delta > 0)
    std::copy_backward(b.begin() + end, b.begin() + textLength + 1, b.begin() + textLength + 1 + delta);
  else if (delta < 0)
    std::copy(b.begin() + end, b.begin() + textLength + 1, b.begin() + end + delta);
  std::copy(text, text + length, b.begin() + start);
  textLength += delta;
  b[static_cast<size_t>(textLength)] = 0;
  ++textGeneration;
  AdjustSpellTargets(start, end - start, delta);
  AdjustSpellChecked(start, end - start, delta);
  return true;
}

// Decides whether a replacement can change how lines are divided, so that updating a single line
// is not enough. It reads the characters about to be removed, so it has to run before SpliceText.
bool qmTextCtrlCore::ReplaceNeedsRebuild(const wchar_t* text, long long length, long long start, long long end,
                                         long long lineLength) const {
  const wchar_t eol = static_cast<wchar_t>(eolChar), pageChar = static_cast<wchar_t>(cfgPageChar);
  const wchar_t* removed = lineData.text.data() + start;
  if (end > start && (DisplayLineAt(start) != DisplayLineAt(end) || qmEditContains(removed, end - start, eol) ||
                      (showPageBreaks && qmEditContains(removed, end - start, pageChar))))
    return true;
  // Under word wrap each insertion counts. Otherwise the line may grow to 100 characters below the
  // limit: with cfgMaxColumns at 1000, a line of 880 takes 20 more without a rebuild, but not 21.
  // A removal within one display line gets here with length 0 and needs none.
  return length > 0 && (wordWrap || lineLength + length > cfgMaxColumns - 100 || qmEditContains(text, length, eol) ||
                        (showPageBreaks && qmEditContains(text, length, pageChar)));
}

// Runs after SpliceText, since the line table has to follow the new text. A full rebuild returns
// false, so the result speaks only for the single-line update.
bool qmTextCtrlCore::ReplacedTable(bool full, long long start, long long delta, bool atLineStart, unsigned caret,
                                   long long removed) {
  if (full) {
    SetLineBreaks();
    return false;
  }
  return UpdateLineNumbers(start, delta, 0, atLineStart, static_cast<int>(caret), removed);
}

// Only raises the maximum; a line that gets shorter leaves it, and the scroll range, as they are.
void qmTextCtrlCore::RaiseLongestLine(const qmCaret& c) {
  if (c.lineLength <= maxLineLength) return;
  maxLineLength = c.lineLength;
  SetScrollPositions();
}

// Follows the main caret, whichever caret was edited. A scroll takes the place of PaintLines here,
// because ScrollVert paints by itself once the first visible line has changed.
void qmTextCtrlCore::KeepCaretInView(bool toEnd, bool keepHighlights) {
  if (!noScrolling) {
    const long long row = LinePosFromFirstVisibleLine(carets[0].line, -1);
    if (row < 0) {
      ScrollVert(-1, row);
      return;
    }
    if (row >= editor.visibleRows && editor.visibleRows > 0) {
      // Row 32 with 30 visible rows scrolls by 3, which puts the caret on row 29, the last one.
      ScrollVert(-1, row - editor.visibleRows + 1);
      return;
    }
  }
  PaintLines(toEnd, keepHighlights);
}

// The shared end of an edit. The line table must already match the new text, because the visible
// lines and the caret's place are worked out from it. `point` is where the edit began and `delta`
// the change in length.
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
  // Noted now, because FillVirtualSpace resets the padding and the repaint decision below still
  // needs it.
  const bool padded = PadCount(c) > 0;
  bool wider = false;
  if (!FillVirtualSpace(c, c.pos == c.lineStart, &wider) || ReAllocCheck(2) < 0) return;
  const qmWideRoom& buf = lineData.text;
  const long long at = c.pos;
  long long delta = 0;
  bool rebuilt = false;
  // A carriage return stands for the document's own line end: two characters when eolLength is 2,
  // else eolChar alone.
  if (ch == 13) {
    static const wchar_t crlf[2] = {L'\r', L'\n'};
    const wchar_t lf = static_cast<wchar_t>(eolChar);
    delta = eolLength;
    SpliceText(eolLength == 2 ? crlf : &lf, delta, at, at);
    c.pos = static_cast<int>(at + delta);
    if (showPageBreaks && buf[static_cast<size_t>(at + delta)] == static_cast<wchar_t>(cfgPageChar)) {
      SetLineBreaks();
      rebuilt = true;
    } else {
      // The call comes before `|| wider`; the other way round, padding that already set `wider`
      // would skip the table update.
      wider = UpdateLineNumbers(at, delta, 1, at == c.lineStart, static_cast<int>(caret)) || wider;
    }
  } else {
    // Overwrite mode must not replace a line end, which would join two lines, so typing there
    // inserts instead.
    const bool atTerminator =
        at < textLength && (eolLength == 2 ? buf[static_cast<size_t>(at)] == L'\r' && at + 1 < textLength &&
                                                 buf[static_cast<size_t>(at + 1)] == L'\n'
                                           : buf[static_cast<size_t>(at)] == static_cast<wchar_t>(eolChar));
    const bool inserts = insertMode || atTerminator || at >= textLength;
    delta = inserts ? 1 : 0;
    // Inserting splices over the empty range [at, at), overwriting over [at, at + 1).
    SpliceText(&ch, 1, at, at + 1 - delta);
    c.pos = static_cast<int>(at + 1);
    // c.lineLength is still the old length while textLength is the new one. Typing into a text
    // that is one line of 5 characters compares 6 with 6 and rebuilds.
    if (inserts && c.lineLength + 1 >= std::min(cfgMaxColumns, textLength)) {
      SetLineBreaks();  // the line is about to be broken at the longest length kept
      rebuilt = true;
    } else {
      wider = UpdateLineNumbers(at, delta, 0, inserts && at == c.lineStart, static_cast<int>(caret), 1 - delta) ||
              wider;
    }
  }
  c.anchor = c.selStart = c.selEnd = c.pos;
  EditTail(at, delta, c, true);
  c.column = static_cast<int>(ColumnNum(c.pos, -1));
  const bool trigger = !rebuilt && qmEditHasTrigger(lineData.Syntax(static_cast<size_t>(c.line)).language, &ch, 1);
  KeepCaretInView(wider || trigger || rebuilt || padded, false);
  RaiseLongestLine(c);
  if (rebuilt) RefreshAll();
}

// Both directions end up as a deletion backwards from `pos`. Forward deletion first steps `pos`
// over the character after the caret, or over both characters of a CR LF pair.
void qmTextCtrlCore::DeleteChar(bool forward, unsigned caret) {
  qmLineTextAccess access(lineData);
  qmCaret& c = GetCaret(caret);
  if (PadCount(c) > 0 && c.pos == c.lineStart + c.lineLength) {
    Modify(true);
    if (!FillVirtualSpace(c, true, nullptr)) return;
  }
  const qmWideRoom& buf = lineData.text;
  long long pos = c.pos;
  if (forward) {
    if (pos >= textLength) {
      // Nothing follows the caret, but spaces filled in above may have made this line the longest.
      RaiseLongestLine(c);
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
    // In "ab\r\ncd" a forward delete at 2 moves `pos` to 4, finds the line feed at 3 and the
    // carriage return before it, and removes both from 2. A lone line feed counts as one.
    if (eolChar == 10 && pos >= 2 && buf[static_cast<size_t>(pos - 2)] == L'\r') n = 2;
  }
  // The character after the deletion matters too: a page character there gets a new neighbour
  // before it, which may change where the lines are divided.
  const bool page = showPageBreaks && (buf[static_cast<size_t>(pos - 1)] == pageChar ||
                                       (pos < textLength && buf[static_cast<size_t>(pos)] == pageChar));
  const long long from = pos - n;
  Modify(true);
  SpliceText(nullptr, 0, from, pos);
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
  RaiseLongestLine(c);
  if (page) RefreshAll();
}

void qmTextCtrlCore::DeleteSelection(unsigned caret) {
  qmLineTextAccess access(lineData);
  qmCaret& c = GetCaret(caret);
  if (!SelectionActive(c) || c.selEnd > textLength) return;
  // Both ends are saved, because collapsing the caret below overwrites selEnd while EditTail still
  // needs the removed length.
  const long long from = c.selStart, to = c.selEnd;
  SpliceText(nullptr, 0, from, to);
  c.anchor = c.selEnd = c.pos = c.selStart;
  c.goalX = -1;
  // A selection may span any number of lines, so the table is rebuilt without first testing
  // whether that is needed.
  SetLineBreaks();
  EditTail(from, from - to, c, true);
  c.column = static_cast<int>(ColumnNum(c.pos, -1));
  KeepCaretInView(true, false);
  Modify(true);
  RefreshAll();
}

// Replaces the given range, or the caret's selection when either bound is -1, and leaves the caret
// collapsed after the new text. A start outside the text or a failed splice returns false. An
// empty replacement of an empty range succeeds and only moves the caret.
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
  // A caret index beyond the list takes its language from the main caret's line.
  const long long langLine = static_cast<long long>(caret) >= static_cast<long long>(carets.size())
                                 ? carets[0].line
                                 : std::min<long long>(c.line, std::max<long long>(lineCount - 1, 0));
  const long long language = lineData.Syntax(static_cast<size_t>(std::max<long long>(langLine, 0))).language;
  const long long removed = end - start;
  if (removed == 0 && length == 0) {
    c.anchor = c.selStart = c.pos = c.selEnd = static_cast<int>(start);
    c.goalX = -1;
    return true;
  }
  // Removing a trigger character can change the colouring as much as typing one, so both texts are
  // tested. This has to precede SpliceText, which overwrites the removed characters.
  const bool full = qmEditHasTrigger(language, lineData.text.data() + start, removed) ||
                    qmEditHasTrigger(language, text, length) ||
                    ReplaceNeedsRebuild(text, length, start, end, c.lineLength);
  const bool atLineStart = start == c.lineStart;
  if (!SpliceText(text, length, start, end)) return false;
  const long long delta = length - removed;
  c.anchor = c.selStart = c.pos = c.selEnd = static_cast<int>(start + length);
  c.goalX = -1;
  const bool wider = ReplacedTable(full, start, delta, atLineStart, caret, removed);
  EditTail(start, delta, c, true);
  if (!full) RaiseLongestLine(c);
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

// Replaces a range without regard to the selection. The caret's selection is shifted only with
// `moveCaret`, and an edit above the window keeps the same text in view.
bool qmTextCtrlCore::ReplaceText(const wchar_t* text, long long length, long long start, long long end, bool moveCaret,
                                 unsigned caret) {
  qmLineTextAccess access(lineData);
  // Taken before the edit, while the table still describes the old text. Hex positions are turned
  // into character positions, the unit of `start` and `delta`.
  const long long firstStart = [&] {
    const long long v = std::min(editor.firstVisibleLine, lineCount);
    const long long s = v <= 0 ? 0 : lineData.lines[static_cast<size_t>(v)].start;
    return hexMode ? HexToChar(s, true) : s;
  }();
  if (start < 0 || start > textLength) return false;
  // The start is checked first because std::clamp needs its lower bound not to exceed the upper
  // one.
  end = std::clamp(end, start, textLength);
  if (!text) length = 0;
  length = std::max<long long>(length, 0);
  const long long removed = end - start;
  if (removed == 0 && length == 0) return true;
  qmCaret& c = GetCaret(caret);
  const bool full = ReplaceNeedsRebuild(text, length, start, end, c.lineLength);
  const bool atLineStart = start == c.lineStart;
  if (!SpliceText(text, length, start, end)) return false;
  const long long delta = length - removed;
  if (moveCaret) {
    const int d = static_cast<int>(delta);
    // Which end the anchor and the caret stand on is noted before the ends move, so that a
    // selection made backwards stays backwards.
    const bool anchorAtStart = c.anchor == c.selStart, posAtStart = c.pos == c.selStart;
    const bool anchorAtEnd = c.anchor == c.selEnd, posAtEnd = c.pos == c.selEnd;
    // Replacing 4 to 6 with five characters gives a delta of 3 and moves a selection of 10 to 14
    // to 13 to 17. The clamps below keep the ends ordered and inside the text when a removal
    // overlaps them.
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
  const bool wider = ReplacedTable(full, start, delta, atLineStart, caret, removed);
  if (start < firstStart) {
    // The text the first visible line showed stays at the top.
    const long long moved = firstStart + delta;
    // If the first visible line began at 100 and 20 characters before it went, the line that now
    // holds 80 becomes the first one.
    UpdateVisibleLines(LineNumber(hexMode ? CharToHex(moved) : moved), true);
  }
  if (moveCaret) {
    SetCaret(c.pos, true, false, c, -1, -1);
    c.column = static_cast<int>(ColumnNum(c.pos, -1));
  }
  UpdateVisibleLines(editor.firstVisibleLine, false);
  AdjustFindTargets(start, delta);
  AdjustMultiSelects(start, delta, static_cast<long long>(&c - carets.data()));
  if (!full) RaiseLongestLine(c);
  PaintLines(wider, false);
  Modify(true);
  return true;
}
