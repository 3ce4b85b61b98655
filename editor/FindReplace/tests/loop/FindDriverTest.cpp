// The find driver's set-up: requests from the dialog settings and from callers, the keep path,
// line breaks, ignore lists, search data and positions, messages, abort and output batches.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <tuple>

#include <wx/filefn.h>

#include "../DriverFakes.h"
#include "QmTest.h"
#include "qmConfig.h"
#include "qmFile.h"
#include "qmOutputRouting.h"
#include "qmPerlREFind.h"

using namespace drivertest;

namespace {

// The end position a downward search over the whole file is expected to carry: the driver leaves
// the end open at the largest 64-bit value instead of asking for the file length.
constexpr int64_t kFDEnd = std::numeric_limits<int64_t>::max();

// Builds an option word from bit numbers. The parts are joined with OR, so order and repeats in
// the list make no difference, and an empty list gives 0.
uint64_t FDBits(std::initializer_list<int> bits) {
  uint64_t f = 0;
  for (int b : bits) f |= qmFindFlag(b);
  return f;
}

// Writes an option word as its bit numbers in rising order, so bits 6, 13 and 14 read "6 13 14 ".
// Comparing two such texts instead of two integers makes a failed expectation name the bits that
// differ.
std::string FDBitList(uint64_t f) {
  std::string s;
  for (int b = 0; b < 64; ++b)
    if (f & qmFindFlag(b)) s += std::to_string(b) + " ";
  return s;
}

// A fresh configuration with every setting at its default, and a driver over a fake host.
class FindDriver : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  // The driver goes first, while the configuration it was made over still exists. The stores are
  // removed after Cleanup, so that nothing written while the configuration closes is left for the
  // next test.
  void TearDown() override {
    driver.reset();
    qmConfig::Cleanup();
    RemoveStores();
  }
  // An empty path is skipped, so this can run before a configuration has been opened. The results
  // of the removals are ignored, because a store that was not written is no failure here.
  static void RemoveStores() {
    if (!qmConfig::ConfigFile().empty()) wxRemoveFile(qmConfig::ConfigFile());
    if (!qmConfig::VolatileFile().empty()) wxRemoveFile(qmConfig::VolatileFile());
  }
  // Also called between the cases of a table, so that no setting, host answer or driver member of
  // one case reaches the next. The config pointer is fetched again because Cleanup ended the old
  // instance. The host is assigned in place, so its address stays the same for the new driver. The
  // batches held by parent are not cleared.
  void Reset() {
    driver.reset();
    qmConfig::Cleanup();
    RemoveStores();
    qmConfig::Init("", "");
    config = qmConfig::Instance();
    host = FakeHost();
    driver = std::make_unique<qmFindReplace>(&parent, &host);
  }
  // A driver made after the settings were changed (the driver takes some of them when made).
  void Remake() { driver = std::make_unique<qmFindReplace>(&parent, &host); }

  BatchCatcher parent;
  FakeHost host;
  qmConfig* config = nullptr;
  // Declared after parent and host, whose addresses it is given. Members are destroyed in reverse
  // order, so the driver would still go before both of them.
  std::unique_ptr<qmFindReplace> driver;
};

}  // namespace

