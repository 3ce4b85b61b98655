// Find and replace in the view over real files: find next with its wrap pass and its question,
// macros, searches in a selection and in a column block, extend, replace of the selected match
// with preserve case and expressions, Count All and the matched-lines list beside grep, and the
// find text taken from the selection or the word under the caret.
#include <gtest/gtest.h>

#include <wx/filefn.h>

#include "../ViewFindFakes.h"
#include "QmTest.h"
#include "qmConfig.h"

using namespace drivertest;
using namespace viewfind;

namespace {

class ViewFind : public SettingsTest {
 protected:
  ViewFind() : SettingsTest("viewfind") {}
  void Release() override {
    driver.reset();
    view.reset();
  }
  // A view over `bytes` and a driver made after the settings were set.
  FileView& Open(const std::string& bytes, int encoding = 4, int bom = 0) {
    view = std::make_unique<FileView>(dir + "/doc" + std::to_string(++files), bytes, encoding, bom);
    host.view = view.get();
    driver = std::make_unique<qmFindReplace>(&parent, &host);
    return *view;
  }
  // One press of the dialog's button (a fresh set-up, or the kept one of the run); whether the
  // find found.
  bool Press(qmFRType type, qmFRCommand command, bool keep, bool extend = false) {
    const int state = keep ? (FR_STATE_DIALOG | FR_STATE_KEEP) : FR_STATE_DIALOG;
    driver->DoFindReplaceCommand(type, command, state, extend, nullptr, nullptr);
    return driver->lastResult_;
  }
  std::pair<int64_t, int64_t> Sel() const {
    return {std::min(view->anchor, view->caret), std::max(view->anchor, view->caret)};
  }

  ViewHost host;
  int files = 0;
  std::unique_ptr<FileView> view;
  std::unique_ptr<qmFindReplace> driver;
};

using Range = std::pair<int64_t, int64_t>;

}  // namespace

// "AllowRewind" on: the wrap pass runs without a question and ends after the start plus the
// find text, so a match around the caret is found.
TEST_F(ViewFind, RewindFindsTheMatchStraddlingTheStart) {
  config->frFindWhat = "needle";
  FileView& v = Open("0123needle4567890\n" + std::string(40, 'x') + "\n");
  v.anchor = v.caret = 6;
  EXPECT_TRUE(Press(FR_FIND, FR_CMD_FIND_NEXT, false));
  EXPECT_EQ(Sel(), Range(4, 10));
  EXPECT_TRUE(host.boxes.empty());
  EXPECT_TRUE(driver->lastResult_);
  // Upward from before the match: the wrap pass from the end finds it.
  v.anchor = v.caret = 2;
  EXPECT_TRUE(Press(FR_FIND, FR_CMD_FIND_PREVIOUS, false));
  EXPECT_EQ(Sel(), Range(4, 10));
  EXPECT_TRUE(host.boxes.empty());
}

// "AllowRewind" off: the question under the not-found caption; Cancel keeps the caret, OK wraps;
// a miss after the wrap pass shows the not-found box and restores selection and first line.
TEST_F(ViewFind, QuestionBeforeTheWrapPass) {
  config->frFindWhat = "needle";
  config->frAllowRewind = false;
  FileView& v = Open("0123needle4567890\n" + std::string(40, 'x') + "\n");
  v.anchor = v.caret = 20;
  host.answers = {wxCANCEL};
  EXPECT_FALSE(Press(FR_FIND, FR_CMD_FIND_NEXT, false));
  ASSERT_EQ(host.boxes.size(), 1u);
  EXPECT_EQ(host.boxes[0].text, "Continue search from other end of file?");
  EXPECT_EQ(host.boxes[0].caption, "Search string 'needle' not found!");
  EXPECT_EQ(host.boxes[0].style & (wxOK | wxCANCEL), wxOK | wxCANCEL);
  EXPECT_EQ(Sel(), Range(20, 20));

  host.answers = {wxOK};
  EXPECT_TRUE(Press(FR_FIND, FR_CMD_FIND_NEXT, false));
  EXPECT_EQ(host.boxes.size(), 2u);
  EXPECT_EQ(Sel(), Range(4, 10));

  config->frFindWhat = "haystack";
  v.anchor = 22;
  v.caret = 25;
  v.top = 18;
  host.boxes.clear();
  EXPECT_FALSE(Press(FR_FIND, FR_CMD_FIND_NEXT, false));
  ASSERT_EQ(host.boxes.size(), 2u);
  EXPECT_EQ(host.boxes[1].text, "Search string 'haystack' not found!");
  EXPECT_EQ(host.boxes[1].caption, "Quillmark");
  EXPECT_EQ(Sel(), Range(22, 25));
  EXPECT_EQ(v.top, 18);
  EXPECT_FALSE(driver->lastResult_);
}

