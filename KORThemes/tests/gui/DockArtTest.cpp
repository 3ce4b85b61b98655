// The themed dock art: the default art's pixels under the classic theme, the theme's colours
// otherwise, its metrics and glyphs, and the auto-hide bars it colours on screen.
#include <gtest/gtest.h>

#include <cstdlib>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>

#include "AuiManager.h"
#include "AutoHideBar.h"
#include "QmTest.h"
#include "ThemeColorsWx.h"
#include "ThemeLibrary.h"
#include "korDockArt.h"

using namespace korThemes;

namespace {

// Owns a frame that is never shown and serves as the window argument of the drawing calls. It is
// released through Destroy, the way the toolkit wants top-level windows deleted.
struct Host {
  Host() : frame(new wxFrame(nullptr, wxID_ANY, "art")) {}
  ~Host() { frame->Destroy(); }
  wxFrame* frame;
};

// One drawing operation of an art into a fresh bitmap.
using Drawing = std::function<void(wxAuiDockArt& art, wxDC& dc, wxWindow* window)>;
// Fills the bitmap with (1, 2, 3) before drawing. A pixel that still has this colour afterwards
// counts as untouched, which the glyph and button tests rely on.
wxImage Draw(wxAuiDockArt& art, wxWindow* window, const wxSize& size, const Drawing& draw) {
  wxBitmap target(size.x, size.y, 24);
  {
    // The inner scope ends the memory DC before the conversion, because a bitmap should not be
    // read while it is still selected into a DC.
    wxMemoryDC dc(target);
    dc.SetBackground(wxBrush(wxColour(1, 2, 3)));
    dc.Clear();
    draw(art, dc, window);
  }
  return target.ConvertToImage();
}

// The size check comes first, since the number of bytes compared is taken from `a` alone. The cast
// makes the product a size_t before it can overflow an int.
bool SamePixels(const wxImage& a, const wxImage& b) {
  return a.GetSize() == b.GetSize() &&
         memcmp(a.GetData(), b.GetData(), static_cast<size_t>(a.GetWidth()) * a.GetHeight() * 3) == 0;
}

wxColour Pixel(const wxImage& image, int x, int y) {
  return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Compares channel by channel, bounds included: with a tolerance of 3, 240 matches 237 to 243 and
// not 244. One channel outside the range is enough to fail.
bool Near(const wxColour& a, const wxColour& b, int tolerance) {
  return std::abs(a.Red() - b.Red()) <= tolerance && std::abs(a.Green() - b.Green()) <= tolerance &&
         std::abs(a.Blue() - b.Blue()) <= tolerance;
}

wxAuiPaneInfo CaptionPane() {
  wxAuiPaneInfo pane;
  pane.Caption("Function List with a long caption").CloseButton().PinButton();
  return pane;
}

// The drawings fit into the 160 x 40 bitmap of the classic comparison. The inactive caption has to
// stay the first entry, because the theme switch test takes it by index 0.
const std::pair<const char*, Drawing> kDrawings[] = {
    {"caption",
     [](wxAuiDockArt& art, wxDC& dc, wxWindow* w) {
       wxAuiPaneInfo pane = CaptionPane();
       art.DrawCaption(dc, w, pane.caption, wxRect(0, 0, 160, 20), pane);
     }},
    {"active caption",
     [](wxAuiDockArt& art, wxDC& dc, wxWindow* w) {
       wxAuiPaneInfo pane = CaptionPane();
       pane.state |= wxAuiPaneInfo::optionActive;
       art.DrawCaption(dc, w, pane.caption, wxRect(0, 0, 160, 20), pane);
     }},
    {"vertical sash", [](wxAuiDockArt& art, wxDC& dc, wxWindow* w) { art.DrawSash(dc, w, wxVERTICAL, wxRect(2, 0, 6, 40)); }},
    {"horizontal sash",
     [](wxAuiDockArt& art, wxDC& dc, wxWindow* w) { art.DrawSash(dc, w, wxHORIZONTAL, wxRect(0, 2, 160, 6)); }},
    {"gripper",
     [](wxAuiDockArt& art, wxDC& dc, wxWindow* w) {
       wxAuiPaneInfo pane;
       pane.ToolbarPane();
       art.DrawGripper(dc, w, wxRect(0, 0, 9, 40), pane);
     }},
    {"top gripper",
     [](wxAuiDockArt& art, wxDC& dc, wxWindow* w) {
       wxAuiPaneInfo pane;
       pane.ToolbarPane().GripperTop();
       art.DrawGripper(dc, w, wxRect(0, 0, 60, 9), pane);
     }},
};

class DockArt : public ::testing::Test {
 protected:
  // The classic test never creates a library, so there may be nothing to shut down.
  void TearDown() override {
    if (ThemeLibrary::GetPtr()) ThemeLibrary::Done();
  }
  // Loading does not tell an art that already exists. A test that built its art or its bars
  // earlier calls ThemableControl::ApplyThemes afterwards.
  void LoadThemes(const char* current) {
    ThemeLibrary::Init(Theme::MODE_EDITOR);
    ThemeLibrary::Get()->LoadDefaultThemes(current);
  }
  // Needs a loaded library. The reference belongs to the theme current at the time of the call, so
  // it has to be fetched again after a switch.
  const WindowLayout& Layout() { return ThemeLibrary::Get()->GetCurrent()->windowLayout; }
};

}  // namespace

TEST_F(DockArt, ClassicThemeDrawsTheDefaultArtsPixelsButColoursTheBars) {
  // No library is loaded in this test, and that state already counts as the classic theme.
  ASSERT_TRUE(ThemeLibrary::IsCurrentClassicTheme());
  Host host;
  wxAuiDefaultDockArt plain;
  korDockArt themed;
  for (const auto& [name, draw] : kDrawings) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(SamePixels(Draw(plain, host.frame, wxSize(160, 40), draw), Draw(themed, host.frame, wxSize(160, 40), draw)));
  }
  // The art reports itself as themed even under the classic theme, and supplies the greys for the
  // auto-hide bars, while the base art reports that it is not themed.
  EXPECT_TRUE(themed.IsThemed());
  EXPECT_EQ(themed.GetThemeColorAutoHideBarBackground1(), wxColour(240, 240, 240));
  EXPECT_EQ(themed.GetThemeColorAutoHideBarBackground2(), wxColour(204, 204, 204));
  EXPECT_EQ(themed.GetThemeColorAutoHideBarTabBorder(), wxColour(100, 100, 100));
  EXPECT_EQ(themed.GetThemeColorAutoHideBarTabText(), *wxBLACK);
  EXPECT_FALSE(kor::AuiDockArt().IsThemed());
}

