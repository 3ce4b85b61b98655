// Posting output batches (see OutputRecords.h).
#include "OutputRecords.h"

#include <memory>
#include <mutex>
#include <utility>

#include "korCommandEvent.h"

namespace {

// The batch belongs to this function until the event takes it, so with a null handler the early
// return frees it together with its lines.
void OutputRecordsQueue(wxEventType type, wxEvtHandler* handler, std::unique_ptr<qmOutputBatch> batch) {
  if (!handler) return;
  auto* event = new kor::korCommandEvent(type, wxID_ANY);
  event->SetClientObject(batch.release());
  // The handler's queue takes the event; the sender never touches the batch again.
  wxQueueEvent(handler, event);
}

}  // namespace

void PostOutputAs(wxEventType type, wxEvtHandler* handler, const wxString& text, const wxString& unused,
                  int64_t line, int32_t column, int64_t position, uint32_t flags) {
  (void)unused;
  if (!handler) return;
  auto batch = std::make_unique<qmOutputBatch>();
  batch->flags = flags;
  OUTWINSTRUCT record;
  record.text = text;
  record.line = line;
  record.column = column;
  record.number = position;
  record.flags = flags;
  batch->lines.push_back(std::move(record));
  OutputRecordsQueue(type, handler, std::move(batch));
}

void PostOutputAs(wxEventType type, wxEvtHandler* handler, std::vector<OUTWINSTRUCT>& queue, uint32_t flags) {
  auto batch = std::make_unique<qmOutputBatch>();
  batch->flags = flags;
  // The swap hands over the queue's whole block without touching single records; the queue is left
  // with the new batch's empty vector and grows anew from there.
  batch->lines.swap(queue);
  queue.clear();
  OutputRecordsQueue(type, handler, std::move(batch));
}

// The four tables are emptied together because each line holds offsets and indexes into the other
// three. The block of bytes keeps its capacity for the next fill.
void qmPackedOutputLines::clear() {
  bytes.clear();
  lines.clear();
  files.clear();
  wides.clear();
}

uint32_t qmPackedOutputLines::FileIndexBeforeLast(const wxString& name) {
  // FileIndex has already compared the last name, so with three names only indexes 0 and 1 are
  // tried here. Testing i + 1 < size() keeps an empty table from wrapping below zero.
  for (size_t i = 0; i + 1 < files.size(); ++i)
    if (files[i] == name) return static_cast<uint32_t>(i);
  files.push_back(name);
  return static_cast<uint32_t>(files.size() - 1);
}

namespace {

// The blocks of batches that windows are done with, for senders to fill again.
struct OutputRecordsRoom {
  qmPlainTable<char> bytes;
  std::vector<qmPackedOutputLines::Line> lines;
};
constexpr size_t kOutputRecordsSpareRooms = 64;

struct OutputRecordsSpares {
  std::mutex lock;
  std::vector<OutputRecordsRoom> rooms;
};

OutputRecordsSpares& OutputRecordsSpareRooms() {
  static OutputRecordsSpares* spares = [] {
    auto* made = new OutputRecordsSpares;  // never freed: senders may post until the very end
    // GiveRoomBack keeps at most this many rooms, so its push_back under the lock never has to
    // reallocate.
    made->rooms.reserve(kOutputRecordsSpareRooms);
    return made;
  }();
  return *spares;
}

}  // namespace

void qmPackedOutputLines::HandOver(qmPackedOutputLines& to) {
  to.clear();
  bytes.swap(to.bytes);
  std::swap(lines, to.lines);
  std::swap(files, to.files);
  std::swap(wides, to.wides);
  // After the swaps this holds the old blocks of `to`. For a fresh `to` their capacity is 0, so a
  // batch of 3 lines and 120 bytes makes it look for a spare room.
  if (bytes.capacity() < to.bytes.size() || lines.capacity() < to.lines.size()) {
    OutputRecordsRoom room;
    {
      OutputRecordsSpares& spares = OutputRecordsSpareRooms();
      std::lock_guard<std::mutex> hold(spares.lock);
      if (!spares.rooms.empty()) {
        room = std::move(spares.rooms.back());
        spares.rooms.pop_back();
      }
    }
    // Only a larger block is taken; what stays in the room is freed at the end of this scope,
    // after the lock is released.
    if (room.bytes.capacity() > bytes.capacity()) bytes.swap(room.bytes);
    if (room.lines.capacity() > lines.capacity()) lines.swap(room.lines);
  }
  bytes.reserve(to.bytes.size());
  lines.reserve(to.lines.size());
}

void qmPackedOutputLines::GiveRoomBack() {
  clear();
  if (bytes.capacity() == 0 && lines.capacity() == 0) return;
  OutputRecordsRoom room;
  room.bytes.swap(bytes);
  room.lines.swap(lines);
  OutputRecordsSpares& spares = OutputRecordsSpareRooms();
  std::lock_guard<std::mutex> hold(spares.lock);
  // A room not kept is freed after the lock is left (it was made before the lock was taken).
  if (spares.rooms.size() < kOutputRecordsSpareRooms) spares.rooms.push_back(std::move(room));
}

void qmPackedOutputLines::MoveTo(std::vector<OUTWINSTRUCT>& out) {
  out.reserve(out.size() + lines.size());
  size_t from = 0;
  for (const Line& l : lines) {
    OUTWINSTRUCT& r = out.emplace_back();
    if (l.wide)
      r.text.swap(wides[l.wide - 1]);
    else
      r.text = wxString::FromUTF8(bytes.data() + from, l.end - from);
    r.file = files[l.file];
    r.line = l.line;
    r.column = l.column;
    r.number = l.number;
    r.flags = l.flags;
    // A wide line sets the start too: with ends 5, 5 and 12, the second line wide, the third reads
    // the 7 bytes from offset 5.
    from = l.end;
  }
  clear();
}
