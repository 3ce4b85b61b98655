// The themed dock art (see korDockArt.h).
#include "korDockArt.h"

#include <wx/control.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>

#include "ThemeColorsWx.h"
#include "ThemeLibrary.h"

namespace korThemes {

namespace {

// Paints each docking part from one theme property, or hands the call to AuiDockArt while the
// classic theme is current. The Draw overrides ask Classic() at each call, so the choice follows
// the theme at the next paint; GetMetric does not ask, and its values hold under both looks.
// Captions, grippers and horizontal sashes share FillUpward. DrawPaneButton gets its glyph area
// from GlyphBox and passes it to DrawSmoothGlyph for the cross and the triangle.
bool Classic() { return ThemeLibrary::IsCurrentClassicTheme(); }

// Start colour at the bottom edge, finish colour at the top.
void FillUpward(wxDC& dc, const wxRect& rect, const Gradient& g) {
  dc.GradientFillLinear(rect, wxCol(g.start), wxCol(g.finish), wxNORTH);
}

// Counts the button flags set in the pane's state, so that DrawCaption can keep the title clear of
// them: close and pin together give 2.
int CaptionButtonCount(const wxAuiPaneInfo& pane) {
  int n = 0;
  for (unsigned int bit : {unsigned(wxAuiPaneInfo::buttonClose), unsigned(wxAuiPaneInfo::buttonMaximize),
                           unsigned(wxAuiPaneInfo::buttonMinimize), unsigned(wxAuiPaneInfo::buttonPin),
                           unsigned(wxAuiPaneInfo::buttonCustom1)})
    if (pane.state & bit) ++n;
  return n;
}

}  // namespace

korDockArt::korDockArt() : ThemableControl(0), property_(0), captionFont(*wxSMALL_FONT) {}

wxAuiDockArt* korDockArt::Clone() {
  // Only the caption font is carried over; the copy's theme property is built with context 0, as
  // this one's was.
  auto* copy = new korDockArt;
  copy->captionFont = captionFont;
  return copy;
}

int korDockArt::GetMetric(int id) {
  // A border of 0 matches DrawBorder, which paints nothing when themed. The sash division
  // truncates: a base size of 5 gives 1.
  if (id == wxAUI_DOCKART_PANE_BORDER_SIZE) return 0;
  if (id == wxAUI_DOCKART_SASH_SIZE) return AuiDockArt::GetMetric(id) / 3;
  return AuiDockArt::GetMetric(id);
}

void korDockArt::SetFont(int id, const wxFont& font) {
  if (Classic()) {
    AuiDockArt::SetFont(id, font);
    return;
  }
  // A themed caption has one font, so id is ignored here and in GetFont, and the base keeps the
  // font it had.
  if (&font != &captionFont) captionFont = font;
}

wxFont korDockArt::GetFont(int id) { return Classic() ? AuiDockArt::GetFont(id) : captionFont; }

wxColour korDockArt::GetThemeColorAutoHideBarBackground1() const {
  // Background1 takes the gradient's finish and Background2 its start; changing only one of them
  // would make both ends the same colour.
  return Classic() ? wxColour(240, 240, 240) : wxCol(property_.autoHideBarBackground.finish);
}
wxColour korDockArt::GetThemeColorAutoHideBarBackground2() const {
  return Classic() ? wxColour(204, 204, 204) : wxCol(property_.autoHideBarBackground.start);
}
wxColour korDockArt::GetThemeColorAutoHideBarTabBorder() const {
  return Classic() ? wxColour(100, 100, 100) : wxCol(property_.autoHideTabBorder);
}
wxColour korDockArt::GetThemeColorAutoHideBarTabText() const {
  return Classic() ? *wxBLACK : wxCol(property_.autoHideTabText);
}

void korDockArt::DrawBackground(wxDC& dc, wxWindow* window, int orientation, const wxRect& rect) {
  if (Classic()) return AuiDockArt::DrawBackground(dc, window, orientation, rect);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(wxCol(property_.applicationBackground)));
  dc.DrawRectangle(rect);
}

void korDockArt::DrawBorder(wxDC& dc, wxWindow* window, const wxRect& rect, wxAuiPaneInfo& pane) {
  if (Classic()) AuiDockArt::DrawBorder(dc, window, rect, pane);
}

void korDockArt::DrawSash(wxDC& dc, wxWindow* window, int orientation, const wxRect& rect) {
  if (Classic()) return AuiDockArt::DrawSash(dc, window, orientation, rect);
  const Gradient& g = property_.paneDivider;
  if (orientation == wxVERTICAL)
    dc.GradientFillLinear(rect, wxCol(g.start), wxCol(g.finish), wxEAST);
  else
    FillUpward(dc, rect, g);
}

void korDockArt::DrawCaption(wxDC& dc, wxWindow* window, const wxString& text, const wxRect& rect,
                             wxAuiPaneInfo& pane) {
  if (Classic()) return AuiDockArt::DrawCaption(dc, window, text, rect, pane);
  FillUpward(dc, rect, property_.captionBackground);
  dc.SetFont(captionFont);
  const int xw = dc.GetTextExtent("X").x;
  const int buttonSize = AuiDockArt::GetMetric(wxAUI_DOCKART_PANE_BUTTON_SIZE);
  // The title starts half an X in and stops 5 pixels short of the buttons: for a 200-pixel
  // caption, an X of 8 and two buttons of 14, it gets 200 - 4 - 5 - 28 = 163. On a narrow pane
  // this can go below zero, hence the max below and the early return before clipping.
  const wxRect box(rect.x + xw / 2, rect.y, rect.width - xw / 2 - 5 - buttonSize * CaptionButtonCount(pane),
                   rect.height);
  const wxString shown = wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, std::max(0, box.width));
  dc.SetTextForeground(wxCol(property_.captionText));
  dc.SetTextBackground(wxColour(0, 0, 0, 0));
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  if (box.width <= 0) return;
  dc.SetClippingRegion(box);
  dc.DrawLabel(shown, wxNullBitmap, box, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
  dc.DestroyClippingRegion();
}

