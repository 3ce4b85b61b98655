// The open documents pane of the main window's "Open" page: one item per view that follows the
// documents, the filter field and Enter, the tree's context menu and its commands, and bringing
// a document forward from its item.
#include <gtest/gtest.h>

#include <wx/menu.h>

#include <string>
#include <vector>

#include "MainWindowHost.h"
#include "ModalAnswers.h"
#include "QmTest.h"
#include "korComboBox.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmTextCtrl.h"
#include "qmMain.h"
#include "qmOpenDocCtrl.h"
#include "qmTreeCtrl.h"
#include "qmView.h"

namespace {

// Drives the real main window's pane. The helpers find items by their current label, so a test
// must name an item as it reads at that moment, with its star or its full path.
class OpenDocsPaneTest : public qmtest::MainWindowFixture {
 protected:
  std::string dir;
  qmOpenDocCtrl* pane = nullptr;
  qmTreeCtrl* tree = nullptr;

  // A fatal assertion here keeps the test body from running, so the tests can use pane and tree
  // without checking them again.
  void SetUp() override {
    MainWindowFixture::SetUp();
    dir = qmtest::MakeTempDir("opendocs");
    ASSERT_NE(Open(), nullptr);
    frame->StopFunctionListWindow();
    pane = frame->GetOpenDocPane();
    ASSERT_NE(pane, nullptr);
    tree = pane->GetTree();
    ASSERT_NE(tree, nullptr);
    // The tests compare whole item lists, so documents already open must go first.
    manager->CloseDocuments(true);
    qmtest::Settle(100);
  }
  qmDocument* OpenFile(const std::string& name, const std::string& bytes = "text\n") {
    return qmtest::OpenEditorFile(*manager, dir, name, bytes);
  }
  std::vector<wxString> Items() {
    std::vector<wxString> items;
    const wxTreeItemId root = tree->GetRootItem();
    // An empty tree may have no root at all; that counts as no items.
    if (!root.IsOk()) return items;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(root, cookie); child.IsOk(); child = tree->GetNextChild(root, cookie))
      items.push_back(tree->GetItemText(child));
    return items;
  }
  // Compares the whole label, so "first.txt" does not find "first.txt*". Without a match the
  // returned id is invalid, which callers can test with IsOk().
  wxTreeItemId Item(const wxString& text) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(tree->GetRootItem(), cookie); child.IsOk();
         child = tree->GetNextChild(tree->GetRootItem(), cookie))
      if (tree->GetItemText(child) == text) return child;
    return wxTreeItemId();
  }
  // The order is the one GetSelections gives; the tests compare the result only with single-item
  // lists.
  std::vector<wxString> Selected() {
    wxArrayTreeItemIds selected;
    tree->GetSelections(selected);
    std::vector<wxString> texts;
    for (const wxTreeItemId& one : selected) texts.push_back(tree->GetItemText(one));
    return texts;
  }
  std::vector<wxString> DropDown() {
    std::vector<wxString> entries;
    for (unsigned i = 0; i < pane->GetComboBox()->GetCount(); ++i) entries.push_back(pane->GetComboBox()->GetString(i));
    return entries;
  }
  // ChangeValue sends no event, so the handler runs exactly once, through the direct call.
  // SetValue would send a wxEVT_TEXT of its own.
  void Type(const wxString& text) {
    pane->GetComboBox()->ChangeValue(text);
    wxCommandEvent changed(wxEVT_TEXT, pane->GetComboBox()->GetId());
    changed.SetEventObject(pane->GetComboBox());
    pane->OnComboBoxUpdate(changed);
  }
  // Calls the Enter handler directly, then lets the event loop settle so that a document brought
  // forward is current before the test looks.
  void Enter(const wxString& text) {
    pane->GetComboBox()->ChangeValue(text);
    wxCommandEvent enter(wxEVT_TEXT_ENTER, pane->GetComboBox()->GetId());
    pane->OnEnterText(enter);
    qmtest::Settle(100);
  }
  void Select(const std::vector<wxString>& texts) {
    // SelectItem adds to the selection in a tree that allows several, so the old one is cleared
    // first.
    tree->UnselectAll();
    for (const wxString& text : texts) tree->SelectItem(Item(text));
  }
  wxString CurrentName() {
    wxDocument* doc = manager->GetCurrentDocument();
    return doc ? wxFileName(doc->GetFilename()).GetFullName() : wxString();
  }
};

