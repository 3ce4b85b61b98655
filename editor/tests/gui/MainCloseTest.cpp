// Closing the editor's main window: what the close saves, the questions it asks and when it is
// refused, waiting for worker threads and for an auto-save's backup copy, full screen, and the
// recovery copy of a document whose save question was cancelled in a close that cannot be refused.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <sys/stat.h>

#include <wx/app.h>
#include <wx/filehistory.h>
#include <wx/weakref.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Backup.h"
#include "DocumentHost.h"
#include "EvtData.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "korChildProcess.h"
#include "SimpleLogger.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmEventTypes.h"
#include "qmFindReplace.h"
#include "qmMain.h"
#include "qmTextCtrl.h"
#include "qmToolProcess.h"
#include "qmView.h"

namespace {

// Every part the close reaches, answering with fixed values and recording each call.
class MainCloseFakeParts : public qmMainCloseParts {
 public:
  std::vector<std::string> calls;
  int stopAnswer = wxYES;
  bool present = true;

  bool GetOpenFilesAndPerspective(wxArrayString& files, wxString& perspective) override {
    calls.push_back("open files");
    files.Add("/a/one.txt");
    files.Add("KORNET::acct::/r/two.txt");
    perspective = "tabs-layout";
    return present;
  }
  int AskStopConnections(const wxString& message, const wxString& caption) override {
    calls.push_back("ask: " + caption.utf8_string() + ": " + message.utf8_string());
    return stopAnswer;
  }
  // Runs while the macro question is open (a user who takes a while to answer), when set.
  std::function<void()> whileAskingMacros;
  void PromptMacroSave() override {
    calls.push_back("macros");
    if (whileAskingMacros) whileAskingMacros();
  }
  void StopFunctionList() override { calls.push_back("function list"); }
  bool GetRemoteValues(qmRemoteDialogValues& v) override {
    calls.push_back("remote");
    v.dialogCloseAfterTransfer = false;
    v.dialogLastAccount = "dialog-acct";
    v.dialogHideRemoteDirectories = true;
    v.dialogSortType = 3;
    v.dialogSortRemoteListing = false;
    v.browserLastAccount = "browser-acct";
    v.browserHideRemoteDirectories = true;
    v.browserRemoteSortType = 4;
    v.browserSortRemoteListing = false;
    v.browserLocalSortType = 5;
    v.collapseRemoteTree = false;
    return present;
  }
  bool GetPlacesValues(qmPlacesTreeValues& v) override {
    calls.push_back("places");
    v = {"/first", 17, "/folder", "*.c", "/default", 2};
    return present;
  }
  bool GetActiveProject(wxString& path) override {
    calls.push_back("project");
    path = "/p/app.qmp";
    return present;
  }
  void CloseProject() override { calls.push_back("close project"); }
  bool GetToolbarConfig(wxString& name) override {
    calls.push_back("toolbar");
    name = "Compact";
    return present;
  }
  bool GetFavorites(wxArrayString& favoriteFiles, wxArrayString& fileList) override {
    calls.push_back("favorites");
    favoriteFiles.Add("/fav/a");
    fileList.Add("/list/b");
    return present;
  }
  void SaveFavoriteNodeState() override { calls.push_back("favorite nodes"); }
  void SaveBookmarkList() override { calls.push_back("bookmarks"); }
  void SavePlaceList() override { calls.push_back("place list"); }
  void SaveXmlManager() override { calls.push_back("xml"); }
  bool GetQuickOpenLastPath(wxString& path) override {
    calls.push_back("quick open");
    path = "/quick";
    return present;
  }
  void DestroyToolDialogs() override { calls.push_back("dialogs"); }

  size_t Count(const std::string& prefix) const {
    size_t n = 0;
    for (const std::string& c : calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }
};

// The network manager: busy or not, and whether its shut-down has completed. The close deletes
// it, so what it was asked is kept outside.
struct MainCloseNetState {
  bool busy = false;
  bool complete = true;
  int stops = 0;
};
class MainCloseFakeNetwork : public qmMainService {
 public:
  explicit MainCloseFakeNetwork(MainCloseNetState& state) : state_(state) {}
  void Stop() override { ++state_.stops; }
  bool IsBusy() const override { return state_.busy; }
  bool IsShutdownComplete() const override { return state_.complete; }

 private:
  MainCloseNetState& state_;
};

std::vector<std::string> MainCloseTexts(const wxArrayString& list) {
  std::vector<std::string> out;
  for (const wxString& s : list) out.push_back(s.utf8_string());
  return out;
}

class MainCloseTest : public ::testing::Test {
 public:
  std::string dir;
  qmDocManager* manager = nullptr;
  // Null once the closed window is deleted.
  wxWeakRef<qmMain> frame;
  MainCloseFakeParts parts;
  MainCloseNetState net;
  MainCloseNetState* network = &net;
  std::vector<bool> handedOver;  // the quit-after-close flag of each completed close

