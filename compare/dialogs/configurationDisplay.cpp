// The Preferences dialog's "Display", "Application Layout" and "File Handling" pages: how the
// compare sessions look and how the main window behaves.
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "AuiNotebook.h"
#include "TwinlensXFrame.h"
#include "configuration.h"
#include "configurationParts.h"
#include "twAppHelpers.h"
#include "twConfig.h"

namespace {

// The check box for loading before the comparison has no member; its id is how
// LoadAppLayoutSettings and WriteAppLayoutSettings find it again.
enum {
  kDspTabStop = 11009,
  kDspLoadBeforeCompare = 11180,
};

// Prefers the dialog's parent and falls back on the existing main window when the parent is null
// or of another class. The result can still be null, so callers test it.
TwinlensXFrame* DspMainWindow(wxWindow* dialog) {
  if (auto* frame = dynamic_cast<TwinlensXFrame*>(dialog->GetParent())) return frame;
  return TwinlensXFrame::Existing();
}

// A tab panel laid out by one vertical column.
wxPanel* DspColumnTab(wxWindow* book, wxBoxSizer*& column) {
  // The new sizer goes back through the reference parameter, so the caller can add its boxes to
  // it. The tab owns the sizer once SetSizer has run.
  wxPanel* tab = CfgTab(book);
  column = new wxBoxSizer(wxVERTICAL);
  tab->SetSizer(column);
  return tab;
}

}  // namespace

// Builds two levels of notebooks: the outer one holds "Text" and "Folder", and each of these holds
// a notebook of its own. A tab is created as a child of its book, filled, and then added with
// AddPage, which makes it visible as a page.
wxWindow* Configuration::CreateDisplayPage(wxWindow* parent) {
  wxPanel* page = CfgPage(parent);
  m_displayBook = CfgBookIn(page);

  // "Text", with its one tab "Miscellaneous".
  wxPanel* text = CfgTab(m_displayBook);
  m_displayTextBook = CfgBookIn(text);
  // The pointer is null just until DspColumnTab sets it in the next statement.
  wxBoxSizer* ms = nullptr;
  wxPanel* misc = DspColumnTab(m_displayTextBook, ms);
  m_markEmptyLines = CfgBox(misc, ms, _("&Mark empty lines"));
  m_highlightActiveFrames = CfgBox(misc, ms, _("&Highlight active frames only"));
  m_markMergedBlocks = CfgBox(misc, ms, _("Mark &merge blocks"));
  // The tab stop label and field share a line with their check box, so this row is put together by
  // hand with fixed spacers, where the other options are made by CfgBox.
  auto* tabRow = new wxBoxSizer(wxHORIZONTAL);
  ms->Add(tabRow, 0, wxLEFT | wxRIGHT, 5);
  m_showTabs = new wxCheckBox(misc, wxID_ANY, _("Show tabs/spaces"));
  tabRow->Add(m_showTabs, 0, wxALIGN_CENTER_VERTICAL, 0);
  tabRow->Add(100, 5, 0, wxALIGN_CENTER_VERTICAL, 0);
  tabRow->Add(new wxStaticText(misc, wxID_STATIC, _("Tab stop value:")), 0, wxALIGN_CENTER_VERTICAL, 0);
  tabRow->Add(2, 5, 0, wxALIGN_CENTER_VERTICAL, 0);
  m_tabStop = new wxTextCtrl(misc, kDspTabStop, wxString());
  tabRow->Add(m_tabStop, 0, wxALIGN_CENTER_VERTICAL, 0);
  m_showTerminators = CfgBox(misc, ms, _("Show line terminators"));
  m_showActiveLine = CfgBox(misc, ms, _("Show active line window"));
  m_diffIndicator = CfgBox(misc, ms, _("Differences indicator"));
  m_mergeButtons = CfgBox(misc, ms, _("Merge buttons on splitter"));
  m_showLineNumbers = CfgBox(misc, ms, _("Show line numbers"));
  m_displayTextBook->AddPage(misc, _("Miscellaneous"));
  m_displayBook->AddPage(text, _("Text"));

  // "Folder", with the tabs "Columns" and "Miscellaneous".
  wxPanel* folder = CfgTab(m_displayBook);
  m_displayFolderBook = CfgBookIn(folder);
  wxBoxSizer* cs = nullptr;
  wxPanel* columns = DspColumnTab(m_displayFolderBook, cs);
  m_enableSeparators = CfgBox(columns, cs, _("Enable Separators"));
  // The box is hidden but still exists: it is loaded and written back like the others, so the
  // stored setting survives an OK unchanged.
  m_enableSeparators->Hide();
  // This box and the next stand on the "Columns" tab, yet LoadDisplayFolderMiscSettings loads
  // them, not LoadDisplayFolderColumnsSettings.
  m_syncedWidth = CfgBox(columns, cs, _("Synced width changing"));
  m_autoResizeColumns = CfgBox(columns, cs, _("Automatically resize columns to fit the contents"));
  m_displayFolderBook->AddPage(columns, _("Columns"));
  wxBoxSizer* fs = nullptr;
  wxPanel* folderMisc = DspColumnTab(m_displayFolderBook, fs);
  m_showPreviewFile = CfgBox(folderMisc, fs, _("&Show preview file"));
  m_enableStripes = CfgBox(folderMisc, fs, _("Enable stripes"));
  m_showIcons = CfgBox(folderMisc, fs, _("Show file/folder icons"));
  m_displayRoots = CfgBox(folderMisc, fs, _("Display root directories"));
  m_displayFolderBook->AddPage(folderMisc, _("Miscellaneous"));
  m_displayBook->AddPage(folder, _("Folder"));
  return page;
}

