// The places pane: the places list's listing, order, column widths and context menu, its file
// commands on copied files in a folder of the test's own, and the main window's "Places" page
// with its split, tree commands and close.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <wx/filename.h>
#include <wx/dirctrl.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "MainWindowHost.h"
#include "QmTest.h"
#include "commandid.h"
#include "korContainers.h"
#include "placeListCtrl.h"
#include "qmConfig.h"
#include "qmDirCtrl.h"
#include "qmDocManager.h"
#include "qmEventTypes.h"
#include "qmMain.h"
#include "qmOpenDocCtrl.h"
#include "qmPlacesPanel.h"
#include "qmTreeCtrl.h"

namespace {

// Records what the list asks of the editor and answers its questions.
struct PlacesHost : placeListCtrl::Host {
  std::vector<wxString> calls;
  std::vector<wxString> messages;
  int answer = wxYES;
  std::vector<wxString> menu;  // the entries of the last menu, "-" for a separator
  void OpenDocument(const wxString& path) override { calls.push_back("document " + path); }
  void OpenProject(const wxString& path) override { calls.push_back("project " + path); }
  bool OpenInDefaultApplication(const wxString& path) override {
    calls.push_back("default " + path);
    return true;
  }
  int Message(wxWindow*, const wxString& text, const wxString& caption, long) override {
    messages.push_back(caption + ": " + text);
    return answer;
  }
  void ShowMenu(placeListCtrl&, wxMenu& shown) override {
    menu.clear();
    for (wxMenuItem* item : shown.GetMenuItems()) menu.push_back(item->IsSeparator() ? "-" : item->GetItemLabelText());
  }
  void FileTreeCommand(int command, const wxString& path) override {
    calls.push_back(wxString::Format("tree %d ", command) + path);
  }
};

std::string Copy(const std::string& from, const std::string& to) {
  qmtest::WriteFile(to, qmtest::ReadFile(from));
  return to;
}

class PlacesListTest : public ::testing::Test {
 protected:
  wxFrame* host = nullptr;
  placeListCtrl* list = nullptr;
  PlacesHost recorder;
  std::string dir;

