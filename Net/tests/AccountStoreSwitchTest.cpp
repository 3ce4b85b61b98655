// The network manager moving between accounts files: pending changes saved first, the
// copy-or-merge question, the merge itself, and switches that cannot be made.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AccountStore.h"
#include "FakeSecretStore.h"
#include "NetManager.h"
#include "NetManagerFakes.h"
#include "QmTest.h"

namespace {

using kortest::FakeSecretStore;

// Drives a NetManager from one accounts file to another, with real files in a temporary folder, a
// fake secret store and fake windows that give prepared answers. The fixture starts the manager on
// a file with accounts A and B; a second file holds B, with another address, and C, so a merge
// shows which side's B is kept. Tests set the answers, call ChangeAccountStore, then compare the
// manager's list with what a separate store reads back from disk. Answers have to be set before
// the call that asks.
kor::AccountMap SwitchAccount(const char* id, const char* address, const char* password = "") {
  kor::AccountMap data;
  data["Account Id"] = id;
  data["Account Name"] = wxString("Name of ") + id;
  data["Account Type"] = "AccountTypeFTP";
  data["Server Address"] = address;
  // Without a password neither key is added, so such an account does not carry a "Save Password"
  // entry either.
  if (*password) {
    data["Password"] = password;
    data["Save Password"] = "true";
  }
  return data;
}

// SetUp replaces the folder, the secrets, the windows and the manager, so a test may call it again
// for a fresh start. The windows object is handed to the manager and is not deleted by the
// fixture.
class StoreSwitch : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = qmtest::MakeTempDir("store-switch");
    secrets = std::make_shared<FakeSecretStore>();
    // "empty" and "missing", used as targets by some tests, are deliberately not made here: their
    // folders and files do not exist.
    for (const char* folder : {"/old", "/new", "/blank"}) ASSERT_EQ(::mkdir((dir + folder).c_str(), 0700), 0);
    qmtest::WriteFile(dir + "/old/accounts.ini",
                      "[A]\nAccount\\ Id=A\nAccount\\ Name=Ay\nServer\\ Address=a.example\nSave\\ Password=true\n"
                      "[B]\nAccount\\ Id=B\nAccount\\ Name=Bee\nServer\\ Address=old.example\n");
    qmtest::WriteFile(dir + "/new/accounts.ini",
                      "[B]\nAccount\\ Id=B\nAccount\\ Name=Bee\nServer\\ Address=new.example\n"
                      "[C]\nAccount\\ Id=C\nAccount\\ Name=Sea\nServer\\ Address=c.example\n");
    // The file says only that A's password is to be saved; the password itself is here, under a
    // key made of file path, account id and entry name. It can be found only by a store for that
    // same path.
    secrets->secrets[FakeSecretStore::Key(Path("old"), "A", "Password")] = "a-secret";
    kor::NET_MANAGER_PARAMS params;
    params.accountStoreDescriptor = Descriptor("old");
    manager = std::make_unique<kor::NetManager>(params, nullptr);
    windows = new nettest::FakeNetWindows;
    manager->SetWindows(windows);
    // The maker captures its own copy of the pointer, so a manager keeps using the secrets it was
    // set up with even after a later SetUp call assigns a new store to the member.
    auto shared = secrets;
    // The real store of each descriptor, its passwords kept by the fake secret store.
    manager->SetStoreMaker([shared](const wxString& descriptor) -> kor::AccountStore* {
      // The factory judges the descriptor and supplies path and shared flag; its store is then
      // replaced by one with the fake secrets. If it returns null, the cast gives null as well and
      // the manager gets no store, as with "memory:accounts".
      std::unique_ptr<kor::AccountStore> made(kor::AccountStoreFactory(descriptor));
      auto* config = dynamic_cast<kor::AccountStoreConfig*>(made.get());
      return config ? new kor::AccountStoreConfig(config->GetPath(), config->IsShared(), shared) : nullptr;
    });
    // Comes after SetStoreMaker, so that stores made during startup already use the fake secrets
    // and not the desktop's.
    ASSERT_TRUE(manager->StartUp());
  }

  wxString Path(const std::string& name) { return wxString::FromUTF8(dir + "/" + name + "/accounts.ini"); }
  wxString Descriptor(const std::string& name) { return "file://" + Path(name); }
  std::string Text(const std::string& name) { return qmtest::ReadFile(dir + "/" + name + "/accounts.ini"); }
  // Account id -> server address of the manager's list.
  std::map<wxString, wxString> Accounts() {
    std::map<wxString, wxString> result;
    // Both iterators must come from one list object, hence the local variable instead of two calls
    // to the manager.
    kor::AccountList list = manager->GetAccountList();
    for (auto it = list.Begin(); it != list.End(); ++it) result[it->first] = it->second["Server Address"];
    return result;
  }
  // Reads the file through a new store, so the result shows what is on disk and not what the
  // manager holds. A file that does not exist loads successfully and gives an empty map.
  std::map<wxString, wxString> Stored(const std::string& name) {
    std::unique_ptr<kor::AccountStore> store(new kor::AccountStoreConfig(Path(name), false, secrets));
    kor::AccountList list;
    EXPECT_TRUE(store->Load(list));
    std::map<wxString, wxString> result;
    for (auto it = list.Begin(); it != list.End(); ++it) result[it->first] = it->second["Server Address"];
    return result;
  }

  std::string dir;
  std::shared_ptr<FakeSecretStore> secrets;
  nettest::FakeNetWindows* windows = nullptr;
  std::unique_ptr<kor::NetManager> manager;
  // These two maps repeat the ids and addresses of the files written in SetUp; a change there has
  // to be made here too.
  const std::map<wxString, wxString> oldAccounts{{"A", "a.example"}, {"B", "old.example"}};
  const std::map<wxString, wxString> newAccounts{{"B", "new.example"}, {"C", "c.example"}};
};

}  // namespace

