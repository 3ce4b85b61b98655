// The program's event types and the out-of-memory notice, with worker threads and the event loop.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <set>
#include <thread>

#include <wx/app.h>

#include "../AppTestHelpers.h"
#include "QmTest.h"
#include "twAppHelpers.h"
#include "twEvents.h"

TEST(AppEvents, FiftySixDistinctTypesMadeOnce) {
  int count = 0;
  const wxEventType* types = twGetEventTypes(count);
  ASSERT_EQ(count, 56);
  std::set<wxEventType> seen(types, types + count);
  EXPECT_EQ(seen.size(), 56u);
  for (int i = 0; i < count; ++i) EXPECT_NE(types[i], wxEVT_NULL);
  int again = 0;
  EXPECT_EQ(twGetEventTypes(again), types);
  EXPECT_EQ(static_cast<wxEventType>(twxEVT_SHOW_OUT_OF_VM_MSG), types[40]);
  EXPECT_EQ(static_cast<wxEventType>(twxWM_UPDATE_PRGRS_SS_DATA), types[45]);
}

TEST(AppEvents, WorkerEventReachesTheMainLoop) {
  wxEvtHandler handler;
  std::atomic<bool> onMain{false};
  wxString text;
  int value = 0;
  handler.Bind(twxEVT_THREAD_COMPLETED_EVENT, [&](kor::korCommandEvent& e) {
    onMain = wxIsMainThread();
    text = e.GetString();
    value = e.GetInt();
  });
  std::thread worker([&handler] {
    auto* e = new kor::korCommandEvent(twxEVT_THREAD_COMPLETED_EVENT, -1);
    e->SetString("done");
    e->SetInt(7);
    handler.QueueEvent(e);
  });
  worker.join();
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return value == 7; }));
  EXPECT_TRUE(onMain);
  EXPECT_EQ(text, "done");
}

namespace {

// The application's handler on a test object, and a box whose showing runs a test step (the
// box is modal: the worker that raised it waits until it returns).
struct Notice {
  Notice() {
    app.SetEventTarget(&target);
    target.Bind(twxEVT_SHOW_OUT_OF_VM_MSG, [this](kor::korCommandEvent& e) { app.ShowOutOfVMMsg(e); });
    twAppHelpers::SetOutOfMemoryBox([this](const wxString& text) {
      ++shown;
      lastText = text;
      if (whileShown) whileShown();
    });
  }
  ~Notice() { twAppHelpers::SetOutOfMemoryBox(nullptr); }
  twAppHelpers app;
  wxEvtHandler target;
  std::atomic<int> shown{0};
  std::function<void()> whileShown;
  wxString lastText;
};

}  // namespace

TEST(AppOutOfMemory, OneBoxAtATime) {
  Notice n;
  EXPECT_FALSE(n.app.ShowOutOfVirtualMemoryMessage());  // the main thread never waits
  std::atomic<int> first{-1}, second{-1};
  int firstWhileShown = -2;
  n.whileShown = [&] {
    // A second worker meets the pending message and gets false at once.
    std::thread b([&] { second = n.app.ShowOutOfVirtualMemoryMessage() ? 1 : 0; });
    b.join();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    firstWhileShown = first;  // the first worker still waits for the box
  };
  std::thread a([&] { first = n.app.ShowOutOfVirtualMemoryMessage() ? 1 : 0; });
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return first.load() != -1; }));
  a.join();
  EXPECT_EQ(n.shown, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(firstWhileShown, -1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(n.lastText, "Out of virtual memory!\n This comparison will be aborted.");
  // A later call shows the box again.
  n.whileShown = nullptr;
  std::atomic<int> third{-1};
  std::thread c([&] { third = n.app.ShowOutOfVirtualMemoryMessage() ? 1 : 0; });
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return third.load() != -1; }));
  c.join();
  EXPECT_EQ(third, 1);
  EXPECT_EQ(n.shown, 2);
}

TEST(AppOutOfMemory, ClosingReleasesAWaitingWorker) {
  twAppHelpers app;
  wxEvtHandler target;  // nothing handles the request: the box never comes
  app.SetEventTarget(&target);
  std::atomic<int> result{-1};
  std::thread worker([&] { result = app.ShowOutOfVirtualMemoryMessage() ? 1 : 0; });
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return app.IsOutOfMemoryShown(); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(result, -1);
  app.SetClosing(true);
  worker.join();
  EXPECT_EQ(result, 0);
  std::thread late([&] { result = app.ShowOutOfVirtualMemoryMessage() ? 1 : 0; });
  late.join();
  EXPECT_EQ(result, 0);
}

TEST(AppEvents, RefreshIsQueuedToTheMainWindow) {
  struct Window : apptest::FakeMainWindow {
    wxEvtHandler handler;
    wxEvtHandler* GetAccessHandler() override { return &handler; }
  } window;
  twAppHelpers app;
  app.SendRefreshMessage();  // no main window yet: nothing
  twAppHelpers::SetMainWindowAccess(&window);
  int refreshed = 0;
  window.handler.Bind(twxEVT_VIEW_REFRESH, [&refreshed](kor::korCommandEvent&) { ++refreshed; });
  app.SendRefreshMessage();
  EXPECT_EQ(refreshed, 0);  // queued, not sent
  EXPECT_TRUE(qmtest::RunLoopUntil([&] {
    window.handler.ProcessPendingEvents();
    return refreshed == 1;
  }));
  twAppHelpers::SetMainWindowAccess(nullptr);
}
