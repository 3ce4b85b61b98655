// The places pane's file tree: its context menus, the commands behind them on a copy of a real
// header tree (checked against the disk afterwards), the rename that ends a label edit, and the
// filter list dialog with its string.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <wx/button.h>
#include <wx/dirctrl.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "LogRecorder.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "dlgSetFilters.h"
#include "korBitmapButton.h"
#include "korRemoveDirectory.h"
#include "placeListCtrl.h"
#include "qmConfig.h"
#include "qmDirCtrl.h"
#include "qmToolTip.h"

namespace {

// Answers the pane's questions and keeps what it showed.
struct TreeHost : qmDirCtrl::Host {
  // One list for both ways of opening, with a word in front to tell them apart, so that a test can
  // also check the order of the calls.
  std::vector<wxString> calls;
  std::vector<wxString> messages;
  // The reply to a question. Error boxes do not use it: Message recognises them by their caption
  // and returns wxOK.
  int answer = wxYES;
  std::vector<wxString> menu;  // the entries of the last menu, "-" for a separator, "[x] " ticked
  // Runs in place of the modal dialog and may work on it like a user. While it is empty the dialog
  // counts as cancelled, so a test that sets nothing never waits for input.
  std::function<int(dlgSetFilters&)> filterAnswer;
  void OpenDocument(const wxString& path) override { calls.push_back("document " + path); }
  bool OpenInDefaultApplication(const wxString& path) override {
    calls.push_back("default " + path);
    return true;
  }
  int Message(wxWindow*, const wxString& text, const wxString& caption, long) override {
    messages.push_back(caption + ": " + text);
    return caption == "Error" ? wxOK : answer;
  }
  void ShowTreeMenu(qmDirCtrl&, wxMenu& shown) override {
    menu.clear();
    // The labels are copied while the menu exists, as a test reads them after the menu is gone.
    // IsCheckable is asked before IsChecked, because wxWidgets allows the second question for
    // checkable items alone. GetItemLabelText leaves out mnemonics and accelerators.
    for (wxMenuItem* item : shown.GetMenuItems())
      menu.push_back(item->IsSeparator() ? wxString("-")
                                         : (item->IsCheckable() && item->IsChecked() ? "[x] " : "") +
                                               item->GetItemLabelText());
  }
  int ShowFilterDialog(dlgSetFilters& dialog) override { return filterAnswer ? filterAnswer(dialog) : wxID_CANCEL; }
};

// Every entry below `dir`: its kind ('d', 'f', 'l') and, for files, its bytes.
std::map<std::string, std::string> Snapshot(const std::string& dir) {
  // The keys are paths relative to dir with a leading slash, such as "/linux/types.h". The map is
  // sorted, so two snapshots compare equal whatever order the folder listing comes in.
  std::map<std::string, std::string> entries;
  std::function<void(const std::string&)> walk = [&](const std::string& rel) {
    for (const std::string& name : qmtest::DirEntries(dir + rel)) {
      const std::string path = rel + "/" + name;
      struct stat st;
      // lstat describes a link itself. With stat a link to a folder would count as a folder, and
      // the walk would leave the tree or run in circles. An entry that cannot be read is left out.
      if (lstat((dir + path).c_str(), &st) != 0) continue;
      if (S_ISLNK(st.st_mode)) {
        entries[path] = "l";
      } else if (S_ISDIR(st.st_mode)) {
        entries[path] = "d";
        walk(path);
      } else {
        // An empty file gives just "f", which is what the command test expects for a newly created
        // one.
        entries[path] = "f" + qmtest::ReadFile(dir + path);
      }
    }
  };
  walk("");
  return entries;
}

bool PathIsThere(const std::string& path) {
  struct stat st;
  // A link whose target is missing still counts as there, because lstat does not follow it.
  return lstat(path.c_str(), &st) == 0;
}

// Each test gets its own copy of the headers and a pane rooted at it. Item turns a relative path
// into a tree item, Select and Menu build on it, and Command refuses to change the disk when
// something outside the copy is selected.
class FileTreeCommandsTest : public ::testing::Test {
 protected:
  wxFrame* host = nullptr;
  placeListCtrl* list = nullptr;
  qmDirCtrl* pane = nullptr;
  TreeHost recorder;
  std::string dir;

