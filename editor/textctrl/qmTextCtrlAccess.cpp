// Reading the segment text (whole, by line, by caret), typed characters and input-method
// compositions, the control's modes, and the hex caret's steps.
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <new>
#include <stdexcept>

#include <wx/string.h>
#include <wx/translation.h>

#include "AsciiText.h"
#include "SimpleLogger.h"
#include "UnicodeConverter.h"
#include "qmTextCtrlCore.h"

// Hands out parts of the segment text held in lineData, puts typed characters and input-method
// compositions into it, switches the control between its modes and works out the caret's steps in
// the hex view. Methods that read the line table or the characters directly create a
// qmLineTextAccessConst first and keep it until they return. Composed text goes through
// ProcessChar one character at a time, so it follows the same rules as typing. The mode setters
// depend on one another: hex mode rules out insert mode, a file type and column mode, and word
// wrap rules out column mode as well.
bool qmTextCtrlCore::cfgAllowLowAscii = false;

namespace {

void qmAccessLogFailure(const std::exception& e, int line) {
  SimpleLogger(__FILE__, line, true)("text control: %s", e.what());
}

// out receives n characters and a terminating zero; false (logged) when it cannot grow.
bool qmCopyOut(const wchar_t* from, long long n, std::vector<wchar_t>& out, int line) {
  // push_back may throw after assign has succeeded, so on false the contents of out are not to be
  // used. The callers turn false into a length of 0.
  try {
    out.assign(from, from + n);
    out.push_back(0);
  } catch (const std::exception& e) {
    qmAccessLogFailure(e, line);
    return false;
  }
  return true;
}

// Columns of the leading blanks of text (at most 499 characters looked at): their width and
// how many there are.
long long qmIndentWidth(const wchar_t* text, long long length, const std::vector<long long>& stops,
                        long long* blanks) {
  long long column = 0, i = 0;
  const long long n = std::min<long long>(length, 499);
  // A tab's width depends on the column it starts in, so the column is summed from the left and
  // cannot be had from the number of blanks alone.
  for (; i < n && (text[i] == L' ' || text[i] == L'\t'); ++i) column += text[i] == L'\t' ? qmTabCells(column, stops) : 1;
  if (blanks) *blanks = i;
  return column;
}

// The stop at or before `column`, and the width of the stop that ends at it.
long long qmPreviousStop(long long column, const std::vector<long long>& stops) {
  long long at = 0;
  for (size_t i = 0; at < column; ++i) {
    // The last width in the list repeats for all columns beyond it, and a width below 1 counts as
    // 1 so that the loop moves on. With stops {4}, column 10 passes 4 and 8 and gives 8, while
    // column 8 is itself a stop and gives 4.
    const long long w = std::max<long long>(1, stops.empty() ? 1 : stops[std::min(i, stops.size() - 1)]);
    if (at + w >= column) return at;  // on a stop: back by the stop ending there
    at += w;
  }
  return 0;
}

}  // namespace

// ---- Queries of the editing commands ---------------------------------------------------------

long long qmTextCtrlCore::GetLine(long long line, std::vector<wchar_t>& out) const {
  qmLineTextAccessConst access(lineData);
  const long long d = LineFromRealLineNumber(line);
  if (d < 0 || d >= lineCount) return 0;
  const long long start = line < 1 ? 0 : OffsetOfLine(d, true);
  // The length is cut at the end of the text, so the copy cannot run past textLength.
  const long long length = std::min(LineLength(d, true), textLength - start);
  if (!qmCopyOut(lineData.text.data() + start, length, out, __LINE__)) return 0;
  return length;
}

long long qmTextCtrlCore::LineIndex(long long line) const {
  qmLineTextAccessConst access(lineData);
  // -1 asks for the first caret's line, which is already an index of the line table and so is not
  // converted. Other numbers below 1 give offset 0, and those past the end are held to lineCount.
  const long long d = line == -1 ? carets[0].line : LineFromRealLineNumber(line);
  if (line != -1 && line < 1) return 0;
  return OffsetOfLine(std::min(d, lineCount), true);
}

