// The line diff: ignore options, boundary shifting, empty and equal files, unterminated last
// lines, failures and stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>

#include "Diff.h"
#include "EngineTestHelpers.h"
#include "twUTF8.h"

using Engine = enginetest::EngineRun;
using Blocks = std::vector<std::string>;

namespace {
struct Case {
  const char* name;
  std::string a, b;
  int ic, sp, lt;
  Blocks expected;
};

// A pair of 2,500-line sides drawn by `seed` from a vocabulary of 3,000 words (odd seeds) or 40
// (long chains, equal lines far apart): the first side's lines vary in case, blanks and line
// ends, the second drops a tenth of them and changes a quarter; with `upperSecond` some of the
// second side's lines are upper case too.
std::pair<std::string, std::string> DrawnPair(unsigned seed, bool upperSecond) {
  std::mt19937 rng(seed);
  const unsigned words = seed % 2 ? 3000 : 40;
  std::string a, b;
  for (int i = 0; i < 2500; ++i) {
    const std::string w = std::to_string(rng() % words);
    const unsigned kind = rng() % 8;
    a += (kind == 0 ? "Line " : kind == 1 ? "line  " : "line ") + w + (kind == 2 ? "\r\n" : "\n");
    if (rng() % 10)
      b += (upperSecond && kind == 3 ? "LINE " : "line ") + (rng() % 4 ? w : std::to_string(rng() % words)) + "\n";
  }
  return {a, b};
}
}  // namespace

TEST(DiffEngine, SmallCases) {
  const std::vector<Case> cases = {
      {"identical", "a\nb\nc\n", "a\nb\nc\n", 0, 0, 0, {}},
      {"both_empty", "", "", 0, 0, 0, {}},
      // (an empty file shows one empty line, which the other side's line replaces)
      {"empty_vs_line", "", "a\n", 0, 0, 0, {"c 1,1 1,1"}},
      {"insert_middle", "a\nb\nc\n", "a\nx\nb\nc\n", 0, 0, 0, {"a 1,1 2,2"}},
      {"insert_at_start", "b\nc\n", "a\nb\nc\n", 0, 0, 0, {"a 0,0 1,1"}},
      {"delete_at_end", "a\nb\nc\n", "a\nb\n", 0, 0, 0, {"d 3,3 2,2"}},
      {"change_one", "a\nb\nc\n", "a\nX\nc\n", 0, 0, 0, {"c 2,2 2,2"}},
      {"change_two_blocks", "1\n2\n3\n4\n5\n6\n", "1\nX\n3\n4\nY\nZ\n6\n", 0, 0, 0,
       {"c 2,2 2,2", "c 5,5 5,6"}},
      {"case_differs", "Hello\nWorld\n", "hello\nWORLD\n", 0, 0, 0, {"c 1,2 1,2"}},
      {"case_ignored", "Hello\nWorld\n", "hello\nWORLD\n", 1, 0, 0, {}},
      {"case_ignored_cyrillic", "\xd0\x9f\xd0\xa0\xd0\x98\n", "\xd0\xbf\xd1\x80\xd0\xb8\n", 1, 0, 0, {}},
      {"spaces_differ", "a b\n\tc\n", "ab\nc\n", 0, 0, 0, {"c 1,2 1,2"}},
      {"spaces_ignored", "a b\n\tc\n", "ab\nc\n", 0, 1, 0, {}},
      {"spaces_ignored_not_letters", "a b\n", "a c\n", 0, 1, 0, {"c 1,1 1,1"}},
      {"terminators_differ", "a\r\nb\r\n", "a\nb\n", 0, 0, 0, {"c 1,2 1,2"}},
      {"terminators_ignored", "a\r\nb\r\n", "a\nb\n", 0, 0, 1, {}},
      // A final line end adds no line: only the line end of the last line differs.
      {"last_line_unterminated", "a\nb", "a\nb\n", 0, 0, 0, {"c 2,2 2,2"}},
      {"last_line_unterminated_lt", "a\nb", "a\nb\n", 0, 0, 1, {}},
      {"both_unterminated_equal", "a\nb", "a\nb", 0, 0, 0, {}},
      {"both_unterminated_last_char_differs", "a\n\xc3\xa9", "a\n\xc3\xa8", 0, 0, 0, {"c 2,2 2,2"}},
      // An inserted blank line slides down as far as the equal lines allow.
      {"shift_blank_line", "x\nz\n\nb\n", "y\nz\n\n\nb\n", 0, 0, 0, {"c 1,1 1,1", "a 3,3 4,4"}},
      {"shift_merges_runs", "x\n\nb\n", "y\n\n\nb\n", 0, 0, 0, {"c 1,1 1,2"}},
      {"shift_brace", "f(){\n}\n\ng(){\n}\n", "f(){\n}\n\nh(){\n}\n\ng(){\n}\n", 0, 0, 0,
       {"a 3,3 4,6"}},
      {"nul_inside_line", std::string("a\0b\n", 4), std::string("a\0c\n", 4), 0, 0, 0,
       {"c 1,1 1,1"}},
      {"nul_inside_line_options", std::string("a\0b\n", 4), std::string("a\0c\n", 4), 1, 1, 0,
       {"c 1,1 1,1"}},
  };
  for (const Case& c : cases) {
    Engine r;
    r.session.m_IgnoreOptions.m_bCase = c.ic;
    r.session.m_IgnoreOptions.m_bSpaces = r.session.m_IgnoreOptions.m_bTabs = c.sp;
    r.session.m_IgnoreOptions.m_bLineTerminators = c.lt;
    r.Texts(c.a, c.b);
    EXPECT_EQ(r.compared, 1) << c.name;
    EXPECT_EQ(r.Blocks(), c.expected) << c.name;
  }
}

