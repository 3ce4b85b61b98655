// The main window as find requests, worker threads and idle time reach it: the repeat commands
// over the real driver, a run in files on a real thread (started, stopped, its end tidied up),
// output batches, thread and parser events, files changed on disk, folding results and the
// theme commands, with real files in tabs.
#include <gtest/gtest.h>

#include <time.h>

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <list>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AutoHideBar.h"
#include "BuiltinWordFiles.h"
#include "AutoHidePanel.h"
#include "BuiltinWordFiles.h"
#include "EvtData.h"
#include "MainWindowHost.h"
#include "PaneLayoutText.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "ThemeLibrary.h"
#include "commandid.h"
#include "korCommandThread.h"
#include "korRegisteredThread.h"
#include "qmChildNotification.h"
#include "qmConfig.h"
#include "qmContentParser.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmEventRecords.h"
#include "qmEventTypes.h"
#include "qmFindHostWindow.h"
#include "qmFindReplace.h"
#include "qmFindView.h"
#include "qmListBox.h"
#include "qmMDIChildFrame.h"
#include "qmMain.h"
#include "qmMainCodeFolding.h"
#include "qmManageThemesFrame.h"
#include "qmTextCtrl.h"
#include "qmView.h"
#include "qmViewPaneLocation.h"

namespace {

// The find dialog as the main window sees it.
class FindWorkFakeDialog : public qmFindStatusLabel {
 public:
  bool shown = false;
  std::vector<wxString> statuses;
  int stopped = 0;
  bool IsShown() override { return shown; }
  void SetStatus(const wxString& text) override { statuses.push_back(text); }
  void InFilesStopped() override { ++stopped; }
};

struct FindWorkRequest {
  int type, command, state;
  bool extend;
};

// What the runs in files of a test did.
struct FindWorkRunLog {
  std::vector<FindWorkRequest> requests;
  int aborts = 0;
  std::vector<wxString> uuids;
};

// A run in files on a real thread: it reports its start, posts one batch of results for the
// output window and runs until it is stopped; its end is the thread's own.
class FindWorkFakeRun : public qmThreadedFindReplace {
 public:
  FindWorkFakeRun(wxEvtHandler* parent, FindWorkRunLog& log) : qmThreadedFindReplace(parent, nullptr), log_(log) {}
  bool DoFindReplaceCommand(qmFRType type, qmFRCommand command, int state, bool extend, const AllOpenFiles*,
                            FINDSTRUCT*) override {
    log_.requests.push_back({type, command, state, extend});
    if (Create() != wxTHREAD_NO_ERROR || Run() != wxTHREAD_NO_ERROR) return false;
    log_.uuids.push_back(GetUUID());
    return true;
  }
  void Abort() override {
    ++log_.aborts;
    qmThreadedFindReplace::Abort();
  }

 protected:
  ExitCode Entry() override {
    kor::korRegisteredThread::Entry();
    auto* batch = new qmOutputBatch;
    batch->flags = qmOUT_WINDOW;
    OUTWINSTRUCT line;
    line.text = "needle found";
    batch->lines.push_back(line);
    qmQueueRecordEvent(parent_, qmEVT_OUTPUT, -1, batch);
    while (!abortRequested_.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return 0;
  }

 private:
  FindWorkRunLog& log_;
};

// A worker of its own id that reports its start and, once released, its end.
class FindWorkTestWorker : public kor::korRegisteredThread {
 public:
  explicit FindWorkTestWorker(wxEvtHandler* handler) : kor::korRegisteredThread(handler, 7, wxTHREAD_JOINABLE) {}
  std::atomic<bool> release{false};

 protected:
  ExitCode Entry() override {
    kor::korRegisteredThread::Entry();
    while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return 0;
  }
};

class FindWorkFolding : public qmCodeFoldingRequests {
 public:
  wxString name;
  std::vector<long long> lines;
  int started = 0;
  std::vector<bool> withPanes;  // of each request, whether it asked for the panes' text
  std::vector<bool> foldingShown;  // of each request, whether a pane of the document shows folds
  std::vector<long long> segmentEnds;  // of each request, where the first pane's segment ends
  void SendRestartParser(qmDocument* doc, bool includePanes) override {
    ++started;
    withPanes.push_back(includePanes);
    const std::vector<qmCFPaneFacts> panes = doc->GetCFPanes();
    foldingShown.push_back(std::any_of(panes.begin(), panes.end(), [](const qmCFPaneFacts& p) { return p.foldingEnabled; }));
    segmentEnds.push_back(panes.empty() ? -2 : panes[0].end);
  }
  wxString GetReturnValue(std::vector<long long>& out) override {
    out = lines;
    return name;
  }
};

class FindWorkParseQueue : public qmParseRequestQueue {
 public:
  bool IsRunningOrQueued(long long) override { return true; }
  void AbortAll() override {}
  void Abort(long long) override {}
  long long Parse(const wxString&, const wxString&) override { return ++operations; }
  long long operations = 0;
};

class FindWorkPane : public wxEvtHandler {
 public:
  std::vector<wxString> firstLines;
  FindWorkPane() {
    Bind(qmEVT_OUTPUT, [this](kor::korCommandEvent& e) {
      auto* batch = qmEventRecord<qmOutputBatch>(e);
      firstLines.push_back(batch && !batch->lines.empty() ? batch->lines.front().text : wxString());
    });
  }
};

class MainFindWorkersTest : public qmtest::MainWindowFixture {
 protected:
  std::string dir;
  FindWorkFakeDialog dialog;

