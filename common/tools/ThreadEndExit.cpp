// A process that returns from main as soon as its detached workers have reported their end, run
// as a child many times over: no run may crash, and under the thread sanitizer none may race
// with the workers' last work (the toolkit's end-of-thread work included).
//   thread_end_exit [RUNS]   runs the child RUNS times (default 100)
//   thread_end_exit --once   one child run
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <thread>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include "korRegisteredThread.h"

extern char** environ;

namespace {

constexpr int kWorkers = 4;

class EndCounter : public wxEvtHandler {
 public:
  EndCounter() {
    Bind(korEVT_THREAD_EVENT, [this](kor::korCommandEvent& event) {
      if (event.GetId() != kor::THREAD_EVENT_ENDED) return;
      if (auto* record = dynamic_cast<kor::THREAD_EVENT*>(event.GetClientObject())) ended.insert(record->uuid);
    });
  }
  std::set<wxString> ended;
};

// A short body that uses the toolkit's per-thread logging state, as workers do.
class ShortWorker : public kor::korRegisteredThread {
 public:
  explicit ShortWorker(wxEvtHandler* handler, int id) : korRegisteredThread(handler, id, wxTHREAD_DETACHED) { Create(); }

 protected:
  ExitCode Entry() override {
    korRegisteredThread::Entry();
    wxLogDebug("worker %d", GetId());
    return 0;
  }
};

int RunOnce() {
  wxInitializer init;
  if (!init.IsOk() || !wxTheApp) return 2;
  EndCounter counter;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  auto awaitEnds = [&](size_t count) {
    while (counter.ended.size() < count) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      wxTheApp->ProcessPendingEvents();
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
  };
  // One worker alone first: the toolkit makes its list of per-thread logging records on the
  // first thread that logs, under a one-time guard that the thread sanitizer does not see
  // inside the uninstrumented toolkit. Made before the others start, it is ordered before them.
  auto* first = new ShortWorker(&counter, 0);
  if (first->Run() != wxTHREAD_NO_ERROR || !awaitEnds(1)) return 2;
  for (int i = 1; i < kWorkers; ++i) {
    auto* worker = new ShortWorker(&counter, i);
    if (worker->Run() != wxTHREAD_NO_ERROR) return 2;
  }
  if (!awaitEnds(kWorkers)) return 3;
  // Straight on to the toolkit's clean-up and the exit, as a program that is done.
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--once") == 0) return RunOnce();
  const int runs = argc > 1 ? std::atoi(argv[1]) : 100;
  char self[] = "/proc/self/exe";
  char once[] = "--once";
  char* childArgs[] = {self, once, nullptr};
  for (int run = 0; run < runs; ++run) {
    pid_t child = 0;
    if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, childArgs, environ) != 0) {
      std::perror("posix_spawn");
      return 2;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return 2;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      if (WIFSIGNALED(status))
        std::fprintf(stderr, "run %d: the child died of signal %d\n", run, WTERMSIG(status));
      else
        std::fprintf(stderr, "run %d: the child exited with %d\n", run, WEXITSTATUS(status));
      return 1;
    }
  }
  std::printf("%d runs ended cleanly\n", runs);
  return 0;
}