void korDockArt::DrawGripper(wxDC& dc, wxWindow* window, const wxRect& rect, wxAuiPaneInfo& pane) {
  if (Classic()) return AuiDockArt::DrawGripper(dc, window, rect, pane);
  FillUpward(dc, rect, property_.toolbarBackground);
  const wxPen main(wxCol(property_.gripper), 2);
  const wxPen shadow(wxCol(property_.gripperShadow), 1);
  auto dot = [&](int x, int y) {
    dc.SetPen(shadow);
    dc.DrawPoint(x + 1, y + 1);
    dc.SetPen(main);
    dc.DrawPoint(x, y);
  };
  if (pane.HasGripperTop()) {
    int x = rect.x + 1;
    const int y = (2 * rect.y + rect.height - 1) / 2;
    // The test looks ahead of the step, so the last dot and its shadow stay inside: from x 0 and
    // width 20 the dots fall at 5, 9 and 13.
    while (x + 7 <= rect.x + rect.width - 1) {
      x += 4;
      dot(x, y);
    }
  } else {
    const int x = (2 * rect.x + rect.width - 1) / 2;
    int y = rect.y + 1;
    while (y + 8 <= rect.y + rect.height - 1) {
      y += 5;
      dot(x, y);
    }
  }
}

wxRect korDockArt::GlyphBox(const wxRect& button) {
  // Rounding goes to the glyph and both margins stay equal: a width of 16 gives margins of 5 and a
  // box of 6.
  const int dx = (button.width - button.width / 3) / 2;
  const int dy = (button.height - button.height / 3) / 2;
  return wxRect(button.x + dx, button.y + dy, button.width - 2 * dx, button.height - 2 * dy);
}

void korDockArt::DrawSmoothGlyph(wxDC& dc, wxRect box, const wxColour& colour, bool cross) {
  // An odd size has a middle pixel for the cross or the triangle's tip to centre on; a 6-pixel box
  // becomes 7 and is drawn at 14.
  if (box.width % 2 == 0) ++box.width;
  if (box.height % 2 == 0) ++box.height;
  const int W = box.width, H = box.height;
  wxBitmap big(2 * W, 2 * H, 24);
  {
    // The inner scope ends the memory DC before the bitmap is converted, since a bitmap still
    // selected into a DC must not be read.
    wxMemoryDC mdc(big);
    mdc.SetBackground(*wxBLACK_BRUSH);
    mdc.Clear();
    if (cross) {
      mdc.SetPen(wxPen(colour, 3));
      mdc.DrawLine(0, 0, 2 * W, 2 * H);
      mdc.DrawLine(2 * W, 0, 0, 2 * H);
    } else {
      mdc.SetPen(wxPen(colour, 1));
      mdc.SetBrush(wxBrush(colour));
      const wxPoint triangle[] = {wxPoint(0, H), wxPoint(2 * W, 0), wxPoint(2 * W, 2 * H)};
      mdc.DrawPolygon(3, triangle, 0, 0, wxODDEVEN_RULE);
    }
  }
  wxImage image = big.ConvertToImage();
  // The mask stays with the image through the rescale, so what is still pure black drops out,
  // while edge pixels keep a blend of the glyph colour and black.
  image.SetMaskColour(0, 0, 0);
  image.Rescale(W, H, wxIMAGE_QUALITY_HIGH);
  const wxBitmap glyph(image, -1, 1.0);
  dc.DrawBitmap(glyph, box.x, box.y, true);
}

void korDockArt::DrawPaneButton(wxDC& dc, wxWindow* window, int button, int buttonState, const wxRect& rect,
                                wxAuiPaneInfo& pane) {
  if (Classic()) return AuiDockArt::DrawPaneButton(dc, window, button, buttonState, rect, pane);
  if (buttonState & (wxAUI_BUTTON_STATE_HOVER | wxAUI_BUTTON_STATE_PRESSED)) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    // Hover wins when both state bits are set.
    dc.SetBrush(wxBrush(wxCol((buttonState & wxAUI_BUTTON_STATE_HOVER) ? property_.captionButtonHover
                                                                        : property_.captionButtonPressed)));
    dc.DrawRectangle(rect.x + 1, rect.y + 1, rect.width - 2, rect.height - 2);
  }
  const wxRect box = GlyphBox(rect);
  const wxColour glyph = wxCol(property_.captionButton);
  switch (button) {
    case kor::AUI_BUTTON_CLOSE:
      DrawSmoothGlyph(dc, box, glyph, true);
      break;
    case kor::AUI_BUTTON_PIN:
      dc.SetPen(wxPen(glyph, 1));
      dc.SetBrush(wxBrush(glyph));
      DrawSmoothGlyph(dc, box, glyph, false);
      break;
    case kor::AUI_BUTTON_MAXIMIZE_RESTORE:
      dc.SetPen(wxPen(glyph, 1));
      dc.SetBrush(*wxTRANSPARENT_BRUSH);
      dc.DrawRectangle(box.x - 1, box.y - 1, box.width, box.height);
      dc.DrawRectangle(box.x + 1, box.y + 1, box.width, box.height);
      break;
    default:
      break;
  }
}

}  // namespace korThemes