  void SetUp() override {
    MainWindowFixture::SetUp();
    dir = qmtest::MakeTempDir("findwork");
    ASSERT_NE(Open(), nullptr);
    // The function list's worker ends first and leaves the registry to the workers of each test.
    frame->StopFunctionListWindow();
    qmtest::Settle(150);
    frame->GetWorkerThreads().Clear();
    frame->SetFindStatusLabel(&dialog);
  }
  void TearDown() override {
    if (frame) {  // the fakes of a test are gone by now
      frame->SetCodeFolding(nullptr);
      frame->SetParseQueue(nullptr);
      frame->SetResultPanes(nullptr, nullptr);
      frame->SetFindDriverFactory(nullptr);
      frame->SetFindStatusLabel(nullptr);
    }
    if (manager)
      for (wxDocument* d : manager->GetDocumentsVector()) d->Modify(false);
    MainWindowFixture::TearDown();
  }
  qmDocument* OpenFile(const std::string& name, const std::string& bytes) {
    return qmtest::OpenEditorFile(*manager, dir, name, bytes);
  }
  // The real folding worker with the built-in word files, serving the window once it has
  // started; null if the worker does not start.
  std::unique_ptr<qmMainService> StartFoldingWorker() {
    qmtest::LoadBuiltinWordFiles();
    qmCodeFoldingRequests* requests = nullptr;
    std::unique_ptr<qmMainService> service = qmMakeCodeFoldingService(*frame, requests);
    if (!service->Start()) return nullptr;
    frame->SetCodeFolding(requests);
    frame->SetStartupComplete(true);
    return service;
  }
  // A find request as the find dialog sends it: processed at once.
  void Request(int type, int command, int state = 0) {
    EvtData record(nullptr, nullptr);
    record.kind = static_cast<uint32_t>(type);
    record.command = static_cast<uint32_t>(command);
    record.state = static_cast<uint32_t>(state);
    kor::korCommandEvent event(qmEVT_FINDREPLACE, frame->GetId());
    event.SetClientData(&record);
    frame->GetEventHandler()->ProcessEvent(event);
  }
  bool Command(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    return frame->GetEventHandler()->ProcessEvent(event);
  }
  void Batch(uint32_t flags, const std::vector<wxString>& texts) {
    auto* batch = new qmOutputBatch;
    batch->flags = flags;
    for (const wxString& text : texts) {
      OUTWINSTRUCT line;
      line.text = text;
      batch->lines.push_back(line);
    }
    kor::korCommandEvent event(qmEVT_OUTPUT, -1);
    event.SetClientObject(batch);
    frame->GetEventHandler()->ProcessEvent(event);
  }
  wxString Field(int i) { return frame->GetQmStatusBar()->GetStatusText(i); }
  // A run in files of the editor's own driver over the files of `root` for `find`, to its end.
  void RunFindInFiles(const std::string& root, const char* find) {
    qmConfig* config = qmConfig::Instance();
    config->frFIFWhere = 5;
    config->frFIFDirectory = wxString::FromUTF8(root);
    config->frFIFRecursive = false;
    config->frFindWhat = find;
    Request(FR_FIND_IN_FILES, FR_CMD_IN_FILES);
    ASSERT_TRUE(qmtest::RunLoopUntil([&] { return frame->GetThreadedFindReplace() == nullptr; }));
    qmtest::Settle(100);
  }
  void SendThreadEnd(const wxString& uuid, int threadId) {
    kor::korCommandEvent end(korEVT_THREAD_EVENT, kor::THREAD_EVENT_ENDED);
    end.SetClientObject(new kor::THREAD_EVENT(nullptr, uuid, threadId, kor::THREAD_EVENT_ENDED));
    frame->GetEventHandler()->ProcessEvent(end);
  }
};

// ---- find requests ----

// The view as the find driver asks it: only its selection matters here.
class FindWorkFakeView : public qmFindView {
 public:
  wxString selection;
  wxString WorkingFilePath() override { return "/tmp/none"; }
  int BOMSize() override { return 0; }
  bool MultiUndoOff() override { return false; }
  void SaveReplaceUndo(int64_t, const char*, int64_t, int64_t, int64_t) override {}
  void StartOrStopMultiUndo(bool) override {}
  bool MultiSaveUndo(int64_t, const std::string&, const std::string&, qmxLCITextPositionInfo*) override {
    return false;
  }
  int64_t CountReturns(const char*, int64_t) override { return 0; }
  void NotifySizeChanged() override {}
  void GetSelectPos(int64_t& start, int64_t& end) override {
    start = 0;
    end = static_cast<int64_t>(selection.length());
  }
  int64_t GetLineFromFilePos(int64_t) override { return 0; }
  int64_t FileFirstVisLinePos() override { return 0; }
  void SetSelectPos(int64_t, int64_t, bool) override {}
  void NewFilePos(int64_t, int) override {}
  bool AskYesNo(const wxString&, const wxString&) override { return false; }
  bool AllowRewind() override { return false; }
  wxString GetSelText() override { return selection; }
};

// The editor's driver of requests in the view, noting each request as it arrives.
class FindWorkRecordingDriver : public qmFindReplace {
 public:
  using qmFindReplace::qmFindReplace;
  std::vector<FindWorkRequest> requests;
  bool DoFindReplaceCommand(qmFRType type, qmFRCommand command, int state, bool extend, const AllOpenFiles* openFiles,
                            FINDSTRUCT* request) override {
    requests.push_back({type, command, state, extend});
    return qmFindReplace::DoFindReplaceCommand(type, command, state, extend, openFiles, request);
  }
};

// The repeat commands reach the driver of the view at once: with a selection and "Find
// Selected" on it searches for the selection, otherwise for the last find text; the select
// forms ask it to extend the selection.
// The main window's find host with its message boxes answered: the fake view holds none of the
// texts, so the driver's search ends with "not found".
class FindWorkQuietHost : public qmFindHostWindow {
 public:
  using qmFindHostWindow::qmFindHostWindow;
  int ShowMessageBox(const wxString&, const wxString&, int) override { return wxOK; }
};

TEST_F(MainFindWorkersTest, RepeatCommandsAskTheDriverForSelectionOrLastText) {
  FindWorkFakeView view;
  FindWorkQuietHost host(frame, [&view]() -> qmFindView* { return &view; });
  frame->SetFindDriverFactory([&](qmMain& main, bool inFiles) -> std::unique_ptr<qmFindReplace> {
    if (inFiles) return nullptr;
    return std::make_unique<FindWorkRecordingDriver>(&main, &host);
  });
  auto* driver = dynamic_cast<FindWorkRecordingDriver*>(frame->GetFindReplace());
  ASSERT_NE(driver, nullptr);
  struct Case {
    const char* what;
    int id;
    const char* selection;
    bool findSelected;
    int command;
    bool extend;
    const char* text;
  } cases[] = {
      {"next, selection, find selected", ID_FIND_NEXT, "beta", true, FR_CMD_FIND_NEXT, false, "beta"},
      {"next, no selection", ID_FIND_NEXT, "", true, FR_CMD_FIND_NEXT, false, "last text"},
      {"next, selection, find selected off", ID_FIND_NEXT, "beta", false, FR_CMD_FIND_NEXT, false, "last text"},
      {"previous, selection", ID_FIND_PREV, "beta", true, FR_CMD_FIND_PREVIOUS, false, "beta"},
      {"next select", ID_FIND_NEXT_SELECT, "beta", true, FR_CMD_FIND_NEXT, true, "beta"},
      {"previous select, no selection", ID_FIND_PREV_SELECT, "", true, FR_CMD_FIND_PREVIOUS, true, "last text"},
  };
  for (const Case& c : cases) {
    qmConfig::Instance()->frFindWhat = "last text";
    qmConfig::Instance()->frFindSelected = c.findSelected;
    view.selection = c.selection;
    driver->requests.clear();
    EXPECT_TRUE(Command(c.id)) << c.what;
    ASSERT_EQ(driver->requests.size(), 1u) << c.what;
    const FindWorkRequest& r = driver->requests[0];
    EXPECT_EQ(r.type, FR_FIND) << c.what;
    EXPECT_EQ(r.command, c.command) << c.what;
    EXPECT_EQ(r.state, FR_STATE_SELECTION) << c.what;
    EXPECT_EQ(r.extend, c.extend) << c.what;
    EXPECT_EQ(driver->findWhat_, c.text) << c.what;
  }
}

// One run in files at a time: a second request stops it, the run's end tidies up (registry,
// output pane, dialog), and the next request starts anew. Replace in files saves first.
TEST_F(MainFindWorkersTest, RunInFilesStartsStopsAndEndsOnItsThread) {
  FindWorkRunLog log;
  frame->SetFindDriverFactory([&](qmMain& main, bool inFiles) -> std::unique_ptr<qmFindReplace> {
    if (!inFiles) return nullptr;
    return std::make_unique<FindWorkFakeRun>(&main, log);
  });
  qmDocument* doc = OpenFile("edited.txt", "some text\n");
  ASSERT_NE(doc, nullptr);
  doc->Modify(true);
  // The output pane sits auto-hidden on its edge.
  kor::AuiManager& aui = frame->GetAuiManager();
  aui.GetPane(IDS_OUTPUT_WINDOW_ID).state |= kor::optionAutoHide;
  aui.Update();
  qmtest::Settle(100);
  wxAuiPaneInfo& output = aui.GetPane(IDS_OUTPUT_WINDOW_ID);
  ASSERT_TRUE(output.IsOk());
  EXPECT_EQ(aui.GetPaneExtras(output).autohide_panel, nullptr);

  Request(FR_FIND_IN_FILES, FR_CMD_IN_FILES);
  ASSERT_EQ(log.requests.size(), 1u);
  EXPECT_EQ(log.requests[0].type, FR_FIND_IN_FILES);
  EXPECT_EQ(log.requests[0].command, FR_CMD_IN_FILES);
  EXPECT_FALSE(log.requests[0].extend);
  EXPECT_TRUE(doc->IsModified()) << "find in files saves nothing";
  ASSERT_NE(frame->GetThreadedFindReplace(), nullptr);
  ASSERT_EQ(log.uuids.size(), 1u);
  const wxString first = log.uuids[0];
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return frame->GetWorkerThreads().IsRunning(first); }));
  ASSERT_TRUE(qmtest::RunLoopUntil([&] {
    qmOutputPage* page = frame->GetOutputPage();
    return page && page->GetCount() > 0 && page->GetString(page->GetCount() - 1) == "needle found";
  }));

  // Another worker of the same id ending leaves the run alone (and does not wait for it).
  SendThreadEnd("other-worker", 0);
  EXPECT_NE(frame->GetThreadedFindReplace(), nullptr);
  EXPECT_EQ(dialog.stopped, 0);
  EXPECT_TRUE(frame->GetWorkerThreads().IsRunning(first));

  // The dialog's button again: the run is stopped, nothing new starts.
  Request(FR_FIND_IN_FILES, FR_CMD_IN_FILES);
  EXPECT_EQ(log.aborts, 1);
  EXPECT_EQ(log.requests.size(), 1u);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return frame->GetThreadedFindReplace() == nullptr; }));
  EXPECT_FALSE(frame->GetWorkerThreads().IsRunning(first));
  EXPECT_EQ(frame->GetWorkerThreads().Size(), 2u) << "the run and the other worker";
  EXPECT_EQ(dialog.stopped, 1);
  qmtest::Settle(100);
  EXPECT_NE(aui.GetPaneExtras(aui.GetPane(IDS_OUTPUT_WINDOW_ID)).autohide_panel, nullptr)
      << "the auto-hidden output pane slides out";
  qmtest::ScreenshotIfAsked();

  // Replace in files: modified documents are saved, then a new run starts.
  Request(FR_REPLACE_IN_FILES, FR_CMD_REPLACE_ALL);
  EXPECT_FALSE(doc->IsModified());
  ASSERT_EQ(log.requests.size(), 2u);
  EXPECT_EQ(log.requests[1].type, FR_REPLACE_IN_FILES);
  ASSERT_EQ(log.uuids.size(), 2u);
  EXPECT_NE(log.uuids[1], first);
  Request(FR_REPLACE_IN_FILES, FR_CMD_REPLACE_ALL);
  EXPECT_EQ(log.aborts, 2);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return frame->GetThreadedFindReplace() == nullptr; }));
  EXPECT_FALSE(frame->GetWorkerThreads().AnyRunning());
  EXPECT_EQ(dialog.stopped, 2);

  // An end report of id 0 with no run going only marks the registry.
  SendThreadEnd("late-uuid", 0);
  EXPECT_EQ(dialog.stopped, 2);
  EXPECT_FALSE(frame->GetWorkerThreads().IsRunning("late-uuid"));
  EXPECT_EQ(frame->GetWorkerThreads().Size(), 4u);
}

