// The function-group find over small C files with word-file fixtures: the result tree, its
// order, repeats, nested bodies, unbalanced brackets, exclude words, groups kept apart, line
// ends of every kind and UTF-16 text; and over this folder's own sources beside ctags.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include <wx/dir.h>
#include <wx/filename.h>

#include "QmTest.h"
#include "qmFindReplace.h"
#include "qmLangSyntax.h"

namespace {

// Legacy expressions: "%" a line start, "^(" "^)" the tag, "+" one or more, "++" any number.
const char* const kGroupWordFile =
    "/L1\"GroupC\" C_LANG File Extensions = c h\n"
    "/TGBegin \"Struct\"\n"
    "/TGFindStr = \"%struct ^([a-z]+^)\"\n"
    "/TGFindBStart = \"{\"\n"
    "/TGFindBEnd = \"}\"\n"
    "/TGFindStr = \"%^(struct^) \"\n"
    "/TGFindBStart = \"{\"\n"
    "/TGFindBEnd = \"}\"\n"
    "/TGBegin \"Member\"\n"
    "/TGFindStr = \"%[ ^t]+int ^([a-z]+^);\"\n"
    "/TGFindBStart = \"{\"\n"
    "/TGFindBEnd = \"}\"\n"
    "/TGEnd\n"
    "/TGEnd\n"
    "/TGBegin \"Static\"\n"
    "/TGFindStr = \"%^(static^) \"\n"
    "/TGEnd\n"
    "/TGBegin \"Function\"\n"
    "/TGFindStr = \"%^([a-z_]+ [a-z_ ]+^)(\"\n"
    "/TGFindBStart = \"{\"\n"
    "/TGFindBEnd = \"}\"\n"
    "/TGExcludes = \"static\"\n"
    "/TGBegin \"Return\"\n"
    "/TGFindStr = \"return ^([0-9]+^);\"\n"
    "/TGFindBStart = \"{\"\n"
    "/TGFindBEnd = \"}\"\n"
    "/TGEnd\n"
    "/TGEnd\n";

const char* const kGroupSource =
    "struct point {\n"          // 0
    "  int x;\n"                // 1
    "  int y;\n"                // 2
    "};\n"                      // 3
    "static int helper(void) {\n"  // 4
    "  return 0;\n"             // 5
    "}\n"                       // 6
    "int staticky(int a) {\n"   // 7
    "  if (a) { return 1; }\n"  // 8
    "  return 2;\n"             // 9
    "}\n"                       // 10
    "int broken(void) {\n"      // 11
    "  return 3;\n";            // 12

// The tree as text: "group:name@first-last{children}" in result order.
std::string FunctionGroupTree(const std::vector<FUNCTION_GROUP_RESULT>& results) {
  std::ostringstream out;
  for (const FUNCTION_GROUP_RESULT& r : results) {
    out << r.groupName.str().utf8_string() << ":" << r.name.utf8_string() << "@" << r.firstLine << "-" << r.lastLine;
    if (!r.children.empty()) out << "{" << FunctionGroupTree(r.children) << "}";
    out << ";";
  }
  return out.str();
}

// Whether the records of `group` in `results` (two or more, found by one expression) hold one
// path text and one group name text between them, as the records of one scan do.
bool OneScanSharesItsTexts(const std::vector<FUNCTION_GROUP_RESULT>& results, const char* group) {
  const FUNCTION_GROUP_RESULT* first = nullptr;
  size_t records = 0;
  for (const FUNCTION_GROUP_RESULT& r : results) {
    if (r.groupName != group) continue;
    ++records;
    if (!first) first = &r;
    else if (&r.path.str() != &first->path.str() || &r.groupName.str() != &first->groupName.str()) return false;
  }
  return records >= 2;
}

class FunctionGroupFindFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { LoadWordFile("groupfind", kGroupWordFile); }
  // A folder of its own for the suite, with `wordFile` its only word file.
  static void LoadWordFile(const char* folder, const char* wordFile) {
    dir_ = qmtest::MakeTempDir(folder);
    const std::string words = dir_ + "/words";
    wxFileName::Mkdir(words, 0700, wxPATH_MKDIR_FULL);
    qmtest::WriteFile(words + "/group.qmw", wordFile);
    qmLangSyntax::LoadWordFiles(words);
  }
  static void TearDownTestSuite() { qmLangSyntax::ResetSyntaxHighlighting(); }

