// The editor sorting one open file with the system's sort, from the main window: opens the file,
// times the run from its start to its end (results put back), writes the document's text to
// the output file. Prints "<seconds> <peak RSS MB>". Needs a display.
//   bench_sortfile INPUT OUTPUT
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filename.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmGNUSortData.h"
#include "qmMain.h"
#include "MainWindowBench.h"
#include "qmView.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_sortfile INPUT OUTPUT\n");
    return 2;
  }
  const wxString input = wxString::FromUTF8(argv[1]), output = wxString::FromUTF8(argv[2]);
  if (!MainWindowBenchStart(argc, argv, "bench_sortfile")) return 2;
  int rc = 0;
  {
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    qmConfig::Init("", "");
    // The file is sorted through a working copy, as the editor makes one by default; the
    // large-file question would wait for an answer nobody gives.
    qmConfig::Instance()->tempFileForEdit = 0;
    qmConfig::Instance()->dialogTempOnOff = false;
    auto* manager = new qmDocManager;
    qmMain* frame = qmCreateMainWindow(manager, true);
    auto* doc = frame ? dynamic_cast<qmDocument*>(manager->CreateDocument(input, qmDocManager::kSilent)) : nullptr;
    MainWindowBenchLoopUntil(loop, [] { return false; }, 0.3);
    if (!doc) {
      std::fprintf(stderr, "bench_sortfile: cannot open %s\n", argv[1]);
      rc = 1;
    } else {
      const double t0 = MainWindowBenchNow();
      if (!frame->Sort(qmGNUSortData())) {
        std::fprintf(stderr, "bench_sortfile: the sort did not start\n");
        rc = 1;
      }
      MainWindowBenchLoopUntil(loop, [frame] { return frame->RunningSorts() == 0; }, 3600);
      const double seconds = MainWindowBenchNow() - t0;
      doc->UpdateFile();
      if (!wxCopyFile(doc->GetWorkingFile().GetPath(), output, true)) rc = 1;
      // By hand: QM_SORT_BENCH_UNDO=1 undoes the run and writes the text to OUTPUT.undo, to see
      // which results came back as one undo step.
      if (std::getenv("QM_SORT_BENCH_UNDO")) {
        if (auto* view = dynamic_cast<qmView*>(doc->GetFirstQMView())) doc->UndoRedo(view, true);
        doc->UpdateFile();
        if (!wxCopyFile(doc->GetWorkingFile().GetPath(), output + ".undo", true)) rc = 1;
      }
      std::printf("%.3f %ld\n", seconds, MainWindowBenchPeakRssMb());
      doc->Modify(false);
    }
    manager->CloseDocuments(true);
    if (frame) frame->Destroy();
    MainWindowBenchLoopUntil(loop, [] { return false; }, 0.1);
    delete manager;
    qmConfig::Cleanup();
  }
  wxTheApp->OnExit();
  wxEntryCleanup();
  return rc;
}