// The editor's own driver: a find in files over a folder runs on its thread, its lines reach
// the output window, and its end leaves no run behind.
TEST_F(MainFindWorkersTest, EditorsOwnRunInFilesReachesTheOutputWindowAndEnds) {
  const std::string root = qmtest::MakeTempDir("fifroot");
  qmtest::WriteFile(root + "/a.txt", "needle one\nno\n");
  qmtest::WriteFile(root + "/b.txt", "nothing here\n");
  qmConfig* config = qmConfig::Instance();
  config->frFIFWhere = 5;
  config->frFIFDirectory = wxString::FromUTF8(root);
  config->frFIFRecursive = false;
  config->frFindWhat = "needle";
  frame->ClearOutputWindow();
  Request(FR_FIND_IN_FILES, FR_CMD_IN_FILES);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return frame->GetThreadedFindReplace() == nullptr; }));
  qmtest::Settle(100);
  EXPECT_EQ(dialog.stopped, 1);
  EXPECT_FALSE(frame->GetWorkerThreads().AnyRunning());
  EXPECT_EQ(frame->GetWorkerThreads().Size(), 1u);
  qmOutputPage* page = frame->GetOutputPage();
  ASSERT_NE(page, nullptr);
  wxString all;
  for (size_t i = 0; i < page->GetCount(); ++i) all << page->GetString(i) << "\n";
  EXPECT_TRUE(all.Contains("a.txt") && all.Contains("needle one")) << all;
  EXPECT_FALSE(all.Contains("nothing here")) << all;
}

// The output window kept at the side of the window comes forward at the end of a run in files
// and stays out while the pointer is elsewhere, for a search that found nothing (its summary
// is its only line) as for one that found lines; once the pointer has been on it and leaves,
// it goes back to its tab.
TEST_F(MainFindWorkersTest, RunInFilesBringsTheOutputWindowForwardAndKeepsItOut) {
  const std::string root = qmtest::MakeTempDir("fifshown");
  qmtest::WriteFile(root + "/a.txt", "needle one\nno\n");
  qmAuiManager& aui = frame->GetAuiManager();
  aui.GetPane(IDS_OUTPUT_WINDOW_ID).Show();
  aui.GetPane(IDS_OUTPUT_WINDOW_ID).state |= kor::optionAutoHide;
  aui.Update();
  qmtest::Settle(100);
  const struct {
    const char* find;
    const char* lastRow;
  } cases[] = {
      {"zzqq absent", "Search complete, found 'zzqq absent' 0 time(s). (0 file(s))."},
      {"needle", "Search complete, found 'needle' 1 time(s). (1 file(s))."},
  };
  wxUIActionSimulator pointer;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.find);
    // The pointer rests over the document area, away from the pane and its tab.
    const wxRect client = frame->GetScreenRect();
    pointer.MouseMove(client.x + client.width / 2, client.y + 120);
    qmtest::Settle(100);
    kor::AuiPaneInfo* pane = aui.FindAutoHidePane(IDS_OUTPUT_WINDOW_ID);
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(qmtest::RunLoopUntil([&] { return !pane->autohide_shown; }, std::chrono::milliseconds(3000)));
    RunFindInFiles(root, c.find);
    // Three ticks of the bar's timer: a pane slid out only for them would be back at its tab.
    qmtest::Settle(3 * kor::AutoHideBar::kHoverMillis);
    pane = aui.FindAutoHidePane(IDS_OUTPUT_WINDOW_ID);
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->autohide_shown);
    ASSERT_NE(pane->autohide_panel, nullptr);
    EXPECT_TRUE(pane->autohide_panel->IsShown());
    auto* page = dynamic_cast<qmListBox*>(frame->GetOutputPage());
    ASSERT_NE(page, nullptr);
    page->FlushRows();
    ASSERT_GT(page->GetCount(), 0u);
    EXPECT_EQ(page->GetString(page->GetCount() - 1), c.lastRow);
    if (std::string(c.find) == "zzqq absent") qmtest::ScreenshotIfAsked();
    // The pointer comes to the pane and leaves it: the pane goes back to its tab.
    const wxRect panel = pane->autohide_panel->GetScreenRect();
    pointer.MouseMove(panel.x + panel.width / 2, panel.y + panel.height / 2);
    qmtest::Settle(2 * kor::AutoHideBar::kHoverMillis);
    EXPECT_TRUE(pane->autohide_shown);
    pointer.MouseMove(client.x + client.width / 2, client.y + 120);
    EXPECT_TRUE(qmtest::RunLoopUntil([&] { return !pane->autohide_shown; }, std::chrono::milliseconds(3000)));
  }
}

// A run in files on a real thread that posts its results in `batches` batches, `gapMillis`
// apart, and then ends by itself.
class FindWorkBatchedRun : public qmThreadedFindReplace {
 public:
  FindWorkBatchedRun(wxEvtHandler* parent, int batches, int gapMillis)
      : qmThreadedFindReplace(parent, nullptr), batches_(batches), gapMillis_(gapMillis) {}
  bool DoFindReplaceCommand(qmFRType, qmFRCommand, int, bool, const AllOpenFiles*, FINDSTRUCT*) override {
    return Create() == wxTHREAD_NO_ERROR && Run() == wxTHREAD_NO_ERROR;
  }
  std::atomic<int> posted{0};

