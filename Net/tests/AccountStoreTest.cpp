// The accounts file and the store factory: exact file text, private modes, round trips, the
// passwords kept by the secret store (an in-memory one here; the desktop's Secret Service in a
// private session bus with gnome-keyring; none at all), and failures as another user.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include <wx/fileconf.h>
#include <wx/wfstream.h>

#include "AccountStore.h"
#include "FakeSecretStore.h"
#include "Folders.h"
#include "AccountTestUtil.h"
#include "QmTest.h"
#include "korHelpers.h"

using namespace kor;
using kortest::SelfPath;
using kortest::WithId;
using kortest::FakeSecretStore;

namespace {

// Checks the accounts file byte by byte, its modes, and the passwords that go to a fake secret
// store instead. StoreFixture gives each test its own folder, secrets and store; a typical test
// saves a list, looks at the file and the secrets, then loads into another list and compares the
// two as maps. Since the file holds no password keys, comparisons with its contents drop them
// first. The tests for missing rights must not run as root: a root run prepares a folder and
// starts this program again as another user, passing the folder in an environment variable.
int ModeOf(const std::string& path) {
  struct stat st;
  // The mask keeps the permission bits with the set-id and sticky bits and drops the file type. A
  // failed stat gives -1, which equals no expected mode.
  return ::stat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// The accounts without the two password keys.
AccountMapById WithoutPasswords(AccountMapById accounts) {
  // The parameter is a copy, so erasing the keys leaves the caller's accounts as they were.
  for (auto& account : accounts) {
    account.second.erase(kKeyPassword);
    account.second.erase(kKeyProxyPassword);
  }
  return accounts;
}

// Copies the accounts into a plain map, so that one comparison covers the ids, keys and values but
// not the change records.
AccountMapById MapsOf(const AccountList& list) { return AccountMapById(list.Begin(), list.End()); }

// Two accounts given in the order B, A; A with a password, a proxy password and an empty value.
AccountList TwoAccounts() {
  AccountList list;
  list.Insert(WithId("B", {{"Account Name", "Bee"}, {"Port", "2121"}}));
  list.Insert(WithId("A", {{"Account Name", "Ay"},
                           {"Cache Password", "false"},
                           {"CWD Method", "1"},
                           {"Password", wxString::FromUTF8("pw-A \xC3\xA4")},
                           {"Proxy Password", "proxy-A"},
                           {"Port", "21"},
                           {"Protocol", "FTP"},
                           {"Session Name", ""}}));
  return list;
}

// Groups and keys come out sorted, not in the order of insertion. Sorting is by character code:
// "CWD Method" precedes "Cache Password" because "W" (57 hex) is below "a" (61 hex). Blanks in
// keys are escaped, an empty value keeps its line, and A's two passwords do not appear.
const char kTwoAccountsText[] =
    "[A]\n"
    "Account\\ Id=A\n"
    "Account\\ Name=Ay\n"
    "CWD\\ Method=1\n"
    "Cache\\ Password=false\n"
    "Port=21\n"
    "Protocol=FTP\n"
    "Session\\ Name=\n"
    "[B]\n"
    "Account\\ Id=B\n"
    "Account\\ Name=Bee\n"
    "Port=2121\n";

// Members are initialised in the order of their declaration: the path needs the folder, and the
// store needs the path and the secrets. Moving one above what it uses would read an unset member.
struct StoreFixture : ::testing::Test {
  std::string dir = qmtest::MakeTempDir("accounts");
  std::string path = dir + "/cfg/Common/accounts.ini";
  std::shared_ptr<FakeSecretStore> secrets = std::make_shared<FakeSecretStore>();
  AccountStoreConfig store{wxString::FromUTF8(path), false, secrets};

  wxString Secret(const wxString& id, const char* key) const {
    // Uses find and not the brackets, which would add an empty entry and upset the tests that
    // check the number of stored secrets.
    const auto found = secrets->secrets.find(FakeSecretStore::Key(wxString::FromUTF8(path), id, key));
    return found == secrets->secrets.end() ? wxString("<none>") : found->second;
  }
};

}  // namespace

TEST(AccountStoreFactoryTest, Descriptors) {
  struct Case {
    const char* descriptor;
    bool store;
    const char* path;
    bool shared;
  } cases[] = {
      {"shared+file:///u/a", true, "/u/a", true}, {"file:///u/a", true, "/u/a", false},
      {"x-file://c", true, "c", false},           {"ftp://c", false, "", false},
      {"file://", true, "", false},               {"shared+", false, "", false},
      {"file://file:///x y%20", true, "file:///x y%20", false},
  };
  for (const Case& c : cases) {
    std::unique_ptr<AccountStore> store(AccountStoreFactory(c.descriptor));
    ASSERT_EQ(store != nullptr, c.store) << c.descriptor;
    if (!store) continue;
    auto* config = dynamic_cast<AccountStoreConfig*>(store.get());
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->GetPath(), c.path) << c.descriptor;
    EXPECT_EQ(config->IsShared(), c.shared) << c.descriptor;
  }
  // Nothing after "file://": no file to load, none to write.
  std::unique_ptr<AccountStore> empty(AccountStoreFactory("file://"));
  AccountList list = TwoAccounts();
  // Load succeeds and leaves the two accounts alone, while Save reports failure.
  EXPECT_TRUE(empty->Load(list));
  EXPECT_EQ(list.GetCount(), 2u);
  EXPECT_FALSE(empty->Save(list));
}

