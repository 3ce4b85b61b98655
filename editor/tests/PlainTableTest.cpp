// The growing table of plain values against a vector fed the same values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "PlainTable.h"

namespace {

struct PlainTableRow {
  int64_t a;
  uint32_t b;
};

}  // namespace

// Appends, pushes and resizes across many doublings, a copy, a move, a clear and a shrink:
// the values are always those of a vector fed the same way.
TEST(PlainTable, HoldsWhatAVectorFedTheSameHolds) {
  qmPlainTable<PlainTableRow> table;
  std::vector<PlainTableRow> want;
  const auto same = [&](const qmPlainTable<PlainTableRow>& got) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      ASSERT_EQ(got[i].a, want[i].a) << i;
      ASSERT_EQ(got[i].b, want[i].b) << i;
    }
  };
  for (int64_t i = 0; i < 300000; ++i) {
    const PlainTableRow row{i * 7, static_cast<uint32_t>(i)};
    if (i % 5 == 0) {
      const PlainTableRow three[] = {row, {row.a + 1, 1}, {row.a + 2, 2}};
      table.append(three, 3);
      want.insert(want.end(), three, three + 3);
    } else {
      table.push_back(row);
      want.push_back(row);
    }
  }
  same(table);
  EXPECT_EQ(table.back().a, want.back().a);
  const qmPlainTable<PlainTableRow> copy = table;
  table.resize(10);
  want.resize(10);
  same(table);
  qmPlainTable<PlainTableRow> moved = std::move(table);
  EXPECT_TRUE(table.empty());
  same(moved);
  moved.shrink_to_fit();
  same(moved);
  moved.push_back({1, 2});
  want.push_back({1, 2});
  same(moved);
  moved.clear();
  moved.shrink_to_fit();
  EXPECT_TRUE(moved.empty());
  EXPECT_EQ(moved.data(), nullptr);
  EXPECT_EQ(copy.size(), 300000u + 2 * 60000u);
  EXPECT_EQ(copy[copy.size() - 1].a, (299999) * 7);
  qmPlainTable<char> bytes;
  bytes.append("abc", 3);
  bytes.append("", 0);
  bytes.resize(5);
  bytes[3] = 'd';
  bytes[4] = 'e';
  EXPECT_EQ(std::string(bytes.data(), bytes.size()), "abcde");
}

// A scan's window: room filled where it lies and counted by Commit (part of it, or all, as a
// short read fills it), the front dropped up to points before, at and past the end, across
// growths: the bytes are always those of a string fed and cut the same way.
TEST(PlainTable, RoomCommitAndDropFrontKeepTheBytesOfAString) {
  qmPlainTable<char> window;
  std::string want;
  uint32_t seed = 99;
  auto rnd = [&](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  for (int step = 0; step < 2000; ++step) {
    const size_t asked = 1 + rnd(5000);
    char* room = window.Room(asked);
    ASSERT_GE(window.capacity() - window.size(), asked);
    const size_t filled = rnd(3) == 0 ? asked : rnd(uint32_t(asked) + 1);
    for (size_t k = 0; k < filled; ++k) room[k] = char('a' + (step + k) % 26);
    window.Commit(filled);
    want.append(room, filled);
    const uint32_t cut = rnd(4);
    const size_t drop = cut == 0 ? 0 : cut == 1 ? want.size() + rnd(3) : rnd(uint32_t(want.size()) + 1);
    window.DropFront(drop);
    want.erase(0, std::min(drop, want.size()));
    ASSERT_EQ(std::string(window.data(), window.size()), want) << step;
  }
}