 protected:
  ExitCode Entry() override {
    kor::korRegisteredThread::Entry();
    for (int i = 0; i < batches_ && !abortRequested_.load(); ++i) {
      auto* batch = new qmOutputBatch;
      batch->flags = qmOUT_WINDOW;
      OUTWINSTRUCT line;
      line.text = wxString::Format("/files/f%d.txt(1): needle", i);
      batch->lines.push_back(line);
      qmQueueRecordEvent(parent_, qmEVT_OUTPUT, -1, batch);
      ++posted;
      std::this_thread::sleep_for(std::chrono::milliseconds(gapMillis_));
    }
    return 0;
  }

 private:
  int batches_, gapMillis_;
};

// A long run in files writes its results batch after batch to the output window kept at the
// side: the pane slides out with the first batch and stays out for the whole run, the pointer
// coming to it and leaving it meanwhile, so it is shown once a run; after the run's end it goes
// back to its tab once the pointer has been on it and left. The next run brings it out once again.
TEST_F(MainFindWorkersTest, LongRunInFilesShowsTheAutoHiddenOutputWindowOnce) {
  qmAuiManager& aui = frame->GetAuiManager();
  aui.GetPane(IDS_OUTPUT_WINDOW_ID).Show();
  aui.GetPane(IDS_OUTPUT_WINDOW_ID).state |= kor::optionAutoHide;
  aui.Update();
  qmtest::Settle(100);
  kor::AuiPaneInfo* pane = aui.FindAutoHidePane(IDS_OUTPUT_WINDOW_ID);
  ASSERT_NE(pane, nullptr);
  ASSERT_NE(pane->window, nullptr);
  int shows = 0;
  auto countShows = [&](wxShowEvent& e) {
    e.Skip();
    if (e.IsShown()) ++shows;
  };
  pane->window->Bind(wxEVT_SHOW, countShows);
  FindWorkBatchedRun* run = nullptr;
  frame->SetFindDriverFactory([&](qmMain& main, bool inFiles) -> std::unique_ptr<qmFindReplace> {
    if (!inFiles) return nullptr;
    auto made = std::make_unique<FindWorkBatchedRun>(&main, 16, 250);
    run = made.get();
    return made;
  });
  wxUIActionSimulator pointer;
  const wxRect client = frame->GetScreenRect();
  const wxPoint away(client.x + client.width / 2, client.y + 120);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    pointer.MouseMove(away.x, away.y);
    qmtest::Settle(100);
    ASSERT_TRUE(qmtest::RunLoopUntil([&] { return !pane->autohide_shown; }, std::chrono::milliseconds(3000)));
    shows = 0;
    Request(FR_FIND_IN_FILES, FR_CMD_IN_FILES);
    ASSERT_NE(run, nullptr);
    // Halfway through the run the pointer comes to the pane and leaves it again.
    ASSERT_TRUE(qmtest::RunLoopUntil([&] { return run->posted.load() >= 6; }));
    qmtest::Settle(50);
    ASSERT_TRUE(pane->autohide_shown);
    ASSERT_NE(pane->autohide_panel, nullptr);
    const wxRect panel = pane->autohide_panel->GetScreenRect();
    pointer.MouseMove(panel.x + panel.width / 2, panel.y + panel.height / 2);
    qmtest::Settle(2 * kor::AutoHideBar::kHoverMillis);
    pointer.MouseMove(away.x, away.y);
    ASSERT_TRUE(qmtest::RunLoopUntil([&] { return frame->GetThreadedFindReplace() == nullptr; },
                                     std::chrono::milliseconds(10000)));
    EXPECT_EQ(run->posted.load(), 16);
    EXPECT_EQ(shows, 1) << "one slide-out for the run";
    // The run's end keeps it out until the pointer has been on it.
    qmtest::Settle(3 * kor::AutoHideBar::kHoverMillis);
    EXPECT_TRUE(pane->autohide_shown);
    EXPECT_EQ(shows, 1);
    auto* page = dynamic_cast<qmListBox*>(frame->GetOutputPage());
    ASSERT_NE(page, nullptr);
    page->FlushRows();
    ASSERT_GT(page->GetCount(), 0u);
    EXPECT_EQ(page->GetString(page->GetCount() - 1), "/files/f15.txt(1): needle");
    if (round == 0) qmtest::ScreenshotIfAsked();
    const wxRect after = pane->autohide_panel->GetScreenRect();
    pointer.MouseMove(after.x + after.width / 2, after.y + after.height / 2);
    qmtest::Settle(2 * kor::AutoHideBar::kHoverMillis);
    pointer.MouseMove(away.x, away.y);
    EXPECT_TRUE(qmtest::RunLoopUntil([&] { return !pane->autohide_shown; }, std::chrono::milliseconds(3000)))
        << "the usual rule after the run";
    EXPECT_EQ(aui.GetAutoHideBar(pane->dock_direction)->GetHeldName(), "");
  }
  pane->window->Unbind(wxEVT_SHOW, countShows);
}

// A found line of 104,009 bytes is reported by its start with its number, whether its match
// stands near the start, in the middle or at the end; activating its row goes to that line.
TEST_F(MainFindWorkersTest, RunInFilesReportsALongLineByItsStartAndItsRowGoesToIt) {
  const std::string root = qmtest::MakeTempDir("fiflong");
  std::string line = "START ";
  while (line.size() < 104009) line += "edlex word meedlex ";
  line.resize(104009);
  for (size_t at : {size_t(7), size_t(52000), size_t(104003)}) {
    SCOPED_TRACE("match at " + std::to_string(at));
    std::string text = line;
    text.replace(at, 6, "needle");
    const std::string path = root + "/long.txt";
    qmtest::WriteFile(path, "first\n" + text + "\nlast\n");
    RunFindInFiles(root, "needle");
    auto* page = dynamic_cast<qmListBox*>(frame->GetOutputPage());
    ASSERT_NE(page, nullptr);
    page->FlushRows();
    const wxString prefix = wxString::FromUTF8(path) + "(2): ";
    long row = -1;
    for (size_t i = 0; i < page->GetCount(); ++i)
      if (page->GetString(i).StartsWith(prefix)) row = long(i);
    ASSERT_GE(row, 0);
    const wxString shown = page->GetString(size_t(row));
    // Its first 63,998 bytes, less the blank at their end that the row's format trims.
    const wxString expected = prefix + wxString::FromUTF8(text.substr(0, 63998));
    EXPECT_TRUE(shown == wxString(expected).Trim()) << shown.length() << " characters: " << shown.Mid(prefix.length(), 40);
    // The list shows the row from its start (cut to 256 characters while "ActiveOut" is on).
    EXPECT_TRUE(page->GetItemText(row).StartsWith(expected.Left(prefix.length() + 100)))
        << page->GetItemText(row).Mid(prefix.length(), 40);
    std::optional<OUTWINSTRUCT> record = page->Lines().GetRecord(size_t(row));
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->line, 2);
    EXPECT_EQ(record->column, int(at));
    for (long i = 0; i < page->GetItemCount(); ++i) page->SetItemState(i, 0, wxLIST_STATE_SELECTED);
    page->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, page->GetId());
    activate.SetEventObject(page);
    page->GetEventHandler()->ProcessEvent(activate);
    qmtest::Settle(300);
    auto* doc = dynamic_cast<qmDocument*>(manager->GetDocumentByPath(wxString::FromUTF8(path), 2));
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<qmView*>(doc->GetFirstView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetLineNumberOnPane(view->GetActivePaneId()), 1);
    manager->CloseDocuments(true);
    qmtest::Settle(100);
  }
}

// A run that sends no end (run at once without a thread, or one whose thread did not start)
// leaves nothing behind: the next request starts a new run instead of stopping a ghost.
class FindWorkThreadlessRun : public qmThreadedFindReplace {
 public:
  FindWorkThreadlessRun(wxEvtHandler* parent, bool started) : qmThreadedFindReplace(parent, nullptr), started_(started) {}
  bool DoFindReplaceCommand(qmFRType, qmFRCommand, int, bool, const AllOpenFiles*, FINDSTRUCT*) override {
    return started_;
  }

 private:
  bool started_;
};

