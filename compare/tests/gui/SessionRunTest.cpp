// A text session's compare run under Xvfb: Go on two loaded files shows Abort and progress,
// then Refresh and the result in the status bar, with the counts twdiff gives; a file against
// its copy shows Match; files over the limits are refused naming the file; Abort, closing the tab
// and closing the window during a long run end it at once. With TW_SHOT_DIR set the screens are saved as PNGs.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include <wx/filename.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/menu.h>
#include <wx/statbmp.h>
#include <wx/stdpaths.h>
#include <wx/thread.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "CCDetectFilesOnChage.h"
#include "CListCtrlText3Ex.h"
#include "CTextModes.h"
#include "DialogProbe.h"
#include "MainWindowFixture.h"
#include "PanesProbe.h"
#include "twSessionPaneHost.h"
#include "QmTest.h"
#include "twAppHelpers.h"
#include "twBmpProvider.h"
#include "twDrawHelpers.h"
#include "Theme.h"
#include "ThemeLibrary.h"
#include "ScreenProbe.h"
#include "TwinlensXFrame.h"
#include "korContainers.h"
#include "commandid.h"
#include "twCompareRun.h"
#include "twConfig.h"
#include "twSessionDetails.h"
#include "twMDIChildFrame.h"
#include "twMessages.h"
#include "twSessionEncodings.h"
#include "twTextLoadingSession.h"
#include "TWScrollBar.h"
#include "twTextSessionLayout.h"
#include "twTextSessionRun.h"
#include "twxAuiToolBar.h"
#include "twTextViewParts.h"
#include "twGoButton.h"
#include "twxComboBox.h"
#include "twxListBox.h"
#include "twxTextCompareFrm.h"
#include "twxUpdateActiveSession.h"

namespace {

// Whether the window shows the busy cursor on screen.
bool RunShowsBusyCursor(wxWindow* window) {
  GdkWindow* gdk = window ? gtk_widget_get_window(window->GetHandle()) : nullptr;
  GdkCursor* cursor = gdk ? gdk_window_get_cursor(gdk) : nullptr;
  return cursor && gdk_cursor_get_cursor_type(cursor) == GDK_WATCH;
}

// The bounds a run is held to, in seconds of the plain build. The sanitizer builds run the
// engine and every lock several times slower, so their bounds grow by that factor.
#if defined(__SANITIZE_THREAD__)
constexpr double kRunTimeScale = 8.0;
#elif defined(__SANITIZE_ADDRESS__)
constexpr double kRunTimeScale = 4.0;
#else
constexpr double kRunTimeScale = 1.0;
#endif
double RunBound(double seconds) { return seconds * kRunTimeScale; }
std::chrono::milliseconds RunWait(int ms) { return std::chrono::milliseconds(static_cast<int>(ms * kRunTimeScale)); }

void RunPause(int ms) { qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(ms)); }

void RunShot(const char* name) {
  const char* dir = std::getenv("TW_SHOT_DIR");
  if (!dir) return;
  RunPause(300);
  qmtest::Run({"import", "-window", "root", std::string(dir) + "/" + name + ".png"});
}

// The status bar's result field as the screen shows it: its whole text (drawn from 5 pixels into
// the field) ends before the result icon, and the icon stands in the field, drawn as its picture
// (not faded, though the window's rules keep the bar disabled).
void ExpectResultFieldWhole() {
  TwinlensXFrame* frame = TwinlensXFrame::Existing();
  wxStatusBar* bar = frame ? frame->GetStatusBar() : nullptr;
  ASSERT_NE(bar, nullptr);
  wxRect field;
  ASSERT_TRUE(bar->GetFieldRect(4, field));
  wxStaticBitmap* icon = nullptr;
  for (wxWindow* child : bar->GetChildren())
    if (auto* b = dynamic_cast<wxStaticBitmap*>(child)) icon = b;
  ASSERT_NE(icon, nullptr);
  ASSERT_TRUE(icon->IsShownOnScreen());
  const wxRect place = icon->GetRect();
  const wxString text = bar->GetStatusText(4);
  EXPECT_LE(field.x + 5 + bar->GetTextExtent(text).x, place.x) << "\"" << text << "\" runs under the icon";
  EXPECT_TRUE(field.Contains(place.GetLeftTop())) << "the icon stands outside the result field";
  const wxImage picture = icon->GetBitmap().ConvertToImage();
  ASSERT_TRUE(picture.IsOk());
  const qmtest::Shot shot(wxRect(icon->GetScreenPosition(), picture.GetSize()));
  ASSERT_TRUE(shot.ok());
  int opaque = 0, drawn = 0;
  for (int y = 0; y < picture.GetHeight(); ++y) {
    for (int x = 0; x < picture.GetWidth(); ++x) {
      if (picture.HasAlpha() && picture.GetAlpha(x, y) < 255) continue;
      ++opaque;
      drawn += shot.At(x, y).Near(wxColour(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y)), 12);
    }
  }
  ASSERT_GT(opaque, 0);
  EXPECT_GE(drawn * 20, opaque * 17) << drawn << " of " << opaque << " pixels of the result icon on the screen";
}

// The Go states a tab takes during a run, looked at before every event the main thread handles.
// The run's events can all be handled within one turn of the loop (a fast worker, a busy
// machine), so a look once a turn can miss a state the tab held between two of them.
class GoStateRecorder : public wxEventFilter {
 public:
  GoStateRecorder(twMDIChildFrame* tab, std::vector<int>* states) : tab_(tab), states_(states) {
    Look();
    wxEvtHandler::AddFilter(this);
  }
  ~GoStateRecorder() override { wxEvtHandler::RemoveFilter(this); }
  int FilterEvent(wxEvent&) override {
    if (wxThread::IsMain()) Look();
    return Event_Skip;
  }
  void Look() {
    const int state = tab_->GetGoState();
    if (states_->empty() || states_->back() != state) states_->push_back(state);
  }

 private:
  twMDIChildFrame* tab_;
  std::vector<int>* states_;
};

// The program's application helpers for one test (Abort marks the progress table they keep);
// a run still going when the test ends is stopped and joined before they go.
class AppStandIn {
 public:
  explicit AppStandIn(twMDIChildFrame* tab) : tab_(tab) { twAppHelpers::SetCurrent(&helpers_); }
  ~AppStandIn() {
    if (TwinlensXFrame::Existing() && tab_) tab_->StopAndJoinRun();
    twAppHelpers::ClearCurrent(&helpers_);
  }

 private:
  twAppHelpers helpers_;
  twMDIChildFrame* tab_;
};

class SessionRun : public twtest::ShownMainWindow {
 protected:
  void SetUp() override {
    ShowMainWindow(1300, 800, [this](const wxString& text, const wxString&) { messages_.push_back(text); });
    RunPause(300);
    tab_ = main_->GetActiveSessionTab();
    ASSERT_NE(tab_, nullptr);
    controller_ = CTextModes::Of(tab_);
    ASSERT_NE(controller_, nullptr);
    dir_ = qmtest::MakeTempDir("run");
  }
  // Loads both sides and presses Go.
  void LoadAndPressGo(const wxString& a, const wxString& b) { twtest::LoadAndPressGo(tab_, controller_, a, b); }
  // The same; true when the run completed in time.
  bool LoadAndGo(const wxString& a, const wxString& b, std::vector<int>* goStates = nullptr) {
    std::optional<GoStateRecorder> recorder;
    if (goStates) recorder.emplace(tab_, goStates);
    return LoadAndGoToTheEnd(tab_, controller_, a, b, [&] {
      if (recorder) recorder->Look();
    });
  }

  // Loads two files of 100,000 lines (about 24 MB, within the limits) and presses Go. Both draw
  // their lines from one set of 5,000 in different random orders: no line is unique to a side,
  // so the engine searches for seconds (time enough to stop it while it runs).
  void GoOnTwentyFiveMegabytes() {
    const std::string pad(230, 'y');
    const std::string paths[2] = {dir_ + "/a", dir_ + "/b"};
    for (int side = 0; side < 2 && !wxFileExists(wxString::FromUTF8(paths[1])); ++side) {
      std::mt19937 random(static_cast<unsigned>(side + 1));
      std::string text;
      text.reserve(100000 * (pad.size() + 7));
      char number[8];
      for (int i = 0; i < 100000; ++i) {
        std::snprintf(number, sizeof number, "%05u", static_cast<unsigned>(random() % 5000));
        text += number + pad + "\n";
      }
      qmtest::WriteFile(paths[side], text);
    }
    LoadAndPressGo(wxString::FromUTF8(paths[0]), wxString::FromUTF8(paths[1]));
  }
  twTextSessionRun* Run() const { return dynamic_cast<twTextSessionRun*>(tab_->GetRun()); }
  // What a stopped run leaves: no result of the last pair in the panes or the run, and a status
  // bar that says the comparison was interrupted, with no progress text of the stopped run.
  void ExpectNoResultOfTheLastPair(twTextSessionRun* run) {
    EXPECT_EQ(Field(1).ToStdString(), "");
    EXPECT_EQ(Field(3), "");
    EXPECT_EQ(Field(4), "Comparison interrupted");
    ExpectResultFieldWhole();
    EXPECT_EQ(run->GetShownResult(), nullptr);
    EXPECT_EQ(controller_->GetPane(1)->GetItemCount(), 0);
    EXPECT_EQ(controller_->GetPane(2)->GetItemCount(), 0);
    EXPECT_FALSE(controller_->AllIsHere(1));
  }