TEST_F(DockArt, MetricsFontsAndGlyphBoxes) {
  korDockArt art;
  // The sash size read back is smaller than the one set: 8 becomes 2, and 2 becomes 0.
  art.SetMetric(wxAUI_DOCKART_SASH_SIZE, 8);
  EXPECT_EQ(art.GetMetric(wxAUI_DOCKART_SASH_SIZE), 2);
  art.SetMetric(wxAUI_DOCKART_SASH_SIZE, 2);
  EXPECT_EQ(art.GetMetric(wxAUI_DOCKART_SASH_SIZE), 0);
  EXPECT_EQ(art.GetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE), 0);
  EXPECT_EQ(art.GetMetric(wxAUI_DOCKART_PANE_BUTTON_SIZE), 14);

  // A classic SetFont does not reach the caption font of a non-classic theme.
  const wxFont small = *wxSMALL_FONT;
  wxFont big = *wxNORMAL_FONT;
  big.SetPointSize(20);
  art.SetFont(wxAUI_DOCKART_CAPTION_FONT, big);
  EXPECT_EQ(art.GetFont(wxAUI_DOCKART_CAPTION_FONT).GetPointSize(), 20);
  LoadThemes("Midnight");
  ThemableControl::ApplyThemes();  // the art reads the new theme from now on
  // The 20 point font set before the switch is no longer returned. The theme's caption font reads
  // as the toolkit's small font, and so does an unknown font id.
  EXPECT_EQ(art.GetFont(wxAUI_DOCKART_CAPTION_FONT), small);
  EXPECT_EQ(art.GetFont(12345), small);

  // A 14 x 14 close button: the middle third (4 x 4) made odd, so the cross stays in 5 x 5.
  EXPECT_EQ(korDockArt::GlyphBox(wxRect(0, 0, 14, 14)), wxRect(5, 5, 4, 4));
  Host host;
  for (int button : {kor::AUI_BUTTON_CLOSE, kor::AUI_BUTTON_PIN}) {
    SCOPED_TRACE(button);
    wxAuiPaneInfo pane;
    const wxImage image = Draw(art, host.frame, wxSize(14, 14), [&](wxAuiDockArt& a, wxDC& dc, wxWindow* w) {
      a.DrawPaneButton(dc, w, button, 0, wxRect(0, 0, 14, 14), pane);
    });
    int inside = 0, outside = 0;
    // Counts the pixels that differ from the fill colour. Columns and rows 5 to 9 are inside, one
    // more than the box's width of 4. State 0 paints no button background, so what is counted is
    // the glyph alone.
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 14; ++x)
        if (Pixel(image, x, y) != wxColour(1, 2, 3)) (x >= 5 && x < 10 && y >= 5 && y < 10 ? inside : outside)++;
    EXPECT_GT(inside, 3);
    EXPECT_EQ(outside, 0);
  }
  // Hover shows the highlight colour, pressed alone the mouse-down colour.
  wxAuiPaneInfo pane;
  // Pixel (2, 2) lies outside the glyph's 5 to 9 range, so it shows the button's background. With
  // hover and pressed both set, hover decides; with neither, the fill colour stays.
  auto corner = [&](int state) {
    return Pixel(Draw(art, host.frame, wxSize(14, 14),
                      [&](wxAuiDockArt& a, wxDC& dc, wxWindow* w) {
                        a.DrawPaneButton(dc, w, kor::AUI_BUTTON_CLOSE, state, wxRect(0, 0, 14, 14), pane);
                      }),
                 2, 2);
  };
  EXPECT_EQ(corner(wxAUI_BUTTON_STATE_HOVER | wxAUI_BUTTON_STATE_PRESSED),
            wxCol(Layout().dockableWindowCaptionButtonHighlight.GetColor()));
  EXPECT_EQ(corner(wxAUI_BUTTON_STATE_PRESSED), wxCol(Layout().dockableWindowCaptionButtonMouseDown.GetColor()));
  EXPECT_EQ(corner(0), wxColour(1, 2, 3));
}

