// Bookmarks of a view over small files: toggling, names from the prompt, order on one line, the
// display names, moving between bookmarks with wrap-around, deleting every bookmarked line
// (compared with sed deleting the same lines), and the lists stored through the configuration.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "ViewEditFakes.h"
#include "qmConfig.h"
#include "qmViewBookmarks.h"

using qmtest::MakeTempDir;
using qmtest::WriteFile;

namespace {

// A bookmark host that remembers what it was asked and stored.
class RecordingBookmarkHost : public qmBookmarkHost {
 public:
  bool prompt = false, columns = false, save = true;
  wxString answer;
  bool confirm = true;
  int asked = 0;
  // Holds one entry for each StoreBookmarks call, with the alt flag first. The path passed in is
  // dropped.
  std::vector<std::pair<bool, std::vector<BOOKMARK>>> stored;
  // Pairs of pane and line. Being a set, it keeps one mark for a line however often the line is
  // marked, so a single unmark clears it even after two bookmarks were added there.
  std::set<std::pair<unsigned, long long>> marks;
  bool SaveBookmarks() const override { return save; }
  bool BookmarkPrompt() const override { return prompt; }
  bool BookmarkColumns() const override { return columns; }
  void StoreBookmarks(const wxString&, bool alt, const std::vector<BOOKMARK>& list) override {
    stored.emplace_back(alt, list);
  }
  // Counts cancelled prompts too, and leaves name untouched when confirm is false, so the return
  // value alone tells a cancel from an empty answer.
  bool AskBookmarkName(wxString& name, bool) override {
    ++asked;
    if (confirm) name = answer;
    return confirm;
  }
  bool MarkLine(unsigned pane, long long line, bool on) override {
    if (on)
      marks.insert({pane, line});
    else
      marks.erase({pane, line});
    return true;
  }
  void ClearMarks(unsigned pane, bool) override {
    // Erasing invalidates the iterator, so the loop continues from the one erase returns; stepping
    // the old one would be undefined.
    for (auto it = marks.begin(); it != marks.end();) it = it->first == pane ? marks.erase(it) : std::next(it);
  }
};

std::vector<long long> BookmarkLines(const std::vector<BOOKMARK>& list) {
  std::vector<long long> out;
  for (const BOOKMARK& b : list) out.push_back(b.line);
  return out;
}

std::string NumberedLines(int n, const char* eol) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "line " + std::to_string(i) + eol;
  return s;
}

// The base class is built first and bhost is declared before marks, because marks is constructed
// from both the core and the host. Keep that order.
struct BookmarkFixture : CasesFixture {
  RecordingBookmarkHost bhost;
  qmViewBookmarks marks{Core(), bhost};
  explicit BookmarkFixture(const std::string& text, qmFileEOL eol = qmEOL_LF) : CasesFixture(text, 1, eol) {}
  void CaretTo(long long position) { Select(position, position); }
};

TEST(ViewBookmarks, ToggleAddsAndRemovesEveryBookmarkOfTheLine) {
  BookmarkFixture f(NumberedLines(10, "\n"));
  f.marks.SetBookmark(3);
  EXPECT_EQ(BookmarkLines(f.marks.List()), std::vector<long long>({3}));
  EXPECT_EQ(f.marks.List()[0].text, wxT("line 3"));
  EXPECT_TRUE(f.bhost.marks.count({0, 3}));
  f.marks.AddBookmark(3, -1, wxT("second"), wxT(""), true);
  ASSERT_EQ(f.marks.List().size(), 2u);
  f.marks.SetBookmark(3);
  EXPECT_TRUE(f.marks.List().empty());
  EXPECT_FALSE(f.bhost.marks.count({0, 3}));
  // Each change was stored; -1 takes the caret's line.
  EXPECT_FALSE(f.bhost.stored.empty());
  f.CaretTo(7 * 7 + 2);
  f.marks.SetBookmark(-1);
  EXPECT_EQ(BookmarkLines(f.marks.List()), std::vector<long long>({7}));
}

