// Replacing a file's contents through a temporary file and a rename.
#include "korSafeFile.h"

#include "korFileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace kor {

namespace {

// The process's file mode mask, read once from /proc/self/status. It is never set here:
// setting it, even for a moment, would change the mode of files other threads create.
mode_t ReadUmask() {
  mode_t mask = 022;
  if (FILE* f = std::fopen("/proc/self/status", "re")) {
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
      unsigned value = 0;
      if (std::sscanf(line, "Umask: %o", &value) == 1) {
        mask = static_cast<mode_t>(value & 0777);
        break;
      }
    }
    std::fclose(f);
  }
  return mask;
}

// Flushes the folder of `path`, so that a rename in it survives a crash.
void SyncFolder(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

// Copies the extended attributes of the file at `from` (POSIX ACLs among them) to `to`. An
// attribute the file system or our rights refuse is left out; the others are still copied.
void CopyAttributes(const std::string& from, int to) {
  ssize_t size = ::listxattr(from.c_str(), nullptr, 0);
  if (size <= 0) return;
  std::vector<char> names(static_cast<size_t>(size));
  size = ::listxattr(from.c_str(), names.data(), names.size());
  if (size <= 0) return;
  std::vector<char> value;
  for (const char* name = names.data(); name < names.data() + size; name += std::strlen(name) + 1) {
    ssize_t length = ::getxattr(from.c_str(), name, nullptr, 0);
    if (length < 0) continue;
    value.resize(static_cast<size_t>(length) + 1);
    length = ::getxattr(from.c_str(), name, value.data(), value.size());
    if (length < 0) continue;
    (void)::fsetxattr(to, name, value.data(), static_cast<size_t>(length), 0);
  }
}

// Puts the file at `from` in the place of the existing file `to` and removes the old one.
// Renamed over an existing file, a file whose bytes are not on the disk yet makes ext4 start
// writing all of them back at once, and the rename waits for that (a second or more for a
// file of gigabytes); files that trade places are left to the usual write-back. Either name
// holds one of the two files at every moment. False, with nothing changed, where the file
// system cannot exchange files.
bool ExchangeWith(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) != 0) return false;
  (void)::unlink(from.c_str());
  return true;
}

// The pattern for mkostemp of a hidden new file beside `target`, in the same folder.
std::string TempNameBeside(const std::string& target) {
  const size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  return dir + "." + target.substr(slash == std::string::npos ? 0 : slash + 1) + ".new-XXXXXX";
}

// Gives the finished file at `from` the name `to` unless `to` already names something (then
// false, errno EEXIST, and `from` is left). Where the file system cannot rename without
// replacing, a hard link takes the name, which fails the same way on a taken name.
bool PlaceWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  (void)::unlink(from.c_str());
  return true;
}

}  // namespace

mode_t ProcessUmask() {
  static const mode_t mask = ReadUmask();
  return mask;
}

std::string ResolveTarget(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    std::vector<char> buf(PATH_MAX + 1);
    const ssize_t n = readlink(current.c_str(), buf.data(), PATH_MAX);
    if (n <= 0) return current;
    std::string target(buf.data(), static_cast<size_t>(n));
    if (target[0] != '/') {
      const size_t slash = current.rfind('/');
      target = (slash == std::string::npos ? std::string() : current.substr(0, slash + 1)) + target;
    }
    current = target;
  }
  return current;
}

namespace {
// Hands the bytes of fd from `done` to `upTo` to the disk without waiting for them, once a run
// worth a disk request has gathered: the copy and the disk then work at the same time, and the
// flush that makes the file durable finds most of it written.
// Bytes gathered before the kernel is given a hint for them: a run worth a disk request.
constexpr unsigned long long kHintRun = 8ull << 20;

void StartWriting(int fd, unsigned long long& done, unsigned long long upTo) {
  if (fd < 0 || upTo < done + kHintRun) return;
  (void)::sync_file_range(fd, off_t(done), off_t(upTo - done), SYNC_FILE_RANGE_WRITE);
  done = upTo;
}

// The page-cache state of a run of a file, as the kernel's cachestat call reports it (the
// system headers of older releases do not declare it; its number is the same everywhere).
struct CacheRange {
  uint64_t offset;
  uint64_t length;
};
struct CacheState {
  uint64_t cached;
  uint64_t dirty;
  uint64_t writeback;
  uint64_t evicted;
  uint64_t recentlyEvicted;
};
constexpr long kCacheStatCall = 451;

// Lets the cached pages of the bytes of fd from `done` to `upTo` go once a run of kHintRun has
// gathered, where the kernel tells that none of them waits to be written: asked to drop a page
// that does, it would start writing it first, bytes the caller is about to throw away. Where
// the call is missing nothing is let go (the pages go with the file).
void ReleaseClean(int fd, unsigned long long& done, unsigned long long upTo) {
  if (fd < 0 || upTo < done + kHintRun) return;
  CacheRange range{done, upTo - done};
  CacheState state{};
  if (::syscall(kCacheStatCall, fd, &range, &state, 0) == 0 && state.dirty == 0 && state.writeback == 0)
    (void)::posix_fadvise(fd, off_t(done), off_t(upTo - done), POSIX_FADV_DONTNEED);
  done = upTo;
}
}  // namespace

