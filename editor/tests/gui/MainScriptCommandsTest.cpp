// Run Active Script on the real main window: the active document's saved file runs on the
// script thread under the run dialog, and its lines and the status lines reach the output window.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include "DialogProbe.h"
#include "MainWindowHost.h"
#include "ModalAnswers.h"
#include "QmTest.h"
#include "commandid.h"
#include "dlgScripts.h"
#include "jsutil.h"
#include "korGrid.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmKey.h"
#include "qmMain.h"
#include "qmMainLayout.h"
#include "qmListBox.h"

namespace {

// The engine ends once, after the last test of the program, as the program ends it at exit.
class ScriptEngineEnvironment : public ::testing::Environment {
  void TearDown() override { jsEngine::ShutDown(); }
};
// The constant exists only for its initializer, which registers the environment before main runs
// the tests. googletest takes ownership of the pointer and deletes the object, so nothing here may
// free it.
const ::testing::Environment* const scriptEngineEnvironment =
    ::testing::AddGlobalTestEnvironment(new ScriptEngineEnvironment);

// Each test gets an open main window and a directory of its own. RunActiveScript sends the command
// and OutputLines then reads back what the window shows, so a test compares the whole output and
// not single lines.
class MainScriptCommandsTest : public qmtest::MainWindowFixture {
 protected:
  std::string dir;