  twMDIChildFrame* tab_ = nullptr;
  CTextModes* controller_ = nullptr;
  std::string dir_;
  std::vector<wxString> messages_;
};

}  // namespace

TEST_F(SessionRun, DifferentFilesShowTheirBlocksAndMatchingFilesMatch) {
  const wxString a = "/usr/share/common-licenses/LGPL-2", b = "/usr/share/common-licenses/LGPL-2.1";
  if (!wxFileExists(a) || !wxFileExists(b)) GTEST_SKIP() << "no LGPL texts";
  std::vector<int> states;
  ASSERT_TRUE(LoadAndGo(a, b, &states));
  EXPECT_EQ(tab_->GetGoState(), 4);
  EXPECT_NE(std::find(states.begin(), states.end(), 8), states.end());  // Abort was offered
  EXPECT_EQ(Field(4), "Different");
  // The controller's answers after a run: the status set, the save query, the left map shown
  // with a scroll bar of its own (the texts are longer than a page).
  EXPECT_EQ(controller_->GetStatusBarSet(), 0);
  EXPECT_TRUE(controller_->OnUpdateSavers());
  EXPECT_EQ(controller_->m_bMap12, 1);
  EXPECT_EQ(controller_->m_bMap23, 0);
  EXPECT_GT(controller_->GetDiffMapWidth(1), 28);
  EXPECT_EQ(controller_->GetDiffMapWidth(3), 0);
  // The counts of twdiff's last line.
  const std::string twdiff = qmtest::Run({wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath().ToStdString() + "/twdiff",
                                          a.ToStdString(), b.ToStdString()}).out;
  long blocks = 0, l1 = 0, l2 = 0;
  const size_t last = twdiff.rfind("blocks=");
  ASSERT_NE(last, std::string::npos);
  ASSERT_EQ(std::sscanf(twdiff.c_str() + last, "blocks=%ld changed1=%ld changed2=%ld", &blocks, &l1, &l2), 3);
  EXPECT_EQ(Field(3), wxString::Format("Pair [ 1 - 2 ] - %ld Block(s) diff   %ld : %ld Line(s) diff", blocks, l1, l2));
  RunShot("run-different");
  // The summary and the result stay whole in a narrower window.
  main_->SetSize(900, 800);
  RunPause(300);
  if (wxStatusBar* bar = TwinlensXFrame::Existing()->GetStatusBar()) {
    for (int field : {3, 4}) {
      wxRect rect;
      ASSERT_TRUE(bar->GetFieldRect(field, rect));
      EXPECT_GE(rect.width, bar->GetTextExtent(Field(field)).x + (field == 4 ? 16 : 0)) << field;
    }
  }
  main_->SetSize(1300, 800);
  // A file against its copy.
  const std::string copy = dir_ + "/copy";
  qmtest::Run({"cp", a.ToStdString(), copy});
  ASSERT_TRUE(LoadAndGo(a, wxString::FromUTF8(copy)));
  EXPECT_EQ(Field(4), "Match");
  EXPECT_EQ(Field(3), "Pair [ 1 - 2 ] - 0 Block(s) diff   0 : 0 Line(s) diff");
  EXPECT_EQ(controller_->GetStatusBarSet(), 4);
  RunShot("run-match");
}

// The window's rules keep the status bar disabled at every idle update: a click on it goes
// nowhere (the bar's own handling would pass it on), while its result icon is drawn in its own
// colours, in a fresh window and after a run.
TEST_F(SessionRun, TheResultIconIsDrawnAsItsPictureOnTheDisabledStatusBar) {
  wxStatusBar* bar = main_->GetStatusBar();
  ASSERT_NE(bar, nullptr);
  const auto clickTaken = [bar] {
    wxRect field;
    if (!bar->GetFieldRect(0, field)) return false;
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetEventObject(bar);
    down.SetPosition(field.GetPosition() + wxPoint(field.width / 2, field.height / 2));
    return bar->ProcessWindowEvent(down);
  };
  RunPause(200);
  EXPECT_TRUE(clickTaken());
  ExpectResultFieldWhole();
  const std::string a = dir_ + "/one", b = dir_ + "/two";
  qmtest::WriteFile(a, "1\n2\n3\n");
  qmtest::WriteFile(b, "1\nx\n3\n");
  ASSERT_TRUE(LoadAndGo(wxString::FromUTF8(a), wxString::FromUTF8(b)));
  ASSERT_EQ(Field(4), "Different");
  RunPause(200);
  EXPECT_TRUE(clickTaken());
  ExpectResultFieldWhole();
  RunShot("result-icon");
}

// The status bar is brought up to date with the active tab at every idle update: texts and an
// icon written behind its back go, and idle updates that find nothing changed draw nothing.
TEST_F(SessionRun, IdleUpdatesKeepTheStatusBarToTheTabAndDrawOnlyChanges) {
  const std::string a = dir_ + "/one", b = dir_ + "/two";
  qmtest::WriteFile(a, "1\n2\n3\n");
  qmtest::WriteFile(b, "1\nx\n3\n");
  ASSERT_TRUE(LoadAndGo(wxString::FromUTF8(a), wxString::FromUTF8(b)));
  RunPause(200);
  ASSERT_EQ(Field(4), "Different");
  const wxString fields[5] = {Field(0), Field(1), Field(2), Field(3), Field(4)};
  ASSERT_TRUE(fields[3].StartsWith("Pair [ 1 - 2 ] - 1 Block(s) diff")) << fields[3];
  wxStatusBar* bar = main_->GetStatusBar();
  int paints = 0;
  const auto counter = [&paints](wxPaintEvent& event) {
    ++paints;
    event.Skip();
  };
  bar->Bind(wxEVT_PAINT, counter);
  for (int round = 0; round < 10; ++round) {
    wxWakeUpIdle();
    RunPause(30);
  }
  EXPECT_EQ(paints, 0) << "idle updates with nothing changed drew the status bar";
  for (int field : {2, 3, 4}) bar->SetStatusText("stale", field);
  main_->SetPaneIconFromIndex(0);
  EXPECT_TRUE(qmtest::RunLoopUntil(
      [&] { return Field(2) == fields[2] && Field(3) == fields[3] && Field(4) == fields[4]; },
      std::chrono::milliseconds(2000)))
      << Field(2) << " | " << Field(3) << " | " << Field(4);
  RunPause(200);
  ExpectResultFieldWhole();
  bar->Unbind(wxEVT_PAINT, counter);
  // A second tab with nothing compared, then back: the bar shows the tab that is active.
  main_->NewSessionTextMode(3);
  ASSERT_NE(main_->GetActiveSessionTab(), tab_);
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return Field(4) == "Nothing" && Field(3).empty(); },
                                   std::chrono::milliseconds(2000)))
      << Field(3) << " | " << Field(4);
  main_->GetNotebook()->SetSelection(0);
  ASSERT_EQ(main_->GetActiveSessionTab(), tab_);
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return Field(3) == fields[3] && Field(4) == fields[4]; },
                                   std::chrono::milliseconds(2000)))
      << Field(3) << " | " << Field(4);
  RunPause(200);
  ExpectResultFieldWhole();
}

