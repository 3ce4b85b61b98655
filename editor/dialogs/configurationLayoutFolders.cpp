// The Preferences dialog's "Application Layout" and "Folders" pages: their controls, their
// loaders, their write-back and the folder choosers.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "configuration.h"
#include "configurationIds.h"
#include "qmConfig.h"
#include "wxTrimBoth.h"

namespace {

// A check box in the page's column, 5 pixels on all sides; `hidden` builds it hidden and
// `disabled` disabled.
wxCheckBox* LayoutCheck(wxPanel* page, const wxString& label, bool hidden = false, bool disabled = false) {
  // The page is the box's parent window, so wxWidgets destroys the box together with the page and
  // the returned pointer must not be deleted.
  auto* box = new wxCheckBox(page, wxID_ANY, label);
  // A sizer skips hidden windows when it lays out, so a hidden box leaves no gap in the column.
  if (hidden) box->Hide();
  if (disabled) box->Disable();
  // The page must already have a sizer at this point, because the result of GetSizer is used
  // without a check.
  page->GetSizer()->Add(box, 0, wxALIGN_LEFT | wxALL, 5);
  return box;
}

// The six rows of the Folders page: the label as built, the setting and the chooser's message.
struct FolderRow {
  // Kept untranslated, since the table is static data; CreateFoldersPage looks up the translation
  // when it builds the label.
  const char* label;
  // A pointer to a member of qmConfig, which lets one loop load or store a different setting for
  // each row.
  wxString qmConfig::*setting;
  const char* message;
};
// The position in this table is the row number used everywhere else: folderShownLabels,
// folderLabels_, folderFields_, the browse button ids and the numbers passed to BrowseFolderRow
// all follow this order. Moving or inserting a row means changing all of them together.
const FolderRow folderRows[Configuration::kFolderRows] = {
    {"Default Save Directory:", &qmConfig::defaultSaveDirectory, "Browse For Folder"},
    {"Macro Default Directory:", &qmConfig::macroDirectory, "Browse For Folder"},
    {"Template Directory:", &qmConfig::templateDirectory, "Browse For Folder"},
    {"Default Open Directory:", &qmConfig::defaultOpenDirectory, "Browse For Folder"},
    {"Default Project File Directory:", &qmConfig::defaultProjectFileDirectory, "Browse For Folder"},
    {"Temporary File Directory:", &qmConfig::tempPath, "Browse For Temp Directory"},
};
// The labels the frame gives the rows once the page is called "Folders".
const char* const folderShownLabels[Configuration::kFolderRows] = {
    "Default Save Folder:",     "Macro Default Folder:",        "Template Folder:",
    "Default Open Folder:",     "Default Project File Folder:", "Temporary File Folder:",
};

}  // namespace