// Two negative values stand for positions of the first caret: -1 for the caret itself, -2 for the
// start of its selection.
long long qmTextCtrlCore::LineFromCharExDisplay(long long pos) const {
  if (pos == -1) pos = carets[0].pos;
  else if (pos == -2) pos = carets[0].selStart;
  return LineNumber(pos);
}

// Gives the leading spaces and tabs of the caret's line. On a wrapped line the walk goes back over
// the continuation rows first, because only the row that begins the line carries its indent.
long long qmTextCtrlCore::GetLineStart(std::vector<wchar_t>& out, unsigned caret) const {
  qmLineTextAccessConst access(lineData);
  long long d = std::clamp<long long>(GetCaret(caret).line, 0, std::max<long long>(lineCount - 1, 0));
  while (d > 0 && lineData.lines[static_cast<size_t>(d)].continuation) --d;
  const long long start = lineData.lines[static_cast<size_t>(d)].start;
  const long long length = LineLength(d, true);
  long long n = 0;
  while (n < length && (lineData.text[static_cast<size_t>(start + n)] == L' ' ||
                        lineData.text[static_cast<size_t>(start + n)] == L'\t'))
    ++n;
  if (!qmCopyOut(lineData.text.data() + start, n, out, __LINE__)) return 0;
  return n;
}

// The offset counts from the caret: 0 is the character after it, -1 the one before it. Outside the
// text, which includes the position textLength itself, ch becomes 0 and the result is false.
bool qmTextCtrlCore::GetCharAt(long long offset, wchar_t& ch, unsigned caret) const {
  qmLineTextAccessConst access(lineData);
  const long long at = GetCaret(caret).pos + offset;
  if (at < 0 || at >= textLength) {
    ch = 0;
    return false;
  }
  ch = lineData.text[static_cast<size_t>(at)];
  return true;
}

long long qmTextCtrlCore::GetSelectedText(std::vector<wchar_t>& out, unsigned caret) const {
  qmLineTextAccessConst access(lineData);
  const qmCaret& c = GetCaret(caret);
  // Without an active selection out is left untouched, so callers must go by the returned length
  // and not by the contents of out.
  if (!SelectionActive(c)) return 0;
  const long long n = c.selEnd - c.selStart;
  if (!qmCopyOut(lineData.text.data() + c.selStart, c.selEnd - c.selStart, out, __LINE__)) return 0;
  return n;
}

long long qmTextCtrlCore::SelectedReturns(unsigned caret) const {
  const qmCaret& c = GetCaret(caret);
  if (c.selStart == c.selEnd) return 0;
  // This is the difference between two row indexes, so a selection that stays within one row gives
  // 0 however long it is.
  return LineNumber(c.selEnd) - LineNumber(c.selStart);
}

long long qmTextCtrlCore::GetPad(std::vector<wchar_t>& out, unsigned caret, bool consume) {
  qmCaret& c = GetCaret(caret);
  const long long n = PadCount(c);
  // Only the elements that resize adds are set to the space character, so out must come in empty
  // to hold nothing but padding. Unlike the copies made by qmCopyOut, it gets no terminating zero.
  out.resize(static_cast<size_t>(n), sSpace);  // a failure to grow goes to the caller
  if (consume) {
    // The count was taken above, before this reset. Afterwards the caret stands at the end of the
    // real line with no padding left, so the same padding is not handed out twice.
    c.offsetInLine = c.lineLength;
    c.padColumns = 0;
  }
  return n;
}

long long qmTextCtrlCore::CheckLinePos(bool onlyMeasure) {
  if (noScrolling) return 0;
  const long long row = LinePosFromFirstVisibleLine(carets[0].line, -1);
  long long value = 0;
  if (row < 0) value = row;
  else if (row >= editor.visibleRows) value = row - editor.visibleRows + 1;
  if (value != 0 && !onlyMeasure) ScrollVert(-1, value);
  return value;
}

long long qmTextCtrlCore::GetLineSyntax(long long line, LS& out) const {
  qmLineTextAccessConst access(lineData);
  const long long last = std::max<long long>(lineCount - 1, 0);
  // A negative line means the first caret's line and a line past the end means the last one. With
  // lineCount 0 the index is still 0, so the table must hold at least one entry.
  const long long d = line < 0 ? std::clamp<long long>(carets[0].line, 0, last) : std::min(line, last);
  out = lineData.Syntax(static_cast<size_t>(d));
  return out.language;
}

