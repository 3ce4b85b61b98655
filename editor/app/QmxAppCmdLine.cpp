// The editor's command line: the option table, the record it fills, and the rules for macro
// values, script values, position tokens and paths.
#include "QmxAppCmdLine.h"

#include <climits>
#include <cstdio>

#include <wx/filename.h>
#include <wx/tokenzr.h>

#include "QmxApp.h"
#include "qmRemoteFileText.h"

const char* const qmProductVersion = "18.00.0.22";

namespace {

const wxCmdLineEntryDesc qmCmdLineEntries[] = {
    {wxCMD_LINE_SWITCH, "h", "help", "show this help message", wxCMD_LINE_VAL_NONE, wxCMD_LINE_OPTION_HELP},
    {wxCMD_LINE_SWITCH, "v", "version", "show version", wxCMD_LINE_VAL_NONE, 0},
    {wxCMD_LINE_SWITCH, "r", "read-only", "open files in read-only mode", wxCMD_LINE_VAL_NONE, 0},
    {wxCMD_LINE_SWITCH, "p", "print", "print file", wxCMD_LINE_VAL_NONE, 0},
    {wxCMD_LINE_SWITCH, "shs", "show-ipc-socket", "show the ipc socket's file location", wxCMD_LINE_VAL_NONE, 0},
    {wxCMD_LINE_SWITCH, nullptr, "exit", "Exit application after completing command", wxCMD_LINE_VAL_NONE, 0},
    {wxCMD_LINE_OPTION, "c", "config", "configuration file to use", wxCMD_LINE_VAL_STRING, 0},
    {wxCMD_LINE_OPTION, "m", "macro",
     "macro to run: [e,][<number of times to execute>,][<macro name>,]<full path to macro file>",
     wxCMD_LINE_VAL_STRING, 0},
    {wxCMD_LINE_OPTION, "s", "script", "script to run: [e,]<script name>", wxCMD_LINE_VAL_STRING, 0},
    {wxCMD_LINE_PARAM, nullptr, nullptr, "file to open", wxCMD_LINE_VAL_STRING,
     wxCMD_LINE_PARAM_OPTIONAL | wxCMD_LINE_PARAM_MULTIPLE},
    {wxCMD_LINE_NONE, nullptr, nullptr, nullptr, wxCMD_LINE_VAL_NONE, 0}};

// The toolkit's decimal reading: optional white space and sign, then digits to the end.
bool CmdLineDecimal(const wxString& text, long long& value) {
  long long read = 0;
  if (text.empty() || !text.ToLongLong(&read, 10)) return false;
  value = read;
  return true;
}

// An optional sign followed only by decimal digits (a lone sign included).
bool CmdLineIsNumberToken(const wxString& token) {
  size_t start = (token[0] == '+' || token[0] == '-') ? 1 : 0;
  for (size_t i = start; i < token.length(); ++i)
    if (token[i] < '0' || token[i] > '9') return false;
  return true;
}

void WriteStdoutLine(const wxString& text) {
  const wxScopedCharBuffer bytes = text.utf8_str();
  std::fwrite(bytes.data(), 1, bytes.length(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace

const wxCmdLineEntryDesc* qmCmdLineTable() { return qmCmdLineEntries; }

wxString qmCmdLineAbsolutePath(const wxString& path) {
  if (path.empty() || wxIsAbsolutePath(path)) return path;
  wxFileName name(path);
  name.Normalize(wxPATH_NORM_ENV_VARS | wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE |
                 wxPATH_NORM_LONG | wxPATH_NORM_SHORTCUT);
  return name.GetFullPath();
}

wxString qmCmdLineFileName(const wxString& name) {
  return qmNamesRemoteFile(name) ? name : qmCmdLineAbsolutePath(name);
}

void qmParseMacroValue(const wxString& value, bool& exitMarker, int& playCount, wxString& name, wxString& file) {
  wxArrayString tokens = wxSplit(value, ',', '\0');
  // An empty token after a trailing comma is no token.
  if (!tokens.empty() && tokens.back().empty()) tokens.pop_back();
  const auto isExit = [](const wxString& token) { return token.length() == 1 && (token[0] == 'e' || token[0] == 'E'); };
  // The last token that is neither the exit marker nor a number names the file; every
  // candidate before it is a name, the last one winning.
  size_t fileToken = tokens.size();
  for (size_t i = 0; i < tokens.size(); ++i)
    if (!tokens[i].empty() && !isExit(tokens[i]) && !CmdLineIsNumberToken(tokens[i])) fileToken = i;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const wxString& token = tokens[i];
    if (token.empty()) continue;
    if (isExit(token)) {
      exitMarker = true;
    } else if (CmdLineIsNumberToken(token)) {
      long count = 0;
      playCount = (token.ToLong(&count, 10) && count >= INT_MIN && count <= INT_MAX) ? int(count) : 1;
    } else if (i == fileToken) {
      file = token;
    } else {
      name = token;
    }
  }
}

bool qmParseScriptValue(const wxString& value, wxString& file) {
  if (value.length() >= 2 && (value[0] == 'e' || value[0] == 'E') && value[1] == ',') {
    file = value.Mid(2);
    return true;
  }
  file = value;
  return false;
}

void qmParseLineColumn(const wxString& text, long long& line, long long& column) {
  line = 0;
  column = 0;
  const int colon = text.Find(':');
  if (colon != wxNOT_FOUND && size_t(colon) + 1 < text.length()) CmdLineDecimal(text.Mid(colon + 1), column);
  CmdLineDecimal(colon == wxNOT_FOUND ? text : text.Left(colon), line);
  // The command line counts from 1.
  if (column > 0) --column;
  if (line > 0) --line;
}

std::vector<qmFileOptions> qmParseFileParameters(const wxArrayString& parameters) {
  std::vector<qmFileOptions> files;
  for (size_t i = 0; i < parameters.size(); ++i) {
    qmFileOptions file;
    file.path = qmCmdLineFileName(parameters[i]);
    if (parameters.size() > 1 && i + 1 < parameters.size() && parameters[i + 1].StartsWith("--lc")) {
      qmParseLineColumn(parameters[i + 1].Mid(4), file.line, file.column);
      ++i;
    }
    files.push_back(file);
  }
  return files;
}

void qmReadCmdLine(const wxCmdLineParser& parser, qmCmdLineOptions& options, bool& exitSwitch) {
  if (parser.Found("exit")) exitSwitch = true;
  if (parser.Found("r")) options.readOnly = true;
  if (parser.Found("p")) options.print = true;
  wxString value;
  if (parser.Found("c", &value)) {
    options.configGiven = true;
    // "." and ".." name folders.
    if (value == "." || value == "..") value += "/";
    options.configFile = qmCmdLineAbsolutePath(value);
  }
  if (parser.Found("m", &value)) {
    options.macroGiven = true;
    qmParseMacroValue(value, options.macroExit, options.macroPlayCount, options.macroName, options.macroFile);
    options.macroFile = qmCmdLineAbsolutePath(options.macroFile);
  }
  if (parser.Found("s", &value)) {
    wxString file;
    options.scriptExit = qmParseScriptValue(value, file);
    options.scriptFile = qmCmdLineAbsolutePath(file);
    options.scriptGiven = true;
  }
  wxArrayString parameters;
  for (size_t i = 0; i < parser.GetParamCount(); ++i) parameters.Add(parser.GetParam(i));
  options.files = qmParseFileParameters(parameters);
}

void QmxApp::OnInitCmdLine(wxCmdLineParser& parser) { parser.SetDesc(qmCmdLineTable()); }

bool QmxApp::OnCmdLineParsed(wxCmdLineParser& parser) {
  if (parser.Found("exit")) exitSwitch_ = true;
  if (parser.Found("v")) {
    WriteStdoutLine(wxString("qmx - Quillmark Version ") + qmProductVersion);
    return false;
  }
  if (parser.Found("shs")) {
    WriteStdoutLine(GetIPCServiceName());
    return false;
  }
  qmReadCmdLine(parser, cmdLine_, exitSwitch_);
  return true;
}
