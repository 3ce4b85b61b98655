// Converts a file to another encoding as the document does it: the working file is re-encoded
// into a new file beside it, which then replaces it.
//   bench_convert FROM-ID TO-ID FILE
#include <cstdio>
#include <cstdlib>

#include "qmDocumentCore.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: bench_convert FROM-ID TO-ID FILE\n");
    return 2;
  }
  const auto from = static_cast<qmFileEncoding>(std::atoi(argv[1]));
  const auto to = static_cast<qmFileEncoding>(std::atoi(argv[2]));
  qmDocumentCore doc;
  if (!doc.OpenWorkingFile(wxString::FromUTF8(argv[3]), from, 0, qmEOL_LF, true, false)) {
    std::fprintf(stderr, "bench_convert: cannot open %s\n", argv[3]);
    return 1;
  }
  if (!doc.ConvertFile(to, false)) {
    std::fprintf(stderr, "bench_convert: conversion failed\n");
    return 1;
  }
  return 0;
}