// Gives the language at the character before pos, for lines that change language on the way. A
// negative pos means the first caret.
long long qmTextCtrlCore::GetOffsetSyntax(long long pos) const {
  qmLineTextAccessConst access(lineData);
  if (pos < 0) pos = carets[0].pos;
  const long long d = LineNumber(pos);
  const LB& r = lineData.lines[static_cast<size_t>(d)];
  const LS& ls = lineData.Syntax(r);
  long long result = ls.language;
  if (result == -1 || !ls.hasSwitches) return result;
  const long long offset = std::min(pos - r.start, LineLength(d, false));
  // A switch takes effect only after its own position. With switches at 5 and 12, offset 5 still
  // has the line's first language, offsets 6 to 12 have that of the first switch, and offset 13
  // has that of the second.
  if (offset <= ls.switches[0].position) return result;
  for (int i = 0; i < qmSyntax::kMaxSwitches; ++i) {
    const LSSwitch& s = ls.switches[i];
    if (s.position == qmSyntax::kSwitchEnd || s.position >= offset) break;
    result = s.language;
  }
  return result;
}

bool qmTextCtrlCore::IsLineBlockCommented(long long line) const {
  qmLineTextAccessConst access(lineData);
  // The line is used directly as an index of the line table and is not converted from a real line
  // number.
  if (line < 0 || line >= lineCount) return false;
  return lineData.Syntax(static_cast<size_t>(line)).blockComment != 0;
}

int qmTextCtrlCore::GetStringType() const {
  std::vector<wchar_t> selected;
  const long long n = GetSelectedText(selected, 0);
  // Covers both the lack of a selection and a failed copy, so 0 stays apart from the types given
  // for actual text.
  if (n <= 0) return 0;
  const int t = GetStringTypeU(selected.data(), static_cast<int>(n));
  // No cased letter counts as having no lower-case letter.
  return t == 0 ? 2 : t;
}

// Builds in out a copy of line with less indent and returns its length without the terminating
// zero. It returns 0 when the line does not begin with a space or tab, or when the copy fails.
long long qmTextCtrlCore::SetRemoveIndent(const wchar_t* previous, long long previousLength, const wchar_t* line,
                                          long long lineLength, long long step, std::vector<wchar_t>& out) const {
  if (!line || lineLength <= 0 || (line[0] != L' ' && line[0] != L'\t')) return 0;
  long long blanks = 0;
  const long long width = qmIndentWidth(line, lineLength, tabStops, &blanks);
  const long long before = previous ? qmIndentWidth(previous, previousLength, tabStops, nullptr) : 0;
  long long target = width;
  // The indent is reduced only when the line is at least as deep as the previous one; otherwise
  // the target stays at the present width. A step of -1 goes back to the previous tab stop, a
  // positive step to the next lower multiple: with step 4, width 10 gives 8 and width 8 gives 4.
  if (width >= before) {
    if (step == -1) {
      target = qmPreviousStop(width, tabStops);
    } else if (step > 0) {
      target = width % step == 0 ? width - step : width - width % step;
    }
    target = std::max<long long>(target, 0);
  }
  // The shortest prefix of the blanks that reaches the new width.
  long long keep = 0, column = 0;
  const long long limit = std::min<long long>(blanks, 499);
  while (column < target && keep < limit) {
    // A tab that spans the target column is kept whole, so the new indent may end up wider than
    // the target.
    column += line[keep] == L'\t' ? qmTabCells(column, tabStops) : 1;
    ++keep;
  }
  if (keep > blanks) return 0;
  try {
    out.assign(line, line + keep);
    // The copy goes on after the last counted blank, which drops the blanks between keep and
    // blanks.
    out.insert(out.end(), line + blanks, line + lineLength);
    out.push_back(0);
  } catch (const std::exception& e) {
    qmAccessLogFailure(e, __LINE__);
    return 0;
  }
  return static_cast<long long>(out.size()) - 1;
}