// Lines of every length around the hash's 8-byte steps: each equal line is followed by lines
// that differ only in their last byte, so a hash that read past a line's end (into the next
// text) would part equal lines, and one that skipped bytes of a step or of the tail would
// still be caught by the text compare; either way only the changed lines come out.
TEST(DiffEngine, LinesOfEveryLengthAroundTheHashStepsMatchOnlyWhenEqual) {
  const std::string letters = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string a, b;
  Blocks expected;
  int line = 0;
  for (size_t len = 1; len <= 34; ++len) {
    const std::string equal = letters.substr(0, len);
    std::string endA = equal, endB = equal, middleA = equal, middleB = equal;
    endA.back() = 'Y';
    endB.back() = 'Z';
    middleA[len / 2] = '+';
    middleB[len / 2] = '-';
    a += equal + "\n" + endA + "\n" + equal + "_\n" + middleA + "*\n";
    b += equal + "\n" + endB + "\n" + equal + "_\n" + middleB + "*\n";
    const std::string at2 = std::to_string(line + 2), at4 = std::to_string(line + 4);
    expected.push_back("c " + at2 + "," + at2 + " " + at2 + "," + at2);
    expected.push_back("c " + at4 + "," + at4 + " " + at4 + "," + at4);
    line += 4;
  }
  Engine r;
  r.Texts(a, b);
  EXPECT_EQ(r.compared, 1);
  EXPECT_EQ(r.Blocks(), expected);
  // The sides swapped: the other file's lines are hashed first.
  Engine swapped;
  swapped.Texts(b, a);
  EXPECT_EQ(swapped.Blocks(), expected);
}

