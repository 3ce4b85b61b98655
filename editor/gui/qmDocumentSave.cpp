// Saving the editor's document: Save, Save As, the question before closing, versioned backups
// (at once on an explicit save, on the backup thread on an auto-save) and renaming. The working
// file is copied over the user's file through a new file beside it that is renamed into place,
// so a failed or cancelled save leaves the user's file as it was.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/utils.h>

#include "Backup.h"
#include "korHelpers.h"
#include "EncodingLookup.h"
#include "EvtData.h"
#include "FileUtilities.h"
#include "SimpleLogger.h"
#include "qmBackupName.h"
#include "qmConfig.h"
#include "qmDocument.h"
#include "qmLangSyntax.h"
#include "qmRemoteFileText.h"
#include "qmShutdownFiles.h"
#include "qmViewFileNotice.h"
#include "qmWordFileFolders.h"
#include "qmWorkingCopy.h"

#define QM_LOG SimpleLogger(__FILE__, __LINE__, true)

const wchar_t* const qmDocument::kBackupRetryQuestion = L"Error backing up file. Retry?";
const wchar_t* const qmDocument::kCouldNotWrite = L"Could not open file for write: ";
const wchar_t* const qmDocument::kSaveChangesQuestion = L"Do you want to save changes to document %s?";

namespace {

bool SaveTargetExists(const wxString& path) {
  struct stat st {};
  return ::stat(kor::PathBytes(path).c_str(), &st) == 0;
}

}  // namespace

void qmDocument::ClearSaveFlags() {
  isNew = firstNew = createdNamed = deletionAcknowledged = false;
}

bool qmDocument::Save() {
  if (!IsModified() && GetDocumentSaved()) return true;
  if (backupMode == kWaitingForBackup) return true;
  const wxString name = GetFilename();
  // A new document named after a file that did not exist is saved there.
  if (namedNew && !name.empty()) return OnSaveDocument(name, nullptr);
  if (name.empty() || !GetDocumentSaved()) return SaveAs();
  // A remote document is uploaded: its name is the remote file's, no local file's.
  if (remote || qmIsRemoteFileText(name) || SaveTargetExists(name)) return OnSaveDocument(name, nullptr);
  qmDocumentPrompts().ShowNotice(wxGetTranslation(kCouldNotWrite) + name, wxGetTranslation("File Error"),
                                 wxICON_WARNING, qmDocumentMainWindow().GetMainWindow());
  return false;
}

bool qmDocument::SaveAs() {
  wxDocTemplate* docTemplate = GetDocumentTemplate();
  if (!docTemplate) return false;
  const bool untitled = isNew;
  if (untitled) backupMode = kSaveUnderWay;
  wxString folder = docTemplate->GetDirectory();
  const wxString saveFolder = qmConfig::Instance()->defaultSaveDirectory;
  if (!saveFolder.empty() && wxFileName::DirExists(saveFolder)) folder = saveFolder;
  if (!untitled || folder.empty()) folder = wxFileName(GetFilename()).GetPath();

  qmFileOptions options;
  options.encoding = encoding;
  options.lineTerminator = int(eolType);
  options.writeBOM = bomSize > 0;
  const wxString path = qmDocumentPrompts().AskSaveAsPath(folder, wxFileName(GetFilename()).GetFullName(), options,
                                                          qmDocumentMainWindow().GetMainWindow());
  if (path.empty()) {
    if (untitled) backupMode = kBackupIdle;
    return false;
  }
  qmDocumentMainWindow().AddFuncSaveFileAs(path);
  const wxString oldName = GetFilename(), oldTitle = GetTitle();
  const bool wasRemote = remote;
  SetFilename(path, false);
  SetTitle(wxFileName(path).GetFullName());
  remote = false;
  if (!OnSaveDocument(path, &options)) {
    SetFilename(oldName, false);
    SetTitle(oldTitle);
    remote = wasRemote;
    if (untitled) backupMode = kBackupIdle;
    return false;
  }
  if (!remote) SetReadOnly(false, false);
  // The tab now holds the new file: a notice about the old one (changed on disk, deleted, its
  // write bit turned) no longer speaks of it, and the new file's write bit is the one the next
  // look compares with.
  SetLastReadOnlySetting(!HasFileWriteAccess(path));
  for (qmDocumentView* view : GetQMViews())
    if (view->NotificationId() != qmNoticeSortRunning) view->HideNotification();
  // A language chosen for the document stays; otherwise the new name decides.
  const long long detected = qmLangSyntax::GetSyntaxFileType(path);
  if (detected != syntaxType && !qmLangSyntax::IsSyntaxFileType(syntaxType)) SetSyntaxFileType(detected);
  if (qmDocumentView* view = GetFirstQMView()) {
    if (auto* toolkitView = dynamic_cast<wxView*>(view)) toolkitView->OnChangeFilename();
    view->OnSavedAs();
  }
  UpdateFrameTitlesInViews();
  if (GetDocumentManager() && docTemplate->FileMatchesTemplate(path)) GetDocumentManager()->AddFileToHistory(path);
  qmConfig::Instance()->quickOpenLastPath = path;
  return true;
}

