// The main window's display and window commands: the display switches of the editing panes,
// the column markers, the position history, a second window on a document, the split of the
// current window and the split of the Places pane.
#include <wx/dialog.h>
#include <wx/docview.h>
#include <wx/utils.h>

#include "dlgcolumnmarkers.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmMDIChildFrame.h"
#include "qmMain.h"
#include "qmTextCtrl.h"
#include "qmView.h"

// Carries out display commands by changing a field of the shared qmConfig and then, where open
// documents must follow, calling UpdateAllSettings to apply it. DocCmdFlipSetting and
// DocCmdSetLineSpacing hold that order for the simple switches. Commands that work on a window
// first fetch the current view or document, which may be null, and do nothing without it. Dialog
// settings travel as copies and reach the configuration on Apply or OK.
qmDialogPlacement qmCommandDialogPlacement(int id, const wxString& title) {
  qmDialogPlacement placement;
  placement.id = id;
  placement.title = title;
  placement.size = wxSize(400, 300);
  placement.style = wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL | wxRESIZE_BORDER;
  return placement;
}

// Null without a document manager, without a current view, or when that view is not a qmView, so
// callers must test the result.
qmView* qmMain::DocCmdCurrentView() {
  qmDocManager* manager = GetDocManager();
  return manager ? dynamic_cast<qmView*>(manager->GetCurrentView()) : nullptr;
}

qmDocument* qmMain::DocCmdCurrentDocument() {
  qmDocManager* manager = GetDocManager();
  return manager ? dynamic_cast<qmDocument*>(manager->GetCurrentDocument()) : nullptr;
}

// `setting` refers to the configuration field itself, so it has to be flipped before
// UpdateAllSettings reads it. `focus` tells whether the current view is activated afterwards.
void qmMain::DocCmdFlipSetting(bool& setting, bool focus) {
  setting = !setting;
  UpdateAllSettings();
  if (focus) ActivateCurrentView();
}

// The menu commands pass 0 for normal, 1 for one and a half and 2 for double spacing.
void qmMain::DocCmdSetLineSpacing(int spacing) {
  qmConfig::Instance()->displayLineSpacing = spacing;
  UpdateAllSettings();
  ActivateCurrentView();
}

void qmMain::OnDisplayRuler(wxCommandEvent&) { DocCmdFlipSetting(qmConfig::Instance()->displayRuler, true); }

void qmMain::OnDisplayLinenum(wxCommandEvent&) { DocCmdFlipSetting(qmConfig::Instance()->displayLineNumbers, true); }

void qmMain::OnDisplayDocMap(wxCommandEvent&) {
  qmView* view = DocCmdCurrentView();
  // The map is switched only for an unsplit text view with a first pane; in hex mode or a split
  // window the setting stays as it was.
  if (!view || view->IsSplit() || view->IsHexMode() || !view->GetTextCtrl(0)) return;
  DisplayDocMap(view, !qmConfig::Instance()->displayDocMap);
}

// Sets the given state instead of flipping it, so repeating a call leaves the setting the same. A
// null view is allowed: the setting is stored and applied without a map to show or hide.
void qmMain::DisplayDocMap(qmView* view, bool show) {
  wxBusyCursor busy;
  qmConfig::Instance()->displayDocMap = show;
  if (view) view->ShowDocMap(show);
  UpdateAllSettings();
  ActivateCurrentView();
}

void qmMain::OnShowLineChangeIndicator(wxCommandEvent&) {
  // Without a current view the setting is left unchanged.
  if (DocCmdCurrentView()) DocCmdFlipSetting(qmConfig::Instance()->showLCI, true);
}

void qmMain::OnSpacingNormal(wxCommandEvent&) { DocCmdSetLineSpacing(0); }
void qmMain::OnSpacingOneHalf(wxCommandEvent&) { DocCmdSetLineSpacing(1); }
void qmMain::OnSpacingDouble(wxCommandEvent&) { DocCmdSetLineSpacing(2); }

void qmMain::OnShowSpacesTabs(wxCommandEvent&) { DocCmdFlipSetting(qmConfig::Instance()->showSpacesTabs, true); }

void qmMain::OnShowLineEndings(wxCommandEvent&) { DocCmdFlipSetting(qmConfig::Instance()->showLineEndings, true); }

void qmMain::OnShowPageBreaks(wxCommandEvent&) { DocCmdFlipSetting(qmConfig::Instance()->showPageBreaks, true); }

