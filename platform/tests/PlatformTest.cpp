// Folder mapping, executable path and UUIDs.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>
#include <set>

#include "ExecutablePath.h"
#include "Folders.h"
#include "QmTest.h"
#include "Uuid.h"

namespace {
struct EnvGuard {
  std::string name, old;
  bool had;
  EnvGuard(const char* n, const char* v) : name(n) {
    const char* o = getenv(n);
    had = o != nullptr;
    if (had) old = o;
    if (v) setenv(n, v, 1); else unsetenv(n);
  }
  ~EnvGuard() { if (had) setenv(name.c_str(), old.c_str(), 1); else unsetenv(name.c_str()); }
};
}  // namespace

TEST(Folders, FollowXdgVariables) {
  const std::string home = qmtest::HomeDir();
  EXPECT_EQ(platform::HomeDir().utf8_string(), home);
  EXPECT_EQ(platform::UserDataDir("Quillmark").utf8_string(), home + "/.config/Quillmark");
  EXPECT_EQ(platform::LogsDir("Quillmark").utf8_string(), home + "/.local/state/Quillmark/Logs");
  EXPECT_EQ(platform::CommonDir().utf8_string(), home + "/.config/Korvane/Common");
  {
    EnvGuard g("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(platform::UserDataDir("TwinlensX Lite").utf8_string(), home + "/.config/TwinlensX Lite");
  }
  {
    // A relative value is invalid and ignored.
    EnvGuard g("XDG_STATE_HOME", "relative/state");
    EXPECT_EQ(platform::LogsDir("Quillmark").utf8_string(), home + "/.local/state/Quillmark/Logs");
  }
  {
    EnvGuard g("XDG_CONFIG_HOME", "/somewhere/cfg/");
    EXPECT_EQ(platform::CommonDir().utf8_string(), "/somewhere/cfg/Korvane/Common");
  }
}

TEST(Folders, MakePrivateDirsCreatesChainWithMode0700) {
  std::string base = qmtest::MakeTempDir("dirs");
  std::string p = base + "/a/b/c";
  ASSERT_TRUE(platform::MakePrivateDirs(wxString::FromUTF8(p)));
  struct stat st;
  ASSERT_EQ(::stat(p.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(platform::MakePrivateDirs(wxString::FromUTF8(p)));  // exists already
  qmtest::WriteFile(base + "/file", "x");
  EXPECT_FALSE(platform::MakePrivateDirs(wxString::FromUTF8(base + "/file")));
  EXPECT_FALSE(platform::MakePrivateDirs(wxString::FromUTF8(base + "/file/sub")));
}

TEST(Platform, ExecutablePathIsThisProgram) {
  wxString exe = platform::ExecutablePath();
  ASSERT_FALSE(exe.empty());
  EXPECT_TRUE(exe.StartsWith("/"));
  EXPECT_EQ(access(exe.utf8_str(), X_OK), 0);
}

TEST(Platform, UuidShapeAndUniqueness) {
  const std::regex shape("^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$");
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    std::string u = platform::NewUuidText().utf8_string();
    EXPECT_TRUE(std::regex_match(u, shape)) << u;
    seen.insert(u);
  }
  EXPECT_EQ(seen.size(), 1000u);
}