  void SetUp() override {
    MainWindowFixture::SetUp();
    dir = qmtest::MakeTempDir("scripts");
    // A fatal failure here keeps the test body from running, so the helpers below use frame
    // without checking it.
    ASSERT_NE(Open(), nullptr);
  }
  // A missing output page, or one that is not a qmListBox, gives an empty list. A comparison with
  // expected lines then fails in the test instead of crashing it.
  std::vector<std::string> OutputLines() {
    std::vector<std::string> lines;
    auto* page = dynamic_cast<qmListBox*>(frame->GetOutputPage());
    if (!page) return lines;
    for (size_t i = 0; i < page->GetCount(); ++i) lines.push_back(page->GetString(i).utf8_string());
    return lines;
  }
  // The command takes the path of a menu choice, with the frame as its source, and the EXPECT
  // shows that some handler took it. The script has its own thread, so events get time to settle
  // before a caller reads the output.
  void RunActiveScript() {
    wxCommandEvent command(wxEVT_MENU, ID_PLAYACTIVESCRIPT);
    command.SetEventObject(frame);
    EXPECT_TRUE(frame->GetEventHandler()->ProcessEvent(command));
    qmtest::Settle(100);
  }
};

// The line of 111 equal signs that follows "Running script:" in the output. The parentheses
// matter: with braces the string would hold just two characters, the one with code 111 and '='.
const std::string kRule(111, '=');

// All cases share one window. Each expects the complete output, so the test also shows that a run
// starts by dropping the lines of the run before it.
TEST_F(MainScriptCommandsTest, RunActiveScriptRunsTheSavedFile) {
  struct Case {
    const char* name;
    const char* script;
    std::vector<std::string> after;  // the lines after the header
  };
  const Case cases[] = {
      {"writes", "var n = 40 + 2;\nQuillmark.outputWindow.write('answer ' + n);\n",
       {"answer 42", "Script Succeeded."}},
      {"fails on line 3", "Quillmark.outputWindow.write('before');\n\nnoSuchFunction();\n",
       {"before", "An error occurred on line : 3", "Script failed."}},
      {"writes nothing while showOutput is off",
       "var o = Quillmark.outputWindow;\no.showOutput = false;\no.write('hidden');\no.showOutput = true;\n"
       "o.write('shown ' + o.visible);\n",
       {"shown true", "Script Succeeded."}},
      {"hides and shows the pane", "var o = Quillmark.outputWindow;\nvar r = [o.showWindow(false), o.visible];\n"
       "r.push(o.showWindow(true), o.visible, o.showStatus);\no.write(r.join(','));\n",
       {"true,false,true,true,true", "Script Succeeded."}},
      // Last: the switch stays off in the window after the run.
      {"status lines switched off", "Quillmark.outputWindow.showStatus = false;\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The distance from the start of the array gives the names script-0.js to script-4.js, one
    // file for each case. This holds only while the loop variable is a reference; the address of a
    // copy would not lie in the array.
    const std::string name = std::string("script-") + std::to_string(&c - cases) + ".js";
    qmDocument* doc = qmtest::OpenEditorFile(*manager, dir, name, c.script);
    ASSERT_NE(doc, nullptr);
    RunActiveScript();
    std::vector<std::string> want = {"Running script: " + dir + "/" + name + " ", kRule};
    want.insert(want.end(), c.after.begin(), c.after.end());
    EXPECT_EQ(OutputLines(), want);
    // The status has to be false again after each outcome, the failing script included.
    EXPECT_FALSE(frame->GetScriptStatus());
  }
}

TEST_F(MainScriptCommandsTest, ClearEmptiesTheOutputWindow) {
  ASSERT_NE(qmtest::OpenEditorFile(*manager, dir, "clear.js",
                                   "var o = Quillmark.outputWindow;\no.write('gone');\nvar r = o.clear();\n"
                                   "o.write('cleared ' + r);\n"),
            nullptr);
  RunActiveScript();
  // The script's clear() takes away its own header as well as 'gone', so only what follows the
  // call is left, and neither "Running script:" nor the rule is expected.
  EXPECT_EQ(OutputLines(), (std::vector<std::string>{"cleared true", "Script Succeeded."}));
}

TEST_F(MainScriptCommandsTest, RunActiveScriptOnANeverSavedDocumentNamesIt) {
  // This line has to survive: a run refused for its path neither empties the window nor writes a
  // header, it only adds its message.
  frame->WriteToOutput("kept");
  wxCommandEvent newFile(wxEVT_MENU, wxID_NEW);
  newFile.SetEventObject(frame);
  frame->GetEventHandler()->ProcessEvent(newFile);
  qmtest::Settle(200);
  auto* doc = dynamic_cast<qmDocument*>(manager->GetCurrentDocument());
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(doc->IsNew());
  const wxString name = doc->GetFilename().empty() ? doc->GetUserReadableName() : doc->GetFilename();
  RunActiveScript();
  EXPECT_EQ(OutputLines(), (std::vector<std::string>{"kept", (name + " contains an invalid path.").utf8_string()}));
}

// The script list pane and its commands, on the scripts of the "Scripting" settings.
class MainScriptListTest : public MainScriptCommandsTest {
 protected:
  // One entry of the settings. A key, chord or description that is not set is stored as a single
  // space, not as an empty string; an empty name keeps the entry out of the pane.
  struct Script {
    const char* name;
    const char* hotKey;
    const char* chord;
    const char* path;
    const char* uid;
  };
  // Replaces the script settings in memory and rebuilds the window's list from them. The six
  // arrays are parallel, with one script at the same index in each, so they are emptied and filled
  // together; an Add left out would shift the later entries of that array.
  void SetScripts(const std::vector<Script>& scripts) {
    qmConfig* config = qmConfig::Instance();
    wxArrayString* lists[] = {&config->scriptName, &config->scriptHotKey, &config->scriptChord,
                              &config->scriptDesc, &config->scriptPath, &config->scriptUID};
    for (wxArrayString* list : lists) list->clear();
    for (const Script& script : scripts) {
      config->scriptName.Add(script.name);
      config->scriptHotKey.Add(script.hotKey);
      config->scriptChord.Add(script.chord);
      config->scriptDesc.Add(" ");
      config->scriptPath.Add(script.path);
      config->scriptUID.Add(script.uid);
    }
    // The number of entries is a setting of its own beside the arrays and has to agree with them
    // before the list is built again.
    config->scriptNumOfEntries = static_cast<int>(scripts.size());
    frame->ClearScriptList();
    frame->InitScriptList();
  }
  // The application holds a pointer to this member, not a table of its own, from SetUp until
  // TearDown takes the pointer away.
  wxKeyTab keys;
  void SetUp() override {
    MainScriptCommandsTest::SetUp();
    // The table must be in force before a test calls SetScripts, since building the list binds the
    // scripts' hot keys in it.
    wxKeyTab::SetApplicationTable(&keys);
    // The pane is shown, so that its rows have their places for the mouse.
    frame->GetAuiManager().GetPane(IDS_SCRIPT_LIST_ID).Show();
    // Show() only changes the pane's record; the layout follows with Update().
    frame->GetAuiManager().Update();
    qmtest::Settle(50);
  }
  // The order matters. The scripts go while the window and the key table are still there, then the
  // table is detached, and the base fixture comes last.
  void TearDown() override {
    SetScripts({});
    // The table dies with the fixture, so a pointer left in place would dangle in the next test.
    wxKeyTab::SetApplicationTable(nullptr);
    MainScriptCommandsTest::TearDown();
  }
  // Null when the window has no such pane or it is not a list control. Rows() then gives an empty
  // list, while ListEvent needs the pane to exist.
  wxListCtrl* Pane() { return dynamic_cast<wxListCtrl*>(frame->GetPaneWindow(IDS_SCRIPT_LIST_ID)); }
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    if (wxListCtrl* pane = Pane())
      for (int i = 0; i < pane->GetItemCount(); ++i) rows.push_back(pane->GetItemText(i).utf8_string());
    return rows;
  }
  // What the list sends when the user double-clicks a row or right-clicks one: the event of
  // the list itself, which travels up to the main window.
  void ListEvent(wxEventType type, int row) {
    wxListCtrl* pane = Pane();
    // A real click selects the row before the list reports it. The pane's commands depend on that
    // selection: without one, Run, Edit and Remove are greyed.
    pane->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    wxListEvent event(type, pane->GetId());
    event.SetEventObject(pane);
    event.m_itemIndex = row;
    pane->GetEventHandler()->ProcessEvent(event);
    qmtest::Settle(100);
  }
};

TEST_F(MainScriptListTest, ThePaneShowsEachNamedScriptWithItsKeys) {
  SetScripts({{"plain.js", " ", " ", "/s/plain.js", "31500"},
              {"", "F5", " ", "/s/skipped.js", "31501"},
              {"key.js", "F6  ", " ", "/s/key.js", "31502"},
              {"chord.js", "Ctrl+K", "Ctrl+D", "/s/chord.js", "31503"},
              {"raw.js", "XCtrl+Alt+J", " ", "/s/raw.js", "31504"}});
  // Five entries give four rows. The entry without a name is left out, so key.js is row 1 although
  // its index in the settings is 2. The X in front of the raw.js key is not shown.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"plain.js", "key.js, [F6]", "chord.js, [Ctrl+K, Ctrl+D]",
                                              "raw.js, [Ctrl+Alt+J]"}));
  // The rows carry their scripts, keys trimmed.
  const ScriptData* key = frame->ScriptOfRow(1);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->hotKey, "F6");
  EXPECT_EQ(key->path, "/s/key.js");
  EXPECT_EQ(key->uid, "31502");
  // The single space that stands for "no key" in the settings is trimmed to an empty string in the
  // row.
  EXPECT_EQ(frame->ScriptOfRow(0)->hotKey, "");
  // The hot keys are bound to the scripts' ids.
  wxKeyTab* table = wxKeyTab::ApplicationTable();
  ASSERT_NE(table, nullptr);
  std::vector<_wxKeyCommand*> bound;
  // The ids are the numbers in the uid strings: script "31502" answers to command 31502. A null
  // result means that no key is bound, so the ASSERT has to come before bound[0] is read.
  ASSERT_NE(table->ShortCut(31502, &bound), nullptr);
  EXPECT_EQ(bound[0]->first.key, WXK_F6);
  ASSERT_NE(table->ShortCut(31503), nullptr);
  // A chord fills the second half of the binding as well: Ctrl+K is the first key, Ctrl+D the
  // second.
  EXPECT_NE(table->ShortCut(31503)->second.key, 0);
  EXPECT_EQ(table->ShortCut(31500), nullptr);
}

