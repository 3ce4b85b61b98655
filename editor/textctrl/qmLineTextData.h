// The segment text and display-line table of a text control, and the one process-wide
// recursive lock that guards the tables of every control.
#pragma once
#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "RecursiveLock.h"
#include "ZeroedRoom.h"
#include "qmLineSyntax.h"

// The painted form of one display line in one drawing area (attributed text and glyph run),
// made by the window half when the row is painted.
struct qmLineGlyphs;

// A display line's glyph cache. Holds nothing until the row is painted, so a table of
// millions of records costs one pointer per cache; copies share the painted form.
struct CachedLineData {
  std::shared_ptr<qmLineGlyphs> glyphs;
  // What the painted form shows besides the text: the active line's fill, and other
  // highlights (a selection, find results, a brace match, misspellings).
  bool activeLine = false;
  bool highlights = false;
  void Clear() {
    glyphs.reset();
    activeLine = highlights = false;
  }
  bool Empty() const { return !glyphs; }
};

// The glyph caches of one display line in the editor and in the document map, held apart
// from the record: most records of a large table are never painted, and one without caches
// takes a pointer's room. A copy has caches of its own that share the painted forms.
class qmLineCaches {
 public:
  qmLineCaches() = default;
  qmLineCaches(const qmLineCaches& other) : pair_(other.pair_ ? std::make_unique<Pair>(*other.pair_) : nullptr) {}
  qmLineCaches& operator=(const qmLineCaches& other) {
    if (this != &other) pair_ = other.pair_ ? std::make_unique<Pair>(*other.pair_) : nullptr;
    return *this;
  }
  qmLineCaches(qmLineCaches&&) noexcept = default;
  qmLineCaches& operator=(qmLineCaches&&) noexcept = default;

  // The cache of the document map or of the editor, made empty when the line has none yet.
  CachedLineData& Of(bool docMap) {
    if (!pair_) pair_ = std::make_unique<Pair>();
    return docMap ? pair_->docMap : pair_->editor;
  }
  bool Empty(bool docMap) const { return !pair_ || (docMap ? pair_->docMap : pair_->editor).Empty(); }
  // False when neither cache holds a painted form or a mark.
  bool Held() const { return pair_ != nullptr; }
  void Clear() { pair_.reset(); }

 private:
  struct Pair {
    CachedLineData editor;
    CachedLineData docMap;
  };
  std::unique_ptr<Pair> pair_;
};

// The distinct syntax states of one display-line table, each kept once. A display line holds
// the index of its start state: the lines of a file share a few states, so a table of
// millions of lines keeps 4 bytes a line for it instead of a whole state.
class qmSyntaxStates {
 public:
  qmSyntaxStates() { Clear(); }
  // A copy or a move points at the last state of its own table; a table moved from is only
  // cleared or destroyed.
  qmSyntaxStates(const qmSyntaxStates& o) : states_(o.states_), slots_(o.slots_), last_(o.last_) { Point(); }
  qmSyntaxStates(qmSyntaxStates&& o) noexcept
      : states_(std::move(o.states_)), slots_(std::move(o.slots_)), last_(o.last_) {
    Point();
    o.Forget();
  }
  qmSyntaxStates& operator=(const qmSyntaxStates& o) {
    if (this != &o) {
      states_ = o.states_;
      slots_ = o.slots_;
      last_ = o.last_;
      Point();
    }
    return *this;
  }
  qmSyntaxStates& operator=(qmSyntaxStates&& o) noexcept {
    if (this != &o) {
      states_ = std::move(o.states_);
      slots_ = std::move(o.slots_);
      last_ = o.last_;
      Point();
      o.Forget();
    }
    return *this;
  }

  // The index of a state equal to `ls` in every field, added when there is none yet.
  uint32_t Intern(const LS& ls);
  // The state at `id`; an index the table does not hold (a spare record's, left from before
  // the last Clear) gives the default state.
  const LS& operator[](uint32_t id) const {
    if (id == last_) return *lastState_;
    return id < states_.size() ? states_[id] : states_[0];
  }
  size_t size() const { return states_.size(); }
  // Only the default state, at index 0, is left.
  void Clear();

 private:
  static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
  static size_t Hash(const LS& ls);
  void Place(uint32_t id);

  std::deque<LS> states_;        // never moves a state, so references stay while it grows
  std::vector<uint32_t> slots_;  // open addressing by hash; kEmpty marks a free slot
  uint32_t last_ = 0;            // the last state looked up: the next line's state is usually it
  const LS* lastState_ = nullptr;  // states_[last_]
  void Point() { lastState_ = &states_[last_]; }
  // A table moved from holds nothing to point at until it is cleared.
  void Forget() {
    last_ = kEmpty;
    lastState_ = nullptr;
  }
};

