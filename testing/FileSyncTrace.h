// Watches how a test program's code writes files safely: it counts umask calls and records
// fsync and rename calls, and can run a test's own code before each fsync. The program's own umask, fsync, rename and renameat2 defined here take the place
// of the C library's for every call in the program, and do the real work through the system
// calls. Include this header in exactly one source file of a test program.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace qmtest {

struct FileSyncEvent {
  enum Kind { Sync, Rename } kind = Sync;
  dev_t dev = 0;
  ino_t ino = 0;
  bool folder = false;         // Sync: of a folder
  bool flushedBefore = false;  // Rename: the renamed file was synced before
  std::string from, to;
};

class FileSyncTrace {
 public:
  static FileSyncTrace& Get() {
    static FileSyncTrace trace;
    return trace;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex);
    events.clear();
    umaskCalls = 0;
  }
  std::vector<FileSyncEvent> Events() {
    std::lock_guard<std::mutex> lock(mutex);
    return events;
  }
  int UmaskCalls() {
    std::lock_guard<std::mutex> lock(mutex);
    return umaskCalls;
  }
  // The rename to `to` (the last one), or nullptr.
  const FileSyncEvent* RenameTo(const std::vector<FileSyncEvent>& list, const std::string& to) const {
    const FileSyncEvent* found = nullptr;
    for (const FileSyncEvent& e : list)
      if (e.kind == FileSyncEvent::Rename && e.to == to) found = &e;
    return found;
  }
  // Whether a folder was synced after the rename to `to`.
  bool FolderSyncedAfter(const std::vector<FileSyncEvent>& list, const std::string& to) const {
    bool renamed = false, synced = false;
    for (const FileSyncEvent& e : list) {
      if (e.kind == FileSyncEvent::Rename && e.to == to) renamed = true, synced = false;
      if (renamed && e.kind == FileSyncEvent::Sync && e.folder) synced = true;
    }
    return renamed && synced;
  }

  // Called at the start of every fsync, on the calling thread, while set.
  void SetBeforeSync(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(mutex);
    beforeSync = std::move(hook);
  }
  void BeforeSync() {
    std::function<void()> hook;
    {
      std::lock_guard<std::mutex> lock(mutex);
      hook = beforeSync;
    }
    if (hook) hook();
  }

  void OnUmask() {
    std::lock_guard<std::mutex> lock(mutex);
    ++umaskCalls;
  }
  void OnSync(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return;
    std::lock_guard<std::mutex> lock(mutex);
    FileSyncEvent e;
    e.kind = FileSyncEvent::Sync;
    e.dev = st.st_dev;
    e.ino = st.st_ino;
    e.folder = S_ISDIR(st.st_mode);
    events.push_back(e);
  }
  void OnRename(const char* from, const char* to) {
    struct stat st {};
    const bool exists = from && ::stat(from, &st) == 0;
    std::lock_guard<std::mutex> lock(mutex);
    FileSyncEvent e;
    e.kind = FileSyncEvent::Rename;
    e.from = from ? from : "";
    e.to = to ? to : "";
    for (const FileSyncEvent& s : events)
      if (exists && s.kind == FileSyncEvent::Sync && s.dev == st.st_dev && s.ino == st.st_ino) e.flushedBefore = true;
    events.push_back(e);
  }

 private:
  std::mutex mutex;
  std::vector<FileSyncEvent> events;
  int umaskCalls = 0;
  std::function<void()> beforeSync;
};

}  // namespace qmtest

extern "C" mode_t umask(mode_t mask) {
  qmtest::FileSyncTrace::Get().OnUmask();
  return static_cast<mode_t>(::syscall(SYS_umask, mask));
}

extern "C" int fsync(int fd) {
  qmtest::FileSyncTrace::Get().BeforeSync();
  qmtest::FileSyncTrace::Get().OnSync(fd);
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int rename(const char* from, const char* to) {
  qmtest::FileSyncTrace::Get().OnRename(from, to);
  return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0));
}

extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
  qmtest::FileSyncTrace::Get().OnRename(from, to);
  return static_cast<int>(::syscall(SYS_renameat2, fromDir, from, toDir, to, flags));
}
