// The Preferences dialog's "Advanced" and "Backup" sub-pages of File Handling: their controls,
// loaders, handlers and the normalisation of the backup name format.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dirdlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "configuration.h"
#include "configurationIds.h"
#include "qmConfig.h"
#include "wxTrimBoth.h"

namespace {

const char* const kDefaultBackupFormat = "$n($c)$e";

wxCheckBox* BackupPageCheck(wxPanel* page, wxSizer* sizer, const wxString& label, bool hidden, int id = wxID_ANY) {
  auto* box = new wxCheckBox(page, id, label);
  if (hidden) {
    box->Hide();
    box->Disable();
  }
  sizer->Add(box, 0, wxALIGN_LEFT | wxALL, 5);
  return box;
}

// True when the list holds the text, compared ignoring case.
bool BackupListHolds(const wxComboBox* combo, const wxString& text) {
  for (unsigned int i = 0; i < combo->GetCount(); ++i)
    if (combo->GetString(i).CmpNoCase(text) == 0) return true;
  return false;
}

}  // namespace

void Configuration::CreateFileHandlingBackupPages(wxNotebook* book) {
  wxPanel* advanced = AddSubPage(book, _("Advanced"), true);
  wxSizer* column = advanced->GetSizer();
  deleteBeforeSave_ = BackupPageCheck(advanced, column, _("Delete Original File before saving the file"), true);
  dontUseRename_ = BackupPageCheck(advanced, column, _("Copy File instead of using rename when creating backup file"), true);
  copyCreateFile_ = BackupPageCheck(advanced, column, _("Always create new file when copying from/to temporary file"), true);
  useDdeAssociations_ = BackupPageCheck(advanced, column, _("Use DDE for file associations"), true);
  openFromExplorer_ = BackupPageCheck(advanced, column, _("Opens from Explorer also loads file list"), true);
  skipFTPConnectClose_ = BackupPageCheck(advanced, column, _("Skip FTP Close command when connecting to FTP Server"), true);
  checkShortName_ = BackupPageCheck(
      advanced, column,
      _("Check short names against files already loaded to prevent loading\ntwo copies of same file"), true);

  wxPanel* backup = AddSubPage(book, _("Backup"));
  column = backup->GetSizer();
  backupOnSave_ = BackupPageCheck(backup, column, _("On save"), false, ID_CFG_BACKUP_ON_SAVE);
  backupOnAutoSave_ = BackupPageCheck(backup, column, _("On automatic save"), false, ID_CFG_BACKUP_ON_AUTOSAVE);
  auto* group = new wxStaticBoxSizer(wxVERTICAL, backup, _("Backup"));
  backupBox_ = group->GetStaticBox();
  column->Add(group, 0, wxEXPAND | wxALL, 5);
  auto* grid = new wxFlexGridSizer(2, 0, 0);
  grid->AddGrowableCol(0);
  group->Add(grid, 0, wxEXPAND | wxALL, 0);

  auto* dirCell = new wxBoxSizer(wxVERTICAL);
  grid->Add(dirCell, 0, wxEXPAND | wxALL, 0);
  backupDirLabel_ = new wxStaticText(backup, wxID_STATIC, _("Default Backup Directory:"));
  dirCell->Add(backupDirLabel_, 0, wxALIGN_LEFT | wxLEFT | wxRIGHT | wxTOP, 5);
  backupDir_ = new wxTextCtrl(backup, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(450, -1));
  dirCell->Add(backupDir_, 0, wxEXPAND | wxALL, 5);
  backupBrowse_ = new wxButton(backup, ID_CFG_BACKUP_BROWSE, _("Browse"));
  grid->Add(backupBrowse_, 0, wxALIGN_BOTTOM | wxALL, 5);

  auto* formatCell = new wxBoxSizer(wxVERTICAL);
  grid->Add(formatCell, 0, wxEXPAND | wxALL, 0);
  backupFormatLabel_ = new wxStaticText(backup, wxID_STATIC, _("Format:"));
  formatCell->Add(backupFormatLabel_, 0, wxALIGN_LEFT | wxLEFT | wxRIGHT | wxTOP, 5);
  const wxString builtFormats[] = {"$n($c)$e", "$n$e.bak", "$n.bak"};
  backupFormat_ = new wxComboBox(backup, ID_CFG_BACKUP_FORMAT, wxEmptyString, wxDefaultPosition, wxDefaultSize, 3,
                                 builtFormats, wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
  formatCell->Add(backupFormat_, 0, wxEXPAND | wxALL, 5);
  backupFlags_ = new wxButton(backup, ID_CFG_BACKUP_FLAGS, "?", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
  grid->Add(backupFlags_, 0, wxALIGN_BOTTOM | wxALL, 5);

  backupMaxLabel_ = new wxStaticText(backup, wxID_STATIC, _("Maximum number of backups:"));
  grid->Add(backupMaxLabel_, 0, wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT | wxALL, 5);
  backupMax_ = new wxSpinCtrl(backup, ID_CFG_BACKUP_MAX, "0", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0,
                              10000, 0);
#ifdef __WXGTK__
  // 120 pixels leave no room for the number beside this toolkit's two arrow buttons.
  backupMax_->SetMinSize(wxSize(170, -1));
#else
  backupMax_->SetMinSize(wxSize(120, -1));
#endif
  grid->Add(backupMax_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  backupRemoteOnSave_ = BackupPageCheck(backup, grid, _("Backup remote files on save"), true);
  grid->AddSpacer(0);
  backupRemoteOnAutoSave_ = BackupPageCheck(backup, grid, _("Backup remote files on automatic save"), true);
  grid->AddSpacer(0);

  // Made last so that it lies above the spin control's text.
  backupUnlimited_ = new wxTextCtrl(backup, wxID_ANY, wxEmptyString);
  backupUnlimited_->Hide();
  backupUnlimited_->Disable();

  Bind(wxEVT_CHECKBOX, &Configuration::OnCheckBackupOnSave, this, ID_CFG_BACKUP_ON_SAVE);
  Bind(wxEVT_CHECKBOX, &Configuration::OnCheckBackupOnAutosave, this, ID_CFG_BACKUP_ON_AUTOSAVE);
  Bind(wxEVT_BUTTON, &Configuration::OnBrowseBackupDir, this, ID_CFG_BACKUP_BROWSE);
  Bind(wxEVT_TEXT_ENTER, &Configuration::OnBackupFormatUpdated, this, ID_CFG_BACKUP_FORMAT);
  Bind(wxEVT_SPINCTRL, &Configuration::OnMaxBackupsUpdated, this, ID_CFG_BACKUP_MAX);
  Bind(wxEVT_BUTTON, &Configuration::OnFormatFlags, this, ID_CFG_BACKUP_FLAGS);
  backupMax_->Bind(wxEVT_KILL_FOCUS, &Configuration::OnMaxBackupsKillFocus, this);
  // The overlay keeps its place over the spin control when the page is laid out again.
  backup->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    event.Skip();
    CallAfter([this] {
      if (backupUnlimited_->IsShown()) PlaceUnlimitedOverlay();
    });
  });
}

void Configuration::LoadFHAdvancedSettings() {
  deleteBeforeSave_->SetValue(config_->deleteBeforeSave);
  dontUseRename_->SetValue(config_->dontUseRename);
  copyCreateFile_->SetValue(config_->copyCreateFile);
  useDdeAssociations_->SetValue(config_->useDdeAssociations);
  openFromExplorer_->SetValue(config_->openFromExplorerAlsoLoadsFileList);
  skipFTPConnectClose_->SetValue(config_->skipFTPConnectClose);
  checkShortName_->SetValue(config_->checkShortName);
}

void Configuration::LoadFHBackupSettings() {
  backupFormat_->Clear();
  const wxString& formats = config_->backupFormats;
  size_t start = 0;
  for (size_t bar = formats.find('|'); bar != wxString::npos; bar = formats.find('|', start)) {
    backupFormat_->Append(formats.substr(start, bar - start));
    start = bar + 1;
  }
  if (start < formats.length()) backupFormat_->Append(formats.substr(start));
  backupDir_->ChangeValue(config_->defaultBackupDirectory);
  backupOnSave_->SetValue(config_->versionBackupSave);
  backupFormat_->ChangeValue(config_->versionBackupFormat.empty() ? wxString(kDefaultBackupFormat)
                                                                  : config_->versionBackupFormat);
  backupOnAutoSave_->SetValue(config_->versionBackupAutoSave);
  backupMax_->SetValue(config_->versionBackupMax);
  backupRemoteOnSave_->SetValue(config_->backupRemoteFilesOnSave);
  backupRemoteOnAutoSave_->SetValue(config_->backupRemoteFilesOnAutoSave);
  EnableDisableBackupOptions();
}

void Configuration::PlaceUnlimitedOverlay() {
  const wxPoint at = backupMax_->GetPosition();
  const wxSize size = backupMax_->GetSize();
#ifdef __WXGTK__
  // Here the arrows are two buttons beside the number, each about as wide as the control is high.
  const int arrows = 2 * size.GetHeight();
#else
  const int arrows = 15;
#endif
  backupUnlimited_->SetSize(at.x, at.y, std::max(size.GetWidth() - arrows, 20), size.GetHeight());
  backupUnlimited_->SetValue(_("Unlimited"));
}

void Configuration::EnableDisableBackupOptions() {
  const bool enable = backupOnSave_->GetValue() || backupOnAutoSave_->GetValue();
  if (backupMax_->GetValue() < 1) {
    PlaceUnlimitedOverlay();
    backupUnlimited_->Show();
  } else {
    backupUnlimited_->Hide();
  }
  for (wxWindow* control : std::initializer_list<wxWindow*>{backupBox_, backupDirLabel_, backupDir_, backupBrowse_,
                                                            backupFormatLabel_, backupFormat_, backupFlags_,
                                                            backupMaxLabel_, backupMax_})
    control->Enable(enable);
}

void Configuration::OnCheckBackupOnSave(wxCommandEvent& event) {
  EnableDisableBackupOptions();
  event.Skip();
}

void Configuration::OnCheckBackupOnAutosave(wxCommandEvent& event) {
  EnableDisableBackupOptions();
  event.Skip();
}

void Configuration::OnBrowseBackupDir(wxCommandEvent&) {
  wxDirDialog chooser(this, "Browse For Folder", wxEmptyString);
  if (chooser.ShowModal() != wxID_OK) return;
  backupDir_->SetValue(chooser.GetPath());
  config_->defaultBackupDirectory = chooser.GetPath();
}

void Configuration::OnBackupFormatUpdated(wxCommandEvent& event) {
  const wxString typed = backupFormat_->GetValue();
  if (!BackupListHolds(backupFormat_, typed)) backupFormat_->Append(typed);
  event.Skip();
}

void Configuration::OnMaxBackupsUpdated(wxSpinEvent& event) {
  if (event.GetPosition() <= 0) {
    backupUnlimited_->Show();
    PlaceUnlimitedOverlay();
  } else {
    backupUnlimited_->Hide();
  }
  event.Skip();
}

void Configuration::OnMaxBackupsKillFocus(wxFocusEvent& event) {
  if (backupMax_->GetValue() < 1) {
    PlaceUnlimitedOverlay();
    backupUnlimited_->Show();
  } else {
    backupUnlimited_->Hide();
  }
  event.Skip();
}

void Configuration::OnFormatFlags(wxCommandEvent&) {
  wxString text;
  text << _("Path variables:\n") << _("$b\t-Default Backup Directory\n") << _("$p\t-File Path\n")
       << _("$n\t-File Name\n") << _("$e\t-File Extension\n") << "\n"
       << _("Time/Date variables:\n") << _("$H\t-Hour\n") << _("$M\t-Minute\n") << _("$d\t-Day\n")
       << _("$m\t-Month\n") << _("$y\t-Year\n") << _("$Y\t-Year(4-digits)\n") << "\n"
       << _("Miscellaneous\n") << _("$c\t-Counter(you may use $Xc, where X is number of digits)\n")
       << _("$u\t-User name\n") << _("$s\t-Session(Unique for running app)\n");
  wxMessageBox(text, "Quillmark", wxOK, this);
}

void Configuration::ValidationBackup(wxString& format) {
  wxTrimBoth(format);
  const wxString separator = wxFileName::GetPathSeparator();
  if (!format.empty() && format.Contains(separator)) format.Replace(separator, wxEmptyString);
  while (format.EndsWith("$")) format.RemoveLast();
  if (!format.empty() && !format.StartsWith("$") && format.Contains("$")) format = format.Mid(format.Find('$'));
  const int b = format.Find("$b"), p = format.Find("$p");
  if ((b != wxNOT_FOUND && b != 0) || (p != wxNOT_FOUND && p != 0)) {
    int first = b;
    if (first == wxNOT_FOUND || (p != wxNOT_FOUND && p < first)) first = p;
    format = format.Mid(first);
  }
  while ((format.Contains("$b") || format.Contains("$p")) && format.length() > 2 &&
         (format.EndsWith("$b") || format.EndsWith("$p")))
    format.RemoveLast(2);
  if (!format.empty() &&
      ((format.Contains("$b") && format.Contains("$p")) || format == "$b" || format == "$p")) {
    const wxArrayString pieces = wxSplit(format, '$', '\0');
    bool onlyFolders = true;
    for (size_t i = 1; i < pieces.size(); ++i)
      if (pieces[i] != "b" && pieces[i] != "p") onlyFolders = false;
    if (onlyFolders) format = format.Left(2) + kDefaultBackupFormat;
  }
  if (format.empty()) format = kDefaultBackupFormat;
}