wxWindow* Configuration::CreateAppLayoutPage(wxWindow* parent) {
  wxPanel* page = CfgPage(parent);
  auto* s = new wxBoxSizer(wxVERTICAL);
  page->SetSizer(s);
  m_showProgress = CfgBox(page, s, _("Show progress"));
  m_moveToFirstDiff = CfgBox(page, s, _("Move to first difference after compare"));
  m_moveToNextDiff = CfgBox(page, s, _("Move to next difference after merge"));
  m_scanOnRefresh = CfgBox(page, s, _("Scan on refresh only"));
  m_tabsOnTop = CfgBox(page, s, _("Show session tabs at the top"));
  m_appendSummary = CfgBox(page, s, _("Append summary to Output Window"));
  // Created without a member, with a fixed id in place of wxID_ANY so that FindWindow can locate
  // it.
  s->Add(new wxCheckBox(page, kDspLoadBeforeCompare, _("Load file/folder before comparison")), 0, wxALL, 5);
  m_minimizeToTray = CfgBox(page, s, _("Minimize to System Tray"));
  // The order of these texts is part of the stored format: index 0 is the last used path and index
  // 1 the path in the address bar.
  const wxString choices[] = {_("&Open file/folder browse dialog to last used file/folder"),
                              _("O&pen file/folder browse dialog to path in address bar")};
  // One column with wxRA_SPECIFY_COLS puts the two choices one above the other.
  m_browseSetting = new wxRadioBox(page, wxID_ANY, _("Browse File/Folder Setting"), wxDefaultPosition, wxDefaultSize,
                                   2, choices, 1, wxRA_SPECIFY_COLS);
  s->Add(m_browseSetting, 0, wxGROW | wxALL, 5);
  return page;
}

wxWindow* Configuration::CreateFileHandlingPage(wxWindow* parent) {
  wxPanel* page = CfgPage(parent);
  auto* s = new wxBoxSizer(wxVERTICAL);
  page->SetSizer(s);
  m_fileChangeDetection = CfgBox(page, s, _("File change detection"));
  m_promptTypedPath = CfgBox(page, s, _("Prompt when file/folder path typed in address bar does not exist"));
  m_promptHistoryPath = CfgBox(page, s, _("Prompt when file/folder in file history does not exist"));
  return page;
}

