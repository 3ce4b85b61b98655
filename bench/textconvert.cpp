// Line conversions of a whole working file through the view's conversion frame, with undo
// recorded as in the editor: tabs to spaces (tab stops given), or upper case of the whole file
// selected, or trailing blanks trimmed. The file is converted in place (the working file is the
// file). The word count reads the whole file and prints "lines words characters".
//   bench_textconvert tabs STOPS FILE     (STOPS: "4" or "2,4,8")
//   bench_textconvert upper FILE
//   bench_textconvert trim FILE
//   bench_textconvert wordcount FILE
//   bench_textconvert reformat FILE       (the whole file, right margin 80)
//   bench_textconvert base64 FILE         (the whole file encoded; base64-decode decodes it)
#include <cstdio>
#include <cstring>
#include <string>


#include "BenchConsole.h"
#include "../editor/tests/ViewPaneCtrlFake.h"
#include "qmDocumentCore.h"
#include "qmViewCore.h"
#include "qmViewCoreUndo.h"

namespace {

// The editor's window records every conversion in the undo history through its view.
class TextConvertHost : public qmViewHost {
 public:
  qmUndoView* undo = nullptr;
  qmUndoView* EditUndoView() override { return undo; }
};

}  // namespace

int main(int argc, char** argv) {
  const bool tabs = argc == 4 && std::strcmp(argv[1], "tabs") == 0;
  const bool upper = argc == 3 && std::strcmp(argv[1], "upper") == 0;
  const bool trim = argc == 3 && std::strcmp(argv[1], "trim") == 0;
  const bool count = argc == 3 && std::strcmp(argv[1], "wordcount") == 0;
  const bool reformat = argc == 3 && std::strcmp(argv[1], "reformat") == 0;
  const bool encode64 = argc == 3 && std::strcmp(argv[1], "base64") == 0;
  const bool decode64 = argc == 3 && std::strcmp(argv[1], "base64-decode") == 0;
  if (!tabs && !upper && !trim && !count && !reformat && !encode64 && !decode64) {
    std::fprintf(stderr,
                 "usage: bench_textconvert tabs STOPS FILE | upper FILE | trim FILE | wordcount FILE | reformat FILE"
                 " | base64 FILE | base64-decode FILE\n");
    return 2;
  }
  const char* path = argv[argc - 1];
  // The undo history reads the settings, whose store finds its folder through the toolkit.
  BenchConsole toolkit;
  qmDocumentCore doc;
  if (!doc.OpenWorkingFile(wxString::FromUTF8(path), qmENCODING_UTF8, 0, qmEOL_LF, false, false)) {
    std::fprintf(stderr, "bench_textconvert: cannot open %s\n", path);
    return 1;
  }
  TextConvertHost host;
  qmViewCore core(&doc, host);
  qmViewCoreUndo undo(core);
  host.undo = &undo;
  FakePaneCtrl ctrl;
  core.AddPane(&ctrl, 0);
  core.NewFilePosOnPane(0, 0, qmScreenTop, true, false, 0);
  qmConversionOutcome outcome;
  if (count) {
    WORDCOUNTSTATS stats;
    core.WordCount(0, doc.GetFileSize(), false, stats);
    std::printf("%lld %lld %lld\n", stats.lines[0], stats.words[0], stats.chars[0]);
    return 0;
  }
  if (reformat) {
    core.SetSelectPosOnPane(0, 0, doc.GetFileSize(), true, false, false, true, true);
    PARAGRAPHSETTINGS settings;
    settings.rightMargin = 80;
    if (!core.ReformatParagraphWith(settings, true)) {
      std::fprintf(stderr, "bench_textconvert: reformat failed\n");
      return 1;
    }
    return 0;
  }
  if (encode64 || decode64) {
    core.SetSelectPosOnPane(0, 0, doc.GetFileSize(), true, false, false, true, true);
    const long long before = doc.GetFileSize();
    core.ConvertBase64OnPane(0, encode64);
    if (doc.GetFileSize() == before) {
      std::fprintf(stderr, "bench_textconvert: Base64 changed nothing\n");
      return 1;
    }
    return 0;
  }
  if (trim) {
    outcome = core.TrimSpacesReturns(qmCMD_TRIM_TRAILING_SPACES);
  } else if (tabs) {
    qmViewTypeSettings settings;
    settings.tabStops = qmParseTabStops(wxString::FromUTF8(argv[2]));
    core.ApplyTypeSettingsOnPane(0, settings);
    outcome = core.ConvertTabsSpaces(qmCMD_TABS_TO_SPACES);
  } else {
    core.SetSelectPosOnPane(0, 0, doc.GetFileSize(), true, false, false, true, true);
    outcome = core.ConvertCase(qmCMD_UPPER_CASE) ? qmConversionOutcome::Converted : qmConversionOutcome::Failed;
  }
  if (outcome != qmConversionOutcome::Converted && outcome != qmConversionOutcome::Unchanged) {
    std::fprintf(stderr, "bench_textconvert: conversion failed\n");
    return 1;
  }
  return 0;
}
