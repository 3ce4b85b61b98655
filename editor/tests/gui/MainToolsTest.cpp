// The main window's user and project tools on real files: the tool's program gets each file
// name as one argument, its output reaches the output window or the documents as the tool says,
// the run shows in the Process List until it ends, and Kill ends it; the tools' toolbars follow
// the tool lists.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/aui/framemanager.h>
#include <wx/aui/auibar.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/menu.h>
#include <wx/process.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "MainWindowHost.h"
#include "ModalAnswers.h"
#include "QmTest.h"
#include "commandid.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmMain.h"
#include "qmMainLayout.h"
#include "qmOutputRouting.h"
#include "qmUserTools.h"
#include "qmView.h"
#include "qmViewPaneLocation.h"

namespace {

class MainToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = qmtest::MakeTempDir("tools");
    frame = qmtest::StartMainWindow(manager);
    ASSERT_NE(frame, nullptr);
    frame->SetToolLists(&tools, nullptr);
    script = dir + "/echo args.sh";
    qmtest::WriteFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done\n");
    chmod(script.c_str(), 0700);
  }
  void TearDown() override {
    for (const wxString& m : answers.messages) ADD_FAILURE() << "message: " << m;
    if (manager) CloseAll();
    if (frame) frame->SetToolLists(nullptr, nullptr);
    qmtest::EndMainWindow(manager, frame);
  }
  ToolData Tool(const std::string& command, int capture) {
    ToolData t;
    t.SetToolName("tool");
    t.SetCmdLine(wxString::FromUTF8(command));
    t.SetCapture(capture);
    t.SetSaveFiles(2);
    return t;
  }
  // Sends the command at the window and waits until every run ended.
  bool Run(int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(command);
    return Wait();
  }
  bool Wait() {
    const bool ended = qmtest::RunLoopUntil([&] { return frame->ProcessListSize() == 0; }, std::chrono::seconds(10));
    qmtest::Settle(50);
    return ended;
  }
  std::vector<wxString> OutputLines() {
    std::vector<wxString> lines;
    if (qmOutputPage* page = frame->GetOutputPage())
      for (size_t i = 0; i < page->GetCount(); ++i) lines.push_back(page->GetString(i));
    return lines;
  }
  qmDocument* Open(const std::string& name, const std::string& bytes) {
    return qmtest::OpenEditorFile(*manager, dir, name, bytes);
  }
  qmView* ViewOf(qmDocument* doc) { return doc ? dynamic_cast<qmView*>(doc->GetFirstView()) : nullptr; }
  wxString TextOf(qmDocument* doc) {
    qmView* view = ViewOf(doc);
    if (!view) return wxString();
    std::vector<wchar_t> text;
    const long long n = view->GetText(text, 0, view->GetFileSize());
    return wxString(text.data(), static_cast<size_t>(std::max(0LL, std::min<long long>(n, text.size()))));
  }
  // Closes every document, its changes dropped.
  void CloseAll() {
    for (wxDocument* d : manager->GetDocumentsVector()) {
      for (qmViewPaneLocation& pane : static_cast<qmDocument*>(d)->GetViewPaneLocations(qmViewPaneLocation()))
        if (pane.GetView()) pane.SetModifyEC(false);
      d->Modify(false);
    }
    manager->CloseDocuments(true);
    qmtest::Settle(50);
  }
  size_t CaptureFilesLeft() {
    wxArrayString files;
    wxDir::GetAllFiles(qmConfig::Instance()->TempPath(false), &files, "*.fifo");
    return files.size();
  }

  qmtest::ModalAnswers answers;
  std::string dir, script;
  std::vector<ToolData> tools;
  qmDocManager* manager = nullptr;
  qmMain* frame = nullptr;
};