void Configuration::CreateAppLayoutPage() {
  wxNotebook* book = notebooks_[4];
  appLayoutPage_ = book->GetParent();
  appLayoutBook_ = book;

  wxPanel* tabs = AddSubPage(book, _("File Tabs"));
  dblClickCloseTab_ = LayoutCheck(tabs, _("Double-clicking file tab will close file"));
  leftAfterClose_ = LayoutCheck(tabs, _("Move to nearest left tab after current tab is closed"));
  // Though hidden and disabled, this box is still loaded and written back like the visible ones,
  // so the stored setting passes through the dialog unchanged.
  sortTabsOnFileOpen_ = LayoutCheck(tabs, _("Sort Tabs on File Open"), true, true);
  auto* colorRow = new wxBoxSizer(wxHORIZONTAL);
  tabs->GetSizer()->Add(colorRow, 0, wxEXPAND | wxALL, 5);
  tabColors_ = new wxCheckBox(tabs, wxID_ANY, _("Tab colors by file specification"));
  tabColors_->Hide();
  tabColors_->Disable();
  colorRow->Add(tabColors_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  auto* line = new wxStaticLine(tabs, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
  line->Hide();
  line->Disable();
  colorRow->Add(line, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  tabColorList_ = new wxListCtrl(tabs, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
  tabColorList_->Hide();
  tabColorList_->Disable();
  // Proportion 1 gives the list the spare height of the page whenever it is shown; while hidden it
  // takes none.
  tabs->GetSizer()->Add(tabColorList_, 1, wxEXPAND | wxALL, 5);

  appLayoutMisc_ = AddSubPage(book, _("Misc."));
  openMaximized_ = LayoutCheck(appLayoutMisc_, _("Always open editor maximized"), true);
  titleNameOnly_ = LayoutCheck(appLayoutMisc_, _("Display file name only in document title"));
  helpOnTop_ = LayoutCheck(appLayoutMisc_, _("Show CHM user help files always on top"), true, true);
  checkAssociations_ = LayoutCheck(appLayoutMisc_, _("Check and show file associations on startup"), true, true);
  animateTabs_ = LayoutCheck(appLayoutMisc_, _("Animate Configuration Dialogs"), true, true);

  wxPanel* advanced = AddSubPage(book, _("Advanced"), true);
  useRegistry_ = LayoutCheck(
      advanced, _("Use Registry for settings (not INI file)\nThis will NOT move the existing items to the Registry"), true,
      true);
  oldMenuWindowList_ = LayoutCheck(advanced, _("Old Style Window List"), true, true);
  showDriveLabels_ = LayoutCheck(advanced, _("Show volume labels in Explorer view"), true, true);
  expCacheInfo_ = LayoutCheck(advanced, _("Cache volume info in Explorer view"), true, true);
  explorerIcons_ = LayoutCheck(advanced, _("Show registered file type icons in Explorer view"), true, true);
  scanEmptyFolders_ = LayoutCheck(advanced, _("Scan for empty folders in Explorer view"), true, true);
}

// The boxes must exist before this runs. SetValue on a wxCheckBox sends no check box event, so
// loading does not look like a click by the user.
void Configuration::LoadAppLayoutAdvancedSettings() {
  useRegistry_->SetValue(config_->useRegistry);
  oldMenuWindowList_->SetValue(config_->oldMenuWindowList);
  showDriveLabels_->SetValue(config_->showDriveLabels);
  expCacheInfo_->SetValue(config_->expCacheInfo);
  // This setting and the next are stored in the opposite sense to their labels. With
  // useOldExplorerIcons true the box is cleared; with it false the box is ticked.
  explorerIcons_->SetValue(!config_->useOldExplorerIcons);
  scanEmptyFolders_->SetValue(!config_->expNonEmptyDirsByDef);
}

void Configuration::LoadAppLayoutFileTabsSettings() {
  dblClickCloseTab_->SetValue(config_->dblClickCloseTab);
  leftAfterClose_->SetValue(config_->leftAfterClose);
  sortTabsOnFileOpen_->SetValue(config_->sortTabsOnFileOpen);
}

void Configuration::LoadAppLayoutMiscSettings() {
  openMaximized_->SetValue(config_->openMaximized);
  titleNameOnly_->SetValue(config_->titleNameOnly);
  helpOnTop_->SetValue(config_->helpOnTop);
  checkAssociations_->SetValue(config_->checkAssociations);
  animateTabs_->SetValue(config_->animateTabs);
}

// Copies every box back without asking whether it was changed or is visible, so the three App
// Layout loaders have to run first. A box that was never loaded would overwrite its setting with
// its unticked state.
void Configuration::WriteAppLayoutSettings() {
  qmConfig* c = config_;
  c->useRegistry = useRegistry_->GetValue();
  c->oldMenuWindowList = oldMenuWindowList_->GetValue();
  c->showDriveLabels = showDriveLabels_->GetValue();
  c->expCacheInfo = expCacheInfo_->GetValue();
  // Undoes the inversion made on loading: a ticked box gives useOldExplorerIcons false. The
  // negations here and in LoadAppLayoutAdvancedSettings must stay paired, or the setting would
  // flip each time it is loaded and written.
  c->useOldExplorerIcons = !explorerIcons_->GetValue();
  c->expNonEmptyDirsByDef = !scanEmptyFolders_->GetValue();
  c->dblClickCloseTab = dblClickCloseTab_->GetValue();
  c->leftAfterClose = leftAfterClose_->GetValue();
  c->sortTabsOnFileOpen = sortTabsOnFileOpen_->GetValue();
  c->openMaximized = openMaximized_->GetValue();
  c->titleNameOnly = titleNameOnly_->GetValue();
  c->helpOnTop = helpOnTop_->GetValue();
  c->checkAssociations = checkAssociations_->GetValue();
  c->animateTabs = animateTabs_->GetValue();
}

void Configuration::CreateFoldersPage(wxPanel* page) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  page->SetSizer(column);
  for (int row = 0; row < kFolderRows; ++row) {
    folderLabels_[row] = new wxStaticText(page, wxID_STATIC, wxGetTranslation(folderRows[row].label));
    column->Add(folderLabels_[row], 0, wxALIGN_LEFT | wxLEFT | wxRIGHT | wxTOP, 5);
    auto* line = new wxBoxSizer(wxHORIZONTAL);
    column->Add(line, 0, wxEXPAND | wxALL, 0);
    folderFields_[row] = new wxTextCtrl(page, wxID_ANY, wxEmptyString);
    line->Add(folderFields_[row], 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The id is computed from the row, so the six browse ids must be consecutive and in table
    // order. Row 2, for example, gets ID_CFG_BROWSE_SAVE_DIR + 2, which has to equal
    // ID_CFG_BROWSE_TEMPLATE_DIR for the binding below to reach it.
    auto* browse = new wxButton(page, ID_CFG_BROWSE_SAVE_DIR + row, _("Browse"));
    line->Add(browse, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  }
  // Button events are command events and travel up through the parent windows, so the dialog can
  // handle them here, told apart by id.
  Bind(wxEVT_BUTTON, &Configuration::OnBrowseSaveDir, this, ID_CFG_BROWSE_SAVE_DIR);
  Bind(wxEVT_BUTTON, &Configuration::OnBrowseMacroDir, this, ID_CFG_BROWSE_MACRO_DIR);
  Bind(wxEVT_BUTTON, &Configuration::OnBrowseTemplateDir, this, ID_CFG_BROWSE_TEMPLATE_DIR);
  Bind(wxEVT_BUTTON, &Configuration::OnBrowseOpenDir, this, ID_CFG_BROWSE_OPEN_DIR);
  Bind(wxEVT_BUTTON, &Configuration::OnBrowseProjFileDir, this, ID_CFG_BROWSE_PROJ_FILE_DIR);
  Bind(wxEVT_BUTTON, &Configuration::OnBrowseTempDir, this, ID_CFG_BROWSE_TEMP_DIR);
}

// Rows whose label pointer is null are skipped. The text is translated at the time of the call and
// replaces the one set by CreateFoldersPage.
void Configuration::RenameFolderLabels() {
  for (int row = 0; row < kFolderRows; ++row)
    if (folderLabels_[row]) folderLabels_[row]->SetLabel(wxGetTranslation(folderShownLabels[row]));
}

// Unlike RenameFolderLabels, this does not test for null, so CreateFoldersPage must have filled
// folderFields_ beforehand.
void Configuration::LoadDirSettings() {
  for (int row = 0; row < kFolderRows; ++row) folderFields_[row]->SetValue(config_->*folderRows[row].setting);
}

void Configuration::WriteDirSettings() {
  for (int row = 0; row < kFolderRows; ++row) {
    // The trimming works on a local copy, so the field itself keeps the text as typed. The folder
    // is not checked for existence, and an empty field is stored too.
    wxString text = folderFields_[row]->GetValue();
    config_->*folderRows[row].setting = wxTrimBoth(text);
  }
}

void Configuration::BrowseFolderRow(int row) {
  const wxString chosen = wxDirSelector(folderRows[row].message, wxEmptyString);
  // wxDirSelector returns an empty string when the user cancels, and the field then keeps its
  // text. A chosen folder goes only into the field; the setting changes when WriteDirSettings
  // runs.
  if (!chosen.empty()) folderFields_[row]->SetValue(chosen);
}

// Each handler passes the fixed row of its button, which must match both the table order and the
// id offset: the template button has offset 2 and passes 2.
void Configuration::OnBrowseSaveDir(wxCommandEvent&) { BrowseFolderRow(0); }
void Configuration::OnBrowseMacroDir(wxCommandEvent&) { BrowseFolderRow(1); }
void Configuration::OnBrowseTemplateDir(wxCommandEvent&) { BrowseFolderRow(2); }
void Configuration::OnBrowseOpenDir(wxCommandEvent&) { BrowseFolderRow(3); }
void Configuration::OnBrowseProjFileDir(wxCommandEvent&) { BrowseFolderRow(4); }
void Configuration::OnBrowseTempDir(wxCommandEvent&) { BrowseFolderRow(5); }
