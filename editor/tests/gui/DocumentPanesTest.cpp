// Edits shared between panes: three panes over a real file follow random edits made through
// one of them (each pane's text stays the file over its segment, only crossing panes reload,
// the file ends as one application of every edit), and a replace-all and its undo made
// directly in the file; unfolding lines in every pane; the stored folds.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "DocumentHost.h"
#include "QmTest.h"
#include "qmConfig.h"
#include "qmDocument.h"
#include "qmFindTypes.h"

namespace {

using namespace docfake;

wxString PanesW(const std::string& path) { return wxString::FromUTF8(path); }

// Widens byte for byte, which is right for ASCII alone. The tests rely on it: one character of
// pane text is one byte of the file, so a text index plus the segment's start is a file offset.
std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// The working file's bytes over a pane's segment, as text (the fixture is ASCII).
std::wstring FileOver(const std::string& work, const FakePane& p) {
  const std::string all = qmtest::ReadFile(work);
  // Checked before the cast to size_t: a negative start would turn huge and make substr throw. The
  // marker text makes a bad segment show up as a readable mismatch instead.
  if (p.start < 0 || p.end > (long long)all.size() || p.start > p.end) return L"<segment outside the file>";
  return Wide(all.substr(size_t(p.start), size_t(p.end - p.start)));
}

std::wstring TextOf(const FakePane& p) { return std::wstring(p.text.begin(), p.text.end()); }

// Names a pane by its view and its index there. It owns nothing, so the view must outlive it.
struct PaneRef {
  FakeEditorView* view;
  unsigned pane;
  FakePane& P() const { return view->pane[pane]; }
  qmViewPaneLocation Location() const { return qmViewPaneLocation(view, pane); }
};

// Three panes: two of one view, one of another; all read the file again when reloaded.
struct ThreePanes {
  ViewedDocument d;
  std::vector<PaneRef> panes;
  std::string work;
  explicit ThreePanes(const std::string& path) {
    FakeEditorView& a = d.AddView(2);
    FakeEditorView& b = d.AddView(1);
    a.livePanes = b.livePanes = true;
    panes = {{&a, 0}, {&a, 1}, {&b, 0}};
    // Set before the open, so that the ASCII fixture is taken as one byte a character.
    d->openEncoding = qmENCODING_UTF8;
    // EXPECT and not ASSERT, because a fatal assertion returns from the function, which a
    // constructor does not allow.
    EXPECT_TRUE(d->OnOpenDocument(PanesW(path)));
    work = WorkPath(*d.doc);
  }
};

}  // namespace

