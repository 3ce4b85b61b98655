// The docking manager on a real display: perspectives against the toolkit's own manager,
// auto-hide bars and sliding panels driven with a real pointer, caption buttons, packed
// toolbars and drops on the bars.
#include <gtest/gtest.h>

#include <cstdlib>
#include <typeinfo>

#include <wx/aui/auibar.h>
#include <wx/dcclient.h>
#include <wx/eventfilter.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/utils.h>

#include "AuiManager.h"
#include "AutoHideBar.h"
#include "AutoHidePanel.h"
#include "QmTest.h"

using namespace kor;

namespace {

void Pump(int millis = 50) {
  qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(millis));
}

void MoveMouse(const wxPoint& screen) {
  qmtest::Run({"xdotool", "mousemove", std::to_string(screen.x), std::to_string(screen.y)});
  Pump(30);
}

// The pointer's presses, releases and moves as the program takes them. A drag driven from
// outside waits for each of its steps to be taken: on a loaded machine steps taken late arrive
// together, the toolkit folds their moves into one, and a drag then may never start.
class PointerSteps : public wxEventFilter {
 public:
  PointerSteps() { wxEvtHandler::AddFilter(this); }
  ~PointerSteps() override { wxEvtHandler::RemoveFilter(this); }

  int FilterEvent(wxEvent& e) override {
    const wxEventType type = e.GetEventType();
    if (type == wxEVT_LEFT_DOWN) ++downs_;
    if (type == wxEVT_LEFT_UP) ++ups_;
    if (type == wxEVT_MOTION) ++motions_;
    return Event_Skip;
  }
  void Press() {
    const int before = downs_;
    qmtest::Run({"xdotool", "mousedown", "1"});
    qmtest::RunLoopUntil([&] { return downs_ > before; }, std::chrono::milliseconds(2000));
    Pump(50);
  }
  void MoveTo(const wxPoint& screen) {
    const int before = motions_;
    qmtest::Run({"xdotool", "mousemove", std::to_string(screen.x), std::to_string(screen.y)});
    // A move just past a press can reach no window at all: it waits a second at the most.
    qmtest::RunLoopUntil([&] { return motions_ > before; }, std::chrono::milliseconds(1000));
    Pump(30);
  }
  void Release() {
    const int before = ups_;
    qmtest::Run({"xdotool", "mouseup", "1"});
    qmtest::RunLoopUntil([&] { return ups_ > before; }, std::chrono::milliseconds(2000));
    Pump(200);
  }

 private:
  int downs_ = 0, ups_ = 0, motions_ = 0;
};

void Click(const wxPoint& screen) {
  MoveMouse(screen);
  qmtest::Run({"xdotool", "click", "1"});
  Pump(50);
}

// Saves the screen when QM_SCREENSHOT_DIR names a folder (for looking at the result).
void Screenshot(const std::string& name) {
  if (const char* dir = std::getenv("QM_SCREENSHOT_DIR"))
    qmtest::Run({"import", "-window", "root", std::string(dir) + "/" + name + ".png"});
}

wxPoint Centre(const wxRect& r) { return wxPoint(r.x + r.width / 2, r.y + r.height / 2); }

class Pane : public wxPanel {
 public:
  Pane(wxWindow* parent, const wxColour& colour) : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(150, 100)) {
    SetBackgroundColour(colour);
  }
};

// A frame of fixed place and size with a centre pane.
struct Fixture {
  explicit Fixture(const wxString& title = "docking") {
    frame = new wxFrame(nullptr, wxID_ANY, title, wxPoint(0, 0), wxSize(900, 650));
    centre = new Pane(frame, wxColour(255, 255, 255));
  }
  ~Fixture() {
    frame->Destroy();
    Pump(30);
  }
  wxFrame* frame;
  wxWindow* centre;
};

class AuiManagerGui : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(qmtest::HaveProgram("xdotool")); }
};

