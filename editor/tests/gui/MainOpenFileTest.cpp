// Files that reach the main window from outside the document manager: the open-file request
// (at a line and column, an open file activated, a remote address handed on) and drops.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/docview.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "MainWindowHost.h"
#include "ModalAnswers.h"
#include "QmTest.h"
#include "RemoteNetworkFake.h"
#include "ScreenProbe.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmDropTarget.h"
#include "qmEventRecords.h"
#include "qmEventTypes.h"
#include "qmMain.h"
#include "qmView.h"

namespace {

class MainOpenFileTest : public ::testing::Test {
 protected:
  std::string dir;
  qmDocManager* manager = nullptr;
  qmMain* frame = nullptr;

  void SetUp() override {
    dir = qmtest::MakeTempDir("openfile");
    frame = qmtest::StartMainWindow(manager);
    ASSERT_NE(frame, nullptr);
  }
  void TearDown() override { qmtest::EndMainWindow(manager, frame); }
  std::string NumberedFile(const std::string& name, int lines) {
    std::string bytes;
    for (int i = 1; i <= lines; ++i) bytes += "line " + std::to_string(i) + " of the file\n";
    const std::string path = dir + "/" + name;
    qmtest::WriteFile(path, bytes);
    return path;
  }
  void Request(const wxString& path, long long line, long long column) {
    auto* record = new OPENFILE_EVENT;
    record->path = path;
    record->line = line;
    record->column = static_cast<int32_t>(column);
    qmQueueRecordEvent(frame->GetEventHandler(), qmEVT_OPENFILE, frame->GetId(), record);
  }
  size_t DocumentCount() { return manager->GetDocumentsVector().size(); }
  qmView* CurrentView() { return dynamic_cast<qmView*>(manager->GetCurrentView()); }
  // The caret's 0-based line and column (the file holds one byte a character).
  static long long CaretLine(qmView* view) {
    const unsigned pane = view->GetActivePaneId();
    return view->GetLineFromFilePosOnPane(pane, view->GetFileSelPosOnPane(pane), false);
  }
  static long long CaretColumn(qmView* view) {
    const unsigned pane = view->GetActivePaneId();
    const long long caret = view->GetFileSelPosOnPane(pane);
    return caret - view->GetStartOfLineFilePosOnPane(pane, caret);
  }
};

// The network a remote document fetches itself again through: it records the request ids of
// the downloads asked of it, or refuses them (the account gone, the queue refusing).
struct RevertFiles : qmRemoteFiles {
  std::vector<std::string> ids;
  bool refuse = false;
  bool SaveFile(const wxString&, const wxString&, const wxString&, const wxString&) override { return false; }
  bool OpenFile(const wxString&, const wxString&, const wxString&, const wxString& requestId) override {
    if (refuse) return false;
    ids.push_back(requestId.utf8_string());
    return true;
  }
  void SplitPath(const wxString&, const wxString&, wxString&, wxString&) override {}
};

// A view that takes dropped text.
class OpenFileDropView : public qmDropView {
 public:
  wxView* view = nullptr;
  std::vector<std::pair<wxString, bool>> dropped;
  wxView* GetDropView() override { return view; }
  wxDragResult OnDragOver(int, int, wxDragResult) override { return wxDragMove; }
  void OnDropText(int, int, const wxString& text, bool sameView) override { dropped.emplace_back(text, sameView); }
};

}  // namespace

TEST_F(MainOpenFileTest, RequestOpensAtLineAndColumnAndActivatesAnOpenFile) {
  const wxString big = wxString::FromUTF8(NumberedFile("numbers.txt", 300));
  const wxString small = wxString::FromUTF8(NumberedFile("small.txt", 3));
  Request(big, 99, 4);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return DocumentCount() == 1 && CurrentView(); }));
  qmtest::Settle(200);
  qmView* view = CurrentView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetDocument()->GetFilename(), big);
  EXPECT_EQ(CaretLine(view), 99);
  EXPECT_EQ(CaretColumn(view), 4);
  qmtest::Settle(150);
  EXPECT_TRUE(frame->GetQmStatusBar()->GetStatusText(qmSB_POSITION).StartsWith("Ln 100, Col 5"))
      << frame->GetQmStatusBar()->GetStatusText(qmSB_POSITION);

  // Another file comes forward; asking for the first again activates it at the new place, with
  // no second document.
  Request(small, 0, 0);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return DocumentCount() == 2; }));
  Request(big, 9, 0);
  qmtest::Settle(300);
  EXPECT_EQ(DocumentCount(), 2u);
  ASSERT_NE(CurrentView(), nullptr);
  EXPECT_EQ(CurrentView()->GetDocument()->GetFilename(), big);
  EXPECT_EQ(CaretLine(CurrentView()), 9);
  EXPECT_EQ(CaretColumn(CurrentView()), 0);
}

