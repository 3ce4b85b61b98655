// Find marks and the line index following many edits: a replace-all in the file that marks
// every replaced range (as a highlight-all leaves them), its undo replayed step by step through
// the marks, then line ends rubbed out one after another down the file with the line index
// following each.
//   bench_markedits FILE WORD REPLACEMENT JOINS
// The file is edited in place and, after the undo, holds its original bytes again. Prints the
// seconds of each step on stderr; exits 1 when a step fails.
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchConsole.h"
#include "../editor/tests/ViewEditFakes.h"
#include "qmConfig.h"
#include "qmFindTypes.h"
#include "qmLineIndex.h"

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: bench_markedits FILE WORD REPLACEMENT JOINS\n");
    return 2;
  }
  BenchConsole toolkit;
  const std::string word = argv[2], replacement = argv[3];
  const long long joins = std::atoll(argv[4]);
  auto secs = [](auto a, auto b) { return std::chrono::duration<double>(b - a).count(); };

  const auto t0 = std::chrono::steady_clock::now();
  size_t marks = 0;
  {
    if (qmConfig* config = qmConfig::Instance()) config->persistentHighlightAll = true;
    EditFixture f;
    if (!f.Open(argv[1], qmENCODING_UTF8, 0, qmEOL_LF)) {
      std::fprintf(stderr, "bench_markedits: cannot open %s\n", argv[1]);
      return 1;
    }
    FINDSTRUCT fs;
    fs.SetFindString(wxString::FromUTF8(word));
    fs.SetReplaceString(wxString::FromUTF8(replacement));
    fs.SetEncoding(qmENCODING_UTF8);
    bool touched = false;
    const auto t1 = std::chrono::steady_clock::now();
    const long long n = f.doc.Replace(f.Undo(), 0, LLONG_MAX, -1, 0, false, nullptr, true, fs, true, &touched,
                                      nullptr, -1);
    marks = f.Core().Data(0).findTargets.size();
    const auto t2 = std::chrono::steady_clock::now();
    while (f.doc.undoPos > 0)
      if (!f.doc.RestoreUndo(f.Undo())) {
        std::fprintf(stderr, "bench_markedits: the undo failed\n");
        return 1;
      }
    const auto t3 = std::chrono::steady_clock::now();
    if (!f.Host().UpdateFile()) {
      std::fprintf(stderr, "bench_markedits: writing back failed\n");
      return 1;
    }
    f.doc.GetWorkingFile().Close();
    std::fprintf(stderr, "replacements=%lld marks=%zu open=%.3fs replace=%.3fs undo=%.3fs ", n, marks,
                 secs(t0, t1), secs(t1, t2), secs(t2, t3));
    if (!f.Host().errors.empty()) return 1;
  }

  qmFile file;
  if (!file.Open(wxString::FromUTF8(argv[1]).wc_str(), wxFile::read)) return 1;
  file.SetEncoding(qmENCODING_UTF8);
  qmLineIndex index;
  index.Attach(&file, 1, 0);
  if (!index.ParseContent(0)) return 1;
  // The terminators of lines 1000, 1001, ... rubbed out one after another: each joins the next
  // line to its own, which ends where that next line ended, one byte further on.
  const long long first = index.GetOffsetOfLine(1001, false) - 1;
  const auto t4 = std::chrono::steady_clock::now();
  long long at = first;
  for (long long k = 0; k < joins; ++k) {
    if (!index.AdjustParsedLines(at, -1)) return 1;
    at = index.GetOffsetOfLine(1001, false) - 1;
  }
  const long long lines = index.GetLineInfo() ? index.GetLineInfo()->lineCount : -1;
  const auto t5 = std::chrono::steady_clock::now();
  std::fprintf(stderr, "joins=%lld join=%.3fs\n", joins, secs(t4, t5));
  std::printf("%zu %lld\n", marks, lines);
  return 0;
}
