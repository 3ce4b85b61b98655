// The result model: aligned rows with fillers, counters and index maps, the facade's defaults,
// and a property test over random edits.
#include <gtest/gtest.h>

#include <random>

#include "EngineTestHelpers.h"

using Engine = enginetest::EngineRun;

namespace {
// Row types of a slot, row by row, with the letters.
std::string Rows(CMainTextWrapper& f, int slot) {
  std::string s;
  for (int v = 1; v <= f.GetAllCount(slot); ++v) {
    s += std::to_string(f.GetDiff(slot, v, 0));
    char l = f.GetSymb(slot, v, 0);
    LineTableItem* e = f.GetLineDataOnly(slot, v, 0);
    if (!e) l = 0;
    if (l) s += l;
    s += ' ';
  }
  return s;
}
}  // namespace

TEST(ResultModel, IdenticalFiles) {
  Engine r;
  r.Texts("a\nb\nc", "a\nb\nc", true);
  CMainTextWrapper& f = *r.facade;
  EXPECT_EQ(f.GetInited(), 1);
  EXPECT_EQ(f.GetModel()->Init(r.list.get(), nullptr, r.f1.get(), r.f2.get(), nullptr), 0);
  for (int slot : {0, 1}) {
    EXPECT_EQ(f.GetAllCount(slot), 3);
    EXPECT_EQ(f.GetMatchCount(slot), 3);
    EXPECT_EQ(f.GetDiffCount(slot), 0);
    EXPECT_EQ(Rows(f, slot), "0 0 0 ");
  }
  EXPECT_EQ(r.list->GetCounter(), 0);
}

TEST(ResultModel, AlignmentOfChangeAddAndDelete) {
  struct Case {
    const char* a;
    const char* b;
    const char* rows0;
    const char* rows1;
    int diff0, fill0, diff1, fill1;
  };
  const Case cases[] = {
      {"a\nb\nc", "a\nx\nc", "0 1c 0 ", "0 1c 0 ", 1, 0, 1, 0},
      {"a\nc", "a\nb\nc", "0b 2 0 ", "0 1a 0 ", 0, 1, 1, 0},
      {"a\nb\nc", "a\nc", "0 1d 0 ", "0e 3 0 ", 1, 0, 0, 1},
      {"a\nb\nc\nd", "a\nx\nd", "0 1c 1c 0 ", "0 1c 3 0 ", 2, 0, 1, 1},
  };
  for (const Case& c : cases) {
    Engine r;
    r.Texts(c.a, c.b, true);
    CMainTextWrapper& f = *r.facade;
    EXPECT_EQ(Rows(f, 0), c.rows0) << c.a << " | " << c.b;
    EXPECT_EQ(Rows(f, 1), c.rows1) << c.a << " | " << c.b;
    EXPECT_EQ(f.GetDiffCount(0), c.diff0);
    EXPECT_EQ(f.GetDiffAndFakeCount(0) - f.GetDiffCount(0), c.fill0);
    EXPECT_EQ(f.GetDiffCount(1), c.diff1);
    EXPECT_EQ(f.GetDiffAndFakeCount(1) - f.GetDiffCount(1), c.fill1);
  }
}

TEST(ResultModel, MapsAndRangeQueries) {
  Engine r;
  r.Texts("a\nb\nc", "a\nx\nc", true);
  CMainTextWrapper& f = *r.facade;
  EXPECT_EQ(f.GetVirtLineNumByDiffAndFakeNum(0, 1), 2);
  EXPECT_EQ(f.GetDiffAndFakeNumByVirtLineNum(0, 2), 2);
  EXPECT_EQ(f.GetDiffAndFakeNumByVirtLineNum(0, 1), 0);
  EXPECT_EQ(f.GetVirtLineNumByMatchNum(1, 2), 3);
  EXPECT_EQ(f.GetVirtLineNumByDiffAndFakeNum(0, 50), 2);  // clamped to the last position
  EXPECT_EQ(f.GetVirtLineNumByDiffAndFakeNum(0, -1), 0);
  EXPECT_EQ(f.GetRealLineNum(1, 2), 2);
  EXPECT_EQ(f.GetVirtualLineNum(1, 3), 3);
  EXPECT_STREQ(f.GetLine(1, 2, 0), "x\n");
  EXPECT_EQ(f.GetLength(1, 2, 0), 2);
  EXPECT_EQ(f.GetResultNumber(1, 2, 0), 1);
  EXPECT_EQ(f.GetLine(1, 0, 0), nullptr);
  EXPECT_EQ(f.GetLine(1, 4, 0), nullptr);
  EXPECT_EQ(f.GetRealLineNum(1, 99), 0);
  LineTableItem rec;
  int64_t real = -1;
  EXPECT_EQ(f.GetModel()->GetLineData(0, 0, 0, rec, &real), 0);
  // Edited text takes the place of the file text.
  f.SetEditedLine(1, 2, 1, 1, "edited\n", 7);
  EXPECT_STREQ(f.GetLine(1, 2, 1), "edited\n");
  EXPECT_EQ(f.GetLength(1, 2, 1), 7);  // the edited text's length, not the file line's
  const char* t = nullptr;
  uint64_t len = 0;
  EXPECT_EQ(f.IsEditedLine(1, 2, 1, &t, &len), 1);
  EXPECT_EQ(len, 7u);
  f.UpdateMaps(1);
  EXPECT_EQ(f.GetForceToRefill(1), 1);
  EXPECT_EQ(f.GetForceToRefill(1), 0);
}