void ExpectSamePane(const wxAuiPaneInfo& a, const wxAuiPaneInfo& b) {
  SCOPED_TRACE(a.name.ToStdString());
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.caption, b.caption);
  EXPECT_EQ(a.state, b.state);
  EXPECT_EQ(a.dock_direction, b.dock_direction);
  EXPECT_EQ(a.dock_layer, b.dock_layer);
  EXPECT_EQ(a.dock_row, b.dock_row);
  EXPECT_EQ(a.dock_pos, b.dock_pos);
  EXPECT_EQ(a.dock_proportion, b.dock_proportion);
  EXPECT_EQ(a.best_size, b.best_size);
  EXPECT_EQ(a.min_size, b.min_size);
  EXPECT_EQ(a.max_size, b.max_size);
  EXPECT_EQ(a.floating_pos, b.floating_pos);
  EXPECT_EQ(a.floating_size, b.floating_size);
}

// Panes of the probe layouts: name, caption, and how they are docked.
struct PaneSpec {
  const char* name;
  const char* caption;
  wxAuiPaneInfo (*info)();
};
const PaneSpec kProbePanes[] = {
    {"files", "File View", [] { return wxAuiPaneInfo().Left().BestSize(180, 300).MinSize(60, 40); }},
    {"func;list", "Functions | Tags", [] { return wxAuiPaneInfo().Left().Row(1).Position(2).BestSize(120, 200); }},
    {"Output Window", "Output", [] { return wxAuiPaneInfo().Bottom().Layer(1).BestSize(400, 140).MaxSize(800, 300); }},
    {"clips", "Clipboard", [] { return wxAuiPaneInfo().Right().Hide(); }},
    {"doc", "", [] { return wxAuiPaneInfo().CenterPane(); }},
};

void AddProbePanes(wxWindow* frame, const std::function<void(wxWindow*, const wxAuiPaneInfo&)>& add,
                   bool scrambled) {
  for (const PaneSpec& p : kProbePanes) {
    wxAuiPaneInfo info = p.info();
    info.Name(p.name).Caption(p.caption);
    if (scrambled && info.dock_direction != wxAUI_DOCK_CENTER) info.Top().Layer(3).Show().BestSize(50, 50);
    add(new Pane(frame, wxColour(200, 220, 255)), info);
  }
}

// Our manager on the fixture's frame with the probe panes docked elsewhere, then `perspective`
// loaded over them.
AuiManager* LoadIntoScrambled(Fixture& f, const wxString& perspective) {
  auto* mgr = new AuiManager(f.frame);
  AddProbePanes(f.frame, [&](wxWindow* w, const wxAuiPaneInfo& i) { mgr->AddPane(w, i); }, true);
  f.frame->Show();
  mgr->Update();
  EXPECT_TRUE(mgr->LoadPerspective(perspective));
  Pump();
  return mgr;
}

}  // namespace

TEST_F(AuiManagerGui, ToolkitPerspectivesLoadFieldForFieldAndOursReloadToTheSameRectangles) {
  Fixture probe("probe");
  wxAuiManager toolkit(probe.frame);
  AddProbePanes(probe.frame, [&](wxWindow* w, const wxAuiPaneInfo& i) { toolkit.AddPane(w, i); }, false);
  probe.frame->Show();
  toolkit.Update();
  Pump();
  const wxString perspective = toolkit.SavePerspective();
  ASSERT_EQ(perspective.find("autow"), wxString::npos) << "the probe must be the unmodified toolkit";

  Fixture ours("ours");
  AuiManager* mgr = LoadIntoScrambled(ours, perspective);
  for (const PaneSpec& p : kProbePanes) {
    ExpectSamePane(mgr->GetPane(p.name), toolkit.GetPane(p.name));
    EXPECT_EQ(mgr->GetPaneExtras(mgr->GetPane(p.name)).autohide_size, wxDefaultSize);
  }

  // Our own text, with an auto-hidden pane, into a third frame built differently.
  mgr->GetPane("clips").Show().state |= optionAutoHide;
  mgr->GetPaneExtras(mgr->GetPane("clips")).autohide_size = wxSize(222, 111);
  mgr->Update();
  Pump();
  const wxString ourText = mgr->SavePerspective();
  EXPECT_NE(ourText.find("name=func\\;list;caption=Functions \\| Tags;"), wxString::npos) << ourText;

  Fixture again("again");
  AuiManager* mgr2 = LoadIntoScrambled(again, ourText);
  for (const PaneSpec& p : kProbePanes) {
    SCOPED_TRACE(p.name);
    const wxAuiPaneInfo& a = mgr->GetPane(p.name);
    const wxAuiPaneInfo& b = mgr2->GetPane(p.name);
    EXPECT_EQ(a.state & ~wxAuiPaneInfo::optionActive, b.state & ~wxAuiPaneInfo::optionActive);
    EXPECT_EQ(a.window->GetRect(), b.window->GetRect());
    EXPECT_EQ(a.window->IsShown(), b.window->IsShown());
  }
  EXPECT_EQ(mgr2->GetPaneExtras(mgr2->GetPane("clips")).autohide_size, wxSize(222, 111));
  ASSERT_NE(mgr2->GetAutoHideBar(wxAUI_DOCK_RIGHT), nullptr);
  EXPECT_EQ(mgr2->GetAutoHideBar(wxAUI_DOCK_RIGHT)->GetRect(), mgr->GetAutoHideBar(wxAUI_DOCK_RIGHT)->GetRect());
  delete mgr2;
  delete mgr;
  EXPECT_EQ(ours.frame->GetEventHandler(), ours.frame) << "the manager left its handler behind";
}

