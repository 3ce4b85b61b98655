// The main window's print command: one view printed through the toolkit's printer with the
// stored print settings, which a successful print updates.
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/print.h>

#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmMain.h"
#include "qmPrintout.h"
#include "qmView.h"

void qmMain::OnFilePrint(wxCommandEvent& event) {
  (void)event;
  qmDocManager* manager = GetDocManager();
  if (auto* view = dynamic_cast<qmView*>(manager ? manager->GetCurrentView() : nullptr)) {
    PrintFile(view, true);
    view->HandleSetFocus(true);
  }
}

void qmMain::OnFilePrintPreview(wxCommandEvent&) {}

void qmMain::RestorePrintSettings(wxPrintData& data) {
  const qmConfig* config = qmConfig::Instance();
  if (!config) return;
  const bool named = !config->printName.empty();
  if (printSettingsChanged_ || (config->printRestoreSettings && named)) {
    if (printSettingsChanged_) data.SetPrinterName(config->printName);
    data.SetPaperId(static_cast<wxPaperSize>(config->printPaper));
    data.SetOrientation(static_cast<wxPrintOrientation>(config->printOrientation));
    data.SetOrientationReversed(config->printOrientationReverse);
  }
  // Note paper prints on Letter.
  if (data.GetPaperId() == wxPAPER_NOTE) data.SetPaperId(wxPAPER_LETTER);
}

bool qmMain::PrintFile(qmView* view, bool prompt) {
  qmDocument* doc = view ? view->GetQMDocument() : nullptr;
  if (!doc) return true;
  wxPrintData data;
  RestorePrintSettings(data);
  const wxString title = wxGetTranslation("Printing ") + doc->GetFilename();
  auto printout = std::make_shared<qmPrintout>(title.wc_str());
  printout->SetViewPtr(view);
  printout_ = printout;
  wxPrintDialogData dialogData(data);
  if (!prompt) dialogData.SetAllPages(true);
  wxPrinter printer(&dialogData);
  if (printer.Print(this, printout.get(), prompt)) {
    qmConfig* config = qmConfig::Instance();
    const wxPrintData& used = printer.GetPrintDialogData().GetPrintData();
    if (config) {
      config->printPaper = used.GetPaperId();
      config->printOrientation = used.GetOrientation();
      config->printOrientationReverse = used.IsOrientationReversed();
      config->printName = used.GetPrinterName();
    }
    printSettingsChanged_ = true;
    return true;
  }
  if (wxPrinter::GetLastError() == wxPRINTER_ERROR)
    wxMessageBox(wxGetTranslation("There was a problem printing.\nPerhaps your current printer is not set correctly?"),
                 wxGetTranslation("Printing"), wxOK);
  return false;
}
