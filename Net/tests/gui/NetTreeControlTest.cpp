// The remote tree against a network manager whose worker threads keep the commands they are
// given: the answers are routed to the tree as the manager would route them. One test runs a
// listing through a live worker thread with a scripted protocol.
#include <gtest/gtest.h>

#include <wx/dirctrl.h>

#include <wx/frame.h>
#include <wx/menu.h>

#include <memory>
#include <string>
#include <vector>

#include "../NetManagerFakes.h"
#include "../ThreadTable.h"
#include "NetManager.h"
#include "NetListHelpers.h"
#include "NetManagerGuiWindows.h"
#include "NetThread.h"
#include "NetTreeControl.h"
#include "RemoteCommandFakes.h"
#include "ThemedControlsObjectFactory.h"
#include "event.h"
#include "korNetTreeControl.h"

namespace {

using nettest::DrainPending;
using nettest::Entry;
using nettest::QuestionAnswers;
using nettest::QueuedCommand;
using nettest::RecordingThread;

// Given to the tree in Start and looked for again on the tree that the factory makes. Both checks
// mask the window's flags with this value, so further style bits set by the tree or the toolkit do
// not fail them.
constexpr long kTreeStyle = 0x0A2B;

kor::AccountMap Account(const wxString& id, const wxString& name, const wxString& display = wxString()) {
  kor::AccountMap account = {{"Account Id", id}, {"Account Name", name}, {"Server Address", "host.example"},
                             {"Server Type", "UNIX"}, {"User Name", "bob"}, {"Port", "21"}};
  if (!display.empty()) account["Display Type"] = display;
  return account;
}

// Holds a manager over an in-memory store, a shown frame and the tree under test. Commands that
// the tree queues end up in `commands`, and the test plays the worker by calling Answer or
// AnswerListing. Nothing comes back from the recording threads by itself, so a request stays open
// until the test answers it.
class TreeTest : public ::testing::Test {
 protected:
  // Gives each test one account in current-folder display. A test that needs other accounts calls
  // Start again, which first takes this set-up down.
  void SetUp() override { Start({Account("ACCT", "Server")}); }

  // Builds everything in dependency order: accounts go into the store before StartUp, and the
  // manager is running before the tree is made with a pointer to it. Pass false for `recording`
  // when the test installs its own thread maker, which it must do before the first node is
  // expanded.
  void Start(const std::vector<kor::AccountMap>& accounts, bool recording = true) {
    TearDown();
    store = std::make_shared<nettest::MemoryStoreState>();
    for (const auto& account : accounts) store->accounts[account.at("Account Id")] = account;
    manager = nettest::MakeFakedManager(kor::NET_MANAGER_PARAMS(), &host, store, windows);
    if (recording) nettest::RecordThreads(*manager, commands, lastThread);
    ASSERT_TRUE(manager->StartUp());
    frame = new wxFrame(nullptr, wxID_ANY, "remote tree", wxDefaultPosition, wxSize(400, 500));
    tree = new NetTreeControl(manager.get(), frame, 14000, wxDefaultPosition, wxDefaultSize, kTreeStyle,
                              wxDefaultValidator, "treeCtrl");
    frame->Show();
    // The tree is constructed here directly and not through the manager, so the window fake has to
    // be told its requester id and its handler has to be registered by hand. Without the
    // registration, events that the manager sends out, such as a replaced account list, would have
    // no route to the tree.
    windows->treeRequesterId = tree->GetTreeId();
    manager->RegisterForEvents(tree->GetTreeId(), tree->GetEventHandler(), {11999, 13999});
  }

  // Runs at least twice for each test: Start calls it before building, and the test framework
  // calls it at the end. The first time, frame is null and manager is empty, so it must cope with
  // a fixture that was never started.
  void TearDown() override {
    if (frame) {
      // The tree is unregistered while it still exists, because the manager would otherwise keep a
      // handler that is about to be destroyed. Destroy on a frame is delayed by the toolkit, so
      // pending events are run afterwards to let the window really go before the manager does.
      manager->UnregisterForEvents(tree->GetTreeId(), tree);
      frame->Destroy();
      frame = nullptr;
      tree = nullptr;
      DrainPending();
    }
    // The manager goes before the log is cleared and lastThread reset, since its recording threads
    // were set up with both. Clearing first would let a late command land in the log of the next
    // start.
    nettest::ShutDownManager(manager);
    commands.clear();
    lastThread = nullptr;
  }

  // Looks the node up by account id at each call. Ids should not be kept across a rebuild of the
  // tree, because a replaced account list gives the account a new node.
  wxTreeItemId AccountNode(const wxString& id = "ACCT") { return tree->GetAccountItem(id); }

  // Collects the direct children in tree order, whether or not the parent is expanded, and does
  // not descend. A node that merely shows an expander gives an empty list. Tests compare the whole
  // result, so order, extra nodes and leftovers are all checked at once.
  std::vector<wxString> Labels(const wxTreeItemId& parent) {
    std::vector<wxString> labels;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk();
         child = tree->GetNextChild(parent, cookie))
      labels.push_back(tree->GetItemText(child));
    return labels;
  }

  // Finds a direct child by its label and gives an invalid id when there is none, which tests use
  // to show that a node is gone. Fetch nodes anew after a listing, since the listing deletes the
  // earlier children.
  wxTreeItemId Child(const wxTreeItemId& parent, const wxString& label) {
    return kor::FindItemByName(parent, tree, label);
  }

  // An answer of the worker, handed to the tree as the manager routes it.
  void Answer(int id, const kor::NetEventData& data, const wxString& account = "ACCT") {
    // The event gets its own heap copy of the data, so a caller can send one NetEventData several
    // times. Requester and account are written into that copy, overriding what the caller set.
    // ProcessEvent runs the handler before returning; only work that the tree postpones needs
    // DrainPending afterwards.
    kor::korCommandEvent event(korEVT_NET_PROTOCOL_EVENT, id);
    auto* record = new kor::NetEventData(data);
    record->requesterId = tree->GetTreeId();
    record->accountId = account;
    event.SetClientObject(record);
    tree->GetEventHandler()->ProcessEvent(event);
  }

  // The entries of a listing carry their account, as the engine's listings do.
  void AnswerListing(const wxString& folder, const std::vector<kor::FileItem>& items, const wxString& account = "ACCT") {
    // Sends a successful listing whose serverDir becomes the folder shown. The items are copied
    // before the account id is set, so the caller's list stays as it was. An account id without a
    // node can be passed to test that the answer is dropped.
    kor::NetEventData data;
    data.success = true;
    data.serverDir = folder;
    for (const auto& item : items) {
      data.items.push_back(item);
      data.items.back().accountId = account;
    }
    Answer(kor::NetIdList, data, account);
  }

  // Seven entries covering files, folders and the three kinds of link, deliberately out of order
  // so that sorting shows. In current-folder display the up-folder node comes on top, which is
  // where the expected count of 8 children in several tests comes from.
  std::vector<kor::FileItem> Folder() {
    return {Entry("b.txt", kor::FileItemTypeFile, 3, "File"),     Entry("src", kor::FileItemTypeDirectory, 0, "Folder"),
            Entry("lnk", kor::FileItemTypeLink, 0, "Link"),       Entry("A.txt", kor::FileItemTypeFile, 1, "File"),
            Entry("Docs", kor::FileItemTypeDirectory, 0, "Folder"), Entry("ld", kor::FileItemTypeLinkDirectory, 0, "Link"),
            Entry("lf", kor::FileItemTypeLinkFile, 0, "Link")};
  }

