// The remote file dialog against a network manager whose worker threads only record the
// commands they are given: the answers are posted to the dialog as the manager would route them.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/listctrl.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "../NetManagerFakes.h"
#include "../ThreadTable.h"
#include "RemoteCommandFakes.h"
#include "NetFileDialog.h"
#include "NetListHelpers.h"
#include "NetManager.h"
#include "NetThread.h"
#include "event.h"

namespace {

using nettest::DrainPending;
using nettest::Entry;
using nettest::QuestionAnswers;
using nettest::QueuedCommand;
using nettest::RecordingThread;

// Starts a bench with plain account settings for each test. A test that needs other settings calls
// Start again with them before it shows the dialog.
class FileDialogTest : public ::testing::Test, protected nettest::RemoteDialogBench<NetFileDialog> {
 protected:
  void SetUp() override { Start({}); }

  // The extra settings are handed to the bench for its account, so the dialog sees them from its
  // first showing on.
  void Start(const kor::AccountMap& extra) {
    StartBench(extra,
               [](kor::NetManager* netManager) {
                 return new NetFileDialog(netManager, nullptr, NetFileDialog::ID_NETFILEDIALOG, "File Dialog",
                                          wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
               },
               NetFileDialogEventIds());
  }

  void TearDown() override { StopBench(); }

  // The open parameters must be set before Show, since they decide the title, the button's label
  // and the account. Draining afterwards runs what the showing posted.
  void ShowOpen() {
    dialog->SetOpenParams(kor::NET_SHOW_FILEDLG_DEFAULT());
    dialog->Show();
    DrainPending();
  }

  // Reads the first column from the top row down, so a comparison checks the names, their order
  // and the absence of further rows at once.
  std::vector<wxString> Rows() {
    std::vector<wxString> rows;
    for (long i = 0; i < dialog->ListctrlDirectory->GetItemCount(); ++i) {
      rows.push_back(dialog->ListctrlDirectory->GetItemText(i));
    }
    return rows;
  }

  // Adds one row to the selection and keeps the earlier ones. Events posted by the change are run
  // here, so the file name box is up to date when the helper returns.
  void SelectRow(const wxString& name) {
    const long row = dialog->ListctrlDirectory->FindItem(-1, name);
    ASSERT_NE(row, -1) << name;
    dialog->ListctrlDirectory->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    DrainPending();
  }

  void ClickColumn(int column) {
    wxListEvent click(wxEVT_LIST_COL_CLICK, NetFileDialog::ID_LISTCTRL_DIRECTORY);
    click.m_col = column;
    click.SetEventObject(dialog->ListctrlDirectory);
    dialog->GetEventHandler()->ProcessEvent(click);
  }

  // Three files and two folders in no sorted order, so the rows show the dialog's own sorting. The
  // sizes lie on either side of the change of unit, and notesXtxt differs from notes.txt only
  // where the dot stands, for the filter test.
  std::vector<kor::FileItem> Folder() {
    return {Entry("notes.txt", kor::FileItemTypeFile, 1023, "File"),
            Entry("src", kor::FileItemTypeDirectory, 0, "Folder"),
            Entry("Big.bin", kor::FileItemTypeFile, 1024, "File"),
            Entry("notesXtxt", kor::FileItemTypeFile, 5, "File"),
            Entry("docs", kor::FileItemTypeDirectory, 0, "Folder")};
  }
};

TEST_F(FileDialogTest, OpenSelectsTheAccountAndConnectListsOrConnectsByTheFolderBox) {
  ShowOpen();
  EXPECT_EQ(dialog->GetTitle(), "FTP Open");
  EXPECT_EQ(dialog->ButtonOpen->GetLabel(), "Open");
  EXPECT_TRUE(dialog->ButtonOpen->IsEnabled());
  EXPECT_EQ(dialog->GetCurrentAccountId(), "ACCT");
  EXPECT_EQ(dialog->ChoiceAccounts->GetStringSelection(), "Test server");
  EXPECT_EQ(dialog->ButtonConnect->GetLabel(), "Connect");
  // An empty folder box: a connect, which the engine answers with a listing of the start folder.
  Click(NetFileDialog::ID_BUTTON_CONNECT);
  // A single command also shows that opening the dialog had queued nothing by itself.
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].kind, "connect");
  EXPECT_EQ(commands[0].requester, dialog->GetDialogId());
  // Busy from the moment the command is queued until its answer.
  EXPECT_EQ(dialog->ButtonClose->GetLabel(), "Abort");
  kor::NetEventData connected;
  connected.success = true;
  Answer(kor::NetIdConnect, connected);
  // The answer to the connect changes the label of the connect button. The listing that follows is
  // what fills the folder box and brings the close button back to "Close".
  EXPECT_EQ(dialog->ButtonConnect->GetLabel(), "Disconnect");
  AnswerListing("/home/u", Folder());
  EXPECT_EQ(dialog->ButtonClose->GetLabel(), "Close");
  EXPECT_EQ(dialog->ComboboxCurrentdirectory->GetValue(), "/home/u");
  EXPECT_EQ(dialog->StatusbarDialog->GetStatusText(0), "Listed.");
}

