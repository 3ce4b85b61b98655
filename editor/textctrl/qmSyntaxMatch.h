// Matching of comment strings at a position of a line, shared by the line-state scanner and
// the colouring scan so that both see the same comments.
#pragma once
#include <cstdint>
#include <cwctype>

#include "qmColumns.h"
#include "qmCompat.h"
#include "qmCommentStruct.h"
#include "qmSyntaxPlainChars.h"

// `s` (of `len` characters, len > 0) stands at text[i] and ends before `end`: the comparison of
// qmStrnicmp, which ends at a 0 of `s`, made in place because most tests fail within two
// characters.
inline bool qmMatchAt(const wchar_t* text, long long end, long long i, const wchar_t* s, long long len) {
  if (len <= 0 || i + len > end) return false;
  const wchar_t* t = text + i;
  for (long long k = 0; k < len; ++k) {
    if (t[k] != s[k]) return false;
    if (s[k] == 0) return true;
  }
  return true;
}

// The characters of a line comment string (0-terminated within its room).
inline long long qmLineCommentLength(const wchar_t* comment) {
  long long n = 0;
  while (n < static_cast<long long>(qmCommentStruct::kLineCommentMax) && comment[n]) ++n;
  return n;
}

// A line comment starts at text[i], after `prev`, in display column `column`.
inline bool qmLineCommentAt(const wchar_t* text, long long end, long long i, wchar_t prev, long long column,
                            const wchar_t* comment, const bool* preceding, const int* columns) {
  if (comment[0] == 0 || text[i] != comment[0]) return false;
  // A comment of two or more characters whose second is not there is none: that is seen before
  // the tests of the character before it and of the column (most first characters of a line
  // comment, a slash, begin no comment).
  if (comment[1] != 0 && (i + 1 >= end || text[i + 1] != comment[1])) return false;
  if (!preceding[prev & 0xFF] || !ValidColumn(static_cast<int>(column), columns)) return false;
  return qmMatchAt(text, end, i, comment, qmLineCommentLength(comment));
}

// Either line comment of the definitions starts at text[i].
inline bool qmAnyLineCommentAt(const wchar_t* text, long long end, long long i, wchar_t prev, long long column,
                               const qmCommentStruct& cs) {
  return qmLineCommentAt(text, end, i, prev, column, cs.lineComment, cs.precedingChars, cs.validColumns) ||
         qmLineCommentAt(text, end, i, prev, column, cs.lineCommentAlt, cs.precedingCharsAlt, cs.validColumnsAlt);
}

// White space as iswspace sees it, without the library call for ASCII.
inline bool qmSyntaxIsSpace(wchar_t c) {
  if (c >= 0 && c < 128) return c == L' ' || (c >= L'\t' && c <= L'\r');
  return std::iswspace(static_cast<wint_t>(c)) != 0;
}