TEST_F(MainOpenFileTest, RemoteAddressesAndEmptyRequestsOpenNothingLocally) {
  // Remote opening is not available here: nothing is made of the address, and the user is told
  // so of the two addresses handed over, in one message.
  qmtest::ModalAnswers answers;
  EXPECT_FALSE(frame->OpenRemoteFile("sftp://host/etc/hosts"));
  for (const wxString path : {wxString("sftp://host/etc/hosts"), wxString("ftp://host/a.txt"), wxString()})
    Request(path, 0, 0);
  qmQueueRecordEvent(frame->GetEventHandler(), qmEVT_OPENFILE, frame->GetId(), nullptr);
  qmtest::Settle(300);
  EXPECT_EQ(DocumentCount(), 0u);
  ASSERT_EQ(answers.messages.size(), 1u);
  EXPECT_TRUE(answers.messages[0].StartsWith("These remote files could not be opened:\n\nsftp://host/etc/hosts\n"
                                             "ftp://host/a.txt\n\n"))
      << answers.messages[0];
}

// The remote files handed over by a second start, or named on the command line, that cannot be
// had are named to the user in one message once the last of them has been answered: those whose
// account is unknown and those whose download fails (with the server's answer), each reason
// after its files, whichever order the answers come in. A file fetched beside them opens at its
// place, and a failure is named once.
TEST_F(MainOpenFileTest, RemoteFilesThatCannotBeHadAreNamedInOneMessage) {
  qmtest::RecordingRemoteNetwork network;
  network.unknownAccounts = {"nosuch", "gone"};
  frame->SetRemoteNetwork(&network);
  for (const bool handedOver : {true, false}) {
    // Handed over, the failed download answers first; named on the command line, last.
    SCOPED_TRACE(handedOver ? "handed over" : "command line");
    manager->CloseDocuments(true);
    qmtest::Settle(100);
    network.downloads.clear();
    qmtest::ModalAnswers answers;
    const char* const texts[] = {"nosuch|/p", "acct|/pub/missing.txt", "gone|/srv/q.c", "acct|/pub/fine.txt"};
    const long long lines[] = {0, 4, 0, 2};
    for (size_t i = 0; i < std::size(texts); ++i) {
      if (handedOver)
        Request(texts[i], lines[i], 0);
      else
        EXPECT_EQ(frame->OpenRemoteFileAt(texts[i], lines[i], 0), i % 2 == 1) << texts[i];
    }
    qmtest::Settle(200);
    EXPECT_TRUE(answers.messages.empty()) << "named while files asked with them were awaited: " << answers.messages[0];
    ASSERT_EQ(network.downloads.size(), 2u);
    const std::string missing = network.downloads[0].requestId, fine = network.downloads[1].requestId;
    const wxString fineCopy = wxString::FromUTF8(NumberedFile("fine.txt", 20));
    if (handedOver) {
      qmtest::AnswerRemoteDownload(frame, missing, "/pub/missing.txt", false, wxString());
      EXPECT_TRUE(answers.messages.empty()) << "named while a file asked with it was awaited";
      qmtest::AnswerRemoteDownload(frame, fine, "/pub/fine.txt", true, fineCopy);
    } else {
      qmtest::AnswerRemoteDownload(frame, fine, "/pub/fine.txt", true, fineCopy);
      EXPECT_TRUE(answers.messages.empty()) << "named while a file asked with it was awaited";
      qmtest::AnswerRemoteDownload(frame, missing, "/pub/missing.txt", false, wxString());
    }
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0],
              "These remote files could not be opened:\n\n/p (account nosuch)\n/srv/q.c (account gone)\n"
              "The remote account is not known or cannot be used.\n\n/pub/missing.txt (account acct)\n"
              "Error: 550 No such file or directory.");
    // The same answer again, or a failure nobody here asked for, is not named again.
    qmtest::AnswerRemoteDownload(frame, missing, "/pub/missing.txt", false, wxString());
    qmtest::AnswerRemoteDownload(frame, "unasked", "/pub/other.txt", false, wxString());
    EXPECT_EQ(answers.messages.size(), 1u);
    ASSERT_EQ(DocumentCount(), 1u);
    ASSERT_NE(CurrentView(), nullptr);
    EXPECT_EQ(static_cast<qmDocument*>(CurrentView()->GetDocument())->GetRemotePath(), "/pub/fine.txt");
    EXPECT_EQ(CaretLine(CurrentView()), 2);
  }
  frame->SetRemoteNetwork(nullptr);
}