  void SetUp() override {
    dir = qmtest::MakeTempDir("mainclose");
    SimpleLogger::OpenLogFile(wxString::FromUTF8(dir));
    qmConfig::Init("", "");
    // A former test's recent files (stored in the shared home) would join this window's list.
    qmConfig::Instance()->filesRecentFileList.clear();
    manager = new qmDocManager;
    frame = qmCreateMainWindow(manager, true);
    ASSERT_NE(frame.get(), nullptr);
    wxTheApp->SetTopWindow(frame);
    frame->SetCloseParts(&parts);
    // The function list's worker ends now, so that the closes below need not wait for it.
    frame->StopFunctionListWindow();
    qmtest::Settle(100);
    frame->SetMainService(qmMainServiceKind::network, std::make_unique<MainCloseFakeNetwork>(net));
    // Settings a former test may have stored.
    qmConfig::Instance()->warnOnExitMacro = 1;
    qmMain::SetApplicationCloseHandler([this](bool quit) {
      handedOver.push_back(quit);
      frame->StoreRectangleAndDestroy();
    });
    qmtest::ShowOnScreen(frame, 200);
  }
  void TearDown() override {
    qmMain::SetApplicationCloseHandler(nullptr);
    if (manager) manager->CloseDocuments(true);
    if (frame && handedOver.empty()) {
      wxTheApp->SetTopWindow(nullptr);
      frame->Destroy();
    }
    qmtest::Settle(100);
    delete manager;
    qmConfig::Cleanup();
    SimpleLogger::logToFile_ = false;
    SimpleLogger::logFile_.clear();
    if (SimpleLogger::file_.IsOpened()) SimpleLogger::file_.Close();
  }
  qmDocument* Open(const std::string& name, const std::string& text) {
    const std::string path = dir + "/" + name;
    qmtest::WriteFile(path, text);
    return dynamic_cast<qmDocument*>(manager->CreateDocument(wxString::FromUTF8(path), qmDocManager::kSilent));
  }
  void Quit() {
    wxCommandEvent exit(wxEVT_MENU, wxID_EXIT);
    frame->ProcessWindowEvent(exit);
  }
  std::string Log() { return qmtest::ReadFile(dir + "/application.log"); }
  // The recovery copies of the file `name`, by full path.
  static std::vector<std::string> RecoveryCopies(const std::string& name) {
    const std::string recovery = std::string(std::getenv("XDG_STATE_HOME")) + "/Quillmark/Recovery";
    std::vector<std::string> copies;
    for (const std::string& entry : qmtest::DirEntries(recovery))
      if (entry.rfind(name + ".", 0) == 0) copies.push_back(recovery + "/" + entry);
    return copies;
  }
  // A document edited in its pane whose auto-save has started its backup copy.
  qmDocument* AutoSaveWaitingForItsBackup(const std::string& name, const std::string& text) {
    qmConfig::Instance()->versionBackupAutoSave = true;
    qmDocument* doc = Open(name, text);
    if (!doc) return nullptr;
    auto* view = dynamic_cast<qmView*>(doc->GetFirstView());
    if (!view || !view->GetTextCtrl()) return nullptr;
    view->GetTextCtrl()->InsertChar(L'X', 0);
    doc->SetBackupMode(qmDocument::kAutoSaveRequested);
    EXPECT_FALSE(doc->Save()) << "the backup copy's report completes the save";
    qmConfig::Instance()->versionBackupAutoSave = false;
    return doc->GetBackupMode() == qmDocument::kWaitingForBackup ? doc : nullptr;
  }
  // The window handed itself over to the application (it may be deleted since).
  bool Closed() const { return !handedOver.empty(); }
};

TEST_F(MainCloseTest, CompletedCloseSavesTheWorkingStateAndHandsOver) {
  qmDocument* doc = Open("kept.txt", "text\n");
  ASSERT_NE(doc, nullptr);
  manager->GetFileHistory()->AddFileToHistory(wxString::FromUTF8(dir + "/old.txt"));
  manager->GetFileHistory()->AddFileToHistory(wxString::FromUTF8(dir + "/kept.txt"));
  qmConfig* c = qmConfig::Instance();
  c->warnOnExitMacro = 1;

  Quit();
  ASSERT_TRUE(frame->IsClosed());
  EXPECT_EQ(handedOver, std::vector<bool>{true});
  EXPECT_EQ(manager->GetDocumentsVector().size(), 0u);
  EXPECT_EQ(manager->GetTemplates().GetCount(), 0u) << "the next window registers its templates again";
  EXPECT_EQ(network->stops, 1);

  const std::vector<std::string> order = {
      "open files", "macros", "function list", "remote", "remote", "places", "project", "close project",
      "toolbar", "favorites", "favorite nodes", "bookmarks", "place list", "xml", "quick open", "dialogs"};
  EXPECT_EQ(parts.calls, order);

  EXPECT_EQ(MainCloseTexts(c->filesOpenFilesList), (std::vector<std::string>{"/a/one.txt", "KORNET::acct::/r/two.txt"}));
  EXPECT_EQ(c->filesOpenFilesPerspective, "tabs-layout");
  EXPECT_EQ(c->currentOpenFile, wxString::FromUTF8(dir + "/kept.txt"));
  EXPECT_EQ(c->currentOpenFileViewIndex, 0);
  ASSERT_EQ(c->filesRecentFileList.size(), 2u) << wxJoin(c->filesRecentFileList, ';');
  EXPECT_EQ(c->filesRecentFileList[0], wxString::FromUTF8(dir + "/kept.txt"));
  EXPECT_FALSE(c->remoteDialogCloseAfterTransfer);
  EXPECT_EQ(c->remoteDialogLastAccount, "dialog-acct");
  EXPECT_TRUE(c->remoteDialogHideRemoteDirectories);
  EXPECT_EQ(c->remoteDialogSortType, 3);
  EXPECT_EQ(c->remoteBrowserLastAccount, "browser-acct");
  EXPECT_TRUE(c->remoteBrowserHideRemoteDirectories);
  EXPECT_EQ(c->remoteBrowserRemoteSortType, 4);
  // The three listing values are read at start and must be written back too.
  EXPECT_FALSE(c->remoteBrowserSortRemoteListing);
  EXPECT_EQ(c->remoteBrowserLocalSortType, 5);
  EXPECT_FALSE(c->remoteDialogSortRemoteListing);
  EXPECT_FALSE(c->remoteCollapseRemoteTree);
  EXPECT_EQ(c->firstVisibleExplorerItem, "/first");
  EXPECT_EQ(c->explorerHorizontalScrollPosition, 17);
  EXPECT_EQ(c->explorerFolder, "/folder");
  EXPECT_EQ(c->explorerFilter, "*.c");
  EXPECT_EQ(c->defaultExplorerPath, "/default");
  EXPECT_EQ(c->defaultExplorerFilter, 2);
  EXPECT_EQ(c->activeProject, "/p/app.qmp");
  EXPECT_EQ(c->activeWorkspacePanel, frame->GetWorkspace()->GetSelection());
  EXPECT_FALSE(c->startMaximized);
  EXPECT_TRUE(c->framesPerspectiveNew.Contains("name=mdiclient")) << c->framesPerspectiveNew;
  EXPECT_EQ(c->lastToolbarConfig, "Compact");
  EXPECT_EQ(MainCloseTexts(c->filesFavoriteFiles), std::vector<std::string>{"/fav/a"});
  EXPECT_EQ(MainCloseTexts(c->filesFileList), std::vector<std::string>{"/list/b"});
  EXPECT_EQ(c->quickOpenLastPath, "/quick");
  const wxRect r = c->mainWindowState;
  EXPECT_EQ(r.GetSize(), frame->GetSize());

  // Later close requests of the closed window do nothing.
  frame->Close(false);
  EXPECT_EQ(handedOver.size(), 1u);
}

// The runs still listed at the close end with the window, each with the process group it leads
// (what the run started itself included): a tool's run and a sort's row alike. The records go,
// and with them the tool's capture file; a row whose id is not a process is passed over.
TEST_F(MainCloseTest, CloseEndsTheListedRunsAndWhatTheyStarted) {
  kor::ChildOptions group;
  group.newGroup = true;
  // The tool's shell starts a second program of its own and waits for it.
  const pid_t tool = kor::SpawnChild({"sh", "-c", "sleep 60 & wait"}, group);
  const pid_t sort = kor::SpawnChild({"sleep", "60"}, group);
  ASSERT_GT(tool, 0);
  ASSERT_GT(sort, 0);
  const std::string capture = dir + "/run.fifo";
  qmtest::WriteFile(capture, "output\n");
  auto record = std::make_unique<qmToolProcess>(ToolData());
  record->SetPid(tool);
  record->captureFile = record->outputFile = wxString::FromUTF8(capture);
  frame->AddProcessToProcessList(std::move(record));
  frame->ExternalProcesses().push_back({sort, "Sort"});
  frame->ExternalProcesses().push_back({0, "none"});

  Quit();
  ASSERT_TRUE(frame->IsClosed());
  for (const pid_t pid : {tool, sort}) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << pid << " status " << status;
  }
  // The tool's own child is not ours to wait for: its group empties once it is gone.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (::kill(-tool, 0) == 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_NE(::kill(-tool, 0), 0) << "what the tool started still runs";
  EXPECT_EQ(frame->ProcessListSize(), 0u);
  EXPECT_TRUE(frame->ExternalProcesses().empty());
  EXPECT_FALSE(wxFileExists(wxString::FromUTF8(capture)));
}

// Parts that are not there leave their stored values alone; no open project empties it; with
// "WarnOnExitMacro" 0 nothing is asked about macros; no current view keeps the current file.
TEST_F(MainCloseTest, AbsentPartsKeepTheirStoredValues) {
  parts.present = false;
  qmConfig* c = qmConfig::Instance();
  c->warnOnExitMacro = 0;
  c->explorerFolder = "kept-folder";
  c->remoteBrowserLocalSortType = 7;
  c->filesOpenFilesPerspective = "kept-layout";
  c->lastToolbarConfig = "kept-toolbar";
  c->filesFavoriteFiles.clear();
  c->filesFavoriteFiles.Add("kept-fav");
  c->quickOpenLastPath = "kept-quick";
  c->currentOpenFile = "kept-current";
  c->activeProject = "/old/project.qmp";
  frame->Close(false);
  ASSERT_TRUE(frame->IsClosed());
  EXPECT_EQ(parts.Count("macros"), 0u);
  EXPECT_EQ(parts.Count("favorite nodes"), 0u);
  EXPECT_EQ(c->explorerFolder, "kept-folder");
  EXPECT_EQ(c->remoteBrowserLocalSortType, 7);
  EXPECT_EQ(c->filesOpenFilesPerspective, "kept-layout");
  EXPECT_EQ(c->lastToolbarConfig, "kept-toolbar");
  EXPECT_EQ(MainCloseTexts(c->filesFavoriteFiles), std::vector<std::string>{"kept-fav"});
  EXPECT_EQ(c->quickOpenLastPath, "kept-quick");
  EXPECT_EQ(c->currentOpenFile, "kept-current");
  EXPECT_EQ(c->activeProject, "");
  EXPECT_EQ(handedOver, std::vector<bool>{false});
}

// A cancelled save question keeps the window, the documents and the process, and abandons the
// quit; a later answer that drops the changes closes.
TEST_F(MainCloseTest, CancelledSaveQuestionKeepsEverything) {
  docfake::Links links;
  qmDocument* first = Open("first.txt", "one\n");
  qmDocument* second = Open("second.txt", "two\n");
  ASSERT_TRUE(first && second);
  ASSERT_TRUE(second->UsesTempFile());
  // Typing that is still only in the pane counts as a change.
  auto* view = dynamic_cast<qmView*>(second->GetFirstView());
  ASSERT_TRUE(view && view->GetTextCtrl());
  view->GetTextCtrl()->InsertChar(L'X', 0);
  EXPECT_TRUE(second->IsModified());
  links.host.saveAnswer = wxCANCEL;
  Quit();
  EXPECT_FALSE(frame->IsClosed());
  EXPECT_FALSE(frame->GetQuitAfterClose());
  EXPECT_TRUE(handedOver.empty());
  EXPECT_EQ(links.host.questions.size(), 1u);
  EXPECT_EQ(manager->GetDocumentsVector().size(), 2u) << "no tab closes before every question is answered";
  EXPECT_TRUE(second->IsModified());
  EXPECT_EQ(network->stops, 0) << "nothing is stopped by a refused close";

  links.host.saveAnswer = wxNO;
  Quit();
  EXPECT_TRUE(frame->IsClosed());
  EXPECT_EQ(handedOver, std::vector<bool>{true});
  EXPECT_EQ(qmtest::ReadFile(dir + "/second.txt"), "two\n");
}

// The busy network manager's question: No keeps the window with all its documents; it is asked
// once even when the close then waits for worker threads.
TEST_F(MainCloseTest, RemoteQuestionRefusesOrIsAskedOnce) {
  ASSERT_NE(Open("open.txt", "x\n"), nullptr);
  network->busy = true;
  parts.stopAnswer = wxNO;
  frame->Close(false);
  EXPECT_FALSE(frame->IsClosed());
  EXPECT_EQ(manager->GetDocumentsVector().size(), 1u);
  EXPECT_EQ(network->stops, 0);
  EXPECT_EQ(parts.Count("ask: Active Remote Connections: There are active remote connections."), 1u);

  parts.stopAnswer = wxYES;
  parts.calls.clear();
  network->complete = false;  // the account threads end a while after the shut-down
  frame->Close(false);
  EXPECT_FALSE(frame->IsClosed());
  EXPECT_TRUE(frame->IsCloseRetryPending());
  wxTimer finish;
  finish.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { network->complete = true; });
  finish.StartOnce(200);
  EXPECT_TRUE(qmtest::RunLoopUntil([this] { return Closed(); }, std::chrono::milliseconds(5000)));
  EXPECT_EQ(parts.Count("ask:"), 1u);
  EXPECT_EQ(parts.Count("macros"), 1u);
}

