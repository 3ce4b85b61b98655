// View-pane locations against a fake view of two panes: the overlap rule, identity, and which
// pane each operation reaches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qmViewData.h"
#include "qmViewPaneLocation.h"

namespace {

// Stands in for the editor control of a pane. Each override leaves its trace in a public field, so
// a test reads afterwards what reached the control; these calls never appear in the view's log.
class FakeCtrl : public qmPaneTextCtrl {
 public:
  // Deltas add up, so the single call with 4 in the test must leave exactly 4; a second call would
  // show as a larger sum.
  void RecountLineNumbers(long long delta) override { recounted += delta; }
  bool IsFoldingEnabled() const override { return folding; }
  // A repainting call adds 1 and a non-repainting one adds 100, so one number tells both how often
  // and with which flag it was called. The test's 1 means a single call with repaint true.
  void UpdateFoldableLines(bool repaint) override { updates += repaint ? 1 : 100; }
  long long recounted = 0;
  bool folding = true;
  int updates = 0;
};

// Two panes; pane p's segment starts at start[p] and holds len[p] characters of one byte each.
class FakePanesView : public qmViewPanes {
 public:
  // Operations append one line each, in call order, while plain queries append nothing. Comparing
  // the whole vector therefore also catches extra, missing or reordered operations.
  std::vector<std::string> calls;
  // The panes get different starts and lengths so that an answer taken from the wrong pane has a
  // different value. The arrays hold two entries and are indexed unchecked, so only panes 0 and 1
  // may be used.
  long long start[2] = {100, 1000};
  long long len[2] = {100, 50};
  int carets = 3;
  qmViewData data[2];
  qmPaneTextCtrl* ctrl[2] = {nullptr, nullptr};

  void Log(const std::string& s) const { const_cast<FakePanesView*>(this)->calls.push_back(s); }
  static std::string P(unsigned pane) { return std::to_string(pane); }

