// The compare command: the main window gathers the paths to propose, opens the compare launch
// dialog, and on its answer prepares the paths (working copies, highlighted text, remote files)
// and starts the compare program with an argument vector. Each step arrives as a queued event.
#include <wx/docview.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <unistd.h>

#include "SimpleLogger.h"
#include "korChildProcess.h"
#include "korCommandEvent.h"
#include "qmCompareLaunch.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmEventRecords.h"
#include "qmEventTypes.h"
#include "qmMDIChildFrame.h"
#include "qmMDIFrameView.h"
#include "qmMain.h"
#include "qmRemoteFileText.h"
#include "qmView.h"

#define QM_COMPARE_LOG SimpleLogger(__FILE__, __LINE__, true)

namespace {

constexpr int kCompareDialogId = 10105;
constexpr int kCompareActionCompare = 10003;

// The file test comes first because X_OK also succeeds on a folder that may be searched, and
// FileExists is false for folders.
bool CompareLaunchRunnable(const wxString& path) {
  return wxFileName::FileExists(path) && access(path.fn_str(), X_OK) == 0;
}

// The configured compare program, else the companion one beside the editor or on the PATH.
qmCompareProgram CompareLaunchProgram() {
  const wxString searchPath = wxGetenv("PATH") ? wxString(wxGetenv("PATH")) : wxString();
  return qmFindCompareProgram(qmConfig::Instance()->compareTWxProLocation,
                              wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath(), searchPath,
                              CompareLaunchRunnable);
}

// The editor document open under a path (by its file name or its working file; a remote one
// also by its "account|path" text).
qmDocument* CompareLaunchDocument(qmDocManager* manager, const wxString& path) {
  return manager ? dynamic_cast<qmDocument*>(manager->GetDocumentByPath(path, 3)) : nullptr;
}

}  // namespace

long qmStartProgramAsync(const std::vector<wxString>& argv) {
  std::vector<std::string> list;
  // Each argument stays an element of its own, in the file system's encoding, so a path with
  // spaces needs no quoting.
  for (const wxString& arg : argv) list.emplace_back(arg.fn_str());
  // A program that is not there or cannot be run is a failed start.
  const pid_t pid = kor::StartAndReap(list);
  return pid > 0 ? pid : 0;
}

void qmMain::OnCompareFile(wxCommandEvent& event) {
  (void)event;
  OnCompareFileFolders();
}

void qmMain::OnCompareFileFolders() {
  qmDocManager* manager = GetDocManager();
  wxString currentName;
  bool haveCurrent = false;
  if (manager)
    if (auto* current = dynamic_cast<qmDocument*>(manager->GetCurrentDocument())) {
      // A remote document is named by its account and remote path, never by a local name.
      currentName = GetRemoteFriendlyFileName(current);
      haveCurrent = true;
    }
  std::vector<wxString> frameNames;
  const ActiveFrames& frames = GetLastActiveFrames();
  // Walked from the back, so the frames at the end of the list are proposed first. A frame without
  // a view or an editor document drops out through the chain of null tests.
  for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
    auto* frame = dynamic_cast<qmMDIChildFrame*>(*it);
    qmMDIFrameView* frameView = frame ? frame->GetView() : nullptr;
    wxView* view = frameView ? frameView->GetWxView() : nullptr;
    if (auto* doc = view ? dynamic_cast<qmDocument*>(view->GetDocument()) : nullptr)
      frameNames.push_back(GetRemoteFriendlyFileName(doc));
  }
  // A null pointer says that there is no current document, which an empty name could not express
  // clearly.
  const std::vector<wxString> paths = qmGatherComparePaths(
      haveCurrent ? &currentName : nullptr, frameNames, [](const wxString& p) { return wxFileName::FileExists(p); });
  auto* record = new COMPAREFILEFOLDER_EVENT;
  record->folders = false;
  // The record has three path slots: further paths are dropped, and with fewer the remaining slots
  // are left as constructed.
  for (size_t i = 0; i < paths.size() && i < 3; ++i) record->paths[i] = paths[i];
  // The event is only queued here, so the current view is activated before CompareEvent opens the
  // dialog.
  qmQueueRecordEvent(GetEventHandler(), qmEVT_COMPAREFILEFOLDER, -1, record);
  ActivateCurrentView();
}

