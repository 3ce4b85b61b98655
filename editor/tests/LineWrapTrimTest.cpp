// Trimming one line (the 20,000-character hold, what counts as a trailing blank, a line going on
// in the next chunk), the terminator decision of return to wrap, and the word count step with its
// flag carried across pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "qmLineWrapTrim.h"

namespace {

struct WrapTrimLineResult {
  std::wstring text;
  std::vector<qmTextRun> runs;
  long long consumed = 0;
};

WrapTrimLineResult WrapTrimTrim(const std::wstring& line, bool more = false) {
  WrapTrimLineResult r;
  std::vector<wchar_t> out;
  r.consumed = qmTrimLine(line.data(), (long long)line.size(), more, out, r.runs);
  r.text.assign(out.begin(), out.end());
  return r;
}

TEST(LineWrapTrim, TrimTable) {
  const std::wstring x = L"x";
  const struct {
    const char* name;
    std::wstring in, want;
  } cases[] = {
      {"spaces and tabs", L"abc  \t \t", L"abc"},
      {"inner spaces stay", L"a b\tc", L"a b\tc"},
      {"only blanks", L" \t  ", L""},
      {"empty", L"", L""},
      {"form feed stays", L"abc\f", L"abc\f"},
      {"blank before form feed stays", L"abc \f", L"abc \f"},
      {"no-break space stays", L"abc\u00a0 ", L"abc\u00a0"},
      {"vertical tab stays", L"abc\v", L"abc\v"},
      // The hold: 20,000 blanks are held; the next one copies them and holding starts anew.
      {"20,000 blanks", x + std::wstring(20000, L' '), x},
      {"20,001 blanks", x + std::wstring(20001, L' '), x + std::wstring(20001, L' ')},
      {"20,005 blanks", x + std::wstring(20005, L' '), x + std::wstring(20001, L' ')},
      {"40,003 blanks", x + std::wstring(40003, L' '), x + std::wstring(40002, L' ')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const WrapTrimLineResult r = WrapTrimTrim(c.in);
    EXPECT_TRUE(r.text == c.want) << r.text.size() << " characters";
    EXPECT_EQ(r.consumed, (long long)c.in.size());
    ASSERT_EQ(r.runs.size(), c.in == c.want ? 0u : 1u);
    if (!r.runs.empty()) {
      EXPECT_EQ(r.runs[0].inAt, (long long)c.want.size());
      EXPECT_EQ(r.runs[0].inLen, (long long)(c.in.size() - c.want.size()));
      EXPECT_EQ(r.runs[0].outAt, (long long)c.want.size());
      EXPECT_EQ(r.runs[0].outLen, 0);
    }
  }
}

// A part that goes on in the next chunk leaves its held blanks for it: nothing is dropped yet.
TEST(LineWrapTrim, TrimPartLeavesHeldBlanks) {
  WrapTrimLineResult r = WrapTrimTrim(L"ab \t ", true);
  EXPECT_EQ(r.text, L"ab");
  EXPECT_EQ(r.consumed, 2);
  EXPECT_TRUE(r.runs.empty());
  r = WrapTrimTrim(L"ab", true);
  EXPECT_EQ(r.consumed, 2);
}

// The terminator after a line: kept, joined by a space, or removed.
TEST(LineWrapTrim, ReturnToWrapTerminatorTable) {
  const struct {
    const char* name;
    std::wstring line, term;
    wchar_t next;
    bool atEnd;
    std::wstring want;
  } cases[] = {
      {"joined by a space", L"one", L"\n", L't', false, L"one "},
      {"CR LF joined by one space", L"one", L"\r\n", L't', false, L"one "},
      {"line ending in a space", L"one ", L"\n", L't', false, L"one "},
      {"next line starting with a tab", L"one", L"\n", L'\t', false, L"one"},
      {"blank line follows", L"one", L"\n", L'\n', false, L"one\n"},
      {"blank CR line follows", L"one", L"\r\n", L'\r', false, L"one\r\n"},
      {"end of the range", L"one", L"\n", 0, true, L"one\n"},
      {"CR CR LF never joined", L"one", L"\r\r\n", L't', false, L"one\r\r\n"},
      {"empty line stays a blank line", L"", L"\n", L't', false, L"\n"},
      {"no terminator", L"one", L"", 0, true, L"one"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qmReturnToWrapState state;
    std::vector<wchar_t> out;
    std::vector<qmTextRun> runs;
    qmReturnToWrapLine(c.line.data(), (long long)c.line.size(), false, c.term.data(), (long long)c.term.size(),
                       c.next, c.atEnd, state, out, runs);
    EXPECT_EQ(std::wstring(out.begin(), out.end()), c.want);
    const bool changed = c.want != c.line + c.term;
    ASSERT_EQ(runs.size(), changed ? 1u : 0u);
    if (changed) {
      EXPECT_EQ(runs[0].inAt, (long long)c.line.size());
      EXPECT_EQ(runs[0].inLen, (long long)c.term.size());
      EXPECT_EQ(runs[0].outLen, (long long)(c.want.size() - c.line.size()));
    }
  }
}

// A line whose content ended a chunk: its terminator comes with the next chunk, with no content
// before it, and the line still counts as one with text.
TEST(LineWrapTrim, ReturnToWrapContinuedLine) {
  qmReturnToWrapState state;
  std::vector<wchar_t> out;
  std::vector<qmTextRun> runs;
  qmReturnToWrapLine(L"word", 4, false, nullptr, 0, 0, false, state, out, runs);
  qmReturnToWrapLine(L"", 0, true, L"\n", 1, L'n', false, state, out, runs);
  EXPECT_EQ(std::wstring(out.begin(), out.end()), L"word ");
  EXPECT_EQ(runs.size(), 1u);
}

TEST(LineWrapTrim, WordCountTable) {
  const struct {
    const char* name;
    std::wstring text;
    wchar_t lineChar;
    long long words, lines, chars, nonWhite;
  } cases[] = {
      {"empty", L"", L'\n', 0, 0, 0, 0},
      {"blanks between words", L"two  \t words", L'\n', 2, 1, 12, 8},
      {"blanks around", L"  lead and trail  ", L'\n', 3, 1, 18, 12},
      {"three terminated lines", L"a\nb\nc\n", L'\n', 3, 3, 6, 3},
      {"last line unterminated", L"a\nb\nc", L'\n', 3, 3, 5, 3},
      {"last line ends in a space", L"a\nb\nc ", L'\n', 3, 3, 6, 3},
      {"CR LF counts once", L"a\r\nb\r\n", L'\n', 2, 2, 6, 2},
      {"CR-only file", L"a\rb\r", L'\r', 2, 2, 4, 2},
      {"CR in an LF file", L"a\rb\r", L'\n', 2, 1, 4, 2},
      {"wide letters", L"\u00e9t\u00e9 \u0436\u0436", L'\n', 2, 1, 6, 5},
      {"only blanks", L" \n\t", L'\n', 0, 2, 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Whole, and split at every place: a word across two pieces counts once.
    for (size_t split = 0; split <= c.text.size(); ++split) {
      qmWordCounter counter(c.lineChar);
      counter.Add(c.text.data(), (long long)split);
      counter.Add(c.text.data() + split, (long long)(c.text.size() - split));
      WORDCOUNTSTATS stats;
      stats.words[0] = stats.lines[0] = stats.chars[0] = stats.nonWhiteChars[0] = -7;
      counter.Store(stats, true);
      EXPECT_EQ(stats.words[1], c.words) << "split " << split;
      EXPECT_EQ(stats.lines[1], c.lines) << "split " << split;
      EXPECT_EQ(stats.chars[1], c.chars) << "split " << split;
      EXPECT_EQ(stats.nonWhiteChars[1], c.nonWhite) << "split " << split;
      EXPECT_EQ(stats.words[0], -7) << "the other slot was touched";
    }
  }
}

// The count over mixed text in pieces of every size equals the plain rule, one character at a
// time: a word is a run of characters that are not white space in the locale's class.
TEST(LineWrapTrim, WordCountEqualsThePlainRule) {
  const std::wstring alphabet = L"ab \t\n\r\v\f.\u00a0\u2003\u3000\u00e9\u0436\u4e2d\x7f\x1f";
  std::mt19937 random(5);
  for (int round = 0; round < 40; ++round) {
    std::wstring text(size_t(random() % 3000), L' ');
    for (wchar_t& c : text) c = alphabet[random() % alphabet.size()];
    for (wchar_t lineChar : {L'\n', L'\r'}) {
      long long words = 0, lines = 0, nonWhite = 0;
      bool white = true;
      for (wchar_t c : text) {
        const bool space = qmWrapSpace(c);
        if (space && c == lineChar) ++lines;
        if (!space && white) ++words;
        if (!space) ++nonWhite;
        white = space;
      }
      if (!text.empty() && text.back() != lineChar) ++lines;
      qmWordCounter counter(lineChar);
      const size_t piece = 1 + random() % 700;
      for (size_t at = 0; at < text.size(); at += piece)
        counter.Add(text.data() + at, (long long)std::min(piece, text.size() - at));
      WORDCOUNTSTATS stats;
      counter.Store(stats, false);
      EXPECT_EQ(stats.words[0], words) << "round " << round;
      EXPECT_EQ(stats.lines[0], lines) << "round " << round;
      EXPECT_EQ(stats.chars[0], (long long)text.size()) << "round " << round;
      EXPECT_EQ(stats.nonWhiteChars[0], nonWhite) << "round " << round;
    }
  }
}

}  // namespace
