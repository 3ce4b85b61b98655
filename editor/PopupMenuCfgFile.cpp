// Reading and writing the context-menu file.
#include "PopupMenuCfgFile.h"

#include <libxml/tree.h>

#include <string>

#include "TemplateFile.h"
#include "qmConfig.h"
#include "qmMenuText.h"
#include "qmMenuXml.h"
#include "qmXmlFile.h"

namespace {

const xmlChar* PopupXmlName(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// The first line holds the letter P, then a blank, then a double quotation mark.
bool PopupIsMenuLine(const wxString& line) {
  const size_t p = line.find('P');
  if (p == wxString::npos) return false;
  const size_t blank = line.find(' ', p + 1);
  return blank != wxString::npos && line.find('"', blank + 1) != wxString::npos;
}

wxString PopupFirstLine(const wxString& text) {
  const size_t end = text.find_first_of("\r\n");
  return end == wxString::npos ? text : text.Left(end);
}

// Writes `menus` to `path` (the default context-menu file when empty).
bool PopupWriteXml(const MenuStructList& menus, wxString path) {
  for (const MenuStruct& root : menus)
    if (!qmIsXmlText(root.label) || !qmMenuItemsAreXmlText(root.children)) return false;
  if (path.empty()) {
    const qmConfig* config = qmConfig::Instance();
    path = (config ? config->ConfigPath(true) : wxString()) + "Qmx.pb0";
  }
  xmlDoc* doc = xmlNewDoc(PopupXmlName("1.0"));
  xmlNode* top = xmlNewNode(nullptr, PopupXmlName("POPUPMENU"));
  xmlDocSetRootElement(doc, top);
  for (const MenuStruct& root : menus) {
    xmlNode* menu = xmlNewChild(top, nullptr, PopupXmlName("Menu"), nullptr);
    xmlNewProp(menu, PopupXmlName("Name"), PopupXmlName(root.label.utf8_str().data()));
    xmlNewProp(menu, PopupXmlName("User"), PopupXmlName(qmMenuUserText(root.user)));
    qmFlushMenuItems(root.children, menu);
  }
  // The document is written whole in memory first, so that a failed write leaves no half file.
  xmlChar* buffer = nullptr;
  int size = 0;
  xmlDocDumpFormatMemoryEnc(doc, &buffer, &size, "ASCII", 1);
  xmlFreeDoc(doc);
  if (!buffer) return false;
  const std::string bytes(reinterpret_cast<const char*>(buffer), static_cast<size_t>(size));
  xmlFree(buffer);
  return qmWriteFileBytes(path, bytes);
}

}  // namespace

bool PopupMenuCfgXMLFile::ParseMenus() {
  std::string bytes;
  if (!qmReadFileBytes(path_, bytes)) return false;
  xmlDoc* doc = qmParseXmlBytes(bytes);
  if (!doc) return false;
  DeletePopupMenu();
  for (xmlNode* element = qmXmlNextElement(xmlDocGetRootElement(doc)->children); element;
       element = qmXmlNextElement(element->next)) {
    MenuStruct root;
    root.label = root.name = qmXmlAttribute(element, "Name");
    root.style = wxString::FromUTF8(reinterpret_cast<const char*>(element->name));
    root.user = qmXmlAttribute(element, "User") == "true";
    root.kind = ' ';
    qmAddMenuItems(element, root);
    root.position = static_cast<int>(menus_.size());
    menus_.push_back(std::move(root));
  }
  xmlFreeDoc(doc);
  return true;
}

void PopupMenuCfgXMLFile::SetMenu(const MenuStruct* root) {
  if (!root) return;
  MenuStruct copy = *root;
  copy.position = -1;
  DeletePopupMenu();
  menus_.push_back(std::move(copy));
}

bool PopupMenuCfgXMLFile::FlushPopupMenuCfg() { return PopupWriteXml(menus_, path_); }

void PopupMenuCfgXMLFile::FlushMenuItems(const MenuStructList& list, _xmlNode* element) {
  qmFlushMenuItems(list, element);
}

bool PopupMenuCfgTXTFile::ReadText(wxString& text) const {
  std::string bytes;
  if (!qmReadFileBytes(path_, bytes)) return false;
  text = qmDecodeTemplateBytes(bytes);
  return true;
}

bool PopupMenuCfgTXTFile::CheckIfValid() {
  wxString text;
  return ReadText(text) && PopupIsMenuLine(PopupFirstLine(text));
}

bool PopupMenuCfgTXTFile::ParseMenus() {
  wxString text;
  if (!ReadText(text) || !PopupIsMenuLine(PopupFirstLine(text))) return false;
  MenuStructList read;
  if (!qmReadMenuText(text, read) || read.empty()) return false;
  read.front().position = static_cast<int>(menus_.size());
  menus_.push_back(std::move(read.front()));
  return true;
}

void PopupMenuCfgTXTFile::SetMenu(const MenuStruct* root) {
  if (!root) return;
  auto copy = std::make_unique<MenuStruct>(*root);
  copy->position = -1;
  menus_.assign(1, *copy);
  copy_ = std::move(copy);
}

bool PopupMenuCfgTXTFile::FlushPopupMenuCfg() { return copy_ && PopupWriteXml(MenuStructList{*copy_}, path_); }

std::unique_ptr<PopupMenuCfgFile> qmPopupMenuFileFormats(const wxString& path, bool forceXML) {
  if (forceXML) return std::make_unique<PopupMenuCfgXMLFile>(path);
  std::string bytes;
  if (qmReadFileBytes(path, bytes)) {
    if (xmlDoc* doc = qmParseXmlBytes(bytes)) {
      xmlFreeDoc(doc);
      auto file = std::make_unique<PopupMenuCfgXMLFile>(path);
      file->ParseMenus();
      return file;
    }
  }
  auto text = std::make_unique<PopupMenuCfgTXTFile>(path);
  if (!text->CheckIfValid()) return nullptr;
  return text;
}
