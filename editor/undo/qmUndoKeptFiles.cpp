// The old working files kept for undoing whole-file runs.
#include "qmUndoKeptFiles.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "FileState.h"
#include "korFileIO.h"
#include "qmFileChunks.h"

namespace {

// A spill is read back a block of this size at a time.
constexpr size_t kSpillBlock = size_t(1) << 20;

// f_bavail counts blocks of f_frsize bytes: 1000 blocks of 4096 give 4,096,000. A result of -1
// makes the callers skip their room checks.
long long FileSystemFreeSpace(int fd) {
  struct statvfs st {};
  if (::fstatvfs(fd, &st) != 0) return -1;
  return static_cast<long long>(st.f_bavail) * static_cast<long long>(st.f_frsize);
}

// Both multipliers are odd, so multiplying by them modulo 2^64 maps different values to different
// values.
constexpr uint64_t kSumMultiplier = 0x9E3779B97F4A7C15ull;
constexpr uint64_t kSumLaneMultiplier = 0x8CB92BA72F3D8DD7ull;

// The shift must stay between 1 and 63, since shifting a 64-bit value by 64 is undefined; the
// callers pass 31, 1, 9, 17 and 25.
uint64_t SumRotate(uint64_t v, int by) { return (v << by) | (v >> (64 - by)); }

uint64_t SumWord(const unsigned char* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

uint64_t SumMix(uint64_t h) {
  h ^= h >> 31;
  h *= kSumLaneMultiplier;
  h ^= h >> 29;
  h *= kSumMultiplier;
  h ^= h >> 32;
  return h;
}

uint64_t SumLane(uint64_t lane, const unsigned char* p) {
  return SumRotate(lane + SumWord(p) * kSumLaneMultiplier, 31) * kSumMultiplier;
}

}  // namespace

void qmUndoTextSum::Stripe(const unsigned char* p) {
  // Each lane takes its own 8 of the 32 bytes. The unrolled loop in Add must compute the same, or
  // the sum would depend on how the stream was cut.
  for (int i = 0; i < 4; ++i) lanes[i] = SumLane(lanes[i], p + 8 * i);
}

void qmUndoTextSum::Add(const char* bytes, size_t n) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes);
  total += n;
  // Bytes left over from the last call go first. After 20 bytes, a call with 30 uses 12 to fill
  // the stripe, mixes it, and leaves 18 in the tail.
  if (tailLen > 0) {
    const size_t k = std::min(n, sizeof tail - tailLen);
    std::memcpy(tail + tailLen, p, k);
    tailLen += k;
    p += k;
    n -= k;
    if (tailLen < sizeof tail) return;
    Stripe(tail);
    tailLen = 0;
  }
  // The lanes are kept in registers through a long run of stripes.
  uint64_t l0 = lanes[0], l1 = lanes[1], l2 = lanes[2], l3 = lanes[3];
  for (; n >= sizeof tail; p += sizeof tail, n -= sizeof tail) {
    l0 = SumLane(l0, p);
    l1 = SumLane(l1, p + 8);
    l2 = SumLane(l2, p + 16);
    l3 = SumLane(l3, p + 24);
  }
  lanes[0] = l0;
  lanes[1] = l1;
  lanes[2] = l2;
  lanes[3] = l3;
  if (n > 0) std::memcpy(tail, p, n);
  tailLen = n;
}

// Changes no member, so more bytes can be added afterwards. The length and the unfinished tail are
// mixed in here, not in Add.
uint64_t qmUndoTextSum::Value() const {
  uint64_t h = total * kSumMultiplier;
  for (int i = 0; i < 4; ++i) h = SumMix(h ^ SumRotate(lanes[i], 8 * i + 1));
  for (size_t i = 0; i < tailLen; ++i) h = (h ^ tail[i]) * kSumLaneMultiplier;
  return SumMix(h);
}

long long (*qmUndoKeptFiles::freeSpaceOf)(int fd) = FileSystemFreeSpace;
bool (*qmUndoKeptFiles::closeFile)(int fd) = kor::CloseDescriptor;

qmUndoKeptFiles::qmUndoKeptFiles() = default;

qmUndoKeptFiles::~qmUndoKeptFiles() { DropAll(); }

int32_t qmUndoKeptFiles::Keep(int fd, long long replacedBytes) {
  if (fd < 0 || files.size() >= kMaxKept) return 0;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) return 0;
  // Of a 1000-byte file, 499 replaced bytes are too few and 500 are enough.
  if (replacedBytes < 0 || replacedBytes * 2 < (long long)st.st_size) return 0;
  const long long room = freeSpaceOf(fd);
  // For 1000 bytes, 1999 free halves to 999 and is refused, while 2000 passes.
  if (room >= 0 && room / 2 < (long long)st.st_size) return 0;
  File f;
  // The duplicate stays open when the caller closes its own descriptor. Both share one file
  // offset, but ReadAt uses pread, which neither uses nor moves it.
  f.fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (f.fd < 0) return 0;
  f.state = st;
  f.id = nextId++;
  if (nextId <= 0) nextId = 1;
  try {
    // File has no destructor that closes descriptors, so when the vector cannot grow the duplicate
    // must be closed by hand.
    files.push_back(std::move(f));
  } catch (...) {
    ::close(f.fd);
    return 0;
  }
  return f.id;
}