// While a macro plays a find neither wraps nor asks; its not-found box follows the macro's
// "Continue if search string not found" flag.
TEST_F(ViewFind, MacroNeitherWrapsNorAsks) {
  config->frFindWhat = "needle";
  struct Case {
    int macroFlags;
    size_t boxes;
  } cases[] = {{0, 1}, {0x40, 0}};
  for (const Case& c : cases) {
    FileView& v = Open("0123needle4567890\n" + std::string(40, 'x') + "\n");
    host.boxes.clear();
    host.macroPlaying = true;
    host.macroFlags = c.macroFlags;
    v.anchor = v.caret = 20;
    EXPECT_FALSE(Press(FR_FIND, FR_CMD_FIND_NEXT, false));
    EXPECT_EQ(Sel(), Range(20, 20));
    ASSERT_EQ(host.boxes.size(), c.boxes) << c.macroFlags;
    if (c.boxes) {
      EXPECT_EQ(host.boxes[0].text, "Search string 'needle' not found!");
    }
  }
}

// In a plain selection the search wraps inside it, and the searched selection stays the find
// highlight while each match is selected.
TEST_F(ViewFind, SelectionSearchWrapsInsideTheSelection) {
  config->frFindWhat = "X";
  config->frFindWhere = 1;
  //                 0         1         2         3
  //                 0123456789012345678901234567890123
  FileView& v = Open("X aa X aa X aa X aa X\n");
  v.anchor = 3;
  v.caret = 18;
  std::vector<Range> seen;
  for (int press = 0; press < 4; ++press) {
    EXPECT_TRUE(Press(FR_FIND, FR_CMD_FIND_NEXT, press > 0)) << press;
    seen.push_back(Sel());
    EXPECT_EQ(v.highlight, Range(3, 18)) << press;
  }
  EXPECT_EQ(seen, (std::vector<Range>{{5, 6}, {10, 11}, {15, 16}, {5, 6}}));
  EXPECT_TRUE(host.boxes.empty());
}

