// The result model: aligned rows with fillers, counters and index maps, the facade's defaults,
// and a property test over random edits.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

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
  int64_t rowCount = -1;
  EXPECT_EQ(f.GetVirtualRows(0, rowCount), nullptr);
  EXPECT_EQ(rowCount, 0);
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
      // The rows read at once give each displayed line the type GetDiff gives it.
      int64_t rowCount = -1;
      const twVirtualRow* rows = f.GetVirtualRows(slot, rowCount);
      ASSERT_NE(rows, nullptr);
      EXPECT_EQ(rowCount, f.GetAllCount(slot));
      for (int v = 1; v <= rowCount; ++v) EXPECT_EQ(static_cast<int>(rows[v].type), f.GetDiff(slot, v, 0)) << v;
    }
    // Rows that match on both sides show equal texts.
    for (int v = 1; v <= f.GetAllCount(0); ++v)
      if (f.GetDiff(0, v, 0) == 0 && f.GetDiff(1, v, 0) == 0 && f.GetLine(0, v, 0)) {
        EXPECT_STREQ(f.GetLine(0, v, 0), f.GetLine(1, v, 0));
      }
  }
}

namespace {
// The text a side's real line shows (its edited text once edited), without its line end.
std::string Shown(CMainTextWrapper& f, int slot, int64_t line) {
  const char* t = f.GetLine(slot, line, 1);
  std::string s(t ? t : "", t ? static_cast<size_t>(f.GetLength(slot, line, 1)) : 0);
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}
const LineTableItem& Entry(CMainTextWrapper& f, int slot, size_t line) {
  return (*f.GetLineTableNew(slot))[line];
}
}  // namespace

