// The main window's View and Merge commands under Xvfb: a theme item makes its theme current,
// re-themes the panes and is remembered; the icon size and Show All commands on real toolbars;
// the Merge menu taken off for a binary session and put back for a text one, its items named
// after the active frames and the accept items each kind of session uses; Preferences applied
// with and without a change; the Help pages in a stand-in browser; the refused merge into a
// compressed file; the posted close request.
// With TW_SHOT_DIR set the screens before and after the theme change are saved as PNGs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <list>
#include <memory>

#include <wx/menu.h>

#include "AuiManager.h"
#include "CTextModes.h"
#include "MainWindowFixture.h"
#include "PanesProbe.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "Theme.h"
#include "ThemeLibrary.h"
#include "ToolbarManager.h"
#include "TwinlensXFrame.h"
#include "commandid.h"
#include "CommandObject.h"
#include "twAppHelpers.h"
#include "twBmpProvider.h"
#include "twConfig.h"
#include "twEditViewCommands.h"
#include "twMDIChildFrame.h"
#include "twMessages.h"
#include "twSessionDetails.h"
#include "twWindowCommands.h"
#include "twMergeMenu.h"
#include "twSessionPaneHost.h"
#include "twTextSessionRun.h"

namespace {

// The condition never comes true, so the loop runs for the full time and handles events meanwhile,
// which a plain sleep would not do.
void WcPause(int ms) { qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(ms)); }

// Does nothing, not even the pause, when the directory is not set. The result of the capture is
// dropped, so a failed `import` leaves the test's outcome alone.
void WcShot(const char* name) {
  const char* dir = std::getenv("TW_SHOT_DIR");
  if (!dir) return;
  WcPause(300);
  qmtest::Run({"import", "-window", "root", std::string(dir) + "/" + name + ".png"});
}

// ProcessEvent calls the handlers before it returns, so a test can check a command's direct
// effects on its next line. No menu has to be open, nor does the item have to exist in one.
void WcCommand(wxWindow* window, int id) {
  wxCommandEvent e(wxEVT_MENU, id);
  e.SetEventObject(window);
  window->GetEventHandler()->ProcessEvent(e);
}

// ---- The Merge menu on a menu bar of its own ----

class MergeMenu : public ::testing::Test {
 protected:
  // Three menus in the order File, Merge, Layout: the tests count on Merge at position 1. The
  // accept submenu starts with the two folder items, so a first text pass has something to remove.
  void SetUp() override {
    bar_ = new wxMenuBar;
    bar_->Append(new wxMenu, "&File");
    merge_ = new wxMenu;
    merge_->Append(ID_MERGE_FIRST_TO_SECOND, "Merge First To Second\tAlt+Right");
    merge_->Append(ID_MERGE_SECOND_TO_FIRST, "Merge Second To First\tAlt+Left");
    advanced_ = new wxMenu;
    advanced_->Append(ID_MERGE_FIRST_TO_SECOND_BEFORE, "Merge First To Second (Before The Block)");
    advanced_->Append(ID_MERGE_FIRST_TO_SECOND_AFTER, "Merge First To Second (After The Block)");
    advanced_->Append(ID_MERGE_SECOND_FIRST_TO_BEFORE, "Merge Second To First (Before The Block)");
    advanced_->Append(ID_MERGE_SECOND_FIRST_TO_AFTER, "Merge Second To First (After The Block)");
    merge_->AppendSubMenu(advanced_, "Advanced Merge");
    accept_ = new wxMenu;
    accept_->Append(ID_MERGE_ACCEPT_FROM_FIRST_TO_SECOND, "Accept from First To Second");
    accept_->Append(ID_MERGE_ACCEPT_FROM_SECOND_TO_FIRST, "Accept from Second To First");
    merge_->AppendSubMenu(accept_, "Accept All");
    bar_->Append(merge_, "&Merge");
    bar_->Append(new wxMenu, "&Layout");
  }
  // The bar deletes the menus attached to it, while one taken off belongs to nobody else here.
  // cached_ is therefore deleted by hand only when unattached, and this is checked before the bar
  // goes, since the bar would take an attached menu with it.
  void TearDown() override {
    if (cached_ && !cached_->IsAttached()) delete cached_;
    delete bar_;
  }
  // Runs one update for a session kind and active frame. The tests use modes 1 and 2 for folders
  // with two and three sides, 3 and 4 for text, 5 and 6 for binary, 7 for folder sync. The
  // callback stands for the menu file: it puts "Merge" at position 1 and knows no other title.
  void Pass(int mode, int frame) {
    twLoadMergeMenu(*bar_, cached_, mode, frame, [](const wxString& t) { return t == "Merge" ? 1 : -1; });
  }
  // Searches from the bar, so an item of a menu that is off the bar reads "(none)" too. The label
  // keeps its accelerator after the tab, which is why the expected texts contain "\tAlt+Right".
  wxString Label(int id) const {
    wxMenuItem* item = bar_->FindItem(id);
    return item ? item->GetItemLabel() : wxString("(none)");
  }
  // Reads the submenu itself rather than going through the bar, and keeps the items' order, so the
  // comparisons below check positions as well as presence.
  std::vector<int> AcceptIds() const {
    std::vector<int> ids;
    for (wxMenuItem* item : accept_->GetMenuItems()) ids.push_back(item->GetId());
    return ids;
  }
  std::vector<int> MergeIds() const {
    std::vector<int> ids;
    for (wxMenuItem* item : merge_->GetMenuItems()) ids.push_back(item->GetId());
    return ids;
  }

