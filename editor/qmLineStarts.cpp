/*
 * Counts the characters an edit removes from one line's start, with one template serving wide text
 * and ASCII bytes. An add wins over the column count, and the column count over a text to remove.
 */
#include "qmLineStarts.h"

#include <cstdint>
#include <cwctype>

namespace {

// The blanks of a line start, as the C library classifies spaces, line ends excepted.
bool LineStartBlank(wchar_t c) { return c != L'\n' && c != L'\r' && std::iswspace(static_cast<wint_t>(c)); }

wchar_t LineStartChar(wchar_t c) { return c; }
wchar_t LineStartChar(char c) { return wchar_t(uint8_t(c)); }

template <typename Char>
long long LineStartTaken(const qmLineStartEdit& edit, const Char* line, long long length) {
  if (edit.add && edit.addLength > 0) return 0;
  if (edit.indentColumns > 0) {
    long long width = 0, i = 0;
    while (i < length && width < edit.indentColumns && LineStartBlank(LineStartChar(line[i]))) {
      // The width is tested before each blank, so the last one may overshoot: with 4 columns and
      // tabs of 4, two spaces and a tab reach width 6 and all three are taken.
      width += LineStartChar(line[i]) == L'\t' ? edit.tabWidth : 1;
      ++i;
    }
    return i;
  }
  // The length test keeps the loop below from reading past a short line.
  if (!edit.remove || edit.removeLength <= 0 || length < edit.removeLength) return 0;
  for (long long k = 0; k < edit.removeLength; ++k)
    if (LineStartChar(line[k]) != edit.remove[k]) return 0;
  return edit.removeLength;
}

}  // namespace

long long qmLineStartTaken(const qmLineStartEdit& edit, const wchar_t* line, long long length) {
  return LineStartTaken(edit, line, length);
}

long long qmLineStartTakenAscii(const qmLineStartEdit& edit, const char* line, long long length) {
  return LineStartTaken(edit, line, length);
}
