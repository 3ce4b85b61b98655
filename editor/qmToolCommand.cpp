#include "qmToolCommand.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <wx/filename.h>
#include <wx/utils.h>

namespace {

struct ToolFileParts {
  wxString dir, name, ext;
};

ToolFileParts ToolSplit(const wxString& path) {
  ToolFileParts parts;
  if (!path.empty()) wxFileName::SplitPath(path, &parts.dir, &parts.name, &parts.ext);
  return parts;
}

wxString ToolWithSeparator(const wxString& dir) {
  if (dir.empty() || dir.EndsWith(wxFileName::GetPathSeparator())) return dir;
  return dir + wxFileName::GetPathSeparator();
}

wxString ToolShellQuote(const wxString& value) {
  wxString quoted = value;
  quoted.Replace("'", "'\\''");
  return "'" + quoted + "'";
}

// Expands one text as the tool's placeholders say; `quote` wraps each inserted value (for a
// shell script). Sets `modified` when the user's edited line replaced the whole command.
wxString ToolExpand(const wxString& text, const qmToolContext& c, const std::function<wxString(const wxString&)>& quote,
                    bool& askedModify, wxString* modified) {
  const size_t first = text.find('%');
  if (first == wxString::npos) return text;
  wxString result = text.Left(first);
  const ToolFileParts file = ToolSplit(c.activeFile), project = ToolSplit(c.projectFile);
  const wxString rest = text.Mid(first + 1);
  size_t start = 0;
  for (;;) {
    const size_t next = rest.find('%', start);
    const wxString token = next == wxString::npos ? rest.Mid(start) : rest.Mid(start, next - start);
    wxString value;
    bool literal = false;
    if (!token.empty() && token[0] == ' ') {
      result += token;
      literal = true;
    } else if (token == "modify") {
      if (!askedModify && modified && c.modify) {
        askedModify = true;
        wxString edited;
        if (c.modify(edited) && !edited.Strip(wxString::both).empty()) {
          *modified = edited;
          return wxString();
        }
      }
    } else if (token == "sel") {
      if (c.hasView) value = c.selection;
    } else if (token.StartsWith("Env:")) {
      wxString name = token.AfterFirst(':'), env;
      if (!name.empty() && wxGetEnv(name, &env)) value = env;
    } else if (token == "line") {
      if (c.hasView) value = wxString::Format("%lld", c.line + 1);
    } else if (token == "col") {
      if (c.hasView) value = wxString::Format("%lld", c.column + 1);
    } else {
      size_t i = 0;
      for (; i < token.length(); ++i) {
        const wxUniChar letter = wxToupper(token[i]);
        if (letter == 'F') value += c.activeFile;
        else if (letter == 'P') value += ToolWithSeparator(file.dir);
        else if (letter == 'N') value += file.name;
        else if (letter == 'E') value += "." + file.ext;
        else if (letter == 'R') {
          const wxUniChar after = i + 1 < token.length() ? wxUniChar(wxToupper(token[i + 1])) : wxUniChar(0);
          if (after == 'N') value += c.projectFile.empty() ? wxString() : project.name, ++i;
          else if (after == 'P') value += ToolWithSeparator(project.dir), ++i;
          else value += c.projectFile;
        } else break;
      }
      if (!value.empty() || i > 0) result += quote && !value.empty() ? quote(value) : value;
      value.clear();
      result += token.Mid(i);
      literal = true;
    }
    if (!literal && !value.empty()) result += quote ? quote(value) : value;
    if (next == wxString::npos) break;
    start = next + 1;
  }
  return result;
}

struct ToolWord {
  wxString text;
  bool quoted = false;
};

std::vector<ToolWord> ToolSplitWords(const wxString& line) {
  std::vector<ToolWord> words;
  ToolWord word;
  bool inWord = false;
  for (size_t i = 0; i < line.length(); ++i) {
    const wxUniChar ch = line[i];
    if (ch == ' ' || ch == '\t') {
      if (inWord) words.push_back(word), word = ToolWord(), inWord = false;
    } else if (ch == '\'') {
      inWord = word.quoted = true;
      for (++i; i < line.length() && line[i] != '\''; ++i) word.text += line[i];
    } else if (ch == '"') {
      inWord = word.quoted = true;
      for (++i; i < line.length() && line[i] != '"'; ++i) {
        if (line[i] == '\\' && i + 1 < line.length() && (line[i + 1] == '"' || line[i + 1] == '\\')) ++i;
        word.text += line[i];
      }
    } else {
      inWord = true;
      word.text += ch;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

}  // namespace

bool qmIsShellProgram(const wxString& word) {
  const wxString name = wxFileName(word).GetFullName();
  return name == "sh" || name == "bash" || name == "dash" || name == "zsh" || name == "ksh";
}

wxString qmPrepareToolCommand(const wxString& command, const qmToolContext& context) {
  const wxString line = wxString(command).Strip(wxString::both);
  if (line.empty()) return wxString();
  bool asked = false;
  wxString edited;
  const wxString result = ToolExpand(line, context, nullptr, asked, &edited);
  if (!edited.empty()) return qmPrepareToolCommand(edited, context);
  return result;
}

std::vector<wxString> qmToolArguments(const wxString& command, const qmToolContext& context) {
  const wxString line = wxString(command).Strip(wxString::both);
  std::vector<wxString> args;
  if (line.empty()) return args;
  bool asked = false;
  const std::vector<ToolWord> words = ToolSplitWords(line);
  for (size_t i = 0; i < words.size(); ++i) {
    // The script of a shell's "-c" gets its values quoted for that shell.
    const bool script = i >= 2 && qmIsShellProgram(args.empty() ? wxString() : args[0]) && words[i - 1].text == "-c";
    wxString edited;
    const wxString value = ToolExpand(words[i].text, context, script ? ToolShellQuote : std::function<wxString(const wxString&)>(),
                                      asked, &edited);
    if (!edited.empty()) return qmToolArguments(edited, context);
    if (value.empty() && !words[i].quoted) continue;
    args.push_back(value);
  }
  return args;
}

wxString qmToolDirectory(const ToolData& tool, const qmToolContext& context) {
  const wxString dir = tool.GetWrkDirectory().Strip(wxString::both);
  if ((dir == "%P" || dir == "%p") && !context.activeFile.empty()) return ToolSplit(context.activeFile).dir;
  if (dir == "%rp" || dir == "%RP") return context.projectFile.empty() ? wxString() : ToolSplit(context.projectFile).dir;
  return dir;
}

namespace {

bool ToolOutputNumber(const wxString& text, long long& number) {
  if (text.empty()) return false;
  size_t i = text[0] == '+' || text[0] == '-' ? 1 : 0;
  for (size_t k = i; k < text.length(); ++k)
    if (text[k] < '0' || text[k] > '9') return false;
  number = 0;
  if (i < text.length() && !text.ToLongLong(&number)) return false;
  return true;
}

}  // namespace

bool qmToolOutputReference(const wxString& line, wxString& file, long long& number) {
  if (line.find_first_of("({[") != wxString::npos) {
    static const wchar_t kPairs[][2] = {{'(', ')'}, {'{', '}'}, {'[', ']'}};
    size_t pos = 0;
    for (const auto& pair : kPairs) {
      bool stoppedForClose = false;
      for (;;) {
        const size_t open = line.find(pair[0], pos);
        if (open == wxString::npos) break;
        const size_t close = line.find(pair[1], open);
        const wxString candidate = close == wxString::npos ? line.Mid(open + 1) : line.Mid(open + 1, close - open - 1);
        if (ToolOutputNumber(candidate, number)) {
          file = line.Left(open);
          return true;
        }
        pos = open + 1;
        if (close == wxString::npos) {
          stoppedForClose = true;
          break;
        }
      }
      if (!stoppedForClose) pos = 0;
    }
  }
  for (size_t colon = line.find(':'); colon != wxString::npos; colon = line.find(':', colon + 1)) {
    const size_t next = line.find(':', colon + 1);
    const wxString candidate = next == wxString::npos ? line.Mid(colon + 1) : line.Mid(colon + 1, next - colon - 1);
    if (ToolOutputNumber(candidate, number)) {
      file = line.Left(colon);
      return true;
    }
  }
  return false;
}

std::vector<wxString> qmToolOutputLines(const std::string& bytes) {
  std::vector<wxString> lines;
  size_t start = 0;
  auto take = [&](size_t end) {
    const std::string piece = bytes.substr(start, end - start);
    wxString text = wxString::FromUTF8(piece.data(), piece.size());
    if (text.empty() && !piece.empty()) text = wxString(piece.data(), wxConvISO8859_1, piece.size());
    lines.push_back(text);
  };
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\n' && bytes[i] != '\r') continue;
    take(i);
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  take(bytes.size());
  return lines;
}

qmConsoleTerminalKind qmConsoleTerminalKindOf(const std::string& program) {
  std::string name = program.substr(program.rfind('/') + 1);
  const std::string wrapper = ".wrapper";
  if (name.size() > wrapper.size() && name.compare(name.size() - wrapper.size(), wrapper.size(), wrapper) == 0)
    name.erase(name.size() - wrapper.size());
  static const struct {
    const char* name;
    qmConsoleTerminalKind kind;
  } kinds[] = {{"xterm", qmConsoleTerminalKind::xterm},
               {"uxterm", qmConsoleTerminalKind::xterm},
               {"lxterm", qmConsoleTerminalKind::xterm},
               {"koi8rxterm", qmConsoleTerminalKind::xterm},
               {"gnome-terminal", qmConsoleTerminalKind::gnomeTerminal},
               {"konsole", qmConsoleTerminalKind::konsole},
               {"xfce4-terminal", qmConsoleTerminalKind::xfce4Terminal},
               {"mate-terminal", qmConsoleTerminalKind::mateTerminal},
               {"terminator", qmConsoleTerminalKind::terminator},
               {"urxvt", qmConsoleTerminalKind::urxvt},
               {"rxvt-unicode", qmConsoleTerminalKind::urxvt},
               {"rxvt", qmConsoleTerminalKind::urxvt},
               {"kitty", qmConsoleTerminalKind::kitty},
               {"alacritty", qmConsoleTerminalKind::alacritty},
               {"lxterminal", qmConsoleTerminalKind::lxterminal}};
  for (const auto& k : kinds)
    if (name == k.name) return k.kind;
  return qmConsoleTerminalKind::other;
}

namespace {

bool IsConsoleProgramFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The first executable file `name` in the folders of a PATH value (an empty folder is the
// current one, as the shell takes it).
std::string ConsoleProgramOnPath(const std::string& pathVariable, const std::string& name) {
  size_t start = 0;
  for (;;) {
    const size_t colon = pathVariable.find(':', start);
    std::string folder = pathVariable.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    if (folder.empty()) folder = ".";
    const std::string candidate = folder + "/" + name;
    if (IsConsoleProgramFile(candidate)) return candidate;
    if (colon == std::string::npos) return std::string();
    start = colon + 1;
  }
}

}  // namespace

qmConsoleTerminal qmFindConsoleTerminal(const std::string& pathVariable) {
  qmConsoleTerminal terminal;
  const std::string chosen = ConsoleProgramOnPath(pathVariable, "x-terminal-emulator");
  if (!chosen.empty()) {
    terminal.program = chosen;
    if (char* real = ::realpath(chosen.c_str(), nullptr)) {
      std::string target(real);
      std::free(real);
      const std::string wrapper = ".wrapper";
      if (target.size() > wrapper.size() && target.compare(target.size() - wrapper.size(), wrapper.size(), wrapper) == 0) {
        const std::string wrapped = target.substr(0, target.size() - wrapper.size());
        if (IsConsoleProgramFile(wrapped)) target = wrapped;
      }
      terminal.kind = qmConsoleTerminalKindOf(target);
      // A known terminal is started by its own path, its own arguments; another goes through
      // the system's name with the "-e" every x-terminal-emulator takes.
      if (terminal.kind != qmConsoleTerminalKind::other) terminal.program = target;
    }
    return terminal;
  }
  for (const char* name : {"gnome-terminal", "konsole", "xfce4-terminal", "mate-terminal", "terminator", "urxvt", "xterm"}) {
    const std::string found = ConsoleProgramOnPath(pathVariable, name);
    if (found.empty()) continue;
    terminal.program = found;
    terminal.kind = qmConsoleTerminalKindOf(found);
    return terminal;
  }
  return terminal;
}

std::vector<std::string> qmConsoleTerminalArguments(const qmConsoleTerminal& terminal, const std::string& directory,
                                                    const std::vector<std::string>& command) {
  std::vector<std::string> args{terminal.program.empty() ? std::string("x-terminal-emulator") : terminal.program};
  // A relative folder is never read as one of the terminal's options.
  const std::string folder = directory.empty() || directory[0] == '/' ? directory : "./" + directory;
  const char* run = "-e";
  switch (terminal.kind) {
    case qmConsoleTerminalKind::gnomeTerminal:
      args.push_back("--wait");
      if (!folder.empty()) args.push_back("--working-directory=" + folder);
      run = "--";
      break;
    case qmConsoleTerminalKind::konsole:
      args.push_back("--nofork");
      if (!folder.empty()) args.insert(args.end(), {"--workdir", folder});
      break;
    case qmConsoleTerminalKind::xfce4Terminal:
      args.push_back("--disable-server");
      if (!folder.empty()) args.push_back("--working-directory=" + folder);
      run = "-x";
      break;
    case qmConsoleTerminalKind::mateTerminal:
      args.push_back("--disable-factory");
      if (!folder.empty()) args.push_back("--working-directory=" + folder);
      run = "-x";
      break;
    case qmConsoleTerminalKind::terminator:
      args.push_back("--no-dbus");
      if (!folder.empty()) args.push_back("--working-directory=" + folder);
      run = "-x";
      break;
    case qmConsoleTerminalKind::urxvt:
      if (!folder.empty()) args.insert(args.end(), {"-cd", folder});
      break;
    case qmConsoleTerminalKind::kitty:
      // The program and its arguments follow the options as they are.
      if (!folder.empty()) args.insert(args.end(), {"--directory", folder});
      args.insert(args.end(), command.begin(), command.end());
      return args;
    case qmConsoleTerminalKind::alacritty:
      if (!folder.empty()) args.insert(args.end(), {"--working-directory", folder});
      break;
    case qmConsoleTerminalKind::lxterminal: {
      // Its "-e" takes one command line that it splits into words as a shell does: each
      // argument goes in single quotes, so that no space, quote or other character of it
      // changes the words.
      if (!folder.empty()) args.push_back("--working-directory=" + folder);
      std::string line;
      for (const std::string& word : command) {
        if (!line.empty()) line += ' ';
        line += '\'';
        for (char c : word) line += c == '\'' ? std::string("'\\''") : std::string(1, c);
        line += '\'';
      }
      args.insert(args.end(), {"-e", line});
      return args;
    }
    case qmConsoleTerminalKind::xterm:
    case qmConsoleTerminalKind::other:
      // These start the command in the folder they are started in.
      break;
  }
  args.push_back(run);
  args.insert(args.end(), command.begin(), command.end());
  return args;
}
