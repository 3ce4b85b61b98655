// Hostile listing lines for the listing parsers, built with the address and undefined-behaviour
// sanitizers: every line of the stored listings cut at every byte, random lines of 0 to 4,096
// bytes, and lines of 511, 512 and 70,000 bytes, each under every server type.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "parse_ftp.h"

namespace {

// Counts ParseLine calls for the summary line, so a run shows how much it covered.
long g_parsed = 0;

// Makes 36 calls per line: 18 type values, from -1 to 16, each as first and as later line. The
// caller's state is passed on from call to call, so a line also meets whatever earlier lines left
// behind.
void ParseEverywhere(const std::string& line, kor::ListingParseState& state) {
  for (int type = -1; type <= 16; ++type) {
    for (int first = 0; first < 2; ++first) {
      kor::FTPDirEntry entry;
      kor::ClearEntry(&entry);
      // The remainders vary the other arguments with the type; type 5 gives false, 0, -1 and
      // false. The line goes in without a length, so its end is the first NUL.
      kor::ParseLine(type % 3 == 0, first == 1, static_cast<kor::ServerType>(type), type % 4 - 1, type % 5 - 1, -1,
                     type % 2 == 0, &entry, line.c_str(), state);
      // A result equal to the array size means the name has no terminator inside its buffer.
      if (strnlen(entry.name, sizeof entry.name) == sizeof entry.name) std::abort();
      ++g_parsed;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  kor::ListingParseState state;
  std::vector<std::string> fixtures;
  for (int i = 1; i < argc; ++i) {
    std::ifstream in(argv[i]);
    std::string line;
    while (std::getline(in, line)) fixtures.push_back(line);
  }
  for (const std::string& line : fixtures) {
    // The bound is inclusive, so a line of n bytes gives n + 1 prefixes, from empty to complete.
    for (size_t cut = 0; cut <= line.size(); ++cut) ParseEverywhere(line.substr(0, cut), state);
  }

  static const char* const pieces[] = {" -> ", ";", "\t", " ", "Jan", "F\xE9v", "D\xC3\xA9" "c", "Files:", "Dirs:",
                                       "Links:", "total", "SIZE", "type=dir;", "modify=20210203040506;", ":",
                                       "/", "-", ".", "<DIR>", "12:30PM", "*DIR", "Migrated", "\\", "$", "]"};
  // The fixed seed repeats the same lines on every run, so a failure can be reproduced.
  std::mt19937 random(20261217);
  for (int i = 0; i < 100000; ++i) {
    const size_t length = random() % 4097;
    std::string line;
    while (line.size() < length) {
      switch (random() % 4) {
        case 0: line += pieces[random() % (sizeof pieces / sizeof pieces[0])]; break;
        case 1: line += static_cast<char>('0' + random() % 10); break;
        default: line += static_cast<char>(random() % 256); break;  // NUL included
      }
    }
    // The last piece may run past the chosen length and is cut here, possibly in the middle.
    line.resize(length);
    ParseEverywhere(line, state);
  }
  for (size_t length : {511, 512, 70000}) {
    ParseEverywhere(std::string(length, 'a'), state);
    std::string spaced;
    while (spaced.size() < length) spaced += "-rw-r--r-- 1 o g 5 Jan 12 10:30 ";
    // The repeated text is 32 bytes long: 16 copies fill 512 exactly, while 511 loses the last
    // space.
    spaced.resize(length);
    ParseEverywhere(spaced, state);
  }
  std::printf("%zu fixture lines, %ld parses\n", fixtures.size(), g_parsed);
  return 0;
}
