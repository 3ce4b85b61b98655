// The application's own commands: a hidden main window made for a command and closed again when
// the command comes to nothing, shown when something opened; closing all but the active file;
// exit without a window.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/filefn.h>
#include <wx/filehistory.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "QmTest.h"
#include "ScreenProbe.h"
#include "commandid.h"
#include "qmAppCommands.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmMain.h"

namespace {

// Keeps the message of every message box and answers it with OK.
class AppCommandsBoxes : public wxModalDialogHook {
 public:
  AppCommandsBoxes() { Register(); }
  ~AppCommandsBoxes() override { Unregister(); }
  std::vector<wxString> texts;

 protected:
  int Enter(wxDialog* dialog) override {
    auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
    texts.push_back(box ? box->GetMessage() : dialog->GetTitle());
    return wxID_OK;
  }
  void Exit(wxDialog*) override {}
};

class AppCommandsHost : public qmAppCommandHost {
 public:
  qmDocManager* manager = nullptr;
  bool refuseCreation = false;
  int exits = 0;
  qmMain* MainWindow() override { return qmWin(); }
  qmMain* CreateMainWindow(bool show) override {
    if (refuseCreation) return nullptr;
    qmMain* main = qmCreateMainWindow(manager, show);
    if (main) wxTheApp->SetTopWindow(main);
    return main;
  }
  qmDocManager* DocManager() override { return manager; }
  void ExitMainLoop() override { ++exits; }
  std::vector<wxString> projects;
  bool OpenIfProject(qmMain&, const wxString& path) override {
    projects.push_back(path);
    return false;  // never a project here
  }
};

// The open dialog answers with the paths given, then with nothing (cancel).
class AppCommandsDialogs : public qmOpenDialogs {
 public:
  wxArrayString answer;
  wxArrayString FileSelectorExMultiple(const wxString&, const wxString&, const wxString&, int*, const wxString&, int,
                                       wxWindow*, qmFileOptions*) override {
    wxArrayString a;
    a.swap(answer);
    return a;
  }
};

class AppCommandsTest : public ::testing::Test {
 protected:
  std::string dir;
  AppCommandsHost host;
  AppCommandsDialogs dialogs;
  wxEvtHandler app;
  std::vector<int> requeued;
  qmAppCommands* commands = nullptr;

  void SetUp() override {
    dir = qmtest::MakeTempDir("appcmd");
    // A configuration of this test's own: what it stores never reaches the programs that later
    // tests start in the shared home.
    setenv("XDG_CONFIG_HOME", qmtest::MakeTempDir("config").c_str(), 1);
    qmConfig::Init("", "");
    host.manager = new qmDocManager;
    qmSetOpenDialogs(&dialogs);
    commands = new qmAppCommands(app, host);
    app.Bind(wxEVT_MENU, [this](wxCommandEvent& e) { requeued.push_back(e.GetId()); });
  }
  void TearDown() override {
    qmSetOpenDialogs(nullptr);
    host.manager->CloseDocuments(true);
    if (qmMain* main = qmWin()) {
      wxTheApp->SetTopWindow(nullptr);
      main->Destroy();
    }
    qmtest::Settle(150);
    delete commands;
    delete host.manager;
  }
  wxString File(const std::string& name) {
    const std::string path = dir + "/" + name;
    qmtest::WriteFile(path, "text of " + name + "\n");
    return wxString::FromUTF8(path);
  }
  size_t Documents() { return host.manager->GetDocumentsVector().size(); }
};

}  // namespace

TEST_F(AppCommandsTest, OpenWithoutWindowShowsOneOnlyWhenSomethingOpened) {
  // Cancelled: the hidden window made for the command goes again.
  wxCommandEvent open(wxEVT_MENU, wxID_OPEN);
  commands->OnFileOpen(open);
  qmtest::Settle(200);
  EXPECT_EQ(qmWin(), nullptr) << "a window made for a cancelled open stays closed";
  EXPECT_EQ(Documents(), 0u);

  // Chosen: the window is shown with the file in front.
  const wxString chosen = File("chosen.txt");
  dialogs.answer.Add(chosen);
  commands->OnFileOpen(open);
  qmtest::Settle(200);
  ASSERT_NE(qmWin(), nullptr);
  EXPECT_TRUE(qmWin()->IsShown());
  ASSERT_EQ(Documents(), 1u);
  EXPECT_EQ(host.manager->GetCurrentDocument()->GetFilename(), chosen);

  // A visible window stays as it was after a cancelled open.
  commands->OnFileOpen(open);
  qmtest::Settle(100);
  ASSERT_NE(qmWin(), nullptr);
  EXPECT_TRUE(qmWin()->IsShown());
}

TEST_F(AppCommandsTest, CommandsWaitWhileAWindowIsBeingMade) {
  host.refuseCreation = true;
  for (int id : {int(wxID_OPEN), int(wxID_FILE1), int(ID_NET_OPEN)}) {
    wxCommandEvent event(wxEVT_MENU, id);
    if (id == wxID_OPEN) commands->OnFileOpen(event);
    if (id == wxID_FILE1) commands->OnMRUFile(event);
    if (id == ID_NET_OPEN) commands->OnNetOpen(event);
  }
  wxCommandEvent window(wxEVT_MENU, ID_FILE_NEW_WINDOW);
  commands->OnNewWindow(window);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return requeued.size() == 4; }));
  EXPECT_EQ(requeued, (std::vector<int>{wxID_OPEN, wxID_FILE1, ID_NET_OPEN, ID_FILE_NEW_WINDOW}));
  EXPECT_EQ(qmWin(), nullptr);
}