TEST_F(OpenDocsPaneTest, ItemsFollowTheViewsAndTheFilterNarrowsTheDropDown) {
  ASSERT_NE(OpenFile("readme.txt"), nullptr);
  ASSERT_NE(OpenFile("main.c"), nullptr);
  qmDocument* makefile = OpenFile("Makefile");
  ASSERT_NE(makefile, nullptr);
  // The files were opened in another order; 'M' (77) sorts before 'm' (109), which puts Makefile
  // first.
  EXPECT_EQ(Items(), (std::vector<wxString>{"Makefile", "main.c", "readme.txt"})) << "labels sort case-sensitively";
  EXPECT_EQ(Selected(), std::vector<wxString>{"Makefile"}) << "the active view's item is the one selected";

  // The steps share one pane and their order matters: the empty text expects {"Makefile"} only
  // because "mak" came just before it.
  struct Step {
    const char* typed;
    std::vector<wxString> dropDown;
  } steps[] = {
      {"ma", {"Makefile", "main.c"}},  // contained, whatever the case; in the tree's order
      {"mak", {"Makefile"}},
      {"", {"Makefile"}},  // an emptied field leaves the list as it was
      {"TXT", {"readme.txt"}},
  };
  for (const Step& s : steps) {
    Type(s.typed);
    EXPECT_EQ(DropDown(), s.dropDown) << '"' << s.typed << '"';
    EXPECT_EQ(pane->GetComboBox()->GetValue(), s.typed) << "refilling the list changed the typed text";
  }

  // Enter compares exactly; a match brings its document forward.
  Enter("MAIN.C");
  // Makefile was opened last and stays current, since "MAIN.C" differs from "main.c" in case.
  EXPECT_EQ(CurrentName(), "Makefile");
  Enter("main.c");
  EXPECT_EQ(CurrentName(), "main.c");
  EXPECT_EQ(Selected(), std::vector<wxString>{"main.c"});

  // A modified document reads with its star; a closed one goes.
  auto* view = dynamic_cast<qmView*>(makefile->GetFirstView());
  ASSERT_TRUE(view && view->GetTextCtrl());
  view->GetTextCtrl()->InsertChar(L'X', 0);
  qmtest::Settle(200);
  // Refreshes the labels, so the star is there before the items are read.
  frame->OpenDocUpdate();
  EXPECT_EQ(Items(), (std::vector<wxString>{"Makefile*", "main.c", "readme.txt"}));
  Enter("Makefile");
  EXPECT_EQ(CurrentName(), "main.c") << "without its star the name matches nothing";
  // Saved before it is closed, because closing a modified document can bring up a question that
  // nothing in this test answers.
  ASSERT_TRUE(makefile->Save());
  qmtest::Settle(200);
  frame->OpenDocUpdate();
  // Finds the item by its plain name, which it has again only after the save and the update.
  Select({"Makefile"});
  tree->RunCommand(qmTREE_CMD_DOC_CLOSE);
  qmtest::Settle(300);
  EXPECT_EQ(Items(), (std::vector<wxString>{"main.c", "readme.txt"}));
}

// A restored session's files: one item each, labelled and sorted as files opened one by one
// (sorted once, after the last of them), the last active file's item selected.
TEST_F(OpenDocsPaneTest, RestoredFilesReadAsOpenedOnes) {
  wxArrayString files;
  for (const char* name : {"zeta.txt", "Alpha.c", "mid.h"}) {
    ASSERT_NE(OpenFile(name), nullptr);
    files.Add(wxString::FromUTF8(dir + "/" + name));
  }
  const std::vector<wxString> opened = Items();
  EXPECT_EQ(opened, (std::vector<wxString>{"Alpha.c", "mid.h", "zeta.txt"}));
  manager->CloseDocuments(true);
  qmtest::Settle(100);
  ASSERT_TRUE(Items().empty());
  // The file named as last active is zeta.txt, while the last one in the list is mid.h, so the
  // checks below tell the two apart.
  frame->RestoreOpenFilesAndPerspective(files, wxString(), files[0], 0);
  EXPECT_EQ(Items(), opened);
  EXPECT_EQ(CurrentName(), "zeta.txt");
  EXPECT_EQ(Selected(), std::vector<wxString>{"zeta.txt"});
}

