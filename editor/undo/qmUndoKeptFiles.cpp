// The old working files kept for undoing whole-file runs.
#include "qmUndoKeptFiles.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

#include "qmFileChunks.h"

namespace {

// A spill is read back a block of this size at a time.
constexpr size_t kSpillBlock = size_t(1) << 20;

bool KeptSameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The same file with the same bytes: any write changes its modification time, any change of its
// links or attributes its change time, which no program can set back.
bool KeptSameState(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_nlink == b.st_nlink &&
         KeptSameTime(a.st_mtim, b.st_mtim) && KeptSameTime(a.st_ctim, b.st_ctim);
}

long long FileSystemFreeSpace(int fd) {
  struct statvfs st {};
  if (::fstatvfs(fd, &st) != 0) return -1;
  return static_cast<long long>(st.f_bavail) * static_cast<long long>(st.f_frsize);
}

}  // namespace

long long (*qmUndoKeptFiles::freeSpaceOf)(int fd) = FileSystemFreeSpace;

qmUndoKeptFiles::qmUndoKeptFiles() = default;

qmUndoKeptFiles::~qmUndoKeptFiles() { DropAll(); }

int32_t qmUndoKeptFiles::Keep(int fd, long long replacedBytes) {
  if (fd < 0 || files.size() >= kMaxKept) return 0;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) return 0;
  if (replacedBytes < 0 || replacedBytes * 2 < (long long)st.st_size) return 0;
  const long long room = freeSpaceOf(fd);
  if (room >= 0 && room / 2 < (long long)st.st_size) return 0;
  File f;
  f.fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (f.fd < 0) return 0;
  f.state = st;
  f.id = nextId++;
  if (nextId <= 0) nextId = 1;
  try {
    files.push_back(std::move(f));
  } catch (...) {
    ::close(f.fd);
    return 0;
  }
  return f.id;
}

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
      !KeptSameTime(now.st_mtim, f->state.st_mtim))
    return false;
  if (f->spillWriter) {
    // The spill is complete once its writer wrote everything put and ended.
    const bool written = !f->spillFailed && f->spillWriter->Flush();
    f->spillSize = f->spillWriter->Position();
    f->spillWriter.reset();
    if (!written || ::fstat(f->spillFd, &f->spillState) != 0 || (long long)f->spillState.st_size != f->spillSize) {
      f->spillFailed = true;
      return false;
    }
  }
  f->state = now;
  f->settled = true;
  return true;
}

bool qmUndoKeptFiles::AddSpill(int32_t id, int fd) {
  File* f = const_cast<File*>(Find(id));
  if (fd < 0) return false;
  const long long room = f ? freeSpaceOf(fd) : -1;
  if (!f || f->settled || f->spillFd >= 0 || (room >= 0 && room / 3 < (long long)f->state.st_size)) {
    ::close(fd);
    return false;
  }
  try {
    f->spillWriter.reset(new qmChunkWriter(fd));
  } catch (const std::bad_alloc&) {
    ::close(fd);
    return false;
  }
  if (!f->spillWriter->Init(true)) {
    f->spillWriter.reset();
    ::close(fd);
    return false;
  }
  f->spillFd = fd;
  f->spillSize = 0;
  f->spillFailed = false;
  return true;
}

bool qmUndoKeptFiles::HasSpill(int32_t id) const {
  const File* f = Find(id);
  return f && f->spillFd >= 0;
}

bool qmUndoKeptFiles::SpillFailed(int32_t id) const {
  const File* f = Find(id);
  return f && f->spillFd >= 0 && f->spillFailed;
}

long long qmUndoKeptFiles::Spill(int32_t id, const char* bytes, long long len) {
  File* f = const_cast<File*>(Find(id));
  if (!f || f->settled || !f->spillWriter || f->spillFailed || len < 0) return -1;
  const long long at = f->spillWriter->Position();
  if (!f->spillWriter->Put(bytes, size_t(len))) {
    f->spillFailed = true;
    return -1;
  }
  return at;
}

bool qmUndoKeptFiles::Intact(int32_t id) const {
  const File* f = Find(id);
  if (!f || !f->settled) return false;
  struct stat now {}, spill {};
  return ::fstat(f->fd, &now) == 0 && KeptSameState(now, f->state) &&
         (f->spillFd < 0 || (::fstat(f->spillFd, &spill) == 0 && KeptSameState(spill, f->spillState)));
}

bool qmUndoKeptFiles::ReadAt(int fd, long long pos, long long len, char* out) {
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
  if (!f || !f->settled || f->spillFd < 0 || pos < 0 || len < 0 || pos + len > f->spillSize) return false;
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
      window.bytes.clear();
      return false;
    }
  }
  out = window.bytes.data() + (pos - window.at);
  return true;
}

void qmUndoKeptFiles::Close(File& f) {
  f.spillWriter.reset();  // its worker ends before the spill is closed
  ::close(f.fd);
  if (f.spillFd >= 0) ::close(f.spillFd);
  f.fd = f.spillFd = -1;
}

void qmUndoKeptFiles::Drop(int32_t id) {
  auto it = std::find_if(files.begin(), files.end(), [id](const File& f) { return f.id == id; });
  if (it == files.end()) return;
  Close(*it);
  files.erase(it);
}

void qmUndoKeptFiles::KeepOnly(const std::vector<int32_t>& live) {
  for (size_t i = files.size(); i-- > 0;) {
    if (std::find(live.begin(), live.end(), files[i].id) != live.end()) continue;
    Close(files[i]);
    files.erase(files.begin() + long(i));
  }
}

void qmUndoKeptFiles::DropAll() {
  for (File& f : files) Close(f);
  files.clear();
}