TEST_F(MainToolsTest, FileNamesReachTheToolAsSingleArgumentsAndItsLinesTheOutputWindow) {
  // A real header whose copy has blanks, quotes and shell characters in its name.
  const std::string name = "it's a \"header\"; $(touch pwned) `x` |&.h";
  qmDocument* doc = Open(name, qmtest::ReadFile("/usr/include/stdio.h"));
  ASSERT_NE(doc, nullptr);
  tools = {Tool("\"" + script + "\" %f %n%e 'two words' %Env:QM_NO_SUCH_VAR%", 3), Tool("wc -l %f", 3)};
  ASSERT_TRUE(Run(ID_TOOLUSER1));
  const std::string path = dir + "/" + name;
  EXPECT_EQ(OutputLines(), (std::vector<wxString>{"[" + wxString::FromUTF8(path) + "]", "[" + wxString::FromUTF8(name) + "]",
                                                  "[two words]"}));
  EXPECT_FALSE(wxFileExists(wxString::FromUTF8(dir + "/pwned")));

  ASSERT_TRUE(Run(ID_TOOLUSER2));
  std::string wc = qmtest::Run({"wc", "-l", path}).out;
  if (!wc.empty() && wc.back() == '\n') wc.pop_back();
  EXPECT_EQ(OutputLines(), (std::vector<wxString>{wxString::FromUTF8(wc)}));
  EXPECT_EQ(CaptureFilesLeft(), 0u) << "the run's capture file goes with it";

  // A command beyond the configured tools does nothing.
  wxCommandEvent beyond(wxEVT_MENU, ID_TOOLUSER1 + 5);
  frame->GetEventHandler()->ProcessEvent(beyond);
  EXPECT_EQ(frame->ProcessListSize(), 0u);
}

