// The editor's start-up in the test's own process under Xvfb: the logged order of its steps,
// the first document, files named on the command line, a runtime error, the HTML command and
// tag-list defaults, the event filter, and the interface language from installed catalogues.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <wx/artprov.h>
#include <wx/timer.h>
#include <wx/filename.h>
#include <wx/imaglist.h>
#include <wx/modalhook.h>
#include <wx/translation.h>

#include "AppSignals.h"
#include "DialogProbe.h"
#include "../../tests/gui/ModalAnswers.h"
#include "../../tests/gui/RemoteNetworkFake.h"
#include "QmTest.h"
#include "QmTestEnv.h"
#include "ScreenProbe.h"
#include "QmxApp.h"
#include "QmxAppServices.h"
#include "SimpleLogger.h"
#include "ThemeLibrary.h"
#include "commandid.h"
#include "configuration.h"
#include "menustrings.h"
#include "qmConfig.h"
#include "qmSpellService.h"
#include "qmDocManager.h"
#include "qmBmpProvider.h"
#include "qmDirCtrl.h"
#include "qmDocument.h"
#include "qmKey.h"
#include "qmEventTypes.h"
#include "qmIPC.h"
#include "qmMain.h"
#include "qmPlacesPanel.h"
#include "ValueTextForms.h"
#include "qmView.h"
#include "qmWelcomePageDoc.h"
#include "qmWelcomePageView.h"
#include "qmWorkingCopy.h"

namespace {

// An application object makes itself the process's application while it lives and clears that
// when it goes: this puts the test program's own one back afterwards. Declared before the
// application object, so that it is destroyed after it.
class AppInstanceRestore {
 public:
  AppInstanceRestore() : previous_(wxApp::GetInstance()) {}
  ~AppInstanceRestore() { wxApp::SetInstance(previous_); }

 private:
  wxAppConsole* previous_;
};

// Records what start-up asked of the services outside the application object.
class RecordingServices : public qmStartupServices {
 public:
  void InitNetwork(const wxString&) override {
    calls.push_back("network");
    if (throwOnNetwork) throw std::runtime_error("network engine missing");
  }
  bool OpenIfProject(qmMain&, const wxString& path) override {
    const wxString name = wxFileName(path).GetFullName();
    calls.push_back("offered " + std::string(name.utf8_str()));
    return projects.count(std::string(name.utf8_str())) > 0;
  }
  bool OpenRemoteFile(qmMain& frame, const wxString& text, long long line, long long column) override {
    calls.push_back("remote " + text.utf8_string() +
                    (line || column ? " at " + std::to_string(line) + ":" + std::to_string(column) : ""));
    if (!remoteNetwork) return true;
    // The main window's own remote open, over the network given.
    frame.SetRemoteNetwork(remoteNetwork);
    return qmStartupServices::OpenRemoteFile(frame, text, line, column);
  }
  bool LoadProject(qmMain&) override {
    calls.push_back("project");
    return false;
  }
  void RestoreOpenFilesAndPerspective(qmMain&, const wxArrayString&, const wxString&, const wxString&, int) override {
    calls.push_back("restore");
  }
  void AutoLoadPlayMacro(qmMain&) override { calls.push_back("automacro"); }
  void CheckIfMacroRecord(qmMain&, int id) override { calls.push_back("record " + std::to_string(id)); }
  void MacroOSLoad(qmMain&, int id) override { calls.push_back("osload " + std::to_string(id)); }
  bool Called(const std::string& call) const {
    for (const std::string& c : calls)
      if (c == call) return true;
    return false;
  }

  std::vector<std::string> calls;
  std::set<std::string> projects;  // the files that open as projects
  qmMainRemoteNetwork* remoteNetwork = nullptr;  // when set, remote files are asked of it
  bool throwOnNetwork = false;
};

// The application object with its command line, its members reachable, and the command
// catalogue's initialisations counted.
class TestQmxApp : public QmxApp {
 public:
  void SetArgs(const std::vector<std::string>& args) {
    args_ = args;
    args_.insert(args_.begin(), "quillmark");
    pointers_.clear();
    for (std::string& a : args_) pointers_.push_back(&a[0]);
    pointers_.push_back(nullptr);
    argc = int(args_.size());
    argv.Init(argc, pointers_.data());
  }
  void InitCommandCatalogue() override {
    ++catalogueInits;
    QmxApp::InitCommandCatalogue();
  }
  // Closes what start-up made.
  void Release() {
    if (docManager_) docManager_->CloseDocuments(true);
    if (mainWindow_) {
      mainWindow_->Destroy();
      mainWindow_ = nullptr;
      qmtest::Settle(100);
    }
    delete docManager_;
    docManager_ = nullptr;
    wxKeyTab::SetApplicationTable(nullptr);
    qmConfig::Cleanup();
    locale_.reset();
  }
  qmDocManager* Manager() { return docManager_; }
  qmMain* Frame() { return mainWindow_; }
  const wxString& LogPath() const { return logPath_; }
  std::map<int, wxString>& Languages() { return languages_; }

  int catalogueInits = 0;

 private:
  std::vector<std::string> args_;
  std::vector<char*> pointers_;
};

// Fresh configuration, state and share folders for each test.
class QmxAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config_ = qmtest::MakeTempDir("config");
    state_ = qmtest::MakeTempDir("state");
    configEnv_.reset(new qmtest::EnvScope("XDG_CONFIG_HOME", config_.c_str()));
    stateEnv_.reset(new qmtest::EnvScope("XDG_STATE_HOME", state_.c_str()));
    qmSetStartupServices(&services_);
  }
  void TearDown() override {
    qmSetStartupServices(nullptr);
    SimpleLogger::logToFile_ = false;
    SimpleLogger::logFile_.clear();
    if (SimpleLogger::file_.IsOpened()) SimpleLogger::file_.Close();
    InitCommandStrings();
  }
  std::string Log(const TestQmxApp& app) { return qmtest::ReadFile(std::string(app.LogPath().utf8_str())); }
  // Stores "Do Not Show The Welcome Page" 1, for the starts whose subject is not the welcome page.
  void SwitchOffWelcomePage() {
    qmConfig::Init("", "");
    qmConfig::Instance()->doNotShowTheWelcomePage = 1;
    qmConfig::Cleanup();
  }

  std::string config_, state_;
  std::unique_ptr<qmtest::EnvScope> configEnv_, stateEnv_;
  RecordingServices services_;
};

