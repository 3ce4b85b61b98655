// Change marks of a document: queries, the edit rule, undo and redo of marks across saves.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "LCIDocument.h"
#include "LciModel.h"

namespace {

// A document whose stamps advance on every save, as the undo history's do.
class Doc : public LCIDocument {
 public:
  uint32_t LCISaveNotifyUndoInfo() override {
    for (auto* ui : infos) ui->SaveNotification();
    return ++stamp;
  }
  uint32_t stamp = 0;
  std::vector<LCIUndoInfo*> infos;
};

LCIUndoInfo MarkOnly(uint32_t first, uint32_t count) {
  LCIUndoInfo ui;
  ui.markFirst = first;
  ui.specials.resize(count, LCIUndoInfo::NOTHING_SPECIAL);
  return ui;
}

TEST(LCIDocument, QueriesAndSave) {
  Doc d;
  EXPECT_EQ(d.GetNextChangedLine(0), std::make_pair(false, 0u)) << "no marks";
  EXPECT_EQ(d.GetPrevChangedLine(5), std::make_pair(false, 0u));
  LCIUndoInfo a = MarkOnly(3, 2), b = MarkOnly(10, 1);
  d.LCIMarkLines(0, a);
  d.LCIMarkLines(0, b);

  struct Step {
    bool next;
    unsigned from;
    bool found;
    uint32_t line;
  } steps[] = {
      {true, 0, true, 3},   {true, 3, true, 4},    {true, 4, true, 10}, {true, 9, true, 10},
      {true, 10, false, 11}, {false, 11, true, 10}, {false, 10, true, 4}, {false, 5, true, 4},
      {false, 4, true, 3},  {false, 3, false, 2},
  };
  for (const auto& s : steps) {
    auto r = s.next ? d.GetNextChangedLine(s.from) : d.GetPrevChangedLine(s.from);
    EXPECT_EQ(r, std::make_pair(s.found, s.line)) << (s.next ? "next " : "prev ") << s.from;
  }

  LCIVisibleRange range;
  EXPECT_TRUE(d.LCIFillVisibleRange(2, 10, range));
  EXPECT_FALSE(d.LCIFillVisibleRange(2, 10, range)) << "nothing changed in between";
  EXPECT_EQ(range.GetLCI(2), LCI_UNCHANGED);
  EXPECT_EQ(range.GetLCI(3), LCI_CHANGED_UNSAVED);
  EXPECT_EQ(range.GetLCI(10), LCI_CHANGED_UNSAVED);
  EXPECT_EQ(range.GetLCI(12), LCI_UNCHANGED) << "outside the filled range";

  d.LCISave();
  EXPECT_TRUE(d.LCIFillVisibleRange(2, 10, range));
  for (unsigned l : {3u, 4u, 10u}) EXPECT_EQ(range.GetLCI(l), LCI_CHANGED_SAVED) << l;
  EXPECT_EQ(d.GetNextChangedLine(0).first, false) << "saved changes are skipped";
  EXPECT_EQ(d.LCIChunks().size(), 2u);

  d.LCIClearAll();
  EXPECT_TRUE(d.LCIChunks().empty());
  EXPECT_EQ(d.LCISavedStamp(), kLCINoStamp);
}

// Editor line L is indicator line L + 1.
TEST(LCIDocument, OneEditBecomesInsertionsRemovalsAndMarks) {
  struct Case {
    const char* what;
    unsigned oldBreaks, newLines;
    LCITextPositionInfo pos;
    bool newIsEol, oldEndsEol, oldEmpty, newEmpty;
    bool insert;
    uint32_t blockFirst, blockCount, markFirst, marks;
  };
  auto P = [](bool sls, bool sle, bool efe, bool els, bool ele) {
    LCITextPositionInfo p;
    p.startsAtLineStart = sls, p.startsAtLineEnd = sle, p.endsAtFileEnd = efe;
    p.endsAtLineStart = els, p.endsAtLineEnd = ele;
    return p;
  };
  const uint32_t L = 40;
  Case cases[] = {
      {"typing inside a line", 0, 1, P(0, 0, 0, 0, 0), 0, 0, 1, 0, false, 0, 0, L + 1, 1},
      {"break in the middle", 0, 2, P(0, 0, 0, 0, 0), 1, 0, 1, 0, true, L + 2, 1, L + 1, 2},
      {"break at a line end", 0, 2, P(0, 1, 0, 0, 1), 1, 0, 1, 0, true, L + 2, 1, L + 2, 1},
      {"break at a line start", 0, 2, P(1, 0, 0, 1, 0), 1, 0, 1, 0, true, L + 1, 1, L + 1, 1},
      {"whole line deleted", 1, 1, P(1, 0, 0, 1, 0), 0, 1, 0, 1, false, L + 1, 1, 0, 0},
      {"three lines pasted mid-line", 0, 3, P(0, 0, 0, 0, 0), 0, 0, 1, 0, true, L + 2, 2, L + 1, 3},
      {"two breaks joined mid-line", 2, 1, P(0, 0, 0, 0, 0), 0, 0, 0, 1, false, L + 2, 2, L + 1, 1},
  };
  for (const auto& c : cases) {
    Doc d;
    LCIUndoInfo ui;
    d.UpdateChangedLines(ui, L, c.oldBreaks, c.newLines, c.pos, c.newIsEol, c.oldEndsEol,
                         c.oldEmpty, c.newEmpty, 7);
    EXPECT_EQ(ui.blockCount, c.blockCount) << c.what;
    if (c.blockCount) {
      EXPECT_EQ(ui.insert, c.insert) << c.what;
      EXPECT_EQ(ui.blockFirst, c.blockFirst) << c.what;
    }
    EXPECT_EQ(ui.specials.size(), c.marks) << c.what;
    MarkModel want;
    for (uint32_t i = 0; i < c.marks; ++i) want[c.markFirst + i] = LCInfo(7, false);
    EXPECT_EQ(Expand(d.LCIChunks()), want) << c.what;
  }
}

TEST(LCIDocument, UndoAndRedoOfMarksAcrossSaves) {
  // Typing, saving, undoing: the mark turns unsaved; redo makes it saved again.
  {
    Doc d;
    LCIUndoInfo ui = MarkOnly(5, 1);
    d.infos = {&ui};
    d.LCIMarkLines(0, ui);
    d.LCISave();
    d.LCIUndo(ui, 0);
    EXPECT_EQ(ui.specials[0], LCIUndoInfo::SAVED_BEFORE_UNDO);
    EXPECT_EQ(Expand(d.LCIChunks()), (MarkModel{{5, LCInfo(0, false)}}));
    d.LCIRedo(ui, 0);
    EXPECT_EQ(Expand(d.LCIChunks()), (MarkModel{{5, LCInfo(0, true)}}));
  }
  // Editing a saved line makes it unsaved; undoing the edit makes it saved again, and only
  // marks of the undone edit are removed.
  {
    Doc d;
    LCIUndoInfo first = MarkOnly(5, 2), second = MarkOnly(6, 2);
    d.infos = {&first, &second};
    d.LCIMarkLines(0, first);
    d.LCISave();
    d.LCIMarkLines(1, second);
    EXPECT_EQ(second.specials[0], LCIUndoInfo::SAVED_BEFORE_EDIT);
    EXPECT_EQ(Expand(d.LCIChunks()),
              (MarkModel{{5, LCInfo(0, true)}, {6, LCInfo(0, false)}, {7, LCInfo(1, false)}}));
    d.LCIUndo(second, 1);
    EXPECT_EQ(Expand(d.LCIChunks()), (MarkModel{{5, LCInfo(0, true)}, {6, LCInfo(0, true)}}));
  }
  // A line marked by an earlier edit stays marked when a later edit of it is undone.
  {
    Doc d;
    LCIUndoInfo a = MarkOnly(5, 1), b = MarkOnly(5, 2);
    d.LCIMarkLines(0, a);
    d.LCIMarkLines(1, b);
    d.LCIUndo(b, 1);
    EXPECT_EQ(Expand(d.LCIChunks()), (MarkModel{{5, LCInfo(0, false)}}));
  }
  // Deleting saved marked lines, saving, undoing the deletion: the lines come back unsaved.
  {
    Doc d;
    LCIUndoInfo typed = MarkOnly(5, 3);
    LCIUndoInfo del;
    d.infos = {&typed, &del};
    d.LCIMarkLines(0, typed);
    d.LCISave();  // saved stamp 1
    del.insert = false, del.blockFirst = 5, del.blockCount = 3;
    d.LCIRemoveLines(del);
    EXPECT_TRUE(d.LCIChunks().empty());
    d.LCISave();  // saved stamp 2: the file no longer has those lines
    d.LCIUndo(del, 1);
    EXPECT_EQ(Expand(d.LCIChunks()),
              (MarkModel{{5, LCInfo(0, false)}, {6, LCInfo(0, false)}, {7, LCInfo(0, false)}}));
  }
  // Unmarked lines deleted before a save come back marked: the saved file lacks them.
  {
    Doc d;
    LCIUndoInfo del;
    del.insert = false, del.blockFirst = 20, del.blockCount = 2;
    d.infos = {&del};
    d.LCIRemoveLines(del);
    d.LCISave();
    d.LCIUndo(del, 0);
    EXPECT_EQ(Expand(d.LCIChunks()), (MarkModel{{20, LCInfo(0, false)}, {21, LCInfo(0, false)}}));
    d.LCIRedo(del, 0);
    EXPECT_TRUE(d.LCIChunks().empty());
  }
}

// Per-line model of the document operations.
struct DocModel {
  MarkModel marks;
  uint32_t savedStamp = kLCINoStamp;

