// The editor starts, shows its main window titled with its first untitled document ("Edit1",
// after the administrator pieces when run as root), and quits cleanly.
#include <gtest/gtest.h>

#include "AppWindowCheck.h"
#include "QmTest.h"

TEST(QuillmarkApp, ShowsMainWindowAndQuitsOnTerminate) {
  const std::string shot = qmtest::MakeTempDir("shot") + "/quillmark.png";
  auto r = qmtest::CheckAppWindow(std::string(QM_BIN_DIR) + "/quillmark", ".*Edit1", shot);
  EXPECT_TRUE(r.windowFound) << r.message;
  EXPECT_TRUE(r.screenshotTaken) << r.message;
  EXPECT_EQ(r.exitCode, 0) << r.message;
}

// Under a window manager: a resize is stored; a maximised window leaves the stored place alone.
TEST(QuillmarkApp, MaximisedWindowKeepsTheStoredPlace) {
  const std::string out = qmtest::RunUnderWindowManager(
      std::string(QM_BIN_DIR) + "/quillmark", ".*Edit1", qmtest::MakeTempDir("home"),
      "start; xdotool windowsize \"$wid\" 900 600; sleep 1; stop; state\n"
      "start; maximise; stop; state\n");
  if (out.empty()) GTEST_SKIP() << "needs xvfb-run, xdotool, openbox and wmctrl";
  const size_t cut = out.find("maximised\n");
  ASSERT_NE(cut, std::string::npos) << out;
  const std::string first = out.substr(0, cut), second = out.substr(cut + 10);
  EXPECT_NE(first.find("exit=0\nState="), std::string::npos) << out;
  EXPECT_EQ(first, second) << "the maximised window changed the stored place";
}