// With only line ends ignored, lines are hashed over their bytes up to the line end where that
// is what the options keep, and a class of another hash tag is passed over between two such
// lines. Lines of every kind of end (CR LF, LF, CR, none, mixed, CR CR LF), empty ones,
// non-ASCII ones and bytes that start a character just before the line end, drawn at random
// into two sides, from a few texts and from more than the buckets hold (long chains of classes
// of other tags, lines kept whole beside lines gathered byte by byte), give the blocks the
// general path gives (the tabs option added on tab-free lines takes it) and the expected ones
// for a few plain pairs.
TEST(DiffEngine, LineEndsAloneIgnoredGiveTheBlocksOfTheGeneralPath) {
  const std::vector<std::string> lines = {
      "abc\r\n", "abc\n", "abc\r", "abc", "", "\r\n", "\n", "\r", "a\rb\n", "a\rb\r\n",
      "ab\r\r\n", "\xc3\xa9t\xc3\xa9\r\n", "\xc3\xa9t\xc3\xa9\n", "\xe4\xb8\xad\xe6\x96\x87\n",
      "\xe4\xb8\xad\xe6\x96\x87\r\n", "x\xc3\r\n", "x\xc3\n", "x\xe4\xb8\r\n", "x\xf0\n",
      "x\xfc\x80\x80\r\n", "x\xfc\x80\x80\n", "\xc3\n\n", "0123456789abcdef\r\n",
      "0123456789abcdef\n", "0123456789abcdefg\r\n", " tail \n", " tail \r\n"};
  // Both sides compared with line ends alone ignored (the fast path) and with the tabs option
  // added (the general path, the same on tab-free lines): the blocks of the two, the first's.
  const auto fastAndGeneral = [](const std::string& a, const std::string& b, unsigned seed) {
    Engine fast, general;
    fast.session.m_IgnoreOptions.m_bLineTerminators = 1;
    general.session.m_IgnoreOptions.m_bLineTerminators = 1;
    general.session.m_IgnoreOptions.m_bTabs = 1;
    fast.Texts(a, b);
    general.Texts(a, b);
    EXPECT_EQ(fast.compared, 1) << seed;
    EXPECT_EQ(fast.Blocks(), general.Blocks()) << seed;
    return fast.Blocks();
  };
  for (unsigned seed = 1; seed <= 6; ++seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<size_t> pick(0, lines.size() - 1);
    std::string a, b;
    for (int i = 0; i < 300; ++i) {
      a += lines[pick(rng)];
      b += lines[pick(rng)];
    }
    fastAndGeneral(a, b, seed);
  }
  const std::vector<std::string> ends = {"\r\n", "\n", "\r", "\r\r\n", "\n\n"};
  const std::vector<std::string> middles = {"", "\r", "\xc3\xa9", "\xc3", "\xe4\xb8"};
  for (unsigned seed = 11; seed <= 14; ++seed) {
    std::mt19937 rng(seed);
    std::string a, b;
    for (int i = 0; i < 3000; ++i) {
      // Some 2,500 texts for some 4,500 lines: more classes than the 2,039 buckets.
      const std::string w = "line " + std::to_string(rng() % 2500);
      const std::string mid = rng() % 6 ? "" : middles[rng() % middles.size()];
      a += w + mid + ends[rng() % ends.size()];
      if (rng() % 4) b += w + (rng() % 5 ? mid : std::string()) + ends[rng() % ends.size()];
    }
    EXPECT_FALSE(fastAndGeneral(a, b, seed).empty()) << seed;
  }
  const std::vector<Case> cases = {
      {"ends_differ", "a\r\nb\nc\r", "a\nb\r\nc\n", 0, 0, 1, {}},
      {"non_ascii_ends", "\xc3\xa9\r\nz\n", "\xc3\xa9\nz\r\n", 0, 0, 1, {}},
      {"text_differs", "ab\r\ncd\n", "ab\nce\n", 0, 0, 1, {"c 2,2 2,2"}},
  };
  for (const Case& c : cases) {
    Engine r;
    r.session.m_IgnoreOptions.m_bLineTerminators = c.lt;
    r.Texts(c.a, c.b);
    EXPECT_EQ(r.Blocks(), c.expected) << c.name;
  }
}

// The tabs option alone drops tabs and keeps spaces, in the hash pass as in the line test.
TEST(DiffEngine, TabsOptionAlone) {
  const std::vector<Case> cases = {
      {"tab_dropped", "a\tb\n\tc\n", "ab\nc\n", 0, 0, 0, {}},
      {"space_kept", "a b\nc\n", "ab\nc\n", 0, 0, 0, {"c 1,1 1,1"}},
      {"tab_is_no_space", "a\tb\n", "a b\n", 0, 0, 0, {"c 1,1 1,1"}},
      {"tabs_and_case", "A\tB\n", "ab\n", 1, 0, 0, {}},
  };
  for (const Case& c : cases) {
    Engine r;
    r.session.m_IgnoreOptions.m_bCase = c.ic;
    r.session.m_IgnoreOptions.m_bTabs = 1;
    r.Texts(c.a, c.b);
    EXPECT_EQ(r.compared, 1) << c.name;
    EXPECT_EQ(r.Blocks(), c.expected) << c.name;
  }
}

// The lines of both sides are numbered together in 32 bits: a pair with more lines than that
// is refused with its own error, never compared with wrapped numbers. With the bound lowered to
// 10 lines: lines of an equal head are not numbered, and the bound itself is still compared.
TEST(DiffEngine, PairWithMoreLinesThanTheNumberingHoldsIsRefused) {
  struct BoundBack {
    ~BoundBack() { CDiff::SetNumberedLinesBound(0); }
  } back;
  CDiff::SetNumberedLinesBound(10);
  auto lines = [](const char* stem, int from, int to) {
    std::string out;
    for (int i = from; i <= to; ++i) out += std::string(stem) + std::to_string(i) + (i < to ? "\n" : "");
    return out;
  };
  struct Case {
    std::string a, b;
    bool compared;
  };
  const Case cases[] = {
      {lines("a", 1, 5), lines("b", 1, 5), true},
      {lines("a", 1, 6), lines("b", 1, 5), false},
      {lines("a", 1, 1), lines("b", 1, 12), false},
      {"h1\nh2\nh3\n" + lines("a", 1, 5), "h1\nh2\nh3\n" + lines("b", 1, 5), true},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    Engine r;
    r.Texts(cases[i].a, cases[i].b);
    EXPECT_EQ(r.compared, cases[i].compared ? 1 : 0) << i;
    EXPECT_EQ(r.error, cases[i].compared ? 0 : twDIFF_TOO_MANY_LINES) << i;
    if (cases[i].compared) EXPECT_FALSE(r.Blocks().empty()) << i;
  }
}