  wxMenuBar* bar_ = nullptr;
  wxMenu* merge_ = nullptr;
  wxMenu* advanced_ = nullptr;
  wxMenu* accept_ = nullptr;
  // Null until a pass takes the menu off; that pass stores the removed menu here, and a later one
  // puts the same object back.
  wxMenu* cached_ = nullptr;
};

}  // namespace

// The pointers are compared, not just the titles: a menu built anew would lose the items and
// labels that earlier passes had changed.
TEST_F(MergeMenu, BinaryPassTakesTheMenuOffAndTextPassPutsTheSameOneBack) {
  Pass(5, 1);
  EXPECT_EQ(bar_->FindMenu("Merge"), wxNOT_FOUND);
  EXPECT_EQ(cached_, merge_);
  EXPECT_EQ(bar_->GetMenuCount(), 2u);
  Pass(6, 1);  // already off: nothing more to take
  EXPECT_EQ(bar_->GetMenuCount(), 2u);
  Pass(3, 1);
  ASSERT_EQ(bar_->FindMenu("Merge"), 1);
  EXPECT_EQ(bar_->GetMenu(1), merge_);
  EXPECT_EQ(bar_->GetMenuLabelText(1), "Merge");
  EXPECT_EQ(bar_->GetMenuCount(), 3u);
}

// With -1 for the position there is no place to put the menu. It has to stay in cached_, both for
// a later pass and for TearDown, which deletes it from there.
TEST_F(MergeMenu, MenuFileWithoutAMergeMenuLeavesItOff) {
  Pass(5, 1);
  twLoadMergeMenu(*bar_, cached_, 3, 1, [](const wxString&) { return -1; });
  EXPECT_EQ(bar_->FindMenu("Merge"), wxNOT_FOUND);
  EXPECT_EQ(cached_, merge_);
}

TEST_F(MergeMenu, ThreeWayTextLabelsFollowTheActiveFrame) {
  // The steps share one menu, so each starts from the labels the previous one left. Frames 2 and 3
  // both give the Second/Third pair, and frame 1 gives First/Second. The last step changes to
  // two-way text with frame 3 still active and must return to First/Second.
  const struct {
    int mode, frame;
    const char* first;
    const char* back;
    const char* before;
  } steps[] = {
      {4, 1, "Merge First To Second\tAlt+Right", "Merge Second To First\tAlt+Left", "Merge First To Second (Before The Block)"},
      {4, 3, "Merge Second To Third\tAlt+Right", "Merge Third To Second\tAlt+Left", "Merge Second To Third (Before The Block)"},
      {4, 2, "Merge Second To Third\tAlt+Right", "Merge Third To Second\tAlt+Left", "Merge Second To Third (Before The Block)"},
      {4, 1, "Merge First To Second\tAlt+Right", "Merge Second To First\tAlt+Left", "Merge First To Second (Before The Block)"},
      {4, 3, "Merge Second To Third\tAlt+Right", "Merge Third To Second\tAlt+Left", "Merge Second To Third (Before The Block)"},
      {3, 3, "Merge First To Second\tAlt+Right", "Merge Second To First\tAlt+Left", "Merge First To Second (Before The Block)"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << "mode " << s.mode << " frame " << s.frame);
    Pass(s.mode, s.frame);
    EXPECT_EQ(Label(ID_MERGE_FIRST_TO_SECOND), s.first);
    EXPECT_EQ(Label(ID_MERGE_SECOND_TO_FIRST), s.back);
    EXPECT_EQ(Label(ID_MERGE_FIRST_TO_SECOND_BEFORE), s.before);
    // The submenu entry was added without an id of its own, so it is looked up by its label.
    EXPECT_TRUE(bar_->FindItem(merge_->FindItem("Advanced Merge"))->IsEnabled());
  }
}

