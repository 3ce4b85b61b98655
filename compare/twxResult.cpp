// The difference list of one compared pair.
#include "twxResult.h"

#include <cstring>
#include <mutex>
#include <new>

#include "twCompareSession.h"
#include "twMappedPages.h"
#include "twSizeLimits.h"

namespace {
// An empty list is given as null, so SetLines can go without a change_lines. Throws bad_alloc,
// which AddNodeToCurrent catches.
int32_t* CopyList(const int32_t* src, int32_t count) {
  if (!src || count <= 0) return nullptr;
  int32_t* p = new int32_t[count];
  std::memcpy(p, src, sizeof(int32_t) * count);
  return p;
}
}  // namespace

namespace {
// Takes the pointer by reference to null it, so a second call does nothing.
void FreeLines(change_lines*& lines) {
  if (!lines) return;
  delete[] lines->lines0;
  delete[] lines->lines1;
  delete lines;
  lines = nullptr;
}
}  // namespace

change_info::~change_info() { FreeLines(lines); }

namespace {
// Slabs of difference blocks. A result holds a block for every difference, so the heap's head
// and rounding (64 bytes for a 48-byte block) would be a quarter of it. A slab starts at a multiple
// of its size, so that a block finds its slab from its own address; blocks are carved in order,
// pages touched only as they are reached, and a slab goes back to the system with its last
// block. Results are made on a compare's thread and freed on others: the slabs are locked.
class ChangeSlabs {
 public:
  // A slab on the m_pOpen list has room, so the first one will do. Blocks given back are used
  // before new ones are carved.
  void* Take() {
    std::lock_guard<std::mutex> lock(m_Lock);
    Slab* s = m_pOpen;
    if (!s) {
      s = NewSlab();
      if (!s) return nullptr;
      Link(s);
    }
    void* p = s->free;
    if (p) {
      s->free = *static_cast<void**>(p);
    } else {
      p = reinterpret_cast<char*>(s) + kFirst + s->carved * sizeof(change_info);
      ++s->carved;
    }
    ++s->live;
    // Keeps the rule that m_pOpen holds no full slab.
    if (Full(s)) Unlink(s);
    return p;
  }

  void Give(void* p) {
    std::lock_guard<std::mutex> lock(m_Lock);
    // Clears the low 18 bits: a block at 0x7f0000051230 lies in the slab at 0x7f0000040000. This
    // needs p to come from Take and the slab to be aligned to its size.
    Slab* s = reinterpret_cast<Slab*>(reinterpret_cast<uintptr_t>(p) & ~(kSlabBytes - 1));
    // Read before p joins the free list, since after that the slab no longer counts as full.
    const bool wasFull = Full(s);
    *static_cast<void**>(p) = s->free;
    s->free = p;
    if (--s->live == 0) {
      // A full slab is not on the list; unlinking it would take it for the head and overwrite
      // m_pOpen, losing the open slabs.
      if (!wasFull) Unlink(s);
      twUnmapPages(s, kSlabBytes);
    } else if (wasFull) {
      Link(s);
    }
  }

 private:
  struct Slab {
    Slab* prev;
    Slab* next;
    void* free;  // blocks given back, linked through their first word
    size_t carved;
    size_t live;
  };
  static constexpr size_t kSlabBytes = size_t(256) << 10;
  // Rounds the header up to the alignment of a block. With a 40-byte header, alignment 8 and
  // 48-byte blocks, kFirst is 40 and kPerSlab is 262104 / 48 = 5460.
  static constexpr size_t kFirst = (sizeof(Slab) + alignof(change_info) - 1) & ~(alignof(change_info) - 1);
  static constexpr size_t kPerSlab = (kSlabBytes - kFirst) / sizeof(change_info);

  static bool Full(const Slab* s) { return !s->free && s->carved == kPerSlab; }

  static Slab* NewSlab() {
    void* slab = twMapPages(kSlabBytes, kSlabBytes);
    return slab ? new (slab) Slab{nullptr, nullptr, nullptr, 0, 0} : nullptr;
  }
  void Link(Slab* s) {
    s->prev = nullptr;
    s->next = m_pOpen;
    if (m_pOpen) m_pOpen->prev = s;
    m_pOpen = s;
  }
  void Unlink(Slab* s) {
    if (s->prev) s->prev->next = s->next;
    else m_pOpen = s->next;
    if (s->next) s->next->prev = s->prev;
    s->prev = s->next = nullptr;
  }

  std::mutex m_Lock;
  Slab* m_pOpen = nullptr;  // slabs with room for a block
};

// Never destroyed: results may still be freed while the program ends.
ChangeSlabs& TheChangeSlabs() {
  static ChangeSlabs* slabs = new ChangeSlabs;
  return *slabs;
}
}  // namespace

void* change_info::operator new(size_t size) {
  // The unqualified name finds the class's own nothrow form, so both forms take their blocks from
  // the slabs.
  if (void* p = operator new(size, std::nothrow)) return p;
  throw std::bad_alloc();
}