  long long GetFileStartPosOnPane(unsigned p) const override { return start[p]; }
  long long GetFileEndPosOnPane(unsigned p) const override { return start[p] + len[p]; }
  bool IsModifiedECOnPane(unsigned p) const override { return p == 1; }
  long long GetTextLengthOnPane(unsigned p) const override { return len[p]; }
  void UpdateFileOnPane(unsigned p) override { Log("UpdateFile " + P(p)); }
  void SetModifyECOnPane(unsigned p, bool m) override { Log("SetModifyEC " + P(p) + (m ? " 1" : " 0")); }
  // Returns the stored element by reference; the test compares its address with that of data[1],
  // and a copy would fail.
  qmViewData& GetViewDataOnPane(unsigned p) override { return data[p]; }
  const qmViewData& GetViewDataOnPane(unsigned p) const override { return data[p]; }
  long long Char2FilePosOnPane(unsigned p, long long i) override { return start[p] + i; }
  // Adding the pane number to a fixed base marks the answer with its pane: 5001 can only come from
  // pane 1. The line and column queries below use the same trick.
  long long GetFileSizeOnPane(unsigned p) override { return 5000 + p; }
  long long File2CharPosInSegmentOnPane(unsigned p, long long pos) override { return pos - start[p]; }
  void SetPosDeltaOnPane(unsigned p, bool h, long long pos, long long d, int k) override {
    Log("SetPosDelta " + P(p) + " " + std::to_string(h) + " " + std::to_string(pos) + " " + std::to_string(d) +
        " " + std::to_string(k));
  }
  // Logs first and then lowers the count from 3 to 2 on caret 0, imitating carets that merge while
  // a loop over them is running.
  void GetAndSetSelOnPane(unsigned p, int caret) override {
    Log("GetAndSetSel " + P(p) + " " + std::to_string(caret));
    if (caret == 0) carets = 2;  // the count is read again before each step
  }
  int GetNumCarets() const override { return carets; }
  // The added pane number makes the result traceable, not realistic: position 500 in pane 1 gives
  // 500 / 10 + 1 = 51.
  long long GetLineFromFilePosOnPane(unsigned p, long long pos, bool) override { return pos / 10 + p; }
  bool IsHexModeOnPane(unsigned p) const override { return p == 0; }
  // Both ends count as inside, so in pane 1 the end position 1050 still belongs to the segment and
  // 1051 does not.
  bool IsFilePosInSegmentOnPane(unsigned p, long long pos) override {
    return pos >= start[p] && pos <= start[p] + len[p];
  }
  // Rounds down to a multiple of ten and adds the pane: 1015 in pane 1 gives 1015 - 5 + 1 = 1011.
  long long GetStartOfLineFilePosOnPane(unsigned p, long long pos) override { return pos - pos % 10 + p; }
  void SetLineDeltaOnPane(unsigned p, long long line, bool s, long long d, bool k) override {
    Log("SetLineDelta " + P(p) + " " + std::to_string(line) + " " + std::to_string(s) + " " + std::to_string(d) +
        " " + std::to_string(k));
  }
  bool HideorShowLinesOnPane(unsigned p, long long f, long long l, bool h) override {
    Log("HideorShowLines " + P(p) + " " + std::to_string(f) + " " + std::to_string(l) + " " + std::to_string(h));
    return f <= l;
  }
  void UpdateHiddenCountOnPane(unsigned p, bool u) override { Log("UpdateHiddenCount " + P(p) + " " + std::to_string(u)); }
  long long FirstLineNumberOnPane(unsigned p) override { return 10 + p; }
  long long LastLineNumberOnPane(unsigned p) override { return 20 + p; }
  void UpdateHiddenLinesOnPane(unsigned p) override { Log("UpdateHiddenLines " + P(p)); }
  qmPaneTextCtrl* GetCtrl(unsigned p) const override { return ctrl[p]; }
  void ReloadViewOnPane(unsigned p, bool b, long long d) override {
    Log("ReloadView " + P(p) + " " + std::to_string(b) + " " + std::to_string(d));
  }
  long long GetLineNumberOnPane(unsigned p) const override { return 30 + p; }
  long long GetColumnNumberOnPane(unsigned p) const override { return 40 + p; }
  void ReleaseAutoColumnModeOnPane(unsigned p) override { Log("ReleaseAutoColumnMode " + P(p)); }
  void ReleaseFindTargetsOnPane(unsigned p, bool r) override { Log("ReleaseFindTargets " + P(p) + " " + std::to_string(r)); }
  // The three flags are written without spaces, so true, false, true ends the entry with 101.
  void GoToLineColOnPane(unsigned p, long long l, long long c, bool a, bool b, bool d) override {
    Log("GoToLineCol " + P(p) + " " + std::to_string(l) + " " + std::to_string(c) + " " + std::to_string(a) +
        std::to_string(b) + std::to_string(d));
  }
  bool NewFilePosOnPane(unsigned p, long long pos, int sp, bool a, bool b, long long e) override {
    Log("NewFilePos " + P(p) + " " + std::to_string(pos) + " " + std::to_string(sp) + " " + std::to_string(a) +
        std::to_string(b) + " " + std::to_string(e));
    return true;
  }
  long long FileFirstVisLinePosOnPane(unsigned p) override { return 60 + p; }
  unsigned GetDelayedTextChangeCounterOnPane(unsigned p) const override { return 70 + p; }
  // The first parameter is a bool here, unlike the unsigned pane elsewhere, so pane 1 arrives as
  // true and is logged as a word.
  void SetDelayedTextChangeCounterOnPane(bool p, unsigned c) override {
    Log(std::string("SetDelayedTextChangeCounter ") + (p ? "true " : "false ") + std::to_string(c));
  }
  bool IsSelectionActiveOnPane(unsigned p, int entry) override {
    Log("IsSelectionActive " + P(p) + " " + std::to_string(entry));
    return true;
  }
  // Takes a flag and no pane, so the 1 in the expected log is the flag, not a pane number.
  void HandleSetFocus(bool check) override { Log("HandleSetFocus " + std::to_string(check)); }
  void AddSegLineNumOnPane(unsigned p, long long d) override { data[p].firstLineNumber += d; }
  std::vector<long long>& SegmentStartsOnPane(unsigned p) override { return segmentStarts[p]; }
  std::vector<long long> segmentStarts[2];
};

}  // namespace

