// The Go button's states.
#include "twGoButton.h"

#include <wx/intl.h>

bool twGoButtonEnabled(int stored, bool abortDisabled) {
  if (stored & 8) return !abortDisabled;
  return (stored & (2 | 4)) != 0;
}

twGoLook twGoButtonLook(int stored, const int* given, bool& refresh, bool abortDisabled) {
  twGoLook look;
  const int asked = given ? *given : 2;
  // Applies whatever is stored: with `stored` 4 and `given` null, the state is 4 but the image is
  // Go, not Refresh.
  if (asked == 1 || asked == 2) refresh = false;
  if (stored & 8) {
    look.state = 8;
  } else if (stored & 2) {
    look.state = 2;
  } else if (stored & 4) {
    look.state = 4;
  } else {
    if (stored & 1) refresh = false;
    look.state = asked;
  }
  // Judged from the stored value, not the shown state: `stored` 1 with `given` null shows state 2,
  // yet the button is disabled.
  look.enabled = twGoButtonEnabled(stored, abortDisabled);
  if (look.state == 8) {
    look.image = twIMG_ABORT;
    look.tooltip = _("Abort");
  } else if (refresh) {
    look.image = twIMG_REFRESH;
    look.tooltip = _("Refresh");
  } else {
    look.image = twIMG_GO;
    look.tooltip = _("Go");
  }
  return look;
}

int twGoClickAction(int state) {
  if (state & 2 || state & 4) return 1;
  if (state & 8) return 2;
  return 0;
}
