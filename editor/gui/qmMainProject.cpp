// The main window's open project: the start-up reload, the project's word files and tools, the
// recent-projects history, project files arriving as ordinary files, and the project tree's
// tooltips.
#include <unistd.h>

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "SimpleLogger.h"
#include "ToolData.h"
#include "qmConfig.h"
#include "qmCtagsRun.h"
#include "qmDocManager.h"
#include "qmMain.h"
#include "qmMainProjectParts.h"
#include "qmProject.h"
#include "qmProjectFileList.h"
#include "qmToolTip.h"
#include "wxSetPath.h"

#define QM_LOG SimpleLogger(__FILE__, __LINE__, true)

namespace {
qmMainProjectParts& MainProjectDefaultParts() {
  static qmMainProjectParts parts;
  return parts;
}

// A relative path of the project resolves against the folder of the load under way.
wxString MainProjectResolved(const wxString& path) {
  if (path.empty()) return path;
  wxFileName name(path);
  if (!name.IsAbsolute()) name.MakeAbsolute(wxSetPath::Base());
  return name.GetFullPath();
}
}  // namespace

qmProjectTreeTip qmProjectTreeTipFor(const qmProjectTreeHit& hit, bool leftDown, const std::vector<wxBitmap>& images) {
  qmProjectTreeTip tip;
  if (!hit.hit || hit.onButton || leftDown) return tip;
  tip.text = hit.fullPath.empty() ? hit.text : hit.fullPath;
  if (!tip.text.empty() && hit.image >= 0 && hit.image < static_cast<int>(images.size())) tip.bitmap = images[hit.image];
  return tip;
}

void qmMainProjectParts::RestoreOpenFilesAndPerspective(qmMain& frame, const wxArrayString& files, const wxString&) {
  auto* manager = dynamic_cast<qmDocManager*>(frame.GetDocManager());
  if (!manager) return;
  for (const wxString& file : files)
    if (wxFileName::FileExists(file)) manager->CreateDocument(file, qmDocManager::kSilent);
}

void qmMainProjectParts::ShowMessage(const wxString& text, const wxString& caption, long style) {
  wxMessageBox(text, caption, style, nullptr);
}

void qmMain::SetProjectParts(qmMainProjectParts* parts) { projectParts_ = parts; }

qmMainProjectParts& qmMain::ProjectParts() {
  if (projectParts_) return *projectParts_;
  return treeParts_ ? *treeParts_ : MainProjectDefaultParts();
}

bool qmMain::IsProjectOpen() const { return project_ && project_->IsOpen(); }

bool qmMain::LoadProject() {
  const wxString path = qmConfig::Instance()->activeProject;
  if (path.empty()) return false;
  return LoadProjectFrom(path);
}

void qmMain::DropProject() {
  // The tree lets go of the project object before it is deleted.
  ProjectParts().ClearProjectTree();
  qmProject::DeleteInstance();
  project_ = nullptr;
  projectName_.clear();
}

bool qmMain::LoadProjectFrom(const wxString& path) {
  project_ = qmProject::GetInstance();
  if (project_->IsOpen()) project_->CloseProject(false);
  if (!project_->OpenProject(path.wc_str(), false)) {
    // The file objects stay attached when the file could be read but is no project.
    const bool readButNoProject = project_->GetSharedFile() != nullptr;
    DropProject();
    if (readButNoProject)
      ProjectParts().ShowMessage(_("Unable to open the Project file."), _("File Read Error"), wxOK | wxICON_WARNING);
    else
      ProjectParts().ShowMessage(_("Invalid Project file."), _("File Error"), wxOK | wxICON_WARNING);
    return false;
  }
  // Relative paths of the load resolve against the project folder; the process's working
  // directory stays as it is.
  wxSetPath folder(project_->GetProjectDirectory(nullptr).wc_str());
  const wxString fileName = wxFileName(path).GetFullName();
  const int dot = fileName.Find('.', true);
  projectName_ = dot == wxNOT_FOUND ? wxString() : fileName.Left(dot);
  if (!projectPathSource_) projectPathSource_ = [this] { return IsProjectOpen() ? project_->GetProjectFile() : wxString(); };

  ProjectParts().RebuildProjectTree(project_, projectName_);

  std::vector<ToolData*> tools;
  project_->GetPrjTools(tools);
  windowProjectTools_.clear();
  for (ToolData* tool : tools) {
    windowProjectTools_.push_back(*tool);
    delete tool;
  }
  SetToolLists(userTools_, &windowProjectTools_);
  ProjectParts().CreateProjTB(windowProjectTools_);
  CreateProjTB();

  LoadProjectWordFiles(project_->GetFile(qmProject::GF_WORDFILE));
  const bool restored = LoadFiles(project_);
  LoadTagFile(project_);
  CheckCreateProjectTagFile(project_);
  SetTitle(static_cast<wxView*>(nullptr));
  if (functionListPane_ && functionListPane_->IsShown()) functionListPane_->RefreshFunctionList();
  ProjectParts().ShowBMKWin();
  return restored;
}

