/*
 * Limits a stored rectangle's size and its left and top edges, or centres a new one when the
 * stored width or height is not positive.
 */
#include "twWindowPlacement.h"

wxRect twPlaceMainWindow(const wxRect& stored, wxSize screen) {
  if (screen.x <= 0) screen.x = 1280;
  if (screen.y <= 0) screen.y = 800;
  wxRect r = stored;
  if (r.width > 0 && r.height > 0) {
    if (r.x < 0) r.x = 0;
    if (r.y < 24) r.y = 24;
    if (r.width > screen.x) r.width = screen.x;
    if (screen.y > 24 && r.height > screen.y - 24) r.height = screen.y - 24;
    return r;
  }
  // 1280 by 800 gives 960 by 600 at (160, 100).
  const int left = screen.x / 8, top = screen.y / 8;
  return wxRect(left, top, screen.x - 2 * left, screen.y - 2 * top);
}
