// Format detection of a compare side: byte-order marks, the UTF-16 test, UTF-8 hints and
// strict UTF-8 checking, and the kind of the first line end.
#include "TextFormatDetector.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unicode/ustring.h>

#include "TextFile.h"

void UTF16ReverseByteOrder(unsigned char* b, uint64_t length) {
  for (uint64_t i = 0; i + 1 < length; i += 2) std::swap(b[i], b[i + 1]);
}

int CTextFormatDetector::Detect(CTextFile* file) {
  if (!file) return twFORMAT_NONE;
  uint64_t size = 0;
  m_pData = file->GetBuffer(&size, nullptr, nullptr, 0);
  m_nSize = size;
  uint64_t n = std::min<uint64_t>(size, 65534);
  return DetectFile(n, &file->LFOnly(), file->GetFilePath());
}

int CTextFormatDetector::DetectHead(CTextFile* file, bool* read) {
  *read = false;
  if (!file) return twFORMAT_NONE;
  const wxString path = file->GetFilePath();
  const int fd = path.empty() ? -1 : twxOpenReadOnly(path);
  if (fd < 0) return twFORMAT_NONE;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return twFORMAT_NONE;
  }
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  // The sample is 65534 characters: the UTF-8 check may read six bytes for each.
  const uint64_t head = std::min<uint64_t>(size, uint64_t(65534) * 6 + 16);
  std::vector<unsigned char> bytes(static_cast<size_t>(head) + 1, 0);
  const int64_t got = head ? twxReadAt(fd, bytes.data(), head, 0) : 0;
  close(fd);
  if (got < 0 || static_cast<uint64_t>(got) != head) return twFORMAT_NONE;
  *read = true;
  // The whole file's size, as Detect sees it: every look at the bytes stays within the head.
  m_pData = bytes.data();
  m_nSize = size;
  const int code = DetectFile(std::min<uint64_t>(size, 65534), &file->LFOnly(), path);
  m_pData = nullptr;
  m_nSize = 0;
  return code;
}

bool CTextFormatDetector::IsBytePresent(unsigned char byte, uint64_t n) const {
  if (!m_pData) return false;
  uint64_t m = std::min(m_nSize, n);
  return m > 0 && std::memchr(m_pData, byte, m) != nullptr;
}

namespace {

// The high bit of each of eight bytes.
constexpr uint64_t kHighBits = 0x8080808080808080ull;

// Whether one of the eight bytes at `p` is 0x80 or above.
bool AnyHighByte(const unsigned char* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return (w & kHighBits) != 0;
}

}  // namespace

bool CTextFormatDetector::BytesLessThan0x80(uint64_t n) const {
  if (!m_pData) return true;
  const uint64_t m = std::min(m_nSize, n);
  uint64_t i = 0;
  for (; i + 8 <= m; i += 8)
    if (AnyHighByte(m_pData + i)) return false;
  for (; i < m; ++i)
    if (m_pData[i] >= 0x80) return false;
  return true;
}

int CTextFormatDetector::WinTypeEndLine(uint64_t n, int* utf16Hint, unsigned char* lfOnly) {
  *utf16Hint = 0;
  *lfOnly = 0;
  uint64_t m = std::min(n, m_nSize);
  if (m == 0 || !m_pData) return 1;
  const unsigned char* d = m_pData;
  if (d[m - 1] == '\r') {
    if (m == m_nSize) return 0;
    if (m < 2) return 1;
    --m;  // may be the first half of a CR LF cut by the sample
  }
  for (uint64_t k = 0; k < m; ++k) {
    if (d[k] == '\r') {
      if (k + 1 >= m) continue;
      unsigned char next = d[k + 1];
      if (next == '\n') continue;  // the LF decides
      if (next == 0) {
        if (k + 3 < m && d[k + 2] == '\n' && d[k + 3] == 0) {
          *utf16Hint = 1;
          return 1;
        }
        return 0;
      }
      return 0;
    }
    if (d[k] == '\n') {
      if (k + 1 < m && d[k + 1] == 0) {
        *utf16Hint = 1;
        return 0;
      }
      if (k == 0) continue;
      unsigned char before;
      if (k >= 2 && d[k - 1] == 0) {
        *utf16Hint = 1;
        before = d[k - 2];
      } else {
        *utf16Hint = 0;
        before = d[k - 1];
      }
      if (before == '\r') return 1;
      *lfOnly = 1;
      return 0;
    }
  }
  return 1;
}

namespace {
bool ValidUTF16(const std::vector<UChar>& units) {
  if (units.empty()) return false;
  UErrorCode err = U_ZERO_ERROR;
  int32_t len = 0;
  u_strToUTF8(nullptr, 0, &len, units.data(), static_cast<int32_t>(units.size()), &err);
  return err == U_BUFFER_OVERFLOW_ERROR;
}
}  // namespace

