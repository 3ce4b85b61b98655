// Marking, erasing, wiping and merging lines in the run-length list of change marks.
#include "LCIChunkList.h"

#include <algorithm>
#include <cstddef>
#include <new>

#include "korLargeBlocks.h"

// Keeps change marks as runs placed relative to one another, so an edit adjusts a chunk and its
// follower's gap instead of renumbering the rest. Set, Erase and Wipe move the caller's location
// near the line, split, insert or remove chunks there, and leave the location on a chunk still in
// the list or at its end. Cached locations hold iterators and absolute start lines, so they are
// moved off a chunk before its node goes. Nodes come from a pool that reuses those given back.
void* LCIChunkNodePool::Take(size_t size) {
  constexpr size_t kAlign = alignof(std::max_align_t);
  // The first request fixes the node size, rounded up so that nodes cut back to back stay aligned
  // and can hold a free-list link: with 16-byte alignment, 40 becomes 48.
  if (size_ == 0) size_ = (std::max(size, sizeof(FreeNode)) + kAlign - 1) / kAlign * kAlign;
  if (size > size_) return ::operator new(size);
  if (free_) {
    FreeNode* node = free_;
    free_ = node->next;
    return node;
  }
  if (at_ == end_) {
    // Each block holds twice the nodes of the one before, up to kLargestBlock bytes, and one
    // of a large page or more is a mapping of large pages: a list of millions of chunks (a
    // conversion of a large file marks every line it changes) takes its nodes from a few large
    // blocks instead of thousands of small ones, each faulted in 4 KiB at a time.
    const size_t nodes = blocks_.empty() ? kNodesPerBlock
                                         : std::max<size_t>(1, std::min(2 * blocks_.back().bytes, kLargestBlock) / size_);
    const size_t bytes = size_ * nodes;
    // Room in blocks_ is made first: if push_back had to grow and threw, the new block would be
    // lost.
    blocks_.reserve(blocks_.size() + 1);
    Block block{nullptr, bytes, false};
    if (bytes >= kMappedBlock) {
      block.data = kor::MapLargeBlock(bytes);
      block.mapped = block.data != nullptr;
    }
    if (!block.data) block.data = ::operator new(bytes);
    blocks_.push_back(block);
    at_ = static_cast<char*>(block.data);
    end_ = at_ + bytes;
  }
  void* node = at_;
  at_ += size_;
  return node;
}

void LCIChunkNodePool::Give(void* node, size_t size) noexcept {
  if (!node) return;
  // The same test as in Take, so a node goes back to where it came from.
  if (size > size_) {
    ::operator delete(node);
    return;
  }
  FreeNode* f = static_cast<FreeNode*>(node);
  f->next = free_;
  free_ = f;
}

void LCIChunkNodePool::Release() noexcept {
  for (const Block& block : blocks_) {
    if (block.mapped)
      kor::UnmapLargeBlock(block.data, block.bytes);
    else
      ::operator delete(block.data);
  }
  blocks_.clear();
  free_ = nullptr;
  at_ = end_ = nullptr;
}

void LCIChunkList::Clear(LCIChunkLocationCacheGroup* group) {
  if (group) group->Clear();
  chunks_.clear();
#if defined(__GLIBCXX__)
  pool_.Release();  // no node is in use now: this library keeps a list's end in the list itself
#endif
}

void LCIChunkList::Unlink(Iter chunk, LCIChunkLocationCacheGroup* group) {
  if (group) group->InvalidateCachedLocation(chunk);
  chunks_.erase(chunk);
}

void LCIChunkList::Erase(Iter chunk, LCIChunkLocationCacheGroup* group) {
  // Must come before the gap changes: cached locations may step to the follower by GetNext, which
  // adds up the old gap.
  if (group) group->InvalidateCachedLocation(chunk);
  Iter next = std::next(chunk);
  if (next != chunks_.end()) next->gap += chunk->gap + chunk->count - 1;
  chunks_.erase(chunk);
}

