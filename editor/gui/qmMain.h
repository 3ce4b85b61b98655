// The editor's main window: the document tabs, every docked pane, the status bar and the
// window's colour table. Every part of the editor reaches it through qmWin().
#pragma once
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <vector>

#include "qmAuiManager.h"
#include "qmMDIParentFrame.h"
#include "qmMainCommands.h"
#include "qmMainLayout.h"

#include "qmMainDocRules.h"
#include "ToolbarStruct.h"

class wxDisplay;
class wxIdleEvent;
class qmDocument;
class qmView;
class qmMDIChildFrame;
class wxView;
class qmViewFrameLink;
class qmMainWindowLink;
class CommonFuncsHost;
class ToolData;
class korImageList;
namespace korThemes {
class korAuiNotebook;
class korAuiToolBar;
class korStatusBar;
}  // namespace korThemes

// A service that lives as long as the main window (network manager, find/replace driver,
// content-parser and code-folding threads, spell checker). Until a service's own code exists the
// window holds this null one, which starts and stops without doing anything.
class qmMainService {
 public:
  virtual ~qmMainService() = default;
  // False when the service could not start.
  virtual bool Start() { return true; }
  virtual void Stop() {}
};

// The open-documents panel as the main window keeps it: one item per view.
class qmOpenDocPanel {
 public:
  virtual ~qmOpenDocPanel() = default;
  virtual bool HasView(wxView* view) = 0;
  // Appends an item for the view, selects it and sorts the items.
  virtual void AddView(wxView* view, const wxString& label) = 0;
  virtual bool RemoveView(wxView* view) = 0;
  // Selects the view's item and unselects every other.
  virtual void SelectView(wxView* view) = 0;
  virtual std::vector<wxView*> Views() = 0;
  virtual void Relabel(wxView* view, const wxString& label) = 0;
  virtual void Sort() = 0;
};

// The code-folding thread as the main window asks it.
class qmCodeFoldingRequests {
 public:
  virtual ~qmCodeFoldingRequests() = default;
  virtual void SendRestartParser(qmDocument* document, bool flag) = 0;
};

class qmMain : public qmMDIParentFrame {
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
  unsigned GetColor(int slot) const { return slot < 0 ? 0 : colors_[slot]; }
  void SetColor(int slot, unsigned colour) { colors_[slot] = colour; }
  unsigned IsColorSet(int slot) const { return slot < 0 ? 0 : colors_[slot + qmColorSlotCount]; }
  void SetColorSet(int slot, unsigned flag) { colors_[slot + qmColorSlotCount] = flag; }

  void ApplyNewTheme();
  void UpdateAllSettings();

  // ---- documents in tabs, accelerators ----
  // Set while the open files of the last session are restored: tab changes announce nothing.
  void SetRestoringOpenFiles(bool on) { restoringOpenFiles_ = on; }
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
  // Set by the application once its start-up is complete: analyses start from then on.
  void SetStartupComplete(bool done) { startupComplete_ = done; }
  void ParseFile(const wxString& path);
  void AbortParseFile(const wxString& path);
  void InitiateCFAnalysis(qmDocument* document, bool flag);
  void InitiateCFAnalysisOnIdle(wxView* view);
  // Brings the view forward with the caret at the 1-based line and column.
  void ActivateGoToLineCol(wxView* view, long long line, long long column);
  // The current editor view's file path (`full` false: only name and extension).
  wxString GetCurrentViewPath(bool full);
  void SaveAll();
  // Saves the documents auto-save applies to.
  virtual void AutoSaveAllDocuments();
  // Status bar: the pending record follows the current view; the idle flush writes it.
  void UpdateStatusBar(wxView* view);
  void WriteStatusBar(const qmStatusBarRecord& record);
  void StatusMessageHandler(const wxString& text);
  void FlushStatusMessage();
  void UpdateStatusBarFieldSize();
  unsigned StatusBarWriteCount() const { return statusBarState_.WriteCount(); }
  // The active user clipboard shown in the position field (0: the system clipboard).
  void SetActiveClipboard(int number) { activeClipboard_ = number; }

