// The compare program as a process: "--version" and refused switches end before any window; a
// first start in an empty home writes the user directory and shows the start note, later starts
// do not until the volatile file is gone; Escape and SIGTERM end it with the settings written
// and only its own temporary folder removed; a normal window's place is kept; a
// crash offers the debug report, whose archive carries the version; each library the program
// names is one its start loads anyway, and ICU's formatting library is none of them; the log
// tells the window's first drawing after the start's run; the start note comes in front of the
// main window with the keyboard focus, under a window manager and without one.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "AppWindowCheck.h"
#include "QmTest.h"
#include "twConfig.h"

namespace {

std::string Program() { return std::string(QM_BIN_DIR) + "/twinlenslite"; }

// HOME, XDG folders and TMPDIR inside `home`.
std::string Env(const std::string& home) {
  return "HOME='" + home + "' XDG_CONFIG_HOME='" + home + "/.config' XDG_STATE_HOME='" + home +
         "/.local/state' XDG_DATA_HOME='" + home + "/.local/share' XDG_CACHE_HOME='" + home + "/.cache' TMPDIR='" +
         home + "/tmp' ";
}

bool Tools() { return qmtest::HaveProgram("xvfb-run") && qmtest::HaveProgram("xdotool"); }

// The scripts start the program several times on one display, so the server runs with
// -noreset: a server that resets when its last client leaves refuses a start that comes in
// during the reset ("Unable to initialize GTK+").
// The helpers of the scripts below: start the program, wait for a window, ask for one briefly.
const char* const kScriptHead = R"SH(
prog="$1"; home="$2"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_STATE_HOME="$home/.local/state"
export XDG_DATA_HOME="$home/.local/share" XDG_CACHE_HOME="$home/.cache" TMPDIR="$home/tmp"
mkdir -p "$TMPDIR/someone-else"
dir="$XDG_CONFIG_HOME/TwinlensX Lite"
win() {  # title pattern, tries
  for i in $(seq $2); do
    for w in $(xdotool search --all --onlyvisible --pid $pid --name . 2>/dev/null); do
      case "$(xdotool getwindowname $w 2>/dev/null)" in $1) echo "$w"; return 0;; esac
    done
    sleep 0.2
  done
  return 1
}
start() { "$prog" "$@" 2>>"$home/err.txt" & pid=$!; main=$(win 'TwinlensX Lite' 150); sleep 1; }
note() { if win 'Twinlens Lite' 20 >/dev/null; then echo "note"; else echo "no note"; fi; }
stop() { kill $pid; wait $pid; echo "exit=$?"; }
# Folders in the temporary folder: the other program's, and this run's own.
temps() { echo "temp: $(ls "$TMPDIR" | grep -c -v someone-else) $(ls "$TMPDIR" | grep -c someone-else)"; }
state() { grep '^State=' "$dir/twx.conf_vol"; }
)SH";

}  // namespace

TEST(TwinlensLiteStart, VersionAndRefusedSwitchesOpenNoWindow) {
  const std::string home = qmtest::MakeTempDir("home");
  ASSERT_EQ(::mkdir((home + "/tmp").c_str(), 0700), 0);
  const qmtest::RunResult v = qmtest::Shell(Env(home) + "'" + Program() + "' --version /etc/hostname");
  EXPECT_EQ(v.err, "TwinlensX Lite Version  16.0.0.3\n");
  EXPECT_EQ(v.out, "");
  for (const char* sw : {"-3", "-p", "-x", "-w", "-d", "-r"}) {
    const qmtest::RunResult r =
        qmtest::Shell(Env(home) + "'" + Program() + "' " + sw + " /etc/hostname /etc/hostname");
    EXPECT_NE(r.exitCode, 0) << sw;
    EXPECT_NE(r.err.find("Unknown option '" + std::string(sw + 1) + "'"), std::string::npos) << sw << r.err;
    EXPECT_NE(r.err.find("Usage:"), std::string::npos) << sw << r.err;
    EXPECT_NE(r.err.find("--ignore-lineterminator"), std::string::npos) << sw;
  }
  // A start that ends at its command line leaves no session folder behind.
  EXPECT_TRUE(std::filesystem::is_empty(home + "/tmp"));
}

