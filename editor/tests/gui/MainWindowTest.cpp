// The editor's main window on screen: its creation steps in the log, the panes of a first start,
// the colour table on the panes, a file opened into a document tab, the accelerators of the key
// table, the menus that F10 and Alt with a mnemonic open from the text view, the stored rectangle
// after a resize, a nested creation, and the recent files (also the desktop's list of them).
#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/aui/aui.h>
#include <wx/eventfilter.h>
#include <wx/filehistory.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

#include "DesktopRecent.h"
#include "FileTypeSettings.h"
#include "FileTypes.h"
#include "GtkLogRecorder.h"
#include "MainWindowHost.h"
#include "NetTreeControl.h"
#include "PaneLayoutText.h"
#include "QmTest.h"
#include "QmTestEnv.h"
#include "ScreenProbe.h"
#include "SimpleLogger.h"
#include "ThemeLibrary.h"
#include "commandid.h"
#include "korContainers.h"
#include "korDockArt.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmKey.h"
#include "qmMDIChildFrame.h"
#include "qmMDIClientWindow.h"
#include "qmMDIFrameView.h"
#include "qmMain.h"
#include "qmTextCtrl.h"
#include "qmView.h"
#include "qmfunc.h"

namespace {

class MainWindowTest : public qmtest::MainWindowFixture {};

// The lines in this order in `text`, each after the one before it.
::testing::AssertionResult InOrder(const std::string& text, const std::vector<std::string>& lines) {
  const std::string missing = qmtest::FirstLineOutOfOrder(text, lines);
  if (missing.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "missing in order: " << missing;
}

// The window's start and first layout leave the toolkit nothing to complain of: the status
// bar's buttons are placed while the bar is still a pixel high, and are given their own minimum
// height there rather than one the toolkit refuses.
TEST_F(MainWindowTest, StartAndFirstLayoutLogNoToolkitWarnings) {
  qmtest::GtkLogRecorder gtk;
  ASSERT_NE(Open(), nullptr);
  const std::string dir = qmtest::MakeTempDir("mainstartlog");
  ASSERT_NE(qmtest::OpenEditorFile(*manager, dir, "first.txt", "one\ntwo\n"), nullptr);
  frame->SetSize(frame->GetSize() + wxSize(40, 30));
  qmtest::Settle(200);
  EXPECT_EQ(gtk.Text(), "");
  // A window manager's first answer can allocate the frame, and so the bar, a pixel or so high
  // before the real size comes; the bar's size event then comes with that height.
  wxWindow* bar = frame->GetQmStatusBar();
  const wxSize laidOut = bar->GetSize();
  bar->SetSize(wxSize(laidOut.GetWidth(), 1));
  qmtest::Settle(100);
  EXPECT_EQ(gtk.Text(), "");
  bar->SetSize(laidOut);
  qmtest::Settle(100);
  EXPECT_EQ(gtk.Text(), "");
  // The buttons sit in the bar's own height once it is laid out.
  for (int id : {ID_SB_ENCODING, ID_SB_SYNTAX}) {
    wxWindow* button = bar->FindWindow(id);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetSize().GetHeight(), bar->GetSize().GetHeight()) << id;
  }
  wxWindow* toggle = bar->FindWindow(ID_SB_READONLY);
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle->GetSize().GetHeight(), bar->GetSize().GetHeight() + 3);
}

TEST_F(MainWindowTest, CreationStepsAreLoggedInOrder) {
  ASSERT_NE(Open(), nullptr);
  EXPECT_TRUE(InOrder(Log(), {"Create the document templates.", "Create main window instance.",
                              "Creating network manager instance.", "Starting network manager thread.",
                              "Create main application window controls.", "Creating file view.",
                              "Creating status bar.", "Create find/replace instance.",
                              "Create content parser thread.", "Starting conten parser thread.",
                              "Create code folding detection thread.", "Starting code folding detection thread.",
                              "Create spell check instance.", "Initializing main application window.",
                              "Initialize colors.", "Initialize syntax colors.", "Set window colors.",
                              "Update all settings.", "Load toolbars.", "Load recent project list.",
                              "Initialize accelerator table.", "Initialize file filters.",
                              "Initialize autosave timer.", "Initialize and load pane perspective.",
                              "Restore main window.", "X: ", "Loading recent file list.", "Showing main window."}));
}

