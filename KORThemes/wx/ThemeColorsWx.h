// Theme colours and fonts as toolkit values, the background behind a control, the disabled
// look and the fixed metrics of themed controls.
#pragma once
#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/window.h>

#include "Color.h"
#include "Font.h"
#include "Gradient.h"

namespace korThemes {

wxColour wxCol(const Color& colour);
Color FromWxCol(const wxColour& colour);
// An empty theme font gives the 12-point default face; stored face names are mapped to the
// fonts this platform has ("Lucida Grande" to the toolkit's GUI face, "Menlo" to Monospace).
wxFont GetWxFont(const Font& font);
// A one-pixel outline inside the rectangle; the pen stays selected, the brush is not touched.
void DrawRectangleOutline(wxDC& dc, const wxRect& rect, const wxColour& colour);

// The background colour of the nearest ancestor that is not an outline panel of a combo box
// or text field nor a themed static box (matched by their class names); black without one.
wxColour wxGetParentPanelBgColor(wxWindow* window);
Color GetParentPanelBgColor(wxWindow* window);

Color GetDisabledColor(wxWindow* window, const Color& colour);
Gradient GetDisabledGradient(wxWindow* window, const Gradient& gradient);

// The text whole when it is at most `maxWidth` wide in the context's font; otherwise the
// longest prefix that still fits with "..." appended ("..." alone when none does).
wxString ChopText(wxDC& dc, const wxString& text, int maxWidth);

int GetDefaultMargin();      // 4
int GetSmallButtonWidth();   // 26
int GetComboBoxHeight();     // 22

// Whether some display has a scale factor above 1.
bool isRetinaDisplayAttached();
// Whether a native widget (a GtkWidget*) is being pressed.
bool isHighlighted(void* control);

}  // namespace korThemes
