// Theme files on disk: the extension and the reader that turns a file into UTF-8 text.
#pragma once
#include <wx/string.h>

#include <string>

namespace korThemes {

// "qm-theme", without the dot.
extern const char* const FILE_EXTENSION;

// The file's text as UTF-8: a byte-order mark decides the encoding (UTF-8, UTF-16, UTF-32);
// without one the bytes are UTF-8, or ISO-8859-1 when they are not valid UTF-8. Line breaks
// are kept as they are. Empty when the file cannot be read.
std::string LoadDefFromFile(const wxString& path);

// Decodes file bytes as LoadDefFromFile does.
std::string DecodeThemeFileBytes(const std::string& bytes);

}  // namespace korThemes