// Each request type and command with its dialog options, from the settings and without a view.
TEST_F(FindDriver, RequestFromTheDialogSettings) {
  // `set` prepares the settings and the host. The fields after it are what the finished request
  // must hold. Columns are expected counted from 0, and a case without a column search expects the
  // full range 0 to 4095.
  struct Case {
    const char* name;
    qmFRType type;
    qmFRCommand command;
    std::function<void(qmConfig&, FakeHost&)> set;
    uint64_t flags;
    int where, regexType, startColumn, endColumn;
    const wchar_t* find;
    const wchar_t* replace;
    bool replaceFlag;
  };
  const Case cases[] = {
      {"find next, defaults", FR_FIND, FR_CMD_FIND_NEXT, [](qmConfig& c, FakeHost&) { c.frFindWhat = "abc"; },
       FDBits({6, 13, 14}), 0, 1, 0, 4095, L"abc", L"", false},
      {"find previous in the selection with options", FR_FIND, FR_CMD_FIND_PREVIOUS,
       [](qmConfig& c, FakeHost&) {
         // Match case, regex and whole words arrive as bits 2, 3 and 4, the selection as bit 24,
         // the upward direction as bit 17 and the column search as bit 41.
         c.frFindWhat = "x";
         c.frFindMatchCase = c.frFindWholeWords = c.frFindUseRegex = true;
         c.frFindRegexType = 0;
         c.frFindWhere = 1;
         c.frFindColumnSearch = true;
         // The column settings are texts counted from 1 and may carry blanks, while the request
         // counts from 0: "5" becomes 4 and " 12 " becomes 11.
         c.frFindColumnFrom = "5";
         c.frFindColumnTo = " 12 ";
       },
       FDBits({2, 3, 4, 6, 13, 14, 17, 24, 41}), 1, 0, 4, 11, L"x", L"", false},
      {"highlight all and list lines not offered by the dialog", FR_FIND, FR_CMD_FIND_NEXT,
       [](qmConfig& c, FakeHost&) { c.frFindHighlightAll = c.frFindListLines = true; },
       FDBits({6, 13, 14}), 0, 1, 0, 4095, L"", L"", false},
      {"highlight all and list lines offered", FR_FIND, FR_CMD_COUNT_ALL,
       [](qmConfig& c, FakeHost& h) {
         // The same two settings as in the case before, where they left no trace in the flags.
         // Here the host says the dialog offers them, so bits 28 and 16 appear. Bit 18 comes from
         // the count command.
         c.frFindHighlightAll = c.frFindListLines = true;
         h.highlightAllOffered = h.listLinesOffered = true;
       },
       FDBits({6, 13, 14, 16, 18, 28}), 0, 1, 0, 4095, L"", L"", false},
      {"replace all over all open files", FR_REPLACE, FR_CMD_REPLACE_ALL,
       [](qmConfig& c, FakeHost&) {
         c.frFindWhat = "a";
         c.frReplaceWith = "b";
         c.frReplacePreserveCase = c.frReplaceFromTop = c.frReplaceListLines = true;
         c.frReplaceWhere = 2;
         // The dialect travels even when expressions are off: regexType is expected as 2 although
         // bit 3 is absent from the flags.
         c.frReplaceRegexType = 2;
         c.frFindMatchCase = true;  // the find page's option does not count for a replace
       },
       FDBits({6, 7, 13, 16, 19, 21, 32}), 2, 2, 0, 4095, L"a", L"b", false},
      {"replace one without rewind", FR_REPLACE, FR_CMD_REPLACE,
       [](qmConfig& c, FakeHost&) { c.frAllowRewind = false; }, FDBits({6, 20}), 0, 1, 0, 4095, L"", L"",
       false},
      {"find in files over listed folders", FR_FIND_IN_FILES, FR_CMD_IN_FILES,
       [](qmConfig& c, FakeHost&) {
         c.frFindWhat = "needle";
         c.frFIFWhere = 5;
         c.frFIFRecursive = c.frFIFIgnoreHiddenDirectories = c.frFIFMatchNoMatchLines = true;
         // This case does not look at the lists, the filter or the folder. Where they end up is
         // checked in InFilesRequestTakesFiltersAndIgnoreLists.
         c.frFIFIgnoreDirectories = ".git; build";
         c.frFIFFileType = "*.c;*.h";
         c.frFIFDirectory = "/src";
       },
       FDBits({0, 1, 8, 13, 22, 30, 40, 46, 47}), 5, 1, 0, 4095, L"needle", L"", false},
      {"find in files, open files, Unicode, results to an edit window", FR_FIND_IN_FILES, FR_CMD_IN_FILES,
       [](qmConfig& c, FakeHost&) {
         // Scope 2 gives bit 32 as in the replace over open files, plus bit 9 for a search in
         // files. Sending the results to an edit window shows as bit 1 being absent, and the
         // Unicode search brings bit 6 where the other two in-files cases have bit 30.
         c.frFIFWhere = 2;
         c.frFIFUnicodeSearch = c.frFIFResultsToEditWindow = c.frFIFMatchNoMatchFiles = true;
       },
       FDBits({6, 9, 13, 22, 32, 33}), 2, 1, 0, 4095, L"", L"", false},
      {"replace in files, favourites", FR_REPLACE_IN_FILES, FR_CMD_IN_FILES,
       [](qmConfig& c, FakeHost&) {
         // The only case of the table that expects replaceFlag. The replaces in the view and the
         // hex replace carry their replace text with the flag still false.
         c.frRIFWhere = 3;
         c.frReplaceWith = "r";
       },
       FDBits({0, 1, 5, 13, 25, 30, 34}), 3, 1, 0, 4095, L"", L"r", true},
      {"hex find as ASCII", FR_HEX_FIND, FR_CMD_FIND_NEXT,
       [](qmConfig& c, FakeHost&) {
         // A hex find has a setting of its own for the text. The ordinary find text is filled as
         // well, to show that it does not get into the request.
         c.frHexFindWhat = "41 42";
         c.frFindWhat = "ignored";
         c.frHexFindAscii = true;
         c.frHexFindMatchCase = true;
       },
       FDBits({2, 13, 30}), 0, 1, 0, 4095, L"41 42", L"", false},
      {"hex replace", FR_HEX_REPLACE, FR_CMD_REPLACE,
       [](qmConfig& c, FakeHost&) {
         c.frHexFindWhat = "41";
         c.frHexReplaceWith = "42";
       },
       FDBits({13, 20}), 0, 1, 0, 4095, L"41", L"42", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reset has to come before `set`, because it replaces the configuration and the host that
    // `set` fills.
    Reset();
    c.set(*config, host);
    ASSERT_TRUE(driver->DoFindReplaceCommand(c.type, c.command, FR_STATE_DIALOG, false, nullptr, nullptr));
    const FINDSTRUCT& r = driver->request_;
    EXPECT_EQ(FDBitList(r.flags), FDBitList(c.flags));
    EXPECT_EQ(r.where, c.where);
    EXPECT_EQ(r.regexType, c.regexType);
    EXPECT_EQ(r.startColumn, c.startColumn);
    EXPECT_EQ(r.endColumn, c.endColumn);
    EXPECT_EQ(r.findText, c.find);
    EXPECT_EQ(r.replaceText, c.replace);
    EXPECT_EQ(r.replaceFlag, c.replaceFlag);
    // Exactly one record is expected because Reset also gave this case an empty host. The flags
    // reported to the host must be those of the request the driver ended up with.
    ASSERT_EQ(host.recorded.size(), 1u);
    EXPECT_EQ(host.recorded[0].flags, r.flags);
  }
}

TEST_F(FindDriver, InFilesRequestTakesFiltersAndIgnoreLists) {
  config->frFIFFileType = "*.c;*.h";
  config->frFIFDirectory = "/src;/inc";
  // The blanks around a name are trimmed and the empty fields at the end give no entry, so two
  // names remain.
  config->frFIFIgnoreDirectories = " .git ;build;;";
  config->frFIFIgnoreFiles = "a.o; b.o";
  config->frFIFFileEncoding = 20;
  // The test leaves the scope setting alone, yet the list of open files given by the caller must
  // arrive in the request unchanged.
  AllOpenFiles open = {{"/tmp/w1", "/home/a.txt"}};
  driver->DoFindReplaceCommand(FR_FIND_IN_FILES, FR_CMD_IN_FILES, FR_STATE_DIALOG, false, &open, nullptr);
  EXPECT_EQ(driver->request_.fileFilter, "*.c;*.h");
  EXPECT_EQ(driver->request_.folders, "/src;/inc");
  EXPECT_EQ(driver->ignoreDirs_, (std::vector<wxString>{".git", "build"}));
  EXPECT_EQ(driver->ignoreFiles_, (std::vector<wxString>{"a.o", "b.o"}));
  EXPECT_EQ(int(driver->encoding_), 20);
  EXPECT_EQ(driver->request_.openFiles, open);
}

// Under the keep state only the direction and replace bits follow the command, unless the
// view's find highlight was released, which rebuilds the request from the settings.
TEST_F(FindDriver, KeepStateChangesOnlyTheCommandBits) {
  config->frFindWhat = "first";
  config->frFindWholeWords = true;
  driver->DoFindReplaceCommand(FR_FIND, FR_CMD_FIND_NEXT, FR_STATE_DIALOG, false, nullptr, nullptr);
  // The word to compare with is taken before the settings change. It holds the whole words bit but
  // not the match case bit, which is set in the configuration only afterwards and must not show
  // under the keep state.
  const uint64_t before = driver->request_.flags;
  config->frFindWhat = "second";
  config->frFindMatchCase = true;
  // The steps run on one driver, one after the other, but each expectation starts from `before`
  // and not from the step before it. A direction or replace bit left over therefore fails the next
  // step: after bit 20 of the replace, replace all must carry 21 alone, and the last find next
  // must have lost it again.
  const struct {
    qmFRCommand command;
    uint64_t expected;
  } steps[] = {
      {FR_CMD_FIND_PREVIOUS, before | FDBits({17})},
      {FR_CMD_REPLACE, before | FDBits({20})},
      {FR_CMD_REPLACE_ALL, before | FDBits({21})},
      {FR_CMD_FIND_NEXT, before},
  };
  for (const auto& s : steps) {
    driver->DoFindReplaceCommand(FR_FIND, s.command, FR_STATE_DIALOG | FR_STATE_KEEP, false, nullptr, nullptr);
    EXPECT_EQ(FDBitList(driver->request_.flags), FDBitList(s.expected));
    EXPECT_EQ(driver->request_.findText, L"first");
    // The host is told the whole state including the keep bit, while the driver's own state_,
    // checked after the loop, stays at the dialog state.
    EXPECT_EQ(host.recorded.back().state, FR_STATE_DIALOG | FR_STATE_KEEP);
  }
  EXPECT_EQ(driver->state_, FR_STATE_DIALOG);

  FakeView view;
  // With the highlight released the keep bit no longer protects the old request. The text becomes
  // "second", and bit 2 appears for the match case setting that the steps above ignored.
  view.released = true;
  host.view = &view;
  driver->DoFindReplaceCommand(FR_FIND, FR_CMD_FIND_PREVIOUS, FR_STATE_DIALOG | FR_STATE_KEEP, false, nullptr,
                               nullptr);
  EXPECT_EQ(driver->request_.findText, L"second");
  // The find then ran in the view: its search set-up adds the abort polling and growth bits.
  EXPECT_EQ(FDBitList(driver->request_.flags), FDBitList(before | FDBits({2, 17, 26, 37})));
}

TEST_F(FindDriver, LineBreaksFollowTheDocument) {
  const struct {
    const wchar_t* text;
    int terminator;
    const wchar_t* expected;
  } cases[] = {
      {L"a\r\nb", 1, L"a\nb"},
      {L"a\rb", 1, L"a\nb"},
      {L"a\r\nb", 0, L"a\r\nb"},
      {L"a\rb", 0, L"a\r\nb"},
      {L"a\nb", 0, L"a\r\nb"},
      {L"a\n\nb", 0, L"a\r\n\r\nb"},  // a blank line of the text stays
      {L"a\n\n\nb", 0, L"a\r\n\r\n\r\nb"},
      {L"\na\nb", 0, L"\na\nb"},  // starts with a line break: untouched
      {L"\ra", 1, L"\ra"},
      {L"a\r\nb", 2, L"a\rb"},
      {L"a\nb", 2, L"a\rb"},
      {L"a\u00e2\u0080\u00a8b", 1, L"a\nb"},
      {L"a\u00e2\u0080\u00a8b", 0, L"a\r\nb"},
      {L"a\nb", -1, L"a\nb"},
      {L"", 0, L""},
  };
  for (const auto& c : cases) {
    // The function edits its argument, so each case works on a copy of its own.
    wxString t(c.text);
    qmFindReplace::ModifySearchReplaceString(t, c.terminator);
    EXPECT_EQ(t.ToStdWstring(), std::wstring(c.expected)) << c.terminator;
  }

  // Through the request: the texts of a replace in a CR LF document, with bit 49.
  FakeView view;
  // With terminator 0 the two LFs in the find text each become CR LF, which keeps the blank line
  // between x and y. The find text and the replace text are both converted.
  view.terminator = 0;
  host.view = &view;
  config->frFindWhat = "x\n\ny";
  config->frReplaceWith = "p\nq";
  driver->DoFindReplaceCommand(FR_REPLACE, FR_CMD_REPLACE, FR_STATE_DIALOG, false, nullptr, nullptr);
  EXPECT_EQ(driver->request_.findText, L"x\r\n\r\ny");
  EXPECT_EQ(driver->request_.replaceText, L"p\r\nq");
  EXPECT_EQ(driver->request_.lineTerminator, 0);
  EXPECT_TRUE(driver->request_.HasFlag(49));
  // The setting keeps what the user typed.
  EXPECT_EQ(config->frFindWhat, "x\n\ny");
}

TEST_F(FindDriver, IgnoreListsAndFilesByFilter) {
  // Empty fields are dropped before the blanks are trimmed. That is why ";;" gives nothing, while
  // the lone blank in "a; ;b" survives as a field and becomes an empty entry.
  const struct {
    const char* text;
    std::vector<wxString> expected;
  } cases[] = {
      {"", {}},
      {";;", {}},
      {"a;b", {"a", "b"}},
      {" a ;\tb ;;c ", {"a", "b", "c"}},
      {"a; ;b", {"a", "", "b"}},
      {"/full/path/x.o;name.o", {"/full/path/x.o", "name.o"}},
  };
  for (const auto& c : cases) {
    // The list starts with an entry that must be gone afterwards: parsing replaces the contents
    // and does not add to them, even when the text is empty.
    std::vector<wxString> list = {"stale"};
    qmFindReplace::ParseIgnoreString(c.text, list);
    EXPECT_EQ(list, c.expected) << c.text;
  }

  const std::string dir = qmtest::MakeTempDir("ignore");
  // Just one of these names may pass "*.txt": the log file has another ending, the hidden file is
  // left out, and C.TXT differs in case.
  for (const char* name : {"a.txt", "b.log", ".hidden.txt", "C.TXT"}) qmtest::WriteFile(dir + "/" + name, "x");
  // A folder whose own name fits the filter, with a fitting file inside. Neither may be listed, so
  // the filter takes plain files of the given folder and does not go down into others.
  wxMkdir(dir + "/sub.txt");
  qmtest::WriteFile(dir + "/sub.txt/d.txt", "x");
  std::vector<wxString> files;
  EXPECT_EQ(qmFindReplace::GetIgnoreFilesByFilter(dir, "*.txt; *.none", files), 1);
  EXPECT_EQ(files, (std::vector<wxString>{wxString(dir + "/a.txt")}));
  // A folder that does not exist is not an error for the caller, it gives the result 0.
  EXPECT_EQ(qmFindReplace::GetIgnoreFilesByFilter(dir + "/missing", "*", files), 0);
}

// A caller's request becomes the members: scope from the source bits (later rules win).
TEST_F(FindDriver, CallerRequestScope) {
  // The first six rows pair one source bit, or none, with its scope. The last three give two bits
  // and fix the precedence: the selection (24) beats open files (9), 10 beats 8, and 34 beats the
  // selection.
  const struct {
    std::initializer_list<int> bits;
    int where;
  } cases[] = {{{}, 0},     {{9}, 2},     {{32}, 2},    {{24}, 1},    {{34}, 3},
               {{8}, 5},    {{10}, 4},    {{24, 9}, 1}, {{10, 8}, 4}, {{34, 24}, 3}};
  for (const auto& c : cases) {
    FINDSTRUCT r;
    // These four bits accompany every case and are checked below as matchCase_, wholeWord_,
    // noMatchFiles_ and ignoreHiddenDirs_. Bit 1 is left out on purpose for the check of
    // resultsToEditWindow_.
    r.flags = FDBits(c.bits) | FDBits({2, 4, 33, 40});
    r.SetFindString(L"f");
    // The request counts columns from 0 and the members from 1, so 3 and 8 must come back as 4 and
    // 9, the reverse of the step made for the dialog settings.
    r.startColumn = 3;
    r.endColumn = 8;
    r.regexType = 2;
    // An abort asked for before the command must not stop it. Starting a request clears it, which
    // the CheckAbort expectation after the command confirms.
    driver->Abort();
    driver->DoFindReplaceCommand(FR_FIND_IN_FILES, FR_CMD_IN_FILES, FR_STATE_SCRIPT, false, nullptr, &r);
    EXPECT_EQ(driver->where_, c.where) << FDBitList(r.flags);
    EXPECT_FALSE(driver->CheckAbort());
    EXPECT_TRUE(driver->matchCase_ && driver->wholeWord_ && driver->noMatchFiles_ && driver->ignoreHiddenDirs_);
    EXPECT_TRUE(driver->resultsToEditWindow_);  // bit 1 not given
    EXPECT_EQ(driver->findColumnFrom_, 4);
    EXPECT_EQ(driver->findColumnTo_, 9);
    EXPECT_EQ(driver->request_.findText, L"f");
    EXPECT_EQ(driver->request_.regexType, 2);
  }
}

// With state 1 a find takes the selection as its text and stores it in the settings.
TEST_F(FindDriver, SelectionBecomesTheFindText) {
  FakeView view;
  host.view = &view;
  config->frFindWhat = "stored";
  // The rows depend on their order, since a text that is taken goes into the settings and is what
  // later rows fall back to. "abc" replaces "stored", "def" replaces "abc", and then "def" stays:
  // each later row breaks one condition, by an empty selection, a count command, the dialog state
  // or frFindSelected switched off.
  const struct {
    int state;
    qmFRCommand command;
    const char* selection;
    bool findSelected;
    const wchar_t* expected;
  } cases[] = {
      {FR_STATE_SELECTION, FR_CMD_FIND_NEXT, "abc", true, L"abc"},
      {FR_STATE_SELECTION, FR_CMD_FIND_PREVIOUS, "def", true, L"def"},
      {FR_STATE_SELECTION, FR_CMD_FIND_NEXT, "", true, L"def"},
      {FR_STATE_SELECTION, FR_CMD_COUNT_ALL, "ghi", true, L"def"},
      {FR_STATE_DIALOG, FR_CMD_FIND_NEXT, "ghi", true, L"def"},
      {FR_STATE_SELECTION, FR_CMD_FIND_NEXT, "ghi", false, L"def"},
  };
  for (const auto& c : cases) {
    view.selText = c.selection;
    config->frFindSelected = c.findSelected;
    driver->DoFindReplaceCommand(FR_FIND, c.command, c.state, false, nullptr, nullptr);
    EXPECT_EQ(driver->request_.findText, c.expected) << c.selection;
    // Request and setting are compared with the same text, because a selection that is used must
    // also be stored, and one that is not used must leave the setting alone.
    EXPECT_EQ(config->frFindWhat.ToStdWstring(), c.expected);
  }
}

// The view's find targets stay while highlight all searches the same text in an unchanged
// document; anything else releases them.
TEST_F(FindDriver, FindTargetsKeptOrReleased) {
  FakeView view;
  host.view = &view;
  host.highlightAllOffered = true;
  config->frFindHighlightAll = true;
  config->frFindWhat = "same";
  driver->DoFindReplaceCommand(FR_FIND, FR_CMD_FIND_NEXT, FR_STATE_DIALOG, false, nullptr, nullptr);
  EXPECT_EQ(view.releases, 1);  // nothing searched before
  // The view is told by hand that it has targets, so that the second, identical search has
  // something to keep. `releases` is a running total for the whole test, so staying at 1 means
  // that this search released nothing.
  view.hasTargets = true;
  driver->DoFindReplaceCommand(FR_FIND, FR_CMD_FIND_NEXT, FR_STATE_DIALOG, false, nullptr, nullptr);
  EXPECT_TRUE(view.keptTargets);
  EXPECT_TRUE(driver->targetsKept_);
  EXPECT_EQ(view.releases, 1);
  view.modified = true;
  driver->DoFindReplaceCommand(FR_FIND, FR_CMD_FIND_NEXT, FR_STATE_DIALOG, false, nullptr, nullptr);
  EXPECT_EQ(view.releases, 2);
  EXPECT_FALSE(driver->targetsKept_);
  // The document counts as unchanged again, so that the third release can come from the new find
  // text alone.
  view.modified = false;
  config->frFindWhat = "other";
  driver->DoFindReplaceCommand(FR_FIND, FR_CMD_FIND_NEXT, FR_STATE_DIALOG, false, nullptr, nullptr);
  EXPECT_EQ(view.releases, 3);
}

// The option word, dialect and texts of one search in the view.
TEST_F(FindDriver, SearchData) {
  // oldFlags is the word the request arrives with and flags the word it must leave with. `members`
  // changes the driver before the call, `perl` decides whether a Perl finder is passed, and
  // `script` makes the host report a running script.
  struct Case {
    const char* name;
    qmFRType type;
    uint64_t oldFlags;
    int where;
    std::function<void(qmFindReplace&)> members;
    bool down, keepFlags, perl, script;
    const wchar_t *find, *replace;
    uint64_t flags;
    int regexType;
    const wchar_t *findOut, *replaceOut;
  };
  const auto none = [](qmFindReplace&) {};
  // Leaves the dialect at the 0 that the loop sets before calling it. The cases that want dialect
  // 1 or 2 set it in lambdas of their own.
  const auto regex = [](qmFindReplace& d) { d.useRegex_ = true; };
  // The word is mostly rebuilt from the members: bit 41 is dropped when columnSearch_ is off, and
  // bit 20 when bit 21 is there. With keepFlags the old word rules instead: the "keep flags" case
  // keeps bit 17 although the search goes down, and gains neither bit 3 for its expression nor bit
  // 32 for scope 2. Caret escapes in a find text are resolved, except that a Unix or Perl
  // expression keeps them. In a replace text "^p" becomes CR LF and "^t" a tab.
  const Case cases[] = {
      {"count all with highlight all", FR_FIND, FDBits({18, 28, 2, 5}), 0, none, true, false, false, false, L"a^tb",
       L"", FDBits({2, 6, 13, 18, 26, 28, 37}), 1, L"a\tb", L""},
      {"find previous in the selection", FR_FIND, FDBits({14, 41, 16}), 1, none, false, false, false, false, L"x",
       L"", FDBits({6, 13, 14, 17, 24, 26, 37}), 1, L"x", L""},
      {"replace all from the top, highlight dropped", FR_REPLACE, FDBits({21, 19, 28, 20}), 0, none, true, false,
       false, false, L"a", L"^p", FDBits({6, 13, 19, 21, 26, 37}), 1, L"a", L"\r\n"},
      {"replace all in the selection keeps no top", FR_REPLACE, FDBits({21, 19}), 1, none, true, false, false,
       false, L"a", L"b", FDBits({6, 13, 21, 24, 26, 37}), 1, L"a", L"b"},
      {"all open files: no rewind, one of many", FR_FIND, FDBits({14, 16}), 2, none, true, false, false, false,
       L"a", L"", FDBits({6, 14, 26, 32, 37, 45}), 1, L"a", L""},
      {"carried bits", FR_FIND, FDBits({14, 7, 42, 30, 49, 16, 45, 33}), 0, none, true, false, false, false, L"a",
       L"", FDBits({6, 7, 13, 14, 16, 26, 30, 37, 42, 45, 49}), 1, L"a", L""},
      {"column search", FR_FIND, FDBits({14}), 0, [](qmFindReplace& d) { d.columnSearch_ = true; d.findColumnFrom_ = 3; d.findColumnTo_ = 9; },
       true, false, false, false, L"a", L"", FDBits({6, 13, 14, 26, 37, 41}), 1, L"a", L""},
      {"Unix expression keeps its escapes", FR_FIND, FDBits({14}), 0, [](qmFindReplace& d) { d.useRegex_ = true; d.regexType_ = 1; },
       true, false, false, false, L"a^t", L"^t", FDBits({3, 6, 13, 14, 26, 37}), 1, L"a^t", L"\t"},
      {"legacy expression keeps a doubled caret", FR_FIND, FDBits({14}), 0, [](qmFindReplace& d) { d.useRegex_ = true; d.regexType_ = 2; },
       true, false, false, false, L"^^a^t", L"", FDBits({3, 6, 13, 14, 26, 37}), 2, L"^^a\t", L""},
      {"keep flags", FR_FIND, FDBits({14, 17, 5}), 2, regex, true, true, false, false, L"a", L"",
       FDBits({5, 6, 14, 17, 26, 37}), 0, L"a", L""},
      {"Perl dialect without regex runs as Unix", FR_FIND, FDBits({14}), 0, none, true, false, false, false, L"a",
       L"", FDBits({6, 13, 14, 26, 37}), 1, L"a", L""},
      {"Perl dialect in a script", FR_FIND, FDBits({14}), 0, none, true, false, false, true, L"a", L"",
       FDBits({6, 13, 14, 26, 37}), 0, L"a", L""},
      {"Perl path of a find", FR_FIND, FDBits({14}), 0, regex, true, false, true, false, L"a.^t", L"",
       FDBits({3, 6, 13, 14, 31}), 0, L"a.^t", L""},
      {"Perl path of a replace all", FR_REPLACE, FDBits({21}), 0, regex, true, false, true, false, L"a", L"b",
       FDBits({3, 6, 21, 31}), 0, L"a", L"b"},
      {"Perl path of a replace", FR_REPLACE, FDBits({20}), 0, regex, true, false, true, false, L"a", L"b",
       FDBits({3, 6, 13, 20, 31}), 0, L"a", L"b"},
      {"hex bytes lose their blanks", FR_HEX_FIND, FDBits({14, 2}), 0, regex, true, false, false, false,
       L"41 42", L"4 3", FDBits({6, 13, 14, 26, 37}), 0, L"4142", L"43"},
      {"hex as ASCII keeps them", FR_HEX_FIND, FDBits({14, 30}), 0, none, true, false, false, false, L"a b",
       L"", FDBits({6, 13, 14, 26, 30, 37}), 1, L"a b", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    driver->type_ = c.type;
    // Set before `members` runs, so that a case can still choose its own dialect. Dialect 0
    // without a Perl finder is expected to come out as 1 when expressions are off, unless a script
    // is running.
    driver->regexType_ = 0;
    c.members(*driver);
    host.scriptRunning = c.script;
    FINDSTRUCT r;
    r.flags = c.oldFlags;
    r.where = c.where;
    qmFind perl;
    ASSERT_TRUE(driver->SetFindDataForSearch(r, c.find, c.replace, c.down, c.keepFlags, c.perl ? &perl : nullptr));
    EXPECT_EQ(FDBitList(r.flags), FDBitList(c.flags));
    EXPECT_EQ(r.regexType, c.regexType);
    EXPECT_EQ(r.findText, c.findOut);
    EXPECT_EQ(r.replaceText, c.replaceOut);
    // Only a hex find without bit 30 searches for raw bytes. It is also the case where blanks are
    // removed, so "41 42" becomes "4142", while the ASCII form keeps "a b".
    EXPECT_EQ(r.rawBytes, c.type == FR_HEX_FIND && !(c.oldFlags & FDBits({30})));
    // The set-up compiles an expression for the built-in scanner exactly when no Perl finder was
    // passed.
    EXPECT_EQ(r.findExp != nullptr, !c.perl);
    if (driver->columnSearch_) {
      // The column members 3 and 9 count from 1 and the request from 0, hence 2 and 8.
      EXPECT_EQ(r.startColumn, 2);
      EXPECT_EQ(r.endColumn, 8);
    }
  }
}

// The search range of one search from the selection (a, b).
TEST_F(FindDriver, SearchPositions) {
  // a and b are the ends of the current selection. The startColumn and endColumn fields go into
  // the request, and the values after them are what the driver must work out. In the results -1
  // stands for no line origin and no column limits.
  struct Case {
    const char* name;
    uint64_t flags;
    int where;
    bool continuing, columnSelection;
    int64_t a, b;
    int startColumn, endColumn;
    int64_t searchStart, searchEnd, lineOrigin;
    int32_t columnFrom, columnTo;
  };
  // Down starts behind the selection at 37 and up starts before it at 25. A continued search in
  // the selection runs to the remembered range 20 to 80 instead: on from 33 for a find, but again
  // from 30 for a replace, so that the found text itself is still inside. Column searches start at
  // the beginning of a line, 30 for position 37, and keep the position itself as the line origin.
  const Case cases[] = {
      {"count from the byte-order mark", FDBits({18}), 0, false, false, 25, 37, 0, -1, 3, kFDEnd, -1, -1, -1},
      {"replace all over the file", FDBits({21}), 0, false, false, 25, 37, 0, -1, 3, kFDEnd, -1, -1, -1},
      {"find next", FDBits({14}), 0, false, false, 25, 37, 0, -1, 37, kFDEnd, -1, -1, -1},
      {"find previous", FDBits({14, 17}), 0, false, false, 25, 37, 0, -1, 25, 0, -1, -1, -1},
      {"selection, down", FDBits({14, 24}), 1, false, false, 25, 37, 0, -1, 25, 37, -1, -1, -1},
      {"selection, up", FDBits({14, 17, 24}), 1, false, false, 25, 37, 0, -1, 37, 25, -1, -1, -1},
      {"selection continued, down", FDBits({14, 24}), 1, true, false, 30, 33, 0, -1, 33, 80, -1, -1, -1},
      {"selection continued, replace", FDBits({20, 24}), 1, true, false, 30, 33, 0, -1, 30, 80, -1, -1, -1},
      {"selection continued, up", FDBits({14, 17, 24}), 1, true, false, 30, 33, 0, -1, 30, 20, -1, -1, -1},
      {"column selection", FDBits({14, 24}), 1, false, true, 25, 37, 0, -1, 20, 37, 25, 2, 6},
      {"column search down", FDBits({14, 41}), 0, false, false, 25, 37, 9, 4, 30, kFDEnd, 37, 4, 9},
      {"column search to the line end", FDBits({14, 41}), 0, false, false, 25, 37, 4, -1, 30, kFDEnd, 37, 4, 20000},
      {"column search up", FDBits({14, 17, 41}), 0, false, false, 25, 37, 4, 9, 25, 0, 25, 4, 9},
      {"column count", FDBits({18, 41}), 0, false, false, 25, 37, 4, 9, 3, kFDEnd, 3, 4, 9},
  };
  FakeView view;
  // A byte-order mark of three bytes: counts and replace all must begin at 3, while an upward
  // search still has 0 as its end.
  view.bom = 3;
  host.view = &view;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The driver is not made anew for each case, so the members the calculation reads are all set
    // again here. rangeStart_ and rangeEnd_ in particular are overwritten by the cases that begin
    // a search in a selection.
    driver->view_ = &view;
    driver->targetFound_ = c.continuing;
    driver->columnSelection_ = c.columnSelection;
    // The column selection is given from right to left. The expected limits are 2 and 6, so the
    // driver has to put them in order, as it does for the request columns 9 and 4. An end column
    // of -1 becomes 20000.
    driver->selColumnStart_ = 6;
    driver->selColumnEnd_ = 2;
    driver->rangeStart_ = 20;
    driver->rangeEnd_ = 80;
    FINDSTRUCT r;
    r.flags = c.flags;
    r.where = c.where;
    r.startColumn = c.startColumn;
    r.endColumn = c.endColumn;
    ASSERT_TRUE(driver->SetFindPositionsForSearch(c.a, c.b, r, nullptr));
    EXPECT_EQ(driver->searchStart_, c.searchStart);
    EXPECT_EQ(driver->searchEnd_, c.searchEnd);
    EXPECT_EQ(driver->lineOrigin_, c.lineOrigin);
    EXPECT_EQ(driver->columnFrom_, c.columnFrom);
    EXPECT_EQ(driver->columnTo_, c.columnTo);
    // A new search in the selection stores the selection as the range that later continued
    // searches stay within. A continued one must not do so, because its selection is just the last
    // match.
    if (c.where == 1 && !c.continuing) {
      EXPECT_EQ(driver->rangeStart_, c.a);
      EXPECT_EQ(driver->rangeEnd_, c.b);
    }
  }
}

TEST_F(FindDriver, PerlSearchFollowsTheDocumentEncoding) {
  FakeView view;
  view.bom = 2;
  view.encoding = 5;
  host.view = &view;
  driver->view_ = &view;
  FINDSTRUCT r;
  r.flags = FDBits({14, 18});
  driver->SetFindPositionsForSearch(10, 20, r, nullptr);
  qmFind perl;
  driver->InitPerlSearch(r, &perl);
  EXPECT_TRUE(r.HasFlag(6));
  // The second call works on the same request, which still has bit 6 from the first and now names
  // a wrong encoding. Both must be corrected from the document: the bit is cleared and UTF-16
  // gives way to UTF-8.
  view.encoding = 4;
  r.encoding = qmENCODING_UTF16LE;
  driver->InitPerlSearch(r, &perl);
  EXPECT_FALSE(r.HasFlag(6));
  EXPECT_EQ(r.encoding, qmENCODING_UTF8);
}

// Every failure code of the Perl finder shows its own text in the find message box.
TEST_F(FindDriver, ErrorMessages) {
  // The last two rows cover codes without a text of their own: -202 and 0 both fall back to the
  // general message, so a box is never empty.
  const struct {
    int code;
    const char* text;
  } cases[] = {
      {-200, "You have entered an invalid regular expression!"},
      {-201, "The complexity of matching the expression has exceeded available resources."},
      {-400, "Match result too large!"},
      {-500, "The file could not be written."},
      {-202, "The regular expression could not be run."},
      {0, "The regular expression could not be run."},
  };
  for (const auto& c : cases) {
    // Cleared for each code, so that the size check proves exactly one box per report.
    host.boxes.clear();
    EXPECT_TRUE(driver->ReportUnrecoverablePerlError(c.code));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, c.text);
    EXPECT_EQ(host.boxes[0].caption, "Quillmark");
    EXPECT_EQ(host.boxes[0].style, 260);
  }
  host.answer = -1;  // no window to show a box over
  // The answer of the host is passed through as it is, also the -1 that means no box could be
  // shown. The caption given by the caller is not used.
  EXPECT_EQ(driver->MessageBox("t", "other caption", 4), -1);
  host.answer = 5103;
  EXPECT_EQ(driver->MessageBox("t", "other caption", 4), 5103);
  EXPECT_EQ(host.boxes.back().caption, "Quillmark");
  // A driver without a host cannot ask anybody, and must give the same -1 instead of calling
  // through the null pointer.
  qmFindReplace hostless(&parent, nullptr);
  EXPECT_EQ(hostless.MessageBox("t", "c", 4), -1);
}