// The worker of StartWriteBack and ReleaseReadPages. It takes the latest of the positions posted
// and gives the kernel its hints for what has gathered since its last ones; it never writes,
// reads or changes a byte of either file.
class ReplacementFile::Hints {
 public:
  explicit Hints(int out) : out_(out) {}
  ~Hints() { Stop(); }
  // False when no worker can be had.
  bool Start() {
    try {
      worker_ = std::thread([this] { Run(); });
      return true;
    } catch (const std::system_error&) {
      return false;
    }
  }
  // The worker is woken only when a run has gathered for it: a caller posts after every piece
  // it writes, thousands of times a gigabyte, and a wake each time cost a switch to the worker
  // and back for nothing. A worker busy with its last hints finds the new positions when it
  // looks again.
  void Post(unsigned long long written, int in, unsigned long long read) {
    bool due;
    {
      std::lock_guard<std::mutex> lock(lock_);
      if (written > written_) written_ = written;
      if (in >= 0) {
        in_ = in;
        if (read > read_) read_ = read;
      }
      due = Due();
    }
    if (due) wake_.notify_one();
  }
  // Waits for the hint being given, if any; the rest are not needed any more.
  void Stop() {
    {
      std::lock_guard<std::mutex> lock(lock_);
      stop_ = true;
    }
    wake_.notify_one();
    if (worker_.joinable()) worker_.join();
  }

 private:
  // Whether a run has gathered to be handed to the disk or let go (the lock held).
  bool Due() const {
    return written_ >= writtenBack_ + kHintRun || (in_ >= 0 && read_ >= released_ + kHintRun);
  }

  void Run() {
    std::unique_lock<std::mutex> lock(lock_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || Due(); });
      if (stop_) return;
      unsigned long long writtenBack = writtenBack_, released = released_;
      const unsigned long long written = written_, read = read_;
      const int in = in_;
      lock.unlock();
      StartWriting(out_, writtenBack, written);
      ReleaseClean(in, released, read);
      lock.lock();
      writtenBack_ = writtenBack;
      released_ = released;
    }
  }

  const int out_;
  std::mutex lock_;
  std::condition_variable wake_;
  std::thread worker_;
  unsigned long long written_ = 0, writtenBack_ = 0;
  int in_ = -1;
  unsigned long long read_ = 0, released_ = 0;
  bool stop_ = false;
};

ReplacementFile::ReplacementFile() = default;
ReplacementFile::~ReplacementFile() { Discard(); }

void ReplacementFile::StopHints() { hints_.reset(); }

void ReplacementFile::StartWriteBack(unsigned long long written) {
  if (fd_ < 0) return;
  if (!hints_ && written >= writtenBack_ + kHintRun) {
    std::unique_ptr<Hints> hints(new Hints(fd_));
    if (hints->Start()) hints_ = std::move(hints);
  }
  if (hints_) {
    hints_->Post(written, -1, 0);
  } else {
    StartWriting(fd_, writtenBack_, written);  // no worker: here
  }
}

void ReplacementFile::ReleaseReadPages(int fd, unsigned long long read) {
  if (hints_) hints_->Post(0, fd, read);
}

void ReplacementFile::Reserve(unsigned long long bytes) {
  if (fd_ < 0 || bytes == 0 || bytes > static_cast<unsigned long long>(LLONG_MAX)) return;
  // The file's length stays what is written; the room lies beyond it until then.
  if (::fallocate(fd_, FALLOC_FL_KEEP_SIZE, 0, off_t(bytes)) == 0) {
    reserved_ = true;
    return;
  }
  // A file system that ran out part-way may hold some of the room: given back.
  reserved_ = true;
  GiveBackReserve();
}

void ReplacementFile::GiveBackReserve() {
  if (!reserved_ || fd_ < 0) return;
  reserved_ = false;
  // Cut at its own length, a file gives back the blocks taken beyond it.
  struct stat st {};
  if (::fstat(fd_, &st) == 0) (void)::ftruncate(fd_, st.st_size);
}

