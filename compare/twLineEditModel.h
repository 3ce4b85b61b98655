// The text, caret, selection and undo steps of a one-line edit control: what typing, deleting,
// pasting, the caret keys and undo do to them, apart from drawing and scrolling.
#pragma once
#include <string>
#include <utility>
#include <vector>

class twLineEditModel {
 public:
  // Replaces the text; caret, selection and undo steps stay as they are.
  void SetText(const std::wstring& text) { text_ = text; }
  const std::wstring& Text() const { return text_; }

  // A new selection from `start` to `end` (a negative or too large end: the text's end); both
  // negative: no selection at all.
  void SetSel(int start, int end);
  int SelStart() const { return selStart_; }
  int SelEnd() const { return selEnd_; }
  int Caret() const { return caret_; }
  bool HasSelection() const { return selStart_ != selEnd_; }

  // Typing: the character replaces the selection. Carriage return and NUL are not typed.
  void InsertChar(wchar_t c);
  // The text replaces the selection as it is, line breaks included; nothing for an empty text.
  void Paste(const std::wstring& text);
  // Backspace (backward) and Delete: the selection, else the character before or after the caret.
  void RemoveChar(bool backward);
  // Deletes the selection.
  void DeleteSelection();
  // Undoes the last change; false when there is none.
  bool Undo();
  size_t UndoSteps() const { return undo_.size(); }

  // Caret keys; with `extend` the selection grows from its anchor instead of collapsing.
  void Home(bool extend);
  void End(bool extend);
  void Left(bool extend);
  void Right(bool extend);
  void SelectAll() { SetSel(0, -1); }
  // The caret to a character (clamped to the text); with `extend` the selection runs from the
  // anchor to it, else caret and anchor meet there.
  void MoveCaret(int position, bool extend) { MoveTo(position, extend); }
  // Drops every undo step.
  void ClearUndo() { undo_.clear(); }

 private:
  int Length() const { return static_cast<int>(text_.size()); }
  void MoveTo(int position, bool extend);
  // The new text of a deletion (caret to the selection's start) or of an insertion of n
  // characters (caret after them), with the undo step of the old text.
  void Change(std::wstring text, bool insertion, int inserted);

  std::wstring text_;
  int caret_ = 0, anchor_ = 0, selStart_ = 0, selEnd_ = 0;
  std::vector<std::pair<int, std::wstring>> undo_;  // caret to restore (-1 keeps it), old text
};
