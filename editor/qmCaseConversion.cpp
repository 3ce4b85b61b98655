// The case table and the case rules.
#include "qmCaseConversion.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
#include <emmintrin.h>
#endif

#include "ProcessorFeatures.h"
#include "qmColumns.h"

#if defined(QM_HAVE_AVX2_FORMS) && defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
#include <immintrin.h>
#define QM_CASE_AVX2 1
#endif

const qmCasePair case_conversion_table[] = {
#include "Generated/qmCaseTable.inc"
};

#if defined(__GNUC__)
#define QM_CASE_RUN_INLINE __attribute__((always_inline))
#else
#define QM_CASE_RUN_INLINE
#endif

namespace {

bool CaseLatinUpper(uint32_t c) { return (c >= 0x41 && c <= 0x5A) || (c >= 0xC0 && c <= 0xDE && c != 0xD7); }
bool CaseLatinLower(uint32_t c) { return (c >= 0x61 && c <= 0x7A) || (c >= 0xE0 && c <= 0xFE && c != 0xF7); }

// The smallest upper member of the table; no character below it but the Latin-1 letters has a
// case partner.
constexpr uint32_t kCaseTableFirst = 0xB5;

const qmCasePair* CaseRows() { return case_conversion_table; }
const qmCasePair* CaseRowsEnd() { return case_conversion_table + qmCASE_TABLE_ROWS; }

// The row whose upper member is c, or null.
const qmCasePair* CaseByUpper(uint32_t c) {
  if (c < kCaseTableFirst) return nullptr;
  const qmCasePair* at =
      std::lower_bound(CaseRows(), CaseRowsEnd(), c, [](const qmCasePair& p, uint32_t v) { return p.upper < v; });
  return at != CaseRowsEnd() && at->upper == c ? at : nullptr;
}

// Upper members of the table that are not upper-case letters (a micro sign, a combining mark,
// symbol forms of Greek letters, final sigma, long s): they fold to a letter, but no letter
// raises to them, so the letter's real capital is taken instead (U+03BC gives U+039C, not the
// micro sign; U+03B9 gives U+0399, not the combining ypogegrammeni).
constexpr uint32_t kCaseFoldOnly[] = {0x00B5, 0x017F, 0x0345, 0x03C2, 0x03D0, 0x03D1, 0x03D5,
                                      0x03D6, 0x03F0, 0x03F1, 0x03F2, 0x03F5, 0x1E9B, 0x1FBE};

// The rows that raise a letter, in order of their lower member, table order among equals: the
// first such row in table order whose lower member is c, or null.
const qmCasePair* CaseByLower(uint32_t c) {
  // Below the table's first code point only Latin-1 letters are lower members, which the
  // callers decide by arithmetic first.
  if (c < kCaseTableFirst) return nullptr;
  static const std::vector<const qmCasePair*> index = [] {
    std::vector<const qmCasePair*> rows;
    for (const qmCasePair* p = CaseRows(); p != CaseRowsEnd(); ++p)
      if (std::find(std::begin(kCaseFoldOnly), std::end(kCaseFoldOnly), p->upper) == std::end(kCaseFoldOnly))
        rows.push_back(p);
    std::stable_sort(rows.begin(), rows.end(), [](const qmCasePair* a, const qmCasePair* b) { return a->lower < b->lower; });
    return rows;
  }();
  auto at = std::lower_bound(index.begin(), index.end(), c, [](const qmCasePair* p, uint32_t v) { return p->lower < v; });
  return at != index.end() && (*at)->lower == c ? *at : nullptr;
}

// The case rules of the code points below kCaseCachedEnd (Latin, Greek, Cyrillic, Armenian and
// more), worked out once from the functions below, for the long runs of a large conversion.
constexpr uint32_t kCaseCachedEnd = 0x2000;
struct CaseCached {
  wchar_t upper = 0, lower = 0;
  bool isUpper = false, isLower = false;
};
const CaseCached* CaseCache();

}  // namespace