bool qmDocument::OnSaveModified() {
  if (!IsModified()) return true;
  if (qmDocumentView* view = GetFirstQMView()) view->ActivateFrame();
  if (!tempCopy && qmConfig::Instance()->tempFileForEdit != 2) return Save();
  wxString caption = wxTheApp ? wxTheApp->GetAppDisplayName() : wxString();
  if (caption.empty()) caption = _("Warning");
  const wxString message = wxString::Format(wxGetTranslation(kSaveChangesQuestion), GetUserReadableName());
  switch (qmDocumentPrompts().AskSaveChanges(message, caption, qmDocumentMainWindow().GetMainWindow())) {
    case wxYES: return Save();
    case wxCANCEL: return false;
    case wxNO:
      // The changes are dropped, also those still held in the panes.
      for (qmViewPaneLocation& pane : GetViewPaneLocations(qmViewPaneLocation()))
        if (pane.GetView()) pane.SetModifyEC(false);
      Modify(false);
      return true;
    default: return true;
  }
}

bool qmDocument::OnSaveDocument(const wxString& path, qmFileOptions* options) {
  if (path.empty()) return false;
  qmConfig* config = qmConfig::Instance();
  if (!config->macroLoadOSFile.empty())
    qmDocumentMainWindow().RunMacro(config->macroLoadOSFile, config->macroLoadOSExSave, config->macroLoadOSNameSave);
  if (!DoSaveDocument(path, options)) return false;
  namedNew = false;
  ClearSaveFlags();
  Modify(false);
  SetFilename(path, false);
  SetDiskFileName(path);
  SetDocumentSaved(true);
  LCISave();
  UpdateFrameTitlesInViews();
  // A notice that the file changed on disk or was deleted speaks of a file this save has just
  // replaced: answering it now would reload or close what was saved.
  for (qmDocumentView* view : GetQMViews()) {
    const int notice = view->NotificationId();
    if (notice == qmNoticeFileChanged || notice == qmNoticeFileDeleted) view->HideNotification();
  }
  config->quickOpenLastPath = path;
  return true;
}

void qmDocument::UpdateFile() {
  // Panes in the order of their segments in the file; an edit that moves a segment's end moves
  // the end of every other segment that held the old end.
  std::list<qmViewPaneLocation> panes = GetViewPaneLocations(qmViewPaneLocation());
  std::vector<qmViewPaneLocation> ordered(panes.begin(), panes.end());
  std::stable_sort(ordered.begin(), ordered.end(), [](const qmViewPaneLocation& a, const qmViewPaneLocation& b) {
    return a.GetFileStartPos() < b.GetFileStartPos();
  });
  bool panesHeldEdits = false;
  for (qmViewPaneLocation& pane : ordered) {
    if (!pane.IsModifiedEC()) continue;
    panesHeldEdits = true;
    const long long oldEnd = pane.GetFileEndPos();
    pane.UpdateFile();
    const long long delta = pane.GetFileEndPos() - oldEnd;
    if (delta == 0) continue;
    for (qmViewPaneLocation& other : ordered) {
      if (other == pane) continue;
      if (other.GetFileStartPos() <= oldEnd && oldEnd <= other.GetFileEndPos())
        if (auto* view = dynamic_cast<qmDocumentView*>(other.GetView())) view->MoveSegmentEndOnPane(other.GetPane(), delta);
    }
  }
  file.InvalidateLength();
  // A pane's flag alone kept the document modified (its edits undone back to the saved text):
  // the tabs take back the mark they showed for it, as Save no longer has anything to do.
  if (panesHeldEdits && !IsModified()) UpdateFrameTitlesInViews();
}

wxString qmUnheldCharacterMessage(qmFileEncoding encoding, long long line, long long column) {
  if (line < 0)
    return wxString::Format(_("The text holds a character that %s cannot hold. Nothing was written."),
                            GetCommonEncodingName(encoding));
  return wxString::Format(_("Line %lld, column %lld holds a character that %s cannot hold. Nothing was written."),
                          line, column, GetCommonEncodingName(encoding));
}