// Back on a tab with a result, the bar shows that tab's summary from the switch on: no paint of
// the bar after the switch shows the summary field empty or too narrow for its text (the
// refresh that takes a newly shown tab starts from empty texts).
TEST_F(SessionRun, SwitchingBackToATabShowsItsSummaryAtOnce) {
  const std::string a = dir_ + "/one", b = dir_ + "/two";
  qmtest::WriteFile(a, "1\n2\n3\n4\n");
  qmtest::WriteFile(b, "1\nx\n3\ny\n");
  ASSERT_TRUE(LoadAndGo(wxString::FromUTF8(a), wxString::FromUTF8(b)));
  RunPause(200);
  const wxString summary = Field(3);
  ASSERT_TRUE(summary.StartsWith("Pair [ 1 - 2 ] - 2 Block(s) diff")) << summary;
  korThemes::korStatusBar* bar = main_->GetThemedStatusBar();
  ASSERT_NE(bar, nullptr);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "from a new tab" : "from that tab again");
    if (round == 0)
      main_->NewSessionTextMode(3);
    else
      main_->GetNotebook()->SetSelection(1);
    ASSERT_NE(main_->GetActiveSessionTab(), tab_);
    ASSERT_TRUE(qmtest::RunLoopUntil([&] { return Field(4) == "Nothing" && Field(3).empty(); },
                                     std::chrono::milliseconds(2000)));
    RunPause(100);
    // What each paint of the bar shows in the summary field: its text, and whether it is wide
    // enough to hold it.
    std::vector<std::pair<wxString, bool>> painted;
    const auto recorder = [&](wxPaintEvent& event) {
      wxRect field;
      const wxString text = bar->GetStatusText(3);
      const bool whole = bar->GetFieldRect(3, field) && field.width >= bar->GetTextExtent(text).x + 5;
      painted.emplace_back(text, whole);
      event.Skip();
    };
    bar->Bind(wxEVT_PAINT, recorder);
    main_->GetNotebook()->SetSelection(0);
    ASSERT_EQ(main_->GetActiveSessionTab(), tab_);
    EXPECT_EQ(Field(3), summary) << "at the switch";
    for (int pass = 0; pass < 5; ++pass) {
      wxWakeUpIdle();
      RunPause(60);
    }
    bar->Unbind(wxEVT_PAINT, recorder);
    ASSERT_FALSE(painted.empty());
    for (size_t k = 0; k < painted.size(); ++k) {
      EXPECT_EQ(painted[k].first, summary) << "paint " << k;
      EXPECT_TRUE(painted[k].second) << "paint " << k << ": the field is narrower than its text";
    }
    RunShot("switch-back-summary");
  }
}

// After Go the panes of the tab show the pair aligned: every row of both panes, read from the
// screen page by page, has the difference colour exactly on the rows of twdiff's blocks; the
// items are the aligned rows and the map column shows.
TEST_F(SessionRun, PanesShowTheResultAlignedAndColouredAsTwdiffSays) {
  const std::string a = "/usr/share/common-licenses/LGPL-2", b = "/usr/share/common-licenses/LGPL-2.1";
  if (!wxFileExists(a) || !wxFileExists(b)) GTEST_SKIP() << "no LGPL texts";
  // A dark theme: its text does not pass for the difference background the probes look for.
  korThemes::ThemeLibrary::Init(korThemes::Theme::MODE_COMPARE);
  korThemes::ThemeLibrary::Get()->LoadDefaultThemes(korThemes::ThemeLibrary::MIDNIGHT);
  struct ThemeDone {
    ~ThemeDone() { korThemes::ThemeLibrary::Done(); }
  } themeDone;
  ASSERT_TRUE(LoadAndGo(a, b));
  twSessionPaneHost* host = controller_->GetPaneHost();
  ASSERT_NE(host, nullptr);
  CMainTextWrapper* model = host->GetResultModel();
  ASSERT_NE(model, nullptr);
  const std::set<int64_t> rows = panetest::BlockRows(*model, panetest::TwdiffBlocks(a, b));
  ASSERT_FALSE(rows.empty());
  CListCtrlText3Ex* map = host->GetList(twROLE_MAP_LEFT);
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->IsShownOnScreen());
  for (int role : {twROLE_PANE1, twROLE_PANE2}) {
    CListCtrlText3Ex* pane = host->GetList(role);
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->IsShownOnScreen());
    ASSERT_GT(pane->GetItemCount(), *rows.rbegin());
    const std::string kinds = panetest::ReadRowsFromScreen(pane);
    ASSERT_EQ(static_cast<int>(kinds.size()), pane->GetItemCount());
    int wrong = 0;
    for (size_t i = 0; i < kinds.size(); ++i) {
      const char want = rows.count(static_cast<int64_t>(i)) ? 'd' : 'm';
      if (kinds[i] != want && ++wrong <= 5)
        ADD_FAILURE() << "pane " << role + 1 << " row " << i << " reads '" << kinds[i] << "', expected '" << want << "'";
    }
    EXPECT_EQ(wrong, 0);
  }
  host->GetList(twROLE_PANE1)->Scroll(0);
  RunShot("panes-after-go");
}

TEST_F(SessionRun, FilesOverTheLimitsAreRefusedNamingThem) {
  const std::string small = dir_ + "/small";
  qmtest::WriteFile(small, "1\n");
  const std::string big = dir_ + "/big-bytes";
  ASSERT_EQ(qmtest::Run({"truncate", "-s", "26214401", big}).exitCode, 0);
  ASSERT_TRUE(LoadAndGo(wxString::FromUTF8(small), wxString::FromUTF8(big)));
  ASSERT_FALSE(messages_.empty());
  EXPECT_NE(messages_.back().Find("big-bytes"), wxNOT_FOUND) << messages_.back();
  EXPECT_EQ(tab_->GetGoState(), 2);
  EXPECT_EQ(tab_->m_bCommandsEnabled, 1);
}

TEST_F(SessionRun, ClosingTheWindowMidRunExitsCleanly) {
  GoOnTwentyFiveMegabytes();
  RunPause(30);
  ASSERT_NE(Run(), nullptr);
  EXPECT_TRUE(Run()->IsRunning());
  const auto t0 = std::chrono::steady_clock::now();
  main_->Close(true);
  EXPECT_TRUE(qmtest::RunLoopUntil([] { return TwinlensXFrame::Existing() == nullptr; }, RunWait(8000)));
  // The time covers the run's stop and the whole window's teardown (2.3 s seen on a loaded
  // machine); a run left to finish would take many times longer.
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), RunBound(3.0));
}

// During a long run the tab shows the busy cursor and the Go button offers Abort; closing the
// tab then stops and joins the run within a second, and the window stays. (Abort itself goes
// through the program's own application object, which this test program lacks: it is clicked
// on the real program.)
TEST_F(SessionRun, LongRunShowsBusyCursorAndAbortAndClosingTheTabEndsIt) {
  twTextSessionLayout* layout = twTextSessionLayout::Of(tab_);
  ASSERT_NE(layout, nullptr);
  // The pointer rests on the left pane, where the busy cursor shows.
  wxUIActionSimulator sim;
  if (wxWindow* pane = layout->GetList(kTwPaneLeft))
    sim.MouseMove(pane->GetScreenRect().GetLeftTop() + wxPoint(60, 60));
  EXPECT_FALSE(RunShowsBusyCursor(tab_));
  GoOnTwentyFiveMegabytes();
  twTextSessionRun* run = Run();
  ASSERT_NE(run, nullptr);
  bool abortOffered = false, busy = false;
  qmtest::RunLoopUntil([&] {
    abortOffered = abortOffered || (tab_->GetGoState() & twGO_RUNNING);
    busy = busy || RunShowsBusyCursor(tab_);
    return (abortOffered && busy) || !run->IsRunning();
  }, RunWait(20000));
  EXPECT_TRUE(abortOffered);
  EXPECT_TRUE(busy);
  ASSERT_TRUE(run->IsRunning()) << "the run ended before the tab could be closed";
  RunShot("long-run");

  const size_t tabs = main_->SessionTabs().size();
  const auto t0 = std::chrono::steady_clock::now();
  wxCommandEvent close(wxEVT_MENU, ID_SESSION_CLOSE_ACTIVE_SESSION);
  main_->GetEventHandler()->ProcessEvent(close);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), RunBound(1.0));
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return main_->SessionTabs().size() == tabs - 1; }, RunWait(2000)));
  tab_ = nullptr;
  controller_ = nullptr;
  RunPause(200);  // events the run posted before it stopped find no tab
  EXPECT_NE(TwinlensXFrame::Existing(), nullptr);
}

// Abort (the Go button while the run goes) on two 25 MB files: the run ends within a second,
// the result field says it was interrupted and the button offers Go again. The program's
// progress table, which Abort marks, is the application's; a stand-in gives the test one.
TEST_F(SessionRun, AbortEndsALongRunWithinASecond) {
  AppStandIn app(tab_);
  GoOnTwentyFiveMegabytes();
  twTextSessionRun* run = Run();
  ASSERT_NE(run, nullptr);
  qmtest::RunLoopUntil([&] { return (tab_->GetGoState() & twGO_RUNNING) || !run->IsRunning(); },
                       RunWait(20000));
  RunPause(static_cast<int>(500 * kRunTimeScale));  // well into the engine's work
  ASSERT_TRUE(run->IsRunning()) << "the run ended before Abort could be pressed";
  ASSERT_TRUE(tab_->GetGoState() & twGO_RUNNING);

  const auto t0 = std::chrono::steady_clock::now();
  wxCommandEvent abort(wxEVT_TOOL, 11305);
  tab_->GetEventHandler()->ProcessEvent(abort);
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return !run->IsRunning(); }, RunWait(5000)));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_LT(seconds, RunBound(1.0));
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return Field(4) == "Comparison interrupted"; },
                                   std::chrono::milliseconds(3000)))
      << Field(4);
  // The whole text fits its field, beside the icon.
  if (wxStatusBar* bar = TwinlensXFrame::Existing()->GetStatusBar()) {
    wxRect field;
    ASSERT_TRUE(bar->GetFieldRect(4, field));
    EXPECT_GE(field.width, bar->GetTextExtent("Comparison interrupted").x + 16);
  }
  EXPECT_FALSE(tab_->GetGoState() & twGO_RUNNING);
  RunPause(200);  // whatever the run queued before its end is handled
  EXPECT_EQ(Field(1).ToStdString(), "");
  ExpectResultFieldWhole();
  RunShot("run-aborted");
  EXPECT_NE(TwinlensXFrame::Existing(), nullptr);
}

