// The first session of a start on the real main window: the editor's argument lists on copies
// of a Debian text file each leave one tab with both panes filled and "Match" with the matching
// switch, "Different" without it; a missing first file shows "TwinlensX Error!" unless the
// setting is off. Also the application's own menu bar, the not-installed notice, the account
// chooser, the password dialog and the hand-off buffer. With TW_SHOT_DIR set, screens are saved.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/cmdline.h>
#include <wx/dcmemory.h>
#include <wx/html/htmlwin.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "../CmdLineArgs.h"
#include "../EngineTestHelpers.h"
#include "CTW_SWNotInstalledDlg.h"
#include "MainWindowFixture.h"
#include "CListCtrlText3Ex.h"
#include "CTextModes.h"
#include "Passwordrequired.h"
#include "QmTest.h"
#include "SelectFTPaccountDlg.h"
#include "TWx_KorIntegration.h"
#include "ThemeLibrary.h"
#include "TwinlensXFrame.h"
#include "korContainers.h"
#include "twAppHelpers.h"
#include "twAppMenuBar.h"
#include "twConfig.h"
#include "twMDIChildFrame.h"
#include "twMessages.h"
#include "twPaneLogic.h"
#include "twSessionDetails.h"
#include "twSessionPaneHost.h"
#include "twSidePreload.h"
#include "twStartupSession.h"
#include "twTextLoadingSession.h"
#include "twTextSessionRun.h"
#include "twAppFunctions.h"
#include "twTextViewParts.h"
#include "twxCmdLineProcessor.h"
#include "twxComboBox.h"
#include "twxDuplicateCriteria.h"

namespace {

void SettlePause(int ms) { qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(ms)); }

void Shot(const char* name) {
  const char* dir = std::getenv("TW_SHOT_DIR");
  if (!dir) return;
  SettlePause(300);
  qmtest::Run({"import", "-window", "root", std::string(dir) + "/" + name + ".png"});
}

// Ends the first modal dialog titled `title` once the loop runs it; records whether it came.
struct DialogCatcher {
  wxString title;
  bool seen = false;
  wxString text;  // the labels of its static texts
  void Arm() {
    wxTheApp->CallAfter([this] { Look(0); });
  }
  void Look(int tries) {
    for (wxWindow* w : wxTopLevelWindows) {
      auto* d = dynamic_cast<wxDialog*>(w);
      if (d && d->IsModal() && d->GetTitle() == title) {
        seen = true;
        for (wxWindow* c : d->GetChildren())
          if (auto* s = dynamic_cast<wxStaticText*>(c)) text << s->GetLabel() << "\n";
        d->EndModal(wxID_CANCEL);
        return;
      }
    }
    if (tries < 200) wxTheApp->CallAfter([this, tries] { Look(tries + 1); });
  }
};

class StartupSession : public twtest::ShownMainWindow {
 protected:
  void SetUp() override {
    ShowMainWindow(1200, 760, [](const wxString&, const wxString&) {});
    dir_ = qmtest::MakeTempDir("startup");
  }
  void TearDown() override {
    twSetStartPreload(nullptr);
    twtest::ShownMainWindow::TearDown();
  }
  // Parses the arguments as the program does and applies them to the main window; true when a
  // compare started and ended in time. With `ahead`, the files are read and compared ahead as
  // the program's start does.
  bool Start(const std::vector<std::string>& args, bool ahead = false) {
    twMDIChildFrame* tab = Begin(args, ahead);
    if (!tab) return false;
    auto* run = dynamic_cast<twTextSessionRun*>(tab->GetRun());
    return run && qmtest::RunLoopUntil([&] { return !run->IsRunning() && Field(4) != "Progress" && !Field(4).empty(); },
                                       std::chrono::milliseconds(60000));
  }
  // As Start, up to the compare's start; with `aheadDone` the files read and compared ahead are
  // waited for before it. Returns the tab whose compare started.
  twMDIChildFrame* Begin(const std::vector<std::string>& args, bool ahead, bool aheadDone = false) {
    processor_ = twxCmdLineProcessor();
    if (twtest::ParseCommandLine(args, processor_) != 0) return nullptr;
    // Each start begins from a session without ignore options, or with the settings' as the
    // program's first session does.
    if (twMDIChildFrame* tab = main_->GetActiveSessionTab()) {
      stTMSIgnoreOptions& options = tab->GetSessionDetails()->m_IgnoreOptions;
      options = stTMSIgnoreOptions();
      ReadIgnoreOptions(&options, settingsOptions_);
    }
    if (ahead) twSetStartPreload(twStartPreload(processor_));
    for (int i = 0; aheadDone && !twStartPreloadComparedAhead() && i < 10000; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return twApplyStartupCommandLine(*main_, processor_);
  }
  wxString Box(int side) const {
    wxString text;
    if (CTextModes* c = CTextModes::Of(main_->GetActiveSessionTab())) c->GetWindowTextC(side, text);
    return text;
  }
  std::string Make(const std::string& name, const std::string& command) {
    const std::string path = dir_ + "/" + name;
    std::string quoted = "'";
    for (char ch : path) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    EXPECT_EQ(qmtest::Shell(command + " > " + quoted + "'").exitCode, 0) << command;
    return path;
  }

  twxCmdLineProcessor processor_;
  std::string dir_;
  bool settingsOptions_ = false;
};

const char* const kSource = "/usr/share/common-licenses/GPL-3";

}  // namespace

