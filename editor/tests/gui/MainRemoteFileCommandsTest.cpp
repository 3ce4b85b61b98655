// The remote Open and Save As commands on the real main window, through a network manager as
// the editor makes one, whose worker threads record the commands instead of running them: the
// test answers them as the engine would.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "AccountStore.h"
#include "MainWindowHost.h"
#include "NetFileDialog.h"
#include "NetThread.h"
#include "QmTest.h"
#include "commandid.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmMain.h"
#include "qmMainNet.h"

namespace {

// One command as a worker was given it. The fields depend on the kind: a list or download has the
// directory in path and the file in name, an upload has the full remote path in path and the local
// path in name, and a connect leaves both empty.
struct RemoteQueued {
  std::string kind;
  wxString path, name;
  std::string bytes;  // uploads: the local file as it was when queued
};

// Each start call returns true without doing the work, so the manager takes the command as under
// way. Nothing is answered from here: a test supplies the result itself through the fixture's
// Answer.
class RemoteFileRecordingThread : public kor::NetThreadFileBased {
 public:
  RemoteFileRecordingThread(const kor::AccountMap& data, wxEvtHandler* handler, std::vector<RemoteQueued>* log)
      : NetThreadFileBased(data, handler), log(log) {}
  bool ConnectStart(const wxString&, const wxString&, const wxString&) override {
    log->push_back({"connect"});
    return true;
  }
  // Not logged, so closing a connection does not upset the exact counts the tests make on the log.
  bool CloseStart(const wxString&, const wxString&) override { return true; }
  bool ListStart(const wxString& directory, const wxString& name, const wxString&, const wxString&, const wxString&,
                 bool, int, int, const kor::NET_USER_DATA&) override {
    log->push_back({"list", directory, name});
    return true;
  }
  bool FileDownloadStart(const wxString& directory, const wxString& name, wxString, const wxString&,
                         const wxString&, const kor::NET_USER_DATA&) override {
    log->push_back({"download", directory, name});
    return true;
  }
  bool FileUploadStart(const wxString& remotePath, const wxString& localPath, const wxString&, const wxString&,
                       const kor::NET_USER_DATA&) override {
    // The file is read at once, so the comparison in the test does not depend on the local copy
    // still being there, or unchanged, later on.
    log->push_back({"upload", remotePath, localPath, qmtest::ReadFile(localPath.utf8_string())});
    return true;
  }

 private:
  // Borrowed from the fixture, which has to keep the vector alive for as long as a thread may
  // write to it.
  std::vector<RemoteQueued>* log;
};

// Replaces the list with the same single account on each load, while Save reports success and
// stores nothing. Every test therefore starts from one known account, whatever an earlier one did.
class RemoteFileAccountStore : public kor::AccountStore {
 public:
  bool Load(kor::AccountList& list) override {
    list = kor::AccountList(kor::AccountMapById{
        {"ACCT",
         {{"Account Id", "ACCT"}, {"Account Name", "Server"}, {"Server Address", "h"}, {"Server Type", "UNIX"}}}});
    return true;
  }
  bool Save(kor::AccountList&) override { return true; }
};

// Open and Save As both use this dialog class, so the tests tell the two apart by the title and
// not by the type found here.
NetFileDialog* RemoteFileDialogOf(wxWindow* frame) {
  for (wxWindow* child : frame->GetChildren()) {
    if (auto* dialog = dynamic_cast<NetFileDialog*>(child)) return dialog;
  }
  return nullptr;
}

bool SendRemoteFileCommand(qmMain* frame, int id) {
  wxCommandEvent command(wxEVT_MENU, id);
  command.SetEventObject(frame);
  return frame->GetEventHandler()->ProcessEvent(command);
}

// Gives the window a network manager built from the recording parts above. A test sends a command,
// reads what was queued, then plays the worker's part with Answer and looks at the documents that
// result.
class MainRemoteFileCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = qmtest::StartMainWindow(manager);
    ASSERT_NE(frame, nullptr);
    network = std::make_unique<qmMainNetManager>(frame, "memory");
    std::vector<RemoteQueued>* sink = &queued;
    // Both makers are set before Start, so that whatever it creates comes from them and not from
    // the defaults.
    network->GetManager().SetStoreMaker([](const wxString&) { return new RemoteFileAccountStore; });
    network->GetManager().SetThreadMaker([sink](const kor::AccountMap& data, wxEvtHandler* handler) {
      return new RemoteFileRecordingThread(data, handler, sink);
    });
    ASSERT_TRUE(network->Start());
    frame->SetRemoteNetwork(network.get());
  }
  void TearDown() override {
    // The remote documents keep the network that fetched them: they close before it goes, as
    // the main window closes its documents before it drops its services.
    if (manager) manager->CloseDocuments(true);
    // TearDown also runs when an assertion in SetUp has failed, so the network may not have been
    // made yet.
    if (network) {
      // Stop does not finish the shutdown by itself: the event loop has to run until the manager
      // reports that it is complete. Then the window drops its pointer, and after that the manager
      // is destroyed.
      network->Stop();
      qmtest::RunLoopUntil([&] { return network->IsShutdownComplete(); });
      frame->SetRemoteNetwork(nullptr);
      network.reset();
    }
    qmtest::EndMainWindow(manager, frame);
  }

  // A worker's answer, handed to the manager as the thread posts it.
  void Answer(NetFileDialog* dialog, int id, kor::NetEventData data) {
    // The two ids address the answer to this dialog and account. The record was passed by value,
    // so the caller's own copy stays as it was.
    data.requesterId = dialog->GetDialogId();
    data.accountId = "ACCT";
    kor::korCommandEvent event(korEVT_NET_PROTOCOL_EVENT, id);
    event.SetClientObject(new kor::NetEventData(data));
    // The event is queued and not handled on the spot, so the loop has to run for a while before
    // the caller can check its effects.
    network->GetManager().AddPendingEvent(event);
    qmtest::Settle(100);
  }

  qmDocManager* manager = nullptr;
  qmMain* frame = nullptr;
  std::unique_ptr<qmMainNetManager> network;
  // Declared after the network and so destroyed before it. This is why TearDown resets the network
  // explicitly: its threads hold a pointer to this vector.
  std::vector<RemoteQueued> queued;
};

