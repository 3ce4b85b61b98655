// The offsets after every line feed of a buffer, 64 bytes a step where the processor has SSE2,
// for a buffer without carriage returns: one pass finds both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

// Appends i + 1 for every i in [0, n) with p[i] == lf, in order, and returns true; returns false
// (with `out` as it was) as soon as a byte equal to `cr` is seen.
inline bool AppendOffsetsAfterByte(const unsigned char* p, size_t n, unsigned char lf, unsigned char cr,
                                   std::vector<int32_t>& out) {
  const size_t kept = out.size();
  size_t i = 0;
#ifdef __SSE2__
  const __m128i vl = _mm_set1_epi8(static_cast<char>(lf));
  const __m128i vc = _mm_set1_epi8(static_cast<char>(cr));
  // 64 bytes a step: one test for a carriage return, the feeds taken from one mask.
  for (; i + 64 <= n; i += 64) {
    const __m128i* q = reinterpret_cast<const __m128i*>(p + i);
    const __m128i a = _mm_loadu_si128(q), b = _mm_loadu_si128(q + 1);
    const __m128i c = _mm_loadu_si128(q + 2), d = _mm_loadu_si128(q + 3);
    const __m128i returns = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(a, vc), _mm_cmpeq_epi8(b, vc)),
                                         _mm_or_si128(_mm_cmpeq_epi8(c, vc), _mm_cmpeq_epi8(d, vc)));
    if (_mm_movemask_epi8(returns) != 0) {
      out.resize(kept);
      return false;
    }
    uint64_t mask = uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(a, vl)))) |
                    uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(b, vl)))) << 16 |
                    uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(c, vl)))) << 32 |
                    uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(d, vl)))) << 48;
    while (mask != 0) {
      out.push_back(int32_t(i + size_t(__builtin_ctzll(mask)) + 1));
      mask &= mask - 1;
    }
  }
  for (; i + 16 <= n; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(x, vc)) != 0) {
      out.resize(kept);
      return false;
    }
    unsigned mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, vl)));
    while (mask != 0) {
      out.push_back(int32_t(i + size_t(__builtin_ctz(mask)) + 1));
      mask &= mask - 1;
    }
  }
#endif
  for (; i < n; ++i) {
    if (p[i] == cr) {
      out.resize(kept);
      return false;
    }
    if (p[i] == lf) out.push_back(int32_t(i + 1));
  }
  return true;
}

// Appends i + 1 for every i in [0, n - 1) where p[i] ends a line under CR, LF and CR LF: p[i] is
// `lf`, or `cr` not followed by `lf` (`lf` and `cr` differ). The last byte is read only as the
// one after the byte before it.
inline void AppendLineStarts(const unsigned char* p, size_t n, unsigned char lf, unsigned char cr,
                             std::vector<int32_t>& out) {
  if (n < 2) return;
  size_t i = 0;
#ifdef __SSE2__
  const __m128i vl = _mm_set1_epi8(static_cast<char>(lf));
  const __m128i vc = _mm_set1_epi8(static_cast<char>(cr));
  auto mask64 = [](__m128i a, __m128i b, __m128i c, __m128i d, __m128i v) {
    return uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(a, v)))) |
           uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(b, v)))) << 16 |
           uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(c, v)))) << 32 |
           uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(d, v)))) << 48;
  };
  // 64 bytes a step, while the byte after the step is there to be read; the returns are placed
  // only in a step that holds one.
  for (; i + 65 <= n; i += 64) {
    const __m128i* q = reinterpret_cast<const __m128i*>(p + i);
    const __m128i a = _mm_loadu_si128(q), b = _mm_loadu_si128(q + 1);
    const __m128i c = _mm_loadu_si128(q + 2), d = _mm_loadu_si128(q + 3);
    uint64_t mask = mask64(a, b, c, d, vl);
    const __m128i anyReturn = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(a, vc), _mm_cmpeq_epi8(b, vc)),
                                           _mm_or_si128(_mm_cmpeq_epi8(c, vc), _mm_cmpeq_epi8(d, vc)));
    if (_mm_movemask_epi8(anyReturn) != 0) {
      const uint64_t returns = mask64(a, b, c, d, vc);
      const uint64_t feedNext = (mask >> 1) | (uint64_t(p[i + 64] == lf) << 63);
      mask |= returns & ~feedNext;
    }
    while (mask != 0) {
      out.push_back(int32_t(i + size_t(__builtin_ctzll(mask)) + 1));
      mask &= mask - 1;
    }
  }
#endif
  for (; i + 1 < n; ++i)
    if (p[i] == lf || (p[i] == cr && p[i + 1] != lf)) out.push_back(int32_t(i + 1));
}
