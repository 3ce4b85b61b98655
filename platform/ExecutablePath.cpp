// The running program's own path, read from /proc/self/exe.
#include "ExecutablePath.h"

#include <unistd.h>

#include <vector>

namespace platform {
wxString ExecutablePath() {
  std::vector<char> buf(4096);
  for (;;) {
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return wxString();
    if (static_cast<size_t>(n) < buf.size()) return wxString::FromUTF8(buf.data(), n);
    buf.resize(buf.size() * 2);
  }
}
}  // namespace platform
