#include "qmLineStarts.h"

#include <algorithm>
#include <cwctype>

long long qmLineStartWalk::WholeLines(const wchar_t* text, long long n, bool last) {
  if (last || n <= 0) return std::max(0LL, n);
  for (long long p = n - 1; p >= 0; --p) {
    if (text[p] == L'\n') return p + 1;
    // A CR followed by a character that neither continues nor ends its terminator.
    if (text[p] == L'\r' && p + 1 < n && text[p + 1] != L'\r') return p + 1;
  }
  // Inside one line: up to the CRs it may end with, which the next read takes with what follows.
  long long cut = n;
  while (cut > 0 && text[cut - 1] == L'\r') --cut;
  return cut > 0 ? cut : n;
}

bool qmLineStartWalk::IsIndentBlank(wchar_t c) {
  return c != L'\n' && c != L'\r' && std::iswspace(static_cast<wint_t>(c));
}

bool qmLineStartWalk::Walk(const wchar_t* text, long long n, std::wstring& out) {
  bool edited = false;
  long long i = 0;
  while (i < n) {
    if (atLineStart) {
      atLineStart = false;
      if (edit.add && edit.addLength > 0) {
        out.append(edit.add, size_t(edit.addLength));
        edited = true;
      } else if (edit.indentColumns > 0) {
        long long width = 0, column = 0;
        const long long from = i;
        while (i < n && width < edit.indentColumns && IsIndentBlank(text[i])) {
          const bool tab = text[i] == L'\t';
          width += tab ? edit.tabWidth : 1;
          column = tab && edit.tabWidth > 0 ? (column / edit.tabWidth + 1) * edit.tabWidth : column + 1;
          ++i;
        }
        if (i > from) {
          edited = true;
          if (!shiftKnown) shiftKnown = true, shift = column;
        }
      } else if (edit.remove && edit.removeLength > 0 && n - i >= edit.removeLength &&
                 std::equal(edit.remove, edit.remove + edit.removeLength, text + i)) {
        long long column = 0;
        for (long long k = 0; k < edit.removeLength; ++k)
          column = edit.remove[k] == L'\t' && edit.tabWidth > 0 ? (column / edit.tabWidth + 1) * edit.tabWidth
                                                                : column + 1;
        i += edit.removeLength;
        edited = true;
        if (!shiftKnown) shiftKnown = true, shift = column;
      }
      continue;
    }
    long long j = i;
    while (j < n && text[j] != L'\n' && text[j] != L'\r') ++j;
    out.append(text + i, size_t(j - i));
    if (j >= n) {
      i = j;
      break;
    }
    // The terminator as it is: CRs up to an LF make one, else a CR alone ends its line.
    long long k = j;
    while (k < n && text[k] == L'\r') ++k;
    if (k < n && text[k] == L'\n')
      ++k;
    else if (text[j] == L'\r')
      k = j + 1;
    out.append(text + j, size_t(k - j));
    i = k;
    atLineStart = true;
  }
  changed = changed || edited;
  return edited;
}
