// UTF-8 helpers of the compare program: character sizes, lower-casing one character, line
// terminator flags, and the line equality test under the session's ignore options.
#pragma once
#include <cstdint>
#include <string>

#include "stTMSIgnoreOptions.h"

// One UTF-8 character being read: its bytes, byte count and read position.
struct stUTF8Symbol {
  unsigned char bytes[8];
  int size;
  int pos;
};

// Byte count of a UTF-8 character from its lead byte: 1 below 0x80 and for continuation bytes,
// 2 for 110xxxxx, 3 for 1110xxxx, 4 for 11110xxx, 5 for 111110xx, 6 for 111111xx.
inline int GetUTF8CharCount(unsigned char lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  if (lead < 0xF8) return 4;
  if (lead < 0xFC) return 5;
  return 6;
}

// True when a line's flags byte says that its terminator is a CR alone.
inline bool IsCROnly(unsigned char flags) { return (flags & 0xC0) == 0x80; }

// Whether lead/second/third (-1 when missing) start a valid 2- or 3-byte UTF-8 character.
bool IsUTF8Symbol(int lead, int second, int third, int fourth);

// Lower-cases the UTF-8 character of `size` bytes at `symbol` in place and returns its new byte
// count, which is never larger than `size` (a lower-case form that would need more bytes is
// not applied).
int TW_UTF8ToLower(unsigned char* symbol, int size);

// Appends to `out` the bytes of a line that take part in the comparison under the ignore
// options: case folded when asked, one-byte spaces and tabs, tabs, CR and LF dropped as the
// options say. At most `length` bytes of `text` are read and at most `limit` bytes kept (-1: no
// limit). A CR followed by LF in a line whose flags say CR alone ends the line before the LF.
void twKeptLineBytes(const stTMSIgnoreOptions& opts, const char* text, int64_t length,
                     int flags, int64_t limit, std::string& out);

// True when a line counts as blank: it holds nothing but its terminator (CR and LF bytes, in
// any mix), or, with spaces or tabs ignored, nothing else but those as well. The blank-lines
// option of the compare passes over changes made only of such lines.
bool twIsBlankLine(const stTMSIgnoreOptions& opts, const char* text, int64_t length);

// 1 when two lines are equal under the ignore options, else 0 (also 0 without options).
// keptA/keptB are the byte counts that survive the options (as counted by the hashing),
// lengthA/lengthB the bytes that may be read. Zero bytes inside a line take part like any
// other byte.
int TextCompareIgnore(const stTMSIgnoreOptions* opts, const char* a, const char* b,
                      int64_t keptA, int64_t keptB, int64_t lengthA, int64_t lengthB, int flagsA,
                      int flagsB);

// The byte-wise form of the test: no characters, only ASCII letters folded, CR (not LF) dropped
// under the line-terminator option, kept bytes unbounded, no lone-CR adjustment.
int TextCompareIgnoreBytes(const stTMSIgnoreOptions* opts, const char* a, const char* b,
                           int64_t keptA, int64_t keptB, int64_t lengthA, int64_t lengthB);
