// Hard wrap of one line measured by the control's own soft-wrap rule (fixed pitch): a table of
// edge cases with the runs handed to undo, a line going on in the next chunk, a measure that
// keeps nothing, and seeded single-spaced text against the system's fold -s.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "../../tests/FoldPeer.h"
#include "QmTest.h"
#include "TextCtrlLinesFakes.h"
#include "qmLineWrapTrim.h"

using namespace textctrl_test;

namespace {

struct HardWrapResult {
  std::wstring text;
  std::vector<qmTextRun> runs;
  long long consumed = 0;
  qmWrapExtent extent;
};

HardWrapResult HardWrapWith(const qmKeptLengthMeasure& measure, const std::wstring& line, const std::wstring& eol,
                            bool more = false) {
  HardWrapResult r;
  std::vector<wchar_t> out;
  r.extent.smallest = 1000;
  r.extent.largest = 0;
  r.consumed = qmWrapLine(line.data(), (long long)line.size(), more, measure,
                          std::vector<wchar_t>(eol.begin(), eol.end()), out, r.runs, r.extent);
  r.text.assign(out.begin(), out.end());
  return r;
}

HardWrapResult HardWrap(const LinesCtrl& ctrl, long long column, const std::wstring& line,
                        const std::wstring& eol = L"\n", bool more = false) {
  return HardWrapWith(
      [&](const wchar_t* text, long long count) { return ctrl.WrapLine(text, count, column, nullptr); }, line, eol,
      more);
}

TEST(HardWrap, EdgeCasesAtAColumn) {
  ScopedWordFiles words;
  LinesCtrl ctrl;
  const struct {
    const char* name;
    long long column;
    std::wstring in, eol, want;
  } cases[] = {
      // The space becomes the terminator: no trailing space remains.
      {"two 8-letter words at 10", 10, L"aaaaaaaa bbbbbbbb", L"\n", L"aaaaaaaa\nbbbbbbbb"},
      // No white space, ";" or ",": after the ninth letter, and the rest measured again.
      {"15 letters at 10", 10, L"abcdefghijklmno", L"\n", L"abcdefghi\njklmno"},
      {"28 letters at 10", 10, L"abcdefghijklmnopqrstuvwxyzAB", L"\n", L"abcdefghi\njklmnopqr\nstuvwxyzA\nB"},
      // The third space ends the kept part; the first two stay at the end of the line.
      {"nine letters and three spaces", 10, L"abcdefghi   more", L"\n", L"abcdefghi  \nmore"},
      {"the document's CR LF", 10, L"aaaaaaaa bbbbbbbb", L"\r\n", L"aaaaaaaa\r\nbbbbbbbb"},
      {"classic Mac CR", 10, L"aaaaaaaa bbbbbbbb", L"\r", L"aaaaaaaa\rbbbbbbbb"},
      {"a line broken twice", 10, L"aaaa bbbb cccc dddd eeee", L"\n", L"aaaa bbbb\ncccc dddd\neeee"},
      {"after a comma", 10, L"abcdef,ghijklm", L"\n", L"abcdef,\nghijklm"},
      {"fits: unchanged", 10, L"abcdefghi", L"\n", L"abcdefghi"},
      {"fits with trailing spaces", 10, L"abcdefghi   ", L"\n", L"abcdefghi   "},
      {"empty line", 10, L"", L"\n", L""},
      // Column 1 keeps one character per line, so the wrap ends.
      {"column 1", 1, L"abc", L"\n", L"a\nb\nc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HardWrapResult r = HardWrap(ctrl, c.column, c.in, c.eol);
    EXPECT_EQ(r.text, c.want);
    EXPECT_EQ(r.consumed, (long long)c.in.size());
    EXPECT_EQ(r.runs.empty(), c.in == c.want);
  }
}

// Each break is one run: a replaced space (old text the space) or an inserted terminator (old
// text empty), placed where the output holds the terminator; the extent takes in kept lengths.
TEST(HardWrap, RunsAndExtent) {
  ScopedWordFiles words;
  LinesCtrl ctrl;
  HardWrapResult r = HardWrap(ctrl, 10, L"aaaaaaaa bbbbbbbbbbbbbbb", L"\r\n");
  EXPECT_EQ(r.text, L"aaaaaaaa\r\nbbbbbbbbb\r\nbbbbbb");
  ASSERT_EQ(r.runs.size(), 2u);
  EXPECT_EQ(r.runs[0].inAt, 8);
  EXPECT_EQ(r.runs[0].inLen, 1);
  EXPECT_EQ(r.runs[0].outAt, 8);
  EXPECT_EQ(r.runs[0].outLen, 2);
  EXPECT_EQ(r.runs[1].inAt, 18);
  EXPECT_EQ(r.runs[1].inLen, 0);
  EXPECT_EQ(r.runs[1].outAt, 19);
  EXPECT_EQ(r.runs[1].outLen, 2);
  EXPECT_EQ(r.extent.smallest, 8);
  EXPECT_EQ(r.extent.largest, 9);
}

// A line that goes on in the next chunk: the part after its last break is left for the next
// chunk, to be measured with what follows; a part without a break is taken whole.
TEST(HardWrap, PartOfALongerLine) {
  ScopedWordFiles words;
  LinesCtrl ctrl;
  HardWrapResult r = HardWrap(ctrl, 10, L"aaaa bbbb cccc", L"\n", true);
  EXPECT_EQ(r.text, L"aaaa bbbb\n");
  EXPECT_EQ(r.consumed, 10);
  r = HardWrap(ctrl, 100, L"aaaa bbbb cccc", L"\n", true);
  EXPECT_EQ(r.text, L"aaaa bbbb cccc");
  EXPECT_EQ(r.consumed, 14);
}

// A measure that keeps nothing of a non-empty text (or claims less than nothing) still keeps one
// character a line.
TEST(HardWrap, MeasureKeepingNothingStillEnds) {
  for (long long kept : {0LL, -5LL}) {
    const HardWrapResult r =
        HardWrapWith([kept](const wchar_t*, long long) { return kept; }, L"ab c", L"\n");
    EXPECT_EQ(r.text, L"a\nb\n\nc");
  }
}

// fold -s -w C breaks after the last blank that fits C columns and keeps that blank; the wrap
// at C keeps at most C - 1 characters and turns the blank into the terminator. With words
// shorter than C - 1 the two agree once one trailing blank per line is removed, except where
// fold fills a line with exactly C characters (the wrap breaks those one word earlier).
TEST(HardWrap, SingleSpacedWordsMatchFold) {
  ScopedWordFiles words;
  LinesCtrl ctrl;
  const std::string dir = qmtest::MakeTempDir("hard-wrap-fold");
  std::mt19937 rng(113);
  int compared = 0, skipped = 0;
  for (long long column = 8; column <= 40; ++column) {
    SCOPED_TRACE("column " + std::to_string(column));
    std::vector<std::string> samples;
    for (int s = 0; s < 40; ++s) {
      std::string line;
      const int count = 1 + int(rng() % 24);
      for (int w = 0; w < count; ++w) {
        if (w) line += ' ';
        const int letters = 1 + int(rng() % (column - 2));
        for (int k = 0; k < letters; ++k) line += char('a' + rng() % 26);
      }
      samples.push_back(line);
    }
    bool ok = false;
    const auto wants = qmtest::FoldSamples(dir, samples, column, ok);
    ASSERT_TRUE(ok);
    for (size_t k = 0; k < samples.size(); ++k) {
      const std::string& sample = samples[k];
      if (!wants[k]) {
        ++skipped;
        continue;
      }
      const std::string& want = *wants[k];
      const HardWrapResult r = HardWrap(ctrl, column, std::wstring(sample.begin(), sample.end()));
      EXPECT_EQ(std::string(r.text.begin(), r.text.end()), want) << sample;
      ++compared;
    }
  }
  EXPECT_GT(compared, 600);
  EXPECT_GT(skipped, 0);
}

// A line that fold fills with exactly C characters: the wrap breaks it one word earlier.
TEST(HardWrap, LineOfExactlyTheColumnBreaksEarlier) {
  ScopedWordFiles words;
  LinesCtrl ctrl;
  // "aaaa bbbbb" is 10 characters: fold -w 10 keeps it on one line, the wrap at 10 does not.
  EXPECT_EQ(HardWrap(ctrl, 10, L"aaaa bbbbb cc").text, L"aaaa\nbbbbb cc");
}

}  // namespace
