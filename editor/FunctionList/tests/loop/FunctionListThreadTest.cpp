// The function list worker in a console event loop with a recording pane: the file-list
// handshake, status lines and the end event, the cache and its validity, the function strings,
// refreshes during a long search, Stop, a pane that goes away while its request is queued, and
// a word-file reload during a search.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <wx/filename.h>
#include <wx/log.h>

#include "LogRecorder.h"
#include "OutputRecords.h"
#include "QmTest.h"
#include "qmConfig.h"
#include "qmEventRecords.h"
#include "qmEventTypes.h"
#include "qmFindReplace.h"
#include "qmFunctionListThread.h"
#include "qmLangSyntax.h"

namespace {

std::atomic<int> g_driverRuns{0};      // searches the drivers ran
std::atomic<int> g_driverDelayMs{0};   // each search first waits this long
std::atomic<int> g_threadsGone{0};     // threads that deleted themselves
std::atomic<int> g_threadEndDelayMs{0};  // each thread's deletion (on its worker) first waits this long
// The ends of the threads' system threads, for a test whose threads' end events go nowhere.
std::mutex g_systemEndsLock;
std::vector<std::shared_ptr<kor::ThreadEndWait>> g_systemEnds;

// Waits until the system thread of every thread made so far has finished, and forgets them.
bool AllSystemThreadsFinished() {
  for (int k = 0; k < 5000; ++k) {
    {
      std::lock_guard<std::mutex> hold(g_systemEndsLock);
      if (std::all_of(g_systemEnds.begin(), g_systemEnds.end(), [](const auto& end) { return end->Finished(); })) {
        g_systemEnds.clear();
        return true;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

class FunctionListCountingDriver : public qmFindReplace {
 public:
  using qmFindReplace::qmFindReplace;
  bool DoFindReplaceCommand(qmFRType type, qmFRCommand command, int state, bool extend, const AllOpenFiles* files,
                            FINDSTRUCT* request) override {
    ++g_driverRuns;
    if (const int delay = g_driverDelayMs.load()) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    return qmFindReplace::DoFindReplaceCommand(type, command, state, extend, files, request);
  }
};

class FunctionListCountingThread : public qmFunctionListThread {
 public:
  using qmFunctionListThread::qmFunctionListThread;
  ~FunctionListCountingThread() override {
    if (const int delay = g_threadEndDelayMs.load()) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    ++g_threadsGone;
  }

 protected:
  ExitCode Entry() override {
    {
      std::lock_guard<std::mutex> hold(g_systemEndsLock);
      g_systemEnds.push_back(WatchSystemThreadEnd());
    }
    return qmFunctionListThread::Entry();
  }
  qmFindReplace* NewDriver(wxEvtHandler* window, std::shared_ptr<const qmFindSettings> settings) override {
    return new FunctionListCountingDriver(window, nullptr, std::move(settings));
  }
};

// The pane's side: answers the file request, copies the results at the end of each search and
// keeps the status lines.
class FunctionListRecordingPane : public wxEvtHandler {
 public:
  FunctionListRecordingPane() {
    Bind(qmEVT_FUNCTIONLIST, &FunctionListRecordingPane::OnFunctionList, this);
    Bind(qmEVT_OUTPUT, [this](kor::korCommandEvent& e) {
      if (auto* batch = qmEventRecord<qmOutputBatch>(e)) {
        statusFlags.push_back(batch->flags);
        if (!batch->lines.empty()) statusTexts.push_back(batch->lines[0].text);
      }
    });
    Bind(korEVT_THREAD_EVENT, [this](kor::korCommandEvent& e) {
      if (e.GetId() == 10000) threadEnded = true;
    });
  }
  void QueueEvent(wxEvent* event) override {
    if (onQueued) onQueued(*event);
    if (event->GetEventType() == qmEVT_FUNCTIONLIST && event->GetId() == qmFUNCTIONLIST_FILE_REQUEST)
      requestQueued = true;
    wxEvtHandler::QueueEvent(event);
  }
  void OnFunctionList(kor::korCommandEvent& e) {
    if (e.GetId() == qmFUNCTIONLIST_FILE_REQUEST) {
      ++requests;
      auto* request = dynamic_cast<qmFunctionListRequest*>(static_cast<kor::ThreadEventBase*>(e.GetClientData()));
      ASSERT_NE(nullptr, request);
      *request->GetData() = files;
      request->Signal();
    } else if (e.GetId() == qmFUNCTIONLIST_SEARCH_ENDED) {
      std::lock_guard<std::recursive_mutex> guard(thread->CommandLock());
      ended.push_back(thread->Results());
    }
  }

  qmFunctionListThread* thread = nullptr;
  // Called on the sending thread as each event is queued.
  std::function<void(wxEvent&)> onQueued;
  std::vector<FUNCTIONLIST_FILE> files;
  std::vector<std::vector<FUNCTION_GROUP_RESULT>> ended;
  std::vector<uint32_t> statusFlags;
  std::vector<wxString> statusTexts;
  int requests = 0;
  std::atomic<bool> requestQueued{false};
  bool threadEnded = false;
};

FUNCTIONLIST_FILE FunctionListEntry(const std::string& path, int language) {
  FUNCTIONLIST_FILE f;
  f.path = wxString::FromUTF8(path);
  f.language = language;
  FUNCTIONLIST_MULTISYNTYPE whole;
  whole.fileLanguage = whole.language = language;
  f.segments.push_back(whole);
  return f;
}

class FunctionListThreadFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = qmtest::MakeTempDir("funclist");
    wxFileName::Mkdir(dir_ + "/words", 0700, wxPATH_MKDIR_FULL);
    // Language 0 finds functions by a group; language 1 has function strings 0 and 2 only.
    qmtest::WriteFile(dir_ + "/words/a.qmw",
                      "/L1\"GroupC\" C_LANG File Extensions = c\n"
                      "/TGBegin \"Function\"\n"
                      "/TGFindStr = \"%int ^([a-z0-9]+^)(\"\n"
                      "/TGFindBStart = \"{\"\n"
                      "/TGFindBEnd = \"}\"\n"
                      "/TGEnd\n"
                      "/L2\"Strings\" C_LANG File Extensions = s\n"
                      "/Function String = \"%fn ^([a-z]+^)\"\n"
                      "/Function String 2 = \"%^([a-z]+^) ^([a-z]+^)\"\n");
    qmLangSyntax::LoadWordFiles(dir_ + "/words");
  }
  static void TearDownTestSuite() { qmLangSyntax::ResetSyntaxHighlighting(); }

  void SetUp() override {
    ASSERT_EQ(2u, qmLangSyntax::numLanguages);
    g_driverRuns = 0;
    g_driverDelayMs = 0;
    pane_ = std::make_unique<FunctionListRecordingPane>();
    link_ = std::make_shared<qmFunctionListLink>(pane_.get());
    thread_ = new FunctionListCountingThread(link_);
    pane_->thread = thread_;
    // As the pane does: run it and pause it at once; the first refresh resumes it.
    ASSERT_EQ(wxTHREAD_NO_ERROR, thread_->Run());
    thread_->Pause();
  }
  void TearDown() override {
    if (thread_) {
      const int gone = g_threadsGone.load();
      thread_->Stop();
      EXPECT_TRUE(qmtest::RunLoopUntil([&] { return g_threadsGone.load() > gone && pane_->threadEnded; }));
    }
    link_->Detach();
  }
  // Refreshes and waits for the end of `searches` searches in all.
  bool Refresh(size_t searches) {
    thread_->RefreshFunctionList();
    return qmtest::RunLoopUntil([&] { return pane_->ended.size() >= searches; });
  }

  static std::string dir_;
  std::unique_ptr<FunctionListRecordingPane> pane_;
  std::shared_ptr<qmFunctionListLink> link_;
  qmFunctionListThread* thread_ = nullptr;
};
std::string FunctionListThreadFixture::dir_;

std::string FunctionListNames(const std::vector<FUNCTION_GROUP_RESULT>& results) {
  std::string out;
  for (const auto& r : results) out += r.name.utf8_string() + "@" + std::to_string(r.firstLine) + " ";
  return out;
}

}  // namespace

TEST_F(FunctionListThreadFixture, EmptyFileListEndsAtOnce) {
  ASSERT_TRUE(Refresh(1));
  EXPECT_EQ(1, pane_->requests);
  EXPECT_TRUE(pane_->ended[0].empty());
  EXPECT_EQ(0, g_driverRuns.load());
  ASSERT_EQ(1u, pane_->statusFlags.size());
  EXPECT_EQ(0x2004u, pane_->statusFlags[0]);
  EXPECT_EQ("", pane_->statusTexts[0]);
}

TEST_F(FunctionListThreadFixture, CacheHoldsUntilTheFileChangesEvenWithinOneSecond) {
  const std::string path = dir_ + "/cached.c";
  qmtest::WriteFile(path, "int alpha(void) {\n}\nint beta(int b) {\n}\n");
  ASSERT_EQ(0, qmtest::Shell("touch -d '2021-03-04 05:06:07.100' '" + path + "'").exitCode);
  // Beside it a missing file, an empty path, a folder and a link to nothing: none is searched.
  ASSERT_EQ(0, qmtest::Shell("ln -sfn '" + dir_ + "/nowhere.c' '" + dir_ + "/dangling.c'").exitCode);
  pane_->files = {FunctionListEntry(path, 0), FunctionListEntry(dir_ + "/missing.c", 0), FunctionListEntry("", 0),
                  FunctionListEntry(dir_, 0), FunctionListEntry(dir_ + "/dangling.c", 0)};
  ASSERT_TRUE(Refresh(1));
  EXPECT_EQ("alpha@0 beta@2 ", FunctionListNames(pane_->ended[0]));
  EXPECT_EQ(1, g_driverRuns.load());
  // One status line for the file that exists, then the clearing one.
  ASSERT_EQ(2u, pane_->statusFlags.size());
  EXPECT_EQ(0x2000u, pane_->statusFlags[0]);
  EXPECT_EQ("Populating Function List: " + wxString::FromUTF8(path), pane_->statusTexts[0]);
  EXPECT_EQ(0x2004u, pane_->statusFlags[1]);

  ASSERT_TRUE(Refresh(2));
  EXPECT_EQ(1, g_driverRuns.load()) << "an unchanged file comes from the cache";
  EXPECT_EQ("alpha@0 beta@2 ", FunctionListNames(pane_->ended[1]));

  // Saved again within the same second, same size: searched again.
  qmtest::WriteFile(path, "int gamma(void) {\n}\nint delta(int b) {\n}\n");
  ASSERT_EQ(0, qmtest::Shell("touch -d '2021-03-04 05:06:07.600' '" + path + "'").exitCode);
  ASSERT_TRUE(Refresh(3));
  EXPECT_EQ(2, g_driverRuns.load());
  EXPECT_EQ("gamma@0 delta@2 ", FunctionListNames(pane_->ended[2]));

  ASSERT_EQ(0, qmtest::Shell("touch '" + path + "'").exitCode);
  ASSERT_TRUE(Refresh(4));
  EXPECT_EQ(3, g_driverRuns.load());
}

// A file that goes between the look at its state and its reading (a document closed during the
// search takes its working file along) adds nothing and leaves nothing in the toolkit's log,
// whose errors the program shows in a message box; the next file is searched as ever. By the
// function groups and by the function strings alike.
TEST_F(FunctionListThreadFixture, AFileGoneBeforeItIsReadIsLeftOutWithoutAMessage) {
  struct Case {
    const char* name;
    const char* extension;
    int language;
    const char* text;
  } cases[] = {
      {"function groups", "c", 0, "int beta(void) {\n}\n"},
      {"function strings", "s", 1, "fn beta\n"},
  };
  qmtest::LogRecorder log;
  size_t searches = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string gone = dir_ + "/gone." + c.extension;
    const std::string kept = dir_ + "/kept." + c.extension;
    qmtest::WriteFile(gone, c.text);
    qmtest::WriteFile(kept, c.text);
    // Removed as the worker announces it: after its state was taken, before it is opened.
    const wxString announced = "Populating Function List: " + wxString::FromUTF8(gone);
    std::atomic<bool> removed{false};
    pane_->onQueued = [&](wxEvent& event) {
      if (event.GetEventType() != qmEVT_OUTPUT) return;
      auto* batch = qmEventRecord<qmOutputBatch>(static_cast<kor::korCommandEvent&>(event));
      if (batch && batch->flags == 0x2000 && !batch->lines.empty() && batch->lines[0].text == announced)
        removed = wxRemoveFile(wxString::FromUTF8(gone));
    };
    pane_->files = {FunctionListEntry(gone, c.language), FunctionListEntry(kept, c.language)};
    ASSERT_TRUE(Refresh(++searches));
    pane_->onQueued = nullptr;
    EXPECT_TRUE(removed.load()) << "the file was not removed during its search";
    EXPECT_EQ("beta@0 ", FunctionListNames(pane_->ended.back()));
  }
  EXPECT_EQ("", log.Text());
}

TEST_F(FunctionListThreadFixture, FunctionStringsRunOncePerStringAndListALineOnce) {
  const std::string path = dir_ + "/strings.s";
  // "fn one" matches both strings at the same line; "two three" only the second.
  qmtest::WriteFile(path, "two three\nfn one\nx\n");
  pane_->files = {FunctionListEntry(path, 1)};
  ASSERT_TRUE(Refresh(1));
  EXPECT_EQ(2, g_driverRuns.load());
  EXPECT_EQ("two@0 one@1 ", FunctionListNames(pane_->ended[0]));
  for (const auto& r : pane_->ended[0]) EXPECT_EQ("Function", r.groupName);

  // A plain-text file (no language) runs nothing and adds nothing.
  pane_->files = {FunctionListEntry(path, -1)};
  ASSERT_TRUE(Refresh(2));
  EXPECT_EQ(2, g_driverRuns.load());
  EXPECT_TRUE(pane_->ended[1].empty());
}

TEST_F(FunctionListThreadFixture, QuickRefreshesDuringALongSearchGiveOneNewSearch) {
  const std::string dir = qmtest::MakeTempDir("many");
  ASSERT_EQ(0, qmtest::Shell("cd '" + dir + "' && for i in $(seq 1 2000); do printf 'int f%s(void) {\\n}\\n' $i > f$i.c; done")
                   .exitCode);
  for (int i = 1; i <= 2000; ++i) pane_->files.push_back(FunctionListEntry(dir + "/f" + std::to_string(i) + ".c", 0));
  // Slow searches while the refreshes come, so that all three meet the same search.
  g_driverDelayMs = 20;
  thread_->RefreshFunctionList();
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return g_driverRuns.load() >= 3; }));
  thread_->RefreshFunctionList();
  thread_->RefreshFunctionList();
  thread_->RefreshFunctionList();
  g_driverDelayMs = 0;
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return pane_->ended.size() >= 2; }, std::chrono::milliseconds(60000)));
  // Give a further search the time to show itself.
  qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_EQ(2u, pane_->ended.size());
  EXPECT_EQ(2, pane_->requests);
  EXPECT_LT(pane_->ended[0].size(), 2000u);
  EXPECT_EQ(2000u, pane_->ended[1].size()) << "runs " << g_driverRuns.load() << " first " << pane_->ended[0].size();
}

