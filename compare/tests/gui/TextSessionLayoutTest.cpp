// A text session's window tree under Xvfb: the two frames side by side with the Go toolbar
// between their path bars, the stacked layout and back, a maximised frame, the split dragged past
// both ends, a release at the strip's centre and a lost capture; the path combos (shortened
// paths, the whole path on focus, Tab order), files dropped on frame 2's combo by a real drag,
// a dropped folder, the encoding tool's faces, the controller's initial update and the scroll
// bar's range. With TW_SHOT_DIR set the session is saved as PNGs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <wx/dnd.h>
#include <wx/stattext.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "CMessageBoxEx.h"
#include "CRelPane.h"
#include "CTextModes.h"
#include "DialogProbe.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "TWScrollBar.h"
#include "TwinlensXFrame.h"
#include "twAppHelpers.h"
#include "twBmpProvider.h"
#include "twConfig.h"
#include "twDrawHelpers.h"
#include "twGoButton.h"
#include "twMDIChildFrame.h"
#include "twMessages.h"
#include "twTextSessionLayout.h"
#include "twTextLoadingSession.h"
#include "twTextViewParts.h"
#include "twxAuiToolBar.h"
#include "twxComboBox.h"
#include "twxDropTarget.h"
#include "twxTextCompareFrm.h"

namespace {

void LayoutPause(int ms) { qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(ms)); }

// Waits until `done` holds: a resize, a pointer or key event goes through the display server,
// which answers late on a busy machine. False when it never held.
bool LayoutWaitFor(const std::function<bool()>& done) {
  return qmtest::RunLoopUntil(done, std::chrono::milliseconds(5000));
}

void SaveLayoutShot(const char* name) {
  const char* dir = std::getenv("TW_SHOT_DIR");
  if (!dir) return;
  LayoutPause(300);
  qmtest::Run({"import", "-window", "root", std::string(dir) + "/" + name + ".png"});
}

// The loading the frame panels reach, recording each request.
struct RecordingLoading : twTextLoading {
  struct Request {
    int side;
    wxString path;
    bool pathGiven;
  };
  int LoadFileText(CTextModes& c, int side, const wxString& path, bool pathGiven) override {
    requests.push_back({side, path, pathGiven});
    return twTextLoading::LoadFileText(c, side, path, pathGiven);
  }
  std::vector<Request> requests;
};

class TextSessionLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    twConfig::SetupPaths("", "");
    twConfig::Instance();
    twInstallImageProviders(100);
    previousParts_ = twSetSessionParts(twSessionParts{});
    twInstallTextSessionParts();
    auto loading = std::make_unique<RecordingLoading>();
    loading_ = loading.get();
    previousLoading_ = twSetTextLoading(std::move(loading));
    previousHandler_ = twSetMessageHandler([this](const wxString& text, const wxString&) { messages_.push_back(text); });
    main_ = TwinlensXFrame::GetInstance();
    main_->SetSize(40, 40, 1200, 800);
    main_->Show();
    qmtest::RunLoopUntil([this] { return main_->IsShownOnScreen(); }, std::chrono::milliseconds(5000));
    LayoutPause(300);
    tab_ = main_->GetActiveSessionTab();
    ASSERT_NE(tab_, nullptr);
    layout_ = twTextSessionLayout::Of(tab_);
    controller_ = CTextModes::Of(tab_);
    ASSERT_NE(layout_, nullptr);
    ASSERT_NE(controller_, nullptr);
    dir_ = qmtest::MakeTempDir("layout");
  }
  void TearDown() override {
    if (TwinlensXFrame* f = TwinlensXFrame::Existing()) {
      f->Close(true);
      qmtest::RunLoopUntil([] { return TwinlensXFrame::Existing() == nullptr; }, std::chrono::milliseconds(8000));
    }
    twSetTextLoading(std::move(previousLoading_));
    twSetSessionParts(previousParts_);
    twSetMessageHandler(previousHandler_);
    twRemoveImageProviders();
    twConfig::Cleanup();
    twConfig::RemoveSessionTempDir();
  }
  wxString MakeFile(const std::string& name, const std::string& text = "one\ntwo\n") {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path) << text;
    return wxString::FromUTF8(path);
  }
  // Sizes the main window so that the tab's client area is `width` wide. Each step waits until
  // the tab has taken the new size: a step measured before the last one arrived would ask for
  // the wrong size, and a resize answered late would lay the session out again mid-test.
  void SetTabClientWidth(int width) {
    for (int i = 0; i < 3 && tab_->GetClientSize().x != width; ++i) {
      const int before = tab_->GetClientSize().x;
      const wxSize s = main_->GetSize();
      main_->SetSize(s.x + width - before, s.y);
      LayoutWaitFor([this, before] { return tab_->GetClientSize().x != before; });
      LayoutPause(200);
    }
  }
  // The rectangles of the tree's windows, to compare two layouts.
  std::vector<wxRect> Rects() const {
    std::vector<wxRect> r;
    for (wxWindow* w : {static_cast<wxWindow*>(layout_->GetFrame(1)), static_cast<wxWindow*>(layout_->GetFrame(2)),
                        static_cast<wxWindow*>(layout_->GetRelPane(1)),
                        static_cast<wxWindow*>(layout_->GetFrame(1)->GetPathBar()),
                        static_cast<wxWindow*>(layout_->GetFrame(2)->GetPathBar()),
                        static_cast<wxWindow*>(layout_->GetGoToolBar())})
      r.push_back(w->IsShown() ? w->GetRect() : wxRect());
    return r;
  }

  TwinlensXFrame* main_ = nullptr;
  twMDIChildFrame* tab_ = nullptr;
  twTextSessionLayout* layout_ = nullptr;
  CTextModes* controller_ = nullptr;
  RecordingLoading* loading_ = nullptr;
  std::string dir_;
  std::vector<wxString> messages_;
  twSessionParts previousParts_;
  std::unique_ptr<twTextLoading> previousLoading_;
  twMessageHandler previousHandler_;
};

