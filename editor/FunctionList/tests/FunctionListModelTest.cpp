// The function list's results without the window: the sort modes, line shifts after edits,
// single function reports and the language runs of a mixed-language document.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include <wx/filename.h>

#include "qmFunctionListModel.h"
#include "qmFunctionListThread.h"

namespace {

FUNCTION_GROUP_RESULT FlmResult(const wxString& name, int64_t line, const wxString& group = "Function",
                                const wxString& path = "/p/a.c") {
  FUNCTION_GROUP_RESULT r;
  r.groupName = group;
  r.name = name;
  r.path = path;
  r.firstLine = line;
  r.lastLine = line;
  return r;
}

// The names and lines of a list as "name@line" words.
std::string FlmNames(const std::vector<FUNCTION_GROUP_RESULT>& list) {
  std::string out;
  for (const FUNCTION_GROUP_RESULT& r : list) {
    if (!out.empty()) out += ' ';
    out += r.name.utf8_string() + "@" + std::to_string(r.firstLine);
  }
  return out;
}

// The top level of `results` as the pane shows it in a sort mode.
std::vector<FUNCTION_GROUP_RESULT> FlmShown(const std::vector<FUNCTION_GROUP_RESULT>& results, int mode) {
  std::vector<FUNCTION_GROUP_RESULT> shown;
  for (size_t i : qmFunctionListOrder(results, mode)) shown.push_back(results[i]);
  return shown;
}

TEST(FunctionListModel, SortModesKeepThreadOrderForNamesEqualButForCase) {
  // Thread order: line order within the file.
  const std::vector<FUNCTION_GROUP_RESULT> found = {FlmResult("main", 1), FlmResult("Init", 5), FlmResult("beta", 9),
                                                    FlmResult("init", 12), FlmResult("INIT", 20)};
  struct Case {
    int mode;
    const char* expected;
  } cases[] = {
      {qmFUNCLIST_UNSORTED, "main@1 Init@5 beta@9 init@12 INIT@20"},
      {qmFUNCLIST_ATOZ, "beta@9 Init@5 init@12 INIT@20 main@1"},
      {qmFUNCLIST_ZTOA, "main@1 INIT@20 init@12 Init@5 beta@9"},
  };
  for (const Case& c : cases) EXPECT_EQ(FlmNames(FlmShown(found, c.mode)), c.expected) << c.mode;
}

TEST(FunctionListModel, SortLeavesNestedResultsInTheirOrder) {
  FUNCTION_GROUP_RESULT outer = FlmResult("zeta", 1, "Class");
  outer.children = {FlmResult("b", 2, "Method"), FlmResult("a", 4, "Method")};
  const auto shown = FlmShown({outer, FlmResult("alpha", 30)}, qmFUNCLIST_ATOZ);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].name, "zeta");
  EXPECT_EQ(FlmNames(shown[1].children), "b@2 a@4");
}

TEST(FunctionListModel, AtoZOrderComparesLowerCaseCharacterCodes) {
  struct Case {
    const char *a, *b;
    bool less;
  } cases[] = {{"Abc", "abd", true}, {"abd", "ABC", false}, {"same", "SAME", false}, {"_x", "a", true}, {"a", "_x", false}};
  for (const Case& c : cases) EXPECT_EQ(fgr_atoz(FlmResult(c.a, 0), FlmResult(c.b, 0)), c.less) << c.a << " " << c.b;
}

TEST(FunctionListModel, SortToolTogglesBackToUnsorted) {
  struct Case {
    int current, clicked, expected;
  } cases[] = {
      {qmFUNCLIST_UNSORTED, qmFUNCLIST_ATOZ, qmFUNCLIST_ATOZ}, {qmFUNCLIST_ATOZ, qmFUNCLIST_ATOZ, qmFUNCLIST_UNSORTED},
      {qmFUNCLIST_ATOZ, qmFUNCLIST_ZTOA, qmFUNCLIST_ZTOA},     {qmFUNCLIST_ZTOA, qmFUNCLIST_ZTOA, qmFUNCLIST_UNSORTED},
      {qmFUNCLIST_ZTOA, qmFUNCLIST_ATOZ, qmFUNCLIST_ATOZ},
  };
  for (const Case& c : cases) EXPECT_EQ(qmFunctionListToggledMode(c.current, c.clicked), c.expected);
}