TEST_F(FindDriver, AbortAndProgressOnTheMainThread) {
  EXPECT_FALSE(driver->CheckAbort());
  driver->Abort();
  EXPECT_TRUE(driver->CheckAbort());
  driver->CancelAbort();
  EXPECT_FALSE(driver->CheckAbort());

  driver->StartRequestClock();
  // A tight loop right after the clock starts. It must finish within the first half second, before
  // any progress is due.
  for (int i = 0; i < 1000; ++i) driver->CheckAbort();
  EXPECT_EQ(host.progressUpdates, 0);  // not within the first half second
  // A little more than the 500 ms delay, so that the next check is certain to report. The 110 ms
  // further down pass the 100 ms interval in the same way.
  std::this_thread::sleep_for(std::chrono::milliseconds(520));
  driver->CheckAbort();
  EXPECT_EQ(host.progressUpdates, 1);
  for (int i = 0; i < 1000; ++i) driver->CheckAbort();
  EXPECT_EQ(host.progressUpdates, 1);  // at most every 100 ms
  std::this_thread::sleep_for(std::chrono::milliseconds(110));
  // A cancel by the user is noticed while progress is updated, so it must make the very CheckAbort
  // that did the update return true. That call therefore has to fall after the interval.
  host.cancelOnProgress = true;
  EXPECT_TRUE(driver->CheckAbort());
  EXPECT_EQ(host.progressUpdates, 2);
  driver->EndRequestProgress();
  EXPECT_EQ(host.progressEnds, 1);
  // Ending twice is harmless: the host is told once, so its count stays at 1.
  driver->EndRequestProgress();
  EXPECT_EQ(host.progressEnds, 1);
}

