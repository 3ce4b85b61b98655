// Room for large tables of plain values that a caller fills itself: a vector's storage comes
// zeroed from calloc (a block as large as a segment's text is a fresh mapping of the kernel's,
// zero already, which calloc does not clear again), and an element the vector adds without a
// value is left as its storage holds it. So a vector grown into a new block holds zeros past
// its old elements without a write of its own (the room is touched only where the caller
// writes), while one grown in place, within room it held before, holds what was last written
// there: a caller that wants zeros there clears them itself.
//
// A block of 8 MiB or more is a mapping of its own (kor::MapLargeBlock), all of it large pages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "korLargeBlocks.h"

namespace qmZeroedBlocks {
// Blocks of this size or more are mapped on their own where the system can.
constexpr size_t kMappedBytes = kor::kLargeBlocksMapped ? size_t(8) << 20 : static_cast<size_t>(-1);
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
    void* p = n * sizeof(T) >= qmZeroedBlocks::kMappedBytes ? kor::MapLargeBlock(n * sizeof(T))
                                                             : std::calloc(n == 0 ? 1 : n, sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t n) noexcept {
    if (n * sizeof(T) >= qmZeroedBlocks::kMappedBytes)
      kor::UnmapLargeBlock(p, n * sizeof(T));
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
