// How many times a byte value or a wide character stands in a buffer, and where the first of a
// few wide characters stands, 16 bytes a step where the processor has SSE2 (a long count of wide
// characters 64 bytes a step with AVX2).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "ProcessorFeatures.h"
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4 && defined(QM_HAVE_AVX2_FORMS)
#include <immintrin.h>
#define QM_COUNT_WIDE_AVX2 1
#endif

// The bits set in a 16-bit mask, in a few operations inline: the compiler's own count is a
// library call where the processor's instruction is not assumed.
inline size_t BitsSetIn16(unsigned mask) {
  unsigned x = mask & 0xFFFFu;
  x = x - ((x >> 1) & 0x5555u);
  x = (x & 0x3333u) + ((x >> 2) & 0x3333u);
  x = (x + (x >> 4)) & 0x0F0Fu;
  return static_cast<size_t>((x + (x >> 8)) & 0x1Fu);
}

inline size_t CountByteSse2(const unsigned char* p, size_t n, unsigned char value) {
  size_t count = 0, i = 0;
#ifdef __SSE2__
  // Per-lane counts in bytes, summed before any lane can pass 255.
  const __m128i v = _mm_set1_epi8(static_cast<char>(value));
  while (i + 16 <= n) {
    __m128i lanes = _mm_setzero_si128();
    for (int k = 0; k < 255 && i + 16 <= n; ++k, i += 16)
      lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), v));
    const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
    count += static_cast<size_t>(_mm_cvtsi128_si32(sums)) + static_cast<size_t>(_mm_extract_epi16(sums, 4));
  }
  if (i < n && n >= 16) {
    // The last bytes in one step: the final 16 compared, those counted above masked off.
    const __m128i last = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + n - 16)), v);
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(last)) >> (16 - (n - i));
    count += BitsSetIn16(mask);
    i = n;
  }
#endif
  for (; i < n; ++i) count += p[i] == value;
  return count;
}

#if defined(__SSE2__) && defined(QM_HAVE_AVX2_FORMS)
#include <immintrin.h>
#define QM_COUNT_BYTE_AVX2 1
// CountByte 64 bytes a step, on a processor that has AVX2; the last bytes as above.
__attribute__((target("avx2"))) inline size_t CountByteAvx2(const unsigned char* p, size_t n, unsigned char value) {
  size_t count = 0, i = 0;
  const __m256i v = _mm256_set1_epi8(static_cast<char>(value));
  while (i + 64 <= n) {
    // Each lane gains at most two a step: summed before it can pass 255.
    __m256i lanes = _mm256_setzero_si256();
    for (int k = 0; k < 127 && i + 64 <= n; ++k, i += 64) {
      const __m256i a = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i)), v);
      const __m256i b = _mm256_cmpeq_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 32)), v);
      lanes = _mm256_sub_epi8(lanes, _mm256_add_epi8(a, b));
    }
    const __m256i sums = _mm256_sad_epu8(lanes, _mm256_setzero_si256());
    count += static_cast<size_t>(_mm256_extract_epi64(sums, 0) + _mm256_extract_epi64(sums, 1) +
                                 _mm256_extract_epi64(sums, 2) + _mm256_extract_epi64(sums, 3));
  }
  return count + CountByteSse2(p + i, n - i, value);
}
#endif

// Counts from this many bytes on take the 64-byte steps where the processor can.
constexpr size_t kCountByteWideMin = 256;

inline size_t CountByte(const unsigned char* p, size_t n, unsigned char value) {
#if defined(QM_COUNT_BYTE_AVX2)
  if (n >= kCountByteWideMin && qmProcessorHasAvx2()) return CountByteAvx2(p, n, value);
#endif
  return CountByteSse2(p, n, value);
}

#if defined(QM_COUNT_WIDE_AVX2)
// CountWide sixteen characters a step, on a processor that has AVX2.
__attribute__((target("avx2"))) inline long long CountWideAvx2(const wchar_t* text, long long count, wchar_t value) {
  long long n = 0, i = 0;
  const __m256i wanted = _mm256_set1_epi32(value);
  while (i + 16 <= count) {
    const long long end = i + std::min(count - i, 1LL << 24) / 16 * 16;
    __m256i found = _mm256_setzero_si256();
    for (; i < end; i += 16) {
      const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i));
      const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + i + 8));
      found = _mm256_add_epi32(found, _mm256_add_epi32(_mm256_cmpeq_epi32(a, wanted), _mm256_cmpeq_epi32(b, wanted)));
    }
    alignas(32) int32_t lanes[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), found);
    for (const int32_t lane : lanes) n -= lane;
  }
  for (; i < count; ++i) n += text[i] == value;
  return n;
}
#endif

// Texts from this many characters on are counted sixteen a step where the processor can.
constexpr long long kCountWideWideMin = 256;

