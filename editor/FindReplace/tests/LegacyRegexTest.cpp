// The legacy and Unix expression engine: what patterns of both dialects match, tagged groups
// and replacement texts, and the compilers' limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "qmLegacyREFind.h"

namespace {

const bool kUnix = true, kLegacy = false;

struct Compiled {
  FINDSTRUCT request;
  MATCHSTRUCT state;
  uint32_t active = 0;
  Compiled(const std::string& pattern, bool unixDialect, bool caseSensitive = true,
           const std::string& replace = std::string()) {
    request.AllocateExpressions();
    EvaluateExpression(pattern.c_str(), caseSensitive, false, request.findExp, 2000, unixDialect, '^');
    EvaluateReplaceExpression(replace.c_str(), false, request.findExp, 2000, request.replExp, 60,
                              unixDialect, '^');
    while (active < 2000 && request.findExp[active].type != RE_END) ++active;
    ResetREStruct(state, request.findExp, active + 1, true);
  }
  // First match in `text` as (start, length); start -1 when none.
  std::pair<int64_t, int32_t> First(const std::string& text, bool caseSensitive = true) {
    for (size_t k = 0; k <= text.size(); ++k) {
      const bool lineStart = k == 0 || text[k - 1] == '\n';
      const int32_t n = MatchAt(text.data(), int64_t(text.size()), int64_t(k), state, lineStart,
                                !caseSensitive, false, true);
      if (n > 0) return {int64_t(k), n};
    }
    return {-1, 0};
  }
  std::string Replacement(const std::string& text) {
    auto m = First(text);
    if (m.first < 0) return "<none>";
    char out[1023] = {};
    const int n = GenerateReplaceString(text.data() + m.first, out, sizeof out, false, request);
    return std::string(out, size_t(n));
  }
};

TEST(LegacyRegex, PatternTable) {
  const struct {
    const char* pattern;
    bool unixDialect;
    const char* text;
    int64_t start;   // -1: no match
    int32_t length;
    bool caseSensitive;
  } cases[] = {
      // The legacy star runs up to its stop character, within one line.
      {"a*c", kLegacy, "abcbc", 0, 3, true},
      {"a*c", kLegacy, "a\nc", -1, 0, true},
      {"a*", kLegacy, "xa", 1, 1, true},
      {"*", kLegacy, "abc", -1, 0, true},
      {"*c", kLegacy, "xxc", 0, 3, true},
      {"*c", kLegacy, "x\nyc", 2, 2, true},
      {"ab+", kLegacy, "abbc", 0, 3, true},
      {"ab++c", kLegacy, "ac", 0, 2, true},
      {"ab++c", kLegacy, "abc", 0, 3, true},
      {"ab++c", kLegacy, "abbc", 0, 4, true},
      {"a?c", kLegacy, "xabc", 1, 3, true},
      {"a.c", kLegacy, "abc a.c", 4, 3, true},
      // Unix repetition is greedy and gives characters back.
      {"ab*c", kUnix, "ac", 0, 2, true},
      {"ab*b", kUnix, "abbbx", 0, 4, true},
      {"a.*c", kUnix, "abcbcx", 0, 3, true},
      {"a[^x]*c", kUnix, "abcbcx", 0, 5, true},
      {"(ab)*c", kUnix, "abbc", 0, 4, true},
      {"(ab)*c", kUnix, "ababc", 2, 3, true},
      {"ab+", kUnix, "xabbb", 1, 4, true},
      // Alternation.
      {"ab|cd", kUnix, "acd", 0, 3, true},
      {"(ab|cd)e", kUnix, "abe", 0, 3, true},
      {"(ab|cd)e", kUnix, "xcde", 1, 3, true},
      {"^{ab^}^{cd^}x", kLegacy, "abx", 0, 3, true},
      {"^{ab^}^{cd^}x", kLegacy, "zcdx", 1, 3, true},
      {"^{a^}^{ab^}c", kLegacy, "abc", -1, 0, true},
      {"^{ab^}^{ac^}x", kLegacy, "acx", 0, 3, true},
      {"^{abc^}^{ab^}x", kLegacy, "abcx", -1, 0, true},
      // A Unix bar outside a group joins the one node on each side of it; a group's bar joins
      // the group's halves; an escaped bar is the bar itself; the legacy bar is always literal.
      {"splitPoint|xml:lang=\"ja\"", kUnix, "size_t splitPoint;", -1, 0, true},
      {"splitPoint|xml:lang=\"ja\"", kUnix, "<comment xml:lang=\"ja\">", -1, 0, true},
      {"splitPoint|xml:lang=\"ja\"", kUnix, "splitPoinxml:lang=\"ja\"", 0, 22, true},
      {"splitPoint|xml:lang=\"ja\"", kUnix, "a splitPoinml:lang=\"ja\"", -1, 0, true},
      {"splitPoint|xml:lang=\"ja\"", kUnix, "a splitPointml:lang=\"ja\"", 2, 22, true},
      {"splitPoin|xml", kUnix, "splitPoixml", 0, 11, true},
      {"(splitPoint|xml:lang=\"ja\")", kUnix, "size_t splitPoint;", 7, 10, true},
      {"(splitPoint|xml:lang=\"ja\")", kUnix, "<comment xml:lang=\"ja\">", 9, 13, true},
      {"(splitPoint|xml:lang=\"ja\")", kUnix, "<comment xml:lang=\"ko\">", -1, 0, true},
      {"xml:lang=\"(ja|ko)\"", kUnix, "<comment xml:lang=\"ko\">", 9, 13, true},
      {"splitPoint\\|xml:lang=\"ja\"", kUnix, "size_t splitPoint;", -1, 0, true},
      {"splitPoint\\|xml:lang=\"ja\"", kUnix, "x splitPoint|xml:lang=\"ja\"", 2, 24, true},
      {"splitPoint|xml:lang=\"ja\"", kLegacy, "size_t splitPoint;", -1, 0, true},
      {"splitPoint|xml:lang=\"ja\"", kLegacy, "x splitPoint|xml:lang=\"ja\"", 2, 24, true},
      {"^{splitPoint^}^{xml:lang=\"ja\"^}", kLegacy, "size_t splitPoint;", 7, 10, true},
      {"^{splitPoint^}^{xml:lang=\"ja\"^}", kLegacy, "<comment xml:lang=\"ja\">", 9, 13, true},
      // An alternative that ends in a repetition completes on the first character the
      // repetition does not take, and that character goes on after the alternation.
      {"(ZDICT_[a-z]+|splitPoint)", kUnix, "`ZDICT_trainFromBuffer()`", 1, 11, true},
      {"(ab+|cd)e", kUnix, "abbe", 0, 4, true},
      {"(ab+|cd)e", kUnix, "abbx", -1, 0, true},
      {"(ab*|cd)x", kUnix, "zax", 1, 2, true},
      {"(ab*|cd)x", kUnix, "zabbx", 1, 4, true},
      {"(cd|ab+)e", kUnix, "abbe", 0, 4, true},
      {"(ab+|cd)b", kUnix, "abbbx", 0, 4, true},  // the repetition gives a b back
      {"(ab+|cd)", kUnix, "xabb", 1, 3, true},    // at the end of the data
      {"(cd|ab+)", kUnix, "xabb", 1, 3, true},
      {"^{ab+^}^{cd^}e", kLegacy, "xabbe", 1, 4, true},
      {"^{cd^}^{ab++^}e", kLegacy, "xae", 1, 2, true},
      // Case folding.
      {"ABC", kLegacy, "xabc", 1, 3, false},
      {"ABC", kLegacy, "xabc", -1, 0, true},
      {"[A-C]+", kUnix, "xABC", 1, 3, false},
      {"\xc9t\xc9", kLegacy, "\xe9t\xe9", 0, 3, false},
      {"\xd7", kLegacy, "\xf7", -1, 0, false},
      // Classes and line breaks.
      {"[~a]", kLegacy, "a\n", 1, 1, true},
      {"[^a]", kUnix, "a\n", 1, 1, true},
      {"?", kLegacy, "\n", -1, 0, true},
      {".", kUnix, "\n", -1, 0, true},
      {"x$y", kUnix, "x\ny", 0, 3, true},
      {"a$^pb", kLegacy, "a\r\nb", -1, 0, true},
      {"a^pb", kLegacy, "a\r\nb", 0, 4, true},
      {"a\\pb", kUnix, "a\r\nb", 0, 4, true},
      {"ab$", kUnix, "ab", -1, 0, true},
      {"ab$", kUnix, "ab\n", 0, 3, true},
      {"^b", kUnix, "ab\nb", 3, 1, true},
      {"%b", kLegacy, "ab\nb", 3, 1, true},
      {"\\W", kUnix, "ab,", 2, 1, true},
      {"\\W", kUnix, "a_1\n", 3, 1, true},
      {"[\\W]", kUnix, "a_ ", 2, 1, true},
      {"\\d+", kUnix, "ab12", 2, 2, true},
      {"\\s", kUnix, "a\tb", 1, 1, true},
      {"[a-]b", kUnix, "-b", 1, 1, true},
      {"[]", kLegacy, "\n", 0, 1, true},
      {"[0-9]x", kLegacy, "a5x", 1, 2, true},
      {"^tb", kLegacy, "a\tb", 1, 2, true},
      {"\\.", kUnix, "ab.", 2, 1, true},
  };
  for (const auto& c : cases) {
    Compiled e(c.pattern, c.unixDialect, c.caseSensitive);
    std::string text = c.text;
    const auto m = e.First(text, c.caseSensitive);
    EXPECT_EQ(m.first, c.start) << (c.unixDialect ? "unix " : "legacy ") << c.pattern << " on " << c.text;
    if (c.start >= 0) {
      EXPECT_EQ(m.second, c.length) << (c.unixDialect ? "unix " : "legacy ") << c.pattern << " on " << c.text;
    }
  }
}

// A pattern and its replacement applied to a text, with the text expected.
struct TagReplaceCase {
  const char* pattern;
  bool unixDialect;
  const char* replace;
  const char* text;
  const char* expected;
};

void ExpectTagReplacements(std::initializer_list<TagReplaceCase> cases) {
  for (const TagReplaceCase& c : cases) {
    Compiled e(c.pattern, c.unixDialect, true, c.replace);
    EXPECT_EQ(e.Replacement(c.text), c.expected) << c.pattern << " / " << c.replace << " on " << c.text;
  }
}

TEST(LegacyRegex, ReplacementsFromTaggedGroups) {
  ExpectTagReplacements({
      {"^(a*^)c", kLegacy, "[^1]", "abbc", "[abb]"},
      {"([a-z]+)=([0-9]+)", kUnix, "\\2=\\1", "abc=123", "123=abc"},
      {"x", kUnix, "\\p", "x", "\r\n"},
      {"x", kUnix, "a\\tb", "x", "a\tb"},
      {"x", kLegacy, "^t", "x", "t"},
      {"x", kLegacy, "^0^^", "x", "0^"},
      {"*^(=^)", kLegacy, "<^1>", "key=val", "<=>"},
      {"^(*^)=", kLegacy, "<^1>", "key=val", "<key>"},
      // A run that takes only its stop character leaves its group empty; the line start the
      // leading star puts first takes no character.
      {"^(*^)=", kLegacy, "<^1>", "=val", "<>"},
      {"^(*^) = ", kLegacy, "<^1>", " = x", "<>"},
      {"^(*^) = ", kLegacy, "<^1>", "ab = x", "<ab>"},
      {"^(%ab^)c", kLegacy, "<^1>", "x\nabc", "<ab>"},
      {"(b+)", kUnix, "[\\1][\\2]", "abbc", "[bb][]"},
      // An alternative that completes on a character the other one took leaves no trace of
      // that character in the group.
      {"(axy|a+)x", kUnix, "[\\1]", "axz", "[a]"},
      {"(ZDICT_[a-z]+|splitPoint)", kUnix, "<\\1>", "`ZDICT_trainFromBuffer()`", "<ZDICT_train>"},
  });
  // The wide form over toolkit strings.
  Compiled e("([a-z]+)=([0-9]+)", kUnix, true, "\\2=\\1");
  std::wstring wide;
  FINDSTRUCT& r = e.request;
  EvaluateExpression(L"([a-z]+)=([0-9]+)", true, true, r.findExp, 2000, true, '^');
  EvaluateReplaceExpression(L"\\2=\\1", true, r.findExp, 2000, r.replExp, 60, true, '^');
  ResetREStruct(e.state, r.findExp, 2000, true);
  const std::wstring text = L"\u00e9t\u00e9=42";
  ASSERT_EQ(MatchAt(L"abc=42", 6, 0, e.state, true, false, false, true), 6);
  wxString out;
  GenerateReplaceString(wxString("abc=42"), out, r);
  EXPECT_EQ(out, "42=abc");
  (void)text;
}

// Alternations of any number of alternatives, nested in Unix groups, in sequence, with
// repetitions, at the end of the data and after a run up to the next element: every case in
// 8-bit and in wide text. The first alternative to reach its end wins, as with two.
TEST(LegacyRegex, AnyNumberOfAlternatives) {
  const struct {
    const char* pattern;
    bool unixDialect;
    const char* text;
    int64_t start;  // -1: no match
    int32_t length;
  } cases[] = {
      {"(a|b|c)", kUnix, "xc", 1, 1},
      {"(a|b|c)", kUnix, "b", 0, 1},
      {"(a|b|c)", kUnix, "xd", -1, 0},
      {"(ab|cd|ef|gh)", kUnix, "x gh y", 2, 2},
      {"(ab|cd|ef|gh)", kUnix, "x ef", 2, 2},  // at the end of the data
      {"(ab|cd|ef|gh)", kUnix, "eg ch", -1, 0},
      {"(ab|cd|ef|gh)x", kUnix, "cdx", 0, 3},
      {"(ab|cd|ef|gh)x", kUnix, "ghy", -1, 0},
      {"(ab|cd)", kUnix, "x cd", 2, 2},  // two alternatives end the data too
      // Groups nest for their alternations.
      {"(x(a|b|c)y|z)", kUnix, "-xcy-", 1, 3},
      {"(x(a|b|c)y|z)", kUnix, "xby", 0, 3},
      {"(x(a|b|c)y|z)", kUnix, "-z-", 1, 1},
      {"(x(a|b|c)y|z)", kUnix, "xdy xy", -1, 0},
      {"(q|x(a|b(c|d|e)|f)y)!", kUnix, "xbey!", 0, 5},
      // A bar outside a group joins the nodes on each side of it, one more for each bar.
      {"ab|c|de", kUnix, "ace", 0, 3},
      {"ab|c|de", kUnix, "-ade", 1, 3},
      {"ab|c|de", kUnix, "ae abde", -1, 0},
      {"a|(b|c|d)e", kUnix, "de", 0, 2},
      // The first alternative to complete wins; alternatives are followed together.
      {"(a|ab|abc)x", kUnix, "abcx", -1, 0},
      {"(a|ab|abc)x", kUnix, "ax", 0, 2},
      {"(abc|ab|a)x", kUnix, "abcx", -1, 0},
      {"(ab|ac|ad)x", kUnix, "adx", 0, 3},
      // Repetitions inside alternatives, with give-back.
      {"(ab+|c+d|e)f", kUnix, "xabbbf", 1, 5},
      {"(ab+|c+d|e)f", kUnix, "ccdf", 0, 4},
      {"(ab+|c+d|e)f", kUnix, "ef", 0, 2},
      {"(ab+|c+d|e)f", kUnix, "cf", -1, 0},
      {"(cd|xy|ab+)b", kUnix, "abbbx", 0, 4},
      {"(cd|xy|ab+)", kUnix, "xabb", 1, 3},
      // Alternations one after another, and after a run up to the next element.
      {"(a|b)(c|d)", kUnix, "bd", 0, 2},
      {"(a|b|c)(d|e|f)", kUnix, "xcf!", 1, 2},
      {"x.*(ab|cd|ef)", kUnix, "x12ef!", 0, 5},
      // The editor's own dialect.
      {"^{a^}^{b^}^{c^}", kLegacy, "xc", 1, 1},
      {"^{ab^}^{cd^}^{ef^}x", kLegacy, "efx", 0, 3},
      {"^{ab^}^{cd^}^{ef^}x", kLegacy, "-cdx", 1, 3},
      {"^{ab^}^{cd^}^{ef^}x", kLegacy, "efy", -1, 0},
      {"^{a^}^{b^}x^{c^}^{d^}", kLegacy, "bxd", 0, 3},
      {"^{a^}^{ab^}^{abc^}x", kLegacy, "abcx", -1, 0},
      {"^{ab+^}^{cd^}^{e^}f", kLegacy, "xabbf", 1, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.unixDialect ? "unix " : "legacy ") + c.pattern + " on " + c.text);
    Compiled e(c.pattern, c.unixDialect);
    const auto m = e.First(c.text);
    EXPECT_EQ(m.first, c.start);
    if (c.start >= 0) EXPECT_EQ(m.second, c.length);
    // The same in wide text.
    const std::wstring pattern(c.pattern, c.pattern + std::strlen(c.pattern));
    const std::wstring text(c.text, c.text + std::strlen(c.text));
    FINDSTRUCT r;
    r.AllocateExpressions();
    EvaluateExpression(pattern.c_str(), true, true, r.findExp, 2000, c.unixDialect, '^');
    MATCHSTRUCT state;
    ResetREStruct(state, r.findExp, 2000, true);
    int64_t at = -1;
    int32_t length = 0;
    for (size_t k = 0; k <= text.size() && at < 0; ++k) {
      const int32_t n = MatchAt(text.data(), int64_t(text.size()), int64_t(k), state, k == 0, false, false, true);
      if (n > 0) at = int64_t(k), length = n;
    }
    EXPECT_EQ(at, c.start) << "wide";
    if (c.start >= 0) EXPECT_EQ(length, c.length) << "wide";
  }
}

