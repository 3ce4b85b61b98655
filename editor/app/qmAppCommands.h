// The application's own commands: those of the window-less menu bar and those no window took on
// their way up the window chain. Most first make sure of a main window (a hidden one is made
// when there is none), carry the command out through it or the document manager, show the
// window when something was opened, and close a window made for a command that came to nothing.
#pragma once
#include <wx/event.h>

class qmMain;
class qmDocManager;
class wxDocument;
class wxActivateEvent;
class wxUpdateUIEvent;

// What the commands need of the application, and the windows whose code lives elsewhere (each
// does nothing and reports failure until it is given).
class qmAppCommandHost {
 public:
  virtual ~qmAppCommandHost() = default;
  virtual qmMain* MainWindow() = 0;
  // A new main window, shown or hidden; null while another one is being made.
  virtual qmMain* CreateMainWindow(bool show) = 0;
  virtual qmDocManager* DocManager() = 0;
  // Ends the main loop (no main window to close).
  virtual void ExitMainLoop() = 0;
  virtual bool HandleFileNewCustom(qmMain&) { return false; }
  virtual bool HandleRemoteMRUFile(qmMain&, int) { return false; }
  virtual bool HandleNetAccountManager(qmMain&) { return false; }
  virtual bool HandleNetBrowse(qmMain&) { return false; }
  virtual bool HandleNetOpen(qmMain&) { return false; }
  virtual void ShowAbout() {}
  // Opens a project file as the project; false when it is not one (or projects are not available).
  virtual bool OpenIfProject(qmMain&, const wxString&) { return false; }
};

class qmAppCommands {
 public:
  // `app` receives re-queued commands and the focus requests.
  qmAppCommands(wxEvtHandler& app, qmAppCommandHost& host) : app_(app), host_(host) {}

  void OnAppExit(wxCommandEvent& event);
  void OnCloseAllButActive(wxCommandEvent& event);
  void OnUpdateCloseAllButActive(wxUpdateUIEvent& event);
  void OnNewWindow(wxCommandEvent& event);
  void OnActivate(wxActivateEvent& event);
  void OnFileNew(wxCommandEvent& event);
  void OnFileNewCustom(wxCommandEvent& event);
  void OnFileOpen(wxCommandEvent& event);
  void OnAbout(wxCommandEvent& event);
  void OnPreferences(wxCommandEvent& event);
  void OnUpdateUIPreferences(wxUpdateUIEvent& event);
  void OnMRUFile(wxCommandEvent& event);
  void OnRemoteMRUFile(wxCommandEvent& event);
  void OnNetAccountManager(wxCommandEvent& event);
  void OnNetBrowse(wxCommandEvent& event);
  void OnNetOpen(wxCommandEvent& event);
  void OnCtrlEvent(wxCommandEvent& event);
  void OnFrameTitleChanged(wxCommandEvent& event);

  // The desktop asks to open a file (a relative path counts from the working folder), or for a
  // new document.
  void MacOpenFile(const wxString& path);
  void MacNewFile();
  // Opens an existing file with the program the desktop associates with it; false (silently)
  // when there is no such file, `allowed` is off or nothing could be started.
  static bool OpenFile(const wxString& path, bool allowed);

  // Ids of the focus requests (qmEVT_CTRL) the application queues to itself.
  enum : int { kCtrlSetFocus = 10000, kCtrlKillFocus = 10001, kCtrlRepaint = 10002 };

 private:
  // The main window, made hidden when there is none (then `wasVisible` is false); null when
  // another window is being made: the event is queued again.
  qmMain* EnsureMainWindow(wxEvent& event, bool* wasVisible);
  // Makes the document's first view current and brings its frame forward.
  void ActivateFirstView(wxDocument* document, bool focus);
  // Shows the window and brings the current document's first view forward (`focus`: with the
  // keyboard focus).
  void ShowWithCurrentView(qmMain& main, bool focus);
  // After a command carried out through the window: shown on success, closed again on failure
  // when it was made hidden for it.
  void Conclude(qmMain& main, bool ok, bool wasVisible);

  wxEvtHandler& app_;
  qmAppCommandHost& host_;
};
