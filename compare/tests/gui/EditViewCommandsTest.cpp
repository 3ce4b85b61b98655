// The Edit and View commands on a compared pair in the real main window under Xvfb, posted by
// id: next and previous difference walk twdiff's blocks, a click starts the walk from its line,
// show modes 1 and 2 disable the walk; clicks with Control and Shift, keys and go-to texts move
// the selection; both map kinds show and switch; double and right clicks; the line-number,
// active-line, layout and scrolling commands. With TW_SHOT_DIR set the screens are saved.
#include <gtest/gtest.h>

#include <cstdlib>

#include <algorithm>
#include <functional>

#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/settings.h>
#include <wx/stdpaths.h>
#include <wx/app.h>
#include <wx/textdlg.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/webview.h>

#include "CListCtrlText3Ex.h"
#include "CNavigation.h"
#include "CScaleDiffMap.h"
#include "CTextModes.h"
#include "DialogProbe.h"
#include "GuiFocus.h"
#include "MainWindowFixture.h"
#include "PanesProbe.h"
#include "QmTest.h"
#include "Theme.h"
#include "ThemeLibrary.h"
#include "TwinlensXFrame.h"
#include "commandid.h"
#include "htmlmessagedialog.h"
#include "korContainers.h"
#include "korWebView.h"
#include "twxAuiToolBar.h"
#include "twxTextCompareFrm.h"
#include "twConfig.h"
#include "twDrawHelpers.h"
#include "twEditViewCommands.h"
#include "twMDIChildFrame.h"
#include "twMessages.h"
#include "twScaleMapRows.h"
#include "twSessionDetails.h"
#include "twSessionPaneHost.h"
#include "twTextSessionLayout.h"
#include "twTextSessionRun.h"
#include "twTextViewParts.h"

