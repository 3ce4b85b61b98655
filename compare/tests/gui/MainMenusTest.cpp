// The compare program's menu bar under Xvfb: the eight menus of the default MenuConfig.xml
// with labels and keys from commands.xml, the accelerators, where commands end (the catch-all,
// never the application object), the coded theme and toolbar ranges, the refresh request,
// the update rules applied to real items, the filter for a focused modeless dialog, the
// per-frame print items that follow the session's mode, Mode > Text Compare and File > Exit.
// With TW_SHOT_DIR set, an open menu is saved as a PNG.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/evtloop.h>
#include <wx/filename.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/translation.h>
#include <wx/uiaction.h>

#include "CTextModes.h"
#include "MainWindowFixture.h"
#include "QmTest.h"
#include "TwinlensXFrame.h"
#include "commandid.h"
#include "AuiManager.h"
#include "korContainers.h"
#include "korCommandEvent.h"
#include "twConfig.h"
#include "twEvents.h"
#include "twMDIChildFrame.h"
#include "twMessages.h"
#include "twSessionDetails.h"
#include "twStartupFiles.h"
#include "twTextSessionRun.h"
#include "twTextViewParts.h"
#include "twxCommandsXMLWriter.h"
#include "twxComboBox.h"
#include "utils.h"

namespace {

void MenusPause(int ms) { qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(ms)); }

// Types keys through the display server and waits until the program has handled them: a key
// arrives late on a busy machine, and its last release comes after its press was handled.
class KeyTyper : public wxEventFilter {
 public:
  KeyTyper() { wxEvtHandler::AddFilter(this); }
  ~KeyTyper() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent& event) override {
    if (event.GetEventType() == wxEVT_KEY_UP) ++releases_;
    return Event_Skip;
  }
  // The key and, with a modifier, the modifier's own release.
  void Char(int key, int modifiers = wxMOD_NONE) {
    const int before = releases_;
    sim_.Char(key, modifiers);
    qmtest::RunLoopUntil([this, before, modifiers] { return releases_ >= before + (modifiers ? 2 : 1); },
                         std::chrono::milliseconds(5000));
  }

 private:
  wxUIActionSimulator sim_;
  int releases_ = 0;
};

// The labels of a menu's items in order ("-" for a separator).
std::vector<wxString> Labels(wxMenu* menu) {
  std::vector<wxString> labels;
  for (wxMenuItem* item : menu->GetMenuItems()) labels.push_back(item->IsSeparator() ? wxString("-") : item->GetItemLabelText());
  return labels;
}

bool Has(const std::vector<wxString>& labels, const char* label) {
  return std::find(labels.begin(), labels.end(), label) != labels.end();
}

class MainMenus : public twtest::ShownMainWindow {
 protected:
  void SetUp() override {
    twConfig::SetupPaths("", "");
    twConfig* config = twConfig::Instance();
    InitCommandStrings();
    bool firstRun = false;
    ASSERT_TRUE(CheckForPrerequisites(*config, firstRun));
    previousParts_ = twSetSessionParts(twSessionParts{});
    if (Live()) {
      twInstallTextSessionParts();
      twInstallTextSessionRun();
    }
    previousHandler_ = twSetMessageHandler([](const wxString&, const wxString&) {});
    main_ = TwinlensXFrame::GetInstance();
    main_->SetSize(0, 0, 1200, 700);
    main_->Show();
    qmtest::RunLoopUntil([this] { return main_->IsShownOnScreen(); }, std::chrono::milliseconds(5000));
    MenusPause(200);
    wxActivateEvent active(wxEVT_ACTIVATE, true);
    main_->OnActivate(active);
  }
  void TearDown() override {
    ShownMainWindow::TearDown();
    // The next window starts as on a first run: no stored place, layout or XML files.
    wxFileName::Rmdir(GetTwxUserDirectoryPath(), wxPATH_RMDIR_RECURSIVE);
  }
  virtual bool Live() const { return false; }
  wxMenu* Menu(const wxString& title) const {
    const int at = main_->GetMenuBar()->FindMenu(title);
    return at == wxNOT_FOUND ? nullptr : main_->GetMenuBar()->GetMenu(static_cast<size_t>(at));
  }
  // An update request for id as the toolkit sends it to the window.
  wxUpdateUIEvent Update(int id) const {
    wxUpdateUIEvent e(id);
    e.SetEventObject(main_);
    main_->ProcessWindowEvent(e);
    return e;
  }
};

