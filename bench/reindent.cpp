// Re-indent of a whole C-like file, or XML broken into lines and re-indented, through the
// view's conversion frame with the built-in word files' C or XML language. The file is converted
// in place (the working file is the file).
//   bench_reindent c FILE      (tabs, stops of 4)
//   bench_reindent xml FILE    (spaces, indent 2)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BenchConsole.h"
#include "../editor/tests/ViewPaneCtrlFake.h"
#include "BenchWordFiles.h"
#include "ViewBench.h"
#include "qmDocumentCore.h"
#include "qmViewCore.h"

int main(int argc, char** argv) {
  const bool c = argc == 3 && std::strcmp(argv[1], "c") == 0;
  const bool xml = argc == 3 && std::strcmp(argv[1], "xml") == 0;
  if (!c && !xml) {
    std::fprintf(stderr, "usage: bench_reindent c FILE | xml FILE\n");
    return 2;
  }
  const char* path = argv[2];
  // The conversion reads the settings, whose store finds its folder through the toolkit.
  BenchConsole toolkit;
  const char* tmp = std::getenv("BENCH_TMP");
  qmLangSyntax::ClassInit();
  BenchLoadBuiltinWordFiles(wxString::FromUTF8(std::string(tmp ? tmp : "/tmp") + "/reindent-wordfiles"));
  BenchLanguageHost host;
  for (unsigned i = 0; i < qmLangSyntax::numLanguages; ++i)
    if (qmLangSyntax::GetLanguageName(i) == (c ? "C/C++" : "XML")) host.language = i;
  if (host.language < 0) {
    std::fprintf(stderr, "bench_reindent: no language\n");
    return 1;
  }
  qmDocumentCore doc;
  if (!doc.OpenWorkingFile(wxString::FromUTF8(path), qmENCODING_UTF8, 0, qmEOL_LF, false, false)) {
    std::fprintf(stderr, "bench_reindent: cannot open %s\n", path);
    return 1;
  }
  qmViewCore core(&doc, host);
  FakePaneCtrl ctrl;
  core.AddPane(&ctrl, 0);
  core.NewFilePosOnPane(0, 0, qmScreenTop, true, false, 0);
  qmViewTypeSettings settings;
  settings.tabStops = {4};
  settings.useSpaces = xml;
  settings.indentSpaces = 2;
  core.ApplyTypeSettingsOnPane(0, settings);
  const bool ok = c ? core.ReIndentFile(false) : core.XmlFileConverterToLineTerminators();
  if (!ok) {
    std::fprintf(stderr, "bench_reindent: conversion failed\n");
    return 1;
  }
  return 0;
}
