// The document's foldable lines: the ascending file-line numbers at which a fold can start, as
// the code-folding analysis reports them. An edit that adds or removes lines moves every number
// from its line on; the move is kept owing (see qmPendingMoves), so that Return typed again and
// again near the top of a file with many folds writes only the numbers between its places, not
// every later number at each Return. Read number by number through `At` and `LowerBound`, or as
// a vector (which writes what is owed first).
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "PendingMoves.h"

class qmFoldableLines {
 public:
  using value_type = long long;
  using const_iterator = std::vector<long long>::const_iterator;

  qmFoldableLines& operator=(std::vector<long long> list) {
    items = std::move(list);
    moves.Reset();
    return *this;
  }
  // Every number where it now stands.
  const std::vector<long long>& All() const {
    if (!moves.Settled()) moves.Settle(items);
    return items;
  }
  operator const std::vector<long long>&() const { return All(); }
  const_iterator begin() const { return All().begin(); }
  const_iterator end() const { return All().end(); }
  size_t size() const { return moves.Size(items); }
  bool empty() const { return items.empty(); }
  void clear() {
    items.clear();
    moves.Reset();
  }
  void push_back(long long line) {
    All();
    items.push_back(line);
  }
  // Number i where it now stands.
  long long At(size_t i) const { return moves.At(items, i); }
  // The first number not below `line`.
  size_t LowerBound(long long line) const {
    size_t lo = 0, hi = size();
    while (lo < hi) {
      const size_t mid = lo + (hi - lo) / 2;
      if (At(mid) < line)
        lo = mid + 1;
      else
        hi = mid;
    }
    return lo;
  }
  // After an edit that changed the line count by `delta` at `line`: every number from the first
  // one not below `line` moves by delta.
  void Shift(long long line, long long delta) {
    if (delta != 0 && !items.empty()) moves.Edit(items, LowerBound(line), delta, 0);
  }
  // Drops every number not below `line` (numbers that no longer name known lines); whether
  // any went.
  bool DropFrom(long long line) {
    const size_t keep = LowerBound(line);
    if (keep == size()) return false;
    All();
    items.resize(keep);
    return true;
  }
  // Numbers written to move them after edits so far (what following the edits has cost).
  size_t Moved() const { return moves.Written(); }

  friend bool operator==(const qmFoldableLines& a, const std::vector<long long>& b) { return a.All() == b; }
  friend bool operator!=(const qmFoldableLines& a, const std::vector<long long>& b) { return a.All() != b; }

 private:
  struct LineMove {
    static void Apply(long long& line, long long delta) { line += delta; }
  };
  // (Mutable: settling changes no number, only where it is kept.)
  mutable std::vector<long long> items;
  mutable qmPendingMoves<long long, LineMove> moves;
};
