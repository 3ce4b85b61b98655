// A set of characters for the line scanners.
#pragma once
#include <cstdint>

#include "ByteCount.h"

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
  bool operator==(const qmSyntaxPlainChars& o) const { return low == o.low && high == o.high && wide == o.wide; }

 private:
  friend class qmSyntaxPlainRun;
  std::uint64_t low = ~std::uint64_t{0};   // characters 0 .. 63
  std::uint64_t high = ~std::uint64_t{0};  // characters 64 .. 127
  bool wide = true;
};

// The end of a run of characters of a set: the first of text[from .. to) that is not in it, or
// `to`; text[0 .. to) must be readable. Where SSE2 is there, sixteen characters a step are
// packed to bytes (those beyond 255 to 255, those below 0 to 0), and the step stops at the first
// byte that is 0, an ASCII character the set leaves out, or beyond ASCII when the set leaves
// those out; the set itself decides at the stop, so a step never passes a character outside the
// set. The last step of a run ends at `to` and reads again characters already passed. A set that
// leaves out more than kMost - 1 ASCII characters other than 0 is read a character at a time.
class qmSyntaxPlainRun {
 public:
  static constexpr int kMost = 16;

  qmSyntaxPlainRun() = default;  // every character in the set
  explicit qmSyntaxPlainRun(const qmSyntaxPlainChars& set) { Set(set); }

  void Set(const qmSyntaxPlainChars& set) {
    set_ = set;
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
    // 0 is always a stop: a character below 0 packs to it.
    stops_[0] = _mm_setzero_si128();
    count_ = 1;
    wide_ = set.wide;
    const std::uint64_t out[2] = {~set.low & ~std::uint64_t{1}, ~set.high};
    for (int half = 0; half < 2; ++half) {
      for (std::uint64_t bits = out[half]; bits != 0; bits &= bits - 1) {
        if (count_ == kMost) {
          count_ = 0;  // too many for the steps
          return;
        }
        stops_[count_++] = _mm_set1_epi8(static_cast<char>(64 * half + __builtin_ctzll(bits)));
      }
    }
#endif
  }
  const qmSyntaxPlainChars& Chars() const { return set_; }
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
  // Whether Step serves: the set leaves out few enough characters for the steps.
  bool Stepped() const { return count_ > 0; }
  // One bit for each of text[0 .. 16) that may be outside the set (the set decides); Stepped.
  unsigned Step(const wchar_t* text) const { return Stops(text); }
#endif

  long long End(const wchar_t* text, long long from, long long to) const {
    long long j = from;
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
    static_assert(sizeof(wchar_t) == 4, "four characters to a vector");
    // A run too short for a step whose characters are all its own is read one at a time.
    if (count_ > 0 && to >= 16 && to - j >= 8) {
      while (j < to) {
        const long long at = j + 16 <= to ? j : to - 16;
        const unsigned mask = Stops(text + at) >> (j - at);  // the bits of text[j ..]
        if (mask == 0) {
          j = at + 16;
          continue;
        }
        j += __builtin_ctz(mask);
        if (!set_.Has(text[j])) return j;
        ++j;
      }
      return j;
    }
#endif
    while (j < to && set_.Has(text[j])) ++j;
    return j;
  }

 private:
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
  // One bit for each of text[0 .. 16) that may be outside the set.
  unsigned Stops(const wchar_t* text) const {
    const __m128i bytes = PackWide16(text);
    __m128i hit = _mm_cmpeq_epi8(bytes, stops_[0]);
    for (int k = 1; k < count_; ++k) hit = _mm_or_si128(hit, _mm_cmpeq_epi8(bytes, stops_[k]));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
    return wide_ ? mask : mask | static_cast<unsigned>(_mm_movemask_epi8(bytes));
  }

  __m128i stops_[kMost];
  int count_ = 0;
  bool wide_ = true;
#endif
  qmSyntaxPlainChars set_;
};
