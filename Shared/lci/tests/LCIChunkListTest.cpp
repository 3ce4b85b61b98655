// The run-length list of change marks against a plain line-by-line model.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <random>
#include <set>

#include "LCIChunkList.h"
#include "LciModel.h"

namespace {

struct ListWithCaches {
  LCIChunkList list;
  LCIChunkLocationCache a{list}, b{list}, c{list};
  LCIChunkLocationCacheGroup group{{&a, &b, &c}};

  LCIChunkLocationCache& Cache(int i) { return i == 0 ? a : i == 1 ? b : c; }

  // Every cached location must point at a live chunk and know that chunk's first line.
  void CheckCaches() {
    auto starts = ChunkStarts(list);
    for (int i = 0; i < 3; ++i)
      for (const auto& loc : Cache(i).Locations()) {
        ASSERT_TRUE(loc) << "cache " << i << " holds a location at the end";
        auto it = starts.find(&*loc);
        ASSERT_NE(it, starts.end()) << "cache " << i << " points at a deleted chunk";
        EXPECT_EQ(it->second, loc.GetStartLine()) << "cache " << i << " has a stale start";
      }
  }
};

std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> Layout(const LCIChunkList& list) {
  std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> out;
  for (const auto& c : list) out.emplace_back(c.gap, c.count, c.info.stamp);
  return out;
}

using L = std::vector<std::tuple<uint32_t, uint32_t, uint32_t>>;

TEST(LCIChunkList, SetMergesAndSplitsIntoFewestChunks) {
  ListWithCaches s;
  LCIChunkLocation at(s.list);
  LCInfo a(1, false), b(2, false);
  EXPECT_TRUE(s.list.Set(at, 5, a, &s.group));
  EXPECT_TRUE(s.list.Set(at, 7, a, &s.group));
  EXPECT_EQ(Layout(s.list), (L{{5, 1, 1}, {2, 1, 1}}));
  EXPECT_TRUE(s.list.Set(at, 6, a, &s.group));
  EXPECT_EQ(Layout(s.list), (L{{5, 3, 1}}));
  EXPECT_FALSE(s.list.Set(at, 6, a, &s.group)) << "same mark again changes nothing";

  EXPECT_TRUE(s.list.Set(at, 6, b, &s.group));
  EXPECT_EQ(Layout(s.list), (L{{5, 1, 1}, {1, 1, 2}, {1, 1, 1}}));
  EXPECT_TRUE(s.list.Set(at, 6, a, &s.group));
  EXPECT_EQ(Layout(s.list), (L{{5, 3, 1}}));

  // First and last line of a longer chunk split off on their own.
  EXPECT_TRUE(s.list.Set(at, 5, b, &s.group));
  EXPECT_TRUE(s.list.Set(at, 7, b, &s.group));
  EXPECT_EQ(Layout(s.list), (L{{5, 1, 2}, {1, 1, 1}, {1, 1, 2}}));
  EXPECT_FALSE(s.list.Set(at, 0, a, &s.group)) << "line 0 is never marked";
}

TEST(LCIChunkList, EraseAndWipe) {
  ListWithCaches s;
  LCIChunkLocation at(s.list);
  LCInfo a(1, false);
  for (uint32_t l : {5u, 6u, 7u, 20u}) s.list.Set(at, l, a, &s.group);
  EXPECT_TRUE(s.list.Erase(at, 6, &s.group));
  EXPECT_EQ(Layout(s.list), (L{{5, 1, 1}, {2, 1, 1}, {13, 1, 1}}));
  EXPECT_FALSE(s.list.Erase(at, 6, &s.group)) << "an unmarked line";
  EXPECT_FALSE(s.list.Wipe(at, 8, 19, &s.group)) << "a range wholly in a gap";
  EXPECT_EQ(Layout(s.list), (L{{5, 1, 1}, {2, 1, 1}, {13, 1, 1}}));
  EXPECT_TRUE(s.list.Wipe(at, 6, 20, &s.group));
  EXPECT_EQ(Layout(s.list), (L{{5, 1, 1}}));
  EXPECT_TRUE(s.list.Erase(at, 5, &s.group));
  EXPECT_TRUE(s.list.empty());
  EXPECT_FALSE(s.list.Wipe(at, 1, 100, &s.group));
}

TEST(LCIChunkList, SubArrayCutsAtBothEnds) {
  ListWithCaches s;
  LCIChunkLocation at(s.list);
  for (uint32_t l = 3; l <= 9; ++l) s.list.Set(at, l, LCInfo(1, false), &s.group);
  for (uint32_t l = 12; l <= 14; ++l) s.list.Set(at, l, LCInfo(2, true), &s.group);
  auto sub = s.list.GetChunkSubArray(at, 5, 9);  // lines 5 .. 13
  ASSERT_EQ(sub.size(), 2u);
  EXPECT_EQ(sub[0], LCIChunk(LCInfo(1, false), 5, 5));  // absolute first line
  EXPECT_EQ(sub[1], LCIChunk(LCInfo(2, true), 3, 2));   // relative to line 9
  EXPECT_EQ(s.list.GetChunkSubArray(at, 10, 2).size(), 0u);
}

TEST(LCIChunkLocation, MoveToPicksTheNearerChunkAcrossAGap) {
  ListWithCaches s;
  LCIChunkLocation at(s.list);
  EXPECT_FALSE(at.MoveTo(3)) << "empty list";
  for (uint32_t l : {10u, 11u, 21u}) s.list.Set(at, l, LCInfo(l == 21 ? 2u : 1u, false), &s.group);
  struct Case {
    uint32_t from, to, expectStart;
  } cases[] = {
      {10, 14, 10},  // nearer to 11
      {10, 17, 21},  // nearer to 21
      {10, 16, 10},  // tie walking forwards: the earlier chunk
      {21, 16, 21},  // tie walking backwards: the later chunk
      {21, 1, 10},   {10, 999, 21}, {21, 11, 10},
  };
  for (const auto& c : cases) {
    LCIChunkLocation loc(s.list);
    loc.MoveTo(c.from);
    ASSERT_EQ(loc.GetStartLine(), c.from == 21 ? 21u : 10u);
    EXPECT_TRUE(loc.MoveTo(c.to));
    EXPECT_EQ(loc.GetStartLine(), c.expectStart) << c.from << " -> " << c.to;
  }
}

// A deleted chunk's saved locations go to the next chunk, else to the previous one, else away,
// as the chunks beside it are saved or there; the cache keeps its own room meanwhile (an undo
// of a whole-file command deletes a chunk for every run of lines it unmarks).
TEST(LCIChunkLocation, DeletedChunkMovesItsSavedLocationsInPlace) {
  struct Case {
    std::vector<uint32_t> saved;  // lines of the saved chunks, most recent first
    uint32_t erased;
    std::vector<uint32_t> after;
  } cases[] = {
      {{20}, 20, {30}},              // to the next chunk
      {{20, 10}, 20, {10, 10}},      // the one before is saved: to it
      {{20, 30}, 20, {30, 30}},      // the one after is saved, the one before not: to the next
      {{20, 10, 30}, 20, {10, 30}},  // both saved: dropped
      {{30}, 30, {20}},              // no next chunk: to the previous
      {{10, 30}, 10, {20, 30}},      // no previous chunk: to the next
      {{30, 20}, 10, {30, 20}},      // another chunk's: as they were
  };
  for (const Case& c : cases) {
    ListWithCaches s;
    LCIChunkLocation at(s.list);
    for (uint32_t line : {10u, 20u, 30u}) s.list.Set(at, line, LCInfo(1, false), &s.group);
    ASSERT_EQ(s.list.size(), 3u);
    for (size_t k = c.saved.size(); k-- > 0;) {
      LCIChunkLocation loc(s.list);
      ASSERT_TRUE(loc.MoveTo(c.saved[k]));
      s.a.SaveLocation(loc);
    }
    ASSERT_EQ(s.a.Locations().size(), c.saved.size());
    const LCIChunkLocation* room = s.a.Locations().data();
    LCIChunkLocation eraser(s.list);
    ASSERT_TRUE(s.list.Erase(eraser, c.erased, &s.group));
    std::vector<uint32_t> got;
    for (const auto& l : s.a.Locations()) got.push_back(l.GetStartLine());
    EXPECT_EQ(got, c.after) << "erased " << c.erased;
    EXPECT_EQ(s.a.Locations().data(), room) << "erased " << c.erased;
    s.CheckCaches();
  }
}

// Long random sequences of marks, erasures and wipes through randomly chosen cached locations
// must give exactly what a per-line map gives, also for lines past 2^31.
void RunRandomAgainstModel(uint32_t base, uint32_t span, unsigned seed) {
  ListWithCaches s;
  MarkModel model;
  std::mt19937 rng(seed);
  auto pick = [&](uint32_t n) { return uint32_t(rng() % n); };
  for (int step = 0; step < 6000; ++step) {
    int cacheIndex = pick(3);
    uint32_t line = base + pick(span);
    LCIChunkLocation at = s.Cache(cacheIndex).GetClosestCachedChunk(line);
    {
      // The nearest saved location, the more recent on equal distance, as a walk over all of
      // them finds it (the cache answers some lines without the walk).
      const auto& saved = s.Cache(cacheIndex).Locations();
      LCIChunkLocation nearest = saved.empty() ? LCIChunkLocation(s.list) : saved[0];
      for (const auto& l : saved)
        if (l.GetDistanceFromLine(line) < nearest.GetDistanceFromLine(line)) nearest = l;
      ASSERT_TRUE(at == nearest && at.GetStartLine() == nearest.GetStartLine()) << "closest location, step " << step;
    }
    int op = pick(10);
    if (op < 6) {
      LCInfo info(pick(3), pick(2) == 1);
      bool changed = s.list.Set(at, line, info, &s.group);
      auto old = model.find(line);
      EXPECT_EQ(changed, old == model.end() || !(old->second == info));
      model[line] = info;
    } else if (op < 9) {
      bool erased = s.list.Erase(at, line, &s.group);
      EXPECT_EQ(erased, model.erase(line) == 1);
    } else {
      uint32_t last = line + pick(12);
      bool wiped = s.list.Wipe(at, line, last, &s.group);
      auto from = model.lower_bound(line), to = model.upper_bound(last);
      EXPECT_EQ(wiped, from != to);
      model.erase(from, to);
    }
    if (at) s.Cache(cacheIndex).SaveLocation(at);
    std::string problem;
    MarkModel got = Expand(s.list, &problem);
    ASSERT_EQ(problem, "") << "step " << step;
    ASSERT_EQ(got, model) << "step " << step << "\n" << Describe(got) << "\n" << Describe(model);
    s.CheckCaches();
    if (::testing::Test::HasFailure()) FAIL() << "step " << step;
  }
  s.list.Save(&s.group);
  for (auto& [line, info] : model) info.saved = true;
  ASSERT_EQ(Expand(s.list), model);
  s.CheckCaches();
}

// The node pool hands out distinct, aligned nodes (from blocks of the heap and from mapped ones), takes a given-back node again before it cuts
// a new one, sends other sizes to the heap, and after Release starts from fresh blocks; a list
// marked over many blocks' worth of chunks, then cleared and marked again, holds what a fresh
// list holds.
TEST(LCIChunkNodePool, NodesAreDistinctReusedAndReleased) {
  LCIChunkNodePool pool;
  // Five blocks, each twice the one before: the last is a large page's size, mapped on its own.
  constexpr size_t kSize = 32, kCount = 100000;
  std::vector<void*> nodes;
  std::set<uintptr_t> seen;
  for (size_t i = 0; i < kCount; ++i) {
    void* p = pool.Take(kSize);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u);
    std::memset(p, int(i & 0xFF), kSize);  // the whole node is the caller's
    EXPECT_TRUE(seen.insert(reinterpret_cast<uintptr_t>(p)).second) << "node " << i << " handed out twice";
    nodes.push_back(p);
  }
  for (size_t i = 0; i < kCount; ++i)
    EXPECT_EQ(static_cast<unsigned char*>(nodes[i])[kSize - 1], i & 0xFF) << "node " << i << " was overwritten";
  // Given back, nodes come again, the last given first, before any new one.
  pool.Give(nodes[5], kSize);
  pool.Give(nodes[77], kSize);
  EXPECT_EQ(pool.Take(kSize), nodes[77]);
  EXPECT_EQ(pool.Take(kSize), nodes[5]);
  // A larger size goes to the heap and back.
  void* big = pool.Take(kSize * 3);
  std::memset(big, 1, kSize * 3);
  EXPECT_EQ(seen.count(reinterpret_cast<uintptr_t>(big)), 0u);
  pool.Give(big, kSize * 3);
  pool.Release();
  void* again = pool.Take(kSize);
  ASSERT_NE(again, nullptr);
  pool.Give(again, kSize);

  auto fill = [](LCIChunkList& list, uint32_t stamp) {
    LCIChunkLocation loc(list);
    for (uint32_t line = 1; line < 30000; line += 3) list.Set(loc, line, LCInfo(stamp + line % 5, false), nullptr);
  };
  LCIChunkList reused, fresh;
  fill(reused, 10);
  EXPECT_GT(reused.size(), 9000u);
  reused.Clear(nullptr);
  EXPECT_TRUE(reused.empty());
  fill(reused, 20);
  fill(fresh, 20);
  EXPECT_EQ(Layout(reused), Layout(fresh));
}

TEST(LCIChunkList, RandomSequencesAgreeWithPerLineModel) {
  RunRandomAgainstModel(1, 300, 1);
  RunRandomAgainstModel(1, 60, 2);
  RunRandomAgainstModel((1u << 31) - 100, 400, 3);
  RunRandomAgainstModel(0xFFFF0000u, 500, 4);
}

}  // namespace
