// Moving a large undo buffer without holding it twice: the copy goes piece by piece and the
// pages already copied are given back to the system, for a source that is dropped afterwards.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "LargePages.h"

// Buffers at least this large are moved piece by piece.
constexpr size_t kUndoMoveReleasingMin = size_t(64) << 20;
// Buffers at least this large are grown into room asked for large pages.
constexpr size_t kUndoLargePagesMin = size_t(4) << 20;

// Gives back the whole pages of [base, base + copied) not given back yet; `released` (0 at
// first) remembers how far that went. The memory reads as zeros afterwards.
void qmUndoReleaseCopied(const void* base, size_t copied, uintptr_t& released);

// Appends the n elements at src to dst, which has the room reserved, giving src's pages back as
// they are copied. src must not be read afterwards.
template <typename T>
void qmUndoAppendReleasing(std::vector<T>& dst, const T* src, size_t n) {
  constexpr size_t kPiece = (size_t(16) << 20) / sizeof(T);
  uintptr_t released = 0;
  for (size_t done = 0; done < n;) {
    const size_t count = n - done < kPiece ? n - done : kPiece;
    dst.insert(dst.end(), src + done, src + done + count);
    done += count;
    qmUndoReleaseCopied(src, done * sizeof(T), released);
  }
}

// Resizes a buffer (new elements zero), moving a large one to its larger room piece by piece so
// that growing it never holds the old and the new copy whole. May throw std::bad_alloc.
template <typename T>
void qmUndoGrowReleasing(std::vector<T>& buffer, size_t size) {
  if (size <= buffer.capacity() || size * sizeof(T) < kUndoLargePagesMin) {
    buffer.resize(size, T());
    return;
  }
  std::vector<T> grown;
  grown.reserve(size > buffer.capacity() * 2 ? size : buffer.capacity() * 2);
  qmAdviseLargePages(grown.data(), grown.capacity() * sizeof(T));
  if (buffer.size() * sizeof(T) >= kUndoMoveReleasingMin)
    qmUndoAppendReleasing(grown, buffer.data(), buffer.size());
  else
    grown.insert(grown.end(), buffer.begin(), buffer.end());
  grown.resize(size, T());
  buffer.swap(grown);
}
