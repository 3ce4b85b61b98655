// The worker threads driven from the test's event loop with a scripted protocol: queue order,
// aborts, stop, account updates, state queries, result events and the thread factory.
#include <gtest/gtest.h>

#include "../ThreadTable.h"
#include "QmTest.h"

namespace {

TEST(NetThreadTable, EveryScenarioHolds) {
  nettest::ThreadTable table([](const std::function<bool()>& done) { return qmtest::RunLoopUntil(done); });
  std::string report;
  for (const std::string& fault : table.RunAll()) report += fault + "\n";
  EXPECT_TRUE(report.empty()) << report;
}

}  // namespace