TEST_F(MainScriptListTest, ADoubleClickOnARowRunsItsScript) {
  const std::string path = dir + "/listed.js";
  ASSERT_NE(qmtest::OpenEditorFile(*manager, dir, "listed.js", "Quillmark.outputWindow.write('from the list');\n"),
            nullptr);
  // Row 0 points to a path that does not exist, so running the wrong row could not give the
  // expected lines.
  SetScripts({{"other.js", " ", " ", "/nowhere/other.js", "31500"}, {"listed.js", " ", " ", path.c_str(), "31501"}});
  ASSERT_EQ(Rows().size(), 2u);
  ListEvent(wxEVT_LIST_ITEM_ACTIVATED, 1);
  EXPECT_EQ(OutputLines(),
            (std::vector<std::string>{"Running script: " + path + " ", kRule, "from the list", "Script Succeeded."}));
  // The script's command id runs it too, through the pane's row.
  frame->ClearOutputWindow();
  // The window was emptied just before, so the same lines below can only come from this second
  // run.
  wxCommandEvent command(wxEVT_MENU, 31501);
  command.SetEventObject(frame);
  frame->GetEventHandler()->ProcessEvent(command);
  qmtest::Settle(100);
  EXPECT_EQ(OutputLines(),
            (std::vector<std::string>{"Running script: " + path + " ", kRule, "from the list", "Script Succeeded."}));
}