// All passes work on the same menu, so each has to clear away what an earlier one added before its
// own items are right. The exact lists would show a leftover or a duplicate.
TEST_F(MergeMenu, EachKindOfSessionGetsItsAcceptItems) {
  // Text: the frame-accept items at the top, the folder ones gone.
  Pass(3, 1);
  EXPECT_EQ(AcceptIds(), (std::vector<int>{ID_MERGE_ACCEPT_ALL_FROM_LEFT_FRAME, ID_MERGE_ACCEPT_ALL_FROM_RIGHT_FRAME}));
  EXPECT_EQ(Label(ID_MERGE_ACCEPT_ALL_FROM_LEFT_FRAME), "Accept from Left Frame");
  EXPECT_EQ(Label(ID_MERGE_ACCEPT_ALL_FROM_RIGHT_FRAME), "Accept from Right Frame");
  // Folder: the frame-accept items go, the two-way folder ones come back; Advanced is off.
  Pass(1, 0);
  EXPECT_EQ(AcceptIds(), (std::vector<int>{ID_MERGE_ACCEPT_FROM_FIRST_TO_SECOND, ID_MERGE_ACCEPT_FROM_SECOND_TO_FIRST}));
  EXPECT_FALSE(bar_->FindItem(merge_->FindItem("Advanced Merge"))->IsEnabled());
  // 3-way folder: the third frame's merge items in the Merge menu and all six accept items.
  Pass(2, 0);
  EXPECT_EQ(AcceptIds(), (std::vector<int>{ID_MERGE_ACCEPT_FROM_FIRST_TO_SECOND, ID_MERGE_ACCEPT_FROM_FIRST_TO_THIRD,
                                           ID_MERGE_ACCEPT_FROM_SECOND_TO_FIRST, ID_MERGE_ACCEPT_FROM_SECOND_TO_THIRD,
                                           ID_MERGE_ACCEPT_FROM_THIRD_TO_FIRST, ID_MERGE_ACCEPT_FROM_THIRD_TO_SECOND}));
  // The four items for the third side belong between the two submenus, so "Accept All" stays last
  // in the menu.
  EXPECT_EQ(MergeIds(), (std::vector<int>{ID_MERGE_FIRST_TO_SECOND, ID_MERGE_SECOND_TO_FIRST, merge_->FindItem("Advanced Merge"),
                                          ID_MERGE_SECOND_TO_THIRD, ID_MERGE_THIRD_TO_SECOND, ID_MERGE_FIRST_TO_THIRD,
                                          ID_MERGE_THIRD_TO_FIRST, merge_->FindItem("Accept All")}));
  EXPECT_EQ(Label(ID_MERGE_THIRD_TO_FIRST), "Merge Third To First");
  // Folder sync: removals only; the labels stay as a 3-way text pass left them.
  Pass(4, 3);
  EXPECT_EQ(Label(ID_MERGE_FIRST_TO_SECOND), "Merge Second To Third\tAlt+Right");
  Pass(7, 0);
  EXPECT_EQ(AcceptIds(), std::vector<int>{});  // the text pass took the folder ones, this one the frame ones
  EXPECT_EQ(bar_->FindItem(ID_MERGE_SECOND_TO_THIRD), nullptr);
  EXPECT_EQ(Label(ID_MERGE_FIRST_TO_SECOND), "Merge Second To Third\tAlt+Right");
}