  // The account opened and its folder /home/u listed in current-folder display.
  void OpenListed() {
    // Can be called repeatedly in a loop. If the account is already open, Expand does nothing and
    // the listing simply replaces the children; if it was closed, as after a disconnect, a new
    // request is queued first. Clearing the log lets callers count commands from zero in both
    // cases.
    tree->Expand(AccountNode());
    AnswerListing("/home/u", Folder());
    commands.clear();
  }

  // Clears the old selection first, because selecting adds to it in this multi-selection tree. The
  // order given here is not kept: the tree reports selected nodes in tree order, as the drag test
  // shows.
  void Select(std::initializer_list<wxTreeItemId> nodes) {
    tree->UnselectAll();
    for (const wxTreeItemId& node : nodes) tree->SelectItem(node, true);
  }

  // Sends the command as if its menu item had been picked, without a menu on screen. The handler
  // has finished on return, but label edits, node removals and posted events still wait for
  // DrainPending.
  void Menu(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(tree);
    tree->GetEventHandler()->ProcessEvent(event);
  }

  NetTreeItemData* Data(const wxTreeItemId& node) { return tree->GetNetItemData(node); }

  std::shared_ptr<nettest::MemoryStoreState> store;
  // Declared before the manager, which is given its address: members are destroyed in reverse
  // order, so the log outlives the manager that writes to it.
  nettest::RoutedEventLog host;
  nettest::FakeNetWindows* windows = nullptr;
  std::unique_ptr<kor::NetManager> manager;
  wxFrame* frame = nullptr;
  NetTreeControl* tree = nullptr;
  // Destroyed before the manager, being declared after it. TearDown therefore has to shut the
  // manager down explicitly and not leave that to the destructors.
  std::vector<QueuedCommand> commands;
  RecordingThread* lastThread = nullptr;
};

// Four accounts give three nodes: id 3 has an empty name and gets none, so looking it up fails.
// The others are ordered by name and not by id, with ids 2, 4 and 1 showing as A, a and b.
TEST_F(TreeTest, AccountNodesFollowTheNamesAndSkipUnnamedAccounts) {
  Start({Account("1", "b"), Account("2", "A"), Account("3", ""), Account("4", "a")});
  EXPECT_EQ(Labels(tree->GetRootItem()), (std::vector<wxString>{"A", "a", "b"}));
  const wxTreeItemId node = AccountNode("1");
  ASSERT_TRUE(node.IsOk());
  // The expander must be there before anything was listed. Without it the user could not open the
  // node, and opening is what starts the first listing.
  EXPECT_TRUE(tree->ItemHasChildren(node));
  EXPECT_EQ(tree->GetItemImage(node), 13);
  ASSERT_NE(Data(node), nullptr);
  EXPECT_EQ(Data(node)->GetItem().type, kor::FileItemTypeAccount);
  EXPECT_TRUE(Data(node)->GetItem().name.empty());
  EXPECT_FALSE(AccountNode("3").IsOk());
  EXPECT_EQ(tree->GetWindowStyleFlag() & kTreeStyle, kTreeStyle);
  EXPECT_TRUE(tree->HasExtraStyle(wxWS_EX_BLOCK_EVENTS));
  // Nothing connects before a node is opened.
  EXPECT_TRUE(commands.empty());
}

// Follows one listing through the tree: expanding queues a request and shows a waiting line, and
// the answer replaces that line with the sorted entries. The second half activates nodes of each
// kind and checks which command they turn into.
TEST_F(TreeTest, ExpandingAnAccountListsItsFolderAndShowsTheListingSortedByKind) {
  tree->Expand(AccountNode());
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].kind, "list");
  EXPECT_EQ(commands[0].path, "");
  EXPECT_EQ(commands[0].name, "");
  EXPECT_EQ(commands[0].requester, tree->GetTreeId());
  EXPECT_EQ(Labels(AccountNode()), (std::vector<wxString>{"Retrieving directory listing..."}));
  EXPECT_EQ(tree->GetItemImage(Child(AccountNode(), "Retrieving directory listing...")), 15);

  // Folders come first, then links, then files, with names ordered inside a kind. The links are
  // split further: lnk is unresolved, lf leads to a file and ld to a folder, so lf stands before
  // ld although the alphabet would swap them.
  AnswerListing("/home/u", Folder());
  EXPECT_EQ(Labels(AccountNode()),
            (std::vector<wxString>{"/home/u -> ..", "Docs", "src", "lnk", "lf", "ld", "A.txt", "b.txt"}));
  // The folder reported by the server is stored on the account node. Later commands take their
  // path from such stored folders and not from the label, which here carries the " -> .." ending.
  EXPECT_EQ(Data(AccountNode())->GetItem().remoteDir, "/home/u");
  const wxTreeItemId up = Child(AccountNode(), "/home/u -> ..");
  EXPECT_EQ(tree->GetItemImage(up), 14);
  EXPECT_EQ(Data(up)->GetItem().type, kor::FileItemTypeUpDir);
  // Folders and links to folders get an expander before their content is known, so that they can
  // be opened. Files must not have one.
  EXPECT_TRUE(tree->ItemHasChildren(Child(AccountNode(), "src")));
  EXPECT_TRUE(tree->ItemHasChildren(Child(AccountNode(), "ld")));
  EXPECT_FALSE(tree->ItemHasChildren(Child(AccountNode(), "A.txt")));
  EXPECT_EQ(Data(Child(AccountNode(), "b.txt"))->GetItem().remoteDir, "/home/u");
  // The already opened node starts no listing of its own.
  EXPECT_EQ(commands.size(), 1u);

  // Activation by kind: the up-folder node lists the parent, a file downloads, a link is resolved.
  struct Case {
    const char* label;
    std::string kind;
    const char* path;
    const char* name;
  };
  // What is known about a link decides the command. lnk has an open target and needs a "link"
  // request to resolve it; lf is known to be a file and is downloaded at once; ld is known to be a
  // folder and is listed. The up-folder node is listed as ".." below the current folder.
  const Case cases[] = {{"/home/u -> ..", "list", "/home/u", ".."}, {"src", "list", "/home/u", "src"},
                        {"A.txt", "download", "/home/u", "A.txt"},  {"lf", "download", "/home/u", "lf"},
                        {"lnk", "link", "/home/u", "lnk"},          {"ld", "list", "/home/u", "ld"}};
  // Each round finds its node by label again, so the cases rely on the account's children staying
  // in place through the whole loop, even after a case that queued a listing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    commands.clear();
    wxTreeEvent activate(wxEVT_TREE_ITEM_ACTIVATED, tree, Child(AccountNode(), c.label));
    tree->GetEventHandler()->ProcessEvent(activate);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, c.kind);
    EXPECT_EQ(commands[0].path, c.path);
    EXPECT_EQ(commands[0].name, c.name);
    EXPECT_EQ(commands[0].requester, tree->GetTreeId());
  }
}

