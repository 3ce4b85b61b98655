// Find targets and the find range of the panes, kept in file positions and shown by the pane's
// control for the part inside its segment, and the search of the active pane's segment.
#include "qmConfig.h"
#include "qmFindTypes.h"
#include "qmViewCore.h"

namespace {

// Without a configuration the answer is true, so an unforced release with no find range keeps the
// highlights.
bool ViewFindPersistentHighlight() {
  const qmConfig* config = qmConfig::Instance();
  return config ? config->persistentHighlightAll : true;
}

}  // namespace

// Takes file positions. False means an empty span or a full list; a full list also refuses a match
// that would only extend the last target. The control shows nothing new until
// UpdateFindTargetsOnPane runs.
bool qmViewCore::AddFindTargetOnPane(unsigned pane, long long start, long long end) {
  qmFindTargetList& targets = Data(pane).findTargets;
  if (end <= start || targets.size() >= kMaxFindTargets) return false;
  // Matches come in ascending order: one that starts inside the last target extends it.
  if (!targets.empty() && targets.back().start <= start && start <= targets.back().end) {
    // With {10, 20} last, {15, 25} gives {10, 25}, and {20, 30} gives {10, 30} because touching
    // spans join too. The max keeps {10, 20} when {12, 15} lies inside it.
    targets.back().end = std::max(targets.back().end, end);
    return true;
  }
  targets.push_back(FINDTARGETS{start, end});
  return true;
}

bool qmViewCore::ReplaceFindTargetOnPane(unsigned pane, long long start, long long end) {
  qmFindTargetList& targets = Data(pane).findTargets;
  if (targets.size() == 1) {
    targets.front() = FINDTARGETS{start, end};
  } else {
    targets.clear();
    targets.push_back(FINDTARGETS{start, end});
  }
  return true;
}

// Rebuilds the control's targets from the file positions, so it has to run again whenever the list
// or the pane's segment changes. The result says whether the list holds targets, even if none lies
// in the segment.
bool qmViewCore::UpdateFindTargetsOnPane(unsigned pane, bool repaint) {
  qmViewData& d = Data(pane);
  d.highlightAllActive = false;
  qmViewPaneCtrl* ctrl = d.ctrl;
  if (!ctrl) return false;
  ctrl->ClearFindTargets();
  if (!d.findTargets.empty()) {
    d.highlightAllActive = true;
    const long long length = ctrl->GetTextLength();
    const long long segStart = d.fileStartPos;
    const long long segEnd = Char2FilePosOnPane(pane, length);
    // A target that runs over the segment's start or end is sent the part inside it: the
    // segment before or after shows the rest.
    const std::vector<FINDTARGETS>& targets = d.findTargets.All();
    for (size_t i = d.findTargets.FirstEndingAfter(segStart); i < targets.size(); ++i) {
      const FINDTARGETS& t = targets[i];
      // Ending the loop here relies on the list's ascending order.
      if (t.start >= segEnd) break;
      if (t.end <= segStart) continue;
      // For a segment from 1000 to 2000, target 990 to 1010 starts at character 0, and target 1995
      // to 2005 ends at the text length.
      const long long a = t.start <= segStart ? 0 : File2CharPosInSegmentOnPane(pane, t.start);
      const long long b = t.end >= segEnd ? length : File2CharPosInSegmentOnPane(pane, t.end);
      ctrl->AddFindTarget(a, b);
    }
  }
  // Equal ends mean that there is no range; a release sets both to -1.
  if (d.findRangeStart != d.findRangeEnd)
    ctrl->SetFindRange(File2CharPosInSegmentOnPane(pane, d.findRangeStart),
                       File2CharPosInSegmentOnPane(pane, d.findRangeEnd), d.findRangeFirstColumn,
                       d.findRangeLastColumn);
  if (repaint) ctrl->PaintAll();
  return d.highlightAllActive;
}

// The find range is dropped in any case. The targets go too if there was a range, if the caller
// forces it, or if highlights are not persistent. True means that a control was told.
bool qmViewCore::ReleaseFindTargetsOnPane(unsigned pane, bool force) {
  qmViewData& d = Data(pane);
  const bool hadRange = d.findRangeStart != d.findRangeEnd;
  d.findRangeStart = d.findRangeEnd = d.findRangeFirstColumn = d.findRangeLastColumn = -1;
  if (!hadRange && !force && ViewFindPersistentHighlight()) return false;
  bool told = false;
  if (d.ctrl) {
    d.ctrl->SetFindRange(-1, -1, -1, -1);
    d.ctrl->ClearFindTargets();
    if (hadRange || !d.findTargets.empty()) d.ctrl->PaintAll();
    told = true;
  }
  d.findTargets.clear();
  d.highlightAllActive = false;
  // Stays set until FindHighlightReleased reads it or SetSelectInversion shows targets again.
  d.findHighlightReleased = true;
  host.FindTargetsReleased(pane);
  return told;
}

// Stores the range in file positions; equal ends force a release of range and targets instead.
bool qmViewCore::SetSelectInversion(long long start, long long end, long long firstColumn, long long lastColumn) {
  const unsigned pane = ActivePane();
  if (start == end) {
    ReleaseFindTargetsOnPane(pane, true);
    return false;
  }
  qmViewData& d = Data(pane);
  d.findRangeStart = start;
  d.findRangeEnd = end;
  d.findRangeFirstColumn = firstColumn;
  d.findRangeLastColumn = lastColumn;
  // The update sends the new range along with the targets, so it needs no call of its own here.
  if (!d.findTargets.empty()) {
    UpdateFindTargetsOnPane(pane, true);
    d.findHighlightReleased = false;
    return true;
  }
  if (d.ctrl)
    d.ctrl->SetFindRange(File2CharPosInSegmentOnPane(pane, start), File2CharPosInSegmentOnPane(pane, end),
                         firstColumn, lastColumn);
  return true;
}

// Reading the flag clears it: a second call without a release in between returns false.
bool qmViewCore::FindHighlightReleased() {
  qmViewData& d = Data(ActivePane());
  const bool released = d.findHighlightReleased;
  d.findHighlightReleased = false;
  return released;
}

// Converts file positions to segment characters for the control and the match back again. On
// false, matchStart and matchEnd keep their old values.
bool qmViewCore::ECFindNext(long long from, long long to, FINDSTRUCT* request, long long& matchStart,
                            long long& matchEnd) {
  const unsigned pane = ActivePane();
  qmViewPaneCtrl* ctrl = Ctrl(pane);
  if (!ctrl || !request) return false;
  const qmViewData& d = Data(pane);
  const long long length = ctrl->GetTextLength();
  const long long segEnd = Char2FilePosOnPane(pane, length);
  if (from < d.fileStartPos || from > segEnd) {
    // A find from the top of the file starts inside the byte-order mark, before the first
    // segment's first character.
    const long long dataStart = BOMSize();
    // With a 3-byte mark and a segment starting at 3, a find from 0 is let through; the same find
    // with a later segment loaded fails.
    if (from > dataStart || d.fileStartPos != dataStart) return false;
  }
  const long long first = File2CharPosInSegmentOnPane(pane, from);
  const long long last = File2CharPosInSegmentOnPane(pane, to);
  long long s = -1, e = -1;
  if (!ctrl->FindNext(first, last, request, s, e)) return false;
  matchStart = Char2FilePosOnPane(pane, s);
  matchEnd = Char2FilePosOnPane(pane, e);
  return true;
}
