// Progress bookkeeping of the sessions: the request table, many threads at once, the stop
// mark, status records and the test log.
#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <thread>
#include <vector>

#include <wx/filefn.h>
#include <wx/time.h>

#include "Folders.h"
#include "AppTestHelpers.h"
#include "QmTest.h"
#include "twAppHelpers.h"
#include "twEvents.h"

namespace {

typedef twAppHelpers H;

// The operation and the update kind are single bytes in the request, hence the casts; the fields
// not set here keep the defaults of the structure.
stPrgrsStartStopParams Request(int session, int operation, int kind = 0) {
  stPrgrsStartStopParams r;
  r.sessionId = session;
  r.operation = static_cast<uint8_t>(operation);
  r.updateKind = static_cast<uint8_t>(kind);
  return r;
}

typedef apptest::FakeSessionTab ActiveSession;
typedef apptest::FakeMainWindow Window;

}  // namespace

TEST(AppProgress, RequestTable) {
  // Operation 0 updates, 1 queries and 2 removes. For an update, kind 0 counts a tracker in, 1
  // counts it out, 2 sets the stop mark and 3 clears it.
  struct Step {
    int operation, kind;
    int found, stopped;  // answers of the request (-9: not looked at)
    int64_t counter;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  // A query for a session without a record answers found 0 but stopped 1. An "out" with no record
  // creates one at -1, and the next "in" gives 1, not 0. In the stop case two in and two out bring
  // the counter back to 0 while the mark stays, until kind 3 clears it.
  const std::vector<Case> cases = {
      {"in in out, query", {{0, 0, -9, -9, -9}, {0, 0, -9, -9, -9}, {0, 1, -9, -9, -9}, {1, 0, 1, 0, 1}}},
      {"out first makes -1, then in gives 1", {{0, 1, -9, -9, -9}, {1, 0, 1, 0, -1}, {0, 0, -9, -9, -9}, {1, 0, 1, 0, 1}}},
      {"query without a record", {{1, 0, 0, 1, 0}}},
      {"stop stays over trackers",
       {{0, 2, -9, -9, 0}, {0, 0, -9, -9, -9}, {0, 0, -9, -9, -9}, {0, 1, -9, -9, -9},
        {0, 1, -9, -9, -9}, {1, 0, 1, 1, 0}, {0, 3, -9, -9, 0}, {1, 0, 1, 0, 0}}},
      {"remove without a record", {{2, 0, -9, -9, -9}, {1, 0, 0, 1, 0}}},
      {"remove", {{0, 0, -9, -9, -9}, {2, 0, -9, -9, -9}, {1, 0, 0, 1, 0}}},
      {"operation 3", {{3, 0, 0, -9, -9}, {1, 0, 0, 1, 0}}},
      {"unknown kind creates only", {{0, 9, -9, -9, -9}, {1, 0, 1, 0, 0}}},
  };
  for (const Case& c : cases) {
    // A new object for each case, so that session 5 starts without a record.
    H app;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      stPrgrsStartStopParams r = Request(5, s.operation, s.kind);
      // 77 is no valid answer, so a request that leaves found unwritten cannot pass for 0 or 1.
      r.found = 77;
      app.UpdateProgressesSSList(&r);
      if (s.found != -9) {
        EXPECT_EQ(r.found, s.found) << c.what << " step " << i;
      }
      if (s.stopped != -9) {
        EXPECT_EQ(r.stopped, s.stopped) << c.what << " step " << i;
      }
      if (s.counter != -9) {
        EXPECT_EQ(r.counter, s.counter) << c.what << " step " << i;
      }
    }
  }
  H app;
  app.UpdateProgressesSSList(nullptr);
  int stopped = 5;
  int64_t counter = 5;
  bool mark = false;
  // Asked directly, a missing record gives false and zeros, whereas the query request above
  // reports it as stopped.
  EXPECT_FALSE(app.GetStoppedCounterData(1, &stopped, &counter, &mark));
  EXPECT_EQ(stopped, 0);
  EXPECT_EQ(counter, 0);
  app.SetProgressCounterData(1, 1);
  app.SetProgressStopData(1, 1);
  EXPECT_TRUE(app.GetStoppedCounterData(1, &stopped, &counter, &mark));
  EXPECT_EQ(stopped, 1);
  EXPECT_EQ(counter, 1);
  EXPECT_TRUE(mark);
  app.SetProgressStopData(1, 0);
  // Preset to true, because the call writes the mark when the session is stopped but leaves it
  // alone otherwise.
  mark = true;
  EXPECT_TRUE(app.GetStoppedCounterData(1, &stopped, nullptr, &mark));
  EXPECT_EQ(stopped, 0);
  EXPECT_TRUE(mark);  // never set back to false
  app.RemoveProgressBySession(1);
  EXPECT_FALSE(app.GetStoppedCounterData(1, nullptr, nullptr, nullptr));
  kor::korCommandEvent event;
  // The request lives on the stack, so the event handler may fill it in but must not delete it.
  stPrgrsStartStopParams viaEvent = Request(2, 0, 0);
  event.SetClientData(&viaEvent);
  app.UpdateProgressesSSListEvt(event);
  EXPECT_TRUE(app.GetStoppedCounterData(2, nullptr, &counter, nullptr));
  EXPECT_EQ(counter, 1);
  kor::korCommandEvent empty;
  app.UpdateProgressesSSListEvt(empty);
}

