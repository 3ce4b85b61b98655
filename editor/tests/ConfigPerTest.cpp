// Every test of this program starts without a configuration object. The configuration is a
// process-wide object made on first use, also by code under test that only reads a setting;
// one left behind would be the one the next test gets, whatever folders that test set up.
#include <gtest/gtest.h>

#include "qmConfig.h"

namespace {

class ReleaseConfigAfterEachTest : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    qmConfig::Cleanup();
    qmConfig::RemoveSessionTempDir();
  }
};

const bool configReleasedAfterEachTest = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ReleaseConfigAfterEachTest);
  return true;
}();

}  // namespace