// The web engine is not part of a start: the program does not link it, nothing up to its first
// window loads the module that does, and the module beside it links it.
TEST(TwinlensLiteStart, TheWebEngineWaitsForTheFirstWebPage) {
  const qmtest::RunResult program = qmtest::Run({"ldd", Program()});
  ASSERT_EQ(program.exitCode, 0) << program.err;
  EXPECT_EQ(program.out.find("webkit2gtk"), std::string::npos) << program.out;
  EXPECT_EQ(program.out.find("wx_gtk3u_webview"), std::string::npos) << program.out;
  const qmtest::RunResult module = qmtest::Run({"ldd", std::string(QM_BIN_DIR) + "/kor_webview.so"});
  ASSERT_EQ(module.exitCode, 0) << module.err;
  EXPECT_NE(module.out.find("webkit2gtk"), std::string::npos) << module.out;
  if (!Tools()) GTEST_SKIP() << "needs xvfb-run and xdotool";
  const std::string home = qmtest::MakeTempDir("home");
  const std::string script = std::string(kScriptHead) + R"SH(
start /etc/hostname /etc/hostname
echo "module $(grep -c kor_webview /proc/$pid/maps) engine $(grep -c webkit2gtk /proc/$pid/maps)"
stop
)SH";
  const qmtest::RunResult r =
      qmtest::Run({"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24 -noreset", "sh", "-c", script, "sh", Program(), home});
  EXPECT_NE(r.out.find("module 0 engine 0\n"), std::string::npos) << r.out << r.err;
}

// ICU's formatting library is not part of a start: the program does not name it, and a start
// that compares two files and draws its window does not load it (only a date text would).
TEST(TwinlensLiteStart, TheDateFormatterWaitsForTheFirstDateText) {
  const qmtest::RunResult program = qmtest::Run({"readelf", "-d", Program()});
  ASSERT_EQ(program.exitCode, 0) << program.err;
  EXPECT_EQ(program.out.find("libicui18n"), std::string::npos) << program.out;
  if (!Tools()) GTEST_SKIP() << "needs xvfb-run and xdotool";
  const std::string home = qmtest::MakeTempDir("home");
  qmtest::WriteFile(home + "/a.txt", "one\ntwo\nthree\n");
  qmtest::WriteFile(home + "/b.txt", "one\n2\nthree\n");
  const std::string script = std::string(kScriptHead) + R"SH(
start "$home/a.txt" "$home/b.txt"
echo "formatter $(grep -c libicui18n /proc/$pid/maps) common $(grep -c -m1 libicuuc /proc/$pid/maps)"
stop
)SH";
  const qmtest::RunResult r =
      qmtest::Run({"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24 -noreset", "sh", "-c", script, "sh", Program(), home});
  EXPECT_NE(r.out.find("formatter 0 common 1\n"), std::string::npos) << r.out << r.err;
}

// The log has one line for the window's first drawing, after the line of the run that compared
// the two files named on the command line (compared ahead, their result is in the first paint);
// a start without files logs the drawing alone.
TEST(TwinlensLiteStart, TheLogTellsTheFirstDrawingAfterTheStartRun) {
  if (!Tools()) GTEST_SKIP() << "needs xvfb-run and xdotool";
  const std::string home = qmtest::MakeTempDir("home");
  qmtest::WriteFile(home + "/a.txt", "one\ntwo\nthree\n");
  qmtest::WriteFile(home + "/b.txt", "one\n2\nthree\n");
  const std::string script = std::string(kScriptHead) + R"SH(
lines() {
  grep -a -o -e 'compare run finished' -e 'main window first drawn' "$XDG_STATE_HOME/TwinlensX Lite/Logs/application.log" | tr '\n' ','
  echo
}
start; stop >/dev/null  # the first start's note
start; lines; stop
start "$home/a.txt" "$home/b.txt"; lines; stop
)SH";
  const qmtest::RunResult r =
      qmtest::Run({"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24 -noreset", "sh", "-c", script, "sh", Program(), home});
  EXPECT_EQ(r.out, "main window first drawn,\nexit=0\ncompare run finished,main window first drawn,\nexit=0\n")
      << r.err << qmtest::ReadFile(home + "/err.txt");
}

