// UTF-16 to UTF-8 a block of eight units at a time where the units allow it (ASCII, or no
// surrogate and nothing to stop at), one character at a time elsewhere.
#include "korUtf16.h"

#ifdef __SSE2__
#include <emmintrin.h>
#include <tmmintrin.h>
#endif

namespace kor {

namespace {

// Writes the character that begins at unit i (with `unit` reading a unit) and advances i and
// k, counting a tab in `tabs` when `Lines`; false, with nothing written, at an unpaired
// surrogate or a unit `Lines` stops at (LF, CR, U+FEFF).
template <bool Lines, typename Unit>
inline __attribute__((always_inline)) bool PutCharacter(const Unit& unit, size_t units, size_t& i, unsigned char* out,
                                                        size_t& k, uint64_t& tabs) {
  const uint32_t c = unit(i);
  if (c < 0x80) {
    if (Lines && (c == '\n' || c == '\r')) return false;
    if (Lines) tabs += c == '\t';
    out[k++] = static_cast<unsigned char>(c);
    ++i;
  } else if (c < 0x800) {
    out[k] = static_cast<unsigned char>(0xC0 | (c >> 6));
    out[k + 1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    k += 2;
    ++i;
  } else if ((c & 0xF800) == 0xD800) {
    if (c >= 0xDC00 || i + 1 >= units) return false;
    const uint32_t low = unit(i + 1);
    if ((low & 0xFC00) != 0xDC00) return false;
    const uint32_t cp = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
    out[k] = static_cast<unsigned char>(0xF0 | (cp >> 18));
    out[k + 1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
    out[k + 2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
    out[k + 3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    k += 4;
    i += 2;
  } else {
    if (Lines && c == 0xFEFF) return false;
    out[k] = static_cast<unsigned char>(0xE0 | (c >> 12));
    out[k + 1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    out[k + 2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    k += 3;
    ++i;
  }
  return true;
}

template <bool BigEndian>
struct UnitAt {
  const unsigned char* bytes;
  uint32_t operator()(size_t at) const {
    const unsigned char* u = bytes + 2 * at;
    return BigEndian ? (uint32_t(u[0]) << 8) | u[1] : u[0] | (uint32_t(u[1]) << 8);
  }
};

#ifdef __SSE2__
template <bool BigEndian>
inline __m128i LoadUnits(const unsigned char* bytes) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  return BigEndian ? _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8)) : v;
}

// Lanes set where the unit is ASCII, LF and CR excluded when `Lines`.
template <bool Lines>
inline __m128i AsciiLanes(__m128i v) {
  __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xFF80))), _mm_setzero_si128());
  if (Lines)
    ascii = _mm_andnot_si128(_mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('\n')), _mm_cmpeq_epi16(v, _mm_set1_epi16('\r'))),
                             ascii);
  return ascii;
}

// The tabs among the lanes of `mask` when `Lines`.
template <bool Lines>
inline uint64_t TabsIn(__m128i v, unsigned mask) {
  if (!Lines) return 0;
  unsigned t = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(v, _mm_set1_epi16('\t')))) & mask & 0x5555;
  uint64_t n = 0;
  for (; t; t &= t - 1) ++n;  // a line has few
  return n;
}

// Byte shuffles that close the gaps of a block's UTF-8 forms. Two-byte blocks: eight 16-bit
// lanes, lane j giving its low byte and, where bit j of the index is set, its high byte too.
// Three-byte blocks: four 32-bit lanes, lane j giving as many of its low bytes as the 2-bit
// field j of the index plus one says (at most three). The lengths: the bytes each gives.
struct Shuffles {
  alignas(16) unsigned char two[256][16] = {};
  alignas(16) unsigned char three[256][16] = {};
  unsigned char twoLength[256] = {};
  unsigned char threeLength[256] = {};
  constexpr Shuffles() {
    for (unsigned index = 0; index < 256; ++index) {
      for (unsigned b = 0; b < 16; ++b) two[index][b] = three[index][b] = 0x80;
      unsigned n = 0;
      for (unsigned j = 0; j < 8; ++j) {
        two[index][n++] = static_cast<unsigned char>(2 * j);
        if (index >> j & 1) two[index][n++] = static_cast<unsigned char>(2 * j + 1);
      }
      twoLength[index] = static_cast<unsigned char>(n);
      n = 0;
      for (unsigned j = 0; j < 4; ++j) {
        const unsigned code = index >> (2 * j) & 3, length = code < 3 ? code + 1 : 3;
        for (unsigned b = 0; b < length; ++b) three[index][n++] = static_cast<unsigned char>(4 * j + b);
      }
      threeLength[index] = static_cast<unsigned char>(n);
    }
  }
};
constexpr Shuffles kShuffles{};