// A registered worker thread delays the close until it reports its exit; one that never does
// lets the close complete after the wait limit, naming it in the log.
TEST_F(MainCloseTest, WaitsForWorkerThreads) {
  frame->GetWorkerThreads().Register("worker-300ms");
  wxTimer exitReport;
  exitReport.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { frame->GetWorkerThreads().MarkExited("worker-300ms"); });
  const auto start = std::chrono::steady_clock::now();
  exitReport.StartOnce(300);
  frame->Close(false);
  EXPECT_FALSE(frame->IsClosed());
  EXPECT_TRUE(qmtest::RunLoopUntil([this] { return Closed(); }, std::chrono::milliseconds(5000)));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(290));
  EXPECT_LT(waited, std::chrono::milliseconds(2000));
  EXPECT_EQ(parts.Count("macros"), 1u);
  EXPECT_EQ(Log().find("Closing without waiting"), std::string::npos);
}

TEST_F(MainCloseTest, WorkerThatNeverExitsIsGivenUpAfterTheLimit) {
  frame->GetWorkerThreads().Register("stuck-worker");
  const auto start = std::chrono::steady_clock::now();
  frame->Close(false);
  EXPECT_TRUE(qmtest::RunLoopUntil([this] { return Closed(); }, std::chrono::milliseconds(15000)));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(9900));
  EXPECT_NE(Log().find("Closing without waiting for worker thread stuck-worker, still running after 10 s."),
            std::string::npos)
      << Log();
  EXPECT_EQ(parts.Count("macros"), 1u);
}

