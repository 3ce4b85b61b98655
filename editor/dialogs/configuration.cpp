// The Preferences dialog: its frame (page tree, page book, search row and button row), the
// keeping in step of tree, page book and notebooks, filling from the settings, closing, and the
// settings search.
#include "configuration.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/treectrl.h>
#include <wx/generic/treectlg.h>
#include <wx/intl.h>
#include <wx/listbook.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstring>
#include <vector>

#include <wx/weakref.h>

#include "qmBitmapButton.h"
#include "qmBmpProvider.h"
#include "qmConfig.h"
#include "qmEventTypes.h"
#include "qmMain.h"
#include "configurationIds.h"
#include "qmTextValidator.h"

wxIMPLEMENT_DYNAMIC_CLASS(Configuration, qmDialog);

namespace {

enum {
  ID_CFG_TREE = 11100,
  ID_CFG_HITLIST,
  ID_CFG_PAGEBOOK,
  ID_CFG_SEARCH,
  ID_CFG_TREEBUTTON,
  ID_CFG_OK,
};

constexpr int kCfgPreferencesApplied = 10000;
constexpr int kCfgPreferencesDone = 10001;

// Set while one of the handlers that keep tree, page book and notebooks in step runs.
bool treebox = false;
// The search is armed once a key was pressed in the search box.
bool bCreated = false;
// The hit list of the open dialog.
wxListBox* wListNav = nullptr;
// The sizes of ShowTreeCtrl, taken at its first call in the process.
bool cfgSizesTaken = false;
int height = 0;
int minWidth = 0;
int maxWidth = 0;

// The page table: tree title, page-book label, picture id and sub-page count.
struct CfgPageRow {
  const char* treeTitle;
  const char* bookLabel;
  int icon;
  int subPages;
};
const CfgPageRow cfgPages[11] = {
    {"Editor", "Editor", 2, 7},
    {"Search", "Search", 7, 4},
    {"File Handling", "File Handling", 5, 11},
    {"File Filters", "File Filters", 4, 0},
    {"Editor Display", "Display", 3, 7},
    {"Application Layout", "Layout", 0, 3},
    {"Toolbars / Menus", "Toolbars/Menus", 10, 5},
    {"Folders", "Directories", 1, 0},
    {"Key Mapping", "Key Mapping", 8, 0},
    {"FTP", "FTP", 32, 0},
    {"Scripting", "Scripting", 9, 0},
};
// Which page of the page table holds each of the six notebooks.
const int cfgNotebookPages[6] = {0, 1, 2, 4, 5, 6};

wxBitmap CfgPicture32(int id) {
  wxBitmap picture = qmBmpProvider::GetBmp32(static_cast<QMBMP_ID>(id), 0);
  if (picture.IsOk()) return picture;
  wxBitmap empty(32, 32);
  return empty;
}

void CfgPost(wxWindow* target, wxEventType type, int id) {
  if (!target) return;
  wxCommandEvent notice(type, id);
  wxPostEvent(target->GetEventHandler(), notice);
}

}  // namespace

int Configuration::counterForMap_ = 0;

