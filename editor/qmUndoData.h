// The undo list of a text field that keeps its own undo: each step is a snapshot of the whole
// text with the selection right after the change. The list is a value: it can be copied out of
// one field and given to another, so undo goes on across the find dialog's pages.
#pragma once

#include <cstddef>
#include <deque>

#include <wx/string.h>

struct UndoItem {
  wxString text;
  long long from = -1;
  long long to = -1;
};

class UndoData {
 public:
  // The most steps a list holds; the oldest goes when a change would exceed it.
  static constexpr size_t MAX_SIZE = 2000;
  // `current` when no step is current.
  static constexpr size_t NONE = static_cast<size_t>(-1);

  UndoData() = default;
  UndoData(const UndoData& other) { CopyFrom(other); }
  UndoData& operator=(const UndoData& other) {
    if (this != &other) CopyFrom(other);
    return *this;
  }

  void CopyFrom(const UndoData& other);
  void Init();

  explicit operator bool() const { return !items_.empty(); }
  bool operator!() const { return items_.empty(); }

  bool CanUndo() const;
  bool CanRedo() const;
  // Move `current` back (forward) and return that step; without a step to go to, the shared
  // empty step, and nothing changes.
  const UndoItem& Undo();
  const UndoItem& Redo();
  // Records a change: drops the redo steps, adds the step as current and keeps at most
  // MAX_SIZE steps.
  void Append(const wxString& text, long long from, long long to);

  size_t Count() const { return items_.size(); }
  size_t Current() const { return current_; }
  const UndoItem& Item(size_t index) const { return items_[index]; }

 private:
  static const UndoItem& EmptyItem();

  std::deque<UndoItem> items_;
  size_t current_ = NONE;
};
