// The status-bar table of text sessions and the block summary of a compared pair.
#include <gtest/gtest.h>

#include <set>

#include "EngineTestHelpers.h"
#include "twStatusTable.h"

TEST(StatusTable, OneTableFollowsItsRule) {
  int count = 0;
  const twStatusRow* rows = twStatusRows(&count);
  ASSERT_EQ(count, 16);
  // Restates the rule apart from the table. The order of the tests matters: Nothing wins over
  // Match, Match over Cannot Open, and no bit at all means Different. The masks are 1, 4, 16 for
  // the first pair and 2, 8, 32 for the second.
  auto stateOf = [](int code, int cannot, int match, int nothing) {
    if (code & nothing) return twSTATE_NOTHING;
    if (code & match) return twSTATE_MATCH;
    if (code & cannot) return twSTATE_CANNOT_OPEN;
    return twSTATE_DIFFERENT;
  };
  std::set<int> codes;
  for (int i = 0; i < count; ++i) {
    const twStatusRow& r = rows[i];
    codes.insert(r.code);
    // Code 18 is 16 + 2, so the rule would give Nothing and Cannot Open with icon 7 + 4 * 3 + 0 =
    // 19. The table has 22, which is Nothing for both pairs, so this row is checked apart.
    if (r.code == 18) {  // Nothing with Cannot Open: shown as Nothing twice
      EXPECT_EQ(r.icon2, 4);
      EXPECT_EQ(r.icon3, 22);
      continue;
    }
    EXPECT_EQ(r.first, stateOf(r.code, 1, 4, 16)) << r.code;
    EXPECT_EQ(r.second, stateOf(r.code, 2, 8, 32)) << r.code;
    const int two[] = {1, 2, 3, 4};  // Cannot Open, Different, Match, Nothing
    EXPECT_EQ(r.icon2, two[r.first]) << r.code;
    // Four states for each pair make a 4 by 4 block of icons from 7 on. Different with Cannot Open
    // is 7 + 4 * 1 + 0 = 11.
    EXPECT_EQ(r.icon3, 7 + 4 * r.first + r.second) << r.code;
  }
  // As many codes as rows, so no code occurs twice.
  EXPECT_EQ(codes.size(), 16u);
  struct Case {
    int code;
    bool threeWay, interrupted;
    const char* text;
    int icon;
  };
  // An interruption changes the text but keeps the icon of the code. 77 has both match bits set
  // and still gives Different, because a code without a row is not taken apart into bits.
  for (const Case& c : std::vector<Case>{{4, false, false, "Match", 3},
                                         {1, false, false, "Cannot Open", 1},
                                         {0, false, false, "Different", 2},
                                         {18, false, false, "Nothing", 4},
                                         {18, false, true, "Comparison interrupted", 4},
                                         {2, true, false, "Different / Cannot Open", 11},
                                         {77, false, false, "Different", 2}}) {
    wxString text;
    EXPECT_EQ(twStatusResult(c.code, c.threeWay, c.interrupted, &text), c.icon) << c.code;
    EXPECT_EQ(text, c.text) << c.code;
  }
  EXPECT_STREQ(twStatusIconName(2), "Diff");
  EXPECT_STREQ(twStatusIconName(5), "Progress2Way");
  EXPECT_STREQ(twStatusIconName(23), "Progress3Way");
  EXPECT_EQ(twStatusIconName(7), nullptr);
  EXPECT_EQ(twStatusIconName(24), nullptr);
}

// The summary's counts against diff's on two real texts.
TEST(StatusTable, BlockSummaryAgreesWithDiff) {
  // These two texts must be installed on the machine that runs the test, as Debian-based systems
  // have them.
  const std::string a = "/usr/share/common-licenses/LGPL-2", b = "/usr/share/common-licenses/LGPL-2.1";
  enginetest::EngineRun r;
  r.Files(a, b);
  ASSERT_EQ(r.compared, 1);
  const twBlockCounts c = twCountBlocks(r.list.get());
  const qmtest::RunResult d = qmtest::Run({"diff", a, b});
  int blocks = 0, l1 = 0, l2 = 0;
  size_t start = 0;
  while (start < d.out.size()) {
    size_t end = d.out.find('\n', start);
    if (end == std::string::npos) end = d.out.size();
    const std::string line = d.out.substr(start, end - start);
    // In diff's normal output a line that starts with a digit opens a block, and "< " and "> "
    // mark the lines of each side. The cast is needed because isdigit is undefined for negative
    // char values.
    if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) ++blocks;
    if (line.rfind("< ", 0) == 0) ++l1;
    if (line.rfind("> ", 0) == 0) ++l2;
    start = end + 1;
  }
  EXPECT_EQ(c.blocks, blocks);
  EXPECT_EQ(c.linesA, l1);
  EXPECT_EQ(c.linesB, l2);
  EXPECT_EQ(twBlockSummary(1, c.blocks, c.linesA, c.linesB),
            wxString::Format("Pair [ 1 - 2 ] - %d Block(s) diff   %d : %d Line(s) diff", blocks, l1, l2));
  // A count of -1 is shown as N/A, while 0 remains a number.
  EXPECT_EQ(twBlockSummary(1, -1, 0, -1), "Pair [ 1 - 2 ] - N/A Block(s) diff   0 : N/A Line(s) diff");
}
