// Wildcard texts of the file dialogs.
#include <gtest/gtest.h>

#include "FileFilters.h"
#include "qmConfig.h"

TEST(FileFilters, WildcardTexts) {
  const struct { std::vector<FILEFILTER> filters; const char* text; } cases[] = {
      {{{"Logs", "*.log"}}, "Logs (*.log) |*.log"},
      {{{"Header Files", "*.h;*.hpp"}, {"All", "*"}}, "Header Files (*.h;*.hpp) |*.h;*.hpp|All (*) |*"},
      {{{"", ""}, {"X", "*.x"}}, " () ||X (*.x) |*.x"},  // an empty entry is emitted too
      {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(qmFileFilterProvider::GetFiltersString(c.filters), c.text);
}

TEST(FileFilters, Defaults) {
  const auto defaults = qmFileFilterProvider::GetDefaultFileFilters();
  ASSERT_EQ(defaults.size(), 9u);
  EXPECT_TRUE(defaultFileFilters[9].description.empty());
  EXPECT_TRUE(defaultFileFilters[9].pattern.empty());
  const wxString text = qmFileFilterProvider::GetFiltersString(defaults);
  EXPECT_EQ(text.rfind("All Files (*) |*|Text Files (*.txt) |*.txt|C/C++ Files (*.c;*.cpp) |*.c;*.cpp", 0), 0u);
  EXPECT_TRUE(text.EndsWith("|XML Files (*.xml) |*.xml"));
  EXPECT_TRUE(qmFileFilterProvider::GetCurrentFileFilters().empty());
}

// The wildcard text of the configured list; the defaults stand in for an empty one.
TEST(FileFilters, CurrentListFromTheConfiguration) {
  qmConfig::Init("", "");
  qmConfig* config = qmConfig::Instance();
  const struct {
    std::vector<FILEFILTER> configured;
    wxString text;
  } cases[] = {
      {{}, qmFileFilterProvider::GetFiltersString(qmFileFilterProvider::GetDefaultFileFilters())},
      {{{"Logs", "*.log"}}, "Logs (*.log) |*.log"},
      {{{"Headers", "*.h;*.hpp"}, {"", "*"}}, "Headers (*.h;*.hpp) |*.h;*.hpp| (*) |*"},
  };
  for (const auto& c : cases) {
    config->fileFilters = c.configured;
    EXPECT_EQ(qmFileFilterProvider::GetCurrentFiltersString(), c.text);
  }
  config->fileFilters.clear();
  EXPECT_TRUE(qmFileFilterProvider::GetCurrentFiltersString().StartsWith("All Files (*) |*|Text Files"));
  qmConfig::Cleanup();
}