wxBEGIN_EVENT_TABLE(Configuration, qmDialog)
  EVT_INIT_DIALOG(Configuration::OnInitDialog)
  EVT_CLOSE(Configuration::OnCloseWindow)
  EVT_TREE_SEL_CHANGED(ID_CFG_TREE, Configuration::OnQxidTreectrlSelChanged)
  EVT_TREE_SEL_CHANGING(ID_CFG_TREE, Configuration::OnQxidTreectrlSelChanging)
  EVT_LISTBOX_DCLICK(ID_CFG_HITLIST, Configuration::OnQxidListboxDoubleClicked)
  EVT_LISTBOOK_PAGE_CHANGED(ID_CFG_PAGEBOOK, Configuration::OnQxidNotebookPageChanged)
  EVT_TEXT(ID_CFG_SEARCH, Configuration::OnQxidNavigateUpdated)
  EVT_TEXT_ENTER(ID_CFG_SEARCH, Configuration::OnQxidNavigateEnter)
  EVT_BUTTON(ID_CFG_TREEBUTTON, Configuration::OnHideShowTreeCtrl)
  EVT_BUTTON(ID_CFG_DEFAULT_FIND_STR, Configuration::OnDefaultFindStr)
  EVT_CHECKBOX(ID_CFG_ENABLE_AUTOSAVE, Configuration::OnCheckEnableAutoSave)
  EVT_RADIOBOX(ID_CFG_TEMP_FILES, Configuration::OnUseTempFilesSelected)
  EVT_BUTTON(wxID_HELP, Configuration::OnHelpClick)
  EVT_CHOICE(ID_CFG_KEYMAP_MODE, Configuration::OnKeyMapModeSelected)
  EVT_TEXT(ID_CFG_KEY_DELAY, Configuration::OnKeymapDelayTextUpdated)
  EVT_LIST_ITEM_SELECTED(ID_CFG_KEY_COMMANDS, Configuration::OnSelectCommand)
  EVT_LIST_ITEM_SELECTED(ID_CFG_KEY_EXISTING, Configuration::OnSelectKey)
  EVT_BUTTON(ID_CFG_KEY_ASSIGN, Configuration::OnKeyAssign)
  EVT_BUTTON(ID_CFG_KEY_REMOVE, Configuration::OnRemoveCmd)
  EVT_BUTTON(ID_CFG_KEY_DEFAULTS, Configuration::OnRestoreDefaults)
  EVT_BUTTON(ID_CFG_KEY_IN_EDITOR, Configuration::OnKeyMapInEditor)
  EVT_CHECKBOX(ID_CFG_KEY_SORT, Configuration::OnSortCommands)
  EVT_CHECKBOX(ID_CFG_KEY_TAB, Configuration::OnCheckTabClicked)
  EVT_CHECKBOX(wxID_ANY, Configuration::OnQxidNotify)
  EVT_RADIOBUTTON(wxID_ANY, Configuration::OnQxidNotify)
  EVT_RADIOBOX(wxID_ANY, Configuration::OnQxidNotify)
  EVT_CHOICE(wxID_ANY, Configuration::OnQxidNotify)
  EVT_SLIDER(wxID_ANY, Configuration::OnQxidNotify)
  EVT_TEXT(wxID_ANY, Configuration::OnQxidNotify)
  EVT_BUTTON(wxID_APPLY, Configuration::OnApplyClick)
  EVT_BUTTON(wxID_CANCEL, Configuration::OnCancel)
  EVT_BUTTON(ID_CFG_OK, Configuration::OnOkClick)
  EVT_CHAR_HOOK(Configuration::OnCharHook)
wxEND_EVENT_TABLE()

Configuration::Configuration() { Init(); }

Configuration::Configuration(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos,
                             const wxSize& size, long style) {
  Init();
  config_ = qmConfig::Instance();
  Create(parent, id, caption, pos, size, style);
  keyMapMode_ = config_->keyMapMode;
  appliedKeyMapMode_ = config_->keyMapMode;
}

Configuration::~Configuration() {
  DestroyKeyMapList();
  if (wListNav == hitList_) wListNav = nullptr;
}

void Configuration::Init() {
  config_ = nullptr;
  created_ = false;
  settingsWritten_ = false;
  validationFailed_ = false;
  keyMappingChanged_ = false;
}

