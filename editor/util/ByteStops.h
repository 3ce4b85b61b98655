// The first byte of a run that is one of a few given values, 32 bytes a step where the
// processor has SSE2: the searches pass over the bytes that can neither start a match nor end
// a line with it.
#pragma once

#include <algorithm>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "ProcessorFeatures.h"
#if defined(__SSE2__) && defined(QM_HAVE_AVX2_FORMS)
#include <immintrin.h>
#define QM_BYTE_RUN_AVX2 1
#endif

class qmByteStops {
 public:
  static constexpr int kMost = 4;

  // False (and nothing found by Find) when there are more values than kMost, or none.
  bool Set(const unsigned char* values, int count) {
    if (count < 1 || count > kMost) {
      count_ = 0;
      return false;
    }
    count_ = count;
    for (int k = 0; k < kMost; ++k) values_[k] = values[k < count ? k : 0];
    return true;
  }
  bool Usable() const { return count_ > 0; }

  // The index of the first byte in [from, to) that is one of the values; `to` when none is.
  size_t Find(const unsigned char* p, size_t from, size_t to) const {
    if (count_ == 0) return to;
    size_t i = from;
#ifdef __SSE2__
    const __m128i v0 = _mm_set1_epi8(static_cast<char>(values_[0]));
    const __m128i v1 = _mm_set1_epi8(static_cast<char>(values_[1]));
    const __m128i v2 = _mm_set1_epi8(static_cast<char>(values_[2]));
    const __m128i v3 = _mm_set1_epi8(static_cast<char>(values_[3]));
    auto hits = [&](const unsigned char* at) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
      return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, v0), _mm_cmpeq_epi8(x, v1)),
                          _mm_or_si128(_mm_cmpeq_epi8(x, v2), _mm_cmpeq_epi8(x, v3)));
    };
    while (i + 32 <= to) {
      const __m128i a = hits(p + i), b = hits(p + i + 16);
      if (_mm_movemask_epi8(_mm_or_si128(a, b)) != 0) {
        const uint32_t mask = uint32_t(_mm_movemask_epi8(a)) | (uint32_t(_mm_movemask_epi8(b)) << 16);
        return i + size_t(__builtin_ctz(mask));
      }
      i += 32;
    }
    if (i + 16 <= to) {
      const int mask = _mm_movemask_epi8(hits(p + i));
      if (mask != 0) return i + size_t(__builtin_ctz(unsigned(mask)));
      i += 16;
    }
#endif
    for (; i < to; ++i)
      for (int k = 0; k < count_; ++k)
        if (p[i] == values_[k]) return i;
    return to;
  }

 private:
  int count_ = 0;
  unsigned char values_[kMost] = {};
};

// The index of the last line break (CR or LF) in [from, to) of `p`, `to` when there is none.
// The CR is looked for only after the last LF: a line ends once, at whichever comes last.
inline size_t qmLastLineBreak(const char* p, size_t from, size_t to) {
  if (to <= from) return to;
  const void* lf = memrchr(p + from, '\n', to - from);
  const size_t crFrom = lf ? size_t(static_cast<const char*>(lf) - p) + 1 : from;
  const void* cr = crFrom < to ? memrchr(p + crFrom, '\r', to - crFrom) : nullptr;
  if (cr) return size_t(static_cast<const char*>(cr) - p);
  return lf ? size_t(static_cast<const char*>(lf) - p) : to;
}

// A run of bytes found by the one of them least likely to stand in text (a sign before a
// digit, a digit before a letter, a rare letter before a common one or the underscore), a
// block at a time by memchr, then compared whole.
class qmByteRun {
 public:
  explicit qmByteRun(std::string bytes = std::string()) : bytes_(std::move(bytes)) {
    for (size_t k = 1; k < bytes_.size(); ++k)
      if (Rank(static_cast<unsigned char>(bytes_[k])) < Rank(static_cast<unsigned char>(bytes_[rare_]))) rare_ = k;
    // The next rarest byte is compared before the whole run: where the rarest one is common in
    // a text, most of its occurrences end there without a call.
    second_ = rare_ == 0 && bytes_.size() > 1 ? 1 : 0;
    for (size_t k = 0; k < bytes_.size(); ++k)
      if (k != rare_ && Rank(static_cast<unsigned char>(bytes_[k])) < Rank(static_cast<unsigned char>(bytes_[second_])))
        second_ = k;
  }
  const std::string& Bytes() const { return bytes_; }
  bool Empty() const { return bytes_.empty(); }

