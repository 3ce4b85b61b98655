// One node of a menu tree read from a menu configuration (the editor's context menu).
#pragma once
#include <vector>

#include <wx/string.h>

struct MenuStruct {
  wxString type;     // "Menu" (a submenu), "Item" (a command) or "Sep" (a separator)
  wxString label;
  wxString command;  // the command's id name
  wxString kind;     // "R" radio, "C" check, anything else a normal item
  std::vector<MenuStruct> children;
};
