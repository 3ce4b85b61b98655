// The line index of a working file, and the line-terminator helpers of the document.
#include "qmLineIndex.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include "ByteChunks.h"
#include "ByteCount.h"
#include "LargePages.h"
#include "SimpleLogger.h"
#include "qmFile.h"
#include "qmUndoMemory.h"

namespace {
// Bytes of one code unit of the encoding, and whether its value byte comes last.
int UnitSize(qmFileEncoding e) {
  switch (e) {
    case qmENCODING_UTF16LE:
    case qmENCODING_UTF16BE: return 2;
    case qmENCODING_UTF32LE:
    case qmENCODING_UTF32BE: return 4;
    default: return 1;
  }
}
bool BigEndian(qmFileEncoding e) { return e == qmENCODING_UTF16BE || e == qmENCODING_UTF32BE; }
}  // namespace

void qmLineIndex::Attach(qmFile* f, int type, int bom) {
  file = f;
  eolType = type;
  bomSize = bom;
}

bool qmLineIndex::SetLineInfo(const ContentParserOutput& output) {
  info = output;
  moves.Reset();
  return info.IsOK();
}

namespace {
constexpr size_t kPage = 4096;
// Files from this length on have their table faulted in ahead, at most this far beyond the
// entries written, the worker told of the entries every so many of them.
constexpr long long kTableAheadMinFile = 64LL << 20;
constexpr size_t kTableAhead = size_t(4) << 20;
constexpr size_t kTableAheadEntries = 65536;
// Line starts picked from a block at a time before the sink hears them.
constexpr size_t kPicks = 1024;
// A scan of a one-byte-unit file from this many bytes on has its blocks read ahead by workers.
constexpr long long kReadAheadMin = 64LL << 20;
// At most this many workers, one fewer than the processor's threads; two slots a worker.
constexpr unsigned kReadAheadWorkers = 4;

// The blocks of a long scan, read ahead in file order by a few workers, each of which also
// lists the offsets just past every terminator of the block it read while the block is still
// in its cache, so that the scanning thread mostly reads the short lists. Each worker reads a
// block into a free slot of one room; the scanning thread takes the blocks in file order and
// gives each slot back when done with it. A block with more terminators than its list holds
// is handed over unlisted (the scanner walks its bytes itself).
class BlockReadAhead {
 public:
  struct Block {
    const unsigned char* data;
    ssize_t got;       // bytes read, or -1 with the read's errno in `error`
    int error;
    bool listed;       // `ends` holds every terminator of the block
    const uint32_t* ends;
    size_t count;
  };

  // Blocks of `block` bytes of [from, until) of `fd`; `term` is the terminator byte.
  BlockReadAhead(int fd, long long from, long long until, size_t block, unsigned char term)
      : fd(fd), from(from), until(until), block(block), listRoom(block / 16), term(term),
        blocks(static_cast<size_t>((until - from + static_cast<long long>(block) - 1) / static_cast<long long>(block))) {}
  ~BlockReadAhead() { Stop(); }
  BlockReadAhead(const BlockReadAhead&) = delete;
  BlockReadAhead& operator=(const BlockReadAhead&) = delete;

  // False on a processor of one thread, or when the room or the workers cannot be had (the
  // caller reads the blocks itself).
  bool Start() {
    const unsigned threads = std::thread::hardware_concurrency();
    if (threads < 2) return false;
    const unsigned count = std::min(threads - 1, kReadAheadWorkers);
    const size_t slotBytes = block + listRoom * sizeof(uint32_t);
    try {
      room.reset(new char[2 * count * slotBytes + kPage]);
      slots.resize(2 * count);
      char* at = room.get() + (kPage - reinterpret_cast<uintptr_t>(room.get()) % kPage) % kPage;
      for (Slot& s : slots) {
        s.data = reinterpret_cast<unsigned char*>(at);
        s.ends = reinterpret_cast<uint32_t*>(at + block);
        at += slotBytes;
      }
      for (unsigned k = 0; k < count; ++k) workers.emplace_back([this] { Work(); });
    } catch (const std::exception&) {
      Stop();
      return false;
    }
    return true;
  }