// Sides of 16M lines or more leave the class links no room for hash tags, so every class of
// a bucket is told apart by comparing its line. With that bound lowered to one line, the small
// sides below take that path: lines drawn from a vocabulary larger than the buckets (long
// chains, equal lines far apart, near-equal ones) and the known cases give the same blocks as
// with tags, under each ignore option.
TEST(DiffEngine, LinksWithoutHashTagsGiveTheBlocksOfTaggedLinks) {
  struct BoundBack {
    ~BoundBack() { CDiff::SetTaggedLinesBound(0); }
  } back;
  std::vector<std::pair<std::string, std::string>> pairs;
  for (unsigned seed = 1; seed <= 4; ++seed) pairs.push_back(DrawnPair(seed, false));
  pairs.emplace_back("f(){\n}\n\ng(){\n}\n", "f(){\n}\n\nh(){\n}\n\ng(){\n}\n");
  pairs.emplace_back("a\r\nb\nc", "a\nB\r\nc\n");
  struct Options {
    int ic, sp, lt;
  };
  for (const Options o : {Options{0, 0, 0}, Options{1, 0, 0}, Options{0, 1, 0}, Options{0, 0, 1}}) {
    for (size_t p = 0; p < pairs.size(); ++p) {
      Blocks results[2];
      for (int tagged = 0; tagged < 2; ++tagged) {
        CDiff::SetTaggedLinesBound(tagged ? 0 : 1);
        Engine r;
        r.session.m_IgnoreOptions.m_bCase = o.ic;
        r.session.m_IgnoreOptions.m_bSpaces = r.session.m_IgnoreOptions.m_bTabs = o.sp;
        r.session.m_IgnoreOptions.m_bLineTerminators = o.lt;
        r.Texts(pairs[p].first, pairs[p].second);
        EXPECT_EQ(r.compared, 1) << p;
        results[tagged] = r.Blocks();
      }
      EXPECT_FALSE(p < 4 && results[1].empty()) << p;
      EXPECT_EQ(results[0], results[1]) << "pair " << p << " options " << o.ic << o.sp << o.lt;
    }
  }
}

// A long second side has its hashes taken on a thread of its own while the first side is
// hashed. Both ways give the same blocks: lines drawn from small and large vocabularies, an
// unterminated last line on either side or both, lone CRs, an equal head and tail, an empty
// side and a side that is all head, under each ignore option and with first and last lines
// ignored.
TEST(DiffEngine, SecondSideHashedAheadGivesTheBlocksOfHashingInTurn) {
  struct BoundBack {
    ~BoundBack() { CDiff::SetHashAheadLinesBound(0); }
  } back;
  std::vector<std::pair<std::string, std::string>> pairs;
  for (unsigned seed = 1; seed <= 4; ++seed) {
    auto [a, b] = DrawnPair(seed, true);
    // Seeds 3 and 4 end unterminated, on one side and on both.
    if (seed >= 3) b += "line end";
    if (seed == 4) a += "line end";
    pairs.emplace_back(a, b);
  }
  pairs.emplace_back("h\nh\na\r\nb\nc", "h\nh\na\nB\r\nc\n");
  pairs.emplace_back("x\ny\nz\n", "");
  pairs.emplace_back("x\ny\nz\n", "x\ny\nz\n");
  pairs.emplace_back("a\rb\rc\n", "a\rB\rc\n");
  struct Options {
    int ic, sp, lt, first, last;
  };
  for (const Options o : {Options{0, 0, 0, 0, 0}, Options{1, 0, 0, 0, 0}, Options{0, 1, 0, 0, 0},
                          Options{0, 0, 1, 0, 0}, Options{0, 0, 0, 3, 2}}) {
    for (size_t p = 0; p < pairs.size(); ++p) {
      Blocks results[2];
      int errors[2] = {-1, -1};
      for (int ahead = 0; ahead < 2; ++ahead) {
        CDiff::SetHashAheadLinesBound(ahead ? 1 : INT64_MAX);
        Engine r;
        r.session.m_IgnoreOptions.m_bCase = o.ic;
        r.session.m_IgnoreOptions.m_bSpaces = r.session.m_IgnoreOptions.m_bTabs = o.sp;
        r.session.m_IgnoreOptions.m_bLineTerminators = o.lt;
        r.session.m_IgnoreOptions.m_nFirstLines = o.first;
        r.session.m_IgnoreOptions.m_nLastLines = o.last;
        r.Texts(pairs[p].first, pairs[p].second);
        errors[ahead] = r.error;
        results[ahead] = r.Blocks();
      }
      EXPECT_FALSE(p < 4 && results[1].empty()) << p;
      EXPECT_EQ(errors[0], errors[1]) << p;
      EXPECT_EQ(results[0], results[1]) << "pair " << p << " options " << o.ic << o.sp << o.lt << o.first << o.last;
    }
  }
}

