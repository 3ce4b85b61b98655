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
