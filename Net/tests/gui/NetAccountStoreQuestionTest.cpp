// The question the network manager asks on screen when it moves to another accounts file, and
// what each of its buttons does.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>

#include <wx/msgdlg.h>

#include "../../../editor/tests/gui/ModalAnswers.h"
#include "../FakeSecretStore.h"
#include "AccountStore.h"
#include "NetManager.h"
#include "NetManagerGuiWindows.h"
#include "QmTest.h"

TEST(NetAccountStoreQuestion, EachButtonOfTheQuestion) {
  struct Row {
    int button;
    bool moved;
    size_t accountsAfter;
  } rows[] = {{wxID_YES, true, 3}, {wxID_NO, true, 2}, {wxID_CANCEL, false, 2}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.button);
    const std::string dir = qmtest::MakeTempDir("store-question");
    ASSERT_EQ(::mkdir((dir + "/old").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((dir + "/new").c_str(), 0700), 0);
    qmtest::WriteFile(dir + "/old/accounts.ini", "[A]\nAccount\\ Id=A\n[B]\nAccount\\ Id=B\nServer\\ Address=old\n");
    qmtest::WriteFile(dir + "/new/accounts.ini", "[B]\nAccount\\ Id=B\nServer\\ Address=new\n[C]\nAccount\\ Id=C\n");
    const wxString oldStore = "file://" + wxString::FromUTF8(dir) + "/old/accounts.ini";
    const wxString newStore = "file://" + wxString::FromUTF8(dir) + "/new/accounts.ini";

    kor::NET_MANAGER_PARAMS params;
    params.accountStoreDescriptor = oldStore;
    kor::NetManager manager(params, nullptr);
    kor::NetManagerGuiWindows::Install(manager);
    auto secrets = std::make_shared<kortest::FakeSecretStore>();
    manager.SetStoreMaker([secrets](const wxString& descriptor) -> kor::AccountStore* {
      std::unique_ptr<kor::AccountStore> made(kor::AccountStoreFactory(descriptor));
      auto* config = dynamic_cast<kor::AccountStoreConfig*>(made.get());
      return config ? new kor::AccountStoreConfig(config->GetPath(), config->IsShared(), secrets) : nullptr;
    });
    ASSERT_TRUE(manager.StartUp());

    qmtest::ModalAnswers answers;
    answers.messageAnswer = row.button;
    manager.ChangeAccountStore(newStore);
    ASSERT_EQ(answers.titles.size(), 1u);
    EXPECT_EQ(answers.titles[0], "Changing accounts location");
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0],
              "You are changing the accounts file to an existing file.\n\nDo you want to merge accounts?");
    EXPECT_EQ(manager.GetAccountStoreDescriptor(), row.moved ? newStore : oldStore);
    kor::AccountList list = manager.GetAccountList();
    EXPECT_EQ(list.GetCount(), row.accountsAfter);
    EXPECT_EQ(list.GetAccountData("B")["Server Address"], row.moved ? "new" : "old");
  }
}
