// One node of a menu tree: the menu bar's menus, the context menus and the customisation
// dialogs' working copies are all trees of these. A node owns its children, so copying a node
// copies its whole subtree and two trees never share a node.
#pragma once
#include <vector>

#include <wx/string.h>

struct MenuStruct {
  // Text shown for the menu or item (already translated; a tab starts an accelerator).
  wxString label;
  // The command's id name ("ID_FILE_NEW"); "ID_SEPARATOR" for a separator; a top-level menu's
  // label for a top-level menu.
  wxString name;
  // "Menu" (a submenu), "Item" (a command), "Sep" (a separator); empty for a blank node, which
  // menu builders skip.
  wxString style;
  // 'P' submenu, 'S' separator, 'M' normal, 'C' check, 'R' radio; any other letter read from a
  // menu text is kept as it is; ' ' for a blank node.
  wxChar kind = ' ';
  // Index among the siblings; -1 until set.
  int position = -1;
  // Set for entries the user added in the customisation dialog.
  bool user = false;
  // The entries of a submenu, in order.
  std::vector<MenuStruct> children;
};

// The menu bar's model: its top-level menus in order.
using MenuStructList = std::vector<MenuStruct>;

// The tab and text-control context menus read the same nodes.
using qmMenuModelNode = MenuStruct;

// The main window's context menus, as the tab context menu reads them.
class qmContextMenuModel {
 public:
  virtual ~qmContextMenuModel() = default;
  // The root of the user's context menus; null when there is none.
  virtual const qmMenuModelNode* GetViewPopupMenu() = 0;
  // The context menu the customise command preselects.
  virtual void SetPopupMenuName(const wxString& name) = 0;
};