// The progress texts of a run end with it; those of a step outside any run (a side written back
// from UTF-8 when it is saved) still show once a run has ended, and end with their word.
TEST_F(SessionRun, AStepOutsideARunShowsItsProgressOnceARunHasEnded) {
  AppStandIn app(tab_);
  const std::string a = dir_ + "/one", b = dir_ + "/two";
  qmtest::WriteFile(a, "1\n2\n3\n");
  qmtest::WriteFile(b, "1\nx\n3\n");
  ASSERT_TRUE(LoadAndGo(wxString::FromUTF8(a), wxString::FromUTF8(b)));
  ASSERT_EQ(Field(4), "Different");
  const wxString phase = "Converting file from UTF-8 format";
  tab_->BeginPhase(phase, 0);
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return Field(1).StartsWith(phase); }, std::chrono::milliseconds(3000)))
      << Field(1);
  tab_->EndPhase(twPROGRESS_COMPLETE);
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return Field(1) == "Complete"; }, std::chrono::milliseconds(3000)))
      << Field(1);
}

// Abort pressed before the run has read its files (while it counts their lines) leaves no result,
// as Abort later in the run does: the rows, counts and summary of the last pair are gone,
// whether the run named that pair again or another file, and the status bar, the output window
// and the report say the comparison was interrupted. The next Go compares as before.
TEST_F(SessionRun, AbortBeforeTheFilesAreReadLeavesNoResultOfTheLastPair) {
  const std::string other = "/usr/share/common-licenses/LGPL-2.1";
  if (!wxFileExists(wxString::FromUTF8(other))) GTEST_SKIP() << "no LGPL text";
  AppStandIn app(tab_);
  // A first side of 100,000 lines (24 MB): counting them gives the time to press Abort.
  const std::string big = dir_ + "/big", copy = dir_ + "/big-copy";
  {
    const std::string pad(230, 'y');
    std::string text;
    text.reserve(100000 * (pad.size() + 7));
    char number[8];
    for (int i = 0; i < 100000; ++i) {
      std::snprintf(number, sizeof number, "%05d", i % 5000);
      text += number + pad + "\n";
    }
    qmtest::WriteFile(big, text);
    qmtest::WriteFile(copy, text);
  }
  const struct {
    const char* what;
    std::string second;
  } cases[] = {{"the shown pair again", copy}, {"another second file", other}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    ASSERT_TRUE(LoadAndGo(wxString::FromUTF8(big), wxString::FromUTF8(copy)));
    ASSERT_EQ(Field(4), "Match");
    ASSERT_EQ(controller_->GetPane(1)->GetItemCount(), 100000);
    const size_t messages = messages_.size();
    controller_->SetWindowTextC(2, wxString::FromUTF8(k.second));
    tab_->SetGoButtonState(4, false);
    wxCommandEvent go(wxEVT_TOOL, 11305);
    tab_->GetEventHandler()->ProcessEvent(go);
    twTextSessionRun* run = Run();
    ASSERT_NE(run, nullptr);
    ASSERT_TRUE(run->IsRunning());
    tab_->StopClicked();
    ASSERT_TRUE(qmtest::RunLoopUntil([&] { return !run->IsRunning() && Field(4) != "Progress"; }, RunWait(10000)));
    RunPause(200);
    ExpectNoResultOfTheLastPair(run);
    EXPECT_FALSE(tab_->GetGoState() & twGO_RUNNING);
    EXPECT_EQ(messages_.size(), messages) << "an Abort asks nothing";
    twxListBox* out = main_->GetCurrentOutputList();
    ASSERT_GT(out->GetItemCount(), 0);
    EXPECT_EQ(out->GetItemText(out->GetItemCount() - 1), "Comparison interrupted");
    const std::string report = dir_ + "/report.txt";
    ASSERT_TRUE(tab_->SaveResToFile(wxString::FromUTF8(report), 0));
    const std::string dashes = std::string(120, '-') + "\r\n";
    const std::string saved = qmtest::ReadFile(report);
    EXPECT_TRUE(saved == "[ 1 ]  " + big + "\r\n[ 2 ]  " + k.second + "\r\n" + dashes + dashes +
                             "Report type:All (Matching and Differences)\n \nComparison interrupted" + dashes)
        << saved.substr(0, 400);
    if (&k == &cases[1]) RunShot("abort-before-read");
  }
  // The next Go compares the pair as before.
  ASSERT_TRUE(LoadAndGo(wxString::FromUTF8(big), wxString::FromUTF8(copy)));
  EXPECT_EQ(Field(4), "Match");
  EXPECT_EQ(controller_->GetPane(1)->GetItemCount(), 100000);
}

// A changed ignore option from the preferences stops a running compare from outside the run: its
// completion never comes, and the tab ends the run itself. Wherever it was stopped (while the
// first side's lines are counted, or deep in the engine's work), the window no longer shows the
// last pair's rows, counts or summary, says the comparison was interrupted, has its controls and
// cursor back and asks for a new compare; the next Go compares as before.
TEST_F(SessionRun, APreferencesChangeThatStopsARunLeavesNoResultOfTheLastPair) {
  AppStandIn app(tab_);
  GoOnTwentyFiveMegabytes();  // writes a and b (different orders of the same lines)
  tab_->StopAndJoinRun();
  const wxString a = wxString::FromUTF8(dir_ + "/a"), b = wxString::FromUTF8(dir_ + "/b");
  const wxString copy = wxString::FromUTF8(dir_ + "/a-copy");
  ASSERT_TRUE(wxCopyFile(a, copy));
  const int storedCase = twConfig::Instance()->ignoreCaseWhileComparingText_;
  const struct {
    const char* what;
    int pause;  // milliseconds between Go and the change
  } cases[] = {{"while the lines are counted", 0}, {"in the engine's work", static_cast<int>(500 * kRunTimeScale)}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    ASSERT_TRUE(LoadAndGo(a, copy));
    ASSERT_EQ(Field(4), "Match");
    ASSERT_EQ(controller_->GetPane(1)->GetItemCount(), 100000);
    controller_->SetWindowTextC(2, b);
    tab_->SetGoButtonState(4, false);
    wxCommandEvent go(wxEVT_TOOL, 11305);
    tab_->GetEventHandler()->ProcessEvent(go);
    twTextSessionRun* run = Run();
    ASSERT_NE(run, nullptr);
    if (k.pause) RunPause(k.pause);
    ASSERT_TRUE(run->IsRunning()) << "the run ended before the change";
    twConfig::Instance()->ignoreCaseWhileComparingText_ = !tab_->GetSessionDetails()->m_IgnoreOptions.m_bCase;
    twxUpdateActiveSession::ApplyChanges(tab_);
    EXPECT_FALSE(run->IsRunning());
    RunPause(200);  // whatever the stopped run had queued is handled
    // The status bar says what the stop left, as after any run: no progress text of the stopped
    // run (its "Aborted" was queued before the stop), the result whole beside its icon.
    ExpectNoResultOfTheLastPair(run);
    EXPECT_EQ(tab_->GetSessionDetails()->m_nDiffBlocks, 0);
    EXPECT_EQ(tab_->m_bCommandsEnabled, 1);
    EXPECT_FALSE(tab_->GetCursor().IsOk()) << "the busy cursor stays";
    EXPECT_EQ(tab_->GetGoState(), 4);
    twxListBox* out = main_->GetCurrentOutputList();
    ASSERT_GT(out->GetItemCount(), 0);
    EXPECT_EQ(out->GetItemText(out->GetItemCount() - 1), "Comparison interrupted");
    if (&k == &cases[1]) RunShot("preferences-stop");
  }
  twConfig::Instance()->ignoreCaseWhileComparingText_ = storedCase;
  ASSERT_TRUE(LoadAndGo(a, copy));
  EXPECT_EQ(Field(4), "Match");
  EXPECT_EQ(controller_->GetPane(1)->GetItemCount(), 100000);
  RunPause(200);
  ExpectResultFieldWhole();
}

