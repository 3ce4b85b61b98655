// The menu entries of the XML menu files: below a menu element, one element per entry in
// display order: "Item" (attributes "Name" and "Style", the command's id name as text), "Menu"
// (attributes "Name" and "User", its own entries as children) and "Sep" (empty).
#pragma once
#include <libxml/tree.h>

#include "MenuStruct.h"

// Writes the entries of `list` as child elements of `element`; entries of another type are
// not written.
void qmFlushMenuItems(const MenuStructList& list, xmlNode* element);
// What a reader of one file format changes in the entries it reads: labels renamed since an
// older version of the format, and entries that are no longer kept. By default nothing.
class qmMenuItemRules {
 public:
  virtual ~qmMenuItemRules() = default;
  // The label of an entry before the first sub-menu of its menu, and of one from it on.
  virtual wxString FirstGroupLabel(const wxString& label) const { return label; }
  virtual wxString SecondGroupLabel(const wxString& label) const { return label; }
  // Whether an entry from the first sub-menu on is left out (with its own entries).
  virtual bool Drops(const MenuStruct&) const { return false; }
};

// Reads the entry elements below `element` into `parent`'s children (appended). The elements
// before the first "Menu" child must be "Item" or "Sep" (any other name ends the reading); from
// the first "Menu" child on every element is an entry, sub-menus read recursively.
void qmAddMenuItems(xmlNode* element, MenuStruct& parent, const qmMenuItemRules* rules = nullptr);
// Whether every label and command of the entries can stand in an XML file.
bool qmMenuItemsAreXmlText(const MenuStructList& list);
// The "User" attribute's text.
inline const char* qmMenuUserText(bool user) { return user ? "true" : "false"; }
