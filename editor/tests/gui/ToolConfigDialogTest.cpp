// The tool configuration commands through the real main window: the dialog's edits of the user
// and project tools, what OK, Apply and Cancel hand back, the stored settings and the rebuilt
// tools menu with its keys.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filefn.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "MainWindowHost.h"
#include "ModalAnswers.h"
#include "QmTest.h"
#include "commandid.h"
#include "dlgTlCfg.h"
#include "qmConfig.h"
#include "qmKey.h"
#include "qmMain.h"

namespace {

// The handler has run by the time this returns, since ProcessEvent dispatches on the spot instead
// of queueing. It does not ask whether the button is enabled, so a click on a greyed button still
// reaches its handler; tests check IsEnabled separately.
void Click(wxButton* button) {
  wxCommandEvent click(wxEVT_BUTTON, button->GetId());
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
}

// A choice the user makes in a radio box or a tick of a check box, with its event.
void Choose(wxRadioBox* box, int n) {
  // SetSelection sends no event, so without the event built here the dialog would show the new
  // choice and never hear of it. Text fields need no such helper: their SetValue raises the text
  // event itself.
  box->SetSelection(n);
  wxCommandEvent chosen(wxEVT_RADIOBOX, box->GetId());
  chosen.SetInt(n);
  chosen.SetEventObject(box);
  box->GetEventHandler()->ProcessEvent(chosen);
}

void Tick(wxCheckBox* box, bool on) {
  box->SetValue(on);
  wxCommandEvent ticked(wxEVT_CHECKBOX, box->GetId());
  ticked.SetInt(on);
  ticked.SetEventObject(box);
  box->GetEventHandler()->ProcessEvent(ticked);
}

// A click on the entry: selected as the list shows it, and its selection event.
void SelectRow(dlgTlCfg& dialog, long row) {
  dialog.m_list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  wxListEvent selected(wxEVT_LIST_ITEM_SELECTED, dialog.m_list->GetId());
  selected.m_itemIndex = row;
  selected.SetEventObject(dialog.m_list);
  dialog.m_list->GetEventHandler()->ProcessEvent(selected);
}

std::vector<wxString> Labels(dlgTlCfg& dialog) {
  std::vector<wxString> labels;
  for (long i = 0; i < dialog.m_list->GetItemCount(); ++i) labels.push_back(dialog.m_list->GetItemText(i));
  return labels;
}

// OK and Cancel are reached by id, as the other buttons are through the dialog's members. The
// result is null when no child has the id or it is not a wxButton, and Click would dereference
// that.
wxButton* Button(dlgTlCfg& dialog, int id) { return wxDynamicCast(dialog.FindWindow(id), wxButton); }

// The search starts after the given row, so -1 covers row 0 too. The result is the first selected
// row, or -1 when none is selected.
long Selected(dlgTlCfg& dialog) { return dialog.m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); }

// Leaves the remaining fields as ToolData's constructor set them. Tests rely on that, for example
// when they expect 0 for the save choice of a tool built here.
ToolData Tool(const wxString& name, const wxString& command = "cmd") {
  ToolData tool;
  tool.SetToolName(name);
  tool.SetCmdLine(command);
  return tool;
}

std::vector<wxString> Names(const std::vector<const ToolData*>& tools) {
  std::vector<wxString> names;
  for (const ToolData* tool : tools) names.push_back(tool->GetToolName());
  return names;
}

std::vector<wxString> Strings(const wxArrayString& list) { return std::vector<wxString>(list.begin(), list.end()); }

// Opens the window with a key table and a scripted path chooser in place. A test seeds tools with
// GiveUserTools, works the dialog in a script passed to Command, then compares the window's lists,
// the settings and the menu labels.
class ToolConfigTest : public qmtest::MainWindowFixture {
 protected:
  wxKeyTab keys;
  // What the Browse buttons are answered: this path; empty: a cancelled choice. Their titles.
  wxString chosenFile;
  std::vector<wxString> chooserTitles;

