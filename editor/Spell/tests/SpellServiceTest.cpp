// The spelling layer without windows: the words the service reports in a real licence text
// with a few words misspelled, the chunking of a line between punctuation characters, the
// document tags' contexts, a language without a dictionary, and the ignore-list files (their
// bytes, reading them back, damaged and unreadable files, deleting them).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <wx/filename.h>

#include "QmTest.h"
#include "qmSpellIgnoreList.h"
#include "qmSpellScan.h"
#include "qmSpellService.h"

namespace {

struct FoundWord {
  std::wstring word;
  long long line;
  long long position;
  bool operator<(const FoundWord& o) const {
    return std::tie(line, position, word) < std::tie(o.line, o.position, o.word);
  }
  bool operator==(const FoundWord& o) const { return word == o.word && line == o.line && position == o.position; }
};

// Every misspelled word of every line of the text, as the marking scan walks it.
std::vector<FoundWord> ScanText(qmSpellService& service, const std::wstring& text) {
  std::vector<FoundWord> found;
  std::wistringstream in(text);
  long long number = 0;
  for (std::wstring line; std::getline(in, line); ++number) {
    qmSpellScanLine(service, 0, line.data(), static_cast<long long>(line.size()), nullptr,
                    [&](long long p, long long n, long long cut) {
                      found.push_back({line.substr(size_t(p), size_t(n)), number, p});
                      return p + n + cut;
                    });
  }
  return found;
}

std::vector<std::wstring> ScanLine(qmSpellService& service, const std::wstring& line) {
  std::vector<std::wstring> words;
  qmSpellScanLine(service, 0, line.data(), static_cast<long long>(line.size()), nullptr,
                  [&](long long p, long long n, long long cut) {
                    words.push_back(line.substr(size_t(p), size_t(n)) + L"@" + std::to_wstring(p));
                    return p + n + cut;
                  });
  return words;
}

}  // namespace

