// Files reaching the running editor from outside, with the real program: a second start hands
// its file (at a line) over and ends at once with success, a start with no file ends and changes
// nothing, and files dragged from another program open in tabs.
#include <gtest/gtest.h>

#include <string>

#include "QmTest.h"
#include "WelcomePageOff.h"

namespace {

// Runs `steps` (shell) against a running editor started in a fresh home; the editor's process
// id is $P, its window's title is found by `title NAME`. Prints what the steps print, and then
// what `after` (run once the editor ended) prints. An editor still running two minutes after its
// start (stopped at a question, say) is killed, so that the run ends with its output rather than
// hanging.
std::string WaysInRun(const std::string& steps, const std::string& args = "", const std::string& after = "") {
  const std::string home = qmtest::MakeTempDir("waysin");
  qmtest::SwitchOffWelcomePage(home);
  const std::string script =
      "H='" + home + "'; B='" + QM_BIN_DIR + "'\n"
      "export HOME=$H XDG_CONFIG_HOME=$H/.config XDG_DATA_HOME=$H/.local/share "
      "XDG_STATE_HOME=$H/.local/state XDG_CACHE_HOME=$H/.cache XDG_RUNTIME_DIR=$H/run\n"
      "mkdir -p $XDG_CONFIG_HOME $XDG_DATA_HOME $XDG_STATE_HOME $XDG_CACHE_HOME; mkdir -m 700 $XDG_RUNTIME_DIR\n"
      "cd $H; for n in one two three other; do seq 1 20 | sed \"s/^/$n /\" > $H/$n.txt; done\n"
      "title() { xdotool search --name \"$1\" >/dev/null 2>&1; }\n"
      "cp /usr/share/common-licenses/GPL-3 $H/gpl.txt 2>/dev/null || seq 1 3000 > $H/gpl.txt\n"
      "timeout -s KILL 120 $B/quillmark " + args + " > $H/first.log 2>&1 & P=$!\n"
      "i=0; until title Quillmark || title gpl.txt || [ $i -ge 60 ]; do sleep 0.5; i=$((i+1)); done; sleep 1\n" +
      steps +
      "\nkill -TERM $P; wait $P; echo \"first=$?\"\n" + after;
  return qmtest::Shell(script).out;
}

bool WaysInHaveTools() { return qmtest::HaveProgram("xdotool") && getenv("DISPLAY"); }

}  // namespace

