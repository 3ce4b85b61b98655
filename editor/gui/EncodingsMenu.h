// The encodings menu: one submenu per region, one item per encoding.
#pragma once

class wxMenu;

// Appends one submenu per encoding group to `menu`; item ids are baseId + encoding id (30858
// for the conversion menus, 31102 for the view-encodings and file-dialog menus).
void CreateEncodingsMenu(wxMenu* menu, int baseId);

// As CreateEncodingsMenu, but the submenus are filled when `menu` is first opened (or one of
// them is): the menu bar's two encodings menus hold over 300 items, whose making was a tenth of
// the main window's before its first paint.
void CreateEncodingsMenuFilledOnOpen(wxMenu* menu, int baseId);

// The conversion menu: a "Line Terminator" submenu (Windows, Unix, Classic Mac) first, then the
// encodings to convert to (ids from 30858), filled at once or, for the menu bar, when opened.
void qmAppendConversionMenu(wxMenu* menu, bool encodingsOnOpen = false);
