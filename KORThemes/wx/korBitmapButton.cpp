// The themed bitmap button (see korBitmapButton.h).
#include "korBitmapButton.h"

#include <wx/dcclient.h>

#include "ThemeColorsWx.h"
#include "WidgetCss.h"
#include "korButton.h"

#include "ThemeHooks.h"

namespace korThemes {

wxIMPLEMENT_DYNAMIC_CLASS(korBitmapButton, wxBitmapButton);

wxBEGIN_EVENT_TABLE(korBitmapButton, wxBitmapButton)
  EVT_PAINT(korBitmapButton::OnPaint)
  EVT_WINDOW_DESTROY(korBitmapButton::OnWindowDestroy)
wxEND_EVENT_TABLE()

korBitmapButton::korBitmapButton() : ThemableControl(0), property_(0) {}

korBitmapButton::korBitmapButton(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxPoint& pos,
                                 const wxSize& size, long style)
    : korBitmapButton(0, parent, id, wxPoint(0, 0), bitmap, pos, size, style) {}

korBitmapButton::korBitmapButton(wxWindow* parent, wxWindowID id, const wxPoint& offset, const wxBitmap& bitmap,
                                 const wxPoint& pos, const wxSize& size, long style)
    : korBitmapButton(0, parent, id, offset, bitmap, pos, size, style) {}

korBitmapButton::korBitmapButton(int context, wxWindow* parent, wxWindowID id, const wxPoint& offset,
                                 const wxBitmap& bitmap, const wxPoint& pos, const wxSize& size, long style)
    : wxBitmapButton(parent, id, bitmap, pos, size, style, wxDefaultValidator, "button"),
      ThemableControl(context),
      bitmapOffset(offset),
      property_(context) {
  PaintNativeWidgetWith(this, [this](wxDC& dc) { CommonPaint(dc); });
}

wxPoint korBitmapButton::BitmapPosition(const wxRect& rect, double logicalWidth, double logicalHeight,
                                        const wxPoint& offset) {
  const int halfX = (2 * rect.x + rect.width - 1) / 2;
  const int halfY = (2 * rect.y + rect.height - 1) / 2;
  return wxPoint(static_cast<int>(halfX - logicalWidth * 0.5 + offset.x),
                 static_cast<int>(halfY - logicalHeight * 0.5 + offset.y));
}

void korBitmapButton::CommonPaint(wxDC& dc) {
  const wxRect rect = korButton::GetButtonPaintRect(this);
  const Color panel = GetParentPanelBgColor(this);
  korButton::DrawBackground(panel, property_, dc, rect, BUTTON_NORMAL, BUTTON_PART_FILL);
  const wxBitmap bitmap = GetBitmapLabel();
  if (bitmap.IsOk()) {
    const double scale = bitmap.GetScaleFactor() > 0 ? bitmap.GetScaleFactor() : 1.0;
    const double w = bitmap.GetWidth() / scale, h = bitmap.GetHeight() / scale;
    if (w > 0 && h > 0) dc.DrawBitmap(bitmap, BitmapPosition(rect, w, h, bitmapOffset), true);
  }
  korButton::DrawBackground(panel, property_, dc, rect, BUTTON_NORMAL, BUTTON_PART_BORDER);
}

void korBitmapButton::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  CommonPaint(dc);
}

void korBitmapButton::OnWindowDestroy(wxWindowDestroyEvent& event) { LeaveRegistryOnDestroy(this, this, event); }

}  // namespace korThemes