  // Runs the groups of language 0 over `path` as the function list asks for them.
  static bool Run(const std::string& path, std::vector<FUNCTION_GROUP_RESULT>& results, int regexType = 2,
                  long long language = 0) {
    wxEvtHandler sink;  // the output lines of the driver
    qmFindReplace driver(&sink, nullptr);
    return RunWith(driver, path, results, regexType, language);
  }
  // The same with a driver of the caller's, which may have searched other files before.
  static bool RunWith(qmFindReplace& driver, const std::string& path, std::vector<FUNCTION_GROUP_RESULT>& results,
                      int regexType, long long language = 0) {
    FINDSTRUCT request;
    request.flags = 0x80040010AULL | qmFindFlag(qmFindBit::FunctionGroupSearch);
    request.regexType = regexType;
    const wxFileName name(wxString::FromUTF8(path));
    request.folders = name.GetPath();
    request.fileFilter = name.GetFullName();
    qmLangSyntax::GetFunctionGroups(language, request.groups);
    const bool ok =
        driver.DoFindReplaceCommand(FR_FUNCTION_GROUPS, FR_CMD_IN_FILES, FR_STATE_INLINE, false, nullptr, &request);
    results = driver.groupResults_;
    return ok;
  }
  static std::string dir_;
};
std::string FunctionGroupFindFixture::dir_;

const char* const kExpectedTree =
    "Struct:point@0-0{Member:x@1-1;Member:y@2-2;};"
    "Static:static@4-4;"
    "Function:int staticky@7-7{Return:1@1-1;Return:2@2-2;};"
    "Function:int broken@11-11;";

}  // namespace

TEST_F(FunctionGroupFindFixture, TreeOrderRepeatsBodiesAndExcludes) {
  ASSERT_EQ(1u, qmLangSyntax::numLanguages);
  const std::string path = dir_ + "/plain.c";
  qmtest::WriteFile(path, kGroupSource);
  std::vector<FUNCTION_GROUP_RESULT> results;
  ASSERT_TRUE(Run(path, results));
  // "struct" at line 0 repeats "point" of the group's first expression and is dropped; the
  // body of staticky holds a nested pair and keeps both returns; broken never closes and has
  // no children; "static int helper" has an exclude word ("staticky" does not); the Static
  // group keeps its find although the Function group excludes the word.
  EXPECT_EQ(kExpectedTree, FunctionGroupTree(results));
  for (const FUNCTION_GROUP_RESULT& r : results) EXPECT_EQ(wxString::FromUTF8(path), r.path);
  EXPECT_TRUE(OneScanSharesItsTexts(results, "Function"));
  ASSERT_EQ(4u, results.size());
  EXPECT_TRUE(OneScanSharesItsTexts(results[2].children, "Return"));
}

// (The legacy line start "%" follows a line feed: files of CR line ends alone find nothing.)
TEST_F(FunctionGroupFindFixture, LineEndsAndUtf16GiveTheSameTree) {
  const struct {
    const char* name;
    const char* command;  // turns plain.c into the variant
  } variants[] = {
      {"crlf.c", "sed 's/$/\\r/' plain.c > crlf.c"},
      {"utf16.c", "printf '\\377\\376' > utf16.c && iconv -f UTF-8 -t UTF-16LE plain.c >> utf16.c"},
      {"utf16be.c", "printf '\\376\\377' > utf16be.c && iconv -f UTF-8 -t UTF-16BE plain.c >> utf16be.c"},
      {"bom.c", "printf '\\357\\273\\277' > bom.c && cat plain.c >> bom.c"},
  };
  qmtest::WriteFile(dir_ + "/plain.c", kGroupSource);
  for (const auto& v : variants) {
    ASSERT_EQ(0, qmtest::Shell("cd '" + dir_ + "' && " + v.command).exitCode) << v.name;
    std::vector<FUNCTION_GROUP_RESULT> results;
    ASSERT_TRUE(Run(dir_ + "/" + v.name, results)) << v.name;
    EXPECT_EQ(kExpectedTree, FunctionGroupTree(results)) << v.name;
  }
}