namespace {

// Loading that records the sides asked for without a path (the open-file dialog).
class AskingLoading : public twTextLoading {
 public:
  std::vector<int>* asked = nullptr;
  int LoadFileText(CTextModes& c, int side, const wxString& path, bool pathGiven) override {
    if (!pathGiven && asked) asked->push_back(side);
    return twTextLoading::LoadFileText(c, side, path, pathGiven);
  }
};

class EditView : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = qmtest::MakeTempDir("editview");
    // Settings of their own: what these tests store never reaches the next tests' start.
    qmtest::WriteFile(dir_ + "/twx.conf", "");
    twConfig::SetupPaths("", wxString::FromUTF8(dir_ + "/twx.conf"));
    twConfig::Instance();
    previousParts_ = twSetSessionParts(twSessionParts{});
    twInstallTextSessionParts();
    twInstallTextSessionRun();
    auto loading = std::make_unique<AskingLoading>();
    loading->asked = &asked_;
    twSetTextLoading(std::move(loading));
    previousOpener_ = twSetEditorOpener([this](twMDIChildFrame&) { ++editorStarts_; });
    previousHandler_ = twSetMessageHandler([this](const wxString& text, const wxString&) { messages_.push_back(text); });
    main_ = TwinlensXFrame::GetInstance();
    main_->SetSize(0, 0, 1300, 800);
    main_->Show();
    qmtest::RunLoopUntil([this] { return main_->IsShownOnScreen(); }, std::chrono::milliseconds(5000));
    panetest::IdleFor(300);
    tab_ = main_->GetActiveSessionTab();
    ASSERT_NE(tab_, nullptr);
    c_ = CTextModes::Of(tab_);
    ASSERT_NE(c_, nullptr);
  }
  void TearDown() override {
    // The next tests start from the stored defaults: the scrollable map, one layout.
    twConfig::Instance()->scrollableMap_ = true;
    twConfig::Instance()->showActiveLineWindow_ = false;
    if (TwinlensXFrame::Existing() && tab_ && tab_->GetSessionDetails()) {
      tab_->GetSessionDetails()->m_bScaledMap = 0;
      for (int& m : tab_->m_bMaximized) m = 0;
    }
    if (TwinlensXFrame* f = TwinlensXFrame::Existing()) {
      f->Close(true);
      qmtest::RunLoopUntil([] { return TwinlensXFrame::Existing() == nullptr; }, std::chrono::milliseconds(8000));
    }
    twSetSessionParts(previousParts_);
    twSetTextLoading(nullptr);
    twSetEditorOpener(previousOpener_);
    twSetMessageHandler(previousHandler_);
    twConfig::Cleanup();
    twConfig::RemoveSessionTempDir();
  }
  bool LoadAndGo(const wxString& a, const wxString& b) {
    twtest::LoadAndPressGo(tab_, c_, a, b);
    auto* run = dynamic_cast<twTextSessionRun*>(tab_->GetRun());
    if (!run) return false;
    const bool done = qmtest::RunLoopUntil([&] {
      return !run->IsRunning() && main_->GetThemedStatusBar()->GetStatusText(4) != "Progress";
    }, std::chrono::milliseconds(60000));
    panetest::IdleFor(200);
    return done;
  }
  void Post(int id, int checked = -1) {
    wxCommandEvent e(wxEVT_MENU, id);
    if (checked >= 0) e.SetInt(checked);
    main_->GetEventHandler()->ProcessEvent(e);
  }
  CListCtrlText3Ex* Pane(int n) const { return c_->GetPane(n); }
  twSessionPaneHost* Host() const { return c_->GetPaneHost(); }
  int Pos1() const { return c_->GetNavigator()->GetDiffPos1(1); }
  int Pos2() const { return c_->GetNavigator()->GetDiffPos2(1); }
  // A click of the mouse on item `line` of a list.
  void ClickLine(CListCtrlText3Ex* list, int line, bool control = false, bool shift = false,
                 wxEventType type = wxEVT_LEFT_DOWN) {
    list->EnsureVisible(line, false);
    wxMouseEvent e(type);
    e.SetPosition(wxPoint(40, (line - list->GetTopIndex()) * list->GetLineHeight() + 1));
    e.SetControlDown(control);
    e.SetShiftDown(shift);
    e.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(e);
  }
  void Key(CListCtrlText3Ex* list, int code, bool control = false) {
    wxKeyEvent e(wxEVT_KEY_DOWN);
    e.m_keyCode = code;
    e.SetControlDown(control);
    e.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(e);
  }
  // The 0-based rows where twdiff's blocks begin in the aligned display.
  std::vector<int> BlockStarts(const std::string& a, const std::string& b) {
    std::vector<int> rows;
    CMainTextWrapper* m = Host()->GetResultModel();
    for (const panetest::PanesBlock& k : panetest::TwdiffBlocks(a, b)) {
      int64_t start = INT64_MAX;
      if (k.letter != 'a') start = std::min(start, m->GetVirtualLineNum(0, k.f0) - 1);
      if (k.letter != 'd') start = std::min(start, m->GetVirtualLineNum(1, k.f1) - 1);
      if (k.letter == 'a') start = m->GetVirtualLineNum(1, k.f1) - 1;
      if (k.letter == 'd') start = m->GetVirtualLineNum(0, k.f0) - 1;
      rows.push_back(static_cast<int>(start));
    }
    return rows;
  }
  // Next through every block and back; failures name the pair.
  void WalkBlocks(const std::string& a, const std::string& b, const char* shot) {
    SCOPED_TRACE(a + " / " + b);
    ASSERT_TRUE(LoadAndGo(wxString::FromUTF8(a), wxString::FromUTF8(b)));
    const std::vector<int> starts = BlockStarts(a, b);
    ASSERT_FALSE(starts.empty());
    messages_.clear();
    EXPECT_TRUE(tab_->IsGotoNextEnabled());
    EXPECT_FALSE(tab_->IsGotoPrevEnabled());
    int wrong = 0;
    auto check = [&](size_t i) {
      const int row = starts[i];
      if ((c_->m_nActiveLine12 != row || Pos1() - 1 != row || Pos2() - 1 != row || Pane(1)->GetFirstSelected() != row) &&
          ++wrong <= 5)
        ADD_FAILURE() << "block " << i << " at row " << row << ": active line " << c_->m_nActiveLine12 << ", rows "
                      << Pos1() - 1 << " and " << Pos2() - 1 << ", selected " << Pane(1)->GetFirstSelected();
    };
    for (size_t i = 0; i < starts.size(); ++i) {
      Post(ID_EDIT_NEXT_DIFFERENCE);
      check(i);
      if (i == 1) panetest::SaveScreenAs(shot);
    }
    EXPECT_TRUE(messages_.empty());
    Post(ID_EDIT_NEXT_DIFFERENCE);
    EXPECT_EQ(messages_, std::vector<wxString>{"No next difference"});
    EXPECT_FALSE(tab_->IsGotoNextEnabled());
    for (size_t i = starts.size() - 1; i-- > 0;) {
      Post(ID_EDIT_PREVIOUS_DIFFERENCE);
      check(i);
    }
    EXPECT_EQ(messages_.size(), 1u);
    Post(ID_EDIT_PREVIOUS_DIFFERENCE);
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_.back(), "No previous difference");
    EXPECT_FALSE(tab_->IsGotoPrevEnabled());
    EXPECT_EQ(wrong, 0);
  }

  TwinlensXFrame* main_ = nullptr;
  twMDIChildFrame* tab_ = nullptr;
  CTextModes* c_ = nullptr;
  std::string dir_;
  std::vector<wxString> messages_;
  std::vector<int> asked_;
  int editorStarts_ = 0;
  twSessionParts previousParts_;
  twMessageHandler previousHandler_;
  twEditorOpener previousOpener_;
};