// The licence with three words misspelled: exactly those three are reported in addition to what
// the dictionary does not know of the original text, each at the place it was put.
TEST(SpellService, FindsTheWordsMisspelledInALicenceText) {
  qmSpellService service("en_US");
  ASSERT_TRUE(service.IsLoaded());
  ASSERT_TRUE(service.HasDictionary()) << "hunspell-en-us is installed";
  const std::string dir = qmtest::MakeTempDir("spellgpl");
  const std::string copy = dir + "/GPL-3";
  qmtest::WriteFile(copy, qmtest::ReadFile("/usr/share/common-licenses/GPL-3"));
  const std::wstring original = qmSpellFromUtf8(qmtest::ReadFile(copy));
  ASSERT_GT(original.size(), 30000u);
  std::wstring changed = original;
  const std::pair<std::wstring, std::wstring> misspell[] = {
      {L"guarantee your freedom", L"guarantee your freedum"},
      {L"price.  Our General", L"price.  Our Genreal"},
      {L"distribute copies of free software", L"distribute copies of free sofware"},
  };
  std::vector<FoundWord> expected = ScanText(service, original);
  for (const auto& [from, to] : misspell) {
    const size_t at = changed.find(from);
    ASSERT_NE(at, std::wstring::npos) << std::string(from.begin(), from.end());
    changed.replace(at, from.size(), to);
  }
  // Where the three words stand in the changed text.
  std::wistringstream in(changed);
  long long number = 0;
  for (std::wstring line; std::getline(in, line); ++number)
    for (const std::wstring word : {L"freedum", L"Genreal", L"sofware"}) {
      const size_t at = line.find(word);
      if (at != std::wstring::npos) expected.push_back({word, number, static_cast<long long>(at)});
    }
  std::vector<FoundWord> found = ScanText(service, changed);
  std::sort(found.begin(), found.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(found.size(), expected.size());
  EXPECT_TRUE(found == expected);
  EXPECT_LT(expected.size(), 40u) << "the dictionary knows nearly every word of the licence";
}

TEST(SpellService, ALineIsCheckedChunkByChunkBetweenPunctuation) {
  qmSpellService service("en_US");
  ASSERT_TRUE(service.HasDictionary());
  struct Case {
    const wchar_t* line;
    std::vector<std::wstring> words;  // word@position
  };
  const Case cases[] = {
      {L"A sentence ending in wrod.", {L"wrod@21"}},
      {L"...;;;,,!?", {}},
      {L"", {}},
      {L"(wrod) and \"wrdo\"", {L"wrod@1", L"wrdo@12"}},
      {L"two misspelled wrods in one chunk: wrod wrdo", {L"wrods@15", L"wrod@35", L"wrdo@40"}},
      {L"hyphenated wrod-wrdo words", {L"wrod@11", L"wrdo@16"}},
      {L"don't and can't are two chunks each", {}},
      {L"the wrod's end", {L"wrod@4"}},
      {L"numbers 12345 and 3.14 are no words", {}},
      // (The dictionary has no word with an accent.) Positions count characters, also past one
      // outside the Basic Multilingual Plane.
      {L"na\u00efve caf\u00e9 wrod", {L"na\u00efve@0", L"caf\u00e9@6", L"wrod@11"}},
      {L"\U0001D11E wrod \U0001D11E\U0001D11Ewrdo", {L"wrod@2", L"wrdo@9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(qmSpellToUtf8(c.line)));
    EXPECT_EQ(ScanLine(service, c.line), c.words);
  }
}

// The library loaded ahead on a worker (while the main thread sets another locale) serves the
// next service made as one the service loads itself; the service after it loads its own.
TEST(SpellService, ALibraryLoadedAheadServesTheNextServiceMade) {
  qmSpellService::LoadAhead();
  qmSpellService::LoadAhead();  // once is enough: the second call waits for the first load
  const char* const before = setlocale(LC_ALL, nullptr);
  const std::string kept = before ? before : "C";
  setlocale(LC_ALL, "C.UTF-8");
  const std::wstring line = L"two misspelled wrods in one chunk: wrod wrdo";
  const std::vector<std::wstring> words = {L"wrods@15", L"wrod@35", L"wrdo@40"};
  for (const char* which : {"loaded ahead", "loaded by itself"}) {
    SCOPED_TRACE(which);
    qmSpellService service("en_US");
    ASSERT_TRUE(service.IsLoaded());
    ASSERT_TRUE(service.HasDictionary());
    EXPECT_EQ(ScanLine(service, line), words);
  }
  setlocale(LC_ALL, kept.c_str());
}

// The word callback decides where the scan goes on: a negative value stops it, the word's own
// position asks about the word again, and ignored words are passed over.
TEST(SpellService, TheCallbackStopsRepeatsOrPassesWords) {
  qmSpellService service("en_US");
  ASSERT_TRUE(service.HasDictionary());
  const std::wstring line = L"wrod wrdo wodr";
  int calls = 0;
  EXPECT_FALSE(qmSpellScanLine(service, 0, line.data(), long(line.size()), nullptr,
                               [&](long long, long long, long long) { return ++calls == 2 ? -1LL : 5LL; }));
  EXPECT_EQ(calls, 2);
  std::vector<long long> positions;
  int repeats = 0;
  qmSpellScanLine(service, 0, line.data(), long(line.size()), nullptr, [&](long long p, long long n, long long cut) {
    positions.push_back(p);
    if (p == 5 && repeats++ < 2) return p;
    return p + n + cut;
  });
  EXPECT_EQ(positions, (std::vector<long long>{0, 5, 5, 5, 10}));
  positions.clear();
  qmSpellScanLine(
      service, 0, line.data(), long(line.size()),
      [](const wchar_t* w, long long n) { return std::wstring(w, size_t(n)) == L"wrdo"; },
      [&](long long p, long long n, long long cut) {
        positions.push_back(p);
        return p + n + cut;
      });
  EXPECT_EQ(positions, (std::vector<long long>{0, 10}));
}

TEST(SpellService, TagsKeepTheirIgnoredWordsApart) {
  qmSpellService service("en_US");
  ASSERT_TRUE(service.HasDictionary());
  const int a = service.UniqueSpellDocumentTag(), b = service.UniqueSpellDocumentTag();
  EXPECT_NE(a, 0);
  EXPECT_NE(a, b);
  const std::wstring text = L"wrod wrdo";
  service.IgnoreWord(L"wrod", a);
  size_t offset = 0, length = 0;
  service.CheckSpellingOfString(text.data(), text.size(), a, offset, length);
  EXPECT_EQ(std::make_pair(offset, length), std::make_pair(size_t(5), size_t(4))) << "wrod ignored in a";
  service.CheckSpellingOfString(text.data(), text.size(), b, offset, length);
  EXPECT_EQ(std::make_pair(offset, length), std::make_pair(size_t(0), size_t(4))) << "not in b";
  EXPECT_EQ(service.IgnoredWordsInSpellDocumentWithTag(a), std::set<std::wstring>{L"wrod"});
  service.CloseSpellDocumentWithTag(a);
  EXPECT_TRUE(service.IgnoredWordsInSpellDocumentWithTag(a).empty());
  service.CheckSpellingOfString(text.data(), text.size(), a, offset, length);
  EXPECT_EQ(offset, 0u) << "a closed tag starts afresh";
  const std::vector<std::wstring> guesses = service.GuessesForWord(L"sofware");
  ASSERT_FALSE(guesses.empty());
  EXPECT_NE(std::find(guesses.begin(), guesses.end(), L"software"), guesses.end());
}

// A language without a dictionary reports nothing and guesses nothing; nothing fails.
TEST(SpellService, ALanguageWithoutADictionaryReportsNothing) {
  qmSpellService service("xx_YY");
  EXPECT_TRUE(service.IsLoaded());
  EXPECT_FALSE(service.HasDictionary());
  EXPECT_EQ(service.Language(), "xx_YY");
  const std::wstring text = L"wrod wrdo";
  size_t offset = 9, length = 9;
  service.CheckSpellingOfString(text.data(), text.size(), 1, offset, length);
  EXPECT_EQ(length, 0u);
  EXPECT_TRUE(service.GuessesForWord(L"wrod").empty());
  EXPECT_FALSE(service.LearnWord(L"wrod"));
}

TEST(SpellService, TheUserLanguageComesFromTheLocale) {
  struct Case {
    const char *all, *messages, *lang, *expected;
  };
  const Case cases[] = {
      {"", "", "de_DE.UTF-8", "de_DE"}, {"", "", "fr_FR@euro", "fr_FR"}, {"", "", "C", "en_US"},
      {"", "", "POSIX", "en_US"},       {"", "", "", "en_US"},           {"pt_BR.UTF-8", "", "de_DE", "pt_BR"},
      {"", "en_GB.UTF-8", "de_DE", "en_GB"},
  };
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::string saved[3];
  bool had[3];
  for (int i = 0; i < 3; ++i) {
    const char* v = std::getenv(names[i]);
    had[i] = v != nullptr;
    saved[i] = v ? v : "";
  }
  for (const Case& c : cases) {
    const char* values[] = {c.all, c.messages, c.lang};
    for (int i = 0; i < 3; ++i) setenv(names[i], values[i], 1);
    EXPECT_EQ(qmSpellUserLanguage(), c.expected) << c.all << "|" << c.messages << "|" << c.lang;
  }
  for (int i = 0; i < 3; ++i)
    if (had[i]) setenv(names[i], saved[i].c_str(), 1);
    else unsetenv(names[i]);
}

// ---- ignore-list files ----

TEST(SpellIgnoreList, WordsRoundTripSortedOnePerLine) {
  EXPECT_EQ(qmSpellIgnoreFileName(255), "ignore-000000FF.csv");
  EXPECT_EQ(qmSpellIgnoreFileName(-1), "ignore-FFFFFFFF.csv");
  EXPECT_EQ(qmSpellIgnoreFileName(0x1A2B3C), "ignore-001A2B3C.csv");
  const std::string dir = qmtest::MakeTempDir("spellignore");
  const wxString path = wxString::FromUTF8(dir + "/ignore-00000001.csv");
  const std::set<std::wstring> words = {L"zeta", L"Zeta", L"alpha", L"B\u00e9la", L"\u00fcber", L""};
  ASSERT_TRUE(qmWriteIgnoreList(path, words));
  EXPECT_EQ(qmtest::ReadFile(dir + "/ignore-00000001.csv"), "B\xC3\xA9la\nZeta\nalpha\nzeta\n\xC3\xBC" "ber\n")
      << "capitals before small letters, UTF-8, no empty word";
  std::set<std::wstring> read;
  EXPECT_EQ(qmReadIgnoreList(path, read), qmIgnoreListRead::read);
  std::set<std::wstring> expected = words;
  expected.erase(L"");
  EXPECT_EQ(read, expected);

  struct Case {
    const char* name;
    std::string bytes;
    qmIgnoreListRead result;
    std::set<std::wstring> words;
  };
  const Case cases[] = {
      {"byte-order mark", "\xEF\xBB\xBFwrod\nwrdo\n", qmIgnoreListRead::read, {L"wrod", L"wrdo"}},
      {"empty lines and no last line feed", "\n\nwrod\n\n\nwrdo", qmIgnoreListRead::read, {L"wrod", L"wrdo"}},
      {"empty file", "", qmIgnoreListRead::read, {}},
      {"Latin-1 bytes", "caf\xE9\n", qmIgnoreListRead::damaged, {}},
      {"a zero byte", std::string("wrod\n\0x\n", 8), qmIgnoreListRead::damaged, {}},
      {"cut character", "wrod\n\xC3", qmIgnoreListRead::damaged, {}},
      {"surrogate", "\xED\xA0\x80\n", qmIgnoreListRead::damaged, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qmtest::WriteFile(dir + "/case.csv", c.bytes);
    read = {L"left over"};
    EXPECT_EQ(qmReadIgnoreList(wxString::FromUTF8(dir + "/case.csv"), read), c.result);
    EXPECT_EQ(read, c.words);
    EXPECT_EQ(qmtest::ReadFile(dir + "/case.csv"), c.bytes) << "reading changes nothing";
  }
  read = {L"left over"};
  EXPECT_EQ(qmReadIgnoreList(wxString::FromUTF8(dir + "/none.csv"), read), qmIgnoreListRead::missing);
  EXPECT_TRUE(read.empty());
}

TEST(SpellIgnoreList, AFailedWriteLeavesTheOldFileAndUnreadableFilesAreSaidSo) {
  const std::string dir = qmtest::MakeTempDir("spellignorero");
  const std::string file = dir + "/ignore-00000002.csv";
  qmtest::WriteFile(file, "kept\n");
  ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
  if (geteuid() != 0) {
    EXPECT_FALSE(qmWriteIgnoreList(wxString::FromUTF8(file), {L"new"}));
    EXPECT_EQ(qmtest::ReadFile(file), "kept\n");
  }
  chmod(dir.c_str(), 0755);
  // A folder where the file should be cannot be written over.
  ASSERT_TRUE(wxFileName::Mkdir(wxString::FromUTF8(dir + "/ignore-00000003.csv")));
  EXPECT_FALSE(qmWriteIgnoreList(wxString::FromUTF8(dir + "/ignore-00000003.csv"), {L"new"}));
  if (geteuid() != 0) {
    ASSERT_EQ(chmod(file.c_str(), 0), 0);
    std::set<std::wstring> read;
    EXPECT_EQ(qmReadIgnoreList(wxString::FromUTF8(file), read), qmIgnoreListRead::unreadable);
    chmod(file.c_str(), 0644);
  }
}

TEST(SpellIgnoreList, OnlyIgnoreListsAreDeleted) {
  const std::string dir = qmtest::MakeTempDir("spelldelete");
  const char* doomed[] = {"ignore-00000001.csv", "ignore-000000FF.csv", "ignore-.csv"};
  const char* kept[] = {"ignore-00000001.CSV", "Ignore-00000001.csv", "notignore-1.csv", "ignore-1.csv.bak",
                        "ignore-1.csvx", "words.txt"};
  for (const char* n : doomed) qmtest::WriteFile(dir + "/" + n, "w\n");
  for (const char* n : kept) qmtest::WriteFile(dir + "/" + n, "w\n");
  EXPECT_EQ(qmDeleteIgnoreLists(wxString::FromUTF8(dir)), 3);
  for (const char* n : doomed) EXPECT_FALSE(wxFileName::FileExists(wxString::FromUTF8(dir + "/" + n))) << n;
  for (const char* n : kept) EXPECT_TRUE(wxFileName::FileExists(wxString::FromUTF8(dir + "/" + n))) << n;
  EXPECT_EQ(qmDeleteIgnoreLists(wxString::FromUTF8(dir + "/missing")), 0);
  EXPECT_EQ(qmDeleteIgnoreLists(wxString()), 0);
}

TEST(SpellIgnoreList, TheSpellFolderIsMadeInTheConfigurationFolder) {
  const std::string dir = qmtest::MakeTempDir("spellfolder");
  EXPECT_EQ(qmSpellFolder("/given/folder", wxString::FromUTF8(dir + "/")), "/given/folder");
  EXPECT_EQ(qmSpellFolder(wxString(), wxString::FromUTF8(dir + "/")), wxString::FromUTF8(dir + "/spell"));
  EXPECT_TRUE(wxFileName::DirExists(wxString::FromUTF8(dir + "/spell")));
  if (geteuid() != 0) {
    const std::string locked = qmtest::MakeTempDir("spellfolderro");
    chmod(locked.c_str(), 0555);
    EXPECT_EQ(qmSpellFolder(wxString(), wxString::FromUTF8(locked + "/")), wxString::FromUTF8(locked + "/"));
    chmod(locked.c_str(), 0755);
  }
}

// A load started ahead that no service takes (a start that ends before its main window) is
// waited for and let go of; the next service made loads the library itself.
TEST(SpellService, ALoadAheadThatNoServiceTookIsEnded) {
  qmSpellService::EndLoadAhead();  // nothing started: nothing to wait for
  EXPECT_FALSE(qmSpellService::LoadAheadPending());
  qmSpellService::LoadAhead();
  EXPECT_TRUE(qmSpellService::LoadAheadPending());
  qmSpellService::EndLoadAhead();
  EXPECT_FALSE(qmSpellService::LoadAheadPending());
  qmSpellService service("en_US");
  EXPECT_TRUE(service.IsLoaded());
  EXPECT_TRUE(service.HasDictionary());
}
