// The one row list against the two published tables: the loader's (decoded defaults,
// capacities) and the writer's (stored defaults, hints). Both are kept as data files.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "korHelpers.h"
#include "twSettingRow.h"

namespace {

using Fields = std::vector<std::string>;

// Blank lines and lines starting with # are skipped, and the rest are cut at tabs. A row with
// another field count fails the test but is still resized to seven, so callers can index want[0]
// to want[6] without a check. A file that can't be opened gives no rows, and the callers' size
// assertions then stop the test.
std::vector<Fields> ReadTable(const std::string& name) {
  std::ifstream in(std::string(QM_TEST_DATA_DIR) + "/" + name);
  EXPECT_TRUE(in.good()) << name;
  std::vector<Fields> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    Fields fields;
    std::stringstream split(line);
    std::string field;
    while (std::getline(split, field, '\t')) fields.push_back(field);
    // getline yields nothing after a final tab, so "a\tb\t" splits into just a and b. The empty
    // last field is put back here, before the count is checked.
    if (!line.empty() && line.back() == '\t') fields.push_back("");
    EXPECT_EQ(fields.size(), 7u) << line;
    fields.resize(7);
    rows.push_back(fields);
  }
  return rows;
}

const char* LoaderTypeName(twSettingType type) {
  switch (type) {
    case twSettingType::Bool: return "bool";
    case twSettingType::Int: return "int";
    case twSettingType::Text: return "text";
    case twSettingType::List: return "list";
    case twSettingType::Rect: return "rect";
  }
  return "?";
}

const char* WriterTypeName(twSettingType type) {
  switch (type) {
    case twSettingType::Bool: return "bool";
    case twSettingType::Int: return "int";
    case twSettingType::Text: return "wxString";
    case twSettingType::List: return "wxArrayString";
    case twSettingType::Rect: return "wxRect";
  }
  return "?";
}

// On Linux the key map defaults to 0 (GNOME Keys); the tables give -1.
bool IsKeyMapMode(const twSettingRow& row) {
  return std::string(row.group) == "Settings" && std::string(row.key) == "KeyMapMode";
}

}  // namespace

TEST(SettingsTableTest, AgreesWithTheLoaderTable) {
  const std::vector<Fields> expected = ReadTable("settings_load_rows.tsv");
  // These are assertions, not expectations, because the loop indexes both tables with one counter
  // and must not start when their lengths differ.
  ASSERT_EQ(expected.size(), 277u);
  ASSERT_EQ(kTwSettingRowCount, expected.size());
  for (size_t i = 0; i < kTwSettingRowCount; ++i) {
    const twSettingRow& row = kTwSettingRows[i];
    const Fields& want = expected[i];
    SCOPED_TRACE("row " + want[0] + " " + want[1] + "/" + want[2]);
    // The first column is the position counted from 1, so a row that moved fails even if its
    // contents are right.
    EXPECT_EQ(want[0], std::to_string(i + 1));
    EXPECT_EQ(row.group, want[1]);
    EXPECT_EQ(row.key, want[2]);
    EXPECT_EQ(LoaderTypeName(row.type), want[3]);
    // Text defaults are held as hex in the row list but decoded in this table, so only they are
    // converted before comparing. The other types are compared as they stand.
    const std::string decoded = row.type == twSettingType::Text
                                    ? kor::FromHexString(row.defaultText).utf8_string()
                                    : std::string(row.defaultText);
    if (IsKeyMapMode(row)) {
      EXPECT_EQ(want[4], "-1");
      EXPECT_EQ(decoded, "0");
    } else {
      EXPECT_EQ(decoded, want[4]);
    }
    // An empty hint column here means the table has no say, not that the hint must be empty. The
    // writer table test compares every saved row's hint.
    if (!want[5].empty()) {
      EXPECT_EQ(row.hint, want[5]);
    }
    EXPECT_EQ(row.isVolatile, want[6] == "volatile");
  }
}

TEST(SettingsTableTest, SavedRowsAgreeWithTheWriterTable) {
  const std::vector<Fields> expected = ReadTable("settings_save_rows.tsv");
  ASSERT_EQ(expected.size(), 276u);
  // Saved rows keep their relative order, and the writer table numbers them without gaps. After an
  // unsaved row the position is therefore one less than the row number.
  std::vector<const twSettingRow*> saved;
  for (size_t i = 0; i < kTwSettingRowCount; ++i)
    if (kTwSettingRows[i].isSaved) saved.push_back(&kTwSettingRows[i]);
  ASSERT_EQ(saved.size(), expected.size());
  for (size_t i = 0; i < saved.size(); ++i) {
    const twSettingRow& row = *saved[i];
    const Fields& want = expected[i];
    SCOPED_TRACE("position " + want[0] + " " + want[1] + "/" + want[2]);
    EXPECT_EQ(want[0], std::to_string(i + 1));
    EXPECT_EQ(row.group, want[1]);
    EXPECT_EQ(row.key, want[2]);
    EXPECT_EQ(WriterTypeName(row.type), want[3]);
    // Defaults are compared in stored form here, so hex text is not decoded as it is in the loader
    // test.
    if (IsKeyMapMode(row))
      EXPECT_EQ(std::string(row.defaultText), "0");
    else
      EXPECT_EQ(row.defaultText, want[4]);
    EXPECT_EQ(row.hint, want[5]);
    EXPECT_EQ(row.isVolatile, want[6] == "volatile");
  }
}

TEST(SettingsTableTest, CountsPathsAndTheLoadOnlyRow) {
  std::map<twSettingType, int> types;
  std::set<std::string> groups, paths;
  int volatileRows = 0;
  std::vector<std::string> loadOnly;
  for (size_t i = 0; i < kTwSettingRowCount; ++i) {
    const twSettingRow& row = kTwSettingRows[i];
    ++types[row.type];
    groups.insert(row.group);
    // insert reports false for a path already present, so two rows with the same group and key
    // fail here.
    EXPECT_TRUE(paths.insert(std::string(row.group) + "/" + row.key).second) << row.key;
    volatileRows += row.isVolatile;
    if (!row.isSaved) loadOnly.push_back(std::string(row.group) + "/" + row.key);
  }
  EXPECT_EQ(groups.size(), 15u);
  EXPECT_EQ(volatileRows, 43);
  // The five type counts add up to 277 (139 + 68 + 46 + 22 + 2), so adding a row means changing
  // one of them as well as the table sizes.
  EXPECT_EQ(types[twSettingType::Bool], 139);
  EXPECT_EQ(types[twSettingType::Int], 68);
  EXPECT_EQ(types[twSettingType::Text], 46);
  EXPECT_EQ(types[twSettingType::List], 22);
  EXPECT_EQ(types[twSettingType::Rect], 2);
  // Comparing the whole vector also proves there is exactly one such row, which accounts for 277
  // loaded rows against 276 saved ones.
  EXPECT_EQ(loadOnly, std::vector<std::string>{"Settings/CheckStatus"});
}