const char kLgpl2[] = "/usr/share/common-licenses/LGPL-2";
const char kLgpl21[] = "/usr/share/common-licenses/LGPL-2.1";

// A copy of `path` edited by sed: every 37th line changed, every 50th deleted, a line added
// after every 80th.
std::string EditedCopy(const std::string& dir, const std::string& path, const std::string& name) {
  const std::string out = dir + "/" + name;
  const auto r = qmtest::Run({"sh", "-c", "sed -e '0~37s/$/ (edited)/' -e '0~50d' -e '0~80a added line' '" + path + "' > '" + out + "'"});
  return r.exitCode == 0 ? out : std::string();
}

}  // namespace

TEST_F(EditView, NextAndPreviousWalkEveryBlockOfTwdiff) {
  if (!wxFileExists(kLgpl2) || !wxFileExists(kLgpl21)) GTEST_SKIP() << "no LGPL texts";
  // A theme whose current-difference colour differs from the difference colour, for the look.
  korThemes::ThemeLibrary::Init(korThemes::Theme::MODE_COMPARE);
  korThemes::ThemeLibrary::Get()->LoadDefaultThemes(korThemes::ThemeLibrary::MIDNIGHT);
  struct ThemeDone {
    ~ThemeDone() { korThemes::ThemeLibrary::Done(); }
  } themeDone;
  WalkBlocks(kLgpl2, kLgpl21, "next-lgpl");
  for (const char* path : {"/usr/share/common-licenses/GPL-3", "/usr/share/common-licenses/Apache-2.0",
                           "/usr/share/common-licenses/MPL-2.0"}) {
    if (!wxFileExists(path)) continue;
    const std::string copy = EditedCopy(dir_, path, wxFileName(path).GetFullName().ToStdString());
    ASSERT_FALSE(copy.empty());
    WalkBlocks(path, copy, "next-edited");
  }
}

TEST_F(EditView, AClickStartsTheWalkAndShowModesOneAndTwoDisableIt) {
  if (!wxFileExists(kLgpl2) || !wxFileExists(kLgpl21)) GTEST_SKIP() << "no LGPL texts";
  ASSERT_TRUE(LoadAndGo(kLgpl2, kLgpl21));
  const std::vector<int> starts = BlockStarts(kLgpl2, kLgpl21);
  ASSERT_GT(starts.size(), 4u);
  // A click between blocks 2 and 3, and one on block 4's first row.
  for (int clicked : {starts[2] - 1, starts[4]}) {
    ClickLine(Pane(1), clicked);
    EXPECT_EQ(Pane(1)->GetFirstSelected(), clicked);
    Post(ID_EDIT_NEXT_DIFFERENCE);
    const int want = *std::lower_bound(starts.begin(), starts.end(), clicked);
    EXPECT_EQ(Pos1() - 1, want) << clicked;
    EXPECT_EQ(c_->m_nActiveLine12, want);
  }
  for (int mode : {ID_VIEW_DIFFERENCES, ID_VIEW_MATCHING}) {
    Post(mode);
    EXPECT_FALSE(tab_->IsGotoNextEnabled()) << mode;
    EXPECT_FALSE(tab_->IsGotoPrevEnabled()) << mode;
    const int before = Pos1();
    Post(ID_EDIT_NEXT_DIFFERENCE);
    Post(ID_EDIT_PREVIOUS_DIFFERENCE);
    EXPECT_EQ(Pos1(), before);
  }
  Post(ID_VIEW_ALL);
  EXPECT_EQ(tab_->GetShowMode(), 0);
  EXPECT_TRUE(tab_->IsGotoNextEnabled() || tab_->IsGotoPrevEnabled());
}

