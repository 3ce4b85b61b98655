// The compare program's main window under Xvfb: the first start (one text tab, the output
// window auto-hidden, five status fields, the place on the screen), closing the only tab by
// double-click, the new-session page's links, the two-pass close with what it stores and the
// session folder it removes, a session that refuses to close or exit, the session tab's string,
// the output pane the closing's own writes leave as the user left it, and the output lists made
// at their first show or use with what was written before.
// With TW_SHOT_DIR set, the first start and the new-session page are saved as PNGs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/uiaction.h>
#include <wx/webview.h>

#include "AuiManager.h"
#include "QmTest.h"
#include "TwinlensXFrame.h"
#include "commandid.h"
#include "korContainers.h"
#include "korDockArt.h"
#include "korListCtrl.h"
#include "twxListBox.h"
#include "twAppHelpers.h"
#include "twBmpProvider.h"
#include "twConfig.h"
#include "twEvents.h"
#include "twMDIChildFrame.h"
#include "twMessages.h"
#include "twSessionParts.h"
#include "twStatusTable.h"
#include "twWindowPlacement.h"

namespace {

void MainWindowPause(int ms) { qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(ms)); }

void SaveMainWindowShot(const char* name) {
  const char* dir = std::getenv("TW_SHOT_DIR");
  if (!dir) return;
  MainWindowPause(2000);  // a web view shown for the first time paints late
  // What the X server shows, read by ImageMagick.
  qmtest::Run({"import", "-window", "root", std::string(dir) + "/" + name + ".png"});
}

// What the fake sessions did, in order ("close 1 of tab 0", "stop tab 1", "compare tab 0").
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// The tab's number: its position when it was made.
int& TabCounter() {
  static int counter = 0;
  return counter;
}

// A controller whose files close, or are kept when `refuse` is set.
struct FakeController : twTextController {
  explicit FakeController(int n) : number(n) {}
  int CloseFile(int side) override {
    Journal().push_back("close " + std::to_string(side) + " of tab " + std::to_string(number));
    return refuse ? wxCANCEL : 0;
  }
  bool AllIsHere() const override { return true; }
  wxString OutputSummary() const override { return wxString::Format("summary of tab %d", number); }
  int number;
  static bool refuse;
};
bool FakeController::refuse = false;

struct FakeLayout : twSessionLayout {
  void ViewVertical(bool vertical) override { Journal().push_back(vertical ? "vertical" : "horizontal"); }
  void MaximizeFrame(int pane) override { Journal().push_back("maximise " + std::to_string(pane)); }
  void CloseFrameFile(int frame) override { Journal().push_back("close frame " + std::to_string(frame)); }
};

struct FakeRun : twSessionRun {
  explicit FakeRun(int n) : number(n) {}
  bool Compare() override {
    Journal().push_back("compare tab " + std::to_string(number));
    return true;
  }
  void StopAndJoin() override { Journal().push_back("stop tab " + std::to_string(number)); }
  int number;
};

class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    twConfig::SetupPaths("", "");
    twConfig::Instance();
    Journal().clear();
    TabCounter() = 0;
    FakeController::refuse = false;
    twSessionParts parts;
    // Each tab gets its own number once, when its run is made (the run is made first).
    parts.run = [](twMDIChildFrame&) { return std::make_unique<FakeRun>(TabCounter()); };
    parts.layout = [](twMDIChildFrame&) { return std::make_unique<FakeLayout>(); };
    parts.controller = [](twMDIChildFrame&) { return std::make_unique<FakeController>(TabCounter()++); };
    previous_ = twSetSessionParts(parts);
    messages_.clear();
    previousHandler_ = twSetMessageHandler([this](const wxString& text, const wxString&) { messages_.push_back(text); });
  }
  void TearDown() override {
    FakeController::refuse = false;
    if (TwinlensXFrame* f = TwinlensXFrame::Existing()) {
      f->Close(true);
      WaitGone();
    }
    twSetSessionParts(previous_);
    twSetMessageHandler(previousHandler_);
    twConfig::Cleanup();
    twConfig::RemoveSessionTempDir();
  }
  static TwinlensXFrame* Open() {
    TwinlensXFrame* f = TwinlensXFrame::GetInstance();
    f->Show();
    qmtest::RunLoopUntil([f] { return f->IsShownOnScreen(); }, std::chrono::milliseconds(5000));
    MainWindowPause(200);
    return f;
  }
  // Waits until the main window is gone (the toolkit deletes it when it is idle).
  static bool WaitGone() {
    return qmtest::RunLoopUntil([] { return TwinlensXFrame::Existing() == nullptr; },
                                std::chrono::milliseconds(8000));
  }
  static void Navigate(TwinlensXFrame* f, const wxString& url) {
    wxWebViewEvent e(wxEVT_WEBVIEW_NAVIGATING, kTwNewSessionPageId, url, wxString());
    f->OnNewSessionWebviewClick(e);
    MainWindowPause(100);
  }
  static wxString ReadText(const wxString& path) {
    std::ifstream in(path.ToStdString());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  twSessionParts previous_;
  twMessageHandler previousHandler_;
  std::vector<wxString> messages_;
};

}  // namespace