TEST_F(OpenDocsPaneTest, TheMenuFollowsTheSelectionAndItsCommandsAct) {
  ASSERT_NE(OpenFile("b.txt"), nullptr);
  ASSERT_NE(OpenFile("a.c"), nullptr);
  ASSERT_NE(OpenFile("c.h"), nullptr);
  struct Entry {
    int id;
    wxString label;
    bool enabled;
  };
  // Builds the menu anew on each call, so it reflects the selection and settings of that moment.
  // The entries are copied out because the menu deletes its items when it goes out of scope.
  const auto menuOf = [&]() {
    wxMenu menu;
    tree->FillOpenDocsMenu(menu);
    std::vector<Entry> entries;
    for (wxMenuItem* item : menu.GetMenuItems())
      entries.push_back({item->GetId(), item->IsSeparator() ? wxString("-") : item->GetItemLabelText(), item->IsEnabled()});
    return entries;
  };
  // Folds the enabled state into the text, so one comparison covers wording, order and state.
  const auto labels = [](const std::vector<Entry>& entries) {
    std::vector<wxString> out;
    for (const Entry& e : entries) out.push_back(e.label + (e.enabled ? "" : " (off)"));
    return out;
  };
  Select({"a.c"});
  EXPECT_EQ(labels(menuOf()),
            (std::vector<wxString>{"Close Document", "Save Document (off)", "-", "Print", "Rename",
                                   "Change open file path to this file path", "Change Places to this file path", "-",
                                   "Show Names Only", "Sort by Extension"}));
  // With two items selected the first two labels turn plural, and the entries that need a single
  // document are off.
  Select({"a.c", "b.txt"});
  EXPECT_EQ(labels(menuOf()),
            (std::vector<wxString>{"Close Documents", "Save Documents (off)", "-", "Print (off)", "Rename (off)",
                                   "Change open file path to this file path (off)",
                                   "Change Places to this file path (off)", "-", "Show Names Only",
                                   "Sort by Extension"}));
  // The configuration is one shared instance, so the value is set back after the check. Separators
  // count too: the ten entries above become nine.
  qmConfig::Instance()->directoryUsage = 1;
  EXPECT_EQ(menuOf().size(), 9u) << "no open-path entry when the open dialog's folder is fixed";
  qmConfig::Instance()->directoryUsage = 0;

  // Show Names Only and Sort by Extension change the labels and the order.
  tree->RunCommand(qmTREE_CMD_DOC_NAMES_ONLY);
  // The flag is true when paths are shown, so the first run of the command turns names only off
  // and the second turns it on again.
  EXPECT_TRUE(qmConfig::Instance()->openDocPath);
  EXPECT_EQ(Items(), (std::vector<wxString>{wxString(dir) + "/a.c", wxString(dir) + "/b.txt", wxString(dir) + "/c.h"}));
  tree->RunCommand(qmTREE_CMD_DOC_NAMES_ONLY);
  EXPECT_EQ(Items(), (std::vector<wxString>{"a.c", "b.txt", "c.h"}));
  tree->RunCommand(qmTREE_CMD_DOC_SORT_EXT);
  EXPECT_TRUE(qmConfig::Instance()->openDocSortExt);
  qmtest::WriteFile(dir + "/z.a", "z\n");
  ASSERT_NE(OpenFile("z.a"), nullptr);
  // By name z.a would come last; by extension the order is a, c, h, txt, which puts it first.
  EXPECT_EQ(Items(), (std::vector<wxString>{"z.a", "a.c", "c.h", "b.txt"}));
  // Switches back to sorting by name, which the last list of this test relies on: c.h before z.a.
  tree->RunCommand(qmTREE_CMD_DOC_SORT_EXT);

  // The open dialog's folder follows the chosen document.
  const std::string other = qmtest::MakeTempDir("opendocs-other");
  // Lies in a folder of its own, so the directory checked below can only come from this document.
  ASSERT_NE(qmtest::OpenEditorFile(*manager, other, "far.txt", "far\n"), nullptr);
  Select({"far.txt"});
  tree->RunCommand(qmTREE_CMD_DOC_OPEN_PATH);
  EXPECT_EQ(manager->GetLastDirectory(), wxString::FromUTF8(other));

  // Close Documents closes each selected document once.
  Select({"a.c", "b.txt", "far.txt"});
  tree->RunCommand(qmTREE_CMD_DOC_CLOSE);
  qmtest::Settle(300);
  EXPECT_EQ(Items(), (std::vector<wxString>{"c.h", "z.a"}));
  // Counts the documents themselves, as the items alone would not show one left open without its
  // view.
  EXPECT_EQ(manager->GetDocumentsVector().size(), 2u);
}