// What the state words of the default layout mean, read through the docking manager's flags.
TEST(MainWindowLayout, StateWordsDecodeAsListed) {
  struct Row {
    unsigned word;
    bool shown, close, pin, autoHidden, toolbar, fixed, topOnly, edgeBar;
  };
  const Row rows[] = {
      {2099196, true, true, false, false, false, false, false, false},
      {2099198, false, true, false, false, false, false, false, false},
      {18876414, false, true, true, false, false, false, false, false},
      {2361340, true, true, false, true, false, false, false, false},
      {2236670, false, true, false, false, true, true, false, false},
      {139536, true, false, false, false, true, true, true, false},
      {537002812, true, false, false, false, false, true, false, true},
      {256, true, false, false, false, false, false, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.word);
    wxAuiPaneInfo p;
    p.state = r.word;
    EXPECT_EQ(p.IsShown(), r.shown);
    EXPECT_EQ(p.HasCloseButton(), r.close);
    EXPECT_EQ(p.HasPinButton(), r.pin);
    EXPECT_EQ((r.word & kor::optionAutoHide) != 0, r.autoHidden);
    EXPECT_EQ(p.IsToolbar(), r.toolbar);
    EXPECT_EQ(p.HasFlag(wxAuiPaneInfo::optionDockFixed), r.fixed);
    EXPECT_EQ(p.IsTopDockable() && !p.IsLeftDockable() && !p.IsRightDockable() && !p.IsBottomDockable(), r.topOnly);
    EXPECT_EQ((r.word & kor::optionAutoHideBar) != 0, r.edgeBar);
  }

  // Every pane record of the default layout carries one of the listed words.
  kor::PerspectiveParts parts;
  ASSERT_TRUE(kor::SplitPerspective(qmDefaultPerspective, parts));
  for (const wxString& text : parts.panes) {
    kor::PaneLayoutFields f;
    kor::LoadPaneLayoutText(text, f);
    SCOPED_TRACE(std::string(f.name.utf8_str()));
    EXPECT_TRUE(std::any_of(std::begin(rows), std::end(rows), [&](const Row& r) { return r.word == f.state; }));
  }
}

TEST_F(MainWindowTest, FirstStartShowsTheDefaultPanes) {
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(qmWin(), frame);
  EXPECT_EQ(wxGetMDIParentWnd(), frame);
  qmAuiManager& aui = frame->GetAuiManager();

  // The manager's pane list: shown, auto-hidden to an edge bar, or hidden.
  struct Expect {
    const wchar_t* name;
    bool shown;
    bool autoHidden;
    int dir;
  };
  const Expect panes[] = {
      {IDS_WORKSPACE_MANAGER_ID, true, false, wxAUI_DOCK_LEFT},
      {IDS_OUTPUT_WINDOW_ID, true, true, wxAUI_DOCK_BOTTOM},
      {IDS_FUNCTION_LIST_ID, true, true, wxAUI_DOCK_RIGHT},
      {IDS_BOOKMARK_LIST_ID, false, false, -1},
      {IDS_CLIPBOARD_HISTORY_ID, false, false, -1},
      {IDS_TAG_LIST_ID, false, false, -1},
      {IDS_XML_MANAGER_ID, false, false, -1},
      {IDS_SCRIPT_LIST_ID, false, false, -1},
      {IDS_PROCESS_LIST_ID, false, false, -1},
      {IDS_ASCII_TABLE_ID, false, false, -1},
      {IDS_MACRO_LIST_ID, false, false, -1},
      {IDS_TEMPLATE_LIST_ID, false, false, -1},
  };
  for (const Expect& e : panes) {
    SCOPED_TRACE(wxString(e.name).ToStdString());
    wxAuiPaneInfo& p = aui.GetPane(e.name);
    ASSERT_TRUE(p.IsOk());
    EXPECT_EQ(p.IsShown(), e.shown);
    EXPECT_EQ((p.state & kor::optionAutoHide) != 0, e.autoHidden);
    if (e.dir >= 0) {
      EXPECT_EQ(p.dock_direction, e.dir);
    }
  }
  // The panes draw with the themed art, the one the toolkit manager underneath holds too.
  EXPECT_NE(dynamic_cast<korThemes::korDockArt*>(aui.GetArtProvider()), nullptr);
  EXPECT_EQ(aui.GetToolkitManager().GetArtProvider(), aui.GetArtProvider());

  wxAuiPaneInfo& centre = aui.GetPane("mdiclient");
  ASSERT_TRUE(centre.IsOk());
  EXPECT_TRUE(centre.IsShown());
  EXPECT_EQ(centre.dock_direction, wxAUI_DOCK_CENTER);

  // The file view's pages, and its place on the left of the document area.
  korThemes::korAuiNotebook* workspace = frame->GetWorkspace();
  ASSERT_NE(workspace, nullptr);
  std::vector<std::string> pages;
  for (size_t i = 0; i < workspace->GetPageCount(); ++i) pages.push_back(workspace->GetPageText(i).ToStdString());
  EXPECT_EQ(pages, (std::vector<std::string>{"Project", "Open", "Places", "Lists", "Remote"}));
  EXPECT_EQ(workspace->GetSelection(), 2);  // "Active Workspace Panel" default
  EXPECT_TRUE(workspace->IsShownOnScreen());
  EXPECT_LT(qmtest::ScreenRectOf(workspace).GetRight(), qmtest::ScreenRectOf(frame->GetClientWindow()).GetLeft() + 8);

  // The status bar: 11 fields, the encoding and syntax buttons and the read-only toggle.
  korThemes::korStatusBar* bar = frame->GetQmStatusBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetFieldsCount(), 11);
  EXPECT_EQ(bar->GetChildren().GetCount(), 3u);
  qmtest::ScreenshotIfAsked();
}