TEST_F(MergeMenu, DefaultMenuWithoutSubmenusIsOnlyRestored) {
  // Destroying the entries deletes their submenus as well. From here on accept_ and advanced_
  // point to deleted menus, so this test must not call AcceptIds.
  merge_->Destroy(merge_->FindItem("Accept All"));
  merge_->Destroy(merge_->FindItem("Advanced Merge"));
  Pass(4, 3);
  // With the submenus present, mode 4 and frame 3 would give "Merge Second To Third"; without them
  // the label is left as it was.
  EXPECT_EQ(Label(ID_MERGE_FIRST_TO_SECOND), "Merge First To Second\tAlt+Right");
  Pass(5, 1);
  Pass(4, 3);
  EXPECT_EQ(bar_->GetMenu(1), merge_);
  EXPECT_EQ(MergeIds(), (std::vector<int>{ID_MERGE_FIRST_TO_SECOND, ID_MERGE_SECOND_TO_FIRST}));
}

// ---- Themes and toolbars of the real main window ----

namespace {

// The main window as the toolbars' host.
class ToolbarHost : public twToolbarHost {
 public:
  explicit ToolbarHost(wxWindow* parent) : parent_(parent) {}
  wxWindow* GetToolbarParent() override { return parent_; }
  void SetMainAuiToolBar(wxAuiToolBar*) override {}
  void UpdateToolbarMenu() override {}

 private:
  wxWindow* parent_;
};

// Each test gets its own shown main window. It starts without a toolbar manager, and tests that
// need toolbars call AttachToolbars.
class WindowCommands : public twtest::ShownMainWindow {
 protected:
  void SetUp() override {
    // The theme library is set up before the window and released after it in TearDown, so it is
    // there for the window's whole life.
    korThemes::ThemeLibrary::Init(korThemes::Theme::MODE_COMPARE);
    korThemes::ThemeLibrary::Get()->LoadDefaultThemes(korThemes::ThemeLibrary::MIDNIGHT);
    ShowMainWindow(1200, 760, [](const wxString&, const wxString&) {});
    WcPause(200);
  }
  // The window lets go of the manager before the manager is deleted, and the bitmaps go after the
  // toolbars. The scale factor is static and would carry over into the next test, so it goes back
  // to 100.
  void TearDown() override {
    if (tb_) {
      main_->SetToolbarManager(nullptr);
      tb_.reset();
      twBmpProvider::DeInit();
      twAppHelpers::SetScaleFactor(100);
    }
    ShownMainWindow::TearDown();
    korThemes::ThemeLibrary::Done();
  }
  // The command table is made once and kept for the rest of the program, so it outlives each
  // manager built on it. The window receives the manager last, when the toolbars have been loaded,
  // created and displayed.
  void AttachToolbars() {
    InitCommandStrings();
    static const twCommandTableToolbarCommands* table = new twCommandTableToolbarCommands();
    // Takes the scale in force at this moment, so a test that wants another one sets it before
    // attaching.
    twBmpProvider::Init(twAppHelpers::GetScaleFactor());
    host_.reset(new ToolbarHost(main_));
    tb_.reset(new CToolbarManager(*table));
    tb_->SetConfigPath(twConfig::ConfigPath(true) + "ToolConfig.xml");
    tb_->SetDockingManager(main_->GetAuiManager());
    tb_->SetMainWindow(host_.get());
    tb_->LoadToolbars();
    tb_->CreateToolbars();
    tb_->DisplayToolbars();
    main_->SetToolbarManager(tb_.get());
  }
  int MainImageSize() { return tb_->GetToolImageSize(tb_->GetwxToolbarObj("Main")); }
  int ShownToolbars() {
    wxArrayString names;
    tb_->GetToolbarNames(names);
    int shown = 0;
    for (const wxString& name : names) shown += main_->GetAuiManager()->GetPane(name).IsShown();
    return shown;
  }

  std::unique_ptr<ToolbarHost> host_;
  std::unique_ptr<CToolbarManager> tb_;
};

}  // namespace

