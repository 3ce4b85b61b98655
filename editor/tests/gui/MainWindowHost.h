// Hosts of the main-window tests: a fresh configuration, log and document manager around a main
// window each test makes, and the application filter's mapping of standard command ids.
#pragma once
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/eventfilter.h>

#include <string>

#include "QmTest.h"
#include "ScreenProbe.h"
#include "SimpleLogger.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmKey.h"
#include "qmMain.h"
#include "qmfunc.h"

namespace qmtest {

// A fresh configuration and document manager; the window is made by each test (Open).
class MainWindowFixture : public ::testing::Test {
 protected:
  std::string logDir;
  qmDocManager* manager = nullptr;
  qmMain* frame = nullptr;

  void SetUp() override {
    logDir = MakeTempDir("mainlog");
    SimpleLogger::OpenLogFile(wxString::FromUTF8(logDir));
    qmConfig::Init("", "");
    manager = new qmDocManager;
  }
  void TearDown() override {
    if (manager) manager->CloseDocuments(true);
    if (frame) {
      wxTheApp->SetTopWindow(nullptr);
      frame->Destroy();
      Settle(100);
    }
    delete manager;
    wxKeyTab::SetApplicationTable(nullptr);
    qmConfig::Cleanup();
    // Later tests of this program read log lines on standard output again.
    SimpleLogger::logToFile_ = false;
    SimpleLogger::logFile_.clear();
    if (SimpleLogger::file_.IsOpened()) SimpleLogger::file_.Close();
  }
  qmMain* Open() {
    frame = qmCreateMainWindow(manager, true);
    if (frame) {
      wxTheApp->SetTopWindow(frame);
      ShowOnScreen(frame, 400);
    }
    return frame;
  }
  std::string Log() { return ReadFile(logDir + "/application.log"); }
};

// Writes `bytes` to `dir`/`name` and opens it silently in the manager; null when it did not open.
inline qmDocument* OpenEditorFile(qmDocManager& manager, const std::string& dir, const std::string& name,
                                  const std::string& bytes) {
  const std::string path = dir + "/" + name;
  WriteFile(path, bytes);
  auto* doc = dynamic_cast<qmDocument*>(manager.CreateDocument(wxString::FromUTF8(path), qmDocManager::kSilent));
  Settle(300);
  return doc;
}

// What the application's event filter does to every event: catalogue ids that the toolkit
// knows under a standard id of its own arrive with that id (ID_FILE_SAVE as wxID_SAVE).
class NativeIdFilter : public wxEventFilter {
 public:
  NativeIdFilter() { wxEvtHandler::AddFilter(this); }
  ~NativeIdFilter() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override {
    event.SetId(wxReturnNativeId(event.GetId()));
    return Event_Skip;
  }
};

}  // namespace qmtest
