// Test main with a console application and its event loop (threads and queued events, no display).
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include "EventLoopMain.h"
#include "QmTest.h"

int main(int argc, char** argv) {
  qmtest::InitEnvironment();
  ::testing::InitGoogleTest(&argc, argv);
  wxInitializer init(argc, argv);
  if (!init.IsOk() || !wxAppConsole::GetInstance()) {
    fprintf(stderr, "cannot initialise the toolkit\n");
    return 2;
  }
  const int rc = qmtest::RunAllTestsInEventLoop(false);
  qmtest::CleanupEnvironment();
  return rc;
}
