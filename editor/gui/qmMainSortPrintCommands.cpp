// The main window's sort commands (the stored sort settings run over the current document or
// every open document, or first edited in the sort options dialog) and its print commands
// (every document printed, the toolkit's page setup on the stored print settings).
#include <wx/cmndata.h>
#include <wx/printdlg.h>

#include "dlgAdvancedGNUSortOptions.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmGNUSortData.h"
#include "qmMain.h"
#include "qmView.h"

namespace {

// The stored sort settings with the command's scope and merge choice.
qmGNUSortData StoredSortSettings(int scope, bool merge) {
  qmGNUSortData settings;
  if (const qmConfig* config = qmConfig::Instance()) settings = config->sortFileSettings;
  settings.scope = scope;
  settings.mergeResults = merge;
  return settings;
}

}  // namespace

void qmMain::OnSortFile(wxCommandEvent&) {
  Sort(StoredSortSettings(0, false));
  ActivateCurrentView();
}

void qmMain::OnSortAllFiles(wxCommandEvent&) { Sort(StoredSortSettings(1, false)); }

void qmMain::OnSortAndMergeAllFiles(wxCommandEvent&) { Sort(StoredSortSettings(1, true)); }

void qmMain::OnSortOptions(wxCommandEvent&) {
  qmConfig* config = qmConfig::Instance();
  dlgAdvancedGNUSortOptions dialog(this, 10193, _("Advanced Sort Options"), wxDefaultPosition, wxSize(400, 300));
  if (config) dialog.workingSettings = config->sortFileSettings;
  if (dialog.ShowModal() == wxID_OK) {
    if (config) config->sortFileSettings = dialog.workingSettings;
    Sort(dialog.workingSettings);
  }
  ActivateCurrentView();
}

void qmMain::OnFilePrintAll(wxCommandEvent&) {
  qmDocManager* manager = GetDocManager();
  if (manager) {
    bool first = true;
    for (wxDocument* doc : manager->GetDocumentsVector()) {
      const bool prompt = first;
      first = false;
      auto* document = dynamic_cast<qmDocument*>(doc);
      auto* view = document ? dynamic_cast<qmView*>(document->GetFirstView()) : nullptr;
      if (!view) continue;
      if (!PrintFile(view, prompt)) break;
    }
  }
  ActivateCurrentView();
}

void qmMain::OnPrintSetup(wxCommandEvent&) {
  wxPrintData data;
  RestorePrintSettings(data);
  wxPageSetupDialogData setup(data);
  setup.EnablePrinter(false);
  setup.EnableMargins(false);
  wxPageSetupDialog dialog(this, &setup);
  if (dialog.ShowModal() == wxID_OK) {
    const wxPageSetupDialogData& chosen = dialog.GetPageSetupDialogData();
    printSettingsChanged_ = true;
    if (qmConfig* config = qmConfig::Instance()) {
      config->printPageWidth = chosen.GetPaperSize().GetWidth();
      config->printPageHeight = chosen.GetPaperSize().GetHeight();
      config->printPaper = chosen.GetPrintData().GetPaperId();
      config->printOrientation = chosen.GetPrintData().GetOrientation();
      config->printOrientationReverse = chosen.GetPrintData().IsOrientationReversed();
    }
  }
  ActivateCurrentView();
}
