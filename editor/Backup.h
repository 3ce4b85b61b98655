// The backup thread: before a document is saved, copies the file's current content on disk
// to its backup path, then reports to the document (qmEVT_SAVEFILE or qmEVT_BACKUPFAILED) and
// waits until the document has handled the report.
#pragma once
#include <wx/event.h>
#include <wx/string.h>
#include <wx/thread.h>

#include "korRegisteredThread.h"

class Backup : public kor::korRegisteredThread {
 public:
  Backup(wxEvtHandler* handler, wxString sourcePath, wxString backupPath, bool flag);
  ~Backup() override;

  // Creates and runs the detached thread, which deletes itself when it ends. Returns the
  // error of the first step that fails.
  wxThreadError RunIt();
  void ExitThread() {}

  // A receiver that goes away while backups for it may still be copying calls this (in its
  // destructor): those backups then post nothing and end.
  static void ReceiverGone(wxEvtHandler* handler);
  // Number of backups made whose system thread has not finished: those not started yet, those
  // copying or waiting for their report to be handled, and those whose thread object is gone
  // while the system thread still ends. The editor's exit and the tests wait for 0, so that no
  // copy is cut off and no worker outlives the process's clean-up.
  static int GetRunningCount();

 protected:
  ExitCode Entry() override;
  void OnExit() override {}

 private:
  // Copies to a temporary file beside the backup and renames it over the backup, so that a
  // failed copy leaves an existing backup as it was.
  bool CopyToBackup() const;

  wxEvtHandler* handler;
  wxString sourcePath;
  wxString backupPath;
  bool flag;
  wxMutex* mutex;
  wxCondition* condition;
  bool started = false;  // set on the worker under the registry's lock
};
