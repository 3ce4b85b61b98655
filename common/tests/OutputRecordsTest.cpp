// Packed output lines handed from a sender's queue into batches, the batches' blocks given back
// by the window and filled again by the next hand-over: on one thread and between a sender
// thread and a window thread.
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "OutputRecords.h"

namespace {

// Queues line `n` of a sender: its bytes and its numbers.
void OutputRecordsQueueLine(qmPackedOutputLines& queue, int n) {
  const std::string text = "line " + std::to_string(n) + std::string(static_cast<size_t>(n % 37), 'x');
  queue.bytes.append(text.data(), text.size());
  qmPackedOutputLines::Line& l = queue.lines.emplace_back();
  l.end = queue.bytes.size();
  l.line = n;
  l.number = 2 * n;
  l.flags = 0x1009;
}

// The lines `from`..`from + count - 1` exactly, as queued, and nothing else.
::testing::AssertionResult OutputRecordsBatchHolds(const qmPackedOutputLines& batch, int from, int count) {
  if (batch.lines.size() != static_cast<size_t>(count))
    return ::testing::AssertionFailure() << batch.lines.size() << " lines, not " << count;
  size_t start = 0;
  for (int k = 0; k < count; ++k) {
    const qmPackedOutputLines::Line& l = batch.lines[static_cast<size_t>(k)];
    const int n = from + k;
    const std::string want = "line " + std::to_string(n) + std::string(static_cast<size_t>(n % 37), 'x');
    const std::string got(batch.bytes.data() + start, l.end - start);
    if (got != want || l.line != n || l.number != 2 * n || l.flags != 0x1009 || l.wide != 0)
      return ::testing::AssertionFailure() << "line " << n << ": \"" << got << "\"";
    start = l.end;
  }
  if (start != batch.bytes.size()) return ::testing::AssertionFailure() << "bytes after the last line";
  return ::testing::AssertionSuccess();
}

}  // namespace

// Batches of every size, some given back and some kept (more than are ever kept spare), each
// holding exactly its own lines: a room filled again holds nothing of its last batch.
TEST(PackedOutputLines, BatchesFilledInRoomsGivenBackHoldOnlyTheirOwnLines) {
  qmPackedOutputLines queue;
  std::vector<qmPackedOutputLines> kept;
  int next = 0;
  for (int b = 0; b < 400; ++b) {
    const int count = 1 + b * 7 % 100;
    const int from = next;
    for (int k = 0; k < count; ++k) OutputRecordsQueueLine(queue, next++);
    qmPackedOutputLines batch;
    queue.HandOver(batch);
    ASSERT_TRUE(queue.empty());
    EXPECT_EQ(queue.bytes.size(), 0u);
    ASSERT_TRUE(OutputRecordsBatchHolds(batch, from, count)) << "batch " << b;
    // The queue has room for as many again.
    EXPECT_GE(queue.lines.capacity(), static_cast<size_t>(count));
    EXPECT_GE(queue.bytes.capacity(), batch.bytes.size());
    if (b % 5 == 4 || (b >= 100 && b < 200)) {
      kept.push_back(std::move(batch));
    } else {
      batch.GiveRoomBack();
      EXPECT_TRUE(batch.empty());
      EXPECT_EQ(batch.bytes.size(), 0u);
    }
  }
  // A kept batch was never filled again.
  for (qmPackedOutputLines& batch : kept) {
    ASSERT_FALSE(batch.lines.empty());
    const int from = static_cast<int>(batch.lines.front().line);
    EXPECT_TRUE(OutputRecordsBatchHolds(batch, from, static_cast<int>(batch.lines.size())));
    batch.GiveRoomBack();
  }
}

// A sender thread hands its batches to a window thread, which checks each and gives its room
// back while the sender fills the next: every batch holds its own lines (run under the thread
// sanitizer, the rooms crossing between them race with nothing).
TEST(PackedOutputLines, RoomsGoBackAndForthBetweenASenderAndAWindow) {
  std::mutex lock;
  std::condition_variable changed;
  std::deque<std::pair<int, qmPackedOutputLines>> posted;
  bool done = false;
  constexpr int kBatches = 3000;
  std::thread sender([&] {
    qmPackedOutputLines queue;
    int next = 0;
    for (int b = 0; b < kBatches; ++b) {
      const int from = next;
      for (int k = 0, count = 1 + b * 13 % 100; k < count; ++k) OutputRecordsQueueLine(queue, next++);
      qmPackedOutputLines batch;
      queue.HandOver(batch);
      std::lock_guard<std::mutex> hold(lock);
      posted.emplace_back(from, std::move(batch));
      changed.notify_one();
    }
    std::lock_guard<std::mutex> hold(lock);
    done = true;
    changed.notify_one();
  });
  int checked = 0;
  for (;;) {
    std::unique_lock<std::mutex> hold(lock);
    changed.wait(hold, [&] { return done || !posted.empty(); });
    if (posted.empty()) break;
    std::pair<int, qmPackedOutputLines> batch = std::move(posted.front());
    posted.pop_front();
    hold.unlock();
    const int count = 1 + checked * 13 % 100;
    EXPECT_TRUE(OutputRecordsBatchHolds(batch.second, batch.first, count)) << "batch " << checked;
    batch.second.GiveRoomBack();
    ++checked;
  }
  sender.join();
  EXPECT_EQ(checked, kBatches);
}
