// The language table: a fixture folder of word files covering the reader's cases, every query
// for valid and invalid indices, the type table, the built-in word files and reloads under a
// reading worker.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <functional>
#include <set>
#include <thread>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "LangSyntaxDump.h"
#include "LangSyntaxReloadWorker.h"
#include "ThemeLibrary.h"
#include "qmConfig.h"
#include "qmFolderFiles.h"
#include "qmLangSyntax.h"
#include "qmStartupSettings.h"
#include "qmWordFileFolders.h"
#include "textctrl/qmWordFileStore.h"

namespace {

// Turns a null result into the text "<null>", because building a std::wstring from a null pointer
// is undefined. It also keeps null apart from an empty string: for kAlpha, GetFunctionString gives
// "" at index 5 but null at index 6.
std::wstring W(const wchar_t* s) { return s ? std::wstring(s) : std::wstring(L"<null>"); }

// A fresh folder below the test's temporary home.
wxString TempFolder(const char* name) {
  const wxString dir = wxString(std::getenv("HOME")) + "/" + name;
  // The same folder name can come round again, as it does for every row that goes through
  // LoadText. Removing the folder with its contents first keeps word files of an earlier call from
  // adding languages to the next load.
  if (wxDirExists(dir)) wxFileName::Rmdir(dir, wxPATH_RMDIR_RECURSIVE);
  wxFileName::Mkdir(dir, 0700, wxPATH_MKDIR_FULL);
  return dir;
}

// Collects load errors for as long as the object lives. The callback captures `this`, so the
// destructor has to unhook it. It sets no reporter at all and does not restore an earlier one, so
// two of these must not overlap.
struct Reports {
  std::vector<wxString> messages;
  Reports() {
    qmLangSyntax::SetErrorReporter([this](const wxString& m) { messages.push_back(m); });
  }
  ~Reports() { qmLangSyntax::SetErrorReporter(nullptr); }
};

// The fixture files are made once for the suite, but the table is loaded again before each test.
// The table is static and some tests load other folders into it, so a test may not rely on what
// the one before it left behind.
class LangSyntaxFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    qmLangSyntax::cfgDisableMLString = false;
    dir_ = TempFolder("wordfile-fixtures");
    // The single quotes keep blanks in either path from splitting the shell's arguments.
    const std::string command =
        std::string("sh '") + QM_TEST_DATA_DIR + "/wordfiles/make_fixtures.sh' '" + dir_.utf8_string() + "'";
    ASSERT_EQ(0, std::system(command.c_str()));
  }
  void SetUp() override {
    // The theme library is set up before the load because the first test expects to find the
    // loaded language names in its languageNames.
    korThemes::ThemeLibrary::Init(korThemes::Theme::MODE_EDITOR);
    // The reporter covers just this load. Its messages are copied to messages_ before it goes out
    // of scope, so tests can check what the load reported without hooking in themselves.
    Reports reports;
    qmLangSyntax::LoadWordFiles(dir_);
    messages_ = reports.messages;
  }
  static wxString dir_;
  std::vector<wxString> messages_;
};
wxString LangSyntaxFixture::dir_;

// Table indices of the fixture languages, in load order: files sorted by name, then the languages
// within a file. A fixture added in the middle shifts everything after it, so this list, the rows
// of the first test and the generating script must change together. kCount comes to 18.
enum : long long { kAfterMark, kAlpha, kLang3, kHtml, kHtml2, kHtml3, kHtml4, kHtml5, kHtml6, kLongName, kTex,
                   kBeta, kFrancais, kBeforeNul, kBig, kEarly, kEdge, kMany, kCount };

TEST_F(LangSyntaxFixture, FolderLoadsInSortedOrderWithNamesTypesAndOneReport) {
  // One file of the folder yields a report and no language, and the load still goes on to the
  // others. The report carries the file's full path.
  ASSERT_EQ(1u, messages_.size());
  EXPECT_EQ("Error loading word file: " + dir_ + "/0none.qmw", messages_[0]);
  // An assertion that ends the test, since the code below indexes the table with the constants and
  // would run past its end if languages were missing.
  ASSERT_EQ(static_cast<uint32_t>(kCount), qmLangSyntax::numLanguages);
  struct Row {
    long long lang;
    const wchar_t* name;
    long long type;
  } rows[] = {
      {kAfterMark, L"AfterMark", 0}, {kAlpha, L"Alpha", 1},     {kLang3, L"Language 3", 5},
      {kHtml, L"Html", 13},          {kHtml2, L"Html2", 14},    {kHtml3, L"Html3", 15},
      {kHtml4, L"Html4", 16},        {kHtml5, L"Html5", 17},    {kHtml6, L"Html6", 17},
      {kLongName, L"A name that is far longer", 5},             {kTex, L"Tex", 12},
      {kBeta, L"Beta", 5},           {kFrancais, L"Fran\u00e7ais", 1},                    {kBeforeNul, L"BeforeNul", 0},
      {kBig, L"Big", 0},             {kEarly, L"Early", 0},     {kEdge, L"Edge", 0},
      {kMany, L"Many", 0},
  };
  // Gathers the expected names in UTF-8 so that the theme library's list can be compared as a
  // whole, which checks its order and length as well as the names.
  std::vector<std::string> names;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.lang);
    EXPECT_EQ(std::wstring(r.name), qmLangSyntax::GetLanguageName(r.lang).ToStdWstring());
    EXPECT_EQ(r.type, qmLangSyntax::GetSyntaxLangType(r.lang));
    names.push_back(wxString(r.name).utf8_string());
  }
  EXPECT_EQ(names, korThemes::ThemeLibrary::Get()->languageNames);
  EXPECT_EQ(dir_ + "/a_keys.qmw", qmLangSyntax::GetLangFileName(kAlpha));
  // The later language of a type is the one named; HTML-family types other than XML embed.
  EXPECT_EQ(kFrancais, qmLangSyntax::lang2FileType[1]);
  // Three fixture languages have type 5: index 2 (Language 3), index 9 (the long name) and index
  // 11 (Beta). The highest index, 11, is what the type maps to.
  EXPECT_EQ(kBeta, qmLangSyntax::lang2FileType[5]);
  EXPECT_EQ(kHtml6, qmLangSyntax::lang2FileType[17]);
  // The flags follow the languages that are loaded, not the type table alone. Types 19, 21 and 24
  // belong to the HTML family too, but no language of this folder has them, so they stay 0.
  for (int t = 0; t < qmLangSyntax::kTypes; ++t)
    EXPECT_EQ(t >= 13 && t <= 17 ? 1u : 0u, qmLangSyntax::multiLangSyntax[t]) << t;
  // Sizes and section starts.
  EXPECT_EQ(528000, qmLangSyntax::wfInfo[kBig].sizeRead);
  EXPECT_EQ(100, qmLangSyntax::wfInfo[kBig].sectionStart);
  // This section starts exactly 4,096 bytes below the 528,000 bytes read for kBig and is still
  // accepted.
  EXPECT_EQ(523904, qmLangSyntax::wfInfo[kEdge].sectionStart);
  // The names looked up from here on must not have become languages. LangToFileType answers -1 for
  // a name that the table does not hold.
  EXPECT_EQ(-1, qmLangSyntax::LangToFileType("Late"));
  EXPECT_EQ(-1, qmLangSyntax::LangToFileType("Beyond"));
  EXPECT_EQ(-1, qmLangSyntax::LangToFileType("AfterNul"));
  EXPECT_EQ(-1, qmLangSyntax::LangToFileType("Hidden"));
  EXPECT_EQ(-1, qmLangSyntax::LangToFileType("Other"));
}

