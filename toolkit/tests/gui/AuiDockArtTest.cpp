// The dock art's added caption-button images, the custom button and the room it takes from
// the caption text, drawn into memory bitmaps.
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include "AuiDockArt.h"

using namespace kor;

namespace {

wxBitmap Solid(int size, const wxColour& colour) {
  wxImage image(size, size);
  image.SetRGB(wxRect(0, 0, size, size), colour.Red(), colour.Green(), colour.Blue());
  return wxBitmap(image);
}

bool Same(const wxBitmapBundle& bundle, const wxBitmap& bitmap) {
  return bundle.GetBitmap(bitmap.GetSize()).IsSameAs(bitmap);
}

class Art : public AuiDockArt {
 public:
  using AuiDockArt::CaptionTextWidth;
};

// A window for the toolkit's drawing to take its scale from.
struct Host {
  Host() : frame(new wxFrame(nullptr, wxID_ANY, "art")) {}
  ~Host() { frame->Destroy(); }
  wxFrame* frame;
};

// How many pixels of `colour` a pane button drawing leaves in a 14 x 14 white square.
int CountButtonPixels(AuiDockArt& art, int button, int state, const wxColour& colour) {
  Host host;
  wxBitmap target(14, 14, 24);
  wxAuiPaneInfo pane;
  {
    wxMemoryDC dc(target);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    art.DrawPaneButton(dc, host.frame, button, state, wxRect(0, 0, 14, 14), pane);
  }
  const wxImage image = target.ConvertToImage();
  int n = 0;
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 14; ++x)
      if (image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
          image.GetBlue(x, y) == colour.Blue())
        ++n;
  return n;
}

}  // namespace

TEST(AuiDockArt, SetBitmapReplacesOneStateAndGrowsTheButtonSize) {
  Art art;
  wxAuiPaneInfo active, inactive;
  active.state |= wxAuiPaneInfo::optionActive;
  const int start = art.GetMetric(wxAUI_DOCKART_PANE_BUTTON_SIZE);
  ASSERT_EQ(start, 14);
  const wxBitmap keptActive = art.ButtonBitmap(AUI_BUTTON_CLOSE, 0, active).GetBitmap(wxDefaultSize);
  const wxBitmap keptInactive = art.ButtonBitmap(AUI_BUTTON_CLOSE, 0, inactive).GetBitmap(wxDefaultSize);
  EXPECT_TRUE(Same(art.ButtonBitmap(AUI_BUTTON_CLOSE, wxAUI_BUTTON_STATE_HOVER, inactive), keptActive))
      << "the hover image starts as the active one";

  const wxBitmap hover = Solid(20, *wxRED);
  art.SetBitmap(AUI_BUTTON_CLOSE, hover, 2);
  EXPECT_EQ(art.GetMetric(wxAUI_DOCKART_PANE_BUTTON_SIZE), 20);
  EXPECT_TRUE(Same(art.ButtonBitmap(AUI_BUTTON_CLOSE, wxAUI_BUTTON_STATE_HOVER, inactive), hover));
  EXPECT_TRUE(Same(art.ButtonBitmap(AUI_BUTTON_CLOSE, wxAUI_BUTTON_STATE_PRESSED, active), keptActive));
  EXPECT_TRUE(Same(art.ButtonBitmap(AUI_BUTTON_CLOSE, 0, inactive), keptInactive));

  art.SetBitmap(AUI_BUTTON_PIN, Solid(10, *wxBLUE), 0);
  EXPECT_EQ(art.GetMetric(wxAUI_DOCKART_PANE_BUTTON_SIZE), 20) << "never shrinks";

  // Maximize and restore cannot be replaced; the metric still grows.
  const wxBitmap maxBefore = art.ButtonBitmap(AUI_BUTTON_MAXIMIZE_RESTORE, 0, active).GetBitmap(wxDefaultSize);
  art.SetBitmap(AUI_BUTTON_MAXIMIZE_RESTORE, Solid(24, *wxGREEN), 0);
  EXPECT_TRUE(Same(art.ButtonBitmap(AUI_BUTTON_MAXIMIZE_RESTORE, 0, active), maxBefore));
  EXPECT_EQ(art.GetMetric(wxAUI_DOCKART_PANE_BUTTON_SIZE), 24);

  // A colour change remakes the toolkit's images; a hover image given by hand stays.
  art.SetColour(wxAUI_DOCKART_ACTIVE_CAPTION_TEXT_COLOUR, *wxBLUE);
  EXPECT_TRUE(Same(art.ButtonBitmap(AUI_BUTTON_CLOSE, wxAUI_BUTTON_STATE_HOVER, inactive), hover));
}