// Downloads of one hand-over that fail for the same reason are named in one message under that
// reason; a look-up the remote tree cannot start (its account has no worker) is named with them.
TEST_F(MainOpenFileTest, FailedDownloadsOfOneHandOverAreNamedTogether) {
  qmtest::RecordingRemoteNetwork network;
  wxWindow treeStandIn(frame, wxID_ANY);
  network.tree = &treeStandIn;
  frame->SetRemoteNetwork(&network);
  for (const bool withLookUp : {false, true}) {
    SCOPED_TRACE(withLookUp ? "with a look-up that cannot start" : "downloads only");
    network.downloads.clear();
    network.lookupsStart = false;
    qmtest::ModalAnswers answers;
    frame->BeginRemoteHandOver();
    Request("acct|/pub/a.txt", 0, 0);
    Request("acct|/pub/b.txt", 0, 0);
    if (withLookUp) Request("ftp://h/pub/c.txt", 0, 0);
    qmtest::Settle(200);
    frame->EndRemoteHandOver();
    qmtest::Settle(100);
    EXPECT_TRUE(answers.messages.empty());
    ASSERT_EQ(network.downloads.size(), 2u);
    qmtest::AnswerRemoteDownload(frame, network.downloads[1].requestId, "/pub/b.txt", false, wxString());
    EXPECT_TRUE(answers.messages.empty());
    qmtest::AnswerRemoteDownload(frame, network.downloads[0].requestId, "/pub/a.txt", false, wxString());
    ASSERT_EQ(answers.messages.size(), 1u);
    const wxString failed = "/pub/b.txt (account acct)\n/pub/a.txt (account acct)\n";
    if (withLookUp)
      EXPECT_EQ(answers.messages[0], "These remote files could not be opened:\n\nftp://h/pub/c.txt\n"
                                     "The remote account is not known or cannot be used.\n\n" +
                                         failed + "Error: 550 No such file or directory.");
    else
      EXPECT_EQ(answers.messages[0], "These remote files could not be opened:\n\n" + failed +
                                         "\nError:\n\n550 No such file or directory.");
  }
  EXPECT_EQ(DocumentCount(), 0u);
  frame->SetRemoteNetwork(nullptr);
}