TEST_F(LangSyntaxFixture, KeysOfTheFirstLanguage) {
  // A reference into the live table, so nothing in this test may load word files while it is in
  // use.
  const qmLangSyntax::qmWordfile& a = qmLangSyntax::wfInfo[kAlpha];
  EXPECT_EQ(L"//", W(qmLangSyntax::GetCommentString(kAlpha)));
  // The words stand between blanks, which lets a whole word be found by searching for it with a
  // blank on both sides. The second leading blank is the one that followed the equals sign in the
  // file.
  EXPECT_EQ(L"  c h cpp ", std::wstring(a.extensions));
  EXPECT_EQ(L" makefile gnumakefile ", std::wstring(a.fileNames));
  EXPECT_EQ(L'\\', a.escape);
  EXPECT_EQ(1, a.strings);
  EXPECT_EQ(L'"', a.quote1);
  EXPECT_EQ(L'\'', a.quote2);
  // One flag per character code, true where a line comment may follow that character. The flags
  // for 'a' to 'y' are cleared while 'z' stays true: the upper end of a range is not part of it,
  // just as '3' stays allowed for the range 0-3 in the reader test below.
  for (int c = 0; c < 256; ++c) EXPECT_EQ(!(c >= 'a' && c <= 'y'), a.preceding[c]) << c;
  // Five pairs of first and last column. These read as 1 to 5, 7 alone (stored as 7, 7) and 10 to
  // 12; pairs of zeros are unused.
  const int32_t columns[10] = {1, 5, 7, 7, 10, 12, 0, 0, 0, 0};
  EXPECT_TRUE(std::equal(columns, columns + 10, a.validColumns));
  EXPECT_EQ(L" ~!@%^&*()-+=|\\/{}[]:;\"'<>,.?", W(qmLangSyntax::GetDelimiters(kAlpha)));
  // Start and stop characters belong together by position: '<' with '>', '[' with ']', '{' with
  // '}'. Both strings must therefore have the same length.
  EXPECT_EQ(L"<[{", W(qmLangSyntax::GetMarkerStartChars(kAlpha)));
  EXPECT_EQ(L">]}", W(qmLangSyntax::GetMarkerStopChars(kAlpha)));
  EXPECT_EQ(L"^([a-z]+^)(", W(qmLangSyntax::GetFunctionString(0, kAlpha)));
  // Index 5 is the last valid slot. An unset slot gives an empty string, while index 6 gives null,
  // which is checked further down.
  EXPECT_EQ(L"", W(qmLangSyntax::GetFunctionString(5, kAlpha)));
  // Colour groups: "/C21" is no group line, so two lists.
  EXPECT_EQ(7, qmLangSyntax::GetTotalSyntaxColorCount(kAlpha));
  // The first five groups are fixed colours, so the word lists of a language begin at index 5. Two
  // lists make the total of 7.
  const qmLangSyntax::qmColorGroup& k1 = a.groups[5];
  EXPECT_EQ(L"Keywords", k1.name);
  // A list without a name of its own takes the default one, numbered from the first word list:
  // index 6 is the second list.
  EXPECT_EQ(L"Word List 2", a.groups[6].name);
  EXPECT_EQ("#0000FF", k1.fg.GetString());
  EXPECT_EQ("#00FF00", k1.bg.GetString());
  EXPECT_FALSE(k1.autoBack);
  EXPECT_EQ(1, k1.fontStyle);
  EXPECT_EQ("#FF0000", a.groups[1].fg.GetString());
  EXPECT_EQ(2, a.groups[1].fontStyle);
  // A line of words is stored whole under the first character of its first word. "break" and
  // "case" therefore sit in the bucket for 'a', which is why the later match test cannot find
  // "break".
  EXPECT_EQ(L" auto break case ", W(qmLangSyntax::GetWordStringArray(kAlpha, 5, L'a', false)));
  // The prefix line is kept with NULs between its entries, so the length has to be given; without
  // it the string would end at the first NUL and be empty. The count is 1 + 2 + 1 + 3 + 1 + 4 + 1
  // = 13.
  EXPECT_EQ(std::wstring(L"\0**\0pre\0post\0", 13), a.groups[6].buckets.at(L'*'));
  EXPECT_EQ(L" toFixedGroup ", a.groups[1].buckets.at(L't'));  // stored, never looked up
  EXPECT_TRUE(qmLangSyntax::ColorQuotes(0, kAlpha));
  EXPECT_EQ(5, qmLangSyntax::QuoteColors(0, kAlpha));
  EXPECT_FALSE(qmLangSyntax::ColorQuotes(1, kAlpha));
  // "Exclude Keywords = 1 6 99 x".
  EXPECT_TRUE(qmLangSyntax::KeywordsExcluded(kAlpha));
  EXPECT_TRUE(qmLangSyntax::ExcludeKeywords(kAlpha, 1));
  EXPECT_TRUE(qmLangSyntax::ExcludeKeywords(kAlpha, 6));
  // 5 is a real group that the key does not list. 99, in the next line, is listed but lies beyond
  // the seven groups, so it is dropped and the query stays false.
  EXPECT_FALSE(qmLangSyntax::ExcludeKeywords(kAlpha, 5));
  EXPECT_FALSE(qmLangSyntax::ExcludeKeywords(kAlpha, 99));
  // Comment characters of every language of a file, ascending, then the escape character.
  EXPECT_EQ(L"*/\\", W(qmLangSyntax::GetBlacklistChars(kAlpha)));
  EXPECT_EQ(3, qmLangSyntax::GetBlackListCharCount(kAlpha));
  // Twenty-seven characters fill the list completely. The string below is therefore built with an
  // explicit length and does not depend on a terminator after the last character. Ascending order
  // puts the capitals before 'a'.
  EXPECT_EQ(27, qmLangSyntax::GetBlackListCharCount(kMany));
  EXPECT_EQ(L"ABCDEFGHIJKLMNOPQRSTUVWXYZa",
            std::wstring(qmLangSyntax::GetBlacklistChars(kMany), qmLangSyntax::kCommentCharsMax));
}

// Nesting is checked by walking down one subgroup at a time. Each size is asserted before the
// element is used, because indexing an empty vector would be undefined.
TEST_F(LangSyntaxFixture, FunctionGroupsThreeLevelsAndAGroupLeftOpenStaysInItsFile) {
  std::vector<qmFunctionGroup> groups;
  ASSERT_TRUE(qmLangSyntax::GetFunctionGroups(kAlpha, groups));
  ASSERT_EQ(1u, groups.size());
  EXPECT_EQ("Functions", groups[0].name);
  ASSERT_EQ(1u, groups[0].regexes.size());
  EXPECT_EQ("^(fn^)", groups[0].regexes[0].findString);
  EXPECT_EQ("{", groups[0].regexes[0].blockStart);
  EXPECT_EQ("}", groups[0].regexes[0].blockEnd);
  ASSERT_EQ(1u, groups[0].subgroups.size());
  EXPECT_EQ("Inner", groups[0].subgroups[0].name);
  ASSERT_EQ(1u, groups[0].subgroups[0].subgroups.size());
  const qmFunctionGroup& deepest = groups[0].subgroups[0].subgroups[0];
  EXPECT_EQ("Deepest", deepest.name);
  EXPECT_EQ((std::vector<wxString>{"main", "init"}), deepest.excludes);

  // The vector still holds the tree of kAlpha here. The size of 1 afterwards shows that a
  // successful call replaces the contents and does not append to them.
  ASSERT_TRUE(qmLangSyntax::GetFunctionGroups(kLang3, groups));
  ASSERT_EQ(1u, groups.size());
  EXPECT_EQ("LeftOpen", groups[0].name);
  // Beta (next file) starts with no open group: "Top" is top level; the extra "TGEnd" and the
  // block start outside every group are ignored.
  ASSERT_TRUE(qmLangSyntax::GetFunctionGroups(kBeta, groups));
  ASSERT_EQ(1u, groups.size());
  EXPECT_EQ("Top", groups[0].name);
  ASSERT_EQ(1u, groups[0].regexes.size());
  EXPECT_EQ("sub", groups[0].regexes[0].findString);
  // The search string was taken but no block start belongs to it, as the one in the file stood
  // outside every group.
  EXPECT_EQ("", groups[0].regexes[0].blockStart);
  EXPECT_TRUE(groups[0].subgroups.empty());
}

