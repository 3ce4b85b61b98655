// The UTF-8 form of one character: reading a well-formed sequence and writing one.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kor {

// The length of the well-formed UTF-8 character at p, with n bytes available, and its code
// point in `cp`: 0 when none starts there (a stray or invalid byte, an overlong form or an
// encoded surrogate), -1 when the bytes so far begin one but n ends before it is complete.
inline int Utf8SequenceLength(const unsigned char* p, size_t n, uint32_t* cp = nullptr) {
  if (n == 0) return -1;
  const unsigned char b = p[0];
  if (b < 0x80) {
    if (cp) *cp = b;
    return 1;
  }
  int len;
  uint32_t value;
  unsigned char lo = 0x80, hi = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) len = 2, value = b & 0x1F;
  else if (b >= 0xE0 && b <= 0xEF) len = 3, value = b & 0x0F;
  else if (b >= 0xF0 && b <= 0xF4) len = 4, value = b & 0x07;
  else return 0;
  if (b == 0xE0) lo = 0xA0;
  if (b == 0xED) hi = 0x9F;
  if (b == 0xF0) lo = 0x90;
  if (b == 0xF4) hi = 0x8F;
  for (int k = 1; k < len; ++k) {
    if (static_cast<size_t>(k) >= n) return -1;
    const unsigned char c = p[k];
    if (k == 1 ? (c < lo || c > hi) : (c & 0xC0) != 0x80) return 0;
    value = (value << 6) | (c & 0x3F);
  }
  if (cp) *cp = value;
  return len;
}

// Writes the UTF-8 form of a code point up to U+10FFFF into `out`; returns its length.
inline int EncodeUtf8(uint32_t c, unsigned char out[4]) {
  if (c < 0x80) {
    out[0] = static_cast<unsigned char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
    out[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
    out[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<unsigned char>(0xF0 | (c >> 18));
  out[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
  return 4;
}

}  // namespace kor
