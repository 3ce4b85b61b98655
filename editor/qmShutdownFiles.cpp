// Private folders under the state folder and recovery copies (see qmShutdownFiles.h).
#include "qmShutdownFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

#include <wx/filename.h>

#include "Folders.h"

namespace {

void ShutdownFilesSetError(wxString* error, const wxString& text) {
  if (error) *error = text;
}

wxString ShutdownFilesErrno(const wxString& what, const std::string& path) {
  return what + " \"" + wxString::FromUTF8(path) + "\": " + wxString::FromUTF8(std::strerror(errno));
}

// A file name made of the characters of `name` that are safe in one path component.
std::string ShutdownFilesSafeName(const wxString& displayName) {
  wxString name = displayName;
  name.Replace("\\", "/");
  name = name.AfterLast('/');
  std::string out = name.utf8_string();
  for (char& c : out)
    if (c == '/' || (static_cast<unsigned char>(c) < 0x20)) c = '_';
  if (out.empty() || out == "." || out == "..") out = "untitled";
  if (out.size() > 180) out.resize(180);
  return out;
}

bool ShutdownFilesWriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= size_t(n);
  }
  return true;
}

}  // namespace

wxString qmPrivateStateDir(const wxString& leaf, wxString* error) {
  const wxString dir = platform::StateHome() + "/" + platform::kEditorProduct + "/" + leaf;
  const std::string path = dir.utf8_string();
  if (!platform::MakePrivateDirs(dir)) {
    ShutdownFilesSetError(error, ShutdownFilesErrno("Cannot create the folder", path));
    return wxString();
  }
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
    ShutdownFilesSetError(error, "\"" + dir + "\" is not a folder of this user.");
    return wxString();
  }
  if ((st.st_mode & 07777) != 0700 && ::chmod(path.c_str(), 0700) != 0) {
    ShutdownFilesSetError(error, ShutdownFilesErrno("Cannot make the folder private", path));
    return wxString();
  }
  return dir;
}

wxString qmRecoveryDir(wxString* error) { return qmPrivateStateDir("Recovery", error); }

wxString qmCrashReportDir(wxString* error) { return qmPrivateStateDir("CrashReports", error); }

wxString qmWriteRecoveryCopy(const wxString& source, const wxString& displayName, wxString* error) {
  const wxString dir = qmRecoveryDir(error);
  if (dir.empty()) return wxString();
  const std::string sourcePath = source.utf8_string();
  const int in = ::open(sourcePath.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    ShutdownFilesSetError(error, ShutdownFilesErrno("Cannot read", sourcePath));
    return wxString();
  }
  char stamp[32] = "";
  const std::time_t now = std::time(nullptr);
  std::tm local {};
  if (::localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string base = dir.utf8_string() + "/" + ShutdownFilesSafeName(displayName) + "." + stamp;
  std::string target;
  int out = -1;
  for (int counter = 0; counter < 1000 && out < 0; ++counter) {
    target = base + (counter ? "-" + std::to_string(counter) : std::string()) + ".recovered";
    out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0 && errno != EEXIST) break;
  }
  if (out < 0) {
    ShutdownFilesSetError(error, ShutdownFilesErrno("Cannot create", target));
    ::close(in);
    return wxString();
  }
  bool ok = true;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ShutdownFilesSetError(error, ShutdownFilesErrno("Cannot read", sourcePath));
      ok = false;
      break;
    }
    if (!ShutdownFilesWriteAll(out, buffer, size_t(n))) {
      ShutdownFilesSetError(error, ShutdownFilesErrno("Cannot write", target));
      ok = false;
      break;
    }
  }
  if (ok && ::fsync(out) != 0) {
    ShutdownFilesSetError(error, ShutdownFilesErrno("Cannot write", target));
    ok = false;
  }
  if (::close(out) != 0 && ok) {
    ShutdownFilesSetError(error, ShutdownFilesErrno("Cannot write", target));
    ok = false;
  }
  ::close(in);
  if (!ok) {
    ::unlink(target.c_str());
    return wxString();
  }
  return wxString::FromUTF8(target);
}
