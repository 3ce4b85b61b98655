// The view's hide-lines command and the folding column's click: a block is folded or shown
// again, or the lines between a selection's first and last lines are hidden; then every pane of
// every view of the document shows the document's hidden ranges.
#include "qmView.h"

#include <cstring>
#include <memory>

#include <wx/utils.h>

#include "Generated/commandid.h"
#include "qmConfig.h"
#include "qmConversionProgressDialog.h"
#include "qmDocument.h"
#include "qmPaintRecords.h"
#include "qmTextCtrl.h"
#include "qmViewFolding.h"
#include "qmViewPaneLocation.h"

namespace {

// Whether the settings let lines of the document be hidden.
bool FoldingAllowed(bool highlighted) {
  const qmConfig* config = qmConfig::Instance();
  return highlighted ? config->showHideFoldLines : config->showHideAllFiles;
}

}  // namespace

void qmView::ShowDocumentFolds() {
  qmDocument* doc = GetQMDocument();
  if (!doc) return;
  for (qmViewPaneLocation& pane : doc->GetViewPaneLocations(qmViewPaneLocation())) pane.UpdateHiddenLines();
}

bool qmView::FoldHideLines(const wxPoint* point) {
  bool done = false;
  qmPaintRect at;
  if (point) {
    at.x = point->x;
    at.y = point->y;
  }
  qmRunWithProgress(GetChildFrame(), _("Hide Lines"), _("Looking for the end of the block..."),
                    [&](const qmConversionControl& c) {
                      done = qmViewFolding(m_core).FoldHideLines(point ? &at : nullptr,
                                                                 qmConfig::Instance()->showHideLastLine, c);
                    });
  if (done) ShowDocumentFolds();
  return done;
}

bool qmView::ViewHide() {
  const unsigned pane = m_core.ActivePane();
  m_core.NewFilePosOnPane(pane, m_core.Data(pane).caretPos, qmScreenRowIfOff, false, false, 0);
  bool done = false;
  qmRunWithProgress(GetChildFrame(), _("Hide Lines"), _("Looking for the end of the block..."),
                    [&](const qmConversionControl& c) {
                      done = qmViewFolding(m_core).ViewHide(qmConfig::Instance()->showHideLastLine, c);
                    });
  if (done) ShowDocumentFolds();
  return done;
}

void qmView::OnLeftDownGutter(wxWindow* ctrl, const wxPoint& point) {
  if (ctrl) CheckActivePane(ctrl, true);
  {
    std::unique_ptr<wxBusyCursor> busy;
    if (!m_core.IsEntireFileInSegmentOnPane(m_core.ActivePane())) busy = std::make_unique<wxBusyCursor>();
    FoldHideLines(&point);
  }
  // Scroll bars and painting follow the new fold state.
  qmDocument* doc = GetQMDocument();
  if (!doc) return;
  for (qmViewPaneLocation& pane : doc->GetViewPaneLocations(qmViewPaneLocation()))
    if (auto* view = dynamic_cast<qmView*>(pane.GetView()))
      if (qmTextCtrl* c = view->GetTextCtrl(pane.GetPane())) c->UpdateVisibleLines(c->editor.firstVisibleLine, true);
}

bool qmView::RunFoldCommand(const char* handler, wxCommandEvent& event) {
  if (std::strcmp(handler, "OnViewHide") != 0) return false;
  if (!FoldingAllowed(IsSyntaxHighlighted())) return true;
  AddFunc(event.GetId(), 0, 0, 0, 0, nullptr);
  ViewHide();
  UpdateLineNumberOnPane(m_core.ActivePane());
  if (qmTextCtrl* ctrl = GetTextCtrl()) ctrl->SetFocus();
  return true;
}
