// Whether each command of the main window is enabled and checked, decided from a snapshot of
// the active session and of a few window and application switches. The window takes the
// snapshot at each update request and applies the decision; nothing here touches a window.
#pragma once

// What the rules read. Everything defaults to "no session".
struct twUpdateState {
  bool session = false;       // the active child is a session tab
  bool details = false;       // the session has its details record
  int mode = -1;              // compare mode (-1 without details)
  bool closing = false;
  bool running = false;       // a compare job runs
  bool commandsEnabled = true;
  int showMode = 0;           // 0 all lines, 1 differences only, 2 matching lines only
  bool goNext = false, goPrev = false;
  bool navigationBlocked = false;
  bool pathSet[3] = {false, false, false};
  bool pathText[3] = {false, false, false};
  int fileCount = 2;
  int goState = 0;            // bits 2 and 4 are read
  bool compared = false;
  bool maximised[3] = {false, false, false};
  bool lineNumbers = false;
  bool ignore[4] = {false, false, false, false};  // blank lines, whitespace, case, terminators
  bool vertical = false;
  // Files (or folders) of the session's sides, present when not empty.
  bool sideFile[3] = {false, false, false};
  bool goButtonActive = false;   // the session's Go button may run
  bool saversReady = false;      // the text controller can save a result
  bool printReady = false;       // preview and print-result may run
  int notebookPages = 0;
  // Window and application switches.
  bool outputShown = false;
  bool workspaceShown = false;
  bool activeLineWindow = false;
  bool saveResultInUnicode = false;
};

// The answer for one command id. `handled` false means the event passes on (skipped).
struct twUpdateDecision {
  bool handled = true;
  bool enable = true;
  bool setCheck = false;  // whether a check state is set
  bool check = false;
  bool mirror = false;    // a toolbar toggle follows the check state
  bool storeOutputShown = false;  // the output pane's visibility is written to the settings
};

// The default rule for id: enabled, checked, or passed on (ids the rules do not name, and
// negative ids, are enabled and passed on).
twUpdateDecision twDecideUpdate(int id, const twUpdateState& s);

// Whether id is one of the always-disabled commands of absent features.
bool twIsAlwaysDisabledCommand(int id);

// The id ranges of the coded View submenus.
bool twIsThemeItem(int id);    // 30287..30307
bool twIsToolbarItem(int id);  // 30790..30800