TEST_F(StoreFixture, SavedFileIsExactlyTheExpectedText) {
  AccountList list = TwoAccounts();
  ASSERT_TRUE(store.Save(list));
  EXPECT_EQ(qmtest::ReadFile(path), kTwoAccountsText);
  EXPECT_EQ(ModeOf(path), 0600);
  EXPECT_EQ(ModeOf(dir + "/cfg"), 0700);
  EXPECT_EQ(ModeOf(dir + "/cfg/Common"), 0700);
  EXPECT_TRUE(list.HasChanges());  // saving leaves the change records alone
  // Both inserted accounts still count as changed, so it is left to the caller to clear the
  // records.
  EXPECT_EQ(list.GetChangedIds().size(), 2u);
  EXPECT_EQ(Secret("A", "Password"), wxString::FromUTF8("pw-A \xC3\xA4"));
  EXPECT_EQ(Secret("A", "Proxy Password"), "proxy-A");
  EXPECT_EQ(Secret("B", "Password"), "<none>");

  // A plain reader of the format sees the same accounts.
  wxFileInputStream in(wxString::FromUTF8(path));
  wxFileConfig plain(in);
  AccountMapById read;
  AccountStoreConfig::GetAccounts(plain, read);
  // Equality here means that nothing but the passwords is missing from the file and that the
  // escapes are readable without the store's own loading code.
  EXPECT_EQ(read, WithoutPasswords(MapsOf(list)));

  // A file of another mode becomes private again; saving twice gives the same bytes.
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  ASSERT_TRUE(store.Save(list));
  EXPECT_EQ(ModeOf(path), 0600);
  EXPECT_EQ(qmtest::ReadFile(path), kTwoAccountsText);
}

TEST_F(StoreFixture, ValuesRoundTripWithTheirPasswords) {
  // Values a config file could easily spoil: leading and trailing blanks, backslashes, quotes,
  // line breaks, and "$HOME", which wxConfig expands on reading unless told otherwise. The
  // passwords have awkward characters too, but pass through the secret store.
  AccountList list;
  list.Insert(WithId("7C1F9C52-0B2D-4E0A-9E55-3A1B2C3D4E5F",
                     {{"Initial Directory", "  two leading blanks"},
                      {"Local Root", "C:\\dir\\sub\\"},
                      {"Send After Login", "$HOME and ${USER}"},
                      {"FTP LIST Filter", "-al=x"},
                      {"Session Name", "line one\nline two\ttab"},
                      {"Account Name", "\"quoted\" trailing "},
                      {"Remote Path History", "61||62"},
                      {"Password", "p=w \\ $HOME"},
                      {"Proxy Password", " prx9"},
                      {"Empty", ""}}));
  // A three-byte and a four-byte UTF-8 character, the second outside the range of a single UTF-16
  // unit.
  list.Insert(WithId("E", {{"User Name", wxString::FromUTF8("\xE2\x82\xAC\xF0\x9F\x98\x80")}}));
  ASSERT_TRUE(store.Save(list));
  const std::string bytes = qmtest::ReadFile(path);
  // The file must not start with a UTF-8 byte order mark.
  EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(bytes.find("p=w"), std::string::npos);
  EXPECT_EQ(bytes.find(" prx9"), std::string::npos);

  AccountList loaded;
  // This account is not in the file, so it must be gone after Load, which replaces the list and
  // does not add to it.
  loaded.Insert(WithId("stale"));
  AccountStoreConfig again(wxString::FromUTF8(path), true, secrets);
  ASSERT_TRUE(again.Load(loaded));
  EXPECT_EQ(MapsOf(loaded), MapsOf(list));
  EXPECT_FALSE(loaded.HasChanges());
}

