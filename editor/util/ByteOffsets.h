// The offsets after every line feed of a buffer, 64 bytes a step where the processor has SSE2,
// for a buffer without carriage returns: one pass finds both. The line starts under every line
// end likewise, their steps' compares 32 bytes wide where the processor has AVX2.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "ProcessorFeatures.h"
#if defined(__SSE2__) && defined(QM_HAVE_AVX2_FORMS)
#include <immintrin.h>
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
#if defined(__SSE2__) && defined(QM_HAVE_AVX2_FORMS)
#define QM_LINE_STARTS_AVX2 1
// The 64-byte steps of AppendLineStarts in two 32-byte compares a byte value, on a processor
// that has AVX2; returns where the steps stopped, the rest left to the caller.
__attribute__((target("avx2"))) inline size_t AppendLineStartsAvx2(const unsigned char* p, size_t n,
                                                                    unsigned char lf, unsigned char cr,
                                                                    std::vector<int32_t>& out) {
  const __m256i vl = _mm256_set1_epi8(static_cast<char>(lf));
  const __m256i vc = _mm256_set1_epi8(static_cast<char>(cr));
  size_t i = 0;
  // Up to 64 steps' masks are taken first, the list grown once for all their starts, which are
  // then written in place.
  constexpr size_t kSteps = 64;
  uint64_t masks[kSteps];
  while (i + 65 <= n) {
    const size_t steps = std::min(kSteps, (n - 1 - i) / 64);
    size_t count = 0;
    for (size_t k = 0; k < steps; ++k) {
      const unsigned char* q = p + i + k * 64;
      const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
      const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + 32));
      uint64_t mask = uint64_t(uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a, vl)))) |
                      uint64_t(uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, vl)))) << 32;
      const __m256i ra = _mm256_cmpeq_epi8(a, vc), rb = _mm256_cmpeq_epi8(b, vc);
      const __m256i r = _mm256_or_si256(ra, rb);
      if (!_mm256_testz_si256(r, r)) {
        const uint64_t returns = uint64_t(uint32_t(_mm256_movemask_epi8(ra))) |
                                 uint64_t(uint32_t(_mm256_movemask_epi8(rb))) << 32;
        const uint64_t feedNext = (mask >> 1) | (uint64_t(q[64] == lf) << 63);
        mask |= returns & ~feedNext;
      }
      masks[k] = mask;
      count += size_t(__builtin_popcountll(mask));
    }
    const size_t old = out.size();
    out.resize(old + count);
    int32_t* to = out.data() + old;
    for (size_t k = 0; k < steps; ++k) {
      uint64_t mask = masks[k];
      const int32_t at = int32_t(i + k * 64 + 1);
      while (mask != 0) {
        *to++ = at + int32_t(__builtin_ctzll(mask));
        mask &= mask - 1;
      }
    }
    i += steps * 64;
  }
  return i;
}
#endif

inline void AppendLineStarts(const unsigned char* p, size_t n, unsigned char lf, unsigned char cr,
                             std::vector<int32_t>& out) {
  if (n < 2) return;
  size_t i = 0;
#if defined(QM_LINE_STARTS_AVX2)
  if (n >= 65 && qmProcessorHasAvx2()) i = AppendLineStartsAvx2(p, n, lf, cr, out);
#endif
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