void qmMain::CompareEvent(kor::korCommandEvent& event) {
  const COMPAREFILEFOLDER_EVENT* record = qmEventRecord<COMPAREFILEFOLDER_EVENT>(event);
  if (!record) return;
  // The record says "folders" while the dialog call takes "files", hence the negation: the compare
  // command queues folders = false, which arrives as files = true.
  InvokeCompareFileFolderDialog(!record->folders, record->paths[0], record->paths[1], record->paths[2]);
}

void qmMain::InvokeCompareFileFolderDialog(bool files, wxString first, wxString second, wxString third) {
  const qmCompareProgram program = CompareLaunchProgram();
  // A dialog still open goes first, so that the dialog that answers is always the one held.
  compareDialog_.reset();
  if (!appParts_) {
    QM_COMPARE_LOG << "No compare dialog is available." << std::endl;
    return;
  }
  qmDialogPlacement placement;
  placement.id = kCompareDialogId;
  placement.title = _("Compare Files/Folders");
  placement.style = wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL;
  compareDialog_ = appParts_->MakeCompareDialog(this, program.kind, placement);
  // The default qmMainAppParts makes no dialog and returns null; the command then ends without
  // opening anything.
  if (!compareDialog_) return;
  // The companion program compares two files: it is never offered a third.
  if (program.kind == 2) third.clear();
  compareDialog_->SetPaths(first, second, third);
  compareDialog_->SetFiles(files);
  compareDialog_->LoadSaveSetting();
  compareDialog_->ShowModeless();
}

void qmMain::CompareActionEvent(kor::korCommandEvent& event) {
  // An answer that arrives when no dialog is held, such as a second one queued before the first
  // was handled, is dropped.
  if (!compareDialog_) return;
  if (event.GetId() == kCompareActionCompare)
    if (const COMPAREFILEFOLDER_ACTION_EVENT* record = qmEventRecord<COMPAREFILEFOLDER_ACTION_EVENT>(event)) {
      const qmCompareChoice c = qmCompareChoiceFromOptions(record->options);
      // The result is not looked at: the dialog closes below whether the compare started, failed
      // or was given up, just as it does for Cancel.
      CallCompareFilesFolders(record->paths[0], record->paths[1], record->paths[2], c.folders, c.threeWay,
                              c.workingCopy, c.highlighted, c.ignoreCase, c.ignoreLineTerminators, c.ignoreSpaces,
                              c.ignoreBlankLines, c.recursive, c.binaryKind);
    }
  compareDialog_.reset();
}

