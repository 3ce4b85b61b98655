// The key table of the compare line lists (see twListKeys.h).
#include "twListKeys.h"

#include <algorithm>

// Maps a key code to an action number with flags, and turns such a number and the list's sizes
// into the line to select. The numbers are the contract between twProcessKey and
// twCalculateNewSelectedLine, so a change to one needs the same change in the other. twProcessKey
// sets flags but clears none, so it needs a fresh record.
bool twProcessKey(ProcessKeyData& k) {
  if (k.altDown) return false;
  auto move = [&k](int action) {
    k.moveLine = 1;
    k.apply = 1;
    k.action = action;
  };
  // Shares its numbers with move: Left and Up both give action 0, and only hScroll and moveLine
  // tell them apart.
  auto sideways = [&k](int action) {
    k.hScroll = 1;
    k.action = action;
  };
  switch (k.keyCode) {
    case twKEY_SHIFT:
    case twKEY_CONTROL:
      return false;
    case twKEY_END:
      if (k.controlDown) {
        move(7);
        k.hScroll = 1;  // with no line to move the list still scrolls to the right end
      } else {
        sideways(7);
      }
      return true;
    case twKEY_HOME:
      if (k.controlDown) move(6);
      else sideways(6);
      return true;
    case twKEY_LEFT: sideways(0); return true;
    case twKEY_RIGHT: sideways(1); return true;
    case twKEY_UP: move(0); return true;
    case twKEY_DOWN: move(1); return true;
    case twKEY_PAGEUP: move(2); return true;
    case twKEY_PAGEDOWN: move(3); return true;
    default:
      return true;  // Alt, Menu, Pause, Caps Lock and every other key: taken, nothing done
  }
}

bool twIsNavigationKey(int code) {
  switch (code) {
    case twKEY_BACK: case twKEY_RETURN: case twKEY_DELETE: case twKEY_END: case twKEY_HOME:
    case twKEY_LEFT: case twKEY_UP: case twKEY_RIGHT: case twKEY_DOWN: case twKEY_PAGEUP:
    case twKEY_PAGEDOWN:
      return true;
    default:
      return false;
  }
}

bool twIsValidChar(int code) {
  switch (code) {
    case twKEY_SHIFT: case twKEY_CONTROL: case twKEY_END: case twKEY_HOME: case twKEY_LEFT:
    case twKEY_UP: case twKEY_RIGHT: case twKEY_DOWN: case twKEY_PAGEUP: case twKEY_PAGEDOWN:
      return true;
    default:
      return false;
  }
}

bool twCalculateNewSelectedLine(int action, int current, int count, int perPage, int& line) {
  // Tested before the action, so without a current line even an unknown action answers true.
  if (current < 0) {
    line = -1;
    return true;
  }
  const int last = std::max(count - 1, 0);
  switch (action) {
    case 0: line = std::max(current - 1, 0); break;
    case 1: line = std::min(current + 1, last); break;
    case 2: line = std::max(current - perPage, 0); break;
    case 3: line = current + perPage < count ? current + perPage : last; break;
    case 6: line = 0; break;
    case 7: line = last; break;
    default: return false;
  }
  return true;
}