TEST_F(StoreFixture, LegacyPasswordsMoveToTheSecretStore) {
  // The "c" is written as \x63 because a plain c is a hex digit and would be taken into the escape
  // before it.
  const wxString kSecret = wxString::FromUTF8("s\xC3\xA9\x63ret");
  ASSERT_TRUE(platform::MakePrivateDirs(wxString::FromUTF8(dir + "/cfg/Common")));
  // L has a hex login password and a proxy password in clear text. M has a single hex digit, half
  // a byte, and no "Account Id" entry; its id comes from the group name.
  qmtest::WriteFile(path, "[L]\nAccount\\ Id=L\nPassword=" + ToHexString(kSecret).utf8_string() +
                              "\nProxy\\ Password=clear proxy\nPort=21\n[M]\nPassword=6\nPort=1\n");
  AccountList list;
  ASSERT_TRUE(store.Load(list));
  ASSERT_TRUE(list.Find("L"));
  EXPECT_EQ(list.GetAccountData("L")["Password"], kSecret);
  EXPECT_EQ(list.GetAccountData("L")["Proxy Password"], "clear proxy");
  EXPECT_EQ(list.GetAccountData("M")["Password"], "");  // a lone hex digit decodes to nothing

  ASSERT_TRUE(store.Save(list));
  const std::string bytes = qmtest::ReadFile(path);
  EXPECT_EQ(bytes.find("Password"), std::string::npos) << bytes;
  EXPECT_EQ(Secret("L", "Password"), kSecret);
  EXPECT_EQ(Secret("L", "Proxy Password"), "clear proxy");

  // The store's value wins over a stale entry, and fills a group without one.
  secrets->secrets[FakeSecretStore::Key(wxString::FromUTF8(path), "M", "Password")] = "from store";
  // L2 has no entry in the secret store, so its value comes from the file: the hex digits 41 and
  // 42 decode to "AB".
  qmtest::WriteFile(path, bytes + "[L2]\nPassword=4142\n");
  ASSERT_TRUE(store.Load(list));
  EXPECT_EQ(list.GetAccountData("M")["Password"], "from store");
  EXPECT_EQ(list.GetAccountData("L")["Password"], kSecret);
  EXPECT_EQ(list.GetAccountData("L2")["Password"], "AB");
}

TEST_F(StoreFixture, RemovedAccountsAndUnsavedPasswordsLeaveTheSecretStore) {
  AccountList list = TwoAccounts();
  ASSERT_TRUE(store.Save(list));
  // Both belong to A, since B has no password; removing A must therefore empty the secret store.
  ASSERT_EQ(secrets->secrets.size(), 2u);

  ASSERT_TRUE(list.Remove("A"));
  ASSERT_TRUE(store.Save(list));
  EXPECT_EQ(qmtest::ReadFile(path).find("[A]"), std::string::npos);
  EXPECT_TRUE(secrets->secrets.empty());

  // "Save Password" false: the login password is not kept; a proxy password still is.
  list.Insert(WithId("C", {{"Password", "typed"}, {"Save Password", "FALSE"}}));
  ASSERT_TRUE(store.Save(list));
  EXPECT_EQ(Secret("C", "Password"), "<none>");
  list.GetAccountData("C")["Save Password"] = "true";
  ASSERT_TRUE(store.Save(list));
  EXPECT_EQ(Secret("C", "Password"), "typed");
  // The password is in the secret store by now, so this save has to delete the entry, not merely
  // skip writing it.
  list.GetAccountData("C")["Save Password"] = "false";
  list.GetAccountData("C")["Proxy Password"] = "px";
  ASSERT_TRUE(store.Save(list));
  EXPECT_EQ(Secret("C", "Password"), "<none>");
  EXPECT_EQ(Secret("C", "Proxy Password"), "px");
  EXPECT_EQ(qmtest::ReadFile(path).find("typed"), std::string::npos);

  // An empty list saves a file without groups, which loads as an empty list.
  list.Clear();
  ASSERT_TRUE(store.Save(list));
  // No groups means no bytes at all. The load below must still empty the list, unlike the load of
  // a missing file, which leaves it as it was.
  EXPECT_EQ(qmtest::ReadFile(path), "");
  AccountList loaded = TwoAccounts();
  ASSERT_TRUE(store.Load(loaded));
  EXPECT_EQ(loaded.GetCount(), 0u);
  EXPECT_FALSE(loaded.HasChanges());
}

