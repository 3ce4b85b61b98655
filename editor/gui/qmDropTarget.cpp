// Drops on the editor (qmDropTarget.h).
#include "qmDropTarget.h"

#include <wx/docview.h>

#include "qmEventRecords.h"
#include "qmEventTypes.h"
#include "qmMDIParentFrame.h"

qmDropTarget::qmDropTarget(qmMDIParentFrame* frame, qmDropView* view)
    : frame_(frame), view_(view), text_(new wxTextDataObject), files_(new wxFileDataObject),
      data_(new wxDataObjectComposite) {
  // Text first: it is the preferred format.
  data_->Add(text_, true);
  // The composite owns both data objects, and SetDataObject hands the composite to the drop
  // target. The raw pointers kept here are for reading only and must not be deleted.
  data_->Add(files_);
  SetDataObject(data_);
}

wxDragResult qmDropTarget::OnDragOver(wxCoord x, wxCoord y, wxDragResult def) {
  if (view_) return view_->OnDragOver(x, y, def);
  return wxDropTarget::OnDragOver(x, y, def);
}

wxDragResult qmDropTarget::OnData(wxCoord x, wxCoord y, wxDragResult def) {
  // GetData fills the data object from the drag source, so it has to succeed before the received
  // format or the contents are read.
  if (!GetData()) return wxDragNone;
  const wxDataFormat format = data_->GetReceivedFormat();
  if (format.GetType() == wxDF_TEXT || format.GetType() == wxDF_UNICODETEXT)
    return OnDropText(x, y, text_->GetText()) ? def : wxDragNone;
  if (format.GetType() == wxDF_FILENAME) return OnDropFiles(x, y, files_->GetFilenames()) ? def : wxDragNone;
  return def;
}

bool qmDropTarget::OnDropText(wxCoord x, wxCoord y, const wxString& text) {
  if (!view_) return false;
  wxDocManager* manager = wxDocManager::GetDocumentManager();
  // Without a document manager or a current view the drop counts as coming from elsewhere, and the
  // text is pasted, not moved.
  const bool sameView = manager && manager->GetCurrentView() && manager->GetCurrentView() == view_->GetDropView();
  view_->OnDropText(x, y, text, sameView);
  return true;
}

bool qmDropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& paths) {
  if (!frame_) return false;
  // An empty list is accepted without queueing anything, the analysis request included.
  if (paths.empty()) return true;
  wxEvtHandler* handler = frame_->GetEventHandler();
  const int id = frame_->GetId();
  for (const wxString& path : paths) {
    auto* record = new OPENFILE_EVENT;
    record->path = path;
    // The request is only queued, so true means that the files were asked for, not that they were
    // opened.
    qmQueueRecordEvent(handler, qmEVT_OPENFILE, id, record);
  }
  // Once the dropped files are open, the current document's folding analysis.
  wxQueueEvent(handler, new wxCommandEvent(qmEVT_INITIATE_CF_ANALYSIS, id));
  return true;
}