TEST_F(MainRemoteFileCommands, OpenCommandDownloadsTheChosenFileAndOpensItAsARemoteDocument) {
  EXPECT_EQ(RemoteFileDialogOf(frame), nullptr);
  EXPECT_TRUE(SendRemoteFileCommand(frame, ID_NET_OPEN));
  NetFileDialog* dialog = RemoteFileDialogOf(frame);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->IsShown());
  EXPECT_EQ(dialog->GetTitle(), "FTP Open");
  EXPECT_EQ(dialog->GetCurrentAccountId(), "ACCT");

  kor::NetEventData listing;
  listing.success = true;
  // The dialog takes this as its current directory; the download below is queued with the same
  // "/srv".
  listing.serverDir = "/srv";
  kor::FileItem file;
  file.name = "readme.txt";
  file.typeText = "File";
  listing.items.push_back(file);
  Answer(dialog, kor::NetIdList, listing);
  ASSERT_EQ(dialog->ListctrlDirectory->GetItemCount(), 1);
  // Asked for again while on screen: the same dialog, its listing kept.
  EXPECT_TRUE(SendRemoteFileCommand(frame, ID_NET_OPEN));
  EXPECT_EQ(RemoteFileDialogOf(frame), dialog);
  ASSERT_EQ(dialog->ListctrlDirectory->GetItemCount(), 1);
  dialog->ListctrlDirectory->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  wxCommandEvent open(wxEVT_BUTTON, NetFileDialog::ID_BUTTON_OPEN);
  open.SetEventObject(dialog->ButtonOpen);
  dialog->GetEventHandler()->ProcessEvent(open);
  // A count of one also shows that neither showing the dialog nor asking for it twice sent a
  // connect or list command to the worker.
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].kind, "download");
  EXPECT_EQ(queued[0].path, "/srv");
  EXPECT_EQ(queued[0].name, "readme.txt");

  // A failed download opens nothing and says why in the dialog.
  const size_t before = manager->GetDocumentsVector().size();
  kor::NetEventData failed;
  failed.message = "Unable to download file.";
  Answer(dialog, kor::NetIdFileDownload, failed);
  EXPECT_EQ(dialog->StatusbarDialog->GetStatusText(0), "Unable to download file.");
  EXPECT_EQ(manager->GetDocumentsVector().size(), before);

  // The fetched copy opens as the remote file.
  const std::string copy = qmtest::MakeTempDir("fetched") + "/readme.txt";
  qmtest::WriteFile(copy, "fetched text\r\n");
  kor::NetEventData fetched;
  fetched.success = true;
  fetched.serverDir = "/srv";
  fetched.remotePath = "/srv/readme.txt";
  // The bytes come from this local copy, but the document is known by its remote path: it is
  // looked up, named and titled as "/srv/readme.txt".
  fetched.localPath = wxString::FromUTF8(copy);
  Answer(dialog, kor::NetIdFileDownload, fetched);
  qmtest::RunLoopUntil([&] { return manager->GetDocumentByPath("/srv/readme.txt", 3) != nullptr; });
  auto* doc = dynamic_cast<qmDocument*>(manager->GetDocumentByPath("/srv/readme.txt", 3));
  ASSERT_NE(doc, nullptr);
  EXPECT_TRUE(doc->IsRemote());
  EXPECT_EQ(doc->GetRemoteAccount(), "ACCT");
  EXPECT_EQ(doc->GetRemoteName(), "/srv/readme.txt");
  // The path it is fetched again by (revert) and saved to.
  EXPECT_EQ(doc->GetRemotePath(), "/srv/readme.txt");
  EXPECT_EQ(doc->GetTitle(), "/srv/readme.txt");
  EXPECT_EQ(manager->GetDocumentsVector().size(), before + 1);
  EXPECT_EQ(manager->GetCurrentDocument(), doc);
}

