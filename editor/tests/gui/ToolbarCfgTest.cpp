// The toolbar customisation dialog over a main window: the toolbar it opens on, the command
// list, adding, removing and moving tools, new and deleted toolbars, restoring the built-in
// toolbars, and what OK and Cancel leave in the window's toolbars and in the toolbar file,
// also after the program starts again.
#include <gtest/gtest.h>

#include <wx/aui/aui.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filefn.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CommandData.h"
#include "MainWindowHost.h"
#include "ModalAnswers.h"
#include "QmTest.h"
#include "ToolbarCfg.h"
#include "commandid.h"
#include "qmConfig.h"
#include "qmMain.h"
#include "qmfunc.h"

namespace {

typedef std::vector<wxString> ToolbarCfgTexts;

class ToolbarCfgTest : public qmtest::MainWindowFixture {
 protected:
  ToolbarCfg* dialog = nullptr;

  void TearDown() override {
    CloseDialog();
    qmMain::SetToolbarDialog(nullptr);
    MainWindowFixture::TearDown();
  }
  ToolbarCfg* OpenDialog(const wxString& name = wxString()) {
    CloseDialog();
    dialog = new ToolbarCfg(frame, name);
    return dialog;
  }
  void CloseDialog() {
    if (!dialog) return;
    dialog->Destroy();
    dialog = nullptr;
    qmtest::Settle(20);
  }
  std::string ConfigFile(const char* name) const {
    return std::string((qmConfig::Instance()->ConfigPath(true) + name).utf8_str());
  }
  void Press(int id) {
    wxCommandEvent press(wxEVT_BUTTON, id);
    dialog->GetEventHandler()->ProcessEvent(press);
  }
  void ChooseToolbar(const wxString& name) {
    wxChoice* box = dialog->GetToolbarBox();
    ASSERT_NE(box->FindString(name, true), wxNOT_FOUND) << name;
    box->SetSelection(box->FindString(name, true));
    wxCommandEvent choice(wxEVT_CHOICE, qmID_TOOLBARCFG_TOOLBARS);
    choice.SetInt(box->GetSelection());
    dialog->GetEventHandler()->ProcessEvent(choice);
  }
  void ChooseCategory(const wxString& text) {
    wxChoice* box = dialog->GetCategoryBox();
    box->SetSelection(box->FindString(text));
    wxCommandEvent choice(wxEVT_CHOICE, qmID_TOOLBARCFG_CATEGORY);
    dialog->GetEventHandler()->ProcessEvent(choice);
  }
  static void Select(wxListCtrl* list, const std::vector<long>& rows) {
    for (long row = 0; row < list->GetItemCount(); ++row) list->SetItemState(row, 0, wxLIST_STATE_SELECTED);
    for (long row : rows) list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  }
  static std::vector<long> Selected(wxListCtrl* list) {
    std::vector<long> rows;
    for (long row = 0; row < list->GetItemCount(); ++row)
      if (list->GetItemState(row, wxLIST_STATE_SELECTED)) rows.push_back(row);
    return rows;
  }
  static ToolbarCfgTexts Rows(wxListCtrl* list) {
    ToolbarCfgTexts rows;
    for (long row = 0; row < list->GetItemCount(); ++row) rows.push_back(list->GetItemText(row));
    return rows;
  }
  static long RowOf(wxListCtrl* list, const wxString& text) {
    for (long row = 0; row < list->GetItemCount(); ++row)
      if (list->GetItemText(row) == text) return row;
    return -1;
  }
  ToolbarCfgTexts ToolbarNames() const {
    const wxArrayString names = dialog->GetToolbarBox()->GetStrings();
    return ToolbarCfgTexts(names.begin(), names.end());
  }
  // The id names of a working copy's tools, in order.
  static ToolbarCfgTexts Ids(const ToolBarAttr* toolbar) {
    ToolbarCfgTexts ids;
    if (toolbar)
      for (const auto& slot : toolbar->GetTools()) ids.push_back(slot.second->idName);
    return ids;
  }
  ToolbarCfgTexts WindowIds(const wxString& name) {
    ToolbarCfgTexts ids;
    for (const ToolStruct* tool : frame->GetToolBarItems(name)) ids.push_back(tool->idName);
    return ids;
  }
  static wxString Label(const char* idName) {
    for (const qmCommandIdTable& c : *GetCommandIdLookupTable())
      if (c.idName == idName) return c.name;
    return wxString();
  }
  // The row of the command list that offers the command (-1: none).
  static long RowOfId(wxListCtrl* list, const wxString& idName) {
    for (long row = 0; row < list->GetItemCount(); ++row) {
      const auto* data = reinterpret_cast<const CommandData*>(list->GetItemData(row));
      if (data && data->GetCmdId() == idName) return row;
    }
    return -1;
  }
  // Adds these commands to the shown toolbar after the selected item rows.
  void AddCommands(const std::vector<long>& itemRows, const ToolbarCfgTexts& idNames) {
    Select(dialog->GetItemsList(), itemRows);
    std::vector<long> rows;
    for (const wxString& idName : idNames) {
      rows.push_back(RowOfId(dialog->GetCommandList(), idName));
      EXPECT_NE(rows.back(), -1) << idName;
    }
    Select(dialog->GetCommandList(), rows);
    Press(qmID_TOOLBARCFG_ADD);
  }
  void AddToolbar(const wxString& name) {
    dialog->GetNameField()->ChangeValue(name);
    Press(qmID_TOOLBARCFG_ADD_TOOLBAR);
  }
};

TEST_F(ToolbarCfgTest, OpensOnTheNamedToolbar) {
  ASSERT_NE(Open(), nullptr);
  struct Case {
    const char* asked;
    const char* shown;
  };
  // The names come sorted: HTML, Macros, Main, Scripting, Tools, Web.
  const Case cases[] = {{"", "Main"}, {"web", "Web"}, {"No Such Bar", "HTML"}};
  for (const Case& c : cases) {
    OpenDialog(c.asked);
    EXPECT_EQ(dialog->GetToolbarBox()->GetStringSelection(), c.shown) << c.asked;
    EXPECT_EQ(dialog->GetItemsList()->GetItemCount(), static_cast<int>(frame->GetToolBarItems(c.shown).size()));
  }
  EXPECT_EQ(ToolbarNames(), (ToolbarCfgTexts{"HTML", "Macros", "Main", "Scripting", "Tools", "Web"}));
  EXPECT_EQ(dialog->GetTitle(), "Toolbar Customization -[Default]");
  EXPECT_FALSE(dialog->GetRemoveUserFlag());
  EXPECT_FALSE(dialog->GetRestoreDefaultsFlag());
}

TEST_F(ToolbarCfgTest, CommandListOffersWhatTheToolbarLacks) {
  ASSERT_NE(Open(), nullptr);
  OpenDialog();
  wxListCtrl* commands = dialog->GetCommandList();
  const wxString save = Label("ID_FILE_SAVE");
  ASSERT_FALSE(save.empty());
  EXPECT_EQ(RowOfId(commands, "ID_FILE_SAVE"), -1);
  ASSERT_NE(RowOfId(commands, "ID_SEPARATOR"), -1);
  // Sorted by character codes.
  const ToolbarCfgTexts rows = Rows(commands);
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_LE(rows[i - 1].compare(rows[i]), 0) << rows[i - 1] << " " << rows[i];
  // Another toolbar lacks Save: it is offered there.
  ChooseToolbar("Web");
  EXPECT_NE(RowOfId(commands, "ID_FILE_SAVE"), -1);
  // Once removed from its toolbar it is offered again.
  ChooseToolbar("Main");
  Select(dialog->GetItemsList(), {RowOf(dialog->GetItemsList(), save)});
  Press(qmID_TOOLBARCFG_REMOVE);
  EXPECT_NE(RowOfId(commands, "ID_FILE_SAVE"), -1);
  EXPECT_EQ(RowOf(dialog->GetItemsList(), save), -1);

  // A category keeps the commands of that category.
  ChooseCategory("EDIT");
  ASSERT_GT(commands->GetItemCount(), 1);
  for (long row = 0; row < commands->GetItemCount(); ++row) {
    const wxString group = commands->GetItemText(row, 1);
    if (commands->GetItemText(row) != "Separator") EXPECT_EQ(group.Upper(), "EDIT") << commands->GetItemText(row);
  }
  // Typing: the same rows in either letter case, the separator first, catalogue order.
  ChooseCategory("All Commands");
  dialog->GetFindField()->SetValue("FIND");
  const ToolbarCfgTexts upper = Rows(commands);
  dialog->GetFindField()->SetValue("find");
  EXPECT_EQ(Rows(commands), upper);
  ASSERT_GT(upper.size(), 2u);
  EXPECT_EQ(upper[0], "Separator");
  for (size_t i = 1; i < upper.size(); ++i) EXPECT_TRUE(upper[i].Lower().Contains("find")) << upper[i];
  // Combo boxes are offered by the category, not while typing; taken, they are combo items.
  EXPECT_EQ(RowOfId(commands, "ID_TB_COMBO_FIND"), -1);
  ChooseCategory("SEARCH");
  ASSERT_NE(RowOfId(commands, "ID_TB_COMBO_FIND"), -1);
  AddCommands({}, {"ID_TB_COMBO_FIND"});
  ASSERT_FALSE(dialog->SelectedToolbar()->GetTools().empty());
  const ToolStruct& combo = *dialog->SelectedToolbar()->GetTools().rbegin()->second;
  EXPECT_EQ(combo.idName, "ID_TB_COMBO_FIND");
  EXPECT_EQ(combo.type, ToolStruct::Combo);
}

TEST_F(ToolbarCfgTest, AddRemoveAndMoveTools) {
  ASSERT_NE(Open(), nullptr);
  OpenDialog("Tools");
  ToolBarAttr* tools = dialog->SelectedToolbar();
  ASSERT_NE(tools, nullptr);
  const ToolbarCfgTexts before = Ids(tools);
  ASSERT_EQ(before.size(), 7u);
  // Rows 2 and 5 selected: the two commands come after row 2, in their list order.
  const bool saveFirst = RowOfId(dialog->GetCommandList(), "ID_FILE_SAVE") < RowOfId(dialog->GetCommandList(), "ID_FILE_OPEN");
  AddCommands({2, 5}, {"ID_FILE_SAVE", "ID_FILE_OPEN"});
  ToolbarCfgTexts expected = before;
  expected.insert(expected.begin() + 3, saveFirst ? "ID_FILE_OPEN" : "ID_FILE_SAVE");
  expected.insert(expected.begin() + 3, saveFirst ? "ID_FILE_SAVE" : "ID_FILE_OPEN");
  EXPECT_EQ(Ids(tools), expected);
  EXPECT_EQ(Selected(dialog->GetItemsList()), (std::vector<long>{3, 4}));
  EXPECT_EQ(Selected(dialog->GetCommandList()), (std::vector<long>{0}));
  EXPECT_EQ(RowOfId(dialog->GetCommandList(), "ID_FILE_SAVE"), -1);

  // The separator row may be taken again and again; nothing selected appends at the end.
  for (int i = 0; i < 2; ++i) AddCommands({}, {"ID_SEPARATOR"});
  ASSERT_EQ(tools->GetTools().size(), 11u);
  const ToolStruct& separator = *tools->GetTools().at(10);
  EXPECT_EQ(separator.idName, "ID_SEPARATOR");
  EXPECT_EQ(separator.label, "Separator");
  EXPECT_EQ(separator.description, "");
  EXPECT_EQ(separator.type, ToolStruct::Separator);
  EXPECT_NE(RowOfId(dialog->GetCommandList(), "ID_SEPARATOR"), -1);
  // Nothing taken: nothing inserted, row 0 of the commands selected.
  AddCommands({}, {});
  EXPECT_EQ(tools->GetTools().size(), 11u);
  EXPECT_EQ(Selected(dialog->GetCommandList()), (std::vector<long>{0}));

  // Removing rows 1 and 3 keeps the others in their order.
  expected = Ids(tools);
  Select(dialog->GetItemsList(), {1, 3});
  Press(qmID_TOOLBARCFG_REMOVE);
  expected.erase(expected.begin() + 3);
  expected.erase(expected.begin() + 1);
  EXPECT_EQ(Ids(tools), expected);
  EXPECT_TRUE(Selected(dialog->GetItemsList()).empty());

  // Moving: the first row up and the last row down change nothing; a block moves as a whole.
  Select(dialog->GetItemsList(), {0, 3});
  Press(qmID_TOOLBARCFG_UP);
  EXPECT_EQ(Ids(tools), expected);
  Select(dialog->GetItemsList(), {1, 2});
  Press(qmID_TOOLBARCFG_UP);
  ToolbarCfgTexts moved = expected;
  std::rotate(moved.begin(), moved.begin() + 1, moved.begin() + 3);
  EXPECT_EQ(Ids(tools), moved);
  EXPECT_EQ(Selected(dialog->GetItemsList()), (std::vector<long>{0, 1}));
  const long last = dialog->GetItemsList()->GetItemCount() - 1;
  Select(dialog->GetItemsList(), {last});
  Press(qmID_TOOLBARCFG_DOWN);
  EXPECT_EQ(Ids(tools), moved);
  Select(dialog->GetItemsList(), {last - 2, last - 1});
  Press(qmID_TOOLBARCFG_DOWN);
  std::rotate(moved.end() - 3, moved.end() - 1, moved.end());
  EXPECT_EQ(Ids(tools), moved);
  EXPECT_EQ(Selected(dialog->GetItemsList()), (std::vector<long>{last - 1, last}));
  // Nothing of this reached the window.
  EXPECT_EQ(WindowIds("Tools"), before);
}

TEST_F(ToolbarCfgTest, NewAndDeletedToolbars) {
  ASSERT_NE(Open(), nullptr);
  OpenDialog();
  qmtest::ModalAnswers answers;
  AddToolbar(" web ");
  ASSERT_EQ(answers.messages.size(), 1u);
  EXPECT_EQ(answers.messages[0], "Toolbar WEB already exists");
  EXPECT_EQ(ToolbarNames().size(), 6u);
  AddToolbar("   ");
  EXPECT_EQ(ToolbarNames().size(), 6u);
  AddToolbar("my tools");
  EXPECT_EQ(ToolbarNames().back(), "MY TOOLS");
  EXPECT_EQ(dialog->GetToolbarBox()->GetStringSelection(), "MY TOOLS");
  EXPECT_EQ(dialog->GetNameField()->GetValue(), "my tools");
  ASSERT_NE(dialog->SelectedToolbar(), nullptr);
  EXPECT_TRUE(dialog->SelectedToolbar()->GetUserTB());
  EXPECT_EQ(dialog->GetItemsList()->GetItemCount(), 0);
  EXPECT_NE(RowOfId(dialog->GetCommandList(), "ID_FILE_SAVE"), -1);

  // No keeps the toolbar; Yes deletes it and shows entry 0.
  ChooseToolbar("Main");
  answers.messageAnswer = wxID_NO;
  Press(qmID_TOOLBARCFG_DELETE);
  EXPECT_EQ(ToolbarNames().size(), 7u);
  answers.messageAnswer = wxID_YES;
  Press(qmID_TOOLBARCFG_DELETE);
  EXPECT_EQ(answers.messages.back(), "Are you sure you want to delete Main ?");
  EXPECT_EQ(ToolbarNames(), (ToolbarCfgTexts{"HTML", "Macros", "Scripting", "Tools", "Web", "MY TOOLS"}));
  EXPECT_EQ(dialog->GetToolbarBox()->GetSelection(), 0);
  EXPECT_EQ(dialog->GetItemsList()->GetItemCount(), static_cast<int>(frame->GetToolBarItems("HTML").size()));
  // Deleting every toolbar leaves nothing for the item buttons to work on.
  while (!ToolbarNames().empty()) Press(qmID_TOOLBARCFG_DELETE);
  Select(dialog->GetCommandList(), {0});
  for (int id : {qmID_TOOLBARCFG_ADD, qmID_TOOLBARCFG_REMOVE, qmID_TOOLBARCFG_UP, qmID_TOOLBARCFG_DOWN, qmID_TOOLBARCFG_DELETE})
    Press(id);
  EXPECT_EQ(dialog->GetItemsList()->GetItemCount(), 0);
  // OK then leaves the window's toolbars as they were.
  Press(wxID_OK);
  EXPECT_EQ(frame->GetToolBarNames().size(), 6u);
  EXPECT_EQ(frame->GetToolBarItems("Main").size(), 35u);
}

TEST_F(ToolbarCfgTest, RestoreDialogHandsOverItsAnswers) {
  ASSERT_NE(Open(), nullptr);
  OpenDialog();
  struct Case {
    bool restore, remove;
    int button;
    bool removeGiven, restoreGiven;
  };
  const Case cases[] = {
      {false, false, wxID_OK, false, false},
      {false, true, wxID_OK, true, false},
      {true, true, wxID_OK, true, true},
      {true, true, wxID_CANCEL, false, false},
  };
  for (const Case& c : cases) {
    RestoreDefTB ask(dialog, dialog, qmID_RESTOREDEFTB, "Restore Default Toolbars");
    dialog->SetTBRestoreFlags(!c.removeGiven, !c.restoreGiven);
    ask.GetRestoreDefaultsBox()->SetValue(c.restore);
    ask.GetRemoveUserBox()->SetValue(c.remove);
    wxCommandEvent press(wxEVT_BUTTON, c.button);
    ask.GetEventHandler()->ProcessEvent(press);
    EXPECT_EQ(dialog->GetRemoveUserFlag(), c.removeGiven) << c.restore << c.remove << c.button;
    EXPECT_EQ(dialog->GetRestoreDefaultsFlag(), c.restoreGiven) << c.restore << c.remove << c.button;
    EXPECT_EQ(ask.GetReturnCode(), c.button);
  }
}

TEST_F(ToolbarCfgTest, RestoreDefaults) {
  ASSERT_NE(Open(), nullptr);
  bool restore = false, remove = false;
  int button = wxID_OK;
  qmtest::ModalAnswers answers([&](wxDialog* d) {
    auto* ask = dynamic_cast<RestoreDefTB*>(d);
    if (!ask) return int(wxID_CANCEL);
    ask->GetRestoreDefaultsBox()->SetValue(restore);
    ask->GetRemoveUserBox()->SetValue(remove);
    wxCommandEvent press(wxEVT_BUTTON, button);
    ask->GetEventHandler()->ProcessEvent(press);
    return button;
  });
  answers.messageAnswer = wxID_YES;

  // Both: the user's toolbars go, the built-in ones come back, a missing one under its name
  // in capitals.
  OpenDialog("Web");
  Press(qmID_TOOLBARCFG_DELETE);
  AddToolbar("mine");
  ChooseToolbar("Main");
  Select(dialog->GetItemsList(), {0, 1, 2});
  Press(qmID_TOOLBARCFG_REMOVE);
  restore = remove = true;
  Press(qmID_TOOLBARCFG_DEFAULTS);
  EXPECT_EQ(ToolbarNames(), (ToolbarCfgTexts{"HTML", "Macros", "Main", "Scripting", "Tools", "WEB"}));
  EXPECT_EQ(dialog->GetToolbarBox()->GetSelection(), 0);
  EXPECT_EQ(Ids(dialog->WorkingCopy(2)).size(), 35u);
  EXPECT_EQ(Ids(dialog->WorkingCopy(5)), WindowIds("Web"));
  const ToolStruct& separator = *dialog->WorkingCopy(2)->GetTools().at(4);
  EXPECT_EQ(separator.type, ToolStruct::Separator);
  EXPECT_EQ(separator.label, "Separator");
  EXPECT_EQ(separator.idName, "");
  EXPECT_EQ(dialog->GetDefaultToolBars(), nullptr);

  // A user toolbar named like a built-in one: restored in place and still the user's; with
  // both boxes it goes and the built-in one comes back at the end.
  for (bool both : {false, true}) {
    SCOPED_TRACE(both);
    OpenDialog("Tools");
    Press(qmID_TOOLBARCFG_DELETE);
    AddToolbar("tools");
    restore = true, remove = both;
    Press(qmID_TOOLBARCFG_DEFAULTS);
    EXPECT_EQ(ToolbarNames().back(), "TOOLS");
    ToolBarAttr* last = dialog->WorkingCopy(static_cast<int>(ToolbarNames().size()) - 1);
    EXPECT_EQ(Ids(last), WindowIds("Tools"));
    EXPECT_EQ(last->GetUserTB(), !both);
  }

  // Remove only, and Cancel.
  OpenDialog();
  AddToolbar("mine");
  AddCommands({}, {"ID_SEPARATOR"});
  restore = false, remove = false, button = wxID_CANCEL;
  Press(qmID_TOOLBARCFG_DEFAULTS);
  EXPECT_EQ(ToolbarNames().back(), "MINE");
  restore = false, remove = true, button = wxID_OK;
  Press(qmID_TOOLBARCFG_DEFAULTS);
  EXPECT_EQ(ToolbarNames(), (ToolbarCfgTexts{"HTML", "Macros", "Main", "Scripting", "Tools", "Web"}));
}

TEST_F(ToolbarCfgTest, OkReachesTheToolbarsTheFileAndTheNextStart) {
  ASSERT_NE(Open(), nullptr);
  qmConfig* config = qmConfig::Instance();
  config->largeIconsMainToolbar = config->largeIconsOtherToolbars = true;
  OpenDialog();
  // The main toolbar loses its first tool; a new toolbar gets three; Web loses every tool;
  // Scripting goes.
  Select(dialog->GetItemsList(), {0});
  Press(qmID_TOOLBARCFG_REMOVE);
  AddToolbar("my tools");
  AddCommands({}, {"ID_FILE_SAVE"});
  AddCommands({}, {"ID_SEPARATOR"});
  AddCommands({}, {"ID_FIND"});
  ChooseToolbar("Web");
  std::vector<long> all;
  for (long row = 0; row < dialog->GetItemsList()->GetItemCount(); ++row) all.push_back(row);
  Select(dialog->GetItemsList(), all);
  Press(qmID_TOOLBARCFG_REMOVE);
  // Scripting goes with its window.
  ChooseToolbar("Scripting");
  qmtest::ModalAnswers answers;
  answers.messageAnswer = wxID_YES;
  Press(qmID_TOOLBARCFG_DELETE);
  ASSERT_NE(frame->GetAuiManager().GetPane("Scripting").window, nullptr);
  Press(wxID_OK);
  CloseDialog();

  // A separator read from the file names no command.
  auto check = [&](const char* when, const ToolbarCfgTexts& mine) {
    SCOPED_TRACE(when);
    EXPECT_EQ(frame->GetToolBarNames().size(), 6u);
    EXPECT_FALSE(frame->GetAuiManager().GetPane("Scripting").IsOk());
    EXPECT_EQ(WindowIds("MY TOOLS"), mine);
    EXPECT_TRUE(frame->GetToolBarAttr(wxArrayString(1, "MY TOOLS"))[0]->GetUserTB());
    EXPECT_EQ(frame->GetToolBarItems("Main").size(), 34u);
    EXPECT_TRUE(frame->GetToolBarItems("Web").empty());
    // The windows: the new toolbar has its tools, the main one lacks New, both in large icons.
    wxAuiToolBar* bar = frame->GetToolBar("MY TOOLS");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetToolCount(), 3u);
    ASSERT_NE(bar->FindTool(ID_FILE_SAVE), nullptr);
    EXPECT_EQ(bar->FindTool(ID_FILE_SAVE)->GetBitmapFor(bar).GetLogicalHeight(), 32);
    korThemes::korAuiToolBar* main = frame->GetMainToolBar();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->FindTool(ID_FILE_NEW), nullptr);
    ASSERT_NE(main->FindTool(ID_FILE_OPEN), nullptr);
    EXPECT_EQ(main->FindTool(ID_FILE_OPEN)->GetBitmapFor(main).GetLogicalHeight(), 32);
  };
  check("after OK", {"ID_FILE_SAVE", "ID_SEPARATOR", "ID_FIND"});
  const std::string written = qmtest::ReadFile(ConfigFile("Qmx.tb0"));
  EXPECT_NE(written.find("<TOOLBARS>"), std::string::npos);
  EXPECT_NE(written.find("<Toolbar Name=\"MY TOOLS\" User=\"true\">"), std::string::npos) << written;

  // The next start reads the file.
  qmtest::EndMainWindow(manager, frame);
  manager = new qmDocManager;
  ASSERT_NE(Open(), nullptr);
  check("after a restart", {"ID_FILE_SAVE", "", "ID_FIND"});
  config->largeIconsMainToolbar = config->largeIconsOtherToolbars = false;
}