// A column block searched down and up finds the same matches (only those inside its columns).
TEST_F(ViewFind, ColumnSearchUpAndDownFindTheSameMatches) {
  config->frFindWhat = "M";
  config->frFindColumnSearch = true;
  config->frFindColumnFrom = "3";
  config->frFindColumnTo = "6";
  std::string text;
  for (int line = 0; line < 6; ++line) text += line % 2 ? "abMdefghMj\n" : "abcdMfghij\n";
  auto collect = [&](qmFRCommand command, int64_t from) {
    FileView& v = Open(text);
    v.anchor = v.caret = from;
    std::vector<Range> found;
    for (int press = 0; press < 8; ++press) {
      if (!Press(FR_FIND, command, press > 0)) break;
      found.push_back(Sel());
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
  };
  std::vector<Range> expected;
  for (int line = 0; line < 6; ++line) {
    const int64_t start = line * 11;
    expected.push_back(line % 2 ? Range(start + 2, start + 3) : Range(start + 4, start + 5));
  }
  EXPECT_EQ(collect(FR_CMD_FIND_NEXT, 0), expected);
  EXPECT_EQ(collect(FR_CMD_FIND_PREVIOUS, int64_t(text.size())), expected);
}

// Extend: down from the old selection start to the match end, up from the match start to the
// old selection end.
TEST_F(ViewFind, ExtendStretchesTheSelection) {
  config->frFindWhat = "needle";
  FileView& v = Open("aaaa needle bbbb cccc dddd needle eeee\n");
  v.anchor = 12;
  v.caret = 14;
  EXPECT_TRUE(Press(FR_FIND, FR_CMD_FIND_NEXT, false, true));
  EXPECT_EQ(Sel(), Range(12, 33));
  v.anchor = 20;
  v.caret = 22;
  EXPECT_TRUE(Press(FR_FIND, FR_CMD_FIND_PREVIOUS, false, true));
  EXPECT_EQ(Sel(), Range(5, 22));
}

// Replace: a selection that is not a match selects the next one; each further press replaces
// the selected match and selects the following one.
TEST_F(ViewFind, ReplaceSelectsThenReplacesTheSelectedMatch) {
  config->frFindWhat = "cat";
  config->frReplaceWith = "dog";
  FileView& v = Open("a cat b cat c cat\n");
  Press(FR_REPLACE, FR_CMD_REPLACE, false);
  EXPECT_EQ(v.data, "a cat b cat c cat\n");
  EXPECT_EQ(Sel(), Range(2, 5));
  Press(FR_REPLACE, FR_CMD_REPLACE, true);
  EXPECT_EQ(v.data, "a dog b cat c cat\n");
  EXPECT_EQ(Sel(), Range(8, 11));
  Press(FR_REPLACE, FR_CMD_REPLACE, true);
  EXPECT_EQ(v.data, "a dog b dog c cat\n");
  EXPECT_EQ(Sel(), Range(14, 17));
}

// Preserve case by the class of the match: capitals, lower case, and a mixed or capitalised
// match that keeps the replacement as typed.
TEST_F(ViewFind, PreserveCaseTable) {
  struct Case {
    const char* text;
    const char* replace;
    const char* result;
  } cases[] = {
      {"xx WORD yy\n", "new", "xx NEW yy\n"},
      {"xx word yy\n", "NEW", "xx new yy\n"},
      {"xx Word yy\n", "nEw", "xx nEw yy\n"},
      {"xx wOrD yy\n", "New", "xx New yy\n"},
  };
  for (const Case& c : cases) {
    config->frFindWhat = "word";
    config->frReplaceWith = wxString::FromUTF8(c.replace);
    config->frReplacePreserveCase = true;
    FileView& v = Open(c.text);
    Press(FR_REPLACE, FR_CMD_REPLACE, false);
    Press(FR_REPLACE, FR_CMD_REPLACE, true);
    EXPECT_EQ(v.data, c.result) << c.text;
  }
}

// The legacy and Unix expressions build the replacement from the tags of the match.
TEST_F(ViewFind, ExpressionReplacementWithTags) {
  struct Case {
    int regexType;
    const char* find;
    const char* replace;
    const char* text;
    const char* result;
  } cases[] = {
      {2, "^(k?y^)=", "<^1>", "x key=val\n", "x <key>val\n"},
      {1, "([a-z]+)=([0-9]+)", "\\2=\\1", "x abc=123\n", "x 123=abc\n"},
      // Alternations of more than two alternatives, nested too.
      {1, "(ab|cd|ef)=([0-9]+)", "\\2=\\1", "x ef=12\n", "x 12=ef\n"},
      {1, "(k(a|b|c)y|z)=", "<\\1>", "x kcy=1\n", "x <kcy>1\n"},
      {2, "^(^{ab^}^{cd^}^{ef^}^)=", "<^1>", "x cd=1\n", "x <cd>1\n"},
  };
  for (const Case& c : cases) {
    config->frFindWhat = c.find;
    config->frReplaceWith = c.replace;
    config->frReplaceUseRegex = true;
    config->frReplaceRegexType = c.regexType;
    FileView& v = Open(c.text);
    v.anchor = v.caret = 1;
    Press(FR_REPLACE, FR_CMD_REPLACE, false);
    Press(FR_REPLACE, FR_CMD_REPLACE, true);
    EXPECT_EQ(v.data, c.result) << c.find;
  }
}

// Count All beside grep: a plain text, a Perl expression, alternations of the other dialects,
// and the same texts in UTF-16LE.
TEST_F(ViewFind, CountAllEqualsGrep) {
  const std::string gpl = "/usr/share/common-licenses/GPL-3";
  if (!wxFileExists(gpl) || !qmtest::HaveProgram("grep") || !qmtest::HaveProgram("iconv")) GTEST_SKIP();
  const std::string bytes = qmtest::ReadFile(gpl);
  auto grepCount = [&](const std::string& options) {
    return std::stoll(qmtest::Shell("LC_ALL=C grep -o " + options + " " + gpl + " | wc -l").out);
  };
  struct Case {
    const char* name;
    bool regex;
    const char* find;
    std::string grepOptions;
    bool utf16;
    int regexType = 0;
  } cases[] = {
      {"plain", false, "GNU", "GNU", false},
      {"Perl", true, "GNU [A-Z][a-z]+", "-P 'GNU [A-Z][a-z]+'", false},
      {"UTF-16LE", false, "GNU", "GNU", true},
      {"Unix alternatives", true, "(GNU|General|Free)", "-E '(GNU|General|Free)'", false, 1},
      {"Unix alternatives, UTF-16LE", true, "(GNU|General|Free)", "-E '(GNU|General|Free)'", true, 1},
      {"legacy alternatives", true, "^{GNU^}^{General^}^{Free^}", "-E '(GNU|General|Free)'", false, 2},
  };
  for (const Case& c : cases) {
    config->frFindWhat = c.find;
    config->frFindMatchCase = true;
    config->frFindUseRegex = c.regex;
    config->frFindRegexType = c.regexType;
    std::string doc = bytes;
    if (c.utf16) doc = qmtest::Shell("iconv -f UTF-8 -t UTF-16LE " + gpl).out;
    Open(doc, c.utf16 ? 5 : 4);
    parent.batches.clear();
    const long long expected = grepCount(c.grepOptions);
    ASSERT_GT(expected, 0);
    EXPECT_TRUE(Press(FR_FIND, FR_CMD_COUNT_ALL, false)) << c.name;
    const auto texts = StatusTexts();
    ASSERT_EQ(texts.size(), 1u) << c.name;
    EXPECT_EQ(texts[0], wxString::Format("%lld occurrences found ", expected)) << c.name;
    EXPECT_GT(view->busy, 0) << c.name;
  }
}

// List lines: between the opening and the closing batch come exactly the lines grep -n gives.
TEST_F(ViewFind, ListLinesEqualGrep) {
  const std::string gpl = "/usr/share/common-licenses/GPL-3";
  if (!wxFileExists(gpl) || !qmtest::HaveProgram("grep")) GTEST_SKIP();
  config->frFindWhat = "GNU";
  config->frFindMatchCase = true;
  config->frFindListLines = true;
  host.listLinesOffered = true;
  Open(qmtest::ReadFile(gpl));
  EXPECT_TRUE(Press(FR_FIND, FR_CMD_FIND_NEXT, false));
  std::vector<std::string> listed;
  bool opened = false, closed = false;
  for (const qmOutputBatch& b : parent.batches) {
    if (b.flags == 0x206) opened = true;
    if (b.flags == 0x212) closed = true;
    if (b.flags == 0x202 && opened && !closed)
      for (const OUTWINSTRUCT& r : b.lines) listed.push_back(std::to_string(r.line + 1) + ":" + r.text.utf8_string());
  }
  EXPECT_TRUE(opened && closed);
  std::vector<std::string> grep;
  const std::string out = qmtest::Shell("LC_ALL=C grep -n GNU " + gpl).out;
  size_t from = 0;
  for (size_t nl; (nl = out.find('\n', from)) != std::string::npos; from = nl + 1) grep.push_back(out.substr(from, nl - from));
  EXPECT_EQ(listed, grep);
}

// The find text that the dialog takes when it opens: the selection up to 9,999 characters, the
// word under the caret, or (with the word asked for) the first 9,999 characters of a longer one.
TEST_F(ViewFind, PickedFindTextTable) {
  const std::string long9999(9999, 'w'), long10000(10000, 'w');
  struct Case {
    const char* name;
    std::string selection;  // selected at the start of the text when not empty
    std::string word;       // the word under the caret when nothing is selected
    bool takeWord;
    bool locked;
    std::string expected;
    bool collapsed;  // the selection ends collapsed
  } cases[] = {
      {"selection of 9,999", long9999, "", false, false, long9999, false},
      {"selection of 10,000 keeps the text", long10000, "", false, false, "old", false},
      {"selection of 10,000 with the word asked", long10000, "", true, false, long9999, false},
      {"word of 9,999", "", long9999, true, false, long9999, false},
      {"word of 10,000", "", long10000, true, false, long9999, true},
      {"no word", "", "", true, false, "", true},
      {"nothing selected, no word asked", "", "abc", false, false, "old", true},
      {"locked", long9999, "", true, true, "old", false},
  };
  for (const Case& c : cases) {
    FileView& v = Open(std::string(10001, 'w') + "\n");
    v.word = c.word;
    v.anchor = 0;
    v.caret = int64_t(c.selection.size());
    qmFindReplace::findWhatLocked_ = c.locked;
    wxString text = "old";
    qmFindReplace::GetSelectedWordorWordUnderCursorForFind(&v, text, 0, c.takeWord);
    qmFindReplace::findWhatLocked_ = false;
    EXPECT_EQ(text.utf8_string(), c.expected) << c.name;
    EXPECT_EQ(v.anchor == v.caret, c.collapsed) << c.name;
  }
  wxString text = "old";
  qmFindReplace::GetSelectedWordorWordUnderCursorForFind(nullptr, text, 0, true);
  EXPECT_EQ(text, "old");
}