// One display line. The fields before the caches are the plain block a rebuild sets (hidden,
// bookmark and the visibility distances are kept by the view's hiding). A table holds one for
// every display line of a segment, so the record keeps only what every line needs: the four
// flags share a byte and the terminator length (0, 1 or 2) takes one, so that a record takes
// 48 bytes instead of 56 (a rebuild of ten million characters writes 2 MB less).
struct LB {
  LB() : continuation(false), hidden(false), bookmark(false), foldable(false) {}
  bool continuation : 1;      // not the first display line of its file line
  bool hidden : 1;            // folded away
  bool bookmark : 1;          // a bookmark on the first display line of a file line
  bool foldable : 1;          // the file line begins a foldable block
  int8_t terminatorBefore = 0;  // length of the terminator ending the previous display line
  uint32_t syntax = 0;        // syntax state at the start of the display line, in the table's states
  long long lineNumber = 0;   // 0-based file line
  long long start = 0;        // offset of the first character in the segment text
  int hiddenBefore = 0;       // hidden display lines before this one
  int nextVisible = 1;        // distance to the next visible display line
  int prevVisible = 0;        // distance back to the previous visible display line
  int wrapIndent = 0;         // pixels of indentation repeated at a wrapped continuation
  // The painted forms of the line, made when it is painted. A record of a table is given them
  // through its table (qmLineTextData::Cache), which keeps the range of records that hold any.
  qmLineCaches caches;
};
static_assert(sizeof(void*) != 8 || sizeof(LB) == 48, "a display-line record takes 48 bytes");

class qmLineTextData {
 public:
  qmLineTextData() : lines(20), text(1024, 0) {}

  std::vector<LB> lines;
  qmWideRoom text;
  qmSyntaxStates states;

  // The syntax state at the start of a display line of this table.
  const LS& Syntax(const LB& r) const { return states[r.syntax]; }
  const LS& Syntax(size_t line) const { return states[lines[line].syntax]; }
  void SetSyntax(LB& r, const LS& ls) { r.syntax = states.Intern(ls); }
  // Keeps only the states a record holds. Edits leave the states of the lines they replaced
  // behind: the repair calls this once the states outnumber the records by far.
  void DropUnusedStates();

  // The glyph cache of the editor (or, with `docMap`, of the document map) of record `line`,
  // made empty when it has none yet. Every painted form of a record of the table is made
  // through here: the records outside PaintedRange hold none.
  CachedLineData& Cache(size_t line, bool docMap) {
    NotePainted(line, line + 1);
    return lines[line].caches.Of(docMap);
  }
  // Records [from, to) may hold painted forms from now on (records moved or copied there).
  void NotePainted(size_t from, size_t to) {
    if (from >= to) return;
    if (paintedFrom_ >= paintedTo_) {
      paintedFrom_ = from;
      paintedTo_ = to;
      return;
    }
    paintedFrom_ = std::min(paintedFrom_, from);
    paintedTo_ = std::max(paintedTo_, to);
  }
  // Whether any of records [from, to) may hold painted forms.
  bool MayBePainted(size_t from, size_t to) const {
    return from < to && paintedFrom_ < paintedTo_ && from < paintedTo_ && to > paintedFrom_;
  }
  // Lets go of every painted form of the table, spare records included: a walk of the records
  // that may hold any (the few rows painted since the last clear, not a whole segment's table).
  void ClearPainted() {
    const size_t to = std::min(paintedTo_, lines.size());
    LB* const records = lines.data();
    for (size_t i = paintedFrom_; i < to; ++i)
      if (records[i].caches.Held()) records[i].caches.Clear();
    paintedFrom_ = paintedTo_ = 0;
  }

  // The fields a full rebuild sets of display line k, compared with display line ok of
  // another table (the caches and the view's marks are not).
  bool SameLayout(size_t k, const qmLineTextData& other, size_t ok) const {
    const LB& a = lines[k];
    const LB& b = other.lines[ok];
    return a.continuation == b.continuation && a.lineNumber == b.lineNumber && a.start == b.start &&
           a.terminatorBefore == b.terminatorBefore && a.wrapIndent == b.wrapIndent && Syntax(a) == other.Syntax(b);
  }

  // Guards `lines`, `text` and `states` of every control. A thread that holds it may take it again.
  static qmRecursiveLock criticalSection;

 private:
  // The records that may hold painted forms, [paintedFrom_, paintedTo_); none when empty.
  size_t paintedFrom_ = 0;
  size_t paintedTo_ = 0;
};

// Holds the text lock for its lifetime and gives the guarded tables.
class qmLineTextAccess {
 public:
  explicit qmLineTextAccess(qmLineTextData& data) : data(data), text(data.text), lock_(qmLineTextData::criticalSection) {}
  qmLineTextData& data;
  qmWideRoom& text;

 private:
  std::lock_guard<qmRecursiveLock> lock_;
};

class qmLineTextAccessConst {
 public:
  explicit qmLineTextAccessConst(const qmLineTextData& data)
      : data(data), text(data.text), lock_(qmLineTextData::criticalSection) {}
  const qmLineTextData& data;
  const qmWideRoom& text;

 private:
  std::lock_guard<qmRecursiveLock> lock_;
};
