// Keyword look-ups, the colour queries, language detection and the colour writer over small word
// files written by the tests, and over the built-in word files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <cwchar>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "CommandOutput.h"
#include "DocumentFakes.h"
#include "Theme.h"
#include "qmConfig.h"
#include "qmLangSyntax.h"
#include "qmStartupSettings.h"

// Allocations of this thread while counting is on (the painter's look-up must make none).
namespace {
// The flag is per thread, so allocations that other threads of the test program make in the
// meantime add nothing. It must be on just around the code under measurement, because the test
// framework allocates for its own messages.
thread_local bool countAllocations = false;
std::atomic<long long> allocationsCounted{0};
}  // namespace

// Out of line, so that the compiler does not pair an inlined free() with a new-expression.
__attribute__((noinline)) void* operator new(std::size_t n) {
  // The default array form of new forwards to this function, so strings, vectors and arrays are
  // all counted here. Direct malloc calls are not.
  if (countAllocations) ++allocationsCounted;
  // malloc(0) may return null, which would look like a failure here. Asking for one byte instead
  // gives a zero-sized request a real pointer, as operator new has to.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Memory from the operator new above comes from malloc, so both forms of delete must hand it to
// free. Replacing one side alone would mix two allocators.
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Deletes what an earlier run left under the same name, since a leftover word file would be loaded
// too and shift the language numbers. A second call with a name therefore empties that folder.
wxString Folder(const char* name) {
  const wxString dir = wxString(std::getenv("HOME")) + "/" + name;
  if (wxDirExists(dir)) wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
  wxFileName::Mkdir(dir, 0700, wxPATH_MKDIR_FULL);
  return dir;
}

// Binary mode keeps "\r\n", a lone "\r" and NUL bytes as given, which the write-back tests compare
// byte for byte. The stream closes on return, so the file is complete before the caller loads it.
void WriteBytes(const wxString& path, const std::string& bytes) {
  std::ofstream out(path.utf8_string(), std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A file that can't be opened yields an empty string, so a missing file shows up as a failed
// comparison in the caller.
std::string ReadBytes(const wxString& path) {
  std::ifstream in(path.utf8_string(), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Loads one folder holding `files` (name, bytes) as the whole table.
wxString LoadFolder(const char* name, std::initializer_list<std::pair<const char*, std::string>> files) {
  // The load replaces the whole language table, so numbers and pointers taken from an earlier load
  // no longer hold. Tests with two files expect the languages numbered by file name: "a.qmw" gives
  // 0 and "b.qmw" gives 1.
  const wxString dir = Folder(name);
  for (const auto& f : files) WriteBytes(dir + "/" + f.first, f.second);
  qmLangSyntax::LoadWordFiles(dir);
  return dir;
}

// The parts must be 0 to 255; the cast keeps the low eight bits of anything larger, so 256 would
// become 0.
korThemes::Color Rgb(int r, int g, int b) {
  return korThemes::Color(static_cast<unsigned char>(r), static_cast<unsigned char>(g), static_cast<unsigned char>(b));
}

// Colours are compared as text where a failure message should show the two values readably.
std::string Hex(const korThemes::Color& c) { return c.GetString(); }

// The look-up compares at most 252 characters: a word of 300 times "a" matches this keyword, one
// of 251 does not.
const std::string kLong252(252, 'a');

// Languages: Sens (case-sensitive), Web (HTML), Tex (type 12), Ncase.
const std::string kMatchFile =
    "/L1\"Sens\" File Extensions = sn\n"
    "/C1\"Keys\" Colors = 255\n"
    "auto\n"
    "Select\n"
    "both\n"
    "/C2 Colors = 65280\n"
    "both bee\n" +
    kLong252 +
    "\n"
    "/C3 Colors = 16711680 Font Style = 2\n"
    "** pre zz\n"
    "/ColorNumber Colors = 8421504\n"
    "/L2\"Web\" HTML_LANG\n"
    "/C1 Colors = 255\n"
    "<table </table\n"
    "href\n"
    "/C2 Colors = 65280\n"
    "href=\n"
    "/L3\"Tex\" LATEX_LANG\n"
    "/C1 Colors = 255\n"
    "\\section \\sub\n"
    "/L4\"Ncase\" Nocase\n"
    "/C1 Colors = 255\n"
    "Select\n";
// The values are positions in the language table, so they must follow the order of the "/L"
// sections in kMatchFile.
enum : long long { kColorSens, kColorWeb, kColorTex, kColorNcase };

}  // namespace

// Groups 0 to 4 are the fixed ones, such as 0 for normal text and 4 for numbers. Keyword lists
// follow from 5, so a hit in "/C1" is group 5 and a hit in "/C3" is group 7.
TEST(LangSyntaxWords, WordMatchClassifiesEveryCase) {
  LoadFolder("words-match", {{"match.qmw", kMatchFile}});
  ASSERT_EQ(4u, qmLangSyntax::numLanguages);
  const std::wstring long300(300, L'a');
  struct Case {
    const char* what;
    long long lang;
    std::wstring word;
    // Passed apart from the word because the text may run on behind it. With "href=\"x\"" and
    // length 4 the look-up still sees the "=" after the word and picks "href=" from list 2, while
    // a blank there picks "href" from list 1.
    long long length;
    // False comes in two kinds. An ordinary word that is no keyword, such as "abc123", still gets
    // the colours of group 0; an empty word, a blank, a character above 255 or an invalid language
    // leaves the outputs alone.
    bool result;
    long long group;  // expected colour group when the outputs are filled, -1 untouched
  } cases[] = {
      {"list 1", kColorSens, L"auto", 4, true, 5},
      {"in two lists: the lower wins", kColorSens, L"both", 4, true, 5},
      {"list 2 only", kColorSens, L"bee", 3, true, 6},
      {"300 characters by the first 252", kColorSens, long300, 300, true, 6},
      {"251 characters", kColorSens, long300, 251, false, 0},
      {"prefix list", kColorSens, L"prefixed", 8, true, 7},
      {"second prefix", kColorSens, L"zzz", 3, true, 7},
      {"prefix longer than the word", kColorSens, L"p", 1, false, 0},
      {"digit first", kColorSens, L"123abc", 6, true, 4},
      {"letter first", kColorSens, L"abc123", 6, false, 0},
      {"case-sensitive", kColorSens, L"select", 6, false, 0},
      {"case as written", kColorSens, L"Select", 6, true, 5},
      {"above 255", kColorSens, L"\x4e00x", 2, false, -1},
      {"between 128 and 255", kColorSens, L"\xe9t\xe9", 3, false, 0},
      {"empty", kColorSens, L"auto", 0, false, -1},
      {"blank", kColorSens, L" ", 1, false, -1},
      {"invalid language", 99, L"auto", 4, false, -1},
      {"start tag", kColorWeb, L"<table", 6, true, 5},
      {"end tag", kColorWeb, L"</table", 7, true, 5},
      {"attribute with =", kColorWeb, L"href=\"x\"", 4, true, 6},
      {"attribute without =", kColorWeb, L"href \"x\"", 4, true, 5},
      {"backslash word", kColorTex, L"\\section", 8, true, 5},
      {"Nocase", kColorNcase, L"SELECT", 6, true, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // None of the groups in the file has this colour and 99 is no font style, so an output that
    // was written by mistake can be told from one left untouched.
    const korThemes::Color sentinel = Rgb(1, 2, 3);
    korThemes::Color fg = sentinel, bg = sentinel;
    unsigned style = 99;
    EXPECT_EQ(c.result, qmLangSyntax::WordMatch(nullptr, c.word.c_str(), c.length, c.lang, &fg, &bg, &style));
    if (c.group < 0) {
      EXPECT_EQ(sentinel, fg);
      EXPECT_EQ(sentinel, bg);
      EXPECT_EQ(99u, style);
    } else {
      // The outputs must equal what the single colour queries answer for the expected group. That
      // would also hold if all groups looked alike, hence the fixed values checked after the loop.
      EXPECT_EQ(Hex(qmLangSyntax::GetFgColor(nullptr, c.lang, c.group)), Hex(fg));
      EXPECT_EQ(Hex(qmLangSyntax::GetBgColor(nullptr, c.lang, c.group)), Hex(bg));
      EXPECT_EQ(qmLangSyntax::GetFontStyle(nullptr, c.lang, c.group), style);
    }
  }
  // The colours above really differ by group.
  EXPECT_EQ(Rgb(255, 0, 0), qmLangSyntax::GetFgColor(nullptr, kColorSens, 5));
  EXPECT_EQ(Rgb(0, 255, 0), qmLangSyntax::GetFgColor(nullptr, kColorSens, 6));
  EXPECT_EQ(2u, qmLangSyntax::GetFontStyle(nullptr, kColorSens, 7));
  EXPECT_EQ(Rgb(128, 128, 128), qmLangSyntax::GetFgColor(nullptr, kColorSens, 4));
}

TEST(LangSyntaxWords, WrittenFormAndListWhateverTheCase) {
  LoadFolder("words-anycase", {{"match.qmw", kMatchFile}});
  // Keywords of a group are kept in buckets by first character, as one text with a blank before
  // and after each word. This is the bucket that holds " Select " of the first list.
  const wchar_t* bigS = qmLangSyntax::GetWordStringArray(kColorSens, 5, L'S', false);
  ASSERT_NE(nullptr, bigS);
  struct Case {
    long long lang;
    const wchar_t* word;
    long long length;
    // Counted from 0 at the first keyword list, so "BEE" from "/C2" gives 1, where WordMatch would
    // speak of group 6. No match is -1.
    long long list;
    // The blank at the end of the expected text proves that a whole word was found: "sel" must not
    // be answered with "Select". A Nocase language gets no answer here, although WordMatch does
    // find its words.
    const wchar_t* written;  // expected text at the answer, null for none
  } cases[] = {
      {kColorSens, L"select", 6, 0, L"Select "},
      {kColorSens, L"SELECT", 6, 0, L"Select "},
      {kColorSens, L"Select", 6, 0, L"Select "},
      {kColorSens, L"BOTH", 4, 0, L"both "},
      {kColorSens, L"BEE", 3, 1, L"bee "},
      {kColorSens, L"nothing", 7, -1, nullptr},
      {kColorSens, L"sel", 3, -1, nullptr},
      {kColorSens, L" ", 1, -1, nullptr},
      {kColorSens, L"select", 0, -1, nullptr},
      {kColorSens, L"\x4e00", 1, -1, nullptr},
      {kColorWeb, L"HREF=1", 4, 1, L"href= "},
      {kColorWeb, L"HREF 1", 4, 0, L"href "},
      {kColorWeb, L"</TABLE", 7, 0, L"</table "},
      {kColorNcase, L"select", 6, -1, nullptr},
      {-1, L"select", 6, -1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lang << " " << wxString(c.word));
    EXPECT_EQ(c.list, qmLangSyntax::WordMatchStyle(c.word, c.length, c.lang));
    const wchar_t* p = qmLangSyntax::WordMatchandReturn(c.word, c.length, c.lang);
    if (!c.written) {
      EXPECT_EQ(nullptr, p);
    } else {
      ASSERT_NE(nullptr, p);
      // The pointer leads into a longer text that may go on with other words, so just the expected
      // length is compared.
      EXPECT_EQ(0, std::wcsncmp(p, c.written, std::wcslen(c.written)));
      // Reading one character before the answer is valid because a bucket begins with a blank.
      EXPECT_EQ(L' ', p[-1]);
    }
  }
  // The answer points into the table's own bucket.
  const wchar_t* p = qmLangSyntax::WordMatchandReturn(L"select", 6, kColorSens);
  // One past the bucket's leading blank. The returned pointer is therefore good as long as the
  // table is not reloaded.
  EXPECT_EQ(bigS + 1, p);
}

TEST(LangSyntaxWords, FindWordsByPrefixAndInBothCases) {
  LoadFolder("words-find", {{"match.qmw", kMatchFile}});
  std::wstring list;
  // Both ends of the range are refused: the file defines four languages, so 0 to 3 are valid and 4
  // is one too many.
  EXPECT_FALSE(qmLangSyntax::FindWords(-1, "a", list));
  EXPECT_FALSE(qmLangSyntax::FindWords(4, "a", list));
  struct Case {
    long long lang;
    const char* prefix;
    // Matches come list by list and bucket by bucket, with their blanks, and duplicates stay: "b"
    // gives "both" from list 1 and again from list 2. No match gives a single NUL character, not
    // an empty string. The words of the "**" prefix list are not offered, and a leading backslash
    // is skipped when comparing.
    std::wstring expected;
  } cases[] = {
      {kColorSens, "b", L" both  both bee "},
      {kColorSens, "B", L" both  both bee "},
      {kColorSens, "s", L" Select "},
      {kColorSens, "Sel", L" Select "},
      {kColorSens, "a", L" auto  " + std::wstring(kLong252.begin(), kLong252.end()) + L" "},
      {kColorSens, "q", std::wstring(1, L'\0')},
      {kColorSens, "*", std::wstring(1, L'\0')},
      {kColorSens, "", L" Select  auto  both  " + std::wstring(kLong252.begin(), kLong252.end()) + L"  both bee "},
      {kColorTex, "s", L" \\section \\sub "},
      {kColorNcase, "s", L" Select "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lang << " '" << c.prefix << "'");
    EXPECT_TRUE(qmLangSyntax::FindWords(c.lang, c.prefix, list));
    // The same string is reused for all cases, so an exact match also shows that the call replaces
    // the old content and does not append to it.
    EXPECT_EQ(c.expected, list);
  }
}

TEST(LangSyntaxWords, ColourQueriesWithAndWithoutATheme) {
  LoadFolder("words-colours", {{"colours.qmw",
                                "/L1\"Col\"\n"
                                "/ColorNormal Colors = 1 Colors Back = 65280 Colors Auto Back = 0\n"
                                "/ColorComment Colors Back = 255 Font Style = 3\n"
                                "/ColorString Colors Back = 255 Colors Auto Back = 0 Font Style = 1\n"
                                "/C1\"Mine\"\n"
                                "x\n"
                                "/C2\n"
                                "y\n"
                                "/L2\"Plain\"\n"
                                "/C1\n"
                                "z\n"}});
  // A negative language answers a fixed 25, while a number past the last language, here 2, answers
  // 0.
  EXPECT_EQ(25, qmLangSyntax::GetTotalSyntaxColorCount(-1));
  EXPECT_EQ(0, qmLangSyntax::GetTotalSyntaxColorCount(2));
  // Five fixed groups plus the two keyword lists of "Col".
  EXPECT_EQ(7, qmLangSyntax::GetTotalSyntaxColorCount(0));
  // List names count from 1 and lists start at group 5, so group 7 is list 7 - 5 + 1 = 3.
  EXPECT_EQ("Word List 3", qmLangSyntax::GetDefaultColorName(7));
  EXPECT_EQ("Numbers", qmLangSyntax::GetDefaultColorName(4));
  EXPECT_EQ(Rgb(128, 64, 64), qmLangSyntax::GetDefaultColor(9));
  EXPECT_EQ(Rgb(0, 0, 255), qmLangSyntax::GetDefaultColor(10));
  EXPECT_EQ(Rgb(0, 0, 255), qmLangSyntax::GetDefaultColor(-1));
  EXPECT_EQ("Mine", qmLangSyntax::GetSyntaxColorName(0, 5));
  // "/C2" carries no quoted name, so the default name stands in. An index past the last group, or
  // an unknown language, gives an empty name instead.
  EXPECT_EQ("Word List 2", qmLangSyntax::GetSyntaxColorName(0, 6));
  EXPECT_EQ("Comments", qmLangSyntax::GetSyntaxColorName(0, 1));
  EXPECT_EQ("", qmLangSyntax::GetSyntaxColorName(0, 7));
  EXPECT_EQ("", qmLangSyntax::GetSyntaxColorName(5, 0));
  EXPECT_EQ(-1, qmLangSyntax::GetStyleIndex(0, 5));
  EXPECT_EQ(-1, qmLangSyntax::GetStyleIndex(0, 1));
  EXPECT_EQ(-1, qmLangSyntax::GetStyleIndex(7, 5));
  // Automatic background is the default, and "Colors Auto Back = 0" turns it off. Groups and
  // languages that do not exist also count as automatic.
  EXPECT_FALSE(qmLangSyntax::AutoColorBack(0, 0));
  EXPECT_TRUE(qmLangSyntax::AutoColorBack(0, 1));
  EXPECT_TRUE(qmLangSyntax::AutoColorBack(0, 7));
  EXPECT_TRUE(qmLangSyntax::AutoColorBack(9, 1));

  // Without a theme.
  EXPECT_EQ(Rgb(1, 0, 0), qmLangSyntax::GetFgColor(nullptr, 0, 0));
  // An index outside the table is answered, not refused: black text, white background and font
  // style 0.
  EXPECT_EQ(Rgb(0, 0, 0), qmLangSyntax::GetFgColor(nullptr, 0, 7));
  EXPECT_EQ(Rgb(0, 0, 0), qmLangSyntax::GetFgColor(nullptr, 9, 0));
  EXPECT_EQ(Rgb(0, 255, 0), qmLangSyntax::GetBgColor(nullptr, 0, 0));  // own background
  // Group 1 has its own background, 255, but it is still automatic, so that value is ignored in
  // favour of the green of group 0. Group 3 switches automatic off and shows its 255.
  EXPECT_EQ(Rgb(0, 255, 0), qmLangSyntax::GetBgColor(nullptr, 0, 1));  // auto: group 0's
  EXPECT_EQ(Rgb(255, 0, 0), qmLangSyntax::GetBgColor(nullptr, 0, 3));  // auto off: its own
  EXPECT_EQ(Rgb(255, 255, 255), qmLangSyntax::GetBgColor(nullptr, 1, 5));  // auto through auto group 0
  EXPECT_EQ(Rgb(255, 255, 255), qmLangSyntax::GetBgColor(nullptr, 0, 7));
  EXPECT_EQ(0u, qmLangSyntax::GetFontStyle(nullptr, 0, 0));
  EXPECT_EQ(3u, qmLangSyntax::GetFontStyle(nullptr, 0, 1));
  EXPECT_EQ(1u, qmLangSyntax::GetFontStyle(nullptr, 0, 3));
  EXPECT_EQ(0u, qmLangSyntax::GetFontStyle(nullptr, 9, 3));

  // A theme without languages answers its text colours, and only italic and underline.
  korThemes::Theme theme;
  theme.editor.plainText.foreground = Rgb(10, 20, 30);
  theme.editor.plainText.background = Rgb(40, 50, 60);
  EXPECT_EQ(Rgb(10, 20, 30), qmLangSyntax::GetFgColor(&theme, 0, 5));
  EXPECT_EQ(Rgb(40, 50, 60), qmLangSyntax::GetBgColor(&theme, 0, 3));
  // The word file gives this group style 3. Once a theme is passed, the file's values no longer
  // count, even if the theme defines no languages.
  EXPECT_EQ(0u, qmLangSyntax::GetFontStyle(&theme, 0, 1));
  korThemes::Color fg;
  // Null is accepted for outputs the caller does not want.
  EXPECT_TRUE(qmLangSyntax::WordMatch(&theme, L"x", 1, 0, &fg, nullptr, nullptr));
  EXPECT_EQ(Rgb(10, 20, 30), fg);
  // From here on the theme has a language to ask. It has no entry named after "Col", so "Default"
  // answers for it in the checks below.
  korThemes::Language* d = theme.languages.GetOrCreateLanguage(-1, "Default");
  ASSERT_NE(nullptr, d);
  d->groups.resize(6);
  // The position in this array is the group number. Italic comes out as style 2 and underline as
  // 3.
  const korThemes::SyntaxColorGroup::FONT_STYLE styles[] = {
      korThemes::SyntaxColorGroup::Normal, korThemes::SyntaxColorGroup::Italic,
      korThemes::SyntaxColorGroup::Underline, korThemes::SyntaxColorGroup::Bold, korThemes::SyntaxColorGroup::Normal,
      korThemes::SyntaxColorGroup::Italic};
  for (size_t g = 0; g < 6; ++g) {
    korThemes::SyntaxColorGroup group;
    group.fontStyle = styles[g];
    // The group number is stored in the red part, so the colour that comes back tells which group
    // was asked: Rgb(5, 1, 1) can only be group 5.
    group.foreground = Rgb(static_cast<int>(g), 1, 1);
    d->groups[g] = group;
  }
  EXPECT_EQ(2u, qmLangSyntax::GetFontStyle(&theme, 0, 1));
  EXPECT_EQ(3u, qmLangSyntax::GetFontStyle(&theme, 0, 2));
  EXPECT_EQ(0u, qmLangSyntax::GetFontStyle(&theme, 0, 3));  // bold is painted as normal
  EXPECT_EQ(2u, qmLangSyntax::GetFontStyle(&theme, 7, 5));  // the theme's own fall-backs
  EXPECT_EQ(Rgb(5, 1, 1), qmLangSyntax::GetFgColor(&theme, 0, 5));
  unsigned style = 0;
  EXPECT_TRUE(qmLangSyntax::WordMatch(&theme, L"x", 1, 0, &fg, nullptr, &style));
  EXPECT_EQ(Rgb(5, 1, 1), fg);
  EXPECT_EQ(2u, style);
}

namespace {

const std::string kDetectFile =
    "/L1\"Make\" File Names = makefile gnumakefile File Extensions = mk\n"
    "/L2\"C1\" File Extensions = c h\n"
    "/L3\"C2\" File Extensions = h hh\n"
    "/L4\"Py\" File Extensions = py pyw\n"
    "/L5\"Sh\" File Extensions = sh bash\n"
    "/L6\"Pl\" File Extensions = pl\n"
    "/L7\"Untyped\" File Extensions = java jav\n"
    "/L8\"Typed\" PERL_LANG File Extensions = java2\n";
// Table positions again, in the order of the sections in kDetectFile. Two languages list "h" on
// purpose, and a file loaded after this one starts at 8.
enum : long long { kMake, kC1, kC2, kPy, kSh, kPl, kUntyped, kTyped };

}  // namespace

TEST(LangSyntaxDetect, NameExtensionInterpreterAndCatchAll) {
  const wxString words = Folder("detect-words");
  WriteBytes(words + "/detect.qmw", kDetectFile);
  const wxString files = Folder("detect-files");
  struct File {
    const char* name;
    // A std::string, because the "nul" entry holds a NUL byte and needs its length of 10 given:
    // two for "#!", one for the NUL and seven for "python" with its line end. In "late" the 80
    // blanks push "python" to offset 94, beyond what is searched.
    std::string bytes;
  } made[] = {
      {"README", "plain text\n"},
      {"env-python", "#!/usr/bin/env python3\nprint(1)\n"},
      {"binsh", "#!/bin/sh\necho\n"},
      {"usrbash", "#!/usr/bin/bash\necho\n"},
      {"perlish", "#! /usr/bin/perl -w\n"},
      {"late", "#!/usr/bin/env" + std::string(80, ' ') + "python\n"},
      {"nul", std::string("#!\0python\n", 10)},
      {"noshebang", "# /usr/bin/python\n"},
      {"wrapper", "#!/bin/sh\n# diverted by perl-doc\nexec perl -x \"$0\"\n"},
  };
  for (const File& f : made) WriteBytes(files + "/" + f.name, f.bytes);
  qmLangSyntax::LoadWordFiles(words);
  ASSERT_EQ(8u, qmLangSyntax::numLanguages);

  struct Case {
    // Several of these files, such as "x.c" and "x.py", are not created: a listed name or
    // extension decides without reading the file. "Makefile.am" matches by its name without the
    // extension, and letter case does not matter.
    wxString path;
    long long lang;
  } cases[] = {
      {files + "/Makefile", kMake},
      {files + "/Makefile.am", kMake},
      {files + "/GNUmakefile", kMake},
      {files + "/rules.mk", kMake},
      {files + "/x.c", kC1},
      {files + "/x.h", kC2},  // the language loaded last
      {files + "/X.H", kC2},
      {files + "/x.hh", kC2},
      {files + "/x.py", kPy},
      {files + "/README", -1},
      {files + "/missing", -1},
      {files + "/env-python", kPy},
      {files + "/binsh", kSh},
      {files + "/usrbash", kSh},
      {files + "/perlish", kPl},
      {files + "/late", -1},  // past the first 80 bytes
      {files + "/nul", kPy},  // every byte read counts
      {files + "/noshebang", -1},
      {files + "/wrapper", kSh},  // only the "#!" line names the interpreter
      {files + "/x.unknown", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The query also changes the table: it can set the type of the language it picks from the
    // file's extension. The type checks after this loop rely on "x.c" and "x.h" having been asked
    // for here.
    EXPECT_EQ(c.lang, qmLangSyntax::GetSyntaxFileType(c.path));
  }

  // A language without a type marker chosen for a ".java" file becomes type 18; a typed one
  // keeps its type.
  EXPECT_EQ(0, qmLangSyntax::GetSyntaxLangType(kUntyped));
  // The type is still 0 before this call and 18 after it, so the change comes from the query and
  // not from loading.
  EXPECT_EQ(kUntyped, qmLangSyntax::GetSyntaxFileType(files + "/A.jav"));
  EXPECT_EQ(18, qmLangSyntax::GetSyntaxLangType(kUntyped));
  EXPECT_EQ(kTyped, qmLangSyntax::GetSyntaxFileType(files + "/A.java2"));
  EXPECT_EQ(5, qmLangSyntax::GetSyntaxLangType(kTyped));
  EXPECT_EQ(1, qmLangSyntax::GetSyntaxLangType(kC1));  // from "x.c" above
  EXPECT_EQ(1, qmLangSyntax::GetSyntaxLangType(kC2));    // from "x.h"
  EXPECT_EQ(0, qmLangSyntax::GetSyntaxLangType(kMake));  // "am" and "mk" are no type's extensions
  // A reload reads the types afresh.
  qmLangSyntax::LoadWordFiles(words);
  // Types set by earlier queries live in the table alone and are gone after a reload.
  EXPECT_EQ(0, qmLangSyntax::GetSyntaxLangType(kUntyped));
  EXPECT_EQ(0, qmLangSyntax::GetSyntaxLangType(kC1));

  // A catch-all language takes what nothing else names.
  WriteBytes(words + "/zz-any.qmw", "/L1\"Any\" File Extensions = *\n");
  qmLangSyntax::LoadWordFiles(words);
  // The new file sorts after "detect.qmw", whose languages take 0 to 7. The script below still
  // becomes Python, because its "#!" line comes before the catch-all.
  EXPECT_EQ(8, qmLangSyntax::GetSyntaxFileType(files + "/README"));
  EXPECT_EQ(8, qmLangSyntax::GetSyntaxFileType(files + "/x.unknown"));
  EXPECT_EQ(kPy, qmLangSyntax::GetSyntaxFileType(files + "/env-python"));

  // "Syntax Highlighting" off: no file gets a language.
  qmConfig* config = qmConfig::Instance();
  ASSERT_NE(nullptr, config);
  // The configuration object is shared by the whole program, so this must be switched on again
  // below; otherwise later detection tests would get -1 for their files. The checks in between use
  // EXPECT, which does not leave the function early.
  config->syntaxHighlighting = false;
  EXPECT_EQ(-1, qmLangSyntax::GetSyntaxFileType(files + "/x.c"));
  EXPECT_EQ(-1, qmLangSyntax::GetSyntaxFileType(files + "/Makefile"));
  config->syntaxHighlighting = true;
}

namespace {

// The 18 built-in word files in a folder of their own, loaded.
wxString LoadBuiltins(const char* name) {
  const wxString dir = Folder(name);
  // The array ends with an entry whose name is null. The tests work on copies in a folder because
  // write-back changes the files.
  for (const kor::EmbeddedFile* f = qmBuiltinWordFiles(); f->name; ++f)
    WriteBytes(dir + "/" + f->name, std::string(static_cast<const char*>(static_cast<const void*>(f->data)), f->size));
  qmLangSyntax::LoadWordFiles(dir);
  return dir;
}

std::string Output(const std::string& command) { return qmtest::CommandOutput(command); }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // Empty lines are dropped, so output that is empty or ends in a line break gives no empty path.
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

long long LanguageNamed(const wxString& name) {
  for (uint32_t i = 0; i < qmLangSyntax::numLanguages; ++i)
    if (qmLangSyntax::GetLanguageName(i) == name) return i;
  // Not -1, which is the detector's own answer for "no language". The script test below uses -2 as
  // well for "no opinion" and skips such files.
  return -2;
}

}  // namespace

// The scripts of this system get their language from the "#!" line.
TEST(LangSyntaxDetect, ScriptsOfTheSystemByTheirInterpreter) {
  LoadBuiltins("detect-builtins");
  ASSERT_EQ(18u, qmLangSyntax::numLanguages);
  const long long python = LanguageNamed("Python"), perl = LanguageNamed("Perl"), bash = LanguageNamed("Bash");
  const wxString firstLine = Folder("detect-first-line") + "/first";
  int checked = 0, wrappers = 0;
  // "-type f" leaves out symbolic links, so a script is not checked again under its other names.
  for (const std::string& path : Lines(Output("find /usr/bin -maxdepth 1 -type f 2>/dev/null"))) {
    std::ifstream in(path, std::ios::binary);
    char head[2] = {};
    // Files shorter than two bytes fail the read and are skipped along with those that don't begin
    // with "#!".
    if (!in.read(head, 2) || head[0] != '#' || head[1] != '!') continue;
    std::string kind = Output("file -b '" + path + "'");
    // The return type is deduced, so all returns must have the same type. That is why the last one
    // is written -2LL and not -2, which would be an int.
    auto language = [&](const std::string& k) {
      if (k.find("Python script") != std::string::npos) return python;
      if (k.find("Perl script") != std::string::npos) return perl;
      if (k.find("shell script") != std::string::npos) return bash;
      return -2LL;
    };
    long long expected = language(kind);
    if (expected == -2) continue;
    // A shell wrapper that runs another interpreter further down: `file` judges the body, the
    // editor the "#!" line; what `file` says of that line alone holds.
    std::string first;
    // Two bytes have already been read, so the stream goes back to the start. getline drops the
    // line end, and it is added again when the line is written out on its own.
    std::getline(in.seekg(0), first);
    WriteBytes(firstLine, first + "\n");
    const std::string firstKind = Output("file -b '" + firstLine.utf8_string() + "'");
    if (language(firstKind) != -2 && language(firstKind) != expected) {
      kind += " (first line: " + firstKind + ")";
      // From here the verdict on the "#!" line replaces the one on the whole script.
      expected = language(firstKind);
      ++wrappers;
    }
    if (expected == -2) continue;
    // A name or an extension that a word file lists decides before the "#!" line.
    const wxFileName fn(path);
    // Files with an extension are left out, since the extension could settle the language before
    // the "#!" line is looked at.
    if (fn.HasExt()) continue;
    SCOPED_TRACE(path + ": " + kind);
    EXPECT_EQ(expected, qmLangSyntax::GetSyntaxFileType(path));
    ++checked;
  }
  // Without a minimum the test would pass on a system where nothing was checked.
  EXPECT_GT(checked, 5);
  // The exception for wrappers must stay rare. The division drops the remainder: with 22 scripts
  // checked the limit is 5, so at most 4 wrappers pass.
  EXPECT_LT(wrappers, checked / 4);
}

// Example files and Makefiles of the system get the language their name or extension lists.
TEST(LangSyntaxDetect, ExamplesAndMakefilesByNameOrExtension) {
  LoadBuiltins("detect-examples");
  int checked = 0;
  // The list is cut at 4000 paths to bound the run time. Which files turn up depends on the
  // system, so the test works out the expected language for each path itself.
  const std::string files =
      Output("find /usr/share/doc/*/examples /usr/share -maxdepth 6 -type f \\( -path '*/examples/*' -o -name "
          "Makefile -o -name 'Makefile.*' \\) 2>/dev/null | head -4000");
  for (const std::string& path : Lines(files)) {
    wxString dir, name, ext;
    wxFileName::SplitPath(wxString::FromUTF8(path), &dir, &name, &ext);
    long long byName = -1, byExt = -1;
    // The blanks on both sides make the search match whole entries: " h " is not found inside " hh
    // ". Lower-casing makes "Makefile" meet the entry "makefile".
    const std::wstring n = L" " + name.Lower().ToStdWstring() + L" ";
    const std::wstring e = L" " + ext.Lower().ToStdWstring() + L" ";
    for (uint32_t i = 0; i < qmLangSyntax::numLanguages; ++i) {
      const qmLangSyntax::qmWordfile& l = qmLangSyntax::wfInfo[i];
      // There is no break on a match, so the last language that lists the name or extension wins,
      // as the detector does for "x.h" above.
      if (!name.empty() && std::wcsstr(l.fileNames, n.c_str())) byName = i;
      if (!ext.empty() && std::wcsstr(l.extensions, e.c_str())) byExt = i;
    }
    // A listed name beats a listed extension, and a file with neither is skipped, since its "#!"
    // line might decide.
    const long long expected = byName >= 0 ? byName : byExt;
    if (expected < 0) continue;
    SCOPED_TRACE(path);
    EXPECT_EQ(expected, qmLangSyntax::GetSyntaxFileType(wxString::FromUTF8(path)));
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

namespace {

// Sets one group's colours through the Preferences dialog's copy, as the dialog does.
void Edit(long long lang, int group, const korThemes::Color& fg, const korThemes::Color& bg, bool autoBack,
          long long style) {
  std::vector<qmConfigColorArray> list;
  // Takes a copy of all languages, changes one entry and hands the whole set back. A failed ASSERT
  // leaves this helper but not the calling test, which then fails at its comparison of the file.
  ASSERT_TRUE(qmLangSyntax::GetConfigSyntax(list));
  qmConfigColors& c = list[static_cast<size_t>(lang)][static_cast<size_t>(group)];
  c.fg = fg;
  c.bg = bg;
  c.autoBack = autoBack;
  c.fontStyle = style;
  ASSERT_TRUE(qmLangSyntax::UpdateSyntaxColors(list));
}

void EditFg(long long lang, int group, const korThemes::Color& fg) {
  // Window background, automatic background on and style 0 are the defaults, so no key but
  // "Colors" can end up in the file. With the default foreground as well, the group has nothing
  // left to write.
  Edit(lang, group, fg, qmLangSyntax::windowColour, true, 0);
}

// Everything the writer keeps of a language: size, section start, group line offsets.
std::vector<long long> Offsets() {
  // A negative line offset marks a group without a line in the file. The tests compare these
  // numbers before and after a reload to show that the writer kept them exact.
  std::vector<long long> all;
  for (const qmLangSyntax::qmWordfile& l : qmLangSyntax::wfInfo) {
    all.push_back(l.sizeRead);
    all.push_back(l.sectionStart);
    for (const auto& g : l.groups) all.push_back(g.lineOffset);
  }
  return all;
}

const korThemes::Color kTeal(0, 128, 128);  // default colour of the comments

}  // namespace

TEST(LangSyntaxWriteBack, KeywordListLineGainsItsColour) {
  const std::string before =
      "/L1\"Wb\" File Extensions = wb\n"
      "/C1\"Keys\"\n"
      "alpha\n"
      "/C2\n"
      "beta\n";
  const wxString dir = LoadFolder("writeback-c1", {{"wb.qmw", before}});
  // The number expected below is 1 + 2 * 256 + 3 * 65536 = 197121. The quoted name "Keys" stays,
  // since it differs from the default name.
  EditFg(0, 5, Rgb(1, 2, 3));
  const std::string after =
      "/L1\"Wb\" File Extensions = wb\n"
      "/C1\"Keys\" Colors = 197121\n"
      "alpha\n"
      "/C2\n"
      "beta\n";
  EXPECT_EQ(after, ReadBytes(dir + "/wb.qmw"));
  // The default name is not written; every key that differs is, in order.
  Edit(0, 6, qmLangSyntax::GetDefaultColor(6), Rgb(255, 0, 0), false, 3);
  EXPECT_EQ(
      "/L1\"Wb\" File Extensions = wb\n"
      "/C1\"Keys\" Colors = 197121\n"
      "alpha\n"
      "/C2 Colors Back = 255 Colors Auto Back = 0 Font Style = 3\n"
      "beta\n",
      ReadBytes(dir + "/wb.qmw"));
  // Back to the defaults: the "/C" part stays.
  EditFg(0, 6, Rgb(255, 0, 0));
  // Red and blue are the default foregrounds of groups 6 and 5. A "/C" line also starts its
  // keyword list, so it stays without any colour keys; the line of a fixed group is removed
  // altogether.
  EditFg(0, 5, Rgb(0, 0, 255));
  EXPECT_EQ(
      "/L1\"Wb\" File Extensions = wb\n"
      "/C1\"Keys\"\n"
      "alpha\n"
      "/C2\n"
      "beta\n",
      ReadBytes(dir + "/wb.qmw"));
  // The table was kept current: a reload reads the same.
  qmLangSyntax::LoadWordFiles(dir);
  EXPECT_EQ(Rgb(255, 0, 0), qmLangSyntax::GetFgColor(nullptr, 0, 6));
  EXPECT_TRUE(qmLangSyntax::AutoColorBack(0, 6));
}

TEST(LangSyntaxWriteBack, FixedGroupInsertedRemovedAndInsertedAgainWithTheFilesLineEnds) {
  const std::string before =
      "/L1\"Crlf\" File Extensions = cr\r\n"
      "/C1\r\n"
      "alpha\r\n";
  const std::string inserted =
      "/L1\"Crlf\" File Extensions = cr\r\n"
      "/ColorComment Colors = 592137\r\n"
      "/C1\r\n"
      "alpha\r\n";
  const wxString dir = LoadFolder("writeback-crlf", {{"crlf.qmw", before}});
  const wxString path = dir + "/crlf.qmw";
  // The new line goes right below the "/L1" line and takes over the file's "\r\n". The number is 9
  // * (1 + 256 + 65536) = 592137.
  EditFg(0, 1, Rgb(9, 9, 9));
  EXPECT_EQ(inserted, ReadBytes(path));
  // The default colour takes the line out together with its line end, so the file is back to its
  // first bytes. Inserting again then shows that the group counts as having no line.
  EditFg(0, 1, kTeal);
  EXPECT_EQ(before, ReadBytes(path));
  EditFg(0, 1, Rgb(9, 9, 9));
  EXPECT_EQ(inserted, ReadBytes(path));
  // Then the keyword list below it, whose line has moved.
  EditFg(0, 5, Rgb(0, 0, 1));
  // The inserted line is 31 bytes long with its "\r\n", so "/C1" has moved by that much. Writing
  // at its old offset would damage the file; blue 1 is written as 65536.
  EXPECT_EQ(
      "/L1\"Crlf\" File Extensions = cr\r\n"
      "/ColorComment Colors = 592137\r\n"
      "/C1 Colors = 65536\r\n"
      "alpha\r\n",
      ReadBytes(path));

  // CR only, and a file without any line break.
  const wxString other = LoadFolder("writeback-cr", {{"cr.qmw", "/L1\"Cr\"\r/C1\rx\r"}, {"z.qmw", "/L1\"One\""}});
  EditFg(0, 4, Rgb(0, 0, 0));
  EXPECT_EQ("/L1\"Cr\"\r/ColorNumber Colors = 0\r/C1\rx\r", ReadBytes(other + "/cr.qmw"));
  // With no line break in the file there is none to copy, so the new line follows directly on the
  // "/L1" text.
  EditFg(1, 0, Rgb(0, 0, 1));
  EXPECT_EQ("/L1\"One\"/ColorNormal Colors = 65536", ReadBytes(other + "/z.qmw"));
}

TEST(LangSyntaxWriteBack, TwoWriteBacksInARowInOneFile) {
  const std::string before =
      "/L1\"First\"\n"
      "/C1\"Keys\" Colors = 255\n"
      "alpha\n"
      "/ColorString Colors = 1\n"
      "/L2\"Second\"\n"
      "/C1\n"
      "beta\n";
  const wxString dir = LoadFolder("writeback-two", {{"two.qmw", before}});
  const wxString path = dir + "/two.qmw";
  // None of these edits is followed by a reload, so each relies on the offsets the previous one
  // left. This insertion adds 29 bytes, which moves First's "/C1" from offset 11 to 40 and shifts
  // the second language's lines as well.
  EditFg(0, 1, Rgb(1, 1, 1));        // inserted: the file grows
  EditFg(0, 5, Rgb(2, 0, 0));        // the same language, a line after the insertion
  EditFg(1, 5, Rgb(3, 0, 0));        // another language of the same file
  EditFg(0, 3, Rgb(128, 128, 128));  // a fixed group removed: the file shrinks
  EditFg(1, 1, Rgb(4, 0, 0));        // inserted in the second language after the shrink
  EXPECT_EQ(
      "/L1\"First\"\n"
      "/ColorComment Colors = 65793\n"
      "/C1\"Keys\" Colors = 2\n"
      "alpha\n"
      "/L2\"Second\"\n"
      "/ColorComment Colors = 4\n"
      "/C1 Colors = 3\n"
      "beta\n",
      ReadBytes(path));
  // Taken before the reload: the offsets kept up through five edits must equal those read afresh
  // from the file.
  const std::vector<long long> kept = Offsets();
  qmLangSyntax::LoadWordFiles(dir);
  EXPECT_EQ(Offsets(), kept);
}

TEST(LangSyntaxWriteBack, FileChangedOutsideOrAFailedWriteIsNotTouched) {
  const std::string before =
      "/L1\"Out\"\n"
      "/C1\n"
      "alpha\n";
  const wxString dir = LoadFolder("writeback-outside", {{"out.qmw", before}});
  const wxString path = dir + "/out.qmw";
  const wxString wxline = "/ColorComment Colors = 1";

  // Another length.
  WriteBytes(path, before + "beta\n");
  // The writer refuses when the file is not the one it read, since its offsets may point into
  // other text by now. The text added from outside must survive.
  EXPECT_FALSE(qmLangSyntax::WriteWordfileColors(0, 1, wxline));
  EXPECT_EQ(before + "beta\n", ReadBytes(path));

  // The same length with a new modification time.
  qmLangSyntax::LoadWordFiles(dir);
  std::string same = before + "beta\n";
  // The last character is the line end, so this turns the final "beta" into "betx" and leaves the
  // length alone.
  same[same.size() - 2] = 'x';
  WriteBytes(path, same);
  // The first entry leaves the access time as it is, the second sets the modification time to a
  // fixed moment long past. Without it, two writes in quick succession might carry the same time,
  // and the change would not show.
  struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
  ASSERT_EQ(0, utimensat(AT_FDCWD, path.utf8_string().c_str(), times, 0));
  EXPECT_FALSE(qmLangSyntax::WriteWordfileColors(0, 1, wxline));
  EXPECT_EQ(same, ReadBytes(path));

  // A write that fails: the old file whole, the table's offsets as they were.
  qmLangSyntax::LoadWordFiles(dir);
  const std::vector<long long> offsets = Offsets();
  {
    // The file has 24 bytes, and the new line with its end needs 25 more. A limit of 28 makes the
    // write fail part of the way through. The block ends the limit's lifetime before the next
    // attempt.
    FileSizeLimit limit(same.size() + 4);
    ASSERT_TRUE(limit.ok());
    EXPECT_FALSE(qmLangSyntax::WriteWordfileColors(0, 1, wxline));
  }
  EXPECT_EQ(same, ReadBytes(path));
  // A failed write must not move the offsets either, or the next successful one would land in the
  // wrong place.
  EXPECT_EQ(offsets, Offsets());
  // And it works afterwards.
  EXPECT_TRUE(qmLangSyntax::WriteWordfileColors(0, 1, wxline));
  EXPECT_EQ("/L1\"Out\"\n/ColorComment Colors = 1\n/C1\nalpha\nbetx\n", ReadBytes(path));

  // Nothing to write, invalid arguments, a missing file.
  EXPECT_FALSE(qmLangSyntax::WriteWordfileColors(0, 2, ""));
  // The file has one keyword list, so 5 is its last group and 6 is refused; language 1 does not
  // exist. Saving group 5 with its colours unchanged still reports success.
  EXPECT_FALSE(qmLangSyntax::WriteWordfileColors(0, 6, "/C2 Colors = 1"));
  EXPECT_FALSE(qmLangSyntax::WriteWordfileColors(1, 1, wxline));
  EXPECT_FALSE(qmLangSyntax::SaveSyntaxColors(0, 6));
  EXPECT_FALSE(qmLangSyntax::SaveSyntaxColors(-1, 0));
  EXPECT_TRUE(qmLangSyntax::SaveSyntaxColors(0, 5));
  std::vector<qmConfigColorArray> empty;
  // A set that does not have the table's languages is turned down as a whole.
  EXPECT_FALSE(qmLangSyntax::UpdateSyntaxColors(empty));
  qmLangSyntax::LoadWordFiles(dir);
  wxRemoveFile(path);
  EXPECT_FALSE(qmLangSyntax::WriteWordfileColors(0, 1, wxline));
}

// Every group of every built-in language changed, written and read again; set back, each file
// whose colour lines are in the written form is byte-equal to the installed one.
TEST(LangSyntaxWriteBack, BuiltinFilesRoundTrip) {
  const wxString dir = LoadBuiltins("writeback-builtins");
  ASSERT_EQ(18u, qmLangSyntax::numLanguages);
  std::vector<qmConfigColorArray> original, changed, reread;
  ASSERT_TRUE(qmLangSyntax::GetConfigSyntax(original));

  // Which files hold their colour lines exactly as the writer writes them.
  std::map<std::wstring, bool> writtenForm;
  for (uint32_t i = 0; i < qmLangSyntax::numLanguages; ++i) {
    const qmLangSyntax::qmWordfile& l = qmLangSyntax::wfInfo[i];
    const std::string bytes = ReadBytes(wxString(l.path));
    // Several languages can share one file, so the result so far is carried on: one deviating line
    // in any of them marks the file.
    bool same = writtenForm.count(l.path) ? writtenForm[l.path] : true;
    for (int g = 0; g < l.listCount + 5; ++g) {
      if (l.groups[g].lineOffset < 0) {
        // A fixed group without a line is fine as long as the writer would write none for it
        // either. If ColorLine has something to say, a round trip would add a line.
        if (g < 5 && !qmLangSyntax::ColorLine(i, g).empty()) same = false;
        continue;
      }
      const size_t start = static_cast<size_t>(l.groups[g].lineOffset);
      // Cuts out the line without its line end. If no line break follows, the length becomes very
      // large and substr stops at the end of the file.
      const std::string line = bytes.substr(start, bytes.find_first_of("\r\n", start) - start);
      if (qmLangSyntax::ColorLine(i, g).utf8_string() != line) same = false;
    }
    writtenForm[l.path] = same;
  }

  changed = original;
  for (uint32_t i = 0; i < qmLangSyntax::numLanguages; ++i)
    for (long long g = 0; g < qmLangSyntax::GetTotalSyntaxColorCount(i); ++g) {
      qmConfigColors& c = changed[i][static_cast<size_t>(g)];
      // Language and group numbers go into the colour, so a value written to the wrong place is
      // noticed. Styles run through 2, 3, 1 for groups 1, 2, 3, and automatic background is on for
      // even groups.
      c.fg = Rgb(static_cast<int>(i), static_cast<int>(g), 7);
      c.bg = Rgb(200, static_cast<int>(g), static_cast<int>(i));
      c.autoBack = (g % 2) == 0;
      c.fontStyle = g == 0 ? 0 : 1 + g % 3;  // the normal text has no font style
    }
  ASSERT_TRUE(qmLangSyntax::UpdateSyntaxColors(changed));
  // The table was updated in memory as well, so only a reload shows what really reached the files.
  qmLangSyntax::LoadWordFiles(dir);
  ASSERT_TRUE(qmLangSyntax::GetConfigSyntax(reread));
  for (uint32_t i = 0; i < qmLangSyntax::numLanguages; ++i)
    for (long long g = 0; g < qmLangSyntax::GetTotalSyntaxColorCount(i); ++g) {
      SCOPED_TRACE(testing::Message() << i << " " << g);
      const qmConfigColors& want = changed[i][static_cast<size_t>(g)];
      const qmConfigColors& got = reread[i][static_cast<size_t>(g)];
      EXPECT_EQ(Hex(want.fg), Hex(got.fg));
      EXPECT_EQ(Hex(want.bg), Hex(got.bg));
      EXPECT_EQ(want.autoBack, got.autoBack);
      EXPECT_EQ(want.fontStyle, got.fontStyle);
    }

  ASSERT_TRUE(qmLangSyntax::UpdateSyntaxColors(original));
  int equal = 0;
  for (const kor::EmbeddedFile* f = qmBuiltinWordFiles(); f->name; ++f) {
    const wxString path = dir + "/" + f->name;
    // Other files are skipped because the writer puts their colour lines into its own form, so
    // their bytes may differ although the colours agree.
    if (!writtenForm[path.ToStdWstring()]) continue;
    SCOPED_TRACE(f->name);
    EXPECT_EQ(std::string(static_cast<const char*>(static_cast<const void*>(f->data)), f->size), ReadBytes(path));
    ++equal;
  }
  EXPECT_GT(equal, 0);
  std::cout << equal << " of 18 built-in word files hold their colour lines in the written form\n";
}

// Bytes the reader never reads stay in the file: those after a NUL are written back as they
// were, and a file longer than the reader reads is not written at all.
TEST(LangSyntaxWriteBack, UnreadBytesAreKept) {
  // The length is given because the text begins with a NUL, at which a plain literal would end:
  // one byte for it and 14 for the rest.
  const std::string tail = std::string("\0after the NUL\n", 15);
  const std::string big = "/L1\"Big\"\n/C1\nx\n" + std::string(600000, '#') + "\n";
  const wxString dir = LoadFolder("writeback-unread", {{"a.qmw", "/L1\"Nul\"\n/C1\nx\n" + tail}, {"b.qmw", big}});
  ASSERT_EQ(2u, qmLangSyntax::numLanguages);
  EditFg(0, 1, Rgb(1, 0, 0));
  EXPECT_EQ("/L1\"Nul\"\n/ColorComment Colors = 1\n/C1\nx\n" + tail, ReadBytes(dir + "/a.qmw"));
  // The language was loaded and the group is valid; the file's length alone is the reason for the
  // refusal. Writing back just the part that was read would cut off the rest.
  EXPECT_FALSE(qmLangSyntax::WriteWordfileColors(1, 1, "/ColorComment Colors = 1"));
  EXPECT_EQ(big, ReadBytes(dir + "/b.qmw"));
}

// The keyword index answers as the search of every list in order does: over the built-in word
// files, for each text of their buckets as written, upper- and lower-cased, cut by a character,
// and words that are no keyword.
TEST(LangSyntaxWords, IndexAgreesWithTheListSearch) {
  const wxString dir = Folder("words-index");
  for (const kor::EmbeddedFile* f = qmBuiltinWordFiles(); f->name; ++f)
    WriteBytes(dir + "/" + f->name,
               std::string(static_cast<const char*>(static_cast<const void*>(f->data)), f->size));
  qmLangSyntax::LoadWordFiles(dir);
  ASSERT_EQ(18u, qmLangSyntax::numLanguages);
  long long compared = 0, keywords = 0;
  for (long long lang = 0; lang < qmLangSyntax::numLanguages; ++lang) {
    qmLangSyntax::qmWordfile& l = qmLangSyntax::wfInfo[static_cast<size_t>(lang)];
    // Without an index WordMatch searches the lists, so a missing one would have the test compare
    // that search with itself.
    ASSERT_TRUE(l.keywordIndex);
    std::vector<std::wstring> words = {L"ident_1x2", L"zzzz", L"_", L"9lives", L"a b"};
    for (int g = 5; g < l.listCount + 5; ++g)
      for (const auto& bucket : l.groups[g].buckets) {
        std::wstring word;
        // The added blank closes the last word of a bucket, which would otherwise stay in "word"
        // and be lost. NUL characters separate words too.
        for (wchar_t c : bucket.second + L" ") {
          if (c != L' ' && c != 0) {
            word += c;
            continue;
          }
          if (!word.empty()) {
            words.push_back(word);
            std::wstring upper = word, lower = word;
            for (wchar_t& u : upper) u = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(u)));
            for (wchar_t& w : lower) w = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(w)));
            words.push_back(upper);
            words.push_back(lower);
            // For a keyword of one character this gives an empty word, which both ways of looking
            // up must treat alike.
            words.push_back(word.substr(0, word.size() - 1));
            words.push_back(word + L"=");
          }
          word.clear();
        }
      }
    auto look = [&](const std::wstring& w, unsigned& style, korThemes::Color& fg) {
      // An attribute "name=" is looked up at the length before "=".
      const long long n = !w.empty() && w.back() == L'=' ? static_cast<long long>(w.size()) - 1 : static_cast<long long>(w.size());
      return qmLangSyntax::WordMatch(nullptr, w.c_str(), n, lang, &fg, nullptr, &style);
    };
    // All words are looked up with the index first and the answers kept, since the index is taken
    // away before the second round.
    std::vector<std::pair<bool, std::string>> indexed;
    for (const std::wstring& w : words) {
      unsigned style = 0;
      korThemes::Color fg;
      const bool hit = look(w, style, fg);
      keywords += hit;
      indexed.emplace_back(hit, Hex(fg) + "/" + std::to_string(style));
    }
    // This copy shares ownership, so the index outlives the reset below and can be put back
    // unchanged.
    const auto index = l.keywordIndex;
    l.keywordIndex.reset();  // the search of every list
    for (size_t k = 0; k < words.size(); ++k) {
      unsigned style = 0;
      korThemes::Color fg;
      const bool hit = look(words[k], style, fg);
      EXPECT_EQ(indexed[k], std::make_pair(hit, Hex(fg) + "/" + std::to_string(style)))
          << "language " << lang << ": " << wxString(words[k]);
      ++compared;
    }
    l.keywordIndex = index;
  }
  // The two minimums keep the test from passing with hardly any words, or with words that are
  // nearly all misses.
  EXPECT_GT(compared, 10000);
  EXPECT_GT(keywords, 3000);
}

// The painter classifies every word it draws: the look-up allocates nothing, whether a word is
// found by the index, by the search of the lists, in attribute mode, by a prefix or not at all,
// with a theme or without.
TEST(LangSyntaxWords, WordMatchAllocatesNothing) {
  LoadFolder("words-alloc", {{"match.qmw", kMatchFile}});
  const std::wstring long300(300, L'a');
  // Built before counting starts, since making these strings allocates.
  const std::wstring words[] = {L"auto",   L"both",     L"Select", L"SELECT",      L"prefixed", L"123abc",
                                L"abc123", L"<table",   L"</table", L"href=\"x\"", L"\\section", long300,
                                L"\xe9t\xe9", L"\x4e00x", L" ",     L"nothing_here"};
  korThemes::Theme theme;
  long long hits = 0;
  for (int withIndex = 1; withIndex >= 0; --withIndex) {
    // Holds the indexes of all languages during the second pass, which runs without them, and lets
    // the end of the pass restore them.
    std::vector<std::shared_ptr<const qmLangSyntax::KeywordIndex>> kept;
    for (qmLangSyntax::qmWordfile& l : qmLangSyntax::wfInfo) {
      kept.push_back(l.keywordIndex);
      if (!withIndex) l.keywordIndex.reset();
    }
    allocationsCounted = 0;
    // Between here and the switch-off the loops themselves must not allocate: the words are taken
    // by reference, and the two theme pointers are a plain list.
    countAllocations = true;
    for (long long lang = 0; lang < qmLangSyntax::numLanguages; ++lang)
      for (const std::wstring& w : words)
        for (const korThemes::Theme* t : {static_cast<const korThemes::Theme*>(nullptr), static_cast<const korThemes::Theme*>(&theme)}) {
          korThemes::Color fg, bg;
          unsigned style = 0;
          // Comparing a string with a literal builds no temporary string, so this is free to stand
          // inside the counted part.
          const long long n = w == L"href=\"x\"" ? 4 : static_cast<long long>(w.size());
          hits += qmLangSyntax::WordMatch(t, w.c_str(), n, lang, &fg, &bg, &style);
        }
    // Off before the check, because EXPECT_EQ and its message allocate memory of their own.
    countAllocations = false;
    EXPECT_EQ(0, allocationsCounted.load()) << (withIndex ? "with the index" : "searching the lists");
    for (size_t i = 0; i < kept.size(); ++i) qmLangSyntax::wfInfo[i].keywordIndex = kept[i];
  }
  // Shows that a fair share of the look-ups found a keyword; zero allocations would mean little if
  // they all gave up early.
  EXPECT_GT(hits, 20);
  // The counter does count.
  countAllocations = true;
  ::operator delete(::operator new(16));
  countAllocations = false;
  // The counter was set to 0 before the second pass. The direct call of operator new counts here,
  // whereas the compiler may drop a new-expression whose result goes unused.
  EXPECT_GT(allocationsCounted.load(), 0);
}