// A second side loaded with the first side's texts for its equal lines compares as one loaded
// with copies of its own, with every ignore option: the hash pass takes a shared text as equal
// without reading it, and only when the line's length (or kept bytes) is the class's.
TEST(DiffEngine, SecondSideHoldingTheFirstSidesTextsGivesTheBlocksOfOwnCopies) {
  // Pairs of 3,000 lines drawn from 200 texts (odd seeds) or 3,000, in varied case, blanks and
  // line ends; the second side is the first with a twentieth of its lines dropped, changed or
  // added before.
  std::vector<std::pair<std::string, std::string>> pairs;
  for (unsigned seed = 5; seed <= 8; ++seed) {
    std::mt19937 rng(seed);
    const unsigned texts = seed % 2 ? 200 : 3000;
    std::string a, b;
    for (int i = 0; i < 3000; ++i) {
      const unsigned kind = rng() % 8;
      const std::string line = (kind == 0 ? "Value " : kind == 1 ? "value\t " : "value ") +
                               std::to_string(rng() % texts) + " of the drawn lines" +
                               (kind == 2 ? "\r\n" : kind == 3 ? "\r" : "\n");
      a += line;
      const unsigned edit = rng() % 60;
      if (edit == 0) continue;
      if (edit == 1) b += "VALUE " + line;
      else if (edit == 2) b += "added line " + std::to_string(i) + "\n" + line;
      else b += line;
    }
    pairs.emplace_back(a, b);
  }
  // Equal texts of other lengths or line ends next to the shared ones, repeated lines (whose
  // class starts at another line than the shared partner), a lone CR, an unterminated end.
  pairs.emplace_back("a\nab\nab\r\nab\nx\ny\n\n\nab", "ab\nab\nab\r\na\nx\n\ny\n\nab");
  pairs.emplace_back("h\rh\ra\r\nb\nc\n", "h\rh\na\r\nb\r\nc");
  pairs.emplace_back("Tab\tline\n tab line\nTAB LINE\n", "tab line\nTab\tline\n tab line\n");
  struct Options {
    int ic, sp, tabs, lt;
  };
  for (const Options o : {Options{0, 0, 0, 0}, Options{1, 0, 0, 0}, Options{0, 1, 1, 0}, Options{0, 0, 1, 0},
                          Options{0, 0, 0, 1}, Options{1, 1, 1, 1}}) {
    for (size_t p = 0; p < pairs.size(); ++p) {
      Blocks results[2];
      int errors[2] = {-1, -1};
      for (int share = 0; share < 2; ++share) {
        Engine r;
        r.shareTexts = share != 0;
        r.session.m_IgnoreOptions.m_bCase = o.ic;
        r.session.m_IgnoreOptions.m_bSpaces = o.sp;
        r.session.m_IgnoreOptions.m_bTabs = o.tabs;
        r.session.m_IgnoreOptions.m_bLineTerminators = o.lt;
        r.Texts(pairs[p].first, pairs[p].second);
        errors[share] = r.error;
        results[share] = r.Blocks();
        // The drawn pairs' second sides do hold texts of the first.
        if (share && p < 4) {
          const twLineTable& t = *r.facade->GetLineTableNew(1);
          size_t shared = 0;
          for (size_t i = 1; i < t.Size(); ++i) shared += (t[i].flags & twLINE_SHARED) != 0;
          EXPECT_GT(shared, 1000u) << p;
        }
      }
      EXPECT_FALSE(p < 4 && results[1].empty()) << p;
      EXPECT_EQ(errors[0], errors[1]) << p;
      EXPECT_EQ(results[0], results[1]) << "pair " << p << " options " << o.ic << o.sp << o.tabs << o.lt;
    }
  }
}