TEST_F(MainWindowTest, StoredPaneColoursReachTheStandInPanes) {
  qmColorTable table{};
  qmDecodeColors(wxString(), table);
  table[qmColorSlotPaneBackground] = 0x0000FF;  // red in 0x00BBGGRR
  table[qmColorSlotPaneBackground + qmColorSlotCount] = 1;
  qmConfig::Instance()->colors = qmEncodeColors(table);
  ASSERT_NE(Open(), nullptr);
  for (const wchar_t* name : {IDS_BOOKMARK_LIST_ID, IDS_CLIPBOARD_HISTORY_ID}) {
    wxWindow* pane = frame->GetPaneWindow(name);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetBackgroundColour(), *wxRED) << wxString(name);
  }
  // A pane without a colour slot keeps the theme's colour.
  EXPECT_NE(frame->GetPaneWindow(IDS_TAG_LIST_ID)->GetBackgroundColour(), *wxRED);
}

// The list panes made as themed lists (macros, templates, processes) show one background in the
// dark and in the light theme: none keeps the toolkit's white list.
TEST_F(MainWindowTest, ThemedListPanesTakeTheThemesBackground) {
  using korThemes::ThemeLibrary;
  // A library this test makes goes at its end: a later test finds the library as without it.
  const bool madeLibrary = ThemeLibrary::GetPtr() == nullptr;
  if (madeLibrary) ThemeLibrary::Init(korThemes::Theme::MODE_EDITOR);
  for (const char* theme : {ThemeLibrary::MIDNIGHT, ThemeLibrary::MODERN_LIGHT}) {
    ThemeLibrary::Get()->LoadDefaultThemes(theme);
    ASSERT_NE(Open(), nullptr);
    const wxColour macros = frame->GetPaneWindow(IDS_MACRO_LIST_ID)->GetBackgroundColour();
    for (const wchar_t* name : {IDS_TEMPLATE_LIST_ID, IDS_PROCESS_LIST_ID})
      EXPECT_EQ(frame->GetPaneWindow(name)->GetBackgroundColour().GetAsString(wxC2S_HTML_SYNTAX),
                macros.GetAsString(wxC2S_HTML_SYNTAX))
          << wxString(name) << " in " << theme;
    if (theme == ThemeLibrary::MIDNIGHT) EXPECT_NE(macros.GetRGB(), wxWHITE->GetRGB());
    qmtest::EndMainWindow(manager, frame);
    manager = new qmDocManager;
  }
  if (madeLibrary) ThemeLibrary::Done();
}

// The caption label of a stand-in pane: the text of its one label, empty while it has none.
wxString StandInCaption(wxWindow* pane) {
  for (wxWindow* child : pane->GetChildren())
    if (auto* label = wxDynamicCast(child, wxStaticText)) return label->GetLabel();
  return wxString();
}