TEST_F(MainWindow, FirstStartShowsOneTextTabAutoHiddenOutputAndFiveFields) {
  twConfig::Instance()->keyMapMode_ = -1;  // never chosen
  TwinlensXFrame* f = Open();
  EXPECT_EQ(twConfig::Instance()->keyMapMode_, 0);  // this platform's key map
  ASSERT_EQ(f->GetNotebook()->GetPageCount(), 1u);
  EXPECT_EQ(f->GetNotebook()->GetPageText(0), "Text Compare");
  auto* tab = f->GetActiveSessionTab();
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->GetCompareMode(), 3);
  EXPECT_EQ(tab->GetGoState(), 4);  // no paths
  EXPECT_NE(f->GetAuiManager()->FindAutoHidePane(_("Output Window")), nullptr);
  // The panes draw with the themed art, the one the toolkit manager underneath holds too, its
  // sizes scaled once for the screen and no pane border.
  kor::AuiDockArt* art = f->GetAuiManager()->GetArtProvider();
  EXPECT_NE(dynamic_cast<korThemes::korDockArt*>(art), nullptr);
  EXPECT_EQ(f->GetAuiManager()->GetToolkitManager().GetArtProvider(), art);
  {
    korThemes::korDockArt scaled;
    for (int metric = 0; metric <= 4; ++metric)
      scaled.SetMetric(metric, twAppHelpers::TWScale(scaled.GetMetric(metric)));
    scaled.SetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE, 0);
    for (int metric = 0; metric <= 4; ++metric) EXPECT_EQ(art->GetMetric(metric), scaled.GetMetric(metric)) << metric;
  }
  ASSERT_NE(f->GetThemedStatusBar(), nullptr);
  EXPECT_EQ(f->GetThemedStatusBar()->GetFieldsCount(), 5);
  EXPECT_FALSE(f->IsNewSessionOptionShown());
  const wxRect expected = twPlaceMainWindow(wxRect(-1, -1, -1, -1), wxSize(wxSystemSettings::GetMetric(wxSYS_SCREEN_X),
                                                                            wxSystemSettings::GetMetric(wxSYS_SCREEN_Y)));
  EXPECT_EQ(f->GetRect(), expected);
  EXPECT_TRUE(f->IsEnoughMemory());
  // The window icons, set once the window is up: the program's image at four sizes.
  ASSERT_EQ(f->GetIcons().GetIconCount(), 4u);
  for (int side : {16, 32, 48, 64}) EXPECT_EQ(f->GetIcons().GetIcon(side, wxIconBundle::FALLBACK_NONE).GetWidth(), side);
  EXPECT_TRUE(TwinlensXFrame::WelcomePageUrl().EndsWith("/welcome/tw_welcome.html?ln=en"))
      << TwinlensXFrame::WelcomePageUrl();
  SaveMainWindowShot("mainwindow");
}

// A size event that brings the main window neither a new size nor a new client area goes no
// further than the window, so that its panes are not laid out and repainted again (the toolkit
// sends the shown window its one size several times); a new size reaches them, and the sessions'
// notebook takes the new width.
TEST_F(MainWindow, OnlyASizeEventOfANewSizeReachesThePanes) {
  TwinlensXFrame* f = Open();
  auto reached = std::make_shared<int>(0);
  f->Bind(wxEVT_SIZE, [reached](wxSizeEvent& e) {
    ++*reached;
    e.Skip();
  });
  f->SendSizeEvent();
  MainWindowPause(100);
  EXPECT_EQ(*reached, 0) << "the same size again";
  const wxSize before = f->GetSize();
  const int clientBefore = f->GetClientSize().x;
  f->SetSize(before.x - 120, before.y - 90);
  qmtest::RunLoopUntil([f, clientBefore] {
    return f->GetClientSize().x < clientBefore && f->GetNotebook()->GetSize().x == f->GetClientSize().x;
  }, std::chrono::milliseconds(3000));
  EXPECT_GE(*reached, 1) << "a new size";
  EXPECT_EQ(f->GetNotebook()->GetSize().x, f->GetClientSize().x);
  const int afterResize = *reached;
  f->SendSizeEvent();
  MainWindowPause(100);
  EXPECT_EQ(*reached, afterResize) << "the new size again";
}

// The status picture keeps to the bar's right end (30 pixels in) through the window's resizes:
// the bar gets its new width after the window's own size event.
TEST_F(MainWindow, TheStatusPictureFollowsTheBarsRightEnd) {
  TwinlensXFrame* f = Open();
  korThemes::korStatusBar* bar = f->GetThemedStatusBar();
  ASSERT_NE(bar, nullptr);
  wxStaticBitmap* picture = nullptr;
  for (wxWindow* w : bar->GetChildren())
    if (!picture) picture = dynamic_cast<wxStaticBitmap*>(w);
  ASSERT_NE(picture, nullptr);
  const wxSize start = f->GetSize();
  for (const int dx : {240, 90, 170}) {
    SCOPED_TRACE(dx);
    const int barBefore = bar->GetSize().x;
    f->SetSize(start.x + dx, start.y);
    qmtest::RunLoopUntil([bar, barBefore] { return bar->GetSize().x != barBefore; },
                         std::chrono::milliseconds(3000));
    MainWindowPause(100);
    ASSERT_NE(bar->GetSize().x, barBefore);
    EXPECT_EQ(picture->GetPosition().x, bar->GetSize().x - 30);
    EXPECT_EQ(picture->GetPosition().y, bar->GetSize().y / 6);
  }
}

// A status field the fixed widths of the others leave without room takes its text without asking
// for a redraw of a rectangle of negative width (which the windowing system reports on stderr).
TEST_F(MainWindow, StatusTextOfAFieldWithoutRoomAsksNoRedraw) {
  TwinlensXFrame* f = Open();
  korThemes::korStatusBar* bar = f->GetThemedStatusBar();
  ASSERT_NE(bar, nullptr);
  const int widths[5] = {-3, 150, 110, 2000, 2000};
  bar->SetStatusWidths(5, widths);
  MainWindowPause(100);
  wxRect field;
  ASSERT_TRUE(bar->GetFieldRect(0, field));
  ASSERT_LE(field.width, 0);
  char path[] = "/tmp/tw-stderr-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  std::fflush(stderr);
  const int saved = dup(2);
  dup2(fd, 2);
  bar->SetStatusText("no room", 0);
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  close(fd);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  unlink(path);
  EXPECT_EQ(text.str().find("Invalid rectangle"), std::string::npos) << text.str();
  EXPECT_EQ(bar->GetStatusText(0), "no room");
}

TEST_F(MainWindow, MovedWindowComesBackAfterARestart) {
  TwinlensXFrame* f = Open();
  f->SetSize(wxRect(210, 140, 1000, 700));
  MainWindowPause(200);
  const wxRect moved = f->GetRect();
  f->Close();  // the two passes
  ASSERT_TRUE(WaitGone());
  twConfig::Cleanup();  // a new process reads the files again
  twConfig::Instance();
  EXPECT_EQ(twConfig::Instance()->state_, moved);
  TwinlensXFrame* again = Open();
  EXPECT_EQ(again->GetRect(), moved);
}

