// Opening, creating, reverting and closing the editor's document.
#include "qmDocument.h"

#include <unistd.h>

#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/process.h>

#include "AuiMDIChildFrame.h"
#include "Backup.h"
#include "qmDocManager.h"
#include "korFileIO.h"
#include "korHelpers.h"
#include "qmConfig.h"
#include "qmEventTypes.h"
#include "qmLangSyntax.h"
#include "qmSpell.h"
#include "qmView.h"
#include "qmWorkingCopy.h"

wxIMPLEMENT_DYNAMIC_CLASS(qmDocument, wxDocument);

const wchar_t* const qmDocument::kReloadQuestion = L"Reload file and lose changes?";
const wchar_t* const qmDocument::kFileModifiedCaption = L"File is modified!";
const wchar_t* const qmDocument::kDecryptQuestion = L" is an encrypted file. Do you wish to decrypt it?";

namespace {

qmMainWindowLink* g_main = nullptr;
qmDocumentPrompter* g_prompter = nullptr;

}  // namespace

void qmSetDocumentLinks(qmMainWindowLink* main, qmDocumentPrompter* prompter) {
  g_main = main;
  g_prompter = prompter;
}

qmDocumentPrompter* qmDocumentPrompterOverride() { return g_prompter; }

qmMainWindowLink& qmDocumentMainWindow() {
  static qmMainWindowLink none;
  return g_main ? *g_main : none;
}

qmDocument::qmDocument() {
  qmConfig* config = qmConfig::Instance();
  encoding = nextOpenEncoding = config->defaultFileEncoding;
  eolType = static_cast<qmFileEOL>(config->defaultEOL);
  tempCopy = true;  // a new document works on a private file
  ClearUndo(true);
  Bind(qmEVT_SAVEFILE, &qmDocument::OnSaveDeferred, this);
  Bind(qmEVT_BACKUPFAILED, &qmDocument::BackupFailed, this);
}

qmDocument::~qmDocument() { Backup::ReceiverGone(this); }

std::list<qmDocumentView*> qmDocument::GetQMViews() const {
  std::list<qmDocumentView*> views;
  for (wxList::compatibility_iterator node = GetViews().GetFirst(); node; node = node->GetNext())
    if (auto* view = dynamic_cast<qmDocumentView*>(static_cast<wxView*>(node->GetData()))) views.push_back(view);
  return views;
}

std::list<qmViewPaneLocation> qmDocument::GetViewPaneLocations(const qmViewPaneLocation& except) const {
  std::list<qmViewPaneLocation> out;
  for (qmDocumentView* view : GetQMViews())
    for (unsigned pane : view->GetPaneIds()) {
      const qmViewPaneLocation where(&view->Panes(), pane);
      if (except.GetView() && where == except) continue;
      out.push_back(where);
    }
  return out;
}

qmDocumentView* qmDocument::GetFirstQMView() const {
  for (qmDocumentView* view : GetQMViews())
    if (!view->GetPaneIds().empty()) return view;
  return nullptr;
}

qmUndoView* qmDocument::FirstView() {
  qmDocumentView* view = GetFirstQMView();
  return view ? &view->UndoView() : nullptr;
}

bool qmDocument::AnySelectionActive() {
  for (qmViewPaneLocation& where : GetViewPaneLocations(qmViewPaneLocation()))
    if (where.IsSelectionActive()) return true;
  return false;
}

void qmDocument::UpdateFoldableLinesInPanes() {
  for (qmViewPaneLocation& where : GetViewPaneLocations(qmViewPaneLocation())) where.UpdateFoldableLines();
}

void qmDocument::ReloadFileStateAfterMultiReplace() { RescanLineTerminators(); }

bool qmDocument::Close() {
  // A sort run holds the document until it ends: it is cancelled first, never closed under it.
  if (sortProcess) {
    qmDocumentPrompts().ShowMessage(
        wxString::Format(_("%s is being sorted. Cancel the sort before closing it."), GetUserReadableName()),
        qmDocumentMainWindow().GetMainWindow());
    return false;
  }
  // An auto-save whose backup copy has not reported yet would be dropped with the document.
  if (backupMode == kWaitingForBackup) SettleSaveWaitingForBackup();
  if (GetViews().GetCount() <= 1) closing = true;
  return wxDocument::Close();
}

