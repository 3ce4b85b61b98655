// Worker-thread bases: start and end events, the command queue, aborts and stopping, run on
// the console event loop so that queued events are delivered as in the programs.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "QmTest.h"
#include "korCommandThread.h"
#include "korRegisteredThread.h"

namespace {

using kor::ThreadCommandParams;

// Collects korEVT_THREAD_EVENT events in arrival order; the events own their records.
class Recorder : public wxEvtHandler {
 public:
  struct Seen {
    int id;
    wxString text;  // uuid for 10000/10001, operation id for command events
    int threadId;
  };
  Recorder() { Bind(korEVT_THREAD_EVENT, &Recorder::OnEvent, this); }
  std::vector<Seen> seen;

  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (const Seen& s : seen) ids.push_back(s.id);
    return ids;
  }
  bool Has(int id) const {
    for (const Seen& s : seen)
      if (s.id == id) return true;
    return false;
  }
  // "S" start, "E" end, "b:op" command began, "e:op" command ended, "a:op" aborted.
  std::vector<std::string> Trace() const {
    std::vector<std::string> out;
    for (const Seen& s : seen) {
      switch (s.id) {
        case 10000: out.push_back("E"); break;
        case 10001: out.push_back("S"); break;
        case 10002: out.push_back("b:" + s.text.ToStdString()); break;
        case 10003: out.push_back("e:" + s.text.ToStdString()); break;
        case 10004: out.push_back("a:" + s.text.ToStdString()); break;
        default: out.push_back("?");
      }
    }
    return out;
  }

 private:
  void OnEvent(kor::korCommandEvent& event) {
    wxClientData* data = event.GetClientObject();
    if (auto* t = dynamic_cast<kor::THREAD_EVENT*>(data)) {
      EXPECT_EQ(t->eventId, event.GetId());
      seen.push_back({event.GetId(), t->uuid, t->threadId});
    } else if (auto* c = dynamic_cast<kor::ThreadCommandEventData*>(data)) {
      seen.push_back({event.GetId(), c->GetThreadCommandParams().operationId, 0});
    } else {
      ADD_FAILURE() << "event " << event.GetId() << " without a record";
    }
  }
};

class PlainThread : public kor::korRegisteredThread {
 public:
  using korRegisteredThread::korRegisteredThread;
};

kor::ThreadCommand WorkCmd;   // handled by the test target
kor::ThreadCommand OtherCmd;  // a type the target does not handle

// Executes WorkCmd commands. A command whose name is "block" waits until released or aborted.
class TestTarget : public kor::ThreadCommandTarget {
 public:
  void Abort() override {
    abortCalls++;
    std::lock_guard<std::mutex> lock(m);
    aborted = true;
    cv.notify_all();
  }
  bool IsValidCommand(ThreadCommandParams* c) override { return c->command && *c->command == WorkCmd; }
  bool ExecuteCommand(ThreadCommandParams* c) override {
    if (!IsValidCommand(c)) return false;
    std::unique_lock<std::mutex> lock(m);
    aborted = false;
    executed.push_back(c->operationId.ToStdString());
    if (c->name == "block") {
      blocked = true;
      cv.notify_all();
      cv.wait(lock, [this] { return released || aborted; });
      blocked = false;
      released = false;
    }
    return true;
  }
  void Release() {
    std::lock_guard<std::mutex> lock(m);
    released = true;
    cv.notify_all();
  }
  bool IsBlocked() {
    std::lock_guard<std::mutex> lock(m);
    return blocked;
  }
  std::vector<std::string> Executed() {
    std::lock_guard<std::mutex> lock(m);
    return executed;
  }

  std::atomic<int> abortCalls{0};

 private:
  std::mutex m;
  std::condition_variable cv;
  bool aborted = false, released = false, blocked = false;
  std::vector<std::string> executed;
};

class TestCommandThread : public kor::korCommandThread {
 public:
  explicit TestCommandThread(wxEvtHandler* h) : korCommandThread(h, 4, wxTHREAD_JOINABLE) {
    target = &testTarget;
  }
  ~TestCommandThread() override = default;
  TestTarget testTarget;
};