  void Insert(uint32_t first, uint32_t count) {
    MarkModel out;
    for (auto& [l, i] : marks) out[l >= first ? l + count : l] = i;
    marks = out;
  }
  MarkModel Remove(uint32_t first, uint32_t count) {
    MarkModel out, removed;
    for (auto& [l, i] : marks) {
      if (l >= first && l - first < count)
        removed[l] = i;
      else
        out[l >= first ? l - count : l] = i;
    }
    marks = out;
    return removed;
  }
};

// Random marks, unmarks, line insertions and removals (with the removed marks checked), each
// step checked line by line against the model; without unmarks, every step undone in reverse
// must then leave no mark, and redone must give the same marks again.
void RunDocumentAgainstModel(uint32_t base, uint32_t span, unsigned seed, bool withUnmark) {
  Doc d;
  DocModel m;
  std::mt19937 rng(seed);
  auto pick = [&](uint32_t n) { return uint32_t(rng() % n); };
  std::vector<std::unique_ptr<LCIUndoInfo>> steps;
  std::vector<uint32_t> stamps;
  uint32_t stamp = 0;
  int unmarked = 0;
  for (int i = 0; i < 3000; ++i) {
    auto ui = std::make_unique<LCIUndoInfo>();
    uint32_t first = base + pick(span);
    int op = pick(withUnmark ? 10 : 8);
    if (op >= 8) {
      // Unmarking with the stamp of a mark near the line removes exactly that edit's marks.
      if (m.marks.empty()) continue;
      auto near = m.marks.lower_bound(first);
      if (near == m.marks.end()) near = m.marks.begin();
      uint32_t of = near->second.stamp, n = 1 + pick(6);
      first = near->first > base + 2 ? near->first - pick(3) : near->first;
      ui->markFirst = first;
      ui->specials.resize(n, LCIUndoInfo::NOTHING_SPECIAL);
      d.LCIUnmarkLines(of, *ui);
      for (uint32_t j = 0; j < n; ++j) {
        auto it = m.marks.find(first + j);
        if (it != m.marks.end() && it->second.stamp == of) m.marks.erase(it), ++unmarked;
      }
      ASSERT_EQ(Expand(d.LCIChunks()), m.marks) << "unmark, step " << i;
      continue;
    } else if (op < 4) {
      uint32_t n = 1 + pick(4);
      ui->markFirst = first;
      ui->specials.resize(n, LCIUndoInfo::NOTHING_SPECIAL);
      d.LCIMarkLines(stamp, *ui);
      for (uint32_t j = 0; j < n; ++j) {
        auto it = m.marks.find(first + j);
        m.marks[first + j] = LCInfo(it != m.marks.end() ? it->second.stamp : stamp, false);
      }
    } else if (op < 6) {
      ui->insert = true, ui->blockFirst = first, ui->blockCount = 1 + pick(5);
      d.LCIInsertLines(stamp, *ui);
      m.Insert(first, ui->blockCount);
    } else {
      ui->insert = false, ui->blockFirst = first, ui->blockCount = 1 + pick(5);
      d.LCIRemoveLines(*ui);
      MarkModel removed = m.Remove(first, ui->blockCount);
      MarkModel got;
      uint32_t line = 0;
      for (const auto& c : ui->removedChunks) {
        line += c.gap;
        for (uint32_t j = 0; j < c.count; ++j) got[line + j] = c.info;
        line += c.count - 1;
      }
      ASSERT_EQ(got, removed) << "removed marks, step " << i;
    }
    std::string problem;
    ASSERT_EQ(Expand(d.LCIChunks(), &problem), m.marks) << "step " << i;
    ASSERT_EQ(problem, "");
    d.infos.push_back(ui.get());
    steps.push_back(std::move(ui));
    stamps.push_back(stamp);
    ++stamp;
  }
  if (withUnmark) {
    EXPECT_GT(unmarked, 100) << "unmarking must have hit marks";
    return;  // marks removed outside the recorded edits do not come back on redo
  }
  const MarkModel after = Expand(d.LCIChunks());
  for (size_t i = steps.size(); i-- > 0;) d.LCIUndo(*steps[i], stamps[i]);
  EXPECT_TRUE(d.LCIChunks().empty()) << Describe(Expand(d.LCIChunks()));
  for (size_t i = 0; i < steps.size(); ++i) d.LCIRedo(*steps[i], stamps[i]);
  EXPECT_EQ(Expand(d.LCIChunks()), after);
}

TEST(LCIDocument, RandomEditsAgreeWithPerLineModelAndUndoCleanly) {
  for (bool withUnmark : {false, true}) {
    RunDocumentAgainstModel(1, 200, 11, withUnmark);
    RunDocumentAgainstModel(1, 40, 12, withUnmark);
    RunDocumentAgainstModel((1u << 31) + 7, 300, 13, withUnmark);
    RunDocumentAgainstModel(0xFFF00000u, 300, 14, withUnmark);
  }
}

// With saves in between, undoing everything and redoing it again restores every mark exactly.
TEST(LCIDocument, UndoRedoRoundTripAcrossSaves) {
  for (unsigned seed : {21u, 22u, 23u}) {
    Doc d;
    std::mt19937 rng(seed);
    auto pick = [&](uint32_t n) { return uint32_t(rng() % n); };
    std::vector<std::unique_ptr<LCIUndoInfo>> steps;
    std::vector<uint32_t> stamps;
    uint32_t stamp = 0;
    for (int i = 0; i < 1500; ++i) {
      if (pick(15) == 0) d.LCISave(), stamp = d.stamp;
      auto ui = std::make_unique<LCIUndoInfo>();
      LCITextPositionInfo pos;
      pos.startsAtLineStart = pick(2), pos.startsAtLineEnd = pick(2), pos.endsAtLineStart = pick(2);
      pos.endsAtLineEnd = pick(2);
      unsigned oldBreaks = pick(3), newLines = 1 + pick(3);
      d.UpdateChangedLines(*ui, pick(60), oldBreaks, newLines, pos, newLines == 2 && pick(2),
                           pick(2), oldBreaks == 0 && pick(2), newLines == 1 && pick(2), stamp);
      d.infos.push_back(ui.get());
      steps.push_back(std::move(ui));
      stamps.push_back(stamp);
      ++stamp;
      d.stamp = stamp;
    }
    const MarkModel after = Expand(d.LCIChunks());
    for (size_t i = steps.size(); i-- > 0;) d.LCIUndo(*steps[i], stamps[i]);
    for (size_t i = 0; i < steps.size(); ++i) d.LCIRedo(*steps[i], stamps[i]);
    std::string problem;
    EXPECT_EQ(Expand(d.LCIChunks(), &problem), after) << "seed " << seed;
    EXPECT_EQ(problem, "");
  }
}

// Marks made before a long edit (a save after them or not) and the long edit's runs of lines.
struct MarkLayout {
  const char* what;
  std::vector<std::pair<uint32_t, uint32_t>> earlier;  // (first, count), one stamp each
  bool save;
  std::vector<std::pair<uint32_t, uint32_t>> runs;     // (first, count) of the long edit
  bool specials = false;                              // undo's specials in the runs
  uint32_t every = 5;                                  // a special every this many lines
};

// Marks of many lines of one edit, as a whole-file command makes them, line after line and run
// after run (runs that lengthen the last chunk, end next to or one line short of a chunk, cross
// saved and unsaved marks of other edits, carry undo's specials), give the marks, specials and
// canonical list that marking each line by itself gives; undone and redone they come back.
TEST(LCIDocument, LongMarksOfOneEditEqualMarkingLineByLine) {
  const MarkLayout layouts[] = {
      {"empty list, runs in a row", {}, false, {{1, 5}, {6, 40}, {46, 1}, {47, 300}}},
      {"runs past the last chunk, a line or more apart", {{3, 2}}, true, {{7, 3}, {11, 1}, {13, 9}, {30, 2}}},
      {"run ends one line before a chunk", {{30, 3}}, false, {{10, 5}, {15, 14}, {29, 1}}},
      {"run reaches a chunk", {{30, 3}}, false, {{10, 5}, {15, 15}, {30, 10}}},
      {"run ends two lines before a chunk", {{30, 3}}, true, {{10, 5}, {15, 13}, {28, 20}}},
      {"run reaches a chunk of its own edit", {}, false, {{40, 5}, {10, 5}, {15, 25}, {50, 3}, {45, 4}, {49, 1}}},
      {"runs over saved marks", {{12, 4}, {20, 1}, {22, 2}}, true, {{10, 2}, {12, 30}, {42, 5}}},
      {"chunk with a gap of one", {{9, 1}}, false, {{10, 3}, {13, 8}}},
      {"line one and the first chunk", {{3, 2}}, false, {{1, 1}, {2, 1}, {3, 9}}},
      {"high lines", {{0xFFFFFF00u, 4}}, false, {{0xFFFFFEF0u, 8}, {0xFFFFFEF8u, 8}, {0xFFFFFF04u, 20}}},
  };
  for (const MarkLayout& layout : layouts) {
    for (bool undoSpecials : {false, true}) {
      Doc d;
      MarkModel model;
      std::vector<std::unique_ptr<LCIUndoInfo>> steps;
      std::vector<uint32_t> stamps;
      uint32_t stamp = 0;
      auto markLike = [&](LCIUndoInfo& ui, uint32_t of) {
        // The line-by-line rule: each line keeps the stamp of an earlier mark, and saved
        // marks turn unsaved (or saved again, for lines an undo left unsaved).
        for (uint32_t j = 0; j < ui.specials.size(); ++j) {
          const uint32_t line = ui.markFirst + j;
          auto it = model.find(line);
          const uint32_t keep = it != model.end() ? it->second.stamp : of;
          if (ui.specials[j] == LCIUndoInfo::SAVED_BEFORE_UNDO) {
            ui.specials[j] = LCIUndoInfo::NOTHING_SPECIAL;
            model[line] = LCInfo(keep, true);
          } else if (ui.specials[j] == LCIUndoInfo::NOTHING_SPECIAL) {
            if (it != model.end() && it->second.saved) ui.specials[j] = LCIUndoInfo::SAVED_BEFORE_EDIT;
            model[line] = LCInfo(keep, false);
          }
        }
      };
      auto mark = [&](uint32_t first, uint32_t count, bool sprinkle) {
        auto ui = std::make_unique<LCIUndoInfo>(MarkOnly(first, count));
        if (sprinkle)
          for (uint32_t j = 1; j < count; j += 7) ui->specials[j] = LCIUndoInfo::SAVED_BEFORE_UNDO;
        LCIUndoInfo expected = *ui;
        markLike(expected, stamp);
        d.LCIMarkLines(stamp, *ui);
        EXPECT_TRUE(*ui == expected) << layout.what << ": specials of the run at " << first;
        d.infos.push_back(ui.get());
        steps.push_back(std::move(ui));
        stamps.push_back(stamp);
      };
      for (const auto& [first, count] : layout.earlier) {
        mark(first, count, false);
        ++stamp;
      }
      if (layout.save) {
        d.LCISave();
        for (auto& [line, info] : model) info.saved = true;
      }
      stamp = 100;
      for (const auto& [first, count] : layout.runs) {
        mark(first, count, undoSpecials);
        std::string problem;
        ASSERT_EQ(Expand(d.LCIChunks(), &problem), model) << layout.what << ", run at " << first;
        ASSERT_EQ(problem, "") << layout.what;
      }
      EXPECT_EQ(d.GetNextChangedLine(layout.runs[0].first - 1).second, layout.runs[0].first) << layout.what;
      const MarkModel after = Expand(d.LCIChunks());
      for (size_t i = steps.size(); i-- > 0;) d.LCIUndo(*steps[i], stamps[i]);
      for (size_t i = 0; i < steps.size(); ++i) d.LCIRedo(*steps[i], stamps[i]);
      std::string problem;
      EXPECT_EQ(Expand(d.LCIChunks(), &problem), after) << layout.what;
      EXPECT_EQ(problem, "") << layout.what;
    }
  }
}

}  // namespace

