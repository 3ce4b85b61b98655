// The default command list file.
#include "twxCommandsXMLWriter.h"

#include <array>
#include <string>
#include <utility>

#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include "CommandObject.h"
#include "commandid.h"
#include "korConfigStore.h"
#include "korSafeFile.h"
#include "twAppHelpers.h"
#include "twMessages.h"
#include "utils.h"

namespace {

const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// The ten attributes of a command's element, in the order they are written.
std::array<std::pair<const char*, const wxString*>, 10> AttributesOf(const CommandObject& r) {
  return {{{"Label", &r.label},
           {"Name", &r.name},
           {"ID", &r.id},
           {"ShortcutKey", &r.shortcutKey},
           {"CustomShortcut", &r.customShortcut},
           {"Style", &r.style},
           {"Description", &r.description},
           {"Group", &r.group},
           {"bitmap", &r.bitmap},
           {"CustomLabel", &r.customLabel}}};
}

// The file last written by this process and what its elements carry.
struct WrittenFile {
  wxString path;
  std::string bytes;
  std::vector<twCommandsXmlEntry> entries;
};

WrittenFile& LastWritten() {
  static WrittenFile file;
  return file;
}

}  // namespace

twxCommandsXMLWriter::twxCommandsXMLWriter() { LoadCommands(); }

void twxCommandsXMLWriter::LoadCommands() {
  if (!WriteXMLFromStructs()) twShowMessage("Error in writing XML !!!", "Message");
}

namespace {

// Appends one attribute value as the XML library writes it into a document encoded as ASCII.
// False when the value holds a byte outside printable ASCII (the library writes those as
// character references of its own choosing): the caller then lets the library write the file.
bool AppendAsciiAttributeValue(std::string& out, const std::string& utf8) {
  for (const unsigned char c : utf8) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      case '\t': out += "&#9;"; break;
      default:
        if (c < 0x20 || c > 0x7e) return false;
        out += static_cast<char>(c);
    }
  }
  return true;
}

}  // namespace

bool twxCommandsXMLWriter::BuildCommandsXml(std::string& bytes, std::vector<twCommandsXmlEntry>* entries) {
  return BuildCommandsXml(GetCommandIdLookupTable(), false, bytes, entries);
}

bool twxCommandsXMLWriter::BuildCommandsXml(const Commands* table, bool throughLibrary, std::string& bytes,
                                            std::vector<twCommandsXmlEntry>* entries) {
  if (!table) return false;
  if (entries) entries->clear();
  const std::string version = twAppHelpers::GetAppVersion().utf8_string();
  // The library's formatted form written directly: the declaration, the root on a line of its
  // own, each element on one line indented by two blanks and closed by "/>".
  if (!throughLibrary) {
    std::string out = "<?xml version=\"1.0\" encoding=\"ASCII\"?>\n<COMMANDS version=\"";
    bool plain = AppendAsciiAttributeValue(out, version);
    out += "\">\n";
    for (const Commands* row = table; plain && row->idName; ++row) {
      const CommandObject r = CommandObjectFromRow(*row);
      out += "  <CommandItem";
      for (const auto& a : AttributesOf(r)) {
        out += ' ';
        out += a.first;
        out += "=\"";
        if (!(plain = AppendAsciiAttributeValue(out, a.second->utf8_string()))) break;
        out += '"';
      }
      out += "/>\n";
      if (entries) entries->push_back({r.name, r.customLabel, r.shortcutKey});
    }
    if (plain) {
      out += "</COMMANDS>\n";
      bytes = std::move(out);
      return true;
    }
    if (entries) entries->clear();
  }
  xmlDocPtr doc = xmlNewDoc(X("1.0"));
  xmlNodePtr root = xmlNewNode(nullptr, X("COMMANDS"));
  xmlDocSetRootElement(doc, root);
  xmlNewProp(root, X("version"), X(version.c_str()));
  for (const Commands* row = table; row->idName; ++row) {
    xmlNodePtr item = xmlNewChild(root, nullptr, X("CommandItem"), nullptr);
    const CommandObject r = CommandObjectFromRow(*row);
    for (const auto& a : AttributesOf(r)) xmlNewProp(item, X(a.first), X(a.second->utf8_string().c_str()));
    if (entries) entries->push_back({r.name, r.customLabel, r.shortcutKey});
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
  WrittenFile& last = LastWritten();
  last = WrittenFile();
  WrittenFile file;
  file.path = GetCommandsXmlPath();
  if (!BuildCommandsXml(file.bytes, &file.entries)) return false;
  if (!WriteDefaultFile(file.path, file.bytes)) return false;
  last = std::move(file);
  return true;
}

const std::vector<twCommandsXmlEntry>* twxCommandsXMLWriter::WrittenEntries(const wxString& path) {
  const WrittenFile& last = LastWritten();
  if (last.path.empty() || path != last.path) return nullptr;
  std::string bytes;
  if (!kor::ReadWholeFile(path, bytes) || bytes != last.bytes) return nullptr;
  return &last.entries;
}
