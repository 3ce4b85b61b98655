// The account manager dialog on a real window: the working copy of the accounts, adding,
// removing and renaming, the fields and sub-pages per protocol, the loading and saving of every
// field, what Apply, OK and Cancel hand on, and the accounts stored through the network manager.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/choicebk.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "../FakeSecretStore.h"
#include "AccountStore.h"
#include "NetAccountManager.h"
#include "NetManager.h"
#include "NetManagerGuiWindows.h"
#include "event.h"

namespace {

// Keeps a copy of every account list it receives.
class AccountEventSink : public wxEvtHandler {
 public:
  AccountEventSink() { Bind(korEVT_NET_ACCOUNT_EVENT, &AccountEventSink::OnAccountEvent, this); }
  std::vector<kor::AccountList> lists;
  std::vector<int> kinds;

 private:
  void OnAccountEvent(kor::korCommandEvent& event) {
    auto* data = dynamic_cast<kor::AccountEventData*>(event.GetClientObject());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(event.GetId(), 11000);
    kinds.push_back(data->kind);
    lists.push_back(data->GetAccountList());
  }
};

// Counts the closing notices the dialog posts to its parent.
class ClosingCounter : public wxFrame {
 public:
  ClosingCounter() : wxFrame(nullptr, wxID_ANY, "accounts parent") {
    Bind(ACCOUNT_MANAGER_CLOSING, [this](wxCommandEvent&) { ++closings; });
  }
  int closings = 0;
};

kor::AccountMap NamedAccount(const wxString& id, const wxString& name) {
  return {{"Account Id", id}, {"Account Name", name}};
}

void PumpPending() {
  if (wxTheApp) wxTheApp->ProcessPendingEvents();
}

class AccountManagerDialog : public ::testing::Test {
 protected:
  void SetUp() override { parent = new ClosingCounter; }
  void TearDown() override {
    if (dialog) dialog->Destroy();
    parent->Destroy();
    PumpPending();
  }

