// Building the main window's small menus from their item lists.
#pragma once
#include <vector>

#include "twSessionMenuItems.h"

class wxMenu;

// Appends the items to the menu: translated labels, empty help texts, the images of their
// commands at the display scale (the disabled image for a disabled item, which stays disabled).
void twAppendMenuItems(wxMenu* menu, const std::vector<twMenuItemSpec>& items, unsigned scalePercent);
