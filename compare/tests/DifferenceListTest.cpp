// The difference list and the character comparers.
#include <gtest/gtest.h>

#include <thread>

#include "CompareVanticText.h"
#include "HighlightResult.h"
#include "twCompareSession.h"
#include "twxResult.h"

namespace {
change_info Block(char letter, int64_t f0, int64_t l0, int64_t f1, int64_t l1) {
  change_info e;
  e.letter = letter;
  e.first0 = f0;
  e.last0 = l0;
  e.first1 = f1;
  e.last1 = l1;
  return e;
}

std::string ListEntries(twxResult& list) {
  std::string s;
  change_info e;
  list.Reset();
  while (list.GetNextResult(e)) {
    s += e.letter ? std::string(1, e.letter) : std::string("0");
    s += std::to_string(e.first0) + "-" + std::to_string(e.last0) + "/" + std::to_string(e.first1) +
         "-" + std::to_string(e.last1) + " ";
  }
  return s;
}
}  // namespace

TEST(DifferenceList, NumberingCursorAndIgnoredBlocks) {
  twxResult list;
  for (char l : {'g', 'c', 'f', 'a', 'g'}) {
    change_info e = Block(l, 1, 1, 1, 1);
    ASSERT_TRUE(list.AddNodeToCurrent(&e));
  }
  EXPECT_EQ(list.GetCounter(), 5);
  EXPECT_EQ(list.GetList(1)->number, 2);
  EXPECT_EQ(list.GetListEnd(1)->number, 4);
  list.Reset();
  EXPECT_EQ(list.MoveToNext(1)->number, 2);
  EXPECT_EQ(list.MoveToNext(1)->number, 4);
  EXPECT_EQ(list.MoveToNext(1), nullptr);
  list.ResetToEnd();
  EXPECT_EQ(list.MoveToPrev(1)->number, 4);
  EXPECT_EQ(list.MoveToPrev(1)->number, 2);
  EXPECT_EQ(list.MoveToPrev(1)->number, 1);  // never past the first entry
  change_info out;
  EXPECT_FALSE(list.GetResultByNum(out, 0));
  EXPECT_FALSE(list.GetResultByNum(out, 6));
  list.UpdateAuxTable();
  ASSERT_TRUE(list.GetResultByNum(out, 3));
  EXPECT_EQ(out.letter, 'f');
  list.ResetToEnd();
  EXPECT_TRUE(list.GetNextResult(out));
  EXPECT_FALSE(list.GetNextResult(out));  // no cursor after the last entry
  EXPECT_EQ(out.letter, 0);
  list.Clear();
  change_info again = Block('c', 1, 1, 1, 1);
  list.AddNodeToCurrent(&again);
  EXPECT_EQ(list.GetCurrent()->number, 1);
  EXPECT_EQ(list.GetCounter(), 1);

  twxResult ignoredOnly;
  change_info g = Block('g', 1, 1, 1, 1);
  ignoredOnly.AddNodeToCurrent(&g);
  EXPECT_EQ(ignoredOnly.GetList(1), nullptr);
}

TEST(DifferenceList, LineListsCopyDeepAndSumsByNumber) {
  change_info e = Block('c', 1, 2, 1, 2);
  // An array with count 0 copies as empty.
  e.SetLines(new int32_t[2]{1, 2}, 2, new int32_t[3]{1, 2, 3}, 0);
  twxResult list;
  list.AddNodeToCurrent(&e);
  list.AddNodeToCurrent(&e);
  change_info out;
  int first = 10, second = 20;
  ASSERT_TRUE(list.GetResultByNum(out, 2, &first, &second));
  EXPECT_EQ(first, 10);        // second-side counts of the entries before it
  EXPECT_EQ(second, 22);       // first-side counts
  EXPECT_EQ(out.Count(0), 2);
  EXPECT_NE(out.Lines(0), e.Lines(0));
  EXPECT_EQ(out.Lines(1), nullptr);
  twxResult copy(list);
  EXPECT_EQ(copy.GetCounter(), 2);
  CHighlightResult view;
  change_info* f;
  change_info* l;
  list.ExportList(f, l);
  view.ImportList(f, l);
  ASSERT_TRUE(view.GetResultByNum(out, 2));
  EXPECT_EQ(out.number, 2);
}