  // The dialog over the accounts, shown modeless (which initialises it).
  void Open(const std::vector<kor::AccountMap>& accounts, const wxString& select = wxString()) {
    kor::AccountList list;
    for (const auto& account : accounts) list.Insert(account);
    dialog = new NetAccountManager(&sink, kor::AccountList(AccountMapById(list)), parent, 10002, "Account Manager",
                                   wxDefaultPosition, wxDefaultSize,
                                   wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    if (!select.empty()) dialog->SetSelectedAccount(select);
    dialog->Show();
  }
  static kor::AccountMapById AccountMapById(const kor::AccountList& list) {
    kor::AccountMapById accounts;
    for (auto it = list.Begin(); it != list.End(); ++it) accounts[it->first] = it->second;
    return accounts;
  }

  void Click(wxButton* button) {
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
  }
  void Click(int id) { Click(dynamic_cast<wxButton*>(dialog->FindWindow(id))); }
  void Choose(wxChoice* choice, const wxString& text) {
    ASSERT_TRUE(choice->SetStringSelection(text)) << text;
    wxCommandEvent chosen(wxEVT_CHOICE, choice->GetId());
    chosen.SetEventObject(choice);
    chosen.SetString(text);
    chosen.SetInt(choice->GetSelection());
    choice->GetEventHandler()->ProcessEvent(chosen);
  }
  void Pick(wxRadioButton* radio) {
    radio->SetValue(true);
    wxCommandEvent picked(wxEVT_RADIOBUTTON, radio->GetId());
    picked.SetEventObject(radio);
    picked.SetInt(1);
    radio->GetEventHandler()->ProcessEvent(picked);
  }
  void SelectItem(const wxString& name) {
    const int index = dialog->ListboxAccounts->FindString(name, true);
    ASSERT_NE(index, wxNOT_FOUND) << name;
    dialog->ListboxAccounts->SetSelection(index);
    wxCommandEvent selected(wxEVT_LISTBOX, dialog->ListboxAccounts->GetId());
    selected.SetEventObject(dialog->ListboxAccounts);
    selected.SetInt(index);
    selected.SetExtraLong(1);
    dialog->ListboxAccounts->GetEventHandler()->ProcessEvent(selected);
  }
  std::vector<wxString> Items() const {
    std::vector<wxString> items;
    for (unsigned i = 0; i < dialog->ListboxAccounts->GetCount(); ++i) {
      items.push_back(dialog->ListboxAccounts->GetString(i));
    }
    return items;
  }
  std::vector<wxString> SubPages() const {
    std::vector<wxString> pages;
    for (size_t i = 0; i < dialog->ChoicebookProtocol->GetPageCount(); ++i) {
      pages.push_back(dialog->ChoicebookProtocol->GetPageText(i));
    }
    return pages;
  }
  static wxString Value(const kor::AccountList& list, const wxString& id, const wxString& key) {
    const kor::AccountMap* account = list.GetAccountDataPtr(id);
    if (!account) return "<no account>";
    auto found = account->find(key);
    return found == account->end() ? wxString("<none>") : found->second;
  }

  ClosingCounter* parent = nullptr;
  AccountEventSink sink;
  NetAccountManager* dialog = nullptr;
};

TEST_F(AccountManagerDialog, NoAccountsShowTheHintUntilAddNamesAFreeNewAccount) {
  Open({});
  EXPECT_TRUE(dialog->StatictextNoAccounts->IsShown());
  EXPECT_FALSE(dialog->NotebookSettings->IsShown());
  EXPECT_FALSE(dialog->ButtonApply->IsEnabled());
  // Both password fields are masked.
  EXPECT_TRUE(dialog->TextctrlPassword->HasFlag(wxTE_PASSWORD));
  EXPECT_TRUE(dialog->TextctrlProxyPassword->HasFlag(wxTE_PASSWORD));

  Click(dialog->ButtonAddaccount);
  EXPECT_EQ(Items(), std::vector<wxString>({"New Account 1"}));
  EXPECT_TRUE(dialog->NotebookSettings->IsShown());
  EXPECT_FALSE(dialog->StatictextNoAccounts->IsShown());
  EXPECT_TRUE(dialog->ButtonApply->IsEnabled());
  // What a new account shows.
  EXPECT_EQ(dialog->TextctrlAccountName->GetValue(), "New Account 1");
  EXPECT_EQ(dialog->ChoiceProtocol->GetStringSelection(), "FTP");
  EXPECT_EQ(dialog->TextctrlPort->GetValue(), "21");
  EXPECT_TRUE(dialog->CheckboxSavePassword->GetValue());
  EXPECT_FALSE(dialog->CheckboxNoPassword->GetValue());
  EXPECT_TRUE(dialog->CheckboxCachePassword->GetValue());
  EXPECT_TRUE(dialog->RadiobuttonBinary->GetValue());
  EXPECT_TRUE(dialog->CheckboxPassive->GetValue());
  EXPECT_TRUE(dialog->RadiobuttonCwdMultiple->GetValue());
  EXPECT_TRUE(dialog->RadiobuttonRemoteList->GetValue());
  EXPECT_EQ(dialog->TextctrlListFilter->GetValue(), "-al");
  EXPECT_EQ(dialog->TextctrlPassword->GetValue(), "");
  EXPECT_EQ(SubPages(), std::vector<wxString>({"Connection", "Parsing and Filtering", "Advanced"}));

  // Taken names are passed over whatever their case.
  dialog->Destroy();
  Open({NamedAccount("a", "New Account 1"), NamedAccount("b", "new account 2")});
  Click(dialog->ButtonAddaccount);
  // (The list box orders its items by the toolkit's collation.)
  std::vector<wxString> items = Items();
  std::sort(items.begin(), items.end());
  EXPECT_EQ(items, std::vector<wxString>({"New Account 1", "New Account 3", "new account 2"}));
  EXPECT_EQ(dialog->ListboxAccounts->GetStringSelection(), "New Account 3");
}

TEST_F(AccountManagerDialog, TheProtocolSetsThePortTheSubPagesAndTheListingControls) {
  struct Case {
    const char* protocol;
    const char* port;
    std::vector<wxString> pages;
    bool listingControls;
  };
  const std::vector<Case> cases = {
      {"SFTP", "22", {"Connection", "Parsing and Filtering", "SSH", "Advanced"}, false},
      {"FTPS - Implicit", "990", {"Connection", "Parsing and Filtering", "SSL", "Advanced"}, true},
      {"FTPS - Control Only", "21", {"Connection", "Parsing and Filtering", "SSL", "Advanced"}, true},
      {"FTPS - Control + Data", "21", {"Connection", "Parsing and Filtering", "SSL", "Advanced"}, true},
      {"FTP", "21", {"Connection", "Parsing and Filtering", "Advanced"}, true},
  };
  Open({NamedAccount("a", "alpha")});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.protocol);
    dialog->TextctrlPort->SetValue("2121");  // a typed port is replaced
    dialog->ChoicebookProtocol->SetSelection(1);
    Choose(dialog->ChoiceProtocol, c.protocol);
    EXPECT_EQ(dialog->TextctrlPort->GetValue(), c.port);
    EXPECT_EQ(SubPages(), c.pages);
    EXPECT_EQ(dialog->ChoicebookProtocol->GetSelection(), 0);
    for (wxWindow* control : std::vector<wxWindow*>{dialog->RadiobuttonCwdSingle, dialog->RadiobuttonCwdMultiple,
                                                    dialog->RadiobuttonLocalRegex, dialog->RadiobuttonRemoteList,
                                                    dialog->TextctrlListFilter}) {
      EXPECT_EQ(control->IsEnabled(), c.listingControls) << control->GetLabel();
    }
    EXPECT_TRUE(dialog->ButtonApply->IsEnabled());
  }
  // SFTP saves local filtering whatever the radio buttons show.
  Choose(dialog->ChoiceProtocol, "SFTP");
  Click(dialog->ButtonApply);
  ASSERT_EQ(sink.lists.size(), 1u);
  EXPECT_EQ(Value(sink.lists[0], "a", "Filter Type"), "FilterTypeLocal");
  EXPECT_EQ(Value(sink.lists[0], "a", "Account Type"), "AccountTypeSFTP");
  EXPECT_EQ(Value(sink.lists[0], "a", "Port"), "22");
}

