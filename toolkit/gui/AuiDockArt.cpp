// The docking manager's dock art (see AuiDockArt.h).
#include "AuiDockArt.h"

#include <algorithm>

#include <wx/control.h>
#include <wx/dc.h>
#include <wx/image.h>

namespace kor {

// Extends the toolkit's default dock art with hover images, a custom caption button and the
// drawing of auto-hide panes. InitExtraBitmaps derives the extra images from the active ones, at
// construction and again after each colour change, while SetBitmap replaces single images. For
// drawing, ButtonBitmap chooses the image and DrawPaneButton lends it to the base class, which
// does the painting. The button size that SetBitmap raises also decides how much caption text fits
// beside the buttons.
AuiDockArt::AuiDockArt() { InitExtraBitmaps(); }

wxAuiDockArt* AuiDockArt::Clone() { return new AuiDockArt(*this); }

wxBitmap AuiDockArt::CustomButtonImage() {
  // Rows of the triangle, top to bottom: the filled span of each row with slightly darker
  // ends, so that the slopes look smooth.
  wxImage image(10, 8);
  image.InitAlpha();
  // Every pixel starts out transparent, so that what the triangle leaves unfilled lets the caption
  // show through.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) {
      image.SetRGB(x, y, 255, 255, 255);
      image.SetAlpha(x, y, 0);
    }
  for (int y = 1; y < 7; ++y) {
    // Integer division widens the span downwards: y = 2 gives half 1 and columns 4 to 5, y = 3
    // gives half 3 and columns 2 to 7. At y = 1 half is 0, so left (5) passes right (4) and the
    // row stays empty.
    const int half = y * 5 / 6 + (y > 2 ? 1 : 0);
    const int left = 5 - half, right = 4 + half;
    // At y = 6 the span is -1 to 10. The clamp keeps it inside the image, and as neither end is
    // reached, that row has no darker pixels.
    for (int x = std::max(0, left); x <= std::min(9, right); ++x) {
      const bool edge = x == left || x == right;
      const unsigned char shade = edge ? static_cast<unsigned char>(0xDE + y * 4) : 0xFF;
      image.SetRGB(x, y, shade, shade, shade);
      image.SetAlpha(x, y, 255);
    }
  }
  return wxBitmap(image);
}

void AuiDockArt::InitExtraBitmaps() {
  // The two flags protect hover images given through SetBitmap; without them a colour change would
  // replace them with the active image.
  if (!m_hoverCloseSet) m_hoverCloseBitmap = m_activeCloseBitmap;
  if (!m_hoverPinSet) m_hoverPinBitmap = m_activePinBitmap;
  m_hoverMaximizeBitmap = m_activeMaximizeBitmap;
  m_hoverRestoreBitmap = m_activeRestoreBitmap;
  // Made when there is no custom image yet, so a later colour change keeps one that was set.
  if (!m_activeCustomBitmap.IsOk()) {
    m_inactiveCustomBitmap = wxBitmapBundle(CustomButtonImage());
    m_activeCustomBitmap = m_inactiveCustomBitmap;
    m_hoverCustomBitmap = m_activeCustomBitmap;
  }
}

void AuiDockArt::SetColour(int id, const wxColour& colour) {
  wxAuiDefaultDockArt::SetColour(id, colour);
  InitExtraBitmaps();  // the toolkit remade the active images from the new colours
}

void AuiDockArt::SetBitmap(int button, const wxBitmap& bitmap, int state) {
  if (bitmap.IsOk()) {
    const double side = std::max(bitmap.GetLogicalWidth(), bitmap.GetLogicalHeight());
    // The size can grow but not shrink: at 14, a 16 by 12 image raises it to 16 and a 10 by 10 one
    // leaves it alone.
    m_buttonSize = std::max(m_buttonSize, static_cast<int>(side));
  }
  wxBitmapBundle *active = nullptr, *inactive = nullptr, *hover = nullptr;
  switch (button) {
    case AUI_BUTTON_CLOSE:
      active = &m_activeCloseBitmap, inactive = &m_inactiveCloseBitmap, hover = &m_hoverCloseBitmap;
      break;
    case AUI_BUTTON_PIN:
      active = &m_activePinBitmap, inactive = &m_inactivePinBitmap, hover = &m_hoverPinBitmap;
      break;
    case AUI_BUTTON_CUSTOM1:
      active = &m_activeCustomBitmap, inactive = &m_inactiveCustomBitmap, hover = &m_hoverCustomBitmap;
      break;
    // Other kinds, maximize and restore among them, keep their images.
    default:
      return;
  }
  if (state == 0) {
    *active = wxBitmapBundle(bitmap);
  } else if (state == 1) {
    *inactive = wxBitmapBundle(bitmap);
  } else {
    *hover = wxBitmapBundle(bitmap);
    // Tells InitExtraBitmaps to leave this image alone from now on.
    if (button == AUI_BUTTON_CLOSE) m_hoverCloseSet = true;
    if (button == AUI_BUTTON_PIN) m_hoverPinSet = true;
  }
}

