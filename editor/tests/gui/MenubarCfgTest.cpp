// The menu customisation dialog through the main window and the Preferences dialog: its edits
// reach the window's menu bar and the menu-bar file only through OK, what OK writes is what the
// next start reads, Defaults brings back the built-in menus, and each "Customize Menus" click
// shows a new dialog.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DialogProbe.h"
#include "MainWindowHost.h"
#include "MenubarCfg.h"
#include "ModalAnswers.h"
#include "QmTest.h"
#include "ResDefMenubars.h"
#include "configuration.h"
#include "configurationIds.h"
#include "commandid.h"
#include "qmConfig.h"
#include "qmMain.h"
#include "qmMenuText.h"
#include "qmTreeCtrl.h"

namespace {

// The menus as the menu bar is built from them.
std::string MbCfgModelDump(const MenuStructList& menus, int depth = 0) {
  std::string out;
  for (const MenuStruct& node : menus) {
    out += std::string(depth * 2, ' ') + std::string(node.style.utf8_str()) + " [" +
           std::string(node.label.utf8_str()) + "]";
    if (node.style == "Item") out += " " + std::string(node.name.utf8_str());
    if (node.user) out += " user";
    out += "\n" + MbCfgModelDump(node.children, depth + 1);
  }
  return out;
}

// A menu as it shows: menus fill when they first open.
void MbCfgOpen(wxMenu* menu) {
  wxMenuEvent open(wxEVT_MENU_OPEN, 0, menu);
  menu->ProcessEvent(open);
}

std::string MbCfgMenuDump(wxMenu& menu, int depth) {
  MbCfgOpen(&menu);
  std::string out;
  for (const wxMenuItem* item : menu.GetMenuItems()) {
    out += std::string(depth * 2, ' ') +
           (item->IsSeparator() ? std::string("--") : std::string(item->GetItemLabel().utf8_str())) + "\n";
    if (item->GetSubMenu()) out += MbCfgMenuDump(*item->GetSubMenu(), depth + 1);
  }
  return out;
}

// The window's real menu bar: each menu's label and its items, sub-menus indented.
std::string MbCfgBarDump(wxMenuBar* bar) {
  std::string out;
  if (!bar) return out;
  for (size_t i = 0; i < bar->GetMenuCount(); ++i)
    out += std::string(bar->GetMenuLabel(i).utf8_str()) + "\n" + MbCfgMenuDump(*bar->GetMenu(i), 1);
  return out;
}

std::vector<std::string> MbCfgBarLabels(wxMenuBar* bar) {
  std::vector<std::string> labels;
  for (size_t i = 0; bar && i < bar->GetMenuCount(); ++i) labels.emplace_back(bar->GetMenuLabel(i).utf8_str());
  return labels;
}

std::vector<std::string> MbCfgLabels(const MenuStructList& menus) {
  std::vector<std::string> labels;
  for (const MenuStruct& menu : menus) labels.emplace_back(menu.label.utf8_str());
  return labels;
}

void MbCfgPress(wxWindow& dialog, int id) {
  wxWindow* button = dialog.FindWindow(id);
  ASSERT_NE(button, nullptr) << id;
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
}

void MbCfgSelectRows(wxListCtrl* list, std::initializer_list<long> rows) {
  for (long row = 0; row < list->GetItemCount(); ++row) list->SetItemState(row, 0, wxLIST_STATE_SELECTED);
  for (long row : rows) list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

wxTreeItemId MbCfgTreeChild(qmTreeCtrl* tree, const wxTreeItemId& parent, const wxString& text) {
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk(); child = tree->GetNextChild(parent, cookie))
    if (tree->GetItemText(child) == text) return child;
  return wxTreeItemId();
}

MenuStructList MbCfgBuiltIn() {
  MenuStructList menus;
  qmReadMenuText(qmBuiltinMenuBarText(), menus);
  return menus;
}

struct MbCfgParts : qmMainAppParts {
  std::unique_ptr<qmPreferencesDialog> MakePreferences(wxWindow* parent, const qmDialogPlacement& placement) override {
    return qmMakePreferencesDialog(parent, placement);
  }
};

class MenubarCfgTest : public qmtest::MainWindowFixture {
 protected:
  std::string menuPath;
  int shown = 0;
  std::vector<wxString> messages;  // the message boxes of the last showing

