// Re-indent and XML line breaking of single lines: the depth table with the built-in C word file
// (tabs and spaces, else branches, a close at depth 0, blank and white-space lines, the long-line
// and depth limits, lines already right), and the pieces an XML line is cut into.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReIndentTestLanguages.h"
#include "qmReIndentLines.h"

namespace {

long long ReIndentTestLoadC() { return ReIndentTestLanguage("C/C++"); }

// Re-indents lines with the C language's strings; the result lines.
std::vector<std::wstring> ReIndentTestRun(const std::vector<std::wstring>& lines, long long width, bool spaces,
                                          std::vector<qmTextRun>* runsOut = nullptr) {
  const long long lang = ReIndentTestLoadC();
  LS ls;
  ls.language = int(lang);
  const std::vector<long long> stops{4};
  qmReIndenter indenter(width, spaces, [&](const wchar_t* t, long long n, bool& in, bool& un) {
    qmCheckIndentsReformat(t, n, in, un, ls, lang, stops);
  });
  std::vector<std::wstring> result;
  for (const std::wstring& line : lines) {
    std::vector<wchar_t> out;
    std::vector<qmTextRun> runs;
    indenter.Line(line.data(), (long long)line.size(), out, runs);
    if (runsOut) runsOut->insert(runsOut->end(), runs.begin(), runs.end());
    result.emplace_back(out.begin(), out.end());
  }
  return result;
}

TEST(ReIndentLines, TheCWordFileIsLoaded) { ASSERT_GE(ReIndentTestLoadC(), 0); }

TEST(ReIndentLines, DepthTableWithTheCLanguage) {
  struct Case {
    const char* name;
    std::vector<std::wstring> in;
    long long width;
    bool spaces;
    std::vector<std::wstring> want;
  };
  const std::vector<std::wstring> func = {L"int f() {", L"  int x;", L"\t\tif (x) {", L"y();", L"   }", L"}"};
  const Case cases[] = {
      {"tabs, stops of 4", func, 4, false, {L"int f() {", L"\tint x;", L"\tif (x) {", L"\t\ty();", L"\t}", L"}"}},
      {"spaces of 4", func, 4, true, {L"int f() {", L"    int x;", L"    if (x) {", L"        y();", L"    }", L"}"}},
      {"spaces of 2", func, 2, true, {L"int f() {", L"  int x;", L"  if (x) {", L"    y();", L"  }", L"}"}},
      {"else one level up, then down again",
       {L"if (a) {", L"b();", L"} else {", L"c();", L"}"}, 4, true,
       {L"if (a) {", L"    b();", L"} else {", L"    c();", L"}"}},
      {"a close at depth 0 stays at 0", {L"   }", L"x;", L"  y;"}, 4, true, {L"}", L"x;", L"y;"}},
      {"blank and white-space lines", {L"f() {", L"", L" \t ", L"g();", L"}"}, 4, true,
       {L"f() {", L"", L"", L"    g();", L"}"}},
      {"braces in comments and strings do not count",
       {L"a(); // {", L"s = \"{\";", L"/* { */ b();", L"c();"}, 4, true,
       {L"a(); // {", L"s = \"{\";", L"/* { */ b();", L"c();"}},
      {"a block comment over lines", {L"/* start {", L"  still } */", L"x();"}, 4, true,
       {L"/* start {", L"still } */", L"x();"}},
      {"a selection starting on a nested line starts at 0", {L"        y();", L"        if (z) {", L"w();", L"}"},
       4, true, {L"y();", L"if (z) {", L"    w();", L"}"}},
      {"tab stops of 0 indent by 8", {L"f() {", L"x;", L"}"}, 0, false, {L"f() {", L"\tx;", L"}"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReIndentTestRun(c.in, c.width, c.spaces), c.want);
  }
}

TEST(ReIndentLines, LongLinesKeepTheirIndentationAndTheDepth) {
  const std::wstring huge = L"  " + std::wstring(19998, L'{');  // 20,000 characters
  const std::wstring limit = L"{" + std::wstring(19998, L' ');  // 19,999: examined
  const auto out = ReIndentTestRun({L"f() {", huge, L"x;", L"}"}, 4, true);
  EXPECT_EQ(out, (std::vector<std::wstring>{L"f() {", huge, L"    x;", L"}"}));
  const auto atLimit = ReIndentTestRun({limit, L"x;"}, 4, true);
  EXPECT_EQ(atLimit[1], L"    x;");
}

TEST(ReIndentLines, DepthStopsAtTheColumnLimit) {
  std::vector<std::wstring> lines(300, L"{");
  lines.push_back(L"x;");
  const auto out = ReIndentTestRun(lines, 4, true);
  EXPECT_EQ(out[256], std::wstring(1024, L' ') + L"{");
  EXPECT_EQ(out[299], std::wstring(1024, L' ') + L"{");
  EXPECT_EQ(out[300], std::wstring(1024, L' ') + L"x;");
  // With a width that does not divide the limit the depth passes it once.
  const auto odd = ReIndentTestRun(lines, 5, true);
  EXPECT_EQ(odd[300], std::wstring(1025, L' ') + L"x;");
}

TEST(ReIndentLines, EveryLineWithWhiteSpaceGivesARunAlsoWhenAlreadyRight) {
  std::vector<qmTextRun> runs;
  ReIndentTestRun({L"f() {", L"    x;", L"", L"  ", L"}"}, 4, true, &runs);
  // "    x;" is right already, "  " becomes empty; the first and last lines have no blanks.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].inLen, 4);
  EXPECT_EQ(runs[0].outLen, 4);
  EXPECT_EQ(runs[1].inLen, 2);
  EXPECT_EQ(runs[1].outLen, 0);
}

TEST(ReIndentLines, WidthRule) {
  EXPECT_EQ(qmReIndentWidth(true, 2, {4}), 2);
  EXPECT_EQ(qmReIndentWidth(false, 2, {4, 8}), 4);
  EXPECT_EQ(qmReIndentWidth(false, 2, {}), 8);
  EXPECT_EQ(qmReIndentWidth(false, 2, {0}), 8);
  EXPECT_EQ(qmReIndentWidth(false, 2, {-2}), 8);
  EXPECT_EQ(qmReIndentWidth(true, 0, {4}), 8);
}

std::vector<std::wstring> XmlTestPieces(const std::wstring& line) {
  const qmXmlExtent extent = qmXmlControlExtent();
  std::vector<std::wstring> pieces;
  long long from = 0;
  for (long long end : qmXmlLinePieces(line.data(), (long long)line.size(), extent)) {
    pieces.push_back(line.substr(size_t(from), size_t(end - from)));
    from = end;
  }
  return pieces;
}

TEST(XmlLines, PiecesTable) {
  struct Case {
    std::wstring in;
    std::vector<std::wstring> want;
  };
  const Case cases[] = {
      {L"<?xml version=\"1.0\"?><root><x a=\"1\">text</x><!-- note --><y/></root>",
       {L"<?xml version=\"1.0\"?>", L"<root>", L"<x a=\"1\">text</x>", L"<!-- note -->", L"<y/>", L"</root>"}},
      {L"<a>  <b/>  </a>", {L"<a>", L"  <b/>", L"  </a>"}},
      {L"<a><b>with text</b><c></c></a>", {L"<a>", L"<b>with text</b>", L"<c></c>", L"</a>"}},
      {L"plain text without tags", {L"plain text without tags"}},
      {L"<p>Some <b>bold</b> and <i>italic</i> text.</p>", {L"<p>Some <b>bold</b> and <i>italic</i> text.</p>"}},
      {L"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.in.begin(), c.in.end()));
    EXPECT_EQ(XmlTestPieces(c.in), c.want);
  }
}

TEST(XmlLines, BreakInsertsTheTerminatorBetweenPiecesAsRuns) {
  const std::wstring line = L"<a><b/></a>";
  const qmXmlExtent extent = qmXmlControlExtent();
  std::vector<wchar_t> out;
  std::vector<qmTextRun> runs;
  EXPECT_TRUE(qmXmlBreakLine(line.data(), (long long)line.size(), L"\r\n", false, extent, out, runs));
  EXPECT_EQ(std::wstring(out.begin(), out.end()), L"<a>\r\n<b/>\r\n</a>");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].inAt, 3);
  EXPECT_EQ(runs[0].inLen, 0);
  EXPECT_EQ(runs[0].outAt, 3);
  EXPECT_EQ(runs[0].outLen, 2);
  EXPECT_EQ(runs[1].inAt, 7);
  EXPECT_EQ(runs[1].outAt, 9);
  // A part followed by more of its line ends with a terminator; a callable that answers
  // nonsense takes the rest of the line.
  out.clear();
  runs.clear();
  EXPECT_TRUE(qmXmlBreakLine(line.data(), 3, L"\n", true, extent, out, runs));
  EXPECT_EQ(std::wstring(out.begin(), out.end()), L"<a>\n");
  out.clear();
  runs.clear();
  EXPECT_FALSE(qmXmlBreakLine(line.data(), (long long)line.size(), L"\n", false,
                              [](const wchar_t*, long long) { return -5LL; }, out, runs));
  EXPECT_EQ(std::wstring(out.begin(), out.end()), line);
}

}  // namespace
