// Every test of the editor's test programs starts without a configuration object and with the
// home folders the program started with. The configuration is a process-wide object made on
// first use, also by code under test that only reads a setting; one left behind would be the
// one the next test gets, whatever folders that test set up. A test that points HOME or an XDG
// folder elsewhere for a settings store of its own gets the program's folders back at its end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "qmConfig.h"

namespace {

const char* const kHomeVariables[] = {"HOME",           "XDG_CONFIG_HOME", "XDG_DATA_HOME",   "XDG_STATE_HOME",
                                      "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_DIRS", "XDG_DATA_DIRS"};

class ReleaseConfigAfterEachTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    homes_.clear();
    for (const char* name : kHomeVariables) {
      const char* value = std::getenv(name);
      homes_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    // The object writes its files where it read them, before the folders are put back.
    qmConfig::Cleanup();
    qmConfig::RemoveSessionTempDir();
    for (const auto& [name, value] : homes_) {
      if (value)
        setenv(name, value->c_str(), 1);
      else
        unsetenv(name);
    }
  }

  std::vector<std::pair<const char*, std::optional<std::string>>> homes_;
};

const bool configReleasedAfterEachTest = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new ReleaseConfigAfterEachTest);
  return true;
}();

}  // namespace