TEST_F(EditView, TheGoBarsArrowsStepAsTheMenuDoesAndAreEnabledAsItsSteps) {
  if (!wxFileExists(kLgpl2) || !wxFileExists(kLgpl21)) GTEST_SKIP() << "no LGPL texts";
  ASSERT_TRUE(LoadAndGo(kLgpl2, kLgpl21));
  const std::vector<int> starts = BlockStarts(kLgpl2, kLgpl21);
  ASSERT_GT(starts.size(), 3u);
  twTextSessionLayout* layout = twTextSessionLayout::Of(tab_);
  twxAuiToolBar* go = layout->GetGoToolBar();
  ASSERT_NE(go, nullptr);
  // A click of a tool sends its command from the bar, as the toolkit does.
  auto click = [&go](int id) {
    wxCommandEvent e(wxEVT_TOOL, id);
    e.SetEventObject(go);
    go->GetEventHandler()->ProcessEvent(e);
  };
  // The bar asks for its tools' states when idle.
  auto enabled = [&go](int id) {
    panetest::IdleFor(150);
    return go->GetToolEnabled(id);
  };
  messages_.clear();
  EXPECT_TRUE(enabled(kTwToolNextDifference));
  EXPECT_FALSE(enabled(kTwToolPreviousDifference));
  for (size_t i = 0; i < starts.size(); ++i) {
    click(kTwToolNextDifference);
    ASSERT_EQ(Pos1() - 1, starts[i]) << "next, block " << i;
    EXPECT_EQ(c_->m_nActiveLine12, starts[i]);
  }
  EXPECT_TRUE(enabled(kTwToolPreviousDifference));
  click(kTwToolNextDifference);
  EXPECT_EQ(messages_, std::vector<wxString>{"No next difference"});
  EXPECT_FALSE(enabled(kTwToolNextDifference));
  click(kTwToolPreviousDifference);
  EXPECT_EQ(Pos1() - 1, starts[starts.size() - 2]);
  EXPECT_TRUE(enabled(kTwToolNextDifference));
  // The steps inside a line stay off.
  EXPECT_FALSE(enabled(kTwToolPreviousDifferenceChars));
  EXPECT_FALSE(enabled(kTwToolNextDifferenceChars));
  // One above the other, the tools stand on the frames' path bars and step the same way.
  layout->ViewHorizontal(false, 1, false);
  panetest::IdleFor(200);
  for (int side : {1, 2}) {
    SCOPED_TRACE(side);
    go = layout->GetFrame(side)->GetPathBar();
    ASSERT_NE(go->FindTool(kTwToolNextDifference), nullptr);
    // From the last block but one: back one block with side 1's bar, on again with side 2's.
    click(side == 1 ? kTwToolPreviousDifference : kTwToolNextDifference);
    EXPECT_EQ(Pos1() - 1, starts[starts.size() - (side == 1 ? 3 : 2)]);
    EXPECT_TRUE(enabled(kTwToolNextDifference));
    EXPECT_FALSE(enabled(kTwToolNextDifferenceChars));
  }
}