TEST_F(DockArt, ThemeSwitchRecoloursCaptionsAndHooks) {
  LoadThemes("Midnight");
  Host host;
  korDockArt art;
  auto check = [&](const char* theme) {
    SCOPED_TRACE(theme);
    const WindowLayout& wl = Layout();
    const Gradient hidden = wl.dockableWindowHiddenBackground.GetGradient();
    // The order is turned round: the bar's first colour is the gradient's finish and its second
    // the start.
    EXPECT_EQ(art.GetThemeColorAutoHideBarBackground1(), wxCol(hidden.finish));
    EXPECT_EQ(art.GetThemeColorAutoHideBarBackground2(), wxCol(hidden.start));
    EXPECT_EQ(art.GetThemeColorAutoHideBarTabBorder(), wxCol(wl.dockableWindowHiddenTextAndBorder.GetColor()));
    EXPECT_EQ(art.GetThemeColorAutoHideBarTabText(), wxCol(wl.dockableWindowHiddenTextAndBorder.GetColor()));
    const Gradient caption = wl.dockableWindowCaptionBackgroundGradient.GetGradient();
    // The image is as high as the caption, 20 pixels, so rows 19 and 0 are its last and first. The
    // tolerance of 16 leaves room for the gradient's steps at the edges.
    const wxImage image = Draw(art, host.frame, wxSize(160, 20), kDrawings[0].second);
    EXPECT_TRUE(Near(Pixel(image, 150, 19), wxCol(caption.start), 16)) << "start colour at the bottom";
    EXPECT_TRUE(Near(Pixel(image, 150, 0), wxCol(caption.finish), 16)) << "finish colour at the top";
    const wxImage background = Draw(art, host.frame, wxSize(20, 20), [](wxAuiDockArt& a, wxDC& dc, wxWindow* w) {
      a.DrawBackground(dc, w, 0, wxRect(0, 0, 20, 20));
    });
    EXPECT_EQ(Pixel(background, 10, 10), wxCol(wl.applicationBackground.GetColor()));
  };
  check("Midnight");
  ASSERT_TRUE(ThemeLibrary::Get()->SetCurrent("Modern Light"));
  // The art was built under the first theme. Choosing another one in the library reaches it
  // through this call, so it has to come before the second check.
  ThemableControl::ApplyThemes();
  check("Modern Light");
}

