// Collecting an in-file replace-all run into one multi-replace record: the block layout, shared
// payloads, wide texts, empty runs, abandonment after a failure and the record length limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "UndoFakes.h"
#include "qmMultiReplaceBlock.h"
#include "qmUndoMemory.h"

using namespace qmMultiReplace;

namespace {

struct CollectFixture {
  FakeView view;
  FakeDocument doc{&view};
  CollectFixture() { view.text = L"abc abc abc\nabc\n"; }

  // The entries of the block collected so far, up to and including the closing entry.
  std::vector<Entry> Entries() const {
    std::vector<Entry> out;
    const uint8_t* b = doc.multiReplaceBlock.data();
    long long size = (long long)doc.multiReplaceBlock.size();
    long long at = qmUndoRecord::Get<int32_t>(b, kFirstEntry);
    for (;;) {
      Entry e;
      EXPECT_TRUE(e.Read(b, size, at)) << "entry at " << at;
      out.push_back(e);
      if (e.Closing() || e.length <= 0) break;
      at += e.length;
    }
    return out;
  }
  std::string Text(long long at, int len) const {
    return std::string(reinterpret_cast<const char*>(doc.multiReplaceBlock.data()) + at, size_t(len));
  }
};

TEST(MultiUndoCollect, BlockLayoutAndSharedPayloads) {
  CollectFixture f;
  const uint32_t stampBefore = f.doc.changeStamp;
  f.doc.StartOrStopMultiUndo(&f.view, 0, true, -1, false, 0);
  EXPECT_EQ(f.doc.changeStamp, stampBefore + 1) << "the run gets a stamp of its own";
  EXPECT_EQ(f.doc.multiReplaceLen, 0);

  // 10,000 equal replacements store their texts once; every further entry costs 40 bytes.
  const int kCount = 10000;
  for (int i = 0; i < kCount; ++i)
    ASSERT_TRUE(f.doc.MultiSaveUndo(&f.view, 100 + 5LL * i, 3, 5, "abc", "XYZZY", false, nullptr));
  EXPECT_EQ(f.doc.multiReplaceLen, kBlockHeadSize + (kEntrySize + 8) + (kCount - 1) * kEntrySize);

  const uint8_t* b = f.doc.multiReplaceBlock.data();
  EXPECT_EQ(qmUndoRecord::Get<int32_t>(b, kFirstEntry), 40);
  EXPECT_EQ(qmUndoRecord::Get<int64_t>(b, kHeadMinusOne), -1);
  EXPECT_EQ(qmUndoRecord::Get<uint32_t>(b, kHeadStamp), f.doc.changeStamp);

  std::vector<Entry> entries = f.Entries();
  ASSERT_EQ(entries.size(), size_t(kCount + 1));
  EXPECT_EQ(entries[0].payload, 80);
  EXPECT_EQ(f.Text(entries[0].OldAt(), 3), "abc");
  EXPECT_EQ(f.Text(entries[0].NewAt(), 5), "XYZZY");
  for (int i = 1; i < kCount; ++i) {
    ASSERT_EQ(entries[size_t(i)].length, kEntrySize) << i;
    ASSERT_EQ(entries[size_t(i)].payload, 80) << i;
    ASSERT_EQ(entries[size_t(i)].pos, 100 + 5LL * i) << i;
  }
  const Entry& closing = entries.back();
  EXPECT_EQ(closing.pos, 100 + 5LL * (kCount - 1));
  EXPECT_EQ(closing.payload, 80);

  // Every replacement shifted the view's positions by its size change, where the text stands
  // after the replacements before it (seven of them, two bytes longer each).
  ASSERT_EQ(f.view.posDeltas.size(), size_t(kCount));
  EXPECT_EQ(f.view.posDeltas[7], std::make_pair(149LL, 2LL));

  // A different text stores its own payload again; the next equal one shares it.
  ASSERT_TRUE(f.doc.MultiSaveUndo(&f.view, 900000, 3, 0, "xyz", nullptr, false, nullptr));
  ASSERT_TRUE(f.doc.MultiSaveUndo(&f.view, 900005, 3, 0, "xyz", nullptr, false, nullptr));
  entries = f.Entries();
  const Entry& own = entries[size_t(kCount)];
  const Entry& reuse = entries[size_t(kCount + 1)];
  EXPECT_EQ(own.length, kEntrySize + 3);
  EXPECT_EQ(reuse.payload, own.payload);
  EXPECT_EQ(reuse.length, kEntrySize);

  // Stop: one record whose text is the block with its closing entry.
  const long long used = f.doc.multiReplaceLen;
  std::vector<uint8_t> block(f.doc.multiReplaceBlock.begin(),
                             f.doc.multiReplaceBlock.begin() + used + kEntrySize);
  f.doc.StartOrStopMultiUndo(&f.view, 77, false, -1, true, UNDO_FLAG_RELOAD_FILE_STATE);
  ASSERT_EQ(f.doc.Kinds(), (std::vector<int32_t>{UNDO_MULTI_REPLACE}));
  EXPECT_EQ(f.doc.Field<int32_t>(0, qmUndoRecord::kNewLength), (used + 45) / 4 + 1);
  EXPECT_EQ(f.doc.Field<uint32_t>(0, qmUndoRecord::kFlags), UNDO_FLAG_RELOAD_FILE_STATE);
  EXPECT_EQ(f.doc.Field<int64_t>(0, qmUndoRecord::kPosition), -1);
  const uint8_t* stored = reinterpret_cast<const uint8_t*>(f.doc.newTextStore.data());
  EXPECT_EQ(qmUndoRecord::Get<int64_t>(stored, kRangeStart), 77);
  EXPECT_EQ(std::memcmp(stored + 8 + 8, block.data() + 16, size_t(used + kEntrySize - 16)), 0);
  EXPECT_EQ(f.doc.multiReplaceLen, 0);
  EXPECT_EQ(f.doc.multiReplaceBlock.capacity(), 0u) << "the stored block is still held beside the history";
  EXPECT_TRUE(f.doc.modified);
  EXPECT_EQ(f.view.findReleases, 0) << "find targets were asked to be kept";
}

TEST(MultiUndoCollect, WideTextsAreStoredInTheFileEncoding) {
  CollectFixture f;
  f.doc.StartOrStopMultiUndo(&f.view, 0, true, -1, false, 0);
  const std::wstring oldText = L"\u00e9t\u00e9", newText = L"summer \u2600";
  ASSERT_TRUE(f.doc.MultiSaveUndo(&f.view, 10, int(oldText.size() * 4), int(newText.size() * 4),
                                  reinterpret_cast<const char*>(oldText.data()),
                                  reinterpret_cast<const char*>(newText.data()), true, nullptr));
  std::vector<Entry> entries = f.Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].oldLen, 5);
  EXPECT_EQ(entries[0].newLen, 10);
  EXPECT_EQ(f.Text(entries[0].OldAt(), 5), "\xc3\xa9t\xc3\xa9");
  EXPECT_EQ(f.Text(entries[0].NewAt(), 10), "summer \xe2\x98\x80");
  EXPECT_EQ(f.view.posDeltas.back(), std::make_pair(10LL, 5LL)) << "the shift counts bytes";
}

