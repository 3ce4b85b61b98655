// The context-menu customisation dialog through the main window: Customize Menu... opens it on
// the window's context menu, its edits reach the window's menu and the context-menu file only
// through OK, and what OK writes is what the next start reads.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MainWindowHost.h"
#include "ModalAnswers.h"
#include "PopupMenuCfgFile.h"
#include "PopupMenuConfig.h"
#include "QmTest.h"
#include "commandid.h"
#include "qmConfig.h"
#include "qmMain.h"
#include "qmTextCtrl.h"
#include "qmTreeCtrl.h"

namespace {

// Customize puts this id into the menu event it sends to the frame. The frame has to handle
// exactly this value, otherwise ProcessEvent returns false there and no dialog opens.
constexpr int kCustomizePopupMenu = 20495;

// The model as the menus are built from it: sub-menus with their entries, items with their
// command.
std::string PopupModelDump(const MenuStruct& node, int depth = 0) {
  // Each node gives one line, indented two spaces per level, with the raw label in brackets so
  // that its & marks count in a comparison. An item one level down with label "Word Count" and
  // name "ID_WORDCOUNT" prints as "  Item [Word Count] ID_WORDCOUNT".
  std::string out = std::string(depth * 2, ' ') + std::string(node.style.utf8_str()) + " [" +
                    std::string(node.label.utf8_str()) + "]";
  // The command name is printed for items alone. The names of menus and separators, and the user
  // flag, stay out of every comparison made through this dump.
  if (node.style == "Item") out += " " + std::string(node.name.utf8_str());
  out += "\n";
  // Children follow their parent in stored order, so two dumps are equal only when the entries
  // also stand in the same order.
  for (const MenuStruct& child : node.children) out += PopupModelDump(child, depth + 1);
  return out;
}

// The labels of a built menu, sub-menus indented.
std::string PopupMenuDump(const wxMenu& menu, int depth = 0) {
  std::string out;
  // This reads the finished wxMenu instead of the model behind it, so comparing two dumps also
  // covers the step that turns a MenuStruct into menu items. Separators have no useful label and
  // print as "--".
  for (const wxMenuItem* item : menu.GetMenuItems()) {
    out += std::string(depth * 2, ' ') + (item->IsSeparator() ? std::string("--") : std::string(item->GetItemLabel().utf8_str())) + "\n";
    if (item->GetSubMenu()) out += PopupMenuDump(*item->GetSubMenu(), depth + 1);
  }
  return out;
}

// The click is made by hand and given to the button's own handler; as a command event it climbs
// from there to the dialog. The function returns void because ASSERT_NE needs that, and a missing
// button ends only this call: the caller carries on with a recorded failure.
void PopupPress(PopupMenuConfig& dialog, int id) {
  wxWindow* button = dialog.FindWindow(id);
  ASSERT_NE(button, nullptr) << id;
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
}
// Makes the given rows the whole selection: every row is cleared first, then the listed ones are
// set. An empty list therefore means "nothing selected", which the cases use to have new entries
// added at the end.
void PopupSelectRows(wxListCtrl* list, std::initializer_list<long> rows) {
  for (long row = 0; row < list->GetItemCount(); ++row) list->SetItemState(row, 0, wxLIST_STATE_SELECTED);
  for (long row : rows) list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}
// Compares the text shown in the list, which has no & marks, and returns the first match. The
// tests use -1 both as "not found" and as proof that a command is not offered.
long PopupRowOf(wxListCtrl* list, const wxString& text) {
  for (long row = 0; row < list->GetItemCount(); ++row)
    if (list->GetItemText(row) == text) return row;
  return -1;
}
// Looks at the direct children of the parent and not below them. When no text matches, the
// returned id is invalid, so callers test IsOk() to learn whether a sub-menu is in the tree.
wxTreeItemId PopupTreeChild(qmTreeCtrl* tree, const wxTreeItemId& parent, const wxString& text) {
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk(); child = tree->GetNextChild(parent, cookie))
    if (tree->GetItemText(child) == text) return child;
  return wxTreeItemId();
}
// Selects a tree item as a click does: the tree shows its entries.
void PopupChoose(PopupMenuConfig& dialog, const wxTreeItemId& item) {
  ASSERT_TRUE(item.IsOk());
  dialog.GetMenuTree()->SelectItem(item);
}

