// Brace matching of the text control core: the automatic highlight next to the caret, braces
// in strings and comments, word braces and case, the two-screen bound, and every bracket of
// the Python standard library against the nesting Python's own tokenizer gives.
#include <gtest/gtest.h>


#include <sstream>
#include <string>

#include <wx/string.h>

#include "QmTest.h"
#include "TextCtrlLinesFakes.h"

using namespace textctrl_test;

namespace {

struct BraceCtrl : LinesCtrl {
  BraceCtrl(const std::wstring& text, long long lang = kC) : LinesCtrl({4}, lang) {
    fileType = lang;
    Set(text);
    Show(20);
  }
  // The highlight with the primary caret at pos: {open start, close start}, or {-1, -1}.
  std::pair<long long, long long> HighlightAt(int pos) {
    carets[0].pos = carets[0].anchor = carets[0].selStart = carets[0].selEnd = pos;
    MatchBraceAuto();
    return {braceMatch[0], braceMatch[1]};
  }
};

using BracePair = std::pair<long long, long long>;

}  // namespace

TEST(BraceMatch, HighlightNextToTheCaret) {
  ScopedWordFiles words;
  BraceCtrl ctrl(L"{ x }\nf(a[1], (b));\n");
  struct Case {
    int caret;
    BracePair expected;
  } cases[] = {
      {5, {0, 4}},     // just after the closing brace
      {0, {0, 4}},     // just before the opening one
      {2, {-1, -1}},   // no brace next to the caret
      {8, {7, 17}},    // just after "(" of f(
      {11, {9, 11}},   // at "]": its "["
      {18, {7, 17}},   // just after the last ")"
      {16, {14, 16}},  // at the ")" of "(b)": the inner pair
  };
  for (const Case& t : cases) EXPECT_EQ(ctrl.HighlightAt(t.caret), t.expected) << "caret " << t.caret;
  EXPECT_EQ(ctrl.braceMatch[2], 1);
  EXPECT_EQ(ctrl.braceMatch[3], 1);
}

TEST(BraceMatch, BracesInStringsAndComments) {
  ScopedWordFiles words;
  // { "}" }: the brace in the string is skipped unless braces in comments count.
  for (bool inComments : {false, true}) {
    qmTextCtrlCore::cfgBraceMatchInComments = inComments;
    BraceCtrl ctrl(L"{ \"}\" }\n");
    EXPECT_EQ(ctrl.HighlightAt(0), (inComments ? BracePair{0, 3} : BracePair{0, 6})) << inComments;
  }
  qmTextCtrlCore::cfgBraceMatchInComments = false;
  // A brace in a trailing line comment is not found next to the caret.
  BraceCtrl comment(L"x = 1; // (\n");
  EXPECT_EQ(comment.HighlightAt(11), (BracePair{-1, -1}));
  EXPECT_EQ(comment.HighlightAt(10), (BracePair{-1, -1}));
  // Nor across a block comment.
  BraceCtrl block(L"( /* ) */ )\n");
  EXPECT_EQ(block.HighlightAt(0), (BracePair{0, 10}));
}

TEST(BraceMatch, WordBracesAndCase) {
  ScopedWordFiles words;
  words.store.langs[kC].braces = {{L"begin", L"end"}, {L"(", L")"}};
  BraceCtrl ctrl(L"begin beginning end\nbegin x end\n");
  EXPECT_EQ(ctrl.HighlightAt(0), (BracePair{0, 16}));  // "beginning" is no brace
  EXPECT_EQ(ctrl.HighlightAt(16), (BracePair{0, 16}));  // at "end"
  EXPECT_EQ(ctrl.braceMatch[2], 5);
  EXPECT_EQ(ctrl.braceMatch[3], 3);
  EXPECT_EQ(ctrl.HighlightAt(8), (BracePair{-1, -1}));  // inside "beginning"

  // A language that ignores case: BEGIN matches end.
  words.store.langs[kC].caseSensitive = false;
  BraceCtrl upper(L"BEGIN y End\n");
  EXPECT_EQ(upper.HighlightAt(0), (BracePair{0, 8}));
}

TEST(BraceMatch, SelectionHidesTheHighlightUntilItCollapses) {
  ScopedWordFiles words;
  BraceCtrl ctrl(L"{ x }\n");
  EXPECT_EQ(ctrl.HighlightAt(0), (BracePair{0, 4}));
  qmCaret& c = ctrl.carets[0];
  c.anchor = c.selStart = 0;
  c.pos = c.selEnd = 3;
  ctrl.MatchBraceAuto();
  EXPECT_EQ(ctrl.braceMatch[0], -1);
  EXPECT_EQ(c.braceMatchPos, -1);
  c.anchor = c.selStart = c.selEnd = c.pos = 5;
  ctrl.MatchBraceAuto();
  EXPECT_EQ(ctrl.braceMatch[0], 0);
  EXPECT_EQ(ctrl.braceMatch[1], 4);
}

