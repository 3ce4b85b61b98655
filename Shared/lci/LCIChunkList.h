// Run-length store of line change marks: a linked list of chunks, each a run of equally marked
// lines, with cursors (locations) into it and small caches of recently used locations.
//
// Lines are numbered from 1; line 0 is never marked. A chunk is placed by its gap: the first
// chunk's gap is its first line, every later chunk's gap is its first line minus the last line of
// the chunk before it (1 = directly adjacent). Lines not covered by a chunk are unmarked.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <list>
#include <vector>

#include "CompactVec.h"

constexpr uint32_t kLCINoStamp = 0xFFFFFFFFu;

// The mark of one line: the stamp of the edit that made it and whether it has been saved.
struct LCInfo {
  uint32_t stamp = kLCINoStamp;
  bool saved = false;

  LCInfo() = default;
  LCInfo(uint32_t s, bool sv) : stamp(s), saved(sv) {}

  bool operator==(const LCInfo& o) const { return stamp == o.stamp && saved == o.saved; }
  bool operator!=(const LCInfo& o) const { return !(*this == o); }

  // A change made before the last save (savedStamp is the first stamp after that save).
  static bool IsSaved(uint32_t stamp, uint32_t savedStamp) {
    return savedStamp != kLCINoStamp && stamp < savedStamp;
  }
  bool IsSaved(uint32_t savedStamp) const { return IsSaved(stamp, savedStamp); }
};

struct LCIChunk {
  LCInfo info;
  uint32_t gap = 0;
  uint32_t count = 0;

  LCIChunk() = default;
  LCIChunk(const LCInfo& i, uint32_t g, uint32_t c) : info(i), gap(g), count(c) {}
  bool operator==(const LCIChunk& o) const {
    return info == o.info && gap == o.gap && count == o.count;
  }
};
static_assert(sizeof(LCIChunk) == 16, "a removed chunk costs 16 bytes of undo data");

// Room for one list's nodes, cut from blocks of many at once; a node given back is taken again
// before a new one is cut. A whole-file edit marks millions of chunks, which one allocation each
// made a large part of its marking cost. Nodes of another size go to the heap.
class LCIChunkNodePool {
 public:
  LCIChunkNodePool() = default;
  LCIChunkNodePool(const LCIChunkNodePool&) = delete;
  LCIChunkNodePool& operator=(const LCIChunkNodePool&) = delete;
  ~LCIChunkNodePool() { Release(); }
  void* Take(size_t size);
  void Give(void* node, size_t size) noexcept;
  // Gives every block back; only when no node is in use.
  void Release() noexcept;

 private:
  struct FreeNode {
    FreeNode* next;
  };
  static constexpr size_t kNodesPerBlock = 4096;                // in the first block
  static constexpr size_t kLargestBlock = size_t(8) << 20;      // bytes
  static constexpr size_t kMappedBlock = size_t(2) << 20;       // bytes: mapped as large pages from here
  struct Block {
    void* data;
    size_t bytes;
    bool mapped;  // by kor::MapLargeBlock, else from operator new
  };
  std::vector<Block> blocks_;
  FreeNode* free_ = nullptr;
  char* at_ = nullptr;
  char* end_ = nullptr;
  size_t size_ = 0;  // the node size served (0: none yet)
};

template <typename T>
struct LCIChunkAllocator {
  using value_type = T;
  LCIChunkNodePool* pool;
  explicit LCIChunkAllocator(LCIChunkNodePool* p) noexcept : pool(p) {}
  template <typename U>
  LCIChunkAllocator(const LCIChunkAllocator<U>& other) noexcept : pool(other.pool) {}
  T* allocate(size_t n) {
    if (n == 1) return static_cast<T*>(pool->Take(sizeof(T)));
    return static_cast<T*>(::operator new(n * sizeof(T)));
  }
  void deallocate(T* p, size_t n) noexcept {
    if (n == 1)
      pool->Give(p, sizeof(T));
    else
      ::operator delete(p);
  }
  template <typename U>
  bool operator==(const LCIChunkAllocator<U>& other) const noexcept {
    return pool == other.pool;
  }
  template <typename U>
  bool operator!=(const LCIChunkAllocator<U>& other) const noexcept {
    return pool != other.pool;
  }
};

using LCIChunkStore = std::list<LCIChunk, LCIChunkAllocator<LCIChunk>>;

class LCIChunkList;
class LCIChunkLocationCacheGroup;

// A cursor over a chunk list: the chunk it points at and that chunk's first line.
class LCIChunkLocation {
 public:
  using Iter = LCIChunkStore::iterator;

  LCIChunkLocation() = default;
  explicit LCIChunkLocation(LCIChunkList& list);
  LCIChunkLocation(LCIChunkList* list, Iter it, uint32_t start) : list_(list), it_(it), start_(start) {}

  explicit operator bool() const;
  bool operator!() const { return !static_cast<bool>(*this); }
  bool operator==(const LCIChunkLocation& o) const;
  bool operator!=(const LCIChunkLocation& o) const { return !(*this == o); }

  void Invalidate();

  LCIChunkList* List() const { return list_; }
  Iter Chunk() const { return it_; }
  LCIChunk& operator*() const { return *it_; }
  LCIChunk* operator->() const { return &*it_; }
  uint32_t GetStartLine() const { return start_; }
  void SetStartLine(uint32_t start) { start_ = start; }
  uint32_t GetEndLine() const;

  bool HasPrev() const;
  bool HasNext() const;
  LCIChunkLocation GetPrev() const;
  LCIChunkLocation GetNext() const;