ThreadCommandParams* Command(const char* op, const char* name = "", kor::ThreadCommand* type = &WorkCmd) {
  auto* c = new ThreadCommandParams(type);
  c->operationId = op;
  c->name = name;
  return c;
}

class CommandThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    thread = new TestCommandThread(&recorder);
    ASSERT_EQ(thread->Run(), wxTHREAD_NO_ERROR);
  }
  void TearDown() override {
    if (thread) {
      thread->Stop();
      thread->testTarget.Release();
      thread->Wait();
      delete thread;
    }
  }
  // Stops the thread and delivers every event up to and including the end event.
  void StopAndDrain() {
    thread->Stop();
    thread->Wait();
    EXPECT_TRUE(qmtest::RunLoopUntil([&] { return recorder.Has(10000); }));
    delete thread;
    thread = nullptr;
  }
  // Queues a blocking command and waits until it runs.
  void StartBlocking(const char* op) {
    thread->PushCommand(Command(op, "block"));
    ASSERT_TRUE(qmtest::RunLoopUntil([&] { return thread->testTarget.IsBlocked(); }));
  }

  Recorder recorder;
  TestCommandThread* thread = nullptr;
};

}  // namespace

TEST(RegisteredThread, PostsStartThenEndWithItsIdentity) {
  Recorder recorder;
  auto* first = new PlainThread(&recorder, 3, wxTHREAD_JOINABLE);
  auto* second = new PlainThread(&recorder, -1, wxTHREAD_JOINABLE);
  EXPECT_NE(first->GetUUID(), second->GetUUID());
  EXPECT_EQ(first->GetUUID().length(), 36u);
  EXPECT_EQ(first->GetId(), 3);
  EXPECT_EQ(second->GetId(), -1);
  EXPECT_EQ(first->GetEventHandler(), &recorder);
  ASSERT_EQ(first->Run(), wxTHREAD_NO_ERROR);
  first->Wait();
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return recorder.seen.size() == 2; }));
  EXPECT_EQ(recorder.Ids(), (std::vector<int>{10001, 10000}));
  for (const auto& s : recorder.seen) {
    EXPECT_EQ(s.text, first->GetUUID());
    EXPECT_EQ(s.threadId, 3);
  }
  delete first;
  delete second;
}

TEST(RegisteredThread, NullHandlerPostsNothing) {
  Recorder recorder;
  auto* thread = new PlainThread(nullptr, 0, wxTHREAD_JOINABLE);
  ASSERT_EQ(thread->Run(), wxTHREAD_NO_ERROR);
  thread->Wait();
  delete thread;
  // Nothing may have been queued anywhere: the recorder stays empty after the loop runs.
  qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_TRUE(recorder.seen.empty());
}

TEST(RegisteredThread, DetachedThreadEndEventIdentifiesItByUuid) {
  Recorder recorder;
  auto* thread = new PlainThread(&recorder, 7, wxTHREAD_DETACHED);
  const wxString uuid = thread->GetUUID();
  ASSERT_EQ(thread->Run(), wxTHREAD_NO_ERROR);  // deletes itself when it ends
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return recorder.Has(10000); }));
  EXPECT_EQ(recorder.Ids(), (std::vector<int>{10001, 10000}));
  EXPECT_EQ(recorder.seen.back().text, uuid);
}

// Set as the worker's system thread finishes: a thread-local object's destructor runs after the
// toolkit has deleted the thread object and done its own end-of-thread work.
struct SystemThreadEndFlag {
  std::shared_ptr<std::atomic<bool>> ended;
  ~SystemThreadEndFlag() {
    if (ended) ended->store(true);
  }
};
thread_local SystemThreadEndFlag systemThreadEndFlag;

