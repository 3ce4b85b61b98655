// Whether a file seen twice is the same file with the same bytes.
#pragma once

#include <sys/stat.h>

inline bool SameFileTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Any write changes a file's modification time, any change of its links or attributes its change
// time, which no program can set back.
inline bool SameFileState(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_nlink == b.st_nlink &&
         SameFileTime(a.st_mtim, b.st_mtim) && SameFileTime(a.st_ctim, b.st_ctim);
}
