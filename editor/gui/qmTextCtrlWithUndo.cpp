// The text field with its own undo list.
#include "qmTextCtrlWithUndo.h"

// Lets the toolkit make the field from its class name, with the default constructor followed by
// Create.
wxIMPLEMENT_DYNAMIC_CLASS(qmTextCtrlWithUndo, wxTextCtrl);

wxBEGIN_EVENT_TABLE(qmTextCtrlWithUndo, wxTextCtrl)
  EVT_KEY_DOWN(qmTextCtrlWithUndo::OnKeyDown)
  EVT_TEXT(wxID_ANY, qmTextCtrlWithUndo::OnTextChanged)
wxEND_EVENT_TABLE()

qmTextCtrlWithUndo::qmTextCtrlWithUndo(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                                       const wxSize& size, long style, const wxValidator& validator,
                                       const wxString& name) {
  Create(parent, id, value, pos, size, style, validator, name);
}

bool qmTextCtrlWithUndo::Create(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                                const wxSize& size, long style, const wxValidator& validator,
                                const wxString& name) {
  return wxTextCtrl::Create(parent, id, value, pos, size, style, validator, name);
}

void qmTextCtrlWithUndo::ApplyStep(const UndoItem& item) {
  // ChangeValue sends no text event. With SetValue, OnTextChanged would append the restored text
  // as a new step. The selection is set afterwards, since replacing the text moves the caret.
  ChangeValue(item.text);
  SetSelection(static_cast<long>(item.from), static_cast<long>(item.to));
}

void qmTextCtrlWithUndo::Undo() {
  // The list is asked for a step only when it has one; Redo checks in the same way.
  if (!undoData.CanUndo()) return;
  ApplyStep(undoData.Undo());
}

void qmTextCtrlWithUndo::Redo() {
  if (!undoData.CanRedo()) return;
  ApplyStep(undoData.Redo());
}

void qmTextCtrlWithUndo::OnUndo(wxCommandEvent&) { Undo(); }

void qmTextCtrlWithUndo::OnRedo(wxCommandEvent&) { Redo(); }

void qmTextCtrlWithUndo::OnKeyDown(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if ((key == 'Z' || key == 'z') && event.ControlDown()) {
    // Consumed even with nothing to undo, so the platform control's own undo never runs.
    if (event.ShiftDown())
      Redo();
    else
      Undo();
    return;
  }
  // Other keys go on to the platform control, which could not be typed in otherwise.
  event.Skip();
}

void qmTextCtrlWithUndo::OnTextChanged(wxCommandEvent& event) {
  event.Skip();
  long from = 0, to = 0;
  GetSelection(&from, &to);
  // Stores the text after the change, with the selection as it stands when the event arrives.
  undoData.Append(event.GetString(), from, to);
}
