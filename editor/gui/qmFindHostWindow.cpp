// The windows side of the find driver.
#include "qmFindHostWindow.h"

#include "dlgFindandReplace.h"
#include "qmConfig.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/msgdlg.h>

#include "Abortable.h"
#include "qmFindReplace.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmMDIParentFrame.h"
#include "qmMain.h"
#include "qmMessageBox.h"
#include "qmView.h"

qmFindHostWindow::qmFindHostWindow(wxWindow* window, std::function<qmFindView*()> currentView)
    : window_(window), currentView_(std::move(currentView)) {
  Bind(qmEVT_FIND_MESSAGE, [this](kor::korCommandEvent& e) { qmHandleFindMessageEvent(e, *this); });
}

qmFindHostWindow::~qmFindHostWindow() = default;

int qmFindHostWindow::ShowMessageBox(const wxString& text, const wxString& caption, int style) {
  if (!window_) return -1;
  if ((style & wxOK) && (style & wxCANCEL) && !(style & wxYES_NO)) {
    // The continuation question: its OK button carries the standard "Yes" label.
    wxMessageDialog dialog(window_, text, caption, style);
    dialog.SetOKCancelLabels(wxMessageDialog::ButtonLabel(wxID_YES), wxMessageDialog::ButtonLabel(wxID_CANCEL));
    return dialog.ShowModal() == wxID_OK ? wxOK : wxCANCEL;
  }
  return qmMessageBox(text, caption, style, window_);
}

wxString qmFindHostWindow::ClipboardText() {
  wxString text;
  if (wxTheClipboard->Open()) {
    wxTextDataObject data;
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(data)) text = data.GetText();
    wxTheClipboard->Close();
  }
  return text;
}

void qmFindHostWindow::UpdateFindProgress(Abortable& source) {
  if (!progress_) {
    progress_ = std::make_unique<wxProgressDialog>(_("Searching"), _("Searching the file..."), 100, window_,
                                                   wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME);
  }
  if (!progress_->Pulse()) source.Abort();
}

void qmFindHostWindow::EndFindProgress() { progress_.reset(); }

std::vector<qmFindView*> qmFindHostWindow::OpenDocumentViews() {
  auto* frame = dynamic_cast<qmMDIParentFrame*>(window_);
  qmDocManager* manager = frame ? frame->GetDocManager() : nullptr;
  if (!manager) return qmFindHost::OpenDocumentViews();
  std::vector<qmFindView*> views;
  for (wxDocument* doc : manager->GetDocumentsVector()) {
    for (wxView* view : doc->GetViewsVector()) {
      if (auto* editorView = dynamic_cast<qmView*>(view)) {
        views.push_back(editorView);
        break;
      }
    }
  }
  return views;
}

bool qmFindHostWindow::ActivateNextDocument(bool backwards) {
  auto* frame = dynamic_cast<qmMDIParentFrame*>(window_);
  if (!frame) return false;
  const qmFindView* before = CurrentView();
  if (backwards)
    frame->ActivatePrevious();
  else
    frame->ActivateNext();
  return CurrentView() != before;
}

bool qmFindHostWindow::FindDialogShown() {
  dlgFindandReplace* dialog = dlgFindandReplace::Existing();
  return dialog && dialog->IsShown();
}

bool qmFindHostWindow::HexFindDialogShown() {
  auto* main = dynamic_cast<qmMain*>(window_);
  return main && main->IsHexFindOnScreen();
}

void qmFindHostWindow::CloseFindDialog() {
  dlgFindandReplace* dialog = dlgFindandReplace::Existing();
  if (dialog && dialog->IsShown()) dialog->Close();
}

// A dialog not made yet would load "Find Where" and enable both boxes for the current document
// only: the answer is the same without making a window for a question.
bool qmFindHostWindow::HighlightAllEnabled() {
  dlgFindandReplace* dialog = dlgFindandReplace::Existing();
  return dialog ? dialog->HighlightAllEnabled() : qmConfig::Instance()->frFindWhere == 0;
}

bool qmFindHostWindow::ListLinesEnabled() {
  dlgFindandReplace* dialog = dlgFindandReplace::Existing();
  return dialog ? dialog->ListLinesEnabled() : qmConfig::Instance()->frFindWhere == 0;
}

void qmFindHostWindow::AddFuncFR(int type, int command, int state, bool extend, const FINDSTRUCT& request) {
  if (auto* main = dynamic_cast<qmMain*>(window_)) main->AddFuncFR(type, command, state, extend, request);
}
