// Large tables filled at once (a line index, a segment's text and its byte table). Where the
// kernel backs memory with 2 MiB pages only when asked, asking spares a page fault for every
// 4 KiB written; elsewhere the advice changes nothing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#ifdef __linux__
#include <sys/mman.h>
#endif

// Advises large pages for the whole 2 MiB pages inside [data, data + bytes).
inline void qmAdviseLargePages(const void* data, size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr uintptr_t kLarge = uintptr_t(2) << 20;
  const uintptr_t from = (reinterpret_cast<uintptr_t>(data) + kLarge - 1) & ~(kLarge - 1);
  const uintptr_t to = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kLarge - 1);
  if (to > from) (void)::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

// Room for n elements in a vector or string, grown as the container itself grows (at least
// double its size) and advised for large pages when it moves to a new block.
template <typename Container>
void qmReserveLarge(Container& c, size_t n) {
  if (n <= c.capacity()) return;
  c.reserve(std::max(n, 2 * c.size()));
  qmAdviseLargePages(c.data(), c.capacity() * sizeof(*c.data()));
}
