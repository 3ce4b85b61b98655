// How the editor ends: the application's side of closing the main window, the release of the
// services after the main loop, SIGTERM handled as the exit command, and the crash report
// offered after a fatal signal.
#include <sys/stat.h>

#include <csignal>
#include <iostream>

#include <wx/debugrpt.h>
#include <wx/utils.h>

#include "AppSignals.h"
#include "FontsAhead.h"
#include "NetManager.h"
#include "QmxApp.h"
#include "SimpleLogger.h"
#include "ThemeLibrary.h"
#include "jsutil.h"
#include "qmConfig.h"
#include "qmEncodingDetection.h"
#include "qmDocManager.h"
#include "qmMain.h"
#include "qmIPC.h"
#include "qmShutdownFiles.h"
#include "qmStartDialogs.h"

// The address named in the crash report's message: a setting of the build.
#ifndef QM_SUPPORT_ADDRESS
#define QM_SUPPORT_ADDRESS "support@quillmark.invalid"
#endif

#define QM_LOG SimpleLogger(__FILE__, __LINE__, true)

namespace {

const char* const kExitProductVersion = "18.00.0.22";

}  // namespace

// The handler runs on the main loop (the signal's own handler only notes the signal,
// kor::SetMainLoopSignalHandler):
// the request is the exit command, with the same questions as a user's quit. While a modal
// dialog is open (a question of a file being opened, of a quit already asked for) it waits for
// the dialog's end: the window closed under it would take the dialog and the code that showed
// it along.
void termHandler(int) {
  kor::QuitAtMainLoopLevel([] {
    if (qmMain* frame = qmWin()) {
      frame->SetQuitAfterClose(true);
      frame->Close(false);
    } else if (wxTheApp) {
      wxTheApp->ExitMainLoop();
    }
  });
}

void QmxApp::InstallShutdownHandlers() {
  // Fatal signals reach OnFatalException already (switched on by the constructor; a second
  // switch would turn it off again).
  kor::WatchModalDialogs();
  kor::SetMainLoopSignalHandler(SIGTERM, termHandler);
  kor::SetMainLoopSignalHandler(SIGINT, termHandler);
  qmMain::SetApplicationCloseHandler([this](bool exitApp) { OnCloseMainWindow(exitApp); });
}

void QmxApp::OnCloseMainWindow(bool exitApp) {
  if (docManager_) docManager_->RemoveAllHistoryMenus();
  // There is no window-less menu bar to keep the recent files in: the process ends with its
  // window, and OnExit writes the settings.
  qmMain* frame = mainWindow_ ? mainWindow_ : qmWin();
  if (frame) frame->StoreRectangleAndDestroy();
  mainWindow_ = nullptr;
  (void)exitApp;
  ExitMainLoop();
}

int QmxApp::OnExit() {
  // The closed main window goes before the services it used.
  DeletePendingObjects();
  startDialogs_.reset();
  // The script engine ends once per process, after the last script thread.
  jsEngine::ShutDown();
  wxKeyTab::SetApplicationTable(nullptr);
  delete docManager_;
  docManager_ = nullptr;
  qmConfig::Cleanup();
  kor::NetManager::ClassCleanup();
  qmConfig::RemoveSessionTempDir();
  korThemes::ThemeLibrary::Done();
  wxApp::OnExit();
  return 0;
}

QmxApp::~QmxApp() {
  // Deleting the single-instance server closes its socket; the other members go by themselves.
  delete ipcServer_;
  ipcServer_ = nullptr;
  // A start that ended before its start-up ran (no display) still leaves its lines.
  SimpleLogger::ReleaseHeldLines(true);
}

void QmxApp::OnFatalException() { GenerateReport(wxDebugReport::Context_Exception); }

void QmxApp::GenerateReport(wxDebugReport::Context context) {
  // The report's working folder and its archive go to a private folder of the state folder
  // rather than the shared temporary folder.
  wxString error;
  const wxString dir = qmCrashReportDir(&error);
  if (dir.empty()) QM_LOG << "Crash report folder: " << error << std::endl;
  wxString oldTemp;
  const bool hadTemp = wxGetEnv("TMPDIR", &oldTemp);
  if (!dir.empty()) wxSetEnv("TMPDIR", dir);
  auto* report = new wxDebugReportCompress;
  if (hadTemp)
    wxSetEnv("TMPDIR", oldTemp);
  else
    wxUnsetEnv("TMPDIR");
  if (!dir.empty()) report->SetCompressedFileDirectory(dir);
  report->AddAll(context);
  report->AddText("version.txt", kExitProductVersion, "Product Version");
  wxDebugReportPreviewStd preview;
  if (preview.Show(*report) && report->Process()) {
    const wxString archive = report->GetCompressedFileName();
    ::chmod(archive.utf8_str(), 0600);
    const wxString message =
        wxString::Format("Report generated in \"%s\". Please send a copy of this report, along with a "
                         "description of the problem, to ",
                         archive) +
        QM_SUPPORT_ADDRESS + ".";
    wxLogMessage("%s", message);
    // The toolkit's log is off: the path also goes to the application log and standard error.
    QM_LOG << message << std::endl;
    std::cerr << message.utf8_string() << std::endl;
    report->Reset();  // the report's files stay on disk
  }
  delete report;
}
