#include "CharBoundaries.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <unicode/uchar.h>

#include "UnicodeConverter.h"
#include "korUtf8.h"

namespace {

enum Set { kTwoLead = 0, kTrail = 1, kLongLead = 2, kMiddle = 3, kLast = 4 };

inline bool IsCont(unsigned char b) { return (b & 0xC0) == 0x80; }

// A well-formed UTF-8 sequence's length, 1 for a byte that starts none, 0 when cut by n.
int Utf8Length(const unsigned char* p, size_t n) {
  const int len = kor::Utf8SequenceLength(p, n);
  return len < 0 ? 0 : len == 0 ? 1 : len;
}

// EBCDIC shift out (double-byte characters follow), shift in, and the line ends (CR, NL, LF).
constexpr unsigned char kEbcdicSO = 0x0E, kEbcdicSI = 0x0F;
inline bool IsEbcdicLineEnd(unsigned char b) { return b == 0x0D || b == 0x15 || b == 0x25; }
inline bool EndsEbcdicRun(unsigned char b) { return b == kEbcdicSO || b == kEbcdicSI || IsEbcdicLineEnd(b); }

// ISCII: the attribute byte (a script switch follows) and the extension byte (a Vedic sign
// follows), halant and nukta.
constexpr unsigned char kIsciiATR = 0xEF, kIsciiEXT = 0xF0, kIsciiHalant = 0xE8, kIsciiNukta = 0xE9;

void AsciiCaseMaps(unsigned char* lower, unsigned char* upper) {
  for (int b = 0; b < 256; ++b) {
    lower[b] = static_cast<unsigned char>(b >= 'A' && b <= 'Z' ? b | 0x20 : b);
    upper[b] = static_cast<unsigned char>(b >= 'a' && b <= 'z' ? b & ~0x20 : b);
  }
}

struct CodePageCase {
  qmByteCaseMaps maps;
  bool asciiLetters = true;  // the letters are the ASCII bytes
};

// Derived from the code page's own characters, once per encoding.
const CodePageCase& CaseOf(qmFileEncoding encoding) {
  static std::mutex lock;
  static std::map<int, std::unique_ptr<CodePageCase>> known;
  std::lock_guard<std::mutex> hold(lock);
  std::unique_ptr<CodePageCase>& slot = known[static_cast<int>(encoding)];
  if (slot) return *slot;
  slot = std::make_unique<CodePageCase>();
  CodePageCase& c = *slot;
  for (int b = 0; b < 256; ++b) c.maps.lower[b] = c.maps.upper[b] = static_cast<unsigned char>(b);
  for (int b = 0; b < 256; ++b) {
    const std::wstring decoded = ToUnicode(std::string(1, char(b)), encoding);
    if (decoded.size() != 1 || IsStandIn(UChar32(decoded[0]))) continue;
    const UChar32 ch = UChar32(decoded[0]);
    for (bool up : {false, true}) {
      const UChar32 m = up ? u_toupper(ch) : u_tolower(ch);
      if (m == ch) continue;
      const std::wstring mapped(1, wchar_t(m));
      const std::string encoded = FromUnicode(mapped, encoding);
      if (encoded.size() != 1 || ToUnicode(encoded, encoding) != mapped) continue;
      (up ? c.maps.upper : c.maps.lower)[b] = static_cast<unsigned char>(encoded[0]);
    }
  }
  std::string letters;
  std::wstring want;
  for (char ch = 'A'; ch <= 'Z'; ++ch) {
    letters += ch;
    letters += char(ch | 0x20);
    want += wchar_t(ch);
    want += wchar_t(ch | 0x20);
  }
  c.asciiLetters = ToUnicode(letters, encoding) == want;
  return c;
}

}  // namespace

const qmByteCaseMaps& ByteCaseMaps(qmFileEncoding encoding) { return CaseOf(encoding).maps; }