TEST_F(AppCommandsTest, RecentFileThatWentAwayLeavesTheListAndNoWindow) {
  const wxString kept = File("kept.txt"), gone = File("gone.txt");
  wxFileHistory* history = host.manager->GetFileHistory();
  ASSERT_NE(history, nullptr);
  history->AddFileToHistory(kept);
  history->AddFileToHistory(gone);  // newest: wxID_FILE1
  ASSERT_EQ(remove(gone.utf8_str()), 0);
  wxCommandEvent first(wxEVT_MENU, wxID_FILE1);
  AppCommandsBoxes boxes;
  commands->OnMRUFile(first);
  qmtest::Settle(200);
  EXPECT_EQ(boxes.texts, std::vector<wxString>{"File " + gone + " does not exist!"});
  EXPECT_EQ(qmWin(), nullptr);
  ASSERT_EQ(history->GetCount(), 1u);
  EXPECT_EQ(history->GetHistoryFile(0), kept);
  // Now the first entry exists: the window shows with it.
  commands->OnMRUFile(first);
  qmtest::Settle(200);
  ASSERT_NE(qmWin(), nullptr);
  EXPECT_TRUE(qmWin()->IsShown());
  ASSERT_EQ(Documents(), 1u);
  EXPECT_EQ(host.manager->GetCurrentDocument()->GetFilename(), kept);
}

TEST_F(AppCommandsTest, CloseAllButActiveAndExitWithoutWindow) {
  wxUpdateUIEvent update(ID_FILE_CLOSEALL_EXCEPT);
  commands->OnUpdateCloseAllButActive(update);
  EXPECT_FALSE(update.GetEnabled()) << "no document";

  ASSERT_NE(host.CreateMainWindow(true), nullptr);
  std::vector<wxDocument*> docs;
  for (const char* name : {"one.txt", "two.txt", "three.txt"})
    docs.push_back(host.manager->CreateDocument(File(name), qmDocManager::kSilent));
  qmtest::Settle(200);
  ASSERT_EQ(Documents(), 3u);
  static_cast<wxDocManager*>(host.manager)->ActivateView(docs[1]->GetFirstView(), true);
  qmtest::Settle(100);
  ASSERT_EQ(host.manager->GetCurrentDocument(), docs[1]);
  commands->OnUpdateCloseAllButActive(update);
  EXPECT_TRUE(update.GetEnabled());
  wxCommandEvent closeAll(wxEVT_MENU, ID_FILE_CLOSEALL_EXCEPT);
  commands->OnCloseAllButActive(closeAll);
  qmtest::Settle(200);
  ASSERT_EQ(Documents(), 1u);
  EXPECT_EQ(host.manager->GetDocumentsVector()[0], docs[1]);

}

TEST_F(AppCommandsTest, ExitWithoutWindowEndsTheLoopAtOnce) {
  ASSERT_EQ(qmWin(), nullptr);
  wxCommandEvent exit(wxEVT_MENU, wxID_EXIT);
  commands->OnAppExit(exit);
  EXPECT_EQ(host.exits, 1);
}

TEST_F(AppCommandsTest, DesktopOpenAndNewDocumentRequests) {
  // A relative path counts from the working folder; only a lower-case "prj" is offered as a
  // project, and a project file that is none opens as a document.
  const wxString plain = File("plain.txt"), upper = File("NAMES.PRJ"), lower = File("names.prj");
  const wxString cwd = wxGetCwd();
  ASSERT_TRUE(wxSetWorkingDirectory(wxString::FromUTF8(dir)));
  commands->MacOpenFile("./sub/../plain.txt");
  wxSetWorkingDirectory(cwd);
  qmtest::Settle(200);
  ASSERT_NE(qmWin(), nullptr);
  EXPECT_TRUE(qmWin()->IsShown());
  ASSERT_EQ(Documents(), 1u);
  EXPECT_EQ(host.manager->GetCurrentDocument()->GetFilename(), plain);
  commands->MacOpenFile(upper);
  commands->MacOpenFile(lower);
  qmtest::Settle(200);
  EXPECT_EQ(host.projects, std::vector<wxString>{lower});
  EXPECT_EQ(Documents(), 3u);

  // A new-document request while documents are open only shows the window.
  commands->MacNewFile();
  qmtest::Settle(100);
  EXPECT_EQ(Documents(), 3u);
  host.manager->CloseDocuments(true);
  qmtest::Settle(100);
  // None open: a new one, unless "New File" is off.
  qmConfig::Instance()->newFile = false;
  commands->MacNewFile();
  qmtest::Settle(100);
  EXPECT_EQ(Documents(), 0u);
  qmConfig::Instance()->newFile = true;
  commands->MacNewFile();
  qmtest::Settle(200);
  EXPECT_EQ(Documents(), 1u);
}

TEST(AppOpenFile, RefusedWithoutAFileAnExtensionOrPermission) {
  const std::string base = qmtest::MakeTempDir("assoc");
  qmtest::WriteFile(base + "/noext", "x");
  qmtest::WriteFile(base + "/a.txt", "x");
  struct Case {
    std::string path;
    bool allowed;
  } cases[] = {{base + "/missing.txt", true}, {base + "/noext", true}, {base + "/a.txt", false}, {"", true}};
  for (const Case& c : cases) EXPECT_FALSE(qmAppCommands::OpenFile(wxString::FromUTF8(c.path), c.allowed)) << c.path;
}
