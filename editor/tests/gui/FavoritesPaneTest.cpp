// The favourites pane: what it shows of the two stored lists, what it writes back, the group
// field, adding and removing groups and entries, the tree's own menu and double-click, and the
// main window's "Lists" page, its refresh after the favourite files dialog and its close.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/menu.h>

#include <functional>
#include <string>
#include <vector>

#include "FavoriteExp.h"
#include "MainWindowHost.h"
#include "QmTest.h"
#include "commandid.h"
#include "korBitmapButton.h"
#include "korComboBox.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmEventTypes.h"
#include "qmMain.h"
#include "qmTreeCtrl.h"

namespace {

// The configuration keeps its lists as wxArrayString while the tests write theirs as vectors; this
// and FavVec convert between the two, keeping order and duplicates, so the comparisons below are
// sensitive to both.
wxArrayString FavTexts(const std::vector<wxString>& list) {
  wxArrayString out;
  for (const wxString& one : list) out.Add(one);
  return out;
}

std::vector<wxString> FavVec(const wxArrayString& list) { return std::vector<wxString>(list.begin(), list.end()); }

// The tree below its hidden root: one line per item, "kind text", indented by depth.
std::vector<wxString> FavDump(qmTreeCtrl& tree) {
  std::vector<wxString> lines;
  // A std::function rather than a plain lambda, because the walk calls itself by name. The
  // children of the hidden root have depth 0, so a file in a group has depth 1 and gets two
  // leading spaces: "  1012 /a/b.txt".
  std::function<void(const wxTreeItemId&, int)> walk = [&](const wxTreeItemId& parent, int depth) {
    wxTreeItemIdValue cookie;
    // The cookie holds the position among the children of one parent. Every level of the recursion
    // declares its own, so walking a child's branch does not disturb the loop over its siblings.
    for (wxTreeItemId child = tree.GetFirstChild(parent, cookie); child.IsOk(); child = tree.GetNextChild(parent, cookie)) {
      lines.push_back(wxString(' ', depth * 2) + wxString::Format("%d ", tree.GetItemType(child)) + tree.GetItemText(child));
      walk(child, depth + 1);
    }
  };
  walk(tree.GetRootItem(), 0);
  return lines;
}

// Reads the entries of the drop-down list, not the text typed in the field, so typing alone does
// not change the result.
std::vector<wxString> FavFieldNames(FavoriteExp& pane) {
  std::vector<wxString> names;
  for (unsigned i = 0; i < pane.GetGroupField()->GetCount(); ++i) names.push_back(pane.GetGroupField()->GetString(i));
  return names;
}

// Looks at the direct children alone and compares with case; the first match wins. An invalid id
// comes back when nothing matches, which is what the IsOk checks of the callers test.
wxTreeItemId FavChild(qmTreeCtrl& tree, const wxTreeItemId& parent, const wxString& text) {
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = tree.GetFirstChild(parent, cookie); child.IsOk(); child = tree.GetNextChild(parent, cookie))
    if (tree.GetItemText(child) == text) return child;
  return wxTreeItemId();
}

// SetUp prepares the configuration and the chooser but no window: a test has to call Make before
// it uses pane or one of the helpers below. The frame is the parent of the pane and owns it, so
// destroying host also ends pane and the tree items taken from it.
class FavoritesPaneTest : public ::testing::Test {
 protected:
  wxFrame* host = nullptr;
  FavoriteExp* pane = nullptr;
  std::vector<std::pair<bool, wxString>> asked;  // (folder, start) of each chooser call
  // What the chooser returns. The empty text is how a test cancels the choice.
  wxString answer;

