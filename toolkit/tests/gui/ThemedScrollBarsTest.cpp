// Theme colours on screen: a list's scroll bar (trough, slider, hovered slider) and the
// selected rows of lists and trees, probed in the pixels the X server shows.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include <cstdlib>

#include "QmTest.h"
#include "ScreenProbe.h"
#include "ScrollBarTheme.h"
#include "SelectionColours.h"

namespace {

using qmtest::Pixel;
using qmtest::ScreenRect;
using qmtest::Settle;
using qmtest::Shot;

class ThemedOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("GTK_OVERLAY_SCROLLING", "0", 1);  // classic scroll bars, as the probes expect
    frame_ = new wxFrame(nullptr, wxID_ANY, "themed", wxPoint(20, 20), wxSize(420, 320));
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    list_ = new wxListCtrl(frame_, wxID_ANY, wxDefaultPosition, wxSize(180, 260), wxLC_REPORT | wxLC_NO_HEADER);
    list_->InsertColumn(0, "name", wxLIST_FORMAT_LEFT, 150);
    for (int i = 0; i < 200; ++i) list_->InsertItem(i, wxString::Format("WWWWWWWW item %d", i));
    tree_ = new wxTreeCtrl(frame_, wxID_ANY, wxDefaultPosition, wxSize(180, 260),
                           wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT | wxTR_FULL_ROW_HIGHLIGHT);
    const wxTreeItemId root = tree_->AddRoot("root");
    for (int i = 0; i < 5; ++i) treeItems_.push_back(tree_->AppendItem(root, wxString::Format("WWWWWWWW node %d", i)));
    button_ = new wxButton(frame_, wxID_ANY, "other");
    sizer->Add(list_, 0, wxEXPAND);
    sizer->Add(tree_, 0, wxEXPAND);
    sizer->Add(button_, 0);
    frame_->SetSizer(sizer);
    frame_->Show();
    frame_->Raise();
    qmtest::RunLoopUntil([this] { return frame_->IsShownOnScreen(); }, std::chrono::milliseconds(3000));
    Settle(500);
  }
  void TearDown() override {
    frame_->Destroy();
    Settle(50);
  }
  void FocusOn(wxWindow* w) { qmtest::FocusOn(w); }
  wxFrame* frame_ = nullptr;
  wxListCtrl* list_ = nullptr;
  wxTreeCtrl* tree_ = nullptr;
  wxButton* button_ = nullptr;
  std::vector<wxTreeItemId> treeItems_;
};

// Bars themed in the same colours share their style: recolouring or unthemeing one leaves
// the other as it was.
TEST_F(ThemedOnScreen, BarsInTheSameColoursStayApartWhenOneIsRecoloured) {
  auto* other = new wxListCtrl(frame_, wxID_ANY, wxDefaultPosition, wxSize(180, 260), wxLC_REPORT | wxLC_NO_HEADER);
  other->InsertColumn(0, "name", wxLIST_FORMAT_LEFT, 150);
  for (int i = 0; i < 200; ++i) other->InsertItem(i, wxString::Format("WWWWWWWW item %d", i));
  frame_->GetSizer()->Add(other, 0, wxEXPAND);
  frame_->SetSize(wxSize(640, 320));  // room for the second list beside the others
  frame_->Layout();
  const wxColour knob(200, 30, 30), hovered(30, 160, 30), trough(30, 30, 200), yellow(250, 250, 0);
  for (wxListCtrl* list : {list_, other}) {
    list->EnsureVisible(60);
    kor::SetScrollBarThemeColors(list, wxVERTICAL, true, knob, hovered, trough);
  }
  Settle();
  // The middle of a list's slider, in the pixels on screen.
  auto slider = [](wxListCtrl* list) {
    GtkWidget* bar = kor::ScrollBarWidget(list, wxVERTICAL);
    int start = 0, end = 0;
    gtk_range_get_slider_range(GTK_RANGE(bar), &start, &end);
    return Shot(ScreenRect(bar)).At(7, (start + end) / 2);
  };
  EXPECT_TRUE(slider(list_).Near(knob));
  EXPECT_TRUE(slider(other).Near(knob));

  kor::SetScrollBarThemeColors(list_, wxVERTICAL, true, yellow, hovered, trough);
  Settle();
  EXPECT_TRUE(slider(list_).Near(yellow));
  EXPECT_TRUE(slider(other).Near(knob)) << "recolouring one bar changed the other";

  kor::SetScrollBarThemeColors(list_, wxVERTICAL, false, knob, hovered, trough);
  Settle();
  EXPECT_FALSE(kor::IsScrollBarThemed(list_, wxVERTICAL));
  EXPECT_TRUE(kor::IsScrollBarThemed(other, wxVERTICAL));
  EXPECT_TRUE(slider(other).Near(knob)) << "unthemeing one bar changed the other";
  // Back in the shared colours after another set: both show them again.
  kor::SetScrollBarThemeColors(list_, wxVERTICAL, true, knob, hovered, trough);
  Settle();
  EXPECT_TRUE(slider(list_).Near(knob));
  EXPECT_TRUE(slider(other).Near(knob));
}