// The program names libraries first for the order of the loader's lookups alone, some by their
// file (libraries GTK and the toolkit load): each library it names is one that its own symbols
// bind to or that another of its libraries names, never one that only that list would load.
TEST(TwinlensLiteStart, EveryLibraryTheProgramNamesIsOneItsStartLoadsAnyway) {
  const qmtest::NamedLibraries libraries = qmtest::LibrariesTheProgramNames(Program());
  // The program's list of libraries was read.
  ASSERT_GT(libraries.named, 0) << libraries.report;
  EXPECT_TRUE(libraries.forNothing.empty()) << libraries.report;
}

// The display opens without GTK's OpenGL look-up: no GL driver is loaded, unless the user's
// own GDK_GL asks for the look-up.
TEST(TwinlensLiteStart, TheDisplayOpensWithoutTheGlDriverUnlessTheUserSetsGdkGl) {
  if (!Tools()) GTEST_SKIP() << "needs xvfb-run and xdotool";
  const std::string home = qmtest::MakeTempDir("home");
  const std::string script = std::string(kScriptHead) + R"SH(
gl() { if grep -q -E 'libGLX|_dri[.]so' /proc/$pid/maps; then echo "$1 gl"; else echo "$1 no gl"; fi; }
start /etc/hostname /etc/hostname; gl plain; stop
export GDK_GL=legacy
start /etc/hostname /etc/hostname; gl user; stop
)SH";
  const qmtest::RunResult r =
      qmtest::Run({"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24 -noreset", "sh", "-c", script, "sh", Program(), home});
  EXPECT_EQ(r.out, "plain no gl\nexit=0\nuser gl\nexit=0\n") << r.err;
}

TEST(TwinlensLiteStart, FirstStartNoteSettingsAndEndings) {
  if (!Tools()) GTEST_SKIP() << "needs xvfb-run and xdotool";
  const std::string home = qmtest::MakeTempDir("home");
  const std::string script = std::string(kScriptHead) + R"SH(
start; note; temps; LC_ALL=C ls "$dir" | tr '\n' ' '; echo; stop; temps
start; note; xdotool windowfocus --sync $main key Escape; wait $pid; echo "escape exit=$?"; temps
rm "$dir/twx.conf_vol"
start; note; stop
# Escape on the start note closes the note only.
rm "$dir/twx.conf_vol"
start; xdotool windowfocus --sync "$(win 'Twinlens Lite' 20)" key Escape; sleep 1; note; kill -0 $pid && echo running; stop
# A normal window stores its place. (Xvfb has no window manager to maximise one.)
start; xdotool windowmove --sync $main 200 150; sleep 1; stop; state
)SH";
  const qmtest::RunResult r = qmtest::Run(
      {"xvfb-run", "-a", "-s", "-screen 0 1280x800x24 -noreset", "sh", "-c", script, "sh", Program(), home});
  EXPECT_EQ(r.out,
            "note\ntemp: 1 1\nMenuConfig.xml commands.xml twx.conf twx.conf_vol \nexit=0\n"
            "temp: 0 1\n"
            "no note\nescape exit=0\ntemp: 0 1\n"
            "note\nexit=0\n"
            "no note\nrunning\nexit=0\n"
            "exit=0\nState=200|150|960|600\n")
      << r.err << qmtest::ReadFile(home + "/err.txt");

  // What the first start left in twx.conf.
  const char* oldHome = std::getenv("HOME");
  const std::string keepHome = oldHome ? oldHome : "";
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  const std::string keepConfig = oldConfig ? oldConfig : "";
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  twConfig::SetupPaths("", "");
  twConfig* config = twConfig::Instance();
  EXPECT_FALSE(config->newConfigFile_);
  EXPECT_EQ(config->commandsVersion_, 2204);
  EXPECT_EQ(config->menuVersion_, 2206);
  EXPECT_FALSE(config->remoteShareFTPAccounts_);
  EXPECT_EQ(config->textFileExtensions_.size(), 12u);
  EXPECT_EQ(config->binaryFileExtensions_.size(), 5u);
  if (config->textFileExtensions_.size() == 12u) EXPECT_EQ(config->textFileExtensions_[4], "*.h|C/C++ header file");
  EXPECT_EQ(config->differentBlockSize_, 20);
  twConfig::Cleanup();
  twConfig::RemoveSessionTempDir();
  ::setenv("HOME", keepHome.c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", keepConfig.c_str(), 1);
}

