// The editor's main window: the document tabs, every docked pane, the status bar and the
// window's colour table. Every part of the editor reaches it through qmWin().
#pragma once
#include <wx/timer.h>
#include <wx/weakref.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "qmAuiManager.h"
#include "qmMDIParentFrame.h"
#include "qmMainCommands.h"
#include "qmMainDisplayParts.h"
#include "qmMainLayout.h"
#include "qmMainAppParts.h"

#include "qmMainDocRules.h"
#include "qmClipboards.h"
#include "qmNavigationHistory.h"
#include "qmOutputRouting.h"
#include "ToolbarStruct.h"
#include "qmMenuConfig.h"
#include "qmMenuText.h"
#include "qmQuickOpen.h"
#include "qmToolTip.h"
#include "qmWorkerThreadRegistry.h"
#include "ToolData.h"
#include "qmToolCommand.h"
#include "qmToolProcess.h"
#include "ValueTextForms.h"
#include "qmMainProjectParts.h"
#include "qmToolTip.h"
#include "qmUiRules.h"
#include "ScriptData.h"

class wxDisplay;
class wxPrintData;
class wxPrintout;
class wxIdleEvent;
class qmFindReplace;
class Taglist;
class qmDocument;
class qmGNUSortData;
class qmSortProcessRows;
class qmView;
class qmMDIChildFrame;
class FavoriteExp;
class qmOpenDocCtrl;
class wxView;
class qmViewFrameLink;
class qmSpell;
class qmTextCtrl;
class qmTextCtrlMainWindow;
class qmMainWindowLink;
class CommonFuncsHost;
class ToolData;
class korImageList;
class qmMacroRecorder;
struct qmMainMacros;
class CancelMAC;
class Macro;
class EvtData;
class FINDSTRUCT;
class UserCB;
class qmUiStateSources;
class wxDocument;
class wxAuiManagerEvent;
class qmViewPaneLocation;
class qmFunctionListWindow;
class XmlManager;
class qmTreeCtrl;
class qmDeferredPane;
class TemplateFile;
class TemplateData;
class wxListCtrl;
class qmOutputNotebook;
namespace kor {
class korCommandEvent;
struct FileItem;
class NetEventData;
}
namespace korThemes {
class korAuiNotebook;
class korAuiToolBar;
class korStatusBar;
}  // namespace korThemes

// A service that lives as long as the main window (network manager, find/replace driver,
// content-parser and code-folding threads). Until a service's own code exists the
// window holds this null one, which starts and stops without doing anything.
class qmMainService {
 public:
  virtual ~qmMainService() = default;
  // False when the service could not start.
  virtual bool Start() { return true; }
  virtual void Stop() {}
  // The network manager: true while a remote connection is active; true once every worker of a
  // stopped service has ended.
  virtual bool IsBusy() const { return false; }
  virtual bool IsShutdownComplete() const { return true; }
  // The network manager: the account manager window closed (an open remote dialog comes back).
  virtual void AccountManagerDialogClosed() {}
};

enum class qmMainServiceKind { network, findReplace, contentParser, codeFolding };

// The network manager's current values of the remote dialogs (they change while the dialogs are
// used).
struct qmRemoteDialogValues {
  bool dialogCloseAfterTransfer = true;
  wxString dialogLastAccount;
  bool dialogHideRemoteDirectories = false;
  int dialogSortType = 0;
  bool dialogSortRemoteListing = true;
  wxString browserLastAccount;
  bool browserHideRemoteDirectories = false;
  int browserRemoteSortType = 0;
  bool browserSortRemoteListing = true;
  int browserLocalSortType = 0;
  bool collapseRemoteTree = true;
};

// The places file tree as the close stores it.
struct qmPlacesTreeValues {
  wxString firstVisibleItem;
  int horizontalScrollPosition = 0;
  wxString folder;
  wxString filter;
  wxString defaultPath;
  int defaultFilter = 0;
};

// The panes, lists and dialogs whose state the main window saves and releases when it closes.
// A part that is not there answers false (or does nothing) and is skipped: its stored values
// stay as they were.
class qmMainCloseParts {
 public:
  virtual ~qmMainCloseParts() = default;
  // The open files (remote ones by their remote address) and the tab layout.
  virtual bool GetOpenFilesAndPerspective(wxArrayString& files, wxString& perspective) {
    (void)files, (void)perspective;
    return false;
  }
  // Asked when the network manager is busy: wxYES stops the connections and closes.
  virtual int AskStopConnections(const wxString& message, const wxString& caption);
  // The question whether changed macros are to be saved.
  virtual void PromptMacroSave() {}
  virtual void StopFunctionList() {}
  virtual bool GetRemoteValues(qmRemoteDialogValues& values) { (void)values; return false; }
  virtual bool GetPlacesValues(qmPlacesTreeValues& values) { (void)values; return false; }
  // The open project's file; false when no project is open.
  virtual bool GetActiveProject(wxString& path) { (void)path; return false; }
  // Closes the open project (which saves its own files).
  virtual void CloseProject() {}
  // The name of the toolbar configuration in use.
  virtual bool GetToolbarConfig(wxString& name) { (void)name; return false; }
  // The favourites pane: its file list and its list of lists; SaveFavoriteNodeState keeps its
  // open nodes.
  virtual bool GetFavorites(wxArrayString& favoriteFiles, wxArrayString& fileList) {
    (void)favoriteFiles, (void)fileList;
    return false;
  }
  virtual void SaveFavoriteNodeState() {}
  // The bookmark list, the places list and the XML manager write their own settings.
  virtual void SaveBookmarkList() {}
  virtual void SavePlaceList() {}
  virtual void SaveXmlManager() {}
  // The window's last quick-open folder.
  virtual bool GetQuickOpenLastPath(wxString& path) { (void)path; return false; }
  // The list-lines, find/replace, tags-found and encryption-status dialogs go away.
  virtual void DestroyToolDialogs() {}
};

// An external tool process started from the main window.
struct qmExternalProcessEntry {
  long pid = 0;
  wxString command;
};

// The open-documents panel as the main window keeps it: one item per view.
class qmOpenDocPanel {
 public:
  virtual ~qmOpenDocPanel() = default;
  virtual bool HasView(wxView* view) = 0;
  // Appends an item for the view and selects it; the items keep their order until Sort.
  virtual void AppendView(wxView* view, const wxString& label) = 0;
  // Appends an item for the view, selects it and sorts the items.
  void AddView(wxView* view, const wxString& label) {
    AppendView(view, label);
    Sort();
  }
  virtual bool RemoveView(wxView* view) = 0;
  // Selects the view's item and unselects every other.
  virtual void SelectView(wxView* view) = 0;
  virtual std::vector<wxView*> Views() = 0;
  virtual void Relabel(wxView* view, const wxString& label) = 0;
  // Gives every view's item the label `labelOf` names for it.
  virtual void RelabelAll(const std::function<wxString(wxView*)>& labelOf) {
    for (wxView* view : Views()) Relabel(view, labelOf(view));
  }
  virtual void Sort() = 0;
};

// The code-folding thread as the main window asks it.
class qmCodeFoldingRequests {
 public:
  virtual ~qmCodeFoldingRequests() = default;
  virtual void SendRestartParser(qmDocument* document, bool flag) = 0;
  // Returns once the thread no longer uses the text control, which is about to go.
  virtual void ReleaseTextControl(qmTextCtrl* control) { (void)control; }
  // Copies the last analysis (fold line pairs) into `lines` under the thread's lock; the name
  // of the file analysed, empty when there is no result.
  virtual wxString GetReturnValue(std::vector<long long>& lines) {
    lines.clear();
    return wxString();
  }
};

// The function list pane as the documents reach it.
class qmFunctionListPane {
 public:
  virtual ~qmFunctionListPane() = default;
  virtual bool IsShown() = 0;
  virtual void RefreshFunctionList() = 0;
  // The caret moved to a line (1-based).
  virtual void Sync(long long line) = 0;
};

// The XML manager pane: its settings, its cache of parsed documents and the handler that
// carries out a queued action.
class qmXmlManagerPane {
 public:
  virtual ~qmXmlManagerPane() = default;
  virtual bool IsShown() = 0;
  virtual bool AutoParse() = 0;
  // Whether the document counts as XML (`extra`: the view asked for a parse).
  virtual bool ParseExt(qmDocument* document, bool extra) = 0;
  // Whether a cached result exists for the file; its flag in `flag`.
  virtual bool IsCacheFor(const wxString& path, bool& flag) = 0;
  virtual wxEvtHandler* GetActionHandler() = 0;
};

// The bookmark list pane.
class qmBookmarkListPane {
 public:
  virtual ~qmBookmarkListPane() = default;
  virtual bool IsShown() = 0;
  virtual void LoadListCtrl(int mode) = 0;
};

// The toolkit's clipboard (GTK's CLIPBOARD selection) as clipboard 0.
std::unique_ptr<qmSystemClipboard> qmMakeToolkitClipboard();

// The find dialog's status label as the output events reach it.
class qmFindStatusLabel {
 public:
  virtual ~qmFindStatusLabel() = default;
  virtual bool IsShown() = 0;
  virtual void SetStatus(const wxString& text) = 0;
  // A find or replace in files ended: the dialog's in-files buttons work again.
  virtual void InFilesStopped() {}
};

// The clipboard history pane: one entry per copy.
class qmClipboardHistoryPane {
 public:
  virtual ~qmClipboardHistoryPane() = default;
  virtual void AppendClipHist(const wxString& sourceName, size_t size, const wxString& text) = 0;
};

// The network manager and its remote tree as the main window reaches them.
class qmMainRemoteNetwork {
 public:
  virtual ~qmMainRemoteNetwork() = default;
  // Queues a download of a remote path for an account (empty local target: the engine's own
  // temporary folder); false when the account does not exist or cannot download.
  virtual bool OpenFile(const wxString& localTarget, const wxString& remotePath, const wxString& account,
                        const wxString& requestId) = 0;
  // The remote tree of the "Remote" page; null until it exists.
  virtual wxWindow* GetTreeWindow() = 0;
  // Makes the remote tree on `parent` the first time (later calls give the same tree); null when
  // this network has none.
  virtual wxWindow* MakeTreeWindow(wxWindow* parent) { return nullptr; }
  // The tree loads the accounts.
  virtual void LoadTree() = 0;
  // The tree finds the account an address belongs to and opens the path in it: false when no
  // account matches or its download cannot be started.
  virtual bool LookupAndOpenRemotePath(const wxString& address) = 0;
  // The entry under a point of the tree: false when no item is there; `onButton` when the point
  // is on the item's expand button, `icon` its normal image when it has one.
  virtual bool HitEntry(const wxPoint& point, kor::FileItem& item, bool& onButton, wxBitmap& icon) = 0;
  // Shows the account manager over `parent`, modeless; false when it cannot be shown (no
  // accounts loaded, or no account manager in this network).
  virtual bool ShowAccountManager(wxWindow* parent) { return false; }
  // Shows the transfer queue over `parent`; false when this network has none.
  virtual bool ShowTransferQueue(wxWindow* parent) { return false; }
  // The transfer queue control, made on `parent` the first time (later calls give the same
  // control); null when this network has none.
  virtual wxWindow* MakeQueueWindow(wxWindow* parent) { return nullptr; }
  // Shows the remote Open dialog over `parent`; false when there is none.
  virtual bool ShowOpenDialog(wxWindow* parent) { return false; }
  // Shows the two-pane remote browser over `parent`, modeless; false when there is none.
  virtual bool ShowBrowser(wxWindow* parent) { return false; }
  // Shows the remote Save As dialog for a document's working file, the remote path it was opened
  // from (its folder is proposed), its name and its account; false when there is none.
  virtual bool ShowSaveAsDialog(wxWindow* parent, const wxString& localFile, const wxString& remotePath,
                                const wxString& name, const wxString& account) {
    return false;
  }
};

