// What `find` lists for the quick-open tests, as the real paths of its lines: the reference the
// searches are held against.
#pragma once
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

inline std::set<std::string> QuickOpenRealPath(const std::set<std::string>& paths) {
  std::set<std::string> out;
  for (const std::string& p : paths) {
    char real[PATH_MAX];
    out.insert(realpath(p.c_str(), real) ? std::string(real) : p);
  }
  return out;
}

// The real path of every line the command prints that names an existing file.
inline std::set<std::string> QuickOpenFindLists(const std::string& command) {
  std::set<std::string> out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char line[4096];
  while (fgets(line, sizeof line, pipe)) {
    std::string path(line);
    if (!path.empty() && path.back() == '\n') path.pop_back();
    char real[PATH_MAX];
    if (realpath(path.c_str(), real)) out.insert(real);
  }
  pclose(pipe);
  return out;
}
