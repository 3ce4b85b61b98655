// The selected lines of one line list. Each entry is a line (item), a state (bit 0 focused,
// bit 1 selected; 0 = listed only) and an anchor flag (set on the entry added to an empty
// list). Entries are kept in ascending line order and a line may be listed more than once.
//
// Lines are held as ranges: a run of consecutive lines whose entries have the same states, one
// layer per entry of each line. A Shift-click over a hundred thousand lines adds one run, so
// every operation costs the number of runs, not the number of lines.
#pragma once
#include <cstdint>
#include <vector>

class twSelectionList {
 public:
  struct Entry {
    int line = -1;
    unsigned state = 0;
    int anchor = 0;
  };
  // Where a walk over the entries stands (run, line within it, layer).
  struct Position {
    size_t run = 0;
    int line = 0;
    size_t layer = 0;
    bool valid = false;
  };

  bool empty() const { return m_runs.empty(); }
  // The number of entries.
  int64_t Count() const;
  void RemoveAll() { m_runs.clear(); }

  // Adds an entry at its place: before the first entry when that one's line is not below
  // `line`, otherwise after every entry whose line is not above it.
  void Add(int line, unsigned state, int anchor);
  // Adds lines from..to-1 (one entry each, anchor 0), as many single additions would.
  void AddRange(int from, int to, unsigned state);
  // Removes the first entry of the line; false when the line has none.
  bool RemoveFirstOf(int line);
  // Clears the focus bit of every entry.
  void ClearFocus();
  // Clears `bits` in the first entry of the line (the entry stays); false without one.
  bool ClearBits(int line, unsigned bits);

  // The state of the line's first entry, 0 when it has none; whether it has one.
  unsigned StateOf(int line) const;
  bool Contains(int line) const;
  // The line of the first entry whose anchor flag is set, -1 without one.
  int AnchorLine() const;
  // The line of the first entry, -1 for an empty list.
  int FirstLine() const;
  // The line of the last entry, -1 for an empty list.
  int LastLine() const;
  // The line of the last entry with any of `bits`, -1 without one.
  int LastWith(unsigned bits) const;
  // The line of the first entry with any of `bits`, -1 without one.
  int FirstWith(unsigned bits) const;

  // A click on `line` of a list of `count` items: without Control or Shift every entry goes
  // first; the remaining entries lose the focus; with Shift the lines from the first anchor
  // entry's line (when above 0) up to the clicked one are listed; then the clicked line is
  // listed selected and focused, as the anchor when the list was empty.
  void Click(int line, bool control, bool shift, int count);
  // Selects the single line: the list emptied, then the line selected and focused.
  void SelectSingle(int line, int count);
  // Lines above `count` are not listed (a line equal to it is).
  void SetLimit(int count) { m_limit = count; }

  // Walking the entries in order.
  Position First() const;
  // The entry at the position, moving the position on (invalid at the end).
  Entry Next(Position& pos) const;
  // The whole list, entry by entry (tests and small lists).
  std::vector<Entry> Entries() const;
  size_t RunCount() const { return m_runs.size(); }

 private:
  struct Layer {
    unsigned state;
    int anchor;
  };
  struct Run {
    int first;
    int last;
    std::vector<Layer> layers;  // one entry of each line per layer, in order
  };
  // Splits the run holding `line` so that a run begins at it; the index of that run, or of the
  // first run beginning after it.
  size_t SplitBefore(int line);
  // The index of the run that holds the line, or -1.
  long Find(int line) const;

  std::vector<Run> m_runs;  // ascending, never overlapping
  int m_limit = INT32_MAX;
};