const qmCodePageText* CodePageText(qmFileEncoding encoding) {
  const qmMBCharRule* rule = qmMBCharRule::For(encoding);
  if (rule ? rule->AsciiLetters() : !CodePageFold(encoding)) return nullptr;
  static std::mutex lock;
  static std::map<int, std::unique_ptr<qmCodePageText>> known;
  std::lock_guard<std::mutex> hold(lock);
  const auto found = known.find(static_cast<int>(encoding));
  if (found != known.end()) return found->second.get();
  std::unique_ptr<qmCodePageText>& slot = known[static_cast<int>(encoding)];
  slot = std::make_unique<qmCodePageText>();
  qmCodePageText& t = *slot;
  std::fill(std::begin(t.byteOf), std::end(t.byteOf), -1);
  for (int b = 0; b < 256; ++b) {
    t.meaning[b] = qmCodePageText::kNone;
    // Shifts are no characters of the one-byte set.
    if (rule && (b == kEbcdicSO || b == kEbcdicSI)) continue;
    const std::wstring decoded = ToUnicode(std::string(1, char(b)), encoding);
    if (decoded.size() != 1 || IsStandIn(uint32_t(decoded[0]))) continue;
    t.meaning[b] = uint32_t(decoded[0]);
    if (t.meaning[b] < 128 && t.byteOf[t.meaning[b]] < 0) t.byteOf[t.meaning[b]] = b;
  }
  auto byteFor = [&](uint32_t c, unsigned char fallback) {
    for (int b = 0; b < 256; ++b)
      if (t.meaning[b] == c) return static_cast<unsigned char>(b);
    return fallback;
  };
  t.cr = byteFor(0x0D, 0x0D);
  t.lf = byteFor(0x0A, 0x25);
  t.nl = byteFor(0x85, 0x15);
  for (int b = 0; b < 256; ++b) {
    const uint32_t m = t.meaning[b];
    const bool first = m != qmCodePageText::kNone && byteFor(m, static_cast<unsigned char>(b)) == b;
    t.unit[b] = first ? m : 0xDC00u + uint32_t(b);
  }
  t.unit[t.nl] = 0x0A;
  // No code page at all (no converter): its bytes are matched as they are.
  if (t.byteOf['A'] < 0 || t.byteOf['a'] < 0) slot.reset();
  return slot.get();
}

const unsigned char* CodePageFold(qmFileEncoding encoding) {
  if (qmMBCharRule::For(encoding) || GetMaxCharSize(encoding) != 1) return nullptr;
  const CodePageCase& c = CaseOf(encoding);
  return c.asciiLetters ? nullptr : c.maps.lower;
}

namespace {

}  // namespace

qmMBCharRule::qmMBCharRule(Family f, qmFileEncoding encoding) : family(f) {
  AsciiCaseMaps(lower, upper);
  auto mark = [&](int set, int from, int to) {
    for (int b = from; b <= to; ++b) sets[b] |= uint8_t(1u << set);
  };
  switch (f) {
    case Utf8:
      break;
    case ShiftJis:
      mark(kTwoLead, 0x81, 0x9F);
      mark(kTwoLead, 0xE0, 0xFC);
      mark(kTrail, 0x40, 0x7E);
      mark(kTrail, 0x80, 0xFC);
      break;
    case EucJp:  // 8E: half-width kana in two bytes; 8F: JIS X 0212 in three
      mark(kTwoLead, 0xA1, 0xFE);
      mark(kTwoLead, 0x8E, 0x8E);
      mark(kTrail, 0xA1, 0xFE);
      mark(kLongLead, 0x8F, 0x8F);
      mark(kMiddle, 0xA1, 0xFE);
      mark(kLast, 0xA1, 0xFE);
      break;
    case EucTw:  // 8E: planes 1-16 in four bytes
      mark(kTwoLead, 0xA1, 0xFE);
      mark(kTrail, 0xA1, 0xFE);
      mark(kLongLead, 0x8E, 0x8E);
      mark(kMiddle, 0xA1, 0xFE);
      mark(kLast, 0xA1, 0xFE);
      break;
    case Euc:
      mark(kTwoLead, 0xA1, 0xFE);
      mark(kTrail, 0xA1, 0xFE);
      break;
    case Gbk:
      mark(kTwoLead, 0x81, 0xFE);
      mark(kTrail, 0x40, 0x7E);
      mark(kTrail, 0x80, 0xFE);
      break;
    case Big5:
      mark(kTwoLead, 0x81, 0xFE);
      mark(kTrail, 0x40, 0x7E);
      mark(kTrail, 0xA1, 0xFE);
      break;
    case Uhc:
      mark(kTwoLead, 0x81, 0xFE);
      mark(kTrail, 0x41, 0x5A);
      mark(kTrail, 0x61, 0x7A);
      mark(kTrail, 0x81, 0xFE);
      break;
    case Gb18030:  // two bytes, or four: lead, digit, lead, digit
      mark(kTwoLead, 0x81, 0xFE);
      mark(kTrail, 0x40, 0x7E);
      mark(kTrail, 0x80, 0xFE);
      mark(kLongLead, 0x81, 0xFE);
      mark(kMiddle, 0x30, 0x39);
      mark(kLast, 0x30, 0x39);
      break;
    case Iso2022Jp:
    case Iso2022:
      break;
    case EbcdicDbcs: {
      // The letters of the single-byte set are where the code page has them.
      const qmByteCaseMaps& maps = ByteCaseMaps(encoding);
      std::copy(maps.lower, maps.lower + 256, lower);
      std::copy(maps.upper, maps.upper + 256, upper);
      break;
    }
    case Iscii: {
      // The script of the code page: the one whose switch changes none of its characters.
      std::string indic;
      for (int b = 0xA1; b <= 0xFA; ++b)
        if (b != kIsciiATR && b != kIsciiEXT) indic += char(b);
      const std::wstring plain = ToUnicode(indic, encoding);
      for (int script = 0x4F; script >= 0x40; --script)
        if (ToUnicode(std::string{char(kIsciiATR), char(script)} + indic, encoding) == plain)
          isciiScript = static_cast<unsigned char>(script);
      // A consonant with nukta, or a halant followed by halant or nukta, is one character.
      for (int b = 0xA0; b <= 0xFF; ++b) {
        if (b == kIsciiATR || b == kIsciiEXT) continue;
        const std::wstring alone = ToUnicode(std::string(1, char(b)), encoding);
        if (alone.empty()) continue;
        for (const unsigned char t : {kIsciiHalant, kIsciiNukta}) {
          if (ToUnicode(std::string{char(b), char(t)}, encoding) != alone + ToUnicode(std::string(1, char(t)), encoding))
            isciiPairs[b] |= uint8_t(t == kIsciiHalant ? 1 : 2);
        }
      }
      break;
    }
  }
  for (int b = 0; b < 256; ++b) {
    inner[b] = In(kTwoLead, uint8_t(b)) || In(kLongLead, uint8_t(b)) || In(kMiddle, uint8_t(b));
    if (f == Utf8) inner[b] = b >= 0xC2 && b <= 0xF4;
    // Shift states last to the end of a line: only a line end is known to end one.
    if (f == Iso2022Jp || f == Iso2022 || f == Iscii) inner[b] = b != '\n' && b != '\r';
    // Shift out, shift in and a line end each stand alone, and the state after them is known.
    if (f == EbcdicDbcs) inner[b] = !EndsEbcdicRun(uint8_t(b));
  }
}

