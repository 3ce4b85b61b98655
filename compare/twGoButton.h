// The Go button of a text session: which image, tooltip and enabled state a Go state shows,
// and what a click does with it.
#pragma once
#include <wx/string.h>

// Image ids of the button.
constexpr int twIMG_GO = 30046;
constexpr int twIMG_REFRESH = 30045;
constexpr int twIMG_ABORT = 30183;
// The button's command id.
constexpr int twCMD_GO = 11305;

struct twGoLook {
  int image = twIMG_GO;
  wxString tooltip;  // translated "Go", "Refresh" or "Abort"
  bool enabled = false;
  int state = 2;     // the state normalised
};

// The look of the session's stored Go state `stored`. `given` is the state asked for (null: 2);
// states 1 and 2 clear `refresh`, as does a stored value with bit 1 that is not a known state.
twGoLook twGoButtonLook(int stored, const int* given, bool& refresh, bool abortDisabled);

// Whether the button is enabled in the stored Go state: the enabled state of twGoButtonLook,
// without its image and tooltip (the window's update rules ask it for every item).
bool twGoButtonEnabled(int stored, bool abortDisabled);

// What a click on the button does in `state`: 1 Go, 2 Abort, 0 nothing.
int twGoClickAction(int state);
