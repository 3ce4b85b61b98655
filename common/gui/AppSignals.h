// Ends a GUI program cleanly on SIGTERM and SIGINT, as if the user quit.
#pragma once

#include <functional>

namespace kor {
// Installs the handlers; they run on the GUI thread and close every top-level window.
void InstallQuitOnTerminate();

// Has `handler` called on the main thread, from whichever event loop runs (a dialog's or a
// native box's included), after `signal` (below 64) came. The handler in the signal's own
// context only notes the signal and wakes the loop once, safely on any thread and however
// often the signal comes: comings before the loop takes them make one call, a coming during
// the call makes one more after it. SIG_DFL or SIG_IGN puts that handling back. False for a
// signal that cannot be handled so.
bool SetMainLoopSignalHandler(int signal, void (*handler)(int));

// Starts keeping count of the modal dialogs that are open (a dialog's own loop or the toolkit's
// native message box); InstallQuitOnTerminate does it too. Idempotent.
void WatchModalDialogs();
// Whether the program runs at its main loop's own level: the main loop runs, it is not yielding,
// and no modal dialog is open. A window closed below that level would be destroyed while the
// code that showed the dialog (or yielded) still uses it and the dialog itself.
bool AtMainLoopLevel();
// Runs `quit` now when AtMainLoopLevel, else as soon as it is (looked at ten times a second).
// A request made while one waits replaces it: a signal sent twice quits once.
void QuitAtMainLoopLevel(std::function<void()> quit);
}  // namespace kor