// A receiver that drops the thread's events as they are queued, on the worker itself: the end
// event goes there too, and the worker must not wait for its own end. Nothing then waits for
// the system thread, so the test does before it returns: the process ending meanwhile would
// destroy the toolkit's list of per-thread records while the worker still takes its lock.
TEST(RegisteredThread, EndEventDroppedOnTheWorkerLetsItFinish) {
  struct Dropper : wxEvtHandler {
    void QueueEvent(wxEvent* event) override { delete event; }
  } dropper;
  auto gone = std::make_shared<std::atomic<bool>>(false);
  auto ended = std::make_shared<std::atomic<bool>>(false);
  struct Watched : PlainThread {
    Watched(wxEvtHandler* h, std::shared_ptr<std::atomic<bool>> g, std::shared_ptr<std::atomic<bool>> e)
        : PlainThread(h, 9, wxTHREAD_DETACHED), gone(std::move(g)), ended(std::move(e)) {}
    ~Watched() override { gone->store(true); }
    ExitCode Entry() override {
      systemThreadEndFlag.ended = ended;
      return PlainThread::Entry();
    }
    std::shared_ptr<std::atomic<bool>> gone, ended;
  };
  auto* thread = new Watched(&dropper, gone, ended);
  ASSERT_EQ(thread->Run(), wxTHREAD_NO_ERROR);
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return gone->load(); }));
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return ended->load(); }));
}

TEST(ThreadEventRecord, CopyAndSwapKeepEveryField) {
  kor::THREAD_EVENT empty;
  EXPECT_EQ(empty.thread, nullptr);
  EXPECT_TRUE(empty.uuid.empty());
  EXPECT_EQ(empty.threadId, 0);
  EXPECT_EQ(empty.eventId, 0);
  auto* marker = reinterpret_cast<kor::korRegisteredThread*>(0x10);
  kor::THREAD_EVENT a(marker, "U", 5, 10001);
  kor::THREAD_EVENT b(a);
  kor::THREAD_EVENT c;
  c = b;
  EXPECT_EQ(c.thread, marker);
  EXPECT_EQ(c.uuid, "U");
  EXPECT_EQ(c.threadId, 5);
  EXPECT_EQ(c.eventId, 10001);
  c.Swap(empty);
  EXPECT_EQ(empty.uuid, "U");
  EXPECT_EQ(c.thread, nullptr);
}

TEST(ThreadCommandTypes, IdsAreUniqueAndFixedOnesKeepTheirs) {
  EXPECT_EQ(kor::ThreadExitCmd.id, 0);
  EXPECT_EQ(kor::ThreadIdleCmd.id, 1);
  kor::ThreadCommand a, b;
  std::set<int> ids{kor::ThreadExitCmd.id, kor::ThreadIdleCmd.id, WorkCmd.id, OtherCmd.id, a.id, b.id};
  EXPECT_EQ(ids.size(), 6u);
  EXPECT_GE(WorkCmd.id, 2);
  EXPECT_TRUE(kor::ThreadCommand(a.id) == a);
}

TEST(ThreadCommandTypes, ParamsCopiesShareRecordsAndSwapExchangesAll) {
  int input = 1, output = 2;
  ThreadCommandParams p(&WorkCmd);
  p.name = "n";
  p.operationId = "op";
  p.threadUUID = "t";
  p.input.data = &input;
  p.output.data = &output;
  p.flag = true;
  ThreadCommandParams copy(p);
  EXPECT_EQ(copy.input.data, &input);
  EXPECT_EQ(copy.output.data, &output);
  ThreadCommandParams other;
  other = copy;
  EXPECT_EQ(other.command, &WorkCmd);
  EXPECT_EQ(other.name, "n");
  EXPECT_TRUE(other.flag);
  ThreadCommandParams empty;
  other.Swap(empty);
  EXPECT_EQ(other.command, nullptr);
  EXPECT_EQ(empty.threadUUID, "t");
  EXPECT_EQ(empty.output.data, &output);
  kor::ThreadCommandEventData data(p);
  EXPECT_EQ(data.GetThreadCommandParams().operationId, "op");
}

TEST_F(CommandThreadTest, CommandsRunInOrderBetweenStartAndEnd) {
  thread->PushCommand(Command("1"));
  thread->PushCommand(Command("2", "", &OtherCmd));  // not handled: still both events
  thread->PushCommand(Command("3"));
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return recorder.seen.size() >= 7; }));
  StopAndDrain();
  EXPECT_EQ(recorder.Trace(), (std::vector<std::string>{"S", "b:1", "e:1", "b:2", "e:2", "b:3", "e:3", "E"}));
  EXPECT_EQ(thread, nullptr);
}

