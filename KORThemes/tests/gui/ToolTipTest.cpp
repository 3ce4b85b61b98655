// Item tooltips with a clock the test moves: when they show, follow, hide, when the focus
// forbids them, and the pop-up's layout numbers.
#include <gtest/gtest.h>

#include <wx/app.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "QmTest.h"
#include "ScreenProbe.h"
#include "qmToolTip.h"

using qmtest::Settle;

namespace {

class ToolTips : public ::testing::Test {
 protected:
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "tips", wxPoint(20, 20), wxSize(400, 300));
    wxTheApp->SetTopWindow(frame_);
    panel_ = new wxPanel(frame_, wxID_ANY);
    button_ = new wxButton(panel_, wxID_ANY, "button", wxPoint(10, 150));
    field_ = new wxTextCtrl(panel_, wxID_ANY, "", wxPoint(10, 200));
    frame_->Show();
    qmtest::RunLoopUntil([this] { return frame_->IsShownOnScreen(); }, std::chrono::milliseconds(3000));
    button_->SetFocus();
    qmtest::RunLoopUntil([this] { return wxWindow::FindFocus() == button_; }, std::chrono::milliseconds(2000));
    tip_ = std::make_unique<qmToolTipGeneric>([this] { return now_; });
    first_.title = "first item";
    first_.lines = {"line one", "line two"};
    second_.title = "second item";
  }
  void TearDown() override {
    tip_.reset();
    frame_->Destroy();
    Settle(50);
  }
  void Move(const qmToolTipText& text, wxPoint at = wxPoint(30, 40)) {
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetPosition(at);
    tip_->OnMouseMotionEvent(panel_, motion, text, 0);
  }
  void At(std::int64_t ms) {
    now_ = ms;
    tip_->Poll();
  }
  std::int64_t now_ = 0;
  wxFrame* frame_ = nullptr;
  wxPanel* panel_ = nullptr;
  wxTextCtrl* field_ = nullptr;
  wxButton* button_ = nullptr;
  std::unique_ptr<qmToolTipGeneric> tip_;
  qmToolTipText first_, second_;
};

TEST_F(ToolTips, ShownAfterTheDelayAndHiddenFourSecondsLater) {
  Move(first_);
  At(1499);
  EXPECT_FALSE(tip_->IsShown());
  At(1500);
  ASSERT_TRUE(tip_->IsShown());
  EXPECT_EQ(tip_->GetWindow()->GetSource(), first_);
  if (const char* path = std::getenv("QM_SCREENSHOT")) {
    Settle(300);
    qmtest::Shell(std::string("import -window root '") + path + "'");
  }
  EXPECT_EQ(tip_->GetWindow()->GetScreenPosition(), panel_->ClientToScreen(wxPoint(30, 40)) + wxPoint(0, 16));
  At(5499);
  EXPECT_TRUE(tip_->IsShown());
  At(5500);
  EXPECT_FALSE(tip_->IsShown());
}

TEST_F(ToolTips, FollowsThePointerOverTheSameItem) {
  Move(first_);
  At(1500);
  ASSERT_TRUE(tip_->IsShown());
  now_ = 3000;
  Move(first_, wxPoint(60, 50));
  EXPECT_TRUE(tip_->IsShown());
  EXPECT_EQ(tip_->GetWindow()->GetScreenPosition(), panel_->ClientToScreen(wxPoint(60, 50)) + wxPoint(0, 16));
  At(5500);
  EXPECT_TRUE(tip_->IsShown()) << "the hide delay restarted with the move";
  At(7000);
  EXPECT_FALSE(tip_->IsShown());
}