TEST_F(MainFindWorkersTest, RunWithoutThreadLeavesNoRunBehind) {
  struct Case {
    const char* what;
    int state;
    bool started;
  } cases[] = {
      {"run at once", FR_STATE_INLINE, true},
      {"thread did not start", FR_STATE_DIALOG, false},
  };
  for (const Case& c : cases) {
    int made = 0;
    dialog.stopped = 0;
    dialog.statuses.clear();
    frame->SetFindDriverFactory([&](qmMain& main, bool inFiles) -> std::unique_ptr<qmFindReplace> {
      if (!inFiles) return nullptr;
      ++made;
      return std::make_unique<FindWorkThreadlessRun>(&main, c.started);
    });
    Request(FR_FIND_IN_FILES, FR_CMD_IN_FILES, c.state);
    EXPECT_EQ(frame->GetThreadedFindReplace(), nullptr) << c.what;
    Request(FR_FIND_IN_FILES, FR_CMD_IN_FILES, c.state);
    EXPECT_EQ(made, 2) << c.what;
    EXPECT_EQ(dialog.stopped, 2) << c.what;
    // A thread that did not start is reported in the dialog; a run at once needs no word.
    const std::vector<wxString> reported(c.started ? 0 : 2, "The search could not be started.");
    EXPECT_EQ(dialog.statuses, reported) << c.what;
  }
}

// A replace in files that changed an open file makes that document's views look at the disk.
TEST_F(MainFindWorkersTest, ReplaceInFilesNotificationChecksOnlyThatDocument) {
  qmConfig::Instance()->autoFileChange = 1;
  qmDocument* changed = OpenFile("changed.txt", "old\n");
  qmDocument* other = OpenFile("other.txt", "other\n");
  ASSERT_TRUE(changed && other);
  auto tabOf = [](qmDocument* d) {
    return dynamic_cast<qmMDIChildFrame*>(dynamic_cast<qmView*>(d->GetFirstView())->GetChildFrame());
  };
  ASSERT_EQ(qmtest::Shell("echo new >> '" + dir + "/changed.txt'; echo new >> '" + dir + "/other.txt'").exitCode, 0);
  kor::korCommandEvent event(qmEVT_REPLACEINFILES_NOTIFICATION, wxID_ANY);
  event.SetString(changed->GetFilename());
  frame->GetEventHandler()->ProcessEvent(event);
  qmtest::Settle(100);
  EXPECT_NE(tabOf(changed)->GetNotification(), nullptr);
  EXPECT_EQ(tabOf(other)->GetNotification(), nullptr);
}

// Output batches: the status text goes to the shown dialog or else to the status bar; the
// tags-found pane and the lines list take their batches.
TEST_F(MainFindWorkersTest, OutputBatchesReachTheirTargets) {
  FindWorkPane tags, lines;
  frame->SetResultPanes(&tags, &lines);
  struct Case {
    const char* what;
    bool dialogShown;
    uint32_t flags;
    const char* text;
    std::vector<wxString> dialogGets;
    const char* bar;  // the message field afterwards
    size_t tagBatches, lineBatches;
  } cases[] = {
      {"status while the dialog is shown", true, qmOUT_STATUS, "3 found", {"3 found"}, "For Help, press F1", 0, 0},
      {"status while it is hidden", false, qmOUT_STATUS, "4 found", {}, "4 found", 0, 0},
      // Taken back, the message leaves the idle text, which the batches after it keep.
      {"clearing the status", false, qmOUT_STATUS | qmOUT_CLEAR, "ignored", {""}, "For Help, press F1", 0, 0},
      {"tags found", false, qmOUT_TAGS_FOUND | qmOUT_STATUS, "tag", {}, "For Help, press F1", 1, 0},
      {"lines list", true, qmOUT_LINES_LIST, "line", {}, "For Help, press F1", 1, 1},
  };
  frame->FlushStatusMessage();
  for (const Case& c : cases) {
    dialog.shown = c.dialogShown;
    dialog.statuses.clear();
    Batch(c.flags, {c.text});
    EXPECT_EQ(dialog.statuses, c.dialogGets) << c.what;
    EXPECT_EQ(Field(qmSB_MESSAGE), c.bar) << c.what;
    EXPECT_EQ(tags.firstLines.size(), c.tagBatches) << c.what;
    EXPECT_EQ(lines.firstLines.size(), c.lineBatches) << c.what;
  }
  EXPECT_EQ(tags.firstLines, std::vector<wxString>{"tag"});
  EXPECT_EQ(lines.firstLines, std::vector<wxString>{"line"});
}

// ---- thread events ----

TEST_F(MainFindWorkersTest, ThreadEventsFeedTheRegistry) {
  FindWorkTestWorker worker(frame);
  ASSERT_EQ(worker.Create(), wxTHREAD_NO_ERROR);
  ASSERT_EQ(worker.Run(), wxTHREAD_NO_ERROR);
  const wxString uuid = worker.GetUUID();
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return frame->GetWorkerThreads().IsRunning(uuid); }));
  EXPECT_FALSE(frame->CheckAllWorkerThreadsHaveExited());
  worker.release = true;
  worker.Wait();
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return !frame->GetWorkerThreads().IsRunning(uuid); }));
  EXPECT_EQ(frame->GetWorkerThreads().Size(), 1u) << "an ended thread stays, marked ended";
  EXPECT_TRUE(frame->CheckAllWorkerThreadsHaveExited());
}

// Content-parser results: the document reading the file takes a good one; a bad one or one for
// a closed document changes nothing; the pending request is over either way. Other commands
// and aborts leave it pending.
TEST_F(MainFindWorkersTest, ParserResultsGoToTheirDocumentAndEndThePendingRequest) {
  FindWorkParseQueue queue;
  frame->SetParseQueue(&queue);
  qmDocument* doc = OpenFile("parsed.txt", "one\ntwo\nthree\n");
  qmDocument* other = OpenFile("other.txt", "x\n");
  ASSERT_TRUE(doc && other);
  const wxString working = doc->GetWorkingFile().GetPath();
  const wxString closed = wxString::FromUTF8(dir + "/closed-working-file");
  kor::ThreadCommand otherCommand;
  auto send = [&](int id, kor::ThreadCommand* command, const wxString& path, bool good) {
    kor::ThreadCommandParams params(command);
    auto* output = new ContentParserOutput;
    output->filePath = path;
    if (good) {
      output->lineCount = 3;
      output->parsedEnd = 14;
      output->offsets = {0, 4, 8};
    }
    params.output.data = output;
    kor::korCommandEvent event(korEVT_THREAD_EVENT, id);
    event.SetClientObject(new kor::ThreadCommandEventData(params));
    frame->GetEventHandler()->ProcessEvent(event);
    // Handlers that do not take the result leave it to the sender.
    if (command != &ThreadParseCmd || id != kor::THREAD_EVENT_COMMAND_ENDED) delete output;
  };
  struct Case {
    const char* what;
    int id;
    kor::ThreadCommand* command;
    wxString path;
    bool good;
    bool pendingAfter;
    bool docHasIndex;
  } cases[] = {
      {"a parse started", kor::THREAD_EVENT_COMMAND_STARTED, &ThreadParseCmd, working, true, true, false},
      {"another command's end", kor::THREAD_EVENT_COMMAND_ENDED, &otherCommand, working, true, true, false},
      {"an aborted parse", kor::THREAD_EVENT_COMMAND_ABORTED, &ThreadParseCmd, working, true, true, false},
      {"a failed parse", kor::THREAD_EVENT_COMMAND_ENDED, &ThreadParseCmd, working, false, false, false},
      {"a good parse", kor::THREAD_EVENT_COMMAND_ENDED, &ThreadParseCmd, working, true, false, true},
  };
  for (const Case& c : cases) {
    doc->GetLineIndex().ClearLineInfo();
    frame->ParseFile(working);
    ASSERT_TRUE(frame->IsParsePending(working)) << c.what;
    send(c.id, c.command, c.path, c.good);
    EXPECT_EQ(frame->IsParsePending(working), c.pendingAfter) << c.what;
    EXPECT_EQ(doc->GetLineIndex().GetLineInfo() != nullptr, c.docHasIndex) << c.what;
    EXPECT_EQ(other->GetLineIndex().GetLineInfo(), nullptr) << c.what;
  }
  ASSERT_NE(doc->GetLineIndex().GetLineInfo(), nullptr);
  EXPECT_EQ(doc->GetLineIndex().GetLineInfo()->lineCount, 3);

  // The result of a document closed meanwhile is dropped, its request ended.
  frame->ParseFile(closed);
  send(kor::THREAD_EVENT_COMMAND_ENDED, &ThreadParseCmd, closed, true);
  EXPECT_FALSE(frame->IsParsePending(closed));
  EXPECT_EQ(other->GetLineIndex().GetLineInfo(), nullptr);
}

