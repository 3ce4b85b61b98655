// The compare program's one main window: the sessions notebook (one tab per compare session),
// the output window docked and auto-hidden at the bottom, the status bar of five fields, and the
// new-session page laid over the client area while no session is open. It opens and closes
// sessions, closes the program in two passes and keeps the window's place between runs.
#pragma once
#include <chrono>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include <wx/arrstr.h>
#include <wx/cmndata.h>
#include <wx/timer.h>

#include "CommandKeys.h"

#include "AuiManager.h"
#include "AuiMDIParentFrame.h"
#include "twSessionAccess.h"
#include "twWindowCommands.h"

class twMDIChildFrame;
class CToolbarManager;
class wxMenu;
class wxMenuItem;
class wxStaticBitmap;
struct _xmlNode;
struct twUpdateState;
class wxWebView;
class wxTranslations;
class wxWebViewEvent;
class wxAuiNotebookEvent;
class wxHtmlHelpController;
class wxChildFocusEvent;
class twxListBox;
struct OUTWINSTRUCT;
namespace kor {
struct FileItem;
}  // namespace kor
namespace korThemes {
class korAuiNotebook;
class korListCtrl;
class korStatusBar;
}  // namespace korThemes

// One open session as the session queries describe it.
struct stSessionProp_Instances {
  wxString settings;  // the session's description string
  wxString id;        // its identifier, renewed by the query
  wxString title;     // its title
};

// Appends the compare items for a remote item (directories, links and files) to its context
// menu: the frames of the active session, then the two new-session items.
void CustomizeNetItemMenu(const kor::FileItem& item, wxMenu* menu, void* context);

// Window ids of the main window.
enum {
  kTwMainWindowId = 6000,
  kTwNewSessionPageId = 6001,
  kTwSessionsNotebookId = 7000,
  kTwOutputList1Id = 20005,
  kTwOutputList2Id = 20006,
  kTwStatusBarId = 29990,
  kTwMaxSessions = 10,
  kTwHelpIndexCommand = 30151,  // the Help menu's index item
};

// Passes a window's size event on only when it brings a size of the window or of its client area
// other than the last one passed on. The toolkit sends the main window its one size three times
// while it is first shown and once more soon after it is up: each would lay the panes and the
// session out again and repaint the whole window at once (a run's end waiting meanwhile).
class twNewSizeOnly : public wxEvtHandler {
 public:
  explicit twNewSizeOnly(wxWindow* window);

 private:
  void OnSize(wxSizeEvent& event);

  wxWindow* m_pWindow;
  bool m_bPassed = false;
  wxSize m_size;
  wxSize m_client;
};

class TwinlensXFrame : public kor::AuiMDIParentFrame, public twMainWindowAccess {
  wxDECLARE_EVENT_TABLE();

 public:
  // The main window; the first call creates it.
  static TwinlensXFrame* GetInstance();
  // The main window when it exists, else null (creates nothing).
  static TwinlensXFrame* Existing();

  TwinlensXFrame(const wxString& title, int id);
  ~TwinlensXFrame() override;

  // ---- Sessions ----
  // Opens a text session tab: two-way for mode 3, three-way otherwise.
  void NewSessionTextMode(int mode);
  // Binary (5, else 6) and folder (1, 2, else 7) tabs; nothing in the program opens them.
  void NewSessionBinaryMode(int mode);
  void NewSessionFolderMode(int kind);
  // The pop-up menu of the six new-session commands at the mouse.
  void ShowNewSessionPopup();
  // With an active session: its file count is not 2.
  bool IsThirdFileNameExist() const;
  // Raises the new-session command of the kind (1..7) at once; with 10 tabs open it shows the
  // maximum-count message instead.
  void SendOpenSessionEvent(int kind);
  twMDIChildFrame* GetActiveSessionTab() const;
  // The session tabs in page order.
  std::vector<twMDIChildFrame*> SessionTabs() const;
  // 1 closed (or nothing to do for a binary session), 0 refused or no session.
  int CloseActiveSession(twMDIChildFrame* session, int = 0, int = 0, int = 0, int* answer = nullptr,
                         unsigned char c = 0, bool b = false);
  // Asks every session to close; unless keepOpen, closes the window when all agreed.
  bool TryToCloseApplication(bool keepOpen);
  // Frees the memory reserve when asked; whether a session is active.
  bool ForceToStopCompare(bool releaseReserve);
  bool IsEnoughMemory() const { return m_pMemoryReserve != nullptr; }