// Progress texts of a run reach the progress pane as the last of those handled together; a
// text set in the pane, or a cleared bar, after them is not overwritten by one of them.
TEST_F(MainWindow, ProgressTextsShowTheLastAndNeverOutliveANewerText) {
  TwinlensXFrame* f = Open();
  auto progress = [f](const wchar_t* text) {
    auto* info = new _STATUSINFO_;
    info->text = new wchar_t[std::wcslen(text) + 1]();
    std::wmemcpy(info->text, text, std::wcslen(text));
    kor::korCommandEvent e(twxEVT_WM_STATUS_BAR_WRITE, -1);
    e.SetClientObject(info);
    f->ProcessWindowEvent(e);
  };
  struct Case {
    const char* what;
    std::vector<const wchar_t*> texts;
    const char* setAfter;  // a text set in the pane after them, or null
    bool clearAfter;
    const char* shown;
  };
  const Case cases[] = {
      {"one text", {L"Hashing 5% Completed"}, nullptr, false, "Hashing 5% Completed"},
      {"the last of many", {L"Hashing 1%", L"Hashing 2%", L"Hashing 3%"}, nullptr, false, "Hashing 3%"},
      {"a newer text set in the pane", {L"Hashing 1%", L"Hashing 2%"}, "", false, ""},
      {"a cleared bar", {L"Hashing 1%"}, nullptr, true, ""},
  };
  // A progress text comes at most once in 100 ms: each case waits past that pace.
  for (const Case& c : cases) {
    for (const wchar_t* t : c.texts) progress(t);
    if (c.setAfter) f->SetPaneText(1, c.setAfter);
    if (c.clearAfter) f->ClearStatusBar();
    MainWindowPause(250);
    EXPECT_EQ(f->GetThemedStatusBar()->GetStatusText(1), c.shown) << c.what;
    // Then a text after them is shown again.
    progress(L"Next step 1%");
    MainWindowPause(250);
    EXPECT_EQ(f->GetThemedStatusBar()->GetStatusText(1), "Next step 1%") << c.what;
  }
  // Texts that come faster than the pace: the pane changes a few times, never with a text
  // older than one shown before, and ends with the last; a text set in the pane while one
  // waits for its pace is never overwritten by it.
  std::vector<wxString> shown;
  f->GetThemedStatusBar()->Bind(wxEVT_PAINT, [&](wxPaintEvent& e) {
    const wxString now = f->GetThemedStatusBar()->GetStatusText(1);
    if (shown.empty() || shown.back() != now) shown.push_back(now);
    e.Skip();
  });
  const wxLongLong start = wxGetLocalTimeMillis();
  int posted = 0;
  while (wxGetLocalTimeMillis() - start < 400) {
    progress(wxString::Format("Hashing %d%%", ++posted).wc_str());
    MainWindowPause(2);
  }
  MainWindowPause(250);
  EXPECT_EQ(f->GetThemedStatusBar()->GetStatusText(1), wxString::Format("Hashing %d%%", posted));
  EXPECT_LT(shown.size(), 12u) << posted << " texts in 400 ms";
  int last = 0;
  for (const wxString& t : shown) {
    long n = 0;
    if (!t.AfterFirst(' ').BeforeFirst('%').ToLong(&n)) continue;
    EXPECT_GT(n, last) << t;
    last = static_cast<int>(n);
  }
  progress(L"Hashing 1%");
  MainWindowPause(20);
  progress(L"Hashing 2%");  // waits for its pace
  f->SetPaneText(1, "Done");
  MainWindowPause(250);
  EXPECT_EQ(f->GetThemedStatusBar()->GetStatusText(1), "Done");
}

// A text set in a pane of the status bar is drawn with the window's next paint, not by a paint
// of the whole window forced at the set; the pane is drawn with the newest text.
TEST_F(MainWindow, StatusTextIsDrawnWithTheNextPaint) {
  TwinlensXFrame* f = Open();
  MainWindowPause(200);
  korThemes::korStatusBar* bar = f->GetThemedStatusBar();
  ASSERT_NE(bar, nullptr);
  std::vector<wxString> painted;  // the texts of pane 3 at each paint of the bar
  bar->Bind(wxEVT_PAINT, [&](wxPaintEvent& e) {
    painted.push_back(bar->GetStatusText(3));
    e.Skip();
  });
  for (const std::vector<const char*>& texts :
       std::vector<std::vector<const char*>>{{"Pair [ 1 - 2 ] - 3 Block(s) diff"}, {"Progress", "", "Different"}}) {
    painted.clear();
    for (const char* text : texts) f->SetPaneText(3, text);
    EXPECT_TRUE(painted.empty()) << texts.back();
    MainWindowPause(200);
    ASSERT_FALSE(painted.empty()) << texts.back();
    EXPECT_EQ(painted.back(), texts.back());
  }
}

