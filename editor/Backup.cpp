// The backup thread.
#include "Backup.h"

#include <mutex>
#include <set>

#include <wx/filefn.h>
#include <wx/filename.h>

#include "EvtData.h"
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
  const wxString tmp = wxFileName::CreateTempFileName(backupPath + ".");
  if (tmp.empty()) return false;
  if (wxCopyFile(sourcePath, tmp, true) && wxRenameFile(tmp, backupPath, true)) return true;
  wxRemoveFile(tmp);
  return false;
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
