// Reading and writing the context-menu file.
#include "PopupMenuCfgFile.h"

#include <libxml/tree.h>

#include <string>
#include <vector>

#include "qmConfig.h"
#include "qmMenuFileText.h"
#include "qmMenuXml.h"
#include "qmXmlFile.h"

namespace {

// libxml2 takes its strings as UTF-8 in unsigned chars, so only the pointer's type changes here.
// Nothing is copied: the result is valid only as long as `text` is.
const xmlChar* PopupXmlName(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// Writes `menus` to `path` (the default context-menu file when empty).
bool PopupWriteXml(const MenuStructList& menus, wxString path) {
  // Tested before anything is built, so a refusal has no document to free and does not touch the
  // file.
  if (!qmMenuItemsAreXmlText(menus)) return false;
  if (path.empty()) {
    const qmConfig* config = qmConfig::Instance();
    // Without a configuration the prefix is empty, and the bare file name is then relative to the
    // current directory.
    path = (config ? config->ConfigPath(true) : wxString()) + "Qmx.pb0";
  }
  xmlDoc* doc = xmlNewDoc(PopupXmlName("1.0"));
  xmlNode* top = xmlNewNode(nullptr, PopupXmlName("POPUPMENU"));
  // From here the document owns the tree, including the nodes added below, so the one xmlFreeDoc
  // releases everything.
  xmlDocSetRootElement(doc, top);
  for (const MenuStruct& root : menus) {
    xmlNode* menu = xmlNewChild(top, nullptr, PopupXmlName("Menu"), nullptr);
    // xmlNewProp copies the value, so the temporary UTF-8 buffer has to live only until the end of
    // this statement.
    xmlNewProp(menu, PopupXmlName("Name"), PopupXmlName(root.label.utf8_str().data()));
    xmlNewProp(menu, PopupXmlName("User"), PopupXmlName(qmMenuUserText(root.user)));
    qmFlushMenuItems(root.children, menu);
  }
  // The result is kept rather than returned at once, so that the document is freed on failure too.
  const bool written = qmWriteXmlDocument(doc, path);
  xmlFreeDoc(doc);
  return written;
}

}  // namespace

bool PopupMenuCfgXMLFile::ParseMenus() {
  xmlDoc* doc = qmParseXmlFile(path_);
  if (!doc) return false;
  ReadDocument(doc);
  xmlFreeDoc(doc);
  return true;
}

void PopupMenuCfgXMLFile::ReadDocument(_xmlDoc* doc) {
  DeletePopupMenu();
  // The document must have a root element, because its children are taken without a test.
  // qmXmlParseFile's callers here pass only documents that parsed.
  for (xmlNode* element = qmXmlNextElement(xmlDocGetRootElement(doc)->children); element;
       element = qmXmlNextElement(element->next)) {
    MenuStruct root;
    root.label = root.name = qmXmlAttribute(element, "Name");
    root.style = wxString::FromUTF8(reinterpret_cast<const char*>(element->name));
    root.user = qmXmlAttribute(element, "User") == "true";
    root.kind = ' ';
    qmAddMenuItems(element, root);
    // Taken before the push, so positions count from 0 in file order.
    root.position = static_cast<int>(menus_.size());
    menus_.push_back(std::move(root));
  }
}

void PopupMenuCfgXMLFile::SetMenu(const MenuStruct* root) {
  if (!root) return;
  // The copy comes first because `root` may be the pointer GetMenu returned, which points into
  // menus_; clearing the list before copying would leave it dangling.
  MenuStruct copy = *root;
  copy.position = -1;
  DeletePopupMenu();
  menus_.push_back(std::move(copy));
}

bool PopupMenuCfgXMLFile::FlushPopupMenuCfg() { return PopupWriteXml(menus_, path_); }

void PopupMenuCfgXMLFile::FlushMenuItems(const MenuStructList& list, _xmlNode* element) {
  qmFlushMenuItems(list, element);
}

bool PopupMenuCfgTXTFile::ReadText(wxString& text) const { return qmReadMenuFileText(path_, text); }

bool PopupMenuCfgTXTFile::CheckIfValid() {
  wxString text;
  return ReadText(text) && qmIsMenuFileLine(qmMenuFileFirstLine(text));
}

bool PopupMenuCfgTXTFile::ParseMenus() {
  wxString text;
  if (!ReadText(text)) return false;
  lines_ = qmMenuFileLines(text);
  next_ = 0;
  if (lines_.empty() || !qmIsMenuFileLine(lines_[0])) return false;
  // Moves next_ to 1, so the entries are read from the line behind the menu line.
  MenuStruct root = qmMenuFileTopMenu(lines_[next_++]);
  // A blank line ends the root's first block of entries; a second block continues it.
  AddMenuItems(root);
  if (next_ < lines_.size()) AddMenuItems(root);
  root.position = static_cast<int>(menus_.size());
  menus_.push_back(std::move(root));
  lines_.clear();
  return true;
}

// Nested menus are read by recursion over the shared next_: the inner call consumes the submenu's
// lines, and the outer loop goes on behind them.
void PopupMenuCfgTXTFile::AddMenuItems(MenuStruct& parent) {
  // Kept per call, so a submenu does not inherit the entry type of the menu around it.
  wxString remembered;
  while (next_ < lines_.size()) {
    wxString line = lines_[next_++];
    line.Trim(true).Trim(false);
    if (line.empty()) return;
    const wxString word = qmMenuFileWord(line);
    wxString type = qmMenuFileEntryType(word, true);
    // A line without a type of its own repeats the type of the entry before it in this menu;
    // before the first typed entry such lines are skipped.
    if (type.empty()) type = remembered;
    if (type.empty()) continue;
    remembered = type;
    MenuStruct node = qmMenuFileEntry(line, type);
    if (type == "Menu") AddMenuItems(node);
    node.position = static_cast<int>(parent.children.size());
    parent.children.push_back(std::move(node));
    // Tested after the push, so the closing entry still belongs to this menu. The return ends this
    // level only.
    if (word == "LM") return;
  }
}

void PopupMenuCfgTXTFile::SetMenu(const MenuStruct* root) {
  if (!root) return;
  // Copied before menus_ is replaced, since `root` may point into it. menus_ then serves GetMenu,
  // while copy_ is what FlushPopupMenuCfg writes.
  auto copy = std::make_unique<MenuStruct>(*root);
  copy->position = -1;
  menus_.assign(1, *copy);
  copy_ = std::move(copy);
}

// Menus that were only parsed are not written: without a SetMenu copy_ is null, and the result is
// false with the file untouched.
bool PopupMenuCfgTXTFile::FlushPopupMenuCfg() { return copy_ && PopupWriteXml(MenuStructList{*copy_}, path_); }

std::unique_ptr<PopupMenuCfgFile> qmPopupMenuFileFormats(const wxString& path, bool forceXML) {
  if (forceXML) return std::make_unique<PopupMenuCfgXMLFile>(path);
  // Parsed once: the file object reads the document the check made.
  if (xmlDoc* doc = qmParseXmlFile(path)) {
    auto file = std::make_unique<PopupMenuCfgXMLFile>(path);
    file->ReadDocument(doc);
    xmlFreeDoc(doc);
    return file;
  }
  auto text = std::make_unique<PopupMenuCfgTXTFile>(path);
  if (!text->CheckIfValid()) return nullptr;
  return text;
}
