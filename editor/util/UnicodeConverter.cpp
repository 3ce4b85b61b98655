// Conversions between wide text and encoded bytes through ICU. ICU works in UTF-16; wide text
// is UTF-32, so both directions pass through a UTF-16 buffer. No byte is lost in decoding: each
// byte that cannot be decoded becomes its stand-in character (see the header), and encoding
// turns each stand-in back into its byte. Characters the target encoding cannot hold become
// ICU's substitution bytes.
#include "UnicodeConverter.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#ifdef __SSE2__
#include <emmintrin.h>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#endif

#include <unicode/ucnv_cb.h>
#include <unicode/ustring.h>

#include "AsciiText.h"
#include "LargePages.h"
#include "PlainTable.h"
#include "ProcessorFeatures.h"
#include "SimpleLogger.h"
#include "ZeroedRoom.h"
#include "korUnheldCharacters.h"
#include "korUtf16.h"
#include "korUtf8.h"

namespace {

inline bool IsLead(UChar c) { return (c & 0xFC00) == 0xD800; }
inline bool IsTrail(UChar c) { return (c & 0xFC00) == 0xDC00; }

// Writes one Unicode scalar value at b[k], advancing k.
inline void PutUtf8(uint32_t c, unsigned char* b, size_t& k) { k += size_t(kor::EncodeUtf8(c, b + k)); }

// The leading units of units[0..count) that are characters of their own, neither surrogates
// nor, with zeroStops, zero, widened eight at a time to `to`; their offsets, when asked, are
// unitOffsets' plus shift. A block stops at a unit ICU gave no offset (-1, a character begun by
// bytes of an earlier call). Answers the units taken, a multiple of eight; the rest are for the
// unit-by-unit step.
size_t WidenPlainUnits(const UChar* units, size_t count, const int32_t* unitOffsets, wchar_t* to,
                       int* offsets, int32_t shift, bool zeroStops) {
  size_t n = 0;
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
  const __m128i zero = _mm_setzero_si128();
  const __m128i surrogateBits = _mm_set1_epi16(static_cast<short>(0xF800));
  const __m128i surrogate = _mm_set1_epi16(static_cast<short>(0xD800));
  const __m128i shiftBy = _mm_set1_epi32(shift);
  for (; n + 8 <= count; n += 8) {
    const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + n));
    __m128i stop = _mm_cmpeq_epi16(_mm_and_si128(u, surrogateBits), surrogate);
    if (zeroStops) stop = _mm_or_si128(stop, _mm_cmpeq_epi16(u, zero));
    __m128i offLow = zero, offHigh = zero;
    if (offsets) {
      offLow = _mm_loadu_si128(reinterpret_cast<const __m128i*>(unitOffsets + n));
      offHigh = _mm_loadu_si128(reinterpret_cast<const __m128i*>(unitOffsets + n + 4));
      stop = _mm_or_si128(stop, _mm_packs_epi32(_mm_srai_epi32(offLow, 31), _mm_srai_epi32(offHigh, 31)));
    }
    if (_mm_movemask_epi8(stop) != 0) break;
    __m128i* d = reinterpret_cast<__m128i*>(to + n);
    _mm_storeu_si128(d, _mm_unpacklo_epi16(u, zero));
    _mm_storeu_si128(d + 1, _mm_unpackhi_epi16(u, zero));
    if (!offsets) continue;
    __m128i* o = reinterpret_cast<__m128i*>(offsets + n);
    _mm_storeu_si128(o, _mm_add_epi32(offLow, shiftBy));
    _mm_storeu_si128(o + 1, _mm_add_epi32(offHigh, shiftBy));
  }
#else
  (void)units, (void)count, (void)unitOffsets, (void)to, (void)offsets, (void)shift, (void)zeroStops;
#endif
  return n;
}

// UTF-16 units needed for `count` code points; counts a value beyond U+FFFF as two.
size_t Utf16Length(const wchar_t* text, size_t count) {
  size_t units = count;
  for (size_t i = 0; i < count; ++i)
    if (static_cast<uint32_t>(text[i]) > 0xFFFF) ++units;
  return units;
}

UConverter* OpenConverter(qmFileEncoding encoding, UErrorCode& error) {
  const std::string name = GetICUConverterNameNarrow(encoding);
  if (name.empty()) {  // ids without a converter: ICU would open its default converter
    error = U_ILLEGAL_ARGUMENT_ERROR;
    return nullptr;
  }
  UConverter* cnv = ucnv_open(name.c_str(), &error);
  if (U_FAILURE(error)) {
    if (cnv) ucnv_close(cnv);
    return nullptr;
  }
  return cnv;
}

// A plain object converts one range a call, and opening an ICU converter costs more than
// converting a line of text. So each thread keeps the converter of its last plain call in each
// direction and hands it out again, reset, for the same encoding.
struct IdleConverters {
  UConverter* cnv[2] = {nullptr, nullptr};
  qmFileEncoding encoding[2] = {qmENCODING_NONE, qmENCODING_NONE};
  qmFileEncoding lent[2] = {qmENCODING_NONE, qmENCODING_NONE};  // encoding of the one in use
  ~IdleConverters() {
    for (UConverter* c : cnv)
      if (c) ucnv_close(c);
  }
};

IdleConverters& Idle() {
  thread_local IdleConverters idle;
  return idle;
}

UConverter* TakeConverter(qmFileEncoding encoding, bool toUnicode, UErrorCode& error) {
  IdleConverters& idle = Idle();
  const int k = toUnicode ? 1 : 0;
  idle.lent[k] = encoding;
  if (idle.cnv[k] && idle.encoding[k] == encoding) {
    UConverter* cnv = idle.cnv[k];
    idle.cnv[k] = nullptr;
    return cnv;
  }
  return OpenConverter(encoding, error);
}

void ReturnConverter(UConverter* cnv, bool toUnicode) {
  IdleConverters& idle = Idle();
  const int k = toUnicode ? 1 : 0;
  ucnv_reset(cnv);
  if (idle.cnv[k]) ucnv_close(idle.cnv[k]);
  idle.cnv[k] = cnv;
  idle.encoding[k] = idle.lent[k];
}

// Per-thread working space that grows to the largest request and is kept for the next call,
// unless it grew beyond a few megabytes.
template <typename T>
struct Scratch {
  T* data = nullptr;
  size_t size = 0;
  ~Scratch() { delete[] data; }
  void Reserve(size_t n) {
    if (n <= size && data) return;
    delete[] data;
    data = nullptr;
    size = 0;
    data = new T[n ? n : 1];
    size = n;
  }
  void Release() {
    if (size * sizeof(T) > kKeep) {
      delete[] data;
      data = nullptr;
      size = 0;
    }
  }
  static constexpr size_t kKeep = 16 * 1024 * 1024;
};

Scratch<wchar_t>& WideScratch() {
  thread_local Scratch<wchar_t> s;
  return s;
}
Scratch<int>& OffsetScratch() {
  thread_local Scratch<int> s;
  return s;
}
Scratch<UChar>& UnitScratch() {
  thread_local Scratch<UChar> s;
  return s;
}
Scratch<int32_t>& UnitOffsetScratch() {
  thread_local Scratch<int32_t> s;
  return s;
}

// Encodings whose converters carry a shift state from one character to the next.
bool IsStateful(UConverter* cnv) {
  switch (ucnv_getType(cnv)) {
    case UCNV_ISO_2022:
    case UCNV_ISCII:
    case UCNV_HZ:
    case UCNV_EBCDIC_STATEFUL:
    case UCNV_UTF7:
    case UCNV_IMAP_MAILBOX:
    case UCNV_SCSU:
    case UCNV_BOCU1:
      return true;
    default:
      return false;
  }
}

// Room for the output of `units` UTF-16 units, plus the bytes a stateful encoding needs to
// return to its initial state at the end.
size_t ByteBudget(qmFileEncoding encoding, size_t units) {
  return units * static_cast<size_t>(GetMaxCharSize(encoding)) + 16;
}

// Decoding: each byte of an illegal, unassigned or cut sequence becomes its stand-in.
void ToStandIns(const void*, UConverterToUnicodeArgs* args, const char* codeUnits, int32_t length,
                UConverterCallbackReason reason, UErrorCode* err) {
  if (reason > UCNV_IRREGULAR) return;  // reset, close, clone
  *err = U_ZERO_ERROR;
  for (int32_t i = 0; i < length && U_SUCCESS(*err); ++i) {
    const UChar unit = static_cast<UChar>(qmStandInFirst + static_cast<unsigned char>(codeUnits[i]));
    ucnv_cbToUWriteUChars(args, &unit, 1, i, err);
  }
}

// Encoding: a stand-in is written back as its byte; other characters the encoding cannot hold
// get the substitution bytes.
void FromStandIns(const void* context, UConverterFromUnicodeArgs* args, const UChar* codeUnits,
                  int32_t length, UChar32 codePoint, UConverterCallbackReason reason, UErrorCode* err) {
  if (reason <= UCNV_IRREGULAR && IsStandIn(codePoint)) {
    *err = U_ZERO_ERROR;
    const char byte = static_cast<char>(codePoint - qmStandInFirst);
    ucnv_cbFromUWriteBytes(args, &byte, 1, 0, err);
    return;
  }
  UCNV_FROM_U_CALLBACK_SUBSTITUTE(context, args, codeUnits, length, codePoint, reason, err);
}

