// The main window's application commands and requests: where quick open starts, the one
// Preferences dialog and its Apply, the help pages, the welcome page, a new file of a chosen
// encoding, the open-file request for a remote file already open, and text for the clipboard.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/filename.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "MainWindowHost.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "XclipHelpers.h"
#include "commandid.h"
#include "NetRecords.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmEventRecords.h"
#include "qmEventTypes.h"
#include "qmMain.h"
#include "qmView.h"

namespace {

// Drives a live main window with menu commands and posted events, then checks what the window
// asked of its surroundings. The fixture gives the window an AppCmdParts, which takes the place of
// the real dialogs: it returns at once, counts each request and keeps its arguments. Preferences
// dialogs made by it report back into the same object, so their counts can be read after the
// dialog is gone. Menu and preferences events are handled before the sending call returns, while
// queued record events need the event loop to run before their effect can be checked.
struct AppCmdParts;

// Holds no state of its own beyond the reference: each call is counted in the parts, because the
// window destroys the dialog and the test still has to read the counts afterwards.
class AppCmdPreferences : public qmPreferencesDialog {
 public:
  explicit AppCmdPreferences(AppCmdParts& p);
  ~AppCmdPreferences() override;
  void LoadOnInit() override;
  void SetMacroFileObj() override {}
  void ShowAndRaise() override;
  bool HasAppliedSettings() override;
  // The destructor writes through this reference, so the parts must outlive every dialog made from
  // them.
  AppCmdParts& parts;
};

struct AppCmdParts : qmMainAppParts {
  // preferencesLive goes up in the dialog's constructor and down in its destructor, so 0 means
  // that the dialog was really destroyed and not just hidden. The other counters only grow.
  int quickOpens = 0, preferencesMade = 0, preferencesLive = 0, loads = 0, raises = 0;
  // The answers that the window will get. Both begin as success, and a test turns one off to
  // follow the refusal path.
  bool applied = true, newFileOk = true;
  wxString quickOpenFolder;
  bool quickOpenSubfolders = false;
  // Shared by quick open, Preferences and the new-file request, so it holds the last placement
  // only; check it before asking for another dialog.
  qmDialogPlacement placement;
  std::vector<wxString> expanded;
  void ShowQuickOpen(wxWindow*, const qmDialogPlacement& p, const wxString& folder, bool subfolders) override {
    ++quickOpens;
    placement = p;
    quickOpenFolder = folder;
    quickOpenSubfolders = subfolders;
  }
  std::unique_ptr<qmPreferencesDialog> MakePreferences(wxWindow*, const qmDialogPlacement& p) override {
    ++preferencesMade;
    placement = p;
    return std::make_unique<AppCmdPreferences>(*this);
  }
  // Both outputs are filled in even when the answer is false, so a refused request still carries a
  // valid encoding and terminator, and the window has to go by the return value.
  bool AskNewCustomFile(wxWindow*, const qmDialogPlacement& p, qmFileEncoding& encoding, qmFileEOL& eol) override {
    placement = p;
    encoding = qmENCODING_UTF8;
    eol = qmEOL_CR;
    return newFileOk;
  }
  void ExpandPlacesPath(const wxString& path) override { expanded.push_back(path); }
};

// These bodies stand below AppCmdParts because they use its fields, which need the complete type.
AppCmdPreferences::AppCmdPreferences(AppCmdParts& p) : parts(p) { ++parts.preferencesLive; }
AppCmdPreferences::~AppCmdPreferences() { --parts.preferencesLive; }
void AppCmdPreferences::LoadOnInit() { ++parts.loads; }
void AppCmdPreferences::ShowAndRaise() { ++parts.raises; }
bool AppCmdPreferences::HasAppliedSettings() { return parts.applied; }

// Both ways of opening a remote file add to one counter and claim success. A count of 0 therefore
// shows that the window asked for neither.
class AppCmdNetwork : public qmMainRemoteNetwork {
 public:
  int downloads = 0;
  bool OpenFile(const wxString&, const wxString&, const wxString&, const wxString&) override {
    ++downloads;
    return true;
  }
  wxWindow* GetTreeWindow() override { return nullptr; }
  void LoadTree() override {}
  bool LookupAndOpenRemotePath(const wxString&) override {
    ++downloads;
    return true;
  }
  bool HitEntry(const wxPoint&, kor::FileItem&, bool&, wxBitmap&) override { return false; }
};

class MainAppCommandsTest : public ::testing::Test {
 protected:
  std::string dir;
  // Filled in by StartMainWindow and deleted by TearDown.
  qmDocManager* manager = nullptr;
  qmMain* frame = nullptr;
  // The window keeps a pointer to this member. It stays valid through TearDown, since fixture
  // members are destroyed after that.
  AppCmdParts parts;

