// Hosts of the main-window tests: a fresh configuration, log and document manager around a main
// window each test makes, and the application filter's mapping of standard command ids.
#pragma once
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/eventfilter.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "QmTest.h"
#include "ScreenProbe.h"
#include "SimpleLogger.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmKey.h"
#include "qmMain.h"
#include "qmView.h"
#include "qmfunc.h"

namespace qmtest {

// The main window of a test that has it on screen from its start: made over a new document
// manager and a settings folder of the test's own (what the test stores never reaches the
// programs that later tests start in the shared home), made the top window, given to
// `beforeShow` and shown. Null when the window could not be made.
inline qmMain* StartMainWindow(qmDocManager*& manager, const std::function<void(qmMain&)>& beforeShow = {}) {
  setenv("XDG_CONFIG_HOME", MakeTempDir("config").c_str(), 1);
  qmConfig::Init("", "");
  manager = new qmDocManager;
  qmMain* frame = qmCreateMainWindow(manager, true);
  if (!frame) return nullptr;
  wxTheApp->SetTopWindow(frame);
  if (beforeShow) beforeShow(*frame);
  ShowOnScreen(frame, 300);
  return frame;
}

// Closes the documents without asking, destroys the window and deletes the manager.
inline void EndMainWindow(qmDocManager*& manager, qmMain*& frame) {
  if (manager) manager->CloseDocuments(true);
  if (frame) {
    wxTheApp->SetTopWindow(nullptr);
    frame->Destroy();
    frame = nullptr;
    Settle(100);
  }
  delete manager;
  manager = nullptr;
}

// Opens `path` through the window, as its open commands do; the document once the manager has
// it, null when it did not come.
inline qmDocument* OpenThroughWindow(qmMain& frame, qmDocManager& manager, const std::string& path) {
  frame.OpenFileInEditor(wxString::FromUTF8(path));
  RunLoopUntil([&] { return manager.GetDocumentByPath(wxString::FromUTF8(path), 2) != nullptr; });
  Settle(100);
  return dynamic_cast<qmDocument*>(manager.GetDocumentByPath(wxString::FromUTF8(path), 2));
}

// A fresh configuration and document manager; the window is made by each test (Open). The
// settings are read from a folder of the test's own: what an earlier test stored in the
// program's home (a toolbar hidden, a find option) would be this one's start. The test program
// puts the home folders back after each test.
class MainWindowFixture : public ::testing::Test {
 protected:
  std::string logDir;
  qmDocManager* manager = nullptr;
  qmMain* frame = nullptr;

  void SetUp() override {
    setenv("XDG_CONFIG_HOME", MakeTempDir("config").c_str(), 1);
    logDir = MakeTempDir("mainlog");
    SimpleLogger::OpenLogFile(wxString::FromUTF8(logDir));
    qmConfig::Init("", "");
    manager = new qmDocManager;
  }
  void TearDown() override {
    EndMainWindow(manager, frame);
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

// A main window made at set-up, with a folder of the test's own for the files it opens: OpenDoc
// writes one there and opens it (`doc` and its `view`), Menu sends a menu command to the window.
class MainWindowDocumentFixture : public MainWindowFixture {
 protected:
  std::string dir;
  qmDocument* doc = nullptr;
  qmView* view = nullptr;

  void SetUp() override {
    MainWindowFixture::SetUp();
    dir = MakeTempDir("maindoc");
    ASSERT_NE(Open(), nullptr);
  }
  void OpenDoc(const std::string& bytes, const std::string& name = "a.txt") {
    doc = OpenEditorFile(*manager, dir, name, bytes);
    ASSERT_NE(doc, nullptr);
    view = dynamic_cast<qmView*>(doc->GetFirstView());
    ASSERT_NE(view, nullptr);
  }
  bool Menu(int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(frame);
    const bool handled = frame->GetEventHandler()->ProcessEvent(command);
    Settle(50);
    return handled;
  }
};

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

// What the application's event filter tells the window of every key (the Control+Tab order).
class KeysToWindow : public wxEventFilter {
 public:
  explicit KeysToWindow(qmMain* window) : window_(window) { wxEvtHandler::AddFilter(this); }
  ~KeysToWindow() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override {
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_KEY_DOWN || type == wxEVT_KEY_UP) window_->KeyNotification(static_cast<wxKeyEvent&>(event));
    return Event_Skip;
  }

 private:
  qmMain* window_;
};

}  // namespace qmtest
