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

namespace {

class RestoreBenchApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

double RestoreBenchNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void RestoreBenchDrain(wxEventLoopBase& loop, double seconds) {
  const double end = RestoreBenchNow() + seconds;
  do {
    while (loop.Pending()) loop.Dispatch();
    wxTheApp->ProcessPendingEvents();
    loop.ProcessIdle();
  } while (RestoreBenchNow() < end);
}

long RestoreBenchPeakRssMb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return (std::atol(line.c_str() + 6) + 1023) / 1024;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_restore FOLDER N\n");
    return 2;
  }
  const wxString folder = wxString::FromUTF8(argv[1]);
  const int count = std::atoi(argv[2]);
  wxApp::SetInstance(new RestoreBenchApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "bench_restore: no display\n");
    return 2;
  }
  int rc = 0;
  {
    wxEventLoop loop;
    wxEventLoopActivator active(&loop);
    qmConfig::Init("", "");
    wxArrayString files;
    for (int i = 0; i < count; ++i) files.Add(folder + wxString::Format("/f%d.txt", i));
    const double t0 = RestoreBenchNow();
    auto* manager = new qmDocManager;
    qmMain* frame = qmCreateMainWindow(manager, true);
    if (!frame) {
      std::fprintf(stderr, "bench_restore: no main window\n");
      rc = 1;
    } else {
      wxTheApp->SetTopWindow(frame);
      frame->RestoreOpenFilesAndPerspective(files, wxString(), files.empty() ? wxString() : files.Last(), 0);
      RestoreBenchDrain(loop, 0);
      frame->Update();
      const double seconds = RestoreBenchNow() - t0;
      if (manager->GetDocumentsVector().size() != files.size()) {
        std::fprintf(stderr, "bench_restore: %zu of %zu files reopened\n", manager->GetDocumentsVector().size(),
                     files.size());
        rc = 1;
      }
      std::printf("%.3f %ld\n", seconds, RestoreBenchPeakRssMb());
    }
    manager->CloseDocuments(true);
    if (frame) {
      wxTheApp->SetTopWindow(nullptr);
      frame->Destroy();
    }
    RestoreBenchDrain(loop, 0.1);
    delete manager;
    qmConfig::Cleanup();
  }
  wxTheApp->OnExit();
  wxEntryCleanup();
  return rc;
}
