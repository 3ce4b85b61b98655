// The main window's enable and check rules as a table over session states: no session, a
// text session idle, running, showing differences only, and a three-way session.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "commandid.h"
#include "twUpdateRules.h"

namespace {

twUpdateState TextIdle() {
  twUpdateState s;
  s.session = s.details = true;
  s.mode = 3;
  s.goNext = s.goPrev = true;
  s.pathSet[0] = s.pathSet[1] = true;
  s.pathText[0] = s.pathText[1] = true;
  s.sideFile[0] = s.sideFile[1] = true;
  s.compared = true;
  s.lineNumbers = true;
  s.ignore[2] = true;
  s.notebookPages = 2;
  s.printReady = true;
  return s;
}

// '+' enabled, '-' disabled, 'c' enabled and checked, 'u' enabled and unchecked,
// 'p' enabled and passed on.
char Code(const twUpdateDecision& d) {
  if (!d.handled) return d.enable ? 'p' : '?';
  if (d.setCheck) return !d.enable ? '?' : d.check ? 'c' : 'u';
  return d.enable ? '+' : '-';
}

}  // namespace

TEST(UpdateRules, EnabledAndCheckedByState) {
  twUpdateState none;
  none.outputShown = true;
  twUpdateState running = TextIdle();
  running.running = true;
  twUpdateState differences = TextIdle();
  differences.showMode = 1;
  twUpdateState threeWay = TextIdle();
  threeWay.mode = 4;
  threeWay.fileCount = 3;
  threeWay.printReady = false;
  threeWay.maximised[2] = true;
  const std::map<std::string, twUpdateState> states = {
      {"none", none}, {"idle", TextIdle()}, {"running", running}, {"diffs", differences}, {"3way", threeWay}};
  const struct {
    int id;
    const char* name;
    std::map<std::string, char> expected;
  } rows[] = {
      {ID_FILE_OPEN_FIRST, "open first", {{"none", '-'}, {"idle", '+'}, {"running", '+'}, {"diffs", '+'}, {"3way", '+'}}},
      {ID_FILE_OPEN_THIRD, "open third", {{"none", '-'}, {"idle", '-'}, {"running", '-'}, {"diffs", '-'}, {"3way", '+'}}},
      {ID_FILE_EXIT, "exit", {{"none", '+'}, {"idle", '+'}, {"running", '+'}, {"diffs", '+'}, {"3way", '+'}}},
      {ID_EDIT_SELECTALL, "select all", {{"none", '+'}, {"idle", '+'}, {"running", '+'}, {"diffs", '+'}, {"3way", '+'}}},
      {ID_EDIT_NEXT_DIFFERENCE, "next", {{"none", '-'}, {"idle", '+'}, {"running", '+'}, {"diffs", '-'}, {"3way", '+'}}},
      {ID_EDIT_PREVIOUS_DIFFERENCE, "previous", {{"none", '-'}, {"idle", '+'}, {"running", '+'}, {"diffs", '-'}, {"3way", '+'}}},
      {ID_EDIT_GO_TO_LINE_COLUMN, "go to line", {{"none", '-'}, {"idle", '+'}, {"running", '-'}, {"diffs", '+'}, {"3way", '+'}}},
      {ID_EDIT_FIND, "find", {{"none", '-'}, {"idle", '-'}, {"running", '-'}, {"diffs", '-'}, {"3way", '-'}}},
      {ID_EDIT_COPY, "copy", {{"none", '-'}, {"idle", '-'}, {"running", '-'}, {"diffs", '-'}, {"3way", '-'}}},
      {ID_VIEW_ALL, "all", {{"none", '-'}, {"idle", 'c'}, {"running", 'c'}, {"diffs", 'u'}, {"3way", 'c'}}},
      {ID_VIEW_DIFFERENCES, "differences", {{"none", '-'}, {"idle", 'u'}, {"running", 'u'}, {"diffs", 'c'}, {"3way", 'u'}}},
      {ID_VIEW_OUTPUT_WINDOW, "output", {{"none", 'c'}, {"idle", 'u'}, {"running", 'u'}, {"diffs", 'u'}, {"3way", 'u'}}},
      {ID_VIEW_LINE_NUMBERS, "line numbers", {{"none", '-'}, {"idle", 'c'}, {"running", 'c'}, {"diffs", 'c'}, {"3way", 'c'}}},
      {ID_VIEW_SYNCHRONIZE, "synchronize", {{"none", '-'}, {"idle", '+'}, {"running", '+'}, {"diffs", '+'}, {"3way", '+'}}},
      {ID_VIEW_REFRESH, "refresh", {{"none", '-'}, {"idle", '+'}, {"running", '-'}, {"diffs", '+'}, {"3way", '+'}}},
      {ID_SESSION_CLOSE_ACTIVE_SESSION, "close session", {{"none", '-'}, {"idle", '+'}, {"running", '-'}, {"diffs", '+'}, {"3way", '+'}}},
      {ID_SESSION_CLOSE_ALL_EXCEPT_THIS, "close others", {{"none", '-'}, {"idle", '+'}, {"running", '-'}, {"diffs", '+'}, {"3way", '+'}}},
      {ID_MODE_TEXT_MODE, "text mode", {{"none", '-'}, {"idle", 'c'}, {"running", 'c'}, {"diffs", 'c'}, {"3way", 'u'}}},
      {ID_OPTIONS_FILE_IGNORE_CASE, "ignore case", {{"none", '-'}, {"idle", 'c'}, {"running", 'c'}, {"diffs", 'c'}, {"3way", 'c'}}},
      {ID_OPTIONS_FILE_IGNORE_BLANK_LINES, "ignore blanks", {{"none", '-'}, {"idle", 'u'}, {"running", 'u'}, {"diffs", 'u'}, {"3way", 'u'}}},
      {ID_NOGRP_STOP_COMPARE, "stop", {{"none", '-'}, {"idle", '-'}, {"running", '+'}, {"diffs", '-'}, {"3way", '-'}}},
      {ID_WINDOW_MAXIMIZE_THIRD_PANE, "maximise third", {{"none", '-'}, {"idle", '-'}, {"running", '-'}, {"diffs", '-'}, {"3way", 'c'}}},
      {ID_FILE_PRINT_PREVIEW, "preview", {{"none", '-'}, {"idle", '+'}, {"running", '+'}, {"diffs", '+'}, {"3way", '-'}}},
      {ID_FILE_PREVIEW_THIRD, "preview third", {{"none", '-'}, {"idle", '-'}, {"running", '-'}, {"diffs", '-'}, {"3way", '-'}}},
      {ID_FILE_CLOSE_ALL_FILES, "close files", {{"none", '-'}, {"idle", '+'}, {"running", '+'}, {"diffs", '+'}, {"3way", '+'}}},
      // Ids the rules do not name are enabled and passed on.
      {ID_FILE_CLOSE_ACTIVE_FILE, "close file", {{"none", 'p'}, {"idle", 'p'}, {"running", 'p'}, {"diffs", 'p'}, {"3way", 'p'}}},
      {30230, "a toolbar group id", {{"none", 'p'}, {"idle", 'p'}, {"running", 'p'}, {"diffs", 'p'}, {"3way", 'p'}}},
      {-5, "a negative id", {{"none", 'p'}, {"idle", 'p'}, {"running", 'p'}, {"diffs", 'p'}, {"3way", 'p'}}},
  };
  for (const auto& row : rows)
    for (const auto& [name, state] : states)
      EXPECT_EQ(Code(twDecideUpdate(row.id, state)), row.expected.at(name)) << row.name << " in state " << name;
}