// A session tab with the program's real panes and run.
class MainMenusLive : public MainMenus {
  bool Live() const override { return true; }
};

}  // namespace

TEST_F(MainMenus, DefaultMenusWithLabelsAndKeysFromCommandsXml) {
  // The file the program wrote is well-formed XML.
  EXPECT_EQ(qmtest::Run({"xmllint", "--noout", GetMenuConfigXmlPath().ToStdString()}).exitCode, 0);
  wxMenuBar* bar = main_->GetMenuBar();
  ASSERT_NE(bar, nullptr);
  std::vector<wxString> titles;
  for (size_t i = 0; i < bar->GetMenuCount(); ++i) titles.push_back(bar->GetMenuLabelText(i));
  EXPECT_EQ(titles, (std::vector<wxString>{"File", "Edit", "View", "Mode", "Options", "Merge", "Layout", "Help"}));
  // Label, tab, key of the GNOME key map; the menu text of the command table where it has one.
  EXPECT_EQ(bar->FindItem(ID_EDIT_NEXT_DIFFERENCE)->GetItemLabel(), "Go To &Next Difference\tF3");
  EXPECT_EQ(bar->FindItem(ID_FILE_PRINT_RESULT)->GetItemLabel(), "&Print Result\tCtrl+P");
  EXPECT_TRUE(bar->FindItem(ID_MODE_TEXT_MODE)->IsCheckable());
  EXPECT_FALSE(bar->FindItem(ID_FILE_OPEN_FIRST)->IsCheckable());
  // File keeps Exit, last after a separator.
  const std::vector<wxString> file = Labels(Menu("File"));
  ASSERT_GE(file.size(), 2u);
  EXPECT_EQ(file.back(), "Exit");
  EXPECT_EQ(file[file.size() - 2], "-");
  // Edit ends with Preferences, after a separator: the window's menus are the only way to it.
  const std::vector<wxString> edit = Labels(Menu("Edit"));
  ASSERT_GE(edit.size(), 2u);
  EXPECT_EQ(edit.back(), "Preferences...");
  EXPECT_EQ(edit[edit.size() - 2], "-");
  ASSERT_NE(bar->FindItem(ID_EDIT_PREFERENCES), nullptr);
  // The accelerators of commands.xml: F3 steps to the next difference.
  const std::list<twAccelEntry>& accels = main_->GetAccelList();
  EXPECT_NE(std::find(accels.begin(), accels.end(), twAccelEntry{0, WXK_F3, ID_EDIT_NEXT_DIFFERENCE}), accels.end());
  EXPECT_NE(std::find(accels.begin(), accels.end(), twAccelEntry{wxACCEL_CTRL, 'P', ID_FILE_PRINT_RESULT}), accels.end());
  EXPECT_EQ(main_->GetMenuIndex("View"), 2);
  EXPECT_EQ(main_->GetMenuIndex("Nowhere"), -1);

  if (const char* dir = std::getenv("TW_SHOT_DIR")) {
    // Opens the Edit menu as a user would and keeps the screen.
    qmtest::Run({"xdotool", "mousemove", "58", "12", "click", "1"});
    MenusPause(800);
    qmtest::Run({"import", "-window", "root", std::string(dir) + "/menu-edit.png"});
    qmtest::Run({"xdotool", "key", "Escape"});
    MenusPause(200);
  }
}

TEST_F(MainMenus, CommandsXmlJustWrittenGivesWhatItsFileGives) {
  // The window took the commands.xml written at this start without parsing it back; parsed
  // (once a comment changes its bytes), the same file gives the same tables and accelerators.
  const std::map<wxString, wxString> commands = main_->GetMenuCommandTable();
  const std::list<twAccelEntry> accels = main_->GetAccelList();
  const std::string path = GetCommandsXmlPath().ToStdString();
  ASSERT_NE(twxCommandsXMLWriter::WrittenEntries(GetCommandsXmlPath()), nullptr);
  qmtest::WriteFile(path, qmtest::ReadFile(path) + "<!-- -->\n");
  ASSERT_EQ(twxCommandsXMLWriter::WrittenEntries(GetCommandsXmlPath()), nullptr);
  main_->ResetMenuBar();
  EXPECT_EQ(main_->GetMenuCommandTable(), commands);
  EXPECT_EQ(main_->GetAccelList(), accels);
  EXPECT_GT(accels.size(), 50u);
}