// The start note comes in front of the main window and takes the keyboard focus, although the
// user has not touched the program yet: under openbox, which puts a new window that may not
// take the focus under the active one (a note mapped before its main window is managed was put
// there, and held the main window's input unseen), and without a window manager, where the
// focus stays where it is unless the program moves it. The compare of two files named on the
// command line finishes behind the note.
TEST(TwinlensLiteStart, FirstStartNoteComesInFrontWithTheFocus) {
  if (!Tools() || !qmtest::HaveProgram("python3")) GTEST_SKIP() << "needs xvfb-run, xdotool and python3";
  const std::string home = qmtest::MakeTempDir("home");
  qmtest::WriteFile(home + "/stack.py", qmtest::kWindowStackingScript);
  qmtest::WriteFile(home + "/a.txt", "one\ntwo\nthree\n");
  qmtest::WriteFile(home + "/b.txt", "one\n2\nthree\n");
  const std::string look = R"SH(
note() {
  for i in $(seq 50); do
    xdotool search --all --onlyvisible --pid $pid --name '^Twinlens Lite$' >/dev/null 2>&1 && break
    sleep 0.2
  done
  sleep 1
}
focus() { echo "focus: $(xdotool getwindowfocus getwindowname 2>/dev/null)"; }
runs() { echo "runs: $(grep -c 'compare run finished' "$home/.local/state/TwinlensX Lite/Logs/application.log")"; }
)SH";
  const std::string managed = qmtest::RunUnderWindowManager(
      std::string(QM_BIN_DIR) + "/twinlenslite", "TwinlensX Lite", home,
      look + "active() { echo \"active: $(xdotool getactivewindow getwindowname 2>/dev/null)\"; }\n"
             "start; note; python3 \"$home/stack.py\"; active; focus; stop\n"
             "rm \"$home/.config/TwinlensX Lite/twx.conf_vol\"\n"
             "start \"$home/a.txt\" \"$home/b.txt\"; note; python3 \"$home/stack.py\"; active; runs; stop\n");
  if (managed.empty()) GTEST_SKIP() << "needs xvfb-run, xdotool, openbox and wmctrl";
  EXPECT_EQ(managed,
            "stack: TwinlensX Lite < Twinlens Lite\nactive: Twinlens Lite\nfocus: Twinlens Lite\nexit=0\n"
            "stack: TwinlensX Lite < Twinlens Lite\nactive: Twinlens Lite\nruns: 1\nexit=0\n");

  const std::string bare = qmtest::MakeTempDir("home");
  const std::string script = std::string(kScriptHead) + look + "start; note; focus; stop\n";
  const qmtest::RunResult r = qmtest::Run(
      {"xvfb-run", "-a", "-s", "-screen 0 1280x800x24 -noreset", "sh", "-c", script, "sh", Program(), bare});
  EXPECT_EQ(r.out, "focus: Twinlens Lite\nexit=0\n") << r.err << qmtest::ReadFile(bare + "/err.txt");
}

