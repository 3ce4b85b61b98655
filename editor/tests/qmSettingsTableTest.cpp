// The settings row list against the two tables it serves: the rows read at start-up and
// the rows written at exit, each kept as a data file of its own (position, group, key, type,
// plain default, hints, file). The one list must give each table exactly, in its order.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "QmTest.h"
#include "qmSettingRow.h"

namespace {

struct TableRow {
  int position = 0;
  std::string group, key, type, plainDefault, hint1, hint2, file;
};

std::vector<TableRow> ReadTable(const std::string& name) {
  std::ifstream in(qmtest::DataDir() + "/" + name);
  std::vector<TableRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#')
      continue;
    std::vector<std::string> cells;
    std::stringstream ss(line);
    std::string cell;
    while (std::getline(ss, cell, '\t'))
      cells.push_back(cell);
    cells.resize(8);
    rows.push_back({std::stoi(cells[0]), cells[1], cells[2], cells[3], cells[4], cells[5], cells[6], cells[7]});
  }
  return rows;
}

const char* TypeWord(qmSettingKind kind) {
  switch (kind) {
    case qmSettingKind::INT: return "int";
    case qmSettingKind::BOOL: return "bool";
    case qmSettingKind::TEXT: return "text";
    case qmSettingKind::TEXTLIST: return "text list";
    case qmSettingKind::RECT: return "rectangle";
    case qmSettingKind::BYTE: return "byte";
    case qmSettingKind::ENCODING: return "encoding";
    case qmSettingKind::SORT: return "sort options";
    case qmSettingKind::BOOKMARKMAP: return "bookmark map";
    case qmSettingKind::FILESTATEMAP: return "file-state map";
    case qmSettingKind::LINERANGEMAP: return "line-range map";
    case qmSettingKind::FILTERLIST: return "filter list";
  }
  return "?";
}

std::vector<const qmSettingRow*> PassRows(bool loadPass) {
  std::vector<const qmSettingRow*> rows;
  for (size_t i = 0; i < kQmSettingRowCount; ++i)
    if (loadPass ? kQmSettingRows[i].loaded : kQmSettingRows[i].saved)
      rows.push_back(&kQmSettingRows[i]);
  return rows;
}

// Checks one pass against its table. The table's web-search addresses are ours to choose
// (checked elsewhere), and "KeyMapMode" defaults to the GNOME key map on this platform.
void ExpectPassMatchesTable(bool loadPass, const std::string& tableName) {
  const std::vector<TableRow> table = ReadTable(tableName);
  const std::vector<const qmSettingRow*> rows = PassRows(loadPass);
  ASSERT_EQ(table.size(), 539u);
  ASSERT_EQ(rows.size(), table.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const qmSettingRow& r = *rows[i];
    const TableRow& t = table[i];
    SCOPED_TRACE(tableName + " position " + std::to_string(t.position) + " " + t.group + "/" + t.key);
    EXPECT_EQ(t.position, static_cast<int>(i + 1));
    EXPECT_EQ(r.group, t.group);
    EXPECT_EQ(r.key, t.key);
    EXPECT_EQ(TypeWord(r.kind), t.type);
    if (t.group == "Settings" && t.key == "KeyMapMode") {
      EXPECT_EQ(t.plainDefault, "4");
      EXPECT_STREQ(r.defaultValue, "0");
    } else if (t.group != "Web Search") {
      EXPECT_EQ(r.defaultValue, t.plainDefault);
    }
    EXPECT_EQ(r.hint1, t.hint1);
    EXPECT_EQ(r.hint2, t.hint2);
    EXPECT_EQ(r.isVolatile ? "volatile" : "main", t.file);
  }
}

}  // namespace

TEST(SettingsTable, LoadPassIsTheStartUpTable) { ExpectPassMatchesTable(true, "settings_load_rows.tsv"); }

TEST(SettingsTable, SavePassIsTheExitTable) { ExpectPassMatchesTable(false, "settings_save_rows.tsv"); }

