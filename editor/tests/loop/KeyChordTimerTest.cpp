// A first key that is also a single key: its command runs when no second key follows in time.
#include <gtest/gtest.h>

#include <memory>

#include "../KeyChordFake.h"
#include "QmTest.h"

namespace {
struct TimedChords : ::testing::Test {
  wxKeyTab table;
  std::shared_ptr<FakeKeyTarget> win = std::make_shared<FakeKeyTarget>();
  void SetUp() override {
    table.SetDelay(150);
    table.AddKeyCommand(KeyBinding("Ctrl+X", 30062), false);
    table.AddKeyCommand(KeyBinding("Ctrl+X,Ctrl+C", 30015), false);
  }
};
}  // namespace

TEST_F(TimedChords, SingleKeyRunsAfterTheDelay) {
  ASSERT_TRUE(table.ProcessKey(KeyInput("Ctrl+X"), win));
  EXPECT_TRUE(win->ran.empty());
  EXPECT_TRUE(qmtest::RunLoopUntil([&] { return !win->ran.empty(); }, std::chrono::seconds(5)));
  EXPECT_EQ(win->ran, (std::vector<int>{30062}));
  // After it ran, the next key starts afresh: Ctrl+C alone binds nothing.
  EXPECT_FALSE(table.ProcessKey(KeyInput("Ctrl+C"), win));
  EXPECT_EQ(win->ran.size(), 1u);
}

TEST_F(TimedChords, SecondKeyInTimeDropsTheSingleKey) {
  ASSERT_TRUE(table.ProcessKey(KeyInput("Ctrl+X"), win));
  ASSERT_TRUE(table.ProcessKey(KeyInput("Ctrl+C"), win));
  qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(400));
  EXPECT_EQ(win->ran, (std::vector<int>{30015}));
}

TEST_F(TimedChords, GoneWindowGetsNothing) {
  ASSERT_TRUE(table.ProcessKey(KeyInput("Ctrl+X"), win));
  win->alive = false;
  qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(400));
  EXPECT_TRUE(win->ran.empty());
}

TEST_F(TimedChords, RemoveAllStopsThePendingCommand) {
  ASSERT_TRUE(table.ProcessKey(KeyInput("Ctrl+X"), win));
  table.RemoveAll();
  qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(400));
  EXPECT_TRUE(win->ran.empty());
}
