// Ends a GUI program cleanly on SIGTERM and SIGINT, as if the user quit.
#pragma once

#include <functional>

namespace kor {
// Installs the handlers; they run on the GUI thread and close every top-level window.
void InstallQuitOnTerminate();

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
