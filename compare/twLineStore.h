// Storage of line tables and their texts. A compare side holds up to millions of lines, each
// with an entry and a text; entries in large chunks and texts carved out of large blocks,
// instead of two heap allocations a line, keep loading close to file-read speed and the memory
// per line small. Every text taken here is given back here; the blocks go back to the system
// when the last one is given back.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "LineTableItem.h"

class twFaultAhead;

// The line table of a side: entry 0 heads the table and holds no line, entry N is line N.
// Entries lie one after another in chunks of pages of their own: appending never moves one,
// a walk in line order reads contiguous memory, and a chunk's pages are touched only as its
// entries are made (nothing is cleared ahead of use). The texts an entry points to are the
// caller's to give back before the entry is dropped.
class twLineTable {
 public:
  // Entries lie in chunks of 2^kChunkShift, the first at entry 0.
  static constexpr size_t kChunkShift = 15;
  twLineTable() = default;
  ~twLineTable() { Clear(); }
  twLineTable(twLineTable&& other) noexcept { Swap(other); }
  twLineTable& operator=(twLineTable&& other) noexcept {
    if (this != &other) {
      Clear();
      Swap(other);
    }
    return *this;
  }
  twLineTable(const twLineTable&) = delete;
  twLineTable& operator=(const twLineTable&) = delete;

  size_t Size() const { return m_nSize; }
  bool Empty() const { return m_nSize == 0; }
  LineTableItem& operator[](size_t i) { return m_Chunks[i >> kShift][i & kMask]; }
  const LineTableItem& operator[](size_t i) const { return m_Chunks[i >> kShift][i & kMask]; }
  // The entry at i, null beyond the table.
  LineTableItem* At(size_t i) { return i < m_nSize ? &(*this)[i] : nullptr; }
  const LineTableItem* At(size_t i) const { return i < m_nSize ? &(*this)[i] : nullptr; }
  // A value-initialised entry after the last; throws std::bad_alloc when memory is short.
  // Inline: a side's load appends an entry a line.
  LineTableItem& Append() {
    if (__builtin_expect((m_nSize >> kShift) == m_Chunks.size(), 0)) AddChunk();
    LineTableItem* e = new (&(*this)[m_nSize]) LineTableItem();
    ++m_nSize;
    return *e;
  }
  // A value-initialised entry at `at` (at most Size()), those from there on one further.
  LineTableItem& Insert(size_t at);
  // Removes the entry at `at`; those after it move one back.
  void Erase(size_t at);
  // Keeps the first n entries; the chunks no longer used (those reserved ahead too) go back to
  // the system.
  void Shrink(size_t n);
  // Room for entries up to `n` made ahead (chunks mapped, their pages untouched); false when
  // memory is short. Entries are still made by Append only.
  bool Reserve(size_t n);
  // The pages of the last entry's chunk past that entry (made present ahead of a load's
  // entries) go back to the system; entries appended later start empty there as everywhere.
  void DropPagesPastEnd();
  // The entries there is room for; the room of entry i below it lies at &(*this)[i].
  size_t Capacity() const { return m_Chunks.size() << kShift; }
  void Clear() { Shrink(0); }
  // The index of an entry of this table, or SIZE_MAX for any other address.
  size_t IndexOf(const LineTableItem* e) const;
  void Swap(twLineTable& other) noexcept {
    m_Chunks.swap(other.m_Chunks);
    std::swap(m_nSize, other.m_nSize);
  }

 private:
  static constexpr size_t kShift = kChunkShift;
  static constexpr size_t kChunk = size_t(1) << kShift;
  static constexpr size_t kMask = kChunk - 1;
  // A chunk more at the end; throws std::bad_alloc when memory is short.
  void AddChunk();
  std::vector<LineTableItem*> m_Chunks;
  size_t m_nSize = 0;
};

// Room for `bytes` bytes of text; null when memory is short.
char* twAllocLineText(size_t bytes);
void twFreeLineText(char* text);