TEST_F(LangSyntaxFixture, FlagsStringsAndTheOtherFiles) {
  const qmLangSyntax::qmWordfile& l3 = qmLangSyntax::wfInfo[kLang3];
  EXPECT_FALSE(qmLangSyntax::IsCaseSensitive(kLang3));
  EXPECT_TRUE(qmLangSyntax::NestComments(kLang3));
  EXPECT_TRUE(qmLangSyntax::SpellOnTheFlyEnabled(kLang3));
  EXPECT_EQ(0, l3.strings);  // "String Chars =" with two blanks
  EXPECT_EQ(0, l3.blockLen[2]);  // a close string without an open string
  EXPECT_EQ(L"; x", std::wstring(l3.lineComment));  // "Line Comment Num = 3"
  EXPECT_FALSE(qmLangSyntax::MultiLineStringEnabled(kLang3));  // Perl's default
  // The last argument chooses between the words as written and their lower-cased form, and the
  // bucket key has to match that choice: 'S' with false, 's' with true. Lower-casing turns both
  // words into "select", and the duplicate is kept.
  EXPECT_EQ(L" Select SELECT ", W(qmLangSyntax::GetWordStringArray(kLang3, 5, L'S', false)));
  EXPECT_EQ(L" select select ", W(qmLangSyntax::GetWordStringArray(kLang3, 5, L's', true)));
  EXPECT_EQ(0, qmLangSyntax::wfInfo[kHtml2].strings);  // Noquote
  EXPECT_EQ(1, qmLangSyntax::wfInfo[kHtml].strings);
  EXPECT_TRUE(qmLangSyntax::MultiLineStringEnabled(kTex));   // EnableMLS
  EXPECT_FALSE(qmLangSyntax::MultiLineStringEnabled(kBeta)); // DisableMLS
  EXPECT_TRUE(qmLangSyntax::MultiLineStringEnabled(kAlpha)); // C default
  EXPECT_FALSE(qmLangSyntax::MultiLineStringEnabled(kHtml)); // HTML default
  // A leading backslash is skipped when the bucket is chosen, so "\begin" is filed under 'b'. The
  // same goes for '<' in the next line, where "<table" is found under 't'. The stored words keep
  // these characters.
  EXPECT_EQ(L" \\begin \\end ", W(qmLangSyntax::GetWordStringArray(kTex, 5, L'b', false)));
  EXPECT_EQ(L" <table </tr ", W(qmLangSyntax::GetWordStringArray(kHtml, 5, L't', false)));
  // CR-only file in ISO-8859-1: the 4,097-byte line is cut after 4,096 bytes.
  EXPECT_EQ(L"!", W(qmLangSyntax::GetCommentString(kFrancais)));
  // The blanks around the word are added to the 4,096 characters that were kept, so the stored
  // text is 4,098 characters long.
  EXPECT_EQ(L" " + std::wstring(4096, L'k') + L" ", W(qmLangSyntax::GetWordStringArray(kFrancais, 5, L'k', false)));
  EXPECT_EQ(L" x ", W(qmLangSyntax::GetWordStringArray(kFrancais, 5, L'x', false)));
  EXPECT_EQ(L";", W(qmLangSyntax::GetCommentString(kBeforeNul)));
}

TEST_F(LangSyntaxFixture, WordMatchFindsListsPrefixesNumbersAndAttributes) {
  korThemes::Color fg, bg;
  // A value that no expected result has, so the 1 checked below must have been written by the
  // call.
  unsigned style = 9;
  EXPECT_TRUE(qmLangSyntax::WordMatch(nullptr, L"auto", 4, kAlpha, &fg, &bg, &style));
  EXPECT_EQ("#0000FF", fg.GetString());
  EXPECT_EQ("#00FF00", bg.GetString());
  EXPECT_EQ(1u, style);
  // The word is in the file but was stored in the bucket for 'a' along with the rest of its line,
  // and the lookup goes by the word's own first letter.
  EXPECT_FALSE(qmLangSyntax::WordMatch(nullptr, L"break", 5, kAlpha, &fg, &bg, &style));
  // Colour and style outputs may be null when the caller does not need them.
  EXPECT_TRUE(qmLangSyntax::WordMatch(nullptr, L"int", 3, kAlpha, &fg, nullptr, nullptr));
  EXPECT_EQ("#FF0000", fg.GetString());  // list 2 default colour
  // The word itself is in no list; it matches through the prefix entry "pre" stored after the "**"
  // marker.
  EXPECT_TRUE(qmLangSyntax::WordMatch(nullptr, L"prefixed", 8, kAlpha, &fg, nullptr, nullptr));
  // The first character decides whether text counts as a number, so "123abc" does and "abc123"
  // below does not.
  EXPECT_TRUE(qmLangSyntax::WordMatch(nullptr, L"123abc", 6, kAlpha, &fg, nullptr, nullptr));
  EXPECT_EQ("#FF0000", fg.GetString());  // numbers
  EXPECT_FALSE(qmLangSyntax::WordMatch(nullptr, L"abc123", 6, kAlpha, &fg, nullptr, nullptr));
  EXPECT_TRUE(qmLangSyntax::WordMatch(nullptr, L"select", 6, kLang3, nullptr, nullptr, nullptr));
  // The length given is 4, yet the character after the word decides: "href" followed by '='
  // matches and "href" followed by a blank does not. The caller must therefore pass a pointer into
  // text that can be read one character past the word.
  EXPECT_TRUE(qmLangSyntax::WordMatch(nullptr, L"href=x", 4, kHtml, nullptr, nullptr, nullptr));
  EXPECT_FALSE(qmLangSyntax::WordMatch(nullptr, L"href x", 4, kHtml, nullptr, nullptr, nullptr));
  // A marker colour that shows a failed match leaves the caller's output alone: 1, 2, 3 must still
  // read as #010203 afterwards.
  fg = korThemes::Color(1, 2, 3);
  EXPECT_FALSE(qmLangSyntax::WordMatch(nullptr, L"\x4e00", 1, kAlpha, &fg, nullptr, nullptr));
  EXPECT_EQ("#010203", fg.GetString());
}

