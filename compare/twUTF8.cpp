// UTF-8 helpers of the compare program and the line equality test under ignore options.
#include "twUTF8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include <unicode/uchar.h>

#include "korUtf8.h"
#include "twCompareSession.h"

bool IsUTF8Symbol(int lead, int second, int third, int fourth) {
  auto cont = [](int b) { return b >= 0x80 && b <= 0xBF; };
  if (lead >= 0xC0 && lead <= 0xDF) return cont(second);
  if (lead >= 0xE0 && lead <= 0xEF) return cont(second) && cont(third);
  return false;
}

int TW_UTF8ToLower(unsigned char* s, int size) {
  if (size <= 0) return size;
  if (size == 1) {
    if (s[0] >= 'A' && s[0] <= 'Z') s[0] = static_cast<unsigned char>(s[0] + 32);
    return 1;
  }
  if (size > 4) return size;
  // Decode one well-formed character; anything else stays as it is.
  UChar32 c;
  if (size == 2 && (s[0] & 0xE0) == 0xC0 && (s[1] & 0xC0) == 0x80) {
    c = ((s[0] & 0x1F) << 6) | (s[1] & 0x3F);
    if (c < 0x80) return size;
  } else if (size == 3 && (s[0] & 0xF0) == 0xE0 && (s[1] & 0xC0) == 0x80 &&
             (s[2] & 0xC0) == 0x80) {
    c = ((s[0] & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F);
    if (c < 0x800) return size;
  } else if (size == 4 && (s[0] & 0xF8) == 0xF0 && (s[1] & 0xC0) == 0x80 &&
             (s[2] & 0xC0) == 0x80 && (s[3] & 0xC0) == 0x80) {
    c = ((s[0] & 0x07) << 18) | ((s[1] & 0x3F) << 12) | ((s[2] & 0x3F) << 6) | (s[3] & 0x3F);
    if (c < 0x10000 || c > 0x10FFFF) return size;
  } else {
    return size;
  }
  UChar32 l = u_tolower(c);
  if (l == c) return size;
  unsigned char buf[4];
  const int n = kor::EncodeUtf8(static_cast<uint32_t>(l), buf);
  if (n > size) return size;
  std::memcpy(s, buf, n);
  return n;
}

void twKeptLineBytes(const stTMSIgnoreOptions& o, const char* text, int64_t length, int flags,
                     int64_t limit, std::string& out) {
  const unsigned char* t = reinterpret_cast<const unsigned char*>(text);
  const bool crOnly = IsCROnly(static_cast<unsigned char>(flags));
  int64_t i = 0;
  while (i < length) {
    if (limit >= 0 && static_cast<int64_t>(out.size()) >= limit) return;
    unsigned char sym[8];
    int size = GetUTF8CharCount(t[i]);
    int n = 0;
    while (n < size && i < length) {
      sym[n++] = t[i];
      // A lone CR stored as CR LF: the LF is not part of the line.
      if (t[i] == '\r' && crOnly && i + 1 < length && t[i + 1] == '\n') length = i + 1;
      ++i;
    }
    if (o.m_bCase) n = TW_UTF8ToLower(sym, n);
    if (n == 1) {
      unsigned char c = sym[0];
      if ((o.m_bSpaces && (c == ' ' || c == '\t')) || (o.m_bTabs && c == '\t') ||
          (o.m_bLineTerminators && (c == '\r' || c == '\n')))
        continue;
    }
    for (int k = 0; k < n; ++k) {
      if (limit >= 0 && static_cast<int64_t>(out.size()) >= limit) return;
      out.push_back(static_cast<char>(sym[k]));
    }
  }
}

bool twIsBlankLine(const stTMSIgnoreOptions& o, const char* text, int64_t length) {
  for (int64_t i = 0; i < length; ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') continue;
    if ((o.m_bSpaces && (c == ' ' || c == '\t')) || (o.m_bTabs && c == '\t')) continue;
    return false;
  }
  return true;
}

namespace {
// The bytes twKeptLineBytes keeps of a line, one at a time, so that two lines are compared
// without building either: a comparison stops at the first byte that differs.
class KeptByteCursor {
 public:
  KeptByteCursor(const stTMSIgnoreOptions& o, const char* text, int64_t length, int flags,
                 int64_t limit)
      : m_O(o),
        m_T(reinterpret_cast<const unsigned char*>(text)),
        m_nLength(length),
        m_nLimit(limit),
        m_bCROnly(IsCROnly(static_cast<unsigned char>(flags))) {}
  // Whether the cursor stands between two characters, with no byte of one held back.
  bool Between() const { return m_nAt >= m_nHeld; }
  const unsigned char* Rest() const { return m_T + m_nI; }
  int64_t Left() const { return m_nLength - m_nI; }
  // How many more bytes the limit lets through.
  int64_t Room() const { return m_nLimit < 0 ? INT64_MAX : m_nLimit - m_nGiven; }
  // Passes n bytes that are each a character of their own and each kept.
  void Pass(int64_t n) {
    m_nI += n;
    m_nGiven += n;
  }
  // The next kept byte, -1 after the last.
  int Next() {
    for (;;) {
      if (m_nLimit >= 0 && m_nGiven >= m_nLimit) return -1;
      if (m_nAt < m_nHeld) {
        ++m_nGiven;
        return m_Sym[m_nAt++];
      }
      if (m_nI >= m_nLength) return -1;
      const int size = GetUTF8CharCount(m_T[m_nI]);
      int n = 0;
      while (n < size && m_nI < m_nLength) {
        m_Sym[n++] = m_T[m_nI];
        // A lone CR stored as CR LF: the LF is not part of the line.
        if (m_T[m_nI] == '\r' && m_bCROnly && m_nI + 1 < m_nLength && m_T[m_nI + 1] == '\n')
          m_nLength = m_nI + 1;
        ++m_nI;
      }
      if (m_O.m_bCase) n = TW_UTF8ToLower(m_Sym, n);
      if (n == 1) {
        const unsigned char c = m_Sym[0];
        if ((m_O.m_bSpaces && (c == ' ' || c == '\t')) || (m_O.m_bTabs && c == '\t') ||
            (m_O.m_bLineTerminators && (c == '\r' || c == '\n')))
          n = 0;
      }
      m_nHeld = n;
      m_nAt = 0;
    }
  }

 private:
  const stTMSIgnoreOptions& m_O;
  const unsigned char* m_T;
  int64_t m_nLength;
  int64_t m_nLimit;
  bool m_bCROnly;
  int64_t m_nI = 0;
  int64_t m_nGiven = 0;
  unsigned char m_Sym[8] = {};
  int m_nHeld = 0;
  int m_nAt = 0;
};

// The bytes that are a character of their own and kept as they are (case folding aside) under
// the spaces, tabs and line-terminator options: ASCII but CR (which may end a line early) and
// the bytes the options drop. One table for each mix of the three options.
const bool* PlainBytes(const stTMSIgnoreOptions& o) {
  static const auto tables = [] {
    std::array<std::array<bool, 256>, 8> t{};
    for (int mix = 0; mix < 8; ++mix)
      for (int c = 0; c < 0x80; ++c)
        t[mix][c] = c != '\r' && !((mix & 1) && (c == ' ' || c == '\t')) && !((mix & 2) && c == '\t') &&
                    !((mix & 4) && c == '\n');
    return t;
  }();
  return tables[(o.m_bSpaces ? 1 : 0) | (o.m_bTabs ? 2 : 0) | (o.m_bLineTerminators ? 4 : 0)].data();
}
}  // namespace

int TextCompareIgnore(const stTMSIgnoreOptions* opts, const char* a, const char* b,
                      int64_t keptA, int64_t keptB, int64_t lengthA, int64_t lengthB, int flagsA,
                      int flagsB) {
  if (!opts || !a || !b) return 0;
  KeptByteCursor ca(*opts, a, lengthA, flagsA, keptA);
  KeptByteCursor cb(*opts, b, lengthB, flagsB, keptB);
  const bool* plain = PlainBytes(*opts);
  for (;;) {
    // A run of the same plain bytes on both sides keeps the same bytes on both: passed at once,
    // as far as either line and either limit reach.
    if (ca.Between() && cb.Between()) {
      const int64_t most = std::min(std::min(ca.Left(), cb.Left()), std::min(ca.Room(), cb.Room()));
      const unsigned char* x = ca.Rest();
      const unsigned char* y = cb.Rest();
      int64_t k = 0;
      while (k < most && x[k] == y[k] && plain[x[k]]) ++k;
      ca.Pass(k);
      cb.Pass(k);
    }
    const int x = ca.Next();
    if (x != cb.Next()) return 0;
    if (x < 0) return 1;
  }
}

int twCompareSession::GetTextCompareIgnore(int, const char* a, const char* b, int64_t keptA,
                                           int64_t keptB, int64_t lengthA, int64_t lengthB,
                                           int flagsA, int flagsB) const {
  return TextCompareIgnore(GetIgnoreOptions(), a, b, keptA, keptB, lengthA, lengthB, flagsA,
                           flagsB);
}

namespace {
std::string KeptBytesOnly(const stTMSIgnoreOptions& o, const char* text, int64_t kept,
                          int64_t length) {
  std::string out;
  int64_t skipped = 0;
  for (int64_t i = 0; i < kept + skipped && i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if ((o.m_bSpaces && (c == ' ' || c == '\t')) || (o.m_bLineTerminators && c == '\r') ||
        (o.m_bTabs && c == '\t')) {
      ++skipped;
      continue;
    }
    if (o.m_bCase && c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + 32);
    out.push_back(static_cast<char>(c));
  }
  // Compared as zero-terminated texts.
  const size_t zero = out.find('\0');
  if (zero != std::string::npos) out.resize(zero);
  return out;
}
}  // namespace

int TextCompareIgnoreBytes(const stTMSIgnoreOptions* opts, const char* a, const char* b,
                           int64_t keptA, int64_t keptB, int64_t lengthA, int64_t lengthB) {
  if (!opts || !a || !b) return 0;
  return KeptBytesOnly(*opts, a, keptA, lengthA) == KeptBytesOnly(*opts, b, keptB, lengthB) ? 1 : 0;
}