  void SetUp() override {
    // Set before Init, so that whatever is looked up through this variable lies in a fresh
    // temporary folder and no settings carry over from another test.
    setenv("XDG_CONFIG_HOME", qmtest::MakeTempDir("favconfig").c_str(), 1);
    qmConfig::Init("", "");
    // Takes the place of the file and folder dialogs, which would wait for a user. The function
    // keeps a pointer to this fixture, so it must be taken out again before the fixture ends.
    FavoriteExp::SetChooser([this](bool folder, const wxString& start) {
      asked.emplace_back(folder, start);
      return answer;
    });
  }
  void TearDown() override {
    FavoriteExp::SetChooser(nullptr);
    // Destroy on a frame only marks it for deletion at idle time. The wait therefore stands
    // between it and Cleanup, while the configuration still exists for the windows that are going
    // away.
    if (host) host->Destroy();
    qmtest::Settle(50);
    qmConfig::Cleanup();
  }
  // The lists are stored before the pane is made, because the pane shows them without being asked
  // to load. A test may call this several times; each call replaces the frame, and item ids from
  // the earlier tree must not be used after it.
  FavoriteExp& Make(const std::vector<wxString>& favoriteFiles, const std::vector<wxString>& fileList) {
    qmConfig::Instance()->filesFavoriteFiles = FavTexts(favoriteFiles);
    qmConfig::Instance()->filesFileList = FavTexts(fileList);
    if (host) host->Destroy();
    host = new wxFrame(nullptr, wxID_ANY, "favourites", wxDefaultPosition, wxSize(360, 500));
    pane = new FavoriteExp(0, host, 1003);
    host->Show();
    qmtest::Settle(50);
    return *pane;
  }
  void Type(const wxString& text) {
    // ChangeValue sends no text event, so the handler runs exactly once, through the direct call
    // below. SetValue would send an event of its own as well.
    pane->GetGroupField()->ChangeValue(text);
    wxCommandEvent changed(wxEVT_TEXT, FavoriteExp::ID_GROUP_NAME);
    pane->OnTextChange(changed);
  }
  void Enter() {
    wxCommandEvent enter(wxEVT_TEXT_ENTER, FavoriteExp::ID_GROUP_NAME);
    pane->OnAddNewItem(enter);
  }
  void Run(int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    pane->OnDefaultCommand(command);
  }
  void Select(const std::vector<wxTreeItemId>& items) {
    // SelectItem adds to what is already selected in a tree with multiple selection, so the old
    // selection has to go first for the result to be exactly the given items.
    pane->GetTree()->UnselectAll();
    for (const wxTreeItemId& item : items) pane->GetTree()->SelectItem(item);
  }
  // Looked up in the tree at each call instead of being kept, because Make builds a new tree.
  wxTreeItemId Favorites() { return FavChild(*pane->GetTree(), pane->GetTree()->GetRootItem(), "Favorites"); }
  wxTreeItemId Group(const wxString& name) { return FavChild(*pane->GetTree(), pane->GetTree()->GetRootItem(), name); }
};