// A range overlaps when it touches the segment and also reaches outside it. Ranges wholly inside
// or wholly outside give false, and so does the exact segment. The end 200 counts as touched: 200
// to 201 overlaps, 201 to 300 does not.
TEST(ViewPaneLocation, OverlapOfRangesWithTheSegment) {
  FakePanesView view;  // pane 0: segment 100 to 200
  qmViewPaneLocation loc(&view, 0);
  const struct {
    long long a, b;
    bool overlapping;
  } cases[] = {
      {120, 180, false}, {180, 120, false}, {90, 150, true},  {150, 250, true},
      {50, 99, false},   {201, 300, false}, {100, 200, false}, {50, 300, true},
      {200, 201, true},  {99, 100, true},
  };
  // The range is added to the failure message because all rows share this one assertion.
  for (const auto& c : cases) EXPECT_EQ(loc.IsOverlapping(c.a, c.b), c.overlapping) << c.a << "-" << c.b;
  EXPECT_EQ(loc.GetSegmentEndFilePos(), 200);
  // Offsets past 4 GiB stay whole.
  view.start[0] = 5LL << 30;
  // The location was built before the start moved, so this also needs it to ask the view for the
  // bounds on each call. The first range crosses the new start by one; the second lies wholly
  // inside.
  EXPECT_TRUE(loc.IsOverlapping((5LL << 30) - 1, (5LL << 30) + 10));
  EXPECT_FALSE(loc.IsOverlapping((5LL << 30) + 1, (5LL << 30) + 10));
}

// Two locations are equal only when both the view and the pane match; differing in either one is
// enough to make them unequal.
TEST(ViewPaneLocation, IdentityAndEmptyLocations) {
  FakePanesView a, b;
  EXPECT_NE(qmViewPaneLocation(&a, 0), qmViewPaneLocation(&a, 1));
  EXPECT_NE(qmViewPaneLocation(&a, 0), qmViewPaneLocation(&b, 0));
  EXPECT_EQ(qmViewPaneLocation(&a, 1), qmViewPaneLocation(&a, 1));
  qmViewPaneLocation empty;
  EXPECT_EQ(empty.GetCtrl(), nullptr);
  EXPECT_FALSE(empty.IsFoldingEnabled());
  empty.UpdateFoldableLines();  // nothing to do, no crash
  qmViewPaneLocation loc(&a, 1);
  // Clearing must reset the pane as well as the view: this location had pane 1, and it has to
  // equal a default-built one.
  loc.Clear();
  EXPECT_EQ(loc, empty);
  EXPECT_EQ(loc.GetPane(), 0u);
}

TEST(ViewPaneLocation, ReloadSegmentTouchesOnlyItsPane) {
  FakePanesView view;
  // Expects a single jump to the pane's own segment start, 1000; any further logged operation
  // would lengthen the vector and fail.
  qmViewPaneLocation(&view, 1).ReloadSegment();
  EXPECT_EQ(view.calls, std::vector<std::string>{"NewFilePos 1 1000 3 10 0"});
}

