// Whether wide text is ASCII without a 0, the text whose UTF-8 form is a byte a character, asked
// of every line a conversion changes: inline, eight characters a step where the processor has
// SSE2.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ProcessorFeatures.h"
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

// Narrows each character of wide text to its low byte at `out` (room for `count`) and answers
// whether every character was below `bound` (256, or 128 for ASCII; a power of two), the text
// kept at a byte a character; the bytes written for a text that was not are of no use, and the
// pass may stop at the first sixteen characters that show it. One pass, sixteen characters a
// step where the processor has SSE2.
inline bool NarrowByteText(const wchar_t* text, size_t count, uint8_t* out, uint32_t bound = 0x100) {
  size_t i = 0;
  uint32_t bits = 0;
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
  if (count >= 16) {
    // The saturating packs keep a value of 0 to 255 as it is; any character at or above the
    // bound sets a bit of the mask in its step.
    const __m128i high = _mm_set1_epi32(static_cast<int>(~(bound - 1)));
    for (; i + 16 <= count; i += 16) {
      const __m128i* p = reinterpret_cast<const __m128i*>(text + i);
      const __m128i a = _mm_loadu_si128(p), b = _mm_loadu_si128(p + 1);
      const __m128i c = _mm_loadu_si128(p + 2), d = _mm_loadu_si128(p + 3);
      const __m128i any = _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d));
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(any, high), _mm_setzero_si128())) != 0xFFFF) return false;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                       _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d)));
    }
  }
#endif
  for (; i < count; ++i) {
    bits |= uint32_t(text[i]);
    out[i] = uint8_t(text[i]);
  }
  return bits < bound;
}

#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4 && defined(QM_HAVE_AVX2_FORMS)
#define QM_ASCII_BYTES_AVX2 1
// IsAsciiBytes thirty-two bytes a step, on a processor that has AVX2 (UnicodeConverter.cpp).
bool IsAsciiBytesAvx2(const char* bytes, size_t count, bool plainLines);
#endif
// Texts from this many bytes on take the thirty-two-byte steps where the processor has them.
constexpr size_t kAsciiBytesWideMin = 256;

// Whether every byte of bytes[0, count) is below 0x80; with `plainLines` also other than 0 and CR
// (lines ended by LF alone). Sixteen bytes a step where the processor has SSE2 (thirty-two with
// AVX2, for a long text), tested four steps at a time, ending at the first test that finds
// another byte.
inline bool IsAsciiBytes(const char* bytes, size_t count, bool plainLines = false) {
  size_t i = 0;
#if defined(QM_ASCII_BYTES_AVX2)
  if (count >= kAsciiBytesWideMin && qmProcessorHasAvx2()) return IsAsciiBytesAvx2(bytes, count, plainLines);
#endif
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
  const __m128i zero = _mm_setzero_si128(), cr = _mm_set1_epi8('\r');
  auto other = [&](size_t at) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
    if (plainLines) v = _mm_or_si128(v, _mm_or_si128(_mm_cmpeq_epi8(v, zero), _mm_cmpeq_epi8(v, cr)));
    return v;
  };
  // Four steps a test, then one.
  for (; i + 64 <= count; i += 64) {
    const __m128i v = _mm_or_si128(_mm_or_si128(other(i), other(i + 16)), _mm_or_si128(other(i + 32), other(i + 48)));
    if (_mm_movemask_epi8(v) != 0) return false;
  }
  for (; i + 16 <= count; i += 16)
    if (_mm_movemask_epi8(other(i)) != 0) return false;
#endif
  for (; i < count; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x80 || (plainLines && (c == 0 || c == '\r'))) return false;
  }
  return true;
}