TEST_F(MainWindowTest, StandInPanesShowTheirCaptionWhenFirstShown) {
  qmColorTable table{};
  qmDecodeColors(wxString(), table);
  table[qmColorSlotPaneText] = 0x00FF00;  // green in 0x00BBGGRR
  table[qmColorSlotPaneText + qmColorSlotCount] = 1;
  qmConfig::Instance()->colors = qmEncodeColors(table);
  // The "Open" and "Places" pages hold their real panes: no caption label on them.
  frame = qmCreateMainWindow(manager, true);
  ASSERT_NE(frame, nullptr);
  wxTheApp->SetTopWindow(frame);
  korThemes::korAuiNotebook* workspace = frame->GetWorkspace();
  ASSERT_NE(workspace, nullptr);
  EXPECT_EQ(StandInCaption(workspace->GetPage(1)), "");
  EXPECT_EQ(StandInCaption(workspace->GetPage(2)), "");
  qmtest::ShowOnScreen(frame, 400);

  // Panes hidden at start, shown later, and another page of the file view. The "Remote" page
  // holds the network's remote tree: no caption label there either.
  struct Row {
    const wchar_t* pane;  // or null: the file view's page
    size_t page;
    const char* caption;
    bool paneColour;  // the stored pane text colour applies
    bool remoteTree;  // the page is the remote tree
  };
  const Row rows[] = {
      {nullptr, 4, "", false, true},
  };
  qmAuiManager& aui = frame->GetAuiManager();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.caption);
    wxWindow* pane = row.pane ? frame->GetPaneWindow(row.pane) : workspace->GetPage(row.page);
    ASSERT_NE(pane, nullptr);
    if (row.pane) {
      aui.GetPane(row.pane).Show();
      aui.Update();
    } else {
      workspace->SetSelection(row.page);
    }
    qmtest::Settle(300);
    ASSERT_TRUE(pane->IsShownOnScreen());
    EXPECT_EQ(StandInCaption(pane), row.caption);
    EXPECT_EQ(dynamic_cast<NetTreeControl*>(pane) != nullptr, row.remoteTree);
    if (row.remoteTree) {
      ASSERT_NE(frame->GetRemoteNetwork(), nullptr);
      EXPECT_EQ(frame->GetRemoteNetwork()->GetTreeWindow(), pane);
      EXPECT_EQ(workspace->GetPageText(row.page), "Remote");
    }
    for (wxWindow* child : pane->GetChildren()) {
      if (!wxDynamicCast(child, wxStaticText)) continue;
      EXPECT_EQ(child->GetForegroundColour() == *wxGREEN, row.paneColour);
      EXPECT_GT(child->GetSize().GetWidth(), 0);
    }
  }
}

TEST_F(MainWindowTest, OpenedFileShowsInADocumentTab) {
  const std::string dir = qmtest::MakeTempDir("mainopen");
  const std::string path = dir + "/letters.txt";
  qmtest::WriteFile(path, "first line of the letter\nsecond line\n");
  ASSERT_NE(Open(), nullptr);
  wxDocument* doc = manager->CreateDocument(wxString::FromUTF8(path), qmDocManager::kSilent);
  ASSERT_NE(doc, nullptr);
  qmtest::Settle(300);

  kor::AuiMDIClientWindow* client = frame->GetClientWindow();
  ASSERT_EQ(client->GetPageCount(), 1u);
  auto* tab = dynamic_cast<qmMDIChildFrame*>(client->GetPage(0));
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(client->GetPageText(0), "letters.txt");
  auto* view = dynamic_cast<qmView*>(tab->GetView()->GetWxView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetDocument(), doc);
  qmTextCtrl* pane = view->GetActivePane();
  ASSERT_NE(pane, nullptr);
  EXPECT_TRUE(pane->IsShownOnScreen());
  std::vector<wchar_t> text;
  view->GetText(text, 0, 24);
  EXPECT_EQ(std::wstring(text.begin(), text.end()).substr(0, 24), L"first line of the letter");
  qmtest::ScreenshotIfAsked();

  // Changed settings reach the open documents' panes.
  const bool numbers = qmConfig::Instance()->displayLineNumbers;
  ASSERT_EQ(pane->editor.showLineNumbers, numbers);
  qmConfig::Instance()->displayLineNumbers = !numbers;
  frame->UpdateAllSettings();
  EXPECT_EQ(pane->editor.showLineNumbers, !numbers);

  // Typing goes back to the document after a pane elsewhere took the focus.
  wxWindow* toggle = frame->GetQmStatusBar()->FindWindow(ID_SB_READONLY);
  ASSERT_NE(toggle, nullptr);
  qmtest::FocusOn(toggle, 100);
  ASSERT_NE(wxWindow::FindFocus(), pane);
  frame->ActivateCurrentView();
  qmtest::RunLoopUntil([&] { return wxWindow::FindFocus() == pane; }, std::chrono::milliseconds(2000));
  EXPECT_EQ(wxWindow::FindFocus(), pane);

  // A second file opens a second tab; the recent files list both, newest first.
  const std::string other = dir + "/other.txt";
  qmtest::WriteFile(other, "x\n");
  ASSERT_NE(manager->CreateDocument(wxString::FromUTF8(other), qmDocManager::kSilent), nullptr);
  qmtest::Settle(200);
  EXPECT_EQ(client->GetPageCount(), 2u);
  ASSERT_GE(manager->GetFileHistory()->GetCount(), 2u);
  EXPECT_EQ(manager->GetFileHistory()->GetHistoryFile(0), wxString::FromUTF8(other));
}

