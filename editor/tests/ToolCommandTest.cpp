// A tool's command line: the placeholders, the cut into arguments, the values of file names
// reaching the program as single arguments, the working folder and the user tools' settings.
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "QmTest.h"
#include "korChildProcess.h"
#include "qmConfig.h"
#include "qmToolCommand.h"
#include "qmUserTools.h"

namespace {

qmToolContext ToolContextFor(const wxString& file) {
  qmToolContext c;
  c.activeFile = file;
  return c;
}

TEST(ToolCommand, PlaceholdersExpandAsTheExamplesShow) {
  wxSetEnv("QM_TOOL_TEST_VAR", "value");
  struct Case {
    const char* command;
    const char* file;
    const char* project;
    const char* expected;
  };
  const Case cases[] = {
      {"  cc %f -o %n  ", "/src/a.c", "", "cc /src/a.c -o a"},
      {"%p%n%e", "/src/a.c", "", "/src/a.c"},
      {"%pne", "/src/a.c", "", "/src/a.c"},
      {"50% off", "/src/a.c", "", "50 off"},
      {"a%%b", "/src/a.c", "", "ab"},
      {"%Env:QM_TOOL_TEST_VAR%", "/src/a.c", "", "value"},
      {"%env:HOME%", "/src/a.c", "", ".cav:HOME"},
      {"%Env:%", "/src/a.c", "", ""},
      {"no placeholder", "", "", "no placeholder"},
      {"%e|%f|%p|%n", "/src/Makefile", "", ".|/src/Makefile|/src/|Makefile"},
      {"%f%p%n%e", "", "", "."},
      {"%rn %rp %r", "/src/a.c", "/work/p/proj.qpj", "proj /work/p/ /work/p/proj.qpj"},
      {"[%rn][%rp][%r]", "/src/a.c", "", "[][][]"},
      {"%line%:%col% %sel%", "/src/a.c", "", ": "},
      {"%line:%col %sel", "/src/a.c", "", "line:col "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    qmToolContext context = ToolContextFor(c.file);
    context.projectFile = c.project;
    EXPECT_EQ(qmPrepareToolCommand(c.command, context), wxString(c.expected));
  }
  qmToolContext view = ToolContextFor("/src/a.c");
  view.hasView = true, view.line = 9, view.column = 0, view.selection = "word";
  EXPECT_EQ(qmPrepareToolCommand("%line%:%col% %sel%", view), "10:1 word");
}

TEST(ToolCommand, ModifyAsksOnceAndItsEditReplacesTheLine) {
  int asked = 0;
  qmToolContext c = ToolContextFor("/src/a.c");
  wxString answer;
  c.modify = [&](wxString& command) {
    ++asked;
    command = answer;
    return !answer.empty();
  };
  answer = "echo %n";
  EXPECT_EQ(qmPrepareToolCommand("make %modify% %f", c), "echo a");
  EXPECT_EQ(qmToolArguments("make %modify% %f", c), (std::vector<wxString>{"echo", "a"}));
  answer.clear();
  EXPECT_EQ(qmPrepareToolCommand("make %modify% %f", c), "make  /src/a.c");
  EXPECT_EQ(qmToolArguments("make %modify% %f", c), (std::vector<wxString>{"make", "/src/a.c"}));
  EXPECT_EQ(asked, 4);
}

TEST(ToolCommand, ArgumentsFollowTheToolsOwnQuotesOnly) {
  const qmToolContext c = ToolContextFor("/src/my file.c");
  struct Case {
    const char* command;
    std::vector<wxString> args;
  };
  const Case cases[] = {
      {"wc -l %f", {"wc", "-l", "/src/my file.c"}},
      {"grep \"two words\" '%f'", {"grep", "two words", "/src/my file.c"}},
      {"echo \"a \\\"q\\\" \\\\ b\"", {"echo", "a \"q\" \\ b"}},
      {"prog %sel \"%sel\" ''", {"prog", "", ""}},
      {"   ", {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.command);
    EXPECT_EQ(qmToolArguments(k.command, c), k.args);
  }
}

// The program sees each file name as one argument, whatever it holds, and nothing in it runs.
TEST(ToolCommand, HostileFileNamesReachTheProgramAsSingleArguments) {
  const std::string dir = qmtest::MakeTempDir("tool");
  const std::string script = dir + "/echo args.sh";
  qmtest::WriteFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done\n");
  chmod(script.c_str(), 0700);
  const std::vector<std::string> names = {"plain.h", "with space.h", "q'uote\".h", "semi;colon&amp|pipe.h",
                                          "$(touch pwned).h", "`touch pwned`.h", "star*?.h", "-n.h", "new\nline.h"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string file = dir + "/" + name;
    qmtest::WriteFile(file, "one\ntwo\n");
    const qmToolContext c = ToolContextFor(wxString::FromUTF8(file));
    std::vector<std::string> argv;
    for (const wxString& a : qmToolArguments("\"" + wxString::FromUTF8(script) + "\" %f %n%e %p", c))
      argv.push_back(a.utf8_str().data());
    ASSERT_EQ(argv.size(), 4u);
    const qmtest::RunResult run = qmtest::Run(argv);
    EXPECT_EQ(run.out, "[" + file + "]\n[" + name + "]\n[" + dir + "/]\n");

    // A tool that names a shell gets the values quoted in its script.
    argv.clear();
    for (const wxString& a : qmToolArguments("sh -c \"wc -c < %f\"", c)) argv.push_back(a.utf8_str().data());
    ASSERT_EQ(argv.size(), 3u);
    EXPECT_EQ(qmtest::Run(argv).out, "8\n");
    EXPECT_FALSE(wxFileExists(wxString::FromUTF8(dir + "/pwned")));
    EXPECT_FALSE(wxFileExists("pwned"));
  }
}

TEST(ToolCommand, WorkingFolderPlaceholders) {
  qmToolContext c = ToolContextFor("/src/a.c");
  c.projectFile = "/work/p/proj.qpj";
  struct Case {
    const char* dir;
    const char* expected;
  };
  for (const Case& k : {Case{" %P ", "/src"}, Case{"%p", "/src"}, Case{"%RP", "/work/p"}, Case{"%rp", "/work/p"},
                        Case{" /tmp ", "/tmp"}, Case{"", ""}}) {
    ToolData t;
    t.SetWrkDirectory(k.dir);
    EXPECT_EQ(qmToolDirectory(t, c), wxString(k.expected)) << k.dir;
  }
  ToolData t;
  t.SetWrkDirectory("%p");
  EXPECT_EQ(qmToolDirectory(t, qmToolContext()), "%p") << "no active file: the text stays";
  t.SetWrkDirectory("%rp");
  EXPECT_EQ(qmToolDirectory(t, ToolContextFor("/src/a.c")), "");
}

TEST(ToolRecord, DefaultsAndCopiesAndTheSettingsForm) {
  ToolData t;
  EXPECT_EQ(t.GetSaveFiles(), 0);
  EXPECT_EQ(t.GetCapture(), 0);
  EXPECT_TRUE(t.GetCaptureOP());
  EXPECT_FALSE(t.GetShowConsole());
  t.SetSaveFiles(7), t.SetCapture(9), t.SetTerminal("xterm"), t.SetTerminalCmd("-e");
  const ToolData copy(t);
  EXPECT_EQ(copy.GetSaveFiles(), 7);
  EXPECT_EQ(copy.GetCapture(), 9);
  EXPECT_EQ(copy.GetTerminal(), "xterm");
  EXPECT_EQ(copy.GetTerminalCmd(), "-e");

  qmConfig& config = *qmConfig::Instance();
  ToolData a;
  a.SetToolName("Count"), a.SetCmdLine("wc -l %f"), a.SetCapture(3), a.SetCaptureOP(false), a.SetShowConsole(true);
  ToolData b;
  b.SetToolName("Other"), b.SetSaveFiles(2), b.SetReplaceSelText(1);
  qmWriteUserTools(config, {a, b});
  EXPECT_EQ(config.toolDir[0], " ");
  EXPECT_EQ(config.toolCaptureOP[0], "0");
  EXPECT_EQ(config.toolShowConsole[0], "1");
  const std::vector<ToolData> back = qmReadUserTools(config);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].GetCmdLine(), "wc -l %f");
  EXPECT_EQ(back[0].GetCapture(), 3);
  EXPECT_FALSE(back[0].GetCaptureOP());
  EXPECT_TRUE(back[0].GetShowConsole());
  EXPECT_EQ(back[1].GetSaveFiles(), 2);
  EXPECT_EQ(back[1].GetReplaceSelText(), 1);
  EXPECT_TRUE(back[1].GetCaptureOP());
  // A shorter list reads as empty, 0 or false.
  config.toolCapture.clear();
  config.toolCaptureOP.clear();
  EXPECT_EQ(qmReadUserTools(config)[1].GetCapture(), 0);
  EXPECT_FALSE(qmReadUserTools(config)[1].GetCaptureOP());
}

}  // namespace

