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

// Closing the last descriptor of a file that no name holds any more (replaced or removed while
// open) gives the file's storage back, which for a file of gigabytes takes a good part of a
// second. Files from this size on have that done on a worker, so that the caller does not wait.
constexpr long long kReleaseAsideBytes = 64LL << 20;
// Closes a descriptor; one of a regular file of kReleaseAsideBytes or more that no name holds
// any more is closed on a worker of its own (true at once). False when the close here fails.
bool CloseDescriptor(int fd);
// A descriptor of the regular file at `path` when it holds kReleaseAsideBytes or more and the
// path is its one name, opened (read only) before a rename replaces it or an unlink removes it,
// so that CloseDescriptor gives its storage back afterwards instead of that call; -1 for any
// other file.
int HoldUntilReplaced(const std::string& path);
// Removes the name `path` as unlink does (0, or -1 with errno); a file that the name was the last
// of is held across the unlink as above, so that its storage is given back on a worker.
int RemoveName(const std::string& path);

}  // namespace kor