// Holds of packed texts taken for the lines of another table with the same bytes. A packed text
// can be held more than once: each hold is given back with twFreeLineText, and the text lasts
// until the last one is. Holds of texts that follow one another in one packed block are counted
// under one lock when the block changes, on Flush and when the holds go; the first hold of a
// block is taken at once, so that the block stays while the others wait to be counted. One
// object serves one thread.
class twLineTextHolds {
 public:
  twLineTextHolds() = default;
  ~twLineTextHolds() { Flush(); }
  twLineTextHolds(const twLineTextHolds&) = delete;
  twLineTextHolds& operator=(const twLineTextHolds&) = delete;
  // One more hold of a packed text; false (nothing held) for a text that is not packed.
  bool Hold(const char* text);
  void Flush();

 private:
  uintptr_t m_Block = 0;  // the block of the last hold, its first hold taken
  size_t m_Count = 0;     // holds of it not yet counted
};

// The lines of a table as its load makes them, for the load of another table on another thread
// (or after it) that follows them. The loader tells how many lines are complete; an entry, once
// told, does not change until the load has ended. One loader and one reader.
class twLoadedLines {
 public:
  // The loader: lines 1 to `lines` of `table` are complete.
  void Publish(const twLineTable& table, size_t lines);
  // The loader: no line follows (also when the load failed or was never made).
  void End();
  // The reader: waits until `line` is made or the load has ended, and answers the last line
  // made up to `line` (0 when none is), which At may then read.
  size_t WaitUpTo(size_t line) {
    if (line <= m_nKnownLines && (line >> twLineTable::kChunkShift) < m_Known.size()) return line;
    return WaitFor(line);
  }
  const LineTableItem& At(size_t line) const {
    return m_Known[line >> twLineTable::kChunkShift][line & ((size_t(1) << twLineTable::kChunkShift) - 1)];
  }

 private:
  size_t WaitFor(size_t line);
  bool Ready(size_t line);
  std::mutex m_Lock;
  std::condition_variable m_Moved;
  std::vector<const LineTableItem*> m_Chunks;  // under the lock: the table's chunks told so far
  std::atomic<size_t> m_nLines{0};
  std::atomic<bool> m_bEnded{false};
  std::atomic<bool> m_bWaiting{false};
  size_t m_nToldChunks = 0;                     // the loader's: chunks told
  std::vector<const LineTableItem*> m_Known;    // the reader's: chunks it has taken
  size_t m_nKnownLines = 0;                     // the reader's: lines it knows complete
};

// Texts of a table being loaded, one after another in blocks of their own: no size rounding,
// and the texts of a side lie in line order (the hash pass reads them so). Each is given back
// with twFreeLineText like any other; a block goes back to the system once the packer has left
// it and its last text is given back. One packer serves one thread.
class twLineTextPacker {
 public:
  twLineTextPacker() = default;
  ~twLineTextPacker();
  twLineTextPacker(const twLineTextPacker&) = delete;
  twLineTextPacker& operator=(const twLineTextPacker&) = delete;
  // Room for `bytes` bytes of text; null when memory is short. Inline for a text that fits
  // the pages already made present (or, with a worker, short of the room it is to keep ahead),
  // the case of nearly every line.
  char* Alloc(size_t bytes) {
    const size_t need = bytes ? bytes : 1;
    if (__builtin_expect(bytes <= kLargest && need <= m_nLeft &&
                             need <= static_cast<size_t>(m_pDue - m_pNext), 1)) {
      char* p = m_pNext;
      m_pNext += need;
      m_nLeft -= need;
      ++m_nTaken;
      return p;
    }
    return AllocBeyond(bytes);
  }

  // Longer texts come from the size classes or the heap, so that a packed block is never
  // mostly left over.
  static constexpr size_t kLargest = size_t(64) << 10;
  // The pages of the texts to come are made present by `worker` (running; it outlives the
  // packer) a little ahead of them, instead of by the packer itself; null: by the packer.
  void FaultAheadBy(twFaultAhead* worker);

 private:
  // Alloc for a text that needs a new block, more pages made present, or does not go into a
  // block at all.
  char* AllocBeyond(size_t bytes);
  void* m_pBlock = nullptr;
  char* m_pNext = nullptr;
  size_t m_nLeft = 0;
  size_t m_nTaken = 0;  // texts handed out from the block
  char* m_pMapped = nullptr;  // the end of the block's pages made present (or asked of the worker)
  char* m_pDue = nullptr;     // where the next pages are due: m_pMapped, or short of it by the lead
  twFaultAhead* m_pFault = nullptr;
};

// Texts currently taken (for tests).
size_t twLineStoreLiveCount();