  bool Matches(uint32_t line) const;
  uint32_t GetDistanceFromLine(uint32_t line) const;
  bool MoveTo(uint32_t line);

  bool TouchesFromLeft(uint32_t line, const LCInfo& info) const;
  bool TouchesFromRight(uint32_t line, const LCInfo& info) const;
  void ExpandToLeft(LCIChunkLocationCacheGroup* group);
  void ExpandToRight();

 private:
  LCIChunkList* list_ = nullptr;
  Iter it_{};
  uint32_t start_ = 0;
};

// Up to four recently used locations of one kind of caller, most recent first.
class LCIChunkLocationCache {
 public:
  static constexpr size_t kMaxLocations = 4;

  explicit LCIChunkLocationCache(LCIChunkList& list) : list_(&list) {}

  LCIChunkLocation GetClosestCachedChunk(uint32_t line) const;
  void SaveLocation(const LCIChunkLocation& location);
  void UpdateLocations(LCIChunkLocation::Iter chunk, uint32_t start);
  void UpdateLocationsByDelta(uint32_t line, int64_t delta);
  void InvalidateLocation(LCIChunkLocation::Iter chunk);
  void Clear() { locations_.clear(); }

  const std::vector<LCIChunkLocation>& Locations() const { return locations_; }

 private:
  bool HasLocationOn(LCIChunkLocation::Iter chunk) const;
  // A location that is not the most recent one, or the first one.
  void SaveOtherLocation(const LCIChunkLocation& location);

  LCIChunkList* list_;
  std::vector<LCIChunkLocation> locations_;
};

// The caches of one document; every structural change of the list updates all of them.
class LCIChunkLocationCacheGroup {
 public:
  explicit LCIChunkLocationCacheGroup(std::vector<LCIChunkLocationCache*> caches)
      : caches_(std::move(caches)) {}

  void UpdateCachedLocations(LCIChunkLocation::Iter chunk, uint32_t start);
  void UpdateCachedLocationsByDelta(uint32_t line, int64_t delta);
  void InvalidateCachedLocation(LCIChunkLocation::Iter chunk);
  void Clear();

 private:
  std::vector<LCIChunkLocationCache*> caches_;
};

class LCIChunkList {
 public:
  using Iter = LCIChunkLocation::Iter;

  LCIChunkList() = default;
  LCIChunkList(const LCIChunkList&) = delete;
  LCIChunkList& operator=(const LCIChunkList&) = delete;

  bool empty() const { return chunks_.empty(); }
  size_t size() const { return chunks_.size(); }
  Iter begin() { return chunks_.begin(); }
  Iter end() { return chunks_.end(); }
  LCIChunkStore::const_iterator begin() const { return chunks_.begin(); }
  LCIChunkStore::const_iterator end() const { return chunks_.end(); }

  void Clear(LCIChunkLocationCacheGroup* group);
  bool Set(LCIChunkLocation& location, uint32_t line, const LCInfo& info,
           LCIChunkLocationCacheGroup* group);
  bool Erase(LCIChunkLocation& location, uint32_t line, LCIChunkLocationCacheGroup* group);
  void Erase(Iter chunk, LCIChunkLocationCacheGroup* group);
  bool Wipe(LCIChunkLocation& location, uint32_t first, uint32_t last,
            LCIChunkLocationCacheGroup* group);
  // Adds `chunk` after the last chunk, `start` its first line (its gap counts from the last
  // chunk's end line); `location` then points at it.
  void Append(LCIChunkLocation& location, const LCIChunk& chunk, uint32_t start);
  void Split(Iter chunk, uint32_t n);
  void MergeNeighbors(LCIChunkLocation& location, LCIChunkLocationCacheGroup* group);
  void Save(LCIChunkLocationCacheGroup* group);
  CompactVec<LCIChunk, unsigned> GetChunkSubArray(LCIChunkLocation& location, uint32_t first,
                                                  uint32_t count);

 private:
  friend class LCIChunkLocation;
  // Unlinks a chunk without touching its neighbours' gaps (the caller keeps the numbering).
  void Unlink(Iter chunk, LCIChunkLocationCacheGroup* group);

  LCIChunkNodePool pool_;  // outlives chunks_, whose nodes it holds
  LCIChunkStore chunks_{LCIChunkAllocator<LCIChunk>(&pool_)};
};

// The small queries of a location, asked for every line a mark touches.
inline LCIChunkLocation::operator bool() const { return list_ && it_ != list_->end(); }

inline bool LCIChunkLocation::operator==(const LCIChunkLocation& o) const {
  if (list_ != o.list_) return false;
  if (!list_) return true;
  return it_ == o.it_;
}

inline uint32_t LCIChunkLocation::GetEndLine() const { return *this ? start_ + it_->count - 1 : 0; }

inline bool LCIChunkLocation::HasPrev() const { return list_ && it_ != list_->begin(); }

inline bool LCIChunkLocation::HasNext() const { return *this && std::next(it_) != list_->end(); }

inline bool LCIChunkLocation::Matches(uint32_t line) const {
  return *this && line >= start_ && line - start_ < it_->count;
}

inline uint32_t LCIChunkLocation::GetDistanceFromLine(uint32_t line) const {
  if (line < start_) return start_ - line;
  const uint32_t end = GetEndLine();
  return line > end ? line - end : 0;
}

// Every edit saves where its marking ended; a run of edits goes on where the last one ended, whose
// location then stays first.
inline void LCIChunkLocationCache::SaveLocation(const LCIChunkLocation& location) {
  if (!location) return;
  if (!locations_.empty() && locations_.front() == location) {
    locations_.front() = location;
    return;
  }
  SaveOtherLocation(location);
}