// An art that tells when it goes.
class CountedArt : public AuiDockArt {
 public:
  explicit CountedArt(int* deleted) : deleted_(deleted) {}
  ~CountedArt() override { ++*deleted_; }

 private:
  int* deleted_;
};

TEST_F(AuiManagerGui, ArtGivenAtConstructionIsDrawnWithAndOwned) {
  Fixture f;
  int deleted = 0;
  struct Case {
    const char* what;
    bool give;
  };
  for (const Case c : {Case{"given", true}, Case{"none given", false}}) {
    SCOPED_TRACE(c.what);
    CountedArt* given = c.give ? new CountedArt(&deleted) : nullptr;
    const int before = deleted;
    {
      AuiManager mgr(f.frame, wxAUI_MGR_DEFAULT, given);
      AuiDockArt* art = mgr.GetArtProvider();
      ASSERT_NE(art, nullptr);
      EXPECT_EQ(mgr.GetToolkitManager().GetArtProvider(), art);
      if (c.give) {
        EXPECT_EQ(art, given);
      } else {
        EXPECT_EQ(typeid(*art), typeid(AuiDockArt));
      }
      auto* doc = new Pane(f.frame, *wxWHITE);
      mgr.AddPane(doc, wxAuiPaneInfo().Name("doc").CenterPane());
      f.frame->Show();
      mgr.Update();
      Pump();
      EXPECT_EQ(deleted, before);  // the manager keeps its art while it lives
      mgr.UnInit();
      doc->Destroy();
    }
    EXPECT_EQ(deleted, before + (c.give ? 1 : 0));  // and it goes with the manager
  }
}

TEST_F(AuiManagerGui, LoadedTextsKeepCentrePanesAndToolbarsReachableAndTakeWindowsBackFromPanels) {
  Fixture f;
  AuiManager mgr(f.frame);
  mgr.AddPane(f.centre, wxAuiPaneInfo().Name("doc").CenterPane());
  auto* tool = new Pane(f.frame, *wxLIGHT_GREY);
  mgr.AddPane(tool, wxAuiPaneInfo().Name("tb").ToolbarPane().Top());
  auto* out = new Pane(f.frame, *wxGREEN);
  mgr.AddPane(out, wxAuiPaneInfo().Name("out").Caption("Output").Bottom());
  f.frame->Show();
  mgr.Update();

  const unsigned hidden = optionAutoHide;
  mgr.LoadPaneInfo(wxString::Format("name=doc;state=%u;dir=5", mgr.GetPane("doc").state | hidden), mgr.GetPane("doc"));
  mgr.LoadPaneInfo(wxString::Format("name=tb;state=%u", mgr.GetPane("tb").state | hidden), mgr.GetPane("tb"));
  EXPECT_FALSE(mgr.GetPane("doc").state & hidden);
  EXPECT_FALSE(mgr.GetPane("tb").state & hidden);

  // An open panel, then a perspective that docks the pane again.
  const wxString docked = mgr.SavePerspective();
  mgr.GetPane("out").state |= hidden;
  mgr.GetPaneExtras(mgr.GetPane("out")).autohide_size = wxSize(-1, 150);
  mgr.Update();
  mgr.ShowAutoHidePane("out");
  Pump();
  AutoHidePanel* panel = mgr.GetPaneExtras(mgr.GetPane("out")).autohide_panel;
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(out->GetParent(), panel);
  ASSERT_TRUE(mgr.LoadPerspective(docked));
  EXPECT_EQ(out->GetParent(), f.frame);
  EXPECT_EQ(mgr.GetPaneExtras(mgr.GetPane("out")).autohide_panel, nullptr);
  EXPECT_TRUE(out->IsShown());
  EXPECT_EQ(mgr.GetAutoHideBar(wxAUI_DOCK_BOTTOM), nullptr);
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return wxTopLevelWindows.Find(panel) == nullptr; },
                                   std::chrono::milliseconds(2000)))
      << "the panel is destroyed";

  // Loading a bad text changes nothing.
  EXPECT_FALSE(mgr.LoadPerspective("layout3|name=out;dir=1|"));
  EXPECT_EQ(mgr.GetPane("out").dock_direction, wxAUI_DOCK_BOTTOM);
}

