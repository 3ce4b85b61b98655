// Shared pieces of the in-file search and replace tests: generated text files, requests, and a
// recorder of found ranges.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <wx/string.h>

#include "qmFindView.h"
#include "QmTest.h"
#include "qmFile.h"
#include "qmFindTypes.h"
#include "qmLegacyREFind.h"

namespace infile {

// Text lines of words, some of them variants of "needle" that the case, whole-word and regex
// tests tell apart; deterministic for a seed.
inline std::string MakeText(size_t bytes, uint32_t seed = 7) {
  static const char* const words[] = {
      "alpha", "beta", "needle", "Needle", "NEEDLE", "needles", "xneedle", "_needle", "needle_",
      "gamma", "key=123", "key=7", "nee", "dle", "needneedle", "delta", "epsilon", "zeta42", "n"};
  std::string text;
  text.reserve(bytes + 64);
  uint32_t x = seed;
  size_t lineLen = 0;
  while (text.size() < bytes) {
    x = x * 1103515245u + 12345u;
    text += words[(x >> 16) % (sizeof words / sizeof words[0])];
    lineLen += 8;
    const uint32_t sep = (x >> 8) % 11;
    if (lineLen > 60 || sep == 0) {
      text += '\n';
      lineLen = 0;
    } else {
      text += sep == 1 ? '\t' : sep == 2 ? '.' : ' ';
    }
  }
  if (text.back() != '\n') text += '\n';
  return text;
}

// A generated text file of about `mb` MiB shared by all test processes.
inline std::string BigText(int mb) {
  return qmtest::CachedFile("infile-text-" + std::to_string(mb) + "mb-v1.txt", [mb](const std::string& path) {
    std::ofstream(path, std::ios::binary) << MakeText(size_t(mb) << 20);
  });
}

inline bool OpenFile(qmFile& f, const std::string& path, qmFileEncoding encoding,
                     wxFile::OpenMode mode = wxFile::read_write) {
  if (!f.Open(wxString::FromUTF8(path).wc_str(), mode)) return false;
  f.SetEncoding(encoding);
  return true;
}

enum Kind { kPlain = 0, kRegex = 1 };
enum Opt { kCase = 1, kWord = 2, kPreserve = 4 };

inline void SetRequest(FINDSTRUCT& fs, Kind kind, const std::wstring& find, int opts,
                       const std::wstring& replace = std::wstring(), qmFileEncoding enc = qmENCODING_UTF8) {
  fs.Clear();
  fs.SetEncoding(enc);
  fs.SetFindString(find);
  fs.SetReplaceString(replace);
  fs.flags = 0;
  if (opts & kCase) fs.flags |= qmFindFlag(qmFindBit::MatchCase);
  if (opts & kWord) fs.flags |= qmFindFlag(qmFindBit::WholeWord);
  if (opts & kPreserve) fs.flags |= qmFindFlag(qmFindBit::PreserveCase);
  if (kind == kRegex) {
    fs.flags |= qmFindFlag(qmFindBit::Regex);
    fs.regexType = 1;
    fs.AllocateExpressions();
    EvaluateExpression(find.c_str(), (opts & kCase) != 0, true, fs.findExp, FINDSTRUCT::kNodeCount, true, '^');
    EvaluateReplaceExpression(replace.c_str(), true, fs.findExp, FINDSTRUCT::kNodeCount, fs.replExp,
                              FINDSTRUCT::kReplaceCount, true, '^');
  }
}

class Recorder : public Findable {
 public:
  bool AddFindTarget(int64_t start, int64_t end) override {
    hits.emplace_back(start, end);
    return true;
  }
  std::vector<std::pair<long long, long long>> hits;
};

// Offsets that `grep -ob` prints for the arguments (byte semantics).
inline std::vector<long long> GrepOffsets(const std::vector<std::string>& flags, const std::string& pattern,
                                          const std::string& path) {
  std::vector<std::string> argv = {"env", "LC_ALL=C", "grep", "-ob"};
  argv.insert(argv.end(), flags.begin(), flags.end());
  argv.push_back("--");
  argv.push_back(pattern);
  argv.push_back(path);
  const qmtest::RunResult r = qmtest::Run(argv);
  std::vector<long long> offsets;
  size_t pos = 0;
  while (pos < r.out.size()) {
    const size_t nl = r.out.find('\n', pos);
    const std::string line = r.out.substr(pos, nl - pos);
    offsets.push_back(std::stoll(line.substr(0, line.find(':'))));
    if (nl == std::string::npos) break;
    pos = nl + 1;
  }
  return offsets;
}

// Restores the scanners' block size when a test ends.
struct BlockSize {
  explicit BlockSize(long long bytes) : saved(qmFile::scanBlockSize) { qmFile::scanBlockSize = bytes; }
  ~BlockSize() { qmFile::scanBlockSize = saved; }
  long long saved;
};

}  // namespace infile