TEST(MultiUndoCollect, ChangeMarksTravelInTheEntries) {
  CollectFixture f;
  f.doc.StartOrStopMultiUndo(&f.view, 0, true, -1, false, 0);
  qmxLCITextPositionInfo info = f.view.FillTextPosInfo(12, 15);  // "abc" on the second line
  ASSERT_TRUE(f.doc.MultiSaveUndo(&f.view, 12, 3, 4, "abc", "abcd", false, &info));
  EXPECT_GT(f.doc.LCIChangeCount(), 0u) << "the replaced line is marked at once";
  std::vector<Entry> entries = f.Entries();
  ASSERT_EQ(entries.size(), 2u);
  ASSERT_GT(entries[0].lineInfoLen, 0);
  LCIUndoInfo stored;
  stored.Deserialize(f.doc.multiReplaceBlock.data() + entries[0].payload);
  EXPECT_EQ(stored.SerializedSize(), size_t(entries[0].lineInfoLen));
  EXPECT_EQ(stored.markFirst, 2u) << "lines of the change marks count from 1";
  EXPECT_EQ(f.Text(entries[0].OldAt(), 3), "abc");
  EXPECT_EQ(entries[0].length, kEntrySize + entries[0].lineInfoLen + 3 + 4);
}

// A run larger than the size from which the block is grown and handed to the history piece by
// piece: every entry's texts arrive whole and in place.
TEST(MultiUndoCollect, LargeRunsKeepEveryTextThroughGrowthAndHandOver) {
  CollectFixture f;
  f.doc.StartOrStopMultiUndo(&f.view, 0, true, -1, false, 0);
  const int kEntries = 90;
  const int kLen = 900001;  // not a multiple of a page or a piece
  auto pattern = [](int entry, int side, int k) { return char((entry * 131 + side * 17 + k * 7 + k / 4096) & 0xFF); };
  std::string oldText(size_t(kLen), 0), newText(size_t(kLen) + 3, 0);
  for (int i = 0; i < kEntries; ++i) {
    for (int k = 0; k < kLen; ++k) oldText[size_t(k)] = pattern(i, 0, k);
    for (int k = 0; k < kLen + 3; ++k) newText[size_t(k)] = pattern(i, 1, k);
    ASSERT_TRUE(f.doc.MultiSaveUndo(&f.view, (long long)i * 2000000, kLen, kLen + 3, oldText.data(),
                                    newText.data(), false, nullptr));
  }
  ASSERT_GT(f.doc.multiReplaceLen, 150LL << 20);
  f.doc.StartOrStopMultiUndo(&f.view, 5, false, -1, false, 0);
  ASSERT_EQ(f.doc.Kinds(), (std::vector<int32_t>{UNDO_MULTI_REPLACE}));
  EXPECT_EQ(f.doc.multiReplaceBlock.capacity(), 0u);
  const uint8_t* stored = reinterpret_cast<const uint8_t*>(f.doc.newTextStore.data());
  const long long size = (long long)f.doc.newTextTop * 4;
  EXPECT_EQ(qmUndoRecord::Get<int64_t>(stored, kRangeStart), 5);
  long long at = qmUndoRecord::Get<int32_t>(stored, kFirstEntry);
  for (int i = 0; i < kEntries; ++i) {
    SCOPED_TRACE(i);
    Entry e;
    ASSERT_TRUE(e.Read(stored, size, at));
    ASSERT_EQ(e.pos, (long long)i * 2000000);
    ASSERT_EQ(e.oldLen, kLen);
    ASSERT_EQ(e.newLen, kLen + 3);
    const char* oldAt = reinterpret_cast<const char*>(stored + e.OldAt());
    const char* newAt = reinterpret_cast<const char*>(stored + e.NewAt());
    for (int k = 0; k < kLen; ++k)
      if (oldAt[k] != pattern(i, 0, k) || newAt[k] != pattern(i, 1, k)) FAIL() << "byte " << k << " differs";
    at += e.length;
  }
}

