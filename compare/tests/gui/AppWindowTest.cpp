// The compare program starts, shows its main window titled with the product name, and quits cleanly.
#include <gtest/gtest.h>

#include "AppWindowCheck.h"
#include "QmTest.h"

TEST(TwinlensLiteApp, ShowsMainWindowAndQuitsOnTerminate) {
  const std::string shot = qmtest::MakeTempDir("shot") + "/twinlenslite.png";
  auto r = qmtest::CheckAppWindow(std::string(QM_BIN_DIR) + "/twinlenslite", "TwinlensX Lite", shot);
  EXPECT_TRUE(r.windowFound) << r.message;
  EXPECT_TRUE(r.screenshotTaken) << r.message;
  EXPECT_EQ(r.exitCode, 0) << r.message;
}
