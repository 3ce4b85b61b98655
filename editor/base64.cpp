// Base64 encoding and decoding.
#include "base64.h"

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int DigitValue(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Appends the base64 text of `count` bytes to `out`, padded: written in place into room made at once.
void AppendBase64(const unsigned char* bytes, size_t count, std::string& out) {
  if (count == 0) return;
  const size_t at = out.size();
  out.resize(at + (count + 2) / 3 * 4);
  char* o = &out[at];
  size_t i = 0;
  for (; i + 3 <= count; i += 3) {
    const unsigned v = (unsigned(bytes[i]) << 16) | (unsigned(bytes[i + 1]) << 8) | bytes[i + 2];
    *o++ = kAlphabet[(v >> 18) & 63];
    *o++ = kAlphabet[(v >> 12) & 63];
    *o++ = kAlphabet[(v >> 6) & 63];
    *o++ = kAlphabet[v & 63];
  }
  if (count - i == 1) {
    const unsigned v = unsigned(bytes[i]) << 16;
    *o++ = kAlphabet[(v >> 18) & 63];
    *o++ = kAlphabet[(v >> 12) & 63];
    *o++ = '=';
    *o++ = '=';
  } else if (count - i == 2) {
    const unsigned v = (unsigned(bytes[i]) << 16) | (unsigned(bytes[i + 1]) << 8);
    *o++ = kAlphabet[(v >> 18) & 63];
    *o++ = kAlphabet[(v >> 12) & 63];
    *o++ = kAlphabet[(v >> 6) & 63];
    *o++ = '=';
  }
}

bool IsBase64Space(unsigned char c) { return c == '\n' || c == '\r' || c == ' ' || c == '\t'; }

// The value of each byte as a Base64 digit, 0x80 for every byte that is none.
struct DigitTable {
  unsigned char value[256];
  DigitTable() {
    for (int c = 0; c < 256; ++c) {
      const int v = DigitValue(static_cast<unsigned char>(c));
      value[c] = static_cast<unsigned char>(v < 0 ? 0x80 : v);
    }
  }
};
const DigitTable kDigits;

}  // namespace

std::string base64_encode(const unsigned char* bytes, unsigned count) {
  std::string out;
  if (!bytes || count == 0) return out;
  AppendBase64(bytes, count, out);
  return out;
}

std::string base64_decode(const std::string& text) {
  std::string out;
  out.reserve(text.size() / 4 * 3);
  unsigned group = 0;
  int have = 0;
  for (unsigned char c : text) {
    const int v = DigitValue(c);
    if (v < 0) break;  // "=", a blank, a line break or any other character outside the alphabet
    group = (group << 6) | static_cast<unsigned>(v);
    if (++have == 4) {
      out += static_cast<char>((group >> 16) & 0xFF);
      out += static_cast<char>((group >> 8) & 0xFF);
      out += static_cast<char>(group & 0xFF);
      group = 0;
      have = 0;
    }
  }
  if (have == 2) {
    out += static_cast<char>((group >> 4) & 0xFF);
  } else if (have == 3) {
    out += static_cast<char>((group >> 10) & 0xFF);
    out += static_cast<char>((group >> 2) & 0xFF);
  }
  return out;
}

void qmBase64Encoder::Add(const char* bytes, size_t count, std::string& out) {
  const unsigned char* b = reinterpret_cast<const unsigned char*>(bytes);
  size_t i = 0;
  // A group begun by the last piece is completed first.
  while (heldCount > 0 && heldCount < 3 && i < count) {
    if (heldCount == 2) {
      const unsigned char group[3] = {held[0], held[1], b[i++]};
      AppendBase64(group, 3, out);
      heldCount = 0;
      break;
    }
    held[heldCount++] = b[i++];
  }
  const size_t whole = (count - i) / 3 * 3;
  AppendBase64(b + i, whole, out);
  for (i += whole; i < count; ++i) held[heldCount++] = b[i];
}

void qmBase64Encoder::Finish(std::string& out) {
  AppendBase64(held, heldCount, out);
  heldCount = 0;
}

bool qmBase64Decoder::Add(const char* text, size_t count, std::string& out) {
  // Whole groups of four digits between the breaks go straight into room made once; the rest
  // (breaks, padding, a group split by a break or a piece's end, anything else) goes character
  // by character below.
  const size_t at = out.size();
  out.resize(at + count / 4 * 3 + 3);
  char* const base = &out[at];
  char* o = base;
  const unsigned char* t = reinterpret_cast<const unsigned char*>(text);
  for (size_t i = 0; i < count && !failed;) {
    if (have == 0 && !ended) {
      while (i + 4 <= count) {
        const unsigned a = kDigits.value[t[i]], b = kDigits.value[t[i + 1]], c = kDigits.value[t[i + 2]],
                       d = kDigits.value[t[i + 3]];
        if ((a | b | c | d) & 0x80) break;
        const unsigned v = (a << 18) | (b << 12) | (c << 6) | d;
        o[0] = static_cast<char>(v >> 16);
        o[1] = static_cast<char>((v >> 8) & 0xFF);
        o[2] = static_cast<char>(v & 0xFF);
        o += 3;
        i += 4;
      }
      if (i >= count) break;
    }
    const unsigned char c = t[i++];
    if (IsBase64Space(c)) continue;
    if (c == '=') {
      if (ended) {
        failed = padsLeft == 0;
        --padsLeft;
        continue;
      }
      if (have < 2) {
        failed = true;
        break;
      }
      // The group's characters are complete: its one or two bytes, and room for one more "="
      // after two characters.
      if (have == 2) *o++ = static_cast<char>((group >> 4) & 0xFF);
      else {
        *o++ = static_cast<char>((group >> 10) & 0xFF);
        *o++ = static_cast<char>((group >> 2) & 0xFF);
      }
      padsLeft = 3 - have;
      ended = true;
      have = 0;
      group = 0;
      continue;
    }
    const int v = DigitValue(c);
    if (v < 0 || ended) {
      failed = true;
      break;
    }
    group = (group << 6) | static_cast<unsigned>(v);
    if (++have == 4) {
      *o++ = static_cast<char>((group >> 16) & 0xFF);
      *o++ = static_cast<char>((group >> 8) & 0xFF);
      *o++ = static_cast<char>(group & 0xFF);
      group = 0;
      have = 0;
    }
  }
  out.resize(at + static_cast<size_t>(o - base));
  return !failed;
}

bool qmBase64Decoder::Finish(std::string& out) {
  if (!failed && have == 1) failed = true;
  if (!failed && have == 2) out += static_cast<char>((group >> 4) & 0xFF);
  if (!failed && have == 3) {
    out += static_cast<char>((group >> 10) & 0xFF);
    out += static_cast<char>((group >> 2) & 0xFF);
  }
  const bool ok = !failed;
  *this = qmBase64Decoder();
  return ok;
}
