// A user at the X server for the progress-dialog tests: waits for the dialog of a title, takes
// a screenshot, writes the time of the click and presses Cancel (bottom right of the dialog).
#pragma once

#include <fstream>
#include <string>

#include "ProgressCancelScript.h"

// Writes the script to `dir`/user.sh and returns the command line that runs it.
inline std::string ProgressCancelUser(const std::string& dir, const std::string& title, const std::string& shot) {
  const std::string script = dir + "/user.sh";
  std::ofstream(script) << qmtest::ProgressCancelScript(title, shot, 200, "date +%s.%N > '" + dir + "/clicked'\n");
  return "bash '" + script + "'";
}
