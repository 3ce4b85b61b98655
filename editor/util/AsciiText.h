// Whether wide text is ASCII without a 0, the text whose UTF-8 form is a byte a character, asked
// of every line a conversion changes: inline, eight characters a step where the processor has
// SSE2.
#pragma once

#include <cstddef>
#include <cstdint>
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
#include <emmintrin.h>
#endif

#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline bool IsAsciiText(const wchar_t* text, size_t count) {
  size_t i = 0;
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
  if (count >= 8) {
    // The bits set anywhere and the places that were 0 are gathered and looked at once at the
    // end; the rest of the text is its last eight characters, which overlap the steps before.
    const __m128i zeros = _mm_setzero_si128();
    __m128i bits = zeros, zero = zeros;
    auto step = [&](size_t at) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at + 4));
      bits = _mm_or_si128(bits, _mm_or_si128(a, b));
      zero = _mm_or_si128(zero, _mm_or_si128(_mm_cmpeq_epi32(a, zeros), _mm_cmpeq_epi32(b, zeros)));
    };
    for (; i + 8 <= count; i += 8) step(i);
    if (i < count) step(count - 8);
    const __m128i high = _mm_and_si128(bits, _mm_set1_epi32(~0x7F));
    return _mm_movemask_epi8(_mm_cmpeq_epi32(high, zeros)) == 0xFFFF && _mm_movemask_epi8(zero) == 0;
  }
#endif
  uint32_t high = 0, zero = 0;
  for (; i < count; ++i) {
    high |= uint32_t(text[i]);
    zero |= uint32_t(text[i] == 0);
  }
  return high < 0x80 && !zero;
}
