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
  }
  for (int b = 0; b < 256; ++b) {
    inner[b] = In(kTwoLead, uint8_t(b)) || In(kLongLead, uint8_t(b)) || In(kMiddle, uint8_t(b));
    if (f == Utf8) inner[b] = b >= 0xC2 && b <= 0xF4;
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
    default: return nullptr;
  }
}

int qmMBCharRule::CharLength(const unsigned char* p, size_t n) const {
  if (n == 0) return 0;
  const unsigned char b = p[0];
  if (family == Utf8) return Utf8Length(p, n);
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

size_t qmMBCharRule::BoundaryAtOrBefore(const unsigned char* p, size_t lo, size_t pos, size_t end) const {
  if (pos <= lo) return lo;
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
  while (k < pos) {
    const int len = CharLength(p + k, end - k);
    const size_t step = len == 0 ? 1 : size_t(len);  // cut by the end: its bytes stand alone
    if (k + step > pos) return len == 0 ? pos : k;
    k += step;
  }
  return pos;
}

void qmCharStarts::Reset(const qmMBCharRule* r, size_t walkFrom) {
  rule = r;
  kinds.clear();
  walked = walkFrom;
}

void qmCharStarts::Extend(const char* data, size_t n, bool last) {
  const size_t had = kinds.size();
  kinds.resize(n, kUnknown);
  for (size_t k = had; k < n && k < walked; ++k) kinds[k] = kInside;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
  size_t k = walked;
  while (k < n) {
    int len = rule->CharLength(p + k, n - k);
    if (len == 0) {
      if (!last) break;  // the next read completes it
      len = 1;
    }
    kinds[k] = len == 1 ? kSingle : kLead;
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
}

bool qmBoundaryWalker::IsBoundary(size_t pos) {
  if (!rule || pos == from) return true;
  if (pos < at) at = from;
  while (at < pos) {
    const int len = rule->CharLength(data + at, end - at);
    at += len == 0 ? 1 : size_t(len);
  }
  return at == pos;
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
