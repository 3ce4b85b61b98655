// The private working copy of a file being opened: a new file in the session folder, created
// exclusively with mode 0600 and named after the file's base name, filled by the kernel's
// in-file copy. The copy runs on a worker thread; the opener watches its progress and may cancel
// it. A cancelled or failed copy leaves no file behind.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include <wx/string.h>

#include "korRegisteredThread.h"

// A copy of one file that a worker thread runs while the GUI shows its progress and may cancel it.
class qmCopyJob {
 public:
  virtual ~qmCopyJob() = default;
  // Copies (on the calling thread); true when the copy is complete.
  virtual bool Run() = 0;
  // Asks a running copy to stop (from any thread); Run then leaves no trace and returns false.
  void Cancel() { cancelled = true; }
  bool Cancelled() const { return cancelled; }
  unsigned long long Copied() const { return copied; }
  unsigned long long Total() const { return total; }
  bool Finished() const { return finished; }
  // The number of bytes the caller found to copy before the copy began; -1 when not known.
  long long ExpectedSize() const { return expected; }
  void SetExpectedSize(long long bytes) { expected = bytes; }
  // Caption and text of the progress dialog.
  virtual wxString ProgressTitle() const = 0;
  virtual wxString ProgressMessage() const = 0;

 protected:
  std::atomic<bool> cancelled{false}, finished{false};
  std::atomic<unsigned long long> copied{0}, total{0};
  long long expected = -1;
};

class qmWorkingCopyJob : public qmCopyJob {
 public:
  // `folder` ends with or without a separator.
  qmWorkingCopyJob(const wxString& source, const wxString& folder);

  // True when the copy is complete; then CopyPath names it.
  bool Run() override;
  wxString ProgressTitle() const override;
  wxString ProgressMessage() const override;
  const wxString& CopyPath() const { return copyPath; }
  // errno of a failure (0 after success or cancel); whether the source could not be read.
  int Error() const { return error; }
  bool SourceUnreadable() const { return unreadable; }

  // Makes an empty new file `folder/<base name without extension><6 characters>`, exclusively,
  // mode 0600; returns its descriptor (-1 on failure) and its path.
  static int CreateUniqueFile(const wxString& folder, const wxString& source, std::string& path);

 private:
  bool CopyData(int in, int out);

  wxString source, folder, copyPath;
  int error = 0;
  bool unreadable = false;
};

// Saving: the working file's bytes replace the target's through a new file beside it (see
// qmCopyFileData); a cancelled or failed copy leaves the target as it was.
class qmSaveCopyJob : public qmCopyJob {
 public:
  qmSaveCopyJob(const wxString& source, const wxString& target);
  bool Run() override;
  wxString ProgressTitle() const override;
  wxString ProgressMessage() const override;
  // errno of a failure (0 after success or cancel).
  int Error() const { return error; }

 private:
  wxString source, target;
  int error = 0;
};

// The worker thread of a copy (joinable: the opener waits for it).
class qmWorkingCopyThread : public kor::korRegisteredThread {
 public:
  explicit qmWorkingCopyThread(qmCopyJob& job);
  bool Succeeded() const { return succeeded; }
  // Waits until the job has run or `limit` has passed; true when it has run. The opener wakes
  // the moment a copy ends, not at the next step of a poll.
  bool WaitRun(std::chrono::milliseconds limit);

 protected:
  ExitCode Entry() override;

 private:
  qmCopyJob& job;
  bool succeeded = false;
  std::mutex runMutex;
  std::condition_variable runEnded;
  bool ran = false;
};
