// Anonymous mappings for large working tables and blocks (see twMappedPages.h).
#include "twMappedPages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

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