TEST(EditorWaysIn, SecondStartHandsItsFileOverAndEnds) {
  if (!WaysInHaveTools()) GTEST_SKIP() << "needs xdotool and a display";
  const std::string out = WaysInRun(
      "ls -l $XDG_RUNTIME_DIR | grep -c '^srwx------' | sed 's/^/sockets=/'\n"
      "S=$(date +%s%N); $B/quillmark -- other.txt --lc7; echo \"second=$? ms=$((($(date +%s%N)-S)/1000000))\"\n"
      "i=0; until title other.txt || [ $i -ge 20 ]; do sleep 0.25; i=$((i+1)); done\n"
      "title other.txt && echo shown=other\n"
      "$B/quillmark; echo \"nofile=$?\"\n"
      "sleep 0.5; title other.txt && echo still=other\n");
  EXPECT_NE(out.find("sockets=1\n"), std::string::npos) << "one user-only socket\n" << out;
  EXPECT_NE(out.find("second=0 "), std::string::npos) << out;
  EXPECT_NE(out.find("shown=other\n"), std::string::npos) << out;
  EXPECT_NE(out.find("nofile=0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("still=other\n"), std::string::npos) << "a start with no file changes nothing\n" << out;
  EXPECT_NE(out.find("first=0\n"), std::string::npos) << out;
  const size_t ms = out.find("ms=");
  ASSERT_NE(ms, std::string::npos) << out;
  EXPECT_LT(std::stol(out.substr(ms + 3)), 2000) << "the second start ends within 2 s";
}

// Second starts made at the same moment, each with a file of its own, take turns: every one hands
// its file over and ends with success (none comes up as an editor of its own, holding the file a
// second time), and the one editor holds every file: the open files it records as it ends name
// them all.
TEST(EditorWaysIn, SecondStartsMadeAtOnceAllHandTheirFilesToTheOneEditor) {
  if (!WaysInHaveTools()) GTEST_SKIP() << "needs xdotool and a display";
  const std::string out = WaysInRun(
      "n=6; for i in $(seq 1 $n); do echo \"file $i\" > c$i.txt; done\n"
      "pids=; for i in $(seq 1 $n); do timeout -s KILL 100 $B/quillmark -- c$i.txt > c$i.log 2>&1 & pids=\"$pids $!\"; done\n"
      "i=1; for p in $pids; do wait $p; echo \"start$i=$?\"; i=$((i+1)); done\n"
      // The opens are handled in the order the files arrived: once a last one is shown, all are.
      "$B/quillmark -- other.txt; echo \"last=$?\"\n"
      "i=0; until title other.txt || [ $i -ge 80 ]; do sleep 0.25; i=$((i+1)); done\n",
      "",
      "list=$(grep -h '^Open\\\\ Files\\\\ List=' $XDG_CONFIG_HOME/Quillmark/qmx.conf)\n"
      "for i in $(seq 1 $n); do\n"
      "  hex=$(printf %s \"$H/c$i.txt\" | od -An -tx1 | tr -d ' \\n' | tr a-f A-F)\n"
      "  case \"$list\" in *\"$hex\"*) echo \"held$i\";; *) echo \"missing$i\";; esac\n"
      "done\n");
  for (int i = 1; i <= 6; ++i) {
    EXPECT_NE(out.find("start" + std::to_string(i) + "=0\n"), std::string::npos) << "start " << i << "\n" << out;
    EXPECT_NE(out.find("held" + std::to_string(i) + "\n"), std::string::npos) << "file " << i << "\n" << out;
  }
  EXPECT_NE(out.find("last=0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("first=0\n"), std::string::npos) << out;
}

TEST(EditorWaysIn, FilesDraggedFromAnotherProgramOpenInTabs) {
  if (!WaysInHaveTools()) GTEST_SKIP() << "needs xdotool and a display";
  const std::string out = WaysInRun(
      "$B/qm_drag_source 1000 650 $H/one.txt $H/two.txt $H/three.txt & D=$!\n"
      "i=0; until title qm_drag_source || [ $i -ge 20 ]; do sleep 0.25; i=$((i+1)); done; sleep 0.5\n"
      "xdotool mousemove 1100 700 mousedown 1; sleep 0.3\n"
      "for x in 1050 900 700 500 450; do xdotool mousemove $x 300; sleep 0.2; done\n"
      "sleep 0.3; xdotool mouseup 1\n"
      "i=0; until title three.txt || [ $i -ge 20 ]; do sleep 0.25; i=$((i+1)); done\n"
      "title three.txt && echo front=three\n"
      "kill $D\n");
  EXPECT_NE(out.find("front=three\n"), std::string::npos) << "the last file dropped is in front\n" << out;
  EXPECT_NE(out.find("first=0\n"), std::string::npos) << out;
}

// A real file opened at a line: select all and copy give the file's bytes to the system
// clipboard; typing at the top of the file and saving writes those bytes before the file's own,
// every other byte unchanged.
TEST(EditorWaysIn, CopyAllThenTypeAndSaveARealFile) {
  if (!WaysInHaveTools() || !qmtest::HaveProgram("xclip")) GTEST_SKIP() << "needs xdotool, xclip and a display";
  const std::string out = WaysInRun(
      "cp gpl.txt orig.txt\n"
      "W=$(xdotool search --onlyvisible --name gpl.txt | head -1)\n"
      "timeout 10 xdotool windowactivate --sync $W 2>/dev/null || timeout 10 xdotool windowfocus --sync $W; sleep 0.5\n"
      "xdotool key ctrl+a; sleep 0.3; xdotool key ctrl+c\n"
      // The clipboard is asked until it holds the file (the editor answers once it has taken
      // the keys), the save waited for until the file starts with the typed text: 20 s each.
      "i=0; until { timeout 5 xclip -selection clipboard -o > clip.txt 2>/dev/null && cmp -s clip.txt orig.txt; } ||"
      " [ $i -ge 80 ]; do sleep 0.25; i=$((i+1)); done\n"
      "cmp -s clip.txt orig.txt && echo clipboard=file\n"
      "xdotool key ctrl+Home; sleep 0.3; xdotool type --delay 40 Hello; sleep 0.3; xdotool key ctrl+s\n"
      // The file's first bytes are on disk before the save has ended: a stop asked for then
      // would find the document still unsaved and ask about it. The save's window going is its end.
      "i=0; until { [ \"$(head -c 5 gpl.txt)\" = Hello ] && tail -c +6 gpl.txt | cmp -s - orig.txt &&"
      " ! xdotool search --onlyvisible --name '^Saving File$' >/dev/null; } || [ $i -ge 80 ]; do sleep 0.25; i=$((i+1)); done\n"
      "sleep 0.5\n"
      "[ \"$(head -c 5 gpl.txt)\" = Hello ] && echo start=Hello\n"
      "tail -c +6 gpl.txt | cmp -s - orig.txt && echo rest=file\n",
      "-- $H/gpl.txt --lc100:5");
  EXPECT_NE(out.find("clipboard=file\n"), std::string::npos) << out;
  EXPECT_NE(out.find("start=Hello\n"), std::string::npos) << out;
  EXPECT_NE(out.find("rest=file\n"), std::string::npos) << out;
  EXPECT_NE(out.find("first=0\n"), std::string::npos) << out;
}
