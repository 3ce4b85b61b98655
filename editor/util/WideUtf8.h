// UTF-8 of wide text for the output paths that handle a line at a time: plain characters are
// encoded here, runs of ASCII a few characters a step; text that holds a value that is no
// character (a lone surrogate, a value past U+10FFFF) is left to the toolkit's conversion, so the
// bytes are the toolkit's in every case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include <wx/string.h>

// Replaces `out` with the UTF-8 form of `text`.
inline void WideToUtf8(const wxString& text, std::string& out) {
  const wchar_t* p = text.wc_str();
  const size_t n = text.length();
  out.resize(n * 4);
  char* o = out.data();
  size_t i = 0;
  while (i < n) {
    // Four ASCII characters at a time.
    while (i + 4 <= n && (uint32_t(p[i]) | uint32_t(p[i + 1]) | uint32_t(p[i + 2]) | uint32_t(p[i + 3])) < 0x80) {
      o[0] = char(p[i]);
      o[1] = char(p[i + 1]);
      o[2] = char(p[i + 2]);
      o[3] = char(p[i + 3]);
      o += 4;
      i += 4;
    }
    if (i >= n) break;
    const uint32_t c = uint32_t(p[i++]);
    if (c < 0x80) {
      *o++ = char(c);
    } else if (c < 0x800) {
      *o++ = char(0xC0 | (c >> 6));
      *o++ = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000 && (c < 0xD800 || c > 0xDFFF)) {
      *o++ = char(0xE0 | (c >> 12));
      *o++ = char(0x80 | ((c >> 6) & 0x3F));
      *o++ = char(0x80 | (c & 0x3F));
    } else if (c >= 0x10000 && c <= 0x10FFFF) {
      *o++ = char(0xF0 | (c >> 18));
      *o++ = char(0x80 | ((c >> 12) & 0x3F));
      *o++ = char(0x80 | ((c >> 6) & 0x3F));
      *o++ = char(0x80 | (c & 0x3F));
    } else {
      const wxScopedCharBuffer utf8 = text.utf8_str();
      out.assign(utf8.data(), utf8.length());
      return;
    }
  }
  out.resize(size_t(o - out.data()));
}