// Runs the dialog through the frame that the base fixture opens. A test calls Open first, then
// Customize once per showing, and reads shown, messages and the file at popupPath afterwards.
class PopupMenuConfigTest : public qmtest::MainWindowFixture {
 protected:
  std::string popupPath;
  // Counted inside the modal callback, after the dialog was found. Tests compare it with the
  // number of showings they asked for, since the checks inside an act would otherwise be skipped
  // silently if no dialog came up.
  int shown = 0;
  std::vector<wxString> messages;  // the message boxes of the last showing

  void SetUp() override {
    // The base set-up comes first, and the path is then asked of the qmConfig instance that is
    // current after it.
    MainWindowFixture::SetUp();
    popupPath = std::string(qmConfig::Instance()->ConfigPath(true).utf8_str()) + "Qmx.pb0";
  }

  // Sends Customize Menu... at the window; `act` works the open dialog inside its modal loop
  // and then the button `close` ends it.
  void Customize(const std::function<void(PopupMenuConfig&)>& act, int close) {
    // Lives for the whole showing, so that message boxes raised while OK is handled are collected
    // as well. Its list is copied to the member at the end, because this object is gone when the
    // function returns.
    qmtest::ModalAnswers answers;
    // The callback has to be queued before the command is sent: ProcessEvent below does not return
    // until the modal loop ends, and it is that loop which runs the queued call. Capturing by
    // reference works because act and close outlive the showing.
    wxTheApp->CallAfter([&] {
      PopupMenuConfig* dialog = PopupMenuConfig::Existing();
      // If the command opened no dialog, the callback does nothing and shown keeps its value,
      // which the tests then notice.
      if (!dialog) return;
      ++shown;
      EXPECT_TRUE(dialog->IsModal());
      if (act) act(*dialog);
      PopupPress(*dialog, close);
      EXPECT_FALSE(dialog->IsModal()) << "the button did not end the dialog";
      // A button that failed to end the dialog would leave the modal loop running and the test
      // hanging, so the loop is ended here after the failure has been recorded.
      if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
    });
    wxCommandEvent command(wxEVT_MENU, kCustomizePopupMenu);
    command.SetEventObject(frame);
    EXPECT_TRUE(frame->GetEventHandler()->ProcessEvent(command));
    qmtest::Settle(50);
    EXPECT_EQ(PopupMenuConfig::Existing(), nullptr) << "the dialog is destroyed after its showing";
    messages = answers.messages;
  }
  // Closes the window as the program ends; the next Open is the next start.
  void EndWindow() {
    // The frame is gone after this call and must not be used until the next Open has made a new
    // one. The document manager is replaced too, since the next window needs a fresh one.
    qmtest::EndMainWindow(manager, frame);
    manager = new qmDocManager;
  }
  // Builds the context menu a text control of this frame would show now. The control exists just
  // long enough to make the menu; the caller owns the menu, so it can still be dumped after the
  // control is destroyed.
  std::string TextMenu() {
    auto* ctrl = new qmTextCtrl(frame);
    std::unique_ptr<wxMenu> menu(ctrl->CreateContextMenu());
    ctrl->Destroy();
    return PopupMenuDump(*menu);
  }
};