bool Configuration::Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style) {
  if (!config_) config_ = qmConfig::Instance();
  pageIcons_.Create(32, 32, true);
  for (const CfgPageRow& row : cfgPages) pageIcons_.Add(CfgPicture32(row.icon));
  qmDialog::Create(parent, id, caption, pos, size, style | wxBORDER_THEME, "dialog");
  CreateControls();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);

  showTree_ = config_->showPreferencesTree;
  keyMappingChanged_ = false;
  validationFailed_ = false;
  hitList_->Hide();

  const int lastPage = config_->lastConfigPage;
  const int lastSubPage = config_->lastConfigSubPage;
  if (tree_->GetHandle() && pageBook_->GetHandle()) {
    const wxTreeItemId root = tree_->AddRoot(_("Preferences"));
    wxTreeItemId pageItem, subPageItem;
    wxNotebook* subPageBook = nullptr;
    for (int k = 0; k < 11; ++k) {
      const int i = k;
      const wxTreeItemId item = tree_->AppendItem(root, wxGetTranslation(cfgPages[k].treeTitle));
      if (pageBook_->GetPageText(i) == _("Directories")) {
        pageBook_->SetPageText(i, _("Folders"));
        RenameFolderLabels();
      }
      wxNotebook* book = GetNotebook(k);
      tree_->SetItemData(item, new qmTreeNode(i, book));
      if (i == lastPage) pageItem = item;
      if (!book) continue;
      std::vector<int> dropped;
      int kept = 0;
      for (int p = 0; p < cfgPages[k].subPages && p < static_cast<int>(book->GetPageCount()); ++p) {
        if (!book->GetPage(p)->IsEnabled()) {
          dropped.push_back(p);
          continue;
        }
        const wxTreeItemId sub = tree_->AppendItem(item, book->GetPageText(p));
        tree_->SetItemData(sub, new qmTreeNode(kept, nullptr));
        if (i == lastPage && kept == lastSubPage) {
          subPageItem = sub;
          subPageBook = book;
        }
        ++kept;
      }
      for (auto p = dropped.rbegin(); p != dropped.rend(); ++p) book->RemovePage(*p);
    }
    if (lastPage >= 0 && lastPage < static_cast<int>(pageBook_->GetPageCount())) pageBook_->ChangeSelection(lastPage);
    if (subPageItem.IsOk()) {
      subPageBook->ChangeSelection(lastSubPage);
      tree_->SelectItem(subPageItem);
    } else if (pageItem.IsOk()) {
      tree_->SelectItem(pageItem);
    }
    for (size_t j = 0; j < pageBook_->GetPageCount(); ++j) pageBook_->SetPageImage(j, static_cast<int>(j));
  }
  wListNav = hitList_;
  searchBox_->Bind(wxEVT_KEY_DOWN, &Configuration::OnNavKey);
  if (maxColumns_) maxColumns_->SetValidator(qmTextValidator(0, 20000));
  // The page book is at least as wide as its row of page icons, so that no label is cut.
  if (wxListView* icons = pageBook_->GetListView()) {
    const int rowWidth = icons->GetViewRect().GetRight() + 10;
    if (rowWidth > pageBook_->GetBestSize().GetWidth()) pageBook_->SetMinSize(wxSize(rowWidth, -1));
  }
  if (GetSizer()) GetSizer()->Fit(this);
  created_ = true;
  return true;
}

wxNotebook* Configuration::GetNotebook(int page) const {
  for (int n = 0; n < 6; ++n)
    if (cfgNotebookPages[n] == page) return notebooks_[n];
  return nullptr;
}