  void SetUp() override {
    setenv("XDG_CONFIG_HOME", qmtest::MakeTempDir("placesconfig").c_str(), 1);
    qmConfig::Init("", "");
    placeListCtrl::SetHost(&recorder);
    dir = qmtest::MakeTempDir("places");
    host = new wxFrame(nullptr, wxID_ANY, "places", wxDefaultPosition, wxSize(600, 400));
    list = new placeListCtrl(2, host, wxID_ANY);
    host->Show();
    list->SetColumn();
  }
  void TearDown() override {
    placeListCtrl::SetHost(nullptr);
    host->Destroy();
    qmtest::Settle(50);
    qmConfig::Cleanup();
  }
  std::vector<wxString> Names() {
    std::vector<wxString> names;
    for (long row = 0; row < list->GetItemCount(); ++row) names.push_back(list->GetItemText(row));
    return names;
  }
  long Row(const wxString& name) {
    for (long row = 0; row < list->GetItemCount(); ++row)
      if (list->GetItemText(row) == name) return row;
    return -1;
  }
  void Select(const std::vector<wxString>& names) {
    for (long row = 0; row < list->GetItemCount(); ++row) list->SetItemState(row, 0, wxLIST_STATE_SELECTED);
    for (const wxString& name : names) list->SetItemState(Row(name), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  }
  void Command(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    list->GetEventHandler()->ProcessEvent(event);
  }
  // The menu over the selection, as a right click shows it; the selection it captured.
  std::vector<wxString> Menu(const std::vector<wxString>& names) {
    Select(names);
    recorder.menu = {"(none)"};
    wxMouseEvent up(wxEVT_RIGHT_UP);
    list->GetEventHandler()->ProcessEvent(up);
    return recorder.menu;
  }
  void Click(int column) {
    wxListEvent click(wxEVT_LIST_COL_CLICK, list->GetId());
    click.m_col = column;
    list->GetEventHandler()->ProcessEvent(click);
  }
  // Ends a name edit of the row as the list's editor would.
  bool EndEdit(const wxString& name, const wxString& label) {
    wxListEvent edit(wxEVT_LIST_END_LABEL_EDIT, list->GetId());
    edit.m_itemIndex = Row(name);
    edit.m_item.SetText(label);
    list->GetEventHandler()->ProcessEvent(edit);
    return edit.IsAllowed();
  }
  wxString W(const std::string& s) { return wxString::FromUTF8(s); }
};

TEST_F(PlacesListTest, ListingPutsFoldersFirstFiltersAndFollowsColumnClicks) {
  Copy("/usr/share/common-licenses/GPL-3", dir + "/b.txt");
  Copy("/usr/include/stdio.h", dir + "/A.txt");
  Copy("/usr/include/errno.h", dir + "/.hidden");
  Copy("/usr/include/stdlib.h", dir + "/y.TXT");
  qmtest::WriteFile(dir + "/z.c", std::string(1024, 'x'));
  qmtest::WriteFile(dir + "/small", std::string(1023, 'x'));
  mkdir((dir + "/sub").c_str(), 0755);
  struct Case {
    bool hidden;
    const char* filter;
    std::vector<wxString> rows;
  } cases[] = {
      {false, "", {"..", "sub", "A.txt", "b.txt", "small", "y.TXT", "z.c"}},
      {true, "", {"..", "sub", ".hidden", "A.txt", "b.txt", "small", "y.TXT", "z.c"}},
      {false, "*.txt;*.TXT", {"..", "sub", "A.txt", "b.txt", "y.TXT"}},
      {false, "*", {"..", "sub", "A.txt", "b.txt", "small", "y.TXT", "z.c"}},
  };
  for (const Case& c : cases) {
    qmConfig::Instance()->explorerShowHiddenFiles = c.hidden;
    list->ListingDirectory(W(dir), c.filter, false);
    EXPECT_EQ(Names(), c.rows) << c.filter << " hidden " << c.hidden;
  }
  qmConfig::Instance()->explorerShowHiddenFiles = false;
  list->ListingDirectory(W(dir), "", true);
  EXPECT_EQ(list->GetItemText(Row("small"), placeListCtrl::COL_SIZE), "1023 bytes");
  EXPECT_EQ(list->GetItemText(Row("z.c"), placeListCtrl::COL_SIZE), "1.0 KB");
  EXPECT_EQ(list->GetItemText(Row("sub"), placeListCtrl::COL_TYPE), "Folder");
  EXPECT_EQ(list->GetItemText(Row("z.c"), placeListCtrl::COL_TYPE), "File");
  EXPECT_EQ(list->GetItemText(Row(".."), placeListCtrl::COL_TYPE), "");
  EXPECT_EQ(list->GetItemText(Row("sub"), placeListCtrl::COL_FULLPATH), " " + W(dir) + "/sub");
  // Each row's icon comes from the shared file-icon table: folders, by extension, plain files.
  EXPECT_EQ(list->GetImageList(wxIMAGE_LIST_SMALL), wxTheFileIconsTable->GetSmallImageList());
  const auto icon = [this](const wxString& name) {
    wxListItem item;
    item.SetId(Row(name));
    item.SetMask(wxLIST_MASK_IMAGE);
    return list->GetItem(item) ? item.GetImage() : -2;
  };
  EXPECT_EQ(icon("sub"), wxFileIconsTable::folder);
  EXPECT_EQ(icon("z.c"), wxTheFileIconsTable->GetIconID("c"));
  EXPECT_EQ(icon("small"), wxFileIconsTable::file);
  // Name descending, then ascending again; Size ascending puts the files by size.
  Click(placeListCtrl::COL_NAME);
  EXPECT_EQ(Names(), (std::vector<wxString>{"..", "sub", "z.c", "y.TXT", "small", "b.txt", "A.txt"}));
  Click(placeListCtrl::COL_NAME);
  EXPECT_EQ(list->GetSortOrder(), 0);
  Click(placeListCtrl::COL_TYPE);
  EXPECT_EQ(list->GetSortOrder(), 0);
  Click(placeListCtrl::COL_SIZE);
  EXPECT_EQ(Names(), (std::vector<wxString>{"..", "sub", "small", "z.c", "A.txt", "b.txt", "y.TXT"}));
  EXPECT_TRUE(list->GetRefreshTree());  // a re-listing passes the stored flag on
  // The root's sub-folders read with one separator.
  list->ListingDirectory("/", "", false);
  EXPECT_EQ(list->GetItemText(Row("usr"), placeListCtrl::COL_FULLPATH), " /usr");
}

TEST_F(PlacesListTest, ColumnWidthsComeFromTheSettingsAndGoBack) {
  const int date = list->GetColumnWidth(placeListCtrl::COL_DATE);
  qmConfig::Instance()->placeListsColumnsWidth = wxSplit("150", '|');
  list->LoadSettings();
  EXPECT_EQ(list->GetColumnWidth(placeListCtrl::COL_NAME), 150);
  EXPECT_EQ(list->GetColumnWidth(placeListCtrl::COL_DATE), date);
  qmConfig::Instance()->placeListsColumnsWidth = wxSplit("90|80|70|60|50", '|');
  list->LoadSettings();
  EXPECT_EQ(list->GetColumnWidth(placeListCtrl::COL_SIZE), 60);
  EXPECT_EQ(list->GetColumnWidth(placeListCtrl::COL_FULLPATH), 0);  // the hidden column stays hidden
  list->SetColumnWidth(placeListCtrl::COL_TYPE, 44);
  list->SetSettings();
  EXPECT_EQ(qmConfig::Instance()->placeListsColumnsWidth, wxSplit("90|80|44|60|0", '|'));
}

TEST_F(PlacesListTest, ContextMenuFollowsTheSelection) {
  Copy("/usr/include/stdio.h", dir + "/one.h");
  Copy("/usr/include/errno.h", dir + "/two.h");
  mkdir((dir + "/sub").c_str(), 0755);
  list->ListingDirectory(W(dir), "", false);
  const std::vector<wxString> folderMenu = {"Refresh", "-", "Open Directory", "-", "Rename Directory",
                                            "Delete Directory", "-", "New Files", "New Folder", "-",
                                            "Change open file path to this folder"};
  struct Case {
    std::vector<wxString> selected;
    int usage;
    std::vector<wxString> menu;
  } cases[] = {
      {{}, 0, {"New Files", "New Folder"}},
      {{"sub"}, 0, folderMenu},
      {{"sub"}, 1, std::vector<wxString>(folderMenu.begin(), folderMenu.end() - 2)},
      {{"one.h"},
       0,
       {"Open File", "Open File in Default Application", "-", "Rename File", "Delete File", "-", "New Files",
        "New Folder", "-", "Change open file path to this file"}},
      {{"one.h", "two.h"},
       0,
       {"Open Files", "Open Files in Default Application", "-", "Delete Files", "-", "New Files", "New Folder"}},
      {{"sub", "one.h"},
       0,
       {"Refresh", "-", "Open Files/Directories", "-", "Delete Files/Directories", "-", "New Files", "New Folder"}},
      {{"..", "one.h"}, 0, {"(none)"}},
  };
  for (const Case& c : cases) {
    qmConfig::Instance()->directoryUsage = c.usage;
    EXPECT_EQ(Menu(c.selected), c.menu) << (c.selected.empty() ? wxString("nothing") : c.selected[0]);
  }
}

TEST_F(PlacesListTest, FileCommandsWorkOnCopiedFiles) {
  Copy("/usr/share/common-licenses/GPL-3", dir + "/GPL-3");
  Copy("/usr/include/stdio.h", dir + "/Project.prj");
  mkdir((dir + "/tree").c_str(), 0755);
  mkdir((dir + "/tree/deep").c_str(), 0755);
  Copy("/usr/include/errno.h", dir + "/tree/deep/errno.h");
  mkdir((dir + "/New Folder").c_str(), 0755);
  mkdir((dir + "/New Folder0").c_str(), 0755);
  list->ListingDirectory(W(dir), "", true);

  // New folder and new file take the next free name.
  Menu({});
  Command(placeListCtrl::ID_NEW_FOLDER);
  EXPECT_TRUE(wxDirExists(W(dir + "/New Folder1")));
  Command(placeListCtrl::ID_NEW_FILE);
  Command(placeListCtrl::ID_NEW_FILE);
  EXPECT_EQ(qmtest::ReadFile(dir + "/New File"), "");
  EXPECT_TRUE(wxFileExists(W(dir + "/New File0")));
  wxString name;
  EXPECT_EQ(list->CheckDuplicateDir("", name), "");

  // Open: a project file opens as a document; activating it opens a project.
  Menu({"Project.prj", "GPL-3"});
  recorder.calls.clear();
  Command(placeListCtrl::ID_OPEN);
  Command(placeListCtrl::ID_OPEN_DEFAULT);
  EXPECT_EQ(recorder.calls, (std::vector<wxString>{"document " + W(dir) + "/GPL-3", "document " + W(dir) + "/Project.prj",
                                                   "default " + W(dir) + "/GPL-3", "default " + W(dir) + "/Project.prj"}));
  recorder.calls.clear();
  Select({"Project.prj"});
  wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
  list->GetEventHandler()->ProcessEvent(activate);
  EXPECT_EQ(recorder.calls, (std::vector<wxString>{"project " + W(dir) + "/Project.prj"}));

  // Rename: refused onto an existing folder or a name with a separator, done otherwise.
  EXPECT_FALSE(EndEdit("GPL-3", "tree"));
  EXPECT_FALSE(EndEdit("GPL-3", "tree/GPL-3"));
  EXPECT_FALSE(wxFileExists(W(dir + "/tree/GPL-3")));
  EXPECT_TRUE(EndEdit("GPL-3", "licence.txt"));
  EXPECT_EQ(qmtest::ReadFile(dir + "/licence.txt"), qmtest::ReadFile("/usr/share/common-licenses/GPL-3"));
  EXPECT_EQ(list->GetItemText(Row("GPL-3"), placeListCtrl::COL_FULLPATH), W(dir) + "/licence.txt");

  // Delete: "No" keeps everything; "Yes" takes the folder with all it holds after one question.
  list->ListingDirectory(W(dir), "", true);
  Menu({"tree"});
  recorder.answer = wxNO;
  Command(placeListCtrl::ID_DELETE);
  EXPECT_TRUE(wxFileExists(W(dir + "/tree/deep/errno.h")));
  recorder.answer = wxYES;
  recorder.messages.clear();
  recorder.calls.clear();
  Command(placeListCtrl::ID_DELETE);
  EXPECT_FALSE(wxDirExists(W(dir + "/tree")));
  EXPECT_EQ(recorder.messages, (std::vector<wxString>{
                                   "Confirm deleting folder: Do you really want to delete folder tree and everything "
                                   "that it contains?"}));
  EXPECT_EQ(recorder.calls, (std::vector<wxString>{"tree 2 " + W(dir)}));
  EXPECT_EQ(Row("tree"), -1);
  Menu({"licence.txt", "New File"});
  Command(placeListCtrl::ID_DELETE);
  EXPECT_FALSE(wxFileExists(W(dir + "/licence.txt")));
  EXPECT_FALSE(wxFileExists(W(dir + "/New File")));
  EXPECT_TRUE(wxFileExists(W(dir + "/New File0")));
  EXPECT_TRUE(wxFileExists(W(dir + "/Project.prj")));
}

TEST_F(PlacesListTest, DeletingRemovesALinkNotWhatItPointsTo) {
  // A link to a folder outside, selected itself and inside a deleted folder.
  const std::string outside = qmtest::MakeTempDir("placesoutside");
  Copy("/usr/include/stdio.h", outside + "/kept.h");
  ASSERT_EQ(symlink(outside.c_str(), (dir + "/link").c_str()), 0);
  mkdir((dir + "/holder").c_str(), 0755);
  ASSERT_EQ(symlink(outside.c_str(), (dir + "/holder/inner").c_str()), 0);
  list->ListingDirectory(W(dir), "", false);
  for (const char* name : {"link", "holder"}) {
    Menu({name});
    Command(placeListCtrl::ID_DELETE);
    EXPECT_FALSE(wxFileName::Exists(W(dir + "/" + name), wxFILE_EXISTS_SYMLINK | wxFILE_EXISTS_NO_FOLLOW)) << name;
    EXPECT_EQ(qmtest::ReadFile(outside + "/kept.h"), qmtest::ReadFile("/usr/include/stdio.h")) << name;
  }
}

TEST_F(PlacesListTest, AMissingFolderChangesNothing) {
  Copy("/usr/include/stdio.h", dir + "/stdio.h");
  mkdir((dir + "/gone").c_str(), 0755);
  list->ListingDirectory(W(dir), "", false);
  // Listing a folder that is not there leaves the list empty and its folder as it was.
  list->ListingDirectory(W(dir + "/missing"), "", false);
  EXPECT_EQ(list->GetItemCount(), 0);
  EXPECT_EQ(list->GetCurrentDir(), W(dir));
  list->ListingDirectory(W(dir), "", false);
  // A folder removed since the listing: nothing is asked and nothing removed.
  Menu({"gone"});
  rmdir((dir + "/gone").c_str());
  recorder.messages.clear();
  Command(placeListCtrl::ID_DELETE);
  EXPECT_TRUE(recorder.messages.empty());
  EXPECT_EQ(qmtest::DirEntries(dir), (std::vector<std::string>{"stdio.h"}));
  EXPECT_EQ(Names(), (std::vector<wxString>{"..", "stdio.h"}));
}

TEST_F(PlacesListTest, ACopiedHeaderFolderListsEveryEntryOnce) {
  // A copy of a real header folder, with a name that is not UTF-8 among them.
  const std::string copy = dir + "/linux";
  ASSERT_EQ(system(("cp -r /usr/include/linux " + copy).c_str()), 0);
  qmtest::WriteFile(copy + "/bad\xff.h", "x\n");
  const std::vector<std::string> entries = qmtest::DirEntries(copy);
  list->ListingDirectory(W(copy), "", false);
  ASSERT_EQ(static_cast<size_t>(list->GetItemCount()), entries.size() + 1);  // and ".."
  bool files = false;
  for (long row = 1; row < list->GetItemCount(); ++row) {
    const bool folder = list->GetItemText(row, placeListCtrl::COL_TYPE) == "Folder";
    EXPECT_FALSE(folder && files) << list->GetItemText(row);  // folders come first
    files = files || !folder;
    if (row > 1 && list->GetItemText(row - 1, placeListCtrl::COL_TYPE) == list->GetItemText(row, placeListCtrl::COL_TYPE))
      EXPECT_LE(list->GetItemText(row - 1).CmpNoCase(list->GetItemText(row)), 0) << list->GetItemText(row);
  }
  // Deleting the odd name removes that file alone.
  const long odd = Row(wxString("bad\xff.h", *wxConvFileName));
  ASSERT_GE(odd, 0);
  Menu({list->GetItemText(odd)});
  Command(placeListCtrl::ID_DELETE);
  std::vector<std::string> left = entries;
  left.erase(std::find(left.begin(), left.end(), std::string("bad\xff.h")));
  EXPECT_EQ(qmtest::DirEntries(copy), left);
}

// ---- the main window's page ----

class PlacesMainWindowTest : public qmtest::MainWindowFixture {};

TEST_F(PlacesMainWindowTest, ThePlacesPageShowsTheStoredFolderSplitsAndIsStoredAtClose) {
  const std::string dir = qmtest::MakeTempDir("placesmain");
  mkdir((dir + "/sub").c_str(), 0755);
  const std::string file = Copy("/usr/include/stdio.h", dir + "/sub/stdio.h");
  qmConfig* config = qmConfig::Instance();
  config->explorerFolder = wxString::FromUTF8(dir);
  config->placesSplit = true;
  config->placeListsColumnsWidth = wxSplit("111|80|70|60|0", '|');
  ASSERT_NE(Open(), nullptr);
  qmPlacesPanel* pane = frame->GetPlacesPanel();
  ASSERT_NE(pane, nullptr);
  korThemes::korAuiNotebook* workspace = frame->GetWorkspace();
  const int page = workspace->GetPageIndex(pane);
  ASSERT_NE(page, wxNOT_FOUND);
  EXPECT_EQ(workspace->GetPageText(page), "Places");
  EXPECT_EQ(pane->GetDirCtrl()->GetId(), 1002);
  EXPECT_EQ(config->explorerFilter, "All files (*)|*");
  placeListCtrl* list = pane->GetPlacesListCtrl();
  EXPECT_EQ(list->GetCurrentDir(), wxString::FromUTF8(dir));
  EXPECT_EQ(list->GetColumnWidth(0), 111);
  EXPECT_TRUE(pane->GetSplitter()->IsSplit());
  EXPECT_EQ(pane->GetDirCtrl()->GetPath(), wxString::FromUTF8(dir));

  // The split command follows the setting.
  config->placesSplit = false;
  wxCommandEvent unsplit(qmEVT_PLACESPLIT, -1);
  frame->GetEventHandler()->ProcessEvent(unsplit);
  EXPECT_FALSE(pane->GetSplitter()->IsSplit());
  config->placesSplit = true;
  wxCommandEvent split(qmEVT_PLACESPLIT, -1);
  frame->GetEventHandler()->ProcessEvent(split);
  EXPECT_TRUE(pane->GetSplitter()->IsSplit());

  // The list's "select in the tree" reaches the tree.
  frame->SelectDirCtrlCmd(1, wxString::FromUTF8(dir + "/sub"));
  EXPECT_EQ(pane->GetDirCtrl()->GetPath(), wxString::FromUTF8(dir + "/sub"));

  // "Change Places to this file path" opens the tree down to the document's file; the split
  // button makes the tree list files again.
  pane->GetDirCtrl()->ToggleSplit();
  EXPECT_FALSE(config->placesSplit);
  qmtest::Settle(50);
  EXPECT_FALSE(pane->GetSplitter()->IsSplit());
  qmDocument* doc = qmtest::OpenThroughWindow(*frame, *manager, file);
  ASSERT_NE(doc, nullptr);
  pane->GetDirCtrl()->SetPath(wxString::FromUTF8(dir));
  wxCommandEvent places(wxEVT_MENU, ID_CHANGE_PLACES_TOTHISFILEPATH);
  frame->GetEventHandler()->ProcessEvent(places);
  EXPECT_EQ(pane->GetDirCtrl()->GetPath().ToStdString(), file);
  // The same from the open documents tree's menu.
  pane->GetDirCtrl()->SetPath(wxString::FromUTF8(dir));
  qmTreeCtrl* docs = frame->GetOpenDocPane()->GetTree();
  wxTreeItemIdValue cookie;
  for (wxTreeItemId item = docs->GetFirstChild(docs->GetRootItem(), cookie); item.IsOk();
       item = docs->GetNextChild(docs->GetRootItem(), cookie))
    if (docs->GetItemText(item) == "stdio.h") docs->SelectItem(item);
  docs->RunCommand(qmTREE_CMD_DOC_PLACES_PATH);
  EXPECT_EQ(pane->GetDirCtrl()->GetPath().ToStdString(), file);

  // The close stores the widths and the tree's state.
  list->SetColumnWidth(0, 123);
  frame->SavePlaceList();
  EXPECT_EQ(config->placeListsColumnsWidth, wxSplit("123|80|70|60|0", '|'));
  qmPlacesTreeValues values;
  ASSERT_TRUE(frame->GetPlacesTreeValues(values));
  EXPECT_EQ(values.folder.ToStdString(), file);
  EXPECT_EQ(values.filter, "All files (*)|*");
}

// A start shows one page of the side notebook: the places page's tree and list, which read the
// file system and the desktop's file types, are made when the page first shows or when a
// command needs the tree, and are then as a pane made at once would be.
TEST_F(PlacesMainWindowTest, ThePlacesTreeIsMadeWhenItsPageShowsOrACommandNeedsIt) {
  const std::string dir = qmtest::MakeTempDir("placeslazy");
  mkdir((dir + "/sub").c_str(), 0755);
  const std::string file = Copy("/usr/include/stdio.h", dir + "/sub/stdio.h");
  struct Case {
    const char* what;
    std::function<void(qmMain&, qmPlacesPanel&)> act;
    std::string treePath;  // where the tree stands after the act
  };
  const Case cases[] = {
      {"the page is chosen",
       [](qmMain& main, qmPlacesPanel& pane) {
         korThemes::korAuiNotebook* workspace = main.GetWorkspace();
         workspace->SetSelection(static_cast<size_t>(workspace->GetPageIndex(&pane)));
       },
       dir},
      {"Change Places to this file path",
       [&](qmMain& main, qmPlacesPanel&) {
         qmDocument* doc = qmtest::OpenThroughWindow(main, *manager, file);
         ASSERT_NE(doc, nullptr);
         wxCommandEvent places(wxEVT_MENU, ID_CHANGE_PLACES_TOTHISFILEPATH);
         main.GetEventHandler()->ProcessEvent(places);
       },
       file},
      {"the list's select in the tree", [&](qmMain& main, qmPlacesPanel&) { main.SelectDirCtrlCmd(1, wxString::FromUTF8(dir + "/sub")); },
       dir + "/sub"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qmConfig* config = qmConfig::Instance();
    config->explorerFolder = wxString::FromUTF8(dir);
    config->explorerFilter.clear();
    config->placesSplit = false;  // the tree lists files: a file's path selects the file
    config->activeWorkspacePanel = 0;
    ASSERT_NE(Open(), nullptr);
    qmPlacesPanel* pane = frame->GetPlacesPanel();
    ASSERT_NE(pane, nullptr);
    qmtest::Settle(200);
    EXPECT_FALSE(pane->ControlsBuilt());
    EXPECT_TRUE(pane->GetChildren().empty());
    EXPECT_EQ(config->explorerFilter, "");
    c.act(*frame, *pane);
    // At once, before any paint or idle time: the user never sees the page empty.
    ASSERT_TRUE(pane->ControlsBuilt());
    qmDirCtrl* tree = pane->GetDirCtrl();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetId(), 1002);
    EXPECT_EQ(tree->GetPath().ToStdString(), c.treePath);
    EXPECT_EQ(config->explorerFilter, "All files (*)|*");
    EXPECT_FALSE(pane->GetSplitter()->IsSplit());
    wxTreeCtrl* rows = tree->GetTreeCtrl();
    EXPECT_GT(rows->GetCount(), 1u);
    qmtest::EndMainWindow(manager, frame);
    manager = new qmDocManager;
  }
}

// Unsplit, the places list below the tree is hidden: it is made when the tree's split button
// first splits the pane (and lists the tree's folder at once, with the stored column widths),
// or when it is asked for; a window closed before stores no column widths of a list never made.
TEST_F(PlacesMainWindowTest, TheHiddenPlacesListIsMadeWhenThePaneFirstSplits) {
  const std::string dir = qmtest::MakeTempDir("placeslist");
  mkdir((dir + "/sub").c_str(), 0755);
  Copy("/usr/include/stdio.h", dir + "/a.h");
  qmConfig* config = qmConfig::Instance();
  config->explorerFolder = wxString::FromUTF8(dir);
  config->placesSplit = false;
  config->placeListsColumnsWidth = wxSplit("111|80|70|60|0", '|');
  ASSERT_NE(Open(), nullptr);
  qmPlacesPanel* pane = frame->GetPlacesPanel();
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return pane->ControlsBuilt(); }));
  qmtest::Settle(100);
  EXPECT_FALSE(pane->PlacesListMade());
  EXPECT_FALSE(pane->GetSplitter()->IsSplit());
  frame->SavePlaceList();
  EXPECT_FALSE(pane->PlacesListMade());
  EXPECT_EQ(config->placeListsColumnsWidth, wxSplit("111|80|70|60|0", '|'));

  // The split button: the list is there and filled before the pane splits.
  pane->GetDirCtrl()->ToggleSplit();
  EXPECT_TRUE(config->placesSplit);
  ASSERT_TRUE(pane->PlacesListMade());
  placeListCtrl* list = pane->GetPlacesListCtrl();
  EXPECT_EQ(list->GetCurrentDir(), wxString::FromUTF8(dir));
  ASSERT_EQ(list->GetItemCount(), 3);
  EXPECT_EQ(list->GetItemText(0), "..");
  EXPECT_EQ(list->GetItemText(1), "sub");
  EXPECT_EQ(list->GetItemText(2), "a.h");
  EXPECT_EQ(list->GetColumnWidth(0), 111);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return pane->GetSplitter()->IsSplit(); }));
  EXPECT_EQ(pane->GetSplitter()->GetWindow2(), list->GetParent());
  EXPECT_TRUE(list->IsShownOnScreen());
  EXPECT_GT(list->GetSize().GetHeight(), 20);
  list->SetColumnWidth(0, 123);
  frame->SavePlaceList();
  EXPECT_EQ(config->placeListsColumnsWidth, wxSplit("123|80|70|60|0", '|'));
  qmtest::EndMainWindow(manager, frame);

  // Asked for while unsplit, the list is made and stays hidden.
  manager = new qmDocManager;
  config->placesSplit = false;
  ASSERT_NE(Open(), nullptr);
  pane = frame->GetPlacesPanel();
  ASSERT_NE(pane->GetPlacesListCtrl(), nullptr);
  EXPECT_EQ(pane->GetPlacesListCtrl()->GetColumnWidth(0), 123);
  EXPECT_FALSE(pane->GetSplitter()->IsSplit());
  EXPECT_FALSE(pane->GetPlacesListCtrl()->IsShownOnScreen());
}