const wxBitmapBundle& AuiDockArt::ButtonBitmap(int button, int buttonState, const wxAuiPaneInfo& pane) const {
  const bool hover = buttonState == wxAUI_BUTTON_STATE_HOVER;
  const bool active = pane.HasFlag(wxAuiPaneInfo::optionActive);
  // The spelled-out return type matters: without it the lambda would return a copy, and the
  // function a reference to a dead temporary. Hover wins over active; a pressed button gets the
  // active or inactive image.
  auto pick = [&](const wxBitmapBundle& a, const wxBitmapBundle& i, const wxBitmapBundle& h) -> const wxBitmapBundle& {
    return hover ? h : active ? a : i;
  };
  switch (button) {
    case AUI_BUTTON_MAXIMIZE_RESTORE:
      return pane.IsMaximized() ? pick(m_activeRestoreBitmap, m_inactiveRestoreBitmap, m_hoverRestoreBitmap)
                                : pick(m_activeMaximizeBitmap, m_inactiveMaximizeBitmap, m_hoverMaximizeBitmap);
    case AUI_BUTTON_PIN:
      return pick(m_activePinBitmap, m_inactivePinBitmap, m_hoverPinBitmap);
    case AUI_BUTTON_CUSTOM1:
      return pick(m_activeCustomBitmap, m_inactiveCustomBitmap, m_hoverCustomBitmap);
    default:
      return pick(m_activeCloseBitmap, m_inactiveCloseBitmap, m_hoverCloseBitmap);
  }
}

void AuiDockArt::DrawPaneButton(wxDC& dc, wxWindow* window, int button, int buttonState, const wxRect& rect,
                                wxAuiPaneInfo& pane) {
  // The toolkit places, offsets and backs the image; we choose it. Its image pair for the
  // kind is lent the chosen image for the call. The custom button borrows the close pair.
  const wxBitmapBundle chosen = ButtonBitmap(button, buttonState, pane);
  wxBitmapBundle *active, *inactive;
  int drawn = button;
  switch (button) {
    case AUI_BUTTON_MAXIMIZE_RESTORE:
      // The pair must match the pane's state, because the toolkit picks between maximize and
      // restore images by the same test.
      active = pane.IsMaximized() ? &m_activeRestoreBitmap : &m_activeMaximizeBitmap;
      inactive = pane.IsMaximized() ? &m_inactiveRestoreBitmap : &m_inactiveMaximizeBitmap;
      break;
    case AUI_BUTTON_PIN:
      active = &m_activePinBitmap, inactive = &m_inactivePinBitmap;
      break;
    default:
      active = &m_activeCloseBitmap, inactive = &m_inactiveCloseBitmap;
      drawn = AUI_BUTTON_CLOSE;
      break;
  }
  // These are copies, as `chosen` is: ButtonBitmap returns a reference to a member that may be one
  // of the two overwritten next. Both are replaced, so the toolkit draws the chosen image whether
  // or not the pane is active.
  const wxBitmapBundle keptActive = *active, keptInactive = *inactive;
  *active = chosen;
  *inactive = chosen;
  wxAuiDefaultDockArt::DrawPaneButton(dc, window, drawn, buttonState, rect, pane);
  *active = keptActive;
  *inactive = keptInactive;
}

// With a button size of 16, a caption 200 wide with close and pin buttons leaves 200 - 5 - 32 =
// 163. A narrow caption can give a negative width, which DrawCaption raises to 0.
int AuiDockArt::CaptionTextWidth(const wxRect& rect, const wxAuiPaneInfo& pane) const {
  int width = rect.width - 5;
  if (pane.HasCloseButton()) width -= m_buttonSize;
  if (pane.HasPinButton()) width -= m_buttonSize;
  if (pane.HasMaximizeButton()) width -= m_buttonSize;
  if (pane.HasFlag(wxAuiPaneInfo::buttonCustom1)) width -= m_buttonSize;
  return width;
}

void AuiDockArt::DrawCaption(wxDC& dc, wxWindow* window, const wxString& text, const wxRect& rect,
                             wxAuiPaneInfo& pane) {
  if (!pane.HasFlag(wxAuiPaneInfo::buttonCustom1)) {
    wxAuiDefaultDockArt::DrawCaption(dc, window, text, rect, pane);
    return;
  }
  // The toolkit leaves no room for the custom button: hand it a text already short enough.
  dc.SetFont(m_captionFont);
  int width = CaptionTextWidth(rect, pane);
  // An icon takes its own width and a small gap from the text. Ellipsize then measures with the
  // font set on `dc` above, so that font must already be the caption's.
  if (pane.icon.IsOk() && window) width -= pane.icon.GetBitmapFor(window).GetLogicalWidth() + window->FromDIP(3);
  const wxString shortened = wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, std::max(0, width));
  wxAuiDefaultDockArt::DrawCaption(dc, window, shortened, rect, pane);
}

void AuiDockArt::DrawAutoHidePane(wxDC& dc, wxWindow* window, const wxRect& rect, wxAuiPaneInfo& pane) {
  const int c = GetMetric(wxAUI_DOCKART_CAPTION_SIZE);
  const int b = GetMetric(wxAUI_DOCKART_PANE_BUTTON_SIZE);
  const wxRect caption(rect.x, rect.y, rect.width, c);
  // The caption goes first, as its background would cover buttons drawn before it.
  DrawCaption(dc, window, pane.caption, caption, pane);
  DrawBorder(dc, window, caption, pane);
  // The body gets its own border below the caption: a pane 100 high with a caption of 17 leaves
  // 83.
  DrawBorder(dc, window, wxRect(rect.x, rect.y + c, rect.width, rect.height - c), pane);
  DrawPaneButton(dc, window, AUI_BUTTON_CLOSE, wxAUI_BUTTON_STATE_NORMAL, wxRect(rect.width - b, rect.y, b, c), pane);
  DrawPaneButton(dc, window, AUI_BUTTON_PIN, wxAUI_BUTTON_STATE_NORMAL, wxRect(rect.width - 2 * b, rect.y, b, c),
                 pane);
}

}  // namespace kor
