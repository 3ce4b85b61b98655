// The benchmarks of one command on one open file in the editor's main window.
#pragma once
#include <wx/filefn.h>

#include <cstdio>

#include "MainWindowBench.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmMain.h"
#include "qmView.h"

// What the benchmarks of one command on one open file share: the editor's main window with the
// file opened through a working copy (no large-file question waits for an answer nobody gives),
// `prepare` run once the file is open (not timed), then `run` timed (false: it failed, already told), the
// document's text written to `output` (with `after` given the document first, when set), and
// "<seconds> <peak RSS MB>" printed. The process's exit code.
template <class Prepare, class Run, class After>
int MainWindowBenchOneDocument(int argc, char** argv, const char* name, Prepare prepare, Run run, After after) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s INPUT OUTPUT\n", name);
    return 2;
  }
  const wxString input = wxString::FromUTF8(argv[1]), output = wxString::FromUTF8(argv[2]);
  if (!MainWindowBenchStart(argc, argv, name)) return 2;
  int rc = 0;
  {
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    qmConfig::Init("", "");
    qmConfig::Instance()->tempFileForEdit = 0;
    qmConfig::Instance()->dialogTempOnOff = false;
    auto* manager = new qmDocManager;
    qmMain* frame = qmCreateMainWindow(manager, true);
    auto* doc = frame ? dynamic_cast<qmDocument*>(manager->CreateDocument(input, qmDocManager::kSilent)) : nullptr;
    MainWindowBenchLoopUntil(loop, [] { return false; }, 0.3);
    auto* view = doc ? dynamic_cast<qmView*>(doc->GetFirstQMView()) : nullptr;
    if (!view) {
      std::fprintf(stderr, "%s: cannot open %s\n", name, argv[1]);
      rc = 1;
    } else {
      prepare(*doc, *view);
      const double t0 = MainWindowBenchNow();
      if (!run(loop, *frame, *doc, *view)) rc = 1;
      const double seconds = MainWindowBenchNow() - t0;
      doc->UpdateFile();
      if (!wxCopyFile(doc->GetWorkingFile().GetPath(), output, true)) rc = 1;
      after(*doc, *view, output, rc);
      std::printf("%.3f %ld\n", seconds, MainWindowBenchPeakRssMb());
      doc->Modify(false);
    }
    manager->CloseDocuments(true);
    MainWindowBenchClose(loop, frame, manager);
  }
  MainWindowBenchStop();
  return rc;
}