// The same groups in the Perl dialect, with two more: a find without a tag, named by its
// line, and one whose match runs over a line end.
const char* const kPerlGroupWordFile =
    "/L1\"PerlGroupC\" C_LANG File Extensions = c h\n"
    "/TGBegin \"Struct\"\n"
    "/TGFindStr = \"^struct ([a-z]+)\"\n"
    "/TGFindBStart = \"{\"\n"
    "/TGFindBEnd = \"}\"\n"
    "/TGFindStr = \"^(struct) \"\n"
    "/TGFindBStart = \"{\"\n"
    "/TGFindBEnd = \"}\"\n"
    "/TGBegin \"Member\"\n"
    "/TGFindStr = \"^[ \t]+int ([a-z]+);\"\n"
    "/TGFindBStart = \"{\"\n"
    "/TGFindBEnd = \"}\"\n"
    "/TGEnd\n"
    "/TGEnd\n"
    "/TGBegin \"Static\"\n"
    "/TGFindStr = \"^(static) \"\n"
    "/TGEnd\n"
    "/TGBegin \"Function\"\n"
    "/TGFindStr = \"^([a-z_]+ [a-z_ ]+)[(]\"\n"
    "/TGFindBStart = \"{\"\n"
    "/TGFindBEnd = \"}\"\n"
    "/TGExcludes = \"static\"\n"
    "/TGBegin \"Return\"\n"
    "/TGFindStr = \"return ([0-9]+);\"\n"
    "/TGFindBStart = \"{\"\n"
    "/TGFindBEnd = \"}\"\n"
    "/TGEnd\n"
    "/TGEnd\n"
    "/TGBegin \"Typedef\"\n"
    "/TGFindStr = \"^typedef [a-z]+\"\n"
    "/TGEnd\n"
    "/TGBegin \"Enum\"\n"
    "/TGFindStr = \"^enum ([a-z]+)\\s*[{]\"\n"
    "/TGEnd\n";

class PerlGroupFindFixture : public FunctionGroupFindFixture {
 protected:
  static void SetUpTestSuite() { LoadWordFile("perlgroupfind", kPerlGroupWordFile); }
};

TEST_F(PerlGroupFindFixture, PerlDialectGivesTheSameTree) {
  ASSERT_EQ(1u, qmLangSyntax::numLanguages);
  qmtest::WriteFile(dir_ + "/plain.c", kGroupSource);
  ASSERT_EQ(0, qmtest::Shell("cd '" + dir_ + "' && sed 's/$/\\r/' plain.c > crlf.c").exitCode);
  ASSERT_EQ(0, qmtest::Shell("cd '" + dir_ + "' && printf '\\357\\273\\277' > bom.c && cat plain.c >> bom.c").exitCode);
  qmtest::WriteFile(dir_ + "/more.c",
                    "int a;\n"                    // 0
                    "typedef int count;\n"        // 1
                    "enum colour\n"               // 2
                    "{ red };\n"                  // 3
                    "struct pair { int p; };\n"); // 4: the body starts inside the line
  const struct {
    const char* file;
    const char* tree;
  } cases[] = {
      {"plain.c", kExpectedTree},
      {"crlf.c", kExpectedTree},
      {"bom.c", kExpectedTree},
      {"more.c", "Typedef:typedef int count;@1-1;Enum:colour@2-3;Struct:pair@4-4;"},
  };
  for (const auto& c : cases) {
    std::vector<FUNCTION_GROUP_RESULT> results;
    ASSERT_TRUE(Run(dir_ + "/" + c.file, results, 0)) << c.file;
    EXPECT_EQ(c.tree, FunctionGroupTree(results)) << c.file;
    for (const FUNCTION_GROUP_RESULT& r : results) EXPECT_EQ(wxString::FromUTF8(dir_ + "/" + c.file), r.path);
    if (c.tree == kExpectedTree) {
      EXPECT_TRUE(OneScanSharesItsTexts(results, "Function")) << c.file;
      ASSERT_EQ(4u, results.size()) << c.file;
      EXPECT_TRUE(OneScanSharesItsTexts(results[2].children, "Return")) << c.file;
    }
  }
}

