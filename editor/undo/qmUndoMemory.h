// Moving a large undo buffer without holding it twice: the copy goes piece by piece and the
// pages already copied are given back to the system, for a source that is dropped afterwards.
#pragma once
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "LargePages.h"

// Buffers at least this large are moved piece by piece.
constexpr size_t kUndoMoveReleasingMin = size_t(64) << 20;
// Buffers at least this large are grown into room asked for large pages.
constexpr size_t kUndoLargePagesMin = size_t(4) << 20;

// An allocator whose vectors leave elements added without a value unset (resize(n), not
// resize(n, v)): room that is written next is not cleared first. Elements given a value, and
// everything else, behave as with std::allocator.
template <typename T>
struct qmUndoRoomAllocator : std::allocator<T> {
  using std::allocator<T>::allocator;
  qmUndoRoomAllocator() noexcept = default;
  template <typename U>
  qmUndoRoomAllocator(const qmUndoRoomAllocator<U>&) noexcept {}
  template <typename U>
  struct rebind {
    using other = qmUndoRoomAllocator<U>;
  };
  template <typename U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible<U>::value) {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

// An undo text store: the units below its top hold the texts of the records done, each written
// whole when it is put; above it lie the texts of records undone (read by a redo, dropped by the
// next edit) and then room, never read before it is written.
using qmUndoTextStore = std::vector<wchar_t, qmUndoRoomAllocator<wchar_t>>;

// Room at least this large, to be filled from its start, is faulted in ahead by a worker.
constexpr size_t kUndoFaultAheadMin = size_t(16) << 20;

// Fresh room faulted in by a worker a little ahead of the thread that fills it from its start,
// so that the filling thread does not wait while the kernel finds and clears each new page (and,
// for large pages, compacts memory to find them). The pages are only made present, their
// contents left as they are, so the owner writes the room while the worker runs; the room is
// neither moved nor freed before Stop. Where the kernel cannot fault pages in ahead, the worker
// ends and the owner's writes fault them in as before.
class qmUndoFaultAhead {
 public:
  // The most the worker faults in beyond what the owner has filled.
  static constexpr size_t kAhead = size_t(16) << 20;

  // `aheadBytes`: how far beyond the owner's fill the worker may fault the room in.
  explicit qmUndoFaultAhead(size_t aheadBytes = kAhead) : ahead(aheadBytes) {}
  qmUndoFaultAhead(const qmUndoFaultAhead&) = delete;
  qmUndoFaultAhead& operator=(const qmUndoFaultAhead&) = delete;
  ~qmUndoFaultAhead() { Stop(); }

  // Begins faulting in [base, base + bytes), the owner having filled none of it yet; a worker
  // already running is stopped first.
  void Start(void* base, size_t bytes);
  // The owner has filled the first `bytes` of the room.
  void Filled(size_t bytes) {
    // Sequentially consistent with the worker's going to sleep: either it sees the new fill or
    // this sees it waiting.
    filled.store(bytes);
    if (waiting.load() && bytes + ahead / 2 >= faulted.load(std::memory_order_relaxed)) {
      std::lock_guard<std::mutex> hold(lock);
      wake.notify_one();
    }
  }
  // Ends the worker and waits for it.
  void Stop();
  bool Running() const { return worker.joinable(); }
  // The bytes of the room faulted in so far (for tests).
  size_t Faulted() const { return faulted.load(std::memory_order_acquire); }

 private:
  void Run(uintptr_t from, uintptr_t to);
  const size_t ahead;
  std::thread worker;
  std::mutex lock;
  std::condition_variable wake;
  std::atomic<size_t> filled{0};
  std::atomic<size_t> faulted{0};
  std::atomic<bool> waiting{false};
  bool stopping = false;  // under lock
};

// Gives back the whole pages of [base, base + copied) not given back yet; `released` (0 at
// first) remembers how far that went. The memory reads as zeros afterwards.
void qmUndoReleaseCopied(const void* base, size_t copied, uintptr_t& released);

// Appends the n elements at src to dst, which has the room reserved, giving src's pages back as
// they are copied. src must not be read afterwards.
template <typename T, typename A>
void qmUndoAppendReleasing(std::vector<T, A>& dst, const T* src, size_t n) {
  constexpr size_t kPiece = (size_t(16) << 20) / sizeof(T);
  uintptr_t released = 0;
  for (size_t done = 0; done < n;) {
    const size_t count = n - done < kPiece ? n - done : kPiece;
    dst.insert(dst.end(), src + done, src + done + count);
    done += count;
    qmUndoReleaseCopied(src, done * sizeof(T), released);
  }
}

// Resizes a buffer to `size` elements, those added zero. They are copied from a zeroed piece a
// block at a time: resize fills them an element at a time, which took 2-3% of a whole-file
// conversion whose history grows by its whole new text.
template <typename T, typename A>
void qmUndoResizeZeroed(std::vector<T, A>& buffer, size_t size) {
  static_assert(std::is_trivially_copyable<T>::value, "zeros are copied as bytes");
  if (size <= buffer.size()) {
    buffer.resize(size);
    return;
  }
  constexpr size_t kPiece = (size_t(16) << 10) / sizeof(T);
  static const T zeros[kPiece] = {};
  // Room taken as resize takes it: once, for twice the elements held or the new size.
  if (size > buffer.capacity()) buffer.reserve(std::max(size, 2 * buffer.size()));
  while (buffer.size() < size) {
    const size_t count = size - buffer.size() < kPiece ? size - buffer.size() : kPiece;
    buffer.insert(buffer.end(), zeros, zeros + count);
  }
}

// Resizes a buffer (new elements zero), moving a large one to its larger room piece by piece so
// that growing it never holds the old and the new copy whole. May throw std::bad_alloc.
template <typename T, typename A>
void qmUndoGrowReleasing(std::vector<T, A>& buffer, size_t size) {
  if (size <= buffer.capacity() || size * sizeof(T) < kUndoLargePagesMin) {
    qmUndoResizeZeroed(buffer, size);
    return;
  }
  std::vector<T, A> grown;
  grown.reserve(size > buffer.capacity() * 2 ? size : buffer.capacity() * 2);
  qmAdviseLargePages(grown.data(), grown.capacity() * sizeof(T));
  if (buffer.size() * sizeof(T) >= kUndoMoveReleasingMin)
    qmUndoAppendReleasing(grown, buffer.data(), buffer.size());
  else
    grown.insert(grown.end(), buffer.begin(), buffer.end());
  qmUndoResizeZeroed(grown, size);
  buffer.swap(grown);
}