// A bar shows every channel of the three colours it is given: colours one channel apart from
// the last ones are drawn as given, not in the last ones' style, hovered or not.
TEST_F(ThemedOnScreen, BarsShowEachChannelOfTheirColours) {
  GtkWidget* bar = kor::ScrollBarWidget(list_, wxVERTICAL);
  ASSERT_NE(bar, nullptr);
  list_->EnsureVisible(60);
  Settle();
  struct Colours {
    wxColour knob, hovered, trough;
  };
  const wxColour k(200, 30, 30), h(30, 160, 30), t(30, 30, 200);
  // The first colours, then each of their nine channels changed alone.
  const Colours cases[] = {
      {k, h, t},
      {wxColour(140, 30, 30), h, t}, {wxColour(200, 90, 30), h, t}, {wxColour(200, 30, 90), h, t},
      {k, wxColour(90, 160, 30), t}, {k, wxColour(30, 100, 30), t}, {k, wxColour(30, 160, 90), t},
      {k, h, wxColour(90, 30, 200)}, {k, h, wxColour(30, 90, 200)}, {k, h, wxColour(30, 30, 140)},
  };
  kor::SetScrollBarThemeColors(list_, wxVERTICAL, true, k, h, t);
  Settle();
  const wxRect r = ScreenRect(bar);
  int start = 0, end = 0;
  gtk_range_get_slider_range(GTK_RANGE(bar), &start, &end);
  ASSERT_GT(end - start, 10);
  const int mid = (start + end) / 2, beyond = end + 5 < r.height ? end + 5 : start - 5;
  for (bool hovered : {false, true}) {
    wxUIActionSimulator sim;
    sim.MouseMove(hovered ? wxPoint(r.x + 7, r.y + mid) : wxPoint(r.x - 200, r.y + 5));
    Settle(400);
    int n = 0;
    for (const Colours& c : cases) {
      kor::SetScrollBarThemeColors(list_, wxVERTICAL, true, c.knob, c.hovered, c.trough);
      Settle(150);
      const Shot shot(ScreenRect(bar));
      EXPECT_TRUE(shot.At(7, mid).Near(hovered ? c.hovered : c.knob)) << "case " << n << (hovered ? ", hovered" : "");
      EXPECT_TRUE(shot.At(7, beyond).Near(c.trough)) << "case " << n << (hovered ? ", hovered" : "");
      ++n;
    }
  }
  wxUIActionSimulator().MouseMove(r.x - 200, r.y + 5);  // the next test's bars not hovered
  Settle(200);
}

