// The moves that edits owe the entries of an ordered table of file positions (the line index's
// line starts, a pane's find targets), kept aside so that an edit writes only the entries
// between its own place and the last edit's instead of every entry after it.
//
// An edit moves every entry from some place on by its length change, and a removal also drops
// the entries at that place that stood inside the removed bytes. From `shiftFrom` on the entries
// owe `shiftBy` bytes; the dropped entries form a gap in the table at `gapAt`, which the next
// removal elsewhere carries along to its own place. Typing, a macro or an undo that walks the
// file from start to end thus costs by the entries it passes, not by the entries times the
// edits. The table is written as it stands (owed moves added, the gap closed) by `Settle`,
// before its entries are given out.
//
// `Move` shifts one entry: `static void Apply(T& entry, long long delta)`.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

template <typename T, typename Move>
class qmPendingMoves {
 public:
  // Entries the table holds (a dropped one no longer counts).
  size_t Size(const std::vector<T>& v) const { return v.size() - gapLen; }
  // Entry i where it now stands.
  T At(const std::vector<T>& v, size_t i) const {
    T t = v[i < gapAt ? i : i + gapLen];
    if (shiftBy != 0 && i >= shiftFrom) Move::Apply(t, shiftBy);
    return t;
  }
  // An edit: the entries from `at` on move by `delta`, then `dropped` entries at `at` go.
  void Edit(std::vector<T>& v, size_t at, long long delta, size_t dropped) {
    // The owing range is brought to begin at this edit's place: entries it leaves (this edit is
    // after them) get what they owe written; entries it takes in (this edit is before them) have
    // the moves owed so far taken off, as they never owed them.
    if (shiftBy == 0) {
      shiftFrom = at;
    } else if (at >= shiftFrom) {
      for (size_t i = shiftFrom; i < at; ++i) Move::Apply(Slot(v, i), shiftBy);
      written += at - shiftFrom;
      shiftFrom = at;
    } else {
      for (size_t i = at; i < shiftFrom; ++i) Move::Apply(Slot(v, i), -shiftBy);
      written += shiftFrom - at;
      shiftFrom = at;
    }
    if (dropped > 0) {
      GapTo(v, at);
      gapLen += dropped;
    }
    shiftBy += delta;
    if (shiftBy == 0) shiftFrom = 0;
  }
  // Writes every entry where it stands and closes the gap.
  void Settle(std::vector<T>& v) {
    if (gapLen > 0) {
      std::move(v.begin() + static_cast<std::ptrdiff_t>(gapAt + gapLen), v.end(),
                v.begin() + static_cast<std::ptrdiff_t>(gapAt));
      written += v.size() - gapAt - gapLen;
      v.resize(v.size() - gapLen);
    }
    if (shiftBy != 0 && shiftFrom < v.size()) {
      for (size_t i = shiftFrom; i < v.size(); ++i) Move::Apply(v[i], shiftBy);
      written += v.size() - shiftFrom;
    }
    Reset();
  }
  // Forgets what is owed: for a table filled or emptied anew.
  void Reset() {
    gapAt = gapLen = shiftFrom = 0;
    shiftBy = 0;
  }
  bool Settled() const { return gapLen == 0 && shiftBy == 0; }
  // Entries written to move them so far (what following the edits has cost).
  size_t Written() const { return written; }

 private:
  T& Slot(std::vector<T>& v, size_t i) const { return v[i < gapAt ? i : i + gapLen]; }
  // Carries the gap to begin before entry `at`, moving the entries between its two places.
  void GapTo(std::vector<T>& v, size_t at) {
    if (gapLen == 0 || at == gapAt) {
      gapAt = at;
      return;
    }
    const auto b = v.begin();
    using D = std::ptrdiff_t;
    if (at < gapAt) {
      std::move_backward(b + D(at), b + D(gapAt), b + D(gapAt + gapLen));
      written += gapAt - at;
    } else {
      std::move(b + D(gapAt + gapLen), b + D(at + gapLen), b + D(gapAt));
      written += at - gapAt;
    }
    gapAt = at;
  }

  size_t gapAt = 0, gapLen = 0;
  size_t shiftFrom = 0;
  long long shiftBy = 0;
  size_t written = 0;
};
