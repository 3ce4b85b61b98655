// The editor starts, shows its main window titled with its first untitled document ("Edit1",
// after the administrator pieces when run as root), and quits cleanly.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AppWindowCheck.h"
#include "QmTest.h"
#include "WelcomePageOff.h"

namespace {

// A home of its own for the started editor: the tabs an earlier test of this program stored in
// the shared home would be reopened, and the window titled after them instead of "Edit1".
class AppOwnHome {
 public:
  AppOwnHome() {
    const std::string home = qmtest::MakeTempDir("apphome");
    qmtest::SwitchOffWelcomePage(home);
    const std::pair<const char*, std::string> vars[] = {
        {"HOME", home},
        {"XDG_CONFIG_HOME", home + "/.config"},
        {"XDG_STATE_HOME", home + "/.local/state"},
        {"XDG_DATA_HOME", home + "/.local/share"},
        {"XDG_CACHE_HOME", home + "/.cache"},
        {"XDG_RUNTIME_DIR", qmtest::MakeTempDir("apprun")},
    };
    for (const auto& [name, value] : vars) {
      const char* old = std::getenv(name);
      saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
      setenv(name, value.c_str(), 1);
    }
  }
  ~AppOwnHome() {
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name, value->c_str(), 1);
      else
        unsetenv(name);
    }
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// A new home whose settings switch the welcome page off.
std::string WelcomeOffHome() {
  const std::string home = qmtest::MakeTempDir("home");
  qmtest::SwitchOffWelcomePage(home);
  return home;
}

}  // namespace

TEST(QuillmarkApp, ShowsMainWindowAndQuitsOnTerminate) {
  const std::string shot = qmtest::MakeTempDir("shot") + "/quillmark.png";
  AppOwnHome home;
  auto r = qmtest::CheckAppWindow(std::string(QM_BIN_DIR) + "/quillmark", ".*Edit1", shot);
  EXPECT_TRUE(r.windowFound) << r.message;
  EXPECT_TRUE(r.screenshotTaken) << r.message;
  EXPECT_EQ(r.exitCode, 0) << r.message;
}

// Under a window manager: a resize is stored; a maximised window leaves the stored place alone.
TEST(QuillmarkApp, MaximisedWindowKeepsTheStoredPlace) {
  const std::string out = qmtest::RunUnderWindowManager(
      std::string(QM_BIN_DIR) + "/quillmark", ".*Edit1", WelcomeOffHome(),
      "start; xdotool windowsize \"$wid\" 900 600; sleep 1; stop; state\n"
      "start; maximise; stop; state\n");
  if (out.empty()) GTEST_SKIP() << "needs xvfb-run, xdotool, openbox and wmctrl";
  const size_t cut = out.find("maximised\n");
  ASSERT_NE(cut, std::string::npos) << out;
  const std::string first = out.substr(0, cut), second = out.substr(cut + 10);
  EXPECT_NE(first.find("exit=0\nState="), std::string::npos) << out;
  EXPECT_EQ(first, second) << "the maximised window changed the stored place";
}

// Under a window manager: a window moved and resized comes back at that place and size at the
// next start, and that start changes nothing stored.
TEST(QuillmarkApp, SecondStartOpensAtTheStoredRectangle) {
  const std::string out = qmtest::RunUnderWindowManager(
      std::string(QM_BIN_DIR) + "/quillmark", ".*Edit1", WelcomeOffHome(),
      "start; xdotool windowmove \"$wid\" 150 120; sleep 0.5; xdotool windowsize \"$wid\" 900 600; sleep 1\n"
      "xdotool getwindowgeometry \"$wid\" | sed -n 's/^ *\\(Position: [0-9,]*\\|Geometry: .*\\)/\\1/p'; stop; state\n"
      "echo second; start; xdotool getwindowgeometry \"$wid\" | sed -n 's/^ *\\(Position: [0-9,]*\\|Geometry: .*\\)/\\1/p'; stop; state\n");
  if (out.empty()) GTEST_SKIP() << "needs xvfb-run, xdotool, openbox and wmctrl";
  const size_t cut = out.find("second\n");
  ASSERT_NE(cut, std::string::npos) << out;
  const std::string first = out.substr(0, cut), second = out.substr(cut + 7);
  EXPECT_NE(first.find("Geometry: 900x600"), std::string::npos) << out;
  EXPECT_EQ(first, second) << "the second start is not where the first one was left";
}

// Under a window manager: the question about a large file's temporary copy, asked at the start
// for a file of the command line before the user has touched the editor, comes up over the main
// window with the focus, and its answer opens the file.
TEST(QuillmarkApp, StartQuestionComesInFrontWithTheFocus) {
  if (!qmtest::HaveProgram("python3")) GTEST_SKIP() << "needs python3";
  const std::string home = WelcomeOffHome();
  qmtest::WriteFile(home + "/stack.py", qmtest::kWindowStackingScript);
  // Over 50 MB of a real text.
  const std::string text = qmtest::ReadFile("/usr/share/common-licenses/GPL-3");
  ASSERT_FALSE(text.empty());
  std::string big;
  big.reserve(53 * 1000 * 1000 + text.size());
  while (big.size() < 53 * 1000 * 1000) big += text;
  qmtest::WriteFile(home + "/big.txt", big);
  big.clear();
  const std::string out = qmtest::RunUnderWindowManager(
      std::string(QM_BIN_DIR) + "/quillmark", "Temporary File Handling", home,
      "start \"$home/big.txt\"; python3 \"$home/stack.py\"\n"
      "echo \"active: $(xdotool getactivewindow getwindowname 2>/dev/null)\"\n"
      "echo \"focus: $(xdotool getwindowfocus getwindowname 2>/dev/null)\"\n"
      "xdotool key Return; sleep 3\n"
      "echo \"then: $(xdotool getactivewindow getwindowname 2>/dev/null | grep -o 'big.txt')\"; stop\n");
  if (out.empty()) GTEST_SKIP() << "needs xvfb-run, xdotool, openbox and wmctrl";
  EXPECT_NE(out.find(" < Temporary File Handling\nactive: Temporary File Handling\nfocus: Temporary File Handling\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("then: big.txt\nexit=0\n"), std::string::npos) << out;
}