// Bit j of four spread to bit 2j.
constexpr unsigned char kSpread[16] = {0x00, 0x01, 0x04, 0x05, 0x10, 0x11, 0x14, 0x15,
                                       0x40, 0x41, 0x44, 0x45, 0x50, 0x51, 0x54, 0x55};

// The UTF-8 forms of eight units, none of them a surrogate, written to `out` (room for 32
// bytes); answers how many bytes they take.
__attribute__((target("ssse3"), noinline)) size_t MixedBlock(__m128i v, unsigned char* out) {
  const Shuffles& tables = kShuffles;
  const __m128i zero = _mm_setzero_si128();
  const __m128i high = _mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xF800)));
  const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xFF80))), zero);
  const unsigned notAscii = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(ascii, ascii))) & 0xFF;
  const __m128i short2 = _mm_cmpeq_epi16(high, zero);
  const unsigned three = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(short2, short2))) & 0xFF;
  const __m128i lead2 = _mm_or_si128(_mm_srli_epi16(v, 6), _mm_set1_epi16(0xC0));
  const __m128i last = _mm_or_si128(_mm_and_si128(v, _mm_set1_epi16(0x3F)), _mm_set1_epi16(0x80));
  const __m128i two = _mm_or_si128(lead2, _mm_slli_epi16(last, 8));
  if (three == 0) {
    const __m128i forms = _mm_or_si128(_mm_and_si128(ascii, v), _mm_andnot_si128(ascii, two));
    const __m128i shuffle = _mm_load_si128(reinterpret_cast<const __m128i*>(tables.two[notAscii]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(forms, shuffle));
    return tables.twoLength[notAscii];
  }
  const __m128i middle = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(v, 6), _mm_set1_epi16(0x3F)), _mm_set1_epi16(0x80));
  const __m128i lead3 = _mm_or_si128(_mm_srli_epi16(v, 12), _mm_set1_epi16(0xE0));
  const __m128i firstTwo = _mm_or_si128(
      _mm_and_si128(ascii, v),
      _mm_andnot_si128(ascii, _mm_or_si128(_mm_and_si128(short2, two),
                                           _mm_andnot_si128(short2, _mm_or_si128(lead3, _mm_slli_epi16(middle, 8))))));
  const __m128i third = _mm_andnot_si128(short2, last);
  const unsigned lowIndex = kSpread[notAscii & 15] + kSpread[three & 15];
  const unsigned highIndex = kSpread[notAscii >> 4] + kSpread[three >> 4];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                   _mm_shuffle_epi8(_mm_unpacklo_epi16(firstTwo, third),
                                    _mm_load_si128(reinterpret_cast<const __m128i*>(tables.three[lowIndex]))));
  const size_t n = tables.threeLength[lowIndex];
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n),
                   _mm_shuffle_epi8(_mm_unpackhi_epi16(firstTwo, third),
                                    _mm_load_si128(reinterpret_cast<const __m128i*>(tables.three[highIndex]))));
  return n + tables.threeLength[highIndex];
}

// Whether the processor shuffles bytes (SSSE3). Before it is set, at the program's start, the
// blocks go a character at a time.
bool HasShuffles() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("ssse3");
}
const bool kHasShuffles = HasShuffles();

