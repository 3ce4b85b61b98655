// Byte sequences at the edges of a UTF-8 decoder, and a text of several scripts to put them
// in, for the tests that compare the direct decode with ICU's.
#pragma once

#include <string>
#include <vector>

inline const std::vector<std::string>& Utf8DecodeEdges() {
  using namespace std::string_literals;
  static const std::vector<std::string> edges = {
      // the first and last value of each length, and those around the surrogates
      "\xc2\x80", "\xdf\xbf", "\xe0\xa0\x80", "\xed\x9f\xbf", "\xee\x80\x80", "\xef\xbf\xbf",
      "\xf0\x90\x80\x80", "\xf4\x8f\xbf\xbf", "\xef\xbb\xbf",
      // overlong forms
      "\xc0\x80", "\xc1\xbf", "\xe0\x80\x80", "\xe0\x9f\xbf", "\xf0\x80\x80\x80", "\xf0\x8f\xbf\xbf",
      // surrogates, values past U+10FFFF, bytes that never begin a character
      "\xed\xa0\x80", "\xed\xbf\xbf", "\xf4\x90\x80\x80", "\xf5\x80\x80\x80", "\xf8\x88\x80\x80\x80",
      "\xfe", "\xff", "\x80", "\xbf",
      // sequences cut short by an ASCII byte, by another lead byte, or by the end
      "\xe4\xb8" "a", "\xf0\x9f\x98" "b", "\xc3" "\xc3\xa9", "\xe4\xb8", "\xf0\x9f\x98", "\xc3",
      // a 0 between characters
      "\xd0\x96\0\xd0\x96"s,
  };
  return edges;
}

// Cyrillic, Latin, Chinese, an emoji, Greek and a currency sign, ending in a line feed.
inline const std::string& Utf8DecodeText() {
  static const std::string text = "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 caf\xc3\xa9 \xe4\xb8\xad\xe6\x96\x87 "
                                  "\xf0\x9f\x98\x80 \xce\xa9mega \xe2\x82\xac\n";
  return text;
}