TEST_F(ToolbarCfgTest, CancelLeavesToolbarsAndFileAsTheyWere) {
  // A toolbar file in the older text form.
  const std::string text = "Main {\nB ID_FILE_NEW\nB ID_FILE_SAVE\nT ID_WORD_WRAP\n}\nMine User{\nB ID_FIND\n}\n";
  qmtest::WriteFile(std::string((qmConfig::Instance()->ConfigPath(true) + "Qmx.tb0").utf8_str()), text);
  ASSERT_NE(Open(), nullptr);
  ASSERT_EQ(WindowIds("Main"), (ToolbarCfgTexts{"ID_FILE_NEW", "ID_FILE_SAVE", "ID_WORD_WRAP"}));
  qmtest::ModalAnswers answers([](wxDialog*) { return wxID_OK; });
  answers.messageAnswer = wxID_YES;
  OpenDialog();
  Select(dialog->GetItemsList(), {0});
  Press(qmID_TOOLBARCFG_REMOVE);
  AddToolbar("extra");
  ChooseToolbar("Mine");
  Press(qmID_TOOLBARCFG_DELETE);
  Press(wxID_CANCEL);
  CloseDialog();
  EXPECT_EQ(qmtest::ReadFile(ConfigFile("Qmx.tb0")), text);
  const wxArrayString names = frame->GetToolBarNames();
  EXPECT_EQ(ToolbarCfgTexts(names.begin(), names.end()), (ToolbarCfgTexts{"Main", "Mine"}));
  OpenDialog();
  EXPECT_EQ(ToolbarNames(), (ToolbarCfgTexts{"Main", "Mine"}));
  EXPECT_EQ(Ids(dialog->WorkingCopy(0)), (ToolbarCfgTexts{"ID_FILE_NEW", "ID_FILE_SAVE", "ID_WORD_WRAP"}));

  // OK writes the file back in its own form.
  Select(dialog->GetItemsList(), {1});
  Press(qmID_TOOLBARCFG_REMOVE);
  Press(wxID_OK);
  EXPECT_EQ(qmtest::ReadFile(ConfigFile("Qmx.tb0")), "Main {\nB ID_FILE_NEW\nT ID_WORD_WRAP\n}\nMine User{\nB ID_FIND\n}\n");
}