TEST_F(TextSessionLayout, NewSessionSideBySideAndBackFromStacked) {
  twxTextCompareFrm* f1 = layout_->GetFrame(1);
  twxTextCompareFrm* f2 = layout_->GetFrame(2);
  CRelPane* rel = layout_->GetRelPane(1);
  twxAuiToolBar* go = layout_->GetGoToolBar();
  ASSERT_TRUE(f1 && f2 && rel && go);
  ASSERT_TRUE(f1->GetPathBar() && f2->GetPathBar());
  EXPECT_EQ(layout_->GetFrame(3), nullptr);
  EXPECT_TRUE(tab_->GetVerticalMode());
  // Side by side: frame 1, the strip, frame 2; the Go toolbar between the two path bars.
  EXPECT_TRUE(f1->IsShown() && f2->IsShown() && rel->IsShown() && go->IsShown());
  EXPECT_LT(f1->GetRect().GetRight(), rel->GetRect().GetLeft());
  EXPECT_LT(rel->GetRect().GetRight(), f2->GetRect().GetLeft());
  EXPECT_EQ(f1->GetRect().y, f2->GetRect().y);
  EXPECT_LT(f1->GetPathBar()->GetRect().GetRight(), go->GetRect().GetLeft() + 1);
  EXPECT_LT(go->GetRect().GetRight(), f2->GetPathBar()->GetRect().GetLeft() + 1);
  EXPECT_EQ(rel->GetSize().x, twAppHelpers::TWScale(tab_->GetSessionDetails()->m_bRelationLines ? 30 : 11));
  // The navigation tools sit on the Go toolbar only; the character steps are off.
  EXPECT_NE(go->FindTool(kTwToolGo), nullptr);
  EXPECT_EQ(f1->GetPathBar()->FindTool(kTwToolGo), nullptr);
  EXPECT_FALSE(go->GetToolEnabled(kTwToolPreviousDifferenceChars));
  EXPECT_FALSE(go->GetToolEnabled(kTwToolNextDifferenceChars));
  // The map columns wait for a result; shown, they stand at the left.
  for (int which : {1, 2}) layout_->GetMapFrame(which)->Show();
  layout_->GetList(kTwPaneLeftMap)->Show();
  layout_->GetScaledMap(1)->Show();
  for (int which : {1, 2}) layout_->GetMapFrame(which)->Layout();
  tab_->Layout();
  LayoutPause(300);
  EXPECT_GT(layout_->GetMapFrame(1)->GetSize().x, 20);
  EXPECT_GT(layout_->GetMapFrame(2)->GetSize().x, 20);
  EXPECT_LT(layout_->GetMapFrame(1)->GetRect().GetRight(), layout_->GetMapFrame(2)->GetRect().GetLeft());
  EXPECT_LT(layout_->GetMapFrame(2)->GetRect().GetRight(), f1->GetRect().GetLeft());
  SaveLayoutShot("text-session-vertical");
  const std::vector<wxRect> before = Rects();
  const wxRect area = wxRect(tab_->GetScreenPosition(), tab_->GetClientSize());
  main_->SetFocus();  // no caret blinking in the pictures
  LayoutPause(300);
  qmtest::Shot first(area);

  layout_->ViewHorizontal(false, 1, false);
  LayoutPause(300);
  EXPECT_FALSE(tab_->GetVerticalMode());
  EXPECT_FALSE(go->IsShown());
  EXPECT_LT(f1->GetRect().GetBottom(), rel->GetRect().GetTop());
  EXPECT_LT(rel->GetRect().GetBottom(), f2->GetPathBar()->GetRect().GetTop() + 1);
  EXPECT_LT(f2->GetPathBar()->GetRect().GetBottom(), f2->GetRect().GetTop() + 1);
  EXPECT_EQ(rel->GetSize().y, twAppHelpers::TWScale(11));
  for (twxAuiToolBar* bar : {f1->GetPathBar(), f2->GetPathBar()}) {
    for (int id = kTwToolNextDifference; id <= kTwToolNextDifferenceChars; ++id) EXPECT_NE(bar->FindTool(id), nullptr);
    EXPECT_FALSE(bar->GetToolEnabled(kTwToolPreviousDifferenceChars));
    EXPECT_FALSE(bar->GetToolEnabled(kTwToolNextDifferenceChars));
  }
  SaveLayoutShot("text-session-horizontal");

  layout_->ViewVertical(false, 1, false);
  main_->SetFocus();
  LayoutPause(400);
  EXPECT_TRUE(tab_->GetVerticalMode());
  EXPECT_EQ(Rects(), before);
  EXPECT_EQ(f1->GetPathBar()->FindTool(kTwToolGo), nullptr);
  qmtest::Shot second(area);
  ASSERT_TRUE(first.ok() && second.ok());
  int differing = 0;
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x) differing += !(first.At(x, y) == second.At(x, y));
  EXPECT_EQ(differing, 0);
  SaveLayoutShot("text-session-vertical-again");
}

TEST_F(TextSessionLayout, MaximisedFrameAndSplitMovesStopAtTheBounds) {
  tab_->GetSessionDetails()->m_bRelationLines = 0;
  SetTabClientWidth(1000);
  ASSERT_EQ(tab_->GetClientSize().x, 1000);
  ASSERT_EQ(twAppHelpers::GetScaleFactor(), 100u);
  twxTextCompareFrm* f1 = layout_->GetFrame(1);
  twxTextCompareFrm* f2 = layout_->GetFrame(2);
  layout_->MaximizeFrame(1, false);
  LayoutPause(200);
  EXPECT_EQ(f1->GetSize().x, 689);
  EXPECT_EQ(f2->GetSize().x, 295);
  layout_->MaximizeFrame(1, true);
  LayoutPause(200);
  EXPECT_EQ(f1->GetSize().x, 492);
  EXPECT_EQ(f2->GetSize().x, 492);

  // Past either end the frames stop at 1 % and 90 % of the extent, each on its own.
  CRelPane* rel = layout_->GetRelPane(1);
  const int e = tab_->GetClientSize().x;
  layout_->MoveSplitTo(kTwRelPane12Id, rel->GetRect(), wxPoint(-5000, 10));
  LayoutPause(200);
  EXPECT_EQ(f1->GetSize().x, static_cast<int>(e * 0.01));
  EXPECT_EQ(f2->GetSize().x, static_cast<int>(e * 0.9));
  layout_->MoveSplitTo(kTwRelPane12Id, rel->GetRect(), wxPoint(5000, 10));
  LayoutPause(200);
  EXPECT_EQ(f1->GetSize().x, static_cast<int>(e * 0.9));
  EXPECT_EQ(f2->GetSize().x, static_cast<int>(e * 0.01));

  // Back to a middle split, then a real press and release at the strip's centre: nothing moves.
  layout_->MaximizeFrame(1, true);
  LayoutPause(200);
  const int w1 = f1->GetSize().x, w2 = f2->GetSize().x;
  const wxRect strip(rel->GetScreenPosition(), rel->GetSize());
  wxUIActionSimulator sim;
  const wxPoint centre(strip.x + strip.width / 2, strip.y + strip.height / 2);
  sim.MouseMove(centre);
  LayoutWaitFor([centre] { return wxGetMousePosition() == centre; });
  LayoutPause(100);
  sim.MouseDown();
  LayoutWaitFor([rel] { return rel->GetDragState() == 1; });
  EXPECT_EQ(rel->GetDragState(), 1);
  sim.MouseUp();
  LayoutWaitFor([rel] { return rel->GetDragState() == 0; });
  LayoutPause(300);  // the release's split move is a posted event
  EXPECT_EQ(rel->GetDragState(), 0);
  EXPECT_EQ(f1->GetSize().x, w1);
  EXPECT_EQ(f2->GetSize().x, w2);

  // A press, a move to the far left and a lost capture: the split stays.
  sim.MouseDown();
  LayoutWaitFor([rel] { return rel->GetDragState() == 1; });
  ASSERT_EQ(rel->GetDragState(), 1);
  const wxPoint farLeft(strip.x - 300, strip.y + strip.height / 2);
  sim.MouseMove(farLeft);
  LayoutWaitFor([farLeft] { return wxGetMousePosition() == farLeft; });
  LayoutPause(100);
  wxMouseCaptureLostEvent lost(rel->GetId());
  lost.SetEventObject(rel);
  rel->GetEventHandler()->ProcessEvent(lost);
  if (rel->HasCapture()) rel->ReleaseMouse();
  sim.MouseUp();
  LayoutPause(300);
  EXPECT_EQ(rel->GetDragState(), 0);
  EXPECT_EQ(f1->GetSize().x, w1);
  EXPECT_EQ(f2->GetSize().x, w2);

  // A forced rebuild (the resize path) gives the frames their bounds from the client size again.
  layout_->ViewVertical(true);
  LayoutPause(200);
  EXPECT_EQ(f1->GetMinSize().x, static_cast<int>(e * 0.01));
  EXPECT_EQ(f1->GetMaxSize().x, static_cast<int>(e * 0.9));

  // Through the tab, another orientation is a switch that is stored.
  tab_->ViewVertical(false);
  LayoutPause(200);
  EXPECT_FALSE(tab_->GetVerticalMode());
  EXPECT_LT(f1->GetRect().GetBottom(), f2->GetRect().GetTop());
  tab_->ViewVertical(false);
  EXPECT_FALSE(tab_->GetVerticalMode());
  tab_->ViewVertical(true);
  LayoutPause(200);
  EXPECT_TRUE(tab_->GetVerticalMode());
  EXPECT_LT(f1->GetRect().GetRight(), f2->GetRect().GetLeft());
}