// A download the user cancels in the transfer queue answers its batch without being named: the
// other files of the batch that cannot be had are still named, and a batch of cancelled files
// alone names nothing.
TEST_F(MainOpenFileTest, ACancelledDownloadAnswersItsBatchUnnamed) {
  qmtest::RecordingRemoteNetwork network;
  frame->SetRemoteNetwork(&network);
  const struct {
    const char* what;
    std::vector<bool> fails;  // for each file of the hand-over: fails, else is cancelled
    wxString message;         // empty: none
  } rows[] = {
      {"one cancelled, one failed", {false, true},
       "This remote file could not be opened:\n\n/pub/f1.txt (account acct)\n\nError:\n\n550 No such file or "
       "directory."},
      {"cancelled only", {false, false}, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    network.downloads.clear();
    qmtest::ModalAnswers answers;
    frame->BeginRemoteHandOver();
    for (size_t i = 0; i < row.fails.size(); ++i) Request(wxString::Format("acct|/pub/f%zu.txt", i), 0, 0);
    qmtest::Settle(200);
    frame->EndRemoteHandOver();
    qmtest::Settle(100);
    ASSERT_EQ(network.downloads.size(), row.fails.size());
    for (size_t i = 0; i < row.fails.size(); ++i) {
      EXPECT_TRUE(answers.messages.empty()) << "named while a file of the batch was awaited";
      const std::string path = "/pub/f" + std::to_string(i) + ".txt";
      if (row.fails[i])
        qmtest::AnswerRemoteDownload(frame, network.downloads[i].requestId, path, false, wxString());
      else
        qmtest::AnswerCancelledRemoteDownload(frame, network.downloads[i].requestId, path);
    }
    if (row.message.empty()) {
      EXPECT_TRUE(answers.messages.empty()) << answers.messages[0];
    } else {
      ASSERT_EQ(answers.messages.size(), 1u);
      EXPECT_EQ(answers.messages[0], row.message);
    }
    EXPECT_EQ(DocumentCount(), 0u);
  }
  frame->SetRemoteNetwork(nullptr);
}

// A revert of a remote document fetches the file again; when that download fails the document
// stays as it is, no revert is left waiting (a later download of the file would be taken for it)
// and the user is told.
TEST_F(MainOpenFileTest, ARemoteRevertWhoseDownloadFailsEndsAndIsNamed) {
  qmtest::RecordingRemoteNetwork network;
  frame->SetRemoteNetwork(&network);
  EXPECT_TRUE(frame->OpenRemoteFileAt("acct|/pub/r.txt", 0, 0));
  ASSERT_EQ(network.downloads.size(), 1u);
  qmtest::AnswerRemoteDownload(frame, network.downloads[0].requestId, "/pub/r.txt", true,
                               wxString::FromUTF8(NumberedFile("r.txt", 3)));
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return DocumentCount() == 1 && CurrentView(); }));
  auto* doc = static_cast<qmDocument*>(CurrentView()->GetDocument());
  RevertFiles files;
  doc->SetRemoteFiles(&files);
  qmtest::ModalAnswers answers;
  EXPECT_FALSE(doc->Revert());
  ASSERT_EQ(files.ids.size(), 1u);
  EXPECT_TRUE(doc->IsRemoteReloadPending());
  // Another request's failure is not the revert's.
  qmtest::AnswerRemoteDownload(frame, "other", "/pub/r.txt", false, wxString());
  EXPECT_TRUE(doc->IsRemoteReloadPending());
  EXPECT_TRUE(answers.messages.empty());
  qmtest::AnswerRemoteDownload(frame, files.ids[0], "/pub/r.txt", false, wxString());
  EXPECT_FALSE(doc->IsRemoteReloadPending());
  ASSERT_EQ(answers.messages.size(), 1u);
  EXPECT_EQ(answers.messages[0],
            "This remote file could not be opened:\n\n/pub/r.txt (account acct)\n\nError:\n\n"
            "550 No such file or directory.");
  EXPECT_EQ(DocumentCount(), 1u);
  doc->SetRemoteFiles(nullptr);
  frame->SetRemoteNetwork(nullptr);
}

// A revert whose download cannot even be asked for (the document has no network, or the network
// refuses it) leaves the document as it is, waits for nothing and tells the user at once.
TEST_F(MainOpenFileTest, ARemoteRevertThatCannotStartIsNamedAndWaitsForNothing) {
  qmtest::RecordingRemoteNetwork network;
  frame->SetRemoteNetwork(&network);
  EXPECT_TRUE(frame->OpenRemoteFileAt("acct|/pub/s.txt", 0, 0));
  ASSERT_EQ(network.downloads.size(), 1u);
  qmtest::AnswerRemoteDownload(frame, network.downloads[0].requestId, "/pub/s.txt", true,
                               wxString::FromUTF8(NumberedFile("s.txt", 3)));
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return DocumentCount() == 1 && CurrentView(); }));
  auto* doc = static_cast<qmDocument*>(CurrentView()->GetDocument());
  const long long size = doc->GetFileSize();
  const struct {
    const char* what;
    bool withNetwork;
  } rows[] = {{"no network", false}, {"the download refused", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    RevertFiles files;
    files.refuse = true;
    doc->SetRemoteFiles(row.withNetwork ? &files : nullptr);
    qmtest::ModalAnswers answers;
    EXPECT_FALSE(doc->Revert());
    EXPECT_FALSE(doc->IsRemoteReloadPending());
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0],
              "This remote file could not be opened:\n\n/pub/s.txt (account acct)\n\n"
              "The remote account is not known or cannot be used.");
    EXPECT_EQ(doc->GetFileSize(), size);
    EXPECT_EQ(DocumentCount(), 1u);
  }
  doc->SetRemoteFiles(nullptr);
  frame->SetRemoteNetwork(nullptr);
}

