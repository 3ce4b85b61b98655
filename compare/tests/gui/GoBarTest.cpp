// The compare tab's go-button bar: keys forwarded to its path box, and the focus order from
// a focused go-button bar with a fake tab, the layout a bar keeps through sizes it already has,
// and its repaint after a size held back for the next paint.
#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <functional>
#include <memory>
#include <vector>

#include "QmTest.h"
#include "twxAuiToolBar.h"

namespace {

void Settle() { qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(100)); }

class FakeTab : public twGoButtonTabAccess {
 public:
  FakeTab() {
    frame = new wxFrame(nullptr, wxID_ANY, "tab");
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    box = new wxComboBox(frame, wxID_ANY);
    sizer->Add(box, 1);
    for (twxAuiToolBar*& bar : bars) {
      bar = new twxAuiToolBar(frame);
      bar->AddTool(kTwGoToolId, "Go", wxBitmap(16, 16));
      bar->Realize();
      sizer->Add(bar);
    }
    frame->SetSizerAndFit(sizer);
    frame->Show();
    Settle();
  }
  ~FakeTab() override { frame->Destroy(); }
  int GetCompareMode() const override { return mode; }
  twxAuiToolBar* GetGoButtonBar(int which) const override { return which == 1 || which == 2 ? bars[which - 1] : nullptr; }
  wxComboBox* GetFirstPathBox() const override { return box; }
  wxString GetFirstPathText() const override { return path; }

  int mode = 3;
  wxString path = "/data/very/long/path/left.txt";
  wxFrame* frame;
  wxComboBox* box;
  twxAuiToolBar* bars[2] = {nullptr, nullptr};
};

int GoState(twxAuiToolBar* bar) { return bar->FindTool(kTwGoToolId)->GetState(); }

}  // namespace