wchar_t CharToUpper(wchar_t c) {
  const uint32_t u = uint32_t(c);
  if (CaseLatinLower(u)) return wchar_t(u & ~0x20u);
  const qmCasePair* p = CaseByLower(u);
  return p ? wchar_t(p->upper) : c;
}

wchar_t CharToLower(wchar_t c) {
  const uint32_t u = uint32_t(c);
  if (CaseLatinUpper(u)) return wchar_t(u | 0x20u);
  const qmCasePair* p = CaseByUpper(u);
  return p ? wchar_t(p->lower) : c;
}

// Every lower member of a fold-only row also has a row of its own capital, so the index of the
// raising rows holds every lower member.
bool IsLower(wchar_t c) { return CaseLatinLower(uint32_t(c)) || CaseByLower(uint32_t(c)); }
bool IsUpper(wchar_t c) { return CaseLatinUpper(uint32_t(c)) || CaseByUpper(uint32_t(c)); }
bool IsAlpha(wchar_t c) { return IsUpper(c) || IsLower(c); }

namespace {

const CaseCached* CaseCache() {
  static const std::vector<CaseCached> cache = [] {
    std::vector<CaseCached> rows(kCaseCachedEnd);
    for (uint32_t u = 0; u < kCaseCachedEnd; ++u) {
      const wchar_t c = wchar_t(u);
      rows[u] = {CharToUpper(c), CharToLower(c), IsUpper(c), IsLower(c)};
    }
    return rows;
  }();
  return cache.data();
}

// The upper (or lower) form of each code point below kCaseCachedEnd, with kCaseLetterBit set
// where the code point is a letter (no code point reaches that bit): one load a character for
// the long runs of upper and lower case, in a third of the cache's room.
constexpr uint32_t kCaseLetterBit = 1u << 31;
const uint32_t* CaseStretchTable(bool toLowerCase) {
  auto make = [](bool toLower) {
    std::vector<uint32_t> rows(kCaseCachedEnd);
    const CaseCached* cache = CaseCache();
    for (uint32_t u = 0; u < kCaseCachedEnd; ++u) {
      const CaseCached& k = cache[u];
      rows[u] = uint32_t(toLower ? k.lower : k.upper) | (k.isUpper || k.isLower ? kCaseLetterBit : 0u);
    }
    return rows;
  };
  static const std::vector<uint32_t> upperRows = make(false), lowerRows = make(true);
  return toLowerCase ? lowerRows.data() : upperRows.data();
}

#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
// Upper or lower case (`caseBit` 0 or 0x20) of sixteen bytes of ASCII other than 0: the bytes
// mapped, and the mask of the letters among them.
struct CaseAsciiBlock {
  __m128i bit = _mm_set1_epi8(0x20), a = _mm_set1_epi8('a');
  __m128i below = _mm_set1_epi8(-1), past = _mm_set1_epi8(26), set;
  explicit CaseAsciiBlock(char caseBit) : set(_mm_set1_epi8(caseBit)) {}
  QM_CASE_RUN_INLINE __m128i Map(__m128i bytes, uint32_t& letters) const {
    const __m128i t = _mm_sub_epi8(_mm_or_si128(bytes, bit), a);
    const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(t, below), _mm_cmplt_epi8(t, past));
    letters = uint32_t(_mm_movemask_epi8(letter));
    return _mm_or_si128(_mm_andnot_si128(_mm_and_si128(letter, bit), bytes), _mm_and_si128(letter, set));
  }
};
#endif

// The same for one character of such text, with its place in [first, end) as below.
template <typename Char>
inline QM_CASE_RUN_INLINE Char CaseAsciiMapOne(Char c, Char caseBit, long long j, long long& first, long long& end) {
  if (uint32_t((c | 0x20) - 'a') >= 26) return c;
  if (first < 0) first = j;
  end = j + 1;
  return Char((c & ~0x20) | caseBit);
}

