// Test main for GUI tests: a real toolkit application on the display that xvfb-run provides.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/wx.h>

#include "EventLoopMain.h"
#include "QmTest.h"

namespace {
class TestApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};
}  // namespace

int main(int argc, char** argv) {
  qmtest::InitEnvironment();
  ::testing::InitGoogleTest(&argc, argv);
  wxApp::SetInstance(new TestApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    fprintf(stderr, "cannot start the GUI application (is there a display?)\n");
    return 2;
  }
  const int rc = qmtest::RunAllTestsInEventLoop(true);
  wxTheApp->OnExit();
  wxEntryCleanup();
  qmtest::CleanupEnvironment();
  return rc;
}