TEST(GoBar, KeysGoToThePathBoxOnlyWhileItHasTheFocus) {
  FakeTab tab;
  twxAuiToolBar* bar = tab.bars[0];
  int reached = 0;
  tab.box->Bind(wxEVT_KEY_DOWN, [&](wxKeyEvent& e) {
    ++reached;
    e.Skip();
  });
  struct Case {
    const char* what;
    bool setBox;
    bool focusBox;
    int forwarded;
    bool handledByBar;
  };
  const Case cases[] = {
      {"no box set", false, true, 0, false},
      {"box set and focused", true, true, 1, true},
      {"box set, focus elsewhere", true, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reached = 0;
    bar->SetWndCmbbx(c.setBox ? tab.box : nullptr);
    wxWindow* target = c.focusBox ? static_cast<wxWindow*>(tab.box) : static_cast<wxWindow*>(bar);
    target->SetFocus();
    qmtest::RunLoopUntil([target] { return wxWindow::FindFocus() == target; }, std::chrono::milliseconds(3000));
    Settle();
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = 'A';
    key.SetEventObject(bar);
    bar->GetEventHandler()->ProcessEvent(key);
    EXPECT_EQ(reached, 0);  // never delivered at once
    EXPECT_EQ(!key.GetSkipped(), c.handledByBar);
    Settle();
    EXPECT_EQ(reached, c.forwarded);
  }
}

TEST(GoBar, TabOrderFromTheGoButtonBars) {
  struct Case {
    const char* what;
    int mode;
    int focusedBar;  // 0: the path box
    wxString path;
    int expectedFocus;  // 1, 2: that bar; 0: the path box
    wxString expectedText;
    bool secondHovered;
  };
  const Case cases[] = {
      {"two files, first bar", 3, 1, "/data/left.txt", 0, "/data/left.txt", false},
      {"two files, empty path keeps the box text", 3, 1, "", 0, "typed", false},
      {"three files, first bar", 4, 1, "/data/left.txt", 2, "typed", true},
      {"three files, second bar", 4, 2, "/data/left.txt", 0, "/data/left.txt", false},
      {"folder mode changes nothing", 1, 1, "/data/left.txt", 1, "typed", false},
      {"no bar focused changes nothing", 3, 0, "/data/left.txt", 0, "typed", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeTab tab;
    tab.mode = c.mode;
    tab.path = c.path;
    tab.box->ChangeValue("typed");
    wxWindow* focused = c.focusedBar ? static_cast<wxWindow*>(tab.bars[c.focusedBar - 1]) : tab.box;
    if (c.focusedBar) {
      wxAuiToolBarItem* go = tab.bars[c.focusedBar - 1]->FindTool(kTwGoToolId);
      go->SetState(wxAUI_BUTTON_STATE_HOVER | wxAUI_BUTTON_STATE_PRESSED);
    }
    focused->SetFocus();
    qmtest::RunLoopUntil([focused] { return wxWindow::FindFocus() == focused; }, std::chrono::milliseconds(3000));
    Settle();
    ASSERT_EQ(wxWindow::FindFocus(), focused);
    twxAuiToolBar::SetActiveTabSource([&tab] { return &tab; });
    twxAuiToolBar::TabOrderGoButton();
    twxAuiToolBar::SetActiveTabSource(nullptr);
    Settle();
    wxWindow* expected = c.expectedFocus ? static_cast<wxWindow*>(tab.bars[c.expectedFocus - 1]) : tab.box;
    EXPECT_EQ(wxWindow::FindFocus(), expected);
    EXPECT_EQ(tab.box->GetValue(), c.expectedText);
    if (c.mode == 3 || c.mode == 4) {
      if (c.focusedBar) {
        EXPECT_EQ(GoState(tab.bars[c.focusedBar - 1]), 0);  // marks dropped, still enabled
      }
    }
    EXPECT_EQ((GoState(tab.bars[1]) & wxAUI_BUTTON_STATE_HOVER) != 0, c.secondHovered);
  }
  twxAuiToolBar::TabOrderGoButton();  // no active tab: nothing
}

// A bar given sizes it already has skips the toolkit's layout: at every step its tools lie
// where the themed bar it derives from, laid out each time, puts them, and show as they do.
TEST(GoBar, SizesItAlreadyHasKeepTheLayoutOfABarLaidOutEachTime) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "bars", wxPoint(0, 0), wxSize(700, 300));
  auto* ours = new twxAuiToolBar(frame, wxID_ANY, wxPoint(0, 0), wxSize(300, 40));
  auto* plain = new korThemes::korAuiToolBar(frame, wxID_ANY, wxPoint(0, 100), wxSize(300, 40));
  wxAuiToolBar* bars[2] = {ours, plain};
  int nextTool = 100;
  auto addTools = [&](int count) {
    for (int i = 0; i < count; ++i, ++nextTool)
      for (wxAuiToolBar* bar : bars) bar->AddTool(nextTool, wxString::Format("T%d", nextTool), wxBitmap(16, 16));
  };
  addTools(2);
  for (wxAuiToolBar* bar : bars) {
    bar->AddStretchSpacer(1);
    bar->AddControl(new wxComboBox(bar, wxID_ANY), "path");
  }
  addTools(1);
  for (wxAuiToolBar* bar : bars) bar->Realize();
  frame->Show();
  Settle();
  struct Step {
    const char* what;
    std::function<void(wxAuiToolBar*)> apply;
  };
  const Step steps[] = {
      {"the size it has", [](wxAuiToolBar* b) { b->SetSize(b->GetSize()); }},
      {"wider", [](wxAuiToolBar* b) { b->SetSize(wxSize(420, 40)); }},
      {"the same again", [](wxAuiToolBar* b) { b->SetSize(wxSize(420, 40)); }},
      {"narrower than its tools", [](wxAuiToolBar* b) { b->SetSize(wxSize(60, 40)); }},
      {"that again", [](wxAuiToolBar* b) { b->SetSize(wxSize(60, 40)); }},
      {"back to its width", [](wxAuiToolBar* b) { b->SetSize(wxSize(420, 40)); }},
      {"a tool more, same size", [&](wxAuiToolBar* b) {
         b->AddTool(500, "more", wxBitmap(16, 16));
         b->Realize();
         b->SetSize(wxSize(420, 40));
       }},
      {"a tool taken away, same size", [](wxAuiToolBar* b) {
         b->DeleteTool(101);
         b->Realize();
         b->SetSize(wxSize(420, 40));
       }},
      {"narrower than its tools again", [](wxAuiToolBar* b) { b->SetSize(wxSize(60, 40)); }},
      {"a tool more while narrower", [](wxAuiToolBar* b) {
         b->AddTool(501, "last", wxBitmap(16, 16));
         b->Realize();
         b->SetSize(wxSize(60, 40));
       }},
      {"back once more", [](wxAuiToolBar* b) { b->SetSize(wxSize(420, 40)); }},
      {"moved, same size", [](wxAuiToolBar* b) { b->Move(b->GetPosition() + wxPoint(10, 0)); }},
      {"a size event sent again", [](wxAuiToolBar* b) { b->SendSizeEvent(); }},
  };
  for (const Step& step : steps) {
    for (wxAuiToolBar* bar : bars) step.apply(bar);
    Settle();
    ASSERT_EQ(ours->GetToolCount(), plain->GetToolCount()) << step.what;
    EXPECT_EQ(ours->GetSize(), plain->GetSize()) << step.what;
    for (size_t i = 0; i < ours->GetToolCount(); ++i) {
      wxAuiToolBarItem* a = ours->FindToolByIndex(static_cast<int>(i));
      wxAuiToolBarItem* b = plain->FindToolByIndex(static_cast<int>(i));
      ASSERT_TRUE(a && b) << step.what;
      ASSERT_EQ(a->GetKind(), b->GetKind()) << step.what;
      if (a->GetId() >= 0) ASSERT_EQ(a->GetId(), b->GetId()) << step.what;
      ASSERT_TRUE(a->GetSizerItem() && b->GetSizerItem()) << step.what << " tool " << i;
      EXPECT_EQ(a->GetSizerItem()->GetRect(), b->GetSizerItem()->GetRect()) << step.what << " tool " << i;
      EXPECT_EQ(a->GetSizerItem()->IsShown(), b->GetSizerItem()->IsShown()) << step.what << " tool " << i;
      if (wxWindow* w = a->GetWindow()) {
        EXPECT_EQ(w->GetRect(), b->GetWindow()->GetRect()) << step.what << " tool " << i;
        EXPECT_EQ(w->IsShown(), b->GetWindow()->IsShown()) << step.what << " tool " << i;
      }
    }
  }
  frame->Destroy();
  Settle();
}

