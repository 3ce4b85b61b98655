// Undo and redo playback against a fake view: texts, selections, carets, modes and marks.
#include <gtest/gtest.h>

#include <random>

#include "UndoFakes.h"

using namespace qmUndoRecord;

namespace {

struct PlaybackFixture {
  FakeView view;
  FakeDocument doc{&view};
  explicit PlaybackFixture(const std::wstring& text) { view.text = text; }
};

std::wstring RandomText(std::mt19937& rng, int maxLen) {
  static const wchar_t chars[] = L"ab \n\u00e9x\n";
  std::wstring s;
  int n = int(rng() % (maxLen + 1));
  for (int i = 0; i < n; ++i) s += chars[rng() % (sizeof chars / sizeof chars[0] - 1)];
  return s;
}

// Marks as line -> saved flag.
std::map<uint32_t, bool> Marks(const LCIDocument& d) {
  std::map<uint32_t, bool> out;
  uint64_t end = 0;
  bool first = true;
  for (const auto& c : d.LCIChunks()) {
    uint64_t start = first ? c.gap : end + c.gap;
    for (uint64_t l = start; l < start + c.count; ++l) out[uint32_t(l)] = c.info.saved;
    end = start + c.count - 1;
    first = false;
  }
  return out;
}

// Random replacements, typing and groups; undone to the start they give the original text and
// no marks, redone to the end the final text and the same marks; every step undone and redone
// puts the text store tops back where they were.
TEST(UndoPlayback, RandomSessionsUndoToStartAndRedoToEnd) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    std::mt19937 rng(seed);
    const std::wstring original = L"first line\nsecond\n\nthird line here\nlast";
    PlaybackFixture f(original);
    f.doc.groupedUndo = seed % 2 == 0;
    f.view.insertMode = seed % 3 != 0;
    for (int i = 0; i < 400; ++i) {
      long long size = (long long)f.view.text.size();
      int op = int(rng() % 10);
      if (op < 6) {
        long long s = size ? (long long)(rng() % (size + 1)) : 0;
        long long e = std::min(size, s + (long long)(rng() % 6));
        std::wstring with = RandomText(rng, 5);
        if (s == e && with.empty()) with = L"q";
        bool grouped = rng() % 4 == 0;
        if (grouped) f.doc.SaveUndo(&f.view, UNDO_GROUP_BEGIN, s, false, true, -1, -1, 0, 0);
        f.doc.Replace(s, e, with);
        if (grouped && rng() % 2) f.doc.Replace(s, s + (long long)with.size(), with + L"!");
        if (grouped) f.doc.SaveUndo(&f.view, UNDO_GROUP_END, s, false, true, -1, -1, 0, 0);
      } else if (op < 9) {
        f.view.carets[0].anchor = f.view.carets[0].caret = size ? (long long)(rng() % (size + 1)) : 0;
        std::wstring t = RandomText(rng, 3);
        for (wchar_t c : t) f.doc.Type(c);
      } else {
        f.doc.StopUndoChain(&f.view);
      }
    }
    f.doc.StopUndoChain(&f.view);
    const std::wstring final = f.view.text;
    const auto finalMarks = Marks(f.doc);

    int steps = 0;
    while (f.doc.undoPos > 0) {
      int64_t oldTop = f.doc.oldTextTop, newTop = f.doc.newTextTop;
      uint64_t lciTop = f.doc.lciUndoTop;
      std::wstring before = f.view.text;
      f.doc.UndoRedo(&f.view, true);
      if (steps % 7 == 0) {  // undo then redo of the same step restores the tops and the text
        f.doc.UndoRedo(&f.view, false);
        ASSERT_EQ(f.doc.oldTextTop, oldTop);
        ASSERT_EQ(f.doc.newTextTop, newTop);
        ASSERT_EQ(f.doc.lciUndoTop, lciTop);
        ASSERT_EQ(f.view.text, before);
        f.doc.UndoRedo(&f.view, true);
      }
      ++steps;
    }
    EXPECT_EQ(f.view.text, original) << "seed " << seed;
    EXPECT_TRUE(Marks(f.doc).empty()) << "seed " << seed;
    EXPECT_FALSE(f.doc.modified);
    EXPECT_EQ(f.doc.oldTextTop, 0);
    EXPECT_EQ(f.doc.newTextTop, 0);
    EXPECT_EQ(f.doc.RestoreUndo(&f.view), -1);

    while (f.doc.undoPos < f.doc.undoEnd) f.doc.UndoRedo(&f.view, false);
    EXPECT_EQ(f.view.text, final) << "seed " << seed;
    EXPECT_EQ(Marks(f.doc), finalMarks) << "seed " << seed;
    EXPECT_TRUE(f.doc.modified);
  }
}