// While a revert waits, a second revert fetches nothing again, and the same file fetched by
// another request (opened again from elsewhere) is no revert: the document keeps its text and
// still waits; its own download then reverts it.
TEST_F(MainOpenFileTest, ARemoteRevertTakesOnlyItsOwnDownload) {
  qmtest::RecordingRemoteNetwork network;
  frame->SetRemoteNetwork(&network);
  EXPECT_TRUE(frame->OpenRemoteFileAt("acct|/pub/t.txt", 0, 0));
  ASSERT_EQ(network.downloads.size(), 1u);
  qmtest::AnswerRemoteDownload(frame, network.downloads[0].requestId, "/pub/t.txt", true,
                               wxString::FromUTF8(NumberedFile("t.txt", 3)));
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return DocumentCount() == 1 && CurrentView(); }));
  auto* doc = static_cast<qmDocument*>(CurrentView()->GetDocument());
  const long long size = doc->GetFileSize();
  RevertFiles files;
  doc->SetRemoteFiles(&files);
  qmtest::ModalAnswers answers;
  EXPECT_FALSE(doc->Revert());
  ASSERT_EQ(files.ids.size(), 1u);
  // A second revert while the first waits fetches nothing again, whatever the document holds.
  answers.messageAnswer = wxID_YES;
  for (const bool modified : {false, true}) {
    doc->Modify(modified);
    EXPECT_FALSE(doc->Revert());
    EXPECT_EQ(files.ids.size(), 1u) << "a second revert asked for the file again; modified " << modified;
    EXPECT_TRUE(answers.messages.empty()) << "a second revert asked about the changes";
  }
  doc->Modify(false);
  answers.messageAnswer = wxID_OK;
  const std::string working = doc->GetWorkingFile().GetPath().utf8_string();
  // Another request's copy lands beside it; the working file is what the server has now.
  const wxString other = wxString::FromUTF8(NumberedFile("t-other.txt", 40));
  qmtest::WriteFile(working, "the server's new text\n");
  qmtest::AnswerRemoteDownload(frame, "another-request", "/pub/t.txt", true, other);
  EXPECT_TRUE(doc->IsRemoteReloadPending());
  EXPECT_EQ(doc->GetFileSize(), size) << "another request's download was taken for the revert";
  EXPECT_EQ(DocumentCount(), 1u);
  qmtest::AnswerRemoteDownload(frame, files.ids[0], "/pub/t.txt", true, wxString::FromUTF8(working));
  EXPECT_FALSE(doc->IsRemoteReloadPending());
  EXPECT_EQ(doc->GetFileSize(), 22);
  EXPECT_EQ(DocumentCount(), 1u);
  EXPECT_TRUE(answers.messages.empty()) << answers.messages[0];
  doc->SetRemoteFiles(nullptr);
  frame->SetRemoteNetwork(nullptr);
}

