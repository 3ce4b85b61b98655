// The tag file options dialog.
#include "dlgTagOpt.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "qmConfig.h"
#include "qmCtagsRun.h"
#include "qmMain.h"

wxIMPLEMENT_DYNAMIC_CLASS(dlgTagOpt, qmDialog);

wxBEGIN_EVENT_TABLE(dlgTagOpt, qmDialog)
  EVT_BUTTON(wxID_OK, dlgTagOpt::OnOkClick)
  EVT_BUTTON(wxID_HELP, dlgTagOpt::OnHelpClick)
wxEND_EVENT_TABLE()

dlgTagOpt::dlgTagOpt(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                     long style) {
  Init();
  Create(parent, id, caption, pos, size, style);
}

bool dlgTagOpt::Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                       long style) {
  if (!qmDialog::Create(parent, id, caption, pos, size, style)) return false;
  CreateControls();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre();
  LoadSetting();
  const qmConfig* config = qmConfig::Instance();
  m_parameters->SetValue(config->ctagParameter);
  m_tagFile->SetValue(config->ctagFilePath);
  m_exePath->SetValue(config->ctagExePath);
  return true;
}

void dlgTagOpt::Init() {
  m_tagFile = nullptr;
  m_exePath = nullptr;
  m_parameters = nullptr;
}

void dlgTagOpt::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  const auto field = [&](const wxString& label) {
    top->Add(new wxStaticText(this, wxID_STATIC, label), 0, wxALIGN_LEFT | wxLEFT | wxRIGHT | wxTOP, 5);
    auto* text = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(380, -1));
    top->Add(text, 0, wxEXPAND | wxALL, 5);
    return text;
  };
  m_tagFile = field(_("Default Tag File (if not specified in project):"));
  m_exePath = field(_("CTAG EXE Path/Name:"));
  m_parameters = field(_("CTAG Parameters (%fi - Input File, %fo - Output File):"));
  auto* buttons = new wxStdDialogButtonSizer;
  buttons->AddButton(new wxButton(this, wxID_OK, _("&OK")));
  buttons->AddButton(new wxButton(this, wxID_CANCEL, _("Cancel")));
  buttons->AddButton(new wxButton(this, wxID_HELP, _("&Help")));
  buttons->Realize();
  top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
}

void dlgTagOpt::LoadSetting() {
  qmConfig* config = qmConfig::Instance();
  if (config->ctagFilePath.empty()) config->ctagFilePath = config->ConfigPath(true) + "tags.lst";
  // The program is looked for while the setting is empty, each time the dialog opens.
  if (config->ctagExePath.empty()) qmCtagsProbeEmptySetting();
  if (config->ctagParameter.empty()) config->ctagParameter = wxGetTranslation(qmCtagsDefaultTemplate);
}

void dlgTagOpt::SaveSetting() {
  qmConfig* config = qmConfig::Instance();
  config->ctagFilePath = m_tagFile->GetValue();
  config->ctagParameter = m_parameters->GetValue();
  config->ctagExePath = m_exePath->GetValue();
}

void dlgTagOpt::OnOkClick(wxCommandEvent&) {
  SaveSetting();
  EndModal(wxID_OK);
}

void dlgTagOpt::OnHelpClick(wxCommandEvent&) {
  if (qmMain* main = qmWin()) main->DisplayHelpTopicModal("Ctags", this);
}