TEST_F(MainScriptListTest, TheRightClickOffersThePaneCommands) {
  std::vector<std::string> items;
  // The hook receives the menu in place of the screen and notes each item as id, state and label,
  // such as "7000 on Run". It refers to the local `items`, so it has to be taken out again before
  // the test returns.
  frame->SetMenuPopup([&](wxWindow*, wxMenu& menu, const wxPoint&) {
    items.clear();
    for (wxMenuItem* item : menu.GetMenuItems())
      items.push_back(std::to_string(item->GetId()) + (item->IsEnabled() ? " on " : " off ") +
                      item->GetItemLabelText().ToStdString());
  });
  SetScripts({{"a.js", " ", " ", "/s/a.js", "31500"}, {"b.js", " ", " ", "/s/b.js", "31501"}});
  // The separator is noted like the other items: its id, " on " and an empty label, which is why
  // the text ends in a space.
  const std::string sep = std::to_string(wxID_SEPARATOR) + " on ";
  ListEvent(wxEVT_LIST_ITEM_RIGHT_CLICK, 1);
  EXPECT_EQ(items, (std::vector<std::string>{"7000 on Run", sep, "7001 on Add Script", "7002 on Edit Script",
                                             "7003 on Remove Script"}));
  // Without a selected row only Add is enabled; with no scripts Run is not offered.
  wxListEvent click(wxEVT_LIST_ITEM_RIGHT_CLICK, 20490);
  // The third argument is the mask of the states to change; a state of 0 under the "selected" mask
  // deselects the row.
  Pane()->SetItemState(1, 0, wxLIST_STATE_SELECTED);
  items.clear();
  frame->GetEventHandler()->ProcessEvent(click);
  EXPECT_EQ(items, (std::vector<std::string>{"7000 off Run", sep, "7001 on Add Script", "7002 off Edit Script",
                                             "7003 off Remove Script"}));
  SetScripts({});
  items.clear();
  frame->GetEventHandler()->ProcessEvent(click);
  EXPECT_EQ(items, (std::vector<std::string>{"7001 on Add Script", "7002 off Edit Script", "7003 off Remove Script"}));
  frame->SetMenuPopup(nullptr);
}

TEST_F(MainScriptListTest, TheViewCommandShowsAndHidesThePane) {
  qmAuiManager& aui = frame->GetAuiManager();
  // Both sides have to agree: the layout's record of the pane and the list window itself. The
  // checks for the pane and the window come before their use, as either may be absent.
  auto shown = [&] {
    wxAuiPaneInfo& pane = aui.GetPane(IDS_SCRIPT_LIST_ID);
    return pane.IsOk() && Pane() && Pane()->IsShownOnScreen() && pane.IsShown();
  };
  SetScripts({{"shown.js", "F7", " ", "/s/shown.js", "31500"}, {"second.js", " ", " ", "/s/second.js", "31501"}});
  // SetUp has shown the pane, so it is hidden first; the first command then has to show it and the
  // second, the same event sent again, to hide it.
  aui.GetPane(IDS_SCRIPT_LIST_ID).Hide();
  aui.Update();
  ASSERT_FALSE(shown());
  wxCommandEvent command(wxEVT_MENU, CG_ID_VIEW_SCRIPTLIST);
  command.SetEventObject(frame);
  EXPECT_TRUE(frame->GetEventHandler()->ProcessEvent(command));
  qmtest::Settle(100);
  EXPECT_TRUE(shown());
  qmtest::ScreenshotIfAsked();
  EXPECT_TRUE(frame->GetEventHandler()->ProcessEvent(command));
  qmtest::Settle(100);
  EXPECT_FALSE(shown());
}