// Sets extent to the end of the first piece of markup that can stand on a line of its own, or to
// length when no such break is found. For "<a></a><b>" the tag ending at 3 is followed by its
// closing tag, so the search goes on; "</a>" ends at 7 with another tag behind it, and extent is
// 7.
bool qmTextCtrlCore::FindXmlLineExtent(const wchar_t* text, long long& extent, long long length) {
  extent = length;
  if (!text || length <= 0) return true;
  auto find = [&](wchar_t c, long long from) {
    for (long long i = std::max<long long>(from, 0); i < length; ++i)
      if (text[i] == c) return i;
    return -1LL;
  };
  long long i = find(L'<', 0);
  // Text that begins with the tail of a tag is cut right after its '>', just before the first '<'.
  if (i > 0 && text[i - 1] == L'>') {
    extent = std::min(i, length);
    return true;
  }
  long long lastLt = i, endOfTag = -1;
  bool element = false;
  while (i >= 0 && i < length) {
    lastLt = i;
    const bool closedForm = i + 1 < length && (text[i + 1] == L'!' || text[i + 1] == L'?' || text[i + 1] == L'/');
    bool selfContained = closedForm;
    long long depth = 1, scan = i + 1;
    while (depth > 0) {
      // The next '>', with each '<' before it counted, in one pass.
      long long g = scan;
      while (g < length && text[g] != L'>') depth += text[g++] == L'<';
      if (g >= length) break;
      --depth;
      if (g > 0 && text[g - 1] == L'/') selfContained = true;
      scan = g + 1;
    }
    if (depth > 0) break;  // no closing '>': the tag is incomplete
    endOfTag = scan;
    long long k = scan;
    while (k < length && (text[k] & 0xFF) < 128 && std::iswspace(text[k])) ++k;
    if (k < length && text[k] == L'<') {
      const bool closesNext = k + 1 < length && text[k + 1] == L'/';
      // A break is allowed after a tag that is complete in itself, or before a tag that does not
      // close. An opening tag directly followed by a closing one stays together with it.
      if (selfContained || !closesNext) {
        element = true;
        break;
      }
    } else if (k >= length) {
      element = true;
      break;
    }
    i = find(L'<', k);
    if (i < 0) {
      extent = length;
      return true;
    }
  }
  extent = element && endOfTag > lastLt ? endOfTag : length;
  return true;
}

// ---- Text access -------------------------------------------------------------------------------

wxString qmTextCtrlCore::GetText() const {
  qmLineTextAccessConst access(lineData);
  return wxString(lineData.text.data(), static_cast<size_t>(textLength));
}

// Unlike GetLine, this overload adds no terminating zero, and after logging it passes a failure on
// to the caller instead of returning 0.
long long qmTextCtrlCore::GetText(std::vector<wchar_t>& out) const {
  qmLineTextAccessConst access(lineData);
  try {
    out.assign(lineData.text.begin(), lineData.text.begin() + textLength);
  } catch (const std::exception& e) {
    qmAccessLogFailure(e, __LINE__);
    throw;
  }
  return textLength;
}

long long qmTextCtrlCore::GetText(std::vector<wchar_t>& out, long long from, long long to) const {
  qmLineTextAccessConst access(lineData);
  // The range is half open and is clipped to the text: with 10 characters, from -3 to 20 gives all
  // 10. An empty or reversed range clears out and returns 0.
  from = std::max<long long>(from, 0);
  const long long n = std::min(to, textLength) - from;
  if (n <= 0) {
    out.clear();
    return 0;
  }
  try {
    out.assign(lineData.text.begin() + from, lineData.text.begin() + from + n);
  } catch (const std::exception& e) {
    qmAccessLogFailure(e, __LINE__);
    throw;
  }
  return n;
}

