// Theme colours for a window's own GTK scroll bars: a CSS provider on each scroll bar widget
// draws the trough, the slider and the hovered slider in opaque theme colours, the slider 4 px
// in from the sides of a 15 px bar with corners of radius 2.
#pragma once
#include <wx/colour.h>
#include <wx/window.h>

#include <string>

typedef struct _GtkWidget GtkWidget;

namespace kor {

// Themes the window's vertical or horizontal scroll bar (wxVERTICAL or wxHORIZONTAL); the window
// may also be a scroll bar control of that orientation. With `themed` false, or without all
// three colours, the scroll bar returns to the platform's look; the colours last given stay
// stored. The alpha of the colours is ignored. Windows without such a scroll bar are left alone.
// Same signature as korThemes::ScrollBarThemeHook.
void SetScrollBarThemeColors(wxWindow* window, int orientation, bool themed, const wxColour& knob,
                             const wxColour& knobHighlighted, const wxColour& background);

// The GTK scroll bar widget behind the window's scroll bar of that orientation, or null.
GtkWidget* ScrollBarWidget(wxWindow* window, int orientation);
// True while the scroll bar draws in theme colours.
bool IsScrollBarThemed(wxWindow* window, int orientation);

// The style sheet for the three colours (exposed for tests).
std::string ScrollBarCss(const wxColour& knob, const wxColour& knobHighlighted, const wxColour& background);

}  // namespace kor
