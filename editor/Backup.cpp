// The backup thread.
#include "Backup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <set>

#include <wx/filefn.h>
#include <wx/filename.h>

#include "EvtData.h"
#include "korFileIO.h"
#include "korSafeFile.h"
#include "qmEventTypes.h"

namespace {
// The backups alive, so that a receiver going away can be forgotten by them. Posting happens
// under this lock, so a receiver is never posted to after ReceiverGone returned.
std::mutex& RegistryLock() {
  static std::mutex lock;
  return lock;
}
std::set<Backup*>& Registry() {
  static std::set<Backup*> live;
  return live;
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
  std::lock_guard<std::mutex> lock(RegistryLock());
  Registry().insert(this);
}

Backup::~Backup() {
  {
    std::lock_guard<std::mutex> lock(RegistryLock());
    Registry().erase(this);
  }
  delete condition;
  delete mutex;
}

void Backup::ReceiverGone(wxEvtHandler* h) {
  std::lock_guard<std::mutex> lock(RegistryLock());
  for (Backup* backup : Registry())
    if (backup->handler == h) backup->handler = nullptr;
}

int Backup::GetRunningCount() {
  std::lock_guard<std::mutex> lock(RegistryLock());
  return static_cast<int>(Registry().size());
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
  mutex->Lock();
  const bool copied = CopyToBackup();
  mutex->Unlock();

  EvtData record(mutex, condition);
  record.byteArg = flag ? 1 : 0;
  record.textB = sourcePath;
  if (!copied) record.textC = backupPath;
  {
    std::lock_guard<std::mutex> lock(RegistryLock());
    if (!handler) return 0;
    EvtData::QueueEvent(handler, copied ? qmEVT_SAVEFILE : qmEVT_BACKUPFAILED, &record);
  }
  record.WaitForSignal();
  return 0;
}