  // The next block in file order, once read; null after the last.
  const Block* Next() {
    if (taken >= blocks) return nullptr;
    Slot& s = slots[taken % slots.size()];
    std::unique_lock<std::mutex> hold(lock);
    ready.wait(hold, [&] { return s.block == taken; });
    return &s.out;
  }
  // The block from Next is done with: its slot takes another.
  void Release() {
    {
      std::lock_guard<std::mutex> hold(lock);
      ++taken;
    }
    freed.notify_one();
  }

 private:
  struct Slot {
    unsigned char* data = nullptr;
    uint32_t* ends = nullptr;
    size_t block = SIZE_MAX;  // the block it holds, once read
    Block out{};
  };

  void Work() {
    const qmByteChunks::PicksFn picks = qmByteChunks::Chosen();
    for (;;) {
      size_t b;
      {
        std::unique_lock<std::mutex> hold(lock);
        freed.wait(hold, [&] { return stopping || next >= blocks || next < taken + slots.size(); });
        if (stopping || next >= blocks) return;
        b = next++;
      }
      Slot& s = slots[b % slots.size()];
      const long long at = from + static_cast<long long>(b) * static_cast<long long>(block);
      const size_t want = static_cast<size_t>(std::min<long long>(static_cast<long long>(block), until - at));
      Block out{s.data, 0, 0, false, s.ends, 0};
      do out.got = ::pread(fd, s.data, want, static_cast<off_t>(at));
      while (out.got < 0 && errno == EINTR);
      if (out.got < 0) out.error = errno;
      if (out.got > 0) {
        long long quota = 0;
        size_t used = 0;
        out.count = picks(s.data, static_cast<size_t>(out.got), term, quota, 1, s.ends, listRoom, used);
        out.listed = used == static_cast<size_t>(out.got);
      }
      {
        std::lock_guard<std::mutex> hold(lock);
        s.out = out;
        s.block = b;
      }
      ready.notify_one();
    }
  }

  void Stop() {
    {
      std::lock_guard<std::mutex> hold(lock);
      stopping = true;
    }
    freed.notify_all();
    for (std::thread& t : workers) t.join();
    workers.clear();
  }

  const int fd;
  const long long from, until;
  const size_t block, listRoom;
  const unsigned char term;
  const size_t blocks;
  std::unique_ptr<char[]> room;
  std::vector<Slot> slots;
  std::vector<std::thread> workers;
  std::mutex lock;
  std::condition_variable ready, freed;
  size_t next = 0;   // the next block a worker takes (under lock)
  size_t taken = 0;  // blocks the scanner is done with (written under lock)
  bool stopping = false;
};
}  // namespace

long long qmLineIndex::BlockSize() const {
  long long len = file && file->IsOpened() ? file->Length() : -1;
  long long b = std::min(len + 2, kMaxBlock);
  b &= ~3LL;  // whole code units of every encoding
  return std::max(b, 4LL);
}

