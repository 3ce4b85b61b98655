// The editor program ending, driven from outside under a window manager: SIGTERM and Ctrl+Q
// ask about unsaved changes (Cancel keeps everything running), the exit status, the settings
// files and the session folder afterwards; the desktop's list of recent files after a quit at
// once; and the crash report after a fatal signal.
#include <gtest/gtest.h>

#include <string>

#include "AppWindowCheck.h"
#include "QmTest.h"
#include "WelcomePageOff.h"

namespace {

// Shell helpers for the steps: `begin ARGS` starts the editor and sets $pid and $wid; `windows`
// prints the titles of its visible windows; `await TEXT` waits (up to 20 s) until they include
// TEXT, and half a second more for the window to take the keys: on a loaded machine a question
// can take more than a second to come.
const char* const kAppCloseHelpers = R"SH(
begin() {
  "$prog" "$@" >/dev/null 2>"$home/stderr.txt" & pid=$!
  wid=
  for i in $(seq 150); do
    wid=$(xdotool search --all --onlyvisible --pid $pid --name . 2>/dev/null | head -1)
    [ -n "$wid" ] && break
    sleep 0.2
  done
  sleep 1.5
}
windows() { xdotool search --all --onlyvisible --pid $pid --name . 2>/dev/null | while read w; do xdotool getwindowname $w; done | sort | tr '\n' '|'; echo; }
await() {
  for i in $(seq 100); do windows | grep -qF "$1" && break; sleep 0.2; done
  sleep 0.5
}
)SH";

bool AppCloseHas(const std::string& out, const std::string& line) { return out.find(line) != std::string::npos; }

TEST(QuillmarkExit, TerminateAsksCancelKeepsDontSaveExits) {
  const std::string home = qmtest::MakeTempDir("exithome");
  qmtest::SwitchOffWelcomePage(home);
  const std::string out = qmtest::RunUnderWindowManager(
      std::string(QM_BIN_DIR) + "/quillmark", "Quillmark", home,
      std::string(kAppCloseHelpers) + R"SH(
mkdir -p "$home/files"; printf 'one\n' > "$home/files/one.txt"; printf 'two\n' > "$home/files/two.txt"
begin "$home/files/one.txt" "$home/files/two.txt"
echo "session=$(ls "$home/.kor" | wc -l)"
xdotool windowactivate --sync $wid 2>/dev/null; sleep 0.3; xdotool type --delay 60 ZZ; sleep 0.5
kill -TERM $pid; await 'Quillmark|'
echo "asked: $(windows)"
xdotool key Escape; sleep 1
kill -0 $pid 2>/dev/null && echo "running after cancel"
echo "kept: $(windows)"
xdotool windowactivate --sync $wid 2>/dev/null; sleep 0.3; xdotool key ctrl+q; await 'Quillmark|'
echo "asked again: $(windows)"
xdotool key Tab Tab Return
for i in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
wait $pid; echo "exit=$?"
echo "session after=$(ls "$home/.kor" | wc -l)"
cat "$home/files/one.txt" "$home/files/two.txt" | tr '\n' ' '; echo
grep -c '^FramesPerspectiveNew=' "$home/.config/Quillmark/qmx.conf_vol"
grep -c '^FramesPerspectiveNew=\|^Current\\ Open\\ File' "$home/.config/Quillmark/qmx.conf"
grep '^Current\\ Open\\ File=' "$home/.config/Quillmark/qmx.conf_vol" | wc -l
)SH");
  if (out.empty()) GTEST_SKIP() << "needs xvfb-run, xdotool, openbox and wmctrl";
  EXPECT_TRUE(AppCloseHas(out, "session=1\n")) << out;
  EXPECT_TRUE(AppCloseHas(out, "asked: Quillmark|two.txt|\n")) << out;
  EXPECT_TRUE(AppCloseHas(out, "running after cancel\nkept: two.txt|\n")) << out;
  EXPECT_TRUE(AppCloseHas(out, "asked again: Quillmark|two.txt|\n")) << out;
  EXPECT_TRUE(AppCloseHas(out, "exit=0\nsession after=0\none two \n1\n0\n1\n")) << out;
}

// A start that opens a file and ends at once leaves the file in the desktop's list of recent
// files: ended by the start's own script before its window was ever drawn, and by SIGTERM as
// soon as the window shows.
TEST(QuillmarkExit, AFileOpenedAndQuitAtOnceIsInTheDesktopRecentList) {
  const std::string home = qmtest::MakeTempDir("exitrecent");
  qmtest::SwitchOffWelcomePage(home);
  const std::string out = qmtest::RunUnderWindowManager(
      std::string(QM_BIN_DIR) + "/quillmark", "Quillmark", home,
      std::string(kAppCloseHelpers) + R"SH(
mkdir -p "$home/files"; printf 'one\n' > "$home/files/by-script.txt"; printf 'two\n' > "$home/files/by-term.txt"
: > "$home/files/nothing.js"
"$prog" -s "e,$home/files/nothing.js" "$home/files/by-script.txt" >/dev/null 2>"$home/stderr.txt"
echo "script exit=$?"
"$prog" "$home/files/by-term.txt" >/dev/null 2>>"$home/stderr.txt" & pid=$!
for i in $(seq 400); do
  [ -n "$(xdotool search --all --onlyvisible --pid $pid --name . 2>/dev/null)" ] && break
  sleep 0.05
done
kill -TERM $pid; wait $pid; echo "term exit=$?"
for name in by-script by-term; do
  echo "$name: $(grep -c "href=\"file://$home/files/$name.txt\"" "$home/.local/share/recently-used.xbel")"
done
)SH");
  if (out.empty()) GTEST_SKIP() << "needs xvfb-run, xdotool, openbox and wmctrl";
  EXPECT_TRUE(AppCloseHas(out, "script exit=0\n")) << out;
  EXPECT_TRUE(AppCloseHas(out, "term exit=0\n")) << out;
  EXPECT_TRUE(AppCloseHas(out, "by-script: 1\nby-term: 1\n")) << out;
}