TEST_F(StoreSwitch, TheStoreInUseAsksNothingAndWritesNothing) {
  const std::string before = Text("old");
  manager->ChangeAccountStore(Descriptor("old"));
  EXPECT_TRUE(windows->storeQuestions.empty());
  // Comparing the raw text also catches a rewrite that would keep the accounts but alter their
  // layout.
  EXPECT_EQ(Text("old"), before);
  EXPECT_EQ(manager->GetAccountStoreDescriptor(), Descriptor("old"));
}

TEST_F(StoreSwitch, TheAnswersToTheQuestion) {
  // For a row with "moved" false the expected accounts are not used: the manager is then compared
  // with the old file's accounts. A null message means the wording is not compared in that row, as
  // another row with the same target does so.
  struct Row {
    const char* target;  // "new" holds B and C; "empty" does not exist yet
    int answer;
    bool moved;
    std::map<wxString, wxString> accountsAfter;  // the manager's, and the target file's
    const char* message;
  } rows[] = {
      {"new", wxYES, true, {{"A", "a.example"}, {"B", "new.example"}, {"C", "c.example"}},
       "You are changing the accounts file to an existing file.\n\nDo you want to merge accounts?"},
      {"new", wxNO, true, {{"B", "new.example"}, {"C", "c.example"}}, nullptr},
      {"new", wxCANCEL, false, {{"B", "new.example"}, {"C", "c.example"}}, nullptr},
      {"empty", wxYES, true, {{"A", "a.example"}, {"B", "old.example"}},
       "You are changing the accounts file to an empty file.\n\nDo you want to copy accounts to the empty file?"},
      {"empty", wxNO, true, {}, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.target) + " answer " + std::to_string(row.answer));
    // gtest has called this once already; calling it again gives each row untouched files and a
    // new manager. The answer is set afterwards because the windows object is new too.
    SetUp();
    windows->storeAnswers = {row.answer};
    manager->ChangeAccountStore(Descriptor(row.target));
    ASSERT_EQ(windows->storeQuestions.size(), 1u);
    EXPECT_EQ(windows->storeQuestions[0].second, "Changing accounts location");
    if (row.message) EXPECT_EQ(windows->storeQuestions[0].first, row.message);
    EXPECT_EQ(manager->GetAccountStoreDescriptor(), Descriptor(row.moved ? row.target : "old"));
    EXPECT_EQ(Accounts(), row.moved ? row.accountsAfter : oldAccounts);
    // Answering No for the file that does not exist leaves an empty list; the target is then not
    // read back, so nothing is required of the file itself.
    if (row.moved && !row.accountsAfter.empty()) EXPECT_EQ(Stored(row.target), row.accountsAfter);
    // Whatever the answer, the file being left keeps its accounts: the switch copies and does not
    // move.
    EXPECT_EQ(Stored("old"), oldAccounts);
    // A copied account takes its password along, kept for the new file.
    if (row.answer == wxYES) {
      // The key holds the target's path, so the password must have been stored a second time for
      // the new file. If it is missing, the brackets create an empty entry and the comparison
      // fails.
      EXPECT_EQ(secrets->secrets[FakeSecretStore::Key(Path(row.target), "A", "Password")], "a-secret");
      EXPECT_EQ(manager->GetAccountList().GetAccountData("A")["Password"], "a-secret");
    }
    // Merged or copied accounts are already written, so they must not remain as pending changes.
    EXPECT_FALSE(manager->GetAccountList().HasChanges());
  }
}