TEST_F(AuiManagerGui, PinnedPanesSitOnEdgeBarsAndSlideOutUnderThePointer) {
  Fixture f;
  AuiManager mgr(f.frame);
  mgr.AddPane(f.centre, wxAuiPaneInfo().Name("doc").CenterPane());
  struct Spec {
    const char* name;
    const char* caption;
    int dir;
    wxColour colour;
  };
  const Spec specs[] = {{"files", "File View", wxAUI_DOCK_LEFT, wxColour(255, 200, 200)},
                        {"funcs", "Function List", wxAUI_DOCK_LEFT, wxColour(200, 255, 200)},
                        {"clips", "Clipboard", wxAUI_DOCK_RIGHT, wxColour(200, 200, 255)},
                        {"out", "Output Window", wxAUI_DOCK_BOTTOM, wxColour(255, 255, 200)},
                        {"docked", "Still Docked", wxAUI_DOCK_TOP, wxColour(230, 230, 230)}};
  for (const Spec& s : specs) {
    AuiPaneInfo info;
    info.Name(s.name).Caption(s.caption).Direction(s.dir).PinButton().CloseButton();
    mgr.AddPane(new Pane(f.frame, s.colour), info);
  }
  f.frame->Show();
  mgr.Update();
  Pump(200);

  // Pin the first four with the caption's pin button route (the event the toolkit raises).
  for (int i = 0; i < 4; ++i) {
    wxAuiPaneInfo& pane = mgr.GetPane(specs[i].name);
    const wxSize client = pane.window->GetClientSize();
    wxAuiManagerEvent e(wxEVT_AUI_PANE_BUTTON);
    e.SetManager(&mgr.GetToolkitManager());
    e.SetPane(&pane);
    e.SetButton(AUI_BUTTON_PIN);
    f.frame->GetEventHandler()->ProcessEvent(e);
    wxAuiPaneInfo& now = mgr.GetPane(specs[i].name);
    EXPECT_TRUE(now.state & optionAutoHide);
    EXPECT_FALSE(now.IsFloating());
    EXPECT_EQ(mgr.GetPaneExtras(now).autohide_size, client);
  }
  for (const char* name : {"files", "funcs", "clips"})
    mgr.GetPaneExtras(mgr.GetPane(name)).autohide_size = wxSize(260, 300);
  mgr.GetPaneExtras(mgr.GetPane("out")).autohide_size = wxSize(300, 160);
  mgr.Update();
  Pump(300);

  AutoHideBar* left = mgr.GetAutoHideBar(wxAUI_DOCK_LEFT);
  AutoHideBar* right = mgr.GetAutoHideBar(wxAUI_DOCK_RIGHT);
  AutoHideBar* bottom = mgr.GetAutoHideBar(wxAUI_DOCK_BOTTOM);
  ASSERT_TRUE(left && right && bottom);
  EXPECT_EQ(mgr.GetAutoHideBar(wxAUI_DOCK_TOP), nullptr);
  wxArrayString leftNames;
  leftNames.Add("files");
  leftNames.Add("funcs");
  EXPECT_EQ(left->GetPaneNames(), leftNames);

  wxClientDC dc(left);
  dc.SetFont(left->GetFont());
  const int h = std::max(dc.GetTextExtent("File View").y, dc.GetTextExtent("Function List").y);
  EXPECT_EQ(left->GetFont().GetPointSize(), 10);
  EXPECT_EQ(left->GetSize().x, h + 7);
  EXPECT_EQ(right->GetSize().x, dc.GetTextExtent("Clipboard").y + 6);
  EXPECT_EQ(bottom->GetSize().y, dc.GetTextExtent("Output Window").y + 7);
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return left->GetTabRects().size() == 2; }));
  const std::vector<wxRect> tabs = left->GetTabRects();
  EXPECT_EQ(tabs[1].y - (tabs[0].y + tabs[0].height), 9);
  EXPECT_EQ(tabs[0].y, 5);
  EXPECT_FALSE(mgr.GetPane("files").window->IsShown());
  Screenshot("bars");

  // Resting on the first tab opens its panel beside the bar, autohide_size wide.
  wxAuiPaneInfo& files = mgr.GetPane("files");
  AuiPaneExtras& filesX = mgr.GetPaneExtras(files);
  const wxPoint tab0 = left->ClientToScreen(Centre(tabs[0]));
  const wxLongLong start = wxGetLocalTimeMillis();
  MoveMouse(tab0);
  MoveMouse(tab0 + wxPoint(0, 1));
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return filesX.autohide_shown; }, std::chrono::milliseconds(3000)));
  const long waited = (wxGetLocalTimeMillis() - start).ToLong();
  EXPECT_GE(waited, 700);
  EXPECT_LE(waited, 2900);
  Pump(200);
  ASSERT_NE(filesX.autohide_panel, nullptr);
  AutoHidePanel* panel = filesX.autohide_panel;
  EXPECT_TRUE(panel->IsShown());
  const wxRect barScreen = left->GetScreenRect();
  const wxRect panelScreen = panel->GetScreenRect();
  // The panel stands at the bar's width from the window's left edge, as high as the bar.
  const int leftWidth = left->GetSize().x, rightWidth = right->GetSize().x;
  EXPECT_EQ(panelScreen.x, f.frame->ClientToScreen(wxPoint(leftWidth, 0)).x);
  EXPECT_EQ(panelScreen.y, barScreen.y);
  EXPECT_EQ(panelScreen.width, 260);
  EXPECT_EQ(panelScreen.height, barScreen.height);
  EXPECT_EQ(files.window->GetParent(), panel);
  EXPECT_TRUE(files.window->IsShown());
  Screenshot("left-panel");

  // Into the panel: it stays over several ticks; out of both: closed at the next tick.
  MoveMouse(Centre(panelScreen));
  Pump(1700);
  EXPECT_TRUE(filesX.autohide_shown);
  MoveMouse(f.centre->GetScreenRect().GetBottomRight() - wxPoint(20, 20));
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return !filesX.autohide_shown; }, std::chrono::milliseconds(1500)));
  Pump(50);
  EXPECT_FALSE(panel->IsShown());
  EXPECT_FALSE(left->IsTimerRunning());

  // A bottom panel spans between the side bars, above the bottom bar.
  MoveMouse(Centre(f.centre->GetScreenRect()));
  mgr.ShowAutoHidePane("out");
  Pump(200);
  AutoHidePanel* bottomPanel = mgr.GetPaneExtras(mgr.GetPane("out")).autohide_panel;
  ASSERT_NE(bottomPanel, nullptr);
  const wxRect bp = bottomPanel->GetScreenRect();
  EXPECT_EQ(bp.x, f.frame->ClientToScreen(wxPoint(leftWidth, 0)).x);
  EXPECT_EQ(bp.width, f.frame->GetClientSize().x - leftWidth - rightWidth);
  EXPECT_EQ(bp.GetBottom() + 1, bottom->GetScreenRect().y);
  EXPECT_EQ(bp.height, 160);
  Screenshot("bottom-panel");
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return !mgr.GetPaneExtras(mgr.GetPane("out")).autohide_shown; },
                                   std::chrono::milliseconds(2000)))
      << "the pointer is elsewhere: the next tick closes it";

  // A pane kept out stays out over ticks while the pointer is elsewhere; once the pointer has
  // been on its panel and leaves, the next tick closes it.
  mgr.ShowAutoHidePane("out");
  bottom->KeepShown("out");
  EXPECT_EQ(bottom->GetKeptName(), "out");
  Pump(3 * AutoHideBar::kHoverMillis);
  EXPECT_TRUE(mgr.GetPaneExtras(mgr.GetPane("out")).autohide_shown) << "kept out while the pointer is away";
  EXPECT_TRUE(bottom->IsTimerRunning());
  MoveMouse(Centre(bottomPanel->GetScreenRect()));
  Pump(2 * AutoHideBar::kHoverMillis);
  EXPECT_TRUE(mgr.GetPaneExtras(mgr.GetPane("out")).autohide_shown);
  EXPECT_EQ(bottom->GetKeptName(), "");
  MoveMouse(Centre(f.centre->GetScreenRect()));
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return !mgr.GetPaneExtras(mgr.GetPane("out")).autohide_shown; },
                                   std::chrono::milliseconds(2000)))
      << "seen and left: the next tick closes it";

  // A pane held out stays out whatever the pointer does, its having been on the panel and left
  // included; once released it is kept as above: the pointer on it and away closes it.
  mgr.ShowAutoHidePane("out");
  bottom->HoldShown("out");
  Pump(2 * AutoHideBar::kHoverMillis);
  MoveMouse(Centre(bottomPanel->GetScreenRect()));
  Pump(2 * AutoHideBar::kHoverMillis);
  MoveMouse(Centre(f.centre->GetScreenRect()));
  Pump(3 * AutoHideBar::kHoverMillis);
  EXPECT_TRUE(mgr.GetPaneExtras(mgr.GetPane("out")).autohide_shown) << "held while the pointer came and went";
  bottom->ReleaseShown();
  EXPECT_EQ(bottom->GetHeldName(), "");
  EXPECT_EQ(bottom->GetKeptName(), "out");
  Pump(2 * AutoHideBar::kHoverMillis);
  EXPECT_TRUE(mgr.GetPaneExtras(mgr.GetPane("out")).autohide_shown) << "kept until the pointer comes";
  MoveMouse(Centre(bottomPanel->GetScreenRect()));
  Pump(2 * AutoHideBar::kHoverMillis);
  MoveMouse(Centre(f.centre->GetScreenRect()));
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return !mgr.GetPaneExtras(mgr.GetPane("out")).autohide_shown; },
                                   std::chrono::milliseconds(2000)))
      << "released, seen and left: the next tick closes it";

  // Clicking the second tab opens it; its pin docks it at autohide_size.
  Click(left->ClientToScreen(Centre(tabs[1])));
  AuiPaneExtras& funcsX = mgr.GetPaneExtras(mgr.GetPane("funcs"));
  ASSERT_TRUE(funcsX.autohide_shown);
  Pump(200);
  ASSERT_NE(funcsX.autohide_panel, nullptr);
  AutoHidePanel* funcsPanel = funcsX.autohide_panel;
  wxWindow* funcsWindow = mgr.GetPane("funcs").window;
  Click(funcsPanel->ClientToScreen(Centre(funcsPanel->GetPinRect())));
  Pump(200);
  wxAuiPaneInfo& funcs = mgr.GetPane("funcs");
  EXPECT_FALSE(funcs.state & optionAutoHide);
  EXPECT_EQ(funcs.best_size, wxSize(260, 300));
  EXPECT_EQ(funcsWindow->GetParent(), f.frame);
  EXPECT_TRUE(funcsWindow->IsShown());
  EXPECT_EQ(funcsWindow->GetSize().x, 260);
  EXPECT_EQ(left->GetPaneNames().size(), 1u);

  // The right pane's close button hides it, docked; the right bar goes.
  mgr.ShowAutoHidePane("clips");
  Pump(200);
  AutoHidePanel* clipsPanel = mgr.GetPaneExtras(mgr.GetPane("clips")).autohide_panel;
  ASSERT_NE(clipsPanel, nullptr);
  EXPECT_EQ(clipsPanel->GetScreenRect().GetRight() + 1, right->GetScreenRect().x);
  Screenshot("right-panel");
  Click(clipsPanel->ClientToScreen(Centre(clipsPanel->GetCloseRect())));
  Pump(200);
  wxAuiPaneInfo& clips = mgr.GetPane("clips");
  EXPECT_FALSE(clips.state & optionAutoHide);
  EXPECT_FALSE(clips.IsShown());
  EXPECT_FALSE(clips.window->IsShown());
  EXPECT_EQ(mgr.GetAutoHideBar(wxAUI_DOCK_RIGHT), nullptr);

  // ShowAutoHidePane on a docked pane changes nothing.
  mgr.ShowAutoHidePane("docked");
  EXPECT_FALSE(mgr.GetPaneExtras(mgr.GetPane("docked")).autohide_shown);
}