// A quit asked for while a modal question is open waits for its answer: closing the window under
// the question took the question (a child of the window) and the file being opened along, and
// the program ended on a freed pointer. Three cases: the question about a large file that the
// start is opening (a dialog's own loop, before the main loop runs), the toolkit's file chooser
// (its native loop), and the unsaved-changes question of a first SIGTERM when a second comes.
TEST(QuillmarkExit, TerminateDuringAQuestionWaitsForItsAnswer) {
  const std::string home = qmtest::MakeTempDir("exitmodal");
  qmtest::SwitchOffWelcomePage(home);
  const std::string out = qmtest::RunUnderWindowManager(
      std::string(QM_BIN_DIR) + "/quillmark", "Quillmark", home,
      std::string(kAppCloseHelpers) + R"SH(
mkdir -p "$home/files"; yes 'a line of a large file' | head -c 53000000 > "$home/files/large.txt"
cp "$home/files/large.txt" "$home/large.copy"
begin "$home/files/large.txt"
echo "large asked: $(windows)"
kill -TERM $pid; sleep 1.5
kill -0 $pid 2>/dev/null && echo "running with the question"
echo "still asked: $(windows)"
xdotool key Return
for i in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
wait $pid; echo "large exit=$?"
cmp -s "$home/files/large.txt" "$home/large.copy" && echo "large unchanged"; rm -f "$home/large.copy"
printf 'one\n' > "$home/files/one.txt"
begin
xdotool windowactivate --sync $wid 2>/dev/null; sleep 0.3; xdotool key ctrl+o; sleep 2
kill -TERM $pid; sleep 1.5
kill -0 $pid 2>/dev/null && echo "running with the chooser"
windows | grep -q 'Select a file' && echo "chooser still shown"
xdotool key Escape
for i in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
wait $pid; echo "chooser exit=$?"
begin "$home/files/one.txt"
xdotool windowactivate --sync $wid 2>/dev/null; sleep 0.3; xdotool type --delay 60 ZZ; sleep 0.5
kill -TERM $pid; await 'Quillmark|'
echo "asked: $(windows)"
kill -TERM $pid; sleep 1.5
kill -0 $pid 2>/dev/null && echo "running after the second"
echo "asked once: $(windows)"
xdotool key Escape; sleep 1.5; await 'Quillmark|'
echo "asked after cancel: $(windows)"
xdotool key Tab Tab Return
for i in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
wait $pid; echo "exit=$?"
cat "$home/files/one.txt"
)SH");
  if (out.empty()) GTEST_SKIP() << "needs xvfb-run, xdotool, openbox and wmctrl";
  EXPECT_TRUE(AppCloseHas(out, "running with the question\n")) << out;
  EXPECT_TRUE(AppCloseHas(out, "large exit=0\nlarge unchanged\n")) << out;
  EXPECT_TRUE(AppCloseHas(out, "running with the chooser\nchooser still shown\nchooser exit=0\n")) << out;
  EXPECT_TRUE(AppCloseHas(out, "asked: Quillmark|one.txt|\n")) << out;
  EXPECT_TRUE(AppCloseHas(out, "running after the second\nasked once: Quillmark|one.txt|\n")) << out;
  EXPECT_TRUE(AppCloseHas(out, "asked after cancel: Quillmark|one.txt|\n")) << out;
  EXPECT_TRUE(AppCloseHas(out, "exit=0\none\n")) << out;
}

TEST(QuillmarkExit, FatalSignalOffersAPrivateReport) {
  const std::string home = qmtest::MakeTempDir("crashhome");
  qmtest::SwitchOffWelcomePage(home);
  const std::string out = qmtest::RunUnderWindowManager(
      std::string(QM_BIN_DIR) + "/quillmark", "Quillmark", home,
      std::string(kAppCloseHelpers) + R"SH(
begin
kill -SEGV $pid; sleep 3
echo "preview: $(windows)"
xdotool key Return
for i in $(seq 50); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
wait $pid
dir="$home/.local/state/Quillmark/CrashReports"
echo "folder=$(stat -c %a "$dir")"
zip=$(ls "$dir"/*.zip | head -1)
echo "archive=$(stat -c %a "$zip")"
unzip -l "$zip" | grep -c ' version.txt$'
echo "version=$(unzip -p "$zip" version.txt)"
grep -c "Report generated in \"$zip\"" "$home/.local/state/Quillmark/Logs/application.log"
grep -c "Report generated in \"$zip\"" "$home/stderr.txt"
)SH");
  if (out.empty()) GTEST_SKIP() << "needs xvfb-run, xdotool, openbox and wmctrl";
  if (!qmtest::HaveProgram("unzip")) GTEST_SKIP() << "needs unzip";
  EXPECT_TRUE(AppCloseHas(out, "Debug report \"Quillmark\"")) << out;
  EXPECT_TRUE(AppCloseHas(out, "folder=700\narchive=600\n1\nversion=18.00.0.22\n1\n1\n")) << out;
}

}  // namespace
