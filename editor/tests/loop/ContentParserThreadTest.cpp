// The content parser thread driven as the main window drives it: one parse per path, a new
// request aborting the running one, results handed to the document of the parsed path.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "QmTest.h"
#include "qmContentParserRequests.h"

namespace {

// The open documents as the main window finds them by working path.
struct FakeDocuments {
  std::map<wxString, ContentParserOutput> received;
  int deliveries = 0;
  void SetLineInfo(const ContentParserOutput& out) {
    received[out.filePath] = out;
    ++deliveries;
  }
};

// Records the thread's events and keeps their commands' results for the test.
class EventRecorder : public wxEvtHandler {
 public:
  EventRecorder() { Bind(korEVT_THREAD_EVENT, &EventRecorder::On, this); }
  void On(kor::korCommandEvent& event) {
    ids.push_back(event.GetId());
    if (auto* d = dynamic_cast<kor::ThreadCommandEventData*>(event.GetClientObject())) {
      kor::ThreadCommandParams p = d->GetThreadCommandParams();
      if (event.GetId() == kor::THREAD_EVENT_COMMAND_ENDED) {
        ended.push_back(p.operationId);
        if (auto* out = static_cast<ContentParserOutput*>(p.output.data)) outputs.push_back(*out);
        EXPECT_EQ(p.input.data, nullptr);
        qmContentParserThread::FreePayloads(p);
      }
    }
  }
  std::vector<int> ids;
  std::vector<wxString> ended;
  std::vector<ContentParserOutput> outputs;
};

ContentParserInput Request(const std::string& path) {
  ContentParserInput in;
  in.path = wxString::FromUTF8(path);
  in.encoding = 4;
  in.eolType = 1;
  return in;
}

// A file of `size` zero bytes that takes no disk.
void Sparse(const std::string& path, long long size) {
  int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, size), 0);
  ::close(fd);
}

TEST(ContentParserThread, RequestForAnotherFileAbortsTheRunningParse) {
  const std::string dir = qmtest::MakeTempDir("cpt");
  const std::string a = dir + "/a", b = dir + "/b";
  Sparse(a, 4LL << 30);  // long enough to be running when the second request comes
  qmtest::WriteFile(b, "one\ntwo\nthree");
  FakeDocuments docs;
  qmContentParserRequests requests([&](const ContentParserOutput& o) { docs.SetLineInfo(o); });
  ASSERT_TRUE(requests.Start());
  qmContentParserThread* thread = requests.GetThread();
  EXPECT_EQ(thread->GetId(), 4);
  const wxString idA = requests.ParseFile(Request(a));
  ASSERT_FALSE(idA.empty());
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return thread->IsBusy(); }));
  // A second request for the same path is dropped while the first runs.
  EXPECT_TRUE(requests.ParseFile(Request(a)).empty());
  EXPECT_EQ(requests.RunningOperation(wxString::FromUTF8(a)), idA);

  const wxString idB = requests.ParseFile(Request(b));
  ASSERT_FALSE(idB.empty());
  EXPECT_NE(idA, idB);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return docs.deliveries == 1 && requests.RunningOperation(wxString::FromUTF8(a)).empty() && requests.RunningOperation(wxString::FromUTF8(b)).empty(); }));
  EXPECT_EQ(docs.received.count(wxString::FromUTF8(a)), 0u);
  const ContentParserOutput& got = docs.received[wxString::FromUTF8(b)];
  EXPECT_EQ(got.lineCount, 2);
  EXPECT_EQ(got.offsets, (std::vector<long long>{0, 4, 8}));
  EXPECT_EQ(got.parsedEnd, 13);
  EXPECT_FALSE(thread->IsOperationRunning(idA));
  EXPECT_FALSE(thread->IsOperationRunning(idB));
  // Nothing more arrives for A later.
  qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(100));
  EXPECT_EQ(docs.deliveries, 1);
}

