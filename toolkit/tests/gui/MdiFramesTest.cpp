// Tabbed MDI frames: child frames as tabs, activation and menu bars, next and previous with
// wrapping, closing, and frames made without a tab that take one over later.
#include <algorithm>

#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/wupdlock.h>

#include "AuiMDIParentFrame.h"
#include "NotebookFixture.h"

using nbtest::Pump;

namespace {

class MdiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = new kor::AuiMDIParentFrame(nullptr, wxID_ANY, "mdi", wxPoint(0, 0), wxSize(900, 600));
    own_ = new wxMenuBar;
    own_->Append(new wxMenu, "&Frame");
    parent_->SetMenuBar(own_);
    parent_->Show();
    for (const wxString& name : nbtest::PackageFileNames(4)) {
      auto* child = new kor::AuiMDIChildFrame(parent_, wxID_ANY, name);
      child->Bind(wxEVT_ACTIVATE, [this, child](wxActivateEvent& e) {
        activations_.push_back({child, e.GetActive()});
        e.Skip();
      });
      children_.push_back(child);
    }
    Pump(50);
  }
  void TearDown() override {
    parent_->Destroy();
    Pump(30);
  }
  kor::AuiMDIClientWindow* Client() { return parent_->GetClientWindow(); }

  kor::AuiMDIParentFrame* parent_ = nullptr;
  wxMenuBar* own_ = nullptr;
  std::vector<kor::AuiMDIChildFrame*> children_;
  std::vector<std::pair<wxWindow*, bool>> activations_;
};

TEST_F(MdiTest, ChildFramesAreTabsCaptionedWithTheirTitles) {
  ASSERT_EQ(Client()->GetPageCount(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(Client()->GetPage(i), children_[i]);
    EXPECT_EQ(Client()->GetPageText(i), children_[i]->GetTitle());
  }
  EXPECT_EQ(parent_->GetActiveChild(), children_[3]);
  children_[1]->SetTitle("renamed.h");
  EXPECT_EQ(Client()->GetPageText(1), "renamed.h");

  activations_.clear();
  children_[1]->Activate();
  EXPECT_EQ(Client()->GetSelection(), 1);
  EXPECT_EQ(parent_->GetActiveChild(), children_[1]);
  ASSERT_EQ(activations_.size(), 2u);
  EXPECT_EQ(activations_[0], std::make_pair(static_cast<wxWindow*>(children_[3]), false));
  EXPECT_EQ(activations_[1], std::make_pair(static_cast<wxWindow*>(children_[1]), true));
}

TEST_F(MdiTest, TheActiveChildsMenuBarStandsInTheParents) {
  auto* childBar = new wxMenuBar;
  childBar->Append(new wxMenu, "&Document");
  children_[2]->SetMenuBar(childBar);
  EXPECT_EQ(parent_->GetMenuBar(), own_);
  children_[2]->Activate();
  EXPECT_EQ(parent_->GetMenuBar(), childBar);
  children_[0]->Activate();
  EXPECT_EQ(parent_->GetMenuBar(), own_);
  // Menu commands reach the active child first.
  int got = 0;
  children_[0]->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++got; }, 5001);
  wxCommandEvent cmd(wxEVT_MENU, 5001);
  cmd.SetEventObject(parent_);
  parent_->GetEventHandler()->ProcessEvent(cmd);
  EXPECT_EQ(got, 1);
}

TEST_F(MdiTest, NextAndPreviousWrapAround) {
  children_[3]->Activate();
  parent_->ActivateNext();
  EXPECT_EQ(Client()->GetSelection(), 0);
  EXPECT_EQ(parent_->GetActiveChild(), children_[0]);
  parent_->ActivatePrevious();
  EXPECT_EQ(Client()->GetSelection(), 3);
  parent_->ActivatePrevious();
  EXPECT_EQ(Client()->GetSelection(), 2);
}

