// The reformat of paragraphs: a table of edge cases with their exact output, the fill rule's gap
// order and filled lines exactly as wide as the margin, margins a hand-edited configuration may
// hold, and seeded one-line paragraphs against the system's fold -s.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "FoldPeer.h"
#include "QmTest.h"
#include "qmColumns.h"
#include "qmReformat.h"
#include "qmViewCore.h"

namespace {

struct ReformatCase {
  bool hanging = false, specify = false;
  int alignment = qmREFORMAT_LEFT;
  int hangingColumns = 4, left = 4, right = 80;
  bool hyphens = true;
  int eol = 1;
  std::vector<long long> stops = {4};
};

std::wstring Reformat(const std::wstring& in, const ReformatCase& c) {
  PARAGRAPHSETTINGS s;
  s.hangingIndent = c.hanging;
  s.specifyMargin = c.specify;
  s.alignment = c.alignment;
  s.hangingIndentColumns = c.hangingColumns;
  s.leftMargin = c.left;
  s.rightMargin = c.right;
  qmReformatRules rules;
  rules.breakHyphens = c.hyphens;
  rules.eolType = c.eol;
  rules.tabStops = c.stops;
  std::vector<wchar_t> out;
  qmReformatText(in.data(), (long long)in.size(), s, rules, out);
  return std::wstring(out.begin(), out.end());
}

ReformatCase Right(int right) {
  ReformatCase c;
  c.right = right;
  return c;
}

// A margin of `right` with the lines after the first indented as the second line is.
ReformatCase Hanging(int right) {
  ReformatCase c = Right(right);
  c.hanging = true;
  return c;
}

// Margins given: the first line at `left`, the lines after it at `hang`.
ReformatCase Specified(int right, int left, int hang) {
  ReformatCase c = Hanging(right);
  c.specify = true;
  c.left = left;
  c.hangingColumns = hang;
  return c;
}

TEST(Reformat, EdgeCaseTable) {
  ReformatCase noHyphens = Right(20);
  noHyphens.hyphens = false;
  const ReformatCase ownHanging = Hanging(20);
  const ReformatCase specify = Specified(24, 2, 4);
  ReformatCase fill = Right(24);
  fill.alignment = qmREFORMAT_FILL;
  ReformatCase centre = Right(24);
  centre.alignment = qmREFORMAT_CENTRE;
  ReformatCase right = Right(24);
  right.alignment = qmREFORMAT_RIGHT;
  ReformatCase crlf;
  crlf.eol = 0;
  ReformatCase mac;
  mac.eol = 2;
  const std::wstring nul(L"ab\0c de\n", 8);
  const std::wstring nulLead(L"one\n \0 \n\0  two\0s\n", 18);
  const ReformatCase hanging12 = Hanging(12);
  const struct {
    const char* name;
    std::wstring in;
    ReformatCase c;
    std::wstring want;
  } cases[] = {
      {"first line exactly 20 columns", L"aaaa bbbb cccc ddddd eeee\n", Right(20), L"aaaa bbbb cccc ddddd\neeee\n"},
      {"first line of 19 columns", L"aaaa bbbb cccc dddd eeee\n", Right(20), L"aaaa bbbb cccc dddd\neeee\n"},
      {"hyphen breaks on", L"self-contained well-known up-to-date words\n", Right(20),
       L"self-contained well-\nknown up-to-date\nwords\n"},
      // well-known up-to-date is 21 columns: it does not fit a margin of 20.
      // A run of hyphens stays whole, and a hyphen that begins a word is no break: the lines
      // break at the blanks before them.
      {"two hyphens stay together", L"aaaa bbbbbbbbbbbbbb--cc dd\n", Right(20), L"aaaa\nbbbbbbbbbbbbbb--cc\ndd\n"},
      {"break after the last of two hyphens", L"aaaa bbbbbbbbbbb--ccc dd\n", Right(20), L"aaaa bbbbbbbbbbb--\nccc dd\n"},
      {"a leading hyphen stays with its word", L"aaaa bbbb cccccc -xyz dd\n", Right(20),
       L"aaaa bbbb cccccc\n-xyz dd\n"},
      {"hyphen breaks off", L"self-contained well-known up-to-date words\n", noHyphens,
       L"self-contained\nwell-known\nup-to-date words\n"},
      {"no break after a single letter", L"a bbbbbbbbbbbb c\n", Right(10), L"a bbbbbbbb\nbbbb c\n"},
      {"own margin of four spaces", L"    aaaa bbbb cccc dddd eeee\n  ffff gggg\n", Right(20),
       L"    aaaa bbbb cccc\n    dddd eeee ffff\n    gggg\n"},
      {"own margin of a tab", L"\taaaa bbbb cccc dddd\n", Right(20), L"\taaaa bbbb cccc\n\tdddd\n"},
      {"hanging indent of the second line", L"Title: line here\n    rest of the paragraph text that wraps\n",
       ownHanging, L"Title: line here\n    rest of the\n    paragraph text\n    that wraps\n"},
      {"specified margin 2, hanging 4", L"   ignored indent words here\n\t  and more words to wrap around\n",
       specify, L"  ignored indent words\n    here and more words\n    to wrap around\n"},
      {"fill", L"The quick brown fox jumps over the lazy dog and keeps running far away.\n", fill,
       L"The   quick   brown  fox\njumps over the lazy  dog\nand  keeps  running  far\naway.\n"},
      {"centre", L"away.\n", centre, L"         away.\n"},
      {"right", L"away.\n", right, L"                   away.\n"},
      {"centre at the end of the range", L"away.", centre, L"         away."},
      {"right at the end of the range", L"away.", right, L"                   away."},
      {"one blank line", L"one\n\ntwo\n", Right(80), L"one\n\ntwo\n"},
      {"two blank lines", L"one\n\n\ntwo\n", Right(80), L"one\n\n\ntwo\n"},
      {"three blank lines", L"one\n\n\n\ntwo\n", Right(80), L"one\n\n\n\ntwo\n"},
      {"a line of spaces kept", L"one\n   \ntwo\n", Right(80), L"one\n   \ntwo\n"},
      {"lines joined", L"one\ntwo \nthree\n", Right(80), L"one two three\n"},
      {"CR LF output", L"aaaa bbbb\r\ncccc\ndddd\r\n", crlf, L"aaaa bbbb cccc dddd\r\n"},
      {"CR output", L"aaaa\rbbbb\n", mac, L"aaaa bbbb\r"},
      {"CR CR LF counts once", L"one\r\r\ntwo\n", Right(80), L"one two\n"},
      {"CR CR counts twice", L"one\r\rtwo\n", Right(80), L"one\n\ntwo\n"},
      {"no final line end", L"aaa bbb ccc ddd eee", Right(10), L"aaa bbb\nccc ddd\neee"},
      {"a NUL removed", nul, Right(80), L"abc de\n"},
      {"NULs in a blank line and before a kept lead", nulLead, Right(80), L"one\n  \n  twos\n"},
      {"last paragraph unterminated after a blank line", L"one\n\n  two three", Right(80), L"one\n\n  two three"},
      {"blank last line unterminated", L"one\n  ", Right(80), L"one\n  "},
      {"tab over the margin", L"aaaa\tbbbb cc\n", Right(10), L"aaaa\nbbbb cc\n"},
      {"word longer than two lines", L"ab cdefghijklmnopqrstuvwxyz\n", Right(10), L"ab\ncdefghijkl\nmnopqrstuv\nwxyz\n"},
      {"hanging indent of each paragraph", L"One: a\n   b c d e f g\n\nTwo: h\n   i j k l m\n", hanging12,
       L"One: a b c d\n   e f g\n\nTwo: h i j k\n   l m\n"},
      {"blanks past the margin", L"aaaa                              bbbb\n", Right(10), L"aaaa\nbbbb\n"},
      // An own indentation wider than the margin stays on the first line; the words follow.
      {"own indentation past the margin", std::wstring(30, L' ') + L"word another\n", Right(20),
       std::wstring(30, L' ') + L"\nword another\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Reformat(c.in, c.c), c.want);
  }
}

// The extra spaces of a filled line, gap by gap from the left.
TEST(Reformat, FillGapOrder) {
  const struct {
    std::wstring line;
    long long indent, extra;
    std::wstring want;
  } cases[] = {
      {L"a b c d", 0, 5, L"a   b   c  d"},   // 2, 2, 1
      {L"a b c d e", 0, 1, L"a b c d  e"},   // the fourth gap
      {L"a b c d", 0, 3, L"a  b  c  d"},     // one each
      {L"a b c d e f g", 0, 4, L"a  b  c d  e  f g"},  // every third gap skipped
      {L"  a b", 2, 2, L"  a   b"},          // the indentation is not a gap
      {L"word", 0, 6, L"word"},              // one word: nothing
      {L"a b", 0, 0, L"a b"},
      // 7 over 11 gaps: the skip rule places 6 (odd gaps); the last goes to the first gap left.
      {L"a b c d e f g h i j k l", 0, 7, L"a  b  c  d e  f g  h i  j k  l"},
  };
  for (const auto& c : cases) {
    std::vector<wchar_t> line(c.line.begin(), c.line.end());
    qmReformatFill(line, c.indent, c.extra);
    EXPECT_EQ(std::wstring(line.begin(), line.end()), c.want) << std::string(c.line.begin(), c.line.end());
  }
}

long long ReformatColumns(const std::wstring& line, const std::vector<long long>& stops) {
  long long column = 0;
  for (wchar_t ch : line) column += ch == L'\t' ? qmTabCells(column, stops) : 1;
  return column;
}

std::vector<std::wstring> ReformatLines(const std::wstring& text) {
  std::vector<std::wstring> lines;
  size_t from = 0;
  for (size_t nl; (nl = text.find(L'\n', from)) != std::wstring::npos; from = nl + 1)
    lines.push_back(text.substr(from, nl - from));
  if (from < text.size()) lines.push_back(text.substr(from));
  return lines;
}

// Filled paragraphs (with a tab as the paragraph's indentation): every line but a paragraph's
// last is exactly the margin wide.
TEST(Reformat, FilledLinesAreExactlyTheMarginWide) {
  std::mt19937 rng(3);
  for (int right : {20, 33, 72}) {
    ReformatCase c = Right(right);
    c.alignment = qmREFORMAT_FILL;
    c.stops = {4};
    std::wstring text;
    for (int p = 0; p < 30; ++p) {
      if (p) text += L"\n";
      text += p % 2 ? L"\t" : L"";
      for (int w = 8 + int(rng() % 40); w > 0; --w) {
        text += std::wstring(1 + rng() % 8, wchar_t(L'a' + rng() % 26));
        text += w > 1 ? L" " : L"\n";
      }
    }
    const std::vector<std::wstring> lines = ReformatLines(Reformat(text, c));
    int exact = 0;
    for (size_t k = 0; k + 1 < lines.size(); ++k) {
      if (lines[k].empty() || lines[k + 1].empty()) continue;  // a paragraph's last line
      if (lines[k].find(L' ') == std::wstring::npos) continue;  // one word: nothing to widen
      EXPECT_EQ(ReformatColumns(lines[k], c.stops), right) << std::string(lines[k].begin(), lines[k].end());
      ++exact;
    }
    EXPECT_GT(exact, 30);
  }
}

// A text without a NUL is wrapped from its own lines, one with a NUL from a copy of each line
// without it: seeded paragraphs (tabs, hyphens, own indentation, words longer than the margin,
// blank lines of spaces, LF, CR LF and CR, an unterminated end) give the same output both ways
// under every alignment and indentation rule.
TEST(Reformat, LinesTakenInPlaceEqualLinesCopiedPastANul) {
  std::mt19937 rng(24);
  const wchar_t* const ends[] = {L"\n", L"\r\n", L"\r"};
  const wchar_t* const leads[] = {L"", L"", L"  ", L"\t", L" \t "};
  ReformatCase stops = Right(26);
  stops.stops = {2, 8};
  std::vector<ReformatCase> settings = {Right(20), Right(57), Hanging(30), Specified(28, 3, 6), stops};
  for (int alignment : {qmREFORMAT_CENTRE, qmREFORMAT_RIGHT, qmREFORMAT_FILL}) {
    ReformatCase c = Right(24);
    c.alignment = alignment;
    settings.push_back(c);
  }
  int compared = 0;
  for (int round = 0; round < 40; ++round) {
    const bool tabs = round % 2 == 1;
    std::wstring text;
    std::vector<size_t> letters;  // where a NUL may go: right after a letter
    for (int p = 4 + int(rng() % 6); p > 0; --p) {
      for (int l = 1 + int(rng() % 5); l > 0; --l) {
        text += leads[rng() % (tabs ? 5 : 3)];
        for (int w = 1 + int(rng() % 9); w > 0; --w) {
          const int kind = int(rng() % 10);
          std::wstring word(1 + rng() % (kind == 0 ? 40 : 9), wchar_t(L'a' + rng() % 26));
          if (kind == 1 && word.size() > 2) word[word.size() / 2] = L'-';
          for (size_t k = 0; k < word.size(); ++k)
            if (word[k] != L'-') letters.push_back(text.size() + k);
          text += word;
          if (w > 1) text += tabs && kind == 2 ? L"\t" : (kind == 3 ? L"  " : L" ");
        }
        text += ends[rng() % 3];
      }
      text += rng() % 3 == 0 ? L"   " : L"";
      text += L"\n";
    }
    if (round % 5 == 0) text += L"tail words left unterminated";
    std::wstring withNul = text;
    withNul.insert(letters[rng() % letters.size()] + 1, 1, L'\0');
    ASSERT_NE(withNul.find(L'\0'), std::wstring::npos);
    for (size_t k = 0; k < settings.size(); ++k) {
      SCOPED_TRACE("round " + std::to_string(round) + ", settings " + std::to_string(k));
      EXPECT_EQ(Reformat(withNul, settings[k]), Reformat(text, settings[k]));
      ++compared;
    }
  }
  EXPECT_EQ(compared, 40 * 8);
}

// A real text at every margin from 12 to 80, with and without the hanging indent: no character
// is lost or added but blanks and line ends, and a line that ends in a hyphen ends in the whole
// run of hyphens ("program--to" is never split into "program-" and "-to") after a character of
// a word.
TEST(Reformat, RealTextKeepsItsCharactersAndHyphenRunsWhole) {
  const std::string dir = qmtest::MakeTempDir("reformat-gpl");
  const std::string copy = dir + "/GPL-3";
  const std::string source = qmtest::ReadFile("/usr/share/common-licenses/GPL-3");
  if (source.empty()) GTEST_SKIP() << "no /usr/share/common-licenses/GPL-3";
  {
    std::FILE* f = std::fopen(copy.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(source.data(), 1, source.size(), f), source.size());
    std::fclose(f);
  }
  const std::string bytes = qmtest::ReadFile(copy);
  ASSERT_NE(bytes.find("program--to"), std::string::npos);
  const std::wstring text(bytes.begin(), bytes.end());
  auto letters = [](const std::wstring& t) {
    std::wstring kept;
    for (wchar_t c : t)
      if (c != L' ' && c != L'\t' && c != L'\n') kept += c;
    return kept;
  };
  const std::wstring want = letters(text);
  int runsAtLineEnds = 0;
  for (bool hanging : {false, true}) {
    for (int right = 12; right <= 80; ++right) {
      SCOPED_TRACE("margin " + std::to_string(right) + (hanging ? ", hanging" : ""));
      ReformatCase c = Right(right);
      c.hanging = hanging;
      const std::wstring out = Reformat(text, c);
      ASSERT_EQ(letters(out), want);
      const std::vector<std::wstring> lines = ReformatLines(out);
      for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::wstring& line = lines[i];
        if (line.empty() || line.back() != L'-') continue;
        const size_t last = line.find_last_not_of(L'-');
        ASSERT_NE(last, std::wstring::npos) << "a line of hyphens alone: " << std::string(line.begin(), line.end());
        EXPECT_NE(line[last], L' ') << "a hyphen that begins a word ends the line";
        const size_t next = lines[i + 1].find_first_not_of(L" \t");
        EXPECT_FALSE(next != std::wstring::npos && lines[i + 1][next] == L'-')
            << "hyphens split: " << std::string(line.begin(), line.end());
        if (line.size() - last > 2) ++runsAtLineEnds;
      }
    }
  }
  // Some margins put a break at the two hyphens of the text.
  EXPECT_GT(runsAtLineEnds, 0);
}

// Margins a hand-edited configuration may hold: a left margin or hanging indent at or past the
// right margin still gives lines of at least one character, and the reformat ends.
TEST(Reformat, MarginsPastTheRightMarginStillEnd) {
  for (int left : {19, 20, 35, 500}) {
    ReformatCase c = Right(20);
    c.specify = true;
    c.left = left;
    c.hanging = true;
    c.hangingColumns = left;
    const std::wstring in = L"alpha beta gamma delta\n";
    const std::wstring out = Reformat(in, c);
    std::wstring letters;
    for (wchar_t ch : out)
      if (ch != L' ' && ch != L'\n') letters += ch;
    EXPECT_EQ(letters, L"alphabetagammadelta") << left;
    for (const std::wstring& line : ReformatLines(out))
      EXPECT_NE(line.find_first_not_of(L' '), std::wstring::npos) << "a line without a character";
  }
}

// One-line paragraphs of single-spaced words of 2 to R - 1 letters: the reformat at R equals
// fold -s -w R+1 with one trailing blank per line removed, except where fold fills a line with
// R + 1 characters.
TEST(Reformat, OneLineParagraphsMatchFold) {
  const std::string dir = qmtest::MakeTempDir("reformat-fold");
  std::mt19937 rng(110);
  int compared = 0, skipped = 0;
  for (int right = 8; right <= 60; right += 4) {
    std::vector<std::string> samples;
    for (int s = 0; s < 30; ++s) {
      std::string line;
      for (int w = 1 + int(rng() % 30); w > 0; --w) {
        if (!line.empty()) line += ' ';
        line += std::string(2 + rng() % (right - 2), char('a' + rng() % 26));
      }
      samples.push_back(line);
    }
    bool ok = false;
    const auto wants = qmtest::FoldSamples(dir, samples, right + 1, ok);
    ASSERT_TRUE(ok);
    for (size_t k = 0; k < samples.size(); ++k) {
      const std::string& sample = samples[k];
      if (!wants[k]) {
        ++skipped;
        continue;
      }
      const std::string& want = *wants[k];
      const std::wstring got = Reformat(std::wstring(sample.begin(), sample.end()) + L"\n", Right(right));
      EXPECT_EQ(std::string(got.begin(), got.end()), want + "\n") << "margin " << right << ": " << sample;
      ++compared;
    }
  }
  EXPECT_GT(compared, 200);
  EXPECT_GT(skipped, 0);
}

}  // namespace