TEST_F(TreeTest, WholePathDisplayNestsTheFoldersOfThePathWithoutFurtherListings) {
  // Display type "1" shows the path as nested folders. For a listing of "/home/u" the account node
  // holds "home", that holds "u", and the entries sit under "u" without an up-folder node.
  Start({Account("ACCT", "Server", "1")});
  tree->Expand(AccountNode());
  AnswerListing("/home/u", Folder());
  EXPECT_EQ(Labels(AccountNode()), (std::vector<wxString>{"home"}));
  const wxTreeItemId home = Child(AccountNode(), "home");
  const wxTreeItemId u = Child(home, "u");
  ASSERT_TRUE(u.IsOk());
  EXPECT_TRUE(tree->IsExpanded(home));
  EXPECT_TRUE(tree->IsExpanded(u));
  // A path node stores the folder it lies in and not its own path: "u" lies in "/home/" and "home"
  // in "/". Its full path is that value plus the label.
  EXPECT_EQ(Data(u)->GetItem().remoteDir, "/home/");
  EXPECT_EQ(Data(home)->GetItem().remoteDir, "/");
  EXPECT_EQ(Labels(u), (std::vector<wxString>{"Docs", "src", "lnk", "lf", "ld", "A.txt", "b.txt"}));
  EXPECT_EQ(Data(AccountNode())->GetItem().remoteDir, "/");
  // Only the first listing: the path folders opened without listings of their own.
  EXPECT_EQ(commands.size(), 1u);
  // A second listing of the same path reuses the folder nodes.
  AnswerListing("/home/u", {Entry("new.txt", kor::FileItemTypeFile, 1, "File")});
  // There is still one "home", so the path nodes were found again and not added twice. Under "u"
  // the entries are replaced and not merged: the seven old ones are gone and new.txt is left
  // alone.
  EXPECT_EQ(Labels(AccountNode()), (std::vector<wxString>{"home"}));
  EXPECT_EQ(Labels(Child(Child(AccountNode(), "home"), "u")), (std::vector<wxString>{"new.txt"}));
}

TEST_F(TreeTest, AFailedListingOrConnectionLeavesOneErrorLineWithoutImage) {
  struct Case {
    int id;
    bool aborted;
    const char* line;
  };
  // The aborted flag decides the text and the command does not: a listing and a connection both
  // read "Canceled" when aborted and "Error connecting" otherwise.
  const Case cases[] = {{kor::NetIdList, true, "Canceled"},
                        {kor::NetIdList, false, "Error connecting"},
                        {kor::NetIdConnect, false, "Error connecting"},
                        {kor::NetIdConnect, true, "Canceled"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Fills the node again for each case, so that the single error line is seen to replace a full
    // set of children and not just the waiting line.
    OpenListed();
    kor::NetEventData failed;
    failed.aborted = c.aborted;
    Answer(c.id, failed);
    ASSERT_EQ(Labels(AccountNode()), (std::vector<wxString>{c.line}));
    EXPECT_EQ(tree->GetItemImage(Child(AccountNode(), c.line)), -1);
  }
  // A successful connection changes nothing; a listing for an unknown account is dropped.
  OpenListed();
  // Neither answer may touch the listed node. The connection succeeded and carries no entries, and
  // no node belongs to NOBODY. The count stays at 8, the up-folder node plus seven entries.
  kor::NetEventData connected;
  connected.success = true;
  Answer(kor::NetIdConnect, connected);
  AnswerListing("/other", Folder(), "NOBODY");
  EXPECT_EQ(Labels(AccountNode()).size(), 8u);
}

TEST_F(TreeTest, OpeningAFolderEntryListsItInPlaceOfTheAccountsChildren) {
  // In current-folder display an account shows one folder at a time, so opening "src" swaps the
  // account's children and does not grow a subtree. The request is queued at once, but the swap
  // waits, because it would delete the very node whose expansion is being handled.
  OpenListed();
  // The folder is one of the account node's children that the listing replaces: it does not
  // open, and the waiting line takes the children's place once the toolkit is done with it.
  tree->Expand(Child(AccountNode(), "src"));
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].kind, "list");
  EXPECT_EQ(commands[0].path, "/home/u");
  EXPECT_EQ(commands[0].name, "src");
  DrainPending();
  EXPECT_EQ(Labels(AccountNode()), (std::vector<wxString>{"Retrieving directory listing..."}));
  AnswerListing("/home/u/src", {Entry("main.c", kor::FileItemTypeFile, 9, "File")});
  EXPECT_EQ(Labels(AccountNode()), (std::vector<wxString>{"/home/u/src -> ..", "main.c"}));
  // Listing an entry's folder again while the account is closed: opening the account replaces
  // the entry with the waiting line, and the entry's folder is listed all the same.
  OpenListed();
  tree->Collapse(AccountNode());
  // Two requests result: opening the closed account lists its own folder, written "/home/u|" with
  // no entry name, and then "/home/u|src" follows. Opening the account also deletes the "src"
  // node, so its folder and name must be taken before that; reading them from the node afterwards
  // would use freed data.
  tree->OnRemoteListDirectory(Child(AccountNode(), "src"));
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].path + "|" + commands[0].name, "/home/u|");
  EXPECT_EQ(commands[1].path + "|" + commands[1].name, "/home/u|src");
  EXPECT_EQ(Labels(AccountNode()), (std::vector<wxString>{"Retrieving directory listing..."}));
}

TEST_F(TreeTest, MenusFollowTheNodeKindTheSelectionAndTheDisplayType) {
  // One account for each display case: no type set, "1" for the whole path, and "7", a value that
  // is neither "0" nor "1". The last one must behave like current-folder display.
  Start({Account("ACCT", "Server"), Account("WHOLE", "Whole", "1"), Account("ODD", "Odd", "7")});
  OpenListed();
  tree->Expand(AccountNode("WHOLE"));
  AnswerListing("/w", {Entry("f.txt", kor::FileItemTypeFile, 1, "File")}, "WHOLE");
  // Builds the menu without showing it and turns it into text: "-" for a separator, and "[x]" or
  // "[ ]" after items that can be checked. Labels keep their "&" mnemonics, so a changed shortcut
  // letter fails the comparison too.
  auto items = [&](const wxTreeItemId& node) {
    wxMenu menu;
    tree->BuildItemMenu(node, menu);
    std::vector<std::string> labels;
    for (wxMenuItem* item : menu.GetMenuItems()) {
      std::string label = item->IsSeparator() ? "-" : item->GetItemLabel().ToStdString();
      if (item->IsCheckable()) label += item->IsChecked() ? "[x]" : "[ ]";
      labels.push_back(label);
    }
    return labels;
  };
  const std::vector<std::string> createItems = {"&Make Directory", "&Create New File"};
  struct Case {
    const char* what;
    wxTreeItemId node;
    std::vector<wxTreeItemId> selection;
    std::vector<std::string> labels;
  };
  const wxTreeItemId file = Child(AccountNode(), "A.txt");
  const wxTreeItemId other = Child(AccountNode(), "b.txt");
  const wxTreeItemId wholeFile = Child(Child(AccountNode("WHOLE"), "w"), "f.txt");
  // Three rules show in these rows. Rename needs exactly one selected entry, so it drops out for a
  // file of two. The create items appear in current-folder display and not for whole-path
  // accounts. Display type 7 gives the same menu as no type, with the check mark set.
  const Case cases[] = {
      {"file, alone", file, {file}, {"D&elete", "&Rename", "-", "&Make Directory", "&Create New File"}},
      {"file of two", file, {file, other}, {"D&elete", "-", "&Make Directory", "&Create New File"}},
      {"file, whole path", wholeFile, {wholeFile}, {"D&elete", "&Rename"}},
      {"account",
       AccountNode(),
       {AccountNode()},
       {"&Refresh", "&Go Home", "-", "Modify &Account", "&Disconnect", "-", "&Make Directory", "&Create New File", "-",
        "Show Current Directory &Only[x]"}},
      {"account, whole path",
       AccountNode("WHOLE"),
       {AccountNode("WHOLE")},
       {"&Refresh", "&Go Home", "-", "Modify &Account", "&Disconnect", "-", "Show Current Directory &Only[ ]"}},
      {"account, display type 7",
       AccountNode("ODD"),
       {AccountNode("ODD")},
       {"&Refresh", "&Go Home", "-", "Modify &Account", "&Disconnect", "-", "&Make Directory", "&Create New File", "-",
        "Show Current Directory &Only[x]"}},
      {"up folder", Child(AccountNode(), "/home/u -> .."), {}, createItems},
      {"root", tree->GetRootItem(), {}, {}},
  };
  // The selection is set anew for each row, because the menu depends on it as well as on the node
  // clicked. The nodes in the table stay valid since building a menu changes nothing in the tree.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tree->UnselectAll();
    for (const wxTreeItemId& node : c.selection) tree->SelectItem(node, true);
    EXPECT_EQ(items(c.node), c.labels);
  }
  // A status line, and the empty area.
  kor::NetEventData failed;
  // A default event counts as a failure. It replaces the children of ACCT with one error line, so
  // the file nodes fetched earlier must not be used from here on.
  Answer(kor::NetIdList, failed);
  EXPECT_EQ(items(Child(AccountNode(), "Error connecting")), (std::vector<std::string>{"&Refresh", "-", "&Disconnect"}));
  wxMenu empty;
  tree->BuildEmptyAreaMenu(empty);
  ASSERT_EQ(empty.GetMenuItemCount(), 1u);
  EXPECT_EQ(empty.FindItemByPosition(0)->GetId(), NetTreeControl::ID_REMOTE_MODIFY_ACCOUNT);
  EXPECT_EQ(empty.FindItemByPosition(0)->GetItemLabel(), "&Account Manager");
}