// A run's progress texts set the fields' widths each time: widths the bar has already leave
// it as it is (only a field whose text changes is drawn again), other widths are taken and the
// whole bar is drawn with them.
TEST_F(MainWindow, StatusWidthsRedrawTheBarOnlyWhenTheyChange) {
  TwinlensXFrame* f = Open();
  MainWindowPause(200);
  korThemes::korStatusBar* bar = f->GetThemedStatusBar();
  ASSERT_NE(bar, nullptr);
  wxRect painted;  // all the bar's paints since the last look
  bar->Bind(wxEVT_PAINT, [&](wxPaintEvent& e) {
    painted.Union(bar->GetUpdateRegion().GetBox());
    e.Skip();
  });
  static const int kProgress[] = {-3, 320, 110, -2, 120};  // those of a run's progress texts
  static const int kWiderResult[] = {-3, 320, 110, -2, 160};
  static const int kWiderSummary[] = {-3, 320, 110, 150, 120};
  struct Case {
    const char* what;
    const int* before;
    const int* set;
    bool whole;  // the whole bar drawn again, or the changed field alone
  };
  const Case cases[] = {
      {"the same widths", kProgress, kProgress, false},
      {"another last width", kProgress, kWiderResult, true},
      {"a fixed width for a share", kProgress, kWiderSummary, true},
      {"back to those of the progress", kWiderSummary, kProgress, true},
  };
  int step = 0;
  for (const Case& c : cases) {
    bar->SetStatusWidths(5, c.before);
    MainWindowPause(200);
    painted = wxRect();
    bar->SetStatusWidths(5, c.set);
    f->SetPaneText(1, wxString::Format("Hashing %d%%", ++step));
    MainWindowPause(200);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(bar->GetStatusWidth(i), c.set[i]) << c.what << " field " << i;
    wxRect field;
    ASSERT_TRUE(bar->GetFieldRect(1, field));
    ASSERT_FALSE(painted.IsEmpty()) << c.what;
    if (c.whole) EXPECT_TRUE(painted.Contains(wxRect(bar->GetClientSize()))) << c.what;
    else EXPECT_TRUE(field.Contains(painted)) << c.what << ": " << painted.x << "+" << painted.width;
  }
  // The progress texts of a run, as its workers post them: after the first, one field is drawn.
  for (int i = 0; i < 3; ++i) {
    auto* info = new _STATUSINFO_;
    const std::wstring text = wxString::Format("Comparing %d%%", i).ToStdWstring();
    info->text = new wchar_t[text.size() + 1]();
    std::wmemcpy(info->text, text.c_str(), text.size());
    kor::korCommandEvent e(twxEVT_WM_STATUS_BAR_WRITE, -1);
    e.SetClientObject(info);
    painted = wxRect();
    f->ProcessWindowEvent(e);
    MainWindowPause(250);
    EXPECT_EQ(bar->GetStatusText(1), text);
    wxRect field;
    ASSERT_TRUE(bar->GetFieldRect(1, field));
    if (i > 0) EXPECT_TRUE(field.Contains(painted)) << i << ": " << painted.x << "+" << painted.width;
  }
}

TEST_F(MainWindow, DoubleClickOnTheOnlyTabShowsTheNewSessionPage) {
  TwinlensXFrame* f = Open();
  f->WriteToOutput("2 differences");
  f->SetPaneText(0, "Ready");
  ASSERT_EQ(f->GetCurrentOutputList()->GetItemCount(), 2);  // the separator line and the text
  wxAuiNotebookEvent dclick(korEVT_AUINOTEBOOK_TAB_DCLICK, f->GetNotebook()->GetId());
  dclick.SetSelection(0);
  f->OnNotebookBackgroundDblClick(dclick);
  MainWindowPause(300);
  EXPECT_EQ(f->GetNotebook()->GetPageCount(), 0u);
  EXPECT_EQ(f->GetCurrentOutputList()->GetItemCount(), 0);
  EXPECT_EQ(f->GetThemedStatusBar()->GetStatusText(0), "");
  EXPECT_TRUE(f->IsNewSessionOptionShown());
  EXPECT_TRUE(f->GetNewSessionPage()->IsShown());
  EXPECT_EQ(f->GetNewSessionPage()->GetRect(), f->GetClientWindow()->GetRect());
    // The run is stopped and joined before the files close.
  std::vector<std::string> steps;
  for (const std::string& j : Journal())
    if (j.rfind("stop", 0) == 0 || j.rfind("close", 0) == 0) steps.push_back(j);
  EXPECT_EQ(steps, (std::vector<std::string>{"stop tab 0", "close 1 of tab 0", "close 2 of tab 0"}));
  qmtest::RunLoopUntil([f] { return !f->GetNewSessionPage()->IsBusy(); }, std::chrono::milliseconds(5000));
  SaveMainWindowShot("newsession");

  // A real click on the page's text-compare link ("#1") opens a text tab and hides the page.
  MainWindowPause(500);
  const wxRect page = f->GetNewSessionPage()->GetScreenRect();
  wxUIActionSimulator sim;
  sim.MouseMove(page.x + page.width / 2, page.y + 155);
  // A page shown for the first time may still be laying out: the click is repeated a few times.
  bool opened = false;
  for (int attempt = 0; attempt < 5 && !opened; ++attempt) {
    sim.MouseClick();
    opened = qmtest::RunLoopUntil([f] { return f->GetNotebook()->GetPageCount() == 1; },
                                  std::chrono::milliseconds(2000));
  }
  EXPECT_TRUE(opened);
  MainWindowPause(200);
  EXPECT_FALSE(f->IsNewSessionOptionShown());
}

TEST_F(MainWindow, NewSessionLinksAndTheMaximumCount) {
  TwinlensXFrame* f = Open();
  kor::AuiNotebook* notebook = f->GetNotebook();
  const wxString page = TwinlensXFrame::WelcomePageUrl();
  struct Case {
    const char* what;
    wxString url;
    size_t tabsAfter;
  };
  const Case cases[] = {
      {"#1 opens a text tab", page + "#1", 2},
      {"#7 opens nothing", page + "#7", 2},
      {"no fragment", page, 2},
      {"an empty fragment", page + "#", 2},
      {"#2 raises the three-way command, which opens nothing", page + "#2", 2},
      {"#12 is no link of the page", page + "#12", 2},
  };
  for (const Case& c : cases) {
    Navigate(f, c.url);
    EXPECT_EQ(notebook->GetPageCount(), c.tabsAfter) << c.what;
  }
  // The new tab's icon is on its own page.
  EXPECT_TRUE(notebook->GetPageBitmap(1).IsOk());
  while (notebook->GetPageCount() < kTwMaxSessions) Navigate(f, page + "#1");
  EXPECT_TRUE(messages_.empty());
  Navigate(f, page + "#1");
  EXPECT_EQ(notebook->GetPageCount(), static_cast<size_t>(kTwMaxSessions));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], "You have reached the maximum session count.");
  // The command itself says the same.
  wxCommandEvent command(wxEVT_MENU, ID_SESSION_NEW_SESSION_TEXT_MODE);
  f->GetEventHandler()->ProcessEvent(command);
  EXPECT_EQ(messages_.size(), 2u);
  EXPECT_EQ(notebook->GetPageCount(), static_cast<size_t>(kTwMaxSessions));
}