TEST_F(MdiTest, ClosingAChildRemovesItsTabUnlessItRefuses) {
  bool refuse = true;
  children_[1]->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& e) {
    if (refuse && e.CanVeto()) {
      e.Veto();
      return;
    }
    e.Skip();
  });
  EXPECT_FALSE(children_[1]->Close());
  EXPECT_EQ(Client()->GetPageCount(), 4u);
  // The tab's close button asks the frame the same way.
  children_[1]->Activate();
  wxAuiNotebookEvent button(wxEVT_AUINOTEBOOK_BUTTON, Client()->GetTabCtrls()[0]->GetId());
  button.SetSelection(1);
  button.SetInt(wxAUI_BUTTON_CLOSE);
  button.SetEventObject(Client()->GetTabCtrls()[0]);
  Client()->GetTabCtrls()[0]->GetEventHandler()->ProcessEvent(button);
  Pump(30);
  EXPECT_EQ(Client()->GetPageCount(), 4u);
  refuse = false;
  Client()->GetTabCtrls()[0]->GetEventHandler()->ProcessEvent(button);
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return Client()->GetPageCount() == 3u; }, std::chrono::milliseconds(2000)));
  EXPECT_EQ(Client()->FindPage(children_[1]), wxNOT_FOUND);
  EXPECT_NE(parent_->GetActiveChild(), children_[1]);
  // Destroy removes the tab at once.
  children_[3]->Destroy();
  EXPECT_EQ(Client()->GetPageCount(), 2u);
  Pump(30);
}

TEST_F(MdiTest, AFrameMadeWithoutATabTakesOneOverThroughSwapPages) {
  children_[2]->Activate();
  auto* frame = new kor::AuiMDIChildFrame;
  ASSERT_TRUE(frame->CreateButDontAddTab(parent_, wxID_ANY, "real.h"));
  EXPECT_EQ(Client()->GetPageCount(), 4u);
  EXPECT_EQ(parent_->GetActiveChild(), children_[2]);
  EXPECT_FALSE(frame->IsShown());
  EXPECT_EQ(frame->GetParent(), Client());

  // The placeholder's tab now shows the real frame.
  kor::AuiMDIChildFrame* placeholder = children_[2];
  ASSERT_TRUE(Client()->SwapPages(placeholder, frame));
  EXPECT_EQ(Client()->GetPage(2), frame);
  EXPECT_EQ(Client()->GetPageCount(), 4u);
  EXPECT_TRUE(frame->IsShown());
  frame->SetTitle("real.h");
  EXPECT_EQ(Client()->GetPageText(2), "real.h");
  frame->Activate();
  placeholder->Destroy();
  EXPECT_EQ(Client()->GetPageCount(), 4u) << "the placeholder no longer has a tab";
  Pump(30);

  // Without a parent frame nothing can be made: reported, not claimed.
  auto* orphan = new kor::AuiMDIChildFrame;
  EXPECT_FALSE(orphan->CreateButDontAddTab(nullptr, wxID_ANY, "x"));
  delete orphan;
}

// Frames opened one after the other in a frozen notebook (a reopened session), each with a
// window of its own made after its tab: only the frame selected at the thaw is shown and
// realized; the others are realized with all they hold when their tab is first shown.
TEST_F(MdiTest, FramesOpenedWhileFrozenAreRealizedWhenFirstShown) {
  auto realized = [](wxWindow* w) { return gtk_widget_get_realized(static_cast<GtkWidget*>(w->GetHandle())) != 0; };
  children_[1]->Activate();
  Pump(30);
  std::vector<kor::AuiMDIChildFrame*> opened;
  std::vector<wxWindow*> inside;
  {
    wxWindowUpdateLocker frozen(Client());
    for (const char* name : {"a.h", "b.h", "c.h"}) {
      opened.push_back(new kor::AuiMDIChildFrame(parent_, wxID_ANY, name));
      inside.push_back(new wxPanel(opened.back(), wxID_ANY, wxPoint(0, 0), wxSize(50, 50)));
      // Selected as it opens, the frame stays where it was on the screen until the thaw.
      EXPECT_EQ(Client()->GetSelection(), int(Client()->GetPageCount()) - 1);
      EXPECT_EQ(parent_->GetActiveChild(), opened.back());
      EXPECT_FALSE(opened.back()->IsShown());
      EXPECT_TRUE(children_[1]->IsShown());
    }
  }
  Pump(50);
  EXPECT_FALSE(children_[1]->IsShown()) << "the frame shown before the freeze is hidden at the thaw";
  EXPECT_TRUE(opened[2]->IsShownOnScreen());
  EXPECT_TRUE(realized(inside[2]));
  for (size_t i : {0u, 1u}) {
    EXPECT_FALSE(opened[i]->IsShown()) << i;
    EXPECT_FALSE(realized(opened[i])) << i;
    EXPECT_FALSE(realized(inside[i])) << i;
  }
  opened[0]->Activate();
  Pump(50);
  EXPECT_EQ(parent_->GetActiveChild(), opened[0]);
  EXPECT_TRUE(inside[0]->IsShownOnScreen());
  EXPECT_TRUE(realized(inside[0]));
  EXPECT_TRUE(gtk_widget_get_mapped(static_cast<GtkWidget*>(inside[0]->GetHandle())));
  EXPECT_EQ(inside[0]->GetScreenRect().GetPosition(), opened[0]->GetScreenRect().GetPosition());
  EXPECT_FALSE(opened[2]->IsShown());
  EXPECT_FALSE(realized(opened[1]));
}

}  // namespace