// A run told to expect much is collected in the new-text store itself and stored where it lies;
// the history it leaves equals that of the same run collected in a block of its own, also when
// an edit, a clear or a redo tail comes in its way.
TEST(MultiUndoCollect, RunsCollectedInTheStoreLeaveTheHistoryOfASeparateBlock) {
  enum class Around { Nothing, EditBefore, RedoTail, EditDuring, ClearDuring, FlushThenRun, FullHistory };
  struct Case {
    const char* name;
    Around around;
    bool inStore;  // collected in the store up to the stop
  };
  const Case cases[] = {
      {"an empty history", Around::Nothing, true},
      {"after an edit", Around::EditBefore, true},
      {"with a redo tail to discard", Around::RedoTail, false},
      {"an edit recorded during the run", Around::EditDuring, false},
      {"the history cleared during the run", Around::ClearDuring, false},
      {"a run dropped, then one stored", Around::FlushThenRun, true},
      {"a history trimmed to take the run's record", Around::FullHistory, true},
  };
  // Entries of many sizes, one larger than the room expected, none sharing its payload.
  auto entryText = [](int entry, int side) {
    const size_t len = entry == 7 ? size_t(3) << 20 : size_t(1 + entry * 37 % 500);
    std::string t(len, 0);
    for (size_t k = 0; k < len; ++k) t[k] = char((entry * 29 + side * 11 + k * 5 + k / 997) & 0xFF);
    return t;
  };
  struct Result {
    std::vector<int32_t> kinds;
    std::vector<wchar_t> newTexts, oldTexts;
  };
  // Expected room: none (a block of its own), 1 MB (collected in the store), 64 MB (collected in
  // the store while a worker faults in its room ahead of it).
  auto run = [&](const Case& c, long long expect) {
    CollectFixture f;
    if (c.around != Around::Nothing) f.doc.Replace(0, 3, L"xyz");
    if (c.around == Around::RedoTail) f.doc.RestoreUndo(&f.view);
    if (c.around == Around::FullHistory) {
      // Edits up to the last that fits the records' largest buffer: the run's record trims it.
      const int64_t cap = 819200, record = qmUndoRecord::kHeadSize, backLinkSlot = 20;
      while (f.doc.undoEnd + record + backLinkSlot <= cap) f.doc.Replace(0, 3, L"xyz");
      EXPECT_EQ(f.doc.RecordStarts().front(), 0);
      EXPECT_EQ((int64_t)f.doc.undoRecords.size(), cap);
    }
    if (c.around == Around::FlushThenRun) {
      f.doc.StartOrStopMultiUndo(&f.view, 0, true, -1, false, 0);
      if (expect) f.doc.ExpectMultiUndo(8 << 20);
      EXPECT_TRUE(f.doc.MultiSaveUndo(&f.view, 4, 3, 3, "abc", "def", false, nullptr));
      f.doc.FlushMultiUndo(false);
    }
    f.doc.StartOrStopMultiUndo(&f.view, 0, true, -1, false, 0);
    if (expect) f.doc.ExpectMultiUndo(expect);
    if (expect > (64 << 19) && c.inStore) {
      EXPECT_TRUE(f.doc.storeFaultAhead.Running()) << "no worker faults in the store's room";
    }
    for (int i = 0; i < 12; ++i) {
      if (i == 5 && c.around == Around::EditDuring) f.doc.Replace(1, 2, L"Q");
      if (i == 5 && c.around == Around::ClearDuring) f.doc.ClearUndo(false);
      const std::string o = entryText(i, 0), n = entryText(i, 1);
      EXPECT_TRUE(f.doc.MultiSaveUndo(&f.view, 100 + (long long)i * 4000000, int(o.size()), int(n.size()),
                                      o.data(), n.data(), false, nullptr));
    }
    if (expect) {
      EXPECT_EQ(f.doc.multiReplaceBlock.capacity() == 0, c.inStore) << "where the block was collected";
    }
    const size_t records = f.doc.RecordStarts().size();
    f.doc.StartOrStopMultiUndo(&f.view, 9, false, -1, false, 0);
    EXPECT_EQ(f.doc.multiReplaceBlock.capacity(), 0u) << "the stored block is still held beside the history";
    if (c.around == Around::FullHistory) {
      EXPECT_LT(f.doc.RecordStarts().size(), records) << "the history was not trimmed";
    }
    Result r;
    r.kinds = f.doc.Kinds();
    r.newTexts.assign(f.doc.newTextStore.begin(), f.doc.newTextStore.begin() + f.doc.newTextTop);
    r.oldTexts.assign(f.doc.oldTextStore.begin(), f.doc.oldTextStore.begin() + f.doc.oldTextTop);
    return r;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result plain = run(c, 0);
    ASSERT_FALSE(plain.kinds.empty());
    EXPECT_EQ(plain.kinds.back(), UNDO_MULTI_REPLACE);
    for (long long expect : {1LL << 20, 64LL << 20}) {
      SCOPED_TRACE(expect);
      const Result inStore = run(c, expect);
      EXPECT_EQ(inStore.kinds, plain.kinds);
      ASSERT_EQ(inStore.newTexts.size(), plain.newTexts.size());
      EXPECT_TRUE(inStore.newTexts == plain.newTexts) << "the stored texts differ";
      EXPECT_TRUE(inStore.oldTexts == plain.oldTexts);
    }
  }
}

