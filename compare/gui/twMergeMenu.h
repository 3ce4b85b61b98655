// The Merge menu brought in line with a session: on the menu bar for text and folder sessions
// and off it for the others, its items named after the frames they work between, and the accept
// items the session can use.
#pragma once
#include <functional>

#include <wx/string.h>

class wxMenuBar;
class wxMenu;

// The Merge menu's title before translation.
extern const char* const IDS_MERGE_MENU;

// One pass for a session of compare `mode` (1 folder, 2 3-way folder, 3 text, 4 3-way text,
// 5 and 6 binary, 7 folder sync) whose active frame is `activeFrame` (0 none yet, 1 to 3).
// `cached` holds the Merge menu while it is off the menu bar; `menuIndexOf` gives the position
// a top-level menu has in the menu file (-1 for none). A failed lookup ends the pass.
void twLoadMergeMenu(wxMenuBar& bar, wxMenu*& cached, int mode, int activeFrame,
                     const std::function<int(const wxString&)>& menuIndexOf);