TEST_F(StoreSwitch, FromAStoreWithoutAccountsNobodyIsAsked) {
  // Answering No on the way to a file that does not exist is how the manager gets to a store
  // without accounts.
  windows->storeAnswers = {wxNO};
  manager->ChangeAccountStore(Descriptor("empty"));
  ASSERT_EQ(manager->GetAccountStoreDescriptor(), Descriptor("empty"));
  EXPECT_TRUE(Accounts().empty());
  windows->storeQuestions.clear();
  // Cancel would keep the manager where it is if the question were asked, so arriving at "new"
  // also proves that it was not.
  windows->storeAnswers = {wxCANCEL};
  manager->ChangeAccountStore(Descriptor("new"));
  EXPECT_TRUE(windows->storeQuestions.empty());
  EXPECT_EQ(manager->GetAccountStoreDescriptor(), Descriptor("new"));
  EXPECT_EQ(Accounts(), newAccounts);
}

TEST_F(StoreSwitch, PendingChangesAreSavedBeforeTheQuestion) {
  // The edits are made on a local list and reach the manager only through SetAccountList.
  kor::AccountList list = manager->GetAccountList();
  list.Insert(SwitchAccount("D", "d.example", "d-secret"));
  list.Remove("B");
  manager->SetAccountList(list);
  windows->storeAnswers = {wxYES};
  manager->ChangeAccountStore(Descriptor("new"));
  // The file being left has D and no longer B, so both the insertion and the removal were written
  // before the move.
  EXPECT_EQ(Stored("old"), (std::map<wxString, wxString>{{"A", "a.example"}, {"D", "d.example"}}));
  // The merge brings the edits along; B stays as the new file has it.
  EXPECT_EQ(Accounts(), (std::map<wxString, wxString>{
                            {"A", "a.example"}, {"B", "new.example"}, {"C", "c.example"}, {"D", "d.example"}}));
  // D's password was new as well; it has to be stored for the target file, not only for the file
  // being left.
  EXPECT_EQ(secrets->secrets[FakeSecretStore::Key(Path("new"), "D", "Password")], "d-secret");
}