// ---- idle work ----

class MainIdleFilesTest : public MainFindWorkersTest {
 protected:
  qmMDIChildFrame* TabOf(qmDocument* d) {
    return dynamic_cast<qmMDIChildFrame*>(dynamic_cast<qmView*>(d->GetFirstView())->GetChildFrame());
  }
  void Settings(bool makeActive, long mode) {
    qmConfig::Instance()->makeChangedFilesActive = makeActive;
    qmConfig::Instance()->autoFileChange = mode;
  }
};

// "AutoFileChange" 2: an unmodified background document is reloaded at the next idle event and
// comes forward, before the status bar is written in the same idle event.
TEST_F(MainIdleFilesTest, ReloadsAnUnmodifiedBackgroundDocumentBeforeTheBarIsWritten) {
  Settings(false, 2);
  qmDocument* background = OpenFile("background.txt", "first\n");
  qmDocument* front = OpenFile("front.txt", "front\n");
  ASSERT_TRUE(background && front);
  qmtest::Settle(200);
  ASSERT_EQ(manager->GetCurrentDocument(), front);
  ASSERT_EQ(qmtest::Shell("echo appended by another program >> '" + dir + "/background.txt'").exitCode, 0);
  Settings(true, 2);
  const unsigned writes = frame->StatusBarWriteCount();
  wxTheApp->ProcessIdle();
  EXPECT_EQ(background->GetFileSize(), 34);
  EXPECT_EQ(manager->GetCurrentDocument(), background);
  EXPECT_EQ(frame->StatusBarWriteCount(), writes + 1) << "one write, after the reload";
  EXPECT_EQ(Field(qmSB_SIZE), "Size: 34");
  EXPECT_EQ(TabOf(background)->GetNotification(), nullptr);
  qmtest::ScreenshotIfAsked();
}

// Changed on disk while modified: the notice instead of a reload, the edits stay; with the
// setting off, or "AutoFileChange" 0, the idle handler does not look at the files at all.
TEST_F(MainIdleFilesTest, ModifiedDocumentsGetTheNoticeAndSettingsTurnTheLookOff) {
  struct Case {
    const char* what;
    bool makeActive;
    long mode;
    bool modified;
    bool reloaded;
    bool notice;
    bool looked;  // the change was taken note of
  } cases[] = {
      {"reload mode, modified", true, 2, true, false, true, true},
      {"notify mode, modified", true, 1, true, false, true, true},
      {"notify mode, unmodified", true, 1, false, false, true, true},
      {"setting off", false, 2, false, false, false, false},
      {"changes ignored", true, 0, false, false, false, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    Settings(false, 1);
    const std::string name = "case" + std::to_string(n++) + ".txt";
    qmDocument* doc = OpenFile(name, "line one\n");
    ASSERT_NE(doc, nullptr) << c.what;
    OpenFile("front" + name, "front\n");  // the changed document stays in the background
    qmtest::Settle(100);
    if (c.modified) doc->Modify(true);
    ASSERT_EQ(qmtest::Shell("echo more >> '" + dir + "/" + name + "'").exitCode, 0);
    Settings(c.makeActive, c.mode);
    wxTheApp->ProcessIdle();
    Settings(false, 1);
    qmtest::Settle(100);
    EXPECT_EQ(doc->GetFileSize() == 14, c.reloaded) << c.what;
    EXPECT_EQ(TabOf(doc)->GetNotification() != nullptr, c.notice) << c.what;
    EXPECT_EQ(doc->IsModified(), c.modified) << c.what;
    EXPECT_EQ(!doc->HasFileChangedOnDisk(), c.looked) << c.what;
    EXPECT_EQ(qmtest::ReadFile(dir + "/" + name), "line one\nmore\n") << c.what;
  }
}

// A change of text starts the folding analysis at the sixth idle event after it; typing again
// restarts the count; nothing starts while the window is closing.
class FindWorkBusyNetwork : public qmMainService {
 public:
  bool IsBusy() const override { return true; }
};

class FindWorkCloseParts : public qmMainCloseParts {
 public:
  std::function<void()> whileAsked;
  int AskStopConnections(const wxString&, const wxString&) override {
    if (whileAsked) whileAsked();
    return wxNO;
  }
};

TEST_F(MainFindWorkersTest, DelayedFoldingCountsIdleEventsButNotWhileClosing) {
  FindWorkFolding folding;
  frame->SetCodeFolding(&folding);
  frame->SetStartupComplete(true);
  qmDocument* doc = OpenFile("fold.txt", "a\nb\nc\n");
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<qmView*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  qmtest::Settle(100);
  folding.started = 0;

  frame->InitiateCFAnalysisOnIdle(view);
  for (int i = 0; i < 3; ++i) wxTheApp->ProcessIdle();
  frame->InitiateCFAnalysisOnIdle(view);  // typing again
  for (int i = 0; i < 5; ++i) wxTheApp->ProcessIdle();
  EXPECT_EQ(folding.started, 0);
  wxTheApp->ProcessIdle();
  EXPECT_EQ(folding.started, 1);

  // Idle events during a close (here while it asks about remote connections) count nothing.
  FindWorkCloseParts parts;
  frame->SetCloseParts(&parts);
  frame->SetMainService(qmMainServiceKind::network, std::make_unique<FindWorkBusyNetwork>());
  frame->InitiateCFAnalysisOnIdle(view);
  parts.whileAsked = [] {
    for (int i = 0; i < 8; ++i) wxTheApp->ProcessIdle();
  };
  frame->Close(false);  // refused: the connections are kept
  EXPECT_EQ(folding.started, 1);
  EXPECT_EQ(view->GetDelayedTextChangeCounterOnPane(view->GetActivePaneId()), 6u);
  frame->SetMainService(qmMainServiceKind::network, std::make_unique<qmMainService>());
  frame->SetCloseParts(nullptr);
  for (int i = 0; i < 6; ++i) wxTheApp->ProcessIdle();
  EXPECT_EQ(folding.started, 2);
}

// ---- folding results ----

TEST_F(MainFindWorkersTest, FoldingResultUpdatesEveryPaneOfEveryView) {
  FindWorkFolding folding;
  frame->SetCodeFolding(&folding);
  std::string text;
  for (int i = 1; i <= 20; ++i) text += "line " + std::to_string(i) + "\n";
  qmDocument* doc = OpenFile("folds.txt", text);
  ASSERT_NE(doc, nullptr);
  // A second view of the document, and both split.
  wxDocTemplate* docTemplate = doc->GetDocumentTemplate();
  ASSERT_NE(docTemplate, nullptr);
  ASSERT_NE(docTemplate->CreateView(doc), nullptr);
  qmtest::Settle(200);
  std::vector<qmView*> views;
  for (wxView* v : doc->GetViewsVector())
    if (auto* view = dynamic_cast<qmView*>(v)) views.push_back(view);
  ASSERT_EQ(views.size(), 2u);
  for (qmView* view : views) {
    auto* tab = dynamic_cast<qmMDIChildFrame*>(view->GetChildFrame());
    ASSERT_NE(tab, nullptr);
    tab->DoSplitWindow(1);
  }
  qmtest::Settle(200);
  std::vector<qmTextCtrl*> panes;
  for (qmView* view : views)
    for (unsigned pane : {0u, 1u})
      if (qmTextCtrl* ctrl = view->GetTextCtrl(pane)) panes.push_back(ctrl);
  ASSERT_EQ(panes.size(), 4u);
  auto foldableAt = [](qmTextCtrl* ctrl, long long line) {
    for (const auto& record : ctrl->lineData.lines)
      if (record.lineNumber == line) return record.foldable;
    return false;
  };

  // A result for a document that is no longer open changes nothing.
  folding.name = wxString::FromUTF8(dir + "/closed.txt");
  folding.lines = {2, 5};
  kor::korCommandEvent done(qmEVT_CF_ANALYSIS_DONE, wxID_ANY);
  frame->GetEventHandler()->ProcessEvent(done);
  EXPECT_TRUE(doc->foldableLines.empty());
  for (qmTextCtrl* ctrl : panes) EXPECT_FALSE(foldableAt(ctrl, 2));

  folding.name = doc->GetFilename();
  frame->GetEventHandler()->ProcessEvent(done);
  EXPECT_EQ(doc->foldableLines, (std::vector<long long>{2, 5}));
  for (qmTextCtrl* ctrl : panes) {
    EXPECT_TRUE(foldableAt(ctrl, 2));
    EXPECT_FALSE(foldableAt(ctrl, 3));
  }

  // Without a folding thread, nothing happens.
  frame->SetCodeFolding(nullptr);
  doc->foldableLines.clear();
  frame->GetEventHandler()->ProcessEvent(done);
  EXPECT_TRUE(doc->foldableLines.empty());
}

// A file just opened is analysed from the working file, which is what its panes show; an edit
// that moves lines asks for the panes' text, which may be ahead of the file.
TEST_F(MainFindWorkersTest, OpenedFilesAreAnalysedFromTheFileAndEditsWithThePanes) {
  qmtest::LoadBuiltinWordFiles();
  FindWorkFolding folding;
  frame->SetCodeFolding(&folding);
  frame->SetStartupComplete(true);
  qmDocument* doc = OpenFile("opened.c", "int f() {\n  a;\n}\n");
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<qmView*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  qmtest::Settle(100);
  ASSERT_FALSE(folding.withPanes.empty());
  EXPECT_FALSE(folding.withPanes.front()) << "the open asks without the panes";
  EXPECT_TRUE(folding.foldingShown.back()) << "the last request of the open finds the folding column shown";
  EXPECT_GT(folding.segmentEnds.back(), 0) << "and the file in the pane";
  EXPECT_FALSE(folding.withPanes.back());
  folding.withPanes.clear();
  doc->ReloadFile(true, false);
  ASSERT_FALSE(folding.withPanes.empty());
  EXPECT_FALSE(folding.withPanes.back()) << "a reload asks without the panes";
  folding.withPanes.clear();
  ASSERT_TRUE(view->ReplaceSelection("int g() {\n}\n"));
  qmtest::Settle(50);
  ASSERT_FALSE(folding.withPanes.empty());
  EXPECT_TRUE(folding.withPanes.back()) << "an edit that moved lines asks with the panes";
  for (qmViewPaneLocation& pane : doc->GetViewPaneLocations(qmViewPaneLocation())) pane.SetModifyEC(false);
  doc->Modify(false);
}

// With the real worker, a C file's blocks are found at open and again after lines are typed.
TEST_F(MainFindWorkersTest, FoldingWorksOnAFileOpenedAndEdited) {
  std::unique_ptr<qmMainService> service = StartFoldingWorker();
  ASSERT_NE(service, nullptr);
  qmDocument* doc = OpenFile("blocks.c", "int f() {\n  a;\n}\nint g() {\n  b;\n}\n");
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<qmView*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return doc->foldableLines == std::vector<long long>{0, 3}; }))
      << "found " << ::testing::PrintToString(doc->foldableLines) << " at open";
  view->SetSelectPosOnPane(view->GetActivePaneId(), 0, 0);
  ASSERT_TRUE(view->ReplaceSelection("int h() {\n  c;\n}\n"));
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return doc->foldableLines == std::vector<long long>{0, 3, 6}; }))
      << "found " << ::testing::PrintToString(doc->foldableLines) << " after the edit";
  frame->SetCodeFolding(nullptr);
  for (qmViewPaneLocation& pane : doc->GetViewPaneLocations(qmViewPaneLocation())) pane.SetModifyEC(false);
  doc->Modify(false);
  service.reset();
}