TEST_F(AuiManagerGui, PanesThatDestroyOnCloseLeaveTheManager) {
  Fixture f;
  AuiManager mgr(f.frame);
  mgr.AddPane(f.centre, wxAuiPaneInfo().Name("doc").CenterPane());
  bool destroyed = false;
  auto* hidden = new Pane(f.frame, *wxRED);
  hidden->Bind(wxEVT_DESTROY, [&](wxWindowDestroyEvent& e) {
    destroyed = true;
    e.Skip();
  });
  AuiPaneInfo info;
  info.Name("temp").Caption("Temporary").Bottom().DestroyOnClose();
  info.AutoHide().AutoHideSize(wxSize(-1, 120));
  mgr.AddPane(hidden, info);
  auto* docked = new Pane(f.frame, *wxBLUE);
  mgr.AddPane(docked, wxAuiPaneInfo().Name("gone").Caption("Gone").Left().DestroyOnClose());
  f.frame->Show();
  mgr.Update();
  mgr.ShowAutoHidePane("temp");
  Pump(100);
  ASSERT_NE(mgr.GetPaneExtras(mgr.GetPane("temp")).autohide_panel, nullptr);
  mgr.CloseAutoHidePane("temp");
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(mgr.GetPane("temp").IsOk());
  EXPECT_EQ(mgr.GetAutoHideBar(wxAUI_DOCK_BOTTOM), nullptr);

  // The toolkit's own close of a docked pane: the manager forgets it too.
  mgr.GetToolkitManager().ClosePane(mgr.GetPane("gone"));
  Pump(50);
  const wxString text = mgr.SavePerspective();
  EXPECT_EQ(text.find("name=gone"), wxString::npos);
  EXPECT_EQ(text.find("name=;"), wxString::npos) << text;
  mgr.Update();
}