TEST_F(QmxAppTest, FirstStartLogsEveryStepInOrderAndOpensTheWelcomePage) {
  AppInstanceRestore restore;
  TestQmxApp app;
  app.SetArgs({});
  ASSERT_TRUE(app.OnInit());
  EXPECT_FALSE(app.IsInsideInit());
  EXPECT_EQ("", qmtest::FirstLineOutOfOrder(Log(app), {
      "Application startup.", "Initializing application...", "Begin wxApp initialization...",
      "wxApp initialization succeeded", "Checking for retina display: ", "Initializing the theme library.",
      "Initializing base application.", "qmConfig initialization.", "Setting up configuration paths.",
      "Load configuration settings.", "Initialize default HTML commands.", "Initializing language resources.",
      "Initializing IPC communication layer.", "Initializing platform specific features.",
      "Initializing network manager.", "Net Init Time: ", "Creating document manager.",
      "Initializing image handlers.", "Initializing file system handlers.", "Creating main application window.",
      "Opening files from the command line.", "Reloading previously open project.",
      "Application initialization complete."}));
  EXPECT_EQ(Log(app).find("Creating empty document on startup."), std::string::npos);
  EXPECT_EQ(app.catalogueInits, 1);
  EXPECT_EQ(korThemes::ThemeLibrary::Get()->GetCurrent(), (*korThemes::ThemeLibrary::Get()->GetCurrentIterator())->GetTheme());
  EXPECT_EQ((*korThemes::ThemeLibrary::Get()->GetCurrentIterator())->name_, korThemes::ThemeLibrary::MIDNIGHT);
  ASSERT_NE(app.GetMainWindow(), nullptr);
  // A fresh configuration shows the welcome page, and no empty document.
  ASSERT_EQ(app.Manager()->GetDocuments().size(), 1u);
  auto* page = dynamic_cast<qmWelcomePageDoc*>(app.Manager()->GetDocuments().front());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetFilename(), qmWelcomePageDocNAME);
  auto* pageView = dynamic_cast<qmWelcomePageView*>(page->GetFirstView());
  ASSERT_NE(pageView, nullptr);
  ASSERT_NE(pageView->GetChildFrame(), nullptr);
  EXPECT_EQ(app.GetMainWindow()->GetActiveChild(), pageView->GetChildFrame());
  EXPECT_TRUE(qmConfig::Instance()->initialized_);
  // No file named: the last session is restored; the start-up macros run.
  EXPECT_TRUE(services_.Called("project"));
  EXPECT_TRUE(services_.Called("restore"));
  EXPECT_TRUE(services_.Called("automacro"));

  // The event filter: the hooks see the editor's id, the handlers the toolkit's.
  wxCommandEvent save(wxEVT_MENU, ID_FILE_SAVE);
  app.FilterEvent(save);
  EXPECT_EQ(save.GetId(), wxID_SAVE);
  EXPECT_TRUE(services_.Called("record " + std::to_string(ID_FILE_SAVE)));
  EXPECT_TRUE(services_.Called("osload " + std::to_string(ID_FILE_SAVE)));
  // A destroyed main window is no longer reached.
  app.Manager()->CloseDocuments(true);
  app.GetMainWindow()->Destroy();
  qmtest::Settle(100);
  EXPECT_EQ(app.GetMainWindow(), nullptr);
  services_.calls.clear();
  wxKeyEvent key(wxEVT_KEY_DOWN);
  app.FilterEvent(key);
  wxCommandEvent open(wxEVT_MENU, ID_FILE_SAVE);
  app.FilterEvent(open);
  EXPECT_TRUE(services_.calls.empty());
  app.Release();
}

TEST_F(QmxAppTest, WithTheWelcomePageSwitchedOffOneEmptyDocumentOpens) {
  {
    qmConfig::Init("", "");
    qmConfig::Instance()->doNotShowTheWelcomePage = 1;
    qmConfig::Cleanup();
  }
  AppInstanceRestore restore;
  TestQmxApp app;
  app.SetArgs({});
  ASSERT_TRUE(app.OnInit());
  EXPECT_EQ("", qmtest::FirstLineOutOfOrder(Log(app), {"Reloading previously open project.",
                                                        "Creating empty document on startup.",
                                                        "Application initialization complete."}));
  ASSERT_EQ(app.Manager()->GetDocuments().size(), 1u);
  auto* doc = dynamic_cast<qmDocument*>(app.Manager()->GetDocuments().front());
  ASSERT_NE(doc, nullptr);
  EXPECT_FALSE(wxFileName(doc->GetFilename()).IsAbsolute());
  EXPECT_TRUE(services_.Called("restore"));
  app.Release();
}

// The start's art provider hands out the program's own file-view pictures, and the Places tree,
// made at the first idle time, shows them: the desktop's icon theme is not read for them.
TEST_F(QmxAppTest, TheFileTreesPicturesAreTheProgramsOwnFileViewStrip) {
  SwitchOffWelcomePage();
  AppInstanceRestore restore;
  TestQmxApp app;
  app.SetArgs({});
  ASSERT_TRUE(app.OnInit());
  ASSERT_NE(app.Frame(), nullptr);
  qmPlacesPanel* places = app.Frame()->GetPlacesPanel();
  ASSERT_NE(places, nullptr);
  qmtest::Settle(200);
  places->Build();
  ASSERT_NE(places->GetDirCtrl(), nullptr);
  wxImageList* tree = places->GetDirCtrl()->GetTreeCtrl()->GetImageList();
  ASSERT_NE(tree, nullptr);
  const wxImage strip = qmBmpProvider::FileViewStrip(false).ConvertToImage();
  ASSERT_EQ(strip.GetSize(), wxSize(160, 16));
  auto same = [](const wxImage& a, const wxImage& b) {
    if (a.GetSize() != b.GetSize() || a.HasAlpha() != b.HasAlpha()) return false;
    const size_t n = static_cast<size_t>(a.GetWidth()) * a.GetHeight();
    return memcmp(a.GetData(), b.GetData(), n * 3) == 0 && (!a.HasAlpha() || memcmp(a.GetAlpha(), b.GetAlpha(), n) == 0);
  };
  // Folder, open folder, computer, drive, CD, floppy, removable, file, executable.
  const wxArtID ids[] = {wxART_FOLDER, wxART_FOLDER_OPEN, wxART_HARDDISK, wxART_HARDDISK, wxART_CDROM,
                         wxART_FLOPPY, wxART_REMOVABLE, wxART_NORMAL_FILE, wxART_EXECUTABLE_FILE};
  const int pieces[] = {0, 1, 3, 3, 4, 5, 6, 7, 8};
  ASSERT_GE(tree->GetImageCount(), 9);
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(ids[i]);
    const wxImage piece = strip.GetSubImage(wxRect(16 * pieces[i], 0, 16, 16));
    EXPECT_TRUE(same(wxArtProvider::GetBitmap(ids[i], wxART_CMN_DIALOG, wxSize(16, 16)).ConvertToImage(), piece));
    EXPECT_TRUE(same(tree->GetBitmap(i).ConvertToImage(), piece)) << "tree picture " << i;
  }
  app.Release();
}