// The File View tree of the workspace pane.
class qmFileViewTree {
 public:
  virtual ~qmFileViewTree() = default;
  virtual void ReadFolder(const wxString& path) = 0;
  virtual void SelectPath(const wxString& path) = 0;
};

// The bookmark list's row highlight.
class qmBookmarkHighlight {
 public:
  virtual ~qmBookmarkHighlight() = default;
  virtual bool HighlightBMKLine(const qmViewPaneLocation& location, long long line) = 0;
};

class dlgEncryptFileStatus;

class qmMain : public qmMDIParentFrame, public qmMenuModels {
 public:
  static const wxString mainToolBarName;

  qmMain(qmDocManager* manager, wxFrame* parent, int id, const wxString& title, const wxPoint& pos,
         const wxSize& size, long style);
  ~qmMain() override;

  // False (after its log line) when the frame window could not be made; nothing else is made then.
  bool Create(qmDocManager* manager, wxFrame* parent, int id, const wxString& title, const wxPoint& pos,
              const wxSize& size, long style);
  bool IsCreated() const { return created_; }
  kor::AuiMDIClientWindow* OnCreateClient() override;

  qmAuiManager& GetAuiManager() { return aui_; }
  korThemes::korAuiNotebook* GetWorkspace() const { return workspace_; }
  korThemes::korStatusBar* GetQmStatusBar() const { return statusBar_; }
  // The pane window registered under `name`; null for an unknown name.
  wxWindow* GetPaneWindow(const wxString& name);

  void SetCurrentWorkFramePage(unsigned page);
  void ActivateCurrentView();

  // ---- colours ----
  void InitColors();
  void SaveColors();
  void SetWindowColors(unsigned* unused, unsigned* table);
  // One pane's window in the pane colours of `table`.
  void ColorPaneWindow(wxWindow* pane, const unsigned* table);
  unsigned GetColor(int slot) const { return slot < 0 ? 0 : colors_[slot]; }
  void SetColor(int slot, unsigned colour) { colors_[slot] = colour; }
  unsigned IsColorSet(int slot) const { return slot < 0 ? 0 : colors_[slot + qmColorSlotCount]; }
  void SetColorSet(int slot, unsigned flag) { colors_[slot + qmColorSlotCount] = flag; }

  void ApplyNewTheme();
  void UpdateAllSettings();

  // ---- documents in tabs, accelerators ----
  // Set while the open files of the last session are restored: tab changes announce nothing,
  // and the status bar is filled once, for the view current at the end.
  void SetRestoringOpenFiles(bool on);
  // The accelerators of the application's key table (none when no table is registered).
  void InitAcceleratorTable();
  // Whether scripts report their progress in the status bar.
  bool GetShowScriptStatus() const { return showScriptStatus_; }
  void SetShowScriptStatus(bool show) { showScriptStatus_ = show; }

  // ---- documents, child frames, titles and the status bar ----
  using qmMDIParentFrame::SetTitle;
  // A new document tab for the view; "Edit" and a running number as its first title.
  qmMDIChildFrame* CreateChildFrame(qmDocument* document, qmView* view);
  // The window title of the view's document (null: the manager's current document).
  void SetTitle(wxView* view);
  void UpdatingViewTitle(wxView* view, wxWindow* frame);
  // A document tab became current (also when open files are restored).
  virtual void ActivatingView(wxView* view);
  void ClosingView(wxView* view);
  // The open-documents panel (null until it exists).
  void SetOpenDocPanel(qmOpenDocPanel* panel) { openDocPanel_ = panel; }
  wxString OpenDocTitle(wxView* view);
  void OpenDocAddView(wxView* view);
  bool OpenDocRemView(wxView* view);
  void OpenDocSelect(wxView* view);
  void OpenDocUpdate();
  // The open project's file (empty without one), shown in the window title.
  void SetProjectPathSource(std::function<wxString()> source) { projectPathSource_ = std::move(source); }
  // The content-parser and code-folding threads (null until they exist).
  void SetParseQueue(qmParseRequestQueue* queue) { parseQueue_ = queue; }
  void SetCodeFolding(qmCodeFoldingRequests* folding) { codeFoldingRequests_ = folding; }
  // The function list, XML manager and bookmark list panes (null until each exists).
  void SetFunctionListPane(qmFunctionListPane* pane) { functionListPane_ = pane; }
  void SetXmlManagerPane(qmXmlManagerPane* pane) { xmlManagerPane_ = pane; }
  void SetBookmarkListPane(qmBookmarkListPane* pane) { bookmarkListPane_ = pane; }
  // Queues the XML manager's parse (or clearing) of the document when its rule asks for one.
  void ProcessXml(qmDocument* document, bool force, bool extra);
  // Returns once the code-folding thread has let go of a text control that is going away.
  void NotifyTextControlDeletion(qmTextCtrl* control);
  // With synchronised scrolling on, every editor view applies a vertical scroll.
  void SyncScroll(int type, long long position);
  // The function list follows the caret to a line (1-based).
  void SyncFunctionList(long long line);
  // Set by the application once its start-up is complete: analyses start from then on.
  void SetStartupComplete(bool done) { startupComplete_ = done; }
  void ParseFile(const wxString& path);
  // A request with the document's start offset, terminators, encoding and language.
  void ParseFile(const ContentParserInput& input);
  void AbortParseFile(const wxString& path);
  // Parse requests wait until the window is first drawn (or, for a window that is not drawn
  // soon, e.g. one the window manager keeps minimized, for `kParseHoldMaxMs` at most), then go
  // to the parser in the order made; a window that is destroyed undrawn parses nothing.
  void HoldParsesUntilFirstDraw();
  static constexpr int kParseHoldMaxMs = 2000;
  bool ParsesHeld() const { return parseRequests_.Held(); }
  void InitiateCFAnalysis(qmDocument* document, bool flag);
  void InitiateCFAnalysisOnIdle(wxView* view);
  // Brings the view forward with the caret at the 1-based line and column.
  void ActivateGoToLineCol(wxView* view, long long line, long long column);
  // The current editor view's file path (`full` false: only name and extension).
  wxString GetCurrentViewPath(bool full);
  void SaveAll();
  // The Save All command: every modified document is saved.
  void OnSaveAll(wxCommandEvent& event);
  // The script list pane (qmMainScriptList.cpp): one row per script of the "Scripting"
  // settings; a double click runs the row's script, the right click offers the pane's commands.
  void OnViewScriptList(wxCommandEvent& event);
  void OnScriptRightClick(wxListEvent& event);
  wxWindow* CreateScriptListWindow();
  // The pane's list, made now when it is not made yet.
  wxListCtrl* GetScriptListCtrl();
  // Reads the scripts of the settings and binds their keys; the list, when made, shows them.
  void InitScriptList();
  void ClearScriptList();
  // Writes the pane's scripts, in row order, into the "Scripting" settings.
  void ScriptListToCfg();
  // The Scripts dialog; after OK the pane, the script keys and the menu bar follow the settings.
  void OnScripts(wxCommandEvent& event);
  // The pane's Add, Edit and Remove Script commands.
  void AddScriptToList();
  void EditScriptOfRow(int row);
  void RemoveScriptOfRow(int row);
  void RestoreHotKey(const ScriptData& script, bool restoreDefault);
  void RunScriptFromList();
  int SelectedScriptRow() const;
  const ScriptData* ScriptOfRow(int row) const;
  wxListCtrl* scriptList_ = nullptr;
  std::vector<std::unique_ptr<ScriptData>> scriptData_;
  // The "&XML Manager" command shows or hides the pane, then asks it to show the current
  // document (qmMainXmlManager.cpp).
  void OnXmlManager(wxCommandEvent& event);
  // The XML manager's commands on its current node, and its label and grid edits.
  void OnXmlCommand(wxCommandEvent& event);
  void OnXmlEditNode(kor::korCommandEvent& event);
  void OnUpdateFavorites(wxCommandEvent& event);
  // The macro editor, the macro management dialog, the two macro start-up dialogs, the macro
  // list pane and its context menu (qmMainMacroDialogs.cpp).
  void OnMacroEdit(wxCommandEvent& event);
  void OnMacroModify(wxCommandEvent& event);
  void OnCfgMacLoadOpenSave(wxCommandEvent& event);
  void OnCfgMacAutoLoadOS(wxCommandEvent& event);
  void OnViewMacroList(wxCommandEvent& event);
  void OnMacroRightClick(wxListEvent& event);
  // Refills the macro list pane from the macro store.
  void UpdateMacroList();
  // The macro list, made now when its pane has not been shown yet.
  class wxListCtrl* GetMacroListCtrl();
  // The pane's selected row, -1 when none.
  int SelectedMacroRow() const;
  // Removes macro `index` of the store with its hot key and options.
  void DeleteMacro(int index);
  // Loads the start-up macro file and plays the start-up macro from it.
  void AutoLoadPlayMacro();
  // The store the macro editor made when the window had none; the macro Play repeats.
  void AdoptMacroFile(class qmMacroFile* store);
  void SetLastMacroIndex(int index);
  // Script commands (qmMainScriptCommands.cpp): the script files run one after another under the
  // script run dialog, with their outcome in the output window; Run Active Script runs the
  // active document's saved file.
  void RunScripts(const wxArrayString& paths);
  void OnPlayActiveScript(wxCommandEvent& event);
  // The current view is told when a script starts and when it ends (it ignores the keyboard
  // meanwhile); nothing once the window is closed.
  void SetScriptStatus(bool running);
  bool GetScriptStatus() const { return scriptRunning_; }
  // Tells the current view that a macro or script run begins, or that it ends: the end reaches
  // the view the run began in too, when that is still open and no longer current. `begun`
  // keeps the view told at the beginning.
  void TellPlaybackView(bool begin, wxWeakRef<wxEvtHandler>& begun);
  // The templates (qmMainTemplateList.cpp): the list the template store delivers at start-up,
  // the "Template List" pane showing their names, the expansion of a template's tags and the
  // commands inserting template k (id ID_INSERTTEMP0 + k) at the caret and showing the pane.
  TemplateFile* InitTemplates();
  void InitTemplateList();
  std::vector<TemplateData*> GetTemplateData() const { return templateData_; }
  void SetTemplateData(const std::vector<TemplateData*>& list);
  void ProcessTemplateStr(wxString& text);
  wxString ParseTimeStr(const wxString& format);
  wxString ParseDateStr(const wxString& format);
  // The first selected row of the "Template List" pane, -1 when none.
  int SelectedTemplateRow() const;
  // Records the insertion of template `index` in the macro being recorded.
  void AddFuncInsertTemplate(int index);
  void OnInsertTemplate(wxCommandEvent& event);
  void OnViewTemplateList(wxCommandEvent& event);
  wxWindow* CreateTemplateListWindow();
  // The pane's mouse: a double click inserts the selected template; the right button's release
  // opens its menu ("Insert Template" while a row is selected, "Display/Modify Templates").
  void OnTemplateDblClick(wxMouseEvent& event);
  void OnTemplateRClick(wxMouseEvent& event);
  // Expands `text`, inserts it at the caret(s) of `view` and puts the caret where its first "^"
  // was (that "^" is not inserted).
  void InsertTemplateText(qmView* view, const wxString& text);
  // The template list dialog over `parent` on row `selection` (-1: the first); true on OK.
  bool EditTemplates(wxWindow* parent, int selection);
  // The template dialogs (the window's own unless others were set).
  qmTemplateCommands& TemplateCommands();
  // The template store takes a copy of the template list and writes it; a window that read no
  // store at start-up makes an XML one.
  void FlushTemplateStore();

 private:
  TemplateFile* templateFile_ = nullptr;
  std::vector<TemplateData*> templateData_;
  wxListCtrl* templateList_ = nullptr;
  std::unique_ptr<qmTemplateCommands> ownTemplateCommands_;
  // The Set Column Markers dialog when none was given.
  std::unique_ptr<qmColumnMarkersDialog> ownColumnMarkersDialog_;

