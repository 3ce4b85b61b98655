// Keys the window's commands are bound to, taken before an embedded web engine's view sees them.
// The web view hands every key to its page first and gives an unhandled one back only once the
// page has answered, after the keys typed meanwhile: a window command then runs late, after the
// Control key of its chord was released (Control+Tab no longer makes the document it reached the
// most recent one). With this on, a key bound in the accelerator tables of the view's windows
// (the view's own up to its top-level window) runs that command at once, as it does from any
// other control of the window; every other key (typing, arrows, Tab, Return) goes to the page.
#pragma once
#include <wx/event.h>
#include <wx/window.h>

namespace platform {

// The toolkit's key event for a native key press (key code, modifiers); false for a key the
// toolkit has no code for.
bool KeyEventOfNative(const void* gdkEventKey, wxKeyEvent& event);

// The command of the first accelerator table from `window` up to its top-level window that binds
// the key; -1 when none does. The window whose table binds it goes to `owner` when given.
int WindowCommandOfKey(wxWindow* window, const wxKeyEvent& event, wxWindow** owner = nullptr);

// Commands a page keeps: `keep(command)` true leaves the key to the page.
using KeepKeyForPage = bool (*)(int command);

// Takes the window keys before the native widget `native` of `view` (the web engine's own view
// inside it) sees them; false when there is no native widget.
bool TakeWindowKeysFirst(wxWindow* view, void* native, KeepKeyForPage keep);

// Gives the keyboard focus to the native widget `native` of `view` itself: the toolkit's focus
// goes to the window that holds it, where the web engine's view never sees the keys.
void FocusNativeView(wxWindow* view, void* native);

}  // namespace platform
