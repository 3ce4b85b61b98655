// The event that the rows of the theme manager's pages queue to the theme manager window after
// they changed a value of the selected theme's working copy (a command event, id 0).
#pragma once
#include <wx/event.h>

wxDECLARE_EVENT(THEME_CHANGED, wxCommandEvent);