// Tagged groups around alternations of any number of alternatives: an alternative that took no
// character of the match has no part in its group.
TEST(LegacyRegex, TaggedGroupsOfAlternations) {
  ExpectTagReplacements({
      {"x(a|b)y", kUnix, "[\\1]", "-xby", "[b]"},
      {"x(a|b|c)y", kUnix, "[\\1]", "-xcy", "[c]"},
      {"(ab|cd|ef)=(x|y|z)", kUnix, "\\2\\1", "ef=y", "yef"},
      {"(x(a|b|c)y|z)", kUnix, "<\\1>", "xby", "<xby>"},
      {"(x(a|b|c)y|z)", kUnix, "<\\1>", "-z-", "<z>"},
      {"(x(a|b|c)y|z)-(1|2|3)", kUnix, "<\\1|\\2>", "z-3", "<z|3>"},
      {"(ab+|c|de)f", kUnix, "<\\1>", "abbbf", "<abbb>"},
      {"(ab+|c|de)f", kUnix, "<\\1>", "def", "<de>"},
      {"^(^{ab^}^{cd^}^{ef^}^)=", kLegacy, "[^1]", "ef=", "[ef]"},
      {"k^(^{a^}^{b^}^{c^}^)", kLegacy, "[^1]", "kc!", "[c]"},
  });
}

