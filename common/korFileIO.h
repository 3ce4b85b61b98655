// Whole reads and writes on file descriptors: short transfers are continued and interrupted
// calls retried, so callers see only success or failure.
#pragma once
#include <cstddef>
#include <string>

#include <wx/string.h>

namespace kor {

// The bytes the system's file calls take for a path (its UTF-8 form).
inline std::string PathBytes(const wxString& path) { return std::string(path.utf8_str()); }

// Writes all `size` bytes at the descriptor's position; false on an error (or a write that
// makes no progress).
bool WriteAll(int fd, const void* data, size_t size);
// Writes all `size` bytes at file position `pos`.
bool WriteAllAt(int fd, const void* data, size_t size, long long pos);
// Reads up to `size` bytes at file position `pos`, stopping early only at the end of the
// file; the count read, or -1 on an error.
long long ReadAt(int fd, void* data, size_t size, long long pos);
// Copies everything from `in`'s position to `out`'s through a buffer of `block` bytes; false on
// a read or write error.
bool CopyToEnd(int in, int out, size_t block);

}  // namespace kor