TEST_F(LangSyntaxFixture, EveryQueryForValidAndInvalidIndices) {
  // The answer for an invalid index depends on this setting, so both values are tried: true within
  // the loop, false after it.
  qmLangSyntax::cfgDisableMLString = true;
  // One below the range, one past its end, and a large negative number whose lower 32 bits are all
  // zero. If an index were narrowed to 32 bits, that last one would turn into 0 and pass as a
  // valid language.
  const long long invalid[] = {-1, static_cast<long long>(qmLangSyntax::numLanguages), -(1LL << 40)};
  for (long long bad : invalid) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(qmLangSyntax::IsSyntaxFileType(bad));
    EXPECT_TRUE(qmLangSyntax::IsCaseSensitive(bad));
    EXPECT_FALSE(qmLangSyntax::IsInHTMLFamily(bad));
    EXPECT_FALSE(qmLangSyntax::IsHTML(bad));
    EXPECT_FALSE(qmLangSyntax::IsLaTex(bad));
    EXPECT_EQ(0, qmLangSyntax::GetSyntaxLangType(bad));
    EXPECT_EQ("", qmLangSyntax::GetLanguageName(bad));
    EXPECT_EQ("", qmLangSyntax::GetLangFileName(bad));
    EXPECT_EQ(nullptr, qmLangSyntax::GetCommentString(bad));
    // The outputs start out non-null and non-zero, so the checks below show that the call clears
    // them for an invalid index and does not just return.
    const wchar_t* p[4] = {L"x", L"x", L"x", L"x"};
    long long n[4] = {7, 7, 7, 7};
    qmLangSyntax::GetCommentString(bad, &p[0], &n[0], &p[1], &n[1], &p[2], &n[2], &p[3], &n[3]);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(nullptr, p[i]);
      EXPECT_EQ(0, n[i]);
    }
    qmCommentStruct cs;
    // Unlike the comment-string outputs above, the structure must come back unchanged when the
    // call returns false. The '@' makes a write visible.
    cs.escapeChar = L'@';
    EXPECT_FALSE(qmLangSyntax::PreLoadCommentStruct(bad, cs));
    EXPECT_EQ(L'@', cs.escapeChar);
    EXPECT_EQ(nullptr, qmLangSyntax::GetOpenCmntFoldString(bad));
    EXPECT_EQ(nullptr, qmLangSyntax::GetCloseCmntFoldString(bad));
    EXPECT_EQ(nullptr, qmLangSyntax::GetDelimiters(bad));
    EXPECT_EQ(nullptr, qmLangSyntax::GetMarkerStartChars(bad));
    EXPECT_EQ(nullptr, qmLangSyntax::GetMarkerStopChars(bad));
    EXPECT_EQ(nullptr, qmLangSyntax::GetFunctionString(0, bad));
    // Two empty groups go in and two must come out: a failed call leaves the caller's vector
    // alone.
    std::vector<qmFunctionGroup> groups(2);
    EXPECT_FALSE(qmLangSyntax::GetFunctionGroups(bad, groups));
    EXPECT_EQ(2u, groups.size());
    EXPECT_FALSE(qmLangSyntax::SpellOnTheFlyEnabled(bad));
    EXPECT_FALSE(qmLangSyntax::MultiLineStringEnabled(bad));  // "DisableMLString" on
    EXPECT_FALSE(qmLangSyntax::NestComments(bad));
    EXPECT_FALSE(qmLangSyntax::KeywordsExcluded(bad));
    EXPECT_FALSE(qmLangSyntax::ExcludeKeywords(bad, 1));
    EXPECT_FALSE(qmLangSyntax::ColorQuotes(0, bad));
    EXPECT_EQ(0, qmLangSyntax::QuoteColors(0, bad));
    EXPECT_EQ(nullptr, qmLangSyntax::GetBlacklistChars(bad));
    EXPECT_EQ(0, qmLangSyntax::GetBlackListCharCount(bad));
    EXPECT_EQ(nullptr, qmLangSyntax::GetWordStringArray(bad, 5, L'a', false));
    wchar_t open[128], close[128], out[128];
    // An invalid index falls back to the brace defaults of type 0, which are "{", "(" and "[".
    // Number 2 is the last of them, so number 3 ends the walk with false.
    EXPECT_TRUE(qmLangSyntax::GetConfigNextBrace(bad, 2, open, close));  // type 0's lists
    EXPECT_EQ(L"[", std::wstring(open));
    EXPECT_EQ(L"]", std::wstring(close));
    EXPECT_FALSE(qmLangSyntax::GetConfigNextBrace(bad, 3, open, close));
    // A failed indent query empties its output, which the 'z' makes visible.
    out[0] = L'z';
    EXPECT_FALSE(qmLangSyntax::GetConfigNextIndent(bad, 0, out, true, 0));
    EXPECT_EQ(0, out[0]);
    // For this count -1 is a case of its own with an answer of 25, while the other invalid indices
    // give 0.
    EXPECT_EQ(bad == -1 ? 25 : 0, qmLangSyntax::GetTotalSyntaxColorCount(bad));
    EXPECT_EQ("#000000", qmLangSyntax::GetFgColor(nullptr, bad, 0).GetString());
    EXPECT_EQ("#FFFFFF", qmLangSyntax::GetBgColor(nullptr, bad, 0).GetString());
    EXPECT_EQ(0u, qmLangSyntax::GetFontStyle(nullptr, bad, 0));
    EXPECT_FALSE(qmLangSyntax::WordMatch(nullptr, L"auto", 4, bad, nullptr, nullptr, nullptr));
  }
  // Put back by hand because the setting is static and SetUp does not reset it; later tests of
  // this suite expect false.
  qmLangSyntax::cfgDisableMLString = false;
  EXPECT_TRUE(qmLangSyntax::MultiLineStringEnabled(-1));
  // Valid language: the answers of the fixture's first language.
  EXPECT_TRUE(qmLangSyntax::IsSyntaxFileType(kAlpha));
  EXPECT_TRUE(qmLangSyntax::IsCaseSensitive(kAlpha));
  EXPECT_TRUE(qmLangSyntax::IsInHTMLFamily(kHtml6));
  EXPECT_TRUE(qmLangSyntax::IsHTML(kHtml6));
  EXPECT_TRUE(qmLangSyntax::IsLaTex(kTex));
  EXPECT_EQ(kAlpha, qmLangSyntax::LangToFileType("Alpha"));
  // Names are compared with case, and an empty name finds nothing.
  EXPECT_EQ(-1, qmLangSyntax::LangToFileType("alpha"));
  EXPECT_EQ(-1, qmLangSyntax::LangToFileType(""));
  const wchar_t *open = nullptr, *close = nullptr;
  long long openLen = 0, closeLen = 0;
  // Outputs that are not wanted can be null here, in this case the last four.
  qmLangSyntax::GetCommentString(kAlpha, &open, &openLen, &close, &closeLen, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(L"/*", W(open));
  EXPECT_EQ(2, openLen);
  EXPECT_EQ(L"*/", W(close));
  qmCommentStruct cs;
  // A depth left over from earlier scanning. Preloading has to reset this running state as well as
  // fill in the language's own strings.
  cs.commentDepth = 4;
  ASSERT_TRUE(qmLangSyntax::PreLoadCommentStruct(kAlpha, cs));
  EXPECT_EQ(0, cs.commentDepth);
  EXPECT_EQ(L"/*", std::wstring(cs.blockOn));
  EXPECT_EQ(2, cs.blockOffLength);
  EXPECT_EQ(L'\\', cs.escapeChar);
  EXPECT_FALSE(cs.precedingChars['b']);
  // Index 4 is the first column of the third pair, 10 to 12.
  EXPECT_EQ(10, cs.validColumns[4]);
  EXPECT_EQ(L'"', cs.quote1);
  EXPECT_EQ(nullptr, qmLangSyntax::GetFunctionString(6, kAlpha));
  EXPECT_EQ(nullptr, qmLangSyntax::GetMemberFindString(1));
  EXPECT_EQ(nullptr, qmLangSyntax::GetMemberFindString(40));
  // Word lookups answer just for the word lists. For kAlpha those are groups 5 and 6, so the fixed
  // group 4 and the index 7 past the end both give null.
  EXPECT_EQ(nullptr, qmLangSyntax::GetWordStringArray(kAlpha, 4, L'a', false));
  EXPECT_EQ(nullptr, qmLangSyntax::GetWordStringArray(kAlpha, 7, L'a', false));
  EXPECT_FALSE(qmLangSyntax::ColorQuotes(2, kAlpha));
  EXPECT_EQ(L"Normal Text", qmLangSyntax::GetDefaultColorName(0).ToStdWstring());
  // With five fixed groups in front, index 7 is the third word list.
  EXPECT_EQ(L"Word List 3", qmLangSyntax::GetDefaultColorName(7).ToStdWstring());
  EXPECT_EQ("#0000FF", qmLangSyntax::GetDefaultColor(12).GetString());
  // Set-up caches "DisableMLString", and the text control reads the same table.
  qmConfig::Init("", "");
  // The language table works from its own copy of this setting. Changing the configuration has no
  // effect until ClassInit or, later on, CfgUpdate copies it again.
  qmConfig::Instance()->disableMLString = true;
  qmLangSyntax::ClassInit();
  EXPECT_TRUE(qmLangSyntax::cfgDisableMLString);
  qmConfig::Instance()->disableMLString = false;
  qmLangSyntax::CfgUpdate();
  EXPECT_FALSE(qmLangSyntax::cfgDisableMLString);
  qmConfig::Cleanup();
  qmConfig::RemoveSessionTempDir();
  EXPECT_EQ(kCount, qmWordFiles().NumLanguages());
  EXPECT_EQ(kFrancais, qmWordFiles().LangOfType(1));
  EXPECT_TRUE(qmWordFiles().MultiLangSyntax(13));
  qmSetWordFiles(nullptr);
}