TEST_F(FavoritesPaneTest, StoredListsShowAsTheTreeAndComeBackAsStored) {
  struct Case {
    const char* what;
    std::vector<wxString> favoriteFiles, fileList;
    // In the tree lines, 1009 goes with an entry stored with a trailing star, 1011 with a path
    // that ends in the separator, 1012 with any other local path and 12 with a remote one.
    std::vector<wxString> tree, field;
    // What the pane would store, which need not be what it was given. With "/f/one.txt" as
    // favourite and "/lead.txt", "G*", "/g.txt" as file list, "/lead.txt" moves over: the
    // favourites come back as "/f/one.txt", "/lead.txt" and the groups as "G*", "/g.txt".
    std::vector<wxString> backFavorites, backGroups;
  } cases[] = {
      {"first start", {}, {}, {"1008 Favorites"}, {"Favorites"}, {}, {}},
      {"groups with a file, a folder and an empty group",
       {},
       {"Work*", "/a/b.txt", "/a/c/", "Play*"},
       {"1008 Favorites", "1009 Work", "  1012 /a/b.txt", "  1011 /a/c/", "1009 Play"},
       {"Favorites", "Work", "Play"},
       {},
       {"Work*", "/a/b.txt", "/a/c/", "Play*"}},
      {"entries before the first group belong to the favourites",
       {"/f/one.txt"},
       {"/lead.txt", "G*", "/g.txt"},
       {"1008 Favorites", "  1012 /f/one.txt", "  1012 /lead.txt", "1009 G", "  1012 /g.txt"},
       {"Favorites", "G"},
       {"/f/one.txt", "/lead.txt"},
       {"G*", "/g.txt"}},
      {"a folder ends with the separator, a file does not",
       {"/x/", "/x", "/dir-with-dash/name - copy.txt"},
       {},
       {"1008 Favorites", "  1011 /x/", "  1012 /x", "  1012 /dir-with-dash/name - copy.txt"},
       {"Favorites"},
       {"/x/", "/x", "/dir-with-dash/name - copy.txt"},
       {}},
      // The account a remote favourite names is kept: the tree shows the address alone.
      {"remote favourites",
       {"ACC-1|ftp://host/dir/file.txt", "sftp://host/bare.txt"},
       {},
       {"1008 Favorites", "  12 ftp://host/dir/file.txt", "  12 sftp://host/bare.txt"},
       {"Favorites"},
       {"ACC-1|ftp://host/dir/file.txt", "sftp://host/bare.txt"},
       {}},
      // An open remote document's own form, account and remote path, is remote too: never the
      // local file of that path.
      {"remote favourites by account and path",
       {"ACC-1|/pub/notes.txt", "ftps://host/s.txt"},
       {},
       {"1008 Favorites", "  12 /pub/notes.txt", "  12 ftps://host/s.txt"},
       {"Favorites"},
       {"ACC-1|/pub/notes.txt", "ftps://host/s.txt"},
       {}},
      {"a group name holding a star", {}, {"a*b*", "/in.txt"}, {"1008 Favorites", "1009 a*b", "  1012 /in.txt"},
       {"Favorites", "a*b"}, {}, {"a*b*", "/in.txt"}},
  };
  for (const Case& c : cases) {
    FavoriteExp& p = Make(c.favoriteFiles, c.fileList);
    EXPECT_EQ(FavDump(*p.GetTree()), c.tree) << c.what;
    EXPECT_EQ(FavFieldNames(p), c.field) << c.what;
    // The account of a remote favourite is absent from the dump above but present here, so it has
    // to be kept beside the item's text. For groups the star is put back at the end of the name:
    // "a*b*" shows as "a*b" and returns as "a*b*".
    EXPECT_EQ(FavVec(p.GetFileList(TI_FAV_ROOT)), c.backFavorites) << c.what;
    EXPECT_EQ(FavVec(p.GetFileList(TI_FAV_GROUP)), c.backGroups) << c.what;
    // The state right after construction: the branch is closed even when it has entries, and its
    // node is selected. Remove is disabled for that selection, in line with the removal test,
    // where this node stays.
    EXPECT_FALSE(p.GetTree()->IsExpanded(Favorites())) << c.what;
    EXPECT_TRUE(p.GetTree()->IsSelected(Favorites())) << c.what;
    EXPECT_FALSE(p.GetAddGroupButton()->IsEnabled()) << c.what;
    EXPECT_FALSE(p.GetRemoveButton()->IsEnabled()) << c.what;
  }
}