TEST_F(TextSessionLayout, PathCombosShortenKeepTheWholePathAndTabOn) {
  twxComboBox* c1 = layout_->GetCombo(1);
  twxComboBox* c2 = layout_->GetCombo(2);
  ASSERT_TRUE(c1 && c2);
  EXPECT_EQ(c1->GetSession(), tab_);
  const wxString longPath = "/home/someone/projects/an-unusually-long-folder-name/with/many/levels/of/folders/"
                            "below/it/and/more/and/more/still/the-file-at-the-end.txt";
  main_->SetFocus();
  LayoutPause(100);
  c1->SetWindowText(longPath, longPath, 1, false);
  EXPECT_TRUE(c1->GetValue().Contains("(...)")) << c1->GetValue();
  EXPECT_TRUE(c1->GetValue().EndsWith("the-file-at-the-end.txt"));
  EXPECT_EQ(c1->GetWindowText(), longPath);
  // A short path is shown whole.
  c2->SetWindowText("/tmp/a.txt", "/tmp/a.txt", 1, false);
  EXPECT_EQ(c2->GetValue(), "/tmp/a.txt");
  // A text already holding "(...)" never becomes the whole path.
  const wxString shown = c1->GetValue();
  c1->SetWindowText(shown, shown, 1, false);
  EXPECT_EQ(c1->GetWindowText(), longPath);
  // Focus shows the whole path; leaving shortens it again.
  c1->SetFocus();
  LayoutWaitFor([c1, &longPath] { return wxWindow::FindFocus() == c1 && c1->GetValue() == longPath; });
  EXPECT_EQ(c1->GetValue(), longPath);
  // Tab: frame 1's combo, frame 2's, then the Go button.
  wxUIActionSimulator sim;
  sim.Char(WXK_TAB);
  LayoutWaitFor([c2] { return wxWindow::FindFocus() == c2; });
  LayoutPause(100);
  EXPECT_EQ(wxWindow::FindFocus(), c2);
  EXPECT_TRUE(c1->GetValue().Contains("(...)"));
  sim.Char(WXK_TAB);
  LayoutWaitFor([this] { return wxWindow::FindFocus() == layout_->GetGoToolBar(); });
  EXPECT_EQ(wxWindow::FindFocus(), layout_->GetGoToolBar());
}

TEST_F(TextSessionLayout, ComboHistoryKeepsWholePathsAndFocusLossMarksChangedPaths) {
  twxComboBox* c1 = layout_->GetCombo(1);
  const wxString longPath = "/home/someone/projects/an-unusually-long-folder-name/with/many/levels/of/folders/"
                            "below/it/and/more/and/more/still/the-file-at-the-end.txt";
  EXPECT_EQ(c1->InsertStringNew(0, longPath, false), 0);
  EXPECT_EQ(c1->InsertStringNew(0, "/tmp/short.txt", false), 0);
  const wxString shown = "shown", full = "/full/path.txt";
  EXPECT_EQ(c1->InsertStringNew(0, "ignored", true, &shown, &full), 2);
  EXPECT_EQ(c1->InsertStringNew(9, "/tmp/x", false), -1);
  ASSERT_EQ(c1->GetCount(), 3u);
  // A shortened entry gives back its whole path; one that fitted its own text.
  EXPECT_TRUE(c1->GetString(1).Contains("(...)"));
  wxString out = "old";
  c1->TWxGetLBtext(1, out);
  EXPECT_EQ(out, longPath);
  c1->TWxGetLBtext(0, out);
  EXPECT_EQ(out, "/tmp/short.txt");
  c1->TWxGetLBtext(2, out);
  EXPECT_EQ(c1->GetString(2), "shown");
  EXPECT_EQ(out, full);
  c1->TWxGetLBtext(-1, out);
  EXPECT_EQ(out, "");
  c1->Delete(7);
  EXPECT_EQ(c1->GetCount(), 3u);
  c1->Delete(1);
  c1->TWxGetLBtext(1, out);
  EXPECT_EQ(out, full);

  // Leaving the field with a path other than the side's file marks the paths changed.
  tab_->m_nEnterSide = 1;
  tab_->m_bPathsChanged = 0;
  c1->SetWindowText("/tmp/typed.txt", "/tmp/typed.txt", 1, false);
  c1->KillFocusWrapper(false);
  EXPECT_EQ(tab_->m_nEnterSide, 0);
  EXPECT_EQ(tab_->m_bPathsChanged, 1);
  // The side's own file: nothing changes unless forced.
  tab_->GetSessionDetails()->CopyStringToFileName(1, "/tmp/typed.txt");
  tab_->m_nEnterSide = 1;
  tab_->m_bPathsChanged = 0;
  c1->KillFocusWrapper(false);
  EXPECT_EQ(tab_->m_nEnterSide, 1);
  EXPECT_EQ(tab_->m_bPathsChanged, 0);
  c1->KillFocusWrapper(true);
  EXPECT_EQ(tab_->m_nEnterSide, 0);
  EXPECT_EQ(tab_->m_bPathsChanged, 1);

  // The context menu: Cut, Copy and Delete need a selection.
  bool states[4];
  c1->SetSelection(0, 0);
  c1->GetPopupStates(states);
  EXPECT_FALSE(states[0] || states[1] || states[3]);
  c1->SetSelection(0, 4);
  c1->GetPopupStates(states);
  EXPECT_TRUE(states[0] && states[1] && states[3]);
  c1->Clear();
  EXPECT_EQ(c1->GetCount(), 0u);
  EXPECT_EQ(c1->GetValue(), "");
}

