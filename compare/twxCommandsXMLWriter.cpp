// The default command list file.
#include "twxCommandsXMLWriter.h"

#include <string>

#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include "commandid.h"
#include "korSafeFile.h"
#include "twAppHelpers.h"
#include "twMessages.h"
#include "utils.h"

namespace {

const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

std::string Utf8(const wchar_t* text) {
  return text ? wxString(text).utf8_string() : std::string();
}

}  // namespace

twxCommandsXMLWriter::twxCommandsXMLWriter() { LoadCommands(); }

void twxCommandsXMLWriter::LoadCommands() {
  if (!WriteXMLFromStructs()) twShowMessage("Error in writing XML !!!", "Message");
}

bool twxCommandsXMLWriter::BuildCommandsXml(std::string& bytes) {
  const Commands* table = GetCommandIdLookupTable();
  if (!table) return false;
  xmlDocPtr doc = xmlNewDoc(X("1.0"));
  xmlNodePtr root = xmlNewNode(nullptr, X("COMMANDS"));
  xmlDocSetRootElement(doc, root);
  xmlNewProp(root, X("version"), X(twAppHelpers::GetAppVersion().utf8_string().c_str()));
  for (const Commands* row = table; row->idName; ++row) {
    xmlNodePtr item = xmlNewChild(root, nullptr, X("CommandItem"), nullptr);
    const std::pair<const char*, const wchar_t*> attributes[] = {
        {"Label", row->label},         {"Name", row->idName},
        {"ID", row->idText},           {"ShortcutKey", row->defaultKeys},
        {"CustomShortcut", row->customKeys}, {"Style", row->style},
        {"Description", row->description}, {"Group", row->group},
        {"bitmap", row->imageIdText},  {"CustomLabel", row->menuText}};
    for (const auto& a : attributes) xmlNewProp(item, X(a.first), X(Utf8(a.second).c_str()));
  }
  xmlChar* out = nullptr;
  int size = 0;
  xmlDocDumpFormatMemoryEnc(doc, &out, &size, "ASCII", 1);
  xmlFreeDoc(doc);
  if (!out) return false;
  bytes.assign(reinterpret_cast<const char*>(out), size);
  xmlFree(out);
  return size > 0;
}

bool twxCommandsXMLWriter::WriteXMLFromStructs() {
  std::string bytes;
  if (!BuildCommandsXml(bytes)) return false;
  return kor::WriteFileReplacing(GetCommandsXmlPath(), bytes);
}
