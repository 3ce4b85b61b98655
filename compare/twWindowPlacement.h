// Where the compare program's main window opens: the stored rectangle pulled onto the screen,
// or the middle of the screen when none is stored.
#pragma once
#include <wx/gdicmn.h>

// `screen` is the screen size; a non-positive metric counts as 1280 by 800.
wxRect twPlaceMainWindow(const wxRect& stored, wxSize screen);