TEST_F(FileDialogTest, NavigationQueuesTheListingsOfTheFolderBox) {
  ShowOpen();
  AnswerListing("/home/u", Folder());
  struct Case {
    int button;
    const char* kind;
    const char* path;
    const char* name;
    bool flag;
  };
  // The parent button leaves the path as it is and asks for ".." by name, so the step upward is
  // not worked out in the dialog. Home sends an empty path and name with the flag set.
  const std::vector<Case> cases = {
      {NetFileDialog::ID_BITMAPBUTTON_REFRESH, "list", "/home/u", "", false},
      {NetFileDialog::ID_BITMAPBUTTON_PARENTDIRECTORY, "list", "/home/u", "..", false},
      {NetFileDialog::ID_BITMAPBUTTON_HOME, "list", "", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    commands.clear();
    Click(c.button);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, c.kind);
    EXPECT_EQ(commands[0].path, c.path);
    EXPECT_EQ(commands[0].name, c.name);
    EXPECT_EQ(commands[0].flag, c.flag);
    EXPECT_EQ(dialog->ButtonClose->GetLabel(), "Abort");
    // Ends the operation and puts /home/u back as the current folder, so each case starts from the
    // same state.
    AnswerListing("/home/u", Folder());
  }
  // A typed path is listed and enters the history once.
  for (int round = 0; round < 2; ++round) {
    commands.clear();
    // ChangeValue sends no text event, so the click on the go button is the one thing that starts
    // the listing. The second round enters the same path and must leave the history at one item.
    dialog->ComboboxCurrentdirectory->ChangeValue("/srv/data");
    Click(NetFileDialog::ID_BITMAPBUTTON_GO);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].path, "/srv/data");
    EXPECT_EQ(dialog->ComboboxCurrentdirectory->GetCount(), 1u);
  }
  // The history reached the manager's account list, and its echo leaves the typed text alone.
  DrainPending();
  // GetAccount hands over an object the caller has to delete, hence the unique_ptr. The cast is
  // checked first because the static_cast below relies on the account being an AccountFTP.
  std::unique_ptr<kor::Account> stored(manager->GetAccountList().GetAccount("ACCT"));
  ASSERT_NE(dynamic_cast<kor::AccountFTP*>(stored.get()), nullptr);
  const wxArrayString history = static_cast<kor::AccountFTP*>(stored.get())->GetRemotePathHistory();
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0], "/srv/data");
  EXPECT_EQ(dialog->ComboboxCurrentdirectory->GetValue(), "/srv/data");
  // Double-clicking a folder lists it below the current folder.
  commands.clear();
  // The answer may queue nothing itself, since the record was cleared before it and must hold just
  // one command after the double click.
  AnswerListing("/home/u", Folder());
  wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, NetFileDialog::ID_LISTCTRL_DIRECTORY);
  activate.m_itemIndex = dialog->ListctrlDirectory->FindItem(-1, "src");
  activate.SetEventObject(dialog->ListctrlDirectory);
  dialog->GetEventHandler()->ProcessEvent(activate);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].path, "/home/u");
  EXPECT_EQ(commands[0].name, "src");
}

