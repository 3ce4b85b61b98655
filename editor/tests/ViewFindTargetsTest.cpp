// Find targets and the find range of a pane: merging, the cap, moves after edits, releases with
// and without "Persistent Highlight All", what the control is sent, replace-all marking every
// replaced range, and the search of the segment against the file scan of the written-back file.
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "ViewEditFakes.h"
#include "qmConfig.h"
#include "qmFindTypes.h"

namespace {

using Targets = std::vector<std::pair<long long, long long>>;

Targets Held(qmViewCore& core, unsigned pane = 0) {
  Targets out;
  for (const FINDTARGETS& t : core.Data(pane).findTargets) out.emplace_back(t.start, t.end);
  return out;
}

// "Persistent Highlight All" for one test.
struct PersistentHighlight {
  bool saved;
  explicit PersistentHighlight(bool on) : saved(qmConfig::Instance()->persistentHighlightAll) {
    qmConfig::Instance()->persistentHighlightAll = on;
  }
  ~PersistentHighlight() { qmConfig::Instance()->persistentHighlightAll = saved; }
};

std::string Digits(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += char('0' + i % 10);
  return s;
}

TEST(ViewFindTargets, AddingMergesOnlyWithTheLastTarget) {
  const struct {
    const char* what;
    Targets add;
    std::vector<bool> results;
    Targets held;
  } cases[] = {
      {"overlap extends", {{10, 20}, {15, 30}}, {true, true}, {{10, 30}}},
      {"touching extends", {{10, 20}, {20, 25}}, {true, true}, {{10, 25}}},
      {"a gap of one keeps two", {{10, 20}, {21, 25}}, {true, true}, {{10, 20}, {21, 25}}},
      {"inside keeps the end", {{10, 20}, {12, 14}}, {true, true}, {{10, 20}}},
      {"empty refused", {{5, 5}}, {false}, {}},
      {"reversed refused", {{10, 20}, {9, 3}}, {true, false}, {{10, 20}}},
  };
  for (const auto& c : cases) {
    CasesFixture f(Digits(100));
    for (size_t i = 0; i < c.add.size(); ++i)
      EXPECT_EQ(f.Core().AddFindTargetOnPane(0, c.add[i].first, c.add[i].second), c.results[i]) << c.what << " " << i;
    EXPECT_EQ(Held(f.Core()), c.held) << c.what;
  }
}

TEST(ViewFindTargets, TheCapRefusesEvenAnExtension) {
  CasesFixture f(Digits(10));
  for (long long i = 0; i < 200000; ++i) ASSERT_TRUE(f.Core().AddFindTargetOnPane(0, i * 3, i * 3 + 1));
  const long long lastStart = 199999 * 3;
  EXPECT_FALSE(f.Core().AddFindTargetOnPane(0, lastStart, lastStart + 2)) << "extension of the last";
  EXPECT_FALSE(f.Core().AddFindTargetOnPane(0, lastStart + 10, lastStart + 12));
  ASSERT_EQ(f.Core().Data(0).findTargets.size(), 200000u);
  EXPECT_EQ(f.Core().Data(0).findTargets.back().end, lastStart + 1);
}

TEST(ViewFindTargets, EditsMoveOrDropTargets) {
  const struct {
    long long position, delta;
    Targets after;
  } cases[] = {
      {25, 3, {{10, 20}, {33, 43}}},
      {15, 3, {{33, 43}}},
      {20, 3, {{33, 43}}},
      {10, -2, {{28, 38}}},
      {9, -2, {{28, 38}}},  // its first character removed: moved, it would begin at 8
      {8, -2, {{8, 18}, {28, 38}}},
      {45, 3, {{10, 20}, {30, 40}}},
  };
  for (const auto& c : cases) {
    CasesFixture f(Digits(100));
    f.Core().AddFindTargetOnPane(0, 10, 20);
    f.Core().AddFindTargetOnPane(0, 30, 40);
    f.Core().AdjustFindTargetsOnPane(0, c.position, c.delta);
    EXPECT_EQ(Held(f.Core()), c.after) << c.position << " " << c.delta;
  }
  // A typed edit through the pipeline moves them too (the targets survive its undo step).
  PersistentHighlight on(true);
  CasesFixture f(Digits(100));
  f.Core().AddFindTargetOnPane(0, 10, 20);
  f.Core().AddFindTargetOnPane(0, 30, 40);
  ASSERT_TRUE(f.Core().ReplaceSelectOnPane(0, L"abc", 3, false, false, false, 25, 25, false, 0, false));
  EXPECT_EQ(Held(f.Core()), (Targets{{10, 20}, {33, 43}}));
}

// Edits one after another, as typing, a macro or an undo that replays a replace-all make them:
// after each the targets are those of a plain walk over the list by the same rule, and an undo
// walking through the file writes only the targets between its places, not every later target
// at each step, and finds each place next to the last one rather than by a search of the whole
// list.
TEST(ViewFindTargets, EditsOneAfterAnotherMoveTargetsAsAPlainWalkDoes) {
  struct Edit {
    long long position, delta;
  };
  // Targets of 4 bytes every 10 bytes, as a highlight-all of short matches leaves them.
  const size_t count = 3000;
  Targets start;
  for (size_t i = 0; i < count; ++i) start.emplace_back(10 * (long long)i + 3, 10 * (long long)i + 7);
  // An undo of a replace-all of every target by `grown` more bytes: from the first replacement
  // on through the file, each at the start of its target.
  const auto undoWalk = [](size_t first, size_t n, long long grown) {
    std::vector<Edit> edits;
    for (size_t i = 0; i < n; ++i) edits.push_back({10 * (long long)(first + i) + 3 - (long long)i * grown, -grown});
    return edits;
  };
  std::vector<Edit> scattered;
  std::mt19937 rng(7);
  for (int i = 0; i < 400; ++i)
    scattered.push_back({(long long)(rng() % 31000), (long long)(rng() % 25) - 12});
  const struct {
    const char* what;
    std::vector<Edit> edits;
    size_t maxMoved;   // targets written to move them, at most
    size_t maxLooked;  // targets read to find the edits' places, at most
  } cases[] = {
      {"undo walking through the file", undoWalk(100, 2000, 2), 20, 2000 * 10},
      {"typing between targets down the file", {{1, 1}, {12, 1}, {25, 1}, {40, 1}, {52, 3}, {9000, 2}}, 2000, 6 * 60},
      {"typing at one place", std::vector<Edit>(300, Edit{15009, 1}), 0, 300 * 6},
      {"typing up the file", {{29000, 1}, {20001, 1}, {10000, 2}, {1, 1}}, 9000, 4 * 60},
      {"removals taking whole targets and first characters", {{100, -25}, {0, -5}, {2, -1}, {5000, -400}, {29990, -100}}, 9000, 5 * 60},
      {"edits at a target's start, inside it and at its end", {{13, 2}, {35, -1}, {47, 1}, {60, 0}, {61, -3}}, 9000, 5 * 60},
      {"scattered edits", scattered, 400 * 3000, 400 * 60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CasesFixture f(Digits(100));
    std::vector<FINDTARGETS> list;
    for (const auto& t : start) list.push_back({t.first, t.second});
    f.Core().Data(0).findTargets = list;
    Targets model = start;
    size_t movedBefore = f.Core().Data(0).findTargets.Moved();
    size_t step = 0;
    for (const Edit& e : c.edits) {
      Targets next;
      for (auto t : model) {
        if (e.delta < 0 && t.first > e.position && t.first < e.position - e.delta) continue;
        if (t.first > e.position) {
          t.first += e.delta, t.second += e.delta;
        } else if (t.second >= e.position) {
          continue;
        }
        next.push_back(t);
      }
      model = next;
      EXPECT_TRUE(f.Core().AdjustFindTargetsOnPane(0, e.position, e.delta));
      ASSERT_EQ(f.Core().Data(0).findTargets.size(), model.size()) << "step " << step;
      if (++step % 97 == 0 || step == c.edits.size()) {
        // Reading the targets writes them all: the cost of the edits is counted before it.
        EXPECT_LE(f.Core().Data(0).findTargets.Moved() - movedBefore, c.maxMoved) << "step " << step;
        EXPECT_LE(f.Core().Data(0).findTargets.Looked(), c.maxLooked) << "step " << step;
        ASSERT_EQ(Held(f.Core()), model) << "step " << step;
        movedBefore = f.Core().Data(0).findTargets.Moved();
      }
    }
  }
  // A list given out of order (no find reports one) is followed by the same rule.
  CasesFixture f(Digits(100));
  f.Core().Data(0).findTargets = std::vector<FINDTARGETS>{{50, 60}, {10, 20}, {30, 40}};
  f.Core().AdjustFindTargetsOnPane(0, 25, 3);
  EXPECT_EQ(Held(f.Core()), (Targets{{53, 63}, {10, 20}, {33, 43}}));
  f.Core().AdjustFindTargetsOnPane(0, 15, -1);
  EXPECT_EQ(Held(f.Core()), (Targets{{52, 62}, {32, 42}}));
}

TEST(ViewFindTargets, ReleaseWithAndWithoutPersistentHighlight) {
  const struct {
    const char* what;
    bool persistent, force, range;
    bool result, kept;
  } cases[] = {
      {"persistent, not forced: kept", true, false, false, false, true},
      {"persistent, forced", true, true, false, true, false},
      {"persistent, a find range shown", true, false, true, true, false},
      {"not persistent", false, false, false, true, false},
  };
  for (const auto& c : cases) {
    PersistentHighlight setting(c.persistent);
    CasesFixture f(Digits(100));
    qmViewCore& core = f.Core();
    core.AddFindTargetOnPane(0, 10, 20);
    EXPECT_TRUE(core.UpdateFindTargetsOnPane(0, false));
    EXPECT_TRUE(core.FindHighlightReleased()) << "set initially";
    if (c.range) core.Data(0).findRangeStart = 2, core.Data(0).findRangeEnd = 50;
    EXPECT_EQ(core.ReleaseFindTargetsOnPane(0, c.force), c.result) << c.what;
    EXPECT_EQ(!core.Data(0).findTargets.empty(), c.kept) << c.what;
    EXPECT_EQ(core.Data(0).highlightAllActive, c.kept) << c.what;
    EXPECT_EQ(f.Ctrl().shownTargets.empty(), !c.kept) << c.what;
    EXPECT_EQ(core.Data(0).findRangeStart, -1) << c.what;
    EXPECT_EQ(core.FindHighlightReleased(), !c.kept) << c.what;
    EXPECT_FALSE(core.FindHighlightReleased()) << c.what << ": true only once";
  }
  // An empty find range releases even with persistent highlighting.
  PersistentHighlight setting(true);
  CasesFixture f(Digits(100));
  f.Core().AddFindTargetOnPane(0, 10, 20);
  EXPECT_FALSE(f.Core().SetSelectInversion(7, 7, -1, -1));
  EXPECT_TRUE(f.Core().Data(0).findTargets.empty());
}

TEST(ViewFindTargets, ReplaceAndTheControlsShare) {
  CasesFixture f(Digits(100));
  qmViewCore& core = f.Core();
  for (int i = 0; i < 5; ++i) core.AddFindTargetOnPane(0, i * 10, i * 10 + 2);
  core.ReplaceFindTargetOnPane(0, 40, 44);
  EXPECT_EQ(Held(core), (Targets{{40, 44}}));
  core.ReplaceFindTargetOnPane(0, 50, 51);
  EXPECT_EQ(Held(core), (Targets{{50, 51}}));

  // The control gets the targets inside its segment (here all of the file) and the range.
  core.AddFindTargetOnPane(0, 60, 70);
  EXPECT_TRUE(core.SetSelectInversion(5, 80, 2, 9));
  EXPECT_EQ(f.Ctrl().shownTargets, (Targets{{50, 51}, {60, 70}}));
  EXPECT_EQ(f.Ctrl().rangeShown[0], 5);
  EXPECT_EQ(f.Ctrl().rangeShown[1], 80);
  EXPECT_EQ(f.Ctrl().rangeShown[3], 9);
  EXPECT_FALSE(core.FindHighlightReleased()) << "a range shown over targets";
  // A new segment is sent them again.
  f.Ctrl().shownTargets.clear();
  ASSERT_TRUE(core.NewFilePosOnPane(0, 0, qmScreenTop, true, false, 0));
  EXPECT_EQ(f.Ctrl().shownTargets, (Targets{{50, 51}, {60, 70}}));
}

// A segment in the middle of a file is sent the part inside it of every target it overlaps:
// one that runs over its start or its end is cut there, the segment next to it shows the rest.
TEST(ViewFindTargets, ASegmentShowsThePartOfEachTargetInsideIt) {
  std::string text;
  for (int i = 0; i < 400; ++i) text += std::string(49, char('a' + i % 26)) + "\n";
  CasesFixture f(text);
  qmViewCore& core = f.Core();
  qmViewData& d = core.Data(0);
  d.segBaseSize = d.segReadSize = 2000;
  ASSERT_TRUE(core.NewFilePosOnPane(0, 10000, qmScreenTop, true, false, 0));
  const long long s = d.fileStartPos, e = core.Char2FilePosOnPane(0, f.Ctrl().GetTextLength());
  ASSERT_GT(s, 100);
  ASSERT_LT(e, (long long)text.size() - 100);
  const Targets cases[] = {
      {{s - 40, s - 30}, {s - 5, s + 5}, {s + 20, s + 30}, {e - 5, e + 5}, {e + 10, e + 20}},
      {{s - 30, e + 30}},
      {{s - 30, s}, {s, s + 1}, {e - 1, e}, {e, e + 1}},
  };
  const Targets shown[] = {
      {{0, 5}, {20, 30}, {e - s - 5, e - s}},
      {{0, e - s}},
      {{0, 1}, {e - s - 1, e - s}},
  };
  for (size_t k = 0; k < std::size(cases); ++k) {
    std::vector<FINDTARGETS> list;
    for (const auto& t : cases[k]) list.push_back({t.first, t.second});
    d.findTargets = list;
    EXPECT_TRUE(core.UpdateFindTargetsOnPane(0, false));
    EXPECT_EQ(f.Ctrl().shownTargets, shown[k]) << k;
  }
}

TEST(ViewFindTargets, SegmentSearchFromTheStartOfAFileWithAByteOrderMark) {
  const std::string path = qmtest::MakeTempDir("findbom") + "/b.txt";
  qmtest::WriteFile(path, "\xEF\xBB\xBFone two one");
  EditFixture f;
  ASSERT_TRUE(f.Open(path, qmENCODING_UTF8, 3, qmEOL_LF));
  ASSERT_EQ(f.Core().Data(0).fileStartPos, 3);
  FINDSTRUCT fs;
  fs.SetFindString(L"one");
  long long s = -1, e = -1;
  ASSERT_TRUE(f.Core().ECFindNext(0, 14, &fs, s, e));
  EXPECT_EQ(s, 3);
  EXPECT_EQ(e, 6);
  ASSERT_TRUE(f.Core().ECFindNext(4, 14, &fs, s, e));
  EXPECT_EQ(s, 11);
  EXPECT_FALSE(f.Core().ECFindNext(20, 30, &fs, s, e)) << "past the segment";
}

TEST(ViewFindTargets, ReplaceAllInTheFileMarksEveryReplacedRange) {
  PersistentHighlight on(true);
  CasesFixture f("ab ab\nxx ab\n");
  FINDSTRUCT fs;
  fs.SetFindString(L"ab");
  fs.SetReplaceString(L"long");
  fs.SetEncoding(qmENCODING_UTF8);
  bool touched = false;
  const long long n = f.doc.Replace(f.Undo(), 0, LLONG_MAX, -1, 0, false, nullptr, true, fs, true, &touched, nullptr, -1);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(EditFileBytes(f.path), "long long\nxx long\n");
  EXPECT_EQ(Held(f.Core()), (Targets{{0, 4}, {5, 9}, {13, 17}}));
}

// Text of a small alphabet with mixed case and line ends; with `latin1` also letters the wide
// fold lowers and signs it must not fold. (The 8-bit file scan takes every byte from 128 up for
// part of a word and folds only ASCII, so UTF-8 files get ASCII text.)
std::wstring RandomText(std::mt19937& rng, size_t n, bool latin1) {
  const std::wstring ascii = L"aAbB_ .\n";
  const std::wstring more = latin1 ? L"\u00e9\u00c9\u00d7\u00f7" : L"";
  const std::wstring all = ascii + more;
  std::wstring s;
  for (size_t i = 0; i < n; ++i) s += all[rng() % all.size()];
  return s;
}

std::string EncodeFor(const std::wstring& text, qmFileEncoding enc) {
  std::string out;
  for (wchar_t c : text) {
    const uint32_t u = uint32_t(c);
    if (enc == qmENCODING_UTF16LE) {
      out += char(u & 0xFF);
      out += char(u >> 8);
    } else if (u < 0x80) {
      out += char(u);
    } else {
      out += char(0xC0 | (u >> 6));
      out += char(0x80 | (u & 0x3F));
    }
  }
  return out;
}

TEST(ViewFindTargets, SegmentSearchFindsWhatTheFileScanFindsAfterWriteBack) {
  for (qmFileEncoding enc : {qmENCODING_UTF8, qmENCODING_UTF16LE}) {
    const bool latin1 = enc == qmENCODING_UTF16LE;
    std::mt19937 rng(enc == qmENCODING_UTF8 ? 57 : 75);
    const std::string path = qmtest::MakeTempDir("findrandom") + "/r.txt";
    qmtest::WriteFile(path, EncodeFor(RandomText(rng, 3000, latin1), enc));
    EditFixture f;
    ASSERT_TRUE(f.Open(path, enc, 0, qmEOL_LF));
    // Unsaved edits in the segment.
    for (int k = 0; k < 20; ++k) {
      const std::wstring ins = RandomText(rng, 1 + rng() % 6, latin1);
      const long long len = f.Ctrl().GetTextLength();
      const long long at = f.Core().Char2FilePosOnPane(0, (long long)(rng() % size_t(len)));
      ASSERT_TRUE(f.Core().ReplaceSelectOnPane(0, ins.c_str(), (long long)ins.size(), false, false, false, at, at,
                                               false, 0, false));
    }
    ASSERT_TRUE(f.Core().IsModifiedECOnPane(0));
    struct Probe {
      std::wstring find;
      uint64_t flags;
      long long from;
      bool found;
      long long s, e;
    };
    std::vector<Probe> probes;
    const std::wstring seg = f.Segment();
    for (int k = 0; k < 300; ++k) {
      Probe p;
      const size_t at = rng() % (seg.size() - 4);
      p.find = seg.substr(at, 1 + rng() % 3);
      if (rng() % 3 == 0) p.find = RandomText(rng, 1 + rng() % 3, latin1);
      p.flags = (rng() % 2 ? qmFindFlag(qmFindBit::MatchCase) : 0) | (rng() % 3 == 0 ? qmFindFlag(qmFindBit::WholeWord) : 0);
      p.from = f.Core().Char2FilePosOnPane(0, (long long)(rng() % seg.size()));
      FINDSTRUCT fs;
      fs.flags = p.flags;
      fs.SetFindString(p.find);
      p.found = f.Core().ECFindNext(p.from, LLONG_MAX / 4, &fs, p.s, p.e);
      probes.push_back(p);
    }
    ASSERT_TRUE(f.Host().UpdateFile());
    qmFile& file = f.doc.GetWorkingFile();
    int hits = 0;
    for (const Probe& p : probes) {
      FINDSTRUCT fs;
      fs.flags = p.flags;
      fs.SetFindString(p.find);
      fs.SetEncoding(enc);
      const long long r = file.ScanDown(p.from, -1, -1, nullptr, 0, -1, -1, {}, true, 0, false, fs, nullptr, nullptr);
      ASSERT_EQ(p.found, r >= 0) << "find '" << wxString(p.find) << "' from " << p.from << " flags " << p.flags;
      if (r < 0) continue;
      ++hits;
      EXPECT_EQ(p.s, r) << wxString(p.find) << " from " << p.from;
      EXPECT_EQ(p.e, r + fs.matchLength) << wxString(p.find) << " from " << p.from;
    }
    EXPECT_GT(hits, 100);
  }
}

}  // namespace