  void SetUp() override {
    dir = qmtest::MakeTempDir("appcmd");
    // The callback works on its own argument because frame is not assigned until StartMainWindow
    // returns.
    frame = qmtest::StartMainWindow(manager, [this](qmMain& main) { main.SetAppParts(&parts); });
    ASSERT_NE(frame, nullptr);
  }
  // Runs even when the assertion in SetUp fails, hence the null checks. Documents close while
  // their window still exists, and the manager is deleted last, after the window.
  void TearDown() override {
    if (manager) manager->CloseDocuments(true);
    if (frame) {
      // One test passes a network object that lives on its own stack and has ended by now, so the
      // window must not keep the pointer while it is being destroyed.
      frame->SetRemoteNetwork(nullptr);
      wxTheApp->SetTopWindow(nullptr);
      frame->Destroy();
      // Destroy only schedules the deletion of a top-level window; running the loop here lets it
      // happen before the manager goes.
      qmtest::Settle(100);
    }
    delete manager;
  }
  std::string TextFile(const std::string& name, int lines) {
    std::string bytes;
    for (int i = 1; i <= lines; ++i) bytes += "line " + std::to_string(i) + "\n";
    const std::string path = dir + "/" + name;
    qmtest::WriteFile(path, bytes);
    return path;
  }
  qmDocument* Open(const std::string& path) { return qmtest::OpenThroughWindow(*frame, *manager, path); }
  // A menu command as the menu sends it, whatever the menu item's last update said.
  void Command(int id) { Post(wxEVT_MENU, id); }
  void Post(wxEventType type, int id) {
    wxCommandEvent event(type, id);
    // ProcessEvent runs the handlers before it returns, so a test can check the result on the next
    // line without running the loop.
    frame->GetEventHandler()->ProcessEvent(event);
  }
};

}  // namespace

TEST_F(MainAppCommandsTest, QuickOpenStartsInTheFolderTheSettingsName) {
  const std::string file = TextFile("current.txt", 3);
  const std::string last = dir + "/last/picked.txt";
  qmConfig* config = qmConfig::Instance();
  // True is the opposite of the initial quickOpenSubfolders, so the check in the loop passes only
  // if the setting was handed on.
  config->checkOpenSubDir = true;
  // Neither the "last" folder nor the file in it is created; the expected folder comes from the
  // path's text alone.
  frame->SetQuickOpenLastPath(wxString::FromUTF8(last));
  // The expected folders end in a slash, which the working folder has only when it is the root;
  // the last case adds it where needed.
  const wxString cwd = wxGetCwd();
  struct Case {
    const char* name;
    int usage;
    bool untitledCurrent;
    wxString expected;
  } cases[] = {
      {"0: the last quick open's folder", 0, false, wxString::FromUTF8(dir + "/last/")},
      {"1: the current file's folder", 1, false, wxString::FromUTF8(dir + "/")},
      {"1, untitled current: the last quick open's folder", 1, true, wxString::FromUTF8(dir + "/last/")},
      {"2: the working folder itself", 2, false, cwd.EndsWith("/") ? cwd : cwd + "/"},
  };
  ASSERT_NE(Open(file), nullptr);
  // The order of the cases matters. The untitled document made for the third stays current, so the
  // case that needs the named file as current has to come before it.
  for (const Case& c : cases) {
    if (c.untitledCurrent) {
      ASSERT_NE(manager->NewDocument(wxString(), qmENCODING_UTF8, qmEOL_LF), nullptr);
      qmtest::Settle(200);
    }
    config->directoryUsage = c.usage;
    Command(ID_FILE_QUICKOPEN);
    EXPECT_EQ(parts.quickOpenFolder, c.expected) << c.name;
    EXPECT_TRUE(parts.quickOpenSubfolders) << c.name;
  }
  EXPECT_EQ(parts.quickOpens, 4);
  EXPECT_EQ(parts.placement.id, 10923);
  EXPECT_EQ(parts.placement.title, "Quick open");
  EXPECT_EQ(parts.placement.size, wxSize(400, 300));
}

