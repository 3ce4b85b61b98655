// The default command list file.
#include "twxCommandsXMLWriter.h"

#include <string>

#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include "CommandObject.h"
#include "commandid.h"
#include "korSafeFile.h"
#include "twAppHelpers.h"
#include "twMessages.h"
#include "utils.h"

namespace {

const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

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
    const CommandObject r = CommandObjectFromRow(*row);
    const std::pair<const char*, const wxString*> attributes[] = {
        {"Label", &r.label},         {"Name", &r.name},
        {"ID", &r.id},               {"ShortcutKey", &r.shortcutKey},
        {"CustomShortcut", &r.customShortcut}, {"Style", &r.style},
        {"Description", &r.description}, {"Group", &r.group},
        {"bitmap", &r.bitmap},       {"CustomLabel", &r.customLabel}};
    for (const auto& a : attributes) xmlNewProp(item, X(a.first), X(a.second->utf8_string().c_str()));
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
