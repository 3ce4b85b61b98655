// Work that needs a top-level window where the window manager has put it.
#pragma once
#include <wx/toplevel.h>

#include <functional>

namespace platform {

// Calls `then` once, from the event loop, after the window is first drawn on the screen: by then
// the window manager has placed the new window and the toolkit knows its place and size (before
// that they are only what the program asked for). Nothing happens when the window is destroyed
// first.
void AfterFirstDraw(wxTopLevelWindow* window, std::function<void()> then);

}  // namespace platform