TEST_F(StoreFixture, WithoutReachableSecretStoreNoPasswordIsKeptAnywhere) {
  secrets->reachable = false;
  AccountList list = TwoAccounts();
  testing::internal::CaptureStdout();
  // The save succeeds although two passwords cannot be stored: the file has the same text as with
  // a working secret store.
  const bool saved = store.Save(list);
  const std::string log = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(saved);
  EXPECT_EQ(qmtest::ReadFile(path), kTwoAccountsText);
  EXPECT_EQ(secrets->calls, 1);  // not asked again once unreachable
  size_t lines = 0;
  for (char c : log) lines += c == '\n';
  EXPECT_EQ(lines, 1u) << log;
  EXPECT_NE(log.find("No secret service"), std::string::npos) << log;
  // The report must not contain the password it is about.
  EXPECT_EQ(log.find("pw-A"), std::string::npos);

  AccountList loaded;
  testing::internal::CaptureStdout();
  ASSERT_TRUE(store.Load(loaded));
  testing::internal::GetCapturedStdout();
  // The loaded accounts lack the password keys altogether; everything else is there.
  EXPECT_EQ(MapsOf(loaded), WithoutPasswords(MapsOf(list)));
}

TEST_F(StoreFixture, UnreadableOrMissingFiles) {
  AccountList list = TwoAccounts();
  const AccountMapById before = MapsOf(list);
  AccountStoreConfig missing(wxString::FromUTF8(dir + "/none/accounts.ini"), false, secrets);
  // A missing file is not an error, as on a first start: Load returns true and does not touch the
  // list.
  EXPECT_TRUE(missing.Load(list));
  EXPECT_EQ(MapsOf(list), before);
  AccountStoreConfig folder(wxString::FromUTF8(dir), false, secrets);  // a folder, not a file
  testing::internal::CaptureStdout();
  // A path that exists but cannot be read is an error, and the list again stays as it was.
  EXPECT_FALSE(folder.Load(list));
  EXPECT_FALSE(folder.Save(list));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(MapsOf(list), before);
  // A file where the folder should be.
  qmtest::WriteFile(dir + "/plain", "x");
  AccountStoreConfig under(wxString::FromUTF8(dir + "/plain/accounts.ini"), false, secrets);
  testing::internal::CaptureStdout();
  // The folder for the file cannot be made because a plain file has its name; that file must
  // survive, as checked below.
  EXPECT_FALSE(under.Save(list));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(qmtest::ReadFile(dir + "/plain"), "x");
}

namespace {

// Set in the test program started as another user; names the prepared folder.
const char kUnprivilegedVariable[] = "QM_ACCOUNTS_UNPRIVILEGED_DIR";
// The content both prepared files start with; a failed save must leave it exactly like this.
const char kOldFile[] = "[X]\nAccount\\ Id=X\nPort=21\n";

// As a user who may not write `dir`/ro nor read `dir`/secret.ini.
void CheckWithoutRights(const std::string& dir) {
  // Runs directly in an ordinary user's process, or in the child process started by root. The
  // folder and its modes must be prepared beforehand.
  auto secrets = std::make_shared<FakeSecretStore>();
  AccountList list = TwoAccounts();
  AccountStoreConfig readOnly(wxString::FromUTF8(dir + "/ro/accounts.ini"), false, secrets);
  testing::internal::CaptureStdout();
  EXPECT_FALSE(readOnly.Save(list));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(qmtest::ReadFile(dir + "/ro/accounts.ini"), kOldFile);
  EXPECT_TRUE(secrets->secrets.empty());  // nothing stored for a file that was not written

  const AccountMapById before = MapsOf(list);
  AccountStoreConfig unreadable(wxString::FromUTF8(dir + "/secret.ini"), false, secrets);
  testing::internal::CaptureStdout();
  EXPECT_FALSE(unreadable.Load(list));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(MapsOf(list), before);
  // A failed load must not drop the pending changes either, or unsaved edits would no longer be
  // recognised as such.
  EXPECT_TRUE(list.HasChanges());
}

}  // namespace