// Finds the line terminators of [from, to) (to = -1: end of file) and reports them to the sink:
//   sink.Quota()      how many of the coming terminators may pass with only a count;
//   sink.Skip(n)      n terminators passed;
//   sink.Line(start)  a reported terminator, with the offset where the next line begins;
//                     false stops the scan;
//   sink.Every()      the terminators from one reported to the next while its quota after
//                     each report stays Every() - 1.
// False on a read error or when the progress callback cancels.
template <typename Sink>
bool qmLineIndex::Scan(long long from, long long to, Sink& sink, bool reportProgress) {
  if (!file || !file->IsOpened()) return false;
  const qmFileEncoding enc = file->GetEncoding();
  const int u = UnitSize(enc);
  const bool be = BigEndian(enc);
  const unsigned char term = eolType == 2 ? 13 : 10;
  const long long total = file->Length();
  if (total < 0) return false;
  if (to < 0 || to > total) to = total;
  // Code units are aligned from the start of the file (the mark is whole units).
  long long pos = from;
  if (pos % u) pos += u - pos % u;
  const long long block = BlockSize();
  const int fd = file->fd();
  try {
    // Room for the block at a page boundary: the kernel copies into an aligned buffer several
    // times faster than into one a few bytes off.
    if (bufferSize < static_cast<size_t>(block) + kPage) {
      buffer.reset();
      bufferSize = 0;
      buffer.reset(new char[static_cast<size_t>(block) + kPage]);
      bufferSize = static_cast<size_t>(block) + kPage;
    }
  } catch (const std::bad_alloc& e) {
    SimpleLogger(__FILE__, __LINE__, true) << "line index: " << e.what() << std::endl;
    return false;
  }
  char* const data = buffer.get() + (kPage - reinterpret_cast<uintptr_t>(buffer.get()) % kPage) % kPage;
  long long quota = sink.Quota();
  const qmByteChunks::PicksFn picks = qmByteChunks::Chosen();
  uint32_t found[kPicks];
  // One terminator found; the line after it begins at `next`.
  auto hit = [&](long long next) __attribute__((always_inline)) {
    if (quota > 0) {
      --quota;
      sink.Skip(1);
      return true;
    }
    if (!sink.Line(next)) return false;
    quota = sink.Quota();
    return true;
  };
  const long long until = to % u ? to + (u - to % u) : to;  // units that start before `to`
  // The terminators of n bytes at `pos`, walked in the block: those the sink must see are picked
  // a run at a time while it keeps one spacing between them; the rest are only counted, 64
  // bytes at a time. False when the sink stops the scan.
  auto walk = [&](const unsigned char* b, size_t n, long long pos) {
    size_t i = 0;
    while (i < n) {
      const long long every = sink.Every();
      const long long before = quota;
      size_t used = 0;
      const size_t k = picks(b + i, n - i, term, quota, every, found, kPicks, used);
      if (k == 0) {
        sink.Skip(before - quota);
        i += used;
        continue;
      }
      sink.Skip(before);
      for (size_t j = 0;; ++j) {
        if (!sink.Line(pos + static_cast<long long>(i + found[j]))) return false;
        const long long next = sink.Quota();
        // A sink that changed its spacing (a table thinned to every tenth line) is walked on
        // from just past this line with its own quota.
        if (next != every - 1 || sink.Every() != every) {
          quota = next;
          i += found[j];
          break;
        }
        if (j + 1 == k) {
          sink.Skip(every - 1 - quota);
          i += used;
          break;
        }
        sink.Skip(every - 1);
      }
    }
    return true;
  };
  // The same from the list of a block's terminators (offsets just past each).
  auto walkListed = [&](const uint32_t* ends, size_t count, long long pos) {
    for (size_t j = 0; j < count;) {
      const size_t left = count - j;
      if (quota >= static_cast<long long>(left)) {
        quota -= static_cast<long long>(left);
        sink.Skip(static_cast<long long>(left));
        break;
      }
      if (quota > 0) {
        j += static_cast<size_t>(quota);
        sink.Skip(quota);
      }
      if (!sink.Line(pos + ends[j])) return false;
      ++j;
      quota = sink.Quota();
    }
    return true;
  };
  std::unique_ptr<BlockReadAhead> ahead;
  if (u == 1 && until - pos >= kReadAheadMin) {
    ahead = std::make_unique<BlockReadAhead>(fd, pos, until, static_cast<size_t>(block), term);
    if (!ahead->Start()) ahead.reset();
  }
  while (pos < until) {
    size_t want = static_cast<size_t>(std::min(block, until - pos));
    ssize_t got;
    const BlockReadAhead::Block* read = ahead ? ahead->Next() : nullptr;
    const char* p = data;
    if (read) {
      got = read->got;
      if (got < 0) {
        errno = read->error;
        return false;
      }
      p = reinterpret_cast<const char*>(read->data);
    } else {
      got = ::pread(fd, data, want, static_cast<off_t>(pos));
      if (got < 0) {
        if (errno == EINTR) continue;
        return false;
      }
    }
    if (got == 0) break;
    const size_t n = static_cast<size_t>(got) - static_cast<size_t>(got) % u;
    if (u == 1) {
      const unsigned char* b = reinterpret_cast<const unsigned char*>(p);
      if (!(read && read->listed ? walkListed(read->ends, read->count, pos) : walk(b, n, pos))) return true;
    } else {
      // The terminator is a whole unit: its value byte at the right place, the rest zero.
      const char* end = p + n;
      const size_t valueAt = be ? static_cast<size_t>(u - 1) : 0;
      for (const char* q = p; q < end && (q = static_cast<const char*>(std::memchr(q, term, end - q))) != nullptr; ++q) {
        size_t off = static_cast<size_t>(q - p);
        if (off % u != valueAt) continue;
        const char* unit = q - valueAt;
        bool whole = true;
        for (int k = 0; k < u; ++k) {
          if (static_cast<size_t>(k) != valueAt && unit[k] != 0) whole = false;
        }
        if (whole && !hit(pos + static_cast<long long>(unit - p) + u)) return true;
      }
    }
    if (read) {
      ahead->Release();
      // A short read ends the read-ahead: the rest is read here, from where it ended.
      if (static_cast<size_t>(got) < want) ahead.reset();
    }
    if (n == 0) break;  // a partial unit at the end of the file
    pos += static_cast<long long>(n);
    if (reportProgress && progress && !progress(pos, total)) {
      cancelled = true;
      return false;
    }
  }
  return true;
}