// Keeps a plain string as the model and applies each edit to it as well as to a pane. Each round
// flushes the document, loads fresh segments, prepares, edits one pane, notifies, then compares
// the other panes with the file and, after a flush, the file with the model.
TEST(DocumentPanes, RandomEditsThroughOnePaneKeepEveryPaneInStep) {
  Links links;
  const std::string dir = qmtest::MakeTempDir("panes");
  const std::string path = dir + "/p.txt";
  std::string model;
  for (int i = 0; i < 120; ++i) model += "line " + std::to_string(i) + " of the shared file\n";
  qmtest::WriteFile(path, model);
  ThreePanes t(path);
  // A fixed seed makes a failing round repeatable with the same standard library.
  std::mt19937 rng(4913);
  // Gives 0 to n - 1, and 0 for an empty range, for which the distribution would be undefined.
  auto below = [&](long long n) { return n <= 0 ? 0LL : std::uniform_int_distribution<long long>(0, n - 1)(rng); };
  const char* const inserts[] = {"", "x", "two\nlines", "\n", "longer replacement text", "\n\n\n"};
  int seen[4] = {0, 0, 0, 0};  // before, behind, holding, crossing
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    t.d->UpdateFile();
    ASSERT_EQ(qmtest::ReadFile(t.work), model);
    // Fresh segments of random place and size.
    for (PaneRef& p : t.panes) {
      const long long size = (long long)model.size();
      const long long start = below(size);
      // The length is 1 to the smaller of 900 and what is left after the start, so a segment of a
      // file that has text is not empty and does not pass the file's end.
      ASSERT_TRUE(p.view->Load(p.pane, start, 1 + below(std::min(size - start, 900LL))));
      // Cleared after the load, so that the counts below come from this round's edit.
      p.P().reloads = 0;
      p.P().followed.clear();
    }
    PaneRef& editor = t.panes[size_t(below(3))];
    FakePane& e = editor.P();
    // The extra 1 lets the edit start right behind the last character, where nothing is left to
    // erase.
    const long long at = below((long long)e.text.size() + 1);
    const long long erase = below(std::min<long long>((long long)e.text.size() - at, 40) + 1);
    const std::string insert = inserts[below(6)];
    // File offsets of the erased range, high exclusive: a segment starting at 100 with an edit at
    // index 5 erasing 3 gives 105 and 108.
    const long long low = e.start + at, high = low + erase;
    // Which panes the edit crosses, as the test sees it.
    std::vector<bool> crosses;
    for (PaneRef& p : t.panes) {
      const long long s = p.P().start, en = p.P().end;
      // Crossing means touching the segment and also reaching outside it. For a segment 100..200,
      // an edit of 190..210 crosses and 120..130 is held. At the end itself, an insertion at 200
      // is held, while erasing 200..205 crosses.
      const bool c = &p.P() != &e && !(en < low || high < s) && (low < s || high > en);
      crosses.push_back(c);
      if (&p.P() == &e) continue;
      ++seen[en < low ? 0 : high < s ? 1 : c ? 3 : 2];
    }

    // Must come before the edit. The larger offset is passed first here, and the result must still
    // have low and high in order.
    ReplacePrepare prepare = t.d->PrepareDocumentChange(editor.Location(), high, low);
    EXPECT_EQ(prepare.low, low);
    EXPECT_EQ(prepare.high, high);
    editor.view->Edit(editor.pane, size_t(at), size_t(erase), Wide(insert));
    model.replace(size_t(low), size_t(erase), insert);
    long long lines = 0;
    for (char ch : insert) lines += ch == '\n';
    // Read between the edit and its notification, while the edit is still only in the pane:
    // low..high are then the bytes being erased. Inserting "two\nlines" over a range with two
    // newlines gives 1 - 2 = -1 lines.
    const std::string old = qmtest::ReadFile(t.work);
    for (long long k = low; k < high; ++k) lines -= old[size_t(k)] == '\n';
    const std::wstring w = Wide(insert);
    t.d->NotifyDocumentChange(prepare, w.c_str(), (long long)w.size(), (long long)insert.size() - erase, lines);

    for (size_t k = 0; k < t.panes.size(); ++k) {
      FakePane& p = t.panes[k].P();
      if (&p == &e) {
        EXPECT_EQ(p.reloads, 0);
        continue;
      }
      // A pane that moved or took over the new text can match only if the notification has already
      // written the edit to the file.
      EXPECT_EQ(TextOf(p), FileOver(t.work, p)) << "pane " << k << " at " << p.start << ".." << p.end;
      EXPECT_EQ(p.reloads, crosses[k] ? 1 : 0) << "pane " << k;
      // A following pane must not count as modified, or the next flush would write the same edit
      // from it a second time.
      EXPECT_FALSE(p.modified) << "pane " << k;
    }
    t.d->UpdateFile();
    ASSERT_EQ(qmtest::ReadFile(t.work), model) << "every edit is in the file exactly once";
    EXPECT_EQ(TextOf(e), FileOver(t.work, e));
  }
  // Guards the test itself: each placement must have occurred more than ten times, or its rule
  // would pass almost untried. Changes to the seed or the segment sizes have to keep this true.
  for (int k = 0; k < 4; ++k) EXPECT_GT(seen[k], 10) << "segment placement " << k;
  qmtest::Run({"rm", "-rf", dir});
}

