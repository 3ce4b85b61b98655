// Folding across the whole file: collapse-all of generated C-like files records exactly the
// generator's blocks, outer and inner (with and without the close's line), expand-all removes
// them, hiding between two lines, and cancel records nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "ViewBlockSource.h"
#include "qmViewFolding.h"

namespace {

std::vector<std::pair<long long, long long>> ExpectedFolds(const BlockSource& src, bool showLastLine) {
  std::vector<std::pair<long long, long long>> out;
  for (const auto& [open, close] : src.blockLines) {
    const long long w = close + (showLastLine ? 0 : 1);
    if (open + 1 < w) out.emplace_back(open + 1, w - 1);
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

TEST(ViewFolding, CollapseAllRecordsEveryGeneratedBlock) {
  for (bool showLastLine : {true, false}) {
    BlockSource src;
    src.Function(3 * 1024 * 1024);  // more than one batch of lines
    BlockPane p(src.text, 20000);
    qmViewFolding folding(p.core);
    ASSERT_TRUE(folding.CollapseAll(showLastLine));
    const auto& ranges = p.doc.hiddenLines.Ranges();
    EXPECT_EQ(qmHiddenRanges(ranges.begin(), ranges.end()), ExpectedFolds(src, showLastLine)) << showLastLine;
    ASSERT_TRUE(folding.ExpandAll());
    EXPECT_TRUE(p.doc.hiddenLines.Empty());
  }
}

TEST(ViewFolding, OneBlockFromLineTenToTwenty) {
  // Lines 0..9 plain, the open on line 10, the close on line 20.
  std::string text;
  for (int i = 0; i < 10; ++i) text += "int a" + std::to_string(i) + ";\n";
  text += "void g() {\n";
  for (int i = 11; i < 20; ++i) text += "  y = " + std::to_string(i) + ";\n";
  text += "}\nint z;\n";
  struct Case {
    bool showLastLine;
    std::pair<long long, long long> range;
  } cases[] = {{true, {11, 19}}, {false, {11, 20}}};
  for (const Case& c : cases) {
    BlockPane p(text, 20000);
    qmViewFolding folding(p.core);
    ASSERT_TRUE(folding.CollapseAll(c.showLastLine));
    ASSERT_EQ(p.doc.hiddenLines.Count(), 1u);
    EXPECT_EQ(p.doc.hiddenLines.Ranges()[0], c.range);
  }
  // Hiding between two lines: nothing between 5 and 6; 11 to 19 between 10 and 20.
  BlockPane p(text, 20000);
  qmViewFolding folding(p.core);
  EXPECT_FALSE(folding.HideLines(5, 6));
  EXPECT_TRUE(p.doc.hiddenLines.Empty());
  EXPECT_TRUE(folding.HideLines(10, 20));
  ASSERT_EQ(p.doc.hiddenLines.Count(), 1u);
  EXPECT_EQ(p.doc.hiddenLines.Ranges()[0], std::make_pair(11LL, 19LL));
}

TEST(ViewFolding, CancelRecordsNothing) {
  BlockSource src;
  src.Function(200000);
  BlockPane p(src.text, 20000);
  qmViewFolding folding(p.core);
  BlockCancelNow cancel;
  qmConversionControl control;
  control.abortable = &cancel;
  EXPECT_FALSE(folding.CollapseAll(true, control));
  EXPECT_TRUE(folding.Cancelled());
  EXPECT_TRUE(p.doc.hiddenLines.Empty());
}

}  // namespace
