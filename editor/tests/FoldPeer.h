// The system's fold -s as the reference of the hard-wrap and reformat tests: each sample line is
// folded at a width, one trailing blank removed from every folded line. A sample that fold fills
// to exactly the width has no reference (the editor breaks such a line one word earlier).
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "QmTest.h"

namespace qmtest {

// One entry a sample; empty when fold gives a line of exactly `width` characters, or when fold
// could not be run (then `ok` is false).
inline std::vector<std::optional<std::string>> FoldSamples(const std::string& dir, const std::vector<std::string>& samples,
                                                           long long width, bool& ok) {
  std::vector<std::optional<std::string>> result;
  // Samples separated by a line "@", which fold leaves alone.
  std::string input;
  for (const std::string& sample : samples) input += sample + "\n@\n";
  WriteFile(dir + "/fold-in", input);
  ok = std::system(("fold -s -w " + std::to_string(width) + " '" + dir + "/fold-in' > '" + dir + "/fold-out'").c_str()) == 0;
  const std::string folded = ok ? ReadFile(dir + "/fold-out") : std::string();
  size_t at = 0;
  for (size_t s = 0; ok && s < samples.size(); ++s) {
    const size_t end = folded.find("\n@\n", at);
    if (end == std::string::npos) {
      ok = false;
      break;
    }
    const std::string piece = folded.substr(at, end - at);
    at = end + 3;
    std::string want;
    bool exact = false;
    for (size_t from = 0;;) {
      const size_t nl = piece.find('\n', from);
      std::string row = piece.substr(from, nl == std::string::npos ? std::string::npos : nl - from);
      if ((long long)row.size() == width) exact = true;
      if (!row.empty() && row.back() == ' ') row.pop_back();
      want += (from ? "\n" : "") + row;
      if (nl == std::string::npos) break;
      from = nl + 1;
    }
    result.push_back(exact ? std::nullopt : std::optional<std::string>(want));
  }
  return result;
}

}  // namespace qmtest