// Answers every modal dialog Cancel, noting its class and title.
class ModalClassHook : public wxModalDialogHook {
 public:
  explicit ModalClassHook(std::vector<std::string>& shown) : shown_(shown) { Register(); }
  ~ModalClassHook() override { Unregister(); }

 protected:
  int Enter(wxDialog* dialog) override {
    shown_.push_back(wxString(dialog->GetClassInfo()->GetClassName()).utf8_string() + " " + dialog->GetTitle().utf8_string());
    return wxID_CANCEL;
  }
  void Exit(wxDialog*) override {}

 private:
  std::vector<std::string>& shown_;
};

TEST_F(QmxAppTest, TheMainWindowOpensTheProgramsOwnDialogs) {
  // New custom file in the window the application made shows the real dialog; its Cancel makes
  // no document.
  AppInstanceRestore restore;
  TestQmxApp app;
  app.SetArgs({});
  ASSERT_TRUE(app.OnInit());
  ASSERT_NE(app.GetMainWindow(), nullptr);
  const size_t before = app.Manager()->GetDocuments().size();
  std::vector<std::string> shown;
  ModalClassHook hook(shown);
  wxCommandEvent command(wxEVT_MENU, ID_FILE_NEW_CUSTOM);
  app.GetMainWindow()->GetEventHandler()->ProcessEvent(command);
  qmtest::Settle(50);
  EXPECT_EQ(shown, std::vector<std::string>{"dlgCustomNewFile Create New File"});
  EXPECT_EQ(app.Manager()->GetDocuments().size(), before);
  // Edit > Preferences shows the modeless Preferences dialog, the same one when asked again.
  EXPECT_EQ(qmtest::FindShownTop<Configuration>(), nullptr);
  wxCommandEvent preferences(wxEVT_MENU, wxID_PREFERENCES);
  app.GetMainWindow()->GetEventHandler()->ProcessEvent(preferences);
  qmtest::Settle(100);
  Configuration* dialog = qmtest::FindShownTop<Configuration>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->IsModal());
  app.GetMainWindow()->GetEventHandler()->ProcessEvent(preferences);
  qmtest::Settle(50);
  EXPECT_EQ(qmtest::FindShownTop<Configuration>(), dialog);
  app.Manager()->CloseDocuments(true);
  app.GetMainWindow()->Destroy();
  qmtest::Settle(100);
  app.Release();
}

TEST_F(QmxAppTest, SelectedThemeIsMadeCurrentByItsExactName) {
  {
    qmConfig::Init("", "");
    qmConfig::Instance()->selectedTheme = "Slate";
    qmConfig::Cleanup();
  }
  AppInstanceRestore restore;
  TestQmxApp app;
  app.SetArgs({});
  ASSERT_TRUE(app.OnInit());
  EXPECT_EQ((*korThemes::ThemeLibrary::Get()->GetCurrentIterator())->name_, "Slate");
  app.Release();
}

TEST_F(QmxAppTest, NamedFilesOpenAtTheirPlaceAndTheLastSessionStaysClosed) {
  const std::string dir = qmtest::MakeTempDir("named");
  std::string text;
  for (int i = 1; i <= 20; ++i) text += "line number " + std::to_string(i) + "\n";
  qmtest::WriteFile(dir + "/lines.txt", text);
  const std::string missing = dir + "/new.txt";
  AppInstanceRestore restore;
  TestQmxApp app;
  app.SetArgs({"-r", "--", dir + "/lines.txt", "--lc5:3", missing});
  ASSERT_TRUE(app.OnInit());
  qmtest::Settle(100);
  EXPECT_FALSE(services_.Called("restore"));
  EXPECT_TRUE(services_.Called("project"));
  // The welcome page (not switched off) opens after the named files.
  ASSERT_EQ(app.Manager()->GetDocuments().size(), 3u);
  auto* opened = dynamic_cast<qmDocument*>(app.Manager()->GetDocuments()[0]);
  auto* created = dynamic_cast<qmDocument*>(app.Manager()->GetDocuments()[1]);
  ASSERT_TRUE(opened && created);
  EXPECT_NE(dynamic_cast<qmWelcomePageDoc*>(app.Manager()->GetDocuments()[2]), nullptr);
  EXPECT_EQ(opened->GetFilename(), wxString::FromUTF8(dir + "/lines.txt"));
  EXPECT_TRUE(opened->IsReadOnly());
  auto* view = dynamic_cast<qmView*>(opened->GetFirstView());
  ASSERT_NE(view, nullptr);
  const unsigned pane = view->GetActivePaneId();
  const long long caret = view->GetFileSelPosOnPane(pane);
  EXPECT_EQ(view->GetLineFromFilePosOnPane(pane, caret, false), 4);
  EXPECT_EQ(caret - view->GetStartOfLineFilePosOnPane(pane, caret), 2);
  // A missing file becomes a new document bound to its path; read-only does not apply.
  EXPECT_EQ(created->GetFilename(), wxString::FromUTF8(missing));
  EXPECT_FALSE(created->IsReadOnly());
  EXPECT_FALSE(wxFileExists(wxString::FromUTF8(missing)));
  // Not yet saved, so not a file that was deleted.
  auto* createdView = dynamic_cast<qmView*>(created->GetFirstView());
  ASSERT_NE(createdView, nullptr);
  createdView->HandleFileHasChanged(true);
  EXPECT_FALSE(createdView->HasNotification());
  EXPECT_NE(Log(app).find("Opening file: " + missing), std::string::npos);
  app.Release();
}