void InstallStandIns(UConverter* cnv, bool toUnicode) {
  UErrorCode status = U_ZERO_ERROR;
  if (toUnicode) ucnv_setToUCallBack(cnv, ToStandIns, nullptr, nullptr, nullptr, &status);
  else ucnv_setFromUCallBack(cnv, FromStandIns, nullptr, nullptr, nullptr, &status);
}

// Whether a fresh converter turns bytes[0..length) into exactly the code points of their own
// values, one a byte, flushing at the end.
bool DecodesAsTheirValues(UConverter* cnv, const char* bytes, int32_t length) {
  ucnv_resetToUnicode(cnv);
  UChar units[128 + 16];
  UChar* t = units;
  const char* s = bytes;
  UErrorCode status = U_ZERO_ERROR;
  ucnv_toUnicode(cnv, &t, units + sizeof units / sizeof units[0], &s, bytes + length, nullptr, true, &status);
  if (U_FAILURE(status) || s != bytes + length || t - units != length) return false;
  for (int32_t i = 0; i < length; ++i)
    if (units[i] != static_cast<unsigned char>(bytes[i])) return false;
  return true;
}

}  // namespace

// The 128 bytes converted together give their own values, one character a byte: none of them
// began a longer sequence. Learnt once per encoding.
bool DecodesAsciiAsItself(qmFileEncoding encoding) {
  static std::atomic<signed char> known[qmENCODING_LAST + 1];
  if (encoding <= qmENCODING_NONE || encoding > qmENCODING_LAST) return false;
  const signed char answer = known[encoding].load(std::memory_order_relaxed);
  if (answer != 0) return answer > 0;
  bool yes = false;
  UErrorCode error = U_ZERO_ERROR;
  if (UConverter* cnv = OpenConverter(encoding, error)) {
    InstallStandIns(cnv, true);
    char ascii[128];
    for (int b = 0; b < 128; ++b) ascii[b] = static_cast<char>(b);
    yes = !IsStateful(cnv) && DecodesAsTheirValues(cnv, ascii, 128);
    ucnv_close(cnv);
  }
  known[encoding].store(yes ? 1 : -1, std::memory_order_relaxed);
  return yes;
}

// --- qmUnicodeConverter ----------------------------------------------------------------------

qmUnicodeConverter::qmUnicodeConverter(bool stream) : error(U_ZERO_ERROR), stream(stream) {}

qmUnicodeConverter::~qmUnicodeConverter() {
  if (toCnv) ucnv_close(toCnv);
  if (fromCnv) ucnv_close(fromCnv);
}

UConverter* qmUnicodeConverter::Acquire(qmFileEncoding encoding, bool toUnicode) {
  if (!stream) {
    UConverter* cnv = TakeConverter(encoding, toUnicode, error);
    if (cnv) InstallStandIns(cnv, toUnicode);
    return cnv;
  }
  UConverter*& held = toUnicode ? toCnv : fromCnv;
  qmFileEncoding& heldEncoding = toUnicode ? toEncoding : fromEncoding;
  if (held && heldEncoding == encoding) return held;
  if (held) ucnv_close(held);
  held = OpenConverter(encoding, error);
  heldEncoding = encoding;
  if (held) InstallStandIns(held, toUnicode);
  if (toUnicode) {
    toPending = 0;
    toCarry.clear();
    toStateful = held && IsStateful(held);
  }
  return held;
}

void qmUnicodeConverter::Release(UConverter* cnv, bool toUnicode, bool flush) {
  if (!stream) {
    ReturnConverter(cnv, toUnicode);
    return;
  }
  if (flush) {  // the stream ended: the next call starts a new one
    if (toUnicode) {
      ucnv_resetToUnicode(cnv);
      toPending = 0;
      toCarry.clear();
    } else {
      ucnv_resetFromUnicode(cnv);
    }
  }
}

bool qmUnicodeConverter::ToUnicode(qmFileEncoding encoding, const char* source,
                                   const char* sourceLimit, wchar_t* target,
                                   const wchar_t* targetLimit, long long& consumed,
                                   long long& produced, int* offsets) {
  return ToUnicode(encoding, source, sourceLimit, target, targetLimit, consumed, produced, offsets,
                   false);
}

bool qmUnicodeConverter::ToUnicode(qmFileEncoding encoding, const char* source,
                                   const char* sourceLimit, wchar_t* target,
                                   const wchar_t* targetLimit, long long& consumed,
                                   long long& produced, int* offsets, bool flush) {
  consumed = produced = 0;
  if (U_FAILURE(error)) return false;
  const size_t n = targetLimit > target ? static_cast<size_t>(targetLimit - target) : 0;

  UConverter* cnv = Acquire(encoding, true);
  if (!cnv) return false;

  // Stateless encodings in a stream: the bytes of a character cut at the end of the previous
  // block are kept here and put before this block, so every offset is counted within one
  // buffer. Stateful encodings keep their shift state, and those bytes, inside ICU.
  const bool carryHere = stream && !toStateful;
  std::string joined;
  const char* from = source;
  const char* fromLimit = sourceLimit;
  const int carried = carryHere ? static_cast<int>(toCarry.size()) : 0;
  if (carried > 0) {
    joined.reserve(toCarry.size() + (sourceLimit - source));
    joined.assign(toCarry);
    joined.append(source, sourceLimit);
    from = joined.data();
    fromLimit = joined.data() + joined.size();
  }
  const int pendingBefore = stream && toStateful ? toPending : 0;

  // UTF-8 with nothing held from an earlier block: its leading well-formed characters are
  // decoded here, with their offsets and zeros as ICU gives them; ICU converts from the first
  // byte that does not begin a whole well-formed character on (an invalid byte, or one cut by
  // the end), so such bytes give what they always gave, with room for what is left.
  // Other encodings that decode ASCII as itself, in their initial state: the leading ASCII
  // bytes (up to a zero, which may want its stand-in) are widened here, and ICU converts from
  // the first byte of 0x80 or above on, as it would have after them.
  size_t direct = 0, directChars = 0;
  if (carried == 0 && pendingBefore == 0) {
    const size_t head = std::min(static_cast<size_t>(fromLimit - from), n);
    if (encoding == qmENCODING_UTF8) {
      direct = DecodeWellFormedUtf8Prefix(from, head, target, offsets,
                                          static_cast<wchar_t>(zeroStandIns ? qmZeroStandIn : 0), directChars);
    } else if (head > 0 && static_cast<unsigned char>(*from) < 0x80 && DecodesAsciiAsItself(encoding)) {
      direct = directChars = WidenAsciiPrefix(from, head, target);
      if (offsets)
        for (size_t i = 0; i < direct; ++i) offsets[i] = static_cast<int>(i);
    }
    from += direct;
  }

  Scratch<UChar>& unitSpace = UnitScratch();
  Scratch<int32_t>& unitOffsetSpace = UnitOffsetScratch();
  const size_t room = n - directChars;
  unitSpace.Reserve(room);
  if (offsets) unitOffsetSpace.Reserve(room);
  struct ReleaseScratch {
    Scratch<UChar>& a;
    Scratch<int32_t>& b;
    ~ReleaseScratch() { a.Release(); b.Release(); }
  } releaseScratch{unitSpace, unitOffsetSpace};
  UChar* const units = unitSpace.data;
  int32_t* const unitOffsets = offsets ? unitOffsetSpace.data : nullptr;

  UChar* t = units;
  const char* s = from;
  ucnv_toUnicode(cnv, &t, units + room, &s, fromLimit, unitOffsets, flush, &error);
  long long taken = s - from;
  UErrorCode countStatus = U_ZERO_ERROR;
  int pending = flush ? 0 : ucnv_toUCountPending(cnv, &countStatus);
  if (U_FAILURE(countStatus) || pending < 0 || pending > taken) pending = 0;
  if (!stream) {
    taken -= pending;  // a character cut off at the end stays for the caller's next block
  } else if (carryHere) {
    toCarry.assign(fromLimit - pending, fromLimit);
    ucnv_resetToUnicode(cnv);  // the held bytes live in toCarry now
    taken = sourceLimit - source - static_cast<long long>(direct);
  } else {
    toPending = pending;
  }
  Release(cnv, true, flush);
  consumed = static_cast<long long>(direct) + taken;
  if (U_FAILURE(error)) return false;

  // UTF-16 to UTF-32, keeping the byte offset of each code point's first unit. ICU gives -1
  // to a character begun by bytes of the previous call.
  const size_t count = static_cast<size_t>(t - units);
  size_t k = directChars;
  const int32_t shift = static_cast<int32_t>(direct) - carried;
  for (size_t i = 0; i < count; ++i, ++k) {
    // Characters of their own go a block at a time; the unit where a block stops, and the
    // last few, take the step below.
    const size_t plain = WidenPlainUnits(units + i, count - i, unitOffsets ? unitOffsets + i : nullptr, target + k,
                                         offsets ? offsets + k : nullptr, shift, zeroStandIns);
    i += plain;
    k += plain;
    if (i == count) break;
    const UChar c = units[i];
    const size_t first = i;
    if ((c & 0xF800) != 0xD800) {
      target[k] = static_cast<wchar_t>(c == 0 && zeroStandIns ? qmZeroStandIn : c);
    } else if (IsLead(c) && i + 1 < count && IsTrail(units[i + 1])) {
      target[k] = static_cast<wchar_t>(0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else if (IsStandIn(c)) {
      target[k] = static_cast<wchar_t>(c);
    } else {
      error = U_INVALID_CHAR_FOUND;
      produced = static_cast<long long>(k);
      return false;
    }
    if (offsets) {
      const int32_t off = unitOffsets[first];
      offsets[k] = off >= 0 ? off - carried + static_cast<int32_t>(direct) : -pendingBefore;
    }
  }
  produced = static_cast<long long>(k);
  return true;
}

bool qmUnicodeConverter::FromUnicode(qmFileEncoding encoding, const wchar_t* source,
                                     const wchar_t* sourceLimit, char* target,
                                     const char* targetLimit, long long& consumed,
                                     long long& produced, int* offsets) {
  // A single call converts a complete text: stateful encodings end in their initial state.
  return FromUnicode(encoding, source, sourceLimit, target, targetLimit, consumed, produced, offsets,
                     true);
}

bool qmUnicodeConverter::FromUnicode(qmFileEncoding encoding, const wchar_t* source,
                                     const wchar_t* sourceLimit, char* target,
                                     const char* targetLimit, long long& consumed,
                                     long long& produced, int* offsets, bool flush) {
  consumed = produced = 0;
  if (U_FAILURE(error)) return false;
  const size_t n = sourceLimit > source ? static_cast<size_t>(sourceLimit - source) : 0;
  std::unique_ptr<UChar[]> units;
  try {
    units.reset(new UChar[2 * n + 1]);
  } catch (const std::exception& e) {
    SimpleLogger(__FILE__, __LINE__, true)("Out of memory converting text: %s", e.what());
    error = U_MEMORY_ALLOCATION_ERROR;
    return false;
  }
  size_t count = 0;
  for (size_t i = 0; i < n; ++i) {
    const uint32_t cp = static_cast<uint32_t>(source[i]);
    if (cp == qmZeroStandIn) {
      units[count++] = 0;
      continue;
    }
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF && !IsStandIn(cp))) {  // no Unicode scalar value
      error = U_INVALID_CHAR_FOUND;
      return false;
    }
    if (cp > 0xFFFF) {
      units[count++] = static_cast<UChar>(0xD7C0 + (cp >> 10));
      units[count++] = static_cast<UChar>(0xDC00 | (cp & 0x3FF));
    } else {
      units[count++] = static_cast<UChar>(cp);
    }
  }

  UConverter* cnv = Acquire(encoding, false);
  if (!cnv) return false;
  char* t = target;
  const UChar* s = units.get();
  ucnv_fromUnicode(cnv, &t, targetLimit, &s, units.get() + count, offsets, flush, &error);
  Release(cnv, false, flush);
  produced = t - target;
  const size_t unitsTaken = static_cast<size_t>(s - units.get());

  // Unit indices to character indices (they differ after a character beyond U+FFFF).
  if (count != n || unitsTaken != count) {
    std::vector<int> charOf(unitsTaken + 1);
    int c = 0;
    for (size_t u = 0; u < unitsTaken; ++u) {
      charOf[u] = c;
      if (!IsLead(units[u]) || u + 1 >= count) ++c;
      else charOf[++u] = c++;
    }
    consumed = c;
    if (offsets)
      for (long long j = 0; j < produced; ++j)
        if (offsets[j] >= 0 && static_cast<size_t>(offsets[j]) < unitsTaken) offsets[j] = charOf[offsets[j]];
  } else {
    consumed = static_cast<long long>(n);
  }
  return U_SUCCESS(error);
}