// The Options menu's ignore toggles change the active session's switch only; the Go button asks
// for a new compare once both files are compared, and only the next Go compares with it.
TEST_F(SessionRun, IgnoreTogglesSetTheSessionOptionAndWaitForGo) {
  twSessionDetails* d = tab_->GetSessionDetails();
  ASSERT_NE(d, nullptr);
  auto toggle = [this](int id, bool on) {
    wxCommandEvent e(wxEVT_MENU, id);
    e.SetInt(on ? 1 : 0);
    main_->GetEventHandler()->ProcessEvent(e);
  };
  const int storedCase = twConfig::Instance()->ignoreCaseWhileComparingText_;
  // Before any file: the switch only.
  const int goBefore = tab_->GetGoState();
  struct Case {
    int id;
    int stTMSIgnoreOptions::*field;
  };
  const Case cases[] = {{ID_OPTIONS_FILE_IGNORE_BLANK_LINES, &stTMSIgnoreOptions::m_bBlankLines},
                        {ID_OPTIONS_FILE_IGNORE_WHITESPACE, &stTMSIgnoreOptions::m_bSpaces},
                        {ID_OPTIONS_FILE_IGNORE_WHITESPACE, &stTMSIgnoreOptions::m_bTabs},
                        {ID_OPTIONS_FILE_IGNORE_CASE, &stTMSIgnoreOptions::m_bCase},
                        {ID_OPTIONS_IGNORE_LINE_TERMINATORS, &stTMSIgnoreOptions::m_bLineTerminators}};
  for (const Case& c : cases) {
    toggle(c.id, true);
    EXPECT_EQ(d->m_IgnoreOptions.*c.field, 1) << c.id;
    EXPECT_EQ(tab_->GetGoState(), goBefore) << c.id;
    toggle(c.id, false);
    EXPECT_EQ(d->m_IgnoreOptions.*c.field, 0) << c.id;
  }
  // Compared files that differ only in case.
  const std::string a = dir_ + "/upper.txt", b = dir_ + "/lower.txt";
  qmtest::Shell("printf 'Alpha\\nBeta\\n' > '" + a + "'; printf 'alpha\\nbeta\\n' > '" + b + "'");
  ASSERT_TRUE(LoadAndGo(wxString::FromUTF8(a), wxString::FromUTF8(b)));
  EXPECT_EQ(Field(4), "Different");
  ASSERT_TRUE(controller_->AllIsHere(1));
  tab_->SetGoButtonState(2, false);
  toggle(ID_OPTIONS_FILE_IGNORE_CASE, true);
  EXPECT_EQ(d->m_IgnoreOptions.m_bCase, 1);
  EXPECT_EQ(tab_->GetGoState(), 4);
  EXPECT_EQ(Field(4), "Different") << "the toggle itself does not compare";
  ASSERT_TRUE(LoadAndGo(wxString::FromUTF8(a), wxString::FromUTF8(b)));
  EXPECT_EQ(Field(4), "Match");
  // The stored options for new sessions are left alone.
  EXPECT_EQ(twConfig::Instance()->ignoreCaseWhileComparingText_, storedCase);
}

// A side's encoding menu: the lock item shows and toggles the side's lock; a locked side ignores
// the encodings; a picked encoding reads the side anew in it and compares again, until Go
// detects again; a locked encoding outlasts Go. Nothing shows while the controls are off.
TEST_F(SessionRun, EncodingMenuPicksAndLocksASidesEncoding) {
  std::unique_ptr<twTextLoading> previous = twSetTextLoading(std::make_unique<twTextLoadingSession>());
  struct Restore {
    std::unique_ptr<twTextLoading>& loading;
    ~Restore() { twSetTextLoading(std::move(loading)); }
  } restore{previous};
  auto* loading = dynamic_cast<twTextLoadingSession*>(&twGetTextLoading());
  ASSERT_NE(loading, nullptr);
  twSessionDetails* d = tab_->GetSessionDetails();

  wxMenu menu;
  twTextLoadingSession::FillCodeMenu(menu, true);
  const char* labels[] = {"ANSI", "Unicode", "UTF-8", "Mac", "Unicode Mac", "UTF-8 Mac", "OEM", "EBCDIC"};
  ASSERT_EQ(menu.GetMenuItemCount(), 9u);
  for (int i = 0; i < 8; ++i) {
    const wxMenuItem* item = menu.FindItemByPosition(static_cast<size_t>(i));
    EXPECT_EQ(item->GetItemLabelText(), labels[i]);
    EXPECT_EQ(item->GetId(), 645 + i);
    EXPECT_FALSE(item->IsCheckable());
    EXPECT_TRUE(item->GetBitmap().IsOk()) << labels[i];
  }
  const wxMenuItem* lock = menu.FindItemByPosition(8);
  EXPECT_EQ(lock->GetId(), 661);
  EXPECT_TRUE(lock->IsCheckable() && lock->IsChecked());
  wxMenu unlocked;
  twTextLoadingSession::FillCodeMenu(unlocked, false);
  EXPECT_FALSE(unlocked.FindItemByPosition(8)->IsChecked());

  // "café" in UTF-8 against the same word in windows-1252, LF line ends (read as the Mac forms,
  // 5 and 3): equal once each is read right.
  const std::string a = dir_ + "/utf8.txt", b = dir_ + "/cp1252.txt";
  qmtest::Shell("printf 'caf\\303\\251\\nend\\n' > '" + a + "'; printf 'caf\\351\\nend\\n' > '" + b + "'");
  // A user's file named like the loaded one plus ".u1m" is never touched.
  qmtest::WriteFile(a + ".u1m", "mine");
  ASSERT_TRUE(LoadAndGo(wxString::FromUTF8(a), wxString::FromUTF8(b)));
  EXPECT_EQ(qmtest::ReadFile(a + ".u1m"), "mine");
  EXPECT_EQ(d->m_nEncoding1, 5);
  EXPECT_EQ(d->m_nEncoding2, 3);
  EXPECT_EQ(Field(4), "Match");
  auto* run = dynamic_cast<twTextSessionRun*>(tab_->GetRun());
  ASSERT_NE(run, nullptr);
  auto waitRun = [&] {
    return qmtest::RunLoopUntil([&] { return !run->IsRunning() && Field(4) != "Progress"; },
                                std::chrono::milliseconds(30000));
  };

  // While the controls are off the menu does not show.
  controller_->m_nCodeMenuSide = 0;
  tab_->m_bCommandsEnabled = 0;
  loading->ShowCodeMenu(*tab_, 1, wxPoint(100, 100));
  EXPECT_EQ(controller_->m_nCodeMenuSide, 0);
  tab_->m_bCommandsEnabled = 1;

  // The menu on screen: the last item, "Lock encoding", taken with the keyboard.
  wxTimer keys;
  keys.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
    RunShot("encoding-menu");
    wxUIActionSimulator sim;
    sim.Char(WXK_UP);
    RunPause(100);
    sim.Char(WXK_RETURN);
  });
  keys.StartOnce(500);
  loading->ShowCodeMenu(*tab_, 1, tab_->ClientToScreen(wxPoint(200, 60)));
  RunPause(200);
  EXPECT_EQ(controller_->m_nCodeMenuSide, 1);
  EXPECT_EQ(d->m_nLockedEncoding1, 5) << "locked to the side's encoding";

  // Locked: an encoding changes nothing.
  loading->OnCodeCommand(*controller_, 645);
  EXPECT_FALSE(run->IsRunning());
  EXPECT_EQ(d->m_nEncoding1, 5);
  loading->OnCodeCommand(*controller_, twCMD_CODE_LOCK);
  EXPECT_EQ(d->m_nLockedEncoding1, -1);

  // Picking ANSI reads the UTF-8 side as windows-1252 and compares again.
  loading->OnCodeCommand(*controller_, 645);
  ASSERT_TRUE(waitRun());
  EXPECT_EQ(d->m_nEncoding1, 0);
  EXPECT_EQ(Field(4), "Different");
  // The same encoding again does nothing; side 2 takes its pick too.
  loading->OnCodeCommand(*controller_, 645);
  EXPECT_FALSE(run->IsRunning());
  controller_->m_nCodeMenuSide = 2;
  loading->OnCodeCommand(*controller_, 647);
  ASSERT_TRUE(waitRun());
  EXPECT_EQ(d->m_nEncoding2, 2);
  // Go detects again.
  ASSERT_TRUE(LoadAndGo(wxString::FromUTF8(a), wxString::FromUTF8(b)));
  EXPECT_EQ(d->m_nEncoding1, 5);
  EXPECT_EQ(d->m_nEncoding2, 3);
  EXPECT_EQ(Field(4), "Match");
  // A side locked to an encoding keeps it through Go.
  controller_->m_nCodeMenuSide = 2;
  d->m_nEncoding2 = 2;
  loading->OnCodeCommand(*controller_, twCMD_CODE_LOCK);
  EXPECT_EQ(d->m_nLockedEncoding2, 2);
  ASSERT_TRUE(LoadAndGo(wxString::FromUTF8(a), wxString::FromUTF8(b)));
  EXPECT_EQ(d->m_nEncoding2, 2);
  EXPECT_EQ(Field(4), "Different");
  RunShot("encoding-locked");
}