TEST_F(AccountManagerDialog, ServerTypesAndAuthenticationSetTheirDependentControls) {
  Open({NamedAccount("a", "alpha")});
  dialog->TextctrlListFilter->SetValue("-la");
  Choose(dialog->ChoiceServerType, "UNIX");
  EXPECT_EQ(dialog->TextctrlListFilter->GetValue(), "-la");
  EXPECT_TRUE(dialog->RadiobuttonBinary->GetValue());
  for (const char* type : {"Tandem Guardian", "OpenVMS", "Stratus VOS"}) {
    dialog->TextctrlListFilter->SetValue("-la");
    Pick(dialog->RadiobuttonBinary);
    Choose(dialog->ChoiceServerType, type);
    EXPECT_EQ(dialog->TextctrlListFilter->GetValue(), "") << type;
    EXPECT_TRUE(dialog->RadiobuttonAscii->GetValue()) << type;
  }
  // The key fields follow the SSH authentication; the key-format buttons stay disabled.
  const std::vector<wxWindow*> keyControls = {dialog->CheckboxKeyRequiresPassword, dialog->TextctrlPrivateKeyPath,
                                              dialog->ButtonPrivateKeyBrowse, dialog->TextctrlPublicKeyPath,
                                              dialog->ButtonPublicKeyPath};
  for (wxWindow* control : keyControls) EXPECT_FALSE(control->IsEnabled());
  Pick(dialog->RadiobuttonPublicKeyOnly);
  for (wxWindow* control : keyControls) EXPECT_TRUE(control->IsEnabled());
  Pick(dialog->RadiobuttonSshPasswordOnly);
  for (wxWindow* control : keyControls) EXPECT_FALSE(control->IsEnabled());
  Pick(dialog->RadiobuttonPasswordOrPublicKey);
  for (wxWindow* control : keyControls) EXPECT_TRUE(control->IsEnabled());
  EXPECT_FALSE(dialog->RadiobuttonOpenssh->IsEnabled());
  EXPECT_FALSE(dialog->RadiobuttonPutty->IsEnabled());
}