  void SetUp() override {
    MainWindowFixture::SetUp();
    // A key on the second user tool: the rebuilt menu shows it on that tool's item.
    _wxKeyCommand bound;
    ASSERT_TRUE(qmKeyCommandFromText("Ctrl+Shift+F7", ID_TOOLUSER1 + 1, bound));
    // The command is ID_TOOLUSER1 + 1, so the key belongs to the second position in the menu and
    // not to a particular tool. Whatever tool is second after a rebuild shows it.
    keys.AddKeyCommand(bound, false);
    wxKeyTab::SetApplicationTable(&keys);
    ASSERT_NE(Open(), nullptr);
    // The lambda captures the fixture, not the path, so a test can change chosenFile between two
    // commands and the next Browse click gets the new answer. The titles pile up over the whole
    // test.
    dlgTlCfg::SetPathChooser([this](const wxString& title) {
      chooserTitles.push_back(title);
      return chosenFile;
    });
  }
  void TearDown() override {
    // The chooser holds a pointer to this fixture, so it has to go before the fixture does; a
    // later Browse click would otherwise call into a destroyed object.
    dlgTlCfg::SetPathChooser(nullptr);
    MainWindowFixture::TearDown();
  }
  // The window's user tools become these.
  void GiveUserTools(std::vector<ToolData> tools) {
    std::vector<ToolData*> records;
    // These point into the by-value parameter, so they are good only until this function returns.
    // The vector must not grow once the addresses are taken.
    for (ToolData& tool : tools) records.push_back(&tool);
    frame->SetUserToolDataVec(records);
  }
  // Sends the command at the window; `script` works the dialog (already initialised) and
  // returns how it ends. The titles of the dialogs shown.
  std::vector<wxString> Command(int id, const std::function<int(dlgTlCfg&)>& script) {
    // The script runs while the command's handler is still inside its modal call. Its return value
    // becomes the result of that call, so the handler goes on as if the user had closed the dialog
    // that way.
    qmtest::ModalAnswers answers([&](wxDialog* shown) {
      auto* dialog = dynamic_cast<dlgTlCfg*>(shown);
      // Any dialog of another type is cancelled. The cast to int is needed because a lambda with
      // several returns must deduce one type, and wxID_CANCEL by itself is an enumerator.
      if (!dialog) return int(wxID_CANCEL);
      shown->InitDialog();
      return script(*dialog);
    });
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(frame);
    // Fails when no handler takes the command. Without this check, a test that expects nothing to
    // change could pass although the dialog never came up.
    EXPECT_TRUE(frame->GetEventHandler()->ProcessEvent(command));
    qmtest::Settle(50);
    return answers.titles;
  }
  wxString MenuLabel(int id) {
    // A missing item gives "(none)", which keeps it apart from an item with an empty label.
    // GetItemLabel keeps the accelerator after a tab, so a bound key is part of the compared text.
    wxMenuItem* item = frame->GetMenuBar() ? frame->GetMenuBar()->FindItem(id) : nullptr;
    return item ? item->GetItemLabel() : wxString("(none)");
  }
};

