// Two Stratus VOS listings parsed on two threads at once, built with the thread sanitizer: each
// listing keeps its own state, so the entries equal those of parsing one after the other.
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "parse_ftp.h"

namespace {

// Builds a file section and a directory section, each under a heading with its count. Directory
// lines lack the "seq" column, so their fields sit differently. Listing("a", 3, 2) gives 7 lines:
// 2 headings and 5 entries.
std::vector<std::string> Listing(const std::string& prefix, int files, int dirs) {
  std::vector<std::string> lines;
  lines.push_back("Files: " + std::to_string(files) + "  Blocks: 9");
  for (int i = 0; i < files; ++i) lines.push_back("w  4  seq  21-03-04 10:20:30  " + prefix + "file" + std::to_string(i));
  lines.push_back("Dirs: " + std::to_string(dirs));
  for (int i = 0; i < dirs; ++i) lines.push_back("w  2  21-03-04 10:20:30  " + prefix + "dir" + std::to_string(i));
  return lines;
}

std::vector<std::string> Parse(const std::vector<std::string>& lines, int rounds) {
  std::vector<std::string> names;
  for (int round = 0; round < rounds; ++round) {
    // Each round starts with a new state, because the section reached at the end of one listing
    // must not carry over into the next.
    kor::ListingParseState state;
    bool first = true;
    for (const std::string& line : lines) {
      kor::FTPDirEntry entry;
      kor::ClearEntry(&entry);
      if (kor::ParseLine(false, first, kor::ServerTypeStratusVOS, -1, -1, -1, true, &entry, line.c_str(), state)) {
        // The prefix records the kind, so a directory taken for a file counts as wrong even if its
        // name is right.
        names.push_back(std::string(entry.isDir ? "d:" : "f:") + entry.name);
      }
      first = false;
    }
  }
  return names;
}

}  // namespace

int main() {
  const std::vector<std::string> a = Listing("a", 3, 2);
  const std::vector<std::string> b = Listing("b", 5, 1);
  // The expected names are produced before any thread starts.
  const std::vector<std::string> aAlone = Parse(a, 1);
  const std::vector<std::string> bAlone = Parse(b, 1);
  std::vector<std::string> aThreaded, bThreaded;
  std::thread first([&] { aThreaded = Parse(a, 2000); });
  std::thread second([&] { bThreaded = Parse(b, 2000); });
  // Both joins must come before the vectors are read, since each thread assigns its own result at
  // the end.
  first.join();
  second.join();
  int wrong = 0;
  // The threaded result repeats the single one 2,000 times, so the remainder finds the partner:
  // entry 7 is compared with entry 2 of 5.
  for (size_t i = 0; i < aThreaded.size(); ++i) wrong += aThreaded[i] != aAlone[i % aAlone.size()];
  for (size_t i = 0; i < bThreaded.size(); ++i) wrong += bThreaded[i] != bAlone[i % bAlone.size()];
  // Without the size check, empty results would pass with nothing compared. The sizes follow from
  // 3 + 2 and 5 + 1 entries, times 2,000 rounds.
  const bool complete = aAlone.size() == 5 && bAlone.size() == 6 && aThreaded.size() == 10000 && bThreaded.size() == 12000;
  std::printf("%zu + %zu entries, %d wrong\n", aThreaded.size(), bThreaded.size(), wrong);
  return wrong == 0 && complete ? 0 : 1;
}
