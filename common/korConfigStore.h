// The settings files of both programs: reading a file whole, making an empty one, parsing its
// bytes into a settings store with one report for malformed lines, and writing a store back
// in UTF-8 through a temporary file that replaces the old one.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <wx/string.h>

class wxFileConfig;

namespace kor {

// Reads a whole file. False when it cannot be opened or read (a folder, no permission, an
// input/output error), with errno telling why.
bool ReadWholeFile(const wxString& path, std::string& bytes);

// Creates an empty file with mode 0666 less the process's mask; false when it cannot (it
// exists already, or the folder does not allow it).
bool CreateEmptyFile(const wxString& path);

// A store parsed from a file's bytes (UTF-8 or with a byte-order mark); values are taken as
// they stand (no environment variables expanded). What the toolkit reports while parsing,
// `fixup` included, becomes one log line naming `path`; its consistency checks about odd files
// are silenced, so that a hand-edited file never stops the program.
std::unique_ptr<wxFileConfig> StoreFromBytes(const std::string& bytes, const wxString& path,
                                             const std::function<void(wxFileConfig&)>& fixup = {});

// Writes the store to `path` in UTF-8, replacing the file safely (WriteFileReplacing). On
// failure the old file is unchanged, the failure is logged and false is returned.
bool WriteStoreFile(wxFileConfig& store, const wxString& path);

}  // namespace kor
