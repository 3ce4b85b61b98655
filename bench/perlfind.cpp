// The Perl finder over a file: a count of matching lines (list lines), or a replace all in
// place, as the find and replace dialogs run them on a file on disk.
//   bench_perlfind count PATTERN FILE COUNT-FILE [LISTING-FILE]
// With a listing file, each found line is written to it as grep -n writes it.
//   bench_perlfind replace PATTERN REPLACEMENT FILE
#include <cstdio>
#include <cstring>

#include "CountingHost.h"
#include "qmFile.h"
#include "qmFindScan.h"
#include "qmPerlREFind.h"

int main(int argc, char** argv) {
  const bool count = (argc == 5 || argc == 6) && std::strcmp(argv[1], "count") == 0;
  const bool replace = argc == 5 && std::strcmp(argv[1], "replace") == 0;
  if (!count && !replace) {
    std::fprintf(stderr, "usage: bench_perlfind count PATTERN FILE COUNT-FILE [LISTING-FILE] | replace PATTERN REPLACEMENT FILE\n");
    return 2;
  }
  const char* path = count ? argv[3] : argv[4];
  qmFile file;
  if (!file.Open(wxString::FromUTF8(path).wc_str(), count ? wxFile::read : wxFile::read_write)) {
    std::perror(path);
    return 1;
  }
  using namespace qmFindBit;
  CountingHost host;
  if (argc == 6 && !(host.listing = std::fopen(argv[5], "w"))) {
    std::perror(argv[5]);
    return 1;
  }
  qmFind finder(wxString::FromUTF8(path), &file);
  finder.SetDriver(&host);
  finder.SetFindString(argv[2], std::wstring());
  if (count) {
    finder.SetOptions(qmFindFlag(Regex) | qmFindFlag(MatchCase) | qmFindFlag(ListLines));
  } else {
    finder.SetOptions(qmFindFlag(Regex) | qmFindFlag(MatchCase) | qmFindFlag(ReplaceInFiles));
    finder.SetReplaceString(std::string(argv[3]));
  }
  const int r = finder.FindInFile();
  if (r == qmFIND_ERROR) {
    std::fprintf(stderr, "error %d\n", finder.GetError());
    return 1;
  }
  if (count) {
    FILE* out = std::fopen(argv[4], "w");
    if (!out) return 1;
    std::fprintf(out, "%lld\n", host.lines);
    std::fclose(out);
  }
  if (host.listing && (!host.FlushListing() || std::fclose(host.listing) != 0)) return 1;
  return 0;
}