TEST_F(CommandThreadTest, QueriesDescribeQueueAndRunningCommand) {
  EXPECT_EQ(thread->GetCurrentCommand(), &kor::ThreadIdleCmd);
  EXPECT_TRUE(thread->GetCurrentOperationId().empty());
  StartBlocking("run");
  thread->PushCommand(Command("q1"));
  thread->PushCommand(Command("q2", "", &OtherCmd));
  EXPECT_TRUE(thread->IsBusy());
  EXPECT_EQ(thread->GetCurrentCommand(), &WorkCmd);
  EXPECT_EQ(thread->GetCurrentOperationId(), "run");
  EXPECT_EQ(thread->GetCurrentCommandParams().name, "block");
  EXPECT_EQ(thread->GetCommandQueueLength(), 2u);
  EXPECT_EQ(thread->GetCommandAtIndex(1), &OtherCmd);
  EXPECT_EQ(thread->GetOperationAtIndex(0), "q1");
  EXPECT_EQ(thread->GetCommandParamsAtIndex(1).operationId, "q2");
  EXPECT_EQ(thread->GetCommandAtIndex(2), nullptr);
  EXPECT_TRUE(thread->GetOperationAtIndex(2).empty());
  EXPECT_EQ(thread->GetCommandParamsAtIndex(5).command, nullptr);
  EXPECT_TRUE(thread->IsOperationRunning("run"));
  EXPECT_TRUE(thread->IsOperationRunning("q2"));
  EXPECT_FALSE(thread->IsOperationRunning("nope"));
  thread->testTarget.Release();
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return recorder.Trace().size() >= 7; }));
  // Between commands nothing is current and finished operations are not running.
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return !thread->IsBusy() && thread->GetCommandQueueLength() == 0; }));
  EXPECT_TRUE(thread->GetCurrentOperationId().empty());
  EXPECT_FALSE(thread->IsOperationRunning("run"));
  EXPECT_FALSE(thread->IsOperationRunning("q1"));
  EXPECT_FALSE(thread->IsExecutingLongCommand());
}

TEST_F(CommandThreadTest, AbortAllPostsOneAbortPerQueuedCommandAndStopsTheRunningOne) {
  StartBlocking("run");
  for (const char* op : {"a", "b", "c"}) thread->PushCommand(Command(op));
  thread->AbortAll();
  EXPECT_EQ(thread->GetCommandQueueLength(), 0u);
  EXPECT_TRUE(thread->GetAbort());
  EXPECT_EQ(thread->testTarget.abortCalls.load(), 1);
  StopAndDrain();
  EXPECT_EQ(recorder.Trace(), (std::vector<std::string>{"S", "b:run", "a:a", "a:b", "a:c", "e:run", "E"}));
}

TEST_F(CommandThreadTest, AbortRemovesOnlyTheFirstQueuedMatch) {
  StartBlocking("run");
  thread->PushCommand(Command("x"));
  thread->PushCommand(Command("y"));
  thread->PushCommand(Command("x"));
  thread->Abort("x");
  EXPECT_EQ(thread->GetCommandQueueLength(), 2u);
  EXPECT_EQ(thread->GetOperationAtIndex(0), "y");
  EXPECT_EQ(thread->GetOperationAtIndex(1), "x");
  EXPECT_EQ(thread->testTarget.abortCalls.load(), 0);
  thread->Abort("unknown");  // only the flag changes
  EXPECT_EQ(thread->GetCommandQueueLength(), 2u);
  EXPECT_TRUE(thread->GetAbort());
  thread->testTarget.Release();
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return thread->testTarget.Executed().size() == 3; }));
  EXPECT_EQ(thread->testTarget.Executed(), (std::vector<std::string>{"run", "y", "x"}));
  StopAndDrain();
  EXPECT_EQ(recorder.Trace(),
            (std::vector<std::string>{"S", "b:run", "a:x", "e:run", "b:y", "e:y", "b:x", "e:x", "E"}));
}