TEST_F(MainWindow, ClosingTheWindowClosesTabsInOrderStoresStateAndRemovesTheSessionFolder) {
  TwinlensXFrame* f = Open();
  wxCommandEvent open(wxEVT_MENU, ID_SESSION_NEW_SESSION_TEXT_MODE);
  f->GetEventHandler()->ProcessEvent(open);
  ASSERT_EQ(f->GetNotebook()->GetPageCount(), 2u);
  f->m_nVerticalScrollSynch = 0;
  f->m_nHorizontalScrollSynch = 0;
  // A link planted in the session folder to a file outside it.
  const std::string outside = qmtest::MakeTempDir("outside") + "/keep.txt";
  qmtest::WriteFile(outside, "keep me");
  const wxString folder = twConfig::TempPath(false);
  ASSERT_FALSE(folder.empty());
  ASSERT_EQ(symlink(outside.c_str(), (folder + "/planted").fn_str()), 0);
  Journal().clear();

  f->Close();
  ASSERT_TRUE(WaitGone());
  // Page order; each tab's files are closed once more by the window's own close step.
  const std::vector<std::string> closes = [] {
    std::vector<std::string> c;
    for (const std::string& j : Journal())
      if (j.rfind("close 1", 0) == 0) c.push_back(j);
    return c;
  }();
  ASSERT_GE(closes.size(), 2u);
  EXPECT_EQ(closes[0], "close 1 of tab 0");
  EXPECT_EQ(closes[1], "close 1 of tab 1");
  const wxString main = ReadText(twConfig::MainFilePath());
  EXPECT_NE(main.Find("VerticalScrollSynch=false"), wxNOT_FOUND) << main.Left(400);
  EXPECT_NE(main.Find("HorizontalScrollSynch=false"), wxNOT_FOUND);
  const wxString vol = ReadText(twConfig::VolatileFilePath());
  EXPECT_NE(vol.Find("FramesPerspective="), wxNOT_FOUND) << vol.Left(400);
  EXPECT_NE(vol.Find("State="), wxNOT_FOUND);
  struct stat st;
  EXPECT_NE(lstat((folder + "/planted").fn_str(), &st), 0);
  EXPECT_FALSE(wxDirExists(folder));
  EXPECT_EQ(qmtest::ReadFile(outside), "keep me");
}

TEST_F(MainWindow, ARefusedCloseKeepsTheWindowAndCompareStillStarts) {
  // The window's close, and the Exit command.
  for (bool exitCommand : {false, true}) {
    SCOPED_TRACE(exitCommand ? "Exit" : "close");
    TwinlensXFrame* f = TwinlensXFrame::Existing() ? TwinlensXFrame::Existing() : Open();
    FakeController::refuse = true;
    if (exitCommand) {
      wxCommandEvent quit(wxEVT_MENU, wxID_EXIT);
      f->GetEventHandler()->ProcessEvent(quit);
    } else {
      f->Close();
    }
    MainWindowPause(300);
    ASSERT_EQ(TwinlensXFrame::Existing(), f);
    EXPECT_EQ(f->GetNotebook()->GetPageCount(), 1u);
    EXPECT_FALSE(f->IsWindowClosing());
    Journal().clear();
    EXPECT_EQ(f->GetActiveSessionTab()->Compare(0), 1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"compare tab 0"}));
    FakeController::refuse = false;
  }
}

TEST_F(MainWindow, ACloseThatCannotBeRefusedStillStoresTheState) {
  TwinlensXFrame* f = Open();
  f->SetSize(wxRect(230, 170, 1000, 700));
  MainWindowPause(200);
  const wxRect moved = f->GetRect();
  f->m_nVerticalScrollSynch = 0;
  f->Close(true);
  ASSERT_TRUE(WaitGone());
  EXPECT_EQ(twConfig::Instance()->state_, moved);
  EXPECT_FALSE(twConfig::Instance()->verticalScrollSynch_);
  EXPECT_FALSE(twConfig::Instance()->framesPerspective_.empty());
  EXPECT_NE(ReadText(twConfig::MainFilePath()).Find("VerticalScrollSynch=false"), wxNOT_FOUND);
}

TEST_F(MainWindow, CatchAllIdsCloseSessionsThroughTheNormalClose) {
  struct Case {
    int id;
    size_t left;
  };
  for (const Case& c : {Case{2, 2}, Case{4, 1}, Case{3, 0}}) {
    TwinlensXFrame* f = TwinlensXFrame::Existing() ? TwinlensXFrame::Existing() : Open();
    while (f->GetNotebook()->GetPageCount() < 3) {
      wxCommandEvent open(wxEVT_MENU, ID_SESSION_NEW_SESSION_TEXT_MODE);
      f->GetEventHandler()->ProcessEvent(open);
    }
    Journal().clear();
    wxCommandEvent command(wxEVT_MENU, c.id);
    f->OnMenuCommand(command);
    MainWindowPause(100);
    EXPECT_EQ(f->GetNotebook()->GetPageCount(), c.left) << c.id;
    // Every closed session's run was stopped and joined before its files closed.
    ASSERT_FALSE(Journal().empty()) << c.id;
    EXPECT_EQ(Journal()[0].rfind("stop tab", 0), 0u) << c.id;
  }
  // A refusing session stays.
  TwinlensXFrame* f = TwinlensXFrame::Existing();
  wxCommandEvent open(wxEVT_MENU, ID_SESSION_NEW_SESSION_TEXT_MODE);
  f->GetEventHandler()->ProcessEvent(open);
  FakeController::refuse = true;
  wxCommandEvent closeActive(wxEVT_MENU, 2);
  f->OnMenuCommand(closeActive);
  EXPECT_EQ(f->GetNotebook()->GetPageCount(), 1u);
}