// The pointer is good only until files gains or loses an entry.
const qmUndoKeptFiles::File* qmUndoKeptFiles::Find(int32_t id) const {
  for (const File& f : files)
    if (f.id == id) return &f;
  return nullptr;
}

bool qmUndoKeptFiles::Settle(int32_t id, int workingFd) {
  File* f = const_cast<File*>(Find(id));
  if (!f || f->settled) return false;
  struct stat now {}, working {};
  if (::fstat(f->fd, &now) != 0 || workingFd < 0 || ::fstat(workingFd, &working) != 0) return false;
  if (working.st_dev == now.st_dev && working.st_ino == now.st_ino) return false;
  // Losing its name changed the change time only; its bytes must be those the run read.
  if (now.st_dev != f->state.st_dev || now.st_ino != f->state.st_ino || now.st_size != f->state.st_size ||
      !SameFileTime(now.st_mtim, f->state.st_mtim))
    return false;
  // A spill noted nothing for is written as it is: empty.
  if (f->spillFd >= 0 && !f->spillOwed && ::fstat(f->spillFd, &f->spillState) != 0) return false;
  // The state is replaced only after the checks pass; a refused file stays unsettled, and Read and
  // ReadSpill turn it down.
  f->state = now;
  f->settled = true;
  return true;
}

bool qmUndoKeptFiles::AddSpill(int32_t id, int fd) {
  File* f = const_cast<File*>(Find(id));
  if (fd < 0) return false;
  const long long room = f ? freeSpaceOf(fd) : -1;
  // From here the descriptor belongs to this object, so a refusal must close it.
  if (!f || f->settled || f->spillFd >= 0 || (room >= 0 && room / 3 < (long long)f->state.st_size)) {
    ::close(fd);
    return false;
  }
  f->spillFd = fd;
  f->spillSize = 0;
  f->spillSum = qmUndoTextSum();
  f->spillOwed = false;
  return true;
}

bool qmUndoKeptFiles::HasSpill(int32_t id) const {
  const File* f = Find(id);
  return f && f->spillFd >= 0;
}

long long qmUndoKeptFiles::Spill(int32_t id, const char* bytes, long long len) {
  File* f = const_cast<File*>(Find(id));
  if (!f || f->settled || f->spillFd < 0 || len < 0) return -1;
  // Offsets follow from the lengths noted: 10 bytes and then 5 return 0 and 10 and leave spillSize
  // at 15. FillSpill must later get the bytes in this same order.
  const long long at = f->spillSize;
  f->spillSum.Add(bytes, size_t(len));
  f->spillSize += len;
  f->spillOwed = true;
  return at;
}

bool qmUndoKeptFiles::SpillOwed(int32_t id) const {
  const File* f = Find(id);
  return f && f->spillFd >= 0 && f->spillOwed;
}

bool qmUndoKeptFiles::FillSpill(int32_t id, const char* bytes, long long len) {
  File* f = const_cast<File*>(Find(id));
  if (!f || !f->settled || f->spillFd < 0 || !f->spillOwed || len < 0) return false;
  // The writer exists only while a fill is under way, so its absence marks the first call, which
  // also starts fillSum afresh.
  if (!f->spillWriter) {
    // The spill is written from its start, whatever an undo that did not complete left in it.
    if (::ftruncate(f->spillFd, 0) != 0) return false;
    try {
      f->spillWriter.reset(new qmChunkWriter(f->spillFd));
    } catch (const std::bad_alloc&) {
      return false;
    }
    if (!f->spillWriter->Init(true)) {
      f->spillWriter.reset();
      return false;
    }
    f->fillSum = qmUndoTextSum();
  }
  // Bytes beyond the noted length are refused before they are written, and fillSum takes only what
  // the writer accepted.
  if (f->spillWriter->Position() + len > f->spillSize || !f->spillWriter->Put(bytes, size_t(len))) return false;
  f->fillSum.Add(bytes, size_t(len));
  return true;
}

long long qmUndoKeptFiles::SpillFilled(int32_t id) const {
  const File* f = Find(id);
  if (!f || !f->spillOwed) return -1;
  return f->spillWriter ? f->spillWriter->Position() : 0;
}