bool qmLineIndex::LineBeginsAt(long long offset) const {
  if (offset <= bomSize) return offset == bomSize;
  if (!file || !file->IsOpened()) return false;
  const qmFileEncoding enc = file->GetEncoding();
  const int u = UnitSize(enc);
  if (offset % u || offset > file->Length()) return false;
  unsigned char unit[4] = {};
  ssize_t got;
  do {
    got = ::pread(file->fd(), unit, static_cast<size_t>(u), static_cast<off_t>(offset - u));
  } while (got < 0 && errno == EINTR);
  if (got != u) return false;
  // The terminator is a whole unit: its value byte at the right place, the rest zero.
  const int valueAt = BigEndian(enc) ? u - 1 : 0;
  const unsigned char term = eolType == 2 ? 13 : 10;
  for (int k = 0; k < u; ++k)
    if (unit[k] != (k == valueAt ? term : 0)) return false;
  return true;
}

bool qmLineIndex::ParseContent(long long start) {
  if (!file || !file->IsOpened()) return false;
  Settle();
  cancelled = false;
  ContentParserOutput work;
  size_t wp = 0;
  long long line = 0;
  long long step = 1;
  long long parseFrom = start;
  try {
    if (info.IsOK() && info.offsets.front() < start) {
      size_t i = 1;
      while (i < info.offsets.size() && info.offsets[i] < start) ++i;
      wp = i - 1;
      step = info.step > 0 ? info.step : 1;
      line = static_cast<long long>(wp) * step;
      parseFrom = info.offsets[wp];
      work.offsets.assign(info.offsets.begin(), info.offsets.begin() + wp);
    }
    const long long length = file->Length();
    work.offsets.reserve(
        EntriesToReserve(wp, length > parseFrom ? length - parseFrom : 0, FileUnitSize(), step, maxEntries));
    // The table of a large file fills megabytes one entry after another.
    qmAdviseLargePages(work.offsets.data(), work.offsets.capacity() * sizeof(long long));
  } catch (const std::exception& e) {
    SimpleLogger("qmDoc", __LINE__, true) << "line index: " << e.what() << std::endl;
    return false;
  }
  std::vector<long long>& off = work.offsets;
  // The table of a large file is faulted in by a worker a little ahead of the entries, so that
  // the scan does not wait while the kernel clears each fresh page of it. The room ahead is kept
  // small: a file of long lines never fills the table.
  qmUndoFaultAhead tableAhead(kTableAhead);
  long long* const room = off.data() + off.size();
  // Only a table that can no longer move: one reserved whole.
  if (file->Length() >= kTableAheadMinFile && off.capacity() >= maxEntries)
    tableAhead.Start(room, (off.capacity() - off.size()) * sizeof(long long));
  off.push_back(parseFrom);  // the line that begins where parsing begins
  ++wp;
  struct Sink {
    std::vector<long long>& off;
    qmUndoFaultAhead& ahead;
    long long* const room;
    size_t& wp;
    long long& line;
    long long& step;
    const size_t max;
    const long long end;  // the file's length
    long long countdown;  // lines until the next multiple of the step, which gets an entry
    long long Quota() const { return countdown - 1; }
    long long Every() const { return step; }
    void Skip(long long n) {
      line += n;
      countdown -= n;
    }
    bool Line(long long lineStart) {
      ++line;
      countdown = step;
      if (wp == max) {
        // An empty last line at the end of the file needs no entry (its start is the parsed
        // end): a full table keeps its step when no more lines follow.
        if (lineStart >= end) return true;
        // Keep every tenth entry so that entry k is again line k * step.
        size_t j = 0;
        for (size_t k = 0; k < max; k += 10) off[j++] = off[k];
        off.resize(j);
        wp = j;
        step *= 10;
        countdown = step - line % step;
        if (countdown != step) return true;
      }
      off.push_back(lineStart);
      ++wp;
      if (wp % kTableAheadEntries == 0) TellFilled();
      return true;
    }
    // Out of line, so that Line stays small enough to be inlined into the scan.
    __attribute__((noinline)) void TellFilled() { ahead.Filled(size_t(off.data() + wp - room) * sizeof(long long)); }
  } sink{off, tableAhead, room, wp, line, step, maxEntries, file->Length(), step - line % step};
  bool ok = Scan(parseFrom, -1, sink, true);
  tableAhead.Stop();  // before the table moves
  if (!ok) {
    if (!cancelled) info.Clear();  // a read failed: no index
    return false;
  }
  // The room reserved ahead is given back when most of it is unused. Room never written holds no
  // memory, so a table that fills half of it or more stays where it is: a copy would cost time
  // and, while it lasts, the memory of both tables.
  if (off.size() < off.capacity() / 2) off.shrink_to_fit();
  work.filePath = file->GetPath();
  work.parsedEnd = file->Length();
  work.lineCount = line;
  work.step = step;
  info = std::move(work);
  return true;
}