TEST_F(MainAppCommandsTest, OnePreferencesDialogAndApplyRestartsAutoSave) {
  Command(wxID_PREFERENCES);
  // The second command finds the dialog still there: nothing new is made or loaded, but it is
  // raised again, which gives 1, 1 and 2.
  Command(wxID_PREFERENCES);
  EXPECT_EQ(parts.preferencesMade, 1);
  EXPECT_EQ(parts.loads, 1);
  EXPECT_EQ(parts.raises, 2);
  EXPECT_EQ(parts.placement.id, 10010);
  ASSERT_NE(frame->GetPreferencesDialog(), nullptr);

  qmConfig* config = qmConfig::Instance();
  config->enableAutoSave = true;
  config->autoSaveTime = 3;
  // Id 10000 is Apply and 10001, further down, is Done. The settings are changed first because the
  // window reads them while it handles the event.
  Post(qmEVT_PREFERENCES, 10000);
  EXPECT_TRUE(frame->GetAutoSaveTimer().IsRunning());
  // The setting is in minutes and the timer in milliseconds, so 3 becomes 180000.
  EXPECT_EQ(frame->GetAutoSaveTimer().GetInterval(), 3 * 60000);
  // Apply that wrote nothing changes nothing.
  parts.applied = false;
  // A different time makes a wrong restart visible: the interval would turn into 420000.
  config->autoSaveTime = 7;
  Post(qmEVT_PREFERENCES, 10000);
  EXPECT_EQ(frame->GetAutoSaveTimer().GetInterval(), 3 * 60000);
  parts.applied = true;
  config->enableAutoSave = false;
  Post(qmEVT_PREFERENCES, 10000);
  EXPECT_FALSE(frame->GetAutoSaveTimer().IsRunning());

  // Done: the dialog goes and is forgotten; later actions do nothing; the command makes a new one.
  Post(qmEVT_PREFERENCES, 10001);
  EXPECT_EQ(frame->GetPreferencesDialog(), nullptr);
  EXPECT_EQ(parts.preferencesLive, 0);
  // Switched on again so that an Apply still obeyed after Done would start the timer and be
  // noticed.
  config->enableAutoSave = true;
  Post(qmEVT_PREFERENCES, 10000);
  EXPECT_FALSE(frame->GetAutoSaveTimer().IsRunning());
  Command(wxID_PREFERENCES);
  EXPECT_EQ(parts.preferencesMade, 2);
  EXPECT_EQ(parts.preferencesLive, 1);
}

TEST_F(MainAppCommandsTest, HelpPagesOpenInTheBrowser) {
  std::vector<wxString> opened;
  // Returning true reports the page as opened, so no browser starts during the test.
  frame->SetAddressOpener([&](const wxString& address) {
    opened.push_back(address);
    return true;
  });
  for (int id : std::vector<int>{ID_HELP_ONLINE, ID_HELP_FORUMS, wxID_HELP_CONTENTS}) Command(id);
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0], QM_EDITOR_HELP_CATEGORY_URL);
  EXPECT_EQ(opened[1], QM_EDITOR_FORUM_URL);
  EXPECT_EQ(opened[2], QM_EDITOR_HELP_URL);
  for (const wxString& address : opened) EXPECT_TRUE(address.StartsWith("https://")) << address;
}

TEST_F(MainAppCommandsTest, WelcomePageIsNeverCreatedTwice) {
  // Counts by file name over all open documents, so a second copy would be found wherever it
  // stands in the list.
  auto pages = [&] {
    int count = 0;
    for (wxDocument* doc : manager->GetDocumentsVector())
      if (doc->GetFilename() == qmMain::welcomePageEntry) ++count;
    return count;
  };
  Command(ID_HELP_SHOW_WELCOME_PAGE);
  EXPECT_EQ(pages(), 1);
  Command(ID_HELP_SHOW_WELCOME_PAGE);
  EXPECT_EQ(pages(), 1);
}

TEST_F(MainAppCommandsTest, NewCustomFileTakesTheChosenEncodingAndTerminator) {
  const size_t before = manager->GetDocumentsVector().size();
  EXPECT_TRUE(frame->HandleFileNewCustom());
  ASSERT_EQ(manager->GetDocumentsVector().size(), before + 1);
  // Takes the new document to be the last in the manager's list.
  auto* doc = dynamic_cast<qmDocument*>(manager->GetDocumentsVector().back());
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->GetEncoding(), qmENCODING_UTF8);
  EXPECT_EQ(doc->GetEOLType(), qmEOL_CR);
  EXPECT_EQ(parts.placement.id, 10121);
  EXPECT_EQ(parts.placement.title, "Create New File");
  parts.newFileOk = false;
  EXPECT_FALSE(frame->HandleFileNewCustom());
  EXPECT_EQ(manager->GetDocumentsVector().size(), before + 1);
}