// The toolkit repaints a bar at once when its size changes. While a DeferredRepaints lives the
// bar is laid out as before but painted with the window's next paint; once the last scope has
// gone, a size change paints it at once again.
TEST(GoBar, RepaintsAfterASizeWaitForTheNextPaintWhileDeferred) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "bars", wxPoint(0, 0), wxSize(700, 300));
  auto* ours = new twxAuiToolBar(frame, wxID_ANY, wxPoint(0, 0), wxSize(300, 40));
  auto* plain = new korThemes::korAuiToolBar(frame, wxID_ANY, wxPoint(0, 100), wxSize(300, 40));
  for (wxAuiToolBar* bar : {static_cast<wxAuiToolBar*>(ours), static_cast<wxAuiToolBar*>(plain)}) {
    bar->AddTool(100, "T100", wxBitmap(16, 16));
    bar->AddStretchSpacer(1);
    bar->AddControl(new wxComboBox(bar, wxID_ANY), "path");
    bar->AddTool(101, "T101", wxBitmap(16, 16));
    bar->Realize();
  }
  int paints = 0;
  ours->Bind(wxEVT_PAINT, [&](wxPaintEvent& e) {
    ++paints;
    e.Skip();
  });
  frame->Show();
  Settle();
  auto sameLayout = [&](const char* what) {
    EXPECT_EQ(ours->GetSize(), plain->GetSize()) << what;
    for (int i = 0; i < static_cast<int>(ours->GetToolCount()); ++i) {
      wxAuiToolBarItem* a = ours->FindToolByIndex(i);
      wxAuiToolBarItem* b = plain->FindToolByIndex(i);
      ASSERT_TRUE(a && b && a->GetSizerItem() && b->GetSizerItem()) << what;
      EXPECT_EQ(a->GetSizerItem()->GetRect(), b->GetSizerItem()->GetRect()) << what << " tool " << i;
      EXPECT_EQ(a->GetSizerItem()->IsShown(), b->GetSizerItem()->IsShown()) << what << " tool " << i;
    }
  };
  struct Case {
    const char* what;
    wxSize size;
    int deferredScopes;  // scopes alive while the size is set (nested ones too)
  };
  const Case cases[] = {
      {"wider, not deferred", wxSize(420, 40), 0},
      {"narrower, deferred", wxSize(360, 40), 1},
      {"narrower than its tools, deferred twice over", wxSize(60, 40), 2},
      {"back, not deferred", wxSize(400, 40), 0},
  };
  for (const Case& c : cases) {
    // The plain bar first: its own repaint at once draws every part of the window waiting for one.
    plain->SetSize(c.size);
    Settle();
    const int before = paints;
    {
      std::vector<std::unique_ptr<twxAuiToolBar::DeferredRepaints>> scopes;
      for (int i = 0; i < c.deferredScopes; ++i) scopes.push_back(std::make_unique<twxAuiToolBar::DeferredRepaints>());
      ours->SetSize(c.size);
      if (c.deferredScopes) EXPECT_EQ(paints, before) << c.what << ": painted inside the scope";
      else EXPECT_GT(paints, before) << c.what << ": not painted at once";
    }
    sameLayout(c.what);
    const int afterSize = paints;
    qmtest::RunLoopUntil([&] { return paints > afterSize; }, std::chrono::milliseconds(1000));
    if (c.deferredScopes) EXPECT_GT(paints, afterSize) << c.what << ": the deferred repaint never came";
    Settle();
    sameLayout(c.what);
  }
  frame->Destroy();
  Settle();
}