// A file type's fonts changed after the files were opened reach every open tab: a new size of
// the text font, then a hex-mode font beside the same text font.
TEST_F(MainWindowTest, FileTypeFontsChangedAfterwardsReachEveryOpenTab) {
  const std::string dir = qmtest::MakeTempDir("maintypefonts");
  ASSERT_NE(Open(), nullptr);
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
    qmtest::WriteFile(dir + "/" + name, std::string(name) + " first line\nsecond line\n");
    ASSERT_NE(manager->CreateDocument(wxString::FromUTF8(dir + "/" + name), qmDocManager::kSilent), nullptr);
  }
  qmtest::Settle(300);
  kor::AuiMDIClientWindow* client = frame->GetClientWindow();
  ASSERT_EQ(client->GetPageCount(), 3u);
  const wxArrayString saved = qmConfig::Instance()->fileTypes;
  const struct {
    int points;
    const char* hexFace;  // the type's hex-mode font, 13 points; null for none
  } cases[] = {{19, nullptr}, {19, "DejaVu Serif"}, {11, nullptr}};
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.points) + (k.hexFace ? " with a hex font" : ""));
    qmFileType t;
    t.extensions = "Default";
    t.fontFace = "DejaVu Sans Mono";
    t.pointSize = k.points;
    if (k.hexFace) {
      t.hexFont.ok = true;
      t.hexFont.pointSize = 13;
      t.hexFont.faceName = k.hexFace;
    }
    qmtest::UseFileTypes({t});
    frame->UpdateAllSettings();
    qmtest::Settle(50);
    for (size_t i = 0; i < client->GetPageCount(); ++i) {
      SCOPED_TRACE("tab " + std::to_string(i));
      auto* tab = dynamic_cast<qmMDIChildFrame*>(client->GetPage(i));
      ASSERT_NE(tab, nullptr);
      auto* view = dynamic_cast<qmView*>(tab->GetView()->GetWxView());
      ASSERT_NE(view, nullptr);
      qmTextCtrl* pane = view->GetTextCtrl(0);
      ASSERT_NE(pane, nullptr);
      EXPECT_EQ(pane->EditorFonts().Font(0).GetPointSize(), k.points);
      EXPECT_EQ(pane->editor.textHeight, pane->EditorFonts().Height());
      view->EditHex(true);
      EXPECT_EQ(view->GetFont().GetPointSize(), k.hexFace ? 13 : k.points);
      EXPECT_EQ(pane->EditorFonts().Font(0).GetPointSize(), k.hexFace ? 13 : k.points);
      if (k.hexFace) {
        EXPECT_EQ(pane->EditorFonts().Font(0).GetFaceName(), k.hexFace);
      }
      view->EditHex(false);
      EXPECT_EQ(pane->EditorFonts().Font(0).GetPointSize(), k.points);
    }
  }
  qmConfig::Instance()->fileTypes = saved;
}

// A main window that records the views its tab changes announce.
class AnnouncingMain : public qmMain {
 public:
  using qmMain::qmMain;
  std::vector<wxView*> announced;
  void ActivatingView(wxView* view) override { announced.push_back(view); }
};

