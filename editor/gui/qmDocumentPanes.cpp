// Keeping every pane of every view of a document in step with an edit made in one of them or
// directly in the working file, and unfolding lines in all panes at once.
//
// Each pane holds a segment [start, end) of the working file as text; a pane with pending edits
// holds them until its segment is written back. Before another pane follows an edit, all
// pending edits reach the file, and after it the editing pane's edit does too: so a pane that
// moves, replays the edit or reloads always describes bytes that are really in the file, and no
// later write of one pane can undo or repeat another pane's edit.
#include <algorithm>

#include "qmConfig.h"
#include "qmDocument.h"
#include "qmViewData.h"

namespace {

// How a pane stands to a change of low..high.
enum class PaneToChange { Before, Behind, Holds, Crosses };

PaneToChange Classify(qmViewPaneLocation& pane, long long low, long long high) {
  if (pane.GetSegmentEndFilePos() < low) return PaneToChange::Before;
  if (high < pane.GetFileStartPos()) return PaneToChange::Behind;
  return pane.IsOverlapping(low, high) ? PaneToChange::Crosses : PaneToChange::Holds;
}

bool Contains(const std::list<qmViewPaneLocation>& panes, const qmViewPaneLocation& pane) {
  for (const qmViewPaneLocation& each : panes)
    if (each == pane) return true;
  return false;
}

}  // namespace

qmDocument::PanePlaces qmDocument::TakePanePlaces() const {
  PanePlaces places;
  for (qmViewPaneLocation& location : GetViewPaneLocations(qmViewPaneLocation())) {
    location.GetAndSetSelAllCarets();
    const qmViewData& d = location.GetViewData();
    PanePlaces::Pane pane;
    pane.location = location;
    pane.first = places.positions.size();
    std::vector<long long>& at = places.positions;
    long long top = location.FileFirstVisLinePos();
    for (const PutTop& put : putTops)
      if (put.location == location && put.shown == top) top = put.put;
    at.insert(at.end(), {d.selAnchor, d.caretPos, top});
    if (d.numCarets >= 2 && d.multiSelects.size() == size_t(d.numCarets))
      for (const qmFileSelect& s : d.multiSelects) {
        pane.caretIds.push_back(s.id);
        at.insert(at.end(), {s.anchor, s.caret});
      }
    pane.range = d.findRangeStart != d.findRangeEnd && d.findRangeStart >= 0 && d.findRangeEnd >= 0;
    if (pane.range) at.insert(at.end(), {d.findRangeStart, d.findRangeEnd});
    pane.targets = d.findTargets.size();
    at.reserve(at.size() + 2 * pane.targets);
    for (const FINDTARGETS& t : d.findTargets) at.insert(at.end(), {t.start, t.end});
    if (qmDocumentView* view = ViewOf(location))
      for (const auto& [place, goal] : view->CaretGoalsOnPane(location.GetPane())) {
        at.push_back(place);
        pane.goals.push_back(goal);
      }
    const std::vector<long long>& starts = location.SegmentStarts();
    pane.starts = starts.size();
    at.insert(at.end(), starts.begin(), starts.end());
    places.panes.push_back(pane);
  }
  return places;
}

void qmDocument::HoldFindTargets() {
  for (qmViewPaneLocation& location : GetViewPaneLocations(qmViewPaneLocation()))
    location.GetViewData().findTargets.clear();
}