  // ---- The new-session page, output window and status bar ----
  void ShowNewSessionOption(bool show);
  bool IsNewSessionOptionShown() const { return m_bNewSessionShown; }
  // The page, once it was first shown (null before).
  wxWebView* GetNewSessionPage() const { return m_pNewSessionPage; }
  // The welcome page's address for this language query ("?ln=en").
  static wxString WelcomePageUrl();
  void OnSizeEvent(bool keepPage, bool relayout);
  // Marks the output of the active (or every) session cleared and empties the list; whether
  // the list still has items.
  bool ClearOutputWindow(bool allSessions);
  // Writes to the output list (showing the output pane first when the settings ask for it, except
  // while the window closes).
  void WriteToOutput(const wxString& text, OUTWINSTRUCT* record = nullptr, bool noSeparator = false);
  // Copies the current output list's lines to the clipboard, each followed by CR LF.
  void OnOutputWinCopy();
  // Puts `text` on the clipboard (after its text when `append`); false when the clipboard
  // cannot be opened or refuses the data.
  bool SetClipboardData(const wxString& text, bool append);
  void ClearStatusBar();
  // The list that output goes to (the lists are made first when they are not yet).
  twxListBox* GetCurrentOutputList();
  korThemes::korStatusBar* GetThemedStatusBar() const { return m_pStatusBar; }
  kor::AuiManager* GetAuiManager() const { return m_pAuiManager.get(); }

  // Whether the related programs are installed: Quillmark, QMStudio, Twinlens, Wardstone.
  void CheckInstalledApps();
  bool m_bInstalledApps[4] = {false, false, false, false};
  // The pages saying that a related program is not installed (the editor's, the file finder's
  // and the security tool's), each shown modally until the user closes it.
  void ShowIPM_QM();
  void ShowIPM_SW();
  void ShowIPM_WS();

  // ---- Flags ----
  bool IsWindowClosing() const { return m_bWindowClosing; }
  bool IsSessionClosing() const { return m_bSessionClosing; }
  void SetSessionClosing(bool closing) { m_bSessionClosing = closing; }
  bool IsApplicationClosing() const { return m_bApplicationClosing; }
  bool GetScrollOutput() const { return m_bScrollOutput; }
  // The synchronised vertical and horizontal scrolling switches (stored when the window closes).
  int m_nVerticalScrollSynch = 1;
  int m_nHorizontalScrollSynch = 1;
  // The synchronised bottom scrolling and active-line window switches (from the settings).
  int m_nBottomScrollSynch = 1;
  int m_nActiveLineWindow = 0;

  // ---- twMainWindowAccess ----
  int GetSessionCount() const override;
  twSessionTabAccess* GetSession(int index) const override;
  twSessionTabAccess* GetActiveSession() const override;
  wxEvtHandler* GetAccessHandler() override { return this; }
  void SetPaneText(int pane, const wxString& text) override;
  // Shows the status icon of a number of the status table (numbers without an image change
  // nothing).
  void SetPaneIconFromIndex(int number);
  // Brings the status bar up to date with the active session (at every update of the bar's
  // user interface); a field or the icon is written only when it changes.
  void UpdateStatusBar(int);
  // The icon number of the active text session's result, its result text into `text`; -1 (the
  // text left alone) without an active session with session data.
  int SetStatusBarBMP(wxString* text);
  void OnStop(twSessionTabAccess* session) override;
  void ForceToStopCompare(int how) override { ForceToStopCompare(how != 0); }

