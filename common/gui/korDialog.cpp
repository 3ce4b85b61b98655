// The dialog base of the maker's libraries and the key rules shared with the editor's base.
#include "korDialog.h"

#include <algorithm>

#include <wx/button.h>

wxIMPLEMENT_DYNAMIC_CLASS(korDialog, wxDialog);

wxBEGIN_EVENT_TABLE(korDialog, wxDialog)
  EVT_INIT_DIALOG(korDialog::OnInitDialog)
  EVT_WINDOW_CREATE(korDialog::OnCreate)
  EVT_CHAR_HOOK(korDialog::OnCharHook)
  EVT_MENU(wxID_CLOSE, korDialog::OnClose)
wxEND_EVENT_TABLE()

namespace kor {
namespace {

// Presses the button of `id` when it is present, enabled and shown (the toolkit's emulated
// click: the button's own click event).
bool PressButton(wxDialog* dialog, int id) {
  // The cast gives null both when no child has the id and when that child is no wxButton.
  wxButton* button = dynamic_cast<wxButton*>(dialog->FindWindow(id));
  if (!button || !button->IsEnabled() || !button->IsShown()) return false;
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(button);
  // The click's handlers run before this returns, so the button is not touched afterwards.
  button->GetEventHandler()->ProcessEvent(click);
  return true;
}

}  // namespace

bool ApplyEscapeRule(wxDialog* dialog) {
  const int escapeId = dialog->GetEscapeId();
  if (escapeId == wxID_NONE) return false;
  if (escapeId == wxID_ANY && PressButton(dialog, wxID_CANCEL)) return true;
  // Close without force can be vetoed by a close handler; the key counts as used even then.
  dialog->Close();
  return true;
}

bool ApplyEnterRule(wxDialog* dialog, const wxKeyEvent& event) {
  // Shift+Enter or Ctrl+Enter therefore goes on to the control with the focus.
  if (event.GetModifiers() != wxMOD_NONE) return false;
  return PressButton(dialog, dialog->GetAffirmativeId());
}

// The char hook sees a key before the focused control does. Without Skip on the unused ones,
// typing would never reach the controls.
void ApplyKeyRules(wxDialog* dialog, wxKeyEvent& event) {
  switch (event.GetKeyCode()) {
    case WXK_ESCAPE:
      if (!ApplyEscapeRule(dialog)) event.Skip();
      return;
    // The keypad's Enter has a code of its own, WXK_NUMPAD_ENTER, and takes the default branch.
    case WXK_RETURN:
      if (!ApplyEnterRule(dialog, event)) event.Skip();
      return;
    default:
      event.Skip();
  }
}

// Two passes, since the maxima must be known before a button is resized. Buttons of 80x24 at y 10
// and 100x30 at y 12, aligned to the first, both become 100x30 at y 10; each x stays.
void AutoSizeButtons(wxWindow* dialog, const std::vector<int>& buttonIds, int alignButtonId) {
  if (buttonIds.empty()) return;
  int width = 0, height = 0, top = 0;
  for (int id : buttonIds) {
    wxButton* button = dynamic_cast<wxButton*>(dialog->FindWindow(id));
    if (!button) continue;
    const wxRect r = button->GetRect();
    width = std::max(width, r.width);
    height = std::max(height, r.height);
    if (id == alignButtonId) top = r.y;
  }
  for (int id : buttonIds) {
    wxButton* button = dynamic_cast<wxButton*>(dialog->FindWindow(id));
    if (!button) continue;
    const wxSize before = button->GetSize();
    button->SetSize(button->GetPosition().x, top, width, height);
    button->SetMinSize(before);
  }
}

}  // namespace kor

void korDialog::AutoSizeButtons() { kor::AutoSizeButtons(this, buttonIds, alignButtonId); }

void korDialog::OnInitDialog(wxInitDialogEvent& event) { event.Skip(); }

void korDialog::OnCreate(wxWindowCreateEvent& event) { event.Skip(); }

void korDialog::OnCharHook(wxKeyEvent& event) { kor::ApplyKeyRules(this, event); }

// The result is dropped: with the escape id wxID_NONE the command ends here and the dialog stays
// open.
void korDialog::OnClose(wxCommandEvent&) { kor::ApplyEscapeRule(this); }
