// The main window's remote commands on the real window and its own network manager.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/utils.h>

#include <vector>

#include "MainWindowHost.h"
#include "NetAccountManager.h"
#include "NetBrowserDialog.h"
#include "QmTest.h"
#include "commandid.h"
#include "qmDocManager.h"
#include "qmMain.h"

namespace {

// Records the downloads the window asks for.
class RemoteCommandsNetwork : public qmMainRemoteNetwork {
 public:
  struct Download {
    wxString localTarget, remotePath, account, requestId;
  };
  std::vector<Download> downloads;
  // Copies all four arguments and returns true without fetching anything, so the window goes on as
  // if the download had been accepted and a test can check afterwards what was passed.
  bool OpenFile(const wxString& localTarget, const wxString& remotePath, const wxString& account,
                const wxString& requestId) override {
    downloads.push_back({localTarget, remotePath, account, requestId});
    return true;
  }
  wxWindow* GetTreeWindow() override { return nullptr; }
  void LoadTree() override {}
  bool LookupAndOpenRemotePath(const wxString&) override { return false; }
  bool HitEntry(const wxPoint&, kor::FileItem&, bool&, wxBitmap&) override { return false; }
};

// Looks through the frame's direct children, so the dialog is found if the frame is its parent. A
// hidden dialog is still a child and is still found, which lets the test tell a dialog shown again
// from a new one. Null means that none has been made.
NetAccountManager* AccountManagerOf(wxWindow* frame) {
  for (wxWindow* child : frame->GetChildren()) {
    if (auto* dialog = dynamic_cast<NetAccountManager*>(child)) return dialog;
  }
  return nullptr;
}

NetBrowserDialog* BrowserOf(wxWindow* frame) {
  for (wxWindow* child : frame->GetChildren()) {
    if (auto* dialog = dynamic_cast<NetBrowserDialog*>(child)) return dialog;
  }
  return nullptr;
}

// Runs the command synchronously through the frame's own handler chain, as a menu choice would.
// The result is true when a handler took the event and did not skip it.
bool SendCommand(qmMain* frame, int id) {
  wxCommandEvent command(wxEVT_MENU, id);
  command.SetEventObject(frame);
  return frame->GetEventHandler()->ProcessEvent(command);
}

TEST(MainRemoteCommands, AccountManagerCommandShowsOneModelessAccountManagerOverTheWindow) {
  qmDocManager* manager = nullptr;
  qmMain* frame = qmtest::StartMainWindow(manager);
  ASSERT_NE(frame, nullptr);
  // The dialog must not exist before the command, or the checks below could not show that the
  // command made it.
  EXPECT_EQ(AccountManagerOf(frame), nullptr);
  EXPECT_TRUE(SendCommand(frame, ID_NET_ACCOUNT_MANAGER));
  NetAccountManager* dialog = AccountManagerOf(frame);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->IsShown());
  EXPECT_FALSE(dialog->IsModal());
  EXPECT_EQ(dialog->GetTitle(), "Account Manager");
  // No accounts in a new configuration: the hint stands in for the settings.
  EXPECT_TRUE(dialog->StatictextNoAccounts->IsShown());
  // Closed and asked for again: the same dialog comes back.
  // (Mapped on the screen first: a window hidden before it is mapped comes back when it is.)
  qmtest::Settle(200);
  // The pointer is used again after this call, so the test depends on Close hiding the dialog and
  // not destroying it.
  dialog->Close();
  qmtest::Settle(50);
  EXPECT_FALSE(dialog->IsShown());
  EXPECT_TRUE(SendCommand(frame, ID_NET_ACCOUNT_MANAGER));
  EXPECT_EQ(AccountManagerOf(frame), dialog);
  EXPECT_TRUE(dialog->IsShown());
  qmtest::EndMainWindow(manager, frame);
}

TEST(MainRemoteCommands, BrowseCommandShowsOneModelessBrowserOverTheWindowAndKeepsIt) {
  qmDocManager* manager = nullptr;
  qmMain* frame = qmtest::StartMainWindow(manager);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(BrowserOf(frame), nullptr);
  EXPECT_TRUE(SendCommand(frame, ID_NET_BROWSE));
  NetBrowserDialog* browser = BrowserOf(frame);
  ASSERT_NE(browser, nullptr);
  EXPECT_TRUE(browser->IsShown());
  EXPECT_FALSE(browser->IsModal());
  EXPECT_EQ(browser->GetTitle(), "Browser");
  EXPECT_EQ(browser->GetId(), NetBrowserDialog::ID_NETBROWSERDIALOG);
  // The manager gave it its pictures; the local pane opened in the home folder.
  EXPECT_TRUE(browser->BitmapbuttonLocalHome->GetBitmapLabel().IsOk());
  EXPECT_TRUE(browser->BitmapbuttonUpload->GetBitmapLabel().IsOk());
  EXPECT_EQ(browser->GetCurrentLocalDirectory(), wxGetHomeDir());
  qmtest::Settle(200);
  browser->Close();
  qmtest::Settle(50);
  EXPECT_FALSE(browser->IsShown());
  EXPECT_TRUE(SendCommand(frame, ID_NET_BROWSE));
  // Comparing pointers shows that the window kept its browser; a second one with the same title
  // and id would fail here.
  EXPECT_EQ(BrowserOf(frame), browser);
  EXPECT_TRUE(browser->IsShown());
  qmtest::EndMainWindow(manager, frame);
}

TEST(MainRemoteCommands, RecentRemoteFileCommandsFetchTheEntryPathForItsAccount) {
  qmDocManager* manager = nullptr;
  qmMain* frame = qmtest::StartMainWindow(manager);
  ASSERT_NE(frame, nullptr);
  RemoteCommandsNetwork network;
  frame->SetRemoteNetwork(&network);
  // Most recent first: position 0 is the last one added.
  manager->AddRemoteFileToHistory("/home/u/a%20b.txt", "acct-plain");
  manager->AddRemoteFileToHistory("sftp://host.example/dir/f.txt", "acct-uri");
  struct Case {
    int position;
    const char* path;  // null: nothing fetched
    const char* account;
  };
  const std::vector<Case> cases = {
      {0, "/dir/f.txt", "acct-uri"},
      {1, "/home/u/a%20b.txt", "acct-plain"},
      {2, nullptr, nullptr},  // no such entry
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    // Emptied for each case, so that the count of one below covers this command alone.
    network.downloads.clear();
    // The command ids follow on from the first, so position 1 is ID_REMOTE_MRU_FILE1 + 1. The
    // command for the missing entry still counts as handled; it just asks for no download.
    EXPECT_TRUE(SendCommand(frame, ID_REMOTE_MRU_FILE1 + c.position));
    if (!c.path) {
      EXPECT_TRUE(network.downloads.empty());
      continue;
    }
    ASSERT_EQ(network.downloads.size(), 1u);
    EXPECT_EQ(network.downloads[0].localTarget, "");
    EXPECT_EQ(network.downloads[0].remotePath, c.path);
    EXPECT_EQ(network.downloads[0].account, c.account);
    EXPECT_FALSE(network.downloads[0].requestId.empty());
  }
  // The recorder lives on this test's stack, so the window has to let go of it before the test
  // returns.
  frame->SetRemoteNetwork(nullptr);
  qmtest::EndMainWindow(manager, frame);
}

}  // namespace