// Both queries take a running number, and callers count up from 0 until the answer is false. A
// language without its own list of a kind walks the defaults of its type.
TEST_F(LangSyntaxFixture, BraceAndIndentListsWalkTypeDefaultsAndOwnLists) {
  wchar_t open[128], close[128], out[128];
  struct BraceRow {
    long long lang;
    int n;
    bool ok;
    const wchar_t* open;
    const wchar_t* close;
  } braces[] = {
      {kAlpha, 0, true, L"{", L"}"},      // the empty quoted string is skipped
      {kAlpha, 1, true, L"begin", L"end"},
      {kAlpha, 2, false, nullptr, nullptr},
      {kLang3, 2, true, L"[", L"]"},       // Perl's defaults
      {kHtml, 3, true, L"<", L">"},
      {kAfterMark, 0, true, L"{", L"}"},  // type 0
  };
  for (const BraceRow& r : braces) {
    // Packs the row into one number for the failure message: kHtml, index 3, with number 3 gives
    // 33.
    SCOPED_TRACE(r.lang * 10 + r.n);
    EXPECT_EQ(r.ok, qmLangSyntax::GetConfigNextBrace(r.lang, r.n, open, close));
    // The buffers are compared only after a successful call; otherwise they may still hold the
    // strings of the row before.
    if (r.ok) {
      EXPECT_EQ(r.open, std::wstring(open));
      EXPECT_EQ(r.close, std::wstring(close));
    }
  }
  // The kind selects the list: 0 for folds, 1 for comment folds, 2 for ignored folds and 3 for
  // indents, with `open` choosing the opening or the closing side. Kind 4 does not exist and gives
  // false.
  struct IndentRow {
    long long lang;
    int n;
    bool open;
    int kind;
    const wchar_t* want;  // null: false
  } indents[] = {
      {kAlpha, 0, true, 0, L"{"},   {kAlpha, 0, false, 0, L"}"}, {kAlpha, 1, true, 0, nullptr},
      {kAlpha, 0, true, 3, L"{"},   {kHtml, 0, false, 0, L"</"}, {kHtml, 0, true, 3, nullptr},
      {kAlpha, 0, true, 1, nullptr}, {kAlpha, 0, true, 2, nullptr}, {kAlpha, 0, true, 4, nullptr},
  };
  for (const IndentRow& r : indents) {
    SCOPED_TRACE(r.lang * 100 + r.kind * 10 + r.n);
    EXPECT_EQ(r.want != nullptr, qmLangSyntax::GetConfigNextIndent(r.lang, r.n, out, r.open, r.kind));
    // A row without a wanted string also checks that the output was emptied, since the buffer
    // would otherwise keep the previous row's text.
    EXPECT_EQ(r.want ? r.want : L"", std::wstring(out));
  }
}

// Own lists of a language: lower-casing, the 127-character cut, empty strings skipped.
TEST(LangSyntaxLists, OwnListsAreCutLowerCasedAndSkipEmptyStrings) {
  const wxString dir = TempFolder("wordfile-lists");
  const std::string longWord(200, 'Q');
  wxFile f(dir + "/lists.qmw", wxFile::write);
  // The open list has an empty string in the middle and the close list does not. Since empty
  // strings are skipped and not counted, number 0 still pairs "begin" with "end" and number 1
  // pairs the two long words.
  f.Write("/L1\"Lists\" Nocase\n/Open Brace Strings = \"BEGIN\" \"\" \"" + longWord +
          "\"\n/Close Brace Strings = \"END\" \"" + longWord + "\"\n" +
          "/Indent Strings = \"\" \"Then\"\n/Unindent Strings = \"End If\"\n" +
          "/Open Fold Strings = \"#Region\"\n/Close Fold Strings = \"#End\"\n" +
          "/Open Comment Fold Strings = \"/*\"\n/Close Comment Fold Strings = \"*/\"\n" +
          "/Ignore Fold Strings = \"#IGNORE\"\n/L2\"Sensitive\" VB_LANG\n/Indent Strings = \"Then\"\n" +
          "/Open Fold Strings = \"Sub\"\n/Close Fold Strings = \"End Sub\"\n");
  f.Close();
  qmLangSyntax::LoadWordFiles(dir);
  ASSERT_EQ(2u, qmLangSyntax::numLanguages);
  wchar_t open[128], close[128], out[128];
  ASSERT_TRUE(qmLangSyntax::GetConfigNextBrace(0, 0, open, close));
  EXPECT_EQ(L"begin", std::wstring(open));
  EXPECT_EQ(L"end", std::wstring(close));
  ASSERT_TRUE(qmLangSyntax::GetConfigNextBrace(0, 1, open, close));
  // The buffers hold 128 characters, so 127 of the 200 are kept and the terminator fits.
  EXPECT_EQ(std::wstring(127, L'q'), std::wstring(open));
  EXPECT_EQ(std::wstring(127, L'q'), std::wstring(close));
  // Indent strings come back in lower case for both languages, while fold strings keep their case
  // in the case-sensitive one: "then" but "Sub". Setting its own indent list also switches off the
  // second language's default unindents, although its type has some.
  struct Row {
    long long lang;
    int n;
    bool open;
    int kind;
    const wchar_t* want;
  } rows[] = {
      {0, 0, true, 3, L"then"},     {0, 1, true, 3, nullptr},   {0, 0, false, 3, L"end if"},
      {0, 0, true, 0, L"#region"},  {0, 0, false, 0, L"#end"},  {0, 0, true, 1, L"/*"},
      {0, 0, false, 1, L"*/"},      {0, 0, true, 2, L"#ignore"},
      {1, 0, true, 3, L"then"},     {1, 0, false, 3, nullptr},  // own indent list, no unindents
      {1, 0, true, 0, L"Sub"},      {1, 0, false, 0, L"End Sub"},  // case kept: case-sensitive
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.lang * 100 + r.kind * 10 + r.n);
    EXPECT_EQ(r.want != nullptr, qmLangSyntax::GetConfigNextIndent(r.lang, r.n, out, r.open, r.kind));
    EXPECT_EQ(r.want ? r.want : L"", std::wstring(out));
  }
}