const qmMBCharRule* qmMBCharRule::For(qmFileEncoding encoding) {
  static const qmMBCharRule utf8(Utf8), sjis(ShiftJis), eucJp(EucJp), eucTw(EucTw), euc(Euc), gbk(Gbk),
      big5(Big5), uhc(Uhc), gb18030(Gb18030);
  switch (static_cast<int>(encoding)) {
    case qmENCODING_UTF8: return &utf8;
    case 70: case 71: case 72: case 73: case 74: case 127: {  // CP930, 933, 935, 937, 939, 1364
      static const qmMBCharRule* const ebcdic[6] = {
          new qmMBCharRule(EbcdicDbcs, qmFileEncoding(70)), new qmMBCharRule(EbcdicDbcs, qmFileEncoding(71)),
          new qmMBCharRule(EbcdicDbcs, qmFileEncoding(72)), new qmMBCharRule(EbcdicDbcs, qmFileEncoding(73)),
          new qmMBCharRule(EbcdicDbcs, qmFileEncoding(74)), new qmMBCharRule(EbcdicDbcs, qmFileEncoding(127))};
      const int id = static_cast<int>(encoding);
      return ebcdic[id == 127 ? 5 : id - 70];
    }
    case 158: case 159: case 160: case 161: case 162: case 163: case 164: case 165: case 166: {  // ISCII
      static const qmMBCharRule* const iscii[9] = {
          new qmMBCharRule(Iscii, qmFileEncoding(158)), new qmMBCharRule(Iscii, qmFileEncoding(159)),
          new qmMBCharRule(Iscii, qmFileEncoding(160)), new qmMBCharRule(Iscii, qmFileEncoding(161)),
          new qmMBCharRule(Iscii, qmFileEncoding(162)), new qmMBCharRule(Iscii, qmFileEncoding(163)),
          new qmMBCharRule(Iscii, qmFileEncoding(164)), new qmMBCharRule(Iscii, qmFileEncoding(165)),
          new qmMBCharRule(Iscii, qmFileEncoding(166))};
      return iscii[static_cast<int>(encoding) - 158];
    }
    case 24: return &gb18030;   // GB18030
    case 25: return &sjis;      // CP932
    case 26: return &eucJp;     // CP51932
    case 27: return &big5;      // CP950
    case 28: return &gbk;       // CP936
    case 29: return &euc;       // GB2312
    case 30: return &euc;       // CP51949 (EUC-KR)
    case 31: return &uhc;       // CP949
    case 75: return &eucTw;     // CP964
    case 126: return &uhc;      // CP1363
    case 128: return &euc;      // CP1383
    case 129: return &gbk;      // CP1386
    case 149: case 150: case 151: case 152: case 153: {  // ISO-2022-JP and its extensions
      static const qmMBCharRule isoJp(Iso2022Jp);
      return &isoJp;
    }
    case 154: case 155: case 156: case 157: {  // ISO-2022-KR, ISO-2022-CN
      static const qmMBCharRule iso(Iso2022);
      return &iso;
    }
    default: return nullptr;
  }
}

