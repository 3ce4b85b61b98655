// Starts a program of the suite under the test display, waits for its main window, takes a
// screenshot and ends it with SIGTERM, expecting a clean exit.
#pragma once
#include <string>

namespace qmtest {
struct AppWindowResult {
  bool windowFound = false;
  bool screenshotTaken = false;
  int exitCode = -1;       // of the program after SIGTERM
  std::string message;     // what went wrong
};
AppWindowResult CheckAppWindow(const std::string& program, const std::string& title,
                               const std::string& screenshotPath);

// Runs `steps` (shell text) on a display of its own, 1280 x 800, managed by openbox, with HOME and
// the XDG folders in `home`. The steps may call `start` (starts the program with the arguments
// given to it and sets $wid to its visible window titled `title`), `stop` (SIGTERM, prints
// "exit=CODE"), `maximise` (asks the window manager to maximise $wid and prints "maximised" once
// the window fills the screen's width) and `state` (prints the stored "State=" lines). Returns
// what they printed; empty when xvfb-run, xdotool, openbox or wmctrl is missing.
std::string RunUnderWindowManager(const std::string& program, const std::string& title,
                                  const std::string& home, const std::string& steps);
// Prints the window manager's stacking of its windows, bottom first, by their titles
// ("stack: A < B"); X11 through ctypes, as no tool of the test display reads that list.
// Run with python3 on the display.
extern const char* const kWindowStackingScript;
}  // namespace qmtest
