// Word moves of a caret: to the next or previous word start, with stops at capitals inside a
// word (camel case) and at underscores by the settings, and to word ends.
#include <algorithm>
#include <cwctype>

#include "qmTextCtrlCore.h"

namespace {

bool WordMoveIsLineEnd(wchar_t ch) { return ch == L'\r' || ch == L'\n'; }

bool WordMoveIsWordChar(wchar_t ch) {
  if (ch == L'_') return !qmTextCtrlCore::cfgStopAtUnderscore;
  return ch > 127 || std::iswalnum(static_cast<wint_t>(ch));
}

bool WordMoveIsPunct(wchar_t ch) {
  return ch <= 127 && !WordMoveIsWordChar(ch) && std::iswpunct(static_cast<wint_t>(ch));
}

bool WordMoveIsUpper(wchar_t ch) { return std::iswupper(static_cast<wint_t>(ch)) != 0; }

// Letters, digits and characters above 127: the word-end moves know no options.
bool WordEndIsWordChar(wchar_t ch) { return ch > 127 || std::iswalnum(static_cast<wint_t>(ch)); }

}  // namespace

long long qmTextCtrlCore::NextWordStart(long long p, bool next, bool fromLineStart) const {
  const wchar_t* t = lineData.text.data();
  const bool camel = cfgStopAtCamelCase;
  if (next) {
    const long long end = textLength;
    const long long from = p;
    // a. The rest of the word (with camel stops: a run of capitals).
    if (camel) {
      while (p < end && WordMoveIsUpper(t[p])) ++p;
    } else {
      while (p < end && WordMoveIsWordChar(t[p])) ++p;
    }
    // b. Or a run of punctuation.
    bool camelActive = camel;
    if (p == from && p < end && WordMoveIsPunct(t[p])) {
      while (p < end && WordMoveIsPunct(t[p])) ++p;
      camelActive = false;
    }
    // c. On to the next stop: a word (with camel stops a capital, or a word after a separator),
    // punctuation, an underscore or the line's end.
    bool separated = false;
    while (p < end) {
      const wchar_t ch = t[p];
      if (WordMoveIsLineEnd(ch) || WordMoveIsPunct(ch) || ch == L'_') break;
      if (camelActive && WordMoveIsUpper(ch)) break;
      if (WordMoveIsWordChar(ch)) {
        if (separated || !camelActive) break;
      } else {
        separated = true;
      }
      ++p;
    }
    return p;
  }
  // a. Back over separators; a move from the line start crosses the terminator before it.
  if (fromLineStart) {
    if (p > 0 && t[p - 1] == L'\n') --p;
    if (p > 0 && t[p - 1] == L'\r') --p;
  }
  while (p > 0) {
    const wchar_t ch = t[p - 1];
    if (WordMoveIsLineEnd(ch) || WordMoveIsWordChar(ch) || WordMoveIsPunct(ch) || ch == L'_') break;
    --p;
  }
  if (p <= 0) return 0;
  const wchar_t ch = t[p - 1];
  if (WordMoveIsLineEnd(ch)) return p;
  if (WordMoveIsPunct(ch) && !camel) {
    // b. The whole run of punctuation.
    while (p > 0 && WordMoveIsPunct(t[p - 1])) --p;
    return p;
  }
  if (!WordMoveIsWordChar(ch)) return p - 1;
  // c. To the word's start; with camel stops to the capital that starts the hump.
  if (camel && WordMoveIsUpper(ch)) {
    while (p > 0 && WordMoveIsUpper(t[p - 1])) --p;
    return p;
  }
  while (p > 0 && WordMoveIsWordChar(t[p - 1])) {
    --p;
    if (camel && WordMoveIsUpper(t[p])) break;
  }
  return p;
}

