// The compare program's Preferences dialog: twelve pages in a page list with an optional page
// tree beside it, built once by the main window and hidden and shown again afterwards. "&OK"
// and "&Apply" write the pages back into the settings object and hand over to the main window,
// which writes the files.
#pragma once
#include <wx/bmpbuttn.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/imaglist.h>
#include <wx/listbook.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/treectrl.h>

#include <functional>
#include <optional>
#include <list>
#include <vector>
#include <map>

#include "twDialog.h"

class twMDIChildFrame;
class wxMenu;

// True when the window exists and has its native window.
bool wxIsWindow(wxWindow* window);
// The number of consecutive `letter`s in `text` from `position` on (0 at or after its end).
int ConsecutiveCountOfChar(char letter, int position, wxString text);

class Configuration : public twDialog {
 public:
  // The tree's item data: the page (top level) or tab index, and the notebook whose tabs are
  // the node's children.
  class twTreeNode : public wxTreeItemData {
   public:
    twTreeNode(int index, wxBookCtrlBase* notebook) : id(index), book(notebook) {}
    int id;
    wxBookCtrlBase* book;
  };

  explicit Configuration(twMDIChildFrame* session = nullptr);
  Configuration(wxWindow* parent, twMDIChildFrame* session, int page, int id, const wxString& caption,
                const wxPoint& pos, const wxSize& size, long style);
  ~Configuration() override;

