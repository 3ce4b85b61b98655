// The command line without windows: the option table through the toolkit's parser, the record
// it leaves, its application to a session record, and the code-page text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <vector>

#include <wx/cmdline.h>
#include <wx/filefn.h>

#include "CmdLineArgs.h"
#include "QmTest.h"
#include "twAppHelpers.h"
#include "twConfig.h"
#include "twSessionRecord.h"
#include "twxCmdLineProcessor.h"

namespace {

// A session that records what the command line asked of its windows.
struct FakeTarget : twCmdLineTarget {
  // ProcessParameter writes through Record(), so the tests read the applied paths, options and
  // code pages straight from this field. A value set here beforehand stands for a session that
  // already has its own state.
  twSessionRecord record;
  int textMode = 0;
  // Indexed directly by the pane number passed to SetPathBoxText. The tests look at slots 1 and 2,
  // the two panes, so slot 0 only keeps the numbering plain.
  wxString box[3];
  std::vector<wxString> errors;
  // One entry per call, in call order, true for vertical. Keeping the order lets a test tell which
  // layout was applied last.
  std::vector<bool> layouts;
  int captions = 0;
  twSessionRecord& Record() override { return record; }
  void SelectTextMode() override { ++textMode; }
  void SetPathBoxText(int pane, const wxString& text) override { box[pane] = text; }
  void ShowFileError(const wxString& path) override { errors.push_back(path); }
  void ChangeLayout(bool vertical) override { layouts.push_back(vertical); }
  void UpdateTabCaption() override { ++captions; }
};

// Gives each test its own home directory, settings and working directory, so that relative
// arguments resolve to files made here and not to those of whoever runs the tests.
class CmdLine : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = qmtest::MakeTempDir("cmdline");
    oldHome_ = std::getenv("HOME");
    ::setenv("HOME", home_.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home_ + "/config").c_str(), 1);
    // The environment is changed before this call, so that whatever the configuration takes from
    // HOME or XDG_CONFIG_HOME lies in the temporary directory.
    twConfig::SetupPaths("", "");
    twConfig::Instance();
    oldCwd_ = wxGetCwd();
    // A fatal failure here ends SetUp and skips the test body, but TearDown still runs. That is
    // why oldCwd_ is filled before the change.
    ASSERT_TRUE(wxSetWorkingDirectory(home_));
    qmtest::WriteFile(home_ + "/a.txt", "one\n");
    qmtest::WriteFile(home_ + "/b.txt", "two\n");
    qmtest::WriteFile(home_ + "/c.txt", "three\n");
  }
  void TearDown() override {
    // The working directory and HOME belong to the whole process, so both are put back for the
    // tests that follow.
    wxSetWorkingDirectory(oldCwd_);
    twConfig::Cleanup();
    twConfig::RemoveSessionTempDir();
    ::setenv("HOME", oldHome_.c_str(), 1);
  }
  // Parses the arguments as the program does; -1 when the parser refused them.
  int Parse(const std::vector<std::string>& args, twxCmdLineProcessor& p) { return twtest::ParseCommandLine(args, p); }
  // Joins the parts without normalising them, so an expected path has to be written in its final
  // form.
  wxString H(const char* name) const { return wxString::FromUTF8(home_) + "/" + name; }
  std::string home_, oldHome_;
  wxString oldCwd_;
};

}  // namespace

