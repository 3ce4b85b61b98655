// A set of characters for the line scanners.
#pragma once
#include <cstdint>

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
