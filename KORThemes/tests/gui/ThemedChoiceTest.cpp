// The themed choice: its painted geometry and colours, and clicks and keys under xdotool that
// select and send one wxEVT_CHOICE per change, like the toolkit's choice beside it.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/timer.h>

#include "QmTest.h"
#include "ScreenProbe.h"
#include "ThemeColorsCore.h"
#include "ThemeColorsWx.h"
#include "ThemeLibrary.h"
#include "korChoice.h"

using namespace korThemes;
using qmtest::Settle;
using qmtest::Shot;

namespace {

TEST(ChoiceGeometry, ArrowBoxesAreOddWide) {
  struct Case {
    wxSize area;
    wxRect upper, lower;
  } cases[] = {
      {wxSize(16, 20), wxRect(4, 3, 7, 6), wxRect(4, 12, 7, 5)},  // s = 4 in a 20 px area
      {wxSize(17, 20), wxRect(4, 3, 9, 6), wxRect(4, 12, 9, 5)},
      {wxSize(20, 24), wxRect(4, 3, 11, 8), wxRect(4, 14, 11, 7)},
  };
  for (const Case& c : cases) {
    wxRect u, l;
    korChoice::ArrowBoxes(c.area, u, l);
    EXPECT_EQ(u, c.upper) << c.area.x << "x" << c.area.y;
    EXPECT_EQ(l, c.lower) << c.area.x << "x" << c.area.y;
  }
}

TEST(ChoiceGeometry, ChopTextEndsInDots) {
  wxBitmap bitmap(10, 10);
  wxMemoryDC dc(bitmap);
  dc.SetFont(wxFont(wxFontInfo(10).FaceName("DejaVu Sans Mono")));
  const int w = dc.GetTextExtent("x").x;  // monospaced: every character this wide
  struct Case {
    const char* text;
    int width;
    const char* shown;
  } cases[] = {
      {"abcdef", 6 * w, "abcdef"}, {"abcdef", 5 * w, "ab..."}, {"abcdef", 3 * w, "..."}, {"abcdef", 1 * w, "..."},
      {"", 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ChopText(dc, c.text, c.width), c.shown) << c.width / w;
}

class ThemedChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    ThemeLibrary::Init(Theme::MODE_EDITOR);
    ThemeLibrary::Get()->LoadDefaultThemes("Midnight");
    frame_ = new wxFrame(nullptr, wxID_ANY, "choice", wxPoint(20, 20), wxSize(420, 240));
    panel_ = new wxPanel(frame_);
    panel_->SetBackgroundColour(wxColour(100, 100, 100));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const wxString items[] = {"first", "second", "third and a very long label that does not fit"};
    choice_ = new korChoice(panel_, wxID_ANY, wxDefaultPosition, wxSize(160, 24), 3, items);
    native_ = new wxChoice(panel_, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, items);
    choice_->SetSelection(0);
    native_->SetSelection(0);
    sizer->Add(choice_, 0, wxALL, 10);
    sizer->Add(native_, 0, wxALL, 10);
    panel_->SetSizer(sizer);
    choice_->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { ownEvents_.push_back(e.GetInt()); });
    native_->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { nativeEvents_.push_back(e.GetInt()); });
    qmtest::ShowOnScreen(frame_, 500);
  }
  void TearDown() override {
    frame_->Destroy();
    Settle(50);
    ThemeLibrary::Done();
  }
  void Focus(wxWindow* w) { qmtest::FocusOn(w, 200); }
  void Keys(const std::string& keys) {
    qmtest::Shell("xdotool key --delay 80 " + keys);
    Settle(400);
  }
  Shot Screen() { return Shot(wxRect(choice_->GetScreenPosition(), choice_->GetSize())); }
  wxFrame* frame_ = nullptr;
  wxPanel* panel_ = nullptr;
  korChoice* choice_ = nullptr;
  wxChoice* native_ = nullptr;
  std::vector<int> ownEvents_, nativeEvents_;
};