TEST_F(WindowCommands, ThirdThemeItemMakesItsThemeCurrentAndRethemesThePanes) {
  // A compared pair whose first row matches.
  const std::string dir = qmtest::MakeTempDir("theme");
  qmtest::WriteFile(dir + "/a", "same line\nleft only\n");
  qmtest::WriteFile(dir + "/b", "same line\nright only\n");
  twMDIChildFrame* tab = main_->GetActiveSessionTab();
  ASSERT_NE(tab, nullptr);
  CTextModes* text = CTextModes::Of(tab);
  ASSERT_NE(text, nullptr);
  for (int side : {1, 2}) {
    const wxString path = wxString::FromUTF8(dir + (side == 1 ? "/a" : "/b"));
    text->LoadFileText(side, path, true);
    text->SetWindowTextC(side, path);
  }
  tab->SetGoButtonState(2, false);
  wxCommandEvent go(wxEVT_TOOL, 11305);
  tab->GetEventHandler()->ProcessEvent(go);
  // The tool event only starts the comparison; the run goes on beside the event loop, which has to
  // turn until it ends.
  auto* run = dynamic_cast<twTextSessionRun*>(tab->GetRun());
  ASSERT_NE(run, nullptr);
  // Waits for the status field as well as the run, because the pixels are read next and the
  // session must have finished showing its result.
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return !run->IsRunning() && Field(4) != "Progress"; }, std::chrono::milliseconds(30000)));
  CListCtrlText3Ex* pane = text->GetPaneHost()->GetList(twROLE_PANE1);
  ASSERT_NE(pane, nullptr);
  // Forces a repaint and gives it time to reach the screen, then reads one real screen pixel. The
  // position is worked out anew on each call.
  auto probe = [&] {
    pane->Refresh();
    pane->Update();
    qmtest::Settle(100);
    const wxSize cs = pane->GetClientSize();
    qmtest::Shot shot(wxRect(pane->ClientToScreen(wxPoint(0, 0)), cs));
    // Half a line height down is the middle of the first row, the one that matches. Three quarters
    // across lies to the right of the short text "same line", so the pixel shows the row's
    // background rather than a letter.
    return shot.At(cs.x * 3 / 4, pane->GetLineHeight() / 2);
  };

  korThemes::ThemeLibrary* library = korThemes::ThemeLibrary::Get();
  // The command below uses the first theme's id plus 2, which is the third entry, so at least
  // three themes are needed.
  ASSERT_GE(library->size(), 3u);
  const wxColour before = panetest::PanesThemeColours().match;
  EXPECT_TRUE(probe().Near(before, 4));
  WcShot("theme-before");

  WcCommand(main_, ID_VIEW_THEMES_FIRST_THEME + 2);
  const auto third = std::next(library->begin(), 2);
  EXPECT_EQ(library->GetCurrentIterator(), third);
  EXPECT_EQ(twConfig::Instance()->selectedTheme_, wxString::FromUTF8((*third)->name_));
  const wxColour after = panetest::PanesThemeColours().match;
  // If both themes had the same match colour, the pixel check after it would pass without any
  // repaint.
  ASSERT_NE(before, after);
  EXPECT_TRUE(probe().Near(after, 4));
  WcShot("theme-after");

  // An item past the end of the list changes nothing.
  WcCommand(main_, ID_VIEW_THEMES_LAST_THEME);
  // The last theme id lies beyond the loaded themes, so neither the current theme nor the
  // remembered name may move.
  EXPECT_EQ(library->GetCurrentIterator(), third);
  EXPECT_EQ(twConfig::Instance()->selectedTheme_, wxString::FromUTF8((*third)->name_));
}

