// Chunked byte counting for the line index: one form per vector unit, chosen at the first call.
#include "ByteChunks.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QM_BYTE_CHUNKS_X86 1
#endif

namespace qmByteChunks {

size_t SkipPlain(const unsigned char* p, size_t n, unsigned char value, long long& quota, uint64_t& stop) {
  size_t i = 0;
  stop = 0;
  for (; i + kChunk <= n; i += kChunk) {
    long long count = 0;
    for (size_t k = 0; k < kChunk; ++k) count += p[i + k] == value;
    if (count > quota) {
      stop = MaskPlain(p + i, value);
      break;
    }
    quota -= count;
  }
  return i;
}

uint64_t MaskPlain(const unsigned char* p, unsigned char value) {
  uint64_t mask = 0;
  for (size_t k = 0; k < kChunk; ++k)
    if (p[k] == value) mask |= uint64_t(1) << k;
  return mask;
}

namespace {

#ifdef QM_BYTE_CHUNKS_X86
// The baseline x86-64 form. The count comes from the compared lanes (each -1 where the value
// is) rather than from the mask: the baseline has no population count instruction.
size_t SkipSse2(const unsigned char* p, size_t n, unsigned char value, long long& quota, uint64_t& stop) {
  const __m128i t = _mm_set1_epi8(static_cast<char>(value));
  const __m128i zero = _mm_setzero_si128();
  long long q = quota;
  size_t i = 0;
  stop = 0;
  for (; i + kChunk <= n; i += kChunk) {
    const __m128i* v = reinterpret_cast<const __m128i*>(p + i);
    const __m128i c0 = _mm_cmpeq_epi8(_mm_loadu_si128(v), t), c1 = _mm_cmpeq_epi8(_mm_loadu_si128(v + 1), t),
                  c2 = _mm_cmpeq_epi8(_mm_loadu_si128(v + 2), t), c3 = _mm_cmpeq_epi8(_mm_loadu_si128(v + 3), t);
    const __m128i sums =
        _mm_sad_epu8(_mm_sub_epi8(zero, _mm_add_epi8(_mm_add_epi8(c0, c1), _mm_add_epi8(c2, c3))), zero);
    const long long count = _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
    if (count > q) {
      stop = static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(c0))) |
             static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(c1))) << 16 |
             static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(c2))) << 32 |
             static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(c3))) << 48;
      break;
    }
    q -= count;
  }
  quota = q;
  return i;
}

__attribute__((target("avx2,popcnt"))) size_t SkipAvx2(const unsigned char* p, size_t n, unsigned char value,
                                                       long long& quota, uint64_t& stop) {
  const __m256i t = _mm256_set1_epi8(static_cast<char>(value));
  long long q = quota;
  size_t i = 0;
  stop = 0;
  for (; i + kChunk <= n; i += kChunk) {
    const __m256i* v = reinterpret_cast<const __m256i*>(p + i);
    const uint32_t m0 = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_loadu_si256(v), t)));
    const uint32_t m1 = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_loadu_si256(v + 1), t)));
    const long long count = __builtin_popcount(m0) + __builtin_popcount(m1);
    if (count > q) {
      stop = static_cast<uint64_t>(m0) | static_cast<uint64_t>(m1) << 32;
      break;
    }
    q -= count;
  }
  quota = q;
  return i;
}

__attribute__((target("avx512f,avx512bw,popcnt"))) size_t SkipAvx512(const unsigned char* p, size_t n,
                                                                     unsigned char value, long long& quota,
                                                                     uint64_t& stop) {
  const __m512i t = _mm512_set1_epi8(static_cast<char>(value));
  long long q = quota;
  size_t i = 0;
  stop = 0;
  for (; i + kChunk <= n; i += kChunk) {
    const uint64_t m = _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(p + i), t);
    const long long count = __builtin_popcountll(m);
    if (count > q) {
      stop = m;
      break;
    }
    q -= count;
  }
  quota = q;
  return i;
}
#endif

struct Form {
  const char* name;
  SkipFn skip;
  bool usable;
};

const Form* FormTable() {
  static const Form forms[] = {
#ifdef QM_BYTE_CHUNKS_X86
      {"avx512bw", SkipAvx512, __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("popcnt")},
      {"avx2", SkipAvx2, __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt")},
      {"sse2", SkipSse2, true},
#endif
      {"plain", SkipPlain, true},
      {nullptr, nullptr, false},
  };
  return forms;
}

SkipFn Best() {
  static const SkipFn best = [] {
    for (const Form* f = FormTable(); f->name; ++f)
      if (f->usable) return f->skip;
    return &SkipPlain;
  }();
  return best;
}

}  // namespace

size_t Skip(const unsigned char* p, size_t n, unsigned char value, long long& quota, uint64_t& stop) {
  return Best()(p, n, value, quota, stop);
}

SkipFn Chosen() { return Best(); }

uint64_t Mask(const unsigned char* p, unsigned char value) {
#ifdef QM_BYTE_CHUNKS_X86
  const __m128i t = _mm_set1_epi8(static_cast<char>(value));
  const __m128i* v = reinterpret_cast<const __m128i*>(p);
  return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(v), t)))) |
         static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(v + 1), t))))
             << 16 |
         static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(v + 2), t))))
             << 32 |
         static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(v + 3), t))))
             << 48;
#else
  return MaskPlain(p, value);
#endif
}

const char* const* Forms() {
  static const char* names[8] = {};
  static const bool filled = [] {
    size_t k = 0;
    for (const Form* f = FormTable(); f->name; ++f)
      if (f->usable) names[k++] = f->name;
    return true;
  }();
  (void)filled;
  return names;
}

bool SkipWith(const char* form, const unsigned char* p, size_t n, unsigned char value, long long& quota,
              uint64_t& stop, size_t& at) {
  for (const Form* f = FormTable(); f->name; ++f) {
    if (std::strcmp(f->name, form) != 0) continue;
    if (!f->usable) return false;
    at = f->skip(p, n, value, quota, stop);
    return true;
  }
  return false;
}

}  // namespace qmByteChunks