// A named file whose extension is exactly "prj" is offered to the window as a project first: one
// that opens as the project makes no document, and the last run's project is not reloaded over
// it; one that is no project, and any other extension, opens as a document.
TEST_F(QmxAppTest, NamedProjectFileOpensAsTheProject) {
  SwitchOffWelcomePage();
  struct Case {
    std::vector<std::string> files;
    std::vector<std::string> offered, documents;
    bool projectReloaded;
  };
  const std::vector<Case> cases = {
      {{"app.prj", "a.txt"}, {"app.prj"}, {"a.txt"}, false},
      {{"notes.prj"}, {"notes.prj"}, {"notes.prj"}, true},
      {{"app.PRJ", "app.prj.txt"}, {}, {"app.PRJ", "app.prj.txt"}, true},
  };
  const std::string dir = qmtest::MakeTempDir("named-project");
  for (const char* name : {"app.prj", "notes.prj", "app.PRJ", "app.prj.txt", "a.txt"})
    qmtest::WriteFile(dir + "/" + name, "text\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files.front());
    services_.calls.clear();
    services_.projects = {"app.prj"};
    AppInstanceRestore restore;
    TestQmxApp app;
    std::vector<std::string> args = {"--"};
    for (const std::string& f : c.files) args.push_back(dir + "/" + f);
    app.SetArgs(args);
    ASSERT_TRUE(app.OnInit());
    qmtest::Settle(100);
    std::vector<std::string> offered;
    for (const std::string& call : services_.calls)
      if (call.rfind("offered ", 0) == 0) offered.push_back(call.substr(8));
    EXPECT_EQ(offered, c.offered);
    std::vector<std::string> documents;
    for (wxObject* doc : app.Manager()->GetDocuments())
      documents.push_back(std::string(wxFileName(static_cast<wxDocument*>(doc)->GetFilename()).GetFullName().utf8_str()));
    EXPECT_EQ(documents, c.documents);
    EXPECT_EQ(services_.Called("project"), c.projectReloaded);
    EXPECT_FALSE(services_.Called("restore"));
    app.Release();
  }
}

// A remote file named on the command line, in any of its name forms, is asked for through the
// remote opener in its place among the named files (a project's extension and all); none becomes
// a local document, and a full local path with a "|" in its name opens as the file it names.
TEST_F(QmxAppTest, RemoteFilesNamedOnTheCommandLineGoToTheRemoteOpener) {
  SwitchOffWelcomePage();
  const std::string dir = qmtest::MakeTempDir("named-remote");
  const std::string local = dir + "/local|bar.txt";
  qmtest::WriteFile(local, "a local file with a bar in its name\n");
  AppInstanceRestore restore;
  TestQmxApp app;
  app.SetArgs({"--", "acct|/pub/a b.txt", "--lc3", local, "ftp://h/pub/y.txt", "--lc5:7", "acct|/pub/site.prj",
               "KORNET::acct::/srv/z.c", "--lc:4"});
  ASSERT_TRUE(app.OnInit());
  qmtest::Settle(100);
  std::vector<std::string> asked;
  for (const std::string& call : services_.calls)
    if (call.rfind("remote ", 0) == 0 || call.rfind("offered ", 0) == 0) asked.push_back(call);
  // Each with the line and column given after it (0-based).
  EXPECT_EQ(asked, (std::vector<std::string>{"remote acct|/pub/a b.txt at 2:0", "remote ftp://h/pub/y.txt at 4:6",
                                             "remote acct|/pub/site.prj", "remote KORNET::acct::/srv/z.c at 0:3"}));
  std::vector<wxString> names;
  for (wxObject* doc : app.Manager()->GetDocuments()) names.push_back(static_cast<wxDocument*>(doc)->GetFilename());
  EXPECT_EQ(names, std::vector<wxString>{wxString::FromUTF8(local)});
  EXPECT_FALSE(services_.Called("restore")) << "files were named";
  EXPECT_NE(Log(app).find("Opening file: acct|/pub/a b.txt"), std::string::npos);
  app.Release();
  qmtest::Run({"rm", "-rf", dir});
}

// The remote files named on the command line that cannot be had are named to the user in one
// message once the last of them has answered: those whose account is unknown and one whose
// download fails; a file fetched beside them opens.
TEST_F(QmxAppTest, RemoteFilesNamedOnTheCommandLineThatCannotBeHadAreNamed) {
  SwitchOffWelcomePage();
  const std::string dir = qmtest::MakeTempDir("named-remote-failing");
  qmtest::RecordingRemoteNetwork network;
  network.unknownAccounts = {"nosuch"};
  services_.remoteNetwork = &network;
  qmtest::ModalAnswers answers;
  AppInstanceRestore restore;
  TestQmxApp app;
  app.SetArgs({"--", "nosuch|/p", "acct|/pub/missing.txt", "acct|/pub/fine.txt", "--lc3"});
  ASSERT_TRUE(app.OnInit());
  qmtest::Settle(200);
  EXPECT_TRUE(answers.messages.empty()) << "named while its files were awaited: " << answers.messages[0];
  ASSERT_EQ(network.downloads.size(), 2u);
  qmtest::AnswerRemoteDownload(app.Frame(), network.downloads[0].requestId, "/pub/missing.txt", false, wxString());
  EXPECT_TRUE(answers.messages.empty()) << "named while a file was awaited";
  const std::string copy = dir + "/fine.txt";
  qmtest::WriteFile(copy, "one\ntwo\nthree\nfour\n");
  qmtest::AnswerRemoteDownload(app.Frame(), network.downloads[1].requestId, "/pub/fine.txt", true,
                               wxString::FromUTF8(copy));
  ASSERT_EQ(answers.messages.size(), 1u);
  EXPECT_EQ(answers.messages[0],
            "These remote files could not be opened:\n\n/p (account nosuch)\n"
            "The remote account is not known or cannot be used.\n\n/pub/missing.txt (account acct)\n"
            "Error: 550 No such file or directory.");
  std::vector<wxString> remotes;
  for (wxObject* doc : app.Manager()->GetDocuments())
    if (auto* editorDoc = dynamic_cast<qmDocument*>(doc))
      if (editorDoc->IsRemote()) remotes.push_back(editorDoc->GetRemotePath());
  EXPECT_EQ(remotes, std::vector<wxString>{"/pub/fine.txt"});
  app.Frame()->SetRemoteNetwork(nullptr);
  services_.remoteNetwork = nullptr;
  app.Release();
  qmtest::Run({"rm", "-rf", dir});
}

