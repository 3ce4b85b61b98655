// Page Down from the top of a large file to its end in a pane before its line index exists:
// every page a scroll of the pane, a segment read whenever the scroll comes near the segment's
// edge. The pane is the text control's core a window shows (its display lines, visible rows and
// paint records), 40 rows of 16 pixels; with --fake it is the tests' stand-in control that keeps
// only line starts. Prints the text of each segment read (UTF-8) on stdout, so that the output
// is the file from its start, and the pages, segment reads and seconds on stderr.
//   bench_viewscroll FILE [--fake]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "BenchMeasurer.h"
#include "ViewBench.h"
#include "qmTextCtrlCore.h"
#include "qmViewTextCtrlAdapter.h"

int main(int argc, char** argv) {
  if (argc < 2 || (argc > 2 && std::strcmp(argv[2], "--fake") != 0) || argc > 3) {
    std::fprintf(stderr, "usage: bench_viewscroll FILE [--fake]\n");
    return 2;
  }
  const bool fake = argc > 2;
  // QM_CHECK_PREPARED_LINES=1: every table of display lines built with a read ahead is checked
  // against the control's own build of the same text (see qmTextCtrlCore::checkPreparedLines).
  const char* check = std::getenv("QM_CHECK_PREPARED_LINES");
  qmTextCtrlCore::checkPreparedLines = check && std::strcmp(check, "1") == 0;
  const auto t0 = std::chrono::steady_clock::now();
  // The control outlives the view that shows it.
  BenchMeasurer measurer;
  std::unique_ptr<qmTextCtrlCore> control;
  std::unique_ptr<qmViewTextCtrlAdapter> adapter;
  if (!fake) {
    control = std::make_unique<qmTextCtrlCore>();
    control->editor.SetMeasurer(&measurer);
    control->docMap.SetMeasurer(&measurer);
    control->fixedPitch = true;
    control->editor.textAreaLeft = control->editor.gutterWidth + 2;
    control->editor.textAreaTop = 0;
    control->editor.textAreaWidth = 8 * 100;
    control->editor.textAreaHeight = 40 * control->editor.lineHeight;
    control->editor.SetEditRect();
    adapter = std::make_unique<qmViewTextCtrlAdapter>(control.get());
  }
  ViewBench bench;
  qmViewPaneCtrl* pane = adapter ? static_cast<qmViewPaneCtrl*>(adapter.get()) : &bench.ctrl;
  if (!bench.Open(argv[1], pane)) return 1;
  qmViewCore& core = bench.core;
  // The line ends the editor finds in the file's first block, as a window opening it takes them.
  bench.doc.RescanLineTerminators();
  core.SetLineTypeOnPane(0, int(bench.doc.GetEOLType()));
  core.NewFilePosOnPane(0, 0, qmScreenTop, true, false, 0);
  const long long size = bench.doc.GetFileSize();
  long long pages = 0, reads = 0, written = 0;
  std::vector<char> bytes;
  auto emit = [&](long long from) {
    // The segment's text from the file position `from` on, converted where it stands in the
    // control's own text or the stand-in's (nothing written when it fails). A segment read
    // around the last visible line can end before the one it replaced (lines longer than the
    // segment's share of a page, as the stand-in's unwrapped lines are): it adds nothing, and
    // what was passed on stays passed on.
    if (from > 0 && core.GetFileEndPosOnPane(0) <= from) return;
    const long long index = core.File2CharPosInSegmentOnPane(0, from);
    const long long length = pane->GetTextLength();
    const wchar_t* chars = control ? control->lineData.text.data() : bench.ctrl.text.data();
    long long consumed = 0, produced = 0;
    if (length <= index ||
        !FromUnicode(qmENCODING_UTF8, chars + index, static_cast<size_t>(length - index), bytes, consumed, produced, nullptr))
      bytes.clear();
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    written = core.GetFileEndPosOnPane(0);
  };
  long long start = core.GetFileStartPosOnPane(0);
  // Where the last page left the first visible line is where the next one starts from.
  long long first = core.FileFirstVisLinePosOnPane(0);
  for (;;) {
    const long long before = first;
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
    first = core.FileFirstVisLinePosOnPane(0);
    if (first == before) break;
  }
  const auto t1 = std::chrono::steady_clock::now();
  std::fprintf(stderr, "pages=%lld segments=%lld seconds=%.3f end=%lld size=%lld\n", pages, reads,
               std::chrono::duration<double>(t1 - t0).count(), core.GetFileEndPosOnPane(0), size);
  if (qmTextCtrlCore::checkPreparedLines)
    std::fprintf(stderr, "prepared_tables_checked=%lld differing=%lld\n", qmTextCtrlCore::preparedLinesChecked.load(),
                 qmTextCtrlCore::preparedLinesDiffering.load());
  return core.GetFileEndPosOnPane(0) == size ? 0 : 1;
}
