// The main window's project: the start-up reload with its tree, tools, word files, open files
// and tag file, failures, the recent-projects history, project files arriving as files, real
// ctags runs, the find dialogs' opening and the default file filters.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <unistd.h>

#include <wx/dialog.h>
#include <wx/filehistory.h>
#include <wx/filename.h>

#include <string>
#include <vector>

#include "FileFilters.h"
#include "commandid.h"
#include "MainWindowHost.h"
#include "ModalAnswers.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "dlgFindandReplace.h"
#include "dlgTagOpt.h"
#include "qmConfig.h"
#include "qmTextCtrlWithUndo.h"
#include "qmLangSyntax.h"
#include "qmMainProjectParts.h"
#include "qmProject.h"
#include "qmView.h"
#include "wxSetPath.h"

namespace {

using qmtest::MainWindowFixture;
using qmtest::Settle;

wxString P(const std::string& s) { return wxString::FromUTF8(s); }
std::string S(const wxString& s) { return std::string(s.utf8_str()); }

std::string ProjectCwd() {
  char buf[4096];
  return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

// Records what the window asks of the tree, toolbar, restore and message boxes.
class RecordingProjectParts : public qmMainProjectParts {
 public:
  std::vector<std::string> trees, messages, toolNames;
  std::vector<std::string> cwdDuringLoad;
  wxArrayString restored;
  int bookmarkRefreshes = 0;

  void RebuildProjectTree(qmProject* project, const wxString& name) override {
    trees.push_back(S(name) + (project && project->IsOpen() ? "" : " (closed)"));
    cwdDuringLoad.push_back(ProjectCwd());
  }
  void CreateProjTB(const std::vector<ToolData>& tools) override {
    for (const ToolData& tool : tools) toolNames.push_back(S(tool.GetToolName()));
  }
  void RestoreOpenFilesAndPerspective(qmMain& frame, const wxArrayString& files, const wxString& perspective) override {
    restored = files;
    cwdDuringLoad.push_back(ProjectCwd());
    qmMainProjectParts::RestoreOpenFilesAndPerspective(frame, files, perspective);
  }
  void ShowBMKWin() override { ++bookmarkRefreshes; }
  void ShowMessage(const wxString& text, const wxString& caption, long) override {
    messages.push_back(S(caption) + ": " + S(text));
  }
};

class MainProjectFixture : public MainWindowFixture {
 protected:
  RecordingProjectParts parts;
  std::string root;

  void SetUp() override {
    MainWindowFixture::SetUp();
    root = qmtest::MakeTempDir("mainproject");
    // The settings of one test's runs stay in the configuration file for the next.
    qmConfig* config = qmConfig::Instance();
    config->ctagFilePath = config->ctagExePath = config->ctagParameter = "";
  }
  void TearDown() override {
    // The window reads its project (the title) while its documents close: the project goes
    // after the window.
    MainWindowFixture::TearDown();
    qmProject::DeleteInstance();
  }
  qmMain* OpenWithParts() {
    if (!Open()) return nullptr;
    frame->SetProjectParts(&parts);
    return frame;
  }
  // A project folder with three C files, a word-file folder and an INI project file.
  std::string MakeProject(const std::string& name, const std::string& extra) {
    const std::string dir = root + "/" + name;
    qmtest::Run({"mkdir", "-p", dir + "/src", dir + "/words"});
    qmtest::WriteFile(dir + "/src/a.c", "int alpha(void) { return 1; }\n");
    qmtest::WriteFile(dir + "/src/b.c", "static int beta = 2;\nint gamma_fn(int x) { return x; }\n");
    qmtest::WriteFile(dir + "/src/c.c", "struct delta { int e; };\n");
    qmtest::WriteFile(dir + "/words/own.qmw", "/L1\"ProjectLang\" File Extensions = c\n");
    const std::string path = dir + "/" + name + ".prj";
    qmtest::WriteFile(path, "[Project ID]\nSignature=QM Proj: v.1 (INI)\n\n[Project Information]\nProject Directory=" +
                                dir + "\n" + extra + "\n[Group]\n0=Sources\n\n[Files - Sources]\n0=src/a.c\n1=src/b.c\n2=src/c.c\n\n"
                                "[Tools]\nTool Menu1=Make\nTool Cmd1=make all\nTool Dir1=.\n");
    return path;
  }
  // Records open files in the project's per-user file, as a closing run leaves them.
  void RecordOpenFiles(const std::string& path, const std::vector<std::string>& files) {
    qmProject* project = qmProject::GetInstance();
    ASSERT_TRUE(project->OpenProject(P(path).wc_str(), false));
    wxArrayString list;
    for (const std::string& f : files) list.Add(P(f));
    project->SetOpenFiles(list, "");
    project->CloseProject(false);
    qmProject::DeleteInstance();
  }
  bool WaitForTagRuns() {
    return qmtest::RunLoopUntil([&] { return frame->RunningTagRuns() == 0; }, std::chrono::milliseconds(15000));
  }
  // ctags run by the test over the same files, in the same folder.
  std::string CtagsOutput(const std::string& folder, const std::vector<std::string>& files) {
    std::string listText;
    for (const std::string& f : files) listText += f + "\n";
    const std::string list = root + "/own-list", out = root + "/own-tags";
    qmtest::WriteFile(list, listText);
    qmtest::Run({"env", "-C", folder, "ctags", "-L", list, "-f", out});
    return qmtest::ReadFile(out);
  }
};

TEST_F(MainProjectFixture, RestartReopensTheProject) {
  if (!qmtest::HaveProgram("ctags")) GTEST_SKIP() << "ctags not installed";
  const std::string path = MakeProject("site", "Project Wordfile=words\nProject Tagfile=tags\nCreate Tagfile=1\n");
  const std::string dir = root + "/site";
  RecordOpenFiles(path, {dir + "/src/a.c", dir + "/src/c.c"});
  qmConfig* config = qmConfig::Instance();
  config->activeProject = P(path);
  config->ctagExePath = "ctags";
  ASSERT_TRUE(OpenWithParts());
  const std::string before = ProjectCwd();

  EXPECT_TRUE(frame->LoadProject());
  EXPECT_TRUE(frame->IsProjectOpen());
  EXPECT_EQ(S(frame->GetProjectName()), "site");
  EXPECT_EQ(parts.trees, std::vector<std::string>{"site"});
  EXPECT_EQ(parts.toolNames, std::vector<std::string>{"Make"});
  ASSERT_EQ(parts.restored.size(), 2u);
  EXPECT_EQ(S(parts.restored[0]), dir + "/src/a.c");
  EXPECT_EQ(manager->GetDocuments().GetCount(), 2u);
  EXPECT_EQ(parts.bookmarkRefreshes, 1);
  // The word files of the project's folder replace the languages; its relative name resolves
  // against the project folder.
  EXPECT_EQ(S(qmLangSyntax::GetLanguageName(0)), "ProjectLang");
  EXPECT_TRUE(parts.messages.empty()) << parts.messages.front();
  EXPECT_EQ(S(frame->GetTagFile()), dir + "/tags");

  ASSERT_TRUE(WaitForTagRuns());
  const std::string tags = qmtest::ReadFile(dir + "/tags");
  EXPECT_NE(tags.find("!_TAG_"), std::string::npos);
  EXPECT_NE(tags.find("alpha\t"), std::string::npos);
  EXPECT_NE(tags.find("delta\t"), std::string::npos);

  // The working directory never moved.
  EXPECT_EQ(ProjectCwd(), before);
  for (const std::string& during : parts.cwdDuringLoad) EXPECT_EQ(during, before);
}

TEST_F(MainProjectFixture, NothingToReload) {
  ASSERT_TRUE(OpenWithParts());
  qmConfig::Instance()->activeProject = "";
  EXPECT_FALSE(frame->LoadProject());
  EXPECT_FALSE(frame->IsProjectOpen());
  EXPECT_TRUE(parts.trees.empty());
  EXPECT_TRUE(parts.messages.empty());

  // A project without recorded files and without word files loads and answers false.
  const std::string path = MakeProject("bare", "");
  qmConfig::Instance()->activeProject = P(path);
  EXPECT_FALSE(frame->LoadProject());
  EXPECT_TRUE(frame->IsProjectOpen());
  EXPECT_EQ(parts.trees, std::vector<std::string>{"bare"});
  EXPECT_TRUE(parts.restored.empty());
}

TEST_F(MainProjectFixture, FailedLoads) {
  ASSERT_TRUE(OpenWithParts());
  qmtest::WriteFile(root + "/notes.prj", "[Project ID]\nSignature=something else\n");
  const struct {
    std::string path, message;
  } rows[] = {
      {root + "/missing.prj", "File Error: Invalid Project file."},
      {root + "/notes.prj", "File Read Error: Unable to open the Project file."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    parts.messages.clear();
    qmConfig::Instance()->activeProject = P(row.path);
    EXPECT_FALSE(frame->LoadProject());
    EXPECT_EQ(parts.messages, std::vector<std::string>{row.message});
    EXPECT_FALSE(frame->IsProjectOpen());
    EXPECT_EQ(frame->GetProject(), nullptr);
  }
  // A word-file folder that is not there is reported and the load goes on.
  const std::string path = MakeProject("nowords", "Project Wordfile=gone\n");
  parts.messages.clear();
  qmConfig::Instance()->activeProject = P(path);
  frame->LoadProject();
  EXPECT_TRUE(frame->IsProjectOpen());
  EXPECT_EQ(parts.messages, std::vector<std::string>{"Quillmark: Error loading project word files: " + root + "/nowords/gone"});
}

TEST_F(MainProjectFixture, RecentProjectsSkipMissingFilesAndKeepTheList) {
  const std::string kept = MakeProject("kept", "");
  const std::string listPath = S(qmConfig::Instance()->ConfigPath(true)) + "projects.lst";
  const std::string listText = "[Projects]\n1=" + root + "/deleted.prj\n2=" + kept + "\n";
  qmtest::WriteFile(listPath, listText);
  ASSERT_TRUE(OpenWithParts());  // the window's start reads the list
  wxFileHistory* history = manager->GetProjectHistory();
  ASSERT_NE(history, nullptr);
  ASSERT_EQ(history->GetCount(), 1u);
  EXPECT_EQ(S(history->GetHistoryFile(0)), kept);
  EXPECT_EQ(qmtest::ReadFile(listPath), listText);
}

TEST_F(MainProjectFixture, ProjectMenuCommands) {
  // The Project menu's commands as the menu raises them at the main window.
  const std::string first = MakeProject("first", ""), second = MakeProject("second", "");
  ASSERT_TRUE(OpenWithParts());
  manager->AddProjectFileToHistory(P(first));
  manager->AddProjectFileToHistory(P(second));  // the newest is the first place
  auto send = [&](int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(command);
    Settle(50);
  };
  struct Case {
    const char* what;
    int id;
    const char* projectAfter;  // the project name afterwards, "" for none
  };
  const Case cases[] = {
      {"the first recent place opens the newest project", ID_PROJFILE_MRU_FILE1, "second"},
      {"the second place closes it and opens the other", ID_PROJFILE_MRU_FILE1 + 1, "first"},
      {"an empty place keeps the open project", ID_PROJFILE_MRU_FILE1 + 7, "first"},
      {"backup does nothing", ID_PROJECT_BACKUP, "first"},
      {"restore does nothing", ID_PROJECT_RESTORE, "first"},
      {"close leaves the window without a project", ID_PROJECT_CLOSEPROJECT, ""},
      {"close without a project does nothing", ID_PROJECT_CLOSEPROJECT, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (std::string(c.what) == "close leaves the window without a project")
      ASSERT_NE(manager->CreateDocument(P(root + "/first/src/b.c"), qmDocManager::kSilent), nullptr);
    send(c.id);
    EXPECT_EQ(frame->IsProjectOpen(), *c.projectAfter != 0);
    if (*c.projectAfter) EXPECT_EQ(S(frame->GetProjectName()), c.projectAfter);
  }
  EXPECT_TRUE(parts.messages.empty());
  // With "Always Close Files" on the close took the project's documents, and the project
  // remembers the file that was open.
  EXPECT_TRUE(manager->GetDocumentsVector().empty());
  qmProject* project = qmProject::GetInstance();
  ASSERT_TRUE(project->OpenProject(P(first).wc_str(), false));
  wxArrayString files;
  wxString perspective;
  project->GetOpenFiles(files, perspective);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(S(wxFileName(files[0]).GetFullName()), "b.c");
  project->CloseProject(false);
}

TEST_F(MainProjectFixture, FilesArrivingAsProjects) {
  ASSERT_TRUE(OpenWithParts());
  const std::string project = MakeProject("upper", "");
  const std::string upper = root + "/upper/UPPER.PRJ";
  qmtest::Run({"mv", project, upper});
  qmtest::WriteFile(root + "/plain.prj", "QM Proj: v.1 without the other marker\n");
  EXPECT_FALSE(frame->OpenIfProject(""));
  EXPECT_FALSE(frame->OpenIfProject(P(root + "/plain.prj")));
  EXPECT_FALSE(frame->IsProjectOpen());
  EXPECT_TRUE(frame->OpenIfProject(P(upper)));
  EXPECT_TRUE(frame->IsProjectOpen());
  EXPECT_EQ(S(frame->GetProjectName()), "UPPER");
}

TEST_F(MainProjectFixture, CreateTagFileMatchesCtags) {
  if (!qmtest::HaveProgram("ctags")) GTEST_SKIP() << "ctags not installed";
  const std::string path = MakeProject("tagged", "Project Tagfile=out.tags\n");
  const std::string dir = root + "/tagged";
  qmConfig* config = qmConfig::Instance();
  config->ctagExePath = "";
  config->ctagParameter = "";
  ASSERT_TRUE(OpenWithParts());
  ASSERT_TRUE(frame->OpenProject(P(path)));
  const std::string before = ProjectCwd();

  ASSERT_TRUE(frame->CreateCtagFile(nullptr, false));
  ASSERT_TRUE(WaitForTagRuns());
  const std::string made = qmtest::ReadFile(dir + "/out.tags");
  EXPECT_EQ(made, CtagsOutput(dir, {dir + "/src/a.c", dir + "/src/b.c", dir + "/src/c.c"}));
  EXPECT_NE(made.find("!_TAG_FILE_FORMAT"), std::string::npos);
  EXPECT_NE(made.find("gamma_fn\t"), std::string::npos);
  // The program found on the way is stored quoted, the template filled in.
  const std::string onPath = qmtest::Run({"sh", "-c", "command -v ctags"}).out;
  EXPECT_EQ(S(config->ctagExePath), "'" + onPath.substr(0, onPath.find('\n')) + "'");
  EXPECT_EQ(S(config->ctagParameter), "-L %fi -f %fo");
  EXPECT_EQ(ProjectCwd(), before);

  // A template without placeholders is used as written: here a quoted tag path and one file.
  const std::string own = root + "/own tags";
  config->ctagParameter = P("-f '" + own + "' " + dir + "/src/a.c");
  ASSERT_TRUE(frame->CreateCtagFile(nullptr, false));
  ASSERT_TRUE(WaitForTagRuns());
  const std::string single = qmtest::ReadFile(own);
  EXPECT_NE(single.find("alpha\t"), std::string::npos);
  EXPECT_EQ(single.find("gamma_fn\t"), std::string::npos);
}

TEST_F(MainProjectFixture, AutomaticRunOutsideTheProjectRunsNothing) {
  const std::string elsewhere = qmtest::MakeTempDir("elsewhere");
  const std::string tagPath = elsewhere + "/it's tags";
  const std::string path = MakeProject("outside", "Project Tagfile=" + tagPath + "\nCreate Tagfile=1\n");
  qmConfig::Instance()->ctagExePath = "ctags";
  qmConfig::Instance()->activeProject = P(path);
  ASSERT_TRUE(OpenWithParts());
  frame->LoadProject();
  EXPECT_TRUE(frame->IsProjectOpen());
  EXPECT_EQ(frame->RunningTagRuns(), 0);
  Settle(300);
  EXPECT_TRUE(qmtest::DirEntries(elsewhere).empty());
  EXPECT_NE(Log().find(tagPath), std::string::npos);
}

TEST_F(MainProjectFixture, AutomaticRunWithoutCommand) {
  const std::string path = MakeProject("nocmd", "Project Tagfile=tags\nCreate Tagfile=1\n");
  qmConfig::Instance()->ctagExePath = "";
  qmConfig::Instance()->activeProject = P(path);
  ASSERT_TRUE(OpenWithParts());
  frame->LoadProject();
  // A run nobody asked for does not go looking for the program: it reports and stores none.
  EXPECT_EQ(parts.messages, std::vector<std::string>{"Quillmark: Unable to find exuberant-ctags application."});
  EXPECT_TRUE(qmConfig::Instance()->ctagExePath.empty());
  EXPECT_EQ(frame->RunningTagRuns(), 0);
}

TEST_F(MainProjectFixture, TagFileWithoutProjectAndDefaults) {
  if (!qmtest::HaveProgram("ctags")) GTEST_SKIP() << "ctags not installed";
  qmConfig* config = qmConfig::Instance();
  config->ctagFilePath = "";
  config->ctagExePath = "ctags";
  ASSERT_TRUE(OpenWithParts());
  wxString tag;
  EXPECT_FALSE(frame->GetProjectTagFile(tag));
  // No project and no document: an empty list, and ctags still runs into the default file.
  ASSERT_TRUE(frame->CreateCtagFile(nullptr, false));
  ASSERT_TRUE(WaitForTagRuns());
  const std::string defaultTags = S(config->ConfigPath(true)) + "tags.lst";
  EXPECT_EQ(S(config->ctagFilePath), defaultTags);
  EXPECT_NE(qmtest::ReadFile(defaultTags).find("!_TAG_"), std::string::npos);

  // A tag file that may not be written is reported; nothing starts.
  const std::string locked = root + "/locked.tags";
  qmtest::WriteFile(locked, "");
  qmtest::Run({"chmod", "a-w", locked});
  if (::access(locked.c_str(), W_OK) != 0) {
    config->ctagFilePath = P(locked);
    EXPECT_FALSE(frame->CreateCtagFile(nullptr, false));
    EXPECT_EQ(parts.messages, std::vector<std::string>{"Quillmark: Unable to create tag file. File is not writable."});
  }
  // A command that cannot start is reported.
  parts.messages.clear();
  config->ctagFilePath = P(root + "/t.tags");
  config->ctagExePath = P("'" + root + "/no-such-ctags'");
  frame->CreateCtagFile(nullptr, false);
  WaitForTagRuns();
  EXPECT_FALSE(wxFileExists(P(root + "/t.tags")));
}

// The tag file options through the Project menu's command: an opening fills the empty settings
// at once (a Cancel keeps them), shows set ones unchanged, and OK stores the fields as typed;
// Create Tag File then runs ctags with them.
TEST_F(MainProjectFixture, TagOptionsFillDefaultsAndCreateTagFileUsesThem) {
  if (!qmtest::HaveProgram("ctags")) GTEST_SKIP() << "ctags not installed";
  qmConfig* config = qmConfig::Instance();
  ASSERT_TRUE(OpenWithParts());
  const std::string onPath = qmtest::Run({"sh", "-c", "command -v ctags"}).out;
  const std::string probed = "'" + onPath.substr(0, onPath.find('\n')) + "'";
  const std::string defaultTags = S(config->ConfigPath(true)) + "tags.lst";
  struct Shown {
    std::string tagFile, exePath, parameters;
  } shown;
  std::function<void(dlgTagOpt&)> act;
  int answer = wxID_CANCEL;
  qmtest::ModalAnswers answers([&](wxDialog* dialog) {
    auto* d = dynamic_cast<dlgTagOpt*>(dialog);
    if (!d) return int(wxID_NONE);
    EXPECT_EQ(d->GetId(), 10424);
    EXPECT_NE(d->FindWindow(wxID_HELP), nullptr);
    shown = {S(d->m_tagFile->GetValue()), S(d->m_exePath->GetValue()), S(d->m_parameters->GetValue())};
    if (act) act(*d);
    return answer;
  });
  auto open = [&] {
    wxCommandEvent command(wxEVT_MENU, ID_TAGOPTIONS);
    command.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(command);
    Settle(50);
  };
  struct Case {
    const char* what;
    const char* tagFile;  // the settings before the opening ("" empty)
    const char* exePath;
    const char* parameters;
    bool ok;              // OK with the fields below typed in; else Cancel
    const char* typedTag;
    Shown expectShown;    // "=" stands for the defaults
    Shown after;          // the settings afterwards
  } cases[] = {
      {"empty settings take their defaults, kept on Cancel", "", "", "", false, "", {"=", "=", "="}, {"=", "=", "="}},
      {"set settings show unchanged; the program is not looked for", "/x/my.tags", "'/no/such/ctags'", "-f %fo -L %fi",
       false, "", {"/x/my.tags", "'/no/such/ctags'", "-f %fo -L %fi"}, {"/x/my.tags", "'/no/such/ctags'", "-f %fo -L %fi"}},
      {"OK stores the tag file as typed", "/x/my.tags", "ctags", "-L %fi -f %fo", true, " /y/typed tags ",
       {"/x/my.tags", "ctags", "-L %fi -f %fo"}, {" /y/typed tags ", "ctags", "-L %fi -f %fo"}},
      {"OK with the field emptied stores it empty", "/x/my.tags", "ctags", "-L %fi -f %fo", true, "",
       {"/x/my.tags", "ctags", "-L %fi -f %fo"}, {"", "ctags", "-L %fi -f %fo"}},
      {"the emptied setting takes its default at the next opening", "", "ctags", "", false, "", {"=", "ctags", "="},
       {"=", "ctags", "="}},
  };
  const auto resolve = [&](const std::string& v, const std::string& def) { return v == "=" ? def : v; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    config->ctagFilePath = c.tagFile;
    config->ctagExePath = c.exePath;
    config->ctagParameter = c.parameters;
    answer = c.ok ? wxID_OK : wxID_CANCEL;
    const std::string typedTag = c.typedTag;
    act = [&, typedTag](dlgTagOpt& d) {
      if (answer != wxID_OK) return;
      d.m_tagFile->SetValue(P(typedTag));
      d.SaveSetting();
    };
    answers.titles.clear();
    open();
    ASSERT_EQ(answers.titles, std::vector<wxString>{"Tag File Options"});
    EXPECT_EQ(shown.tagFile, resolve(c.expectShown.tagFile, defaultTags));
    EXPECT_EQ(shown.exePath, resolve(c.expectShown.exePath, probed));
    EXPECT_EQ(shown.parameters, resolve(c.expectShown.parameters, "-L %fi -f %fo"));
    EXPECT_EQ(S(config->ctagFilePath), resolve(c.after.tagFile, defaultTags));
    EXPECT_EQ(S(config->ctagExePath), resolve(c.after.exePath, probed));
    EXPECT_EQ(S(config->ctagParameter), resolve(c.after.parameters, "-L %fi -f %fo"));
  }
  // Create Tag File, with no project and a document open, tags that document into the tag file.
  const std::string source = root + "/tagme.c";
  qmtest::WriteFile(source, "int tagged_function(void) { return 1; }\n");
  ASSERT_NE(manager->CreateDocument(P(source), qmDocManager::kSilent), nullptr);
  config->ctagFilePath = P(root + "/menu.tags");
  config->ctagExePath = "ctags";
  config->ctagParameter = "-L %fi -f %fo";
  wxCommandEvent create(wxEVT_MENU, ID_PROJECT_CREATETAGS);
  create.SetEventObject(frame);
  frame->GetEventHandler()->ProcessEvent(create);
  ASSERT_TRUE(WaitForTagRuns());
  EXPECT_NE(qmtest::ReadFile(root + "/menu.tags").find("tagged_function\t"), std::string::npos);
}

// ---- the find dialogs ----

class RecordingFindDialogs : public qmMainFindDialogs {
 public:
  std::vector<std::string> calls;
  wxDialog* hex = nullptr;
  bool hexMode = false;

  wxWindow* GetHexDialog() override { return hex; }
  void ShowHexDialog(int type) override {
    calls.push_back("hex " + std::to_string(type));
    if (hex) hex->Show(true);
  }
  void ShowFindDialog(int type) override { calls.push_back("find " + std::to_string(type)); }
  void HideFindDialog() override { calls.push_back("hide find"); }
  void SetPerlChoice(bool available) override { calls.push_back(available ? "perl on" : "perl off"); }
  bool IsHexMode(qmView* view) override { return hexMode || qmMainFindDialogs::IsHexMode(view); }
};

TEST_F(MainProjectFixture, FindDialogOpening) {
  ASSERT_TRUE(OpenWithParts());
  RecordingFindDialogs dialogs;
  dialogs.hex = new wxDialog(frame, wxID_ANY, "hex");
  frame->SetFindDialogs(&dialogs);
  qmConfig* config = qmConfig::Instance();
  config->frSelectWord = true;
  config->frFIFUseActiveFilePath = true;
  config->frFIFDirectory = "";

  qmDocument* utf8 = qmtest::OpenEditorFile(*manager, root, "crlf.txt", "one\r\ntwo\r\nthree\r\n");
  ASSERT_NE(utf8, nullptr);
  auto* view = dynamic_cast<qmView*>(manager->GetCurrentView());
  ASSERT_NE(view, nullptr);

  // A two-line CR LF selection becomes the find text with one LF.
  view->SetSelectPos(0, 8, true, true, false, false, false);
  frame->FindReplaceDialog(0, true);
  EXPECT_EQ(S(config->frFindWhat), "one\ntwo");
  EXPECT_EQ(S(config->frFIFDirectory), root);
  EXPECT_EQ(dialogs.calls, (std::vector<std::string>{"find 0", "perl on"}));

  // "Select Word" off and no selection: the text stays.
  view->SetSelectPos(3, 3, true, true, false, false, false);
  config->frSelectWord = false;
  config->frFindWhat = "keep";
  frame->FindReplaceDialog(2, true);
  EXPECT_EQ(S(config->frFindWhat), "keep");

  // Hex mode: Find and Replace open the hex dialog, Find in Files the normal one.
  struct {
    int type;
    const char* call;
  } hexRows[] = {{0, "hex 4"}, {2, "hex 5"}, {1, "find 1"}, {4, "hex 4"}, {5, "hex 5"}};
  dialogs.hexMode = true;
  for (const auto& row : hexRows) {
    dialogs.calls.clear();
    frame->FindReplaceDialog(row.type, false);
    ASSERT_FALSE(dialogs.calls.empty());
    EXPECT_EQ(dialogs.calls[0], row.call) << row.type;
  }
  dialogs.hexMode = false;
  EXPECT_TRUE(frame->IsHexFindOnScreen());
  // The normal dialog hides the hex one; 999 hides both.
  frame->FindReplaceDialog(0, false);
  EXPECT_FALSE(frame->IsHexFindOnScreen());
  dialogs.hex->Show(true);
  dialogs.calls.clear();
  frame->FindReplaceDialog(999, false);
  EXPECT_FALSE(frame->IsHexFindOnScreen());
  EXPECT_EQ(dialogs.calls, std::vector<std::string>{"hide find"});

  // A UTF-16 document takes the Perl choice off, a UTF-8 one puts it back.
  qmDocument* utf16 = qmtest::OpenEditorFile(*manager, root, "wide.txt", std::string("\xFF\xFE" "a\0b\0\n\0", 8));
  ASSERT_NE(utf16, nullptr);
  ASSERT_EQ(utf16->GetEncoding(), qmENCODING_UTF16LE);
  dialogs.calls.clear();
  frame->FindReplaceDialog(0, false);
  EXPECT_EQ(dialogs.calls.back(), "perl off");
  frame->ActivateGoToLineCol(view, 1, 1);
  Settle(100);
  ASSERT_EQ(manager->GetCurrentDocument(), utf8);
  frame->FindReplaceDialog(0, false);
  EXPECT_EQ(dialogs.calls.back(), "perl on");
  frame->SetFindDialogs(nullptr);
}

TEST_F(MainProjectFixture, ReplaceOpensTheDialogWithTheSelection) {
  ASSERT_TRUE(OpenWithParts());
  qmConfig::Instance()->frSelectWord = true;
  ASSERT_NE(qmtest::OpenEditorFile(*manager, root, "sel.txt", "alpha beta\r\ngamma\r\n"), nullptr);
  auto* view = dynamic_cast<qmView*>(manager->GetCurrentView());
  ASSERT_NE(view, nullptr);
  view->SetSelectPos(6, 17, true, true, false, false, false);
  wxCommandEvent replace;
  frame->OnReplace(replace);
  Settle(300);
  dlgFindandReplace* dialog = dlgFindandReplace::Existing();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->IsShown());
  EXPECT_EQ(dialog->GetCurrentType(), 2);
  EXPECT_EQ(S(dialog->findWhat[2]->GetValue()), "beta\ngamma");
  qmtest::ScreenshotIfAsked();
  frame->FindReplaceDialog(999, false);
  EXPECT_FALSE(dialog->IsShown());
  dlgFindandReplace::DeleteInstance();
}

TEST_F(MainProjectFixture, FileFiltersAtFirstStartAndUserList) {
  ASSERT_TRUE(OpenWithParts());
  const std::vector<FILEFILTER> defaults = frame->GetDefaultFileFilters();
  ASSERT_EQ(defaults.size(), 9u);
  EXPECT_EQ(S(defaults[2].pattern), "*.c;*.cpp");
  ASSERT_EQ(qmConfig::Instance()->fileFilters.size(), 9u);
  EXPECT_EQ(S(qmConfig::Instance()->fileFilters[8].description), "XML Files");
  wxTheApp->SetTopWindow(nullptr);
  frame->Destroy();
  frame = nullptr;
  Settle(100);

  qmConfig::Instance()->fileFilters = {{"Logs", "*.log"}, {"Data", "*.csv"}};
  ASSERT_TRUE(OpenWithParts());
  ASSERT_EQ(qmConfig::Instance()->fileFilters.size(), 2u);
  EXPECT_EQ(S(qmConfig::Instance()->fileFilters[1].pattern), "*.csv");
  EXPECT_EQ(frame->GetDefaultFileFilters().size(), 9u);
  EXPECT_TRUE(qmMain::ShowToolTips());
}

// A session with a project ends by closing the window; the next start brings the project back
// with its tree, tools, word files and the files that were open, all read from the project's
// own files on disk.
TEST_F(MainProjectFixture, ProjectComesBackAfterTheWindowClosesAndTheEditorStartsAgain) {
  const std::string path = MakeProject("again", "Project Wordfile=words\n");
  const std::string dir = root + "/again";
  qmConfig::Instance()->activeProject = "";
  ASSERT_TRUE(OpenWithParts());
  ASSERT_TRUE(frame->OpenProject(P(path)));
  for (const char* file : {"/src/a.c", "/src/c.c"})
    ASSERT_NE(manager->CreateDocument(P(dir + file), qmDocManager::kSilent), nullptr);
  Settle(200);

  // The user closes the window.
  int closes = 0;
  qmMain::SetApplicationCloseHandler([&](bool) {
    ++closes;
    frame->StoreRectangleAndDestroy();
  });
  frame->StopFunctionListWindow();
  Settle(100);
  frame->Close(false);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return closes == 1; }, std::chrono::milliseconds(15000)));
  qmMain::SetApplicationCloseHandler(nullptr);
  frame = nullptr;
  Settle(100);
  EXPECT_EQ(S(qmConfig::Instance()->activeProject), path);
  EXPECT_EQ(qmProject::GetInstance()->IsOpen(), false);
  qmProject::DeleteInstance();
  // The open files went into the per-user file beside the project.
  std::string userFile;
  for (const std::string& name : qmtest::DirEntries(dir))
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".pui") == 0) userFile = qmtest::ReadFile(dir + "/" + name);
  EXPECT_NE(userFile.find("src/c.c"), std::string::npos) << userFile;

  // The next start.
  parts = RecordingProjectParts();
  ASSERT_TRUE(OpenWithParts());
  EXPECT_TRUE(frame->LoadProject());
  EXPECT_TRUE(frame->IsProjectOpen());
  EXPECT_EQ(parts.trees, std::vector<std::string>{"again"});
  EXPECT_EQ(parts.toolNames, std::vector<std::string>{"Make"});
  ASSERT_EQ(parts.restored.size(), 2u);
  EXPECT_EQ(S(parts.restored[0]), dir + "/src/a.c");
  EXPECT_EQ(S(parts.restored[1]), dir + "/src/c.c");
  EXPECT_EQ(manager->GetDocuments().GetCount(), 2u);
  EXPECT_EQ(S(qmLangSyntax::GetLanguageName(0)), "ProjectLang");
  EXPECT_TRUE(parts.messages.empty()) << parts.messages.front();
}

TEST(MainWorkingFolder, GuardNeverMovesTheProcess) {
  const std::string before = ProjectCwd();
  const std::string dir = qmtest::MakeTempDir("guard");
  {
    wxSetPath guard(P(dir).wc_str());
    EXPECT_EQ(S(wxSetPath::Current()), dir);
    EXPECT_FALSE(guard.Set(P(dir + "/missing").wc_str()));
    EXPECT_EQ(S(wxSetPath::Current()), dir);
    EXPECT_EQ(ProjectCwd(), before);
  }
  EXPECT_TRUE(wxSetPath::Current().empty());
  EXPECT_EQ(ProjectCwd(), before);
}

}  // namespace