// Perl-dialect groups over UTF-16 and UTF-32 files (text beyond ASCII and beyond U+FFFF before
// and inside the items): the tree of the same text in UTF-8, each record at the wide text's own
// position of the place the UTF-8 record gives.
TEST_F(PerlGroupFindFixture, WideTextGivesTheTreeAndPositionsOfTheSameUtf8Text) {
  std::string text = kGroupSource;
  const std::pair<const char*, const char*> marks[] = {
      {"struct point {\n", "struct point { /* caf\xc3\xa9 \xf0\x9f\x98\x80 */\n"},
      {"  int y;\n", "  int y; // \xe4\xb8\xad\xf0\x9f\x98\x80\n"},
      {"  return 0;\n", "  \xf0\x9f\x98\x80 return 0;\n"},
  };
  for (const auto& [from, to] : marks) text.replace(text.find(from), std::strlen(from), to);
  qmtest::WriteFile(dir_ + "/intl.c", text);
  std::vector<FUNCTION_GROUP_RESULT> reference;
  ASSERT_TRUE(Run(dir_ + "/intl.c", reference, 0));
  ASSERT_EQ(kExpectedTree, FunctionGroupTree(reference));
  const struct {
    const char* name;
    const char* iconv;
    const char* mark;
    int unit;
  } cases[] = {
      {"intl16.c", "UTF-16LE", "\\377\\376", 2},
      {"intl16be.c", "UTF-16BE", "\\376\\377", 2},
      {"intl32be.c", "UTF-32BE", "\\0\\0\\376\\377", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(0, qmtest::Shell("cd '" + dir_ + "' && printf '" + c.mark + "' > " + c.name + " && iconv -f UTF-8 -t " +
                               c.iconv + " intl.c >> " + c.name)
                     .exitCode);
    std::vector<FUNCTION_GROUP_RESULT> results;
    ASSERT_TRUE(Run(dir_ + "/" + c.name, results, 0));
    EXPECT_EQ(kExpectedTree, FunctionGroupTree(results));
    // The wide position of UTF-8 byte `at`: the mark, then a unit a character (two for one
    // beyond U+FFFF in UTF-16).
    auto widePos = [&](int64_t at) {
      int64_t units = 1;
      for (wxUniChar ch : wxString::FromUTF8(text.substr(0, size_t(at))))
        units += c.unit == 2 && ch.GetValue() >= 0x10000 ? 2 : 1;
      return units * c.unit;
    };
    std::function<void(const std::vector<FUNCTION_GROUP_RESULT>&, const std::vector<FUNCTION_GROUP_RESULT>&)> same =
        [&](const std::vector<FUNCTION_GROUP_RESULT>& got, const std::vector<FUNCTION_GROUP_RESULT>& want) {
          ASSERT_EQ(got.size(), want.size());
          for (size_t k = 0; k < got.size(); ++k) {
            SCOPED_TRACE(want[k].name.utf8_string());
            EXPECT_EQ(got[k].startPos, widePos(want[k].startPos));
            EXPECT_EQ(got[k].endPos, widePos(want[k].endPos));
            EXPECT_EQ(got[k].path, wxString::FromUTF8(dir_ + "/" + c.name));
            same(got[k].children, want[k].children);
          }
        };
    same(results, reference);
  }
}

// The function list searches every file of a project with one driver: each file's tree, with
// positions and paths, is the one a driver of its own finds, whatever was searched before it
// (other encodings, a match cut off by the file's end, no match, a missing file, the other
// dialect).
TEST_F(FunctionGroupFindFixture, OneDriverForManyFilesFindsWhatADriverPerFileFinds) {
  qmtest::WriteFile(dir_ + "/seq-plain.c", kGroupSource);
  qmtest::WriteFile(dir_ + "/seq-cut.c", "int staticky(int a) {\n  return 12");
  qmtest::WriteFile(dir_ + "/seq-none.c", "nothing to find here\n");
  qmtest::WriteFile(dir_ + "/seq-empty.c", "");
  qmtest::WriteFile(dir_ + "/seq-long.c",
                    "int a_very_long_function_name_of_many_words(void) {\n  return 42;\n}\n"
                    "struct ab {\n  int abcdefghijkl;\n};\nint f(int x) { return 7; }\n");
  qmtest::WriteFile(dir_ + "/seq-latin.c", "int caf\xe9_x(void) {\n  return 5;\n}\nstruct q {\n  int z;\n};\n");
  ASSERT_EQ(0, qmtest::Shell("cd '" + dir_ + "' && printf '\\377\\376' > seq-utf16.c && "
                             "iconv -f UTF-8 -t UTF-16LE seq-long.c >> seq-utf16.c && "
                             "sed 's/$/\\r/' seq-plain.c > seq-crlf.c && "
                             "printf '\\357\\273\\277' > seq-bom.c && cat seq-long.c >> seq-bom.c")
                   .exitCode);
  const char* const order[] = {"seq-plain.c", "seq-cut.c",  "seq-long.c",  "seq-utf16.c", "seq-plain.c",
                               "seq-none.c",  "seq-latin.c", "seq-crlf.c", "seq-missing.c", "seq-empty.c",
                               "seq-bom.c",   "seq-utf16.c", "seq-cut.c",  "seq-long.c"};
  for (int regexType : {2, 1}) {
    wxEvtHandler sink;
    qmFindReplace shared(&sink, nullptr);
    size_t found = 0;
    for (const char* file : order) {
      const std::string path = dir_ + "/" + file;
      std::vector<FUNCTION_GROUP_RESULT> own, again;
      wxEvtHandler ownSink;
      qmFindReplace alone(&ownSink, nullptr);
      const bool ownOk = RunWith(alone, path, own, regexType);
      EXPECT_EQ(ownOk, RunWith(shared, path, again, regexType)) << file << " dialect " << regexType;
      ASSERT_EQ(own.size(), again.size()) << file << " dialect " << regexType;
      EXPECT_EQ(FunctionGroupTree(own), FunctionGroupTree(again)) << file << " dialect " << regexType;
      for (size_t k = 0; k < own.size(); ++k) {
        EXPECT_EQ(own[k].startPos, again[k].startPos) << file << " " << k;
        EXPECT_EQ(own[k].endPos, again[k].endPos) << file << " " << k;
        EXPECT_EQ(own[k].path, again[k].path) << file << " " << k;
      }
      found += own.size();
    }
    if (regexType == 2) EXPECT_GT(found, 20u);  // the files do hold functions
  }
}

// Files shorter than a four-byte mark, bare marks and a mark with a byte after it: each is
// searched (and found empty), as the files with text are.
TEST_F(FunctionGroupFindFixture, FilesShorterThanAMarkAreSearchedEmpty) {
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"empty.c", ""},          {"one.c", "s"},
      {"utf16.c", "\xFF\xFE"},   {"utf16be.c", "\xFE\xFF"},
      {"utf8.c", "\xEF\xBB\xBF"}, {"utf8more.c", "\xEF\xBB\xBF}"},
      {"zeros.c", std::string("\0\0", 2)}, {"utf32be.c", std::string("\0\0\xFE\xFF", 4)},
  };
  for (const auto& f : files) {
    qmtest::WriteFile(dir_ + "/" + f.name, f.bytes);
    std::vector<FUNCTION_GROUP_RESULT> results;
    EXPECT_TRUE(Run(dir_ + "/" + f.name, results)) << f.name;
    EXPECT_TRUE(results.empty()) << f.name;
  }
}

