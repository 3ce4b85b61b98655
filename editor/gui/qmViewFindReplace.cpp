// What find and replace asks of the view: the active pane's segment search, its find targets and
// find highlight, selections plain and by columns, the working file and the replace of the
// selection.
#include <algorithm>

#include "qmDocument.h"
#include "qmFile.h"
#include "qmView.h"
#include "qmViewFolding.h"

// The reported count is capped by the buffer's size, so the string is never built from more
// characters than the vector holds. A count of zero or less gives an empty string.
wxString qmView::GetSelText() {
  std::vector<wchar_t> text;
  const long long n = GetSelText(text, 0);
  if (n <= 0) return wxString();
  return wxString(text.data(), size_t(std::min<long long>(n, (long long)text.size())));
}

int qmView::LineTerminatorKind() {
  const qmDocument* doc = GetQMDocument();
  return doc ? int(doc->GetEOLType()) : -1;
}

int qmView::DocumentEncoding() {
  const qmDocument* doc = GetQMDocument();
  return doc ? int(doc->GetEncoding()) : 4;
}

bool qmView::IsDocumentModified() {
  const qmDocument* doc = GetQMDocument();
  return doc && doc->IsModified();
}

int64_t qmView::GetStartOfLineFilePos(int64_t pos) {
  return m_core.GetStartOfLineFilePosOnPane(m_core.ActivePane(), pos);
}

bool qmView::HasFindTargets() { return m_core.HasFindTargetsOnPane(m_core.ActivePane()); }

// The pointer refers to the document's own working file: the caller must not delete it or keep it
// beyond the document. Null means there is no document or its file is not open.
qmFile* qmView::SearchFile() {
  qmDocument* doc = GetQMDocument();
  if (!doc || !doc->GetWorkingFile().IsOpened()) return nullptr;
  return &doc->GetWorkingFile();
}

bool qmView::FindInSegment(int64_t from, int64_t to, FINDSTRUCT& request, int64_t& start, int64_t& end) {
  // The core writes through long long references, which cannot bind to int64_t where that is
  // another type, hence the locals. The caller's start and end change only on a hit.
  long long s = -1, e = -1;
  if (!m_core.ECFindNext(from, to, &request, s, e)) return false;
  start = s;
  end = e;
  return true;
}

bool qmView::RangeInSegment(int64_t start, int64_t end) {
  return m_core.IsFileRangeInSegmentOnPane(m_core.ActivePane(), start, end);
}

void qmView::SetSingleFindTarget(int64_t start, int64_t end) { ReplaceFindTarget(start, end); }

void qmView::ResendFindTargets() { UpdateFindTargets(true); }

void qmView::SetFindHighlight(int64_t start, int64_t end, int32_t columnFrom, int32_t columnTo) {
  SetSelectInversion(start, end, columnFrom, columnTo);
}

// The core takes the range in ascending order and the direction as a flag. Anchor 20 with caret 12
// goes in as 12, 20 and false, and equal positions count as forward.
void qmView::SelectFound(int64_t anchor, int64_t caret) {
  m_core.SetSelectPosOnPane(m_core.ActivePane(), std::min(anchor, caret), std::max(anchor, caret), caret >= anchor,
                            true, true, true, true);
}

void qmView::SelectFoundColumns(int64_t start, int64_t end) { m_col->SetColumnSelectPos(start, end, false, true); }

// The direction counts only while a selection is active; without one the answer is false.
bool qmView::SelectionUpward() { return IsSelectionActive(0) && GetSelDir(0) == 0; }

bool qmView::InColumnMode() { return IsColumnMode(); }

bool qmView::ColumnBlockSelected() { return IsColumnMode() && m_col->ColMultilineSelect(true); }

// The columns may come in either order: 9 and 4 give from 4 and to 9. When the column code reports
// none, both become 0, so the caller never reads unset values.
void qmView::GetColumnBlock(int32_t& from, int32_t& to) {
  long long a = 0, b = 0;
  if (!m_col->GetColumns(a, b)) a = b = 0;
  from = int32_t(std::min(a, b));
  to = int32_t(std::max(a, b));
}

void qmView::SelectColumnBlock(int64_t firstLine, int64_t lastLine, int32_t columnFrom, int32_t columnTo) {
  m_col->SetColumnSelection(firstLine, lastLine, columnFrom, columnTo, false, true);
}

int64_t qmView::ColumnOfFilePos(int64_t pos) { return m_col->GetColumnFromFilePos(pos); }

// The count is capped at the text's length, so the core is not told to measure past its end: a
// count of 10 with "abc" measures 3 characters.
int64_t qmView::FilePosAfterText(int64_t pos, int64_t count, const wxString& text) {
  const std::wstring chars = text.ToStdWstring();
  return m_core.String2FilePos(pos, std::min<int64_t>(count, int64_t(chars.size())), chars.c_str());
}

// The length goes along with the pointer, and the local string keeps the characters alive until
// the core returns.
bool qmView::ReplaceSelection(const wxString& text) {
  const std::wstring chars = text.ToStdWstring();
  return m_core.ReplaceSelectOnPane(m_core.ActivePane(), chars.c_str(), (long long)chars.size(), false, false, true, -1,
                                    -1, false, 0, false);
}

wxString qmView::WordAtCaret(bool select) {
  std::vector<wchar_t> text;
  const long long n = GetWord(text, select, false, false, false, false, false);
  if (n <= 0) return wxString();
  return wxString(text.data(), size_t(std::min<long long>(n, (long long)text.size())));
}

void qmView::UnhideLine(int64_t line) {
  // The folds holding the line open in the document, not in the pane's control alone: a fold
  // the document kept would hide the line again, with the caret in it, at the pane's next read.
  const unsigned pane = m_core.ActivePane();
  // The checks run from cheap to costly: a negative line or a pane without hidden lines ends here
  // before any folding object is made. The line is passed as both ends of the range, and the folds
  // are shown again only when the unhide reports true.
  if (line >= 0 && m_core.HasHiddenLinesOnPane(pane) &&
      qmViewFolding(m_core).UnHideLinesOnPane(pane, line, line, true, true))
    ShowDocumentFolds();
}

bool qmView::IsReadOnlyLocked() {
  const qmDocument* doc = GetQMDocument();
  return doc && doc->IsReadOnlyLocked();
}
