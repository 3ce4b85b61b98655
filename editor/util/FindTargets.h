// A list of found ranges that follows the edits of its text by a binary search and owed moves.
// `T` has `long long start, end`.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "PendingMoves.h"

// Found ranges of a text (a pane's find targets in file positions, the text control's in its
// segment), in ascending order as the find reports them: each starts after the one
// before it ends. Read like a vector; an edit moves or drops them through `Adjust`, which finds
// its place by a binary search and leaves the targets after it owing the move (see
// qmPendingMoves), so that an undo replaying many replacements one after another through the
// file costs by the targets it passes. A list given out of order is followed target by target.
template <typename T>
class qmFindTargets {
 public:
  using value_type = T;
  using const_iterator = typename std::vector<T>::const_iterator;

  qmFindTargets& operator=(std::vector<T> list) {
    items = std::move(list);
    moves.Reset();
    ordered = true;
    for (size_t i = 1; i < items.size() && ordered; ++i) ordered = items[i].start > items[i - 1].end;
    return *this;
  }
  // Every target where it now stands.
  const std::vector<T>& All() const {
    if (!moves.Settled()) moves.Settle(items);
    return items;
  }
  operator const std::vector<T>&() const { return All(); }
  size_t size() const { return moves.Size(items); }
  bool empty() const { return size() == 0; }
  const_iterator begin() const { return All().begin(); }
  const_iterator end() const { return All().end(); }
  const T& operator[](size_t i) const { return All()[i]; }
  const T& front() const { return All().front(); }
  const T& back() const { return All().back(); }
  // The first or last target to overwrite (or, the last, to extend to a later end).
  T& front() {
    All();
    return items.front();
  }
  T& back() {
    All();
    return items.back();
  }
  void push_back(const T& t) {
    All();
    if (!items.empty() && t.start <= items.back().end) ordered = false;
    items.push_back(t);
  }
  // The first target that ends after `pos` (in a list given out of order, the first target).
  size_t FirstEndingAfter(long long pos) const {
    const std::vector<T>& all = All();
    if (!ordered) return 0;
    return size_t(std::partition_point(all.begin(), all.end(), [&](const T& t) { return t.end <= pos; }) -
                  all.begin());
  }
  void reserve(size_t n) { items.reserve(n); }
  // Targets written to move them after edits so far (what following the edits has cost).
  size_t Moved() const { return moves.Written(); }
  // Targets read to find the places of the edits so far.
  size_t Looked() const { return looked; }
  void clear() {
    items.clear();
    moves.Reset();
    ordered = true;
  }

  // After an edit at `position` that changed the file's length by `delta`: a target starting
  // after the position moves by delta, one that holds the position (or ends at it) goes, one
  // ending before it stays. A target whose first character a removal took goes as well: moved,
  // it would start before the removal, over text it never matched.
  void Adjust(long long position, long long delta) {
    const size_t n = size();
    if (n == 0) return;
    if (!ordered) {
      std::vector<T> kept;
      kept.reserve(n);
      for (T t : All()) {
        if (delta < 0 && t.start > position && t.start < position - delta) continue;
        if (t.start > position) {
          t.start += delta, t.end += delta;
        } else if (t.end >= position) {
          continue;
        }
        kept.push_back(t);
      }
      *this = std::move(kept);
      return;
    }
    // The first target in [lo, hi) for which `is` holds (it holds for all after it).
    auto at = [&](size_t i) {
      ++looked;
      return moves.At(items, i);
    };
    auto first = [&](size_t lo, size_t hi, auto is) {
      while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (is(at(mid)))
          hi = mid;
        else
          lo = mid + 1;
      }
      return lo;
    };
    // The same, searched outwards from `near` first: edits that walk through the file one after
    // another (an undo replaying a replace-all) find their place next to the last edit's, and the
    // targets an edit holds or removes lie next to its place.
    auto firstNear = [&](size_t lo, size_t hi, size_t near, auto is) {
      near = std::min(std::max(near, lo), hi);
      size_t a = lo, b = hi;
      if (near == hi || is(at(near))) {
        size_t yes = near;
        for (size_t step = 1;; step *= 2) {
          if (yes == lo) return lo;
          const size_t probe = yes - std::min(step, yes - lo);
          if (!is(at(probe))) {
            a = probe + 1, b = yes;
            break;
          }
          yes = probe;
        }
      } else {
        size_t no = near;
        for (size_t step = 1;; step *= 2) {
          if (no + 1 >= hi) return hi;
          const size_t probe = no + std::min(step, hi - 1 - no);
          if (is(at(probe))) {
            a = no + 1, b = probe;
            break;
          }
          no = probe;
        }
      }
      return first(a, b, is);
    };
    const size_t after = firstNear(0, n, lastPlace, [&](const T& t) { return t.start > position; });
    const size_t held = firstNear(0, after, after, [&](const T& t) { return t.end >= position; });
    const size_t kept =
        delta < 0 ? firstNear(after, n, after, [&](const T& t) { return t.start >= position - delta; }) : after;
    moves.Edit(items, held, delta, kept - held);
    lastPlace = held;
  }

 private:
  struct TargetMove {
    static void Apply(T& t, long long delta) { t.start += delta, t.end += delta; }
  };
  // (Mutable: settling changes no target, only where it is kept.)
  mutable std::vector<T> items;
  mutable qmPendingMoves<T, TargetMove> moves;
  bool ordered = true;
  // Where the last edit's place among the targets was (where the next search starts).
  size_t lastPlace = 0;
  size_t looked = 0;
};