TEST(AuiDockArt, HoveredButtonsDrawTheHoverImage) {
  AuiDockArt art;
  art.SetBitmap(AUI_BUTTON_CLOSE, Solid(8, wxColour(255, 0, 0)), 2);
  art.SetBitmap(AUI_BUTTON_CUSTOM1, Solid(8, wxColour(0, 0, 255)), 1);
  EXPECT_EQ(CountButtonPixels(art, AUI_BUTTON_CLOSE, 0, wxColour(255, 0, 0)), 0);
  EXPECT_EQ(CountButtonPixels(art, AUI_BUTTON_CLOSE, wxAUI_BUTTON_STATE_HOVER, wxColour(255, 0, 0)), 64);
  EXPECT_EQ(CountButtonPixels(art, AUI_BUTTON_CUSTOM1, 0, wxColour(0, 0, 255)), 64) << "inactive custom image";
}

TEST(AuiDockArt, CustomButtonImageIsAnUpwardTriangle) {
  const wxImage image = AuiDockArt::CustomButtonImage().ConvertToImage();
  ASSERT_EQ(image.GetSize(), wxSize(10, 8));
  ASSERT_TRUE(image.HasAlpha());
  auto opaque = [&](int x, int y) { return image.GetAlpha(x, y) > 128; };
  EXPECT_FALSE(opaque(0, 0));
  EXPECT_FALSE(opaque(9, 0));
  EXPECT_TRUE(opaque(4, 2));
  EXPECT_TRUE(opaque(1, 6));
  EXPECT_TRUE(opaque(8, 6));
  int topRow = 0, bottomRow = 0;
  for (int x = 0; x < 10; ++x) {
    topRow += opaque(x, 1);
    bottomRow += opaque(x, 6);
  }
  EXPECT_LT(topRow, bottomRow);
  EXPECT_EQ(image.GetRed(5, 5), 255);
  EXPECT_GE(image.GetRed(0, 6), 0xDE);
}

TEST(AuiDockArt, CustomButtonTakesCaptionRoomAndAutoHidePaneChromeIsDrawn) {
  Art art;
  const int b = art.GetMetric(wxAUI_DOCKART_PANE_BUTTON_SIZE);
  wxAuiPaneInfo pane;
  pane.CloseButton().PinButton().MaximizeButton(false);
  const wxRect caption(0, 0, 300, 20);
  EXPECT_EQ(art.CaptionTextWidth(caption, pane), 300 - 5 - 2 * b);
  pane.state |= wxAuiPaneInfo::buttonCustom1;
  EXPECT_EQ(art.CaptionTextWidth(caption, pane), 300 - 5 - 3 * b);

  // The panel chrome: a caption across the top and the two buttons at its right end.
  Host host;
  wxBitmap target(200, 100, 24);
  pane.Caption("Output Window");
  pane.state |= wxAuiPaneInfo::optionActive;
  art.SetBitmap(AUI_BUTTON_CLOSE, Solid(6, wxColour(255, 0, 0)), 0);
  art.SetBitmap(AUI_BUTTON_PIN, Solid(6, wxColour(0, 255, 0)), 0);
  {
    wxMemoryDC dc(target);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    art.DrawAutoHidePane(dc, host.frame, wxRect(0, 0, 200, 100), pane);
  }
  const wxImage image = target.ConvertToImage();
  const int c = art.GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
  const int bs = art.GetMetric(wxAUI_DOCKART_PANE_BUTTON_SIZE);
  auto findColour = [&](int x0, int x1, unsigned char r, unsigned char g) {
    for (int y = 0; y < c; ++y)
      for (int x = x0; x < x1; ++x)
        if (image.GetRed(x, y) == r && image.GetGreen(x, y) == g && image.GetBlue(x, y) == 0) return true;
    return false;
  };
  EXPECT_TRUE(findColour(200 - bs, 200, 255, 0)) << "close at the right end";
  EXPECT_TRUE(findColour(200 - 2 * bs, 200 - bs, 0, 255)) << "pin left of it";
  EXPECT_FALSE(findColour(0, 200 - 2 * bs, 255, 0));
  EXPECT_NE(image.GetRed(50, c / 2), 255) << "the caption is filled";
  EXPECT_EQ(image.GetRed(50, c + 40), 255) << "the client area is left alone";
}