TEST_F(AuiManagerGui, CustomCaptionButtonReachesItsHandlerOnly) {
  Fixture f;
  AuiManager mgr(f.frame);
  auto* w = new Pane(f.frame, *wxCYAN);
  wxAuiPaneInfo info;
  info.Name("p").Caption("P").Left();
  info.state |= wxAuiPaneInfo::buttonCustom1;
  mgr.AddPane(w, info);
  f.frame->Show();
  mgr.Update();

  int received = 0, others = 0;
  wxEvtHandler handler, other;
  handler.Bind(wxEVT_MENU, [&](wxCommandEvent& e) {
    EXPECT_EQ(e.GetId(), AUI_BUTTON_CUSTOM1);
    ++received;
  });
  other.Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++others; });
  auto press = [&](int button) {
    wxAuiManagerEvent e(wxEVT_AUI_PANE_BUTTON);
    e.SetManager(&mgr.GetToolkitManager());
    e.SetPane(&mgr.GetPane("p"));
    e.SetButton(button);
    f.frame->GetEventHandler()->ProcessEvent(e);
  };
  press(AUI_BUTTON_CUSTOM1);  // nobody registered
  mgr.SetButtonHandler(&handler, AUI_BUTTON_CUSTOM1);
  mgr.SetButtonHandler(&other, 202);
  press(AUI_BUTTON_CUSTOM1);
  EXPECT_EQ(received, 1);
  EXPECT_EQ(others, 0);
  mgr.SetButtonHandler(nullptr, AUI_BUTTON_CUSTOM1);
  press(AUI_BUTTON_CUSTOM1);
  EXPECT_EQ(received, 1);
  EXPECT_TRUE(mgr.GetPane("p").IsShown());
  // Other buttons go on to the toolkit: close hides the pane.
  press(AUI_BUTTON_CLOSE);
  EXPECT_FALSE(mgr.GetPane("p").IsShown());
  EXPECT_EQ(others, 0);
}