TEST(ViewBookmarks, PromptedNamesAndCancel) {
  BookmarkFixture f(NumberedLines(5, "\n"));
  f.bhost.prompt = true;
  f.bhost.answer = wxT("a|b");
  f.marks.SetBookmark(1);
  ASSERT_EQ(f.marks.List().size(), 1u);
  // A '|' typed at the prompt is stored as ':'. A name given straight to AddBookmark keeps it, as
  // the configuration test below shows.
  EXPECT_EQ(f.marks.List()[0].name, wxT("a:b"));
  f.bhost.confirm = false;
  f.marks.SetBookmark(2);
  EXPECT_EQ(f.marks.List().size(), 1u);
  // The cancelled prompt was shown as well, so the host was asked twice although only one bookmark
  // exists.
  EXPECT_EQ(f.bhost.asked, 2);
}

TEST(ViewBookmarks, NewestOfOneLineComesFirstAndTheListIsCapped) {
  BookmarkFixture f(NumberedLines(20, "\n"));
  f.marks.AddBookmark(5, -1, wxT(""), wxT(""), false);
  f.marks.AddBookmark(10, -1, wxT("old"), wxT(""), false);
  EXPECT_EQ(f.marks.AddBookmark(10, -1, wxT("new"), wxT(""), false), 2u);
  ASSERT_EQ(f.marks.List().size(), 3u);
  EXPECT_EQ(f.marks.List()[1].name, wxT("new"));
  EXPECT_EQ(f.marks.List()[2].name, wxT("old"));
  // Resizing fills the list with blank entries up to the cap without adding them one by one. The
  // next add must then leave the size as it is and return the cap.
  f.marks.List().resize(qmViewBookmarks::kMaxBookmarks);
  EXPECT_EQ(f.marks.AddBookmark(1, -1, wxT(""), wxT("t"), false), qmViewBookmarks::kMaxBookmarks);
  EXPECT_EQ(f.marks.List().size(), qmViewBookmarks::kMaxBookmarks);
}

TEST(ViewBookmarks, DisplayNamesAndTexts) {
  struct Case {
    const wchar_t* name;
    long long line;
    const wchar_t* shown;
  } cases[] = {{L"", 0, L"Ln      1"}, {L"", 1234566, L"Ln 234567"}, {L"Parse", 41, L"Parse, Ln     42"}};
  for (const Case& c : cases) EXPECT_EQ(qmViewBookmarks::GetBookmarkDisplayName(c.name, c.line), wxString(c.shown));

  BookmarkFixture f("x\n\t  \tkeep\ttab " + std::string(60, 'z') + "\nlast");
  f.bhost.columns = true;
  f.marks.AddBookmark(1, 7, wxT("Parse"), wxT(""), false);
  // The column is shown as it was given, 7, while the line is shown one higher.
  EXPECT_EQ(f.marks.GetBookmarkName(0, -1), wxT("Parse, Ln      2, Col     7"));
  f.marks.List().clear();
  const wxString text = f.marks.GetBookmarkTextOnPane(0, 1, 0);
  // Leading blanks are dropped, the inner tab becomes a space and the text stops at 40 characters:
  // "keep tab " takes 9, which leaves room for 31 of the 60 z's.
  EXPECT_EQ(text, wxString(L"keep tab " + std::wstring(31, L'z')));
  EXPECT_EQ(f.marks.GetBookmarkTextOnPane(0, 40, 0), wxT(""));
}

TEST(ViewBookmarks, NextAndPreviousWrapAround) {
  struct Case {
    long long caretLine;
    bool forward;
    long long expected;
  } cases[] = {{8, true, 3}, {5, true, 8}, {3, false, 8}, {5, false, 3}, {0, true, 3}, {9, true, 3}};
  for (const Case& c : cases) {
    BookmarkFixture f(NumberedLines(10, "\n"));
    f.marks.AddBookmark(3, -1, wxT(""), wxT("t"), false);
    f.marks.AddBookmark(8, -1, wxT(""), wxT("t"), false);
    f.CaretTo(c.caretLine * 7 + 2);
    EXPECT_TRUE(f.marks.GoToBookmark(c.forward, -1, false));
    EXPECT_EQ(f.Core().Data(0).caretPos, c.expected * 7) << c.caretLine << " " << c.forward;
  }
  // A single bookmark on the caret line: the caret goes to the line's start (columns off).
  BookmarkFixture one(NumberedLines(10, "\n"));
  one.marks.AddBookmark(4, -1, wxT(""), wxT("t"), false);
  one.CaretTo(4 * 7 + 3);
  one.marks.GoToBookmark(true, -1, false);
  EXPECT_EQ(one.Core().Data(0).caretPos, 4 * 7);
  // Hex mode refuses.
  one.Core().Data(0).hexMode = true;
  EXPECT_FALSE(one.marks.GoToBookmark(true, -1, false));
}

