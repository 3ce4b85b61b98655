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

namespace {

// A text of n characters: mostly ASCII letters and line ends, with Latin-1 letters, a NUL and
// 0xFF mixed in, and `odd` (a character at or above 256) put at the given places.
std::wstring TextOf(size_t n, wchar_t odd = 0, std::vector<size_t> at = {}) {
  std::wstring s(n, L'a');
  for (size_t i = 0; i < n; ++i) s[i] = wchar_t(L'a' + i % 23);
  for (size_t i = 7; i < n; i += 41) s[i] = L'\n';
  for (size_t i = 11; i < n; i += 97) s[i] = wchar_t(0xE9);
  if (n > 30) s[30] = 0, s[n / 2] = wchar_t(0xFF);
  for (size_t i : at)
    if (i < n) s[i] = odd;
  return s;
}

}  // namespace

// Long texts whose characters are all below 256 are kept at a byte a character; any other
// character keeps the whole text wide. Each case replaces a text by another and is played back
// beside a document keeping every text wide: after each undo and redo both show the same text
// and the same marks, and the stores' tops move by the units each form takes.
TEST(UndoPlayback, TextsKeptAsBytesPlayBackAsTheWideForm) {
  const size_t big = 1000003;  // several blocks of the character test, not a multiple of 4
  const struct {
    const char* name;
    std::wstring old, with;
    bool oldBytes, newBytes;
  } cases[] = {
      {"ASCII and Latin-1, both long", TextOf(200), TextOf(300), true, true},
      {"one character under the least length", TextOf(63), TextOf(63), false, false},
      {"exactly the least length", TextOf(64), TextOf(64), true, true},
      {"lengths around the unit rounding", TextOf(65), TextOf(66), true, true},
      {"and one more", TextOf(67), TextOf(68), true, true},
      {"a character past Latin-1 at the start", TextOf(500, 0x100, {0}), TextOf(500), false, true},
      {"in the middle", TextOf(500), TextOf(500, 0x416, {250}), true, false},
      {"at the end", TextOf(500, 0x20AC, {499}), TextOf(500, 0x20AC, {499}), false, false},
      {"a pair of surrogate units", TextOf(90, 0xD83D, {40}) + wchar_t(0xDE00), TextOf(90), false, true},
      {"characters past U+FFFF", TextOf(90, 0x1F600, {3, 80}), TextOf(90, 0x10FFFF, {89}), false, false},
      {"a value past the last character", TextOf(90, wchar_t(0x110000), {5}), TextOf(90), false, true},
      {"nothing replaced: an insertion", L"", TextOf(129), false, true},
      {"nothing inserted: a deletion", TextOf(129), L"", true, false},
      {"large texts", TextOf(big), TextOf(big + 1, 0x100, {big}), true, false},
      // The texts are narrowed a stretch of 4096 characters at a time, eight at a time within it.
      {"past Latin-1 last in the first stretch", TextOf(9001, 0x100, {4095}), TextOf(8200), false, true},
      {"first in the second stretch", TextOf(9001), TextOf(9001, 0x100, {4096}), true, false},
      {"in the last characters after the eights", TextOf(4103, 0x100, {4102}), TextOf(4101, 0x416, {4097}), false,
       false},
      {"lengths of whole stretches and one past", TextOf(8192), TextOf(4097), true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring original = L"head\n" + c.old + L"\ntail";
    const std::wstring edited = L"head\n" + c.with + L"\ntail";
    PlaybackFixture bytes(original), wide(original);
    wide.doc.bytesTextMin = INT64_MAX;
    for (PlaybackFixture* f : {&bytes, &wide}) {
      f->doc.Replace(5, 5 + (long long)c.old.size(), c.with);
      f->view.carets[0] = {2, 2};
      f->doc.Type(L'Z');  // a small record after it, kept wide
    }
    ASSERT_EQ(bytes.view.text, wide.view.text);
    EXPECT_EQ(bytes.doc.Field<uint8_t>(0, kTextForms),
              (c.oldBytes ? kOldTextBytes : 0) | (c.newBytes ? kNewTextBytes : 0));
    EXPECT_EQ(wide.doc.Field<uint8_t>(0, kTextForms), 0);
    auto units = [](const std::wstring& t, bool asBytes) -> int64_t {
      return t.empty() ? 0 : asBytes ? 1 + BytesTextUnits(int64_t(t.size())) : int64_t(t.size()) + 1;
    };
    EXPECT_EQ(bytes.doc.oldTextTop, units(c.old, c.oldBytes));
    EXPECT_EQ(bytes.doc.newTextTop, units(c.with, c.newBytes) + 2);
    if (c.newBytes) {
      const uint8_t* stored = reinterpret_cast<const uint8_t*>(bytes.doc.newTextStore.data() + 1);
      for (size_t i = c.with.size(); i < size_t(BytesTextUnits(int64_t(c.with.size()))) * 4; ++i)
        EXPECT_EQ(stored[i], 0) << "the bytes past the last character read zero";
      std::vector<wchar_t> widened;
      long long len = 0;
      const wchar_t* t = FakeDocument::StoredText(bytes.doc.newTextStore, 0, bytes.doc.Field<int32_t>(0, kNewLength),
                                                  true, widened, len);
      EXPECT_EQ(std::wstring(t, size_t(len)), c.with);
    }

    const std::wstring typed = bytes.view.text;
    const std::wstring steps[] = {edited, original, edited, typed, edited, original};
    const bool undo[] = {true, true, false, false, true, true};
    for (size_t k = 0; k < std::size(steps); ++k) {
      bytes.doc.UndoRedo(&bytes.view, undo[k]);
      wide.doc.UndoRedo(&wide.view, undo[k]);
      ASSERT_EQ(bytes.view.text, steps[k]) << "step " << k;
      ASSERT_EQ(wide.view.text, steps[k]) << "step " << k;
      EXPECT_EQ(Marks(bytes.doc), Marks(wide.doc)) << "step " << k;
      EXPECT_EQ(bytes.view.carets[0].anchor, wide.view.carets[0].anchor) << "step " << k;
      EXPECT_EQ(bytes.view.carets[0].caret, wide.view.carets[0].caret) << "step " << k;
    }
    EXPECT_EQ(bytes.doc.oldTextTop, 0);
    EXPECT_EQ(bytes.doc.newTextTop, 0);
    EXPECT_TRUE(bytes.doc.messages.empty());
  }
}

// The stores' room above their tops is never cleared and may hold anything: the texts of
// records undone and then dropped for a new edit, or whatever the room held before. Each text is
// written whole where it is put, so a shorter text over a longer one that was dropped, or over
// planted bytes, plays back as itself, in both forms, and the bytes past a narrowed text's last
// character read zero.
TEST(UndoPlayback, TextsPutOverDroppedRecordsAndUnsetRoomPlayBackExactly) {
  const struct {
    const char* name;
    std::wstring first, second;  // the first is undone and dropped for the second
  } cases[] = {
      {"bytes over longer bytes", TextOf(701), TextOf(65)},
      {"bytes over bytes, lengths one apart", TextOf(70), TextOf(69)},
      {"wide over longer bytes", TextOf(900), TextOf(80, 0x416, {3})},
      {"bytes over longer wide", TextOf(900, 0x20AC, {899}), TextOf(66)},
      {"wide over longer wide", TextOf(300, 0x100, {0}), TextOf(10)},
      {"short wide over long bytes", TextOf(5000), TextOf(3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::wstring original = L"head\n" + TextOf(200) + L"\ntail";
    PlaybackFixture f(original);
    auto plant = [&f] {
      for (auto* store : {&f.doc.oldTextStore, &f.doc.newTextStore})
        for (size_t i = size_t(store == &f.doc.oldTextStore ? f.doc.oldTextTop : f.doc.newTextTop);
             i < store->size(); ++i)
          (*store)[i] = wchar_t(0x5A5A5A5A);
    };
    plant();
    f.doc.Replace(5, 205, c.first);
    const std::wstring firstText = f.view.text;
    f.doc.UndoRedo(&f.view, true);
    ASSERT_EQ(f.view.text, original);
    // The undone record's texts stay above the tops, for a redo, until the next edit drops them.
    f.doc.Replace(5, 205, c.second);
    const std::wstring secondText = f.view.text;
    ASSERT_NE(secondText, firstText);
    EXPECT_EQ(f.doc.undoEnd, f.doc.undoPos) << "the first record is dropped";
    const uint8_t forms = f.doc.Field<uint8_t>(0, kTextForms);
    if (forms & kNewTextBytes) {
      const uint8_t* stored = reinterpret_cast<const uint8_t*>(f.doc.newTextStore.data() + 1);
      for (size_t i = c.second.size(); i < size_t(BytesTextUnits(int64_t(c.second.size()))) * 4; ++i)
        EXPECT_EQ(stored[i], 0) << "the bytes past the last character read zero";
    } else {
      EXPECT_EQ(f.doc.newTextStore[c.second.size()], L'\0');
    }
    plant();  // nothing above the tops is a record's now
    const std::wstring steps[] = {original, secondText, original, secondText};
    const bool undo[] = {true, false, true, false};
    for (size_t k = 0; k < std::size(steps); ++k) {
      f.doc.UndoRedo(&f.view, undo[k]);
      ASSERT_EQ(f.view.text, steps[k]) << "step " << k;
    }
    EXPECT_TRUE(f.doc.messages.empty());
  }
}

// The length limit of a record's texts counts characters in both forms: a text kept as bytes
// that is longer than the limit gives the history up as a wide one does.
TEST(UndoPlayback, TextsKeptAsBytesMeetTheRecordLimitByTheirCharacters) {
  const struct {
    size_t chars;
    int64_t limit;
    bool stored;
  } cases[] = {{100, 100, true}, {101, 100, false}, {64, 64, true}, {65, 64, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chars);
    PlaybackFixture f(L"x");
    f.doc.Replace(0, 1, L"y");
    f.doc.recordUnitsMax = c.limit;
    f.doc.Replace(0, 0, TextOf(c.chars));
    if (c.stored) {
      EXPECT_TRUE(f.doc.messages.empty());
      EXPECT_EQ(f.doc.Field<uint8_t>(68, kTextForms), kNewTextBytes);
      f.doc.UndoRedo(&f.view, true);
      EXPECT_EQ(f.view.text, L"y");
      f.doc.UndoRedo(&f.view, false);
      EXPECT_EQ(f.view.text, TextOf(c.chars) + L"y");
    } else {
      ASSERT_EQ(f.doc.messages.size(), 1u);
      EXPECT_EQ(f.doc.undoEnd, 0) << "the history is reset";
    }
  }
}

// Random sessions of short edits with every text of one character or more kept as bytes where
// it can be, beside the same session kept wide: every step of undo and redo, also after the
// history's front was trimmed, shows the same text and marks in both.
TEST(UndoPlayback, RandomSessionsWithTextsKeptAsBytesStepAsTheWideForm) {
  static const wchar_t chars[] = L"ab \n\u00e9x\n\u0416\U0001F600\u00ff";
  for (unsigned seed = 1; seed <= 4; ++seed) {
    const std::wstring original = L"first line\nsecond\n\nthird line here\nlast";
    PlaybackFixture bytes(original), wide(original);
    bytes.doc.bytesTextMin = 1;
    wide.doc.bytesTextMin = INT64_MAX;
    std::mt19937 rng(seed);
    for (int i = 0; i < 13000; ++i) {
      const long long size = (long long)bytes.view.text.size();
      const long long s = size ? (long long)(rng() % (size + 1)) : 0;
      const long long e = std::min(size, s + (long long)(rng() % 9));
      std::wstring with;
      for (int n = int(rng() % 9); n > 0; --n) with += chars[rng() % (std::size(chars) - 1)];
      if (s == e && with.empty()) with = L"q";
      bytes.doc.Replace(s, e, with);
      wide.doc.Replace(s, e, with);
      if (rng() % 5 == 0) {  // a step back now and then, then on with a new edit
        bytes.doc.UndoRedo(&bytes.view, true);
        wide.doc.UndoRedo(&wide.view, true);
      }
      ASSERT_EQ(bytes.view.text, wide.view.text) << "seed " << seed << " edit " << i;
    }
    ASSERT_GT(bytes.doc.oldTextTop, 0);
    for (bool undo : {true, false}) {
      int steps = 0;
      while (undo ? bytes.doc.undoPos > 0 : bytes.doc.undoPos < bytes.doc.undoEnd) {
        bytes.doc.UndoRedo(&bytes.view, undo);
        wide.doc.UndoRedo(&wide.view, undo);
        ASSERT_EQ(bytes.view.text, wide.view.text) << "seed " << seed << " step " << steps;
        ++steps;
      }
      EXPECT_EQ(wide.doc.undoPos, bytes.doc.undoPos);
      EXPECT_EQ(Marks(bytes.doc), Marks(wide.doc));
    }
  }
}
