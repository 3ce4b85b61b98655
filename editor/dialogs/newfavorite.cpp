// The dialog that asks for a new favourite's title and contents.
#include "newfavorite.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// clang-format off
wxBEGIN_EVENT_TABLE(NewFavorite, qmDialog)
  EVT_BUTTON(wxID_OK, NewFavorite::OnOkClick)
  EVT_BUTTON(wxID_CANCEL, NewFavorite::OnCancelClick)
wxEND_EVENT_TABLE()
// clang-format on

NewFavorite::NewFavorite(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size, long style) {
  Init();
  Create(parent, id, caption, pos, size, style);
}

void NewFavorite::Init() {
  titleField = nullptr;
  contentsField = nullptr;
}

bool NewFavorite::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size, long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  if (!qmDialog::Create(parent, id, caption.empty() ? _("New Favorite") : caption, pos, size, style)) return false;
  CreateControls();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre();
  return true;
}

void NewFavorite::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  top->Add(new wxStaticText(this, wxID_STATIC, _("New Favorite Title")), 0, wxALIGN_LEFT | wxALL, 5);
  titleField = new wxTextCtrl(this, ID_TITLE, wxEmptyString, wxDefaultPosition, wxSize(300, -1));
  top->Add(titleField, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
  top->Add(new wxStaticText(this, wxID_STATIC, _("New Favorite Contents")), 0, wxALIGN_LEFT | wxALL, 5);
  contentsField = new wxTextCtrl(this, ID_CONTENTS, wxEmptyString, wxDefaultPosition, wxSize(-1, 60), wxTE_MULTILINE);
  top->Add(contentsField, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
  auto* buttons = new wxStdDialogButtonSizer;
  buttons->AddButton(new wxButton(this, wxID_OK, _("&OK")));
  buttons->AddButton(new wxButton(this, wxID_CANCEL, _("Cancel")));
  buttons->Realize();
  top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

wxString NewFavorite::GetTitle() const { return titleField ? titleField->GetValue() : wxString(); }
wxString NewFavorite::GetContents() const { return contentsField ? contentsField->GetValue() : wxString(); }

void NewFavorite::OnOkClick(wxCommandEvent&) {
  if (GetContents().empty()) {
    wxMessageBox(_("Favorite's contents cannot be empty"), _("Favorite Creation Error"), wxOK | wxICON_EXCLAMATION,
                 this);
    return;
  }
  EndDialog(wxID_OK);
}

void NewFavorite::OnCancelClick(wxCommandEvent&) { EndDialog(wxID_CANCEL); }
