// The main window's recent files: an entry of the document manager's file history opens with
// its tab brought forward; an entry whose file is gone is reported and leaves the list.
#include <wx/filefn.h>
#include <wx/filehistory.h>
#include <wx/msgdlg.h>

#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmMDIChildFrame.h"
#include "qmMain.h"

bool qmMain::HandleMRUFile(int index) {
  qmDocManager* manager = GetDocManager();
  wxFileHistory* history = manager ? manager->GetFileHistory() : nullptr;
  if (!history || index < 0 || size_t(index) >= history->GetCount()) return false;
  const wxString path = history->GetHistoryFile(size_t(index));
  if (!path.empty() && wxFileExists(path)) {
    auto* doc = dynamic_cast<qmDocument*>(manager->CreateDocument(path, qmDocManager::kSilent));
    if (!doc) return false;
    wxView* view = doc->GetFirstView();
    if (auto* child = view ? dynamic_cast<qmMDIChildFrame*>(view->GetFrame()) : nullptr) child->Activate();
    return true;
  }
  wxMessageBox(_("File ") + path + _(" does not exist!"), _("File Not Found!"), wxOK | wxICON_ERROR, this);
  // The question ran the event loop: the entry is looked up again before it goes.
  if (size_t(index) < history->GetCount() && history->GetHistoryFile(size_t(index)) == path)
    history->RemoveFileFromHistory(size_t(index));
  return false;
}

void qmMain::OnMRUFile(wxCommandEvent& event) { HandleMRUFile(event.GetId() - wxID_FILE1); }
