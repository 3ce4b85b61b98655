// The restore-default-menus question.
#include "ResDefMenubars.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "MenubarCfg.h"

wxIMPLEMENT_DYNAMIC_CLASS(ResDefMenubars, qmDialog);

wxBEGIN_EVENT_TABLE(ResDefMenubars, qmDialog)
  EVT_BUTTON(wxID_OK, ResDefMenubars::OnOK)
  EVT_BUTTON(wxID_CANCEL, ResDefMenubars::OnCancel)
wxEND_EVENT_TABLE()

ResDefMenubars::ResDefMenubars(wxWindow* parent, MenubarCfg* cfg, int id, const wxString& caption,
                               const wxPoint& pos, const wxSize& size, long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  Create(parent, id, caption, pos, size, style);
  CreateControls();
  if (GetSizer()) GetSizer()->Fit(this);
  Centre();
  menubarCfg = cfg;
}

void ResDefMenubars::CreateControls() {
  auto* column = new wxBoxSizer(wxVERTICAL);
  SetSizer(column);
  column->Add(new wxStaticText(this, wxID_STATIC, _("Are you sure you want to restore menus?")), 0,
              wxALIGN_LEFT | wxALL, 5);
  resDefaultsBox = new wxCheckBox(this, wxID_ANY, _("Restore default menus"));
  column->Add(resDefaultsBox, 0, wxALIGN_LEFT | wxALL, 5);
  removeUserMenusBox = new wxCheckBox(this, wxID_ANY, _("Delete all user menus"));
  column->Add(removeUserMenusBox, 0, wxALIGN_LEFT | wxALL, 5);
  column->Add(qmOkCancelButtons(this), 0, wxALIGN_RIGHT | wxALL, 5);
}

void ResDefMenubars::OnOK(wxCommandEvent&) {
  if (menubarCfg) {
    menubarCfg->SetResDefaults(resDefaultsBox->GetValue());
    menubarCfg->SetRemoveUserMenus(removeUserMenusBox->GetValue());
  }
  EndModal(wxID_OK);
}

void ResDefMenubars::OnCancel(wxCommandEvent&) { EndModal(wxID_CANCEL); }
