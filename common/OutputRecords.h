// Output lines as both programs post them to their output windows: one line is an OUTWINSTRUCT,
// a batch of them travels as the client object of one event (the editor's qmEVT_OUTPUT, the
// compare program's own type) posted to the window that shows them. The event owns the batch
// (kor::korCommandEvent): it is freed once, with the last copy of the event, whether the main
// window, a pane it was handed to, or nobody took it.
#pragma once
#include <wx/clntdata.h>
#include <wx/event.h>
#include <wx/string.h>

#include <atomic>
#include <cstdint>
#include <cwchar>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PlainTable.h"

// One output line with where it points to.
struct OUTWINSTRUCT : wxClientData {
  wxString text;
  wxString file;        // the file the line refers to, empty when none
  int64_t line = 0;     // 1-based line in that file; -1 or 0 when none
  int32_t column = 0;   // as the sender gives it
  int64_t number = 0;   // the file position the sender gives
  uint32_t flags = 0;   // qmOUT_* bits of the line itself
  wxString extra;       // further text for the receiving pane (a tag line)

  OUTWINSTRUCT() = default;
  OUTWINSTRUCT(const OUTWINSTRUCT&) = default;
  OUTWINSTRUCT& operator=(const OUTWINSTRUCT&) = default;
  // The toolkit's strings copy even when moved: a move swaps them, so that queues and batches
  // of lines grow and pass on without copying each text (the source is left empty).
  OUTWINSTRUCT(OUTWINSTRUCT&& other) noexcept : wxClientData() { Swap(other); }
  OUTWINSTRUCT& operator=(OUTWINSTRUCT&& other) noexcept {
    if (this != &other) {
      OUTWINSTRUCT taken(std::move(other));
      Swap(taken);
    }
    return *this;
  }
  void Swap(OUTWINSTRUCT& other) noexcept {
    text.swap(other.text);
    file.swap(other.file);
    std::swap(line, other.line);
    std::swap(column, other.column);
    std::swap(number, other.number);
    std::swap(flags, other.flags);
    extra.swap(other.extra);
  }
};

// Bits of a batch's flag word (and of a line's own flags where said).
enum : uint32_t {
  qmOUT_FIND_QUEUED = 0x0001,    // set by find in files on queued lines
  qmOUT_CLEAR = 0x0004,          // clear instead of write (output window, status, lines list)
  qmOUT_KEEP_RECORD = 0x0008,    // line flag: the output window keeps the record with the line
  qmOUT_LINES_LIST = 0x0200,     // the batch is for the lines-containing-find-string list
  qmOUT_CLEAR_THEN_WRITE = 0x0400,
  qmOUT_WINDOW = 0x1000,         // write the lines to the output window
  qmOUT_STATUS = 0x2000,         // the first line's text is a status message
  qmOUT_TAGS_FOUND = 0x4000,     // the batch is for the tags-found pane
};

// Counts its batch among a sender's batches on their way while the batch lives, so that a
// sender can wait for the window to take them; a copy of a batch is not counted.
class qmOutputInFlight {
 public:
  qmOutputInFlight() = default;
  qmOutputInFlight(const qmOutputInFlight&) {}
  qmOutputInFlight& operator=(const qmOutputInFlight&) { return *this; }
  ~qmOutputInFlight() { Release(); }
  void Hold(std::shared_ptr<std::atomic<int>> count) {
    Release();
    count_ = std::move(count);
    if (count_) count_->fetch_add(1, std::memory_order_relaxed);
  }

 private:
  void Release() {
    if (count_) count_->fetch_sub(1, std::memory_order_release);
    count_.reset();
  }
  std::shared_ptr<std::atomic<int>> count_;
};

// Output lines kept as UTF-8 in one buffer with their records' numbers, the form in which a
// sender of many found lines queues and posts them: no text and no file name on the heap for
// each line. A line whose text is not kept as bytes (one holding a line break or a value that is
// no character) keeps its wide text instead. The records' extra texts are empty.
struct qmPackedOutputLines {
  struct Line {
    size_t end = 0;     // the line's bytes end here; they start at the end of the line before
    uint32_t file = 0;  // its file name in `files`
    uint32_t wide = 0;  // 0: its text is its bytes; else wides[wide - 1]
    int64_t line = 0;
    int64_t number = 0;
    int32_t column = 0;
    uint32_t flags = 0;
  };
  qmPlainTable<char> bytes;
  std::vector<Line> lines;
  std::vector<wxString> files;  // the lines' file names, each once in the order first met
  std::vector<wxString> wides;

  size_t size() const { return lines.size(); }
  bool empty() const { return lines.empty(); }
  void clear();
  // The index of `name` in `files`, added when it is new; the last one is tried first.
  uint32_t FileIndex(const wxString& name) {
    if (!files.empty()) {
      const wxString& last = files.back();
      if (last.length() == name.length() && std::wmemcmp(last.wc_str(), name.wc_str(), name.length()) == 0)
        return static_cast<uint32_t>(files.size() - 1);
    }
    return FileIndexBeforeLast(name);
  }
  // Hands every line over to `to` (emptied first) and keeps room for as many again, so that a
  // queue that fills batch after batch does not grow step by step in each. The room is one a
  // window gave back (GiveRoomBack) where there is one, else new.
  void HandOver(qmPackedOutputLines& to);
  // Empties this and leaves its blocks of bytes and lines for the next HandOver, on any thread,
  // to take as its room: a sender on one thread then does not allocate a batch's blocks that the
  // window frees on another (each such free waits for the sender's allocations). A few dozen
  // rooms are kept; one more is freed.
  void GiveRoomBack();
  // Appends each line to `out` as the record its sender would have queued, in order; this is
  // left empty.
  void MoveTo(std::vector<OUTWINSTRUCT>& out);

 private:
  uint32_t FileIndexBeforeLast(const wxString& name);
};

// A batch of output lines, in the order they are to be shown, with one flag word; senders put
// at most kMaxLines lines into one batch. A batch carries its lines in one of two forms: as
// records in `lines`, or packed, only when the flag word writes them to the output window and
// nowhere else.
struct qmOutputBatch : wxClientData {
  static constexpr size_t kMaxLines = 100;
  std::vector<OUTWINSTRUCT> lines;
  qmPackedOutputLines packed;
  uint32_t flags = 0;
  qmOutputInFlight inFlight;  // set by a sender that bounds its batches on their way
};

// Posts one line (file and extra empty; `unused` is not read) as a batch of its own whose flag
// word is `flags`, under the event type `type` with id -1. Safe on any thread; with no handler
// nothing is posted.
void PostOutputAs(wxEventType type, wxEvtHandler* handler, const wxString& text, const wxString& unused,
                  int64_t line, int32_t column, int64_t position, uint32_t flags);
// Moves every line of `queue` (left empty) into one batch with the flag word and posts it the
// same way.
void PostOutputAs(wxEventType type, wxEvtHandler* handler, std::vector<OUTWINSTRUCT>& queue, uint32_t flags);