TEST_F(MainAppCommandsTest, PlacesAndOpenFolderFollowTheCurrentFile) {
  // No file is open at this point, so there is no path to follow and the places tree must not be
  // asked.
  Command(ID_CHANGE_PLACES_TOTHISFILEPATH);
  EXPECT_TRUE(parts.expanded.empty());
  const std::string file = TextFile("here.txt", 2);
  ASSERT_NE(Open(file), nullptr);
  Command(ID_CHANGE_PLACES_TOTHISFILEPATH);
  ASSERT_EQ(parts.expanded.size(), 1u);
  // The whole path of the file is handed on, not just its folder; the same holds for the open path
  // below.
  EXPECT_EQ(parts.expanded[0].utf8_string(), file);
  Command(ID_CHANGE_OPENFILEPATH_TOTHISFILEPATH);
  EXPECT_EQ(manager->GetActiveFileOpenPath().utf8_string(), file);
}

TEST_F(MainAppCommandsTest, OpenRequestForAnOpenRemoteFileActivatesItAtTheLine) {
  AppCmdNetwork network;
  frame->SetRemoteNetwork(&network);
  const std::string local = TextFile("copy-of-remote.txt", 50);
  const wxString address = "sftp://host.example/home/u/remote.txt";
  bool background = false;
  qmDocument* remote = manager->CreateRemoteDocument(wxString::FromUTF8(local), "/home/u/remote.txt", address,
                                                     "account", background, 0, 0);
  ASSERT_NE(remote, nullptr);
  ASSERT_EQ(remote->GetFilename(), address);
  // Makes another document current. Without it the wait below would succeed before the request had
  // been handled.
  ASSERT_NE(Open(TextFile("other.txt", 3)), nullptr);
  const size_t documents = manager->GetDocumentsVector().size();

  // Made on the heap because the queued event is handled after the queuing call has returned.
  auto* record = new OPENFILE_EVENT;
  record->path = address;
  record->line = 20;
  record->column = 2;
  qmQueueRecordEvent(frame->GetEventHandler(), qmEVT_OPENFILE, frame->GetId(), record);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return manager->GetCurrentDocument() == remote; }));
  qmtest::Settle(200);
  EXPECT_EQ(network.downloads, 0);
  EXPECT_EQ(manager->GetDocumentsVector().size(), documents);
  auto* view = dynamic_cast<qmView*>(manager->GetCurrentView());
  ASSERT_NE(view, nullptr);
  const unsigned pane = view->GetActivePaneId();
  // The selection is kept as a file position, so it is turned back into a line number to compare
  // it with the request.
  EXPECT_EQ(view->GetLineFromFilePosOnPane(pane, view->GetFileSelPosOnPane(pane), false), 20);
}

TEST_F(MainAppCommandsTest, ClipboardRequestPutsTheTextOnTheActiveClipboard) {
  if (!qmtest::HaveProgram("xclip")) GTEST_SKIP();
  // Queues one request and runs the loop long enough for it to be handled. With set false the
  // record still carries a text, which must be ignored.
  auto send = [&](bool set, const wxString& text) {
    auto* record = new CLIPBOARD_EVENT_DATA;
    record->setClipboard = set;
    record->text = text;
    qmQueueRecordEvent(frame->GetEventHandler(), qmEVT_CLIPBOARD, 0, record);
    qmtest::Settle(150);
  };
  send(true, wxString::FromUTF8("int main() — from the list"));
  EXPECT_EQ(Xclip({"-selection", "clipboard", "-o"}).out, "int main() — from the list");
  send(false, "not set");
  // An event without a record must leave the clipboard as it was, just like the unset request
  // before it.
  qmQueueRecordEvent(frame->GetEventHandler(), qmEVT_CLIPBOARD, 0, nullptr);
  qmtest::Settle(150);
  EXPECT_EQ(Xclip({"-selection", "clipboard", "-o"}).out, "int main() — from the list");

  // A user clipboard active: the text goes there and the system clipboard keeps its own.
  frame->SetActiveClipboard(3);
  send(true, "to clipboard three");
  wxString text;
  EXPECT_TRUE(frame->GetClipboardData(text));
  EXPECT_EQ(text, "to clipboard three");
  EXPECT_EQ(Xclip({"-selection", "clipboard", "-o"}).out, "int main() — from the list");
  frame->SetActiveClipboard(0);
}