// --- qmStreamConverter -----------------------------------------------------------------------

namespace {

// Whether bytes[0..n) begin a UTF-16 character they do not hold whole: an odd byte, or a lead
// surrogate without the unit after it.
template <bool BigEndian>
bool Utf16CutOff(const unsigned char* bytes, size_t n) {
  if (n < 2) return true;
  const UChar u = static_cast<UChar>(BigEndian ? (bytes[0] << 8) | bytes[1] : bytes[0] | (bytes[1] << 8));
  return n < 4 && IsLead(u);
}

}  // namespace

qmStreamConverter::qmStreamConverter(qmFileEncoding sourceEncoding, qmFileEncoding targetEncoding) {
  source = OpenConverter(sourceEncoding, error);
  if (!source)
    throw std::invalid_argument("Invalid source encoding: " + GetICUConverterNameNarrow(sourceEncoding));
  target = OpenConverter(targetEncoding, error);
  if (!target) {
    ucnv_close(source);
    throw std::invalid_argument("Invalid target encoding: " + GetICUConverterNameNarrow(targetEncoding));
  }
  if (targetEncoding == qmENCODING_UTF8)
    directOrder = sourceEncoding == qmENCODING_UTF16LE ? 1 : sourceEncoding == qmENCODING_UTF16BE ? 2 : 0;
}

qmStreamConverter::~qmStreamConverter() {
  ucnv_close(source);
  ucnv_close(target);
}

bool qmStreamConverter::ConvertThrough(const char*& s, const char* limit, char*& t, const char* tgtLimit,
                                       bool flush) {
  // The converters and the pivot start fresh on the first call only, so a character or shift
  // state that spans two blocks converts as in one piece.
  ucnv_convertEx(target, source, &t, tgtLimit, &s, limit, pivot, &pivotSource, &pivotTarget,
                 pivot + sizeof(pivot) / sizeof(pivot[0]), !started, flush, &error);
  started = !flush;
  if (flush) pivotSource = pivotTarget = pivot;
  return U_SUCCESS(error);
}

bool qmStreamConverter::ConvertUtf16Directly(const char* src, const char* srcLimit, char* tgt, const char* tgtLimit,
                                             bool flush, long long& consumed, long long& produced) {
  const bool big = directOrder == 2;
  const unsigned char* s = reinterpret_cast<const unsigned char*>(src);
  const unsigned char* const end = reinterpret_cast<const unsigned char*>(srcLimit);
  unsigned char* t = reinterpret_cast<unsigned char*>(tgt);
  // Whole characters while the units are well formed: the bytes taken.
  auto run = [&](const unsigned char* p, size_t n) {
    size_t written = 0;
    const size_t room = static_cast<size_t>(reinterpret_cast<const unsigned char*>(tgtLimit) - t);
    const size_t units = big ? kor::Utf16ToUtf8Run<true>(p, n / 2, t, room, written)
                             : kor::Utf16ToUtf8Run<false>(p, n / 2, t, room, written);
    t += written;
    return 2 * units;
  };
  auto cutOff = [big](const unsigned char* p, size_t n) {
    return big ? Utf16CutOff<true>(p, n) : Utf16CutOff<false>(p, n);
  };
  bool direct = true;
  if (carried > 0) {
    // The character the last block cut off, completed with this block's first bytes.
    unsigned char joined[4];
    const size_t more = std::min<size_t>(4 - static_cast<size_t>(carried), static_cast<size_t>(end - s));
    std::memcpy(joined, carry, static_cast<size_t>(carried));
    std::memcpy(joined + carried, s, more);
    const size_t n = static_cast<size_t>(carried) + more;
    const size_t taken = run(joined, n);
    if (taken > 0) {
      s += taken - static_cast<size_t>(carried);
      carried = 0;
    } else if (cutOff(joined, n) && s + more == end) {
      std::memcpy(carry + carried, s, more);
      carried = static_cast<int>(n);
      s = end;
    } else {
      direct = false;
    }
  }
  if (direct && carried == 0 && s < end) {
    s += run(s, static_cast<size_t>(end - s));
    if (s < end && cutOff(s, static_cast<size_t>(end - s))) {
      std::memcpy(carry, s, static_cast<size_t>(end - s));
      carried = static_cast<int>(end - s);
      s = end;
    } else if (s < end) {
      direct = false;
    }
  }
  bool ok = true;
  if (!direct || (flush && carried > 0)) {
    // From here on the stream goes through the converters, which start at a character's
    // beginning and so give what they would have given for the whole stream.
    throughICU = true;
    char* out = reinterpret_cast<char*>(t);
    if (carried > 0) {
      const char* c = carry;
      ok = ConvertThrough(c, carry + carried, out, tgtLimit, flush && s == end);
      carried = 0;
    }
    const char* rest = reinterpret_cast<const char*>(s);
    if (ok && (rest < srcLimit || (flush && started))) ok = ConvertThrough(rest, srcLimit, out, tgtLimit, flush);
    s = reinterpret_cast<const unsigned char*>(rest);
    t = reinterpret_cast<unsigned char*>(out);
  }
  consumed = reinterpret_cast<const char*>(s) - src;
  produced = reinterpret_cast<char*>(t) - tgt;
  if (flush) throughICU = false;  // a new stream begins with the next call
  return ok;
}