// The places page the window opens on is made after the window's first paint; a window closed
// while its tree was never made stores none of the tree's state and leaves its settings as read.
TEST_F(PlacesMainWindowTest, ThePlacesPageOpenedOnIsMadeAfterTheFirstPaintAndANeverMadeOneStoresNothing) {
  const std::string dir = qmtest::MakeTempDir("placesopen");
  qmConfig* config = qmConfig::Instance();
  config->explorerFolder = wxString::FromUTF8(dir);
  config->activeWorkspacePanel = 2;
  frame = qmCreateMainWindow(manager, true);
  ASSERT_NE(frame, nullptr);
  qmPlacesPanel* pane = frame->GetPlacesPanel();
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(frame->GetWorkspace()->GetSelection(), 2);
  EXPECT_FALSE(pane->ControlsBuilt());
  wxTheApp->SetTopWindow(frame);
  qmtest::ShowOnScreen(frame, 400);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return pane->ControlsBuilt(); }));
  EXPECT_EQ(pane->GetDirCtrl()->GetPath(), wxString::FromUTF8(dir));
  EXPECT_GT(pane->GetDirCtrl()->GetTreeCtrl()->GetCount(), 0u);
  qmtest::EndMainWindow(manager, frame);

  // Never shown: nothing of the tree is stored.
  manager = new qmDocManager;
  config->activeWorkspacePanel = 0;
  config->explorerFilter.clear();
  config->firstVisibleExplorerItem = "/kept/first";
  config->explorerHorizontalScrollPosition = 7;
  config->placeListsColumnsWidth = wxSplit("111|80|70|60|0", '|');
  ASSERT_NE(Open(), nullptr);
  pane = frame->GetPlacesPanel();
  qmtest::Settle(100);
  qmPlacesTreeValues values;
  EXPECT_FALSE(frame->GetPlacesTreeValues(values));
  frame->SavePlaceList();
  EXPECT_FALSE(pane->ControlsBuilt());
  EXPECT_EQ(config->explorerFilter, "");
  EXPECT_EQ(config->firstVisibleExplorerItem, "/kept/first");
  EXPECT_EQ(config->explorerHorizontalScrollPosition, 7);
  EXPECT_EQ(config->placeListsColumnsWidth, wxSplit("111|80|70|60|0", '|'));
}

}  // namespace