// The Scripts dialog (Tools > Scripting > Scripts...) and the pane's Add, Edit and Remove on the
// real window, with the application key table of the fixture and the settings in memory.
class ScriptsDialogTest : public MainScriptListTest {
 protected:
  void SetUp() override {
    MainScriptListTest::SetUp();
    // The files have to exist, since the Edit commands open them as documents.
    for (const char* name : {"one.js", "two.js", "three.js"}) qmtest::WriteFile(dir + "/" + name, "// " + std::string(name) + "\n");
  }
  std::string Path(const char* name) { return dir + "/" + name; }
  // The command the menu sends; `act` works the dialog once it is shown and ends it.
  int RunDialog(const std::function<void(Scripts*)>& act) {
    bool shown = false;
    int ended = wxID_NONE;
    // The callback is registered before the command is sent, because a modal dialog keeps
    // ProcessEvent from returning until it is closed. `act` therefore has to end the dialog
    // itself, with OK or Cancel.
    qmtest::WhenShown<Scripts>([&](Scripts* d) {
      shown = true;
      act(d);
      // A dialog that `act` has not ended is still modal and has no return code to report, so
      // wxID_NONE stands for it.
      ended = d->IsModal() ? wxID_NONE : d->GetReturnCode();
    });
    wxCommandEvent command(wxEVT_MENU, ID_SCRIPTS);
    command.SetEventObject(frame);
    EXPECT_TRUE(frame->GetEventHandler()->ProcessEvent(command));
    qmtest::Settle(50);
    EXPECT_TRUE(shown);
    return ended;
  }
  // Sends the button's event straight to the dialog, so no mouse position or focus is involved.
  // The standard ids wxID_OK and wxID_CANCEL work the same way as the dialog's own.
  static void Press(wxWindow* dialog, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog->FindWindow(id));
    dialog->GetEventHandler()->ProcessEvent(click);
  }
  // Adds a file through the dialog's Add button, the open-file dialog answered with `path`.
  void Add(Scripts* d, const std::string& path) {
    // Set before the press: the file dialog opens during it, and `answers` reads `chosen` at that
    // moment.
    chosen = path;
    Press(d, Scripts::kAddId);
  }
  // Opens the "Hotkey" cell of `row`, presses `code` with the modifiers and lets it go again;
  // `close` ends the edit.
  wxString TypeKey(Scripts* d, int row, int code, int modifiers = wxMOD_NONE, bool close = true) {
    korThemes::korGrid* grid = d->GetGrid();
    grid->SetGridCursor(row, Scripts::kHotkeyColumn);
    // The edit has to be open before the editor is asked for its control, which is created only
    // when editing starts.
    grid->EnableCellEditControl();
    wxGridCellEditor* editor = grid->GetCellEditor(row, Scripts::kHotkeyColumn);
    auto* field = dynamic_cast<wxTextCtrl*>(editor->GetControl());
    // GetCellEditor hands out a counted reference, which is given back here. The grid keeps its
    // own, so `field` stays valid while the cell is edited.
    editor->DecRef();
    if (!field) {
      // FAIL() would need a function returning void, so the failure is recorded and an empty
      // string returned.
      ADD_FAILURE() << "no text editor";
      return wxString();
    }
    // Both halves of the key stroke are sent, with the same modifiers, since letting go matters
    // too: Shift pressed and released alone has to leave the cell empty.
    for (wxEventType type : {wxEVT_KEY_DOWN, wxEVT_KEY_UP}) {
      wxKeyEvent key(type);
      key.m_keyCode = code;
      key.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
      key.m_altDown = (modifiers & wxMOD_ALT) != 0;
      key.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
      key.SetEventObject(field);
      field->GetEventHandler()->ProcessEvent(key);
      // Kept between press and release, because the assignment field is empty again once the key
      // is up. A test can read it only from this copy.
      if (type == wxEVT_KEY_DOWN) shownAssignment = d->GetAssignmentField()->GetValue();
    }
    // Read before the edit ends, so the result is what the editor showed; what the grid stored is
    // checked separately.
    const wxString text = field->GetValue();
    if (close) {
      grid->SaveEditControlValue();
      grid->DisableCellEditControl();
    }
    return text;
  }
  static std::vector<std::string> Cells(Scripts* d, int column) {
    std::vector<std::string> cells;
    for (int row = 0; row < d->GetGrid()->GetNumberRows(); ++row)
      cells.push_back(d->GetGrid()->GetCellValue(row, column).utf8_string());
    return cells;
  }
  static std::vector<std::string> Texts(const wxArrayString& list) {
    std::vector<std::string> texts;
    for (const wxString& t : list) texts.push_back(t.utf8_string());
    return texts;
  }
  // The first key bound to a command id, as "key code, modifiers"; "none" when it has none.
  std::string KeyOf(int id) {
    _wxKeyCommand* bound = wxKeyTab::ApplicationTable()->ShortCut(id);
    if (!bound) return "none";
    // Control and Command both count as " ctrl". Alt is not reported: Alt+Shift+F12 reads as the
    // code of F12 and " shift".
    return std::to_string(bound->first.key) + (bound->first.shift ? " shift" : "") +
           (bound->first.control || bound->first.command ? " ctrl" : "");
  }
  // Writes the settings in memory to their file first, so two calls can be compared to find a
  // change in either place. KeyMapFile() writes nothing and shows just what the program itself has
  // saved.
  std::string SettingsFile() {
    qmConfig::Instance()->SaveToConfig();
    return qmtest::ReadFile(qmConfig::ConfigFile().utf8_string());
  }
  std::string KeyMapFile() {
    const qmConfig* config = qmConfig::Instance();
    return qmtest::ReadFile(GetKeymapFilename(config->ConfigPath(true), config->keyMapMode).utf8_string());
  }

  // The path for the next file dialog; while it is empty, file dialogs are cancelled.
  std::string chosen;
  wxString shownAssignment;
  // The open-file dialogs get `chosen`; the message boxes are answered OK and kept.
  qmtest::ModalAnswers answers{[this](wxDialog* dialog) {
    auto* files = dynamic_cast<wxFileDialog*>(dialog);
    if (!files) return int(wxID_NONE);
    if (chosen.empty()) return int(wxID_CANCEL);
    files->SetPath(wxString::FromUTF8(chosen));
    return int(wxID_OK);
  }};
};

