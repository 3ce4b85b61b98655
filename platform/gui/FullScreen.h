// Closing a top-level window that is in full screen: it leaves full screen first and closes
// once the window manager reports that it has.
#pragma once
#include <wx/toplevel.h>

#include <chrono>

namespace platform {

// Leaves full screen and sends the window a close request (Close(false)) when the window
// manager reports the window out of full screen, or after `wait` when no report comes (no
// window manager, or one that ignores the request). A window not in full screen gets the close
// request at once. Nothing happens when the window is destroyed in the meantime.
void CloseAfterLeavingFullScreen(wxTopLevelWindow* window,
                                 std::chrono::milliseconds wait = std::chrono::milliseconds(2000));

}  // namespace platform