bool qmStreamConverter::Convert(const char* src, const char* srcLimit, char* tgt, const char* tgtLimit,
                                bool flush, long long& consumed, long long& produced) {
  consumed = produced = 0;
  if (U_FAILURE(error)) return false;
  if (directOrder != 0 && !throughICU) return ConvertUtf16Directly(src, srcLimit, tgt, tgtLimit, flush, consumed, produced);
  char* t = tgt;
  const char* s = src;
  const bool ok = ConvertThrough(s, srcLimit, t, tgtLimit, flush);
  consumed = s - src;
  produced = t - tgt;
  if (flush) throughICU = false;
  return ok;
}

bool qmStreamConverter::StopAtUnheldCharacters() { return kor::StopAtUnheldCharacters(target); }

bool qmStreamConverter::StoppedAtUnheldCharacter() const {
  return kor::IsUnheldCharacter(error) && !StoppedAtUndecodableBytes();
}

bool qmStreamConverter::StopAtUndecodableBytes() {
  UErrorCode err = U_ZERO_ERROR;
  ucnv_setToUCallBack(source, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
  return U_SUCCESS(err);
}

bool qmStreamConverter::StoppedAtUndecodableBytes() const {
  if (error == U_TRUNCATED_CHAR_FOUND) return true;
  if (!kor::IsUnheldCharacter(error)) return false;
  // The decoder keeps the bytes it stopped at; the encoder's refusal leaves it none.
  char bytes[32];
  int8_t length = sizeof bytes;
  UErrorCode err = U_ZERO_ERROR;
  ucnv_getInvalidChars(source, bytes, &length, &err);
  return U_SUCCESS(err) && length > 0;
}

// Decodes the bytes as the stream converter does (a byte it cannot decode becomes U+FFFD) and
// tries each character on its own on a converter that stops where the target cannot hold it.
bool FindUnheldCharacter(qmFileEncoding source, qmFileEncoding target,
                         const std::function<long long(char*, size_t)>& read, long long& line, long long& column) {
  UErrorCode error = U_ZERO_ERROR;
  UConverter* decoder = OpenConverter(source, error);
  UConverter* encoder = decoder ? OpenConverter(target, error) : nullptr;
  std::unique_ptr<UConverter, void (*)(UConverter*)> closeDecoder(decoder, ucnv_close);
  std::unique_ptr<UConverter, void (*)(UConverter*)> closeEncoder(encoder, ucnv_close);
  if (!encoder || !kor::StopAtUnheldCharacters(encoder)) return false;
  const bool asciiHeld = DecodesAsciiAsItself(target);
  std::vector<char> in(1 << 16);
  std::vector<UChar> units(in.size() + 16);
  line = column = 1;
  bool afterCR = false;
  UChar lead = 0;  // the first half of a pair cut by the end of a block
  for (bool last = false; !last;) {
    const long long got = read(in.data(), in.size());
    if (got < 0) return false;
    last = got == 0;
    const char* s = in.data();
    UChar* t = units.data();
    error = U_ZERO_ERROR;
    ucnv_toUnicode(decoder, &t, units.data() + units.size(), &s, in.data() + got, nullptr, last, &error);
    if (U_FAILURE(error)) return false;
    for (const UChar* u = units.data(); u < t; ++u) {
      UChar pair[2] = {*u, 0};
      int32_t n = 1;
      if (lead) {
        pair[0] = lead, pair[1] = *u, n = 2;
        lead = 0;
      } else if (IsLead(*u)) {
        if (u + 1 == t && !last) {
          lead = *u;
          continue;
        }
        if (u + 1 < t && IsTrail(u[1])) pair[1] = *++u, n = 2;
      }
      const UChar c = pair[0];
      if (c == '\n' || c == '\r') {
        if (!(c == '\n' && afterCR)) ++line;
        column = 1;
        afterCR = c == '\r';
        continue;
      }
      afterCR = false;
      if (c >= 0x80 || !asciiHeld) {
        char bytes[32];
        error = U_ZERO_ERROR;
        ucnv_resetFromUnicode(encoder);
        ucnv_fromUChars(encoder, bytes, sizeof bytes, pair, n, &error);
        if (kor::IsUnheldCharacter(error)) return true;
      }
      ++column;
    }
  }
  return false;
}

bool FindUndecodableBytes(qmFileEncoding source, const std::function<long long(char*, size_t)>& read,
                          long long& line, long long& column) {
  UErrorCode error = U_ZERO_ERROR;
  UConverter* decoder = OpenConverter(source, error);
  std::unique_ptr<UConverter, void (*)(UConverter*)> closeDecoder(decoder, ucnv_close);
  if (!decoder) return false;
  ucnv_setToUCallBack(decoder, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
  if (U_FAILURE(error)) return false;
  std::vector<char> in(1 << 16);
  // A byte of any code page gives at most two units.
  std::vector<UChar> units(2 * in.size() + 16);
  line = column = 1;
  bool afterCR = false, afterLead = false;
  for (bool last = false; !last;) {
    const long long got = read(in.data(), in.size());
    if (got < 0) return false;
    last = got == 0;
    const char* s = in.data();
    UChar* t = units.data();
    error = U_ZERO_ERROR;
    ucnv_toUnicode(decoder, &t, units.data() + units.size(), &s, in.data() + got, nullptr, last, &error);
    const bool stopped = error == U_TRUNCATED_CHAR_FOUND || kor::IsUnheldCharacter(error);
    if (U_FAILURE(error) && !stopped) return false;
    // The units before the stop are whole characters; a pair counts once.
    for (const UChar* u = units.data(); u < t; ++u) {
      const UChar c = *u;
      if (c == '\n' || c == '\r') {
        if (!(c == '\n' && afterCR)) ++line;
        column = 1;
        afterCR = c == '\r';
        afterLead = false;
        continue;
      }
      afterCR = false;
      if (!(IsTrail(c) && afterLead)) ++column;
      afterLead = IsLead(c);
    }
    if (stopped) return true;
  }
  return false;
}

// --- free functions --------------------------------------------------------------------------

namespace {

// Characters below U+0800 (one or two bytes each) are counted a block at a time and written
// without a branch per character, which a text that mixes ASCII with Latin letters (a hex
// dump's character column) would mispredict. A text of such characters only is written so from
// end to end; any other text so block by block, each block of such characters only.
constexpr size_t kUtf8Block = 8;

// Whether every character of text[0..count) lies below U+0800, with the count of those of two
// bytes.
bool Utf8AllShort(const wchar_t* text, size_t count, size_t& twoByte) {
  uint32_t any = 0;
  size_t two = 0, i = 0;
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
  // A block at a time: the characters' bits gathered, and in each lane the characters below
  // U+0080 counted (a compare gives -1 for each), in pieces short enough that no lane overflows.
  static_assert(kUtf8Block == 8, "a block is two loads of four characters");
  const __m128i high = _mm_set1_epi32(~0x7F), zero = _mm_setzero_si128();
  __m128i bits = zero;
  while (i + kUtf8Block <= count) {
    const size_t from = i, end = i + std::min(count - i, size_t(1) << 24) / kUtf8Block * kUtf8Block;
    __m128i ascii = zero;
    for (; i < end; i += kUtf8Block) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + 4));
      bits = _mm_or_si128(bits, _mm_or_si128(a, b));
      ascii = _mm_add_epi32(ascii, _mm_add_epi32(_mm_cmpeq_epi32(_mm_and_si128(a, high), zero),
                                                 _mm_cmpeq_epi32(_mm_and_si128(b, high), zero)));
    }
    alignas(16) int32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), ascii);
    two += (end - from) - size_t(-(int64_t(lanes[0]) + lanes[1] + lanes[2] + lanes[3]));
  }
  alignas(16) uint32_t gathered[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(gathered), bits);
  any = gathered[0] | gathered[1] | gathered[2] | gathered[3];
#endif
  for (; i + kUtf8Block <= count; i += kUtf8Block)
    for (size_t j = 0; j < kUtf8Block; ++j) {
      const uint32_t c = static_cast<uint32_t>(text[i + j]);
      any |= c;
      two += c >= 0x80;
    }
  for (; i < count; ++i) {
    const uint32_t c = static_cast<uint32_t>(text[i]);
    any |= c;
    two += c >= 0x80;
  }
  twoByte = two;
  return any < 0x800;
}