// Whether every byte of bytes[0, count) is from 1 to 0x7F: ASCII holding no 0. One pass for
// both tests: such a byte is above 0 as a signed byte. Sixteen bytes a step where the processor
// has SSE2, four steps a test, ending at the first test that finds another byte.
inline bool IsAsciiBytesWithoutZero(const char* bytes, size_t count) {
  size_t i = 0;
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
  const __m128i zero = _mm_setzero_si128();
  auto inside = [&](size_t at) {
    return _mm_cmpgt_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at)), zero);
  };
  for (; i + 64 <= count; i += 64) {
    const __m128i v =
        _mm_and_si128(_mm_and_si128(inside(i), inside(i + 16)), _mm_and_si128(inside(i + 32), inside(i + 48)));
    if (_mm_movemask_epi8(v) != 0xFFFF) return false;
  }
  for (; i + 16 <= count; i += 16)
    if (_mm_movemask_epi8(inside(i)) != 0xFFFF) return false;
#endif
  for (; i < count; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == 0 || c >= 0x80) return false;
  }
  return true;
}

// Whether bytes[0, count) are well-formed UTF-8 of one- and two-byte characters only (U+0000 to
// U+07FF, none cut by the end), with `plainLines` also without 0 and CR; `characters` (optional)
// gets how many they are, and `plain` (optional, without `plainLines`) whether they hold no 0
// and no CR, found in the same pass. Sixteen bytes a step where the processor has SSE2: every
// lead byte C2-DF must be followed by a continuation byte 80-BF and every continuation byte
// preceded by such a lead; any other byte from 80 up refuses the text.
inline bool IsShortUtf8Bytes(const char* bytes, size_t count, bool plainLines, size_t* characters = nullptr,
                             bool* plain = nullptr) {
  size_t i = 0, continuations = 0;
  uint32_t carry = 0;  // whether the byte before i is a lead byte
  uint32_t stops = 0;  // a 0 or CR seen, where `plain` asks
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
  const __m128i zero = _mm_setzero_si128(), cr = _mm_set1_epi8('\r');
  const __m128i top = _mm_set1_epi8(char(0xC0)), cont = _mm_set1_epi8(char(0x80));
  const __m128i belowLead = _mm_set1_epi8(char(0xC1)), pastLead = _mm_set1_epi8(char(0xE0));
  // The continuation bytes are summed in two 64-bit halves, a step's ones added up by the sum of
  // absolute differences (the build's processor target may lack a population count).
  const __m128i ones = _mm_set1_epi8(1);
  __m128i counted = zero;
  for (; i + 16 <= count; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    const uint32_t high = uint32_t(_mm_movemask_epi8(v));
    if (plainLines || plain) {
      const uint32_t found = uint32_t(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, zero), _mm_cmpeq_epi8(v, cr))));
      if (plainLines && found != 0) return false;
      stops |= found;
    }
    if (high == 0 && carry == 0) continue;
    // Signed bytes: the leads C2-DF lie between C1 and E0.
    const uint32_t lead =
        uint32_t(_mm_movemask_epi8(_mm_and_si128(_mm_cmpgt_epi8(v, belowLead), _mm_cmplt_epi8(v, pastLead))));
    const __m128i tails = _mm_cmpeq_epi8(_mm_and_si128(v, top), cont);
    const uint32_t tail = uint32_t(_mm_movemask_epi8(tails));
    const uint32_t bad = high & ~lead & ~tail;
    if (bad != 0 || tail != (((lead << 1) | carry) & 0xFFFFu)) return false;
    carry = lead >> 15;
    counted = _mm_add_epi64(counted, _mm_sad_epu8(_mm_and_si128(tails, ones), zero));
  }
  uint64_t halves[2];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(halves), counted);
  continuations = size_t(halves[0] + halves[1]);
#endif
  for (; i < count; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    const bool tail = (c & 0xC0) == 0x80, lead = c >= 0xC2 && c <= 0xDF;
    const bool stop = c == 0 || c == '\r';
    if ((c >= 0x80 && !tail && !lead) || (plainLines && stop) || tail != (carry != 0)) return false;
    carry = lead ? 1 : 0;
    continuations += tail ? 1 : 0;
    stops |= stop ? 1 : 0;
  }
  if (carry != 0) return false;
  if (characters) *characters = count - continuations;
  if (plain) *plain = stops == 0;
  return true;
}
