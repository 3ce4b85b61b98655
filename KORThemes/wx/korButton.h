// Painting of themed buttons: the rectangle a button paints in and its face and border by
// render state. Shared by every themed button class.
#pragma once
#include <wx/anybutton.h>
#include <wx/dc.h>

#include "Color.h"
#include "ThemeProperty.h"

namespace korThemes {

// Flags of a button's drawing state: 0 normal, 1 pressed (or switched on), 2 disabled.
enum ButtonRenderState { BUTTON_NORMAL = 0, BUTTON_PRESSED = 1, BUTTON_DISABLED = 2 };
// Which parts DrawBackground paints.
enum { BUTTON_PART_FILL = 1, BUTTON_PART_BORDER = 2 };

class korButton {
 public:
  // x = -ox, y = -oy, width = w + 2·ox, height = h + 3·oy for the client origin (ox, oy) and
  // client size (w, h).
  static wxRect GetButtonPaintRect(wxAnyButton* button);
  // The face (gradient, start at the bottom) and the border for the state; a disabled face
  // is blended towards the parent's background.
  static void DrawBackground(const Color& parentBackground, const ThemePropertyButton& property, wxDC& dc,
                             const wxRect& rect, int state, int parts);
};

}  // namespace korThemes