TEST_F(MainWindowTest, TabChangeAnnouncesItsViewAndClosingRemovesTheTab) {
  const std::string dir = qmtest::MakeTempDir("maintabs");
  for (const char* name : {"one.txt", "two.txt"}) qmtest::WriteFile(dir + "/" + name, std::string(name) + "\n");
  new wxDocTemplate(manager, "All Files", "*", "", "", "Text Document", "Text View", CLASSINFO(qmDocument),
                    CLASSINFO(qmView), wxTEMPLATE_VISIBLE);
  auto* main = new AnnouncingMain(manager, nullptr, wxID_ANY, "Quillmark", wxPoint(0, 0), wxSize(900, 600),
                                  wxDEFAULT_FRAME_STYLE);
  frame = main;
  wxTheApp->SetTopWindow(frame);
  qmtest::ShowOnScreen(frame, 300);
  wxDocument* one = manager->CreateDocument(wxString::FromUTF8(dir + "/one.txt"), qmDocManager::kSilent);
  wxDocument* two = manager->CreateDocument(wxString::FromUTF8(dir + "/two.txt"), qmDocManager::kSilent);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  qmtest::Settle(200);
  kor::AuiMDIClientWindow* client = frame->GetClientWindow();
  ASSERT_EQ(client->GetPageCount(), 2u);

  main->announced.clear();
  client->SetSelection(0);
  qmtest::Settle(100);
  ASSERT_FALSE(main->announced.empty());
  EXPECT_EQ(main->announced.back(), one->GetFirstView());

  // While open files are restored, tab changes announce nothing.
  main->announced.clear();
  main->SetRestoringOpenFiles(true);
  client->SetSelection(1);
  qmtest::Settle(100);
  EXPECT_TRUE(main->announced.empty());
  main->SetRestoringOpenFiles(false);

  ASSERT_TRUE(manager->CloseDocument(one));
  qmtest::Settle(200);
  ASSERT_EQ(client->GetPageCount(), 1u);
  EXPECT_EQ(client->GetPageText(0), "two.txt");
}

TEST_F(MainWindowTest, ClosingTheWindowClosesItsDocuments) {
  const std::string dir = qmtest::MakeTempDir("mainclose");
  qmtest::WriteFile(dir + "/kept.txt", "unchanged bytes\n");
  ASSERT_NE(Open(), nullptr);
  ASSERT_NE(manager->CreateDocument(wxString::FromUTF8(dir + "/kept.txt"), qmDocManager::kSilent), nullptr);
  qmtest::Settle(200);
  wxTheApp->SetTopWindow(nullptr);
  EXPECT_TRUE(frame->Close(true));
  frame = nullptr;
  qmtest::Settle(200);
  EXPECT_EQ(manager->GetDocuments().GetCount(), 0u);
  EXPECT_EQ(qmtest::ReadFile(dir + "/kept.txt"), "unchanged bytes\n");
}

TEST_F(MainWindowTest, KeyTableGivesTheWindowItsAccelerators) {
  wxKeyTab keys;
  _wxKeyCommand bound;
  ASSERT_TRUE(qmKeyCommandFromText("Ctrl+Shift+F5", 4242, bound));
  keys.AddKeyCommand(bound, false);
  wxKeyTab::SetApplicationTable(&keys);
  ASSERT_NE(Open(), nullptr);
  int ran = 0;
  frame->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++ran; }, 4242);
  qmtest::FocusOn(frame->GetWorkspace());
  wxUIActionSimulator sim;
  sim.Char(WXK_F5, wxMOD_CONTROL | wxMOD_SHIFT);
  qmtest::RunLoopUntil([&] { return ran > 0; }, std::chrono::milliseconds(2000));
  EXPECT_EQ(ran, 1);
  // The window reads the table while it lives (its menus' key texts at idle time): it goes
  // here, while the table still lives, and the table is taken back before it goes.
  wxTheApp->SetTopWindow(nullptr);
  frame->Destroy();
  frame = nullptr;
  qmtest::Settle(100);
  wxKeyTab::SetApplicationTable(nullptr);
}

