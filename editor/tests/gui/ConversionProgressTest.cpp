// Tabs to spaces of a large file shows its progress dialog after half a second; Cancel pressed
// through the X server ends the conversion within a second and leaves the file as it was. A
// screenshot of the dialog is written to the build tree.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include "../ViewEditFakes.h"
#include "ProgressCancelScript.h"
#include "QmTest.h"
#include "qmConversionProgressDialog.h"

namespace {

long long ConversionFileSize(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? (long long)st.st_size : -1;
}

TEST(ConversionProgress, CancelOnScreenLeavesTheFileAsItWas) {
  if (!qmtest::HaveProgram("xdotool") || !qmtest::HaveProgram("import")) GTEST_SKIP();
  const std::string dir = qmtest::MakeTempDir("conversion-progress");
  const std::string path = dir + "/tabs.txt";
  // 256 MB of short lines with tabs, by doubling.
  {
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < 20000; ++i) out << "word\t" << i << "\t\tmore words\tand\tsome\n";
  }
  while (ConversionFileSize(path) < (256LL << 20))
    ASSERT_EQ(std::system(("cat '" + path + "' '" + path + "' > '" + path + ".2' && mv '" + path + ".2' '" + path + "'").c_str()), 0);
  const long long sizeBefore = ConversionFileSize(path);
  EditFixture fx;
  ASSERT_TRUE(fx.Open(path, qmENCODING_UTF8, 0, qmEOL_LF));
  const long long undoBefore = fx.doc.undoEnd;

  const std::string shot = qmtest::BuildTreeDir() + "/conversion-progress.png";
  std::remove(shot.c_str());
  const std::string script = dir + "/user.sh";
  std::ofstream(script) << qmtest::ProgressCancelScript("Converting", shot, 200,
                                                       "date +%s.%N > '" + dir + "/clicked'\n");
  int userStatus = -1;
  std::thread user([&] { userStatus = std::system(("bash '" + script + "'").c_str()); });
  qmConversionProgressDialog progress(nullptr);
  qmConversionControl control;
  control.abortable = &progress;
  control.progress = &progress;
  const qmConversionOutcome outcome = fx.Core().ConvertTabsSpaces(qmCMD_TABS_TO_SPACES, control);
  const auto ended = std::chrono::system_clock::now();
  user.join();
  EXPECT_EQ(userStatus, 0);
  EXPECT_TRUE(progress.Shown());
  EXPECT_EQ(outcome, qmConversionOutcome::Cancelled);
  EXPECT_EQ(ConversionFileSize(path), sizeBefore);
  EXPECT_EQ(fx.doc.undoEnd, undoBefore);
  double clicked = 0;
  std::ifstream(dir + "/clicked") >> clicked;
  const double endedAt = std::chrono::duration<double>(ended.time_since_epoch()).count();
  EXPECT_LT(endedAt - clicked, 1.0) << "the conversion went on after Cancel";
  EXPECT_EQ(access(shot.c_str(), F_OK), 0);
}

}  // namespace