// The reload question names the first side whose file changed, in lines of at most 61
// characters, and records its new time; Yes clears the reload-all flag, No goes on as None, All
// and None record both files' times and set it.
TEST_F(SessionRun, ReloadQuestionNamesTheChangedFileAndSetsReloadAll) {
  const wxString path130 = wxString('p', 130);
  const wxString message = CCDetectFilesOnChage::MessageFor(path130);
  EXPECT_EQ(message, wxString('p', 61) + "\n" + wxString('p', 61) + "\n" + wxString('p', 8) +
                         "\n\nhas been changed by another application.\n\nDo you want to reload it?");

  twSessionDetails* d = tab_->GetSessionDetails();
  const std::string a = dir_ + "/one.txt", b = dir_ + "/two.txt";
  qmtest::WriteFile(a, "1\n");
  qmtest::WriteFile(b, "2\n");
  const wxString pa = wxString::FromUTF8(a), pb = wxString::FromUTF8(b);
  d->CopyStringToFileName(1, pa);
  d->CopyStringToFileName(2, pb);
  auto timeOf = [](const wxString& p) { return wxFileName(p).GetModificationTime(); };
  struct Case {
    int button;
    bool side1Changed;  // else only side 2 changed
    int result;
    bool reloadAll;
    bool side2Recorded;
  };
  const Case cases[] = {{wxID_OK, false, wxID_OK, false, true},
                        {wxID_OK, true, wxID_OK, false, false},
                        {wxID_NO, true, wxID_CANCEL, true, true},
                        {ID_CCDETECTFILESONCHAGE_ALL, true, wxID_OK, true, true},
                        {wxID_CANCEL, true, wxID_CANCEL, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.button << " " << c.side1Changed);
    d->m_dtFile1 = timeOf(pa) - wxTimeSpan::Hours(c.side1Changed ? 1 : 0);
    d->m_dtFile2 = timeOf(pb) - wxTimeSpan::Hours(1);
    const wxDateTime side2Before = d->m_dtFile2;
    tab_->SetReloadAll(!c.reloadAll);
    CCDetectFilesOnChage box(main_, tab_, wxID_ANY, "TwinlensX Lite");
    wxString shown;
    qmtest::WhenShown<CCDetectFilesOnChage>([&](CCDetectFilesOnChage* shownBox) {
      shown = shownBox->GetMessage();
      qmtest::Click(shownBox->FindWindow(c.button));
    });
    EXPECT_EQ(box.ShowModal(), c.result);
    EXPECT_EQ(shown, CCDetectFilesOnChage::MessageFor(c.side1Changed ? pa : pb));
    EXPECT_EQ(tab_->GetReloadAll(), c.reloadAll);
    EXPECT_EQ(d->m_dtFile1, timeOf(pa));
    EXPECT_EQ(d->m_dtFile2, c.side2Recorded ? timeOf(pb) : side2Before);
  }
}


// Abort at any moment of a long run, also from inside a modal dialog's loop (a note shown over
// the window): the run ends, the tab's panes repaint and scroll over what the tab holds, and
// the next Go compares as usual.
TEST_F(SessionRun, AbortAtAnyMomentLeavesTheTabWorking) {
  AppStandIn app(tab_);
  const std::string small1 = dir_ + "/s1", small2 = dir_ + "/s2";
  qmtest::WriteFile(small1, "one\ntwo\nthree\n");
  qmtest::WriteFile(small2, "one\n2\nthree\nfour\n");
  twTextSessionLayout* layout = twTextSessionLayout::Of(tab_);
  ASSERT_NE(layout, nullptr);
  // Moments after Go, in milliseconds of the plain build.
  const int moments[] = {0, 15, 60, 200, 600, 1500, 4000};
  for (bool inDialog : {false, true}) {
    for (int ms : moments) {
      SCOPED_TRACE(testing::Message() << ms << " ms" << (inDialog ? ", in a dialog" : ""));
      GoOnTwentyFiveMegabytes();
      twTextSessionRun* run = Run();
      ASSERT_NE(run, nullptr);
      // Abort is offered once the run has started on its worker.
      qmtest::RunLoopUntil([&] { return (tab_->GetGoState() & twGO_RUNNING) || !run->IsRunning(); },
                           RunWait(20000));
      auto abort = [&] {
        if (!run->IsRunning()) return;
        wxCommandEvent click(wxEVT_TOOL, 11305);
        tab_->GetEventHandler()->ProcessEvent(click);
      };
      const int delay = static_cast<int>(ms * kRunTimeScale) + 1;
      if (inDialog) {
        // The note's own loop handles the click and the run's events until it closes.
        wxDialog note(main_, wxID_ANY, "Note", wxDefaultPosition, wxSize(300, 200));
        wxTimer click, close;
        click.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { abort(); });
        close.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { note.EndModal(wxID_OK); });
        click.StartOnce(delay);
        close.StartOnce(delay + static_cast<int>(1500 * kRunTimeScale));
        note.ShowModal();
      } else {
        RunPause(delay);
        abort();
      }
      const bool ended = qmtest::RunLoopUntil([&] { return !run->IsRunning(); }, RunWait(5000));
      RunPause(100);
      ASSERT_TRUE(ended);
      // The panes paint and scroll over whatever the tab holds now.
      for (int pane : {kTwPaneLeft, kTwPaneRight}) {
        if (wxWindow* list = layout->GetList(pane)) {
          list->Refresh();
          list->Update();
          if (auto* own = dynamic_cast<CListCtrlText3Ex*>(list)) own->Scroll(own->GetItemCount() / 2);
        }
      }
      tab_->Refresh();
      RunPause(150);
    }
  }
  // The tab compares again.
  ASSERT_TRUE(LoadAndGo(wxString::FromUTF8(small1), wxString::FromUTF8(small2)));
  EXPECT_EQ(Field(4), "Different");
  EXPECT_EQ(Field(3), "Pair [ 1 - 2 ] - 2 Block(s) diff   1 : 2 Line(s) diff");
}

// A long run shows its progress: the comparing phase's text in field 1 climbs through several
// percentages while the engine works (it used to stand at 0 % until the phase ended).
TEST_F(SessionRun, LongRunShowsRisingPercentages) {
  AppStandIn app(tab_);
  GoOnTwentyFiveMegabytes();
  twTextSessionRun* run = Run();
  ASSERT_NE(run, nullptr);
  const wxString phase = "Comparing files, please wait... ";
  std::set<long> percents;
  qmtest::RunLoopUntil([&] {
    const wxString text = Field(1);
    long percent = -1;
    if (text.StartsWith(phase) && text.Mid(phase.length()).BeforeFirst('%').ToLong(&percent) && percent < 100)
      percents.insert(percent);
    return percents.size() >= 5 || !run->IsRunning();
  }, RunWait(60000));
  EXPECT_GE(percents.size(), 5u);
  RunShot("run-progress");
}

namespace {

// The Close tool of a frame, as its click reaches the tab.
void PressCloseTool(twMDIChildFrame* tab, int frame) {
  twTextSessionLayout* layout = twTextSessionLayout::Of(tab);
  twxTextCompareFrm* f = layout ? layout->GetFrame(frame) : nullptr;
  ASSERT_NE(f, nullptr);
  wxCommandEvent close(wxEVT_TOOL, twGetFrameIds(frame).close);
  close.SetEventObject(f->GetPathBar());
  tab->GetEventHandler()->ProcessEvent(close);
}

// What the Go tool shows: its tooltip and whether it can be clicked.
std::pair<wxString, bool> GoToolLook(twMDIChildFrame* tab) {
  twTextSessionLayout* layout = twTextSessionLayout::Of(tab);
  twxAuiToolBar* bar = layout ? layout->GetGoToolBar() : nullptr;
  wxAuiToolBarItem* go = bar ? bar->FindTool(kTwGoToolId) : nullptr;
  if (!go) return {"(no Go tool)", false};
  return {go->GetShortHelp(), bar->GetToolEnabled(kTwGoToolId)};
}

}  // namespace