  // Lower for bytes seldom seen in text.
  static int Rank(unsigned char c) {
    static const char kCommon[] = "etaoinsrhldcumfpgwybvkxjqz";  // lower-case letters, most common first
    if (c == ' ') return 100;
    if (const char* l = c >= 'a' && c <= 'z' ? std::strchr(kCommon, c) : nullptr) return 90 - int(l - kCommon);
    if (c == '_') return 85;  // as common as a common letter in program text
    if (c >= '0' && c <= '9') return 50;
    if (c >= 'A' && c <= 'Z') return 40;
    if (c == '\t' || c == '\n' || c == '\r') return 80;
    if (c >= 0x80) return 30;
    return 10;
  }

  // The first occurrence in [p, p + n), nullptr when there is none (or no bytes to find). The
  // rare byte is found by memchr while its places lie far apart; once one where the run does
  // not stand comes close, the rare and the next rarest byte are compared sixteen places at a
  // time for the rest.
  const char* Find(const char* p, size_t n) const {
    const size_t len = bytes_.size();
    if (len == 0 || n < len) return nullptr;
    const char want = bytes_[rare_], also = bytes_[second_];
    const char* at = p + rare_;
    const char* end = p + (n - len) + rare_ + 1;  // the rare byte of the last possible start
    while (at < end) {
      const void* hit = std::memchr(at, want, size_t(end - at));
      if (!hit) return nullptr;
      const char* h = static_cast<const char*>(hit);
      const char* start = h - rare_;
      if (start[second_] == also && std::memcmp(start, bytes_.data(), len) == 0) return start;
      if (len > 1 && h - at < kClose) return FindClose(h + 1, end, p + n);
      at = h + 1;
    }
    return nullptr;
  }

  // The last occurrence in [p, p + n), nullptr when there is none: the rare and the next
  // rarest byte compared sixteen places at a time from the end, then the whole run.
  const char* FindLast(const char* p, size_t n) const {
    const size_t len = bytes_.size();
    if (len == 0 || n < len) return nullptr;
    const ptrdiff_t delta = ptrdiff_t(second_) - ptrdiff_t(rare_);
    const char* const lowest = p + rare_;             // the rare byte of the first possible start
    const char* at = p + (n - len) + rare_ + 1;       // after that of the last one
#ifdef __SSE2__
    const __m128i want = _mm_set1_epi8(bytes_[rare_]), also = _mm_set1_epi8(bytes_[second_]);
    while (at - lowest >= 16) {
      const char* q = at - 16;
      const __m128i a = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q)), want);
      const __m128i b = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q + delta)), also);
      for (unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(a, b))); mask != 0;) {
        const int top = 31 - __builtin_clz(mask);
        const char* start = q + top - rare_;
        if (std::memcmp(start, bytes_.data(), len) == 0) return start;
        mask &= ~(1u << top);
      }
      at = q;
    }
