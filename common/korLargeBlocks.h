// Large blocks that a program fills itself, each a mapping of its own placed at a 2 MiB boundary
// and rounded up to whole 2 MiB pages, all of it advised for large pages. A block from malloc
// or calloc starts anywhere: only the part between its first and last 2 MiB boundary could take
// large pages, and the rest took a page fault every 4 KiB where a large page takes one for every
// 2 MiB. A mapping is zero until written.
#pragma once

#include <cstddef>
#include <cstdint>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace kor {

#if defined(__linux__) && defined(MADV_HUGEPAGE)
constexpr size_t kLargePageBytes = size_t(2) << 20;

// The bytes of the mapping of a block of `bytes`.
inline size_t LargeBlockMapping(size_t bytes) { return (bytes + kLargePageBytes - 1) & ~(kLargePageBytes - 1); }

// A zeroed block of `bytes` at a 2 MiB boundary, or nullptr.
inline void* MapLargeBlock(size_t bytes) {
  const size_t size = LargeBlockMapping(bytes);
  if (size < bytes || size + kLargePageBytes < size) return nullptr;
  void* got = ::mmap(nullptr, size + kLargePageBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (got == MAP_FAILED) return nullptr;
  const uintptr_t from = reinterpret_cast<uintptr_t>(got);
  const uintptr_t at = (from + kLargePageBytes - 1) & ~(uintptr_t(kLargePageBytes) - 1);
  // What lies before the boundary and past the block's last page goes back at once.
  if (at > from) ::munmap(got, at - from);
  ::munmap(reinterpret_cast<void*>(at + size), from + kLargePageBytes - at);
  (void)::madvise(reinterpret_cast<void*>(at), size, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(at);
}

// Lets go of a block MapLargeBlock gave for `bytes`.
inline void UnmapLargeBlock(void* block, size_t bytes) { ::munmap(block, LargeBlockMapping(bytes)); }

constexpr bool kLargeBlocksMapped = true;
#else
inline void* MapLargeBlock(size_t) { return nullptr; }
inline void UnmapLargeBlock(void*, size_t) {}
constexpr bool kLargeBlocksMapped = false;
#endif

}  // namespace kor
