// The start-up steps for the user directory and its XML files: the directory is made when
// missing, and commands.xml and MenuConfig.xml are rewritten from the built-in defaults unless
// they carry the program version and the stored generation matches.
#pragma once
#include <libxml/parser.h>
#include <wx/string.h>

class twConfig;

// Generations of the two files that this program writes.
constexpr int kCommandsXmlGeneration = 2204;
constexpr int kMenuXmlGeneration = 2206;

// True when the file exists, parses, and its root's "version" is the program version exactly.
// A file that exists but does not parse is renamed to "<path>.bak" and gives false.
bool CheckXMLStatus(wxString path);

// The user directory and XML steps of start-up. firstRun: set when the user directory was
// missing, else the configuration's new-file flag while the directory is empty or holds only the
// configuration files made at this start. False when the
// user directory cannot be created (the caller reports "Could not create Directory" and ends).
// An existing commands.xml that is replaced is kept as "commands.xml.bak" first.
bool CheckForPrerequisites(twConfig& config, bool& firstRun);

// How the compare program parses its XML files: no network, no entity substitution and no
// DTD loading; parser messages stay out of the terminal.
constexpr int kTwXmlReadOptions = XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR;
