// Run Active Script on the real main window: the active document's saved file runs on the
// script thread under the run dialog, and its lines and the status lines reach the output window.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MainWindowHost.h"
#include "QmTest.h"
#include "commandid.h"
#include "jsutil.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmMain.h"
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

}  // namespace
