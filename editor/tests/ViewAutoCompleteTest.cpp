// Auto-complete candidates: the three sources and their order, the partial word never offered,
// a word listed once, the minimum length, the priority list, folding on the Latin-1 capitals but
// not the multiplication sign, the last line of a word file without a terminator, words only
// after the caret, the cases that offer nothing, and the replacement of the partial word.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "ViewEditFakes.h"
#include "qmViewAutoComplete.h"

namespace {

struct FakeSources : qmAutoCompleteSources {
  std::wstring keywords;
  wxString file;
  bool blocked = false;
  std::wstring Keywords(long long, wchar_t) override { return keywords; }
  wxString AutoCompleteFile() override { return file; }
  bool Blocked() override { return blocked; }
};

struct CompleteFixture : CasesFixture {
  FakeSources sources;
  qmViewAutoComplete complete{Core(), Host(), sources};
  qmAutoCompleteSettings settings;
  std::string dir = qmtest::MakeTempDir("complete");
  // The caret goes where the text has "|" (removed).
  static std::string Without(std::string text) { return text.erase(text.find('|'), 1); }
  explicit CompleteFixture(const std::string& text) : CasesFixture(Without(text)) {
    const long long at = static_cast<long long>(text.find('|'));
    Core().SetSelectPosOnPane(0, at, at, true, true, false, true, false);
  }
  void WordFile(const std::string& bytes) {
    const std::string path = dir + "/words.txt";
    qmtest::WriteFile(path, bytes);
    sources.file = wxString::FromUTF8(path);
  }
  std::vector<std::wstring> List(wchar_t ch, bool force) {
    wxArrayString list;
    complete.Collect(ch, force, settings, list);
    std::vector<std::wstring> out;
    for (const wxString& s : list) out.push_back(s.ToStdWstring());
    return out;
  }
};

using Words = std::vector<std::wstring>;

TEST(ViewAutoComplete, SourcesOrderAndTheWordsOffered) {
  CompleteFixture f("form formal Foo Fo| after fonly\n");
  f.sources.keywords = L"Format for Forward Foo bar";
  f.WordFile("fox\nFoo\r\nfo\nfoLast");
  EXPECT_EQ(f.List(L'o', true), (Words{L"fo", L"foLast", L"Foo", L"for", L"form", L"formal", L"Format", L"Forward",
                                      L"fox"}))
      << "Fo itself is not offered, Foo once, fonly (after the caret) not at all";
  f.settings.caseSensitive = true;
  EXPECT_EQ(f.List(L'o', true), (Words{L"Foo", L"Format", L"Forward", L"fo", L"foLast", L"for", L"form", L"formal",
                                      L"fox"}));
}

TEST(ViewAutoComplete, PriorityListComesFirst) {
  CompleteFixture f("for fob Foo Fo|\n");
  f.settings.prioritySort = true;
  EXPECT_EQ(f.List(L'o', true), (Words{L"Foo", L"fob", L"for"}));
  f.settings.prioritySort = false;
  EXPECT_EQ(f.List(L'o', true), (Words{L"fob", L"Foo", L"for"}));
}

TEST(ViewAutoComplete, WhenTypingOpensTheList) {
  const struct {
    const char* text;
    bool on;
    long long minLength;
    bool force;
    bool offered;
  } cases[] = {
      {"alpha al|", false, 2, false, false},  // off: typing never opens it
      {"alpha a|", false, 2, true, true},     // the command does, even for one letter
      {"alpha al|", true, 3, false, false},   // shorter than the minimum
      {"alpha alp|", true, 3, false, true},
      {"alpha al|", true, 2, false, true},
  };
  for (const auto& c : cases) {
    CompleteFixture f(std::string(c.text) + "\n");
    f.settings.on = c.on;
    f.settings.minLength = c.minLength;
    EXPECT_EQ(!f.List(L'x', c.force).empty(), c.offered) << c.text << " on " << c.on << " min " << c.minLength;
  }
  CompleteFixture f("alpha al|\n");
  EXPECT_TRUE(f.List(L' ', true).empty()) << "a blank typed";
}

TEST(ViewAutoComplete, KeywordsFoldOnlyLettersOfAToZAndLatin1Capitals) {
  const struct {
    const char* text;
    std::wstring keywords;
    Words offered;
  } cases[] = {
      {"\xc3\xa9|", L"\u00c9t\u00e9 \u00e9cole", {L"\u00e9cole", L"\u00c9t\u00e9"}},
      {"\xc3\x97|", L"\u00f7x \u00d7y", {L"\u00d7y"}},
      {"\xcf\x83|", L"\u03a3a \u03c3b", {L"\u03c3b"}},
      {"ab|", L"ABC abd AbE", {L"ABC", L"abd", L"AbE"}},
  };
  for (const auto& c : cases) {
    CompleteFixture f(std::string(c.text) + "\n");
    f.sources.keywords = c.keywords;
    // Which words are offered; their order is the toolkit's.
    Words got = f.List(L'x', true), want = c.offered;
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << c.text;
  }
}

TEST(ViewAutoComplete, NothingOffered) {
  const struct {
    const char* what;
    std::function<void(CompleteFixture&)> setUp;
  } cases[] = {
      {"a selection", [](CompleteFixture& f) { f.Core().SetSelectPosOnPane(0, 6, 9, true, true, false, true, false); }},
      {"two carets", [](CompleteFixture& f) { f.Core().AddCaretOnPane(0, 2, 2, true); }},
      {"read-only", [](CompleteFixture& f) { f.doc.ForceReadOnly(true); }},
      {"hex mode", [](CompleteFixture& f) { f.Core().Data(0).hexMode = true; }},
      {"a script or macro", [](CompleteFixture& f) { f.sources.blocked = true; }},
      {"no word at the caret", [](CompleteFixture& f) { f.Core().SetSelectPosOnPane(0, 6, 6, true, true, false, true, false); }},
  };
  for (const auto& c : cases) {
    CompleteFixture f("alpha  alp|\n");
    ASSERT_FALSE(f.List(L'p', true).empty()) << c.what;
    c.setUp(f);
    EXPECT_TRUE(f.List(L'p', true).empty()) << c.what;
  }
}

TEST(ViewAutoComplete, PickReplacesThePartialWord) {
  CompleteFixture f("alphabet x al|p\n");
  ASSERT_EQ(f.List(L'l', true), (Words{L"alphabet"}));
  EXPECT_TRUE(f.complete.AutoCompleteReplaceWord("alphabet"));
  EXPECT_EQ(f.Saved(), "alphabet x alphabet\n") << "the whole word around the caret";
}

TEST(ViewAutoComplete, SeenSetAndFiling) {
  std::wstring seen;
  EXPECT_FALSE(qmViewAutoComplete::FoundWord(seen, L"ab", 2));
  EXPECT_TRUE(qmViewAutoComplete::FoundWord(seen, L"ab", 2));
  EXPECT_FALSE(qmViewAutoComplete::FoundWord(seen, L"a", 1)) << "a part of a seen word is new";
  EXPECT_FALSE(qmViewAutoComplete::FoundWord(seen, L"Ab", 2)) << "case-sensitive";
  const std::wstring huge(1024, L'w');
  EXPECT_FALSE(qmViewAutoComplete::FoundWord(seen, huge.c_str(), 1024));
  wxArrayString priority, normal;
  EXPECT_FALSE(qmViewAutoComplete::AddWord(priority, normal, huge.c_str(), 1024, L"w", 1, true));
  EXPECT_TRUE(qmViewAutoComplete::AddWord(priority, normal, huge.c_str(), 1023, L"w", 1, true));
  EXPECT_EQ(priority.size(), 1u);
}

}  // namespace