TEST_F(ThemedOnScreen, ListScrollBarTroughSliderAndHoveredSlider) {
  GtkWidget* bar = kor::ScrollBarWidget(list_, wxVERTICAL);
  ASSERT_NE(bar, nullptr);
  list_->EnsureVisible(60);  // the slider away from both ends
  Settle();
  const wxRect nativeRect = ScreenRect(bar);
  Shot native(nativeRect);
  ASSERT_TRUE(native.ok());

  const wxColour knob(200, 30, 30, 0);  // alpha 0 still draws opaque
  const wxColour hovered(30, 160, 30);
  const wxColour trough(30, 30, 200);
  kor::SetScrollBarThemeColors(list_, wxVERTICAL, true, knob, hovered, trough);
  EXPECT_TRUE(kor::IsScrollBarThemed(list_, wxVERTICAL));
  Settle();
  const wxRect r = ScreenRect(bar);
  EXPECT_EQ(r.width, 15);
  int start = 0, end = 0;
  gtk_range_get_slider_range(GTK_RANGE(bar), &start, &end);
  ASSERT_GT(end - start, 10);
  {
    Shot shot(r);
    const int mid = (start + end) / 2;
    std::string row;
    for (int x = 0; x < shot.width(); ++x)
      row += shot.At(x, mid).Near(knob) ? 'k' : shot.At(x, mid).Near(trough) ? 't' : '?';
    EXPECT_EQ(row, std::string(4, 't') + std::string(7, 'k') + std::string(4, 't')) << "slider 7 px wide, 4 px in";
    EXPECT_TRUE(shot.At(7, end + 5 < r.height ? end + 5 : start - 5).Near(trough)) << "trough beyond the slider";
    // Rounded corners: the slider's corner pixel is not the full knob colour.
    EXPECT_FALSE(shot.At(4, start).Near(knob, 2));
  }

  // The pointer over the slider highlights it.
  wxUIActionSimulator sim;
  sim.MouseMove(r.x + 7, r.y + (start + end) / 2);
  Settle(500);
  {
    Shot shot(r);
    EXPECT_TRUE(shot.At(7, (start + end) / 2).Near(hovered)) << "hovered slider";
    EXPECT_TRUE(shot.At(1, (start + end) / 2).Near(trough));
  }
  sim.MouseMove(r.x - 200, r.y + 5);
  Settle(500);
  EXPECT_TRUE(Shot(r).At(7, (start + end) / 2).Near(knob));

  // New colours replace the old ones; false brings the platform's look back.
  kor::SetScrollBarThemeColors(list_, wxVERTICAL, true, wxColour(250, 250, 0), hovered, trough);
  Settle();
  EXPECT_TRUE(Shot(ScreenRect(bar)).At(7, (start + end) / 2).Near(wxColour(250, 250, 0)));
  kor::SetScrollBarThemeColors(list_, wxVERTICAL, false, knob, hovered, trough);
  EXPECT_FALSE(kor::IsScrollBarThemed(list_, wxVERTICAL));
  Settle();
  const wxRect back = ScreenRect(bar);
  EXPECT_EQ(back, nativeRect);
  // GTK redraws the bar in its own time after the style change: wait for it, up to two seconds.
  int different = -1;
  for (int attempt = 0; attempt < 10 && different != 0; ++attempt) {
    if (attempt > 0) Settle(200);
    Shot restored(back);
    different = 0;
    for (int y = 0; y < restored.height(); ++y)
      for (int x = 0; x < restored.width(); ++x) different += !(restored.At(x, y) == native.At(x, y));
  }
  EXPECT_EQ(different, 0) << "the native look is back";
  EXPECT_EQ(Shot(back).Count(trough), 0);

  // A themed flag without all three colours keeps the native look.
  kor::SetScrollBarThemeColors(list_, wxVERTICAL, true, knob, wxNullColour, trough);
  EXPECT_FALSE(kor::IsScrollBarThemed(list_, wxVERTICAL));
  // Windows without scroll bars are left alone.
  kor::SetScrollBarThemeColors(button_, wxVERTICAL, true, knob, hovered, trough);
  kor::SetScrollBarThemeColors(nullptr, wxVERTICAL, true, knob, hovered, trough);
  EXPECT_FALSE(kor::IsScrollBarThemed(button_, wxVERTICAL));
}