// A later editor hands its files over one request at a time, with the event loop running between
// them: the remote files of it that cannot be asked for are named in one message once its
// connection has closed and the file asked for with them has arrived, and every file it handed
// over is asked for.
TEST_F(QmxAppTest, AHandOversRemoteFilesThatCannotBeHadAreNamedInOneMessage) {
  SwitchOffWelcomePage();
  qmtest::RecordingRemoteNetwork network;
  network.unknownAccounts = {"nosuch", "gone"};
  qmtest::ModalAnswers answers;
  AppInstanceRestore restore;
  TestQmxApp app;
  app.SetArgs({});
  ASSERT_TRUE(app.OnInit());
  qmtest::Settle(100);
  ASSERT_NE(app.Frame(), nullptr);
  app.Frame()->SetRemoteNetwork(&network);
  wxObject sender;  // the later editor's connection
  for (const char* path : {"nosuch|/p", "acct|/pub/fine.txt", "gone|/srv/q.c"}) {
    qmFileOptions file;
    file.path = path;
    wxString text;
    ToString(file, text, wxString(), wxString());
    wxCommandEvent request(qmEVT_IPC, qmIPC_FILE_REQUEST);
    request.SetString(text);
    request.SetEventObject(&sender);
    app.OnIPCEvent(request);
    qmtest::Settle(200);
  }
  EXPECT_TRUE(answers.messages.empty()) << "named before the hand-over ended";
  wxCommandEvent closed(qmEVT_IPC, qmIPC_CONNECTION_CLOSED);
  closed.SetEventObject(&sender);
  app.OnIPCEvent(closed);
  qmtest::Settle(200);
  EXPECT_TRUE(answers.messages.empty()) << "named while a file it handed over was awaited";
  ASSERT_EQ(network.downloads.size(), 1u);
  const std::string dir = qmtest::MakeTempDir("handed-over-remote");
  const std::string copy = dir + "/fine.txt";
  qmtest::WriteFile(copy, "fine\n");
  qmtest::AnswerRemoteDownload(app.Frame(), network.downloads[0].requestId, "/pub/fine.txt", true,
                               wxString::FromUTF8(copy));
  ASSERT_EQ(answers.messages.size(), 1u);
  EXPECT_EQ(answers.messages[0],
            "These remote files could not be opened:\n\n/p (account nosuch)\n/srv/q.c (account gone)\n\n"
            "The remote account is not known or cannot be used.");
  EXPECT_EQ(network.downloads[0].path, "/pub/fine.txt");
  app.Frame()->SetRemoteNetwork(nullptr);
  app.Release();
  qmtest::Run({"rm", "-rf", dir});
}

namespace {

// Keeps the messages that documents and the document manager show; the copies of opened files
// are made as usual.
class NoticePrompter : public qmDocumentPrompter {
 public:
  int AskYesNo(const wxString&, const wxString&, long, wxWindow*) override { return wxNO; }
  bool LargeFilePrompt(const wxString&, wxWindow*, bool&) override { return false; }
  bool CopyWithProgress(qmCopyJob& job, wxWindow*) override { return job.Run(); }
  void ShowMessage(const wxString& message, wxWindow*) override { notices.push_back(message); }
  void ShowNotice(const wxString& message, const wxString& caption, long, wxWindow*) override {
    notices.push_back(caption + ": " + message);
  }
  std::vector<wxString> notices;
};

}  // namespace

TEST_F(QmxAppTest, AFolderOrAPipeNamedOnTheCommandLineIsNamedInAMessageAndOpensNothing) {
  SwitchOffWelcomePage();
  const std::string dir = qmtest::MakeTempDir("named");
  qmtest::WriteFile(dir + "/lines.txt", "one\ntwo\n");
  const std::string folder = dir + "/sub", pipe = dir + "/pipe.txt";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  NoticePrompter prompter;
  qmSetDocumentLinks(nullptr, &prompter);
  AppInstanceRestore restore;
  TestQmxApp app;
  app.SetArgs({"--", dir + "/lines.txt", folder, pipe, dir + "/new.txt"});
  ASSERT_TRUE(app.OnInit());
  qmtest::Settle(100);
  std::vector<wxString> names;
  for (wxObject* doc : app.Manager()->GetDocuments()) names.push_back(static_cast<wxDocument*>(doc)->GetFilename());
  EXPECT_EQ(names, std::vector<wxString>({wxString::FromUTF8(dir + "/lines.txt"), wxString::FromUTF8(dir + "/new.txt")}));
  const wxString cannot = "Quillmark: Sorry, could not open this file: \n\t";
  EXPECT_EQ(prompter.notices, std::vector<wxString>({cannot + wxString::FromUTF8(folder) + "\nIt is a folder.",
                                                     cannot + wxString::FromUTF8(pipe) + "\nIt is a pipe, socket or device."}));
  EXPECT_NE(Log(app).find("Opening file: " + folder), std::string::npos);
  app.Release();
  qmSetDocumentLinks(nullptr, nullptr);
  qmtest::Run({"rm", "-rf", dir});
}

namespace {

// Answers the save question with `answer` and counts it.
class SaveQuestionPrompter : public NoticePrompter {
 public:
  int AskSaveChanges(const wxString&, const wxString&, wxWindow*) override {
    ++asked;
    return answer;
  }
  int asked = 0;
  int answer = wxCANCEL;
};

}  // namespace

// SIGTERM taken by several threads at once (the system hands a process's signal to any thread
// that does not block it) is one exit command on the main loop: with a file changed, each burst
// asks once whether to save, and Cancel keeps the editor and its change; the burst answered
// Don't Save ends the main loop, with the file as it was. No check of the toolkit fails on the
// way (the test main makes one a failure).
TEST_F(QmxAppTest, SigtermTakenByManyThreadsAtOnceIsOneExitCommand) {
  SwitchOffWelcomePage();
  const std::string dir = qmtest::MakeTempDir("term");
  qmtest::WriteFile(dir + "/a.txt", "one\n");
  SaveQuestionPrompter prompter;
  qmSetDocumentLinks(nullptr, &prompter);
  {
    AppInstanceRestore restore;
    TestQmxApp app;
    app.SetArgs({"--", dir + "/a.txt"});
    ASSERT_TRUE(app.OnInit());
    ASSERT_EQ(app.Manager()->GetDocuments().size(), 1u);
    auto* doc = dynamic_cast<qmDocument*>(app.Manager()->GetDocuments().front());
    ASSERT_NE(doc, nullptr);
    doc->Modify(true);
    constexpr int kBursts = 40;
    int bursts = 0;
    bool keptEveryTime = true;
    wxTimer step, giveUp;
    // The next burst once the last one's question was asked and answered.
    step.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      if (prompter.asked < bursts || bursts > kBursts) return;
      if (bursts > 0 && (!app.Frame() || !doc->IsModified())) keptEveryTime = false;
      if (bursts == kBursts) prompter.answer = wxNO;
      ++bursts;
      qmtest::RaiseInThreadsAtOnce(SIGTERM, 8);
    });
    bool gaveUp = false;
    giveUp.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      gaveUp = true;
      app.ExitMainLoop();
    });
    step.Start(20);
    giveUp.StartOnce(60000);
    app.MainLoop();
    step.Stop();
    giveUp.Stop();
    EXPECT_FALSE(gaveUp) << "after " << bursts << " bursts";
    EXPECT_EQ(prompter.asked, kBursts + 1) << "one question a burst";
    EXPECT_TRUE(keptEveryTime) << "Cancel keeps the window and the change";
    EXPECT_EQ(app.Frame(), nullptr) << "Don't Save quits";
    EXPECT_EQ(qmtest::ReadFile(dir + "/a.txt"), "one\n");
    app.Release();
  }
  kor::SetMainLoopSignalHandler(SIGTERM, SIG_DFL);
  kor::SetMainLoopSignalHandler(SIGINT, SIG_DFL);
  qmSetDocumentLinks(nullptr, nullptr);
  qmtest::Run({"rm", "-rf", dir});
}

