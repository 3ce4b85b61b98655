// The compare program's controls factory makes the themed texts, gauges and buttons with theme
// id 0, each a child of the parent it is given; the base makes the plain toolkit controls.
#include <gtest/gtest.h>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/stattext.h>

#include "korBitmapButton.h"
#include "korButton.h"
#include "korGauge.h"
#include "korNetTreeControl.h"
#include "korStaticText.h"
#include "twxThemedControlsObjectFactory.h"

TEST(ControlsFactory, ThemedControlsWithThemeIdZero) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "factory");
  twxThemedControlsObjectFactory themed;
  kor::ControlsObjectFactory plain;
  kor::ControlsObjectFactory& asBase = themed;
  const wxPoint at(3, 4);
  const wxSize size(80, 20);
  wxBitmap bitmap(16, 16);

  struct Made {
    const char* what;
    wxWindow* themed;
    wxWindow* plain;
  };
  const Made made[] = {
      {"text", asBase.CreateStaticText(frame, 701, "name.txt", at, size, wxALIGN_RIGHT),
       plain.CreateStaticText(frame, 701, "name.txt", at, size, wxALIGN_RIGHT)},
      {"gauge", asBase.CreateGauge(frame, 702, 100, at, size, wxGA_HORIZONTAL),
       plain.CreateGauge(frame, 702, 100, at, size, wxGA_HORIZONTAL)},
      {"bitmap button", asBase.CreateBitmapButton(frame, 5101, bitmap, at, size),
       plain.CreateBitmapButton(frame, 5101, bitmap, at, size)},
      {"button", asBase.CreateButton(frame, 703, "Cancel", at, size, 0),
       plain.CreateButton(frame, 703, "Cancel", at, size, 0)},
  };
  for (const Made& m : made) {
    SCOPED_TRACE(m.what);
    ASSERT_NE(m.themed, nullptr);
    ASSERT_NE(m.plain, nullptr);
    EXPECT_EQ(m.themed->GetParent(), frame);
    EXPECT_EQ(m.themed->GetId(), m.plain->GetId());
    auto* control = dynamic_cast<korThemes::ThemableControl*>(m.themed);
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->IsRegistered());
    EXPECT_EQ(control->GetThemeContext(), 0);
    EXPECT_EQ(dynamic_cast<korThemes::ThemableControl*>(m.plain), nullptr);
  }
  EXPECT_NE(dynamic_cast<korThemes::korStaticText*>(made[0].themed), nullptr);
  EXPECT_EQ(static_cast<wxStaticText*>(made[0].themed)->GetLabel(), "name.txt");
  EXPECT_NE(dynamic_cast<korThemes::korGauge*>(made[1].themed), nullptr);
  EXPECT_EQ(static_cast<wxGauge*>(made[1].themed)->GetRange(), 100);
  auto* bmp = dynamic_cast<korThemes::korBitmapButton*>(made[2].themed);
  ASSERT_NE(bmp, nullptr);
  EXPECT_EQ(bmp->bitmapOffset, wxPoint(0, 0));
  EXPECT_TRUE(bmp->HasFlag(wxBU_AUTODRAW));
  EXPECT_NE(dynamic_cast<korThemes::korButton*>(made[3].themed), nullptr);
  EXPECT_EQ(static_cast<wxButton*>(made[3].themed)->GetLabel(), "Cancel");
  // The themed remote tree keeps the border style it is given; it and a transfer queue row need
  // their parents.
  NetTreeControl* tree = asBase.CreateNetTreeControl(nullptr, frame, 1, at, size, wxTR_HAS_BUTTONS | wxBORDER_SIMPLE);
  ASSERT_NE(dynamic_cast<korThemes::korNetTreeControl*>(tree), nullptr);
  EXPECT_EQ(tree->GetParent(), frame);
  EXPECT_TRUE(tree->HasFlag(wxBORDER_SIMPLE));
  EXPECT_FALSE(tree->HasFlag(wxBORDER_NONE));
  EXPECT_EQ(dynamic_cast<korThemes::ThemableControl*>(tree)->GetThemeContext(), 0);
  EXPECT_EQ(asBase.CreateNetTreeControl(nullptr, nullptr, 1, at, size, 0), nullptr);
  EXPECT_EQ(asBase.CreateNetQueueItem(nullptr, 1, at, size, 0), nullptr);
  frame->Destroy();
}
