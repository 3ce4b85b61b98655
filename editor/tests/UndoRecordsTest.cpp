// Recording edits: record layout, lazy groups, typing chains, trimming and clearing.
#include <gtest/gtest.h>

#include <cwchar>
#include <iterator>

#include "UndoFakes.h"

using namespace qmUndoRecord;

namespace {

struct RecordsFixture {
  FakeView view;
  FakeDocument doc{&view};
  explicit RecordsFixture(const std::wstring& text = L"alpha\nbeta\ngamma\n") { view.text = text; }
};

TEST(UndoRecords, HeadLayoutBackLinksAndTexts) {
  RecordsFixture f;
  f.view.carets[0] = {6, 10};  // "beta" selected, caret after the anchor
  qmxLCITextPositionInfo info = f.view.FillTextPosInfo(6, 10);
  f.doc.SaveUndo(&f.view, UNDO_CUT, 6, static_cast<const wchar_t*>(nullptr), 0, &info, true, true,
                 -1, -1, UNDO_FLAG_MULTI_CARET, 0);
  f.doc.SaveUndo(&f.view, UNDO_SELECTION, 3, true, true, 2, 9, 0, 0);
  f.doc.SaveUndo(&f.view, UNDO_SELECTION, 3, true, true, -1, 9, 0, 0);  // no range: nothing
  f.doc.SaveUndo(&f.view, UNDO_CMD(9), 3, true, true, -1, -1, 0, 0);   // unknown kind: nothing

  ASSERT_EQ(f.doc.RecordStarts(), (std::vector<int64_t>{0, 68}));
  EXPECT_EQ(f.doc.undoEnd, 68 + 116);
  EXPECT_EQ(f.doc.undoPos, f.doc.undoEnd);
  EXPECT_EQ(f.doc.Field<int32_t>(0, kKind), UNDO_REPLACE) << "cuts are stored as replacements";
  EXPECT_EQ(f.doc.Field<int32_t>(0, kLength), 68);
  EXPECT_EQ(f.doc.Field<int32_t>(0, kBackLink), 0);
  EXPECT_EQ(f.doc.Field<uint8_t>(0, kHasLineInfo), 1);
  EXPECT_EQ(f.doc.Field<int64_t>(0, kPosition), 6);
  EXPECT_EQ(f.doc.Field<int64_t>(0, kSelEnd), 10);
  EXPECT_EQ(f.doc.Field<int32_t>(0, kOldLength), 4);
  EXPECT_EQ(f.doc.Field<int32_t>(0, kNewLength), 0);
  EXPECT_EQ(f.doc.Field<uint8_t>(0, kSelActive), 1);
  EXPECT_EQ(f.doc.Field<uint8_t>(0, kSelDir), 1);
  EXPECT_EQ(f.doc.Field<uint32_t>(0, kFlags), UNDO_FLAG_MULTI_CARET);
  EXPECT_EQ(std::wstring(&f.doc.oldTextStore[0]), L"beta");
  EXPECT_EQ(f.doc.oldTextTop, 5) << "text and terminator";

  EXPECT_EQ(f.doc.Field<int32_t>(68, kLength), 116);
  EXPECT_EQ(f.doc.Field<int32_t>(68, kBackLink), 68);
  EXPECT_EQ(f.doc.Field<uint8_t>(68, kSelValid), 1);
  EXPECT_EQ(f.doc.Field<int64_t>(68, kSelAnchor), 2);
  EXPECT_EQ(f.doc.Field<int64_t>(68, kSelCaret), 9);
  EXPECT_EQ(f.doc.Field<int32_t>(68 + 116, kBackLink), 116) << "back-link slot after the last";
  EXPECT_EQ(f.doc.Field<uint32_t>(68, kStamp), 1u) << "the edit with line info advanced the stamp";
  EXPECT_TRUE(f.doc.modified);
}

TEST(UndoRecords, LazyGroups) {
  RecordsFixture f;
  f.doc.SaveUndo(&f.view, UNDO_GROUP_BEGIN, 0, false, true, -1, -1, 0, 0);
  f.doc.SaveUndo(&f.view, UNDO_GROUP_END, 0, false, true, -1, -1, 0, 0);
  EXPECT_EQ(f.doc.undoEnd, 0) << "an empty group leaves no trace";
  EXPECT_FALSE(f.doc.modified);

  f.doc.SaveUndo(&f.view, UNDO_GROUP_BEGIN, 0, false, true, -1, -1, 0, 0);
  f.doc.Replace(0, 5, L"ALPHA");
  f.doc.SaveUndo(&f.view, UNDO_GROUP_END, 0, false, true, -1, -1, 0, 0);
  f.doc.SaveUndo(&f.view, UNDO_GROUP_END, 0, false, true, -1, -1, 0, 0);  // not in a group
  EXPECT_EQ(f.doc.Kinds(), (std::vector<int32_t>{6, 4, 7}));

  // Nested: two begins, the outer written when the inner is requested.
  f.doc.SaveUndo(&f.view, UNDO_GROUP_BEGIN, 0, false, true, -1, -1, 0, 0);
  f.doc.SaveUndo(&f.view, UNDO_GROUP_BEGIN, 0, false, true, -1, -1, 0, 0);
  f.doc.Replace(0, 1, L"a");
  f.doc.SaveUndo(&f.view, UNDO_GROUP_END, 0, false, true, -1, -1, 0, 0);
  f.doc.SaveUndo(&f.view, UNDO_GROUP_END, 0, false, true, -1, -1, 0, 0);
  EXPECT_EQ(f.doc.Kinds(), (std::vector<int32_t>{6, 4, 7, 6, 6, 4, 7, 7}));
  EXPECT_FALSE(f.doc.inGroup);
}

TEST(UndoRecords, TypingChainsWithGroupedUndo) {
  RecordsFixture f(L"");
  f.doc.groupedUndo = true;
  for (wchar_t c : std::wstring(L"ab cd")) f.doc.Type(c);
  // Requests of other code are ignored while a chain is open.
  f.doc.SaveUndo(&f.view, UNDO_GROUP_BEGIN, 0, false, true, -1, -1, 0, 0);
  f.doc.SaveUndo(&f.view, UNDO_GROUP_END, 0, false, true, -1, -1, 0, 0);
  EXPECT_TRUE(f.doc.chainActive);
  uint32_t stamp = f.doc.changeStamp;
  f.doc.Type(L'\t');  // a control character ends the chain, then is typed on its own
  EXPECT_EQ(f.doc.changeStamp, stamp + 2) << "closing the chain, then the tab's own record";
  EXPECT_EQ(f.doc.Kinds(), (std::vector<int32_t>{6, 4, 4, 4, 7, 6, 4, 4, 7, 4}));
  EXPECT_EQ(f.view.text, L"ab cd\t");

  // One undo takes back a whole chain.
  f.doc.UndoRedo(&f.view, true);
  f.doc.UndoRedo(&f.view, true);
  EXPECT_EQ(f.view.text, L"ab ");
  f.doc.UndoRedo(&f.view, true);
  EXPECT_EQ(f.view.text, L"");
}

TEST(UndoRecords, NewEditDropsRedoTailAndForgetsSavedPosition) {
  RecordsFixture f;
  f.doc.Replace(0, 1, L"A");
  f.doc.Replace(1, 2, L"L");
  f.doc.Save();
  f.doc.UndoRedo(&f.view, true);
  f.doc.UndoRedo(&f.view, true);
  EXPECT_EQ(f.doc.savedUndoPos, 136);
  size_t infos = f.doc.lciUndoInfos.size();
  f.doc.Replace(4, 5, L"X");
  EXPECT_EQ(f.doc.RecordStarts().size(), 1u);
  EXPECT_EQ(f.doc.savedUndoPos, -1) << "the saved state lay among the dropped records";
  EXPECT_EQ(f.doc.lciUndoInfos.size(), 1u) << "was " << infos;
  EXPECT_EQ(f.doc.newTextTop, 2);
  EXPECT_EQ(f.doc.EditRedo(&f.view), -1);

  // A dropped control character still discards the redo tail.
  f.doc.UndoRedo(&f.view, true);
  EXPECT_EQ(f.doc.undoEnd, 68);
  f.doc.Type(wchar_t(7));
  EXPECT_EQ(f.doc.undoEnd, 0);
  f.doc.allowLowAscii = true;
  f.doc.Type(wchar_t(7));
  EXPECT_EQ(f.doc.undoEnd, 68);
}

TEST(UndoRecords, OverwriteModeKeepsTheOverwrittenCharacter) {
  struct Case {
    long long caret;
    wchar_t typed;
    std::wstring old;
  } cases[] = {{1, L'X', L"l"}, {5, L'X', L""} /* line end */, {0, L'\n', L""}, {17, L'X', L""}};
  for (const auto& c : cases) {
    RecordsFixture f;
    f.view.insertMode = false;
    f.view.carets[0] = {c.caret, c.caret};
    f.doc.Type(c.typed);
    EXPECT_EQ(f.doc.Field<int32_t>(0, kOldLength), (int32_t)c.old.size()) << c.caret;
    if (!c.old.empty()) {
      EXPECT_EQ(std::wstring(&f.doc.oldTextStore[0]), c.old);
    }
  }
}

// A record's texts are counted in its 32-bit length fields: a text longer than they hold (a
// selection of over 8 GiB replaced) gives the history up with the memory message, never a record
// with a cut length whose undo would lose the text. The limit is lowered to reach the edge here.
TEST(UndoRecords, TextsLongerThanTheLengthFieldsGiveTheHistoryUp) {
  const struct {
    const char* name;
    UNDO_CMD cmd;
    long long selStart, selEnd;  // the selection replaced (its text is the record's old text)
    const wchar_t* typed;        // the new text
    int64_t limit;
    bool stored;
  } cases[] = {
      {"old text exactly at the limit", UNDO_CUT, 6, 10, L"", 4, true},
      {"old text one past the limit", UNDO_CUT, 6, 10, L"", 3, false},
      {"new text exactly at the limit", UNDO_EDIT, 6, 6, L"wxyz", 4, true},
      {"new text one past the limit", UNDO_EDIT, 6, 6, L"vwxyz", 4, false},
      {"both texts, the old one past the limit", UNDO_EDIT, 0, 10, L"ab", 9, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordsFixture f;
    f.doc.Replace(0, 1, L"A");  // an earlier record, dropped when the history is given up
    f.doc.recordUnitsMax = c.limit;
    f.view.carets[0] = {c.selStart, c.selEnd};
    const int64_t len = int64_t(std::wcslen(c.typed));
    f.doc.SaveUndo(&f.view, c.cmd, c.selStart, len ? c.typed : static_cast<const wchar_t*>(nullptr), len,
                   nullptr, true, true, -1, -1, 0, 0);
    if (c.stored) {
      EXPECT_TRUE(f.doc.messages.empty());
      ASSERT_EQ(f.doc.RecordStarts().size(), 2u);
      const int64_t at = f.doc.RecordStarts()[1];
      EXPECT_EQ(f.doc.Field<int32_t>(at, kOldLength), int32_t(c.selEnd - c.selStart));
      EXPECT_EQ(f.doc.Field<int32_t>(at, kNewLength), int32_t(len));
      continue;
    }
    ASSERT_EQ(f.doc.messages.size(), 1u);
    EXPECT_EQ(f.doc.messages[0], qmDocumentUndo::kUndoMemoryMessage);
    EXPECT_EQ(f.doc.undoEnd, 0) << "the history is reset";
    EXPECT_EQ(f.doc.oldTextTop, 0);
    EXPECT_EQ(f.doc.newTextTop, 0);
  }
}

TEST(UndoRecords, FailuresResetTheHistoryWithTheMessage) {
  {
    RecordsFixture f;
    f.doc.Replace(0, 1, L"A");
    f.view.failTextReads = true;
    f.view.carets[0] = {2, 4};
    f.doc.SaveUndo(&f.view, UNDO_CUT, 2, false, true, -1, -1, 0, 0);
    ASSERT_EQ(f.doc.messages.size(), 1u);
    EXPECT_EQ(f.doc.messages[0], qmDocumentUndo::kUndoMemoryMessage);
    EXPECT_EQ(f.doc.undoEnd, 0);
    EXPECT_TRUE(f.doc.modified);
    EXPECT_TRUE(f.doc.LCIChunks().empty());
  }
  {
    RecordsFixture f;
    const char utf8[] = "\xC3\xA9t\xC3\xA9";  // "été"
    f.doc.SaveUndo(&f.view, UNDO_EDIT, 0, utf8, 5, nullptr, false, true, -1, -1, 0, 0);
    EXPECT_EQ(std::wstring(&f.doc.newTextStore[0]), L"\u00e9t\u00e9");
    EXPECT_EQ(f.doc.Field<int32_t>(0, kNewLength), 3);
    f.doc.failConversion = true;
    f.doc.SaveUndo(&f.view, UNDO_EDIT, 0, utf8, 5, nullptr, false, true, -1, -1, 0, 0);
    EXPECT_EQ(f.doc.messages.size(), 1u);
    EXPECT_EQ(f.doc.undoEnd, 0);
  }
}

TEST(UndoRecords, ClearKeepsOrDropsMarks) {
  RecordsFixture f;
  f.doc.Replace(0, 1, L"A");
  f.doc.ClearUndo(false);
  EXPECT_EQ(f.doc.undoEnd, 0);
  EXPECT_FALSE(f.doc.LCIChunks().empty());
  EXPECT_EQ(f.doc.savedUndoPos, -1) << "modified document: no position matches the file";
  f.doc.ClearUndo(true);
  EXPECT_TRUE(f.doc.LCIChunks().empty());
  EXPECT_EQ(f.doc.changeStamp, 0u);
  EXPECT_TRUE(f.doc.lciUndoInfos.empty());
}

// Fills the history to the cap: the next record drops the records before offset 204,800.
TEST(UndoRecords, FullBufferDropsTheOldestQuarterWithTheirData) {
  RecordsFixture f(std::wstring(2000, L'x'));
  f.doc.Save();
  int edits = 0;
  while (f.doc.undoEnd + 68 + 20 <= 819200) {
    f.doc.Replace(edits % 1000, edits % 1000 + 1, L"y");
    ++edits;
  }
  ASSERT_EQ(f.doc.lciUndoInfos.size(), size_t(edits));
  int64_t before = f.doc.undoEnd;
  f.doc.Replace(5, 6, L"z");
  int64_t dropped = (204800 / 68 + 1) * 68;  // the record straddling 204,800 stays
  EXPECT_EQ(f.doc.undoEnd, before - (dropped - 68) + 68);
  EXPECT_EQ(f.doc.Field<int32_t>(0, kBackLink), 0);
  EXPECT_EQ(f.doc.savedUndoPos, -1);
  EXPECT_EQ(f.doc.lciUndoInfos.size(), size_t(f.doc.undoEnd / 68)) << "trimmed data is freed";
  EXPECT_EQ(f.doc.lciUndoTop, f.doc.lciUndoInfos.size());
  EXPECT_EQ(f.doc.oldTextTop, f.doc.undoEnd / 68 * 2);
  EXPECT_EQ(f.doc.undoRecords.size(), 819200u);

  // Undo everything that is left: the text is not the saved one, so it stays modified.
  while (f.doc.undoPos > 0) f.doc.UndoRedo(&f.view, true);
  EXPECT_TRUE(f.doc.modified);
}

}  // namespace

namespace {

// Texts around and well past the size from which the stores take large room (4 MiB, a million
// wide characters), one after another: each is stored whole behind the ones before, with its
// terminator. The room above the top is left unset (what is put there is written whole: see
// the playback tests).
TEST(UndoRecords, LargeTextsGrowTheStoresIntact) {
  RecordsFixture f;
  f.doc.bytesTextMin = INT64_MAX;  // the wide form; the byte form is read back in the playback tests
  const long long sizes[] = {10, 1000000, 1048576, 3000000, 5, 2500000};
  std::vector<std::wstring> texts;
  for (size_t k = 0; k < std::size(sizes); ++k) {
    std::wstring text(size_t(sizes[k]), L'a');
    for (size_t i = 0; i < text.size(); i += 4093) text[i] = wchar_t(L'b' + (k + i) % 20);
    text.back() = wchar_t(L'A' + k);
    texts.push_back(text);
    f.doc.SaveUndo(&f.view, UNDO_EDIT, 0, text.c_str(), (long long)text.size(), nullptr, false, true, -1, -1, 0, 0);
  }
  int64_t at = 0;
  for (size_t k = 0; k < texts.size(); ++k) {
    SCOPED_TRACE(k);
    ASSERT_LE(at + int64_t(texts[k].size()) + 1, int64_t(f.doc.newTextStore.size()));
    EXPECT_TRUE(std::wmemcmp(&f.doc.newTextStore[size_t(at)], texts[k].data(), texts[k].size()) == 0);
    EXPECT_EQ(f.doc.newTextStore[size_t(at) + texts[k].size()], L'\0');
    at += int64_t(texts[k].size()) + 1;
  }
  EXPECT_EQ(f.doc.newTextTop, at);
}

}  // namespace