// What a run in files of the close tests did, kept outside the run (the window deletes it).
struct MainCloseRunState {
  std::atomic<int> aborts{0};
  std::atomic<bool> ended{false};
  bool endedAtHandOver = false;
  wxString uuid;
};

// A find or replace in files on a real thread that goes on until it is stopped or its own
// walk of `walkMs` is over, then takes a little longer to finish the file it is at.
class MainCloseLongRun : public qmThreadedFindReplace {
 public:
  MainCloseLongRun(wxEvtHandler* parent, MainCloseRunState& state, int walkMs)
      : qmThreadedFindReplace(parent, nullptr), state_(state), walkMs_(walkMs) {}
  bool DoFindReplaceCommand(qmFRType type, qmFRCommand, int, bool, const AllOpenFiles*, FINDSTRUCT*) override {
    type_ = type;
    if (Create() != wxTHREAD_NO_ERROR || Run() != wxTHREAD_NO_ERROR) return false;
    state_.uuid = GetUUID();
    return true;
  }
  void Abort() override {
    ++state_.aborts;
    qmThreadedFindReplace::Abort();
  }

 protected:
  ExitCode Entry() override {
    kor::korRegisteredThread::Entry();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(walkMs_);
    while (!abortRequested_.load() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    state_.ended = true;
    return 0;
  }

 private:
  MainCloseRunState& state_;
  int walkMs_;
};

// Quits while a run in files of `type` goes on, whose own walk takes `walkMs`: whether the close
// stopped it, and that it waited for the run's end and took between `atLeastMs` and `underMs`.
static void QuitDuringARunInFiles(MainCloseTest& t, qmFRType type, int walkMs, bool stopped, int atLeastMs,
                                  int underMs);

// A find in files still going when the user quits is stopped by the close, which waits for its
// end (the file it is at) and no longer: not for the whole walk, nor the limit.
TEST_F(MainCloseTest, FindInFilesStillGoingIsStoppedAndItsEndWaitedFor) {
  QuitDuringARunInFiles(*this, FR_FIND_IN_FILES, 60000, true, 190, 3000);
}

// A replace in files is not stopped: the close waits for it to change the files it was asked to.
TEST_F(MainCloseTest, ReplaceInFilesStillGoingIsLeftToFinish) {
  QuitDuringARunInFiles(*this, FR_REPLACE_IN_FILES, 1500, false, 1200, 6000);
}

static void QuitDuringARunInFiles(MainCloseTest& t, qmFRType type, int walkMs, bool stopped, int atLeastMs,
                                  int underMs) {
  MainCloseRunState run;
  t.frame->SetFindDriverFactory([&run, walkMs](qmMain& main, bool inFiles) -> std::unique_ptr<qmFindReplace> {
    if (!inFiles) return nullptr;
    return std::make_unique<MainCloseLongRun>(&main, run, walkMs);
  });
  qmMain::SetApplicationCloseHandler([&t, &run](bool quit) {
    run.endedAtHandOver = run.ended.load();
    t.handedOver.push_back(quit);
    t.frame->StoreRectangleAndDestroy();
  });
  EvtData record(nullptr, nullptr);
  record.kind = type;
  record.command = FR_CMD_IN_FILES;
  kor::korCommandEvent request(qmEVT_FINDREPLACE, t.frame->GetId());
  request.SetClientData(&record);
  t.frame->GetEventHandler()->ProcessEvent(request);
  ASSERT_NE(t.frame->GetThreadedFindReplace(), nullptr);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return t.frame->GetWorkerThreads().IsRunning(run.uuid); }));
  qmtest::Settle(100);
  EXPECT_EQ(run.aborts.load(), 0) << "the run goes on until the close";

  const auto start = std::chrono::steady_clock::now();
  t.Quit();
  EXPECT_TRUE(qmtest::RunLoopUntil([&t] { return t.Closed(); }, std::chrono::milliseconds(15000)));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(run.aborts.load() >= 1, stopped);
  EXPECT_TRUE(run.endedAtHandOver) << "the close waits for the run's end";
  EXPECT_GE(waited, std::chrono::milliseconds(atLeastMs));
  EXPECT_LT(waited, std::chrono::milliseconds(underMs));
  EXPECT_EQ(t.Log().find("Closing without waiting"), std::string::npos) << t.Log();
  ASSERT_EQ(t.handedOver.size(), 1u);
  EXPECT_TRUE(t.handedOver[0]);
}