TEST_F(ToolConfigTest, UserToolsCommandStoresTheListAndRebuildsTheMenu) {
  EXPECT_EQ(MenuLabel(ID_TOOLUSER1), "(none)");
  const auto titles = Command(ID_CFGTOOLS, [](dlgTlCfg& dialog) {
    EXPECT_EQ(dialog.GetId(), 10549);
    EXPECT_EQ(dialog.GetSize(), wxSize(600, 600));
    // 0 stands for the user's tools; the project command opens the same dialog class, with the
    // same window id, as type 1.
    EXPECT_EQ(dialog.GetToolType(), 0);
    // An empty list: only Insert and the console check box are there to use, Apply is off.
    EXPECT_TRUE(dialog.m_insert->IsEnabled());
    EXPECT_TRUE(dialog.m_showConsole->IsEnabled());
    for (wxWindow* off : std::vector<wxWindow*>{dialog.m_name, dialog.m_cmdLine, dialog.m_browseCmdLine,
                                                dialog.m_saveFiles, dialog.m_captureOP, dialog.m_capture,
                                                dialog.m_copy, dialog.m_delete, dialog.m_list, dialog.m_up,
                                                dialog.m_down, dialog.m_apply})
      EXPECT_FALSE(off->IsEnabled()) << off->GetLabel();
    Click(dialog.m_insert);
    dialog.m_cmdLine->SetValue("make all");
    // Leaving the first tool stores what its fields hold, so "make all" stays with "New Tool  1".
    // The new entry is selected below it, and the following edits go to the second tool.
    Click(dialog.m_insert);
    dialog.m_name->SetValue("Build");
    dialog.m_cmdLine->SetValue("make");
    dialog.m_wrkDirectory->SetValue("%P");
    Choose(dialog.m_saveFiles, 1);
    Tick(dialog.m_showConsole, true);
    Choose(dialog.m_capture, 3);
    // The click and the return value do different jobs: the click runs the dialog's own OK
    // handling, which hands the list over, and the value returned below is what the caller of the
    // modal dialog sees.
    Click(Button(dialog, wxID_OK));
    return int(wxID_OK);
  });
  EXPECT_EQ(titles, (std::vector<wxString>{"Tool Configuration"}));

  EXPECT_EQ(Names(frame->GetUserToolDataVec()), (std::vector<wxString>{"New Tool  1", "Build"}));
  const qmConfig* config = qmConfig::Instance();
  EXPECT_EQ(Strings(config->toolName), (std::vector<wxString>{"New Tool  1", "Build"}));
  EXPECT_EQ(Strings(config->toolCmd), (std::vector<wxString>{"make all", "make"}));
  // The setting arrays run in parallel, with index n belonging to tool n. A directory nobody typed
  // comes back as a single blank, not as an empty string.
  EXPECT_EQ(Strings(config->toolDir), (std::vector<wxString>{" ", "%P"}));
  EXPECT_EQ(Strings(config->toolSaveFiles), (std::vector<wxString>{"0", "1"}));
  EXPECT_EQ(Strings(config->toolShowConsole), (std::vector<wxString>{"0", "1"}));
  EXPECT_EQ(Strings(config->toolCapture), (std::vector<wxString>{"0", "3"}));
  // Neither tool's capture tick was touched, so both ones show that a new tool starts with its
  // output captured.
  EXPECT_EQ(Strings(config->toolCaptureOP), (std::vector<wxString>{"1", "1"}));
  EXPECT_EQ(MenuLabel(ID_TOOLUSER1), "New Tool  1");
  EXPECT_EQ(MenuLabel(ID_TOOLUSER1 + 1), "Build\tCtrl+Shift+F7");
  EXPECT_EQ(MenuLabel(ID_TOOLUSER1 + 2), "(none)");
}

TEST_F(ToolConfigTest, CancelKeepsTheOldListEvenAfterEditsInTheDialog) {
  GiveUserTools({Tool("one", "a"), Tool("two", "b")});
  Command(ID_CFGTOOLS, [](dlgTlCfg& dialog) {
    EXPECT_EQ(Selected(dialog), 0);
    EXPECT_EQ(dialog.m_name->GetValue(), "one");
    dialog.m_name->SetValue("renamed");
    SelectRow(dialog, 1);  // stores the edit into the first tool
    EXPECT_EQ(Labels(dialog), (std::vector<wxString>{"renamed", "two"}));
    Choose(dialog.m_saveFiles, 2);  // written into the second tool at once
    Click(dialog.m_insert);
    // Insert selected its new entry, so Delete removes that one and leaves "renamed" and "two".
    // The dialog's list then still differs from the window's, which gives Cancel something to
    // drop.
    Click(dialog.m_delete);
    Click(Button(dialog, wxID_CANCEL));
    return int(wxID_CANCEL);
  });
  const auto tools = frame->GetUserToolDataVec();
  ASSERT_EQ(Names(tools), (std::vector<wxString>{"one", "two"}));
  // The dialog wrote 2 into its second tool at once, yet the window's tool still has 0: the edits
  // went to copies.
  EXPECT_EQ(tools[1]->GetSaveFiles(), 0);
  // These names were stored by GiveUserTools, not by the dialog. Handing the window a list writes
  // the settings and rebuilds the menu as well.
  EXPECT_EQ(Strings(qmConfig::Instance()->toolName), (std::vector<wxString>{"one", "two"}));
  EXPECT_EQ(MenuLabel(ID_TOOLUSER1), "one");
}

