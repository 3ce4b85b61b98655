// The editor's one navigation history: up to 100 (view, file position, kind) entries recorded
// when the caret jumps or the text is edited, with a current index that Back and Forward move.
// Entries of every view share the list; edits shift the stored positions. Views are known only
// by an id that is never dereferenced here; the window removes a view's entries when the view
// closes, so no entry ever outlives its view. Main thread only.
#pragma once
#include <array>
#include <cstdint>

class qmNavigationHistory {
 public:
  using ViewId = const void*;
  static constexpr int kSlots = 100;

  // Kinds the callers record.
  enum Kind : int { kEdit = 0, kFindNext = 2, kJump = 3 };

  struct Entry {
    ViewId view = nullptr;  // null: an empty slot
    int64_t position = 0;
    int64_t kind = 0;
  };

  // What a step needs of the windows.
  class Host {
   public:
    virtual ~Host() = default;
    // Whether the view is open and its document may be edited (a step only goes to those).
    virtual bool CanShow(ViewId view) = 0;
    // Brings the view forward (when it is not the caller) with its caret at the position, nothing
    // selected, scrolling only when the position is off screen.
    virtual void Show(ViewId view, ViewId caller, int64_t position) = 0;
  };

  // Records an entry after the current one, or updates the current one: with `skipSameKind` a
  // current entry of this view and kind is left as it is; with `merge` its position moves to
  // `position` when `anyPosition` is set or it already has that position.
  void Add(ViewId view, int64_t position, bool merge, bool skipSameKind, int kind, bool anyPosition);
  // Steps back (direction <= 0) or forward from the caller's caret position and shows the entry
  // reached; entries of views that cannot be shown are removed on the way. False when there was
  // nowhere to go.
  bool Goto(Host& host, ViewId caller, int64_t position, int direction);
  // After an insertion (delta > 0) or a deletion (delta < 0) at `position` in the view: later
  // entries move by delta, entries inside the deleted range (its end included) go.
  void Update(ViewId view, int64_t position, int64_t delta, bool skipCurrent);
  // Removes every entry of the view.
  void Remove(ViewId view);
  void Clear();

  int64_t CurrentIndex() const { return current_; }
  const Entry& At(int slot) const { return slots_[static_cast<size_t>(slot)]; }
  // The number of filled slots (they always run from slot 0).
  int Count() const;

 private:
  void RemoveSlot(int slot);

  std::array<Entry, kSlots> slots_{};
  int64_t current_ = 0;
};