// A drag source window that drags three files when pressed; a timer inside the drag's loop walks
// the pointer to the target and lets go.
class ThreeFileSource : public wxWindow {
 public:
  ThreeFileSource(wxWindow* parent, const wxArrayString& files, wxPoint target)
      : wxWindow(parent, wxID_ANY, wxPoint(0, 0), wxSize(40, 40)), files_(files), target_(target) {
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { Drag(); });
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Step(); });
  }
  bool dropped = false;

 private:
  void Drag() {
    wxFileDataObject data;
    for (const wxString& f : files_) data.AddFile(f);
    wxDropSource source(data, this);
    timer_.Start(40);
    source.DoDragDrop(wxDrag_CopyOnly);
    timer_.Stop();
    dropped = true;
  }
  void Step() {
    wxUIActionSimulator sim;
    const wxPoint from = ClientToScreen(wxPoint(20, 20));
    if (step_ < 10) {
      sim.MouseMove(from + (target_ - from) * (step_ + 1) / 10);
    } else if (step_ == 12) {
      sim.MouseUp();
    }
    ++step_;
  }
  wxArrayString files_;
  wxPoint target_;
  wxTimer timer_;
  int step_ = 0;
};

TEST_F(TextSessionLayout, DroppedFilesLoadOnlyTheFirstAndFoldersOnlyWarn) {
  const wxString kept = MakeFile("kept.txt");
  ASSERT_TRUE(controller_->LoadFileText(2, kept, true));
  loading_->requests.clear();
  wxArrayString files;
  files.Add(MakeFile("first one.txt"));
  files.Add(MakeFile("second.txt"));
  files.Add(MakeFile("third.txt"));
  twxComboBox* c2 = layout_->GetCombo(2);
  const wxPoint target = c2->ClientToScreen(wxPoint(c2->GetSize().x / 3, c2->GetSize().y / 2));
  auto* source = new ThreeFileSource(tab_, files, target);
  source->Raise();
  LayoutPause(200);
  wxUIActionSimulator sim;
  sim.MouseMove(source->ClientToScreen(wxPoint(20, 20)));
  LayoutPause(100);
  sim.MouseDown();
  qmtest::RunLoopUntil([source] { return source->dropped; }, std::chrono::milliseconds(5000));
  LayoutPause(300);
  ASSERT_EQ(loading_->requests.size(), 1u);
  EXPECT_EQ(loading_->requests[0].side, 2);
  EXPECT_EQ(loading_->requests[0].path, files[0]);
  EXPECT_TRUE(loading_->requests[0].pathGiven);
  EXPECT_EQ(c2->GetWindowText(), files[0]);
  EXPECT_TRUE(messages_.empty());
  source->Destroy();

  // A dropped path is trimmed; a folder only warns, and the side keeps its file.
  twxDropTarget* target2 = c2->GetComboDropTarget();
  ASSERT_NE(target2, nullptr);
  loading_->requests.clear();
  wxArrayString spaced;
  spaced.Add("  " + files[1] + " \n");
  EXPECT_TRUE(target2->OnDropFiles(0, 0, spaced));
  ASSERT_EQ(loading_->requests.size(), 1u);
  EXPECT_EQ(loading_->requests[0].path, files[1]);
  loading_->requests.clear();
  wxArrayString folder;
  folder.Add(wxString::FromUTF8(dir_));
  EXPECT_TRUE(target2->OnDropFiles(0, 0, folder));
  EXPECT_TRUE(loading_->requests.empty());
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_TRUE(messages_[0].StartsWith("Warning: You are trying to load a folder into a non-Folder mode session."));
  EXPECT_EQ(c2->GetWindowText(), files[1]);
  EXPECT_FALSE(target2->OnDropFiles(0, 0, wxArrayString()));

  // A text drop takes the held drag path, not the text; only a frame-panel target loads.
  loading_->requests.clear();
  strDragDropFilePath = files[2];
  twxTextDropTarget panelTarget(layout_->GetFrame(1), kTwTargetFramePanel);
  EXPECT_TRUE(panelTarget.OnDropText(0, 0, "file:///somewhere/else.txt"));
  ASSERT_EQ(loading_->requests.size(), 1u);
  EXPECT_EQ(loading_->requests[0].side, 1);
  EXPECT_EQ(loading_->requests[0].path, files[2]);
  EXPECT_FALSE(bTreeDragDrop || bExternalDragDrop);
  twxTextDropTarget comboTarget(layout_->GetFrame(1), kTwTargetPathCombo);
  EXPECT_FALSE(comboTarget.OnDropText(0, 0, "file:///x"));
  EXPECT_TRUE(bExternalDragDrop);
  EXPECT_FALSE(bTreeDragDrop);
  EXPECT_FALSE(comboTarget.OnDropText(0, 0, "plain words"));
  EXPECT_TRUE(bTreeDragDrop);
  EXPECT_FALSE(bExternalDragDrop);
  EXPECT_EQ(loading_->requests.size(), 1u);
}

