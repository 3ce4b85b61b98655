// A menu tree as text for the menu file tests: the fields a menu is built from, one line per
// node (a sub-menu's command and the kind of a sub-menu or separator are not stored in a file).
#pragma once
#include <string>

#include <wx/string.h>

#include "MenuStruct.h"

namespace qmtest {

inline std::string MenuFileDump(const MenuStruct& node, int depth = 0) {
  std::string out = std::string(depth * 2, ' ') + std::string(node.style.utf8_str()) + " [" +
                    std::string(node.label.utf8_str()) + "]";
  if (node.style != "Menu") out += " " + std::string(node.name.utf8_str());
  if (node.style == "Item") out += " '" + std::string(wxString(node.kind).utf8_str()) + "'";
  if (node.user) out += " user";
  out += "\n";
  for (const MenuStruct& child : node.children) out += MenuFileDump(child, depth + 1);
  return out;
}

inline std::string MenuFileDump(const MenuStructList& menus) {
  std::string out;
  for (const MenuStruct& menu : menus) out += MenuFileDump(menu);
  return out;
}

}  // namespace qmtest
