#include "twLineStore.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "LineTableItem.h"
#include "twMappedPages.h"

namespace {

// Texts carry a one-byte head with their size class in front of the bytes handed out (texts
// need no alignment); packed texts carry none, their blocks being known by their addresses. Classes step by 8 bytes up to 512, so that a text takes at most 7 bytes
// beyond its own and its head (every chunk stays a multiple of 8, the free lists' links stay
// aligned); longer texts come from the heap.
constexpr size_t kHead = 1;
constexpr uint8_t kHeapClass = 0xFF;
constexpr size_t kTextClasses = 64;
constexpr size_t TextClassSize(size_t c) { return (c + 1) * 8; }
constexpr size_t TextClassOf(size_t need) { return (need + 7) / 8 - 1; }
static_assert(TextClassSize(kTextClasses - 1) == 512, "text classes end at 512 bytes");
constexpr size_t kBlockSize = size_t(4) << 20;
constexpr size_t kBlockAlign = size_t(2) << 20;

struct FreeChunk {
  FreeChunk* next;
};

// A block of packed texts starts at a multiple of its size with this head, so that a text
// finds its block from its own address.
struct PackHead {
  size_t live;  // texts taken and not given back
  bool open;    // a packer still takes texts from it
};
constexpr size_t kPackHead = (sizeof(PackHead) + 15) & ~size_t(15);
// Every packed text takes at least one byte (so that it lies inside its block).
constexpr size_t kPackReserve = kBlockSize;

class LineStore {
 public:
  void* Take(size_t cls, size_t size) {
    std::lock_guard<std::mutex> lock(m_Lock);
    void* p = nullptr;
    if (FreeChunk* f = m_Free[cls]) {
      m_Free[cls] = f->next;
      p = f;
    } else {
      if (m_Left < size && !NewBlock()) return nullptr;
      p = m_Next;
      m_Next += size;
      m_Left -= size;
    }
    ++m_Live;
    return p;
  }

  void Give(size_t cls, void* p) {
    std::lock_guard<std::mutex> lock(m_Lock);
    FreeChunk* f = static_cast<FreeChunk*>(p);
    f->next = m_Free[cls];
    m_Free[cls] = f;
    if (--m_Live == 0) ReleaseAll();
  }

  void CountHeap(int delta) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Live += delta;
    if (m_Live == 0) ReleaseAll();
  }

  size_t Live() {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Live;
  }

  PackHead* OpenPack() {
    void* b = MapBlock(kBlockSize);
    if (!b) return nullptr;
    // The block counts as holding as many texts as it could ever hand out while a packer fills
    // it, so that the packer takes texts without the lock; closing gives back those not taken.
    std::lock_guard<std::mutex> lock(m_Lock);
    try {
      m_Packs.insert(reinterpret_cast<uintptr_t>(b));
    } catch (...) {
      twUnmapPages(b, kBlockSize);
      return nullptr;
    }
    m_Live += kPackReserve;
    return new (b) PackHead{kPackReserve, true};
  }

  // Gives back a text of a packed block and returns true, or returns false for any other text.
  // A packed block is the whole of the span of its size it starts, so the text's address masked
  // to that size names its block or none; texts given back in the order they were packed find
  // theirs in the block of the text before.
  bool GiveIfPacked(void* p) {
    const uintptr_t base = reinterpret_cast<uintptr_t>(p) & ~(kBlockSize - 1);
    std::lock_guard<std::mutex> lock(m_Lock);
    if (base != m_LastPack) {
      if (!m_Packs.count(base)) return false;
      m_LastPack = base;
    }
    PackHead* head = reinterpret_cast<PackHead*>(base);
    if (--head->live == 0 && !head->open) UnmapPack(head);
    if (--m_Live == 0) ReleaseAll();
    return true;
  }

  // Takes n more holds of a text of a packed block (true), or nothing for any other text.
  bool HoldIfPacked(const void* p, size_t n) {
    const uintptr_t base = reinterpret_cast<uintptr_t>(p) & ~(kBlockSize - 1);
    std::lock_guard<std::mutex> lock(m_Lock);
    if (base != m_LastHold) {
      if (!m_Packs.count(base)) return false;
      m_LastHold = base;
    }
    reinterpret_cast<PackHead*>(base)->live += n;
    m_Live += n;
    return true;
  }

  void ClosePack(PackHead* head, size_t taken) {
    std::lock_guard<std::mutex> lock(m_Lock);
    head->open = false;
    head->live -= kPackReserve - taken;
    if (head->live == 0) UnmapPack(head);
    m_Live -= kPackReserve - taken;
    if (m_Live == 0) ReleaseAll();
  }