TEST_F(MainMenus, CustomLabelsOfCommandsXmlAndAMissingMenuFile) {
  // A custom label replaces the label; a commands.xml that does not parse keeps the labels.
  const wxString commands = GetCommandsXmlPath();
  qmtest::WriteFile(commands.ToStdString(),
                    "<?xml version=\"1.0\"?>\n<Commands>\n"
                    "<Command Name=\"ID_FILE_OPEN_FIRST\" CustomLabel=\"Left side...\" ShortcutKey=\"Alt+1::::\"/>\n"
                    "<Command Name=\"NO_SUCH_COMMAND\" CustomLabel=\"x\" ShortcutKey=\"Alt+2::::\"/>\n"
                    "</Commands>\n");
  main_->ResetMenuBar();
  wxMenuBar* bar = main_->GetMenuBar();
  EXPECT_EQ(bar->FindItem(ID_FILE_OPEN_FIRST)->GetItemLabelText(), "Left side...");
  EXPECT_EQ(main_->GetAccelList(), (std::list<twAccelEntry>{{wxACCEL_ALT, '1', ID_FILE_OPEN_FIRST}}));

  qmtest::WriteFile(commands.ToStdString(), "<Commands><Command Name=");
  qmtest::WriteFile(GetMenuConfigXmlPath().ToStdString(), "not xml");
  main_->ResetMenuBar();
  EXPECT_TRUE(main_->GetAccelList().empty());
  ASSERT_NE(main_->GetMenuBar(), nullptr);
  EXPECT_EQ(main_->GetMenuBar()->GetMenuCount(), 0u);  // an empty menu bar, and no crash
}

TEST_F(MainMenus, CommandsEndInTheWindowAndTheCodedRangesAreTheirs) {
  int reachedApp = 0;
  auto counter = [&reachedApp](wxCommandEvent& e) {
    ++reachedApp;
    e.Skip();
  };
  wxTheApp->Bind(wxEVT_MENU, counter);
  for (int id : {30286, 30056, int(ID_EDIT_NEXT_DIFFERENCE_CHARACTERS), 30045}) {
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(main_);
    EXPECT_TRUE(main_->ProcessWindowEvent(command)) << id;
  }
  wxTheApp->Unbind(wxEVT_MENU, counter);
  EXPECT_EQ(reachedApp, 0);

  // Theme items get a check state from their own rule; the neighbours fall to the default
  // rule (enabled, no check). Toolbar items are set on the menu itself, never on the event.
  for (int id : {30287, 30307}) EXPECT_TRUE(Update(id).GetSetChecked()) << id;
  for (int id : {30286, 30308}) {
    const wxUpdateUIEvent e = Update(id);
    EXPECT_FALSE(e.GetSetChecked()) << id;
    EXPECT_TRUE(e.GetSetEnabled() && e.GetEnabled()) << id;
  }
  for (int id : {30790, 30800}) EXPECT_FALSE(Update(id).GetSetEnabled()) << id;
  EXPECT_TRUE(Update(30801).GetSetEnabled());
}

TEST_F(MainMenus, RefreshRequestOfAnyIdReachesTheSession) {
  twMDIChildFrame* tab = main_->GetActiveSessionTab();
  ASSERT_NE(tab, nullptr);
  int goClicks = 0;
  tab->Bind(wxEVT_TOOL, [&goClicks](wxCommandEvent&) { ++goClicks; }, 11305);
  main_->GetEventHandler()->QueueEvent(new kor::korCommandEvent(twxEVT_VIEW_REFRESH, 4711));
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return goClicks == 1; }, std::chrono::milliseconds(3000)));
  wxCommandEvent menu(wxEVT_MENU, ID_VIEW_REFRESH);
  main_->ProcessWindowEvent(menu);
  EXPECT_EQ(goClicks, 2);
}