TEST_F(EditView, ClicksKeysAndGoToMoveTheSelection) {
  if (!wxFileExists(kLgpl2) || !wxFileExists(kLgpl21)) GTEST_SKIP() << "no LGPL texts";
  ASSERT_TRUE(LoadAndGo(kLgpl2, kLgpl21));
  CListCtrlText3Ex* pane = Pane(1);
  auto entries = [&] {
    std::string out;
    for (const twSelectionList::Entry& e : pane->GetSelectedList().Entries())
      out += (out.empty() ? "" : " ") + std::to_string(e.line) + ":" + std::to_string(e.state) + ":" + std::to_string(e.anchor);
    return out;
  };
  struct ClickCase {
    int line;
    bool control, shift;
    const char* entries;
  } clicks[] = {
      {20, false, false, "20:3:1"},
      {23, true, false, "20:2:1 23:3:0"},
      {22, false, true, "20:0:0 20:2:1 21:0:0 22:3:0 23:2:0"},
      {5, false, false, "5:3:1"},
  };
  for (const ClickCase& k : clicks) {
    ClickLine(pane, k.line, k.control, k.shift);
    EXPECT_EQ(entries(), k.entries) << k.line;
  }
  const int count = pane->GetItemCount();
  struct KeyCase {
    const char* name;
    int from;  // clicked first
    int key;
    bool control;
    int line;
  } keys[] = {
      {"Up on line 0", 0, WXK_UP, false, 0},
      {"Down", 7, WXK_DOWN, false, 8},
      {"Page Down near the end", count - 3, WXK_PAGEDOWN, false, count - 1},
      {"Control+End", 10, WXK_END, true, count - 1},
      {"Control+Home", 10, WXK_HOME, true, 0},
  };
  for (const KeyCase& k : keys) {
    ClickLine(pane, k.from);
    Key(pane, k.key, k.control);
    EXPECT_EQ(pane->GetFirstSelected(), k.line) << k.name;
    EXPECT_EQ(pane->GetLastSelectedItem(), k.line) << k.name;
    if (Host()->GetDisplay().verticalSynch) {
      EXPECT_EQ(Pane(2)->GetFirstSelected(), k.line) << k.name;
    }
  }
  // Go to: the dialog is answered with each text; the line reached is the item of that real line.
  CMainTextWrapper* m = Host()->GetResultModel();
  struct GoCase {
    const char* text;
    int realLine;  // -1: nothing moves
  } gos[] = {{"120", 120}, {"120:7", 120}, {"line 120 col 7", 120}, {"-5", 5}, {"5 7 9", 5}, {"abc", -1}};
  for (const GoCase& g : gos) {
    ClickLine(pane, 40);
    auto* timer = new wxTimer;
    const wxString text = g.text;
    timer->Bind(wxEVT_TIMER, [timer, text](wxTimerEvent&) {
      for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<wxTextEntryDialog*>(w); d && d->IsShown()) {
          timer->Stop();
          d->SetValue(text);
          d->EndModal(wxID_OK);
          wxTheApp->CallAfter([timer] { delete timer; });
          return;
        }
    });
    timer->Start(50);
    Post(ID_EDIT_GO_TO_LINE_COLUMN);
    const int want = g.realLine < 0 ? 40 : static_cast<int>(m->GetVirtualLineNum(0, g.realLine) - 1);
    EXPECT_EQ(pane->GetFirstSelected(), want) << g.text;
    EXPECT_EQ(twConfig::Instance()->goToLineColumn_, text) << g.text;
  }
}

