// Opening a large file in a pane before its line index exists, then jumping through it: the pane
// shows the segments around JUMPS-1 evenly spaced places (the middle alone with JUMPS 2) and then
// the last segment of the file. Prints the text of every segment shown (UTF-8) on stdout, one
// after the other; on stderr the seconds of the open with the first place, of the jump to the
// end, and of the whole series, then a line "range START END" for each segment shown.
//   bench_viewopen FILE [JUMPS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ViewBench.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_viewopen FILE [JUMPS]\n");
    return 2;
  }
  const int jumps = argc > 2 ? std::atoi(argv[2]) : 2;
  if (jumps < 2) {
    std::fprintf(stderr, "bench_viewopen: JUMPS is at least 2\n");
    return 2;
  }
  const auto t0 = std::chrono::steady_clock::now();
  ViewBench bench;
  if (!bench.Open(argv[1])) return 1;
  qmDocumentCore& doc = bench.doc;
  qmViewCore& core = bench.core;
  FakePaneCtrl& ctrl = bench.ctrl;
  const long long size = doc.GetFileSize();
  std::vector<std::pair<long long, long long>> ranges;
  std::vector<char> text;
  auto show = [&](long long pos, qmScreenPos where) {
    core.NewFilePosOnPane(0, pos, where, true, false, 0);
    long long consumed = 0, produced = 0;
    // The pane's text as UTF-8, converted where it stands (nothing written when it fails).
    if (ctrl.text.empty() || !FromUnicode(qmENCODING_UTF8, ctrl.text.data(), ctrl.text.size(), text, consumed, produced, nullptr)) text.clear();
    std::fwrite(text.data(), 1, text.size(), stdout);
    ranges.emplace_back(core.GetFileStartPosOnPane(0), core.GetFileEndPosOnPane(0));
  };
  double first = 0;
  for (int k = 1; k < jumps; ++k) {
    show(size / jumps * k, qmScreenCentre);
    if (k == 1) first = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  const auto l0 = std::chrono::steady_clock::now();
  show(size, qmScreenBottom);
  const double last = std::chrono::duration<double>(std::chrono::steady_clock::now() - l0).count();
  std::fflush(stdout);
  const double all = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::fprintf(stderr, "first=%.3fs last=%.3fs jumps=%d seconds=%.3f\n", first, last, jumps, all);
  for (const auto& r : ranges) std::fprintf(stderr, "range %lld %lld\n", r.first, r.second);
  return core.GetFileEndPosOnPane(0) == size ? 0 : 1;
}
