// What the editor leaves behind when it ends: the worker-thread registry the close waits on,
// and the private folders and recovery copies under the state folder.
#include <gtest/gtest.h>

#include <wx/filename.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "QmTest.h"
#include "qmShutdownFiles.h"
#include "qmWorkerThreadRegistry.h"

namespace {

// Each row: a sequence of reports ('+' started, '-' exited, with the thread's name) and the
// threads left running.
struct WorkerRegistryCase {
  const char* what;
  std::vector<std::string> reports;
  std::vector<std::string> running;
};

TEST(WorkerThreadRegistry, TracksStartsAndExitsByUuid) {
  const std::vector<WorkerRegistryCase> cases = {
      {"empty", {}, {}},
      {"one running", {"+a"}, {"a"}},
      {"started and exited", {"+a", "-a"}, {}},
      {"two, one exited", {"+a", "+b", "-a"}, {"b"}},
      {"exit before any start report", {"-a"}, {}},
      {"late start after exit stays exited", {"+a", "-a", "+a"}, {}},
      {"exit of an unknown thread leaves others", {"+b", "-c"}, {"b"}},
      {"empty uuid ignored", {"+"}, {}},
  };
  for (const WorkerRegistryCase& c : cases) {
    qmWorkerThreadRegistry registry;
    for (const std::string& r : c.reports) {
      const wxString uuid = wxString::FromUTF8(r.substr(1));
      if (r[0] == '+') registry.Register(uuid);
      else registry.MarkExited(uuid);
    }
    std::vector<std::string> running;
    for (const wxString& uuid : registry.Running()) running.push_back(uuid.utf8_string());
    EXPECT_EQ(running, c.running) << c.what;
    EXPECT_EQ(registry.AnyRunning(), !c.running.empty()) << c.what;
    for (const std::string& r : c.running) EXPECT_TRUE(registry.IsRunning(wxString::FromUTF8(r))) << c.what;
  }
}

class ShutdownFilesTest : public ::testing::Test {
 protected:
  std::string state;
  std::string oldState;
  bool hadState = false;
  void SetUp() override {
    state = qmtest::MakeTempDir("state");
    if (const char* s = std::getenv("XDG_STATE_HOME")) hadState = true, oldState = s;
    ::setenv("XDG_STATE_HOME", state.c_str(), 1);
  }
  void TearDown() override {
    if (hadState) ::setenv("XDG_STATE_HOME", oldState.c_str(), 1);
    else ::unsetenv("XDG_STATE_HOME");
  }
  static unsigned Mode(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0xFFFFu;
  }
};

TEST_F(ShutdownFilesTest, RecoveryCopyIsPrivateAndNeverReplacesAFile) {
  const std::string source = qmtest::MakeTempDir("src") + "/notes.txt";
  qmtest::WriteFile(source, std::string("edited\0bytes\xff\n", 14));
  wxString error;
  const wxString first = qmWriteRecoveryCopy(wxString::FromUTF8(source), "/home/u/notes.txt", &error);
  ASSERT_FALSE(first.empty()) << error;
  const wxString second = qmWriteRecoveryCopy(wxString::FromUTF8(source), "notes.txt", &error);
  ASSERT_FALSE(second.empty()) << error;
  EXPECT_NE(first, second);
  const std::string dir = state + "/Quillmark/Recovery";
  EXPECT_EQ(Mode(dir), 0700u);
  for (const wxString& copy : {first, second}) {
    EXPECT_TRUE(copy.StartsWith(wxString::FromUTF8(dir + "/notes.txt."))) << copy;
    EXPECT_EQ(Mode(copy.utf8_string()), 0600u) << copy;
    EXPECT_EQ(qmtest::ReadFile(copy.utf8_string()), std::string("edited\0bytes\xff\n", 14));
  }
}

TEST_F(ShutdownFilesTest, NamesAreOnePathComponent) {
  const std::string source = qmtest::MakeTempDir("src") + "/a";
  qmtest::WriteFile(source, "x");
  for (const char* name : {"../../escape", "..", "", "a\nb"}) {
    wxString error;
    const wxString copy = qmWriteRecoveryCopy(wxString::FromUTF8(source), wxString::FromUTF8(name), &error);
    ASSERT_FALSE(copy.empty()) << name << ": " << error;
    EXPECT_EQ(wxFileName(copy).GetPath(), wxString::FromUTF8(state + "/Quillmark/Recovery")) << name;
  }
}

TEST_F(ShutdownFilesTest, FailuresLeaveNothingAndSayWhy) {
  wxString error;
  EXPECT_TRUE(qmWriteRecoveryCopy("/nonexistent/file", "file", &error).empty());
  EXPECT_NE(error.Find("/nonexistent/file"), wxNOT_FOUND) << error;
  EXPECT_TRUE(qmtest::DirEntries(state + "/Quillmark/Recovery").empty());

  // A folder planted as a link to somewhere else is not used.
  const std::string elsewhere = qmtest::MakeTempDir("elsewhere");
  ASSERT_EQ(::symlink(elsewhere.c_str(), (state + "/Quillmark/CrashReports").c_str()), 0);
  error.clear();
  EXPECT_TRUE(qmCrashReportDir(&error).empty());
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(qmtest::DirEntries(elsewhere).empty());
}

TEST_F(ShutdownFilesTest, AnExistingFolderIsMadePrivate) {
  ASSERT_EQ(::mkdir((state + "/Quillmark").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((state + "/Quillmark/CrashReports").c_str(), 0755), 0);
  EXPECT_EQ(qmCrashReportDir(), wxString::FromUTF8(state + "/Quillmark/CrashReports"));
  EXPECT_EQ(Mode(state + "/Quillmark/CrashReports"), 0700u);
}

}  // namespace