// Copies count characters and puts qmZeroStandIn in place of each zero, so that the terminating
// zero is the first one in the result. The destination needs room for count + 1 characters. A
// negative count is taken as 0, and ascii may be null.
bool qmTextCtrlCore::ReplaceNulls(wchar_t* destination, const wchar_t* source, long long count, bool* ascii) {
  const size_t n = static_cast<size_t>(std::max<long long>(count, 0));
  wchar_t* const end = destination + n;
  // zeros starts as true because the overlapping branch does not look for them; the search below
  // then runs in any case.
  bool zeros = true, plain = false;
  if (destination < source + n && source < end) {
    // Overlapping rooms: moved whole, then looked at.
    if (n > 0) std::memmove(destination, source, n * sizeof(wchar_t));
    plain = IsAsciiText(destination, n);
  } else {
    // Copied sixteen characters a step, the bits set and the zeros met gathered on the way:
    // the copy answers whether the text is ASCII without a zero, and a text without a zero
    // (nearly every one) is not read again.
    size_t i = 0;
    uint32_t high = 0, zero = 0;
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
    const __m128i none = _mm_setzero_si128();
    __m128i bits = none, nulls = none;
    for (; i + 16 <= n; i += 16) {
      const __m128i* from = reinterpret_cast<const __m128i*>(source + i);
      __m128i* to = reinterpret_cast<__m128i*>(destination + i);
      const __m128i a = _mm_loadu_si128(from), b = _mm_loadu_si128(from + 1);
      const __m128i c = _mm_loadu_si128(from + 2), d = _mm_loadu_si128(from + 3);
      _mm_storeu_si128(to, a);
      _mm_storeu_si128(to + 1, b);
      _mm_storeu_si128(to + 2, c);
      _mm_storeu_si128(to + 3, d);
      bits = _mm_or_si128(bits, _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)));
      // Zeros need their own register: OR-ing the characters together shows any high bit, but a
      // zero leaves no trace in the sum.
      nulls = _mm_or_si128(nulls, _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi32(a, none), _mm_cmpeq_epi32(b, none)),
                                               _mm_or_si128(_mm_cmpeq_epi32(c, none), _mm_cmpeq_epi32(d, none))));
    }
    const __m128i beyond = _mm_and_si128(bits, _mm_set1_epi32(~0x7F));
    // The vector result is reduced to a value the loop below can go on OR-ing into: 0x80 is enough
    // to fail the later test high < 0x80, and 0 leaves the answer to the remaining characters.
    high = _mm_movemask_epi8(_mm_cmpeq_epi32(beyond, none)) == 0xFFFF ? 0 : 0x80;
    zero = _mm_movemask_epi8(nulls) != 0;
#endif
    for (; i < n; ++i) {
      const wchar_t ch = source[i];
      destination[i] = ch;
      high |= static_cast<uint32_t>(ch);
      zero |= static_cast<uint32_t>(ch == 0);
    }
    zeros = zero != 0;
    plain = high < 0x80 && !zeros;
  }
  // The zeros, which few texts hold, found by the library's search.
  if (zeros)
    for (wchar_t* p = destination; (p = std::wmemchr(p, 0, static_cast<size_t>(end - p))) != nullptr; ++p)
      *p = static_cast<wchar_t>(qmZeroStandIn);
  *end = 0;
  if (ascii) *ascii = plain;
  return true;
}

// ---- Typing and composition --------------------------------------------------------------------

bool qmTextCtrlCore::ProcessChar(wchar_t ch, int /*ignored*/, unsigned caret) {
  // Carriage return, tab and everything from the space upward are accepted. Other control
  // characters need cfgAllowLowAscii, and even then 0 and 27 are refused.
  const bool accepted = ch == 13 || ch >= L' ' || ch == L'\t' || (ch > 0 && ch != 27 && cfgAllowLowAscii);
  qmCaret& c = GetCaret(caret);
  if (accepted) {
    c.goalX = -1;
    if (PersistentSelectionActive() || !SelectionActive(c)) {
      c.colSelStartCol = c.colSelEndCol = c.column;
      InsertChar(ch, caret);
    } else {
      DeleteSelection(caret);
      const bool was = insertMode;
      // Insert mode is forced while a selection is replaced; in overwrite mode the new character
      // would also take the place of the one behind the deleted selection.
      insertMode = true;
      InsertChar(ch, caret);
      insertMode = was;
    }
    c.anchor = c.pos;
  }
  // This runs for refused characters too, so they also collapse the caret's selection. Only an
  // active persistent selection of the first caret is left standing.
  if (!(PersistentSelectionActive() && SelectionActive(carets[0]))) c.selStart = c.selEnd = c.anchor = c.pos;
  if (accepted && ch == static_cast<wchar_t>(cfgPageChar) && showPageBreaks) {
    SetLineBreaks();
    PaintLines(true, false);
  }
  c.column = static_cast<int>(ColumnNum(c.pos, -1));
  return true;
}

