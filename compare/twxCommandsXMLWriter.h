// Writes the default commands.xml of the user directory from the command table; all its work
// happens in its constructor.
#pragma once
#include <string>
#include <vector>

#include <wx/string.h>

struct Commands;

// What a reader of commands.xml takes from one command element.
struct twCommandsXmlEntry {
  wxString name;
  wxString customLabel;
  wxString shortcutKey;
};

class twxCommandsXMLWriter {
 public:
  twxCommandsXMLWriter();
  virtual ~twxCommandsXMLWriter() {}
  // Writes the file; shows "Error in writing XML !!!" when it cannot.
  void LoadCommands();
  // Builds the document and writes it through a replacement file; true when written.
  bool WriteXMLFromStructs();
  // The file's bytes: the command table as pure-ASCII XML, formatted; entries (when given)
  // receives what each element carries for a reader, in the file's order.
  static bool BuildCommandsXml(std::string& bytes, std::vector<twCommandsXmlEntry>* entries = nullptr);
  // The same for any table (ended by a row without an id name). The bytes are the XML library's
  // formatted ASCII output; a table whose texts are all printable ASCII is written out directly
  // in that form, any other (or throughLibrary) through the library itself.
  static bool BuildCommandsXml(const Commands* table, bool throughLibrary, std::string& bytes,
                               std::vector<twCommandsXmlEntry>* entries = nullptr);
  // The entries of the file this process last wrote at path, while the file still holds the
  // very bytes written; null otherwise (never written here, written elsewhere, changed since).
  // A reader takes them instead of parsing the file back.
  static const std::vector<twCommandsXmlEntry>* WrittenEntries(const wxString& path);
};