namespace {

std::vector<LCIChunk> ChunksOf(const LCIDocument& d) {
  return std::vector<LCIChunk>(d.LCIChunks().begin(), d.LCIChunks().end());
}

// Switches marking by runs off for a scope.
struct LineByLine {
  LineByLine() { LCIDocument::markRunsAtOnce = false; }
  ~LineByLine() { LCIDocument::markRunsAtOnce = true; }
};

}  // namespace

// Runs of lines marked at once, as a whole-file command marks them (runs after the last chunk,
// right after it, a line or more apart, from line 1, before and over other edits' saved and
// unsaved marks, with undo's specials, up to the last line numbers), give the very chunks,
// specials and change counts that marking each line alone gives, run by run, and undone and
// redone step by step the two stay equal and the marks come back.
TEST(LCIDocument, RunsMarkedAtOnceEqualEachLineMarkedAlone) {
  const MarkLayout layouts[] = {
      {"empty list, runs a line apart", {}, false, {{1, 1}, {3, 4}, {8, 1}, {10, 2}, {13, 50}}, false},
      {"runs in a row, then apart", {}, false, {{2, 3}, {5, 1}, {6, 7}, {20, 1}, {21, 1}, {23, 3}}, false},
      {"after an earlier edit's chunk", {{4, 3}}, false, {{7, 2}, {9, 1}, {12, 5}}, false},
      {"after a saved chunk", {{4, 3}}, true, {{7, 2}, {10, 3}, {13, 1}}, false},
      {"last chunk that touches the one before", {{4, 1}, {5, 1}}, false, {{6, 2}, {8, 1}, {11, 2}}, false},
      {"runs before and over earlier marks", {{30, 4}, {50, 2}}, true, {{10, 3}, {14, 20}, {40, 12}, {60, 5}}, false},
      {"runs with undo's specials", {{3, 2}}, true, {{6, 9}, {16, 1}, {17, 30}, {50, 8}}, true},
      {"long runs between undo's specials", {{3, 2}}, true, {{6, 40}, {46, 9}, {60, 100}}, true, 13},
      {"undo's specials at the ends of steps", {}, false, {{2, 17}, {19, 33}, {60, 9}}, true, 8},
      {"high lines", {{0xFFFFFF00u, 4}}, false, {{0xFFFFFF05u, 3}, {0xFFFFFF08u, 1}, {0xFFFFFF0Au, 0xF0}}, false},
  };
  for (const MarkLayout& layout : layouts) {
    SCOPED_TRACE(layout.what);
    Doc docs[2];  // [0] by runs, [1] line by line
    std::vector<std::unique_ptr<LCIUndoInfo>> steps[2];
    std::vector<uint32_t> stamps;
    auto both = [&](auto step) {
      step(docs[0], steps[0]);
      LineByLine alone;
      step(docs[1], steps[1]);
    };
    auto expectEqual = [&](const std::string& when) {
      EXPECT_TRUE(ChunksOf(docs[0]) == ChunksOf(docs[1])) << when << "\n"
                                                          << Describe(Expand(docs[0].LCIChunks())) << "\n"
                                                          << Describe(Expand(docs[1].LCIChunks()));
      EXPECT_EQ(docs[0].LCIChangeCount(), docs[1].LCIChangeCount()) << when;
      for (size_t i = 0; i < steps[0].size(); ++i)
        EXPECT_TRUE(*steps[0][i] == *steps[1][i]) << when << ": undo data of step " << i;
    };
    auto mark = [&](uint32_t first, uint32_t count, uint32_t stamp, bool sprinkle) {
      both([&](Doc& d, std::vector<std::unique_ptr<LCIUndoInfo>>& s) {
        auto ui = std::make_unique<LCIUndoInfo>(MarkOnly(first, count));
        if (sprinkle)
          for (uint32_t j = 1; j < count; j += layout.every) ui->specials[j] = LCIUndoInfo::SAVED_BEFORE_UNDO;
        d.LCIMarkLines(stamp, *ui);
        d.infos.push_back(ui.get());
        s.push_back(std::move(ui));
      });
      stamps.push_back(stamp);
    };
    uint32_t stamp = 0;
    for (const auto& [first, count] : layout.earlier) mark(first, count, stamp++, false);
    if (layout.save) both([](Doc& d, auto&) { d.LCISave(); });
    for (const auto& [first, count] : layout.runs) {
      mark(first, count, 100, layout.specials);
      expectEqual("after the run at " + std::to_string(first));
    }
    const MarkModel after = Expand(docs[0].LCIChunks());
    for (size_t i = stamps.size(); i-- > 0;) {
      both([&](Doc& d, auto& s) { d.LCIUndo(*s[i], stamps[i]); });
      expectEqual("after undoing step " + std::to_string(i));
    }
    for (size_t i = 0; i < stamps.size(); ++i) {
      both([&](Doc& d, auto& s) { d.LCIRedo(*s[i], stamps[i]); });
      expectEqual("after redoing step " + std::to_string(i));
    }
    std::string problem;
    EXPECT_EQ(Expand(docs[0].LCIChunks(), &problem), after);
    EXPECT_EQ(problem, "");
  }
}
