// The progress dialog of a long copy (opening a large file, saving it): it comes up after half a
// second with the job's caption and a Cancel button; pressing Cancel through the X server stops
// the copy. A screenshot is written to the build tree.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include <unistd.h>

#include "ProgressCancelScript.h"
#include "QmTest.h"
#include "qmDocument.h"
#include "qmWorkingCopy.h"

namespace {

// A copy that advances slowly until it is cancelled (or after 30 seconds).
class SlowCopy : public qmCopyJob {
 public:
  bool Run() override {
    total = 300;
    while (!cancelled && copied < total) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      copied += 1;
    }
    finished = true;
    return !cancelled;
  }
  wxString ProgressTitle() const override { return "Saving File"; }
  wxString ProgressMessage() const override { return "Saving the file..."; }
};

// A quick copy that notes the thread it ran on and answers as told.
class QuickCopy : public qmCopyJob {
 public:
  explicit QuickCopy(bool succeeds) : succeeds_(succeeds) {}
  bool Run() override {
    ranOn = std::this_thread::get_id();
    finished = true;
    return succeeds_;
  }
  wxString ProgressTitle() const override { return "Opening File"; }
  wxString ProgressMessage() const override { return "Copying the file..."; }
  std::thread::id ranOn;

 private:
  bool succeeds_;
};

// A copy whose size the caller knows to be small is made on the calling thread; one of unknown
// or larger size on a worker; either way the copy's own answer is the answer.
TEST(CopyProgress, SmallKnownCopiesRunOnTheCallingThread) {
  qmSetDocumentLinks(nullptr, nullptr);  // the dialogs themselves
  const struct {
    long long expected;
    bool here;
  } cases[] = {{-1, false}, {0, true}, {40000, true}, {256 * 1024, true}, {256 * 1024 + 1, false}, {1LL << 32, false}};
  for (const auto& c : cases)
    for (bool succeeds : {true, false}) {
      QuickCopy job(succeeds);
      job.SetExpectedSize(c.expected);
      EXPECT_EQ(qmDocumentPrompts().CopyWithProgress(job, nullptr), succeeds) << c.expected;
      EXPECT_EQ(job.ranOn == std::this_thread::get_id(), c.here) << c.expected;
      EXPECT_NE(job.ranOn, std::thread::id()) << c.expected;
    }
}

TEST(CopyProgress, CancelOnScreenStopsTheCopy) {
  if (!qmtest::HaveProgram("xdotool") || !qmtest::HaveProgram("import")) GTEST_SKIP();
  qmSetDocumentLinks(nullptr, nullptr);  // the dialogs themselves
  const std::string shot = qmtest::BuildTreeDir() + "/copy-progress.png";
  std::remove(shot.c_str());
  // Outside the event loop: wait for the dialog's window, photograph the screen, then click its
  // Cancel button (found by its position at the dialog's lower right).
  const std::string script = qmtest::MakeTempDir("progress") + "/user.sh";
  qmtest::WriteFile(script, qmtest::ProgressCancelScript("Saving File", shot, 100));
  int userStatus = -1;
  std::thread user([&] { userStatus = std::system(("bash '" + script + "'").c_str()); });
  SlowCopy job;
  const auto start = std::chrono::steady_clock::now();
  const bool done = qmDocumentPrompts().CopyWithProgress(job, nullptr);
  user.join();
  EXPECT_EQ(userStatus, 0);
  EXPECT_FALSE(done);
  EXPECT_TRUE(job.Cancelled());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(25)) << "cancelled before the end";
  EXPECT_EQ(access(shot.c_str(), F_OK), 0);
}

}  // namespace