// Loaded after the first side, the lines of the second that equal a line of the first at about
// the same place hold that line's text; every line still reads its own bytes, an edit of either
// side stays on its side, and each side's texts last as long as its own lines do.
TEST(ResultModel, EqualLinesOfTheSecondSideHoldTheFirstSidesTexts) {
  // Side 1: lines 1 to 200. Side 2: line 5 dropped, line 9 edited, a line added after 12, and
  // lines 100 to 179 dropped: more than a line is looked for ahead, so that the lines after
  // them find no partner and keep texts of their own.
  std::string a, b;
  std::vector<std::string> lines2;
  for (int i = 1; i <= 200; ++i) {
    const std::string line = "line " + std::to_string(i) + (i % 7 ? " text" : "");
    a += line + "\n";
    if (i == 5 || (i >= 100 && i < 180)) continue;
    lines2.push_back(i == 9 ? line + " edited" : line);
    if (i == 12) lines2.push_back("added");
  }
  for (const std::string& l : lines2) b += l + "\n";
  // Tables given up are freed on threads of their own.
  auto freed = [] {
    for (int i = 0; i < 3000 && g_iCleanTreadsCounter > 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  };
  freed();
  const size_t before = twLineStoreLiveCount();
  {
    Engine r;
    r.shareTexts = true;
    r.Texts(a, b, true);
    CMainTextWrapper& f = *r.facade;
    ASSERT_EQ(r.compared, 1);
    EXPECT_EQ(r.Blocks(), (std::vector<std::string>{"d 5,5 4,4", "c 9,9 8,8", "a 12,12 12,12",
                                                    "d 100,179 99,99"}));
    int sharedLines = 0;
    for (size_t j = 1; j <= lines2.size(); ++j) {
      ASSERT_EQ(Shown(f, 1, static_cast<int64_t>(j)), lines2[j - 1]) << j;
      const LineTableItem& e = Entry(f, 1, j);
      const bool shared = (e.flags & twLINE_SHARED) != 0;
      // Only lines up to 99 (less the edited line 9 and the added one) find their partner.
      const bool expected = j < 100 && j != 8 && j != 12;
      EXPECT_EQ(shared, expected) << j;
      if (!shared) continue;
      ++sharedLines;
      bool held = false;
      for (size_t i = 1; i <= 200 && !held; ++i)
        held = Entry(f, 0, i).Text() == e.Text() && (Entry(f, 0, i).flags & twLINE_SHARED);
      EXPECT_TRUE(held) << j;
    }
    EXPECT_EQ(sharedLines, 97);
    for (int i = 1; i <= 200; ++i)
      ASSERT_EQ(Shown(f, 0, i), "line " + std::to_string(i) + (i % 7 ? " text" : "")) << i;

    // Edits of a shared line, kept as edits or taken as the text, reach only their side.
    f.SetEditedLine(1, 1, 1, 1, "one\n", 4);
    EXPECT_EQ(Shown(f, 1, 1), "one");
    EXPECT_EQ(Shown(f, 0, 1), "line 1 text");
    EXPECT_EQ(f.IsEditedLine(0, 1, 1, nullptr, nullptr), 0);
    f.SetEditedLine(0, 2, 1, 1, "two\n", 4);
    EXPECT_EQ(Shown(f, 0, 2), "two");
    EXPECT_EQ(Shown(f, 1, 2), "line 2 text");
    EXPECT_EQ(f.IsEditedLine(1, 2, 1, nullptr, nullptr), 0);
    f.SetEditedLine(0, 3, 1, 0, "three\n", 6);
    EXPECT_EQ(Shown(f, 0, 3), "three");
    EXPECT_EQ(Shown(f, 1, 3), "line 3 text");
    EXPECT_EQ(Entry(f, 0, 1).flags & twLINE_SHARED, twLINE_SHARED);  // its partner took a copy
    EXPECT_EQ(Entry(f, 1, 1).flags & twLINE_SHARED, 0);

    // The first side goes; the second keeps reading the texts it held, and its edit.
    f.CloseFileData(0, 1);
    lines2[0] = "one";
    for (size_t j = 1; j <= lines2.size(); ++j) ASSERT_EQ(Shown(f, 1, static_cast<int64_t>(j)), lines2[j - 1]) << j;
  }
  // Every text and every hold was given back.
  freed();
  EXPECT_EQ(twLineStoreLiveCount(), before);
}

namespace {
// Every row of a slot as TYPE LETTER:REAL/BLOCK (the row's line type and letter, its real line,
// the block number its line holds), then the item fields of each real line as TYPE LETTER, and
// the slot's four counters.
std::string RowsWithBlocks(CMainTextWrapper& f, int slot) {
  std::string s;
  for (int v = 1; v <= f.GetAllCount(slot); ++v) {
    s += std::to_string(f.GetDiff(slot, v, 0));
    if (const char l = f.GetLineDataOnly(slot, v, 0) ? f.GetSymb(slot, v, 0) : 0) s += l;
    s += ":" + std::to_string(f.GetRealLineNum(slot, v)) + "/" + std::to_string(f.GetResultNumber(slot, v, 0)) + " ";
  }
  s += "|";
  for (int64_t line = 1; line <= f.GetRealCount(slot); ++line) {
    const LineTableItem* e = f.GetLineDataUsingIndex(slot, line);
    s += " " + std::to_string(e ? static_cast<int>(e->type) : -1);
    if (e && e->letter) s += e->letter;
  }
  s += " | " + std::to_string(f.GetMatchCount(slot)) + " " + std::to_string(f.GetModel()->GetMatchFakedCount(slot)) + " " +
       std::to_string(f.GetDiffCount(slot)) + " " + std::to_string(f.GetModel()->GetDiffFakedCount(slot));
  return s;
}
}  // namespace

// The matching lines before, between and after blocks take their rows, block numbers and
// counts, whatever block comes next: changes, insertions and deletions at the start, in the
// middle and at the end, blocks one after the other, ignored blank lines, a last line without
// line end.
TEST(ResultModel, MatchingLinesAroundBlocksTakeTheirRowsAndBlocks) {
  struct Case {
    const char* a;
    const char* b;
    bool blankLines;
    const char* rows0;
    const char* rows1;
  };
  const Case cases[] = {
      {"a\nb\nc\nd\ne\n", "a\nb\nX\nd\ne\n", false,
       "0:1/1 0:2/1 1c:3/1 0:4/0 0:5/0 | 0 0 1c 0 0 | 4 0 1 0",
       "0:1/1 0:2/1 1c:3/1 0:4/0 0:5/0 | 0 0 1c 0 0 | 4 0 1 0"},
      {"x\nb\nc\n", "y\nb\nc\n", false,
       "1c:1/1 0:2/0 0:3/0 | 1c 0 0 | 2 0 1 0",
       "1c:1/1 0:2/0 0:3/0 | 1c 0 0 | 2 0 1 0"},
      {"a\nb\nc\n", "a\nb\nz\n", false,
       "0:1/1 0:2/1 1c:3/1 | 0 0 1c | 2 0 1 0",
       "0:1/1 0:2/1 1c:3/1 | 0 0 1c | 2 0 1 0"},
      {"b\nc\n", "a\nb\nc\n", false,
       "2:0/0 0:1/0 0:2/0 | 0 0 | 2 0 0 1",
       "1a:1/1 0:2/0 0:3/0 | 1a 0 0 | 2 0 1 0"},
      {"a\nb\nc\n", "a\nb\n", false,
       "0:1/1 0:2/1 1d:3/1 | 0 0 1d | 2 0 1 0",
       "0:1/1 0e:2/1 3:0/0 | 0 0e | 2 0 0 1"},
      {"a\nb\nc\nd\ne\nf\n", "a\nB\nc\nd\nE\nf\n", false,
       "0:1/1 1c:2/1 0:3/2 0:4/2 1c:5/2 0:6/0 | 0 1c 0 0 1c 0 | 4 0 2 0",
       "0:1/1 1c:2/1 0:3/2 0:4/2 1c:5/2 0:6/0 | 0 1c 0 0 1c 0 | 4 0 2 0"},
      {"a\nb\nc\nd\n", "a\nc\nX\nd\n", false,
       "0:1/1 1d:2/1 0b:3/2 2:0/0 0:4/0 | 0 1d 0b 0 | 3 0 1 1",
       "0e:1/1 3:0/0 0:2/2 1a:3/2 0:4/0 | 0e 0 1a 0 | 3 0 1 1"},
      {"a\n\nb\nc\n", "a\nb\nc\n\n", true,
       "0:1/1 0:2/1 0:3/2 0:4/2 5:0/0 | 0 0 0 0 | 4 1 0 0",
       "0:1/1 6:0/0 0:2/2 0:3/2 0:4/2 | 0 0 0 0 | 4 1 0 0"},
      {"a\nb", "a\nb\nc", false,
       "0:1/1 1c:2/1 2:0/0 | 0 1c | 1 0 1 1",
       "0:1/1 1c:2/1 1c:3/1 | 0 1c 1c | 1 0 2 0"},
      {"a\nb\n", "a\nb\n", false,
       "0:1/0 0:2/0 | 0 0 | 2 0 0 0",
       "0:1/0 0:2/0 | 0 0 | 2 0 0 0"},
  };
  for (const Case& c : cases) {
    Engine r;
    r.session.m_IgnoreOptions.m_bBlankLines = c.blankLines ? 1 : 0;
    r.Texts(c.a, c.b, true);
    CMainTextWrapper& f = *r.facade;
    EXPECT_EQ(RowsWithBlocks(f, 0), c.rows0) << c.a << " | " << c.b;
    EXPECT_EQ(RowsWithBlocks(f, 1), c.rows1) << c.a << " | " << c.b;
  }
}

// A changed block whose lines are taken one by one reaches the rows before it: a line of one
// side listed there gives the other side a filler where the two sides' lines would match.
TEST(ResultModel, BlockLinesTakenOneByOneReachTheRowsBeforeTheBlock) {
  Engine r;
  r.Texts("a\nb\nc\nd\n", "a\nb\nX\nd\n");
  twxResult list(&r.session);
  change_info block;
  block.first0 = block.last0 = block.first1 = block.last1 = 3;
  block.letter = 'c';
  block.number = 1;
  block.SetLines(new int32_t[1]{2}, 1, new int32_t[1]{3}, 1);
  ASSERT_TRUE(list.AddNodeToCurrent(&block));
  list.UpdateAuxTable();
  CMainTextWrapper& f = *r.facade;
  f.Init(&list, nullptr, r.f1.get(), r.f2.get(), nullptr);
  EXPECT_EQ(RowsWithBlocks(f, 0), "0:1/1 0:2/1 1c:3/1 2:0/0 0:4/0 | 0 0 1c 0 | 3 0 1 1");
  EXPECT_EQ(RowsWithBlocks(f, 1), "0:1/1 3:0/0 0:2/1 1c:3/1 0:4/0 | 0 0 1c 0 | 3 0 1 1");
}