TEST_F(ToolConfigTest, ProjectToolsCommandHandsItsListOverOnApply) {
  const auto titles = Command(ID_CFGPROJTOOLS, [](dlgTlCfg& dialog) {
    EXPECT_EQ(dialog.GetToolType(), 1);
    EXPECT_EQ(dialog.GetId(), 10549);
    Click(dialog.m_insert);
    dialog.m_cmdLine->SetValue("ls");
    // Hands over the list with "ls" stored from the field, and the button goes grey until the next
    // change. The Cancel that follows cannot take this back; it drops just the second insert.
    Click(dialog.m_apply);
    EXPECT_FALSE(dialog.m_apply->IsEnabled());
    Click(dialog.m_insert);  // after Apply: dropped with Cancel
    Click(Button(dialog, wxID_CANCEL));
    return int(wxID_CANCEL);
  });
  EXPECT_EQ(titles, (std::vector<wxString>{"Project Tool Configuration"}));
  const auto tools = frame->GetPrjToolDataVec();
  ASSERT_EQ(Names(tools), (std::vector<wxString>{"New Tool  1"}));
  EXPECT_EQ(tools[0]->GetCmdLine(), "ls");
  EXPECT_EQ(MenuLabel(ID_PROJTOOLUSER1), "New Tool  1");
  EXPECT_TRUE(frame->GetUserToolDataVec().empty());
  EXPECT_TRUE(qmConfig::Instance()->toolName.empty()) << "project tools stay out of the user tools' settings";
}