void LCIChunkList::Append(LCIChunkLocation& location, const LCIChunk& chunk, uint32_t start) {
  chunks_.push_back(chunk);
  location = LCIChunkLocation(this, std::prev(chunks_.end()), start);
}

void LCIChunkList::Split(Iter chunk, uint32_t n) {
  if (n == 0 || n >= chunk->count) return;
  chunks_.insert(std::next(chunk), LCIChunk(chunk->info, 1, chunk->count - n));
  chunk->count = n;
}

void LCIChunkList::MergeNeighbors(LCIChunkLocation& location, LCIChunkLocationCacheGroup* group) {
  if (!location) return;
  if (location->gap == 1 && location.HasPrev()) {
    LCIChunkLocation prev = location.GetPrev();
    if (prev->info == location->info) {
      uint32_t count = location->count;
      // Unlink comes before prev grows: the caches find the previous start by subtracting prev's
      // count, which must still be the old one. The count is copied first because the node is gone
      // afterwards. The follower's gap needs no change, since the joined run ends on the same
      // line.
      Unlink(location.Chunk(), group);
      prev->count += count;
      location = prev;
    }
  }
  if (location.HasNext()) {
    Iter next = std::next(location.Chunk());
    if (next->gap == 1 && next->info == location->info) {
      uint32_t count = next->count;
      Unlink(next, group);
      location->count += count;
    }
  }
}

bool LCIChunkList::Set(LCIChunkLocation& location, uint32_t line, const LCInfo& info,
                       LCIChunkLocationCacheGroup* group) {
  if (line == 0) return false;  // line numbers start at 1
  if (!location.MoveTo(line)) {
    chunks_.push_back(LCIChunk(info, line, 1));
    location = LCIChunkLocation(this, std::prev(chunks_.end()), line);
    return true;
  }
  uint32_t start = location.GetStartLine();
  if (line < start) {
    if (location.TouchesFromLeft(line, info)) {
      location.ExpandToLeft(group);
    } else if (location.HasPrev() && location.GetPrev().TouchesFromRight(line, info)) {
      location = location.GetPrev();
      location.ExpandToRight();
    } else {
      uint32_t gap = location.HasPrev() ? line - location.GetPrev().GetEndLine() : line;
      Iter added = chunks_.insert(location.Chunk(), LCIChunk(info, gap, 1));
      location->gap = start - line;
      location = LCIChunkLocation(this, added, line);
    }
  } else if (line > location.GetEndLine()) {
    if (location.TouchesFromRight(line, info)) {
      location.ExpandToRight();
    } else if (location.HasNext() && location.GetNext().TouchesFromLeft(line, info)) {
      location = location.GetNext();
      location.ExpandToLeft(group);
    } else {
      uint32_t end = location.GetEndLine();
      Iter next = std::next(location.Chunk());
      if (next != chunks_.end()) {
        // Read before next->gap is changed, because GetNext works out the start from it.
        uint32_t nextStart = location.GetNext().GetStartLine();
        next->gap = nextStart - line;
      }
      Iter added = chunks_.insert(next, LCIChunk(info, line - end, 1));
      location = LCIChunkLocation(this, added, line);
    }
  } else {
    if (location->info == info) return false;
    if (location->count > 1) {
      uint32_t end = location.GetEndLine();
      if (line == start) {
        Split(location.Chunk(), 1);
      } else if (line == end) {
        Split(location.Chunk(), location->count - 1);
        location = location.GetNext();
      } else {
        // Isolates the line: for 12 in 10-15, the first cut gives 10-11 and 12-15, the second 12
        // and 13-15.
        Split(location.Chunk(), line - start);
        location = location.GetNext();
        Split(location.Chunk(), 1);
      }
    }
    location->info = info;
  }
  MergeNeighbors(location, group);
  return true;
}

