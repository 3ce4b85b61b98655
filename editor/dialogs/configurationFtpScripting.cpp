// The Preferences dialog's "FTP" and "Scripting" pages: where the remote accounts are kept,
// whether remote operations and scripts report in the output window.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "configuration.h"
#include "configurationIds.h"
#include "dlgScripts.h"
#include "qmConfig.h"

// Builds the FTP controls without values; LoadFTPSFTPDirSettings fills them. The page gets its own
// sizer here, so the caller must not have set one that is still needed.
void Configuration::CreateFtpPage(wxPanel* page) {
  ftpPage_ = page;
  auto* column = new wxBoxSizer(wxVERTICAL);
  page->SetSizer(column);
  ftpExternalAccounts_ = new wxCheckBox(page, ID_CFG_FTP_STORE_ACCOUNTS,
                                        _("Store remote accounts and settings in user selected file"));
  column->Add(ftpExternalAccounts_, 0, wxEXPAND | wxALL, 5);
  auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
  column->Add(fileRow, 0, wxEXPAND, 0);
  ftpAccountsFile_ = new wxTextCtrl(page, wxID_ANY, wxEmptyString);
  fileRow->Add(ftpAccountsFile_, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  ftpAccountsBrowse_ = new wxButton(page, ID_CFG_FTP_BROWSE, _("Browse"));
  fileRow->Add(ftpAccountsBrowse_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  shareFtpAccounts_ = new wxCheckBox(page, wxID_ANY, _("Share remote accounts"));
  shareFtpAccounts_->SetToolTip(_("Allows all KOR products to use a common set of remote accounts."));
  column->Add(shareFtpAccounts_, 0, wxEXPAND | wxALL, 5);
  showFtpLog_ = new wxCheckBox(page, wxID_ANY, _("Display remote file operations log in output window"));
  column->Add(showFtpLog_, 0, wxALL, 5);
  // Both controls are caught at the dialog by id. The other two boxes have no id of their own, as
  // no handler here names them.
  Bind(wxEVT_CHECKBOX, &Configuration::OnCheckboxStoreAccountsClick, this, ID_CFG_FTP_STORE_ACCOUNTS);
  Bind(wxEVT_BUTTON, &Configuration::OnButtonFTPAccountsBrowseClick, this, ID_CFG_FTP_BROWSE);
}

void Configuration::CreateScriptingPage(wxPanel* page) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  page->SetSizer(column);
  scriptShowStatus_ = new wxCheckBox(page, wxID_ANY, _("Show status information in output window"));
  column->Add(scriptShowStatus_, 0, wxALL, 5);
}

void Configuration::LoadFTPSFTPDirSettings() {
  showFtpLog_->SetValue(config_->showFTPLog);
  ftpExternalAccounts_->SetValue(config_->ftpExternalAccounts);
  shareFtpAccounts_->SetValue(config_->shareFTPAccounts);
  ftpAccountsFile_->SetValue(config_->ftpAccountsFile);
}

void Configuration::LoadScriptingSettings() { scriptShowStatus_->SetValue(config_->scriptShowStatus); }

// Writes the settings of both pages in one go, so both must have been created and filled before.
// Otherwise the control pointers are not valid, or the controls' initial values would replace the
// stored settings.
void Configuration::WriteFtpScriptingSettings() {
  config_->showFTPLog = showFtpLog_->GetValue();
  config_->ftpExternalAccounts = ftpExternalAccounts_->GetValue();
  // The file name is written even when the box above is off, so switching external accounts off
  // does not lose the chosen path.
  config_->ftpAccountsFile = ftpAccountsFile_->GetValue();
  config_->shareFTPAccounts = shareFtpAccounts_->GetValue();
  config_->scriptShowStatus = scriptShowStatus_->GetValue();
}

// Has no effect of its own; Skip passes the click on to any further handler.
void Configuration::OnCheckboxStoreAccountsClick(wxCommandEvent& event) { event.Skip(); }

void Configuration::OnButtonFTPAccountsBrowseClick(wxCommandEvent&) {
  // One filter that shows every file: here "*.*" would hide the names without a dot, the
  // default "netaccounts" among them.
  wxFileDialog chooser(this, _("Choose Files"), config_->ConfigPath(false), wxEmptyString, _("FTP Accounts File") + "|*",
                       wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize);
  // Cancel leaves the field unchanged, and so does an empty result below. SetValue raises a text
  // event, so a chosen file counts like typed text. The path reaches the configuration later, in
  // WriteFtpScriptingSettings.
  if (chooser.ShowModal() != wxID_OK) return;
  const wxString chosen = qmChosenFile(chooser);
  if (!chosen.empty()) ftpAccountsFile_->SetValue(chosen);
}
