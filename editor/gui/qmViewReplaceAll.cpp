// What replace all asks of the view's document: the one-pass replace in the working file with
// its undo records, the undo group around a run, and the panes brought up to date afterwards.
#include <algorithm>

#include "Abortable.h"
#include "qmDocument.h"
#include "qmFile.h"
#include "qmFindTypes.h"
#include "qmView.h"

int64_t qmView::ReplaceInRange(int64_t start, int64_t end, FINDSTRUCT& request, Abortable* abortable,
                               int64_t countBefore) {
  qmDocument* doc = GetQMDocument();
  if (!doc || !doc->GetWorkingFile().IsOpened()) return -1;
  bool touched = false;
  m_replacedTo = -1;
  const long long n = doc->Replace(this, start, end, -1, 0, false, &m_replacedTo, true, request, false, &touched,
                                   abortable, countBefore);
  if (n <= 0) m_replacedTo = -1;  // a failed run tells no panes of its changes
  KeepReplacedLines(n, request);
  doc->NotifySizeChanged();
  return n;
}

int64_t qmView::ReplaceInColumns(int64_t start, int64_t end, int32_t columnFrom, int32_t columnTo, int64_t lineOrigin,
                                 FINDSTRUCT& request, Abortable* abortable) {
  qmDocument* doc = GetQMDocument();
  if (!doc || !doc->GetWorkingFile().IsOpened()) return -1;
  bool touched = false;
  m_replacedTo = -1;
  const long long n = doc->ReplaceEx(this, start, end, -1, 0, false, -1, columnFrom, columnTo, GetTabStops(),
                                     &m_replacedTo, true, request, true, &touched, abortable, lineOrigin);
  if (n <= 0) m_replacedTo = -1;
  KeepReplacedLines(n, request);
  doc->NotifySizeChanged();
  return n;
}

void qmView::KeepReplacedLines(long long count, const FINDSTRUCT& request) {
  m_replacedLinesKnown = count > 0;
  m_replacedLineDelta = count > 0 ? request.replacedLineDelta : 0;
  m_replacedEndLine = count > 0 ? request.lastReplacedLine : -1;
}

void qmView::UndoGroup(bool open) {
  if (qmDocument* doc = GetQMDocument())
    doc->SaveUndo(this, open ? UNDO_GROUP_BEGIN : UNDO_GROUP_END, 0, false, false, -1, -1, 0, 0);
}

void qmView::FileReplaced(int64_t start, int64_t end, int64_t growth) {
  qmDocument* doc = GetQMDocument();
  if (!doc) return;
  doc->NotifySizeChanged();
  // The panes and the line index still describe the file before the replacements.
  const long long sizeBefore = doc->GetFileSize() - growth;
  long long newEnd = std::min<long long>(end, sizeBefore) + growth;
  // The run counted the lines it added and removed: the line index, cleared by the change, is
  // not asked (rebuilding it here would stall on a large file).
  const bool counted = m_replacedLinesKnown;
  const long long endLine = counted && m_replacedTo >= start && newEnd >= m_replacedTo ? m_replacedEndLine : -1;
  if (m_replacedTo >= start) newEnd = std::min(newEnd, m_replacedTo);
  m_replacedTo = -1;
  m_replacedLinesKnown = false;
  const long long linesBefore = counted ? -1 : doc->LineCountBeforeFileChange(sizeBefore);
  const unsigned pane = m_core.ActivePane();
  m_core.NewFilePosOnPane(pane, start, 4, true, true, 0);
  qmViewPaneLocation location(this, pane);
  long long lineDelta = 0;
  if (counted) {
    lineDelta = m_replacedLineDelta;
    doc->FollowCountedFileChangeInHiddenLines(location, start, newEnd, lineDelta, endLine);
  } else {
    if (linesBefore >= 0) lineDelta = location.GetLineFromFilePos(doc->GetFileSize(), false) - linesBefore;
    doc->FollowFileChangeInHiddenLines(location, start, newEnd, linesBefore);
  }
  // The panes after the last replacement only move, by the lines the replacements added or
  // removed; the range is known, not where in it lines came and went: the bookmarks of the panes
  // that show it stay, as the active pane's do.
  doc->NotifyDocumentChange(location, start, newEnd, growth, lineDelta, true);
  doc->Modify(true);
}

// Called before the finder writes its replacement: the replaced text is still in the panes and
// the working file, where the record reads it from.
void qmView::SaveReplaceUndo(int64_t pos, const char* text, int64_t len, int64_t start, int64_t end) {
  qmDocument* doc = GetQMDocument();
  m_finderEdit = FinderEdit();
  if (!doc) return;
  doc->SaveUndo(this, UNDO_REPLACE, pos, text, len, nullptr, false, true, start, end, 0, 0);
  m_finderEdit = {start, end, len, doc->GetFileSize()};
}

void qmView::StartOrStopMultiUndo(bool start) {
  m_finderEdit = FinderEdit();  // a replace all of the finder is taken up by its caller
  if (qmDocument* doc = GetQMDocument()) doc->StartOrStopMultiUndo(this, 0, start, -1, false, 0);
}

bool qmView::MultiSaveUndo(int64_t pos, const std::string& found, const std::string& replacement,
                           qmxLCITextPositionInfo* info) {
  qmDocument* doc = GetQMDocument();
  if (!doc) return false;
  return doc->MultiSaveUndo(this, pos, int(found.size()), int(replacement.size()), found.data(), replacement.data(),
                            false, info);
}
