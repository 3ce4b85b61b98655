// Reading, bringing up to date and writing the menu-bar file.
#include "MenubarCfgFile.h"

#include <libxml/tree.h>

#include <wx/intl.h>

#include <algorithm>
#include <string>

#include "qmConfig.h"
#include "qmMenuFileText.h"
#include "qmMenuXml.h"
#include "qmXmlFile.h"

namespace {

const xmlChar* MenubarXmlName(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

wxString MenubarTr(const char* text) { return wxGetTranslation(text); }

// The copy a file object holds: no entry numbered yet.
void MenubarClearPositions(MenuStructList& list) {
  for (MenuStruct& node : list) {
    node.position = -1;
    MenubarClearPositions(node.children);
  }
}

// Writes `menus` to `path` (the default menu-bar file when empty).
bool MenubarWriteXml(const MenuStructList& menus, wxString path) {
  if (!qmMenuItemsAreXmlText(menus)) return false;
  if (path.empty()) {
    const qmConfig* config = qmConfig::Instance();
    path = (config ? config->ConfigPath(true) : wxString()) + "Qmx.mb0";
  }
  xmlDoc* doc = xmlNewDoc(MenubarXmlName("1.0"));
  xmlNode* top = xmlNewNode(nullptr, MenubarXmlName("MENUBARS"));
  xmlDocSetRootElement(doc, top);
  const std::string version = std::to_string(qmMENUBAR_FILE_VERSION);
  xmlNewTextChild(top, nullptr, MenubarXmlName("Version"), MenubarXmlName(version.c_str()));
  for (const MenuStruct& menu : menus) {
    xmlNode* element = xmlNewChild(top, nullptr, MenubarXmlName("Menu"), nullptr);
    xmlNewProp(element, MenubarXmlName("Name"), MenubarXmlName(menu.label.utf8_str().data()));
    xmlNewProp(element, MenubarXmlName("User"), MenubarXmlName(qmMenuUserText(menu.user)));
    qmFlushMenuItems(menu.children, element);
  }
  const bool written = qmWriteXmlDocument(doc, path);
  xmlFreeDoc(doc);
  return written;
}

// The number a "Version" element holds: its leading digits after white space; 0 for none.
unsigned MenubarVersionOf(const wxString& text) {
  size_t pos = 0;
  while (pos < text.length() && wxIsspace(text[pos])) ++pos;
  unsigned long value = 0;
  for (; pos < text.length() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    value = value * 10 + static_cast<unsigned long>(text[pos] - '0');
    if (value > 0xFFFFFFFFul) return 0xFFFFFFFFu;
  }
  return static_cast<unsigned>(value);
}

// The labels that changed since older versions of the file, and the entries no longer kept.
class MenubarVersionRules : public qmMenuItemRules {
 public:
  explicit MenubarVersionRules(unsigned version) : version_(version) {}

  wxString FirstGroupLabel(const wxString& label) const override {
    if (version_ > 7) return label;
    static const char* const renames[][2] = {{"Browse...", "FTP Browser..."},
                                             {"Open Remote File...", "Open from FTP..."},
                                             {"Save Remote File As...", "Save to FTP..."}};
    for (const auto& rename : renames)
      if (label == MenubarTr(rename[0])) return MenubarTr(rename[1]);
    return label;
  }

  wxString SecondGroupLabel(const wxString& read) const override {
    wxString label = read;
    if (version_ <= 2 && label == MenubarTr("&Views/Lists")) label = MenubarTr("Toolbars / Windows");
    if (version_ <= 7) {
      if (label == MenubarTr("S&plit Window Horizontal") || label == "Split horizontally")
        label = MenubarTr("Split Horizontally");
      if (label == MenubarTr("Spli&t Window Vertical") || label == "Split vertically")
        label = MenubarTr("Split Vertically");
    }
    if (version_ == 8 || version_ == 9) {
      if (label == "Split horizontally") label = MenubarTr("Split Horizontally");
      if (label == "Split vertically") label = MenubarTr("Split Vertically");
    }
    if (version_ <= 10) {
      if (label == "Split horizontally") label = "Split Horizontally";
      if (label == "Split vertically") label = "Split Vertically";
    }
    if (version_ <= 7 && label == MenubarTr("Remote Files")) label = MenubarTr("FTP");
    return label;
  }

  bool Drops(const MenuStruct& node) const override { return node.name == "ID_SETTEXTCOLOR"; }

 private:
  unsigned version_;
};

MenuStruct MenubarItem(const char* label, wxChar kind, const char* command) {
  MenuStruct item;
  item.label = MenubarTr(label);
  item.style = "Item";
  item.kind = kind;
  item.name = command;
  return item;
}

MenuStruct MenubarSeparator() {
  MenuStruct separator;
  separator.label = "Separator";
  separator.style = "Sep";
  separator.kind = 'S';
  separator.name = "ID_SEPARATOR";
  return separator;
}

// The top-level menus of that (translated) name that have entries: all of them or the first.
std::vector<MenuStruct*> MenubarMenusNamed(MenuStructList& menus, const char* name, bool every) {
  std::vector<MenuStruct*> found;
  const wxString label = MenubarTr(name);
  for (MenuStruct& menu : menus) {
    if (menu.label != label || menu.children.empty()) continue;
    found.push_back(&menu);
    if (!every) break;
  }
  return found;
}

// The index just after the first direct entry with that command; `fallback` without one.
size_t MenubarAfter(const MenuStruct& menu, const char* command, size_t fallback) {
  for (size_t i = 0; i < menu.children.size(); ++i)
    if (menu.children[i].name == command) return i + 1;
  return fallback;
}

void MenubarInsert(MenuStruct& menu, size_t at, std::vector<MenuStruct> entries) {
  at = std::min(at, menu.children.size());
  menu.children.insert(menu.children.begin() + static_cast<std::ptrdiff_t>(at), entries.begin(), entries.end());
}

void MenubarNumber(MenuStructList& list) {
  for (size_t i = 0; i < list.size(); ++i) list[i].position = static_cast<int>(i);
}

}  // namespace

// ---- the XML form ----

bool MenubarCfgXMLFile::ParseMenubars() {
  xmlDoc* doc = qmParseXmlFile(path_);
  if (!doc) return false;
  ReadDocument(doc);
  xmlFreeDoc(doc);
  return true;
}

void MenubarCfgXMLFile::ReadDocument(_xmlDoc* doc) {
  DeleteMenubars();
  version = 1;
  for (xmlNode* element = qmXmlNextElement(xmlDocGetRootElement(doc)->children); element;
       element = qmXmlNextElement(element->next)) {
    const wxString name = wxString::FromUTF8(reinterpret_cast<const char*>(element->name));
    if (name == "Version") {
      const unsigned read = MenubarVersionOf(qmXmlNodeText(element));
      if (read != 0) version = read;
      continue;
    }
    MenuStruct menu;
    menu.label = menu.name = qmXmlAttribute(element, "Name");
    menu.style = name;
    menu.user = qmXmlAttribute(element, "User") == "true";
    menu.kind = ' ';
    AddMenuItems(element, menu, version);
    menus_.push_back(std::move(menu));
  }
  Upgrade();
  MenubarNumber(menus_);
}

void MenubarCfgXMLFile::AddMenuItems(_xmlNode* element, MenuStruct& parent, unsigned fileVersion) {
  const MenubarVersionRules rules(fileVersion);
  qmAddMenuItems(element, parent, &rules);
}

void MenubarCfgXMLFile::Upgrade() {
  if (version <= 1) {
    for (MenuStruct* view : MenubarMenusNamed(menus_, "&View", false)) {
      MenuStruct themes;
      themes.label = MenubarTr("The&mes");
      themes.style = "Menu";
      themes.kind = ' ';
      themes.children = {MenubarItem("&Manage Themes...", 'M', "ID_VIEW_THEMES_MANAGE_THEMES"), MenubarSeparator()};
      MenubarInsert(*view, 0, {themes, MenubarSeparator()});
    }
  }
  if (version <= 3) {
    for (MenuStruct* view : MenubarMenusNamed(menus_, "&View", false)) {
      const size_t end = view->children.size();
      const size_t at = MenubarAfter(*view, "ID_SPLIT_VERTICAL", MenubarAfter(*view, "ID_SPLIT_WINDOW", end));
      MenubarInsert(*view, at, {MenubarItem("&Duplicate Window", 'M', "ID_WINDOW_NEW")});
    }
  }
  if (version <= 4) {
    for (MenuStruct* help : MenubarMenusNamed(menus_, "&Help", false)) {
      size_t at = help->children.size();
      const auto separator = std::find_if(help->children.begin(), help->children.end(),
                                          [](const MenuStruct& entry) { return entry.style == "Sep"; });
      if (separator != help->children.end()) {
        at = static_cast<size_t>(separator - help->children.begin()) + 1;
      } else {
        const size_t forums = MenubarAfter(*help, "ID_HELP_FORUMS", 0);
        if (forums > 0) at = forums - 1;
      }
      MenubarInsert(*help, at, {MenubarItem("Show welcome page", 'M', "ID_HELP_SHOW_WELCOME_PAGE")});
    }
  }
  if (version <= 5) {
    for (MenuStruct* help : MenubarMenusNamed(menus_, "&Help", true)) {
      const size_t ad = MenubarAfter(*help, "ID_HELP_SHOWAD", 0);
      if (ad > 0) help->children.erase(help->children.begin() + static_cast<std::ptrdiff_t>(ad - 1));
    }
  }
  if (version <= 6) {
    for (MenuStruct* view : MenubarMenusNamed(menus_, "&View", false)) {
      const size_t at = MenubarAfter(*view, "ID_BROWSER_MODE", view->children.size());
      MenubarInsert(*view, at, {MenubarItem("Refresh Browser View", 'M', "ID_BROWSER_REFRESH")});
    }
  }
  if (version <= 8) {
    for (MenuStruct* search : MenubarMenusNamed(menus_, "&Search", false))
      for (MenuStruct& entry : search->children)
        if (entry.label == "Find Pre&v") {
          entry.label = "Find Pre&vious";
          break;
        }
  }
  if (version <= 10) {
    for (MenuStruct* view : MenubarMenusNamed(menus_, "&View", false)) {
      const size_t at = MenubarAfter(*view, "ID_DISPLAY_LINENUM", view->children.size());
      MenubarInsert(*view, at,
                    {MenubarItem("Document Map", 'C', "ID_DISPLAY_DOCUMENTMAP"),
                     MenubarItem("Line Change Indicator", 'C', "ID_SHOW_LINECHANGEINDICATOR")});
    }
    for (MenuStruct* search : MenubarMenusNamed(menus_, "&Search", true)) {
      const size_t at = MenubarAfter(*search, "ID_DELETEALL_BOOKMARK", search->children.size());
      MenubarInsert(*search, at,
                    {MenubarSeparator(), MenubarItem("Last change", 'M', "ID_PREV_CHANGED_LINE"),
                     MenubarItem("Next change", 'M', "ID_NEXT_CHANGED_LINE")});
    }
  }
  if (version <= 12) {
    bool previousSeen = false;
    for (MenuStruct& menu : menus_) {
      MenuStructList& entries = menu.children;
      for (size_t i = 0; i < entries.size();) {
        MenuStruct& entry = entries[i];
        if (entry.name == "ID_DISPLAY_DOCUMENTMAP" || entry.name == "ID_SHOW_LINECHANGEINDICATOR") entry.kind = 'C';
        if (entry.name == "ID_PREV_CHANGED_LINE") {
          if (previousSeen) {
            entry.label = MenubarTr("Next change");
            entry.name = "ID_NEXT_CHANGED_LINE";
          }
          previousSeen = true;
        }
        if (entry.name == "ID_FIND_FUNC") {
          const bool afterSeparator = i > 0 && entries[i - 1].style == "Sep";
          entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
          if (afterSeparator && i < entries.size() && entries[i].style == "Sep")
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
          continue;
        }
        ++i;
      }
    }
  }
}

void MenubarCfgXMLFile::SetMenubars(const MenuStructList& menus) {
  MenuStructList copy = menus;
  MenubarClearPositions(copy);
  menus_ = std::move(copy);
  FlushMenubarCfg();
}

bool MenubarCfgXMLFile::FlushMenubarCfg() { return MenubarWriteXml(menus_, path_); }

void MenubarCfgXMLFile::FlushMenuItems(const MenuStructList& list, _xmlNode* element) {
  qmFlushMenuItems(list, element);
}

// ---- the text form ----

bool MenubarCfgTXTFile::ParseMenubars() {
  wxString text;
  if (!qmReadMenuFileText(path_, text)) return false;
  lines_ = qmMenuFileLines(text);
  next_ = 0;
  if (lines_.empty() || !qmIsMenuFileLine(lines_[0])) {
    lines_.clear();
    return false;
  }
  MenuStructList read;
  // Menu after menu up to an empty line at the top level or the end of the file.
  wxString current = lines_[next_++];
  while (!current.empty()) {
    MenuStruct menu = qmMenuFileTopMenu(current);
    AddMenuItems(menu);
    menu.position = static_cast<int>(read.size());
    read.push_back(std::move(menu));
    current = next_ < lines_.size() ? lines_[next_++] : wxString();
  }
  menus_ = std::move(read);
  lines_.clear();
  return true;
}

void MenubarCfgTXTFile::AddMenuItems(MenuStruct& parent) {
  wxString remembered;
  while (next_ < lines_.size()) {
    wxString line = lines_[next_++];
    line.Trim(true).Trim(false);
    if (line == "}") return;
    const wxString word = qmMenuFileWord(line);
    wxString type = qmMenuFileEntryType(word, false);
    if (type.empty()) type = remembered;
    if (type.empty()) continue;
    remembered = type;
    MenuStruct node = qmMenuFileEntry(line, type);
    if (type == "Menu") AddMenuItems(node);
    node.position = static_cast<int>(parent.children.size());
    parent.children.push_back(std::move(node));
    if (word == "LM") return;
  }
}

void MenubarCfgTXTFile::SetMenubars(const MenuStructList& menus) {
  MenuStructList copy = menus;
  MenubarClearPositions(copy);
  menus_ = std::move(copy);
}

bool MenubarCfgTXTFile::FlushMenubarCfg() { return MenubarWriteXml(menus_, path_); }

std::unique_ptr<MenubarCfgFile> qmMenubarFileFormats(const wxString& path, bool forceXML) {
  if (forceXML) return std::make_unique<MenubarCfgXMLFile>(path);
  // Parsed once: the file object reads the document the check made.
  if (xmlDoc* doc = qmParseXmlFile(path)) {
    auto file = std::make_unique<MenubarCfgXMLFile>(path);
    file->ReadDocument(doc);
    xmlFreeDoc(doc);
    return file;
  }
  auto text = std::make_unique<MenubarCfgTXTFile>(path);
  if (!text->ParseMenubars()) return nullptr;
  return text;
}
