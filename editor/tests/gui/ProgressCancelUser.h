// A user at the X server for the progress-dialog tests: waits for the dialog of a title, takes
// a screenshot, writes the time of the click and presses Cancel (bottom right of the dialog).
#pragma once

#include <fstream>
#include <string>

// Writes the script to `dir`/user.sh and returns the command line that runs it.
inline std::string ProgressCancelUser(const std::string& dir, const std::string& title, const std::string& shot) {
  const std::string script = dir + "/user.sh";
  std::ofstream(script) << "for i in $(seq 200); do\n"
                           "  w=$(xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null | head -1)\n"
                           "  [ -n \"$w\" ] && break; sleep 0.1\n"
                           "done\n"
                           "[ -n \"$w\" ] || exit 1\n"
                           "sleep 0.7\n"
                           "import -window root '" + shot + "'\n"
                           "eval $(xdotool getwindowgeometry --shell \"$w\")\n"
                           "date +%s.%N > '" + dir + "/clicked'\n"
                           "xdotool mousemove $((X + WIDTH - 50)) $((Y + HEIGHT - 25)) click 1\n";
  return "bash '" + script + "'";
}
