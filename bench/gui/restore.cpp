// The editor's start with remembered files: builds the main window and reopens N remembered
// files with their tab layout, until the last tab is shown. Prints "<seconds> <peak RSS MB>".
// Needs a display.
//   bench_restore FOLDER N     the files FOLDER/f0.txt .. f(N-1).txt must exist
#include <wx/app.h>
#include <wx/evtloop.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmMain.h"
#include "MainWindowBench.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_restore FOLDER N\n");
    return 2;
  }
  const wxString folder = wxString::FromUTF8(argv[1]);
  const int count = std::atoi(argv[2]);
  if (!MainWindowBenchStart(argc, argv, "bench_restore")) return 2;
  int rc = 0;
  {
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    qmConfig::Init("", "");
    wxArrayString files;
    for (int i = 0; i < count; ++i) files.Add(folder + wxString::Format("/f%d.txt", i));
    const double t0 = MainWindowBenchNow();
    auto* manager = new qmDocManager;
    qmMain* frame = qmCreateMainWindow(manager, true);
    if (!frame) {
      std::fprintf(stderr, "bench_restore: no main window\n");
      rc = 1;
    } else {
      wxTheApp->SetTopWindow(frame);
      frame->RestoreOpenFilesAndPerspective(files, wxString(), files.empty() ? wxString() : files.Last(), 0);
      // One pass over the queued events: the tabs lay out and paint.
      int passes = 0;
      MainWindowBenchLoopUntil(loop, [&passes] { return passes++ > 0; }, 10);
      frame->Update();
      const double seconds = MainWindowBenchNow() - t0;
      if (manager->GetDocumentsVector().size() != files.size()) {
        std::fprintf(stderr, "bench_restore: %zu of %zu files reopened\n", manager->GetDocumentsVector().size(),
                     files.size());
        rc = 1;
      }
      std::printf("%.3f %ld\n", seconds, MainWindowBenchPeakRssMb());
    }
    manager->CloseDocuments(true);
    MainWindowBenchClose(loop, frame, manager);
  }
  MainWindowBenchStop();
  return rc;
}