TEST(ViewPaneLocation, OperationsReachTheLocationsPane) {
  FakePanesView view;
  FakeCtrl ctrl;
  // Only pane 1 gets a control; pane 0 keeps its null pointer for the last checks of this test.
  view.ctrl[1] = &ctrl;
  qmViewPaneLocation loc(&view, 1);
  EXPECT_EQ(loc.GetFileStartPos(), 1000);
  EXPECT_EQ(loc.GetFileEndPos(), 1050);
  EXPECT_TRUE(loc.IsModifiedEC());
  EXPECT_EQ(loc.GetTextLength(), 50);
  EXPECT_EQ(loc.GetFileSize(), 5001);
  EXPECT_EQ(loc.File2CharPosInSegment(1010), 10);
  EXPECT_EQ(loc.GetLineFromFilePos(500, true), 51);
  EXPECT_FALSE(loc.IsHexMode());
  EXPECT_TRUE(loc.IsFilePosInSegmentOnPane(1050));
  EXPECT_EQ(loc.GetStartOfLineFilePos(1015), 1011);
  EXPECT_EQ(loc.FirstLineNumber(), 11);
  EXPECT_EQ(loc.LastLineNumber(), 21);
  EXPECT_EQ(loc.GetLineNumber(), 31);
  EXPECT_EQ(loc.GetColumnNumber(), 41);
  EXPECT_EQ(loc.FileFirstVisLinePos(), 61);
  EXPECT_EQ(loc.GetDelayedTextChangeCounter(), 71u);
  EXPECT_EQ(&loc.GetViewData(), &view.data[1]);
  // The two deltas accumulate in pane 1 as 7 - 2 = 5, and pane 0 must stay at 0.
  loc.AddSegLineNum(7);
  loc.AddSegLineNum(-2);
  EXPECT_EQ(view.data[1].firstLineNumber, 5);
  EXPECT_EQ(view.data[0].firstLineNumber, 0);

  // Nothing called so far writes to the log, so the expected list starts with this operation.
  loc.UpdateFile();
  loc.SetModifyEC(true);
  loc.SetPosDelta(true, 1020, -3, 2);
  loc.GetAndSetSel(4);
  loc.SetLineDelta(12, true, -1, false);
  loc.UpdateHiddenLines();
  loc.ReloadView(true, 9);
  loc.ReleaseAutoColumnMode();
  loc.ReleaseFindTargets(false);
  loc.GoToLineCol(3, 4, true, false, true);
  EXPECT_TRUE(loc.NewFilePos(1030, 1, false, true, 8));
  loc.SetDelayedTextChangeCounter(6);
  EXPECT_TRUE(loc.IsSelectionActive());
  // One call on the location leaves two entries, the hiding itself and then the update of the
  // hidden count, in that order.
  EXPECT_TRUE(loc.HideorShowLines(5, 9, true));
  loc.HandleSetFocus();
  EXPECT_EQ(view.calls, (std::vector<std::string>{
                            "UpdateFile 1", "SetModifyEC 1 1", "SetPosDelta 1 1 1020 -3 2", "GetAndSetSel 1 4",
                            "SetLineDelta 1 12 1 -1 0", "UpdateHiddenLines 1", "ReloadView 1 1 9",
                            "ReleaseAutoColumnMode 1", "ReleaseFindTargets 1 0", "GoToLineCol 1 3 4 101",
                            "NewFilePos 1 1030 1 01 8", "SetDelayedTextChangeCounter true 6",
                            "IsSelectionActive 1 0", "HideorShowLines 1 5 9 1", "UpdateHiddenCount 1 1",
                            "HandleSetFocus 1"}));

  loc.RecountLineNumbers(4);
  EXPECT_EQ(ctrl.recounted, 4);
  EXPECT_TRUE(loc.IsFoldingEnabled());
  loc.UpdateFoldableLines();
  EXPECT_EQ(ctrl.updates, 1);
  // Same view, but the pane without a control: folding reads as false here although the control of
  // pane 1 reports true.
  qmViewPaneLocation noCtrl(&view, 0);
  noCtrl.RecountLineNumbers(4);  // a pane without a control: nothing
  EXPECT_FALSE(noCtrl.IsFoldingEnabled());
}

TEST(ViewPaneLocation, AllCaretsAreReappliedWhileTheCountHolds) {
  FakePanesView view;
  // The count starts at 3. Caret 0 lowers it to 2, caret 1 is still below that, and caret 2 is
  // not, so two entries remain. A count read once before the loop would add a third, for a caret
  // that no longer exists.
  qmViewPaneLocation(&view, 0).GetAndSetSelAllCarets();
  EXPECT_EQ(view.calls, (std::vector<std::string>{"GetAndSetSel 0 0", "GetAndSetSel 0 1"}));
}