// The worker that faults in room ahead of its owner leaves every byte the owner writes as
// written, keeps within its distance ahead of the owner, reaches the end once the owner has
// filled enough, and stops at once wherever it is.
TEST(UndoFaultAhead, FaultsInAheadOfTheOwnerWithoutChangingItsBytes) {
  constexpr size_t kAhead = qmUndoFaultAhead::kAhead;
  struct Case {
    const char* name;
    size_t size, skew;  // room and start past a page boundary
    size_t stopAt;      // bytes filled when stopped (size: filled whole first)
  };
  const Case cases[] = {
      {"whole room, page-aligned", 3 * kAhead + (5 << 20), 0, 3 * kAhead + (5 << 20)},
      {"whole room, start inside a page", 2 * kAhead + 12345, 100, 2 * kAhead + 12345},
      {"stopped while waiting", 4 * kAhead, 0, kAhead / 4},
      {"room smaller than the distance", kAhead / 2, 8, kAhead / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh room, not written before the owner writes it.
    std::unique_ptr<uint8_t[]> room(new uint8_t[c.size + c.skew]);
    uint8_t* base = room.get() + c.skew;
    qmUndoFaultAhead ahead;
    ahead.Start(base, c.size);
    ASSERT_TRUE(ahead.Running());
    const size_t limit = std::min(c.size, c.stopAt);
    size_t filled = 0;
    for (; filled < limit;) {
      const size_t n = std::min<size_t>(limit - filled, 1 + (filled * 7 + 4093) % 300000);
      for (size_t k = 0; k < n; ++k) base[filled + k] = uint8_t((filled + k) * 131 + (filled + k) / 4099);
      filled += n;
      ahead.Filled(filled);
      EXPECT_LE(ahead.Faulted(), filled + kAhead + 4096) << "faulted in too far ahead at " << filled;
    }
    if (c.stopAt >= c.size) {
      // With the whole room filled the worker goes to the end of its last page.
      for (int wait = 0; wait < 2000 && ahead.Faulted() + 4096 <= c.size; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      EXPECT_GT(ahead.Faulted() + 4096, c.size) << "the worker never reached the end";
    }
    const auto before = std::chrono::steady_clock::now();
    ahead.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5)) << "stopping waited";
    EXPECT_FALSE(ahead.Running());
    size_t wrong = 0;
    for (size_t k = 0; k < filled; ++k) wrong += base[k] != uint8_t(k * 131 + k / 4099);
    EXPECT_EQ(wrong, 0u) << "bytes the owner wrote changed";
  }
  // Room without a whole page starts no worker.
  std::vector<uint8_t> small(6000);
  qmUndoFaultAhead none;
  none.Start(small.data() + 1, 4000);
  EXPECT_FALSE(none.Running());
}

