// The GUI test programs' own main: what it does with a failed check of the toolkit.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/debug.h>
#include <wx/toplevel.h>

// The toolkit's own answer is a modal box that nobody presses under Xvfb, which held the whole
// program until the hang watch ended it; it must be a failure of the test that made the check,
// naming the check, with no window left open and the test going on.
TEST(GuiTestMain, AFailedToolkitCheckFailsTheTestAndOpensNoBox) {
  const size_t windowsBefore = wxTopLevelWindows.size();
  EXPECT_NONFATAL_FAILURE(wxFAIL_MSG("a check of the toolkit that fails"), "a check of the toolkit that fails");
  EXPECT_NONFATAL_FAILURE(wxASSERT(1 + 1 == 3), "1 + 1 == 3");
  EXPECT_EQ(windowsBefore, wxTopLevelWindows.size());
}