// Each thread counts a tracker in before it counts it out, so the sum cannot drop below zero. That
// matters because an "in" on a counter of -1 gives 1, which would spoil the balance. 800000 pairs
// must end at 0.
TEST(AppProgress, ManyThreadsLoseNoCount) {
  H app;
  const int kThreads = 8, kTrackers = 100000;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&app, t] {
      for (int i = 0; i < kTrackers; ++i) {
        app.SetProgressCounterData(42, 1);
        // The mark is set halfway through the first thread's loop, while the others may still be
        // changing the same record.
        if (t == 0 && i == kTrackers / 2) app.SetProgressStopData(42, 1);
        if (t == 7 && i % 1000 == 0) app.GetStoppedCounterData(42, nullptr, nullptr, nullptr);
        app.SetProgressCounterData(42, 0);
      }
    });
  }
  for (std::thread& t : threads) t.join();
  int stopped = 0;
  int64_t counter = -1;
  ASSERT_TRUE(app.GetStoppedCounterData(42, &stopped, &counter, nullptr));
  EXPECT_EQ(counter, 0);
  EXPECT_EQ(stopped, 1);  // the stop mark set during the burst is kept
}

TEST(AppProgress, StopDataClearsTheRedisplayFlagOfTheActiveSession) {
  H app;
  ActiveSession session;
  session.id = 3;
  Window window;
  window.active = &session;
  // The access pointer is static and outlives the test, while window is on the stack; it has to be
  // set back to null at the end.
  H::SetMainWindowAccess(&window);
  struct Case {
    int session, trackers;
    int flagAfter;
  };
  // The flag is cleared when the session is the active one and has no tracker left. Session 3 with
  // one tracker keeps it, and so does session 4, which is not active.
  for (const Case& c : std::vector<Case>{{3, 0, 0}, {3, 1, 1}, {4, 0, 1}}) {
    // All rows share one object, so the record left by the row before has to go first.
    app.RemoveProgressBySession(c.session);
    for (int i = 0; i < c.trackers; ++i) app.SetProgressCounterData(c.session, 1);
    app.SetProgressRedisplay(1);
    app.SetProgressStopData(c.session, 0);
    EXPECT_EQ(app.GetProgressRedisplay(), c.flagAfter) << c.session << "/" << c.trackers;
  }
  H::SetMainWindowAccess(nullptr);
}

TEST(AppProgress, StatusRecords) {
  H app;
  _STATUSINFO_* info = app.GetStatusInfo("");
  ASSERT_NE(info, nullptr);
  // An empty text is stored as a null pointer, so readers of the record must check for it.
  EXPECT_EQ(info->text, nullptr);
  EXPECT_EQ(info->reserved1, -1);
  EXPECT_EQ(info->compareMode, -1);
  EXPECT_EQ(info->percent, 0);
  EXPECT_EQ(info->session, nullptr);
  // The pointer is passed by reference and set to null, which makes the second call below
  // harmless.
  app.ClearStatusInfo(info);
  EXPECT_EQ(info, nullptr);
  app.ClearStatusInfo(info);
  info = app.GetStatusInfo(L"Lädt…");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(std::wstring(info->text), L"Lädt…");
  delete info;
  app.SetClosing(true);
  // Once closing has begun no record is handed out, so callers must be ready for null.
  EXPECT_EQ(app.GetStatusInfo("x"), nullptr);
}

TEST(AppProgress, TestLogGoesToTheLogFolder) {
  const wxString dir = platform::LogsDir(platform::kCompareProduct);
  const std::string path = (dir + "/TWX_TimeTest.txt").ToStdString();
  // Timing lines are appended; a log left by an earlier run would upset the count of lines below.
  std::remove(path.c_str());
  int64_t start = wxGetUTCTimeMillis().GetValue();
  H::TWx_WriteTestLogTiming(L"first", start);
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  H::TWx_WriteTestLogTiming(L"second", start);
  // A null text adds no line, which is why the third getline fails.
  H::TWx_WriteTestLogTiming(nullptr, start);
  std::istringstream lines(qmtest::ReadFile(path));
  std::string first, second, extra;
  ASSERT_TRUE(std::getline(lines, first));
  ASSERT_TRUE(std::getline(lines, second));
  EXPECT_FALSE(std::getline(lines, extra));
  EXPECT_EQ(first.rfind("first - ", 0), 0u);
  ASSERT_EQ(second.rfind("second - ", 0), 0u);
  // "second - " is nine characters long, so the number of milliseconds starts at position 9.
  const int ms = std::stoi(second.substr(9));
  // The pause was 250 ms; the lower bound leaves 10 ms for clock differences and the upper one
  // leaves room for a slow machine.
  EXPECT_GE(ms, 240);
  EXPECT_LT(ms, 1000);
  H::TWx_WriteTestLog("plain");
  EXPECT_EQ(qmtest::ReadFile((dir + "/TWX_Test.txt").ToStdString()), "plain");
  EXPECT_FALSE(wxFileExists("TWX_Test.txt"));  // never the current folder
}

