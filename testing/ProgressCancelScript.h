// A user outside the event loop for progress-dialog tests: a shell script that waits for the
// dialog's window by its title, photographs the screen once the dialog has stood 0.7 s, runs
// `beforeClick` (shell lines, may be empty) and clicks Cancel at the dialog's lower right.
#pragma once

#include <string>

namespace qmtest {

inline std::string ProgressCancelScript(const std::string& title, const std::string& shot, int tries,
                                        const std::string& beforeClick = "") {
  return "for i in $(seq " + std::to_string(tries) + "); do\n"
         "  w=$(xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null | head -1)\n"
         "  [ -n \"$w\" ] && break; sleep 0.1\n"
         "done\n"
         "[ -n \"$w\" ] || exit 1\n"
         "sleep 0.7\n"
         "import -window root '" + shot + "'\n"
         "eval $(xdotool getwindowgeometry --shell \"$w\")\n" +
         beforeClick +
         "xdotool mousemove $((X + WIDTH - 50)) $((Y + HEIGHT - 25)) click 1\n";
}

}  // namespace qmtest
