// Helpers of the application helper tests: real files of the system as inputs.
#pragma once
#include <string>
#include <vector>

#include "QmTest.h"

namespace apptest {

// The non-empty lines of a program's output.
inline std::vector<std::string> OutputLines(const std::string& out) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    if (end > start) lines.push_back(out.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// Up to `count` XML files shipped in Debian packages.
inline std::vector<std::string> DebianXmlFiles(int count) {
  return OutputLines(qmtest::Shell("find /usr/share -name '*.xml' -size -200k 2>/dev/null | head -n " +
                                   std::to_string(count))
                         .out);
}

}  // namespace apptest
