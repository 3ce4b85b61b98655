// Counts the lines of a file that hold a match, with the find-in-files scanner in list-lines
// mode, for a plain text or a Unix-dialect expression; with LISTING-FILE also writes the found
// lines as grep -n does. unix-nocase is the expression with the case ignored.
//   bench_find plain|unix|unix-nocase PATTERN FILE COUNT-FILE [LISTING-FILE]
#include <cstdio>
#include <cstring>

#include "CountingHost.h"
#include "qmFile.h"
#include "qmFindScan.h"
#include "qmLegacyREFind.h"

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    std::fprintf(stderr, "usage: bench_find plain|unix|unix-nocase PATTERN FILE COUNT-FILE [LISTING-FILE]\n");
    return 2;
  }
  // The file is read as a find in files reads it, through the editor's file layer.
  qmFile file;
  if (!file.Open(wxString::FromUTF8(argv[3]).wc_str())) {
    std::fprintf(stderr, "%s: cannot open\n", argv[3]);
    return 1;
  }
  FINDSTRUCT request;
  request.SetFindString(wxString::FromUTF8(argv[2]));
  const bool noCase = std::strcmp(argv[1], "unix-nocase") == 0;
  request.flags = qmFindFlag(qmFindBit::ListLines);
  if (!noCase) request.flags |= qmFindFlag(qmFindBit::MatchCase);
  if (noCase || std::strcmp(argv[1], "unix") == 0) {
    request.flags |= qmFindFlag(qmFindBit::Regex);
    request.regexType = 1;
    request.AllocateExpressions();
    EvaluateExpression(argv[2], !noCase, false, request.findExp, request.findExpCount, true, '^');
  }
  CountingHost host;
  if (argc == 6 && !(host.listing = std::fopen(argv[5], "w"))) {
    std::perror(argv[5]);
    return 1;
  }
  qmFileScanSource source(file);
  FileScan(host, source, 0, INT64_MAX, wxString::FromUTF8(argv[3]), request);
  file.Close();
  if (host.listing && (!host.FlushListing() || std::fclose(host.listing) != 0)) return 1;
  FILE* out = std::fopen(argv[4], "w");
  if (!out) return 1;
  std::fprintf(out, "%lld\n", host.lines);
  std::fclose(out);
  return 0;
}