TEST_F(StartupSession, EditorArgumentListsCompareAtOnce) {
  if (!wxFileExists(kSource)) GTEST_SKIP() << "no GPL-3 text";
  const std::string src = std::string("'") + kSource + "'";
  const std::string original = Make("original.txt", "cat " + src);
  const std::string upper = Make("upper.txt", "tr a-z A-Z < " + src);
  const std::string spaced = Make("spaced.txt", "sed 's/ /  /g; s/^/\\t/' " + src);
  const std::string blank = Make("blank.txt", "sed G " + src);
  const std::string dos = Make("dos.txt", "cat " + src);
  ASSERT_EQ(qmtest::Shell("unix2dos -q '" + dos + "' || sed -i 's/$/\\r/' '" + dos + "'").exitCode, 0);
  // Awkward names: blanks, quotes and letters outside ASCII.
  const std::string odd1 = Make("my \"quoted\" file's copy.txt", "cat " + src);
  const std::string odd2 = Make("Grüße – ÄÖÜ résumé.txt", "tr a-z A-Z < " + src);
  struct Case {
    const char* what;
    std::string first, second;
    const char* match;
  };
  const Case cases[] = {
      {"case", original, upper, "-i"},
      {"spaces", original, spaced, "-b"},
      {"blank lines", original, blank, "-B"},
      {"line terminators", original, dos, "-lt"},
      {"odd names", odd1, odd2, "-i"},
  };
  for (const Case& c : cases) {
    for (bool withSwitch : {true, false}) {
      std::vector<std::string> args{"-t"};
      if (withSwitch) args.push_back(c.match);
      args.push_back(c.first);
      args.push_back(c.second);
      const std::string what = std::string(c.what) + (withSwitch ? " with " : " without ") + c.match;
      ASSERT_TRUE(Start(args)) << what;
      EXPECT_EQ(main_->SessionTabs().size(), 1u) << what;
      EXPECT_EQ(Box(1), wxString::FromUTF8(c.first)) << what;
      EXPECT_EQ(Box(2), wxString::FromUTF8(c.second)) << what;
      twSessionDetails* d = main_->GetActiveSessionTab()->GetSessionDetails();
      EXPECT_EQ(d->m_szFileName1, wxString::FromUTF8(c.first)) << what;
      EXPECT_EQ(d->m_szFileName2, wxString::FromUTF8(c.second)) << what;
      if (std::string(c.match) == "-B") EXPECT_EQ(d->m_IgnoreOptions.m_bBlankLines, withSwitch ? 1 : 0) << what;
      EXPECT_EQ(Field(4), withSwitch ? "Match" : "Different") << what;
      if (withSwitch && std::string(c.what) == "odd names") Shot("startup-odd-names");
      if (withSwitch && std::string(c.match) == "-B") Shot("startup-blank-lines");
    }
  }
}

// A start whose files were read and compared ahead ends as a start that reads and compares them
// itself: the same blocks, changed lines, summary, result and lines, with every ignore switch and
// without; the first session compares with the options the work ahead was made with, and the
// run takes the work ahead.
TEST_F(StartupSession, ComparedAheadGivesThePlainStartsResult) {
  if (!wxFileExists(kSource) || !wxFileExists("/usr/share/common-licenses/GPL-2")) GTEST_SKIP() << "no GPL texts";
  const std::string src = std::string("'") + kSource + "'";
  const std::string original = Make("original.txt", "cat " + src);
  const std::string upper = Make("upper.txt", "tr a-z A-Z < " + src);
  const std::string spaced = Make("spaced.txt", "sed 's/ /  /g; s/^/\\t/' " + src);
  const std::string blank = Make("blank.txt", "sed G " + src);
  const std::string other = Make("other.txt", "cat /usr/share/common-licenses/GPL-2");
  struct Case {
    const char* what;
    std::string second;
    const char* ignore;
  };
  const Case cases[] = {
      {"case", upper, "-i"}, {"spaces", spaced, "-b"}, {"blank lines", blank, "-B"}, {"another text", other, "-i"}};
  struct Outcome {
    int blocks = -1;
    int64_t lines1 = -1, lines2 = -1;
    wxString summary, result;
    std::vector<int> types;  // each line's difference type, first side then second
  };
  auto outcome = [this] {
    Outcome o;
    twMDIChildFrame* tab = main_->GetActiveSessionTab();
    twSessionDetails* d = tab->GetSessionDetails();
    o.blocks = d->m_nDiffBlocks;
    o.lines1 = d->m_nDiffLines1Total;
    o.lines2 = d->m_nDiffLines2Total;
    o.summary = Field(3);
    o.result = Field(4);
    if (CTextModes* c = CTextModes::Of(tab))
      for (int slot = 0; slot < 2; ++slot)
        for (int64_t line = 1; line <= c->m_pWrapper->GetRealCount(slot); ++line)
          o.types.push_back(c->m_pWrapper->GetDiff(slot, line, 1));
    return o;
  };
  settingsOptions_ = true;
  for (const Case& c : cases) {
    for (bool withSwitch : {true, false}) {
      std::vector<std::string> args{"-t"};
      if (withSwitch) args.push_back(c.ignore);
      args.push_back(original);
      args.push_back(c.second);
      const std::string what = std::string(c.what) + (withSwitch ? " with " : " without ") + c.ignore;
      ASSERT_TRUE(Start(args)) << what;
      const Outcome plain = outcome();
      ASSERT_TRUE(Start(args, true)) << what;
      EXPECT_FALSE(twTakeStartPreload()) << what;  // taken by the run
      stTMSIgnoreOptions made = twStartIgnoreOptions(processor_);
      EXPECT_FALSE(CopyIgnoreOptions(made, main_->GetActiveSessionTab()->GetSessionDetails()->m_IgnoreOptions)) << what;
      const Outcome ahead = outcome();
      EXPECT_GT(plain.types.size(), 600u) << what;
      EXPECT_EQ(ahead.blocks, plain.blocks) << what;
      EXPECT_EQ(ahead.lines1, plain.lines1) << what;
      EXPECT_EQ(ahead.lines2, plain.lines2) << what;
      EXPECT_EQ(ahead.summary, plain.summary) << what;
      EXPECT_EQ(ahead.result, plain.result) << what;
      EXPECT_EQ(ahead.types, plain.types) << what;
    }
  }
}