TEST(LegacyRegex, CompilerLimits) {
  Compiled longPattern(std::string(2500, 'a'), kLegacy);
  EXPECT_EQ(longPattern.active, 1999u);
  Compiled withBreaks(std::string(1998, 'a') + "^p", kLegacy);
  EXPECT_EQ(withBreaks.active, 1998u);  // the two-node line break does not fit
  Compiled replace("x", kLegacy, true, std::string(2000, 'r'));
  int kept = 0;
  for (int i = 0; i < 60 && replace.request.replExp[i].type == RPL_TEXT; ++i) kept += replace.request.replExp[i].length;
  EXPECT_EQ(kept, 1740);
  // A class holds 255 entries; the rest of the pattern is ordinary text.
  std::string big = "[";
  for (int i = 0; i < 300; ++i) big += char('0' + i % 10);
  big += "]";
  Compiled cls(big, kLegacy);
  EXPECT_EQ(cls.request.findExp[0].type, RE_CLASS);
  EXPECT_GT(cls.active, 1u);
  // Unbalanced and dangling forms compile without complaint.
  for (const char* p : {"(ab", "ab)", "[abc", "|a", "+a", "*a", "a\\", "^(^(x"}) {
    Compiled odd(p, kUnix);
    Compiled odd2(p, kLegacy);
    EXPECT_LE(odd.active, 10u) << p;
  }
}