  bool Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size,
              long style);
  void Init();
  void CreateControls();
  void PropagateTreeView();
  void LoadOnInit();
  void LoadConfig();
  void ShowTreeCtrl(bool show);
  void Notify(int id);
  static bool __setchtitem(Configuration* self, wxTreeItemId parent, int page);
  static bool SetFocusOnTreeItem(Configuration*, wxTreeItemId, int, wxString) { return false; }
  void ShowTextColorPage();
  void ShowBinaryColorPage();
  void ShowFolderColorPage();
  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString&) { return wxNullBitmap; }
  wxIcon GetIconResource(const wxString&) { return wxNullIcon; }

  void SetSession(twMDIChildFrame* session, int page) {
    m_session = session;
    m_requestedPage = page;
  }

  // Page loading.
  void LoadCompareTextSettings();
  void LoadCompareBinarySettings();
  void LoadCompareFolderSettings();
  void LoadIgnoreOptionsTextSettings();
  void LoadIgnoreOptionsFolderSettings();
  void LoadReloadSessionsPreviouslyOpenOnStartUpSetting();
  void InitSyncData() {}
  void ApplySyncChanges() {}

  // Display, Application Layout and File Handling pages.
  void LoadDisplayTxtMiscSettings();
  void LoadDisplayFolderColumnsSettings();
  void LoadDisplayFolderMiscSettings();
  void LoadAppLayoutSettings();
  void LoadFileHandlingSettings();
  void ApplyFileHandlingChanges();

  // Backup & Save, Toolbars / Menus, FTP and Find Duplicates pages.
  void LoadBackupAndSaveSettings();
  void LoadFindDuplicateSettings();
  void UpdateBackupState();
  void LoadToolMenuCustomSettings() {}
  void InitFTPData() {}
  void ApplyFTPChanes() {}
  // The folder chooser behind "&Browse": the chosen path, or none when the user cancelled.
  // Tests put their own in place; it returns the one it replaces (empty: the toolkit's).
  using FolderChooser = std::function<std::optional<wxString>(wxWindow* parent, const wxString& start)>;
  static FolderChooser SetFolderChooser(FolderChooser chooser);

  // Date & Time Format page.
  void LoadDisplayFolderDateTimeSettings();
  void ShowDateTime();
  void FormatDateTimeString(wxString& pattern, int alignment);
  wxString SetAlignment(const wxString& text, const int& alignment);
  void CreateFormatPopUp();
  static void ProcessTwelveHoursFormat(wxString& text, int& position);
  static void ProcessTwentyFourHoursFormat(wxString& text, int& position);
  static void ProcessMinutesFormat(wxString& text, int& position);
  static void ProcessSecondsFormat(wxString& text, int& position);
  static void ProcessAntePostMeridianFormat(wxString& text, int& position);
  static void ProcessDayOfMonthFormat(wxString& text, int& position);
  static void ProcessMonthFormat(wxString& text, int& position);
  static void ProcessYearFormat(wxString& text, int& position);
  static void ProcessDayOfYearFormat(wxString& text, int& position);
  static void ProcessWeekNumberFormat(wxString& text, int& position);
  static void ProcessSpaceFormat(wxString& text, int& position);

  // Validation and write-back.
  bool ValidateAllPages();
  bool WriteSettings();

  // What tests and the main window look at.
  wxListbook* GetPageList() const { return m_pageList; }
  wxTreeCtrl* GetPageTree() const { return m_tree; }
  wxButton* GetApplyButton() const { return m_apply; }
  bool IsTreeShown() const { return m_showTree; }
  bool SettingsWritten() const { return m_settingsWritten; }

  // Key Mapping page: the command list of one key map, the keys of the selected command, the
  // capture of a new key and the changes written into "commands.xml".
  void LoadKeyMappingSettings();
  void LoadCommandsXML(bool fromTable);
  void ReadFromXMLFile();
  void LoadAllKeys();
  void SetCommandsFont(const wxString& defaultKey, const wxString& customKey, const long& row);
  static void NormalizeLabel(wxString& label);
  // Fills the command list from "label|key|custom key|group" rows, in their sorted order (the
  // row place counted before rows left out); rows without a label or for internal use are left out.
  void ShowCommandRows(std::vector<wxString>& rows);
  void OnSelectCmd();
  void LoadCommandsHotKeys(const wxString& rowText);
  void ShowCurrentAssignment(wxString key, int unused);
  void RestoreDefaults();
  // False (after a message) when the file could not be replaced; the old file stays.
  bool SaveToXMLFile();
  wxString GetCellContentString(long row, int column);
  static wxFont GetFontWithDefEncoding(const wxFont& font);
  void ReloadCommands(int keyMap);
  bool CheckExistingKeys(const wxString& key, wxString& record);
  long GetExistingKeyIndex(const wxString& record);
  void RemoveKey(const wxString& key, const long& row);
  bool AddCommandToList(const wxString& key);
  wxString PrepareCustomShortcut(int keyMap, const wxString& shortcutList, const wxString& newKey, int keepEmpty);
  // True when a control that new sessions take their defaults from differs from its setting.
  bool CheckActiveSession();
  const std::list<wxString>& GetKeyRecords() const { return m_keyRecords; }
  bool KeysChanged() const { return m_keysChanged; }
  bool CommandsFileWritten() const { return m_commandsFileWritten; }

 private:
  void OnInitDialog(wxInitDialogEvent& event);
  void OnCloseWindow(wxCloseEvent& event);
  void OnTwIDTreeCtrlSelChanged(wxTreeEvent& event);
  void OnTwIDTreeCtrlSelChanging(wxTreeEvent& event);
  void OnTwIDNoteBookPageChanged(wxBookCtrlEvent& event);
  void OnTreeCtrlKeyDown(wxKeyEvent& event);
  void OnTwIdRadioBasicCompareSelected(wxCommandEvent& event);
  void OnTwIdRadioFullCompareSelected(wxCommandEvent& event);
  void OnTwIdRadioSmartCompareSelected(wxCommandEvent& event);
  void OnTwIdCheckForceLoadUnDetectedClick(wxCommandEvent& event);
  void Onm_chbxSyncShowLogInOutWndClick(wxCommandEvent& event);
  void Onm_chbxChildrenPromptClick(wxCommandEvent& event);
  void Onm_chbxParentsPromptClick(wxCommandEvent& event);
  void Onm_chbxResyncClick(wxCommandEvent& event);
  void OnTwxSessionPropertiesClick(wxCommandEvent& event);
  void OnHideShowTreeCtrl(wxCommandEvent& event);
  void OnCancelClick(wxCommandEvent& event);
  void OnHelpClick(wxCommandEvent& event);
  void OnApplyClick(wxCommandEvent& event);
  void OnOkClick(wxCommandEvent& event);
  void OnQxidNotify(wxCommandEvent& event);
  void OnTimer(wxTimerEvent& event);

  wxWindow* CreateComparePage(wxWindow* parent);
  wxWindow* CreateIgnoreOptionsPage(wxWindow* parent);
  wxWindow* CreateSessionsPage(wxWindow* parent);
  wxWindow* CreateDisplayPage(wxWindow* parent);
  wxWindow* CreateAppLayoutPage(wxWindow* parent);
  wxWindow* CreateDateTimePage(wxWindow* parent);
  wxWindow* CreateFileHandlingPage(wxWindow* parent);
  wxWindow* CreateBackupPage(wxWindow* parent);
  wxWindow* CreateToolbarsPage(wxWindow* parent);
  wxWindow* CreateFtpPage(wxWindow* parent);
  wxWindow* CreateFindDuplicatesPage(wxWindow* parent);
  // The write-back of these pages' settings, each at its place in WriteSettings.
  void WriteDisplaySettings();
  void WriteDateTimeSettings();
  void WriteAppLayoutSettings();
  void WriteBackupSettings();
  void WriteFindDuplicateSettings();
  // The application's copies of the settings just stored, and the session tabs' place.
  void ApplyViewCopies();
  void RestyleSessionTabs();
  // A message when the backup folder about to be stored cannot take backups.
  void CheckBackupFolder();

  // Handlers of these pages (bound when their controls are made).
  void OnCreateBackupCheck(wxCommandEvent& event);
  void OnBackupPathChange(wxCommandEvent& event);
  void OnBackupPathBtn(wxCommandEvent& event);
  void OnCustomizeToolbarClick(wxCommandEvent& event);
  void OnCustomizeMenubarClick(wxCommandEvent& event);
  void OnShowFTPAccountsInExplorer(wxCommandEvent& event);
  void OnShowFTPLog(wxCommandEvent& event);
  void OnAvoidFtpDownload(wxCommandEvent& event);
  void OnFTPUseCRC(wxCommandEvent& event);
  void OnFTPShowCRCPrompt(wxCommandEvent& event);
  void OnCCheckFtpexplorerUpdate(wxUpdateUIEvent& event);
  void OnCCheckShowftplogUpdate(wxUpdateUIEvent& event);
  void OnCheckAvoidFtpDownloadUpdate(wxUpdateUIEvent& event);
  void OnCFtpCrcCheckUpdate(wxUpdateUIEvent& event);
  void OnCShowCrcNsCheckUpdate(wxUpdateUIEvent& event);
  void OnTwIdTextFolderDateTimeFormatTextUpdated(wxCommandEvent& event);
  void OnTwIdRadioLeftSelected(wxCommandEvent& event);
  void OnTwIdRadioCenterSelected(wxCommandEvent& event);
  void OnTwIdRadioRightSelected(wxCommandEvent& event);
  void OnTwIdButtonFormatElementsClick(wxCommandEvent& event);
  void OnTwIdButtonRestoreSysFormatClick(wxCommandEvent& event);
  // The 27 element commands of the format popup (ids 100 to 126) insert their pattern at the caret.
  void OnTimeHour_1_12(wxCommandEvent& event);
  void OnTimeHour_01_12(wxCommandEvent& event);
  void OnTimeHour_0_23(wxCommandEvent& event);
  void OnTimeHour_00_23(wxCommandEvent& event);
  void OnTimeMinute_0_59(wxCommandEvent& event);
  void OnTimeMinute_00_59(wxCommandEvent& event);
  void OnTimeSecond_0_59(wxCommandEvent& event);
  void OnTimeSecond_00_59(wxCommandEvent& event);
  void OnTimeFormat_A_P(wxCommandEvent& event);
  void OnTimeFormat_AM_PM(wxCommandEvent& event);
  void OnDay_1_Digit(wxCommandEvent& event);
  void OnDay_2_Digit(wxCommandEvent& event);
  void OnDay_AbbrName(wxCommandEvent& event);
  void OnDay_FullName(wxCommandEvent& event);
  void OnMonth_1_Digit(wxCommandEvent& event);
  void OnMonth_2_Digit(wxCommandEvent& event);
  void OnMonth_AbbrName(wxCommandEvent& event);
  void OnMonth_FullName(wxCommandEvent& event);
  void OnYear_2_Digit(wxCommandEvent& event);
  void OnYear_4_Digit(wxCommandEvent& event);
  void OnDayOfYear_1_Digit(wxCommandEvent& event);
  void OnDayOfYear_3_Digit(wxCommandEvent& event);
  void OnWeekNum_1_Digit(wxCommandEvent& event);
  void OnWeekNum_2_Digit(wxCommandEvent& event);
  void OnSeparatorSpace(wxCommandEvent& event);
  void OnDateSeparator(wxCommandEvent& event);
  void OnTimeSeparator(wxCommandEvent& event);
  void InsertFormatElement(const wxString& element);
  // The page memory kept in the settings on closing.
  void RememberPages();
  // False (after the message) when the tab stop field holds a number below 1.
  bool CheckTabStop();
  void EnableSyncApply();
  void SetNumericValidators();
  wxWindow* CreateKeyMappingPage(wxWindow* parent);
  // The page's list and records built again from "commands.xml", first row selected.
  void ReloadKeyMappingPage();
  void SelectFirstCommand();
  void WriteKeyMappingSettings();
  // Runs after the pages are stored when a session default changed: the open-sessions question.
  void AskToUpdateOpenSessions();
  void OnKeyMapModeSelected(wxCommandEvent& event);
  void OnCommandListctrlSelected(wxListEvent& event);
  void OnKeysListctrlSelected(wxListEvent& event);
  void OnResetColWidth(wxCommandEvent& event);
  void OnHKeyPress(wxKeyEvent& event);
  void OnHKeyUp(wxKeyEvent& event);
  void OnTwIdTabKeyClick(wxCommandEvent& event);
  void OnTwIdButtonAssignClick(wxCommandEvent& event);
  void OnTwIdButtonRemoveClick(wxCommandEvent& event);
  void OnTwIdButtonDefaultClick(wxCommandEvent& event);

  twMDIChildFrame* m_session = nullptr;
  int m_requestedPage = -1;
  bool m_showTree = false;
  bool m_ready = false;
  bool m_settingsWritten = false;
  bool m_commandsFileWritten = false;
  bool m_keysChanged = false;
  wxTimer m_timer;
  wxImageList m_pageImages;

  wxTreeCtrl* m_tree = nullptr;
  wxListbook* m_pageList = nullptr;
  wxNotebook* m_compareBook = nullptr;
  wxNotebook* m_ignoreBook = nullptr;
  wxNotebook* m_displayBook = nullptr;
  wxNotebook* m_displayTextBook = nullptr;
  wxNotebook* m_displayFolderBook = nullptr;
  wxNotebook* m_duplicatesBook = nullptr;
  wxButton* m_apply = nullptr;
  wxBitmapButton* m_treeButton = nullptr;
  wxStaticText* m_treeSpacer = nullptr;
  wxBoxSizer* m_treeSizer = nullptr;
  wxBoxSizer* m_spacerSizer = nullptr;

  // Compare page.
  wxRadioBox* m_mapChoice = nullptr;
  wxCheckBox* m_charToChar = nullptr;
  wxCheckBox* m_disableCharHighlight = nullptr;
  wxCheckBox* m_dblClickWord = nullptr;
  wxStaticText* m_dblClickHint = nullptr;
  wxCheckBox* m_tripleClickLine = nullptr;
  wxCheckBox* m_decimalOffset = nullptr;
  wxRadioButton* m_methodBasic = nullptr;
  wxRadioButton* m_methodFull = nullptr;
  wxRadioButton* m_methodSmart = nullptr;
  wxCheckBox* m_textModeInResult = nullptr;
  wxCheckBox* m_recursive = nullptr;
  wxCheckBox* m_forceTextMode = nullptr;
  wxCheckBox* m_rememberMode = nullptr;
  wxCheckBox* m_forceUndetected = nullptr;
  wxRadioBox* m_undetectedMode = nullptr;
  wxCheckBox* m_chbxSyncShowLogInOutWnd = nullptr;
  wxCheckBox* m_chbxChildrenPrompt = nullptr;
  wxCheckBox* m_chbxParentsPrompt = nullptr;
  wxCheckBox* m_chbxResync = nullptr;

  // Ignore Options and Sessions pages.
  wxCheckBox* m_ignoreBlank = nullptr;
  wxCheckBox* m_ignoreCase = nullptr;
  wxCheckBox* m_ignoreWhite = nullptr;
  wxCheckBox* m_ignoreTerminators = nullptr;
  wxTextCtrl* m_linesBeginWith = nullptr;
  wxTextCtrl* m_linesContain = nullptr;
  wxTextCtrl* m_linesEndWith = nullptr;
  wxTextCtrl* m_firstLines = nullptr;
  wxTextCtrl* m_lastLines = nullptr;
  wxTextCtrl* m_blockStart = nullptr;
  wxTextCtrl* m_blockEnd = nullptr;
  wxTextCtrl* m_ignoreFolders = nullptr;
  wxCheckBox* m_ignoreTimestamp = nullptr;
  wxCheckBox* m_reloadSessions = nullptr;

  // Display page, "Text" tab.
  wxCheckBox* m_showActiveLine = nullptr;
  wxCheckBox* m_diffIndicator = nullptr;
  wxCheckBox* m_showTabs = nullptr;
  wxTextCtrl* m_tabStop = nullptr;
  wxCheckBox* m_showTerminators = nullptr;
  wxCheckBox* m_mergeButtons = nullptr;
  wxCheckBox* m_showLineNumbers = nullptr;
  wxCheckBox* m_markEmptyLines = nullptr;
  wxCheckBox* m_highlightActiveFrames = nullptr;
  wxCheckBox* m_markMergedBlocks = nullptr;

  // Display page, "Folder" tab.
  wxCheckBox* m_enableSeparators = nullptr;
  wxCheckBox* m_syncedWidth = nullptr;
  wxCheckBox* m_autoResizeColumns = nullptr;
  wxCheckBox* m_showPreviewFile = nullptr;
  wxCheckBox* m_enableStripes = nullptr;
  wxCheckBox* m_showIcons = nullptr;
  wxCheckBox* m_displayRoots = nullptr;

  // Application Layout page ("Load file/folder before comparison" is found by its id).
  wxCheckBox* m_showProgress = nullptr;
  wxCheckBox* m_moveToFirstDiff = nullptr;
  wxCheckBox* m_moveToNextDiff = nullptr;
  wxCheckBox* m_scanOnRefresh = nullptr;
  wxCheckBox* m_tabsOnTop = nullptr;
  wxCheckBox* m_appendSummary = nullptr;
  wxCheckBox* m_minimizeToTray = nullptr;
  wxRadioBox* m_browseSetting = nullptr;

  // File Handling page.
  wxCheckBox* m_fileChangeDetection = nullptr;
  wxCheckBox* m_promptTypedPath = nullptr;
  wxCheckBox* m_promptHistoryPath = nullptr;

  // Date & Time Format page.
  wxTextCtrl* m_dateTimeFormat = nullptr;
  wxRadioButton* m_alignLeft = nullptr;
  wxRadioButton* m_alignCenter = nullptr;
  wxRadioButton* m_alignRight = nullptr;
  wxButton* m_formatElements = nullptr;
  wxButton* m_restoreFormat = nullptr;
  wxTextCtrl* m_dateTimeResult = nullptr;
  wxMenu* m_dateTimePopup = nullptr;

  // Backup & Save page.
  wxCheckBox* m_saveInUnicode = nullptr;
  wxCheckBox* m_backupZip = nullptr;
  wxCheckBox* m_createBackup = nullptr;
  wxTextCtrl* m_backupPath = nullptr;
  wxButton* m_backupBrowse = nullptr;
  wxRadioBox* m_outputFormats = nullptr;

  // Toolbars / Menus and FTP pages.
  wxButton* m_customizeToolbars = nullptr;
  wxButton* m_customizeMenus = nullptr;
  wxCheckBox* m_ftpExplorer = nullptr;
  wxCheckBox* m_ftpLog = nullptr;
  wxCheckBox* m_ftpAvoidDownload = nullptr;
  wxCheckBox* m_ftpCrc = nullptr;
  wxCheckBox* m_ftpCrcPrompt = nullptr;

  // Find Duplicates page.
  wxCheckBox* m_dupPath = nullptr;
  wxCheckBox* m_dupSize = nullptr;
  wxCheckBox* m_dupDateCreated = nullptr;
  wxCheckBox* m_dupDateModified = nullptr;
  wxCheckBox* m_dupAttributes = nullptr;
  wxCheckBox* m_dupVersion = nullptr;
  wxCheckBox* m_dupDeletePrompt = nullptr;

  // Key Mapping page.
  int m_keyMapMode = -1;
  std::map<wxString, wxString> m_commandMap;
  std::list<wxString> m_keyRecords;
  wxChoice* m_keyMapChoice = nullptr;
  wxListCtrl* m_commandList = nullptr;
  wxTextCtrl* m_descriptionText = nullptr;
  wxListCtrl* m_keysList = nullptr;
  wxTextCtrl* m_newKeyText = nullptr;
  wxTextCtrl* m_currentAssignmentText = nullptr;
  wxButton* m_defaultsButton = nullptr;
  wxButton* m_removeButton = nullptr;
  wxButton* m_assignButton = nullptr;
  wxCheckBox* m_tabMovesFocusCheck = nullptr;

  wxDECLARE_DYNAMIC_CLASS(Configuration);
  wxDECLARE_EVENT_TABLE();
};

// Installs the real dialog behind the main window's Preferences command.
void twInstallPreferencesDialog();