TEST_F(PopupMenuConfigTest, OpensOnTheWindowsContextMenu) {
  ASSERT_TRUE(Open());
  const MenuStruct* model = frame->GetViewPopupMenu();
  ASSERT_TRUE(model);
  Customize(
      [&](PopupMenuConfig& d) {
        EXPECT_EQ(d.GetTitle(), "Popup Menu Configuration");
        EXPECT_EQ(d.GetId(), 10087);
        qmTreeCtrl* tree = d.GetMenuTree();
        EXPECT_EQ(tree->GetId(), 10104);
        const wxTreeItemId root = tree->GetRootItem();
        ASSERT_TRUE(root.IsOk());
        EXPECT_EQ(tree->GetItemText(root), "Edit");
        // The model's label is "Clip&boards"; the tree has to show it without the mark.
        EXPECT_TRUE(PopupTreeChild(tree, root, "Clipboards").IsOk()) << "marks are not shown in the tree";
        EXPECT_TRUE(PopupTreeChild(tree, root, "File Tabs").IsOk());
        EXPECT_TRUE(tree->IsBold(PopupTreeChild(tree, root, "File Tabs")));
        // Opened at the root: its entries in order, in their list forms.
        wxListCtrl* items = d.GetItemList();
        ASSERT_EQ(items->GetItemCount(), static_cast<int>(model->children.size()));
        EXPECT_EQ(items->GetItemText(0), "Undo");
        EXPECT_EQ(PopupRowOf(items, "Clipboards"), 10);
        wxListItem header;
        header.SetMask(wxLIST_MASK_TEXT);
        items->GetColumn(0, header);
        EXPECT_EQ(header.GetText(), "Menu Commands - [EDIT]");
        // The command list: the separator first, no command the menu shows, and the filter and
        // the category narrow it, ignoring case.
        wxListCtrl* commands = d.GetCommandList();
        EXPECT_EQ(commands->GetItemText(0), "Separator");
        EXPECT_EQ(PopupRowOf(commands, "Undo"), -1);
        EXPECT_NE(PopupRowOf(commands, "Word Count"), -1);
        // Setting the text sends a text event, so the command list is narrowed at once. "WORD C"
        // matches "Word Count" in another letter case, and the separator passes the filter too,
        // which makes two rows.
        d.GetFindField()->SetValue("WORD C");
        EXPECT_EQ(commands->GetItemCount(), 2) << "the separator and Word Count";
        EXPECT_EQ(commands->GetItemText(1), "Word Count");
        d.GetCategoryChoice()->SetSelection(1);  // FILE
        // SetSelection sends no event, so the choice event is sent by hand. The search text is
        // still "WORD C", so both filters apply together and just the separator is left.
        wxCommandEvent choice(wxEVT_CHOICE, d.GetCategoryChoice()->GetId());
        d.GetCategoryChoice()->GetEventHandler()->ProcessEvent(choice);
        EXPECT_EQ(commands->GetItemCount(), 1) << "Word Count is not a File command";
        EXPECT_EQ(commands->GetItemText(0), "Separator");
        // A sub-menu chosen in the tree shows its own entries.
        PopupChoose(d, PopupTreeChild(tree, root, "File Tabs"));
        EXPECT_EQ(items->GetItemText(0), "Close");
      },
      wxID_CANCEL);
  EXPECT_EQ(shown, 1);
}

// One edit described twice: edit performs it in the open dialog, expect performs it directly on a
// copy of the model. The test passes when both end in the same dump, so the two must be changed
// together.
struct PopupEditCase {
  const char* what;
  std::function<void(PopupMenuConfig&)> edit;
  std::function<void(MenuStruct&)> expect;  // the same change made to the model
};

// The index of the entry with that label among the menu's entries.
size_t PopupEntryIndex(const MenuStruct& menu, const wxString& label) {
  for (size_t i = 0; i < menu.children.size(); ++i)
    if (menu.children[i].label == label) return i;
  ADD_FAILURE() << "no entry " << label;
  return 0;
}

// The parameter is an index into PopupEditCases, because the cases hold functions and are kept in
// one table.
class PopupMenuEditsTest : public PopupMenuConfigTest, public ::testing::WithParamInterface<int> {};