bool qmDocument::OnCreate(const wxString& path, long flags) {
  if (flags & 1) isNew = true;
  if (flags & 0x2000) createdNamed = true;
  return wxDocument::OnCreate(path, flags);
}

qmTempFileSettings qmDocument::TempFileSettings() {
  qmConfig* config = qmConfig::Instance();
  return {config->tempFileForEdit, config->noTempThreshold, config->dialogTempOnOff};
}

bool qmDocument::IsModified() const {
  if (wxDocument::IsModified()) return true;
  // Typing stays in the panes' controls until it is written to the working file: a document
  // with such edits is modified too, so that closing it asks before they are lost.
  // Asked for every command item on every idle pass: the views are walked in place.
  for (wxList::compatibility_iterator node = GetViews().GetFirst(); node; node = node->GetNext()) {
    // The editor's own views without the language's cross-cast, which compares type names.
    wxView* any = static_cast<wxView*>(node->GetData());
    qmDocumentView* view = nullptr;
    if (qmView* own = wxDynamicCast(any, qmView)) view = own;
    else view = dynamic_cast<qmDocumentView*>(any);
    if (!view) continue;
    for (unsigned pane : view->GetPaneIds())
      if (view->Panes().IsModifiedECOnPane(pane)) return true;
  }
  return false;
}

void qmDocument::Modify(bool m) {
  modified = m;
  if (m == wxDocument::IsModified()) return;
  wxDocument::Modify(m);
  UpdateFrameTitlesInViews();
}

wxString qmDocument::GetTitleNameOnly() const {
  if (remote && netManager && !GetTitle().empty()) {
    wxString folder, name;
    netManager->SplitPath(remoteAccount, remotePath, folder, name);
    return name;
  }
  return qmTitleNameOnly(GetTitle(), remote);
}

void qmDocument::UpdateFrameTitlesInViews() {
  const wxString title = GetTitleNameOnly();
  for (qmDocumentView* view : GetQMViews()) view->UpdateViewFrameTitle(title);
}

void qmDocument::ShowNotificationInViews(const wxString& text1, const wxString& text2, const wxString& text3,
                                         const wxString& text4, int id, int buttons, int icon) {
  for (qmDocumentView* view : GetQMViews())
    if (!view->HasNotification()) view->ShowNotification(text1, text2, text3, text4, id, buttons, icon);
}

void qmDocument::ShowNotificationInViews(const wxString& text1, const wxString& text2, int id, int buttons,
                                         int icon) {
  ShowNotificationInViews(text1, text2, wxString(), wxString(), id, buttons, icon);
}

void qmDocument::HideNotificationsInViews() {
  for (qmDocumentView* view : GetQMViews()) view->HideNotification();
}

void qmDocument::LockForSort(qmSortProcessLink* process) {
  constexpr int kCancelOnly = 8, kInformation = 128;
  if (process && process->SortsAllOpenFiles())
    ShowNotificationInViews(_("All open files are locked for sorting."),
                            _("Canceling will stop sorting for all files."), kSortBarId, kCancelOnly, kInformation);
  else
    ShowNotificationInViews(_("The file, "), GetFilename(), _(", is locked for sorting."), wxString(), kSortBarId,
                            kCancelOnly, kInformation);
  LockReadOnly();
  sortProcess = process;
}

void qmDocument::UnlockForSort() {
  HideNotificationsInViews();
  UnlockReadOnly();
  sortProcess = nullptr;
}

void qmDocument::CancelSort() {
  if (!sortProcess || sortProcess->GetPid() <= 0) return;
  // The sort runs as the leader of its own process group: the whole group stops.
  wxProcess::Kill(int(sortProcess->GetPid()), wxSIGTERM, wxKILL_CHILDREN);
}