// The wait for the worker threads runs from the moment they are told to stop: a close that
// first waited for an auto-save's backup copy, then for a user slow to answer its macro
// question, still gives a worker the whole limit to end, instead of none.
TEST_F(MainCloseTest, WorkersGetTheWholeWaitAfterAQuestionAnsweredLate) {
  docfake::Links links;
  constexpr int kLimitMs = 1000;
  frame->SetWorkerWaitLimit(kLimitMs);
  frame->GetWorkerThreads().Register("ends-300ms-after-its-stop");
  wxTimer exitReport;
  exitReport.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { frame->GetWorkerThreads().MarkExited("ends-300ms-after-its-stop"); });
  parts.whileAskingMacros = [&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(kLimitMs + 300));
    exitReport.StartOnce(300);
  };
  qmDocument* doc = AutoSaveWaitingForItsBackup("late.txt", "original\n");
  ASSERT_NE(doc, nullptr);
  Quit();
  EXPECT_FALSE(frame->IsClosed()) << "the close waits for the backup copy first";
  EXPECT_TRUE(qmtest::RunLoopUntil([this] { return Closed(); }, std::chrono::milliseconds(10000)));
  EXPECT_EQ(parts.Count("macros"), 1u);
  EXPECT_FALSE(exitReport.IsRunning()) << "the worker ended before the close completed";
  EXPECT_EQ(Log().find("Closing without waiting"), std::string::npos) << Log();
  EXPECT_EQ(qmtest::ReadFile(dir + "/late.txt"), "Xoriginal\n");
}

TEST_F(MainCloseTest, FirstCloseInFullScreenOnlyLeavesFullScreen) {
  frame->ShowFullScreen(true, wxFULLSCREEN_ALL);
  qmtest::Settle(100);
  ASSERT_TRUE(frame->IsFullScreen());
  frame->Close(false);
  EXPECT_FALSE(frame->IsClosed());
  EXPECT_FALSE(frame->IsFullScreen());
  EXPECT_TRUE(parts.calls.empty());
  frame->Close(false);
  EXPECT_TRUE(frame->IsClosed());
}