const std::vector<PopupEditCase>& PopupEditCases() {
  // Built on the first call and shared afterwards. The number of entries has to match the range
  // given to INSTANTIATE_TEST_SUITE_P below: a case added here without raising the range is not
  // run, and a range that is too large indexes past the end.
  static const std::vector<PopupEditCase> cases = {
      {"a command added after the selected entry",
       [](PopupMenuConfig& d) {
         // With row 1 selected the new entry must land on row 2, which is why the model change
         // inserts at begin() + 2.
         PopupSelectRows(d.GetItemList(), {1});
         d.GetFindField()->SetValue("word count");
         // Row 0 of the command list is the separator, which every filter leaves in place, so the
         // one matching command stands on row 1.
         PopupSelectRows(d.GetCommandList(), {1});
         PopupPress(d, qmID_POPUPMENU_ITEM_ADD);
         EXPECT_EQ(d.GetItemList()->GetItemText(2), "Word Count");
         EXPECT_EQ(d.GetItemList()->GetItemState(2, wxLIST_STATE_SELECTED), wxLIST_STATE_SELECTED);
         EXPECT_EQ(PopupRowOf(d.GetCommandList(), "Word Count"), -1) << "no longer offered";
       },
       [](MenuStruct& m) {
         MenuStruct item;
         item.label = "Word Count";
         item.name = "ID_WORDCOUNT";
         item.style = "Item";
         m.children.insert(m.children.begin() + 2, item);
       }},
      {"a separator and a command added at the end of a sub-menu",
       [](PopupMenuConfig& d) {
         PopupChoose(d, PopupTreeChild(d.GetMenuTree(), d.GetMenuTree()->GetRootItem(), "File Tabs"));
         d.GetFindField()->SetValue("word count");
         // No entry of File Tabs is selected, so there is no place to insert after and both new
         // entries go to the end, in command-list order: separator first, then Word Count.
         PopupSelectRows(d.GetItemList(), {});
         PopupSelectRows(d.GetCommandList(), {0, 1});
         PopupPress(d, qmID_POPUPMENU_ITEM_ADD);
       },
       [](MenuStruct& m) {
         for (MenuStruct& sub : m.children)
           if (sub.label == "File Tabs") {
             MenuStruct sep;
             sep.label = "Separator";
             sep.name = "ID_SEPARATOR";
             sep.style = "Sep";
             MenuStruct item;
             item.label = "Word Count";
             item.name = "ID_WORDCOUNT";
             item.style = "Item";
             sub.children.push_back(sep);
             sub.children.push_back(item);
           }
       }},
      {"entries removed, among them a sub-menu, which leaves the tree",
       [](PopupMenuConfig& d) {
         const long clipboards = PopupRowOf(d.GetItemList(), "Clipboards");
         PopupSelectRows(d.GetItemList(), {0, clipboards});
         PopupPress(d, qmID_POPUPMENU_ITEM_REMOVE);
         EXPECT_FALSE(PopupTreeChild(d.GetMenuTree(), d.GetMenuTree()->GetRootItem(), "Clipboards").IsOk());
         EXPECT_NE(PopupRowOf(d.GetCommandList(), "Undo"), -1) << "offered again";
       },
       [](MenuStruct& m) {
         m.children.erase(m.children.begin() + PopupEntryIndex(m, "Clip&boards"));
         m.children.erase(m.children.begin());
       }},
      {"a block of entries moved down, and the first entry moved up does nothing",
       [](PopupMenuConfig& d) {
         // With entries A B C D, moving rows 0 and 1 down gives C A B D, and the selection moves
         // along to rows 1 and 2.
         PopupSelectRows(d.GetItemList(), {0, 1});
         PopupPress(d, qmID_POPUPMENU_ITEM_DOWN);
         EXPECT_EQ(d.GetItemList()->GetItemState(1, wxLIST_STATE_SELECTED), wxLIST_STATE_SELECTED);
         EXPECT_EQ(d.GetItemList()->GetItemState(2, wxLIST_STATE_SELECTED), wxLIST_STATE_SELECTED);
         // Row 0 cannot go up, and the expected model shows that row 3 then stays as well: one
         // selected entry at the top holds back the whole selection.
         PopupSelectRows(d.GetItemList(), {0, 3});
         PopupPress(d, qmID_POPUPMENU_ITEM_UP);
       },
       [](MenuStruct& m) { std::rotate(m.children.begin(), m.children.begin() + 2, m.children.begin() + 3); }},
      {"a sub-menu added, renamed through the tree, given a command",
       [](PopupMenuConfig& d) {
         qmTreeCtrl* tree = d.GetMenuTree();
         d.AddMenu(tree->GetRootItem());
         const wxTreeItemId made = PopupTreeChild(tree, tree->GetRootItem(), "New Menu");
         ASSERT_TRUE(made.IsOk());
         EXPECT_EQ(tree->GetSelection(), made);
         // Any label edit still open on the new item is dropped first, so that the two calls below
         // are the ones that perform the rename.
         tree->EndEditLabel(made, true);
         EXPECT_TRUE(tree->BeginLabelEdit(made));
         // False refuses the tree's own text change, yet the item then reads "Mine": the dialog
         // has set the shown text itself, without the outer blanks and the mark. The model keeps
         // "&Mine".
         EXPECT_FALSE(tree->EndLabelEdit(made, "  &Mine  "));
         EXPECT_EQ(tree->GetItemText(made), "Mine");
         PopupChoose(d, made);
         d.GetFindField()->SetValue("word count");
         PopupSelectRows(d.GetCommandList(), {1});
         PopupPress(d, qmID_POPUPMENU_ITEM_ADD);
       },
       [](MenuStruct& m) {
         MenuStruct sub;
         sub.label = "&Mine";
         sub.style = "Menu";
         sub.user = true;
         MenuStruct item;
         item.label = "Word Count";
         item.name = "ID_WORDCOUNT";
         item.style = "Item";
         sub.children.push_back(item);
         m.children.push_back(sub);
       }},
      {"a sub-menu removed through the tree and the next moved down",
       [](PopupMenuConfig& d) {
         qmTreeCtrl* tree = d.GetMenuTree();
         d.RemoveMenu(PopupTreeChild(tree, tree->GetRootItem(), "Clipboards"));
         EXPECT_EQ(tree->GetItemText(tree->GetSelection()), "File Tabs") << "the next sub-menu is selected";
         // The added sub-menu goes to the end and becomes the selection, so dropping its label
         // edit and finding it again can use GetSelection.
         d.AddMenu(tree->GetRootItem());
         tree->EndEditLabel(tree->GetSelection(), true);
         PopupChoose(d, PopupTreeChild(tree, tree->GetRootItem(), "File Tabs"));
         PopupPress(d, qmID_POPUPMENU_MENU_DOWN);
         EXPECT_EQ(tree->GetItemText(tree->GetSelection()), "File Tabs");
         wxTreeItemIdValue cookie;
         // Clipboards is gone, so File Tabs was the first sub-menu in the tree and the added one
         // the second. After the move down they have changed places there.
         EXPECT_EQ(tree->GetItemText(tree->GetFirstChild(tree->GetRootItem(), cookie)), "New Menu");
       },
       [](MenuStruct& m) {
         m.children.erase(m.children.begin() + PopupEntryIndex(m, "Clip&boards"));
         MenuStruct sub;
         sub.label = "New Menu";
         sub.style = "Menu";
         sub.user = true;
         m.children.push_back(sub);
         // File Tabs and the new sub-menu trade places; the commands between them stay.
         std::swap(m.children[PopupEntryIndex(m, "File Tabs")], m.children.back());
       }},
      {"an entry renamed in the list keeps its marks",
       [](PopupMenuConfig& d) {
         // The events are built by hand and the handlers called directly, so no edit field is
         // needed. Beginning the edit puts the stored label "&Undo" into the row; ending it stores
         // the new label in full and shows it without the mark and the trailing dots.
         wxListEvent begin(wxEVT_LIST_BEGIN_LABEL_EDIT, d.GetItemList()->GetId());
         begin.m_itemIndex = 0;
         d.OnBeginLabelEdit(begin);
         EXPECT_EQ(d.GetItemList()->GetItemText(0), "&Undo");
         wxListEvent end(wxEVT_LIST_END_LABEL_EDIT, d.GetItemList()->GetId());
         end.m_itemIndex = 0;
         end.m_item.SetText("Take &Back...");
         d.OnEndLabelEdit(end);
         EXPECT_EQ(d.GetItemList()->GetItemText(0), "Take Back");
       },
       [](MenuStruct& m) { m.children[0].label = "Take &Back..."; }},
  };
  return cases;
}