TEST(UpdateRules, GatesAndFlagsThatOnlySomeCommandsRead) {
  twUpdateState s = TextIdle();
  // Suspended commands (a result report being saved): Previous stops, Next does not.
  s.commandsEnabled = false;
  EXPECT_EQ(Code(twDecideUpdate(ID_EDIT_PREVIOUS_DIFFERENCE, s)), '-');
  EXPECT_EQ(Code(twDecideUpdate(ID_EDIT_NEXT_DIFFERENCE, s)), '+');
  s = TextIdle();
  s.navigationBlocked = true;
  EXPECT_EQ(Code(twDecideUpdate(ID_EDIT_NEXT_DIFFERENCE, s)), '-');
  // Synchronize wants a second side; a first alone is not enough.
  s = TextIdle();
  s.pathSet[1] = false;
  EXPECT_EQ(Code(twDecideUpdate(ID_VIEW_SYNCHRONIZE, s)), '-');
  // Refresh waits while the Go button asks for a new compare (bit 4) or paths (bit 2).
  s = TextIdle();
  s.goState = 4;
  EXPECT_EQ(Code(twDecideUpdate(ID_VIEW_REFRESH, s)), '-');
  EXPECT_EQ(Code(twDecideUpdate(ID_VIEW_GO, s)), '+');
  // Folder sessions have no horizontal layout; the vertical one stays.
  s = TextIdle();
  s.mode = 1;
  s.vertical = true;
  EXPECT_EQ(Code(twDecideUpdate(ID_WINDOW_HORIZONTAL_LAYOUT, s)), '-');
  EXPECT_EQ(Code(twDecideUpdate(ID_WINDOW_VERTICAL_LAYOUT, s)), 'c');
  // A session being closed: the view checks are not set at all, only disabled.
  s = TextIdle();
  s.closing = true;
  const twUpdateDecision all = twDecideUpdate(ID_VIEW_ALL, s);
  EXPECT_FALSE(all.enable);
  EXPECT_FALSE(all.setCheck);
  EXPECT_FALSE(all.mirror);
  // One page only: nothing else to close.
  s = TextIdle();
  s.notebookPages = 1;
  EXPECT_EQ(Code(twDecideUpdate(ID_SESSION_CLOSE_ALL_EXCEPT_THIS, s)), '-');
  // The output window's state is written to the settings at every update, toggles follow.
  const twUpdateDecision output = twDecideUpdate(ID_VIEW_OUTPUT_WINDOW, twUpdateState{});
  EXPECT_TRUE(output.storeOutputShown);
  EXPECT_TRUE(output.mirror);
}

TEST(UpdateRules, CodedSubmenuRanges) {
  for (int id : {30287, 30300, 30307}) EXPECT_TRUE(twIsThemeItem(id)) << id;
  for (int id : {30286, 30308}) EXPECT_FALSE(twIsThemeItem(id)) << id;
  for (int id : {30790, 30795, 30800}) EXPECT_TRUE(twIsToolbarItem(id)) << id;
  for (int id : {30789, 30801}) EXPECT_FALSE(twIsToolbarItem(id)) << id;
}