// One edit of the list per case: the tools the window had, what the user does, the names the
// window holds afterwards (the old ones when nothing was handed over).
struct ToolEditCase {
  const char* what;
  std::vector<wxString> before;
  std::function<void(dlgTlCfg&)> edit;
  std::vector<wxString> after;
  bool handed;  // a list reached the window (and its settings)
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ToolEditCase. Failures then show the case's description instead of a dump of the struct's bytes.
void PrintTo(const ToolEditCase& c, std::ostream* out) { *out << c.what; }

class ToolEditsTest : public ToolConfigTest, public ::testing::WithParamInterface<ToolEditCase> {};

TEST_P(ToolEditsTest, ListAfterOK) {
  const ToolEditCase& c = GetParam();
  std::vector<ToolData> before;
  for (const wxString& name : c.before) before.push_back(Tool(name));
  // Has to come before "stored" is planted below, because handing over a list overwrites the names
  // in the settings and would wipe the marker.
  GiveUserTools(before);
  // What the settings held before the dialog: they change only when a list is handed over.
  qmConfig::Instance()->toolName = wxArrayString(1, "stored");
  Command(ID_CFGTOOLS, [&](dlgTlCfg& dialog) {
    c.edit(dialog);
    Click(Button(dialog, wxID_OK));
    return int(wxID_OK);
  });
  EXPECT_EQ(Names(frame->GetUserToolDataVec()), c.after);
  // Any list that reaches the window replaces the marker, even an empty one: deleting the only
  // tool leaves {}, which differs from {"stored"} and counts as handed over. Comparing the
  // window's names could not tell an untouched list from an equal one handed over again.
  const bool handed = Strings(qmConfig::Instance()->toolName) != std::vector<wxString>{"stored"};
  EXPECT_EQ(handed, c.handed);
}

// The edits start with row 0 selected and its tool in the fields. Expectations inside an edit look
// at the open dialog before OK; the names after it are what the window holds once OK has run.
const ToolEditCase kToolEdits[] = {
    {"OK without a change hands nothing over", {"a", "b"}, [](dlgTlCfg& d) { SelectRow(d, 1); }, {"a", "b"}, false},
    {"insert below the selected tool takes the next free number",
     {"a"},
     [](dlgTlCfg& d) {
       Click(d.m_insert);
       Click(d.m_insert);
       // "a" is row 0, so the first insert lands in row 1 and becomes the selection, and the
       // second lands below that in row 2.
       EXPECT_EQ(Selected(d), 2);
     },
     {"a", "New Tool  1", "New Tool  2"},
     true},
    {"insert with nothing selected goes to the top and the shown tool keeps its edit",
     {"a", "b"},
     [](dlgTlCfg& d) {
       d.m_name->SetValue("a2");
       // Clears the highlight without going through SelectRow, so the fields still belong to "a".
       // The insert then has no row to go below and takes row 0, while "a2" is stored into the old
       // tool, now in row 1.
       d.m_list->SetItemState(0, 0, wxLIST_STATE_SELECTED);
       Click(d.m_insert);
       EXPECT_EQ(Selected(d), 0);
     },
     {"New Tool  1", "a2", "b"},
     true},
    {"insert skips the numbers in use, whatever their case",
     {"new tool  1", "New Tool  3"},
     [](dlgTlCfg& d) { Click(d.m_insert); },
     {"new tool  1", "New Tool  2", "New Tool  3"},
     true},
    {"copy appends the tool as last stored",
     {"a", "b"},
     [](dlgTlCfg& d) {
       d.m_name->SetValue("a typed");  // not yet stored: the copy is of "a"
       // The order shows in the result: the copy is taken from the stored "a" first, and the typed
       // name is stored into row 0 when the selection moves to the copy in row 2.
       Click(d.m_copy);
       EXPECT_EQ(Selected(d), 2);
     },
     {"a typed", "b", "Copy of a"},
     true},
    {"deleting the last of three selects the second",
     {"a", "b", "c"},
     [](dlgTlCfg& d) {
       SelectRow(d, 2);
       Click(d.m_delete);
       // Row 2 no longer exists after the deletion, so the selection falls back to the new last
       // row and the fields are loaded from it.
       EXPECT_EQ(Selected(d), 1);
       EXPECT_EQ(d.m_name->GetValue(), "b");
     },
     {"a", "b"},
     true},
    {"deleting the only tool leaves an empty list",
     {"a"},
     [](dlgTlCfg& d) {
       Click(d.m_delete);
       EXPECT_EQ(d.m_name->GetValue(), "");
       EXPECT_EQ(d.m_cmdLine->GetValue(), "");
       EXPECT_FALSE(d.m_delete->IsEnabled());
       EXPECT_FALSE(d.m_name->IsEnabled());
       EXPECT_TRUE(d.m_insert->IsEnabled());
       // An empty list is still a change against the one tool the window holds, so it can be
       // applied.
       EXPECT_TRUE(d.m_apply->IsEnabled());
     },
     {},
     true},
    {"up on the first tool and down on the last do nothing",
     {"a", "b"},
     [](dlgTlCfg& d) {
       Click(d.m_up);
       SelectRow(d, 1);
       Click(d.m_down);
       // Selecting another row stores the fields of the one being left. As they equal what the
       // tool already has, that does not count as a change.
       EXPECT_FALSE(d.m_apply->IsEnabled());
     },
     {"a", "b"},
     false},
    {"a renamed tool moved down",
     {"a", "b", "c"},
     [](dlgTlCfg& d) {
       d.m_name->SetValue("a2");
       // The typed name is stored before the rows swap, so "a2" travels with its tool from row 0
       // to row 1. The selection follows it, and Up is available because the tool is no longer
       // first.
       Click(d.m_down);
       EXPECT_EQ(Selected(d), 1);
       EXPECT_EQ(d.m_name->GetValue(), "a2");
       EXPECT_EQ(d.m_up->IsEnabled(), true);
     },
     {"b", "a2", "c"},
     true},
    {"up moves the selected tool above its neighbour",
     {"a", "b", "c"},
     [](dlgTlCfg& d) {
       SelectRow(d, 2);
       Click(d.m_up);
     },
     {"a", "c", "b"},
     true},
    {"an edit stored by selecting another tool reaches the window",
     {"a", "b"},
     [](dlgTlCfg& d) {
       d.m_name->SetValue("first");
       // Leaving the row is what stores "first". By the time OK is clicked the fields show "b"
       // unchanged, so the change has to be remembered from this step.
       SelectRow(d, 1);
     },
     {"first", "b"},
     true},
    // Names and command lines are not checked: an empty one is kept as typed.
    {"an empty name and command are accepted",
     {"a"},
     [](dlgTlCfg& d) {
       d.m_name->SetValue("");
       d.m_cmdLine->SetValue("");
     },
     {""},
     true},
};

// GoogleTest numbers the cases by their place in the table, so a case put in the middle shifts the
// names of those after it, which matters to test filters.
INSTANTIATE_TEST_SUITE_P(Edits, ToolEditsTest, ::testing::ValuesIn(kToolEdits));

TEST_F(ToolConfigTest, OutputChoicesWriteTheSelectedToolAndEnableTheirBoxes) {
  ToolData replacing = Tool("r");
  // With this capture choice the replace box is usable; with 2, chosen further down, it is not.
  // Both boxes also depend on the capture tick.
  replacing.SetCapture(4);
  replacing.SetTerminal("xterm");
  replacing.SetTerminalCmd("-e");
  GiveUserTools({replacing, Tool("plain")});
  Command(ID_CFGTOOLS, [](dlgTlCfg& d) {
    EXPECT_FALSE(d.m_apply->IsEnabled());
    EXPECT_TRUE(d.m_capture->IsEnabled());
    EXPECT_TRUE(d.m_replaceSelText->IsEnabled());
    Tick(d.m_captureOP, false);
    EXPECT_FALSE(d.m_capture->IsEnabled());
    EXPECT_FALSE(d.m_replaceSelText->IsEnabled());
    EXPECT_TRUE(d.m_apply->IsEnabled());
    // Ticking again brings back both boxes, so the capture choice of 4 survived while its box was
    // off.
    Tick(d.m_captureOP, true);
    EXPECT_TRUE(d.m_capture->IsEnabled());
    EXPECT_TRUE(d.m_replaceSelText->IsEnabled());
    // Comes before the change of capture, which turns this box off. The tool keeps the 1 all the
    // same, as the check after OK shows.
    Choose(d.m_replaceSelText, 1);
    Choose(d.m_capture, 2);
    EXPECT_FALSE(d.m_replaceSelText->IsEnabled());
    Click(d.m_copy);  // the copy carries the terminal texts
    SelectRow(d, 1);
    // The fields now show "plain", whose capture is 0, and no longer the 2 just given to the first
    // tool.
    EXPECT_EQ(d.m_capture->GetSelection(), 0);
    EXPECT_TRUE(d.m_capture->IsEnabled());
    Click(Button(d, wxID_OK));
    return int(wxID_OK);
  });
  const auto tools = frame->GetUserToolDataVec();
  ASSERT_EQ(tools.size(), 3u);
  EXPECT_EQ(tools[0]->GetCapture(), 2);
  EXPECT_EQ(tools[0]->GetReplaceSelText(), 1);
  EXPECT_EQ(tools[2]->GetToolName(), "Copy of r");
  EXPECT_EQ(tools[2]->GetCapture(), 2);
  EXPECT_EQ(tools[2]->GetTerminal(), "xterm");
  // The middle tool never had a terminal command, and its empty text is stored as one blank, which
  // keeps the three entries in step with the tools.
  EXPECT_EQ(Strings(qmConfig::Instance()->toolTerminalCmd), (std::vector<wxString>{"-e", " ", "-e"}));
}

TEST_F(ToolConfigTest, TwentyFiveToolsFillTheList) {
  std::vector<ToolData> full;
  for (int n = 1; n <= 25; ++n) full.push_back(Tool(wxString::Format("t%d", n)));
  GiveUserTools(full);
  Command(ID_CFGTOOLS, [](dlgTlCfg& d) {
    EXPECT_EQ(Selected(d), 0);
    EXPECT_EQ(d.m_name->GetValue(), "t1");
    // At 25 tools the dialog is full, so both ways of adding one are off.
    EXPECT_FALSE(d.m_insert->IsEnabled());
    EXPECT_FALSE(d.m_copy->IsEnabled());
    EXPECT_FALSE(d.m_apply->IsEnabled());
    Click(d.m_delete);
    EXPECT_FALSE(d.m_insert->IsEnabled()) << "stays off until the dialog opens again";
    Click(Button(d, wxID_OK));
    return int(wxID_OK);
  });
  EXPECT_EQ(frame->GetUserToolDataVec().size(), 24u);
  EXPECT_EQ(MenuLabel(ID_TOOLUSER1), "t2");
  // Deleting "t1" moves the others up by one: "t2" takes offset 0 and "t25" offset 23, so offset
  // 24 has no item.
  EXPECT_EQ(MenuLabel(ID_TOOLUSER1 + 23), "t25");
  EXPECT_EQ(MenuLabel(ID_TOOLUSER1 + 24), "(none)");
}

}  // namespace