TEST_F(QmxAppTest, RuntimeErrorEndsStartUpWithBothLines) {
  services_.throwOnNetwork = true;
  AppInstanceRestore restore;
  TestQmxApp app;
  app.SetArgs({});
  EXPECT_FALSE(app.OnInit());
  EXPECT_FALSE(app.IsInsideInit());
  EXPECT_EQ(app.GetMainWindow(), nullptr);
  EXPECT_EQ("", qmtest::FirstLineOutOfOrder(Log(app), {"Initializing network manager.",
                                      "Received runtime_error: network engine missing", "Exiting application now."}));
  EXPECT_EQ(Log(app).find("Creating document manager."), std::string::npos);
  // The spelling library loaded ahead for the main window was waited for and let go of.
  EXPECT_FALSE(qmSpellService::LoadAheadPending());
  // The start never reaches OnExit: its session's temporary folder went with it.
  const wxString session = qmConfig::Instance()->TempPath(false);
  EXPECT_FALSE(session.empty());
  EXPECT_FALSE(wxDirExists(session)) << session;
  app.Release();
}

TEST_F(QmxAppTest, HtmlCommandsOfAnotherLengthAreReplacedAndTagListDefaults) {
  const wxArrayString& defaults = qmDefaultHtmlCommands();
  ASSERT_EQ(defaults.size(), 23u);
  EXPECT_EQ(defaults[4], "<ul>\n<li>\n</li>\n</ul>");
  EXPECT_EQ(defaults[22], "<a name=\"|\"></a>");
  struct Case {
    size_t entries;
    bool kept;
  };
  for (const Case& c : {Case{22, false}, Case{24, false}, Case{23, true}, Case{1, false}}) {
    wxArrayString custom;
    for (size_t i = 0; i < c.entries; ++i) custom.Add(wxString::Format("<x%zu>|</x%zu>", i, i));
    {
      qmConfig::Init("", "");
      qmConfig::Instance()->htmlCommands = custom;
      qmConfig::Cleanup();
    }
    AppInstanceRestore restore;
  TestQmxApp app;
    app.SetArgs({});
    app.BaseInit();
    EXPECT_EQ(qmConfig::Instance()->htmlCommands, c.kept ? custom : defaults) << c.entries;
    app.Release();
  }
  // The tag list lies in the configuration folder; a set path stays.
  AppInstanceRestore restore;
  TestQmxApp app;
  app.SetArgs({});
  app.BaseInit();
  EXPECT_EQ(qmConfig::Instance()->ctagFilePath, qmConfig::Instance()->ConfigPath(true) + "tags.lst");
  qmConfig::Instance()->ctagFilePath = "/elsewhere/tags.lst";
  app.Release();
  AppInstanceRestore restoreAgain;
  TestQmxApp again;
  again.SetArgs({});
  again.BaseInit();
  EXPECT_EQ(qmConfig::Instance()->ctagFilePath, "/elsewhere/tags.lst");
  again.Release();
}

TEST_F(QmxAppTest, KeyMapsOfAnOlderConfigurationAreDeleted) {
  const std::string folder = config_ + "/Quillmark";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  const std::string marker = "stale key map\n";
  for (bool upgrade : {false, true}) {
    qmtest::WriteFile(folder + "/qmx.conf", std::string("[Settings]\nConfig Version=") + (upgrade ? "1" : "5") + "\n");
    std::vector<wxString> maps;
    for (int scheme = 0; scheme < 5; ++scheme) {
      maps.push_back(GetKeymapFilename(wxString::FromUTF8(folder + "/"), scheme));
      qmtest::WriteFile(std::string(maps.back().utf8_str()), marker);
    }
    AppInstanceRestore restore;
    TestQmxApp app;
    app.SetArgs({});
    app.BaseInit();
    EXPECT_EQ(qmConfig::Instance()->upgraded_, upgrade);
    for (const wxString& map : maps) {
      const bool kept = wxFileExists(map) && qmtest::ReadFile(std::string(map.utf8_str())) == marker;
      EXPECT_EQ(kept, !upgrade) << map << " upgrade " << upgrade;
    }
    app.Release();
  }
}

TEST_F(QmxAppTest, FilterReplacesStandardIdsWithoutMainWindow) {
  AppInstanceRestore restore;
  TestQmxApp app;
  wxEvtHandler handler;
  int saves = 0;
  handler.Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++saves; }, wxID_SAVE);
  wxCommandEvent save(wxEVT_MENU, ID_FILE_SAVE);
  app.FilterEvent(save);
  handler.ProcessEvent(save);
  EXPECT_EQ(saves, 1);
  // Every event is replaced, not only menu commands; other ids stay.
  wxUpdateUIEvent update(ID_EDIT_COPY);
  app.FilterEvent(update);
  EXPECT_EQ(update.GetId(), wxID_COPY);
  wxCommandEvent other(wxEVT_BUTTON, ID_EDIT_COPY);
  app.FilterEvent(other);
  EXPECT_EQ(other.GetId(), wxID_COPY);
  wxCommandEvent plain(wxEVT_MENU, 12345);
  app.FilterEvent(plain);
  EXPECT_EQ(plain.GetId(), 12345);
  // No main window: the macro hooks are not called.
  EXPECT_TRUE(services_.calls.empty());
}

