// Room for large tables of plain values that a caller fills itself: a vector's storage comes
// zeroed from calloc (a block as large as a segment's text is a fresh mapping of the kernel's,
// zero already, which calloc does not clear again), and an element the vector adds without a
// value is left as its storage holds it. So a vector grown into a new block holds zeros past
// its old elements without a write of its own (the room is touched only where the caller
// writes), while one grown in place, within room it held before, holds what was last written
// there: a caller that wants zeros there clears them itself.
//
// A block of kMappedBytes or more is a mapping of its own, placed at a 2 MiB boundary and
// rounded up to whole 2 MiB pages, all of it advised for large pages: a block from calloc starts
// anywhere, and its parts before its first and after its last 2 MiB boundary (a megabyte at each
// end on average) took a page fault every 4 KiB where the rest took one every 2 MiB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace qmZeroedBlocks {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
constexpr size_t kLargePage = size_t(2) << 20;
constexpr size_t kMappedBytes = size_t(8) << 20;

// The bytes of the mapping of a block of `bytes`.
inline size_t MappedSize(size_t bytes) { return (bytes + kLargePage - 1) & ~(kLargePage - 1); }

// A zeroed block of `bytes` (kMappedBytes or more) at a 2 MiB boundary, or nullptr.
inline void* Map(size_t bytes) {
  const size_t size = MappedSize(bytes);
  if (size < bytes || size + kLargePage < size) return nullptr;
  void* got = ::mmap(nullptr, size + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (got == MAP_FAILED) return nullptr;
  const uintptr_t from = reinterpret_cast<uintptr_t>(got);
  const uintptr_t at = (from + kLargePage - 1) & ~(uintptr_t(kLargePage) - 1);
  // What lies before the boundary and past the block's last page goes back at once.
  if (at > from) ::munmap(got, at - from);
  if (from + kLargePage > at) ::munmap(reinterpret_cast<void*>(at + size), from + kLargePage - at);
  (void)::madvise(reinterpret_cast<void*>(at), size, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(at);
}

inline void Unmap(void* p, size_t bytes) { ::munmap(p, MappedSize(bytes)); }
#else
constexpr size_t kMappedBytes = static_cast<size_t>(-1);
inline void* Map(size_t) { return nullptr; }
inline void Unmap(void*, size_t) {}
#endif
}  // namespace qmZeroedBlocks

template <typename T>
class qmZeroedAllocator {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                "only plain values are left as their storage holds them");

 public:
  using value_type = T;

  qmZeroedAllocator() noexcept = default;
  template <typename U>
  qmZeroedAllocator(const qmZeroedAllocator<U>&) noexcept {}

  T* allocate(size_t n) {
    if (n > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    // Which way a block is made follows from its size alone, so that deallocate, given the
    // same size, lets it go the same way.
    void* p = n * sizeof(T) >= qmZeroedBlocks::kMappedBytes ? qmZeroedBlocks::Map(n * sizeof(T))
                                                             : std::calloc(n == 0 ? 1 : n, sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t n) noexcept {
    if (n * sizeof(T) >= qmZeroedBlocks::kMappedBytes)
      qmZeroedBlocks::Unmap(p, n * sizeof(T));
    else
      std::free(p);
  }

  // An element added without a value is left as its room holds it.
  template <typename U>
  void construct(U*) noexcept {}
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }

  template <typename U>
  bool operator==(const qmZeroedAllocator<U>&) const noexcept {
    return true;
  }
  template <typename U>
  bool operator!=(const qmZeroedAllocator<U>&) const noexcept {
    return false;
  }
};

// A segment's wide text and the room a new one is read into.
using qmWideRoom = std::vector<wchar_t, qmZeroedAllocator<wchar_t>>;
