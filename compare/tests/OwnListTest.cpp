// The own list: blocks of nodes, the free list and the position-based operations.
#include <gtest/gtest.h>

#include <vector>

#include "twxList.h"

namespace {

typedef twxList<wxString, const wxString&> StringList;

std::vector<int> Values(twxList<int, int>& list) {
  std::vector<int> out;
  for (twxList<int, int>::Node* p = list.GetHeadPosition(); p;) out.push_back(list.GetNext(p));
  return out;
}

}  // namespace

TEST(OwnList, BlocksOfTenReleasedWhenEmpty) {
  struct Case {
    int values;
    int blocks;
    bool fromHead;
  };
  for (const Case& c : std::vector<Case>{{25, 3, true}, {25, 3, false}, {10, 1, true},
                                         {11, 2, false}, {1, 1, true}}) {
    twxList<int, int> list(10);
    EXPECT_EQ(list.GetBlockCount(), 0);
    for (int i = 0; i < c.values; ++i) list.AddTail(i);
    EXPECT_EQ(list.GetCount(), c.values);
    EXPECT_EQ(list.GetBlockCount(), c.blocks) << c.values;
    for (int i = 0; i < c.values; ++i) {
      EXPECT_EQ(c.fromHead ? list.RemoveHead() : list.RemoveTail(),
                c.fromHead ? i : c.values - 1 - i);
      EXPECT_EQ(list.GetBlockCount(), i + 1 < c.values ? c.blocks : 0);
    }
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_EQ(list.GetTailPosition(), nullptr);
  }
}

TEST(OwnList, FreedNodeIsReused) {
  twxList<int, int> list;
  list.AddTail(1);
  twxList<int, int>::Node* middle = list.AddTail(2);
  list.AddTail(3);
  list.RemoveAt(middle);
  EXPECT_EQ(list.AddTail(4), middle);
  EXPECT_EQ(list.GetBlockCount(), 1);
  EXPECT_EQ(Values(list), (std::vector<int>{1, 3, 4}));
  list.RemoveAt(nullptr);
  EXPECT_EQ(list.GetCount(), 3);
  list.RemoveAt(list.GetHeadPosition());
  list.RemoveAt(list.GetTailPosition());
  EXPECT_EQ(Values(list), (std::vector<int>{3}));
  list.RemoveAll();
  EXPECT_EQ(list.GetBlockCount(), 0);
  EXPECT_EQ(list.GetCount(), 0);
}

TEST(OwnList, InsertFindAndSpareValue) {
  StringList list;
  EXPECT_EQ(list.RemoveHead(), "");  // the spare value, nothing changes
  EXPECT_EQ(list.RemoveTail(), "");
  EXPECT_EQ(list.GetBlockCount(), 0);
  twxList<wxString, const wxString&>::Node* pos = nullptr;
  EXPECT_EQ(list.GetNext(pos), "");
  EXPECT_EQ(pos, nullptr);

  list.InsertBefore(nullptr, "b");  // at the head
  list.AddHead("a");
  list.AddTail("d");
  list.InsertBefore(list.GetTailPosition(), "c");
  list.InsertBefore(list.GetHeadPosition(), "0");
  std::vector<wxString> seen;
  for (pos = list.GetHeadPosition(); pos;) seen.push_back(list.GetNext(pos));
  EXPECT_EQ(seen, (std::vector<wxString>{"0", "a", "b", "c", "d"}));
  for (pos = list.GetTailPosition(); pos && pos->prev; pos = pos->prev) {
  }
  EXPECT_EQ(pos, list.GetHeadPosition());

  list.AddTail("b");
  StringList::Node* first = list.Find("b");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->value, "b");
  StringList::Node* second = list.Find("b", first);
  EXPECT_EQ(second, list.GetTailPosition());
  EXPECT_EQ(list.Find("b", second), nullptr);
  EXPECT_EQ(list.Find("B"), nullptr);
  EXPECT_EQ(list.Find("a", list.GetTailPosition()), nullptr);

  StringList one;
  one.AddTail("x");
  EXPECT_EQ(one.RemoveTail(), "x");
  EXPECT_EQ(one.GetHeadPosition(), nullptr);
  EXPECT_EQ(one.GetTailPosition(), nullptr);
  EXPECT_EQ(one.GetCount(), 0);
  EXPECT_EQ(one.GetBlockCount(), 0);
}

TEST(OwnList, NoBlocksWithoutABlockSize) {
  twxList<int, int> list(0);
  EXPECT_EQ(list.AddTail(1), nullptr);
  EXPECT_EQ(list.GetCount(), 0);
}