// Upper or lower case (`caseBit` 0 or 0x20) of line[from, length) where every character is ASCII
// other than 0: the letters mapped into `o` (o[k] for line[k]) and [first, end) set to the span
// from the first letter to the end of the last (first -1 without a letter), which is the one run
// the joined listing gives such a text. False at the first other character, with o written only
// in part and nothing else decided.
bool CaseAsciiJoinedSpan(const wchar_t* line, long long from, long long length, wchar_t caseBit, wchar_t* o,
                         long long& first, long long& end) {
  first = -1;
  end = -1;
  long long j = from;
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
  if (length - from >= 16) {
    const __m128i high = _mm_set1_epi32(~0x7F), zero = _mm_setzero_si128();
    const CaseAsciiBlock block{char(caseBit)};
    // Sixteen characters a step, worked on as bytes once all are known to be ASCII; the last
    // step ends at the line's end and may go over characters already done, which it maps to
    // the same.
    for (;;) {
      const long long at = j + 16 <= length ? j : length - 16;
      const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + at));
      const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + at + 4));
      const __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + at + 8));
      const __m128i v3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + at + 12));
      const __m128i wide = _mm_and_si128(_mm_or_si128(_mm_or_si128(v0, v1), _mm_or_si128(v2, v3)), high);
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(wide, zero)) != 0xFFFF) return false;
      const __m128i bytes = _mm_packs_epi16(_mm_packs_epi32(v0, v1), _mm_packs_epi32(v2, v3));
      if (_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero)) != 0) return false;
      uint32_t mask = 0;
      const __m128i mapped = block.Map(bytes, mask);
      const __m128i low = _mm_unpacklo_epi8(mapped, zero), up = _mm_unpackhi_epi8(mapped, zero);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + at), _mm_unpacklo_epi16(low, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + at + 4), _mm_unpackhi_epi16(low, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + at + 8), _mm_unpacklo_epi16(up, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + at + 12), _mm_unpackhi_epi16(up, zero));
      if (mask != 0) {
        if (first < 0) first = at + __builtin_ctz(mask);
        end = at + 32 - __builtin_clz(mask);
      }
      if (at + 16 >= length) return true;
      j = at + 16;
    }
  }
#endif
  for (; j < length; ++j) {
    const wchar_t c = line[j];
    if (uint32_t(c) - 1u >= 0x7Fu) return false;
    o[j] = CaseAsciiMapOne(c, caseBit, j, first, end);
  }
  return true;
}

}  // namespace

wchar_t qmCaseMapChar(int command, wchar_t c, wchar_t previous) {
  if (!IsAlpha(c)) return c;
  switch (command) {
    case qmCMD_UPPER_CASE: return CharToUpper(c);
    case qmCMD_LOWER_CASE: return CharToLower(c);
    case qmCMD_INVERT_CASE: return IsLower(c) ? CharToUpper(c) : CharToLower(c);
    case qmCMD_CAPITALIZE:
      // Only U+0027 counts as an apostrophe: "don't" keeps its t small.
      return !IsAlpha(previous) && previous != L'\'' ? CharToUpper(c) : CharToLower(c);
    default: return c;
  }
}

bool qmConvertCaseLine(int command, const wchar_t* line, long long length, const qmLineWindow& window,
                       const std::vector<long long>& tabStops, wchar_t& previous, std::vector<wchar_t>& out,
                       std::vector<qmTextRun>& runs) {
  if (length <= 0) return false;
  // Every character gives one: the output takes its room at once (a block copy of the line,
  // where zeroing it went a character at a time), and every character of it is written again.
  const long long base = (long long)out.size();
  out.insert(out.end(), line, line + length);
  return qmConvertCaseLineInto(command, line, length, window, tabStops, previous, out.data() + base, base, runs);
}

