// The keys of a compare line list: which keys the list takes, what each one does (move the
// selected line, or scroll sideways) and the line a move reaches.
#pragma once

// Key codes of the toolkit the table speaks of.
enum : int {
  twKEY_BACK = 8,
  twKEY_RETURN = 13,
  twKEY_DELETE = 127,
  twKEY_SHIFT = 306,
  twKEY_ALT = 307,
  twKEY_CONTROL = 308,
  twKEY_MENU = 309,
  twKEY_PAUSE = 310,
  twKEY_CAPITAL = 311,
  twKEY_END = 312,
  twKEY_HOME = 313,
  twKEY_LEFT = 314,
  twKEY_UP = 315,
  twKEY_RIGHT = 316,
  twKEY_DOWN = 317,
  twKEY_PAGEUP = 366,
  twKEY_PAGEDOWN = 367
};

// One key as the handlers see it, and what the table made of it.
struct ProcessKeyData {
  int keyCode = 0;
  int rawKeyCode = 0;
  unsigned char controlDown = 0;
  unsigned char controlDown2 = 0;
  unsigned char altDown = 0;
  unsigned char shiftDown = 0;
  unsigned char moveLine = 0;     // the key moves the selected line
  unsigned char hScroll = 0;      // the key scrolls sideways
  int action = -1;                // 0 up/left, 1 down/right, 2 page up, 3 page down, 6 top/left end, 7 bottom/right end
  unsigned char apply = 0;
  unsigned char spare[2] = {0, 0};
};

// Fills the action of the record; false when the list leaves the key to others.
bool twProcessKey(ProcessKeyData& key);
// The keys the key-down handler passes to the list.
bool twIsNavigationKey(int code);
bool twIsValidChar(int code);

// The line a move reaches from `current` (the focused line, -1 for none) in a list of `count`
// items showing `perPage` at once: false for an action that moves nothing; line -1 without a
// current line.
bool twCalculateNewSelectedLine(int action, int current, int count, int perPage, int& line);
