// Builds the line index of a file and prints its number of line terminators (as wc -l does).
//   bench_lineindex FILE [lf|crlf|cr]
#include <cstdio>

#include "qmFile.h"
#include "qmLineIndex.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_lineindex FILE [lf|crlf|cr]\n");
    return 2;
  }
  int eol = 1;
  if (argc > 2 && std::string(argv[2]) == "cr") eol = 2;
  if (argc > 2 && std::string(argv[2]) == "crlf") eol = 0;
  qmFile file;
  if (!file.Open(wxString::FromUTF8(argv[1]).wc_str(), wxFile::read)) {
    std::fprintf(stderr, "cannot open %s\n", argv[1]);
    return 2;
  }
  qmLineIndex index;
  index.Attach(&file, eol, 0);
  if (!index.ParseContent(0)) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 2;
  }
  std::printf("%lld\n", index.GetLineInfo()->lineCount);
  return 0;
}
