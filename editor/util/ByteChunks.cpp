// The line index's picks of line starts: one form per vector unit, chosen at the first call.
#include "ByteChunks.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QM_BYTE_CHUNKS_X86 1
#endif

namespace qmByteChunks {

namespace {

// Bytes [i, n) one at a time: the plain walk, and the tail after the last whole chunk.
size_t PicksBytes(const unsigned char* p, size_t i, size_t n, unsigned char value, long long& quota,
                  long long every, uint32_t* at, size_t room, size_t& used, size_t k) {
  long long q = quota;
  for (; i < n; ++i) {
    if (p[i] != value) continue;
    if (q > 0) {
      --q;
      continue;
    }
    at[k++] = static_cast<uint32_t>(i + 1);
    q = every - 1;
    if (k == room) {
      ++i;
      break;
    }
  }
  quota = q;
  used = i;
  return k;
}

// The walk of every vector form: a Form made for the value gives each chunk's bit mask of it
// and the number of its bits (Mask). A chunk whose bytes all pass costs a compare and a subtraction; in one
// where a pick lies, the bits that pass are cleared and the pick is the lowest one left.
// Each form's entry flattens it, so that the form's own vector code is inlined in its body.
template <typename Form>
size_t PicksChunks(const unsigned char* p, size_t n, unsigned char value, long long& quota, long long every,
                   uint32_t* at, size_t room, size_t& used) {
  const Form form(value);
  long long q = quota;
  size_t i = 0, k = 0;
  for (; i + kChunk <= n; i += kChunk) {
    long long count;
    uint64_t m = form.Mask(p + i, count);
    if (__builtin_expect(count <= q, 1)) {
      q -= count;
      continue;
    }
    do {
      for (long long pass = q; pass > 0; --pass) m &= m - 1;
      const size_t past = i + static_cast<size_t>(__builtin_ctzll(m)) + 1;
      at[k++] = static_cast<uint32_t>(past);
      m &= m - 1;
      count -= q + 1;
      q = every - 1;
      if (k == room) {
        quota = q;
        used = past;
        return k;
      }
    } while (count > q);
    q -= count;
  }
  quota = q;
  return PicksBytes(p, i, n, value, quota, every, at, room, used, k);
}

#ifdef QM_BYTE_CHUNKS_X86
// The baseline x86-64 form. The count comes from the compared lanes (each -1 where the value
// is) rather than from the mask: the baseline has no population count instruction.
struct Sse2 {
  __m128i t;
  explicit Sse2(unsigned char value) : t(_mm_set1_epi8(static_cast<char>(value))) {}
  uint64_t Mask(const unsigned char* p, long long& count) const {
    const __m128i* v = reinterpret_cast<const __m128i*>(p);
    const __m128i zero = _mm_setzero_si128();
    const __m128i c0 = _mm_cmpeq_epi8(_mm_loadu_si128(v), t), c1 = _mm_cmpeq_epi8(_mm_loadu_si128(v + 1), t),
                  c2 = _mm_cmpeq_epi8(_mm_loadu_si128(v + 2), t), c3 = _mm_cmpeq_epi8(_mm_loadu_si128(v + 3), t);
    const __m128i sums =
        _mm_sad_epu8(_mm_sub_epi8(zero, _mm_add_epi8(_mm_add_epi8(c0, c1), _mm_add_epi8(c2, c3))), zero);
    count = _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
    return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(c0))) |
           static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(c1))) << 16 |
           static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(c2))) << 32 |
           static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(c3))) << 48;
  }
};

struct Avx2 {
  __m256i t;
  __attribute__((target("avx2"))) explicit Avx2(unsigned char value) : t(_mm256_set1_epi8(static_cast<char>(value))) {}
  __attribute__((target("avx2,popcnt"))) uint64_t Mask(const unsigned char* p, long long& count) const {
    const __m256i* v = reinterpret_cast<const __m256i*>(p);
    const uint32_t m0 = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_loadu_si256(v), t)));
    const uint32_t m1 = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_loadu_si256(v + 1), t)));
    const uint64_t m = static_cast<uint64_t>(m0) | static_cast<uint64_t>(m1) << 32;
    count = __builtin_popcountll(m);
    return m;
  }
};

struct Avx512 {
  __m512i t;
  __attribute__((target("avx512f,avx512bw"))) explicit Avx512(unsigned char value)
      : t(_mm512_set1_epi8(static_cast<char>(value))) {}
  __attribute__((target("avx512f,avx512bw,popcnt"))) uint64_t Mask(const unsigned char* p, long long& count) const {
    const uint64_t m = _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(p), t);
    count = __builtin_popcountll(m);
    return m;
  }
};

__attribute__((flatten)) size_t PicksSse2(const unsigned char* p, size_t n, unsigned char value, long long& quota, long long every,
                 uint32_t* at, size_t room, size_t& used) {
  return PicksChunks<Sse2>(p, n, value, quota, every, at, room, used);
}

__attribute__((target("avx2,popcnt"), flatten)) size_t PicksAvx2(const unsigned char* p, size_t n, unsigned char value,
                                                        long long& quota, long long every, uint32_t* at,
                                                        size_t room, size_t& used) {
  return PicksChunks<Avx2>(p, n, value, quota, every, at, room, used);
}

__attribute__((target("avx512f,avx512bw,popcnt"), flatten)) size_t PicksAvx512(const unsigned char* p, size_t n,
                                                                      unsigned char value, long long& quota,
                                                                      long long every, uint32_t* at, size_t room,
                                                                      size_t& used) {
  return PicksChunks<Avx512>(p, n, value, quota, every, at, room, used);
}
#endif

struct Form {
  const char* name;
  PicksFn picks;
  bool usable;
};

const Form* FormTable() {
  static const Form forms[] = {
#ifdef QM_BYTE_CHUNKS_X86
      {"avx512bw", PicksAvx512, __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("popcnt")},
      {"avx2", PicksAvx2, __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt")},
      {"sse2", PicksSse2, true},
#endif
      {"plain", PicksPlain, true},
      {nullptr, nullptr, false},
  };
  return forms;
}

PicksFn Best() {
  static const PicksFn best = [] {
    for (const Form* f = FormTable(); f->name; ++f)
      if (f->usable) return f->picks;
    return &PicksPlain;
  }();
  return best;
}

}  // namespace

size_t PicksPlain(const unsigned char* p, size_t n, unsigned char value, long long& quota, long long every,
                  uint32_t* at, size_t room, size_t& used) {
  return PicksBytes(p, 0, n, value, quota, every, at, room, used, 0);
}

size_t Picks(const unsigned char* p, size_t n, unsigned char value, long long& quota, long long every, uint32_t* at,
             size_t room, size_t& used) {
  return Best()(p, n, value, quota, every, at, room, used);
}

PicksFn Chosen() { return Best(); }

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

bool PicksWith(const char* form, const unsigned char* p, size_t n, unsigned char value, long long& quota,
               long long every, uint32_t* at, size_t room, size_t& used, size_t& picked) {
  for (const Form* f = FormTable(); f->name; ++f) {
    if (std::strcmp(f->name, form) != 0) continue;
    if (!f->usable) return false;
    picked = f->picks(p, n, value, quota, every, at, room, used);
    return true;
  }
  return false;
}

}  // namespace qmByteChunks
