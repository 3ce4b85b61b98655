// Test main with a console application and its event loop (threads and queued events, no display).
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include <memory>

#include "QmTest.h"

namespace {
wxEventLoopBase* g_loop = nullptr;
}

namespace qmtest {
bool RunLoopUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= end) return pred();
    if (g_loop) g_loop->DispatchTimeout(5);
    if (wxTheApp) {
      wxTheApp->ProcessPendingEvents();
      wxTheApp->ProcessIdle();
    }
  }
  return true;
}
}  // namespace qmtest

int main(int argc, char** argv) {
  qmtest::InitEnvironment();
  ::testing::InitGoogleTest(&argc, argv);
  wxInitializer init(argc, argv);
  if (!init.IsOk() || !wxTheApp) {
    fprintf(stderr, "cannot initialise the toolkit\n");
    return 2;
  }
  std::unique_ptr<wxEventLoopBase> loop(wxTheApp->GetTraits()->CreateEventLoop());
  g_loop = loop.get();
  int rc;
  {
    wxEventLoopActivator activate(loop.get());
    rc = RUN_ALL_TESTS();
  }
  g_loop = nullptr;
  qmtest::CleanupEnvironment();
  return rc;
}
