// Test main without the toolkit's event loop.
#include <gtest/gtest.h>

#include "QmTest.h"

namespace qmtest {
bool RunLoopUntil(const std::function<bool()>& pred, std::chrono::milliseconds) { return pred(); }
}  // namespace qmtest

int main(int argc, char** argv) {
  qmtest::InitEnvironment();
  ::testing::InitGoogleTest(&argc, argv);
  int rc = RUN_ALL_TESTS();
  qmtest::CleanupEnvironment();
  return rc;
}