bool qmDocument::GroupedUndoSetting() const { return qmConfig::Instance()->groupedUndo; }
bool qmDocument::AllowLowAsciiSetting() const { return qmConfig::Instance()->allowLowAscii; }
bool qmDocument::ChangeReadOnlySetting() const { return qmConfig::Instance()->changeReadOnly; }
qmFileEOL qmDocument::DefaultEOLSetting() const {
  return static_cast<qmFileEOL>(qmConfig::Instance()->defaultEOL);
}

void qmDocument::ShowAllocError(const wxString& message) {
  qmDocumentPrompts().ShowMessage(message, qmDocumentMainWindow().GetMainWindow());
}

void qmDocument::TempFileOverride(unsigned long long size) {
  qmMainWindowLink& main = qmDocumentMainWindow();
  if (!qmLargeFilePromptDue(TempFileSettings(), size, main.m_noTempFilesUntilExit)) return;
  bool disable = false;
  if (qmDocumentPrompts().LargeFilePrompt(qmLargeFileSizeText(size), main.GetMainWindow(), disable))
    main.m_noTempFilesUntilExit = disable;
}

void qmDocument::DropWorkingFile() {
  file.Close();
}

bool qmDocument::SetupEditFile(const wxString& path, bool newFile) {
  qmMainWindowLink& main = qmDocumentMainWindow();
  const wxString folder = qmConfig::Instance()->TempPath(true);
  long long expected = -1;  // the file's size as looked at here, when it could be
  if (!newFile) {
    const wxULongLong size = wxFileName::GetSize(path);
    const unsigned long long bytes = size == wxInvalidSize ? 0 : size.GetValue();
    if (size != wxInvalidSize) expected = static_cast<long long>(bytes);
    TempFileOverride(bytes);
    switch (qmDecideWorkingCopy(TempFileSettings(), bytes, main.m_noTempFilesUntilExit)) {
      case qmWorkingCopy::Copy: tempCopy = true; break;
      case qmWorkingCopy::InPlace: tempCopy = false; break;
      case qmWorkingCopy::Ask:
        tempCopy = qmDocumentPrompts().AskYesNo(wxGetTranslation(kTempFileQuestion),
                                                wxGetTranslation(kTempFileQuestionCaption), wxICON_QUESTION,
                                                main.GetMainWindow()) != wxYES;
        break;
    }
  }
  DropWorkingFile();
  wxString work;
  if (newFile) {
    std::string made;
    const int fd = qmWorkingCopyJob::CreateUniqueFile(folder, path, made);
    if (fd < 0) return false;
    ::close(fd);
    work = wxString(made.c_str(), *wxConvFileName);
    SetFileAttribute(work, 1);
  } else {
    if (!HasFileWriteAccess(path)) readOnly = lastReadOnlySetting = true;
    if (!HasFileReadAccess(path)) noReadLocked = true;
    if (tempCopy) {
      qmWorkingCopyJob job(path, folder);
      job.SetExpectedSize(expected);
      if (!qmDocumentPrompts().CopyWithProgress(job, main.GetMainWindow())) return false;
      work = job.CopyPath();
      SetFileAttribute(work, 1);
      lastReadOnlySetting = !HasFileWriteAccess(path);
    } else {
      work = path;
    }
    diskFileName = path;
    RecordDiskFileState();
  }
  pathName = work;
  if (!ReopenWorkingFile()) {
    pathName.clear();
    return false;
  }
  return true;
}

bool qmDocument::DoOpenDocument(const wxString& path) {
  if (!SetupEditFile(path, false)) return false;
  SettleFileState(openEncoding, qmConfig::Instance()->defaultOpenFileEncoding, openInHex);
  if (openReadOnly) readOnly = true;
  return true;
}

