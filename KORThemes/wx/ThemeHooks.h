// Where themed controls hand colours to drawing that the toolkit extensions own: the
// window's own scroll bars. The extension library installs the hook; without it scroll bars
// keep the platform's look.
#pragma once
#include <wx/colour.h>
#include <wx/window.h>

#include "Color.h"
#include "ThemableControl.h"
#include "ThemeProperty.h"

namespace korThemes {

// The wxEVT_DESTROY step of every themed window: when the event is about the window itself it
// leaves the registry at once; the event always travels on.
void LeaveRegistryOnDestroy(wxWindow* window, ThemableControl* control, wxWindowDestroyEvent& event);

// Themes one of a window's own scroll bars (wxVERTICAL or wxHORIZONTAL).
using ScrollBarThemeHook = void (*)(wxWindow* window, int orientation, bool themed, const wxColour& knob,
                                    const wxColour& knobHighlighted, const wxColour& background);
void SetScrollBarThemeHook(ScrollBarThemeHook hook);
ScrollBarThemeHook GetScrollBarThemeHook();

// The vertical, then the horizontal scroll bar of the window, with the reader's knob colours
// and the given track colour; a bar hidden at the time (nothing to scroll yet) is themed too.
void ThemeOwnScrollBars(wxWindow* window, const ThemePropertyScrollBar& reader, const Color& background);

}  // namespace korThemes
