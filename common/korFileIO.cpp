#include "korFileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <memory>
#include <new>
#include <thread>

namespace kor {

bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool WriteAllAt(int fd, const void* data, size_t size, long long pos) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, p, size, static_cast<off_t>(pos));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    pos += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

long long ReadAt(int fd, void* data, size_t size, long long pos) {
  char* p = static_cast<char*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, p + done, size - done, static_cast<off_t>(pos + static_cast<long long>(done)));
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<long long>(done);
}

bool CopyToEnd(int in, int out, size_t block, const CopyStep& step) {
  constexpr size_t kKernelStep = size_t(8) << 20;
  unsigned long long copied = 0;
  bool kernel = true;
  std::unique_ptr<char[]> buffer;
  for (;;) {
    ssize_t n;
    if (kernel) {
      n = ::copy_file_range(in, nullptr, out, nullptr, block > kKernelStep ? block : kKernelStep, 0);
      if (n < 0 && errno == EINTR) continue;
      // Another file system, a kernel without the call, or a file it cannot copy (the files of
      // /proc claim to be empty to it): the plain copy decides.
      if ((n < 0 && copied == 0 &&
           (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP || errno == EBADF)) ||
          (n == 0 && copied == 0)) {
        kernel = false;
        continue;
      }
      if (n < 0) return false;
    } else {
      if (!buffer) {
        buffer.reset(new (std::nothrow) char[block]);
        if (!buffer) return false;
      }
      n = ::read(in, buffer.get(), block);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      if (n > 0 && !WriteAll(out, buffer.get(), static_cast<size_t>(n))) return false;
    }
    if (n == 0) return true;
    copied += static_cast<unsigned long long>(n);
    if (step && !step(copied)) {
      errno = ECANCELED;
      return false;
    }
  }
}

bool CloseDescriptor(int fd) {
  if (fd < 0) return true;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 0 && st.st_size >= kReleaseAsideBytes) {
    try {
      std::thread([fd] { (void)::close(fd); }).detach();
      return true;
    } catch (const std::exception&) {
      // no worker to be had: closed here
    }
  }
  return ::close(fd) == 0;
}

int HoldUntilReplaced(const std::string& path) {
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_nlink != 1 ||
      named.st_size < kReleaseAsideBytes)
    return -1;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat held {};
  if (::fstat(fd, &held) != 0 || held.st_dev != named.st_dev || held.st_ino != named.st_ino) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int RemoveName(const std::string& path) {
  const int held = HoldUntilReplaced(path);
  const int rc = ::unlink(path.c_str());
  const int error = errno;
  (void)CloseDescriptor(held);
  errno = error;
  return rc;
}

}  // namespace kor
