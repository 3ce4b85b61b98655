// The state the editor view keeps per pane (pane 0 and, while split, pane 1): the pane's text
// control, the bounds of the file segment it shows, the main selection, the modes, the caret and
// mark lists, and the size rule of its next segment. File positions are signed 64-bit byte
// offsets in the working file; -1 means none.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ByteOwners.h"
#include "PendingMoves.h"
#include "ValueTextForms.h"

class qmViewPaneCtrl;

// One selection of a caret, in file positions.
struct qmFileSelect {
  long long id = 0;
  long long anchor = 0;
  long long caret = 0;
  long long start = 0;
  long long end = 0;
  // The pane's flag, kept in the single entry left when the list collapses to one caret.
  bool showSelectionActive = false;
};

// A found range of the file, in file positions.
struct FINDTARGETS {
  long long start = 0;
  long long end = 0;
};

// A pane's find targets, in ascending order as the find reports them: each starts after the one
// before it ends. Read like a vector; an edit moves or drops them through `Adjust`, which finds
// its place by a binary search and leaves the targets after it owing the move (see
// qmPendingMoves), so that an undo replaying many replacements one after another through the
// file costs by the targets it passes. A list given out of order is followed target by target.
class qmFindTargetList {
 public:
  using value_type = FINDTARGETS;
  using const_iterator = std::vector<FINDTARGETS>::const_iterator;

  qmFindTargetList& operator=(std::vector<FINDTARGETS> list) {
    items = std::move(list);
    moves.Reset();
    ordered = true;
    for (size_t i = 1; i < items.size() && ordered; ++i) ordered = items[i].start > items[i - 1].end;
    return *this;
  }
  // Every target where it now stands.
  const std::vector<FINDTARGETS>& All() const {
    if (!moves.Settled()) moves.Settle(items);
    return items;
  }
  operator const std::vector<FINDTARGETS>&() const { return All(); }
  size_t size() const { return moves.Size(items); }
  bool empty() const { return size() == 0; }
  const_iterator begin() const { return All().begin(); }
  const_iterator end() const { return All().end(); }
  const FINDTARGETS& operator[](size_t i) const { return All()[i]; }
  const FINDTARGETS& front() const { return All().front(); }
  const FINDTARGETS& back() const { return All().back(); }
  // The first or last target to overwrite (or, the last, to extend to a later end).
  FINDTARGETS& front() {
    All();
    return items.front();
  }
  FINDTARGETS& back() {
    All();
    return items.back();
  }
  void push_back(const FINDTARGETS& t) {
    All();
    if (!items.empty() && t.start <= items.back().end) ordered = false;
    items.push_back(t);
  }
  // The first target that ends after `pos` (in a list given out of order, the first target).
  size_t FirstEndingAfter(long long pos) const {
    const std::vector<FINDTARGETS>& all = All();
    if (!ordered) return 0;
    return size_t(std::partition_point(all.begin(), all.end(), [&](const FINDTARGETS& t) { return t.end <= pos; }) -
                  all.begin());
  }
  void reserve(size_t n) { items.reserve(n); }
  // Targets written to move them after edits so far (what following the edits has cost).
  size_t Moved() const { return moves.Written(); }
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
      std::vector<FINDTARGETS> kept;
      kept.reserve(n);
      for (FINDTARGETS t : All()) {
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
    auto first = [&](size_t lo, size_t hi, auto is) {
      while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (is(moves.At(items, mid)))
          hi = mid;
        else
          lo = mid + 1;
      }
      return lo;
    };
    const size_t after = first(0, n, [&](const FINDTARGETS& t) { return t.start > position; });
    const size_t held = first(0, after, [&](const FINDTARGETS& t) { return t.end >= position; });
    const size_t kept =
        delta < 0 ? first(after, n, [&](const FINDTARGETS& t) { return t.start >= position - delta; }) : after;
    moves.Edit(items, held, delta, kept - held);
  }

 private:
  struct TargetMove {
    static void Apply(FINDTARGETS& t, long long delta) { t.start += delta, t.end += delta; }
  };
  // (Mutable: settling changes no target, only where it is kept.)
  mutable std::vector<FINDTARGETS> items;
  mutable qmPendingMoves<FINDTARGETS, TargetMove> moves;
  bool ordered = true;
};

// Where a position lands in the pane when the pane moves to it.
enum qmScreenPos : int {
  qmScreenTop = 0,
  qmScreenCentre = 1,
  qmScreenBottom = 2,
  qmScreenRowIfOff = 3,
  qmScreenCentreIfOff = 4,
  qmScreenBottomIfOff = 5,
  qmScreenNone = 6,
};

// Lines to scroll so that a position on display row `u` (from the first visible row, negative
// above it) lands where `mode` says, in a window of `h` whole rows; `row` is the caller's row.
long long qmScreenPosScroll(int mode, long long u, long long h, long long row);

struct qmViewData {
  qmViewPaneCtrl* ctrl = nullptr;
  long long fileStartPos = 0;
  long long fileEndPos = 0;
  long long selStart = 0;
  long long selEnd = 0;
  long long selAnchor = 0;
  long long caretPos = 0;
  bool ecLocked = false;
  bool wordWrap = false;
  bool wordWrapSave = false;
  bool hexMode = false;
  bool columnMode = false;
  bool columnModeAuto = false;
  bool columnModeSave = false;
  bool columnModeAutoSave = false;
  long long columnNumber = -1;
  long long columnStart = -1;
  long long columnEnd = -1;
  long long lineNumber = -1;
  // The columns of the file line before a segment that starts inside it, counted for the
  // segment start leadColumnsAt of the line starting at leadLineStart (-1: not counted).
  long long leadColumnsAt = -1;
  long long leadLineStart = -1;
  long long leadColumns = 0;
  std::vector<long long> leadTabStops;
  std::wstring lineNumberDisplay;
  long long firstLineNumber = 0;
  // The segment's line numbers are stand-ins until the line index reaches it: they keep the
  // segment's lines in order, but no number of them is shown or handed out.
  bool segLinesUnknown = false;
  long long scrollThumb = 999;
  std::vector<uint8_t> offsetBytes;
  qmByteOwners offsetTable;
  // The segment's text is ASCII without a zero in a UTF-8 file: its characters stand a byte
  // each from the segment's start, so no offset table is made until the text changes.
  bool asciiSegment = false;
  std::vector<uint8_t> hexBytes;
  bool selectionMade = false;
  bool showSelectionActive = false;
  bool multiSelectionActive = false;
  bool highlightAllActive = false;
  int32_t activeCaretIndex = 0;
  int32_t numCarets = 1;
  std::vector<qmFileSelect> multiSelects;
  std::vector<BOOKMARK> bookmarks;
  qmFindTargetList findTargets;
  // The find range a search in a selection keeps to: file positions and columns, -1 none.
  long long findRangeStart = -1;
  long long findRangeEnd = -1;
  long long findRangeFirstColumn = -1;
  long long findRangeLastColumn = -1;
  // Set when the targets were released; read and cleared by FindHighlightReleased.
  bool findHighlightReleased = true;
  bool largeSegment = false;
  long long segBaseSize = 410000;
  long long segReadSize = 400000;

  // Every field back to the values above; the offset table is kept (rebuilt before use).
  void Init() {
    qmByteOwners keep = std::move(offsetTable);
    *this = qmViewData();
    offsetTable = std::move(keep);
  }
};
