// The Select Range dialog: begin and end line and column of a selection, shown and read back
// as text by the view's command.
#pragma once
#include "qmDialog.h"

class wxTextCtrl;

class SetSelection : public qmDialog {
 public:
  SetSelection() = default;
  SetSelection(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxSize(400, 300),
               long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

  wxTextCtrl* m_beginLine = nullptr;
  wxTextCtrl* m_beginCol = nullptr;
  wxTextCtrl* m_endLine = nullptr;
  wxTextCtrl* m_endCol = nullptr;

 private:
  void CreateControls();
  void OnInitDialog(wxInitDialogEvent& event);
  void SelectFieldText(wxFocusEvent& event);

  wxDECLARE_DYNAMIC_CLASS(SetSelection);
  wxDECLARE_EVENT_TABLE();
};

// A field's number as the dialog's caller reads it: leading blanks and a sign, then the leading
// decimal digits; text without digits reads as 0.
long long qmSetSelectionNumber(const wxString& text);