int CTextFormatDetector::DetectUTF16(const std::vector<unsigned char>& b) {
  const size_t L = b.size();
  if (L < 2 || (L & 1)) return 0;
  // All units but the last two (the caller's sample ends in four zero bytes).
  const size_t units = L / 2 >= 2 ? L / 2 - 2 : 0;
  bool zeroByte = false;
  bool asciiLE = true, asciiBE = true;
  std::vector<UChar> le(units), be(units);
  for (size_t i = 0; i < units; ++i) {
    unsigned char lo = b[2 * i], hi = b[2 * i + 1];
    uint16_t u = static_cast<uint16_t>(lo | (hi << 8));
    if (u == 0) return 0;
    if (u < 0x100 || lo == 0) zeroByte = true;
    if (!(lo < 0x80 && hi == 0)) asciiLE = false;
    if (!(lo == 0 && hi < 0x80)) asciiBE = false;
    le[i] = u;
    be[i] = static_cast<UChar>((lo << 8) | hi);
  }
  if (units > 0 && (asciiLE || asciiBE)) return 1;
  if (!zeroByte) return 0;
  return ValidUTF16(le) || ValidUTF16(be) ? 1 : 0;
}

bool CTextFormatDetector::CharsetUTF8(uint64_t n) {
  if (!m_pData) return false;
  const uint64_t m = std::min<uint64_t>({n, m_nSize, 65534});
  // The declarations count up to the first zero byte.
  const char* text = reinterpret_cast<const char*>(m_pData);
  const void* zero = std::memchr(text, 0, m);
  const std::string_view head(text, zero ? static_cast<size_t>(static_cast<const char*>(zero) - text) : m);
  auto declaresUtf8 = [&head](std::string_view key) {
    for (size_t at = head.find(key); at != std::string_view::npos; at = head.find(key, at + 1)) {
      const std::string_view value = head.substr(at + key.size(), 5);
      if (value == "utf-8" || value == "UTF-8") return true;
    }
    return false;
  };
  if (declaresUtf8("charset=") || declaresUtf8("encoding=\"")) return true;
  // A 2- or 3-byte character starts at a byte of 0xC0 or above: eight bytes none of which is
  // 0x80 or above are passed over at once.
  const unsigned char* d = m_pData;
  for (uint64_t i = 0; i + 1 < m;) {
    if (i + 8 <= m && !AnyHighByte(d + i)) {
      i += 8;
      continue;
    }
    const int b1 = d[i];
    const int b2 = d[i + 1];
    const int b3 = i + 2 < m ? d[i + 2] : -1;
    if (b1 >= 0xC0 && b1 <= 0xDF && b2 >= 0x80 && b2 <= 0xBF) return true;
    if (b1 >= 0xE0 && b1 <= 0xEF && b2 >= 0x80 && b2 <= 0xBF && b3 >= 0x80 && b3 <= 0xBF) return true;
    ++i;
  }
  return false;
}

bool CTextFormatDetector::UTF8Correctness(uint64_t n) {
  if (n == 0) return true;
  if (!m_pData) return true;
  const unsigned char* d = m_pData;
  uint64_t pos = 0;
  for (uint64_t chars = 0; chars < n && pos < m_nSize; ++chars) {
    unsigned char c = d[pos];
    int extra;
    if (c < 0x80) extra = 0;
    else if ((c & 0xE0) == 0xC0) extra = 1;
    else if ((c & 0xF0) == 0xE0) extra = 2;
    else if ((c & 0xF8) == 0xF0) extra = 3;
    else if ((c & 0xFC) == 0xF8) extra = 4;
    else if ((c & 0xFE) == 0xFC) extra = 5;
    else return false;
    ++pos;
    for (int k = 0; k < extra; ++k, ++pos) {
      if (pos >= m_nSize) return true;  // cut off by the end of the data
      if ((d[pos] & 0xC0) != 0x80) return false;
    }
  }
  return true;
}

int CTextFormatDetector::DetectFile(uint64_t n, unsigned char* lfOnly, const wxString& path) {
  if (!m_pData || m_nSize == 0) return twFORMAT_NONE;
  unsigned char lf = 0;
  int U = 0;
  int W = WinTypeEndLine(n, &U, &lf);
  if (lfOnly) *lfOnly = lf;
  const bool even = (m_nSize & 1) == 0;
  if (even) {
    if (StartsFromFFFE()) return twFORMAT_UTF16;
    if (StartsFromFEFF_Mac()) return W == 1 ? twFORMAT_UTF16 : twFORMAT_UTF16_BE;
    uint64_t len = std::min<uint64_t>(n, 16384);
    int fd = path.empty() ? -1 : twxOpenReadOnly(path);
    if (fd >= 0) {
      std::vector<unsigned char> sample(len + 4, 0);
      int64_t got = twxReadAt(fd, sample.data(), len, 0);
      close(fd);
      if (got >= 0 && DetectUTF16(sample)) return twFORMAT_UTF16;
    }
  }
  const bool C = CharsetUTF8(n);
  bool H = !BytesLessThan0x80(n);
  const int ending8 = W == 1 ? 0 : (U && even) ? 1 : 3;
  const int endingU = W == 1 ? 2 : (U && even) ? 1 : 5;
  if (!H && !C) return ending8;
  if (IsBytePresent(0xFF, n) || IsBytePresent(0xFE, n)) return ending8;
  if (C) return endingU;
  return UTF8Correctness(n) ? endingU : ending8;
}
