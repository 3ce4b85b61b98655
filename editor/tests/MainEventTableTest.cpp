// The main window's event table read back as data: its size and order, the catch-all entry, the
// id names, the id ranges of the run-time menus, and the standard ids the filter substitutes.
#include <gtest/gtest.h>

#include <wx/defs.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "commandid.h"
#include "qmEventTypes.h"
#include "qmMainEventList.h"
#include "qmfunc.h"

namespace {

// Each test works on its own copy of the table's rows, so the tests share no state. Two helpers
// stand in for the toolkit's lookup: one decides whether a single row takes an id, the other
// gathers the handler names for an event type and id in row order. Ownership is checked by
// comparing that list with a one-element list, so a second row taking the same id fails just like
// a missing one. The other checks compare counts, names and numbers directly, and the last test
// looks at the editor's event types instead of the table.
std::vector<qmMainEventRow> MainEventRowsCopy() {
  return std::vector<qmMainEventRow>(qmMainEventRows(), qmMainEventRows() + qmMainEventRowCount());
}

// The toolkit's search rule for one entry.
bool MainEventEntryTakes(const qmMainEventRow& row, int id) {
  // wxID_ANY is itself -1, so this test has to come first: a catch-all row whose last is -1 would
  // otherwise take only the id -1.
  if (row.first == wxID_ANY) return true;
  // A last of -1 marks a row for one id. Sent on to the range test it would ask for id <= -1 and
  // refuse its own id.
  if (row.last == -1) return row.first == id;
  return id >= row.first && id <= row.last;
}

// Handlers of the entries of `type` that take `id`, in search order, the catch-all left out.
std::vector<std::string> MainEventHandlersFor(const std::string& type, int id) {
  // type is a std::string, so the comparison below is by text, not by pointer. Leaving out the
  // catch-all keeps it from turning up in the result for every menu id.
  std::vector<std::string> found;
  for (const qmMainEventRow& row : MainEventRowsCopy())
    if (type == row.type && row.first != wxID_ANY && MainEventEntryTakes(row, id)) found.push_back(row.handler);
  return found;
}

}  // namespace

TEST(MainEventTable, HoldsMenuUpdateAndOtherEntriesWithTheCatchAllFourteenth) {
  const auto rows = MainEventRowsCopy();
  ASSERT_EQ(rows.size(), 421u);
  std::vector<qmMainEventRow> menu;
  size_t updates = 0, others = 0;
  for (const auto& r : rows) {
    const std::string type = r.type;
    if (type == "wxEVT_MENU") menu.push_back(r);
    else if (type == "wxEVT_UPDATE_UI") ++updates;
    else ++others;
  }
  // The three counts add up to the 421 rows above (143 + 231 + 47), so a new row changes its own
  // count and the total.
  EXPECT_EQ(menu.size(), 143u);
  EXPECT_EQ(updates, 231u);
  EXPECT_EQ(others, 47u);
  ASSERT_GE(menu.size(), 14u);
  // Index 13 counts menu rows only, not rows of the whole table. The toolkit searches in order, so
  // the position decides which menu rows are tried before the catch-all.
  EXPECT_STREQ(menu[13].handler, "OnDefaultCommand");
  EXPECT_EQ(menu[13].first, wxID_ANY);
  // The larger of first and last is the highest id a row takes: for 5051 to 5059 it is 5059, and
  // for a single id, where last is -1, it is first.
  for (size_t i = 0; i < menu.size(); ++i) {
    if (i != 13) EXPECT_NE(menu[i].first, wxID_ANY) << menu[i].handler << " takes every id";
    // The catch-all keeps the macro hot keys: nothing behind it may name one.
    EXPECT_LT(std::max(menu[i].first, menu[i].last), ID_MACRO_HOTKEY_FIRST) << menu[i].handler;
  }
  EXPECT_STREQ(rows.front().handler, "OnViewStatusBar");
  EXPECT_STREQ(rows.back().handler, "OnXmlEditNode");
}