 private:
  // Blocks are pages of their own, not heap blocks (see twMappedPages.h). A block starts at a
  // multiple of `align` (at least a large-page boundary).
  static void* MapBlock(size_t align = kBlockAlign) { return twMapPages(kBlockSize, align); }

  bool NewBlock() {
    void* b = MapBlock();
    if (!b) return false;
    try {
      m_Blocks.push_back(b);
    } catch (...) {
      twUnmapPages(b, kBlockSize);
      return false;
    }
    m_Next = static_cast<char*>(b);
    m_Left = kBlockSize;
    return true;
  }

  // Under the lock.
  void UnmapPack(PackHead* head) {
    const uintptr_t base = reinterpret_cast<uintptr_t>(head);
    m_Packs.erase(base);
    if (m_LastPack == base) m_LastPack = 0;
    if (m_LastHold == base) m_LastHold = 0;
    twUnmapPages(head, kBlockSize);
  }

  void ReleaseAll() {
    for (void* b : m_Blocks) twUnmapPages(b, kBlockSize);
    m_Blocks.clear();
    for (FreeChunk*& f : m_Free) f = nullptr;
    m_Next = nullptr;
    m_Left = 0;
  }

  std::mutex m_Lock;
  FreeChunk* m_Free[kTextClasses] = {};
  std::vector<void*> m_Blocks;
  char* m_Next = nullptr;
  size_t m_Left = 0;
  size_t m_Live = 0;
  std::unordered_set<uintptr_t> m_Packs;  // packed blocks still mapped
  uintptr_t m_LastPack = 0;  // the block the last packed text given back lay in
  uintptr_t m_LastHold = 0;  // the block the last packed text held lay in
};

// Never destroyed: tables may still be given back while the program ends.
LineStore& TheLineStore() {
  static LineStore* store = new LineStore;
  return *store;
}

// The edited records of lines, under the address of their line's text. Tables of several
// threads use it, so it is locked; while no line anywhere is edited (the common case) giving a
// text back does not take the lock.
class EditedRecords {
 public:
  const EditedData* Find(const char* text) {
    if (!text || !m_nCount.load(std::memory_order_acquire)) return nullptr;
    std::lock_guard<std::mutex> lock(m_Lock);
    auto it = m_Map.find(text);
    return it == m_Map.end() ? nullptr : it->second;
  }
  void Set(const char* text, EditedData* record) {
    EditedData* old = nullptr;
    {
      std::lock_guard<std::mutex> lock(m_Lock);
      auto it = m_Map.find(text);
      if (it != m_Map.end()) {
        old = it->second;
        if (record) {
          it->second = record;
        } else {
          m_Map.erase(it);
        }
      } else if (record) {
        m_Map.emplace(text, record);
      }
      m_nCount.store(m_Map.size(), std::memory_order_release);
    }
    if (old != record) ClearEditedData(old);
  }
  void Drop(const char* text) {
    if (m_nCount.load(std::memory_order_acquire)) Set(text, nullptr);
  }

 private:
  std::mutex m_Lock;
  std::unordered_map<const char*, EditedData*> m_Map;
  std::atomic<size_t> m_nCount{0};
};

EditedRecords& TheEditedRecords() {
  static EditedRecords* records = new EditedRecords;
  return *records;
}

}  // namespace

namespace {
constexpr size_t kChunkBytes = (size_t(1) << 15) * sizeof(LineTableItem);
}  // namespace

void twLineTable::AddChunk() {
  m_Chunks.reserve(m_Chunks.size() + 1);  // throws before anything is mapped
  void* m = twMapPages(kChunkBytes);
  if (!m) throw std::bad_alloc();
  m_Chunks.push_back(static_cast<LineTableItem*>(m));
}

LineTableItem& twLineTable::Insert(size_t at) {
  if (at > m_nSize) at = m_nSize;
  Append();
  for (size_t i = m_nSize - 1; i > at; --i) (*this)[i] = (*this)[i - 1];
  LineTableItem& e = (*this)[at];
  e = LineTableItem();
  return e;
}

void twLineTable::Erase(size_t at) {
  if (at >= m_nSize) return;
  for (size_t i = at + 1; i < m_nSize; ++i) (*this)[i - 1] = (*this)[i];
  Shrink(m_nSize - 1);
}