// Replaces the composition shown so far with a new one; an empty text just removes it. The control
// is frozen meanwhile, so the steps in between are not painted.
bool qmTextCtrlCore::SetMarkedText(const wxString& text, unsigned mark) {
  const std::wstring next = text.ToStdWstring();
  if (markedText.empty() && next.empty()) return true;
  const bool wasFrozen = frozen;
  frozen = true;
  // Makes one deletion at the first caret for each character of the old composition, so the caret
  // must still be where that composition left it.
  for (size_t i = 0; i < markedText.size(); ++i) DeleteChar(false, 0);
  markedText.clear();
  if (!next.empty()) {
    marking = mark;
    const bool was = insertMode;
    insertMode = true;
    for (wchar_t ch : next) ProcessChar(ch, 0, 0);
    insertMode = was;
    markedText = next;
  }
  // The earlier state is restored, not simply cleared, so a caller that had already frozen the
  // control keeps it frozen and does the painting itself.
  frozen = wasFrozen;
  if (!frozen) {
    repaintAll = true;
    PaintLines(true, false);
  }
  return true;
}

// ---- Modes -------------------------------------------------------------------------------------

bool qmTextCtrlCore::SetTabStops(const std::vector<long long>& stops) {
  // The list is never left empty: no stops means one width of 4, which repeats across the line.
  tabStops = stops.empty() ? std::vector<long long>{4} : stops;
  return true;
}

void qmTextCtrlCore::SetInsertMode(bool insert) {
  // Hex mode only overwrites, so a request for insert mode is turned into one for overwrite mode.
  if (hexMode) insert = false;
  if (insert == insertMode) return;
  insertMode = insert;
  if (hasFocus) {
    // insertMode is already set here, so the new caret is created under the new mode. Each caret
    // is then put back at its own position with its own goalX.
    CreateCaret();
    for (qmCaret& c : carets) SetCaret(c.pos, false, false, c, c.goalX, -1);
  }
}

void qmTextCtrlCore::SetHexMode(bool on) {
  // The flag is set before anything else, so the calls below already run in the new mode. Turning
  // hex mode off does not bring back the wrap, display and file type settings cleared here.
  hexMode = on;
  if (on) {
    fileType = segFileType = -1;
    wordWrap = false;
    showSpacesTabs = showLineEndings = showPageBreaks = false;
    insertMode = false;
    if (hasFocus) {
      CreateCaret();
      SetCaret(false, false, false);
    }
    if (editor.showLineNumbers) DisplayLineNumbers(false);
    if (editor.showFolding) ShowHideFolding(false);
    ShowBookmarks(false, false, false);
    hexAsciiMode = false;
    editor.hScroll = 0;
    if (!spellTargets.empty()) {
      spellTargets.clear();
      repaintAll = true;
    }
    findTargets.clear();
    ClearGlyphCache();
  }
  // Runs for both directions of the switch: a persistent selection does not outlive it.
  if (PersistentSelectionActive()) {
    carets[0].anchor = carets[0].pos;
    persistentSelectionActive = false;
    UpdateSelect(0);
  }
}

bool qmTextCtrlCore::SetFileType(long long segmentStartType, long long type) {
  segFileType = hexMode ? -1 : segmentStartType;
  fileType = hexMode ? -1 : type;
  return true;
}

bool qmTextCtrlCore::SetColumnMode(bool on) {
  // The first reason that applies is the one shown. Hex mode and word wrap refuse a request to
  // turn column mode off as well; the font matters only for turning it on.
  const wchar_t* refusal = hexMode                ? L"This operation not supported in HEX mode"
                           : wordWrap             ? L"This operation not supported with Word Wrap"
                           : on && !fixedPitch    ? L"A fixed width font is required for Column Mode"
                                                  : nullptr;
  if (refusal) {
    // Mouse selection and dragging are ended before the message appears, so neither is still under
    // way while it is shown.
    mouseSelecting = draggingText = dragPending = false;
    clickState = 0;
    ClearGlyphCache();
    Hooks().ShowError(wxGetTranslation(refusal));
    return false;
  }
  // A false result also means that nothing changed, not only that the request was refused.
  if (on == columnMode) return false;
  carets[0].goalX = -1;
  columnMode = on;
  if (PersistentSelectionActive()) {
    carets[0].anchor = carets[0].pos;
    persistentSelectionActive = false;
    UpdateSelect(0);
  }
  SetLineNumWidth();
  return true;
}