TEST_F(WindowCommands, IconSizesFollowTheScaleAndShowAllTogglesEveryToolbar) {
  // Without toolbars the commands do nothing.
  WcCommand(main_, ID_VIEW_TOOLBAR_LARGE_SIZE);
  WcCommand(main_, ID_VIEW_TOOLBAR_SHOWALLTOOLBARS);

  // The expected size is 16 for small and 32 for large, times the scale: large at 200% is 32 * 200
  // / 100 = 64. The ID_TOOLBAR_ commands must give the same sizes as the View menu's.
  const struct {
    unsigned scale;
    int id;
    int size;
  } sizes[] = {{100, ID_VIEW_TOOLBAR_SMALL_SIZE, 16}, {100, ID_VIEW_TOOLBAR_LARGE_SIZE, 32},
               {100, ID_TOOLBAR_SMALL_SIZE, 16},      {200, ID_VIEW_TOOLBAR_SMALL_SIZE, 32},
               {200, ID_TOOLBAR_LARGE_SIZE, 64}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(testing::Message() << s.scale << "% command " << s.id);
    twAppHelpers::SetScaleFactor(s.scale);
    // Attached once, in the first round, after the scale is set. The 200% rounds therefore test a
    // scale that changes under existing toolbars.
    if (!tb_) AttachToolbars();
    WcCommand(main_, s.id);
    EXPECT_EQ(MainImageSize(), s.size);
  }
  twAppHelpers::SetScaleFactor(100);
  WcCommand(main_, ID_VIEW_TOOLBAR_SMALL_SIZE);

  wxArrayString names;
  tb_->GetToolbarNames(names);
  // With a single toolbar, hiding one would mean hiding all, and the mixed state at the end could
  // not be told apart.
  ASSERT_GE(names.size(), 2u);
  tb_->ShowAllToolbars(true);
  ASSERT_EQ(ShownToolbars(), static_cast<int>(names.size()));
  WcCommand(main_, ID_VIEW_TOOLBAR_SHOWALLTOOLBARS);
  EXPECT_EQ(ShownToolbars(), 0);
  WcCommand(main_, ID_CFGMENU_SHOWALL);
  EXPECT_EQ(ShownToolbars(), static_cast<int>(names.size()));
  // One toolbar hidden and the rest shown counts as "not all shown", so the command shows them
  // all. It hides them only from the state where none is hidden.
  tb_->ShowToolbar(names[0], false);
  WcCommand(main_, ID_VIEW_TOOLBAR_SHOWALLTOOLBARS);
  EXPECT_EQ(ShownToolbars(), static_cast<int>(names.size()));
}

// ---- Preferences, the Help pages, merges of folder sessions and the close request ----

namespace {

// The Preferences dialog stand-in: showing it applies, with or without a change.
class FakePreferences : public twPreferencesDialog {
 public:
  // The dialog stays once made: it reads `changed` each time it is applied.
  FakePreferences(TwinlensXFrame& frame, const bool& changed) : frame_(frame), changed_(changed) {}
  void SetSession(twMDIChildFrame*, int) override {}
  void LoadConfig() override {}
  void LoadOnInit() override {}
  // Applies at once, so the effects of the Preferences command are there when WcCommand returns.
  void ShowAndRaise() override { frame_.ComittConfigurationChanges(changed_, false); }