// Two edited copies of zlib.h compared, then each side closed with its Close tool: the first
// close empties that side and compares the side left on its own; once no side is left the Go
// tool has nothing to compare (state 1, "Go", disabled) and clicking it starts nothing.
TEST_F(SessionRun, ClosingEverySideLeavesTheGoToolWithNothingToCompare) {
  if (!wxFileExists("/usr/include/zlib.h")) GTEST_SKIP() << "no zlib.h";
  const std::string a = dir_ + "/zlib-a.h", b = dir_ + "/zlib-b.h";
  qmtest::Run({"cp", "/usr/include/zlib.h", a});
  qmtest::Shell("sed -e '100,104d' -e '300s/.*/changed line/' '" + a + "' > '" + b + "'");
  ASSERT_TRUE(LoadAndGo(wxString::FromUTF8(a), wxString::FromUTF8(b)));
  ASSERT_EQ(tab_->GetGoState(), 4);
  ASSERT_TRUE(tab_->m_bRefresh);
  twSessionDetails* d = tab_->GetSessionDetails();
  twTextSessionLayout* layout = twTextSessionLayout::Of(tab_);
  CListCtrlText3Ex* pane1 = controller_->GetPane(1);
  CListCtrlText3Ex* pane2 = controller_->GetPane(2);
  ASSERT_TRUE(d && layout && pane1 && pane2);
  const int lines1 = pane1->GetItemCount();
  ASSERT_GT(pane2->GetItemCount(), 0);

  // Side 2 closed: its path, flags and combo go, the panes lose the pair's result and side 1 is
  // compared alone; the Go tool still has side 1 to compare.
  PressCloseTool(tab_, 2);
  twTextSessionRun* run = Run();
  ASSERT_NE(run, nullptr);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return !run->IsRunning() && Field(4) != "Progress"; },
                                   RunWait(30000)));
  EXPECT_EQ(d->m_bPath2Given, 0);
  EXPECT_EQ(d->m_szFileName2, "");
  EXPECT_EQ(d->m_bPath1Given, 1);
  EXPECT_EQ(controller_->m_bLoaded2, 0);
  EXPECT_EQ(controller_->m_bMap12, 0);
  EXPECT_EQ(layout->GetCombo(2)->GetValue(), "");
  EXPECT_FALSE(layout->GetFrame(2)->IsFileLoaded());
  EXPECT_EQ(pane2->GetItemCount(), 0);
  EXPECT_EQ(pane1->GetItemCount(), lines1) << "side 1 alone: its own lines";
  EXPECT_NE(tab_->GetGoState(), 1);
  EXPECT_TRUE(GoToolLook(tab_).second);

  // Side 1 closed too: nothing is left to compare.
  PressCloseTool(tab_, 1);
  EXPECT_FALSE(run->IsRunning());
  EXPECT_EQ(d->m_bPath1Given, 0);
  EXPECT_EQ(d->m_szFileName1, "");
  EXPECT_EQ(controller_->m_bLoaded1, 0);
  EXPECT_EQ(pane1->GetItemCount(), 0);
  EXPECT_EQ(tab_->GetGoState(), 1);
  EXPECT_FALSE(tab_->m_bRefresh);
  EXPECT_EQ(GoToolLook(tab_), std::make_pair(wxString("Go"), false));
  EXPECT_EQ(tab_->GetTitle(), "Text Compare");
  // A click on the Go tool in state 1 does nothing.
  wxCommandEvent go(wxEVT_TOOL, kTwGoToolId);
  tab_->GetEventHandler()->ProcessEvent(go);
  EXPECT_FALSE(run->IsRunning());
  EXPECT_EQ(tab_->GetGoState(), 1);
  RunShot("closed-every-side");
}

// The Go tool and the navigation tools beside it are drawn at one size, the application's
// scale, whatever picture the Go tool shows for its state.
TEST_F(SessionRun, TheGoToolIsAsLargeAsTheNavigationTools) {
  twTextSessionLayout* layout = twTextSessionLayout::Of(tab_);
  twxAuiToolBar* bar = layout ? layout->GetGoToolBar() : nullptr;
  ASSERT_NE(bar, nullptr);
  const unsigned scale = twAppHelpers::GetScaleFactor();
  const wxSize want = twBmpProvider::GetScaledBmp(twIMG_GO, scale, ILIS_NORMAL).GetSize();
  ASSERT_GT(want.x, 0);
  const struct {
    int state;
    bool refresh;
  } states[] = {{1, false}, {2, false}, {4, true}, {8, false}};
  for (const auto& st : states) {
    SCOPED_TRACE(st.state);
    tab_->m_bRefresh = st.refresh;
    tab_->SetGoButtonState(st.state, false);
    for (int id : {kTwToolNextDifference, kTwToolPreviousDifference, kTwToolGo, kTwToolPreviousDifferenceChars,
                   kTwToolNextDifferenceChars}) {
      wxAuiToolBarItem* tool = bar->FindTool(id);
      ASSERT_NE(tool, nullptr) << id;
      EXPECT_EQ(tool->GetBitmapBundle().GetDefaultSize(), want) << id;
      EXPECT_EQ(tool->GetDisabledBitmapBundle().GetDefaultSize(), want) << id;
    }
  }
  tab_->m_bRefresh = false;
  tab_->SetGoButtonState(1, false);
}