// A start whose compare ends before the window manager gives the window its size shows the
// result in panes of a few pixels; once the window has its size, each pane's text column is
// what its line number and mark columns leave of its width, and the widths in characters follow,
// as in a result shown at that size (they stayed at the few pixels, and every line was drawn
// cut to 20 characters).
TEST_F(StartupSession, ResultShownBeforeTheWindowHadItsSizeTakesTheSizesColumns) {
  if (!wxFileExists(kSource)) GTEST_SKIP() << "no GPL text";
  const std::string src = std::string("'") + kSource + "'";
  // Lines of about 300 characters, far wider than a pane.
  const std::string wide = Make("wide.txt", "awk '{ print $0 \" | \" $0 \" | \" $0 \" | \" $0 }' " + src);
  const std::string edited = Make("wide-edited.txt", "sed 's/software/SOFTWARE/' '" + wide + "'");
  struct Columns {
    int client[2] = {}, number[2] = {}, mark[2] = {}, text[2] = {};
    double average = 0;
    int chars[5] = {};
  };
  auto columns = [this] {
    Columns c;
    CTextModes* modes = CTextModes::Of(main_->GetActiveSessionTab());
    twSessionPaneHost* host = modes ? modes->GetPaneHost() : nullptr;
    if (!host) return c;
    for (int pane = 0; pane < 2; ++pane) {
      CListCtrlText3Ex* list = host->GetList(pane == 0 ? twROLE_PANE1 : twROLE_PANE2);
      c.client[pane] = list->GetClientSize().x;
      c.number[pane] = list->GetColumnWidth(0);
      c.mark[pane] = list->GetColumnWidth(1);
      c.text[pane] = list->GetColumnWidth(2);
    }
    c.average = host->GetList(twROLE_PANE1)->GetAvgCharWidth();
    for (int i = 0; i < 5; ++i) c.chars[i] = host->GetColsWidthInChars(i);
    return c;
  };
  const std::vector<std::string> args{"-t", wide, edited};
  ASSERT_TRUE(Start(args));
  SettlePause(200);  // the window's last size events
  const Columns atSize = columns();
  ASSERT_GT(atSize.text[0], 300);
  ASSERT_GT(atSize.average, 0);

  // The same start in a window of a few pixels, then the window at its size again.
  const wxSize size = main_->GetSize();
  main_->SetMinSize(wxSize(120, 120));
  main_->SetSize(0, 0, 220, 160);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return columns().client[0] < 100; }, std::chrono::milliseconds(5000)));
  ASSERT_TRUE(Start(args));
  const Columns small = columns();
  EXPECT_LT(small.text[0], 100);
  EXPECT_LT(small.chars[0], 16);
  main_->SetSize(0, 0, size.x, size.y);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return columns().client[0] >= atSize.client[0]; },
                                   std::chrono::milliseconds(5000)));
  SettlePause(200);
  const Columns grown = columns();
  for (int pane = 0; pane < 2; ++pane) {
    EXPECT_EQ(grown.number[pane], atSize.number[pane]) << "pane " << pane + 1;
    EXPECT_EQ(grown.mark[pane], atSize.mark[pane]) << "pane " << pane + 1;
    EXPECT_EQ(grown.text[pane], grown.client[pane] - grown.number[pane] - grown.mark[pane]) << "pane " << pane + 1;
    // At least the result shown at that size had (its columns came before the panes' last
    // few pixels of width).
    EXPECT_GE(grown.text[pane], atSize.text[pane]) << "pane " << pane + 1;
    EXPECT_EQ(grown.chars[pane], twColsWidthInChars(grown.text[pane], grown.average)) << "pane " << pane + 1;
  }
  // The active-line windows' entries come from the panes' text columns.
  EXPECT_EQ(grown.chars[3], grown.chars[0]);
  EXPECT_EQ(grown.chars[4], grown.chars[1]);
}