// Blocks of several lists lie in shared slabs: lists grown in turn, cleared in any order and on
// another thread keep every block of the others, and the room of freed blocks serves new ones.
TEST(DifferenceList, BlocksOfListsGrownInTurnStayTheirsWhateverIsFreed) {
  constexpr int kBlocks = 20000;  // several slabs a list
  twxResult lists[3];
  auto expect = [](int list, int i) { return Block('c', i, i + list, 2 * i, 2 * i + list); };
  for (int i = 0; i < kBlocks; ++i)
    for (int l = 0; l < 3; ++l) {
      const change_info e = expect(l, i);
      ASSERT_TRUE(lists[l].AddNodeToCurrent(&e));
    }
  auto check = [&](int l) {
    change_info e;
    lists[l].Reset();
    for (int i = 0; i < kBlocks; ++i) {
      ASSERT_TRUE(lists[l].GetNextResult(e)) << l << " " << i;
      const change_info want = expect(l, i);
      ASSERT_EQ(e.first0, want.first0);
      ASSERT_EQ(e.last0, want.last0);
      ASSERT_EQ(e.first1, want.first1);
      ASSERT_EQ(e.last1, want.last1);
      ASSERT_EQ(e.number, i + 1);
    }
    EXPECT_FALSE(lists[l].GetNextResult(e));
  };
  std::thread([&] { lists[1].Clear(); }).join();
  check(0);
  check(2);
  // The freed room serves the list grown again; the others are untouched.
  for (int i = 0; i < kBlocks; ++i) {
    const change_info e = expect(1, i);
    ASSERT_TRUE(lists[1].AddNodeToCurrent(&e));
  }
  lists[0].Clear();
  check(1);
  check(2);
  // A block of its own (not in a list) is freed as any other.
  delete new change_info(expect(2, 7));
  lists[2].Clear();
  check(1);
}

TEST(CharacterComparer, PositionsOfDifferences) {
  struct Case {
    std::string a, b;
    std::string expected;
  };
  twBasicSession s;
  s.m_nCompareMode = 6;  // positional, no trimming of the ends in this mode's line form
  for (const Case& c : std::vector<Case>{{"abc", "abd", "c3-3/3-3 00-0/0-0 "},
                                         {"ab", "abcd", "a0-0/3-4 00-0/0-0 "},
                                         {"abcd", "ab", "d3-4/0-0 00-0/0-0 "},
                                         {"axcx", "aycy", "c2-2/2-2 c4-4/4-4 00-0/0-0 "}}) {
    CCompareVanticText t(&s);
    twxResult list(&s);
    t.SetResultList(&list);
    ASSERT_EQ(t.CompareLinesA(c.a.data(), int(c.a.size()), c.b.data(), int(c.b.size()), 1), 1);
    EXPECT_EQ(ListEntries(list), c.expected) << c.a << " " << c.b;
  }
  // Trimming the common ends in the two-way text mode.
  s.m_nCompareMode = 3;
  CCompareVanticText t(&s);
  twxResult list(&s);
  t.SetResultList(&list);
  EXPECT_EQ(t.CompareLinesA("xay", 3, "xby", 3, 0), 1);
  EXPECT_EQ(list.m_nOffset, 1);
  EXPECT_EQ(list.m_nSuffix, 1);
  EXPECT_EQ(t.CompareLinesA("aa", 2, "aaa", 3, 0), 1);
  EXPECT_EQ(list.m_nOffset, 1);
  EXPECT_EQ(t.CompareLinesA(nullptr, 0, "a", 1, 1), 0);
  EXPECT_TRUE(CCompareVanticText::IsBreakSymbol('|'));
  EXPECT_FALSE(CCompareVanticText::IsBreakSymbol('a'));
  CCompareVantic own(&s);
  EXPECT_EQ(own.Compare("abc", 3, "abd", 3, 1), 1);
  EXPECT_EQ(own.GetEqualBytesCount(), 2);
}