 private:
  TwinlensXFrame& frame_;
  const bool& changed_;
};

// Nanoseconds, so that two writes within one second differ: 2 s and 5 ns give 2000000005. The cast
// comes before the multiplication to keep it in 64 bits. A file that cannot be read gives -1.
int64_t WcModifiedNs(const wxString& path) {
  struct stat st;
  if (stat(path.fn_str(), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// Registers a shell script as the handler of web addresses; it writes each address it gets as
// a line of `record`.
std::string WcReadAll(const std::string& path) {
  // A file that does not exist yet reads as an empty string, which the wait for the first address
  // relies on.
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST_F(WindowCommands, PreferencesWithoutAChangeWriteNothingAndLineNumbersReachTheActiveSession) {
  twConfig* config = twConfig::Instance();
  // Writes out pending settings first; otherwise they could be saved during the command and look
  // like its doing.
  ASSERT_TRUE(config->Flush());
  const wxString files[] = {twConfig::MainFilePath(), twConfig::VolatileFilePath()};
  // Keeps the times noted next clearly apart from those of a later write.
  WcPause(50);
  const int64_t before[] = {WcModifiedNs(files[0]), WcModifiedNs(files[1])};
  ASSERT_GT(before[0], 0);
  bool changed = false;
  const twPreferencesMaker previous = twSetPreferencesMaker(
      [&](TwinlensXFrame& frame, twMDIChildFrame*) { return std::make_unique<FakePreferences>(frame, changed); });
  // Puts the previous maker back even when an ASSERT leaves the test early. The maker set here
  // refers to the local `changed` and must not be called after the test has ended.
  struct Restore {
    twPreferencesMaker maker;
    ~Restore() { twSetPreferencesMaker(maker); }
  } restore{previous};

  WcCommand(main_, ID_EDIT_PREFERENCES);
  EXPECT_EQ(WcModifiedNs(files[0]), before[0]);
  EXPECT_EQ(WcModifiedNs(files[1]), before[1]);

  // Two sessions; the second is active. "Show Line Numbers" switched off reaches only it.
  twMDIChildFrame* first = main_->GetActiveSessionTab();
  ASSERT_NE(first, nullptr);
  main_->NewSessionTextMode(3);
  WcPause(200);
  twMDIChildFrame* second = main_->GetActiveSessionTab();
  ASSERT_NE(second, first);
  // Both sessions start with line numbers on, so the 0 found later in the second can only come
  // from the applied preferences.
  ASSERT_EQ(first->GetSessionDetails()->m_bShowLineNumbers, 1);
  ASSERT_EQ(second->GetSessionDetails()->m_bShowLineNumbers, 1);
  const wxSize size = main_->GetSize();
  config->showLineNumbers_ = false;
  config->showTabs_ = true;
  config->tabStopValue_ = 5;
  changed = true;
  WcCommand(main_, ID_EDIT_PREFERENCES);
  // Each setting arrives in the details of the active session: showTabs_ as m_bShowSpaces, and the
  // tab stop as 5. The first session keeps its line numbers and its tab stop of 2.
  EXPECT_EQ(second->GetSessionDetails()->m_bShowLineNumbers, 0);
  EXPECT_EQ(second->GetSessionDetails()->m_bShowSpaces, 1);
  EXPECT_EQ(second->GetSessionDetails()->m_nTabStop, 5);
  EXPECT_EQ(first->GetSessionDetails()->m_bShowLineNumbers, 1);
  EXPECT_EQ(first->GetSessionDetails()->m_nTabStop, 2);
  EXPECT_NE(WcModifiedNs(files[0]), before[0]);  // saved this time
  EXPECT_EQ(main_->GetSize(), size);
  // The open sessions in page order.
  std::list<twMDIChildFrame*> open{nullptr};
  // The list goes in holding one null entry. The expected two sessions show that it is refilled,
  // not appended to.
  main_->GetOpenSessionList(open);
  EXPECT_EQ(open, (std::list<twMDIChildFrame*>{first, second}));
}

TEST_F(WindowCommands, HelpPagesOpenInTheBrowserUnlessUpdatesAreLocked) {
  const std::string record = qmtest::MakeTempDir("opened") + "/urls.txt";
  qmtest::RegisterStandInBrowser(record, true);
  // While updates are locked the update command must open nothing. It is sent before the forum
  // command, so the record may hold the forum address alone.
  twConfig::Instance()->lockUpdates_ = true;
  WcCommand(main_, ID_HELP_CHECK_FOR_UPDATES);
  WcCommand(main_, ID_HELP_USER_FORUMS_SUPPORT);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return !WcReadAll(record).empty(); }, std::chrono::milliseconds(10000)));
  WcPause(500);  // a second address would have come by now
  EXPECT_EQ(WcReadAll(record), std::string(kTwUserForumsUrl) + "\n");
  twConfig::Instance()->lockUpdates_ = false;
  WcCommand(main_, ID_HELP_CHECK_FOR_UPDATES);
  // The record grows by one line for each address, so the forum line stays first and the update
  // command adds the second.
  const std::string both = std::string(kTwUserForumsUrl) + "\n" + kTwOtherProductsUrl + "\n";
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return WcReadAll(record) == both; }, std::chrono::milliseconds(10000)))
      << WcReadAll(record);
}