// A second start hands its files over one request at a time: those that cannot be asked for are
// named in one message once the hand-over has ended and its download has answered, however far
// apart its requests come. Outside a hand-over they are named once the requests of the moment
// are made.
TEST_F(MainOpenFileTest, AHandOversFilesThatCannotBeAskedForAreNamedTogetherAtItsEnd) {
  qmtest::RecordingRemoteNetwork network;
  network.unknownAccounts = {"nosuch", "gone"};
  frame->SetRemoteNetwork(&network);
  qmtest::ModalAnswers answers;
  frame->BeginRemoteHandOver();
  // A file handed over twice is named once.
  for (const char* text : {"nosuch|/p", "acct|/pub/fine.txt", "gone|/srv/q.c", "nosuch|/p"}) {
    Request(text, 0, 0);
    qmtest::Settle(200);
  }
  EXPECT_TRUE(answers.messages.empty()) << answers.messages[0];
  frame->EndRemoteHandOver();
  qmtest::Settle(100);
  ASSERT_EQ(network.downloads.size(), 1u);
  EXPECT_TRUE(answers.messages.empty()) << "named while a file of the hand-over was awaited";
  qmtest::AnswerRemoteDownload(frame, network.downloads[0].requestId, "/pub/fine.txt", true,
                               wxString::FromUTF8(NumberedFile("fine.txt", 5)));
  ASSERT_EQ(answers.messages.size(), 1u);
  EXPECT_EQ(answers.messages[0],
            "These remote files could not be opened:\n\n/p (account nosuch)\n/srv/q.c (account gone)\n\n"
            "The remote account is not known or cannot be used.");
  EXPECT_EQ(network.downloads.size(), 1u);
  Request("nosuch|/again", 0, 0);
  qmtest::Settle(200);
  ASSERT_EQ(answers.messages.size(), 2u);
  EXPECT_EQ(answers.messages[1],
            "This remote file could not be opened:\n\n/again (account nosuch)\n\n"
            "The remote account is not known or cannot be used.");
  frame->SetRemoteNetwork(nullptr);
}

// A remote file the remote tree looks up (the tree downloads it under an id of its own) is named
// like the others when its download fails, once. A failed download of the same path asked for
// by its account takes nothing of the look-up, which still opens at its place when it arrives.
TEST_F(MainOpenFileTest, LookedUpFilesThatDoNotComeAreNamedOnceAndKeepTheirPlace) {
  qmtest::RecordingRemoteNetwork network;
  wxWindow treeStandIn(frame, wxID_ANY);
  network.tree = &treeStandIn;
  frame->SetRemoteNetwork(&network);
  qmtest::ModalAnswers answers;
  EXPECT_TRUE(frame->OpenRemoteFileAt("ftp://h/pub/x.txt", 7, 2));
  EXPECT_TRUE(frame->OpenRemoteFileAt("acct|/pub/x.txt", 0, 0));
  ASSERT_EQ(network.lookups.size(), 1u);
  ASSERT_EQ(network.downloads.size(), 1u);
  qmtest::AnswerRemoteDownload(frame, network.downloads[0].requestId, "/pub/x.txt", false, wxString());
  EXPECT_TRUE(answers.messages.empty()) << "named while the look-up asked with it was awaited";
  qmtest::AnswerRemoteDownload(frame, "tree-1", "/pub/x.txt", true, wxString::FromUTF8(NumberedFile("x.txt", 30)));
  qmtest::Settle(200);
  ASSERT_EQ(answers.messages.size(), 1u);
  EXPECT_EQ(answers.messages[0],
            "This remote file could not be opened:\n\n/pub/x.txt (account acct)\n\nError:\n\n"
            "550 No such file or directory.");
  ASSERT_NE(CurrentView(), nullptr);
  EXPECT_EQ(static_cast<qmDocument*>(CurrentView()->GetDocument())->GetRemotePath(), "/pub/x.txt");
  EXPECT_EQ(CaretLine(CurrentView()), 7);
  EXPECT_EQ(CaretColumn(CurrentView()), 2);

  manager->CloseDocuments(true);
  qmtest::Settle(100);
  Request("sftp://h/home/u/gone.txt", 0, 0);
  qmtest::Settle(100);
  ASSERT_EQ(network.lookups.size(), 2u);
  qmtest::AnswerRemoteDownload(frame, "tree-2", "/home/u/gone.txt", false, wxString());
  ASSERT_EQ(answers.messages.size(), 2u);
  EXPECT_EQ(answers.messages[1],
            "This remote file could not be opened:\n\nsftp://h/home/u/gone.txt\n\nError:\n\n"
            "550 No such file or directory.");
  qmtest::AnswerRemoteDownload(frame, "tree-2", "/home/u/gone.txt", false, wxString());
  qmtest::AnswerRemoteDownload(frame, "tree-3", "/home/u/unasked.txt", false, wxString());
  EXPECT_EQ(answers.messages.size(), 2u);
  EXPECT_EQ(DocumentCount(), 0u);
  frame->SetRemoteNetwork(nullptr);
}

