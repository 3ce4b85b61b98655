// Bringing a top-level window in front of the user.
#pragma once
#include <wx/toplevel.h>

namespace platform {

// Raises a shown window and gives it the keyboard focus. The request carries the time of the
// user's last input to the program, or of the launch that started it, as the toolkit's Raise
// does; a program that has had neither yet (started from a terminal, no key or click so far)
// asks with the X server's current time instead, for which its own start is the user's last
// act: without a time a window manager that keeps new windows from taking the focus of the
// active one may refuse the request, and without a window manager the focus stays where it
// was. Nothing happens for a window that is not shown.
void PresentWindow(wxTopLevelWindow* window);

}  // namespace platform
