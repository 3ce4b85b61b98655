// Themed buttons, the static box and the plain bitmap button on a real display: faces,
// borders and labels in the theme's colours by state, probed in the pixels the screen shows.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/rawbmp.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <cstdlib>

#include "QmTest.h"
#include "ScreenProbe.h"
#include "Theme.h"
#include "ThemeColorsCore.h"
#include "ThemeColorsWx.h"
#include "ThemeLibrary.h"
#include "korButton.h"
#include "qmBitmapButton.h"

using namespace korThemes;
using qmtest::ScreenRectOf;
using qmtest::Settle;
using qmtest::Shot;

namespace {

// Background of the test panel, and the colour that disabled faces and labels are expected to
// blend towards in editor mode.
const wxColour kPanel(100, 100, 100);

// Averages each channel, for example 40 and 90 give 65. ExpectFace uses it as the colour of a
// gradient face at half height.
wxColour Mix(const Color& a, const Color& b) {
  return wxColour((a.Red() + b.Red()) / 2, (a.Green() + b.Green()) / 2, (a.Blue() + b.Blue()) / 2);
}

// A test adds its control to sizer_ and then calls ShowFrame, since the probes read real screen
// pixels. The raw pointers need no deletes: the frame owns the panel, and the panel owns the sizer
// and the controls.
class ThemedButtons : public ::testing::Test {
 protected:
  void SetUp() override {
    ThemeLibrary::Init(Theme::MODE_EDITOR);
    ThemeLibrary::Get()->LoadDefaultThemes("Midnight");
    frame_ = new wxFrame(nullptr, wxID_ANY, "buttons", wxPoint(20, 20), wxSize(420, 300));
    panel_ = new wxPanel(frame_);
    panel_->SetBackgroundColour(kPanel);
    sizer_ = new wxBoxSizer(wxVERTICAL);
    panel_->SetSizer(sizer_);
  }
  // To be called after the controls are in the sizer: the layout gives them their final place
  // before the frame appears and is probed.
  void ShowFrame() {
    panel_->Layout();
    qmtest::ShowOnScreen(frame_, 500);
  }
  void Screenshot() {
    qmtest::ScreenshotIfAsked();
  }
  void TearDown() override {
    // The mode is static and outlives the fixture. Without this reset the compare-mode test would
    // change the blending in the tests that run after it.
    Theme::mode = Theme::MODE_EDITOR;
    frame_->Destroy();
    // The frame is deleted from the event loop, not inside Destroy, so the loop has to run before
    // the library is shut down.
    Settle(50);
    ThemeLibrary::Done();
  }
  wxFrame* frame_ = nullptr;
  wxPanel* panel_ = nullptr;
  wxBoxSizer* sizer_ = nullptr;
};

// The expected look of a button in one state, in theme colours. They are converted to toolkit
// colours when the pixels are compared.
struct FaceExpect {
  const char* what;
  Gradient face;
  Color border, text;
};

// Photographs the button's rectangle as it is on the screen now, so a caller must let a state
// change be painted first. A failed ASSERT leaves this helper but not the calling test.
void ExpectFace(wxWindow* button, const FaceExpect& e) {
  SCOPED_TRACE(e.what);
  Shot shot(ScreenRectOf(button));
  ASSERT_TRUE(shot.ok());
  const int w = shot.width(), h = shot.height();
  // The middle of each edge and two opposite corners. The corners show that the border is square,
  // with no panel colour in a rounded notch.
  for (auto [x, y] : {std::pair{0, h / 2}, {w - 1, h / 2}, {w / 2, 0}, {w / 2, h - 1}, {0, 0}, {w - 1, h - 1}})
    EXPECT_TRUE(shot.At(x, y).Near(wxCol(e.border), 1)) << x << "," << y << " shows " << shot.At(x, y).r << "," << shot.At(x, y).g << ","
                                                         << shot.At(x, y).b << " not " << e.border.GetString();
  // Start colour at the bottom edge, finish at the top.
  EXPECT_TRUE(shot.At(2, h / 2).Near(Mix(e.face.start, e.face.finish), 6));
  // One row inside the border the gradient has already moved a little. A full 0 to 255 ramp
  // changes by 255 / h per row, so two rows' worth plus 1 is allowed: 16 at a height of 34.
  EXPECT_TRUE(shot.At(2, h - 2).Near(wxCol(e.face.start), 1 + 2 * 255 / h));
  EXPECT_TRUE(shot.At(2, 1).Near(wxCol(e.face.finish), 1 + 2 * 255 / h));
  // The wide tolerance of 40 lets partly antialiased glyph pixels count as label.
  EXPECT_GT(shot.Count(wxCol(e.text), 40), 8) << "label";
}

TEST_F(ThemedButtons, PushButtonStates) {
  auto* button = new korButton(panel_, wxID_ANY, "Press", wxDefaultPosition, wxSize(120, 34));
  sizer_->Add(button, 0, wxALL, 20);
  ShowFrame();
  const ThemePropertyButton& p = *static_cast<ThemePropertyButton*>(button->GetThemeProperty());
  // With equal faces the pressed and released checks below could not tell the two states apart.
  ASSERT_NE(p.background, p.backgroundChecked);
  ExpectFace(button, {"normal", p.background, p.border, p.text});

  wxUIActionSimulator mouse;
  // The middle of the 120 by 34 button.
  mouse.MouseMove(button->GetScreenRect().GetPosition() + wxPoint(60, 17));
  Settle(100);
  // The mouse button stays down through the checks, because the pressed look lasts only until the
  // release.
  mouse.MouseDown();
  Settle(300);
  EXPECT_EQ(button->GetRenderState(), BUTTON_PRESSED);
  ExpectFace(button, {"pressed", p.backgroundChecked, p.borderClicked, p.textChecked});
  mouse.MouseUp();
  Settle(300);
  // The pointer still rests on the button here, so this also shows that hovering brings no face of
  // its own.
  ExpectFace(button, {"released", p.background, p.border, p.text});

  button->Disable();
  Settle(300);
  Screenshot();
  const Color panel = FromWxCol(kPanel);
  // Face and label are blended towards the panel, but the border keeps its full colour.
  ExpectFace(button, {"disabled", GetDisabledGradient(panel, p.background), p.border, GetDisabledColor(panel, p.text)});
  button->Enable();
  Settle(300);
  ExpectFace(button, {"enabled again", p.background, p.border, p.text});
}

TEST_F(ThemedButtons, ToggleButtonOnDrawsPressedEvenWhenDisabled) {
  auto* toggle = new korToggleButton(0, panel_, wxID_ANY, "Toggle", wxDefaultPosition, wxSize(120, 34));
  sizer_->Add(toggle, 0, wxALL, 20);
  ShowFrame();
  const ThemePropertyButton& p = *static_cast<ThemePropertyButton*>(toggle->GetThemeProperty());
  ExpectFace(toggle, {"off", p.background, p.border, p.text});
  // Set from code, with no mouse involved: the on state alone must give the pressed look.
  toggle->SetValue(true);
  Settle(300);
  ExpectFace(toggle, {"on", p.backgroundChecked, p.borderClicked, p.textChecked});
  toggle->Disable();
  Settle(300);
  // Unlike a disabled push button, nothing is blended here: the expected colours are those of the
  // enabled on state.
  ExpectFace(toggle, {"on and disabled", p.backgroundChecked, p.borderClicked, p.textChecked});
}

// The compare program's buttons blend a disabled face and label towards the dockable-window
// background, not towards the panel behind them.
TEST_F(ThemedButtons, CompareProgramBlendsTowardsTheDockableBackground) {
  // Set before the button is made and left in force while it paints; TearDown puts editor mode
  // back.
  Theme::mode = Theme::MODE_COMPARE;
  auto* button = new korButton(panel_, wxID_ANY, "Older", wxDefaultPosition, wxSize(120, 34));
  sizer_->Add(button, 0, wxALL, 20);
  ShowFrame();
  const ThemePropertyButton& p = *static_cast<ThemePropertyButton*>(button->GetThemeProperty());
  // If the two backgrounds were equal, a blend towards the wrong one would give the same pixels.
  ASSERT_NE(p.dockableBackground, FromWxCol(kPanel));
  ExpectFace(button, {"normal", p.background, p.border, p.text});
  button->Disable();
  Settle(300);
  ExpectFace(button, {"disabled", GetDisabledGradient(p.dockableBackground, p.background), p.border,
                      GetDisabledColor(p.dockableBackground, p.text)});
}

TEST_F(ThemedButtons, PaintRectangleFromClientOrigin) {
  auto* button = new korButton(panel_, wxID_ANY, "x", wxDefaultPosition, wxSize(80, 20));
  const wxPoint o = button->GetClientAreaOrigin();
  const wxSize s = button->GetClientSize();
  // With no origin offset this is the plain client rectangle. An origin of (1, 2) and a client
  // size of 78 by 16 would give (-1, -2, 80, 22).
  EXPECT_EQ(korButton::GetButtonPaintRect(button), wxRect(-o.x, -o.y, s.x + 2 * o.x, s.y + 3 * o.y));
}

TEST_F(ThemedButtons, StaticBoxLabelColourBlendsWhenDisabled) {
  auto* box = new korStaticBox(1, panel_, wxID_ANY, "WWWWWWWW", wxDefaultPosition, wxSize(200, 80));
  sizer_->Add(box, 0, wxALL, 20);
  ShowFrame();
  const Color label = ThemeLibrary::Get()->GetCurrent()->windowLayout.dialogText2.GetColor();
  const wxColour disabled = wxCol(GetDisabledColor(FromWxCol(kPanel), label));
  // Only the label: the frame's line runs on to its right.
  const int labelWidth = box->GetTextExtent("WWWWWWWW").x;
  // Takes a new picture on every call, so the same lambda serves before and after a state change.
  // It looks at the top 24 rows, where the label is.
  auto count = [&](const wxColour& c) { return Shot(wxRect(box->GetScreenPosition(), wxSize(labelWidth, 24))).Count(c, 12); };
  // The two colours must lie well apart, or the tolerance of 12 in count would take pixels of one
  // for the other.
  ASSERT_GT(std::abs(label.Red() - disabled.Red()) + std::abs(label.Green() - disabled.Green()), 40);
  EXPECT_GT(count(wxCol(label)), 20);
  box->Disable();
  Settle(300);
  EXPECT_EQ(box->GetForegroundColour(), disabled);
  EXPECT_GT(count(disabled), 20);
  // A count of zero cannot be asked for, so the old colour has to fall below a quarter of the new
  // one.
  EXPECT_LT(count(wxCol(label)), count(disabled) / 4) << "the frame's own line keeps its colour";
  box->Enable();
  Settle(300);
  EXPECT_GT(count(wxCol(label)), 20);
}

TEST_F(ThemedButtons, DisabledBitmapChannelsAndScale) {
  wxImage image(32, 32);
  image.SetRGB(wxRect(0, 0, 16, 32), 0, 0, 0);
  image.SetRGB(wxRect(16, 0, 16, 32), 255, 255, 255);
  // 32 physical pixels at scale 2 make a logical size of 16 by 16. The disabled copy must keep the
  // scale, or it would be drawn twice as large as the normal bitmap.
  const wxBitmap source(image, -1, 2.0);
  ASSERT_EQ(source.GetScaleFactor(), 2.0);
  const wxBitmap disabled = qmBitmapButton::GetDisabledBitmap(source, 128);
  ASSERT_TRUE(disabled.IsOk());
  EXPECT_EQ(disabled.GetScaleFactor(), 2.0);
  EXPECT_EQ(disabled.GetLogicalSize(), wxSize(16, 16));
  const wxImage out = disabled.ConvertToImage();
  // The values fit 40% of the source channel plus 60% of the brightness 128, cut to an integer:
  // black gives 76.8, so 76, and white gives 102 + 76.8, so 178.
  EXPECT_EQ(out.GetRed(2, 2), 76);
  EXPECT_EQ(out.GetBlue(2, 2), 76);
  EXPECT_EQ(out.GetRed(20, 2), 178);
  EXPECT_FALSE(qmBitmapButton::GetDisabledBitmap(wxBitmap(), 128).IsOk());

  // A new normal bitmap replaces the disabled one; another state's bitmap leaves it.
  auto* button = new qmBitmapButton(panel_, wxID_ANY, wxBitmap(image));
  EXPECT_EQ(button->GetOwnDisabledBitmap().ConvertToImage().GetRed(2, 2), 76);
  // Grey 128 blends to itself, so it is easily told from the 76 of the black half: a 76 means the
  // old disabled bitmap is still there.
  wxImage grey(32, 32);
  grey.SetRGB(wxRect(0, 0, 32, 32), 128, 128, 128);
  button->SetBitmapPressed(wxBitmap(grey));
  EXPECT_EQ(button->GetOwnDisabledBitmap().ConvertToImage().GetRed(2, 2), 76);
  button->SetBitmap(wxBitmap(grey));
  EXPECT_EQ(button->GetOwnDisabledBitmap().ConvertToImage().GetRed(2, 2), 128);
}

TEST_F(ThemedButtons, BitmapButtonWhiteRoundedFace) {
  wxImage image(16, 16);
  image.SetRGB(wxRect(0, 0, 16, 16), 0, 0, 0);
  auto* button = new qmBitmapButton(panel_, wxID_ANY, wxBitmap(image), wxDefaultPosition, wxSize(40, 30));
  sizer_->Add(button, 0, wxALL, 20);
  ShowFrame();
  Shot shot(ScreenRectOf(button));
  // The 16 pixel bitmap centred in a width of 40 starts at about x = 12, so x = 5 shows the bare
  // face and the centre shows the bitmap.
  EXPECT_TRUE(shot.At(5, shot.height() / 2).Near(*wxWHITE, 1));
  EXPECT_TRUE(shot.At(shot.width() / 2, shot.height() / 2).Near(*wxBLACK, 1));
  EXPECT_TRUE(shot.At(0, 0).Near(kPanel, 1)) << "rounded corner outside the face";
  button->Disable();
  Settle(300);
  // A second picture is needed, as the first holds the pixels from before the button was disabled.
  Shot off(ScreenRectOf(button));
  EXPECT_TRUE(off.At(5, off.height() / 2).Near(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT), 1));
  EXPECT_TRUE(off.At(off.width() / 2, off.height() / 2).Near(wxColour(76, 76, 76), 1));
}

}  // namespace
