// The menu entries of the XML menu files: below a menu element, one element per entry in
// display order: "Item" (attributes "Name" and "Style", the command's id name as text), "Menu"
// (attributes "Name" and "User", its own entries as children) and "Sep" (empty).
#pragma once
#include <libxml/tree.h>

#include "MenuStruct.h"

// Writes the entries of `list` as child elements of `element`; entries of another type are
// not written.
void qmFlushMenuItems(const MenuStructList& list, xmlNode* element);
// Reads the entry elements below `element` into `parent`'s children (appended). The elements
// before the first "Menu" child must be "Item" or "Sep" (any other name ends the reading); from
// the first "Menu" child on every element is an entry, sub-menus read recursively.
void qmAddMenuItems(xmlNode* element, MenuStruct& parent);
// Whether every label and command of the entries can stand in an XML file.
bool qmMenuItemsAreXmlText(const MenuStructList& list);
// The "User" attribute's text.
inline const char* qmMenuUserText(bool user) { return user ? "true" : "false"; }
