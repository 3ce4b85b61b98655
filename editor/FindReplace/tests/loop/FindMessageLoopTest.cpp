// The find driver's message box called on a worker thread: shown on the main thread, the
// worker gets the answer; with the receiver gone or missing the worker gets -1 and never hangs.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "../DriverFakes.h"
#include "QmTest.h"

using namespace drivertest;

namespace {

class FindMessageReceiver : public wxEvtHandler {
 public:
  explicit FindMessageReceiver(qmFindHost& host) {
    Bind(qmEVT_FIND_MESSAGE, [&host](kor::korCommandEvent& e) { qmHandleFindMessageEvent(e, host); });
  }
  void QueueEvent(wxEvent* event) override {
    wxEvtHandler::QueueEvent(event);
    queued = true;
  }
  std::atomic<bool> queued{false};
};

}  // namespace

TEST(FindMessageLoop, WorkerBoxShowsOnTheMainThread) {
  BatchCatcher parent;
  FakeHost host;
  FindMessageReceiver receiver(host);
  host.messageHandler = &receiver;
  host.answer = 5103;
  qmFindReplace driver(&parent, &host);
  std::atomic<int> answer{0};
  std::atomic<bool> done{false};
  std::thread worker([&] {
    answer = driver.MessageBox("Could not open file for write: /x", "ignored", 260);
    done = true;
  });
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return done.load(); }));
  worker.join();
  EXPECT_EQ(answer.load(), 5103);
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_TRUE(host.boxes[0].onMainThread);
  EXPECT_EQ(host.boxes[0].text, "Could not open file for write: /x");
  EXPECT_EQ(host.boxes[0].caption, "Quillmark");
  EXPECT_EQ(host.boxes[0].style, 260);
}

TEST(FindMessageLoop, ReceiverGoneAnswersMinusOne) {
  BatchCatcher parent;
  FakeHost host;
  auto* receiver = new FindMessageReceiver(host);
  host.messageHandler = receiver;
  qmFindReplace driver(&parent, &host);
  std::atomic<int> answer{0};
  std::atomic<bool> done{false};
  std::thread worker([&] {
    answer = driver.MessageBox("text", "", 260);
    done = true;
  });
  // The request is queued, then its receiver goes away before the loop delivers it.
  for (int i = 0; i < 500 && !receiver->queued; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(receiver->queued.load());
  delete receiver;
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return done.load(); }, std::chrono::milliseconds(3000)));
  worker.join();
  EXPECT_EQ(answer.load(), -1);
  EXPECT_TRUE(host.boxes.empty());

  host.messageHandler = nullptr;  // no receiver at all
  std::thread second([&] { answer = driver.MessageBox("text", "", 260); });
  second.join();
  EXPECT_EQ(answer.load(), -1);
}

TEST(FindMessageLoop, WorkerAbortSources) {
  BatchCatcher parent;
  FakeHost host;
  qmFindReplace driver(&parent, &host);
  std::atomic<int> seen{0};
  std::thread worker([&] {
    seen = (driver.CheckAbort() ? 1 : 0);
    driver.Abort();
    seen = seen + (driver.CheckAbort() ? 10 : 0);
    driver.CancelAbort();
    driver.state_ = FR_STATE_INLINE;
    seen = seen + (driver.CheckAbort() ? 100 : 0);
  });
  worker.join();
  EXPECT_EQ(seen.load(), 10);
  EXPECT_EQ(host.progressUpdates, 0);  // no progress from a worker
}
