// Reading and writing the context-menu file.
#include "PopupMenuCfgFile.h"

#include <libxml/tree.h>

#include <string>
#include <vector>

#include "TemplateFile.h"
#include "qmConfig.h"
#include "qmMenuXml.h"
#include "qmXmlFile.h"

namespace {

const xmlChar* PopupXmlName(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// A menu line: the letter P, then a blank, then a double quotation mark. The P opens the line
// (after white space), so that a line that merely holds those characters, as an XML or other
// text might, is not taken for a menu.
bool PopupIsMenuLine(wxString line) {
  line.Trim(false);
  if (!line.StartsWith("P ")) return false;
  return line.find('"', 2) != wxString::npos;
}

// The lines of a text; a line ends at LF, CR LF or CR.
std::vector<wxString> PopupSplitLines(const wxString& text) {
  std::vector<wxString> lines;
  size_t start = 0;
  const size_t length = text.length();
  while (start < length) {
    size_t end = start;
    while (end < length && text[end] != '\n' && text[end] != '\r') ++end;
    lines.push_back(text.Mid(start, end - start));
    if (end < length && text[end] == '\r' && end + 1 < length && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

// Double quotation marks removed at both ends.
wxString PopupTrimQuotes(wxString text) {
  while (text.StartsWith("\"")) text.Remove(0, 1);
  while (text.EndsWith("\"")) text.RemoveLast();
  return text;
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
  if (!ReadText(text)) return false;
  lines_ = PopupSplitLines(text);
  next_ = 0;
  if (lines_.empty() || !PopupIsMenuLine(lines_[0])) return false;
  const wxString& first = lines_[next_++];
  MenuStruct root;
  // "P "label" FLAG": the label is the word before the last blank, the flag the word after it.
  const size_t last = first.rfind(' ');
  const wxString head = last == wxString::npos ? first : first.Left(last);
  const size_t inner = head.rfind(' ');
  root.label = PopupTrimQuotes(inner == wxString::npos ? head : head.Mid(inner + 1));
  root.name = root.label;
  wxString flag = last == wxString::npos ? first : first.Mid(last + 1);
  root.user = flag.Trim(true).Trim(false).Upper() == "USER";
  root.kind = ' ';
  root.style = "Menu";
  // A blank line ends the root's first block of entries; a second block continues it.
  AddMenuItems(root);
  if (next_ < lines_.size()) AddMenuItems(root);
  root.position = static_cast<int>(menus_.size());
  menus_.push_back(std::move(root));
  lines_.clear();
  return true;
}

void PopupMenuCfgTXTFile::AddMenuItems(MenuStruct& parent) {
  wxString remembered;
  while (next_ < lines_.size()) {
    wxString line = lines_[next_++];
    line.Trim(true).Trim(false);
    if (line.empty()) return;
    const size_t space = line.find(' ');
    const wxString word = space == wxString::npos ? line : line.Left(space);
    wxString type;
    if (word == "M" || word == "LM")
      type = "Item";
    else if (word == "S")
      type = "Sep";
    else if (word == "P" || word == "LP")
      type = "Menu";
    else
      type = remembered;
    if (type.empty()) continue;
    remembered = type;
    const wxString rest = space == wxString::npos ? wxString() : line.Mid(space + 1);
    const wxString part = rest.BeforeFirst(',');
    MenuStruct node;
    node.style = type;
    if (type == "Menu") {
      node.label = PopupTrimQuotes(part);
      node.kind = ' ';
      AddMenuItems(node);
    } else {
      const size_t comma = line.rfind(',');
      node.name = comma == wxString::npos ? line : line.Mid(comma + 1);
      node.name.Trim(false);
      node.label = PopupTrimQuotes(part).BeforeFirst('\\');
      node.kind = type[0];
      if (type == "Sep") {
        node.label = "Separator";
        node.name = "ID_SEPARATOR";
      }
    }
    node.position = static_cast<int>(parent.children.size());
    parent.children.push_back(std::move(node));
    if (word == "LM") return;
  }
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