TEST_F(FunctionGroupFindFixture, MissingFileFailsWithNoResults) {
  std::vector<FUNCTION_GROUP_RESULT> results;
  EXPECT_FALSE(Run(dir_ + "/missing.c", results));
  EXPECT_TRUE(results.empty());
}

TEST(FunctionGroupFind, LineTerminatorKinds) {
  const struct {
    const char* text;
    int fallback;
    int expected;
  } cases[] = {
      {"no line end", 2, 2},         // "Default EOL" decides
      {"", 0, 0},
      {"a\r\nb\r\nc\nd", 1, 0},      // two CR LF and one LF
      {"a\r\nb\rc\rd\ne", 1, 2},     // one CR LF, two CR, one LF
      {"a\nb\nc\r\nd", 0, 1},
      {"a\rb\nc", 0, 1},             // a tie of CR and LF goes to LF
      {"\nab", 2, 2},                // the first character is not counted
      {"ab\r", 1, 2},                // a CR at the end stands alone
      {"a\nb\nc", 2, 1},             // LF alone, no CR anywhere
      {"\n", 2, 2},
      {"\n\n", 0, 1},                // the second is counted
      {"a", 1, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.expected, FunctionGroupLineTerminator(std::string(c.text), c.fallback)) << c.text;
    const wxString wide(c.text);
    EXPECT_EQ(c.expected, FunctionGroupLineTerminator(wide.ToStdWstring(), c.fallback)) << c.text;
  }
}