TEST_F(FindDriver, FailedFunctionGroupFindIsNotRecorded) {
  // Replaces the search itself by a fixed result, so that only the handling around it is tested: a
  // false result must come back from the command, and the host must not be given a record of it.
  struct FailingGroups : qmFindReplace {
    using qmFindReplace::qmFindReplace;
    bool FunctionGroupFind() override { return false; }
  };
  FailingGroups d(&parent, &host);
  EXPECT_FALSE(d.DoFindReplaceCommand(FR_FUNCTION_GROUPS, FR_CMD_FIND_NEXT, FR_STATE_DIALOG, false, nullptr, nullptr));
  EXPECT_TRUE(host.recorded.empty());
  // A request without a file fails now that the groups are searched: one that succeeds is recorded.
  EXPECT_FALSE(driver->DoFindReplaceCommand(FR_FUNCTION_GROUPS, FR_CMD_FIND_NEXT, FR_STATE_DIALOG, true, nullptr, nullptr));
  EXPECT_TRUE(host.recorded.empty());
  struct SucceedingGroups : qmFindReplace {
    using qmFindReplace::qmFindReplace;
    bool FunctionGroupFind() override { return true; }
  };
  // All three drivers of this test share one host, so the single record expected below also proves
  // that the two failed requests left none. The extend argument of the command is passed on in the
  // record.
  SucceedingGroups ok(&parent, &host);
  EXPECT_TRUE(ok.DoFindReplaceCommand(FR_FUNCTION_GROUPS, FR_CMD_FIND_NEXT, FR_STATE_DIALOG, true, nullptr, nullptr));
  ASSERT_EQ(host.recorded.size(), 1u);
  EXPECT_TRUE(host.recorded[0].extend);
}

