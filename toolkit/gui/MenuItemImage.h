// Pictures in menus. GTK shows the picture of a menu item only where the desktop's
// "gtk-menu-images" setting asks for it, and that setting is off by default, so a menu built
// with pictures would show none of them. An item made to always show its picture keeps it.
#pragma once
#include <wx/menuitem.h>

namespace kor {

// Has an item that was appended to its menu with a picture always show that picture. False
// (nothing changed) for an item without one or not yet appended.
bool ShowMenuItemImage(wxMenuItem* item);

}  // namespace kor