bool qmTextCtrlCore::GoToNextWord(bool next, bool shift, unsigned caretIndex) {
  if (caretIndex >= carets.size()) caretIndex = 0;
  if (hexMode) return WordMoveHex(next, shift);
  qmCaret& c = carets[caretIndex];
  const bool savedShift = shiftSelecting;
  shiftSelecting = shiftSelecting || shift;
  const bool extending = Extending();
  const bool selection = SelectionActive(c);
  const bool columnSelect = columnMode && extending;
  if (!selection) {
    c.colSelStartCol = c.colSelEndCol = c.column;
  } else if (!extending && !cfgCursorOffSelection) {
    CheckReverseSelection(next ? 316 : 314, caretIndex);
  }
  bool recompute = true;
  if (selection && !extending && !cfgCursorOffSelection && !persistentSelectionMode && !PersistentSelectionActive()) {
    // Only the collapse.
  } else {
    qmLineTextAccessConst access(lineData);
    const long long lineEnd = c.lineStart + c.lineLength;
    if (next) {
      if (c.pos < textLength && c.column <= cfgMaxColumns && c.pos < lineEnd) {
        c.pos = static_cast<int>(std::min(NextWordStart(c.pos, true, false), lineEnd));
      } else if (columnSelect && c.pos < textLength && c.column <= cfgMaxColumns && !CaretAtWrapEdge(c)) {
        // A column selection grows one column into virtual space.
        if (c.offsetInLine < cfgMaxColumns - 1) {
          ColumnFromPoint(c.xPos + CharCellWidth(), static_cast<int>(caretIndex));
          recompute = false;
        }
      } else if (c.pos < textLength || c.offsetInLine > c.lineLength) {
        long long line = c.line;
        if (NextLine(true, line)) {
          c.line = line;
          SetLineColPos(true, caretIndex);
        }
      }
    } else if (c.offsetInLine > c.lineLength) {
      ColumnFromPoint(c.xPos - CharCellWidth(), static_cast<int>(caretIndex));
      c.goalX = -1;
      recompute = false;
    } else if (c.pos > 0) {
      c.pos = static_cast<int>(NextWordStart(c.pos, false, c.pos == c.lineStart));
    }
  }
  c.goalX = -1;
  PostProcessChangePos(recompute, caretIndex, !frozen);
  shiftSelecting = savedShift;
  ClearGlyphCacheWithActiveLineAndHighlights(selection);
  return true;
}

bool qmTextCtrlCore::WordMoveHex(bool next, bool shift) {
  const bool selection = SelectionActive(carets[0]);
  GoToNextWordHex(next, shift);
  ClearGlyphCacheWithActiveLineAndHighlights(selection);
  return true;
}

bool qmTextCtrlCore::GoToNextWordEnd(bool next, bool shift, unsigned caretIndex) {
  if (caretIndex >= carets.size()) caretIndex = 0;
  if (hexMode) return WordMoveHex(next, shift);
  qmCaret& c = carets[caretIndex];
  const bool savedShift = shiftSelecting;
  shiftSelecting = shiftSelecting || shift;
  const bool selection = SelectionActive(c);
  if (!selection) c.colSelStartCol = c.colSelEndCol = c.column;
  bool recompute = true;
  {
    qmLineTextAccessConst access(lineData);
    const wchar_t* t = lineData.text.data();
    long long p = c.pos;
    if (next) {
      while (p < textLength && (t[p] == L' ' || t[p] == L'\t')) ++p;
      const long long from = p;
      while (p < textLength && WordEndIsWordChar(t[p])) ++p;
      if (p == from)
        while (p < textLength && std::iswpunct(static_cast<wint_t>(t[p]))) ++p;
      if (p == from && p < textLength) ++p;
      c.pos = static_cast<int>(p);
    } else if (c.offsetInLine > c.lineLength) {
      ColumnFromPoint(c.xPos - CharCellWidth(), static_cast<int>(caretIndex));
      recompute = false;
    } else if (p > 0) {
      const bool fromLineStart = p == c.lineStart;
      --p;
      if (std::iswpunct(static_cast<wint_t>(t[p])))
        while (p > 0 && std::iswpunct(static_cast<wint_t>(t[p - 1]))) --p;
      else
        while (p > 0 && WordEndIsWordChar(t[p - 1])) --p;
      bool crossed = !fromLineStart;
      while (p > 0) {
        const wchar_t ch = t[p - 1];
        if (WordMoveIsLineEnd(ch)) {
          if (crossed) break;
          --p;
          if (p > 0 && ch == L'\n' && t[p - 1] == L'\r') --p;
          crossed = true;
          continue;
        }
        if (WordEndIsWordChar(ch) || std::iswpunct(static_cast<wint_t>(ch))) break;
        --p;
      }
      // On the last character of the previous word or punctuation run.
      c.pos = static_cast<int>(p > 0 && !WordMoveIsLineEnd(t[p - 1]) ? p - 1 : p);
    }
  }
  c.goalX = -1;
  PostProcessChangePos(recompute, caretIndex, !frozen);
  shiftSelecting = savedShift;
  ClearGlyphCacheWithActiveLineAndHighlights(selection);
  return true;
}
