// The view's Go To, bookmark, folding and changed-line commands and those of the document map's
// context menu: one table says which id reaches which operation, whether the command may change the document (refused on a read-only
// document and in hex mode), what a macro records and whether the focus returns to the pane.
#include "qmView.h"

#include <functional>
#include <vector>

#include <wx/docview.h>

#include "Generated/commandid.h"
#include "ScreenPart.h"
#include "qmConfig.h"
#include "qmDocument.h"
#include "qmEventTypes.h"
#include "qmTextCtrl.h"

namespace {

enum : unsigned {
  kMarkEdit = 1,   // changes the document
  kMarkFocus = 2,  // the focus returns to the pane
};

struct MarkCommandRow {
  int id;
  unsigned flags;
  int recorded;  // 0: the handler records nothing
  long long first, second, third;  // the numbers recorded with it
  std::function<void(qmView&)> run;
};

// To the previous or next line carrying a change mark, counted from the caret's line; nothing
// when there is none.
void GoToChangedLine(qmView& view, bool forward) {
  qmDocument* doc = view.GetQMDocument();
  if (!doc) return;
  const unsigned pane = view.GetActivePaneId();
  const unsigned line = static_cast<unsigned>(view.GetLineNumberOnPane(pane) + 1);
  const std::pair<bool, uint32_t> found = forward ? doc->GetNextChangedLine(line) : doc->GetPrevChangedLine(line);
  if (!found.first || found.second < 1) return;
  view.GoToLineColOnPane(pane, static_cast<long long>(found.second) - 1, 0, false, false, true);
}

// Every pane's control of every editor view of every open document; of `self` alone without a
// document manager.
void ForEachEditorPane(qmView* self, const std::function<void(qmTextCtrl&)>& apply) {
  std::vector<qmView*> views;
  if (wxDocManager* manager = wxDocManager::GetDocumentManager()) {
    for (wxDocument* doc : manager->GetDocumentsVector())
      for (wxView* v : doc->GetViewsVector())
        if (auto* view = wxDynamicCast(v, qmView)) views.push_back(view);
  } else if (self) {
    views.push_back(self);
  }
  for (qmView* view : views)
    for (unsigned pane : view->GetPaneIds())
      if (qmTextCtrl* ctrl = view->GetTextCtrl(pane)) apply(*ctrl);
}

// Inverts a setting of the document map and hands the new value to every map.
void FlipDocMapSetting(qmView& view, bool& setting, void (qmTextCtrl::*set)(bool)) {
  setting = !setting;
  const bool value = setting;
  ForEachEditorPane(&view, [&](qmTextCtrl& ctrl) { (ctrl.*set)(value); });
}

const std::vector<MarkCommandRow>& MarkCommandTable() {
  static const std::vector<MarkCommandRow> rows = {
      {ID_GOTO, 0, 0, 0, 0, 0, [](qmView& v) { v.GoTo(1, 1, qmViewGoTo::gotoMode, false, false); }},
      {ID_GOTO_BOOKMARK, kMarkFocus, ID_GOTO_BOOKMARK, -1, 1, 0,
       [](qmView& v) { v.Bookmarks().GoToBookmark(true, -1, false); }},
      {ID_GOTO_BOOKMARK_SELECT, kMarkFocus, ID_GOTO_BOOKMARK, -1, 1, 1,
       [](qmView& v) { v.Bookmarks().GoToBookmark(true, -1, true); }},
      {ID_GOTO_PREVBOOKMARK, kMarkFocus, ID_GOTO_BOOKMARK, -1, 0, 0,
       [](qmView& v) { v.Bookmarks().GoToBookmark(false, -1, false); }},
      {ID_GOTO_PREVBOOKMARK_SELECT, kMarkFocus, ID_GOTO_BOOKMARK, -1, 0, 1,
       [](qmView& v) { v.Bookmarks().GoToBookmark(false, -1, true); }},
      {ID_SET_BOOKMARK, kMarkFocus, ID_SET_BOOKMARK, 0, 0, 0,
       [](qmView& v) {
         v.Bookmarks().SetBookmark(-1);
         v.ShowBookmarkList();
       }},
      {ID_RESET_BOOKMARK, kMarkFocus, ID_RESET_BOOKMARK, 0, 0, 0,
       [](qmView& v) {
         v.Bookmarks().ClearAllBookmarks();
         v.ShowBookmarkList();
       }},
      {ID_DELETEALL_BOOKMARK, kMarkEdit, ID_DELETEALL_BOOKMARK, 0, 0, 0,
       [](qmView& v) {
         v.Bookmarks().DeleteAllBookmarkedLine();
         v.ShowBookmarkList();
       }},
      // A confirmed edit refreshes the marks and the list itself.
      {ID_EDIT_BOOKMARK, 0, 0, 0, 0, 0,
       [](qmView& v) {
         if (v.Bookmarks().EditBookmarks()) return;
         v.Bookmarks().UpdateBookmarks(true);
         v.ShowBookmarkList();
       }},
      {ID_COLLAPSE_ALL, kMarkFocus, ID_COLLAPSE_ALL, 0, 0, 0, [](qmView& v) { v.CollapseAll(); }},
      {ID_EXPAND_ALL, kMarkFocus, ID_EXPAND_ALL, 0, 0, 0, [](qmView& v) { v.ExpandAll(); }},
      {ID_PREV_CHANGED_LINE, 0, 0, 0, 0, 0, [](qmView& v) { GoToChangedLine(v, false); }},
      {ID_NEXT_CHANGED_LINE, 0, 0, 0, 0, 0, [](qmView& v) { GoToChangedLine(v, true); }},
      // The map's sizes step 3, 6, 9 and stay at the ends.
      {qmDocMapZoomIn, 0, 0, 0, 0, 0,
       [](qmView& v) {
         qmView::ApplyDocMapZoom(ScreenPart::GetValidatedDocMapFontSize(qmConfig::Instance()->documentMapFontSize + 3), &v);
       }},
      {qmDocMapZoomOut, 0, 0, 0, 0, 0,
       [](qmView& v) {
         qmView::ApplyDocMapZoom(ScreenPart::GetValidatedDocMapFontSize(qmConfig::Instance()->documentMapFontSize - 3), &v);
       }},
      {qmDocMapClose, 0, 0, 0, 0, 0, [](qmView& v) { qmView::FrameLink().DisplayDocMap(&v, false); }},
      {qmDocMapShowActiveLine, 0, 0, 0, 0, 0,
       [](qmView& v) {
         FlipDocMapSetting(v, qmConfig::Instance()->documentMapShowActiveLine, &qmTextCtrl::SetDocMapShowActiveLine);
       }},
      {qmDocMapShowBookmarks, 0, 0, 0, 0, 0,
       [](qmView& v) {
         FlipDocMapSetting(v, qmConfig::Instance()->documentMapShowBookmarks, &qmTextCtrl::SetDocMapShowBookmarks);
       }},
      {qmDocMapShowFolding, 0, 0, 0, 0, 0,
       [](qmView& v) {
         FlipDocMapSetting(v, qmConfig::Instance()->documentMapShowCodeFolding,
                           &qmTextCtrl::SetDocMapShowCodeFolding);
       }},
      // The controls read it when the map is clicked.
      {qmDocMapRepositionCaret, 0, 0, 0, 0, 0,
       [](qmView&) {
         qmConfig* config = qmConfig::Instance();
         config->documentMapRepositionCaretOnClick = !config->documentMapRepositionCaretOnClick;
       }},
  };
  return rows;
}

}  // namespace

