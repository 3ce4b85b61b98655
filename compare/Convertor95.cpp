// UTF-8 and wide character conversion of single characters for the compare windows.
#include "Convertor95.h"
#include "korUtf8.h"

#include <cstring>

namespace {

// Trailing bytes by lead byte.
int TrailingBytes(unsigned char c) {
  if (c < 0xC0) return 0;
  if (c < 0xE0) return 1;
  if (c < 0xF0) return 2;
  if (c < 0xF8) return 3;
  if (c < 0xFC) return 4;
  return 5;
}

// A well-formed 4-byte character (U+10000 to U+10FFFF).
bool IsLegal4(const unsigned char* s) {
  if (s[0] < 0xF0 || s[0] > 0xF4) return false;
  for (int i = 1; i < 4; ++i)
    if ((s[i] & 0xC0) != 0x80) return false;
  if (s[0] == 0xF0 && s[1] < 0x90) return false;  // overlong
  if (s[0] == 0xF4 && s[1] > 0x8F) return false;  // above U+10FFFF
  return true;
}

int EncodeUTF8(uint32_t c, unsigned char* out) { return kor::EncodeUtf8(c, out); }

}  // namespace

int Detect1UTF8SymbolSize(const char* text) {
  if (!text) return 0;
  const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
  if (s[0] < 0x80) return 1;
  int n;
  if ((s[0] & 0xE0) == 0xC0) n = 2;
  else if ((s[0] & 0xF0) == 0xE0) n = 3;
  else return 0;
  for (int i = 1; i < n; ++i)
    if ((s[i] & 0xC0) != 0x80) return 0;
  return n;
}

bool isLegalUTF8(const unsigned char* s, int length) {
  if (length < 1 || length > 3) return false;
  if (length == 3 && (s[2] < 0x80 || s[2] > 0xBF)) return false;
  if (length >= 2) {
    if (s[1] >= 0xC0) return false;
    if (s[0] == 0xE0 ? s[1] < 0xA0 : s[1] < 0x80) return false;
  }
  if (s[0] >= 0x80 && s[0] <= 0xC1) return false;
  return s[0] < 0xF5;
}

int ConvertUTF8toUCS2(const unsigned char*& src, const unsigned char* srcEnd, uint16_t*& dst,
                      uint16_t* dstEnd) {
  static const uint32_t kOffsets[4] = {0, 0x3080, 0xE2080, 0x3C82080};
  while (src < srcEnd) {
    int extra = TrailingBytes(*src);
    if (src + extra >= srcEnd) return twCONV_SOURCE_EXHAUSTED;
    if (extra == 3) {
      if (!IsLegal4(src)) return twCONV_ILLEGAL;
      if (dst + 1 >= dstEnd) return twCONV_TARGET_FULL;
      uint32_t c = 0;
      for (int i = 0; i < 4; ++i) c = (c << 6) + src[i];
      c -= kOffsets[3];
      c -= 0x10000;
      *dst++ = static_cast<uint16_t>(0xD800 + (c >> 10));
      *dst++ = static_cast<uint16_t>(0xDC00 + (c & 0x3FF));
      src += 4;
      continue;
    }
    if (!isLegalUTF8(src, extra + 1)) return twCONV_ILLEGAL;
    if (dst >= dstEnd) return twCONV_TARGET_FULL;
    uint32_t c = 0;
    for (int i = 0; i <= extra; ++i) c = (c << 6) + src[i];
    c -= kOffsets[extra];
    *dst++ = static_cast<uint16_t>(c);
    src += extra + 1;
  }
  return twCONV_OK;
}

int ConvertUCS2toUTF8(const uint16_t*& src, const uint16_t* srcEnd, unsigned char*& dst,
                      unsigned char* dstEnd) {
  while (src < srcEnd) {
    uint32_t c = *src;
    int units = 1;
    if (c >= 0xD800 && c <= 0xDBFF && src + 1 < srcEnd && src[1] >= 0xDC00 && src[1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (src[1] - 0xDC00);
      units = 2;
    }
    unsigned char buf[4];
    int n = EncodeUTF8(c, buf);
    if (dst + n > dstEnd) return twCONV_TARGET_FULL;
    std::memcpy(dst, buf, n);
    dst += n;
    src += units;
  }
  return twCONV_OK;
}

int CConvertor95::UTF8ToWideChar(const char* source, int sourceBytes, wchar_t* destination,
                                 int capacity) {
  if (!source || !destination || sourceBytes <= 0) return 0;
  const unsigned char* s = reinterpret_cast<const unsigned char*>(source);
  int pos = 0, written = 0;
  while (pos < sourceBytes) {
    int len;
    if (s[pos] >= 0xF0 && s[pos] <= 0xF4) {
      if (pos + 4 > sourceBytes || !IsLegal4(s + pos)) return 0;
      len = 4;
    } else {
      len = Detect1UTF8SymbolSize(reinterpret_cast<const char*>(s + pos));
      if (len == 0 || pos + len > sourceBytes) return 0;
    }
    const unsigned char* p = s + pos;
    uint16_t units[2];
    uint16_t* u = units;
    if (ConvertUTF8toUCS2(p, s + pos + len, u, units + 2) != twCONV_OK) return 0;
    if (written >= capacity) return 0;
    if (u - units == 2)
      destination[written++] =
          static_cast<wchar_t>(0x10000 + ((units[0] - 0xD800) << 10) + (units[1] - 0xDC00));
    else
      destination[written++] = static_cast<wchar_t>(units[0]);
    pos += len;
  }
  return written;
}

int CConvertor95::WideCharToUTF8(const wchar_t* source, int count, char* destination,
                                 int capacity) {
  if (!source || !destination) return 0;
  int total = 0;
  for (int i = 0; i < count; ++i) {
    uint32_t c = static_cast<uint32_t>(source[i]);
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count) {
      uint32_t lo = static_cast<uint32_t>(source[i + 1]);
      if (lo >= 0xDC00 && lo <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
        ++i;
      }
    }
    if (c > 0x10FFFF) return 0;
    unsigned char buf[4];
    int n = EncodeUTF8(c, buf);
    if (total + n > capacity) return 0;
    std::memcpy(destination + total, buf, n);
    total += n;
  }
  return total;
}