TEST_F(MainRemoteFileCommands, SaveAsCommandUploadsTheDocumentsBytesAndTheAnswerMarksItSaved) {
  // Both line ends, a lone CR, bytes that are not UTF-8 and a NUL.
  const std::string bytes("one\r\ntwo\rthree\n\xc3\x28 \xff\0end\r\n", 28);
  const std::string path = qmtest::MakeTempDir("saveas") + "/local.txt";
  qmtest::WriteFile(path, bytes);
  qmDocument* doc = qmtest::OpenThroughWindow(*frame, *manager, path);
  ASSERT_NE(doc, nullptr);
  EXPECT_FALSE(doc->IsRemote());
  EXPECT_TRUE(SendRemoteFileCommand(frame, ID_NET_SAVEAS));
  NetFileDialog* dialog = RemoteFileDialogOf(frame);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetTitle(), "FTP Save As");
  // The dialog proposes the file name without its local folder.
  EXPECT_EQ(dialog->TextctrlFile->GetValue(), "local.txt");

  // The listing has no items, but it still matters: it tells the dialog which server folder to
  // save in.
  kor::NetEventData listing;
  listing.success = true;
  listing.serverDir = "/srv";
  Answer(dialog, kor::NetIdList, listing);
  wxCommandEvent save(wxEVT_BUTTON, NetFileDialog::ID_BUTTON_OPEN);
  save.SetEventObject(dialog->ButtonOpen);
  dialog->GetEventHandler()->ProcessEvent(save);
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].kind, "upload");
  // Joined from the listed folder "/srv" and the proposed name "local.txt".
  EXPECT_EQ(queued[0].path, "/srv/local.txt");
  // A byte for byte match, so saving must not convert line ends, re-encode the text or stop at the
  // NUL.
  EXPECT_EQ(queued[0].bytes, bytes);
  EXPECT_EQ(qmtest::ReadFile(path), bytes);

  kor::NetEventData saved;
  saved.success = true;
  saved.serverDir = "/srv";
  saved.name = "local.txt";
  saved.remotePath = "/srv/local.txt";
  // For an upload the recorded name is the local path, so the answer gives back the very file that
  // was queued.
  saved.localPath = queued[0].name;
  Answer(dialog, kor::NetIdFileUpload, saved);
  // The document turns remote when the upload's answer has been handled, not when the upload is
  // queued.
  qmtest::RunLoopUntil([&] { return doc->IsRemote(); });
  EXPECT_TRUE(doc->IsRemote());
  EXPECT_EQ(doc->GetRemoteAccount(), "ACCT");
  EXPECT_EQ(doc->GetRemoteName(), "/srv/local.txt");
  EXPECT_EQ(doc->GetRemotePath(), "/srv/local.txt");
  EXPECT_EQ(doc->GetTitle(), "/srv/local.txt");
  EXPECT_FALSE(doc->IsModified());
}

}  // namespace
