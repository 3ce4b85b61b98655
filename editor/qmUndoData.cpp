// The undo list of the fields with their own undo.
#include "qmUndoData.h"

const UndoItem& UndoData::EmptyItem() {
  static const UndoItem empty;
  return empty;
}

void UndoData::CopyFrom(const UndoData& other) {
  items_.clear();
  current_ = NONE;
  items_ = other.items_;  // wxString copies are independent
  current_ = other.current_;
}

void UndoData::Init() {
  items_.clear();
  current_ = NONE;
}

bool UndoData::CanUndo() const { return !items_.empty() && current_ != NONE && current_ != 0; }

bool UndoData::CanRedo() const { return !items_.empty() && current_ != NONE && current_ + 1 != items_.size(); }

const UndoItem& UndoData::Undo() {
  if (!CanUndo()) return EmptyItem();
  return items_[--current_];
}

const UndoItem& UndoData::Redo() {
  if (!CanRedo()) return EmptyItem();
  return items_[++current_];
}

void UndoData::Append(const wxString& text, long long from, long long to) {
  if (!items_.empty() && current_ != NONE && current_ + 1 != items_.size())
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(current_) + 1, items_.end());
  items_.push_back(UndoItem{text, from, to});
  current_ = items_.size() - 1;
  if (items_.size() > MAX_SIZE) {
    items_.pop_front();
    --current_;
  }
}
