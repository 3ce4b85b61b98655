// Reading and writing ToolConfig.xml.
#include "ToolbarCfgFile.h"

#include <unistd.h>

#include <libxml/parser.h>
#include <wx/filefn.h>
#include <wx/intl.h>

#include "korHelpers.h"
#include "korSafeFile.h"
#include "twMessages.h"
#include "twStartupFiles.h"

namespace {

const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

bool Named(xmlNodePtr node, const char* name) {
  return node && node->type == XML_ELEMENT_NODE && !xmlStrcmp(node->name, X(name));
}

// An attribute as wide text; empty when absent.
wxString Attribute(xmlNodePtr node, const char* name) {
  xmlChar* value = xmlGetProp(node, X(name));
  if (!value) return wxString();
  wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

std::string Escaped(const wxString& text) {
  std::string out;
  for (const char c : text.utf8_string()) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

void Message(const wxString& text) { twShowMessage(text, "Message"); }

}  // namespace

CToolbarCfgFile::CToolbarCfgFile(const wxString& path, const twToolbarCommands& commands)
    : m_strPath(path), m_Commands(commands) {}

void CToolbarCfgFile::CheckFileIsAccesible() {
  m_bAccessible = !m_strPath.empty() && access(m_strPath.fn_str(), R_OK | W_OK) == 0;
}

unsigned int CToolbarCfgFile::VersionNumber(const wxString& text) {
  size_t i = 0;
  while (i < text.length() && (text[i] == ' ' || text[i] == '\t')) ++i;
  unsigned int value = 0;
  for (; i < text.length() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
  return value;
}

xmlDocPtr CToolbarCfgFile::OpenDocument() {
  xmlDocPtr doc = xmlReadFile(m_strPath.fn_str(), nullptr, kTwXmlReadOptions);
  if (!doc) {
    Message(_("Failed to parse toolbar data file."));
    return nullptr;
  }
  xmlNodePtr root = xmlDocGetRootElement(doc);
  if (!root) {
    Message(_("Toolbar data file is empty."));
  } else if (!Named(root, "TWX_MENU_TOOL")) {
    Message(_("Cannot parse toolbar data file. Incorrect content."));
  } else {
    return doc;
  }
  xmlFreeDoc(doc);
  return nullptr;
}

bool CToolbarCfgFile::GetToolbarVersionInFile(unsigned int& version) {
  if (!wxFileExists(m_strPath)) return false;
  CheckFileIsAccesible();
  if (!m_bAccessible) return false;
  xmlDocPtr doc = OpenDocument();
  if (!doc) return false;
  version = VersionNumber(Attribute(xmlDocGetRootElement(doc), "version"));
  xmlFreeDoc(doc);
  return true;
}

bool CToolbarCfgFile::Load(CToolbarMap& map, bool withIds) {
  if (!wxFileExists(m_strPath)) return false;
  CheckFileIsAccesible();
  if (!m_bAccessible) return false;
  map.clear();
  xmlDocPtr doc = OpenDocument();
  if (!doc) return false;
  xmlNodePtr root = xmlDocGetRootElement(doc);
  if (withIds)
    CreateToolBarMap(doc, root->children, map);
  else
    CreateToolBarMap_v2Format(doc, root->children, map);
  xmlFreeDoc(doc);
  return true;
}

bool CToolbarCfgFile::LoadToolbarsFromFile(CToolbarMap& map) { return Load(map, true); }
bool CToolbarCfgFile::LoadToolbarsFromFile_v2Format(CToolbarMap& map) { return Load(map, false); }

void CToolbarCfgFile::CreateToolBarMap(xmlDocPtr, xmlNodePtr node, CToolbarMap& map) {
  Walk(node, map, true);
}

void CToolbarCfgFile::CreateToolBarMap_v2Format(xmlDocPtr, xmlNodePtr node, CToolbarMap& map) {
  Walk(node, map, false);
}

void CToolbarCfgFile::Walk(xmlNodePtr node, CToolbarMap& map, bool withIds) {
  while (node && !Named(node, "ToolBar")) node = node->next;
  if (!node) return;
  for (xmlNodePtr bar = node->children; bar; bar = bar->next) {
    if (!Named(bar, "ToolBarName")) continue;
    CToolbar toolbar;
    toolbar.m_strName = Attribute(bar, "Label");
    if (CToolbar::FindTBDataItem(map, toolbar.m_strName) != map.end()) continue;
    for (xmlNodePtr entry = bar->children; entry; entry = entry->next) {
      if (entry->type != XML_ELEMENT_NODE) continue;
      if (withIds && Named(entry, "ToolbarID")) {
        const wxString id = Attribute(entry, "IDValue");
        toolbar.m_strGUID = id.empty() ? kor::GenerateUUID() : id;
      } else if (Named(entry, "Separator")) {
        toolbar.m_Items.push_back(CToolbarItem::Separator());
      } else {
        wxString text;
        if (!m_Commands.Lookup(Attribute(entry, "IDName"), text)) continue;
        CToolbarItem item;
        item.m_Command = StringToCommandObject(text);
        item.Initialize();
        toolbar.m_Items.push_back(item);
      }
    }
    AddToolbarToMap(map, toolbar);
  }
}

std::string CToolbarCfgFile::ToolbarsText(const CToolbarMap& map) {
  std::string text =
      "<?xml version=\"1.0\"?>\n<TWX_MENU_TOOL version=\"16\">\n \n<ToolBar>\n";
  for (const auto& entry : map) {
    const CToolbar& bar = entry.second;
    text += "<ToolBarName Label=\"" + Escaped(bar.m_strName) + "\">\n";
    text += "<ToolbarID IDValue = \"" + Escaped(bar.m_strGUID) + "\" /> \n";
    for (const CToolbarItem& item : bar.m_Items) {
      if (item.m_bSeparator)
        text += "<Separator/>\n";
      else
        text += "<CommandItem IDName =\"" + Escaped(item.m_Command.name) + "\" /> \n";
    }
    text += "</ToolBarName> \n";
  }
  text += "</ToolBar>\n</TWX_MENU_TOOL> \n";
  return text;
}

bool CToolbarCfgFile::SaveToolbarsToFile(CToolbarMap map) {
  if (wxFileExists(m_strPath)) {
    CheckFileIsAccesible();
    if (!m_bAccessible) return false;
  }
  return kor::WriteFileReplacing(m_strPath, ToolbarsText(map));
}
