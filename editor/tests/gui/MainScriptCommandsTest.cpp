// Run Active Script on the real main window: the active document's saved file runs on the
// script thread under the run dialog, and its lines and the status lines reach the output window.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/listctrl.h>

#include "MainWindowHost.h"
#include "QmTest.h"
#include "commandid.h"
#include "jsutil.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmKey.h"
#include "qmMain.h"
#include "qmMainLayout.h"
#include "qmOutputListWindow.h"

namespace {

// The engine ends once, after the last test of the program, as the program ends it at exit.
class ScriptEngineEnvironment : public ::testing::Environment {
  void TearDown() override { jsEngine::ShutDown(); }
};
const ::testing::Environment* const scriptEngineEnvironment =
    ::testing::AddGlobalTestEnvironment(new ScriptEngineEnvironment);

class MainScriptCommandsTest : public qmtest::MainWindowFixture {
 protected:
  std::string dir;

  void SetUp() override {
    MainWindowFixture::SetUp();
    dir = qmtest::MakeTempDir("scripts");
    ASSERT_NE(Open(), nullptr);
  }
  std::vector<std::string> OutputLines() {
    std::vector<std::string> lines;
    auto* page = dynamic_cast<qmOutputListWindow*>(frame->GetOutputPage());
    if (!page) return lines;
    for (size_t i = 0; i < page->GetCount(); ++i) lines.push_back(page->GetString(i).utf8_string());
    return lines;
  }
  void RunActiveScript() {
    wxCommandEvent command(wxEVT_MENU, ID_PLAYACTIVESCRIPT);
    command.SetEventObject(frame);
    EXPECT_TRUE(frame->GetEventHandler()->ProcessEvent(command));
    qmtest::Settle(100);
  }
};

const std::string kRule(111, '=');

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
    const std::string name = std::string("script-") + std::to_string(&c - cases) + ".js";
    qmDocument* doc = qmtest::OpenEditorFile(*manager, dir, name, c.script);
    ASSERT_NE(doc, nullptr);
    RunActiveScript();
    std::vector<std::string> want = {"Running script: " + dir + "/" + name + " ", kRule};
    want.insert(want.end(), c.after.begin(), c.after.end());
    EXPECT_EQ(OutputLines(), want);
    EXPECT_FALSE(frame->GetScriptStatus());
  }
}

TEST_F(MainScriptCommandsTest, ClearEmptiesTheOutputWindow) {
  ASSERT_NE(qmtest::OpenEditorFile(*manager, dir, "clear.js",
                                   "var o = Quillmark.outputWindow;\no.write('gone');\nvar r = o.clear();\n"
                                   "o.write('cleared ' + r);\n"),
            nullptr);
  RunActiveScript();
  EXPECT_EQ(OutputLines(), (std::vector<std::string>{"cleared true", "Script Succeeded."}));
}