size_t qmLineIndex::EntriesToReserve(size_t kept, long long bytes, int unit, long long step, size_t max) {
  // Text lines are seldom shorter than this many units on average: a file of shorter lines
  // grows its table a few times as it fills.
  constexpr long long kUnitsPerLineGuess = 8;
  constexpr long long kLeast = 1024;
  const long long units = std::max(0LL, bytes) / std::max(1, unit);
  const long long every = std::max(1LL, step);
  const long long possible = units / every + 2;  // each unit can end at most one line
  const long long guess = std::max(kLeast, units / (kUnitsPerLineGuess * every) + 2);
  const long long room = std::min(possible, guess);
  return static_cast<size_t>(std::min<long long>(static_cast<long long>(max), static_cast<long long>(kept) + room));
}

long long qmLineIndex::NumberOfLines(long long from, long long to) {
  if (from >= to) return 0;
  struct Counter {
    long long count = 0;
    long long Quota() const { return LLONG_MAX; }
    long long Every() const { return 1; }
    void Skip(long long n) { count += n; }
    bool Line(long long) {
      ++count;
      return true;
    }
  } counter;
  Scan(from, to, counter, false);
  return counter.count;
}

long long qmLineIndex::OffsetOfLine(long long from, long long count) {
  if (count <= 0) return from;
  struct Finder {
    long long wanted;
    long long seen = 0;
    long long result = -1;
    long long Quota() const { return wanted - 1 - seen; }
    long long Every() const { return 1; }
    void Skip(long long n) { seen += n; }
    bool Line(long long lineStart) {
      ++seen;
      result = lineStart;
      return false;
    }
  } finder{count};
  Scan(from, -1, finder, false);
  return finder.result;
}