// Follows one edit through three places: the model in the window, the file, and the window of the
// next start.
TEST_P(PopupMenuEditsTest, OkStoresTheEditThatTheNextContextMenuAndStartShow) {
  const PopupEditCase& c = PopupEditCases()[GetParam()];
  SCOPED_TRACE(c.what);
  ASSERT_TRUE(Open());
  // A copy taken before the dialog opens. The expected change is made on the copy, so the window's
  // own model changes through the dialog alone.
  MenuStruct expected = *frame->GetViewPopupMenu();
  c.expect(expected);
  // No file may exist yet, otherwise finding one after OK would not prove that OK wrote it.
  ASSERT_FALSE(wxFileName::FileExists(wxString::FromUTF8(popupPath)));
  Customize(c.edit, wxID_OK);
  ASSERT_EQ(shown, 1);
  ASSERT_TRUE(frame->GetViewPopupMenu());
  EXPECT_EQ(PopupModelDump(*frame->GetViewPopupMenu()), PopupModelDump(expected));
  // Kept to compare with the menu built after the restart, which shows that the file loses nothing
  // the built menu depends on.
  const std::string menuAfterOk = TextMenu();
  ASSERT_TRUE(wxFileName::FileExists(wxString::FromUTF8(popupPath)));

  // The next start reads the file into the same menu.
  EndWindow();
  ASSERT_TRUE(Open());
  ASSERT_TRUE(frame->GetViewPopupMenu());
  EXPECT_EQ(PopupModelDump(*frame->GetViewPopupMenu()), PopupModelDump(expected));
  EXPECT_EQ(TextMenu(), menuAfterOk);
}