// Growing a history buffer keeps what it held and adds zeros, also where the added room spans
// several of the zeroed pieces it is copied from, is moved to larger room, or is shrunk again.
template <typename T>
void CheckGrowth(const char* type) {
  SCOPED_TRACE(type);
  struct Case {
    const char* name;
    size_t held, reserved, size;
  };
  constexpr size_t kPieceUnits = (size_t(16) << 10) / sizeof(T);
  const size_t moved = kUndoLargePagesMin / sizeof(T) + 3;  // past the room: moved piece by piece
  const Case cases[] = {
      {"from empty", 0, 0, 5},
      {"within the room", 100, 5000, 4000},
      {"past the room, less than a piece", 100, 0, 300},
      {"several pieces and a part", 7, 0, 3 * kPieceUnits + 11},
      {"exactly a piece", kPieceUnits, kPieceUnits, 2 * kPieceUnits},
      {"moved to larger room", 1000, 1000, moved},
      {"shrunk", 5000, 0, 17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<T> buffer;
    buffer.reserve(c.reserved);
    for (size_t k = 0; k < c.held; ++k) buffer.push_back(T(k % 251 + 1));
    qmUndoGrowReleasing(buffer, c.size);
    ASSERT_EQ(buffer.size(), c.size);
    size_t wrong = 0;
    for (size_t k = 0; k < c.size; ++k) wrong += buffer[k] != (k < c.held ? T(k % 251 + 1) : T(0));
    EXPECT_EQ(wrong, 0u);
  }
}

TEST(UndoMemory, GrowingKeepsTheTextAndAddsZeros) {
  CheckGrowth<uint8_t>("bytes");
  CheckGrowth<wchar_t>("wide");
}

TEST(MultiUndoCollect, EmptyRunsAndFailuresStoreNothing) {
  {
    SCOPED_TRACE("a run of empty replacements");
    CollectFixture f;
    f.doc.StartOrStopMultiUndo(&f.view, 0, true, -1, false, 0);
    EXPECT_TRUE(f.doc.MultiSaveUndo(&f.view, 3, 0, 0, "", "", false, nullptr));
    f.doc.StartOrStopMultiUndo(&f.view, 0, false, -1, false, 0);
    EXPECT_TRUE(f.doc.Kinds().empty());
    EXPECT_FALSE(f.doc.modified);
  }
  {
    SCOPED_TRACE("a wide text that cannot be converted abandons the run");
    CollectFixture f;
    f.doc.Replace(0, 3, L"xyz");  // an earlier edit, dropped with the history
    f.doc.StartOrStopMultiUndo(&f.view, 0, true, -1, false, 0);
    const std::wstring t = L"abc";
    ASSERT_TRUE(f.doc.MultiSaveUndo(&f.view, 4, 12, 12, reinterpret_cast<const char*>(t.data()),
                                    reinterpret_cast<const char*>(t.data()), true, nullptr));
    f.doc.failConversion = true;
    EXPECT_FALSE(f.doc.MultiSaveUndo(&f.view, 8, 12, 12, reinterpret_cast<const char*>(t.data()),
                                     reinterpret_cast<const char*>(t.data()), true, nullptr));
    EXPECT_EQ(f.doc.multiReplaceLen, -1);
    ASSERT_EQ(f.doc.messages.size(), 1u);
    EXPECT_EQ(f.doc.messages[0], qmDocumentUndo::kUndoMemoryMessage);
    EXPECT_TRUE(f.doc.Kinds().empty()) << "the history is reset";
    f.doc.failConversion = false;
    EXPECT_TRUE(f.doc.MultiSaveUndo(&f.view, 12, 3, 3, "abc", "def", false, nullptr))
        << "later replacements of the run are not recorded";
    f.doc.StartOrStopMultiUndo(&f.view, 0, false, -1, false, 0);
    EXPECT_TRUE(f.doc.Kinds().empty());
  }
  {
    SCOPED_TRACE("flush drops the collection; with clearHistory the history too");
    CollectFixture f;
    f.doc.Replace(0, 3, L"xyz");
    f.doc.StartOrStopMultiUndo(&f.view, 0, true, -1, false, 0);
    ASSERT_TRUE(f.doc.MultiSaveUndo(&f.view, 4, 3, 3, "abc", "def", false, nullptr));
    f.doc.FlushMultiUndo(false);
    f.doc.StartOrStopMultiUndo(&f.view, 0, false, -1, false, 0);
    EXPECT_EQ(f.doc.Kinds(), (std::vector<int32_t>{UNDO_REPLACE}));
    f.doc.FlushMultiUndo(true);
    EXPECT_TRUE(f.doc.Kinds().empty());
    EXPECT_TRUE(f.doc.modified);
  }
}

}  // namespace