TEST_F(ThemedOnScreen, HorizontalScrollBarSliderSevenPixelsHighFourIn) {
  auto* scrolled = new wxScrolledWindow(frame_, wxID_ANY, wxPoint(0, 0), wxSize(300, 120), wxHSCROLL);
  scrolled->SetScrollbars(10, 10, 200, 5);  // 2,000 px wide, nothing to scroll down
  scrolled->Scroll(50, 0);
  Settle();
  GtkWidget* bar = kor::ScrollBarWidget(scrolled, wxHORIZONTAL);
  ASSERT_NE(bar, nullptr);
  const wxColour knob(200, 30, 30), trough(30, 30, 200);
  kor::SetScrollBarThemeColors(scrolled, wxHORIZONTAL, true, knob, wxColour(30, 160, 30), trough);
  Settle();
  const wxRect r = ScreenRect(bar);
  EXPECT_EQ(r.height, 15);
  int start = 0, end = 0;
  gtk_range_get_slider_range(GTK_RANGE(bar), &start, &end);
  ASSERT_GT(end - start, 10);
  Shot shot(r);
  std::string column;
  for (int y = 0; y < shot.height(); ++y)
    column += shot.At((start + end) / 2, y).Near(knob) ? 'k' : shot.At((start + end) / 2, y).Near(trough) ? 't' : '?';
  EXPECT_EQ(column, std::string(4, 't') + std::string(7, 'k') + std::string(4, 't'));
}

// Colours 1 and 2 with the focus on the control, 3 and 4 without it.
TEST_F(ThemedOnScreen, SelectedListRowsAndTreeItemsInTheRegisteredColours) {
  const kor::SelectionColours colours{wxColour(255, 255, 0), wxColour(128, 0, 128), wxColour(0, 255, 255),
                                      wxColour(0, 100, 0)};
  kor::SetSelectionColours(list_, colours);
  kor::SetSelectionColours(tree_, colours);
  list_->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  tree_->SelectItem(treeItems_[1]);

  auto listRow = [this] {
    wxRect item;
    list_->GetItemRect(0, item);
    item.SetPosition(list_->GetMainWindowOfCompositeControl()->ClientToScreen(item.GetPosition()));
    return item;
  };
  auto treeRow = [this] {
    wxRect item;
    tree_->GetBoundingRect(treeItems_[1], item);
    item.x = 0;
    item.width = tree_->GetClientSize().x - 4;
    item.SetPosition(tree_->ClientToScreen(item.GetPosition()));
    return item;
  };
  struct Case {
    const char* name;
    std::function<wxRect()> row;
    wxWindow* control;
  };
  const std::vector<Case> cases = {{"list row", listRow, list_}, {"tree item", treeRow, tree_}};
  for (const Case& c : cases) {
    for (const bool focused : {true, false}) {
      FocusOn(focused ? c.control : static_cast<wxWindow*>(button_));
      c.control->Refresh();
      Settle();
      const wxColour& background = focused ? colours.background : colours.inactiveBackground;
      const wxColour& text = focused ? colours.text : colours.inactiveText;
      const wxColour& other = focused ? colours.inactiveBackground : colours.background;
      const std::string what = std::string(c.name) + (focused ? " with the focus" : " without the focus");
      Shot shot(c.row());
      EXPECT_GT(shot.Count(background), shot.width() * shot.height() / 2) << what << ": background";
      EXPECT_GT(shot.Count(text, 40), 10) << what << ": text";
      EXPECT_EQ(shot.Count(other), 0) << what;
    }
  }

  // A control that registered nothing keeps the platform's selection.
  kor::ClearSelectionColours(list_);
  FocusOn(list_);
  list_->Refresh();
  Settle();
  EXPECT_EQ(Shot(listRow()).Count(colours.background), 0);
  EXPECT_EQ(kor::FindSelectionColours(list_->GetMainWindowOfCompositeControl()), nullptr);
  EXPECT_NE(kor::FindSelectionColours(tree_), nullptr);
}

TEST_F(ThemedOnScreen, DestroyedControlsAreForgotten) {
  auto* other = new wxTreeCtrl(frame_, wxID_ANY);
  kor::SetSelectionColours(other, {*wxWHITE, *wxBLACK, *wxWHITE, *wxBLACK});
  ASSERT_NE(kor::FindSelectionColours(other), nullptr);
  other->Destroy();
  EXPECT_EQ(kor::FindSelectionColours(other), nullptr);
}

}  // namespace
