// Encoding detection from the first block of a file.
#include "qmEncodingDetection.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>
#include <unicode/ustring.h>

#include "qmFile.h"

namespace {
// UTF-8 character length by lead byte / 4.
const unsigned char UTF8lenArray[64] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 5, 6};

inline unsigned char At(const std::vector<char>& b, size_t i) {
  return i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
}
size_t DataLength(const std::vector<char>& block) {
  return block.size() > qmEncodingDetection::kPadding ? block.size() - qmEncodingDetection::kPadding : 0;
}
// More NUL bytes than this in text that is no Unicode form make the file binary.
constexpr size_t kStrayNuls = 3;
// One-byte text bytes: printable ASCII and the usual layout controls (tab, line ends, form feed,
// escape). UTF-16 beyond ASCII always holds other controls or bytes that are not UTF-8.
bool TextByte(unsigned char b) {
  return (b >= 0x20 && b != 0x7F) || b == '\t' || b == '\n' || b == '\v' || b == '\f' || b == '\r' || b == 0x1B;
}
bool StartsWith(const std::vector<char>& b, std::initializer_list<unsigned char> mark) {
  size_t i = 0;
  for (unsigned char m : mark) {
    if (At(b, i++) != m) return false;
  }
  return true;
}
}  // namespace

bool qmEncodingDetection::ReadDetectionBlock(const wxString& path, std::vector<char>& block) {
  int fd = ::open(path.utf8_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  block.assign(kDetectionBlock, 0);
  size_t got = 0;
  while (got < kDetectionBlock) {
    ssize_t n = ::read(fd, block.data() + got, kDetectionBlock - got);
    if (n < 0) {
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  block.resize(got);
  block.insert(block.end(), kPadding, 0);
  return true;
}

qmFileEncoding qmEncodingDetection::DetectEncodingType(std::vector<char>& block) {
  const size_t n = DataLength(block);
  if (n == 0) return defaultOpenEncoding;
  qmFileEncoding e = DetectUTF8(block);
  if (e) return e;
  e = DetectUTF32(block);
  if (e) return e;
  e = DetectUTF16(block);
  if (e) return e;
  e = DetectBinary(block);
  if (e) return e;
  e = DetectICU(block);
  if (e) return e;
  return defaultOpenEncoding;
}

void qmEncodingDetection::CountUTF8(const std::vector<char>& block, int& complete, int& bad) const {
  complete = 0;
  bad = 0;
  const size_t n = DataLength(block);
  size_t i = 0;
  while (i < n) {
    unsigned char b = At(block, i);
    if (b < 0xC0) {
      if (b >= 0x80) ++bad;
      ++i;
      continue;
    }
    const int len = UTF8lenArray[b / 4];
    ++i;
    bool whole = true;
    for (int k = 1; k < len; ++k) {
      // Past the data this reads the zero padding, which ends a cut character as one bad byte.
      if ((At(block, i) & 0xC0) != 0x80) {
        ++bad;
        ++i;  // the offending byte is skipped
        whole = false;
        break;
      }
      if (k < len - 1) ++i;
    }
    if (whole) {
      ++complete;
      ++i;
    }
  }
}

bool qmEncodingDetection::IsUTF8(std::vector<char>& block) {
  int complete, bad;
  CountUTF8(block, complete, bad);
  if (complete == 0) return false;
  return bad == 0 || bad < complete / 8;
}

qmFileEncoding qmEncodingDetection::DetectUTF8(std::vector<char>& block) {
  if (StartsWith(block, {0xEF, 0xBB, 0xBF})) {
    bomSize = 3;
    return qmENCODING_UTF8;
  }
  return IsUTF8(block) ? qmENCODING_UTF8 : qmENCODING_NONE;
}

qmFileEncoding qmEncodingDetection::DetectUTF32(std::vector<char>& block) {
  if (block.size() < 4 || block.size() % 4 != 0) return qmENCODING_NONE;
  if (StartsWith(block, {0xFF, 0xFE, 0x00, 0x00})) return qmENCODING_UTF32LE;
  if (StartsWith(block, {0x00, 0x00, 0xFE, 0xFF})) return qmENCODING_UTF32BE;
  const size_t n = DataLength(block);
  const size_t words = n / 4;
  std::vector<UChar32> le(words);
  bool plausible = false;
  for (size_t w = 0; w < words; ++w) {
    uint32_t v = At(block, 4 * w) | (At(block, 4 * w + 1) << 8) | (At(block, 4 * w + 2) << 16) |
                 (static_cast<uint32_t>(At(block, 4 * w + 3)) << 24);
    if (v == 0) return qmENCODING_NONE;
    if (v < 0x10000 || (v & 0xFFFF) == 0) plausible = true;
    le[w] = static_cast<UChar32>(v);
  }
  bool asciiLE = true, asciiBE = true;
  for (size_t g = 0; g + 3 < block.size(); g += 4) {
    unsigned char a = At(block, g), b = At(block, g + 1), c = At(block, g + 2), d = At(block, g + 3);
    if (!(a < 0x80 && b == 0 && c == 0 && d == 0)) asciiLE = false;
    if (!(a == 0 && b == 0 && c == 0 && d < 0x80)) asciiBE = false;
  }
  if (asciiLE) return qmENCODING_UTF32LE;
  if (asciiBE) return qmENCODING_UTF32BE;
  auto wellFormed = [&](const std::vector<UChar32>& data) {
    UErrorCode err = U_ZERO_ERROR;
    int32_t len = 0;
    u_strFromUTF32(nullptr, 0, &len, data.data(), static_cast<int32_t>(data.size()), &err);
    return err == U_BUFFER_OVERFLOW_ERROR;
  };
  if (plausible && wellFormed(le)) return qmENCODING_UTF32LE;
  std::vector<UChar32> be(words);
  for (size_t w = 0; w < words; ++w) {
    uint32_t v = static_cast<uint32_t>(le[w]);
    be[w] = static_cast<UChar32>(((v & 0xFF) << 24) | ((v & 0xFF00) << 8) | ((v >> 8) & 0xFF00) | (v >> 24));
  }
  if (plausible && wellFormed(be)) return qmENCODING_UTF32BE;
  return qmENCODING_NONE;
}

qmFileEncoding qmEncodingDetection::DetectUTF16(std::vector<char>& block) {
  if (block.size() < 2 || block.size() % 2 != 0) return qmENCODING_NONE;
  if (StartsWith(block, {0xFE, 0xFF})) {
    bomSize = 2;
    return qmENCODING_UTF16BE;
  }
  if (StartsWith(block, {0xFF, 0xFE})) {
    bomSize = 2;
    return qmENCODING_UTF16LE;
  }
  const size_t n = DataLength(block);
  const size_t units = n / 2;
  std::vector<UChar> le(units);
  bool plausible = false;
  for (size_t u = 0; u < units; ++u) {
    uint16_t v = static_cast<uint16_t>(At(block, 2 * u) | (At(block, 2 * u + 1) << 8));
    if (v == 0) return qmENCODING_NONE;
    if (v < 0x100 || (v & 0xFF) == 0) plausible = true;
    le[u] = v;
  }
  bool asciiLE = true, asciiBE = true;
  for (size_t i = 0; i < block.size(); ++i) {
    unsigned char c = At(block, i);
    if (i % 2 == 0) {
      if (c >= 0x80) asciiLE = false;
      if (c != 0) asciiBE = false;
    } else {
      if (c != 0) asciiLE = false;
      if (c >= 0x80) asciiBE = false;
    }
  }
  if (asciiLE) return qmENCODING_UTF16LE;
  if (asciiBE) return qmENCODING_UTF16BE;
  // Text with a stray NUL or two is not UTF-16 because of them.
  if (TextWithStrayNuls(block)) return qmENCODING_NONE;
  auto wellFormed = [&](const std::vector<UChar>& data) {
    UErrorCode err = U_ZERO_ERROR;
    int32_t len = 0;
    u_strToUTF8(nullptr, 0, &len, data.data(), static_cast<int32_t>(data.size()), &err);
    return err == U_BUFFER_OVERFLOW_ERROR;
  };
  if (plausible && wellFormed(le)) return qmENCODING_UTF16LE;
  std::vector<UChar> be(units);
  for (size_t u = 0; u < units; ++u) be[u] = static_cast<UChar>((le[u] >> 8) | (le[u] << 8));
  if (plausible && wellFormed(be)) return qmENCODING_UTF16BE;
  return qmENCODING_NONE;
}

qmFileEncoding qmEncodingDetection::DetectBinary(std::vector<char>& block) {
  const size_t n = DataLength(block);
  size_t zeros = static_cast<size_t>(std::count(block.begin(), block.begin() + n, '\0'));
  return zeros > kStrayNuls ? kBinary : qmENCODING_NONE;
}

bool qmEncodingDetection::TextWithStrayNuls(const std::vector<char>& block) const {
  const size_t n = DataLength(block);
  size_t zeros = 0;
  bool high = false;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char b = At(block, i);
    if (b == 0) {
      if (++zeros > kStrayNuls) return false;
    } else if (b >= 0x80) {
      high = true;
    } else if (!TextByte(b)) {
      return false;
    }
  }
  if (zeros == 0) return false;
  if (!high) return true;
  int complete, bad;
  CountUTF8(block, complete, bad);
  return bad == 0;
}

qmFileEncoding qmEncodingDetection::DetectICU(std::vector<char>& block) {
  UErrorCode err = U_ZERO_ERROR;
  UCharsetDetector* det = ucsdet_open(&err);
  if (U_FAILURE(err) || !det) return qmENCODING_NONE;
  qmFileEncoding result = qmENCODING_NONE;
  ucsdet_setText(det, block.data(), static_cast<int32_t>(DataLength(block)), &err);
  int32_t found = 0;
  const UCharsetMatch** matches = U_SUCCESS(err) ? ucsdet_detectAll(det, &found, &err) : nullptr;
  if (U_SUCCESS(err) && matches && found > 0) {
    int32_t confidence = ucsdet_getConfidence(matches[0], &err);
    const char* name = ucsdet_getName(matches[0], &err);
    if (U_SUCCESS(err) && confidence >= 30 && name && *name) {
      UConverter* cnv = ucnv_open(name, &err);
      if (U_SUCCESS(err) && cnv) {
        const char* canonical = ucnv_getName(cnv, &err);
        if (U_SUCCESS(err) && canonical) result = GetEncodingIdFromConverter(wxString::FromAscii(canonical));
      }
      if (cnv) ucnv_close(cnv);
    }
  }
  ucsdet_close(det);
  return result;
}

int qmEncodingDetection::DetectBOMSize(qmFileEncoding encoding, std::vector<char>& block) const {
  return qmFile::DetectBOMSize(encoding, block);
}

void UTF16ReverseByteOrder(char* data, int length) {
  for (int i = 0; i + 1 < length; i += 2) std::swap(data[i], data[i + 1]);
}

void UTF32ReverseByteOrder(char* data, int length) {
  for (int i = 0; i + 3 < length; i += 4) {
    std::swap(data[i], data[i + 3]);
    std::swap(data[i + 1], data[i + 2]);
  }
}
