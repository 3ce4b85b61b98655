// Opening a large file in a pane before its line index exists: the pane shows the middle and
// then the last segment of the file. Prints the last segment's text (UTF-8) on stdout and the
// seconds of each step on stderr.
//   bench_viewopen FILE
#include <chrono>
#include <cstdio>

#include "ViewBench.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_viewopen FILE\n");
    return 2;
  }
  const auto t0 = std::chrono::steady_clock::now();
  ViewBench bench;
  if (!bench.Open(argv[1])) return 1;
  qmDocumentCore& doc = bench.doc;
  qmViewCore& core = bench.core;
  FakePaneCtrl& ctrl = bench.ctrl;
  const long long size = doc.GetFileSize();
  core.NewFilePosOnPane(0, size / 2, qmScreenCentre, true, false, 0);
  const auto t1 = std::chrono::steady_clock::now();
  core.NewFilePosOnPane(0, size, qmScreenBottom, true, false, 0);
  const auto t2 = std::chrono::steady_clock::now();
  const std::string text = FromUnicode(ctrl.Text(), qmENCODING_UTF8);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fprintf(stderr, "middle=%.3fs last=%.3fs segment=%lld..%lld\n",
               std::chrono::duration<double>(t1 - t0).count(), std::chrono::duration<double>(t2 - t1).count(),
               core.GetFileStartPosOnPane(0), core.GetFileEndPosOnPane(0));
  return core.GetFileEndPosOnPane(0) == size ? 0 : 1;
}
