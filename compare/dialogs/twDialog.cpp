// The compare program's dialog base.
#include "twDialog.h"

#include <wx/sizer.h>

#include "korDialog.h"

// Gives derived dialogs shared key handling and button sizing through an event table they inherit
// by chaining to it, and offers a free function that creates a dialog in a fixed order of steps.
// That function takes a plain wxDialog, so dialogs outside this class can use it too.
wxIMPLEMENT_DYNAMIC_CLASS(twDialog, wxDialog);

wxBEGIN_EVENT_TABLE(twDialog, wxDialog)
  EVT_INIT_DIALOG(twDialog::OnInitDialog)
  EVT_WINDOW_CREATE(twDialog::OnCreate)
  EVT_CHAR_HOOK(twDialog::OnCharHook)
wxEND_EVENT_TABLE()

void twDialog::AutoSizeButtons() { kor::AutoSizeButtons(this, buttonIds, alignButtonId); }

// Skip lets the wxWidgets default run, which transfers data to the controls through their
// validators.
void twDialog::OnInitDialog(wxInitDialogEvent& event) { event.Skip(); }

// Creation events propagate upwards, so this can also run for child windows. The work must
// therefore stand being repeated.
void twDialog::OnCreate(wxWindowCreateEvent& event) {
  AutoSizeButtons();
  SetFocus();
  event.Skip();
}

// The event is not skipped here, so whether a key travels on is left to the shared rules.
void twDialog::OnCharHook(wxKeyEvent& event) { kor::ApplyKeyRules(this, event); }

void twCreateDialogWindow(wxDialog* dialog, wxWindow* parent, wxWindowID id, const wxString& caption,
                          const wxPoint& pos, const wxSize& size, long style,
                          const std::function<void()>& createControls) {
  dialog->SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  dialog->Create(parent, id, caption, pos, size, style, "dialog");
  // The callback is expected to set the sizer, so it runs before the sizer is asked for; a dialog
  // without one keeps the size it was given.
  createControls();
  if (dialog->GetSizer()) dialog->GetSizer()->SetSizeHints(dialog);
  dialog->Centre(wxBOTH);
}