bool ReplacementFile::Create(const wxString& target) {
  Discard();
  if (target.empty()) {
    errno = ENOENT;
    return false;
  }
  target_ = ResolveTarget(std::string(target.utf8_str()));
  temp_ = TempNameBeside(target_);
  writtenBack_ = 0;
  reserved_ = false;
  fd_ = ::mkostemp(&temp_[0], O_CLOEXEC);
  if (fd_ < 0) {
    temp_.clear();
    return false;
  }
  struct stat st {};
  inPlace_ = ::stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 1;
  return true;
}

bool RewriteInPlace(int in, long long size, const std::string& target, const CopyStep& step) {
  const int out = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
  if (out < 0) return false;
  bool ok = true;
  struct stat old {};
  struct statvfs fs {};
  if (::fstat(out, &old) != 0) {
    ok = false;
  } else if (size > old.st_size && ::fstatvfs(out, &fs) == 0 &&
             static_cast<long long>(fs.f_bavail) * static_cast<long long>(fs.f_frsize) < size - old.st_size) {
    errno = ENOSPC;
    ok = false;
  }
  // The file is cut to what was copied (a source may have told its size wrong).
  unsigned long long copied = 0, writtenBack = 0;
  const CopyStep counting = [&](unsigned long long done) {
    copied = done;
    StartWriting(out, writtenBack, done);
    return !step || step(done);
  };
  ok = ok && kor::CopyToEnd(in, out, 1 << 20, counting) && ::ftruncate(out, off_t(copied)) == 0 &&
       ::fsync(out) == 0;
  const int saved = errno;
  if (::close(out) != 0 && ok) return false;
  errno = saved;
  return ok;
}

bool ReplacementFile::CopyBackInPlace() {
  // The new bytes are complete in the temporary file; they are copied over the old file's own
  // bytes, so that every link to it sees them.
  struct stat now {};
  if (::fstat(fd_, &now) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0) return false;
  return RewriteInPlace(fd_, now.st_size, target_);
}

bool ReplacementFile::TakeFile(const std::string& path) {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  // Opened before the rename, and checked to be the file the new name then holds.
  const int taken = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (taken < 0) return false;
  struct stat st {}, now {};
  if (::fstat(taken, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
    ::close(taken);
    errno = EINVAL;
    return false;
  }
  // Renamed over an existing name (the empty file that holds the new file's name), ext4 starts
  // writing the whole taken file back and the rename waits for that (see ExchangeWith): the file
  // goes to a free name beside it where the file system can make sure the name is free, and the
  // empty file is removed; elsewhere it is renamed over the empty file.
  const std::string freeName = temp_ + "t";
  if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, freeName.c_str(), RENAME_NOREPLACE) == 0) {
    (void)::unlink(temp_.c_str());
    temp_ = freeName;
  } else if (::rename(path.c_str(), temp_.c_str()) != 0) {
    const int saved = errno;
    ::close(taken);
    errno = saved;
    return false;
  }
  if (::lstat(temp_.c_str(), &now) != 0 || now.st_ino != st.st_ino || now.st_dev != st.st_dev) {
    ::close(taken);
    errno = EINVAL;
    return false;
  }
  StopHints();
  ::close(fd_);  // the room it held goes with it
  fd_ = taken;
  writtenBack_ = 0;
  reserved_ = false;
  return true;
}

bool ReplacementFile::Commit() {
  StopHints();
  if (fd_ < 0) return false;
  struct stat old {};
  const bool existed = ::stat(target_.c_str(), &old) == 0;
  mode_t mode;
  if (useMode_) {
    mode = mode_;
  } else if (existed) {
    mode = old.st_mode & 07777;
  } else {
    mode = 0666 & ~ProcessUmask();
  }
  if (existed && inPlace_ && old.st_nlink > 1) {
    // A file with other hard links keeps its inode: links, owner, mode and attributes stay.
    bool ok = CopyBackInPlace();
    const int saved = errno;
    Discard();
    errno = saved;
    return ok;
  }
  GiveBackReserve();
  bool ok = ::fchmod(fd_, mode) == 0;
  // Another owner can only be kept by a privileged process; the file stays ours otherwise.
  if (ok && existed && (old.st_uid != geteuid() || old.st_gid != getegid()))
    (void)!::fchown(fd_, old.st_uid, old.st_gid);
  if (ok && existed) CopyAttributes(target_, fd_);
  // One flush makes the bytes, the mode and the attributes durable together.
  ok = ok && (skipFlush_ || ::fsync(fd_) == 0);
  if (::close(fd_) != 0) ok = false;
  fd_ = -1;
  // The old file gives its storage back after the replacement, not while it is replaced.
  const int held = ok && existed ? HoldUntilReplaced(target_) : -1;
  if (ok && skipFlush_ && existed && S_ISREG(old.st_mode) && ExchangeWith(temp_, target_)) {
    temp_.clear();
    (void)CloseDescriptor(held);
    return true;
  }
  if (ok && ::rename(temp_.c_str(), target_.c_str()) == 0) {
    temp_.clear();
    (void)CloseDescriptor(held);
    if (!skipFlush_) SyncFolder(target_);
    return true;
  }
  (void)CloseDescriptor(held);
  const int saved = errno;  // the caller reports why the write failed
  Discard();
  errno = saved;
  return false;
}