inline long long CountWide(const wchar_t* text, long long count, wchar_t value) {
  long long n = 0, i = 0;
#if defined(QM_COUNT_WIDE_AVX2)
  if (count >= kCountWideWideMin && qmProcessorHasAvx2()) return CountWideAvx2(text, count, value);
#endif
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
  // Eight characters at a time: each lane counts its matches down (a compare gives -1), in
  // pieces short enough that no lane overflows.
  const __m128i wanted = _mm_set1_epi32(value);
  while (i + 8 <= count) {
    const long long end = i + std::min(count - i, 1LL << 24) / 8 * 8;
    __m128i found = _mm_setzero_si128();
    for (; i < end; i += 8) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + 4));
      found = _mm_add_epi32(found, _mm_add_epi32(_mm_cmpeq_epi32(a, wanted), _mm_cmpeq_epi32(b, wanted)));
    }
    alignas(16) int32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), found);
    n -= (long long)lanes[0] + lanes[1] + lanes[2] + lanes[3];
  }
#endif
  for (; i < count; ++i) n += text[i] == value;
  return n;
}

#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
// Sixteen wide characters packed to bytes by saturation: a character of 0 to 255 stays as it
// is, one beyond 255 becomes 255 and one below 0 becomes 0.
inline __m128i PackWide16(const wchar_t* text) {
  const __m128i* v = reinterpret_cast<const __m128i*>(text);
  return _mm_packus_epi16(_mm_packs_epi32(_mm_loadu_si128(v), _mm_loadu_si128(v + 1)),
                          _mm_packs_epi32(_mm_loadu_si128(v + 2), _mm_loadu_si128(v + 3)));
}

// Which of sixteen wide characters are one of three byte-sized ones (given as bytes in every
// lane), one bit a character.
inline unsigned PackedStops16(const wchar_t* text, __m128i a8, __m128i b8, __m128i c8) {
  const __m128i bytes = PackWide16(text);
  const __m128i hit =
      _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, a8), _mm_cmpeq_epi8(bytes, b8)), _mm_cmpeq_epi8(bytes, c8));
  return static_cast<unsigned>(_mm_movemask_epi8(hit));
}
#endif

// The first of text[from .. to) that is a, b or c, or `to`. Sixteen characters a step where
// SSE2 is there and a, b and c lie within 1 .. 254, compared as packed bytes (a byte is one of
// them only where its character is); otherwise four characters a step.
inline long long FirstOfWide(const wchar_t* text, long long from, long long to, wchar_t a, wchar_t b, wchar_t c) {
  long long j = from;
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
  auto byteSized = [](wchar_t x) { return x >= 1 && x <= 254; };
  if (byteSized(a) && byteSized(b) && byteSized(c)) {
    const __m128i a8 = _mm_set1_epi8(static_cast<char>(a));
    const __m128i b8 = _mm_set1_epi8(static_cast<char>(b));
    const __m128i c8 = _mm_set1_epi8(static_cast<char>(c));
    for (; j + 16 <= to; j += 16)
      if (const unsigned mask = PackedStops16(text + j, a8, b8, c8)) return j + __builtin_ctz(mask);
  }
  const __m128i va = _mm_set1_epi32(static_cast<int>(a));
  const __m128i vb = _mm_set1_epi32(static_cast<int>(b));
  const __m128i vc = _mm_set1_epi32(static_cast<int>(c));
  for (; j + 4 <= to; j += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + j));
    const __m128i hit =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi32(v, va), _mm_cmpeq_epi32(v, vb)), _mm_cmpeq_epi32(v, vc));
    if (const int mask = _mm_movemask_epi8(hit)) return j + (__builtin_ctz(static_cast<unsigned>(mask)) >> 2);
  }
#endif
  while (j < to && text[j] != a && text[j] != b && text[j] != c) ++j;
  return j;
}

// FirstOfWide for searches that go forward through one text, each from at or after where the
// one before began: the stops of sixteen characters are found in one step and kept for the
// searches after it, so that lines of a few characters each take a share of a step rather than
// a step of their own. The text is read no further than `end` (searches end at or before it).
class WideStopScanner {
 public:
  WideStopScanner(const wchar_t* text, long long end, wchar_t a, wchar_t b, wchar_t c)
      : text_(text), end_(end), a_(a), b_(b), c_(c) {
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
    auto byteSized = [](wchar_t x) { return x >= 1 && x <= 254; };
    packed_ = byteSized(a) && byteSized(b) && byteSized(c);
    a8_ = _mm_set1_epi8(static_cast<char>(a));
    b8_ = _mm_set1_epi8(static_cast<char>(b));
    c8_ = _mm_set1_epi8(static_cast<char>(c));
#endif
  }

  // The first of text[from .. to) that is a, b or c, or `to` (to <= end).
  long long Next(long long from, long long to) {
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
    if (packed_) {
      while (from < to) {
        if (from >= block_ && from < block_ + 16) {
          if (const unsigned rest = mask_ >> (from - block_)) return std::min(from + __builtin_ctz(rest), to);
          from = block_ + 16;
          continue;
        }
        if (from + 16 > end_) break;
        block_ = from;
        mask_ = PackedStops16(text_ + from, a8_, b8_, c8_);
      }
      if (from >= to) return to;
    }
#endif
    return FirstOfWide(text_, from, to, a_, b_, c_);
  }

 private:
  const wchar_t* text_;
  long long end_;
  wchar_t a_, b_, c_;
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
  bool packed_ = false;
  __m128i a8_, b8_, c8_;
  long long block_ = -32;  // the step whose stops `mask_` holds (none yet)
  unsigned mask_ = 0;
#endif
};