// The program itself: the switches that print something and the refused command lines end
// before the single-instance step, and nothing is opened.
TEST_F(QmxAppTest, ProgramSwitchesEndBeforeTheSingleInstanceStep) {
  const std::string program = std::string(QM_BIN_DIR) + "/quillmark";
  const std::string logFile = state_ + "/Quillmark/Logs/application.log";
  struct Case {
    std::vector<std::string> args;
    const char* out;  // expected standard output, or null for the usage text on an error
    const char* usage;  // a text of the usage
  };
  const std::vector<Case> cases = {
      {{"--version"}, "qmx - Quillmark Version 18.00.0.22\n", nullptr},
      {{"-v", "--", "a.txt", "--lc3"}, "qmx - Quillmark Version 18.00.0.22\n", nullptr},
      {{"-h"}, nullptr, "--show-ipc-socket"},
      {{"--bogus"}, nullptr, "Unknown long option 'bogus'"},
      {{"a.txt", "--lc10:5"}, nullptr, "Unknown long option 'lc10'"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const qmtest::RunResult r = qmtest::Run(argv);
    EXPECT_NE(r.exitCode, 0) << c.args[0];
    if (c.out) EXPECT_EQ(r.out, c.out) << c.args[0];
    if (c.usage) EXPECT_NE((r.out + r.err).find(c.usage), std::string::npos) << c.args[0] << r.err;
    const std::string log = qmtest::ReadFile(logFile);
    EXPECT_EQ("", qmtest::FirstLineOutOfOrder(log, {"Begin wxApp initialization...", "wxApp initialization failed"})) << c.args[0];
    EXPECT_EQ(log.find("Initializing IPC communication layer."), std::string::npos) << c.args[0];
    EXPECT_FALSE(wxFileExists(wxString::FromUTF8(config_ + "/Quillmark/qmx.conf"))) << c.args[0];
  }
}

// A second start hands its file to the running editor and ends before the main window, where
// OnExit would remove its session's temporary folder: it removes it itself. The running editor's
// folder stays while it runs and goes when it ends; its log keeps its lines, and the second
// start's lines follow them.
TEST_F(QmxAppTest, ASecondStartThatHandsItsFileOverLeavesNoSessionFolder) {
  const std::string program = std::string(QM_BIN_DIR) + "/quillmark";
  const std::string dir = qmtest::MakeTempDir("handover");
  for (const char* sub : {"/home", "/tmp", "/run"}) ASSERT_EQ(mkdir((dir + sub).c_str(), 0700), 0);
  qmtest::WriteFile(dir + "/b.txt", "handed over\n");
  const std::string script = "cd '" + dir + "' && export HOME='" + dir + "/home' XDG_CONFIG_HOME='" + dir +
                             "/home/.config' XDG_STATE_HOME='" + dir + "/home/.state' XDG_DATA_HOME='" + dir +
                             "/home/.data' XDG_CACHE_HOME='" + dir + "/home/.cache' XDG_RUNTIME_DIR='" + dir +
                             "/run' TMPDIR='" + dir + "/tmp'\n"
                             "q='" + program + "'\n"
                             "socket=$(\"$q\" --show-ipc-socket)\n"
                             "\"$q\" > a.log 2>&1 & a=$!\n"
                             "for i in $(seq 1 600); do [ -S \"$socket\" ] && break; sleep 0.1; done\n"
                             "[ -S \"$socket\" ] || { kill $a; wait $a; echo 'no first editor'; exit 3; }\n"
                             "echo \"running: $(ls -A \"$HOME/.kor\" | wc -l)\"\n"
                             "timeout 120 \"$q\" -- b.txt > b.log 2>&1; echo \"second: $?\"\n"
                             "echo \"handed over: $(ls -A \"$HOME/.kor\" | wc -l)\"\n"
                             "kill -TERM $a; wait $a\n"
                             "echo \"ended: $(ls -A \"$HOME/.kor\" | wc -l)\"\n"
                             "log=\"$XDG_STATE_HOME/Quillmark/Logs/application.log\"\n"
                             "echo \"log: $(grep -c 'Initializing network manager.' \"$log\")"
                             " $(grep -c 'Application startup.' \"$log\") $(tr -cd '\\000' < \"$log\" | wc -c)\"\n"
                             // The order of the two starts' lines: the first's network manager, then
                             // the second's start and its single-instance step.
                             "grep -e 'Initializing network manager.' -e 'Application startup.'"
                             " -e 'Initializing IPC communication layer.' \"$log\" | sed 's/.*: //'\n";
  const qmtest::RunResult r = qmtest::Shell(script);
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  // The second start ended by itself (a time-out would say 124) and left only the first's folder.
  // The log keeps the first editor's lines, whole and without a hole: the second start did not
  // empty it, and its own lines follow the first's.
  EXPECT_EQ(r.out,
            "running: 1\nsecond: 0\nhanded over: 1\nended: 0\nlog: 1 2 0\n"
            "Application startup.\nInitializing IPC communication layer.\nInitializing network manager.\n"
            "Application startup.\nInitializing IPC communication layer.\n")
      << r.err;
}

// The remote files' library (libcurl and the thirty-odd libraries it brings, OpenSSL's among
// them) is loaded by the first remote operation: the program does not link it, and its start up
// to the first paint of a file loads none of it.
TEST_F(QmxAppTest, TheStartUpToTheFirstPaintLoadsNoRemoteFilesLibrary) {
  SwitchOffWelcomePage();
  const char* const remoteLibraries[] = {"libcurl", "libssl", "libcrypto.so"};
  const std::string program = std::string(QM_BIN_DIR) + "/quillmark";
  const qmtest::RunResult linked = qmtest::Run({"ldd", program});
  ASSERT_EQ(linked.exitCode, 0) << linked.err;
  for (const char* library : remoteLibraries) EXPECT_EQ(linked.out.find(library), std::string::npos) << linked.out;
  EXPECT_NE(linked.out.find("libwx_gtk3u_core"), std::string::npos) << linked.out;
  const std::string dir = qmtest::MakeTempDir("start");
  ASSERT_EQ(mkdir((dir + "/run").c_str(), 0700), 0);
  qmtest::WriteFile(dir + "/a.txt", "one\ntwo\n");
  const qmtest::RunResult r = qmtest::Shell("cd '" + dir + "' && XDG_RUNTIME_DIR='" + dir +
                                            "/run' QM_FIRST_PAINT_EXIT=1 LD_DEBUG=files LD_DEBUG_OUTPUT='" + dir +
                                            "/ld' timeout 120 '" + program + "' -- a.txt && cat ld.*");
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("first-paint "), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("libwx_gtk3u_core"), std::string::npos);
  for (const char* library : remoteLibraries) EXPECT_EQ(r.out.find(library), std::string::npos) << library;
}

