// The editor's dialog base.
#include "qmDialog.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include "korDialog.h"

wxIMPLEMENT_DYNAMIC_CLASS(qmDialog, wxDialog);

wxBEGIN_EVENT_TABLE(qmDialog, wxDialog)
  EVT_KEY_DOWN(qmDialog::OnCharHook)
  EVT_INIT_DIALOG(qmDialog::OnInitDialog)
  EVT_WINDOW_CREATE(qmDialog::OnCreate)
  EVT_CHAR_HOOK(qmDialog::OnCharHook)
  EVT_MENU(wxID_CLOSE, qmDialog::OnClose)
wxEND_EVENT_TABLE()

void qmDialog::AutoSizeButtons() { kor::AutoSizeButtons(this, buttonIds, alignButtonId); }

// Reports Escape as handled whatever the rule answers, unlike OnCharHook, which passes the key on
// when the rule does not apply. With an escape id of wxID_NONE the key goes on to the event table.
bool qmDialog::TryBefore(wxEvent& event) {
  if (event.GetEventType() == wxEVT_KEY_DOWN && static_cast<wxKeyEvent&>(event).GetKeyCode() == WXK_ESCAPE &&
      GetEscapeId() != wxID_NONE) {
    kor::ApplyEscapeRule(this);
    return true;
  }
  return wxDialog::TryBefore(event);
}

// Skipping lets wxDialog's own handler run, which transfers the data to the controls.
void qmDialog::OnInitDialog(wxInitDialogEvent& event) { event.Skip(); }

// Creation events propagate up from child windows, so this can run many times for one dialog.
void qmDialog::OnCreate(wxWindowCreateEvent& event) {
  AutoSizeButtons();
  event.Skip();
}

void qmDialog::OnCharHook(wxKeyEvent& event) {
  switch (event.GetKeyCode()) {
    case WXK_ESCAPE:
      if (!kor::ApplyEscapeRule(this)) event.Skip();
      return;
    case WXK_RETURN:
      // Enter with a modifier is left to the focused control, even when plain Enter is disabled.
      if (event.GetModifiers() != wxMOD_NONE) {
        event.Skip();
      } else if (enterDisabled) {
        // Consumed: neither the default button nor the focused control gets it.
      } else if (!kor::ApplyEnterRule(this, event)) {
        event.Skip();
      }
      return;
    default:
      event.Skip();
  }
}

// The close command acts as Escape does.
void qmDialog::OnClose(wxCommandEvent&) { kor::ApplyEscapeRule(this); }

// The caller must add the returned sizer to the dialog's layout; the buttons already belong to the
// dialog.
wxStdDialogButtonSizer* qmOkCancelButtons(wxWindow* dialog) {
  auto* buttons = new wxStdDialogButtonSizer();
  auto* ok = new wxButton(dialog, wxID_OK, _("&OK"));
  ok->SetDefault();
  buttons->AddButton(ok);
  buttons->AddButton(new wxButton(dialog, wxID_CANCEL, _("Cancel")));
  buttons->Realize();
  return buttons;
}