bool LCIChunkList::Erase(LCIChunkLocation& location, uint32_t line, LCIChunkLocationCacheGroup* group) {
  if (!location.MoveTo(line) || !location.Matches(line)) return false;
  uint32_t start = location.GetStartLine();
  if (location->count == 1) {
    LCIChunkLocation after;
    if (location.HasNext())
      after = location.GetNext();
    else if (location.HasPrev())
      after = location.GetPrev();
    else
      after = LCIChunkLocation(this, chunks_.end(), 0);
    // The location to return was taken before this; its start line stays true because the removal
    // folds the lost lines into the follower's gap.
    Erase(location.Chunk(), group);
    location = after;
  } else if (line == start) {
    location->gap += 1;
    location->count -= 1;
    location.SetStartLine(start + 1);
    if (group) group->UpdateCachedLocations(location.Chunk(), start + 1);
  } else if (line == location.GetEndLine()) {
    Iter next = std::next(location.Chunk());
    if (next != chunks_.end()) next->gap += 1;
    location->count -= 1;
  } else {
    Split(location.Chunk(), line - start + 1);
    // Erasing 12 from 10-15 splits it into 10-12 and 13-15; the first part then ends at 11, two
    // lines before 13.
    std::next(location.Chunk())->gap = 2;
    location->count -= 1;
  }
  return true;
}

// Works backwards from last and unmarks without shifting other lines. After a removal, location is
// on the chunk before the range, else on the one after it, or at the list's end; the result tells
// whether a mark was removed.
bool LCIChunkList::Wipe(LCIChunkLocation& location, uint32_t first, uint32_t last,
                        LCIChunkLocationCacheGroup* group) {
  if (first > last || !location.MoveTo(last)) return false;
  if (last < location.GetStartLine()) {
    if (!location.HasPrev()) return false;
    location = location.GetPrev();
  }
  if (location.Matches(last) && location.GetEndLine() != last)
    Split(location.Chunk(), last - location.GetStartLine() + 1);
  bool removed = false;
  while (location && location.GetEndLine() >= first) {
    removed = true;
    if (location.GetStartLine() < first) {
      Split(location.Chunk(), first - location.GetStartLine());
      Erase(std::next(location.Chunk()), group);
      break;
    }
    if (location.HasPrev()) {
      LCIChunkLocation prev = location.GetPrev();
      Erase(location.Chunk(), group);
      location = prev;
    } else {
      LCIChunkLocation next = location.HasNext() ? location.GetNext()
                                                 : LCIChunkLocation(this, chunks_.end(), 0);
      Erase(location.Chunk(), group);
      location = next;
      break;
    }
  }
  return removed;
}

void LCIChunkList::Save(LCIChunkLocationCacheGroup* group) {
  LCIChunkLocation location(*this);
  while (location) {
    if (!location->info.saved) {
      location->info.saved = true;
      // Adjacent chunks that differed only in the saved flag can join now. The location moves to
      // the joined chunk, so GetNext goes on from there.
      MergeNeighbors(location, group);
    }
    location = location.GetNext();
  }
}

// Copies the chunks clipped to the range; the first copy's gap is its absolute line. For chunks
// 5-8 and 12-20 with first 7 and count 10, the copies are gap 7, count 2 and gap 4, count 5.
CompactVec<LCIChunk, unsigned> LCIChunkList::GetChunkSubArray(LCIChunkLocation& location,
                                                              uint32_t first, uint32_t count) {
  CompactVec<LCIChunk, unsigned> result;
  if (count == 0 || !location.MoveTo(first)) return result;
  uint64_t last = uint64_t(first) + count - 1;
  LCIChunkLocation at = location;
  if (at.GetEndLine() < first) at = at.GetNext();
  std::vector<LCIChunk> parts;
  uint32_t prevEnd = 0;
  while (at && at.GetStartLine() <= last) {
    uint32_t s = std::max(at.GetStartLine(), first);
    uint32_t e = uint32_t(std::min<uint64_t>(at.GetEndLine(), last));
    parts.push_back(LCIChunk(at->info, parts.empty() ? s : s - prevEnd, e - s + 1));
    prevEnd = e;
    at = at.GetNext();
  }
  result.resize(parts.size());
  for (size_t i = 0; i < parts.size(); ++i) result[i] = parts[i];
  return result;
}