TEST_F(FileDialogTest, ListingShowsFoldersFirstAndColumnClicksSortAndHide) {
  ShowOpen();
  AnswerListing("/home/u", Folder());
  // Sort key 0: folders first, then by name without regard to case.
  EXPECT_EQ(Rows(), (std::vector<wxString>{"docs", "src", "Big.bin", "notes.txt", "notesXtxt"}));
  // Row numbers hold only until the next sort, so both are looked up here and used before the
  // first column click.
  const long small = dialog->ListctrlDirectory->FindItem(-1, "notes.txt");
  const long big = dialog->ListctrlDirectory->FindItem(-1, "Big.bin");
  wxListItem cell;
  cell.SetId(small);
  cell.SetColumn(1);
  cell.SetMask(wxLIST_MASK_TEXT);
  dialog->ListctrlDirectory->GetItem(cell);
  EXPECT_EQ(cell.GetText(), "1023 bytes");
  // The same item is used again: its column and mask stay set, and only the row changes before the
  // second read.
  cell.SetId(big);
  dialog->ListctrlDirectory->GetItem(cell);
  EXPECT_EQ(cell.GetText(), "1.0 KB");
  struct Case {
    int column;
    int sortKey;
    std::vector<wxString> rows;
  };
  // The cases build on each other. A click on another column starts ascending with the column as
  // key, and a second click on the same one adds 4: from name ascending, clicks on 0, 1, 1, 0 give
  // the keys 4, 1, 5, 0.
  const std::vector<Case> cases = {
      {0, 4, {"src", "docs", "notesXtxt", "notes.txt", "Big.bin"}},  // name again: descending
      // Size: the folders compare equal and keep the order the last sort gave them.
      {1, 1, {"src", "docs", "notesXtxt", "notes.txt", "Big.bin"}},  // size ascending
      {1, 5, {"src", "docs", "Big.bin", "notes.txt", "notesXtxt"}},  // size descending
      {0, 0, {"docs", "src", "Big.bin", "notes.txt", "notesXtxt"}},  // name ascending
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sortKey);
    ClickColumn(c.column);
    EXPECT_EQ(dialog->GetSortType(), c.sortKey);
    EXPECT_EQ(Rows(), c.rows);
  }
  // Setting the checkbox from code sends no event, so the test sends the one a click would have
  // caused.
  wxCommandEvent hide(wxEVT_CHECKBOX, NetFileDialog::ID_CHECKBOX_HIDEDIRECTORIES);
  dialog->CheckboxHidedirectories->SetValue(true);
  dialog->GetEventHandler()->ProcessEvent(hide);
  EXPECT_EQ(Rows(), (std::vector<wxString>{"Big.bin", "notes.txt", "notesXtxt"}));
  EXPECT_TRUE(dialog->GetHideDirectories());
  dialog->CheckboxHidedirectories->SetValue(false);
  dialog->GetEventHandler()->ProcessEvent(hide);
  // The folders return without a new listing, so hiding them must leave the stored entries alone
  // and change only the rows.
  EXPECT_EQ(Rows().size(), 5u);
  // A failed listing keeps the rows and shows the engine's text.
  kor::NetEventData failed;
  failed.message = "Unable to list folder.";
  Answer(kor::NetIdList, failed);
  EXPECT_EQ(Rows().size(), 5u);
  EXPECT_EQ(dialog->StatusbarDialog->GetStatusText(0), "Unable to list folder.");
}