TEST_F(TreeTest, HostItemsComeFirstAndReachTheParentWindow) {
  // Static so that the callback below can reach it without a capture. It outlives the test body
  // and is cleared first, or a repeated run in the same process would start with old entries.
  static std::vector<wxString> seen;
  seen.clear();
  tree->SetMenuCallback(
      [](const kor::FileItem& item, wxMenu& menu, void* data) {
        seen.push_back(item.accountId.Str() + "/" + *static_cast<wxString*>(data));
        menu.Append(29000, "Host item");
      },
      new wxString("data"));
  wxMenu menu;
  tree->BuildItemMenu(AccountNode(), menu);
  EXPECT_EQ(seen, (std::vector<wxString>{"ACCT/data"}));
  EXPECT_EQ(menu.FindItemByPosition(0)->GetItemLabel(), "Host item");
  EXPECT_EQ(menu.FindItemByPosition(1)->GetItemLabel(), "&Refresh");

  std::vector<int> relayed;
  // Identifiers from 29000 to 29100, both included, are passed to the parent window as tree menu
  // events. The loop sends the two limits and one identifier beyond each, and the outer two must
  // not arrive.
  frame->Bind(korEVT_NET_TREE_MENU_EVENT, [&](kor::korCommandEvent& event) { relayed.push_back(event.GetId()); });
  for (int id : {28999, 29000, 29100, 29101}) Menu(id);
  EXPECT_EQ(relayed, (std::vector<int>{29000, 29100}));
}

TEST_F(TreeTest, CommandsOfTheMenusQueueTheirWorkOnTheAccountsThread) {
  std::vector<wxString> accountManagerFor;
  manager->Bind(
      wxEVT_MENU, [&](wxCommandEvent& event) { accountManagerFor.push_back(event.GetString()); },
      NetTreeControl::ID_REMOTE_MODIFY_ACCOUNT);
  struct Case {
    const char* what;
    int command;
    const char* selected;  // a child of the account node, or null for the account node
    std::vector<std::string> kinds;
    const char* path;
    bool flag;
    std::vector<wxString> children;  // the account node's children afterwards
  };
  const std::vector<wxString> waiting = {"Retrieving directory listing..."};
  // Refresh and go home queue the same command and path and differ in the flag. Refreshing an
  // entry lists for its account and not for the entry. Refresh puts up the waiting line at once,
  // whereas go home leaves the children alone at this point.
  const Case cases[] = {
      {"refresh", NetTreeControl::ID_REMOTE_REFRESH, nullptr, {"list"}, "", false, waiting},
      {"refresh of an entry", NetTreeControl::ID_REMOTE_REFRESH, "A.txt", {"list"}, "", false, waiting},
      {"go home", NetTreeControl::ID_REMOTE_GO_HOME, nullptr, {"list"}, "", true, {}},
      {"disconnect", NetTreeControl::ID_REMOTE_DISCONNECT, "src", {"close"}, "", false, {}},
      {"no effect", NetTreeControl::ID_REMOTE_PERMISSIONS, "A.txt", {}, "", false, {}},
      {"modify account", NetTreeControl::ID_REMOTE_MODIFY_ACCOUNT, "A.txt", {}, "", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenListed();
    const size_t listed = Labels(AccountNode()).size();
    Select({c.selected ? Child(AccountNode(), c.selected) : AccountNode()});
    // Read after OpenListed, which may have brought in a new thread, and compared as a difference
    // because the counter adds up over the cases. Disconnect must abort the thread's work exactly
    // once besides queueing the close.
    const int abortsBefore = lastThread->abortAlls;
    Menu(c.command);
    std::vector<std::string> kinds;
    for (const QueuedCommand& command : commands) kinds.push_back(command.kind);
    EXPECT_EQ(kinds, c.kinds);
    if (!commands.empty()) {
      EXPECT_EQ(commands[0].path, c.path);
      EXPECT_EQ(commands[0].flag, c.flag);
      EXPECT_EQ(commands[0].requester, tree->GetTreeId());
    }
    if (c.command == NetTreeControl::ID_REMOTE_DISCONNECT) {
      EXPECT_EQ(lastThread->abortAlls, abortsBefore + 1);
      EXPECT_FALSE(tree->IsExpanded(AccountNode()));
      EXPECT_TRUE(AccountNode().IsOk());
    }
    // An empty children list in the table has two meanings. For disconnect it says that the node
    // has no children left; for the other commands it says that their number has not changed.
    if (!c.children.empty() || c.command == NetTreeControl::ID_REMOTE_DISCONNECT) {
      EXPECT_EQ(Labels(AccountNode()), c.children);
    } else {
      EXPECT_EQ(Labels(AccountNode()).size(), listed);
    }
  }
  // The account manager request reaches the manager as a pending event, so it is checked after the
  // loop. One entry is expected, since one of the six cases asks for it, and it carries the
  // account id.
  DrainPending();
  EXPECT_EQ(accountManagerFor, (std::vector<wxString>{"ACCT"}));
  // With nothing selected the commands do nothing.
  tree->UnselectAll();
  commands.clear();
  for (int id : {NetTreeControl::ID_REMOTE_REFRESH, NetTreeControl::ID_REMOTE_GO_HOME,
                 NetTreeControl::ID_REMOTE_DISCONNECT, NetTreeControl::ID_REMOTE_DELETE,
                 NetTreeControl::ID_REMOTE_MAKE_DIRECTORY, NetTreeControl::ID_REMOTE_DISPLAY_TYPE})
    Menu(id);
  EXPECT_TRUE(commands.empty());
}

TEST_F(TreeTest, DeleteAsksForTheFilesOfOneFolderAndBatchesThemOnYes) {
  OpenListed();
  // These ids are used through the whole test. That works because no listing is answered after
  // this point and the delete command leaves the nodes in place.
  const wxTreeItemId a = Child(AccountNode(), "A.txt"), b = Child(AccountNode(), "b.txt");
  const wxTreeItemId src = Child(AccountNode(), "src"), up = Child(AccountNode(), "/home/u -> ..");
  {
    // The answer object lives for one block, so the reply No ends before the block that replies
    // Yes. It also records the text of each question.
    QuestionAnswers no(wxID_NO);
    // The up-folder node is selected as well but appears neither in the question nor in the batch,
    // as it is no real entry. With two entries left, the plural wording is used.
    Select({up, a, b});
    Menu(NetTreeControl::ID_REMOTE_DELETE);
    ASSERT_EQ(no.asked.size(), 1u);
    EXPECT_EQ(no.asked[0], "Are you sure you want to delete these items:\n\n    A.txt\n    b.txt\n");
    EXPECT_TRUE(commands.empty());
  }
  {
    QuestionAnswers yes(wxID_YES);
    Select({src});
    Menu(NetTreeControl::ID_REMOTE_DELETE);
    ASSERT_EQ(yes.asked.size(), 1u);
    EXPECT_EQ(yes.asked[0], "Are you sure you want to delete this item:\n\n    src\n");
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, "delete");
    EXPECT_EQ(commands[0].path, "/home/u");
    // The batch carries its folder in the path and the entry names in one string, with a ";" after
    // each name, also after the last.
    EXPECT_EQ(commands[0].name, "src;");
    EXPECT_FALSE(commands[0].flag);  // a folder is removed without emptying it first
    // Only account and status nodes: no question, nothing sent.
    commands.clear();
    Select({AccountNode(), up});
    Menu(NetTreeControl::ID_REMOTE_DELETE);
    EXPECT_EQ(yes.asked.size(), 1u);
    EXPECT_TRUE(commands.empty());
  }
  // Entries of another folder stay out of the batch that names the first entry's folder.
  kor::FileItem elsewhere = Entry("far.txt", kor::FileItemTypeFile, 1, "File");
  // Added by hand, because one listing cannot place an entry of another folder beside these. The
  // batch has room for a single folder, so sending far.txt along would delete a file of that name
  // in /home/u and not the one in /tmp.
  elsewhere.accountId = "ACCT";
  elsewhere.remoteDir = "/tmp";
  const wxTreeItemId far = tree->AppendItem(AccountNode(), "far.txt", 7, -1, new NetTreeItemData(elsewhere, 0));
  {
    QuestionAnswers yes(wxID_YES);
    Select({a, far});
    Menu(NetTreeControl::ID_REMOTE_DELETE);
    ASSERT_EQ(yes.asked.size(), 1u);
    EXPECT_EQ(yes.asked[0], "Are you sure you want to delete this item:\n\n    A.txt\n");
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].name, "A.txt;");
  }
}