TEST_F(OpenDocsPaneTest, SaveRenameAndActivationReachTheDocuments) {
  qmDocument* first = OpenFile("first.txt", "one\n");
  qmDocument* second = OpenFile("second.txt", "two\n");
  ASSERT_TRUE(first && second);
  auto* view = dynamic_cast<qmView*>(first->GetFirstView());
  ASSERT_TRUE(view && view->GetTextCtrl());
  view->GetTextCtrl()->InsertChar(L'X', 0);
  qmtest::Settle(200);
  frame->OpenDocUpdate();
  // One modified and one unmodified document are saved together; the second file must keep its
  // bytes.
  Select({"first.txt*", "second.txt"});
  tree->RunCommand(qmTREE_CMD_DOC_SAVE);
  qmtest::Settle(200);
  EXPECT_EQ(qmtest::ReadFile(dir + "/first.txt"), "Xone\n");
  EXPECT_EQ(qmtest::ReadFile(dir + "/second.txt"), "two\n");

  // A double-click (or Enter) on an item brings its document forward.
  EXPECT_EQ(CurrentName(), "second.txt");
  // The save removed the star, and the label must say so before the item can be found as
  // "first.txt".
  frame->OpenDocUpdate();
  EXPECT_TRUE(tree->EnterDoubleClick(Item("first.txt")));
  qmtest::Settle(200);
  EXPECT_EQ(CurrentName(), "first.txt");

  // Renaming the label renames the file; a refused rename keeps the label.
  ASSERT_TRUE(tree->BeginLabelEdit(Item("first.txt")));
  // Hands over the new label directly, as if the user had finished typing it. The checks below
  // look at the disk: the old name is gone and the new one holds the saved text.
  EXPECT_TRUE(tree->EndLabelEdit(Item("first.txt"), "renamed.txt"));
  qmtest::Settle(200);
  EXPECT_TRUE(wxFileName::FileExists(wxString::FromUTF8(dir + "/renamed.txt")));
  EXPECT_FALSE(wxFileName::FileExists(wxString::FromUTF8(dir + "/first.txt")));
  EXPECT_EQ(qmtest::ReadFile(dir + "/renamed.txt"), "Xone\n");
  EXPECT_TRUE(Item("renamed.txt").IsOk());
  // Exists only on disk and is not opened, so the clash is with a file and not with another
  // document.
  qmtest::WriteFile(dir + "/taken.txt", "taken\n");
  // Hooks modal dialogs from here to the end of the test, so it must stand before the refused
  // rename; the message box would otherwise wait for a user.
  qmtest::ModalAnswers answers;
  EXPECT_FALSE(tree->EndLabelEdit(Item("second.txt"), "taken.txt")) << "renaming onto an existing file";
  // Exactly one dialog came up, and the checks after it show that neither the existing file nor
  // the label changed.
  EXPECT_EQ(answers.titles, std::vector<wxString>{"Rename File"});
  EXPECT_EQ(qmtest::ReadFile(dir + "/taken.txt"), "taken\n");
  EXPECT_TRUE(Item("second.txt").IsOk());
}

}  // namespace