TEST(DiffEngine, FileAgainstItselfIsAllHead) {
  std::string p = qmtest::MakeTempDir() + "/self";
  std::string body;
  for (int i = 0; i < 3000; ++i) body += "line " + std::to_string(i % 17) + "\n";
  qmtest::WriteFile(p, body);
  Engine r;
  r.Files(p, p);
  EXPECT_EQ(r.compared, 1);
  EXPECT_TRUE(r.Blocks().empty());
}

TEST(DiffEngine, IgnoreFirstLinesKeepsRealLineNumbers) {
  std::string a, b;
  for (int i = 1; i <= 20; ++i) {
    a += "line " + std::to_string(i) + "\n";
    b += (i <= 5 ? "other " : i == 12 ? "changed " : "line ") + std::to_string(i) + "\n";
  }
  Engine r;
  r.session.m_IgnoreOptions.m_nFirstLines = 10;
  r.Texts(a, b);
  EXPECT_EQ(r.Blocks(), (Blocks{"c 12,12 12,12"}));
  Engine all;
  all.session.m_IgnoreOptions.m_nFirstLines = 100;  // more than both files
  all.Texts(a, b);
  EXPECT_TRUE(all.Blocks().empty());
}

TEST(DiffEngine, EncodingsCompareByText) {
  std::string dir = qmtest::MakeTempDir("enc");
  ASSERT_EQ(qmtest::Shell("cd '" + dir + "' && printf 'caf\\303\\251\\nna\\303\\257ve\\n' > u8 && "
                          "uconv -f utf-8 -t utf-16le --add-signature < u8 > u16 && "
                          "iconv -f utf-8 -t windows-1252 < u8 > w1252").exitCode,
            0);
  for (const char* other : {"/u16", "/w1252"}) {
    Engine r;
    r.Files(dir + "/u8", dir + other);
    EXPECT_EQ(r.compared, 1) << other;
    EXPECT_TRUE(r.Blocks().empty()) << other;
  }
}

TEST(DiffEngine, FailedAppendIsAnErrorNotIdentical) {
  Engine r;
  r.list.reset(new twxResult(&r.session));
  r.list->FailNextAppends(1);
  r.Texts("a\nb\n", "a\nc\n");
  EXPECT_EQ(r.compared, 0);
  EXPECT_EQ(r.error, 88);
  EXPECT_TRUE(r.list->IsNotEnoughMemory());
}

// Many changes, up to and across the edges of the blocks they are kept in while the result is
// made: every block comes, in line order, and a failed append still ends the compare as an error.
TEST(DiffEngine, ManyChangesComeWholeAndInOrder) {
  for (int n : {1, 4095, 4096, 4097, 8193}) {
    std::string a, b;
    Blocks expected;
    for (int i = 0; i < n; ++i) {
      const std::string k = std::to_string(i);
      a += "same " + k + "\na " + k + "\n";
      b += "same " + k + "\nb " + k + "\n";
      const std::string at = std::to_string(2 * i + 2);
      expected.push_back("c " + at + "," + at + " " + at + "," + at);
    }
    a += "end\n";
    b += "end\n";
    Engine r;
    r.Texts(a, b);
    EXPECT_EQ(r.compared, 1) << n;
    EXPECT_EQ(r.Blocks(), expected) << n;
    Engine f;
    f.list.reset(new twxResult(&f.session));
    f.list->FailNextAppends(1);
    f.Texts(a, b);
    EXPECT_EQ(f.compared, 0) << n;
    EXPECT_EQ(f.error, 88) << n;
  }
}

TEST(DiffEngine, StopRequestEndsTheCompare) {
  Engine r;
  std::string dir = qmtest::MakeTempDir("stop");
  qmtest::WriteFile(dir + "/1", "a\nb\n");
  qmtest::WriteFile(dir + "/2", "a\nc\n");
  r.Files(dir + "/1", dir + "/2");
  ASSERT_EQ(r.compared, 1);
  r.session.m_bStop = true;
  int error = 0;
  EXPECT_EQ(r.facade->Compare(0, 1, r.list.get(), &error), 0);
  EXPECT_EQ(error, -1);
}

TEST(DiffEngine, EmptySideIsNotCompared) {
  twBasicSession s;
  CMainTextWrapper facade(&s);
  twxResult list(&s);
  int error = 0;
  EXPECT_EQ(facade.Compare(0, 1, &list, &error), 0);  // no model
  facade.CreateWrapper(0, 0);
  EXPECT_EQ(facade.Compare(0, 1, &list, &error), 0);  // no lines
  EXPECT_EQ(error, 0);
}