void qmConvertCaseAsciiBytes(bool toLower, const char* line, long long length, char* o, long long& first,
                             long long& end) {
  first = -1;
  end = -1;
  const char caseBit = toLower ? 0x20 : 0;
  long long j = 0;
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
  if (length >= 16) {
    const CaseAsciiBlock block{caseBit};
    // Sixteen bytes a step; the last step ends at the line's end and may go over bytes already
    // done, which it maps to the same.
    for (;;) {
      const long long at = j + 16 <= length ? j : length - 16;
      uint32_t mask = 0;
      const __m128i mapped = block.Map(_mm_loadu_si128(reinterpret_cast<const __m128i*>(line + at)), mask);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + at), mapped);
      if (mask != 0) {
        if (first < 0) first = at + __builtin_ctz(mask);
        end = at + 32 - __builtin_clz(mask);
      }
      if (at + 16 >= length) return;
      j = at + 16;
    }
  }
#endif
  for (; j < length; ++j) o[j] = CaseAsciiMapOne(line[j], caseBit, j, first, end);
}

#if defined(QM_CASE_AVX2)
namespace {

// The 64-byte steps of qmConvertCaseAsciiMarking in two 32-byte halves, the same mapping as
// CaseAsciiBlock's: the bytes of bytes[0, count) up to the last whole step mapped into o and
// their letters and line feeds marked; returns the bytes done.
__attribute__((target("avx2"))) long long CaseAsciiMarkingAvx2(char caseBit, const char* bytes, long long count,
                                                              char* o, uint64_t* letters, uint64_t* feeds) {
  const __m256i bit = _mm256_set1_epi8(0x20), a = _mm256_set1_epi8('a'), last = _mm256_set1_epi8(25);
  const __m256i set = _mm256_set1_epi8(caseBit), lf = _mm256_set1_epi8('\n');
  long long j = 0;
  for (; j + 64 <= count; j += 64) {
    uint64_t word = 0, lines = 0;
    for (int half = 0; half < 2; ++half) {
      const long long at = j + 32 * half;
      const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + at));
      // A letter's byte with the case bit set, less 'a', lies in [0, 25] unsigned.
      const __m256i t = _mm256_sub_epi8(_mm256_or_si256(b, bit), a);
      const __m256i letter = _mm256_cmpeq_epi8(_mm256_min_epu8(t, last), t);
      word |= uint64_t(uint32_t(_mm256_movemask_epi8(letter))) << (32 * half);
      lines |= uint64_t(uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(b, lf)))) << (32 * half);
      const __m256i mapped =
          _mm256_or_si256(_mm256_andnot_si256(_mm256_and_si256(letter, bit), b), _mm256_and_si256(letter, set));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + at), mapped);
    }
    letters[j / 64] = word;
    feeds[j / 64] = lines;
  }
  return j;
}

}  // namespace
#endif

void qmConvertCaseAsciiMarking(bool toLower, const char* bytes, long long count, char* o, uint64_t* letters,
                               uint64_t* feeds) {
  const char caseBit = toLower ? 0x20 : 0;
  long long j = 0;
#if defined(QM_CASE_AVX2)
  if (qmProcessorHasAvx2()) j = CaseAsciiMarkingAvx2(caseBit, bytes, count, o, letters, feeds);
#endif
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
  const CaseAsciiBlock block{caseBit};
  const __m128i lf = _mm_set1_epi8('\n');
  for (; j + 64 <= count; j += 64) {
    uint64_t word = 0, lines = 0;
    for (int part = 0; part < 4; ++part) {
      uint32_t mask = 0;
      const long long at = j + 16 * part;
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + at), block.Map(b, mask));
      word |= uint64_t(mask) << (16 * part);
      lines |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(b, lf)))) << (16 * part);
    }
    letters[j / 64] = word;
    feeds[j / 64] = lines;
  }
