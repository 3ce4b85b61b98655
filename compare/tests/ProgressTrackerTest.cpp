// Progress trackers: when they redisplay, what they post for the active and for another
// session, completion words, and the stop flag of the progress table.
#include <gtest/gtest.h>

#include <vector>

#include "AppTestHelpers.h"
#include "twAppHelpers.h"
#include "twEvents.h"
#include "twGoButton.h"
#include "twxProgress.h"

namespace {

// Handles queued events at once (the core tests run without an application object).
struct ImmediateHandler : wxEvtHandler {
  void QueueEvent(wxEvent* event) override {
    ProcessEvent(*event);
    delete event;
  }
};

// A main window whose status-bar writes are collected.
struct StatusWindow : apptest::FakeMainWindow {
  ImmediateHandler handler;
  std::vector<wxString> texts;
  std::vector<int> percents;
  StatusWindow() {
    handler.Bind(twxEVT_WM_STATUS_BAR_WRITE, [this](kor::korCommandEvent& e) {
      auto* info = static_cast<_STATUSINFO_*>(e.GetClientObject());
      texts.push_back(info && info->text ? wxString(info->text) : wxString());
      percents.push_back(info ? info->percent : -1);
    });
  }
  wxEvtHandler* GetAccessHandler() override { return &handler; }
  void Drain() {}
};

struct Installed {
  explicit Installed(twMainWindowAccess* w) { twAppHelpers::SetMainWindowAccess(w); }
  ~Installed() { twAppHelpers::SetMainWindowAccess(nullptr); }
};

}  // namespace

TEST(ProgressTracker, RedisplaysOncePerStep) {
  twAppHelpers app;
  apptest::FakeSessionTab tab;
  tab.id = 7;
  StatusWindow window;
  window.active = &tab;
  Installed installed(&window);
  twxProgress p(&app, 7);
  p.SetInitData(250, "Comparing files, please wait...", 1, false);
  window.Drain();
  ASSERT_EQ(window.texts.size(), 1u);  // the start shows 0 %
  EXPECT_EQ(window.texts[0], "Comparing files, please wait... 0% Completed");
  std::vector<int> redisplayedAt;
  for (int current = 1; current <= 5; ++current) {
    const size_t before = window.texts.size();
    EXPECT_TRUE(p.setIncrement(current));
    window.Drain();
    if (window.texts.size() > before) redisplayedAt.push_back(current);
  }
  EXPECT_EQ(redisplayedAt, (std::vector<int>{3, 5}));
  EXPECT_EQ(window.percents.back(), 2);  // 5 of 250
  // Beyond the total: clamped and shown as 100 %, then the completion word.
  EXPECT_TRUE(p.setIncrement(400));
  EXPECT_EQ(p.GetCurrent(), 250u);
  p.SetComplete(2);
  window.Drain();
  ASSERT_GE(window.texts.size(), 2u);
  EXPECT_EQ(window.texts[window.texts.size() - 2], "Comparing files, please wait... 100% Completed");
  EXPECT_EQ(window.texts.back(), "Complete");
}

// The texts put together in place read as the two formats the tracker showed them with: a
// phase's own percentage ("%s %lld%%%s") and a share of a run's whole total ("%s%lld %%%s").
TEST(ProgressTracker, StepTextsReadAsTheirFormats) {
  const wxString texts[] = {"", "Comparing files, please wait...", wxString::FromUTF8("Vergleich läuft \xe2\x80\xa6"),
                            "100%% sure"};
  const wxString words[] = {"", " Completed", wxString::FromUTF8(" abgeschlossen \xe2\x9c\x93")};
  for (const wxString& text : texts) {
    for (const wxString& word : words) {
      for (long long percent : {0LL, 7LL, 10LL, 99LL, 100LL, 1234567890123LL}) {
        const uint64_t p = static_cast<uint64_t>(percent);
        EXPECT_EQ(twPercentText(text, L" ", p, L"%", word), wxString::Format("%s %lld%%%s", text, percent, word));
        EXPECT_EQ(twPercentText(text, L"", p, L" %", word), wxString::Format("%s%lld %%%s", text, percent, word));
      }
    }
  }
}