TEST_F(ToolTips, HiddenOnLeavePrePopupAndAnotherItem) {
  struct Case {
    const char* what;
    std::function<void()> act;
    bool showsLater;  // another item waits and shows after its own delay
  } cases[] = {
      {"leave", [this] { tip_->OnMouseLeaveWindow(wxMouseEvent(wxEVT_LEAVE_WINDOW)); }, false},
      {"pre-popup", [this] { tip_->OnPrePopup(); }, false},
      {"another item", [this] { Move(second_); }, true},
      {"no item", [this] { Move(qmToolTipText()); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    now_ = 0;
    Move(first_);
    At(1500);
    ASSERT_TRUE(tip_->IsShown());
    c.act();
    EXPECT_FALSE(tip_->IsShown());
    At(3000);
    EXPECT_EQ(tip_->IsShown(), c.showsLater);
    if (c.showsLater) {
      EXPECT_EQ(tip_->GetWindow()->GetSource(), second_);
    }
    tip_->OnMouseLeaveWindow(wxMouseEvent(wxEVT_LEAVE_WINDOW));
  }
}

TEST_F(ToolTips, NoneWhileATextFieldOrDialogHasTheFocus) {
  field_->SetFocus();
  qmtest::RunLoopUntil([this] { return wxWindow::FindFocus() == field_; }, std::chrono::milliseconds(2000));
  Move(first_);
  At(1500);
  EXPECT_FALSE(tip_->IsShown());
  EXPECT_FALSE(qmToolTipGeneric::FocusAllowsToolTip(field_, frame_));
  EXPECT_TRUE(qmToolTipGeneric::FocusAllowsToolTip(button_, frame_));
  EXPECT_FALSE(qmToolTipGeneric::FocusAllowsToolTip(nullptr, frame_));
  auto* child = new wxFrame(frame_, wxID_ANY, "child");
  auto* inChild = new wxPanel(child);
  EXPECT_FALSE(qmToolTipGeneric::FocusAllowsToolTip(inChild, frame_));
  child->Destroy();
}

TEST_F(ToolTips, LayoutNumbers) {
  qmToolTipWindow window(frame_);
  wxClientDC dc(&window);
  dc.SetFont(window.GetFont().Bold());
  const wxSize title = dc.GetTextExtent("first item"), one = dc.GetTextExtent("line one"),
               two = dc.GetTextExtent("line two");
  qmToolTipText titleOnly;
  titleOnly.title = "first item";
  window.ResetTo(titleOnly);
  EXPECT_EQ(window.GetSize(), wxSize(title.x + 10, title.y + 10));

  window.ResetTo(first_);
  EXPECT_EQ(window.GetSize(), wxSize(std::max({title.x, one.x, two.x}) + 10, title.y + one.y + two.y + 15));

  qmToolTipText withImage = first_;
  withImage.image = wxBitmap(20, 40);
  window.ResetTo(withImage);
  EXPECT_EQ(window.GetSize(), wxSize(std::max({title.x, one.x, two.x}) + 25 + 15, 40 + one.y + two.y + 15));

  qmToolTipText wide;
  wide.title = wxString('W', 2000);
  window.ResetTo(wide);
  EXPECT_TRUE(window.GetDisplayed().title.Contains(wxString::FromUTF8("…")) ||
              window.GetDisplayed().title.Contains("..."));
  EXPECT_LE(window.GetSize().x, wxSystemSettings::GetMetric(wxSYS_SCREEN_X) / 2 + 10);
  EXPECT_EQ(window.GetSource().title.length(), 2000u);
}

TEST_F(ToolTips, TextEquality) {
  qmToolTipText a = first_, b = first_;
  EXPECT_EQ(a, b);
  b.image = wxBitmap(4, 4);
  EXPECT_NE(a, b);
  a.image = wxBitmap(8, 8);
  EXPECT_EQ(a, b) << "images count as present or absent";
  b.lines.push_back("more");
  EXPECT_NE(a, b);
  EXPECT_FALSE(static_cast<bool>(qmToolTipText()));
  qmToolTipText imageOnly;
  imageOnly.image = wxBitmap(4, 4);
  EXPECT_TRUE(static_cast<bool>(imageOnly));
}

}  // namespace