TEST_F(WindowCommands, FolderMergeIntoACompressedFileIsRefused) {
  std::vector<wxString> messages;
  twSetMessageHandler([&](const wxString& text, const wxString&) { messages.push_back(text); });
  twMDIChildFrame* tab = main_->GetActiveSessionTab();
  ASSERT_NE(tab, nullptr);
  twSessionDetails* d = tab->GetSessionDetails();
  // The cases overwrite the session's mode and file names directly, without loading anything. The
  // mode is noted here so that the session can be put back before teardown.
  const int mode = d->m_nCompareMode;
  // The ending decides, in either letter case: "b.tar.bz2" and "B.GZ" are refused as targets,
  // while "b.tar.gz" is accepted although it also ends in ".gz". The direction of the command
  // chooses which side is the target.
  const struct {
    int sessionMode;
    const char* target;
    int command;
    bool refused;
  } cases[] = {
      {1, "/data/b.tar.bz2", ID_MERGE_FIRST_TO_SECOND, true},
      {1, "/data/B.GZ", ID_MERGE_ACCEPT_FROM_FIRST_TO_SECOND, true},
      {1, "/data/b.tar.gz", ID_MERGE_FIRST_TO_SECOND, false},
      {1, "/data/b.tar.bz2", ID_MERGE_SECOND_TO_FIRST, false},  // the first side is the target
      {3, "/data/b.tar.bz2", ID_MERGE_FIRST_TO_SECOND, false},  // text sessions merge nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    messages.clear();
    d->m_nCompareMode = c.sessionMode;
    d->m_bPath1Given = 1;
    d->m_szFileName1 = "/data/a";
    d->m_bPath2Given = 1;
    d->m_szFileName2 = c.target;
    WcCommand(main_, c.command);
    // The whole list is compared, so a message shown twice fails as well as one missing or one too
    // many.
    EXPECT_EQ(messages, c.refused ? std::vector<wxString>{"Target archive does not support merging."} : std::vector<wxString>{});
  }
  d->m_nCompareMode = mode;
  d->m_bPath1Given = d->m_bPath2Given = 0;
  d->m_szFileName1.clear();
  d->m_szFileName2.clear();
}

TEST_F(WindowCommands, PostedCloseRequestClosesTheWindowLikeItsCloseBox) {
  // Only queues the request. The window has to outlive this call and goes when the event loop
  // handles it.
  main_->TWxPostCloseEvent();
  EXPECT_EQ(TwinlensXFrame::Existing(), main_);  // queued, not yet handled
  EXPECT_TRUE(qmtest::RunLoopUntil([] { return TwinlensXFrame::Existing() == nullptr; }, std::chrono::milliseconds(8000)));
}

TEST_F(WindowCommands, PostedCloseRequestIsRefusedByASessionThatCannotClose) {
  // A session without its data cannot close its files: it refuses.
  main_->NewSessionTextMode(3);
  WcPause(200);
  twMDIChildFrame* refusing = main_->GetActiveSessionTab();
  ASSERT_NE(refusing, nullptr);
  refusing->DeleteSessionData();
  main_->TWxPostCloseEvent();
  // A fixed wait instead of a condition: the test shows that nothing happens, so the request needs
  // time to be handled.
  WcPause(800);
  // An ASSERT, because the next line uses main_, which would point to a deleted window if the
  // request had gone through.
  ASSERT_EQ(TwinlensXFrame::Existing(), main_);
  EXPECT_TRUE(main_->IsShown());
}

TEST_F(WindowCommands, ToggleBrowserMenuOffersTheFramesOfTextModesWithToolbars) {
  // One item for each frame: two for modes 3 and 5, three for mode 4. The folder modes 1, 2 and 7
  // get an empty menu even with toolbars attached.
  struct Case {
    int mode;
    size_t items;
  } const cases[] = {{3, 2}, {4, 3}, {5, 2}, {1, 0}, {2, 0}, {7, 0}};
  {
    wxMenu menu;
    main_->ShowToggleBrowserMenu(4, &menu, true);
    EXPECT_EQ(menu.GetMenuItemCount(), 0u) << "no toolbar manager: nothing";
  }
  AttachToolbars();
  for (const Case& c : cases) {
    wxMenu menu;
    main_->ShowToggleBrowserMenu(c.mode, &menu, true);
    // An ASSERT, since the loop below uses the item at each position without checking it for null.
    ASSERT_EQ(menu.GetMenuItemCount(), c.items) << c.mode;
    for (size_t i = 0; i < c.items; ++i) {
      wxMenuItem* item = menu.FindItemByPosition(i);
      // The ids follow on from the first frame's, so for mode 4 position 2 has the id of view 1
      // plus 2 and the label "Toggle frame 3".
      EXPECT_EQ(item->GetId(), ID_VIEW_TOGGLE_BROWSER_VIEW1 + static_cast<int>(i));
      EXPECT_TRUE(item->IsCheckable());
      EXPECT_EQ(item->GetItemLabelText(), wxString::Format("Toggle frame %d", static_cast<int>(i) + 1));
    }
  }
}
