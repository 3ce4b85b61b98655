// Reading theme files (see ThemeFiles.h).
#include "ThemeFiles.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/strconv.h>

namespace korThemes {

// Turns the raw bytes of a theme file into UTF-8 text that callers can parse. LoadDefFromFile
// reads the whole file and hands its bytes to DecodeThemeFileBytes, which tries the byte-order
// marks first, then strict UTF-8, and last falls back to Latin-1, where no byte can be invalid.
// Failure is signalled by an empty string alone, so an empty file and an unreadable one look the
// same to callers.
const char* const FILE_EXTENSION = "qm-theme";

namespace {

bool StartsWith(const std::string& s, std::initializer_list<unsigned char> prefix) {
  if (s.size() < prefix.size()) return false;
  size_t i = 0;
  for (unsigned char c : prefix)
    if (static_cast<unsigned char>(s[i++]) != c) return false;
  return true;
}

bool IsValidUtf8(const std::string& s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  while (p < end) {
    unsigned char c = *p;
    if (c < 0x80) { ++p; continue; }
    int extra;
    uint32_t cp;
    if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
    else return false;
    // For a three-byte sequence (extra = 2) with two bytes left, 2 <= 2 refuses it before p[2] is
    // read past the end.
    if (end - p <= extra) return false;
    for (int i = 1; i <= extra; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i] & 0x3F);
    }
    static const uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms (C0 80 gives cp 0, below 0x80), surrogates and values beyond the
    // Unicode range.
    if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    p += extra + 1;
  }
  return true;
}

std::string Latin1ToUtf8(const std::string& s) {
  std::string out;
  out.reserve(s.size() + s.size() / 8);
  for (unsigned char c : s) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      // 0xE9 becomes C3 A9: the top two bits go into the lead byte, the low six into the second.
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::string ConvertToUtf8(const std::string& bytes, size_t skip, const wxMBConv& conv) {
  const wxString text(bytes.data() + skip, conv, bytes.size() - skip);
  const wxScopedCharBuffer utf8 = text.utf8_str();
  return std::string(utf8.data(), utf8.length());
}

}  // namespace

std::string DecodeThemeFileBytes(const std::string& bytes) {
  // UTF-32 before UTF-16: the UTF-32LE mark begins with the UTF-16LE one.
  if (StartsWith(bytes, {0xFF, 0xFE, 0x00, 0x00})) return ConvertToUtf8(bytes, 4, wxMBConvUTF32LE());
  if (StartsWith(bytes, {0x00, 0x00, 0xFE, 0xFF})) return ConvertToUtf8(bytes, 4, wxMBConvUTF32BE());
  if (StartsWith(bytes, {0xFF, 0xFE})) return ConvertToUtf8(bytes, 2, wxMBConvUTF16LE());
  if (StartsWith(bytes, {0xFE, 0xFF})) return ConvertToUtf8(bytes, 2, wxMBConvUTF16BE());
  if (StartsWith(bytes, {0xEF, 0xBB, 0xBF})) return bytes.substr(3);
  if (IsValidUtf8(bytes)) return bytes;
  return Latin1ToUtf8(bytes);
}

std::string LoadDefFromFile(const wxString& path) {
  wxFFile file;
  if (path.empty() || !wxFileExists(path) || !file.Open(path, "rb")) return std::string();
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const size_t n = file.Read(buffer, sizeof buffer);
    if (n > 0) bytes.append(buffer, n);
    // A short read means end of file or an error. Error() below tells them apart, so a half-read
    // file is not decoded.
    if (n < sizeof buffer) break;
  }
  if (file.Error()) return std::string();
  return DecodeThemeFileBytes(bytes);
}

}  // namespace korThemes
