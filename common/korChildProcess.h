// Child processes that the editor starts and waits for by their own pid.
//
// The toolkit learns of a child's end through a SIGCHLD handler of its own; any library in the
// process that installs another handler (GLib's child watch does) takes those ends away, and a
// wait through the toolkit then never returns. These helpers never rely on a signal: a
// synchronous run waits for its pid, and a watched run is woken by a descriptor of its pid that
// the event loop watches (readable once it ended), or polled on a timer where there is none.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/evtloopsrc.h>
#include <wx/timer.h>

namespace kor {

struct ChildOptions {
  std::string cwd;           // working folder of the child; empty keeps ours
  bool newGroup = false;     // the child leads a process group of its own (a kill reaches its children)
  bool quiet = false;        // standard error (and output, unless stdoutFd is given) go to /dev/null
  int stdoutFd = -1;         // standard output goes to this descriptor (a pipe's end, say)
  bool stderrToStdout = false;  // with stdoutFd: standard error goes there too
  int stderrFd = -1;            // standard error goes to this descriptor (unless it joins stdout)
};

// Starts argv[0] (a path, or a name looked up on PATH) with the arguments that follow and this process's environment;
// standard input is /dev/null. Returns the child's pid, or -1 when it could not be started.
pid_t SpawnChild(const std::vector<std::string>& argv, const ChildOptions& options = {});

// A child's exit code, or -1 when a signal ended it (or it cannot be waited for).
int ChildExitCode(int waitStatus);

// Waits for the child to end; returns its exit code as ChildExitCode does.
int WaitForChild(pid_t pid);

// Starts and waits; -1 also when the program could not be started.
int RunAndWait(const std::vector<std::string>& argv, const ChildOptions& options = {});

// Starts a program that runs on by itself (another program of the suite, say) and reaps it when
// it ends, so that it never lingers as a zombie. The child's pid, or -1 when it did not start.
pid_t StartAndReap(const std::vector<std::string>& argv, const ChildOptions& options = {});

// Watches one started child from the event loop and calls `onEnd` with its exit code once,
// after it ended, from the application's queue rather than from inside the timer. The end is
// seen as it happens where the event loop can watch a descriptor of the pid; elsewhere a timer
// polls for it every `intervalMs`. The watch
// deletes itself after the call; Drop() before then ends it without a call (the child is left to
// the caller).
class ChildWatch : public wxTimer, private wxEventLoopSourceHandler {
 public:
  static ChildWatch* Start(pid_t pid, std::function<void(int exitCode)> onEnd, int intervalMs = 50);
  void Drop();
  void Notify() override;

 private:
  ChildWatch(pid_t pid, std::function<void(int)> onEnd) : pid_(pid), onEnd_(std::move(onEnd)) {}
  ~ChildWatch() override;
  void WatchPid();
  void StopWatchingPid();
  void OnReadWaiting() override { Notify(); }
  void OnWriteWaiting() override {}
  void OnExceptionWaiting() override { Notify(); }
  void Finish(int code);
  pid_t pid_;
  bool ended_ = false;
  int pidFd_ = -1;                       // readable once the child ended
  wxEventLoopSource* pidSource_ = nullptr;  // the event loop's watch of pidFd_
  std::function<void(int)> onEnd_;
};

}  // namespace kor