wxPanel* Configuration::AddSubPage(wxNotebook* book, const wxString& label, bool dropped) {
  auto* panel = new wxPanel(book, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
  panel->SetSizer(new wxBoxSizer(wxVERTICAL));
  if (dropped) {
    panel->Hide();
    panel->Disable();
  }
  book->AddPage(panel, label, false);
  return panel;
}

void Configuration::CreateControls() {
  auto* grid = new wxFlexGridSizer(2, 2, 0, 0);
  SetSizer(grid);

  treeColumn_ = new wxBoxSizer(wxVERTICAL);
  grid->Add(treeColumn_, 0, wxEXPAND, 0);
  tree_ = new wxGenericTreeCtrl(this, ID_CFG_TREE, wxDefaultPosition, wxSize(190, -1),
                                wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxBORDER_THEME);
  treeColumn_->Add(tree_, 1, wxEXPAND | wxALL, 5);
  hitList_ = new wxListBox(this, ID_CFG_HITLIST, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE | wxLB_SORT);
  treeColumn_->Add(hitList_, 1, wxEXPAND | wxALL, 5);

  pageBook_ = new wxListbook(this, ID_CFG_PAGEBOOK, wxDefaultPosition, wxDefaultSize, wxLB_TOP);

  // The eleven pages in page-book order; a page with sub-pages holds one notebook.
  for (int k = 0; k < 11; ++k) {
    auto* page = new wxPanel(pageBook_, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE);
    if (cfgPages[k].subPages > 0) {
      auto* column = new wxBoxSizer(wxVERTICAL);
      page->SetSizer(column);
      int n = 0;
      while (cfgNotebookPages[n] != k) ++n;
      notebooks_[n] = new wxNotebook(page, wxID_ANY, wxDefaultPosition, k == 0 ? wxSize(700, -1) : wxDefaultSize, 0);
      column->Add(notebooks_[n], 1, wxEXPAND | wxALL, 5);
      switch (k) {
        case 0:
          CreateEditorPage();
          break;
        case 1:
          CreateSearchPage();
          break;
        case 2:
          CreateFileHandlingPage();
          break;
        case 4:
          CreateEditorDisplayPage();
          break;
        case 5:
          CreateAppLayoutPage();
          break;
        case 6:
          CreateToolbarsMenusPages(notebooks_[n]);
          CreateWebSearchPage(AddSubPage(notebooks_[n], _("Web Search")));
          break;
      }
    }
    if (k == 3) CreateFileFiltersPage(page);
    if (k == 7) CreateFoldersPage(page);
    if (k == 8) CreateKeyMappingPage(page);
    if (k == 9) CreateFtpPage(page);
    if (k == 10) CreateScriptingPage(page);
    pageBook_->AddPage(page, wxGetTranslation(cfgPages[k].bookLabel), false);
  }

  // Finishing steps: the page book, the search row and the bottom row.
  grid->Add(pageBook_, 0, wxEXPAND | wxALL, 5);
  searchRow_ = new wxBoxSizer(wxHORIZONTAL);
  grid->Add(searchRow_, 0, wxEXPAND, 0);
  searchBox_ = new wxTextCtrl(this, ID_CFG_SEARCH, _("Search...."), wxDefaultPosition, wxSize(200, 25),
                              wxTE_PROCESS_ENTER | wxBORDER_THEME);
  searchBox_->Hide();
  searchBox_->Disable();
  searchRow_->Add(searchBox_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  auto* bottomRow = new wxBoxSizer(wxHORIZONTAL);
  grid->Add(bottomRow, 0, wxEXPAND, 0);
  auto* bottomGrid = new wxFlexGridSizer(1, 2, 0, 0);
  bottomRow->Add(bottomGrid, 1, wxALIGN_CENTER_VERTICAL, 0);
  auto* treeButtonBox = new wxBoxSizer(wxHORIZONTAL);
  bottomGrid->Add(treeButtonBox, 0, wxEXPAND | wxRIGHT | wxTOP | wxBOTTOM, 5);
  treeButton_ = new qmBitmapButton(this, ID_CFG_TREEBUTTON, wxNullBitmap, wxDefaultPosition, wxDefaultSize,
                                   wxBU_AUTODRAW);
  treeButtonBox->Add(treeButton_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  bottomGrid->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL, 5);
  buttons->Add(new wxButton(this, wxID_HELP, _("Help")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  buttons->Add(new wxButton(this, wxID_CANCEL, _("Cancel")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  applyButton_ = new wxButton(this, wxID_APPLY, _("Apply"));
  applyButton_->Disable();
  buttons->Add(applyButton_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  okButton_ = new wxButton(this, ID_CFG_OK, _("OK"));
  buttons->Add(okButton_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  okButton_->SetDefault();
  grid->AddGrowableRow(0);
  grid->AddGrowableCol(1);
  bottomGrid->AddGrowableRow(0);
  bottomGrid->AddGrowableCol(0);

  pageBook_->Bind(wxEVT_SET_FOCUS, &Configuration::OnSetFocus, this);
  searchBox_->Bind(wxEVT_LEFT_UP, &Configuration::OnNavigateTextLeftUp, this);
  if (maxColumns_) maxColumns_->Bind(wxEVT_KILL_FOCUS, &Configuration::OnKillMaxWrapColsFocus, this);
  treeButton_->SetBitmapLabel(qmBmpProvider::GetBmp16(static_cast<QMBMP_ID>(27), 0));
  pageBook_->SetImageList(&pageIcons_);
  FillEncodingChoices();
  FillRadioBoxLabelMap();
  HideFileHandlingLoadOptions();
  SetDefaultItem(okButton_);
}

void Configuration::FillRadioBoxLabelMap() {
  const struct {
    const char* label;
    int choices;
  } rows[] = {
      {" Default line terminator for new files ", 3},
      {"Line terminator detection/conversion ", 3},
      {" File change detection ", 3},
      {"Temporary file settings (Disable for improved performance with large files) ", 3},
      {"Caret Type ", 2},
      {"Overstrike Caret Type", 3},
      {" Sort By ", 2},
  };
  for (const auto& row : rows) radioBoxLabels_[wxGetTranslation(row.label).Lower()] = row.choices;
}

wxBitmap Configuration::GetBitmapResource(const wxString&) { return wxNullBitmap; }
wxIcon Configuration::GetIconResource(const wxString&) { return wxNullIcon; }

bool __setchtitem(Configuration* dlg, wxTreeItemId parent, int index) {
  wxGenericTreeCtrl* tree = dlg->tree_;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk(); child = tree->GetNextChild(parent, cookie)) {
    auto* node = static_cast<Configuration::qmTreeNode*>(tree->GetItemData(child));
    if (!node) {
      if (__setchtitem(dlg, child, index)) return true;
      continue;
    }
    if (node->index == index) {
      tree->SelectItem(child);
      return true;
    }
  }
  return false;
}

void Configuration::OnQxidTreectrlSelChanged(wxTreeEvent& event) {
  if (treebox) {
    event.Skip();
    return;
  }
  treebox = true;
  const wxTreeItemId item = event.GetItem();
  auto* node = item.IsOk() ? static_cast<qmTreeNode*>(tree_->GetItemData(item)) : nullptr;
  if (node) {
    if (tree_->GetItemParent(item) == tree_->GetRootItem()) {
      pageBook_->ChangeSelection(node->index);
      tree_->SetFocus();
      tree_->Expand(item);
      if (node->notebook) node->notebook->ChangeSelection(0);
    } else {
      const wxTreeItemId parent = tree_->GetItemParent(item);
      auto* pageNode = parent.IsOk() ? static_cast<qmTreeNode*>(tree_->GetItemData(parent)) : nullptr;
      if (pageNode) {
        pageBook_->ChangeSelection(pageNode->index);
        tree_->SetFocus();
        if (pageNode->notebook) pageNode->notebook->ChangeSelection(node->index);
      }
    }
  }
  treebox = false;
  tree_->SetFocus();
  event.Skip();
}

void Configuration::OnQxidTreectrlSelChanging(wxTreeEvent& event) { event.Skip(); }

void Configuration::OnQxidNotebookPageChanged(wxBookCtrlEvent& event) {
  if (!treebox) {
    treebox = true;
    const int selection = event.GetSelection();
    if (selection >= 0) __setchtitem(this, tree_->GetRootItem(), selection);
    treebox = false;
  }
  event.Skip();
}

void Configuration::ShowTreeCtrl(bool show) {
  if (!cfgSizesTaken) {
    cfgSizesTaken = true;
    height = GetSize().GetHeight();
    minWidth = pageBook_->GetSize().GetWidth() + 50;
    maxWidth = minWidth + 210;
  }
  SetMinSize(wxSize(minWidth, height));
  int width;
  if (show) {
    treeColumn_->ShowItems(true);
    searchRow_->ShowItems(true);
    searchBox_->Show();
    searchBox_->Enable();
    hitList_->Hide();
    treeButton_->SetBitmapLabel(qmBmpProvider::GetBmp16(static_cast<QMBMP_ID>(26), 0));
    width = maxWidth;
  } else {
    treeColumn_->ShowItems(false);
    hitList_->Hide();
    searchRow_->ShowItems(false);
    searchBox_->Hide();
    searchBox_->Disable();
    treeButton_->SetBitmapLabel(qmBmpProvider::GetBmp16(static_cast<QMBMP_ID>(27), 0));
    width = minWidth;
  }
  SetSize(wxSize(width, height));
  Layout();
}

void Configuration::OnHideShowTreeCtrl(wxCommandEvent&) {
  showTree_ = !showTree_;
  ShowTreeCtrl(showTree_);
}

void Configuration::OnHelpClick(wxCommandEvent&) {
  wxString topic = pageBook_->GetPageText(pageBook_->GetSelection());
  const wxTreeItemId item = tree_->GetSelection();
  if (item.IsOk() && tree_->GetItemParent(item) != tree_->GetRootItem()) {
    auto* pageNode = static_cast<qmTreeNode*>(tree_->GetItemData(tree_->GetItemParent(item)));
    if (pageNode && pageNode->notebook && pageNode->notebook->GetSelection() >= 0)
      topic = pageNode->notebook->GetPageText(pageNode->notebook->GetSelection());
  }
  if (qmMain* main = qmWin()) main->DisplayHelpTopic(topic);
}

void Configuration::OnQxidNotify(wxCommandEvent& event) {
  if (created_ && applyButton_ && applyButton_->GetHandle()) applyButton_->Enable();
  OnChangeControlState(event);
}

void Configuration::Notify(int id) {
  wxCommandEvent change(wxEVT_NULL, id);
  change.SetInt(0);
  OnQxidNotify(change);
}

void Configuration::OnCharHook(wxKeyEvent& event) {
  if (FindFocus() == searchBox_ && event.GetKeyCode() == WXK_RETURN) {
    wxCommandEvent empty;
    OnQxidNavigateEnter(empty);
    return;
  }
  event.Skip();
}

void Configuration::OnSetFocus(wxFocusEvent& event) {
  if (pageBook_->GetListView()) pageBook_->GetListView()->SetFocus();
  event.Skip();
}

void Configuration::OnKillMaxWrapColsFocus(wxFocusEvent&) {}

// Filling, first display and closing.

void Configuration::LoadOnInit() {
  LoadAdvanced();
  LoadAutoComplete();
  bookmarkPrompt_->SetValue(config_->bookmarkPrompt);
  bookmarkColumns_->SetValue(config_->bookmarkColumns);
  saveBookmarks_->SetValue(config_->saveBookmarks);
  independentBookmarks_->SetValue(config_->indepentdentBookmarks);
  LoadDelimiters();
  noDragDrop_->SetValue(config_->noDragDrop);
  absoluteHome_->SetValue(config_->absoluteHome);
  noLeftCursorToPrevLine_->SetValue(config_->noLeftCursorToPrevLine);
  allowLineSelect_->SetValue(config_->allowLineSelect);
  copyNoSelect_->SetValue(config_->copyNoSelect);
  cursorOffSelection_->SetValue(config_->cursorOffSelection);
  autoCopySelection_->SetValue(config_->autoCopySelection);
  selectionOnFocus_->SetValue(config_->selectionOnFocus);
  createNewFile_->SetValue(config_->createNewFile);
  defaultUnicode_->SetValue(config_->defaultUnicode);
  newFile_->SetValue(config_->newFile);
  LoadWordWrapTabSettings();

  LoadSearchAdvSettings();
  LoadSearchMiscSettings();
  LoadSearchARSettings();
  LoadSearchOPFormatSettings();

  LoadFHAdvancedSettings();
  LoadFHBackupSettings();
  LoadFHCodePgDetecSettings();
  LoadFHConversionSettings();
  LoadFHDUMHandlingSettings();
  LoadFHEncryptionSettings();
  LoadFHFCDSettings();
  LoadFHLoadSettings();
  LoadFHMiscSettings();
  LoadFHSaveSettings();
  LoadTempFilesSettings();
  LoadUniDetectSettings();

  LoadFileFilterSettings();

  LoadEDAdvancedSettings();
  LoadEDCodeFoldingSettings();
  LoadEDCursorCaretSettings();
  LoadEDFormattingSettings();
  LoadEDHexedSettings();
  LoadEDMiscSettings();
  LoadEDSyntaxHighlightingSettings();

  LoadAppLayoutAdvancedSettings();
  LoadAppLayoutFileTabsSettings();
  LoadAppLayoutMiscSettings();

  LoadTMWebSearchSettings();

  LoadDirSettings();
  LoadFTPSFTPDirSettings();
  LoadScriptingSettings();

  LoadKeyMapSettings();

  LoadTMMiscSettings();

  saveLastEncoding_->SetValue(config_->saveLastEncoding);

  applyButton_->Disable();
}

void Configuration::OnInitDialog(wxInitDialogEvent&) {
  applyButton_->Disable();
  ShowTreeCtrl(showTree_);
  leftDelimsLabel_->SetLabel(_("Left delimiters for Alt+Dbl Click:"));
  rightDelimsLabel_->SetLabel(_("Right delimiters for Alt+Dbl Click:"));
  EnableDisableBackupOptions();
  applyButton_->Disable();
}

void Configuration::RememberPosition() {
  const wxTreeItemId item = tree_->GetSelection();
  if (item.IsOk() && tree_->GetItemParent(item) != tree_->GetRootItem()) {
    const wxTreeItemId parent = tree_->GetItemParent(item);
    auto* pageNode = parent.IsOk() ? static_cast<qmTreeNode*>(tree_->GetItemData(parent)) : nullptr;
    if (pageNode && pageNode->notebook) config_->lastConfigSubPage = pageNode->notebook->GetSelection();
  }
  config_->lastConfigPage = pageBook_->GetSelection();
}

void Configuration::OnOkClick(wxCommandEvent& event) {
  if (applyButton_ && applyButton_->IsEnabled()) OnApplyClick(event);
  if (validationFailed_) {
    validationFailed_ = false;
    return;
  }
  RememberPosition();
  config_->showPreferencesTree = showTree_;
  DestroyKeyMapList();
  cmdMap.clear();
  bCreated = false;
  CfgPost(GetParent(), qmEVT_PREFERENCES, kCfgPreferencesDone);
  event.Skip();
}

void Configuration::Cancel() {
  RememberPosition();
  // Nothing is written: the application keys go back to the key map last applied, when the
  // page loaded another one or the defaults.
  DestroyKeyMapList();
  cmdMap.clear();
  if (keyTableReloaded_) ReloadKeyTable(false, appliedKeyMapMode_);
  keyTableReloaded_ = false;
  bCreated = false;
  CfgPost(GetParent(), qmEVT_PREFERENCES, kCfgPreferencesDone);
}

void Configuration::OnCancel(wxCommandEvent& event) {
  Cancel();
  event.Skip();
}

void Configuration::OnCloseWindow(wxCloseEvent& event) {
  Cancel();
  event.Skip();
}

// The settings search.

void Configuration::OnNavKey(wxKeyEvent& event) {
  bCreated = true;
  const int key = event.GetKeyCode();
  if (key == WXK_UP || key == WXK_DOWN) {
    if (wListNav && wListNav->GetHandle() && wListNav->GetCount() > 0 && wListNav->GetSelection() != wxNOT_FOUND) {
      const int selection = wListNav->GetSelection();
      if (key == WXK_UP && selection > 0) wListNav->SetSelection(selection - 1);
      if (key == WXK_DOWN && selection + 1 < static_cast<int>(wListNav->GetCount())) wListNav->SetSelection(selection + 1);
    }
    return;
  }
  event.Skip();
}

namespace {

// Whether `text` contains `needle`, compared in the C library's multibyte encoding; a text that
// cannot be converted counts as empty.
bool CfgContains(const wxString& text, const wxString& needle) {
  const wxScopedCharBuffer haystack = text.mb_str();
  const wxScopedCharBuffer wanted = needle.mb_str();
  const char* h = haystack.data() ? haystack.data() : "";
  const char* w = wanted.data() ? wanted.data() : "";
  return std::strstr(h, w) != nullptr;
}

}  // namespace

void __findchtitem(Configuration* dlg, wxTreeItemId parent, wxString& needle, wxString& prefix) {
  wxGenericTreeCtrl* tree = dlg->tree_;
  const wxTreeItemId root = tree->GetRootItem();
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk(); child = tree->GetNextChild(parent, cookie)) {
    wxString path = prefix + "\\" + tree->GetItemText(child);
    if (tree->GetItemParent(child) == root && tree->ItemHasChildren(child)) {
      __findchtitem(dlg, child, needle, path);
      continue;
    }
    bool hit = CfgContains(tree->GetItemText(child).Lower(), needle);
    if (!hit) {
      auto* node = static_cast<Configuration::qmTreeNode*>(tree->GetItemData(child));
      auto* owner = node;
      if (tree->GetItemParent(child) != root)
        owner = static_cast<Configuration::qmTreeNode*>(tree->GetItemData(tree->GetItemParent(child)));
      wxWindow* page = nullptr;
      if (node && owner) {
        if (owner->notebook) {
          if (node->index >= 0 && node->index < static_cast<int>(owner->notebook->GetPageCount()))
            page = owner->notebook->GetPage(node->index);
        } else if (node->index >= 0 && node->index < static_cast<int>(dlg->pageBook_->GetPageCount())) {
          page = dlg->pageBook_->GetPage(node->index);
        }
      }
      if (page) {
        for (wxWindow* control : page->GetChildren()) {
          if (dynamic_cast<wxCheckBox*>(control) || dynamic_cast<wxRadioButton*>(control) ||
              dynamic_cast<wxStaticText*>(control)) {
            hit = CfgContains(control->GetLabel().Lower(), needle);
          } else if (auto* box = dynamic_cast<wxRadioBox*>(control)) {
            const wxString label = box->GetLabel().Lower();
            hit = CfgContains(label, needle);
            const auto entry = dlg->radioBoxLabels_.find(label);
            if (!hit && entry != dlg->radioBoxLabels_.end())
              for (int c = 0; c < entry->second && c < static_cast<int>(box->GetCount()) && !hit; ++c)
                hit = CfgContains(box->GetString(c).Lower(), needle);
          }
          if (hit) break;
        }
      }
    }
    if (hit) dlg->hits_[Configuration::counterForMap_++] = path;
  }
}

void Configuration::OnQxidNavigateUpdated(wxCommandEvent& event) {
  event.Skip();
  if (!bCreated || !hitList_ || !pageBook_) return;
  const wxString text = searchBox_->GetValue();
  if (text.empty()) {
    hitList_->Clear();
    ShowTreeBox();
    return;
  }
  hits_.clear();
  wxString needle = text.Lower();
  counterForMap_ = 0;
  wxString prefix;
  __findchtitem(this, tree_->GetRootItem(), needle, prefix);
  hitList_->Clear();
  for (const auto& hit : hits_) hitList_->Append(hit.second);
  ShowTreeBox();
}

void Configuration::ShowTreeBox() {
  if (!hitList_->GetHandle() || !tree_->GetHandle()) return;
  if (hitList_->GetCount() > 0) {
    tree_->Hide();
    hitList_->Show();
    hitList_->SetSelection(0);
  } else {
    hitList_->Hide();
    tree_->Show();
  }
  treeColumn_->Layout();
}

void Configuration::OnQxidNavigateEnter(wxCommandEvent&) {
  wxString path;
  if (hitList_->GetCount() > 0 && hitList_->GetSelection() != wxNOT_FOUND) {
    path = hitList_->GetString(hitList_->GetSelection());
    hitList_->Clear();
  }
  ShowTreeBox();
  if (path.empty()) return;
  void* cookie = nullptr;
  const wxTreeItemId item = SelectTreeItem(tree_->GetRootItem(), path, cookie);
  if (item.IsOk()) {
    tree_->SelectItem(item);
    tree_->EnsureVisible(item);
  }
}

void Configuration::OnQxidListboxDoubleClicked(wxCommandEvent& event) { OnQxidNavigateEnter(event); }

wxTreeItemId Configuration::SelectTreeItem(wxTreeItemId parent, wxString path, void*& cookie) {
  wxString wanted = path;
  wxString rest;
  const int first = path.Find('\\');
  if (first != wxNOT_FOUND) {
    const wxString after = path.Mid(first + 1);
    const int second = after.Find('\\');
    wanted = second == wxNOT_FOUND ? after : after.Left(second);
    if (second != wxNOT_FOUND) rest = after.Mid(second + 1);
  }
  wxTreeItemIdValue walk;
  for (wxTreeItemId child = tree_->GetFirstChild(parent, walk); child.IsOk(); child = tree_->GetNextChild(parent, walk)) {
    if (tree_->GetItemText(child) != wanted) continue;
    if (rest.empty()) return child;
    return SelectTreeItem(child, rest, cookie);
  }
  return wxTreeItemId();
}

void Configuration::OnNavigateTextLeftUp(wxMouseEvent& event) {
  searchBox_->Clear();
  event.Skip();
}

// The main window's handle on the dialog.

namespace {

class CfgPreferences : public qmPreferencesDialog {
 public:
  explicit CfgPreferences(Configuration* dialog) : dialog_(dialog) {}
  ~CfgPreferences() override {
    if (dialog_) dialog_->Destroy();
  }
  void LoadOnInit() override {
    if (dialog_) dialog_->LoadOnInit();
  }
  // The main window's macros, whose hot keys the key assignments are checked against.
  void SetMacroFileObj() override {
    if (!dialog_) return;
    qmMain* main = dynamic_cast<qmMain*>(dialog_->GetParent());
    dialog_->SetMacroFileObj(main ? main->GetMacroFile() : nullptr);
  }
  void ShowAndRaise() override {
    if (!dialog_) return;
    if (!dialog_->IsShown()) dialog_->Show();
    dialog_->Raise();
  }
  bool HasAppliedSettings() override { return dialog_ && dialog_->HasWrittenSettings(); }

 private:
  // The main window's children go with it, the dialog among them.
  wxWeakRef<Configuration> dialog_;
};

}  // namespace

std::unique_ptr<qmPreferencesDialog> qmMakePreferencesDialog(wxWindow* parent, const qmDialogPlacement& placement) {
  auto* dialog = new Configuration(parent, placement.id, placement.title, placement.pos, placement.size,
                                   placement.style ? placement.style : wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
  return std::make_unique<CfgPreferences>(dialog);
}