  void SetUp() override {
    MainWindowFixture::SetUp();
    menuPath = std::string(qmConfig::Instance()->ConfigPath(true).utf8_str()) + "Qmx.mb0";
  }

  // Shows the dialog over the window as the Preferences dialog does; `act` works it inside its
  // modal loop and then the button `close` ends it (wxID_CLOSE: its close box, as Escape does).
  void Customize(const std::function<void(MenubarCfg&)>& act, int close) {
    qmtest::ModalAnswers answers;
    wxTheApp->CallAfter([&] {
      MenubarCfg* dialog = MenubarCfg::GetInstance();
      if (!dialog) return;
      ++shown;
      EXPECT_TRUE(dialog->IsModal());
      if (act) act(*dialog);
      if (close == wxID_CLOSE)
        dialog->Close();
      else
        MbCfgPress(*dialog, close);
      EXPECT_FALSE(dialog->IsModal()) << "the button did not end the dialog";
      if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
    });
    MenubarCfg* dialog = MenubarCfg::GetInstance(frame, qmID_MENUBAR_CONFIG, "Menu Configuration - ", wxDefaultPosition,
                                                 wxSize(400, 300), wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    ASSERT_NE(dialog, nullptr);
    dialog->ShowModal();
    MenubarCfg::DestroyInstance();
    qmtest::Settle(50);
    EXPECT_EQ(MenubarCfg::GetInstance(), nullptr) << "the dialog is gone after its showing";
    messages = answers.messages;
  }
  // Closes the window as the program ends; the next Open is the next start.
  void EndWindow() {
    qmtest::EndMainWindow(manager, frame);
    manager = new qmDocManager;
  }
};

}  // namespace

TEST_F(MenubarCfgTest, OpensOnTheWindowsMenusWithTheRootHoldingNoEntries) {
  ASSERT_TRUE(Open());
  Customize(
      [&](MenubarCfg& d) {
        EXPECT_EQ(d.GetTitle(), "Menu Configuration - [Default]");
        qmTreeCtrl* tree = d.GetMenuTree();
        wxListItem header;
        header.SetMask(wxLIST_MASK_TEXT);
        // Shown, with the focus in the tree (which then chooses its root): no menu is chosen
        // yet, and the entry list stands empty under its plain header.
        tree->SetFocus();
        for (int i = 0; i < 20; ++i) wxTheApp->Yield(true), wxMilliSleep(10);
        d.GetItemList()->GetColumn(0, header);
        EXPECT_EQ(header.GetText(), "Menu Commands");
        EXPECT_EQ(d.GetItemList()->GetItemCount(), 0);
        EXPECT_EQ(tree->GetId(), 10723);
        const wxTreeItemId root = tree->GetRootItem();
        ASSERT_TRUE(root.IsOk());
        EXPECT_EQ(tree->GetItemText(root), "Menus");
        EXPECT_EQ(tree->GetChildrenCount(root, false), frame->GetMenubars().size());
        const wxTreeItemId file = MbCfgTreeChild(tree, root, "File");
        ASSERT_TRUE(file.IsOk()) << "marks are not shown in the tree";
        EXPECT_TRUE(tree->IsBold(file));
        EXPECT_TRUE(MbCfgTreeChild(tree, file, "Sort").IsOk());
        // A menu chosen in the tree shows its entries; the root shows none.
        tree->SelectItem(file);
        wxListCtrl* items = d.GetItemList();
        ASSERT_EQ(items->GetItemCount(), static_cast<int>(frame->GetMenubars()[0].children.size()));
        items->GetColumn(0, header);
        EXPECT_EQ(header.GetText(), "Menu Commands - [FILE]");
        EXPECT_EQ(d.GetCommandList()->GetItemText(0), "Separator");
        // Choosing the root keeps the entries shown; the button released over it empties them.
        tree->SelectItem(root);
        EXPECT_EQ(items->GetItemCount(), static_cast<int>(frame->GetMenubars()[0].children.size()));
        wxRect rootRect;
        ASSERT_TRUE(tree->GetBoundingRect(root, rootRect, true));
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetPosition(wxPoint(rootRect.x + 2, rootRect.y + rootRect.height / 2));
        up.SetEventObject(tree);
        tree->GetEventHandler()->ProcessEvent(up);
        EXPECT_EQ(items->GetItemCount(), 0);
        items->GetColumn(0, header);
        EXPECT_EQ(header.GetText(), "Menu Commands - []");
        // Commands are added only to a menu.
        MbCfgSelectRows(d.GetCommandList(), {1});
        MbCfgPress(d, qmID_MENUBAR_ITEM_ADD);
        EXPECT_EQ(d.GetWorkingCopy().children.size(), frame->GetMenubars().size());
      },
      qmID_MENUBAR_CANCEL);
  EXPECT_EQ(shown, 1);
}

TEST_F(MenubarCfgTest, EditsReachTheMenuBarAfterOkAndAfterARestart) {
  ASSERT_TRUE(Open());
  const wxString datei = wxString::FromUTF8("&Datei \xE2\x82\xAC");
  const wxString mine = wxString::FromUTF8("Mein &Men\xC3\xBC && Co");
  wxString taken, takenForEdit;
  MenuStructList expected = frame->GetMenubars();
  Customize(
      [&](MenubarCfg& d) {
        qmTreeCtrl* tree = d.GetMenuTree();
        const wxTreeItemId root = tree->GetRootItem();
        d.RenameMenu(MbCfgTreeChild(tree, root, "File"), datei);
        // A menu of the user's own, with a command, moved up before Help.
        tree->SelectItem(root);
        MbCfgPress(d, qmID_MENUBAR_MENU_ADD);
        const wxTreeItemId added = tree->GetSelection();
        ASSERT_TRUE(added.IsOk());
        tree->EndEditLabel(added, true);
        d.RenameMenu(added, mine);
        tree->SelectItem(added);
        MbCfgSelectRows(d.GetCommandList(), {1});
        taken = d.GetCommandList()->GetItemText(1);
        MbCfgPress(d, qmID_MENUBAR_ITEM_ADD);
        MbCfgPress(d, qmID_MENUBAR_MENU_UP);
        // The first entry of Edit goes, and a command joins at its end.
        tree->SelectItem(MbCfgTreeChild(tree, root, "Edit"));
        MbCfgSelectRows(d.GetItemList(), {0});
        MbCfgPress(d, qmID_MENUBAR_ITEM_REMOVE);
        MbCfgSelectRows(d.GetItemList(), {});
        MbCfgSelectRows(d.GetCommandList(), {1});
        takenForEdit = d.GetCommandList()->GetItemText(1);
        MbCfgPress(d, qmID_MENUBAR_ITEM_ADD);
      },
      qmID_MENUBAR_OK);
  EXPECT_TRUE(messages.empty());
  expected[0].label = datei;
  expected[1].children.erase(expected[1].children.begin());
  ASSERT_FALSE(frame->GetMenubars()[1].children.empty());
  EXPECT_EQ(frame->GetMenubars()[1].children.back().label, takenForEdit);
  expected[1].children.push_back(frame->GetMenubars()[1].children.back());
  ASSERT_EQ(frame->GetMenubars().size(), expected.size() + 1);
  const MenuStruct& made = frame->GetMenubars()[expected.size() - 1];
  EXPECT_EQ(made.label, mine);
  EXPECT_TRUE(made.user);
  ASSERT_EQ(made.children.size(), 1u);
  EXPECT_EQ(made.children[0].label, taken);
  expected.insert(expected.end() - 1, made);
  EXPECT_EQ(MbCfgModelDump(frame->GetMenubars()), MbCfgModelDump(expected));

  // The real menu bar shows it.
  const std::vector<std::string> labels = MbCfgBarLabels(frame->GetMenuBar());
  ASSERT_EQ(labels.size(), expected.size());
  EXPECT_EQ(labels.front(), std::string(datei.utf8_str()));
  EXPECT_EQ(labels[labels.size() - 2], std::string(mine.utf8_str()));
  // Edit is built at once (it holds items the toolkit reaches before it opens).
  wxMenu* edit = frame->GetMenuBar()->GetMenu(1);
  ASSERT_EQ(edit->GetMenuItemCount(), expected[1].children.size());
  EXPECT_NE(edit->FindItemByPosition(0)->GetId(), ID_EDIT_UNDO);
  EXPECT_EQ(edit->FindItemByPosition(edit->GetMenuItemCount() - 1)->GetItemLabelText(), wxStripMenuCodes(takenForEdit));
  const std::string bar = MbCfgBarDump(frame->GetMenuBar());
  ASSERT_TRUE(wxFileName::FileExists(wxString::FromUTF8(menuPath)));

  // The next start reads the same menus.
  EndWindow();
  qmtest::ModalAnswers answers;
  ASSERT_TRUE(Open());
  EXPECT_TRUE(answers.messages.empty());
  EXPECT_EQ(MbCfgModelDump(frame->GetMenubars()), MbCfgModelDump(expected));
  EXPECT_EQ(MbCfgBarDump(frame->GetMenuBar()), bar);
}

TEST_F(MenubarCfgTest, CancelChangesNeitherTheMenusNorTheFile) {
  ASSERT_TRUE(Open());
  // Without a file, Cancel writes none.
  Customize([](MenubarCfg& d) { d.AddMenu(d.GetMenuTree()->GetRootItem()); }, qmID_MENUBAR_CANCEL);
  EXPECT_FALSE(wxFileName::Exists(wxString::FromUTF8(menuPath)));
  // A menu file from an earlier OK.
  Customize([](MenubarCfg& d) { d.RemoveMenu(MbCfgTreeChild(d.GetMenuTree(), d.GetMenuTree()->GetRootItem(), "Help")); },
            qmID_MENUBAR_OK);
  const std::string stored = qmtest::ReadFile(menuPath);
  ASSERT_FALSE(stored.empty());
  const std::string model = MbCfgModelDump(frame->GetMenubars());
  const std::string bar = MbCfgBarDump(frame->GetMenuBar());
  Customize(
      [](MenubarCfg& d) {
        qmTreeCtrl* tree = d.GetMenuTree();
        const wxTreeItemId file = MbCfgTreeChild(tree, tree->GetRootItem(), "File");
        tree->SelectItem(file);
        MbCfgSelectRows(d.GetItemList(), {0, 1});
        MbCfgPress(d, qmID_MENUBAR_ITEM_REMOVE);
        MbCfgPress(d, qmID_MENUBAR_MENU_DOWN);
        d.AddMenu(tree->GetRootItem());
        tree->EndEditLabel(tree->GetSelection(), true);
      },
      qmID_MENUBAR_CANCEL);
  EXPECT_EQ(qmtest::ReadFile(menuPath), stored);
  // Closed as Escape closes it: the same as Cancel.
  Customize([](MenubarCfg& d) { d.RemoveMenu(MbCfgTreeChild(d.GetMenuTree(), d.GetMenuTree()->GetRootItem(), "Edit")); },
            wxID_CLOSE);
  EXPECT_EQ(qmtest::ReadFile(menuPath), stored);
  EXPECT_EQ(MbCfgModelDump(frame->GetMenubars()), model);
  EXPECT_EQ(MbCfgBarDump(frame->GetMenuBar()), bar);
  // The next showing starts from the window's menus again.
  Customize([&](MenubarCfg& d) { EXPECT_EQ(MbCfgModelDump(d.GetWorkingCopy().children), model); },
            qmID_MENUBAR_CANCEL);
  EXPECT_EQ(shown, 5);
}

TEST_F(MenubarCfgTest, DefaultsRestoreTheBuiltInMenusKeepingOrDroppingTheUsersOwn) {
  ASSERT_TRUE(Open());
  const std::vector<std::string> builtIn = MbCfgLabels(MbCfgBuiltIn());
  ASSERT_EQ(builtIn.size(), 9u);
  struct Case {
    const char* what;
    bool restore, remove;
    int button;  // of the restore dialog
    std::vector<std::string> menus;
  } cases[] = {
      {"cancelled: nothing changes", true, true, wxID_CANCEL, {}},
      {"keeping the user's menus", true, false, wxID_OK, {}},
      {"deleting the user's menus", true, true, wxID_OK, builtIn},
      {"both boxes clear still restores", false, false, wxID_OK, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> before, after;
    bool restoreAnswer = !c.restore, removeAnswer = !c.remove;
    Customize(
        [&](MenubarCfg& d) {
          qmTreeCtrl* tree = d.GetMenuTree();
          const wxTreeItemId root = tree->GetRootItem();
          // A built-in menu renamed, one removed, a user menu added between them, and a user
          // sub-menu inside a built-in menu.
          d.RenameMenu(MbCfgTreeChild(tree, root, "File"), "Renamed");
          d.RemoveMenu(MbCfgTreeChild(tree, root, "Column"));
          d.AddMenu(root);
          tree->EndEditLabel(tree->GetSelection(), true);
          d.RenameMenu(tree->GetSelection(), "Mine");
          MbCfgPress(d, qmID_MENUBAR_MENU_UP);
          d.AddMenu(MbCfgTreeChild(tree, root, "Edit"));
          tree->EndEditLabel(tree->GetSelection(), true);
          before = MbCfgLabels(d.GetWorkingCopy().children);
          d.SetResDefaults(restoreAnswer);
          d.SetRemoveUserMenus(removeAnswer);
          qmtest::WhenShown<ResDefMenubars>([&](ResDefMenubars* question) {
            EXPECT_EQ(question->GetTitle(), "Restore Default Menus");
            EXPECT_FALSE(question->GetResDefaultsBox()->GetValue()) << "the boxes start clear";
            EXPECT_FALSE(question->GetRemoveUserMenusBox()->GetValue());
            question->GetResDefaultsBox()->SetValue(c.restore);
            question->GetRemoveUserMenusBox()->SetValue(c.remove);
            MbCfgPress(*question, c.button);
          });
          MbCfgPress(d, qmID_MENUBAR_DEFAULTS);
          after = MbCfgLabels(d.GetWorkingCopy().children);
          restoreAnswer = d.GetResDefaults();
          removeAnswer = d.GetRemoveUserMenus();
          EXPECT_EQ(d.GetMenuTree()->GetChildrenCount(d.GetMenuTree()->GetRootItem(), false),
                    d.GetWorkingCopy().children.size());
        },
        qmID_MENUBAR_OK);
    ASSERT_EQ(before.size(), 9u);
    EXPECT_EQ(before[0], "Renamed");
    std::vector<std::string> expected = c.menus;
    if (c.button != wxID_OK) {
      expected = before;
      EXPECT_EQ(restoreAnswer, !c.restore) << "a cancelled question hands nothing over";
      EXPECT_EQ(removeAnswer, !c.remove);
    } else {
      EXPECT_EQ(restoreAnswer, c.restore);
      EXPECT_EQ(removeAnswer, c.remove);
      if (expected.empty()) {
        // The user's menu keeps its place among the built-in ones.
        expected = builtIn;
        expected.insert(expected.begin() + 7, "Mine");
      }
    }
    EXPECT_EQ(after, expected);
    EXPECT_EQ(MbCfgLabels(frame->GetMenubars()), expected);
    EXPECT_EQ(MbCfgBarLabels(frame->GetMenuBar()).size(), expected.size());
    if (c.button == wxID_OK) {
      // The built-in menus come back whole; the user's sub-menu inside Edit went with it.
      const MenuStructList defaults = MbCfgBuiltIn();
      for (const MenuStruct& menu : frame->GetMenubars()) {
        if (menu.user) continue;
        const auto same = std::find_if(defaults.begin(), defaults.end(),
                                       [&](const MenuStruct& d) { return d.label == menu.label; });
        ASSERT_NE(same, defaults.end()) << menu.label;
        EXPECT_EQ(MbCfgModelDump(menu.children), MbCfgModelDump(same->children)) << menu.label;
      }
    }
    // Back to the built-in menus for the next case.
    Customize(
        [](MenubarCfg& d) {
          qmtest::WhenShown<ResDefMenubars>([](ResDefMenubars* question) {
            question->GetRemoveUserMenusBox()->SetValue(true);
            MbCfgPress(*question, wxID_OK);
          });
          MbCfgPress(d, qmID_MENUBAR_DEFAULTS);
        },
        qmID_MENUBAR_OK);
    ASSERT_EQ(MbCfgLabels(frame->GetMenubars()), builtIn);
  }
}

TEST_F(MenubarCfgTest, AnUnreadableFileIsReportedAndLeftAsItWas) {
  const std::string bytes = "<MENUBARS><Version>13</Version><Menu Name=\"&amp;File\" User=\"false\"><Item Name=\"x\"";
  qmtest::WriteFile(menuPath, bytes);
  {
    qmtest::ModalAnswers answers;
    ASSERT_TRUE(Open());
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_NE(answers.messages[0].find(wxString::FromUTF8(menuPath)), wxString::npos) << answers.messages[0];
  }
  EXPECT_EQ(MbCfgModelDump(frame->GetMenubars()), MbCfgModelDump(MbCfgBuiltIn()));
  EXPECT_EQ(MbCfgBarLabels(frame->GetMenuBar()).size(), 9u);
  EXPECT_EQ(qmtest::ReadFile(menuPath), bytes);
  // OK replaces it by a file the next start reads without a word.
  Customize(nullptr, qmID_MENUBAR_OK);
  EndWindow();
  qmtest::ModalAnswers answers;
  ASSERT_TRUE(Open());
  EXPECT_TRUE(answers.messages.empty());
  EXPECT_EQ(MbCfgModelDump(frame->GetMenubars()), MbCfgModelDump(MbCfgBuiltIn()));
}

TEST_F(MenubarCfgTest, AFailedWriteIsReportedAndTheEditedMenusStayInUse) {
  ASSERT_TRUE(Open());
  // A folder stands where the file would be written.
  ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(menuPath)));
  Customize([](MenubarCfg& d) { d.RemoveMenu(MbCfgTreeChild(d.GetMenuTree(), d.GetMenuTree()->GetRootItem(), "Help")); },
            qmID_MENUBAR_OK);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(wxString::FromUTF8(menuPath)), wxString::npos) << messages[0];
  EXPECT_EQ(frame->GetMenubars().size(), 8u);
  EXPECT_EQ(MbCfgBarLabels(frame->GetMenuBar()).size(), 8u);
  EXPECT_TRUE(wxFileName::DirExists(wxString::FromUTF8(menuPath)));
}

