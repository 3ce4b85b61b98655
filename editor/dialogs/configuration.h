// The editor's Preferences dialog: one modeless window showing the preferences on eleven pages
// in a page book, mirrored by a page tree with a settings search. The controls are an editing
// copy of the settings: Apply (and OK while Apply is enabled) validates the pages, copies every
// control back into qmConfig and tells the parent window with posted events.
#pragma once

#include <wx/imaglist.h>
#include <wx/treebase.h>

#include <map>
#include <memory>
#include <unordered_map>

#include "FileTypes.h"
#include "qmDialog.h"
#include "qmKey.h"
#include "qmList.h"
#include "qmMainAppParts.h"

class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxGenericTreeCtrl;
class wxListBox;
class wxListbook;
class wxListCtrl;
class wxListEvent;
struct FILEFILTER;
class wxNotebook;
class wxPanel;
class wxRadioBox;
class wxRadioButton;
class wxSlider;
class wxSpinCtrl;
class wxSpinEvent;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;
class wxTreeEvent;
class wxBookCtrlEvent;
class qmBitmapButton;
class qmConfig;
class qmMacroFile;
class wxFocusEvent;
class wxKeyEvent;

class Configuration : public qmDialog {
 public:
  // The item data of the page tree: on a page item the page's position in the page book and its
  // notebook (none for a page without sub-pages); on a sub-page item its position among the
  // kept sub-pages of its notebook.
  class qmTreeNode : public wxTreeItemData {
   public:
    qmTreeNode(int position, wxNotebook* book) : index(position), notebook(book) {}
    ~qmTreeNode() override = default;
    int index;
    wxNotebook* notebook;
  };

  Configuration();
  Configuration(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize,
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
  ~Configuration() override;

  bool Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize,
              long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
  void CreateControls();
  void ShowTreeCtrl(bool show);
  bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString& name);
  wxIcon GetIconResource(const wxString& name);

  // Filling, validating, writing back and the change path.
  void LoadOnInit();
  void WriteSettings();
  bool ValidateAllPages();
  void Notify(int id);
  void Cancel();
  bool HasWrittenSettings() const { return settingsWritten_; }

  // The settings search.
  void ShowTreeBox();
  wxTreeItemId SelectTreeItem(wxTreeItemId parent, wxString path, void*& cookie);
  static int counterForMap_;

  // Editor pages.
  void LoadAdvanced();
  void LoadAutoComplete();
  void LoadDelimiters();
  // Search pages.
  void LoadSearchAdvSettings();
  void LoadSearchMiscSettings();
  void LoadSearchARSettings();
  void LoadSearchOPFormatSettings();
  void LoadSearchRegExSettings() {}
  // File handling pages.
  void LoadFHFCDSettings();
  void LoadFHLoadSettings();
  void LoadFHSaveSettings();
  void LoadFHMiscSettings();
  void LoadTempFilesSettings();
  void LoadUniDetectSettings();
  void LoadFHAdvancedSettings();
  void LoadFHBackupSettings();
  void LoadFHEncryptionSettings();
  void LoadFHCodePgDetecSettings();
  void LoadFHConversionSettings();
  void LoadFHDUMHandlingSettings();
  void EnableDisableBackupOptions();
  // Normalises a backup name format in place: no path separators, no text before the first
  // placeholder, the folder placeholders only at the start, never empty.
  static void ValidationBackup(wxString& format);
  // File Filters page.
  void LoadFileFilterSettings();
  void DisplayFilterDetails();
  // Editor display pages.
  void LoadEDAdvancedSettings();
  void LoadEDCodeFoldingSettings();
  void LoadEDCursorCaretSettings();
  void LoadEDFormattingSettings();
  void LoadEDHexedSettings();
  void LoadEDMiscSettings();
  // Application layout pages.
  void LoadAppLayoutAdvancedSettings();
  void LoadAppLayoutFileTabsSettings();
  void LoadAppLayoutMiscSettings();
  // Toolbars / Menus pages: the customisation dialogs, and the settings of "Miscellaneous"
  // (a sub-page that is not shown).
  void LoadTMMiscSettings();
  void OnCustomizeToolbar(wxCommandEvent& event);
  void OnCustomizeMenubar(wxCommandEvent& event);
  void OnCustomizePopupMenu(wxCommandEvent& event);
  void OnClearHistories(wxCommandEvent& event);
  // Folders page.
  static constexpr int kFolderRows = 6;
  void LoadDirSettings();
  // Toolbars / Menus / "Web Search": one row per web-search command.
  static constexpr int kWebSearchRows = 12;
  void LoadTMWebSearchSettings();
  // "FTP" and "Scripting".
  void LoadFTPSFTPDirSettings();
  void LoadScriptingSettings();
  // Editor / "File Types": the working list of file types and the selected type's controls.
  void LoadWordWrapTabSettings();
  void SyncToWordWrapTabSettings();
  void SyncFromWordWrapTabSettings();
  const qmFileTypeProvider& GetFileTypes() const { return fileTypes_; }
  wxChoice* GetFileTypeChoice() const { return fileTypeChoice_; }
  // Editor Display / "Syntax Highlighting".
  void LoadEDSyntaxHighlightingSettings();

