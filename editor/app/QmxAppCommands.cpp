// The application's event table and its commands (qmAppCommands.h), and the requests of the
// desktop to open files.
#include "QmxApp.h"
#include "commandid.h"
#include "qmAppCommands.h"
#include "qmDocManager.h"
#include "qmEventTypes.h"
#include "qmMain.h"

namespace {

class AppCommandsOfQmxApp : public qmAppCommandHost {
 public:
  explicit AppCommandsOfQmxApp(QmxApp& app) : app_(app) {}
  qmMain* MainWindow() override { return app_.GetMainWindow(); }
  qmMain* CreateMainWindow(bool show) override {
    qmMain* main = app_.CreateMainWindow(app_.GetDocManager(), show);
    if (main) app_.SetMainWindow(main);
    return main;
  }
  qmDocManager* DocManager() override { return app_.GetDocManager(); }
  void ExitMainLoop() override { app_.ExitMainLoop(); }
  bool OpenIfProject(qmMain& main, const wxString& path) override { return main.OpenIfProject(path); }
  bool HandleNetAccountManager(qmMain& main) override { return main.HandleNetAccountManager(); }
  bool HandleNetBrowse(qmMain& main) override { return main.HandleNetBrowse(); }
  bool HandleRemoteMRUFile(qmMain& main, int index) override { return main.HandleRemoteMRUFile(index); }

 private:
  QmxApp& app_;
};

qmAppCommands& AppCommandsOf(QmxApp& app) {
  static AppCommandsOfQmxApp host(app);
  static qmAppCommands commands(app, host);
  return commands;
}

}  // namespace

void QmxApp::MacOpenFile(const wxString& fileName) { AppCommandsOf(*this).MacOpenFile(fileName); }
void QmxApp::MacNewFile() { AppCommandsOf(*this).MacNewFile(); }
bool QmxApp::OpenFile(const wxString& path, bool allowed) { return qmAppCommands::OpenFile(path, allowed); }
bool QmxApp::OpenRemoteFile(const wxString& address) {
  return mainWindow_ ? mainWindow_->OpenRemoteFile(address) : false;
}

void QmxApp::OnAppExit(wxCommandEvent& event) { AppCommandsOf(*this).OnAppExit(event); }
void QmxApp::OnCloseAllButActive(wxCommandEvent& event) { AppCommandsOf(*this).OnCloseAllButActive(event); }
void QmxApp::OnUpdateCloseAllButActive(wxUpdateUIEvent& event) { AppCommandsOf(*this).OnUpdateCloseAllButActive(event); }
void QmxApp::OnQueryEndSession(wxCloseEvent& event) { event.Skip(); }
void QmxApp::OnEndSession(wxCloseEvent& event) { event.Skip(); }
void QmxApp::OnNewWindow(wxCommandEvent& event) { AppCommandsOf(*this).OnNewWindow(event); }
void QmxApp::OnActivate(wxActivateEvent& event) { AppCommandsOf(*this).OnActivate(event); }
void QmxApp::OnFileNew(wxCommandEvent& event) { AppCommandsOf(*this).OnFileNew(event); }
void QmxApp::OnFileNewCustom(wxCommandEvent& event) { AppCommandsOf(*this).OnFileNewCustom(event); }
void QmxApp::OnFileOpen(wxCommandEvent& event) { AppCommandsOf(*this).OnFileOpen(event); }
void QmxApp::OnAbout(wxCommandEvent& event) { AppCommandsOf(*this).OnAbout(event); }
void QmxApp::OnPreferences(wxCommandEvent& event) { AppCommandsOf(*this).OnPreferences(event); }
void QmxApp::OnUpdateUIPreferences(wxUpdateUIEvent& event) { AppCommandsOf(*this).OnUpdateUIPreferences(event); }
void QmxApp::OnMRUFile(wxCommandEvent& event) { AppCommandsOf(*this).OnMRUFile(event); }
void QmxApp::OnRemoteMRUFile(wxCommandEvent& event) { AppCommandsOf(*this).OnRemoteMRUFile(event); }
void QmxApp::OnNetAccountManager(wxCommandEvent& event) { AppCommandsOf(*this).OnNetAccountManager(event); }
void QmxApp::OnNetBrowse(wxCommandEvent& event) { AppCommandsOf(*this).OnNetBrowse(event); }
void QmxApp::OnNetOpen(wxCommandEvent& event) { AppCommandsOf(*this).OnNetOpen(event); }
void QmxApp::OnCtrlEvent(wxCommandEvent& event) { AppCommandsOf(*this).OnCtrlEvent(event); }
void QmxApp::OnFrameTitleChanged(wxCommandEvent& event) { AppCommandsOf(*this).OnFrameTitleChanged(event); }

wxBEGIN_EVENT_TABLE(QmxApp, wxApp)
  EVT_MENU(wxID_EXIT, QmxApp::OnAppExit)
  EVT_MENU(ID_FILE_CLOSEALL_EXCEPT, QmxApp::OnCloseAllButActive)
  EVT_UPDATE_UI(ID_FILE_CLOSEALL_EXCEPT, QmxApp::OnUpdateCloseAllButActive)
  wx__DECLARE_EVT1(qmEVT_IPC, wxID_ANY, wxCommandEventHandler(QmxApp::OnIPCEvent))
  EVT_QUERY_END_SESSION(QmxApp::OnQueryEndSession)
  EVT_END_SESSION(QmxApp::OnEndSession)
  EVT_MENU(ID_FILE_NEW_WINDOW, QmxApp::OnNewWindow)
  EVT_ACTIVATE_APP(QmxApp::OnActivate)
  EVT_MENU(wxID_NEW, QmxApp::OnFileNew)
  EVT_MENU(ID_FILE_NEW_CUSTOM, QmxApp::OnFileNewCustom)
  EVT_MENU(wxID_OPEN, QmxApp::OnFileOpen)
  EVT_MENU(wxID_ABOUT, QmxApp::OnAbout)
  EVT_MENU(wxID_PREFERENCES, QmxApp::OnPreferences)
  EVT_UPDATE_UI(wxID_PREFERENCES, QmxApp::OnUpdateUIPreferences)
  EVT_MENU_RANGE(wxID_FILE1, wxID_FILE9, QmxApp::OnMRUFile)
  EVT_MENU_RANGE(ID_REMOTE_MRU_FILE1, ID_REMOTE_MRU_FILEN, QmxApp::OnRemoteMRUFile)
  EVT_MENU(ID_NET_ACCOUNT_MANAGER, QmxApp::OnNetAccountManager)
  EVT_MENU(ID_NET_BROWSE, QmxApp::OnNetBrowse)
  EVT_MENU(ID_NET_OPEN, QmxApp::OnNetOpen)
  wx__DECLARE_EVT1(qmEVT_CTRL, wxID_ANY, wxCommandEventHandler(QmxApp::OnCtrlEvent))
  wx__DECLARE_EVT1(qmEVT_UPDATE_FRAME_TITLES, wxID_ANY, wxCommandEventHandler(QmxApp::OnFrameTitleChanged))
wxEND_EVENT_TABLE()