TEST_F(FunctionListThreadFixture, StopWhileIdleEndsWithinAPoll) {
  ASSERT_TRUE(Refresh(1));
  const int gone = g_threadsGone.load();
  const auto start = std::chrono::steady_clock::now();
  thread_->Stop();
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return g_threadsGone.load() > gone; }));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return pane_->threadEnded; }));
  thread_ = nullptr;
}

TEST_F(FunctionListThreadFixture, StopWhilePausedEndsTheThread) {
  const int gone = g_threadsGone.load();
  thread_->Stop();
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return g_threadsGone.load() > gone && pane_->threadEnded; }));
  EXPECT_EQ(0, pane_->requests);
  thread_ = nullptr;
}

// The pane's wait for its stopped thread returns only once the thread's system thread has
// finished, whether the thread was paused, idle or searching, and however late its deletion of
// itself comes: the pane may go, and the program end, as soon as it returns.
TEST_F(FunctionListThreadFixture, WaitForTheThreadsEndReturnsOnceItsSystemThreadFinished) {
  const std::string path = dir_ + "/waited.c";
  qmtest::WriteFile(path, "int one() {\n}\n");
  pane_->files = {FunctionListEntry(path, 0)};
  const struct Case {
    const char* name;
    int searches;       // searches ended before the stop
    bool searching;     // the stop comes while a search runs
  } cases[] = {{"paused", 0, false}, {"idle", 1, false}, {"searching", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!thread_) {
      pane_ = std::make_unique<FunctionListRecordingPane>();
      pane_->files = {FunctionListEntry(path, 0)};
      link_ = std::make_shared<qmFunctionListLink>(pane_.get());
      thread_ = new FunctionListCountingThread(link_);
      pane_->thread = thread_;
      ASSERT_EQ(wxTHREAD_NO_ERROR, thread_->Run());
      thread_->Pause();
    }
    if (c.searches) ASSERT_TRUE(Refresh(size_t(c.searches)));
    if (c.searching) {
      g_driverDelayMs = 100;
      const int runs = g_driverRuns.load();
      thread_->RefreshFunctionList();
      ASSERT_TRUE(qmtest::RunLoopUntil([&] { return g_driverRuns.load() > runs; }));
    }
    const int gone = g_threadsGone.load();
    g_threadEndDelayMs = 200;
    link_->Detach();
    thread_->Stop();
    thread_ = nullptr;
    link_->WaitForThreadEnd();
    g_threadEndDelayMs = 0;
    g_driverDelayMs = 0;
    EXPECT_EQ(gone + 1, g_threadsGone.load()) << "the wait returned before the thread was deleted";
    std::lock_guard<std::mutex> hold(g_systemEndsLock);
    ASSERT_FALSE(g_systemEnds.empty());
    // The latest one is this thread's: the only one running.
    EXPECT_TRUE(g_systemEnds.back()->Finished()) << "the wait returned before the system thread finished";
    g_systemEnds.clear();
    // A second wait (a pane stopped, then destroyed) returns at once.
    link_->WaitForThreadEnd();
  }
}