// When the last session closes, the status bar is emptied and its icon says there is nothing,
// whatever result the closed session showed.
TEST_F(MainWindow, ClosingTheLastSessionLeavesTheNothingIcon) {
  TwinlensXFrame* f = TwinlensXFrame::Existing() ? TwinlensXFrame::Existing() : Open();
  wxStaticBitmap* icon = nullptr;
  for (wxWindow* child : f->GetStatusBar()->GetChildren())
    if (auto* b = dynamic_cast<wxStaticBitmap*>(child)) icon = b;
  ASSERT_NE(icon, nullptr);
  const auto shows = [icon](int number) {
    const wxImage want = GetBitmapFromName(twStatusIconName(number)).ConvertToImage();
    const wxImage have = icon->GetBitmap().ConvertToImage();
    return want.IsOk() && have.IsOk() && want.GetSize() == have.GetSize() &&
           std::equal(want.GetData(), want.GetData() + want.GetWidth() * want.GetHeight() * 3, have.GetData());
  };
  ASSERT_FALSE(shows(0) && shows(1)) << "icons 0 and 1 look alike";
  if (f->GetNotebook()->GetPageCount() == 0) {
    wxCommandEvent open(wxEVT_MENU, ID_SESSION_NEW_SESSION_TEXT_MODE);
    f->GetEventHandler()->ProcessEvent(open);
  }
  f->SetPaneIconFromIndex(1);
  f->GetStatusBar()->SetStatusText("Different", 4);
  ASSERT_TRUE(shows(1));
  wxCommandEvent closeAll(wxEVT_MENU);
  f->OnCloseAllSessions(closeAll);
  MainWindowPause(100);
  ASSERT_EQ(f->GetNotebook()->GetPageCount(), 0u);
  EXPECT_TRUE(shows(0));
  EXPECT_EQ(f->GetStatusBar()->GetStatusText(4), "");
}

TEST_F(MainWindow, SessionStringOfTheTab) {
  TwinlensXFrame* f = Open();
  twMDIChildFrame* tab = f->GetActiveSessionTab();
  ASSERT_NE(tab, nullptr);
  const wxString s = tab->GetSettings();
  EXPECT_FALSE(tab->m_strSessionGUID.empty());
  EXPECT_TRUE(s.StartsWith(tab->m_strSessionGUID + ";Text Compare;3;;;")) << s;
  tab->UpdateSessionGUID("");
  EXPECT_TRUE(s.StartsWith(tab->m_strSessionGUID));
  tab->SetCompareMode(4);
  EXPECT_EQ(tab->GetSettings(), tab->m_strSessionGUID + ";");
  EXPECT_TRUE(tab->IsTSModes(2));
  EXPECT_FALSE(tab->IsTSModes(1));
  EXPECT_EQ(tab->GetActiveFrame(), 0);  // only mode 3 reports a frame
  tab->SetCompareMode(3);
  tab->GetTSModes()->SetActiveFrame(3);
  EXPECT_EQ(tab->GetActiveFrame(), 2);
  EXPECT_EQ(tab->GetTSModes()->GetActiveFrame(), 2);
  tab->DeleteSessionData();
  EXPECT_EQ(tab->GetSettings(), "");
  EXPECT_EQ(tab->GetCompareMode(), -1);
  EXPECT_FALSE(tab->IsTSModes(0));
  EXPECT_EQ(tab->GetTextCompareOptionValue(), "");
}

TEST_F(MainWindow, SwitchingTabsShowsTheSummaryUnlessTheUserClearedIt) {
  TwinlensXFrame* f = Open();
  wxCommandEvent open(wxEVT_MENU, ID_SESSION_NEW_SESSION_TEXT_MODE);
  f->GetEventHandler()->ProcessEvent(open);
  kor::AuiNotebook* notebook = f->GetNotebook();
  ASSERT_EQ(notebook->GetPageCount(), 2u);
  korThemes::korListCtrl* out = f->GetCurrentOutputList();
  notebook->SetSelection(0);
  MainWindowPause(100);
  ASSERT_EQ(out->GetItemCount(), 2);
  EXPECT_EQ(out->GetItemText(0), wxString('=', 29));
  EXPECT_EQ(out->GetItemText(1), "summary of tab 0");
  EXPECT_EQ(f->GetThemedStatusBar()->GetStatusWidth(4), 120);  // two-way text widths
  wxCommandEvent clear(wxEVT_MENU, 1001);  // "Clear Output: Active Session"
  f->OnMenuCommand(clear);
  EXPECT_EQ(out->GetItemCount(), 0);
  notebook->SetSelection(1);
  MainWindowPause(100);
  EXPECT_EQ(out->GetItemText(1), "summary of tab 1");
  notebook->SetSelection(0);
  MainWindowPause(100);
  EXPECT_EQ(out->GetItemCount(), 0);  // cleared by the user: stays empty
}

