// RunLoopUntil over the event loop the test main created.
#include "EventLoopMain.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>

#include <memory>

#include "QmTest.h"

namespace {
wxEventLoopBase* g_loop = nullptr;
bool g_drainFirst = false;
}  // namespace

namespace qmtest {

bool RunLoopUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= end) return pred();
    if (g_loop) {
      if (g_drainFirst)
        while (g_loop->Pending()) g_loop->Dispatch();
      g_loop->DispatchTimeout(5);
    }
    // The console or the GUI application object, whichever the test main made.
    if (wxAppConsole* app = wxAppConsole::GetInstance()) {
      app->ProcessPendingEvents();
      app->ProcessIdle();
    }
  }
  return true;
}

int RunAllTestsInEventLoop(bool drainFirst) {
  std::unique_ptr<wxEventLoopBase> loop(wxAppConsole::GetInstance()->GetTraits()->CreateEventLoop());
  g_loop = loop.get();
  g_drainFirst = drainFirst;
  int rc;
  {
    wxEventLoopActivator activate(loop.get());
    rc = RUN_ALL_TESTS();
  }
  g_loop = nullptr;
  return rc;
}

}  // namespace qmtest