// A start whose files were compared ahead by the time its first run begins has the run ended and
// its result in the panes and the status bar before the window is drawn: the first paint draws
// the lines, not empty panes that a second paint fills; the result is the plain start's. A run
// that compares for itself is waited for no longer than asked, and goes on.
TEST_F(StartupSession, AStartComparedAheadIsInThePanesBeforeTheFirstPaint) {
  if (!wxFileExists(kSource)) GTEST_SKIP() << "no GPL text";
  const std::string src = std::string("'") + kSource + "'";
  const std::string original = Make("original.txt", "cat " + src);
  const std::string edited = Make("edited.txt", "sed 's/software/SOFTWARE/; 40,45d' " + src);
  const std::vector<std::string> args{"-t", original, edited};
  auto paintedLines = [this](twMDIChildFrame* tab) {
    CListCtrlText3Ex* list = CTextModes::Of(tab)->GetPaneHost()->GetList(twROLE_PANE1);
    wxBitmap bitmap(list->GetClientSize());
    wxMemoryDC dc(bitmap);
    list->PaintItems(dc);
    return list->GetLastPaintItems();
  };
  ASSERT_TRUE(Start(args));
  const int plainBlocks = main_->GetActiveSessionTab()->GetSessionDetails()->m_nDiffBlocks;
  const wxString plainSummary = Field(3), plainResult = Field(4);
  ASSERT_GT(plainBlocks, 0);

  twMDIChildFrame* tab = Begin(args, true, true);
  ASSERT_TRUE(tab);
  EXPECT_FALSE(tab->m_bCommandsEnabled);  // the run has begun: the panes draw nothing
  EXPECT_EQ(paintedLines(tab), 0);
  twTakeStartPreload();
  const auto t0 = std::chrono::steady_clock::now();
  twAwaitStartResult(*tab, std::chrono::milliseconds(5000));
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(2000));
  // No event loop ran: the run has ended, the result is in, the commands are back, the panes
  // draw its lines and the status bar shows it.
  auto* run = dynamic_cast<twTextSessionRun*>(tab->GetRun());
  ASSERT_TRUE(run);
  EXPECT_FALSE(run->IsRunning());
  EXPECT_TRUE(tab->m_bCommandsEnabled);
  EXPECT_TRUE(CTextModes::Of(tab)->m_pResult12);
  EXPECT_EQ(tab->GetSessionDetails()->m_nDiffBlocks, plainBlocks);
  EXPECT_GT(paintedLines(tab), 10);
  EXPECT_EQ(Field(3), plainSummary);
  EXPECT_EQ(Field(4), plainResult);
  SettlePause(100);
  EXPECT_EQ(tab->GetSessionDetails()->m_nDiffBlocks, plainBlocks);
  EXPECT_EQ(Field(3), plainSummary);

  // Two files whose diff takes a second or more: nothing is ready ahead, and a wait ends when
  // asked with the run still going.
  std::string a, b;
  enginetest::SlowPair(a, b);
  qmtest::WriteFile(dir_ + "/slow1", a);
  qmtest::WriteFile(dir_ + "/slow2", b);
  twMDIChildFrame* slow = Begin({"-t", dir_ + "/slow1", dir_ + "/slow2"}, false);
  ASSERT_TRUE(slow);
  const auto t1 = std::chrono::steady_clock::now();
  twAwaitStartResult(*slow, std::chrono::milliseconds(60));
  const auto waited = std::chrono::steady_clock::now() - t1;
  EXPECT_GE(waited, std::chrono::milliseconds(60));
  EXPECT_LT(waited, std::chrono::milliseconds(600));
  auto* slowRun = dynamic_cast<twTextSessionRun*>(slow->GetRun());
  ASSERT_TRUE(slowRun);
  EXPECT_TRUE(slowRun->IsRunning());
  EXPECT_FALSE(slow->m_bCommandsEnabled);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return !slowRun->IsRunning() && Field(4) != "Progress" && !Field(4).empty(); },
                                   std::chrono::milliseconds(60000)));
  EXPECT_TRUE(slow->m_bCommandsEnabled);
}

// Each pane sets its number and mark columns at every size event with the same texts: a shown
// result's window resized again and again measures none of them anew, while the text columns
// follow the new widths.
TEST_F(StartupSession, AResizedWindowMeasuresItsColumnTextsOnce) {
  if (!wxFileExists(kSource)) GTEST_SKIP() << "no GPL text";
  const std::string src = std::string("'") + kSource + "'";
  const std::string original = Make("original.txt", "cat " + src);
  const std::string edited = Make("edited.txt", "sed 's/software/SOFTWARE/' " + src);
  ASSERT_TRUE(Start({"-t", original, edited}));
  SettlePause(200);
  CListCtrlText3Ex* pane = CTextModes::Of(main_->GetActiveSessionTab())->GetPaneHost()->GetList(twROLE_PANE1);
  const int numberWidth = pane->GetColumnWidth(0);
  ASSERT_GT(numberWidth, 6);
  const long measured = CListCtrlText3Ex::StringWidthsMeasured();
  int textWidth = pane->GetColumnWidth(2);
  for (int width : {900, 1300, 1000, 1200}) {
    main_->SetSize(wxSize(width, 760));
    qmtest::RunLoopUntil([&] { return pane->GetColumnWidth(2) != textWidth; }, std::chrono::milliseconds(3000));
    SettlePause(50);  // the size events that follow
    EXPECT_NE(pane->GetColumnWidth(2), textWidth) << width;
    textWidth = pane->GetColumnWidth(2);
    EXPECT_EQ(pane->GetColumnWidth(0), numberWidth) << width;
  }
  EXPECT_EQ(CListCtrlText3Ex::StringWidthsMeasured(), measured);
}