bool qmMain::OpenProject(const wxString& path) {
  // An empty recent-projects place or a cancelled choice opens nothing and keeps the project.
  if (path.empty()) return false;
  if (IsProjectOpen()) {
    wxCommandEvent none;
    OnCloseProject(none);
  }
  LoadProjectFrom(path);
  if (!IsProjectOpen()) return false;
  if (auto* manager = dynamic_cast<qmDocManager*>(GetDocManager())) manager->AddProjectFileToHistory(path);
  return true;
}

void qmMain::CloseWindowProject() {
  if (!project_) return;
  if (project_->IsOpen()) project_->CloseProject(false);
  SetToolLists(userTools_, nullptr);
  // A window that is closing keeps its bars as they are.
  if (closed_)
    windowProjectTools_.clear();
  else
    DeleteProjectTools();
  DropProject();
}

bool qmMain::LoadFiles(qmProject* project) {
  if (!project || !project->IsOpen()) return false;
  wxArrayString files;
  wxString perspective;
  if (project->GetOpenFiles(files, perspective) <= 0 || files.empty()) return false;
  for (wxString& file : files) file = MainProjectResolved(file);
  ProjectParts().RestoreOpenFilesAndPerspective(*this, files, perspective);
  return true;
}

void qmMain::LoadTagFile(qmProject* project) {
  const wxString own = project && project->IsOpen() ? project->GetFile(qmProject::GF_TAGFILE) : wxString();
  tagFile_ = own.empty() ? qmConfig::Instance()->ctagFilePath : MainProjectResolved(own);
}

void qmMain::CheckCreateProjectTagFile(qmProject* project) {
  if (!project || tagFile_.empty() || !project->GetCTagFileCreate(false)) return;
  CreateCtagFile(project, true);
}

void qmMain::LoadProjectWordFiles(const wxString& dir) {
  const wxString folder = MainProjectResolved(dir);
  if (!folder.empty() && !wxFileName::DirExists(folder))
    ProjectParts().ShowMessage(wxGetTranslation(qmDocManager::kProjectWordFilesError) + folder, "Quillmark",
                               wxOK | wxICON_ERROR);
  else if (auto* manager = dynamic_cast<qmDocManager*>(GetDocManager()))
    manager->LoadProjectWordFiles(folder);
  // The language lists of the menus follow the loaded word files.
  CreateMenuBar();
}

void qmMain::LoadRecentProjectList() {
  auto* manager = dynamic_cast<qmDocManager*>(GetDocManager());
  // Read without making the list file: a first start has none.
  const wxString listPath = qmConfig::Instance()->ConfigPath(true) + "projects.lst";
  if (!manager || !wxFileName::FileExists(listPath)) return;
  // The list as the file holds it now.
  const qmProjectFileList list(listPath);
  for (const wxString& path : list.GetProjectList())
    if (wxFileName::FileExists(path)) manager->AddProjectFileToHistory(path);
}

bool qmMain::OpenIfProject(const wxString& path) {
  if (path.empty() || !qmFileLooksLikeProject(path)) return false;
  OpenProject(path);
  return true;
}

void qmMain::SetTitle(const wxString& title) {
  qmMDIParentFrame::SetTitle(title);
  if (::getuid() == 0 && title.Contains(_("Admin"))) {
    // Keeps an administrator's window over others where the window manager honours it.
    SetWindowStyleFlag(GetWindowStyleFlag() ^ wxSTAY_ON_TOP);
    SetWindowStyleFlag(GetWindowStyleFlag() ^ wxSTAY_ON_TOP);
  }
}

void qmMain::OnProjectViewMouseMotion(wxMouseEvent& event) {
  qmProjectTreeHit hit;
  if (wxWindow* tree = ProjectParts().ProjectTreeWindow()) {
    ProjectParts().ProjectTreeHitTest(event.GetPosition(), hit);
    const qmProjectTreeTip tip = qmProjectTreeTipFor(hit, event.LeftIsDown(), ProjectParts().ProjectTreeImages());
    if (!projectTip_) projectTip_ = std::make_unique<qmToolTipGeneric>();
    qmToolTipText text;
    text.title = tip.text;
    if (!tip.text.empty()) text.image = tip.bitmap;
    projectTip_->OnMouseMotionEvent(tree, event, text, 0);
  }
  event.Skip();
}

void qmMain::OnProjectViewMouseLeaveWindow(wxMouseEvent& event) {
  if (projectTip_) projectTip_->OnMouseLeaveWindow(event);
  event.Skip();
}
