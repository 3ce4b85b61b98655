#include "qmToolCommand.h"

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