TEST_F(FileDialogTest, LocalFilterMatchesWholeNamesAndKeepsFolders) {
  // The bench is started again because the filter type is an account setting. With this value the
  // filter works on the entries already listed.
  Start({{"Filter Type", "FilterTypeLocal"}});
  ShowOpen();
  AnswerListing("/home/u", Folder());
  struct Case {
    const char* filter;
    std::vector<wxString> rows;
    unsigned history;  // items of the filter box afterwards
  };
  const std::vector<Case> cases = {
      {"*.txt", {"docs", "src", "notes.txt", "notesXtxt"}, 1},  // the dot matches any character
      {"*", {"docs", "src", "Big.bin", "notes.txt", "notesXtxt"}, 2},
      {"Big", {"docs", "src"}, 3},                                      // a whole-name match only
      {"[", {"docs", "src", "Big.bin", "notes.txt", "notesXtxt"}, 3},  // not an expression
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    // The cases share one listing, so each filter must start from all entries and not from the
    // rows the last one left. "Big" shows no file, and "*" before it had shown all five rows.
    dialog->ComboboxFilter->ChangeValue(c.filter);
    wxCommandEvent enter(wxEVT_TEXT_ENTER, NetFileDialog::ID_COMBOBOX_FILTER);
    // The last filter adds nothing to the box: after three filters that were taken the count is 3,
    // and the text that is no expression leaves it there.
    dialog->GetEventHandler()->ProcessEvent(enter);
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_EQ(dialog->ComboboxFilter->GetCount(), c.history);
  }
  // A local filter never goes to the server.
  for (const QueuedCommand& command : commands) EXPECT_EQ(command.filter, "");
}

TEST_F(FileDialogTest, OpenQueuesTheDownloadAndItsAnswerIsReportedToTheManager) {
  ShowOpen();
  AnswerListing("/home/u", Folder());
  SelectRow("notes.txt");
  // Selecting a row writes its name into the box in quotes. The download must then carry the name
  // without them.
  EXPECT_EQ(dialog->TextctrlFile->GetValue(), "\"notes.txt\"");
  commands.clear();
  Click(NetFileDialog::ID_BUTTON_OPEN);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].kind, "download");
  EXPECT_EQ(commands[0].path, "/home/u");
  EXPECT_EQ(commands[0].name, "notes.txt");
  EXPECT_EQ(dialog->ButtonClose->GetLabel(), "Abort");

  // Plays the worker's answer by hand, with both paths filled in, because the report to the
  // program's window is checked for them.
  kor::NetEventData fetched;
  fetched.success = true;
  fetched.serverDir = "/home/u";
  fetched.remotePath = "/home/u/notes.txt";
  fetched.localPath = "/tmp/fetched/notes.txt";
  fetched.message = "Downloaded.";
  Answer(kor::NetIdFileDownload, fetched);
  DrainPending();
  EXPECT_EQ(dialog->ButtonClose->GetLabel(), "Close");
  EXPECT_EQ(dialog->StatusbarDialog->GetStatusText(0), "Downloaded.");
  // The manager passed the report to the program's window.
  const auto reports = host.WithId(kor::NetIdManagerFileDownload);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].protocol.success);
  EXPECT_EQ(reports[0].protocol.requesterId, dialog->GetDialogId());
  EXPECT_EQ(reports[0].protocol.localPath, "/tmp/fetched/notes.txt");
  EXPECT_EQ(reports[0].protocol.remotePath, "/home/u/notes.txt");

  // A failed download is shown and reported to nobody.
  kor::NetEventData failed;
  failed.message = "Unable to download file.";
  Answer(kor::NetIdFileDownload, failed);
  DrainPending();
  EXPECT_EQ(dialog->StatusbarDialog->GetStatusText(0), "Unable to download file.");
  // The one report is still that of the earlier success, so the failure added none. The dialog
  // also stays open after both answers.
  EXPECT_EQ(host.WithId(kor::NetIdManagerFileDownload).size(), 1u);
  EXPECT_TRUE(dialog->IsShown());
}