TEST_F(EditView, BothMapKindsShowAndSwitch) {
  if (!wxFileExists(kLgpl2) || !wxFileExists(kLgpl21)) GTEST_SKIP() << "no LGPL texts";
  // A ten-line file against a copy with line 4 changed: the scaled map.
  const std::string small1 = dir_ + "/ten1", small2 = dir_ + "/ten2";
  qmtest::WriteFile(small1, "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n");
  qmtest::WriteFile(small2, "1\n2\n3\nfour\n5\n6\n7\n8\n9\n10\n");
  twSessionDetails* d = tab_->GetSessionDetails();
  d->m_bScaledMap = 1;
  ASSERT_TRUE(LoadAndGo(small1, small2));
  twTextSessionLayout* layout = c_->GetLayout();
  auto* scaled = dynamic_cast<CScaleDiffMap*>(layout->GetScaledMap(1));
  ASSERT_NE(scaled, nullptr);
  EXPECT_TRUE(scaled->IsShownOnScreen());
  EXPECT_FALSE(Host()->GetList(twROLE_MAP_LEFT)->IsShownOnScreen());
  // Painted 300 pixels high into a bitmap: rows 0..9 the states, then the beyond colour.
  scaled->SetSize(wxSize(28, 300));
  wxBitmap bmp(28, 300);
  {
    wxMemoryDC dc(bmp);
    scaled->PaintMap(dc);
  }
  wxImage img = bmp.ConvertToImage();
  const panetest::PaneBg bg = panetest::PanesThemeColours();
  auto at = [&](int y) { return wxColour(img.GetRed(14, y), img.GetGreen(14, y), img.GetBlue(14, y)); };
  auto near = [](const wxColour& a, const wxColour& b) {
    return std::abs(a.Red() - b.Red()) + std::abs(a.Green() - b.Green()) + std::abs(a.Blue() - b.Blue()) < 70;
  };
  const wxColour beyond = CScaleDiffMap::BeyondColour();
  EXPECT_NE(beyond, bg.match);
  EXPECT_TRUE(near(at(3), bg.diff)) << at(3).GetAsString();
  EXPECT_FALSE(near(at(4), bg.diff));
  EXPECT_EQ(at(150), beyond);
  EXPECT_EQ(at(298), beyond);
  EXPECT_EQ(at(299), bg.match);
  scaled->Refresh();
  panetest::SaveScreenAs("map-scaled-small");
  // On LGPL a click in the map's right half centres and selects that line in pane 2.
  ASSERT_TRUE(LoadAndGo(kLgpl2, kLgpl21));
  scaled->Refresh();
  panetest::IdleFor(200);
  const int h = scaled->GetClientSize().y;
  wxMouseEvent click(wxEVT_LEFT_DOWN);
  click.SetPosition(wxPoint(scaled->GetClientSize().x - 3, h / 2));
  scaled->GetEventHandler()->ProcessEvent(click);
  const int line = static_cast<int>(scaled->LineAt(h / 2));
  EXPECT_EQ(Pane(2)->GetFirstSelected(), line);
  EXPECT_EQ(c_->m_nActiveView, 2);
  EXPECT_LE(Pane(2)->GetTopIndex(), line);
  EXPECT_GT(Pane(2)->GetTopIndex() + Pane(2)->GetCountPerPage(), line);
  scaled->Refresh();
  panetest::SaveScreenAs("map-scaled-lgpl");
  // On a file longer than the map, a row over a difference line and then matching lines shows
  // the difference colour on screen.
  const std::string long1 = dir_ + "/long1", long2 = dir_ + "/long2";
  ASSERT_EQ(qmtest::Run({"sh", "-c", "seq 1 40000 > '" + long1 + "' && sed -e '0~997s/$/ changed/' '" + long1 + "' > '" + long2 + "'"}).exitCode, 0);
  ASSERT_TRUE(LoadAndGo(long1, long2));
  const twScaleMapRows* rows = Host()->GetScaleRows();
  ASSERT_NE(rows, nullptr);
  CMainTextWrapper* m = Host()->GetResultModel();
  const wxSize mapSize = scaled->GetClientSize();
  const double scale = twScaleMapRows::Scale(rows->GetCount(), mapSize.y - 1);
  ASSERT_GT(scale, 2.0);
  wxBitmap longBmp(mapSize);
  {
    wxMemoryDC dc(longBmp);
    scaled->PaintMap(dc);
  }
  const wxImage longImg = longBmp.ConvertToImage();
  int checked = 0;
  for (int row = 0; row < mapSize.y - 1; ++row) {
    int64_t from, to;
    twScaleMapRows::RowRange(scale, row, from, to);
    if (to - from < 2 || to > rows->GetCount()) continue;
    bool hasDiff = false;
    for (int64_t l = from + 1; l < to && !hasDiff; ++l) hasDiff = m->GetDiff(0, l, 0) == 1;
    if (!hasDiff || m->GetDiff(0, to, 0) != 0) continue;
    if (row <= scaled->GetViewBottom() + 1) continue;  // away from the red outline
    const wxColour px(longImg.GetRed(mapSize.x / 2 + 2, row), longImg.GetGreen(mapSize.x / 2 + 2, row),
                      longImg.GetBlue(mapSize.x / 2 + 2, row));
    EXPECT_TRUE(near(px, bg.diff)) << "row " << row << " " << px.GetAsString();
    ++checked;
  }
  EXPECT_GT(checked, 10);
  scaled->Refresh();
  panetest::SaveScreenAs("map-scaled-long");
  // The two menus switch the kinds and store the choice.
  Host()->OnScalescroll();
  EXPECT_EQ(d->m_bScaledMap, 0);
  EXPECT_TRUE(twConfig::Instance()->scrollableMap_);
  panetest::IdleFor(200);
  EXPECT_TRUE(Host()->GetList(twROLE_MAP_LEFT)->IsShownOnScreen());
  EXPECT_FALSE(scaled->IsShownOnScreen());
  panetest::SaveScreenAs("map-scrollable-lgpl");
  Host()->OnScalescroll();
  EXPECT_EQ(d->m_bScaledMap, 1);
  EXPECT_FALSE(twConfig::Instance()->scrollableMap_);
}

TEST_F(EditView, DoubleAndRightClicksOnAPane) {
  if (!wxFileExists(kLgpl2) || !wxFileExists(kLgpl21)) GTEST_SKIP() << "no LGPL texts";
  const std::string one = dir_ + "/one";
  qmtest::WriteFile(one, "a\nb\nc\n");
  c_->LoadFileText(1, one, true);
  tab_->Layout();
  panetest::IdleFor(100);
  // Side 2 is empty: a double click on pane 2 asks for its file.
  ClickLine(Pane(2), 0, false, false, wxEVT_LEFT_DCLICK);
  EXPECT_EQ(asked_, std::vector<int>{2});
  EXPECT_EQ(editorStarts_, 0);
  ASSERT_TRUE(LoadAndGo(kLgpl2, kLgpl21));
  ClickLine(Pane(2), 3, false, false, wxEVT_LEFT_DCLICK);
  EXPECT_EQ(editorStarts_, 1);
  EXPECT_EQ(asked_.size(), 1u);
  // A right click selects the line under the mouse and opens no menu (the handler returns).
  ClickLine(Pane(2), 12, false, false, wxEVT_RIGHT_DOWN);
  EXPECT_EQ(Pane(2)->GetFirstSelected(), 12);
  EXPECT_EQ(c_->m_nActiveView, 2);
}