TEST(UndoPlayback, SaveThenUndoFlipsMarksAndTheSavePointClearsModified) {
  PlaybackFixture f(L"one\ntwo\nthree\n");
  f.doc.Replace(4, 7, L"TWO");       // line 2
  f.doc.Replace(0, 0, L"zero\n");    // a new line 1
  f.doc.Save();
  EXPECT_FALSE(f.doc.modified);
  // Text pasted at a line start marks the new line and the line it ran into.
  EXPECT_EQ(Marks(f.doc), (std::map<uint32_t, bool>{{1, true}, {2, true}, {3, true}}));
  EXPECT_EQ(f.doc.GetNextChangedLine(0).first, false);

  f.doc.Replace(0, 1, L"Z");  // line 1 again, now unsaved
  EXPECT_EQ(Marks(f.doc), (std::map<uint32_t, bool>{{1, false}, {2, true}, {3, true}}));
  f.doc.UndoRedo(&f.view, true);
  EXPECT_FALSE(f.doc.modified) << "back at the save point";
  EXPECT_EQ(Marks(f.doc), (std::map<uint32_t, bool>{{1, true}, {2, true}, {3, true}}));

  f.doc.UndoRedo(&f.view, true);  // the inserted line goes; "one" now differs from the file
  EXPECT_TRUE(f.doc.modified);
  EXPECT_EQ(f.view.text, L"one\nTWO\nthree\n");
  EXPECT_EQ(Marks(f.doc), (std::map<uint32_t, bool>{{1, false}, {2, true}}));
  f.doc.UndoRedo(&f.view, true);  // the saved change of line 2 becomes unsaved
  EXPECT_EQ(Marks(f.doc), (std::map<uint32_t, bool>{{1, false}, {2, false}}));
  EXPECT_EQ(f.doc.GetNextChangedLine(1), std::make_pair(true, 2u));

  f.doc.UndoRedo(&f.view, false);
  EXPECT_EQ(Marks(f.doc), (std::map<uint32_t, bool>{{1, false}, {2, true}}));
  EXPECT_EQ(f.doc.GetNextChangedLine(1), std::make_pair(false, 2u));
  f.doc.UndoRedo(&f.view, false);
  EXPECT_FALSE(f.doc.modified);
  EXPECT_EQ(Marks(f.doc), (std::map<uint32_t, bool>{{1, true}, {2, true}, {3, true}}));
  EXPECT_EQ(f.view.text, L"zero\none\nTWO\nthree\n");
}

TEST(UndoPlayback, SelectionsAndOverwrittenCharacters) {
  {
    PlaybackFixture f(L"hello world");
    f.view.carets[0] = {11, 6};  // "world" selected backwards
    qmxLCITextPositionInfo info = f.view.FillTextPosInfo(6, 11);
    f.doc.SaveUndo(&f.view, UNDO_REPLACE, 6, L"there", 5, &info, true, false, -1, -1, 0, 0);
    f.view.text = L"hello there";
    f.doc.UndoRedo(&f.view, true);
    EXPECT_EQ(f.view.text, L"hello world");
    EXPECT_EQ(f.view.carets[0].anchor, 11);
    EXPECT_EQ(f.view.carets[0].caret, 6) << "former direction";
    EXPECT_EQ(f.view.lastScroll, 6) << "scrolled to the end the direction names";
  }
  {
    PlaybackFixture f(L"abc");
    f.view.insertMode = false;
    f.view.carets[0] = {1, 1};
    f.doc.Type(L'X');
    EXPECT_EQ(f.view.text, L"aXc");
    f.doc.UndoRedo(&f.view, true);
    EXPECT_EQ(f.view.text, L"abc");
    EXPECT_EQ(f.view.carets[0].caret, 1) << "caret back on the typed position";
    EXPECT_EQ(f.view.carets[0].anchor, 1);
  }
  {
    PlaybackFixture f(L"abc");
    f.doc.SaveUndo(&f.view, UNDO_SELECTION, 1, false, true, 2, 0, 0, 0);
    EXPECT_EQ(f.doc.RestoreUndo(&f.view), 1);
    EXPECT_EQ(f.view.calls.back(), "select 2,0");
    EXPECT_EQ(f.doc.RestoreUndo(&f.view), -1);
    EXPECT_EQ(f.view.text, L"abc");
  }
}

// Three carets type one character each inside one group; undo re-creates one caret per caret
// index, each shifted by the size changes of the carets undone after it.
TEST(UndoPlayback, MultiCaretGroupRecreatesCarets) {
  PlaybackFixture f(L"aa\nbb\ncc\n");
  f.doc.SaveUndo(&f.view, UNDO_GROUP_BEGIN, 0, false, true, -1, -1, 0, 0);
  const long long at[] = {1, 5, 9};  // after the first letter of each line, as shifted while typing
  for (int c = 0; c < 3; ++c) {
    f.view.carets.resize(3);
    f.doc.Replace(at[c], at[c], L"X", UNDO_FLAG_MULTI_CARET, c);
  }
  f.doc.SaveUndo(&f.view, UNDO_GROUP_END, 0, false, true, -1, -1, 0, 0);
  EXPECT_EQ(f.view.text, L"aXa\nbXb\ncXc\n");

  f.doc.UndoRedo(&f.view, true);
  EXPECT_EQ(f.view.text, L"aa\nbb\ncc\n");
  EXPECT_EQ(f.view.freezes, 1);
  EXPECT_EQ(f.view.thaws, 1);
  // Entries in undo order: caret 2, caret 1, caret 0; the oldest record's caret (0) is active.
  ASSERT_EQ(f.view.addedCarets.size(), 2u);
  EXPECT_EQ(f.view.calls[f.view.calls.size() - 3], "select 7,7");
  EXPECT_EQ(f.view.calls[f.view.calls.size() - 2], "add 4,4");
  EXPECT_EQ(f.view.calls.back(), "add 1,1 last");

  f.doc.UndoRedo(&f.view, false);
  EXPECT_EQ(f.view.text, L"aXa\nbXb\ncXc\n");
  EXPECT_EQ(f.view.calls.back(), "add " + std::to_string(f.view.addedCarets.back().anchor) + "," +
                                     std::to_string(f.view.addedCarets.back().caret) + " last");
}

