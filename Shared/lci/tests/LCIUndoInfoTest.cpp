// Byte form of the undo data of change marks, and the compact vector that holds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "LCIReplacePositionHint.h"
#include "LCIUndoInfo.h"

namespace {

LCIUndoInfo Sample(unsigned chunks, unsigned specials) {
  LCIUndoInfo ui;
  ui.removedChunks.resize(chunks);
  for (unsigned i = 0; i < chunks; ++i)
    ui.removedChunks[i] = LCIChunk(LCInfo(0x01020304u + i, i % 2 == 0), 0x80000000u + i, 7 + i);
  ui.blockFirst = 0xFFFFFFF0u;
  ui.blockCount = 3;
  ui.insert = true;
  ui.markFirst = 0x80000001u;
  ui.specials.resize(specials, LCIUndoInfo::NOTHING_SPECIAL);
  for (unsigned i = 0; i < specials; ++i) ui.specials[i] = LCIUndoInfo::SPECIAL(i % 3);
  return ui;
}

// A whole-file command's form: one run of lines, far into the file, nothing removed or special.
LCIUndoInfo RunOfLines(uint32_t first, unsigned lines) {
  LCIUndoInfo ui;
  ui.markFirst = first;
  ui.specials.resize(lines, LCIUndoInfo::NOTHING_SPECIAL);
  return ui;
}

TEST(LCIUndoInfo, SerializedSizeAndRoundTrip) {
  struct Case {
    const char* name;
    LCIUndoInfo ui;
    size_t bytes;
  } cases[] = {
      {"nothing", Sample(0, 0), 15},
      {"chunks and specials", Sample(2, 3), 40},
      {"one chunk", Sample(1, 0), 26},
      {"one plain special, not stored", Sample(0, 1), 15},
      {"a long form, its length in two groups", Sample(40, 300), 757},
      {"a run of plain lines", RunOfLines(1000000, 4), 9},
      {"a run at the first line", RunOfLines(0, 1), 7},
      {"a run of lines up to the top of the count", RunOfLines(0xFFFFFFFFu, 0x4000), 13},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes{0xAA};  // appends after what is there
    c.ui.Serialize(bytes);
    ASSERT_EQ(bytes.size(), 1 + c.bytes);
    EXPECT_EQ(c.ui.SerializedSize(), c.bytes);
    // Written in place, the form stays inside its bound.
    const size_t bound = c.ui.SerializedBound();
    std::vector<uint8_t> room(bound + 8, 0x5A);
    ASSERT_EQ(c.ui.SerializeTo(room.data()), c.bytes);
    EXPECT_TRUE(std::equal(room.begin(), room.begin() + long(c.bytes), bytes.begin() + 1));
    EXPECT_EQ(std::vector<uint8_t>(room.begin() + long(bound), room.end()), std::vector<uint8_t>(8, 0x5A));
    LCIUndoInfo back;
    back.markFirst = 99;
    back.specials.resize(2, LCIUndoInfo::SAVED_BEFORE_UNDO);  // read over, not kept
    size_t offset = 1;
    back.Deserialize(bytes.data(), offset);
    EXPECT_EQ(offset, bytes.size());
    EXPECT_TRUE(back == c.ui);
  }
}

// Each number at the edges of its 7-bit groups, in every field, comes back as it was.
TEST(LCIUndoInfo, NumbersAtGroupEdgesComeBack) {
  const uint32_t values[] = {0, 1, 0x7F, 0x80, 0x3FFF, 0x4000, 0x1FFFFF, 0x200000, 0xFFFFFFF, 0x10000000, 0xFFFFFFFFu};
  for (uint32_t v : values) {
    LCIUndoInfo ui;
    ui.removedChunks.resize(2);
    ui.removedChunks[0] = LCIChunk(LCInfo(v, true), v, v);
    ui.removedChunks[1] = LCIChunk(LCInfo(~v, false), ~v, 1);
    ui.blockFirst = v;
    ui.blockCount = ~v;
    ui.markFirst = v;
    ui.specials.resize(3, LCIUndoInfo::NOTHING_SPECIAL);
    ui.specials[2] = LCIUndoInfo::SAVED_BEFORE_EDIT;
    std::vector<uint8_t> bytes;
    ui.Serialize(bytes);
    EXPECT_EQ(bytes.size(), ui.SerializedSize()) << std::hex << v;
    LCIUndoInfo back;
    back.Deserialize(bytes.data());
    EXPECT_TRUE(back == ui) << std::hex << v;
  }
}

// One special that is not plain, at any place of a run of any length, keeps every special stored.
TEST(LCIUndoInfo, ASpecialAnywhereInARunIsKept) {
  for (unsigned lines : {1u, 7u, 8u, 9u, 16u, 17u, 40u}) {
    const LCIUndoInfo plain = RunOfLines(5, lines);
    EXPECT_EQ(plain.SerializedSize(), 7u) << lines;
    for (unsigned k = 0; k < lines; ++k) {
      LCIUndoInfo ui = RunOfLines(5, lines);
      ui.specials[k] = k % 2 ? LCIUndoInfo::SAVED_BEFORE_EDIT : LCIUndoInfo::SAVED_BEFORE_UNDO;
      std::vector<uint8_t> bytes;
      ui.Serialize(bytes);
      EXPECT_EQ(bytes.size(), 7u + lines) << lines << " lines, special at " << k;
      LCIUndoInfo back;
      back.Deserialize(bytes.data());
      EXPECT_TRUE(back == ui) << lines << " lines, special at " << k;
    }
  }
}

TEST(LCIUndoInfo, RecordsBackToBackAndFlagBytes) {
  LCIUndoInfo a = Sample(2, 3), b = Sample(0, 2);
  b.insert = false;
  std::vector<uint8_t> bytes;
  a.Serialize(bytes);
  b.Serialize(bytes);
  // The first chunk's stamp follows the length, the flags and the chunk count, low group first.
  EXPECT_EQ(bytes[3], 0x84);
  EXPECT_EQ(bytes[6], 0x08);
  size_t offset = 0;
  LCIUndoInfo ra, rb;
  ra.Deserialize(bytes.data(), offset);
  rb.Deserialize(bytes.data(), offset);
  EXPECT_TRUE(ra == a);
  EXPECT_TRUE(rb == b);
  EXPECT_EQ(offset, bytes.size());

  // The saved flag reads as set only from the byte 1, insert only from its own bit.
  std::vector<uint8_t> one;
  Sample(1, 0).Serialize(one);
  one[7] = 2;     // saved flag of the chunk
  one[1] = 0xFE;  // every flag bit but insert's
  LCIUndoInfo r;
  r.Deserialize(one.data());
  EXPECT_FALSE(r.removedChunks[0].info.saved);
  EXPECT_FALSE(r.insert);
  EXPECT_EQ(r.markFirst, 0x80000001u);
}

TEST(LCIUndoInfo, ByteFormFieldByField) {
  LCIUndoInfo ui;
  ui.removedChunks.resize(1);
  ui.removedChunks[0] = LCIChunk(LCInfo(0x01020304u, true), 0x0A0B0C0Du, 0x11223344u);
  ui.blockFirst = 0x55667788u;
  ui.blockCount = 0x99AABBCCu;
  ui.insert = true;
  ui.markFirst = 0xDDEEFF00u;
  ui.specials.resize(2);
  ui.specials[0] = LCIUndoInfo::SAVED_BEFORE_EDIT;
  ui.specials[1] = LCIUndoInfo::SAVED_BEFORE_UNDO;
  std::vector<uint8_t> bytes{0xAA, 0xBB};
  ui.Serialize(bytes);
  const std::vector<uint8_t> expected{0xAA, 0xBB,                    // what was there
                                      34,                            // length of the rest
                                      1,                             // flags: insert
                                      1,                             // removed chunks
                                      0x84, 0x86, 0x88, 0x08, 1,     // stamp, saved
                                      0x8D, 0x98, 0xAC, 0x50,        // gap
                                      0xC4, 0xE6, 0x88, 0x89, 0x01,  // count
                                      0x88, 0xEF, 0x99, 0xAB, 0x05,  // block first
                                      0xCC, 0xF7, 0xAA, 0xCD, 0x09,  // block count
                                      0x80, 0xFE, 0xBB, 0xEF, 0x0D,  // mark first
                                      2,    1,    2};                // specials
  EXPECT_EQ(bytes, expected);
  // With every special plain, the flag says so and none is stored.
  ui.specials[0] = ui.specials[1] = LCIUndoInfo::NOTHING_SPECIAL;
  std::vector<uint8_t> plain;
  ui.Serialize(plain);
  ASSERT_EQ(plain.size(), expected.size() - 4);
  EXPECT_EQ(plain[0], 32);
  EXPECT_EQ(plain[1], 3);
  EXPECT_EQ(plain.back(), 2);
}

TEST(LCIUndoInfo, SaveNotificationForgetsSavedStates) {
  LCIUndoInfo ui = Sample(3, 4);
  ui.SaveNotification();
  for (auto& c : ui.removedChunks) EXPECT_FALSE(c.info.saved);
  for (auto s : ui.specials) EXPECT_EQ(s, LCIUndoInfo::NOTHING_SPECIAL);
  EXPECT_EQ(ui.CalculateMemoryUsage(), (3 * 16 + 16) + (4 + 16) + 16u);
}

TEST(CompactVec, ExactAllocationAndSafeAccess) {
  CompactVec<LCIChunk, unsigned> v;
  EXPECT_TRUE(v.empty());
  EXPECT_EQ(v[5], LCIChunk()) << "out of range gives a default element";
  v[5].count = 9;  // writing through the default must not leak into later reads
  EXPECT_EQ(v[6], LCIChunk());
  v.resize(1);
  v[0].count = 3;
  CompactVec<LCIChunk, unsigned> copy = v;
  v.resize(1);  // same count: kept
  EXPECT_EQ(v[0].count, 3u);
  v.resize(2, LCIChunk(LCInfo(1, true), 2, 3));
  EXPECT_EQ(v[1], LCIChunk(LCInfo(1, true), 2, 3));
  EXPECT_EQ(copy[0].count, 3u);
  CompactVec<LCIChunk, unsigned> moved;
  moved.MoveFrom(v);
  EXPECT_TRUE(v.empty());
  EXPECT_EQ(moved.size(), 2u);
  EXPECT_EQ(moved.CalculateMemoryUsage(), 2 * 16 + 16u);
  moved.clear();
  EXPECT_TRUE(moved.empty());
}

// Every count through resize, copy, move and assignment over a vector of another count, against
// std::vector; small elements keep one element in place, larger ones on the heap.
template <typename T, typename Make>
void ExpectCompactVecFollowsVector(Make make) {
  const unsigned counts[] = {0, 1, 2, 1, 5, 0, 1};
  CompactVec<T, unsigned> v, other;
  std::vector<T> ref;
  auto same = [](const CompactVec<T, unsigned>& c, const std::vector<T>& r, const char* step, unsigned n) {
    ASSERT_EQ(c.size(), r.size()) << step << " " << n;
    ASSERT_EQ(size_t(c.end() - c.begin()), r.size()) << step << " " << n;
    for (unsigned i = 0; i < r.size(); ++i) EXPECT_TRUE(c[i] == r[i]) << step << " " << n << " at " << i;
    EXPECT_EQ(c.CalculateMemoryUsage(), r.size() * sizeof(T) + 16) << step << " " << n;
  };
  unsigned seed = 1;
  for (unsigned n : counts) {
    v.resize(n, make(seed));
    ref.assign(n, make(seed));
    for (unsigned i = 0; i < n; ++i) v[i] = ref[i] = make(seed + i * 7);
    ++seed;
    same(v, ref, "resize", n);
    CompactVec<T, unsigned> copy(v);
    same(copy, ref, "copy", n);
    other = v;
    same(other, ref, "assign", n);
    CompactVec<T, unsigned> moved(std::move(copy));
    same(moved, ref, "move", n);
    EXPECT_TRUE(copy.empty());
    // A copy written to leaves the original as it was.
    if (n > 0) {
      other[0] = make(seed + 100);
      same(v, ref, "after writing a copy", n);
    }
    moved = std::move(other);
    EXPECT_TRUE(other.empty());
    if (n > 0) {
      EXPECT_TRUE(moved[0] == make(seed + 100)) << n;
    }
    other = moved;  // other again holds a vector of this count when the next count comes
  }
}

TEST(CompactVec, EveryCountFollowsVectorInPlaceAndOnHeap) {
  ExpectCompactVecFollowsVector<LCIUndoInfo::SPECIAL>([](unsigned k) { return LCIUndoInfo::SPECIAL(k % 3); });
  ExpectCompactVecFollowsVector<uint32_t>([](unsigned k) { return 0x9E3779B9u * k; });
  ExpectCompactVecFollowsVector<uint64_t>([](unsigned k) { return 0x9E3779B97F4A7C15ull * k; });
  ExpectCompactVecFollowsVector<LCIChunk>([](unsigned k) { return LCIChunk(LCInfo(k, k % 2 == 0), k * 3, k + 1); });
}

// A file of wide characters behind replace-all's buffers.
class WideFile : public LCIReplacePositionHint<wchar_t> {
 public:
  explicit WideFile(std::wstring t, int bom) : text(std::move(t)), bomUnits(bom) {}
  wchar_t ReadChar(void*, unsigned long long offset) override {
    ++reads;
    size_t i = offset / 4;
    return i < text.size() ? text[i] : L'\0';
  }
  std::wstring text;
  int bomUnits;
  int reads = 0;
};

TEST(LCIReplacePositionHint, PositionInfoAtBufferEdges) {
  // File: BOM unit, then "ab\ncd". Buffers start just after the mark (byte 4).
  WideFile f(L"\xFEFF" L"ab\ncd", 4);
  const std::wstring in = L"ab\ncd";
  // Match "a" at the very start: nothing before it but the mark.
  LCITextPositionInfo p = f.GetPosInfo(nullptr, 4, nullptr, 4, 0, in.data(), 0, 1, in.size());
  EXPECT_TRUE(p.startsAtLineStart);
  EXPECT_EQ(f.reads, 0);
  EXPECT_FALSE(p.endsAtLineEnd);
  // Match "b" with the buffer starting at it: the character before is read from the file.
  const std::wstring rest = L"b\ncd";
  p = f.GetPosInfo(nullptr, 4, nullptr, 8, 0, rest.data(), 0, 1, rest.size());
  EXPECT_EQ(f.reads, 1);
  EXPECT_FALSE(p.startsAtLineStart);
  EXPECT_TRUE(p.endsAtLineEnd);
  // Match "\n": starts at a line end, ends at a line start; with output before it.
  const std::wstring out = L"X";
  p = f.GetPosInfo(nullptr, 4, out.data(), 4, 1, in.data(), 2, 1, in.size());
  EXPECT_TRUE(p.startsAtLineEnd);
  EXPECT_TRUE(p.endsAtLineStart);
  EXPECT_FALSE(p.startsAtLineStart);
  EXPECT_FALSE(p.endsAtFileEnd);
  // An empty match copies the start flags to the end.
  p = f.GetPosInfo(nullptr, 4, nullptr, 4, 0, in.data(), 3, 0, in.size());
  EXPECT_EQ(p.endsAtLineStart, p.startsAtLineStart);
  EXPECT_EQ(p.endsAtLineEnd, p.startsAtLineEnd);
}

TEST(LCIReplacePositionHint, LineCountCheckCountsPairs) {
  struct Case {
    wchar_t prev, next;
    bool add;
    long long cr, lf, br;
  } cases[] = {
      {L'\r', L'\n', true, 1, 1, 1}, {L'\r', L'\n', false, -1, -1, -1}, {L'\r', L'x', true, 1, 0, 1},
      {L'x', L'\n', true, 0, 1, 1},  {L'\n', L'\n', false, 0, -1, -1},  {L'a', L'b', true, 0, 0, 0},
  };
  for (const auto& c : cases) {
    unsigned long long cr = 10, lf = 10, br = 10;
    EXPECT_TRUE(LineCountCheck(c.prev, c.next, cr, lf, br, c.add));
    EXPECT_EQ((long long)cr - 10, c.cr);
    EXPECT_EQ((long long)lf - 10, c.lf);
    EXPECT_EQ((long long)br - 10, c.br);
  }
}

// The plain run from any place, of any most, over specials with none, one or two of them set at
// every place of an eight-byte step and its tail: the count a byte-by-byte walk gives.
TEST(LCIUndoInfo, PlainRunStopsAtTheFirstSpecial) {
  for (unsigned n : {0u, 1u, 7u, 8u, 9u, 16u, 17u, 31u, 40u}) {
    for (int first = -1; first < int(n); ++first) {
      for (int second : {-1, first + 1, first + 8, first + 9}) {
        if (second >= int(n)) continue;
        LCIUndoInfo ui;
        ui.specials.resize(n, LCIUndoInfo::NOTHING_SPECIAL);
        if (first >= 0) ui.specials[first] = LCIUndoInfo::SAVED_BEFORE_UNDO;
        if (second >= 0 && first >= 0) ui.specials[second] = LCIUndoInfo::SAVED_BEFORE_EDIT;
        bool plain = true;
        for (unsigned k = 0; k < n; ++k) plain &= ui.specials[k] == LCIUndoInfo::NOTHING_SPECIAL;
        EXPECT_EQ(ui.PlainSpecials(), plain) << n << " " << first;
        for (unsigned from = 0; from <= n; ++from)
          for (unsigned most = 0; from + most <= n; ++most) {
            size_t walked = 0;
            while (walked < most && ui.specials[from + walked] == LCIUndoInfo::NOTHING_SPECIAL) ++walked;
            ASSERT_EQ(ui.PlainRun(from, most), walked) << n << " specials at " << first << ", " << second
                                                        << ", from " << from << ", most " << most;
          }
      }
    }
  }
}

}  // namespace
