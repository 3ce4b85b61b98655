// The read-ahead of a pane's next segment: one worker thread, one read at a time into one room
// of its own, checked against the file before its characters are used.
#include "qmSegmentReadAhead.h"

#include <fcntl.h>
#include <sys/vfs.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>
#include <vector>

#include "AsciiText.h"
#include "FileState.h"
#include "qmTextCtrlCore.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

// The file behind `fd` when it is a regular file.
bool IdentityOf(int fd, struct stat& st) { return fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode); }

// File systems on this machine's own disks or memory, which keep change times to the
// nanosecond and see every write to the file as it is made. Files of the others (network,
// user-space and foreign file systems) are never read ahead.
bool LocalFileSystem(int fd) {
  struct statfs fs;
  if (::fstatfs(fd, &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53UL:      // ext2, ext3, ext4
    case 0x58465342UL:  // xfs
    case 0x9123683EUL:  // btrfs
    case 0x01021994UL:  // tmpfs
    case 0xF2F52010UL:  // f2fs
    case 0x794C7630UL:  // overlay
      return true;
    default:
      return false;
  }
}

bool ChangedLately(const struct stat& id) {
  struct timespec now;
  if (::clock_gettime(CLOCK_REALTIME, &now) != 0) return true;
  const long long changed = static_cast<long long>(id.st_ctim.tv_sec) * 1000000000LL + id.st_ctim.tv_nsec;
  const long long at = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
  return at - changed < qmSegmentReadAhead::settleNs;
}

// How long either side keeps looking for the other before it sleeps: the view for the read to
// end, the worker for the next read. Paging through a segment takes about as long as reading
// the next, so one side mostly waits a short while for the other, and a thread put to sleep
// then takes some 40 microseconds to run again once woken (on a loaded or virtual machine more).
constexpr std::chrono::microseconds kSpinFor{250};

// Until `waiting` is false or kSpinFor has passed.
template <typename Waiting>
void SpinWhile(Waiting waiting) {
  const auto until = std::chrono::steady_clock::now() + kSpinFor;
  for (;;) {
    for (int k = 0; k < 32; ++k) {
      if (!waiting()) return;
#if defined(__x86_64__) || defined(__i386__)
      _mm_pause();
#endif
    }
    if (std::chrono::steady_clock::now() >= until) return;
  }
}

}  // namespace

long long qmSegmentReadAhead::settleNs = 1000000000LL;

qmSegmentReadAhead::qmSegmentReadAhead() = default;

qmSegmentReadAhead::~qmSegmentReadAhead() {
  {
    std::lock_guard<std::mutex> hold(lock);
    stopping = true;
  }
  wake.notify_all();
  if (worker.joinable()) worker.join();
}

void qmSegmentReadAhead::WaitIdleOrDone(std::unique_lock<std::mutex>& hold) {
  if (state == State::Queued) state = State::Idle;  // not begun: nothing to wait for
  done.wait(hold, [&] { return state != State::Running; });
}

void qmSegmentReadAhead::Drop() {
  std::unique_lock<std::mutex> hold(lock);
  WaitIdleOrDone(hold);
  state = State::Idle;
  lines.reset();
}

void qmSegmentReadAhead::Start(unsigned forPane, qmFile& file, long long from, long long count,
                               std::unique_ptr<qmPreparedLines> prepare, long long bomSize, long long charBytes,
                               bool oneEarly) {
  Drop();
  struct stat id {};
  if (file.GetEncoding() != qmENCODING_UTF8 || !file.IsOpened() || count <= 0 || !IdentityOf(file.fd(), id) ||
      !LocalFileSystem(file.fd()) || ChangedLately(id))
    return;
  std::string name(file.GetPath().fn_str());
  if (name.empty()) return;
  {
    std::lock_guard<std::mutex> hold(lock);
    pane = forPane;
    source = &file;
    sourceChanges = file.ChangeCount();
    encoding = file.GetEncoding();
    path = std::move(name);
    identity = id;
    start = from;
    bytes = count;
    lines = std::move(prepare);
    bom = bomSize;
    charSize = std::max(1LL, charBytes);
    early = oneEarly;
    state = State::Queued;
    if (!worker.joinable()) worker = std::thread([this] { Work(); });
  }
  wake.notify_one();
}

