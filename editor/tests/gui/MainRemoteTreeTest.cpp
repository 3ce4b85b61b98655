// The "Remote" page of the main window: the network manager's remote tree, themed and without a
// border, whose downloads open as remote documents and through which plain ftp:// paths open.
// The worker threads record the commands instead of running them; the test answers them as the
// engine would.
#include <gtest/gtest.h>

#include <wx/app.h>

#include <memory>
#include <string>
#include <vector>

#include "AccountList.h"
#include "MainWindowHost.h"
#include "NetThread.h"
#include "NetTreeControl.h"
#include "QmTest.h"
#include "korNetTreeControl.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmMain.h"
#include "qmMainNet.h"

namespace {

struct TreeQueued {
  std::string kind;
  wxString path, name, requester;
};

class TreeRecordingThread : public kor::NetThreadFileBased {
 public:
  TreeRecordingThread(const kor::AccountMap& data, wxEvtHandler* handler, std::vector<TreeQueued>* log)
      : NetThreadFileBased(data, handler), log(log) {}
  bool ListStart(const wxString& directory, const wxString& name, const wxString&, const wxString& requester,
                 const wxString&, bool, int, int, const kor::NET_USER_DATA&) override {
    log->push_back({"list", directory, name, requester});
    return true;
  }
  bool FileDownloadStart(const wxString& directory, const wxString& name, wxString, const wxString& requester,
                         const wxString&, const kor::NET_USER_DATA&) override {
    log->push_back({"download", directory, name, requester});
    return true;
  }

 private:
  std::vector<TreeQueued>* log;
};

class MainRemoteTree : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = qmtest::StartMainWindow(manager);
    ASSERT_NE(frame, nullptr);
    network = dynamic_cast<qmMainNetManager*>(frame->GetRemoteNetwork());
    ASSERT_NE(network, nullptr);
    std::vector<TreeQueued>* sink = &queued;
    network->GetManager().SetThreadMaker([sink](const kor::AccountMap& data, wxEvtHandler* handler) {
      return new TreeRecordingThread(data, handler, sink);
    });
    tree = dynamic_cast<NetTreeControl*>(network->GetTreeWindow());
    ASSERT_NE(tree, nullptr);
  }
  void TearDown() override { qmtest::EndMainWindow(manager, frame); }

  // The account list as the account manager hands it over: the tree is built from it anew.
  void UseAccount() {
    kor::AccountList list;
    list.Insert(kor::AccountMap{{"Account Id", "ACCT"},
                                {"Account Name", "Server"},
                                {"Server Address", "h.example"},
                                {"Server Type", "UNIX"}});
    network->GetManager().SetAccountList(list);
    qmtest::Settle(100);
  }

  // A worker's answer, posted to the manager as the thread posts it.
  void Answer(int id, kor::NetEventData data) {
    data.requesterId = tree->GetTreeId();
    data.accountId = "ACCT";
    kor::korCommandEvent event(korEVT_NET_PROTOCOL_EVENT, id);
    event.SetClientObject(new kor::NetEventData(data));
    network->GetManager().AddPendingEvent(event);
    qmtest::Settle(150);
  }

  qmDocManager* manager = nullptr;
  qmMain* frame = nullptr;
  qmMainNetManager* network = nullptr;
  NetTreeControl* tree = nullptr;
  std::vector<TreeQueued> queued;
};

TEST_F(MainRemoteTree, TheRemotePageIsTheThemedTreeWithoutABorder) {
  korThemes::korAuiNotebook* workspace = frame->GetWorkspace();
  ASSERT_NE(workspace, nullptr);
  EXPECT_EQ(workspace->GetPage(4), tree);
  EXPECT_EQ(workspace->GetPageText(4), "Remote");
  EXPECT_NE(dynamic_cast<korThemes::korNetTreeControl*>(tree), nullptr);
  EXPECT_TRUE(tree->HasFlag(wxBORDER_NONE));
  EXPECT_EQ(tree->GetId(), 14000);
  // The manager makes the tree once: later requests give the same one.
  EXPECT_EQ(network->MakeTreeWindow(frame), tree);
  workspace->SetSelection(4);
  qmtest::Settle(200);
  EXPECT_TRUE(tree->IsShownOnScreen());
  // The accounts come with a new account list.
  EXPECT_FALSE(tree->GetAccountItem("ACCT").IsOk());
  UseAccount();
  ASSERT_TRUE(tree->GetAccountItem("ACCT").IsOk());
  EXPECT_EQ(tree->GetItemText(tree->GetAccountItem("ACCT")), "Server");
}