TEST_F(EditView, ViewSwitchesChangeTheSessionAndTheSettings) {
  if (!wxFileExists(kLgpl2) || !wxFileExists(kLgpl21)) GTEST_SKIP() << "no LGPL texts";
  ASSERT_TRUE(LoadAndGo(kLgpl2, kLgpl21));
  twSessionDetails* d = tab_->GetSessionDetails();
  twConfig* config = twConfig::Instance();
  const int numbers = d->m_bShowLineNumbers;
  Post(ID_VIEW_LINE_NUMBERS, numbers ? 0 : 1);
  EXPECT_EQ(d->m_bShowLineNumbers, numbers ? 0 : 1);
  EXPECT_EQ(config->showLineNumbers_, numbers == 0);
  panetest::SaveScreenAs("line-numbers-toggled");
  Post(ID_VIEW_LINE_NUMBERS, numbers);
  EXPECT_EQ(d->m_bShowLineNumbers, numbers);

  Post(ID_VIEW_ACTIVE_LINE_WINDOW, 1);
  EXPECT_EQ(main_->m_nActiveLineWindow, 1);
  EXPECT_TRUE(config->showActiveLineWindow_);
  EXPECT_TRUE(Host()->GetDisplay().showActiveLineWindow);
  panetest::IdleFor(200);
  EXPECT_TRUE(c_->GetLayout()->GetBottomFrame()->IsShown());
  panetest::SaveScreenAs("active-line-window");
  Post(ID_VIEW_ACTIVE_LINE_WINDOW, 0);
  EXPECT_EQ(main_->m_nActiveLineWindow, 0);
  EXPECT_FALSE(config->showActiveLineWindow_);

  struct Switch {
    int id;
    int TwinlensXFrame::*member;
  } switches[] = {{ID_WINDOW_SYNCHORNIZED_VERTICAL_SCROLL, &TwinlensXFrame::m_nVerticalScrollSynch},
                  {ID_WINDOW_SYNCHORNIZED_HORIZONTAL_SCROLL, &TwinlensXFrame::m_nHorizontalScrollSynch},
                  {ID_WINDOW_SYNCHORNIZED_BOTTOM_SCROLL, &TwinlensXFrame::m_nBottomScrollSynch}};
  for (const Switch& s : switches) {
    const int before = main_->*s.member;
    Post(s.id);
    EXPECT_EQ(main_->*s.member, before ? 0 : 1) << s.id;
    Post(s.id);
    EXPECT_EQ(main_->*s.member, before) << s.id;
  }
  Post(ID_WINDOW_SYNCHORNIZED_VERTICAL_SCROLL);
  EXPECT_FALSE(Host()->GetDisplay().verticalSynch);
  Post(ID_WINDOW_SYNCHORNIZED_VERTICAL_SCROLL);

  // Layouts: horizontal then vertical; with a maximised pane in vertical layout, vertical does
  // nothing.
  Post(ID_WINDOW_HORIZONTAL_LAYOUT);
  EXPECT_EQ(tab_->GetVerticalMode(), 0);
  Post(ID_WINDOW_VERTICAL_LAYOUT);
  EXPECT_NE(tab_->GetVerticalMode(), 0);
  tab_->m_bMaximized[0] = 1;
  tab_->MaximizeFrame(1);
  panetest::IdleFor(100);
  const wxRect before = c_->GetFrame(1)->GetRect();
  const int maximised[3] = {tab_->m_bMaximized[0], tab_->m_bMaximized[1], tab_->m_bMaximized[2]};
  Post(ID_WINDOW_VERTICAL_LAYOUT);
  panetest::IdleFor(100);
  EXPECT_NE(tab_->GetVerticalMode(), 0);
  EXPECT_EQ(c_->GetFrame(1)->GetRect(), before);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(tab_->m_bMaximized[i], maximised[i]);
}