TEST_F(ScriptsDialogTest, OkWritesTheSettingsAndThePaneTheKeysAndTheMenuFollow) {
  SetScripts({{"one.js", " ", " ", Path("one.js").c_str(), "31500"},
              {"two.js", "F9", " ", Path("two.js").c_str(), "31501"}});
  // F5 has to belong to a command at the start, or the test could not show a script taking it
  // over.
  ASSERT_EQ(KeyOf(ID_CAPITALIZE), std::to_string(WXK_F5));
  RunDialog([&](Scripts* d) {
    EXPECT_EQ(Cells(d, 0), (std::vector<std::string>{"one.js", "two.js"}));
    EXPECT_EQ(Cells(d, 1), (std::vector<std::string>{" ", "F9"}));
    Add(d, Path("three.js"));
    // A path the list holds already is refused with a warning.
    Add(d, Path("one.js"));
    EXPECT_EQ(answers.messages, std::vector<wxString>{"Script " + Path("one.js") + " Already exists!"});
    EXPECT_EQ(answers.titles.back(), "Warning!");
    EXPECT_EQ(Cells(d, 0), (std::vector<std::string>{"one.js", "two.js", "three.js"}));
    ASSERT_EQ(d->GetRecords().size(), 3u);
    EXPECT_EQ(d->GetRecords()[2]->uid, "31502");
    // While a key is typed, the command it is bound to shows; the script takes it over.
    EXPECT_EQ(TypeKey(d, 2, WXK_F5), "F5");
    EXPECT_EQ(shownAssignment, "Capitalize");
    EXPECT_EQ(d->GetAssignmentField()->GetValue(), "");
    // The key of another script goes to the row that takes it: the other row loses it.
    EXPECT_EQ(TypeKey(d, 0, WXK_F9), "F9");
    EXPECT_EQ(Cells(d, 1), (std::vector<std::string>{"F9", " ", "F5"}));
    // The description field belongs to the selected row, so row 0 is selected before the text is
    // set.
    d->GetGrid()->SelectRow(0);
    d->GetDescriptionField()->SetValue("the first");
    Press(d, wxID_OK);
  });
  const qmConfig* config = qmConfig::Instance();
  EXPECT_EQ(Texts(config->scriptName), (std::vector<std::string>{"one.js", "two.js", "three.js"}));
  // two.js lost F9 to one.js, and its empty key goes back into the settings as a single space.
  EXPECT_EQ(Texts(config->scriptHotKey), (std::vector<std::string>{"F9", " ", "F5"}));
  EXPECT_EQ(Texts(config->scriptChord), (std::vector<std::string>{" ", " ", " "}));
  EXPECT_EQ(Texts(config->scriptDesc), (std::vector<std::string>{"the first", " ", " "}));
  EXPECT_EQ(Texts(config->scriptPath), (std::vector<std::string>{Path("one.js"), Path("two.js"), Path("three.js")}));
  EXPECT_EQ(Texts(config->scriptUID), (std::vector<std::string>{"31500", "31501", "31502"}));
  EXPECT_EQ(Texts(config->scriptColWidth), (std::vector<std::string>{"220", "175"}));
  EXPECT_EQ(config->scriptNumOfEntries, 3);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"one.js, [F9]", "two.js", "three.js, [F5]"}));
  EXPECT_EQ(KeyOf(31500), std::to_string(WXK_F9));
  EXPECT_EQ(KeyOf(31501), "none");
  EXPECT_EQ(KeyOf(31502), std::to_string(WXK_F5));
  EXPECT_EQ(KeyOf(ID_CAPITALIZE), "none");
  // The key-map file holds the table in force.
  wxKeyTab reread;
  // A fresh table is filled from the file, so this checks what was saved and not the table in
  // memory.
  ASSERT_TRUE(LoadKeyTable(&reread, false, config->keyMapMode, config->ConfigPath(true)));
  ASSERT_NE(reread.ShortCut(31502), nullptr);
  EXPECT_EQ(reread.ShortCut(31502)->first.key, WXK_F5);
  // The Scripting menu lists the new script under its id, with its key.
  wxMenuItem* item = frame->GetMenuBar()->FindItem(31502);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetItemLabel(), "three.js\tF5");
}

TEST_F(ScriptsDialogTest, CancelLeavesTheSettingsTheKeysAndThePaneAsTheyWere) {
  SetScripts({{"one.js", "F5", " ", Path("one.js").c_str(), "31500"},
              {"two.js", "F9", " ", Path("two.js").c_str(), "31501"}});
  const std::string settings = SettingsFile();
  const std::string keyMap = KeyMapFile();
  ASSERT_FALSE(keyMap.empty());
  // The count catches a binding left behind under another id, such as that of the added script,
  // which the checks of the two known ids would miss.
  const size_t bindings = wxKeyTab::ApplicationTable()->GetCount();
  RunDialog([&](Scripts* d) {
    Add(d, Path("three.js"));
    TypeKey(d, 2, WXK_F9);
    d->GetGrid()->SelectRow(1);
    d->GetDescriptionField()->SetValue("changed");
    d->GetGrid()->SelectRow(0);
    Press(d, Scripts::kRemoveId);
    EXPECT_EQ(Cells(d, 0), (std::vector<std::string>{"two.js", "three.js"}));
    Press(d, wxID_CANCEL);
  });
  EXPECT_EQ(SettingsFile(), settings);
  EXPECT_EQ(KeyMapFile(), keyMap);
  EXPECT_EQ(wxKeyTab::ApplicationTable()->GetCount(), bindings);
  EXPECT_EQ(KeyOf(31500), std::to_string(WXK_F5));
  EXPECT_EQ(KeyOf(31501), std::to_string(WXK_F9));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"one.js, [F5]", "two.js, [F9]"}));
}

