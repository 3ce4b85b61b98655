// The wide-character matcher: compile messages, matching, tags, replacement texts, and a run
// against grep over generated names.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "QmTest.h"
#include "wxRESearch.h"

namespace {

// Compiles and runs one pattern over one text: "error:<message>", "no", or "begin-end".
std::string RunRePattern(const wxString& pattern, bool caseSensitive, bool posix, const wxString& text) {
  // A new matcher for each call keeps the rows independent. The empty-pattern row can expect "No
  // previous regular expression" only because nothing was compiled before it.
  wxRESearch re;
  // Compile returns null on success and a message on failure, so a non-null pointer ends the run
  // before Execute.
  if (const wchar_t* message = re.Compile(pattern.wc_str(), static_cast<int>(pattern.length()), caseSensitive, posix))
    return "error:" + wxString(message).ToStdString(wxConvUTF8);
  wxCharIndex ci(&text);
  if (!re.Execute(ci, 0, static_cast<int>(text.length()))) return "no";
  // Slot 0 is the whole match and its end is exclusive: "abc" found in "xABC" begins at 1 and ends
  // at 4, giving "1-4". An empty match still counts as one, so "$" over "abc" gives "3-3" and not
  // "no".
  return std::to_string(re.bopat[0]) + "-" + std::to_string(re.eopat[0]);
}

wxString RepeatText(const wxString& s, int n) {
  wxString out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace

TEST(RESearch, Table) {
  // Nine tags is the most a pattern may hold. Both strings match on their own below, and the rows
  // that append a tenth tag expect the "Too many" message.
  const wxString nineTags = RepeatText("\\(a\\)", 9);
  const wxString nineTagsPosix = RepeatText("(a)", 9);
  const struct {
    wxString pattern;
    bool caseSensitive;
    // Chooses which parentheses make a tag. When false, "\(a\)" is a tag and "(a)" is literal
    // text, so "(a)" over "x(a)" gives "1-4"; when true the roles swap. The wording of the
    // parenthesis messages follows the same choice.
    bool posix;
    wxString text;
    std::string expected;
  } rows[] = {
      // case-blind letters and exact-case escapes
      {L"abc", false, false, L"xABC", "1-4"},
      {L"\\A", false, false, L"a", "no"},
      {L"\\A", false, false, L"A", "0-1"},
      {L"abc", true, false, L"ABC", "no"},
      // classes
      {L"[a-c]", false, false, L"B", "0-1"},
      {L"[^a]", false, false, L"A", "no"},
      {L"[^a]", false, false, L"b", "0-1"},
      {L"[^a]", true, false, L"a\u0161", "1-2"},   // U+0161 is 'a' + 256: admitted by the complement
      {L"[A]", true, false, L"\u0141", "no"},       // U+0141 is 'A' + 256: not a member
      {L"[c]", true, false, L"\u0163", "no"},
      {L"[c]", false, false, L"\u0163", "no"},
      {L"[^a]", false, false, L"\u0163", "0-1"},
      {L"[\u0163]", true, false, L"c\u0163", "1-2"},
      {L"[\u0100-\u0200]", true, false, L"a\u0163", "1-2"},
      {L"[^\u0100-\u0200]", true, false, L"\u0163a", "1-2"},
      {L"[]a]", true, false, L"x]", "1-2"},
      {L"[-a]", true, false, L"x-", "1-2"},
      {L"[\\t]", true, false, L"x\t", "1-2"},
      {L"x[^a]", true, false, L"x", "no"},          // nothing past the end
      {L"\u0163", false, false, L"\u0162\u0163", "1-2"},
      // anchors and literals
      {L"x$", true, false, L"ax", "1-2"},
      {L"x$", true, false, L"xa", "no"},
      {L"$y", true, false, L"a$y", "1-3"},
      {L"a^", true, false, L"a^", "0-2"},
      {L"^b", true, false, L"ab", "no"},
      {L"$", true, false, L"abc", "3-3"},
      // closures
      {L"a**", true, false, L"baaa", "0-0"},
      {L"ba**", true, false, L"baaa", "0-4"},
      {L"ab+", true, false, L"abbbc", "0-4"},
      {L"ab+", true, false, L"ac", "no"},
      {L"a.*c", true, false, L"abcbc", "0-5"},
      {L"\\n", true, false, L"a\nb", "1-2"},
      // tags and references
      {L"\\(a\\)\\1", true, false, L"baa", "1-3"},
      {L"\\(a\\)\\1", true, false, L"ab", "no"},
      {L"(a)\\1", true, true, L"aa", "0-2"},
      {L"(a)", true, false, L"x(a)", "1-4"},
      {L"\\(a\\)", true, true, L"(a)", "0-3"},
      {nineTags, true, false, RepeatText("a", 9), "0-9"},
      {nineTagsPosix, true, true, RepeatText("a", 9), "0-9"},
      // word boundaries; letters beyond ASCII are word characters
      {L"\\<abc", true, false, L"abc", "0-3"},
      {L"\\<b", true, false, L"ab", "no"},
      {L"\\<b", true, false, L"a b", "2-3"},
      {L"\\<\u00e9", true, false, L"caf\u00e9", "no"},
      {L"\\<\u00e9", true, false, L"x \u00e9", "2-3"},
      {L"f\\>", true, false, L"caf\u00e9", "no"},
      {L"\u00e9\\>", true, false, L"caf\u00e9 x", "3-4"},
      // every message
      {L"", true, false, L"a", "error:No previous regular expression"},
      {RepeatText("a", 1100), true, false, L"a", "error:Pattern too long"},
      {RepeatText("a", 80), false, false, L"a", "error:Pattern too long"},
      {L"*a", true, false, L"a", "error:Empty closure"},
      {L"+a", true, false, L"a", "error:Empty closure"},
      {L"^*", true, false, L"a", "error:Illegal closure"},
      {L"\\(a\\)*", true, false, L"a", "error:Illegal closure"},
      {L"\\<*", true, false, L"a", "error:Illegal closure"},
      {L"\\(a\\)\\1*", true, false, L"a", "error:Illegal closure"},
      {L"[abc", true, false, L"a", "error:Missing ]"},
      {nineTags + L"\\(a\\)", true, false, L"a", "error:Too many \\(\\) pairs"},
      {nineTagsPosix + L"(a)", true, true, L"a", "error:Too many () pairs"},
      {L"\\(\\)", true, false, L"a", "error:Null pattern inside \\(\\)"},
      {L"()", true, true, L"a", "error:Null pattern inside ()"},
      {L"a\\)", true, false, L"a", "error:Unmatched \\)"},
      {L"a)", true, true, L"a", "error:Unmatched )"},
      {L"\\(a", true, false, L"a", "error:Unmatched \\("},
      {L"(a", true, true, L"a", "error:Unmatched ("},
      {L"\\(a\\)\\2", true, false, L"a", "error:Undetermined reference"},
      {L"\\(a\\1\\)", true, false, L"a", "error:Cyclical reference"},
      {L"\\<\\>", true, false, L"a", "error:Null pattern inside \\<\\>"},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every failing row, with its
  // pattern and text.
  for (const auto& row : rows)
    EXPECT_EQ(RunRePattern(row.pattern, row.caseSensitive, row.posix, row.text), row.expected)
        << row.pattern.ToStdString(wxConvUTF8) << " over " << row.text.ToStdString(wxConvUTF8);
}

// One matcher is reused throughout, because the result of an empty pattern depends on what was
// compiled before it. The order of the calls is therefore part of the test.
TEST(RESearch, EmptyPatternKeepsOrRefuses) {
  wxRESearch re;
  const wxString text = "xyz";
  wxCharIndex ci(&text);
  ASSERT_EQ(re.Compile(L"y", 1, true, false), nullptr);
  EXPECT_EQ(re.Compile(L"", 0, true, false), nullptr);
  // A null pattern is treated like an empty one even with a length of 5: the call succeeds and the
  // compiled "y" stays, which the Execute below confirms by finding it at 1.
  EXPECT_EQ(re.Compile(nullptr, 5, true, false), nullptr);
  EXPECT_EQ(re.Execute(ci, 0, 3), 1);
  EXPECT_EQ(re.bopat[0], 1);
  EXPECT_STREQ(re.Compile(L"[a", 2, true, false), L"Missing ]");
  EXPECT_EQ(re.Execute(ci, 0, 3), 0);  // the failed compile emptied the automaton
  EXPECT_STREQ(re.Compile(L"", 0, true, false), L"No previous regular expression");
}

// Substitute and GrabMatches work from the tag positions that the last Execute left in the
// matcher, so each check here relies on the Execute before it.
TEST(RESearch, TagsGrabAndSubstitute) {
  wxRESearch re;
  const wxString text = "abcd";
  wxCharIndex ci(&text);
  // The length counts wide characters after C++ unescaping: two tags with four characters of
  // backslashes and parentheses each, plus "ab" and "c", make 11.
  ASSERT_EQ(re.Compile(L"\\(ab\\)\\(c\\)", 11, true, false), nullptr);
  ASSERT_EQ(re.Execute(ci, 0, 4), 1);
  EXPECT_EQ(re.bopat[1], 0);  // a tag beginning at 0 counts as set
  EXPECT_EQ(re.eopat[2], 3);
  wchar_t src[] = L"[\\1|&|\\2|\\x\\9]";
  // Substitute is given no size for this buffer, so it must be large enough beforehand. The
  // longest result here is 12 characters and a terminator.
  wchar_t dst[64];
  // "\1" and "\2" become the tag texts "ab" and "c", "&" becomes the whole match "abc", "\x"
  // becomes a plain x, and "\9" adds nothing because that tag was never set.
  EXPECT_EQ(re.Substitute(ci, src, dst), 1);
  EXPECT_STREQ(dst, L"[ab|abc|c|x]");
  wchar_t empty[] = L"";
  EXPECT_EQ(re.Substitute(ci, empty, dst), 0);
  EXPECT_EQ(re.GrabMatches(ci), 1);
  EXPECT_STREQ(re.pat[0].get(), L"abc");
  EXPECT_STREQ(re.pat[1].get(), L"ab");
  // The pattern has two tags, so slots 0 to 2 are filled and slot 3 stays null.
  EXPECT_EQ(re.pat[3].get(), nullptr);
  wxRESearch copy(re);
  for (const auto& grabbed : copy.pat) EXPECT_EQ(grabbed.get(), nullptr);
  EXPECT_EQ(copy.Execute(ci, 0, 4), 1);  // the automaton came along
  // A text shorter than the recorded match ends the replacement early.
  const wxString shorter = "ab";
  wxCharIndex shortIndex(&shorter);
  wchar_t whole[] = L"&";
  // The recorded match is still 0-3 from the first Execute, but this text has only two characters.
  // The check has to come before the failing Execute below, which leaves no match to replace.
  EXPECT_EQ(re.Substitute(shortIndex, whole, dst), 0);
  // Without a match there is nothing to substitute.
  const wxString other = "zzz";
  wxCharIndex otherIndex(&other);
  EXPECT_EQ(re.Execute(otherIndex, 0, 3), 0);
  EXPECT_EQ(re.Substitute(otherIndex, whole, dst), 0);
}

// ModifyWord is static and changes a table that all matchers share, which is why the new matcher
// inside RunRePattern sees the change.
TEST(RESearch, WordCharacters) {
  const wxString text = "a-b";
  EXPECT_EQ(RunRePattern("\\<-", true, false, text), "no");
  wxRESearch::ModifyWord(L"-\u00a1");
  EXPECT_EQ(RunRePattern("a\\>", true, false, text), "no");  // '-' is a word character now
  EXPECT_FALSE(wxRESearch::IsWordChar('!'));  // U+00A1 does not alias '!' (161 - 128)
  EXPECT_FALSE(wxRESearch::IsWordChar(' '));
  // Null restores the default word characters. Without this call, later tests in the same process
  // would run with '-' as a word character. The checks above are EXPECTs, so a failure there does
  // not skip it.
  wxRESearch::ModifyWord(nullptr);
  EXPECT_EQ(RunRePattern("a\\>", true, false, text), "0-1");
  EXPECT_TRUE(wxRESearch::IsWordChar('_'));
  EXPECT_TRUE(wxRESearch::IsWordChar(L'\u00e9'));
  EXPECT_FALSE(wxRESearch::IsWordChar(L'\u2014'));
}

// Positions before the start, past the end, or in an index without a text read as 0 instead of
// failing.
TEST(RESearch, CharIndex) {
  const wxString text = "ab";
  wxCharIndex ci(&text);
  EXPECT_EQ(ci.CharAt(1), L'b');
  EXPECT_EQ(ci.CharAt(-1), 0);
  EXPECT_EQ(ci.CharAt(2), 0);
  wxCharIndex none;
  EXPECT_EQ(none.CharAt(0), 0);
  EXPECT_EQ(wxRESearch::escapeValue('t'), 9);
  EXPECT_EQ(wxRESearch::escapeValue('x'), 0);
}

// Thirty classic patterns over generated names, against grep's basic syntax.
TEST(RESearch, AgreesWithGrep) {
  if (!qmtest::HaveProgram("grep")) GTEST_SKIP() << "grep not installed";
  // Letters beyond ASCII are stored as whole UTF-8 sequences, so one draw adds one complete
  // character and the names stay valid for FromUTF8.
  const std::vector<std::string> alphabet = {"a", "b", "c", "x", "y", "z", "q", "u", "A", "B", "C", "X",
                                             "0", "1", "9", ".", "_", "-", " ", "]", "$", "^",
                                             "\xc3\xa9", "\xc5\xa3", "\xc3\xb6", "\xe6\x97\xa5", "\xe6\x9c\xac"};
  // The fixed seed and the plain modulo draws give the same names on every run, so a mismatch can
  // be reproduced.
  std::mt19937 random(105);
  std::vector<std::string> names;
  std::string file;
  for (int i = 0; i < 2000; ++i) {
    std::string name;
    const int length = 1 + static_cast<int>(random() % 12);
    for (int j = 0; j < length; ++j) name += alphabet[random() % alphabet.size()];
    // Every fifth name gets a suffix, alternating ".c" (0, 10, ...) and ".txt" (5, 15, ...), so
    // that the suffix patterns have lines to find.
    if (i % 5 == 0) name += (i % 10 == 0) ? ".c" : ".txt";
    names.push_back(name);
    file += name + "\n";
  }
  const std::string dir = qmtest::MakeTempDir("grep");
  qmtest::WriteFile(dir + "/names", file);
  const struct { const char* pattern; bool caseBlind; } patterns[] = {
      {"abc", false}, {"^a", false}, {"z$", false}, {"^[a-f]", false}, {"[0-9][0-9]", false},
      {"a.c", false}, {"\\.txt$", false}, {"^.*\\.c$", false}, {"[^a-z]", false}, {"^[^.]*$", false},
      {"x*y", false}, {"\\(a\\)\\1", false}, {"\\(.\\).*\\1", false}, {"\\<ab", false}, {"b\\>", false},
      {"_[A-Z]", false}, {"\xc3\xa9", false}, {"^\xc5\xa3", false}, {"[\xc3\xa9\xc5\xa3]", false}, {"^.$", false},
      {"a.*b.*c", false}, {"[]a]", false}, {"q[^u]", false}, {"\xe6\x97\xa5\xe6\x9c\xac", false}, {"a$b", false},
      {"abc", true}, {"^[a-c]x", true}, {"\\.TXT$", true}, {"[^ab]q", true}, {"^X.*\\.C$", true},
  };
  int matchedSome = 0;
  for (const auto& p : patterns) {
    std::vector<std::string> argv = {"grep", "-n", "-G"};
    if (p.caseBlind) argv.push_back("-i");
    argv.push_back("-e");
    argv.push_back(p.pattern);
    argv.push_back(dir + "/names");
    const qmtest::RunResult r = qmtest::Run(argv);
    // grep exits with 0 for a match and 1 for none; higher codes are errors.
    ASSERT_LE(r.exitCode, 1) << p.pattern << r.err;
    std::vector<int> expected;
    for (size_t at = 0; at < r.out.size();) {
      // With a single file and -n, each output line starts with its number, and stoi stops at the
      // colon. For "3:ab\n12:cd\n" the loop reads 3 at offset 0, moves to 5, reads 12, then
      // reaches the end at 11.
      expected.push_back(std::stoi(r.out.substr(at)));
      at = r.out.find('\n', at);
      at = at == std::string::npos ? r.out.size() : at + 1;
    }
    wxRESearch re;
    const wxString pattern = wxString::FromUTF8(p.pattern);
    ASSERT_EQ(re.Compile(pattern.wc_str(), static_cast<int>(pattern.length()), !p.caseBlind, false), nullptr) << p.pattern;
    std::vector<int> ours;
    for (size_t i = 0; i < names.size(); ++i) {
      const wxString text = wxString::FromUTF8(names[i]);
      wxCharIndex ci(&text);
      // grep counts lines from 1, hence the added one. Both lists are in ascending order, so they
      // can be compared directly.
      if (re.Execute(ci, 0, static_cast<int>(text.length()))) ours.push_back(static_cast<int>(i) + 1);
    }
    EXPECT_EQ(ours, expected) << p.pattern;
    // Counts a pattern only if it matches some names but not all. Two empty lists would also
    // agree, yet prove little.
    matchedSome += !expected.empty() && expected.size() < names.size();
  }
  EXPECT_GE(matchedSome, 27);  // the patterns tell names apart
}