// A cached result holds for the settings and the function definitions it was found with: a
// changed caret or reloaded word files give a fresh search, an unchanged refresh the cache.
TEST_F(FunctionListThreadFixture, CacheHoldsOnlyForTheSettingsAndWordFilesOfItsSearch) {
  const std::string path = dir_ + "/keyed.c";
  qmtest::WriteFile(path, "int alpha(void) {\n}\nint beta(int b) {\n}\n");
  const std::string words = qmtest::MakeTempDir("keyedwords");
  qmtest::WriteFile(words + "/a.qmw", "/L1\"GroupC\" C_LANG File Extensions = c\n"
                                      "/TGBegin \"Function\"\n"
                                      "/TGFindStr = \"%int ^([a-z]^)\"\n"
                                      "/TGEnd\n"
                                      "/L2\"Strings\" C_LANG File Extensions = s\n"
                                      "/Function String = \"%fn ^([a-z]+^)\"\n");
  qmConfig* config = qmConfig::Instance();
  ASSERT_NE(nullptr, config);
  ASSERT_EQ('^', config->frCaretChar);
  struct Back {
    qmConfig* config;
    std::string words;
    ~Back() {
      config->frCaretChar = '^';
      qmLangSyntax::LoadWordFiles(words);
    }
  } back{config, dir_ + "/words"};
  pane_->files = {FunctionListEntry(path, 0)};
  struct Step {
    const char* what;
    std::function<void()> change;
    int runs;
    const char* names;
  } steps[] = {
      {"first search", [] {}, 1, "alpha@0 beta@2 "},
      {"unchanged", [] {}, 1, "alpha@0 beta@2 "},
      {"caret changed", [&] { config->frCaretChar = '`'; }, 2, ""},
      {"unchanged again", [] {}, 2, ""},
      {"caret back", [&] { config->frCaretChar = '^'; }, 3, "alpha@0 beta@2 "},
      {"other word files", [&] { qmLangSyntax::LoadWordFiles(words); }, 4, "a@0 b@2 "},
      {"the first word files again", [&] { qmLangSyntax::LoadWordFiles(dir_ + "/words"); }, 5, "alpha@0 beta@2 "},
      {"unchanged at last", [] {}, 5, "alpha@0 beta@2 "},
  };
  size_t searches = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    ASSERT_EQ(2u, qmLangSyntax::numLanguages);
    ASSERT_TRUE(Refresh(++searches));
    EXPECT_EQ(step.runs, g_driverRuns.load());
    EXPECT_EQ(step.names, FunctionListNames(pane_->ended.back()));
  }
}