TEST_F(ScriptsDialogTest, TheHotkeyCellCapturesKeysWithTheirModifiers) {
  SetScripts({{"one.js", " ", " ", Path("one.js").c_str(), "31500"}});
  struct Case {
    const char* name;
    int code;
    int modifiers;
    const char* cell;
  } cases[] = {
      {"a function key", WXK_F7, wxMOD_NONE, "F7"},
      {"with Control and Shift", WXK_F5, wxMOD_CONTROL | wxMOD_SHIFT, "Cmd + Shift + F5"},
      {"with Alt", 'K', wxMOD_ALT, "Alt + K"},
      {"Shift pressed and let go alone", WXK_SHIFT, wxMOD_SHIFT, ""},
      {"Backspace empties", WXK_BACK, wxMOD_NONE, ""},
      {"Delete empties", WXK_DELETE, wxMOD_NONE, ""},
  };
  RunDialog([&](Scripts* d) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      // Start from a text in the cell, so that emptying shows.
      d->GetGrid()->SetCellValue(0, Scripts::kHotkeyColumn, "F2");
      // First the editor's text right after the key, then the value the grid stored when the edit
      // closed; the two could differ.
      EXPECT_EQ(TypeKey(d, 0, c.code, c.modifiers), c.cell);
      EXPECT_EQ(d->GetGrid()->GetCellValue(0, Scripts::kHotkeyColumn), c.cell);
    }
    // A key typed and then OK while the cell is still open: OK takes the cell's text.
    TypeKey(d, 0, WXK_F8, wxMOD_NONE, false);
    // The edit of F8 was left open on purpose, so the key reaches the settings only if OK takes it
    // from the editor.
    Press(d, wxID_OK);
  });
  EXPECT_EQ(Texts(qmConfig::Instance()->scriptHotKey), (std::vector<std::string>{"F8"}));
  EXPECT_EQ(KeyOf(31500), std::to_string(WXK_F8));
}

TEST_F(ScriptsDialogTest, RemovingAScriptGivesAKeyBackToTheCommandWhoseDefaultItIs) {
  SetScripts({{"one.js", "F5", " ", Path("one.js").c_str(), "31500"},
              {"two.js", "Cmd + Shift + F7", " ", Path("two.js").c_str(), "31501"},
              {"three.js", " ", " ", Path("three.js").c_str(), "31502"}});
  // Building the list has already taken F5 from its command, so the keys start with the scripts
  // and have to find their way back.
  ASSERT_EQ(KeyOf(31500), std::to_string(WXK_F5));
  ASSERT_EQ(KeyOf(31501), std::to_string(WXK_F7) + " shift ctrl");
  ASSERT_EQ(KeyOf(ID_CAPITALIZE), "none");
  RunDialog([&](Scripts* d) {
    d->GetGrid()->SelectRow(0);
    Press(d, Scripts::kRemoveId);
    // two.js has moved up to row 0, so the second removal selects the same row number.
    d->GetGrid()->SelectRow(0);
    Press(d, Scripts::kRemoveId);
    EXPECT_EQ(Cells(d, 0), (std::vector<std::string>{"three.js"}));
    Press(d, wxID_OK);
  });
  EXPECT_EQ(KeyOf(31500), "none");
  EXPECT_EQ(KeyOf(31501), "none");
  EXPECT_EQ(KeyOf(ID_CAPITALIZE), std::to_string(WXK_F5));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"three.js"}));
  EXPECT_EQ(Texts(qmConfig::Instance()->scriptUID), (std::vector<std::string>{"31502"}));
}