// change_info is final: every block made with new has its size.
void* change_info::operator new(size_t, const std::nothrow_t&) noexcept { return TheChangeSlabs().Take(); }

void change_info::operator delete(void* p) noexcept {
  if (p) TheChangeSlabs().Give(p);
}

// The language calls this form when a constructor throws in a new with std::nothrow.
void change_info::operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p); }

// Takes over both arrays, which must come from new[] because FreeLines ends them with delete[].
void change_info::SetLines(int32_t* lines0, int32_t count0, int32_t* lines1, int32_t count1) {
  FreeLines(lines);
  if (!lines0 && !lines1) return;
  lines = new change_lines{lines0, count0, lines1, count1};
}

// Line lists are copied deeply, but next and prev are copied as they are: a copy points at the
// neighbours of its source without being in the list.
change_info& change_info::operator=(const change_info& o) {
  if (this == &o) return *this;
  next = o.next;
  prev = o.prev;
  first0 = o.first0;
  last0 = o.last0;
  first1 = o.first1;
  last1 = o.last1;
  letter = o.letter;
  number = o.number;
  int32_t* l0 = CopyList(o.Lines(0), o.Count(0));
  int32_t* l1 = CopyList(o.Lines(1), o.Count(1));
  SetLines(l0, l0 ? o.Count(0) : 0, l1, l1 ? o.Count(1) : 0);
  return *this;
}

void change_info::ClearFields() {
  next = prev = nullptr;
  first0 = last0 = first1 = last1 = 0;
  letter = 0;
  number = 0;
}

twxResult::twxResult(twCompareSession* session) : m_pSession(session) {}

// Not const, since reading moves the other list's cursor, which ends up null after a full copy.
// The nodes are appended one by one and so numbered anew from 1; if memory runs out, the nodes
// copied so far stay and m_bNotEnoughMemory is set.
twxResult::twxResult(twxResult& other) : m_pSession(other.m_pSession) {
  change_info e;
  other.Reset();
  while (other.GetNextResult(e))
    if (!AddNodeToCurrent(&e)) break;
  m_nAdditional = other.m_nAdditional;
}

twxResult::~twxResult() { Clear(); }

void twxResult::Clear(int) {
  for (change_info* p = m_pFirst; p;) {
    change_info* n = p->next;
    delete p;
    p = n;
  }
  m_pFirst = m_pCurrent = m_pLast = nullptr;
  m_pFirstNotIgnored = m_pLastNotIgnored = nullptr;
  m_nCounter = 0;
  delete[] m_pIndex;
  m_pIndex = nullptr;
  m_nIndexSize = 0;
  ResetIsNotEnoughMemory();
}

void twxResult::ResetIsNotEnoughMemory() {
  // Below zero stands for no budget yet, which makes the next append ask for one.
  m_nBudget = -1;
  m_bNotEnoughMemory = false;
  m_nAppended = 0;
  m_nAppendedAtCheck = 0;
}

int64_t twxResult::GetAvailablePhysicalMemory() {
  m_nSpare = 16777216;
  return m_nSpare;
}

bool twxResult::AddNodeToCurrent(const change_info* entry, char** buffer) {
  if (!entry) return false;
  if (m_nBudget < 0) m_nAppended = 0;
  // Memory is not asked for at each append: while the budget is at least 419430400, only when more
  // than 65536 has been appended since the last check.
  if (m_nBudget < 419430400 || m_nAppended - m_nAppendedAtCheck > 65536) {
    if (!IsEnoughMemory(0, 0, 4194304, &m_nBudget, 0)) {
      m_bNotEnoughMemory = true;
      return false;
    }
    m_nAppendedAtCheck = m_nAppended;
  }
  m_nBudget -= m_nEntrySize;
  change_info* node = nullptr;
  // Each count makes one append take the path of a failed allocation.
  if (m_nFailAppends > 0) {
    --m_nFailAppends;
  } else {
    node = new (std::nothrow) change_info;
  }
  if (!node) {
    // Here the caller's buffer, which must come from new[], is freed and its pointer nulled; the
    // other failures leave it alone.
    if (buffer && *buffer) {
      delete[] *buffer;
      *buffer = nullptr;
    }
    m_bNotEnoughMemory = true;
    return false;
  }
  m_nAppended += m_nEntrySize;
  try {
    *node = *entry;
  } catch (const std::bad_alloc&) {
    // The node is not linked or counted yet, so the list stays as it was.
    delete node;
    m_bNotEnoughMemory = true;
    return false;
  }
  ++m_nCounter;
  if (m_pSession && m_pSession->GetCompareMode() == 3) {
    // Only the low 32 bits of the offset count, read as signed. A 0 stays 0: with offset 1000, 5
    // becomes 1005.
    const int64_t off = static_cast<int32_t>(m_nOffset & 0xFFFFFFFF);
    for (int32_t* v : {&node->first0, &node->last0, &node->first1, &node->last1})
      if (*v != 0) *v = static_cast<int32_t>(*v + off);
  }
  // The assignment brought along the entry's own links, so both are set anew.
  node->next = nullptr;
  if (!m_pFirst) {
    m_pFirst = m_pCurrent = node;
    node->prev = nullptr;
    node->number = 1;
  } else {
    // The node goes after the cursor, not after m_pLast: in a list that has nodes the cursor must
    // stand on the last one, where ResetToEnd puts it.
    m_pCurrent->next = node;
    node->prev = m_pCurrent;
    node->number = m_pCurrent->number + 1;
    m_pCurrent = node;
  }
  if (!node->IsIgnored()) {
    m_pLastNotIgnored = node;
    if (!m_pFirstNotIgnored) m_pFirstNotIgnored = node;
  }
  m_pLast = node;
  return true;
}

