// A count over a 1 GiB file on the main thread with the find driver as its abort source shows
// the driver's progress dialog after half a second; Cancel pressed through the X server ends
// the count within a second. A screenshot of the dialog is written to the build tree.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include <wx/frame.h>

#include "ProgressCancelUser.h"
#include "QmTest.h"
#include "qmFile.h"
#include "qmFindHostWindow.h"
#include "qmFindReplace.h"

namespace {

long long FindProgressFileSize(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? (long long)st.st_size : -1;
}

TEST(FindProgress, CancelOnScreenEndsTheCount) {
  if (!qmtest::HaveProgram("xdotool") || !qmtest::HaveProgram("import")) GTEST_SKIP();
  const std::string path = qmtest::CachedFile("find-progress-1g-v1.txt", [](const std::string& tmp) {
    {
      std::ofstream out(tmp, std::ios::binary);
      for (int i = 0; i < 16384; ++i) out << "a line of text with a needle in it, number " << (100000 + i) << "\n";
    }
    while (FindProgressFileSize(tmp) < (1LL << 30))
      ASSERT_EQ(std::system(("cat '" + tmp + "' '" + tmp + "' > '" + tmp + ".2' && mv '" + tmp + ".2' '" + tmp + "'").c_str()), 0);
  });
  ASSERT_GE(FindProgressFileSize(path), 1LL << 30);
  const std::string dir = qmtest::MakeTempDir("find-progress");

  auto* frame = new wxFrame(nullptr, wxID_ANY, "Quillmark", wxDefaultPosition, wxSize(600, 400));
  frame->Show();
  auto host = std::make_unique<qmFindHostWindow>(frame);
  auto driverOwner = std::make_unique<qmFindReplace>(frame, host.get());
  qmFindReplace& driver = *driverOwner;

  const std::string shot = qmtest::BuildTreeDir() + "/find-progress.png";
  std::remove(shot.c_str());
  const std::string userCommand = ProgressCancelUser(dir, "Searching", shot);
  int userStatus = -1;
  std::thread user([&] { userStatus = std::system(userCommand.c_str()); });

  qmFile file;
  ASSERT_TRUE(file.Open(wxString::FromUTF8(path).wc_str()));
  file.SetEncoding(qmENCODING_UTF8);
  // A count of a Unix expression, set up by the driver (which makes the scan poll it).
  driver.type_ = FR_FIND;
  driver.useRegex_ = true;
  driver.regexType_ = 1;
  FINDSTRUCT request;
  request.flags = qmFindFlag(qmFindBit::CountAll);
  ASSERT_TRUE(driver.SetFindDataForSearch(request, "ne+dle", "", true, false, nullptr));
  ASSERT_TRUE(request.HasFlag(qmFindBit::PollAbort));
  driver.StartRequestClock();
  // Passes over the file until the user cancels (a fast disk may finish one pass early).
  long long count = 0;
  int passes = 0;
  do {
    count += file.ScanDown(0, file.Length(), -1, nullptr, 0, -1, -1, {}, false, -1, false, request, &driver,
                           nullptr);
  } while (!driver.CheckAbort() && ++passes < 60);
  const auto ended = std::chrono::system_clock::now();
  const bool shown = host->ProgressShown();
  driver.EndRequestProgress();
  user.join();
  EXPECT_EQ(userStatus, 0);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(driver.CheckAbort());
  EXPECT_LT(passes, 60) << "never cancelled";
  EXPECT_GT(count, 0) << passes << " passes";
  double clicked = 0;
  std::ifstream(dir + "/clicked") >> clicked;
  const double endedAt = std::chrono::duration<double>(ended.time_since_epoch()).count();
  EXPECT_LT(endedAt - clicked, 1.0) << "the count went on after Cancel";
  EXPECT_EQ(access(shot.c_str(), F_OK), 0);
  EXPECT_FALSE(host->ProgressShown());
  driverOwner.reset();
  host.reset();
  frame->Destroy();
}

}  // namespace