// A run in a window that is not on the screen yet, as a start's first run is, makes no busy
// cursor while the window is hidden: a run still going when the window is first drawn shows the
// busy cursor from then to its end; one that ended before leaves the normal cursor.
TEST_F(StartupSession, TheBusyCursorWaitsForTheWindowOnTheScreen) {
  if (!wxFileExists(kSource)) GTEST_SKIP() << "no GPL text";
  const std::string src = std::string("'") + kSource + "'";
  const std::string original = Make("original.txt", "cat " + src);
  const std::string edited = Make("edited.txt", "sed 's/software/SOFTWARE/' " + src);
  auto shownAgain = [this] {
    main_->Show();
    ASSERT_TRUE(qmtest::RunLoopUntil([this] { return main_->IsShownOnScreen(); }, std::chrono::milliseconds(5000)));
    SettlePause(100);  // the first drawing and what it calls after
  };

  // A run that ends while the window is hidden.
  main_->Hide();
  twMDIChildFrame* quick = Begin({"-t", original, edited}, false);
  ASSERT_TRUE(quick);
  auto* quickRun = dynamic_cast<twTextSessionRun*>(quick->GetRun());
  ASSERT_TRUE(quickRun);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return !quickRun->IsRunning(); }, std::chrono::milliseconds(60000)));
  EXPECT_FALSE(quick->GetCursor().IsOk());
  shownAgain();
  EXPECT_FALSE(quick->GetCursor().IsOk()) << "a busy cursor for a run that had ended";

  // A run that is still going when the window is drawn.
  std::string a, b;
  enginetest::SlowPair(a, b);
  qmtest::WriteFile(dir_ + "/slow1", a);
  qmtest::WriteFile(dir_ + "/slow2", b);
  main_->Hide();
  twMDIChildFrame* slow = Begin({"-t", dir_ + "/slow1", dir_ + "/slow2"}, false);
  ASSERT_TRUE(slow);
  auto* slowRun = dynamic_cast<twTextSessionRun*>(slow->GetRun());
  ASSERT_TRUE(slowRun);
  SettlePause(100);  // the run's busy state comes in
  ASSERT_TRUE(slowRun->IsRunning());
  EXPECT_FALSE(slow->GetCursor().IsOk()) << "a busy cursor made for a hidden window";
  shownAgain();
  qmtest::RunLoopUntil([&] { return slow->GetCursor().IsOk() || !slowRun->IsRunning(); },
                       std::chrono::milliseconds(5000));
  ASSERT_TRUE(slowRun->IsRunning()) << "the slow pair ended before the window was drawn";
  EXPECT_TRUE(slow->GetCursor().IsOk());
  for (wxWindow* child : slow->GetChildren()) EXPECT_TRUE(child->GetCursor().IsOk());
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return !slowRun->IsRunning() && Field(4) != "Progress" && !Field(4).empty(); },
                                   std::chrono::milliseconds(60000)));
  EXPECT_FALSE(slow->GetCursor().IsOk());
}