namespace {

TEST(ToolOutput, ReferencesInOutputLines) {
  struct Case {
    const char* line;
    bool found;
    const char* file;
    long long number;
  };
  const Case cases[] = {
      {"src/a.c:12:5: error: x", true, "src/a.c", 12},
      {"a.c(40): warning", true, "a.c", 40},
      {"x{7}", true, "x", 7},
      {"f(no) g[3]", true, "f(no) g", 3},
      {"f(x) g(9)", true, "f(x) g", 9},
      {"f(12", true, "f", 12},
      {"a:b:-3", true, "a:b", -3},
      {"a:+:b", true, "a", 0},
      {"plain text", false, "", 0},
      {"(x) no number here", false, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    wxString file;
    long long number = 0;
    ASSERT_EQ(qmToolOutputReference(c.line, file, number), c.found);
    if (!c.found) continue;
    EXPECT_EQ(file, wxString(c.file));
    EXPECT_EQ(number, c.number);
  }
}

TEST(ToolOutput, LinesCutAtEveryTerminator) {
  EXPECT_EQ(qmToolOutputLines(""), (std::vector<wxString>{""}));
  EXPECT_EQ(qmToolOutputLines("a\r\nb\rc\nd"), (std::vector<wxString>{"a", "b", "c", "d"}));
  EXPECT_EQ(qmToolOutputLines("a\n\nb\n"), (std::vector<wxString>{"a", "", "b", ""}));
  EXPECT_EQ(qmToolOutputLines("caf\xE9\n")[0], wxString::FromUTF8("caf\xC3\xA9"));
}

// The terminal of a tool that shows its console gets the command the way it takes one: each
// argument as one argument after its own switch, the tool's folder as its working folder, and a
// switch that keeps it running until the command ends where it would hand the window to a server.
TEST(ConsoleTerminal, EachTerminalGetsTheCommandInItsOwnForm) {
  using K = qmConsoleTerminalKind;
  const std::vector<std::string> command{"sh", "-c", "\"$@\"", "sh", "my tool", "-e", "--", "a b"};
  struct Case {
    K kind;
    const char* program;
    const char* directory;
    std::vector<std::string> head;  // what comes before the command
  };
  const Case cases[] = {
      {K::xterm, "/usr/bin/xterm", "/w d", {"/usr/bin/xterm", "-e"}},
      {K::gnomeTerminal, "/usr/bin/gnome-terminal", "/w d",
       {"/usr/bin/gnome-terminal", "--wait", "--working-directory=/w d", "--"}},
      {K::gnomeTerminal, "/usr/bin/gnome-terminal", "", {"/usr/bin/gnome-terminal", "--wait", "--"}},
      {K::konsole, "/usr/bin/konsole", "/w d", {"/usr/bin/konsole", "--nofork", "--workdir", "/w d", "-e"}},
      {K::konsole, "/usr/bin/konsole", "-rel", {"/usr/bin/konsole", "--nofork", "--workdir", "./-rel", "-e"}},
      {K::xfce4Terminal, "/usr/bin/xfce4-terminal", "/w d",
       {"/usr/bin/xfce4-terminal", "--disable-server", "--working-directory=/w d", "-x"}},
      {K::mateTerminal, "/usr/bin/mate-terminal", "/w d",
       {"/usr/bin/mate-terminal", "--disable-factory", "--working-directory=/w d", "-x"}},
      {K::terminator, "/usr/bin/terminator", "/w d",
       {"/usr/bin/terminator", "--no-dbus", "--working-directory=/w d", "-x"}},
      {K::urxvt, "/usr/bin/urxvt", "/w d", {"/usr/bin/urxvt", "-cd", "/w d", "-e"}},
      {K::kitty, "/usr/bin/kitty", "/w d", {"/usr/bin/kitty", "--directory", "/w d"}},
      {K::kitty, "/usr/bin/kitty", "", {"/usr/bin/kitty"}},
      {K::alacritty, "/usr/bin/alacritty", "/w d", {"/usr/bin/alacritty", "--working-directory", "/w d", "-e"}},
      {K::alacritty, "/usr/bin/alacritty", "-rel", {"/usr/bin/alacritty", "--working-directory", "./-rel", "-e"}},
      {K::other, "/usr/bin/x-terminal-emulator", "/w d", {"/usr/bin/x-terminal-emulator", "-e"}},
      {K::other, "", "", {"x-terminal-emulator", "-e"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " in " + c.directory);
    qmConsoleTerminal terminal;
    terminal.program = c.program;
    terminal.kind = c.kind;
    std::vector<std::string> expected = c.head;
    expected.insert(expected.end(), command.begin(), command.end());
    EXPECT_EQ(qmConsoleTerminalArguments(terminal, c.directory, command), expected);
  }
  // lxterminal splits the one command line after "-e" into words as a shell does: each
  // argument is quoted so that the shell gives back the same words.
  qmConsoleTerminal lx;
  lx.program = "/usr/bin/lxterminal";
  lx.kind = K::lxterminal;
  const std::vector<std::string> quoted{"sh", "-c", "printf '%s|' \"$@\"", "sh", "it's", "a b", "$HOME", ""};
  const std::string line = "'sh' '-c' 'printf '\\''%s|'\\'' \"$@\"' 'sh' 'it'\\''s' 'a b' '$HOME' ''";
  EXPECT_EQ(qmConsoleTerminalArguments(lx, "/w d", quoted),
            (std::vector<std::string>{"/usr/bin/lxterminal", "--working-directory=/w d", "-e", line}));
  EXPECT_EQ(qmConsoleTerminalArguments(lx, "", quoted), (std::vector<std::string>{"/usr/bin/lxterminal", "-e", line}));
  // A shell reads the line back into the very words.
  FILE* out = ::popen(("printf '%s|' " + line).c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::string got;
  char buffer[256];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) got.append(buffer, n);
  ::pclose(out);
  std::string words;
  for (const std::string& w : quoted) words += w + "|";
  EXPECT_EQ(got, words);
  struct Name {
    const char* program;
    K kind;
  } names[] = {{"/usr/bin/xterm", K::xterm},           {"/usr/bin/uxterm", K::xterm},
               {"/usr/bin/koi8rxterm", K::xterm},      {"/usr/bin/gnome-terminal.wrapper", K::gnomeTerminal},
               {"konsole", K::konsole},                {"/usr/bin/xfce4-terminal.wrapper", K::xfce4Terminal},
               {"/usr/bin/rxvt-unicode", K::urxvt},    {"/usr/bin/lxterminal", K::lxterminal},
               {"/usr/bin/kitty", K::kitty},           {"alacritty", K::alacritty},
               {"/opt/xterm/bin/st", K::other},        {"/usr/bin/.wrapper", K::other}};
  for (const Name& n : names) EXPECT_EQ(qmConsoleTerminalKindOf(n.program), n.kind) << n.program;
}

// x-terminal-emulator is the system's choice, followed to the terminal it stands for; without
// it the first known terminal of PATH is taken, and a file that cannot run is no terminal.
TEST(ConsoleTerminal, TheSystemsChoiceIsFollowedToItsTerminal) {
  using K = qmConsoleTerminalKind;
  const std::string dir = qmtest::MakeTempDir("terms");
  const auto program = [&](const std::string& path, mode_t mode = 0755) {
    qmtest::WriteFile(path, "#!/bin/sh\n");
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
  };
  const auto folder = [&](const std::string& name) {
    const std::string path = dir + "/" + name;
    EXPECT_EQ(::mkdir(path.c_str(), 0755), 0);
    return path;
  };
  // Debian's way: a link to an alternatives link to a wrapper beside the real program.
  const std::string gnome = folder("gnome"), alt = folder("alt");
  program(gnome + "/gnome-terminal");
  program(gnome + "/gnome-terminal.wrapper");
  ASSERT_EQ(::symlink((gnome + "/gnome-terminal.wrapper").c_str(), (alt + "/x-terminal-emulator").c_str()), 0);
  ASSERT_EQ(::symlink((alt + "/x-terminal-emulator").c_str(), (gnome + "/x-terminal-emulator").c_str()), 0);
  // A wrapper alone, an unknown terminal, no choice at all with two known ones, nothing.
  const std::string lone = folder("lone"), unknown = folder("unknown"), two = folder("two"), none = folder("none");
  program(lone + "/xfce4-terminal.wrapper");
  ASSERT_EQ(::symlink("xfce4-terminal.wrapper", (lone + "/x-terminal-emulator").c_str()), 0);
  program(unknown + "/st");
  ASSERT_EQ(::symlink("st", (unknown + "/x-terminal-emulator").c_str()), 0);
  const std::string lx = folder("lx");
  program(lx + "/lxterminal");
  ASSERT_EQ(::symlink("lxterminal", (lx + "/x-terminal-emulator").c_str()), 0);
  program(two + "/xterm");
  program(two + "/konsole");
  program(none + "/xterm", 0644);
  program(none + "/x-terminal-emulator", 0644);
  struct Case {
    std::string path;
    std::string program;
    K kind;
  } cases[] = {
      {none + ":" + gnome, gnome + "/gnome-terminal", K::gnomeTerminal},
      {lone, lone + "/xfce4-terminal.wrapper", K::xfce4Terminal},
      {unknown, unknown + "/x-terminal-emulator", K::other},
      {lx, lx + "/lxterminal", K::lxterminal},
      {none + "::" + two, two + "/konsole", K::konsole},
      {none, "", K::other},
      {"", "", K::other},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const qmConsoleTerminal found = qmFindConsoleTerminal(c.path);
    EXPECT_EQ(found.program, c.program);
    EXPECT_EQ(found.kind, c.kind);
  }
}

}  // namespace
