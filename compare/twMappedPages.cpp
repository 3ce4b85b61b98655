// Anonymous mappings for large working tables and blocks (see twMappedPages.h).
#include "twMappedPages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <system_error>

void* twMapPages(size_t bytes, size_t align) {
  if (bytes == 0) return nullptr;
  // An aligned block: the mapping is made one alignment longer and trimmed at both ends.
  const size_t extra = align > 1 ? align : 0;
  if (bytes > SIZE_MAX - extra) return nullptr;
  const size_t span = bytes + extra;
  void* m = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m == MAP_FAILED) return nullptr;
  if (!extra) return m;
  char* base = static_cast<char*>(m);
  char* at = base + ((align - reinterpret_cast<uintptr_t>(base) % align) % align);
  if (at > base) munmap(base, static_cast<size_t>(at - base));
  char* end = base + span;
  static const uintptr_t pageMask = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE)) - 1;
  // The tail from the first page boundary after the block on.
  char* tail = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(at + bytes) + pageMask) & ~pageMask);
  if (end > tail) munmap(tail, static_cast<size_t>(end - tail));
  return at;
}

void twUnmapPages(void* p, size_t bytes) {
  if (p && bytes) munmap(p, bytes);
}

bool twFaultAhead::Start() {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  if (m_Worker.joinable()) return true;
  m_bStopping = false;
  try {
    m_Worker = std::thread(&twFaultAhead::Run, this);
  } catch (const std::system_error&) {
    return false;  // the owner's writes fault the pages in
  }
  return true;
#else
  return false;
#endif
}

void twFaultAhead::Ask(const void* from, const void* to) {
  if (!m_Worker.joinable()) return;
  static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t a = (reinterpret_cast<uintptr_t>(from) + page - 1) & ~(page - 1);
  const uintptr_t b = reinterpret_cast<uintptr_t>(to) & ~(page - 1);
  if (b <= a) return;
  std::lock_guard<std::mutex> hold(m_Lock);
  // A full queue means the worker is far behind: the owner's writes take these pages.
  if (m_bStopping || m_nCount == kQueued) return;
  m_Ranges[(m_nFirst + m_nCount) % kQueued] = {a, b};
  ++m_nCount;
  if (m_bWaiting) m_Wake.notify_one();
}

void twFaultAhead::Cancel(const void* from, const void* to) {
  const uintptr_t a = reinterpret_cast<uintptr_t>(from), b = reinterpret_cast<uintptr_t>(to);
  auto meets = [a, b](const std::pair<uintptr_t, uintptr_t>& r) { return r.first < b && a < r.second; };
  std::unique_lock<std::mutex> hold(m_Lock);
  size_t kept = 0;
  for (size_t i = 0; i < m_nCount; ++i) {
    const std::pair<uintptr_t, uintptr_t> r = m_Ranges[(m_nFirst + i) % kQueued];
    if (!meets(r)) m_Ranges[(m_nFirst + kept++) % kQueued] = r;
  }
  m_nCount = kept;
  m_Idle.wait(hold, [&] { return !meets(m_Busy); });
}

void twFaultAhead::Stop() {
  if (!m_Worker.joinable()) return;
  {
    std::lock_guard<std::mutex> hold(m_Lock);
    m_bStopping = true;
    m_nCount = 0;
    m_Wake.notify_one();
  }
  m_Worker.join();
}

void twFaultAhead::Run() {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  std::unique_lock<std::mutex> hold(m_Lock);
  for (;;) {
    m_bWaiting = true;
    m_Wake.wait(hold, [this] { return m_bStopping || m_nCount > 0; });
    m_bWaiting = false;
    if (m_bStopping) return;
    const std::pair<uintptr_t, uintptr_t> range = m_Ranges[m_nFirst];
    m_nFirst = (m_nFirst + 1) % kQueued;
    --m_nCount;
    m_Busy = range;
    hold.unlock();
    // A refusal (no memory, a kernel without the call) leaves the pages to the owner's writes.
    const bool made =
        ::madvise(reinterpret_cast<void*>(range.first), range.second - range.first, MADV_POPULATE_WRITE) == 0;
    if (made) m_nMade.fetch_add(range.second - range.first, std::memory_order_release);
    hold.lock();
    m_Busy = {0, 0};
    m_Idle.notify_all();
    if (!made) m_bStopping = true;
  }
#endif
}
