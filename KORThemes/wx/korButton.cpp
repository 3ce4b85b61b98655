// Painting of themed buttons (see korButton.h).
#include "korButton.h"

#include "ThemeColorsCore.h"
#include "ThemeColorsWx.h"

namespace korThemes {

wxRect korButton::GetButtonPaintRect(wxAnyButton* button) {
  const wxPoint origin = button->GetClientAreaOrigin();
  const wxSize size = button->GetClientSize();
  return wxRect(-origin.x, -origin.y, size.x + 2 * origin.x, size.y + 3 * origin.y);
}

void korButton::DrawBackground(const Color& parentBackground, const ThemePropertyButton& property, wxDC& dc,
                               const wxRect& rect, int state, int parts) {
  Gradient face;
  Color border;
  if (state & BUTTON_DISABLED) {
    face = Gradient(GetDisabledColor(parentBackground, property.background.start),
                    GetDisabledColor(parentBackground, property.background.finish));
    border = property.border;
  } else if (state & BUTTON_PRESSED) {
    face = property.backgroundChecked;
    border = property.borderClicked;
  } else {
    face = property.background;
    border = property.border;
  }
  if (parts & BUTTON_PART_FILL) dc.GradientFillLinear(rect, wxCol(face.start), wxCol(face.finish), wxNORTH);
  if (parts & BUTTON_PART_BORDER) {
    dc.SetPen(wxPen(wxCol(border), 1, wxPENSTYLE_SOLID));
    const int right = rect.x + rect.width - 1, bottom = rect.y + rect.height - 1;
    dc.DrawLine(rect.x, rect.y, rect.x + rect.width, rect.y);
    dc.DrawLine(rect.x, rect.y, rect.x, rect.y + rect.height);
    dc.DrawLine(right, bottom, right, rect.y);
    dc.DrawLine(right, bottom, rect.x, bottom);
  }
}

}  // namespace korThemes