TEST_F(MainToolsTest, OutputGoesWhereTheToolSays) {
  struct Case {
    int capture;
    int replaceWith;
    const char* expected;  // the active document afterwards; "" for the output window cases
  };
  const Case cases[] = {{0, 0, "starta\n\nb\n"}, {1, 0, "a\n\nb\n"}, {4, 0, "sta\n\nb\nt"}, {4, 1, "stclipt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capture * 10 + c.replaceWith);
    qmDocument* doc = Open("target" + std::to_string(c.capture) + std::to_string(c.replaceWith) + ".txt", "start");
    ASSERT_NE(doc, nullptr);
    qmView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    view->SetSelectPos(2, 4, false);
    ASSERT_TRUE(frame->SetClipboardData("clip", false));
    ToolData t = Tool("printf 'a\\n\\nb\\n'", c.capture);
    t.SetReplaceSelText(c.replaceWith);
    tools = {t};
    ASSERT_TRUE(Run(ID_TOOLUSER1));
    EXPECT_EQ(TextOf(doc), wxString(c.expected));
    CloseAll();
  }
  // A new document for a run of "Create New File", and for "Append" with no document open.
  tools = {Tool("printf 'a\\n\\nb\\n'", 2), Tool("printf x", 0)};
  ASSERT_TRUE(Run(ID_TOOLUSER1));
  std::vector<wxString> texts;
  for (wxDocument* d : manager->GetDocumentsVector())
    if (d->GetFilename().StartsWith("Command Output ")) texts.push_back(TextOf(static_cast<qmDocument*>(d)));
  CloseAll();
  ASSERT_TRUE(Run(ID_TOOLUSER2));
  for (wxDocument* d : manager->GetDocumentsVector())
    if (d->GetFilename().StartsWith("Command Output ")) texts.push_back(TextOf(static_cast<qmDocument*>(d)));
  EXPECT_EQ(texts, (std::vector<wxString>{"a\n\nb\n", "x"}));
  // Output window: only the lines that are not empty, a reference line with its record.
  CloseAll();
  tools = {Tool("printf 'a\\n\\nb\\n/usr/include/stdio.h:12: x\\n'", 3)};
  ASSERT_TRUE(Run(ID_TOOLUSER1));
  EXPECT_EQ(OutputLines(), (std::vector<wxString>{"a", "b", "/usr/include/stdio.h:12: x"}));
  // Capture off: nothing is delivered.
  ToolData off = Tool("printf z", 3);
  off.SetCaptureOP(false);
  tools = {off};
  ASSERT_TRUE(Run(ID_TOOLUSER1));
  EXPECT_TRUE(OutputLines().empty());
}

TEST_F(MainToolsTest, ProcessListShowsRunsAndKillEndsThem) {
  tools = {Tool("sleep 30", 3), Tool("sh -c \"sleep 30; echo late\"", 3)};
  wxCommandEvent showList(wxEVT_MENU, CG_ID_VIEW_PROCESSLIST);
  frame->GetEventHandler()->ProcessEvent(showList);
  EXPECT_TRUE(frame->GetAuiManager().GetPane(IDS_PROCESS_LIST_ID).IsShown());
  for (int id : {ID_TOOLUSER1, ID_TOOLUSER2}) {
    wxCommandEvent command(wxEVT_MENU, id);
    frame->GetEventHandler()->ProcessEvent(command);
  }
  qmProcessListPane* pane = frame->GetProcessListPane();
  ASSERT_NE(pane, nullptr);
  ASSERT_EQ(frame->ProcessListSize(), 2u);
  ASSERT_EQ(pane->GetItemCount(), 2);
  // The themed list the other panes use, in list view.
  EXPECT_NE(dynamic_cast<korThemes::ThemableControl*>(static_cast<wxWindow*>(pane)), nullptr);
  EXPECT_TRUE(pane->HasFlag(wxLC_LIST));

  // An end for a process that is not listed changes nothing; Kill with no row selected neither.
  wxProcessEvent stranger(wxID_ANY, 1, 0);
  frame->GetEventHandler()->ProcessEvent(stranger);
  wxCommandEvent kill(wxEVT_MENU, 10000);
  frame->GetEventHandler()->ProcessEvent(kill);
  qmtest::Settle(300);
  EXPECT_EQ(frame->ProcessListSize(), 2u);

  // Kill the second run: its shell and its sleep go, its row goes; the first runs on.
  pane->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  frame->GetEventHandler()->ProcessEvent(kill);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return frame->ProcessListSize() == 1; }, std::chrono::seconds(5)));
  EXPECT_EQ(pane->GetItemCount(), 1);
  EXPECT_TRUE(OutputLines().empty());
  pane->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  frame->GetEventHandler()->ProcessEvent(kill);
  EXPECT_TRUE(Wait());
  EXPECT_EQ(pane->GetItemCount(), 0);
  EXPECT_EQ(CaptureFilesLeft(), 0u);
  qmtest::ScreenshotIfAsked();

  frame->GetEventHandler()->ProcessEvent(showList);
  EXPECT_FALSE(frame->GetAuiManager().GetPane(IDS_PROCESS_LIST_ID).IsShown());
}

TEST_F(MainToolsTest, SettingsToolsRunAndToolsRunInTheirFolder) {
  // Without a list given, the user tools are those of the settings.
  frame->SetToolLists(nullptr, nullptr);
  qmDocument* doc = Open("here.txt", "x\n");
  ASSERT_NE(doc, nullptr);
  ToolData t = Tool("pwd", 3);
  t.SetWrkDirectory(" %p ");
  qmWriteUserTools(*qmConfig::Instance(), {t});
  frame->ReloadUserTools();
  ASSERT_TRUE(Run(ID_TOOLUSER1));
  EXPECT_EQ(OutputLines(), (std::vector<wxString>{wxString::FromUTF8(dir)}));
}