// The files named on the command line head the path histories of the settings' file once the
// window has been drawn, while the program runs (the start writes the file once for both), and
// after it ends; a first start (with its note) and a later one alike.
TEST(TwinlensLiteStart, NamedFilesAreInTheSettingsFileOnceTheWindowIsDrawn) {
  if (!Tools()) GTEST_SKIP() << "needs xvfb-run and xdotool";
  const std::string home = qmtest::MakeTempDir("home");
  qmtest::WriteFile(home + "/a.txt", "one\ntwo\n");
  qmtest::WriteFile(home + "/b.txt", "one\n2\n");
  const std::string script = std::string(kScriptHead) + R"SH(
hex() { printf %s "$1" | od -An -tx1 | tr -d ' \n' | tr a-f A-F; }
heads() {
  echo "$1: $(grep -c -F "History\\ File\\ 1\\ Paths=$(hex "$2")" "$dir/twx.conf") $(grep -c -F "History\\ File\\ 2\\ Paths=$(hex "$3")" "$dir/twx.conf")"
}
start "$home/a.txt" "$home/b.txt"; heads first "$home/a.txt" "$home/b.txt"; stop; heads ended "$home/a.txt" "$home/b.txt"
start "$home/b.txt" "$home/a.txt"; heads later "$home/b.txt" "$home/a.txt"; stop
)SH";
  const qmtest::RunResult r =
      qmtest::Run({"xvfb-run", "-a", "-s", "-screen 0 1280x800x24 -noreset", "sh", "-c", script, "sh", Program(), home});
  EXPECT_EQ(r.out, "first: 1 1\nexit=0\nended: 1 1\nlater: 1 1\nexit=0\n") << r.err << qmtest::ReadFile(home + "/err.txt");
}

// An Escape that closes an open menu of the main window closes the menu only; the next Escape,
// in the window, ends the program. The menus are opened with F10, with a click on the first
// menu's title and by going on from that menu to the next with the Right key.
TEST(TwinlensLiteStart, EscapeThatClosesAMenuLeavesTheProgramRunning) {
  if (!Tools()) GTEST_SKIP() << "needs xvfb-run and xdotool";
  const std::string home = qmtest::MakeTempDir("home");
  qmtest::WriteFile(home + "/a.txt", "one\ntwo\nthree\n");
  qmtest::WriteFile(home + "/b.txt", "one\n2\nthree\n");
  const std::string script = std::string(kScriptHead) + R"SH(
start; stop >/dev/null  # the first start's note
for way in "key F10" "mousemove --window MAIN 20 12 click 1" "mousemove --window MAIN 20 12 click 1 key Right"; do
  start "$home/a.txt" "$home/b.txt"
  xdotool mousemove --window $main 300 250 click 1; sleep 0.5
  xdotool $(echo "$way" | sed "s/MAIN/$main/"); sleep 1
  xdotool key Escape; sleep 1.5
  if kill -0 $pid 2>/dev/null; then r=running; else r=ended; fi
  xdotool windowfocus --sync $main key Escape 2>/dev/null; wait $pid; echo "$way: $r, then exit=$?"
done
)SH";
  const qmtest::RunResult r = qmtest::Run(
      {"timeout", "180", "xvfb-run", "-a", "-s", "-screen 0 1280x800x24 -noreset", "sh", "-c", script, "sh", Program(), home});
  EXPECT_EQ(r.out,
            "key F10: running, then exit=0\n"
            "mousemove --window MAIN 20 12 click 1: running, then exit=0\n"
            "mousemove --window MAIN 20 12 click 1 key Right: running, then exit=0\n")
      << r.err << qmtest::ReadFile(home + "/err.txt");
}

// kill -SEGV: the report preview; accepted, the archive holds version.txt.
TEST(TwinlensLiteStart, CrashOffersTheDebugReport) {
  if (!Tools() || !qmtest::HaveProgram("unzip")) GTEST_SKIP() << "needs xvfb-run, xdotool and unzip";
  const std::string home = qmtest::MakeTempDir("home");
  const std::string script = std::string(kScriptHead) + R"SH(
start; kill -SEGV $pid
if d=$(win 'Debug report*' 100); then echo preview; else echo "no preview"; fi
xdotool windowfocus --sync $d key Return
sleep 2
# The notice naming the archive, when the toolkit shows it.
for w in $(xdotool search --all --onlyvisible --pid $pid --name . 2>/dev/null); do xdotool windowfocus --sync $w key Return 2>/dev/null; done
wait $pid
zip=$(find "$home/.local/state" -name '*.zip' | head -1)
[ -n "$zip" ] && unzip -p "$zip" version.txt; echo
)SH";
  const qmtest::RunResult r = qmtest::Run(
      {"timeout", "120", "xvfb-run", "-a", "-s", "-screen 0 1280x800x24 -noreset", "sh", "-c", script, "sh", Program(), home});
  EXPECT_EQ(r.out, "preview\n16.0.0.3\n") << r.err << qmtest::ReadFile(home + "/err.txt");
}