bool qmSegmentReadAhead::Take(unsigned forPane, qmFile& file, long long& from, long long count, qmWideRoom& into,
                              long long& end, size_t& made, bool& allAscii, std::unique_ptr<qmPreparedLines>* built,
                              bool oneEarly) {
  std::unique_lock<std::mutex> hold(lock);
  if (built) built->reset();
  if (state == State::Idle) return false;
  const bool asked = forPane == pane && &file == source && from == start && count == bytes && oneEarly == early &&
                     file.ChangeCount() == sourceChanges && file.GetEncoding() == encoding;
  if (!asked) {
    WaitIdleOrDone(hold);
    state = State::Idle;
    lines.reset();
    return false;
  }
  // Only this thread writes the request and sets the state to Idle: the worker moves it on from
  // Queued to Done alone while the lock is let go.
  if (state != State::Done) {
    hold.unlock();
    SpinWhile([&] {
      const State now = state.load(std::memory_order_relaxed);
      return now == State::Queued || now == State::Running;
    });
    hold.lock();
  }
  done.wait(hold, [&] { return state != State::Queued && state != State::Running; });
  state = State::Idle;
  std::unique_ptr<qmPreparedLines> prepared = std::move(lines);
  // The file as the view holds it now is the one read, unchanged by any writer since.
  struct stat now {};
  if (!ok || !IdentityOf(file.fd(), now) || !SameFileState(now, identity)) return false;
  into.swap(room);
  from = readStart;
  end = readEnd;
  made = produced;
  allAscii = ascii;
  if (built && prepared && prepared->Built()) *built = std::move(prepared);
  file.CountReadElsewhere(readEnd);
  ++taken;
  return true;
}

bool qmSegmentReadAhead::DropCharBefore(long long& from) {
  wchar_t* text = room.data();
  if (produced == 0 || (produced >= 2 && text[0] == L'\r' && text[1] == L'\n')) return true;
  // Where the second character starts: the encoding of a character depends on nothing after it,
  // so the first two stand for all of them.
  const size_t head = std::min<size_t>(produced, 2);
  const long long second = reader.Char2FilePos(1, from, std::vector<wchar_t>(text, text + head), 0);
  if (second < 0) return false;
  from = second;
  --produced;
  std::memmove(text, text + 1, produced * sizeof(wchar_t));
  // What was ASCII without a zero still is without its first character.
  if (!ascii) ascii = IsAsciiText(text, produced);
  return true;
}

void qmSegmentReadAhead::Work() {
  std::unique_lock<std::mutex> hold(lock);
  for (;;) {
    if (!stopping && state != State::Queued) {
      hold.unlock();
      SpinWhile([&] { return state.load(std::memory_order_relaxed) != State::Queued; });
      hold.lock();
    }
    wake.wait(hold, [&] { return stopping || state == State::Queued; });
    if (stopping) return;
    state = State::Running;
    hold.unlock();
    // The task's fields stay as they are while the state is Running: the view waits for it to
    // end before it writes them.
    bool read = false;
    struct stat id {};
    if (reader.OpenInFolder(AT_FDCWD, path.c_str(), wxString()) && IdentityOf(reader.fd(), id) && SameFileState(id, identity)) {
      reader.SetEncoding(encoding);
      long long s = start, count = bytes;
      // An early read whose first byte is an ASCII character that does not open a CR LF pair
      // (the LF ending the line before, mostly) goes without it: the characters after a
      // character of one byte decode as they do after it, and the read ends where it would.
      bool dropFirst = early;
      unsigned char first[2];
      if (dropFirst && count >= 2 && ::pread(reader.fd(), first, 2, static_cast<off_t>(s)) == 2 && first[0] < 0x80 &&
          !(first[0] == '\r' && first[1] == '\n')) {
        ++s;
        --count;
        dropFirst = false;
      }
      read = reader.ReadUtf8Into(room, count, s, readEnd, produced, ascii) && IdentityOf(reader.fd(), id) &&
             SameFileState(id, identity);
      // A read from the middle of the character before starts at the wanted start itself.
      if (read && dropFirst && s == start) read = DropCharBefore(s);
      readStart = s;
    }
    reader.Close();
    // The display lines of the characters read, as the pane will build them.
    if (read && lines) lines->Build(room, static_cast<long long>(produced), (readStart - bom) / charSize);
    hold.lock();
    ok = read;
    state = State::Done;
    done.notify_all();
  }
}