TEST_F(AccountManagerDialog, EveryFieldLoadsAndSavesUnchangedAndOtherKeysSurvive) {
  const kor::AccountMap stored = {
      {"Account Id", "acc"},
      {"Account Name", " spaced name "},
      {"Protocol", "FTPS - Control + Data"},
      {"Account Type", "AccountTypeFTPS"},
      {"Server Address", "ftp.example.org"},
      {"Port", "2990"},
      {"User Name", "user"},
      {"Password", "s3cret&"},
      {"Save Password", "false"},
      {"No Password", "true"},
      {"Cache Password", "false"},
      {"Server Type", "MVS"},
      {"Transfer Mode", "TransferTypeASCII"},
      {"Passive Mode", "false"},
      {"Override Passive", "true"},
      {"Use Extended FTP Commands", "true"},
      {"Connection Limit", "7"},
      {"CWD Method", "1"},
      {"Filter Type", "FilterTypeLocal"},
      {"FTP LIST Filter", "-alR"},
      {"Leading Character", "\\"},
      {"Separator Character", "."},
      {"Name Index", "8"},
      {"Size Index", "4"},
      {"Date Index", "5"},
      {"SSH Authentication Type", "AuthenticationTypePasswordPublicKey"},
      {"SSH Key Requires Passphrase", "true"},
      {"SSH Private Key Path", "/keys/id"},
      {"SSH Public Key Path", "/keys/id.pub"},
      {"Use SSH Compression", "true"},
      {"SSH Compression Level", "6"},
      {"SSL Authentication Type", "AuthenticationTypePublicKey"},
      {"SSL Certificate Requires Passphrase", "true"},
      {"SSL Certificate Path", "/certs/me.pem"},
      {"Session Name", "session"},
      {"Send After Login", "SITE UMASK 022"},
      {"User Account", "acct"},
      {"Local Root", "/home/me"},
      {"Initial Directory", "/pub"},
      {"Use Proxy", "true"},
      {"Proxy Server Address", "proxy.example.org"},
      {"Proxy Port", "1080"},
      {"Proxy User", "puser"},
      {"Proxy Password", "ppass"},
      {"Proxy Type", "SOCKS4A"},
      // Keys the dialog has no field for.
      {"SSH Key Format", "KeyFormatPutty"},
      {"SFTP Server Fingerprint", "ab:cd"},
      {"Display Type", "1"},
  };
  Open({stored, NamedAccount("b", "beta")}, "acc");
  EXPECT_EQ(dialog->ListboxAccounts->GetStringSelection(), " spaced name ");
  EXPECT_EQ(dialog->ChoiceProxyType->GetSelection(), 1);
  EXPECT_EQ(dialog->SliderCompressionLevel->GetValue(), 6);
  EXPECT_FALSE(dialog->ButtonApply->IsEnabled());  // loading is not an edit
  // Another selection saves the shown account into the working copy; Apply hands it on.
  SelectItem("beta");
  SelectItem(" spaced name ");
  dialog->TextctrlServerHostname->SetValue("ftp.example.org");  // an edit to the same text
  ASSERT_TRUE(dialog->ButtonApply->IsEnabled());
  Click(dialog->ButtonApply);
  ASSERT_EQ(sink.lists.size(), 1u);
  EXPECT_EQ(sink.kinds[0], 11000);
  const kor::AccountMap* saved = sink.lists[0].GetAccountDataPtr("acc");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(*saved, stored);
  EXPECT_FALSE(dialog->ButtonApply->IsEnabled());

  // A protocol or server type that no item has keeps the selection, and any case selects.
  dialog->Destroy();
  Open({{{"Account Id", "x"}, {"Account Name", "x"}, {"Protocol", "sftp"}, {"Server Type", "no such"}}});
  EXPECT_EQ(dialog->ChoiceProtocol->GetStringSelection(), "SFTP");
  EXPECT_EQ(dialog->ChoiceServerType->GetStringSelection(), "Auto");
  EXPECT_EQ(dialog->TextctrlPort->GetValue(), "22");
}