// On screen: the bars of a themed manager take the classic grey, then the theme's colours
// after a switch.
TEST_F(DockArt, AutoHideBarsTakeTheArtsColours) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "bars", wxPoint(0, 0), wxSize(700, 500));
  auto* mgr = new kor::AuiManager(frame);
  // The manager takes over the art, so the test does not delete it.
  mgr->SetArtProvider(new korDockArt);
  mgr->AddPane(new wxPanel(frame), wxAuiPaneInfo().Name("doc").CenterPane());
  auto* side = new wxPanel(frame);
  mgr->AddPane(side, wxAuiPaneInfo().Name("files").Caption("File View").Left());
  mgr->AddPane(new wxPanel(frame), wxAuiPaneInfo().Name("out").Caption("Output Window").Bottom());
  // Set on the manager's own copy of the pane, after AddPane and before Update, which then makes
  // the left bar for it.
  mgr->GetPane("files").state |= kor::optionAutoHide;
  frame->Show();
  mgr->Update();
  kor::AutoHideBar* bar = mgr->GetAutoHideBar(wxAUI_DOCK_LEFT);
  ASSERT_NE(bar, nullptr);
  // The tab rectangles stay empty until the bar has been laid out, and the sample points below are
  // worked out from them. The second wait has a condition that never holds, so it simply runs the
  // loop for 200 ms to get the painting done.
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return !bar->GetTabRects().empty(); }));
  qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(200));

  wxImage::AddHandler(new wxPNGHandler);
  // Captures the whole root window, so pixels are addressed in screen coordinates and the sample
  // points go through ClientToScreen. QM_SCREENSHOT_DIR, when set, keeps the pictures in that
  // folder. Reading them back needs the PNG handler added above.
  auto shot = [&](const std::string& name) {
    std::string path = qmtest::MakeTempDir("shot") + "/" + name + ".png";
    if (const char* dir = std::getenv("QM_SCREENSHOT_DIR")) path = std::string(dir) + "/" + name + ".png";
    EXPECT_EQ(qmtest::Run({"import", "-window", "root", path}).exitCode, 0);
    return wxImage(path);
  };
  const wxRect tab = bar->GetTabRects()[0];
  // One pixel in from the tab's left edge and just above its bottom, to hit the fill and miss the
  // border. The bar itself is sampled near its lower end, below the tab: column 0 for the first
  // colour, the last column for the second.
  const wxPoint tabFill = bar->ClientToScreen(wxPoint(tab.x + 1, tab.y + tab.height - 2));
  const wxPoint barBottom = bar->ClientToScreen(wxPoint(0, bar->GetSize().y - 5));
  wxImage classic = shot("bars-classic");
  ASSERT_TRUE(classic.IsOk());
  EXPECT_EQ(Pixel(classic, tabFill.x, tabFill.y), wxColour(204, 204, 204));
  EXPECT_TRUE(Near(Pixel(classic, barBottom.x, barBottom.y), wxColour(240, 240, 240), 3));
  const wxPoint barBottomRight = bar->ClientToScreen(wxPoint(bar->GetSize().x - 1, bar->GetSize().y - 5));
  EXPECT_TRUE(Near(Pixel(classic, barBottomRight.x, barBottomRight.y), wxColour(204, 204, 204), 3));

  // The bars are already on screen here, so the new theme has to be applied, laid out and
  // repainted, with time for the painting, before the next picture is taken.
  LoadThemes("Midnight");
  ThemableControl::ApplyThemes();
  mgr->Update();
  frame->Refresh();
  qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(300));
  wxImage themed = shot("bars-midnight");
  const Gradient hidden = Layout().dockableWindowHiddenBackground.GetGradient();
  EXPECT_EQ(Pixel(themed, tabFill.x, tabFill.y), wxCol(hidden.start));
  EXPECT_TRUE(Near(Pixel(themed, barBottom.x, barBottom.y), wxCol(hidden.finish), 3));
  const wxAuiPaneInfo& out = mgr->GetPane("out");
  // Two pixels above the pane's own rectangle is the lower edge of its caption, where the gradient
  // is near its start colour.
  const wxPoint caption = frame->ClientToScreen(wxPoint(out.rect.x + out.rect.width / 2, out.rect.y - 2));
  const Gradient cap = Layout().dockableWindowCaptionBackgroundGradient.GetGradient();
  EXPECT_TRUE(Near(Pixel(themed, caption.x, caption.y), wxCol(cap.start), 40)) << "the caption is recoloured";

  // The manager works on the frame, so it goes first. The frame is only queued for deletion, and
  // the last wait lets that happen.
  delete mgr;
  frame->Destroy();
  qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(50));
}
