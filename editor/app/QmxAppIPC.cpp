// The application's side of the single-instance link (qmIPC.h): the service name, the start-up
// check, and the requests of later editors turned into open-file requests of the main window.
#include <wx/docview.h>

#include "QmxApp.h"
#include "qmConfig.h"
#include "qmIPC.h"
#include "qmMain.h"

namespace {

// Requests that arrived before the main window existed wait here.
qmIPCOpenRequests& AppIPCRequests() {
  static qmIPCOpenRequests requests;
  return requests;
}

void AppIPCUseMainWindow(qmMain* main) { AppIPCRequests().SetReceiver(main, main ? main->GetId() : wxID_ANY); }

}  // namespace

wxString QmxApp::GetIPCServiceName() { return qmIPCServiceName(); }

bool QmxApp::IPCInit(wxString& serviceName) {
  const bool multiple = qmConfig::Instance() && qmConfig::Instance()->multipleInstances;
  std::unique_ptr<qmIPCServer> server;
  if (!qmIPCInit(serviceName, cmdLine_.files, multiple, this, server)) return false;
  if (server) {
    delete ipcServer_;
    ipcServer_ = server.release();
    // Kept requests go to the main window once there is one.
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
      if (AppIPCRequests().PendingCount() && mainWindow_) AppIPCUseMainWindow(mainWindow_);
      event.Skip();
    });
  }
  return true;
}

void QmxApp::OnIPCEvent(wxCommandEvent& event) {
  if (event.GetId() == qmIPC_FILE_REQUEST) {
    AppIPCUseMainWindow(mainWindow_);
    AppIPCRequests().Add(event.GetString());
  } else if (event.GetId() == qmIPC_CONNECTION_CLOSED) {
    if (ipcServer_) ipcServer_->CloseConnection(dynamic_cast<wxConnectionBase*>(event.GetEventObject()));
  }
}