#endif
    while (at > lowest) {
      --at;
      const char* start = at - rare_;
      if (*at == bytes_[rare_] && start[second_] == bytes_[second_] && std::memcmp(start, bytes_.data(), len) == 0)
        return start;
    }
    return nullptr;
  }

 private:
  static constexpr ptrdiff_t kClose = 128;
  // From the rare byte's place `at` up to `end` (places of the rare byte), the data ending at
  // `last`: both bytes compared a block of places at a time, then the whole run.
  const char* FindClose(const char* at, const char* end, const char* last) const {
    const size_t len = bytes_.size();
    const ptrdiff_t delta = ptrdiff_t(second_) - ptrdiff_t(rare_);
#if defined(QM_BYTE_RUN_AVX2)
    if (end - at >= 64 && qmProcessorHasAvx2())
      if (const char* found = CloseStepsAvx2(at, end, last, delta)) return found;
#endif
#ifdef __SSE2__
    const __m128i want = _mm_set1_epi8(bytes_[rare_]), also = _mm_set1_epi8(bytes_[second_]);
    while (end - at >= 16 && last - (at + delta) >= 16) {
      const __m128i a = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), want);
      const __m128i b = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + delta)), also);
      for (unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(a, b))); mask != 0; mask &= mask - 1) {
        const char* start = at + __builtin_ctz(mask) - rare_;
        if (std::memcmp(start, bytes_.data(), len) == 0) return start;
      }
      at += 16;
    }
#endif
    for (; at < end; ++at) {
      if (*at != bytes_[rare_]) continue;
      const char* start = at - rare_;
      if (start[second_] == bytes_[second_] && std::memcmp(start, bytes_.data(), len) == 0) return start;
    }
    return nullptr;
  }

#if defined(QM_BYTE_RUN_AVX2)
  // The comparison of both bytes 32 places a step, while a whole step lies before `end` and
  // `last`; `at` is left after the steps compared when the run was not found.
  __attribute__((target("avx2"))) const char* CloseStepsAvx2(const char*& at, const char* end, const char* last,
                                                            ptrdiff_t delta) const {
    const size_t len = bytes_.size();
    const __m256i want = _mm256_set1_epi8(bytes_[rare_]), also = _mm256_set1_epi8(bytes_[second_]);
    // Two steps at once while there is room for them: most pairs of steps hold no place.
    while (end - at >= 64 && last - (at + delta) >= 64) {
      const __m256i a0 = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), want);
      const __m256i b0 = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + delta)), also);
      const __m256i a1 = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32)), want);
      const __m256i b1 =
          _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32 + delta)), also);
      const __m256i m0 = _mm256_and_si256(a0, b0), m1 = _mm256_and_si256(a1, b1);
      if (!_mm256_testz_si256(_mm256_or_si256(m0, m1), _mm256_or_si256(m0, m1))) {
        uint64_t mask = uint64_t(uint32_t(_mm256_movemask_epi8(m0))) | uint64_t(uint32_t(_mm256_movemask_epi8(m1))) << 32;
        for (; mask != 0; mask &= mask - 1) {
          const char* start = at + __builtin_ctzll(mask) - rare_;
          if (std::memcmp(start, bytes_.data(), len) == 0) return start;
        }
      }
      at += 64;
    }
    while (end - at >= 32 && last - (at + delta) >= 32) {
      const __m256i a = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), want);
      const __m256i b = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + delta)), also);
      for (unsigned mask = unsigned(_mm256_movemask_epi8(_mm256_and_si256(a, b))); mask != 0; mask &= mask - 1) {
        const char* start = at + __builtin_ctz(mask) - rare_;
        if (std::memcmp(start, bytes_.data(), len) == 0) return start;
      }
      at += 32;
    }
    return nullptr;
  }
#endif

  std::string bytes_;
  size_t rare_ = 0, second_ = 0;
};

// A run of bytes each of whose places takes any of a few bytes (a text matched without case:
// a letter in both cases), found by its two places least likely to stand in text, sixteen
// places at a time where the processor has SSE2, then compared place by place.
class qmByteSetRun {
 public:
  using Place = std::bitset<256>;
  qmByteSetRun() = default;
  // Empty (nothing found) when a place takes no byte or more than qmByteStops::kMost bytes.
  explicit qmByteSetRun(std::vector<Place> places) : places_(std::move(places)) {
    for (const Place& p : places_)
      if (p.none() || p.count() > size_t(qmByteStops::kMost)) {
        places_.clear();
        break;
      }
    if (places_.empty()) return;
    for (size_t k = 1; k < places_.size(); ++k)
      if (Rank(places_[k]) < Rank(places_[rare_])) rare_ = k;
    second_ = rare_ == 0 && places_.size() > 1 ? 1 : 0;
    for (size_t k = 0; k < places_.size(); ++k)
      if (k != rare_ && Rank(places_[k]) < Rank(places_[second_])) second_ = k;
    Values(places_[rare_], rareValues_);
    Values(places_[second_], secondValues_);
  }
  bool Empty() const { return places_.empty(); }
  size_t Size() const { return places_.size(); }
  const Place& At(size_t k) const { return places_[k]; }