TEST(MultiUndoCollect, RecordLengthFieldLimit) {
  // The length field is a signed 32-bit count and the store's top moves by one unit more.
  const struct {
    long long units;
    bool fits;
  } unitCases[] = {
      {0, true},           {1, true},           {INT32_MAX - 1LL, true}, {INT32_MAX, false},
      {1LL << 31, false},  {(1LL << 32) - 1, false}, {1LL << 32, false}, {(1LL << 32) + 5, false},
      {-1, false},
  };
  for (const auto& c : unitCases) {
    SCOPED_TRACE(c.units);
    EXPECT_EQ(qmUndoRecord::TextUnitsFit(c.units), c.fits);
    // The largest used size stored in that many units (a block takes 12 at least).
    if (c.units >= 12) {
      EXPECT_EQ(BlockFitsRecord(4 * c.units - 46), c.fits);
    }
  }
  // A block's size measured in bytes: the rounding to whole units and the closing entry count.
  const long long last = 4 * qmUndoRecord::kMaxTextUnits - 46;
  EXPECT_EQ(StoredUnits(last), qmUndoRecord::kMaxTextUnits);
  EXPECT_TRUE(BlockFitsRecord(last));
  EXPECT_FALSE(BlockFitsRecord(last + 1));
  EXPECT_FALSE(BlockFitsRecord(4LL << 32)) << "a block whose count would wrap to a small one";
  EXPECT_TRUE(BlockFitsRecord(86, StoredUnits(86)));
  EXPECT_FALSE(BlockFitsRecord(86, StoredUnits(86) - 1));
}