TEST_F(CmdLine, SwitchesSetTheirFlagsByShortAndLongName) {
  using Flags = std::vector<unsigned char>;  // i b B lt vert horz
  struct Case {
    std::vector<std::string> args;
    Flags flags;
    int mode;
  };
  // Only rows with the text mode switch expect mode 3; the others expect 0. The last row shows
  // that "-rio" does not cancel an "-i" that follows it.
  const Case cases[] = {
      {{"-B"}, {0, 0, 1, 0, 0, 0}, 0},
      {{"-b"}, {0, 1, 0, 0, 0, 0}, 0},
      {{"-lt"}, {0, 0, 0, 1, 0, 0}, 0},
      {{"-i", "-b", "-B", "-lt"}, {1, 1, 1, 1, 0, 0}, 0},
      {{"-t", "-vert", "-horz"}, {0, 0, 0, 0, 1, 1}, 3},
      {{"--ignore-case", "--ignore-spaces", "--ignore-blanklines", "--ignore-lineterminator"}, {1, 1, 1, 1, 0, 0}, 0},
      {{"--text-mode", "--vertical-layout"}, {0, 0, 0, 0, 1, 0}, 3},
      {{"--horizontal-layout"}, {0, 0, 0, 0, 0, 1}, 0},
      {{"-rio", "-i"}, {1, 0, 0, 0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    const std::string what = ::testing::PrintToString(c.args);
    twxCmdLineProcessor p;
    ASSERT_EQ(Parse(c.args, p), 0) << what;
    // The fields must be listed in the column order of Flags. For {"-t", "-vert", "-horz"} only
    // the last two are on, which gives {0, 0, 0, 0, 1, 1}.
    EXPECT_EQ((Flags{p.m_bIgnoreCase, p.m_bIgnoreSpaces, p.m_bIgnoreBlankLines, p.m_bIgnoreLineTerminators,
                     p.m_bVerticalLayout, p.m_bHorizontalLayout}),
              c.flags)
        << what;
    EXPECT_EQ(p.m_nCompareMode, c.mode) << what;
    EXPECT_FALSE(p.m_bNoParameters) << what;
  }
}

TEST_F(CmdLine, SwitchesOutsideTheTableAndMissingValuesAreRefused) {
  // The "-t", "-3", "a.txt" row shows that one unknown switch refuses the whole line, valid parts
  // included. "-cfd" is refused because its value is missing.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"-3"}, {"-p"}, {"-x"}, {"-w"}, {"-d"}, {"-r"}, {"-t", "-3", "a.txt"},
                                             {"-cfd"}, {"--no-such"}}) {
    twxCmdLineProcessor p;
    EXPECT_NE(Parse(args, p), 0) << ::testing::PrintToString(args);
    // ParseCommandLine calls ParseToken only after an accepted parse, so this checks the value a
    // new processor starts with.
    EXPECT_TRUE(p.m_bNoParameters);
  }
}

// "-rio" counts as a parameter although it records nothing; "-prf" and "-esc" do not count.
TEST_F(CmdLine, ResetProfileAndQuickExitAlone) {
  struct Case {
    std::vector<std::string> args;
    bool noParameters;
  };
  for (const Case& c : {Case{{"-rio"}, false}, Case{{"-prf", "x"}, true}, Case{{"-esc"}, true},
                        Case{{"--RunProfile=x", "--quick-exit"}, true}, Case{{}, true}}) {
    twxCmdLineProcessor p;
    ASSERT_EQ(Parse(c.args, p), 0) << ::testing::PrintToString(c.args);
    EXPECT_EQ(p.m_bNoParameters, c.noParameters) << ::testing::PrintToString(c.args);
    EXPECT_EQ(p.m_bIgnoreCase + p.m_bIgnoreSpaces + p.m_bIgnoreBlankLines + p.m_bIgnoreLineTerminators, 0);
    EXPECT_TRUE(p.m_mapParams.empty());
    // Applied, nothing changes.
    FakeTarget t;
    p.m_pSession = &t;
    p.ProcessParameter();
    EXPECT_EQ(t.textMode, 0);
    EXPECT_EQ(t.record.m_IgnoreOptions.m_bCase, 0);
    EXPECT_TRUE(t.layouts.empty());
  }
}