  // The first place in [p, p + n) where the whole run stands, nullptr when there is none.
  const char* Find(const char* p, size_t n) const {
    const size_t len = places_.size();
    if (len == 0 || n < len) return nullptr;
    const ptrdiff_t delta = ptrdiff_t(second_) - ptrdiff_t(rare_);
    const char* at = p + rare_;
    const char* end = p + (n - len) + rare_ + 1;  // the rare place of the last possible start
#ifdef __SSE2__
    const __m128i r0 = _mm_set1_epi8(char(rareValues_[0])), r1 = _mm_set1_epi8(char(rareValues_[1]));
    const __m128i r2 = _mm_set1_epi8(char(rareValues_[2])), r3 = _mm_set1_epi8(char(rareValues_[3]));
    const __m128i s0 = _mm_set1_epi8(char(secondValues_[0])), s1 = _mm_set1_epi8(char(secondValues_[1]));
    const __m128i s2 = _mm_set1_epi8(char(secondValues_[2])), s3 = _mm_set1_epi8(char(secondValues_[3]));
    auto any = [](const char* q, __m128i v0, __m128i v1, __m128i v2, __m128i v3) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
      return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, v0), _mm_cmpeq_epi8(x, v1)),
                          _mm_or_si128(_mm_cmpeq_epi8(x, v2), _mm_cmpeq_epi8(x, v3)));
    };
    // Both compared places of every start stand inside [p, p + n).
    while (end - at >= 16) {
      const __m128i a = any(at, r0, r1, r2, r3), b = any(at + delta, s0, s1, s2, s3);
      for (unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(a, b))); mask != 0; mask &= mask - 1) {
        const char* start = at + __builtin_ctz(mask) - rare_;
        if (Stands(start)) return start;
      }
      at += 16;
    }
#endif
    for (; at < end; ++at) {
      const char* start = at - rare_;
      if (Stands(start)) return start;
    }
    return nullptr;
  }

  // The last place in [p, p + n) where the whole run stands, nullptr when there is none.
  const char* FindLast(const char* p, size_t n) const {
    const size_t len = places_.size();
    if (len == 0 || n < len) return nullptr;
    const ptrdiff_t delta = ptrdiff_t(second_) - ptrdiff_t(rare_);
    const char* const lowest = p + rare_;        // the rare place of the first possible start
    const char* at = p + (n - len) + rare_ + 1;  // after that of the last one
#ifdef __SSE2__
    const __m128i r0 = _mm_set1_epi8(char(rareValues_[0])), r1 = _mm_set1_epi8(char(rareValues_[1]));
    const __m128i r2 = _mm_set1_epi8(char(rareValues_[2])), r3 = _mm_set1_epi8(char(rareValues_[3]));
    const __m128i s0 = _mm_set1_epi8(char(secondValues_[0])), s1 = _mm_set1_epi8(char(secondValues_[1]));
    const __m128i s2 = _mm_set1_epi8(char(secondValues_[2])), s3 = _mm_set1_epi8(char(secondValues_[3]));
    auto any = [](const char* q, __m128i v0, __m128i v1, __m128i v2, __m128i v3) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
      return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, v0), _mm_cmpeq_epi8(x, v1)),
                          _mm_or_si128(_mm_cmpeq_epi8(x, v2), _mm_cmpeq_epi8(x, v3)));
    };
    while (at - lowest >= 16) {
      const char* q = at - 16;
      const __m128i a = any(q, r0, r1, r2, r3), b = any(q + delta, s0, s1, s2, s3);
      for (unsigned mask = unsigned(_mm_movemask_epi8(_mm_and_si128(a, b))); mask != 0;) {
        const int top = 31 - __builtin_clz(mask);
        const char* start = q + top - rare_;
        if (Stands(start)) return start;
        mask &= ~(1u << top);
      }
      at = q;
    }
