// UTF-8 of wide text for the output paths that handle a line at a time: plain characters are
// encoded by the converter's direct encoder; text that holds a value that is no character (a
// lone surrogate, a value past U+10FFFF) is left to the toolkit's conversion, so the bytes are
// the toolkit's in every case.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <wx/string.h>

#include "UnicodeConverter.h"

// Replaces `out` with the UTF-8 form of `text`. True when every character is a Unicode scalar
// value, so that the bytes decode back to `text` exactly.
inline bool WideToUtf8(const wxString& text, std::string& out) {
  if (EncodeUtf8Direct(text.wc_str(), text.length(), out)) return true;
  const wxScopedCharBuffer utf8 = text.utf8_str();
  out.assign(utf8.data(), utf8.length());
  return false;
}

// The same bytes appended to `out`, for output gathered into one block.
inline bool AppendWideUtf8(const wxString& text, std::vector<uint8_t>& out) {
  if (AppendUtf8Direct(text.wc_str(), text.length(), out)) return true;
  const wxScopedCharBuffer utf8 = text.utf8_str();
  out.insert(out.end(), utf8.data(), utf8.data() + utf8.length());
  return false;
}