TEST(DocumentPanes, EditBesideOtherPanesWritesNothingAndBookmarksFollowTheView) {
  Links links;
  const std::string dir = qmtest::MakeTempDir("panes");
  const std::string path = dir + "/p.txt";
  std::string content;
  for (int i = 0; i < 50; ++i) content += "row " + std::to_string(i) + "\n";
  qmtest::WriteFile(path, content);
  ThreePanes t(path);
  qmConfig::Instance()->indepentdentBookmarks = false;
  // The segments are 200..260, 0..40 and 30..130 of a 340-byte file, so offset 250 is in the first
  // alone and offset 35 is in both others.
  ASSERT_TRUE(t.panes[0].view->Load(0, 200, 60));
  ASSERT_TRUE(t.panes[1].view->Load(1, 0, 40));
  ASSERT_TRUE(t.panes[2].view->Load(0, 30, 100));
  // An edit at the end of pane 0, after both other panes: nothing is written, nothing follows.
  ReplacePrepare prepare = t.d->PrepareDocumentChange(t.panes[0].Location(), 250, 250);
  EXPECT_TRUE(prepare.crossingPanes.empty());
  // Index 50 of a segment that starts at 200 is file offset 250, the one prepared above.
  t.panes[0].view->Edit(0, 50, 0, L"typed");
  t.d->NotifyDocumentChange(prepare, L"typed", 5, 5, 0);
  EXPECT_TRUE(t.panes[0].P().modified) << "the edit waits in its pane";
  EXPECT_EQ(qmtest::ReadFile(t.work), content);
  EXPECT_TRUE(t.panes[1].P().followed.empty());
  EXPECT_TRUE(t.panes[2].P().followed.empty());
  EXPECT_EQ(links.host.calls.back(), "folding when idle") << "no line moved: the view is analysed when idle";

  // A new line typed in pane 1 (first view) before pane 0 and inside pane 2: pane 0 of the same
  // view keeps its bookmarks, pane 2 of the other view moves them.
  prepare = t.d->PrepareDocumentChange(t.panes[1].Location(), 35, 35);
  EXPECT_EQ(qmtest::ReadFile(t.work).substr(200, 65), content.substr(200, 50) + "typed" + content.substr(250, 10))
      << "pane 0's pending edit reached the file first";
  t.panes[1].view->Edit(1, 35, 0, L"\n");
  t.d->NotifyDocumentChange(prepare, L"\n", 1, 1, 1);
  // Pane 0 lies wholly behind offset 35, so it takes no text and only shifts by one line and one
  // position.
  EXPECT_EQ(t.panes[0].P().followed,
            (std::vector<std::string>{"first line 1", "positions 35 1", "lines 1 same bookmarks"}));
  EXPECT_EQ(t.panes[2].P().followed, (std::vector<std::string>{"replace", "positions 35 1", "lines 1"}));
  for (PaneRef& p : t.panes) EXPECT_EQ(TextOf(p.P()), FileOver(t.work, p.P()));
  EXPECT_EQ(links.host.calls.back(), "folding with panes") << "lines moved: the panes' own text is analysed now";

  qmConfig::Instance()->indepentdentBookmarks = true;
  t.panes[0].P().followed.clear();
  prepare = t.d->PrepareDocumentChange(t.panes[1].Location(), 10, 11);
  t.panes[1].view->Edit(1, 10, 1, L"");
  t.d->NotifyDocumentChange(prepare, L"", 0, -1, -1);
  EXPECT_EQ(t.panes[0].P().followed.back(), "lines -1") << "independent bookmarks move in every pane";
  // The configuration object is shared through Instance(), so the setting is put back for whatever
  // runs next.
  qmConfig::Instance()->indepentdentBookmarks = false;
  qmtest::Run({"rm", "-rf", dir});
}