long long qmLineIndex::GetLineFromOffset(long long offset) {
  if (offset <= bomSize) return 0;
  if (!info.IsOK() && !ParseContent(bomSize)) return -1;
  if (offset >= info.parsedEnd) return info.lineCount;
  const size_t n = Entries();
  const long long step = info.step > 0 ? info.step : 1;
  // The first entry not before the offset, the entries taken where they now stand.
  size_t lo = 0, hi = n;
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (Entry(mid) < offset)
      lo = mid + 1;
    else
      hi = mid;
  }
  long long k = static_cast<long long>(lo);
  if (lo < n && Entry(lo) == offset) return k * step;
  k = k > 0 ? k - 1 : 0;
  if (step < 2) return k;
  return k * step + NumberOfLines(Entry(static_cast<size_t>(k)), offset);
}

long long qmLineIndex::GetOffsetOfLine(long long line, bool estimate) {
  if (line < 1) return bomSize;
  if (!info.IsOK() && !ParseContent(bomSize)) return -1;
  if (line > info.lineCount) return info.parsedEnd;
  const long long n = static_cast<long long>(Entries());
  const long long step = info.step > 0 ? info.step : 1;
  if (step == 1) return line < n ? Entry(static_cast<size_t>(line)) : info.parsedEnd;
  const long long k = line / step;
  const long long r = line % step;
  if (k >= n) return info.parsedEnd;
  const long long at = Entry(static_cast<size_t>(k));
  if (!estimate) {
    const long long found = OffsetOfLine(at, r);
    return found < 0 ? info.parsedEnd : found;
  }
  const long long next = k + 1 < n ? Entry(static_cast<size_t>(k + 1)) : info.parsedEnd;
  return at + r * (next - at) / step;
}

bool qmLineIndex::AdjustParsedLines(long long pos, long long byteDelta) {
  if (!info.IsOK()) return false;
  // The byte before `pos` is not edited, so a line that starts at `pos` still starts there. The
  // entries after it move with the edit; one a removal would carry to `pos` or before stood
  // inside the removed bytes and goes, so the entries stay in order and the ones inside the
  // edited text are made again from it.
  // The file object knows its length: every write through it keeps that length, and a change
  // made behind it (a sort, a replace-all, a save) tells it to ask the file system again.
  if (byteDelta == 0) {
    info.parsedEnd = file && file->IsOpened() ? file->Length() : -1;
    return true;
  }
  const size_t n = Entries();
  // The first entry after `pos`, then the first one the edit leaves after it.
  auto firstFrom = [&](size_t lo, auto after) {
    size_t hi = n;
    while (lo < hi) {
      const size_t mid = lo + (hi - lo) / 2;
      if (!after(Entry(mid)))
        lo = mid + 1;
      else
        hi = mid;
    }
    return lo;
  };
  const size_t from = firstFrom(0, [&](long long e) { return e > pos; });
  const size_t kept = byteDelta < 0 ? firstFrom(from, [&](long long e) { return e + byteDelta > pos; }) : from;
  moves.Edit(info.offsets, from, byteDelta, kept - from);
  info.parsedEnd = file && file->IsOpened() ? file->Length() : -1;
  return true;
}