// A change made straight in the working file (a Replace All that removes two lines, a paste too
// long for the pane's text that adds two) moves the blocks below it: at once no fold is marked on
// a line that does not begin one (those below the change wait for the analysis), and once the
// editor is idle the document's foldable lines and the pane's marks are those a fresh analysis
// finds in the changed text.
TEST_F(MainFindWorkersTest, FoldsAfterAChangeMadeStraightInTheFileAreThoseOfAFreshPass) {
  std::unique_ptr<qmMainService> service = StartFoldingWorker();
  ASSERT_NE(service, nullptr);
  const std::string shorter = "int f() {\n  a;\n}\nint g() {\n  b;\n}\nint h() {\n  c;\n}\n";
  const std::string added = "int q;\nint r;\n";
  const std::string longer = shorter.substr(0, 17) + added + shorter.substr(17);
  // The fresh analyses of both texts.
  std::vector<long long> folds[2];
  for (int k = 0; k < 2; ++k) {
    qmDocument* fresh = OpenFile("fresh" + std::to_string(k) + ".c", k ? longer : shorter);
    ASSERT_NE(fresh, nullptr);
    ASSERT_TRUE(qmtest::RunLoopUntil([&] { return !fresh->foldableLines.empty(); }));
    folds[k] = fresh->foldableLines;
  }
  ASSERT_EQ(folds[0], (std::vector<long long>{0, 3, 6}));
  ASSERT_EQ(folds[1], (std::vector<long long>{0, 5, 8}));
  const struct {
    const char* name;
    bool paste;  // else a Replace All
  } cases[] = {{"a Replace All that removes two lines", false}, {"a paste too long for the pane's text", true}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string& before = c.paste ? shorter : longer;
    const std::string& after = c.paste ? longer : shorter;
    const std::vector<long long>& expected = folds[c.paste ? 1 : 0];
    qmDocument* doc = OpenFile("direct" + std::to_string(n++) + ".c", before);
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<qmView*>(doc->GetFirstView());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(qmtest::RunLoopUntil([&] { return doc->foldableLines == folds[c.paste ? 0 : 1]; }))
        << ::testing::PrintToString(doc->foldableLines);
    qmtest::Settle(500);  // the tab's activation, which asks for an analysis too, is over
    qmViewCore& core = view->Core();
    const unsigned pane = view->GetActivePaneId();
    if (c.paste) {
      core.SetSelectPosOnPane(pane, 17, 17, true, false, false, true, true);
      core.Data(pane).segReadSize = 1;  // the edit goes through the file
      ASSERT_TRUE(view->ReplaceSelection(wxString::FromUTF8(added)));
    } else {
      // As Replace All leaves it: the working file rewritten, then the view told.
      doc->UpdateFile();
      qmtest::WriteFile(std::string(doc->GetPathName().fn_str()), after);
      view->FileReplaced(17, 17, -(long long)added.size());
    }
    // At once, before the analysis: no fold stands on a line that does not begin one, in the
    // list or in the pane, and those above the change stay.
    qmTextCtrl* ctrl = view->GetTextCtrl(pane);
    ASSERT_NE(ctrl, nullptr);
    for (long long line : doc->foldableLines.All())
      EXPECT_TRUE(std::binary_search(expected.begin(), expected.end(), line)) << "at once: line " << line + 1;
    EXPECT_TRUE(doc->foldableLines.size() > 0 && doc->foldableLines.At(0) == 0) << "the fold above stays";
    for (long long i = 0; i < ctrl->lineCount; ++i) {
      qmLineTextAccess held(ctrl->lineData);  // the folding worker reads the lines too
      const LB& lb = ctrl->lineData.lines[static_cast<size_t>(i)];
      if (lb.foldable)
        EXPECT_TRUE(std::binary_search(expected.begin(), expected.end(), lb.lineNumber))
            << "at once: line " << lb.lineNumber + 1;
    }
    if (std::getenv("QM_SCREENSHOT")) {  // drawn as it stands, before the idle time's analysis
      ctrl->Refresh();
      ctrl->Update();
      qmtest::ScreenshotIfAsked();
    }
    doc->UpdateFile();
    ASSERT_EQ(qmtest::ReadFile(std::string(doc->GetPathName().fn_str())), after);
    EXPECT_TRUE(qmtest::RunLoopUntil([&] { return doc->foldableLines == expected; }, std::chrono::milliseconds(3000)))
        << "found " << ::testing::PrintToString(doc->foldableLines);
    qmLineTextAccess access(ctrl->lineData);
    ASSERT_GE(ctrl->lineCount, 9);
    for (long long i = 0; i < ctrl->lineCount; ++i) {
      const LB& lb = ctrl->lineData.lines[static_cast<size_t>(i)];
      EXPECT_EQ(lb.foldable, std::binary_search(expected.begin(), expected.end(), lb.lineNumber))
          << "line " << lb.lineNumber + 1;
    }
    for (qmViewPaneLocation& each : doc->GetViewPaneLocations(qmViewPaneLocation())) each.SetModifyEC(false);
    doc->Modify(false);
    manager->CloseDocument(doc, true);
    qmtest::Settle(100);
  }
  frame->SetCodeFolding(nullptr);
  service.reset();
}

