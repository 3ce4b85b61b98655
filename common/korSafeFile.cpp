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
namespace {

// The file a path names, following symbolic links, so that a link stays a link.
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

}  // namespace

bool WriteFileReplacing(const wxString& path, const void* data, size_t size) {
  if (path.empty()) return false;
  const std::string target = ResolveTarget(std::string(path.fn_str()));
  const size_t slash = target.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string(".") : target.substr(0, slash + 1);
  std::string tmpl = (slash == std::string::npos ? std::string() : dir) + "." +
                     target.substr(slash == std::string::npos ? 0 : slash + 1) + ".XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) return false;

  struct stat old {};
  const bool existed = stat(target.c_str(), &old) == 0;
  mode_t mode;
  if (existed) {
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  bool ok = kor::WriteAll(fd, data, size) && fsync(fd) == 0 && fchmod(fd, mode) == 0;
  // Another owner can only be kept by a privileged process; the file stays ours otherwise.
  if (ok && existed && (old.st_uid != geteuid() || old.st_gid != getegid()))
    (void)!fchown(fd, old.st_uid, old.st_gid);
  if (::close(fd) != 0) ok = false;
  if (ok && ::rename(name.data(), target.c_str()) == 0) return true;
  const int saved = errno;  // the caller reports why the write failed
  ::unlink(name.data());
  errno = saved;
  return false;
}

}  // namespace kor