// Here the file changes first and the panes have to catch up, the reverse of typing. Pane 1 stands
// for the one that starts each change, so it is expected never to be reloaded by the document,
// while panes 0 and 2 must match the file after each step.
TEST(DocumentPanes, ChangesMadeInTheFileReachEveryOtherPane) {
  Links links;
  const std::string dir = qmtest::MakeTempDir("panes");
  const std::string path = dir + "/p.txt";
  std::string content;
  for (int i = 0; i < 400; ++i) content += "item " + std::to_string(i % 13) + " value\n";
  qmtest::WriteFile(path, content);
  ThreePanes t(path);
  FakeEditorView& first = *t.panes[0].view;
  // UndoRedo below is given an undo buffer but no pane; the active pane is the one expected to
  // stay without a reload.
  first.activePane = 1;
  const long long size = (long long)content.size();
  ASSERT_TRUE(first.Load(0, 100, 300));
  ASSERT_TRUE(first.Load(1, 0, 2000));
  ASSERT_TRUE(t.panes[2].view->Load(0, size - 500, 500));
  struct Step {
    const char* what;
    std::wstring find, replace;
  } steps[] = {{"grow", L"item 7", L"item seven"}, {"shrink", L"value", L"v"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    t.d->UpdateFile();
    // Taken before the replace, since the notification needs the change in size. "item 7" occurs
    // 31 times and grows by 4, so the first step adds 124 bytes; "value" occurs 400 times and
    // shrinks by 4, so the second removes 1600.
    const long long before = t.d->GetFileSize();
    FINDSTRUCT fs;
    fs.Clear();
    fs.flags = qmFindFlag(qmFindBit::MatchCase);
    fs.SetEncoding(t.d->GetEncoding());
    fs.SetFindString(s.find);
    fs.SetReplaceString(s.replace);
    bool touched = false;
    // The changes are recorded in the first view's undo buffer, which the undo after the loop
    // takes back.
    ASSERT_GT(t.d->Replace(&first.undo, 0, LLONG_MAX, -1, 0, false, nullptr, false, fs, false, &touched, nullptr, -1),
              0);
    // The find and replace driver tells the other panes, as after every replace-all.
    t.d->NotifyDocumentChange(t.panes[1].Location(), 0, t.d->GetFileSize(), t.d->GetFileSize() - before, 0);
    for (size_t k : {size_t(0), size_t(2)})
      EXPECT_EQ(TextOf(t.panes[k].P()), FileOver(t.work, t.panes[k].P())) << "pane " << k;
    EXPECT_EQ(t.panes[1].P().reloads, 0) << "the pane that made the change reloads itself";
    // The test does the initiating pane's own reload, so that the next step starts from current
    // text.
    first.Load(1, 0, 2000);
  }
  // Undone in the file through the document: the core tells the other panes itself.
  for (PaneRef& p : t.panes) p.P().reloads = 0;
  t.d->UndoRedo(&first.undo, true);
  EXPECT_GT(t.panes[0].P().reloads + t.panes[2].P().reloads, 0);
  EXPECT_EQ(t.panes[1].P().reloads, 0);
  for (size_t k : {size_t(0), size_t(2)})
    EXPECT_EQ(TextOf(t.panes[k].P()), FileOver(t.work, t.panes[k].P())) << "pane " << k;
  // A pane wholly behind a change only moves.
  t.panes[2].P().reloads = 0;
  // A copy, not a reference, so the old start is still there to compare after the notification.
  const FakePane behind = t.panes[2].P();
  // The size and line differences are 0, so the move comes to nothing and the start must be
  // unchanged.
  t.d->NotifyDocumentChange(t.panes[1].Location(), 0, 10, 0, 0);
  EXPECT_EQ(t.panes[2].P().reloads, 0);
  EXPECT_EQ(t.panes[2].P().start, behind.start);
  qmtest::Run({"rm", "-rf", dir});
}

TEST(DocumentPanes, UnfoldingInEveryPaneAndStoredFolds) {
  Links links;
  const std::string dir = qmtest::MakeTempDir("folds");
  const std::string path = dir + "/f.txt";
  qmtest::WriteFile(path, std::string(100, '\n'));
  ThreePanes t(path);
  qmConfig* config = qmConfig::Instance();
  const wxString name = t.d->GetFilename();
  t.d->AddHiddenLines(10, 20);
  t.d->AddHiddenLines(21, 30);
  t.d->AddHiddenLines(12, 14);
  t.d->AddHiddenLines(50, 60);
  // Ranges come out sorted by first line whatever the order they were added in. The nested 12..14
  // and the adjoining 21..30 stay separate from 10..20.
  EXPECT_EQ(config->codeFoldingNew[name], (qmHiddenRanges{{10, 20}, {12, 14}, {21, 30}, {50, 60}}));
  t.d->RemoveHiddenLinesFromViews(10, 20);
  EXPECT_EQ(t.d->hiddenLines, (qmHiddenRanges{{12, 14}, {21, 30}, {50, 60}}))
      << "the fold and its neighbour are shown; the nested one stays";
  t.d->Modify(true);
  t.d->AddHiddenLines(70, 71);
  EXPECT_EQ(config->codeFoldingNew[name], (qmHiddenRanges{{12, 14}, {21, 30}, {50, 60}}))
      << "a modified document stores no ranges";
  EXPECT_TRUE(t.d->SaveHiddenLines());
  // With the document unmodified again, ranges reach the configuration once more, which the
  // shifted values below show.
  t.d->Modify(false);
  EXPECT_TRUE(t.d->UpdateHiddenLineNumbers(0, 5));
  // Every range moves down by five lines, 12..14 to 17..19 for one. The fold 70..71, added while
  // the document was modified, is now stored too, as 75..76.
  EXPECT_EQ(config->codeFoldingNew[name], (qmHiddenRanges{{17, 19}, {26, 35}, {55, 65}, {75, 76}}));
  t.d->RemoveAllHiddenLinesFromViews();
  EXPECT_TRUE(t.d->hiddenLines.Empty());
  EXPECT_TRUE(config->codeFoldingNew[name].empty());
  // An offset far past the end comes back as the file's size, 100 bytes here.
  EXPECT_EQ(t.d->ReadUniAdjust(0, 1 << 30), t.d->GetFileSize());
  qmtest::Run({"rm", "-rf", dir});
}