TEST(FunctionListModel, EditsShiftTopLevelLinesFromTheirFirstLine) {
  struct Case {
    long long first, delta;
    const char* expected;
  } cases[] = {
      // Lines added at 5: the entry on line 5 moves too.
      {5, 2, "a@2 b@7 c@9"},
      // Three lines removed from 5 on: every entry from 5 moves up, also one inside them.
      {5, -3, "a@2 b@2 c@4"},
      {7, 1, "a@2 b@5 c@8"},
      {0, 0, "a@2 b@5 c@7"},
  };
  for (const Case& c : cases) {
    std::vector<FUNCTION_GROUP_RESULT> results = {FlmResult("a", 2), FlmResult("b", 5), FlmResult("c", 7)};
    results[1].children = {FlmResult("inner", 3)};
    qmFunctionListShiftLines(results, c.first, c.delta);
    EXPECT_EQ(FlmNames(results), c.expected) << c.first << " " << c.delta;
    EXPECT_EQ(results[1].lastLine, results[1].firstLine);
    EXPECT_EQ(results[1].children[0].firstLine, 3);  // counts from its parent
  }
}

TEST(FunctionListModel, ReportTextLosesLineBreaksAndCountsThem) {
  struct Case {
    const wchar_t* text;
    const char* name;
    int removed;
  } cases[] = {
      {L"main", "main", 0},           {L"int\r\nmain", "intmain", 1}, {L"a\nb\nc", "abc", 2},
      {L"a\r\n\rb\n", "ab", 3},       {L"\r\r", "", 2},
  };
  for (const Case& c : cases) {
    int removed = -1;
    EXPECT_EQ(qmFunctionListStripBreaks(c.text, removed).utf8_string(), c.name);
    EXPECT_EQ(removed, c.removed);
  }
}

TEST(FunctionListModel, ReportsGoInLineOrderOnceEach) {
  std::vector<FUNCTION_GROUP_RESULT> results = {FlmResult("a", 2), FlmResult("c", 9)};
  const auto never = [] { return false; };
  EXPECT_TRUE(qmFunctionListInsertReport(results, FlmResult("b", 5), never));
  EXPECT_TRUE(qmFunctionListInsertReport(results, FlmResult("z", 12), never));
  EXPECT_TRUE(qmFunctionListInsertReport(results, FlmResult("first", 0), never));
  EXPECT_EQ(FlmNames(results), "first@0 a@2 b@5 c@9 z@12");
  // A repeat of file, line and second line is dropped, whatever its name.
  EXPECT_FALSE(qmFunctionListInsertReport(results, FlmResult("again", 5), never));
  // The same line in another file, or another second line, is kept.
  EXPECT_TRUE(qmFunctionListInsertReport(results, FlmResult("other", 5, "Function", "/p/b.c"), never));
  FUNCTION_GROUP_RESULT later = FlmResult("later", 9);
  later.lastLine = 10;
  EXPECT_TRUE(qmFunctionListInsertReport(results, later, never));
  EXPECT_EQ(results.size(), 7u);
  // An excluded keyword is dropped.
  bool asked = false;
  EXPECT_FALSE(qmFunctionListInsertReport(results, FlmResult("if", 20), [&] { return asked = true; }));
  EXPECT_TRUE(asked);
  EXPECT_EQ(results.size(), 7u);
}

// Lines with a language each, starting every 10 characters.
class FlmLines : public qmFunctionListLineSource {
 public:
  explicit FlmLines(std::vector<int> languages) : languages_(std::move(languages)) {}
  wxString DocumentPath() override { return "/p/page.php"; }
  long long LineCount() override { return (long long)languages_.size(); }
  int LineLanguage(long long line) override { return languages_.at(size_t(line)); }
  long long LineStart(long long line) override { return line * 10; }

 private:
  std::vector<int> languages_;
};

// Runs as "language:nextLanguage:nextLine:endPosition" words (the largest end as "max").
std::string FlmRuns(const std::vector<FUNCTIONLIST_MULTISYNTYPE>& runs) {
  std::string out;
  for (const FUNCTIONLIST_MULTISYNTYPE& r : runs) {
    if (!out.empty()) out += ' ';
    out += std::to_string(r.language) + ":" + std::to_string(r.nextLanguage) + ":" + std::to_string(r.nextLine) + ":" +
           (r.endPosition == std::numeric_limits<long long>::max() ? std::string("max") : std::to_string(r.endPosition));
  }
  return out;
}

