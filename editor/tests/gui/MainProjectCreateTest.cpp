// The main window's project commands raised as menu commands: creating a project (its name,
// its file, its settings), editing the settings, adding files, folders and group folders, and
// the commands' refusal without a project.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include "MainWindowHost.h"
#include "ScreenProbe.h"
#include "ModalAnswers.h"
#include "QmTest.h"
#include "commandid.h"
#include "dlgNewFolder.h"
#include "dlgProjectSettings.h"
#include "qmConfig.h"
#include "qmMainProjectParts.h"
#include "qmProject.h"
#include "qmProjectPrompts.h"

namespace {

using qmtest::MainWindowFixture;

// Paths and expected texts stay UTF-8 std::string throughout the tests and cross into wxString and
// back only through this pair, so that no comparison depends on the locale.
wxString MpcWx(const std::string& s) { return wxString::FromUTF8(s); }
std::string MpcUtf8(const wxString& s) { return std::string(s.utf8_str()); }

// Stands in for the window's tree and message parts: it records what it is asked for and neither
// builds a tree nor opens a message box.
class MpcTreeParts : public qmMainProjectParts {
 public:
  std::vector<std::string> trees, messages;
  void RebuildProjectTree(qmProject* project, const wxString& name) override {
    // A null or unopened project is marked, so an expected plain "made" also checks that the
    // project was open at the moment of the rebuild.
    trees.push_back(MpcUtf8(name) + (project && project->IsOpen() ? "" : " (closed)"));
  }
  void ShowMessage(const wxString& text, const wxString& caption, long) override {
    messages.push_back(MpcUtf8(caption) + ": " + MpcUtf8(text));
  }
};

// Answers the file and project choosers from prepared values, so that no native dialog waits for a
// person.
class MpcPrompts : public qmProjectPrompts {
 public:
  std::vector<std::string> newProjects;  // answered in turn, then ""
  wxArrayString files;
  // The start passed to each project chooser, in call order; the tests use it to see which folder
  // was offered.
  std::vector<std::string> starts;
  bool ChooseFiles(wxArrayString& paths) override {
    paths = files;
    // An empty list counts as a cancelled chooser; otherwise the same files are given at every
    // call, as nothing is used up.
    return !files.empty();
  }
  wxString ChooseNewProject(const wxString& start) override {
    starts.push_back(MpcUtf8(start));
    // With no answers left the empty string stands for a cancelled chooser. Otherwise the first
    // answer is taken out, so that a second call gets the next one.
    if (newProjects.empty()) return wxString();
    const std::string next = newProjects.front();
    newProjects.erase(newProjects.begin());
    return MpcWx(next);
  }
};

// Sends the button's event straight to the dialog's handler, with no pointer or focus needed.
// ProcessEvent is synchronous: the handler has run when this returns, so the dialog's return code
// can be read next.
void MpcPress(wxWindow& dialog, int id) {
  wxCommandEvent ev(wxEVT_BUTTON, id);
  ev.SetEventObject(dialog.FindWindow(id));
  dialog.GetEventHandler()->ProcessEvent(ev);
}

// Lists what the project holds under a folder, in the order GetFiles gives it; the tests pass null
// for the entries outside the groups.
std::vector<std::string> MpcEntries(qmProject* project, const wchar_t* folder) {
  qmArray<wxString, const wxString&> out;
  project->GetFiles(folder, out, false);
  std::vector<std::string> entries;
  for (int i = 0; i < out.GetSize(); ++i) entries.push_back(MpcUtf8(out[i]));
  return entries;
}

class MainProjectCreateTest : public MainWindowFixture {
 protected:
  MpcTreeParts parts;
  MpcPrompts prompts;
  std::string dir;
  void SetUp() override {
    // The base set-up comes first. The prompts and the emptied paths are in place before the
    // window opens, so that neither a real chooser nor a path left in the configuration plays a
    // part; the parts can be set only once there is a frame.
    MainWindowFixture::SetUp();
    dir = qmtest::MakeTempDir("mkproject");
    qmProjectPrompts::Set(&prompts);
    qmConfig* config = qmConfig::Instance();
    config->defaultProjectFileDirectory = "";
    config->projectOpenLastPath = "";
    config->ctagFilePath = config->ctagExePath = "";
    ASSERT_TRUE(Open());
    frame->SetProjectParts(&parts);
  }
  void TearDown() override {
    // The prompts object is a member of this fixture, so the global pointer to it is withdrawn
    // before the fixture goes. The project instance outlives a window and is deleted last, to give
    // the next test a fresh one.
    qmProjectPrompts::Set(nullptr);
    MainWindowFixture::TearDown();
    qmProject::DeleteInstance();
  }
  // Raises a menu command as the menu would and tells whether a handler took it. Modal dialogs run
  // inside ProcessEvent, so a ModalAnswers has to exist before the call; Settle then lets pending
  // events finish.
  bool Command(int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(frame);
    const bool handled = frame->GetEventHandler()->ProcessEvent(command);
    qmtest::Settle(100);
    return handled;
  }
  // Copies of real headers (own text where the system has none).
  std::vector<std::string> Headers(const std::string& into) {
    qmtest::Run({"mkdir", "-p", into});
    std::vector<std::string> out;
    for (const char* name : {"stdio.h", "string.h", "errno.h"}) {
      const std::string to = into + "/" + name;
      const std::string from = std::string("/usr/include/") + name;
      if (::access(from.c_str(), R_OK) == 0)
        qmtest::Run({"cp", from, to});
      else
        qmtest::WriteFile(to, std::string("/* ") + name + " */\n");
      // The order of the names is kept, since the add-files test compares the project's entries in
      // this order.
      out.push_back(to);
    }
    return out;
  }
  // Creates dir/made.prj through the command; the settings dialog is closed with `edit` run.
  void Create(const std::function<void(ProjectSettings&)>& edit = nullptr) {
    prompts.newProjects = {dir + "/made"};
    qmtest::ModalAnswers answers([&](wxDialog* d) {
      auto* settings = dynamic_cast<ProjectSettings*>(d);
      // A dialog other than the settings is cancelled, so that an unexpected one cannot keep the
      // command waiting.
      if (!settings) return int(wxID_CANCEL);
      if (edit) edit(*settings);
      // `edit` runs before OK, as the values are to be in the controls when the handler reads
      // them. The return code is read after the press, which sets it.
      MpcPress(*settings, wxID_OK);
      return settings->GetReturnCode();
    });
    EXPECT_TRUE(Command(ID_PROJECT_NEWPROJECT));
  }
};

}  // namespace