// Every name form of a remote file goes to the remote opener, none is opened as a local file; a
// remote document already open is known by its account and path and comes forward at the place.
TEST_F(MainOpenFileTest, RemoteNamesGoToTheRemoteOpener) {
  qmtest::RecordingRemoteNetwork network;
  wxWindow treeStandIn(frame, wxID_ANY);
  network.tree = &treeStandIn;
  frame->SetRemoteNetwork(&network);
  const struct {
    const char* path;
    const char* asked;
  } rows[] = {
      {"acct|/pub/a b.txt", "download acct /pub/a b.txt"},
      {"acct|relative/x.c", "download acct relative/x.c"},
      {"KORNET::acct::/srv/y.c", "download acct /srv/y.c"},
      {"acct|ftps://h:990/pub/s.txt", "download acct /pub/s.txt"},
      {"ftps://h:990/pub/s.txt", "look-up ftps://h:990/pub/s.txt"},
      {"sftp://h/home/u/r.txt", "look-up sftp://h/home/u/r.txt"},
  };
  qmtest::ModalAnswers answers;
  for (const auto& row : rows) {
    network.downloads.clear();
    network.lookups.clear();
    Request(wxString::FromUTF8(row.path), 0, 0);
    qmtest::Settle(100);
    std::string asked = "nothing";
    if (network.downloads.size() == 1 && network.lookups.empty())
      asked = "download " + network.downloads[0].account + " " + network.downloads[0].path;
    else if (network.lookups.size() == 1 && network.downloads.empty())
      asked = "look-up " + network.lookups[0];
    EXPECT_EQ(asked, row.asked) << row.path;
  }
  EXPECT_EQ(DocumentCount(), 0u);
  EXPECT_TRUE(answers.messages.empty());

  const wxString copy = wxString::FromUTF8(NumberedFile("copy.txt", 20));
  bool background = false;
  ASSERT_NE(manager->CreateRemoteDocument(copy, "/pub/open.txt", "/pub/open.txt", "acct", background, 0, 0), nullptr);
  qmtest::Settle(100);
  network.downloads.clear();
  Request("acct|/pub/open.txt", 5, 2);
  qmtest::Settle(300);
  EXPECT_TRUE(network.downloads.empty()) << "fetched again";
  EXPECT_EQ(DocumentCount(), 1u);
  ASSERT_NE(CurrentView(), nullptr);
  EXPECT_EQ(CaretLine(CurrentView()), 5);
  EXPECT_EQ(CaretColumn(CurrentView()), 2);
  frame->SetRemoteNetwork(nullptr);
}

// A remote file asked for at a line and column (handed over by a second start, or named on the
// command line) opens there when its download arrives, as a local file does: by the request id
// of a download, by the remote path of the remote tree's look-up. A file that arrives first
// without a place opens at its start.
TEST_F(MainOpenFileTest, RemoteFilesAskedAtAPlaceOpenThereWhenTheyArrive) {
  qmtest::RecordingRemoteNetwork network;
  wxWindow treeStandIn(frame, wxID_ANY);
  network.tree = &treeStandIn;
  frame->SetRemoteNetwork(&network);
  qmtest::ModalAnswers answers;
  const struct {
    const char* text;
    bool handedOver;  // the open-file request, else the command line's remote open
    long long line, column;
    const char* path;  // the remote path that arrives
  } rows[] = {
      {"acct|/pub/a b.txt", true, 29, 3, "/pub/a b.txt"},
      {"acct|/pub/b.txt", false, 7, 0, "/pub/b.txt"},
      {"sftp://h/home/u/r.txt", true, 0, 5, "/home/u/r.txt"},
      {"ftp://h/srv/%41.c", false, 12, 1, "/srv/A.c"},
  };
  int n = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    manager->CloseDocuments(true);
    qmtest::Settle(100);
    network.downloads.clear();
    network.lookups.clear();
    if (row.handedOver) {
      Request(wxString::FromUTF8(row.text), row.line, row.column);
      qmtest::Settle(100);
    } else {
      EXPECT_TRUE(frame->OpenRemoteFileAt(wxString::FromUTF8(row.text), row.line, row.column));
    }
    ASSERT_EQ(network.downloads.size() + network.lookups.size(), 1u);
    const std::string id = network.downloads.empty() ? "tree-download" : network.downloads[0].requestId;
    ASSERT_FALSE(id.empty());
    // Another file arrives first: it opens at its start.
    const std::string other = "/pub/other-" + std::to_string(n) + ".txt";
    qmtest::AnswerRemoteDownload(frame, "unasked-" + std::to_string(n), other, true,
                                 wxString::FromUTF8(NumberedFile("other" + std::to_string(n) + ".txt", 40)));
    ASSERT_NE(CurrentView(), nullptr);
    EXPECT_EQ(CaretLine(CurrentView()), 0);
    EXPECT_EQ(CaretColumn(CurrentView()), 0);
    qmtest::AnswerRemoteDownload(frame, id, row.path, true,
                                 wxString::FromUTF8(NumberedFile("copy" + std::to_string(n) + ".txt", 60)));
    qmtest::Settle(200);
    qmView* view = CurrentView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(static_cast<qmDocument*>(view->GetDocument())->GetRemotePath(), row.path);
    EXPECT_EQ(CaretLine(view), row.line);
    EXPECT_EQ(CaretColumn(view), row.column);
    ++n;
  }
  EXPECT_TRUE(answers.messages.empty());
  frame->SetRemoteNetwork(nullptr);
}