void qmDocument::PutPanePlaces(const PanePlaces& places) {
  putTops.clear();
  for (const PanePlaces::Pane& pane : places.panes) {
    const size_t carets = pane.caretIds.size();
    const size_t goals = pane.goals.size();
    if (pane.first + 3 + 2 * carets + (pane.range ? 2 : 0) + 2 * pane.targets + goals + pane.starts >
        places.positions.size())
      break;
    qmViewPaneLocation location = pane.location;
    qmDocumentView* view = ViewOf(location);
    if (!view) continue;  // gone meanwhile
    const long long* at = &places.positions[pane.first];
    const unsigned id = location.GetPane();
    view->SetSelectPosOnPane(id, at[0], at[1]);
    // The main selection set alone leaves one caret: the others come back from the list, which
    // the pane's control takes over when it shows the segment below.
    qmViewData& d = view->Panes().GetViewDataOnPane(id);
    at += 3;
    if (carets >= 2) {
      std::vector<qmFileSelect> list(carets);
      d.multiSelectionActive = false;
      for (size_t i = 0; i < carets; ++i, at += 2) {
        qmFileSelect& s = list[i];
        s.id = pane.caretIds[i];
        s.anchor = at[0], s.caret = at[1];
        s.start = std::min(s.anchor, s.caret), s.end = std::max(s.anchor, s.caret);
        if (s.start != s.end) d.multiSelectionActive = true;
      }
      d.multiSelects = std::move(list);
      d.numCarets = int(carets);
    }
    if (pane.range) {
      d.findRangeStart = at[0], d.findRangeEnd = at[1];
      at += 2;
    }
    // The find targets keep their characters and their order; the pane's control is sent them
    // when it shows the segment below.
    if (pane.targets > 0) {
      std::vector<FINDTARGETS> targets;
      targets.reserve(pane.targets);
      for (size_t i = 0; i < pane.targets; ++i, at += 2)
        if (at[0] < at[1]) targets.push_back({at[0], at[1]});
      d.findTargets = std::move(targets);
    }
    std::vector<std::pair<long long, long long>> kept(goals);
    for (size_t i = 0; i < goals; ++i) kept[i] = {*at++, pane.goals[i]};
    // The segments begin on the same characters as before: rows of a long line read again from
    // one of them are cut as they were, and none begins inside a character of the new bytes.
    // (The read of the views' update in between began at an old offset: it is not kept.)
    std::vector<long long>& starts = location.SegmentStarts();
    starts.assign(at, at + pane.starts);
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    const long long top = places.positions[pane.first + 2];
    location.NewFilePos(top, qmScreenTop, true, false, 0);
    putTops.push_back({location, top, location.FileFirstVisLinePos()});
    // The segment read anew set every caret where it stands: a move up or down from there goes
    // on to the place across the rows it went to before.
    view->SetCaretGoalsOnPane(id, kept);
  }
}

void qmDocument::SettlePanePlacesOnCharacters(PanePlaces& places) {
  // Each place is the character that holds its byte; an end goes past it, so that a mark or a
  // range keeps every character it touched.
  auto onCharacter = [this](long long& at, bool end) {
    if (at > 0 && at < file.Length()) file.GetPositionCorrectedForEncoding(at, !end);
  };
  for (const PanePlaces::Pane& pane : places.panes) {
    const size_t pairs = pane.caretIds.size() + (pane.range ? 1 : 0) + pane.targets;
    const size_t count = 3 + 2 * pairs + pane.goals.size() + pane.starts;
    if (pane.first + count > places.positions.size()) break;
    long long* at = &places.positions[pane.first];
    for (int k = 0; k < 3; ++k) onCharacter(*at++, false);
    for (size_t i = 0; i < pane.caretIds.size(); ++i, at += 2) onCharacter(at[0], false), onCharacter(at[1], false);
    for (size_t i = pane.caretIds.size(); i < pairs; ++i, at += 2) onCharacter(at[0], false), onCharacter(at[1], true);
    for (size_t i = 0; i < pane.goals.size() + pane.starts; ++i) onCharacter(*at++, false);
  }
}

qmDocumentView* qmDocument::ViewOf(const qmViewPaneLocation& location) const {
  if (!location.GetView()) return nullptr;
  for (qmDocumentView* view : GetQMViews())
    if (&view->Panes() == location.GetView()) return view;
  return nullptr;
}

ReplacePrepare qmDocument::PrepareDocumentChange(const qmViewPaneLocation& location, long long a, long long b) {
  ReplacePrepare prepare;
  prepare.low = std::min(a, b);
  prepare.high = std::max(a, b);
  prepare.location = location;
  std::list<qmViewPaneLocation> others = GetViewPaneLocations(location);
  bool followed = false;
  for (qmViewPaneLocation& pane : others)
    if (Classify(pane, prepare.low, prepare.high) != PaneToChange::Before) followed = true;
  if (!followed) return prepare;
  UpdateFile();
  for (qmViewPaneLocation& pane : others)
    if (Classify(pane, prepare.low, prepare.high) == PaneToChange::Crosses) prepare.crossingPanes.push_back(pane);
  return prepare;
}