TEST_F(AccountManagerDialog, RenamesShowAfterApplyAndRemoveSelectsTheItemBefore) {
  Open({NamedAccount("a", "alpha"), NamedAccount("b", "beta"), NamedAccount("c", "gamma")});
  EXPECT_EQ(dialog->ListboxAccounts->GetStringSelection(), "alpha");
  dialog->TextctrlAccountName->SetValue("zulu");
  EXPECT_EQ(Items(), std::vector<wxString>({"alpha", "beta", "gamma"}));  // until Apply
  SelectItem("gamma");
  Click(dialog->ButtonApply);
  ASSERT_EQ(sink.lists.size(), 1u);
  EXPECT_EQ(Value(sink.lists[0], "a", "Account Name"), "zulu");
  EXPECT_EQ(Items(), std::vector<wxString>({"beta", "gamma", "zulu"}));

  SelectItem("gamma");
  Click(dialog->ButtonRemoveaccount);
  EXPECT_EQ(Items(), std::vector<wxString>({"beta", "zulu"}));
  EXPECT_EQ(dialog->ListboxAccounts->GetStringSelection(), "beta");
  EXPECT_EQ(dialog->TextctrlAccountName->GetValue(), "beta");
  EXPECT_TRUE(dialog->ButtonApply->IsEnabled());
  // Nothing selected: Remove changes nothing.
  dialog->ListboxAccounts->SetSelection(wxNOT_FOUND);
  Click(dialog->ButtonRemoveaccount);
  EXPECT_EQ(Items().size(), 2u);
  Click(dialog->ButtonApply);
  ASSERT_EQ(sink.lists.size(), 2u);
  EXPECT_FALSE(sink.lists[1].Find("c"));
  EXPECT_EQ(sink.lists[1].GetRemovedIds().count("c"), 1u);
  EXPECT_EQ(sink.lists[1].GetCount(), 2u);

  // An account whose name is cleared is sent but no longer listed.
  SelectItem("zulu");
  dialog->TextctrlAccountName->SetValue("");
  Click(dialog->ButtonApply);
  ASSERT_EQ(sink.lists.size(), 3u);
  EXPECT_TRUE(sink.lists[2].Find("a"));
  EXPECT_EQ(Items(), std::vector<wxString>({"beta"}));

  // The last listed account removed: the unnamed one still counts, so the settings stay.
  SelectItem("beta");
  Click(dialog->ButtonRemoveaccount);
  EXPECT_TRUE(Items().empty());
  EXPECT_FALSE(dialog->StatictextNoAccounts->IsShown());
  EXPECT_TRUE(dialog->NotebookSettings->IsShown());
}

TEST_F(AccountManagerDialog, OkSendsOnlyAfterAChangeAndEveryOtherEndingDropsTheEdits) {
  struct Case {
    const char* name;
    bool edit;
    int ending;  // 0 OK, 1 Cancel, 2 close box
    size_t sent;
  };
  const std::vector<Case> cases = {
      {"OK without an edit", false, 0, 0},
      {"OK after an edit", true, 0, 1},
      {"Cancel after an edit", true, 1, 0},
      {"close box after an edit", true, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sink.lists.clear();
    parent->closings = 0;
    if (dialog) dialog->Destroy();
    Open({NamedAccount("a", "alpha")});
    if (c.edit) dialog->TextctrlUsername->SetValue("typed");
    if (c.ending == 0) Click(wxID_OK);
    if (c.ending == 1) Click(wxID_CANCEL);
    if (c.ending == 2) dialog->Close();
    EXPECT_FALSE(dialog->IsShown());
    ASSERT_EQ(sink.lists.size(), c.sent);
    if (c.sent) {
      EXPECT_EQ(Value(sink.lists[0], "a", "User Name"), "typed");
    }
    // Every ending empties the working copy; the parent hears of the closing.
    kor::AccountList left;
    dialog->GetAccountList(left);
    EXPECT_EQ(left.GetCount(), 0u);
    PumpPending();
    EXPECT_GE(parent->closings, 1);
  }
}

// ---- through the network manager and the accounts file ----

class AccountManagerStore : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = wxFileName::CreateTempFileName("qm-accounts");
    wxRemoveFile(folder);
    ASSERT_TRUE(wxFileName::Mkdir(folder, 0700));
    path = folder + "/accounts.cfg";
    secrets = std::make_shared<kortest::FakeSecretStore>();
    frame = new wxFrame(nullptr, wxID_ANY, "main");
    kor::AccountList seed;
    seed.Insert({{"Account Id", "one"}, {"Account Name", "first"}, {"Password", "pw-one"}});
    ASSERT_TRUE(Store().Save(seed));
  }
  void TearDown() override {
    frame->Destroy();
    PumpPending();
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
  }
  kor::AccountStoreConfig Store() { return kor::AccountStoreConfig(path, false, secrets); }
  std::unique_ptr<kor::NetManager> Manager() {
    kor::NET_MANAGER_PARAMS params;
    params.parentWindow = frame;
    params.accountStoreDescriptor = "file";
    auto manager = std::make_unique<kor::NetManager>(params, nullptr);
    kor::NetManagerGuiWindows::Install(*manager);
    auto shared = secrets;
    const wxString file = path;
    manager->SetStoreMaker(
        [shared, file](const wxString&) { return new kor::AccountStoreConfig(file, false, shared); });
    return manager;
  }
  static wxString FileText(const wxString& file) {
    wxString text;
    wxFFile(file, "rb").ReadAll(&text, wxConvISO8859_1);
    return text;
  }
  NetAccountManager* Shown(kor::NetManager& manager) {
    EXPECT_TRUE(manager.ShowNetAccountManager(nullptr, wxString(), false));
    auto& windows = dynamic_cast<kor::NetManagerGuiWindows&>(manager.GetWindows());
    return windows.GetAccountManager();
  }

  wxString folder, path;
  std::shared_ptr<kortest::FakeSecretStore> secrets;
  wxFrame* frame = nullptr;
};