TEST_F(ScriptsDialogTest, AnAddedScriptTakesTheIdAfterTheLastOne) {
  SetScripts({});
  RunDialog([&](Scripts* d) {
    auto ids = [d] {
      std::vector<std::string> out;
      for (const auto& r : d->GetRecords()) out.push_back(r->uid.utf8_string());
      return out;
    };
    Add(d, Path("one.js"));
    Add(d, Path("two.js"));
    Add(d, Path("three.js"));
    EXPECT_EQ(ids(), (std::vector<std::string>{"31500", "31501", "31502"}));
    d->GetGrid()->SelectRow(2);
    Press(d, Scripts::kRemoveId);
    Add(d, Path("three.js"));
    // After the last script goes, 31501 is the largest id left, so the new one gets 31502 again.
    EXPECT_EQ(ids(), (std::vector<std::string>{"31500", "31501", "31502"}));
    d->GetGrid()->SelectRow(0);
    Press(d, Scripts::kRemoveId);
    Add(d, Path("one.js"));
    // Removing the first script leaves 31501 and 31502. The new id is 31503: the gap at 31500 is
    // not filled.
    EXPECT_EQ(ids(), (std::vector<std::string>{"31501", "31502", "31503"}));
    // Edit and Remove without a selected row do nothing.
    d->GetGrid()->ClearSelection();
    Press(d, Scripts::kRemoveId);
    Press(d, Scripts::kEditId);
    EXPECT_EQ(d->GetRecords().size(), 3u);
    EXPECT_EQ(manager->GetDocumentsVector().size(), 0u);
    // Edit opens the selected script, and the dialog stays.
    d->GetGrid()->SelectRow(1);
    // The rows are now two.js, three.js and one.js, so row 1 is three.js.
    Press(d, Scripts::kEditId);
    EXPECT_NE(manager->GetDocumentByPath(wxString::FromUTF8(Path("three.js")), 3), nullptr);
    EXPECT_TRUE(d->IsModal());
    Press(d, wxID_CANCEL);
  });
}

TEST_F(ScriptsDialogTest, ThePaneAddsEditsAndRemovesScripts) {
  SetScripts({{"one.js", "F5", " ", Path("one.js").c_str(), "31500"},
              {"two.js", "Alt+Shift+F12", " ", Path("two.js").c_str(), "31501"}});
  // Sets the state of each row, so exactly one is selected, or none when `selected` is -1.
  auto command = [this](int id, int selected) {
    for (int row = 0; row < Pane()->GetItemCount(); ++row)
      Pane()->SetItemState(row, row == selected ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
    qmtest::Settle(50);
  };
  const qmConfig* config = qmConfig::Instance();
  // No command has Alt+Shift+F12 by default.
  ASSERT_EQ(KeyOf(31501), std::to_string(WXK_F12) + " shift");
  // Remove: a key no command owns is bound no more, and a new script given the removed id
  // (one more than the largest left) does not answer to it.
  command(7003, 1);
  EXPECT_EQ(KeyOf(31501), "none");
  EXPECT_EQ(frame->GetMenuBar()->FindItem(31501), nullptr);
  chosen = Path("three.js");
  command(7001, -1);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"one.js, [F5]", "three.js"}));
  EXPECT_EQ(Texts(config->scriptName), (std::vector<std::string>{"one.js", "three.js"}));
  EXPECT_EQ(Texts(config->scriptUID), (std::vector<std::string>{"31500", "31501"}));
  EXPECT_EQ(Texts(config->scriptHotKey), (std::vector<std::string>{"F5", " "}));
  EXPECT_EQ(Texts(config->scriptPath), (std::vector<std::string>{Path("one.js"), Path("three.js")}));
  // three.js got the id of the removed two.js, and Alt+Shift+F12 must not come back with it.
  EXPECT_EQ(KeyOf(31501), "none");
  EXPECT_NE(frame->GetMenuBar()->FindItem(31501), nullptr);
  // The same path again: the warning, nothing added.
  command(7001, -1);
  ASSERT_EQ(answers.messages.size(), 1u);
  EXPECT_EQ(answers.messages[0], "Script " + Path("three.js") + " Already exists!");
  EXPECT_EQ(Rows().size(), 2u);
  // Edit opens the selected script; without a selection Edit and Remove do nothing.
  command(7002, -1);
  command(7003, -1);
  EXPECT_EQ(manager->GetDocumentsVector().size(), 0u);
  EXPECT_EQ(Rows().size(), 2u);
  command(7002, 1);
  EXPECT_NE(manager->GetDocumentByPath(wxString::FromUTF8(Path("three.js")), 3), nullptr);
  // Remove gives a command its default key back.
  command(7003, 0);
  EXPECT_EQ(KeyOf(31500), "none");
  EXPECT_EQ(KeyOf(ID_CAPITALIZE), std::to_string(WXK_F5));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"three.js"}));
  EXPECT_EQ(Texts(config->scriptUID), (std::vector<std::string>{"31501"}));
  // The separate count has to follow the pane's commands too, without the dialog: two scripts, one
  // removed, one added, one removed, leaves 1.
  EXPECT_EQ(config->scriptNumOfEntries, 1);
}

}  // namespace