// A tool that shows its console runs in the terminal the system chose, here a stand-in for
// gnome-terminal behind x-terminal-emulator that notes its arguments and runs what follows its
// "--" in the folder it was given (not the one it was started in): the terminal is told to wait
// and where to run, the tool's output still reaches the output window.
TEST_F(MainToolsTest, ConsoleToolsRunInTheTerminalFoundInTheirFolder) {
  const std::string bin = dir + "/bin", log = dir + "/terminal.log", work = dir + "/work dir";
  ASSERT_EQ(::mkdir(bin.c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(work.c_str(), 0755), 0);
  qmtest::WriteFile(bin + "/gnome-terminal",
                    "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + log +
                        "'\nd=\nwhile [ $# -gt 0 ]; do case $1 in --working-directory=*) d=${1#*=};; --) shift; break;; "
                        "esac; shift; done\ncd / && cd \"$d\" && exec \"$@\" >/dev/null\n");
  ASSERT_EQ(::chmod((bin + "/gnome-terminal").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("gnome-terminal", (bin + "/x-terminal-emulator").c_str()), 0);
  const char* oldPath = std::getenv("PATH");
  const std::string savedPath = oldPath ? oldPath : "";
  ::setenv("PATH", (bin + ":" + savedPath).c_str(), 1);
  ToolData t = Tool("\"" + script + "\" \"$(pwd)\" 'two words'", 3);
  t.SetShowConsole(true);
  t.SetWrkDirectory(wxString::FromUTF8(work));
  tools = {t, Tool("pwd", 3)};
  tools[1].SetShowConsole(true);
  tools[1].SetWrkDirectory(wxString::FromUTF8(work));
  const bool ended = Run(ID_TOOLUSER1);
  const std::vector<wxString> first = OutputLines();
  const bool ended2 = Run(ID_TOOLUSER2);
  ::setenv("PATH", savedPath.c_str(), 1);
  ASSERT_TRUE(ended && ended2);
  EXPECT_EQ(first, (std::vector<wxString>{"[$(pwd)]", "[two words]"}));
  EXPECT_EQ(OutputLines(), (std::vector<wxString>{wxString::FromUTF8(work)}));
  const std::string args = qmtest::ReadFile(log);
  EXPECT_EQ(args.substr(0, args.find("\nsh\n") + 1), "--wait\n--working-directory=" + work + "\n--\n") << args;
  EXPECT_NE(args.find("\npwd\n"), std::string::npos) << args;
  EXPECT_EQ(CaptureFilesLeft(), 0u);
}

// The "User Tools" and "Project Tools" toolbars follow the tool lists: a button per tool with
// the tool's name, the menu items with them, a shown toolbar kept where it floats, a click
// running its tool, and an empty list taking the toolbar away.
TEST_F(MainToolsTest, ToolsToolbarsFollowTheToolLists) {
  frame->SetToolLists(nullptr, nullptr);
  auto marking = [&](const std::string& name) {
    ToolData t = Tool("touch '" + dir + "/ran-" + name + "'", 3);
    t.SetToolName(wxString::FromUTF8(name));
    return t;
  };
  ToolData a = marking("alpha"), b = marking("beta"), c = marking("gamma"), p = marking("proj");
  wxAuiManager& aui = frame->GetAuiManager().GetToolkitManager();
  auto bar = [&](const char* name) -> wxAuiToolBar* {
    wxAuiPaneInfo& pane = aui.GetPane(name);
    return pane.IsOk() ? static_cast<wxAuiToolBar*>(frame->GetToolBar(name)) : nullptr;
  };
  auto labels = [&](wxAuiToolBar* toolbar) {
    std::vector<std::string> out;
    for (size_t i = 0; toolbar && i < toolbar->GetToolCount(); ++i) {
      wxAuiToolBarItem* item = toolbar->FindToolByIndex(int(i));
      out.push_back(std::to_string(item->GetId()) + ":" + std::string(item->GetLabel().utf8_str()) + ":" +
                    std::string(item->GetShortHelp().utf8_str()));
    }
    return out;
  };
  const auto id = [](int n) { return std::to_string(n); };

  frame->SetUserToolDataVec({&a, &b, &c});
  qmtest::Settle(100);
  ASSERT_NE(bar("User Tools"), nullptr);
  EXPECT_EQ(labels(bar("User Tools")), (std::vector<std::string>{id(ID_TOOLUSER1) + ":alpha:alpha",
                                                                 id(ID_TOOLUSER1 + 1) + ":beta:beta",
                                                                 id(ID_TOOLUSER1 + 2) + ":gamma:gamma"}));
  EXPECT_EQ(qmConfig::Instance()->toolName, (wxArrayString(3, std::vector<wxString>{"alpha", "beta", "gamma"}.data())));
  ASSERT_NE(frame->GetMenuBar(), nullptr);
  EXPECT_NE(frame->GetMenuBar()->FindItem(ID_TOOLUSER1 + 2), nullptr);
  EXPECT_TRUE(frame->GetToolBarNames().Index("User Tools") != wxNOT_FOUND);

  // Shown floating, it stays where it floats when the list changes.
  aui.GetPane("User Tools").Show().Float().FloatingPosition(wxPoint(300, 500));
  aui.Update();
  qmtest::Settle(100);
  frame->SetUserToolDataVec({&a, &c});
  qmtest::Settle(200);
  EXPECT_EQ(labels(bar("User Tools")),
            (std::vector<std::string>{id(ID_TOOLUSER1) + ":alpha:alpha", id(ID_TOOLUSER1 + 1) + ":gamma:gamma"}));
  EXPECT_TRUE(aui.GetPane("User Tools").IsShown());
  EXPECT_TRUE(aui.GetPane("User Tools").IsFloating());
  EXPECT_EQ(aui.GetPane("User Tools").floating_pos, wxPoint(300, 500));
  EXPECT_EQ(frame->GetMenuBar()->FindItem(ID_TOOLUSER1 + 2), nullptr);

  // A click on a button runs its tool.
  {
    wxCommandEvent click(wxEVT_TOOL, ID_TOOLUSER1 + 1);
    click.SetEventObject(bar("User Tools"));
    bar("User Tools")->GetEventHandler()->ProcessEvent(click);
    ASSERT_TRUE(Wait());
    EXPECT_TRUE(wxFileExists(wxString::FromUTF8(dir + "/ran-gamma")));
    EXPECT_FALSE(wxFileExists(wxString::FromUTF8(dir + "/ran-alpha")));
  }

  // The project's tools get their toolbar, shown; their menu items follow the user tools'.
  frame->SetPrjToolDataVec({&p});
  qmtest::Settle(200);
  ASSERT_NE(bar("Project Tools"), nullptr);
  EXPECT_TRUE(aui.GetPane("Project Tools").IsShown());
  EXPECT_EQ(labels(bar("Project Tools")), (std::vector<std::string>{id(ID_PROJTOOLUSER1) + ":proj:"}));
  EXPECT_NE(frame->GetMenuBar()->FindItem(ID_PROJTOOLUSER1), nullptr);

  // No user tools: their toolbar and items go, the project's stay; a project tool then runs
  // by its name.
  frame->SetUserToolDataVec({});
  qmtest::Settle(200);
  EXPECT_EQ(bar("User Tools"), nullptr);
  EXPECT_FALSE(aui.GetPane("User Tools").IsOk());
  EXPECT_TRUE(frame->GetToolBarNames().Index("User Tools") == wxNOT_FOUND);
  EXPECT_EQ(frame->GetMenuBar()->FindItem(ID_TOOLUSER1), nullptr);
  EXPECT_NE(frame->GetMenuBar()->FindItem(ID_PROJTOOLUSER1), nullptr);
  EXPECT_TRUE(qmConfig::Instance()->toolName.empty());
  ASSERT_NE(bar("Project Tools"), nullptr);
  frame->ExecuteToolByName("proj");
  ASSERT_TRUE(Wait());
  EXPECT_TRUE(wxFileExists(wxString::FromUTF8(dir + "/ran-proj")));

  frame->SetPrjToolDataVec({});
  qmtest::Settle(100);
  EXPECT_EQ(bar("Project Tools"), nullptr);
  EXPECT_EQ(frame->GetMenuBar()->FindItem(ID_PROJTOOLUSER1), nullptr);
}

}  // namespace
