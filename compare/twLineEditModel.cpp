/*
 * Movement and editing each pass through one routine: MoveTo clamps the position and rebuilds the
 * selection from the anchor, while Change saves an undo step and swaps in the new text. Typing
 * goes through Paste, and Backspace or Delete first selects one character for DeleteSelection.
 * Each undo step holds the whole old text.
 */
#include "twLineEditModel.h"

#include <algorithm>

void twLineEditModel::SetSel(int start, int end) {
  caret_ = anchor_ = selStart_ = selEnd_ = 0;
  if (start < 0 && end < 0) return;
  if (end < 0 || end >= Length()) end = Length();
  start = std::clamp(start, 0, Length());
  caret_ = anchor_ = start;
  // MoveTo orders the ends: SetSel(5, 2) on a longer text selects 2 to 5 with the caret at 2.
  MoveTo(end, true);
}

void twLineEditModel::MoveTo(int position, bool extend) {
  position = std::clamp(position, 0, Length());
  caret_ = position;
  if (extend) {
    selStart_ = std::min(anchor_, position);
    selEnd_ = std::min(std::max(anchor_, position), Length());
  } else {
    anchor_ = selStart_ = selEnd_ = position;
  }
}

void twLineEditModel::Change(std::wstring text, bool insertion, int inserted) {
  // Taken before selEnd_ and text_ change, as Undo puts both back.
  undo_.emplace_back(selEnd_, text_);
  const int at = insertion ? selStart_ + inserted : selStart_;
  selStart_ = selEnd_ = anchor_ = caret_ = at;
  text_ = std::move(text);
}

void twLineEditModel::Paste(const std::wstring& source) {
  if (source.empty() || selStart_ < 0 || selEnd_ < 0) return;
  // SetText may have left the selection beyond a shorter text.
  selEnd_ = std::min(selEnd_, Length());
  const int start = std::min(selStart_, selEnd_);
  Change(text_.substr(0, static_cast<size_t>(start)) + source + text_.substr(static_cast<size_t>(selEnd_)), true,
         static_cast<int>(source.size()));
}

void twLineEditModel::InsertChar(wchar_t c) {
  if (c == L'\r' || c == 0) return;
  Paste(std::wstring(1, c));
}

void twLineEditModel::DeleteSelection() {
  if (selStart_ >= selEnd_ || text_.empty()) return;
  const int end = std::min(selEnd_, Length());
  Change(text_.substr(0, static_cast<size_t>(selStart_)) + text_.substr(static_cast<size_t>(end)), false, 0);
}

void twLineEditModel::RemoveChar(bool backward) {
  if (!HasSelection()) {
    anchor_ = caret_;
    // At the text's edge the clamp leaves the selection empty, so nothing is deleted and no undo
    // step is added.
    MoveTo(backward ? caret_ - 1 : caret_ + 1, true);
  }
  DeleteSelection();
}

bool twLineEditModel::Undo() {
  if (undo_.empty()) return false;
  auto [position, text] = std::move(undo_.back());
  undo_.pop_back();
  text_ = std::move(text);
  if (position >= 0) selStart_ = selEnd_ = anchor_ = caret_ = std::min(position, Length());
  return true;
}

void twLineEditModel::Home(bool extend) { MoveTo(0, extend); }
void twLineEditModel::End(bool extend) { MoveTo(Length(), extend); }
void twLineEditModel::Left(bool extend) { MoveTo(caret_ - 1, extend); }
void twLineEditModel::Right(bool extend) { MoveTo(caret_ + 1, extend); }