 public:
  // The remote account manager command (qmMainRemoteCommands.cpp): the network manager's account
  // manager over this window, modeless, no account preselected; always true.
  bool HandleNetAccountManager();
  void OnNetAccountManager(wxCommandEvent& event);
  // The remote browser command: the network manager's two-pane browser over this window,
  // modeless, on its last account; always true.
  bool HandleNetBrowse();
  void OnNetBrowse(wxCommandEvent& event);
  // The remote Open and Save As dialogs of the network manager, and what their transfers report:
  // a file fetched for opening (13014) and a finished upload (13015).
  bool HandleNetOpen();
  void OnNetOpen(wxCommandEvent& event);
  bool HandleNetSaveAs();
  void OnNetSaveAs(wxCommandEvent& event);
  void OnNetFileOpen(kor::korCommandEvent& event);
  void OnNetFileSave(kor::korCommandEvent& event);
  // A recent remote file (position `index` of the remote history) is fetched through the network;
  // it opens when its download arrives. Always true.
  bool HandleRemoteMRUFile(int index);
  void OnRemoteMRUFile(wxCommandEvent& event);
  // The transfer queue command and the network's log lines and account notices
  // (qmMainRemoteQueueCommands.cpp).
  void OnShowRemoteQueue(wxCommandEvent& event);
  void OnNetLogging(kor::korCommandEvent& event);
  void OnNetAccountEvent(kor::korCommandEvent& event);
  // The macro commands (qmMainMacroCommands.cpp): recording (with and without the definition
  // step), playing the remembered macro, loading, appending and saving macro files, removing
  // every macro and the two macro toggles. While a macro is recorded, the recorder appends one
  // command record per recordable action; while one plays, the recorder takes nothing.
  void OnMacroRecord(wxCommandEvent& event);
  void OnMacroStopRecord(wxCommandEvent& event);
  void OnQuickRecord(wxCommandEvent& event);
  void OnMacroPlay(wxCommandEvent& event);
  void OnMacroPlayAny(wxCommandEvent& event);
  void OnMacroLoad(wxCommandEvent& event);
  void OnMacroLoadAppend(wxCommandEvent& event);
  void OnMacroSave(wxCommandEvent& event);
  void OnDeleteAllMacros(wxCommandEvent& event);
  void OnShowPostRecodMacroOptions(wxCommandEvent& event);
  void OnMacroWarnNotSave(wxCommandEvent& event);
  bool IsMacroRecording() const;
  bool IsQuickRecording() const;
  bool GetMacroStatus() const;
  void SetMacroStatus(bool playing);
  bool MacroNotSaved() const;
  void SetMacroNotSaved(bool changed);
  // The macro store (null while no macro was recorded or loaded), its macro count, and
  // playing macro `index` of it once (the macro hot keys).
  class qmMacroFile* GetMacroFile();
  size_t MacroCount();
  // Plays the store's macro `index` once under the macro run dialog; `allowHidden`: a macro
  // flagged to play without the dialog plays hidden, and the call returns as it starts;
  // `noParent`: the dialog has no parent window.
  void PlayMacroAt(int index, bool allowHidden = false, bool noParent = false);
  // Plays the macros under the macro run dialog (parent: this window, or none for `noParent`),
  // with their flags; `toEnd` repeats each until the end of the active file.
  void RunMacroDialog(const std::vector<Macro*>& list, const std::vector<uint32_t>& flags, bool toEnd,
                      bool allowHidden, bool noParent = false);
  // Carries out one request of a macro thread, here on the main thread.
  void ExecuteMacroRequest(int request, EvtData& record);
  // The macro run dialog of the run in progress; null when none.
  CancelMAC* GetActiveMacroDialog() const { return activeMacroDialog_; }
  void SetActiveMacroDialog(CancelMAC* dialog) { activeMacroDialog_ = dialog; }
  CancelMAC* activeMacroDialog_ = nullptr;
  // Asks to save changed macros; false abandons the calling operation.
  bool PromptMacroSave();
  // The recorder that views and the window's own commands record into.
  qmMacroRecorder* GetMacroRecorder();
  // The records of one find request run by the find driver.
  void AddFuncFR(int type, int command, int state, bool extend, const FINDSTRUCT& request);
  // The page setup command edits the print settings in the page setup dialog; the character
  // properties command shows the character at the caret (qmMainPageCharCommands.cpp).
  void OnPageSetup(wxCommandEvent& event);
  void OnCharProperties(wxCommandEvent& event);
  // The Open Project command: a project file chosen in the file dialog opens in the window; one
  // that does not read as a project leaves the open project as it was (qmMainProjectTree.cpp).
  void OnProjectOpen(wxCommandEvent& event);
  // The side panes (qmMainSidePanes.cpp): View ASCII Table and View Clipboard History show or
  // hide their pane; the ASCII table is made once with the panes.
  void OnViewASCIITable(wxCommandEvent& event);
  void OnViewClipList(wxCommandEvent& event);
  wxWindow* CreateAsciiTableWindow();
  wxWindow* CreateClipboardHistoryWindow();
  wxWindow* CreateBookmarkListWindow();
  // The Favorite Files dialog (qmMainSidePanes.cpp), shown modally.
  void OnFavorites(wxCommandEvent& event);
  // The encryption commands (qmMainEncryptCommands.cpp): the files chosen in the encrypt dialog
  // are saved and encrypted beside themselves, then their unencrypted files deleted or offered
  // for deletion; the files chosen in the decrypt dialog are decrypted, with Retry, Abort and
  // Abort All after a wrong pass phrase. `DecryptFile` with a path decrypts that file only
  // (`fileEditable` false fixes it in the dialog) and reports nothing; false when the dialog
  // was cancelled or the run aborted. `decrypted`, when given, receives the file that now holds
  // that file's plaintext: the one written, or the existing one the user chose to keep rather
  // than replace; it stays empty when neither (its name comes from the encrypted file's trailer,
  // so a renamed encrypted file still names the file it was made from).
  void OnEncryptFile(wxCommandEvent& event);
  void OnDecryptFile(wxCommandEvent& event);
  bool DecryptFile(wxString path, bool fileEditable, wxString* decrypted = nullptr);
  // The modeless window of an encryption or decryption run's report, made on first use.
  dlgEncryptFileStatus* GetEncryptFileStatus();

 private:
  dlgEncryptFileStatus* encryptFileStatus_ = nullptr;

 public:
  // The Project menu: a recent project opens; the open project closes, keeping its open files
  // for the next open; backup and restore do nothing.
  void OnRecentProjectOpen(wxCommandEvent& event);
  void OnCloseProject(wxCommandEvent& event);
  void OnProjectBackup(wxCommandEvent& event);
  void OnProjectRestore(wxCommandEvent& event);
  // Creating a project and editing its settings, and adding files, a folder or a group folder
  // to the open project (qmMainProjectCreate.cpp).
  void OnProjectCreate(wxCommandEvent& event);
  void OnProjectSettings(wxCommandEvent& event);
  void OnProjectAddFiles(wxCommandEvent& event);
  void OnProjectAddFolder(wxCommandEvent& event);
  void OnProjectAddGroupFolder(wxCommandEvent& event);
  void AddFolder();
  void AddGroupFolder();
  // The window commands (qmMainWindowCommands.cpp): the next or previous document tab (taken
  // down in a macro being recorded, then switched by the parent frame), the stay-on-top style,
  // the status bar, the dockable panes and the toolbars.
  void OnNextWin(wxCommandEvent& event);
  void OnPreviousWin(wxCommandEvent& event);
  void OnAlwaysOnTop(wxCommandEvent& event);
  void OnViewStatusBar(wxCommandEvent& event);
  void OnProjFrame(wxCommandEvent& event);
  void OnOutputWindow(wxCommandEvent& event);
  void OnFunctionList(wxCommandEvent& event);
  void OnBookmarkList(wxCommandEvent& event);
  void OnShowHideTB(wxCommandEvent& event);
  void OnShowAllToolBars(wxCommandEvent& event);
  // The sort commands: the stored sort settings over the current document (Sort File) or every
  // open document (Sort All Files, and merged into one result); Sort Options edits and stores
  // them first and sorts when accepted.
  void OnSortFile(wxCommandEvent& event);
  void OnSortAllFiles(wxCommandEvent& event);
  void OnSortAndMergeAllFiles(wxCommandEvent& event);
  void OnSortOptions(wxCommandEvent& event);
  // Print All: every document's first view, the print dialog only for the first document; stops
  // at the first print cancelled or failed.
  void OnFilePrintAll(wxCommandEvent& event);
  // Print Setup: the toolkit's page setup on the stored print settings, stored when accepted.
  void OnPrintSetup(wxCommandEvent& event);
  // The font commands (qmMainFontCommands.cpp): the editor, hex-mode and column-mode fonts of
  // the active document's file type chosen (`which`: ID_CHOOSE_FONT, ID_CHOOSE_HEX_FONT,
  // ID_CHOOSE_COLUMN_FONT) or made a point bigger (ID_FONT_PLUS) or smaller (ID_FONT_MINUS, not
  // below 5 points), stored and followed by every open document; and the printer font chosen.
  void OnChooseFont(wxCommandEvent& event);
  void OnChooseHexFont(wxCommandEvent& event);
  void OnChooseColumnFont(wxCommandEvent& event);
  void OnChoosePrinterFont(wxCommandEvent& event);
  void OnIncreaseFontSize(wxCommandEvent& event);
  void OnDecreaseFontSize(wxCommandEvent& event);
  void DoChooseFont(int which);
  void IncreaseDecreaseFont(int which);
  // The recent files (qmMainRecentFiles.cpp): entry `index` of the file history opens and its
  // tab comes forward; a file that is gone is reported and leaves the list. True when a
  // document opened.
  bool HandleMRUFile(int index);
  void OnMRUFile(wxCommandEvent& event);
  // A menu opening, closing or showing an item's help: nothing of the window's own to do.
  void OnMenuOpen(wxMenuEvent& event) { event.Skip(); }
  void OnMenuClose(wxMenuEvent& event) { event.Skip(); }
  void OnFrameHighlight(wxMenuEvent& event) { event.Skip(); }
  // Saves the documents auto-save applies to.
  virtual void AutoSaveAllDocuments();
  // Status bar: the pending record follows the current view; the idle flush writes it. While a
  // macro plays, the record is filled once for each pass of the event loop (its idle flush) and
  // when the playback ends, rather than for each step.
  void UpdateStatusBar(wxView* view);
  unsigned StatusBarFillCount() const { return statusBarFills_; }
  void WriteStatusBar(const qmStatusBarRecord& record);
  void StatusMessageHandler(const wxString& text);
  void FlushStatusMessage();
  void UpdateStatusBarFieldSize();
  unsigned StatusBarWriteCount() const { return statusBarState_.WriteCount(); }
  // How often the read-only toggle was given a new label, and how many status texts were measured.
  unsigned ReadOnlyLabelWriteCount() const { return readOnlyLabelWrites_; }
  unsigned StatusTextMeasureCount() const { return statusTextWidths_.MeasureCount(); }

  // ---- files from outside the document manager (qmMainOpenFile.cpp) ----
  // The one open-file request (qmEVT_OPENFILE): opens or activates the file at the record's
  // 0-based line and column; an "ftp://" or "sftp://" address no open document has goes to the
  // remote open.
  void OnOpenFileEx(kor::korCommandEvent& event);
  // Puts the caret of a just-opened document at a 0-based line and column with its pane active
  // and shows the place in the status bar.
  void ShowOpenedAt(qmDocument* doc, long long line, long long column);
  // Downloads the remote file and opens the local copy; false when it cannot.
  virtual bool OpenRemoteFile(const wxString& address);
  // The same for a file named with a 0-based line and column (the command line, the hand-over
  // of a second start; a favourite, a project's remote file or a recent remote file at 0, 0):
  // the copy opens at that place once it has arrived. The files named with it (the requests of
  // the moment) that cannot be had, because they cannot be asked for or their downloads fail,
  // are named to the user in one message once the last of them has been answered.
  bool OpenRemoteFileAt(const wxString& address, long long line, long long column);
  // A second start hands its files over one request at a time: from the first until the end of
  // the hand-over (queued after its last request) its files are asked for together, and those
  // that cannot be had are named in one message.
  void BeginRemoteHandOver();
  void EndRemoteHandOver();
  // The file `remotePath` of `account` could not be fetched again for a revert: the user is told
  // why (`message`, the network's error text; empty: it could not even be asked for).
  void ReportUnfetchedRemoteFile(const wxString& account, const wxString& remotePath, const wxString& message);