// The steps and the additions after them share one pane, so their order matters: the last dump
// contains what the earlier calls added.
TEST_F(FavoritesPaneTest, TheGroupFieldFindsAndAddsGroups) {
  Make({}, {"Work*", "/w.txt"});
  struct Step {
    const char* typed;
    bool enter;
    bool addEnabled;
    const char* selected;  // the only selected item afterwards, or null: unchanged
  } steps[] = {
      {"", false, false, nullptr},
      {"work", false, false, nullptr},  // a name compares without case, selects only on equal text
      {"Work", false, false, "Work"},
      {"  ", false, false, nullptr},
      {"New", false, true, nullptr},
  };
  for (const Step& s : steps) {
    Type(s.typed);
    EXPECT_EQ(pane->GetAddGroupButton()->IsEnabled(), s.addEnabled) << '"' << s.typed << '"';
    // Steps without a name here leave the selection unchecked. Of the typed texts "New" alone
    // enables the button: the others are blank or match "Work" when case is ignored.
    if (s.selected) {
      wxArrayTreeItemIds selected;
      ASSERT_EQ(pane->GetTree()->GetSelections(selected), 1u) << s.typed;
      EXPECT_EQ(pane->GetTree()->GetItemText(selected[0]), s.selected);
    }
  }
  // Only trailing white space is cut when a group is added; the stored lists are not written.
  Type("  New  ");
  Enter();
  EXPECT_FALSE(pane->GetAddGroupButton()->IsEnabled());
  // The added line reads "1009   New": one space from the format, then the two leading spaces that
  // belong to the name. The trailing two of "  New  " are gone.
  EXPECT_EQ(FavDump(*pane->GetTree()), (std::vector<wxString>{"1008 Favorites", "1009 Work", "  1012 /w.txt", "1009   New"}));
  EXPECT_EQ(FavFieldNames(*pane), (std::vector<wxString>{"Favorites", "Work", "  New"}));
  Type("WORK");
  Enter();
  // The four lines are Favorites, Work, its file and the group added above. "WORK" equals "Work"
  // without case, so Enter adds nothing.
  EXPECT_EQ(FavDump(*pane->GetTree()).size(), 4u) << "a name already there is not added again";
  EXPECT_EQ(FavVec(qmConfig::Instance()->filesFileList), (std::vector<wxString>{"Work*", "/w.txt"}));
  // The new group exists in the pane but not in the configuration checked one line earlier; it
  // would get there when the pane's lists are saved.
  EXPECT_EQ(FavVec(pane->GetFileList(TI_FAV_GROUP)), (std::vector<wxString>{"Work*", "/w.txt", "  New*"}));
}

TEST_F(FavoritesPaneTest, AddedEntriesGoToTheSelectedTargetsOnceAndRewriteTheFavorites) {
  const std::string dir = qmtest::MakeTempDir("favadd");
  qmtest::WriteFile(dir + "/z.txt", "z");
  qmtest::WriteFile(dir + "/a.txt", "a");
  Make({"/old.txt"}, {"Work*", "/w/inside.txt"});
  const wxTreeItemId work = Group("Work");
  const wxTreeItemId inside = FavChild(*pane->GetTree(), work, "/w/inside.txt");
  ASSERT_TRUE(inside.IsOk());
  // Builds the expected full path. D("") gives the test folder with a separator at its end, which
  // is the form a folder has in the stored list, although the chooser returns it without one.
  const auto D = [&](const char* name) { return wxString::FromUTF8(dir) + "/" + name; };
  struct Case {
    const char* what;
    // A function, not a list of items, because the selection has to be made when the case runs,
    // after the previous one has changed the tree.
    std::function<void()> select;
    bool folder;
    // The first case chooses "/./z.txt" and expects "/z.txt" in the tree: the path is normalised
    // before it is added, so one file cannot appear under two spellings.
    std::string chosen;
    std::vector<wxString> tree;
    // The favourites list of the configuration alone. Adding z.txt to the group leaves it at
    // "/old.txt"; the next case, with Favorites among its targets, adds a.txt to it.
    std::vector<wxString> stored;
  } cases[] = {
      {"a file inside a group: the group gets it", [&] { Select({inside}); }, false, dir + "/./z.txt",
       {"1008 Favorites", "  1012 /old.txt", "1009 Work", "  1012 " + D("z.txt"), "  1012 /w/inside.txt"},
       {"/old.txt"}},
      {"the group and the favourites: both", [&] { Select({work, Favorites()}); }, false, dir + "/a.txt",
       {"1008 Favorites", "  1012 /old.txt", "  1012 " + D("a.txt"), "1009 Work", "  1012 " + D("a.txt"),
        "  1012 " + D("z.txt"), "  1012 /w/inside.txt"},
       {"/old.txt", D("a.txt")}},
      {"the same again: nothing twice", [&] { Select({work, Favorites()}); }, false, dir + "/a.txt",
       {"1008 Favorites", "  1012 /old.txt", "  1012 " + D("a.txt"), "1009 Work", "  1012 " + D("a.txt"),
        "  1012 " + D("z.txt"), "  1012 /w/inside.txt"},
       {"/old.txt", D("a.txt")}},
      {"nothing selected: a folder goes to the favourites, folders first", [&] { pane->GetTree()->UnselectAll(); },
       true, dir,
       {"1008 Favorites", "  1011 " + D(""), "  1012 /old.txt", "  1012 " + D("a.txt"), "1009 Work",
        "  1012 " + D("a.txt"), "  1012 " + D("z.txt"), "  1012 /w/inside.txt"},
       {D(""), "/old.txt", D("a.txt")}},
      {"cancelled: nothing", [&] { Select({work}); }, false, "",
       {"1008 Favorites", "  1011 " + D(""), "  1012 /old.txt", "  1012 " + D("a.txt"), "1009 Work",
        "  1012 " + D("a.txt"), "  1012 " + D("z.txt"), "  1012 /w/inside.txt"},
       {D(""), "/old.txt", D("a.txt")}},
  };
  for (const Case& c : cases) {
    c.select();
    // Set before the command, because the chooser is called while the command runs.
    answer = wxString::FromUTF8(c.chosen);
    asked.clear();
    Run(c.folder ? FavoriteExp::CMD_ADD_FOLDER : FavoriteExp::CMD_ADD_FILE);
    // One question per command, even when two targets are selected: the same answer goes to both.
    ASSERT_EQ(asked.size(), 1u) << c.what;
    EXPECT_EQ(asked[0].first, c.folder) << c.what;
    EXPECT_EQ(FavDump(*pane->GetTree()), c.tree) << c.what;
    EXPECT_EQ(FavVec(qmConfig::Instance()->filesFavoriteFiles), c.stored) << c.what;
  }
  // The file selector starts in the folder the last added file came from.
  Select({work});
  // The empty answer cancels the command, so the tree stays as it is and only the start folder is
  // observed.
  answer.clear();
  asked.clear();
  Run(FavoriteExp::CMD_ADD_FILE);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].second, wxString(dir));
  // The tree's own menu names the two commands and hands them to the pane.
  const std::vector<Mitem> entries = pane->GetTree()->BuildMenuEntries(work);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].label, "Add Folder...");
  EXPECT_EQ(entries[1].label, "Add File...");
  asked.clear();
  // The answer is still empty, so both commands end without a change; the recorded questions alone
  // show that they arrived, the folder first.
  pane->GetTree()->RunCommand(entries[0].id);
  pane->GetTree()->RunCommand(entries[1].id);
  ASSERT_EQ(asked.size(), 2u) << "the tree's menu did not reach the pane";
  EXPECT_TRUE(asked[0].first);
  EXPECT_FALSE(asked[1].first);
}