// The characters every match begins with: the scanners test them before the matcher runs, so a
// prefix that a match can lack would lose matches. Each prefix is checked against the matches
// of a text too.
TEST(LegacyRegex, LiteralPrefixIsWhatEveryMatchBeginsWith) {
  const struct {
    const char* pattern;
    bool unixDialect;
    bool caseSensitive;
    const char* prefix;
  } cases[] = {
      {"key=[0-9]+", kUnix, true, "key="},
      {"Key=1", kUnix, false, "key=1"},  // folded as the matcher compares
      {"ab*c", kUnix, true, "a"},         // the star may take no b
      {"ab+c", kUnix, true, "ab"},        // the plus takes one b at least
      {"ab|cd", kUnix, true, "a"},        // b or c
      {"(ab)c", kUnix, true, ""},
      {"a(b|x)c", kUnix, true, "a"},
      {"^abc", kUnix, true, ""},
      {".bc", kUnix, true, ""},
      {"[ab]c", kUnix, true, ""},
      {"ab.*c", kUnix, true, "ab"},
      {"abc", kLegacy, true, "abc"},
      {"ab*c", kLegacy, true, "ab"},      // the star is a run up to the c, after the b
      {"a?c", kLegacy, true, "a"},
  };
  const std::string text = "abc ac abbc xcd abd ab_c a.c axc key=17 Key=1 bc ca\n";
  for (const auto& c : cases) {
    Compiled e(c.pattern, c.unixDialect, c.caseSensitive);
    const std::u32string prefix = LiteralPrefix(e.request.findExp, e.active);
    EXPECT_EQ(std::string(prefix.begin(), prefix.end()), c.prefix) << c.pattern;
    for (size_t k = 0; k < text.size(); ++k) {
      const bool lineStart = k == 0 || text[k - 1] == '\n';
      if (MatchAt(text.data(), int64_t(text.size()), int64_t(k), e.state, lineStart, !c.caseSensitive, false, true) <= 0)
        continue;
      for (size_t j = 0; j < prefix.size(); ++j)
        EXPECT_EQ(uint32_t(c.caseSensitive ? text[k + j] : FoldChar(uint8_t(text[k + j]), false)), uint32_t(prefix[j]))
            << c.pattern << " match at " << k;
    }
  }
}

