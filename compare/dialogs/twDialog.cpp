// The compare program's dialog base.
#include "twDialog.h"

#include "korDialog.h"

wxIMPLEMENT_DYNAMIC_CLASS(twDialog, wxDialog);

wxBEGIN_EVENT_TABLE(twDialog, wxDialog)
  EVT_INIT_DIALOG(twDialog::OnInitDialog)
  EVT_WINDOW_CREATE(twDialog::OnCreate)
  EVT_CHAR_HOOK(twDialog::OnCharHook)
wxEND_EVENT_TABLE()

void twDialog::AutoSizeButtons() { kor::AutoSizeButtons(this, buttonIds, alignButtonId); }

void twDialog::OnInitDialog(wxInitDialogEvent& event) { event.Skip(); }

void twDialog::OnCreate(wxWindowCreateEvent& event) {
  AutoSizeButtons();
  SetFocus();
  event.Skip();
}

void twDialog::OnCharHook(wxKeyEvent& event) { kor::ApplyKeyRules(this, event); }