// ---- themes ----

class MainThemesTest : public MainFindWorkersTest {
 protected:
  using Library = korThemes::ThemeLibrary;
  bool made = false;
  std::list<korThemes::ThemeLibraryItem*> saved;
  Library::iterator savedCurrent;

  void SetUp() override {
    MainFindWorkersTest::SetUp();
    made = Library::GetPtr() == nullptr;
    if (made) Library::Init(korThemes::Theme::MODE_EDITOR);
    Library* library = Library::Get();
    savedCurrent = library->current;
    saved.swap(library->themes_);
    for (int i = 0; i < 10; ++i) library->Add("Theme " + std::to_string(i), i == 0);
    frame->AddThemesToMenuBar();
  }
  void TearDown() override {
    if (wxFrame* manager = frame ? frame->GetThemeManager() : nullptr) manager->Destroy();
    qmtest::Settle(50);
    Library* library = Library::Get();
    for (korThemes::ThemeLibraryItem* item : library->themes_) delete item;
    library->themes_.clear();
    library->themes_.swap(saved);
    library->current = savedCurrent;
    MainFindWorkersTest::TearDown();
    if (made) Library::Done();
  }
  // The theme items checked after an update of the whole range.
  std::vector<int> Checked() {
    std::vector<int> checked;
    wxMenu* themes = nullptr;
    frame->GetMenuBar()->FindItem(ID_VIEW_THEMES_MANAGE_THEMES, &themes);
    for (int id = 32000; id <= 32024; ++id) {
      wxUpdateUIEvent update(id);
      update.SetEventObject(frame);
      frame->GetEventHandler()->ProcessEvent(update);
      if (update.GetSetChecked() && update.GetChecked()) checked.push_back(id);
      EXPECT_FALSE(update.GetSetEnabled() && !update.GetEnabled()) << id;
    }
    return checked;
  }
};

TEST_F(MainThemesTest, ThemeMenuChoosesAndChecksExactlyTheCurrentTheme) {
  Library* library = Library::Get();
  EXPECT_EQ(Checked(), std::vector<int>{32000});
  for (int id : {32003, 32009, 32000}) {
    Command(id);
    EXPECT_EQ((*library->GetCurrentIterator())->name_, "Theme " + std::to_string(id - 32000)) << id;
    EXPECT_EQ(qmConfig::Instance()->selectedTheme, wxString::Format("Theme %d", id - 32000)) << id;
    EXPECT_EQ(Checked(), std::vector<int>{id});
  }
  Command(32009);
  for (int id : {32010, 32017, 32024}) {
    Command(id);
    EXPECT_EQ((*library->GetCurrentIterator())->name_, "Theme 9") << id;
    EXPECT_EQ(Checked(), std::vector<int>{32009}) << id;
  }
  // Choosing the current theme again stores its name again.
  qmConfig::Instance()->selectedTheme = "";
  Command(32009);
  EXPECT_EQ(qmConfig::Instance()->selectedTheme, "Theme 9");
}

TEST_F(MainThemesTest, ManagerIsRaisedWhenShownAndMadeAnewOnItsCategoryWhenHidden) {
  EXPECT_EQ(frame->GetThemeManager(), nullptr);
  Command(ID_VIEW_THEMES_MANAGE_THEMES);
  auto* first = dynamic_cast<qmManageThemesFrame*>(frame->GetThemeManager());
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsShown());
  EXPECT_EQ(first->GetId(), 10000);
  EXPECT_EQ(first->GetTitle(), "Manage Themes");
  EXPECT_EQ(first->GetCurrentCategory(), qmManageThemesFrame::CATEGORY_DOCKABLE_PANES);
  qmtest::Settle(200);
  qmtest::ScreenshotIfAsked();

  Command(ID_VIEW_THEMES_MANAGE_THEMES);
  EXPECT_EQ(frame->GetThemeManager(), first) << "a shown window is only raised";

  wxChoice* categories = first->GetCategoryChoice();
  ASSERT_NE(categories, nullptr);
  int editorRow = -1;
  for (unsigned i = 0; i < categories->GetCount(); ++i) {
    auto* data = dynamic_cast<qmManageThemesFrame::wxCategoryClientData*>(categories->GetClientObject(i));
    if (data && data->category == qmManageThemesFrame::CATEGORY_TEXT_EDITOR) editorRow = static_cast<int>(i);
  }
  ASSERT_GE(editorRow, 0);
  categories->SetSelection(editorRow);
  first->Hide();
  wxWeakRef<wxFrame> old(first);
  Command(ID_VIEW_THEMES_MANAGE_THEMES);
  auto* second = dynamic_cast<qmManageThemesFrame*>(frame->GetThemeManager());
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->IsShown());
  EXPECT_EQ(second->GetCurrentCategory(), qmManageThemesFrame::CATEGORY_TEXT_EDITOR);
  qmtest::Settle(100);
  EXPECT_EQ(old.get(), nullptr) << "the hidden window is gone";
}

// ---- figures ----

// Prints the main thread's CPU time of 1,000 idle events of the main window over 500 open
// documents.
TEST_F(MainFindWorkersTest, IdleCpuTimeWithFiveHundredDocuments) {
  for (int i = 0; i < 500; ++i) {
    const std::string path = dir + "/doc" + std::to_string(i) + ".txt";
    qmtest::WriteFile(path, "document " + std::to_string(i) + "\n");
    ASSERT_NE(manager->CreateDocument(wxString::FromUTF8(path), qmDocManager::kSilent), nullptr) << i;
  }
  qmtest::Settle(300);
  ASSERT_EQ(manager->GetDocumentsVector().size(), 500u);
  auto cpuMs = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
  };
  for (bool makeActive : {false, true}) {
    qmConfig::Instance()->makeChangedFilesActive = makeActive;
    qmConfig::Instance()->autoFileChange = 2;
    const double start = cpuMs();
    // The main window's own idle work: the event goes to the window alone, not to every tab.
    for (int i = 0; i < 1000; ++i) {
      wxIdleEvent idle;
      idle.SetEventObject(frame);
      frame->GetEventHandler()->ProcessEvent(idle);
    }
    const double spent = cpuMs() - start;
    std::printf("[ figures  ] 1000 idle events, 500 documents, Make Changed Files Active %s: %.1f ms CPU\n",
                makeActive ? "on" : "off", spent);
  }
  qmConfig::Instance()->makeChangedFilesActive = false;
}

}  // namespace
