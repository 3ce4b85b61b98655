// The next segment of a pane read on a thread of its own while the pane shows the current one,
// for Page Down through a large file before its line index exists: the view takes the
// characters instead of reading only when it asks for exactly the read that was made, of the
// same file, unchanged since.
#pragma once

#include <sys/stat.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "qmFile.h"

class qmPreparedLines;

class qmSegmentReadAhead {
 public:
  qmSegmentReadAhead();
  ~qmSegmentReadAhead();
  qmSegmentReadAhead(const qmSegmentReadAhead&) = delete;
  qmSegmentReadAhead& operator=(const qmSegmentReadAhead&) = delete;

  // Drops the read ahead before and starts reading, for `pane`, what `file`.ReadUtf8Into(room,
  // bytes, start, ...) would read, through a descriptor of its own. Nothing is started for a
  // file that is not UTF-8, not a regular file on a local file system, or changed moments ago.
  // `early`: the read starts one character before the segment wanted, in a file of CR LF ends
  // (qmViewCore::AlignSegmentRead); that character then goes from the characters read, the
  // start moving past it, unless it is the CR of a pair, as the view's own read does with it.
  // With `lines`, the worker then builds the display lines of the characters, the first
  // numbered (start - `bom`) / `charSize` (the number a segment far into a file without its
  // line index is shown with until the index comes).
  void Start(unsigned pane, qmFile& file, long long start, long long bytes,
             std::unique_ptr<qmPreparedLines> lines = nullptr, long long bom = 0, long long charSize = 1,
             bool early = false);
  // When the read ahead is that of `bytes` from `start` of `file` for `pane`, as early as
  // asked, and neither this object nor anything else changed the file since it was started:
  // waits for it, swaps its characters into `room` (the room given taking their place for the
  // next) and gives what ReadUtf8Into gives, counted as a read of `file` (for an early read,
  // the characters and start without the character before, where it went), and in `lines`
  // the display lines built for the characters, if any. Otherwise drops it and returns false.
  bool Take(unsigned pane, qmFile& file, long long& start, long long bytes, qmWideRoom& room, long long& end,
            size_t& produced, bool& ascii, std::unique_ptr<qmPreparedLines>* lines = nullptr, bool early = false);
  // Forgets the read ahead, waiting for a read still running.
  void Drop();
  // How many reads ahead were taken.
  uint64_t Taken() const { return taken; }

  // A file changed less than this long (in nanoseconds) before a read ahead would start is not
  // read ahead: a write right after it could leave the file's change time as it was, the clock
  // the times are taken from moving in steps of a few milliseconds.
  static long long settleNs;

 private:
  enum class State { Idle, Queued, Running, Done };
  void Work();
  // The early read's character before the segment out of the characters read, from the start
  // `from` read; false when where the next one starts cannot be told.
  bool DropCharBefore(long long& from);
  void WaitIdleOrDone(std::unique_lock<std::mutex>& hold);

  std::mutex lock;
  std::condition_variable wake;  // the worker: a read is queued, or it is to stop
  std::condition_variable done;  // the view: the read is done
  std::thread worker;
  bool stopping = false;
  // Written with the lock held; read without it only to spin on, before waiting under it.
  std::atomic<State> state{State::Idle};
  // The read asked for: written by the view only while the state is Idle, read by the worker.
  unsigned pane = 0;
  const qmFile* source = nullptr;
  uint64_t sourceChanges = 0;
  qmFileEncoding encoding = qmENCODING_UTF8;
  std::string path;
  struct stat identity {};  // the file as the read was asked for
  long long start = 0, bytes = 0;
  std::unique_ptr<qmPreparedLines> lines;  // the worker's while it runs, as the result below
  long long bom = 0, charSize = 1;
  bool early = false;
  // Its result and the descriptor it was read through: the worker's while it runs, the view's
  // once it is done.
  qmFile reader;
  qmWideRoom room;
  bool ok = false;
  long long readStart = 0, readEnd = 0;
  size_t produced = 0;
  bool ascii = false;
  uint64_t taken = 0;  // the view's
};
