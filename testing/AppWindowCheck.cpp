// Starts a program of the suite under the test display and checks its main window.
#include "AppWindowCheck.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "QmTest.h"

extern char** environ;

namespace qmtest {
AppWindowResult CheckAppWindow(const std::string& program, const std::string& title,
                               const std::string& screenshotPath) {
  AppWindowResult r;
  std::vector<char*> args = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, args.data(), environ) != 0) {
    r.message = "cannot start " + program;
    return r;
  }
  std::string wid;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < end) {
    RunResult s = Run({"xdotool", "search", "--all", "--onlyvisible", "--pid", std::to_string(pid), "--name",
                       "^" + title + "$"});
    if (s.exitCode == 0 && !s.out.empty()) {
      wid = s.out.substr(0, s.out.find('\n'));
      break;
    }
    int status;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      r.message = "program ended before showing its window";
      return r;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  r.windowFound = !wid.empty();
  if (r.windowFound) {
    RunResult shot = Run({"import", "-window", wid, screenshotPath});
    struct stat st;
    r.screenshotTaken = shot.exitCode == 0 && ::stat(screenshotPath.c_str(), &st) == 0 && st.st_size > 0;
    if (!r.screenshotTaken) r.message = "screenshot failed: " + shot.err;
  } else {
    r.message = "window not found";
  }
  kill(pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid) {
      r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      if (WIFSIGNALED(status)) r.message += " (ended by signal " + std::to_string(WTERMSIG(status)) + ")";
      return r;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  r.message += " (did not end after SIGTERM)";
  return r;
}

std::string RunUnderWindowManager(const std::string& program, const std::string& title,
                                  const std::string& home, const std::string& steps) {
  for (const char* tool : {"xvfb-run", "xdotool", "openbox", "wmctrl"})
    if (!HaveProgram(tool)) return "";
  const std::string script = R"(
prog="$1"; title="$2"; home="$3"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_STATE_HOME="$home/.local/state" XDG_DATA_HOME="$home/.local/share"
openbox --sm-disable >/dev/null 2>&1 & wm=$!
for i in $(seq 100); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.1; done
start() {
  "$prog" "$@" >/dev/null 2>&1 & pid=$!
  wid=
  for i in $(seq 300); do
    wid=$(xdotool search --all --onlyvisible --pid $pid --name "^$title\$" 2>/dev/null | head -1)
    [ -n "$wid" ] && break
    sleep 0.2
  done
  sleep 1
}
stop() { kill $pid; wait $pid; echo "exit=$?"; }
state() { grep -rh '^State=' "$home/.config"; }
maximise() {
  wmctrl -i -r "$wid" -b add,maximized_vert,maximized_horz
  for i in $(seq 50); do
    xdotool getwindowgeometry "$wid" | grep -q 'Geometry: 1280x' && break
    sleep 0.1
  done
  xdotool getwindowgeometry "$wid" | grep -q 'Geometry: 1280x' && echo maximised || echo "not maximised"
}
)" + steps + "\nkill $wm\n";
  return Run({"xvfb-run", "-a", "-s", "-screen 0 1280x800x24 -noreset", "sh", "-c", script, "sh", program, title, home})
      .out;
}

const char* const kWindowStackingScript = R"PY(
import ctypes, ctypes.util
x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
P = ctypes.POINTER
x.XGetWindowProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
                                 ctypes.c_int, ctypes.c_ulong, P(ctypes.c_ulong), P(ctypes.c_int),
                                 P(ctypes.c_ulong), P(ctypes.c_ulong), P(ctypes.c_void_p)]
x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, P(ctypes.c_char_p)]
d = x.XOpenDisplay(None)
t, f, n, a, p = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
x.XGetWindowProperty(d, x.XDefaultRootWindow(d), x.XInternAtom(d, b"_NET_CLIENT_LIST_STACKING", 0), 0, 1024, 0, 0,
                     ctypes.byref(t), ctypes.byref(f), ctypes.byref(n), ctypes.byref(a), ctypes.byref(p))
ids = ctypes.cast(p, P(ctypes.c_ulong))
names = []
for i in range(n.value):
    s = ctypes.c_char_p()
    x.XFetchName(d, ids[i], ctypes.byref(s))
    names.append((s.value or b"").decode())
print("stack: " + " < ".join(names))
)PY";
}  // namespace qmtest