// A close that cannot be refused goes on after a cancelled save question: the edited text is
// kept in a private recovery copy, named in the log, before the document goes.
TEST_F(MainCloseTest, CloseThatCannotBeRefusedKeepsARecoveryCopy) {
  docfake::Links links;
  qmDocument* doc = Open("draft.txt", "original\n");
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(doc->UsesTempFile());
  auto* view = dynamic_cast<qmView*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->GetTextCtrl(), nullptr);
  // An edit still in the pane: the copy must take it from there.
  view->GetTextCtrl()->InsertChar(L'X', 0);
  doc->Modify(true);
  links.host.saveAnswer = wxCANCEL;
  frame->Close(true);
  ASSERT_TRUE(frame->IsClosed());
  EXPECT_EQ(manager->GetDocumentsVector().size(), 0u);
  EXPECT_EQ(qmtest::ReadFile(dir + "/draft.txt"), "original\n") << "the user's file is not touched";

  const std::vector<std::string> copies = RecoveryCopies("draft.txt");
  ASSERT_EQ(copies.size(), 1u);
  const std::string copy = copies[0];
  EXPECT_EQ(qmtest::ReadFile(copy), "Xoriginal\n");
  struct stat st {};
  ASSERT_EQ(::stat(copy.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_NE(Log().find("kept in \"" + copy + "\""), std::string::npos) << Log();
  ::unlink(copy.c_str());
}

// An auto-save whose backup copy is still being made when the editor closes: the close waits
// for the copy's report, which makes the save, before it closes the document; the backup holds
// the file as it was. Closed at once, the document would drop the save and the edit with it.
TEST_F(MainCloseTest, AutoSaveWaitingForItsBackupIsSavedBeforeTheDocumentCloses) {
  docfake::Links links;
  qmDocument* doc = AutoSaveWaitingForItsBackup("auto.txt", "original\n");
  ASSERT_NE(doc, nullptr);
  Quit();
  EXPECT_FALSE(frame->IsClosed());
  EXPECT_TRUE(qmtest::RunLoopUntil([this] { return Closed(); }, std::chrono::milliseconds(5000)));
  EXPECT_EQ(qmtest::ReadFile(dir + "/auto.txt"), "Xoriginal\n");
  EXPECT_EQ(qmtest::ReadFile(dir + "/auto(0).txt"), "original\n");
  EXPECT_TRUE(links.host.questions.empty()) << "saved, the document asks nothing";
  EXPECT_EQ(Backup::GetRunningCount(), 0);
  EXPECT_EQ(parts.Count("open files"), 1u);
  EXPECT_EQ(parts.Count("macros"), 1u);
  EXPECT_EQ(Log().find("Closing without waiting"), std::string::npos) << Log();
}

// Closing that document alone (its tab) while the copy is made: the close waits for the copy's
// report, which makes the save, before the document goes. Closed at once, it dropped the edit.
TEST_F(MainCloseTest, ClosingADocumentWaitingForItsBackupSavesItFirst) {
  docfake::Links links;
  qmDocument* doc = AutoSaveWaitingForItsBackup("tab.txt", "original\n");
  ASSERT_NE(doc, nullptr);
  for (const std::string& old : RecoveryCopies("tab.txt")) ::unlink(old.c_str());
  ASSERT_TRUE(manager->CloseDocument(doc, false));
  EXPECT_EQ(manager->GetDocumentsVector().size(), 0u);
  EXPECT_EQ(qmtest::ReadFile(dir + "/tab.txt"), "Xoriginal\n");
  EXPECT_EQ(qmtest::ReadFile(dir + "/tab(0).txt"), "original\n");
  EXPECT_TRUE(links.host.questions.empty()) << "saved, the document asks nothing";
  EXPECT_TRUE(RecoveryCopies("tab.txt").empty());
  EXPECT_TRUE(qmtest::RunLoopUntil([] { return Backup::GetRunningCount() == 0; }, std::chrono::milliseconds(5000)));
}

// A report that does not come within the close's limit (here no copy runs at all): the save is
// abandoned and the text kept in a recovery copy, so that the document may go.
TEST_F(MainCloseTest, ReportNotComingInTimeLeavesTheTextInARecoveryCopy) {
  docfake::Links links;
  qmDocument* doc = Open("late.txt", "original\n");
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<qmView*>(doc->GetFirstView());
  ASSERT_TRUE(view && view->GetTextCtrl());
  view->GetTextCtrl()->InsertChar(L'X', 0);
  doc->SetBackupMode(qmDocument::kWaitingForBackup);
  for (const std::string& old : RecoveryCopies("late.txt")) ::unlink(old.c_str());
  EXPECT_FALSE(doc->SettleSaveWaitingForBackup(50));
  EXPECT_EQ(doc->GetBackupMode(), qmDocument::kBackupIdle);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(qmtest::ReadFile(dir + "/late.txt"), "original\n");
  const std::vector<std::string> copies = RecoveryCopies("late.txt");
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(qmtest::ReadFile(copies[0]), "Xoriginal\n");
  ::unlink(copies[0].c_str());
  EXPECT_TRUE(links.host.questions.empty());
}

// A backup copy that fails while its document closes (its backup folder is missing): the close
// answers the copy's report, so the retry question is asked then, and the close goes on with what
// the answers made of the save. A retry that succeeds saves; a refused retry leaves the document
// modified, so that the close asks whether to save it (it counted as unmodified once its edits
// had left the panes, and the close dropped them without a question). No case needs a recovery
// copy, and the document ends idle.
TEST_F(MainCloseTest, FailedBackupCopyDuringTheCloseAsksToRetry) {
  struct Case {
    const char* name;
    std::vector<int> retryAnswers;  // to "Error backing up file. Retry?", in order
    bool mendBeforeRetry;           // the backup folder is made before the first answer
    int saveAnswer;                 // to the save question that a refused retry leads to
    bool closes;
    const char* fileAfter;  // the user's file after the close
    bool backupMade;
  };
  const Case cases[] = {
      {"a retry that succeeds", {wxYES}, true, wxYES, true, "Xoriginal\n", true},
      {"a retry that fails again, then No", {wxYES, wxNO}, false, wxYES, true, "Xoriginal\n", false},
      {"No, then the changes are saved", {wxNO}, false, wxYES, true, "Xoriginal\n", false},
      {"No, then the changes are dropped", {wxNO}, false, wxNO, true, "original\n", false},
      {"No, then the close is cancelled", {wxNO}, false, wxCANCEL, false, "original\n", false},
  };
  docfake::Links links;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "failed" + std::to_string(++n) + ".txt";
    const std::string backups = dir + "/backups" + std::to_string(n);
    qmConfig::Instance()->defaultBackupDirectory = wxString::FromUTF8(backups);
    links.host.questions.clear();
    links.host.saveAnswer = c.saveAnswer;
    size_t answered = 0;
    links.host.answerFor = [&](const wxString&) {
      if (c.mendBeforeRetry) ::mkdir(backups.c_str(), 0755);
      return answered < c.retryAnswers.size() ? c.retryAnswers[answered++] : wxNO;
    };
    qmDocument* doc = AutoSaveWaitingForItsBackup(name, "original\n");
    ASSERT_NE(doc, nullptr);
    for (const std::string& old : RecoveryCopies(name)) ::unlink(old.c_str());

    EXPECT_EQ(doc->Close(), c.closes);
    EXPECT_EQ(doc->GetBackupMode(), qmDocument::kBackupIdle);
    EXPECT_EQ(answered, c.retryAnswers.size());
    const bool saveAsked = !c.mendBeforeRetry;
    ASSERT_EQ(links.host.questions.size(), c.retryAnswers.size() + saveAsked);
    for (size_t q = 0; q < c.retryAnswers.size(); ++q) EXPECT_EQ(links.host.questions[q], qmDocument::kBackupRetryQuestion);
    EXPECT_EQ(qmtest::ReadFile(dir + "/" + name), c.fileAfter);
    const std::vector<std::string> made = qmtest::DirEntries(backups);
    ASSERT_EQ(made.size(), c.backupMade ? 1u : 0u);
    if (c.backupMade) {
      EXPECT_EQ(qmtest::ReadFile(backups + "/" + made[0]), "original\n");
    }
    EXPECT_TRUE(RecoveryCopies(name).empty());
    if (!c.closes) {
      // The refused retry left the document modified and saveable.
      EXPECT_TRUE(doc->IsModified());
      EXPECT_TRUE(doc->Save());
      EXPECT_EQ(qmtest::ReadFile(dir + "/" + name), "Xoriginal\n");
    }
    EXPECT_TRUE(manager->CloseDocument(doc, false));
    EXPECT_TRUE(qmtest::RunLoopUntil([] { return Backup::GetRunningCount() == 0; }, std::chrono::milliseconds(5000)));
  }
  EXPECT_EQ(manager->GetDocumentsVector().size(), 0u);
}