 protected:
  void Init();
  void OnIdle(wxIdleEvent& event);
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
  bool created_ = false;
  korThemes::korAuiNotebook* workspace_ = nullptr;
  korThemes::korStatusBar* statusBar_ = nullptr;
  std::vector<wxWindow*> fakePanes_;
  // Opens the tabs of the editor views.
  std::unique_ptr<qmViewFrameLink> viewFrames_;
  bool restoringOpenFiles_ = false;
  // The window's side of the documents and of the script objects.
  std::unique_ptr<qmMainWindowLink> documentLink_;
  std::unique_ptr<CommonFuncsHost> scriptHost_;
  bool showScriptStatus_ = true;
  // Documents, titles and the status bar.
  qmOpenDocPanel* openDocPanel_ = nullptr;
  std::function<wxString()> projectPathSource_;
  qmParseRequestQueue* parseQueue_ = nullptr;
  qmCodeFoldingRequests* codeFoldingRequests_ = nullptr;
  qmParseRequests parseRequests_;
  bool startupComplete_ = false;
  int activeClipboard_ = 0;
  qmStatusBarState statusBarState_;
  // In the order they are made; stopped in the reverse order.
  std::unique_ptr<qmMainService> networkManager_, findReplace_, contentParser_, codeFolding_, spellChecker_;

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

#define QM_MAIN_HANDLER(name, EventClass) void name(EventClass& event);
#include "qmMainHandlers.inc"
#undef QM_MAIN_HANDLER

 private:
  // Hands the event to the pending handlers; skips it when they do not take it.
  void PassToPending(const char* handler, wxEvent& event);
  void SetActiveClipboardFromMenu(wxCommandEvent& event);
  void ToggleFocusBetweenDocumentAndPanes();
  void SetMainToolBarLabels(int mode);
  void RunScriptOfId(wxCommandEvent& event);
  wxMenuItem* SourceMenuItem(wxCommandEvent& event, int id);

  qmMainPendingHandlers* pendingHandlers_ = nullptr;
  qmDefaultCommandServices* commandServices_ = nullptr;
  qmDefaultCommandServices ownCommandServices_;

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
  // A window and a hidden dock pane for every toolbar of the map, in name order.
  void CreateToolBars();
  // (Re)creates the main toolbar: labels and icons (0), icons only (1) or labels only (2).
  void CreateMainToolBar(int state);
  void SetFixedToolBarProperties(wxAuiPaneInfo& pane, bool fixed);
  void CreateTools(korThemes::korAuiToolBar* window, ToolBarAttr* record, bool withBitmaps);
  // The command picture list (state 0 normal, 1 disabled) in the icon size of that toolbar.
  korImageList* GetImageList(int state, const wxString& toolbarName);
  korThemes::korAuiToolBar* GetMainToolBar();
  void DestroyToolBars();
  void DeleteToolBars();
  // Rebuilds every toolbar window (hidden, as made).
  void UpdateToolBars();
  // Rebuilds every toolbar window, each keeping its visibility and place.
  void HandleToolbarIconSize();
  wxArrayString GetToolBarNames() const { return qmToolbarNames(toolBarMap_); }
  // The record of each name (null for a name without one, which gets an empty entry).
  std::vector<ToolBarAttr*> GetToolBarAttr(const wxArrayString& names);
  // The tools of a toolbar in index order (borrowed; none for an unknown name).
  std::vector<ToolStruct*> GetToolBarItems(const wxString& name);
  void SetToolBarNames(const wxArrayString& names, const std::vector<ToolBarAttr*>& records);
  void SetToolBarItems(const wxString& name, const std::vector<ToolStruct*>& tools);
  // Writes the toolbars to the toolbar file; false when it could not be written.
  bool FlushToolbarCfg();
  void CustomizeToolbar(wxWindow* parent);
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
  const std::vector<ToolData>* userTools_ = nullptr;
  const std::vector<ToolData>* projectTools_ = nullptr;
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