TEST(ProgressTracker, TotalZeroAndAborted) {
  twAppHelpers app;
  apptest::FakeSessionTab tab;
  StatusWindow window;
  window.active = &tab;
  Installed installed(&window);
  twxProgress p(&app, tab.id);
  p.SetInitData(0, "Marking unique lines", 1, false);
  for (int i = 0; i < 3; ++i) p.setIncrement(0);
  window.Drain();
  EXPECT_EQ(window.texts.size(), 4u);  // every increment of a zero total redisplays
  EXPECT_EQ(window.percents.back(), 0);
  p.SetAborted(5);
  window.Drain();
  EXPECT_EQ(window.texts.back(), "Aborted");
}

TEST(ProgressTracker, InactiveSessionPostsNothing) {
  twAppHelpers app;
  apptest::FakeSessionTab other;
  other.id = 2;
  StatusWindow window;
  window.active = &other;
  Installed installed(&window);
  twxProgress p(&app, 9);
  p.SetInitData(100, "Creating result, please wait...", 1, false);
  for (int i = 1; i <= 100; ++i) p.setIncrement(i);
  p.SetComplete(2);
  p.SetInitDataReqursive("Bounds correction", 1, 3, 0, false);
  window.Drain();
  EXPECT_TRUE(window.texts.empty());
}

TEST(ProgressTracker, StopFlagOfTheSession) {
  twAppHelpers app;
  Installed installed(nullptr);
  {
    twxProgress first(&app, 4);
    first.SetInitData(1000, "Build hash table for left file.", 0, false);
    EXPECT_TRUE(first.setIncrement(10));
    EXPECT_TRUE(first.TestAborted());
    app.SetProgressStopData(4, 1);  // Abort
    EXPECT_FALSE(first.setIncrement(11));
    EXPECT_FALSE(first.TestAborted());
    // A second tracker made while the first lives keeps the request.
    twxProgress second(&app, 4);
    EXPECT_FALSE(second.TestAborted(1));
  }
  // The first tracker of the next run clears it.
  twxProgress next(&app, 4);
  EXPECT_TRUE(next.TestAborted(1));
  // Another session is not stopped by it.
  app.SetProgressStopData(4, 1);
  twxProgress other(&app, 5);
  EXPECT_TRUE(other.TestAborted(1));
}

TEST(GoButton, LookOfEachState) {
  struct Case {
    int stored;
    bool refreshBefore;
    const char* tooltip;
    int image;
    bool enabled;
    bool refreshAfter;
  };
  const std::vector<Case> cases = {
      {1, true, "Go", twIMG_GO, false, false},
      {2, true, "Go", twIMG_GO, true, false},  // the given default 2 clears Refresh
      {8, false, "Abort", twIMG_ABORT, true, false},
      {0, false, "Go", twIMG_GO, false, false},
  };
  for (const Case& c : cases) {
    bool refresh = c.refreshBefore;
    const twGoLook look = twGoButtonLook(c.stored, nullptr, refresh, false);
    EXPECT_EQ(look.tooltip, c.tooltip) << c.stored;
    EXPECT_EQ(look.image, c.image) << c.stored;
    EXPECT_EQ(look.enabled, c.enabled) << c.stored;
    EXPECT_EQ(refresh, c.refreshAfter) << c.stored;
  }
  // State 4 shows Refresh while a run has set it, Go otherwise.
  int four = 4;
  bool refresh = true;
  EXPECT_EQ(twGoButtonLook(4, &four, refresh, false).tooltip, "Refresh");
  refresh = false;
  EXPECT_EQ(twGoButtonLook(4, &four, refresh, false).tooltip, "Go");
  // A stored 0 with Refresh set shows a disabled Refresh.
  refresh = true;
  const twGoLook zero = twGoButtonLook(0, &four, refresh, false);
  EXPECT_EQ(zero.tooltip, "Refresh");
  EXPECT_FALSE(zero.enabled);
  EXPECT_FALSE(twGoButtonLook(8, nullptr, refresh, true).enabled);
  EXPECT_EQ(twGoClickAction(1), 0);
  EXPECT_EQ(twGoClickAction(2), 1);
  EXPECT_EQ(twGoClickAction(4), 1);
  EXPECT_EQ(twGoClickAction(8), 2);
}
