// Records that ride on the editor's events: output batches queued by a worker arrive in order,
// and every record is deleted exactly once, whether a handler took it, nobody handles its type,
// or the receiver goes away with the event still queued.
#include <gtest/gtest.h>

#include <wx/event.h>
#include <wx/thread.h>

#include <atomic>
#include <thread>
#include <vector>

#include "QmTest.h"
#include "qmEventRecords.h"
#include "qmEventTypes.h"

namespace {

std::atomic<int> eventRecordsMade{0};
std::atomic<int> eventRecordsDeleted{0};

// An output batch that counts its deletions.
struct EventCountedBatch : qmOutputBatch {
  EventCountedBatch() { ++eventRecordsMade; }
  ~EventCountedBatch() override { ++eventRecordsDeleted; }
};
struct EventCountedOpen : OPENFILE_EVENT {
  EventCountedOpen() { ++eventRecordsMade; }
  ~EventCountedOpen() override { ++eventRecordsDeleted; }
};

class EventOutputReceiver : public wxEvtHandler {
 public:
  EventOutputReceiver() { Bind(qmEVT_OUTPUT, &EventOutputReceiver::OnOutput, this); }
  std::vector<int64_t> order;
  size_t maxLines = 0;

 private:
  void OnOutput(kor::korCommandEvent& event) {
    const auto* batch = qmEventRecord<qmOutputBatch>(event);
    ASSERT_NE(batch, nullptr);
    ASSERT_FALSE(batch->lines.empty());
    order.push_back(batch->lines.front().number);
    maxLines = std::max(maxLines, batch->lines.size());
  }
};

void ResetEventRecordCounts() {
  eventRecordsMade = 0;
  eventRecordsDeleted = 0;
}

}  // namespace

TEST(EventRecords, WorkerOutputBatchesArriveInOrderAndEachIsFreedOnce) {
  ResetEventRecordCounts();
  constexpr int kBatches = 10000;
  EventOutputReceiver receiver;
  std::thread worker([&] {
    for (int i = 0; i < kBatches; ++i) {
      auto* batch = new EventCountedBatch;
      batch->lines.resize(1 + i % qmOutputBatch::kMaxLines);
      batch->lines.front().number = i;
      batch->lines.front().text = "match";
      qmQueueRecordEvent(&receiver, qmEVT_OUTPUT, wxID_ANY, batch);
    }
  });
  worker.join();
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return receiver.order.size() == kBatches; }));
  for (int i = 0; i < kBatches; ++i) ASSERT_EQ(receiver.order[i], i) << "out of order at " << i;
  EXPECT_EQ(receiver.maxLines, qmOutputBatch::kMaxLines);
  EXPECT_EQ(eventRecordsMade.load(), kBatches);
  EXPECT_EQ(eventRecordsDeleted.load(), kBatches);
}

TEST(EventRecords, RecordsNobodyTakesAreFreedOnce) {
  struct Case {
    const char* what;
    wxEventType type;
    bool dropReceiver;  // the receiver is destroyed while the events are queued
  } cases[] = {
      {"a type without a handler", qmEVT_OPENFILE, false},
      {"a handled type, receiver gone", qmEVT_OUTPUT, true},
      {"a type without a handler, receiver gone", qmEVT_CTAGOPENFILE, true},
  };
  for (const Case& c : cases) {
    ResetEventRecordCounts();
    auto* receiver = new EventOutputReceiver;
    std::thread worker([&] {
      for (int i = 0; i < 50; ++i) {
        wxClientData* record = nullptr;
        if (c.type == qmEVT_OUTPUT) {
          auto* batch = new EventCountedBatch;
          batch->lines.resize(1);
          record = batch;
        } else {
          record = new EventCountedOpen;
        }
        qmQueueRecordEvent(receiver, c.type, wxID_ANY, record);
      }
    });
    worker.join();
    if (c.dropReceiver) {
      delete receiver;
      receiver = nullptr;
    } else {
      qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(100));
    }
    EXPECT_EQ(eventRecordsMade.load(), 50) << c.what;
    EXPECT_EQ(eventRecordsDeleted.load(), 50) << c.what;
    delete receiver;
  }
  // Without a receiver the record goes at once.
  ResetEventRecordCounts();
  qmQueueRecordEvent(nullptr, qmEVT_OPENFILE, wxID_ANY, new EventCountedOpen);
  EXPECT_EQ(eventRecordsDeleted.load(), 1);
}
