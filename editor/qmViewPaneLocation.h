// Names one pane of one view, so that the document, folding and the main window can address
// it; each operation forwards to the view's operation of the same name on that pane.
#pragma once
#include "qmViewPanes.h"

// A small value to be copied and compared: it holds a plain view pointer and a pane index and owns
// neither the view nor its control. The view must therefore outlive each use of the location.
// Apart from GetCtrl and the three operations built on it (RecountLineNumbers, IsFoldingEnabled,
// UpdateFoldableLines), the operations dereference the pointer unchecked, so a default-made or
// cleared location must not be asked for them.
class qmViewPaneLocation {
 public:
  qmViewPaneLocation() = default;
  qmViewPaneLocation(qmViewPanes* view, unsigned pane) : view(view), pane(pane) {}
  // Returns to the default-made state, so a cleared location compares equal to a new one. The view
  // itself is not touched.
  void Clear() {
    view = nullptr;
    pane = 0;
  }
  // Compares the view by address: two panes of one view differ, and so do the same panes of two
  // views that show one document.
  bool operator==(const qmViewPaneLocation& other) const { return view == other.view && pane == other.pane; }
  bool operator!=(const qmViewPaneLocation& other) const { return !(*this == other); }
  qmViewPanes* GetView() const { return view; }
  unsigned GetPane() const { return pane; }

  long long GetFileStartPos() const { return view->GetFileStartPosOnPane(pane); }
  long long GetFileEndPos() const { return view->GetFileEndPosOnPane(pane); }
  bool IsModifiedEC() const { return view->IsModifiedECOnPane(pane); }
  long long GetTextLength() const { return view->GetTextLengthOnPane(pane); }
  void UpdateFile() { view->UpdateFileOnPane(pane); }
  void SetModifyEC(bool modified) { view->SetModifyECOnPane(pane, modified); }
  // Returns a reference to the view's own record, so changes made through it act on the pane
  // directly.
  qmViewData& GetViewData() { return view->GetViewDataOnPane(pane); }
  // The pointer held by a const location still points to a non-const view, so this calls the
  // view's non-const overload; only the returned reference is const.
  const qmViewData& GetViewData() const { return view->GetViewDataOnPane(pane); }
  long long GetFileSize() { return view->GetFileSizeOnPane(pane); }
  long long File2CharPosInSegment(long long position) { return view->File2CharPosInSegmentOnPane(pane, position); }
  void SetPosDelta(bool history, long long position, long long delta, int kind) {
    view->SetPosDeltaOnPane(pane, history, position, delta, kind);
  }
  void GetAndSetSel(int caret) { view->GetAndSetSelOnPane(pane, caret); }
  long long GetLineFromFilePos(long long position, bool flag) {
    return view->GetLineFromFilePosOnPane(pane, position, flag);
  }
  bool IsHexMode() const { return view->IsHexModeOnPane(pane); }
  // Keeps the OnPane ending that the other operations drop, though the pane is still the
  // location's own.
  bool IsFilePosInSegmentOnPane(long long position) { return view->IsFilePosInSegmentOnPane(pane, position); }
  long long GetStartOfLineFilePos(long long position) { return view->GetStartOfLineFilePosOnPane(pane, position); }
  void SetLineDelta(long long line, bool atLineStart, long long delta, bool keepBookmarks) {
    view->SetLineDeltaOnPane(pane, line, atLineStart, delta, keepBookmarks);
  }
  long long FirstLineNumber() { return view->FirstLineNumberOnPane(pane); }
  long long LastLineNumber() { return view->LastLineNumberOnPane(pane); }
  void UpdateHiddenLines() { view->UpdateHiddenLinesOnPane(pane); }
  void ReloadView(bool byLineAndColumn, long long delta) { view->ReloadViewOnPane(pane, byLineAndColumn, delta); }
  long long GetLineNumber() const { return view->GetLineNumberOnPane(pane); }
  long long GetColumnNumber() const { return view->GetColumnNumberOnPane(pane); }
  void ReleaseAutoColumnMode() { view->ReleaseAutoColumnModeOnPane(pane); }
  void ReleaseFindTargets(bool repaint) { view->ReleaseFindTargetsOnPane(pane, repaint); }
  void GoToLineCol(long long line, long long column, bool select, bool flagB, bool flagC) {
    view->GoToLineColOnPane(pane, line, column, select, flagB, flagC);
  }
  // Passes on the view's result, which ReloadSegment, calling the same view operation, discards.
  bool NewFilePos(long long position, int screenPos, bool flagA, bool flagB, long long extra) {
    return view->NewFilePosOnPane(pane, position, screenPos, flagA, flagB, extra);
  }
  long long FileFirstVisLinePos() { return view->FileFirstVisLinePosOnPane(pane); }
  unsigned GetDelayedTextChangeCounter() const { return view->GetDelayedTextChangeCounterOnPane(pane); }
  // The view takes a bool here, not an index: pane 0 becomes false and pane 1 true. The getter
  // above passes the index itself.
  void SetDelayedTextChangeCounter(unsigned counter) { view->SetDelayedTextChangeCounterOnPane(pane == 1, counter); }
  // Asks about entry 0 only; the other entries the view's operation accepts cannot be reached from
  // here.
  bool IsSelectionActive() { return view->IsSelectionActiveOnPane(pane, 0); }

  // File position just past the segment's text.
  long long GetSegmentEndFilePos() { return view->Char2FilePosOnPane(pane, view->GetTextLengthOnPane(pane)); }
  // Whether the range [a, b] (in either order) crosses the segment's boundary: false when it
  // misses the segment or lies wholly inside it, ends included.
  bool IsOverlapping(long long a, long long b);
  // Re-reads the segment where it starts, scrolling only when that is off screen.
  void ReloadSegment();
  // Repeats GetAndSetSel for each caret, from 0 up to the view's count. The count is read again on
  // every round, so a change during the loop is taken into account.
  void GetAndSetSelAllCarets();
  bool HideorShowLines(long long first, long long last, bool hide);
  // Changes only the line number recorded for the segment's start; the numbers the control holds
  // are shifted by RecountLineNumbers.
  void AddSegLineNum(long long delta) { view->AddSegLineNumOnPane(pane, delta); }
  // The list is the view's own, handed out by reference, so callers that add or remove entries
  // must keep it in file order.
  std::vector<long long>& SegmentStarts() { return view->SegmentStartsOnPane(pane); }
  void RecountLineNumbers(long long delta);
  // Acts on the view as a whole.
  void HandleSetFocus() { view->HandleSetFocus(true); }
  // The one place that tests for a missing view. The result may be null, and the operations that
  // use it test for that.
  qmPaneTextCtrl* GetCtrl() const { return view ? view->GetCtrl(pane) : nullptr; }
  bool IsFoldingEnabled() const;
  void UpdateFoldableLines();

 private:
  // Not owned. Null means that the location names no pane.
  qmViewPanes* view = nullptr;
  // 0 or 1. The value 0 is also what an unset location holds, so only the view pointer tells
  // whether it is set.
  unsigned pane = 0;
};
