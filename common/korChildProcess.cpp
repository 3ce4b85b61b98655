#include "korChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <wx/app.h>
#include <wx/evtloop.h>

extern char** environ;

namespace kor {

pid_t SpawnChild(const std::vector<std::string>& argv, const ChildOptions& options) {
  if (argv.empty() || argv[0].empty()) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (options.stdoutFd >= 0)
    posix_spawn_file_actions_adddup2(&actions, options.stdoutFd, STDOUT_FILENO);
  else if (options.quiet)
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  if (options.stdoutFd >= 0 && options.stderrToStdout)
    posix_spawn_file_actions_adddup2(&actions, options.stdoutFd, STDERR_FILENO);
  else if (options.stderrFd >= 0)
    posix_spawn_file_actions_adddup2(&actions, options.stderrFd, STDERR_FILENO);
  else if (options.quiet)
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  if (!options.cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.cwd.c_str());
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  sigset_t none, defaults;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  // Signals this process ignores or handles start at their defaults in the child.
  sigemptyset(&defaults);
  for (int s : {SIGPIPE, SIGCHLD, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&defaults, s);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  if (options.newGroup) {
    flags |= POSIX_SPAWN_SETPGROUP;
    posix_spawnattr_setpgroup(&attr, 0);
  }
  posix_spawnattr_setflags(&attr, flags);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  const int rc = ::posix_spawnp(&pid, argv[0].c_str(), &actions, &attr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  return rc == 0 ? pid : -1;
}

int ChildExitCode(int waitStatus) { return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1; }

int WaitForChild(pid_t pid) {
  if (pid <= 0) return -1;
  int status = 0;
  for (;;) {
    if (::waitpid(pid, &status, 0) == pid) return ChildExitCode(status);
    if (errno != EINTR) return -1;
  }
}

int RunAndWait(const std::vector<std::string>& argv, const ChildOptions& options) {
  return WaitForChild(SpawnChild(argv, options));
}

pid_t StartAndReap(const std::vector<std::string>& argv, const ChildOptions& options) {
  const pid_t pid = SpawnChild(argv, options);
  if (pid > 0) ChildWatch::Start(pid, nullptr, 1000);
  return pid;
}

ChildWatch* ChildWatch::Start(pid_t pid, std::function<void(int)> onEnd, int intervalMs) {
  if (pid <= 0) return nullptr;
  auto* watch = new ChildWatch(pid, std::move(onEnd));
  watch->WatchPid();
  // The timer polls only where no descriptor of the pid is watched: the descriptor wakes the
  // loop when the child ends, and a poll beside it would only repeat the wait.
  if (!watch->pidSource_) watch->wxTimer::Start(intervalMs);
  return watch;
}

ChildWatch::~ChildWatch() { StopWatchingPid(); }

void ChildWatch::WatchPid() {
#ifdef SYS_pidfd_open
  // Our own child, not yet waited for: the pid cannot name another process meanwhile.
  pidFd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
  if (pidFd_ < 0) return;  // an older kernel: the timer alone sees the end (a pid's descriptor is close-on-exec)
  pidSource_ = wxEventLoopBase::AddSourceForFD(pidFd_, this, wxEVENT_SOURCE_INPUT | wxEVENT_SOURCE_EXCEPTION);
  if (!pidSource_) StopWatchingPid();
#endif
}

void ChildWatch::StopWatchingPid() {
  delete pidSource_;
  pidSource_ = nullptr;
  if (pidFd_ >= 0) ::close(pidFd_);
  pidFd_ = -1;
}

void ChildWatch::Notify() {
  if (ended_) return;
  int status = 0;
  const pid_t r = ::waitpid(pid_, &status, WNOHANG);
  if (r == 0) return;  // still running
  if (r < 0 && errno == EINTR) return;
  wxTimer::Stop();
  // The descriptor stays readable: its watch ends here, before the loop would call it again.
  StopWatchingPid();
  ended_ = true;
  // A pid that cannot be waited for (reaped elsewhere) ends the watch as a failed run.
  const int code = r == pid_ ? ChildExitCode(status) : -1;
  // The timer may not be deleted inside its own notification. (The console application class:
  // the tools that link no GUI library have this code too.)
  if (wxAppConsole* app = wxAppConsole::GetInstance())
    app->CallAfter([this, code] { Finish(code); });
  else
    Finish(code);
}

void ChildWatch::Finish(int code) {
  std::function<void(int)> onEnd = std::move(onEnd_);
  delete this;
  if (onEnd) onEnd(code);
}

void ChildWatch::Drop() {
  if (ended_) {
    onEnd_ = nullptr;  // the queued finish deletes the watch without a call
    return;
  }
  wxTimer::Stop();
  delete this;
}

}  // namespace kor