TEST(BraceMatch, SearchStopsTwoScreensFromTheVisibleLines) {
  ScopedWordFiles words;
  std::wstring text = L"{\n";
  for (int i = 0; i < 100; ++i) text += L"x\n";
  text += L"}\n";
  BraceCtrl ctrl(text);
  ctrl.Show(20);  // lines 0 to 19 shown; the search may run to line 59
  EXPECT_EQ(ctrl.HighlightAt(0), (BracePair{-1, -1}));
  ctrl.Show(40);  // now to line 119
  ctrl.carets[0].braceMatchPos = -1;
  EXPECT_EQ(ctrl.HighlightAt(0), (BracePair{0, 202}));
}

TEST(BraceMatch, BraceCommandsSearchForwardFromTheCaret) {
  ScopedWordFiles words;
  BraceCtrl ctrl(L"x = 1; // (\ny = \"[\";\nz = f(a];\n");
  wchar_t open[128], close[128];
  long long pos = -1;
  ctrl.carets[0].pos = 0;
  // The bracket in the comment and the one in the string are passed over; the next line's
  // first brace is found, and its pair named.
  EXPECT_EQ(ctrl.FindBrace(pos, open, close, false), 1);
  EXPECT_EQ(pos, 26);
  EXPECT_STREQ(open, L"(");
  EXPECT_STREQ(close, L")");
  ctrl.carets[0].pos = 27;
  EXPECT_EQ(ctrl.FindBrace(pos, open, close, false), -1);
  EXPECT_EQ(pos, 28);
  EXPECT_STREQ(open, L"[");
  ctrl.carets[0].pos = 29;
  EXPECT_EQ(ctrl.FindBrace(pos, open, close, false), 0);
}

TEST(BraceMatch, ScanOfOneLineBothWays) {
  ScopedWordFiles words;
  BraceCtrl ctrl(L"");
  ctrl.fileType = kC;
  LS ls;
  ls.language = kC;
  std::wstring line = L"a(b(c)d)e)";
  long long depth = 1, index = 2;
  EXPECT_TRUE(ctrl.MatchBraceInLine(&line[0], depth, index, L"(", L")", ls, false));
  EXPECT_EQ(index, 7);
  // Backward over the reversed line: the strings come reversed too, the index is in the
  // unreversed line.
  ls = LS();
  ls.language = kC;
  std::wstring head = L"x(y(z)";
  depth = 1;
  index = 0;
  EXPECT_TRUE(ctrl.MatchBraceInLine(&head[0], depth, index, L"(", L")", ls, true));
  EXPECT_EQ(index, 1);
  // Unmatched on the line: the running depth carries to the next one.
  std::wstring open = L"((";
  ls = LS();
  ls.language = kC;
  depth = 1;
  index = 0;
  EXPECT_FALSE(ctrl.MatchBraceInLine(&open[0], depth, index, L"(", L")", ls, false));
  EXPECT_EQ(depth, 3);
}

TEST(BraceMatch, PythonStandardLibraryAgainstItsTokenizer) {
  const qmtest::RunResult run = RunTokenizeClasses("--brackets");
  ASSERT_EQ(run.exitCode, 0) << run.err;

  ScopedWordFiles words;
  std::istringstream in(run.out);
  std::string path, pairs;
  int files = 0, failures = 0;
  long long brackets = 0;
  while (std::getline(in, path) && std::getline(in, pairs)) {
    const std::string bytes = qmtest::ReadFile(path);
    const std::wstring text = wxString::FromUTF8(bytes.data(), bytes.size()).ToStdWstring();
    if (text.empty()) continue;
    LinesCtrl ctrl({8}, kPython);
    ctrl.fileType = kPython;
    ctrl.Set(text);
    // Rows enough that the two-screen bound covers the whole file.
    ctrl.Show(ctrl.lineCount);
    ++files;
    std::istringstream list(pairs);
    std::string pair;
    int wrong = 0;
    while (list >> pair && wrong < 3) {
      const long long open = std::stoll(pair.substr(0, pair.find(':')));
      const long long close = std::stoll(pair.substr(pair.find(':') + 1));
      const wchar_t o[2] = {text[static_cast<size_t>(open)], 0};
      const wchar_t c[2] = {text[static_cast<size_t>(close)], 0};
      long long from = open, match = -1;
      const bool forward = ctrl.MatchBrace(from, match, o, c, false) && match == close;
      from = close;
      long long back = -1;
      const bool backward = ctrl.MatchBrace(from, back, o, c, true) && back == open;
      brackets += 2;
      if (!forward || !backward) {
        ++wrong;
        ADD_FAILURE() << path << ": " << pair << " matched " << match << " forward and " << back << " backward";
      }
    }
    if (wrong) ++failures;
  }
  EXPECT_GE(files, 100);
  EXPECT_GE(brackets, 20000);
  EXPECT_EQ(failures, 0) << "of " << files << " files";
}