namespace {

// The Set Column Markers dialog over the main window: Apply stores the groups and applies the
// settings to the open documents, Help opens the command's help topic.
class MainColumnMarkersDialog : public qmColumnMarkersDialog {
 public:
  explicit MainColumnMarkersDialog(qmMain& main) : main_(main) {}
  // `groups` and `activeGroup` are changed only on OK, while `firstTime` is set either way. With
  // `load` false the dialog opens without any stored groups.
  bool Show(wxWindow* parent, const qmDialogPlacement& placement, bool load, wxArrayString& groups, int& activeGroup,
            bool& firstTime) override {
    dlgcolumnmarkers dialog(parent, placement.id, placement.title, placement.pos, placement.size, placement.style);
    if (load) dialog.LoadColumnMarkerGroups(groups, activeGroup);
    // Apply writes straight to the configuration while the dialog stays open, so a later Cancel
    // does not take back what was applied.
    dialog.applyHandler = [this](const wxArrayString& stored, int active) {
      qmConfig* config = qmConfig::Instance();
      config->columnMarkerGroups = stored;
      config->activeColumnMarkerGroup = active;
      main_.UpdateAllSettings();
    };
    dialog.helpHandler = [this](const wxString& topic, wxWindow* window) { main_.DisplayHelpTopicModal(topic, window); };
    const bool ok = dialog.ShowModal() == wxID_OK;
    firstTime = dialog.FirstTime();
    if (ok) {
      groups = dialog.GetGroups();
      activeGroup = dialog.GetActiveGroup();
    }
    return ok;
  }

 private:
  qmMain& main_;
};

}  // namespace

void qmMain::OnSetColumnMarkers(wxCommandEvent&) {
  // A dialog set in columnMarkersDialog_ takes precedence. The window's own is made on first use
  // and kept for later calls.
  if (!columnMarkersDialog_ && !ownColumnMarkersDialog_)
    ownColumnMarkersDialog_ = std::make_unique<MainColumnMarkersDialog>(*this);
  qmColumnMarkersDialog* columnMarkersDialog = columnMarkersDialog_ ? columnMarkersDialog_ : ownColumnMarkersDialog_.get();
  qmConfig* config = qmConfig::Instance();
  const qmDialogPlacement placement = qmCommandDialogPlacement(10944, _("Set Column Markers"));
  // The dialog works on copies, so leaving it without OK returns before anything here is stored.
  wxArrayString groups = config->columnMarkerGroups;
  int active = config->activeColumnMarkerGroup;
  bool firstTime = false;
  if (!columnMarkersDialog->Show(this, placement, !groups.empty(), groups, active, firstTime)) return;
  config->columnMarkerGroups = groups;
  config->activeColumnMarkerGroup = active;
  // OK on first use with at least one group also turns the markers on. Later uses leave that
  // switch alone, so markers the user has hidden stay hidden.
  if (firstTime && !groups.empty()) config->showColumnMarkers = true;
  UpdateAllSettings();
}

void qmMain::OnShowColumnMarkers(wxCommandEvent& event) {
  DocCmdFlipSetting(qmConfig::Instance()->showColumnMarkers, false);
  event.Skip();
}

void qmMain::OnNoScrollColumnMarkers(wxCommandEvent& event) {
  DocCmdFlipSetting(qmConfig::Instance()->noScrollColumnMarkers, false);
  event.Skip();
}

void qmMain::OnToggleSyncScroll(wxCommandEvent&) {
  // Only the flag changes here; no settings are applied to the open documents.
  bool& sync = qmConfig::Instance()->synchronizedScrolling;
  sync = !sync;
}

void qmMain::OnMirrorDisplayFont(wxCommandEvent&) {
  bool& mirror = qmConfig::Instance()->printMirrorDisplayFont;
  mirror = !mirror;
  ActivateCurrentView();
}

void qmMain::OnBackLastPosition(wxCommandEvent&) {
  if (qmView* view = DocCmdCurrentView()) view->OnBack();
}

void qmMain::OnForwardNextPosition(wxCommandEvent&) {
  if (qmView* view = DocCmdCurrentView()) view->OnForward();
}

void qmMain::OnDuplicateWindow(wxCommandEvent&) {
  qmDocument* doc = DocCmdCurrentDocument();
  qmView* current = DocCmdCurrentView();
  if (!doc || !current || !doc->GetDocumentTemplate()) return;
  // The line comes from the active pane of the existing window, and the new view is then moved to
  // that line, column 0.
  const long long line = current->GetLineNumberOnPane(current->GetActivePaneId());
  wxView* created = doc->GetDocumentTemplate()->CreateView(doc, wxDOC_SILENT);
  if (auto* view = dynamic_cast<qmView*>(created)) view->GoToLineCol(line, 0, false, false, true);
  doc->UpdateFrameTitlesInViews();
}

void qmMain::DocCmdSplit(int mode) {
  qmView* view = DocCmdCurrentView();
  if (!view) return;
  // A view in another kind of frame is not split, but the bookmark list and the activation below
  // still follow.
  if (auto* frame = dynamic_cast<qmMDIChildFrame*>(view->GetChildFrame())) frame->OnSplitWindow(mode);
  if (bookmarkListPane_) bookmarkListPane_->LoadListCtrl(0);
  ActivateCurrentView();
}

void qmMain::OnSplitWindow(wxCommandEvent&) { DocCmdSplit(wxSPLIT_HORIZONTAL); }
void qmMain::OnSplitVertical(wxCommandEvent&) { DocCmdSplit(wxSPLIT_VERTICAL); }

void qmMain::OnPlacesSplit(wxCommandEvent&) {
  if (!placesPane_) return;
  // Brings the pane in line with placesSplit as it stands; the setting itself is not changed here.
  if (qmConfig::Instance()->placesSplit)
    placesPane_->Split();
  else
    placesPane_->UnSplit();
}