// Group A is selected together with one of its own files, so the file has already gone with its
// parent when its turn comes, or the other way round. "/a2/" is not selected and still goes, being
// a child of A.
TEST_F(FavoritesPaneTest, RemovingTakesTheSelectionAndItsChildrenButKeepsTheFavoritesNode) {
  Make({"/f1.txt", "/f2.txt"}, {"A*", "/a1.txt", "/a2/", "B*", "/b.txt"});
  const wxTreeItemId a = Group("A");
  Select({a, FavChild(*pane->GetTree(), a, "/a1.txt"), FavChild(*pane->GetTree(), Favorites(), "/f2.txt")});
  wxCommandEvent press(wxEVT_BUTTON, FavoriteExp::ID_REMOVE);
  pane->OnRemoveItem(press);
  EXPECT_EQ(FavDump(*pane->GetTree()), (std::vector<wxString>{"1008 Favorites", "  1012 /f1.txt", "1009 B", "  1012 /b.txt"}));
  EXPECT_EQ(FavFieldNames(*pane), (std::vector<wxString>{"Favorites", "A", "B"})) << "removed names stay listed";
  // The Favorites node is part of this selection. It stays, but "/f1.txt" below it is removed, so
  // a single line is left.
  Select({Favorites(), Group("B")});
  pane->OnRemoveItem(press);
  EXPECT_EQ(FavDump(*pane->GetTree()), (std::vector<wxString>{"1008 Favorites"}));
  // Neither list is written by a removal.
  EXPECT_EQ(FavVec(qmConfig::Instance()->filesFavoriteFiles), (std::vector<wxString>{"/f1.txt", "/f2.txt"}));
}

