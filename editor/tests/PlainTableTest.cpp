// The growing table of plain values against a vector fed the same values.
#include <gtest/gtest.h>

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