TEST_F(MainMenus, UpdateRulesOnTheItemsAndAFocusedModelessDialog) {
  twMDIChildFrame* tab = main_->GetActiveSessionTab();
  ASSERT_NE(tab, nullptr);
  EXPECT_TRUE(Update(ID_FILE_OPEN_FIRST).GetEnabled());
  EXPECT_FALSE(Update(ID_EDIT_NEXT_DIFFERENCE).GetEnabled());  // nothing compared yet
  EXPECT_TRUE(Update(ID_MODE_TEXT_MODE).GetChecked());
  tab->GetSessionDetails()->m_nShowMode = 1;
  tab->enableGotoNext(1);
  EXPECT_FALSE(Update(ID_EDIT_NEXT_DIFFERENCE).GetEnabled());
  tab->GetSessionDetails()->m_nShowMode = 0;
  EXPECT_TRUE(Update(ID_EDIT_NEXT_DIFFERENCE).GetEnabled());

  // A modeless dialog with a text field takes the focus.
  auto* dialog = new wxDialog(main_, wxID_ANY, "Find", wxDefaultPosition, wxSize(300, 120));
  auto* field = new wxTextCtrl(dialog, wxID_ANY, "copied words");
  dialog->Show();
  field->SetFocus();
  qmtest::RunLoopUntil([field] { return wxWindow::FindFocus() == field; }, std::chrono::milliseconds(3000));
  wxActivateEvent inactive(wxEVT_ACTIVATE, false);
  main_->OnActivate(inactive);
  ASSERT_EQ(wxWindow::FindFocus(), field);
  for (int id : {int(ID_FILE_OPEN_FIRST), int(ID_FILE_SAVE_RESULT), int(ID_EDIT_FIND), int(wxID_OPEN), int(wxID_SAVE), int(wxID_FIND)}) {
    const wxUpdateUIEvent e = Update(id);
    EXPECT_TRUE(e.GetSetEnabled() && !e.GetEnabled()) << id;
  }
  // Copy is left to the focused field: the window does not take it.
  wxCommandEvent copy(wxEVT_MENU, wxID_COPY);
  EXPECT_FALSE(main_->ProcessWindowEvent(copy));
  field->SelectAll();
  field->Copy();
  wxString pasted;
  auto* other = new wxTextCtrl(dialog, wxID_ANY, "");
  other->Paste();
  EXPECT_EQ(other->GetValue(), "copied words");
  dialog->Destroy();
  wxActivateEvent active(wxEVT_ACTIVATE, true);
  main_->OnActivate(active);
  EXPECT_TRUE(Update(ID_FILE_OPEN_FIRST).GetEnabled());
}

// The output and places items are checked by the panes of their translated names, and follow
// the names when another language's translations take over and when they are dropped again.
TEST_F(MainMenus, PaneItemsFollowTheTranslatedPaneNames) {
  ASSERT_TRUE(qmtest::HaveProgram("msgfmt"));
  const std::string dir = qmtest::MakeTempDir("mo");
  const std::string folder = dir + "/fr/LC_MESSAGES";
  ASSERT_EQ(qmtest::Run({"mkdir", "-p", folder}).exitCode, 0);
  qmtest::WriteFile(dir + "/panes.po",
                    "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                    "msgid \"Output Window\"\nmsgstr \"Sortie\"\n\n"
                    "msgid \"Places & Sessions\"\nmsgstr \"Lieux\"\n");
  ASSERT_EQ(qmtest::Run({"msgfmt", "-o", folder + "/panes.mo", dir + "/panes.po"}).exitCode, 0);
  wxFileTranslationsLoader::AddCatalogLookupPathPrefix(dir);

  kor::AuiManager* aui = main_->GetAuiManager();
  auto checked = [this](int id) { return Update(id).GetChecked(); };
  ASSERT_TRUE(aui->GetPane("Output Window").IsOk());
  aui->GetPane("Output Window").Show();
  EXPECT_TRUE(checked(ID_VIEW_OUTPUT_WINDOW));
  EXPECT_FALSE(checked(ID_VIEW_WORKSPACE_MANAGER));  // the window makes no places pane
  aui->AddPane(new wxPanel(main_), wxAuiPaneInfo().Name("Places & Sessions").Left());
  EXPECT_TRUE(checked(ID_VIEW_WORKSPACE_MANAGER));
  aui->GetPane("Places & Sessions").Hide();
  EXPECT_FALSE(checked(ID_VIEW_WORKSPACE_MANAGER));
  aui->GetPane("Places & Sessions").Show();

  // In French the English names are no pane's; a pane of the French name is the places pane.
  auto* french = new wxTranslations;
  french->SetLanguage("fr");
  ASSERT_TRUE(french->AddCatalog("panes"));
  wxTranslations::Set(french);
  EXPECT_FALSE(checked(ID_VIEW_OUTPUT_WINDOW));
  EXPECT_FALSE(checked(ID_VIEW_WORKSPACE_MANAGER));
  aui->AddPane(new wxPanel(main_), wxAuiPaneInfo().Name("Lieux").Right());
  EXPECT_TRUE(checked(ID_VIEW_WORKSPACE_MANAGER));

  // Without translations the English names apply again.
  aui->GetPane("Places & Sessions").Hide();
  wxTranslations::Set(nullptr);
  EXPECT_TRUE(checked(ID_VIEW_OUTPUT_WINDOW));
  EXPECT_FALSE(checked(ID_VIEW_WORKSPACE_MANAGER));
  aui->GetPane("Places & Sessions").Show();
  EXPECT_TRUE(checked(ID_VIEW_WORKSPACE_MANAGER));
}

