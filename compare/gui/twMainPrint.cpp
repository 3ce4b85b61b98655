// The main window's print commands: previews, prints of the result or of one side's file, the
// page setup and the stored print settings.
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/printdlg.h>

#include "TwinlensXFrame.h"
#include "commandid.h"
#include "twConfig.h"
#include "twMDIChildFrame.h"
#include "twResultReport.h"
#include "twxPrint.h"

namespace {

// 0 is reserved for the comparison result, so this returns 1 to 3; the third side's two ids fall
// to the default.
int PrintSideOf(int id) {
  switch (id) {
    case ID_FILE_PREVIEW_FIRST:
    case ID_FILE_PRINT_FIRST: return 1;
    case ID_FILE_PREVIEW_SECOND:
    case ID_FILE_PRINT_SECOND: return 2;
    default: return 3;
  }
}

}  // namespace

void TwinlensXFrame::OnPrintPreview(wxCommandEvent& event) {
  if (twMDIChildFrame* session = GetActiveSessionTab()) {
    twxPrint print(session);
    // 0 selects the result and 1 to 3 one side's file, as in PrintFile.
    print.Init(0);
    print.PrintPreview();
  }
  event.Skip();
}

void TwinlensXFrame::OnPreviewSide(wxCommandEvent& event) {
  if (twMDIChildFrame* session = GetActiveSessionTab()) {
    twxPrint print(session);
    print.Init(PrintSideOf(event.GetId()));
    print.PrintPreview();
  }
  event.Skip();
}

void TwinlensXFrame::OnPrintResult(wxCommandEvent& event) {
  RestorePrintSettings();
  PrintFile(0, true);
  event.Skip();
}

void TwinlensXFrame::OnPrintSide(wxCommandEvent& event) {
  RestorePrintSettings();
  PrintFile(PrintSideOf(event.GetId()), true);
  event.Skip();
}

// Rebuilds both print objects from the configuration, dropping what an earlier page setup left in
// them. With the setting off nothing is touched, so either pointer may still be null for the
// callers.
void TwinlensXFrame::RestorePrintSettings() {
  const twConfig* config = twConfig::Instance();
  if (!config || !config->printRestorePrinterSettings_) return;
  m_pPrintData.reset(new wxPrintData);
  m_pPrintData->SetPaperId(static_cast<wxPaperSize>(config->printerPaper_));
  m_pPrintData->SetOrientation(static_cast<wxPrintOrientation>(config->printerOrientation_));
  m_pPageSetupData.reset(new wxPageSetupDialogData);
  m_pPageSetupData->EnablePrinter(false);
  // Comes before the margins and page size, because SetPrintData derives the paper size from the
  // paper id and would overwrite a size set earlier.
  m_pPageSetupData->SetPrintData(*m_pPrintData);
  m_pPageSetupData->SetMarginTopLeft(wxPoint(config->printLeftMargin_, config->printTopMargin_));
  m_pPageSetupData->SetMarginBottomRight(wxPoint(config->printRightMargin_, config->printBottomMargin_));
  m_pPageSetupData->SetPaperSize(wxSize(config->printPageWidth_, config->printPageHeight_));
  // SetPaperSize picks a paper id from the size, so the stored id is put back last.
  m_pPageSetupData->GetPrintData().SetPaperId(static_cast<wxPaperSize>(config->printerPaper_));
}

void TwinlensXFrame::PrintFile(int what, bool prompt) {
  twMDIChildFrame* session = GetActiveSessionTab();
  if (!session) return;
  twxPrintout printout(session, what, L"Printing");
  printout.SetPageSetUpData(m_pPageSetupData.get());
  // The printout's own data is the starting point; stored or chosen settings replace it when there
  // are any.
  wxPrintDialogData dialogData(*printout.GetPrintDataPtr());
  if (m_pPrintData) dialogData.SetPrintData(*m_pPrintData);
  wxPrinter printer(&dialogData);
  printout.ShowAbortDialogOver(this);
  const bool printed = printer.Print(this, &printout, prompt);
  // A print cancelled from its abort dialog is the user's choice: nothing to check or report.
  if (printout.WasAborted()) return;
  if (printed) {
    wxPrintDialogData& used = printer.GetPrintDialogData();
    // Settings used in the print dialog are taken over only if the page range and copies pass the
    // check.
    if (ValidatePrintResult(used.GetFromPage(), used.GetToPage(), used.GetNoCopies()))
      printout.SetPrintData(used.GetPrintData());
  } else if (wxPrinter::GetLastError() == wxPRINTER_ERROR) {
    // Reached only for a real printer error; a cancelled print dialog reports wxPRINTER_CANCELLED
    // and ends without a message.
    wxMessageBox(_("There was a problem printing.\nPerhaps your current printer is not set correctly?"),
                 _("Printing"), wxOK);
  }
}

bool TwinlensXFrame::ValidatePrintResult(int fromPage, int toPage, int copies) {
  wxString message;
  if (twCheckPrintRange(fromPage, toPage, copies, &message)) return true;
  wxMessageBox(message, _("Print"), wxOK);
  return false;
}

void TwinlensXFrame::OnPrintSetupConfig(wxCommandEvent& event) {
  RestorePrintSettings();
  // Needed when RestorePrintSettings did nothing and no setup object exists yet.
  if (!m_pPageSetupData) m_pPageSetupData.reset(new wxPageSetupDialogData);
  if (m_pPrintData) m_pPageSetupData->SetPrintData(*m_pPrintData);
  m_pPageSetupData->EnablePrinter(false);
  wxPageSetupDialog dialog(this, m_pPageSetupData.get());
  if (dialog.ShowModal() == wxID_OK) ApplyPageSetup(dialog.GetPageSetupDialogData());
  event.Skip();
}

void TwinlensXFrame::ApplyPageSetup(wxPageSetupDialogData& chosen) {
  // Note paper prints on Letter.
  if (chosen.GetPrintData().GetPaperId() == wxPAPER_NOTE) chosen.GetPrintData().SetPaperId(wxPAPER_LETTER);
  if (!m_pPageSetupData) m_pPageSetupData.reset(new wxPageSetupDialogData);
  if (!m_pPrintData) m_pPrintData.reset(new wxPrintData);
  *m_pPageSetupData = chosen;
  // The chosen size is written into the print data before that data is copied, so m_pPageSetupData
  // and m_pPrintData agree on the paper.
  chosen.GetPrintData().SetPaperSize(chosen.GetPaperSize());
  m_pPageSetupData->SetPrintData(chosen.GetPrintData());
  *m_pPrintData = chosen.GetPrintData();
  twConfig* config = twConfig::Instance();
  if (!config) return;
  // These are the fields RestorePrintSettings reads, so a field added on one side is needed on the
  // other. Without a configuration object the choice holds only in the two members.
  config->printerOrientation_ = chosen.GetPrintData().GetOrientation();
  config->printLeftMargin_ = chosen.GetMarginTopLeft().x;
  config->printTopMargin_ = chosen.GetMarginTopLeft().y;
  config->printRightMargin_ = chosen.GetMarginBottomRight().x;
  config->printBottomMargin_ = chosen.GetMarginBottomRight().y;
  config->printPageWidth_ = chosen.GetPaperSize().x;
  config->printPageHeight_ = chosen.GetPaperSize().y;
  config->printerPaper_ = chosen.GetPrintData().GetPaperId();
}