namespace {

// Records what reaches the main window: pane texts and stopped sessions in order of arrival, and
// the last value given to ForceToStopCompare.
struct MessageWindow : apptest::FakeMainWindow {
  wxEvtHandler handler;
  std::vector<std::pair<int, wxString>> panes;
  std::vector<twSessionTabAccess*> stopped;
  int forced = 0;
  wxEvtHandler* GetAccessHandler() override { return &handler; }
  void ForceToStopCompare(int how) override { forced = how; }
  void SetPaneText(int pane, const wxString& text) override { panes.push_back({pane, text}); }
  void OnStop(twSessionTabAccess* session) override { stopped.push_back(session); }
};

struct MessageSession : apptest::FakeSessionTab {
  wxEvtHandler handler;
  std::string tempDir;
  bool failTemp = false;
  wxEvtHandler* GetAccessHandler() override { return &handler; }
  // Returns the name twice, as result and through the reference, but it is one array, so it may be
  // freed only once, with delete[]. The 262 places start as zeros and at most 261 are copied, so
  // the name stays terminated. On failure both are null.
  wchar_t* CreateEmptyTempFile(wchar_t*& name, bool) override {
    name = nullptr;
    if (failTemp) return nullptr;
    const std::wstring path = wxString(tempDir + "/TWX-1").ToStdWstring();
    qmtest::WriteFile(tempDir + "/TWX-1", "");
    name = new wchar_t[262]();
    std::wcsncpy(name, path.c_str(), 261);
    return name;
  }
};

}  // namespace

TEST(AppProgress, MessagesTowardsTheMainWindowAndTheActiveSession) {
  H app;
  MessageWindow window;
  MessageSession session;
  session.tempDir = qmtest::MakeTempDir("swap");
  H::SetMainWindowAccess(&window);

  // The record and its text are allocated with new and not freed here: the status bar handler
  // takes them over.
  auto* record = new stKORSendMessageParams;
  record->pane = 2;
  record->text = new wchar_t[4]{L'a', L'b', L'c', 0};
  kor::korCommandEvent status(twxEVT_UPDATE_STATUS_BAR, -1);
  status.SetClientData(record);
  app.TWX_OnUpdateStatusBar(status);
  kor::korCommandEvent emptyText(twxEVT_UPDATE_STATUS_BAR, -1);
  // A record without text still reaches the window, as an empty text for pane 0.
  emptyText.SetClientData(new stKORSendMessageParams);
  app.TWX_OnUpdateStatusBar(emptyText);
  EXPECT_EQ(window.panes, (std::vector<std::pair<int, wxString>>{{2, "abc"}, {0, ""}}));

  // Without an active session the record stays with the caller.
  stKORSendMessageParams kept;
  H::SendUpdateMessageToActiveFrame(&kept);
  window.active = &session;
  int flag = -1;
  // Whoever receives the event owns the record and deletes it, so the flag is copied out first.
  session.handler.Bind(twxEVT_UPDATE_FRAME, [&flag](kor::korCommandEvent& e) {
    auto* r = static_cast<stKORSendMessageParams*>(e.GetClientData());
    flag = r->flag;
    delete r;
  });
  auto* update = new stKORSendMessageParams;
  update->flag = 1;
  H::SendUpdateMessageToActiveFrame(update);
  // The flag is already set here because the event is handled before the send returns.
  EXPECT_EQ(flag, 1);

  // Both calls end in the window's OnStop with the active session, hence the same session twice.
  app.OnStop();
  app.OutOfVirtualMemoryTotal();
  EXPECT_EQ(window.stopped, (std::vector<twSessionTabAccess*>{&session, &session}));
  // A free function without an object; it finds the window through the static access pointer.
  outOfMemory();
  EXPECT_EQ(window.forced, 1);

  // Without a session the answer is 1 and the name is left alone; when the temporary file cannot
  // be made it is 0 and the name is emptied.
  wxString name = "old";
  EXPECT_EQ(app.CreateSwapFileNameVantic(nullptr, name), 1);
  EXPECT_EQ(name, "old");
  EXPECT_EQ(app.CreateSwapFileNameVantic(&session, name), 1);
  EXPECT_EQ(name, wxString(session.tempDir + "/TWX-1"));
  session.failTemp = true;
  EXPECT_EQ(app.CreateSwapFileNameVantic(&session, name), 0);
  EXPECT_TRUE(name.empty());
  H::SetMainWindowAccess(nullptr);
}
