// Page Down from the top of a large file to its end in a pane before its line index exists:
// every page a scroll of the pane, a segment read whenever the scroll comes near the segment's
// edge. Prints the text of each segment read (UTF-8) on stdout, so that the output is the file
// from its start, and the pages, segment reads and seconds on stderr.
//   bench_viewscroll FILE
#include <chrono>
#include <cstdio>

#include "ViewBench.h"
#include "qmTextCtrlCore.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_viewscroll FILE\n");
    return 2;
  }
  const auto t0 = std::chrono::steady_clock::now();
  ViewBench bench;
  if (!bench.Open(argv[1])) return 1;
  qmViewCore& core = bench.core;
  FakePaneCtrl& ctrl = bench.ctrl;
  core.NewFilePosOnPane(0, 0, qmScreenTop, true, false, 0);
  const long long size = bench.doc.GetFileSize();
  long long pages = 0, reads = 0, written = 0;
  std::vector<char> bytes;
  auto emit = [&](long long from) {
    // The segment's text from the file position `from` on, converted where it stands (nothing
    // written when it fails).
    const long long index = core.File2CharPosInSegmentOnPane(0, from);
    const size_t count = ctrl.text.size() - static_cast<size_t>(index);
    long long consumed = 0, produced = 0;
    if (count == 0 || !FromUnicode(qmENCODING_UTF8, ctrl.text.data() + index, count, bytes, consumed, produced, nullptr))
      bytes.clear();
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    written = core.GetFileEndPosOnPane(0);
  };
  long long start = core.GetFileStartPosOnPane(0);
  for (;;) {
    const long long before = core.FileFirstVisLinePosOnPane(0);
    core.ScrollVertOnPane(0, qmScrollPageDown, 0);
    ++pages;
    if (core.GetFileStartPosOnPane(0) != start) {
      // A new segment: what the old one held up to its end was passed on already.
      ++reads;
      start = core.GetFileStartPosOnPane(0);
      emit(written);
    } else if (written == 0) {
      emit(0);
    }
    if (core.FileFirstVisLinePosOnPane(0) == before) break;
  }
  const auto t1 = std::chrono::steady_clock::now();
  std::fprintf(stderr, "pages=%lld segments=%lld seconds=%.3f end=%lld size=%lld\n", pages, reads,
               std::chrono::duration<double>(t1 - t0).count(), core.GetFileEndPosOnPane(0), size);
  return core.GetFileEndPosOnPane(0) == size ? 0 : 1;
}
