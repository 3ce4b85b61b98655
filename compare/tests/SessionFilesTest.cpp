// Captions, names, the editor's arguments, completing paths, side histories and the
// changed-file check of a text session.
#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>

#include <wx/filename.h>

#include "QmTest.h"
#include "twAppHelpers.h"
#include "twSessionFiles.h"
#include "twSessionRecord.h"
#include "twxFileErrors.h"

namespace {

// A combo that shows paths as they are.
struct FakeCombo : twHistoryCombo {
  std::vector<wxString> items;
  int selected = -1;
  wxString ShortForm(const wxString& path) override { return path; }
  int FindShown(const wxString& shown) override {
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i] == shown) return static_cast<int>(i);
    return -1;
  }
  void Delete(int index) override { items.erase(items.begin() + index); }
  int Insert(int position, const wxString& path) override {
    if (position < 0 || position > static_cast<int>(items.size())) position = static_cast<int>(items.size());
    items.insert(items.begin() + position, path);
    return position;
  }
  void Select(int index) override { selected = index; }
};

std::vector<wxString> HistoryEntries(twxStringList& list) {
  std::vector<wxString> out;
  for (auto* n = list.GetHeadPosition(); n; n = n->next) out.push_back(n->value);
  return out;
}

}  // namespace

TEST(SessionFiles, CaptionsAndNames) {
  struct Case {
    const char* p1;
    const char* p2;
    int given1, given2, mode;
    const char* caption;
  };
  for (const Case& c : std::vector<Case>{{"/a/one.txt", "/b/two.txt", 1, 1, 3, "one.txt | two.txt"},
                                         {"", "", 0, 0, 3, "Text Compare"},
                                         {"", "", 0, 0, 5, "Binary(fast) Compare"},
                                         {"/a/b/", "", 1, 0, 3, "b"},
                                         {"", "/x/two.txt", 0, 1, 3, "two.txt"},
                                         {"/a/|odd|", "", 1, 0, 3, "odd"}}) {
    twSessionRecord r;
    r.m_szFileName1 = c.p1;
    r.m_szFileName2 = c.p2;
    r.m_bPath1Given = c.given1;
    r.m_bPath2Given = c.given2;
    r.m_nCompareMode = c.mode;
    EXPECT_EQ(twTabCaption(r), c.caption) << c.p1 << " " << c.p2;
  }
  EXPECT_EQ(twGetTabName("ftp://host//dir/"), "dir");
  EXPECT_EQ(twGetTabName("/"), "/");
  twSessionRecord r;
  r.m_szFileName1 = "/x/a.txt";
  r.m_szFileName2 = "/x/*?/";
  twTestNamesOnInitialUpdate(r, 3);
  EXPECT_EQ(r.m_szFileName1, "/x/a.txt");
  EXPECT_EQ(r.m_szFileName2, "/x/*?");
}

TEST(SessionFiles, EditorArgumentsAndCompletion) {
  EXPECT_EQ(twEditorArguments(3, "/a b/one;two.txt", "/c/d e.txt"),
            (std::vector<wxString>{"/a b/one;two.txt", "/c/d e.txt"}));
  EXPECT_EQ(twEditorArguments(3, "", "/c/two.txt"), (std::vector<wxString>{"/c/two.txt"}));
  EXPECT_TRUE(twEditorArguments(3, "", "").empty());
  EXPECT_TRUE(twEditorArguments(5, "/a", "/b").empty());
  struct Case {
    const char* path;
    const char* source;
    int result;
    const char* after;
  };
  for (const Case& c : std::vector<Case>{{"/a//", "/a//", 1, "/a//a//"},
                                         {"/a/", "x/b.txt", 1, "/a/b.txt"},
                                         {"/a", "x/b", 0, "/a"},
                                         {"http://x/", "http://x/", 0, "http://x/"},
                                         {"/a/", "nothing", 0, "/a/"},
                                         {"/a/", "end/", 0, "/a/"}}) {
    wxString p = c.path;
    EXPECT_EQ(twCompleteFilename(p, c.source), c.result) << c.path;
    EXPECT_EQ(p, c.after) << c.path;
  }
  // One limit and one message for every place a path enters a side.
  EXPECT_FALSE(twIsPathTooLong(wxString('a', 782)));
  EXPECT_TRUE(twIsPathTooLong(wxString('a', 783)));
  EXPECT_EQ(twPathTooLongMessage(), "The path is longer than 782 characters.");
}