TEST_F(TreeTest, NewFoldersAndFilesAreNamedPastTheChildrenAndCreatedWhenTheirEditEnds) {
  OpenListed();
  // These labels force the search for a free name onwards. "New Folder" and "New Folder 1" are
  // taken, so 2 is tried; "new folder 2" differs in case and does not block it, which gives "New
  // Folder 2". For files the number follows without a space: "newfile" is taken, giving
  // "newfile1".
  kor::FileItem taken;
  taken.accountId = "ACCT";
  for (const char* label : {"New Folder", "New Folder 1", "new folder 2", "newfile"})
    tree->AppendItem(AccountNode(), label, 0, -1, new NetTreeItemData(taken, 0));
  struct Case {
    int command;
    const char* placeholder;
    kor::FileItemType type;
  };
  const Case cases[] = {{NetTreeControl::ID_REMOTE_MAKE_DIRECTORY, "New Folder 2", kor::FileItemTypeDirectory},
                        {NetTreeControl::ID_REMOTE_CREATE_FILE, "newfile1", kor::FileItemTypeFile}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.placeholder);
    // The command is given on an entry, yet the new node goes under the account as its last child,
    // beside that entry. It takes over the folder /home/u, which the later create command needs.
    Select({Child(AccountNode(), "src")});
    Menu(c.command);
    const wxTreeItemId node = Child(AccountNode(), c.placeholder);
    ASSERT_TRUE(node.IsOk());
    EXPECT_EQ(Data(node)->GetItem().type, c.type);
    EXPECT_EQ(Data(node)->GetItem().remoteDir, "/home/u");
    EXPECT_EQ(tree->GetItemImage(node), c.type == kor::FileItemTypeDirectory ? 0 : 7);
    EXPECT_EQ(tree->GetLastChild(AccountNode()), node);
    // Its label edit starts once the command has returned; cancelling it removes the node.
    EXPECT_EQ(tree->GetEditControl(), nullptr);
    DrainPending();
    ASSERT_NE(tree->GetEditControl(), nullptr);
    EXPECT_EQ(tree->GetEditControl()->GetValue(), c.placeholder);
    commands.clear();
    // The second argument discards the edit, as Escape would. Nothing has been created on the
    // server at this time, so dropping the placeholder needs no command. The removal itself
    // happens with the pending events.
    tree->EndEditLabel(node, true);
    DrainPending();
    EXPECT_FALSE(Child(AccountNode(), c.placeholder).IsOk());
    EXPECT_TRUE(commands.empty());
  }
  // Ending the edits in the tree's own editor: cancelled, unchanged or clashing placeholders go
  // without a command; a new name creates the folder or file; an entry is renamed unless the
  // edit is cancelled or keeps its name.
  struct Edit {
    const char* node;
    const char* text;
    bool cancelled;
    std::string kind;  // empty: no command
    bool removed;
    const char* label;  // the node's label afterwards
  };
  // The rows build on each other. The first four use the same placeholder: unchanged and clashing
  // names remove it, so the next row can ask for it again, until "made" keeps the node under its
  // new name. "src" clashes with the folder from the listing.
  const Edit edits[] = {{"New Folder 2", "New Folder 2", false, "", true, ""},
                        {"newfile1", "x", true, "", true, ""},
                        {"New Folder 2", "src", false, "", true, ""},
                        {"New Folder 2", "made", false, "create-folder", false, "made"},
                        {"newfile1", "made.txt", false, "create-file", false, "made.txt"},
                        {"A.txt", "A.txt", false, "", false, "A.txt"},
                        {"A.txt", "B.txt", true, "", false, "A.txt"},
                        {"A.txt", "C.txt", false, "rename", false, "C.txt"}};
  for (const Edit& e : edits) {
    SCOPED_TRACE(std::string(e.node) + " -> " + e.text);
    wxTreeItemId node = Child(AccountNode(), e.node);
    // Placeholders do not exist yet and are made through the create commands, with "src" selected
    // to give the place. A.txt exists from the start, so its edit has to be opened with the rename
    // command on the node itself.
    if (!node.IsOk() || wxString(e.node) == "A.txt") {
      Select({node.IsOk() ? node : Child(AccountNode(), "src")});
      Menu(node.IsOk()                           ? NetTreeControl::ID_REMOTE_RENAME
           : wxString(e.node).StartsWith("New") ? NetTreeControl::ID_REMOTE_MAKE_DIRECTORY
                                                 : NetTreeControl::ID_REMOTE_CREATE_FILE);
      node = Child(AccountNode(), e.node);
    }
    ASSERT_TRUE(node.IsOk());
    DrainPending();  // the label edit a new node asked for starts
    ASSERT_NE(tree->GetEditControl(), nullptr);
    commands.clear();
    // Types into the tree's real edit control and ends the edit, so the text passes through the
    // same end-of-edit handling as a user's input.
    tree->GetEditControl()->SetValue(e.text);
    tree->EndEditLabel(node, e.cancelled);
    if (e.kind.empty()) {
      EXPECT_TRUE(commands.empty());
    } else {
      ASSERT_EQ(commands.size(), 1u);
      EXPECT_EQ(commands[0].kind, e.kind);
      EXPECT_EQ(commands[0].requester, tree->GetTreeId());
      EXPECT_EQ(commands[0].name, e.text);
      // For a rename the recorded path is the old name and not a folder; the new name is in the
      // name field, as it is for the create commands.
      if (e.kind == "rename") EXPECT_EQ(commands[0].path, "A.txt");
    }
    // Commands are queued while the edit ends, but a rejected placeholder is removed later, so the
    // tree is examined only after the pending events have run.
    DrainPending();
    const wxTreeItemId after = e.removed ? wxTreeItemId() : Child(AccountNode(), e.label);
    EXPECT_EQ(after.IsOk(), !e.removed);
    if (e.removed) EXPECT_FALSE(Child(AccountNode(), e.node).IsOk());
    if (wxString(e.label) == "C.txt") tree->SetItemText(after, "A.txt");
  }
}

