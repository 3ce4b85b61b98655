// Posting output lines from any thread: each post reaches the window as one qmEVT_OUTPUT batch
// with the sender's flag word, and the caller's queue is left empty.
#include <gtest/gtest.h>

#include <wx/event.h>

#include <thread>
#include <vector>

#include "QmTest.h"
#include "qmEventRecords.h"
#include "qmEventTypes.h"

namespace {

// Keeps copies of the batches, since the record belongs to the event and is deleted with it, while
// the tests read the contents after the loop has run.
class PostOutputReceiver : public wxEvtHandler {
 public:
  PostOutputReceiver() { Bind(qmEVT_OUTPUT, &PostOutputReceiver::OnOutput, this); }
  std::vector<qmOutputBatch> batches;
  std::vector<int> ids;

 private:
  void OnOutput(kor::korCommandEvent& event) {
    ids.push_back(event.GetId());
    const auto* batch = qmEventRecord<qmOutputBatch>(event);
    // A failed assertion here only leaves the handler: the id is already stored but no batch is,
    // so a test waiting on the batch count fails too.
    ASSERT_NE(batch, nullptr);
    batches.push_back(*batch);
  }
};

TEST(PostOutput, OneLineBecomesABatchOfItsOwn) {
  PostOutputReceiver receiver;
  // The post only queues an event; the handler runs later, when the test's own thread runs the
  // loop. Of the numbers, 12 comes back as line, 3 as column and 456 as number.
  std::thread worker([&] { PostOutput(&receiver, "Searching /src", "ignored", 12, 3, 456, 0x2000); });
  worker.join();
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return receiver.batches.size() == 1; }));
  const qmOutputBatch& batch = receiver.batches[0];
  // -1 is wxID_ANY.
  EXPECT_EQ(receiver.ids[0], -1);
  EXPECT_EQ(batch.flags, 0x2000u);
  ASSERT_EQ(batch.lines.size(), 1u);
  const OUTWINSTRUCT& line = batch.lines[0];
  EXPECT_EQ(line.text, "Searching /src");
  EXPECT_TRUE(line.file.empty());
  EXPECT_TRUE(line.extra.empty());
  EXPECT_EQ(line.line, 12);
  EXPECT_EQ(line.column, 3);
  EXPECT_EQ(line.number, 456);
  EXPECT_EQ(line.flags, 0x2000u);
}

TEST(PostOutput, QueuesMoveWholeAndEmptyOnesStillArrive) {
  PostOutputReceiver receiver;
  std::vector<OUTWINSTRUCT> queue(3);
  for (size_t i = 0; i < queue.size(); ++i) queue[i].text = wxString::Format("line %zu", i);
  PostOutput(&receiver, queue, 0x1002);
  EXPECT_TRUE(queue.empty()) << "the caller's queue is left empty";
  // An empty queue still has to produce an event, because its flag word reaches the window even
  // without lines.
  std::vector<OUTWINSTRUCT> none;
  PostOutput(&receiver, none, 0x1000);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return receiver.batches.size() == 2; }));
  ASSERT_EQ(receiver.batches[0].lines.size(), 3u);
  EXPECT_EQ(receiver.batches[0].lines[2].text, "line 2");
  EXPECT_EQ(receiver.batches[0].flags, 0x1002u);
  EXPECT_TRUE(receiver.batches[1].lines.empty());
  EXPECT_EQ(receiver.batches[1].flags, 0x1000u);
}

TEST(PostOutput, NoHandlerPostsNothing) {
  std::vector<OUTWINSTRUCT> queue(2);
  PostOutput(nullptr, queue, 0x1002);
  // The queue is emptied even when there is no receiver to take its lines.
  EXPECT_TRUE(queue.empty());
  PostOutput(nullptr, "x", "", 0, 0, 0, 0x1000);  // nothing to see: it must not crash or leak
}

}  // namespace