  // ---- Menu bar and accelerators ----
  // Both command tables refilled from the command table (id name -> command record text).
  void InitToolbarAndMenuCommandTables();
  // Custom labels from commands.xml into the tables; its shortcuts become the accelerators.
  void LoadCommandsXML();
  // The menu bar from MenuConfig.xml: 1 when the file cannot be read, else 0.
  unsigned char CreateMenuBar();
  void AddMenu(_xmlNode* first, wxMenu* menu);
  // The key text of the configured key map.
  wxString GetKeyString(const wxString& text) const;
  void TWxSetAccelTable(std::list<twAccelEntry>& list);
  void FillMenuIndexes(std::vector<wxString>& indexes);
  int GetMenuIndex(const wxString& label) const;
  void DeleteMenubars(bool alsoCachedItems);
  void DeleteMenus(wxMenu* menu);
  void ResetMenuBar();
  // The mode-dependent menus brought up to the active session, then the accelerators.
  void TWxUpdateAppMenuBar();
  void EnableOptionMenuItems(int mode, bool hasSession);
  void LoadFileMenu();
  void LoadOptionsMenu();
  void LoadOptionsBinaryMenu();
  void LoadFolderSyncSessionMenu();
  void LoadViewMenu();
  void AddToolbarMenu(wxMenu* menu);
  void AddThemesToMenuBar();
  void UpdateToolbarMenu() {}
  void UpdateCompareModePage(const int& mode);
  bool OnUpdateFilePrintPreview() const;
  bool OnUpdatePrintResult() const { return OnUpdateFilePrintPreview(); }
  bool AllToolbarsShown() const;
  // Small (false) or large toolbar images at the display scale, then the toolbars rebuilt.
  void ChangeToolbarImageSize(bool large);
  // Forgets the Merge menu kept off the menu bar, deleting it, before the menus are replaced.
  void DropMergeMenu();
  // The toolbar manager when toolbars were made (not owned), else null.
  void SetToolbarManager(CToolbarManager* manager) { m_pToolbarManager = manager; }
  CToolbarManager* GetToolbarManager() const { return m_pToolbarManager; }
  const std::map<wxString, wxString>& GetMenuCommandTable() const { return m_MenuCommands; }
  const std::list<twAccelEntry>& GetAccelList() const { return m_AccelList; }
  // The snapshot of the active session and window switches the update rules read.
  twUpdateState TakeUpdateState() const;
  // Commands that modeless dialogs may use while they have the focus.
  bool ProcessEvent(wxEvent& event) override;

 protected:
  // Commands and updates are the main window's own: they are not offered to the active session
  // tab first.
  bool TryBefore(wxEvent& event) override;

 public:

  // ---- Handlers (public for the tests that drive them) ----
  void OnCloseWindow(wxCloseEvent& event);
  void OnExit(wxCommandEvent& event);
  void OnCloseActiveSession(wxCommandEvent& event);
  void OnCloseAllSessions(wxCommandEvent& event);
  void OnCloseAllExceptThis(wxCommandEvent& event);
  void OnMenuCommand(wxCommandEvent& event);
  void OnNewSessionWebviewClick(wxWebViewEvent& event);
  wxWebView* MakeNewSessionPage();
  // A progress text waiting to be shown is outdated (a text is set in its pane, or the bar is
  // cleared).
  void ForgetQueuedProgress();
  // Shows the queued progress text unless the pane was set since it was queued.
  void ShowQueuedProgress(unsigned sets);
  void OnNotebookPageChanged(wxAuiNotebookEvent& event);
  void OnNBChildFocusChanged(wxChildFocusEvent& event);
  void OnNotebookBackgroundDblClick(wxAuiNotebookEvent& event);
  void OnOutputWinRClick(wxMouseEvent& event);
  void OnOutWndChanged(wxAuiNotebookEvent& event);
  void OnStopCompare(wxCommandEvent& event);
  void OnActivate(wxActivateEvent& event);
  // Closes the file of the frame the user last clicked in the active text session.
  void OnFileClose(wxCommandEvent& event);
  // The Options menu's four ignore check items: the active text session's switch; the Go button
  // asks for a new compare when everything is loaded. New sessions keep the stored defaults.
  void OnIgnoreOptionToggle(wxCommandEvent& event);
  void OnUpdateDefaultCommand(wxUpdateUIEvent& event);
  void OnUpdateMenusForTabSwitch(wxCommandEvent& event);
  void OnRefreshCmd(wxCommandEvent& event);
  void OnGo(wxCommandEvent& event);
  void OnTextMode(wxCommandEvent& event);
  void OnNewSession(wxCommandEvent& event);
  void OnOpenFirst(wxCommandEvent& event);
  void OnOpenSecond(wxCommandEvent& event);
  void OnSynchronize(wxCommandEvent& event);
  void OnNextSessionTab(wxCommandEvent& event);
  void OnPreviousSessionTab(wxCommandEvent& event);
  void OnMaximizePane(wxCommandEvent& event);
  // Switches the difference maps of a text session between scaled and scrollable.
  void OnScaledScrollable(wxCommandEvent& event);
  // Cut, Copy, Paste and Undo on the focused path box; passed on without one.
  void OnTextFieldCommand(wxCommandEvent& event);
  void OnAbout(wxCommandEvent& event);
  void OnSaveResultInUnicode(wxCommandEvent& event);
  // Writes the active session's report of the rows its panes show.
  void OnSaveResult(wxCommandEvent& event);
  // Printing: previews of the result or of one side, prints, page setup.
  void OnPrintPreview(wxCommandEvent& event);
  void OnPreviewSide(wxCommandEvent& event);
  void OnPrintResult(wxCommandEvent& event);
  void OnPrintSide(wxCommandEvent& event);
  void OnPrintSetupConfig(wxCommandEvent& event);
  // The stored print settings as the frame's print data and page setup (while "Restore Printer
  // Settings" is on).
  void RestorePrintSettings();
  // Prints the active session: 0 the result, 1 to 3 a side's file.
  void PrintFile(int what, bool prompt);
  // The print dialog's page range and copies; the first fault is reported.
  static bool ValidatePrintResult(int fromPage, int toPage, int copies);
  // What a confirmed page setup leaves: the frame's print data and page setup, and the settings.
  void ApplyPageSetup(wxPageSetupDialogData& chosen);
  wxPrintData* GetPrintData() const { return m_pPrintData.get(); }
  wxPageSetupDialogData* GetPageSetupData() const { return m_pPageSetupData.get(); }
  void OnResetColumnWidth(wxCommandEvent& event);
  void OnShowHideToolbar(wxCommandEvent& event);
  void OnChooseTheme(wxCommandEvent& event);
  void OnShowAllToolbars(wxCommandEvent& event);
  void OnSmallIcons(wxCommandEvent& event);
  void OnLargeIcons(wxCommandEvent& event);
  // Icons and Text, Icons Only, Text Only: the Main toolbar's button style.
  void OnButtonStyle(wxCommandEvent& event);
  // Re-themes every themed window after the theme library's current theme changed, and gives
  // the open sessions the theme's font.
  void ApplyNewTheme();
  // The compare font again for the open sessions of a mode family (3 or 4 text, 5 or 6 binary).
  void ApplyFontChangeToOpenSessions(int mode);
  // After the Preferences dialog: the settings saved (only when `changed`) and passed on to the
  // open sessions; the menus rebuilt when `rebuildMenus`.
  void ComittConfigurationChanges(bool changed, bool rebuildMenus);
  bool IndicatesDifferences() const { return m_bIndicateDifferences; }
  // The session tabs not yet closed, in page order; untouched without a notebook.
  void GetOpenSessionList(std::list<twMDIChildFrame*>& sessions) const;
  // Queues a close request as the window's close box sends it.
  void TWxPostCloseEvent();
  void OnOnlineHelp(wxCommandEvent& event);
  void OnUserForumsSupport(wxCommandEvent& event);
  void OnCheckForUpdates(wxCommandEvent& event);
  // The merges between sides: in a folder session a merge into a compressed file is refused.
  void OnMergeInto(wxCommandEvent& event);
  // MenuConfig.xml's path with "~Tmp0" appended gets the default menus followed by the user's
  // own; false when the user's file cannot be read or holds no line.
  bool RestoreDefaultMenuBarPlusUserMenuBar();
  bool ReadXMLNodeToString();
  void RemoveAllUserMenuBar() {}
  // The browser-view pop-ups: the frame toggles of the active text session, and the open items.
  void OnToggleBrowserViewTBar(wxCommandEvent& event);
  void OnUpdateToggleBrowserTBar(wxUpdateUIEvent& event);
  void OnOpenFileInBrowser(wxCommandEvent& event);
  twBrowserToggles BrowserToggles() const;
  // Brings the Merge menu in line with the active session tab: puts it back or takes it off,
  // names its items after the frames they work between, adds and removes accept items.
  void LoadMergeMenu();
  // Commands that act elsewhere or not at all: passed on to the catch-all.
  void OnPassOn(wxCommandEvent& event) { event.Skip(); }
  // Specific update rules.
  void OnUpdateDisable(wxUpdateUIEvent& event);
  void OnUpdateToolbarsMenu(wxUpdateUIEvent& event);
  void OnUpdateUITheme(wxUpdateUIEvent& event);
  void OnUpdateShowAllToolBars(wxUpdateUIEvent& event);
  void OnUpdateIconSize(wxUpdateUIEvent& event);
  void OnUpdateButtonStyle(wxUpdateUIEvent& event);
  void OnUpdateSynchronizedScroll(wxUpdateUIEvent& event);
  void OnUpdateUnlessLocked(wxUpdateUIEvent& event);
  void OnUpdateNewTextModeSessionPopup(wxUpdateUIEvent& event);
  void OnUpdateFolderSyncPopup(wxUpdateUIEvent& event);