TEST_F(TextSessionLayout, OpenStartPathsAndTheCloseTool) {
  twSessionDetails* d = tab_->GetSessionDetails();
  twxTextCompareFrm* f2 = layout_->GetFrame(2);
  twConfig* config = twConfig::Instance();
  const wxString home = (config->newConfigFile_ ? wxGetHomeDir() : wxString(wxGetenv("HOME"))) + "/";
  // The path in the address bar: side 2 with an empty combo takes side 1's start path, else home.
  config->layoutBrowseFolderPathToBeUsed_ = 1;
  d->m_strBrowseFolder[0] = "/side/one/";
  f2->OpenFileDialog();
  EXPECT_EQ(d->m_strBrowseFolder[1], "/side/one/");
  d->m_strBrowseFolder[0].clear();
  f2->OpenFileDialog();
  EXPECT_EQ(d->m_strBrowseFolder[1], home);
  // The last used path (none stored): the combo's path, else home.
  config->layoutBrowseFolderPathToBeUsed_ = 0;
  f2->OpenFileDialog();
  EXPECT_EQ(d->m_strBrowseFolder[1], home);
  layout_->GetCombo(2)->SetWindowText("/some/where.txt", "/some/where.txt", 1, false);
  f2->OpenFileDialog();
  EXPECT_EQ(d->m_strBrowseFolder[1], "/some/where.txt");
  // A cancelled dialog counts as a failed load: the Close tool goes off.
  const int closeId = twGetFrameIds(2).close;
  EXPECT_FALSE(f2->GetPathBar()->GetToolEnabled(closeId));
  EXPECT_FALSE(f2->IsFileLoaded());

  // A file loaded, then the Close tool (through the tab's tool event) empties the side.
  wxString path = MakeFile("close me.txt");
  f2->LoadDroppedFile(path);
  EXPECT_TRUE(f2->IsFileLoaded());
  EXPECT_TRUE(f2->GetPathBar()->GetToolEnabled(closeId));
  EXPECT_EQ(tab_->GetGoState(), 2);
  wxCommandEvent close(wxEVT_TOOL, closeId);
  close.SetEventObject(f2->GetPathBar());
  tab_->GetEventHandler()->ProcessEvent(close);
  EXPECT_FALSE(f2->IsFileLoaded());
  EXPECT_FALSE(f2->GetPathBar()->GetToolEnabled(closeId));
  EXPECT_EQ(layout_->GetCombo(2)->GetValue(), "");
  EXPECT_EQ(controller_->m_bLoaded2, 0);
}

TEST_F(TextSessionLayout, EncodingToolShowsEachCode) {
  twxTextCompareFrm* f1 = layout_->GetFrame(1);
  twxAuiToolBar* bar = f1->GetPathBar();
  const int toolId = twGetFrameIds(1).encoding;
  struct Case {
    int code;
    int bitmap;
    const char* tip;
  };
  const Case cases[] = {{0, 30250, "ANSI"},        {1, 30189, "Unicode"},   {2, 30253, "UTF-8"},
                        {3, 30252, "Mac"},         {4, 30255, "Unicode Mac"}, {5, 30254, "UTF-8 Mac"},
                        {6, 30256, "OEM"},         {7, 30251, "EBCDIC"},    {-1, 30251, "EBCDIC"},
                        {8, 30253, "UTF-8"}};
  auto same = [](const wxBitmap& a, const wxBitmap& b) {
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize()) return false;
    const wxImage ia = a.ConvertToImage(), ib = b.ConvertToImage();
    return std::equal(ia.GetData(), ia.GetData() + ia.GetWidth() * ia.GetHeight() * 3, ib.GetData());
  };
  for (const Case& c : cases) {
    f1->SetCodeBtnIcon(static_cast<unsigned>(c.code));
    EXPECT_EQ(f1->GetCodeIconId(), c.bitmap) << c.code;
    EXPECT_EQ(bar->GetToolShortHelp(toolId), c.tip) << c.code;
    EXPECT_TRUE(same(bar->FindTool(toolId)->GetBitmapBundle().GetBitmap(wxDefaultSize),
                     twBmpProvider::GetScaledBmp(c.bitmap, twAppHelpers::GetScaleFactor(), ILIS_NORMAL)))
        << c.code;
  }
  // Distinct codes have distinct faces.
  EXPECT_FALSE(same(twBmpProvider::GetScaledBmp(30250, 100, ILIS_NORMAL),
                    twBmpProvider::GetScaledBmp(30253, 100, ILIS_NORMAL)));
  EXPECT_EQ(f1->GetCodeButtonTooltipFromImageName("anything"), "ANSI");
}

TEST_F(TextSessionLayout, InitialUpdateActiveLinesAndGoState) {
  twSessionDetails* d = tab_->GetSessionDetails();
  controller_->m_nActiveLine12 = 7;
  controller_->m_nActiveLine23 = 3;
  controller_->m_nBottomLine[1] = 9;
  d->CopyStringToFileName(1, MakeFile("a.txt"));
  d->CopyStringToFileName(2, wxString());
  controller_->OnInitialUpdateTM(tab_, 1, 1, false, true);
  EXPECT_EQ(controller_->m_nActiveLine12, -1);
  EXPECT_EQ(controller_->m_nActiveLine23, -1);
  EXPECT_EQ(controller_->m_nBottomLine[1], 1);
  EXPECT_EQ(tab_->GetGoState(), 1);
  EXPECT_EQ(layout_->GetCombo(2)->GetValue(), "");
  d->CopyStringToFileName(2, MakeFile("b.txt"));
  controller_->OnInitialUpdateTM(tab_, 1, 1, false, true);
  EXPECT_EQ(tab_->GetGoState(), 2);
  EXPECT_EQ(layout_->GetCombo(2)->GetWindowText(), d->m_szFileName2);
  // The encoding tools are off until a side loads.
  EXPECT_FALSE(layout_->GetFrame(1)->GetPathBar()->GetToolEnabled(twGetFrameIds(1).encoding));
  // Without a result model the controller is not complete.
  EXPECT_TRUE(controller_->AllIsHere(0));
  EXPECT_FALSE(controller_->AllIsHere(1));
}

// Whether two bitmaps hold the same pixels.
static bool SameBitmapPixels(const wxBitmap& a, const wxBitmap& b) {
  if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize()) return false;
  const wxImage ia = a.ConvertToImage(), ib = b.ConvertToImage();
  return std::equal(ia.GetData(), ia.GetData() + 3 * ia.GetWidth() * ia.GetHeight(), ib.GetData());
}