int qmMain::CallCompareFilesFolders(wxString first, wxString second, wxString third, bool folders, bool threeWay,
                                    bool workingCopy, bool highlighted, bool ignoreCase, bool ignoreLineTerminators,
                                    bool ignoreSpaces, bool ignoreBlankLines, bool recursive, int binaryKind) {
  // A first path alone can be compared only with its own working copy; without that option nothing
  // is opened or started.
  if (!first.empty() && second.empty() && third.empty() && !workingCopy) return -1;
  if (workingCopy)
    if (qmDocument* doc = CompareLaunchDocument(GetDocManager(), first)) {
      // The document's working file takes the place of the second path, and the compare becomes
      // two-way whatever the dialog said. If the first path is not open in the editor, the paths
      // stay as passed.
      second = doc->GetWorkingFile().GetPath();
      third.clear();
      threeWay = false;
    }
  if (highlighted) {
    // Pointers to the parameters, because CreateHighlitedTextFile replaces each path in place with
    // its temporary file; the arguments built further down then name those files.
    std::vector<wxString*> paths{&first, &second};
    if (threeWay) paths.push_back(&third);
    for (wxString* path : paths)
      if (!CreateHighlitedTextFile(*path)) {
        qmDocumentPrompts().ShowNotice(_("In order to use the feature 'Compare highlited text', text must be "
                                         "highlighted in each file to be compared."),
                                       "Quillmark", wxOK | wxICON_ERROR, nullptr);
        return -1;
      }
  } else {
    OpenFileInEditor(first);
    // With a working copy the second path is the working file of the document just opened, so it
    // gets no tab of its own.
    if (!workingCopy) {
      OpenFileInEditor(second);
      if (threeWay) OpenFileInEditor(third);
    }
  }

  // Looked up again instead of being kept from the dialog's opening, so a program location changed
  // in the meantime counts.
  const qmCompareProgram program = CompareLaunchProgram();
  // The program can read local files only, so an "account|path" text is exchanged for the
  // document's working file. Highlighted text already lies in local temporary files by now.
  if (!folders)
    for (wxString* path : {&first, &second, &third})
      if (qmIsRemoteFileText(*path)) *path = CreateTempDirForFtpFile(*path);

  qmCompareChoice choice;
  choice.folders = folders;
  choice.threeWay = threeWay;
  choice.ignoreCase = ignoreCase;
  choice.ignoreSpaces = ignoreSpaces;
  choice.ignoreBlankLines = ignoreBlankLines;
  choice.ignoreLineTerminators = ignoreLineTerminators;
  choice.recursive = recursive;
  choice.binaryKind = binaryKind;
  const std::vector<wxString> argv = qmCompareArguments(program.path, choice, first, second, third);
  // An empty program path counts as a failed start without trying one. A starter set on the window
  // takes precedence over qmStartProgramAsync, and either reports failure as 0.
  const long pid = program.path.empty() ? 0 : (programStarter_ ? programStarter_(argv) : qmStartProgramAsync(argv));
  if (pid == 0)
    qmDocumentPrompts().ShowNotice(_("Unable to execute twx"), "Quillmark", wxOK | wxICON_ERROR, nullptr);
  // Also returned after a failed start, which the notice has reported; -1 is kept for a compare
  // given up before the program is looked up.
  return 0;
}

// Writes the selection of the document's first view to a temporary file and points `path` at it.
// On false `path` is unchanged: the document is not open, has no such view or no selection, or the
// file could not be written.
bool qmMain::CreateHighlitedTextFile(wxString& path) {
  qmDocument* doc = CompareLaunchDocument(GetDocManager(), path);
  auto* view = doc ? dynamic_cast<qmView*>(doc->GetFirstQMView()) : nullptr;
  if (!view) return false;
  const wxString text = view->GetSelText();
  if (text.empty()) return false;
  // mkstemp underneath: a fresh name, mode 0600, in this run's own folder.
  wxFFile file;
  // GetName drops the folder and the extension: for /home/a/notes.txt the prefix is the temporary
  // folder followed by "notes", to which a unique ending is added.
  const wxString prefix = qmConfig::Instance()->TempPath(true) + wxFileName(path).GetName();
  const wxString tempPath = wxFileName::CreateTempFileName(prefix, &file);
  if (tempPath.empty() || !file.IsOpened()) return false;
  const wxScopedCharBuffer bytes = text.utf8_str();
  // Close is part of the test because buffered bytes may fail to reach the disk only then; a file
  // that is not complete is removed instead of being compared.
  const bool written = file.Write(bytes.data(), bytes.length()) == bytes.length() && file.Close();
  if (!written) {
    wxRemoveFile(tempPath);
    return false;
  }
  path = tempPath;
  return true;
}

// Makes no folder and transfers nothing: it returns the working file of the open document. A path
// that is not open, or whose document has no working file, comes back unchanged.
wxString qmMain::CreateTempDirForFtpFile(wxString path) {
  if (qmDocument* doc = CompareLaunchDocument(GetDocManager(), path)) {
    const wxString working = doc->GetWorkingFile().GetPath();
    if (!working.empty()) return working;
  }
  return path;
}
