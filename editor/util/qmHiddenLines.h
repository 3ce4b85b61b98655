// The folded (hidden) line ranges of one document and the walks over the lines they leave
// visible. A range is a pair of file line numbers (from 0), both ends hidden. Ranges may nest,
// touch or share lines; a line is hidden when any range holds it. The walks answer for that
// union, so a line shared by two ranges or a fold inside a fold is counted once.
//
// The class is a value: the document owns one, the text control and printing read it through
// the document. Every query is const and takes O(log n) plus the ranges it steps over.
#pragma once

#include <cstddef>
#include <vector>

#include "ValueTextForms.h"  // qmHiddenRanges: the stored form, a vector of (first, last) pairs

class qmHiddenLines {
 public:
  qmHiddenLines() = default;
  // Takes stored ranges as Assign does (so a settings entry converts directly).
  qmHiddenLines(const qmHiddenRanges& stored) { Assign(stored); }  // NOLINT: implicit on purpose

  // Replaces the ranges by `stored`: pairs that are no range (first below 0 or after last) are
  // dropped, the rest sorted by first line (then last line) with identical pairs kept once.
  void Assign(const qmHiddenRanges& stored);
  void Clear();

  // The ranges in order: by first line, then by last line.
  const qmHiddenRanges& Ranges() const { return ranges; }
  bool Empty() const { return ranges.empty(); }
  size_t Count() const { return ranges.size(); }
  bool operator==(const qmHiddenLines& other) const { return ranges == other.ranges; }
  bool operator!=(const qmHiddenLines& other) const { return ranges != other.ranges; }
  bool operator==(const qmHiddenRanges& other) const { return ranges == other; }
  bool operator!=(const qmHiddenRanges& other) const { return ranges != other; }

  // ---- questions ----
  // Whether some range holds `line`.
  bool IsHidden(long long line) const;
  // The number of lines of first..last (both included) that no range holds; 0 when last < first.
  long long GetVisibleLineCount(long long first, long long last) const;
  // The line reached by stepping `count` visible lines from `line`: forward for a positive
  // count, backward for a negative one (a step ends on the next visible line after or before
  // the current one, whether `line` itself is hidden or not). A backward walk that runs out of
  // visible lines, or would go below line 0, gives 0. A count of 0 gives `line` when it is
  // visible, else the nearest visible line before it (0 when there is none).
  long long GetVisibleLine(long long line, long long count) const;
  // The nearest line at or after (forward) or at or before `line` that no range holds; -1 when a
  // backward search finds none. A line of 0 or less is returned as it is.
  long long NextVisibleLine(long long line, bool forward) const;
  // Whether one range alone holds all of first..last (its first line <= first, its last line
  // >= last).
  bool LinesHidden(long long first, long long last) const;
  // The end of the run of hidden lines that holds `last`, when last > 0 and it is hidden; last - 1
  // when last <= 0 and it is hidden; `last` itself when it is visible. Unfolding first..last
  // shows the lines up to this end.
  long long HiddenRunEnd(long long last) const;

  // ---- changes; each returns whether the ranges changed ----
  // Inserts first..last in order; an identical range already there, or a pair that is no range,
  // changes nothing.
  bool Add(long long first, long long last);
  // Removes every range that holds all of first..last (its first line <= first and its last line
  // >= last).
  bool Remove(long long first, long long last);
  // After `delta` lines were inserted (delta > 0) or removed (delta < 0) at `line`: for a removal
  // a range with an end in line..line + |delta| - 1 goes; every other range whose last line lies
  // after `line` moves its last line by delta, and its first line too when that lies after
  // `line`. False, with nothing changed, for a delta of 0 or when there are no ranges.
  bool UpdateLineNumbers(long long line, long long delta);
  // After a change made straight in the file over the lines firstLine..lastLine (numbered as
  // before it) that changed the file's line count by `delta`, all of it inside those lines: a
  // range that ends before firstLine stays, one that begins after lastLine moves by delta, and
  // one that holds a line of firstLine..lastLine goes (where its lines now stand is not known),
  // also for a delta of 0.
  bool FollowChange(long long firstLine, long long lastLine, long long delta);
  // Removes every range that holds `line` or a line after it.
  bool RemoveFrom(long long line);
  // The largest last line of the ranges; -1 without ranges.
  long long LastHiddenLine() const { return maxLastUpTo.empty() ? -1 : maxLastUpTo.back(); }

 private:
  // Rebuilds the union runs and the running maximum of last lines from `ranges`.
  void Rebuild();
  // Index of the run that holds `line`, or -1.
  long long RunOf(long long line) const;

  qmHiddenRanges ranges;              // sorted by (first, last), no duplicates
  qmHiddenRanges runs;                // the union: disjoint, sorted, with a visible line between two
  std::vector<long long> maxLastUpTo; // [i]: the largest last line of ranges[0..i]
};
