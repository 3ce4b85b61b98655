// The private home of a test program is gone once the program has ended, however it ended.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "QmTest.h"
#include "QmTestEnv.h"

namespace {

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// A death test's child is a fresh run of this program with a home of its own. It writes where
// that home is to `record`, fills it a little and ends by `end`: none of these ways passes
// through the test main's own clean-up.
struct Ending {
  const char* name;
  void (*end)();
  ::testing::ExitedWithCode exited{0};
  int signal = 0;
};

// The child of a death test runs the test's body again from its start: what it must share with
// the test's own run comes through the environment, which it inherits. The test's own run makes
// a folder of the test's.
std::string SharedFolder() {
  const char* shared = std::getenv("QM_TEST_HOME_RECORDS");
  if (shared && !GTEST_FLAG_GET(internal_run_death_test).empty()) return shared;
  const std::string made = qmtest::MakeTempDir("record");
  ::setenv("QM_TEST_HOME_RECORDS", made.c_str(), 1);
  return made;
}

void ChildRun(const std::string& record, void (*end)()) {
  const std::string home = qmtest::HomeDir();
  qmtest::WriteFile(qmtest::MakeTempDir("work") + "/data", std::string(4096, 'x'));
  ::mkdir((home + "/.kor").c_str(), 0700);
  qmtest::WriteFile(home + "/.kor/working-copy", "text");
  qmtest::WriteFile(record + ".part", home);
  ::rename((record + ".part").c_str(), record.c_str());
  end();
}

TEST(TestHome, RemovedWhenTheProgramEndsWithoutItsCleanUp) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const Ending endings[] = {
      {"_exit", [] { ::_exit(0); }},
      {"_exit with a failure", [] { ::_exit(3); }, ::testing::ExitedWithCode(3)},
      {"abort", [] { std::abort(); }, ::testing::ExitedWithCode(0), SIGABRT},
      {"SIGKILL", [] { ::kill(::getpid(), SIGKILL); }, ::testing::ExitedWithCode(0), SIGKILL},
  };
  const std::string records = SharedFolder();
  for (const Ending& e : endings) {
    SCOPED_TRACE(e.name);
    const std::string record = records + "/" + std::to_string(&e - endings);
    if (e.signal)
      EXPECT_EXIT(ChildRun(record, e.end), ::testing::KilledBySignal(e.signal), "");
    else
      EXPECT_EXIT(ChildRun(record, e.end), e.exited, "");
    const std::string home = qmtest::ReadFile(record);
    ASSERT_FALSE(home.empty());
    EXPECT_NE(home, qmtest::HomeDir());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Exists(home) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(Exists(home)) << home;
  }
}

// The home goes into the temporary folder the program was given, so that a run given a folder
// of its own finds there whatever its programs leave.
TEST(TestHome, MadeInTheGivenTemporaryFolder) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string given = SharedFolder();
  const std::string record = given + "/given";
  const qmtest::EnvScope tmp("TMPDIR", given.c_str());
  EXPECT_EXIT(
      {
        qmtest::WriteFile(record, qmtest::HomeDir());
        ::_exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  const std::string home = qmtest::ReadFile(record);
  EXPECT_EQ(home.rfind(given + "/qmtest-home-", 0), 0u) << home;
}

// Run by the test below in a program of its own, in this order: the folders a test makes are
// gone once the next test has started; one a suite's set-up made stays.
class TestHomeChildSide : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (std::getenv("QM_TEST_HOME_CHILD")) suiteFolder_ = qmtest::MakeTempDir("suite");
  }
  void SetUp() override {
    if (!std::getenv("QM_TEST_HOME_CHILD")) GTEST_SKIP() << "run by TestHome.FoldersOfATestGoWhenTheNextStarts";
  }
  static std::string suiteFolder_;
  static std::string testFolder_;
};
std::string TestHomeChildSide::suiteFolder_;
std::string TestHomeChildSide::testFolder_;

TEST_F(TestHomeChildSide, MakesAFolder) {
  testFolder_ = qmtest::MakeTempDir("during");
  ASSERT_EQ(::mkdir((testFolder_ + "/inner").c_str(), 0700), 0);
  qmtest::WriteFile(testFolder_ + "/inner/file", "text");
  qmtest::WriteFile(suiteFolder_ + "/file", "text");
}

TEST_F(TestHomeChildSide, FindsItGone) {
  ASSERT_FALSE(testFolder_.empty());
  EXPECT_FALSE(Exists(testFolder_));
  EXPECT_TRUE(Exists(suiteFolder_ + "/file"));
  EXPECT_TRUE(Exists(qmtest::HomeDir() + "/tmp"));
}

TEST(TestHome, FoldersOfATestGoWhenTheNextStarts) {
  const qmtest::EnvScope child("QM_TEST_HOME_CHILD", "1");
  const qmtest::RunResult r = qmtest::Run({"/proc/self/exe", "--gtest_filter=TestHomeChildSide.*"});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("[  PASSED  ] 2 tests."), std::string::npos) << r.out;
}

}  // namespace