// The end of the range is exclusive: 0 to 6 covers the seven entries of PopupEditCases.
INSTANTIATE_TEST_SUITE_P(Edits, PopupMenuEditsTest, ::testing::Range(0, 7));

TEST_F(PopupMenuConfigTest, CancelChangesNeitherTheMenuNorTheFile) {
  // A menu file from an earlier OK.
  ASSERT_TRUE(Open());
  Customize([](PopupMenuConfig& d) { PopupSelectRows(d.GetItemList(), {0}), PopupPress(d, qmID_POPUPMENU_ITEM_REMOVE); },
            wxID_OK);
  // The file text and both dumps taken here are what each cancelled showing is measured against.
  // Starting from a file that exists lets the test notice a rewrite as well as a first write.
  const std::string stored = qmtest::ReadFile(popupPath);
  ASSERT_FALSE(stored.empty());
  const std::string model = PopupModelDump(*frame->GetViewPopupMenu());
  const std::string menu = TextMenu();
  for (int close : {int(wxID_CANCEL), int(wxID_CANCEL)}) {
    Customize(
        [](PopupMenuConfig& d) {
          PopupSelectRows(d.GetItemList(), {0, 1});
          PopupPress(d, qmID_POPUPMENU_ITEM_REMOVE);
          d.AddMenu(d.GetMenuTree()->GetRootItem());
          d.GetMenuTree()->EndEditLabel(d.GetMenuTree()->GetSelection(), true);
          PopupSelectRows(d.GetCommandList(), {0});
          PopupPress(d, qmID_POPUPMENU_ITEM_ADD);
        },
        close);
    EXPECT_EQ(qmtest::ReadFile(popupPath), stored);
    EXPECT_EQ(PopupModelDump(*frame->GetViewPopupMenu()), model);
    EXPECT_EQ(TextMenu(), menu);
  }
  // The next showing starts from the window's menu again.
  Customize([&](PopupMenuConfig& d) { EXPECT_EQ(PopupModelDump(d.GetWorkingCopy()), model); }, wxID_CANCEL);
  // One showing ended by OK, two cancelled with edits, and the last look at the working copy.
  EXPECT_EQ(shown, 4);
}

