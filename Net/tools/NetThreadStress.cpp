// The worker-thread table a thousand times over (or the count given), for the thread sanitizer:
// every scenario must hold in every round.
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <wx/app.h>
#include <wx/init.h>

#include "../tests/ThreadTable.h"

int main(int argc, char** argv) {
  wxInitializer init;
  if (!init.IsOk() || !wxTheApp) {
    fprintf(stderr, "cannot initialise the toolkit\n");
    return 2;
  }
  const int rounds = argc > 1 ? atoi(argv[1]) : 1000;
  auto pump = [](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      wxTheApp->ProcessPendingEvents();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
  };
  for (int round = 0; round < rounds; ++round) {
    nettest::ThreadTable table(pump);
    const auto faults = table.RunAll();
    for (const auto& fault : faults) fprintf(stderr, "round %d: %s\n", round, fault.c_str());
    if (!faults.empty()) return 1;
  }
  printf("%d rounds of the thread table held\n", rounds);
  return 0;
}