TEST_F(AccountManagerStore, AppliedEditsAreStoredAndReadBackAndCancelTouchesNothing) {
  {
    auto manager = Manager();
    // Before the accounts are loaded there is nothing to show.
    EXPECT_FALSE(manager->ShowNetAccountManager(nullptr, wxString(), false));
    ASSERT_TRUE(manager->StartUp());
    NetAccountManager* dialog = Shown(*manager);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetParent(), frame);
    ASSERT_EQ(dialog->ListboxAccounts->GetCount(), 1u);
    EXPECT_EQ(dialog->TextctrlPassword->GetValue(), "pw-one");
    wxCommandEvent add(wxEVT_BUTTON, dialog->ButtonAddaccount->GetId());
    add.SetEventObject(dialog->ButtonAddaccount);
    dialog->ButtonAddaccount->GetEventHandler()->ProcessEvent(add);
    dialog->TextctrlServerHostname->SetValue("sftp.example.org");
    dialog->TextctrlPassword->SetValue("pw-two");
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    ok.SetEventObject(dialog->ButtonOk);
    dialog->ButtonOk->GetEventHandler()->ProcessEvent(ok);
    EXPECT_EQ(manager->GetAccountList().GetCount(), 2u);
    manager->ShutDown();
  }
  kor::AccountList read;
  ASSERT_TRUE(Store().Load(read));
  ASSERT_EQ(read.GetCount(), 2u);
  wxString added;
  for (auto it = read.Begin(); it != read.End(); ++it) {
    if (it->first != "one") added = it->first;
  }
  const kor::AccountMap* account = read.GetAccountDataPtr(added);
  ASSERT_NE(account, nullptr);
  EXPECT_EQ(account->at("Account Name"), "New Account 1");
  EXPECT_EQ(account->at("Server Address"), "sftp.example.org");
  EXPECT_EQ(account->at("Password"), "pw-two");
  // The passwords are in the secret store, not in the file.
  const wxString stored = FileText(path);
  EXPECT_EQ(stored.Find("pw-two"), wxNOT_FOUND);
  EXPECT_EQ(stored.Find("pw-one"), wxNOT_FOUND);

  // Cancel: the file keeps its bytes.
  {
    auto manager = Manager();
    ASSERT_TRUE(manager->StartUp());
    NetAccountManager* dialog = Shown(*manager);
    ASSERT_NE(dialog, nullptr);
    dialog->TextctrlAccountName->SetValue("renamed");
    wxCommandEvent remove(wxEVT_BUTTON, dialog->ButtonRemoveaccount->GetId());
    remove.SetEventObject(dialog->ButtonRemoveaccount);
    dialog->ButtonRemoveaccount->GetEventHandler()->ProcessEvent(remove);
    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
    cancel.SetEventObject(dialog->ButtonCancel);
    dialog->ButtonCancel->GetEventHandler()->ProcessEvent(cancel);
    EXPECT_EQ(manager->GetAccountList().GetCount(), 2u);
    manager->ShutDown();
  }
  EXPECT_EQ(FileText(path), stored);
}

}  // namespace