// Each Go state shows at once on the session's Go tool: its image, tooltip and enabled state.
TEST_F(TextSessionLayout, GoButtonShowsEachStateItIsGiven) {
  struct Case {
    int state;
    bool refresh;
    int image;
    const char* tooltip;
    bool enabled;
    int stored;  // the state kept afterwards
  };
  const Case cases[] = {
      {8, false, twIMG_ABORT, "Abort", true, 8},  {1, true, twIMG_GO, "Go", false, 1},
      {2, true, twIMG_GO, "Go", true, 2},         {4, true, twIMG_REFRESH, "Refresh", true, 4},
      {4, false, twIMG_GO, "Go", true, 4},        {0, true, twIMG_REFRESH, "Refresh", false, 0},
  };
  twxAuiToolBar* bar = layout_->GetGoToolBar();
  ASSERT_NE(bar, nullptr);
  const unsigned scale = twAppHelpers::GetScaleFactor();
  ASSERT_FALSE(SameBitmapPixels(twBmpProvider::GetScaledBmp(twIMG_GO, scale, ILIS_NORMAL),
                          twBmpProvider::GetScaledBmp(twIMG_ABORT, scale, ILIS_NORMAL)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state * 10 + c.refresh);
    tab_->m_bRefresh = c.refresh;
    tab_->SetGoButtonState(c.state, false);
    wxAuiToolBarItem* go = bar->FindTool(kTwGoToolId);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->GetShortHelp(), c.tooltip);
    EXPECT_EQ(bar->GetToolEnabled(kTwGoToolId), c.enabled);
    EXPECT_TRUE(SameBitmapPixels(go->GetBitmapBundle().GetBitmap(wxDefaultSize), twBmpProvider::GetScaledBmp(c.image, scale,
                                                                        c.enabled ? ILIS_NORMAL : ILIS_DISABLED)));
    // What a disabled tool draws is its disabled picture.
    if (!c.enabled)
      EXPECT_TRUE(SameBitmapPixels(go->GetDisabledBitmapBundle().GetBitmap(wxDefaultSize), twBmpProvider::GetScaledBmp(c.image, scale, ILIS_DISABLED)));
    EXPECT_EQ(tab_->GetGoState(), c.stored);
  }
}

// The controller's answers to the main window (status bar, save and print queries), the line
// test of the delete command, the undo counters, the map widths and the disabled merge commands.
TEST_F(TextSessionLayout, ControllerQueriesAsTables) {
  CTextModes& c = *controller_;
  struct StatusCase {
    int failed, notBoth, same;
    unsigned char set;
  };
  for (const StatusCase& s : std::vector<StatusCase>{{0, 0, 1, 4}, {0, 0, 0, 0}, {0, 1, 1, 16}, {1, 1, 0, 17}, {1, 0, 1, 5}}) {
    c.m_bFailed12 = s.failed;
    c.m_bNotBoth12 = s.notBoth;
    c.m_bSame12 = s.same;
    EXPECT_EQ(c.GetStatusBarSet(), s.set) << s.failed << s.notBoth << s.same;
  }

  struct LoadCase {
    int view, loaded1, loaded2, loaded3, lines1, lines2, lines3;
    bool savers;
    bool print[6];  // kinds 0 to 5
  };
  const LoadCase loads[] = {
      {1, 1, 1, 0, 5, 7, 0, true, {false, true, true, false, true, false}},
      {1, 1, 1, 0, 0, 7, 0, false, {false, false, true, false, false, false}},
      {1, 0, 1, 0, 5, 7, 0, false, {false, false, true, false, false, false}},
      {2, 1, 1, 1, 5, 7, 3, false, {false, true, true, true, true, true}},
      {1, 1, 1, 1, 5, 7, 0, true, {false, true, true, false, true, false}},
  };
  for (const LoadCase& l : loads) {
    SCOPED_TRACE(std::to_string(l.view) + std::to_string(l.loaded1) + std::to_string(l.lines1));
    c.m_nViewMode = l.view;
    c.m_bLoaded1 = l.loaded1;
    c.m_bLoaded2 = l.loaded2;
    c.m_bLoaded3 = l.loaded3;
    c.m_nLines1 = l.lines1;
    c.m_nLines2 = l.lines2;
    c.m_nLines3 = l.lines3;
    EXPECT_EQ(c.OnUpdateSavers(), l.savers);
    for (int kind = 0; kind <= 5; ++kind) EXPECT_EQ(c.OnUpdatePrintPreview(kind), l.print[kind]) << kind;
  }

  struct DeleteCase {
    int pane, view, loaded1, loaded2, loaded3, active12, active23, can;
  };
  const DeleteCase deletes[] = {
      {1, 1, 1, 1, 0, 0, -1, 1}, {1, 1, 0, 1, 0, 0, 0, 0},  {1, 2, 1, 1, 1, -1, 4, 0}, {2, 1, 1, 1, 0, 3, -1, 1},
      {2, 2, 1, 1, 1, 3, -1, 0}, {2, 2, 0, 1, 1, -1, 0, 1}, {3, 2, 1, 1, 1, 0, 2, 1},  {3, 2, 1, 1, 0, 0, 2, 0},
      {4, 1, 1, 1, 1, 0, 0, 0},
  };
  for (const DeleteCase& dc : deletes) {
    c.m_nViewMode = dc.view;
    c.m_bLoaded1 = dc.loaded1;
    c.m_bLoaded2 = dc.loaded2;
    c.m_bLoaded3 = dc.loaded3;
    c.m_nActiveLine12 = dc.active12;
    c.m_nActiveLine23 = dc.active23;
    EXPECT_EQ(c.CanDeleteLine(dc.pane), dc.can) << dc.pane << " in pair " << dc.view;
  }

  // Undo counters: pair 1 is sides 1-2, pair 2 sides 2-3, pair 0 the one shown.
  c.m_nViewMode = 2;
  c.SetLRUndo(3, 1);
  c.SetRLUndo(4, 1);
  c.SetLRUndo(5, 0);
  c.SetRLUndo(6, 9);  // no such pair: nothing
  EXPECT_EQ(c.m_nLRUndo12, 3);
  EXPECT_EQ(c.m_nRLUndo12, 4);
  EXPECT_EQ(c.m_nLRUndo23, 5);
  EXPECT_EQ(c.m_nRLUndo23, 0);
  EXPECT_EQ(c.GetLRUndo(0), 5);
  EXPECT_EQ(c.GetRLUndo(1), 4);
  EXPECT_EQ(c.GetLRUndo(9), 0);
  c.m_nViewMode = 1;

  // Map widths: none in the difference and matching views or for a pair not loaded; 28 for the
  // scaled map or without a result.
  twSessionDetails* d = tab_->GetSessionDetails();
  c.m_bLoaded1 = c.m_bLoaded2 = 1;
  c.m_bLoaded3 = 0;
  for (int show : {1, 2}) {
    tab_->SetShowMode(show);
    EXPECT_EQ(c.GetDiffMapWidth(1), 0) << show;
  }
  tab_->SetShowMode(0);
  EXPECT_EQ(c.GetDiffMapWidth(1), 28);  // no result yet
  EXPECT_EQ(c.GetDiffMapWidth(3), 0);   // side 3 not in use
  EXPECT_EQ(c.GetDiffMapWidth(7), 28);
  d->m_bScaledMap = 1;
  EXPECT_EQ(c.GetDiffMapWidth(1), 28);
  d->m_bScaledMap = 0;
  c.m_bLoaded1 = 0;
  EXPECT_EQ(c.GetDiffMapWidth(1), 0);

  // The merge and bookmark commands are not built: each update disables its command.
  using Update = void (CTextModes::*)(wxUpdateUIEvent&);
  for (Update update : {&CTextModes::UpdateMergeLeftToRight, &CTextModes::UpdateMergeRightToLeft,
                        &CTextModes::UpdateMergeLeftToRightBefore, &CTextModes::UpdateMergeLeftToRightAfter,
                        &CTextModes::UpdateMergeRightToLeftBefore, &CTextModes::UpdateMergeRightToLeftAfter,
                        &CTextModes::OnUpdateViewBookmark}) {
    wxUpdateUIEvent event(30000);
    event.Enable(true);
    (c.*update)(event);
    EXPECT_FALSE(event.GetEnabled());
  }
  EXPECT_TRUE(c.OnUpdateMSave());
  EXPECT_EQ(c.EnterPress(), 1);
}