TEST_F(TreeTest, AnswersOfChangingCommandsListTheAccountAgain) {
  // Each of these can change what a folder holds. A failed one may have been carried out in part,
  // so the folder is listed again whatever the result. The request names the folder last shown,
  // /home/u, and not an empty path as refresh does.
  for (int id : {kor::NetIdFileUpload, kor::NetIdFileDelete, kor::NetIdFileCreate, kor::NetIdFolderCreate,
                 kor::NetIdFolderDelete, kor::NetIdRename, kor::NetIdBatchDelete}) {
    SCOPED_TRACE(id);
    OpenListed();
    kor::NetEventData failed;  // whatever the result
    Answer(id, failed);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, "list");
    EXPECT_EQ(commands[0].path, "/home/u");
    EXPECT_EQ(commands[0].name, "");
    EXPECT_EQ(Labels(AccountNode()), (std::vector<wxString>{"Retrieving directory listing..."}));
  }
  // Progress, permissions, batch downloads, notices and closes change nothing.
  OpenListed();
  for (int id : {kor::NetIdProgress, kor::NetIdTransferBegin, kor::NetIdTransferEnd, kor::NetIdChangePermissions,
                 kor::NetIdBatchDownload, kor::NetIdClose, kor::NetIdStatus, kor::NetIdManagerFileDownload}) {
    kor::NetEventData data;
    data.success = true;
    Answer(id, data);
  }
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(Labels(AccountNode()).size(), 8u);
}

TEST_F(TreeTest, DownloadedFilesAndLinksToFilesAreHandedOnForOpening) {
  OpenListed();
  struct Case {
    const char* what;
    int id;
    bool success;
    kor::FileItemType itemType;
    bool relayed;
  };
  // A success flag is not enough for a link: its resolved type must also be a link to a file. The
  // last row succeeds but still has the plain link type, so there is nothing to open.
  const Case cases[] = {{"download", kor::NetIdFileDownload, true, kor::FileItemTypeFile, true},
                        {"failed download", kor::NetIdFileDownload, false, kor::FileItemTypeFile, false},
                        {"link to a file", kor::NetIdLinkOpen, true, kor::FileItemTypeLinkFile, true},
                        {"failed link", kor::NetIdLinkOpen, false, kor::FileItemTypeLinkFile, false},
                        {"unresolved link", kor::NetIdLinkOpen, true, kor::FileItemTypeLink, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.events.clear();
    kor::NetEventData data;
    data.success = c.success;
    data.itemType = c.itemType;
    data.localPath = "/tmp/x/a.txt";
    data.remotePath = "/home/u/a.txt";
    Answer(c.id, data);
    // The notice to the host is posted and not sent directly. It has the same id for downloads and
    // links, and the host tells whose file it is by the requester id.
    DrainPending();
    const auto notices = host.WithId(kor::NetIdManagerFileDownload);
    ASSERT_EQ(notices.size(), c.relayed ? 1u : 0u);
    if (c.relayed) {
      EXPECT_EQ(notices[0].protocol.requesterId, tree->GetTreeId());
      EXPECT_TRUE(notices[0].protocol.success);
      EXPECT_EQ(notices[0].protocol.localPath, "/tmp/x/a.txt");
      EXPECT_EQ(notices[0].protocol.remotePath, "/home/u/a.txt");
    }
    EXPECT_EQ(Labels(AccountNode()).size(), 8u);
  }
  // A link that turns out to be a folder is shown as its listing.
  kor::NetEventData folder;
  // When the link leads to a folder, the answer already holds the entries, so they are shown at
  // once as for a listing of /data.
  folder.success = true;
  folder.itemType = kor::FileItemTypeLinkDirectory;
  folder.serverDir = "/data";
  folder.items.push_back(Entry("inside", kor::FileItemTypeFile, 1, "File"));
  folder.items.back().accountId = "ACCT";
  Answer(kor::NetIdLinkOpen, folder);
  EXPECT_EQ(Labels(AccountNode()), (std::vector<wxString>{"/data -> ..", "inside"}));
}

TEST_F(TreeTest, ShowCurrentDirectoryOnlySwitchesTheAccountsDisplayTypeBackAndForth) {
  OpenListed();
  // The account starts without a display type, which means current-folder display, so the first
  // switch gives "1" and the second goes back to "0". Each switch also lists again, because the
  // two displays arrange the nodes differently.
  for (const char* expected : {"1", "0"}) {
    SCOPED_TRACE(expected);
    commands.clear();
    Select({AccountNode()});
    Menu(NetTreeControl::ID_REMOTE_DISPLAY_TYPE);
    EXPECT_EQ(tree->GetDisplayType("ACCT"), wxAtoi(expected));
    EXPECT_EQ(Data(AccountNode())->GetDisplayType(), wxAtoi(expected));
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, "list");
    DrainPending();
    // The manager keeps the value on its own account, to be saved with the accounts.
    EXPECT_EQ(manager->GetAccountList().GetAccountData("ACCT")["Display Type"], expected);
  }
}

TEST_F(TreeTest, AReplacedAccountListRebuildsTheTree) {
  OpenListed();
  kor::AccountList list;
  list.Insert(Account("NEW", "Newer"));
  list.Insert(Account("ACCT", "Renamed"));
  // The tree hears of the new list through its registration with the manager, once pending events
  // have run. All account nodes are built anew: ACCT keeps its id but loses its listing, and ids
  // held from before are no longer valid.
  manager->SetAccountList(list);
  DrainPending();
  EXPECT_EQ(Labels(tree->GetRootItem()), (std::vector<wxString>{"Newer", "Renamed"}));
  EXPECT_TRUE(Labels(AccountNode()).empty());
  // One changed setting changes no node.
  kor::korCommandEvent changed(korEVT_NET_ACCOUNT_EVENT, kor::AccountEventData::AccountValueChanged);
  auto* data = new kor::AccountEventData(kor::AccountEventData::AccountValueChanged);
  data->accountId = "NEW";
  changed.SetClientObject(data);
  tree->GetEventHandler()->ProcessEvent(changed);
  EXPECT_EQ(Labels(tree->GetRootItem()), (std::vector<wxString>{"Newer", "Renamed"}));
}