// ---- Loading ----

void Configuration::LoadDisplayTxtMiscSettings() {
  // The page must have been built first, since the boxes are used without a test. SetValue on a
  // check box raises no event, so loading does not look like a change by the user.
  twConfig* c = twConfig::Instance();
  m_markEmptyLines->SetValue(c->displayMarkEmptyLines_);
  m_highlightActiveFrames->SetValue(c->displayHighlightActiveFrames_);
  // This box may be absent; then neither loading nor WriteDisplaySettings touches its setting.
  if (m_markMergedBlocks) m_markMergedBlocks->SetValue(c->displayMarkMergedBlocks_);
}

void Configuration::LoadDisplayFolderColumnsSettings() {
  m_enableSeparators->SetValue(twConfig::Instance()->displayEnableSeperatorsInFolderComparison_);
}

void Configuration::LoadDisplayFolderMiscSettings() {
  twConfig* c = twConfig::Instance();
  m_syncedWidth->SetValue(c->displaySyncedWithdChanging_);
  m_autoResizeColumns->SetValue(c->displayAutomaticallyResizeColumnsToFitTheContents_);
  m_showPreviewFile->SetValue(c->displayShowPreviewFile_);
  m_enableStripes->SetValue(c->displayEnableStripesInComparison_);
  m_showIcons->SetValue(c->displayShowFileAndFolderIcons_);
  m_displayRoots->SetValue(c->displayRootDirectories_);
}

// Fills the page from the settings; it is the counterpart of WriteAppLayoutSettings, and an option
// added to one belongs in the other too.
void Configuration::LoadAppLayoutSettings() {
  twConfig* c = twConfig::Instance();
  m_showProgress->SetValue(c->layoutShowProgressWhileComparingFiles_);
  m_moveToFirstDiff->SetValue(c->layoutMoveTheViewToFirstDifferenceAfterComparing_);
  m_moveToNextDiff->SetValue(c->layoutMoveToNextDifferenceAfterCompare_);
  m_scanOnRefresh->SetValue(c->layoutScanOnRefreshOnly_);
  m_tabsOnTop->SetValue(c->layoutShowSessionsTabOnTheTop_);
  // Another stored value leaves the choice shown.
  const int browse = c->layoutBrowseFolderPathToBeUsed_;
  // The radio box has two entries, so an index such as 2 or -1 would be invalid for SetSelection.
  if (browse == 0 || browse == 1) m_browseSetting->SetSelection(browse);
  m_appendSummary->SetValue(c->layoutAppendSummaryToOutputWindow_);
  // The cast yields null when no such check box exists in the dialog, and the setting is then left
  // out.
  if (auto* load = dynamic_cast<wxCheckBox*>(FindWindow(kDspLoadBeforeCompare)))
    load->SetValue(c->layoutLoadFileFolderBeforeComparision_);
  m_minimizeToTray->SetValue(c->minimizeToSystemTray_);
}

void Configuration::LoadFileHandlingSettings() {
  twConfig* c = twConfig::Instance();
  m_fileChangeDetection->SetValue(c->showMessageIfFileIsChangedOutside_);
  m_promptTypedPath->SetValue(c->showMessageIfFileDoesNotExist_);
  m_promptHistoryPath->SetValue(c->historyDoesNotContain_);
}

// ---- Write-back ----

void Configuration::WriteDisplaySettings() {
  // The values go into the shared twConfig object, where other code can read them at once; nothing
  // is written to a file here.
  twConfig* c = twConfig::Instance();
  c->displayMarkEmptyLines_ = m_markEmptyLines->GetValue();
  c->displayHighlightActiveFrames_ = m_highlightActiveFrames->GetValue();
  if (m_markMergedBlocks) c->displayMarkMergedBlocks_ = m_markMergedBlocks->GetValue();
  // The hidden box returns the value it was loaded with, so loading has to come before this write.
  c->displayEnableSeperatorsInFolderComparison_ = m_enableSeparators->GetValue();
  c->displaySyncedWithdChanging_ = m_syncedWidth->GetValue();
  c->displayAutomaticallyResizeColumnsToFitTheContents_ = m_autoResizeColumns->GetValue();
  c->displayShowPreviewFile_ = m_showPreviewFile->GetValue();
  c->displayEnableStripesInComparison_ = m_enableStripes->GetValue();
  c->displayShowFileAndFolderIcons_ = m_showIcons->GetValue();
  c->displayRootDirectories_ = m_displayRoots->GetValue();
}

