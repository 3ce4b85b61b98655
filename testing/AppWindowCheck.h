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
}  // namespace qmtest
