// The editor's command line through the toolkit's real parser and the application's option
// table: macro and script values, position tokens, refused arguments and paths.
#include <gtest/gtest.h>

#include <unistd.h>

#include <iterator>
#include <string>
#include <vector>

#include <wx/filefn.h>
#include <wx/msgout.h>

#include "QmTest.h"
#include "QmxAppCmdLine.h"

namespace {

// One parse of an argument vector (the program name first is added here).
struct CmdLineResult {
  int parseResult = -1;  // 0 accepted, -1 help, above 0 refused
  qmCmdLineOptions options;
  bool exitSwitch = false;
};

CmdLineResult ParseArgs(const std::vector<std::string>& args) {
  std::vector<std::string> all{"quillmark"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  wxCmdLineParser parser(int(all.size()), argv.data());
  parser.SetDesc(qmCmdLineTable());
  CmdLineResult result;
  result.parseResult = parser.Parse(false);
  if (result.parseResult == 0) qmReadCmdLine(parser, result.options, result.exitSwitch);
  return result;
}

// Runs the test body in `dir` as the current folder.
class CmdLineInFolder {
 public:
  explicit CmdLineInFolder(const std::string& dir) : old_(wxGetCwd()) { EXPECT_TRUE(wxSetWorkingDirectory(dir)); }
  ~CmdLineInFolder() { wxSetWorkingDirectory(old_); }

 private:
  wxString old_;
};

TEST(QmxCmdLine, MacroValues) {
  struct Case {
    const char* value;
    bool exitMarker;
    int count;
    const char* name;
    const char* file;
  };
  const Case cases[] = {
      {"e,3,Demo,/tmp/demo.mac", true, 3, "Demo", "/tmp/demo.mac"},
      {"/tmp/demo.mac", false, 1, "", "/tmp/demo.mac"},
      {"Demo,e,/tmp/demo.mac,2", true, 2, "Demo", "/tmp/demo.mac"},
      {"A,B,/tmp/x.mac", false, 1, "B", "/tmp/x.mac"},
      // A trailing comma adds no token: the name candidate is the last one, so the file.
      {"E,/tmp/y.mac,", true, 1, "", "/tmp/y.mac"},
      // A lone sign is a number that fails to convert: the count stays 1.
      {"-,/tmp/z.mac", false, 1, "", "/tmp/z.mac"},
      {"+7,/tmp/z.mac", false, 7, "", "/tmp/z.mac"},
      {"99999999999,/tmp/z.mac", false, 1, "", "/tmp/z.mac"},
  };
  for (const Case& c : cases) {
    const CmdLineResult r = ParseArgs({"-m", c.value});
    ASSERT_EQ(r.parseResult, 0) << c.value;
    EXPECT_TRUE(r.options.macroGiven) << c.value;
    EXPECT_EQ(r.options.macroExit, c.exitMarker) << c.value;
    EXPECT_EQ(r.options.macroPlayCount, c.count) << c.value;
    EXPECT_EQ(r.options.macroName, c.name) << c.value;
    EXPECT_EQ(r.options.macroFile, c.file) << c.value;
  }
}

TEST(QmxCmdLine, ScriptValuesAreMadeAbsoluteInTheCurrentFolder) {
  const std::string dir = qmtest::MakeTempDir("u");
  CmdLineInFolder in(dir);
  CmdLineResult r = ParseArgs({"-s", "e,tidy.js"});
  ASSERT_EQ(r.parseResult, 0);
  EXPECT_TRUE(r.options.scriptGiven);
  EXPECT_TRUE(r.options.scriptExit);
  EXPECT_EQ(r.options.scriptFile, wxString::FromUTF8(dir + "/tidy.js"));
  r = ParseArgs({"--script", "ex.js"});
  EXPECT_FALSE(r.options.scriptExit);
  EXPECT_EQ(r.options.scriptFile, wxString::FromUTF8(dir + "/ex.js"));
}

TEST(QmxCmdLine, FilesWithPositionTokens) {
  const std::string dir = qmtest::MakeTempDir("files");
  CmdLineInFolder in(dir);
  const wxString base = wxString::FromUTF8(dir) + "/";
  struct Expect {
    const char* name;
    long long line, column;
  };
  struct Case {
    std::vector<std::string> args;
    std::vector<Expect> files;
  };
  const std::vector<Case> cases = {
      {{"--", "a.txt", "--lc10:5", "b.txt", "--lc7"}, {{"a.txt", 9, 4}, {"b.txt", 6, 0}}},
      {{"--", "a.txt", "--lc:5"}, {{"a.txt", 0, 4}}},
      {{"--", "a.txt", "--lc12:"}, {{"a.txt", 11, 0}}},
      {{"--", "a.txt", "--lcx"}, {{"a.txt", 0, 0}}},
      {{"--", "a.txt", "--lc0:0"}, {{"a.txt", 0, 0}}},
      {{"--", "a.txt", "--lc-3:2"}, {{"a.txt", -3, 1}}},
      // A single parameter is always a file.
      {{"--", "--lc5"}, {{"--lc5", 0, 0}}},
      // A token right after a token is a file.
      {{"--", "a.txt", "--lc2", "--lc3"}, {{"a.txt", 1, 0}, {"--lc3", 0, 0}}},
      {{"x/../c.txt"}, {{"c.txt", 0, 0}}},
  };
  for (const Case& c : cases) {
    const CmdLineResult r = ParseArgs(c.args);
    ASSERT_EQ(r.parseResult, 0) << c.args[1];
    ASSERT_EQ(r.options.files.size(), c.files.size()) << c.args[1];
    for (size_t i = 0; i < c.files.size(); ++i) {
      EXPECT_EQ(r.options.files[i].path, base + c.files[i].name) << c.args[1];
      EXPECT_EQ(r.options.files[i].line, c.files[i].line) << c.args[1];
      EXPECT_EQ(r.options.files[i].column, c.files[i].column) << c.args[1];
    }
  }
}

// A remote file's name goes on as it stands, with its position; a relative local name with a "|"
// in it is made absolute like any other local name.
TEST(QmxCmdLine, RemoteNamesStayAsTheyStandAndLocalNamesWithABarAreMadeAbsolute) {
  const std::string dir = qmtest::MakeTempDir("remote-names");
  CmdLineInFolder in(dir);
  const wxString base = wxString::FromUTF8(dir) + "/";
  const CmdLineResult r = ParseArgs({"--", "acct|/pub/a b.txt", "--lc4:2", "notes|old.txt", "ftp://h/pub/x",
                                     "sftp://bob@h:22/y%20z", "acct|sub/x.c", "KORNET::acct::/srv/z.c",
                                     "/abs/p|q.txt", "acct|ftps://h/w"});
  ASSERT_EQ(r.parseResult, 0);
  const struct {
    wxString path;
    long long line, column;
  } expected[] = {
      {"acct|/pub/a b.txt", 3, 1},       {base + "notes|old.txt", 0, 0},    {"ftp://h/pub/x", 0, 0},
      {"sftp://bob@h:22/y%20z", 0, 0},   {base + "acct|sub/x.c", 0, 0},     {"KORNET::acct::/srv/z.c", 0, 0},
      {"/abs/p|q.txt", 0, 0},            {"acct|ftps://h/w", 0, 0},
  };
  ASSERT_EQ(r.options.files.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(r.options.files[i].path, expected[i].path);
    EXPECT_EQ(r.options.files[i].line, expected[i].line) << expected[i].path;
    EXPECT_EQ(r.options.files[i].column, expected[i].column) << expected[i].path;
  }
}

TEST(QmxCmdLine, RefusedAndOptionalArguments) {
  // Without the separator the position token is an option the table does not know.
  wxMessageOutput::Set(new wxMessageOutputStderr);
  EXPECT_GT(ParseArgs({"a.txt", "--lc10:5"}).parseResult, 0);
  EXPECT_GT(ParseArgs({"--bogus"}).parseResult, 0);
  EXPECT_GT(ParseArgs({"-m"}).parseResult, 0);
  EXPECT_EQ(ParseArgs({"-h"}).parseResult, -1);
  EXPECT_EQ(ParseArgs({"--help"}).parseResult, -1);
  const CmdLineResult r = ParseArgs({"-r", "--exit", "-p", "/tmp/a.txt"});
  ASSERT_EQ(r.parseResult, 0);
  EXPECT_TRUE(r.options.readOnly);
  EXPECT_TRUE(r.options.print);
  EXPECT_TRUE(r.exitSwitch);
  EXPECT_FALSE(r.options.macroGiven);
  EXPECT_FALSE(r.options.scriptGiven);
  ASSERT_EQ(r.options.files.size(), 1u);
  EXPECT_EQ(r.options.files[0].path, "/tmp/a.txt");
}

TEST(QmxCmdLine, ConfigurationFolderAndHomePaths) {
  const std::string dir = qmtest::MakeTempDir("cfg");
  CmdLineInFolder in(dir);
  CmdLineResult r = ParseArgs({"-c", "."});
  ASSERT_EQ(r.parseResult, 0);
  EXPECT_TRUE(r.options.configGiven);
  EXPECT_EQ(r.options.configFile, wxString::FromUTF8(dir) + "/");
  r = ParseArgs({"-c", ".."});
  EXPECT_EQ(r.options.configFile, wxString::FromUTF8(dir.substr(0, dir.rfind('/'))) + "/");
  // "~" is the home folder; case is kept.
  r = ParseArgs({"~/X.txt"});
  ASSERT_EQ(r.options.files.size(), 1u);
  EXPECT_EQ(r.options.files[0].path, wxGetHomeDir() + "/X.txt");
  r = ParseArgs({"/abs/Y.txt"});
  EXPECT_EQ(r.options.files[0].path, "/abs/Y.txt");
}

}  // namespace