#endif
  // The last part word (or every word without the block step) a byte at a time.
  for (; j < count; j += 64) {
    uint64_t word = 0, lines = 0;
    const long long end = std::min(count, j + 64);
    for (long long k = j; k < end; ++k) {
      long long first = -1, last = -1;
      o[k] = CaseAsciiMapOne(bytes[k], caseBit, k, first, last);
      if (first >= 0) word |= uint64_t(1) << (k - j);
      if (bytes[k] == '\n') lines |= uint64_t(1) << (k - j);
    }
    letters[j / 64] = word;
    feeds[j / 64] = lines;
  }
}

namespace {

// The code point of the two-byte character at p.
inline uint32_t CaseShortUtf8At(const char* p) {
  return (uint32_t(static_cast<unsigned char>(p[0]) & 0x1Fu) << 6) | (static_cast<unsigned char>(p[1]) & 0x3Fu);
}

// The two bytes of the upper (or lower) form of each code point U+0080 to U+07FF, in the order
// they are stored, by its code point; 0 where that form is no two-byte character (and below
// U+0080). One load and one store a character.
const uint16_t* CaseShortUtf8Pairs(bool toLowerCase) {
  auto make = [](bool toLower) {
    const uint32_t* table = CaseStretchTable(toLower);
    std::vector<uint16_t> pairs(0x800, 0);
    for (uint32_t u = 0x80; u < 0x800; ++u) {
      const uint32_t mapped = table[u] & ~kCaseLetterBit;
      if (mapped - 0x80u >= 0x780u) continue;
      const unsigned char bytes[2] = {static_cast<unsigned char>(0xC0 | (mapped >> 6)),
                                      static_cast<unsigned char>(0x80 | (mapped & 0x3F))};
      std::memcpy(&pairs[u], bytes, 2);
    }
    return pairs;
  };
  static const std::vector<uint16_t> upperPairs = make(false), lowerPairs = make(true);
  return toLowerCase ? lowerPairs.data() : upperPairs.data();
}

}  // namespace

bool qmConvertCaseShortUtf8(bool toLower, const char* bytes, long long count, char* o) {
  const uint16_t* pairs = CaseShortUtf8Pairs(toLower);
  const char caseBit = toLower ? 0x20 : 0;
  long long j = 0, first = -1, end = -1;
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
  const CaseAsciiBlock block{caseBit};
#endif
  while (j < count) {
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
    if (j + 16 <= count) {
      // Sixteen bytes mapped as ASCII (a byte from 0x80 up is no letter there and stays); the
      // ASCII ones before the first other are done, the rest is done again below.
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + j));
      uint32_t letters = 0;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + j), block.Map(v, letters));
      const uint32_t high = uint32_t(_mm_movemask_epi8(v));
      j += high == 0 ? 16 : __builtin_ctz(high);
      if (high == 0) continue;
    }
#endif
    if (static_cast<unsigned char>(bytes[j]) < 0x80) {
      o[j] = CaseAsciiMapOne(bytes[j], caseBit, j, first, end);
      ++j;
      continue;
    }
    // Two-byte characters while they last, by the mapping of the character path, with an ASCII
    // byte alone between two of them (the blank between two words) taken here too: the
    // sixteen-byte step above is for two or more.
    while (j < count) {
      if (static_cast<unsigned char>(bytes[j]) < 0x80) {
        if (j + 1 >= count || static_cast<unsigned char>(bytes[j + 1]) < 0x80) break;
        o[j] = CaseAsciiMapOne(bytes[j], caseBit, j, first, end);
        ++j;
        continue;
      }
      const uint16_t pair = pairs[CaseShortUtf8At(bytes + j)];
      if (pair == 0) return false;
      std::memcpy(o + j, &pair, 2);
      j += 2;
    }
  }
  return true;
}