void qmDocument::NotifyDocumentChange(ReplacePrepare& prepare, const wchar_t* text, long long textLength,
                                      long long sizeDelta, long long lineDelta) {
  const long long low = prepare.low, high = prepare.high;
  std::list<qmViewPaneLocation> others = GetViewPaneLocations(prepare.location);
  std::vector<std::pair<qmViewPaneLocation, PaneToChange>> classified;
  bool followed = false;
  for (qmViewPaneLocation& pane : others) {
    PaneToChange where = Classify(pane, low, high);
    if (Contains(prepare.crossingPanes, pane)) where = PaneToChange::Crosses;
    classified.emplace_back(pane, where);
    if (where != PaneToChange::Before) followed = true;
  }
  // The edit reaches the file first: the other panes are about to describe the file after it.
  if (followed && prepare.location.GetView() && prepare.location.IsModifiedEC()) prepare.location.UpdateFile();

  const qmDocumentView* editingView = ViewOf(prepare.location);
  const bool independent = qmConfig::Instance()->indepentdentBookmarks;
  std::vector<qmViewPaneLocation> reload;
  for (auto& [pane, where] : classified) {
    qmDocumentView* view = ViewOf(pane);
    if (!view) continue;
    const unsigned id = pane.GetPane();
    switch (where) {
      case PaneToChange::Before:
        continue;
      case PaneToChange::Crosses:
        reload.push_back(pane);
        continue;
      case PaneToChange::Behind:
        view->MoveSegmentOnPane(id, sizeDelta);
        pane.AddSegLineNum(lineDelta);
        pane.RecountLineNumbers(lineDelta);
        // The document's foldable lines moved with the edit, and every pane was marked from
        // them while this one still numbered its lines as before it: marked again now.
        if (lineDelta != 0) pane.UpdateFoldableLines();
        break;
      case PaneToChange::Holds: {
        const long long from = pane.File2CharPosInSegment(low);
        const long long to = pane.File2CharPosInSegment(high);
        pane.GetAndSetSelAllCarets();
        // The pane's caret goes with its characters: left where it stood, it would name another
        // line than the one it is drawn on, and the active line's colour stays on the old row.
        if (!view->ReplaceTextOnPane(id, text, textLength, from, to, true)) {
          reload.push_back(pane);
          continue;
        }
        view->MoveSegmentEndOnPane(id, sizeDelta);
        break;
      }
    }
    pane.SetPosDelta(false, low, sizeDelta, -1);
    pane.GetAndSetSelAllCarets();
    if (lineDelta != 0) {
      const bool sameBookmarks = view == editingView && !independent;
      pane.SetLineDelta(pane.GetLineFromFilePos(low, false), pane.GetStartOfLineFilePos(low) == low, lineDelta,
                        sameBookmarks);
    }
  }
  for (qmViewPaneLocation& pane : reload) pane.ReloadSegment();

  qmMainWindowLink& main = qmDocumentMainWindow();
  if (lineDelta != 0)
    main.InitiateCFAnalysis(*this, true);
  else if (qmDocumentView* view = ViewOf(prepare.location))
    main.InitiateCFAnalysisOnIdle(*view);
}

void qmDocument::NotifyDocumentChange(qmViewPaneLocation location, long long start, long long end,
                                      long long sizeDelta, long long lineDelta, bool bookmarksStay) {
  const qmDocumentView* changingView = ViewOf(location);
  const bool independent = qmConfig::Instance()->indepentdentBookmarks;
  // Whether `end` is taken before or after the change, a pane starting past both ends lies
  // wholly behind it; any other pane the change reaches reloads.
  const long long lastChanged = std::max(end, end - sizeDelta);
  for (qmViewPaneLocation& pane : GetViewPaneLocations(location)) {
    qmDocumentView* view = ViewOf(pane);
    if (!view || pane.GetSegmentEndFilePos() < start) continue;
    if (lastChanged < pane.GetFileStartPos()) {
      // The segment's bytes moved with the change before them.
      view->MoveSegmentOnPane(pane.GetPane(), sizeDelta);
      pane.AddSegLineNum(lineDelta);
      pane.RecountLineNumbers(lineDelta);
      continue;
    }
    const bool sameBookmarks = view == changingView && !independent;
    if (!bookmarksStay)
      pane.SetLineDelta(pane.GetLineFromFilePos(start, false), pane.GetStartOfLineFilePos(start) == start, lineDelta,
                        sameBookmarks);
    pane.ReloadView(false, sizeDelta);
  }
  // The foldable lines were found in the text before the change, which may have moved, made or
  // removed lines: they are found again once the editor is idle (a command that changes the
  // file piece by piece asks once). Until then only those above the line the change begins on
  // are sure to stand on their lines; the others go, so that no pane marks a fold on a line
  // that does not begin one (a document in the background shows none until it is analysed).
  if (!foldableLines.empty()) {
    const long long line = location.GetView() ? location.GetLineFromFilePos(start, false) : 0;
    if (foldableLines.DropFrom(line)) UpdateFoldableLinesInPanes();
  }
  qmMainWindowLink& main = qmDocumentMainWindow();
  if (qmDocumentView* view = ViewOf(location))
    main.InitiateCFAnalysisOnIdle(*view);
  else
    main.InitiateCFAnalysis(*this, true);
}

