// The tag list pane's View command and the answers of the ctags look-up: a failed look-up is
// reported, and a tag found by its search pattern opens its file at the pattern.
#include <wx/intl.h>

#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmEventRecords.h"
#include "qmMDIChildFrame.h"
#include "qmMain.h"
#include "qmMainLayout.h"
#include "qmMessageBox.h"
#include "qmView.h"

void qmMain::OnViewTagList(wxCommandEvent&) {
  ToggleDockableWindowVisibility(IDS_TAG_LIST_ID);
  ActivateCurrentView();
}

void qmMain::OnCtagOperation(kor::korCommandEvent& event) {
  const auto* record = dynamic_cast<CTAG_EVENT*>(event.GetClientObject());
  if (!record) return;
  const char* text = nullptr;
  switch (record->result) {
    case 0: text = "Could not find TAG"; break;
    case 1: text = "CTAG File does not exist,check CTAG Options"; break;
    case 2: text = "Not opened tag file"; break;
    default: return;
  }
  qmMessageBox(wxGetTranslation(text), "Quillmark", wxOK | wxICON_WARNING);
}

// Tags with a line number come as ordinary open-file requests at that line; only a tag known by
// its pattern alone is handled here.
void qmMain::OnCtagOpenFileEx(kor::korCommandEvent& event) {
  const auto* record = dynamic_cast<CTAG_OPENFILE_EVENT*>(event.GetClientObject());
  auto* manager = dynamic_cast<qmDocManager*>(GetDocManager());
  if (!record || !manager || record->line != -1) return;
  auto* doc = dynamic_cast<qmDocument*>(manager->CreateDocument(record->file, wxDOC_SILENT));
  if (!doc) return;
  wxView* first = doc->GetFirstView();
  auto* frame = first ? dynamic_cast<qmMDIChildFrame*>(first->GetFrame()) : nullptr;
  if (!frame) return;
  frame->Activate();
  if (auto* view = dynamic_cast<qmView*>(first)) view->SearchInCtag(record->pattern);
}