TEST_F(MainMenus, ThirdFramePrintItemsFollowTheActiveSession) {
  auto fileLabels = [this] { return Labels(Menu("File")); };
  ASSERT_EQ(main_->GetActiveSessionTab()->GetCompareMode(), 3);
  EXPECT_FALSE(Has(fileLabels(), "Preview Third"));
  EXPECT_FALSE(Has(fileLabels(), "Print Third"));
  main_->NewSessionTextMode(4);
  MenusPause(100);
  ASSERT_EQ(main_->GetActiveSessionTab()->GetCompareMode(), 4);
  const std::vector<wxString> threeWay = fileLabels();
  const auto printResult = std::find(threeWay.begin(), threeWay.end(), "Print Result");
  ASSERT_NE(printResult, threeWay.end());
  EXPECT_EQ(std::vector<wxString>(printResult, printResult + 7),
            (std::vector<wxString>{"Print Result", "Preview First", "Preview Second", "Preview Third", "Print First",
                                   "Print Second", "Print Third"}));
  // Back to the two-way tab, and over again.
  main_->GetNotebook()->SetSelection(0);
  MenusPause(100);
  EXPECT_EQ(main_->GetActiveSessionTab()->GetCompareMode(), 3);
  EXPECT_FALSE(Has(fileLabels(), "Preview Third"));
  EXPECT_FALSE(Has(fileLabels(), "Print Third"));
  EXPECT_TRUE(Has(fileLabels(), "Print Second"));
  main_->GetNotebook()->SetSelection(1);
  MenusPause(100);
  EXPECT_EQ(fileLabels(), threeWay);
  // The default Options menu, after passes for text sessions: its separators stand at 5 and 7.
  const std::vector<wxString> options = Labels(Menu("Options"));
  ASSERT_EQ(options.size(), 9u);
  EXPECT_EQ(options[5], "-");
  EXPECT_EQ(options[7], "-");
  EXPECT_EQ(std::count(options.begin(), options.end(), "-"), 2);
  // The mode items follow the tab once the switch is over.
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return main_->GetMenuBar()->FindItem(ID_MODE_TEXT_MODE_THREE_WAY)->IsChecked(); },
                                   std::chrono::milliseconds(2000)));
}

TEST_F(MainMenusLive, TextCompareKeepsThePathAndFocusesItsBox) {
  twMDIChildFrame* tab = main_->GetActiveSessionTab();
  CTextModes* c = tab ? CTextModes::Of(tab) : nullptr;
  ASSERT_NE(c, nullptr);
  c->SetWindowTextC(1, "/usr/share/common-licenses/GPL-3");
  main_->UpdateCompareModePage(0);
  EXPECT_FALSE(main_->GetMenuBar()->FindItem(ID_MODE_TEXT_MODE)->IsChecked());
  wxCommandEvent mode(wxEVT_MENU, ID_MODE_TEXT_MODE);
  main_->ProcessWindowEvent(mode);
  MenusPause(200);
  EXPECT_EQ(c->GetFileCombo(1)->GetValue(), "/usr/share/common-licenses/GPL-3");
  wxWindow* focus = wxWindow::FindFocus();
  bool inCombo = false;
  for (wxWindow* w = focus; w; w = w->GetParent()) inCombo = inCombo || w == c->GetFileCombo(1);
  EXPECT_TRUE(inCombo);
  EXPECT_TRUE(main_->GetMenuBar()->FindItem(ID_MODE_TEXT_MODE)->IsChecked());
}

