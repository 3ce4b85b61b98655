// Writing and reading the entries of the XML menu files.
#include "qmMenuXml.h"

#include <cstring>

#include "qmXmlFile.h"

namespace {

const xmlChar* MenuXmlName(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

void MenuXmlProp(xmlNode* node, const char* name, const wxString& value) {
  xmlNewProp(node, MenuXmlName(name), MenuXmlName(value.utf8_str().data()));
}

bool MenuXmlIs(const xmlNode* node, const char* name) {
  return std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

wxChar MenuXmlKind(const wxString& style) { return style.empty() ? wxChar(0) : wxChar(style[0]); }

void MenuXmlMakeSeparator(MenuStruct& node) {
  if (node.style != "Sep") return;
  node.name = "ID_SEPARATOR";
  node.label = "Separator";
}

}  // namespace

void qmFlushMenuItems(const MenuStructList& list, xmlNode* element) {
  for (const MenuStruct& entry : list) {
    if (entry.style == "Item") {
      xmlNode* item = xmlNewTextChild(element, nullptr, MenuXmlName("Item"), MenuXmlName(entry.name.utf8_str().data()));
      MenuXmlProp(item, "Name", entry.label);
      MenuXmlProp(item, "Style", entry.kind ? wxString(entry.kind) : wxString());
    } else if (entry.style == "Menu") {
      xmlNode* menu = xmlNewChild(element, nullptr, MenuXmlName("Menu"), nullptr);
      MenuXmlProp(menu, "Name", entry.label);
      xmlNewProp(menu, MenuXmlName("User"), MenuXmlName(qmMenuUserText(entry.user)));
      qmFlushMenuItems(entry.children, menu);
    } else if (entry.style == "Sep") {
      xmlNewChild(element, nullptr, MenuXmlName("Sep"), nullptr);
    }
  }
}

void qmAddMenuItems(xmlNode* element, MenuStruct& parent, const qmMenuItemRules* rules) {
  static const qmMenuItemRules kKeepAll;
  if (!rules) rules = &kKeepAll;
  xmlNode* child = qmXmlNextElement(element ? element->children : nullptr);
  // The first group: commands and separators up to the first sub-menu.
  for (; child && !MenuXmlIs(child, "Menu"); child = qmXmlNextElement(child->next)) {
    if (!MenuXmlIs(child, "Item") && !MenuXmlIs(child, "Sep")) return;
    MenuStruct node;
    node.label = rules->FirstGroupLabel(qmXmlAttribute(child, "Name"));
    node.kind = MenuXmlKind(qmXmlAttribute(child, "Style"));
    node.name = qmXmlNodeText(child);
    node.style = wxString::FromUTF8(reinterpret_cast<const char*>(child->name));
    MenuXmlMakeSeparator(node);
    node.position = static_cast<int>(parent.children.size());
    parent.children.push_back(std::move(node));
  }
  // The second group: every element from the first sub-menu on.
  wxChar kind = parent.children.empty() ? wxChar(' ') : parent.children.back().kind;
  for (; child; child = qmXmlNextElement(child->next)) {
    MenuStruct node;
    node.label = rules->SecondGroupLabel(qmXmlAttribute(child, "Name"));
    node.user = qmXmlAttribute(child, "User") == "true";
    node.kind = child->properties ? MenuXmlKind(qmXmlAttribute(child, "Style")) : kind;
    node.style = wxString::FromUTF8(reinterpret_cast<const char*>(child->name));
    // A sub-menu names no command; its text content would be its entries' commands.
    if (node.style != "Menu") node.name = qmXmlNodeText(child);
    MenuXmlMakeSeparator(node);
    kind = node.kind;
    if (rules->Drops(node)) continue;
    if (qmXmlNextElement(child->children)) qmAddMenuItems(child, node, rules);
    node.position = static_cast<int>(parent.children.size());
    parent.children.push_back(std::move(node));
  }
}

bool qmMenuItemsAreXmlText(const MenuStructList& list) {
  for (const MenuStruct& entry : list)
    if (!qmIsXmlText(entry.label) || !qmIsXmlText(entry.name) || !qmMenuItemsAreXmlText(entry.children))
      return false;
  return true;
}
