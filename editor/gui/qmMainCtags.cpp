// Tag files made by running ctags over the open project's files, or over the active file when
// no project is open. The run is started and not waited for; its end is written to the output
// window.
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <vector>

#include "OutputRecords.h"
#include "SimpleLogger.h"
#include "dlgTagOpt.h"
#include "korChildProcess.h"
#include "qmConfig.h"
#include "qmCtagsRun.h"
#include "qmCtagsThread.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmEventRecords.h"
#include "qmMain.h"
#include "qmMainProjectParts.h"
#include "qmMessageBox.h"
#include "qmProject.h"
#include "qmView.h"

// Settles a tag file path, an input list and a command line, then starts ctags as a child process
// and returns while it works. CreateCtagFile drives the sequence: ProjectTagFile supplies the
// folder and files, CreateTagsFileList writes them to a temporary list, and the exit status comes
// back later through CtagsRunEnded. Each started run raises runningTagRuns_, and TagRunEnded
// lowers it again. FindCtagSymbol goes the other way and hands an existing tag file to a lookup
// thread.
#define QM_LOG SimpleLogger(__FILE__, __LINE__, true)

namespace {
// The end of one ctags run, reported to the window that started it when it is still there.
void CtagsRunEnded(const wxWeakRef<qmMain>& window, const wxString& tagPath, int status) {
  // A run can outlive the window. The weak reference is then null, and the end of the run is
  // neither reported nor counted.
  if (qmMain* frame = window.get()) {
    const wxString text = status == 0 ? wxString::Format(_("Tag file created: %s"), tagPath)
                                      : wxString::Format(_("ctags ended with exit code %d: %s"), status, tagPath);
    PostOutput(frame, text, wxString(), 0, 0, 0, qmOUT_WINDOW);
    frame->TagRunEnded();
  }
}

// Each argument becomes one element in the file name encoding, so a path with spaces is not split
// here.
std::vector<std::string> CtagsArgv(const wxArrayString& args) {
  std::vector<std::string> argv;
  for (const wxString& arg : args) argv.emplace_back(arg.fn_str());
  return argv;
}

}  // namespace

// Also stores the path in the configuration, so a later CreateCtagFile finds ctagFilePath filled
// and treats it like a path the user set.
bool qmMain::GetDefaultTagFile(wxString& path) {
  path = qmConfig::Instance()->ConfigPath(true) + "tags.lst";
  qmConfig::Instance()->ctagFilePath = path;
  return true;
}

// Returns false and leaves `path` alone when no project is open or the project names no tag file.
// A relative name is taken from the project folder: "tags" in /home/p gives /home/p/tags.
bool qmMain::GetProjectTagFile(wxString& path) {
  if (!IsProjectOpen()) return false;
  const wxString own = project_->GetFile(qmProject::GF_TAGFILE);
  if (own.empty()) return false;
  wxFileName name(own);
  if (!name.IsAbsolute()) name.MakeAbsolute(project_->GetProjectDirectory(nullptr));
  path = name.GetFullPath();
  return true;
}

// Yields the project's folder and its files; a null `project` means the window's own. An empty
// `dir` is the sign for "no project" that CreateTagsFileList relies on.
bool qmMain::ProjectTagFile(wxString& dir, wxArrayString& files, qmProject* project) {
  qmProject* p = project ? project : project_;
  if (!p || !p->IsOpen()) {
    dir.clear();
    return false;
  }
  dir = p->GetProjectDirectory(nullptr);
  files = qmCtagsProjectFiles(*p, dir);
  return true;
}

bool qmMain::CreateTagsFileList(const wxString& dir, const wxArrayString& files, const wxString& listPath) {
  wxArrayString lines;
  if (!dir.empty()) {
    // The folder decides, not the file count: an open project without files gives an empty list
    // and does not fall back to the active document.
    lines = files;
  } else if (auto* manager = GetDocManager()) {
    if (wxDocument* doc = manager->GetCurrentDocument())
      if (!doc->GetFilename().empty()) lines.Add(wxFileName(doc->GetFilename()).GetAbsolutePath());
  }
  wxArrayString skipped;
  const bool written = qmCtagsWriteList(listPath, lines, &skipped);
  for (const wxString& path : skipped) QM_LOG("Left out of the tag list (no single-line form): %s", path.utf8_str().data());
  return written;
}

