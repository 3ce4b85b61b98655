// Work a menu needs done before it first shows.
#pragma once
#include <wx/menu.h>

#include <functional>

namespace platform {

// Calls `then` once, when the menu is first about to show, however it is opened (a click on its
// menu bar entry, a mnemonic, the arrow keys from a neighbouring menu, a pointer moving over the
// bar while a menu is open): the toolkit has not measured or mapped the menu yet, so items added
// by `then` show at their size and place and are updated before the menu is drawn. Nothing
// happens when the menu is destroyed first.
void BeforeMenuFirstShows(wxMenu* menu, std::function<void()> then);

}  // namespace platform