void qmDocument::NotifyDocumentChange(qmUndoView* view, long long start, long long end, long long sizeDelta,
                                      long long lineDelta) {
  qmViewPaneLocation location;
  for (qmDocumentView* each : GetQMViews())
    if (&each->UndoView() == view) location = qmViewPaneLocation(&each->Panes(), each->GetActivePaneId());
  NotifyDocumentChange(location, start, end, sizeDelta, lineDelta);
}

long long qmDocument::LineCountBeforeFileChange(long long sizeBefore) {
  // Only the folds and the other panes follow the count.
  if (hiddenLines.Empty() && GetViewPaneLocations(qmViewPaneLocation()).size() < 2) return -1;
  if (lineIndex.HasLineInfo() && lineIndex.ParsedEnd() == sizeBefore) return lineIndex.LineCount();
  for (qmViewPaneLocation& pane : GetViewPaneLocations(qmViewPaneLocation()))
    if (pane.GetFileStartPos() <= GetBOMSize() && pane.GetSegmentEndFilePos() == sizeBefore) return pane.LastLineNumber();
  return -1;
}

bool qmDocument::FollowFileChangeInHiddenLines(qmViewPaneLocation location, long long start, long long newEnd,
                                               long long linesBefore) {
  if (hiddenLines.Empty() || !location.GetView()) return false;
  const long long first = location.GetLineFromFilePos(start, false);
  if (hiddenLines.LastHiddenLine() < first) return false;  // every fold lies above the change
  const long long linesAfter = linesBefore < 0 ? -1 : location.GetLineFromFilePos(location.GetFileSize(), false);
  if (linesAfter >= 0) return FollowCountedFileChangeInHiddenLines(location, start, newEnd, linesAfter - linesBefore, -1);
  if (!hiddenLines.RemoveFrom(first)) return false;
  // Not stored: the settings keep the folds of the file on disk, which the change has not reached.
  for (qmViewPaneLocation& pane : GetViewPaneLocations(qmViewPaneLocation())) pane.UpdateHiddenLines();
  return true;
}

bool qmDocument::FollowCountedFileChangeInHiddenLines(qmViewPaneLocation location, long long start, long long newEnd,
                                                      long long lineDelta, long long endLine) {
  if (hiddenLines.Empty() || !location.GetView()) return false;
  const long long first = location.GetLineFromFilePos(start, false);
  if (hiddenLines.LastHiddenLine() < first) return false;  // every fold lies above the change
  // The lines after the change are the lines after it before: the line of its new end less the
  // change of the count is the line its old end stood on.
  const long long oldEnd = endLine >= 0 ? endLine : location.GetLineFromFilePos(newEnd, false) - lineDelta;
  if (!hiddenLines.FollowChange(first, std::max(first, oldEnd), lineDelta)) return false;
  for (qmViewPaneLocation& pane : GetViewPaneLocations(qmViewPaneLocation())) pane.UpdateHiddenLines();
  return true;
}

void qmDocument::RemoveHiddenLinesFromViews(long long first, long long last) {
  // The panes show the lines up to the end of the run of folds that holds `last`; the fold
  // unfolded and the folds around it go from the document.
  const long long shown = hiddenLines.HiddenRunEnd(last);
  for (qmViewPaneLocation& pane : GetViewPaneLocations(qmViewPaneLocation())) pane.HideorShowLines(first, shown, false);
  hiddenLines.Remove(first, last);
  SaveHiddenLines();
}

void qmDocument::RemoveAllHiddenLinesFromViews() {
  for (qmViewPaneLocation& pane : GetViewPaneLocations(qmViewPaneLocation()))
    pane.HideorShowLines(pane.FirstLineNumber(), pane.LastLineNumber(), false);
  hiddenLines.Clear();
  SaveHiddenLines();
}

void qmDocument::FollowFileChangeInHiddenLines(qmUndoView* view, long long start, long long newEnd,
                                               long long linesBefore) {
  if (hiddenLines.Empty() || !view) return;
  for (qmDocumentView* each : GetQMViews())
    if (&each->UndoView() == view) {
      view->NewFilePos(start, 4, true, true, 0);
      FollowFileChangeInHiddenLines(qmViewPaneLocation(&each->Panes(), each->GetActivePaneId()), start, newEnd,
                                    linesBefore);
      return;
    }
}
