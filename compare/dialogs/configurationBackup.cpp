// The Preferences dialog's "Backup & Save", "Toolbars / Menus", "FTP" and "Find Duplicates"
// pages. Only Backup & Save and Find Duplicates hold settings; the FTP boxes are greyed while
// the FTP lock is set.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "configuration.h"
#include "configurationParts.h"
#include "twConfig.h"
#include "twMessages.h"

namespace {

enum {
  kBakCreateBackup = 11130,
  kBakPath = 10006,
  kBakBrowse = 10007,
  kBakCustomizeToolbars = 11134,
  kBakCustomizeMenus = 11135,
  kBakFtpExplorer = 11151,
  kBakFtpLog = 11152,
  kBakFtpAvoidDownload = 10008,
  kBakFtpCrc = 11153,
  kBakFtpCrcPrompt = 11154,
};

Configuration::FolderChooser& BakChooser() {
  static Configuration::FolderChooser chooser;
  return chooser;
}

// The toolkit's folder chooser, started at `start`.
std::optional<wxString> BakToolkitChooser(wxWindow* parent, const wxString& start) {
  wxDirDialog dialog(parent, wxDirSelectorPromptStr, start, wxDD_DEFAULT_STYLE);
  if (dialog.ShowModal() != wxID_OK) return std::nullopt;
  return dialog.GetPath();
}

// Why `folder` cannot take backup copies, or empty when it can.
wxString BakFolderProblem(const wxString& folder) {
  if (!wxDirExists(folder)) return wxString::Format(_("The backup folder \"%s\" does not exist."), folder);
  if (!wxFileName::IsDirWritable(folder))
    return wxString::Format(_("The backup folder \"%s\" cannot be written."), folder);
  return wxString();
}

}  // namespace

Configuration::FolderChooser Configuration::SetFolderChooser(FolderChooser chooser) {
  FolderChooser previous = std::move(BakChooser());
  BakChooser() = std::move(chooser);
  return previous;
}