TEST_F(MainRemoteTree, AFileOpenedFromTheTreeBecomesARemoteDocument) {
  UseAccount();
  const wxTreeItemId account = tree->GetAccountItem("ACCT");
  tree->Expand(account);
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].kind, "list");
  EXPECT_EQ(queued[0].requester, tree->GetTreeId());
  kor::NetEventData listing;
  listing.success = true;
  listing.serverDir = "/srv";
  kor::FileItem file;
  file.name = "GPL-3";
  file.accountId = "ACCT";
  listing.items.push_back(file);
  Answer(kor::NetIdList, listing);
  wxTreeItemIdValue cookie;
  wxTreeItemId entry = tree->GetFirstChild(account, cookie);
  entry = tree->GetNextChild(account, cookie);
  ASSERT_TRUE(entry.IsOk());
  ASSERT_EQ(tree->GetItemText(entry), "GPL-3");
  wxTreeEvent activate(wxEVT_TREE_ITEM_ACTIVATED, tree, entry);
  tree->GetEventHandler()->ProcessEvent(activate);
  ASSERT_EQ(queued.size(), 2u);
  EXPECT_EQ(queued[1].kind, "download");
  EXPECT_EQ(queued[1].path, "/srv");
  EXPECT_EQ(queued[1].name, "GPL-3");

  // The engine's answer: the file fetched into its temporary folder.
  const std::string dir = qmtest::MakeTempDir("treeopen");
  const std::string source = qmtest::ReadFile("/usr/share/common-licenses/GPL-3");
  ASSERT_FALSE(source.empty());
  qmtest::WriteFile(dir + "/GPL-3", source);
  kor::NetEventData fetched;
  fetched.success = true;
  fetched.command = kor::NetCmdFileDownload;
  fetched.localPath = wxString::FromUTF8(dir + "/GPL-3");
  fetched.remotePath = "/srv/GPL-3";
  Answer(kor::NetIdFileDownload, fetched);
  qmtest::RunLoopUntil([&] { return manager->GetCurrentDocument() != nullptr; });
  auto* doc = dynamic_cast<qmDocument*>(manager->GetCurrentDocument());
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(doc->IsRemote());
  EXPECT_EQ(doc->GetRemoteAccount(), "ACCT");
  EXPECT_EQ(doc->GetRemotePath(), "/srv/GPL-3");
  // Opening changed no byte of the fetched file.
  EXPECT_EQ(qmtest::ReadFile(dir + "/GPL-3"), source);
  // A failed download opens nothing.
  manager->CloseDocuments(true);
  qmtest::Settle(100);
  fetched.success = false;
  Answer(kor::NetIdFileDownload, fetched);
  EXPECT_EQ(manager->GetCurrentDocument(), nullptr);
}

TEST_F(MainRemoteTree, APlainFtpPathOpensThroughTheTreesAccount) {
  UseAccount();
  EXPECT_TRUE(frame->OpenRemoteFile("ftp://h.example/pub/notes.txt"));
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].kind, "download");
  EXPECT_EQ(queued[0].path, "/pub/");
  EXPECT_EQ(queued[0].name, "notes.txt");
  EXPECT_EQ(queued[0].requester, tree->GetTreeId());
  EXPECT_FALSE(frame->OpenRemoteFile("ftp://unknown.example/pub/notes.txt"));
  EXPECT_EQ(queued.size(), 1u);
}

// A document keeps its remote path as the server names the file: its name and the texts it is
// stored by fetch that file again, "%", "#" and "?" and all.
TEST_F(MainRemoteTree, ARemotePathNamesItsFileWhateverURLCharactersItHolds) {
  UseAccount();
  const wxString path = "/srv/50% off #1/100%41 x?y.txt";
  wxString folder, name;
  network->SplitPath("ACCT", path, folder, name);
  EXPECT_EQ(folder, "/srv/50% off #1");
  EXPECT_EQ(name, "100%41 x?y.txt");
  // The stored form of the document, and its address with the escapes a URL needs.
  for (const wxString& text : {wxString("ACCT|") + path,
                               wxString("ACCT|ftp://h.example:21/srv/50%25%20off%20%231/100%2541%20x%3Fy.txt")}) {
    SCOPED_TRACE(text.ToStdString());
    queued.clear();
    EXPECT_TRUE(frame->OpenRemoteFile(text));
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].kind, "download");
    EXPECT_EQ(queued[0].path, "/srv/50% off #1");
    EXPECT_EQ(queued[0].name, "100%41 x?y.txt");
  }
}

}  // namespace
