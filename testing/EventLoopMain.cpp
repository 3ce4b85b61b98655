// RunLoopUntil over the event loop the test main created.
#include "EventLoopMain.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

#include "QmTest.h"

namespace {
wxEventLoopBase* g_loop = nullptr;
bool g_drainFirst = false;

// Ends the run when one test has run for longer than QM_TEST_HANG_SECONDS (default 300): a test
// stuck in a nested loop (a dialog nobody answers, a child nobody reaps) would otherwise hold the
// whole suite until ctest's timeout and leave no word of which test it was.
class HangWatch : public ::testing::EmptyTestEventListener {
 public:
  HangWatch() {
    const char* limit = std::getenv("QM_TEST_HANG_SECONDS");
    limitSeconds_ = limit && std::atoi(limit) > 0 ? std::atoi(limit) : 300;
    thread_ = std::thread([this] { Watch(); });
  }
  ~HangWatch() override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  void OnTestStart(const ::testing::TestInfo& test) override {
    std::lock_guard<std::mutex> lock(mutex_);
    name_ = std::string(test.test_suite_name()) + "." + test.name();
    started_ = std::chrono::steady_clock::now();
    running_ = true;
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = false;
  }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
      wake_.wait_for(lock, std::chrono::seconds(1));
      if (stop_ || !running_) continue;
      const auto ran = std::chrono::steady_clock::now() - started_;
      if (ran < std::chrono::seconds(limitSeconds_)) continue;
      std::fprintf(stderr, "\n%s has run for over %d s and does not end: the run stops here\n", name_.c_str(),
                   limitSeconds_);
      std::fflush(stderr);
      _exit(3);
    }
  }
  int limitSeconds_ = 300;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::string name_;
  std::chrono::steady_clock::time_point started_;
  bool running_ = false;
  bool stop_ = false;
  std::thread thread_;
};
}  // namespace

namespace qmtest {

bool RunLoopUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= end) return pred();
    // The loop running now: the test's own, or a modal dialog's that the test waits inside
    // (dispatching another loop than the active one does nothing but fail the toolkit's check).
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (!loop) loop = g_loop;
    if (loop) {
      if (g_drainFirst)
        while (loop->Pending()) loop->Dispatch();
      loop->DispatchTimeout(5);
    }
    // The console or the GUI application object, whichever the test main made.
    if (wxAppConsole* app = wxAppConsole::GetInstance()) {
      app->ProcessPendingEvents();
      app->ProcessIdle();
    }
  }
  return true;
}

int RunAllTestsInEventLoop(bool drainFirst) {
  std::unique_ptr<wxEventLoopBase> loop(wxAppConsole::GetInstance()->GetTraits()->CreateEventLoop());
  g_loop = loop.get();
  g_drainFirst = drainFirst;
  int rc;
  {
    ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
    auto* watch = new HangWatch;
    listeners.Append(watch);
    wxEventLoopActivator activate(loop.get());
    rc = RUN_ALL_TESTS();
    delete listeners.Release(watch);
  }
  g_loop = nullptr;
  return rc;
}

}  // namespace qmtest