// Writes characters below U+0800 at b[k], advancing k: each writes two bytes, the second
// overwritten by the next character when the first was ASCII, so b needs room for two bytes
// a character.
inline void PutShortUtf8(const wchar_t* text, size_t from, size_t to, unsigned char* b, int* o, size_t& at) {
  // A local position: the byte stores could otherwise change `at` for all the compiler knows.
  size_t k = at;
  for (size_t i = from; i < to; ++i) {
    const uint32_t c = static_cast<uint32_t>(text[i]);
    const size_t two = c >= 0x80;
    b[k] = static_cast<unsigned char>(two ? 0xC0 | (c >> 6) : c);
    b[k + 1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    if (o) o[k] = o[k + 1] = static_cast<int>(i);
    k += 1 + two;
  }
  at = k;
}

// Bytes of one character in UTF-8; 0 for a character outside the Unicode scalar values.
size_t Utf8ScalarLength(uint32_t c) {
  if (c < 0x80) return 1;
  if (c < 0x800) return 2;
  if (c < 0xD800 || (c > 0xDFFF && c < 0x10000)) return 3;
  if (c > 0xFFFF && c <= 0x10FFFF) return 4;
  return 0;
}

// UTF-8 written directly, with each byte's character index in `offsets` when given: the bytes
// the converter gives for every Unicode scalar value. False, with `out` untouched, when a
// character is outside them (the surrogates, where the stand-ins of undecodable bytes and of
// zeros lie, or past U+10FFFF): such a text takes the converter's path.
// The UTF-8 bytes of text[0..count), blocks of characters below U+0800 counted at once;
// false when a value is no Unicode scalar value. `allShort`: whether every character is.
bool Utf8CountBytes(const wchar_t* text, size_t count, size_t& total, bool& allShort) {
  // ASCII alone, as most lines are: checked without counting two-byte characters (a text
  // holding a 0 goes the counting way, which gives the same).
  if (IsAsciiText(text, count)) {
    total = count;
    allShort = true;
    return true;
  }
  total = 0;
  allShort = Utf8AllShort(text, count, total);
  if (allShort) {
    total += count;
    return true;
  }
  total = 0;
  for (size_t i = 0; i < count;) {
    size_t two = 0;
    if (i + kUtf8Block <= count && Utf8AllShort(text + i, kUtf8Block, two)) {
      total += kUtf8Block + two;
      i += kUtf8Block;
      continue;
    }
    for (const size_t end = std::min(count, i + kUtf8Block); i < end; ++i) {
      const size_t n = Utf8ScalarLength(static_cast<uint32_t>(text[i]));
      if (n == 0) return false;
      total += n;
    }
  }
  return true;
}

// ASCII characters (each below 0x80) narrowed to their bytes, sixteen a step where SSE2 is there.
void NarrowAscii(const wchar_t* text, size_t count, unsigned char* b) {
  size_t j = 0;
#if defined(__SSE2__)
  static_assert(sizeof(wchar_t) == 4, "four characters to a vector");
  for (; j + 16 <= count; j += 16) {
    const __m128i* v = reinterpret_cast<const __m128i*>(text + j);
    // Values below 0x80 pass both saturating packs unchanged.
    const __m128i low = _mm_packs_epi32(_mm_loadu_si128(v), _mm_loadu_si128(v + 1));
    const __m128i high = _mm_packs_epi32(_mm_loadu_si128(v + 2), _mm_loadu_si128(v + 3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(b + j), _mm_packus_epi16(low, high));
  }
  // The rest of a longer text as the last sixteen, which overlap the steps before.
  if (j < count && count >= 16) {
    const __m128i* v = reinterpret_cast<const __m128i*>(text + count - 16);
    const __m128i low = _mm_packs_epi32(_mm_loadu_si128(v), _mm_loadu_si128(v + 1));
    const __m128i high = _mm_packs_epi32(_mm_loadu_si128(v + 2), _mm_loadu_si128(v + 3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(b + count - 16), _mm_packus_epi16(low, high));
    j = count;
  }
#endif
  for (; j < count; ++j) b[j] = static_cast<unsigned char>(text[j]);
}

// Whether the kUtf8Block characters at `text` are all ASCII; if so their bytes are written to b.
inline bool NarrowAsciiBlock(const wchar_t* text, unsigned char* b) {
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
  static_assert(kUtf8Block == 8, "a block is two loads of four characters");
  const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
  const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 4));
  const __m128i high = _mm_and_si128(_mm_or_si128(v0, v1), _mm_set1_epi32(~0x7F));
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(high, _mm_setzero_si128())) != 0xFFFF) return false;
  // Values below 0x80 pass both saturating packs unchanged.
  const __m128i units = _mm_packs_epi32(v0, v1);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(b), _mm_packus_epi16(units, units));
  return true;
#else
  uint32_t any = 0;
  for (size_t j = 0; j < kUtf8Block; ++j) any |= static_cast<uint32_t>(text[j]);
  if (any >= 0x80) return false;
  for (size_t j = 0; j < kUtf8Block; ++j) b[j] = static_cast<unsigned char>(text[j]);
  return true;
#endif
}

// The leading ASCII of a long text narrowed thirty-two characters a step, where the processor
// has the wider steps: answers how many characters it narrowed (a multiple of 32, stopping
// before the step that holds a character beyond ASCII); zero otherwise.
size_t NarrowAsciiSteps32(const wchar_t* text, size_t count, uint8_t* out);

// The UTF-8 of text[0..count) written at out[at..), `out` grown to hold it: see EncodeUtf8Direct.
// `scratch`: what `out` holds from `at` on is of no use to the caller, even when this fails.
template <typename Bytes>
bool EncodeUtf8Scalars(const wchar_t* text, size_t count, Bytes& out, size_t at, std::vector<int>* offsets,
                       bool scratch = false) {
  // ASCII alone, as most text is: narrowed while it is checked, in one pass, where the bytes
  // from `at` on are new ones or scratch (new ones are cut again when it is not ASCII: `out`
  // is as it was).
  if (!offsets && count >= 16 && (scratch || out.size() == at)) {
    qmReserveLarge(out, at + count);
    out.resize(at + count);
    uint8_t* to = reinterpret_cast<uint8_t*>(&out[0]) + at;
    const size_t narrowed = NarrowAsciiSteps32(text, count, to);
    if (NarrowByteText(text + narrowed, count - narrowed, to + narrowed, 0x80)) return true;
    if (!scratch) out.resize(at);
  }
  size_t total = 0;
  bool allShort = false;
  if (!Utf8CountBytes(text, count, total, allShort)) return false;
  qmReserveLarge(out, at + total);
  out.resize(at + total);
  if (offsets) {
    qmReserveLarge(*offsets, total);
    offsets->resize(total);
  }
  if (total == 0) return true;
  unsigned char* b = reinterpret_cast<unsigned char*>(&out[0]) + at;
  int* o = offsets ? offsets->data() : nullptr;
  size_t k = 0, i = 0;
  // ASCII alone: a byte a character.
  if (allShort && total == count) {
    NarrowAscii(text, count, b);
    if (o)
      for (size_t j = 0; j < count; ++j) o[j] = static_cast<int>(j);
    return true;
  }
  // The last character, which may have no room for two bytes, is written on its own below;
  // eight ASCII characters before it at a time are narrowed together.
  if (allShort) {
    for (; i + kUtf8Block < count; i += kUtf8Block) {
      if (NarrowAsciiBlock(text + i, b + k)) {
        if (o)
          for (size_t j = 0; j < kUtf8Block; ++j) o[k + j] = static_cast<int>(i + j);
        k += kUtf8Block;
      } else {
        PutShortUtf8(text, i, i + kUtf8Block, b, o, k);
      }
    }
    PutShortUtf8(text, i, count - 1, b, o, k);
    i = count - 1;
  }
  size_t two = 0;
  while (i < count) {
    if (i + kUtf8Block <= count && k + 2 * kUtf8Block <= total && Utf8AllShort(text + i, kUtf8Block, two)) {
      PutShortUtf8(text, i, i + kUtf8Block, b, o, k);
      i += kUtf8Block;
      continue;
    }
    for (const size_t end = std::min(count, i + kUtf8Block); i < end; ++i) {
      const size_t first = k;
      PutUtf8(static_cast<uint32_t>(text[i]), b, k);
      if (o)
        for (size_t j = first; j < k; ++j) o[j] = static_cast<int>(i);
    }
  }
  return true;
}

// Encodes `count` characters in one call into `out`, sized for the worst case and then cut to
// the bytes produced. False when the conversion fails (`out` keeps its worst-case size) or
// memory runs out.
template <typename Bytes>
bool EncodeAll(qmFileEncoding encoding, const wchar_t* text, size_t count, Bytes& out, long long& consumed,
               long long& produced, std::vector<int>* offsets) {
  try {
    // What `out` held is of no use: it becomes the converted text, or the converter's below.
    if (encoding == qmENCODING_UTF8 && EncodeUtf8Scalars(text, count, out, 0, offsets, true)) {
      consumed = static_cast<long long>(count);
      produced = static_cast<long long>(out.size());
      return true;
    }
    const size_t budget = ByteBudget(encoding, Utf16Length(text, count));
    out.assign(budget, 0);
    if (offsets) offsets->assign(budget, 0);
    qmUnicodeConverter cnv;
    if (!cnv.FromUnicode(encoding, text, text + count, &out[0], out.data() + out.size(), consumed, produced,
                         offsets ? offsets->data() : nullptr))
      return false;
    out.resize(static_cast<size_t>(produced));
    if (offsets) offsets->resize(static_cast<size_t>(produced));
    return true;
  } catch (const std::bad_alloc& e) {
    SimpleLogger(__FILE__, __LINE__, true)("Out of memory converting text: %s", e.what());
    return false;
  }
}

}  // namespace