TEST_F(FunctionListThreadFixture, ReloadDuringASearchStopsItFirst) {
  const std::string dir = qmtest::MakeTempDir("reload");
  ASSERT_EQ(0, qmtest::Shell("cd '" + dir + "' && for i in $(seq 1 300); do printf 'int g%s(void) {\\n}\\n' $i > g$i.c; done")
                   .exitCode);
  for (int i = 1; i <= 300; ++i) pane_->files.push_back(FunctionListEntry(dir + "/g" + std::to_string(i) + ".c", 0));
  g_driverDelayMs = 2;
  thread_->RefreshFunctionList();
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return g_driverRuns.load() >= 5; }));
  qmLangSyntax::LoadWordFiles(dir_ + "/words");  // waits for the search to end
  const int runs = g_driverRuns.load();
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return pane_->ended.size() >= 1; }));
  EXPECT_LT(pane_->ended[0].size(), 300u);
  EXPECT_LE(g_driverRuns.load(), runs + 1);
  g_driverDelayMs = 0;
  ASSERT_EQ(2u, qmLangSyntax::numLanguages);
  ASSERT_TRUE(Refresh(2));
  EXPECT_EQ(300u, pane_->ended[1].size());
}

// The pane goes away while its file request waits in its queue: the request is dropped, which
// wakes the thread, and nothing the thread sends afterwards reaches the pane. The threads' end
// events are dropped too, so nothing waits for their system threads but the test itself: the
// process ending meanwhile would destroy the toolkit's locks while a worker still takes them.
TEST(FunctionListThread, PaneGoneWhileItsRequestIsQueuedLeavesNoThreadBlocked) {
  constexpr int kRuns = 1000, kBatch = 50;
  for (int batch = 0; batch < kRuns / kBatch; ++batch) {
    const int goneBefore = g_threadsGone.load();
    std::vector<FunctionListRecordingPane*> panes;
    std::vector<std::shared_ptr<qmFunctionListLink>> links;
    std::vector<qmFunctionListThread*> threads;
    for (int i = 0; i < kBatch; ++i) {
      panes.push_back(new FunctionListRecordingPane);
      links.push_back(std::make_shared<qmFunctionListLink>(panes.back()));
      threads.push_back(new FunctionListCountingThread(links.back()));
      ASSERT_EQ(wxTHREAD_NO_ERROR, threads.back()->Run());
      threads.back()->RefreshFunctionList();
    }
    for (int i = 0; i < kBatch; ++i) {
      for (int k = 0; k < 2000 && !panes[i]->requestQueued; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      ASSERT_TRUE(panes[i]->requestQueued.load());
      // As the pane's destructor does: stop the thread, cut the link, go; or the pane goes
      // first and the thread is stopped after.
      if (i % 2) threads[i]->Stop();
      links[i]->Detach();
      delete panes[i];
      if (i % 2 == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        threads[i]->Stop();
      }
    }
    for (int k = 0; k < 5000 && g_threadsGone.load() < goneBefore + kBatch; ++k)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(goneBefore + kBatch, g_threadsGone.load()) << "batch " << batch;
    ASSERT_TRUE(AllSystemThreadsFinished()) << "batch " << batch;
  }
}

// A search keeps the settings taken when it was asked for: a setting changed on the main thread
// while the worker runs (here the caret that marks the name's group) changes nothing of that
// search, and the next refresh takes the new value.
TEST_F(FunctionListThreadFixture, ASearchKeepsTheSettingsOfItsRefresh) {
  const std::string dir = qmtest::MakeTempDir("settings");
  ASSERT_EQ(0, qmtest::Shell("cd '" + dir + "' && for i in $(seq 1 40); do printf 'int s%s(void) {\\n}\\n' $i > s$i.c;"
                             " printf 'int t%s(void) {\\n}\\n' $i > t$i.c; done")
                   .exitCode);
  for (int i = 1; i <= 40; ++i) pane_->files.push_back(FunctionListEntry(dir + "/s" + std::to_string(i) + ".c", 0));
  qmConfig* config = qmConfig::Instance();
  ASSERT_NE(nullptr, config);
  ASSERT_EQ('^', config->frCaretChar);
  struct CaretBack {
    qmConfig* config;
    ~CaretBack() { config->frCaretChar = '^'; }
  } back{config};
  g_driverDelayMs = 5;
  thread_->RefreshFunctionList();
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return g_driverRuns.load() >= 1; }));
  config->frCaretChar = '`';  // "^(" no longer opens the name's group
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return pane_->ended.size() >= 1; }, std::chrono::milliseconds(60000)));
  g_driverDelayMs = 0;
  ASSERT_EQ(40u, pane_->ended[0].size());
  for (const auto& r : pane_->ended[0]) EXPECT_EQ('s', r.name[0]) << r.name;

  // Other files (the cache would answer for the same ones): searched with the new caret.
  pane_->files.clear();
  for (int i = 1; i <= 40; ++i) pane_->files.push_back(FunctionListEntry(dir + "/t" + std::to_string(i) + ".c", 0));
  ASSERT_TRUE(Refresh(2));
  EXPECT_EQ("", FunctionListNames(pane_->ended[1]));
}