TEST_F(FileDialogTest, TypedNameSelectsItsRowAndTwoSelectedFilesAreBothDownloaded) {
  ShowOpen();
  AnswerListing("/home/u", Folder());
  // SetValue sends a text event, unlike ChangeValue, and the dialog needs it to look for the row.
  // The match ignores case, and the box then takes the row's own spelling, without quotes.
  dialog->TextctrlFile->SetValue("BIG.BIN");
  DrainPending();
  EXPECT_EQ(dialog->TextctrlFile->GetValue(), "Big.bin");
  // The row found by typing is still selected, so this adds a second one. With two files the box
  // quotes both names.
  SelectRow("notes.txt");
  EXPECT_EQ(dialog->TextctrlFile->GetValue(), "\"Big.bin\" \"notes.txt\"");
  commands.clear();
  Click(NetFileDialog::ID_BUTTON_OPEN);
  // Each file gets a download command of its own, in the order of the names in the box.
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].name, "Big.bin");
  EXPECT_EQ(commands[1].name, "notes.txt");
}

TEST_F(FileDialogTest, SaveAsUploadsTheLocalFileUnderTheNameAndReportsTheSave) {
  // Line ends of both kinds, a byte that is not UTF-8 and a NUL.
  const std::string bytes("first\r\nsecond\rthird\n\xff\xfe bad \0 nul\r\n", 33);
  const wxString local = wxFileName::CreateTempFileName("qmsaveas");
  {
    wxFFile file(local, "wb");
    ASSERT_TRUE(file.IsOpened());
    file.Write(bytes.data(), bytes.size());
  }
  // The folder box is filled from the folder part of the old remote path, "/home/u", while the
  // proposed name comes from the separate argument and not from old.txt.
  dialog->SetSaveAsParams(local, "/home/u/old.txt", "report.txt", "ACCT", kor::NET_SHOW_FILEDLG_DEFAULT());
  dialog->Show();
  DrainPending();
  EXPECT_EQ(dialog->GetTitle(), "FTP Save As");
  EXPECT_EQ(dialog->ButtonOpen->GetLabel(), "Save");
  EXPECT_EQ(dialog->TextctrlFile->GetValue(), "report.txt");
  EXPECT_EQ(dialog->ComboboxCurrentdirectory->GetValue(), "/home/u");
  AnswerListing("/home/u", Folder());
  // The listing has no report.txt, and filling the rows must not clear or replace the proposed
  // name.
  EXPECT_EQ(dialog->TextctrlFile->GetValue(), "report.txt");
  commands.clear();
  Click(NetFileDialog::ID_BUTTON_OPEN);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].kind, "upload");
  // An upload carries the full remote path, the folder box joined to the name by a slash, and has
  // the local file as its name. A download instead keeps folder and file name apart.
  EXPECT_EQ(commands[0].path, "/home/u/report.txt");
  EXPECT_EQ(commands[0].name, local);
  EXPECT_EQ(commands[0].bytes, bytes);

  kor::NetEventData saved;
  saved.success = true;
  saved.remotePath = "/home/u/report.txt";
  saved.localPath = local;
  saved.message = "Uploaded.";
  // Cleared before the answer, so the single command found afterwards is the new listing and not
  // the upload.
  commands.clear();
  Answer(kor::NetIdFileUpload, saved);
  DrainPending();
  const auto reports = host.WithId(kor::NetIdManagerFileUpload);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(reports[0].protocol.savedAs);
  EXPECT_EQ(reports[0].protocol.localPath, local);
  // The account names no port: its URL has port 0.
  EXPECT_EQ(reports[0].protocol.url, "ftp://host.example:0//home/u/report.txt");
  // The folder is listed again to show the new file.
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].kind, "list");

  // The reported URL names the saved file whatever URL characters its name holds.
  saved.remotePath = wxString::FromUTF8("/home/u/a #1 100%41?.txt");
  Answer(kor::NetIdFileUpload, saved);
  DrainPending();
  const auto again = host.WithId(kor::NetIdManagerFileUpload);
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(again[1].protocol.url, "ftp://host.example:0//home/u/a%20%231%20100%2541%3F.txt");
  wxRemoveFile(local);
}

}  // namespace