int qmMBCharRule::CharLength(const unsigned char* p, size_t n) const {
  if (n == 0) return 0;
  const unsigned char b = p[0];
  if (family == Utf8) return Utf8Length(p, n);
  if (Stateful()) {
    uint8_t state = 0, kind = 0;
    return Step(p, n, state, kind);
  }
  if (family == Gb18030 && b >= 0x81 && b <= 0xFE) {
    if (n < 2) return 0;
    if (In(kTrail, p[1])) return 2;
    if (!In(kMiddle, p[1])) return 1;
    if (n < 3) return 0;
    if (!In(kLongLead, p[2])) return 1;
    if (n < 4) return 0;
    return In(kLast, p[3]) ? 4 : 1;
  }
  if (In(kLongLead, b)) {
    // EUC-JP: 8F + two bytes; EUC-TW: 8E + plane (A1-B0) + two bytes.
    const int len = family == EucTw ? 4 : 3;
    for (int k = 1; k < len; ++k) {
      if (size_t(k) >= n) return 0;
      const bool ok = family == EucTw && k == 1 ? (p[1] >= 0xA1 && p[1] <= 0xB0) : In(kMiddle, p[k]);
      if (!ok) return 1;
    }
    return len;
  }
  if (In(kTwoLead, b)) {
    if (n < 2) return 0;
    return In(kTrail, p[1]) ? 2 : 1;
  }
  return 1;
}

int qmMBCharRule::EscapeStep(const unsigned char* p, size_t n, uint8_t& state) const {
  size_t k = 1;  // intermediate bytes, then the final byte
  while (k < n && p[k] >= 0x20 && p[k] <= 0x2F) ++k;
  if (k >= n) return 0;
  const unsigned char last = p[k];
  if (last < 0x30 || last > 0x7E) return 1;  // no escape sequence: the escape stands alone
  int len = int(k) + 1;
  if (k == 1) {
    // A single shift: the next character (one byte in ISO-2022-JP-2, two in ISO-2022-CN) is
    // part of the unit.
    if (last == 'N' || last == 'O') len += family == Iso2022Jp ? 1 : 2;
    return size_t(len) <= n ? len : 0;
  }
  if (p[1] == '(') {
    state = last == 'B' || last == 'J' ? 0 : 2;  // ASCII and JIS Roman, or another one-byte set
  } else if (p[1] == '$' && (k == 2 || p[2] == '(')) {
    state = 1;  // a two-byte set invoked at once
  }
  // Other designations (ESC $ ) C, ESC . A ...) take effect with a later shift.
  return len;
}

int qmMBCharRule::Step(const unsigned char* p, size_t n, uint8_t& state, uint8_t& kind) const {
  kind = qmCharKind::Unknown;
  if (n == 0) return 0;
  if (family == EbcdicDbcs) return EbcdicStep(p, n, state, kind);
  if (family == Iscii) return IsciiStep(p, n, state, kind);
  if (!IsIso2022()) {
    const int len = CharLength(p, n);
    if (len > 0) kind = len == 1 ? qmCharKind::Single : qmCharKind::Lead;
    return len;
  }
  const unsigned char b = p[0];
  int len = 1;
  kind = qmCharKind::Single;
  if (b == 0x1B) {
    len = EscapeStep(p, n, state);
    if (len > 1) kind = qmCharKind::Lead;
    if (len == 0) kind = qmCharKind::Unknown;
  } else if (b == '\n' || b == '\r') {
    state = 0;
  } else if (b == 0x0E && family == Iso2022) {
    state = 1;  // shift out: two-byte characters follow
  } else if (b == 0x0F && family == Iso2022) {
    state = 0;
  } else if (state == 2) {
    kind = qmCharKind::Shifted;
  } else if (state == 1 && b >= 0x21 && b <= 0x7E) {
    if (n < 2) {
      kind = qmCharKind::Unknown;
      return 0;
    }
    len = 2;
    kind = qmCharKind::Shifted;
  }
  return len;
}

