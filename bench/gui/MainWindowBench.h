// What the benchmarks that drive the editor's main window share: an application object that
// does nothing at start, the clock, the event loop run until a condition holds, and the peak
// resident size.
#pragma once
#include <wx/app.h>
#include <wx/evtloop.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "DisplayWithoutGl.h"
#include "qmConfig.h"

class MainWindowBenchApp : public wxApp {
 public:
  // The display opened as the editor opens it.
  bool Initialize(int& argc, wxChar** argv) override {
    return platform::OpenDisplayWithoutGl([&] { return wxApp::Initialize(argc, argv); });
  }
  bool OnInit() override { return true; }
};

// Starts the toolkit with the do-nothing application; false, with a message naming `name`,
// when there is no display.
inline bool MainWindowBenchStart(int& argc, char** argv, const char* name) {
  wxApp::SetInstance(new MainWindowBenchApp);
  if (wxEntryStart(argc, argv) && wxTheApp->CallOnInit()) return true;
  std::fprintf(stderr, "%s: no display\n", name);
  return false;
}

inline double MainWindowBenchNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Runs the loop until `done` holds or `seconds` have passed. Idle time is handed out as the
// application's own loop hands it out: once after the events that came, and again only while
// an idle handler asks for more; with nothing to do, the loop waits for the next event (2 ms at
// most, so that `done` is looked at again). Idle handling every 2 ms whatever happened kept the
// main thread at a tenth of a core through a long wait, which the editor does not spend.
template <class Done>
void MainWindowBenchLoopUntil(wxEventLoopBase& loop, Done done, double seconds) {
  const double end = MainWindowBenchNow() + seconds;
  bool idle = true;  // events came, or an idle handler asked for more
  while (!done() && MainWindowBenchNow() < end) {
    while (loop.Pending()) {
      loop.Dispatch();
      idle = true;
    }
    if (wxTheApp->HasPendingEvents()) {
      wxTheApp->ProcessPendingEvents();
      idle = true;
    }
    if (idle) {
      idle = loop.ProcessIdle();
      continue;
    }
    if (loop.DispatchTimeout(2) > 0) idle = true;
  }
}

inline long MainWindowBenchPeakRssMb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return (std::atol(line.c_str() + 6) + 1023) / 1024;
  return 0;
}

// The end of the window's part of a benchmark, its documents already closed: the window goes
// with the events its going sends, then the document manager and the settings.
template <class Frame, class Manager>
void MainWindowBenchClose(wxEventLoopBase& loop, Frame* frame, Manager* manager) {
  if (frame) {
    wxTheApp->SetTopWindow(nullptr);
    frame->Destroy();
  }
  MainWindowBenchLoopUntil(loop, [] { return false; }, 0.1);
  delete manager;
  qmConfig::Cleanup();
}

// The toolkit shut down after the benchmark's event loop has gone.
inline void MainWindowBenchStop() {
  wxTheApp->OnExit();
  wxEntryCleanup();
}