TEST_F(ThemedChoice, KeysSelectLikeTheToolkitChoice) {
  for (wxControlWithItems* control : {static_cast<wxControlWithItems*>(choice_), static_cast<wxControlWithItems*>(native_)}) {
    Focus(control);
    Keys("Down Down Down");  // the third press is at the end: no change, no event
    Keys("Up");
  }
  EXPECT_EQ(ownEvents_, (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(ownEvents_, nativeEvents_);
  EXPECT_EQ(choice_->GetSelection(), native_->GetSelection());
  EXPECT_EQ(choice_->GetStringSelection(), "second");
}

TEST_F(ThemedChoice, ClickOpensTheListAndAPickSendsOneEvent) {
  const wxPoint centre = choice_->GetScreenRect().GetPosition() + wxPoint(40, 12);
  const std::string click = "xdotool mousemove " + std::to_string(centre.x) + " " + std::to_string(centre.y) + " click 1";
  // The menu runs its own loop: the keys come from outside while it is open. It opens with the
  // current item highlighted.
  qmtest::Shell("(" + click + "; sleep 0.6; xdotool key --delay 80 Down Down Return) >/dev/null 2>&1 &");
  ASSERT_TRUE(qmtest::RunLoopUntil([this] { return !ownEvents_.empty(); }, std::chrono::milliseconds(5000)));
  Settle(300);
  EXPECT_EQ(ownEvents_, std::vector<int>{2});
  EXPECT_EQ(choice_->GetSelection(), 2);
  // Picking the current item again, or leaving the list, sends nothing.
  qmtest::Shell("(" + click + "; sleep 0.6; xdotool key Return) >/dev/null 2>&1 &");
  Settle(2000);
  qmtest::Shell("(" + click + "; sleep 0.6; xdotool key Escape) >/dev/null 2>&1 &");
  Settle(2000);
  EXPECT_EQ(ownEvents_, std::vector<int>{2});
}

// The items of the pop-up menu on the screen (GTK shows a menu in a pop-up window of its own),
// top to bottom in screen coordinates; empty while no menu is shown.
std::vector<wxRect> ShownMenuItems() {
  std::vector<wxRect> items;
  GList* tops = gtk_window_list_toplevels();
  for (GList* t = tops; t; t = t->next) {
    GtkWidget* top = GTK_WIDGET(t->data);
    GtkWidget* menu = gtk_widget_get_mapped(top) ? gtk_bin_get_child(GTK_BIN(top)) : nullptr;
    if (!menu || !GTK_IS_MENU(menu)) continue;
    int ox = 0, oy = 0;
    gdk_window_get_origin(gtk_widget_get_window(top), &ox, &oy);
    GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
    for (GList* c = children; c; c = c->next) {
      GtkWidget* item = GTK_WIDGET(c->data);
      if (!gtk_widget_get_visible(item)) continue;
      int x = 0, y = 0;
      gtk_widget_translate_coordinates(item, top, 0, 0, &x, &y);
      GtkAllocation a;
      gtk_widget_get_allocation(item, &a);
      items.push_back(wxRect(ox + x, oy + y, a.width, a.height));
    }
    g_list_free(children);
  }
  g_list_free(tops);
  return items;
}

// Opens a control's list with a click and, once the menu has stood on the screen for a moment,
// clicks item `pick`, or presses `keys` when `pick` is negative. A timer does the second step:
// the themed choice's menu runs a loop of its own until it closes.
void ClickOpenThenPick(wxWindow* control, int pick, const std::string& keys = "Escape") {
  bool done = false;
  int seen = 0;
  wxTimer timer;
  timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    const std::vector<wxRect> items = ShownMenuItems();
    if (done || items.size() != 3 || ++seen < 6) return;
    done = true;
    timer.Stop();
    if (pick < 0) {
      qmtest::Shell("xdotool key --delay 80 " + keys);
    } else {
      const wxPoint at = items[static_cast<size_t>(pick)].GetPosition() + wxPoint(20, items[static_cast<size_t>(pick)].height / 2);
      qmtest::Shell("xdotool mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1");
    }
  });
  timer.Start(50);
  const wxPoint centre = control->GetScreenRect().GetPosition() + wxPoint(40, control->GetSize().y / 2);
  qmtest::Shell("xdotool mousemove " + std::to_string(centre.x) + " " + std::to_string(centre.y) + " click 1");
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return done && ShownMenuItems().empty(); }, std::chrono::milliseconds(6000)))
      << "pick " << pick;
  timer.Stop();
  Settle(300);
}

TEST_F(ThemedChoice, ClicksPickLikeTheToolkitChoice) {
  // The third item, the same again (no change), the first, the list left with Escape, then
  // keys in the open list.
  const struct {
    int pick;
    const char* keys;
  } steps[] = {{2, ""}, {2, ""}, {0, ""}, {-1, "Escape"}, {-1, "Down Return"}, {-1, "Up Return"}};
  for (wxControlWithItems* control : {static_cast<wxControlWithItems*>(choice_), static_cast<wxControlWithItems*>(native_)}) {
    for (const auto& step : steps) ClickOpenThenPick(control, step.pick, step.keys);
  }
  // The keys move on from the current item, highlighted when the list opens.
  EXPECT_EQ(ownEvents_, (std::vector<int>{2, 0, 1, 0}));
  EXPECT_EQ(ownEvents_, nativeEvents_);
  EXPECT_EQ(choice_->GetSelection(), 0);
  EXPECT_EQ(native_->GetSelection(), 0);
}

TEST_F(ThemedChoice, PaintedFieldFrameAndFocusColour) {
  const ThemePropertyComboBox& p = *static_cast<ThemePropertyComboBox*>(choice_->GetThemeProperty());
  const wxColour focus = wxCol(ThemeLibrary::Get()->GetCurrent()->windowLayout.focusRectangle.GetColor());
  Focus(native_);
  {
    Shot shot = Screen();
    const int w = shot.width(), h = shot.height();
    // The frame starts at (-1, -1): only its right edge and the row above the last fall inside.
    EXPECT_TRUE(shot.At(w - 1, h / 2).Near(wxCol(p.border), 1));
    EXPECT_TRUE(shot.At(w / 2, h - 2).Near(wxCol(p.border), 1));
    EXPECT_TRUE(shot.At(0, h / 2).Near(wxCol(p.fieldBackground), 1));
    EXPECT_TRUE(shot.At(w / 2, h - 3).Near(wxCol(p.fieldBackground), 1));
    EXPECT_TRUE(shot.At(w / 2, h - 1).Near(wxColour(100, 100, 100), 1)) << "the panel behind";
    EXPECT_GT(shot.Count(wxCol(p.buttonText), 30), 10) << "arrows";
  }
  Focus(choice_);
  {
    Shot shot = Screen();
    EXPECT_TRUE(shot.At(shot.width() - 1, shot.height() / 2).Near(focus, 1));
  }
  choice_->SetSelection(2);  // a long label, shortened
  if (const char* path = std::getenv("QM_SCREENSHOT")) {
    Settle(300);
    qmtest::Shell(std::string("import -window root '") + path + "'");
  }
  choice_->Disable();
  Focus(native_);
  Shot shot = Screen();
  const wxColour blended = wxCol(GetDisabledColor(Color(100, 100, 100), p.border));
  EXPECT_TRUE(shot.At(shot.width() - 1, shot.height() / 2).Near(blended, 1));
}

}  // namespace