TEST_F(AuiManagerGui, GripperLessToolbarsTouchAndDropsOnBarsAreRefused) {
  Fixture f;
  AuiManager mgr(f.frame);
  mgr.AddPane(f.centre, wxAuiPaneInfo().Name("doc").CenterPane());
  struct Bar {
    const char* name;
    int pos;
    bool gripper;
    int width;
  };
  const Bar bars[] = {{"tb1", 0, false, 120}, {"tb2", 500, false, 80}, {"tb3", 0, false, 100}, {"tb4", 500, true, 90}};
  for (int i = 0; i < 4; ++i) {
    auto* w = new Pane(f.frame, wxColour(180, 180, 40 * i));
    mgr.AddPane(w, wxAuiPaneInfo()
                       .Name(bars[i].name)
                       .ToolbarPane()
                       .Top()
                       .Row(i / 2)
                       .Position(bars[i].pos)
                       .Gripper(bars[i].gripper)
                       .BestSize(bars[i].width, 24)
                       .Floatable(false));
  }
  auto* side = new Pane(f.frame, *wxLIGHT_GREY);
  AuiPaneInfo sideInfo;
  sideInfo.Name("side").Caption("Side").Left();
  sideInfo.AutoHide().AutoHideSize(wxSize(200, 200));
  mgr.AddPane(side, sideInfo);
  f.frame->Show();
  mgr.Update();
  Pump(200);
  Screenshot("toolbars");

  // Pane rectangles are the windows inside their borders.
  const int border = mgr.GetArtProvider()->GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE);
  const int gripperSize = mgr.GetArtProvider()->GetMetric(wxAUI_DOCKART_GRIPPER_SIZE);
  const wxRect r1 = mgr.GetPane("tb1").rect, r2 = mgr.GetPane("tb2").rect;
  EXPECT_EQ(r1.width, 120);
  EXPECT_EQ(r2.x - border, r1.x + r1.width + border) << "gripper-less toolbars touch";
  EXPECT_EQ(r2.y, r1.y);
  EXPECT_EQ(mgr.GetPane("tb2").dock_pos, 120 + 2 * border);
  const wxRect r4 = mgr.GetPane("tb4").rect;
  EXPECT_EQ(r4.x, 500 + border + gripperSize) << "a gripper keeps its position";

  // A toolbar dragged by its gripper onto the left bar stays where it was, with no hint.
  AutoHideBar* left = mgr.GetAutoHideBar(wxAUI_DOCK_LEFT);
  ASSERT_NE(left, nullptr);
  const wxPoint overBar = Centre(left->GetRect());
  wxAuiPaneInfo& tb4 = mgr.GetPane("tb4");
  EXPECT_TRUE(mgr.GetToolkitManager().CalculateHintRect(tb4.window, overBar, wxPoint(0, 0)).IsEmpty());
  const int dir = tb4.dock_direction, layer = tb4.dock_layer, row = tb4.dock_row, pos = tb4.dock_pos;
  const wxPoint gripper = f.frame->ClientToScreen(wxPoint(r4.x - gripperSize / 2, r4.y + r4.height / 2));
  PointerSteps pointer;
  MoveMouse(gripper);
  pointer.Press();
  pointer.MoveTo(gripper + wxPoint(10, 0));
  pointer.MoveTo(f.frame->ClientToScreen(overBar));
  pointer.MoveTo(f.frame->ClientToScreen(overBar + wxPoint(0, 5)));
  pointer.Release();
  wxAuiPaneInfo& after = mgr.GetPane("tb4");
  EXPECT_EQ(after.dock_direction, dir);
  EXPECT_EQ(after.dock_layer, layer);
  EXPECT_EQ(after.dock_row, row);
  EXPECT_EQ(after.dock_pos, pos);
  EXPECT_FALSE(after.IsFloating());

  // The same drag along its own row does move it: the refusal above was the bar's.
  const wxPoint grip = f.frame->ClientToScreen(wxPoint(mgr.GetPane("tb4").rect.x - gripperSize / 2, r4.y + r4.height / 2));
  MoveMouse(grip);
  pointer.Press();
  pointer.MoveTo(grip + wxPoint(10, 0));
  pointer.MoveTo(grip + wxPoint(150, 0));
  pointer.MoveTo(grip + wxPoint(160, 0));
  pointer.Release();
  EXPECT_NE(mgr.GetPane("tb4").dock_pos, pos);
  EXPECT_EQ(mgr.GetPane("tb4").dock_direction, dir);
}