#endif
    while (at > lowest) {
      --at;
      const char* start = at - rare_;
      if (Stands(start)) return start;
    }
    return nullptr;
  }

 private:
  bool Stands(const char* start) const {
    for (size_t k = 0; k < places_.size(); ++k)
      if (!places_[k][static_cast<unsigned char>(start[k])]) return false;
    return true;
  }
  // The place's rank is that of its most common byte; a place of more bytes ranks after one of
  // fewer with the same most common byte.
  static int Rank(const Place& p) {
    int most = 0;
    for (int b = 0; b < 256; ++b)
      if (p[size_t(b)]) most = std::max(most, qmByteRun::Rank(static_cast<unsigned char>(b)));
    return most * 8 + int(p.count());
  }
  // The place's bytes, the first repeated to fill the four.
  static void Values(const Place& p, unsigned char* v) {
    int n = 0;
    for (int b = 0; b < 256 && n < qmByteStops::kMost; ++b)
      if (p[size_t(b)]) v[n++] = static_cast<unsigned char>(b);
    for (int k = n; k < qmByteStops::kMost; ++k) v[k] = v[0];
  }

  std::vector<Place> places_;
  size_t rare_ = 0, second_ = 0;
  unsigned char rareValues_[qmByteStops::kMost] = {}, secondValues_[qmByteStops::kMost] = {};
};

// The literal run a search's matches hold, found as the bytes the search matches it with: each
// place takes the bytes that `matchedAs` turns into its character (ignoring case, a letter in
// both cases). A run of one byte a place is found as a qmByteRun, any other as a qmByteSetRun.
class qmMatchedRun {
 public:
  qmMatchedRun() = default;
  // Empty (nothing found) when a character is above 0xFF or no byte is matched as it, or when
  // a place takes more than qmByteStops::kMost bytes.
  template <typename MatchedAs>
  qmMatchedRun(const std::u32string& chars, MatchedAs matchedAs) {
    std::string bytes;
    std::vector<qmByteSetRun::Place> places;
    bool folds = false;
    for (char32_t c : chars) {
      if (c > 0xFF) return;
      qmByteSetRun::Place place;
      for (uint32_t u = 0; u < 256; ++u)
        if (matchedAs(u) == uint32_t(c)) place.set(u);
      if (place.none()) return;
      folds = folds || place.count() > 1;
      places.push_back(place);
      bytes.push_back(char(c));
    }
    if (!folds) {
      exact_ = qmByteRun(std::move(bytes));
      size_ = exact_.Bytes().size();
    } else {
      folded_ = qmByteSetRun(std::move(places));
      size_ = folded_.Size();
    }
  }
  bool Empty() const { return size_ == 0; }
  size_t Size() const { return size_; }
  // Whether a place takes more than one byte.
  bool Folds() const { return !folded_.Empty(); }

  // The first place in [p, p + n) where the run stands, nullptr when there is none.
  const char* Find(const char* p, size_t n) const {
    if (size_ == 0) return nullptr;
    return folded_.Empty() ? exact_.Find(p, n) : folded_.Find(p, n);
  }
  // The last such place, nullptr when there is none.
  const char* FindLast(const char* p, size_t n) const {
    if (size_ == 0) return nullptr;
    return folded_.Empty() ? exact_.FindLast(p, n) : folded_.FindLast(p, n);
  }

 private:
  qmByteRun exact_;
  qmByteSetRun folded_;
  size_t size_ = 0;
};