// The editor gets each path as one argument, spaces and ";" as they stand; without the editor
// its page shows.
TEST_F(EditView, TheEditorGetsBothPathsOrItsPageShows) {
  const std::string stub = dir_ + "/editor-stub", out = dir_ + "/args";
  qmtest::WriteFile(stub, "#!/bin/sh\nfor a; do printf '%s\\n' \"$a\"; done > '" + out + ".part'\nmv '" + out +
                              ".part' '" + out + "'\n");
  ASSERT_EQ(qmtest::Run({"chmod", "+x", stub}).exitCode, 0);
  const std::vector<wxString> paths{"/tmp/with space/a;b.txt", "/data/second file.txt"};
  EXPECT_GT(twStartProgram(wxString::FromUTF8(stub), paths), 0);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return wxFileExists(wxString::FromUTF8(out)); }, std::chrono::milliseconds(5000)));
  EXPECT_EQ(qmtest::ReadFile(out), "/tmp/with space/a;b.txt\n/data/second file.txt\n");

  // The program's own opener, with no editor installed.
  twSetEditorOpener(nullptr);
  main_->m_bInstalledApps[0] = false;
  wxString title, page;
  bool pageShown = false, leftOpen = false;
  qmtest::WhenShown<korHtmlMessageDialog>([&](korHtmlMessageDialog* d) {
    title = d->GetTitle();
    pageShown = d->GetWebView() != nullptr;
    // No pause may run inside the modal loop: a second timer waits for the page, then presses
    // Escape with the keyboard focus in the page; should the dialog stay, the test ends it.
    auto* poll = new wxTimer;
    poll->Bind(wxEVT_TIMER, [&page, &leftOpen, d, poll, tries = 0, escapeAt = -1](wxTimerEvent&) mutable {
      ++tries;
      if (escapeAt < 0) {
        // Without the web view module the dialog has no web view: nothing to wait for.
        if (wxWebView* view = d->GetWebView()) page = view->GetCurrentURL();
        if (d->GetWebView() && !page.EndsWith(".html") && tries < 300) return;
        if (const char* dir = std::getenv("TW_SHOT_DIR"))
          qmtest::Run({"import", "-window", "root", std::string(dir) + "/editor-page.png"});
        // A dialog without its page has nothing that takes the keyboard: the test ends it.
        if (wxWebView* view = d->GetWebView()) {
          qmtest::TakeInputFocus(d);
          view->SetFocus();
          escapeAt = tries;
          wxUIActionSimulator().Char(WXK_ESCAPE);
          return;
        }
      }
      if (escapeAt >= 0 && d->IsModal() && tries - escapeAt < 60) return;
      poll->Stop();
      if (d->IsModal()) {
        leftOpen = escapeAt >= 0;
        d->EndModal(wxID_CANCEL);
      }
      wxTheApp->CallAfter([poll] { delete poll; });
    });
    poll->Start(50);
  });
  twOpenSessionInEditor(*tab_);
  EXPECT_EQ(title, "Quillmark is not installed");
  EXPECT_FALSE(leftOpen) << "Escape did not close the page";
  // The page shows wherever the web view module loads; without it the dialog comes up empty.
  ASSERT_EQ(pageShown, kor::WebViews() != nullptr);
  if (pageShown)
    EXPECT_TRUE(page.EndsWith("/ipm_QM/ipm_QM.html")) << page;
  else
    EXPECT_EQ(page, "");
}

// A program whose folder lacks the web view module (an install without it, a program copied
// elsewhere) logs that and shows the editor's dialog without its page: the test above, run in a
// copy of this program in a folder of its own, passes there.
TEST_F(EditView, WithoutTheWebViewModuleTheEditorsDialogComesUpEmpty) {
  const std::string copy = dir_ + "/" + wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetFullName().utf8_string();
  ASSERT_TRUE(wxCopyFile(wxStandardPaths::Get().GetExecutablePath(), wxString::FromUTF8(copy)));
  ASSERT_EQ(qmtest::Run({"chmod", "+x", copy}).exitCode, 0);
  ASSERT_FALSE(wxFileExists(wxString::FromUTF8(dir_ + "/kor_webview.so")));
  const qmtest::RunResult r = qmtest::Run({copy, "--gtest_filter=EditView.TheEditorGetsBothPathsOrItsPageShows"});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("[  PASSED  ] 1 test"), std::string::npos) << r.out;
  EXPECT_NE((r.out + r.err).find("web view module " + dir_ + "/kor_webview.so cannot be loaded"), std::string::npos)
      << r.out << r.err;
}