void ReplacementFile::Discard() {
  StopHints();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  reserved_ = false;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

namespace {

bool WriteReplacing(const wxString& path, const void* data, size_t size, bool flush) {
  ReplacementFile file;
  if (!file.Create(path)) return false;
  if (!flush) file.SkipFlush();
  if (!kor::WriteAll(file.fd(), data, size)) {
    const int saved = errno;
    file.Discard();
    errno = saved;
    return false;
  }
  return file.Commit();
}

}  // namespace

bool WriteFileReplacing(const wxString& path, const void* data, size_t size) {
  return WriteReplacing(path, data, size, true);
}

bool WriteFileReplacingUnflushed(const wxString& path, const void* data, size_t size) {
  return WriteReplacing(path, data, size, false);
}

HiddenNewFiles WriteNewFilesHidden(const std::vector<NewFile>& files) {
  const size_t n = files.size();
  HiddenNewFiles hidden;
  hidden.result.assign(n, 0);
  hidden.modifiedNs.assign(n, 0);
  hidden.temps.resize(n);
  hidden.fds.assign(n, -1);
  const mode_t mode = 0666 & ~ProcessUmask();
  // Every file is written before any is flushed: the disk gets all of them at once, and the
  // first flush's journal commit carries the others, whose flushes then find little to do.
  for (size_t i = 0; i < n; ++i) {
    std::string& temp = hidden.temps[i];
    int& fd = hidden.fds[i];
    temp = TempNameBeside(files[i].path);
    fd = ::mkostemp(&temp[0], O_CLOEXEC);
    struct stat st {};
    if (fd < 0) {
      hidden.result[i] = errno ? errno : EIO;
      temp.clear();
    } else if (!WriteAll(fd, files[i].data, files[i].size) || ::fchmod(fd, mode) != 0 || ::fstat(fd, &st) != 0) {
      hidden.result[i] = errno ? errno : EIO;
    } else {
      // Neither the flush, the mode nor the new name changes it.
      hidden.modifiedNs[i] = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
      (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
  }
  return hidden;
}

std::vector<int> PlaceNewFiles(const std::vector<NewFile>& files, HiddenNewFiles& hidden) {
  const size_t n = files.size();
  std::vector<int> result = hidden.result;
  const auto fail = [&](size_t i) {
    if (result[i] == 0) result[i] = errno ? errno : EIO;
  };
  for (size_t i = 0; i < n; ++i) {
    if (hidden.fds[i] < 0) continue;
    if (result[i] == 0 && ::fsync(hidden.fds[i]) != 0) fail(i);
    if (::close(hidden.fds[i]) != 0) fail(i);
    hidden.fds[i] = -1;
  }
  // Only flushed files get their names; each folder that got one is flushed once.
  const auto folderOf = [](const std::string& path) { return path.substr(0, path.rfind('/') + 1); };
  std::vector<std::string> folders, placed;
  for (size_t i = 0; i < n; ++i) {
    const std::string& temp = hidden.temps[i];
    if (temp.empty()) continue;
    if (result[i] == 0 && PlaceWithoutReplacing(temp, files[i].path)) {
      const std::string folder = folderOf(files[i].path);
      if (std::find(folders.begin(), folders.end(), folder) != folders.end()) continue;
      folders.push_back(folder);
      placed.push_back(files[i].path);
      continue;
    }
    fail(i);
    (void)::unlink(temp.c_str());
  }
  hidden.temps.assign(n, std::string());
  for (const std::string& path : placed) SyncFolder(path);
  return result;
}

std::vector<int> WriteNewFiles(const std::vector<NewFile>& files) {
  HiddenNewFiles hidden = WriteNewFilesHidden(files);
  return PlaceNewFiles(files, hidden);
}

}  // namespace kor