TEST(ResultModel, FacadeDefaultsWithoutModel) {
  twBasicSession s;
  CMainTextWrapper f(&s);
  EXPECT_EQ(f.GetConvertToUTF8(0), 1);
  EXPECT_EQ(f.GetTabCount(0, 1, 1), -1);
  EXPECT_EQ(f.UTF8_Convertor(0, nullptr), -1);
  EXPECT_EQ(f.GetLine(0, 1, 1), nullptr);
  EXPECT_EQ(f.GetAllCount(0), 0);
  EXPECT_EQ(f.GetTotalLength(0), nullptr);
  EXPECT_EQ(f.GetLatestLEType(0, 1), 0xC0);
  s.m_nLineEnd[1] = 4;
  EXPECT_EQ(f.GetLatestLEType(2, 1), 0x80);
  EXPECT_EQ(f.Init(nullptr, nullptr, nullptr, nullptr, nullptr), 0);
  CMainTextWrapper none(nullptr);
  EXPECT_EQ(none.CreateWrapper(0, 0), 0);
  EXPECT_EQ(none.GetLatestLEType(0, 1), 0);
  // SetFST masks the sides that the session has not loaded.
  s.m_bSide[1] = 0;
  f.CreateWrapper(0, 0);
  f.SetFST(1, 1, 1);
  EXPECT_EQ(f.GetConvertToUTF8(0), 1);
}

TEST(ResultModel, AlignedTablesOverRandomEdits) {
  std::mt19937 rng(12345);
  for (int round = 0; round < 40; ++round) {
    std::vector<std::string> a;
    const int n = 1 + static_cast<int>(rng() % 60);
    for (int i = 0; i < n; ++i) a.push_back("l" + std::to_string(rng() % 12) + "\n");
    std::vector<std::string> b = a;
    const int edits = static_cast<int>(rng() % 8);
    for (int e = 0; e < edits; ++e) {
      const size_t at = b.empty() ? 0 : rng() % (b.size() + 1);
      switch (rng() % 3) {
        case 0: b.insert(b.begin() + at, "new" + std::to_string(rng() % 5) + "\n"); break;
        case 1: if (at < b.size()) b.erase(b.begin() + at); break;
        default: if (at < b.size()) b[at] = "chg" + std::to_string(rng() % 5) + "\n"; break;
      }
    }
    std::string ta, tb;
    for (auto& s : a) ta += s;
    for (auto& s : b) tb += s;
    Engine r;
    r.Texts(ta, tb, true);
    ASSERT_EQ(r.compared, 1);
    CMainTextWrapper& f = *r.facade;
    ASSERT_EQ(f.GetAllCount(0), f.GetAllCount(1)) << ta << "|" << tb;
    for (int slot : {0, 1}) {
      int64_t expectReal = 1;
      for (int v = 1; v <= f.GetAllCount(slot); ++v) {
        const int64_t real = f.GetRealLineNum(slot, v);
        LineTableItem* e = f.GetLineDataOnly(slot, v, 0);
        if (real == 0) {
          EXPECT_EQ(e, nullptr);
          EXPECT_GE(f.GetDiff(slot, v, 0), 2);
          continue;
        }
        EXPECT_EQ(real, expectReal++);
        ASSERT_EQ(e, f.GetLineDataUsingIndex(slot, real));
        EXPECT_EQ(f.GetVirtualLineNum(slot, real), v);
      }
      EXPECT_EQ(expectReal - 1, f.GetRealCount(slot));
      // The maps of the difference rows and of the matching rows agree with the rows' types,
      // both ways.
      int64_t diffs = 0, matches = 0;
      for (int v = 1; v <= f.GetAllCount(slot); ++v) {
        const int type = f.GetDiff(slot, v, 0);
        const bool diffRow = type >= 1 && type <= 4;
        const bool matchRow = (type == 0 && f.GetRealLineNum(slot, v) > 0) || type >= 5;
        diffs += diffRow;
        matches += matchRow;
        EXPECT_EQ(f.GetDiffAndFakeNumByVirtLineNum(slot, v), diffRow ? diffs + 1 : 0) << v;
        EXPECT_EQ(f.GetMatchNumByVirtLineNum(slot, v), matchRow ? matches + 1 : 0) << v;
        if (diffRow) {
          EXPECT_EQ(f.GetVirtLineNumByDiffAndFakeNum(slot, diffs), v);
        }
        if (matchRow) {
          EXPECT_EQ(f.GetVirtLineNumByMatchNum(slot, matches), v);
        }
      }
      EXPECT_EQ(diffs, f.GetDiffAndFakeCount(slot));
    }
    // Rows that match on both sides show equal texts.
    for (int v = 1; v <= f.GetAllCount(0); ++v)
      if (f.GetDiff(0, v, 0) == 0 && f.GetDiff(1, v, 0) == 0 && f.GetLine(0, v, 0)) {
        EXPECT_STREQ(f.GetLine(0, v, 0), f.GetLine(1, v, 0));
      }
  }
}