void qmCaseShortUtf8Span(const char* line, long long length, long long& first, long long& end) {
  // Asked for once: a span is found for every line of a large conversion.
  static const uint32_t* const table = CaseStretchTable(false);
  // Whether the character starting at line[j] is a letter by the rules of the character path.
  auto letterAt = [&](long long j) {
    const unsigned char c = static_cast<unsigned char>(line[j]);
    if (c < 0x80) return uint32_t((c | 0x20) - 'a') < 26;
    return (table[CaseShortUtf8At(line + j)] & kCaseLetterBit) != 0;
  };
  first = end = -1;
  long long j = 0;
  while (j < length && !letterAt(j)) j += static_cast<unsigned char>(line[j]) < 0x80 ? 1 : 2;
  if (j >= length) return;
  first = j;
  // Back from the end, a character at a time: a continuation byte's character starts a byte
  // before it.
  for (long long k = length; k > first;) {
    const long long at = (static_cast<unsigned char>(line[k - 1]) & 0xC0) == 0x80 ? k - 2 : k - 1;
    if (letterAt(at)) {
      end = k;
      return;
    }
    k = at;
  }
}

bool qmConvertCaseLineInto(int command, const wchar_t* line, long long length, const qmLineWindow& window,
                           const std::vector<long long>& tabStops, wchar_t& previous, wchar_t* o, long long base,
                           std::vector<qmTextRun>& runs) {
  const size_t runsBefore = runs.size();
  if (length <= 0) return false;
  // line[i] goes to o[i]: every o[i] is written below.
  long long column = 0, i = 0;
  const bool columns = window.columnStart > 0 || window.columnEnd < qmCONVERT_ALL_COLUMNS;
  auto advance = [&](wchar_t c) {
    if (columns) column += c == L'\t' ? qmTabCells(column, tabStops) : 1;
  };
  for (; i < length && (i < window.skip || column < window.columnStart); ++i) {
    advance(line[i]);
    o[i] = line[i];
    previous = line[i];
  }
  long long runStart = -1;
  // Joined runs: [joinStart, joinEnd) gathers runs while nothing in it is beyond ASCII or 0;
  // `other` is the last such character seen.
  const bool join = window.joinAsciiRuns;
  long long joinStart = -1, joinEnd = -1, other = -1;
  auto flushJoined = [&]() {
    if (joinStart >= 0) qmAddTextRun(runs, joinStart, joinEnd - joinStart, base + joinStart, joinEnd - joinStart);
    joinStart = -1;
  };
  // Called a word: inlined into the loops below.
  auto addRun = [&](long long from, long long to) QM_CASE_RUN_INLINE {
    if (join) {
      if (joinStart >= 0 && other >= joinEnd) flushJoined();
      if (other < from) {
        if (joinStart < 0) joinStart = from;
        joinEnd = to;
        return;
      }
    }
    qmAddTextRun(runs, from, to - from, base + from, to - from);
  };
  // Upper and lower case outside a column block: a stretch of ASCII is converted in a loop of
  // its own (the rules are those of the ASCII branch below).
  const bool asciiStretches = !columns && (command == qmCMD_UPPER_CASE || command == qmCMD_LOWER_CASE);
  const wchar_t caseBit = command == qmCMD_UPPER_CASE ? 0 : 0x20;
  // The usual line of a large conversion, ASCII other than 0 to its end with its runs joined,
  // gives one run from its first letter to its last: decided in one pass, before the tables of
  // the other characters are looked up. Any other line goes through the loop below from the
  // same start, which writes the output again.
  if (asciiStretches && join && i < length) {
    long long first = -1, end = -1;
    if (CaseAsciiJoinedSpan(line, i, length, caseBit, o, first, end)) {
      if (first >= 0) qmAddTextRun(runs, first, end - first, base + first, end - first);
      previous = line[length - 1];
      return runs.size() > runsBefore;
    }
  }
  const CaseCached* cache = CaseCache();
  const uint32_t* stretchTable = asciiStretches ? CaseStretchTable(caseBit != 0) : nullptr;
  for (; i < length && column < window.columnEnd; ++i) {
    if (asciiStretches && uint32_t(line[i]) < 0x80) {
      long long j = i;
      // One ASCII character; false at the first other one.
      auto asciiStep = [&]() QM_CASE_RUN_INLINE {
        const wchar_t c = line[j];
        if (uint32_t(c) >= 0x80) return false;
        if (uint32_t((c | 0x20) - L'a') < 26) {
          if (runStart < 0) runStart = j;
          o[j] = wchar_t((c & ~0x20) | caseBit);
        } else {
          if (runStart >= 0) {
            addRun(runStart, j);
            runStart = -1;
          }
          if (c == 0) other = j;
          o[j] = c;
        }
        return true;
      };
      // A short stretch (a blank or a number between other letters) ends before the steps of
      // sixteen are tried.
      const long long shortEnd = std::min(length, j + 8);
      while (j < shortEnd && asciiStep()) ++j;
      const bool longStretch = j == shortEnd;
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
      // Sixteen characters at a time while all are ASCII: the letters mapped in place, the
      // runs found from where the letter mask changes.
      const __m128i high = _mm_set1_epi32(~0x7F), bit = _mm_set1_epi32(0x20), set = _mm_set1_epi32(caseBit);
      const __m128i a = _mm_set1_epi32(L'a'), below = _mm_set1_epi32(-1), past = _mm_set1_epi32(26);
      for (; longStretch && j + 16 <= length; j += 16) {
        __m128i v[4];
        __m128i over = _mm_setzero_si128();
        // A 0 ends the block too: the loop below marks it for the joined runs.
        for (int k = 0; k < 4; ++k) {
          v[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + j + 4 * k));
          over = _mm_or_si128(over, _mm_or_si128(_mm_and_si128(v[k], high), _mm_cmpeq_epi32(v[k], _mm_setzero_si128())));
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(over, _mm_setzero_si128())) != 0xFFFF) break;
        uint32_t mask = 0;
        for (int k = 0; k < 4; ++k) {
          const __m128i t = _mm_sub_epi32(_mm_or_si128(v[k], bit), a);
          const __m128i letter = _mm_and_si128(_mm_cmpgt_epi32(t, below), _mm_cmplt_epi32(t, past));
          const __m128i mapped = _mm_or_si128(_mm_andnot_si128(_mm_and_si128(letter, bit), v[k]),
                                              _mm_and_si128(letter, set));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(o + j + 4 * k), mapped);
          mask |= uint32_t(_mm_movemask_ps(_mm_castsi128_ps(letter))) << (4 * k);
        }
        if (join) {
          // The block is ASCII other than 0: its runs join the group, from the first letter
          // (or the run still open) to the last; a run open from before that holds other
          // characters ends on its own first.
          uint32_t letters = mask;
          if (runStart >= 0 && other >= runStart) {
            const uint32_t ends = ~letters & 0xFFFFu;
            if (ends == 0) continue;
            const int end = __builtin_ctz(ends);
            addRun(runStart, j + end);
            runStart = -1;
            letters &= ~((1u << end) - 1u);
          }
          const bool open = runStart >= 0;
          const uint32_t gaps = ~letters & 0xFFFFu;
          if (letters == 0) {
            if (open) addRun(runStart, j);
            runStart = -1;
          } else if (gaps == 0) {
            if (!open) runStart = j;
          } else if ((letters & 0x8000u) == 0) {
            addRun(open ? runStart : j + __builtin_ctz(letters), j + 32 - __builtin_clz(letters));
            runStart = -1;
          } else {
            // The block ends inside a run, which stays open from its first letter.
            const int tail = 32 - __builtin_clz(gaps);
            const uint32_t before = letters & ((1u << tail) - 1u);
            if (before != 0)
              addRun(open ? runStart : j + __builtin_ctz(letters), j + 32 - __builtin_clz(before));
            else if (open)
              addRun(runStart, j);
            runStart = j + tail;
          }
          continue;
        }
        for (int k = 0; k < 16;) {
          const uint32_t wanted = (runStart < 0 ? mask : ~mask & 0xFFFFu) >> k;
          if (wanted == 0) break;
          k += __builtin_ctz(wanted);
          if (runStart < 0) {
            runStart = j + k;
          } else {
            addRun(runStart, j + k);
            runStart = -1;
          }
        }
      }