TEST_F(MainProjectCreateTest, CreateMakesTheProjectFileAndStoresItsSettings) {
  qmtest::Run({"mkdir", "-p", dir + "/words"});
  Create([&](ProjectSettings& settings) {
    EXPECT_EQ(MpcUtf8(settings.GetTitle()), "Project Settings");
    settings.wordFileFolder->SetValue(MpcWx(dir + "/words"));
    settings.tagFile->SetValue("made.tags");
  });
  ASSERT_TRUE(frame->IsProjectOpen());
  EXPECT_EQ(MpcUtf8(frame->GetProjectName()), "made");
  EXPECT_EQ(MpcUtf8(frame->GetProject()->GetProjectFile()), dir + "/made.prj");
  // The folder alone is remembered, without the file name and without a closing slash.
  EXPECT_EQ(MpcUtf8(qmConfig::Instance()->projectOpenLastPath), dir);
  // The tree is built for the dialog and again after it.
  EXPECT_EQ(parts.trees, (std::vector<std::string>{"made", "made"}));
  EXPECT_TRUE(parts.messages.empty());
  // The file on disk, read back by the model.
  qmProject::DeleteInstance();
  // With the old instance deleted, the values below can come only from the file. Pointers taken
  // earlier from frame->GetProject() must not be used after this.
  qmProject* project = qmProject::GetInstance();
  ASSERT_TRUE(project->OpenProject(MpcWx(dir + "/made.prj").wc_str(), false));
  EXPECT_EQ(MpcUtf8(project->GetPInfo(L"Project Wordfile", false)), dir + "/words");
  EXPECT_EQ(MpcUtf8(project->GetPInfo(L"Project Tagfile", false)), "made.tags");
  // Naming a tag file does not switch its creation on: the setting stays "0".
  EXPECT_EQ(MpcUtf8(project->GetPInfo(L"Create Tagfile", false)), "0");
}