  // ---- Session tab menu, mode pop-ups, remote items (twSessionMenus.cpp) ----
  // The context menu of the tab the event names (the session gets the focus first).
  void OnNotebookTabRightUp(wxAuiNotebookEvent& event);
  // That menu for a notebook of `pageCount` pages; the caller owns it.
  static wxMenu* BuildSessionTabMenu(int pageCount);
  void OnNBRMouseUp(wxMouseEvent& event) { event.Skip(); }
  // Closing and deleting entry points with nothing to do in this program.
  void OnClose1() {}
  void OnClose2() {}
  void OnClose3() {}
  bool CloseFrame(int, int) { return true; }
  void OnDeleteFileOrFolder() {}
  void DeleteFileFromDisk(int, int, bool) {}
  int GetUpdateSecureDeleteFOFState(int) { return 0; }
  // The mode pop-ups of the Session toolbar (the text one shows nothing); the caller owns a
  // built menu. The folder synchronisation menu needs an active session.
  wxMenu* BuildModePopup(int kind) const;
  void ShowNewTextModeSessionPopup() {}
  void ShowNewBinaryModeSessionPopup();
  void ShowNewFolderModeSessionPopup();
  void ShowNewFolderSyncModeSessionPopup();
  void OnNewBinarySessionPopUp(wxCommandEvent&) { ShowNewBinaryModeSessionPopup(); }
  void OnNewFolderSessionPopUp(wxCommandEvent&) { ShowNewFolderModeSessionPopup(); }
  bool UpdateBrowserView(bool& handled, int) {
    handled = false;
    return false;
  }
  void FolderSyncSession(twMDIChildFrame*, const wxString&, const wxString&) {}
  bool IsFindDuplicateShown() const { return false; }
  // The compare items of a remote item's menu: load into a frame or a new session.
  void OnNetMenuEvent(wxCommandEvent& event);
  // Loads a path into pane 1..3 of the active text session; kind 0 file, 1 folder, negative
  // classified (a file here). A folder for a file session or the reverse is refused with a warning.
  void LoadFileToFrame(int pane, const wxString& path, const wxString& secondPath, int kind);
  // A new tab for the path: folder, text (by the text extensions) or binary; a text file is
  // loaded into its first pane. The three-way form loads nothing.
  void LoadFileToNewSession(const wxString& path, bool isFolder, const wxString& secondPath);
  void LoadFileToNew3WaySession(const wxString& path, bool isFolder, const wxString& secondPath);
  void OnShowFileInBrowser(wxCommandEvent& event);
  bool ConvertToNetLibPath(const wxString& first, const wxString& url, const wxString& third, wxString& result);
  bool ConvertShortURLToLongURL(const wxString& url, const wxString& second, wxString& result);

  // ---- Session queries and single settings (twSessionMenus.cpp) ----
  wxString GetSessionSettings() const;
  std::list<wxString> GetAllOpenSessionsSettings() const;
  // Each call gives every session a new identifier.
  std::list<stSessionProp_Instances> GetAllOpenSessionsProp_Instance();
  wxString GetFolderDateTimeFormat() const;
  bool GetEnableStripesSetting() const;
  bool GetResetColWidth() const;
  void SetResetColWidth(bool on);
  bool GetFileFolderIcon() const;
  bool GetDisplayRootDirectories() const;
  bool TextModeInResult() const;
  wxString IgnoreFoldersFileTypes() const;
  bool GetBinaryLineNumbersVisibility() const;
  void SetFilePreviewAutoHide(bool on);
  bool GetFilePreviewAutoHide() const { return m_bFilePreview; }
  int GetDecimalOffset() const { return 16; }
  // False while a session runs a compare.
  bool CanChangeIgnore() const;
  bool GetFMSFilteringState(int, int&) const { return false; }
  void ChangeFMSFiltering(int, bool, bool) {}
  void ToggleFolderShowItemState(int) {}
  void UpdateFolderLegend() {}
  void UpdateLAFPreviewColorsAndFonts() {}
  void HideFilePreviewPane() {}
  void SetPreviewText(const wchar_t*, bool) {}
  void ShowAll(int) {}
  void ShowDiff(int) {}
  void ShowMatch(int) {}