wxString qmUndecodableBytesMessage(qmFileEncoding source, long long line, long long column) {
  if (line < 0)
    return wxString::Format(_("The file holds bytes that are no character in %s. Nothing was written."),
                            GetCommonEncodingName(source));
  return wxString::Format(_("Line %lld, column %lld holds bytes that are no character in %s. Nothing was written."),
                          line, column, GetCommonEncodingName(source));
}

bool qmDocument::DoSaveDocument(const wxString& path, qmFileOptions* options) {
  if (!remote && qmIsRemoteFileText(path)) {
    // The name of a remote file without the account to upload it through: nothing is written,
    // least of all a local file named like the remote one. An auto-save says nothing.
    if (backupMode == kAutoSaveRequested) {
      backupMode = kBackupIdle;
      return false;
    }
    qmDocumentPrompts().ShowNotice(wxGetTranslation(kCouldNotWrite) + path, wxGetTranslation("File Error"),
                                   wxICON_WARNING, qmDocumentMainWindow().GetMainWindow());
    return false;
  }
  if (backupMode != kAutoSaveRequested) backupMode = kSaveUnderWay;
  qmDocumentView* view = GetFirstQMView();
  const bool wasModified = IsModified();  // typing still in the panes counts until written below
  UpdateFile();
  if (view && qmConfig::Instance()->trimSpacesOnExit && backupMode != kAutoSaveRequested) {
    view->TrimTrailingSpaces();
    UpdateFile();
  }
  UndoFileSave();

  bool converted = false;
  // The panes' carets, selections and first lines stay on their characters through a
  // conversion, whose bytes are others.
  PanePlaces places;
  if (options && view) {
    const bool newMark = bomSize == 0 && options->writeBOM;
    const bool dropMark = bomSize > 0 && !options->writeBOM;
    if (options->encoding != encoding || options->lineTerminator != int(eolType) || newMark || dropMark) {
      places = TakePanePlaces();
      if (!ConvertFile(options->encoding, options->writeBOM, &places.positions)) {
        backupMode = kBackupIdle;
        if (wasModified) Modify(true);
        if (UnheldCharacterLine() != 0)
          qmDocumentPrompts().ShowNotice(
              UndecodableBytesStopped()
                  ? qmUndecodableBytesMessage(encoding, UnheldCharacterLine(), UnheldCharacterColumn())
                  : qmUnheldCharacterMessage(options->encoding, UnheldCharacterLine(), UnheldCharacterColumn()),
              _("Save As"), wxICON_ERROR, qmDocumentMainWindow().GetMainWindow());
        return false;
      }
      HoldFindTargets();
      ConvertLineTerminators(&view->UndoView(), static_cast<qmFileEOL>(options->lineTerminator), false,
                             &places.positions);
      converted = true;
    }
  }

  if (remote) {
    // Uploaded by the network manager; the main window finishes a successful upload.
    if (netManager) {
      LockReadOnly();
      if (!netManager->SaveFile(pathName, remotePath, remoteAccount, kor::GenerateUUID())) {
        UnlockReadOnly();
        backupMode = kBackupIdle;
      }
    } else {
      backupMode = kBackupIdle;
    }
    if (converted) PutPanePlaces(places);
    return false;
  }

  qmConfig* config = qmConfig::Instance();
  const bool wanted = (backupMode == kSaveUnderWay && config->versionBackupSave) ||
                      (backupMode == kAutoSaveRequested && config->versionBackupAutoSave);
  if (!isNew && !namedNew && wanted && SaveTargetExists(path)) {
    backupCounter = 0;
    const wxString backupName = qmChooseBackupName(path, config->versionBackupFormat, config->defaultBackupDirectory,
                                                   config->versionBackupMax);
    if (!backupName.empty()) {
      if (backupMode == kAutoSaveRequested) {
        backupMode = kWaitingForBackup;
        Backup* thread = new Backup(this, path, backupName, converted);
        if (thread->RunIt() == wxTHREAD_NO_ERROR) {
          // The panes' edits are in the working file now, no longer in the panes: the document
          // counts as modified until the copy's report has made the save, so that a refused
          // retry or a failed save leaves it to be saved, not closed without a question.
          if (wasModified) Modify(true);
          if (converted) PutPanePlaces(places);
          return false;
        }
        delete thread;
        backupMode = kAutoSaveRequested;  // no thread: saved below without a backup
      } else {
        BackupBeforeSave(path, backupName);
      }
    }
  }
  const bool saved = SaveDocument(path, converted);
  // The working file holds the converted bytes whether or not they reached the disk.
  if (converted) PutPanePlaces(places);
  backupMode = kBackupIdle;
  return saved;
}