// SO/SI: the single-byte set in state 0, pairs in state 1. Within a run, pairs are what the
// code page's decoder takes as one: a byte that cannot start a pair stays alone, and one that
// cannot follow a lead is taken with it as one invalid pair. A line end ends a run (a host
// record starts in the single-byte set).
int qmMBCharRule::EbcdicStep(const unsigned char* p, size_t n, uint8_t& state, uint8_t& kind) const {
  const unsigned char b = p[0];
  kind = qmCharKind::Single;
  if (b == kEbcdicSO) {
    state = 1;
    return 1;
  }
  if (b == kEbcdicSI || IsEbcdicLineEnd(b)) {
    state = 0;
    return 1;
  }
  if (state == 0) return 1;
  kind = qmCharKind::Shifted;
  if (n < 2) {
    kind = qmCharKind::Unknown;
    return 0;
  }
  const unsigned char t = p[1];
  if (EndsEbcdicRun(t)) return 1;
  if (t >= 0x40 && t <= 0xFE) return (b == 0x40 && t == 0x40) || (b >= 0x41 && b <= 0xFE && t >= 0x41) ? 2 : 1;
  return 2;
}

// One byte per character, but for a script switch or an extension with the byte after it, and
// the pairs that decode as one character. A switch to another script than the code page's own
// makes its letters other characters until the line ends.
int qmMBCharRule::IsciiStep(const unsigned char* p, size_t n, uint8_t& state, uint8_t& kind) const {
  const unsigned char b = p[0];
  kind = qmCharKind::Single;
  if (b == '\n' || b == '\r') {
    state = 0;
    return 1;
  }
  const bool shifted = state != 0 && b >= 0x80;
  if (shifted) kind = qmCharKind::Shifted;
  if (b == kIsciiATR || b == kIsciiEXT || isciiPairs[b]) {
    if (n < 2) {
      kind = qmCharKind::Unknown;
      return 0;
    }
    const unsigned char t = p[1];
    if (b == kIsciiATR || b == kIsciiEXT) {
      if (t == '\n' || t == '\r') return 1;
      if (b == kIsciiATR && t >= 0x40 && t <= 0x4F) state = t == isciiScript ? 0 : 2;
      kind = shifted ? qmCharKind::Shifted : qmCharKind::Lead;
      return 2;
    }
    if ((t == kIsciiHalant && (isciiPairs[b] & 1)) || (t == kIsciiNukta && (isciiPairs[b] & 2))) {
      kind = shifted ? qmCharKind::Shifted : qmCharKind::Lead;
      return 2;
    }
  }
  return 1;
}

size_t qmMBCharRule::BoundaryAtOrBefore(const unsigned char* p, size_t lo, size_t pos, size_t end, int* length,
                                        uint8_t* stateOut) const {
  uint8_t state = 0, kind = 0;
  if (pos <= lo) {
    if (length) *length = pos < end ? std::max(1, Step(p + pos, end - pos, state, kind)) : 0;
    if (stateOut) *stateOut = 0;
    return lo;
  }
  size_t from;
  if (family == Utf8) {
    // The lead byte can stand at most three bytes back.
    from = pos;
    while (from > lo && pos - from < 3 && IsCont(p[from])) --from;
  } else {
    from = pos;
    while (from > lo && inner[p[from - 1]]) --from;
    // The shift out, shift in or line end before: the walk takes the state it sets.
    if (family == EbcdicDbcs && from > lo) --from;
  }
  size_t k = from;
  for (;;) {
    const uint8_t before = state;
    const int len = k < end ? Step(p + k, end - k, state, kind) : 0;
    const size_t step = len == 0 ? 1 : size_t(len);  // cut by the end: its bytes stand alone
    if (k >= pos || k + step > pos) {
      const size_t at = k >= pos || len != 0 ? k : pos;
      if (length) *length = at == k ? int(step) : 1;
      if (stateOut) *stateOut = before;
      return at;
    }
    k += step;
  }
}

void qmCharStarts::Reset(const qmMBCharRule* r, size_t walkFrom, uint8_t shiftState) {
  rule = r;
  kinds.clear();
  walked = walkFrom;
  state = shiftState;
}