// Buffered lines leave in batches of 100 in call order; a flush sends the rest, or one empty
// batch; unbuffered lines leave one by one.
TEST_F(FindDriver, OutputBatches) {
  // Bit 1 of the type, the lowest one, asks for queueing. The same calls without it, as at the end
  // of this test, post their line at once.
  const uint32_t buffered = 0x1000 | 8 | 1;
  for (int i = 0; i < 100; ++i) driver->SendLine("/f", wxString::Format("line %d", i), i + 1, 0, 0, buffered, false);
  EXPECT_TRUE(parent.batches.empty());
  // The queue is emptied when a line finds it full, not when it becomes full: the hundred lines
  // wait until this one arrives, and this one then waits as the first of the next batch.
  driver->SendLine("/f", "line 100", 101, 2, 77, buffered, false);
  ASSERT_EQ(parent.batches.size(), 1u);
  ASSERT_EQ(parent.batches[0].lines.size(), 100u);
  EXPECT_EQ(parent.batches[0].lines[0].text, "line 0");
  EXPECT_EQ(parent.batches[0].lines[99].text, "line 99");
  EXPECT_EQ(parent.batches[0].flags, buffered);
  EXPECT_EQ(parent.ids[0], -1);
  // With the last argument true the call adds no line, so its file and text are dropped. Its type
  // still goes onto the batch: the flags are 0x1000 | 1, although the waiting line was queued with
  // 8 as well.
  driver->SendLine("ignored", "ignored", 0, 0, 0, 0x1000 | 1, true);
  ASSERT_EQ(parent.batches.size(), 2u);
  ASSERT_EQ(parent.batches[1].lines.size(), 1u);
  const OUTWINSTRUCT& last = parent.batches[1].lines[0];
  EXPECT_EQ(last.text, "line 100");
  EXPECT_EQ(last.file, "/f");
  EXPECT_EQ(last.line, 101);
  EXPECT_EQ(last.column, 2);
  EXPECT_EQ(last.number, 77);
  EXPECT_EQ(parent.batches[1].flags, 0x1000u | 1);

  // Nothing is waiting now, yet a batch must still go out, since the receiver learns from its
  // flags that the output has ended.
  driver->SendLine("", "", 0, 0, 0, 0x2000 | 1, true);
  ASSERT_EQ(parent.batches.size(), 3u);
  EXPECT_TRUE(parent.batches[2].lines.empty());
  EXPECT_EQ(parent.batches[2].flags, 0x2000u | 1);

  // Lines taken into their records and lines copied, mixed: 100, 100 and 50, every line once,
  // in call order.
  for (int i = 0; i < 250; ++i) {
    // Not const, because SendTakenLine may take the contents. The checks below therefore build the
    // expected text again from the number.
    wxString text = wxString::Format("%d", i);
    if (i % 3 == 0) driver->SendTakenLine(text, "/t", i, 0, 0, 1);
    else driver->SendLine("", text, i, 0, 0, 1, false);
  }
  driver->SendLine("", "", 0, 0, 0, 1, true);
  ASSERT_EQ(parent.batches.size(), 6u);
  EXPECT_EQ(parent.batches[3].lines.size(), 100u);
  EXPECT_EQ(parent.batches[4].lines.size(), 100u);
  EXPECT_EQ(parent.batches[5].lines.size(), 50u);
  for (int i = 0; i < 250; ++i) {
    const OUTWINSTRUCT& l = parent.batches[3 + i / 100].lines[size_t(i % 100)];
    EXPECT_EQ(l.text, wxString::Format("%d", i));
    EXPECT_EQ(l.line, i);
    EXPECT_EQ(l.file, i % 3 == 0 ? "/t" : "");
  }

  driver->SendLine("/g", "direct", 3, 0, 0, 0x2000, false);
  ASSERT_EQ(parent.batches.size(), 7u);
  EXPECT_EQ(parent.batches[6].lines.size(), 1u);
  EXPECT_EQ(parent.batches[6].flags, 0x2000u);
}