bool qmView::RunMarkCommand(wxCommandEvent& event) {
  for (const MarkCommandRow& row : MarkCommandTable()) {
    if (row.id != event.GetId()) continue;
    qmDocument* doc = GetQMDocument();
    const bool refused = (row.flags & kMarkEdit) && (!doc || doc->IsReadOnly() || IsHexMode());
    if (!refused) {
      if (row.recorded) AddFunc(row.recorded, row.first, row.second, row.third, 0, nullptr);
      row.run(*this);
      UpdateLineNumberOnPane(m_core.ActivePane());
    }
    if (row.flags & kMarkFocus)
      if (qmTextCtrl* ctrl = GetTextCtrl()) ctrl->SetFocus();
    return true;
  }
  return false;
}

bool qmView::RunMarkEvent(wxCommandEvent& event) {
  if (event.GetEventType() != qmEVT_UPDATEHIDDENLINES) return false;
  // A pane's control rebuilt its display lines, which drops their hidden flags and marks: the
  // document's folds and the pane's bookmarks go on again. A control of no pane of this view is
  // not the view's.
  if (m_reapplyingHidden) return true;
  for (unsigned pane : m_core.GetPaneIds()) {
    qmTextCtrl* ctrl = GetTextCtrl(pane);
    if (!ctrl || (event.GetClientData() != ctrl && event.GetEventObject() != ctrl)) continue;
    m_reapplyingHidden = true;
    if (m_core.HasHiddenLinesOnPane(pane)) UpdateHiddenLinesOnPane(pane);
    if (!m_core.BookmarksOf(pane).empty()) m_bookmarks->UpdateBookmarksOnPane(pane, true);
    m_reapplyingHidden = false;
    break;
  }
  return true;
}

void qmView::ApplyDocMapZoom(int size, qmView* self) {
  qmConfig* config = qmConfig::Instance();
  if (size == config->documentMapFontSize) return;
  config->documentMapFontSize = size;
  ForEachEditorPane(self, [size](qmTextCtrl& ctrl) { ctrl.SetDocMapFontSize(size); });
}

void qmView::ApplyDocMapSettings(qmTextCtrl& ctrl) {
  const qmConfig* config = qmConfig::Instance();
  ctrl.SetDocMapFontSize(ScreenPart::GetValidatedDocMapFontSize(config->documentMapFontSize));
  ctrl.SetDocMapShowActiveLine(config->documentMapShowActiveLine);
  ctrl.SetDocMapShowBookmarks(config->documentMapShowBookmarks);
  ctrl.SetDocMapShowCodeFolding(config->documentMapShowCodeFolding);
}

void qmViewFrameLink::DisplayDocMap(qmView* view, bool show) {
  if (view) view->ShowDocMap(show);
}

void qmView::ShowBookmarkList() { m_bookmarkHost->ShowBookmarkList(); }
