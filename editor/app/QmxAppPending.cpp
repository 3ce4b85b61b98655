// Stand-ins for members of QmxApp whose own code lives in files still being written. Whoever
// writes one of those files (qmIPC.cpp / QmxAppCommands.cpp: GetIPCServiceName, IPCInit,
// OnIPCEvent, the event table and its handlers, MacOpenFile, MacNewFile, OpenFile,
// OpenRemoteFile) deletes the stand-in here in the same change. Delete the file once it is empty.
#include <wx/utils.h>

#include "QmxApp.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmMain.h"

// ---- single-instance service: no service yet, every start runs on its own ----
wxString QmxApp::GetIPCServiceName() { return wxString(); }

bool QmxApp::IPCInit(wxString& serviceName) {
  (void)serviceName;
  return true;
}

void QmxApp::OnIPCEvent(wxCommandEvent& event) { event.Skip(); }

// ---- files from the system and application commands ----
void QmxApp::MacOpenFile(const wxString& fileName) { (void)fileName; }
void QmxApp::MacNewFile() {}
bool QmxApp::OpenFile(const wxString& path, bool allowed) {
  (void)path;
  (void)allowed;
  return false;
}
bool QmxApp::OpenRemoteFile(const wxString& address) {
  (void)address;
  return false;
}
void QmxApp::OnAppExit(wxCommandEvent& event) { event.Skip(); }
void QmxApp::OnCloseAllButActive(wxCommandEvent& event) { event.Skip(); }
void QmxApp::OnUpdateCloseAllButActive(wxUpdateUIEvent& event) { event.Skip(); }
void QmxApp::OnQueryEndSession(wxCloseEvent& event) { event.Skip(); }
void QmxApp::OnEndSession(wxCloseEvent& event) { event.Skip(); }
void QmxApp::OnNewWindow(wxCommandEvent& event) { event.Skip(); }
void QmxApp::OnActivate(wxActivateEvent& event) { event.Skip(); }
void QmxApp::OnFileNew(wxCommandEvent& event) { event.Skip(); }
void QmxApp::OnFileNewCustom(wxCommandEvent& event) { event.Skip(); }
void QmxApp::OnFileOpen(wxCommandEvent& event) { event.Skip(); }
void QmxApp::OnAbout(wxCommandEvent& event) { event.Skip(); }
void QmxApp::OnPreferences(wxCommandEvent& event) { event.Skip(); }
void QmxApp::OnUpdateUIPreferences(wxUpdateUIEvent& event) { event.Skip(); }
void QmxApp::OnMRUFile(wxCommandEvent& event) { event.Skip(); }
void QmxApp::OnRemoteMRUFile(wxCommandEvent& event) { event.Skip(); }
void QmxApp::OnNetAccountManager(wxCommandEvent& event) { event.Skip(); }
void QmxApp::OnNetBrowse(wxCommandEvent& event) { event.Skip(); }
void QmxApp::OnNetOpen(wxCommandEvent& event) { event.Skip(); }
void QmxApp::OnCtrlEvent(wxCommandEvent& event) { event.Skip(); }
void QmxApp::OnFrameTitleChanged(wxCommandEvent& event) { event.Skip(); }

// The application's event table: empty until the commands above are written.
wxBEGIN_EVENT_TABLE(QmxApp, wxApp)
wxEND_EVENT_TABLE()
