// The run-length arrays of the aligned display against a plain vector doing the same steps.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "twRunArray.h"

namespace {

template <bool Steps>
void ExpectSame(const twRunArray<Steps>& runs, const std::vector<uint32_t>& plain, int step) {
  ASSERT_EQ(runs.Size(), plain.size()) << "step " << step;
  for (size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(runs.Get(i), plain[i]) << "step " << step << " at " << i;
  EXPECT_EQ(runs.Get(plain.size()), 0u);
}

// The values a table is built with: runs of a value (blocks) or of values one apart (rows),
// with gaps of zeros (lines without a place) between them.
std::vector<uint32_t> BuiltValues(std::mt19937& rng, size_t n, bool steps) {
  std::vector<uint32_t> v(n, 0);
  uint32_t next = 1 + rng() % 3;
  for (size_t i = 1; i < n;) {
    const size_t len = 1 + rng() % 9;
    const bool zeros = rng() % 5 == 0;
    for (size_t k = 0; k < len && i < n; ++k, ++i) {
      v[i] = zeros ? 0 : next;
      if (!zeros && steps) ++next;
    }
    next += rng() % 4;
  }
  return v;
}

template <bool Steps>
void RandomSteps(uint32_t seed) {
  std::mt19937 rng(seed);
  for (int round = 0; round < 60; ++round) {
    const size_t n = rng() % 70;
    std::vector<uint32_t> plain = BuiltValues(rng, n, Steps);
    twRunArray<Steps> runs;
    runs.Assign(n);
    // Built in ascending order, the zeros left unset as a table leaves lines without a place.
    for (size_t i = 0; i < n; ++i)
      if (plain[i] != 0 || rng() % 4 == 0) runs.Set(i, plain[i]);
    ExpectSame(runs, plain, -1);
    EXPECT_LE(runs.Runs(), n + 1);
    for (int step = 0; step < 80; ++step) {
      const size_t at = rng() % (plain.size() + 2);
      const uint32_t value = rng() % 3 == 0 ? 0 : rng() % 200;
      switch (rng() % 4) {
        case 0:
          runs.Set(at, value);
          if (at < plain.size()) plain[at] = value;
          break;
        case 1:
          runs.Insert(at, value);
          if (at <= plain.size()) plain.insert(plain.begin() + static_cast<std::ptrdiff_t>(at), value);
          break;
        case 2:
          runs.Erase(at);
          if (at < plain.size()) plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(at));
          break;
        default:
          // An insertion as an edit makes it: the value before it plus one.
          if (at >= 1 && at <= plain.size()) {
            const uint32_t v = plain[at - 1] + 1;
            runs.Insert(at, runs.Get(at - 1) + 1);
            plain.insert(plain.begin() + static_cast<std::ptrdiff_t>(at), v);
          }
          break;
      }
      ExpectSame(runs, plain, step);
    }
  }
}

}  // namespace

TEST(RunArray, StepsAndRunsOfOneValueEqualAVectorUnderSetInsertAndErase) {
  RandomSteps<true>(7);
  RandomSteps<false>(8);
}

// The index of a value in an ascending map (the rows of the difference rows), zeros at both
// ends as the display's maps hold them; absent values, zero and values past the end have none.
TEST(RunArray, IndexOfAValueInAnAscendingMapEqualsASearchOfTheVector) {
  std::mt19937 rng(11);
  for (int round = 0; round < 200; ++round) {
    const size_t count = rng() % 40;
    std::vector<uint32_t> plain(count + 2 + rng() % 3, 0);
    uint32_t row = rng() % 4;
    for (size_t i = 1; i <= count; ++i) {
      row += rng() % 3 == 0 ? 1 + rng() % 6 : 1;
      plain[i] = row;
    }
    twRunArray<true> runs;
    runs.Assign(plain.size());
    for (size_t i = 1; i <= count; ++i) runs.Set(i, plain[i]);
    ExpectSame(runs, plain, round);
    for (uint32_t v = 0; v <= row + 3; ++v) {
      size_t expect = SIZE_MAX;
      for (size_t i = 1; i <= count; ++i)
        if (plain[i] == v) expect = i;
      EXPECT_EQ(runs.IndexOf(v), expect) << "round " << round << " value " << v;
    }
  }
  twRunArray<true> empty;
  EXPECT_EQ(empty.IndexOf(1), SIZE_MAX);
  EXPECT_EQ(empty.Get(0), 0u);
}

// A display of whole runs keeps a few runs a block, not an entry a line.
TEST(RunArray, RowsBetweenBlocksTakeOneRunEach) {
  twRunArray<true> rows;
  rows.Assign(100001);
  uint32_t row = 1;
  for (size_t line = 1; line <= 100000; ++line) {
    if (line % 1000 == 0) row += 3;  // filler rows of a block
    rows.Set(line, row++);
  }
  EXPECT_LE(rows.Runs(), 102u);
  EXPECT_EQ(rows.Get(1), 1u);
  EXPECT_EQ(rows.Get(1000), 1003u);
  EXPECT_EQ(rows.Get(100000), 100000u + 300u);
  EXPECT_EQ(rows.IndexOf(1003), 1000u);
  EXPECT_EQ(rows.IndexOf(1001), SIZE_MAX);
}
