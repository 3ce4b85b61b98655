// The byte-sequence matcher against Boost.Regex itself: on a table of patterns and lines that
// reach its edges (counts that give back, word edges at both ends of the searched range,
// look-aheads that fail after a greedy run, a visible byte before the range) and on many
// generated patterns and lines, every answer it gives is the library's leftmost match and end;
// the patterns it must leave to the library are refused.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "qmByteSequenceMatcher.h"

namespace {

struct Answer {
  bool found = false;
  size_t start = 0, end = 0;
  bool operator==(const Answer& o) const { return found == o.found && (!found || (start == o.start && end == o.end)); }
};

std::ostream& operator<<(std::ostream& os, const Answer& a) {
  return a.found ? os << "[" << a.start << "," << a.end << ")" : os << "none";
}

// The search as the finder runs it: over [from, text.size()) with the byte before visible
// when `from` > 0.
Answer Library(const boost::regex& re, const std::string& text, size_t from) {
  boost::match_results<const char*> m;
  boost::match_flag_type flags = boost::match_partial | boost::match_not_dot_newline;
  if (from > 0) flags |= boost::match_prev_avail;
  Answer a;
  if (boost::regex_search(text.data() + from, text.data() + text.size(), m, re, flags)) {
    // Without a match the library may report an empty partial one at the end, which the
    // finder reads as none: no partial one can take the line end.
    if (!m[0].matched) {
      EXPECT_TRUE(m[0].first == m[0].second && m[0].second == text.data() + text.size())
          << "a partial match before the line end in \"" << text << "\" at " << m[0].first - text.data();
    }
    a.found = m[0].matched;
    a.start = size_t(m[0].first - text.data() - from);
    a.end = size_t(m[0].second - text.data() - from);
  }
  return a;
}

// Compares both on `text` from each of `froms`; false when the matcher gave up.
bool ExpectSame(const qmByteSequenceMatcher& matcher, const boost::regex& re, const std::string& pattern,
                const std::string& text, size_t from) {
  Answer ours;
  const auto r = matcher.Search(text.data() + from, text.data() + text.size(), from > 0, ours.start, ours.end);
  if (r == qmByteSequenceMatcher::kGaveUp) return false;
  ours.found = r == qmByteSequenceMatcher::kFound;
  EXPECT_EQ(ours, Library(re, text, from)) << "pattern " << pattern << " text \"" << text << "\" from " << from;
  return true;
}

struct Case {
  const char* pattern;
  std::vector<std::string> lines;
};

TEST(ByteSequenceMatcher, TableEqualsTheLibrary) {
  const Case cases[] = {
      {"user\\d+@host(\\d+)\\.ex(?=ample)",
       {"entry 7 value 3 user12@host4.example size=9\n", "user@host4.example\n", "user1@host4.exampl\n",
        "xuser1@host22.ex user2@host3.example\n", "user1@host.example\n"}},
      // A run gives back what the rest needs; the least count of a range.
      {"a\\d*1", {"a1\n", "a111\n", "a2221x\n", "a22\n"}},
      {"x{2,3}y", {"xy xxy xxxxy\n", "xxxxxxy\n", "x\n"}},
      {"[a-c_]+b", {"abcab_\n", "cccc\n", "_b\n"}},
      {"(ab)(?:c)d", {"abcd abd\n", "xabcdx\n"}},
      // Word edges before and after, at the range's start and end, with the byte before seen.
      {"\\bword\\b", {"word\n", "a word.\n", "sword words word\n", "_word\n"}},
      {"\\Bor\\B", {"word\n", "or\n", "oror\n"}},
      {"#define [A-Z_]+_H(?=\\b)", {"#define FOO_H\n", "#define FOO_HX\n", "#define A_H_H\n", "#define _H\n"}},
      {"\\w+_t \\*(?=\\w)", {"size_t *p;\n", "my_t *", "my_t * p\n", "a_t *b_t *c\n"}},
      {"static inline (?=int)", {"static inline int f();\n", "static inline void g();\n", "static inline static inline int\n"}},
      // A look-ahead that fails sends the count before it back; a negative one.
      {"a+(?=ab)", {"aaab\n", "aab\n", "ab\n"}},
      {"\\d+(?![\\dx])", {"123x 45\n", "9x\n"}},
      {"[[:upper:]][[:lower:]]+ [0-9]{2}", {"Word 12 word 34 WOrd 56 Wo 7\n"}},
      {"a?b?c", {"c\n", "abc\n", "bc ac\n"}},
      {"\\.\\-\\t[-x]", {".-\t- .-\tx\n", ".-\ty\n"}},
      // Bytes beyond ASCII: literal ones, and the classes and word edges as the library's
      // traits read them.
      {"\\w+\xC3\xA9\\b", {"caf\xC3\xA9 x\n", "\xE9\xE9\xC3\xA9\xC3\n", "a\xC3\xA9\xC3\xA9" "b\n"}},
      {"[[:alpha:]]+ \\w", {"\xC0\xE9 \xE9\n", "ab \xFF x\n"}},
  };
  for (const Case& c : cases) {
    const boost::regex re(c.pattern, boost::regex::perl | boost::regex::nosubs);
    qmByteSequenceMatcher matcher;
    ASSERT_TRUE(matcher.Compile(c.pattern, re)) << c.pattern;
    for (std::string line : c.lines) {
      if (line.empty() || line.back() != '\n') line += '\n';
      for (size_t from : {size_t(0), size_t(1), size_t(3)}) {
        if (from >= line.size()) continue;
        EXPECT_TRUE(ExpectSame(matcher, re, c.pattern, line, from)) << c.pattern;
      }
    }
  }
}

TEST(ByteSequenceMatcher, RefusesWhatItCannotDecide) {
  for (const char* p : {"a.b", "^ab", "ab$", "a|b", "a+?b", "a++b", "(ab)+c", "(a|b)c", "\\<ab", "ab\\>", "[^a]b",
                        "(?i)ab", "(?<=a)b", "(a)\\1", "a\\sb", "a\\nb", "[\\n]a", "a\\x41", "[[:^alpha:]]a", "(?>ab)",
                        "a\\Qb", "[]a]b", "[a-\\d]b", "a{,2}b", "[[:space:]]a"}) {
    qmByteSequenceMatcher matcher;
    boost::regex re;
    try {
      re.assign(p, boost::regex::perl);
    } catch (...) {
      continue;
    }
    EXPECT_FALSE(matcher.Compile(p, re)) << p;
    EXPECT_FALSE(matcher.Usable()) << p;
  }
  const boost::regex folded("ab", boost::regex::perl | boost::regex::icase);
  qmByteSequenceMatcher matcher;
  EXPECT_FALSE(matcher.Compile("ab", folded));
}

// Patterns made of the forms it reads, over a few bytes, and lines of those bytes.
std::string Atom(std::mt19937& rng, int depth) {
  static const char* const kSets[] = {"a", "b", "_", " ", "1", "\\d", "\\w", "[ab]", "[a-c1]", "[[:digit:]_]", "\\-", "-"};
  static const char* const kCounts[] = {"", "", "", "?", "*", "+", "{2}", "{1,3}", "{0,}", "{2,}"};
  const int kind = int(rng() % 10);
  if (kind == 0) return rng() % 2 ? "\\b" : "\\B";
  if (kind == 1 && depth < 2) {
    std::string inner;
    for (int n = 1 + int(rng() % 3); n > 0; --n) inner += Atom(rng, depth + 1);
    static const char* const kOpen[] = {"(", "(?:", "(?=", "(?!"};
    return kOpen[rng() % 4] + inner + ")";
  }
  return std::string(kSets[rng() % 12]) + kCounts[rng() % 10];
}

TEST(ByteSequenceMatcher, GeneratedPatternsEqualTheLibrary) {
  std::mt19937 rng(20261219);
  static const char kBytes[] = "ab_ 1-2c";
  int compared = 0, gaveUp = 0;
  for (int n = 0; n < 3000; ++n) {
    std::string pattern;
    for (int k = 1 + int(rng() % 5); k > 0; --k) pattern += Atom(rng, 0);
    boost::regex re;
    try {
      re.assign(pattern, boost::regex::perl | boost::regex::nosubs);
    } catch (...) {
      continue;
    }
    qmByteSequenceMatcher matcher;
    ASSERT_TRUE(matcher.Compile(pattern, re)) << pattern;
    for (int t = 0; t < 8; ++t) {
      std::string line;
      for (int k = int(rng() % 14); k > 0; --k) line += kBytes[rng() % 8];
      line += '\n';
      const size_t from = rng() % 2 ? 0 : size_t(rng() % line.size());
      if (ExpectSame(matcher, re, pattern, line, from)) ++compared;
      else ++gaveUp;
    }
  }
  EXPECT_GT(compared, 20000);
  EXPECT_EQ(gaveUp, 0);
}

// A line of many ways that all fail gives up within its bound rather than taking long; the
// library then decides.
TEST(ByteSequenceMatcher, GivesUpOnLinesOfTooManyTries) {
  const std::string pattern = "\\w+\\w+\\w+\\w+x";
  const boost::regex re(pattern, boost::regex::perl);
  qmByteSequenceMatcher matcher;
  ASSERT_TRUE(matcher.Compile(pattern, re));
  const std::string line = std::string(200, 'a') + "\n";
  size_t s, e;
  EXPECT_EQ(matcher.Search(line.data(), line.data() + line.size(), false, s, e), qmByteSequenceMatcher::kGaveUp);
  EXPECT_TRUE(ExpectSame(matcher, re, pattern, "aaax\n", 0));
}

}  // namespace
