// The linked states of the sort options dialog, without a window.
#include <gtest/gtest.h>

#include "Sort/qmSortOptionsState.h"

// Checks the sort options rules on plain state structs, passed by reference to the functions that
// adjust them. The first test runs qmSortOptionsEnable once per table row and compares the flags
// it leaves. The second flips a box, calls that box's click handler and checks after each click
// that merge and new-file output are not both checked.
TEST(SortOptionsState, EnableRules) {
  struct Case {
    const char* name;
    qmSortOptionsState in;
    bool mergeEnabled, mergeChecked, outputChecked, delimiterEnabled, localeEnabled, keysEnabled;
  };
  auto make = [](bool all, bool merge, bool output, bool delim, bool locale, bool entire) {
    qmSortOptionsState s;
    s.allDocuments = all;
    s.mergeChecked = merge;
    s.outputNewFileChecked = output;
    s.useDelimiter = delim;
    s.useLocale = locale;
    s.useEntireLine = entire;
    // Each flag starts opposite to what most rows expect, so one that qmSortOptionsEnable left
    // unwritten would fail: without all documents they start true and must end false.
    s.mergeEnabled = s.delimiterEnabled = s.localeEnabled = s.keysEnabled = !all;
    return s;
  };
  const Case cases[] = {
      {"defaults", make(false, false, false, false, false, true), false, false, false, false, false, false},
      {"current document keeps a greyed merge", make(false, true, false, false, false, true), false, true, false, false, false, false},
      {"all documents", make(true, true, false, true, true, false), true, true, false, true, true, true},
      {"both checked: merge wins", make(true, true, true, false, false, true), true, true, false, false, false, false},
      {"output alone", make(true, false, true, false, false, false), true, false, true, false, false, true},
  };
  for (const Case& c : cases) {
    qmSortOptionsState s = c.in;
    qmSortOptionsEnable(s);
    EXPECT_EQ(s.mergeEnabled, c.mergeEnabled) << c.name;
    EXPECT_EQ(s.mergeChecked, c.mergeChecked) << c.name;
    EXPECT_EQ(s.outputNewFileChecked, c.outputChecked) << c.name;
    // The output box stays enabled in every row, even where merge is greyed.
    EXPECT_TRUE(s.outputNewFileEnabled) << c.name;
    EXPECT_EQ(s.delimiterEnabled, c.delimiterEnabled) << c.name;
    EXPECT_EQ(s.localeEnabled, c.localeEnabled) << c.name;
    EXPECT_EQ(s.keysEnabled, c.keysEnabled) << c.name;
  }
}

TEST(SortOptionsState, ExclusiveBoxesAfterAnyClickSequence) {
  // Every sequence of up to six clicks on the two boxes, from every start.
  for (int start = 0; start < 4; ++start) {
    for (int length = 1; length <= 6; ++length) {
      // The low bits of clicks spell the sequence, first click in bit 0: length 3 with clicks 5 is
      // merge, output, merge.
      for (int clicks = 0; clicks < (1 << length); ++clicks) {
        qmSortOptionsState s;
        s.allDocuments = true;
        s.mergeChecked = start & 1;
        s.outputNewFileChecked = start & 2;
        // Start 3 has both boxes checked, so this call must settle the pair before the first
        // click.
        qmSortOptionsEnable(s);
        for (int i = 0; i < length; ++i) {
          if (clicks & (1 << i)) {
            // The box is flipped before its handler runs, so the handler sees the new value.
            s.mergeChecked = !s.mergeChecked;
            qmSortOptionsMergeClicked(s);
            EXPECT_FALSE(s.mergeChecked && s.outputNewFileChecked);
          } else {
            s.outputNewFileChecked = !s.outputNewFileChecked;
            qmSortOptionsOutputNewFileClicked(s);
            EXPECT_FALSE(s.mergeChecked && s.outputNewFileChecked);
          }
        }
      }
    }
  }
}