TEST_F(ToolbarCfgTest, UnreadableAndUnwritableToolbarFiles) {
  // A file that is not a toolbar file: told, the built-in toolbars, the file kept.
  std::string foreign = qmtest::ReadFile("/usr/share/common-licenses/GPL-3");
  ASSERT_FALSE(foreign.empty());
  qmtest::WriteFile(ConfigFile("Qmx.tb0"), foreign);
  qmtest::ModalAnswers answers;
  ASSERT_NE(Open(), nullptr);
  qmtest::RunLoopUntil([&] { return !answers.messages.empty(); });
  ASSERT_EQ(answers.messages.size(), 1u);
  EXPECT_TRUE(answers.messages[0].Contains("could not be read")) << answers.messages[0];
  EXPECT_EQ(frame->GetToolBarNames().size(), 6u);
  EXPECT_EQ(qmtest::ReadFile(ConfigFile("Qmx.tb0")), foreign);
  OpenDialog();
  Press(wxID_OK);
  EXPECT_EQ(answers.messages.size(), 1u);
  EXPECT_EQ(qmtest::ReadFile(ConfigFile("Qmx.tb0.unread")), foreign);
  EXPECT_NE(qmtest::ReadFile(ConfigFile("Qmx.tb0")).find("<TOOLBARS>"), std::string::npos);

  // A file that cannot be written: told, and the dialog still ends.
  CloseDialog();
  qmtest::EndMainWindow(manager, frame);
  wxRemoveFile(ConfigFile("Qmx.tb0"));
  ASSERT_TRUE(wxMkdir(ConfigFile("Qmx.tb0")));
  manager = new qmDocManager;
  ASSERT_NE(Open(), nullptr);
  OpenDialog();
  Press(wxID_OK);
  ASSERT_EQ(answers.messages.size(), 2u);
  EXPECT_TRUE(answers.messages[1].Contains("could not be written")) << answers.messages[1];
  wxRmdir(ConfigFile("Qmx.tb0"));
}