TEST_F(MainOpenFileTest, DroppedFilesQueueOneOpenEachThenOneFoldingRequest) {
  std::vector<std::string> order;
  auto onOpen = [&](kor::korCommandEvent& event) {
    auto* r = qmEventRecord<OPENFILE_EVENT>(event);
    order.push_back(r ? "open " + std::string(r->path.utf8_str()) + ":" + std::to_string(r->line) : "open ?");
    EXPECT_EQ(event.GetId(), frame->GetId());
  };
  auto onFolding = [&](wxCommandEvent& event) {
    order.push_back("folding");
    EXPECT_EQ(event.GetId(), frame->GetId());
  };
  frame->Bind(qmEVT_OPENFILE, onOpen);
  frame->Bind(qmEVT_INITIATE_CF_ANALYSIS, onFolding);

  qmDropTarget target(frame, nullptr);
  EXPECT_TRUE(target.OnDropFiles(5, 5, wxArrayString()));  // accepted, nothing posted
  wxArrayString paths;
  for (const char* p : {"/d/one.txt", "/d/two.txt", "/d/three.txt"}) paths.Add(p);
  EXPECT_TRUE(target.OnDropFiles(5, 5, paths));
  EXPECT_TRUE(order.empty()) << "the requests are queued, not handled at once";
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return order.size() == 4; }));
  EXPECT_EQ(order, (std::vector<std::string>{"open /d/one.txt:0", "open /d/two.txt:0", "open /d/three.txt:0", "folding"}));
  frame->Unbind(qmEVT_OPENFILE, onOpen);
  frame->Unbind(qmEVT_INITIATE_CF_ANALYSIS, onFolding);

  // Without a frame files are refused; text goes only to a target with a view.
  qmDropTarget noFrame(nullptr, nullptr);
  EXPECT_FALSE(noFrame.OnDropFiles(0, 0, paths));
  EXPECT_FALSE(target.OnDropText(0, 0, "text"));
  OpenFileDropView view;
  qmDropTarget withView(frame, &view);
  EXPECT_TRUE(withView.OnDropText(3, 4, "pasted"));
  ASSERT_EQ(view.dropped.size(), 1u);
  EXPECT_EQ(view.dropped[0].first, "pasted");
  EXPECT_FALSE(view.dropped[0].second) << "no current view: the text came from elsewhere";
  EXPECT_EQ(withView.OnDragOver(1, 1, wxDragCopy), wxDragMove);
}

TEST_F(MainOpenFileTest, DroppedFilesOpenInTabs) {
  wxArrayString paths;
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) paths.Add(wxString::FromUTF8(NumberedFile(name, 5)));
  auto* target = dynamic_cast<qmDropTarget*>(frame->GetClientWindow()->GetDropTarget());
  ASSERT_NE(target, nullptr) << "the document area takes drops";
  EXPECT_TRUE(target->OnDropFiles(10, 10, paths));
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return DocumentCount() == 3; }));
  qmtest::Settle(200);
  ASSERT_NE(CurrentView(), nullptr);
  EXPECT_EQ(CurrentView()->GetDocument()->GetFilename(), paths[2]) << "the last one dropped is in front";
}
