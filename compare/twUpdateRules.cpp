// The main window's enable and check rules over a snapshot of the active session.
#include "twUpdateRules.h"

#include <algorithm>
#include <iterator>

#include "commandid.h"

namespace {

// These ids are matched by plain number in twDecideUpdate, not through a name from commandid.h, so
// a control given another number would fall through to the default case.
constexpr int kRuleStatusBarId = 29990;
constexpr int kRuleGoButtonId = 11305;
constexpr int kRuleThemeFirst = 30287, kRuleThemeLast = 30307;
constexpr int kRuleToolbarFirst = 30790, kRuleToolbarLast = 30800;

// Commands of features this program does not offer: always disabled.
constexpr int kRuleAlwaysDisabled[] = {
    29992, 29993, 29994, 29995, 29996, 29997, 29999, 30004, 30006, 30007, 30010, 30019, 30020,
    30021, 30023, 30024, 30025, 30026, 30027, 30028, 30029, 30030, 30035, 30040, 30041, 30042,
    30043, 30076, 30077, 30078, 30079, 30080, 30091, 30092, 30093, 30094, 30099, 30100, 30101,
    30102, 30103, 30104, 30105, 30106, 30107, 30108, 30110, 30111, 30112, 30113, 30114, 30115,
    30116, 30117, 30118, 30123, 30124, 30125, 30126, 30127, 30128, 30129, 30139, 30142, 30143,
    30144, 30157, 30158, 30161, 30163, 30164, 30165, 30166, 30167, 30168, 30169, 30170, 30171,
    30172, 30173, 30174, 30175, 30176, 30177, 30179, 30180, 30181, 30182, 30187, 30188, 30190,
    30200, 30225, 30249, 30260};

// Mode 4 differs from mode 3 by its third side. The default mode -1 belongs to none of the three
// groups, so a session without details fails every one of these tests.
bool IsTextRuleMode(int mode) { return mode == 3 || mode == 4; }
bool IsBinaryRuleMode(int mode) { return mode == 5 || mode == 6; }
bool IsFolderRuleMode(int mode) { return mode == 1 || mode == 2 || mode == 7; }

// setCheck keeps its default false, so the decision carries no check state.
twUpdateDecision RuleEnabled(bool on) {
  twUpdateDecision d;
  d.enable = on;
  return d;
}

// A row with gates and a check state: a failed gate only disables.
twUpdateDecision RuleChecked(bool gates, bool enabled, bool checked, bool mirror) {
  twUpdateDecision d;
  // A failed gate returns with setCheck still false, while `enabled` being false still sends the
  // check state and the mirror flag along. The two arguments are therefore not interchangeable.
  if (!gates) {
    d.enable = false;
    return d;
  }
  d.enable = enabled;
  d.setCheck = true;
  d.check = checked;
  d.mirror = mirror;
  return d;
}

// In modes 2 and 4 a file on the third side alone is enough. In the two-sided modes sideFile[2] is
// not looked at, whatever it holds.
bool RuleFilesPresent(const twUpdateState& s) {
  const bool* f = s.sideFile;
  switch (s.mode) {
    case 4:
    case 2: return f[0] || f[1] || f[2];
    case 3:
    case 5:
    case 6:
    case 1:
    case 7: return f[0] || f[1];
    default: return false;
  }
}

}  // namespace

bool twIsAlwaysDisabledCommand(int id) {
  // The search is linear, so the table need not stay sorted.
  return std::find(std::begin(kRuleAlwaysDisabled), std::end(kRuleAlwaysDisabled), id) != std::end(kRuleAlwaysDisabled);
}

bool twIsThemeItem(int id) { return id >= kRuleThemeFirst && id <= kRuleThemeLast; }
bool twIsToolbarItem(int id) { return id >= kRuleToolbarFirst && id <= kRuleToolbarLast; }