TEST_F(MainWindow, OutputMenuItemsResizeAndStop) {
  TwinlensXFrame* f = Open();
  EXPECT_TRUE(f->GetScrollOutput());  // "Scroll Output" starts checked
  wxCommandEvent scroll(wxEVT_MENU, 1004);
  f->OnMenuCommand(scroll);
  EXPECT_FALSE(f->GetScrollOutput());
  // "Hide Output Window" shows the pane and flips the setting each time.
  twConfig* config = twConfig::Instance();
  const bool before = config->layoutAlwaysDisplayOutputWindow_;
  wxCommandEvent hide(wxEVT_MENU, 1000);
  f->OnMenuCommand(hide);
  EXPECT_EQ(config->layoutAlwaysDisplayOutputWindow_, !before);
  f->OnMenuCommand(hide);
  EXPECT_EQ(config->layoutAlwaysDisplayOutputWindow_, before);
  // "Copy To Clipboard" copies every line of the output.
  f->WriteToOutput("first line\nsecond line");
  wxCommandEvent copy(wxEVT_MENU, 1003);
  f->OnMenuCommand(copy);
  wxTextDataObject copied;
  ASSERT_TRUE(wxTheClipboard->Open());
  EXPECT_TRUE(wxTheClipboard->GetData(copied));
  wxTheClipboard->Close();
  EXPECT_EQ(copied.GetText(), wxString('=', 29) + "\r\nfirst line\r\nsecond line\r\n");

  // Resizing: the page shows only without a session; a maximised pane wins, 2 before 1.
  twMDIChildFrame* tab = f->GetActiveSessionTab();
  tab->m_bMaximized[0] = tab->m_bMaximized[1] = 1;
  Journal().clear();
  f->OnSizeEvent(false, true);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"maximise 2"}));
  EXPECT_FALSE(f->IsNewSessionOptionShown());
  tab->m_bMaximized[0] = tab->m_bMaximized[1] = 0;

  // "Close Active File" closes the file of the frame clicked last; with none, nothing.
  struct Click {
    int frame;
    std::vector<std::string> journal;
  };
  for (const Click& c : {Click{2, {"close frame 2"}}, Click{0, {}}, Click{4, {}}}) {
    tab->m_nLastClickedFrame = c.frame;
    Journal().clear();
    wxCommandEvent closeFile(wxEVT_MENU, ID_FILE_CLOSE_ACTIVE_FILE);
    f->GetEventHandler()->ProcessEvent(closeFile);
    std::vector<std::string> closes;
    for (const std::string& j : Journal())
      if (j.rfind("close frame", 0) == 0) closes.push_back(j);
    EXPECT_EQ(closes, c.journal) << c.frame;
  }

  // Stop with a session lets the event go on; without one it does not.
  wxCommandEvent stop(wxEVT_MENU, ID_NOGRP_STOP_COMPARE);
  stop.Skip(false);
  f->OnStopCompare(stop);
  EXPECT_TRUE(stop.GetSkipped());
  wxCommandEvent closeAll(wxEVT_MENU, ID_SESSION_CLOSE_ALL_SESSIONS);
  f->OnCloseAllSessions(closeAll);
  MainWindowPause(100);
  EXPECT_TRUE(f->IsNewSessionOptionShown());
  f->OnSizeEvent(false, true);
  EXPECT_TRUE(f->IsNewSessionOptionShown());
  wxCommandEvent stopNone(wxEVT_MENU, ID_NOGRP_STOP_COMPARE);
  stopNone.Skip(false);
  f->OnStopCompare(stopNone);
  EXPECT_FALSE(stopNone.GetSkipped());
  EXPECT_FALSE(f->IsThirdFileNameExist());

  // The tabs of the other kinds open empty, with their mode.
  f->NewSessionBinaryMode(5);
  f->NewSessionFolderMode(9);
  ASSERT_EQ(f->GetNotebook()->GetPageCount(), 2u);
  EXPECT_EQ(f->GetNotebook()->GetPageText(0), "Binary Compare");
  EXPECT_EQ(static_cast<twMDIChildFrame*>(f->GetNotebook()->GetPage(0))->GetCompareMode(), 5);
  EXPECT_EQ(static_cast<twMDIChildFrame*>(f->GetNotebook()->GetPage(1))->GetCompareMode(), 7);
  // A binary session is left alone by the session close of the stop command.
  EXPECT_EQ(f->CloseActiveSession(static_cast<twMDIChildFrame*>(f->GetNotebook()->GetPage(0))), 1);
  EXPECT_EQ(f->CloseActiveSession(nullptr), 0);
}

TEST_F(MainWindow, ExitClosesEverySessionAndTheWindow) {
  TwinlensXFrame* f = Open();
  wxCommandEvent open(wxEVT_MENU, ID_SESSION_NEW_SESSION_TEXT_MODE);
  f->GetEventHandler()->ProcessEvent(open);
  twConfig::Instance()->reloadPreviouslySession_ = false;
  twConfig::Instance()->reloadActiveSession_ = 0;
  Journal().clear();
  wxCommandEvent quit(wxEVT_MENU, wxID_EXIT);
  f->GetEventHandler()->ProcessEvent(quit);
  ASSERT_TRUE(WaitGone());
  EXPECT_EQ(twConfig::Instance()->reloadActiveSession_, 3);  // the active session's mode
  size_t closed = 0;
  for (const std::string& j : Journal()) closed += j.rfind("close 1", 0) == 0;
  EXPECT_GE(closed, 2u);
}

// While the window is open, a write shows the output pane the user closed when "Always Display
// Output Window" is on. The window's closing refreshes each session's output as its files close;
// those writes leave the output pane as the user left it: the layout stored at
// the end brings a pane the user closed (docked, by its close button, or from its edge bar) back
// closed at the next start, and one left open or on its edge bar back as it was; whether the
// window is closed or the Exit command ends it.
TEST_F(MainWindow, TheClosingsOwnWritesLeaveTheOutputPaneAsTheUserLeftIt) {
  struct Case {
    const char* how;
    void (*leave)(kor::AuiManager*);
    bool shown;
    bool onEdgeBar;
  };
  const Case cases[] = {
      {"closed docked",
       [](kor::AuiManager* m) {
         m->PinAutoHidePane(_("Output Window"));
         m->GetToolkitManager().ClosePane(m->GetPane(_("Output Window")));
         m->Update();
       },
       false, false},
      {"closed from its edge bar", [](kor::AuiManager* m) { m->CloseAutoHidePane(_("Output Window")); }, false, false},
      {"open docked", [](kor::AuiManager* m) { m->PinAutoHidePane(_("Output Window")); }, true, false},
      {"on its edge bar", [](kor::AuiManager*) {}, true, true},
  };
  const struct {
    const char* name;
    void (*end)(TwinlensXFrame*);
  } endings[] = {
      {"window closed", [](TwinlensXFrame* f) { f->Close(); }},
      {"Exit",
       [](TwinlensXFrame* f) {
         wxCommandEvent quit(wxEVT_MENU, wxID_EXIT);
         f->GetEventHandler()->ProcessEvent(quit);
       }},
  };
  twInstallImageProviders(100);  // (a shown pane's caption draws the program's pictures)
  twConfig* config = twConfig::Instance();
  const bool alwaysBefore = config->layoutAlwaysDisplayOutputWindow_;
  {
    // While the window is open, a write shows the closed pane again, unless the setting is off.
    config->framesPerspective_.clear();
    TwinlensXFrame* f = Open();
    for (bool always : {true, false}) {
      config->layoutAlwaysDisplayOutputWindow_ = always;
      cases[0].leave(f->GetAuiManager());
      f->WriteToOutput("a write");
      EXPECT_EQ(f->GetAuiManager()->GetPane(_("Output Window")).IsShown(), always) << always;
    }
    f->Close(true);
    ASSERT_TRUE(WaitGone());
  }
  for (const Case& c : cases) {
    for (const auto& ending : endings) {
      SCOPED_TRACE(std::string(c.how) + ", " + ending.name);
      config->framesPerspective_.clear();  // the layout of the first start
      config->layoutAlwaysDisplayOutputWindow_ = true;
      TwinlensXFrame* f = Open();
      c.leave(f->GetAuiManager());
      MainWindowPause(100);
      ASSERT_EQ(f->GetAuiManager()->GetPane(_("Output Window")).IsShown(), c.shown);
      ending.end(f);
      ASSERT_TRUE(WaitGone());
      ASSERT_FALSE(config->framesPerspective_.empty());

      f = Open();  // the next start, with the stored layout
      kor::AuiManager* m = f->GetAuiManager();
      EXPECT_EQ(m->GetPane(_("Output Window")).IsShown(), c.shown);
      EXPECT_EQ(m->FindAutoHidePane(_("Output Window")) != nullptr, c.onEdgeBar);
      f->Close(true);
      ASSERT_TRUE(WaitGone());
    }
  }
  config->framesPerspective_.clear();
  config->layoutAlwaysDisplayOutputWindow_ = alwaysBefore;
  twRemoveImageProviders();
}

