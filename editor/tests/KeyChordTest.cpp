// The chord processor: single keys, two-key chords, the delay and the keys it leaves alone.
#include <gtest/gtest.h>

#include <memory>

#include "KeyChordFake.h"

namespace {

struct Chords : ::testing::Test {
  wxKeyTab table;
  std::shared_ptr<FakeKeyTarget> win = std::make_shared<FakeKeyTarget>();
  int64_t now = 10'000;
  void SetUp() override {
    table.SetClock([this] { return now; });
    table.AddKeyCommand(KeyBinding("Ctrl+X,Ctrl+C", 30015), false);
    table.AddKeyCommand(KeyBinding("Ctrl+X,K", 30098), false);
    table.AddKeyCommand(KeyBinding("F3", 30069), false);
    table.AddKeyCommand(KeyBinding("Cmd+F", 30068), false);
    table.AddKeyCommand(KeyBinding("XCtrl+B", 31317), false);
  }
  bool Key(const char* text, std::shared_ptr<FakeKeyTarget> target = nullptr) {
    return table.ProcessKey(KeyInput(text), target ? target : win);
  }
};

}  // namespace

TEST_F(Chords, SingleKeysRunWhenEnabled) {
  EXPECT_TRUE(Key("F3"));
  // Both "Cmd" and "XCtrl" bindings answer to the one Control key of this platform.
  EXPECT_TRUE(Key("Ctrl+F"));
  EXPECT_TRUE(Key("Ctrl+B"));
  EXPECT_EQ(win->ran, (std::vector<int>{30069, 30068, 31317}));
  win->disabled.insert(30069);
  EXPECT_FALSE(Key("F3"));
  EXPECT_FALSE(Key("F4"));
  EXPECT_FALSE(Key("Alt+F"));
  EXPECT_EQ(win->ran.size(), 3u);
}

TEST_F(Chords, KeysLeftAlone) {
  qmKeyInput in = KeyInput("F3");
  in.keyDown = false;
  EXPECT_FALSE(table.ProcessKey(in, win));
  in = KeyInput("F3");
  in.fromTextField = true;
  EXPECT_FALSE(table.ProcessKey(in, win));
  for (int modifier : {QMK_SHIFT, QMK_ALT, QMK_COMMAND, QMK_RAW_CONTROL, 0}) {
    in = qmKeyInput();
    in.keyCode = modifier;
    EXPECT_FALSE(table.ProcessKey(in, win)) << modifier;
  }
  EXPECT_FALSE(table.ProcessKey(KeyInput("F3"), nullptr));  // no window to send it to
  EXPECT_TRUE(win->ran.empty());
}

TEST_F(Chords, SecondKeyCompletesTheChord) {
  EXPECT_TRUE(Key("Ctrl+X"));
  EXPECT_TRUE(win->ran.empty());
  now += 300;
  EXPECT_TRUE(Key("Ctrl+C"));
  EXPECT_TRUE(Key("Ctrl+X"));
  EXPECT_TRUE(Key("K"));
  EXPECT_EQ(win->ran, (std::vector<int>{30015, 30098}));
  // The chord is over: "K" alone binds nothing.
  EXPECT_FALSE(Key("K"));
}

TEST_F(Chords, ChordConsumedEvenWhenItsCommandIsDisabled) {
  win->disabled.insert(30015);
  EXPECT_TRUE(Key("Ctrl+X"));
  EXPECT_TRUE(Key("Ctrl+C"));
  EXPECT_TRUE(win->ran.empty());
}

TEST_F(Chords, WrongSecondKeyIsReadAsAFirstKey) {
  EXPECT_TRUE(Key("Ctrl+X"));
  EXPECT_TRUE(Key("F3"));
  EXPECT_EQ(win->ran, (std::vector<int>{30069}));
  EXPECT_FALSE(Key("K"));
}

TEST_F(Chords, DelayCountsMillisecondsNotCalendarSeconds) {
  // Pressed across a second boundary, 100 ms apart: still one chord.
  now = 19'950;
  EXPECT_TRUE(Key("Ctrl+X"));
  now = 20'050;
  EXPECT_TRUE(Key("Ctrl+C"));
  EXPECT_EQ(win->ran, (std::vector<int>{30015}));
  // Past the delay the second key stands alone.
  table.SetDelay(500);
  EXPECT_TRUE(Key("Ctrl+X"));
  now += 500;
  EXPECT_FALSE(Key("K"));
  EXPECT_EQ(win->ran.size(), 1u);
}

TEST_F(Chords, SecondKeyInAnotherWindowStartsOver) {
  auto other = std::make_shared<FakeKeyTarget>();
  EXPECT_TRUE(Key("Ctrl+X"));
  EXPECT_FALSE(Key("K", other));
  EXPECT_TRUE(win->ran.empty());
  EXPECT_TRUE(other->ran.empty());
}

TEST_F(Chords, RemovingEntriesEndsAWait) {
  EXPECT_TRUE(Key("Ctrl+X"));
  _wxKeyCommand pattern;
  pattern.id = 30098;
  EXPECT_TRUE(table.RemoveKeyCommand(pattern));
  EXPECT_FALSE(Key("K"));
  EXPECT_TRUE(win->ran.empty());
}

TEST_F(Chords, RemovingTheWaitingChordEntryByAddress) {
  EXPECT_TRUE(Key("Ctrl+X"));
  _wxKeyPress first = KeyBinding("Ctrl+X", 1).first;
  _wxKeyPress k = KeyBinding("K", 1).first;
  _wxKeyCommand* entry = table.ShortCutByKey(&first, &k);
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(table.RemoveKeyCommandExact(entry));
  // The other chord of the same first key still completes; the removed one is gone.
  EXPECT_FALSE(Key("K"));
  EXPECT_TRUE(Key("Ctrl+X"));
  EXPECT_TRUE(Key("Ctrl+C"));
  EXPECT_EQ(win->ran, (std::vector<int>{30015}));
}