// A row holds each id both as text and as a number. Looking the text up again catches a name that
// no longer belongs to its number.
TEST(MainEventTable, EveryIdNameResolvesToTheNumberTheEntryUses) {
  for (const auto& r : MainEventRowsCopy()) {
    const std::string first = r.firstName, last = r.lastName;
    EXPECT_EQ(wxStrToId(first), r.first) << r.handler << " " << first;
    // In a single-id row last is only the -1 marker, so there is no second name to resolve.
    if (r.last == -1) continue;
    EXPECT_LT(r.first, r.last) << r.handler;
    if (last.rfind("qmID_", 0) == 0) continue;  // the range bounds of this table, checked below
    EXPECT_EQ(wxStrToId(last), r.last) << r.handler << " " << last;
  }
}

// Rows are compared by index, so the list must stay in table order, menu ranges before update
// ranges. Both bounds belong to the range: 5051 to 5059 is nine ids.
TEST(MainEventTable, RangesAreTheRunTimeMenusOwn) {
  struct Range {
    const char* type;
    const char* handler;
    int first, last;
  };
  const std::vector<Range> expected = {
      {"wxEVT_MENU", "OnRemoteMRUFile", 31366, 31400},
      {"wxEVT_MENU", "OnChooseTheme", 32000, 32024},
      {"wxEVT_MENU", "OnMRUFile", 5051, 5059},
      {"wxEVT_MENU", "OnShowHideTB", 30760, 30800},
      {"wxEVT_MENU", "OnUserTool", 30498, 30522},
      {"wxEVT_MENU", "OnPrjTool", 30425, 30449},
      {"wxEVT_MENU", "OnViewAs", 30700, 30759},
      {"wxEVT_MENU", "OnInsertTemplate", 30232, 30241},
      {"wxEVT_MENU", "OnRecentProjectOpen", 31062, 31100},
      {"wxEVT_MENU", "OnFileConvert", 30858, 31060},
      {"wxEVT_MENU", "OnFileViewEncoding", 31102, 31304},
      {"wxEVT_MENU", "OnWebSearch", 31560, 31571},
      {"wxEVT_UPDATE_UI", "OnUpdateIfView", 30167, 30190},
      {"wxEVT_UPDATE_UI", "OnUpdateUITheme", 32000, 32024},
      {"wxEVT_UPDATE_UI", "OnClipboardUpdate", 30028, 30037},
      {"wxEVT_UPDATE_UI", "OnUpdateToolbars", 30760, 30800},
      {"wxEVT_UPDATE_UI", "OnUpdateViewAs", 30700, 30759},
      {"wxEVT_UPDATE_UI", "OnUpdateTemplate", 30232, 30241},
      {"wxEVT_UPDATE_UI", "OnUpdateFileConvert", 30858, 31060},
      {"wxEVT_UPDATE_UI", "OnUpdateFileViewEncoding", 31102, 31304},
      {"wxEVT_UPDATE_UI", "OnUpdateWebSearch", 31560, 31571},
  };
  std::vector<Range> found;
  for (const auto& r : MainEventRowsCopy())
    if (r.last != -1) found.push_back({r.type, r.handler, r.first, r.last});
  // Stops the test on a different count, because the loop indexes expected by the size of found.
  ASSERT_EQ(found.size(), expected.size());
  for (size_t i = 0; i < found.size(); ++i) {
    EXPECT_STREQ(found[i].type, expected[i].type) << i;
    EXPECT_STREQ(found[i].handler, expected[i].handler) << i;
    EXPECT_EQ(found[i].first, expected[i].first) << expected[i].handler;
    EXPECT_EQ(found[i].last, expected[i].last) << expected[i].handler;
  }
  EXPECT_EQ(qmID_VIEW_AS_LAST - ID_VIEW_AS_FILETYPE1 + 1, 60);
  EXPECT_EQ(qmID_VIEW_TOOLBAR_LAST - ID_VIEW_TOOLBAR1 + 1, 41);
}