// Lines queued for the output window travel packed when the driver is told so: the batches,
// their flag words and sizes, and every line of them unpacked are those of a driver posting
// records, for found lines of several formats, texts that cannot travel as bytes, queued lines
// for elsewhere between them, and lines posted at once; both reach an output page alike.
TEST_F(FindDriver, PackedOutputBatchesCarryTheLinesOfRecordBatches) {
  wxString lone = "lone ";
  // Half of a surrogate pair standing alone has no valid UTF-8 form, which makes this the text
  // that cannot travel as bytes.
  lone += wxUniChar(0xDC00);
  // The loop below picks from these by k % 6, so their number and that divisor must change
  // together.
  const wxString texts[] = {"int a;", wxString::FromUTF8("caf\xC3\xA9 \xE4\xB8\x8A"), lone, "cr\rlf", "", "  tab\t "};
  const char* formats[] = {"$P($L): $S", "$Pn:$L\n  $S  ", "$Pp|$F|$S"};
  using Line = std::tuple<uint32_t, std::string, std::string, long long, int, long long, uint32_t>;
  const auto unpacked = [](const BatchCatcher& c, size_t& packedBatches) {
    std::vector<std::pair<size_t, std::vector<Line>>> out;
    // Taken by value on purpose: MoveTo empties the packed form, and the batches themselves are
    // needed again for the routing at the end. The size is kept beside the lines so that batches
    // must also be divided alike.
    for (qmOutputBatch b : c.batches) {
      if (!b.packed.empty()) ++packedBatches;
      EXPECT_TRUE(b.packed.empty() || b.lines.empty()) << "one form a batch";
      b.packed.MoveTo(b.lines);
      std::vector<Line> lines;
      for (const auto& l : b.lines)
        lines.emplace_back(b.flags, l.text.utf8_string(), l.file.utf8_string(), l.line, l.column, l.number, l.flags);
      out.emplace_back(b.lines.size(), lines);
    }
    return out;
  };
  for (const char* format : formats) {
    SCOPED_TRACE(format);
    // Must be set before the two drivers are made, as they take the format at construction.
    config->findOutFoundString = format;
    BatchCatcher packedTo, recordsTo;
    qmFindReplace packing(&packedTo, &host), records(&recordsTo, &host);
    packing.PackOutputLines(true);
    for (qmFindReplace* d : {&packing, &records}) {
      // Enough lines for several batches of 100, more still for a format that makes two lines of
      // each. The file changes after every 25 lines, so a batch has to carry more than one file.
      for (int k = 0; k < 260; ++k) {
        const wxString& text = texts[k % 6];
        const wxString file = k % 50 < 25 ? wxString("/a/b c.txt") : wxString::FromUTF8("/\xC3\xA9/d.c");
        d->SendFoundLine(0, file, "f", text, k + 1, k % 7, 10 * k, 0x1000 | 9);
        if (k % 40 == 39) d->SendLine(file, "a header", -1, 0, 0, 0x1000 | 1, false);
        // This line is queued among the found lines but meant for another place, so its batch
        // cannot be packed. The next two have no queueing bit and are posted at once, between the
        // waiting lines.
        if (k == 120) d->SendLine(file, "listed, queued", 4, 1, 2, qmOUTTYPE_LIST_LINES | 1, false);
        if (k == 125) d->SendLine(file, "listed", 5, 1, 2, qmOUTTYPE_LIST_LINES, false);
        if (k == 130) d->SendLine("", "status", -1, -1, -1, 0x2000, false);
      }
      d->SendLine("", "", 0, 0, 0, 0x1000 | 1, true);
    }
    size_t packedBatches = 0, recordBatches = 0;
    EXPECT_EQ(unpacked(packedTo, packedBatches), unpacked(recordsTo, recordBatches));
    EXPECT_EQ(recordBatches, 0u);
    // The first and the last batch travel packed; the one with the queued listed line does not.
    EXPECT_GE(packedBatches, 2u);
    // At least one batch must have gone out as records, otherwise the queued listed line did not
    // test the change between the two forms.
    EXPECT_LT(packedBatches, packedTo.batches.size());

    // Routed into output pages, both leave the same lines and records.
    qmOutputLinesTarget fromPacked, fromRecords;
    // Routing gets the batches themselves and may use them up, so it comes after the comparison
    // above.
    for (qmOutputBatch& b : packedTo.batches) qmRouteOutput(b, fromPacked);
    for (qmOutputBatch& b : recordsTo.batches) qmRouteOutput(b, fromRecords);
    ASSERT_EQ(fromPacked.page.GetCount(), fromRecords.page.GetCount());
    for (size_t i = 0; i < fromPacked.page.GetCount(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(fromPacked.page.GetString(i) == fromRecords.page.GetString(i));
      const auto g = fromPacked.page.GetRecord(i);
      const auto w = fromRecords.page.GetRecord(i);
      ASSERT_EQ(g.has_value(), w.has_value());
      if (w) {
        EXPECT_TRUE(g->text == w->text && g->file == w->file && g->line == w->line && g->column == w->column &&
                    g->number == w->number && g->flags == w->flags);
      }
    }
    EXPECT_TRUE(fromPacked.page.AllLinesText() == fromRecords.page.AllLinesText());
  }
}

// The scanners' output lines come from the formats the driver took when it was set up.
TEST_F(FindDriver, ScannerLinesUseTheFormatsTakenAtSetUp) {
  config->findOutFoundString = "$Pn:$L";
  // The driver made in SetUp holds the default format, so a new one is needed to pick up this
  // setting. The change after it must then have no effect on the output.
  Remake();
  config->findOutFoundString = "changed later";
  const auto lines = driver->ExtOut(qmOUT_FOUND_LINE, 0, "/a/b.txt", "f", "text", 4, 0);
  EXPECT_EQ(lines, (std::vector<wxString>{"b.txt:4"}));
  // Variant 2 is the inverted search with a summary text of its own. Variant 1 has no summary
  // under these settings and returns no lines at all.
  const auto inverted = driver->ExtOut(qmOUT_SUMMARY, 2, "/a/b.txt", "f", "", 0, 6);
  EXPECT_EQ(inverted, (std::vector<wxString>{"Displaying 6 non-matching line(s)."}));
  EXPECT_TRUE(driver->ExtOut(qmOUT_SUMMARY, 1, "/a", "f", "", 0, 6).empty());
}

// A found line's records, made at once by the driver, are those of the lines its format
// makes, each sent by SendLine: for formats of one line, of several and of blanks, queued and
// posted at once, and across the end of a batch.
TEST_F(FindDriver, FoundLineRecordsAreThoseOfTheirFormatsLines) {
  const char* formats[] = {"$P($L): $S", "$Pn:$L\n  $S  ", "  $S\n", "a\n\nb $C", "   ", "$Pp|$F|$S"};
  // The first two types have the queueing bit and the last has not, so every format is tried both
  // through the batches and posted line by line.
  const uint32_t types[] = {0x1000 | 9, 0x800 | 9, 0x2000};
  auto lines = [](const BatchCatcher& c) {
    std::vector<std::tuple<uint32_t, std::string, std::string, long long, int, long long, uint32_t>> out;
    for (const auto& b : c.batches)
      for (const auto& l : b.lines)
        out.emplace_back(b.flags, l.text.utf8_string(), l.file.utf8_string(), l.line, l.column, l.number, l.flags);
    return out;
  };
  for (const char* format : formats)
    for (const uint32_t type : types) {
      SCOPED_TRACE(std::string(format) + " " + std::to_string(type));
      config->findOutFoundString = format;
      BatchCatcher made, plain;
      qmFindReplace once(&made, &host), each(&plain, &host);
      // 130 found lines pass the batch limit of 100 even with a one-line format, so a break
      // between batches falls among them.
      for (int k = 0; k < 130; ++k) {
        const wxString text = wxString::FromUTF8("  caf\xC3\xA9 ") + wxString::Format("%d ", k);
        // Every third line goes out as variant 2, so that the single step must also choose the
        // same format as ExtOut does for the variant.
        once.SendFoundLine(k % 3 == 2 ? 2 : 0, "/a/b c.txt", "f", text, k + 1, k % 7, 10 * k, type);
        for (const wxString& l : each.ExtOut(qmOUT_FOUND_LINE, k % 3 == 2 ? 2 : 0, "/a/b c.txt", "f", text, k + 1, 0))
          each.SendLine("/a/b c.txt", l, k + 1, k % 7, 10 * k, type);
      }
      // Sends what is still queued on both sides. For the type posted at once it gives one empty
      // batch on each side, so the batch counts stay comparable.
      once.SendLine("", "", 0, 0, 0, type, true);
      each.SendLine("", "", 0, 0, 0, type, true);
      EXPECT_EQ(lines(made), lines(plain));
      EXPECT_EQ(made.batches.size(), plain.batches.size());
    }
}

// The expression compiled by the search set-up counts its matches in a file.
TEST_F(FindDriver, CompiledExpressionCountsInAFile) {
  const std::string path = qmtest::MakeTempDir("compiled") + "/t.txt";
  qmtest::WriteFile(path, "a needle\nneeedle\nnedle\nNEEDLE\n");
  const struct {
    const char* find;
    int regexType;
    bool matchCase;
    // "ne+dle" finds needle, neeedle and nedle, which is 3, and the capital NEEDLE as the fourth
    // without match case. "needle" run as an expression finds the first line alone.
    long long count;
  } cases[] = {{"ne+dle", 1, true, 3}, {"ne+dle", 1, false, 4}, {"ne*dle", 2, true, 3}, {"needle", 1, true, 1}};
  for (const auto& c : cases) {
    driver->type_ = FR_FIND;
    driver->useRegex_ = true;
    driver->regexType_ = c.regexType;
    FINDSTRUCT r;
    // Bit 18 makes the scan a count. Match case travels in the request and not in the driver's
    // member, and has to survive the set-up that compiles the expression.
    r.flags = FDBits({18}) | (c.matchCase ? FDBits({2}) : 0);
    ASSERT_TRUE(driver->SetFindDataForSearch(r, c.find, "", true, false, nullptr));
    qmFile file;
    ASSERT_TRUE(file.Open(wxString::FromUTF8(path).wc_str()));
    file.SetEncoding(qmENCODING_UTF8);
    EXPECT_EQ(file.ScanDown(0, file.Length(), -1, nullptr, 0, -1, -1, {}, false, -1, false, r, driver.get(), nullptr),
              c.count)
        << c.find << " " << c.regexType;
  }
}

// A driver made with settings taken from the configuration sets up a caller's request as one
// that reads the configuration itself, and keeps those settings when the configuration changes.
// Settings compare equal only when every member is: a result kept under one set is served for
// the other.
TEST(FindSettings, EqualOnlyWhenEveryMemberIs) {
  // One change for each member, each to a value other than the default. A new member of the
  // settings needs an entry here, or a comparison that forgets it goes unnoticed.
  const std::function<void(qmFindSettings&)> changes[] = {
      [](qmFindSettings& s) { s.allowRewind = !s.allowRewind; },
      [](qmFindSettings& s) { s.showAutoUnhide = !s.showAutoUnhide; },
      [](qmFindSettings& s) { s.caretChar = '`'; },
      [](qmFindSettings& s) { s.pageBreakChar = 'x'; },
      [](qmFindSettings& s) { s.maxColumns = 80; },
      [](qmFindSettings& s) { s.showSearchTime = !s.showSearchTime; },
      [](qmFindSettings& s) { s.defaultEol = 0; },
      [](qmFindSettings& s) { s.favouriteFiles.push_back("/fav"); },
      [](qmFindSettings& s) { s.findOuts[0].header = !s.findOuts[0].header; },
      [](qmFindSettings& s) { s.findOuts[1].headerText = "h"; },
      [](qmFindSettings& s) { s.findOuts[2].found = !s.findOuts[2].found; },
      [](qmFindSettings& s) { s.findOuts[0].foundText = "f"; },
      [](qmFindSettings& s) { s.findOuts[1].summary = !s.findOuts[1].summary; },
      [](qmFindSettings& s) { s.findOuts[2].summaryText = "s"; },
      [](qmFindSettings& s) { s.findOuts[0].totalSum = !s.findOuts[0].totalSum; },
      [](qmFindSettings& s) { s.findOuts[2].totalSumText = "t"; },
      [](qmFindSettings& s) { s.ignoreDirectories[0] = ".git"; },
      [](qmFindSettings& s) { s.ignoreDirectories[1] = ".git"; },
      [](qmFindSettings& s) { s.ignoreFiles[0] = "*.o"; },
      [](qmFindSettings& s) { s.ignoreFiles[1] = "*.o"; },
      [](qmFindSettings& s) { s.texts = std::make_shared<const qmFindTexts>(); },
      [](qmFindSettings& s) {
        // The entry before puts an empty set of texts where there was none, which must already
        // count as a difference. This one also gives the set some content.
        auto texts = std::make_shared<qmFindTexts>();
        texts->functionGroup = "Function";
        s.texts = texts;
      },
  };
  const qmFindSettings plain;
  EXPECT_TRUE(plain == qmFindSettings());
  for (size_t i = 0; i < std::size(changes); ++i) {
    qmFindSettings changed;
    changes[i](changed);
    // Both operators are tried, with the changed side once on the left and once on the right, so
    // an error in either of them or in one direction shows.
    EXPECT_TRUE(changed != plain) << "change " << i;
    EXPECT_FALSE(plain == changed) << "change " << i;
    qmFindSettings same = changed;
    EXPECT_TRUE(same == changed) << "change " << i;
  }
  // The texts compare by what they say: translated twice, the same; one text other, not.
  qmFindSettings once, twice;
  once.texts = qmFindTexts::Translated();
  twice.texts = qmFindTexts::Translated();
  EXPECT_TRUE(once == twice);
  // A copy of the texts themselves. Sharing the pointer would not do, since the texts of a
  // settings object are read-only and the change must reach just one side.
  auto other = std::make_shared<qmFindTexts>(*twice.texts);
  other->regexNotRun += "!";
  twice.texts = other;
  EXPECT_FALSE(once == twice);
}

// The texts a search shows from its thread come with its settings, made on the main thread: a
// driver given them shows those; one given settings without them looks them up as it takes them.
TEST_F(FindDriver, TheTextsOfASearchComeWithItsSettings) {
  auto texts = std::make_shared<qmFindTexts>(*qmFindTexts::Translated());
  texts->functionGroup = "Routine";
  texts->searchTime = "Took %.2f";
  qmFindSettings withTexts;
  withTexts.texts = texts;
  qmFindReplace given(&parent, nullptr, std::make_shared<const qmFindSettings>(withTexts));
  // The driver must hold the very object it was given, not a copy and not a fresh lookup, hence
  // the comparison of addresses.
  EXPECT_EQ(texts.get(), given.texts_.get());
  EXPECT_EQ("Routine", given.PlainFunctionGroup());
  // The time goes in as milliseconds and is shown in seconds, so 1500 becomes 1.50.
  EXPECT_EQ("Took 1.50", qmFindReplace::SearchTimeLine(1500, given.texts_->searchTime));

  // Default settings have no texts. The driver must fill them in while it is constructed, so that
  // texts_ can be used without a check afterwards.
  qmFindReplace plain(&parent, nullptr, std::make_shared<const qmFindSettings>());
  ASSERT_TRUE(plain.texts_);
  EXPECT_TRUE(*plain.texts_ == *qmFindTexts::Translated());
  EXPECT_EQ("Function", plain.PlainFunctionGroup());
  const qmFindSettings now = qmFindSettings::FromConfig();
  ASSERT_TRUE(now.texts);
  EXPECT_EQ("Populating Function List: ", now.texts->populating);
}

TEST_F(FindDriver, SettingsGivenAtConstructionSetUpAsTheConfigurationAndStay) {
  // Each setting gets a value unlike its default, so that a member left at the default shows up in
  // the comparison.
  config->frCaretChar = '~';
  config->frAllowRewind = false;
  config->showAutoUnhide = false;
  config->defaultEOL = 2;
  config->maxColumns = 321;
  config->frShowSearchTime = true;
  config->filesFavoriteFiles = wxArrayString();
  config->filesFavoriteFiles.Add("/fav/one.txt");
  config->findOutFoundString = "$Pn:$L";
  config->frFIFIgnoreDirectories = ".git;out";
  config->frFIFIgnoreFiles = "*.o";
  config->frRIFIgnoreDirectories = "bin";
  config->frRIFIgnoreFiles = "*.a;*.so";
  // The fixture's driver is made again, so that it also takes these settings from the
  // configuration. It is the one the given settings are measured against.
  Remake();
  auto given = std::make_shared<const qmFindSettings>(qmFindSettings::FromConfig());
  qmFindReplace kept(&parent, nullptr, given);
  // Runs the steps of the set-up by hand on either driver. The type must be set first, because it
  // decides which ignore lists apply: the find lists or the replace lists.
  const auto setUp = [](qmFindReplace& d, qmFRType type) {
    FINDSTRUCT r;
    r.flags = FDBits({2, 3, 33});
    r.SetFindString(L"f^(x^)");
    r.folders = "/src";
    r.fileFilter = "*.c";
    r.regexType = 2;
    d.type_ = type;
    d.Init();
    d.InitFromFindStruct(&r);
    d.InitFindStruct();
  };
  // Everything the set-up took, as one text.
  const auto taken = [](const qmFindReplace& d) {
    wxString s;
    s << wxString::FromUTF8(FDBitList(d.request_.flags)) << "|" << d.caretChar_ << int(d.allowRewind_)
      << int(d.showAutoUnhide_) << "|" << d.defaultEol_ << "|" << d.maxColumns_ << "|" << int(d.showSearchTime_) << "|"
      << d.ignoreDirsText_ << "|";
    for (const wxString& f : d.favouriteFiles_) s << f << ";";
    for (const wxString& f : d.ignoreDirs_) s << f << ";";
    for (const wxString& f : d.ignoreFiles_) s << f << ";";
    for (const FindOut& o : d.findOuts_) s << "|" << int(o.found) << o.foundText << o.headerText << o.summaryText;
    return s;
  };
  // The order matters below: before[1] is the find in files and before[2] the replace in files.
  const qmFRType types[] = {FR_FUNCTION_GROUPS, FR_FIND_IN_FILES, FR_REPLACE_IN_FILES, FR_FIND, FR_HEX_FIND};
  std::vector<wxString> before;
  for (qmFRType type : types) {
    setUp(*driver, type);
    setUp(kept, type);
    before.push_back(taken(*driver));
    EXPECT_EQ(before.back(), taken(kept)) << type;
  }
  // The folders and the files to ignore are written one after the other, so both lists appear as
  // one run. This makes sure that the equality above did not come from two empty lists.
  EXPECT_NE(wxNOT_FOUND, before[1].Find(".git;out;*.o;")) << before[1];
  EXPECT_NE(wxNOT_FOUND, before[2].Find("bin;*.a;*.so;")) << before[2];

  config->frCaretChar = '^';
  config->frAllowRewind = true;
  config->defaultEOL = 0;
  config->maxColumns = 4096;
  config->filesFavoriteFiles.Add("/fav/two.txt");
  config->findOutFoundString = "changed";
  config->frFIFIgnoreDirectories = "";
  config->frRIFIgnoreFiles = "";
  for (size_t i = 0; i < std::size(types); ++i) {
    setUp(*driver, types[i]);
    setUp(kept, types[i]);
    EXPECT_EQ(before[i], taken(kept)) << types[i];
    // The counter-check: the driver that reads the configuration must now differ for every type.
    // Without it, the line before would also pass if the changed settings had no effect on a
    // set-up.
    EXPECT_NE(before[i], taken(*driver)) << types[i];
  }
}