long long Utf8DirectLength(const wchar_t* text, size_t count) {
  size_t total = 0;
  bool allShort = false;
  return Utf8CountBytes(text, count, total, allShort) ? static_cast<long long>(total) : -1;
}

bool EncodeUtf8Direct(const wchar_t* text, size_t count, std::vector<char>& bytes, std::vector<int>* offsets) {
  try {
    return EncodeUtf8Scalars(text, count, bytes, 0, offsets);
  } catch (const std::bad_alloc& e) {
    SimpleLogger(__FILE__, __LINE__, true)("Out of memory converting text: %s", e.what());
    return false;
  }
}

bool EncodeUtf8Direct(const wchar_t* text, size_t count, std::string& bytes) {
  try {
    return EncodeUtf8Scalars(text, count, bytes, 0, nullptr);
  } catch (const std::bad_alloc& e) {
    SimpleLogger(__FILE__, __LINE__, true)("Out of memory converting text: %s", e.what());
    return false;
  }
}

bool AppendUtf8Direct(const wchar_t* text, size_t count, std::vector<uint8_t>& bytes) {
  try {
    return EncodeUtf8Scalars(text, count, bytes, bytes.size(), nullptr);
  } catch (const std::bad_alloc& e) {
    SimpleLogger(__FILE__, __LINE__, true)("Out of memory converting text: %s", e.what());
    return false;
  }
}

bool AppendUtf8Direct(const wchar_t* text, size_t count, qmPlainTable<char>& bytes) {
  try {
    return EncodeUtf8Scalars(text, count, bytes, bytes.size(), nullptr);
  } catch (const std::bad_alloc& e) {
    SimpleLogger(__FILE__, __LINE__, true)("Out of memory converting text: %s", e.what());
    return false;
  }
}

bool ToUnicode(qmFileEncoding encoding, const std::vector<char>& bytes, std::vector<wchar_t>& text,
               long long& consumed, long long& produced, std::vector<int>* offsets) {
  return ToUnicode(encoding, bytes.data(), bytes.size(), text, consumed, produced, offsets);
}

bool ToUnicode(qmFileEncoding encoding, const char* bytes, size_t count, std::vector<wchar_t>& text,
               long long& consumed, long long& produced, std::vector<int>* offsets) {
  consumed = produced = 0;
  try {
    // Room for four characters per byte, or the text's whole length when that is longer. The
    // characters go to scratch space first, so only the produced ones are written into `text`.
    const size_t capacity = std::max(text.size(), 4 * count);
    Scratch<wchar_t>& out = WideScratch();
    Scratch<int>& outOffsets = OffsetScratch();
    out.Reserve(capacity);
    if (offsets) outOffsets.Reserve(capacity);
    qmUnicodeConverter cnv;
    const bool ok = cnv.ToUnicode(encoding, bytes, bytes + count, out.data, out.data + capacity, consumed, produced,
                                  offsets ? outOffsets.data : nullptr);
    if (!ok) {
      text.resize(capacity);
      if (offsets) offsets->resize(capacity);
    } else {
      text.assign(out.data, out.data + produced);
      if (offsets) offsets->assign(outOffsets.data, outOffsets.data + produced);
    }
    out.Release();
    outOffsets.Release();
    return ok;
  } catch (const std::exception& e) {  // bad_alloc, length_error
    SimpleLogger(__FILE__, __LINE__, true)("Out of memory converting text: %s", e.what());
    return false;
  }
}

bool FromUnicode(qmFileEncoding encoding, const std::vector<wchar_t>& text, std::vector<char>& bytes,
                 long long& consumed, long long& produced, std::vector<int>* offsets) {
  return FromUnicode(encoding, text, static_cast<long long>(text.size()), bytes, consumed, produced,
                     offsets);
}

bool FromUnicode(qmFileEncoding encoding, const std::vector<wchar_t>& text, long long count,
                 std::vector<char>& bytes, long long& consumed, long long& produced,
                 std::vector<int>* offsets) {
  if (text.empty()) return false;
  if (count < 0) count = 0;
  if (count > static_cast<long long>(text.size())) count = static_cast<long long>(text.size());
  return FromUnicode(encoding, text.data(), static_cast<size_t>(count), bytes, consumed, produced, offsets);
}

bool FromUnicode(qmFileEncoding encoding, const wchar_t* text, size_t count, std::vector<char>& bytes,
                 long long& consumed, long long& produced, std::vector<int>* offsets) {
  // The vector keeps its room: a caller converting piece after piece into one vector reuses it
  // (one that keeps the bytes long trims it itself).
  return EncodeAll(encoding, text, count, bytes, consumed, produced, offsets);
}

long long GetConvertedByteLength(qmFileEncoding encoding, const std::vector<wchar_t>& text, int count) {
  if (text.empty()) return 0;
  if (count < 0) count = 0;
  if (static_cast<size_t>(count) > text.size()) count = static_cast<int>(text.size());
  std::vector<char> buffer;
  long long consumed = 0, produced = 0;
  if (!EncodeAll(encoding, text.data(), static_cast<size_t>(count), buffer, consumed, produced, nullptr))
    return -1;
  return produced;
}

#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4 && defined(__GNUC__) && defined(__x86_64__)
#define QM_WIDEN_AVX2 1
namespace {

// Thirty-two bytes at `at` widened to thirty-two characters, each eight by one instruction,
// where none is beyond ASCII or zero; false, with nothing written, where one is.
__attribute__((target("avx2"))) inline bool WidenAsciiStep32(const char* bytes, size_t at, wchar_t* to) {
  const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + at));
  if (_mm256_movemask_epi8(_mm256_or_si256(b, _mm256_cmpeq_epi8(b, _mm256_setzero_si256()))) != 0) return false;
  __m256i* d = reinterpret_cast<__m256i*>(to + at);
  const char* from = bytes + at;
  _mm256_storeu_si256(d, _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(from))));
  _mm256_storeu_si256(d + 1, _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + 8))));
  _mm256_storeu_si256(d + 2, _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + 16))));
  _mm256_storeu_si256(d + 3, _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + 24))));
  return true;
}

// Whole steps of thirty-two bytes, and the rest of a text of 32 or more as its last thirty-two,
// which overlap the steps before and write the same characters there. Answers how many bytes it
// widened: the whole text, or a multiple of 32 where the next step holds a byte that stops it or
// would pass the end.
__attribute__((target("avx2"))) size_t WidenAsciiSteps32(const char* bytes, size_t length, wchar_t* to) {
  size_t n = 0;
  while (n + 32 <= length && WidenAsciiStep32(bytes, n, to)) n += 32;
  if (n < length && n + 32 > length && length >= 32 && WidenAsciiStep32(bytes, length - 32, to)) n = length;
  return n;
}

// Each thirty-two characters packed to bytes in the lanes' order, then put back in the text's.
__attribute__((target("avx2"))) size_t NarrowAsciiSteps32Avx2(const wchar_t* text, size_t count, uint8_t* out) {
  const __m256i high = _mm256_set1_epi32(~0x7F);
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  size_t n = 0;
  for (; n + 32 <= count; n += 32) {
    const __m256i* p = reinterpret_cast<const __m256i*>(text + n);
    const __m256i a = _mm256_loadu_si256(p), b = _mm256_loadu_si256(p + 1);
    const __m256i c = _mm256_loadu_si256(p + 2), d = _mm256_loadu_si256(p + 3);
    if (!_mm256_testz_si256(_mm256_or_si256(_mm256_or_si256(a, b), _mm256_or_si256(c, d)), high)) break;
    const __m256i packed = _mm256_packus_epi16(_mm256_packs_epi32(a, b), _mm256_packs_epi32(c, d));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + n), _mm256_permutevar8x32_epi32(packed, order));
  }
  return n;
}

// Thirty-two characters at `at` narrowed to bytes, where none is beyond ASCII, zero or (with
// kLine) a CR or LF; false, with nothing written, where one is. As the sixteen-character step,
// the saturating packs keep 1 to 0x7F and turn any other value into 0 or a byte of 0x80 or more.
template <bool kLine>
__attribute__((target("avx2"))) inline bool NarrowAsciiStep32Avx2(const wchar_t* text, size_t at, char* out) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i* p = reinterpret_cast<const __m256i*>(text + at);
  const __m256i packed = _mm256_packus_epi16(_mm256_packs_epi32(_mm256_loadu_si256(p), _mm256_loadu_si256(p + 1)),
                                             _mm256_packs_epi32(_mm256_loadu_si256(p + 2), _mm256_loadu_si256(p + 3)));
  __m256i bad = _mm256_or_si256(packed, _mm256_cmpeq_epi8(packed, zero));
  if (kLine)
    bad = _mm256_or_si256(bad, _mm256_or_si256(_mm256_cmpeq_epi8(packed, _mm256_set1_epi8('\n')),
                                               _mm256_cmpeq_epi8(packed, _mm256_set1_epi8('\r'))));
  if (_mm256_movemask_epi8(bad) != 0) return false;
  // The packs work lane by lane: the eight groups of four bytes are put back in the text's order.
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + at), _mm256_permutevar8x32_epi32(packed, order));
  return true;
}

