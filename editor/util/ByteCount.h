// How many times a byte value or a wide character stands in a buffer, 16 bytes a step where the
// processor has SSE2.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#ifdef __SSE2__
#include <emmintrin.h>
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

inline size_t CountByte(const unsigned char* p, size_t n, unsigned char value) {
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

inline long long CountWide(const wchar_t* text, long long count, wchar_t value) {
  long long n = 0, i = 0;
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
