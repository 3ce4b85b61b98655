// The search of a control's own segment text: folding, whole words, long find texts, the line
// start before the scan, the end limit, upward searches, limits and the stand-ins of zero and
// undecodable bytes.
#include <gtest/gtest.h>

#include <string>

#include "UnicodeConverter.h"
#include "qmFindTypes.h"
#include "qmLegacyREFind.h"
#include "qmSegmentScan.h"

namespace {

const uint64_t kCase = qmFindFlag(qmFindBit::MatchCase);
const uint64_t kWord = qmFindFlag(qmFindBit::WholeWord);
const uint64_t kUp = qmFindFlag(qmFindBit::Upwards);

// Sets the wide-character bit on every request, because ScanDown reports no match for plain text
// without it.
FINDSTRUCT PlainRequest(const std::wstring& find, uint64_t flags) {
  FINDSTRUCT fs;
  fs.flags = flags | qmFindFlag(qmFindBit::Unicode);
  fs.SetFindString(find);
  return fs;
}

// Compiles the pattern into the request itself. AllocateExpressions has to come before
// EvaluateExpression, which writes its nodes into findExp. The dialect is given twice, as
// regexType and as the parser's argument, and the two must agree. Match case likewise goes both
// into the flags and to the parser.
FINDSTRUCT RegexRequest(const std::wstring& pattern, bool unixDialect, uint64_t flags) {
  FINDSTRUCT fs;
  fs.flags = flags | qmFindFlag(qmFindBit::Regex) | qmFindFlag(qmFindBit::Unicode);
  fs.regexType = unixDialect ? 1 : 2;
  fs.SetFindString(pattern);
  fs.AllocateExpressions();
  EvaluateExpression(pattern.c_str(), (flags & kCase) != 0, true, fs.findExp, FINDSTRUCT::kNodeCount, unixDialect,
                     '^');
  fs.findExpCount = FINDSTRUCT::kNodeCount;
  return fs;
}

// Scans the whole text with no limit, count limit or column range. The true argument makes
// ScanDown return the index of the first match, or -1, instead of a count. The default before of 0
// stands for a scan with no character ahead of it.
long long Down(const std::wstring& text, FINDSTRUCT& fs, wchar_t before = 0) {
  return qmSegmentScan::ScanDown(text.c_str(), (long long)text.size(), -1, -1, before, -1, -1, 0, true, fs);
}

// In the row that is rejected at its end, "ab-a" at 0 is followed by "b", so it is no whole word.
// The next occurrence, at 3, would pass the word test but overlaps the rejected one, and since the
// scan goes on from 4 the result is -1.
TEST(SegmentScan, PlainTextTable) {
  const std::wstring longFind(101, L'q');
  const struct {
    const wchar_t* name;
    std::wstring text;
    std::wstring find;
    uint64_t flags;
    long long start;  // -1 none
  } cases[] = {
      {L"Latin-1 capital finds its small letter", L"caf\u00e9 CAF\u00c9", L"\u00c9", 0, 3},
      {L"small finds the capital", L"xx\u00c9", L"\u00e9", 0, 2},
      {L"with match case the capital stays", L"caf\u00e9 CAF\u00c9", L"\u00c9", kCase, 8},
      {L"Greek capital is not folded", L"\u03c3\u03c3 \u03a3", L"\u03a3", 0, 3},
      {L"Greek small does not find the capital", L"\u03a3", L"\u03c3", 0, -1},
      {L"multiplication does not find division", L"1\u00f72", L"\u00d7", 0, -1},
      {L"division does not find multiplication", L"1\u00d72", L"\u00f7", 0, -1},
      {L"multiplication finds itself", L"1\u00f72\u00d73", L"\u00d7", 0, 3},
      {L"ASCII folds", L"say HeLLo", L"hello", 0, 4},
      {L"101-character find text", std::wstring(7, L'x') + longFind + L"x", longFind, 0, 7},
      {L"101-character find text, one short", std::wstring(100, L'q'), longFind, 0, -1},
      {L"whole word skips a part", L"cart car", L"car", kWord, 5},
      {L"whole word at the text start", L"car cart", L"car", kWord, 0},
      {L"underscore is a word character", L"_car car", L"car", kWord, 5},
      {L"digits are word characters", L"car1 car", L"car", kWord, 5},
      {L"rejected at its end, resumes after it", L"ab-ab-a", L"ab-a", kWord, -1},
      {L"the same without whole words", L"ab-ab-a", L"ab-a", 0, 0},
      {L"zero stand-in matches nothing", std::wstring(L"a") + wchar_t(qmZeroStandIn) + L"b",
       std::wstring(L"a") + wchar_t(qmZeroStandIn) + L"b", 0, -1},
      {L"byte stand-in matches nothing", std::wstring(L"a") + wchar_t(qmStandInFirst + 0xC3) + L"b",
       std::wstring(L"a") + wchar_t(qmStandInFirst + 0xC3) + L"b", 0, -1},
      {L"stand-ins leave the rest searchable", std::wstring(L"a") + wchar_t(qmZeroStandIn) + L"ab", L"ab", 0, 2},
  };
  for (const auto& c : cases) {
    FINDSTRUCT fs = PlainRequest(c.find, c.flags);
    EXPECT_EQ(Down(c.text, fs), c.start) << c.name;
    // Folding pairs single characters, so a match is as long as the find text. The length is
    // checked only after a match.
    if (c.start >= 0) EXPECT_EQ(fs.matchLength, (int32_t)c.find.size()) << c.name;
  }
}

TEST(SegmentScan, PlainTextNeedsTheWideCharacterBit) {
  FINDSTRUCT fs;
  fs.SetFindString(L"b");
  EXPECT_EQ(Down(L"abc", fs), -1);
  long long s = -1, e = -1;
  EXPECT_TRUE(qmSegmentScan::FindNext(L"abc", 3, 0, 3, &fs, s, e));  // FindNext sets it
  EXPECT_EQ(s, 1);
  EXPECT_EQ(e, 2);
}

// From 2 the match is accepted although "o" stands before it. From 3 that occurrence lies behind
// the scan, and the next is at 7, after the space.
TEST(SegmentScan, WholeWordSearchStartingInsideAWord) {
  // The scan starts at index 2 of "notice": its start counts as a word start.
  const std::wstring text = L"notice tice";
  FINDSTRUCT fs = PlainRequest(L"tice", kWord);
  long long s = -1, e = -1;
  ASSERT_TRUE(qmSegmentScan::FindNext(text.c_str(), (long long)text.size(), 2, (long long)text.size(), &fs, s, e));
  EXPECT_EQ(s, 2);
  ASSERT_TRUE(qmSegmentScan::FindNext(text.c_str(), (long long)text.size(), 3, (long long)text.size(), &fs, s, e));
  EXPECT_EQ(s, 7);
}

// A line starts after 0, a line feed or a carriage return. The exception is a pair split by the
// scan's edge: with a carriage return before and "\nab" as text, the line starts at 1, after the
// line feed. In the same way "ab\r\nab" matches at 4, not at 3.
TEST(SegmentScan, LineStartAnchorBeforeTheScan) {
  const struct {
    const wchar_t* pattern;
    bool unixDialect;
    wchar_t before;
    const wchar_t* text;
    long long start;
  } cases[] = {
      {L"^ab", true, L'\n', L"ab ab", 0},
      {L"^ab", true, 0, L"ab ab", 0},
      {L"^ab", true, L'\r', L"ab ab", 0},
      {L"^ab", true, L'x', L"ab ab", -1},
      {L"^ab", true, L'\r', L"\nab", 1},
      {L"^ab", true, L'x', L"ab\nab", 3},
      {L"^ab", true, L'x', L"ab\r\nab", 4},
      {L"^ab", true, L'x', L"ab\rab", 3},
      {L"%ab", false, L'\n', L"ab", 0},
      {L"%ab", false, L'\r', L"ab", 0},
      {L"%ab", false, L'\r', L"\nab", 1},
  };
  for (const auto& c : cases) {
    FINDSTRUCT fs = RegexRequest(c.pattern, c.unixDialect, 0);
    EXPECT_EQ(Down(c.text, fs, c.before), c.start) << c.pattern << " before " << int(c.before) << " in " << c.text;
    // The anchor takes up no characters, so only "ab" counts towards the length.
    if (c.start >= 0) EXPECT_EQ(fs.matchLength, 2) << c.pattern;
  }
}

// The end limit is exclusive: "abcd" at 3 to 7 is found with limit 7 but not with 5. From 4, the
// next one ends at 12, past the limit of 11.
TEST(SegmentScan, DownwardMatchPastTheEndIsNotReported) {
  const std::wstring text = L"xx abcd abcd";
  const long long n = (long long)text.size();
  long long s = -1, e = -1;
  FINDSTRUCT fs = PlainRequest(L"abcd", 0);
  EXPECT_FALSE(qmSegmentScan::FindNext(text.c_str(), n, 0, 5, &fs, s, e));  // would end at 7
  ASSERT_TRUE(qmSegmentScan::FindNext(text.c_str(), n, 0, 7, &fs, s, e));
  EXPECT_EQ(s, 3);
  EXPECT_EQ(e, 7);
  EXPECT_FALSE(qmSegmentScan::FindNext(text.c_str(), n, 4, 11, &fs, s, e));
  FINDSTRUCT re = RegexRequest(L"ab+", false, 0);
  // The expression takes all of "abbb", 1 to 5. It is not shortened to the "ab" that would end at
  // the limit of 3.
  EXPECT_FALSE(qmSegmentScan::FindNext(L"xabbb", 5, 0, 3, &re, s, e)) << "a match reaching past the end";
  EXPECT_FALSE(qmSegmentScan::FindNext(text.c_str(), n, n, n, &fs, s, e)) << "from the end";
}

// The "ab" pieces start at 0, 4, 7 and 11. A match must end at or before from: with 12, the one at
// 11 ends at 13 and is passed over for 7 to 9. With whole words and from 11, the one at 7 is
// followed by "1", which leaves 4 to 6.
TEST(SegmentScan, UpwardSearches) {
  const std::wstring text = L"ab1 ab ab1 ab";
  const long long n = (long long)text.size();
  long long s = -1, e = -1;
  const struct {
    const wchar_t* name;
    FINDSTRUCT fs;
    long long from;
    long long start, end;  // start -1: none
  } cases[] = {
      {L"plain: nearest before", PlainRequest(L"ab", kUp), n, 11, 13},
      {L"plain: match must end before from", PlainRequest(L"ab", kUp), 12, 7, 9},
      {L"plain whole word", PlainRequest(L"ab", kUp | kWord), 11, 4, 6},
      {L"plain: none before", PlainRequest(L"ab", kUp), 1, -1, -1},
      {L"regex: the last forward match", RegexRequest(L"ab1", false, kUp), n, 7, 10},
      {L"regex with repeat", RegexRequest(L"b+", false, kUp), 10, 8, 9},
      {L"regex: none before", RegexRequest(L"ab1", false, kUp), 2, -1, -1},
  };
  // Each case is copied because FindNext takes a pointer to a request it may change, and the table
  // is const.
  for (auto c : cases) {
    const bool found = qmSegmentScan::FindNext(text.c_str(), n, c.from, 0, &c.fs, s, e);
    EXPECT_EQ(found, c.start >= 0) << c.name;
    if (found) {
      EXPECT_EQ(s, c.start) << c.name;
      EXPECT_EQ(e, c.end) << c.name;
    }
  }
  // A line-start expression upward does not match after an earlier match inside a line.
  FINDSTRUCT bol = RegexRequest(L"^a", true, kUp);
  // If the scan took each place it resumes at for a line start, the last "a" would match and the
  // start would be 2.
  ASSERT_TRUE(qmSegmentScan::FindNext(L"aaa", 3, 3, 0, &bol, s, e));
  EXPECT_EQ(s, 0);
}

// The matches start at 0, 3, 6, 9 and 12. Limit 5 still admits the one that ends exactly at 5,
// giving 2. A count limit returns the count once it is reached, and -1 when the text runs out
// first, even though 5 matches were found.
TEST(SegmentScan, CountsLimitsAndColumns) {
  const std::wstring text = L"ab ab ab\nab\tab";
  const long long n = (long long)text.size();
  FINDSTRUCT fs = PlainRequest(L"ab", 0);
  EXPECT_EQ(qmSegmentScan::ScanDown(text.c_str(), n, n, -1, 0, -1, -1, 0, false, fs), 5) << "count mode";
  EXPECT_EQ(qmSegmentScan::ScanDown(text.c_str(), n, 5, -1, 0, -1, -1, 0, false, fs), 2) << "limit";
  EXPECT_EQ(qmSegmentScan::ScanDown(text.c_str(), n, -1, 3, 0, -1, -1, 0, false, fs), 3) << "count limit reached";
  EXPECT_EQ(qmSegmentScan::ScanDown(text.c_str(), n, -1, 9, 0, -1, -1, 0, false, fs), -1) << "count limit missed";
  // Columns 3 to 5 (after the character): the second "ab" of the first line, and none of the
  // second line's (the tab moves "ab" to columns 9 and 10).
  EXPECT_EQ(qmSegmentScan::ScanDown(text.c_str(), n, n, -1, 0, 2, 5, 8, false, fs), 1);
  // The same range in first-match mode gives the text index 3, not a count.
  EXPECT_EQ(qmSegmentScan::ScanDown(text.c_str(), n, -1, -1, 0, 2, 5, 8, true, fs), 3);
  // Only the piece after the tab, at columns 9 and 10, fits; the first line's last piece ends at
  // column 8.
  EXPECT_EQ(qmSegmentScan::ScanDown(text.c_str(), n, n, -1, 0, 8, 10, 8, false, fs), 1);
}

}  // namespace