TEST_F(MenubarCfgTest, ThePreferencesButtonShowsANewDialogEachTime) {
  MbCfgParts parts;
  ASSERT_TRUE(Open());
  frame->SetAppParts(&parts);
  wxCommandEvent command(wxEVT_MENU, wxID_PREFERENCES);
  frame->GetEventHandler()->ProcessEvent(command);
  qmtest::Settle(200);
  auto* prefs = dynamic_cast<Configuration*>(wxWindow::FindWindowById(10010, frame));
  ASSERT_NE(prefs, nullptr);
  wxWindow* button = prefs->FindWindow(ID_CFG_CUSTOMIZE_MENUBAR);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetLabel(), "Customize Menus");
  const size_t count = frame->GetMenubars().size();
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    qmtest::ModalAnswers answers;
    bool seen = false;
    qmtest::WhenShown<MenubarCfg>([&](MenubarCfg* d) {
      seen = true;
      EXPECT_EQ(d, MenubarCfg::GetInstance());
      EXPECT_EQ(d->GetParent(), prefs);
      EXPECT_TRUE(d->IsModal());
      // The first showing's unsaved menu is not in the second.
      EXPECT_EQ(d->GetWorkingCopy().children.size(), count);
      d->AddMenu(d->GetMenuTree()->GetRootItem());
      d->GetMenuTree()->EndEditLabel(d->GetMenuTree()->GetSelection(), true);
      MbCfgPress(*d, qmID_MENUBAR_CANCEL);
    });
    MbCfgPress(*prefs, ID_CFG_CUSTOMIZE_MENUBAR);
    qmtest::Settle(50);
    EXPECT_TRUE(seen);
    EXPECT_EQ(MenubarCfg::GetInstance(), nullptr);
    EXPECT_EQ(frame->GetMenubars().size(), count);
    EXPECT_TRUE(prefs->IsShown());
  }
  prefs->Destroy();
  qmtest::Settle(50);
  frame->SetAppParts(nullptr);
}