TEST_F(TextSessionLayout, ScrollBarTakesItsRangeFromTheMaximum) {
  TWScrollBar* bar = layout_->GetScrollBar(1);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->GetSession(), tab_);
  EXPECT_EQ(bar->GetFrame(), 1);
  tagSCROLLINFO info;
  info.nMin = 5;
  info.nMax = 100;
  info.nPage = 10;
  info.nPos = 20;
  bar->SetScrollInfo(&info);
  EXPECT_EQ(bar->GetRange(), 100);
  tagSCROLLINFO out;
  out.fMask = 7;
  out.nMin = -3;
  out.nTrackPos = 4;
  bar->GetScrollInfo(&out);
  EXPECT_EQ(out.nMax, 100);
  EXPECT_EQ(out.nPage, 10u);
  EXPECT_EQ(out.nPos, 20);
  EXPECT_EQ(out.cbSize, 28u);
  EXPECT_EQ(out.fMask, 7u);
  EXPECT_EQ(out.nMin, -3);
  EXPECT_EQ(out.nTrackPos, 4);
  // Without a text result the thumb stays; a non-zero flag never moves it.
  EXPECT_EQ(bar->SetScrollPosNew(50, 0), 0);
  EXPECT_EQ(bar->SetScrollPosNew(50, 1), 0);
  EXPECT_EQ(bar->GetThumbPosition(), 20);
}

TEST_F(TextSessionLayout, RelationStripSwitchAndSplitWidth) {
  CRelPane* rel = layout_->GetRelPane(1);
  // The second press of a quick pair reaches the strip as a double click only: a drag all the same.
  wxMouseEvent second(wxEVT_LEFT_DCLICK);
  second.SetEventObject(rel);
  rel->GetEventHandler()->ProcessEvent(second);
  EXPECT_EQ(rel->GetDragState(), 1);
  EXPECT_TRUE(rel->HasCapture());
  wxMouseCaptureLostEvent lost(rel->GetId());
  lost.SetEventObject(rel);
  rel->GetEventHandler()->ProcessEvent(lost);
  if (rel->HasCapture()) rel->ReleaseMouse();
  EXPECT_EQ(rel->GetDragState(), 0);
  // The release after a lost capture moves nothing.
  const int w1 = layout_->GetFrame(1)->GetSize().x;
  wxMouseEvent release(wxEVT_LEFT_UP);
  release.SetEventObject(rel);
  rel->GetEventHandler()->ProcessEvent(release);
  LayoutPause(100);
  EXPECT_EQ(layout_->GetFrame(1)->GetSize().x, w1);
  rel->SetSplitWidth(12);
  rel->SetSplitWidth(0);
  rel->SetSplitWidth(-4);
  EXPECT_EQ(rel->GetSplitWidth(), 12);
  // Switched on, the whole strip takes the splitter colour.
  rel->SetSwitchOn(1);
  rel->Refresh();
  rel->Update();
  LayoutPause(200);
  qmtest::Shot lit(wxRect(rel->GetScreenPosition(), rel->GetSize()));
  ASSERT_TRUE(lit.ok());
  const qmtest::Pixel corner = lit.At(0, 0);
  EXPECT_EQ(lit.At(lit.width() - 1, lit.height() - 1), corner);
  rel->SetSwitchOn(0);
  rel->Refresh();
  rel->Update();
  LayoutPause(200);
  qmtest::Shot plain(wxRect(rel->GetScreenPosition(), rel->GetSize()));
  EXPECT_FALSE(plain.At(0, 0) == corner);
}

}  // namespace

// Dark pixels in the field of a path combo as the screen shows it (the drop-down button left out):
// the strokes of the text the field paints.
int ComboFieldInkPixels(twxComboBox* combo) {
  const wxRect r = qmtest::ScreenRectOf(combo);
  const wxRect field(r.x + 2, r.y + 1, std::max(1, r.width - r.height - 6), std::max(1, r.height - 2));
  qmtest::Shot shot(field);
  if (!shot.ok()) return -1;
  int ink = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const qmtest::Pixel p = shot.At(x, y);
      ink += p.r + p.g + p.b < 3 * 110;
    }
  return ink;
}

TEST_F(TextSessionLayout, TypedPathLoadsAndItsFieldPaintsTheText) {
  // The real loading, as the program installs it.
  std::unique_ptr<twTextLoading> recording = twSetTextLoading(std::make_unique<twTextLoadingSession>());
  loading_ = nullptr;
  // Deep enough that the field shortens it once the focus leaves.
  const std::string deep = "a-folder-with-a-rather-long-name/and-another-one-below-it/and-a-third-level-too";
  ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(dir_ + "/" + deep), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
  const wxString path = MakeFile(deep + "/one.txt", "alpha\nbeta\n");
  twxComboBox* c1 = layout_->GetCombo(1);
  twxComboBox* c2 = layout_->GetCombo(2);
  ASSERT_TRUE(c1 && c2);
  qmtest::Settle(300);
  EXPECT_EQ(ComboFieldInkPixels(c1), 0) << "an empty field shows no text";
  c1->SetFocus();
  qmtest::RunLoopUntil([c1] { return wxWindow::FindFocus() == c1; }, std::chrono::milliseconds(3000));
  wxUIActionSimulator sim;
  sim.Text(path.utf8_str());
  qmtest::RunLoopUntil([c1, &path] { return c1->GetValue() == path; }, std::chrono::milliseconds(5000));
  EXPECT_EQ(c1->GetValue(), path);
  qmtest::Settle(300);
  EXPECT_GT(ComboFieldInkPixels(c1), 40) << "the typed text is painted";
  sim.Char(WXK_RETURN);
  qmtest::RunLoopUntil([this, &path] { return tab_->SelectFileName(1) == path; }, std::chrono::milliseconds(5000));
  ASSERT_EQ(tab_->SelectFileName(1), path);
  EXPECT_EQ(c1->GetWindowText(), path);
  ASSERT_GE(c1->GetCount(), 2u);
  EXPECT_EQ(c1->GetString(1), "<clear history>");
  EXPECT_EQ(c1->GetValue(), path) << "the focused field keeps the whole path";
  qmtest::Settle(300);
  SaveLayoutShot("typed-path-loaded");
  EXPECT_GT(ComboFieldInkPixels(c1), 40) << "the loaded path is painted";
  // Side 2's empty field stays blank; away from side 1's field its path stays painted.
  EXPECT_EQ(ComboFieldInkPixels(c2), 0);
  c2->SetFocus();
  qmtest::Settle(300);
  EXPECT_TRUE(c1->GetValue().Contains("(...)")) << c1->GetValue();
  EXPECT_EQ(c1->GetWindowText(), path);
  EXPECT_GT(ComboFieldInkPixels(c1), 40) << "the path is painted without the focus";
}