TEST_F(MainScriptCommandsTest, RunActiveScriptOnANeverSavedDocumentNamesIt) {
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
  struct Script {
    const char* name;
    const char* hotKey;
    const char* chord;
    const char* path;
    const char* uid;
  };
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
    config->scriptNumOfEntries = static_cast<int>(scripts.size());
    frame->ClearScriptList();
    frame->InitScriptList();
  }
  wxKeyTab keys;
  void SetUp() override {
    MainScriptCommandsTest::SetUp();
    wxKeyTab::SetApplicationTable(&keys);
    // The pane is shown, so that its rows have their places for the mouse.
    frame->GetAuiManager().GetPane(IDS_SCRIPT_LIST_ID).Show();
    frame->GetAuiManager().Update();
    qmtest::Settle(50);
  }
  void TearDown() override {
    SetScripts({});
    wxKeyTab::SetApplicationTable(nullptr);
    MainScriptCommandsTest::TearDown();
  }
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
  EXPECT_EQ(Rows(), (std::vector<std::string>{"plain.js", "key.js, [F6]", "chord.js, [Ctrl+K, Ctrl+D]",
                                              "raw.js, [Ctrl+Alt+J]"}));
  // The rows carry their scripts, keys trimmed.
  const ScriptData* key = frame->ScriptOfRow(1);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->hotKey, "F6");
  EXPECT_EQ(key->path, "/s/key.js");
  EXPECT_EQ(key->uid, "31502");
  EXPECT_EQ(frame->ScriptOfRow(0)->hotKey, "");
  // The hot keys are bound to the scripts' ids.
  wxKeyTab* table = wxKeyTab::ApplicationTable();
  ASSERT_NE(table, nullptr);
  std::vector<_wxKeyCommand*> bound;
  ASSERT_NE(table->ShortCut(31502, &bound), nullptr);
  EXPECT_EQ(bound[0]->first.key, WXK_F6);
  ASSERT_NE(table->ShortCut(31503), nullptr);
  EXPECT_NE(table->ShortCut(31503)->second.key, 0);
  EXPECT_EQ(table->ShortCut(31500), nullptr);
}

TEST_F(MainScriptListTest, ADoubleClickOnARowRunsItsScript) {
  const std::string path = dir + "/listed.js";
  ASSERT_NE(qmtest::OpenEditorFile(*manager, dir, "listed.js", "Quillmark.outputWindow.write('from the list');\n"),
            nullptr);
  SetScripts({{"other.js", " ", " ", "/nowhere/other.js", "31500"}, {"listed.js", " ", " ", path.c_str(), "31501"}});
  ASSERT_EQ(Rows().size(), 2u);
  ListEvent(wxEVT_LIST_ITEM_ACTIVATED, 1);
  EXPECT_EQ(OutputLines(),
            (std::vector<std::string>{"Running script: " + path + " ", kRule, "from the list", "Script Succeeded."}));
  // The script's command id runs it too, through the pane's row.
  frame->ClearOutputWindow();
  wxCommandEvent command(wxEVT_MENU, 31501);
  command.SetEventObject(frame);
  frame->GetEventHandler()->ProcessEvent(command);
  qmtest::Settle(100);
  EXPECT_EQ(OutputLines(),
            (std::vector<std::string>{"Running script: " + path + " ", kRule, "from the list", "Script Succeeded."}));
}

TEST_F(MainScriptListTest, TheRightClickOffersThePaneCommands) {
  std::vector<std::string> items;
  frame->SetMenuPopup([&](wxWindow*, wxMenu& menu, const wxPoint&) {
    items.clear();
    for (wxMenuItem* item : menu.GetMenuItems())
      items.push_back(std::to_string(item->GetId()) + (item->IsEnabled() ? " on " : " off ") +
                      item->GetItemLabelText().ToStdString());
  });
  SetScripts({{"a.js", " ", " ", "/s/a.js", "31500"}, {"b.js", " ", " ", "/s/b.js", "31501"}});
  const std::string sep = std::to_string(wxID_SEPARATOR) + " on ";
  ListEvent(wxEVT_LIST_ITEM_RIGHT_CLICK, 1);
  EXPECT_EQ(items, (std::vector<std::string>{"7000 on Run", sep, "7001 on Add Script", "7002 on Edit Script",
                                             "7003 on Remove Script"}));
  // Without a selected row only Add is enabled; with no scripts Run is not offered.
  wxListEvent click(wxEVT_LIST_ITEM_RIGHT_CLICK, 20490);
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
  auto shown = [&] {
    wxAuiPaneInfo& pane = aui.GetPane(IDS_SCRIPT_LIST_ID);
    return pane.IsOk() && pane.window == Pane() && Pane() && pane.IsShown();
  };
  SetScripts({{"shown.js", "F7", " ", "/s/shown.js", "31500"}, {"second.js", " ", " ", "/s/second.js", "31501"}});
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

}  // namespace