TEST(SessionFiles, SideHistory) {
  const wxString marker = twAppHelpers::ClearHistoryMarker();
  twxStringList list;
  FakeCombo combo;
  twSideHistory h(list);
  // The first path: the path, then the marker below it.
  EXPECT_EQ(h.InsertString(combo, 0, "/a/one.txt"), 0);
  EXPECT_EQ(HistoryEntries(list), (std::vector<wxString>{"/a/one.txt", marker}));
  EXPECT_EQ(combo.items, (std::vector<wxString>{"/a/one.txt", marker}));
  // The same path again ends once on top; another case stands twice.
  h.InsertString(combo, 0, "/b/two.txt");
  h.InsertString(combo, 0, "/a/one.txt");
  EXPECT_EQ(HistoryEntries(list), (std::vector<wxString>{"/a/one.txt", "/b/two.txt", marker}));
  h.InsertString(combo, 0, "/A/ONE.txt");
  EXPECT_EQ(list.GetCount(), 4);
  // A full list loses its oldest path and keeps the marker last, at 50 entries.
  for (int i = 0; i < 80; ++i) h.InsertString(combo, 0, wxString::Format("/p/%d", i));
  EXPECT_EQ(list.GetCount(), kTwSideHistoryEntries);
  EXPECT_EQ(list.GetTailPosition()->value, marker);
  EXPECT_EQ(list.GetHeadPosition()->value, "/p/79");
  // The marker is never added as a path.
  EXPECT_EQ(h.InsertString(combo, 0, marker), -1);
  EXPECT_FALSE(h.Contains(marker));
  // While filling, a full list drops its tail whatever it holds; the marker is refused.
  combo.items.push_back(marker);
  const int before = list.GetCount();
  EXPECT_EQ(h.InsertStringTail(combo, 0, marker, false, false), combo.FindShown(marker));
  EXPECT_EQ(list.GetCount(), before);
  for (int i = 0; i < 3; ++i) h.InsertStringTail(combo, 0, wxString::Format("/q/%d", i), false, false);
  EXPECT_EQ(list.GetCount(), kTwSideHistoryEntries);
  EXPECT_EQ(list.GetHeadPosition()->value, "/q/2");
}

// A side filled from the program's history ends with the marker, in its list and below the
// paths in its combo: the marker is added once, a full list gives its oldest path up for it, an
// empty side gets none; a path loaded afterwards goes on top and the marker stays last.
TEST(SessionFiles, SideFilledFromTheHistoryEndsWithTheMarker) {
  const wxString marker = twAppHelpers::ClearHistoryMarker();
  struct Case {
    int paths;
    int wantEntries;  // list entries after the fill, the marker included
  };
  for (const Case& c : {Case{0, 0}, Case{1, 2}, Case{3, 4}, Case{kTwSideHistoryEntries - 1, kTwSideHistoryEntries},
                        Case{kTwSideHistoryEntries, kTwSideHistoryEntries}}) {
    SCOPED_TRACE(c.paths);
    twxStringList list;
    FakeCombo combo;
    for (int i = 0; i < c.paths; ++i) list.AddTail(wxString::Format("/h/%d", i));
    for (auto* n = list.GetHeadPosition(); n; n = n->next) combo.Insert(-1, n->value);
    twSideHistory h(list);
    const int at = h.AddMarkerAfterFill(combo);
    EXPECT_EQ(list.GetCount(), c.wantEntries);
    if (c.paths == 0) {
      EXPECT_EQ(at, -1);
      EXPECT_TRUE(combo.items.empty());
      continue;
    }
    EXPECT_EQ(list.GetTailPosition()->value, marker);
    EXPECT_EQ(list.GetHeadPosition()->value, "/h/0");
    ASSERT_EQ(at, static_cast<int>(combo.items.size()) - 1);
    EXPECT_EQ(combo.items.back(), marker);
    EXPECT_EQ(combo.items.front(), "/h/0");
    // Once only.
    EXPECT_EQ(h.AddMarkerAfterFill(combo), at);
    EXPECT_EQ(std::count(combo.items.begin(), combo.items.end(), marker), 1);
    EXPECT_EQ(list.GetCount(), c.wantEntries);
    // A path loaded afterwards: on top, the marker still last in both.
    EXPECT_EQ(h.InsertString(combo, 0, "/new/path.txt"), 0);
    EXPECT_EQ(list.GetHeadPosition()->value, "/new/path.txt");
    EXPECT_EQ(list.GetTailPosition()->value, marker);
    EXPECT_EQ(combo.items.back(), marker);
    EXPECT_LE(list.GetCount(), kTwSideHistoryEntries);
  }
}

TEST(SessionFiles, ChangedFileSlots) {
  const std::string dir = qmtest::MakeTempDir("dates");
  const std::string a = dir + "/one.txt", b = dir + "/two.txt";
  qmtest::WriteFile(a, "1\n");
  qmtest::WriteFile(b, "2\n");
  twSessionRecord r;
  r.m_szFileName1 = a;
  r.m_szFileName2 = b;
  r.m_bPath1Given = r.m_bPath2Given = 1;
  auto modified = [](const wxString& path, wxDateTime& t) {
    wxFileName f(path);
    if (!f.FileExists()) return false;
    t = f.GetModificationTime();
    return true;
  };
  // The load records; nothing is marked.
  EXPECT_TRUE(twChangedFileSlots(r, 3, false, false, modified).empty());
  EXPECT_TRUE(twChangedFileSlots(r, 3, true, false, modified).empty());
  // Side 2 changed by another program: slots 1 and 2.
  ASSERT_EQ(qmtest::Run({"touch", "-d", "2001-02-03 04:05:06", b}).exitCode, 0);
  EXPECT_EQ(twChangedFileSlots(r, 3, true, false, modified), (std::vector<int>{1, 2}));
  EXPECT_TRUE(twChangedFileSlots(r, 3, true, false, modified).empty());  // recorded now
  // With reload-all, side 1 too.
  ASSERT_EQ(qmtest::Run({"touch", "-d", "2002-02-03 04:05:06", b}).exitCode, 0);
  EXPECT_EQ(twChangedFileSlots(r, 3, true, true, modified), (std::vector<int>{1, 2, 0}));
  // A deleted file marks nothing and keeps its recorded time.
  const wxDateTime before = r.m_dtFile2;
  ASSERT_EQ(std::remove(b.c_str()), 0);
  EXPECT_TRUE(twChangedFileSlots(r, 3, true, false, modified).empty());
  EXPECT_EQ(r.m_dtFile2, before);
}