TEST_F(PopupMenuConfigTest, AnUnreadableFileIsReportedAndTheBuiltInMenuServes) {
  // The text breaks off inside the Item tag, so it is not well-formed XML and reading it has to
  // fail.
  qmtest::WriteFile(popupPath, "<POPUPMENU><Menu Name=\"&amp;Edit\" User=\"false\"><Item Name=\"x\"");
  std::string builtIn;
  {
    // Has to exist before Open, because the file is read and the error reported while the window
    // opens. The inner block ends it before Customize makes its own.
    qmtest::ModalAnswers answers;
    ASSERT_TRUE(Open());
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_NE(answers.messages[0].find(wxString::FromUTF8(popupPath)), wxString::npos) << answers.messages[0];
    ASSERT_TRUE(frame->GetViewPopupMenu());
    EXPECT_EQ(frame->GetViewPopupMenu()->label, "&Edit");
    EXPECT_GT(frame->GetViewPopupMenu()->children.size(), 10u);
    builtIn = PopupModelDump(*frame->GetViewPopupMenu());
  }
  // OK replaces the file by one the next start reads without a word.
  Customize(nullptr, wxID_OK);
  EndWindow();
  qmtest::ModalAnswers answers;
  ASSERT_TRUE(Open());
  EXPECT_TRUE(answers.messages.empty());
  EXPECT_EQ(PopupModelDump(*frame->GetViewPopupMenu()), builtIn);
}

TEST_F(PopupMenuConfigTest, AFailedWriteIsReportedAndTheEditedMenuStaysInUse) {
  ASSERT_TRUE(Open());
  // A folder stands where the file would be written.
  ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(popupPath)));
  Customize([](PopupMenuConfig& d) { PopupSelectRows(d.GetItemList(), {0}), PopupPress(d, qmID_POPUPMENU_ITEM_REMOVE); },
            wxID_OK);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(wxString::FromUTF8(popupPath)), wxString::npos) << messages[0];
  ASSERT_TRUE(frame->GetViewPopupMenu());
  // The entry was removed in the dialog and the write failed, but the running window must still
  // use the edited menu.
  EXPECT_NE(frame->GetViewPopupMenu()->children.front().name, "ID_EDIT_UNDO");
  EXPECT_TRUE(wxFileName::DirExists(wxString::FromUTF8(popupPath)));
}

TEST_F(PopupMenuConfigTest, TheTabMenuOpensTheDialogAtFileTabs) {
  ASSERT_TRUE(Open());
  // Building the tab menu also sets the name that GetPopupMenuName returns, and the dialog uses
  // that to choose its first selection. The menu itself is not shown; it is kept so that it gets
  // freed.
  std::unique_ptr<wxMenu> tabs(frame->BuildTabMenu(0));
  ASSERT_EQ(frame->GetPopupMenuName(), "File Tabs");
  Customize(
      [](PopupMenuConfig& d) {
        const wxTreeItemId selected = d.GetMenuTree()->GetSelection();
        ASSERT_TRUE(selected.IsOk());
        EXPECT_EQ(d.GetMenuTree()->GetItemText(selected), "File Tabs");
        EXPECT_EQ(d.GetItemList()->GetItemText(0), "Close");
      },
      wxID_CANCEL);
}

}  // namespace