// A save that fails after its backup copy was made (here the copy of the working file over the
// user's file is cancelled): the report leaves the document idle and still modified, the user's
// file as it was and the backup made, with no message of the save's own; the edit is then
// saved, or asked about when the document closes.
TEST_F(MainCloseTest, SaveFailingAfterItsBackupCopyLeavesTheDocumentModifiedAndSaveable) {
  struct Case {
    const char* name;
    bool close;      // closed (after the save question) rather than saved again
    int saveAnswer;  // to the save question of the close
    const char* fileAfter;
  };
  const Case cases[] = {
      {"saved again", false, wxYES, "Xoriginal\n"},
      {"closed, the changes saved", true, wxYES, "Xoriginal\n"},
      {"closed, the changes dropped", true, wxNO, "original\n"},
  };
  docfake::Links links;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "unsaved" + std::to_string(++n) + ".txt";
    links.host.questions.clear();
    links.host.notices.clear();
    links.host.saveAnswer = c.saveAnswer;
    qmDocument* doc = AutoSaveWaitingForItsBackup(name, "original\n");
    ASSERT_NE(doc, nullptr);
    // The report is handled below: the save it makes then copies on this thread and is cancelled.
    links.host.copyOnThisThread = true;
    links.host.cancelCopy = true;
    for (const std::string& old : RecoveryCopies(name)) ::unlink(old.c_str());

    EXPECT_TRUE(doc->SettleSaveWaitingForBackup(5000)) << "the copy's report came";
    EXPECT_EQ(doc->GetBackupMode(), qmDocument::kBackupIdle);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(qmtest::ReadFile(dir + "/" + name), "original\n");
    const std::string backup = dir + "/unsaved" + std::to_string(n) + "(0).txt";
    EXPECT_EQ(qmtest::ReadFile(backup), "original\n");
    EXPECT_TRUE(links.host.questions.empty());
    EXPECT_TRUE(links.host.notices.empty());

    links.host.cancelCopy = false;
    if (c.close) {
      EXPECT_TRUE(doc->Close());
      ASSERT_EQ(links.host.questions.size(), 1u) << "the close asks whether to save the changes";
    } else {
      EXPECT_TRUE(doc->Save());
      EXPECT_FALSE(doc->IsModified());
    }
    EXPECT_EQ(qmtest::ReadFile(dir + "/" + name), c.fileAfter);
    EXPECT_TRUE(RecoveryCopies(name).empty());
    EXPECT_TRUE(manager->CloseDocument(doc, true));
    ::unlink(backup.c_str());
    EXPECT_TRUE(qmtest::RunLoopUntil([] { return Backup::GetRunningCount() == 0; }, std::chrono::milliseconds(5000)));
  }
  links.host.copyOnThisThread = false;
  EXPECT_EQ(manager->GetDocumentsVector().size(), 0u);
}