TEST(ContentParserThread, QueuedRequestsAreReplacedByTheNewest) {
  const std::string dir = qmtest::MakeTempDir("cpt");
  std::vector<std::string> paths;
  // The earlier files are long enough that none of them can end between two requests: each is
  // still queued or running when the next request comes, however the thread is scheduled.
  for (int i = 0; i < 4; ++i) {
    paths.push_back(dir + "/f" + std::to_string(i));
    if (i < 3)
      Sparse(paths.back(), 4LL << 30);
    else
      qmtest::WriteFile(paths.back(), std::string(i + 1, '\n'));
  }
  FakeDocuments docs;
  qmContentParserRequests requests([&](const ContentParserOutput& o) { docs.SetLineInfo(o); });
  ASSERT_TRUE(requests.Start());
  for (const auto& p : paths) requests.ParseFile(Request(p));
  const wxString last = wxString::FromUTF8(paths.back());
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return docs.received.count(last) == 1; }));
  EXPECT_EQ(docs.received[last].lineCount, 4);
  // Every earlier request was aborted, queued or running; none delivered.
  EXPECT_EQ(docs.deliveries, 1);
}

TEST(ContentParserThread, MissingFileStillEndsTheCommandWithOnlyItsPath) {
  const std::string dir = qmtest::MakeTempDir("cpt");
  EventRecorder recorder;
  auto* thread = new qmContentParserThread(&recorder);
  auto gone = thread->GoneFlag();
  ASSERT_EQ(thread->Run(), wxTHREAD_NO_ERROR);
  const wxString id = thread->Parse(Request(dir + "/missing"), "requester");
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return recorder.ended.size() == 1; }));
  EXPECT_EQ(recorder.ended[0], id);
  ASSERT_EQ(recorder.outputs.size(), 1u);
  const ContentParserOutput& out = recorder.outputs[0];
  EXPECT_EQ(out.filePath, wxString::FromUTF8(dir + "/missing"));
  EXPECT_EQ(out.parsedEnd, 0);
  EXPECT_EQ(out.lineCount, 0);
  EXPECT_TRUE(out.offsets.empty());
  EXPECT_FALSE(thread->IsOperationRunning(id));
  thread->Stop();
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return gone->load(); }));
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return !recorder.ids.empty() && recorder.ids.back() == kor::THREAD_EVENT_ENDED; }));
  EXPECT_EQ(recorder.ids, (std::vector<int>{10001, 10002, 10003, 10000}));
}

}  // namespace

namespace {

// A thread that ends and deletes itself as soon as it takes its exit command: the push of that
// command must not touch the thread once the loop can take it.
TEST(ContentParserThread, ThreadsStoppedAtOnceEndWithoutTouchingTheirFreedState) {
  const std::string dir = qmtest::MakeTempDir("cpt");
  for (int i = 0; i < 900; ++i) {
    EventRecorder recorder;
    auto* thread = new qmContentParserThread(&recorder);
    auto gone = thread->GoneFlag();
    ASSERT_EQ(thread->Run(), wxTHREAD_NO_ERROR);
    // Stopped at once, right after a command, and after a command has ended, so that the exit
    // command meets the loop asleep, awake and coming back from work.
    if (i % 3) thread->Parse(Request(dir + "/missing"), "requester");
    if (i % 3 == 2) {
      ASSERT_TRUE(qmtest::RunLoopUntil([&] {
        return !recorder.ids.empty() && recorder.ids.back() == kor::THREAD_EVENT_COMMAND_ENDED;
      })) << "round " << i;
    }
    thread->Stop();
    ASSERT_TRUE(qmtest::RunLoopUntil([&] { return gone->load(); })) << "round " << i;
    ASSERT_TRUE(qmtest::RunLoopUntil([&] {
      return !recorder.ids.empty() && recorder.ids.back() == kor::THREAD_EVENT_ENDED;
    })) << "round " << i;
  }
}

}  // namespace