wxWindow* Configuration::CreateBackupPage(wxWindow* parent) {
  auto* page = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNO_BORDER | wxTAB_TRAVERSAL);
  auto* s = new wxBoxSizer(wxVERTICAL);
  page->SetSizer(s);
  m_saveInUnicode = CfgBox(page, s, _("Save result in Unicode"));
  auto* group = new wxStaticBoxSizer(wxVERTICAL, page, _("Backup settings:"));
  s->Add(group, 0, wxGROW | wxALL, 5);
  wxWindow* box = group->GetStaticBox();
  m_backupZip = CfgBox(box, group, _("Create backup copy of zip archives"));
  m_createBackup = CfgBox(box, group, _("Create backup copy"), kBakCreateBackup);
  group->Add(new wxStaticText(box, wxID_STATIC, _("Default backup directory:")), 0, wxALL, 5);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  group->Add(row, 0, wxGROW, 0);
  m_backupPath = new wxTextCtrl(box, kBakPath, wxString());
  row->Add(m_backupPath, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_backupBrowse = new wxButton(box, kBakBrowse, _("&Browse"));
  row->Add(m_backupBrowse, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  const wxString formats[] = {_("&Side by side result"), _("&Differences in context result"),
                              _("&Display result for one frame only"), _("&Display results for all frames")};
  m_outputFormats = new wxRadioBox(page, wxID_ANY, _("Output Formats"), wxDefaultPosition, wxDefaultSize, 4, formats,
                                   1, wxRA_SPECIFY_COLS);
  s->Add(m_outputFormats, 0, wxGROW | wxALL, 5);

  Bind(wxEVT_CHECKBOX, &Configuration::OnCreateBackupCheck, this, kBakCreateBackup);
  Bind(wxEVT_TEXT, &Configuration::OnBackupPathChange, this, kBakPath);
  Bind(wxEVT_BUTTON, &Configuration::OnBackupPathBtn, this, kBakBrowse);
  return page;
}

wxWindow* Configuration::CreateToolbarsPage(wxWindow* parent) {
  wxPanel* page = CfgPage(parent);
  auto* s = new wxBoxSizer(wxVERTICAL);
  page->SetSizer(s);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  s->Add(row, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  m_customizeToolbars = new wxButton(page, kBakCustomizeToolbars, _("&Customize Toolbars"), wxDefaultPosition,
                                     wxSize(300, -1));
  row->Add(m_customizeToolbars, 0, wxALL, 5);
  m_customizeMenus = new wxButton(page, kBakCustomizeMenus, _("Customize &Menus"), wxDefaultPosition, wxSize(300, -1));
  row->Add(m_customizeMenus, 0, wxALL, 5);
  // Only one button is offered.
  m_customizeMenus->Hide();
  Bind(wxEVT_BUTTON, &Configuration::OnCustomizeToolbarClick, this, kBakCustomizeToolbars);
  Bind(wxEVT_BUTTON, &Configuration::OnCustomizeMenubarClick, this, kBakCustomizeMenus);
  return page;
}

wxWindow* Configuration::CreateFtpPage(wxWindow* parent) {
  wxPanel* page = CfgPage(parent);
  auto* s = new wxBoxSizer(wxVERTICAL);
  page->SetSizer(s);
  m_ftpExplorer = CfgBox(page, s, _("Display FTP accounts in File View"), kBakFtpExplorer, "IDC_CHECK_FTPEXPLORER");
  m_ftpLog = CfgBox(page, s, _("Show FTP log in output window"), kBakFtpLog, "IDC_CHECK_SHOWFTPLOG");
  m_ftpAvoidDownload =
      CfgBox(page, s, _("&Use server file listing for basic folder compare   (avoids downloading files)"),
             kBakFtpAvoidDownload);
  m_ftpCrc = CfgBox(page, s, _("Use CRC compare for FTP files"), kBakFtpCrc, "IDC_FTP_CRC_CHECK");
  m_ftpCrcPrompt =
      CfgBox(page, s, _("Prompt when FTP server does not support CRC"), kBakFtpCrcPrompt, "IDC_SHOW_CRC_NS_CHECK");
  Bind(wxEVT_CHECKBOX, &Configuration::OnShowFTPAccountsInExplorer, this, kBakFtpExplorer);
  Bind(wxEVT_CHECKBOX, &Configuration::OnShowFTPLog, this, kBakFtpLog);
  Bind(wxEVT_CHECKBOX, &Configuration::OnAvoidFtpDownload, this, kBakFtpAvoidDownload);
  Bind(wxEVT_CHECKBOX, &Configuration::OnFTPUseCRC, this, kBakFtpCrc);
  Bind(wxEVT_CHECKBOX, &Configuration::OnFTPShowCRCPrompt, this, kBakFtpCrcPrompt);
  Bind(wxEVT_UPDATE_UI, &Configuration::OnCCheckFtpexplorerUpdate, this, kBakFtpExplorer);
  Bind(wxEVT_UPDATE_UI, &Configuration::OnCCheckShowftplogUpdate, this, kBakFtpLog);
  Bind(wxEVT_UPDATE_UI, &Configuration::OnCheckAvoidFtpDownloadUpdate, this, kBakFtpAvoidDownload);
  Bind(wxEVT_UPDATE_UI, &Configuration::OnCFtpCrcCheckUpdate, this, kBakFtpCrc);
  Bind(wxEVT_UPDATE_UI, &Configuration::OnCShowCrcNsCheckUpdate, this, kBakFtpCrcPrompt);
  return page;
}

wxWindow* Configuration::CreateFindDuplicatesPage(wxWindow* parent) {
  wxPanel* page = CfgPage(parent);
  m_duplicatesBook = CfgBookIn(page);
  wxPanel* columns = CfgTab(m_duplicatesBook);
  auto* cs = new wxBoxSizer(wxVERTICAL);
  columns->SetSizer(cs);
  m_dupPath = CfgBox(columns, cs, _("Path"));
  m_dupSize = CfgBox(columns, cs, _("Size"));
  m_dupDateCreated = CfgBox(columns, cs, _("Date Created"));
  m_dupDateModified = CfgBox(columns, cs, _("Date Modified"));
  m_dupAttributes = CfgBox(columns, cs, _("Attributes"));
  m_dupVersion = CfgBox(columns, cs, _("Version"));
  m_duplicatesBook->AddPage(columns, _("Columns"));
  wxPanel* misc = CfgTab(m_duplicatesBook);
  auto* ms = new wxBoxSizer(wxVERTICAL);
  misc->SetSizer(ms);
  m_dupDeletePrompt = CfgBox(misc, ms, _("Show warning prompt when deleting files"));
  m_duplicatesBook->AddPage(misc, _("Miscellaneous"));
  return page;
}

// ---- Loading and the enable rule ----

void Configuration::LoadBackupAndSaveSettings() {
  twConfig* c = twConfig::Instance();
  m_saveInUnicode->SetValue(c->backupSaveResultinUnicode_);
  m_createBackup->SetValue(c->backupCreateABackupCopyOfFile_);
  m_backupZip->SetValue(c->backupCreateABackupCopyOfZipArchive_);
  // Another stored value leaves the choice shown.
  const int format = c->backupSpecifyOutputFormats_;
  if (format >= 0 && format < static_cast<int>(m_outputFormats->GetCount())) m_outputFormats->SetSelection(format);
  m_backupPath->SetValue(c->backupMergeBackupPath_);
}

void Configuration::LoadFindDuplicateSettings() {
  twConfig* c = twConfig::Instance();
  m_dupPath->SetValue(c->dupPath_);
  m_dupSize->SetValue(c->dupSize_);
  m_dupDateCreated->SetValue(c->dupDateCreated_);
  m_dupDateModified->SetValue(c->dupDateModified_);
  m_dupAttributes->SetValue(c->dupAttributes_);
  m_dupVersion->SetValue(c->dupVersion_);
  m_dupDeletePrompt->SetValue(c->dupShowMessageIfRemoveFilesFromFindDuplicates_);
}

void Configuration::UpdateBackupState() {
  if (!m_createBackup || !m_backupPath || !m_backupBrowse) return;
  const bool on = m_createBackup->GetValue();
  m_backupPath->Enable(on);
  m_backupBrowse->Enable(on);
}

// ---- Write-back ----

void Configuration::CheckBackupFolder() {
  // Only a folder the user is about to use for new backups is looked at: a stored choice that
  // stays as it was has been reported before.
  twConfig* c = twConfig::Instance();
  const wxString folder = m_backupPath->GetValue();
  if (folder.empty() || !m_createBackup->GetValue()) return;
  if (folder == c->backupMergeBackupPath_ && c->backupCreateABackupCopyOfFile_) return;
  const wxString problem = BakFolderProblem(folder);
  if (!problem.empty()) twShowMessage(problem + "\n" + _("Backup copies cannot be made until it is changed."),
                                      _("TwinlensX Lite"));
}

void Configuration::WriteBackupSettings() {
  CheckBackupFolder();
  twConfig* c = twConfig::Instance();
  c->backupSaveResultinUnicode_ = m_saveInUnicode->GetValue();
  c->backupCreateABackupCopyOfFile_ = m_createBackup->GetValue();
  c->backupCreateABackupCopyOfZipArchive_ = m_backupZip->GetValue();
  c->backupMergeBackupPath_ = m_backupPath->GetValue();
  c->backupSpecifyOutputFormats_ = m_outputFormats->GetSelection();
}

void Configuration::WriteFindDuplicateSettings() {
  twConfig* c = twConfig::Instance();
  c->dupPath_ = m_dupPath->GetValue();
  c->dupSize_ = m_dupSize->GetValue();
  c->dupDateCreated_ = m_dupDateCreated->GetValue();
  c->dupDateModified_ = m_dupDateModified->GetValue();
  c->dupAttributes_ = m_dupAttributes->GetValue();
  c->dupVersion_ = m_dupVersion->GetValue();
  c->dupShowMessageIfRemoveFilesFromFindDuplicates_ = m_dupDeletePrompt->GetValue();
}

// ---- Handlers ----

void Configuration::OnCreateBackupCheck(wxCommandEvent& event) {
  UpdateBackupState();
  if (m_ready && wxIsWindow(m_apply)) m_apply->Enable();
  event.Skip();
}

void Configuration::OnBackupPathChange(wxCommandEvent& event) {
  if (!m_backupPath->GetValue().empty() && m_ready && wxIsWindow(m_apply)) m_apply->Enable();
  event.Skip();
}

void Configuration::OnBackupPathBtn(wxCommandEvent&) {
  wxString start = m_backupPath->GetValue();
  if (start.empty() || !wxDirExists(start)) start = "/";
  const FolderChooser& chooser = BakChooser();
  const std::optional<wxString> chosen = chooser ? chooser(this, start) : BakToolkitChooser(this, start);
  if (!chosen || chosen->empty()) return;
  const wxString problem = BakFolderProblem(*chosen);
  if (!problem.empty()) {
    // The field keeps the folder it named.
    twShowMessage(problem, _("TwinlensX Lite"));
    return;
  }
  m_backupPath->SetValue(*chosen);
  if (m_ready && wxIsWindow(m_apply)) m_apply->Enable();
}

void Configuration::OnCustomizeToolbarClick(wxCommandEvent&) {}
void Configuration::OnCustomizeMenubarClick(wxCommandEvent&) {}
void Configuration::OnShowFTPAccountsInExplorer(wxCommandEvent&) {}
void Configuration::OnShowFTPLog(wxCommandEvent&) {}
void Configuration::OnAvoidFtpDownload(wxCommandEvent& event) { event.Skip(); }
void Configuration::OnFTPUseCRC(wxCommandEvent&) {}
void Configuration::OnFTPShowCRCPrompt(wxCommandEvent&) {}

namespace {
// The FTP lock greys a box; without it the box keeps its state.
void BakFtpLock(wxUpdateUIEvent& event) {
  if (twConfig::Instance()->lockFTP_) event.Enable(false);
}
}  // namespace

void Configuration::OnCCheckFtpexplorerUpdate(wxUpdateUIEvent& event) { BakFtpLock(event); }
void Configuration::OnCCheckShowftplogUpdate(wxUpdateUIEvent& event) { BakFtpLock(event); }
void Configuration::OnCheckAvoidFtpDownloadUpdate(wxUpdateUIEvent& event) { BakFtpLock(event); }
void Configuration::OnCFtpCrcCheckUpdate(wxUpdateUIEvent& event) { BakFtpLock(event); }
void Configuration::OnCShowCrcNsCheckUpdate(wxUpdateUIEvent& event) { BakFtpLock(event); }