#endif
      if (longStretch)
        while (j < length && asciiStep()) ++j;
      previous = line[j - 1];
      i = j - 1;
      continue;
    }
    if (asciiStretches && uint32_t(line[i]) < kCaseCachedEnd) {
      // A stretch of characters of the cache beyond ASCII (Cyrillic or Greek words), by the
      // rules of the cache branch below: each is an other character for the joined runs.
      // (A run ending inside the stretch is added with the character before its end as the
      // last other one; the stretch's last character is that afterwards.)
      long long j = i;
      for (; j < length; ++j) {
        const uint32_t c = uint32_t(line[j]);
        if (c - 0x80u >= kCaseCachedEnd - 0x80u) break;
        const uint32_t k = stretchTable[c];
        o[j] = wchar_t(k & ~kCaseLetterBit);
        if (k & kCaseLetterBit) {
          if (runStart < 0) runStart = j;
        } else if (runStart >= 0) {
          if (j > i) other = j - 1;
          addRun(runStart, j);
          runStart = -1;
        }
      }
      other = j - 1;
      previous = line[j - 1];
      i = j - 1;
      continue;
    }
    const wchar_t c = line[i];
    bool letter;
    wchar_t mapped;
    if (uint32_t(c) < 0x80) {
      // ASCII by arithmetic, as the general rules give it.
      const bool lower = c >= L'a' && c <= L'z', upper = c >= L'A' && c <= L'Z';
      letter = lower || upper;
      const wchar_t raised = wchar_t(c & ~0x20), lowered = wchar_t(c | 0x20);
      mapped = c;
      if (letter) {
        switch (command) {
          case qmCMD_UPPER_CASE: mapped = raised; break;
          case qmCMD_LOWER_CASE: mapped = lowered; break;
          case qmCMD_INVERT_CASE: mapped = lower ? raised : lowered; break;
          case qmCMD_CAPITALIZE: mapped = !IsAlpha(previous) && previous != L'\'' ? raised : lowered; break;
          default: break;
        }
      }
    } else if (uint32_t(c) < kCaseCachedEnd) {
      // The same rules from the cache.
      const CaseCached& k = cache[uint32_t(c)];
      letter = k.isUpper || k.isLower;
      mapped = c;
      if (asciiStretches) {
        // A character that is no letter is its own upper and lower form.
        mapped = caseBit ? k.lower : k.upper;
      } else if (letter) {
        switch (command) {
          case qmCMD_UPPER_CASE: mapped = k.upper; break;
          case qmCMD_LOWER_CASE: mapped = k.lower; break;
          case qmCMD_INVERT_CASE: mapped = k.isLower ? k.upper : k.lower; break;
          case qmCMD_CAPITALIZE: mapped = !IsAlpha(previous) && previous != L'\'' ? k.upper : k.lower; break;
          default: break;
        }
      }
    } else {
      letter = IsAlpha(c);
      mapped = qmCaseMapChar(command, c, previous);
    }
    if (!letter && runStart >= 0) {
      addRun(runStart, i);
      runStart = -1;
    }
    if (uint32_t(c) - 1u >= 0x7Fu) other = i;
    if (letter && runStart < 0) runStart = i;
    o[i] = mapped;
    previous = c;
    advance(c);
  }
  if (runStart >= 0) addRun(runStart, i);
  flushJoined();
  if (i < length) {
    std::copy(line + i, line + length, o + i);
    previous = line[length - 1];
  }
  return runs.size() > runsBefore;
}