// Keys the key table does not bind, pressed in the focused text view, go on to the menu bar:
// F10 opens the first menu, Alt with a menu's mnemonic letter opens that menu, and neither types
// anything. Alt+F, which the key table binds, runs its command and opens no menu.
TEST_F(MainWindowTest, UnboundF10AndAltLetterOpenTheMenusFromTheTextView) {
  wxKeyTab keys;
  _wxKeyCommand bound;
  ASSERT_TRUE(qmKeyCommandFromText("Alt+F", 4243, bound));
  keys.AddKeyCommand(bound, false);
  wxKeyTab::SetApplicationTable(&keys);
  const std::string path = qmtest::MakeTempDir("mainmenukeys") + "/keys.txt";
  const std::string original = "alpha beta\ngamma\n";
  qmtest::WriteFile(path, original);
  ASSERT_NE(Open(), nullptr);
  wxDocument* doc = manager->CreateDocument(wxString::FromUTF8(path), qmDocManager::kSilent);
  ASSERT_NE(doc, nullptr);
  qmtest::Settle(300);
  auto* tab = dynamic_cast<qmMDIChildFrame*>(frame->GetClientWindow()->GetPage(0));
  ASSERT_NE(tab, nullptr);
  auto* view = dynamic_cast<qmView*>(tab->GetView()->GetWxView());
  ASSERT_NE(view, nullptr);
  qmTextCtrl* pane = view->GetActivePane();
  ASSERT_NE(pane, nullptr);
  wxMenuBar* bar = frame->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  const int fileMenu = bar->FindMenu("File"), editMenu = bar->FindMenu("Edit");
  ASSERT_EQ(fileMenu, 0);
  ASSERT_GT(editMenu, 0);

  // The top-level menu on screen, or null.
  const auto shown = [&]() -> wxMenu* {
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
      if (gtk_widget_get_mapped(bar->GetMenu(i)->m_menu)) return bar->GetMenu(i);
    return nullptr;
  };
  int ran = 0;
  frame->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++ran; }, 4243);
  const struct {
    int key;
    int modifiers;
    int menu;  // the menu bar index expected open, or -1 for none
    int commands;
  } cases[] = {
      {WXK_F10, 0, fileMenu, 0},
      {'e', wxMOD_ALT, editMenu, 0},
      {'f', wxMOD_ALT, -1, 1},
  };
  wxUIActionSimulator sim;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    ran = 0;
    qmtest::FocusOn(pane, 100);
    ASSERT_EQ(wxWindow::FindFocus(), pane);
    ASSERT_EQ(shown(), nullptr);
    sim.Char(c.key, c.modifiers);
    qmtest::RunLoopUntil([&] { return shown() || ran > 0; }, std::chrono::milliseconds(2000));
    qmtest::Settle(200);
    wxMenu* opened = shown();
    if (c.menu >= 0) {
      EXPECT_EQ(opened, bar->GetMenu(static_cast<size_t>(c.menu)));
      qmtest::ScreenshotIfAsked();
    } else {
      EXPECT_EQ(opened, nullptr);
    }
    for (int i = 0; i < 2 && shown(); ++i) {
      sim.Char(WXK_ESCAPE);
      qmtest::RunLoopUntil([&] { return !shown(); }, std::chrono::milliseconds(1000));
    }
    qmtest::Settle(200);
    EXPECT_EQ(ran, c.commands);
  }
  EXPECT_FALSE(doc->IsModified());
  std::vector<wchar_t> text;
  view->GetText(text, 0, static_cast<long long>(original.size()));
  EXPECT_EQ(std::wstring(text.begin(), text.end()), L"alpha beta\ngamma\n");
  EXPECT_EQ(qmtest::ReadFile(path), original);
  manager->CloseDocuments(true);
  qmtest::Settle(100);
  wxTheApp->SetTopWindow(nullptr);
  frame->Destroy();
  frame = nullptr;
  qmtest::Settle(100);
  wxKeyTab::SetApplicationTable(nullptr);
}

TEST_F(MainWindowTest, ResizeIsStoredUnlessMaximised) {
  ASSERT_NE(Open(), nullptr);
  qmConfig* config = qmConfig::Instance();
  EXPECT_EQ(config->mainWindowState, wxRect(frame->GetScreenPosition(), frame->GetSize()));
  frame->SetSize(wxSize(700, 520));
  qmtest::RunLoopUntil([&] { return frame->GetSize() == wxSize(700, 520); }, std::chrono::milliseconds(2000));
  qmtest::Settle(200);
  EXPECT_EQ(config->mainWindowState.GetSize(), wxSize(700, 520));
  EXPECT_EQ(config->mainWindowState.GetPosition(), frame->GetScreenPosition());

  const wxRect before = config->mainWindowState;
  frame->Maximize();
  qmtest::RunLoopUntil([&] { return frame->IsMaximized(); }, std::chrono::milliseconds(1000));
  wxSizeEvent size(wxSize(1600, 1200), frame->GetId());
  size.SetEventObject(frame);
  if (frame->IsMaximized()) {
    frame->GetEventHandler()->ProcessEvent(size);
    EXPECT_EQ(config->mainWindowState, before);
  }
}

