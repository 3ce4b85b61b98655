// The editor's command line: the option table handed to the toolkit's parser, the record the
// parsed options are turned into, and the rules for macro values, script values, position
// tokens and paths. Nothing here needs a window.
#pragma once
#include <vector>

#include <wx/cmdline.h>
#include <wx/string.h>

#include "ValueTextForms.h"

// What the command line asked for; filled once while it is parsed and never changed after.
struct qmCmdLineOptions {
  bool readOnly = false;
  bool print = false;
  bool configGiven = false;
  wxString configFile;  // absolute
  bool macroGiven = false;
  bool macroExit = false;
  wxString macroName;
  wxString macroFile;  // absolute
  int macroPlayCount = 1;
  bool scriptGiven = false;
  bool scriptExit = false;
  wxString scriptFile;  // absolute
  std::vector<qmFileOptions> files;  // path absolute, line and column 0-based
};

// The option table, closed by the toolkit's end marker.
const wxCmdLineEntryDesc* qmCmdLineTable();

// The product version the "version" switch prints.
extern const char* const qmProductVersion;  // "18.00.0.22"

// A path made absolute against the current folder with every normalisation of the toolkit's
// file-name class except case folding ("~" and environment variables expanded, "." and ".."
// removed). An absolute path is returned unchanged.
wxString qmCmdLineAbsolutePath(const wxString& path);

// A file named on the command line as it is opened: a remote file's name (qmNamesRemoteFile:
// "account|/path", an address) as it stands, any other name made absolute (qmCmdLineAbsolutePath).
// A relative local name with a "|" in it ("notes|old.txt") is a local file's.
wxString qmCmdLineFileName(const wxString& name);

// A macro value "[e,][<count>,][<name>,]<file>": the exit marker, play count, name and file
// (the file not yet made absolute). Tokens in any order; the last name candidate wins.
void qmParseMacroValue(const wxString& value, bool& exitMarker, int& playCount, wxString& name,
                       wxString& file);
// A script value "[e,]<file>": true with the marker removed from `file` when it starts "e,".
bool qmParseScriptValue(const wxString& value, wxString& file);
// The text after "--lc" of a position token: "line" or "line:column", counted from 1; the
// results count from 0 (0 for an invalid or missing number).
void qmParseLineColumn(const wxString& text, long long& line, long long& column);
// The file parameters with their optional position tokens, in order.
std::vector<qmFileOptions> qmParseFileParameters(const wxArrayString& parameters);

// Fills `options` (and the exit switch) from a parser that parsed successfully, as far as
// the record goes: "version" and "show-ipc-socket" are left to the caller. 
void qmReadCmdLine(const wxCmdLineParser& parser, qmCmdLineOptions& options, bool& exitSwitch);