// The type table against the rows of the language-type description.
TEST(LangSyntaxTypes, TypeTableMatchesTheLanguageTypeRows) {
  // The position in this array is the type number. Type 0 is the one without a marker, used for
  // languages that name no type.
  const char* markers[32] = {nullptr,       "C_LANG",       "COBOL_LANG",  "FORTRAN_LANG",  "PASCAL_LANG",
                             "PERL_LANG",   "PLB_LANG",     "VB_LANG",     "VBSCRIPT_LANG", "ASP_LANG",
                             "CSHARP_LANG", "CSS_LANG",     "LATEX_LANG",  "HTML_LANG",     "HTML1_LANG",
                             "HTML2_LANG",  "HTML3_LANG",   "HTML4_LANG",  "JAVA_LANG",     "JSCRIPT_LANG",
                             "ECMA_LANG",   "PHP_LANG",     "PYTHON_LANG", "XML_LANG",      "XSL_LANG",
                             "MATLAB_LANG", "MASM_LANG",    "AASM_LANG",   "NASM_LANG",     "PUREBASIC_LANG",
                             "SQL_LANG",    "USER_LANG"};
  const std::set<int> html = {9, 13, 14, 15, 16, 17, 19, 21, 23, 24};
  const std::set<int> mlsOff = {2, 3, 4, 5, 11, 13, 14, 15, 16, 17, 20, 21, 23, 24, 25};
  auto in = [](std::initializer_list<int> l, int t) { return std::find(l.begin(), l.end(), t) != l.end(); };
  // The two lists are not pairs by position: the third opener is "Select Case" and the third
  // closer "Else". "Else" and "ElseIf" stand in both, as they end one block and begin the next.
  const std::wstring basicOpen = L"\"If\" \"For\" \"Select Case\" \"Else\" \"ElseIf\" \"Do While\"";
  const std::wstring basicClose = L"\"End If\" \"Next\" \"Else\" \"ElseIf\" \"End Select\" \"Loop\"";
  for (int t = 0; t < 32; ++t) {
    SCOPED_TRACE(t);
    const qmLangTypeInfo& i = qmLangSyntax::langTypes[t];
    EXPECT_STREQ(markers[t], i.marker);
    EXPECT_EQ(html.count(t) == 1, i.htmlFamily);
    EXPECT_EQ(mlsOff.count(t) == 1, i.multiLineStringsOff);
    // These stay empty when no branch below applies, so a type such as 6 or 20 is expected to have
    // no lists at all.
    std::wstring bo, bc, fo, fc, io, ic;
    if (in({0, 1, 4, 5, 10, 11, 12, 18, 21, 22}, t)) bo = L"\"{\" \"(\" \"[\"", bc = L"\"}\" \")\" \"]\"";
    else if (in({2, 3, 7, 25}, t)) bo = L"\"(\" \"[\"", bc = L"\")\" \"]\"";
    else if (t == 8) bo = L"\"(\" \"[\" \"<\"", bc = L"\")\" \"]\" \">\"";
    else if (in({9, 13, 14, 15, 16, 17, 19, 23, 24}, t)) bo = L"\"{\" \"(\" \"[\" \"<\"", bc = L"\"}\" \")\" \"]\" \">\"";
    if (in({1, 5, 18, 19, 21}, t)) fo = L"\"{\"", fc = L"\"}\"";
    else if (in({7, 8, 9}, t)) fo = basicOpen, fc = basicClose;
    else if (t == 10) fo = L"\"{\" \"#region\"", fc = L"\"}\" \"#endregion\"";
    else if (in({13, 14, 15, 16, 17, 24}, t)) fo = L"\"<\"", fc = L"\"</\"";
    else if (t == 23) fo = L"\"<\"", fc = L"\"</\" \"/>\"";
    // Indents differ from folds in places. Type 10 folds on "#region" but indents on braces alone,
    // and type 19 indents on "else" but folds on braces alone.
    if (in({1, 5, 10, 18, 21}, t)) io = L"\"{\"", ic = L"\"}\"";
    else if (in({7, 8, 9}, t)) io = basicOpen, ic = basicClose;
    else if (t == 19) io = L"\"{\" \"else\"", ic = L"\"}\" \"else\"";
    // Building a string from each field means that a type without a list must hold an empty string
    // here, not a null pointer.
    EXPECT_EQ(bo, std::wstring(i.openBraces));
    EXPECT_EQ(bc, std::wstring(i.closeBraces));
    EXPECT_EQ(fo, std::wstring(i.openFolds));
    EXPECT_EQ(fc, std::wstring(i.closeFolds));
    EXPECT_EQ(io, std::wstring(i.indents));
    EXPECT_EQ(ic, std::wstring(i.unindents));
  }
}