  void SetUp() override {
    setenv("XDG_CONFIG_HOME", qmtest::MakeTempDir("treeconfig").c_str(), 1);
    qmConfig::Init("", "");
    // Pairs of description and pattern joined by bars, two filters here. It must be set before
    // MakePane, which hands it to the pane.
    qmConfig::Instance()->explorerFilter = "All files (*)|*|Headers (*.h)|*.h";
    // The pane class holds a pointer to this fixture's member, so TearDown clears it before
    // anything else.
    qmDirCtrl::SetHost(&recorder);
    dir = qmtest::MakeTempDir("filetree");
    // The commands under test delete and rename for real, so they work on a copy. Without
    // /usr/include/linux on the machine the test fails here.
    ASSERT_EQ(qmtest::Shell("cp -r /usr/include/linux '" + dir + "/linux'").exitCode, 0);
    host = new wxFrame(nullptr, wxID_ANY, "file tree", wxDefaultPosition, wxSize(600, 500));
    // Create of the pane wants a list control, so there is one, but it stays hidden and the pane
    // takes the whole frame.
    list = new placeListCtrl(2, host, wxID_ANY);
    list->Hide();
    MakePane();
    host->Show();
    qmtest::Settle(50);
  }
  void TearDown() override {
    qmDirCtrl::SetHost(nullptr);
    host->Destroy();
    qmtest::Settle(50);
    qmConfig::Cleanup();
  }
  void MakePane() {
    if (pane) pane->Destroy();
    pane = new qmDirCtrl;
    // The filter flag provides the filter list and button that the tests use, and the edit flag
    // permits the label edits behind a rename. With placesSplit set, the tree shows folders alone.
    long style = wxBORDER_NONE | wxDIRCTRL_SHOW_FILTERS | wxDIRCTRL_3D_INTERNAL | wxDIRCTRL_EDIT_LABELS;
    if (qmConfig::Instance()->placesSplit) style |= wxDIRCTRL_DIR_ONLY;
    pane->Create(0, list, host, 1002, W(dir), qmConfig::Instance()->explorerFilter, 0, wxPoint(0, 0),
                 wxSize(600, 500), style);
  }
  wxTreeCtrl* Tree() { return pane->GetTreeCtrl(); }
  static wxString W(const std::string& s) { return wxString::FromUTF8(s); }
  // Gives null for an item that carries no directory data, which the loops over tree items have to
  // check before they use the path.
  wxDirItemData* Data(const wxTreeItemId& item) { return dynamic_cast<wxDirItemData*>(Tree()->GetItemData(item)); }
  // The item of a path below the test folder, the folders above it expanded (the selection is
  // left as it is: the toolkit's ExpandPath would add the folder it reaches to it).
  wxTreeItemId Item(const std::string& rel) {
    const wxString path = W(dir + rel);
    std::function<wxTreeItemId(const wxTreeItemId&)> find = [&](const wxTreeItemId& from) -> wxTreeItemId {
      wxTreeItemIdValue cookie;
      for (wxTreeItemId child = Tree()->GetFirstChild(from, cookie); child.IsOk();
           child = Tree()->GetNextChild(from, cookie)) {
        wxDirItemData* data = Data(child);
        if (!data) continue;
        if (data->m_path == path) return child;
        // The separator is part of the comparison: "/linux/can" is no ancestor of
        // "/linux/can2/raw.h", because "/linux/can/" does not start that path. A path that already
        // ends in a slash, like the file system root, gets no second one.
        if (path.StartsWith(data->m_path.EndsWith("/") ? data->m_path : data->m_path + "/")) {
          // Expanding is what reads a folder's children into the tree. A folder already open is
          // not read again, so Item tells what the tree knows, not what is on disk. The folders
          // passed on the way stay open afterwards.
          if (!Tree()->IsExpanded(child)) Tree()->Expand(child);
          const wxTreeItemId found = find(child);
          if (found.IsOk()) return found;
        }
      }
      return wxTreeItemId();
    };
    return find(Tree()->GetRootItem());
  }
  // Exactly these items selected; false (nothing selected) when one is not in the tree.
  bool Select(const std::vector<std::string>& rels) {
    std::vector<wxTreeItemId> items;
    // All items are looked up before the selection is touched, since a lookup may expand folders.
    for (const std::string& rel : rels) items.push_back(Item(rel));
    Tree()->UnselectAll();
    for (const wxTreeItemId& item : items) {
      if (!item.IsOk()) {
        Tree()->UnselectAll();
        // The reference points into the items vector, so the pointer difference is its index, and
        // rels has the matching path at the same place.
        ADD_FAILURE() << "no item for " << (dir + rels[&item - items.data()]);
        return false;
      }
      Tree()->SelectItem(item, true);
    }
    return true;
  }
  // Everything selected lies inside the test's folder (the commands change the disk).
  bool SelectionIsInside() {
    wxArrayTreeItemIds chosen;
    Tree()->GetSelections(chosen);
    for (const wxTreeItemId& item : chosen) {
      wxDirItemData* data = Data(item);
      // The trailing slash makes the test strict: the test folder itself does not count as inside,
      // and neither does a neighbour whose name merely begins the same way.
      if (data && !data->m_path.StartsWith(W(dir + "/"))) {
        ADD_FAILURE() << "selected outside the test folder: " << data->m_path;
        return false;
      }
    }
    return true;
  }
  // The right click over an item (none: over no item) with the given selection; the menu shown.
  std::vector<wxString> Menu(const std::vector<std::string>& rels, const std::string& clicked = std::string()) {
    const wxTreeItemId item = clicked.empty() ? wxTreeItemId() : Item(clicked);
    Select(rels);
    // Outside the tree's area, so that no item is hit unless one is given.
    wxPoint at(-20, -20);
    if (item.IsOk()) {
      // The rectangle of an item is available only while the item is in view. With the last
      // argument true it covers the label alone, so two pixels in is on the text.
      Tree()->EnsureVisible(item);
      wxRect rect;
      Tree()->GetBoundingRect(item, rect, true);
      at = wxPoint(rect.x + 2, rect.y + rect.height / 2);
    }
    // Put there before the click, so that a click that shows no menu is told apart from an empty
    // menu or the one before.
    recorder.menu = {"(none)"};
    wxMouseEvent up(wxEVT_RIGHT_UP);
    up.SetPosition(at);
    up.SetEventObject(Tree());
    Tree()->GetEventHandler()->ProcessEvent(up);
    return recorder.menu;
  }
  void Command(int id) {
    const bool changesDisk = id == qmDirCtrl::ID_DELETE || id == qmDirCtrl::ID_NEW_FILE ||
                             id == qmDirCtrl::ID_NEW_FOLDER || id == qmDirCtrl::ID_RENAME;
    // SelectionIsInside has already recorded the failure when it returns false, so the command is
    // simply not sent.
    if (changesDisk && !SelectionIsInside()) return;
    wxCommandEvent event(wxEVT_MENU, id);
    pane->GetEventHandler()->ProcessEvent(event);
  }
  // Ends a label edit of the item with `label`, as the tree's editor does; whether it was allowed.
  bool EndEdit(const wxTreeItemId& item, const wxString& label) {
    // No text editor is opened: the event alone carries the new label. It starts out allowed, and
    // a handler that rejects the name vetoes it, which is what the return value shows.
    wxTreeEvent edit(wxEVT_TREE_END_LABEL_EDIT, Tree(), item);
    edit.SetLabel(label);
    Tree()->GetEventHandler()->ProcessEvent(edit);
    return edit.IsAllowed();
  }
};

TEST_F(FileTreeCommandsTest, ContextMenuFollowsTheSelection) {
  // The block that all the menus below share. What precedes it depends on the kinds and number of
  // the selected items; what follows it on directoryUsage.
  const wxString tail[] = {"Set Filters...", "-", "New Files", "New Folder"};
  struct Case {
    const char* name;
    std::vector<std::string> selected;
    std::string clicked;
    // With 0 a single file or folder also gets the "Change open file path" entry; with 1 the same
    // file does not. Two selected items do not get it even with 0.
    int directoryUsage;
    std::vector<wxString> menu;
  } cases[] = {
      {"empty space", {}, "", 0, {tail[0], tail[1], tail[2], tail[3]}},
      {"one file",
       {"/linux/types.h"},
       "/linux/types.h",
       0,
       {"Open File", "Open File in Default Application", "-", "Rename File", "Delete File", "-", tail[0], tail[1],
        tail[2], tail[3], "-", "Change open file path to this file"}},
      {"one file, open dialog at the document",
       {"/linux/types.h"},
       "/linux/types.h",
       1,
       {"Open File", "Open File in Default Application", "-", "Rename File", "Delete File", "-", tail[0], tail[1],
        tail[2], tail[3]}},
      {"two files",
       {"/linux/types.h", "/linux/fs.h"},
       "/linux/fs.h",
       0,
       {"Open Files", "Open Files in Default Application", "-", "Delete Files", "-", tail[0], tail[1], tail[2],
        tail[3]}},
      {"one folder",
       {"/linux/can"},
       "/linux/can",
       0,
       {"Refresh", "-", "Show Hidden Files", "-", "Open Directory", "-", "Rename Directory", "Delete Directory", "-",
        tail[0], tail[1], tail[2], tail[3], "-", "Change open file path to this folder"}},
      {"two folders",
       {"/linux/can", "/linux/dvb"},
       "/linux/dvb",
       0,
       {"Refresh", "-", "Show Hidden Files", "-", "Open Directories", "-", "Delete Directories", "-", tail[0], tail[1],
        tail[2], tail[3]}},
      {"folder and file",
       {"/linux/can", "/linux/types.h"},
       "/linux/types.h",
       0,
       {"Open Files/Directories", "-", "Delete Files/Directories", "-", tail[0], tail[1], tail[2], tail[3]}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the click, since the menu is built when it is about to be shown.
    qmConfig::Instance()->directoryUsage = c.directoryUsage;
    EXPECT_EQ(Menu(c.selected, c.clicked), c.menu);
  }
  // The check mark shows the hidden-files state; the filter choice offers the filter entry alone.
  qmConfig::Instance()->directoryUsage = 0;
  // The command switches the flag over; the unticked entry in the table above shows it was off
  // before.
  Command(qmDirCtrl::ID_SHOW_HIDDEN);
  EXPECT_TRUE(qmConfig::Instance()->explorerShowHiddenFiles);
  // Entry 2 is the one after "Refresh" and the separator.
  EXPECT_EQ(Menu({"/linux/can"}, "/linux/can")[2], "[x] Show Hidden Files");
  // This click does not go through Menu, so the entries of the last menu are cleared by hand;
  // otherwise they could pass for a result.
  recorder.menu.clear();
  wxMouseEvent up(wxEVT_RIGHT_UP);
  pane->GetThemedFilterList()->GetEventHandler()->ProcessEvent(up);
  EXPECT_EQ(recorder.menu, std::vector<wxString>{"Set Filters..."});
}

TEST_F(FileTreeCommandsTest, CommandsChangeOnlyWhatWasAsked) {
  // These two take the first two names the command tries. The series runs "New Folder", "New
  // Folder0", "New Folder1", so the case below gets the third.
  ASSERT_EQ(mkdir((dir + "/linux/can/New Folder").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((dir + "/linux/can/New Folder0").c_str(), 0755), 0);
  // Written before the loop, so it is part of all the snapshots taken there; the failing creation
  // at the end needs it.
  qmtest::WriteFile(dir + "/linux/dvb/New Folder", "a file of that name");
  struct Case {
    const char* name;
    std::vector<std::string> selected;
    int command;
    int answer;
    std::vector<std::string> gone;   // entries (and everything below) no longer there
    std::vector<std::string> added;  // new entries
    std::vector<wxString> messages;  // shown, without the error boxes' paths checked apart
  } cases[] = {
      {"delete one file, answered no", {"/linux/types.h"}, qmDirCtrl::ID_DELETE, wxNO, {}, {},
       {"Confirm deleting file: Do you really want to delete file types.h?"}},
      {"delete one file", {"/linux/types.h"}, qmDirCtrl::ID_DELETE, wxYES, {"/linux/types.h"}, {},
       {"Confirm deleting file: Do you really want to delete file types.h?"}},
      {"delete one folder", {"/linux/netfilter"}, qmDirCtrl::ID_DELETE, wxYES, {"/linux/netfilter"}, {},
       {"Confirm deleting folder: Do you really want to delete folder netfilter and everything what it contains?"}},
      {"delete three items", {"/linux/hdlc", "/linux/fs.h", "/linux/caif"}, qmDirCtrl::ID_DELETE, wxYES,
       {"/linux/hdlc", "/linux/fs.h", "/linux/caif"}, {},
       {"Confirm deleting more files: Do you really want to delete these (3) items?"}},
      {"a folder and a file inside it", {"/linux/android", "/linux/android/binder.h"}, qmDirCtrl::ID_DELETE, wxYES,
       {"/linux/android"}, {}, {"Confirm deleting more files: Do you really want to delete these (2) items?"}},
      {"new folder beside two taken names", {"/linux/can"}, qmDirCtrl::ID_NEW_FOLDER, wxYES, {},
       {"/linux/can/New Folder1"}, {}},
      {"new file in two folders", {"/linux/can", "/linux/hsi"}, qmDirCtrl::ID_NEW_FILE, wxYES, {},
       {"/linux/can/New File", "/linux/hsi/New File"}, {}},
      {"a second new file", {"/linux/can"}, qmDirCtrl::ID_NEW_FILE, wxYES, {}, {"/linux/can/New File0"}, {}},
      {"new folder on files only", {"/linux/ioctl.h"}, qmDirCtrl::ID_NEW_FOLDER, wxYES, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken anew for each case, because the cases run on one tree and the disk changes from one to
    // the next. The expected state is this snapshot with the named entries taken out or put in, so
    // a change anywhere else in the copy shows up.
    std::map<std::string, std::string> expected = Snapshot(dir);
    for (const std::string& gone : c.gone)
      for (auto it = expected.begin(); it != expected.end();)
        it = it->first == gone || it->first.rfind(gone + "/", 0) == 0 ? expected.erase(it) : std::next(it);
    // The kinds are those of Snapshot: "d" for a folder and "f" with nothing after it for a file,
    // so a new file must also be empty.
    for (const std::string& added : c.added) expected[added] = c.command == qmDirCtrl::ID_NEW_FOLDER ? "d" : "f";
    recorder.messages.clear();
    recorder.answer = c.answer;
    Select(c.selected);
    Command(c.command);
    EXPECT_EQ(Snapshot(dir), expected);
    // The whole list is compared, so no error box may appear either. For the folder android and
    // binder.h inside it the question counts 2 items, and the file that goes with its folder is
    // not reported as a failure.
    EXPECT_EQ(recorder.messages, c.messages);
    // The disk was checked above; this asks the tree, which has to drop the removed items too.
    for (const std::string& gone : c.gone) EXPECT_FALSE(Item(gone).IsOk()) << gone;
  }
  // A file of the new folder's name makes its creation fail, reported, with nothing changed.
  const auto before = Snapshot(dir);
  qmtest::LogRecorder log;
  // In dvb the name is held by a file, not by a folder as in can. There the command went on to the
  // next number; here it gives up and the reason goes to the log, which the recorder created
  // before the command collects.
  Select({"/linux/dvb"});
  Command(qmDirCtrl::ID_NEW_FOLDER);
  EXPECT_NE(log.Text().find("New Folder"), std::string::npos);
  EXPECT_EQ(Snapshot(dir), before);
  EXPECT_EQ(qmtest::ReadFile(dir + "/linux/dvb/New Folder"), "a file of that name");
}

// Everything a wrong step could reach lies in "outside", next to the linux copy, and its one file
// is compared with the text read before the first deletion.
TEST_F(FileTreeCommandsTest, DeletingRemovesLinksAsLinksAndHiddenFiles) {
  // A relative link counts from the folder it lies in: "../../outside" seen from linux/src and
  // "../outside" seen from linux both lead to the same folder beside the copy.
  ASSERT_EQ(qmtest::Shell("cd '" + dir + "' && mkdir -p outside/keep linux/src/.cache && "
                          "cp /usr/include/stdio.h outside/keep/ && cp /usr/include/errno.h linux/src/.hidden && "
                          "cp /usr/include/stdlib.h linux/src/.cache/ && ln -s ../../outside linux/src/link && "
                          "ln -s ../outside linux/tolink")
                .exitCode,
            0);
  const std::string kept = qmtest::ReadFile(dir + "/outside/keep/stdio.h");
  // The folder with its hidden entries and a link to a folder outside it.
  Select({"/linux/src"});
  Command(qmDirCtrl::ID_DELETE);
  // A folder can be removed only when it is empty, so this also proves that .hidden and .cache
  // were deleted, though the tree does not list hidden entries.
  EXPECT_FALSE(PathIsThere(dir + "/linux/src"));
  EXPECT_EQ(qmtest::ReadFile(dir + "/outside/keep/stdio.h"), kept);
  // A link to a folder, chosen itself: the link goes, the folder and its files stay.
  const wxTreeItemId link = Item("/linux/tolink");
  ASSERT_TRUE(link.IsOk());
  // The tree takes the link for a folder, so the command handles it as one and must still notice
  // that it is a link before going into it.
  ASSERT_TRUE(Data(link)->m_isDir);
  recorder.messages.clear();
  Select({"/linux/tolink"});
  Command(qmDirCtrl::ID_DELETE);
  EXPECT_FALSE(PathIsThere(dir + "/linux/tolink"));
  EXPECT_EQ(qmtest::DirEntries(dir + "/outside/keep"), std::vector<std::string>{"stdio.h"});
  EXPECT_EQ(qmtest::ReadFile(dir + "/outside/keep/stdio.h"), kept);
  EXPECT_EQ(recorder.messages.size(), 1u);  // the question alone
  // The removal itself never empties a folder it reaches through a link.
  ASSERT_EQ(symlink((dir + "/outside").c_str(), (dir + "/direct").c_str()), 0);
  // The call returns false for a link to a folder, and the file behind the link is still there
  // with its old text.
  EXPECT_FALSE(wxRemoveDirectory(W(dir + "/direct"), true));
  EXPECT_EQ(qmtest::ReadFile(dir + "/outside/keep/stdio.h"), kept);
}

TEST_F(FileTreeCommandsTest, FailedDeletesAreReportedAndTheRestGoesOn) {
  // Removed behind the tree's back, between listing and command (root cannot remove it either).
  const wxTreeItemId gone = Item("/linux/fs.h");
  // The item has to be in the tree before the file is unlinked, as a later reading of the folder
  // would no longer find it.
  ASSERT_TRUE(gone.IsOk());
  Select({"/linux/fs.h", "/linux/types.h"});
  ASSERT_EQ(unlink((dir + "/linux/fs.h").c_str()), 0);
  // Taken after the unlink, so fs.h is already missing from it and types.h is the one entry the
  // command should take away.
  const auto before = Snapshot(dir);
  Command(qmDirCtrl::ID_DELETE);
  // Message 0 is the question about the two items and message 1 the error for fs.h. No second
  // error follows, as types.h is deleted normally.
  ASSERT_EQ(recorder.messages.size(), 2u);
  EXPECT_EQ(recorder.messages[1], "Error: Error while deleting file " + W(dir) + "/linux/fs.h\nPermission Denied!");
  EXPECT_FALSE(PathIsThere(dir + "/linux/types.h"));
  auto expected = before;
  expected.erase("/linux/types.h");
  EXPECT_EQ(Snapshot(dir), expected);
  EXPECT_TRUE(Item("/linux/fs.h").IsOk());  // the failed item stays in the tree
  if (geteuid() == 0) GTEST_SKIP() << "running as root: a read-only folder does not stop a removal";
  recorder.messages.clear();
  // Deleting a file needs write permission on its folder, not on the file, so the mode of the
  // folder is what makes this removal fail.
  ASSERT_EQ(chmod((dir + "/linux/can").c_str(), 0555), 0);
  Select({"/linux/can/raw.h"});
  Command(qmDirCtrl::ID_DELETE);
  // Given back before the checks, because a failing ASSERT leaves the test at once and the folder
  // would stay read-only for whatever removes it later.
  chmod((dir + "/linux/can").c_str(), 0755);
  ASSERT_EQ(recorder.messages.size(), 2u);
  EXPECT_EQ(recorder.messages[1], "Error: Error while deleting file " + W(dir) + "/linux/can/raw.h");
  EXPECT_TRUE(PathIsThere(dir + "/linux/can/raw.h"));
}

// The first case turns types.h into renamed.h and most of the others start from that name, so the
// order of the table matters.
TEST_F(FileTreeCommandsTest, RenameNeverReplacesAnEntry) {
  ASSERT_EQ(mkdir((dir + "/linux/taken").c_str(), 0755), 0);
  struct Case {
    const char* name;
    std::string item;
    wxString label;
    // Whether the tree may keep the typed label. A rejected name must be vetoed, or the tree would
    // show a name the disk does not have.
    bool allowed;
    std::string nowAt;  // where the entry is afterwards
    bool error;
  } cases[] = {
      {"free name", "/linux/types.h", "renamed.h", true, "/linux/renamed.h", false},
      {"a file's name", "/linux/renamed.h", "fs.h", false, "/linux/renamed.h", true},
      {"a folder's name", "/linux/renamed.h", "taken", false, "/linux/renamed.h", true},
      {"a folder onto a folder", "/linux/can", "taken", false, "/linux/can", true},
      {"into another folder", "/linux/renamed.h", "can/x.h", false, "/linux/renamed.h", true},
      {"the parent", "/linux/renamed.h", "..", false, "/linux/renamed.h", true},
      {"empty", "/linux/renamed.h", "", false, "/linux/renamed.h", true},
      {"unchanged", "/linux/renamed.h", "renamed.h", true, "/linux/renamed.h", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = Snapshot(dir);
    recorder.messages.clear();
    const wxTreeItemId item = Item(c.item);
    ASSERT_TRUE(item.IsOk());
    EXPECT_EQ(EndEdit(item, c.label), c.allowed);
    // The item's own path has to follow a rename and stay as it was after a refusal, since later
    // commands and lookups go by it.
    EXPECT_EQ(Data(item)->m_path, W(dir + c.nowAt));
    EXPECT_EQ(recorder.messages.size(), c.error ? 1u : 0u);
    // True for the first case alone. "Unchanged" is allowed too, but there the disk must stay
    // exactly as it was and no message may appear.
    if (c.allowed && c.nowAt != c.item) {
      auto expected = before;
      // Moves one entry and its bytes to the new key. That is enough for a file; the entries below
      // a folder would keep their old keys.
      expected[c.nowAt] = expected[c.item];
      expected.erase(c.item);
      EXPECT_EQ(Snapshot(dir), expected);
    } else {
      EXPECT_EQ(Snapshot(dir), before);
    }
  }
  // An open folder renamed: its children are read again under the new name.
  const wxTreeItemId can = Item("/linux/can");
  // Opened so that its children are in the tree with their old paths. Item searches by path, so
  // raw.h is found under can2 below only if those children were replaced.
  Tree()->Expand(can);
  ASSERT_TRUE(EndEdit(can, "can2"));
  EXPECT_TRUE(PathIsThere(dir + "/linux/can2/raw.h"));
  EXPECT_TRUE(Item("/linux/can2/raw.h").IsOk());
}

TEST_F(FileTreeCommandsTest, OpenAndRefreshAndTheOpenFilePath) {
  const wxTreeItemId can = Item("/linux/can");
  // Closed on purpose, so that the check further down shows that the open command expanded it.
  Tree()->Collapse(can);
  Select({"/linux/types.h", "/linux/fs.h", "/linux/can"});
  // Files go to the host and folders are expanded. types.h was selected first, and still fs.h is
  // opened first.
  Command(qmDirCtrl::ID_OPEN);
  // In the tree's order.
  EXPECT_EQ(recorder.calls, (std::vector<wxString>{"document " + W(dir) + "/linux/fs.h",
                                                     "document " + W(dir) + "/linux/types.h"}));
  EXPECT_TRUE(Tree()->IsExpanded(can));
  // Return does the same; an open folder stays open.
  recorder.calls.clear();
  Select({"/linux/can", "/linux/fs.h"});
  wxKeyEvent key(wxEVT_KEY_DOWN);
  // Filled in directly, since the key event offers no function to set it.
  key.m_keyCode = WXK_RETURN;
  Tree()->GetEventHandler()->ProcessEvent(key);
  EXPECT_EQ(recorder.calls, std::vector<wxString>{"document " + W(dir) + "/linux/fs.h"});
  // For a folder, opening is not a toggle: can was already expanded and must not be closed.
  EXPECT_TRUE(Tree()->IsExpanded(can));
  recorder.calls.clear();
  Select({"/linux/can", "/linux/fs.h"});
  Command(qmDirCtrl::ID_OPEN_DEFAULT);
  // The folder in the selection is passed over here; the file alone is handed on.
  EXPECT_EQ(recorder.calls, std::vector<wxString>{"default " + W(dir) + "/linux/fs.h"});
  // Refresh reads a folder changed on disk again.
  qmtest::WriteFile(dir + "/linux/can/added.h", "x");
  Menu({"/linux/can"}, "/linux/can");
  // The folder is open already, so the lookup does not read it again, and the new file is missing
  // until the refresh.
  EXPECT_FALSE(Item("/linux/can/added.h").IsOk());
  Command(qmDirCtrl::ID_REFRESH);
  EXPECT_TRUE(Item("/linux/can/added.h").IsOk());
}

// The centre of an item's label in tree coordinates.
wxPoint LabelCentre(wxTreeCtrl* tree, const wxTreeItemId& item) {
  // Scrolls first, because an item out of view has no usable rectangle, and the point is to lie on
  // the visible label.
  tree->EnsureVisible(item);
  wxRect rect;
  tree->GetBoundingRect(item, rect, true);
  return wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
}

TEST_F(FileTreeCommandsTest, ToolTipsNameTheItemUnderThePointer) {
  // The three sizes sit at the limits of the text: 1023 is the last one given in bytes, 1024 the
  // first in KB, and 5 MB plus 300 KB is 5 + 300/1024 = 5.29, shown as 5.3 MB.
  qmtest::WriteFile(dir + "/linux/tip1023.txt", std::string(1023, 'a'));
  qmtest::WriteFile(dir + "/linux/tip1024.txt", std::string(1024, 'b'));
  qmtest::WriteFile(dir + "/linux/tip5M.txt", std::string(5 * 1024 * 1024 + 300 * 1024, 'c'));
  // The files were written after the pane was made, so the tree is built again to contain them.
  // Items taken from the old tree would be invalid after this.
  pane->ReCreateTree();
  struct Case {
    std::string rel;
    std::vector<wxString> lines;  // the size line; a file's date line follows it
  } cases[] = {{"/linux/tip1023.txt", {"Size: 1023 bytes"}},
               {"/linux/tip1024.txt", {"Size: 1.0 KB"}},
               {"/linux/tip5M.txt", {"Size: 5.3 MB"}},
               {"/linux/can", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rel);
    const wxTreeItemId item = Item(c.rel);
    ASSERT_TRUE(item.IsOk());
    // The second argument says whether the left button is down; the check at the end of the loop
    // passes true and gets no tip at the same place.
    const qmToolTipText tip = pane->ToolTipAt(LabelCentre(Tree(), item), false);
    EXPECT_EQ(tip.title, W(dir + c.rel));
    EXPECT_TRUE(tip.image.IsOk());
    if (c.lines.empty()) {
      EXPECT_TRUE(tip.lines.empty());  // a folder: its path and picture alone
      continue;
    }
    ASSERT_EQ(tip.lines.size(), 2u);
    EXPECT_EQ(tip.lines[0], c.lines[0]);
    EXPECT_TRUE(tip.lines[1].StartsWith("Date Modified: ")) << tip.lines[1];
    // The date depends on when the test runs, so it is enough that some text follows the label.
    EXPECT_GT(tip.lines[1].length(), wxString("Date Modified: ").length());
    // Nothing while the left button is held.
    EXPECT_FALSE(pane->ToolTipAt(LabelCentre(Tree(), item), true));
  }
  // Nothing over a folder's expand button, nor over no item.
  const wxTreeItemId can = Item("/linux/can");
  const wxPoint centre = LabelCentre(Tree(), can);
  wxPoint button(-1, -1);
  // Where the button sits depends on indentation and theme, so it is searched pixel by pixel along
  // the row's middle line, from the left edge to the label, until the hit test names the button of
  // this very folder.
  for (int x = 0; x < centre.x && button.x < 0; ++x) {
    int flags = 0;
    if (Tree()->HitTest(wxPoint(x, centre.y), flags) == can && (flags & wxTREE_HITTEST_ONITEMBUTTON))
      button = wxPoint(x, centre.y);
  }
  ASSERT_GE(button.x, 0) << "no expand button found left of the folder's label";
  EXPECT_FALSE(pane->ToolTipAt(button, false));
  // Above the top edge of the tree, where there is no item.
  EXPECT_FALSE(pane->ToolTipAt(wxPoint(5, -5), false));
  // The tree's own item tooltip never shows beside the pane's.
  wxTreeEvent request(wxEVT_TREE_ITEM_GETTOOLTIP, Tree(), can);
  // The event starts out allowed, so the result after processing can only come from a handler's
  // veto.
  ASSERT_TRUE(request.IsAllowed());
  Tree()->GetEventHandler()->ProcessEvent(request);
  EXPECT_FALSE(request.IsAllowed());
}

TEST_F(FileTreeCommandsTest, ThePanesUpdateAppliesTheShowHiddenFlag) {
  // Two states are compared here: the flag the pane keeps and what the tree really shows. Normally
  // they agree; the test drives them apart and then watches which update joins them again.
  const bool flag = pane->GetShowHiddenFlag();
  // The tree was told otherwise behind the pane's back: the pane's own update puts it back.
  pane->ShowHidden(!flag);
  ASSERT_EQ(pane->GetShowHidden(), !flag);
  struct Case {
    int id;
    bool skipped;
    bool applied;
  } cases[] = {{qmDirCtrl::ID_SET_FILTERS, false, false}, {4711, true, false}, {1002, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    wxUpdateUIEvent update(c.id);
    update.SetEventObject(pane);
    pane->GetEventHandler()->ProcessEvent(update);
    EXPECT_EQ(update.GetSkipped(), c.skipped);
    EXPECT_EQ(pane->GetShowHidden(), c.applied ? flag : !flag);
  }
}

TEST_F(FileTreeCommandsTest, SetFiltersStoresTheDialogsListAndShowsIt) {
  // Runs inside the button click, while the dialog exists, and does what a user would: choose the
  // second row, change the pattern and press OK.
  recorder.filterAnswer = [](dlgSetFilters& dialog) {
    EXPECT_EQ(dialog.GetId(), 10597);
    EXPECT_EQ(dialog.GetTitle(), "Set Filters");
    EXPECT_EQ(dialog.list->GetItemCount(), 2);
    dialog.currentRow = 1;
    // SetValue sends a text event, and that is how the new pattern reaches the current row. With
    // currentRow still at -1 no row would change.
    dialog.filter->SetValue("*.h;*.c");
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    dialog.OnOkClick(ok);
    return wxID_OK;
  };
  // The second filter is chosen in both the themed list and the pane, to see that the choice
  // survives when the list is filled again with the new texts.
  pane->GetThemedFilterList()->SetSelection(1);
  pane->SetFilterIndex(1);
  wxCommandEvent click(wxEVT_BUTTON, pane->GetFilterButton()->GetId());
  click.SetEventObject(pane->GetFilterButton());
  pane->GetFilterButton()->GetEventHandler()->ProcessEvent(click);
  // The bracket in the description is made anew from the pattern: "Headers (*.h)" with the pattern
  // "*.h;*.c" becomes "Headers (*.h;*.c)".
  EXPECT_EQ(qmConfig::Instance()->explorerFilter, "All files (*)|*|Headers (*.h;*.c)|*.h;*.c");
  EXPECT_EQ(pane->GetFilter(), qmConfig::Instance()->explorerFilter);
  EXPECT_EQ(pane->GetThemedFilterList()->GetSelection(), 1);
  EXPECT_EQ(pane->GetThemedFilterList()->GetString(1), "Headers (*.h;*.c)");
  // Cancel changes nothing.
  recorder.filterAnswer = [](dlgSetFilters&) { return wxID_CANCEL; };
  // This time through the menu command instead of the button, so both ways to the dialog are used.
  Command(qmDirCtrl::ID_SET_FILTERS);
  EXPECT_EQ(qmConfig::Instance()->explorerFilter, "All files (*)|*|Headers (*.h;*.c)|*.h;*.c");
}

// ---- the filter list dialog ----

class FilterListDialogTest : public ::testing::Test {
 protected:
  wxFrame* parent = nullptr;
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", qmtest::MakeTempDir("filterconfig").c_str(), 1);
    qmConfig::Init("", "");
    parent = new wxFrame(nullptr, wxID_ANY, "filters");
    parent->Show();
  }
  void TearDown() override {
    parent->Destroy();
    qmtest::Settle(50);
    qmConfig::Cleanup();
  }
  // One text per row, description and pattern joined by an equals sign, so that a list of rows can
  // be compared and printed at once.
  static std::vector<wxString> Rows(dlgSetFilters& dialog) {
    std::vector<wxString> rows;
    for (long row = 0; row < dialog.list->GetItemCount(); ++row)
      rows.push_back(dialog.list->GetItemText(row, 0) + "=" + dialog.list->GetItemText(row, 1));
    return rows;
  }
  // Calls the OK handler directly, as the dialog is never run modally here, and returns the string
  // it built from the rows.
  static wxString Ok(dlgSetFilters& dialog) {
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    dialog.OnOkClick(ok);
    return dialog.filterString;
  }
  static void Click(dlgSetFilters& dialog, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    // The click goes through the dialog's event handling by its id, so the link between button and
    // handler is tested as well.
    click.SetEventObject(dialog.FindWindow(id));
    dialog.GetEventHandler()->ProcessEvent(click);
  }
};

TEST_F(FilterListDialogTest, StringsBecomeRowsAndGoBack) {
  struct Case {
    // The string is read in pairs split at the bars, and the last bracket of a description is cut
    // off for the row. "a (b (c)|*.a|(|" gives the row "a (b" with "*.a" and a second row with
    // nothing in it.
    const char* given;
    std::vector<wxString> rows;
    // Rows without a pattern are left out, so "Last" disappears; if no row remains, the all-files
    // entry is stored. Outer spaces stay in the rows but are trimmed here: "  Padded" and "  *.c
    // " become "Padded (*.c)|*.c".
    const char* stored;
  } cases[] = {
      {"BMP files (*.bmp)|*.bmp|ICO files (*.ico)|*.ico", {"BMP files=*.bmp", "ICO files=*.ico"},
       "BMP files (*.bmp)|*.bmp|ICO files (*.ico)|*.ico"},
      {"PNG files (*.png)|*.png|Last (*.x)", {"PNG files=*.png", "Last="}, "PNG files (*.png)|*.png"},
      {"", {}, "All files (*)|*"},
      {"Plain  |*.txt", {"Plain  =*.txt"}, "Plain (*.txt)|*.txt"},
      {"  Padded (*.c) |  *.c  ", {"  Padded=  *.c  "}, "Padded (*.c)|*.c"},
      // Malformed: what can be read is read; nothing is invented.
      {"|||", {"=", "="}, "All files (*)|*"},
      {"a (b (c)|*.a|(|", {"a (b=*.a", "="}, "a (b (*.a)|*.a"},
      {"no pattern", {"no pattern="}, "All files (*)|*"},
      {")(|x", {")=x"}, ") (x)|x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    dlgSetFilters dialog(parent, c.given);
    EXPECT_EQ(Rows(dialog), c.rows);
    EXPECT_EQ(dialog.currentRow, -1);
    EXPECT_EQ(Ok(dialog), c.stored);
    // The OK handler leaves the result in two places, the dialog's own string and the
    // configuration, and both must agree.
    EXPECT_EQ(qmConfig::Instance()->explorerFilter, c.stored);
  }
}

TEST_F(FilterListDialogTest, RowsAreAddedEditedAndDeleted) {
  // A text no filter list would give, so any write to the configuration before OK is noticed.
  qmConfig::Instance()->explorerFilter = "before";
  dlgSetFilters dialog(parent, "Text (*.txt)|*.txt|C (*.c)|*.c");
  // Typed with no row current: the new row takes the texts.
  dialog.description->SetValue("Headers");
  dialog.filter->SetValue("*.h");
  // The texts sent change events, but with no current row they go nowhere and both rows stay as
  // they were.
  EXPECT_EQ(Rows(dialog), (std::vector<wxString>{"Text=*.txt", "C=*.c"}));
  Click(dialog, dlgSetFilters::ID_NEW_FILTER);
  // The new row becomes the current one, so from here on typing in the fields edits row 2.
  EXPECT_EQ(dialog.currentRow, 2);
  EXPECT_EQ(Rows(dialog), (std::vector<wxString>{"Text=*.txt", "C=*.c", "Headers=*.h"}));
  // With a row current, the next new row starts empty and the fields edit it.
  Click(dialog, dlgSetFilters::ID_NEW_FILTER);
  EXPECT_EQ(dialog.currentRow, 3);
  EXPECT_EQ(dialog.description->GetValue(), "");
  dialog.description->SetValue("Make");
  dialog.filter->SetValue("Makefile");
  // Choosing a row loads it into the fields, and edits go to that row only.
  dialog.list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  wxListEvent chosen(wxEVT_LIST_ITEM_SELECTED, dlgSetFilters::ID_FILTER_LIST);
  // The event is sent by hand with its row filled in, so the dialog's handler runs whether or not
  // the state change above caused an event of its own.
  chosen.m_itemIndex = 0;
  dialog.GetEventHandler()->ProcessEvent(chosen);
  EXPECT_EQ(dialog.description->GetValue(), "Text");
  EXPECT_EQ(dialog.filter->GetValue(), "*.txt");
  dialog.filter->SetValue("*.txt;*.text");
  // "Make" is still complete: filling the fields with the texts of row 0 also changes them, and
  // this must not be written into row 3, which was current until then.
  EXPECT_EQ(Rows(dialog), (std::vector<wxString>{"Text=*.txt;*.text", "C=*.c", "Headers=*.h", "Make=Makefile"}));
  // Deleting the last row makes the one before current.
  dialog.currentRow = 3;
  Click(dialog, dlgSetFilters::ID_DELETE_FILTER);
  EXPECT_EQ(dialog.currentRow, 2);
  EXPECT_EQ(dialog.description->GetValue(), "Headers");
  EXPECT_EQ(qmConfig::Instance()->explorerFilter, "before");  // nothing stored before OK
  EXPECT_EQ(Ok(dialog), "Text (*.txt;*.text)|*.txt;*.text|C (*.c)|*.c|Headers (*.h)|*.h");
  // Every row deleted: the all-files entry, and the fields keep their texts.
  dlgSetFilters empty(parent, "One (*.1)|*.1");
  empty.currentRow = 0;
  Click(empty, dlgSetFilters::ID_DELETE_FILTER);
  // No row is left to move to, so the index returns to the value for none, and a further click on
  // delete has to cope with that.
  EXPECT_EQ(empty.currentRow, -1);
  EXPECT_EQ(empty.list->GetItemCount(), 0);
  Click(empty, dlgSetFilters::ID_DELETE_FILTER);  // nothing left to delete
  EXPECT_EQ(Ok(empty), "All files (*)|*");
}

}  // namespace