// A one-way attempt told that its leading bytes were compared already answers as one that
// compares them itself: at every start whose bytes hold that lead, with the text ending
// inside it or not, a line start or not, and the length limit inside the lead. Only elements
// that take one byte once each count; a folded attempt compares all it takes.
TEST(LegacyRegex, OneWayAttemptsAfterAComparedLeadAnswerAsWhole) {
  const struct {
    const char* pattern;
    bool caseSensitive;
    int32_t lead;  // leading elements of one byte each
  } cases[] = {
      {"key=[0-9]+", true, 4}, {"key=[0-9]+", false, 4}, {"^key=[0-9]", true, 0}, {"ab+c", true, 1},
      {"a[bc]d", true, 1},     {"[k]ey=", true, 0},       {"abc", true, 3},        {"Key=1", false, 5},
      {"k\\wy", true, 1},     {"a*b", true, 0},
  };
  const std::string texts[] = {"key=17 key= key=x kkey=9\nkey=4", "abbbc abd ac abbbd", "acd abd aad", "Key=1 key=12",
                               "key", "kwy k_y"};
  int compared = 0, found = 0;
  for (const auto& c : cases) {
    Compiled e(c.pattern, kUnix, c.caseSensitive);
    const std::unique_ptr<qmSimpleExpression> simple = qmSimpleExpression::Compile(e.request.findExp, e.active + 1);
    ASSERT_NE(simple, nullptr) << c.pattern;
    ASSERT_TRUE(simple->OneWay()) << c.pattern;
    const std::u32string prefix = LiteralPrefix(e.request.findExp, e.active);
    const int32_t lead = simple->LeadingBytesOf(prefix);
    EXPECT_EQ(lead, c.lead) << c.pattern;
    for (const std::string& whole : texts) {
      for (size_t cut = 0; cut <= whole.size(); ++cut) {  // the text read so far ends at `cut`
        const auto* t = reinterpret_cast<const unsigned char*>(whole.data());
        const int64_t n = int64_t(cut);
        for (int64_t k = 0; k <= n; ++k) {
          // As the scanner compares them: the lead's bytes that the text holds.
          const int32_t held = int32_t(std::min<int64_t>(lead, n - k));
          bool holds = true;
          for (int32_t j = 0; j < held; ++j) holds = holds && t[k + j] == prefix[size_t(j)];
          if (!holds) continue;
          const bool lineStart = k == 0 || t[k - 1] == '\n';
          for (int32_t maxLength : {59999, 2}) {
            int64_t wantFails = 0, gotFails = 0;
            const int32_t want =
                simple->MatchOneWay(t, n, k, lineStart, !c.caseSensitive, false, maxLength, &wantFails);
            const int32_t got =
                simple->MatchOneWay(t, n, k, lineStart, !c.caseSensitive, false, maxLength, &gotFails, held);
            ASSERT_EQ(got, want) << c.pattern << " in \"" << whole.substr(0, cut) << "\" at " << k << " max "
                                 << maxLength;
            ASSERT_EQ(gotFails, wantFails) << c.pattern << " at " << k;
            ++compared;
            found += want > 0;
          }
        }
      }
    }
  }
  EXPECT_GT(found, 50);
  EXPECT_GT(compared, 500);
}