bool qmLineIndex::ReplacedBytes(long long start, long long oldEnd, long long newEnd, long long oldLength) {
  Settle();
  // The file object's own length, which every write through it keeps (see AdjustParsedLines).
  const long long length = file && file->IsOpened() ? file->Length() : -1;
  const long long delta = newEnd - oldEnd;
  std::vector<long long>& off = info.offsets;
  const bool usable = info.IsOK() && info.step == 1 && info.parsedEnd == oldLength &&
                      info.lineCount + 1 == static_cast<long long>(off.size()) && start >= bomSize &&
                      start <= oldEnd && start <= newEnd && oldEnd <= oldLength && length == oldLength + delta;
  if (!usable) {
    info.Clear();
    return false;
  }
  // A terminator is one code unit, so whether a line begins at a position depends only on the
  // unit just before it. Entries up to `start` follow units before the edit; entries at or past
  // oldEnd + one unit follow units after it. The ones between are found in the new bytes.
  const long long unit = UnitSize(file->GetEncoding());
  const auto from = std::upper_bound(off.begin(), off.end(), start);
  const auto to = std::lower_bound(from, off.end(), oldEnd + unit);
  struct Collector {
    std::vector<long long> starts;
    long long Quota() const { return 0; }
    long long Every() const { return 1; }
    void Skip(long long) {}
    bool Line(long long lineStart) {
      starts.push_back(lineStart);
      return true;
    }
  } found;
  try {
    if (newEnd > start && !Scan(start, newEnd, found, false)) {
      info.Clear();
      return false;
    }
    const size_t head = static_cast<size_t>(from - off.begin());
    const size_t tail = static_cast<size_t>(off.end() - to);
    if (head + found.starts.size() + tail > maxEntries) {
      // A full parse would keep every tenth entry or more sparsely.
      info.Clear();
      return false;
    }
    if (delta != 0)
      for (auto it = to; it != off.end(); ++it) *it += delta;
    const size_t at = head;
    off.erase(from, to);
    off.insert(off.begin() + static_cast<std::ptrdiff_t>(at), found.starts.begin(), found.starts.end());
  } catch (const std::bad_alloc& e) {
    SimpleLogger(__FILE__, __LINE__, true) << "line index: " << e.what() << std::endl;
    info.Clear();
    return false;
  }
  info.lineCount = static_cast<long long>(off.size()) - 1;
  info.parsedEnd = length;
  return true;
}

bool qmLineIndex::Build(const wxString& path, qmFileEncoding encoding, int eolType, int bomSize,
                        ContentParserOutput& out, Progress progress, size_t maxEntries) {
  qmFile f;
  if (!f.Open(path.wc_str(), wxFile::read)) return false;
  f.SetEncoding(encoding);
  qmLineIndex index;
  index.Attach(&f, eolType, bomSize);
  index.SetProgress(std::move(progress));
  index.maxEntries = std::max<size_t>(maxEntries, 10);
  if (!index.ParseContent(bomSize)) return false;
  out = std::move(index.info);
  return true;
}

void qmLineIndex::GetEOLMarker(std::vector<wchar_t>& text) const {
  switch (eolType) {
    case 0: text.insert(text.begin(), {L'\r', L'\n', L'\0'}); break;
    case 2: text.insert(text.begin(), {L'\r', L'\0'}); break;
    default: text.insert(text.begin(), {L'\n', L'\0'}); break;
  }
}

void qmLineIndex::GetEOLMarkerLean(std::vector<wchar_t>& text) const {
  if (eolType == 2)
    text.insert(text.begin(), {L'\r', L'\0'});
  else
    text.insert(text.begin(), {L'\n', L'\0'});
}

long long qmLineIndex::CountReturns(const wchar_t* text, long long count) const {
  if (!text || count <= 0) return 0;
  return CountWide(text, count, eolType == 2 ? L'\r' : L'\n');
}

int qmLineIndex::FileUnitSize() const { return file ? UnitSize(file->GetEncoding()) : 1; }

unsigned qmLineIndex::FileUnitAt(const char* p, int unit) const {
  const unsigned char* b = reinterpret_cast<const unsigned char*>(p);
  const bool be = BigEndian(file->GetEncoding());
  unsigned value = 0;
  for (int k = 0; k < unit; ++k) value |= unsigned(b[be ? unit - 1 - k : k]) << (8 * k);
  return value;
}

long long qmLineIndex::CountReturns(const char* text, long long count) const {
  if (!text || count <= 0) return 0;
  const int unit = FileUnitSize();
  if (unit > 1) {
    // Only whole units count, as the index counts them: a character that holds the
    // terminator's byte beside others is none.
    const unsigned term = eolType == 2 ? 13 : 10;
    long long returns = 0;
    for (long long i = 0; i + unit <= count; i += unit) returns += FileUnitAt(text + i, unit) == term;
    return returns;
  }
  // Sixteen bytes a step: the texts counted here are mostly a line or a few long, where a search
  // call for each terminator costs more than the count.
  return (long long)CountByte(reinterpret_cast<const unsigned char*>(text), size_t(count),
                              eolType == 2 ? '\r' : '\n');
}
