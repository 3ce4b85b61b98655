// Writes the default commands.xml of the user directory from the command table; all its work
// happens in its constructor.
#pragma once
#include <wx/string.h>

class twxCommandsXMLWriter {
 public:
  twxCommandsXMLWriter();
  virtual ~twxCommandsXMLWriter() {}
  // Writes the file; shows "Error in writing XML !!!" when it cannot.
  void LoadCommands();
  // Builds the document and writes it through a replacement file; true when written.
  bool WriteXMLFromStructs();
  // The file's bytes: the command table as pure-ASCII XML, formatted.
  static bool BuildCommandsXml(std::string& bytes);
};