// The output lists are made when the output pane first shows (slid out from its auto-hide bar,
// or pinned to its side) or when something asks for them first (the copy command,
// the current list). What was written before reaches the first list as it would have when
// written to it at once, under the settings of each write's moment; a clear drops it.
TEST_F(MainWindow, OutputListsAreMadeWhenFirstShownOrAskedForAndTakeTheWritesMadeBefore) {
  struct Case {
    const char* how;
    void (*first)(TwinlensXFrame*);
    bool shown;
  };
  const Case cases[] = {
      {"slid out", [](TwinlensXFrame* f) { f->GetAuiManager()->ShowAutoHidePane(_("Output Window")); }, true},
      {"pinned", [](TwinlensXFrame* f) { f->GetAuiManager()->PinAutoHidePane(_("Output Window")); }, true},
      {"copied",
       [](TwinlensXFrame* f) {
         wxCommandEvent copy(wxEVT_MENU, 1003);
         f->OnMenuCommand(copy);
       },
       false},
      {"asked for", [](TwinlensXFrame* f) { f->GetCurrentOutputList(); }, false},
  };
  twConfig* config = twConfig::Instance();
  // The writes: under "append" each comes after a separator line, else it replaces the lines;
  // the list is scrolled to its end after each write, not after each line.
  auto write = [config](TwinlensXFrame* f, bool clearBetween) {
    config->activeOut_ = false;
    config->layoutAppendSummaryToOutputWindow_ = true;
    f->WriteToOutput("dropped by the next write");
    config->layoutAppendSummaryToOutputWindow_ = false;
    f->WriteToOutput("replaces\nthe lines");
    config->layoutAppendSummaryToOutputWindow_ = true;
    if (clearBetween) f->ClearOutputWindow(false);
    for (int i = 0; i < 40; ++i) f->WriteToOutput(wxString::Format("line %d", i), nullptr, i % 2 == 1);
    config->layoutAppendSummaryToOutputWindow_ = false;  // for no write above
  };
  auto lines = [](twxListBox* list) {
    std::vector<wxString> out;
    for (long i = 0; i < list->GetItemCount(); ++i) out.push_back(list->GetItemText(i));
    return out;
  };
  // (the shown pane's caption draws the program's pictures)
  twInstallImageProviders(100);
  const bool appendBefore = config->layoutAppendSummaryToOutputWindow_;
  const bool activeBefore = config->activeOut_;
  const bool shownBefore = config->layoutAlwaysDisplayOutputWindow_;
  for (const Case& c : cases) {
    for (bool clearBetween : {false, true}) {
      config->framesPerspective_.clear();  // the layout of the first start (a pinned pane is stored)
      TwinlensXFrame* f = Open();
      EXPECT_EQ(wxWindow::FindWindowById(kTwOutputList1Id), nullptr) << c.how << ": made at the start";
      write(f, clearBetween);
      EXPECT_EQ(wxWindow::FindWindowById(kTwOutputList1Id), nullptr) << c.how << ": made by a write";
      c.first(f);
      MainWindowPause(200);
      auto* list = dynamic_cast<twxListBox*>(wxWindow::FindWindowById(kTwOutputList1Id));
      ASSERT_NE(list, nullptr) << c.how << ": not made";
      ASSERT_NE(wxWindow::FindWindowById(kTwOutputList2Id), nullptr) << c.how;
      EXPECT_EQ(f->GetCurrentOutputList(), list) << c.how;
      const std::vector<wxString> kept = lines(list);
      // (the list scrolled to its last line, as "Scroll Output" asks)
      if (c.shown) EXPECT_GE(list->GetTopItem() + list->GetCountPerPage(), list->GetItemCount()) << c.how;
      const long top = list->GetTopItem();
      // The same writes made to the list once it exists.
      f->ClearOutputWindow(false);
      write(f, clearBetween);
      EXPECT_EQ(kept, lines(list)) << c.how << (clearBetween ? ", cleared between" : "");
      if (c.shown) EXPECT_EQ(list->GetTopItem(), top) << c.how;
      EXPECT_EQ(kept.front(), clearBetween ? wxString('=', 29) : wxString("replaces")) << c.how;
      f->Close(true);
      ASSERT_TRUE(WaitGone());
      config->layoutAlwaysDisplayOutputWindow_ = shownBefore;
    }
  }
  config->framesPerspective_.clear();
  config->layoutAppendSummaryToOutputWindow_ = appendBefore;
  config->activeOut_ = activeBefore;
  twRemoveImageProviders();
}
