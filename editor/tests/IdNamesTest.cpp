// The id-name table: its rows and order, and the two look-ups over it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "commandid.h"
#include "qmfunc.h"

// Checks a table split by row index: toolkit ids in rows 0 to 101, key codes in rows 102 to 226
// and commands from row 227 to 1114. The layout is pinned first, then some enumerators, then each
// look-up against a list of cases. The last test walks the whole table and joins the two look-ups.
// Several names may share one number, so row order is part of the contract: the earliest row gives
// the name read back.
TEST(IdNames, TableHoldsToolkitIdsKeyCodesThenCommandsWithUniqueNames) {
  ASSERT_EQ(qmIdNameCount(), 1115u);
  const qmIdName* t = qmIdNameTable();
  EXPECT_EQ(std::wstring(t[0].name), L"wxID_NONE");
  EXPECT_EQ(t[0].id, -3);
  EXPECT_EQ(std::wstring(t[101].name), L"wxID_HIGHEST");
  EXPECT_EQ(t[101].id, 5999);
  EXPECT_EQ(std::wstring(t[102].name), L"WXK_BACK");
  EXPECT_EQ(std::wstring(t[226].name), L"WXK_SPECIAL20");
  EXPECT_EQ(t[226].id, 212);
  EXPECT_EQ(std::wstring(t[227].name), L"ID_FIRST_COMMAND");
  EXPECT_EQ(std::wstring(t[1114].name), L"ID_LAST_COMMAND");
  EXPECT_EQ(t[1114].id, 33000);

  std::set<std::wstring> names;
  std::set<int> commandIds;
  for (size_t i = 0; i < qmIdNameCount(); ++i) {
    EXPECT_TRUE(names.insert(t[i].name).second) << "twice: " << wxString(t[i].name);
    if (i >= 227) {
      EXPECT_GE(t[i].id, ID_FIRST_COMMAND);
      EXPECT_LE(t[i].id, ID_LAST_COMMAND);
      commandIds.insert(t[i].id);
    }
  }
  // Rows 227 to 1114 are 888 commands, but they carry 856 distinct ids, so 32 rows repeat the
  // number of another command. Adding a command or an alias changes one or both counts.
  EXPECT_EQ(commandIds.size(), 856u);
}

TEST(IdNames, EnumeratorsCarryTheTableNumbers) {
  EXPECT_EQ(ID_EDIT_COPY, 30060);
  EXPECT_EQ(ID_EDIT_COPY1, 30060);
  EXPECT_EQ(ID_CFGTOOLS, 30038);
  EXPECT_EQ(ID_CLIPBOARD_NORMAL, 30028);
  EXPECT_EQ(ID_ENVIRONMENT_SELSTART, ID_VIEW_TOOLBARN);
  EXPECT_EQ(ID_TB_COMBO_ADDRESSBAR, 30650);
  EXPECT_EQ(ID_SCRIPT_FILEN, 31550);
  EXPECT_EQ(ID_VIEW_THEMES_LAYOUT_THEME_LAST, 32024);
}

TEST(IdNames, StrToId) {
  const struct {
    const char* text;
    int id;
  } cases[] = {
      {"ID_EDIT_COPY1", 30060},
      {"ID_EDIT_COPY", 30060},
      {"wxID_ANY", -1},
      {"wxID_FILE9", 5059},
      {"WXK_COMMAND", 308},
      {"WXK_PAGEUP", 366},
      {"WXK_SPECIAL1", 193},
      {"ID_VIEW_TOOLBARN", 30805},
      {"ID_PROCESS_KEY", 30643},
      {"7000", 7000},
      {"id_edit_copy", 0},  // names are case-sensitive
      {"", 0},
      {"ID_NO_SUCH_COMMAND", 0},
      {"123abc", 123},
      {"-42", -42},
      {"  17", 17},
      {"+8x", 8},
      {"99999999999", 2147483647},
  };
  // Text that is no known name is read as a number from its start: "123abc" gives 123, text
  // without leading digits gives 0, and a number too large for int stops at 2147483647.
  for (const auto& c : cases) EXPECT_EQ(wxStrToId(c.text), c.id) << c.text;
  // The map is filled once; asking again gives the same answer.
  EXPECT_EQ(wxStrToId("ID_LAST_COMMAND"), 33000);
  EXPECT_EQ(wxStrToId("ID_LAST_COMMAND"), 33000);
}

TEST(IdNames, IdToStr) {
  const struct {
    int id;
    const wchar_t* prefix;
    const char* name;
  } cases[] = {
      {30060, nullptr, "ID_EDIT_COPY"},
      {30060, L"", "ID_EDIT_COPY"},
      {30060, L"ID_EDIT_COPY1", "ID_EDIT_COPY1"},
      {30060, L"ID_NOTHING", "30060"},
      {7000, nullptr, "7000"},
      {-1, nullptr, "wxID_ANY"},
      {-7, nullptr, "-7"},
      {308, nullptr, "WXK_CONTROL"},
      {308, L"WXK_", "WXK_CONTROL"},
      {308, L"WXK_COM", "WXK_COMMAND"},
      {366, nullptr, "WXK_PRIOR"},
      {366, L"WXK_PAGE", "WXK_PAGEUP"},
      {30805, nullptr, "ID_VIEW_TOOLBARN"},
      {30805, L"ID_ENV", "ID_ENVIRONMENT_SELSTART"},
      {30650, nullptr, "ID_TB_COMBO_ADDRESSBAR"},
      {31309, L"ID_END_OF_FILE2", "ID_END_OF_FILE2"},
  };
  // The prefix chooses among names that share a number: 308 gives WXK_CONTROL by default but
  // WXK_COMMAND for "WXK_COM". If no name of that number has the prefix, the result is the number
  // as text.
  for (const auto& c : cases) EXPECT_EQ(wxIdToStr(c.id, c.prefix), c.name) << c.id;
}

TEST(IdNames, EveryNameReadsBackToItsNumberAndEveryNumberToItsFirstName) {
  std::map<int, std::wstring> firstName;
  for (size_t i = 0; i < qmIdNameCount(); ++i) {
    const qmIdName& r = qmIdNameTable()[i];
    EXPECT_EQ(wxStrToId(r.name), r.id) << wxString(r.name);
    // emplace leaves an existing entry alone, so the name of the earliest row stays. Assigning
    // with [] would keep the last alias instead.
    firstName.emplace(r.id, r.name);
  }
  for (const auto& [id, name] : firstName) EXPECT_EQ(wxIdToStr(id, nullptr), wxString(name));
}