bool qmDocument::OnOpenDocument(const wxString& path) {
  wxFileName name(path);
  // The name is taken as it stands: a file may be named "$HOME.txt" or "~notes".
  name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
  wxString full = name.GetFullPath();
  qmMainWindowLink& main = qmDocumentMainWindow();
  // The plaintext lies under the name the encrypted file's trailer gives, which is the name
  // without ".qmnc" unless the encrypted file was renamed: the file the decryption names is
  // opened, never an unrelated file that happens to carry the shortened name.
  wxString decrypted;
  if (name.GetExt() == "qmnc" &&
      qmDocumentPrompts().AskYesNo(full + wxGetTranslation(kDecryptQuestion), "Quillmark", wxICON_WARNING,
                                   main.GetMainWindow()) == wxYES &&
      main.DecryptFile(full, decrypted) && !decrypted.empty() && wxFileName::FileExists(decrypted)) {
    full = decrypted;
  }
  SetSyntaxFileType(qmLangSyntax::GetSyntaxFileType(full));
  if (!OnSaveModified()) return false;
  if (!DoOpenDocument(full)) return false;
  SetFilename(full, true);
  SetDiskFileName(full);
  Modify(false);
  SetDocumentSaved(true);
  SetTitle(full);
  UpdateFrameTitlesInViews();
  qmConfig* config = qmConfig::Instance();
  if (!config->macroLoadOSFile.empty())
    main.RunMacro(config->macroLoadOSFile, config->macroLoadOSExOpen, config->macroLoadOSNameOpen);
  main.AddFuncOpenFile(full);
  main.SetLastOpenedFile(full);
  StartContentParser();
  return true;
}

void qmDocument::StartContentParser() {
  qmMainWindowLink& main = qmDocumentMainWindow();
  const long long length = file.IsOpened() ? file.NonCachedLength() : -1;
  // The file was just opened, reloaded or rewritten whole: the analysis reads it from the disk,
  // where the panes' segments came from.
  if (!GetQMViews().empty() && length < ParseFileThreshold()) {
    main.InitiateCFAnalysis(*this, false);
    return;
  }
  lineIndex.ClearLineInfo();
  main.ParseFile(*this);
  main.InitiateCFAnalysis(*this, false);
}

int qmDocument::ParseFileThreshold() const { return IsSyntaxHighlighted() ? 1000000 : 410000; }

bool qmDocument::ReplaceTempFile(const wxString& path) {
  const wxString previous = pathName;
  pathName = path;
  if (ReopenWorkingFile()) return true;
  pathName = previous;
  ReopenWorkingFile();
  return false;
}

bool qmDocument::OnNewDocument(qmFileEncoding e, qmFileEOL eol, long flags) {
  encoding = e;
  eolType = eol;
  if (flags & 0x2000) createdNamed = true;
  return OnNewDocument();
}

bool qmDocument::OnNewDocument() {
  if (!OnSaveModified() || !OnCloseDocument()) return false;
  DeleteContents();
  Modify(false);
  SetDocumentSaved(false);
  const wxString name = GetDocumentManager() ? GetDocumentManager()->MakeNewDocumentName() : wxString("Edit1");
  if (!SetupEditFile(name, true)) return false;
  // Typed line breaks take the document's terminator.
  SetEOLType(eolType);
  SetTitle(name);
  SetFilename(name, true);
  SetSyntaxFileType(qmLangSyntax::LangToFileType(qmConfig::Instance()->newFileSyntax));
  file.SetEncoding(encoding);
  UpdateFrameTitlesInViews();
  readOnly = false;
  isNew = true;
  // The first untitled document of the run: the manager, made once per run, counts them.
  if (auto* manager = dynamic_cast<qmDocManager*>(GetDocumentManager())) {
    firstNew = manager->NoteUntitledDocument();
  } else {
    static bool untitledBefore = false;
    firstNew = !untitledBefore;
    untitledBefore = true;
  }
  return true;
}

void qmDocument::NameNewDocument(const wxString& path) {
  SetTitle(path);
  SetFilename(path, true);
  UpdateFrameTitlesInViews();
  isNew = false;
  namedNew = true;
}

