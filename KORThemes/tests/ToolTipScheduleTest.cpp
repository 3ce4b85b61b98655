// Tooltip timing on a clock the test moves: the deadlines the window side arms its one timer
// for, and what each event and deadline asks of it.
#include <gtest/gtest.h>

#include "ToolTipSchedule.h"

using korThemes::ToolTipSchedule;
using Action = ToolTipSchedule::Action;

namespace {

// The schedule's clock reads now through this, so a Clocked must stay where it was built: a copy
// would go on reading the time of the first object.
struct Clocked {
  std::int64_t now = 0;
  ToolTipSchedule schedule{[this] { return now; }};
  // Sets the time before polling, as a timer that fires at that moment would find it.
  Action At(std::int64_t ms) {
    now = ms;
    return schedule.Poll();
  }
};

TEST(ToolTipSchedule, ShowThenHideDeadlines) {
  Clocked c;
  c.now = 100;
  EXPECT_EQ(c.schedule.OnMotion(true, false), Action::None);
  // The show delay is 1500: 100 + 1500 = 1600. Once shown, the hide delay of 4000 gives 1600 +
  // 4000 = 5600.
  EXPECT_EQ(c.schedule.NextDeadline(), 1600);
  EXPECT_EQ(c.At(1599), Action::None);
  EXPECT_EQ(c.At(1600), Action::Show);
  EXPECT_TRUE(c.schedule.IsShown());
  EXPECT_EQ(c.schedule.NextDeadline(), 5600);
  EXPECT_EQ(c.At(5599), Action::None);
  EXPECT_EQ(c.At(5600), Action::Hide);
  EXPECT_FALSE(c.schedule.NextDeadline().has_value());
}

TEST(ToolTipSchedule, EventsWhileShown) {
  struct Case {
    const char* what;
    Action (*act)(ToolTipSchedule&);
    Action expected;
    std::optional<std::int64_t> deadline;  // at now = 3000
  } cases[] = {
      {"same item moves and restarts the hide delay",
       [](ToolTipSchedule& s) { return s.OnMotion(true, true); }, Action::Move, 7000},
      {"another item hides and waits again", [](ToolTipSchedule& s) { return s.OnMotion(true, false); }, Action::Hide,
       4500},
      {"no item hides", [](ToolTipSchedule& s) { return s.OnMotion(false, false); }, Action::Hide, std::nullopt},
      {"leave or pre-popup hides", [](ToolTipSchedule& s) { return s.OnLeave(); }, Action::Hide, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clocked clock;
    // Motion at 0 shows the tip at 1500, with hiding due at 5500. Moving at 3000 must therefore
    // give 3000 + 4000 = 7000, and another item 3000 + 1500 = 4500.
    clock.schedule.OnMotion(true, false);
    ASSERT_EQ(clock.At(1500), Action::Show);
    clock.now = 3000;
    EXPECT_EQ(c.act(clock.schedule), c.expected);
    EXPECT_EQ(clock.schedule.NextDeadline(), c.deadline);
  }
}

TEST(ToolTipSchedule, RefusedShowAndStop) {
  Clocked c;
  c.schedule.OnMotion(true, false);
  ASSERT_EQ(c.At(1500), Action::Show);
  c.schedule.Refused();  // the focus was in a text field
  EXPECT_FALSE(c.schedule.IsShown());
  EXPECT_FALSE(c.schedule.NextDeadline().has_value());
  // Well past 5500, when a tip shown at 1500 would have been hidden.
  EXPECT_EQ(c.At(9000), Action::None);
  c.schedule.OnMotion(true, false);
  // The motion at 9000 would show a tip at 10500; after Stop, the poll at 20000 finds nothing due.
  c.schedule.Stop();
  EXPECT_EQ(c.At(20000), Action::None);
  EXPECT_EQ(c.schedule.OnLeave(), Action::None) << "nothing shown, nothing to hide";
}

}  // namespace