namespace {

TEST_F(ToolConfigTest, BrowsedPictureGoesToTheBitmapPathOnly) {
  const std::string dir = qmtest::MakeTempDir("toolpictures");
  const std::string picture = dir + "/tool.png";
  qmtest::WriteFile(picture, "not really a picture");
  GiveUserTools({Tool("viewer", "eog %f")});
  chosenFile = " " + wxString::FromUTF8(picture) + " ";
  Command(ID_CFGTOOLS, [&](dlgTlCfg& d) {
    Click(d.m_browseBmpPath);
    EXPECT_EQ(d.m_bmpPath->GetValue(), wxString::FromUTF8(picture)) << "blanks at both ends go";
    EXPECT_TRUE(d.m_apply->IsEnabled());
    Click(Button(d, wxID_OK));
    return int(wxID_OK);
  });
  EXPECT_EQ(chooserTitles, (std::vector<wxString>{"Select bitmap/icon file"}));
  const auto tools = frame->GetUserToolDataVec();
  ASSERT_EQ(tools.size(), 1u);
  // The path is taken although the file's content is no image, so choosing a file does not depend
  // on it being decodable.
  EXPECT_EQ(tools[0]->GetToolbarBMPPath(), wxString::FromUTF8(picture));
  EXPECT_EQ(tools[0]->GetCmdLine(), "eog %f");

  // A cancelled chooser changes nothing and hands nothing over.
  chosenFile.clear();
  // The chooser now answers with an empty string, which the dialog takes as a cancelled choice.
  // Both fields stay as they were and Apply stays off, as nothing was edited.
  Command(ID_CFGTOOLS, [](dlgTlCfg& d) {
    Click(d.m_browseCmdLine);
    Click(d.m_browseWrkDirectory);
    EXPECT_EQ(d.m_cmdLine->GetValue(), "eog %f");
    EXPECT_FALSE(d.m_apply->IsEnabled());
    Click(Button(d, wxID_OK));
    return int(wxID_OK);
  });
  EXPECT_EQ(frame->GetUserToolDataVec()[0]->GetCmdLine(), "eog %f");
  EXPECT_EQ(chooserTitles,
            (std::vector<wxString>{"Select bitmap/icon file", "Select Tool Command", "Browse For Folder"}));
}

}  // namespace

