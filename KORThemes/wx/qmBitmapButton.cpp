// The plain bitmap button (see qmBitmapButton.h).
#include "qmBitmapButton.h"

#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "ThemeColorsWx.h"
#include "WidgetCss.h"
#include "korButton.h"

// Paints a native bitmap button by its own code: Create hooks CommonPaint into the widget's
// painting, and CommonPaint draws a face coloured by state, then the bitmap centred on it. The
// greyed image is computed in Create and again in DoSetBitmap, then kept in disabled_, so painting
// only has to pick an image. A default-constructed button needs Create before use.
wxIMPLEMENT_DYNAMIC_CLASS(qmBitmapButton, wxBitmapButton);

qmBitmapButton::qmBitmapButton() = default;

qmBitmapButton::qmBitmapButton(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxPoint& pos,
                               const wxSize& size, long style, const wxValidator& validator, const wxString& name) {
  Create(parent, id, bitmap, pos, size, style, validator, name);
}

bool qmBitmapButton::Create(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxPoint& pos,
                            const wxSize& size, long style, const wxValidator& validator, const wxString& name) {
  const bool created = wxBitmapButton::Create(parent, id, bitmap, pos, size, style, validator, name);
  disabled_ = GetDisabledBitmap(bitmap, 128);
  if (created) korThemes::PaintNativeWidgetWith(this, [this](wxDC& dc) { CommonPaint(dc); });
  return created;
}

wxBitmap qmBitmapButton::GetDisabledBitmap(const wxBitmap& bitmap, int brightness) {
  if (!bitmap.IsOk()) return wxBitmap();
  // With brightness 128 the channels move towards mid grey: 0 becomes about 77 and 255 about 179.
  const wxImage image = bitmap.ConvertToImage().ConvertToDisabled(static_cast<unsigned char>(brightness));
  const double scale = bitmap.GetScaleFactor() > 0 ? bitmap.GetScaleFactor() : 1.0;
  return wxBitmap(image, -1, scale);  // the image's mask becomes the bitmap's
}

void qmBitmapButton::DoSetBitmap(const wxBitmapBundle& bitmap, State which) {
  wxBitmapButton::DoSetBitmap(bitmap, which);
  // Bitmaps for the other states leave disabled_ alone, since it derives from the normal one.
  if (which == State_Normal) disabled_ = GetDisabledBitmap(bitmap.GetBitmapFor(this), 128);
}

bool qmBitmapButton::IsPressed() { return korThemes::isHighlighted(GetHandle()); }

void qmBitmapButton::CommonPaint(wxDC& dc, const wxRect* given) {
  const wxBitmap bitmap = !IsEnabled() && disabled_.IsOk() ? disabled_ : GetBitmapLabel();
  wxRect rect = given ? *given : korThemes::korButton::GetButtonPaintRect(this);
  if (!given) rect.Inflate(-2, -2);
  if (!IsEnabled())
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT)));
  else if (IsPressed())
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT)));
  else
    dc.SetBrush(*wxWHITE_BRUSH);
  dc.SetPen(*wxLIGHT_GREY_PEN);
  dc.DrawRoundedRectangle(rect, 4.0);
  if (!bitmap.IsOk()) return;
  const double scale = bitmap.GetScaleFactor() > 0 ? bitmap.GetScaleFactor() : 1.0;
  // Pixel sizes are divided by the scale factor because the dc works in logical units. With rect.x
  // 2, rect.width 20 and a 32-pixel bitmap at scale 2, (4 + 20 - 1) / 2 is 11, minus 8 gives x =
  // 3.
  const int x = static_cast<int>((2 * rect.x + rect.width - 1) / 2 - 0.5 * (bitmap.GetWidth() / scale));
  const int y = static_cast<int>((2 * rect.y + rect.height - 1) / 2 - 0.5 * (bitmap.GetHeight() / scale));
  dc.DrawBitmap(bitmap, x, y, true);
}
