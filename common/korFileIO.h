// Whole reads and writes on file descriptors: short transfers are continued and interrupted
// calls retried, so callers see only success or failure.
#pragma once
#include <cstddef>
#include <functional>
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
// Told the number of bytes copied so far after each step of a copy; returning false stops it.
using CopyStep = std::function<bool(unsigned long long copied)>;
// Copies everything from `in`'s position to `out`'s, both positions moving on. The kernel copies
// (copy_file_range, in steps of at least 8 MiB) where it can; otherwise the bytes go through a
// buffer of `block` bytes. False on a read or write error, or (errno ECANCELED) when `step`
// stopped it.
bool CopyToEnd(int in, int out, size_t block, const CopyStep& step = CopyStep());

}  // namespace kor