// The switch decides the ids it names. The always-disabled table is asked only for ids that leave
// by the default case, so an id listed in both places would follow its case. The state is only
// read: equal snapshots give equal answers.
twUpdateDecision twDecideUpdate(int id, const twUpdateState& s) {
  twUpdateDecision pass;
  pass.handled = false;
  if (id < 0) return pass;
  // `text` does not cover closing, so rules that must also stop while a session closes combine it
  // with `live`.
  const bool text = s.session && IsTextRuleMode(s.mode);
  const bool live = s.session && !s.closing;  // a session not being closed
  switch (id) {
    case kRuleStatusBarId:
    case ID_EDIT_PREFERENCES: return RuleEnabled(false);
    case kRuleGoButtonId: return RuleEnabled(s.session && s.goButtonActive);
    case ID_FILE_OPEN_FIRST:
    case ID_FILE_OPEN_SECOND:
    case ID_EDIT_EDIT_IN_QUILLMARK: return RuleEnabled(s.session);
    // Any count but 2 passes, so this rule relies on fileCount being right for two-sided sessions.
    case ID_FILE_OPEN_THIRD: return RuleEnabled(s.session && s.details && s.fileCount != 2);
    case ID_FILE_CLOSE_ALL_FILES: return RuleEnabled(s.session && RuleFilesPresent(s));
    case ID_FILE_SAVE_RESULT: return RuleEnabled(live && text && s.saversReady && s.commandsEnabled);
    case ID_FILE_PRINT_PREVIEW:
    case ID_FILE_PRINT_RESULT: return RuleEnabled(s.session && s.printReady);
    case ID_FILE_PREVIEW_FIRST:
    case ID_FILE_PREVIEW_SECOND:
    case ID_FILE_PRINT_FIRST:
    case ID_FILE_PRINT_SECOND: return RuleEnabled(false);
    case ID_FILE_EXIT:
    case ID_EDIT_SELECTALL:
    case ID_FILE_FIND_DUPLICATES: return RuleEnabled(true);
    case ID_EDIT_NEXT_DIFFERENCE:
      // Stepping works only in the view of all lines; a filtered view (showMode 1 or 2) disables
      // it even when goNext is set.
      return RuleEnabled(live && text && s.showMode == 0 && s.goNext && !s.navigationBlocked);
    case ID_EDIT_PREVIOUS_DIFFERENCE:
      return RuleEnabled(live && text && s.showMode == 0 && s.goPrev && !s.navigationBlocked && s.commandsEnabled);
    case ID_EDIT_GO_TO_LINE_COLUMN:
      // One side with a path is enough, but the third counts only in mode 4: with pathSet[2]
      // alone, mode 4 enables the command and mode 3 does not.
      return RuleEnabled(live && text && !s.running &&
                     (s.pathSet[0] || s.pathSet[1] || (s.mode == 4 && s.pathSet[2])));
    case ID_VIEW_ALL:
    case ID_VIEW_DIFFERENCES:
    case ID_VIEW_MATCHING: {
      // The second side belongs to both pairs, so it is required together with the first or the
      // third. Texts on sides 1 and 3 alone leave the views disabled.
      const bool enabled = (s.pathText[0] || s.pathText[2]) && s.pathText[1] && s.commandsEnabled;
      // The offset from ID_VIEW_ALL is compared with showMode, so the three ids must stay
      // consecutive in the order all, differences, matching (0, 1, 2). When not enabled, the item
      // is also shown unchecked.
      return RuleChecked(live && text, enabled, enabled && s.showMode == id - ID_VIEW_ALL, true);
    }
    case ID_VIEW_OUTPUT_WINDOW: {
      // The constant gate keeps this toggle usable without a session.
      twUpdateDecision d = RuleChecked(true, true, s.outputShown, true);
      d.storeOutputShown = true;
      return d;
    }
    case ID_VIEW_WORKSPACE_MANAGER: return RuleChecked(true, true, s.workspaceShown, true);
    case ID_VIEW_LINE_NUMBERS: return RuleChecked(text, true, s.lineNumbers, true);
    case ID_VIEW_ACTIVE_LINE_WINDOW:
      return RuleChecked(live && text && s.commandsEnabled, true, s.activeLineWindow, true);
    case ID_VIEW_SYNCHRONIZE:
      return RuleEnabled(live && text && (s.pathSet[0] || s.pathSet[2]) && s.pathSet[1] && s.commandsEnabled);
    case ID_VIEW_REFRESH:
      // Either bit blocks Refresh: goState 2, 4 or 6 disables it, 1 does not. Go needs bit 4 set,
      // so the two commands are never enabled together.
      return RuleEnabled(live && s.compared && !s.running && s.commandsEnabled && (s.goState & (2 | 4)) == 0);
    case ID_VIEW_GO: return RuleEnabled(s.session && (s.goState & 4) != 0);
    case ID_SESSION_SAVE_ACTIVE_SESSION:
    case ID_SESSION_GROUP_AND_SAVE_ALL:
    case ID_SESSION_PROPERTIES:
    case ID_SESSION_CLOSE_ACTIVE_SESSION:
    case ID_SESSION_CLOSE_ALL_SESSIONS:
    case ID_SESSION_RENAME_SESSION: return RuleEnabled(s.session && !s.running);
    case ID_SESSION_CLOSE_ALL_EXCEPT_THIS: return RuleEnabled(s.session && !s.running && s.notebookPages > 1);
    case ID_MODE_TEXT_MODE: return RuleChecked(s.session, true, s.mode == 3, false);
    case ID_OPTIONS_FILE_IGNORE_BLANK_LINES:
    case ID_OPTIONS_FILE_IGNORE_WHITESPACE:
    case ID_OPTIONS_FILE_IGNORE_CASE:
    case ID_OPTIONS_IGNORE_LINE_TERMINATORS:
      // The index is the distance from the blank-lines id, so the four ids must stay consecutive
      // in the order of `ignore`. It is evaluated even without a session, and a gap in the ids
      // would read past the array.
      return RuleChecked(s.session, !IsBinaryRuleMode(s.mode) && !s.closing && s.commandsEnabled,
                     s.ignore[id - ID_OPTIONS_FILE_IGNORE_BLANK_LINES], false);
    case ID_WINDOW_VERTICAL_LAYOUT: return RuleChecked(live && s.commandsEnabled, true, s.vertical, true);
    case ID_WINDOW_HORIZONTAL_LAYOUT:
      // The check is the negation of the vertical one, so exactly one layout is checked whenever
      // both gates pass. Folder modes fail this gate and keep only the vertical item.
      return RuleChecked(live && !IsFolderRuleMode(s.mode) && s.commandsEnabled, true, !s.vertical, true);
    case ID_NOGRP_SCALED_SCROLLABLE: return RuleEnabled(live && text && s.commandsEnabled);
    case ID_NOGRP_STOP_COMPARE: return RuleEnabled(live && s.running);
    case ID_WINDOW_MAXIMIZE_FIRST_PANE: return RuleChecked(s.session, true, s.maximised[0], true);
    case ID_WINDOW_MAXIMIZE_SECOND_PANE: return RuleChecked(s.session, true, s.maximised[1], true);
    case ID_WINDOW_MAXIMIZE_THIRD_PANE:
      return RuleChecked(s.session && (s.mode == 2 || s.mode == 4), true, s.maximised[2], true);
    case ID_NOGRP_SAVE_RESULT_IN_UNICODE:
      return RuleChecked(live && s.commandsEnabled, true, s.saveResultInUnicode, false);
    default: break;
  }
  if (twIsAlwaysDisabledCommand(id)) return RuleEnabled(false);
  return pass;
}
