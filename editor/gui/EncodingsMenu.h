// The encodings menu: one submenu per region, one item per encoding.
#pragma once

class wxMenu;

// Appends one submenu per encoding group to `menu`; item ids are baseId + encoding id (30858
// for the conversion menus, 31102 for the view-encodings and file-dialog menus).
void CreateEncodingsMenu(wxMenu* menu, int baseId);

// The conversion menu: a "Line Terminator" submenu (Windows, Unix, Classic Mac) first, then the
// encodings to convert to (ids from 30858).
void qmAppendConversionMenu(wxMenu* menu);