TEST_F(MainMenusLive, AFinishedSessionLeavesTheProgramIdleAndExitEndsIt) {
  const wxString a = "/usr/share/common-licenses/LGPL-2", b = "/usr/share/common-licenses/LGPL-2.1";
  if (!wxFileExists(a) || !wxFileExists(b)) GTEST_SKIP() << "no LGPL texts";
  twMDIChildFrame* tab = main_->GetActiveSessionTab();
  CTextModes* c = CTextModes::Of(tab);
  ASSERT_NE(c, nullptr);
  c->LoadFileText(1, a, true);
  c->LoadFileText(2, b, true);
  c->SetWindowTextC(1, a);
  c->SetWindowTextC(2, b);
  tab->SetGoButtonState(2, false);
  wxCommandEvent go(wxEVT_MENU, ID_VIEW_GO);
  main_->ProcessWindowEvent(go);
  auto* run = dynamic_cast<twTextSessionRun*>(tab->GetRun());
  ASSERT_NE(run, nullptr);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return tab->GetGoState() == 4 && !run->IsRunning(); },
                                   std::chrono::milliseconds(60000)));
  MenusPause(500);
  // Idle with a finished result: the update rules and timers cost next to nothing.
  auto cpu = [] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  };
  // Ten seconds of the toolkit's own loop (idle work runs when the queue empties, as in the
  // program, not at the test helper's polling rate).
  const double before = cpu();
  {
    wxGUIEventLoop loop;
    wxTimer stop;
    stop.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    stop.StartOnce(10000);
    loop.Run();
  }
  std::printf("idle CPU with a finished session: %.3f s over 10 s\n", cpu() - before);
  EXPECT_LT(cpu() - before, 0.2) << "over 2 % of one core while idle";

  // The accelerator of Next Difference, typed as a user would, steps to the next difference.
  ASSERT_TRUE(tab->IsGotoNextEnabled());
  const int startLine = c->m_nActiveLine12;
  const wxPoint over = main_->GetScreenPosition() + wxPoint(400, 300);
  qmtest::Run({"xdotool", "mousemove", std::to_string(over.x), std::to_string(over.y)});
  c->GetFileCombo(1)->SetFocus();
  MenusPause(200);
  qmtest::Run({"xdotool", "key", "F3"});
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return c->m_nActiveLine12 > startLine; }, std::chrono::milliseconds(3000)))
      << "active line " << c->m_nActiveLine12 << " before " << startLine;
  const int first = c->m_nActiveLine12;
  qmtest::Run({"xdotool", "key", "F3"});
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return c->m_nActiveLine12 > first; }, std::chrono::milliseconds(3000)));

  if (const char* dir = std::getenv("TW_SHOT_DIR")) {
    MenusPause(300);
    qmtest::Run({"import", "-window", "root", std::string(dir) + "/menu-stepped.png"});
  }

  // File > Exit ends the program through the window's close.
  wxCommandEvent exit(wxEVT_MENU, ID_FILE_EXIT);
  main_->ProcessWindowEvent(exit);
  EXPECT_TRUE(qmtest::RunLoopUntil([] { return TwinlensXFrame::Existing() == nullptr; }, std::chrono::milliseconds(8000)));
}

// The accelerators of Cut, Copy and Paste are the keys of the path boxes too.
TEST_F(MainMenusLive, ClipboardKeysInAPathBoxStayWithTheBox) {
  twMDIChildFrame* tab = main_->GetActiveSessionTab();
  CTextModes* c = tab ? CTextModes::Of(tab) : nullptr;
  ASSERT_NE(c, nullptr);
  twxComboBox* combo = c->GetFileCombo(1);
  c->SetWindowTextC(1, "/tmp/left side.txt");
  combo->SetFocus();
  combo->SelectAll();
  qmtest::RunLoopUntil([combo] { return wxWindow::FindFocus() == combo; }, std::chrono::milliseconds(3000));
  MenusPause(200);
  KeyTyper keys;
  keys.Char('c', wxMOD_CONTROL);
  MenusPause(300);
  combo->ChangeValue("");
  combo->SetFocus();
  keys.Char('v', wxMOD_CONTROL);
  MenusPause(300);
  EXPECT_EQ(combo->GetValue(), "/tmp/left side.txt");
  // Cut leaves the box empty and the text on the clipboard.
  combo->SelectAll();
  keys.Char('x', wxMOD_CONTROL);
  MenusPause(300);
  EXPECT_EQ(combo->GetValue(), "");
  keys.Char('v', wxMOD_CONTROL);
  MenusPause(300);
  EXPECT_EQ(combo->GetValue(), "/tmp/left side.txt");
}