TEST_F(MainProjectCreateTest, CreateNamesTheFileAndStopsWhenCancelled) {
  struct Case {
    std::string chosen, file;
  };
  // A name without an ending gains ".prj": "made" becomes "made.prj". "UP.PRJ" and "x.prj.bak" are
  // kept as chosen, with no second ending added.
  const std::vector<Case> cases = {{"made", "made.prj"}, {"UP.PRJ", "UP.PRJ"}, {"x.prj.bak", "x.prj.bak"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    prompts.newProjects = {dir + "/" + c.chosen};
    qmtest::ModalAnswers answers([](wxDialog* d) {
      if (auto* settings = dynamic_cast<ProjectSettings*>(d)) MpcPress(*settings, wxID_OK);
      return 0;
    });
    Command(ID_PROJECT_NEWPROJECT);
    ASSERT_TRUE(frame->IsProjectOpen());
    EXPECT_EQ(MpcUtf8(frame->GetProject()->GetProjectFile()), dir + "/" + c.file);
    EXPECT_EQ(qmtest::DirEntries(dir).size() > 0, true);
  }
  // Cancelling the chooser keeps the last project folder and the open project.
  qmConfig::Instance()->projectOpenLastPath = "/kept";
  // No answers left: the chooser returns the empty string, which is a cancel.
  prompts.newProjects.clear();
  Command(ID_PROJECT_NEWPROJECT);
  EXPECT_EQ(MpcUtf8(qmConfig::Instance()->projectOpenLastPath), "/kept");
  EXPECT_EQ(prompts.starts.back(), "/kept");
  EXPECT_TRUE(frame->IsProjectOpen());
  // An unwritable folder asks; any answer but Yes gives up, keeping the refused folder.
  if (::geteuid() != 0) {
    qmtest::Run({"mkdir", "-p", dir + "/locked"});
    qmtest::Run({"chmod", "555", dir + "/locked"});
    prompts.newProjects = {dir + "/locked/no"};
    qmtest::ModalAnswers answers;
    Command(ID_PROJECT_NEWPROJECT);
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(MpcUtf8(answers.messages[0]), "Project Cannot be created in this location\nPermission Denied. Retry?");
    EXPECT_EQ(MpcUtf8(qmConfig::Instance()->projectOpenLastPath), dir + "/locked");
    EXPECT_EQ(::access((dir + "/locked/no.prj").c_str(), F_OK), -1);
    qmtest::Run({"chmod", "755", dir + "/locked"});
  }
}

TEST_F(MainProjectCreateTest, SettingsCommandStoresTheChangedSettings) {
  Create();
  ASSERT_TRUE(frame->IsProjectOpen());
  // Create has already logged two rebuilds; they are dropped so that those of the settings command
  // are counted alone.
  parts.trees.clear();
  qmtest::ModalAnswers answers([&](wxDialog* d) {
    auto* settings = dynamic_cast<ProjectSettings*>(d);
    if (!settings) return int(wxID_CANCEL);
    EXPECT_EQ(settings->GetId(), 10608);
    settings->projectFilter->SetValue("*.h;*.c");
    // The dialog is closed here without its OK button, and the changed filter is still expected in
    // the file.
    settings->Close();
    return settings->GetReturnCode();
  });
  EXPECT_TRUE(Command(ID_PROJECTFILES));
  ASSERT_EQ(answers.titles.size(), 1u);
  EXPECT_EQ(parts.trees, (std::vector<std::string>{"made", "made"}));
  qmProject::DeleteInstance();
  qmProject* project = qmProject::GetInstance();
  ASSERT_TRUE(project->OpenProject(MpcWx(dir + "/made.prj").wc_str(), false));
  EXPECT_EQ(MpcUtf8(project->GetPInfo(L"Filter", false)), "*.h;*.c");
}

TEST_F(MainProjectCreateTest, AddCommandsPutFilesFoldersAndGroupsIntoTheProject) {
  Create();
  ASSERT_TRUE(frame->IsProjectOpen());
  qmProject* project = frame->GetProject();
  // Files: copies of real headers, stored relative to the project folder.
  const std::vector<std::string> headers = Headers(dir + "/include");
  for (const std::string& h : headers) prompts.files.Add(MpcWx(h));
  EXPECT_TRUE(Command(ID_PROJECT_ADDTOPROJECT_FILES));
  // The files were chosen by absolute path; dir/include/stdio.h is listed as "include/stdio.h".
  EXPECT_EQ(MpcEntries(project, nullptr),
            (std::vector<std::string>{"include/stdio.h", "include/string.h", "include/errno.h"}));

  // A folder with its filter.
  qmtest::Run({"mkdir", "-p", dir + "/sys"});
  {
    qmtest::ModalAnswers answers([&](wxDialog* d) {
      auto* folder = dynamic_cast<NewFolder*>(d);
      if (!folder) return int(wxID_CANCEL);
      folder->folder->SetValue(MpcWx(dir + "/sys"));
      folder->filter->SetValue("*.h;");
      wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
      folder->OnOK(ok);
      return folder->GetReturnCode();
    });
    EXPECT_TRUE(Command(ID_PROJECT_ADDTOPROJECT_NEWFOLDER));
    ASSERT_EQ(answers.titles.size(), 1u);
    EXPECT_EQ(MpcUtf8(answers.titles[0]), "New Folder");
  }
  // Unlike the files, the folder keeps its absolute path and gets a closing slash. The filter is
  // looked up by that same form, slash included, and comes back with its last semicolon.
  EXPECT_EQ(MpcEntries(project, nullptr).back(), dir + "/sys/");
  EXPECT_EQ(MpcUtf8(project->GetFolderFilter(MpcWx(dir + "/sys/").wc_str())), "*.h;");

  // A group folder: hyphens become underscores, a slash is asked again.
  {
    // "a/b" is refused with one message and the name is asked for again; "my-group" is then taken
    // and stored as "my_group". Once the names run out the dialog is cancelled, which ends the
    // asking.
    std::vector<wxString> names = {"a/b", "my-group"};
    qmtest::ModalAnswers answers([&](wxDialog* d) {
      auto* entry = dynamic_cast<wxTextEntryDialog*>(d);
      if (!entry || names.empty()) return int(wxID_CANCEL);
      entry->SetValue(names.front());
      names.erase(names.begin());
      return int(wxID_OK);
    });
    EXPECT_TRUE(Command(ID_PROJECT_ADDTOPROJECT_NEWGROUPFOLDER));
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(MpcUtf8(answers.messages[0]), "The group name a/b is invalid.\n Please enter a valid group name.");
  }
  qmArray<wxString, const wxString&> folders;
  project->GetFolders(folders, nullptr);
  // The folder added above is not counted as a group, so one name is expected.
  ASSERT_EQ(folders.GetSize(), 1);
  EXPECT_EQ(MpcUtf8(folders[0]), "my_group");

  // What the add-files command stored is on disk.
  qmProject::DeleteInstance();
  qmProject* reread = qmProject::GetInstance();
  ASSERT_TRUE(reread->OpenProject(MpcWx(dir + "/made.prj").wc_str(), false));
  EXPECT_EQ(MpcEntries(reread, nullptr).size(), 3u);
}

TEST_F(MainProjectCreateTest, CommandsWithoutAProjectDoNothing) {
  qmtest::ModalAnswers answers;
  // The command that creates a project is left out, as it is the one that needs none open.
  for (int id : {ID_PROJECTFILES, ID_PROJECT_ADDTOPROJECT_FILES, ID_PROJECT_ADDTOPROJECT_NEWFOLDER,
                 ID_PROJECT_ADDTOPROJECT_NEWGROUPFOLDER, ID_PROJECT_BACKUP, ID_PROJECT_RESTORE})
    Command(id);
  EXPECT_TRUE(answers.titles.empty());
  EXPECT_FALSE(frame->IsProjectOpen());
}

// A new group folder shows in the tree at once (the tree is rebuilt) in either form of project
// file, also in an INI project that has groups already; a group that exists changes nothing.
TEST_F(MainProjectCreateTest, NewGroupFolderRebuildsTheTreeInEitherForm) {
  struct Case {
    const char* what;
    // An empty string is not null: it gives an INI project whose [Group] section has no entries.
    const char* iniGroups;  // null: an XML project made by the create command
    const char* name;
    bool rebuilt;
  };
  const Case cases[] = {
      {"INI, groups there, a new one", "0=Sources\n1=Docs\n", "Tests", true},
      {"INI, groups there, an existing one", "0=Sources\n1=Docs\n", "Docs", false},
      {"INI, the first group", "", "Tests", true},
      {"XML, a new one", nullptr, "Tests", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one window, so the project of the case before is closed first.
    if (frame->IsProjectOpen()) {
      wxCommandEvent none;
      frame->OnCloseProject(none);
    }
    parts.trees.clear();
    if (c.iniGroups) {
      const std::string path = dir + "/old.prj";
      // Written anew for each INI case, so that a group added by an earlier case is gone: the
      // first adds "Tests" and the third must find no groups.
      qmtest::WriteFile(path, std::string("[Project ID]\nSignature=QM Proj: v.1\n\n[Group]\n") + c.iniGroups);
      ASSERT_TRUE(frame->OpenProject(MpcWx(path)));
    } else {
      Create();
    }
    ASSERT_TRUE(frame->IsProjectOpen());
    // Opening or creating the project may rebuild the tree too; clearing again leaves only what
    // the group command does.
    parts.trees.clear();
    // Lives to the end of the case, so it also answers the repeated command of the XML case with
    // the same name.
    qmtest::ModalAnswers answers([&](wxDialog* d) {
      auto* entry = dynamic_cast<wxTextEntryDialog*>(d);
      if (!entry) return int(wxID_CANCEL);
      entry->SetValue(c.name);
      return int(wxID_OK);
    });
    EXPECT_TRUE(Command(ID_PROJECT_ADDTOPROJECT_NEWGROUPFOLDER));
    EXPECT_EQ(parts.trees.size(), c.rebuilt ? 1u : 0u);
    qmArray<wxString, const wxString&> folders;
    frame->GetProject()->GetFolders(folders, nullptr);
    bool listed = false;
    // The name must be listed in every case: "Tests" because it was added, "Docs" because it was
    // there before.
    for (int i = 0; i < folders.GetSize(); ++i) listed |= MpcUtf8(folders[i]) == c.name;
    EXPECT_TRUE(listed);
    if (!c.iniGroups) {
      // The same name again: there already.
      parts.trees.clear();
      // The command still counts as handled when the group exists; only the rebuild is left out.
      EXPECT_TRUE(Command(ID_PROJECT_ADDTOPROJECT_NEWGROUPFOLDER));
      EXPECT_TRUE(parts.trees.empty());
    }
  }
}