TEST(MultiUndoCollect, RunsPastTheRecordLimitAreGivenUp) {
  // Two replacements that share no payload: the block's used size after each.
  const long long afterFirst = kBlockHeadSize + kEntrySize + 6;
  const long long afterSecond = afterFirst + kEntrySize + 6;
  const struct {
    const char* name;
    bool inStore;
    long long limit;
    bool stored;
  } cases[] = {
      {"exactly at the limit", false, StoredUnits(afterSecond), true},
      {"exactly at the limit, collected in the store", true, StoredUnits(afterSecond), true},
      {"one unit past the limit", false, StoredUnits(afterSecond) - 1, false},
      {"one unit past the limit, collected in the store", true, StoredUnits(afterSecond) - 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CollectFixture f;
    f.doc.Replace(0, 3, L"xyz");  // an earlier edit, dropped with the history when the run is given up
    f.doc.recordUnitsMax = c.limit;
    f.doc.StartOrStopMultiUndo(&f.view, 0, true, -1, false, 0);
    if (c.inStore) f.doc.ExpectMultiUndo(1 << 20);
    ASSERT_TRUE(f.doc.MultiSaveUndo(&f.view, 4, 3, 3, "abc", "def", false, nullptr));
    EXPECT_EQ(f.doc.MultiSaveUndo(&f.view, 8, 3, 3, "abc", "uvw", false, nullptr), c.stored);
    if (c.stored) {
      EXPECT_EQ(f.doc.multiReplaceLen, afterSecond);
      f.doc.StartOrStopMultiUndo(&f.view, 0, false, -1, false, 0);
      EXPECT_TRUE(f.doc.messages.empty());
      ASSERT_EQ(f.doc.Kinds(), (std::vector<int32_t>{UNDO_REPLACE, UNDO_MULTI_REPLACE}));
      EXPECT_EQ(f.doc.Field<int32_t>(f.doc.RecordStarts()[1], qmUndoRecord::kNewLength), StoredUnits(afterSecond));
      EXPECT_EQ(f.doc.newTextTop, 3 + 1 + StoredUnits(afterSecond) + 1);
      continue;
    }
    EXPECT_EQ(f.doc.multiReplaceLen, -1);
    ASSERT_EQ(f.doc.messages.size(), 1u);
    EXPECT_EQ(f.doc.messages[0], qmDocumentUndo::kUndoMemoryMessage);
    EXPECT_TRUE(f.doc.Kinds().empty()) << "the history is reset";
    EXPECT_TRUE(f.doc.MultiSaveUndo(&f.view, 12, 3, 3, "abc", "rst", false, nullptr))
        << "later replacements of the run are not recorded";
    f.doc.StartOrStopMultiUndo(&f.view, 0, false, -1, false, 0);
    EXPECT_TRUE(f.doc.Kinds().empty());
    EXPECT_EQ(f.doc.newTextTop, 0);
    EXPECT_TRUE(f.doc.modified);
  }
}