template <bool BigEndian, bool Lines>
size_t RunBlocks(const unsigned char* bytes, size_t units, unsigned char* out, size_t room, size_t& written,
                 uint64_t& tabs) {
  const UnitAt<BigEndian> unit{bytes};
  const bool shuffles = kHasShuffles;
  size_t i = 0, k = 0;
  while (i < units) {
    if (i + 8 <= units && k + 32 <= room) {
      const __m128i v = LoadUnits<BigEndian>(bytes + 2 * i);
      if (_mm_movemask_epi8(AsciiLanes<Lines>(v)) == 0xFFFF) {
        tabs += TabsIn<Lines>(v, 0xFFFF);
        if (i + 16 <= units) {
          const __m128i w = LoadUnits<BigEndian>(bytes + 2 * i + 16);
          if (_mm_movemask_epi8(AsciiLanes<Lines>(w)) == 0xFFFF) {
            tabs += TabsIn<Lines>(w, 0xFFFF);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(v, w));
            i += 16;
            k += 16;
            continue;
          }
        }
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(v, v));
        i += 8;
        k += 8;
        continue;
      }
      const __m128i high = _mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xF800)));
      __m128i special = _mm_cmpeq_epi16(high, _mm_set1_epi16(static_cast<short>(0xD800)));
      if (Lines)
        special = _mm_or_si128(special, _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('\n')),
                                                                  _mm_cmpeq_epi16(v, _mm_set1_epi16('\r'))),
                                                     _mm_cmpeq_epi16(v, _mm_set1_epi16(static_cast<short>(0xFEFF)))));
      const unsigned specials = static_cast<unsigned>(_mm_movemask_epi8(special));
      if (specials == 0 && shuffles) {
        tabs += TabsIn<Lines>(v, 0xFFFF);
        k += MixedBlock(v, out + k);
        i += 8;
        continue;
      }
      // The units before the first surrogate or unit to stop at: at once where they are ASCII,
      // else a character at a time; then that unit's character, if it has one.
      const size_t before = specials ? static_cast<size_t>(__builtin_ctz(specials)) / 2 : 8;
      const unsigned beforeLanes = (1u << (2 * before)) - 1;
      if ((static_cast<unsigned>(_mm_movemask_epi8(AsciiLanes<Lines>(v))) & beforeLanes) == beforeLanes) {
        tabs += TabsIn<Lines>(v, beforeLanes);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(v, v));
        i += before;
        k += before;
      } else {
        for (const size_t end = i + before; i < end;) PutCharacter<Lines>(unit, units, i, out, k, tabs);
      }
      if (specials && !PutCharacter<Lines>(unit, units, i, out, k, tabs)) break;
      continue;
    }
    if (k + 4 > room || !PutCharacter<Lines>(unit, units, i, out, k, tabs)) break;
  }
  written = k;
  return i;
}
#else
template <bool BigEndian, bool Lines>
size_t RunBlocks(const unsigned char* bytes, size_t units, unsigned char* out, size_t room, size_t& written,
                 uint64_t& tabs) {
  const UnitAt<BigEndian> unit{bytes};
  size_t i = 0, k = 0;
  while (i < units && k + 4 <= room && PutCharacter<Lines>(unit, units, i, out, k, tabs)) {
  }
  written = k;
  return i;
}
#endif

}  // namespace

template <bool BigEndian>
size_t Utf16ToUtf8Run(const unsigned char* bytes, size_t units, unsigned char* out, size_t room, size_t& written) {
  uint64_t tabs = 0;
  return RunBlocks<BigEndian, false>(bytes, units, out, room, written, tabs);
}

template <bool BigEndian>
size_t Utf16ToUtf8LineRun(const unsigned char* bytes, size_t units, unsigned char* out, size_t room, size_t& written,
                          uint64_t& tabs) {
  return RunBlocks<BigEndian, true>(bytes, units, out, room, written, tabs);
}

template size_t Utf16ToUtf8Run<false>(const unsigned char*, size_t, unsigned char*, size_t, size_t&);
template size_t Utf16ToUtf8Run<true>(const unsigned char*, size_t, unsigned char*, size_t, size_t&);
template size_t Utf16ToUtf8LineRun<false>(const unsigned char*, size_t, unsigned char*, size_t, size_t&, uint64_t&);
template size_t Utf16ToUtf8LineRun<true>(const unsigned char*, size_t, unsigned char*, size_t, size_t&, uint64_t&);

}  // namespace kor