// NarrowAsciiPrefixOf's whole steps of thirty-two characters, and the rest of a text of 32 or
// more as its last thirty-two, which overlap the steps before and write the same bytes there
// (the usual line of a listing is then one or two steps). Answers how many characters it
// narrowed: the whole text, or a multiple of 32 where the next step holds a character that stops
// it or would pass the end.
template <bool kLine>
__attribute__((target("avx2"))) size_t NarrowAsciiLineSteps32Avx2(const wchar_t* text, size_t count, char* out) {
  size_t n = 0;
  while (n + 32 <= count && NarrowAsciiStep32Avx2<kLine>(text, n, out)) n += 32;
  if (n < count && n + 32 > count && count >= 32 && NarrowAsciiStep32Avx2<kLine>(text, count - 32, out)) n = count;
  return n;
}

}  // namespace

// The test of IsAsciiBytes thirty-two bytes a step, four steps a test; the rest (under
// thirty-two bytes) goes the short way.
namespace {

// Thirty-two bytes with their high bit set where a byte is from 0x80 up, a 0 or a CR.
__attribute__((target("avx2"))) inline __m256i AsciiBytesPlainStops32(const char* p) {
  const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  return _mm256_or_si256(b, _mm256_or_si256(_mm256_cmpeq_epi8(b, _mm256_setzero_si256()),
                                            _mm256_cmpeq_epi8(b, _mm256_set1_epi8('\r'))));
}

}  // namespace

__attribute__((target("avx2"))) bool IsAsciiBytesAvx2(const char* bytes, size_t count, bool plainLines) {
  size_t i = 0;
  if (plainLines) {
    for (; i + 128 <= count; i += 128) {
      const char* p = bytes + i;
      const __m256i v = _mm256_or_si256(_mm256_or_si256(AsciiBytesPlainStops32(p), AsciiBytesPlainStops32(p + 32)),
                                        _mm256_or_si256(AsciiBytesPlainStops32(p + 64), AsciiBytesPlainStops32(p + 96)));
      if (_mm256_movemask_epi8(v) != 0) return false;
    }
    for (; i + 32 <= count; i += 32)
      if (_mm256_movemask_epi8(AsciiBytesPlainStops32(bytes + i)) != 0) return false;
  } else {
    for (; i + 128 <= count; i += 128) {
      const __m256i* at = reinterpret_cast<const __m256i*>(bytes + i);
      const __m256i v = _mm256_or_si256(_mm256_or_si256(_mm256_loadu_si256(at), _mm256_loadu_si256(at + 1)),
                                        _mm256_or_si256(_mm256_loadu_si256(at + 2), _mm256_loadu_si256(at + 3)));
      if (_mm256_movemask_epi8(v) != 0) return false;
    }
    for (; i + 32 <= count; i += 32)
      if (_mm256_movemask_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i))) != 0) return false;
  }
  return IsAsciiBytes(bytes + i, count - i, plainLines);
}
#endif

namespace {

size_t NarrowAsciiSteps32(const wchar_t* text, size_t count, uint8_t* out) {
#if defined(QM_WIDEN_AVX2)
  if (count >= 64 && qmProcessorHasAvx2()) return NarrowAsciiSteps32Avx2(text, count, out);
#endif
  (void)text;
  (void)count;
  (void)out;
  return 0;
}

}  // namespace

namespace {
__attribute__((noinline)) size_t WidenAsciiPrefixFrom(const char* bytes, size_t length, wchar_t* to, size_t n);
}  // namespace

size_t WidenAsciiPrefix(const char* bytes, size_t length, wchar_t* to) {
  size_t n = 0;
#if defined(QM_WIDEN_AVX2)
  // Texts of 32 bytes or more (a found line, a segment, a file's block) go by the wider steps
  // where the processor has them, the rest of the text as its last thirty-two bytes, which
  // overlap the steps before and write the same characters there; the sixteen-byte steps below
  // take what they leave.
  if (length >= 32 && qmProcessorHasAvx2()) {
    n = WidenAsciiSteps32(bytes, length, to);
    if (n == length) return n;
  }
#endif
  // The sixteen-byte steps in a function of their own, so that a text the wide steps took whole
  // returns without setting them up.
  return WidenAsciiPrefixFrom(bytes, length, to, n);
}

namespace {

// WidenAsciiPrefix from byte n on.
size_t WidenAsciiPrefixFrom(const char* bytes, size_t length, wchar_t* to, size_t n) {
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
  const __m128i zero = _mm_setzero_si128();
  // Sixteen bytes widened to sixteen characters, where none is beyond ASCII or zero.
  auto step = [&](size_t at) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
    if (_mm_movemask_epi8(_mm_or_si128(b, _mm_cmpeq_epi8(b, zero))) != 0) return false;
    const __m128i lo = _mm_unpacklo_epi8(b, zero), hi = _mm_unpackhi_epi8(b, zero);
    __m128i* d = reinterpret_cast<__m128i*>(to + at);
    _mm_storeu_si128(d, _mm_unpacklo_epi16(lo, zero));
    _mm_storeu_si128(d + 1, _mm_unpackhi_epi16(lo, zero));
    _mm_storeu_si128(d + 2, _mm_unpacklo_epi16(hi, zero));
    _mm_storeu_si128(d + 3, _mm_unpackhi_epi16(hi, zero));
    return true;
  };
  while (n + 16 <= length && step(n)) n += 16;
  // The rest of a longer text as the last sixteen bytes, which overlap the steps before.
  if (n < length && length >= 16 && n + 16 > length && step(length - 16)) n = length;
#endif
  for (; n < length && static_cast<unsigned char>(bytes[n]) - 1u < 0x7Fu; ++n)
    to[n] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[n]));
  return n;
}

// DecodeWellFormedUtf8Prefix, with the offsets written (kOffsets) or not: each loop below is
// then one without a test for them.
template <bool kOffsets>
size_t DecodeWellFormedUtf8PrefixOf(const char* bytes, size_t length, wchar_t* to, int* offsets, wchar_t zeroAs,
                                    size_t& produced) {
  const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes);
  size_t i = 0, k = 0;
  while (i < length) {
    const unsigned lead = b[i];
    if (lead < 0x80) {
      if (lead == 0) {
        to[k] = zeroAs;
        if (kOffsets) offsets[k] = static_cast<int>(i);
        ++k;
        ++i;
        continue;
      }
      // A short stretch a byte at a time (the spaces between words of other scripts), a
      // longer one sixteen bytes a step.
      size_t n = 0;
      const size_t shortRun = std::min<size_t>(length - i, 16);
      for (; n < shortRun && b[i + n] - 1u < 0x7Fu; ++n) {
        to[k + n] = static_cast<wchar_t>(b[i + n]);
        if (kOffsets) offsets[k + n] = static_cast<int>(i + n);
      }
      if (n == shortRun && i + n < length) {
        const size_t wide = WidenAsciiPrefix(bytes + i + n, length - i - n, to + k + n);
        if (kOffsets)
          for (size_t j = n; j < n + wide; ++j) offsets[k + j] = static_cast<int>(i + j);
        n += wide;
      }
      i += n;
      k += n;
      continue;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
      // A stretch of two-byte characters (a Cyrillic, Greek or Hebrew word) in a loop of its
      // own, the two bytes read as one little-endian pair: a lead 110xxxxx other than C0 and C1
      // (whose bits 1E are clear) and a continuation 10xxxxxx make a well-formed character.
      const size_t from = k;
      for (; i + 1 < length; i += 2, ++k) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        uint16_t two;
        std::memcpy(&two, b + i, sizeof two);
        const unsigned pair = two;
#else
        const unsigned pair = static_cast<unsigned>(b[i]) | (static_cast<unsigned>(b[i + 1]) << 8);
#endif
        if ((pair & 0xC0E0u) != 0x80C0u || (pair & 0x1Eu) == 0) break;
        to[k] = static_cast<wchar_t>(((pair & 0x1Fu) << 6) | ((pair >> 8) & 0x3Fu));
        if (kOffsets) offsets[k] = static_cast<int>(i);
      }
      if (k == from) break;  // cut by the end, or no continuation byte
      continue;
    }
    // The lead byte gives the length; the second byte's range rules out overlong forms,
    // surrogates and values past U+10FFFF.
    size_t len;
    uint32_t cp;
    unsigned low = 0x80, high = 0xBF;
    if (lead >= 0xE0 && lead <= 0xEF) {
      len = 3;
      cp = lead & 0x0F;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      len = 4;
      cp = lead & 0x07;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      break;
    }
    if (len > length - i || b[i + 1] < low || b[i + 1] > high) break;
    cp = (cp << 6) | (b[i + 1] & 0x3Fu);
    size_t j = 2;
    for (; j < len && (b[i + j] & 0xC0u) == 0x80u; ++j) cp = (cp << 6) | (b[i + j] & 0x3Fu);
    if (j < len) break;
    to[k] = static_cast<wchar_t>(cp);
    if (kOffsets) offsets[k] = static_cast<int>(i);
    ++k;
    i += len;
  }
  produced = k;
  return i;
}

}  // namespace