namespace {
// A screenshot at once (inside a modal loop, where no pause may run).
void ShotNow(const char* name) {
  if (const char* dir = std::getenv("TW_SHOT_DIR"))
    qmtest::Run({"import", "-window", "root", std::string(dir) + "/" + name + ".png"});
}
// The text of a shown message box (its labels, joined).
wxString BoxText(wxWindow* box) {
  wxString text;
  for (wxWindow* w : box->GetChildren())
    if (auto* label = dynamic_cast<wxStaticText*>(w)) text += label->GetLabel() + "\n";
  return text;
}
}  // namespace

// A path that cannot be opened: one in the side's history is offered for removal (asked unless
// the question is turned off, No keeps it); one not in it is reported and the field emptied.
TEST_F(TextSessionLayout, MissingPathsAskToLeaveTheHistoryOrAreReported) {
  std::unique_ptr<twTextLoading> recording = twSetTextLoading(std::make_unique<twTextLoadingSession>());
  loading_ = nullptr;
  twConfig* config = twConfig::Instance();
  twxComboBox* c1 = layout_->GetCombo(1);
  const wxString gone = MakeFile("gone.txt");
  // Whether the combo's history holds the whole path.
  auto inHistory = [c1](const wxString& path) {
    wxString entry;
    for (unsigned i = 0; i < c1->GetCount(); ++i) {
      c1->TWxGetLBtext(static_cast<int>(i), entry);
      if (entry == path) return true;
    }
    return false;
  };
  ASSERT_TRUE(controller_->LoadFileText(1, gone, true));
  ASSERT_TRUE(inHistory(gone));
  ASSERT_TRUE(wxRemoveFile(gone));
  struct Case {
    bool ask;     // "HistoryDoesNotContain"
    int button;   // clicked in the question, 0: no question expected
    bool removed;
  };
  const Case cases[] = {{true, IDC_YESNO_NO, false}, {true, IDC_YESNO_YES, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    config->historyDoesNotContain_ = c.ask;
    wxString asked;
    qmtest::WhenShown<CMessageBoxEx>([&asked, &c](CMessageBoxEx* box) {
      asked = BoxText(box);
      ShotNow("missing-in-history");
      qmtest::Click(box->FindWindow(c.button));
    });
    EXPECT_EQ(controller_->LoadFileText(1, gone, true), 0);
    EXPECT_NE(asked.Find("Do you wish to remove this filepath from the history?"), wxNOT_FOUND) << asked;
    EXPECT_NE(asked.Find(gone), wxNOT_FOUND) << asked;
    EXPECT_EQ(inHistory(gone), !c.removed);
  }
  // Turned off: removed without a question.
  const wxString gone2 = MakeFile("gone2.txt");
  ASSERT_TRUE(controller_->LoadFileText(1, gone2, true));
  ASSERT_TRUE(wxRemoveFile(gone2));
  config->historyDoesNotContain_ = false;
  EXPECT_EQ(controller_->LoadFileText(1, gone2, true), 0);
  EXPECT_FALSE(inHistory(gone2));
  EXPECT_EQ(c1->GetValue(), "");
  config->historyDoesNotContain_ = true;

  // Not in the history: "Cannot open file: ..." and an empty field.
  const wxString never = wxString::FromUTF8(dir_ + "/never-there.txt");
  c1->SetWindowText(never, never, 1, false);
  config->showMessageIfFileDoesNotExist_ = true;
  wxString told;
  qmtest::WhenShown<CMessageBoxEx>([&told](CMessageBoxEx* box) {
    told = BoxText(box);
    ShotNow("missing-not-in-history");
    qmtest::Click(box->FindWindow(IDC_OK_BTN));
  });
  EXPECT_EQ(controller_->LoadFileText(1, never, true), 0);
  EXPECT_NE(told.Find("Cannot open file: " + never), wxNOT_FOUND) << told;
  EXPECT_EQ(c1->GetValue(), "");
  EXPECT_FALSE(inHistory(never));
}

// Files made by iconv show their detected encoding on side 1's encoding tool; with both sides
// loaded the caption names both files.
TEST_F(TextSessionLayout, LoadedFilesShowTheirEncodingAndTheCaptionNamesBoth) {
  std::unique_ptr<twTextLoading> recording = twSetTextLoading(std::make_unique<twTextLoadingSession>());
  loading_ = nullptr;
  const std::string latin = "caf\xc3\xa9 na\xc3\xafve \xc3\x85ngstr\xc3\xb6m\n\tend\n";
  struct Case {
    const char* name;
    const char* to;  // iconv's target, null: as written
    int image;       // the encoding tool's face
  };
  // LF line ends: the one-byte and UTF-8 files read as their Mac forms.
  const Case cases[] = {{"utf8.txt", nullptr, 30254}, {"utf16.txt", "UTF-16", 30189}, {"cp1252.txt", "CP1252", 30252}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_ + "/" + c.name;
    if (c.to) {
      const qmtest::RunResult r = qmtest::Run({"iconv", "-f", "UTF-8", "-t", c.to}, latin);
      ASSERT_EQ(r.exitCode, 0);
      qmtest::WriteFile(path, r.out);
    } else {
      qmtest::WriteFile(path, latin);
    }
    ASSERT_TRUE(controller_->LoadFileText(1, wxString::FromUTF8(path), true));
    EXPECT_EQ(layout_->GetFrame(1)->GetCodeIconId(), c.image);
  }
  ASSERT_TRUE(controller_->LoadFileText(1, MakeFile("one.txt"), true));
  ASSERT_TRUE(controller_->LoadFileText(2, MakeFile("two.txt"), true));
  EXPECT_EQ(tab_->GetTitle(), "one.txt | two.txt");
}