  // Key Mapping page. One record per listed command: the catalogue row's name and help (not
  // copies) and the page's own copies of the command's bindings.
  struct KeyMapItem {
    const wchar_t* name = nullptr;
    int id = 0;
    qmList<_wxKeyCommand*, _wxKeyCommand*> keys;
    const wchar_t* help = nullptr;
  };
  void LoadKeyMapSettings();
  void PrepareCommandList(bool defaults, int mode);
  void OnSelectCmd();
  bool IfKeyAlreadyAssigned(const wchar_t* key, const wchar_t* secondKey);
  void RemoveKeyData(_wxKeyCommand* command);
  void SortCommands();
  void SaveKeyMapping();
  void DestroyKeyMapList();
  void SetMacroFileObj(qmMacroFile* store) { macroFile_ = store; }
  void ShowCurrentAssignment(wxString keyText, int sourceId);
  static wxString KeyCmdToChar(_wxKeyPress press);
  // The page's controls, as the tests reach them.
  wxChoice* GetKeyMapChoice() const { return keyMapChoice_; }
  wxListCtrl* GetCommandList() const { return commandList_; }
  wxListCtrl* GetExistingKeys() const { return existingKeys_; }
  wxTextCtrl* GetNewKeyField() const { return newKeyField_; }
  wxTextCtrl* GetCurrentAssignmentField() const { return currentAssignment_; }
  wxTextCtrl* GetDescriptionField() const { return keyDescription_; }
  wxTextCtrl* GetKeyDelayField() const { return keyDelay_; }
  wxButton* GetAssignButton() const { return keyAssign_; }
  wxButton* GetRemoveKeyButton() const { return keyRemove_; }
  wxCheckBox* GetTabKeyCheck() const { return tabKeyMoves_; }

  // What the tests and the search reach.
  wxGenericTreeCtrl* GetPageTree() const { return tree_; }
  wxListBox* GetHitList() const { return hitList_; }
  wxListbook* GetPageBook() const { return pageBook_; }
  wxTextCtrl* GetSearchBox() const { return searchBox_; }
  wxButton* GetApplyButton() const { return applyButton_; }
  wxButton* GetOkButton() const { return okButton_; }
  wxNotebook* GetNotebook(int page) const;
  const std::map<int, wxString>& GetHits() const { return hits_; }

  // The search's walk over the tree; it records its hits in the dialog's hit map.
  friend void __findchtitem(Configuration* dlg, wxTreeItemId parent, wxString& needle, wxString& prefix);
  friend bool __setchtitem(Configuration* dlg, wxTreeItemId parent, int index);

