// The editor starts, shows its main window titled with the product name, and quits cleanly.
#include <gtest/gtest.h>

#include "AppWindowCheck.h"
#include "QmTest.h"

TEST(QuillmarkApp, ShowsMainWindowAndQuitsOnTerminate) {
  const std::string shot = qmtest::MakeTempDir("shot") + "/quillmark.png";
  auto r = qmtest::CheckAppWindow(std::string(QM_BIN_DIR) + "/quillmark", "Quillmark", shot);
  EXPECT_TRUE(r.windowFound) << r.message;
  EXPECT_TRUE(r.screenshotTaken) << r.message;
  EXPECT_EQ(r.exitCode, 0) << r.message;
}
