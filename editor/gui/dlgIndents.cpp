// The indent dialogs and the prompts that show them.
#include "dlgIndents.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(dlgAddIndents, qmDialog);
wxIMPLEMENT_DYNAMIC_CLASS(dlgRemoveIndents, qmDialog);

namespace {

qmIndentPrompts indentDialogPrompts;
qmIndentPrompts* indentCurrentPrompts = &indentDialogPrompts;

// The count field of both dialogs: empty, at most 10 characters.
wxTextCtrl* IndentCountField(wxWindow* dialog) {
  auto* field = new wxTextCtrl(dialog, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "numIndents");
  field->SetMaxLength(10);
  return field;
}

}  // namespace

dlgAddIndents::dlgAddIndents(wxWindow* parent, int id, const wxString& title, const wxPoint& position,
                             const wxSize& size, long style)
    : qmDialog(parent, id, title, position, size, style) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  numIndentsText = new wxStaticText(this, wxID_STATIC, _("Specify number of spaces to indent each line"),
                                    wxDefaultPosition, wxDefaultSize, 0, "numIndentsText");
  numIndentsText->Wrap(170);
  row->Add(numIndentsText, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  numIndents = IndentCountField(this);
  row->Add(numIndents, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  top->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
  buttonRow->Add(qmOkCancelButtons(this), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  top->Add(buttonRow, 0, wxALIGN_RIGHT | wxALL, 5);
  SetSizerAndFit(top);
  Centre();
  Bind(wxEVT_INIT_DIALOG, &dlgAddIndents::OnInitDialog, this);
}

void dlgAddIndents::OnInitDialog(wxInitDialogEvent&) {
  numIndents->SetFocus();
  numIndents->SetSelection(0, 200);
}

dlgRemoveIndents::dlgRemoveIndents(wxWindow* parent, int id, const wxString& title, const wxPoint& position,
                                   const wxSize& size, long style)
    : qmDialog(parent, id, title, position, size, style) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  allIndents = new wxCheckBox(this, wxID_ANY, _("Remove all indents                  "), wxDefaultPosition,
                              wxDefaultSize, 0, wxDefaultValidator, "allIndents");
  allIndents->SetValue(false);
  top->Add(allIndents, 0, wxEXPAND | wxALL, 5);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  removeIndentsText = new wxStaticText(this, wxID_STATIC, _("Specify number of spaces/tabs to remove from each line:"),
                                       wxDefaultPosition, wxDefaultSize, 0, "removeIndentsText");
  removeIndentsText->Wrap(200);
  row->Add(removeIndentsText, 0, wxEXPAND | wxALL, 5);
  numIndents = IndentCountField(this);
  row->Add(numIndents, 0, wxEXPAND | wxTOP | wxBOTTOM, 5);
  top->Add(row, 0, wxEXPAND | wxALL, 5);
  top->Add(qmOkCancelButtons(this), 0, wxEXPAND | wxALL, 5);
  SetSizerAndFit(top);
  Centre();
  Bind(wxEVT_INIT_DIALOG, &dlgRemoveIndents::OnInitDialog, this);
}

void dlgRemoveIndents::OnInitDialog(wxInitDialogEvent&) {
  numIndents->SetFocus();
  numIndents->SetSelection(0, 200);
}

bool qmIndentPrompts::AskAddIndents(wxWindow* parent, wxString& count) {
  dlgAddIndents dialog(parent, wxID_ANY, _("Add Indents"), wxDefaultPosition, wxSize(400, 300));
  dialog.numIndents->SetValue(count);
  if (dialog.ShowModal() != wxID_OK) return false;
  count = dialog.numIndents->GetValue();
  return true;
}

bool qmIndentPrompts::AskRemoveIndents(wxWindow* parent, wxString& count, bool& all) {
  dlgRemoveIndents dialog(parent, wxID_ANY, _("Remove Indents"), wxDefaultPosition, wxSize(400, 300));
  dialog.allIndents->SetValue(false);
  dialog.numIndents->SetValue(count);
  if (dialog.ShowModal() != wxID_OK) return false;
  count = dialog.numIndents->GetValue();
  all = dialog.allIndents->GetValue();
  return true;
}

qmIndentPrompts& qmIndentPrompts::Current() { return *indentCurrentPrompts; }

void qmIndentPrompts::Set(qmIndentPrompts* prompts) { indentCurrentPrompts = prompts ? prompts : &indentDialogPrompts; }
