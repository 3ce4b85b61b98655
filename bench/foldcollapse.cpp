// Collapse-all of a large C-like file in a pane without a window: every block of the file
// recorded as a hidden range. Prints the number of ranges on stdout and the seconds on stderr.
//   bench_foldcollapse FILE WORDFILE_DIR
#include <chrono>
#include <cstdio>

#include "BenchWordFiles.h"
#include "ViewBench.h"
#include "qmWordFileStore.h"
#include "qmViewFolding.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_foldcollapse FILE WORDFILE_DIR\n");
    return 2;
  }
  BenchLoadBuiltinWordFiles(wxString::FromUTF8(argv[2]));
  qmSetWordFiles(&qmLangSyntax::Store());
  BenchLanguageHost host;
  host.language = qmLangSyntax::LangToFileType(wxT("C/C++"));
  if (host.language < 0) {
    std::fprintf(stderr, "no C language among the word files\n");
    return 1;
  }
  qmDocumentCore doc;
  if (!doc.OpenWorkingFile(wxString::FromUTF8(argv[1]), qmENCODING_UTF8, 0, qmEOL_LF, false, true)) {
    std::fprintf(stderr, "cannot open %s\n", argv[1]);
    return 1;
  }
  qmViewCore core(&doc, host);
  FakePaneCtrl ctrl;
  core.AddPane(&ctrl, 0);
  const auto t0 = std::chrono::steady_clock::now();
  qmViewFolding folding(core);
  const bool done = folding.CollapseAll(true);
  const auto t1 = std::chrono::steady_clock::now();
  std::printf("%zu\n", doc.hiddenLines.Count());
  std::fprintf(stderr, "collapse=%.3fs ranges=%zu\n", std::chrono::duration<double>(t1 - t0).count(),
               doc.hiddenLines.Count());
  return done ? 0 : 1;
}