TEST(DiffEngine, DiscardThresholdGrowsWithTheSide) {
  // A line that occurs very often on the other side is not matched when it stands among lines
  // that are sure discards; the compare still marks every unique line.
  std::string a, b;
  for (int i = 0; i < 300; ++i) a += "}\n";
  for (int i = 0; i < 50; ++i) b += "unique " + std::to_string(i) + "\n}\n";
  Engine r;
  r.Texts(a, b);
  int64_t added = 0, removed = 0;
  change_info e;
  r.list->Reset();
  while (r.list->GetNextResult(e)) {
    if (e.letter != 'd') added += e.last1 - e.first1 + 1;
    if (e.letter != 'a') removed += e.last0 - e.first0 + 1;
  }
  EXPECT_EQ(added - removed, 100 - 300);
  EXPECT_GE(added, 50);
}

TEST(LineEquality, IgnoreOptionsAndZeroBytes) {
  stTMSIgnoreOptions o;
  auto eq = [&](const std::string& a, const std::string& b, int fa = 0x40, int fb = 0x40) {
    std::string ka, kb;
    twKeptLineBytes(o, a.data(), a.size(), fa, -1, ka);
    twKeptLineBytes(o, b.data(), b.size(), fb, -1, kb);
    return TextCompareIgnore(&o, a.data(), b.data(), ka.size(), kb.size(), a.size(), b.size(),
                             fa, fb);
  };
  EXPECT_EQ(eq("a b", "ab"), 0);
  o.m_bSpaces = 1;
  EXPECT_EQ(eq("a b", "ab"), 1);
  EXPECT_EQ(eq("a b", "a\tb"), 1);
  EXPECT_EQ(eq(std::string("a\0b", 3), std::string("a\0c", 3)), 0);  // bytes after zero count
  EXPECT_EQ(eq(std::string("a\0b", 3), std::string("a\0b", 3)), 1);
  o = stTMSIgnoreOptions();
  o.m_bLineTerminators = 1;
  EXPECT_EQ(eq("abc\r\n", "abc\n"), 1);
  o = stTMSIgnoreOptions();
  o.m_bCase = 1;
  EXPECT_EQ(eq("\xd0\x9f\xd0\xa0\xd0\x98", "\xd0\xbf\xd1\x80\xd0\xb8"), 1);
  EXPECT_EQ(eq("\xe2\x80\xa0", "\xe2\x80\xa1"), 0);
  o = stTMSIgnoreOptions();
  // A lone CR kept as CR LF differs from a real CR LF line.
  EXPECT_EQ(eq("a\r\n", "a\r\n", 0x80, 0xC0), 0);
  EXPECT_EQ(eq("a\r\n", "a\r\n", 0x80, 0x80), 1);
  EXPECT_EQ(TextCompareIgnore(nullptr, "a", "a", 1, 1, 1, 1, 0, 0), 0);
}

namespace {
// One of the 16 mixes of the four ignore options, drawn; m is its number.
stTMSIgnoreOptions RandomOptions(std::mt19937& rng, unsigned& m) {
  stTMSIgnoreOptions o;
  m = rng() % 16;
  o.m_bCase = m & 1;
  o.m_bSpaces = (m >> 1) & 1;
  o.m_bTabs = (m >> 2) & 1;
  o.m_bLineTerminators = (m >> 3) & 1;
  return o;
}

// The line test of a and b under each pair of kept-byte limits against their kept bytes: -2 is
// no limit (-1 is passed), -1 all kept bytes, others are cut to the kept bytes. Counts the pairs
// checked and those found equal.
void ExpectSameAsKeptBytes(const stTMSIgnoreOptions& o, unsigned m, const std::string& a, const std::string& b,
                           int fa, int fb, const std::vector<std::pair<int64_t, int64_t>>& limits, int& equal,
                           int& checked) {
  std::string ka, kb;
  twKeptLineBytes(o, a.data(), a.size(), fa, -1, ka);
  twKeptLineBytes(o, b.data(), b.size(), fb, -1, kb);
  for (const auto& [cutA, cutB] : limits) {
    int64_t la = cutA == -1 ? static_cast<int64_t>(ka.size()) : std::min<int64_t>(cutA, ka.size());
    int64_t lb = cutB == -1 ? static_cast<int64_t>(kb.size()) : std::min<int64_t>(cutB, kb.size());
    const int want = cutA == -2 ? ka == kb : ka.substr(0, la) == kb.substr(0, lb) ? 1 : 0;
    if (cutA == -2) la = lb = -1;
    ASSERT_EQ(TextCompareIgnore(&o, a.data(), b.data(), la, lb, a.size(), b.size(), fa, fb), want)
        << "options " << m << " flags " << fa << "/" << fb << " limits " << cutA << "/" << cutB
        << " a=" << ::testing::PrintToString(a) << " b=" << ::testing::PrintToString(b);
    equal += want;
    ++checked;
  }
}
}  // namespace