namespace {

TEST_F(ToolConfigTest, ProjectToolsJoinTheMenuWithTheProjectAndLeaveWithIt) {
  // A project of copies of real headers, with one tool of its own.
  const std::string dir = qmtest::MakeTempDir("toolproject");
  qmtest::Run({"mkdir", "-p", dir + "/src"});
  qmtest::Run({"cp", "/usr/include/stdio.h", "/usr/include/string.h", dir + "/src/"});
  const std::string path = dir + "/demo.prj";
  // The file entries are relative to the project directory, where the copies were put. Entries in
  // the group and file sections count from 0, while the tool keys count from 1, so "Tool Menu1"
  // becomes the first project tool.
  qmtest::WriteFile(path, "[Project ID]\nSignature=QM Proj: v.1 (INI)\n\n[Project Information]\nProject Directory=" + dir +
                              "\n\n[Group]\n0=Sources\n\n[Files - Sources]\n0=src/stdio.h\n1=src/string.h\n\n"
                              "[Tools]\nTool Menu1=Make\nTool Cmd1=make all\nTool Dir1=.\n");
  qmtest::ModalAnswers boxes;
  ASSERT_TRUE(frame->OpenProject(wxString::FromUTF8(path)));
  qmtest::Settle(100);
  EXPECT_EQ(MenuLabel(ID_PROJTOOLUSER1), "Make");

  Command(ID_CFGPROJTOOLS, [](dlgTlCfg& d) {
    EXPECT_EQ(Labels(d), (std::vector<wxString>{"Make"}));
    // "Make" is selected on opening, so the new tool goes below it and gets the second project
    // menu item.
    Click(d.m_insert);
    Click(Button(d, wxID_OK));
    return int(wxID_OK);
  });
  EXPECT_EQ(MenuLabel(ID_PROJTOOLUSER1 + 1), "New Tool  1");
  EXPECT_EQ(Names(frame->GetPrjToolDataVec()), (std::vector<wxString>{"Make", "New Tool  1"}));

  wxCommandEvent close(wxEVT_MENU, ID_PROJECT_CLOSEPROJECT);
  close.SetEventObject(frame);
  frame->GetEventHandler()->ProcessEvent(close);
  qmtest::Settle(100);
  EXPECT_FALSE(frame->IsProjectOpen());
  EXPECT_EQ(MenuLabel(ID_PROJTOOLUSER1), "(none)");
}

}  // namespace