// The two blocks touch, View As ending at 30759 and the toolbars starting at 30760, so a bound
// that is off by one shows up here as two handlers or none.
TEST(MainEventTable, ViewAsAndToolbarIdsReachOnlyTheirOwnEntries) {
  struct Owner {
    int first, last;
    const char* command;
    const char* update;
  } owners[] = {
      {ID_VIEW_AS_FILETYPE1, qmID_VIEW_AS_LAST, "OnViewAs", "OnUpdateViewAs"},
      {ID_VIEW_TOOLBAR1, qmID_VIEW_TOOLBAR_LAST, "OnShowHideTB", "OnUpdateToolbars"},
  };
  for (const Owner& o : owners) {
    for (int id = o.first; id <= o.last; ++id) {
      EXPECT_EQ(MainEventHandlersFor("wxEVT_MENU", id), std::vector<std::string>{o.command}) << id;
      EXPECT_EQ(MainEventHandlersFor("wxEVT_UPDATE_UI", id), std::vector<std::string>{o.update}) << id;
    }
  }
  // The ids right behind the toolbars keep their own commands.
  EXPECT_EQ(MainEventHandlersFor("wxEVT_MENU", ID_ENCRYPT_FILE), std::vector<std::string>{"OnEncryptFile"});
  // An empty list means that no row except the catch-all takes the id, since the helper skips that
  // one.
  EXPECT_TRUE(MainEventHandlersFor("wxEVT_MENU", ID_VIEW_TOOLBARN).empty());
  EXPECT_TRUE(MainEventHandlersFor("wxEVT_MENU", 31551).empty());
}

TEST(MainEventTable, StandardIdsReplaceEighteenCommandsAndNoEntryWaitsForTheOldIds) {
  ASSERT_EQ(qmNativeIdPairCount(), 18u);
  const std::map<int, int> some = {{ID_EDIT_COPY, wxID_COPY},      {ID_FILE_SAVE, wxID_SAVE},
                                   {ID_QMXOPTIONS, wxID_PREFERENCES}, {ID_FILE_MRU_FILE1, wxID_FILE1},
                                   {ID_HELP_INDEX, wxID_HELP_CONTENTS}, {ID_CONTEXT_HELP, wxID_HELP_CONTEXT}};
  for (const auto& [command, native] : some) EXPECT_EQ(wxReturnNativeId(command), native) << command;
  // Ids that are not on the command side of a pair come back as they are, wxID_COPY included
  // although it is the result of one.
  const int unchanged[] = {ID_EDIT_UNDO, wxID_COPY, 31551, 40003, wxID_ANY, 0};
  for (int id : unchanged) EXPECT_EQ(wxReturnNativeId(id), id) << id;

  std::set<int> natives;
  for (size_t i = 0; i < qmNativeIdPairCount(); ++i) {
    const qmNativeIdPair& p = qmNativeIdPairs()[i];
    // insert reports false for a value already in the set, so two commands mapped to one standard
    // id fail here.
    EXPECT_TRUE(natives.insert(p.native).second) << p.native;
    EXPECT_EQ(wxReturnNativeId(p.native), p.native) << "a standard id is final";
    EXPECT_LT(p.native, ID_FIRST_COMMAND);
    // An entry for the catalogue id itself could never be reached.
    for (const char* type : {"wxEVT_MENU", "wxEVT_UPDATE_UI"})
      EXPECT_TRUE(MainEventHandlersFor(type, p.command).empty()) << type << " " << p.command;
  }
}

TEST(MainEventTable, EditorEventTypesAreTwentyNineInCreationOrder) {
  size_t count = 0;
  const qmEventTypeName* types = qmEditorEventTypes(&count);
  // Must stop the test on a wrong count, since entries 9 and 10 are read next.
  ASSERT_EQ(count, 29u);
  EXPECT_STREQ(types[9].name, "qmEVT_SAVEFILE");
  EXPECT_STREQ(types[10].name, "qmEVT_BACKUPFAILED");
  // New event types get rising numbers, so a strict increase from entry to entry shows creation
  // order and also rules out duplicates.
  for (size_t i = 1; i < count; ++i) EXPECT_GT(types[i].type, types[i - 1].type) << types[i].name;
  for (size_t i = 0; i < count; ++i) EXPECT_EQ(std::string(types[i].name).rfind("qmEVT_", 0), 0u);
}