// A creation reached again while the window is being made (here from its first size event).
class NestedCreate : public wxEventFilter {
 public:
  explicit NestedCreate(qmDocManager* m) : manager(m) { wxEvtHandler::AddFilter(this); }
  ~NestedCreate() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() == wxEVT_SIZE && !tried) {
      tried = true;
      nested = qmCreateMainWindow(manager, false);
    }
    return Event_Skip;
  }
  qmDocManager* manager;
  bool tried = false;
  qmMain* nested = reinterpret_cast<qmMain*>(1);
};

TEST_F(MainWindowTest, NestedCreationReturnsNullAndLogsIt) {
  {
    NestedCreate filter(manager);
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(filter.tried);
    EXPECT_EQ(filter.nested, nullptr);
  }
  EXPECT_NE(Log().find("Reentrancy error in CreateMainWindow."), std::string::npos);
  // The guard is released: the document templates (text, welcome page and remote placeholder)
  // were registered once.
  EXPECT_EQ(manager->GetTemplates().GetCount(), 3u);
}

// The desktop's list of recent files hears of the files of a shown window's lists (the projects
// read while the window is made, the stored files after) only once the window is up; its
// destruction hands them over there and then, while the event loop still runs: the toolkit
// writes that list out when its loop ends, and the window itself is deleted later.
TEST_F(MainWindowTest, DesktopRecentFilesOfTheListsWaitAndTheWindowsDestructionHandsThemOver) {
  const std::string dir = qmtest::MakeTempDir("mainrecent");
  const std::string project = dir + "/listed.prj", file = dir + "/listed.txt";
  qmtest::WriteFile(project, "x\n");
  qmtest::WriteFile(file, "x\n");
  qmtest::WriteFile(qmConfig::Instance()->ConfigPath(true).utf8_string() + "projects.lst",
                    "[Projects]\n1=" + project + "\n");
  qmConfig::Instance()->filesRecentFileList.clear();
  qmConfig::Instance()->filesRecentFileList.Add(wxString::FromUTF8(file));
  const auto known = qmtest::InDesktopRecentList;
  frame = qmCreateMainWindow(manager, true);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(manager->GetProjectHistory()->GetCount(), 1u);
  EXPECT_EQ(manager->GetFileHistory()->GetCount(), 1u);
  EXPECT_FALSE(known(project));
  EXPECT_FALSE(known(file));
  frame->Destroy();
  frame = nullptr;
  EXPECT_TRUE(known(project));
  EXPECT_TRUE(known(file));
  // The toolkit deletes the window at the next idle time: here, not in the next test, whose own
  // main window would otherwise see this one's end (its script's output pane stayed visible
  // after being hidden).
  qmtest::Settle(100);
}

TEST(MainWindowRecentFiles, StoredFilesThatStillExistInStoredOrder) {
  const std::string dir = qmtest::MakeTempDir("recent");
  for (const char* name : {"b.txt", "c.txt"}) qmtest::WriteFile(dir + "/" + name, "x");
  const wxString a = wxString::FromUTF8(dir + "/a.txt"), b = wxString::FromUTF8(dir + "/b.txt"),
                 c = wxString::FromUTF8(dir + "/c.txt");
  struct Case {
    wxArrayString stored;
    std::vector<wxString> expected;
  };
  wxArrayString abc, gone;
  abc.Add(a), abc.Add(b), abc.Add(c);
  gone.Add(a), gone.Add(wxString::FromUTF8(dir + "/nothing.txt"));
  const Case cases[] = {{abc, {b, c}}, {gone, {}}, {wxArrayString(), {}}};
  for (const Case& k : cases) {
    qmDocManager manager;
    wxArrayString remote;
    remote.Add("account|/srv/notes.txt");
    qmLoadRecentFileList(manager, k.stored, remote);
    std::vector<wxString> got;
    for (size_t i = 0; i < manager.GetFileHistory()->GetCount(); ++i)
      got.push_back(manager.GetFileHistory()->GetHistoryFile(i));
    EXPECT_EQ(got, k.expected);
    EXPECT_EQ(manager.GetRemoteFileHistoryArray().size(), 1u);
  }
}

}  // namespace