void qmCharStarts::Extend(const char* data, size_t n, bool last) {
  const size_t had = kinds.size();
  kinds.resize(n, kUnknown);
  for (size_t k = had; k < n && k < walked; ++k) kinds[k] = kInside;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
  size_t k = walked;
  while (k < n) {
    uint8_t next = state, kind = kUnknown;
    int len = rule->Step(p + k, n - k, next, kind);
    if (len == 0) {
      if (!last) break;  // the next read completes it
      len = 1;
      kind = kSingle;
    }
    state = next;
    kinds[k] = kind;
    for (int j = 1; j < len; ++j) kinds[k + size_t(j)] = kInside;
    k += size_t(len);
  }
  walked = k;
  for (; k < n; ++k) kinds[k] = kUnknown;
}

void qmCharStarts::Drop(size_t k) {
  k = std::min(k, kinds.size());
  kinds.erase(kinds.begin(), kinds.begin() + std::ptrdiff_t(k));
  walked = walked >= k ? walked - k : 0;
}

void FoldSingleByteLetters(const qmMBCharRule& rule, const char* in, const uint8_t* kinds, char* out, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(in[i]);
    out[i] = kinds[i] == qmCharStarts::kSingle ? char(rule.Lower(c)) : char(c);
  }
}

void FoldSingleByteLetters(const qmMBCharRule& rule, std::string& text) {
  qmCharStarts starts;
  starts.Reset(&rule, 0);
  starts.Extend(text.data(), text.size(), true);
  FoldSingleByteLetters(rule, text.data(), starts.Data(), &text[0], text.size());
}

void qmBoundaryWalker::Reset(const qmMBCharRule* r, const char* d, size_t f, size_t e) {
  rule = r;
  data = reinterpret_cast<const unsigned char*>(d);
  from = at = f;
  end = e;
  state = 0;
}

bool qmBoundaryWalker::WalkedBoundary(size_t pos) {
  if (pos < at) {
    at = from;
    state = 0;
  }
  while (at < pos) {
    uint8_t kind = 0;
    const int len = rule->Step(data + at, end - at, state, kind);
    at += len == 0 ? 1 : size_t(len);
  }
  return at == pos;
}

bool qmBoundaryWalker::WalkedStart(size_t pos) {
  if (!WalkedBoundary(pos)) return false;
  if (pos >= end) return true;
  uint8_t next = state, kind = 0;
  rule->Step(data + pos, end - pos, next, kind);
  return qmCharKind::IsStart(kind) || kind == qmCharKind::Unknown;
}

void MapByteCase(char* text, size_t n, qmFileEncoding encoding, bool upper) {
  if (!text || n == 0) return;
  if (const qmMBCharRule* rule = qmMBCharRule::For(encoding)) {
    qmCharStarts starts;
    starts.Reset(rule, 0);
    starts.Extend(text, n, true);
    for (size_t i = 0; i < n; ++i) {
      if (starts.Kind(i) != qmCharStarts::kSingle) continue;
      const unsigned char c = static_cast<unsigned char>(text[i]);
      text[i] = char(upper ? rule->Upper(c) : rule->Lower(c));
    }
    return;
  }
  // One byte per character: each letter maps when its other case is one byte of the code page.
  const qmByteCaseMaps& maps = ByteCaseMaps(encoding);
  const unsigned char* map = upper ? maps.upper : maps.lower;
  for (size_t i = 0; i < n; ++i) text[i] = char(map[static_cast<unsigned char>(text[i])]);
}

void DropUnusedDesignations(std::string& bytes, qmFileEncoding encoding) {
  const qmMBCharRule* rule = qmMBCharRule::For(encoding);
  if (!rule || !rule->IsIso2022() || bytes.find('\x0E') != std::string::npos) return;
  size_t k = 0;
  // ESC $ ) F, ESC $ * F, ESC $ + F: a two-byte set designated, shifted to only by SO or SS2/SS3.
  while (k + 4 <= bytes.size() && bytes[k] == 0x1B && bytes[k + 1] == '$' &&
         (bytes[k + 2] == ')' || bytes[k + 2] == '*' || bytes[k + 2] == '+') && bytes[k + 3] >= 0x30 &&
         bytes[k + 3] <= 0x7E)
    k += 4;
  if (k > 0 && bytes.find("\x1BN", k) == std::string::npos && bytes.find("\x1BO", k) == std::string::npos)
    bytes.erase(0, k);
}
