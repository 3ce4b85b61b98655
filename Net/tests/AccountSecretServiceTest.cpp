// Account passwords in the desktop's Secret Service: gnome-keyring in a private session bus
// (each run starts with an empty keyring in the test's own HOME), checked with secret-tool;
// and the same store with no session bus at all.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "AccountStore.h"
#include "AccountTestUtil.h"
#include "QmTest.h"
#include "korHelpers.h"

using namespace kor;
using kortest::SelfPath;
using kortest::WithId;

namespace {

// Set in the test program started inside the private session bus.
const char kLiveVariable[] = "QM_SECRET_SERVICE_LIVE";

// The blank and the two-byte UTF-8 character (C3 A4) check that saving, looking up and loading
// keep more than plain ASCII.
const char kLoginPassword[] = "l0gin p\xC3\xA4ss";
const char kProxyPassword[] = "pr0xy-secret";

// Builds a list with one account holding both kinds of password. The login password is converted
// from UTF-8 explicitly, so its bytes do not depend on the current locale.
AccountList OneAccount(const char* id) {
  AccountList list;
  list.Insert(WithId(id, {{"Account Name", "Live"},
                          {"Password", wxString::FromUTF8(kLoginPassword)},
                          {"Proxy Password", kProxyPassword}}));
  return list;
}

// Tests that need a running keyring. One daemon serves the whole suite, so entries of earlier
// tests may still be there; each test therefore uses an account id of its own. In an ordinary run,
// without the variable, they are skipped.
class SecretServiceLive : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // gtest runs this before SetUp can skip a test, so without the check an ordinary run would
    // start a daemon too.
    if (!std::getenv(kLiveVariable)) return;
    // A throw-away password unlocks (and creates) the login keyring of this HOME.
    const qmtest::RunResult daemon =
        qmtest::Run({"gnome-keyring-daemon", "--unlock", "--components=secrets"}, "throw-away");
    // Kept in a static member because the suite setup has no fixture object; SetUp turns a false
    // value into a failure of each test.
    started_ = daemon.exitCode == 0;
  }

  void SetUp() override {
    if (!std::getenv(kLiveVariable)) GTEST_SKIP() << "runs inside AccountSecretService.PrivateSessionBus";
    ASSERT_TRUE(started_) << "gnome-keyring-daemon did not start";
    // The "Common" folder is not created here: Save has to make it, and the test that writes the
    // file itself creates the folder first.
    path = qmtest::MakeTempDir("live") + "/Common/accounts.ini";
  }

  // What secret-tool finds for the three attributes; "<none>" when it finds nothing.
  std::string Lookup(const char* id, const char* key) const {
    // The three attributes together select an entry, so a password stored for another file,
    // account or key is not found.
    const qmtest::RunResult r = qmtest::Run({"secret-tool", "lookup", platform::kSecretAttrFile, path,
                                             platform::kSecretAttrAccount, id, platform::kSecretAttrKey, key});
    return r.exitCode == 0 ? r.out : std::string("<none>");
  }
  bool FileHolds(const char* text) const { return qmtest::Run({"grep", "-F", "-q", text, path}).exitCode == 0; }

  static bool started_;
  std::string path;
};
bool SecretServiceLive::started_ = false;

}  // namespace

// Starts this program again in a private session bus to run the SecretServiceLive tests.
TEST(AccountSecretService, PrivateSessionBus) {
  // The inner run has the variable set; this check keeps it from starting another bus and another
  // copy of itself.
  if (std::getenv(kLiveVariable)) GTEST_SKIP() << "already inside";
  for (const char* program : {"dbus-run-session", "gnome-keyring-daemon", "secret-tool"})
    if (!qmtest::HaveProgram(program)) GTEST_SKIP() << program << " is not installed";
  ::setenv(kLiveVariable, "1", 1);
  // The inner program inherits the variable set above, and the filter limits it to the keyring
  // tests.
  const qmtest::RunResult r = qmtest::Run({"dbus-run-session", "--", SelfPath(), "--gtest_filter=SecretServiceLive.*"});
  ::unsetenv(kLiveVariable);
  // A skipped test does not make gtest's exit code non-zero, so the output is checked as well. The
  // number in the next line must equal the number of SecretServiceLive tests and changes with it.
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("[  PASSED  ] 4 tests."), std::string::npos) << r.out << r.err;
  EXPECT_EQ(r.out.find("SKIPPED"), std::string::npos) << r.out;
}