// Files of the folder that are not under their names yet, given by their bytes and the
// modification time they will have, load as if the folder listed them: same order, paths,
// sizes (cut at the reader's limit), times, reports; a name the folder holds is read from it.
TEST_F(LangSyntaxFixture, FilesNotYetUnderTheirNamesLoadAsTheFolderWouldListThem) {
  const wxString copy = TempFolder("wordfile-unplaced");
  // The -p option keeps the modification times, so the copies look like the originals to the
  // loader. All loads compared below use this folder, because the dump contains full paths as well
  // as times.
  ASSERT_EQ(0, std::system(("cp -pr '" + dir_.utf8_string() + "'/* '" + copy.utf8_string() + "'/").c_str()));
  wxArrayString listed;
  ASSERT_TRUE(qmListFolderFiles(copy, "qmw", listed));
  ASSERT_GE(listed.size(), 8u);
  // Joins the table and the reports into one text, so a single comparison covers both. The
  // reporter is local to the call and each load starts with an empty list.
  const auto load = [](const wxString& dir, const std::vector<qmLangSyntax::FileBytes>& unplaced) {
    Reports reports;
    qmLangSyntax::LoadWordFiles(dir, unplaced);
    std::string all = LangSyntaxDump();
    for (const wxString& m : reports.messages) all += "\n" + m.utf8_string();
    return all;
  };
  const std::string fromFolder = load(copy, {});
  // Every other file, the first (empty, reported) and the last ones among them, leaves the
  // folder and is given by its bytes, last first.
  std::vector<std::string> bytes;
  std::vector<qmLangSyntax::FileBytes> unplaced;
  // The entries of `unplaced` point into these strings. If the vector grew and moved them, short
  // strings that store their characters inside the object would leave dangling pointers, so the
  // full capacity is reserved up front.
  bytes.reserve(listed.size());
  for (size_t i = 0; i < listed.size(); i += 2) {
    const std::string path = listed[i].utf8_string();
    std::ifstream in(path, std::ios::binary);
    bytes.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    struct stat st {};
    // The time has to be read before the file is removed. It is passed on in nanoseconds: 5
    // seconds and 7 nanoseconds become 5000000007.
    ASSERT_EQ(0, ::stat(path.c_str(), &st));
    ASSERT_EQ(0, ::unlink(path.c_str()));
    // Inserting at the front hands the files over in reverse order, so the equal dumps below show
    // that the loader sorts them in among the folder's own files.
    unplaced.insert(unplaced.begin(), {listed[i], bytes.back().data(), bytes.back().size(),
                                       static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec});
  }
  EXPECT_EQ(fromFolder, load(copy, unplaced));
  // A folder named with a final separator, and paths made by adding "/" and the name to it.
  std::vector<qmLangSyntax::FileBytes> doubled = unplaced;
  // The folder is passed with a final "/" and another one is added before the name, hence two. The
  // dump must still equal the first one, which has single separators in its paths.
  for (qmLangSyntax::FileBytes& f : doubled) f.path = copy + "//" + f.path.AfterLast('/');
  EXPECT_EQ(fromFolder, load(copy + "/", doubled));
  // Makes sure the comparisons above mean something: without the bytes, the missing files do
  // change the dump.
  EXPECT_NE(fromFolder, load(copy, {}));
  // A name that the folder holds meanwhile is the folder's file.
  const wxString taken = listed[2];
  // The temporary file object is destroyed at the end of the statement, so the file is closed
  // before the load reads it.
  wxFile(taken, wxFile::write).Write(wxString("/L1\"Taken\"\n"));
  load(copy, unplaced);
  std::vector<std::wstring> fromTaken;
  for (const qmLangSyntax::qmWordfile& l : qmLangSyntax::wfInfo)
    if (l.path == taken.ToStdWstring()) fromTaken.push_back(l.name);
  // Exactly one language from that path: the bytes neither win over the folder's file nor get
  // loaded in addition to it.
  EXPECT_EQ(std::vector<std::wstring>{L"Taken"}, fromTaken);
}

// Every built-in word file loads without a report, in its slot and with its name.
TEST(LangSyntaxBuiltins, AllBuiltinWordFilesLoadInTheirSlots) {
  const wxString dir = TempFolder("wordfile-builtins");
  // The list of built-in files ends with an entry whose name is null.
  for (const kor::EmbeddedFile* f = qmBuiltinWordFiles(); f->name; ++f) {
    wxFile out(dir + "/" + f->name, wxFile::write);
    out.Write(f->data, f->size);
  }
  Reports reports;
  qmLangSyntax::LoadWordFiles(dir);
  EXPECT_TRUE(reports.messages.empty());
  // The rows are in file-name order. With one language per file, the row number is also the
  // language's slot in the table.
  struct Row {
    const char* file;
    const wchar_t* name;
    long long type;
  } rows[18] = {
      {"applescript.qmw", L"AppleScript", 0},   {"bash.qmw", L"Bash", 0},
      {"c_cplusplus.qmw", L"C/C++", 1},         {"csharp.qmw", L"C#", 10},
      {"css.qmw", L"CSS 1.0-2.1", 11},          {"html.qmw", L"HTML", 13},
      {"java.qmw", L"Java", 18},                {"javascript.qmw", L"JavaScript", 19},
      {"mysql.qmw", L"MySQL 5.1", 30},          {"objective_c.qmw", L"Objective-C/C++", 0},
      {"perl.qmw", L"Perl", 5},                 {"php.qmw", L"PHP", 21},
      {"python.qmw", L"Python", 22},            {"ruby.qmw", L"Ruby", 0},
      {"vbscript.qmw", L"VBScript ASP", 9},     {"visualbasic.qmw", L"Visual Basic", 7},
      {"xml.qmw", L"XML", 23},                  {"xsl.qmw", L"XSL", 24},
  };
  ASSERT_EQ(18u, qmLangSyntax::numLanguages);
  for (int i = 0; i < 18; ++i) {
    SCOPED_TRACE(rows[i].file);
    EXPECT_EQ(std::wstring(rows[i].name), qmLangSyntax::GetLanguageName(i).ToStdWstring());
    EXPECT_EQ(dir + "/" + rows[i].file, qmLangSyntax::GetLangFileName(i));
    EXPECT_EQ(rows[i].type, qmLangSyntax::GetSyntaxLangType(i));
    // More than the five fixed colour groups, so every built-in language brings at least one word
    // list.
    EXPECT_GT(qmLangSyntax::GetTotalSyntaxColorCount(i), 5);
  }
}

// A reload swaps the table in only after the hook has stopped the worker reading it.
TEST(LangSyntaxReload, ReloadsWhileAWorkerReadsThroughTheHook) {
  const wxString dir = TempFolder("wordfile-reload");
  for (const kor::EmbeddedFile* f = qmBuiltinWordFiles(); f->name; ++f) {
    wxFile out(dir + "/" + f->name, wxFile::write);
    out.Write(f->data, f->size);
  }
  // This first load runs before the worker installs its hook, so it is not counted and the number
  // of stops below equals the number of reloads.
  qmLangSyntax::LoadWordFiles(dir);
  LangSyntaxReloadWorker worker;
  // Every reload must call the hook. It joins the running thread, and assigning a new thread over
  // one that is still joinable would end the program.
  worker.Run(dir, 1000);
  EXPECT_EQ(1000, worker.stops);
  EXPECT_EQ(18u, qmLangSyntax::numLanguages);
  // Without this the test could pass even if the worker never got to read the table.
  EXPECT_GT(worker.reads.load(), 0);
}

TEST(LangSyntaxFolders, MissingOrEmptyFolderLeavesAnEmptyTableWithoutAReport) {
  Reports reports;
  qmLangSyntax::LoadWordFiles(TempFolder("wordfile-empty"));
  EXPECT_EQ(0u, qmLangSyntax::numLanguages);
  // This folder is never created, unlike the empty one above. Both must replace the table with an
  // empty one, whatever earlier tests had loaded.
  qmLangSyntax::LoadWordFiles(wxString(std::getenv("HOME")) + "/no-such-folder");
  EXPECT_EQ(0u, qmLangSyntax::numLanguages);
  EXPECT_TRUE(reports.messages.empty());
}

}  // namespace