TEST(FunctionListModel, MixedLanguageRunsCoverEveryLanguageOfTheDocument) {
  struct Case {
    const char* what;
    std::vector<int> lines;
    const char* expected;
  } cases[] = {
      {"one language", {3, 3, 3}, "3:3:3:max"},
      // The last line alone in another language is still searched.
      {"last line other", {3, 3, 3, 7}, "3:7:4:30 7:7:4:max"},
      {"island", {3, 7, 7, 3}, "3:7:2:10 7:3:4:30 3:3:4:max"},
      // The file's language comes first even when no line has it.
      {"first line other", {7, 7}, "3:7:1:0 7:7:2:max"},
  };
  for (const Case& c : cases) {
    FlmLines lines(c.lines);
    std::vector<FUNCTIONLIST_MULTISYNTYPE> runs;
    qmFunctionListSegments(&lines, true, 3, runs);
    EXPECT_EQ(FlmRuns(runs), c.expected) << c.what;
    for (const FUNCTIONLIST_MULTISYNTYPE& r : runs) {
      EXPECT_EQ(r.documentPath, "/p/page.php");
      EXPECT_EQ(r.fileLanguage, 3);
      EXPECT_EQ(r.lineCount, (long long)c.lines.size());
    }
  }
}

TEST(FunctionListModel, SingleDefaultRunWithoutLinesToRead) {
  FlmLines one({3});
  FlmLines two({3, 7});
  struct Case {
    const char* what;
    qmFunctionListLineSource* lines;
    bool mixed;
    int language;
  } cases[] = {
      {"no view", nullptr, true, 3}, {"not mixed", &two, false, 3}, {"one line", &one, true, 3}, {"no language", &two, true, -1}};
  for (const Case& c : cases) {
    std::vector<FUNCTIONLIST_MULTISYNTYPE> runs;
    qmFunctionListSegments(c.lines, c.mixed, c.language, runs);
    ASSERT_EQ(runs.size(), 1u) << c.what;
    EXPECT_EQ(runs[0].documentPath, "") << c.what;
    EXPECT_EQ(runs[0].language, c.language) << c.what;
    EXPECT_EQ(runs[0].fileLanguage, c.language) << c.what;
    EXPECT_EQ(FlmRuns(runs), std::to_string(c.language) + ":-1:0:0") << c.what;
    EXPECT_EQ(runs[0].lineCount, -1) << c.what;
  }
}

}  // namespace

// A path handed to the search whole is one that its folder and name, split and joined again as
// the search would, give back unchanged; every other form goes that way.
TEST(FunctionListPlainPath, PlainPathsComeBackFromTheirFolderAndName) {
  const auto roundTrip = [](const wxString& path) {
    const wxFileName name(path);
    return wxFileName(name.GetPath(wxPATH_GET_VOLUME), name.GetFullName()).GetFullPath();
  };
  const std::vector<wxString> plain = {
      "/x.c", "/a/b.c", "/home/me/src/m00001.c", "/a b/c d.h", "/a/.hidden", "/a/..x/y...", "/a/b.tar.gz",
      "/a/noext", "/a/~/$HOME/x", wxString::FromUTF8("/d\xc3\xa9j\xc3\xa0/\xe4\xb8\xad.c"), "/a/-/b", "/a.b/c"};
  for (const wxString& path : plain) {
    SCOPED_TRACE(path.utf8_string());
    EXPECT_TRUE(qmFunctionListPlainPath(path));
    EXPECT_TRUE(roundTrip(path) == path) << roundTrip(path).utf8_string();
  }
  const std::vector<wxString> other = {"",       "/",       "x.c",   "a/b.c",   "//a.c", "/a//b.c", "/a/./b.c",
                                       "/a/../b", "/a/b/",  "/a/.",  "/a/..",   "/./a",  "/a\\b.c", "./a.c"};
  for (const wxString& path : other) {
    SCOPED_TRACE(path.utf8_string());
    EXPECT_FALSE(qmFunctionListPlainPath(path));
  }
}
