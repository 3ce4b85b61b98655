// Keeps key chords typed into a text field away from the window's menu accelerators. GTK offers
// a key to the window's accelerators after the focused field left it unhandled, whether or not
// the menu bar is enabled; a field switched on here ends those keys itself: chords with Control
// or Alt and the function keys. Keys the field handles, and Tab, Return and Escape, are untouched.
#pragma once
#include <wx/window.h>

namespace platform {

// Switches the stop on or off for the window's native widget; false when it has none.
bool StopAcceleratorKeys(wxWindow* window, bool on);

}  // namespace platform