TEST(AccountSecretService, WithoutSessionBusSaveKeepsNoPassword) {
  // Inside the private session a bus exists, which is the opposite of what this test needs.
  if (std::getenv(kLiveVariable)) GTEST_SKIP();
  // No bus address, no display to start one for; the runtime folder is the test's own.
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  const std::string path = qmtest::MakeTempDir("nobus") + "/accounts.ini";
  AccountStoreConfig store(wxString::FromUTF8(path), false);
  AccountList list = OneAccount("NOBUS");
  testing::internal::CaptureStdout();
  const bool saved = store.Save(list);
  const std::string log = testing::internal::GetCapturedStdout();
  // An unreachable service is no failure of the save: the account itself is written, only its
  // passwords are left out.
  EXPECT_TRUE(saved);
  const std::string bytes = qmtest::ReadFile(path);
  EXPECT_NE(bytes.find("Account\\ Name=Live"), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find(kLoginPassword), std::string::npos);
  EXPECT_EQ(bytes.find(kProxyPassword), std::string::npos);
  // The account has two passwords, yet one line is logged for the whole save and not one for each
  // password.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find("No secret service can be reached"), std::string::npos) << log;

  AccountList loaded;
  testing::internal::CaptureStdout();
  EXPECT_TRUE(store.Load(loaded));
  testing::internal::GetCapturedStdout();
  // Counting the key shows that it is absent, not merely present with an empty value.
  EXPECT_EQ(loaded.GetAccountData("NOBUS").count("Password"), 0u);
}

TEST_F(SecretServiceLive, SaveMovesPasswordsToTheKeyring) {
  AccountStoreConfig store(wxString::FromUTF8(path), false);
  AccountList list = OneAccount("LIVE-A");
  ASSERT_TRUE(store.Save(list));
  EXPECT_TRUE(FileHolds("Account\\ Name=Live"));
  EXPECT_FALSE(FileHolds(kLoginPassword));
  EXPECT_FALSE(FileHolds(kProxyPassword));
  EXPECT_EQ(Lookup("LIVE-A", "Password"), kLoginPassword);
  EXPECT_EQ(Lookup("LIVE-A", "Proxy Password"), kProxyPassword);

  AccountList loaded;
  // A second store object, with the shared flag set, has to find the passwords through the file
  // path alone, not through anything the first one remembers.
  AccountStoreConfig other(wxString::FromUTF8(path), true);
  ASSERT_TRUE(other.Load(loaded));
  EXPECT_EQ(loaded.GetAccountData("LIVE-A")["Password"], wxString::FromUTF8(kLoginPassword));
  EXPECT_EQ(loaded.GetAccountData("LIVE-A")["Proxy Password"], kProxyPassword);
}

TEST_F(SecretServiceLive, LegacyFilePasswordsMoveToTheKeyring) {
  ASSERT_TRUE(qmtest::Shell("mkdir -p '" + path.substr(0, path.rfind('/')) + "'").exitCode == 0);
  // The older layout keeps the login password as hex digits and the proxy password as plain text;
  // both must come out readable after Load.
  qmtest::WriteFile(path, "[OLD]\nAccount\\ Id=OLD\nPassword=" +
                              ToHexString(wxString::FromUTF8(kLoginPassword)).utf8_string() +
                              "\nProxy\\ Password=" + kProxyPassword + "\n");
  AccountStoreConfig store(wxString::FromUTF8(path), false);
  AccountList list;
  ASSERT_TRUE(store.Load(list));
  EXPECT_EQ(list.GetAccountData("OLD")["Password"], wxString::FromUTF8(kLoginPassword));
  EXPECT_EQ(list.GetAccountData("OLD")["Proxy Password"], kProxyPassword);
  ASSERT_TRUE(store.Save(list));
  // "Password" is also part of the proxy key, so this one search covers both entries.
  EXPECT_FALSE(FileHolds("Password"));
  EXPECT_FALSE(FileHolds(kProxyPassword));
  EXPECT_EQ(Lookup("OLD", "Password"), kLoginPassword);
  EXPECT_EQ(Lookup("OLD", "Proxy Password"), kProxyPassword);
}

TEST_F(SecretServiceLive, RemovedAccountLeavesTheKeyring) {
  AccountStoreConfig store(wxString::FromUTF8(path), false);
  AccountList list = OneAccount("GONE");
  ASSERT_TRUE(store.Save(list));
  ASSERT_EQ(Lookup("GONE", "Password"), kLoginPassword);
  ASSERT_TRUE(list.Remove("GONE"));
  ASSERT_TRUE(store.Save(list));
  EXPECT_EQ(Lookup("GONE", "Password"), "<none>");
  EXPECT_EQ(Lookup("GONE", "Proxy Password"), "<none>");
  EXPECT_FALSE(FileHolds("GONE"));
}

TEST_F(SecretServiceLive, UnsavedPasswordIsNotStored) {
  AccountStoreConfig store(wxString::FromUTF8(path), false);
  AccountList list;
  // The value is in the list but "Save Password" is false, so Save must succeed and yet put it in
  // neither the keyring nor the file.
  list.Insert(WithId("NOSAVE", {{"Password", "typed-only"}, {"Save Password", "false"}}));
  ASSERT_TRUE(store.Save(list));
  EXPECT_EQ(Lookup("NOSAVE", "Password"), "<none>");
  EXPECT_EQ(Lookup("NOSAVE", "Proxy Password"), "<none>");
  EXPECT_FALSE(FileHolds("typed-only"));
}