namespace {

TEST_F(FileDialogTest, ClosedAndShownAgainTheDialogKeepsItsAccountAndStartFolder) {
  Start({{"Initial Directory", "/start"}});
  // The second round runs on the dialog the first one closed, so it fails if closing drops the
  // account or leaves another folder in the box.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ShowOpen();
    EXPECT_EQ(dialog->GetCurrentAccountId(), "ACCT");
    EXPECT_EQ(dialog->ComboboxCurrentdirectory->GetValue(), "/start");
    commands.clear();
    Click(NetFileDialog::ID_BUTTON_CONNECT);
    ASSERT_EQ(commands.size(), 1u);
    // With a folder in the box the connect button queues a listing of it. The "connect" command is
    // for an empty box.
    EXPECT_EQ(commands[0].kind, "list");
    EXPECT_EQ(commands[0].path, "/start");
    AnswerListing("/start", Folder());
    commands.clear();
    // The listing has been answered, so nothing is running and the button closes without a
    // question. The worker gets a "close" command at the same time.
    Click(wxID_CLOSE);
    EXPECT_FALSE(dialog->IsShown());
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, "close");
  }
}

}  // namespace

namespace {

// Answers the message boxes the dialog asks with `answer`, keeping their texts.

// With no worker (an account that is not in the list was chosen) there is nothing to ask about:
// the close box closes.
TEST_F(FileDialogTest, CloseBoxWithoutAWorkerClosesTheDialog) {
  dialog->Show();
  DrainPending();
  // An unknown id leaves the dialog without a thread, which the check below confirms before the
  // close box is tried.
  dialog->HandleAccountSelection("NO SUCH ACCOUNT");
  DrainPending();
  ASSERT_EQ(dialog->GetThread(), nullptr);
  // Close returns false when a handler vetoes the event, so true means the dialog raised no
  // objection.
  EXPECT_TRUE(dialog->Close());
  DrainPending();
  EXPECT_FALSE(dialog->IsShown());
}

TEST_F(FileDialogTest, CloseWhileATransferRunsAsksAndAbortsOnlyOnYes) {
  ShowOpen();
  ASSERT_NE(lastThread, nullptr);
  nettest::ScriptedProtocol* protocol = lastThread->Scripted();
  // A download held on the dialog's thread, queued through the thread's real queue.
  protocol->Hold();
  // The qualified name skips the recording thread's override, which would only note the command.
  // The base version really queues it, so the worker becomes busy.
  lastThread->NetThreadFileBased::FileDownloadStart("/home/u", "big.bin", wxString(), dialog->GetDialogId(), "op",
                                                    kor::NET_USER_DATA_DEFAULT());
  // Waits up to 500 * 10 ms, five seconds, until the worker is both inside the protocol and marked
  // busy. The assertion after it stops the test if that never happens.
  for (int i = 0; i < 500 && !(protocol->Entered() && lastThread->IsBusy()); ++i) wxMilliSleep(10);
  ASSERT_TRUE(lastThread->IsBusy());
  {
    // Each scripted answer lives in its own block, so the "No" is gone before the "Yes" is
    // installed and each one counts just its own question.
    QuestionAnswers no(wxID_NO);
    Click(wxID_CLOSE);
    ASSERT_EQ(no.asked.size(), 1u);
    EXPECT_EQ(no.asked[0], "Do you wish to abort the current operation?");
    EXPECT_TRUE(dialog->IsShown());
    // An abort would take effect on the other thread, so the test gives it a moment before it
    // checks that the transfer still runs.
    wxMilliSleep(50);
    EXPECT_TRUE(lastThread->IsBusy());  // not aborted
  }
  {
    QuestionAnswers yes(wxID_YES);
    Click(wxID_CLOSE);
    ASSERT_EQ(yes.asked.size(), 1u);
    // Aborted, and the dialog stays open.
    EXPECT_TRUE(dialog->IsShown());
    // The protocol is still held here, so the worker can become idle only through the abort.
    // Releasing it before this loop would let the download end by itself and prove nothing.
    for (int i = 0; i < 500 && lastThread->IsBusy(); ++i) wxMilliSleep(10);
    EXPECT_FALSE(lastThread->IsBusy());
  }
  protocol->Release();
  DrainPending();
}

}  // namespace

