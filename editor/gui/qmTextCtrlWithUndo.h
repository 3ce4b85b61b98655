// A text field with an undo list of its own: every change records a snapshot of the text and
// the selection; Ctrl+Z and Ctrl+Shift+Z, the toolkit's Undo and Redo, and the main window's
// Undo and Redo commands (while the field has the focus) step through it. The list can be
// taken out and handed to another field.
#pragma once

#include <wx/textctrl.h>

#include "qmMDIParentFrame.h"
#include "qmUndoData.h"

class qmTextCtrlWithUndo : public wxTextCtrl, public qmOwnUndoField {
 public:
  qmTextCtrlWithUndo() = default;
  qmTextCtrlWithUndo(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                     const wxValidator& validator = wxDefaultValidator, const wxString& name = wxTextCtrlNameStr);
  bool Create(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
              const wxValidator& validator = wxDefaultValidator, const wxString& name = wxTextCtrlNameStr);

  bool CanUndo() const override { return undoData.CanUndo(); }
  bool CanRedo() const override { return undoData.CanRedo(); }
  void Undo() override;
  void Redo() override;

  const UndoData& GetUndoData() const { return undoData; }
  void SetUndoData(const UndoData& data) { undoData = data; }
  void DeleteUndoInformation() { undoData.Init(); }

  // The main window's Undo and Redo while the field has the focus.
  void OnUndo(wxCommandEvent& event) override;
  void OnRedo(wxCommandEvent& event) override;

 protected:
  void OnKeyDown(wxKeyEvent& event);
  void OnTextChanged(wxCommandEvent& event);

 private:
  // Puts a step's text (without a change event) and selection into the field.
  void ApplyStep(const UndoItem& item);

  UndoData undoData;

  wxDECLARE_DYNAMIC_CLASS(qmTextCtrlWithUndo);
  wxDECLARE_EVENT_TABLE();
};
