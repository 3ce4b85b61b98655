// Making the working copy of a file being opened.
#include "qmWorkingCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include <wx/filename.h>

namespace {

// Bytes per call between two looks at the cancel flag.
constexpr size_t kStep = 8u << 20;

}  // namespace

qmWorkingCopyJob::qmWorkingCopyJob(const wxString& src, const wxString& dir) : source(src), folder(dir) {}

int qmWorkingCopyJob::CreateUniqueFile(const wxString& folder, const wxString& source, std::string& path) {
  wxString prefix = folder;
  if (!prefix.empty() && !wxFileName::IsPathSeparator(prefix.Last())) prefix += wxFileName::GetPathSeparator();
  prefix += wxFileName(source).GetName();
  std::string name = std::string(prefix.fn_str()) + "XXXXXX";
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
  bool plain = false;
  std::vector<char> buffer;
  for (;;) {
    if (cancelled) return false;
    ssize_t n;
    if (!plain) {
      n = ::copy_file_range(in, nullptr, out, nullptr, kStep, 0);
      if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) &&
          copied == 0) {
        plain = true;
        continue;
      }
    } else {
      if (buffer.empty()) buffer.resize(1u << 20);
      n = ::read(in, buffer.data(), buffer.size());
      for (ssize_t done = 0; n > 0 && done < n;) {
        const ssize_t w = ::write(out, buffer.data() + done, size_t(n - done));
        if (w < 0) {
          if (errno == EINTR) continue;
          n = -1;
          break;
        }
        done += w;
      }
    }
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    if (n == 0) return true;
    copied += (unsigned long long)n;
  }
}

bool qmWorkingCopyJob::Run() {
  error = 0;
  const int in = ::open(source.fn_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    error = errno;
    unreadable = errno == EACCES || errno == EPERM;
    finished = true;
    return false;
  }
  struct stat st;
  if (::fstat(in, &st) == 0) total = (unsigned long long)st.st_size;
  std::string path;
  const int out = CreateUniqueFile(folder, source, path);
  if (out < 0) {
    error = errno;
    ::close(in);
    finished = true;
    return false;
  }
  bool ok = CopyData(in, out);
  ::close(in);
  if (::close(out) != 0 && ok) {
    error = errno;
    ok = false;
  }
  if (!ok || cancelled) {
    ::unlink(path.c_str());
    ok = false;
  } else {
    copyPath = wxString(path.c_str(), *wxConvFileName);
  }
  finished = true;
  return ok;
}

qmWorkingCopyThread::qmWorkingCopyThread(qmWorkingCopyJob& j)
    : korRegisteredThread(nullptr, -1, wxTHREAD_JOINABLE), job(j) {}

wxThread::ExitCode qmWorkingCopyThread::Entry() {
  korRegisteredThread::Entry();
  succeeded = job.Run();
  return nullptr;
}