void qmDocument::BackupBeforeSave(const wxString& path, const wxString& backupName) {
  for (;;) {
    const wxString folder = wxFileName(backupName).GetPath();
    const bool haveFolder =
        folder.empty() || wxFileName::DirExists(folder) || wxFileName::Mkdir(folder, 0755, wxPATH_MKDIR_FULL);
    if (haveFolder && CopyFileWithProgress(path, backupName)) return;
    if (qmDocumentPrompts().AskYesNo(wxGetTranslation(kBackupRetryQuestion), _("Error"), wxICON_ERROR,
                                     qmDocumentMainWindow().GetMainWindow()) != wxYES)
      return;  // saved without a backup
  }
}

bool qmDocument::CopyFileWithProgress(const wxString& source, const wxString& target, bool report) {
  qmSaveCopyJob job(source, target);
  if (qmDocumentPrompts().CopyWithProgress(job, qmDocumentMainWindow().GetMainWindow())) return true;
  if (report && !job.Cancelled()) {
    // The target cannot be written (its folder is missing, the disk is full ...): the user
    // learns which file and why; the document keeps its edits to be saved elsewhere.
    wxString message = wxGetTranslation(kCouldNotWrite) + target;
    if (job.Error() != 0) message += "\n\n" + wxString::FromUTF8(std::strerror(job.Error()));
    qmDocumentPrompts().ShowNotice(message, wxGetTranslation("File Error"), wxICON_WARNING,
                                   qmDocumentMainWindow().GetMainWindow());
  }
  return false;
}

bool qmDocument::SaveDocument(const wxString& path, bool reopen) {
  const bool samePath = wxFileName(pathName).SameAs(wxFileName(path));
  if (!samePath) {
    if (!wxFileName::FileExists(pathName)) return false;
    if (!CopyFileWithProgress(pathName, path, backupMode == kSaveUnderWay)) return false;
    if (!tempCopy && !ReplaceTempFile(path)) return false;
  } else if (file.IsOpened() && ::fsync(file.fd()) != 0) {
    return false;  // a file edited in place: its edits are on disk only once flushed
  }
  if (reopen) {
    // The converted file is read again in its new encoding.
    const wxString oldCopy = tempCopy ? pathName : wxString();
    const qmFileEncoding savedOpen = openEncoding;
    openEncoding = encoding;
    const bool opened = DoOpenDocument(path);
    openEncoding = savedOpen;
    if (opened && !oldCopy.empty() && oldCopy != pathName) wxRemoveFile(oldCopy);
    if (!opened) return false;
    UpdateAllViews();
  }
  SetDiskFileName(path);
  RecordDiskFileState();
  backupMode = kBackupIdle;
  SaveFileState(path);
  qmWordFileDocumentSaved(*qmConfig::Instance(), path);  // a saved word file takes effect at once
  return true;
}

wxFileName qmDocument::GetBackupFileName(const wxString& path, bool& counterUsed) {
  qmConfig* config = qmConfig::Instance();
  return wxFileName(
      qmBackupFileName(path, config->versionBackupFormat, config->defaultBackupDirectory, backupCounter, counterUsed));
}

void qmDocument::OnSaveDeferred(kor::korCommandEvent& event) {
  auto* record = static_cast<EvtData*>(event.GetClientData());
  if (!record) return;
  if (SaveDocument(record->textB, record->byteArg != 0)) {
    ClearSaveFlags();
    Modify(false);
    SetFilename(record->textB, false);
    SetDocumentSaved(true);
    LCISave();
  }
  backupMode = kBackupIdle;
  record->Signal();
}

void qmDocument::KeepRecoveryCopy() {
  const wxString name = GetUserReadableName();
  wxString error;
  wxString copy;
  if (UsesTempFile() && !GetPathName().empty()) {
    UpdateFile();
    copy = qmWriteRecoveryCopy(GetPathName(), GetFilename().empty() ? name : GetFilename(), &error);
  } else {
    error = "the document is edited in place and has no working copy";
  }
  if (!copy.empty())
    QM_LOG << "Unsaved changes of \"" << name << "\" kept in \"" << copy << "\"." << std::endl;
  else
    QM_LOG << "Unsaved changes of \"" << name << "\" could not be kept: " << error << std::endl;
}

