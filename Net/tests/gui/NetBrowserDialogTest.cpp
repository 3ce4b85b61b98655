// The two-pane browser against a network manager whose worker threads only record the commands
// they are given, and a local pane on a folder of real files.
#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dirctrl.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/log.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../NetManagerFakes.h"
#include "NetBrowserDialog.h"
#include "NetManager.h"
#include "QmTest.h"
#include "RemoteCommandFakes.h"
#include "event.h"

namespace {

using nettest::DrainPending;
using nettest::Entry;
using nettest::QueuedCommand;
using nettest::RecordingThread;

// Binary mode keeps the bytes as given, so a file's size on disk equals the string's length, which
// the size checks rely on. An existing file is truncated, and the stream is closed on return,
// before a pane lists the folder.
void WriteBytes(const wxString& path, const std::string& bytes) {
  std::ofstream out(path.fn_str(), std::ios::binary);
  out << bytes;
}

// A file that cannot be opened reads as an empty string, the same as an empty file. A test that
// expects "" therefore has to check that the file exists as well, as the one for empty.txt does.
std::string ReadBytes(const wxString& path) {
  std::ifstream in(path.fn_str(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives each test its own temporary folder, set as the account's "Local Root", and a dialog that
// is built but not yet shown. Files written before ShowOnAccount are there when the pane first
// lists the folder. The dialog, the manager and the recorded commands come from the bench it
// derives from.
class BrowserTest : public ::testing::Test, protected nettest::RemoteDialogBench<NetBrowserDialog> {
 protected:
  void SetUp() override {
    // The folder must exist and be stored in local before StartBench, because the account settings
    // passed there are built from its value.
    local = wxString::FromUTF8(qmtest::MakeTempDir("browser"));
    StartBench({{"Local Root", local}},
               [](kor::NetManager* netManager) {
                 return new NetBrowserDialog(netManager, nullptr, NetBrowserDialog::ID_NETBROWSERDIALOG, "Browser",
                                             wxDefaultPosition, wxSize(600, 300),
                                             wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
               },
               NetBrowserDialogEventIds());
  }

  void TearDown() override { StopBench(); }

  // Chooses the account before showing the dialog, then runs the events that both steps posted, so
  // the panes are settled when a test looks at them.
  void ShowOnAccount() {
    dialog->SetCurrentAccountId("ACCT");
    dialog->Show();
    DrainPending();
  }

  // Sends the menu command straight to the dialog without opening a popup menu. ProcessEvent runs
  // the handler before it returns, so its direct effects can be checked on the next line.
  void Menu(int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(dialog);
    dialog->GetEventHandler()->ProcessEvent(command);
  }

  // Names a row of the local list in place and ends the edit as the user would; a placeholder
  // row is being edited already, another row is put into editing first.
  void EndLocalEdit(long row, const wxString& label, bool cancelled = false) {
    wxListCtrl* list = dialog->ListctrlLocalFiles;
    // An edit control already present belongs to a placeholder row, and calling EditLabel again
    // would disturb that edit. For an ordinary row there is none yet, so the edit is started here,
    // as in the renames of c.txt.
    if (!list->GetEditControl()) list->EditLabel(row);
    wxTextCtrl* edit = list->GetEditControl();
    // A failed ASSERT returns from this helper only, so the calling test carries on with its own
    // checks after the failure is recorded.
    ASSERT_NE(edit, nullptr);
    edit->SetValue(label);
    list->EndEditLabel(cancelled);
    // Work the dialog posts in answer to the end of the edit runs here, so the disk, the rows and
    // the status text can be checked as soon as the helper returns.
    DrainPending();
  }

  // Stands in for a double click by building the event by hand. The row goes in as the event's
  // index and is not checked, so callers look it up by name just before the call.
  void Activate(wxListCtrl* list, int id, long row) {
    wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, id);
    activate.SetEventObject(list);
    activate.m_itemIndex = row;
    dialog->GetEventHandler()->ProcessEvent(activate);
  }

  // Reads the cells from the top row down, so comparing the result with a list checks the texts
  // and the sort order together.
  static std::vector<wxString> Column(wxListCtrl* list, int column) {
    std::vector<wxString> cells;
    for (long i = 0; i < list->GetItemCount(); ++i) cells.push_back(list->GetItemText(i, column));
    return cells;
  }

  // Adds the named rows to whatever is selected already and clears nothing. Selecting through the
  // list's state makes the order of the names irrelevant to the order in which the rows stand.
  static void Select(wxListCtrl* list, const std::vector<wxString>& names) {
    for (const wxString& name : names) {
      const long row = list->FindItem(-1, name);
      ASSERT_NE(row, -1) << name;
      list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
  }

  // Joins with a single slash and leaves the name as it is, so In("sub/") keeps its final
  // separator. Tests use that to tell a folder path that ends in a separator from one that does
  // not.
  wxString In(const wxString& name) const { return local + "/" + name; }

  // Returns copies in the order the commands were recorded. The result is a snapshot: a command
  // queued afterwards is missing from it, so tests call this again after each action they want to
  // see.
  std::vector<QueuedCommand> Kind(const std::string& kind) const {
    std::vector<QueuedCommand> found;
    for (const auto& command : commands) {
      if (command.kind == kind) found.push_back(command);
    }
    return found;
  }

  // Holds the folder without a final separator. The pane reports this same form when it opens on
  // its root and when the parent button returns there.
  wxString local;
};

TEST_F(BrowserTest, LocalPaneListsFoldersFirstByNameWithoutDotNamesAndSizesByTheByteRule) {
  // The expected rows leave this name out, which is how the test shows that a leading dot hides an
  // entry. The dot inside New.Folder does not hide that one.
  WriteBytes(In(".profile"), "x");
  // The two sizes stand on either side of the change of unit: 1023 is shown as "1023 bytes" and
  // 1024 as "1.0 KB".
  WriteBytes(In("b.txt"), std::string(1023, 'b'));
  WriteBytes(In("A.txt"), std::string(1024, 'a'));
  ASSERT_TRUE(wxMkdir(In("zeta")));
  ASSERT_TRUE(wxMkdir(In("New.Folder")));
  ShowOnAccount();
  // The account's "Local Root" is where the pane opens.
  EXPECT_EQ(dialog->GetCurrentLocalDirectory(), local);
  EXPECT_EQ(dialog->ComboboxLocalDirectory->GetValue(), local);
  wxListCtrl* list = dialog->ListctrlLocalFiles;
  EXPECT_EQ(Column(list, 0), (std::vector<wxString>{"New.Folder", "zeta", "A.txt", "b.txt"}));
  EXPECT_EQ(Column(list, 1), (std::vector<wxString>{"", "", "1.0 KB", "1023 bytes"}));
  EXPECT_EQ(Column(list, 3), (std::vector<wxString>{"Folder", "Folder", "File", "File"}));
  wxListItem image;
  image.SetId(0);
  image.SetMask(wxLIST_MASK_IMAGE);
  ASSERT_TRUE(list->GetItem(image));
  EXPECT_EQ(image.GetImage(), 0);
  // A folder entry's path ends with a separator; a file's folder has none.
  const auto& entries = dialog->GetLocalListing();
  EXPECT_EQ(entries.front().localPath, In("New.Folder/"));
  EXPECT_EQ(entries.back().localDir, local);
  EXPECT_FALSE(entries.back().dateText.empty());
}

// Each row shows the desktop's picture of its file type from the manager's image list: folders
// 0, links 10, names without an extension 7, and each extension's picture added once, the
// extension matched case and all.
TEST_F(BrowserTest, RowsShowTheirFileTypesPictureOnceForEachExtension) {
  // SetUp has already started a bench without the trailing true. This second start passes it, and
  // the test then requires the manager to have an image list.
  StartBench({{"Local Root", local}},
             [](kor::NetManager* netManager) {
               return new NetBrowserDialog(netManager, nullptr, NetBrowserDialog::ID_NETBROWSERDIALOG, "Browser",
                                           wxDefaultPosition, wxSize(600, 300),
                                           wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
             },
             NetBrowserDialogEventIds(), true);
  // Files nobody here wrote, under names of every kind.
  const std::string license = qmtest::ReadFile("/usr/share/common-licenses/GPL-3");
  // The names cover the ways an extension is found: a second file with a known one, the same
  // letters in capitals, none, one after two dots, an empty one after a final dot, and one the
  // desktop has no picture for.
  for (const char* name : {"a.txt", "b.txt", "c.TXT", "Makefile", "x.tar.gz", "main.c", "trailing.", "odd.zzqx"})
    WriteBytes(In(name), license);
  ASSERT_TRUE(wxMkdir(In("dir.d")));
  wxImageList* images = manager->GetImageList();
  ASSERT_NE(images, nullptr);
  // Counted before the dialog lists anything, so later growth can be measured. With 17 pictures at
  // indexes 0 to 16, the first one added for an extension gets index 17.
  const int fixed = images->GetImageCount();
  EXPECT_EQ(fixed, 17);
  ShowOnAccount();
  // Both lists must use the manager's own list object. Only then does an equal index in the local
  // and the remote pane mean the same picture.
  EXPECT_EQ(dialog->ListctrlLocalFiles->GetImageList(wxIMAGE_LIST_SMALL), images);
  EXPECT_EQ(dialog->ListctrlRemoteFiles->GetImageList(wxIMAGE_LIST_SMALL), images);
  AnswerListing("/srv", {Entry("notes.txt", kor::FileItemTypeFile, 1, "File"),
                         Entry(".profile", kor::FileItemTypeFile, 1, "File"),
                         Entry(".txt", kor::FileItemTypeFile, 1, "File"),
                         Entry(".hidden.txt", kor::FileItemTypeFile, 1, "File"),
                         Entry("src.d", kor::FileItemTypeDirectory, 0, "Folder"),
                         Entry("to.c", kor::FileItemTypeLink, 0, "Link"),
                         Entry("lib.c", kor::FileItemTypeLinkFile, 0, "Link"),
                         Entry("README", kor::FileItemTypeFile, 1, "File")});
  // Finds the row by name because sorting decides where it stands. It uses EXPECT since ASSERT
  // needs a function without a return value, so a missing name is reported and the lambda still
  // goes on.
  auto image = [](wxListCtrl* list, const wxString& name) {
    const long row = list->FindItem(-1, name);
    EXPECT_NE(row, -1) << name;
    wxListItem item;
    item.SetId(row);
    item.SetMask(wxLIST_MASK_IMAGE);
    list->GetItem(item);
    return item.GetImage();
  };
  wxListCtrl* localList = dialog->ListctrlLocalFiles;
  wxListCtrl* remoteList = dialog->ListctrlRemoteFiles;
  const int txt = image(localList, "a.txt");
  EXPECT_GE(txt, fixed) << "the desktop knows no picture of a text file";
  EXPECT_EQ(image(localList, "b.txt"), txt);
  EXPECT_EQ(image(remoteList, "notes.txt"), txt);
  // The leading dot is passed over and the last dot starts the extension, so this name counts as
  // txt, while .profile and .txt have no extension.
  EXPECT_EQ(image(remoteList, ".hidden.txt"), txt);
  // TXT gets an index of its own because extensions are told apart by case, although its pixels
  // turn out equal to those of txt further down.
  const int upper = image(localList, "c.TXT");
  EXPECT_GE(upper, fixed);
  EXPECT_NE(upper, txt);
  const int gz = image(localList, "x.tar.gz");
  const int c = image(localList, "main.c");
  EXPECT_GE(gz, fixed);
  EXPECT_GE(c, fixed);
  EXPECT_NE(gz, c);
  // A link of type FileItemTypeLinkFile takes the picture of its extension, here the one for c.
  // The plain FileItemTypeLink named to.c gets the fixed link picture instead.
  EXPECT_EQ(image(remoteList, "lib.c"), c);
  for (const char* plain : {"Makefile", "trailing.", "odd.zzqx"}) EXPECT_EQ(image(localList, plain), 7) << plain;
  // A dot that begins the name starts no extension.
  EXPECT_EQ(image(remoteList, ".profile"), 7);
  EXPECT_EQ(image(remoteList, ".txt"), 7);
  EXPECT_EQ(image(remoteList, "README"), 7);
  EXPECT_EQ(image(localList, "dir.d"), 0);
  EXPECT_EQ(image(remoteList, "src.d"), 0);
  EXPECT_EQ(image(remoteList, "to.c"), 10);
  // txt, TXT, gz and c: one picture each, however often listed.
  EXPECT_EQ(images->GetImageCount(), fixed + 4);
  // Filling both lists again must find the extensions already known. If each fill added its
  // pictures anew, the count would rise above 17 + 4 = 21 and the index of txt could change.
  dialog->UpdateLocalFileList();
  dialog->UpdateRemoteFileList();
  EXPECT_EQ(images->GetImageCount(), fixed + 4);
  EXPECT_EQ(image(localList, "a.txt"), txt);
  // The pictures are the desktop's own of each type, at the list's size: an archive's is not a
  // text's.
  auto pixels = [&](int index) {
    const wxBitmap picture = images->GetBitmap(index);
    EXPECT_EQ(picture.GetSize(), wxSize(16, 16)) << index;
    const wxImage image = picture.ConvertToImage();
    const size_t bytes = size_t(image.GetWidth()) * size_t(image.GetHeight()) * 3;
    return std::string(reinterpret_cast<const char*>(image.GetData()), bytes);
  };
  EXPECT_NE(pixels(gz), pixels(txt));
  EXPECT_EQ(pixels(upper), pixels(txt));
}

TEST_F(BrowserTest, LocalNavigationByRowFolderBoxAndParent) {
  ASSERT_TRUE(wxMkdir(In("sub")));
  WriteBytes(In("sub/inner.txt"), "i");
  ShowOnAccount();
  // Opening a folder by its row gives a path that ends with a separator, since a folder entry's
  // own path carries one. The parent button then leads back to the root in its form without one.
  Activate(dialog->ListctrlLocalFiles, NetBrowserDialog::ID_LISTCTRL_LOCAL_FILES,
           dialog->ListctrlLocalFiles->FindItem(-1, "sub"));
  EXPECT_EQ(dialog->GetCurrentLocalDirectory(), In("sub/"));
  EXPECT_EQ(Column(dialog->ListctrlLocalFiles, 0), std::vector<wxString>{"inner.txt"});
  Click(NetBrowserDialog::ID_BITMAPBUTTON_LOCAL_PARENT);
  EXPECT_EQ(dialog->GetCurrentLocalDirectory(), local);
  // A typed folder is normalised and added to the box once; an unknown one is put back.
  dialog->ComboboxLocalDirectory->SetValue(local + "/sub/../sub");
  wxCommandEvent enter(wxEVT_TEXT_ENTER, NetBrowserDialog::ID_COMBOBOX_LOCAL_DIRECTORY);
  dialog->GetEventHandler()->ProcessEvent(enter);
  EXPECT_EQ(dialog->GetCurrentLocalDirectory(), In("sub/"));
  // The box now holds the normalised path, and the same event is sent again. The count of 1 shows
  // that entering a folder already in the box adds no second item.
  dialog->GetEventHandler()->ProcessEvent(enter);
  EXPECT_EQ(dialog->ComboboxLocalDirectory->GetCount(), 1u);
  dialog->ComboboxLocalDirectory->SetValue(local + "/missing");
  dialog->GetEventHandler()->ProcessEvent(enter);
  EXPECT_EQ(dialog->GetCurrentLocalDirectory(), In("sub/"));
  EXPECT_EQ(dialog->ComboboxLocalDirectory->GetValue(), In("sub/"));
  // At the root the parent button stays there.
  dialog->SetCurrentLocalDirectory("/");
  Click(NetBrowserDialog::ID_BITMAPBUTTON_LOCAL_PARENT);
  EXPECT_EQ(dialog->GetCurrentLocalDirectory(), "/");
}

TEST_F(BrowserTest, ChoosingTheAccountAgainTakesTheLocalPaneBackToItsLocalRoot) {
  ASSERT_TRUE(wxMkdir(In("sub")));
  ShowOnAccount();
  dialog->SetCurrentLocalDirectory(In("sub/"));
  ASSERT_EQ(dialog->GetCurrentLocalDirectory(), In("sub/"));
  // The remote pane is loaded afresh for the account, and the local pane follows its root.
  dialog->SetCurrentAccountId("ACCT");
  EXPECT_EQ(dialog->GetCurrentAccountId(), "ACCT");
  EXPECT_EQ(dialog->GetCurrentLocalDirectory(), local);
  EXPECT_EQ(dialog->ComboboxLocalDirectory->GetValue(), local);
}

TEST_F(BrowserTest, LocalNewEntriesRenamesAndDeletesNeverTouchAnotherEntry) {
  // With "New Folder" and "New Folder 1" taken, the search for a free name must go on to "New
  // Folder 2".
  ASSERT_TRUE(wxMkdir(In("New Folder")));
  ASSERT_TRUE(wxMkdir(In("New Folder 1")));
  ASSERT_TRUE(wxMkdir(In("full")));
  WriteBytes(In("full/kept.txt"), "kept");
  WriteBytes(In("B.txt"), "B bytes");
  WriteBytes(In("c.txt"), "c bytes");
  ShowOnAccount();
  wxListCtrl* list = dialog->ListctrlLocalFiles;
  // The first free name is proposed; the proposed name unchanged makes nothing.
  Menu(NetBrowserDialog::ID_MENU_MAKE_LOCAL_DIRECTORY);
  // The placeholder stands in row 0, above the sorted entries, which is why the edits of new
  // entries below all address row 0.
  EXPECT_EQ(list->GetItemText(0), "New Folder 2");
  EndLocalEdit(0, "New Folder 2");
  EXPECT_FALSE(wxDirExists(In("New Folder 2")));
  EXPECT_EQ(list->FindItem(-1, "New Folder 2"), -1);
  // A name a row shows is refused with the status message.
  Menu(NetBrowserDialog::ID_MENU_MAKE_LOCAL_DIRECTORY);
  EndLocalEdit(0, "B.txt");
  EXPECT_EQ(dialog->StatusbarDialog->GetStatusText(0), "B.txt already exists.");
  EXPECT_EQ(ReadBytes(In("B.txt")), "B bytes");
  // Five rows mean the placeholder went when its name was refused. Here "full" comes before "New
  // Folder", so the order pays no regard to case; by character code the capital N would come
  // first.
  EXPECT_EQ(Column(list, 0), (std::vector<wxString>{"full", "New Folder", "New Folder 1", "B.txt", "c.txt"}));
  // A new name makes the folder, and a new file is made empty.
  Menu(NetBrowserDialog::ID_MENU_MAKE_LOCAL_DIRECTORY);
  EndLocalEdit(0, "made");
  EXPECT_TRUE(wxDirExists(In("made")));
  Menu(NetBrowserDialog::ID_MENU_CREATE_LOCAL_FILE);
  EXPECT_EQ(list->GetItemText(0), "newfile");
  EndLocalEdit(0, "empty.txt");
  EXPECT_TRUE(wxFileExists(In("empty.txt")));
  EXPECT_EQ(ReadBytes(In("empty.txt")), "");
  EXPECT_NE(list->FindItem(-1, "made"), -1);
  // A rename onto another entry's name changes neither file.
  EndLocalEdit(list->FindItem(-1, "c.txt"), "B.txt");
  EXPECT_EQ(ReadBytes(In("B.txt")), "B bytes");
  EXPECT_EQ(ReadBytes(In("c.txt")), "c bytes");
  EXPECT_EQ(dialog->StatusbarDialog->GetStatusText(0), "B.txt already exists.");
  EndLocalEdit(list->FindItem(-1, "c.txt"), "d.txt");
  EXPECT_EQ(ReadBytes(In("d.txt")), "c bytes");
  EXPECT_FALSE(wxFileExists(In("c.txt")));
  // Deleting a file and a folder that holds something: the file goes, the folder stays.
  Select(list, {"d.txt", "full"});
  {
    // The toolkit's own report of the folder it could not remove.
    wxLogNull quiet;
    Menu(NetBrowserDialog::ID_MENU_LOCAL_DELETE);
  }
  EXPECT_FALSE(wxFileExists(In("d.txt")));
  EXPECT_EQ(ReadBytes(In("full/kept.txt")), "kept");
  EXPECT_NE(list->FindItem(-1, "full"), -1);
}

TEST_F(BrowserTest, UploadAndDownloadQueueOneBatchBetweenTheTwoCurrentFolders) {
  for (const char* name : {"one.txt", "two.txt", "three.txt"}) WriteBytes(In(name), name);
  ASSERT_TRUE(wxMkdir(In("tree")));
  ShowOnAccount();
  // This answer makes /srv/files the current remote folder. The batches below take their remote
  // path from it.
  AnswerListing("/srv/files", {Entry("remote.txt", kor::FileItemTypeFile, 10, "File"),
                               Entry("pub", kor::FileItemTypeDirectory, 0, "Folder")});
  // Nothing selected: nothing sent, the button keeps reading "Close".
  Click(NetBrowserDialog::ID_BITMAPBUTTON_DOWNLOAD);
  Click(NetBrowserDialog::ID_BITMAPBUTTON_UPLOAD);
  EXPECT_TRUE(Kind("download-batch").empty());
  EXPECT_TRUE(Kind("upload-batch").empty());
  EXPECT_EQ(dialog->ButtonAbortClose->GetLabel(), "Close");

  Select(dialog->ListctrlLocalFiles, {"one.txt", "two.txt", "three.txt", "tree"});
  // The three files and the folder must travel in one command. Its path is the remote folder and
  // its name the local one, and the folder appears as a single item, not as its contents.
  Click(NetBrowserDialog::ID_BITMAPBUTTON_UPLOAD);
  auto uploads = Kind("upload-batch");
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(uploads[0].path, "/srv/files");
  EXPECT_EQ(uploads[0].name, local);
  EXPECT_EQ(uploads[0].requester, dialog->GetDialogId());
  std::vector<wxString> names;
  for (const auto& item : uploads[0].items) names.push_back(item.name);
  // The items follow the rows, folders first and then by name, not the order of selection: two.txt
  // was selected before three.txt but comes after it.
  EXPECT_EQ(names, (std::vector<wxString>{"tree", "one.txt", "three.txt", "two.txt"}));
  EXPECT_EQ(dialog->ButtonAbortClose->GetLabel(), "Abort");

  // A successful batch upload lists the remote folder again and shows the engine's text.
  kor::NetEventData uploaded;
  uploaded.success = true;
  uploaded.message = "Uploaded.";
  Answer(kor::NetIdBatchUpload, uploaded);
  EXPECT_EQ(dialog->ButtonAbortClose->GetLabel(), "Abort");  // the new listing runs
  ASSERT_FALSE(Kind("list").empty());
  EXPECT_EQ(Kind("list").back().path, "/srv/files");
  EXPECT_EQ(dialog->StatusbarDialog->GetStatusText(0), "Uploaded.");
  AnswerListing("/srv/files", {Entry("remote.txt", kor::FileItemTypeFile, 10, "File"),
                               Entry("pub", kor::FileItemTypeDirectory, 0, "Folder")});

  Select(dialog->ListctrlRemoteFiles, {"remote.txt", "pub"});
  Menu(NetBrowserDialog::ID_MENU_REMOTE_DOWNLOAD);
  auto downloads = Kind("download-batch");
  ASSERT_EQ(downloads.size(), 1u);
  EXPECT_EQ(downloads[0].path, "/srv/files");
  EXPECT_EQ(downloads[0].name, local);
  EXPECT_TRUE(downloads[0].flag);
  ASSERT_EQ(downloads[0].items.size(), 2u);
  EXPECT_EQ(downloads[0].items.front().name, "pub");

  // What arrived shows without a refresh; a failed download says so.
  WriteBytes(In("remote.txt"), "arrived");
  kor::NetEventData failed;
  failed.success = false;
  failed.message = "Download failed: remote.txt";
  // Puts an older success text in the status bar first, so the check below proves that the
  // failure's message replaces it.
  dialog->StatusbarDialog->SetStatusText("Download complete - 12:00:00", 0);
  Answer(kor::NetIdBatchDownload, failed);
  EXPECT_NE(dialog->ListctrlLocalFiles->FindItem(-1, "remote.txt"), -1);
  EXPECT_EQ(dialog->StatusbarDialog->GetStatusText(0), "Download failed: remote.txt");
  EXPECT_EQ(dialog->ButtonAbortClose->GetLabel(), "Close");

  // A batch that ends but leaves entries undone names them, for either direction; an upload
  // that did not all arrive keeps its message instead of listing again.
  kor::NetEventData partly;
  partly.success = true;
  partly.message = "Transfer finished.";
  kor::FileItem arrived = Entry("remote.txt", kor::FileItemTypeFile, 10, "File");
  arrived.done = true;
  partly.items.push_back(arrived);
  partly.items.push_back(Entry("pub", kor::FileItemTypeDirectory, 0, "Folder"));
  Answer(kor::NetIdBatchDownload, partly);
  EXPECT_EQ(dialog->StatusbarDialog->GetStatusText(0), "Not downloaded: pub");
  // Counted before the upload's answer, because earlier steps have recorded listings already. An
  // unchanged count means this answer queued no further one.
  const size_t listings = Kind("list").size();
  Answer(kor::NetIdBatchUpload, partly);
  EXPECT_EQ(Kind("list").size(), listings);
  EXPECT_EQ(dialog->StatusbarDialog->GetStatusText(0), "Not uploaded: pub");
}

TEST_F(BrowserTest, ActivatingARemoteFolderListsItAndAFileDoesNothing) {
  ShowOnAccount();
  AnswerListing("/srv", {Entry("a.txt", kor::FileItemTypeFile, 1, "File"),
                         Entry("pub", kor::FileItemTypeDirectory, 0, "Folder"),
                         Entry("to-dir", kor::FileItemTypeLinkDirectory, 0, "Link")});
  wxListCtrl* list = dialog->ListctrlRemoteFiles;
  // Activating a file must add no command of any kind, so the whole record is counted and not just
  // the listings.
  const size_t before = commands.size();
  Activate(list, NetBrowserDialog::ID_LISTCTRL_REMOTE_FILES, list->FindItem(-1, "a.txt"));
  EXPECT_EQ(commands.size(), before);
  EXPECT_EQ(dialog->ButtonAbortClose->GetLabel(), "Close");
  Activate(list, NetBrowserDialog::ID_LISTCTRL_REMOTE_FILES, list->FindItem(-1, "pub"));
  // No answer arrives between the two activations, so the current folder is still /srv and both
  // commands carry it as their path. The link to a folder is opened just as a folder is.
  Activate(list, NetBrowserDialog::ID_LISTCTRL_REMOTE_FILES, list->FindItem(-1, "to-dir"));
  auto lists = Kind("list");
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_EQ(lists[0].path, "/srv");
  EXPECT_EQ(lists[0].name, "pub");
  EXPECT_EQ(lists[1].name, "to-dir");
  EXPECT_EQ(dialog->ButtonAbortClose->GetLabel(), "Abort");
}

TEST_F(BrowserTest, PicturesAndTheTreeToggle) {
  wxBitmap red(16, 16), blue(16, 16), shown(16, 16), hidden(16, 16);
  // A picture given for the local home button is not taken. The one given for the remote home
  // button is put on both buttons, so that is the id to use for either.
  dialog->SetBitmap(NetBrowserDialog::ID_BITMAPBUTTON_LOCAL_HOME, red, false);
  EXPECT_FALSE(dialog->BitmapbuttonLocalHome->GetBitmapLabel().IsOk());
  dialog->SetBitmap(NetBrowserDialog::ID_BITMAPBUTTON_REMOTE_HOME, blue, false);
  EXPECT_TRUE(dialog->BitmapbuttonLocalHome->GetBitmapLabel().IsSameAs(blue));
  EXPECT_TRUE(dialog->BitmapbuttonRemoteHome->GetBitmapLabel().IsSameAs(blue));
  // The toggle's pictures are only kept until the tree is shown or hidden.
  dialog->SetBitmap(NetBrowserDialog::ID_BTN_COLLAPSE_TREE, shown, false);
  dialog->SetBitmap(NetBrowserDialog::ID_BTN_COLLAPSE_TREE, hidden, true);
  EXPECT_FALSE(dialog->BtnCollapseTree->GetBitmapLabel().IsOk());
  ShowOnAccount();
  const wxSize before = dialog->GetSize();
  Click(NetBrowserDialog::ID_BTN_COLLAPSE_TREE);
  EXPECT_FALSE(dialog->IsFolderTreeShown());
  EXPECT_TRUE(dialog->BtnCollapseTree->GetBitmapLabel().IsSameAs(hidden));
  EXPECT_GE(dialog->GetSize().GetWidth(), before.GetWidth());
  Click(NetBrowserDialog::ID_BTN_COLLAPSE_TREE);
  EXPECT_TRUE(dialog->IsFolderTreeShown());
  EXPECT_TRUE(dialog->BtnCollapseTree->GetBitmapLabel().IsSameAs(shown));
}

TEST_F(BrowserTest, CloseWhenIdleDisconnectsAndHidesAndTheNextShowingStartsAtTheLocalRoot) {
  ShowOnAccount();
  ASSERT_TRUE(wxMkdir(In("sub")));
  // Moves the pane away from the root first; otherwise the final check would pass even if showing
  // the dialog again reset nothing.
  dialog->SetCurrentLocalDirectory(In("sub"));
  // No command is running, so this button closes instead of aborting. The dialog is hidden and not
  // destroyed, which lets the test show the same object again below.
  Click(NetBrowserDialog::ID_BUTTON_ABORT_CLOSE);
  EXPECT_FALSE(dialog->IsShown());
  ASSERT_FALSE(Kind("close").empty());
  EXPECT_EQ(Kind("close").back().requester, dialog->GetDialogId());
  dialog->Show();
  DrainPending();
  EXPECT_EQ(dialog->GetCurrentLocalDirectory(), local);
}

}  // namespace
