// Replacing a file's contents through a temporary file and a rename.
#include "korSafeFile.h"

#include "korFileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace kor {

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

ReplacementFile::~ReplacementFile() { Discard(); }

bool ReplacementFile::Create(const wxString& target) {
  Discard();
  if (target.empty()) {
    errno = ENOENT;
    return false;
  }
  target_ = ResolveTarget(std::string(target.utf8_str()));
  const size_t slash = target_.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
  temp_ = dir + "." + target_.substr(slash == std::string::npos ? 0 : slash + 1) + ".new-XXXXXX";
  fd_ = ::mkostemp(&temp_[0], O_CLOEXEC);
  if (fd_ < 0) {
    temp_.clear();
    return false;
  }
  return true;
}

bool ReplacementFile::Commit() {
  if (fd_ < 0) return false;
  struct stat old {};
  const bool existed = ::stat(target_.c_str(), &old) == 0;
  mode_t mode;
  if (existed) {
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  bool ok = ::fsync(fd_) == 0 && ::fchmod(fd_, mode) == 0;
  // Another owner can only be kept by a privileged process; the file stays ours otherwise.
  if (ok && existed && (old.st_uid != geteuid() || old.st_gid != getegid()))
    (void)!::fchown(fd_, old.st_uid, old.st_gid);
  if (::close(fd_) != 0) ok = false;
  fd_ = -1;
  if (ok && ::rename(temp_.c_str(), target_.c_str()) == 0) {
    temp_.clear();
    return true;
  }
  const int saved = errno;  // the caller reports why the write failed
  Discard();
  errno = saved;
  return false;
}

void ReplacementFile::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

bool WriteFileReplacing(const wxString& path, const void* data, size_t size) {
  ReplacementFile file;
  if (!file.Create(path)) return false;
  if (!kor::WriteAll(file.fd(), data, size)) {
    const int saved = errno;
    file.Discard();
    errno = saved;
    return false;
  }
  return file.Commit();
}

}  // namespace kor