// Deletes lines with sed (1-based numbers) from a copy of the file; the result's bytes.
std::string SedDeleted(const std::string& text, const std::set<long long>& lines) {
  const std::string dir = MakeTempDir("bmksed");
  WriteFile(dir + "/in", text);
  std::string script;
  for (long long l : lines) script += std::to_string(l + 1) + "d;";
  const std::string cmd = "sed -e '" + script + "' '" + dir + "/in' > '" + dir + "/out'";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  return EditFileBytes(dir + "/out");
}

TEST(ViewBookmarks, DeletingBookmarkedLinesMatchesSed) {
  struct Case {
    const char* what;
    std::string text;
    qmFileEOL eol;
    std::vector<long long> bookmarks;
  } cases[] = {
      {"first, twice on one line, last", NumberedLines(12, "\n"), qmEOL_LF, {0, 4, 4, 11}},
      {"crlf", NumberedLines(12, "\r\n"), qmEOL_CRLF, {0, 4, 4, 7, 11}},
      {"last line without terminator", NumberedLines(5, "\n") + "tail", qmEOL_LF, {2, 5}},
      {"adjacent lines", NumberedLines(6, "\n"), qmEOL_LF, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    BookmarkFixture f(c.text, c.eol);
    for (long long l : c.bookmarks) f.marks.AddBookmark(l, -1, wxT(""), wxT("t"), false);
    ASSERT_TRUE(f.marks.DeleteAllBookmarkedLine()) << c.what;
    const std::set<long long> lines(c.bookmarks.begin(), c.bookmarks.end());
    EXPECT_EQ(f.Saved(), SedDeleted(c.text, lines)) << c.what;
    EXPECT_TRUE(f.marks.List().empty()) << c.what;
    // One undo step brings the file back.
    f.UndoAll();
    EXPECT_EQ(f.Saved(), c.text) << c.what;
  }
}

TEST(ViewBookmarks, ListsSurviveARestartThroughTheConfiguration) {
  // The settings are closed before HOME and XDG_CONFIG_HOME move to the temporary directory, and
  // Init follows the move, so this test's files are written there.
  qmConfig::Cleanup();
  const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  // The value is copied because a later setenv may invalidate what getenv returned. After that,
  // oldConfig serves only to tell unset from set.
  const std::string oldConfigHome = oldConfig ? oldConfig : "";
  const std::string root = MakeTempDir("bmkcfg");
  ::mkdir((root + "/home").c_str(), 0700);
  ::setenv("HOME", (root + "/home").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
  qmConfig::Init("", "");
  {
    BookmarkFixture f(NumberedLines(10, "\n"));
    // The disk file name is the key under which the lists are looked up in the configuration
    // below.
    f.doc.SetDiskFileName(wxString::FromUTF8(f.path));
    qmConfigBookmarkHost host;
    qmViewBookmarks marks(f.Core(), host);
    marks.AddBookmark(2, -1, wxT("two|x"), wxT(""), true);
    marks.AddBookmark(6, -1, wxT(""), wxT(""), true);
    qmConfig::Cleanup();  // writes the files
    // Instance() after Cleanup reads the files again. The reference belongs to that instance, so
    // it must not be used after the next Cleanup.
    const std::vector<BOOKMARK>& back = qmConfig::Instance()->bookmarks[wxString::FromUTF8(f.path)];
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].line, 2);
    EXPECT_EQ(back[0].name, wxT("two|x"));
    EXPECT_EQ(back[1].text, wxT("line 6"));
    // Clearing them removes the file's entry, which stays away after a restart.
    qmViewBookmarks again(f.Core(), host);
    again.ClearAllBookmarks();
    qmConfig::Cleanup();
    // Uses count because operator[] would create the very entry that must be absent.
    EXPECT_EQ(qmConfig::Instance()->bookmarks.count(wxString::FromUTF8(f.path)), 0u);
  }
  qmConfig::Cleanup();
  qmConfig::RemoveSessionTempDir();
  ::setenv("HOME", oldHome.c_str(), 1);
  if (oldConfig)
    ::setenv("XDG_CONFIG_HOME", oldConfigHome.c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