TEST_F(TreeTest, PlainRemotePathsOpenThroughTheMatchingAccount) {
  // Same host as ACCT but with its own protocol and port, so the host name alone cannot pick the
  // account. The third account differs from ACCT in its host.
  kor::AccountMap secure = Account("SFTP1", "Secure");
  secure["Port"] = "22";
  secure["Protocol"] = "SFTP";
  kor::AccountMap plainOnOther = Account("FTP2", "Other");
  plainOnOther["Server Address"] = "other.example";
  Start({Account("ACCT", "Server"), secure, plainOnOther});
  struct Case {
    const char* path;
    bool matched;
    const char* folder;
    const char* name;
  };
  const Case cases[] = {{"sftp://host.example:22/dir/file.txt", true, "/dir/", "file.txt"},
                        {"ftp://host.example/file.txt", true, "/", "file.txt"},
                        {"ftp://other.example\\win\\f.txt", true, "\\win\\", "f.txt"},
                        // The URL's escapes are decoded; "#", "?" and a "%" that starts none stay.
                        {"ftp://host.example/pub%20x/a%23b%3F%2541.txt", true, "/pub x/", "a#b?%41.txt"},
                        {"ftp://host.example/d#1/x?y", true, "/d#1/", "x?y"},
                        {"ftp://host.example/100%.txt", true, "/", "100%.txt"},
                        {"ftp://host.example/r%C3%A9sum%C3%A9.txt", true, "/", "r\xC3\xA9sum\xC3\xA9.txt"},
                        {"ftp://host.example/bad%FF.txt", true, "/", "bad%FF.txt"},
                        {"sftp://host.example:21/dir/file.txt", false, "", ""},
                        {"sftp://other.example/a", false, "", ""},
                        {"ftp://host.example", false, "", ""},
                        {"ftp://host.example:21", false, "", ""},
                        {"FTP://host.example/file.txt", false, "", ""},
                        {"ftp://bob@host.example/file.txt", false, "", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    commands.clear();
    EXPECT_EQ(tree->LookupAndOpenRemotePath(c.path), c.matched);
    ASSERT_EQ(commands.size(), c.matched ? 1u : 0u);
    if (!c.matched) continue;
    EXPECT_EQ(commands[0].kind, "download");
    // Converted from UTF-8 explicitly, because a plain narrow string would be read in the current
    // locale and the accented name could then compare unequal.
    EXPECT_EQ(commands[0].path, wxString::FromUTF8(c.folder));
    EXPECT_EQ(commands[0].name, wxString::FromUTF8(c.name));
  }
}

// A path whose account has no worker (the network makes no connection for it) is not reported as
// opened: nothing fetches it, and whoever asked names it as failed. A worker had later opens it.
TEST_F(TreeTest, APathWhoseAccountHasNoWorkerIsNotOpened) {
  // Replaces the recording maker with one that gives no worker. The second look-up succeeds after
  // recording is put back, so a failed attempt to get a worker must not be remembered for the
  // account.
  manager->SetThreadMaker([](const kor::AccountMap&, wxEvtHandler*) { return nullptr; });
  EXPECT_FALSE(tree->LookupAndOpenRemotePath("ftp://host.example/pub/a.txt"));
  EXPECT_TRUE(commands.empty());
  nettest::RecordThreads(*manager, commands, lastThread);
  EXPECT_TRUE(tree->LookupAndOpenRemotePath("ftp://host.example/pub/a.txt"));
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].kind, "download");
  EXPECT_EQ(commands[0].name, "a.txt");
}

// A looked-up path is asked for by whoever could not find it in the tree: when its download
// fails, the failure is handed on too (once), with the network's error text. The tree's own
// downloads that fail are not.
TEST_F(TreeTest, ALookedUpPathThatDoesNotComeIsHandedOnAsFailed) {
  ASSERT_TRUE(tree->LookupAndOpenRemotePath("ftp://host.example/pub/gone.txt"));
  ASSERT_EQ(commands.size(), 1u);
  // The operation id ties a later answer to this look-up. The tree has to remember it, since a
  // failed answer looks otherwise the same as that of a download started from the tree.
  const wxString operation = commands[0].operation;
  ASSERT_FALSE(operation.empty());
  kor::NetEventData failed;
  failed.success = false;
  failed.operationId = operation;
  failed.remotePath = "/pub/gone.txt";
  failed.message = "Unable to connect. Please check network connection.";
  // The first answer is handed on and uses up the remembered id, so the identical second one is
  // dropped. The third carries an id that no look-up was given and is dropped as well.
  for (const char* what : {"the look-up's answer", "the same answer again", "another download"}) {
    SCOPED_TRACE(what);
    host.events.clear();
    if (std::string(what) == "another download") failed.operationId = "not-a-look-up";
    Answer(kor::NetIdFileDownload, failed);
    DrainPending();
    const auto notices = host.WithId(kor::NetIdManagerFileDownload);
    ASSERT_EQ(notices.size(), std::string(what) == "the look-up's answer" ? 1u : 0u);
    if (notices.empty()) continue;
    EXPECT_EQ(notices[0].protocol.requesterId, tree->GetTreeId());
    EXPECT_FALSE(notices[0].protocol.success);
    EXPECT_EQ(notices[0].protocol.operationId, operation);
    EXPECT_EQ(notices[0].protocol.remotePath, "/pub/gone.txt");
    EXPECT_EQ(notices[0].protocol.message, "Unable to connect. Please check network connection.");
  }
}

TEST_F(TreeTest, ADragOffersTheSelectionInTheLibrarysPathForm) {
  OpenListed();
  wxArrayString paths;
  tree->UnselectAll();
  // An empty selection is no refusal: the call returns true and adds no paths. False is kept for a
  // selection that cannot be dragged.
  EXPECT_TRUE(tree->GetDragPaths(paths));
  EXPECT_TRUE(paths.empty());
  Select({Child(AccountNode(), "A.txt"), Child(AccountNode(), "src")});
  ASSERT_TRUE(tree->GetDragPaths(paths));
  // The URL's path is absolute ("//"), as the engine writes its URLs.
  std::vector<std::string> offered;
  for (const wxString& path : paths) offered.push_back(path.ToStdString());
  // Each path joins a fixed prefix, the account id and the URL with "::". A folder ends in "/" and
  // a file does not. src comes first although A.txt was selected first, because the paths follow
  // the order of the tree.
  EXPECT_EQ(offered, (std::vector<std::string>{"KORNET::ACCT::ftp://bob@host.example:21//home/u/src/",
                                               "KORNET::ACCT::ftp://bob@host.example:21//home/u/A.txt"}));
  paths.clear();
  Select({Child(AccountNode(), "A.txt"), Child(AccountNode(), "/home/u -> ..")});
  // One node that is no real entry refuses the whole drag, even though A.txt alone could be
  // offered.
  EXPECT_FALSE(tree->GetDragPaths(paths));
}

