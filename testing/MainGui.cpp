// Test main for GUI tests: a real toolkit application on the display that xvfb-run provides.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/wx.h>

#include <memory>

#include "QmTest.h"

namespace {
class TestApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};
wxEventLoopBase* g_loop = nullptr;
}  // namespace

namespace qmtest {
bool RunLoopUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= end) return pred();
    if (g_loop) {
      while (g_loop->Pending()) g_loop->Dispatch();
      g_loop->DispatchTimeout(5);
    }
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
  wxApp::SetInstance(new TestApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    fprintf(stderr, "cannot start the GUI application (is there a display?)\n");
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
  wxTheApp->OnExit();
  wxEntryCleanup();
  qmtest::CleanupEnvironment();
  return rc;
}