TEST_F(FavoritesPaneTest, DoubleClickOpensAFavoriteFileOrRemoteAddress) {
  struct Host : qmTreeCtrlHost {
    std::vector<wxString> opened;
    void OpenDocument(const wxString& path) override { opened.push_back(path); }
    // Joined with the same bar a stored remote favourite uses, so one list can hold both kinds of
    // call and be compared with the stored texts.
    void OpenRemote(const wxString& account, const wxString& address) override {
      opened.push_back(account + "|" + address);
    }
  } recorder;
  // The tree class keeps the bare pointer, and recorder is a local variable; that is why the host
  // is set back to null before the test ends.
  qmTreeCtrl::SetHost(&recorder);
  Make({"/docs/read.me", "ACC|sftp://h/x.c"}, {});
  qmTreeCtrl& tree = *pane->GetTree();
  for (const wxString& text : {"/docs/read.me", "sftp://h/x.c"}) {
    Select({FavChild(tree, Favorites(), text)});
    // The item passed in is invalid, so what gets opened is decided by the selection.
    EXPECT_TRUE(tree.EnterDoubleClick(wxTreeItemId()));
  }
  Select({Favorites()});
  // The call reports true for the Favorites node as well, but opens nothing: the list checked
  // below still has the two entries from the loop.
  EXPECT_TRUE(tree.EnterDoubleClick(wxTreeItemId()));
  qmTreeCtrl::SetHost(nullptr);
  EXPECT_EQ(recorder.opened, (std::vector<wxString>{"/docs/read.me", "ACC|sftp://h/x.c"}));
}

class FavoritesMainWindowTest : public qmtest::MainWindowFixture {};

TEST_F(FavoritesMainWindowTest, TheListsPageHoldsThePaneWhichFollowsTheDialogAndIsSavedAtClose) {
  // Both lists must be in the configuration before Open, since the pane reads them while the
  // window is built.
  qmConfig::Instance()->filesFavoriteFiles = FavTexts({"/one.txt"});
  qmConfig::Instance()->filesFileList = FavTexts({"G*", "/g.txt"});
  ASSERT_NE(Open(), nullptr);
  FavoriteExp* favorites = frame->GetFavoritesPane();
  ASSERT_NE(favorites, nullptr);
  korThemes::korAuiNotebook* workspace = frame->GetWorkspace();
  ASSERT_NE(workspace, nullptr);
  const int page = workspace->GetPageIndex(favorites);
  ASSERT_NE(page, wxNOT_FOUND);
  EXPECT_EQ(workspace->GetPageText(page), "Lists");
  EXPECT_EQ(favorites->GetId(), 1003);
  EXPECT_EQ(favorites->GetTree()->GetId(), 1007);
  // The favourite files dialog saved a new list: the branch follows it, the groups stay.
  qmConfig::Instance()->filesFavoriteFiles = FavTexts({"/two.txt", "/three/"});
  wxCommandEvent update(qmEVT_UPDATEFAVORITES, -1);
  // ProcessEvent runs the handler before it returns, so the tree can be checked straight away.
  frame->GetEventHandler()->ProcessEvent(update);
  // "/two.txt" stays ahead of the folder "/three/": a list that is loaded keeps its stored order,
  // whereas an entry added by command is sorted in with folders first.
  EXPECT_EQ(FavDump(*favorites->GetTree()),
            (std::vector<wxString>{"1008 Favorites", "  1012 /two.txt", "  1011 /three/", "1009 G", "  1012 /g.txt"}));
  // The close stores what the pane holds.
  qmConfig::Instance()->filesFavoriteFiles.clear();
  // Both lists are emptied first, so the texts found after SaveFavorites can only have come from
  // the pane.
  qmConfig::Instance()->filesFileList.clear();
  frame->SaveFavorites();
  EXPECT_EQ(FavVec(qmConfig::Instance()->filesFavoriteFiles), (std::vector<wxString>{"/two.txt", "/three/"}));
  EXPECT_EQ(FavVec(qmConfig::Instance()->filesFileList), (std::vector<wxString>{"G*", "/g.txt"}));
}

}  // namespace