qmUndoKeptFiles::FillEnd qmUndoKeptFiles::EndSpillFill(int32_t id) {
  File* f = const_cast<File*>(Find(id));
  if (!f || !f->spillOwed) return FillEnd::kOtherTexts;
  // Bytes were noted but none delivered, so the texts cannot match. A spill noted as empty needs
  // no writer and goes on to the size check.
  if (!f->spillWriter && f->spillSize > 0) return FillEnd::kOtherTexts;
  const long long filled = f->spillWriter ? f->spillWriter->Position() : 0;
  // The flush must come before fstat, because spillState is what Intact later compares the
  // finished spill with.
  const bool written = !f->spillWriter || f->spillWriter->Flush();
  FillEnd end = FillEnd::kDone;
  if (!written || ::fstat(f->spillFd, &f->spillState) != 0 || (long long)f->spillState.st_size != filled)
    end = FillEnd::kWriteFailed;
  else if (filled != f->spillSize || f->fillSum.Value() != f->spillSum.Value())
    end = FillEnd::kOtherTexts;
  if (end != FillEnd::kDone) {
    AbandonSpillFill(id);
    return end;
  }
  f->spillWriter.reset();
  f->spillOwed = false;
  return end;
}

void qmUndoKeptFiles::AbandonSpillFill(int32_t id) {
  File* f = const_cast<File*>(Find(id));
  if (!f || !f->spillOwed) return;
  // The writer ends before the file is cut, so none of its output can land after the cut.
  // spillOwed stays set, which lets a new fill begin.
  f->spillWriter.reset();
  if (::ftruncate(f->spillFd, 0) != 0) {
    // What is left is never read: the spill is written from its start again before it is.
  }
}

bool qmUndoKeptFiles::Intact(int32_t id) const {
  const File* f = Find(id);
  if (!f || !f->settled) return false;
  struct stat now {}, spill {};
  // An owed spill is not compared, as ReadSpill refuses it until it is filled.
  return ::fstat(f->fd, &now) == 0 && SameFileState(now, f->state) &&
         (f->spillFd < 0 || f->spillOwed ||
          (::fstat(f->spillFd, &spill) == 0 && SameFileState(spill, f->spillState)));
}

bool qmUndoKeptFiles::ReadAt(int fd, long long pos, long long len, char* out) {
  // pread may deliver fewer bytes than asked, so the loop goes on from what it has; a return of 0
  // means the file ended too early.
  for (long long got = 0; got < len;) {
    const ssize_t n = ::pread(fd, out + got, size_t(len - got), off_t(pos + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += n;
  }
  return true;
}

bool qmUndoKeptFiles::Read(int32_t id, long long pos, long long len, char* out) const {
  const File* f = Find(id);
  if (!f || !f->settled || pos < 0 || len < 0 || pos + len > (long long)f->state.st_size) return false;
  // Bytes read while the file was being changed are not taken either.
  return ReadAt(f->fd, pos, len, out) && Intact(id);
}

bool qmUndoKeptFiles::ReadSpill(int32_t id, long long pos, long long len, SpillWindow& window,
                                const char*& out) const {
  const File* f = Find(id);
  if (!f || !f->settled || f->spillFd < 0 || f->spillOwed || pos < 0 || len < 0 || pos + len > f->spillSize) return false;
  // Reads inside the window use bytes checked when they were loaded. The window notes no id, so it
  // must serve one spill only. With a first window of 1 MiB, 200 bytes at 1,048,500 would end past
  // 1,048,576, so a new block starts at 1,048,500.
  if (pos < window.at || pos + len > window.at + (long long)window.bytes.size()) {
    // The window moves on to a block from `pos`, its bytes taken only as the file was.
    const long long block = std::min(std::max<long long>(len, (long long)kSpillBlock), f->spillSize - pos);
    window.bytes.clear();
    try {
      window.bytes.resize(size_t(block));
    } catch (const std::bad_alloc&) {
      return false;
    }
    window.at = pos;
    if (!ReadAt(f->spillFd, pos, block, window.bytes.data()) || !Intact(id)) {
      // Emptying the window makes the next read load again instead of using bytes that failed the
      // check.
      window.bytes.clear();
      return false;
    }
  }
  // The pointer leads into the window and is lost when the window next moves.
  out = window.bytes.data() + (pos - window.at);
  return true;
}

void qmUndoKeptFiles::Close(File& f) {
  f.spillWriter.reset();  // its worker ends before the spill is closed
  (void)closeFile(f.fd);
  if (f.spillFd >= 0) (void)closeFile(f.spillFd);
  f.fd = f.spillFd = -1;
}

void qmUndoKeptFiles::Drop(int32_t id) {
  auto it = std::find_if(files.begin(), files.end(), [id](const File& f) { return f.id == id; });
  if (it == files.end()) return;
  Close(*it);
  files.erase(it);
}

void qmUndoKeptFiles::KeepOnly(const std::vector<int32_t>& live) {
  // Going from the end, an erase shifts only entries already looked at.
  for (size_t i = files.size(); i-- > 0;) {
    if (std::find(live.begin(), live.end(), files[i].id) != live.end()) continue;
    Close(files[i]);
    files.erase(files.begin() + long(i));
  }
}

void qmUndoKeptFiles::DropAll() {
  // Clearing the vector alone would leave the descriptors open, so each file is closed first.
  for (File& f : files) Close(f);
  files.clear();
}
