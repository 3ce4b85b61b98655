// The working copy of a file being opened, made on its worker thread: every license text and a
// 1 GiB file come over byte for byte into a new 0600 file of the session folder, named after the
// base name, with the user's file untouched; a cancelled copy leaves no file behind; the opener's
// wait for the copy ends when the copy does.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "QmTest.h"
#include "qmWorkingCopy.h"

namespace {

struct Stamp {
  off_t size;
  timespec mtime;
  mode_t mode;
};

Stamp StampOf(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return {st.st_size, st.st_mtim, st.st_mode};
}

bool SameStamp(const Stamp& a, const Stamp& b) {
  return a.size == b.size && a.mtime.tv_sec == b.mtime.tv_sec && a.mtime.tv_nsec == b.mtime.tv_nsec &&
         a.mode == b.mode;
}

// Copies on the worker thread, the way the opener does.
bool CopyOnThread(qmWorkingCopyJob& job) {
  qmWorkingCopyThread thread(job);
  if (thread.Create() != wxTHREAD_NO_ERROR || thread.Run() != wxTHREAD_NO_ERROR) return false;
  thread.Wait();
  return thread.Succeeded();
}

void ExpectPrivateCopy(const qmWorkingCopyJob& job, const std::string& folder, const std::string& source,
                       const std::string& base) {
  const std::string copy(job.CopyPath().fn_str());
  EXPECT_EQ(copy.rfind(folder + "/" + base, 0), 0u) << copy;
  EXPECT_EQ(copy.size(), folder.size() + 1 + base.size() + 6) << copy;
  struct stat st {};
  ASSERT_EQ(stat(copy.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(qmtest::Run({"cmp", source, copy}).exitCode, 0) << source;
}

TEST(WorkingCopy, LicenseTextsComeOverWhole) {
  const std::string licenses = "/usr/share/common-licenses";
  const std::vector<std::string> names = qmtest::DirEntries(licenses);
  if (names.empty()) GTEST_SKIP() << "no license texts";
  const std::string session = qmtest::MakeTempDir("session");
  for (const std::string& name : names) {
    const std::string source = licenses + "/" + name;
    struct stat st {};
    if (stat(source.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    SCOPED_TRACE(name);
    const Stamp before = StampOf(source);
    qmWorkingCopyJob job(wxString::FromUTF8(source), wxString::FromUTF8(session));
    ASSERT_TRUE(CopyOnThread(job));
    // "GPL-2.0" keeps "GPL-2" as its name without the extension.
    const std::string base = name.find('.') == std::string::npos ? name : name.substr(0, name.rfind('.'));
    ExpectPrivateCopy(job, session, source, base);
    EXPECT_EQ(job.Copied(), (unsigned long long)st.st_size);
    EXPECT_TRUE(SameStamp(before, StampOf(source)));
    unlink(job.CopyPath().fn_str());
  }
  EXPECT_TRUE(qmtest::DirEntries(session).empty());
}

std::string OneGiB() {
  return qmtest::CachedFile("working-copy-1GiB-v1", [](const std::string& path) {
    std::string block(1 << 20, '\0');
    for (size_t i = 0; i < block.size(); ++i) block[i] = char("line of text\n"[i % 13]);
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    for (int i = 0; i < 1024; ++i) {
      block[0] = char('A' + i % 26);  // every mebibyte differs
      ASSERT_EQ(fwrite(block.data(), 1, block.size(), f), block.size());
    }
    fclose(f);
  });
}

TEST(WorkingCopy, OneGiBAndCancel) {
  const std::string source = OneGiB();
  const std::string session = qmtest::MakeTempDir("session");
  const Stamp before = StampOf(source);
  {
    qmWorkingCopyJob job(wxString::FromUTF8(source), wxString::FromUTF8(session));
    ASSERT_TRUE(CopyOnThread(job));
    ExpectPrivateCopy(job, session, source, source.substr(source.rfind('/') + 1));
    EXPECT_EQ(job.Copied(), 1ull << 30);
    EXPECT_EQ(job.Total(), 1ull << 30);
    unlink(job.CopyPath().fn_str());
  }
  // Cancelled while it runs: no file, no path.
  {
    qmWorkingCopyJob job(wxString::FromUTF8(source), wxString::FromUTF8(session));
    qmWorkingCopyThread thread(job);
    ASSERT_EQ(thread.Create(), wxTHREAD_NO_ERROR);
    ASSERT_EQ(thread.Run(), wxTHREAD_NO_ERROR);
    while (job.Copied() == 0 && !job.Finished()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    job.Cancel();
    thread.Wait();
    EXPECT_FALSE(thread.Succeeded());
    EXPECT_LT(job.Copied(), 1ull << 30);
    EXPECT_TRUE(job.CopyPath().empty());
    EXPECT_TRUE(qmtest::DirEntries(session).empty());
  }
  // Cancelled before it starts.
  {
    qmWorkingCopyJob job(wxString::FromUTF8(source), wxString::FromUTF8(session));
    job.Cancel();
    EXPECT_FALSE(job.Run());
    EXPECT_TRUE(qmtest::DirEntries(session).empty());
  }
  EXPECT_TRUE(SameStamp(before, StampOf(source)));
}

TEST(WorkingCopy, FailuresLeaveNoFile) {
  const std::string session = qmtest::MakeTempDir("session");
  // A missing source.
  qmWorkingCopyJob missing(wxString::FromUTF8(session + "/nope.txt"), wxString::FromUTF8(session));
  EXPECT_FALSE(missing.Run());
  EXPECT_NE(missing.Error(), 0);
  // A folder that does not exist.
  const std::string dir = qmtest::MakeTempDir("src");
  qmtest::WriteFile(dir + "/a.txt", "abc");
  qmWorkingCopyJob noFolder(wxString::FromUTF8(dir + "/a.txt"), wxString::FromUTF8(session + "/gone"));
  EXPECT_FALSE(noFolder.Run());
  EXPECT_TRUE(qmtest::DirEntries(session).empty());
  // Two copies of one file get two names; an existing file is never taken over.
  qmWorkingCopyJob a(wxString::FromUTF8(dir + "/a.txt"), wxString::FromUTF8(session + "/"));
  qmWorkingCopyJob b(wxString::FromUTF8(dir + "/a.txt"), wxString::FromUTF8(session));
  ASSERT_TRUE(a.Run());
  ASSERT_TRUE(b.Run());
  EXPECT_NE(a.CopyPath(), b.CopyPath());
  EXPECT_EQ(qmtest::ReadFile(std::string(b.CopyPath().fn_str())), "abc");
  EXPECT_EQ(qmtest::DirEntries(session).size(), 2u);
  // An empty file.
  qmtest::WriteFile(dir + "/empty", "");
  qmWorkingCopyJob e(wxString::FromUTF8(dir + "/empty"), wxString::FromUTF8(session));
  ASSERT_TRUE(e.Run());
  EXPECT_EQ(qmtest::ReadFile(std::string(e.CopyPath().fn_str())), "");
}

// A copy held until the test lets it end, with the outcome it is given.
class HeldCopy : public qmCopyJob {
 public:
  explicit HeldCopy(bool outcome) : outcome_(outcome) {}
  bool Run() override {
    while (!released) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    finished = true;
    return outcome_;
  }
  wxString ProgressTitle() const override { return "Opening File"; }
  wxString ProgressMessage() const override { return "Copying the file for editing..."; }
  std::atomic<bool> released{false};

 private:
  const bool outcome_;
};

// The opener waits for the copy with a limit: the wait ends when the copy ends (not at the limit
// nor at the next step of a poll), and a copy still running is reported as such.
TEST(WorkingCopy, WaitEndsWhenTheCopyEnds) {
  using std::chrono::milliseconds;
  for (const bool outcome : {true, false}) {
    SCOPED_TRACE(outcome ? "succeeding copy" : "failing copy");
    HeldCopy job(outcome);
    qmWorkingCopyThread thread(job);
    ASSERT_EQ(thread.Create(), wxTHREAD_NO_ERROR);
    ASSERT_EQ(thread.Run(), wxTHREAD_NO_ERROR);
    EXPECT_FALSE(thread.WaitRun(milliseconds(30)));
    EXPECT_FALSE(job.Finished());
    job.released = true;
    const auto released = std::chrono::steady_clock::now();
    EXPECT_TRUE(thread.WaitRun(milliseconds(120000)));
    EXPECT_LT(std::chrono::steady_clock::now() - released, std::chrono::seconds(60));
    EXPECT_TRUE(job.Finished());
    EXPECT_TRUE(thread.WaitRun(milliseconds(0)));  // and stays ended
    thread.Wait();
    EXPECT_EQ(thread.Succeeded(), outcome);
  }
  // A real copy of a small file.
  const std::string dir = qmtest::MakeTempDir("src");
  const std::string session = qmtest::MakeTempDir("session");
  qmtest::WriteFile(dir + "/small.txt", "line 1\nline 2\n");
  qmWorkingCopyJob job(wxString::FromUTF8(dir + "/small.txt"), wxString::FromUTF8(session));
  qmWorkingCopyThread thread(job);
  ASSERT_EQ(thread.Create(), wxTHREAD_NO_ERROR);
  ASSERT_EQ(thread.Run(), wxTHREAD_NO_ERROR);
  EXPECT_TRUE(thread.WaitRun(milliseconds(120000)));
  thread.Wait();
  ASSERT_TRUE(thread.Succeeded());
  EXPECT_EQ(qmtest::ReadFile(std::string(job.CopyPath().fn_str())), "line 1\nline 2\n");
  unlink(job.CopyPath().fn_str());
}

}  // namespace
