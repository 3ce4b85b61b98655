// What a shell command writes on its standard output, for tests that read tools' answers.
#pragma once
#include <cstdio>
#include <string>

namespace qmtest {

inline std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

}  // namespace qmtest
