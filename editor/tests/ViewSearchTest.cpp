// The view's own searches on a pane: incremental search through the keyboard core, highlight
// all, and the ctags pattern lookup over a real header and its tags.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <wx/defs.h>

#include "ViewEditFakes.h"

namespace {

// Stands in for the search's host and keeps what the search reports. Only the latest message is
// held, and a flush empties it, so a test that wants to see a flush reads the counter.
struct StatusRecorder : qmViewSearchHost {
  wxString status;
  int flushes = 0;
  std::vector<std::pair<long long, bool>> history;
  void StatusMessage(const wxString& text) override { status = text; }
  void FlushStatusMessage() override {
    ++flushes;
    status.clear();
  }
  // The expectation does not abort: an unexpected kind fails the running test, yet the entry is
  // still recorded and counted.
  void AddNavigationHistory(long long position, int kind, bool flag) override {
    EXPECT_EQ(kind, 3);
    history.emplace_back(position, flag);
  }
};

// Members are built in the order declared, so the recorder and the driver must stay above the
// search, whose constructor takes both.
struct SearchFixture : CasesFixture {
  StatusRecorder status;
  qmViewScanFindDriver driver{Core(), Host()};
  qmViewSearch search{Core(), status, driver};
  explicit SearchFixture(const std::string& text) : CasesFixture(text) { Host().search = &search; }
  // This body runs before the search member is destroyed, while the base fixture lives longer.
  // Clearing the pointer keeps the host from holding a dangling one during the base's teardown.
  ~SearchFixture() { Host().search = nullptr; }
  void Caret(long long start, long long end) { Core().SetSelectPosOnPane(0, start, end, true, true, false, true, false); }
  std::pair<long long, long long> Sel() {
    return {Core().GetFileSelStartPosOnPane(0, 0), Core().GetFileSelEndPosOnPane(0, 0)};
  }
  // Characters take the core's ordinary typing entry, not a call on the search, so a test also
  // sees whether the search claimed them or they reached the document.
  void Type(const std::wstring& s) {
    for (wchar_t ch : s) Core().ProcessChar(ch, false, false, 0);
  }
  std::vector<std::pair<long long, long long>> Targets() {
    std::vector<std::pair<long long, long long>> out;
    for (const FINDTARGETS& t : Core().Data(0).findTargets) out.emplace_back(t.start, t.end);
    return out;
  }
};

using SearchSel = std::pair<long long, long long>;

// Offsets in the text: AB at 3, ab at 6, abd at 9. Typing b extends the match at 3 instead of
// moving to 6; d cannot extend it there, so the match jumps to 9.
TEST(ViewSearch, IncrementalSearchKeepsTheLongestTextThatMatched) {
  const std::string text = "xx AB ab abd\n";
  SearchFixture f(text);
  f.Caret(0, 0);
  f.search.ToggleIncrementalSearch();
  EXPECT_TRUE(f.search.GetIncrementalSearch());
  EXPECT_EQ(f.status.status, "Incremental Search: ");
  f.Type(L"a");
  EXPECT_EQ(f.Sel(), SearchSel(3, 4)) << "not case-sensitive";
  f.Type(L"b");
  EXPECT_EQ(f.Sel(), SearchSel(3, 5));
  f.Type(L"d");
  EXPECT_EQ(f.Sel(), SearchSel(9, 12)) << "abd occurs further on";
  f.Type(L"c");
  EXPECT_EQ(f.Sel(), SearchSel(9, 12)) << "abdc does not occur";
  EXPECT_EQ(f.status.status, "Incremental Search: abd");
  EXPECT_EQ(f.search.IncrementalSearchText(), L"abd");
  // Three successive matches leave a single navigation entry, not one for each character.
  EXPECT_EQ(f.status.history.size(), 1u);
  EXPECT_EQ(f.Saved(), text) << "typing during the search inserts nothing";
}

TEST(ViewSearch, IncrementalSearchForAbcWhereOnlyAbOccurs) {
  SearchFixture f("one ab two\n");
  f.Caret(0, 0);
  f.search.ToggleIncrementalSearch();
  f.Type(L"abc");
  EXPECT_EQ(f.status.status, "Incremental Search: ab");
  EXPECT_EQ(f.Sel(), SearchSel(4, 6));
}

TEST(ViewSearch, BackspaceReturnsToTheOrigin) {
  SearchFixture f("one ab two ab\n");
  // Starting at 2 rather than 0 tells a return to the origin apart from a jump to the file's
  // start.
  f.Caret(2, 2);
  f.search.ToggleIncrementalSearch();
  EXPECT_EQ(f.search.IncrementalSearchOrigin(), 2);
  f.Type(L"ab");
  EXPECT_EQ(f.Sel(), SearchSel(4, 6));
  EXPECT_TRUE(f.Core().ProcessKey(WXK_BACK, false, false, false));
  EXPECT_EQ(f.Sel(), SearchSel(4, 5)) << "a from the origin";
  EXPECT_TRUE(f.Core().ProcessKey(WXK_BACK, false, false, false));
  EXPECT_EQ(f.Sel(), SearchSel(2, 2)) << "empty: back at the origin";
  // With no search text left the key is still consumed; otherwise it would delete the character
  // before the caret.
  EXPECT_TRUE(f.Core().ProcessKey(WXK_BACK, false, false, false));
  EXPECT_EQ(f.Sel(), SearchSel(2, 2));
  EXPECT_TRUE(f.search.GetIncrementalSearch()) << "still searching";
  EXPECT_EQ(f.status.status, "Incremental Search: ");
  EXPECT_EQ(f.Saved(), "one ab two ab\n") << "Backspace deleted nothing";
}

TEST(ViewSearch, EscapeEndsTheSearchThenCollapsesTheSelection) {
  SearchFixture f("one ab two\n");
  f.Caret(0, 0);
  f.search.ToggleIncrementalSearch();
  f.Type(L"ab");
  EXPECT_TRUE(f.Core().ProcessKey(WXK_ESCAPE, false, false, false));
  EXPECT_FALSE(f.search.GetIncrementalSearch());
  EXPECT_EQ(f.status.flushes, 1);
  EXPECT_EQ(f.Sel(), SearchSel(4, 6)) << "the first Escape only ends the search";
  // The second Escape leaves the caret at the selection's end, 6, which is why the next character
  // lands between "ab" and the blank.
  EXPECT_TRUE(f.Core().ProcessKey(WXK_ESCAPE, false, false, false));
  EXPECT_EQ(f.Sel(), SearchSel(6, 6));
  // Typing now edits again.
  f.Type(L"!");
  EXPECT_EQ(f.Saved(), "one ab! two\n");
}

TEST(ViewSearch, ReturnEndsTheSearchWithoutEditing) {
  SearchFixture f("one ab two\n");
  f.Caret(0, 0);
  f.search.ToggleIncrementalSearch();
  f.Type(L"two");
  EXPECT_TRUE(f.Core().ProcessKey(WXK_RETURN, false, false, false));
  EXPECT_FALSE(f.search.GetIncrementalSearch());
  EXPECT_EQ(f.Sel(), SearchSel(7, 10));
  // "two" is still selected here, so a Return that reached the document would have replaced it
  // with a line break.
  EXPECT_EQ(f.Saved(), "one ab two\n");
}

TEST(ViewSearch, HighlightAllMarksTheWordOrTheSelection) {
  using T = std::vector<std::pair<long long, long long>>;
  const std::string text = "foo food Foo foo_x barfoo foo\n";
  // For the word "foo", the matches at 4, 9, 13 and 22 drop out: food and barfoo are longer words,
  // Foo differs in case, and the underscore counts as part of foo_x. Selecting "oo" lifts the
  // whole-word rule, so all six places are marked.
  const struct {
    const char* what;
    long long selStart, selEnd;
    T targets;
  } cases[] = {
      {"word at the caret: whole words, case-sensitive", 1, 1, {{0, 3}, {26, 29}}},
      {"part of a word selected: every occurrence", 1, 3, {{1, 3}, {5, 7}, {10, 12}, {14, 16}, {23, 25}, {27, 29}}},
      {"caret just after a word", 3, 3, {{0, 3}, {26, 29}}},
  };
  for (const auto& c : cases) {
    SearchFixture f(text);
    f.Caret(c.selStart, c.selEnd);
    EXPECT_TRUE(f.search.HighlightAllActive(false)) << c.what;
    EXPECT_EQ(f.Targets(), c.targets) << c.what;
    EXPECT_TRUE(f.search.GetHighlightAllActive()) << c.what;
  }
  // Offset 2 has a blank on both sides. A caret at 1 would touch the end of "a", like the table's
  // last case.
  SearchFixture blank("a  b\n");
  blank.Caret(2, 2);
  EXPECT_FALSE(blank.search.HighlightAllActive(false)) << "between blanks: nothing searched";
  EXPECT_TRUE(blank.Targets().empty());
}

TEST(ViewSearch, HighlightAllWithAHugeSelectionUsesTheWordAtTheCaret) {
  const std::string text = std::string(12000, '.') + "alpha beta alpha alphas\n";
  SearchFixture f(text);
  f.Caret(0, 12002);
  // The expected word depends on the caret being at the selection's far end, two characters into
  // the first "alpha"; at 0 it would stand among the dots.
  ASSERT_EQ(f.Core().GetFileCurPosOnPane(0, 0), 12002);
  EXPECT_TRUE(f.search.HighlightAllActive(false));
  EXPECT_EQ(f.Targets(), (std::vector<std::pair<long long, long long>>{{12000, 12005}, {12011, 12016}}));
  EXPECT_EQ(f.Sel(), SearchSel(12000, 12000)) << "collapsed to the word's start";
}

TEST(ViewSearch, CtagsPatternsPutTheCaretOnTheirLine) {
  const std::string header = "/usr/include/zlib.h";
  std::ifstream in(header, std::ios::binary);
  if (!in || !qmtest::HaveProgram("ctags")) GTEST_SKIP() << "needs ctags and zlib.h";
  std::ostringstream all;
  all << in.rdbuf();
  SearchFixture f(all.str());
  std::istringstream tags(qmtest::Run({"ctags", "-f", "-", header}).out);
  std::string line;
  int checked = 0;
  while (std::getline(tags, line)) {
    // name TAB file TAB /^pattern$/;" ...
    const size_t a = line.find("\t/^");
    // Tags without a pattern anchored at the line start are passed over. The pattern text begins
    // three characters on, after the tab, the slash and the caret sign.
    if (a == std::string::npos) continue;
    size_t b = line.find("/;\"", a);
    if (b == std::string::npos) continue;
    std::string pattern = line.substr(a + 3, b - (a + 3));
    // The end anchor is dropped only when present, so a pattern without one is searched as it
    // stands.
    if (!pattern.empty() && pattern.back() == '$') pattern.pop_back();
    std::string plain;
    for (size_t i = 0; i < pattern.size(); ++i) {
      // Removes the escape before a slash or backslash, so a\/b becomes a/b; a backslash before
      // another character stays.
      if (pattern[i] == '\\' && i + 1 < pattern.size() && (pattern[i + 1] == '/' || pattern[i + 1] == '\\')) ++i;
      plain += pattern[i];
    }
    // The independent answer: the first line holding the literal text. Output such as "123:text"
    // converts to 123 because the conversion stops at the colon, and empty output gives 0, which
    // the assertion rejects.
    const std::string grep = qmtest::Run({"grep", "-n", "-F", "-m1", "-e", plain, header}).out;
    const long long expected = std::atoll(grep.c_str());
    ASSERT_GT(expected, 0) << plain;
    // Each lookup starts from the top, so its result cannot depend on where the previous tag left
    // the caret.
    f.Caret(0, 0);
    f.search.SearchInCtag(wxString::FromUTF8(plain));
    const long long caret = f.Core().GetFileCurPosOnPane(0, 0);
    EXPECT_EQ(f.Sel(), SearchSel(caret, caret)) << plain;
    // The core counts lines from 0 and grep from 1.
    EXPECT_EQ(f.Core().GetLineFromFilePosOnPane(0, caret, false) + 1, expected) << plain;
    ++checked;
  }
  // Keeps the test from passing when the loop skipped nearly every tag.
  EXPECT_GT(checked, 50);
}

}  // namespace
