// Tag files read for one symbol and tag lines taken apart: which lines name the symbol, what a
// tag's address says (line number, "line:" field or search pattern) and where a pattern is found
// in a real source file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QmTest.h"
#include "qmCtagsTags.h"

namespace {

// Result of one read. opened is kept apart from the lists, because a readable file without a match
// also gives empty lists. lines and numbers run in parallel: numbers[i] is the one-based line
// number of lines[i], held as text.
struct CtagsRead {
  bool opened = false;
  std::vector<std::string> lines;
  std::vector<std::string> numbers;
};

// The tab added to the symbol closes the name field, so "main\t" fits "main\ta.c" but not
// "mainloop\ta.c". Results are turned into UTF-8 strings so that they compare directly with the
// byte strings of the case table.
CtagsRead ReadTags(const std::string& path, const char* symbol) {
  CtagsRead r;
  std::vector<wxString> lines, numbers;
  r.opened = qmCtagsReadMatches(wxString::FromUTF8(path), wxString::FromUTF8(symbol) + "\t", lines, numbers);
  for (const wxString& l : lines) r.lines.push_back(l.utf8_string());
  for (const wxString& n : numbers) r.numbers.push_back(n.utf8_string());
  return r;
}

TEST(CtagsTags, LinesNamingTheSymbolExactlyAreTakenWithTheirNumbers) {
  const std::string dir = qmtest::MakeTempDir("ctagsread");
  // 3,145,745 bytes: the odd length keeps the end of the huge line off block boundaries, so the
  // following line starts in the middle of a block.
  const std::string huge(3 * 1024 * 1024 + 17, 'x');
  struct Case {
    const char* name;
    std::string bytes;
    const char* symbol;
    std::vector<std::string> lines;
    std::vector<std::string> numbers;
  } cases[] = {
      {"exact name", "main\ta.c\t3\nmainloop\ta.c\t9\n", "main", {"main\ta.c\t3"}, {"1"}},
      {"a prefix names nothing", "main\ta.c\t3\n", "mai", {}, {}},
      {"a longer name is not the symbol", "main\ta.c\t3\n", "mainloop", {}, {}},
      {"case counts", "Main\ta.c\t3\nmain\tb.c\t4\n", "main", {"main\tb.c\t4"}, {"2"}},
      {"several matches in file order",
       "!_TAG_FILE_FORMAT\t2\nf\ta.c\t1\ng\ta.c\t2\nf\tb.c\t/^int f(void)$/;\"\tf\n",
       "f",
       {"f\ta.c\t1", "f\tb.c\t/^int f(void)$/;\"\tf"},
       {"2", "4"}},
      {"a line without a tab never matches", "f\nf\ta.c\t1\n", "f", {"f\ta.c\t1"}, {"2"}},
      {"the last line without LF is not a line", "f\ta.c\t1\nf\tb.c\t2", "f", {"f\ta.c\t1"}, {"1"}},
      {"CR LF lines lose their CR", "f\ta.c\t1\r\ng\ta.c\t2\r\n", "f", {"f\ta.c\t1"}, {"1"}},
      {"a huge line is skipped and counted", huge + "\nf\ta.c\t7\n", "f", {"f\ta.c\t7"}, {"2"}},
      {"a huge matching line is kept whole", "f\ta.c\t/^" + huge + "$/;\"\n", "f", {"f\ta.c\t/^" + huge + "$/;\""}, {"1"}},
      {"names in UTF-8", "gr\xC3\xBC\xC3\x9F\ta.c\t5\n", "gr\xC3\xBC\xC3\x9F", {"gr\xC3\xBC\xC3\x9F\ta.c\t5"}, {"1"}},
      {"empty file", "", "f", {}, {}},
  };
  // Every case rewrites the same file, so a result must come from the current bytes and not from
  // an earlier read. The empty file still has to count as opened.
  for (const Case& c : cases) {
    const std::string path = dir + "/tags";
    qmtest::WriteFile(path, c.bytes);
    const CtagsRead r = ReadTags(path, c.symbol);
    EXPECT_TRUE(r.opened) << c.name;
    EXPECT_EQ(r.lines, c.lines) << c.name;
    EXPECT_EQ(r.numbers, c.numbers) << c.name;
  }
  EXPECT_FALSE(ReadTags(dir + "/missing", "f").opened);
  // On Linux a plain fopen of a folder for reading can succeed and fail only at the first read, so
  // a successful open alone does not prove a tag file.
  EXPECT_FALSE(ReadTags(dir, "f").opened) << "a folder is no tag file";
}

TEST(CtagsTags, AddressesGiveLinesOrCleanedPatterns) {
  struct Case {
    const char* name;
    const char* line;
    // False when the line has fewer than two tabs; the columns after it are then not compared.
    // "f\ta.c\t" has both tabs and splits, with an empty address.
    bool split;
    const char* file;
    // Independent of isPattern: a pattern followed by "line:12" sets both, while "line:-1" leaves
    // this false and only the pattern remains.
    bool hasLine;
    long long lineNo;
    bool isPattern;
    // For a pattern, the text without delimiters, anchors and escapes: the tag's b \/ c becomes b
    // / c, and a doubled backslash becomes one. For a number, the whole rest of the line, fields
    // included.
    const char* text;
    bool start, end;
  } cases[] = {
      {"line number", "f\ta.c\t42", true, "a.c", true, 42, false, "42", false, false},
      {"line number with fields", "f\ta.c\t42;\"\tf", true, "a.c", true, 42, false, "42;\"\tf", false, false},
      {"anchored pattern", "main\tm.c\t/^int main(void)$/;\"\tf", true, "m.c", false, 0, true, "int main(void)", true,
       true},
      {"escaped slash and backslash", "d\tx.c\t/^  a = b \\/ c; \\\\n$/;\"\tv", true, "x.c", false, 0, true,
       "  a = b / c; \\n", true, true},
      {"regex specials stay plain text", "p\tx.c\t/^char *p[2] = {\"%s?\", \"^1+\"};$/;\"\tv", true, "x.c", false, 0,
       true, "char *p[2] = {\"%s?\", \"^1+\"};", true, true},
      {"line field gives the line", "f\ta.c\t/^int f()$/;\"\tf\tline:12", true, "a.c", true, 12, true, "int f()",
       true, true},
      {"line field after a long kind", "f\ta.c\t/^int f()$/;\"\tkind:function\tline:12\tsignature:()", true, "a.c",
       true, 12, true, "int f()", true, true},
      {"line field of -1 searches", "f\ta.c\t/^int f()$/;\"\tf\tline:-1", true, "a.c", false, 0, true, "int f()", true,
       true},
      {"unanchored end", "f\ta.c\t/^int f(/;\"\tf", true, "a.c", false, 0, true, "int f(", true, false},
      {"pattern without caret loses its slash", "f\ta.c\t/int f/;\"\tf", true, "a.c", false, 0, true, "int f", false,
       false},
      {"pattern without fields", "f\ta.c\t/^int f()$/", true, "a.c", false, 0, true, "int f()", true, true},
      {"escaped slash before ;", "f\ta.c\t/^x \\/;$/;\"\tv", true, "a.c", false, 0, true, "x /;", true, true},
      {"no address", "f\ta.c\t", true, "a.c", false, 0, false, "", false, false},
      {"one tab only", "f\ta.c", false, "", false, 0, false, "", false, false},
      {"no tab", "f", false, "", false, 0, false, "", false, false},
  };
  for (const Case& c : cases) {
    qmCtagsAddress a;
    // A wrong split result ends the whole test here, since the fields of a would mean nothing.
    ASSERT_EQ(qmCtagsSplitTagLine(wxString::FromUTF8(c.line), a), c.split) << c.name;
    if (!c.split) continue;
    EXPECT_EQ(a.file.utf8_string(), c.file) << c.name;
    EXPECT_EQ(a.hasLine, c.hasLine) << c.name;
    if (c.hasLine) EXPECT_EQ(a.line, c.lineNo) << c.name;
    EXPECT_EQ(a.isPattern, c.isPattern) << c.name;
    EXPECT_EQ(a.text.utf8_string(), c.text) << c.name;
    EXPECT_EQ(a.anchoredStart, c.start) << c.name;
    EXPECT_EQ(a.anchoredEnd, c.end) << c.name;
  }
}

// Patterns made from lines of a copied system header are found at their own line.
TEST(CtagsTags, PatternsAreFoundAtTheirLineOfARealFile) {
  const std::string dir = qmtest::MakeTempDir("ctagsfind");
  const std::string path = dir + "/zlib.h";
  const std::string bytes = qmtest::ReadFile("/usr/include/zlib.h");
  ASSERT_FALSE(bytes.empty());
  qmtest::WriteFile(path, bytes);
  std::vector<std::string> lines;
  // Lines are stored from index 0, the same count FindLine returns. Without a final LF, lf becomes
  // the size, so the rest is still stored and at moves past the end.
  for (size_t at = 0; at < bytes.size();) {
    size_t lf = bytes.find('\n', at);
    if (lf == std::string::npos) lf = bytes.size();
    lines.push_back(bytes.substr(at, lf - at));
    at = lf + 1;
  }
  // The first line with "*" and "(" (regex specials), and the macro line of the version.
  long long star = -1, version = -1;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Taking the first such line matters: an identical line further up would have qualified
    // itself, so a search for the full text cannot rightly stop earlier.
    if (star < 0 && lines[i].find("*") != std::string::npos && lines[i].find("(") != std::string::npos &&
        lines[i].find("/*") == std::string::npos)
      star = (long long)i;
    if (version < 0 && lines[i].rfind("#define ZLIB_VERSION ", 0) == 0) version = (long long)i;
  }
  // A line not found stays -1, which would become a huge index in lines[size_t(star)] below.
  ASSERT_GE(star, 0);
  ASSERT_GE(version, 0);
  // Builds the tag by hand in the form a split leaves it: plain text, with the anchors as flags.
  // Characters such as "*" and "(" therefore have to match literally.
  const auto find = [&](const std::string& text, bool start, bool end) {
    qmCtagsAddress tag;
    tag.isPattern = true;
    tag.text = wxString::FromUTF8(text);
    tag.anchoredStart = start;
    tag.anchoredEnd = end;
    return qmCtagsPatternSearch::Default().FindLine(wxString::FromUTF8(path), tag);
  };
  EXPECT_EQ(find(lines[size_t(star)], true, true), star);
  EXPECT_EQ(find(lines[size_t(version)], true, true), version);
  EXPECT_EQ(find("#define ZLIB_VERSION", true, false), version);
  // Dropping the "#" leaves text that still reaches the line's end, so only the start anchor can
  // refuse it.
  EXPECT_EQ(find(lines[size_t(version)].substr(1), true, true), -1) << "anchored: a part of the line is no match";
  EXPECT_EQ(find("no such line in zlib", false, false), -1);
  qmCtagsAddress missing;
  missing.text = "x";
  // A file that cannot be read gives -1, just as a pattern without a match does, so the result
  // alone does not tell the two apart.
  EXPECT_EQ(qmCtagsPatternSearch::Default().FindLine(wxString::FromUTF8(dir + "/gone.h"), missing), -1);
  // The last line of a source file without LF is searched too.
  qmtest::WriteFile(dir + "/b.c", "int a;\r\nint b(void)");
  qmCtagsAddress last;
  last.text = "int b(void)";
  last.anchoredStart = last.anchoredEnd = true;
  EXPECT_EQ(qmCtagsPatternSearch::Default().FindLine(wxString::FromUTF8(dir + "/b.c"), last), 1);
  // Both anchors are still set, so this matches only if the CR before the LF is not counted as
  // part of the line.
  last.text = "int a;";
  EXPECT_EQ(qmCtagsPatternSearch::Default().FindLine(wxString::FromUTF8(dir + "/b.c"), last), 0) << "CR LF lines";
  EXPECT_EQ(qmtest::ReadFile(path), bytes) << "the file is only read";
}

}  // namespace
