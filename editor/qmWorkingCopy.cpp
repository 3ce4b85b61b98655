// Making the working copy of a file being opened.
#include "qmWorkingCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include <wx/filename.h>
#include <wx/intl.h>

#include "FileUtilities.h"
#include "korFileIO.h"

qmWorkingCopyJob::qmWorkingCopyJob(const wxString& src, const wxString& dir) : source(src), folder(dir) {}

// Returns an open descriptor, which the caller must close, or -1 with errno set and the path
// unchanged. For the folder "/tmp" and the source "/home/notes.txt" the template is
// "/tmp/notesXXXXXX": the source's folder and extension are dropped.
int qmWorkingCopyJob::CreateUniqueFile(const wxString& folder, const wxString& source, std::string& path) {
  wxString prefix = folder;
  if (!prefix.empty() && !wxFileName::IsPathSeparator(prefix.Last())) prefix += wxFileName::GetPathSeparator();
  prefix += wxFileName(source).GetName();
  std::string name = std::string(prefix.fn_str()) + "XXXXXX";
  // mkostemp writes the chosen name over the X characters, so it needs a writable buffer that ends
  // in a null byte.
  std::vector<char> buf(name.begin(), name.end());
  buf.push_back('\0');
  // mkstemp creates with O_EXCL and mode 0600.
  const int fd = ::mkostemp(buf.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  ::fchmod(fd, 0600);
  path.assign(buf.data());
  return fd;
}

bool qmWorkingCopyJob::CopyData(int in, int out) {
  // The callback records the progress and answers false once the job is cancelled.
  const bool ok = kor::CopyToEnd(in, out, 1u << 20, [this](unsigned long long done) {
    copied = done;
    return !cancelled;
  });
  // A cancelled copy is not an error, so the error stays 0 and callers can tell the two outcomes
  // apart.
  if (!ok && !cancelled) error = errno;
  return ok && !cancelled;
}

wxString qmWorkingCopyJob::ProgressTitle() const { return _("Opening File"); }
wxString qmWorkingCopyJob::ProgressMessage() const { return _("Copying the file for editing..."); }

qmSaveCopyJob::qmSaveCopyJob(const wxString& src, const wxString& dst) : source(src), target(dst) {}

bool qmSaveCopyJob::Run() {
  error = 0;
  struct stat st;
  // The size serves the progress only: when stat fails, the total is left as it was and the copy
  // is still tried.
  if (::stat(kor::PathBytes(source).c_str(), &st) == 0) total = (unsigned long long)st.st_size;
  const bool ok = qmCopyFileData(source, target, [this](unsigned long long done) {
    copied = done;
    return !cancelled;
  });
  // Falls back to EIO when errno is 0, so a failure that was not a cancellation never leaves the
  // error at 0.
  if (!ok && !cancelled) error = errno != 0 ? errno : EIO;
  finished = true;
  return ok && !cancelled;
}

wxString qmSaveCopyJob::ProgressTitle() const { return _("Saving File"); }
wxString qmSaveCopyJob::ProgressMessage() const { return _("Saving the file..."); }

// Every way out sets finished last, after the error and the copy's path. The path is set only on
// success, and a partial copy is removed.
bool qmWorkingCopyJob::Run() {
  error = 0;
  const int in = ::open(source.fn_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    error = errno;
    // Singles out a refused permission from other failures to open, such as a missing file.
    unreadable = errno == EACCES || errno == EPERM;
    finished = true;
    return false;
  }
  struct stat st;
  if (::fstat(in, &st) == 0) total = (unsigned long long)st.st_size;
  std::string path;
  const int out = CreateUniqueFile(folder, source, path);
  if (out < 0) {
    // Saved before the source is closed, since close may change errno.
    error = errno;
    ::close(in);
    finished = true;
    return false;
  }
  bool ok = CopyData(in, out);
  ::close(in);
  // Closing can report a write error that came late, so it decides success too. The close comes
  // first in the condition and thus happens in every case, while an earlier error is kept.
  if (::close(out) != 0 && ok) {
    error = errno;
    ok = false;
  }
  // Looks at the cancellation once more, so a request that arrives after the last block still
  // discards the copy.
  if (!ok || cancelled) {
    ::unlink(path.c_str());
    ok = false;
  } else {
    // Turns the file name's bytes back into a wxString with the file-name conversion, the reverse
    // of fn_str.
    copyPath = wxString(path.c_str(), *wxConvFileName);
  }
  finished = true;
  return ok;
}

qmWorkingCopyThread::qmWorkingCopyThread(qmCopyJob& j)
    : korRegisteredThread(nullptr, -1, wxTHREAD_JOINABLE), job(j) {}

wxThread::ExitCode qmWorkingCopyThread::Entry() {
  korRegisteredThread::Entry();
  const bool ok = job.Run();
  {
    // The result and the flag change together under the mutex that WaitRun holds while it tests,
    // so a waiter cannot miss the end between its test and its sleep.
    const std::lock_guard<std::mutex> lock(runMutex);
    succeeded = ok;
    ran = true;
  }
  runEnded.notify_all();
  return nullptr;
}

// True means that the run has ended, not that it succeeded; false means that the limit passed
// first.
bool qmWorkingCopyThread::WaitRun(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(runMutex);
  // The condition is tested before sleeping and after each wake-up, so a run that ended earlier
  // returns at once and a spurious wake-up goes on waiting.
  return runEnded.wait_for(lock, limit, [this] { return ran; });
}