bool qmDocument::SettleSaveWaitingForBackup(long limitMs) {
  // Only this document's own events are handled here (the report among them), not the user's
  // input: the close goes on once the report has been answered.
  const auto limit = std::chrono::milliseconds(limitMs);
  auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (backupMode != kWaitingForBackup) return true;
    bool pending;
    {
      wxCriticalSectionLocker lock(m_pendingEventsLock);  // the worker queues its report under it
      pending = m_pendingEvents && !m_pendingEvents->IsEmpty();
    }
    if (pending) {
      ProcessPendingEvents();
      // The limit is for the copy's report, not for the user: a failed copy's retry question may
      // have been open a long while, and the retried copy is waited for from its answer on.
      deadline = std::chrono::steady_clock::now() + limit;
      continue;
    }
    if (std::chrono::steady_clock::now() >= deadline) break;
    wxMilliSleep(1);
  }
  AbandonSaveWaitingForBackup();
  return false;
}

void qmDocument::AbandonSaveWaitingForBackup() {
  // The panes' edits are in the working file by now, so the document need not count as modified:
  // its text is kept aside, and the save is abandoned (a report still to come saves as usual).
  KeepRecoveryCopy();
  Modify(false);
  backupMode = kBackupIdle;
}

void qmDocument::BackupFailed(kor::korCommandEvent& event) {
  auto* record = static_cast<EvtData*>(event.GetClientData());
  if (!record) return;
  const wxString source = record->textB, backupName = record->textC;
  const bool flag = record->byteArg != 0;
  if (qmDocumentPrompts().AskYesNo(wxGetTranslation(kBackupRetryQuestion), _("Error"), wxICON_ERROR,
                                   qmDocumentMainWindow().GetMainWindow()) == wxYES) {
    backupMode = kWaitingForBackup;
    Backup* thread = new Backup(this, source, backupName, flag);
    if (thread->RunIt() != wxTHREAD_NO_ERROR) {
      delete thread;
      backupMode = kBackupIdle;
    }
  } else {
    backupMode = kBackupIdle;  // the next save tries again
  }
  record->Signal();
}

void qmDocument::SaveRemoteComplete(const wxString& newRemotePath, const wxString& fileName,
                                    const wxString& documentName, const wxString& account, bool newRemoteName) {
  if (readOnlyLocked) UnlockReadOnly();
  wxString oldName;
  if (newRemoteName) {
    wxString folder;
    if (remote && netManager)
      netManager->SplitPath(remoteAccount, remotePath, folder, oldName);
    else
      oldName = wxFileName(GetFilename()).GetFullName();
    if (!remote && !tempCopy) {
      // A local file edited in place gets a private working copy named after the remote file.
      std::string made;
      const int fd = qmWorkingCopyJob::CreateUniqueFile(qmConfig::Instance()->TempPath(true), fileName, made);
      if (fd >= 0) {
        ::close(fd);
        wxString work = wxString(made.c_str(), *wxConvFileName);
        const wxString ext = wxFileName(fileName).GetExt();
        if (!ext.empty() && wxRenameFile(work, work + "." + ext)) work += "." + ext;
        if (qmCopyFileData(pathName, work)) {
          tempCopy = true;
          ReplaceTempFile(work);
        } else {
          wxRemoveFile(work);
        }
      }
    }
  }
  diskFileName = pathName;  // outside changes of a remote document are those of its local copy
  RecordDiskFileState();
  ClearSaveFlags();
  Modify(false);
  remote = true;
  SetTitle(documentName);
  SetFilename(documentName, false);
  remoteName = documentName;
  SetDocumentSaved(true);
  LCISave();
  remoteAccount = account;
  remotePath = newRemotePath;
  if (newRemoteName) {
    if (wxFileName(oldName).GetExt() != wxFileName(fileName).GetExt())
      SetSyntaxFileType(qmLangSyntax::GetSyntaxFileType(fileName));
    SetReadOnly(false, false);
  }
  UpdateFrameTitlesInViews();
  backupMode = kBackupIdle;
}

bool qmDocument::Rename(const wxFileName& newName) {
  SetTitle(newName.GetFullName());
  SetFilename(newName.GetFullPath(), true);
  SetDiskFileName(newName.GetFullPath());
  SetSyntaxFileType(qmLangSyntax::GetSyntaxFileType(newName.GetFullPath()));
  if (!tempCopy) ReplaceTempFile(newName.GetFullPath());
  return true;
}