TEST_F(StoreSwitch, SwitchesThatCannotBeMadeLeaveTheManagerOnItsStore) {
  // A regular file where the target's folder should be: nothing can be written there.
  qmtest::WriteFile(dir + "/blocked", "not a folder");
  // A folder where the target's file should be: it cannot be read.
  ASSERT_EQ(::mkdir((dir + "/unreadable").c_str(), 0700), 0);
  // With a folder of that name, the path exists but cannot be opened as a file of accounts.
  ASSERT_EQ(::mkdir((dir + "/unreadable/accounts.ini").c_str(), 0700), 0);
  struct Row {
    const char* name;
    wxString descriptor;
    int answer;
    bool asked;
  } rows[] = {
      {"unwritable, copy", "file://" + wxString::FromUTF8(dir) + "/blocked/accounts.ini", wxYES, true},
      {"unreadable, copy", Descriptor("unreadable"), wxYES, true},
      {"unreadable, no copy", Descriptor("unreadable"), wxNO, true},
      {"no file store", "memory:accounts", wxNO, true},
  };
  // All rows run on the same manager without a new SetUp, so each failed switch must also leave it
  // able to handle the next one.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string before = Text("old");
    windows->storeQuestions.clear();
    windows->storeAnswers = {row.answer};
    manager->ChangeAccountStore(row.descriptor);
    // The failure shows only after the question, when the target is read, written or created.
    EXPECT_EQ(windows->storeQuestions.size(), row.asked ? 1u : 0u);
    EXPECT_EQ(manager->GetAccountStoreDescriptor(), Descriptor("old"));
    EXPECT_EQ(Accounts(), oldAccounts);
    EXPECT_EQ(Text("old"), before);
  }
  // The file in the way must be neither replaced by a folder nor overwritten.
  EXPECT_EQ(qmtest::ReadFile(dir + "/blocked"), "not a folder");

  // Edits that cannot be saved keep the manager where they belong, edits and all.
  kor::AccountList list = manager->GetAccountList();
  list.Insert(SwitchAccount("D", "d.example"));
  manager->SetAccountList(list);
  // With a plain file in place of the old folder, the pending edit cannot be saved. The switch has
  // to stop there, before the question, although the queued No would have let it go on.
  ASSERT_EQ(::rename((dir + "/old").c_str(), (dir + "/old-moved").c_str()), 0);
  qmtest::WriteFile(dir + "/old", "now a file");
  windows->storeQuestions.clear();
  windows->storeAnswers = {wxNO};
  manager->ChangeAccountStore(Descriptor("new"));
  EXPECT_TRUE(windows->storeQuestions.empty());
  EXPECT_EQ(manager->GetAccountStoreDescriptor(), Descriptor("old"));
  EXPECT_EQ(Accounts().count("D"), 1u);
  // The edit must still count as unsaved, so that a later save can write it.
  EXPECT_TRUE(manager->GetAccountList().HasChanges());
}

TEST_F(StoreSwitch, WhetherAStoreHoldsAccounts) {
  ASSERT_EQ(::mkdir((dir + "/unreadable").c_str(), 0700), 0);
  ASSERT_EQ(::mkdir((dir + "/unreadable/accounts.ini").c_str(), 0700), 0);
  // The file has text but no account groups, so existence or size alone must not count as holding
  // accounts.
  qmtest::WriteFile(dir + "/blank/accounts.ini", qmtest::ReadFile("/usr/share/common-licenses/GPL-3").substr(0, 400));
  struct Row {
    wxString descriptor;
    bool holds;
  } rows[] = {
      {Descriptor("old"), true},         {"shared+" + Descriptor("new"), true}, {Descriptor("missing"), false},
      {Descriptor("unreadable"), false}, {Descriptor("blank"), false},          {"ftp://server/accounts.ini", false},
      {"", false},
  };
  // A missing file, an unreadable one and a descriptor that names no file store all give the plain
  // answer false.
  for (const Row& row : rows)
    EXPECT_EQ(manager->CheckAccountStoreForAccounts(row.descriptor), row.holds) << row.descriptor;
}

TEST_F(StoreSwitch, MergeAddsOnlyTheMissingAccounts) {
  const std::string newBefore = Text("new");
  // Nothing to add from a store without accounts: the target is not rewritten.
  EXPECT_TRUE(manager->MergeAccountStores(Descriptor("missing"), Descriptor("new")));
  EXPECT_EQ(Text("new"), newBefore);
  EXPECT_TRUE(manager->MergeAccountStores(Descriptor("old"), Descriptor("new")));
  // A is added; B, present in both files, keeps the target's address "new.example" and does not
  // take "old.example".
  EXPECT_EQ(Stored("new"),
            (std::map<wxString, wxString>{{"A", "a.example"}, {"B", "new.example"}, {"C", "c.example"}}));
  EXPECT_EQ(Stored("old"), oldAccounts);
  // The merge uses no manager state.
  EXPECT_EQ(manager->GetAccountStoreDescriptor(), Descriptor("old"));
  EXPECT_EQ(Accounts(), oldAccounts);
}
