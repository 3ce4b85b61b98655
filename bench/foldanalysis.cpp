// The code-folding analysis of a C file read from disk, run directly (no pane, no size gate),
// with the built-in word files. Prints the number of fold lines on stdout and the seconds on
// stderr. With "abort", the analysis runs on the worker instead and is stopped after a moment;
// stderr then also gives the time from the abort request to the worker waiting again.
//   bench_foldanalysis FILE WORDFILE_DIR [abort | lines]
// ("lines" also lists the 1-based fold lines after the count.)
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include <sys/stat.h>

#include <wx/init.h>

#include "BenchWordFiles.h"
#include "qmCodeFoldingThread.h"
#include "qmWordFileStore.h"

namespace {

// The file as the worker's request sees a document: one pane, folding on, no control.
class BenchFoldDocument : public qmCFDocumentSource {
 public:
  BenchFoldDocument(const char* path, long long size, long long language)
      : path_(wxString::FromUTF8(path)), size_(size), language_(language) {}
  long long GetFileSize() override { return size_; }
  wxString GetCFName() const override { return path_; }
  wxString GetCFWorkingPath() const override { return path_; }
  qmFileEOL GetCFEOLType() const override { return qmEOL_LF; }
  qmFileEncoding GetCFEncoding() const override { return qmENCODING_UTF8; }
  long long GetCFLanguage() const override { return language_; }
  std::vector<qmCFPaneFacts> GetCFPanes() override { return {{nullptr, -1, -1, true}}; }

 private:
  wxString path_;
  long long size_, language_;
};

double Seconds(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_foldanalysis FILE WORDFILE_DIR [abort]\n");
    return 2;
  }
  wxInitializer toolkit;
  BenchLoadBuiltinWordFiles(wxString::FromUTF8(argv[2]));
  qmSetWordFiles(&qmLangSyntax::Store());
  const long long language = qmLangSyntax::LangToFileType(wxT("C/C++"));
  struct stat st {};
  if (language < 0 || ::stat(argv[1], &st) != 0) {
    std::fprintf(stderr, "no C language among the word files, or no file %s\n", argv[1]);
    return 1;
  }
  BenchFoldDocument doc(argv[1], st.st_size, language);
  qmCFDocumentInfo info;
  info.AssignFrom(&doc, false);

  if (argc > 3 && std::strcmp(argv[3], "abort") == 0) {
    auto* worker = new qmCodeFoldingThread(nullptr);
    if (worker->Run() != wxTHREAD_NO_ERROR) return 1;
    worker->SendRestartParser(&doc, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto t0 = std::chrono::steady_clock::now();
    worker->SendAbortParserAndWait();
    const double stopped = Seconds(t0);
    worker->SendExit();
    worker->Wait();
    delete worker;
    std::fprintf(stderr, "abort=%.6fs\n", stopped);
    std::printf("0\n");
    return 0;
  }

  qmCodeFoldingThread worker(nullptr);
  const auto t0 = std::chrono::steady_clock::now();
  const bool done = worker.StartParser(info);
  const double took = Seconds(t0);
  std::vector<long long> lines;
  worker.GetReturnValue(lines);
  std::printf("%zu\n", lines.size());
  if (argc > 3 && std::strcmp(argv[3], "lines") == 0)
    for (long long line : lines) std::printf("%lld\n", line + 1);
  std::fprintf(stderr, "analysis=%.3fs folds=%zu\n", took, lines.size());
  return done ? 0 : 1;
}