TEST_F(CommandThreadTest, AbortOfTheRunningOperationLeavesTheQueue) {
  StartBlocking("run");
  thread->PushCommand(Command("next"));
  thread->Abort("run");
  EXPECT_EQ(thread->testTarget.abortCalls.load(), 1);
  // The aborted command may end and the next one start at once, so the queue is not read
  // here: the trace below shows that "next" stayed queued and ran.
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return thread->testTarget.Executed().size() == 2; }));
  StopAndDrain();
  EXPECT_EQ(recorder.Trace(), (std::vector<std::string>{"S", "b:run", "e:run", "b:next", "e:next", "E"}));
}

TEST_F(CommandThreadTest, StopLetsTheRunningCommandFinishThenEnds) {
  StartBlocking("run");
  thread->PushCommand(Command("q1"));
  thread->PushCommand(Command("q2"));
  StopAndDrain();
  EXPECT_EQ(recorder.Trace(), (std::vector<std::string>{"S", "b:run", "a:q1", "a:q2", "e:run", "E"}));
}

TEST_F(CommandThreadTest, PushingResumesAPausedThread) {
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return recorder.Has(10001); }));
  ASSERT_EQ(thread->Pause(), wxTHREAD_NO_ERROR);
  EXPECT_TRUE(thread->IsPaused());
  EXPECT_EQ(thread->PushCommand(Command("p")), wxTHREAD_NO_ERROR);
  EXPECT_FALSE(thread->IsPaused());
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return recorder.Has(10003); }));
  StopAndDrain();
  EXPECT_EQ(recorder.Trace(), (std::vector<std::string>{"S", "b:p", "e:p", "E"}));
}

TEST_F(CommandThreadTest, AnIdleThreadTakesAPushedCommandAtOnce) {
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return recorder.Has(10001); }));
  // Each command is pushed while the loop waits for work: a loop that only looked at its queue
  // every 10 ms would take about 8 ms for every one of them.
  constexpr int kRounds = 30;
  std::vector<double> waitedMs;
  for (int i = 0; i < kRounds; ++i) {
    while (thread->IsBusy()) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const auto pushed = std::chrono::steady_clock::now();
    thread->PushCommand(Command("c"));
    while (thread->testTarget.Executed().size() < static_cast<size_t>(i + 1)) std::this_thread::yield();
    waitedMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - pushed).count());
  }
  // The first quarter's longest wait: on a machine whose cores are all busy, most wake-ups can
  // come late while a loop that waits out its 10 ms is late for every command.
  std::sort(waitedMs.begin(), waitedMs.end());
  EXPECT_LT(waitedMs[kRounds / 4], 4.0);
  StopAndDrain();
}

namespace {

int g_recordsAlive = 0;

struct CountedRecord : wxClientData {
  CountedRecord() { ++g_recordsAlive; }
  ~CountedRecord() override { --g_recordsAlive; }
};

}  // namespace

TEST(CommandEvent, RecordGoesWithTheLastCopyOfTheEvent) {
  {
    kor::korCommandEvent event(korEVT_THREAD_EVENT, 10002);
    event.SetClientObject(new CountedRecord);
    std::unique_ptr<wxEvent> copy(event.Clone());
    EXPECT_EQ(static_cast<kor::korCommandEvent*>(copy.get())->GetClientObject(), event.GetClientObject());
    EXPECT_EQ(g_recordsAlive, 1);
  }
  EXPECT_EQ(g_recordsAlive, 0);
  // Queued on a receiver that goes away before it handles the event.
  {
    auto* receiver = new wxEvtHandler;
    kor::korCommandEvent event(korEVT_THREAD_EVENT, 10002);
    event.SetClientObject(new CountedRecord);
    wxQueueEvent(receiver, event.Clone());
    EXPECT_EQ(g_recordsAlive, 1);
    delete receiver;
  }
  EXPECT_EQ(g_recordsAlive, 0);
  // Replacing the record releases the old one.
  kor::korCommandEvent event(korEVT_THREAD_EVENT, 10002);
  event.SetClientObject(new CountedRecord);
  event.SetClientObject(new CountedRecord);
  EXPECT_EQ(g_recordsAlive, 1);
}
