// The hex-mode dialogs and the prompts that show them.
#include "dlgHex.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

// Asks the user for the values of the hex commands through a replaceable prompt object. Callers
// reach it through qmHexPrompts::Current, whose default methods build a dialog on the stack,
// preset it, show it modally and copy the answer back only when it is confirmed. The answers are
// plain text; turning them into numbers is left to the caller.
qmHexPrompts hexDialogPrompts;
// Never null: it starts at the default object, and Set returns to that one when given null.
qmHexPrompts* hexCurrentPrompts = &hexDialogPrompts;

}  // namespace

dlgHexInsertDelete::dlgHexInsertDelete(wxWindow* parent, int id, const wxString& title, const wxPoint& position,
                                       const wxSize& size, long style)
    : qmDialog(parent, id, title, position, size, style) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticText(this, wxID_STATIC, _("Number of bytes:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  countText = new wxTextCtrl(this, wxID_ANY, "1");
  row->Add(countText, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  top->Add(row, 0, wxEXPAND | wxALL, 5);
  const wxString choices[] = {_("Insert"), _("Delete")};
  direction = new wxRadioBox(this, wxID_ANY, _("Action"), wxDefaultPosition, wxDefaultSize, 2, choices, 1,
                             wxRA_SPECIFY_COLS);
  direction->SetSelection(0);
  top->Add(direction, 0, wxEXPAND | wxALL, 10);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* ok = new wxButton(this, kOK, _("OK"));
  ok->SetDefault();
  buttons->Add(ok, 0, wxALL, 5);
  buttons->Add(new wxButton(this, wxID_CANCEL, _("Cancel")), 0, wxALL, 5);
  top->Add(buttons, 0, wxALIGN_CENTER | wxALL, 5);
  SetSizer(top);
  Layout();
  // kOK is not the standard wxID_OK, so the default dialog handling would not close on this
  // button; OnOK ends the modal loop itself.
  Bind(wxEVT_BUTTON, &dlgHexInsertDelete::OnOK, this, kOK);
  countText->SetFocus();
  countText->SelectAll();
}

void dlgHexInsertDelete::OnOK(wxCommandEvent&) { EndModal(kOK); }

dlgHexGoto::dlgHexGoto(wxWindow* parent, int id, const wxString& title, const wxPoint& position, const wxSize& size,
                       long style)
    : qmDialog(parent, id, title, position, size, style) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  value = new wxTextCtrl(this, wxID_ANY, wxEmptyString);
  top->Add(value, 0, wxEXPAND | wxALL, 10);
  // These buttons carry the standard identifiers, which wxDialog handles by itself, so no handler
  // is bound.
  top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 5);
  SetSizerAndFit(top);
  value->SetFocus();
}

bool qmHexPrompts::AskInsertDelete(wxWindow* parent, wxString& countText, bool& remove) {
  dlgHexInsertDelete dialog(parent, 10590, _("Hex Insert/Delete"), wxDefaultPosition, wxSize(400, 300));
  dialog.countText->SetValue(countText);
  // Setting the value replaces the "1" from the constructor and its selection, so the text is
  // selected again for overtyping.
  dialog.countText->SelectAll();
  if (dialog.ShowModal() != dlgHexInsertDelete::kOK) return false;
  countText = dialog.countText->GetValue();
  // The radio box has Insert at 0 and Delete at 1, so selection 1 sets remove to true.
  remove = dialog.direction->GetSelection() != 0;
  return true;
}

bool qmHexPrompts::AskGoto(wxWindow* parent, wxString& value) {
  dlgHexGoto dialog(parent, wxID_ANY, _("Hex Go To"));
  dialog.value->SetValue(value);
  if (dialog.ShowModal() != wxID_OK) return false;
  value = dialog.value->GetValue();
  return true;
}

qmHexPrompts& qmHexPrompts::Current() { return *hexCurrentPrompts; }

// Only the pointer is kept, without ownership: the object must live until another one is set.
void qmHexPrompts::Set(qmHexPrompts* prompts) { hexCurrentPrompts = prompts ? prompts : &hexDialogPrompts; }
