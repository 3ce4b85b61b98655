// The files of a cancelled replace-all run: one "key" a line, and the check that the first
// lines (and only they) had it replaced by "KEY-".
#pragma once

#include <cstdio>
#include <fstream>
#include <string>

#include "QmTest.h"

namespace cancelledreplace {

// Writes lines "line N key=value" to `path` until it holds `megabytes` (or, with 0, `lines`
// lines); returns the number of lines.
inline long long WriteKeyLines(const std::string& path, long long megabytes, long long lines) {
  std::ofstream out(path, std::ios::binary);
  char line[64];
  long long n = 0;
  for (long long size = 0; megabytes > 0 ? size < (megabytes << 20) : n < lines; ++n) {
    const int length = std::snprintf(line, sizeof line, "line %lld key=value\n", n);
    out.write(line, length);
    size += length;
  }
  return n;
}

// Whether `path` is `original` with "key" replaced by "KEY-" in its first `replaced` lines;
// `scratch` takes the expected bytes for the comparison and is removed again.
inline bool FirstLinesReplaced(const std::string& original, const std::string& path, long long replaced,
                               const std::string& scratch) {
  const bool made = qmtest::Run({"sh", "-c",
                                 "perl -pe 's/key/KEY-/ if $. <= " + std::to_string(replaced) + "' \"$1\" > \"$2\"",
                                 "sh", original, scratch})
                        .exitCode == 0;
  const bool same = made && qmtest::Run({"cmp", "-s", path, scratch}).exitCode == 0;
  std::remove(scratch.c_str());
  return same;
}

}  // namespace cancelledreplace