TEST(UndoPlayback, HexModeBytesAndHexTyping) {
  PlaybackFixture f(L"0123456789");
  f.view.hexMode = true;
  f.view.carets[0] = {2, 5};
  const uint8_t bytes[] = {'A', 'B', 'C', 'D', 'E', 'F', 'G'};
  f.doc.SaveUndo(&f.view, UNDO_REPLACE, 2, reinterpret_cast<const char*>(bytes), 7, nullptr, true,
                 true, -1, -1, 0, 0);
  f.view.text = L"01ABCDEFG56789";
  EXPECT_EQ(f.doc.Field<int32_t>(0, kOldLength), (3 + 4) / 4 + 2 - 1);
  EXPECT_EQ(f.doc.Field<int32_t>(0, kNewLength), (7 + 4) / 4 + 2 - 1);

  uint8_t caretBlock[32] = {};
  caretBlock[0] = 0xA1;
  caretBlock[8] = 1;    // before: character column
  caretBlock[16] = 0xB2;
  caretBlock[24] = 0;   // after: hex digits
  f.doc.SaveUndo(&f.view, UNDO_TYPING, 4, reinterpret_cast<const char*>(caretBlock), 32, nullptr,
                 false, true, -1, -1, 0, 0);
  EXPECT_EQ(f.doc.Field<int32_t>(68, kKind), UNDO_TYPING);

  f.view.hexMode = false;
  f.doc.UndoRedo(&f.view, true);
  EXPECT_TRUE(f.view.hexMode);
  EXPECT_TRUE(f.view.hexAscii);
  ASSERT_EQ(f.view.hexStates.size(), 1u);
  EXPECT_EQ(f.view.hexStates[0][0], 0xA1);

  f.doc.UndoRedo(&f.view, true);
  EXPECT_EQ(f.view.text, L"0123456789");
  f.doc.UndoRedo(&f.view, false);
  EXPECT_EQ(f.view.text, L"01ABCDEFG56789");
  f.doc.UndoRedo(&f.view, false);
  ASSERT_EQ(f.view.hexStates.size(), 2u);
  EXPECT_EQ(f.view.hexStates[1][0], 0xB2);
  EXPECT_FALSE(f.view.hexAscii);
}

// A long random session never holds more than the trim rule allows: the record buffer stays at
// its cap, the text stores at the texts of the kept records plus slack, and the change-mark data
// at one entry per kept record.
TEST(UndoPlayback, MemoryStaysBoundedOverALongSession) {
  std::mt19937 rng(7);
  PlaybackFixture f(std::wstring(3000, L'x') + L"\n" + std::wstring(3000, L'y'));
  size_t peakRecords = 0, peakInfos = 0;
  int64_t peakStore = 0;
  for (int i = 0; i < 60000; ++i) {
    long long size = (long long)f.view.text.size();
    long long s = (long long)(rng() % (size - 10));
    if (rng() % 50 == 0) {
      f.doc.UndoRedo(&f.view, true);
      continue;
    }
    f.doc.Replace(s, s + (long long)(rng() % 4), RandomText(rng, 4));
    peakRecords = std::max(peakRecords, f.doc.undoRecords.size());
    peakInfos = std::max(peakInfos, f.doc.lciUndoInfos.size());
    int64_t slackOld = int64_t(f.doc.oldTextStore.size()) - f.doc.oldTextTop;
    int64_t slackNew = int64_t(f.doc.newTextStore.size()) - f.doc.newTextTop;
    peakStore = std::max({peakStore, slackOld, slackNew});
    if (i % 500 == 0) {
      size_t records = f.doc.RecordStarts().size();
      ASSERT_LE(f.doc.lciUndoInfos.size(), records);
      ASSERT_LE(f.doc.oldTextTop, int64_t(records) * 6);
    }
  }
  EXPECT_EQ(peakRecords, 819200u);
  EXPECT_LE(peakInfos, 819200u / 68);
  EXPECT_LE(peakStore, 20000 + 20001);
  EXPECT_LT(f.doc.UndoMemoryUsage(), 819200u + 2 * 4 * (12100 * 6 + 40001) + 12100u * 80);
}

}  // namespace
