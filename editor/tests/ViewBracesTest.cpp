// A brace's partner across the whole file: generated C-like files with nested blocks (the
// generator records each partner), partners megabytes beyond the loaded segment both ways, a
// close brace in a comment, a line longer than 20,000 characters passed over, and cancel.
#include <gtest/gtest.h>

#include "Abortable.h"
#include "ViewBlockSource.h"
#include "qmViewBraces.h"

namespace {

struct BracePane : BlockPane {
  qmViewBraces braces{core};
  using BlockPane::BlockPane;
};

TEST(ViewBraces, PartnersFarBeyondTheSegmentBothWays) {
  BlockSource src;
  src.Function(5 * 1024 * 1024);
  BracePane p(src.text, 20000);
  const long long open = 8, close = src.partner.at(open);
  ASSERT_GT(close, 5 * 1024 * 1024);
  ASSERT_LT(p.Data().fileEndPos, close);

  // From the open brace: open through close, the caret after the close.
  p.CaretTo(open);
  ASSERT_TRUE(p.braces.MatchBrace());
  EXPECT_EQ(p.Data().selStart, open);
  EXPECT_EQ(p.Data().selEnd, close + 1);
  EXPECT_EQ(p.Data().caretPos, close + 1);

  // Go to brace without selecting: the caret at the start of the close brace.
  p.CaretTo(open);
  ASSERT_TRUE(p.braces.GoToBrace(false));
  EXPECT_EQ(p.Data().caretPos, close);
  EXPECT_EQ(p.Data().selStart, p.Data().selEnd);

  // From the close brace, five megabytes back: the selection starts at its open brace.
  p.CaretTo(close);
  ASSERT_TRUE(p.braces.MatchBrace());
  EXPECT_EQ(p.Data().selStart, open);
  EXPECT_EQ(p.Data().selEnd, close + 1);
  EXPECT_EQ(p.Data().caretPos, open);
}

TEST(ViewBraces, EveryRecordedInnerPartner) {
  BlockSource src;
  src.Function(200000);
  BracePane p(src.text, 6000);
  int checked = 0;
  for (const auto& [open, close] : src.partner) {
    if (++checked % 7) continue;  // a sample keeps the test fast
    p.CaretTo(open);
    ASSERT_TRUE(p.braces.MatchBrace()) << open;
    EXPECT_EQ(p.Data().selEnd, close + 1) << open;
    p.CaretTo(close);
    ASSERT_TRUE(p.braces.MatchBrace()) << close;
    EXPECT_EQ(p.Data().selStart, open) << close;
  }
}

TEST(ViewBraces, LongLinesAreSkippedAndMissingPartnersSelectNothing) {
  struct Case {
    const char* what;
    std::string text;
    long long partner;  // offset of the expected close, -1 none
  } cases[] = {
      {"20,001 characters", "{\n" + std::string(10000, 'a') + "}" + std::string(10000, 'b') + "\n}\n", 20004},
      {"20,000 characters", "{\n" + std::string(9999, 'a') + "}" + std::string(10000, 'b') + "\n}\n", 10001},
      {"no partner", "{\n" + std::string(100, 'a') + "\n", -1},
      {"only in a comment", "{\n// }\n/* } */\n", -1},
  };
  for (const Case& c : cases) {
    BracePane p(c.text, 2000);
    p.CaretTo(0);
    p.core.SetSelectPosOnPane(0, 0, 0, true, false, false, true, true);
    const bool found = p.braces.MatchBrace();
    EXPECT_EQ(found, c.partner >= 0) << c.what;
    if (found) {
      EXPECT_EQ(p.Data().selEnd, c.partner + 1) << c.what;
    } else {
      EXPECT_EQ(p.Data().selStart, p.Data().selEnd) << c.what;
    }
  }
}


TEST(ViewBraces, CancelSelectsNothing) {
  BlockSource src;
  src.Function(300000);
  BracePane p(src.text, 4000);
  BlockCancelNow cancel;
  qmConversionControl control;
  control.abortable = &cancel;
  p.CaretTo(8);
  EXPECT_FALSE(p.braces.MatchBrace(control));
  EXPECT_TRUE(p.braces.Cancelled());
  EXPECT_EQ(p.Data().selStart, p.Data().selEnd);
}

}  // namespace