// Lines are compared under every mix of ignore options, line flags and kept-byte limits exactly
// as their kept bytes compare: case pairs, spaces, tabs, line ends inside and at the end, a lone
// CR kept as CR LF, malformed UTF-8 swallowing a line end, zero bytes.
TEST(LineEquality, SameAsTheKeptBytesOfBothLines) {
  const std::vector<std::string> pieces = {"a", "A", "b", " ", "\t", "\r", "\n", "\r\n",
                                           "\xc3\x89", "\xc3\xa9", "\xe0\r\n", "\xff",
                                           std::string(1, '\0'), "\xd0\x9f", "\xd0\xbf"};
  std::mt19937 rng(11);
  auto line = [&] {
    std::string t;
    for (int n = static_cast<int>(rng() % 7); n > 0; --n) t += pieces[rng() % pieces.size()];
    return t;
  };
  // Often a near copy, so that equal lines come up under some options.
  auto variant = [&](const std::string& a) {
    std::string b;
    for (char c : a) {
      const unsigned r = rng() % 10;
      if (r == 0) continue;
      if (r == 1) b += pieces[rng() % pieces.size()];
      b += (r == 2 && c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    }
    return b;
  };
  const int flags[] = {0, 0x40, 0x80, 0xC0};
  int equal = 0, checked = 0;
  for (int round = 0; round < 4000; ++round) {
    unsigned m = 0;
    const stTMSIgnoreOptions o = RandomOptions(rng, m);
    const std::string a = line();
    const std::string b = rng() % 2 ? variant(a) : line();
    const int fa = flags[rng() % 4], fb = flags[rng() % 4];
    // No limit, the limits the hash pass gives (all kept bytes), and shorter ones.
    ExpectSameAsKeptBytes(o, m, a, b, fa, fb, {{-2, -2}, {-1, -1}, {0, 0}, {1, 1}, {3, 3}}, equal, checked);
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(equal, checked / 10);  // both answers come up often
  EXPECT_LT(equal, checked * 9 / 10);
}

// Long lines whose equal stretches of plain text are passed at once: a difference, a case pair,
// a dropped byte or a line end right after a long stretch, limits inside a stretch and a line
// that is a prefix of the other compare exactly as their kept bytes do.
TEST(LineEquality, LongEqualStretchesAsTheKeptBytes) {
  const std::string text = "line 4711 value 80512 alpha 3fa pad pad pad pad";
  const std::vector<std::string> breaks = {"", "x", "X", " ", "\t", "\r", "\n", "\r\n", "\xc3\x89",
                                           "\xc3\xa9", "\xe0\r\n", std::string(1, '\0'), "\xff"};
  std::mt19937 rng(5);
  auto stretch = [&] { return text.substr(0, rng() % (text.size() + 1)); };
  const int flags[] = {0, 0x40, 0x80, 0xC0};
  int equal = 0, checked = 0;
  for (int round = 0; round < 3000; ++round) {
    unsigned m = 0;
    const stTMSIgnoreOptions o = RandomOptions(rng, m);
    const std::string head = stretch();
    std::string a = head, b = head;
    for (int n = static_cast<int>(rng() % 3); n > 0; --n) {
      const std::string& cut = breaks[rng() % breaks.size()];
      a += cut;
      b += rng() % 3 ? cut : breaks[rng() % breaks.size()];
      const std::string more = stretch();
      a += more;
      b += rng() % 4 ? more : stretch();
    }
    const int fa = flags[rng() % 4], fb = flags[rng() % 4];
    // No limit, all kept bytes, and limits inside the first stretch, the same on both sides or
    // not.
    const int64_t inside = static_cast<int64_t>(rng() % (head.size() + 2));
    ExpectSameAsKeptBytes(o, m, a, b, fa, fb,
                          {{-2, -2}, {-1, -1}, {0, 0}, {inside, inside}, {inside, inside + 3}, {inside + 1, inside}},
                          equal, checked);
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(equal, checked / 10);
  EXPECT_LT(equal, checked * 9 / 10);
}
