#include "CharBoundaries.h"

#include <algorithm>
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

}  // namespace

qmMBCharRule::qmMBCharRule(Family f) : family(f) {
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
  }
  for (int b = 0; b < 256; ++b) {
    inner[b] = In(kTwoLead, uint8_t(b)) || In(kLongLead, uint8_t(b)) || In(kMiddle, uint8_t(b));
    if (f == Utf8) inner[b] = b >= 0xC2 && b <= 0xF4;
    // Shift states last to the end of a line: only a line end is known to end one.
    if (f == Iso2022Jp || f == Iso2022) inner[b] = b != '\n' && b != '\r';
  }
}

const qmMBCharRule* qmMBCharRule::For(qmFileEncoding encoding) {
  static const qmMBCharRule utf8(Utf8), sjis(ShiftJis), eucJp(EucJp), eucTw(EucTw), euc(Euc), gbk(Gbk),
      big5(Big5), uhc(Uhc), gb18030(Gb18030);
  switch (static_cast<int>(encoding)) {
    case qmENCODING_UTF8: return &utf8;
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
  if (family == Iso2022Jp || family == Iso2022) {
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
  if (family != Iso2022Jp && family != Iso2022) {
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

void FoldSingleByteLetters(const char* in, const uint8_t* kinds, char* out, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const char c = in[i];
    out[i] = (kinds[i] == qmCharStarts::kSingle && c >= 'A' && c <= 'Z') ? char(c | 0x20) : c;
  }
}

void FoldSingleByteLetters(const qmMBCharRule& rule, std::string& text) {
  qmCharStarts starts;
  starts.Reset(&rule, 0);
  starts.Extend(text.data(), text.size(), true);
  FoldSingleByteLetters(text.data(), starts.Data(), &text[0], text.size());
}

void qmBoundaryWalker::Reset(const qmMBCharRule* r, const char* d, size_t f, size_t e) {
  rule = r;
  data = reinterpret_cast<const unsigned char*>(d);
  from = at = f;
  end = e;
  state = 0;
}

bool qmBoundaryWalker::IsBoundary(size_t pos) {
  if (!rule) return true;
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

bool qmBoundaryWalker::IsStart(size_t pos) {
  if (!rule) return true;
  if (!IsBoundary(pos)) return false;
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
      const char c = text[i];
      if (upper && c >= 'a' && c <= 'z') text[i] = char(c & ~0x20);
      if (!upper && c >= 'A' && c <= 'Z') text[i] = char(c | 0x20);
    }
    return;
  }
  // One byte per character: each letter maps when its other case is one byte of the code page.
  for (size_t i = 0; i < n; ++i) {
    const std::wstring decoded = ToUnicode(std::string(1, text[i]), encoding);
    if (decoded.size() != 1) continue;
    const UChar32 c = UChar32(decoded[0]);
    const UChar32 m = upper ? u_toupper(c) : u_tolower(c);
    if (m == c) continue;
    const std::string encoded = FromUnicode(std::wstring(1, wchar_t(m)), encoding);
    if (encoded.size() == 1 && ToUnicode(encoded, encoding) == std::wstring(1, wchar_t(m))) text[i] = encoded[0];
  }
}

void DropUnusedDesignations(std::string& bytes, qmFileEncoding encoding) {
  const qmMBCharRule* rule = qmMBCharRule::For(encoding);
  if (!rule || !rule->Stateful() || bytes.find('\x0E') != std::string::npos) return;
  size_t k = 0;
  // ESC $ ) F, ESC $ * F, ESC $ + F: a two-byte set designated, shifted to only by SO or SS2/SS3.
  while (k + 4 <= bytes.size() && bytes[k] == 0x1B && bytes[k + 1] == '$' &&
         (bytes[k + 2] == ')' || bytes[k + 2] == '*' || bytes[k + 2] == '+') && bytes[k + 3] >= 0x30 &&
         bytes[k + 3] <= 0x7E)
    k += 4;
  if (k > 0 && bytes.find("\x1BN", k) == std::string::npos && bytes.find("\x1BO", k) == std::string::npos)
    bytes.erase(0, k);
}
