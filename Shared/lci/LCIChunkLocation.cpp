// Cursors over the chunk list and the caches of recently used cursors.
#include "LCIChunkList.h"

#include <algorithm>

LCIChunkLocation::LCIChunkLocation(LCIChunkList& list) : list_(&list), it_(list.begin()) {
  start_ = it_ != list.end() ? it_->gap : 0;
}

void LCIChunkLocation::Invalidate() {
  if (list_) it_ = list_->end();
  start_ = 0;
}

LCIChunkLocation LCIChunkLocation::GetPrev() const {
  if (!HasPrev()) return *this;
  Iter prev = std::prev(it_);
  if (it_ == list_->end()) {
    // From the end: the last chunk, whose start is found by summing the list.
    uint32_t start = 0, end = 0;
    bool first = true;
    for (auto& c : list_->chunks_) {
      start = first ? c.gap : end + c.gap;
      end = start + c.count - 1;
      first = false;
    }
    return LCIChunkLocation(list_, prev, start);
  }
  return LCIChunkLocation(list_, prev, start_ - it_->gap - prev->count + 1);
}

LCIChunkLocation LCIChunkLocation::GetNext() const {
  if (!*this) return *this;
  Iter next = std::next(it_);
  if (next == list_->end()) return LCIChunkLocation(list_, next, 0);
  return LCIChunkLocation(list_, next, start_ + next->gap + it_->count - 1);
}

bool LCIChunkLocation::MoveTo(uint32_t line) {
  if (!list_ || list_->empty()) {
    Invalidate();
    return false;
  }
  if (!*this) *this = LCIChunkLocation(*list_);
  if (line < start_) {
    while (line < start_ && HasPrev()) {
      LCIChunkLocation prev = GetPrev();
      if (line > prev.GetEndLine()) {
        // In the gap: the nearer chunk wins, the one already reached on a tie.
        if (prev.GetDistanceFromLine(line) < GetDistanceFromLine(line)) *this = prev;
        break;
      }
      *this = prev;
    }
  } else if (line > GetEndLine()) {
    while (line > GetEndLine() && HasNext()) {
      LCIChunkLocation next = GetNext();
      if (line < next.start_) {
        if (next.GetDistanceFromLine(line) < GetDistanceFromLine(line)) *this = next;
        break;
      }
      *this = next;
    }
  }
  return true;
}

bool LCIChunkLocation::TouchesFromLeft(uint32_t line, const LCInfo& info) const {
  return *this && uint64_t(line) + 1 == start_ && it_->info == info;
}

bool LCIChunkLocation::TouchesFromRight(uint32_t line, const LCInfo& info) const {
  return *this && uint64_t(line) == uint64_t(start_) + it_->count && it_->info == info;
}

void LCIChunkLocation::ExpandToLeft(LCIChunkLocationCacheGroup* group) {
  if (!*this || it_->gap < 2 || start_ == 0) return;
  it_->gap -= 1;
  it_->count += 1;
  start_ -= 1;
  if (group) group->UpdateCachedLocations(it_, start_);
}

void LCIChunkLocation::ExpandToRight() {
  if (!*this) return;
  Iter next = std::next(it_);
  if (next != list_->end()) {
    if (next->gap < 2) return;
    next->gap -= 1;
  }
  it_->count += 1;
}

// ---- caches ----

LCIChunkLocation LCIChunkLocationCache::GetClosestCachedChunk(uint32_t line) const {
  if (locations_.empty()) return LCIChunkLocation(*list_);
  size_t best = 0;
  uint32_t bestDistance = locations_[0].GetDistanceFromLine(line);
  // The most recent one wins a tie: nothing is nearer than the chunk that covers the line, nor
  // than the last chunk for a line from its start on (the others lie before it).
  if (bestDistance == 0 || (locations_[0] && !locations_[0].HasNext() && line >= locations_[0].GetStartLine()))
    return locations_[0];
  for (size_t i = 1; i < locations_.size(); ++i) {
    uint32_t d = locations_[i].GetDistanceFromLine(line);
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return locations_[best];
}

void LCIChunkLocationCache::SaveOtherLocation(const LCIChunkLocation& location) {
  const LCIChunkLocation saved = location;  // location may be one of the cached ones
  // The same one found, or the place a new one takes (the last one drops out when all are
  // used): the ones before it move down one place and the location goes first.
  // (Four at most, moved one by one: a whole-file command saves a new chunk's location for
  // every run of lines it marks.)
  size_t place = 0;
  while (place < locations_.size() && !(locations_[place] == saved)) ++place;
  if (place == locations_.size()) {
    if (locations_.size() < kMaxLocations) locations_.push_back(saved);
    place = locations_.size() - 1;
  }
  for (; place > 0; --place) locations_[place] = locations_[place - 1];
  locations_.front() = saved;
}

void LCIChunkLocationCache::UpdateLocations(LCIChunkLocation::Iter chunk, uint32_t start) {
  for (auto& l : locations_)
    if (l && l.Chunk() == chunk) l.SetStartLine(start);
}

void LCIChunkLocationCache::UpdateLocationsByDelta(uint32_t line, int64_t delta) {
  for (auto& l : locations_)
    if (l && l.GetStartLine() >= line) l.SetStartLine(uint32_t(int64_t(l.GetStartLine()) + delta));
}

bool LCIChunkLocationCache::HasLocationOn(LCIChunkLocation::Iter chunk) const {
  for (auto& l : locations_)
    if (l && l.Chunk() == chunk) return true;
  return false;
}

void LCIChunkLocationCache::InvalidateLocation(LCIChunkLocation::Iter chunk) {
  if (!HasLocationOn(chunk)) return;
  LCIChunkLocation here;
  for (auto& l : locations_)
    if (l && l.Chunk() == chunk) here = l;
  bool hasPrev = here.HasPrev(), hasNext = here.HasNext();
  bool prevSaved = hasPrev && HasLocationOn(std::prev(chunk));
  bool nextSaved = hasNext && HasLocationOn(std::next(chunk));
  // Rewritten in place (each location gives at most one, written at or before its own place):
  // an undo of a whole-file command deletes a chunk for every run of lines it unmarks.
  size_t kept = 0;
  for (size_t i = 0; i < locations_.size(); ++i) {
    const LCIChunkLocation l = locations_[i];
    if (!(l && l.Chunk() == chunk)) {
      locations_[kept++] = l;
    } else if (hasNext && !prevSaved) {
      locations_[kept++] = l.GetNext();
    } else if (hasPrev && !nextSaved) {
      locations_[kept++] = l.GetPrev();
    }
  }
  locations_.erase(locations_.begin() + static_cast<std::ptrdiff_t>(kept), locations_.end());
}

void LCIChunkLocationCacheGroup::UpdateCachedLocations(LCIChunkLocation::Iter chunk, uint32_t start) {
  for (auto* c : caches_) c->UpdateLocations(chunk, start);
}

void LCIChunkLocationCacheGroup::UpdateCachedLocationsByDelta(uint32_t line, int64_t delta) {
  for (auto* c : caches_) c->UpdateLocationsByDelta(line, delta);
}

void LCIChunkLocationCacheGroup::InvalidateCachedLocation(LCIChunkLocation::Iter chunk) {
  for (auto* c : caches_) c->InvalidateLocation(chunk);
}

void LCIChunkLocationCacheGroup::Clear() {
  for (auto* c : caches_) c->Clear();
}
