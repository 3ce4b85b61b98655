// Quick open at the main window, and the small services it offers to its panes and to file
// commands: opening, saving and closing by path, the File View tree, bookmarks and the function
// list.
#include <wx/docview.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "korCommandEvent.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmEventRecords.h"
#include "qmEventTypes.h"
#include "qmMDIChildFrame.h"
#include "qmMDIFrameView.h"
#include "qmMain.h"
#include "qmView.h"

namespace {

// A typed path made whole: environment variables, "~", "." and "..", made absolute.
wxString QuickOpenFullPath(const wxString& path) {
  wxFileName file(path);
  file.Normalize(wxPATH_NORM_ENV_VARS | wxPATH_NORM_TILDE | wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
  return file.GetFullPath();
}

}  // namespace

const std::vector<wxString>& qmMain::GetQuickOpenResults() const { return quickOpenSearch_.Results(); }

void qmMain::OpenFileSearch(const wxString& folder, const wxString& pattern) {
  quickOpenSearch_.SearchFolder(folder, pattern);
}

void qmMain::OpenDirSearch(const wxString& folder, const wxString& pattern) {
  quickOpenSearch_.SearchTree(folder, pattern);
}

void qmMain::QuickOpenFiles(const wxString& name, const wxString& folder, bool subfolders) {
  wxString path = qmQuickOpenFormPath(name, folder, wxGetCwd());
  qmConfig::Instance()->checkOpenSubDir = subfolders;

  if (subfolders || qmQuickOpenHasWildcards(name)) {
    wxString searchFolder, pattern;
    qmQuickOpenSplitPath(path, searchFolder, pattern);
    wxBusyCursor busy;
    quickOpenSearch_.Clear();
    if (subfolders)
      OpenDirSearch(searchFolder, pattern);
    else
      OpenFileSearch(searchFolder, pattern);
    // Found paths come from the disk as they are: nothing in them is expanded.
    for (const wxString& found : quickOpenSearch_.Results()) {
      const wxString full = qmQuickOpenNormalise(qmResolveSymbolicLink(found));
      OpenFileInEditor(full);
      quickOpenLastPath_ = full;
    }
    return;
  }

  path = qmResolveSymbolicLink(path);
  quickOpenLastPath_ = name;
  if (!path.empty() && !wxFileName::FileExists(path)) {
    qmDocumentPrompts().ShowNotice(path + _(" was not found."), "Quillmark", wxICON_WARNING, nullptr);
    return;
  }
  OpenFileInEditor(QuickOpenFullPath(path));
}

bool qmMain::OpenFileInEditor(const wxString& path) {
  if (!wxFileName::FileExists(path)) return true;
  auto* record = new OPENFILE_EVENT;
  record->path = path;
  record->line = 0;
  record->column = 0;
  qmQueueRecordEvent(GetEventHandler(), qmEVT_OPENFILE, GetId(), record);
  return true;
}

bool qmMain::OnSaveFileByPathName(const wxString& path) {
  qmDocManager* manager = GetDocManager();
  if (!manager) return false;
  if (auto* doc = dynamic_cast<qmDocument*>(manager->GetDocumentByPath(path, 3))) doc->OnSaveDocument(doc->GetFilename());
  return true;
}

bool qmMain::OnCloseFileByPathName(const wxString& path) {
  qmDocManager* manager = GetDocManager();
  if (!manager) return true;
  // Edits still in the panes' controls reach the documents first.
  for (wxDocument* doc : manager->GetDocumentsVector())
    if (auto* editorDoc = dynamic_cast<qmDocument*>(doc)) editorDoc->UpdateFile();
  if (!GetNotebook()) return true;
  std::vector<qmMDIChildFrame*> frames;
  for (size_t i = 0; i < GetNotebook()->GetPageCount(); ++i) {
    auto* frame = dynamic_cast<qmMDIChildFrame*>(GetNotebook()->GetPage(i));
    qmMDIFrameView* frameView = frame ? frame->GetView() : nullptr;
    wxView* view = frameView ? frameView->GetWxView() : nullptr;
    if (view && view->GetDocument() && view->GetDocument()->GetFilename() == path) frames.push_back(frame);
  }
  // Closing removes pages: the frames are collected first.
  for (qmMDIChildFrame* frame : frames) frame->Close(false);
  return true;
}

void qmMain::SelectDirCtrlCmd(int command, const wxString& path) {
  if (!fileViewTree_) return;
  if (command == 2)
    fileViewTree_->ReadFolder(path);
  else if (command == 1)
    fileViewTree_->SelectPath(path);
}

bool qmMain::IsPaneShown(const wxString& name) {
  wxAuiPaneInfo& pane = aui_.GetPane(name);
  return pane.IsOk() && pane.window && pane.IsShown();
}

void qmMain::ShowBMKWin() {
  if (!IsPaneShown(IDS_BOOKMARK_LIST_ID) || !bookmarkListPane_) return;
  // Hiding and showing through the stored layout lays the refreshed pane out where it was.
  SavePaneInfo(IDS_BOOKMARK_LIST_ID);
  wxAuiPaneInfo hidden = aui_.GetPane(IDS_BOOKMARK_LIST_ID);
  hidden.Hide();
  if (hidden.IsOk()) aui_.GetPane(IDS_BOOKMARK_LIST_ID).SafeSet(hidden);
  LoadPaneInfo(IDS_BOOKMARK_LIST_ID);
  bookmarkListPane_->LoadListCtrl(false);
  aui_.Update();
}

void qmMain::SyncBookmark(const qmViewPaneLocation& location, long long line) {
  if (IsPaneShown(IDS_BOOKMARK_LIST_ID) && bookmarkHighlight_) bookmarkHighlight_->HighlightBMKLine(location, line);
}

bool qmMain::IsShownFunctionListWindow() { return IsPaneShown(IDS_FUNCTION_LIST_ID) && functionListPane_; }

void qmMain::RefreshFunctionList() {
  if (IsShownFunctionListWindow()) functionListPane_->RefreshFunctionList();
}