// The literal run every match holds, which lets the file scanner pass lines without it: a
// leading line start takes no character, but a line start or end further in takes a line
// break, and then matches may span lines (no run). Whether every match stays in one line is
// told also for expressions without a run. Each is checked against real matches.
TEST(LegacyRegex, RequiredRunIsInEveryMatch) {
  const struct {
    const char* pattern;
    const char* run;
    bool inLine;
    bool endsLine;  // every match holds the run at its end, before a line end
  } cases[] = {
      {"^#define [A-Z_]+ +0x[0-9a-f]+", "#define ", true},
      {"[A-Z_]+_H", "_H", true},
      {"ab*cde+f", "cde", true},
      {"a^b", "", false},
      {"ab$", "ab", false, true},  // a last line end takes the line break after the match only
      {"[A-Z_]+_H$", "_H", false, true},
      {"^x+yz$", "yz", false, true},
      {"abc*$", "ab", false, false},
      {"ab[0-9]$", "ab", false, false},
      {"a[0-9]bc$", "bc", false, true},
      {"abc[0-9]de$", "abc", false, false},
      {"x$y", "", false},
      {"[^a]b$", "", false},
      {"$", "", false},
      {"a.b", "a", true},
      {"(ab)c", "", false},
      {"a\\nb", "", false},
      {"[^a]xy", "", false},
      {"[^a]+", "", false},
      {"[0-9]+", "", true},
      {"x*[a-z]", "", true},
  };
  const std::string text = "#define AB_H 0x1f\n#define  X\nab acdeeef a^b ab\nAB_H\r\naxb\nxxyz\rab\na4bc\n";
  for (const auto& c : cases) {
    Compiled e(c.pattern, kUnix);
    bool endsLine = !c.endsLine;
    const std::u32string run = RequiredRunInLine(e.request.findExp, e.active, &endsLine);
    EXPECT_EQ(std::string(run.begin(), run.end()), c.run) << c.pattern;
    EXPECT_EQ(endsLine, c.endsLine) << c.pattern;
    EXPECT_EQ(MatchesStayInLine(e.request.findExp, e.active), c.inLine) << c.pattern;
    const std::string want(run.begin(), run.end());
    bool spans = false;
    for (size_t k = 0; k < text.size(); ++k) {
      const bool lineStart = k == 0 || text[k - 1] == '\n';
      const int32_t n = MatchAt(text.data(), int64_t(text.size()), int64_t(k), e.state, lineStart, false, false, true);
      if (n <= 0) continue;
      const std::string match = text.substr(k, size_t(n));
      if (!run.empty()) {
        EXPECT_NE(match.find(want), std::string::npos) << c.pattern << " at " << k;
      }
      if (c.endsLine) {
        // The length counts the line end that completed the match.
        const std::string held = match.substr(0, match.size() - 1);
        EXPECT_TRUE((match.back() == '\r' || match.back() == '\n') && held.size() >= want.size() &&
                    held.compare(held.size() - want.size(), want.size(), want) == 0)
            << c.pattern << " at " << k;
      }
      spans = spans || match.find('\n') != std::string::npos;
    }
    EXPECT_TRUE(!c.inLine || !spans) << c.pattern << " takes a line break";
  }
  // The matches of an expression that may take a line break here do take one.
  Compiled e("[^a]+", kUnix);
  EXPECT_GT(MatchAt(text.data(), int64_t(text.size()), 0, e.state, true, false, false, true), int32_t(text.find('\n')));
}