TEST_F(TreeTest, ADeferredActionOnANodeThatWentMeanwhileDoesNothing) {
  OpenListed();
  const size_t before = Labels(AccountNode()).size();
  // The call just records the wish to delete. The listing that follows deletes this node and
  // creates another one labelled A.txt, so the deferred step must notice that its own node is gone
  // and must not remove the new one: the count stays at 8. Without a listing in between it drops
  // to 7.
  tree->DeleteItemWithEvent(Child(AccountNode(), "A.txt"));
  // A new listing replaces the node before the deferred delete runs.
  AnswerListing("/home/u", Folder());
  DrainPending();
  EXPECT_EQ(Labels(AccountNode()).size(), before);
  tree->DeleteItemWithEvent(Child(AccountNode(), "A.txt"));
  DrainPending();
  EXPECT_EQ(Labels(AccountNode()).size(), before - 1);
}

TEST_F(TreeTest, AListingRunsThroughTheAccountsWorkerThreadAndTheManager) {
  Start({Account("ACCT", "Server")}, false);
  // Set before the first expansion, which is when the account's worker is made. The thread is a
  // real one and its protocol is scripted, so the listing crosses threads without a network.
  manager->SetThreadMaker([](const kor::AccountMap& data, wxEvtHandler* handler) {
    return new kor::NetThreadFileBased(data, handler, new nettest::ScriptedProtocol(data));
  });
  tree->Expand(AccountNode());
  EXPECT_EQ(Labels(AccountNode()), (std::vector<wxString>{"Retrieving directory listing..."}));
  // The answer arrives from the worker as a pending event, so events must be run while waiting.
  // The loop ends when the waiting line has given way to two nodes, and gives up after 500 rounds
  // of 10 ms, roughly 5 seconds.
  for (int i = 0; i < 500 && Labels(AccountNode()).size() < 2; ++i) {
    DrainPending();
    wxMilliSleep(10);
  }
  const std::vector<wxString> labels = Labels(AccountNode());
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_TRUE(labels[0].EndsWith(" -> .."));
  EXPECT_EQ(labels[1], "listed");
}

// Uses a manager of its own with the themed factory and the real window helper in place of the
// fixture's fakes. The tree is obtained through the manager, so its id, name, style and event
// routing are the manager's work here.
TEST(TreeFactory, TheManagerMakesOneThemedTreeAndRoutesItsEvents) {
  auto store = std::make_shared<nettest::MemoryStoreState>();
  store->accounts["ACCT"] = Account("ACCT", "Server");
  kor::NetManager themed(kor::NET_MANAGER_PARAMS(), new kor::ThemedControlsObjectFactory);
  themed.SetStoreMaker([store](const wxString&) { return new nettest::MemoryStore(store); });
  // No worker threads: nothing here reaches a server.
  themed.SetThreadMaker([](const kor::AccountMap&, wxEvtHandler*) { return nullptr; });
  ASSERT_TRUE(themed.StartUp());
  kor::NetManagerGuiWindows* windows = kor::NetManagerGuiWindows::Install(themed);
  auto* frame = new wxFrame(nullptr, wxID_ANY, "factory");
  // Without a parent window there is no tree, and the failed request must not stop the next one
  // from making it.
  EXPECT_EQ(themed.GetNetTreeControl(nullptr, 0, nullptr, nullptr), nullptr);
  NetTreeControl* tree = themed.GetNetTreeControl(frame, 0, nullptr, nullptr);
  ASSERT_NE(tree, nullptr);
  EXPECT_NE(dynamic_cast<korThemes::korNetTreeControl*>(tree), nullptr);
  EXPECT_EQ(tree->GetId(), 14000);
  EXPECT_EQ(tree->GetName(), "treeCtrl");
  EXPECT_EQ(tree->GetWindowStyleFlag() & kTreeStyle, kTreeStyle);
  EXPECT_FALSE(tree->HasFlag(wxBORDER_NONE));
  EXPECT_EQ(windows->TreeRequesterId(), tree->GetTreeId());
  // Not painted yet, the tree has not looked up the manager's pictures; asked for, it takes them.
  EXPECT_EQ(tree->wxTreeCtrl::GetImageList(), nullptr);
  // The qualified calls go to the toolkit's base class and show what is really set on the control.
  // The tree's own getter fetches the manager's list on first use, so the base class returns null
  // before it and the shared list after it.
  EXPECT_NE(tree->GetImageList(), nullptr);
  EXPECT_EQ(tree->wxTreeCtrl::GetImageList(), windows->GetImageList(themed.GetParams()));
  EXPECT_EQ(tree->GetImageList(), windows->GetImageList(themed.GetParams()));
  // The folder and file pictures look as the shared file-icon table's (folder, open folder,
  // computer, drive, CD, floppy, removable, file), though the tree does not use that table,
  // whose first use reads the desktop's whole type database.
  wxImageList* shared = wxTheFileIconsTable->GetSmallImageList();
  // Compares the pictures pixel by pixel. The sizes must match first, as the byte counts come from
  // them: three colour bytes a pixel, so 16 by 16 gives 768. The strings are built with a length
  // because pixel data may contain zero bytes.
  for (int slot = 0; slot < 8; ++slot) {
    SCOPED_TRACE(slot);
    const wxImage a = tree->GetImageList()->GetBitmap(slot).ConvertToImage();
    const wxImage b = shared->GetBitmap(slot).ConvertToImage();
    ASSERT_EQ(a.GetSize(), b.GetSize());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(a.GetData()), size_t(a.GetWidth() * a.GetHeight() * 3)),
              std::string(reinterpret_cast<const char*>(b.GetData()), size_t(b.GetWidth() * b.GetHeight() * 3)));
  }
  EXPECT_EQ(tree->GetItemText(tree->GetAccountItem("ACCT")), "Server");
  // Later requests give the same tree.
  EXPECT_EQ(themed.GetNetTreeControl(frame, 4, nullptr, nullptr), tree);
  // An extension's picture is added once.
  const int count = tree->GetImageList()->GetImageCount();
  // Asking twice for the same extension must give the same index. The list may grow by one picture
  // at most, or stay as it is if the extension needs no new one.
  const int txt = windows->GetImageId(themed.GetParams(), "txt");
  EXPECT_EQ(windows->GetImageId(themed.GetParams(), "txt"), txt);
  EXPECT_LE(tree->GetImageList()->GetImageCount(), count + 1);
  // The manager routes the tree's answers to it: a listing posted by a worker reaches the tree.
  tree->Expand(tree->GetAccountItem("ACCT"));
  kor::korCommandEvent listing(korEVT_NET_PROTOCOL_EVENT, kor::NetIdList);
  auto* record = new kor::NetEventData;
  record->requesterId = tree->GetTreeId();
  record->accountId = "ACCT";
  record->success = true;
  record->serverDir = "/srv";
  listing.SetClientObject(record);
  // Given to the manager and not to the tree, so the node can only appear if the requester id is
  // routed properly. The listing has no entries, which leaves the up-folder node as the last
  // child.
  themed.ProcessEvent(listing);
  DrainPending();
  EXPECT_EQ(tree->GetItemText(tree->GetLastChild(tree->GetAccountItem("ACCT"))), "/srv -> ..");
  themed.ShutDown();
  // Shutting down finishes through pending events, so they are run until it reports completion,
  // for at most 1000 rounds of 10 ms. The manager is a local object and should be done before it
  // goes out of scope.
  for (int i = 0; i < 1000 && !themed.IsShutdownComplete(); ++i) {
    DrainPending();
    wxMilliSleep(10);
  }
  frame->Destroy();
  DrainPending();
}

}  // namespace
