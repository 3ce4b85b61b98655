// Builds the line index of a file on the content parser thread and prints its number of line
// terminators (as wc -l does); with "abort", starts a parse, aborts it and prints the seconds
// from the abort until the thread is idle.
//   bench_contentparser FILE [abort]
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include "qmContentParserRequests.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_contentparser FILE [abort]\n");
    return 2;
  }
  wxInitializer init;
  if (!init.IsOk()) return 2;
  wxLog::EnableLogging(false);
  long long lines = -1;
  bool done = false;
  qmContentParserRequests requests([&](const ContentParserOutput& out) {
    lines = out.lineCount;
    done = true;
  });
  if (!requests.Start()) return 2;
  ContentParserInput in;
  in.path = wxString::FromUTF8(argv[1]);
  in.encoding = 4;
  in.eolType = 1;
  const wxString id = requests.ParseFile(in);
  qmContentParserThread* thread = requests.GetThread();
  auto pump = [&] {
    if (wxTheApp) wxTheApp->ProcessPendingEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  };
  if (argc > 2 && std::string(argv[2]) == "abort") {
    while (!thread->IsBusy() && thread->IsOperationRunning(id)) std::this_thread::yield();
    const auto t0 = std::chrono::steady_clock::now();
    thread->AbortAll();
    while (thread->IsBusy()) std::this_thread::yield();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%.4f\n", s);
    return 0;
  }
  while (!done && (thread->IsOperationRunning(id) || !requests.RunningOperation(in.path).empty())) pump();
  if (wxTheApp) wxTheApp->ProcessPendingEvents();
  if (!done) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 2;
  }
  std::printf("%lld\n", lines);
  return 0;
}