// The auto-save timer ticks while the close's save question about one document stands open
// (a modal question runs the event loop): the tick saves nothing while the window closes. An
// auto-save started then would leave a later document waiting for its backup copy's report,
// which comes only once the loop runs again; the close, reaching that document first, dropped
// its save into a recovery copy and closed it without asking about its changes.
TEST_F(MainCloseTest, AutoSaveTimerDuringTheClosesQuestionsLeavesEachDocumentToItsQuestion) {
  struct TickingHost : docfake::Host {
    std::function<void()> onFirstSaveQuestion;
    int AskSaveChanges(const wxString& message, const wxString& caption, wxWindow* parent) override {
      if (auto tick = std::move(onFirstSaveQuestion)) {
        onFirstSaveQuestion = nullptr;
        tick();
      }
      return Host::AskSaveChanges(message, caption, parent);
    }
  };
  docfake::Links links;
  TickingHost host;
  qmSetDocumentLinks(&host, &host);  // in place of the one of `links`, which unsets it at the end
  host.saveAnswer = wxYES;
  struct AutoSaveOn {  // a stored setting a later test would find
    AutoSaveOn() { qmConfig::Instance()->enableAutoSave = qmConfig::Instance()->versionBackupAutoSave = true; }
    ~AutoSaveOn() { qmConfig::Instance()->enableAutoSave = qmConfig::Instance()->versionBackupAutoSave = false; }
  } autoSaveOn;
  const std::string first = "first.txt", second = "second.txt";
  std::vector<qmDocument*> docs{Open(first, "original\n"), Open(second, "original\n")};
  for (qmDocument* doc : docs) {
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<qmView*>(doc->GetFirstView());
    ASSERT_TRUE(view && view->GetTextCtrl());
    view->GetTextCtrl()->InsertChar(L'X', 0);
  }
  for (const std::string& name : {first, second})
    for (const std::string& old : RecoveryCopies(name)) ::unlink(old.c_str());
  host.onFirstSaveQuestion = [this] {
    wxTimerEvent tick(const_cast<wxTimer&>(frame->GetAutoSaveTimer()));
    frame->ProcessWindowEvent(tick);
  };

  Quit();
  EXPECT_TRUE(qmtest::RunLoopUntil([this] { return Closed(); }, std::chrono::milliseconds(5000)));
  EXPECT_EQ(host.questions.size(), 2u) << "each document is asked about";
  for (const std::string& name : {first, second}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(qmtest::ReadFile(dir + "/" + name), "Xoriginal\n");
    EXPECT_TRUE(RecoveryCopies(name).empty());
  }
  EXPECT_TRUE(qmtest::RunLoopUntil([] { return Backup::GetRunningCount() == 0; }, std::chrono::milliseconds(5000)));
}

// The close's limit is for the copy's report, not for the user: a retry question answered after
// the limit (here 2 s, answered 0.3 s after it) still has its retried copy waited for and the
// save made, instead of the save being abandoned at once. The limit leaves the retried copy,
// which is flushed to the disk, time enough on a loaded machine.
TEST_F(MainCloseTest, SlowAnswerToTheRetryQuestionStillSaves) {
  docfake::Links links;
  const std::string backups = dir + "/slow-backups";
  qmConfig::Instance()->defaultBackupDirectory = wxString::FromUTF8(backups);
  constexpr long kLimitMs = 2000;
  links.host.answerFor = [&](const wxString&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(kLimitMs + 300));
    ::mkdir(backups.c_str(), 0755);
    return int(wxYES);
  };
  qmDocument* doc = AutoSaveWaitingForItsBackup("slow.txt", "original\n");
  ASSERT_NE(doc, nullptr);
  for (const std::string& old : RecoveryCopies("slow.txt")) ::unlink(old.c_str());
  EXPECT_TRUE(doc->SettleSaveWaitingForBackup(kLimitMs));
  EXPECT_EQ(links.host.questions.size(), 1u);
  EXPECT_EQ(doc->GetBackupMode(), qmDocument::kBackupIdle);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(qmtest::ReadFile(dir + "/slow.txt"), "Xoriginal\n");
  EXPECT_EQ(qmtest::DirEntries(backups).size(), 1u);
  EXPECT_TRUE(RecoveryCopies("slow.txt").empty());
  EXPECT_TRUE(qmtest::RunLoopUntil([] { return Backup::GetRunningCount() == 0; }, std::chrono::milliseconds(5000)));
}

// A backup copy whose worker still runs (here its report is held unanswered for 300 ms) delays
// the close like a worker thread: the process must not end while it copies or finishes.
TEST_F(MainCloseTest, WaitsForABackupCopyStillBeingMade) {
  struct HeldReports : wxEvtHandler {
    std::unique_ptr<wxEvent> held;
    std::atomic<bool> got{false};
    void QueueEvent(wxEvent* event) override {
      held.reset(event);
      got = true;
    }
  } receiver;
  qmtest::WriteFile(dir + "/copied.txt", "text\n");
  ASSERT_EQ((new Backup(&receiver, wxString::FromUTF8(dir + "/copied.txt"), wxString::FromUTF8(dir + "/copied.bak"),
                        false))->RunIt(),
            wxTHREAD_NO_ERROR);
  for (int k = 0; k < 2000 && !receiver.got; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(receiver.got.load());
  wxTimer release;
  release.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { receiver.held.reset(); });  // dropped: the worker goes on
  const auto start = std::chrono::steady_clock::now();
  release.StartOnce(300);
  frame->Close(false);
  EXPECT_FALSE(frame->IsClosed());
  EXPECT_TRUE(qmtest::RunLoopUntil([this] { return Closed(); }, std::chrono::milliseconds(5000)));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(290));
  EXPECT_EQ(Backup::GetRunningCount(), 0);
  EXPECT_EQ(qmtest::ReadFile(dir + "/copied.bak"), "text\n");
  EXPECT_EQ(Log().find("Closing without waiting"), std::string::npos) << Log();
}

// A close that cannot be refused does not wait for the backup copy: the edited text is kept in a
// recovery copy before the document goes, and the window still waits for the copy's worker.
TEST_F(MainCloseTest, CloseThatCannotBeRefusedKeepsTheTextOfADocumentWaitingForItsBackup) {
  docfake::Links links;
  ASSERT_NE(AutoSaveWaitingForItsBackup("waiting.txt", "original\n"), nullptr);
  for (const std::string& old : RecoveryCopies("waiting.txt")) ::unlink(old.c_str());
  frame->Close(true);
  EXPECT_TRUE(qmtest::RunLoopUntil([this] { return Closed(); }, std::chrono::milliseconds(5000)));
  EXPECT_EQ(Backup::GetRunningCount(), 0);
  EXPECT_EQ(qmtest::ReadFile(dir + "/waiting.txt"), "original\n");
  const std::vector<std::string> copies = RecoveryCopies("waiting.txt");
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(qmtest::ReadFile(copies[0]), "Xoriginal\n");
  ::unlink(copies[0].c_str());
}

}  // namespace
