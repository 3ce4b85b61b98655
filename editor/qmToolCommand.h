// A tool's command line made ready to run: the placeholders of the line expanded from the active
// file, the open project and the active view, and the line cut into the program's arguments.
// The tool's own text alone decides where one argument ends: a value a placeholder stands for
// (a file name with blanks, quotes or shell characters, a selection) is always inside one
// argument and is never read as anything but text. A tool that runs a shell ("sh -c ...") gets
// the values inside its script quoted for that shell.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <wx/string.h>

#include "ToolData.h"

struct qmToolContext {
  wxString activeFile;   // full path; empty: no active file
  wxString projectFile;  // full path; empty: no open project
  bool hasView = false;  // an editor view is active
  wxString selection;    // its selected text
  long long line = 0;    // its caret, from 0
  long long column = 0;
  // The command line, edited by the user; false on Cancel.
  std::function<bool(wxString& command)> modify;
};

// The command line with every placeholder expanded, as one text (the form a prompt or the
// Process List shows).
wxString qmPrepareToolCommand(const wxString& command, const qmToolContext& context);

// The program and its arguments. Blanks separate the arguments; single quotes keep their text as
// it is, double quotes too except that a backslash keeps a following '"' or '\'. Placeholders
// expand inside each argument; an unquoted argument that expands to nothing is left out. Empty
// when the line names no program.
std::vector<wxString> qmToolArguments(const wxString& command, const qmToolContext& context);

// The folder a tool runs in: "%P"/"%p" the active file's folder, "%rp"/"%RP" the project's, any
// other text as it is (trimmed); empty keeps the editor's.
wxString qmToolDirectory(const ToolData& tool, const qmToolContext& context);

// Whether `word` names a shell that takes a script after "-c".
bool qmIsShellProgram(const wxString& word);

// A file and line reference in a line of a tool's output: the first bracketed number ("(12)",
// "{12}", "[12]") with the text before its bracket as the file, else the first number between
// colons ("file:12:") with the text before it. False when the line has none.
bool qmToolOutputReference(const wxString& line, wxString& file, long long& number);

// The lines of a tool's output (UTF-8; a line that is not is read as Latin-1), cut at LF, CR and
// CR LF; a last terminator, or an empty output, gives one more empty line.
std::vector<wxString> qmToolOutputLines(const std::string& bytes);

// The terminal window a tool that shows its console runs in. Each terminal takes the program to
// run in its own way: after "-e" as separate arguments (xterm and its kin, konsole, urxvt,
// alacritty), after "--" (gnome-terminal), after "-x" (xfce4-terminal, mate-terminal,
// terminator), after its own options (kitty), as one string that the terminal splits into words
// as a shell does (lxterminal); and those that hand the window to a running server of theirs
// return at once unless told to wait.
enum class qmConsoleTerminalKind {
  xterm,
  gnomeTerminal,
  konsole,
  xfce4Terminal,
  mateTerminal,
  terminator,
  urxvt,
  kitty,
  alacritty,
  lxterminal,
  other
};

struct qmConsoleTerminal {
  std::string program;  // the path to start
  qmConsoleTerminalKind kind = qmConsoleTerminalKind::other;
};

// The kind of a terminal program by its file name ("gnome-terminal.wrapper" is gnome-terminal's).
qmConsoleTerminalKind qmConsoleTerminalKindOf(const std::string& program);

// The terminal to use from the folders of `pathVariable` (a PATH value): x-terminal-emulator, the
// system's choice, followed through its links to the program it stands for (a wrapper script's
// own reading of "-e" varies: the program it wraps is taken when it is beside it); without one,
// the first of gnome-terminal, konsole, xfce4-terminal, mate-terminal, terminator, urxvt and
// xterm. An empty program when none is there.
qmConsoleTerminal qmFindConsoleTerminal(const std::string& pathVariable);

// The argument vector that runs `command` (the program and its arguments, each passed as one
// argument, no shell string made of them) in `terminal`, with `directory` (empty: none given) as
// the working folder, and that returns only once the command has ended.
std::vector<std::string> qmConsoleTerminalArguments(const qmConsoleTerminal& terminal, const std::string& directory,
                                                    const std::vector<std::string>& command);
