// Tabs to spaces of a large file shows its progress dialog after half a second; Cancel pressed
// through the X server ends the conversion within a second and leaves the file as it was. A
// screenshot of the dialog is written to the build tree. The file is at least 512 MB, so that the
// conversion runs long enough to show its dialog; once shown, the conversion's progress waits
// there for the user's click (or the user's end), however long the user's script takes to find
// the dialog and take its picture on a loaded machine. QM_CONVERSION_PROGRESS_MB asks for
// another size (1024 for a run on a gigabyte).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include <gdk/gdk.h>
#include <sys/stat.h>
#include <unistd.h>

#include "../ViewEditFakes.h"
#include "ProgressCancelUser.h"
#include "QmTest.h"
#include "qmConversionProgressDialog.h"

namespace {

long long ConversionFileSize(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? (long long)st.st_size : -1;
}

// The dialog's progress, held at its first report on screen until the user has pressed Cancel or
// the user's script has ended (a minute at most): the dialog's own updates go on meanwhile, and
// they take the click.
class ConversionHeldForTheUser : public qmConversionProgress {
 public:
  ConversionHeldForTheUser(qmConversionProgressDialog& dialog, const std::atomic<bool>& userEnded)
      : dialog_(dialog), userEnded_(userEnded) {}
  void Progress(long long done, long long total) override {
    dialog_.Progress(done, total);
    if (!dialog_.Shown()) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!dialog_.CheckAbort() && !userEnded_ && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      dialog_.Progress(done, total);
    }
  }

 private:
  qmConversionProgressDialog& dialog_;
  const std::atomic<bool>& userEnded_;
};

// Every request this process made reaches the X server and is carried out: a dialog deleted
// before (here or by an earlier test, with no event loop run since) is gone from the screen,
// where the user's script would find it by its title.
void ConversionSyncDisplay() {
  if (GdkDisplay* display = gdk_display_get_default()) gdk_display_sync(display);
}

// The file's CRC and length as cksum prints them.
std::string ConversionChecksum(const std::string& path) {
  std::string out;
  if (FILE* p = popen(("cksum < '" + path + "'").c_str(), "r")) {
    char buffer[128];
    while (fgets(buffer, sizeof buffer, p)) out += buffer;
    pclose(p);
  }
  return out;
}

TEST(ConversionProgress, CancelOnScreenLeavesTheFileAsItWas) {
  if (!qmtest::HaveProgram("xdotool") || !qmtest::HaveProgram("import")) GTEST_SKIP();
  const std::string dir = qmtest::MakeTempDir("conversion-progress");
  const std::string path = dir + "/tabs.txt";
  long long megabytes = 512;
  if (const char* asked = std::getenv("QM_CONVERSION_PROGRESS_MB")) megabytes = std::max(16LL, std::atoll(asked));
  // Short lines with tabs: a block of them, written a power of two times, the least that
  // reaches the size (written one after another, with no second copy of the file beside it).
  {
    std::ostringstream lines;
    for (int i = 0; i < 20000; ++i) lines << "word\t" << i << "\t\tmore words\tand\tsome\n";
    const std::string block = lines.str();
    long long copies = 1;
    while (static_cast<long long>(block.size()) * copies < (megabytes << 20)) copies *= 2;
    std::ofstream out(path, std::ios::binary);
    for (long long k = 0; k < copies; ++k) out.write(block.data(), static_cast<std::streamsize>(block.size()));
    ASSERT_TRUE(out.flush());
  }
  const long long sizeBefore = ConversionFileSize(path);
  const std::string sumBefore = ConversionChecksum(path);
  EditFixture fx;
  ASSERT_TRUE(fx.Open(path, qmENCODING_UTF8, 0, qmEOL_LF));
  const long long undoBefore = fx.doc.undoEnd;

  const std::string shot = qmtest::BuildTreeDir() + "/conversion-progress.png";
  std::remove(shot.c_str());
  const std::string userCommand = ProgressCancelUser(dir, "Converting", shot);
  ConversionSyncDisplay();
  int userStatus = -1;
  std::atomic<bool> userEnded{false};
  std::thread user([&] {
    userStatus = std::system(userCommand.c_str());
    userEnded = true;
  });
  auto progress = std::make_unique<qmConversionProgressDialog>(nullptr);
  ConversionHeldForTheUser held(*progress, userEnded);
  qmConversionControl control;
  control.abortable = progress.get();
  control.progress = &held;
  const qmConversionOutcome outcome = fx.Core().ConvertTabsSpaces(qmCMD_TABS_TO_SPACES, control);
  const auto ended = std::chrono::system_clock::now();
  user.join();
  const bool shown = progress->Shown();
  progress.reset();
  ConversionSyncDisplay();
  EXPECT_EQ(userStatus, 0);
  EXPECT_TRUE(shown);
  EXPECT_EQ(outcome, qmConversionOutcome::Cancelled);
  EXPECT_EQ(ConversionFileSize(path), sizeBefore);
  EXPECT_EQ(ConversionChecksum(path), sumBefore) << "the cancelled conversion changed the file";
  EXPECT_EQ(fx.doc.undoEnd, undoBefore);
  double clicked = 0;
  std::ifstream(dir + "/clicked") >> clicked;
  const double endedAt = std::chrono::duration<double>(ended.time_since_epoch()).count();
  EXPECT_LT(endedAt - clicked, 1.0) << "the conversion went on after Cancel";
  EXPECT_EQ(access(shot.c_str(), F_OK), 0);
}

}  // namespace
