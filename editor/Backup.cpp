// The backup thread.
#include "Backup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include <wx/filefn.h>
#include <wx/filename.h>

#include "EvtData.h"
#include "korFileIO.h"
#include "korSafeFile.h"
#include "qmEventTypes.h"

namespace {
// The backups alive, so that a receiver going away can be forgotten by them, and the ends of
// their system threads. Posting happens under this lock, so a receiver is never posted to after
// ReceiverGone returned. Never destroyed: a worker that finishes as the process ends must not
// find it gone.
struct BackupRegistry {
  std::mutex lock;
  std::set<Backup*> live;
  // The system threads of backups that started, until they are seen finished.
  std::vector<std::shared_ptr<kor::ThreadEndWait>> ends;
};
BackupRegistry& Registry() {
  static BackupRegistry* registry = new BackupRegistry;
  return *registry;
}
}  // namespace

Backup::Backup(wxEvtHandler* h, wxString source, wxString backup, bool f)
    : korRegisteredThread(nullptr, -1, wxTHREAD_DETACHED),
      handler(h),
      sourcePath(std::move(source)),
      backupPath(std::move(backup)),
      flag(f),
      mutex(new wxMutex()),
      condition(new wxCondition(*mutex)) {
  BackupRegistry& registry = Registry();
  std::lock_guard<std::mutex> lock(registry.lock);
  registry.live.insert(this);
}

Backup::~Backup() {
  {
    BackupRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.lock);
    registry.live.erase(this);
  }
  delete condition;
  delete mutex;
}

void Backup::ReceiverGone(wxEvtHandler* h) {
  BackupRegistry& registry = Registry();
  std::lock_guard<std::mutex> lock(registry.lock);
  for (Backup* backup : registry.live)
    if (backup->handler == h) backup->handler = nullptr;
}

int Backup::GetRunningCount() {
  BackupRegistry& registry = Registry();
  std::lock_guard<std::mutex> lock(registry.lock);
  auto& ends = registry.ends;
  ends.erase(std::remove_if(ends.begin(), ends.end(), [](const auto& end) { return end->Finished(); }), ends.end());
  // A backup that started is counted by its system thread, whether its object is gone or not.
  int notStarted = 0;
  for (const Backup* backup : registry.live) notStarted += !backup->started;
  return notStarted + static_cast<int>(ends.size());
}

wxThreadError Backup::RunIt() {
  const wxThreadError created = Create();
  if (created != wxTHREAD_NO_ERROR) return created;
  return Run();
}

bool Backup::CopyToBackup() const {
  if (!wxFileName::FileExists(sourcePath)) return false;
  // The copy is written beside the backup, flushed and renamed over it, with the source's mode
  // (a backup of a private file stays private).
  const std::string source = sourcePath.utf8_string();
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st {};
  kor::ReplacementFile out;
  bool ok = ::fstat(in, &st) == 0 && out.Create(backupPath);
  if (ok) {
    out.UseMode(st.st_mode);
    ok = kor::CopyToEnd(in, out.fd(), 1 << 20) && out.Commit();
  }
  ::close(in);
  return ok;
}

wxThread::ExitCode Backup::Entry() {
  korRegisteredThread::Entry();
  {
    BackupRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.lock);
    registry.ends.push_back(WatchSystemThreadEnd());
    started = true;
  }
  mutex->Lock();
  const bool copied = CopyToBackup();
  mutex->Unlock();

  EvtData record(mutex, condition);
  record.byteArg = flag ? 1 : 0;
  record.textB = sourcePath;
  if (!copied) record.textC = backupPath;
  {
    std::lock_guard<std::mutex> lock(Registry().lock);
    if (!handler) return 0;
    EvtData::QueueEvent(handler, copied ? qmEVT_SAVEFILE : qmEVT_BACKUPFAILED, &record);
  }
  record.WaitForSignal();
  return 0;
}
