#include "qmFirstPaint.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

double qmProcessAgeSeconds() {
  std::ifstream statFile("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
  // The command name may hold blanks: the fields are counted after its closing parenthesis.
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  unsigned long long startTicks = 0;
  // Field 22 (start time) is the 20th after the name.
  for (int k = 3; k <= 22 && fields >> field; ++k)
    if (k == 22) startTicks = std::strtoull(field.c_str(), nullptr, 10);
  std::ifstream uptimeFile("/proc/uptime");
  double uptime = 0;
  if (!(uptimeFile >> uptime)) return -1;
  const long ticks = sysconf(_SC_CLK_TCK);
  if (ticks <= 0) return -1;
  return uptime - double(startTicks) / double(ticks);
}

double qmSecondsSinceLaunch(const char* startNanoseconds) {
  if (!startNanoseconds || *startNanoseconds < '0' || *startNanoseconds > '9') return -1;
  char* end = nullptr;
  errno = 0;
  const unsigned long long start = std::strtoull(startNanoseconds, &end, 10);
  if (errno || *end || start == 0) return -1;
  timespec now{};
  if (clock_gettime(CLOCK_REALTIME, &now) != 0) return -1;
  const long double nowNs = (long double)now.tv_sec * 1e9L + now.tv_nsec;
  return double((nowNs - (long double)start) / 1e9L);
}

void qmNoteFirstTextPaint() {
  static const bool wanted = std::getenv("QM_FIRST_PAINT_EXIT") != nullptr;
  if (!wanted) return;
  const double sinceLaunch = qmSecondsSinceLaunch(std::getenv("QM_FIRST_PAINT_START"));
  std::printf("first-paint %.3f\n", sinceLaunch >= 0 ? sinceLaunch : qmProcessAgeSeconds());
  std::fflush(stdout);
  std::_Exit(0);
}