TEST(SettingsTable, OneListHoldsTheUnionWithEachOneSidedRowMarked) {
  EXPECT_EQ(kQmSettingRowCount, 540u);
  std::vector<std::string> loadOnly, saveOnly;
  std::set<std::string> members;
  for (size_t i = 0; i < kQmSettingRowCount; ++i) {
    const qmSettingRow& r = kQmSettingRows[i];
    EXPECT_TRUE(r.loaded || r.saved) << r.member;
    EXPECT_TRUE(members.insert(r.member).second) << "member twice: " << r.member;
    if (!r.saved)
      loadOnly.push_back(std::string(r.group) + "/" + r.key);
    if (!r.loaded)
      saveOnly.push_back(std::string(r.group) + "/" + r.key);
  }
  EXPECT_EQ(loadOnly, std::vector<std::string>{"Settings/AutoCheckForUpdates"});
  EXPECT_EQ(saveOnly, std::vector<std::string>{"Settings/SharedHome"});
}

TEST(SettingsTable, RowShapes) {
  std::map<std::string, std::vector<const qmSettingRow*>> byKey;
  for (size_t i = 0; i < kQmSettingRowCount; ++i) {
    const qmSettingRow& r = kQmSettingRows[i];
    SCOPED_TRACE(r.member);
    // A whole-group row has no key and no default; every other row has a key.
    EXPECT_EQ(qmSettingIsGroup(r.kind), r.key[0] == '\0');
    if (qmSettingIsGroup(r.kind)) {
      EXPECT_STREQ(r.defaultValue, "");
      continue;
    }
    byKey[std::string(r.group) + "/" + r.key].push_back(&r);
  }
  // Exactly three keys fill two members each, with one default and one file.
  std::set<std::string> shared;
  for (const auto& [key, rows] : byKey) {
    if (rows.size() < 2)
      continue;
    shared.insert(key);
    ASSERT_EQ(rows.size(), 2u) << key;
    EXPECT_STREQ(rows[0]->defaultValue, rows[1]->defaultValue) << key;
    EXPECT_EQ(rows[0]->isVolatile, rows[1]->isVolatile) << key;
  }
  EXPECT_EQ(shared, (std::set<std::string>{"Settings/Display DOS Lines Only",
                                           "Settings/Count Wrapped Line Numbers",
                                           "Settings/Large Icons on the Main Toolbar"}));
}

TEST(SettingsTable, StoredDefaults) {
  struct Case {
    const char* group;
    const char* key;
    const char* stored;
  } cases[] = {
      // Texts are hex-encoded, lists item by item; every other kind is stored as written.
      {"Settings", "Left Delims", "205C222C7B7D3C3E"},
      {"Settings", "LineColumnChar", "2F"},
      {"Settings", "FileManager", "6E617574696C7573"},
      {"Settings", "BackupFormats", "246E2824632924657C246E24652E62616B7C246E2E62616B7C246E7E"},
      {"PlacesSplit", "PlaceListsColumnsWidth", "323030|323030|3635|313230|30"},
      {"XmlManager", "XmlManagerColumnsWidth", "313030|313030"},
      {"Settings", "State", "-1|-1|920|640"},
      {"Print Settings", "Page Break Char", "0x0c"},
      {"Function List Settings", "Sort Functions", "false"},
      {"Settings", "Explorer Folder", ""},
      {"Scripting", "UID", ""},
  };
  for (const Case& c : cases) {
    const qmSettingRow* row = qmFindSettingRow(c.group, c.key);
    ASSERT_NE(row, nullptr) << c.key;
    EXPECT_EQ(qmSettingStoredDefault(row->kind, row->defaultValue), wxString(c.stored)) << c.key;
  }
  const qmSettingRow* header = qmFindSettingRow("Find Out Format", "Header String");
  ASSERT_NE(header, nullptr);
  // Forty dashes, then a backslash and an "n" as two characters, not a line break.
  EXPECT_EQ(std::string(header->defaultValue), std::string(40, '-') + "\\nFind '$F' in '$P':");
  EXPECT_EQ(qmFindSettingRow("Settings", "No Such Key"), nullptr);
}