TEST(FunctionGroupFind, ExcludeWordsAndResultOrder) {
  const std::vector<wxString> excludes = {"static", "if"};
  const struct {
    const char* name;
    bool excluded;
  } cases[] = {
      {"static int f", true}, {"int  static", true}, {"staticky", false}, {"Static", false},
      {"", false},            {"   ", false},        {"if", true},        {"iff x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.excluded, CheckExcludes(excludes, c.name)) << c.name;
  EXPECT_FALSE(CheckExcludes({}, "static"));

  auto result = [](const char* name, int64_t first, int64_t last) {
    FUNCTION_GROUP_RESULT r;
    r.name = name;
    r.firstLine = first;
    r.lastLine = last;
    return r;
  };
  std::vector<FUNCTION_GROUP_RESULT> list = {result("c", 5, 6), result("a", 1, 3), result("b", 1, 2),
                                             result("a2", 1, 3), result("d", 5, 6), result("e", 0, 9)};
  SortAndDropRepeatedResults(list);
  std::string order;
  for (const auto& r : list) order += r.name.utf8_string() + " ";
  EXPECT_EQ("e b a c ", order);
}

// The order by lines against std::stable_sort: random lists of many equal lines (ties keep their
// order), lists already in order, in reverse, empty and of one result, with nested results that
// move along with theirs.
TEST(FunctionGroupFind, ResultsSortedByLineAsAStableSortSortsThem) {
  std::mt19937 random(24);
  const auto make = [&](size_t count, int lines, int order) {
    std::vector<FUNCTION_GROUP_RESULT> list(count);
    for (size_t i = 0; i < count; ++i) {
      FUNCTION_GROUP_RESULT& r = list[i];
      r.name = wxString::Format("r%zu", i);
      r.groupName = i % 2 ? "odd" : "even";
      r.firstLine = order == 0 ? int64_t(random() % lines) : order > 0 ? int64_t(i) : int64_t(count - i);
      r.lastLine = r.firstLine + int64_t(random() % 3);
      if (i % 7 == 0) r.children.resize(1 + i % 3);
      if (!r.children.empty()) r.children[0].name = r.name + "/child";
    }
    return list;
  };
  const struct {
    size_t count;
    int lines, order;
  } cases[] = {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {17, 3, 0}, {1000, 10, 0}, {5000, 4000, 0}, {300, 1, 1}, {300, 1, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " " << c.lines << " " << c.order);
    std::vector<FUNCTION_GROUP_RESULT> list = make(c.count, c.lines, c.order);
    std::vector<FUNCTION_GROUP_RESULT> want = list;
    std::stable_sort(want.begin(), want.end(), fgr_line_compare);
    SortResultsByLine(list);
    ASSERT_EQ(list.size(), want.size());
    for (size_t i = 0; i < list.size(); ++i) {
      EXPECT_TRUE(list[i].name == want[i].name) << i;
      EXPECT_TRUE(list[i].groupName == want[i].groupName) << i;
      EXPECT_EQ(list[i].firstLine, want[i].firstLine);
      EXPECT_EQ(list[i].lastLine, want[i].lastLine);
      ASSERT_EQ(list[i].children.size(), want[i].children.size());
      if (!list[i].children.empty()) EXPECT_TRUE(list[i].children[0].name == want[i].children[0].name);
    }
  }
}

// The function definitions of this folder's sources that start in the first column, found with
// a C++ word file written here, are those ctags lists.
TEST(FunctionGroupFind, OwnSourcesMatchCtags) {
  if (!qmtest::HaveProgram("ctags")) GTEST_SKIP() << "ctags is not installed";
  const std::string dir = qmtest::MakeTempDir("groupctags");
  wxFileName::Mkdir(dir + "/words", 0700, wxPATH_MKDIR_FULL);
  // A type and qualifiers, then the name and its parameters up to a line end or an opening
  // brace with no ";" before it, so declarations and defaulted members do not count.
  qmtest::WriteFile(dir + "/words/cpp.qmw",
                    "/L1\"TestCpp\" C_LANG File Extensions = cpp\n"
                    "/TGBegin \"Function\"\n"
                    "/TGFindStr = \"^[A-Za-z_][A-Za-z_0-9 *&:<>,]*[ *&:]([A-Za-z_~][A-Za-z_0-9]*)[(][^;{]*([{].*)*$\"\n"
                    "/TGFindBStart = \"{\"\n"
                    "/TGFindBEnd = \"}\"\n"
                    "/TGEnd\n");
  qmLangSyntax::LoadWordFiles(dir + "/words");
  ASSERT_EQ(1u, qmLangSyntax::numLanguages);

  const std::string folder = qmtest::SourceDir() + "/editor/FindReplace";
  wxArrayString files;
  wxDir::GetAllFiles(wxString::FromUTF8(folder), &files, "*.cpp", wxDIR_FILES);
  ASSERT_FALSE(files.empty());
  std::set<std::string> ours, theirs;
  wxEvtHandler sink;
  for (const wxString& file : files) {
    qmFindReplace driver(&sink, nullptr);
    FINDSTRUCT request;
    request.flags = 0x80040010AULL | qmFindFlag(qmFindBit::FunctionGroupSearch) | qmFindFlag(qmFindBit::MatchCase);
    request.regexType = 1;
    const wxFileName name(file);
    request.folders = name.GetPath();
    request.fileFilter = name.GetFullName();
    qmLangSyntax::GetFunctionGroups(0, request.groups);
    ASSERT_TRUE(
        driver.DoFindReplaceCommand(FR_FUNCTION_GROUPS, FR_CMD_IN_FILES, FR_STATE_INLINE, false, nullptr, &request));
    for (const FUNCTION_GROUP_RESULT& r : driver.groupResults_)
      ours.insert(name.GetFullName().utf8_string() + ":" + std::to_string(r.firstLine + 1) + ":" + r.name.utf8_string());

    const qmtest::RunResult tags = qmtest::Run({"ctags", "-f", "-", "--sort=no", "--fields=+n", "--language-force=C++",
                                                "--kinds-c++=f", file.utf8_string()});
    ASSERT_EQ(0, tags.exitCode) << tags.err;
    std::istringstream lines(tags.out);
    std::string line;
    while (std::getline(lines, line)) {
      // name, file, /^the line$/;", kind, line:N: definitions that start in the first column.
      const size_t tab = line.find('\t');
      const size_t pattern = line.find("\t/^");
      const size_t number = line.find("\tline:");
      if (tab == std::string::npos || pattern == std::string::npos || number == std::string::npos) continue;
      const char first = pattern + 3 < line.size() ? line[pattern + 3] : ' ';
      if (first == ' ' || first == '\t') continue;
      const std::string n = line.substr(number + 6, line.find('\t', number + 6) - number - 6);
      // Operators are named by their symbols, which no identifier expression finds.
      const std::string tag = line.substr(0, tab);
      if (tag.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_~") != std::string::npos)
        continue;
      theirs.insert(name.GetFullName().utf8_string() + ":" + n + ":" + tag);
    }
  }
  qmLangSyntax::ResetSyntaxHighlighting();
  std::vector<std::string> onlyOurs, onlyTheirs;
  for (const std::string& s : ours)
    if (!theirs.count(s)) onlyOurs.push_back(s);
  for (const std::string& s : theirs)
    if (!ours.count(s)) onlyTheirs.push_back(s);
  EXPECT_TRUE(onlyOurs.empty()) << "first: " << (onlyOurs.empty() ? "" : onlyOurs[0]) << " of " << onlyOurs.size();
  EXPECT_TRUE(onlyTheirs.empty()) << "first: " << (onlyTheirs.empty() ? "" : onlyTheirs[0]) << " of "
                                  << onlyTheirs.size();
  EXPECT_GT(ours.size(), 50u);
}
