// Vertical scrolling in the main window: with synchronised scrolling on, a thumb dragged in one
// view moves every open view to the same place in its own file; off, only the view scrolled
// moves. A scroll leaves a point of the navigation history at the caret it started from, and
// letting go of the thumb where it stands is no scroll at all. With QM_SCREENSHOT_DIR set, the
// screen after the synchronised drag is left there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "MainWindowHost.h"
#include "QmTest.h"
#include "qmNavigationHistory.h"
#include "qmTextCtrl.h"
#include "qmView.h"
#include "qmViewCore.h"

namespace {

class ViewSyncScroll : public qmtest::MainWindowFixture {
 protected:
  std::string dir;
  void SetUp() override {
    MainWindowFixture::SetUp();
    dir = qmtest::MakeTempDir("syncscroll");
    ASSERT_NE(Open(), nullptr);
  }
  // The lines "0000001" .. n (as seq -w prints them up to 9999999): lines of one length, so
  // that the middle line and the middle byte agree whether or not the line index is ready.
  qmView* OpenSeq(const std::string& name, long long n) {
    std::string text;
    char line[16];
    for (long long i = 1; i <= n; ++i) {
      std::snprintf(line, sizeof line, "%07lld\n", i);
      text += line;
    }
    qmDocument* doc = qmtest::OpenEditorFile(*manager, dir, name, text);
    if (!doc) return nullptr;
    for (wxView* v : doc->GetViewsVector())
      if (auto* view = dynamic_cast<qmView*>(v)) return view;
    return nullptr;
  }
  // How far down its file the view's first shown line lies (0 top, 1 the last line).
  static double ShownFraction(qmView* view, long long lines) {
    qmViewCore& core = view->Core();
    const long long first = core.GetLineFromFilePosOnPane(0, core.FileFirstVisLinePosOnPane(0), false);
    return double(first) / double(lines - 1);
  }
  static long long FirstShown(qmView* view) { return view->Core().FileFirstVisLinePosOnPane(0); }
};

TEST_F(ViewSyncScroll, AThumbDraggedToTheMiddleMovesEveryViewToTheMiddleOfItsOwnFile) {
  const long long longLines = 300000, shortLines = 40000;
  qmView* a = OpenSeq("long.txt", longLines);
  qmView* b = OpenSeq("short.txt", shortLines);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(FirstShown(a), 0);
  ASSERT_EQ(FirstShown(b), 0);
  const qmNavigationHistory& history = frame->GetNavigationHistory();
  a->Core().SetSelectPosOnPane(0, 7, 7, true, false, false, true, false);

  // Off: only the view scrolled moves.
  qmConfig::Instance()->synchronizedScrolling = false;
  const long long middle = (1000 - a->ViewData(0).scrollThumb) / 2;
  a->OnVScroll(qmScrollThumbTrack, middle);
  qmtest::Settle(100);
  EXPECT_NEAR(ShownFraction(a, longLines), 0.5, 0.01);
  EXPECT_EQ(FirstShown(b), 0);
  // The scroll left a point at the caret it started from.
  ASSERT_GE(history.Count(), 1);
  const qmNavigationHistory::Entry& point = history.At(history.Count() - 1);
  EXPECT_EQ(point.view, a);
  EXPECT_EQ(point.position, 7);
  EXPECT_EQ(point.kind, qmNavigationHistory::kJump);

  // On: both go to the middle of their own file, the other view by its own thumb.
  a->OnVScroll(qmScrollTop, 0);
  qmtest::Settle(100);
  ASSERT_EQ(FirstShown(a), 0);
  qmConfig::Instance()->synchronizedScrolling = true;
  a->OnVScroll(qmScrollThumbTrack, middle);
  qmtest::Settle(100);
  EXPECT_NEAR(ShownFraction(a, longLines), 0.5, 0.01);
  EXPECT_NEAR(ShownFraction(b, shortLines), 0.5, 0.01);
  if (const char* shots = std::getenv("QM_SCREENSHOT_DIR"))
    qmtest::Shell(std::string("import -window root '") + shots + "/sync-scroll.png'");
  // A line scroll moves both by one line.
  const long long aBefore = FirstShown(a), bBefore = FirstShown(b);
  b->OnVScroll(qmScrollLineDown, 0);
  EXPECT_GT(FirstShown(a), aBefore);
  EXPECT_GT(FirstShown(b), bBefore);

  // Letting go of the thumb where the bar stands moves nothing and records nothing.
  const int points = history.Count();
  const long long aNow = FirstShown(a), bNow = FirstShown(b);
  a->OnVScroll(qmScrollThumbRelease, a->GetTextCtrl()->GetScrollPos(wxVERTICAL));
  EXPECT_EQ(FirstShown(a), aNow);
  EXPECT_EQ(FirstShown(b), bNow);
  EXPECT_EQ(history.Count(), points);
  qmConfig::Instance()->synchronizedScrolling = false;
}

}  // namespace
