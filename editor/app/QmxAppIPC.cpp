// The application's side of the single-instance link (qmIPC.h): the service name, the start-up
// check, and the requests of later editors turned into open-file requests of the main window.
#include <wx/docview.h>
#include <wx/weakref.h>

#include <map>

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

// The later editors whose files are arriving, each with the window its files go to: the window
// keeps what it cannot open of them until the hand-over ends.
std::map<const wxObject*, wxWeakRef<qmMain>>& AppIPCHandOvers() {
  static std::map<const wxObject*, wxWeakRef<qmMain>> handOvers;
  return handOvers;
}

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
  const wxObject* sender = event.GetEventObject();
  if (event.GetId() == qmIPC_FILE_REQUEST) {
    AppIPCUseMainWindow(mainWindow_);
    // A later editor hands its files over one at a time, and its connection closes after the
    // last: what cannot be opened of them is named once, at the end.
    if (mainWindow_ && sender && AppIPCHandOvers().emplace(sender, mainWindow_).second)
      mainWindow_->BeginRemoteHandOver();
    AppIPCRequests().Add(event.GetString());
  } else if (event.GetId() == qmIPC_CONNECTION_CLOSED) {
    const auto handOver = AppIPCHandOvers().find(sender);
    if (handOver != AppIPCHandOvers().end()) {
      // After the hand-over's requests, queued before.
      if (qmMain* window = handOver->second) window->CallAfter(&qmMain::EndRemoteHandOver);
      AppIPCHandOvers().erase(handOver);
    }
    if (ipcServer_) ipcServer_->CloseConnection(dynamic_cast<wxConnectionBase*>(event.GetEventObject()));
  }
}