size_t DecodeWellFormedUtf8Prefix(const char* bytes, size_t length, wchar_t* to, int* offsets, wchar_t zeroAs,
                                  size_t& produced) {
  return offsets ? DecodeWellFormedUtf8PrefixOf<true>(bytes, length, to, offsets, zeroAs, produced)
                 : DecodeWellFormedUtf8PrefixOf<false>(bytes, length, to, offsets, zeroAs, produced);
}

namespace {

template <bool kLine>
__attribute__((noinline)) size_t NarrowAsciiPrefixFrom(const wchar_t* text, size_t count, char* to, size_t n);

// NarrowAsciiPrefix, stopping also before a CR or LF when kLine is set.
template <bool kLine>
size_t NarrowAsciiPrefixOf(const wchar_t* text, size_t count, char* to) {
  size_t n = 0;
#if defined(QM_WIDEN_AVX2)
  if (count >= 32 && qmProcessorHasAvx2()) {
    n = NarrowAsciiLineSteps32Avx2<kLine>(text, count, to);
    if (n == count) return n;
  }
#endif
  // The sixteen- and four-character steps in a function of their own, so that a text the wide
  // steps took whole returns without setting them up.
  return NarrowAsciiPrefixFrom<kLine>(text, count, to, n);
}

// NarrowAsciiPrefixOf from character n on.
template <bool kLine>
size_t NarrowAsciiPrefixFrom(const wchar_t* text, size_t count, char* to, size_t n) {
#if defined(__SSE2__) && __SIZEOF_WCHAR_T__ == 4
  const __m128i zero = _mm_setzero_si128(), lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
  // Sixteen characters narrowed to sixteen bytes, where none is beyond ASCII or zero. The
  // saturating packs keep a character of 1 to 0x7F as it is and turn any other into 0 (zero or
  // negative as a signed value) or a byte of 0x80 or more, so the packed bytes tell them apart.
  auto step = [&](size_t at) {
    const __m128i* p = reinterpret_cast<const __m128i*>(text + at);
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(_mm_loadu_si128(p), _mm_loadu_si128(p + 1)),
                                           _mm_packs_epi32(_mm_loadu_si128(p + 2), _mm_loadu_si128(p + 3)));
    __m128i bad = _mm_or_si128(bytes, _mm_cmpeq_epi8(bytes, zero));
    if (kLine) bad = _mm_or_si128(bad, _mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr)));
    if (_mm_movemask_epi8(bad) != 0) return false;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + at), bytes);
    return true;
  };
  while (n + 16 <= count && step(n)) n += 16;
  // The rest of a longer text as the last sixteen characters, which overlap the steps before
  // and write the same bytes there.
  if (n < count && count >= 16 && n + 16 > count && step(count - 16)) n = count;
  // A short text (a block's part of a line, say), or the rest before a character that stops the
  // text, four characters at a time.
  for (; n + 4 <= count; n += 4) {
    const __m128i bytes =
        _mm_packus_epi16(_mm_packs_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + n)), zero), zero);
    __m128i bad = _mm_or_si128(bytes, _mm_cmpeq_epi8(bytes, zero));
    if (kLine) bad = _mm_or_si128(bad, _mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr)));
    if (_mm_movemask_epi8(bad) & 0xF) break;
    const int four = _mm_cvtsi128_si32(bytes);
    std::memcpy(to + n, &four, 4);
  }
#endif
  for (; n < count && static_cast<uint32_t>(text[n]) - 1u < 0x7Fu; ++n) {
    if (kLine && (text[n] == '\n' || text[n] == '\r')) break;
    to[n] = static_cast<char>(text[n]);
  }
  return n;
}

}  // namespace

size_t NarrowAsciiPrefix(const wchar_t* text, size_t count, char* to) {
  return NarrowAsciiPrefixOf<false>(text, count, to);
}

size_t NarrowAsciiLinePrefix(const wchar_t* text, size_t count, char* to) {
  return NarrowAsciiPrefixOf<true>(text, count, to);
}

namespace {

// Converts `length` bytes into wide text ending at the first U+0000 produced (with
// zeroStandIns, a zero is its stand-in and the text goes on); false on failure. `Text` is
// std::wstring or qmWideRoom: a room grown for the text is not written before the decode
// writes it, nor is the scratch room the characters of other text are decoded into.
template <typename Text>
bool DecodeToWide(qmFileEncoding encoding, const char* bytes, size_t length, Text& out, bool zeroStandIns = false) {
  if (length == 0) {
    out.clear();
    return true;
  }
  try {
    // ASCII in UTF-8 is its own bytes (up to a NUL, where the decoded text ends too): widened
    // in the pass that checks them. `out` keeps its size until the end, so that a text reused
    // from call to call is filled only where it grows.
    if (encoding == qmENCODING_UTF8) {
      if (out.size() < length) out.resize(length);
      const size_t n = WidenAsciiPrefix(bytes, length, &out[0]);
      if (n == length || (bytes[n] == 0 && !zeroStandIns)) {
        out.resize(n);
        return true;
      }
    }
    qmWideRoom buffer(4 * length);
    long long consumed = 0, produced = 0;
    qmUnicodeConverter cnv;
    cnv.SetZeroStandIns(zeroStandIns);
    // A whole text: its last character is decoded too (ISCII holds one back for a nukta that
    // may follow), and a character cut by its end becomes stand-ins.
    if (!cnv.ToUnicode(encoding, bytes, bytes + length, buffer.data(), buffer.data() + buffer.size(),
                       consumed, produced, nullptr, true)) {
      out.clear();
      return false;
    }
    size_t end = 0;
    while (end < static_cast<size_t>(produced) && buffer[end] != 0) ++end;
    out.assign(buffer.data(), buffer.data() + end);
    return true;
  } catch (const std::bad_alloc& e) {
    SimpleLogger(__FILE__, __LINE__, true)("Out of memory converting text: %s", e.what());
    out.clear();
    return false;
  }
}

}  // namespace

wxString ToUnicode(const char* text, qmFileEncoding encoding) {
  std::wstring out;
  if (!text || !DecodeToWide(encoding, text, strlen(text), out)) return wxString();
  return wxString(out);
}

std::wstring ToUnicode(const std::string& bytes, qmFileEncoding encoding) {
  std::wstring out;
  if (!DecodeToWide(encoding, bytes.data(), bytes.size(), out)) return std::wstring();
  return out;
}

bool ToUnicode(const char* bytes, size_t length, qmFileEncoding encoding, std::wstring& out) {
  if (DecodeToWide(encoding, bytes, length, out)) return true;
  out.clear();
  return false;
}

bool ToUnicode(const char* bytes, size_t length, qmFileEncoding encoding, qmWideRoom& out) {
  if (DecodeToWide(encoding, bytes, length, out, true)) return true;
  out.clear();
  return false;
}

std::string FromUnicode(const std::wstring& text, qmFileEncoding encoding) {
  std::string out;
  long long consumed = 0, produced = 0;
  if (text.empty() || !EncodeAll(encoding, text.data(), text.size(), out, consumed, produced, nullptr))
    return std::string();
  return out;  // zero bytes of UTF-16 and UTF-32 stay
}

namespace {

// Runs one of ICU's UTF-32/UTF-16 string conversions from `in` into `out`: an empty input
// appends one zero; otherwise `out` gets room for twice the input and is cut to what was written.
template <typename In, typename Out, typename IcuIn, typename IcuOut>
bool ConvertCodeUnits(const std::vector<In>& in, std::vector<Out>& out,
                      IcuOut* (*convert)(IcuOut*, int32_t, int32_t*, const IcuIn*, int32_t, UErrorCode*)) {
  if (in.empty()) {
    out.push_back(0);
    return true;
  }
  try {
    out.assign(2 * in.size(), 0);
    UErrorCode status = U_ZERO_ERROR;
    int32_t written = 0;
    convert(reinterpret_cast<IcuOut*>(out.data()), static_cast<int32_t>(out.size()), &written,
            reinterpret_cast<const IcuIn*>(in.data()), static_cast<int32_t>(in.size()), &status);
    out.resize(U_SUCCESS(status) ? static_cast<size_t>(written) : 0);
    return U_SUCCESS(status);
  } catch (const std::bad_alloc& e) {
    SimpleLogger(__FILE__, __LINE__, true)("Out of memory converting text: %s", e.what());
    return false;
  }
}

}  // namespace

bool UTF32toUTF16(const std::vector<unsigned int>& in, std::vector<unsigned short>& out) {
  return ConvertCodeUnits(in, out, &u_strFromUTF32);
}

bool UTF16toUTF32(const std::vector<unsigned short>& in, std::vector<unsigned int>& out) {
  return ConvertCodeUnits(in, out, &u_strToUTF32);
}