// Which expressions have the compiled form: characters and classes, each once or repeated, and
// a leading line start; nothing with groups, alternatives or the legacy star's runs.
TEST(LegacyRegex, SimpleFormOnlyForPlainSequences) {
  const struct {
    const char* pattern;
    bool unixDialect;
    bool simple;
  } cases[] = {
      {"key=[0-9]+", kUnix, true},   {"^#define [A-Z_]+_H", kUnix, true}, {"a*b+c.\\d\\s\\w$", kUnix, true},
      {"[^a-z]*x\\n", kUnix, true},  {"(ab)c", kUnix, false},             {"ab|cd", kUnix, false},
      {"a.*c", kUnix, false},        {"*ab", kUnix, false},                {"a+*", kUnix, false},
      {"ab*c", kLegacy, false},      {"abc", kLegacy, true},              {"", kUnix, false},
  };
  for (const auto& c : cases) {
    Compiled e(c.pattern, c.unixDialect);
    EXPECT_EQ(qmSimpleExpression::Compile(e.request.findExp, e.active + 1) != nullptr, c.simple) << c.pattern;
  }
  // Without its end node in the nodes given there is no telling where it stops.
  Compiled e("abc", kUnix);
  EXPECT_EQ(qmSimpleExpression::Compile(e.request.findExp, e.active), nullptr);
}

// One Unix expression compiled twice: matched node by node, and through its compiled form.
struct BothForms {
  BothForms(const std::string& pattern, bool caseSensitive)
      : general(pattern, kUnix, caseSensitive),
        fast(pattern, kUnix, caseSensitive),
        simple(qmSimpleExpression::Compile(fast.request.findExp, fast.active + 1)) {
    fast.state.simple = simple.get();
  }
  Compiled general, fast;
  std::unique_ptr<qmSimpleExpression> simple;
};

