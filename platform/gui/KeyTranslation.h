// The character of a key without any modifier, Shift included, in the current keyboard layout:
// key shortcuts name the unshifted key (Shift+2 is a shortcut on the key "2").
#pragma once
#include <wx/event.h>
#include <wx/unichar.h>

namespace platform {

// The character that the key with this hardware key code types with no modifier in layout
// group `group` of the keyboard map; 0 when the key types no character.
wxUniChar KeyCodeCharacter(unsigned hardwareKeycode, int group);
// The keyboard's active layout group (0 when the display cannot tell).
int CurrentKeyboardGroup();
// The unmodified character of the event's key in the active layout. Delete and keys without a
// character (arrows, function keys) give the event's own Unicode key back.
wxUniChar KeyCharIgnoringModifiers(const wxKeyEvent& event);

}  // namespace platform