TEST(AccountStoreUnprivileged, ChildSide) {
  const char* dir = std::getenv(kUnprivilegedVariable);
  if (!dir) GTEST_SKIP() << "runs inside AccountStoreUnprivileged.ReadOnlyFolderAndUnreadableFile";
  // Root is not held back by file modes, so under root the expected failures would not occur.
  ASSERT_NE(::geteuid(), 0u);
  CheckWithoutRights(dir);
}

TEST(AccountStoreUnprivileged, ReadOnlyFolderAndUnreadableFile) {
  if (std::getenv(kUnprivilegedVariable)) GTEST_SKIP();
  // Root needs a child process under another user; any other user can take the rights away from
  // itself and run the checks directly.
  const bool root = ::geteuid() == 0;
  if (root && !qmtest::HaveProgram("setpriv")) GTEST_SKIP() << "setpriv is not installed";
  // Outside the private test HOME, which another user cannot enter.
  char pattern[] = "/tmp/qm-accounts-XXXXXX";
  // mkdtemp writes the final name into the array, so it has to be a writable one and not a string
  // literal.
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  // mkdtemp makes the folder with mode 0700; the other user must be able to enter it to reach the
  // files.
  ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((dir + "/ro").c_str(), 0755), 0);
  qmtest::WriteFile(dir + "/ro/accounts.ini", kOldFile);
  qmtest::WriteFile(dir + "/secret.ini", kOldFile);
  // Readable for the other user, who has to confirm that the old text is still there after the
  // failed save.
  ASSERT_EQ(::chmod((dir + "/ro/accounts.ini").c_str(), 0644), 0);
  if (root) {
    // Owned by root with mode 0600, this file is closed to the child. The "ro" folder, 0755 and
    // owned by root, can be read by it but not written.
    ASSERT_EQ(::chmod((dir + "/secret.ini").c_str(), 0600), 0);
    ::setenv(kUnprivilegedVariable, dir.c_str(), 1);
    // Clearing the supplementary groups matters because one kept from root could still grant
    // access.
    const qmtest::RunResult r = qmtest::Run({"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                                             SelfPath(), "--gtest_filter=AccountStoreUnprivileged.ChildSide"});
    ::unsetenv(kUnprivilegedVariable);
    // The exit code is also zero when the child skips its test, so the two checks below make sure
    // that it really ran and passed.
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("[  PASSED  ] 1 test."), std::string::npos) << r.out << r.err;
    EXPECT_EQ(r.out.find("SKIPPED"), std::string::npos) << r.out;
  } else {
    ASSERT_EQ(::chmod((dir + "/secret.ini").c_str(), 0), 0);
    // Without the write bit no file can be created in the folder, not even by its owner. The mode
    // is restored after the checks so that the folder can be removed.
    ASSERT_EQ(::chmod((dir + "/ro").c_str(), 0555), 0);
    CheckWithoutRights(dir);
    ::chmod((dir + "/ro").c_str(), 0755);
  }
  EXPECT_EQ(qmtest::ReadFile(dir + "/ro/accounts.ini"), kOldFile);
  // The -A option also lists names starting with a dot, so a hidden leftover would show.
  EXPECT_EQ(qmtest::Run({"ls", "-A", dir + "/ro"}).out, "accounts.ini\n");  // no temporary file left
  qmtest::Run({"rm", "-rf", dir});
}

TEST_F(StoreFixture, NamesTheFileCannotHoldAreLeftOutWithOneReport) {
  AccountList list;
  // "/" separates groups in a wxConfig path and a leading "!" marks an entry as immutable, so
  // neither key can be stored as it stands. "Port" shows that the rest of the account is still
  // saved.
  list.Insert(WithId("OK", {{"x/y", "nested"}, {"!k", "reserved"}, {"Port", "21"}}));
  list.Insert(WithId("a/b"));
  list.Insert(WithId(".."));
  list.Insert(WithId(""));
  testing::internal::CaptureStdout();
  ASSERT_TRUE(store.Save(list));
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_EQ(qmtest::ReadFile(path), "[OK]\nAccount\\ Id=OK\nPort=21\n");
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  // Two keys ("x/y" and "!k") and three ids ("a/b", ".." and the empty one) make 5, all counted in
  // the single line checked above.
  EXPECT_NE(log.find(" 5 account id(s) or key(s)"), std::string::npos) << log;
}