// The compiled form answers as the node-by-node matcher does at every start of many random
// texts over a small alphabet (so that repetitions meet and give back often), for random
// expressions: the same match length, none, or the need for more text; with and without the
// end of the data, folding, a match length limit, and wide text.
TEST(LegacyRegex, SimpleFormAnswersAsTheMatcher) {
  const char* atoms[] = {"a", "b", "c", "A", ".", "[ab]", "[^a]", "[a-c]", "\\d", "\\s", "\\w", "\\W", "$", "\\n", "1", " "};
  const char* reps[] = {"", "", "*", "+"};
  const char alphabet[] = "aabbbcA1 \n\r_";
  uint32_t seed = 12345;
  auto rnd = [&](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  int compared = 0, matched = 0, more = 0, oneWay = 0;
  for (int p = 0; p < 300; ++p) {
    std::string pattern = rnd(6) == 0 ? "^" : "";
    const int elements = 1 + int(rnd(5));
    for (int k = 0; k < elements; ++k) {
      const std::string atom = atoms[rnd(sizeof atoms / sizeof *atoms)];
      const std::string rep = reps[rnd(4)];
      pattern += atom;
      pattern += atom == "." && rep == "*" ? "+" : rep;  // ".*" is a run up to a stop character
    }
    const bool caseSensitive = rnd(3) != 0;
    BothForms forms(pattern, caseSensitive);
    ASSERT_NE(forms.simple, nullptr) << pattern;
    Compiled& general = forms.general;
    Compiled& fast = forms.fast;
    for (int t = 0; t < 6; ++t) {
      std::string text;
      const size_t length = rnd(40);
      for (size_t k = 0; k < length; ++k) text.push_back(alphabet[rnd(sizeof alphabet - 1)]);
      std::wstring wide(text.begin(), text.end());
      const bool endIsData = rnd(4) != 0;
      const int32_t maxLength = rnd(4) == 0 ? int32_t(1 + rnd(6)) : 59999;
      for (size_t k = 0; k <= text.size(); ++k) {
        const bool lineStart = k == 0 || text[k - 1] == '\n';
        const int32_t want = MatchAt(text.data(), int64_t(text.size()), int64_t(k), general.state, lineStart,
                                     !caseSensitive, false, endIsData, maxLength);
        const int32_t got = MatchAt(text.data(), int64_t(text.size()), int64_t(k), fast.state, lineStart,
                                    !caseSensitive, false, endIsData, maxLength);
        ASSERT_EQ(got, want) << "pattern " << pattern << " text \"" << text << "\" at " << k << " end " << endIsData
                             << " max " << maxLength;
        const int32_t wantWide = MatchAt(wide.data(), int64_t(wide.size()), int64_t(k), general.state, lineStart,
                                         !caseSensitive, false, endIsData, maxLength);
        const int32_t gotWide = MatchAt(wide.data(), int64_t(wide.size()), int64_t(k), fast.state, lineStart,
                                        !caseSensitive, false, endIsData, maxLength);
        ASSERT_EQ(gotWide, wantWide) << "wide: pattern " << pattern << " text \"" << text << "\" at " << k;
        ++compared;
        matched += want > 0;
        more += want == -2;
        oneWay += forms.simple->OneWay();
      }
    }
  }
  // The table exercised matches and reading on, not only failures, and the one-way walk.
  EXPECT_GT(matched, compared / 20);
  EXPECT_GT(more, 100);
  EXPECT_GT(oneWay, compared / 5);
}

// An attempt that finds no match says up to where the next starts find none: every start it
// names fails with the general matcher too, over random expressions led by a repetition (and
// others), runs of characters they take, small length limits, and text that ends the data or
// not; 8-bit and wide.
TEST(LegacyRegex, FailedAttemptsNameOnlyStartsThatFail) {
  const char* atoms[] = {"a", "b", "_", "[ab]", "[^a]", "[a-c]", "\\w", "\\W", "$", " ", "t", "[a-z]"};
  const char* reps[] = {"", "", "*", "+"};
  const char alphabet[] = "aaaabbbcc_t \n";
  uint32_t seed = 4242;
  auto rnd = [&](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  int named = 0, skipped = 0, namedOneWay = 0;
  for (int p = 0; p < 150; ++p) {
    std::string pattern = rnd(8) == 0 ? "^" : "";
    const int elements = 1 + int(rnd(5));
    for (int k = 0; k < elements; ++k) {
      pattern += atoms[rnd(sizeof atoms / sizeof *atoms)];
      pattern += k == 0 && rnd(4) != 0 ? (rnd(2) ? "+" : "*") : reps[rnd(4)];
    }
    const bool caseSensitive = rnd(3) != 0;
    BothForms forms(pattern, caseSensitive);
    ASSERT_NE(forms.simple, nullptr) << pattern;
    Compiled& general = forms.general;
    Compiled& fast = forms.fast;
    for (int t = 0; t < 6; ++t) {
      std::string text;
      const size_t length = rnd(40);
      for (size_t k = 0; k < length; ++k) {
        const char c = alphabet[rnd(sizeof alphabet - 1)];
        text.append(rnd(5) == 0 ? 1 + rnd(12) : 1, c);  // runs of one character too
      }
      const std::wstring wide(text.begin(), text.end());
      const bool endIsData = rnd(4) != 0;
      const int32_t maxLength = rnd(3) == 0 ? int32_t(1 + rnd(10)) : 59999;
      const int64_t n = int64_t(text.size());
      auto lineStart = [&](int64_t k) { return k == 0 || text[size_t(k) - 1] == '\n'; };
      std::vector<int32_t> want(size_t(n) + 1);
      for (int64_t k = 0; k <= n; ++k)
        want[size_t(k)] = MatchAt(text.data(), n, k, general.state, lineStart(k), !caseSensitive, false, endIsData,
                                  maxLength);
      for (int64_t k = 0; k <= n; ++k) {
        const int32_t got =
            MatchAt(text.data(), n, k, fast.state, lineStart(k), !caseSensitive, false, endIsData, maxLength);
        const int64_t failsBefore = fast.state.failsBefore;
        ASSERT_EQ(got, want[size_t(k)]) << pattern;
        const int32_t gotWide =
            MatchAt(wide.data(), n, k, fast.state, lineStart(k), !caseSensitive, false, endIsData, maxLength);
        ASSERT_EQ(gotWide, got) << pattern;
        ASSERT_EQ(fast.state.failsBefore, failsBefore) << pattern;
        if (got != -1) {
          ASSERT_EQ(failsBefore, -1) << pattern;
          continue;
        }
        ASSERT_LE(failsBefore, n) << pattern;
        if (failsBefore > k + 1) {
          ++named;
          namedOneWay += forms.simple->OneWay();
        }
        for (int64_t j = k + 1; j < failsBefore; ++j, ++skipped)
          ASSERT_EQ(want[size_t(j)], -1) << "pattern " << pattern << " text \"" << text << "\" failed at " << k
                                         << ", named " << failsBefore << ", but " << j << " matches; end "
                                         << endIsData << " max " << maxLength;
      }
    }
  }
  EXPECT_GT(named, 60);
  EXPECT_GT(namedOneWay, 10);
  EXPECT_GT(skipped, 300);
}

// Give-backs that come round again (the limit moves between two repetitions for ever) end
// without a match, as the matcher's attempt limit ends them, and quickly.
TEST(LegacyRegex, SimpleFormEndsGiveBacksThatComeRoundAgain) {
  const struct {
    const char* pattern;
    const char* text;
  } cases[] = {
      {"[ab]*b*c", "abbd"}, {"[ab]*b*c", "abbc"}, {"a*a*a*b", "aaaaaaaaaaaac"}, {"[ab]+a*b*c", "ababbaabd"},
      {"[A-Z_]+_H", "ABC_DEF_GHI_JKL_MNO_PQR_STU_VWX_YZ_H x"},
  };
  for (const auto& c : cases) {
    Compiled general(c.pattern, kUnix);
    Compiled fast(c.pattern, kUnix);
    std::unique_ptr<qmSimpleExpression> simple = qmSimpleExpression::Compile(fast.request.findExp, fast.active + 1);
    ASSERT_NE(simple, nullptr);
    fast.state.simple = simple.get();
    const std::string text = c.text;
    for (size_t k = 0; k <= text.size(); ++k) {
      const bool lineStart = k == 0;
      EXPECT_EQ(MatchAt(text.data(), int64_t(text.size()), int64_t(k), fast.state, lineStart, false, false, true),
                MatchAt(text.data(), int64_t(text.size()), int64_t(k), general.state, lineStart, false, false, true))
          << c.pattern << " at " << k;
    }
  }
}

}  // namespace
