// Child processes started and waited for by pid, including after another library has taken
// over SIGCHLD (which hides children's ends from the toolkit's own tracking).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <chrono>

#include <fstream>
#include <optional>
#include <sstream>

#include "QmTest.h"
#include "korChildProcess.h"

namespace {

std::string ChildReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ChildProcess, RunAndWaitGivesTheExitCode) {
  struct Case {
    std::vector<std::string> argv;
    int code;
  } cases[] = {
      {{"/bin/sh", "-c", "exit 0"}, 0},
      {{"/bin/sh", "-c", "exit 7"}, 7},
      {{"sh", "-c", "exit 3"}, 3},                    // a name is looked up on PATH
      {{"/bin/sh", "-c", "kill -TERM $$"}, -1},       // ended by a signal
      {{"/no/such/program"}, -1},                     // never started
      {{}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(kor::RunAndWait(c.argv), c.code) << (c.argv.empty() ? "" : c.argv.back());
}

TEST(ChildProcess, WorkingFolderAndQuietOutput) {
  const std::string dir = qmtest::MakeTempDir("child");
  kor::ChildOptions options;
  options.cwd = dir;
  options.quiet = true;
  // Quiet: nothing the child writes reaches our own output.
  testing::internal::CaptureStdout();
  EXPECT_EQ(kor::RunAndWait({"/bin/sh", "-c", "pwd -P > here; echo noise; echo noise >&2"}, options), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  char real[4096];
  ASSERT_NE(realpath(dir.c_str(), real), nullptr);
  EXPECT_EQ(ChildReadFile(dir + "/here"), std::string(real) + "\n");

  options.cwd = dir + "/missing";
  EXPECT_EQ(kor::RunAndWait({"/bin/sh", "-c", "exit 0"}, options), -1);
}

// GLib's child watch installs a SIGCHLD handler of its own, replacing the toolkit's; children
// must still be seen to end.
TEST(ChildProcess, WatchSeesTheEndWhateverHandlesSigchld) {
  struct sigaction other {}, saved {};
  other.sa_handler = [](int) {};
  sigemptyset(&other.sa_mask);
  other.sa_flags = SA_RESTART;
  ASSERT_EQ(sigaction(SIGCHLD, &other, &saved), 0);

  std::optional<int> first, second;
  const pid_t a = kor::SpawnChild({"/bin/sh", "-c", "exit 5"});
  const pid_t b = kor::SpawnChild({"/bin/sh", "-c", "sleep 0.2; exit 0"});
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  kor::ChildWatch::Start(a, [&](int code) { first = code; });
  kor::ChildWatch::Start(b, [&](int code) { second = code; }, 10);
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return first && second; }));
  EXPECT_EQ(first.value_or(-100), 5);
  EXPECT_EQ(second.value_or(-100), 0);
  sigaction(SIGCHLD, &saved, nullptr);
}

// The end is seen as it happens, not on the timer's next round; the code is the child's.
TEST(ChildProcess, WatchSeesAnEndAtOnceWithoutWaitingForTheTimer) {
  for (const int code : {0, 9}) {
    std::optional<int> ended;
    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = kor::SpawnChild({"/bin/sh", "-c", "exit " + std::to_string(code)});
    ASSERT_GT(pid, 0);
    kor::ChildWatch* watch = kor::ChildWatch::Start(pid, [&](int c) { ended = c; }, 60000);
    ASSERT_NE(watch, nullptr);
    EXPECT_FALSE(watch->IsRunning()) << "the descriptor watches: no timer polls beside it";
    EXPECT_TRUE(qmtest::RunLoopUntil([&] { return ended.has_value(); }, std::chrono::seconds(20)));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << code;
    EXPECT_EQ(ended.value_or(-100), code);
  }
}

TEST(ChildProcess, GroupLeaderTakesAGroupKillAndDropEndsAWatchSilently) {
  kor::ChildOptions options;
  options.newGroup = true;
  const pid_t pid = kor::SpawnChild({"/bin/sh", "-c", "sleep 30 & wait"}, options);
  ASSERT_GT(pid, 0);
  EXPECT_EQ(getpgid(pid), pid);
  std::optional<int> ended;
  kor::ChildWatch::Start(pid, [&](int code) { ended = code; });
  ASSERT_EQ(kill(-pid, SIGTERM), 0);
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return ended.has_value(); }));
  EXPECT_EQ(ended.value_or(0), -1);

  bool called = false;
  const pid_t quiet = kor::SpawnChild({"/bin/sh", "-c", "exit 0"});
  kor::ChildWatch* watch = kor::ChildWatch::Start(quiet, [&](int) { called = true; });
  ASSERT_NE(watch, nullptr);
  watch->Drop();
  EXPECT_EQ(kor::WaitForChild(quiet), 0);
  qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_FALSE(called);
  EXPECT_EQ(kor::ChildWatch::Start(-1, [](int) {}), nullptr);
}

// A program started to run on by itself is reaped when it ends; one that cannot start is -1.
TEST(ChildProcess, StartedProgramsAreReapedAndMissingOnesFail) {
  const pid_t pid = kor::StartAndReap({"/bin/sh", "-c", "exit 0"});
  ASSERT_GT(pid, 0);
  // Reaped by the watch: the pid no longer names a child of ours.
  // (WNOWAIT: asking takes nothing away from the watch.)
  EXPECT_TRUE(qmtest::RunLoopUntil([pid] {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) < 0 && errno == ECHILD;
  }));
  EXPECT_EQ(kor::StartAndReap({"/no/such/program"}), -1);
}

}  // namespace