bool qmDocument::OnCloseDocument() {
  if (!isNew && !GetFilename().empty() && file.IsOpened()) SaveFileState(GetFilename());
  if (!wxDocument::OnCloseDocument()) return false;
  // The spell checker forgets the document's context and its ignore list.
  if (file.IsOpened() && spellTag != 0)
    if (qmSpell* spell = qmView::FrameLink().SpellChecker()) spell->CloseFile(spellTag);
  if (file.IsOpened()) DropWorkingFile();
  // A remote revert downloads over the working file, which must outlive this close.
  if (tempCopy && !remoteReloadPending && !pathName.empty() && wxFileName::FileExists(pathName))
    kor::RemoveName(std::string(pathName.fn_str()));  // a large copy's storage is given back aside
  if (tempCopy && !remoteReloadPending) pathName.clear();
  return true;
}

bool qmDocument::Revert() {
  if (isNew) return false;
  // One revert at a time: while the file is being fetched again, another Revert neither asks
  // nor fetches it once more; the download under way completes the revert.
  if (remote && remoteReloadPending) return false;
  wxWindow* parent = qmDocumentMainWindow().GetMainWindow();
  if (IsModified() && qmDocumentPrompts().AskYesNo(wxGetTranslation(kReloadQuestion),
                                                   wxGetTranslation(kFileModifiedCaption), wxICON_QUESTION,
                                                   parent) != wxYES)
    return false;
  if (remote) {
    remoteReloadPending = true;
    remoteReloadRequest = kor::GenerateUUID();
    // A download that cannot be queued (no network, the account gone, the request refused)
    // leaves the document as it is, and the user is told.
    if (!netManager || !netManager->OpenFile(pathName, remotePath, remoteAccount, remoteReloadRequest)) {
      EndRemoteReload();
      qmDocumentMainWindow().ReportUnfetchedRemoteFile(remoteAccount, remotePath, wxString());
    }
    return false;  // RemoteRevert completes it
  }
  Modify(false);
  OnCloseDocument();
  if (!DoOpenDocument(GetFilename())) return false;
  ClearUndo(true);
  UpdateAllViews();
  StartContentParser();
  return true;
}

void qmDocument::RemoteRevert() {
  Modify(false);
  // The download replaces the text: typing still held in the panes is dropped, never written
  // over the new file.
  for (qmViewPaneLocation& pane : GetViewPaneLocations(qmViewPaneLocation())) pane.SetModifyEC(false);
  OnCloseDocument();
  // The download replaced the working file itself: it is read again where it is.
  if (ReopenWorkingFile()) {
    SettleFileState(openEncoding, qmConfig::Instance()->defaultOpenFileEncoding, openInHex);
    ClearUndo(true);
  }
  UpdateAllViews();
  StartContentParser();
  EndRemoteReload();
}

void qmDocument::SetRemoteFile(qmRemoteFiles* manager, const wxString& account, const wxString& path,
                               const wxString& name) {
  netManager = manager;
  remote = true;
  remoteAccount = account;
  remotePath = path;
  remoteName = name;
}

void qmDocument::ReloadFile(bool keepPosition, bool activate) {
  qmMainWindowLink& main = qmDocumentMainWindow();
  if (!main.GetMainWindow()) return;
  UpdateFile();
  main.RefreshFunctionList();
  if (!Revert()) return;
  ClearUndo(true);
  for (qmViewPaneLocation& pane : GetViewPaneLocations(qmViewPaneLocation())) {
    const long long line = pane.GetLineNumber(), column = pane.GetColumnNumber();
    pane.ReleaseAutoColumnMode();
    pane.ReleaseFindTargets(true);
    if (keepPosition) pane.GoToLineCol(line, column, true, false, true);
    pane.ReloadView(keepPosition, 0);
  }
  if (activate)
    if (qmDocumentView* view = GetFirstQMView())
      if (auto* frame = dynamic_cast<wxView*>(view) ? dynamic_cast<wxView*>(view)->GetFrame() : nullptr) {
        // A document tab comes forward by becoming the current tab.
        if (auto* tab = wxDynamicCast(frame, kor::AuiMDIChildFrame))
          tab->Activate();
        else
          frame->Raise();
      }
  main.InitiateCFAnalysis(*this, false);
}
