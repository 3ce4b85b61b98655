// Replacing a file's contents safely: the bytes go to a temporary file in the same folder,
// which is flushed to disk, given the old file's mode and owner, and renamed over the old
// one. A failed write leaves the old file as it was.
#pragma once
#include <cstddef>
#include <string>

#include <wx/string.h>

namespace kor {

// Writes `size` bytes to `path` (through a symbolic link to the file it names). A new file
// gets mode 0666 reduced by the process's mask. True on success.
bool WriteFileReplacing(const wxString& path, const void* data, size_t size);
inline bool WriteFileReplacing(const wxString& path, const std::string& bytes) {
  return WriteFileReplacing(path, bytes.data(), bytes.size());
}

}  // namespace kor