// ---- Hex and column positions ------------------------------------------------------------------

long long qmTextCtrlCore::NextHexCharPos(long long step) {
  qmLineTextAccessConst access(lineData);
  qmCaret& c = carets[0];
  const long long pos = c.pos;
  const long long col = pos - c.lineStart;
  const long long b = col + step;
  const long long L = c.lineLength, A = hexCharColumn, E = hexEndPos, n = lineCount;
  const std::vector<LB>& R = lineData.lines;
  auto moveLine = [&](long long d) {
    c.line = std::clamp<long long>(c.line + d, 0, std::max<long long>(n - 1, 0));
    return R[static_cast<size_t>(c.line)].start;
  };
  if (!hexAsciiMode) {
    // From column 11 on, cells come in groups of three, and the third is skipped. From column 12 a
    // step of 1 lands on 13, which is such a cell, so the result is 2 and the caret reaches 14;
    // going back from 14 gives -2.
    const bool odd = b >= 11 && (b - 11) % 3 == 2;
    if (step > 0) {
      const long long b2 = b + (odd ? 1 : 0);
      const long long r = (b2 < 11 ? 11 - b2 : 0) + 1 + (odd ? 1 : 0);
      if (pos + r > E) return E - pos;
      if (b2 < A) return r;
      if (c.line >= n - 1) return r - 2;
      // Past the last digit cell the caret goes to column 11 of the next row. Backward, from
      // column 11, it goes to column A - 2 of the row above; on the first row it stays where it
      // is.
      return moveLine(1) + 11 - pos;
    }
    const long long s = -1 - (odd ? 1 : 0);
    const long long b2 = b - (odd ? 1 : 0);
    if (pos + s > E) return E - pos;
    if (b2 > 10) return s;
    if (c.line <= 0) return s + 11 - b2;
    return moveLine(-1) - 2 + A - pos;
  }
  // In the character area the rows are entered at column A + 2, and the caret is held before the
  // last character of the text.
  if (step > 0) {
    if (pos + 1 >= textLength) return textLength - 1 - pos;
    if (b < L) return 1;
    return moveLine(1) + A + 2 - pos;
  }
  if (pos >= textLength) return textLength - 1 - pos;
  if (b >= A + 2) return -1;
  if (c.line <= 0) return b - 1 - A;
  return moveLine(-1) + L - 1 - pos;
}

void qmTextCtrlCore::GetColumnSelection(long long& first, long long& last) const {
  const qmCaret& c = carets[0];
  if (SelectionActive(c)) {
    first = c.colSelStartCol;
    last = c.colSelEndCol;
  } else {
    first = last = c.column;
  }
}

long long qmTextCtrlCore::GetColumnNumber(unsigned caret) const {
  qmLineTextAccessConst access(lineData);
  const std::vector<LB>& R = lineData.lines;
  long long d = std::clamp<long long>(carets[0].line, 0, std::max<long long>(lineCount - 1, 0));
  long long columns = 0;
  // Adds the width of the earlier rows of a wrapped line, each measured up to the start of the
  // next row. With rows 40 and 38 columns wide before it, a caret in column 5 gives 83.
  while (d > 0 && R[static_cast<size_t>(d)].continuation) {
    columns += ColumnNum(R[static_cast<size_t>(d)].start - R[static_cast<size_t>(d - 1)].start, d - 1);
    --d;
  }
  return columns + GetCaret(caret).column;
}

// With needWidth a selection that spans several lines but no columns does not count.
bool qmTextCtrlCore::ColMultilineSelect(bool needWidth) const {
  const qmCaret& c = carets[0];
  if (!columnMode || PersistentSelectionActive() || !SelectionActive(c)) return false;
  if (LineNumber(c.selStart) == LineNumber(c.selEnd)) return false;
  return !(needWidth && c.colSelStartCol == c.colSelEndCol);
}