  // ---- Command groups, the browser toggles menu, help index ----
  // The command table's records by translated group, and the sorted group names.
  void CreateCommandsGroupMap();
  const std::multimap<wxString, wxString>& GetCommandsGroupMap() const { return m_CommandsGroupMap; }
  const wxArrayString& GetCommandGroupNames() const { return m_CommandGroupNames; }
  // With a toolbar manager, the frame toggles of a text session appended to `menu` (a new one
  // when null), shown below the mouse unless `buildOnly`.
  void ShowToggleBrowserMenu(int mode, wxMenu* menu, bool buildOnly);
  void OnIndex(wxCommandEvent& event);

  // ---- Edit and View commands (twEditViewCommands.cpp) ----
  void OnNextDifference(wxCommandEvent& event);
  void OnPreviousDifference(wxCommandEvent& event);
  void OnNextDifferenceCharacters(wxCommandEvent& event);
  void OnPreviousDifferenceCharacters(wxCommandEvent& event);
  void OnGoToLineColumn(wxCommandEvent& event);
  void OnSelectAll(wxCommandEvent& event);
  void OnEditFind(wxCommandEvent& event) {}
  void OnPreferences(wxCommandEvent& event);
  void OnAll(wxCommandEvent& event);
  void OnDifferences(wxCommandEvent& event);
  void OnMatching(wxCommandEvent& event);
  void OnCenterOnDifferences(wxCommandEvent& event);
  void OnOutputWindow(wxCommandEvent& event);
  void OnWorkspaceManager(wxCommandEvent& event);
  void OnLineNumbers(wxCommandEvent& event);
  void OnActiveLineWindow(wxCommandEvent& event);
  void OnToggleWordWrap(wxCommandEvent& event);
  void OnVerticalLayout(wxCommandEvent& event);
  void OnHorizontalLayout(wxCommandEvent& event);
  void OnSynchornizedVerticalScroll(wxCommandEvent& event);
  void OnSynchornizedHorizontalScroll(wxCommandEvent& event);
  void OnSynchornizedBottomScroll(wxCommandEvent& event);
  // Commands with nothing to do in this program (spaces and tabs, terminators, file preview,
  // relation lines, legend, bookmarks, deleting lines).
  void OnNothingToDo(wxCommandEvent& event) {}
  // Puts the check marks of the three show-mode items (1 all, 2 differences, 3 matching).
  void UpdateViewModePage(int mode);
  // Recomputes the active-line windows of every text session.
  void UpdateAdditionalFrames(bool unused);

 private:
  void Init();
  // The window icons: the program's image at 16, 32, 48 and 64 pixels.
  void SetProgramIcons();
  void PlaceWindow();
  void BuildOutputWindow();
  // Makes the output notebook's lists when they are not made yet, and writes to the first what
  // was written before.
  void MakeOutputLists();
  // Empties the current output list (and drops the writes kept for it).
  void DeleteAllOutputItems();
  void BuildStatusBar();
  void PlaceStatusBitmap();
  void OnSizeClientWindow(wxSizeEvent& event);
  void OnFrameSize(wxSizeEvent& event);
  void OnNewTextSessionCommand(wxCommandEvent& event);
  // A tab of the mode titled `title`, its mode icon on its own page.
  void NewSessionOfMode(const wxString& title, int mode);
  // Stores the window's place, its layout and the scrolling switches, and writes the settings.
  void StoreWindowState();
  // The shared step of the close commands: history, files, data, window. False when refused.
  bool CloseOneSession(twMDIChildFrame* session);
  // Closes one tab by the user's command; the last one leaves the output and status bar empty
  // and the new-session page shown. False when the session refused.
  bool CloseTabLeavingThePage(twMDIChildFrame* tab);
  // Closes the sessions in the order given; false when one refused.
  bool CloseSessions(const std::vector<twMDIChildFrame*>& sessions);
  void RemoveTempFolders();
  // Checks the session count; with 10 tabs shows the maximum-count message and answers false.
  bool RoomForASession();