bool twLineTable::Reserve(size_t n) {
  try {
    while (Capacity() < n) AddChunk();
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void twLineTable::DropPagesPastEnd() {
  if (m_Chunks.empty() || (m_nSize >> kShift) >= m_Chunks.size()) return;
  static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  // Within the chunk of the entry after the last: other chunks (reserved ones) are not touched.
  const uintptr_t chunk = reinterpret_cast<uintptr_t>(m_Chunks[m_nSize >> kShift]);
  const uintptr_t from = (reinterpret_cast<uintptr_t>(&(*this)[m_nSize]) + page - 1) & ~(page - 1);
  const uintptr_t to = chunk + kChunkBytes;
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

void twLineTable::Shrink(size_t n) {
  if (n < m_nSize) m_nSize = n;
  const size_t keep = (m_nSize + kMask) >> kShift;
  while (m_Chunks.size() > keep) {
    twUnmapPages(m_Chunks.back(), kChunkBytes);
    m_Chunks.pop_back();
  }
  if (m_Chunks.empty()) std::vector<LineTableItem*>().swap(m_Chunks);
}

size_t twLineTable::IndexOf(const LineTableItem* e) const {
  for (size_t c = 0; c < m_Chunks.size(); ++c) {
    const uintptr_t base = reinterpret_cast<uintptr_t>(m_Chunks[c]);
    const uintptr_t at = reinterpret_cast<uintptr_t>(e);
    if (at >= base && at < base + kChunkBytes) {
      const size_t i = (c << kShift) + (at - base) / sizeof(LineTableItem);
      return i < m_nSize ? i : SIZE_MAX;
    }
  }
  return SIZE_MAX;
}

char* twAllocLineText(size_t bytes) {
  if (bytes > SIZE_MAX - kHead) return nullptr;
  const size_t need = bytes + kHead;
  char* p = nullptr;
  uint8_t cls = kHeapClass;
  if (need <= TextClassSize(kTextClasses - 1)) {
    const size_t c = TextClassOf(need);
    cls = static_cast<uint8_t>(c);
    p = static_cast<char*>(TheLineStore().Take(c, TextClassSize(c)));
  } else {
    p = static_cast<char*>(std::malloc(need));
    if (p) TheLineStore().CountHeap(1);
  }
  if (!p) return nullptr;
  *reinterpret_cast<uint8_t*>(p) = cls;
  return p + kHead;
}

void twFreeLineText(char* text) {
  if (!text) return;
  TheEditedRecords().Drop(text);
  if (TheLineStore().GiveIfPacked(text)) return;
  char* p = text - kHead;
  const uint8_t cls = *reinterpret_cast<uint8_t*>(p);
  if (cls == kHeapClass) {
    std::free(p);
    TheLineStore().CountHeap(-1);
  } else {
    TheLineStore().Give(cls, p);
  }
}

bool twLineTextHolds::Hold(const char* text) {
  if (!text) return false;
  const uintptr_t block = reinterpret_cast<uintptr_t>(text) & ~(kBlockSize - 1);
  if (m_Block && block == m_Block) {
    ++m_Count;
    return true;
  }
  Flush();
  if (!TheLineStore().HoldIfPacked(text, 1)) return false;
  m_Block = block;
  return true;
}

void twLineTextHolds::Flush() {
  if (m_Count) TheLineStore().HoldIfPacked(reinterpret_cast<const char*>(m_Block), m_Count);
  m_Count = 0;
  m_Block = 0;
}

void twLoadedLines::Publish(const twLineTable& table, size_t lines) {
  const size_t chunks = (lines >> twLineTable::kChunkShift) + 1;
  if (chunks > m_nToldChunks) {
    std::lock_guard<std::mutex> lock(m_Lock);
    for (; m_nToldChunks < chunks; ++m_nToldChunks)
      m_Chunks.push_back(&table[m_nToldChunks << twLineTable::kChunkShift]);
  }
  m_nLines.store(lines);
  if (m_bWaiting.load()) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Moved.notify_all();
  }
}

void twLoadedLines::End() {
  m_bEnded.store(true);
  if (m_bWaiting.load()) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Moved.notify_all();
  }
}

bool twLoadedLines::Ready(size_t line) {
  if (line <= m_nKnownLines) return true;
  m_nKnownLines = m_nLines.load();
  return line <= m_nKnownLines;
}

size_t twLoadedLines::WaitFor(size_t line) {
  if (!Ready(line)) {
    // The loader makes a few lines in a microsecond or two: a short spin saves going to sleep.
    for (int i = 0; i < 2000 && !Ready(line) && !m_bEnded.load(); ++i) {
#if defined(__x86_64__) || defined(__i386__)
      __builtin_ia32_pause();
#endif
    }
    if (!Ready(line)) {
      std::unique_lock<std::mutex> lock(m_Lock);
      m_bWaiting.store(true);
      m_Moved.wait(lock, [&] { return m_bEnded.load() || m_nLines.load() >= line; });
      m_bWaiting.store(false);
      // After the end, the lines told last are all there will be.
      Ready(line);
    }
  }
  const size_t made = std::min(line, m_nKnownLines);
  if ((made >> twLineTable::kChunkShift) >= m_Known.size()) {
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Known.assign(m_Chunks.begin(), m_Chunks.end());
  }
  return made;
}

namespace {

// Texts are packed into pages made present this many bytes at a time: one call instead of a
// page fault a page.
constexpr size_t kPackPresent = size_t(64) << 10;
// With a worker making them present, the pages are asked for this far ahead of the texts (a
// few steps, so that the worker is seldom behind and a closed block holds few pages past them).
constexpr size_t kPackLead = size_t(256) << 10;

uintptr_t PageUp(const char* p) {
  static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  return (reinterpret_cast<uintptr_t>(p) + page - 1) & ~(page - 1);
}

// Gives the pages that were made present past the last text back to the system.
void DropUnusedPages(char* next, char* mapped) {
  const uintptr_t from = PageUp(next);
  const uintptr_t to = reinterpret_cast<uintptr_t>(mapped);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

}  // namespace

twLineTextPacker::~twLineTextPacker() {
  if (!m_pBlock) return;
  // The worker is done with the block before its pages past the last text are given back.
  if (m_pFault) m_pFault->Cancel(m_pBlock, static_cast<char*>(m_pBlock) + kBlockSize);
  DropUnusedPages(m_pNext, m_pMapped);
  TheLineStore().ClosePack(static_cast<PackHead*>(m_pBlock), m_nTaken);
}

void twLineTextPacker::FaultAheadBy(twFaultAhead* worker) {
  if (m_pFault && m_pFault != worker && m_pBlock) m_pFault->Cancel(m_pBlock, static_cast<char*>(m_pBlock) + kBlockSize);
  m_pFault = worker;
  // The next text asks the new worker for the room ahead.
  m_pDue = m_pNext;
}

char* twLineTextPacker::AllocBeyond(size_t bytes) {
  if (bytes > kLargest) return twAllocLineText(bytes);
  const size_t need = bytes ? bytes : 1;
  if (m_nLeft < need) {
    LineStore& store = TheLineStore();
    if (m_pBlock) {
      if (m_pFault) m_pFault->Cancel(m_pBlock, static_cast<char*>(m_pBlock) + kBlockSize);
      DropUnusedPages(m_pNext, m_pMapped);
      store.ClosePack(static_cast<PackHead*>(m_pBlock), m_nTaken);
    }
    PackHead* head = store.OpenPack();
    m_pBlock = head;
    m_nTaken = 0;
    m_pNext = head ? reinterpret_cast<char*>(head) + kPackHead : nullptr;
    m_nLeft = head ? kBlockSize - kPackHead : 0;
    if (!head) {
      m_pMapped = m_pDue = nullptr;
      return nullptr;
    }
    m_pMapped = m_pDue = reinterpret_cast<char*>(PageUp(m_pNext));
  }
  if (m_pNext + need > m_pDue) {
    char* end = static_cast<char*>(m_pBlock) + kBlockSize;
    if (m_pFault) {
      // The worker is asked for a step at a time until the lead is ahead of this text; pages it
      // has not reached yet are faulted in by the writes, as without it.
      const uintptr_t want = std::min(PageUp(m_pNext + need) + kPackLead, reinterpret_cast<uintptr_t>(end));
      while (reinterpret_cast<uintptr_t>(m_pMapped) < want) {
        char* step = reinterpret_cast<char*>(std::min(reinterpret_cast<uintptr_t>(m_pMapped) + kPackPresent, want));
        m_pFault->Ask(m_pMapped, step);
        m_pMapped = step;
      }
      m_pDue = m_pMapped == end ? end : m_pMapped - (kPackLead - kPackPresent);
    } else {
      // A failed call leaves the pages to their first write, as without it. (Pages a worker was
      // asked for before may lie ahead already.)
      const uintptr_t want = std::max(std::min(PageUp(m_pNext + need) + kPackPresent, reinterpret_cast<uintptr_t>(end)),
                                      reinterpret_cast<uintptr_t>(m_pMapped));
#ifdef MADV_POPULATE_WRITE
      if (want > reinterpret_cast<uintptr_t>(m_pMapped))
        madvise(m_pMapped, want - reinterpret_cast<uintptr_t>(m_pMapped), MADV_POPULATE_WRITE);
#endif
      m_pMapped = m_pDue = reinterpret_cast<char*>(want);
    }
  }
  char* p = m_pNext;
  m_pNext += need;
  m_nLeft -= need;
  ++m_nTaken;
  return p;
}

const EditedData* twEditedOf(const LineTableItem& item) {
  return TheEditedRecords().Find(item.Text());
}

bool twSetEdited(const LineTableItem& item, EditedData* record) {
  if (!item.Text()) {
    ClearEditedData(record);
    return false;
  }
  TheEditedRecords().Set(item.Text(), record);
  return true;
}

size_t twLineStoreLiveCount() { return TheLineStore().Live(); }
