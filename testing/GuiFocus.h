// Keyboard focus for GUI tests on a display without a window manager.
#pragma once

class wxTopLevelWindow;

namespace qmtest {
// Gives the window the display's input focus at the current server time. A toolkit request
// carries the time of this process's last event and is ignored by the server when another
// program on the display (one a test started) took the focus later.
void TakeInputFocus(wxTopLevelWindow* window);
}  // namespace qmtest