TEST_F(CmdLine, PathsAreMadeAbsoluteWithoutExpansion) {
  ASSERT_TRUE(wxMkdir(H("sub")));
  qmtest::WriteFile(home_ + "/a$b", "x\n");
  qmtest::WriteFile(home_ + "/~x", "x\n");
  ::setenv("b", "SHOULD-NOT-APPEAR", 1);
  twxCmdLineProcessor p;
  // "sub" must exist as a folder by now to be sorted away from the files, while "missing.txt"
  // counts as a file path although nothing is there.
  ASSERT_EQ(Parse({"-t", "sub/../a.txt", "./b.txt", "a$b", "~x", "sub", "/abs/x/../y", "missing.txt"}, p), 0);
  // Relative paths are joined to the working directory and reduced, so "sub/../a.txt" becomes
  // a.txt under home. A path that is already absolute keeps its "..", as "/abs/x/../y" does.
  EXPECT_EQ(p.Paths(PARAM_FILE),
            (std::vector<wxString>{H("a.txt"), H("b.txt"), H("a$b"), H("~x"), "/abs/x/../y", H("missing.txt")}));
  // A folder is kept apart and never reaches a pane.
  EXPECT_EQ(p.Paths(PARAM_OTHER), std::vector<wxString>{H("sub")});
  EXPECT_TRUE(p.Paths(PARAM_FOLDER).empty());
  // "." is dropped and ".." removes the "y" before it, leaving x/z under /base. In the next check
  // ".." reaches into the base itself and removes its "d".
  EXPECT_EQ(twCmdLineAbsolutePath("x/./y/../z", "/base"), "/base/x/z");
  EXPECT_EQ(twCmdLineAbsolutePath("../z", "/base/d"), "/base/z");
}

// Three paths: the first two fill the panes; ignore switches only ever turn options on; both
// layouts: horizontal comes last.
TEST_F(CmdLine, ApplyingFillsTwoPanesAndTheOptions) {
  twxCmdLineProcessor p;
  ASSERT_EQ(Parse({"-t", "-i", "-b", "-B", "-lt", "-vert", "-horz", "a.txt", "b.txt", "c.txt"}, p), 0);
  FakeTarget t;
  // Already on before "-i" is applied: a switch that toggled the option would turn it off here.
  t.record.m_IgnoreOptions.m_bCase = 1;
  p.m_pSession = &t;
  p.ProcessParameter();
  EXPECT_EQ(t.textMode, 1);
  EXPECT_EQ(t.record.m_szFileName1, H("a.txt"));
  EXPECT_EQ(t.record.m_szFileName2, H("b.txt"));
  EXPECT_TRUE(t.record.m_szFileName3.empty());
  EXPECT_EQ(t.box[1], H("a.txt"));
  EXPECT_EQ(t.box[2], H("b.txt"));
  EXPECT_EQ(t.record.m_bPath1Given + t.record.m_bPath2Given, 2);
  EXPECT_TRUE(t.record.m_dtFile1.IsValid());
  EXPECT_TRUE(t.errors.empty());
  const stTMSIgnoreOptions& o = t.record.m_IgnoreOptions;
  // Four switches turn on five options, because "-b" covers both spaces and tabs.
  EXPECT_EQ(std::vector<int>({o.m_bCase, o.m_bSpaces, o.m_bTabs, o.m_bBlankLines, o.m_bLineTerminators}),
            std::vector<int>({1, 1, 1, 1, 1}));
  EXPECT_EQ(t.layouts, (std::vector<bool>{true, false}));
  // The caption is updated once for the whole command line, not once per pane.
  EXPECT_EQ(t.captions, 1);

  // "-rio" clears nothing that is on already.
  twxCmdLineProcessor q;
  ASSERT_EQ(Parse({"-rio"}, q), 0);
  q.m_pSession = &t;
  q.ProcessParameter();
  EXPECT_EQ(t.record.m_IgnoreOptions.m_bCase, 1);
}