TEST_F(ToolbarCfgTest, CustomizeCommandOpensTheNamedToolbar) {
  ASSERT_NE(Open(), nullptr);
  qmMain::SetToolbarDialog(qmShowToolbarCfg);
  ToolbarCfgTexts shown;
  qmtest::ModalAnswers answers([&](wxDialog* d) {
    if (auto* cfg = dynamic_cast<ToolbarCfg*>(d)) shown.push_back(cfg->GetToolbarBox()->GetStringSelection());
    return wxID_CANCEL;
  });
  // From a menu whose item holds the toolbar's name as its help, and from the Preferences.
  wxMenu menu;
  menu.Append(ID_CFGTOOLBAR_CUSTOMIZE, "Customize", "web");
  wxCommandEvent command(wxEVT_MENU, ID_CFGTOOLBAR_CUSTOMIZE);
  command.SetEventObject(&menu);
  frame->GetEventHandler()->ProcessEvent(command);
  frame->CustomizeToolbar(frame);
  EXPECT_EQ(shown, (ToolbarCfgTexts{"Web", "Main"}));
  EXPECT_EQ(answers.titles.size(), 2u);
}

}  // namespace
namespace {

// After OK each toolbar that had a window keeps its state (Main and Web shown, Tools floating,
// HTML hidden, however their tools changed); a toolbar added in the dialog and given tools is
// shown, one added and left empty is not.
TEST_F(ToolbarCfgTest, AddedToolbarsShowAfterOkAndTheOthersKeepTheirState) {
  ASSERT_NE(Open(), nullptr);
  auto& aui = frame->GetAuiManager();
  aui.GetPane("Web").Show();
  aui.GetPane("Tools").Show().Float();
  aui.Update();
  OpenDialog();
  for (const char* name : {"Main", "Web", "Tools", "HTML"}) {
    ChooseToolbar(name);
    AddCommands({}, {"ID_SEPARATOR"});
  }
  AddToolbar("user tools");
  AddCommands({}, {"ID_FILE_SAVE"});
  AddToolbar("empty one");
  Press(wxID_OK);
  CloseDialog();
  const struct {
    const char* name;
    bool shown, floating;
  } panes[] = {{"Main", true, false},  {"Web", true, false},        {"Tools", true, true},
               {"HTML", false, false}, {"USER TOOLS", true, false}, {"EMPTY ONE", false, false}};
  for (const auto& p : panes) {
    SCOPED_TRACE(p.name);
    const wxAuiPaneInfo& pane = aui.GetPane(p.name);
    ASSERT_TRUE(pane.IsOk());
    EXPECT_NE(pane.window, nullptr);
    EXPECT_EQ(pane.IsShown(), p.shown);
    EXPECT_EQ(pane.IsFloating(), p.floating);
  }
  auto* bar = wxDynamicCast(aui.GetPane("USER TOOLS").window, wxAuiToolBar);
  ASSERT_NE(bar, nullptr);
  EXPECT_NE(bar->FindTool(ID_FILE_SAVE), nullptr);
}

}  // namespace
