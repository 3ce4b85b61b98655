// The compare program starts, shows its main window titled with the product name, and quits cleanly.
#include <gtest/gtest.h>

#include <cstdlib>

#include "AppWindowCheck.h"
#include "QmTest.h"

TEST(TwinlensLiteApp, ShowsMainWindowAndQuitsOnTerminate) {
  const std::string shot = qmtest::MakeTempDir("shot") + "/twinlenslite.png";
  auto r = qmtest::CheckAppWindow(std::string(QM_BIN_DIR) + "/twinlenslite", "TwinlensX Lite", shot);
  EXPECT_TRUE(r.windowFound) << r.message;
  EXPECT_TRUE(r.screenshotTaken) << r.message;
  EXPECT_EQ(r.exitCode, 0) << r.message;
}

// The program on a display of its own at 1280 x 800: the first start opens the window centred
// at (160, 100), 960 x 600; moved, it comes back at the new place after a restart (the place is
// stored when SIGTERM closes the window). With TW_SHOT_DIR set the first start is saved there.
TEST(TwinlensLiteApp, FirstStartPlacementAndRestartAfterAMove) {
  if (!qmtest::HaveProgram("xvfb-run") || !qmtest::HaveProgram("xdotool")) GTEST_SKIP() << "needs xvfb-run and xdotool";
  const char* shotDir = std::getenv("TW_SHOT_DIR");
  const std::string shot = (shotDir ? std::string(shotDir) : qmtest::MakeTempDir("shot")) + "/firststart.png";
  const std::string script = R"(
prog="$1"; shot="$2"
# A home of its own: no window place stored by an earlier start (the font cache is shared).
export HOME="$3" XDG_CONFIG_HOME="$3/.config" XDG_STATE_HOME="$3/.local/state" XDG_DATA_HOME="$3/.local/share"
start() {
  "$prog" & pid=$!
  wid=
  for i in $(seq 300); do
    wid=$(xdotool search --all --onlyvisible --pid $pid --name '^TwinlensX Lite$' 2>/dev/null | head -1)
    [ -n "$wid" ] && break
    sleep 0.2
  done
  sleep 1.5
  xdotool getwindowgeometry "$wid" | tr -d ' ' | grep -E '^(Position|Geometry)' | sed 's/(screen:0)//'
}
stop() { kill $pid; wait $pid; echo "exit=$?"; }
start
import -window root "$shot"
xdotool windowmove "$wid" 240 180
sleep 1
stop
start
stop
)";
  const qmtest::RunResult r =
      qmtest::Run({"xvfb-run", "-a", "-s", "-screen 0 1280x800x24 -noreset", "sh", "-c", script, "sh",
                   std::string(QM_BIN_DIR) + "/twinlenslite", shot, qmtest::MakeTempDir("home")});
  EXPECT_EQ(r.out,
            "Position:160,100\nGeometry:960x600\nexit=0\n"
            "Position:240,180\nGeometry:960x600\nexit=0\n")
      << r.err;
}

// Under a window manager: a window moved to (300, 200) stores that place when it closes;
// maximised at the next start, it closes with the same place stored, so that the next normal
// start does not come back at the size of the screen.
TEST(TwinlensLiteApp, MaximisedWindowKeepsTheStoredPlace) {
  const std::string out = qmtest::RunUnderWindowManager(
      std::string(QM_BIN_DIR) + "/twinlenslite", "TwinlensX Lite", qmtest::MakeTempDir("home"),
      "start; xdotool windowmove \"$wid\" 300 200; sleep 1; stop; state\n"
      "start; maximise; stop; state\n");
  if (out.empty()) GTEST_SKIP() << "needs xvfb-run, xdotool, openbox and wmctrl";
  EXPECT_EQ(out, "exit=0\nState=300|200|960|600\nmaximised\nexit=0\nState=300|200|960|600\n");
}