  static wxString OutputPaneName();
  // The translated names of the output and places panes, as the update rules look the panes
  // up at every item of every update pass. They are translated once and again only when the
  // toolkit's translations are replaced (a new locale), so that they follow the language.
  struct PaneNames {
    const wxTranslations* source = nullptr;
    bool known = false;
    wxString output, places;
  };
  const PaneNames& UpdatePaneNames() const;
  mutable PaneNames m_paneNames;
  // Cached menu items taken off the menu bar while the active session has no use for them.
  enum MenuSlot {
    kSlotPreviewFirst, kSlotPreviewSecond, kSlotPreviewThird, kSlotPrintFirst, kSlotPrintSecond,
    kSlotPrintThird, kSlotCompareColumns, kSlotIgnoreColumns, kSlotFileIgnore, kSlotFolderFilters,
    kSlotFolderIgnore, kSlotSyncFolders, kSlotCount
  };
  // Fills the slots of the items the menu file gives (when the menu bar is built).
  void CacheMenuItems();
  // Takes an item that `menu` holds directly off it and keeps it in its slot.
  void DetachToSlot(wxMenu* menu, wxMenuItem* item, MenuSlot slot);
  bool InMenuBar(int id) const;
  void SetMirrorToggle(int id, bool on);

  static TwinlensXFrame* s_instance;
  std::map<wxString, wxString> m_MenuCommands;
  std::map<wxString, wxString> m_ToolbarCommands;
  std::list<twAccelEntry> m_AccelList;
  std::vector<wxString> m_MenuIndexes;
  wxMenuItem* m_MenuSlots[kSlotCount] = {};
  CToolbarManager* m_pToolbarManager = nullptr;
  bool m_bIndicateDifferences = true;  // "Indicate Differences in Diff View" the panes show
  wxMenuItem* m_pFirstToolbarItem = nullptr;  // the View menu's first toolbar item (not owned)
  wxMenu* m_pMergeMenu = nullptr;  // the Merge menu while it is off the menu bar
  bool m_bFilePreview = false;      // "Show Preview File" when the window was made
  std::multimap<wxString, wxString> m_CommandsGroupMap;
  wxArrayString m_CommandGroupNames;
  std::unique_ptr<wxHtmlHelpController> m_pHelpController;

  std::unique_ptr<kor::AuiManager> m_pAuiManager;
  std::unique_ptr<twNewSizeOnly> m_pNewSizeOnly;
  std::unique_ptr<wxPrintData> m_pPrintData;
  std::unique_ptr<wxPageSetupDialogData> m_pPageSetupData;
  wxTimer m_cursorTimer;
  wxStaticBitmap* m_pStatusBitmap = nullptr;
  // The session whose state the status bar showed last (not owned); set: the next refresh starts
  // from empty texts; the icon number last shown.
  twMDIChildFrame* m_pStatusSession = nullptr;
  int m_bStatusRefreshPending = 1;
  int m_nStatusIcon = -1;
  korThemes::korStatusBar* m_pStatusBar = nullptr;
  korThemes::korAuiNotebook* m_pOutputNotebook = nullptr;
  twxListBox* m_pCurrentOutput = nullptr;
  // A write made before the output lists were, with the settings it was made under.
  struct PendingOutputWrite {
    wxString text;
    OUTWINSTRUCT* record;
    bool noSeparator;
    bool append;
    bool activeOut;
    bool scrollOutput;
  };
  std::vector<PendingOutputWrite> m_PendingOutput;
  bool m_bOutputListsMade = false;
  wxWebView* m_pNewSessionPage = nullptr;
  void* m_pMemoryReserve = nullptr;
  bool m_bNewSessionShown = false;
  // The last progress text of a run not shown yet, and how often the progress pane was set.
  wxString m_strQueuedProgress;
  bool m_bProgressQueued = false;
  unsigned m_nProgressPaneSets = 0;
  // When a progress text was last shown, and the timer that shows a queued one a pace after.
  std::chrono::steady_clock::time_point m_tProgressShown;
  wxTimer m_progressTimer;
  unsigned m_nTimerPaneSets = 0;
  bool m_bScrollOutput = true;
  bool m_bWindowClosing = false;
  bool m_bSessionClosing = false;
  bool m_bApplicationClosing = false;
  bool m_bSessionsClosed = false;
  bool m_bDeferredClose = false;
  bool m_bClosePending = false;
  bool m_bExitCommand = false;
  bool m_bWindowActive = false;
};