 protected:
  void Init();
  void OnIdle(wxIdleEvent& event);
  // One idle step of the delayed analysis after a change of text: the current view's active
  // pane counts down and asks for the analysis when it reaches 0.
  void CountDownDelayedAnalysis();
  // Idle events between a change of text and its code-folding analysis.
  static constexpr unsigned kDelayedAnalysisIdles = 6;
  // The id of the actions queued to the XML manager.
  static constexpr int kXmlManagerActionId = 10005;
  void CreateControls();
  void LoadPerspective();

  void OnPageChanged(wxAuiNotebookEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnMove(wxMoveEvent& event) { event.Skip(); }
  void OnAutoSaveTimer(wxTimerEvent& event);
  void MouseMotionEvent(wxMouseEvent& event) { event.Skip(); }
  void OnMouseCaptureLost(wxMouseCaptureLostEvent& event) { event.Skip(); }
  void OnMenuEvent(wxMenuEvent& event) { event.Skip(); }
  void OnContextMenu(wxContextMenuEvent& event) { event.Skip(); }
  void OnNextPrevWin(wxCommandEvent& event) { event.Skip(); }

 private:
  void AddPaneWindow(wxWindow* window, const wxAuiPaneInfo& pane);

  qmAuiManager aui_;
  wxTimer autoSaveTimer_;
  qmColorTable colors_{};
  // The table the panes were last coloured with, for a pane whose list is made later.
  qmColorTable paneColors_{};
  bool paneColorsLast_ = false;  // no theme switch since the pane colours were given
  bool created_ = false;
  korThemes::korAuiNotebook* workspace_ = nullptr;
  korThemes::korStatusBar* statusBar_ = nullptr;
  std::vector<wxWindow*> fakePanes_;
  Taglist* tagListPane_ = nullptr;
  class wxListCtrl* macroListCtrl_ = nullptr;
  wxWindow* CreateMacroListWindow();
  // Opens the tabs of the editor views.
  std::unique_ptr<qmViewFrameLink> viewFrames_;
  bool restoringOpenFiles_ = false;
  // A remote file the reopened session, the command line or a second start asked for: the text
  // named to the user when it cannot be had, and the 0-based place it opens at when it arrives.
  struct qmRemoteOpenRequest {
    wxString text;
    bool lastSession = false;  // a file of the reopened session
    long long line = 0, column = 0;
    unsigned batch = 0;  // the files asked for with it (0: none)
  };
  // Those asked as downloads, by request id; the remote tree's look-ups (whose downloads the tree
  // asks for under ids of its own) by the remote path they name, oldest first.
  std::map<wxString, qmRemoteOpenRequest> remoteDownloads_;
  std::vector<std::pair<wxString, qmRemoteOpenRequest>> remoteLookups_;
  // The request a download's answer is for (taken, so it is answered once): the download of that
  // request id, else, for an answer under an id of the tree's own, the oldest look-up of that
  // remote path. False when nobody here asked for it.
  bool TakeRemoteOpenRequest(const wxString& requestId, const wxString& remotePath, qmRemoteOpenRequest& request);
  // Keeps a request just made: by its request id, or (none: the tree's look-up) by its path.
  void KeepRemoteOpenRequest(const wxString& requestId, const qmRemoteOpenRequest& request);
  // The open remote document whose revert waits for the download of that request id; null for
  // none.
  qmDocument* RemoteDocumentReverting(const wxString& requestId);
  // Opens a file fetched for opening as a remote document (or brings its open one forward) at a
  // 0-based line and column.
  void OpenArrivedRemoteFile(const kor::NetEventData& arrived, long long line, long long column);
  // Remote files asked for together: the reopened session's, or those named from outside at one
  // moment (a start's command line, a second start's hand-over). What cannot be had of them is
  // named in one message once no file joins any more and every request has been answered.
  struct qmRemoteOpenBatch {
    bool lastSession = false;
    bool closed = false;  // no file joins any more
    size_t waiting = 0;   // requests not yet answered
    // The files that cannot be had, each with the network's error text (empty: it could not be
    // asked for), in the order they failed.
    std::vector<std::pair<wxString, wxString>> unopened;
  };
  std::map<unsigned, qmRemoteOpenBatch> remoteOpenBatches_;
  unsigned lastRemoteOpenBatch_ = 0;
  unsigned gatheringRemoteBatch_ = 0;  // the one files named from outside join now (0: none)
  int remoteHandOvers_ = 0;            // second starts whose files are still arriving
  unsigned OpenRemoteBatch(bool lastSession);
  // A file of the batch that cannot be had, with the network's error text (empty: it could not
  // be asked for).
  void NoteUnopenedRemoteFile(unsigned batch, const wxString& text, const wxString& message);
  // A request of the batch has been answered: one fewer to wait for.
  void RemoteRequestAnswered(unsigned batch);
  void CloseRemoteBatch(unsigned batch);
  // Names the batch's unopened files once it is closed and nothing of it is awaited.
  void FinishRemoteBatch(unsigned batch);
  // The requests of the moment are made: the files named from outside no longer join their batch,
  // unless a second start's hand-over is still arriving.
  void EndRemoteOpenMoment();
  bool statusBarAfterRestore_ = false;  // an update of the status bar came while restoring
  bool statusBarAfterStep_ = false;     // an update of the status bar came while a macro played
  unsigned statusBarFills_ = 0;         // the pending record filled for a view
  // The pending record filled from `view` (or for no view), as UpdateStatusBar gives it.
  void FillStatusBar(wxView* view);
  // The update that came while a macro played, carried out now.
  void FillStatusBarAfterSteps();
  bool openDocsAfterRestore_ = false;   // the open-documents labels, once, at the end
  // A retitle asked while restoring: the window is titled once, at the end, for the document
  // the last one named, else (none named, or that document gone) the one current at the end.
  bool titleAfterRestore_ = false;
  wxWeakRef<wxDocument> titleDocumentAfterRestore_;
  // For no document, the one current (unless `orCurrent` is false: then none).
  void SetTitleForDocument(wxDocument* doc, bool orCurrent = true);
  // The window's side of the documents and of the script objects.
  std::unique_ptr<qmMainWindowLink> documentLink_;
  std::unique_ptr<CommonFuncsHost> scriptHost_;
  bool showScriptStatus_ = true;
  bool scriptRunning_ = false;
  // The views told that a script or a macro began.
  wxWeakRef<wxEvtHandler> scriptView_, macroView_;
  // Documents, titles and the status bar.
  qmOpenDocPanel* openDocPanel_ = nullptr;
  std::function<wxString()> projectPathSource_;
  qmParseRequestQueue* parseQueue_ = nullptr;
  qmCodeFoldingRequests* codeFoldingRequests_ = nullptr;
  qmFunctionListPane* functionListPane_ = nullptr;
  qmXmlManagerPane* xmlManagerPane_ = nullptr;
  qmBookmarkListPane* bookmarkListPane_ = nullptr;
  // Lets the text controls reach the window (code folding, active clipboard).
  std::unique_ptr<qmTextCtrlMainWindow> textCtrlLink_;
  qmParseRequests parseRequests_;
  std::unique_ptr<wxTimer> parseHoldTimer_;
  bool startupComplete_ = false;
  qmStatusBarState statusBarState_;
  qmStatusTextWidths statusTextWidths_;
  unsigned readOnlyLabelWrites_ = 0;
  // In the order they are made; stopped in the reverse order.
  std::unique_ptr<qmMainService> networkManager_, findReplace_, contentParser_, codeFolding_;
  // The one spell checker of the process; null when the system's spelling service did not load.
  std::unique_ptr<qmSpell> spellChecker_;

  wxDECLARE_EVENT_TABLE();

  // ---- command dispatch: the event table's handlers (qmMainEvents.cpp) ----
 public:
  // Handlers whose work is not built in hand their events to `sink` (not owned; null: they
  // pass every event on).
  void SetPendingHandlers(qmMainPendingHandlers* sink) { pendingHandlers_ = sink; }
  // The lists, clipboards and toolbars the default command handler reaches (not owned; null:
  // the main window's own, which have none of those lists yet).
  void SetDefaultCommandServices(qmDefaultCommandServices* services);
  qmDefaultCommandServices& GetDefaultCommandServices();

  // Carries out the commands without an entry of their own (qmMainDefaultCommand.cpp).
  void OnDefaultCommand(wxCommandEvent& event);
  // Removes the check mark of the ten clipboard items that `menu` holds.
  void UnselectClipboards(wxMenu* menu);
  // Raised by nothing in the editor; there is nothing to do.
  void OnSpellOptions(wxCommandEvent& event) { (void)event; }

  // ---- the menu bar (qmMainMenus.cpp); the models are qmMenuModels' ----
  // Rebuilds the menu bar from the menu-bar model, each item showing its command's key. Start-up
  // calls LoadMenu and LoadPopupMenu once, then this.
  void CreateMenuBar() override;
  // Detaches the recent-file lists from this window's menus before the window goes.
  bool Destroy() override;
  // A new menu (owned by the caller) built from one list of model nodes.
  wxMenu* CreateMenuItems(const MenuStructList& nodes);
  // Replaces the theme entries (ids 32000 to 32024) of the menu holding the theme manager item.
  void AddThemesToMenuBar();
  void CreateViewEncodingsMenu(wxMenu* menu);
  void CreateConversionMenu(wxMenu* menu);
  // Appends a check item ('C'), radio item ('R') or normal item ('M'); null (and nothing
  // appended) without a menu, with an empty label or another letter.
  wxMenuItem* wxMenuAppend(wxMenu* menu, int id, const wxString& label, wxChar kind);
  // Fill the generated submenus of the highlighting types, the toolbars and the scripts.
  void AddViewAsMenu(wxMenu* menu, int selected);
  // The languages the View As list offers: all loaded ones, as far as its ids reach.
  static int ViewAsLanguageCount();
  // The View As list as a popup at the mouse pointer, the current document's language checked.
  void OnViewAsPopup(wxCommandEvent& event);
  void AddToolbarMenu(wxMenu* menu);
  void AddScriptsToMenu(wxMenu* menu);
  // The submenus that received those lists at the last rebuild (null: none).
  wxMenu* GetViewAsMenu() const { return viewAsMenu_; }
  wxMenu* GetToolbarsMenu() const { return toolbarsMenu_; }
  // Where a rebuild reads the commands' keys (null: the application's key table).
  void SetMenuKeySource(std::function<qmMenuKeyTexts()> source) { menuKeySource_ = std::move(source); }
  // Customize Menu... of the context menus: the context-menu customisation dialog, at the menu
  // the last context menu named (qmMainPopupMenu.cpp).
  void OnCustomizePopupMenu(wxCommandEvent& event);

 protected:
  // A menu file that exists and could not be read is reported in a message box.
  void ReportUnreadMenuFile(const wxString& path) override;

 public:

#define QM_MAIN_HANDLER(name, EventClass) void name(EventClass& event);
#include "qmMainHandlers.inc"
#undef QM_MAIN_HANDLER

 private:
  // Hands the event to the pending handlers; skips it when they do not take it.
  void PassToPending(const char* handler, wxEvent& event);
  // Every command item's update request, routed to the update rows of its id.
  void DispatchUpdateUI(wxUpdateUIEvent& event);
  void SetActiveClipboardFromMenu(wxCommandEvent& event);
  void ToggleFocusBetweenDocumentAndPanes();
  void SetMainToolBarLabels(int mode);
  void RunScriptOfId(wxCommandEvent& event);
  wxMenuItem* SourceMenuItem(wxCommandEvent& event, int id);

  wxMenu* viewAsMenu_ = nullptr;
  wxMenu* toolbarsMenu_ = nullptr;
  std::function<qmMenuKeyTexts()> menuKeySource_;
  qmMenuKeyTexts menuKeys_;  // the keys of the rebuild under way
  qmMainPendingHandlers* pendingHandlers_ = nullptr;
  qmDefaultCommandServices* commandServices_ = nullptr;
  qmDefaultCommandServices ownCommandServices_;

  // ---- user and project tools and their processes (qmMainTools.cpp) ----
 public:
  // The tool commands: run user tool id - 30498, project tool id - 30425.
  void OnUserTool(wxCommandEvent& event);
  void OnPrjTool(wxCommandEvent& event);
  // The end of a listed process: its post-action and clean-up, then its row and record go.
  void OnProcessTerminate(wxProcessEvent& event);
  // Ends the processes of the Process List pane's selected rows.
  void OnKillProcess(wxCommandEvent& event);
  void OnViewProcessList(wxCommandEvent& event);
  // Runs a user (type 0) or project (type 1) tool of command id `id`: its command line expanded,
  // files saved as it says, its program started in its folder; the run is listed until it ends.
  int ExecuteTool(int type, int id);
  // Runs the first user tool of that name, else the first project tool of it; a name that
  // matches no tool runs nothing.
  void ExecuteToolByName(const wxString& name);
  wxString PrepareToolCommand(const wxString& command);
  // The view a tool's output goes to: the current editor view, or (`newFile`, or none open) a
  // new document "Command Output n".
  qmView* GetToolOutputView(bool newFile);
  qmView* ToolCurrentView() { return DocCmdCurrentView(); }
  // The user tools: those the settings hold, read on first use, unless SetToolLists gave others.
  const std::vector<ToolData>& GetUserTools();
  // Reads the user tools from the settings again and rebuilds their menu items.
  void ReloadUserTools();
  // The tools menu of the menu-bar model gets a separator and an item per user tool, then an
  // item per project tool, in place of those it had; false when the model has no tools menu.
  bool AddToolsToMenuModel();
  // The same, then the menu bar is rebuilt.
  void CreateToolsMenu();
  // The tool configuration commands (qmMainToolCfgCommands.cpp): the tool configuration dialog
  // over the user tools or the project tools, which hands its list back itself.
  void OnUserToolCfg(wxCommandEvent& event);
  void OnProjectToolCfg(wxCommandEvent& event);
  // The window's own user or project tools, in menu order (borrowed).
  std::vector<const ToolData*> GetUserToolDataVec();
  std::vector<const ToolData*> GetPrjToolDataVec();
  // The records' values become the user tools: stored into the settings "Tools/...", the tools'
  // menu items rebuilt. The caller keeps its records.
  void SetUserToolDataVec(std::vector<ToolData*> tools);
  // The records' values become the project tools, handed to the open project; the tools' menu
  // items rebuilt.
  void SetPrjToolDataVec(std::vector<ToolData*> tools);
  // The toolbars of the tools (qmMainToolsToolbars.cpp), "User Tools" and "Project Tools": a
  // button per tool of the list the name picks (the user list for "User Tools" in any case,
  // else the project list), labelled with `names`.
  // Reads the user tools from the settings and gives the toolbar map their toolbar, which the
  // toolbars made next include.
  void InitUserTools();
  // The entry of the toolbar map; false (nothing done) for an empty list.
  bool AddToolsToolbarEntry(const wxString& name, const std::vector<wxString>& names);
  // The entry, then every toolbar window and the menu bar made again.
  void CreateToolsTB(const wxString& name, const std::vector<wxString>& names);
  // The entry and its pane removed.
  void DeleteToolsTB(const wxString& name);
  // The pane of that name detached and its window destroyed.
  void RemoveToolsPane(const wxString& name);
  // The open project's tools get their toolbar (shown) and menu items; the other toolbars keep
  // their places.
  void CreateProjTB();
  // The project's tools, their toolbar and their menu items go; the layout stays.
  void DeleteProjectTools();
  // The toolbar and menu items of the user's or the project's tools made again from the list
  // now held, the layout kept; the project's toolbar is shown.
  void ReplaceUserToolsToolbar();
  void ReplaceProjectToolsToolbar();
  void AddProcessToProcessList(std::unique_ptr<qmExternalProcess> process);
  qmExternalProcess* FindProcessInProcessList(long pid);
  void RemoveProcessFromProcessList(long pid);
  size_t ProcessListSize() const { return processList_.size(); }
  // The Process List pane (made with the pane; null before).
  // The process list once its pane has been shown or asked for (GetPaneWindow), else nullptr.
  qmProcessListPane* GetProcessListPane() const { return processListPane_; }
  // Where the command line edit of "%modify%" is asked (null: a text-entry dialog).
  void SetToolCommandPrompt(std::function<bool(wxString& command)> prompt) { toolPrompt_ = std::move(prompt); }

 private:
  wxWindow* CreateProcessListWindow();
  qmToolContext ToolContext();

  std::vector<std::unique_ptr<qmExternalProcess>> processList_;
  qmProcessListPane* processListPane_ = nullptr;
  std::vector<ToolData> readUserTools_;
  bool userToolsRead_ = false;
  std::function<bool(wxString& command)> toolPrompt_;

  // ---- sort runs (editor/Sort/gui/qmMainSort.cpp) ----
 public:
  // Starts a run of the system's sort over the current document (scope 0) or every open
  // document (scope 1) in a process of its own; false when nothing started.
  bool Sort(const qmGNUSortData& settings);
  // Where the runs show their Process List rows (null: the window's external-process list).
  void SetSortProcessRows(qmSortProcessRows* rows) { sortRows_ = rows; }
  int RunningSorts() const { return runningSorts_; }

 private:
  qmSortProcessRows* sortRows_ = nullptr;
  std::shared_ptr<qmSortProcessRows> ownSortRows_;
  int runningSorts_ = 0;

  // ---- close and destruction (qmMainClose.cpp) ----
 public:
  // The last step of a completed close, given the quit-after-close flag: the application stores
  // the rectangle, destroys the window and ends or goes on. Without one the window only does
  // StoreRectangleAndDestroy.
  static void SetApplicationCloseHandler(std::function<void(bool quitAfterClose)> handler);
  // Stores the rectangle as "State" unless the frame is maximised or minimised, then destroys it.
  void StoreRectangleAndDestroy();

  // The worker threads the close waits for (fed by the windows' thread events).
  qmWorkerThreadRegistry& GetWorkerThreads() { return workerThreads_; }
  bool CheckAllWorkerThreadsHaveExited();
  // How long the close waits for worker threads before it goes on without them.
  void SetWorkerWaitLimit(int milliseconds) { workerWaitLimitMs_ = milliseconds; }
  // Replaces one of the window's services (the old one is dropped unstopped).
  void SetMainService(qmMainServiceKind kind, std::unique_ptr<qmMainService> service);
  qmMainService* GetMainService(qmMainServiceKind kind);
  // The window's spell checker (null without one), and a replacement for it.
  qmSpell* GetSpellChecker() const { return spellChecker_.get(); }
  void SetSpellChecker(std::unique_ptr<qmSpell> checker);
  // The panes and dialogs the close saves (not owned; null: none of them).
  void SetCloseParts(qmMainCloseParts* parts) { closeParts_ = parts; }

  void SetQuitAfterClose(bool quit) { quitAfterClose_ = quit; }
  bool GetQuitAfterClose() const { return quitAfterClose_; }
  bool IsClosed() const { return closed_; }
  bool IsCloseRetryPending() const { return closeRetryPending_; }

  std::vector<qmExternalProcessEntry>& ExternalProcesses() { return externalProcesses_; }
  void TerminateAllExternalProcesses();
  void SaveFavorites();
  void SaveBookMrkList();
  void SavePlaceList();
  void SaveXmlManagerList();

  void OnCloseWindow(wxCloseEvent& event);
  void OnAppExit(wxCommandEvent& event);

 private:
  std::unique_ptr<qmMainService>& ServiceSlot(qmMainServiceKind kind);
  qmMainCloseParts& CloseParts();
  // Step 7 of the close: false when a document refused.
  bool CloseAllDocuments(bool force);
  void StopWorkers();
  void SaveWorkingState();
  void StoreOpenFiles();
  void ArmCloseRetry();
  // Whether the close may wait on for worker threads and backup copies: one limit for the
  // whole close, counted from its first wait.
  bool CloseMayWaitLonger();

  qmWorkerThreadRegistry workerThreads_;
  qmMainCloseParts* closeParts_ = nullptr;
  std::vector<qmExternalProcessEntry> externalProcesses_;
  std::unique_ptr<wxTimer> closeRetryTimer_;
  long long workerWaitStartMs_ = -1;
  int workerWaitLimitMs_ = 10000;
  bool closed_ = false;
  bool closing_ = false;
  bool quitAfterClose_ = false;
  bool closeRetryPending_ = false;
  // Set while the close waits for documents' backup copies before it closes the documents.
  bool closeBackupWaitPending_ = false;

  // ---- output window, clipboards and navigation history (qmMainOutput.cpp, qmMainClipboards.cpp) ----
 public:
  // The handler of output batches (qmEVT_OUTPUT): output window, status text, then the
  // tags-found pane or the lines list, which take the batch on.
  void OnFindReplaceOutput(kor::korCommandEvent& event);
  // Shows a hidden output pane, then writes the text (one row per line) to the shown output page;
  // the record, when given, is taken over.
  void WriteToOutput(const wxString& text, OUTWINSTRUCT* record = nullptr);
  // The same for the lines of a batch, each with its own text and as its own record; `lines` is
  // left empty. Nothing is shown for no lines.
  void WriteLinesToOutput(std::vector<OUTWINSTRUCT>& lines);
  void WritePackedToOutput(qmPackedOutputLines& packed);
  void ShowOutputWin(bool show);
  void ClearOutputWindow();
  // Every line of the shown output page followed by CR LF, or the selected lines joined by LF,
  // onto the active clipboard.
  void OnOutputWinCopy();
  void OnOutputWinSelectedCopy();
  // Whether script runs write their status lines to the output window.
  void ShowStatusInOPWin(bool show) { SetShowScriptStatus(show); }
  // The current output page of the output notebook (a page set in its stead while one is). The
  // notebook is made when its pane is first shown or the page is first asked for.
  qmOutputPage* GetOutputPage();
  void SetOutputPage(qmOutputPage* page) {
    MakeOutputList();
    outputPage_ = page;
  }
  // The output notebook, made then as above; null before the panes exist.
  qmOutputNotebook* GetOutputNotebook() {
    MakeOutputList();
    return outputNotebook_;
  }
  // A right-button release on an output page, and the output menu it opens: "Copy To Clipboard",
  // "Copy Selected Line To Clipboard" (with a row selected) and "Clear Output", only when the
  // current output page holds a row.
  void OnOutputWinRClick(wxMouseEvent& event);
  void HandleOutputWinRClick();
  // The panes that take batches on (null until they exist: the batch is dropped; until set, the
  // lines go to the window's own lines list), and the find dialog's status label (null: none).
  void SetResultPanes(wxEvtHandler* tagsFound, wxEvtHandler* linesList) {
    tagsFoundPane_ = tagsFound, linesListPane_ = linesList, ownTagsFound_ = ownLinesList_ = false;
  }
  void SetFindStatusLabel(qmFindStatusLabel* label) { findStatusLabel_ = label; }

  // 0 the system clipboard, 1 to 9 a user clipboard. Switching checks the clipboard's item of
  // the "Edit" menu (when the menu bar has one) and is recorded into a macro being recorded.
  int GetActiveClipboard() const { return clipboards_->GetActive(); }
  void SetActiveClipboard(int number);
  // Only the macro parts of a switch and of a clear.
  void AddFuncActiveCB(int number);
  void AddFuncClearCB();
  // Only the macro part of a switch to the next (ID_NEXTWINDOW) or previous (ID_PREVWINDOW)
  // document tab.
  void AddFuncPrevNextWindow(int id);
  UserCB* GetUserClipboard(int number) { return clipboards_->GetUserClipboard(number); }
  // Text onto the active clipboard; a failure shows "Error saving to clipboard." and leaves the
  // clipboard as it was.
  bool SetClipboardData(const wxString& text, bool append);
  // The same for text given as its UTF-8 form, characters only (qmClipboards::SetClipboardUtf8).
  bool SetClipboardUtf8(std::string utf8, bool append);
  // The active clipboard's text; false (silently) with an empty text when it holds none.
  bool GetClipboardData(wxString& text);
  void ClearClipboard();
  // An entry of the clipboard history: the current document's file name, the size and the text.
  void SetClipboardHistory(const wxString& text);
  qmClipboardHistoryPane* GetCBHistInst() const { return clipboardHistory_; }
  void SetClipboardHistoryPane(qmClipboardHistoryPane* pane) { clipboardHistory_ = pane; }
  // The macro recorder the clipboard switches and clears are recorded into (null: none).
  void SetMacroRecorder(qmMacroRecorder* recorder) { macroRecorder_ = recorder; }
  // The toolkit's clipboard behind clipboard 0 (tests give their own; null: the toolkit's).
  void SetSystemClipboard(qmSystemClipboard* system);

  // The navigation history over the open views.
  void AddHistory(qmView* view, long long position, bool merge, bool skipSameKind, int kind, bool anyPosition);
  bool GotoHistory(qmView* view, long long position, int direction);
  void UpdateHistory(qmView* view, long long position, long long delta, bool skipCurrent);
  void RemoveHistory(qmView* view);
  const qmNavigationHistory& GetNavigationHistory() const { return history_; }

 private:
  // The output pane's window, which holds the output notebook once that is made.
  wxWindow* CreateOutputWindow();
  void MakeOutputList();
  // Where lines-list batches go: the window's own list (made then) or the pane set.
  wxEvtHandler* LinesListPane();
  // Where tag batches go: the window's own "Tags Found" dialog (made then) or the pane set.
  wxEvtHandler* TagsFoundPane();
  // Shows the output pane when it is hidden, before a write.
  void ShowOutputForWrite();
  // While a run in files goes on, its edge bar holds the slid-out output pane out: the run's
  // batches bring it out once, not once each.
  void HoldOutputForRun();
  // The run ended: the hold goes, and a pane that is out stays out until the pointer has been
  // on it (then it closes by the bar's usual rule).
  void ReleaseOutputForRun();
  void RecordClipboardMacro(int code, int number);
  // Logs why the clipboard refused a put and says so to the user; false.
  bool ClipboardRefused(const wxString& error);

  wxWindow* outputPane_ = nullptr;
  bool outputListMade_ = false;
  qmOutputNotebook* outputNotebook_ = nullptr;
  qmOutputPage* outputPage_ = nullptr;  // set in the notebook's stead (null: the notebook's)
  wxEvtHandler* tagsFoundPane_ = nullptr;
  wxEvtHandler* linesListPane_ = nullptr;
  bool ownLinesList_ = true;
  bool ownTagsFound_ = true;
  qmFindStatusLabel* findStatusLabel_ = nullptr;
  std::unique_ptr<qmSystemClipboard> ownSystemClipboard_ = qmMakeToolkitClipboard();
  std::unique_ptr<qmClipboards> clipboards_ = std::make_unique<qmClipboards>(*ownSystemClipboard_);
  qmClipboardHistoryPane* clipboardHistory_ = nullptr;
  qmMacroRecorder* macroRecorder_ = nullptr;
  std::shared_ptr<struct qmMainMacros> macros_;
  qmMainMacros& Macros();
  qmNavigationHistory history_;

  // ---- toolbars (qmMainToolbars.cpp) ----
 public:
  // The toolbar customisation dialog: shown modally with these arguments (parent, initial
  // toolbar name, window id, title, position, size, style). Until one is set there is none.
  typedef std::function<void(wxWindow* parent, const wxString& initialName, int id, const wxString& title,
                             const wxPoint& pos, const wxSize& size, long style)>
      ToolbarDialog;
  static void SetToolbarDialog(ToolbarDialog dialog);

  // Fills the toolbar map from the user's toolbar file, else from the built-in toolbars.
  void LoadToolbars();
  // Reads a toolbar file into a new map; true when it holds at least one toolbar.
  bool ParseToolBars(const wxString& path);
  // Reads the toolbar text format into a new map (an empty text changes nothing).
  void wxLoadToolBar(const wxString& text);
  // A window and a hidden dock pane for every toolbar of the map, in name order. The main
  // toolbar has its tools at once, the others when their panes are first shown.
  void CreateToolBars();
  // (Re)creates the main toolbar: labels and icons (0), icons only (1) or labels only (2).
  void CreateMainToolBar(int state);
  void SetFixedToolBarProperties(wxAuiPaneInfo& pane, bool fixed);
  void CreateTools(korThemes::korAuiToolBar* window, ToolBarAttr* record, bool withBitmaps);
  // The command picture list (state 0 normal, 1 disabled) in the icon size of that toolbar.
  korImageList* GetImageList(int state, const wxString& toolbarName);
  // The icon size type of the main toolbar or of the other toolbars, from the settings.
  static int ToolbarSizeType(bool mainToolbar);
  korThemes::korAuiToolBar* GetMainToolBar();
  // The toolbar of the name with its tools, made now when they are not made yet; null when
  // no pane has the name.
  korThemes::korAuiToolBar* GetToolBar(const wxString& name);
  // Makes the tools of a toolbar made without them (its pane first shown); gives the toolbar.
  korThemes::korAuiToolBar* MakeToolBarTools(wxWindow* window);
  void DestroyToolBars();
  void DeleteToolBars();
  // Rebuilds every toolbar window (hidden, as made).
  void UpdateToolBars();
  // Rebuilds every toolbar window, each keeping its visibility and place.
  void HandleToolbarIconSize();
  // Gives every toolbar pane the pane info it was made with, then its visibility and place
  // back: what a rebuild does, with the windows made again (new icon size) or kept (the
  // windows are already in the icon size of the settings).
  void RestoreToolbarPlaces(bool newWindows);
  // The toolbar panes detached and added again with the pane info they were made with.
  void ResetToolbarPanes();
  // The pane info a toolbar's pane is made with; `k` counts the toolbars before it that are
  // not the main one.
  wxAuiPaneInfo ToolbarPaneInfo(const wxString& name, int k);
  // Large or small toolbar pictures: the setting, then every toolbar made again where it was.
  void OnLargeIcons(wxCommandEvent& event);
  void OnSmallIcons(wxCommandEvent& event);
  void SetToolbarIconsLarge(bool large);
  wxArrayString GetToolBarNames() const { return qmToolbarNames(toolBarMap_); }
  // The record of each name (null for a name without one, which gets an empty entry).
  std::vector<ToolBarAttr*> GetToolBarAttr(const wxArrayString& names);
  // The tools of a toolbar in index order (borrowed; none for an unknown name).
  std::vector<ToolStruct*> GetToolBarItems(const wxString& name);
  void SetToolBarNames(const wxArrayString& names, const std::vector<ToolBarAttr*>& records);
  void SetToolBarItems(const wxString& name, const std::vector<ToolStruct*>& tools);
  // Writes the toolbars to the toolbar file; false when it could not be written.
  bool FlushToolbarCfg();
  // The toolbar customisation dialog over `parent`, showing the named toolbar first (none:
  // "Main"); then the layout updated and the window refreshed.
  void CustomizeToolbar(wxWindow* parent, const wxString& toolbarName = wxString());
  // A toolbar file that could not be read: logged and told. Its copy made before it is written
  // over is at UnreadToolbarCopyPath.
  void ReportUnreadToolbarFile(const wxString& path);
  static wxString UnreadToolbarCopyPath(const wxString& path);
  // Tells that the toolbars could not be written to the toolbar file.
  void ReportUnwrittenToolbarFile();
  // Moves the named toolbar's dock position past a toolbar of the same row that it overlaps.
  void RepositionTruncTB(const wxString& name);
  void RepositionToolBars() {}
  wxBitmap GetBitmapResource(const wxString& name) { (void)name; return wxNullBitmap; }
  wxIcon GetIconResource(const wxString& name) { (void)name; return wxNullIcon; }
  // The user and project tools whose buttons take their names and pictures (not owned; null:
  // none).
  void SetToolLists(const std::vector<ToolData>* userTools, const std::vector<ToolData>* projectTools) {
    userTools_ = userTools, projectTools_ = projectTools;
  }
  wxString GetToolbarPath() const { return toolbarPath_; }

 private:
  ToolBarMap toolBarMap_;
  ToolbarCommandMap toolbarCommandMap_;
  std::unique_ptr<ToolbarCfgFile> toolbarCfgFile_;
  wxString toolbarPath_;
  wxString toolbarCfgName_;
  // The toolbar file at toolbarPath_ exists and could not be read.
  bool toolbarUnread_ = false;
  const std::vector<ToolData>* userTools_ = nullptr;
  const std::vector<ToolData>* projectTools_ = nullptr;

  // ---- update rules of the command items (qmMainUpdateUI.cpp) ----
 public:
#define QM_UI_RULE(handler, needs, pane) void handler(wxUpdateUIEvent& event);
#include "qmUiRules.inc"
#undef QM_UI_RULE
  // Where the rules read the macros, the project and the templates (not owned; null: the
  // window's own answers).
  void SetUiStateSources(qmUiStateSources* sources) { uiSources_ = sources; }
  // The facts the rule reads for command `id`, gathered from the current view and document, the
  // panes, the settings and the window.
  qmUiFacts GatherUiFacts(qmUiRule rule, int id);

 private:
  friend class qmMainUiOwnSources;
  void ApplyUiRule(qmUiRule rule, wxUpdateUIEvent& event);
  qmUiStateSources& UiSources();
  qmUiStateSources* uiSources_ = nullptr;
  std::shared_ptr<qmUiStateSources> ownUiSources_;
  int uiShownClipboard_ = -1;  // the active clipboard at the last clipboard update

  // ---- the find dialogs (qmMainFindDialog.cpp) ----
 public:
  // Shows the Find and Replace dialog on the page of `type` (0 find, 1 find in files, 2
  // replace, 3 replace in files); 999 hides it.
  void FindReplaceDialog(int type, bool prefill);
  void OnFind(wxCommandEvent& event);
  void OnReplace(wxCommandEvent& event);
  void OnFindInFiles(wxCommandEvent& event);
  void OnReplaceInFiles(wxCommandEvent& event);
  // Types 4 and 5 open the hex dialog; with a view in hex mode Find and Replace do too.
  bool IsHexFindOnScreen();
  wxWindow* GetHexFindReplaceDialog();
  // The dialogs and the find driver's word pick-up (not owned; null: the window's own).
  void SetFindDialogs(qmMainFindDialogs* dialogs);
  // The window's own lines list and its hex find dialog, each made hidden on first use: most
  // sessions never open them (qmMainFindLists.cpp).
  wxWindow* GetHexFindDialog();
  wxWindow* HexFindDialogIfMade() const { return hexFindDialog_; }
  wxWindow* GetLinesListDialog();
  wxWindow* LinesListDialogIfMade() const { return linesListDialog_; }
  // True while a macro plays to the end of the file.
  bool GetMacroEndOfFile() const { return macroEndOfFile_; }
  void SetMacroEndOfFile(bool on) { macroEndOfFile_ = on; }
  // The default filters of the file dialogs; a configuration without filters takes them.
  void CheckFileFilters();
  std::vector<FILEFILTER> GetDefaultFileFilters() const;
  // The online help's start page in the default browser.
  void DisplayHelpTopic(const wxString& topic);
  void DisplayHelpTopicModal(const wxString& topic, wxWindow* window);
  static bool ShowToolTips() { return true; }

 private:
  qmMainFindDialogs& FindDialogs();
  qmMainFindDialogs* findDialogs_ = nullptr;
  wxWindow* hexFindDialog_ = nullptr;
  wxWindow* linesListDialog_ = nullptr;
  wxWindow* tagsFoundDialog_ = nullptr;
  bool macroEndOfFile_ = false;
  std::vector<FILEFILTER> defaultFileFilters_;

  // ---- the open project and its tag file (qmMainProject.cpp, qmMainCtags.cpp) ----
 public:
  // Reloads the project named by "Active Project"; true when it restored the project's open
  // files. A failed load leaves the window without a project.
  bool LoadProject();
  // The project-open command's load of a project file; true when the project is open.
  bool OpenProject(const wxString& path);
  // Saves and closes the window's project.
  void CloseWindowProject();
  bool LoadFiles(qmProject* project);
  void LoadTagFile(qmProject* project);
  void CheckCreateProjectTagFile(qmProject* project);
  // Loads the project's word files (none for an empty folder), then rebuilds the menu bar.
  void LoadProjectWordFiles(const wxString& dir);
  void LoadRecentProjectList();
  // Opens the file as a project when its opening bytes say it is one.
  bool OpenIfProject(const wxString& path);
  bool IsProjectOpen() const;
  qmProject* GetProject() const { return project_; }
  wxString GetProjectName() const { return projectName_; }
  const std::vector<ToolData>& GetProjectTools() const { return windowProjectTools_; }
  void SetTitle(const wxString& title) override;
  void OnProjectViewMouseMotion(wxMouseEvent& event);
  void OnProjectViewMouseLeaveWindow(wxMouseEvent& event);
  // The tree, toolbar, session restore and messages (not owned; null: the window's own).
  void SetProjectParts(qmMainProjectParts* parts);
  qmMainProjectParts& ProjectParts();

  // Starts ctags over the project's files (null: the window's project) or the active file;
  // true when the process started.
  bool CreateCtagFile(qmProject* project, bool automatic);
  // The tag file options dialog; the tag file of the project or of the active file.
  void OnCtagOption(wxCommandEvent& event);
  void OnCreateCtagFile(wxCommandEvent& event);
  void OnCtagOperation(kor::korCommandEvent& event);
  void OnCtagOpenFileEx(kor::korCommandEvent& event);
  void OnViewTagList(wxCommandEvent& event);
  // The tag list pane; null until the panes are made.
  Taglist* GetTagListPane() const { return tagListPane_; }
  bool ProjectTagFile(wxString& dir, wxArrayString& files, qmProject* project);
  bool CreateTagsFileList(const wxString& dir, const wxArrayString& files, const wxString& listPath);
  bool GetDefaultTagFile(wxString& path);
  bool GetProjectTagFile(wxString& path);
  // Looks a symbol (ending with a tab) up in the open project's tag file, else the default one,
  // on a look-up thread of its own; a missing tag file is reported at once.
  void FindCtagSymbol(const wxString& symbol);
  // The window that lists the tags of a look-up with several, the "Tags Found" dialog: made
  // hidden on first use and kept for the window's life.
  wxWindow* GetTagsFoundDialog();
  wxString GetTagFile() const { return tagFile_; }
  // Runs started and not yet ended.
  int RunningTagRuns() const { return runningTagRuns_; }
  void TagRunEnded();

 private:
  bool LoadProjectFrom(const wxString& path);
  void DropProject();

  qmProject* project_ = nullptr;
  wxString projectName_;
  wxString tagFile_;
  std::vector<ToolData> windowProjectTools_;
  qmMainProjectParts* projectParts_ = nullptr;
  std::unique_ptr<qmToolTipGeneric> projectTip_;
  // The project pane's tree and the parts that reach it (qmMainProjectTree.cpp). The page holds
  // the tree's pane; the tree is made when the page is first shown or the tree is asked for.
  qmDeferredPane* projectPane_ = nullptr;
  qmTreeCtrl* projectTree_ = nullptr;
  std::unique_ptr<qmMainProjectParts> treeParts_;
  wxWindow* CreateProjectTree(wxWindow* parent);
  FavoriteExp* favoritesPane_ = nullptr;
  wxWindow* CreateFavoritesPane(wxWindow* parent);
  // The open documents pane on the "Open" page and the panel over its tree.
  qmOpenDocCtrl* openDocCtrl_ = nullptr;
  std::unique_ptr<qmOpenDocPanel> openDocTreePanel_;
  wxWindow* CreateOpenDocPane(wxWindow* parent);

 public:
  // The project tree, made now when it is not made yet (null while there is no project page).
  qmTreeCtrl* GetProjectTree() const;
  // Hides the project pane's delayed tooltip before a menu pops up over the pane.
  void HideProjectTip();
  // The favourites pane on the workspace's "Lists" page (null while there is none).
  FavoriteExp* GetFavoritesPane() const { return favoritesPane_; }
  qmOpenDocCtrl* GetOpenDocPane() const { return openDocCtrl_; }
  // The places pane on the "Places" page (null while there is none); its file tree opens the
  // folders down to a path and selects it.
  class qmPlacesPanel* GetPlacesPanel() const { return placesPanel_; }
  void ExpandPlacesTree(const wxString& path);
  // The close's record of the places tree: from the close parts when given, else from the pane.
  bool GetPlacesTreeValues(qmPlacesTreeValues& values);

 private:
  qmPlacesPanel* placesPanel_ = nullptr;
  // The pane's split and its tree as the window's split and tree commands reach them.
  std::shared_ptr<class qmPlacesPaneLinks> placesLinks_;
  wxWindow* CreatePlacesPane(wxWindow* parent);

 private:
  int runningTagRuns_ = 0;

  // ---- find requests, worker threads, idle work and themes (qmMainFindReplace.cpp,
  // qmMainWorkers.cpp, qmMainThemes.cpp) ----
 public:
  // Makes a find driver: the one of requests in the view (inFiles false), made on first use,
  // and a new one for each find or replace in files. Without a factory the editor's own.
  using FindDriverFactory = std::function<std::unique_ptr<qmFindReplace>(qmMain& main, bool inFiles)>;
  void SetFindDriverFactory(FindDriverFactory factory);
  // The driver of requests in the view; the driver of the run in files (null when none runs).
  qmFindReplace* GetFindReplace();
  // A driver of finds and replaces in files for another receiver of its notifications (the
  // executor of a script run), over the window's find host.
  std::unique_ptr<qmFindReplace> MakeFilesFindDriver(wxEvtHandler* parent);
  qmFindReplace* GetThreadedFindReplace() const;
  // The find dialog as find requests and their ends reach it: the test's, else the editor's.
  qmFindStatusLabel& FindDialogLink();
  // Whether a content-parser result for the working file is still awaited.
  bool IsParsePending(const wxString& path) const { return parseRequests_.Has(path); }
  // Step 1 of the idle work: documents whose file changed on disk.
  void CheckChangedFilesOnIdle();
  // The theme manager window (null: none made yet, or gone).
  wxFrame* GetThemeManager() const;

  void OnFindNext(wxCommandEvent& event);
  void OnFindNextSelect(wxCommandEvent& event);
  void OnFindPrev(wxCommandEvent& event);
  void OnFindPrevSelect(wxCommandEvent& event);
  void OnFindReplaceCmd(kor::korCommandEvent& event);
  void OnReplaceInFilesNotification(kor::korCommandEvent& event);
  void OnThreadRegister(kor::korCommandEvent& event);
  void OnThreadExit(kor::korCommandEvent& event);
  void OnThreadCommandStart(kor::korCommandEvent& event);
  void OnThreadCommandEnd(kor::korCommandEvent& event);
  void OnThreadCommandAbort(kor::korCommandEvent& event);
  void OnUpdateAllSettings(wxCommandEvent& event);
  void OnChooseManageThemes(wxCommandEvent& event);
  void OnChooseTheme(wxCommandEvent& event);
  void OnUpdateUITheme(wxUpdateUIEvent& event);
  void OnInitiateCFAnalysis(wxCommandEvent& event);
  void OnCodeFoldingAnalysisDoneEvent(kor::korCommandEvent& event);
  void OnAccountMangerClosingEvent(wxCommandEvent& event);

 private:
  struct WorkState;
  struct WorkStateDeleter {
    void operator()(WorkState* state) const;
  };
  WorkState& Work();
  std::unique_ptr<WorkState, WorkStateDeleter> work_;
  // ---- display, window and document commands (qmMainDisplay.cpp, qmMainDocCommands.cpp,
  // qmMainTemplates.cpp) ----
 public:
  // Display switches: each flips (line spacing: sets) its setting and applies the settings to
  // every open document.
  void OnDisplayRuler(wxCommandEvent& event);
  void OnDisplayLinenum(wxCommandEvent& event);
  void OnDisplayDocMap(wxCommandEvent& event);
  void OnShowLineChangeIndicator(wxCommandEvent& event);
  void OnSpacingNormal(wxCommandEvent& event);
  void OnSpacingOneHalf(wxCommandEvent& event);
  void OnSpacingDouble(wxCommandEvent& event);
  void OnShowSpacesTabs(wxCommandEvent& event);
  void OnShowLineEndings(wxCommandEvent& event);
  void OnShowPageBreaks(wxCommandEvent& event);
  void OnSetColumnMarkers(wxCommandEvent& event);
  void OnShowColumnMarkers(wxCommandEvent& event);
  void OnNoScrollColumnMarkers(wxCommandEvent& event);
  void OnToggleSyncScroll(wxCommandEvent& event);
  void OnMirrorDisplayFont(wxCommandEvent& event);
  void OnBackLastPosition(wxCommandEvent& event);
  void OnForwardNextPosition(wxCommandEvent& event);
  void OnDuplicateWindow(wxCommandEvent& event);
  void OnSplitWindow(wxCommandEvent& event);
  void OnSplitVertical(wxCommandEvent& event);
  void OnPlacesSplit(wxCommandEvent& event);
  // Stores `show` as the document map setting, shows or hides the map of `view` (null: none)
  // and applies the settings.
  void DisplayDocMap(qmView* view, bool show);
  // Status bar buttons and the insert/overwrite indicator.
  void OnStatusBarEncoding(wxCommandEvent& event);
  void OnStatusBarSyntax(wxCommandEvent& event);
  // A language of the View As list (its last id: no highlighting) for the current document.
  void OnViewAs(wxCommandEvent& event);
  void OnStatusBarReadOnly(wxCommandEvent& event);
  void OnIndicatorOvr(wxCommandEvent& event);
  // Commands over the current document: encodings, terminators, date, GUID, web search.
  void OnFileConvert(wxCommandEvent& event);
  void OnFileViewEncoding(wxCommandEvent& event);
  void OnConvertLineTerminator(wxCommandEvent& event);
  void OnInsertDateTime(wxCommandEvent& event);
  void OnGUIDGen(wxCommandEvent& event);
  void OnWebSearch(wxCommandEvent& event);
  // Every view of the current document that shows the browser view shows the current text again;
  // then the current view is activated again.
  void OnBrowserRefresh(wxCommandEvent& event);
  // The popup menus of the HTML conversions of the selection; shown only while the current
  // view has a selection. The chosen item goes to the view as a command.
  void OnHtmlText2Html(wxCommandEvent& event);
  void OnHtmlEncodeDecode(wxCommandEvent& event);
  // Deleting the active file; the template dialogs.
  void OnFileDelete(wxCommandEvent& event);
  void OnDispModifyTemplate(wxCommandEvent& event);
  void OnInsertTemplateDlg(wxCommandEvent& event);

  // The parts these commands reach (not owned; null: none).
  void SetColumnMarkersDialog(qmColumnMarkersDialog* dialog) { columnMarkersDialog_ = dialog; }
  void SetPlacesPane(qmPlacesSplitPane* pane) { placesPane_ = pane; }
  void SetTemplateCommands(qmTemplateCommands* templates) { templateCommands_ = templates; }
  // The web address opener (empty: the default browser) and the popup menus (empty: shown by
  // the toolkit).
  void SetAddressOpener(qmAddressOpener opener) { addressOpener_ = std::move(opener); }
  // Opens a web address through the address opener (the default browser).
  void OpenHelpAddress(const wxString& address);
  void SetMenuPopup(qmMenuPopup popup) { menuPopup_ = std::move(popup); }
  // The HTML popup menus: the entity forms, or (`encodings`) the percent-escape variants.
  void ShowHtmlMenu(bool encodings);

 private:
  qmView* DocCmdCurrentView();
  qmDocument* DocCmdCurrentDocument();
  // Flips a display setting and applies the settings; `focus`: the active pane takes the focus.
  void DocCmdFlipSetting(bool& setting, bool focus);
  void DocCmdSetLineSpacing(int spacing);
  void DocCmdSplit(int mode);
  void DocCmdShowPopup(wxWindow* owner, wxMenu& menu, const wxPoint& at);
  void DocCmdFocusView(wxView* view);
  wxPoint DocCmdPopupPoint();

  qmColumnMarkersDialog* columnMarkersDialog_ = nullptr;
  qmPlacesSplitPane* placesPane_ = nullptr;
  qmTemplateCommands* templateCommands_ = nullptr;
  qmAddressOpener addressOpener_;
  qmMenuPopup menuPopup_;
  // ---- printing one view (editor/gui/qmMainPrint.cpp) ----
 public:
  void OnFilePrint(wxCommandEvent& event);
  // Print Preview has no effect: the command is taken and nothing is shown.
  void OnFilePrintPreview(wxCommandEvent& event);
  // Prints a view through the toolkit's printer (with its dialog when `prompt`); true when the
  // print ran or there was nothing to print, false when it was cancelled or failed.
  bool PrintFile(qmView* view, bool prompt);
  // Print data from the stored print settings.
  void RestorePrintSettings(wxPrintData& data);

 private:
  std::shared_ptr<wxPrintout> printout_;  // the last print job's printout
  bool printSettingsChanged_ = false;

  // ---- open files and pane layouts across runs (qmMainSession.cpp) ----
 public:
  // The entries of the welcome page and of a remote placeholder in the stored list of tabs.
  static const wxString& welcomePageEntry;
  static const wxString remotePlaceholderEntry;
  // The tabs in order (local files by path, remote ones as "account|address", placeholders by
  // their remote text) and the notebook's split layout.
  void GetOpenFilesAndPerspective(wxArrayString& files, wxString& perspective);
  // Reopens such a record: a file that cannot be opened any more keeps its place while the
  // layout is applied and leaves no tab; remote entries are fetched afterwards.
  void RestoreOpenFilesAndPerspective(const wxArrayString& files, const wxString& perspective,
                                      const wxString& lastFile, int viewIndex);
  void RestoreNotebookPerspective(const wxString& text);
  bool IsRestoringOpenFiles() const { return restoringOpenFiles_; }
  // A pane's layout under its name in the volatile settings, and back.
  void SavePaneInfo(const wxString& name);
  void LoadPaneInfo(const wxString& name);
  // Shows a hidden pane where it last was, or hides a shown one keeping its place.
  void ToggleDockableWindowVisibility(const wxString& name);

  // ---- remote files (qmMainRemote.cpp) ----
  // The network manager and remote tree (not owned; null: none).
  void SetRemoteNetwork(qmMainRemoteNetwork* network) { remoteNetwork_ = network; }
  qmMainRemoteNetwork* GetRemoteNetwork() const { return remoteNetwork_; }
  // A placeholder tab for a remote file text; null when the placeholder template is missing.
  wxDocument* CreateRemoteFilePlaceholder(const wxString& text);
  // "account|address" for a remote editor document, else its file path; empty for none.
  wxString GetRemoteFriendlyFileName(wxDocument* document);
  // Asks the download or look-up of a remote file text (as OpenRemoteFile); a download's
  // request id goes to `requestId`.
  bool RequestRemoteFile(const wxString& text, wxString& requestId);
  // Remote files that could not be had, each with the network's error text (empty: it could not
  // be asked for): one message box names them, those of one reason together, as the reopened
  // session's (`lastSession`) or as files named from outside.
  void ReportUnopenedRemoteFiles(const std::vector<std::pair<wxString, wxString>>& files, bool lastSession);
  void InitNet();
  // The "Remote" page: the network's remote tree made on `parent`, its mouse motion driving the
  // entries' tooltips; null without a network that has one.
  wxWindow* CreateRemoteTreePane(wxWindow* parent);
  void BindRemoteTreeTooltips(wxWindow* tree);
  void OnNetViewMouseMotion(wxMouseEvent& event);
  void OnNetViewMouseLeaveWindow(wxMouseEvent& event);
  // A right click on the remote tree, before its menu opens: the entry's tooltip goes.
  void OnNetViewMenuOpening(wxEvent& event);
  // The tooltip of a remote entry (no image): empty when nothing was hit, the point is on the
  // expand button, the left button is down or the entry has no title.
  static qmToolTipText RemoteEntryToolTip(const kor::FileItem& item, bool hit, bool onButton, bool leftDown);
  qmToolTipGeneric& GetRemoteToolTip();

  // ---- quick open and pane services (qmMainQuickOpen.cpp) ----
  // Opens the file a typed name names, or every match of a pattern (with `subfolders`, in the
  // whole tree below the folder).
  void QuickOpenFiles(const wxString& name, const wxString& folder, bool subfolders);
  void OpenFileSearch(const wxString& folder, const wxString& pattern);
  void OpenDirSearch(const wxString& folder, const wxString& pattern);
  const std::vector<wxString>& GetQuickOpenResults() const;
  wxString GetQuickOpenLastPath() const { return quickOpenLastPath_; }
  void SetQuickOpenLastPath(const wxString& path) { quickOpenLastPath_ = path; }
  // Queues the opening of an existing local file; always true.
  bool OpenFileInEditor(const wxString& path);
  // Saves the open document of a path; false only without a document manager.
  bool OnSaveFileByPathName(const wxString& path);
  // Closes every tab of a path (a document may ask about its changes); always true.
  bool OnCloseFileByPathName(const wxString& path);
  // The File View tree: 2 re-reads the folder, 1 selects the path.
  void SelectDirCtrlCmd(int command, const wxString& path);
  void SetFileViewTree(qmFileViewTree* tree) { fileViewTree_ = tree; }
  void SetBookmarkHighlight(qmBookmarkHighlight* highlight) { bookmarkHighlight_ = highlight; }
  bool IsPaneShown(const wxString& name);
  void ShowBMKWin();
  void SyncBookmark(const qmViewPaneLocation& location, long long line);
  bool IsShownFunctionListWindow();
  void RefreshFunctionList();
  // The "Function List" pane (qmMainFunctionList.cpp): made once with the panes; its thread
  // stops when the window closes; edits of the active view shift its lines.
  wxWindow* CreateFunctionListWindow();
  void StopFunctionListWindow();
  qmFunctionListWindow* GetFunctionListWindow() const { return functionListWindow_; }
  void UpdateFunctionListLines(long long line, long long delta);
  // The user set the language of the current document: the pane searches again, shown or not.
  void RefreshFunctionListForLanguage();
  void OnDockableWindowClose(wxAuiManagerEvent& event);

 private:
  wxDocument* CreateEmptyPlaceholder(const wxString& entry);
  qmMainRemoteNetwork* remoteNetwork_ = nullptr;
  std::unique_ptr<qmToolTipGeneric> remoteToolTip_;
  qmQuickOpenSearch quickOpenSearch_;
  wxString quickOpenLastPath_;
  qmFileViewTree* fileViewTree_ = nullptr;
  qmBookmarkHighlight* bookmarkHighlight_ = nullptr;
  qmFunctionListWindow* functionListWindow_ = nullptr;
  std::unique_ptr<qmFunctionListPane> functionListLink_;

 public:
  // The "XML Manager" pane (qmMainXmlManager.cpp): made once with the panes.
  wxWindow* CreateXmlManagerWindow();
  XmlManager* GetXmlManagerWindow() const { return xmlManagerWindow_; }

 private:
  XmlManager* xmlManagerWindow_ = nullptr;
  std::unique_ptr<qmXmlManagerPane> xmlManagerLink_;

  // ---- compare launch and application commands (qmMainCompareLaunch.cpp, qmMainAppCommands.cpp) ----
 public:
  // The dialogs and the places tree these commands open (not owned; null: none of them).
  void SetAppParts(qmMainAppParts* parts) { appParts_ = parts; }
  // How programs are started (empty: qmStartProgramAsync).
  void SetProgramStarter(qmProgramStarter starter) { programStarter_ = std::move(starter); }
  void OnCompareFile(wxCommandEvent& event);
  void OnCompareFileFolders();
  void CompareEvent(kor::korCommandEvent& event);
  void InvokeCompareFileFolderDialog(bool files, wxString first, wxString second, wxString third);
  void CompareActionEvent(kor::korCommandEvent& event);
  // 0 after an attempt to start the compare program, -1 when nothing was started.
  int CallCompareFilesFolders(wxString first, wxString second, wxString third, bool folders, bool threeWay,
                              bool workingCopy, bool highlighted, bool ignoreCase, bool ignoreLineTerminators,
                              bool ignoreSpaces, bool ignoreBlankLines, bool recursive, int binaryKind);
  // The selection of the path's open document into a new UTF-8 file of the session folder; the
  // path becomes that file's. False (path unchanged) without a document or a selection.
  bool CreateHighlitedTextFile(wxString& path);
  // The local working file of the open document of a remote path, else the path unchanged.
  wxString CreateTempDirForFtpFile(wxString path);
  qmCompareLaunchDialog* GetCompareDialog() const { return compareDialog_.get(); }

  void OnQuickOpen(wxCommandEvent& event);
  void OnPreferences(wxCommandEvent& event);
  void OnPreferencesAction(wxCommandEvent& event);
  void OnDialogAction(wxCommandEvent& event);
  void OnHelpOnline(wxCommandEvent& event);
  void OnHelpForums(wxCommandEvent& event);
  void OnHandleHelp(wxCommandEvent& event);
  void OnShowWelcomePage(wxCommandEvent& event);
  // Brings the welcome page forward: the first open one (the last with `lastOpen`), else a new
  // one made silently through its template. The page's document, or null when there is none.
  wxDocument* ShowWelcomePage(bool lastOpen);
  void OnFileNewCustom(wxCommandEvent& event);
  // True when a new document was made.
  bool HandleFileNewCustom();
  void OnPlacesToThisFilePath(wxCommandEvent& event);
  void OnOpenFilePathToThisFilePath(wxCommandEvent& event);
  void OnClipboardEventFromOther(kor::korCommandEvent& event);
  qmPreferencesDialog* GetPreferencesDialog() const { return preferencesDialog_.get(); }
  const wxTimer& GetAutoSaveTimer() const { return autoSaveTimer_; }
  // The folder quick open starts in, from the settings, the current file and the project.
  wxString QuickOpenStartFolder();

 private:
  qmMainAppParts* appParts_ = nullptr;
  qmProgramStarter programStarter_;
  std::unique_ptr<qmCompareLaunchDialog> compareDialog_;
  std::unique_ptr<qmPreferencesDialog> preferencesDialog_;
};

// The application's top window when it is the main window; null otherwise.
qmMain* qmWin();
wxWindow* wxGetMDIParentWnd();

// The work areas of the connected displays, the primary first.
std::vector<qmDisplayArea> qmConnectedDisplays();

// Builds the main window at the stored place and shows it when `show` is set. Null (after a
// log line) when called again while a window is being built, or when the window could not be
// made.
qmMain* qmCreateMainWindow(qmDocManager* manager, bool show);

// Fills the manager's recent files from the stored list (newest first), leaving out files that
// no longer exist, and its remote recent files from their stored entries.
void qmLoadRecentFileList(qmDocManager& manager, const wxArrayString& files, const wxArrayString& remoteFiles);
