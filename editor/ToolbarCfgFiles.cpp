// Reading and writing the user's toolbar file (see ToolbarCfgFiles.h).
#include "ToolbarCfgFiles.h"

#include <libxml/tree.h>
#include <wx/intl.h>

#include <string>
#include <vector>

#include "TemplateFile.h"
#include "korSafeFile.h"
#include "qmConfig.h"
#include "qmMenuFileText.h"
#include "qmXmlFile.h"

namespace {

const xmlChar* ToolbarXmlName(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// The label and description of a command of the map; empty for a command it lacks.
void ToolbarFileNames(const ToolbarCommandMap& commands, const wxString& idName, ToolStruct& tool) {
  const auto found = commands.find(idName);
  if (found == commands.end()) return;
  tool.label = found->second.first;
  tool.description = found->second.second;
}

// A toolbar's "User" attribute: any text but "false" (also as the translated word, which files
// of a translated user interface hold) names a toolbar of the user.
bool ToolbarFileIsUser(const wxString& text) {
  return !text.empty() && text != "false" && text != wxGetTranslation("false");
}

}  // namespace

// ---- the toolbar map ----

std::vector<ToolBarAttr*> ToolbarCfgMapFile::GetToolBarAttr(const wxArrayString& names) {
  std::vector<ToolBarAttr*> records;
  for (const wxString& name : names) {
    const auto found = toolBars_.find(name);
    if (found != toolBars_.end() && found->second) records.push_back(found->second.get());
  }
  return records;
}

std::vector<ToolStruct*> ToolbarCfgMapFile::GetToolBarItems(const wxString& name) {
  std::vector<ToolStruct*> tools;
  const auto found = toolBars_.find(name);
  if (found == toolBars_.end() || !found->second) return tools;
  for (auto& slot : found->second->GetTools()) tools.push_back(slot.second.get());
  return tools;
}

void ToolbarCfgMapFile::SetToolBarNames(const wxArrayString& names, const std::vector<ToolBarAttr*>& records) {
  if (names.empty()) return;
  qmSetToolbarRecords(toolBars_, names, records);
}

void ToolbarCfgMapFile::SetToolBarItems(const wxString& name, const std::vector<ToolStruct*>& tools) {
  if (tools.empty() || name.empty()) return;
  std::unique_ptr<ToolBarAttr>& record = toolBars_[name];
  // A name that SetToolBarNames did not give becomes a toolbar of its own.
  if (!record) record = std::make_unique<ToolBarAttr>();
  record->GetTools().clear();
  int index = 0;
  for (const ToolStruct* tool : tools)
    if (tool) record->SetTool(index++, *tool);
}

bool ToolbarCfgMapFile::WriteBytes(const std::string& bytes) const {
  wxString path = path_;
  if (path.empty()) {
    const qmConfig* config = qmConfig::Instance();
    path = (config ? config->ConfigPath(true) : wxString()) + "Qmx.tb0";
  }
  return kor::WriteFileReplacing(path, bytes);
}

// ---- the XML form ----

bool ToolbarCfgXMLFile::ParseToolBars() {
  xmlDoc* doc = qmParseXmlFile(path_);
  if (!doc) return false;
  ReadDocument(doc);
  xmlFreeDoc(doc);
  return true;
}

void ToolbarCfgXMLFile::ReadDocument(_xmlDoc* doc) {
  DeleteToolBars();
  cmdMap_ = qmToolbarCommands();
  for (xmlNode* element = qmXmlNextElement(xmlDocGetRootElement(doc)->children); element;
       element = qmXmlNextElement(element->next)) {
    auto record = std::make_unique<ToolBarAttr>();
    record->SetUserTB(ToolbarFileIsUser(qmXmlAttribute(element, "User")));
    for (xmlNode* item = qmXmlNextElement(element->children); item; item = qmXmlNextElement(item->next)) {
      ToolStruct tool;
      tool.type = ToolStruct::FromLongStr(wxString::FromUTF8(reinterpret_cast<const char*>(item->name)));
      if (tool.type == ToolStruct::Button || tool.type == ToolStruct::Check) {
        tool.idName = qmXmlNodeText(item);
        ToolbarFileNames(cmdMap_, tool.idName, tool);
        // The commands that only act as switches.
        if (tool.idName == "ID_READONLY" || tool.idName == "ID_WORD_WRAP" || tool.idName == "ID_VIEW_ALWAYSONTOP")
          tool.type = ToolStruct::Check;
      } else if (tool.type == ToolStruct::Separator) {
        tool.label = "Separator";
      }
      record->AddTool(tool);
    }
    toolBars_[qmXmlAttribute(element, "Name")] = std::move(record);
  }
}

bool ToolbarCfgXMLFile::FlushToolbarCfg() {
  for (const auto& entry : toolBars_) {
    if (!qmIsXmlText(entry.first)) return false;
    if (!entry.second) continue;
    for (const auto& slot : entry.second->GetTools())
      if (!qmIsXmlText(slot.second->label) || !qmIsXmlText(slot.second->idName)) return false;
  }
  xmlDoc* doc = xmlNewDoc(ToolbarXmlName("1.0"));
  xmlNode* top = xmlNewNode(nullptr, ToolbarXmlName("TOOLBARS"));
  xmlDocSetRootElement(doc, top);
  for (const auto& entry : toolBars_) {
    if (entry.first.empty()) continue;
    xmlNode* bar = xmlNewChild(top, nullptr, ToolbarXmlName("Toolbar"), nullptr);
    xmlNewProp(bar, ToolbarXmlName("Name"), ToolbarXmlName(entry.first.utf8_str().data()));
    const bool user = entry.second && entry.second->GetUserTB();
    xmlNewProp(bar, ToolbarXmlName("User"), ToolbarXmlName(user ? "true" : "false"));
    if (!entry.second) continue;
    for (const auto& slot : entry.second->GetTools()) {
      const ToolStruct& tool = *slot.second;
      xmlNode* item = xmlNewTextChild(bar, nullptr, ToolbarXmlName(ToolStruct::ToLongStr(tool.type).utf8_str().data()),
                                      ToolbarXmlName(tool.idName.utf8_str().data()));
      if (tool.type != ToolStruct::Separator)
        xmlNewProp(item, ToolbarXmlName("Name"), ToolbarXmlName(tool.label.utf8_str().data()));
    }
  }
  // The document is made whole in memory first, so that a failed write leaves no half file.
  xmlChar* buffer = nullptr;
  int size = 0;
  xmlDocDumpFormatMemoryEnc(doc, &buffer, &size, "ASCII", 1);
  xmlFreeDoc(doc);
  if (!buffer) return false;
  const std::string bytes(reinterpret_cast<const char*>(buffer), static_cast<size_t>(size));
  xmlFree(buffer);
  return WriteBytes(bytes);
}

// ---- the text form ----

bool ToolbarCfgTXTFile::ParseToolBars() {
  std::string bytes;
  if (!qmReadFileBytes(path_, bytes)) return false;
  const std::vector<wxString> lines = qmMenuFileLines(qmDecodeTemplateBytes(bytes));
  if (lines.empty() || !lines[0].Contains("{")) return false;
  DeleteToolBars();
  cmdMap_ = qmToolbarCommands();
  size_t i = 0;
  while (i < lines.size()) {
    const wxString& header = lines[i++];
    // An empty line, or a header without a tool line after it, holds no toolbar.
    if (header.empty() || i >= lines.size() || lines[i].empty()) continue;
    const size_t blank = header.find(' ');
    wxString name = blank == wxString::npos ? header : header.Left(blank);
    name.Trim(true);
    wxString marker;
    const size_t brace = header.rfind('{');
    if (blank != wxString::npos && brace != wxString::npos && brace > blank)
      marker = header.Mid(blank + 1, brace - blank - 1);
    marker.Trim(true).Trim(false);
    auto record = std::make_unique<ToolBarAttr>();
    record->SetUserTB(marker.CmpNoCase("User") == 0);
    // The tools up to the "}" line (or the end of the file).
    wxString command;
    for (; i < lines.size(); ++i) {
      wxString line = lines[i];
      line.Trim(true).Trim(false);
      if (line == "}") {
        ++i;
        break;
      }
      const size_t space = line.find(' ');
      const wxString kind = space == wxString::npos ? line : line.Left(space);
      const wxString rest = space == wxString::npos ? wxString() : line.Mid(space + 1);
      ToolStruct tool;
      tool.type = ToolStruct::FromShortStr(kind);
      if (kind == "B" || kind == "T") {
        command = rest;
        command.Trim(false);
        tool.idName = command;
      } else if (kind == "WC") {
        const size_t last = line.rfind(' ');
        command = last == wxString::npos ? wxString() : line.Mid(last + 1);
      }
      // Any other kind keeps the command of the line before.
      ToolbarFileNames(cmdMap_, command, tool);
      record->AddTool(tool);
    }
    toolBars_[name] = std::move(record);
  }
  return true;
}

bool ToolbarCfgTXTFile::FlushToolbarCfg() {
  wxString text;
  for (const auto& entry : toolBars_) {
    if (entry.first.empty()) continue;
    const bool user = entry.second && entry.second->GetUserTB();
    text << entry.first << ' ' << (user ? "User" : "") << "{\n";
    if (entry.second) {
      for (const auto& slot : entry.second->GetTools()) {
        const ToolStruct& tool = *slot.second;
        if (tool.label.empty()) continue;
        text << ToolStruct::ToShortStr(tool.type) << ' ' << (tool.type == ToolStruct::Separator ? wxString() : tool.idName)
             << '\n';
      }
    }
    text << "}\n";
  }
  const wxScopedCharBuffer utf8 = text.utf8_str();
  return WriteBytes(std::string(utf8.data(), utf8.length()));
}

std::unique_ptr<ToolbarCfgFile> qmToolbarFileFormats(const wxString& path, bool forceXML) {
  if (forceXML) return std::make_unique<ToolbarCfgXMLFile>(path);
  std::string bytes;
  if (!qmReadFileBytes(path, bytes)) return nullptr;
  if (xmlDoc* doc = qmParseXmlBytes(bytes)) {
    // Another file of XML (a menu file in the toolbar file's place) is no toolbar file.
    const xmlNode* root = xmlDocGetRootElement(doc);
    const bool toolbars = root && xmlStrcmp(root->name, ToolbarXmlName("TOOLBARS")) == 0;
    std::unique_ptr<ToolbarCfgXMLFile> file;
    if (toolbars) {
      // Parsed once: the file object reads the document the check made.
      file = std::make_unique<ToolbarCfgXMLFile>(path);
      file->ReadDocument(doc);
    }
    xmlFreeDoc(doc);
    return file;
  }
  auto text = std::make_unique<ToolbarCfgTXTFile>(path);
  if (!text->ParseToolBars()) return nullptr;
  return text;
}