void Configuration::WriteAppLayoutSettings() {
  twConfig* c = twConfig::Instance();
  c->layoutShowProgressWhileComparingFiles_ = m_showProgress->GetValue();
  c->layoutMoveTheViewToFirstDifferenceAfterComparing_ = m_moveToFirstDiff->GetValue();
  c->layoutMoveToNextDifferenceAfterCompare_ = m_moveToNextDiff->GetValue();
  c->layoutScanOnRefreshOnly_ = m_scanOnRefresh->GetValue();
  c->layoutShowSessionsTabOnTheTop_ = m_tabsOnTop->GetValue();
  // Stores the index of the choice, which LoadAppLayoutSettings accepts as 0 or 1.
  c->layoutBrowseFolderPathToBeUsed_ = m_browseSetting->GetSelection();
  c->layoutAppendSummaryToOutputWindow_ = m_appendSummary->GetValue();
  if (auto* load = dynamic_cast<wxCheckBox*>(FindWindow(kDspLoadBeforeCompare)))
    c->layoutLoadFileFolderBeforeComparision_ = load->GetValue();
  c->minimizeToSystemTray_ = m_minimizeToTray->GetValue();
}

// Stores the three boxes of the File Handling page. These have no place in WriteDisplaySettings or
// WriteAppLayoutSettings, so this call is needed as well.
void Configuration::ApplyFileHandlingChanges() {
  twConfig* c = twConfig::Instance();
  // This setting has no box on the page; applying the page sets it to 0 whatever it held before.
  c->showMoveToFSConfirm_ = 0;
  c->showMessageIfFileIsChangedOutside_ = m_fileChangeDetection->GetValue();
  c->showMessageIfFileDoesNotExist_ = m_promptTypedPath->GetValue();
  c->historyDoesNotContain_ = m_promptHistoryPath->GetValue();
}

// The main window and the application object keep their own copies of two settings as the integers
// 0 and 1. This brings them up to date from twConfig, so the new values must have been stored
// there first.
void Configuration::ApplyViewCopies() {
  twConfig* c = twConfig::Instance();
  if (TwinlensXFrame* frame = DspMainWindow(this))
    frame->m_nActiveLineWindow = c->showActiveLineWindow_ ? 1 : 0;
  if (twAppHelpers* app = twAppHelpers::Current()) app->m_bSaveResultInUnicode = c->backupSaveResultinUnicode_ ? 1 : 0;
  // The sessions read "Show Message if file is changed outside" from the settings at each
  // check, so the value ApplyFileHandlingChanges stores is the one they use next.
}

// Moves the session tabs to the top or the bottom as the stored setting says, so
// WriteAppLayoutSettings has to run before it for a new choice to show.
void Configuration::RestyleSessionTabs() {
  TwinlensXFrame* frame = DspMainWindow(this);
  kor::AuiNotebook* notebook = frame ? frame->GetNotebook() : nullptr;
  // Covers both a missing main window and a window without a notebook.
  if (!notebook) return;
  // The style is built from the default on each call and not from the current flags; that is how a
  // bottom flag set earlier goes away when the tabs return to the top.
  long style = wxAUI_NB_DEFAULT_STYLE;
  if (!twConfig::Instance()->layoutShowSessionsTabOnTheTop_) style |= wxAUI_NB_BOTTOM;
  notebook->SetWindowStyleFlag(style);
  // The new style changes where the tabs stand, so the pages have to be arranged again.
  notebook->Layout();
}
