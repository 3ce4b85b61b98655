// Inserting a block of text into the middle of a large file through the view's edit pipeline,
// the file edited in place (its own working file), then written back. The inserted text is
// read from a file (ASCII), so the result can be compared with head, cat and tail building
// the same bytes.
//   bench_editinsert FILE OFFSET INSERT-FILE
// Prints the seconds of each step on stderr; exits 1 when a step fails.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>


#include "BenchConsole.h"
#include "../editor/tests/ViewEditFakes.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: bench_editinsert FILE OFFSET INSERT-FILE\n");
    return 2;
  }
  // The edit reads the settings, whose store finds its folder through the toolkit.
  BenchConsole toolkit;
  std::ifstream in(argv[3], std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::wstring text(bytes.begin(), bytes.end());
  const long long offset = std::atoll(argv[2]);

  const auto t0 = std::chrono::steady_clock::now();
  EditFixture f;
  if (!f.Open(argv[1], qmENCODING_UTF8, 0, qmEOL_LF)) {
    std::fprintf(stderr, "bench_editinsert: cannot open %s\n", argv[1]);
    return 1;
  }
  qmViewCore& core = f.Core();
  if (!core.NewFilePosOnPane(0, offset, qmScreenCentre, true, false, 0)) {
    std::fprintf(stderr, "bench_editinsert: cannot show the middle\n");
    return 1;
  }
  core.SetSelectPosOnPane(0, offset, offset, true, false, false, true, false);
  const auto t1 = std::chrono::steady_clock::now();
  if (!core.ReplaceSelectOnPane(0, text.c_str(), static_cast<long long>(text.size()), false, false, false, -1, -1,
                                false, 0, false)) {
    std::fprintf(stderr, "bench_editinsert: the insert failed\n");
    return 1;
  }
  const auto t2 = std::chrono::steady_clock::now();
  if (!f.Host().UpdateFile()) {
    std::fprintf(stderr, "bench_editinsert: writing back failed\n");
    return 1;
  }
  f.doc.GetWorkingFile().Close();
  const auto t3 = std::chrono::steady_clock::now();
  auto secs = [](auto a, auto b) { return std::chrono::duration<double>(b - a).count(); };
  std::fprintf(stderr, "open=%.3fs insert=%.3fs write=%.3fs\n", secs(t0, t1), secs(t1, t2), secs(t2, t3));
  return f.Host().errors.empty() ? 0 : 1;
}
