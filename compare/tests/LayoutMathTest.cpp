// The sizes of a text session's layout: bounds of a forced rebuild, maximised and restored
// frames, split moves clamped at both ends, the relation strip's thickness and the proportions
// of a layout switch.
#include <gtest/gtest.h>

#include "twLayoutMath.h"

TEST(LayoutMath, FrameAndPathBarBounds) {
  struct Case {
    int width, height;
    bool threeWay;
    twSizeBounds frame;
  };
  for (const Case& c : {Case{1000, 700, false, {10, 7, 900, 630}}, Case{1000, 700, true, {50, 35, 900, 630}},
                        Case{999, 99, false, {9, 0, 899, 89}}, Case{0, 0, false, {0, 0, 0, 0}}}) {
    EXPECT_EQ(twFrameBounds(c.width, c.height, c.threeWay), c.frame) << c.width << "x" << c.height;
  }
  // A path bar keeps its height; one lower than 24 pixels is left free.
  EXPECT_EQ(twPathBarBounds(1000, 30, false), (twSizeBounds{10, 30, 900, 30}));
  EXPECT_EQ(twPathBarBounds(1000, 24, true), (twSizeBounds{50, 24, 900, 24}));
  EXPECT_EQ(twPathBarBounds(1000, 23, false), twSizeBounds{});
}

TEST(LayoutMath, MaximiseAndRestoreShares) {
  struct Case {
    const char* name;
    int width, height;
    bool vertical, threeWay, restore;
    int splitter, bar;
    twMaximizeSizes sizes;
  };
  const Case cases[] = {
      // Client width 1000, relation lines off (15 at 100 %): 0.7 and 0.3 of 985.
      {"vertical two-way", 1000, 700, true, false, false, 15, 30, {689, 295, 669, 291}},
      {"relation lines on", 1000, 700, true, false, false, 34, 30, {676, 289, 669, 291}},
      {"restored", 1000, 700, true, false, true, 15, 30, {492, 492, 475, 485}},
      // Stacked: the height less the splitter and the bar.
      {"horizontal", 1000, 700, false, false, false, 15, 30, {458, 196, 0, 0}},
      // Three-way: splitter and bar count twice; 0.7 and 0.15, restored 0.3 each.
      {"three-way", 1000, 700, true, true, false, 15, 30, {679, 145, 648, 141}},
      {"three-way restored", 1000, 700, true, true, true, 15, 30, {291, 291, 272, 282}},
  };
  for (const Case& c : cases) {
    const twMaximizeSizes s =
        twMaximizeFrameSizes(c.width, c.height, c.vertical, c.threeWay, c.restore, c.splitter, c.bar);
    EXPECT_EQ(s.target, c.sizes.target) << c.name;
    EXPECT_EQ(s.other, c.sizes.other) << c.name;
    EXPECT_EQ(s.targetBar, c.sizes.targetBar) << c.name;
    EXPECT_EQ(s.otherBar, c.sizes.otherBar) << c.name;
  }
}

TEST(LayoutMath, SplitMovesAreClampedOnEachSideOnItsOwn) {
  struct Case {
    const char* name;
    int extent, mouse, stripPos, stripExtent, before, after;
    bool threeWay;
    twSplitExtents out;
  };
  const Case cases[] = {
      // The strip at 500..510 (centre 505) between frames of 500 and 490.
      {"release at the centre", 1000, 505, 500, 11, 500, 490, false, {500, 490}},
      {"ten to the right", 1000, 515, 500, 11, 500, 490, false, {510, 480}},
      // Far left: the first frame stops at 1 %, the second at 90 %; the sum is not kept.
      {"past the left end", 1000, -5000, 500, 11, 500, 490, false, {10, 900}},
      {"past the right end", 1000, 5000, 500, 11, 500, 490, false, {900, 10}},
      {"three-way low share", 1000, -5000, 500, 11, 500, 490, true, {50, 900}},
      // An odd strip extent halves toward zero; a negative extent too.
      {"odd strip", 1000, 505, 500, 11, 300, 300, false, {300, 300}},
      {"frames outside the bounds are pulled in", 1000, 505, 500, 11, 950, 2, false, {900, 10}},
  };
  for (const Case& c : cases) {
    const twSplitExtents e =
        twMoveSplit(c.extent, c.mouse, c.stripPos, c.stripExtent, c.before, c.after, c.threeWay);
    EXPECT_EQ(e.before, c.out.before) << c.name;
    EXPECT_EQ(e.after, c.out.after) << c.name;
  }
}

TEST(LayoutMath, RelationStripThickness) {
  EXPECT_EQ(twRelPaneThickness(true, true, 30, 11), 30);
  EXPECT_EQ(twRelPaneThickness(true, false, 30, 11), 11);
  // Stacked frames get the thin strip whatever the relation lines say.
  EXPECT_EQ(twRelPaneThickness(false, true, 45, 16), 16);
}

TEST(LayoutMath, LayoutSwitchProportionsAndFlags) {
  struct Case {
    bool maximised;
    int side;
    bool threeWay, force;
    int p[3];
    bool clear[3];
    bool forced;
  };
  const Case cases[] = {
      {false, 1, false, false, {1, 1, 1}, {true, true, true}, false},
      {false, -1, false, true, {1, 1, 1}, {true, true, true}, true},
      {true, 1, false, false, {10, 1, 1}, {false, true, true}, true},
      {true, 2, false, false, {1, 10, 1}, {true, false, true}, true},
      {true, 3, true, false, {1, 1, 10}, {true, true, false}, true},
      // Side 3 of a two-way session, or no side: every flag goes, proportions stay.
      {true, 3, false, false, {1, 1, 1}, {true, true, true}, true},
      {true, 0, false, false, {1, 1, 1}, {true, true, true}, true},
  };
  for (const Case& c : cases) {
    const twLayoutSwitch s = twLayoutSwitchFor(c.maximised, c.side, c.threeWay, c.force);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(s.proportion[i], c.p[i]) << c.maximised << c.side << i;
      EXPECT_EQ(s.clearFlag[i], c.clear[i]) << c.maximised << c.side << i;
    }
    EXPECT_EQ(s.force, c.forced);
  }
}
