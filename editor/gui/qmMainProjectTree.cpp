// The main window's project pane: the project tree on the workspace's "Project" page, the parts
// through which the window's project code reaches it, and the Open Project command.
#include <unistd.h>

#include <wx/filename.h>
#include <wx/imaglist.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "qmConfig.h"
#include "qmDeferredControls.h"
#include "qmDocManager.h"
#include "qmMain.h"
#include "qmMainProjectParts.h"
#include "qmProject.h"
#include "qmProjectProbe.h"
#include "qmToolTip.h"
#include "qmTreeCtrl.h"

namespace {

// The project parts of a window that has its project pane; the tree is made when the parts first
// reach it (a project opened or closed), as the page's first show makes it.
class MainProjectTreeParts : public qmMainProjectParts {
 public:
  explicit MainProjectTreeParts(qmMain& frame) : frame_(frame) {}

  void RebuildProjectTree(qmProject* project, const wxString& name) override {
    qmTreeCtrl& tree = Tree();
    tree.m_project = project;
    tree.DeleteAllItems();
    tree.UpdateTree(name);
  }
  void ClearProjectTree() override {
    qmTreeCtrl& tree = Tree();
    tree.DeleteAllItems();
    tree.DeleteAllInstances();
    tree.m_project = nullptr;
  }
  bool ProjectTreeHitTest(const wxPoint& point, qmProjectTreeHit& hit) override {
    qmTreeCtrl& tree = Tree();
    int flags = 0;
    const wxTreeItemId item = tree.HitTest(point, flags);
    qmTreeItemData* record = tree.GetData(item);
    if (!record) return true;
    hit.hit = true;
    hit.onButton = (flags & wxTREE_HITTEST_ONITEMBUTTON) != 0;
    hit.fullPath = record->GetFullPath();
    hit.text = tree.GetItemText(item);
    hit.image = tree.GetItemImage(item);
    return true;
  }
  std::vector<wxBitmap> ProjectTreeImages() override {
    std::vector<wxBitmap> images;
    if (wxImageList* list = Tree().GetImageList())
      for (int i = 0; i < list->GetImageCount(); ++i) images.push_back(list->GetBitmap(i));
    return images;
  }
  wxWindow* ProjectTreeWindow() override { return &Tree(); }

 private:
  qmTreeCtrl& Tree() { return *frame_.GetProjectTree(); }
  qmMain& frame_;
};

}  // namespace

wxWindow* qmMain::CreateProjectTree(wxWindow* parent) {
  projectPane_ = new qmDeferredPane(parent, [this](wxWindow* pane) {
    projectTree_ = new qmTreeCtrl(0, pane, qmTREE_PROJECT,
                                  wxBORDER_NONE | wxTR_EDIT_LABELS | wxTR_MULTIPLE | wxTR_HAS_BUTTONS);
    projectTree_->AssignFileIconListWhenShown();
    projectTree_->Bind(wxEVT_MOTION, &qmMain::OnProjectViewMouseMotion, this);
    projectTree_->Bind(wxEVT_LEAVE_WINDOW, &qmMain::OnProjectViewMouseLeaveWindow, this);
    return projectTree_;
  });
  treeParts_ = std::make_unique<MainProjectTreeParts>(*this);
  return projectPane_;
}

qmTreeCtrl* qmMain::GetProjectTree() const {
  if (projectPane_) projectPane_->GetControl();
  return projectTree_;
}

void qmMain::HideProjectTip() {
  if (projectTip_) projectTip_->OnPrePopup();
}

void qmMain::OnProjectOpen(wxCommandEvent&) {
  qmConfig* config = qmConfig::Instance();
  wxString folder = config ? config->projectOpenLastPath : wxString();
  wxString path;
  for (;;) {
    path = qmOpenDialogsInUse().FileSelectorEx(_("Select a Project"), folder, wxString(), nullptr,
                                               "All files|*|Project files|*.prj", 1, nullptr, nullptr);
    if (path.empty()) break;
    folder = wxFileName(path).GetPath();
    if (::access(path.fn_str(), R_OK | W_OK) == 0) break;
    if (wxMessageBox(_("Project does not have read/write permissions for current user.\nPermission Denied. Retry?"),
                     "Permission Denied", wxYES_NO | wxICON_ERROR, nullptr) != wxYES) {
      path.clear();
      break;
    }
  }
  if (config && !folder.empty()) config->projectOpenLastPath = folder;
  if (!path.empty()) {
    // A file that does not read as a project is refused before the open project is given up.
    if (!qmProjectFileOpens(path))
      ProjectParts().ShowMessage(_("Invalid Project file."), _("File Error"), wxOK | wxICON_WARNING);
    else
      OpenProject(path);
  }
  ProjectParts().ShowBMKWin();
}
