// View-pane locations: the operations with logic of their own.
#include "qmViewPaneLocation.h"

#include <algorithm>

// The two positions are ordered first, so callers may pass a selection's anchor and caret as they
// come. With a segment from 100 to 200, [150, 250] gives true, [120, 200] false and [210, 250]
// false.
bool qmViewPaneLocation::IsOverlapping(long long a, long long b) {
  const long long low = std::min(a, b), high = std::max(a, b);
  const long long end = GetSegmentEndFilePos();
  const long long start = GetFileStartPos();
  // Both comparisons are strict, so a range that only touches an end goes on to the next test:
  // [200, 210] gives true.
  if (low > end || high < start) return false;
  return low < start || high > end;
}

void qmViewPaneLocation::ReloadSegment() {
  // Screen position 3: scroll only when the position is off screen.
  view->NewFilePosOnPane(pane, view->GetFileStartPosOnPane(pane), 3, true, false, 0);
}

void qmViewPaneLocation::GetAndSetSelAllCarets() {
  for (int caret = 0; caret < view->GetNumCarets(); ++caret) view->GetAndSetSelOnPane(pane, caret);
}

bool qmViewPaneLocation::HideorShowLines(long long first, long long last, bool hide) {
  const bool done = view->HideorShowLinesOnPane(pane, first, last, hide);
  // Runs whatever the view returned, so the hidden count and the scrolling are brought up to date
  // even when the call reports false.
  view->UpdateHiddenCountOnPane(pane, true);
  return done;
}

void qmViewPaneLocation::RecountLineNumbers(long long delta) {
  // A location without a view, or a pane without a control, makes this a no-op.
  if (qmPaneTextCtrl* ctrl = GetCtrl()) ctrl->RecountLineNumbers(delta);
}

bool qmViewPaneLocation::IsFoldingEnabled() const {
  const qmPaneTextCtrl* ctrl = GetCtrl();
  // Without a control the answer is false, so callers need no check of their own.
  return ctrl && ctrl->IsFoldingEnabled();
}

void qmViewPaneLocation::UpdateFoldableLines() {
  if (qmPaneTextCtrl* ctrl = GetCtrl()) ctrl->UpdateFoldableLines(true);
}
