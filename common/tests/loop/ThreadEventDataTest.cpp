// The post-and-wait envelope: answered on the main loop, signalled when its event is dropped,
// given up when the waiter is asked to stop, and safe to answer after that.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <wx/event.h>

#include "QmTest.h"
#include "ThreadEventData.h"

namespace {

wxDEFINE_EVENT(kTestEnvelopeEvent, kor::korCommandEvent);

struct Question {
  int asked = 0;
  int answer = 0;
};
typedef kor::ThreadEventData<Question> QuestionEnvelope;

// Lives on the main thread, where the loop delivers events to OnQuestion, while QueueEvent runs on
// the asking thread. That is why queued is atomic and handled can be a plain int.
class Answerer : public wxEvtHandler {
 public:
  Answerer() { Bind(kTestEnvelopeEvent, &Answerer::OnQuestion, this); }
  void QueueEvent(wxEvent* event) override {
    wxEvtHandler::QueueEvent(event);
    // Counted after the base call, so a test that reads 1 knows the event is already pending. This
    // must stay the last touch of the object: one test destroys the receiver as soon as it sees
    // the count.
    ++queued;
  }
  bool signalAnswers = true;
  int handled = 0;
  std::atomic<int> queued{0};

 private:
  void OnQuestion(kor::korCommandEvent& event) {
    auto* envelope = static_cast<QuestionEnvelope*>(event.GetClientData());
    envelope->GetData()->answer = envelope->GetData()->asked * 2;
    ++handled;
    if (signalAnswers) envelope->Signal();
  }
};

// The asker sets done last, so a loop that sees it true also finds the plain fields written.
struct WaitOutcome {
  std::atomic<bool> done{false};
  bool signalled = false;
  int answer = -1;
};

// Asks from another thread and waits, optionally with a stop flag.
std::thread Ask(wxEvtHandler* handler, int question, WaitOutcome& outcome, std::atomic<bool>* stop = nullptr) {
  // The outcome is captured by reference, so each test joins the thread before its outcome goes
  // out of scope. The envelope is shared between the asker and the queued event.
  return std::thread([=, &outcome] {
    auto envelope = std::make_shared<QuestionEnvelope>(Question{question, 0});
    kor::ThreadEventBase::QueueEvent(handler, kTestEnvelopeEvent, envelope, 77);
    std::function<bool()> stopping;
    if (stop) stopping = [stop] { return stop->load(); };
    outcome.signalled = envelope->WaitForSignal(stopping, std::chrono::milliseconds(20));
    outcome.answer = envelope->GetData()->answer;
    outcome.done = true;
  });
}

TEST(ThreadEventData, TheMainLoopAnswers) {
  Answerer answerer;
  WaitOutcome outcome;
  std::thread asker = Ask(&answerer, 21, outcome);
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return outcome.done.load(); }));
  asker.join();
  EXPECT_TRUE(outcome.signalled);
  EXPECT_EQ(outcome.answer, 42);
  EXPECT_EQ(answerer.handled, 1);
}

// With no Signal() from the handler, the release comes from the event being destroyed once
// handled. The answer is still written first: 5 * 2 = 10.
TEST(ThreadEventData, AHandlerThatForgetsToSignalStillReleasesTheWaiter) {
  Answerer answerer;
  answerer.signalAnswers = false;
  WaitOutcome outcome;
  std::thread asker = Ask(&answerer, 5, outcome);
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return outcome.done.load(); }));
  asker.join();
  EXPECT_TRUE(outcome.signalled);
  EXPECT_EQ(outcome.answer, 10);
}

TEST(ThreadEventData, ADroppedEventReleasesTheWaiter) {
  auto answerer = std::make_unique<Answerer>();
  WaitOutcome outcome;
  std::thread asker = Ask(answerer.get(), 5, outcome);
  // Wait until the event is queued, then destroy the receiver with it still pending.
  while (answerer->queued.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The loop has not run since the question was queued, so the handler never sees it. The waiter
  // is released with the answer still at its initial 0, not 10.
  answerer.reset();
  asker.join();
  EXPECT_TRUE(outcome.signalled);
  EXPECT_EQ(outcome.answer, 0);
}

TEST(ThreadEventData, AStopGivesUpAndALateAnswerIsHarmless) {
  Answerer answerer;
  WaitOutcome outcome;
  std::atomic<bool> stop{false};
  std::thread asker = Ask(&answerer, 8, outcome, &stop);
  while (answerer.queued.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const auto stopped = std::chrono::steady_clock::now();
  // No loop runs before the join, so nothing can answer first and signalled must come out false.
  stop = true;
  asker.join();
  EXPECT_LT(std::chrono::steady_clock::now() - stopped, std::chrono::milliseconds(500));
  EXPECT_FALSE(outcome.signalled);
  // The envelope lives on with its event; answering it now touches nothing of the asker's.
  qmtest::RunLoopUntil([&] { return answerer.handled == 1; });
  EXPECT_EQ(answerer.handled, 1);
}

TEST(ThreadEventData, WithoutAHandlerTheEnvelopeIsSignalledAtOnce) {
  auto envelope = std::make_shared<QuestionEnvelope>();
  EXPECT_FALSE(kor::ThreadEventBase::QueueEvent(nullptr, kTestEnvelopeEvent, envelope));
  EXPECT_TRUE(envelope->IsSignalled());
  // Called with no stop condition, this would hang the test if the refused envelope were left
  // unsignalled.
  EXPECT_TRUE(envelope->WaitForSignal());
}

}  // namespace
