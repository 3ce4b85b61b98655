// The main window's display and window commands: the display switches of the editing panes,
// the column markers, the position history, a second window on a document, the split of the
// current window and the split of the Places pane.
#include <wx/docview.h>
#include <wx/utils.h>

#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmMDIChildFrame.h"
#include "qmMain.h"
#include "qmTextCtrl.h"
#include "qmView.h"

qmView* qmMain::CurrentEditorView() {
  qmDocManager* manager = GetDocManager();
  return manager ? dynamic_cast<qmView*>(manager->GetCurrentView()) : nullptr;
}

qmDocument* qmMain::CurrentEditorDocument() {
  qmDocManager* manager = GetDocManager();
  return manager ? dynamic_cast<qmDocument*>(manager->GetCurrentDocument()) : nullptr;
}

void qmMain::FlipDisplaySetting(bool& setting) {
  setting = !setting;
  UpdateAllSettings();
}

void qmMain::SetLineSpacing(int spacing) {
  qmConfig::Instance()->displayLineSpacing = spacing;
  UpdateAllSettings();
  ActivateCurrentView();
}

void qmMain::OnDisplayRuler(wxCommandEvent&) {
  FlipDisplaySetting(qmConfig::Instance()->displayRuler);
  ActivateCurrentView();
}

void qmMain::OnDisplayLinenum(wxCommandEvent&) {
  FlipDisplaySetting(qmConfig::Instance()->displayLineNumbers);
  ActivateCurrentView();
}

void qmMain::OnDisplayDocMap(wxCommandEvent&) {
  qmView* view = CurrentEditorView();
  if (!view || view->IsSplit() || view->IsHexMode() || !view->GetTextCtrl(0)) return;
  DisplayDocMap(view, !qmConfig::Instance()->displayDocMap);
}

void qmMain::DisplayDocMap(qmView* view, bool show) {
  wxBusyCursor busy;
  qmConfig::Instance()->displayDocMap = show;
  if (view) view->ShowDocMap(show);
  UpdateAllSettings();
  ActivateCurrentView();
}

void qmMain::OnShowLineChangeIndicator(wxCommandEvent&) {
  if (!CurrentEditorView()) return;
  FlipDisplaySetting(qmConfig::Instance()->showLCI);
  ActivateCurrentView();
}

void qmMain::OnSpacingNormal(wxCommandEvent&) { SetLineSpacing(0); }
void qmMain::OnSpacingOneHalf(wxCommandEvent&) { SetLineSpacing(1); }
void qmMain::OnSpacingDouble(wxCommandEvent&) { SetLineSpacing(2); }

void qmMain::OnShowSpacesTabs(wxCommandEvent&) {
  FlipDisplaySetting(qmConfig::Instance()->showSpacesTabs);
  ActivateCurrentView();
}

void qmMain::OnShowLineEndings(wxCommandEvent&) {
  FlipDisplaySetting(qmConfig::Instance()->showLineEndings);
  ActivateCurrentView();
}

void qmMain::OnShowPageBreaks(wxCommandEvent&) {
  FlipDisplaySetting(qmConfig::Instance()->showPageBreaks);
  ActivateCurrentView();
}

void qmMain::OnSetColumnMarkers(wxCommandEvent&) {
  if (!columnMarkersDialog_) return;
  qmConfig* config = qmConfig::Instance();
  qmDialogPlacement placement;
  placement.id = 10944;
  placement.title = _("Set Column Markers");
  placement.size = wxSize(400, 300);
  placement.style = wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL | wxRESIZE_BORDER;
  wxArrayString groups = config->columnMarkerGroups;
  int active = config->activeColumnMarkerGroup;
  bool firstTime = false;
  if (!columnMarkersDialog_->Show(this, placement, !groups.empty(), groups, active, firstTime)) return;
  config->columnMarkerGroups = groups;
  config->activeColumnMarkerGroup = active;
  if (firstTime && !groups.empty()) config->showColumnMarkers = true;
  UpdateAllSettings();
}

void qmMain::OnShowColumnMarkers(wxCommandEvent& event) {
  FlipDisplaySetting(qmConfig::Instance()->showColumnMarkers);
  event.Skip();
}

void qmMain::OnNoScrollColumnMarkers(wxCommandEvent& event) {
  FlipDisplaySetting(qmConfig::Instance()->noScrollColumnMarkers);
  event.Skip();
}

void qmMain::OnToggleSyncScroll(wxCommandEvent&) {
  bool& sync = qmConfig::Instance()->synchronizedScrolling;
  sync = !sync;
}

void qmMain::OnMirrorDisplayFont(wxCommandEvent&) {
  bool& mirror = qmConfig::Instance()->printMirrorDisplayFont;
  mirror = !mirror;
  ActivateCurrentView();
}

void qmMain::OnBackLastPosition(wxCommandEvent&) {
  if (qmView* view = CurrentEditorView()) view->OnBack();
}

void qmMain::OnForwardNextPosition(wxCommandEvent&) {
  if (qmView* view = CurrentEditorView()) view->OnForward();
}

void qmMain::OnDuplicateWindow(wxCommandEvent&) {
  qmDocument* doc = CurrentEditorDocument();
  qmView* current = CurrentEditorView();
  if (!doc || !current || !doc->GetDocumentTemplate()) return;
  const long long line = current->GetLineNumberOnPane(current->GetActivePaneId());
  wxView* created = doc->GetDocumentTemplate()->CreateView(doc, wxDOC_SILENT);
  if (auto* view = dynamic_cast<qmView*>(created)) view->GoToLineCol(line, 0, false, false, true);
  doc->UpdateFrameTitlesInViews();
}

void qmMain::SplitCurrentWindow(int mode) {
  qmView* view = CurrentEditorView();
  if (!view) return;
  if (auto* frame = dynamic_cast<qmMDIChildFrame*>(view->GetChildFrame())) frame->OnSplitWindow(mode);
  if (bookmarkListPane_) bookmarkListPane_->LoadListCtrl(0);
  ActivateCurrentView();
}

void qmMain::OnSplitWindow(wxCommandEvent&) { SplitCurrentWindow(wxSPLIT_HORIZONTAL); }
void qmMain::OnSplitVertical(wxCommandEvent&) { SplitCurrentWindow(wxSPLIT_VERTICAL); }

void qmMain::OnPlacesSplit(wxCommandEvent&) {
  if (!placesPane_) return;
  if (qmConfig::Instance()->placesSplit)
    placesPane_->Split();
  else
    placesPane_->UnSplit();
}
