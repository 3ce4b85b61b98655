// Matching of comment strings at a position of a line, shared by the line-state scanner and
// the colouring scan so that both see the same comments.
#pragma once
#include <cstdint>
#include <cwctype>

#include "qmColumns.h"
#include "qmCompat.h"
#include "qmCommentStruct.h"

// `s` (of `len` characters, len > 0) stands at text[i] and ends before `end`. The first
// character is tested before the strings are compared.
inline bool qmMatchAt(const wchar_t* text, long long end, long long i, const wchar_t* s, long long len) {
  return len > 0 && i + len <= end && text[i] == s[0] &&
         qmStrnicmp(text + i, s, static_cast<size_t>(len)) == 0;
}

// A line comment starts at text[i], after `prev`, in display column `column`.
inline bool qmLineCommentAt(const wchar_t* text, long long end, long long i, wchar_t prev, long long column,
                            const wchar_t* comment, const bool* preceding, const int* columns) {
  if (comment[0] == 0 || text[i] != comment[0] || !preceding[prev & 0xFF] ||
      !ValidColumn(static_cast<int>(column), columns))
    return false;
  long long len = 1;
  while (len < static_cast<long long>(qmCommentStruct::kLineCommentMax) && comment[len]) ++len;
  return qmMatchAt(text, end, i, comment, len);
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

// A set of characters: every one but those excluded. ASCII is looked up in a bit table; any
// excluded character beyond ASCII takes all of them out (and one put back puts all of them back).
class qmSyntaxPlainChars {
 public:
  // Each half of the table is named, never indexed, so that a set built in a local stays in
  // registers instead of taking a store and a reload for every character excluded.
  void Exclude(wchar_t c) {
    if (c >= 0 && c < 64)
      low &= ~(std::uint64_t{1} << c);
    else if (c >= 64 && c < 128)
      high &= ~(std::uint64_t{1} << (c - 64));
    else
      wide = false;
  }
  void ExcludeAll() {
    low = high = 0;
    wide = false;
  }
  // Puts `c` back in; one character beyond ASCII puts all of them back.
  void Include(wchar_t c) {
    if (c >= 0 && c < 64)
      low |= std::uint64_t{1} << c;
    else if (c >= 64 && c < 128)
      high |= std::uint64_t{1} << (c - 64);
    else
      wide = true;
  }
  // Keeps only the characters that are also in `other`.
  void Intersect(const qmSyntaxPlainChars& other) {
    low &= other.low;
    high &= other.high;
    wide = wide && other.wide;
  }
  // The half of the table is chosen without indexing it, so that the set stays in registers
  // while a line is read.
  bool Has(wchar_t c) const {
    const std::uint64_t half = c < 64 ? low : high;
    return c >= 0 && c < 128 ? (half >> (c & 63)) & 1 : wide;
  }

 private:
  std::uint64_t low = ~std::uint64_t{0};   // characters 0 .. 63
  std::uint64_t high = ~std::uint64_t{0};  // characters 64 .. 127
  bool wide = true;
};
