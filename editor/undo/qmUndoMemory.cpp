/*
 * Gives pages back behind a copy and faults them in ahead of a writer. A release call continues
 * from the progress kept in the caller's variable. The worker alternates between sleeping until
 * the owner's fill count leaves room and populating pages up to that limit, until the range ends,
 * a populate fails or a stop is asked.
 */
#include "qmUndoMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

void qmUndoReleaseCopied(const void* base, size_t copied, uintptr_t& released) {
  static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
  const uintptr_t start = reinterpret_cast<uintptr_t>(base);
  if (released == 0) released = (start + page - 1) / page * page;  // the first whole page
  // Rounded down, as the last page may hold elements still to be copied: with 4096-byte pages,
  // start 0x1010 and 0x3000 copied, 0x2000 to 0x4000 is released.
  const uintptr_t end = (start + copied) / page * page;
  if (end <= released) return;
  madvise(reinterpret_cast<void*>(released), end - released, MADV_DONTNEED);
  released = end;
}


void qmUndoFaultAhead::Start(void* base, size_t bytes) {
  Stop();
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
  const uintptr_t start = reinterpret_cast<uintptr_t>(base);
  const uintptr_t from = (start + page - 1) / page * page, to = (start + bytes) / page * page;
  if (to <= from) return;
  filled.store(0, std::memory_order_relaxed);
  faulted.store(from - start, std::memory_order_relaxed);
  stopping = false;
  try {
    worker = std::thread(&qmUndoFaultAhead::Run, this, start, to);
  } catch (const std::system_error&) {
    // No worker: the owner's writes fault the pages in.
  }
#else
  (void)base;
  (void)bytes;
#endif
}

void qmUndoFaultAhead::Stop() {
  // A worker that ended by itself is still joinable and must be joined before the thread object is
  // reused or destroyed.
  if (!worker.joinable()) return;
  {
    std::lock_guard<std::mutex> hold(lock);
    stopping = true;
    wake.notify_one();
  }
  worker.join();
}

void qmUndoFaultAhead::Run(uintptr_t start, uintptr_t to) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  // Steps end on large-page boundaries, so that each asks for whole large pages.
  constexpr uintptr_t kStep = uintptr_t(2) << 20;
  uintptr_t at = start + faulted.load(std::memory_order_relaxed);
  while (at < to) {
    {
      std::unique_lock<std::mutex> hold(lock);
      waiting.store(true);
      // Woken for at least a step of room, never for less.
      const uintptr_t step = std::min<uintptr_t>(to, (at / kStep + 1) * kStep);
      // With 16 MiB ahead and an aligned start, 16 MiB are populated at once; the next step needs
      // 2 MiB filled, though Filled notifies only from 8 MiB.
      wake.wait(hold, [&] { return stopping || start + filled.load() + ahead >= step; });
      waiting.store(false);
      if (stopping) return;
    }
    static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t target = std::min<uintptr_t>(to, (start + filled.load() + ahead) / page * page);
    while (at < target) {
      const uintptr_t end = std::min<uintptr_t>(target, (at / kStep + 1) * kStep);
      if (::madvise(reinterpret_cast<void*>(at), end - at, MADV_POPULATE_WRITE) != 0) return;
      at = end;
      faulted.store(at - start, std::memory_order_release);
      // Checked after each step, so Stop waits for one populate call at most.
      std::lock_guard<std::mutex> hold(lock);
      if (stopping) return;
    }
  }
#else
  (void)start;
  (void)to;
#endif
}