// The first paint's time is counted from the launch a launcher gives (nanoseconds of the
// real-time clock), else from the process's start: a launch given as 30 s ago is counted from
// there; a value that is no time is passed over, not read as one.
TEST_F(QmxAppTest, TheFirstPaintIsTimedFromTheLaunchGivenOrElseFromTheStart) {
  SwitchOffWelcomePage();
  const std::string program = std::string(QM_BIN_DIR) + "/quillmark";
  const std::string dir = qmtest::MakeTempDir("paint");
  ASSERT_EQ(mkdir((dir + "/run").c_str(), 0700), 0);
  qmtest::WriteFile(dir + "/a.txt", "one\ntwo\n");
  struct Case {
    const char* start;  // shell text for QM_FIRST_PAINT_START
    double atLeast, below;
  } const cases[] = {
      {"$(( $(date +%s%N) - 30000000000 ))", 30, 90},
      {"''", 0, 60},
      {"12abc", 0, 60},
      {"-5", 0, 60},
  };
  for (const Case& c : cases) {
    const qmtest::RunResult r = qmtest::Shell("cd '" + dir + "' && XDG_RUNTIME_DIR='" + dir +
                                              "/run' QM_FIRST_PAINT_EXIT=1 QM_FIRST_PAINT_START=" + c.start +
                                              " timeout 60 '" + program + "' -- a.txt");
    ASSERT_EQ(r.exitCode, 0) << c.start << r.out << r.err;
    const size_t at = r.out.find("first-paint ");
    ASSERT_NE(at, std::string::npos) << c.start << r.err;
    const double seconds = std::strtod(r.out.c_str() + at + 12, nullptr);
    EXPECT_GE(seconds, c.atLeast) << c.start;
    EXPECT_LT(seconds, c.below) << c.start;
  }
}

// The program names libraries first for the order of the loader's lookups alone, some by their
// file (libraries GTK and the toolkit load): each library it names is one that its own symbols
// bind to or that another of its libraries names, never one that only that list would load.
TEST_F(QmxAppTest, EveryLibraryTheProgramNamesIsOneItsStartLoadsAnyway) {
  const qmtest::NamedLibraries libraries = qmtest::LibrariesTheProgramNames(std::string(QM_BIN_DIR) + "/quillmark");
  // The program's list of libraries was read.
  ASSERT_GT(libraries.named, 0) << libraries.report;
  EXPECT_TRUE(libraries.forNothing.empty()) << libraries.report;
}

// Catalogues made by msgfmt in a temporary share folder.
class QmxAppLanguageTest : public QmxAppTest {
 protected:
  void SetUp() override {
    QmxAppTest::SetUp();
    share_ = qmtest::MakeTempDir("share");
    shareEnv_.reset(new qmtest::EnvScope("QM_RESOURCES_DIR", share_.c_str()));
    ASSERT_EQ(mkdir((share_ + "/translations").c_str(), 0755), 0);
  }
  void TearDown() override {
    shareEnv_.reset();
    QmxAppTest::TearDown();
  }
  void Catalogue(const std::string& folder, const std::string& name, const std::string& body) {
    const std::string dir = share_ + "/translations/" + folder;
    mkdir(dir.c_str(), 0755);
    const std::string po = dir + "/" + name + ".po";
    qmtest::WriteFile(po, "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n" + body);
    ASSERT_EQ(qmtest::Run({"msgfmt", "-o", dir + "/" + name + ".mo", po}).exitCode, 0);
  }
  void Language(const std::string& folder, bool qmx, bool wxstd) {
    if (qmx) Catalogue(folder, "qmx", "msgid \"&File\"\nmsgstr \"&Datei\"\n");
    if (wxstd) Catalogue(folder, "wxstd", "msgid \"Cancel\"\nmsgstr \"Abbrechen\"\n");
  }

  std::string share_;
  std::unique_ptr<qmtest::EnvScope> shareEnv_;
};

TEST_F(QmxAppLanguageTest, SystemLanguageChoosesAnInstalledTranslation) {
  if (!qmtest::HaveProgram("msgfmt")) GTEST_SKIP() << "msgfmt is not installed";
  Language("de", true, true);
  Language("zh_CN", true, true);
  Language("fr", true, false);  // no toolkit catalogue: not a language
  Language("images", true, true);  // no language name
  struct Case {
    const char* lang;
    bool german;
  };
  for (const Case& c : {Case{"de_AT.UTF-8", true}, Case{"de_DE.UTF-8", true}, Case{"zh_TW.UTF-8", false},
                        Case{"fr_FR.UTF-8", false}, Case{"C", false}}) {
    std::string lang = c.lang;
    qmtest::EnvScope all("LC_ALL", nullptr), language("LANGUAGE", nullptr), messages("LC_MESSAGES", nullptr),
        l("LANG", lang.c_str());
    AppInstanceRestore restore;
  TestQmxApp app;
    qmConfig::Init("", "");
    app.LanguageInit();
    EXPECT_EQ(app.catalogueInits, 1) << c.lang;
    EXPECT_EQ(app.Languages().size(), 2u) << c.lang;
    EXPECT_EQ(GetMenuTitle(MENU_STR_FILE), c.german ? "&Datei" : "&File") << c.lang;
    EXPECT_EQ(app.GetLocaleResourcePath(), c.german ? wxString::FromUTF8(share_ + "/translations/de/") : "") << c.lang;
    app.Release();
  }
}

// With no translation installed (an empty folder, or a folder of languages without the
// toolkit's catalogue) every system language gives English, as when a translation is
// installed for none of them.
TEST_F(QmxAppLanguageTest, NoInstalledTranslationGivesEnglishForEverySystemLanguage) {
  if (!qmtest::HaveProgram("msgfmt")) GTEST_SKIP() << "msgfmt is not installed";
  for (const bool someFolders : {false, true}) {
    if (someFolders) Language("de", true, false);
    for (const char* lang : {"de_AT.UTF-8", "de_DE.UTF-8", "zh_TW.UTF-8", "fr_FR.UTF-8", "en_US.UTF-8", "C", "xx_YY"}) {
      qmtest::EnvScope all("LC_ALL", nullptr), language("LANGUAGE", nullptr), messages("LC_MESSAGES", nullptr),
          l("LANG", lang);
      AppInstanceRestore restore;
      TestQmxApp app;
      qmConfig::Init("", "");
      app.LanguageInit();
      EXPECT_EQ(app.catalogueInits, 1) << lang;
      EXPECT_TRUE(app.Languages().empty()) << lang;
      EXPECT_EQ(GetMenuTitle(MENU_STR_FILE), "&File") << lang;
      EXPECT_EQ(app.GetLocaleResourcePath(), "") << lang;
      app.Release();
    }
  }
}

}  // namespace
