// Stand-ins for members of QmxApp whose own code lives in files still being written. Whoever
// writes one of those files (QmxAppExit.cpp: destructor, which keeps deleting the single-instance
// server, OnExit, OnCloseMainWindow, OnFatalException, GenerateReport) deletes the stand-in here
// in the same change. Delete the file once it is empty.
#include <wx/utils.h>

#include "QmxApp.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmIPC.h"
#include "qmMain.h"

// ---- shut-down ----
QmxApp::~QmxApp() { delete ipcServer_; }

int QmxApp::OnExit() {
  wxKeyTab::SetApplicationTable(nullptr);
  delete docManager_;
  docManager_ = nullptr;
  qmConfig::Cleanup();
  return wxApp::OnExit();
}

void QmxApp::OnCloseMainWindow(bool exitApp) {
  (void)exitApp;
  mainWindow_ = nullptr;
}

void QmxApp::OnFatalException() {}

void QmxApp::GenerateReport(wxDebugReport::Context context) { (void)context; }