namespace {

TEST_F(ToolConfigTest, TheToolCommandRunsTheEditedTool) {
  // The first tool's command runs whatever tool the dialog put first.
  const std::string dir = qmtest::MakeTempDir("toolrun");
  GiveUserTools({Tool("old", "touch " + wxString::FromUTF8(dir) + "/old")});
  Command(ID_CFGTOOLS, [&](dlgTlCfg& d) {
    // The command leaves a trace on disk: a file "new" proves that the edited command line ran,
    // and a file "old" would prove that the window still used the earlier one.
    d.m_cmdLine->SetValue("touch " + wxString::FromUTF8(dir) + "/new");
    Choose(d.m_saveFiles, 2);
    Click(Button(d, wxID_OK));
    return int(wxID_OK);
  });
  wxCommandEvent run(wxEVT_MENU, ID_TOOLUSER1);
  run.SetEventObject(frame);
  frame->GetEventHandler()->ProcessEvent(run);
  // The tool runs as a separate process, so the file may appear some time after the menu command
  // returns. The event loop keeps running for up to ten seconds until it does.
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return wxFileExists(wxString::FromUTF8(dir + "/new")); },
                                   std::chrono::seconds(10)));
  // Waits for the process list to empty before the next check, so that a tool still at work cannot
  // create "old" after it was looked for. Running out of time here is not itself a failure.
  qmtest::RunLoopUntil([&] { return frame->ProcessListSize() == 0; }, std::chrono::seconds(10));
  EXPECT_FALSE(wxFileExists(wxString::FromUTF8(dir + "/old")));
}

}  // namespace
