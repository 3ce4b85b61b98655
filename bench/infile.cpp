// Search and replace-all directly in a file, as the editor runs them on its working file.
//   bench_infile count TEXT FILE COUNT-FILE          matches of a literal (case sensitive)
//   bench_infile count-unix PATTERN FILE COUNT-FILE  matches of a Unix-dialect expression, as
//                                                    Count All finds them (case sensitive)
//   bench_infile replace FIND REPLACE FILE COUNT-FILE  replace-all of a literal, in the file
// The texts are taken as UTF-8; the count goes to COUNT-FILE.
#include <climits>
#include <cstdio>
#include <cstring>

#include <wx/string.h>

#include "qmFile.h"
#include "qmFindTypes.h"
#include "qmLegacyREFind.h"

int main(int argc, char** argv) {
  const bool unixDialect = argc == 5 && std::strcmp(argv[1], "count-unix") == 0;
  const bool count = unixDialect || (argc == 5 && std::strcmp(argv[1], "count") == 0);
  const bool replace = argc == 6 && std::strcmp(argv[1], "replace") == 0;
  if (!count && !replace) {
    std::fprintf(stderr,
                 "usage: bench_infile count|count-unix TEXT FILE COUNT-FILE | replace FIND REPLACE FILE COUNT-FILE\n");
    return 2;
  }
  const char* path = argv[count ? 3 : 4];
  qmFile file;
  if (!file.Open(wxString::FromUTF8(path).wc_str(), count ? wxFile::read : wxFile::read_write)) {
    std::fprintf(stderr, "cannot open %s\n", path);
    return 1;
  }
  file.SetEncoding(qmENCODING_UTF8);
  FINDSTRUCT request;
  request.SetEncoding(qmENCODING_UTF8);
  request.flags = qmFindFlag(qmFindBit::MatchCase);
  request.SetFindString(wxString::FromUTF8(argv[2]));
  if (unixDialect) {
    request.flags |= qmFindFlag(qmFindBit::Regex);
    request.regexType = 1;
    request.AllocateExpressions();
    EvaluateExpression(argv[2], true, false, request.findExp, request.findExpCount, true, '^');
  }
  long long n;
  if (count) {
    n = file.ScanDown(0, file.Length(), -1, nullptr, 0, -1, -1, {}, false, -1, false, request, nullptr, nullptr);
  } else {
    request.SetReplaceString(wxString::FromUTF8(argv[3]));
    bool touched = false;
    n = file.Replace(nullptr, 0, LLONG_MAX, -1, 0, false, nullptr, true, request, nullptr, false, &touched,
                     nullptr, 0, -1);
  }
  file.Close();
  FILE* out = std::fopen(argv[argc - 1], "w");
  if (!out) return 1;
  std::fprintf(out, "%lld\n", n);
  std::fclose(out);
  return n < 0 ? 1 : 0;
}