// Giving up a session's text as a whole (the session reopening in another mode): the names of
// both sides come back, every side closes at once, the file objects and the result go and no
// run starts; the paths stay with the session unless asked otherwise. Without the result a
// second close does nothing.
TEST_F(SessionRun, ClosingEverySideAtOnceKeepsThePathsUnlessToldOtherwise) {
  if (!wxFileExists("/usr/include/zlib.h")) GTEST_SKIP() << "no zlib.h";
  const std::string a = dir_ + "/zlib-a.h", b = dir_ + "/zlib-b.h";
  qmtest::Run({"cp", "/usr/include/zlib.h", a});
  qmtest::Shell("sed -e '100,104d' -e '300s/.*/changed line/' '" + a + "' > '" + b + "'");
  const wxString pathA = wxString::FromUTF8(a), pathB = wxString::FromUTF8(b);
  twSessionDetails* d = tab_->GetSessionDetails();
  twTextSessionLayout* layout = twTextSessionLayout::Of(tab_);
  ASSERT_TRUE(d && layout);
  const struct {
    const char* what;
    int keepPaths, noCompare, noRestore;
    bool pathsKept;
  } cases[] = {
      {"the paths kept, no compare", 1, 1, 0, true},
      {"the paths not put back", 1, 1, 1, false},
      {"without keeping the paths", 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(LoadAndGo(pathA, pathB));
    ASSERT_EQ(controller_->AllIsHere(1), 1);
    ASSERT_GT(controller_->GetPane(1)->GetItemCount(), 0);
    if (c.keepPaths && c.noCompare && !c.noRestore) {
      // The session's own way: it receives the names first.
      wxString name1, name2, name3 = "untouched";
      EXPECT_TRUE(tab_->CloseTextSession(false, &name1, &name2, &name3));
      EXPECT_EQ(name1, pathA);
      EXPECT_EQ(name2, pathB);
      EXPECT_EQ(name3, "untouched");
    } else {
      controller_->CloseFiles(c.keepPaths, c.noCompare, 1, c.noRestore, true);
    }
    twTextSessionRun* run = Run();
    ASSERT_NE(run, nullptr);
    const bool compared = !c.keepPaths || !c.noCompare;
    if (compared) {
      // What is left (nothing) is compared again.
      ASSERT_TRUE(qmtest::RunLoopUntil([&] { return !run->IsRunning(); }, RunWait(30000)));
    } else {
      EXPECT_FALSE(run->IsRunning());
      EXPECT_EQ(controller_->m_pFile1, nullptr);
      EXPECT_EQ(controller_->m_pFile2, nullptr);
      EXPECT_EQ(controller_->AllIsHere(1), 0);
      // Closing every side leaves the Go tool with nothing to compare until the session is
      // set up again.
      EXPECT_EQ(tab_->GetGoState(), 1);
    }
    EXPECT_EQ(controller_->m_bLoaded1, 0);
    EXPECT_EQ(controller_->m_bLoaded2, 0);
    EXPECT_EQ(controller_->GetPane(1)->GetItemCount(), 0);
    EXPECT_EQ(controller_->GetPane(2)->GetItemCount(), 0);
    EXPECT_EQ(layout->GetCombo(1)->GetValue(), "");
    EXPECT_EQ(layout->GetCombo(2)->GetValue(), "");
    EXPECT_EQ(d->m_bPath1Given, c.pathsKept ? 1 : 0);
    EXPECT_EQ(d->m_bPath2Given, c.pathsKept ? 1 : 0);
    EXPECT_EQ(d->m_szFileName1, c.pathsKept ? pathA : wxString());
    EXPECT_EQ(d->m_szFileName2, c.pathsKept ? pathB : wxString());
    // Nothing is left to close.
    controller_->CloseFiles(compared ? 1 : 0, 1, 1, 1, true);
    EXPECT_EQ(d->m_bPath1Given, c.pathsKept ? 1 : 0);
    EXPECT_EQ(d->m_szFileName1, c.pathsKept ? pathA : wxString());
    EXPECT_FALSE(run->IsRunning());
  }
}

// The Go state after closing files: state 1 (and no Refresh) only when none of the three sides
// has a path given; the tab without session data is left alone.
TEST_F(SessionRun, GoStateOnCloseNeedsEverySideWithoutAPath) {
  twSessionDetails* d = tab_->GetSessionDetails();
  ASSERT_NE(d, nullptr);
  struct Case {
    int given1, given2, given3;
    int state;  // after the call
    bool refresh;
  };
  const Case cases[] = {{0, 0, 0, 1, false}, {1, 0, 0, 4, true}, {0, 1, 0, 4, true},
                        {0, 0, 1, 4, true},  {1, 1, 1, 4, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given1 * 100 + c.given2 * 10 + c.given3);
    d->m_bPath1Given = c.given1;
    d->m_bPath2Given = c.given2;
    d->m_bPath3Given = c.given3;
    tab_->m_bRefresh = true;
    tab_->SetGoButtonState(4, false);
    tab_->SetGoStateOnClose();
    EXPECT_EQ(tab_->GetGoState(), c.state);
    EXPECT_EQ(tab_->m_bRefresh, c.refresh);
    EXPECT_EQ(GoToolLook(tab_), std::make_pair(wxString(c.refresh ? "Refresh" : "Go"), c.state != 1));
  }
  d->m_bPath1Given = d->m_bPath2Given = d->m_bPath3Given = 0;
}

// A close while a compare runs is refused: the side keeps its file, path and combo, its frame
// keeps its Close tool, and the Go tool keeps offering Abort; the run goes on.
TEST_F(SessionRun, ClosingASideWhileACompareRunsKeepsItAndTheRunsGoTool) {
  AppStandIn app(tab_);
  GoOnTwentyFiveMegabytes();
  twTextSessionRun* run = Run();
  ASSERT_NE(run, nullptr);
  qmtest::RunLoopUntil([&] { return (tab_->GetGoState() & twGO_RUNNING) || !run->IsRunning(); }, RunWait(20000));
  ASSERT_TRUE(run->IsRunning()) << "the run ended before a side could be closed";
  ASSERT_EQ(tab_->GetGoState(), 8);
  twSessionDetails* d = tab_->GetSessionDetails();
  twTextSessionLayout* layout = twTextSessionLayout::Of(tab_);
  const wxString path2 = d->m_szFileName2;
  ASSERT_FALSE(path2.empty());
  const bool frameLoaded = layout->GetFrame(2)->IsFileLoaded();
  const bool closeOn = layout->GetFrame(2)->GetPathBar()->GetToolEnabled(twGetFrameIds(2).close);
  // The frame's Close tool, and the main window's Close command on the active frame.
  tab_->m_nLastClickedFrame = 2;
  for (int how = 0; how < 2; ++how) {
    SCOPED_TRACE(how);
    if (how == 0) {
      PressCloseTool(tab_, 2);
    } else {
      wxCommandEvent close(wxEVT_MENU, ID_FILE_CLOSE_ACTIVE_FILE);
      main_->GetEventHandler()->ProcessEvent(close);
    }
    EXPECT_EQ(tab_->GetGoState(), 8);
    EXPECT_EQ(GoToolLook(tab_), std::make_pair(wxString("Abort"), true));
    EXPECT_EQ(d->m_bPath2Given, 1);
    EXPECT_EQ(d->m_szFileName2, path2);
    EXPECT_EQ(controller_->m_bLoaded2, 1);
    EXPECT_EQ(layout->GetCombo(2)->GetWindowText(), path2);
    EXPECT_EQ(layout->GetFrame(2)->IsFileLoaded(), frameLoaded);
    EXPECT_EQ(layout->GetFrame(2)->GetPathBar()->GetToolEnabled(twGetFrameIds(2).close), closeOn);
  }
  EXPECT_TRUE(run->IsRunning());
}

// Where the screen shows a horizontal bar's thumb: the middle of the run of pixels, across the
// bar's middle row, that differ from its trough (the colour at both ends of the row); -1 when
// none does.
int DrawnThumbCentre(wxWindow* bar) {
  const wxRect r = bar->GetScreenRect();
  qmtest::Shot shot(r);
  if (!shot.ok()) return -1;
  const int y = r.height / 2;
  const qmtest::Pixel trough = shot.At(r.width / 2, y);
  int first = -1, last = -1;
  for (int x = 0; x < r.width; ++x) {
    const qmtest::Pixel p = shot.At(x, y);
    if (std::abs(p.r - trough.r) + std::abs(p.g - trough.g) + std::abs(p.b - trough.b) < 60) continue;
    if (first < 0) first = x;
    last = x;
  }
  return first < 0 ? -1 : (first + last) / 2;
}

// The sideways keys of a pane scroll both panes together, press after press, and each bar's
// thumb shows on the screen where its pane stands: End puts both at the end of the long lines,
// Home at their start.
TEST_F(SessionRun, SidewaysKeysMoveBothPanesTogetherAndTheThumbsShowWhere) {
  // Lines of 300 characters, one character changed on line 11.
  std::string left, right;
  for (int i = 0; i < 120; ++i) {
    std::string line = wxString::Format("line%03d ", i).ToStdString();
    while (line.size() < 300) line += static_cast<char>('a' + (line.size() * 7 + i) % 26);
    left += line + "\n";
    if (i == 10) line[150] = '#';
    right += line + "\n";
  }
  qmtest::WriteFile(dir_ + "/wide1", left);
  qmtest::WriteFile(dir_ + "/wide2", right);
  ASSERT_TRUE(LoadAndGo(wxString::FromUTF8(dir_ + "/wide1"), wxString::FromUTF8(dir_ + "/wide2")));
  twTextSessionLayout* layout = twTextSessionLayout::Of(tab_);
  TWScrollBar* bars[2] = {layout->GetScrollBar(1), layout->GetScrollBar(2)};
  auto press = [layout](int role, int key) {
    wxWindow* pane = layout->GetList(role);
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = key;
    down.SetEventObject(pane);
    pane->GetEventHandler()->ProcessEvent(down);
  };
  // Where the toolkit has put the thumb, and where the screen shows it, agree.
  auto thumbShown = [](TWScrollBar* bar) {
    RunPause(150);
    int start = 0, end = 0;
    gtk_range_get_slider_range(GTK_RANGE(bar->GetHandle()), &start, &end);
    const int drawn = DrawnThumbCentre(bar);
    return std::abs(drawn - (start + end) / 2) <= std::max(3, (end - start) / 2);
  };
  const int rightEnd = bars[0]->GetRange() - bars[0]->GetThumbSize();
  ASSERT_GT(rightEnd, 250);
  ASSERT_EQ(bars[1]->GetRange(), bars[0]->GetRange());
  for (int role : {kTwPaneLeft, kTwPaneRight}) {
    SCOPED_TRACE(role == kTwPaneLeft ? "keys in the left pane" : "keys in the right pane");
    press(role, WXK_HOME);
    for (int i = 1; i <= 10; ++i) {
      press(role, WXK_RIGHT);
      EXPECT_EQ(bars[0]->GetThumbPosition(), i) << "after " << i << " presses of Right";
      EXPECT_EQ(bars[1]->GetThumbPosition(), i) << "after " << i << " presses of Right";
    }
    press(role, WXK_LEFT);
    EXPECT_EQ(bars[0]->GetThumbPosition(), 9);
    EXPECT_EQ(bars[1]->GetThumbPosition(), 9);
    press(role, WXK_END);
    EXPECT_EQ(bars[0]->GetThumbPosition(), rightEnd);
    EXPECT_EQ(bars[1]->GetThumbPosition(), rightEnd);
    for (TWScrollBar* bar : bars) EXPECT_TRUE(thumbShown(bar)) << "at the end, bar " << int(bar->GetFrame());
    EXPECT_GT(DrawnThumbCentre(bars[0]), bars[0]->GetSize().x * 3 / 4);
    if (role == kTwPaneLeft) RunShot("sideways-end");
    press(role, WXK_HOME);
    EXPECT_EQ(bars[0]->GetThumbPosition(), 0);
    EXPECT_EQ(bars[1]->GetThumbPosition(), 0);
    for (TWScrollBar* bar : bars) EXPECT_TRUE(thumbShown(bar)) << "at the start, bar " << int(bar->GetFrame());
    EXPECT_LT(DrawnThumbCentre(bars[0]), bars[0]->GetSize().x / 4);
  }
}
