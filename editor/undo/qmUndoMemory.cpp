#include "qmUndoMemory.h"

#include <sys/mman.h>
#include <unistd.h>

void qmUndoReleaseCopied(const void* base, size_t copied, uintptr_t& released) {
  static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
  const uintptr_t start = reinterpret_cast<uintptr_t>(base);
  if (released == 0) released = (start + page - 1) / page * page;  // the first whole page
  const uintptr_t end = (start + copied) / page * page;
  if (end <= released) return;
  madvise(reinterpret_cast<void*>(released), end - released, MADV_DONTNEED);
  released = end;
}