TEST_F(CmdLine, MissingFilesLeaveTheirPaneEmpty) {
  struct Case {
    std::vector<std::string> args;
    bool messageOn;
    std::vector<wxString> errors;
    int given1, given2;
  };
  const Case cases[] = {
      {{"nope.txt", "b.txt"}, true, {H("nope.txt")}, 0, 1},
      {{"nope.txt", "b.txt"}, false, {}, 0, 1},
      {{"a.txt", "gone.txt"}, true, {H("gone.txt")}, 1, 0},
      {{"a.txt"}, true, {}, 1, 0},
      {{"-t", "."}, true, {}, 0, 0},  // a folder is not a file path: nothing to report
  };
  for (const Case& c : cases) {
    const std::string what = ::testing::PrintToString(c.args) + (c.messageOn ? " on" : " off");
    twConfig::Instance()->showMessageIfFileDoesNotExist_ = c.messageOn;
    twxCmdLineProcessor p;
    ASSERT_EQ(Parse(c.args, p), 0) << what;
    FakeTarget t;
    // Old text in both boxes makes a pane that was cleared differ from one that was never touched.
    t.box[1] = t.box[2] = "old";
    p.m_pSession = &t;
    p.ProcessParameter();
    EXPECT_EQ(t.errors, c.errors) << what;
    EXPECT_EQ(t.record.m_bPath1Given, c.given1) << what;
    EXPECT_EQ(t.record.m_bPath2Given, c.given2) << what;
    if (!c.given1) EXPECT_EQ(t.box[1], "") << what;
    if (!c.given2) EXPECT_EQ(t.box[2], "") << what;
  }
  twConfig::Instance()->showMessageIfFileDoesNotExist_ = true;
}

TEST_F(CmdLine, ExtractCodeFontData) {
  struct Case {
    const char* text;
    int result, first, second, third;
  };
  // The outputs start at 7, so a 7 in the expected columns means "not written". Only fields closed
  // by a bar are read, and a leading bar is skipped: "1252|65001" sets the first value alone, and
  // "1252" sets none yet still returns 1. An empty field or "NULL" gives 0, text that is no number
  // or too large gives -1, and a fourth field is ignored.
  const Case cases[] = {
      {"", 0, 7, 7, 7},
      {"|1252|65001|", 1, 1252, 65001, 7},
      {"|NULL|65001|", 1, 0, 65001, 7},
      {"1252", 1, 7, 7, 7},
      {"1252|65001", 1, 1252, 7, 7},
      {"|1|2|3|4|", 1, 1, 2, 3},
      {"||x|", 1, 0, -1, 7},
      {"|99999999999|", 1, -1, 7, 7},
      {"|-5|", 1, -5, 7, 7},
  };
  for (const Case& c : cases) {
    int a = 7, b = 7, d = 7;
    EXPECT_EQ(twAppHelpers::ExtractCodeFontData(c.text, nullptr, a, b, d), c.result) << c.text;
    EXPECT_EQ(std::vector<int>({a, b, d}), std::vector<int>({c.first, c.second, c.third})) << c.text;
  }
  // Applied: a code page below 0 leaves the pane's own, the request takes it whatever its sign.
  twxCmdLineProcessor p;
  ASSERT_EQ(Parse({"-cfd", "|x|7|"}, p), 0);
  FakeTarget t;
  t.record.m_nEncoding1 = 5;
  p.m_pSession = &t;
  p.ProcessParameter();
  // "x" reads as -1, so the preset 5 survives, while the valid 7 replaces the second pane's code
  // page.
  EXPECT_EQ(t.record.m_nEncoding1, 5);
  EXPECT_EQ(t.record.m_nEncoding2, 7);
  EXPECT_EQ(t.record.m_nCmdEncoding1, -1);
  EXPECT_EQ(t.record.m_nCmdEncoding2, 7);
}

TEST_F(CmdLine, TextExtensionsFromTheSettingsOrBuiltIn) {
  twxCmdLineProcessor p;
  // An empty list selects the built-in extensions, which are compared case-sensitively: "cpp"
  // matches and "CPP" does not.
  twConfig::Instance()->textFileExtensions_.clear();
  EXPECT_TRUE(p.CheckExtention("/x/a.cpp"));
  EXPECT_FALSE(p.CheckExtention("/x/a.CPP"));
  EXPECT_FALSE(p.CheckExtention("/x/a.md"));
  // The part before the bar is the pattern. A list from the settings replaces the built-in one
  // instead of adding to it, so .cpp no longer matches afterwards.
  twConfig::Instance()->textFileExtensions_ = wxArrayString(1, std::vector<wxString>{"*.md|Markdown"}.data());
  EXPECT_TRUE(p.CheckExtention("/x/a.md"));
  EXPECT_FALSE(p.CheckExtention("/x/a.cpp"));
}