// True means that ctags was started, not that the tag file exists yet. `automatic` marks a run
// made without a user command: it is limited in where it may write and does not search for the
// ctags program.
bool qmMain::CreateCtagFile(qmProject* project, bool automatic) {
  qmConfig* config = qmConfig::Instance();
  wxString tagPath = config->ctagFilePath;
  wxString command = config->ctagExePath;
  wxString templ = config->ctagParameter;

  qmProject* p = project ? project : project_;
  const bool projectOpen = p && p->IsOpen();
  const wxString projectDir = projectOpen ? p->GetProjectDirectory(nullptr) : wxString();
  // The project's own tag file wins over the configured one. tagFile_ is set before the checks
  // below, so it keeps the new path even if the run is refused.
  if (projectOpen) {
    wxString own = p->GetFile(qmProject::GF_TAGFILE);
    if (!own.empty()) {
      wxFileName name(own);
      if (!name.IsAbsolute()) name.MakeAbsolute(projectDir);
      own = name.GetFullPath();
      tagFile_ = own;
      tagPath = own;
    }
  }
  bool defaultPath = false;
  if (tagPath.empty()) {
    GetDefaultTagFile(tagPath);
    defaultPath = true;
    // The editor's own folder, where the default tag file goes, may not have been made yet.
    const wxString folder = wxFileName(tagPath).GetPath();
    if (!wxFileName::DirExists(folder)) wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  }
  // A run nobody asked for writes only where the project or the editor keeps its own files.
  if (automatic && !qmPathInsideFolder(tagPath, projectDir) && !qmPathInsideFolder(tagPath, config->ConfigPath(false))) {
    QM_LOG("Tag file not made on opening the project: %s lies outside the project folder and the configuration folder.",
           tagPath.utf8_str().data());
    return false;
  }

  wxString tempFolder = config->TempPath(false);
  // The temporary file can only be created in a folder that exists, hence the system folder as the
  // second choice.
  if (tempFolder.empty() || !wxFileName::DirExists(tempFolder)) tempFolder = wxFileName::GetTempDir();
  // This creates the file under a unique name, so two runs at once do not share a list. The result
  // is empty on failure.
  const wxString listPath = wxFileName::CreateTempFileName(tempFolder + wxFILE_SEP_PATH + "ctags");
  wxString dir;
  wxArrayString files;
  // The return value is not needed: without an open project `dir` stays empty, and that alone
  // selects the active document.
  ProjectTagFile(dir, files, p);
  if (listPath.empty() || !CreateTagsFileList(dir, files, listPath)) QM_LOG("Unable to write the tag list file %s", listPath.utf8_str().data());

  if (!defaultPath) {
    const wxFileName name(tagPath);
    if (name.FileExists() && !name.IsFileWritable()) {
      ProjectParts().ShowMessage(_("Unable to create tag file. File is not writable."), "Quillmark", wxOK | wxICON_WARNING);
      return false;
    }
    const wxString folder = name.GetPath();
    // The folder is tested apart from the file because a tag file that does not exist yet has to
    // be created in it. A bare file name has no folder part to test.
    if (!folder.empty() && wxFileName::DirExists(folder) && !wxFileName::IsDirWritable(folder)) {
      ProjectParts().ShowMessage(_("Unable to create tag file. Directory is not writable."), "Quillmark",
                                 wxOK | wxICON_WARNING);
      return false;
    }
  }

  if (command.empty()) {
    // Only a run the user asked for probes for the program. What it finds is quoted and stored, so
    // later runs skip the probe.
    const wxString found = automatic ? wxString() : qmCtagsProbe();
    if (found.empty()) {
      ProjectParts().ShowMessage(_("Unable to find exuberant-ctags application."), "Quillmark", wxOK | wxICON_WARNING);
      config->ctagExePath.clear();
      return false;
    }
    command = qmCtagsQuoteCommand(found);
    config->ctagExePath = command;
  }
  if (templ.empty()) {
    templ = qmCtagsDefaultTemplate;
    config->ctagParameter = templ;
  }

  const wxArrayString args = qmCtagsArguments(command, templ, listPath, tagPath);
  kor::ChildOptions options;
  if (!projectDir.empty() && wxFileName::DirExists(projectDir)) options.cwd = std::string(projectDir.fn_str());
  // An empty argument list is turned into pid -1 and so ends in the same message as a failed
  // start.
  const pid_t pid = args.empty() ? -1 : kor::SpawnChild(CtagsArgv(args), options);
  if (pid <= 0) {
    ProjectParts().ShowMessage(_("Unable to execute Ctag"), "Quillmark", wxOK | wxICON_ERROR);
    return false;
  }
  const wxWeakRef<qmMain> window(this);
  // The callback holds its own copy of tagPath and only a weak reference to the window, since it
  // runs after this method has returned.
  kor::ChildWatch::Start(pid, [window, tagPath](int status) { CtagsRunEnded(window, tagPath, status); });
  ++runningTagRuns_;
  QM_LOG("Started ctags (pid %ld) for %s", long(pid), tagPath.utf8_str().data());
  return true;
}

void qmMain::FindCtagSymbol(const wxString& symbol) {
  wxString tagFile;
  if (!GetProjectTagFile(tagFile)) GetDefaultTagFile(tagFile);
  if (!wxFileName::FileExists(tagFile)) {
    qmMessageBox(_("CTAG File does not exist,check CTAG Options"), "Quillmark", wxOK | wxICON_WARNING);
    return;
  }
  auto* thread = new qmCtagsThread(tagFile, this, symbol);
  // A tag found by its pattern: where the view stood goes into the navigation history first.
  const wxWeakRef<qmMain> window(this);
  // The hook is set before Run, so the thread cannot reach a match without it. It looks the window
  // up again because the window may be gone by then.
  thread->SetBeforeOpen([window] {
    qmMain* frame = window.get();
    auto* manager = frame ? frame->GetDocManager() : nullptr;
    if (auto* view = manager ? dynamic_cast<qmView*>(manager->GetCurrentView()) : nullptr)
      frame->AddHistory(view, view->Core().Data(view->Core().ActivePane()).caretPos, true, false, 3, false);
  });
  // A thread that failed to start has to be deleted here. After a successful Run the pointer is
  // not touched again.
  if (thread->Run() != wxTHREAD_NO_ERROR) {
    delete thread;
    qmMessageBox(_("Can't start thread!"), "Quillmark", wxOK | wxICON_ERROR);
  }
}

void qmMain::OnCtagOption(wxCommandEvent&) {
  dlgTagOpt dialog(this, 10424, _("Tag File Options"), wxDefaultPosition, wxSize(400, 300),
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
  dialog.ShowModal();
}

void qmMain::OnCreateCtagFile(wxCommandEvent&) { CreateCtagFile(nullptr, false); }

void qmMain::TagRunEnded() {
  // The test keeps the count from dropping below zero.
  if (runningTagRuns_ > 0) --runningTagRuns_;
}
