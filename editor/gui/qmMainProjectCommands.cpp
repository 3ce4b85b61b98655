// The Project menu's commands that open, close and reopen the window's project.
#include "commandid.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmMain.h"
#include "qmProject.h"

void qmMain::OnRecentProjectOpen(wxCommandEvent& event) {
  auto* manager = dynamic_cast<qmDocManager*>(GetDocManager());
  if (!manager) return;
  OpenProject(manager->GetProjectHistoryFile(event.GetId() - ID_PROJFILE_MRU_FILE1));
}

void qmMain::OnCloseProject(wxCommandEvent&) {
  if (!IsProjectOpen()) return;
  // The project reopens the files open now, in their layout, the next time it opens.
  project_->ResetOpenFileList();
  wxArrayString files;
  wxString perspective;
  GetOpenFilesAndPerspective(files, perspective);
  project_->SetOpenFiles(files, perspective);
  if (qmConfig::Instance()->alwaysCloseFiles)
    if (wxDocManager* manager = GetDocManager()) manager->CloseDocuments(false);
  CloseWindowProject();
  // The project's tools leave the tools menu.
  AddToolsToMenuModel();
  CreateMenuBar();
  SetTitle(static_cast<wxView*>(nullptr));
  ProjectParts().ShowBMKWin();
}

// Backing up and restoring a project are not offered from the main window: their menu items
// stay disabled and the commands do nothing.
void qmMain::OnProjectBackup(wxCommandEvent&) {}
void qmMain::OnProjectRestore(wxCommandEvent&) {}