// The files a start names are loaded into their sides as typed paths are: the result can be
// saved, and the paths go on top of the two path histories and into the settings at once,
// newest first, without duplicates; a file that is missing is left out. The next run's path
// boxes list them.
TEST_F(StartupSession, NamedFilesHeadThePathHistoriesOfTheNextRun) {
  const std::string one = Make("one.txt", "seq 1 50"), two = Make("two.txt", "seq 2 51"),
                    three = Make("three.txt", "seq 3 52");
  const wxString p1 = wxString::FromUTF8(one), p2 = wxString::FromUTF8(two), p3 = wxString::FromUTF8(three);
  twConfig* config = twConfig::Instance();
  struct Restore {
    twConfig* config;
    twAppHelpers* previous = twAppHelpers::Current();
    bool showMissing = config->showMessageIfFileDoesNotExist_;
    // The program's loading of sides, which keeps the path histories.
    std::unique_ptr<twTextLoading> loading = twSetTextLoading(std::make_unique<twTextLoadingSession>());
    ~Restore() {
      twSetTextLoading(std::move(loading));
      config->historyFile1Paths_.clear();
      config->historyFile2Paths_.clear();
      config->historyFile1PathsCount_ = config->historyFile2PathsCount_ = 0;
      config->showMessageIfFileDoesNotExist_ = showMissing;
      config->Flush();
      twAppHelpers::ClearCurrent(twAppHelpers::Current());
      if (previous) twAppHelpers::SetCurrent(previous);
    }
  } restore{config};
  twAppHelpers app;
  twAppHelpers::SetCurrent(&app);
  config->showMessageIfFileDoesNotExist_ = false;
  // The program's list of a side, newest first (its tail is the newest).
  auto newestFirst = [](twxStringList& list) {
    std::vector<wxString> out;
    for (twxStringList::Node* n = list.GetTailPosition(); n; n = n->prev) out.push_back(n->value);
    return out;
  };
  auto stored = [](const wxArrayString& rows) { return std::vector<wxString>(rows.begin(), rows.end()); };
  using Paths = std::vector<wxString>;
  struct Case {
    std::vector<std::string> args;
    Paths side1, side2;  // newest first, after the start
    bool bothLoaded;
  };
  const std::string missing = dir_ + "/missing.txt";
  const Case cases[] = {
      {{one, two}, {p1}, {p2}, true},
      {{"-t", three, one}, {p3, p1}, {p1, p2}, true},
      {{one, two}, {p1, p3}, {p2, p1}, true},            // named again: to the top, once
      {{missing, three}, {p1, p3}, {p3, p2, p1}, false},  // the missing file is not taken
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[c.args.size() - 2] + " " + c.args.back());
    ASSERT_TRUE(Start(c.args));
    EXPECT_EQ(newestFirst(app.HistoryList(1)), c.side1);
    EXPECT_EQ(newestFirst(app.HistoryList(2)), c.side2);
    // Stored at once, newest first, with their counts.
    EXPECT_EQ(stored(config->historyFile1Paths_), c.side1);
    EXPECT_EQ(stored(config->historyFile2Paths_), c.side2);
    EXPECT_EQ(config->historyFile1PathsCount_, static_cast<int>(c.side1.size()));
    // The boxes keep the whole paths the start put there.
    EXPECT_EQ(Box(2), c.side2.front());
    CTextModes* controller = CTextModes::Of(main_->GetActiveSessionTab());
    EXPECT_EQ(controller->m_bLoaded2, 1);
    if (c.bothLoaded) EXPECT_TRUE(controller->OnUpdateSavers());
    // A box that lists paths ends with "<clear history>", once.
    for (int side = 1; side <= 2; ++side) {
      twxComboBox* box = controller->GetFileCombo(side);
      if (box->GetCount() == 0) continue;
      EXPECT_EQ(box->GetString(box->GetCount() - 1), twAppHelpers::ClearHistoryMarker()) << "side " << side;
      EXPECT_EQ(box->FindString(twAppHelpers::ClearHistoryMarker()), static_cast<int>(box->GetCount()) - 1);
    }
  }
  EXPECT_EQ(Box(1), "");

  // The next run reads the settings; its session's path boxes list the files, newest on top.
  twAppHelpers next;
  next.ReadHistory();
  twAppHelpers::SetCurrent(&next);
  main_->NewSessionTextMode(3);
  SettlePause(200);
  CTextModes* c = CTextModes::Of(main_->GetActiveSessionTab());
  ASSERT_NE(c, nullptr);
  // Each box ends with "<clear history>" before any path is loaded, and so does the side's list.
  twMDIChildFrame* tab = main_->GetActiveSessionTab();
  for (int side = 1; side <= 2; ++side) {
    Paths listed;
    for (unsigned i = 0; i < c->GetFileCombo(side)->GetCount(); ++i) {
      wxString path;
      c->GetLBTextC(side, static_cast<int>(i), path);
      listed.push_back(path);
    }
    Paths want = side == 1 ? cases[3].side1 : cases[3].side2;
    want.push_back(twAppHelpers::ClearHistoryMarker());
    EXPECT_EQ(listed, want) << "side " << side;
    EXPECT_EQ(tab->m_slHistory[side - 1].GetTailPosition()->value, twAppHelpers::ClearHistoryMarker());
  }
  Shot("startup-history");
  // The marker is never stored; a path loaded now goes on top and the marker stays last.
  tab->WriteHistory(0, 1);
  EXPECT_EQ(stored(config->historyFile2Paths_), cases[3].side2);
  ASSERT_EQ(c->LoadFileText(1, p2, true), 1);
  SettlePause(100);
  twxComboBox* box1 = c->GetFileCombo(1);
  EXPECT_EQ(box1->GetString(box1->GetCount() - 1), twAppHelpers::ClearHistoryMarker());
  EXPECT_EQ(box1->FindString(twAppHelpers::ClearHistoryMarker()), static_cast<int>(box1->GetCount()) - 1);
  EXPECT_EQ(stored(config->historyFile1Paths_), (Paths{p2, p1, p3}));

  // The program's start loads its files under a hold of the history's writes: the settings take
  // the paths at once, the settings' file at the release, in one write.
  const std::string mainFile = std::string(twConfig::MainFilePath().utf8_str());
  auto firstStored = [&mainFile](const char* key) {
    const std::string text = qmtest::ReadFile(mainFile), line = std::string(key) + "=";
    const size_t at = text.find(line);
    return at == std::string::npos ? std::string() : text.substr(at + line.size(), text.find_first_of(",\n", at) - at - line.size());
  };
  auto hex = [](const std::string& path) {
    std::string out;
    for (unsigned char b : path) out += {"0123456789ABCDEF"[b >> 4], "0123456789ABCDEF"[b & 15]};
    return out;
  };
  const std::string before = qmtest::ReadFile(mainFile);
  ASSERT_EQ(firstStored("History\\ File\\ 1\\ Paths").rfind(hex(two), 0), 0u) << before;
  next.HoldHistoryWrites();
  ASSERT_TRUE(Start({three, two}));
  // (The session the path was loaded into above closes as surplus and stores its own path last.)
  const Paths held1 = stored(config->historyFile1Paths_);
  ASSERT_EQ(held1.size(), 3u);
  EXPECT_EQ(stored(config->historyFile2Paths_), (Paths{p2, p3, p1}));
  EXPECT_EQ(qmtest::ReadFile(mainFile), before);
  next.ReleaseHistoryWrites();
  EXPECT_EQ(firstStored("History\\ File\\ 1\\ Paths").rfind(hex(std::string(held1.front().utf8_str())), 0), 0u) << qmtest::ReadFile(mainFile);
  EXPECT_EQ(firstStored("History\\ File\\ 2\\ Paths").rfind(hex(two), 0), 0u) << qmtest::ReadFile(mainFile);
}

// Surplus tabs go; only ignore switches apply the options without a compare.
TEST_F(StartupSession, SurplusTabsCloseAndSwitchesAloneStartNothing) {
  main_->NewSessionTextMode(3);
  main_->NewSessionTextMode(3);
  SettlePause(200);
  ASSERT_EQ(main_->SessionTabs().size(), 3u);
  EXPECT_FALSE(Start({"-i", "-b"}));
  EXPECT_EQ(main_->SessionTabs().size(), 1u);
  const stTMSIgnoreOptions& o = main_->GetActiveSessionTab()->GetSessionDetails()->m_IgnoreOptions;
  EXPECT_EQ(o.m_bCase, 1);
  EXPECT_EQ(o.m_bSpaces, 1);
  EXPECT_EQ(Box(1), "");
  // No parameters: no tab is closed.
  main_->NewSessionTextMode(3);
  SettlePause(200);
  EXPECT_FALSE(Start({}));
  EXPECT_EQ(main_->SessionTabs().size(), 2u);
}