namespace {

// Names the row being edited in place and ends the edit as the user would.
void NameInPlace(NetFileDialog* dialog, const wxString& text, bool cancel) {
  wxTextCtrl* edit = dialog->ListctrlDirectory->GetEditControl();
  ASSERT_NE(edit, nullptr);
  edit->SetValue(text);
  dialog->ListctrlDirectory->EndEditLabel(cancel);
}

void Menu(NetFileDialog* dialog, int id) {
  wxCommandEvent command(wxEVT_MENU, id);
  command.SetEventObject(dialog);
  dialog->GetEventHandler()->ProcessEvent(command);
}

TEST_F(FileDialogTest, NewFoldersAndFilesAreNamedInPlaceBeforeAnythingIsSent) {
  ShowOpen();
  AnswerListing("/home/u", Folder());
  struct Case {
    int menu;
    const char* typed;  // null: the edit is cancelled
    const char* proposed;
    const char* kind;   // the command sent, or null
    const char* status;
  };
  const std::vector<Case> cases = {
      {NetFileDialog::ID_MENU_MAKE_DIRECTORY, "made", "New Folder", "create-folder", ""},
      {NetFileDialog::ID_MENU_CREATE_FILE, "new.txt", "newfile", "create-file", ""},
      {NetFileDialog::ID_MENU_MAKE_DIRECTORY, nullptr, "New Folder", nullptr, ""},
      {NetFileDialog::ID_MENU_CREATE_FILE, "newfile", "newfile", nullptr, ""},  // the proposal kept
      {NetFileDialog::ID_MENU_CREATE_FILE, "Big.bin", "newfile", nullptr, "Big.bin already exists on server."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.proposed);
    // Lists the folder afresh for each case. This ends the operation the last case may have
    // started, brings back the five entries and sets the status text to "Listed.".
    AnswerListing("/home/u", Folder());
    commands.clear();
    Menu(dialog, c.menu);
    // The five listed entries and the placeholder make six rows, with the placeholder on top
    // whatever the sort order is.
    ASSERT_EQ(Rows().size(), 6u);
    EXPECT_EQ(Rows()[0], c.proposed);
    // A null name ends the edit as cancelled, and the empty text is then discarded. The case that
    // types the proposal itself ends normally, yet must send nothing either.
    NameInPlace(dialog, c.typed ? c.typed : "", c.typed == nullptr);
    DrainPending();
    if (c.kind) {
      ASSERT_EQ(commands.size(), 1u);
      EXPECT_EQ(commands[0].kind, c.kind);
      EXPECT_EQ(commands[0].name, c.typed);
      EXPECT_EQ(dialog->ButtonClose->GetLabel(), "Abort");
    } else {
      EXPECT_TRUE(commands.empty());
      // The placeholder went with its row: a refill does not bring it back.
      ClickColumn(0);
      ClickColumn(0);
      EXPECT_EQ(Rows().size(), 5u);
    }
    // An empty status in the table means the dialog writes nothing of its own, so the text of the
    // listing is still there.
    EXPECT_EQ(dialog->StatusbarDialog->GetStatusText(0), c.status[0] ? c.status : "Listed.");
  }
  // A taken proposal is numbered.
  AnswerListing("/home/u", {Entry("New Folder", kor::FileItemTypeDirectory, 0, "Folder"),
                            Entry("New Folder 1", kor::FileItemTypeDirectory, 0, "Folder")});
  Menu(dialog, NetFileDialog::ID_MENU_MAKE_DIRECTORY);
  EXPECT_EQ(Rows()[0], "New Folder 2");
  // Cancels the edit so that none is open when the bench is taken down.
  NameInPlace(dialog, "", true);
}

TEST_F(FileDialogTest, RenameAndDeleteSendTheirCommandsAndTheAnswersListAgain) {
  ShowOpen();
  AnswerListing("/home/u", Folder());
  SelectRow("Big.bin");
  SelectRow("notes.txt");
  // "No" comes first and must leave the selection as it is, because the second pass deletes the
  // same two rows without selecting them again.
  for (int answer : {wxID_NO, wxID_YES}) {
    SCOPED_TRACE(answer);
    commands.clear();
    QuestionAnswers answers(answer);
    Menu(dialog, NetFileDialog::ID_MENU_DELETE);
    ASSERT_EQ(answers.asked.size(), 1u);
    EXPECT_EQ(answers.asked[0], "Are you sure you want to delete these items:\n\n    Big.bin\n    notes.txt\n");
    if (answer == wxID_NO) {
      EXPECT_TRUE(commands.empty());
      continue;
    }
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].kind, "delete");
    EXPECT_EQ(commands[0].path, "/home/u");
    // The names travel in one string with a semicolon after each, the last included.
    EXPECT_EQ(commands[0].name, "Big.bin;notes.txt;");
    EXPECT_FALSE(commands[0].flag);  // folders are not emptied first
  }
  // Both files are still selected after the delete. They are cleared so that the rename has
  // notes.txt as its one row.
  kor::ClearSelections(dialog->ListctrlDirectory);
  SelectRow("notes.txt");
  commands.clear();
  Menu(dialog, NetFileDialog::ID_MENU_RENAME);
  NameInPlace(dialog, "renamed.txt", false);
  DrainPending();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].kind, "rename");
  // A rename uses the fields differently from a listing: the path holds the old name, without its
  // folder, and the name holds the new one.
  EXPECT_EQ(commands[0].path, "notes.txt");
  EXPECT_EQ(commands[0].name, "renamed.txt");
  EXPECT_EQ(dialog->ButtonClose->GetLabel(), "Abort");

  // An answer lists the folder again after a success only; its message is shown. A failed
  // create or rename turns Abort back into Close; a delete never turned it into Abort, so its
  // answer leaves the label as it is.
  struct Case {
    int id;
    bool success;
    const char* label;
  };
  for (const Case& c : std::vector<Case>{{kor::NetIdBatchDelete, true, "Abort"},
                                         {kor::NetIdBatchDelete, false, "Abort"},
                                         {kor::NetIdRename, false, "Close"},
                                         {kor::NetIdFolderCreate, true, "Abort"},
                                         {kor::NetIdFileCreate, false, "Close"}}) {
    SCOPED_TRACE(testing::Message() << c.id << (c.success ? " success" : " failure"));
    commands.clear();
    // Sets the label to "Abort" before each answer, as a running operation would. "Close"
    // afterwards then shows that the answer itself turned it back.
    dialog->CloseToAbort();
    kor::NetEventData answer;
    answer.success = c.success;
    answer.message = c.success ? "Done." : "Refused.";
    Answer(c.id, answer);
    EXPECT_EQ(dialog->StatusbarDialog->GetStatusText(0), answer.message);
    // The one command after a success is the new listing, so the answer is applied to the server's
    // current state. After a failure nothing has changed that would need one.
    EXPECT_EQ(commands.size(), c.success ? 1u : 0u);
    EXPECT_EQ(dialog->ButtonClose->GetLabel(), c.label);
  }
}

}  // namespace
