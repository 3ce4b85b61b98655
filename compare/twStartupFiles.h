// The start-up steps for the user directory and its XML files: the directory is made when
// missing, and commands.xml and MenuConfig.xml are rewritten from the built-in defaults unless
// they carry their current version and the stored generation matches.
#pragma once
#include <libxml/parser.h>
#include <wx/string.h>

class twConfig;

// Generations of the two files that this program writes.
constexpr int kCommandsXmlGeneration = 2204;
constexpr int kMenuXmlGeneration = 2206;

// True when the file exists and parses; version is then its root's "version" (empty without
// one). A file that exists but does not parse is renamed to "<path>.bak" and gives false.
bool ReadXMLRootVersion(const wxString& path, wxString& version);

// True when the file exists, parses, and its root's "version" is the program version exactly
// (the test of commands.xml, which is written with that version).
bool CheckXMLStatus(wxString path);

// The test of MenuConfig.xml: the file exists, parses, and its root carries the program version
// or the version the default menu text is written with. The default text has always carried
// an older version than the program's, so a file written from it, or the user's edit of one,
// passes while the stored generation is current instead of being written anew at every start.
bool CheckMenuConfigXMLStatus(const wxString& path);

// The user directory and XML steps of start-up. firstRun: set when the user directory was
// missing, else the configuration's new-file flag while the directory is empty or holds only the
// configuration files made at this start. False when the
// user directory cannot be created (the caller reports "Could not create Directory" and ends).
// An existing commands.xml that is replaced is kept as "commands.xml.bak" first, and so is an
// existing MenuConfig.xml that holds anything but the default menu text.
bool CheckForPrerequisites(twConfig& config, bool& firstRun);

// How the compare program parses its XML files: no network, no entity substitution and no
// DTD loading; parser messages stay out of the terminal.
constexpr int kTwXmlReadOptions = XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR;