TEST_F(StartupSession, MissingFirstFileShowsTheErrorUnlessSwitchedOff) {
  const std::string there = Make("there.txt", "echo hello");
  const std::string missing = dir_ + "/no such file.txt";
  for (bool on : {true, false}) {
    twConfig::Instance()->showMessageIfFileDoesNotExist_ = on;
    DialogCatcher catcher{"TwinlensX Error!"};
    catcher.Arm();
    Start({"-t", missing, there});
    SettlePause(300);
    EXPECT_EQ(catcher.seen, on);
    if (on) EXPECT_NE(catcher.text.Find(wxString::FromUTF8(missing)), wxNOT_FOUND) << catcher.text;
    EXPECT_EQ(Box(1), "") << on;
    EXPECT_EQ(Box(2), wxString::FromUTF8(there)) << on;
    EXPECT_EQ(main_->GetActiveSessionTab()->GetSessionDetails()->m_bPath1Given, 0) << on;
  }
  twConfig::Instance()->showMessageIfFileDoesNotExist_ = true;
}

TEST_F(StartupSession, ApplicationMenuBarIsNewEachTime) {
  std::unique_ptr<wxMenuBar> a(twCreateAppMenuBar()), b(twCreateAppMenuBar());
  ASSERT_NE(a.get(), b.get());
  for (wxMenuBar* bar : {a.get(), b.get()}) {
    ASSERT_EQ(bar->GetMenuCount(), 3u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&Session");
    EXPECT_EQ(bar->GetMenuLabel(1), "&Window");
    EXPECT_EQ(bar->GetMenuLabel(2), "&Help");
    for (int id : {30055, 30056, 30057, 30058, 30059, 30060, 30061, 30062, 30063, 30064, 30151, 30152, int(wxID_ABOUT)})
      EXPECT_NE(bar->FindItem(id), nullptr) << id;
    EXPECT_EQ(bar->FindItem(wxID_ABOUT)->GetItemLabelText(), "About TwinlensX...");
    EXPECT_EQ(bar->GetMenu(1)->GetMenuItemCount(), 1u);
    EXPECT_TRUE(bar->GetMenu(1)->FindItemByPosition(0)->IsSeparator());
  }
}

TEST_F(StartupSession, NotInstalledNoticePagesByKind) {
  struct Case {
    int kind;
    const char* page;
    const char* title;
  };
  const Case cases[] = {{0, "ipm_WS/ipm_WS.html", "given"},
                        {1, "ipm_SW/ipm_SW.html", "given"},
                        {2, "ipm_QM/ipm_QM.html", "Quillmark is not installed"},
                        {-1, "ipm_QM/ipm_QM.html", "Quillmark is not installed"}};
  for (const Case& c : cases) {
    CTW_SWNotInstalledDlg dialog(c.kind, main_, 10413, "given");
    EXPECT_EQ(dialog.GetPagePath(), twConfig::SharePath(false) + "/" + c.page) << c.kind;
    EXPECT_EQ(dialog.GetTitle(), c.title) << c.kind;
    EXPECT_TRUE(wxFileExists(dialog.GetPagePath())) << dialog.GetPagePath();
    EXPECT_NE(dialog.GetHtmlWindow()->ToText().Find("not installed"), wxNOT_FOUND) << c.kind;
    // Return presses nothing: no button carries the affirmative id.
    EXPECT_EQ(dialog.GetAffirmativeId(), wxID_CLOSE);
    EXPECT_EQ(dialog.FindWindow(wxID_CLOSE), nullptr);
  }
  // A request to either related program shows its notice and starts nothing.
  wxArrayString paths;
  paths.Add("/etc/hostname");
  for (int product : {1, 2}) {
    DialogCatcher catcher{product == 1 ? "Wardstone is not installed" : "Seekwell is not installed"};
    catcher.Arm();
    EXPECT_FALSE(CTWx_KorIntegration::TW_SendFilesToKorApp(&paths, product, 0));
    EXPECT_TRUE(catcher.seen) << product;
  }
  EXPECT_FALSE(CTWx_KorIntegration::TW_SendFilesToKorApp(nullptr, 1, 0));
  EXPECT_FALSE(CTWx_KorIntegration::TW_SendFilesToKorApp(&paths, 0, 0));
}

TEST_F(StartupSession, HandOffBufferAndCommandLine) {
  wxArrayString paths;
  EXPECT_EQ(CTWx_KorIntegration::GetMWRFileMappingLength(nullptr), 9u);
  EXPECT_EQ(CTWx_KorIntegration::GetMWRFileMappingLength(&paths), 9u);
  paths.Add("/a");
  paths.Add("/bc");
  EXPECT_EQ(CTWx_KorIntegration::GetMWRFileMappingLength(&paths), 37u);
  std::vector<uint32_t> units(37 / 4 + 1, 0xFFFFFFFF);
  ASSERT_TRUE(CTWx_KorIntegration::FormatMWRMappedBuffer(units.data(), 37, &paths));
  EXPECT_EQ(std::vector<uint32_t>(units.begin(), units.begin() + 9),
            (std::vector<uint32_t>{'/', 'a', 0, '/', 'b', 'c', 0, 0, 0}));
  // A buffer too small is never overrun.
  std::vector<uint32_t> small(4, 0xFFFFFFFF);
  CTWx_KorIntegration::FormatMWRMappedBuffer(small.data(), 8, &paths);
  EXPECT_EQ(small, (std::vector<uint32_t>{'/', 'a', 0xFFFFFFFF, 0xFFFFFFFF}));
  // Seekwell's line: the first three entries only; a missing one leaves a gap.
  const std::string a = Make("a b.txt", "echo a"), b = Make("b.txt", "echo b"), d = Make("d.txt", "echo d");
  stKorAppRequest r;
  for (const std::string& p : {a, dir_ + "/gone", b, d}) r.paths.Add(wxString::FromUTF8(p));
  EXPECT_EQ(CTWx_KorIntegration::SWCommandLine(r), wxString::FromUTF8("-p \"" + a + "\" \"" + b + "\""));
  r.mode = 1;
  EXPECT_TRUE(CTWx_KorIntegration::SWCommandLine(r).StartsWith("--add \""));
}

TEST_F(StartupSession, AccountChooser) {
  SelectFTPaccountDlg dialog(main_, "ftp.example.org & co", wxID_ANY, "Accounts");
  EXPECT_NE(dialog.GetMessageText()->GetLabelText().Find("ftp.example.org & co"), wxNOT_FOUND);
  EXPECT_FALSE(dialog.GetOkButton()->IsEnabled());
  dialog.SetFTPAccounts({{"id1", "same"}, {"", "no id"}, {"id2", "same"}, {"id3", "other"}, {"id4", ""}});
  wxListCtrl* list = dialog.GetAccountsList();
  ASSERT_EQ(list->GetItemCount(), 3);
  // Both rows named "same" give the id given first; several selected: the topmost.
  struct Case {
    std::vector<long> rows;
    const char* id;
  };
  const Case cases[] = {{{2}, "id3"}, {{1}, "id1"}, {{1, 2}, "id1"}};
  for (const Case& c : cases) {
    for (long i = 0; i < list->GetItemCount(); ++i) list->SetItemState(i, 0, wxLIST_STATE_SELECTED);
    for (long row : c.rows) list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    wxTheApp->CallAfter([&dialog] {
      wxCommandEvent ok(wxEVT_BUTTON, ID_SELECTFTPACCOUNT_OK);
      ok.SetEventObject(dialog.GetOkButton());
      dialog.GetEventHandler()->ProcessEvent(ok);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(dialog.GetSelectedAccount(), c.id);
  }
  // A second list replaces the first.
  dialog.SetFTPAccounts({{"x", "only"}});
  EXPECT_EQ(list->GetItemCount(), 1);
  // An empty server leaves the placeholder.
  SelectFTPaccountDlg plain(main_, "", wxID_ANY, "Accounts");
  EXPECT_NE(plain.GetMessageText()->GetLabelText().Find("%URL%"), wxNOT_FOUND);
}

TEST_F(StartupSession, PasswordDialog) {
  {
    Passwordrequired empty("", false, main_, ID_PASSWORDREQUIRED, "Caption");
    EXPECT_EQ(empty.GetTitle(), "Caption");
    EXPECT_EQ(empty.GetPasswordField()->GetValue(), "");
    wxTheApp->CallAfter([&empty] {
      EXPECT_FALSE(empty.GetOkButton()->IsEnabled());
      empty.GetPasswordField()->SetValue("s");
      EXPECT_TRUE(empty.GetOkButton()->IsEnabled());
      empty.GetPasswordField()->SetValue("");
      EXPECT_FALSE(empty.GetOkButton()->IsEnabled());
      empty.GetPasswordField()->SetValue("secret");
      wxCommandEvent ok(wxEVT_BUTTON, ID_PASSWORDREQUIRED_OK);
      empty.GetEventHandler()->ProcessEvent(ok);
    });
    EXPECT_EQ(empty.ShowModal(), wxID_OK);
    EXPECT_EQ(empty.m_strPassword, "secret");
  }
  {
    // An initial password: the field stays empty, OK is enabled and gives it back unchanged.
    Passwordrequired given("initial", true, main_, ID_PASSWORDREQUIRED, "Caption");
    EXPECT_EQ(given.GetTitle(), "Password required to repack archive!");
    EXPECT_EQ(given.GetPasswordField()->GetValue(), "");
    wxTheApp->CallAfter([&given] {
      EXPECT_TRUE(given.GetOkButton()->IsEnabled());
      wxKeyEvent up(wxEVT_KEY_UP);
      up.m_keyCode = WXK_RETURN;
      given.GetPasswordField()->GetEventHandler()->ProcessEvent(up);
    });
    EXPECT_EQ(given.ShowModal(), wxID_OK);
    EXPECT_EQ(given.m_strPassword, "initial");
  }
}

TEST_F(StartupSession, DuplicateCriteriaKeepFiltersAcrossReset) {
  twxDuplicateCriteria* c = twxDuplicateCriteria::GetInstance();
  EXPECT_EQ(c, twxDuplicateCriteria::GetInstance());
  wxArrayString two;
  two.Add("*.txt");
  two.Add("*.log");
  c->SetIncludeFilter(two);
  c->SetIncludeFilter(two);
  c->SetExcludeFolder(two);
  c->m_strText1 = "kept";
  c->m_arrStrings.Add("kept");
  c->m_nValue3 = 5;
  c->ResetValues();
  EXPECT_EQ(c->m_pIncludeFilters->size(), 4u);
  EXPECT_EQ(c->m_pExcludeFolders->size(), 2u);
  EXPECT_TRUE(c->m_pExcludeFilters->empty());
  EXPECT_EQ(c->m_strText1, "kept");
  EXPECT_EQ(c->m_arrStrings.size(), 1u);
  EXPECT_EQ(c->m_nValue3, 0);
  EXPECT_EQ(c->m_dLimit, 1.7976931348623157e308);
  delete c;
  twxDuplicateCriteria* fresh = twxDuplicateCriteria::GetInstance();
  EXPECT_TRUE(fresh->m_pIncludeFilters->empty());
  delete fresh;
}