// Builds a table from block number to node; slot 0 stays null because numbers start at 1. Every
// early return leaves no table, and GetResultByNum then walks the list. The same happens for
// blocks appended later: built over 10 nodes, the table has null in slot 11.
void twxResult::UpdateAuxTable() {
  delete[] m_pIndex;
  m_pIndex = nullptr;
  m_nIndexSize = 0;
  const uint64_t n = static_cast<uint64_t>(m_nCounter);
  // The leading :: picks the free function; the member of that name would give its fixed 16777216.
  const uint64_t m = ::GetAvailablePhysicalMemory();
  // The pointers, at 8 bytes each, must fit into nine tenths of the memory: with m 1000, n 100
  // passes (900) and n 120 does not (1060).
  if (m < m / 10 + 8 * n) return;
  m_pIndex = new (std::nothrow) change_info*[n + 3]();
  if (!m_pIndex) return;
  m_nIndexSize = static_cast<int64_t>(n + 3);
  uint64_t k = 1;
  for (change_info* p = m_pFirst; p && k <= n; p = p->next) m_pIndex[k++] = p;
}

bool twxResult::Reset() {
  m_pCurrent = m_pFirst;
  return m_pFirst != nullptr;
}

bool twxResult::ResetToEnd() {
  m_pCurrent = m_pLast;
  return m_pLast != nullptr;
}

// Copies first and steps afterwards, so after Reset the first GetNextResult gives the first block.
// Stepping off either end leaves the cursor null, and further calls return false until Reset or
// ResetToEnd.
bool twxCopyAtCursor(change_info*& cursor, change_info& out, int step) {
  if (!cursor) {
    out.ClearFields();
    return false;
  }
  out = *cursor;
  if (step > 0) cursor = cursor->next;
  else if (step < 0) cursor = cursor->prev;
  return true;
}

bool twxResult::GetCurrentResult(change_info& out) { return twxCopyAtCursor(m_pCurrent, out, 0); }
bool twxResult::GetNextResult(change_info& out) { return twxCopyAtCursor(m_pCurrent, out, 1); }
bool twxResult::GetPrevResult(change_info& out) { return twxCopyAtCursor(m_pCurrent, out, -1); }

// Moves before it returns, unlike GetNextResult, and gives the node itself, which the list still
// owns.
change_info* twxResult::MoveToNext(int skipIgnored) {
  if (!m_pCurrent) return nullptr;
  m_pCurrent = m_pCurrent->next;
  while (skipIgnored && m_pCurrent && m_pCurrent->IsIgnored()) m_pCurrent = m_pCurrent->next;
  return m_pCurrent;
}

change_info* twxResult::MoveToPrev(int skipIgnored) {
  if (!m_pCurrent) return nullptr;
  m_pCurrent = m_pCurrent->prev;
  // The search stops at the first node even if that one is ignored, so the result can be an
  // ignored block.
  while (skipIgnored && m_pCurrent && m_pCurrent->IsIgnored() && m_pCurrent->prev)
    m_pCurrent = m_pCurrent->prev;
  return m_pCurrent;
}

// The flag only picks the starting node; a walk along next from there still meets ignored blocks.
change_info* twxResult::GetList(int notIgnored) const {
  return notIgnored ? m_pFirstNotIgnored : m_pFirst;
}

change_info* twxResult::GetListEnd(int notIgnored) const {
  return notIgnored ? m_pLastNotIgnored : m_pLast;
}

bool twxResult::GetResultByNum(change_info& out, int number, int* firstSum, int* secondSum) {
  out.ClearFields();
  if (number < 0) return false;
  change_info* found = nullptr;
  if (m_pIndex && number <= m_nCounter && number < m_nIndexSize && m_pIndex[number]) {
    found = m_pIndex[number];
  } else {
    // Numbers rise along the list, so the walk can end at the first one above the wanted number.
    // Number 0 finds nothing.
    for (change_info* p = m_pFirst; p && p->number <= number; p = p->next)
      if (p->number == number) {
        found = p;
        break;
      }
  }
  if (!found) return false;
  // Adds to what the sums already hold, so the caller sets them first; the found block itself is
  // not counted.
  if (firstSum && secondSum)
    for (change_info* p = m_pFirst; p && p != found; p = p->next) {
      *firstSum += p->Count(1);
      *secondSum += p->Count(0);
    }
  out = *found;
  return true;
}
