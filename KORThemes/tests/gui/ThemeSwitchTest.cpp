// One window holding every themed control of this library: a theme switch reaches each live
// one and passes over those destroyed before it.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "QmTest.h"
#include "ScreenProbe.h"
#include "ThemeColorsWx.h"
#include "ThemeLibrary.h"
#include "korButton.h"
#include "korChoice.h"
#include "korComboBox.h"
#include "korDirCtrl.h"
#include "korGrid.h"
#include "korListCtrl.h"
#include "korTextCtrl.h"

using namespace korThemes;

namespace {

TEST(ThemeSwitch, ReachesEveryLiveControlSkippingDestroyedOnes) {
  ThemeLibrary::Init(Theme::MODE_EDITOR);
  ThemeLibrary::Get()->LoadDefaultThemes("Midnight");
  auto* frame = new wxFrame(nullptr, wxID_ANY, "all", wxPoint(20, 20), wxSize(600, 600));
  auto* panel = new wxPanel(frame);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  panel->SetSizer(sizer);
  const wxString items[] = {"one", "two"};
  auto* text = new korTextCtrl(panel, wxID_ANY, "text");
  auto* combo = new korComboBox(panel, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 2, items);
  auto* choice = new korChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, 2, items);
  auto* button = new korButton(panel, wxID_ANY, "button");
  auto* toggle = new korToggleButton(0, panel, wxID_ANY, "toggle");
  auto* box = new korStaticBox(panel, wxID_ANY, "box");
  auto* list = new korListCtrl(0, panel, wxID_ANY, wxDefaultPosition, wxSize(200, 80));
  auto* grid = new korGrid(0, panel, wxID_ANY, wxDefaultPosition, wxSize(200, 80));
  grid->CreateGrid(2, 2);
  auto* dir = new korDirCtrl(panel, wxID_ANY, "/", wxDefaultPosition, wxSize(200, 120));
  for (wxWindow* w : std::initializer_list<wxWindow*>{text, combo, choice, button, toggle, box, list, grid, dir})
    sizer->Add(w, 0, wxALL, 2);
  frame->Show();
  qmtest::Settle(300);

  // A destroyed control leaves the registry at once and is passed over.
  const size_t before = ThemableControl::RegisteredCount();
  // Destroy deletes a child window at once, so both pointers dangle from here on, and the count
  // can be read without running the event loop. Both come from the middle of the creation order,
  // which leaves live neighbours on either side for the switch to reach.
  combo->Destroy();
  toggle->Destroy();
  EXPECT_EQ(ThemableControl::RegisteredCount(), before - 2);
  // Asserted because the expected colours below are read from whatever theme is current: after a
  // failed switch Midnight would be compared with itself and the checks could still pass.
  ASSERT_TRUE(ThemeLibrary::Get()->SetCurrent("Modern Light"));
  ThemableControl::ApplyThemes();
  qmtest::Settle(200);
  const Theme& light = *ThemeLibrary::Get()->GetCurrent();
  const WindowLayout& wl = light.windowLayout;
  EXPECT_EQ(text->GetBackgroundColour(), wxCol(wl.textControlBackground.GetColor()));
  // The choice and the button are checked through the colours held in their theme property, not
  // through a window colour. The cast is unchecked, so it must name the property type that the
  // control really holds.
  EXPECT_EQ(static_cast<ThemePropertyComboBox*>(choice->GetThemeProperty())->fieldBackground,
            wl.textControlBackground.GetColor());
  EXPECT_EQ(static_cast<ThemePropertyButton*>(button->GetThemeProperty())->background,
            wl.buttonBackgroundGradient.GetGradient());
  EXPECT_EQ(box->GetForegroundColour(), wxCol(wl.dockableWindowText.GetColor()));
  EXPECT_EQ(list->GetBackgroundColour(), wxCol(wl.textControlBackground.GetColor()));
  EXPECT_EQ(grid->GetDefaultCellBackgroundColour(), wxCol(wl.dockableWindowBackground.GetColor()));
  EXPECT_EQ(dir->GetBackgroundColour(), wxCol(wl.dockableWindowBackground.GetColor()));
  // A frame's Destroy is deferred to the event loop. The wait lets the frame and its remaining
  // controls go before the library holding their themes is shut down.
  frame->Destroy();
  qmtest::Settle(50);
  ThemeLibrary::Done();
}

}  // namespace