namespace {

gboolean CountMapped(GSignalInvocationHint*, guint, const GValue* values, gpointer data) {
  static_cast<std::vector<GtkWidget*>*>(data)->push_back(GTK_WIDGET(g_value_get_object(&values[0])));
  return TRUE;
}

// A frame opened behind the selected one (a reopened session) is never put on the screen: not
// shown and mapped at its creation only to be hidden again; the one selected at the thaw is.
TEST_F(MdiTest, FramesOpenedBehindTheSelectionAreNeverMapped) {
  Pump(30);
  std::vector<GtkWidget*> mapped;
  const guint signal = g_signal_lookup("map", GTK_TYPE_WIDGET);
  const gulong hook = g_signal_add_emission_hook(signal, 0, CountMapped, &mapped, nullptr);
  std::vector<kor::AuiMDIChildFrame*> opened;
  {
    wxWindowUpdateLocker frozen(Client());
    for (const char* name : {"a.h", "b.h", "c.h"}) opened.push_back(new kor::AuiMDIChildFrame(parent_, wxID_ANY, name));
  }
  Pump(50);
  g_signal_remove_emission_hook(signal, hook);
  auto wasMapped = [&](wxWindow* w) {
    return std::count(mapped.begin(), mapped.end(), static_cast<GtkWidget*>(w->GetHandle())) != 0;
  };
  EXPECT_FALSE(wasMapped(opened[0]));
  EXPECT_FALSE(wasMapped(opened[1]));
  EXPECT_TRUE(wasMapped(opened[2])) << "the selected frame is shown";
  EXPECT_TRUE(opened[2]->IsShownOnScreen());
  opened[0]->Activate();
  Pump(50);
  EXPECT_TRUE(opened[0]->IsShownOnScreen());
}

TEST_F(MdiTest, ARestoredSplitActivatesTheChildFramesShown) {
  // Split: child 1 alone in a strip on the right, the rest on the left with child 0 active.
  const wxString text = "(100,100,0,5,0,0,0,0,0,(0,2,3)),(50,100,0,2,0,0,0,0,0,(1))";
  Client()->RestoreNotebookPerspective(text);
  Client()->DoShowHide();
  Pump(50);
  ASSERT_EQ(Client()->GetTabCtrls().size(), 2u);
  // The selection, the parent's active child and the strips agree.
  kor::AuiMDIChildFrame* active = parent_->GetActiveChild();
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(Client()->GetPage(static_cast<size_t>(Client()->GetSelection())), active);
  kor::AuiTabCtrl* holder = nullptr;
  int at = -1;
  ASSERT_TRUE(Client()->FindTab(active, &holder, &at));
  EXPECT_EQ(holder->GetActivePage(), at);
  EXPECT_TRUE(children_[0]->IsShown());
  EXPECT_TRUE(children_[1]->IsShown());
}

}  // namespace
