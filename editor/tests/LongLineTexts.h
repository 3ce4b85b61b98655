// Texts with lines longer than a view's segment, for the tests that page through them: a JSON
// array on one line, and long lines among short ones with any line end.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>

namespace longlines {

// `unit` repeated until the text holds at least `n` characters.
inline std::string Repeat(size_t n, const std::string& unit) {
  std::string s;
  while (s.size() < n) s += unit;
  return s;
}

// One line of just over 30,000 characters, with no line end.
inline std::string OneLineWithoutTerminator() { return "[" + Repeat(30000, "{\"a\":12},") + "]"; }

// `lines`, then 2,000 short lines "after 0" to "after 1999", each ended by `end`; the last one
// without its end when `finalEnd` is false.
inline std::string LinesThenShortOnes(std::initializer_list<std::string> lines, const std::string& end,
                                      bool finalEnd = true) {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  for (int i = 0; i < 2000; ++i) text += "after " + std::to_string(i) + end;
  if (!finalEnd) text.resize(text.size() - end.size());
  return text;
}

// Lines of 9,000, 20,000 and 12,000 characters between short ones.
inline std::string LongLinesBetweenShortOnes(const std::string& end, bool finalEnd = true) {
  return LinesThenShortOnes({"head", Repeat(9000, "abcdefgh,"), Repeat(20000, "ijklmnop;"), "short",
                             Repeat(12000, "qrst uvw ")},
                            end, finalEnd);
}

}  // namespace longlines