 private:
  void OnInitDialog(wxInitDialogEvent& event);
  void OnCloseWindow(wxCloseEvent& event);
  void OnQxidTreectrlSelChanged(wxTreeEvent& event);
  void OnQxidTreectrlSelChanging(wxTreeEvent& event);
  void OnQxidListboxDoubleClicked(wxCommandEvent& event);
  void OnQxidNotebookPageChanged(wxBookCtrlEvent& event);
  void OnQxidNavigateUpdated(wxCommandEvent& event);
  void OnQxidNavigateEnter(wxCommandEvent& event);
  void OnHideShowTreeCtrl(wxCommandEvent& event);
  void OnHelpClick(wxCommandEvent& event);
  void OnQxidNotify(wxCommandEvent& event);
  void OnChangeControlState(wxCommandEvent& event);
  void OnApplyClick(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnOkClick(wxCommandEvent& event);
  void OnCharHook(wxKeyEvent& event);
  void OnSetFocus(wxFocusEvent& event);
  void OnNavigationKey(wxNavigationKeyEvent& event) { event.Skip(); }
  void OnNavigateTextLeftUp(wxMouseEvent& event);
  void OnKillMaxWrapColsFocus(wxFocusEvent& event);
  void OnCheckEnableAutoSave(wxCommandEvent& event);
  void OnDefaultFindStr(wxCommandEvent& event);
  void OnUseTempFilesSelected(wxCommandEvent& event);
  void EnableAutoSaveGroup(bool enable);
  void OnCheckBackupOnSave(wxCommandEvent& event);
  void OnCheckBackupOnAutosave(wxCommandEvent& event);
  void OnBrowseBackupDir(wxCommandEvent& event);
  void OnBackupFormatUpdated(wxCommandEvent& event);
  void OnMaxBackupsUpdated(wxSpinEvent& event);
  void OnMaxBackupsKillFocus(wxFocusEvent& event);
  void OnFormatFlags(wxCommandEvent& event);
  void PlaceUnlimitedOverlay();
  void OnBrowseSaveDir(wxCommandEvent& event);
  void OnBrowseMacroDir(wxCommandEvent& event);
  void OnBrowseTemplateDir(wxCommandEvent& event);
  void OnBrowseOpenDir(wxCommandEvent& event);
  void OnBrowseProjFileDir(wxCommandEvent& event);
  void OnBrowseTempDir(wxCommandEvent& event);
  void BrowseFolderRow(int row);
  void CreateWebSearchPage(wxPanel* page);
  void WriteWebSearchSettings();
  // The edit of row `row`'s field: its trimmed text becomes entry `row` of the working list.
  void UpdateWebSearchEntry(int row);
  void DefaultWebSearchRow(int row);
  void OnDefaultGoogle(wxCommandEvent& event);
  void OnDefaultYahoo(wxCommandEvent& event);
  void OnDefaultWikipedia(wxCommandEvent& event);
  void OnDefaultDictionary(wxCommandEvent& event);
  void OnDefaultWhoIs(wxCommandEvent& event);
  void OnDefaultThesaurus(wxCommandEvent& event);
  void OnDefaultNetSolutions(wxCommandEvent& event);
  void OnDefaultPHPNET(wxCommandEvent& event);
  void OnDefaultCPlusPlus(wxCommandEvent& event);
  void OnDefaultMSDNOnline(wxCommandEvent& event);
  void OnDefaultApple(wxCommandEvent& event);
  void OnDefaultBing(wxCommandEvent& event);
  void CreateFtpPage(wxPanel* page);
  void CreateScriptingPage(wxPanel* page);
  void WriteFtpScriptingSettings();
  void OnCheckboxStoreAccountsClick(wxCommandEvent& event);
  void OnButtonFTPAccountsBrowseClick(wxCommandEvent& event);
  void OnFilterSelected(wxListEvent& event);
  void OnInsertFilter(wxCommandEvent& event);
  void OnReplaceFilter(wxCommandEvent& event);
  void OnDeleteFilter(wxCommandEvent& event);
  void OnDefaultFilters(wxCommandEvent& event);
  void OnQxidButtonUpClick(wxCommandEvent& event);
  void OnQxidButtonDownClick(wxCommandEvent& event);
  int SelectedFilterRow() const;
  void SelectFilterRow(int row);
  void AppendFilterRow(const FILEFILTER& filter);
  void SwapFilterRows(int row, int other);
  static void OnNavKey(wxKeyEvent& event);
  // Key Mapping page.
  void OnKeyMapModeSelected(wxCommandEvent& event);
  void OnKeymapDelayTextUpdated(wxCommandEvent& event);
  void OnSelectCommand(wxListEvent& event);
  void OnSelectKey(wxListEvent& event);
  void OnKeyAssign(wxCommandEvent& event);
  void OnRemoveCmd(wxCommandEvent& event);
  void OnRestoreDefaults(wxCommandEvent& event);
  void OnKeyMapInEditor(wxCommandEvent& event);
  void OnSortCommands(wxCommandEvent& event);
  void OnHKeyPress(wxKeyEvent& event);
  void OnHKeyUp(wxKeyEvent& event);
  void OnHKeyFocusGained(wxFocusEvent& event);
  void OnHKeyFocusLost(wxFocusEvent& event);
  void OnCheckTabClicked(wxCommandEvent& event);
  void OnTABKeyCtrl(wxCommandEvent& event);
  void CreateKeyMappingPage(wxPanel* page);
  // Empties the application key table and loads the key map into it (its file, or its defaults
  // when `defaults` or when there is none); a damaged file is reported and the defaults load.
  // The main window's accelerators and menus follow.
  void ReloadKeyTable(bool defaults, int mode);
  void SetCommandRowFont(long row, bool bold);
  void SelectCommandRow(long row);
  long FindCommandRow(const wxString& text) const;
  KeyMapItem* CommandRecord(long row) const;
  void SortExistingKeys();

  void Init();
  void RememberPosition();
  wxPanel* AddSubPage(wxNotebook* book, const wxString& label, bool dropped = false);
  void CreateEditorPage();
  void CreateEditorDisplayPage();
  void CreateSearchPage();
  void CreateFileHandlingPage();
  void CreateFileHandlingBackupPages(wxNotebook* book);
  void CreateFileHandlingEncodingPages(wxNotebook* book);
  void FillEncodingChoices();
  void WriteEncodingSettings();
  void HideFileHandlingLoadOptions();
  void FillRadioBoxLabelMap();
  void CreateAppLayoutPage();
  void CreateToolbarsMenusPages(wxNotebook* book);
  void CreateFoldersPage(wxPanel* page);
  void CreateFileFiltersPage(wxPanel* page);
  void WriteFileFilterSettings();
  void RenameFolderLabels();
  void WriteAppLayoutSettings();
  void WriteDirSettings();
  void CreateFileTypesPage(wxPanel* page);
  void OnSelectChoice(wxCommandEvent& event);
  void OnChangeList(wxCommandEvent& event);
  void OnBrowseAutoCompl(wxCommandEvent& event);
  void OnChangeTextFont(wxCommandEvent& event);
  void OnChangeHexFont(wxCommandEvent& event);
  void OnChangeColumnFont(wxCommandEvent& event);
  void ChangeFileTypeFont(int which);
  void WriteFileTypeSettings();
  void CreateSyntaxHighlightingPage(wxPanel* page);
  void OnButtonChangeWordFileDir(wxCommandEvent& event);
  void OnSynHiLangSelected(wxCommandEvent& event);
  void OnOpenLangFile(wxCommandEvent& event);
  void WriteSyntaxHighlightingSettings();

  qmConfig* config_ = nullptr;

  wxBoxSizer* treeColumn_ = nullptr;
  wxGenericTreeCtrl* tree_ = nullptr;
  wxListBox* hitList_ = nullptr;
  wxListbook* pageBook_ = nullptr;
  wxNotebook* notebooks_[6] = {};
  wxBoxSizer* searchRow_ = nullptr;
  wxTextCtrl* searchBox_ = nullptr;
  qmBitmapButton* treeButton_ = nullptr;
  wxButton* applyButton_ = nullptr;
  wxButton* okButton_ = nullptr;
  wxImageList pageIcons_;

  bool showTree_ = false;
  bool created_ = false;
  bool settingsWritten_ = false;
  bool validationFailed_ = false;
  bool keyMappingChanged_ = false;
  int keyMapMode_ = 0;
  int appliedKeyMapMode_ = 0;

  std::map<int, wxString> hits_;
  std::map<wxString, int> radioBoxLabels_;

  // Editor / "Advanced".
  wxCheckBox* largeFileBuffers_ = nullptr;
  wxCheckBox* useMemory_ = nullptr;
  wxCheckBox* allowZeros_ = nullptr;
  wxCheckBox* printRestore_ = nullptr;
  wxCheckBox* escHidesOut_ = nullptr;
  wxCheckBox* groupedUndo_ = nullptr;
  wxCheckBox* autoSaveOnFocus_ = nullptr;
  wxCheckBox* allowLowAscii_ = nullptr;
  // Editor / "Bookmarks".
  wxCheckBox* bookmarkPrompt_ = nullptr;
  wxCheckBox* bookmarkHoverName_ = nullptr;
  wxCheckBox* bookmarkColumns_ = nullptr;
  wxCheckBox* saveBookmarks_ = nullptr;
  wxCheckBox* independentBookmarks_ = nullptr;
  // Editor / "Delimiters".
  wxTextCtrl* lineColumnChar_ = nullptr;
  wxTextCtrl* leftDelims_ = nullptr;
  wxTextCtrl* rightDelims_ = nullptr;
  wxStaticText* leftDelimsLabel_ = nullptr;
  wxStaticText* rightDelimsLabel_ = nullptr;
  // Editor / "Misc.".
  wxCheckBox* noDragDrop_ = nullptr;
  wxCheckBox* absoluteHome_ = nullptr;
  wxCheckBox* noLeftCursorToPrevLine_ = nullptr;
  wxCheckBox* allowLineSelect_ = nullptr;
  wxCheckBox* copyNoSelect_ = nullptr;
  wxCheckBox* cursorOffSelection_ = nullptr;
  wxCheckBox* autoCopySelection_ = nullptr;
  wxCheckBox* selectionOnFocus_ = nullptr;
  // Editor / "New Files", and "New File" of File Handling / "Misc.".
  wxCheckBox* createNewFile_ = nullptr;
  wxCheckBox* defaultUnicode_ = nullptr;
  wxCheckBox* newFile_ = nullptr;
  // Editor / "Auto-complete".
  wxCheckBox* acIgnoreMembers_ = nullptr;
  wxCheckBox* autoCompleteOn_ = nullptr;
  wxTextCtrl* autoCompleteMinLen_ = nullptr;
  wxCheckBox* autoCompleteCaseSensitive_ = nullptr;
  wxCheckBox* autoCompletePrioritySort_ = nullptr;

  // Search / "Advanced" and "Misc.".
  wxCheckBox* fifUseActiveFilePath_ = nullptr;
  wxCheckBox* doubleClickHighlightAll_ = nullptr;
  wxCheckBox* persistentHighlightAll_ = nullptr;
  wxCheckBox* allowRewind_ = nullptr;
  wxCheckBox* selectWord_ = nullptr;
  wxCheckBox* findSelected_ = nullptr;
  wxCheckBox* focusToView_ = nullptr;
  wxCheckBox* autoBookmark_ = nullptr;
  wxTextCtrl* caretChar_ = nullptr;
  // Search / "Auto Reset Settings".
  wxCheckBox* resetHighlightAll_ = nullptr;
  wxCheckBox* resetListLines_ = nullptr;
  wxCheckBox* resetPreserveCase_ = nullptr;
  wxCheckBox* resetMatchWord_ = nullptr;
  wxCheckBox* resetRegexSearch_ = nullptr;
  wxCheckBox* searchInColumn_ = nullptr;
  wxCheckBox* resetMode_ = nullptr;
  // Search / "Find Output Format": the switches and their texts, in table order.
  wxCheckBox* outSwitches_[4] = {};
  wxTextCtrl* outTexts_[4] = {};

  // File Filters: the two fields, the list (the working copy) and the buttons.
  wxTextCtrl* filterPattern_ = nullptr;
  wxTextCtrl* filterDescription_ = nullptr;
  wxListCtrl* filterList_ = nullptr;
  wxButton* filterInsert_ = nullptr;
  wxButton* filterReplace_ = nullptr;
  wxButton* filterDelete_ = nullptr;
  wxButton* filterDefaults_ = nullptr;
  wxButton* filterUp_ = nullptr;
  wxButton* filterDown_ = nullptr;

  // File Handling / "Advanced".
  wxCheckBox* deleteBeforeSave_ = nullptr;
  wxCheckBox* dontUseRename_ = nullptr;
  wxCheckBox* copyCreateFile_ = nullptr;
  wxCheckBox* useDdeAssociations_ = nullptr;
  wxCheckBox* openFromExplorer_ = nullptr;
  wxCheckBox* skipFTPConnectClose_ = nullptr;
  wxCheckBox* checkShortName_ = nullptr;
  // File Handling / "Backup".
  wxCheckBox* backupOnSave_ = nullptr;
  wxCheckBox* backupOnAutoSave_ = nullptr;
  wxStaticBox* backupBox_ = nullptr;
  wxStaticText* backupDirLabel_ = nullptr;
  wxTextCtrl* backupDir_ = nullptr;
  wxButton* backupBrowse_ = nullptr;
  wxStaticText* backupFormatLabel_ = nullptr;
  wxComboBox* backupFormat_ = nullptr;
  wxButton* backupFlags_ = nullptr;
  wxStaticText* backupMaxLabel_ = nullptr;
  wxSpinCtrl* backupMax_ = nullptr;
  wxCheckBox* backupRemoteOnSave_ = nullptr;
  wxCheckBox* backupRemoteOnAutoSave_ = nullptr;
  wxTextCtrl* backupUnlimited_ = nullptr;
  // File Handling / "Encoding/Terminator" and "Conversion".
  wxChoice* openEncoding_ = nullptr;
  wxChoice* newEncoding_ = nullptr;
  wxCheckBox* saveLastEncoding_ = nullptr;
  // Toolbars / Menus, "Miscellaneous".
  wxCheckBox* mainProjectMenu_ = nullptr;
  wxCheckBox* fileListOnFileMenu_ = nullptr;
  wxTextCtrl* numRecentFiles_ = nullptr;
  wxCheckBox* clearHistoriesOnExit_ = nullptr;
  wxRadioBox* defaultEol_ = nullptr;
  wxRadioBox* eolDetection_ = nullptr;
  wxCheckBox* displayDosLinesOnly_ = nullptr;
  wxCheckBox* saveFileFormatAsInput_ = nullptr;
  wxCheckBox* autoDetectCodePage_ = nullptr;
  wxCheckBox* promptToAcceptCodePage_ = nullptr;
  wxCheckBox* promptToChangeFont_ = nullptr;
  wxCheckBox* systemCodePageForAscii_ = nullptr;
  wxCheckBox* ebcdicConversion_ = nullptr;
  wxCheckBox* ignoreEbcdicReturns_ = nullptr;
  wxCheckBox* convertPasteEol_ = nullptr;
  // File Handling / "Encryption".
  wxCheckBox* deleteOriginalFileEncrypt_ = nullptr;
  wxCheckBox* replaceEncryptDecrypt_ = nullptr;
  wxCheckBox* automaticallyReencrypt_ = nullptr;
  // File Handling / "Change Detection".
  wxRadioBox* autoFileChange_ = nullptr;
  wxTextCtrl* pollInterval_ = nullptr;
  wxCheckBox* pollScroll_ = nullptr;
  wxCheckBox* checkForChangesOnActivate_ = nullptr;
  wxCheckBox* makeChangedFilesActive_ = nullptr;
  wxCheckBox* ignoreFileDelete_ = nullptr;
  // File Handling / "Load/Save".
  wxCheckBox* rememberFiles_ = nullptr;
  wxCheckBox* rememberProject_ = nullptr;
  wxCheckBox* reloadFTPFiles_ = nullptr;
  wxRadioBox* directoryUsage_ = nullptr;
  wxCheckBox* openLinkFiles_ = nullptr;
  wxCheckBox* defaultReadOnly_ = nullptr;
  wxCheckBox* rememberReadOnly_ = nullptr;
  wxCheckBox* disableReadOnlyPrompt_ = nullptr;
  wxCheckBox* writeUtf8Bom_ = nullptr;
  wxCheckBox* writeUtf8BomNF_ = nullptr;
  wxCheckBox* trimSpacesOnExit_ = nullptr;
  wxCheckBox* enableAutoSave_ = nullptr;
  wxStaticBox* autoSaveBox_ = nullptr;
  wxStaticText* autoSaveTimeLabel_ = nullptr;
  wxSpinCtrl* autoSaveTime_ = nullptr;
  wxCheckBox* autoSaveNewFiles_ = nullptr;
  wxCheckBox* autoSaveRemoteFiles_ = nullptr;
  // File Handling / "Misc.".
  wxCheckBox* changeReadOnly_ = nullptr;
  wxCheckBox* lockFile_ = nullptr;
  wxCheckBox* alwaysCloseFiles_ = nullptr;
  // File Handling / "Temp Files".
  wxRadioBox* tempFileForEdit_ = nullptr;
  wxStaticText* noTempThresholdLabel_ = nullptr;
  wxTextCtrl* noTempThreshold_ = nullptr;
  // File Handling / "Unicode Detection".
  wxCheckBox* autoDetectUtf8_ = nullptr;
  wxCheckBox* autoDetectUnix_ = nullptr;
  wxCheckBox* autoDetectHexFileFormat_ = nullptr;
  wxCheckBox* autoDetectUAscii_ = nullptr;

  // Editor Display / "Advanced".
  wxCheckBox* clearType_ = nullptr;
  wxCheckBox* limitWindowSize_ = nullptr;
  wxTextCtrl* windowWidthLimit_ = nullptr;
  wxTextCtrl* windowHeightLimit_ = nullptr;
  wxSlider* fontQuality_ = nullptr;
  // Editor Display / "Code Folding".
  wxCheckBox* saveFolding_ = nullptr;
  wxCheckBox* showHideFoldLines_ = nullptr;
  wxCheckBox* showHideLastLine_ = nullptr;
  wxCheckBox* showAutoUnhide_ = nullptr;
  wxCheckBox* showHideAllFiles_ = nullptr;
  // Editor Display / "Caret".
  wxRadioBox* cursorType_ = nullptr;
  wxRadioBox* overstrikeType_ = nullptr;
  wxCheckBox* cursorBeyondLineEnd_ = nullptr;
  wxCheckBox* stopAtUnderscore_ = nullptr;
  wxCheckBox* stopAtCamelCase_ = nullptr;
  wxCheckBox* multiCaretMode_ = nullptr;
  // Editor Display / "Formatting".
  wxCheckBox* autoIndent_ = nullptr;
  wxCheckBox* autoIndentWrapped_ = nullptr;
  wxCheckBox* reformatBreakHyphens_ = nullptr;
  wxCheckBox* autoReformat_ = nullptr;
  // Editor Display / "Hex Display".
  wxTextCtrl* hexColumns_ = nullptr;
  // Editor Display / "Misc.".
  wxChoice* antiAliasingThreshold_ = nullptr;
  wxTextCtrl* maxColumns_ = nullptr;
  wxCheckBox* countWrappedLineNumbers_ = nullptr;
  wxCheckBox* oneBasedRuler_ = nullptr;
  wxCheckBox* fullPathsInProjectList_ = nullptr;

  // Application Layout: the top panel, its notebook and the "Misc." panel.
  wxWindow* appLayoutPage_ = nullptr;
  wxNotebook* appLayoutBook_ = nullptr;
  wxPanel* appLayoutMisc_ = nullptr;
  // Application Layout / "File Tabs"; the tab-color box and list carry no setting.
  wxCheckBox* dblClickCloseTab_ = nullptr;
  wxCheckBox* leftAfterClose_ = nullptr;
  wxCheckBox* sortTabsOnFileOpen_ = nullptr;
  wxCheckBox* tabColors_ = nullptr;
  wxListCtrl* tabColorList_ = nullptr;
  // Application Layout / "Misc.".
  wxCheckBox* openMaximized_ = nullptr;
  wxCheckBox* titleNameOnly_ = nullptr;
  wxCheckBox* helpOnTop_ = nullptr;
  wxCheckBox* checkAssociations_ = nullptr;
  wxCheckBox* animateTabs_ = nullptr;
  // Application Layout / "Advanced"; the last two show the inverse of their settings.
  wxCheckBox* useRegistry_ = nullptr;
  wxCheckBox* oldMenuWindowList_ = nullptr;
  wxCheckBox* showDriveLabels_ = nullptr;
  wxCheckBox* expCacheInfo_ = nullptr;
  wxCheckBox* explorerIcons_ = nullptr;
  wxCheckBox* scanEmptyFolders_ = nullptr;

  // Key Mapping: the controls, the command-id map of the listed commands, the selected record
  // and the main window's macros (not owned).
  wxChoice* keyMapChoice_ = nullptr;
  wxCheckBox* keySort_ = nullptr;
  wxListCtrl* commandList_ = nullptr;
  wxListCtrl* existingKeys_ = nullptr;
  wxButton* keyDefaults_ = nullptr;
  wxButton* keyRemove_ = nullptr;
  wxTextCtrl* newKeyField_ = nullptr;
  wxButton* keyAssign_ = nullptr;
  wxTextCtrl* keyDelay_ = nullptr;
  wxTextCtrl* keyDescription_ = nullptr;
  wxTextCtrl* currentAssignment_ = nullptr;
  wxCheckBox* tabKeyMoves_ = nullptr;
  wxRadioBox* keySortBy_ = nullptr;
  wxButton* keyMapInEditor_ = nullptr;
  std::unordered_map<int, wxString> cmdMap;
  KeyMapItem* currentRecord_ = nullptr;
  qmMacroFile* macroFile_ = nullptr;
  // Set once the page loaded another key map or the defaults into the application key table.
  bool keyTableReloaded_ = false;

  // Folders: the labels (renamed by the frame) and the fields, in row order.
  wxStaticText* folderLabels_[kFolderRows] = {};
  wxTextCtrl* folderFields_[kFolderRows] = {};

  // Toolbars / Menus / "Web Search": the working copy of the templates and the fields.
  wxArrayString webSearchList_;
  wxTextCtrl* webSearchFields_[kWebSearchRows] = {};

  // "FTP" and "Scripting".
  wxPanel* ftpPage_ = nullptr;
  wxCheckBox* ftpExternalAccounts_ = nullptr;
  wxTextCtrl* ftpAccountsFile_ = nullptr;
  wxButton* ftpAccountsBrowse_ = nullptr;
  wxCheckBox* shareFtpAccounts_ = nullptr;
  wxCheckBox* showFtpLog_ = nullptr;
  wxCheckBox* scriptShowStatus_ = nullptr;
  // Editor / "File Types": the working list, the texts it was read from (an unchanged type is
  // written back as its text), set while the controls show a type, and the controls.
  qmFileTypeProvider fileTypes_;
  wxArrayString fileTypesStored_;
  bool fileTypeShowing_ = false;
  wxChoice* fileTypeChoice_ = nullptr;
  wxTextCtrl* autoCompleteFile_ = nullptr;
  wxCheckBox* useSpaces_ = nullptr;
  wxTextCtrl* tabStops_ = nullptr;
  wxTextCtrl* indentSpaces_ = nullptr;
  wxCheckBox* typeWordWrap_ = nullptr;
  wxRadioButton* wrapAtEdge_ = nullptr;
  wxRadioButton* wrapAtColumn_ = nullptr;
  wxTextCtrl* wrapColumn_ = nullptr;
  wxStaticText* textFontSample_ = nullptr;
  wxStaticText* hexFontSample_ = nullptr;
  wxStaticText* columnFontSample_ = nullptr;
  // Editor Display / "Syntax Highlighting".
  wxTextCtrl* wordFileDir_ = nullptr;
  wxChoice* languageChoice_ = nullptr;
  wxChoice* newFileSyntax_ = nullptr;
  wxCheckBox* syntaxColoring_ = nullptr;
  wxCheckBox* autoBraceMatching_ = nullptr;
  wxCheckBox* correctSyntax_ = nullptr;
  wxCheckBox* braceMatchInComments_ = nullptr;

  wxDECLARE_DYNAMIC_CLASS(Configuration);
  wxDECLARE_EVENT_TABLE();
};

// The orders of the Key Mapping page's lists: commands by display name (wide-character codes),
// bindings by their key texts ignoring case. Item data are KeyMapItem and _wxKeyCommand
// pointers; the sort data is not used.
int wxCALLBACK wxListCompareFunction(wxIntPtr item1, wxIntPtr item2, wxIntPtr data);
int wxCALLBACK wxListKeysCmpFn(wxIntPtr item1, wxIntPtr item2, wxIntPtr data);

// The Preferences dialog as the main window holds it;
// deleting it takes the dialog off the screen. Made hidden; the main window fills it (LoadOnInit).
std::unique_ptr<qmPreferencesDialog> qmMakePreferencesDialog(wxWindow* parent, const qmDialogPlacement& placement);