namespace {

// Start-up, a project with its own word files, and a save inside the word-file folder.
TEST(LangSyntaxFolders, StandardAndProjectFoldersAndASavedWordFile) {
  const wxString standard = TempFolder("wordfile-standard");
  const wxString project = TempFolder("wordfile-project");
  wxFile(standard + "/a.qmw", wxFile::write).Write(wxString("/L1\"Standard\"\n"));
  wxFile(project + "/p.qmw", wxFile::write).Write(wxString("/L1\"Project\"\n"));
  qmConfig::Init("", "");
  qmConfig* config = qmConfig::Instance();
  // Set before the standard load, and used again further down to decide whether a saved file
  // belongs to the word-file folder.
  config->languageFileDir = standard;
  qmLoadStandardWordFiles(*config);
  EXPECT_EQ("Standard", qmLangSyntax::GetLanguageName(0));
  qmLoadProjectWordFiles(project);
  EXPECT_EQ("Project", qmLangSyntax::GetLanguageName(0));
  // A save outside the configured folder returns false and reloads nothing, even though this very
  // file is the source of the current table.
  EXPECT_FALSE(qmWordFileDocumentSaved(*config, project + "/p.qmw"));
  EXPECT_EQ("Project", qmLangSyntax::GetLanguageName(0));
  wxFile(standard + "/b.qmw", wxFile::write).Write(wxString("/L1\"Saved\"\n"));
  // The path takes a detour through the parent folder, so it must be recognised as lying in the
  // word-file folder by where it leads and not by its spelling.
  EXPECT_TRUE(qmWordFileDocumentSaved(*config, standard + "/../" + standard.AfterLast('/') + "/b.qmw"));
  // The save reloads the whole standard folder in place of the project's table: a.qmw gives index
  // 0 and the new b.qmw index 1.
  EXPECT_EQ(2u, qmLangSyntax::numLanguages);
  EXPECT_EQ("Saved", qmLangSyntax::GetLanguageName(1));
  qmConfig::Cleanup();
  qmConfig::RemoveSessionTempDir();
}

}  // namespace

namespace {

// Loads one word-file text as the only file of a folder.
void LoadText(const std::string& text) {
  const wxString dir = TempFolder("wordfile-one");
  wxFile f(dir + "/one.qmw", wxFile::write);
  f.Write(text.data(), text.size());
  // The object lives until the end of the function, so the file is closed explicitly before it is
  // loaded.
  f.Close();
  qmLangSyntax::LoadWordFiles(dir);
}

// Values cut short by the end of their line set what they have, or nothing; function-group
// keys outside a group or before a search are ignored.
TEST(LangSyntaxReader, ValuesCutShortByTheLineEnd) {
  using L = const qmLangSyntax::qmWordfile&;
  struct Row {
    const char* name;
    // Many texts set a value on the "/L1" line and then cut the same key short on the next. This
    // tells apart keys that keep the earlier value (a line comment "#" survives a count of 0),
    // keys that clear it (the escape character becomes 0) and keys that fall back to defaults (the
    // string characters).
    std::string text;
    // Examples of the results: "5ab" asks for five characters but the line has two, so "ab" is
    // stored; the columns "[3-" become the pair 3, 3; in "[~^]^^0-3]" the caret makes the bracket
    // and the second caret plain characters, and the range then covers 0, 1 and 2.
    std::function<bool(L)> check;
  } rows[] = {
      {"string chars at the line end", "/L1 String Chars =\n/String Chars = ",
       [](L l) { return l.strings == 1 && l.quote1 == L'\'' && l.quote2 == L'"'; }},
      {"string chars with one character", "/L1\n/String Chars = #",
       [](L l) { return l.strings == 1 && l.quote1 == L'#' && l.quote2 == 0; }},
      {"escape char at the line end", "/L1 Escape Char = \\\n/Escape Char = ", [](L l) { return l.escape == 0; }},
      {"block comment at the line end", "/L1\n/Block Comment On = ",
       [](L l) { return l.blockLen[0] == 0 && l.blockOn[0] == 0; }},
      {"block comment cut at 19", "/L1\n/Block Comment On = " + std::string(30, 'x'),
       [](L l) { return l.blockLen[0] == 19 && std::wstring(l.blockOn) == std::wstring(19, L'x'); }},
      {"line comment cut at 5", "/L1\n/Line Comment = 1234567", [](L l) { return std::wstring(l.lineComment) == L"12345"; }},
      {"line comment num longer than its line", "/L1\n/Line Comment Num = 5ab",
       [](L l) { return std::wstring(l.lineComment) == L"ab"; }},
      {"line comment num above 9 counts 5", "/L1\n/Line Comment Num = A123456",
       [](L l) { return std::wstring(l.lineComment) == L"12345"; }},
      {"line comment num 0 sets nothing", "/L1 Line Comment = #\n/Line Comment Num = 0ab",
       [](L l) { return std::wstring(l.lineComment) == L"#"; }},
      {"line comment num at the line end", "/L1 Line Comment = #\n/Line Comment Num = ",
       [](L l) { return std::wstring(l.lineComment) == L"#"; }},
      {"preceding chars without a closing bracket", "/L1\n/Line Comment Preceding Chars = [~a-",
       [](L l) { return l.preceding[int('a')] && l.preceding[int('b')]; }},
      {"escaped bracket and caret, a range", "/L1\n/Line Comment Preceding Chars = [~^]^^0-3]",
       [](L l) { return !l.preceding[int(']')] && !l.preceding[int('^')] && !l.preceding[int('2')] && l.preceding[int('3')]; }},
      {"a range up to the bracket ends the list", "/L1\n/Line Comment Preceding Chars = [~A-]z]",
       [](L l) { return !l.preceding[int('A')] && !l.preceding[int('\\')] && l.preceding[int(']')] && l.preceding[int('z')]; }},
      {"valid columns without a closing bracket", "/L1\n/Line Comment Valid Columns = [3-",
       [](L l) { return l.validColumns[0] == 3 && l.validColumns[1] == 3 && l.validColumns[2] == 0; }},
      {"more than five column ranges", "/L1\n/Line Comment Valid Columns = [1,2,3,4,5,6]",
       [](L l) { return l.validColumns[8] == 5 && l.validColumns[9] == 5; }},
      {"function string without a closing quote", "/L1\n/Function String = \"abc",
       [](L l) { return l.functionStrings[0].empty(); }},
      {"function string of 300 characters", "/L1\n/Function String = \"" + std::string(300, 'f') + "\"",
       [](L l) { return l.functionStrings[0].empty(); }},
      {"marker characters with an odd count", "/L1\n/Marker Characters = \"<>(\"",
       [](L l) { return std::wstring(l.markerStart) == L"<" && std::wstring(l.markerStop) == L">"; }},
      {"extensions cut at 97", "/L1\n/File Extensions = " + std::string(120, 'E'),
       [](L l) { return std::wcslen(l.extensions) == 99 && l.extensions[98] == L' ' && l.extensions[2] == L'e'; }},
      {"a key name cut by the line end", "/L1\n/Block Comment O", [](L l) { return l.blockLen[0] == 0; }},
      {"group end with nothing open", "/L1\n/TGEnd\n/TGBegin \"G\"\n/TGFindStr = \"f\"",
       [](L l) { return l.functionGroups.size() == 1 && l.functionGroups[0].regexes.size() == 1; }},
      {"block start before any search", "/L1\n/TGBegin \"G\"\n/TGFindBStart = \"{\"\n/TGFindBEnd = \"}\"\n/TGEnd",
       [](L l) { return l.functionGroups.size() == 1 && l.functionGroups[0].regexes.empty(); }},
      {"search outside every group", "/L1\n/TGFindStr = \"f\"\n/TGExcludes = \"x\"",
       [](L l) { return l.functionGroups.empty(); }},
      {"group key alone on its line", "/L1\n/TGBegin", [](L l) { return l.functionGroups.size() == 1; }},
  };
  for (const Row& r : rows) {
    LoadText(r.text);
    // Stops at the first text that does not give exactly one language, because the check below
    // reads entry 0. A failed check, by contrast, lets the remaining rows run.
    ASSERT_EQ(1u, qmLangSyntax::numLanguages) << r.name;
    EXPECT_TRUE(r.check(qmLangSyntax::wfInfo[0])) << r.name;
  }
}

}  // namespace
