// The editor's document: the toolkit's document over the document core. It opens a file into a
// private working copy (or the file itself, in place), asks the user what the settings leave
// open, and takes the settings the core asks for from the configuration. The main window and the
// user's answers are reached through the two interfaces below, so tests can stand in for them.
#pragma once

#include "qmCodeFoldingThread.h"
#include <list>

#include <wx/docview.h>

#include "ValueTextForms.h"
#include "korCommandEvent.h"
#include "qmDocumentCore.h"
#include "qmDocumentRules.h"
#include "qmDocumentView.h"
#include "ReplacePrepare.h"
#include "qmViewPaneLocation.h"

class qmCopyJob;
class qmDocManager;

// What a document needs of an external sort that works on its working file.
class qmSortProcessLink {
 public:
  virtual ~qmSortProcessLink() = default;
  // The sort covers every open file, not only the current one.
  virtual bool SortsAllOpenFiles() const = 0;
  // The sort program's process id (0: not running).
  virtual long GetPid() const = 0;
};

class qmDocument;

// The network manager as a remote document uses it: uploads, downloads and the account's rule
// for splitting a remote path.
class qmRemoteFiles {
 public:
  virtual ~qmRemoteFiles() = default;
  // Queue a transfer; false when it cannot be queued. The main window reports its end.
  virtual bool SaveFile(const wxString& localPath, const wxString& remotePath, const wxString& account,
                        const wxString& requestId) = 0;
  virtual bool OpenFile(const wxString& localPath, const wxString& remotePath, const wxString& account,
                        const wxString& requestId) = 0;
  virtual void SplitPath(const wxString& account, const wxString& remotePath, wxString& folder, wxString& name) = 0;
};

// What a document needs of the main window. Without a main window (the defaults) nothing is
// decrypted, played, recorded or parsed.
class qmMainWindowLink {
 public:
  virtual ~qmMainWindowLink() = default;
  // The run-wide choice of the large-file prompt: large files without copies until exit.
  bool m_noTempFilesUntilExit = false;
  // Parent of prompts (may be null).
  virtual wxWindow* GetMainWindow() { return nullptr; }
  // Decrypts an encrypted file beside itself; true unless the user aborted. `decrypted`
  // receives the file holding its plaintext (empty when there is none).
  virtual bool DecryptFile(const wxString& path, wxString& decrypted) { (void)path, (void)decrypted; return false; }
  // Plays a macro of a macro file `count` times.
  virtual void RunMacro(const wxString& file, int count, const wxString& name) { (void)file, (void)count, (void)name; }
  // Records an open or a Save As in a macro being recorded; the last file opened.
  virtual void AddFuncOpenFile(const wxString& path) { (void)path; }
  virtual void AddFuncSaveFileAs(const wxString& path) { (void)path; }
  virtual void SetLastOpenedFile(const wxString& path) { (void)path; }
  // Builds the line index of the document on the parser thread (it arrives by SetLineInfo).
  virtual void ParseFile(qmDocument& doc) { (void)doc; }
  // Starts the code-folding analysis of the document: of the working file alone, or with the
  // text the panes hold (`includePanes`), which may be ahead of the file after typing.
  virtual void InitiateCFAnalysis(qmDocument& doc, bool includePanes) { (void)doc, (void)includePanes; }
  // Marks the view's active pane for code-folding analysis when the program is idle.
  virtual void InitiateCFAnalysisOnIdle(qmDocumentView& view) { (void)view; }
  // When the program is not the active one, or its main frame is minimised: asks for the user's
  // attention and raises the main frame.
  virtual void RequestUserAttention() {}
  // A placeholder tab waits for the remote file `name` of `account`.
  virtual bool HasRemotePlaceholder(const wxString& name, const wxString& account) {
    (void)name, (void)account;
    return false;
  }
  // Opens the downloaded file `localPath` through the manager in place of the placeholder's tab
  // (background: the tab was not the active one); null when no document was made.
  virtual qmDocument* ReplaceRemotePlaceholder(qmDocManager& manager, const wxString& localPath,
                                               const wxString& name, const wxString& account, long long line,
                                               long long column, bool& background) {
    (void)manager, (void)localPath, (void)name, (void)account, (void)line, (void)column, (void)background;
    return nullptr;
  }
  virtual void RefreshFunctionList() {}
  // The remote file `remotePath` of `account` cannot be fetched again: the user is told why
  // (`message`; empty: the download could not even be asked for).
  virtual void ReportUnfetchedRemoteFile(const wxString& account, const wxString& remotePath,
                                         const wxString& message) {
    (void)account, (void)remotePath, (void)message;
  }
};

// The questions a document asks; the default shows dialogs, tests answer them.
class qmDocumentPrompter {
 public:
  virtual ~qmDocumentPrompter() = default;
  // wxYES or wxNO.
  virtual int AskYesNo(const wxString& message, const wxString& caption, long icon, wxWindow* parent) = 0;
  // The large-file prompt; true when it ended with OK, `disableUntilExit` its first choice.
  virtual bool LargeFilePrompt(const wxString& sizeText, wxWindow* parent, bool& disableUntilExit) = 0;
  // Runs the copy on its worker thread; after half a second shows its progress with Cancel.
  // True when the copy is complete.
  virtual bool CopyWithProgress(qmCopyJob& job, wxWindow* parent) = 0;
  virtual void ShowMessage(const wxString& message, wxWindow* parent) = 0;
  // A message with its own caption and icon (wxICON_...).
  virtual void ShowNotice(const wxString& message, const wxString& caption, long icon, wxWindow* parent);
  // The "save changes" question: wxYES (Save), wxNO (Don't Save) or wxCANCEL.
  virtual int AskSaveChanges(const wxString& message, const wxString& caption, wxWindow* parent);
  // The Save As dialog, starting in `folder` with `name`; it may change the options (encoding,
  // line terminators, byte-order mark). Empty when cancelled.
  virtual wxString AskSaveAsPath(const wxString& folder, const wxString& name, qmFileOptions& options,
                                 wxWindow* parent);
};

// The links every document uses; null restores the defaults (no main window, dialogs).
void qmSetDocumentLinks(qmMainWindowLink* main, qmDocumentPrompter* prompter);
qmMainWindowLink& qmDocumentMainWindow();
qmDocumentPrompter& qmDocumentPrompts();
// The refusal of a conversion that met a character the encoding cannot hold (see
// qmDocumentCore::ConvertFile), naming the encoding and the character's place.
wxString qmUnheldCharacterMessage(qmFileEncoding encoding, long long line, long long column);
// The refusal of a conversion that met bytes that are no character of the document's encoding
// `source`, naming it and their place.
wxString qmUndecodableBytesMessage(qmFileEncoding source, long long line, long long column);
// The prompter installed by qmSetDocumentLinks; null when the dialogs answer.
qmDocumentPrompter* qmDocumentPrompterOverride();

class qmDocument : public wxDocument, public qmDocumentCore, public qmCFDocumentSource {
 public:
  // What the code-folding worker reads of the document (qmDocumentFolding.cpp).
  long long GetFileSize() override { return qmDocumentCore::GetFileSize(); }
  wxString GetCFName() const override { return GetFilename(); }
  wxString GetCFWorkingPath() const override;
  qmFileEOL GetCFEOLType() const override { return GetEOLType(); }
  qmFileEncoding GetCFEncoding() const override { return GetEncoding(); }
  long long GetCFLanguage() const override { return GetSyntaxFileType(); }
  std::vector<qmCFPaneFacts> GetCFPanes() override;
  qmDocument();
  ~qmDocument() override;

  // The document's context in the spelling service: 0 until the spell checker first binds to
  // the document, which then keeps the tag it was given until it closes.
  int32_t GetSpellTag() const { return spellTag; }
  void SetSpellTag(int32_t tag) { spellTag = tag; }

  bool OnOpenDocument(const wxString& path) override;
  bool DoOpenDocument(const wxString& path) override;
  bool OnNewDocument() override;
  // A new document in `encoding` with `eol`; flag 0x2000: created under a name.
  virtual bool OnNewDocument(qmFileEncoding encoding, qmFileEOL eol, long flags);
  bool OnCloseDocument() override;
  bool Revert() override;
  // After the file changed on disk: reverts and puts every pane back where it was.
  void ReloadFile(bool keepPosition, bool activate);
  // The working file moves to `path` (after a save elsewhere, after a sort wrote its output); on
  // failure the previous one is opened again.
  bool ReplaceTempFile(const wxString& path);
  // The line index in the background, or only the folding analysis for a document with a view
  // whose file is shorter than ParseFileThreshold().
  void StartContentParser();
  // 1,000,000 bytes for a highlighted language, else 410,000.
  int ParseFileThreshold() const;
  // The encrypted-file question for a path ending in ".qmnc".
  static const wchar_t* const kDecryptQuestion;
  bool IsModified() const override;
  void Modify(bool m) override;
  bool Close() override;
  bool OnCreate(const wxString& path, long flags) override;

  // ---- views and panes ----
  // The editor views among the toolkit's views, in their order.
  std::list<qmDocumentView*> GetQMViews() const;
  // Every pane of every editor view, except `except` (an empty location excludes nothing).
  std::list<qmViewPaneLocation> GetViewPaneLocations(const qmViewPaneLocation& except) const;
  // The first editor view that has a pane; null when there is none.
  qmDocumentView* GetFirstQMView() const;

  // ---- edits shared between panes ----
  // Before an edit of a..b (file positions, either order) in `location`: the panes whose segments
  // the range crosses are noted; when any other pane will follow the edit, every pane's pending
  // edits are written into the working file first.
  ReplacePrepare PrepareDocumentChange(const qmViewPaneLocation& location, long long a, long long b);
  // After the edit, made in the pane's text (`text` replaced low..high; the file grows by
  // sizeDelta bytes and lineDelta lines): the edit reaches the working file when another pane
  // follows it; panes behind it move, panes holding it replay it, crossing panes reload.
  void NotifyDocumentChange(ReplacePrepare& prepare, const wchar_t* text, long long textLength, long long sizeDelta,
                            long long lineDelta);
  // After a change made directly in the working file over start..end (replace-all, conversions,
  // column commands, in-file undo): every pane but `location` that the change reaches reloads,
  // and those after it move by the change of the line count. With `bookmarksStay` the bookmarks
  // of the panes it reaches keep their lines (a change that knows only its range, not where in it
  // lines came and went).
  void NotifyDocumentChange(qmViewPaneLocation location, long long start, long long end, long long sizeDelta,
                            long long lineDelta, bool bookmarksStay = false);
  // The core's form: the change was made through `view`, whose active pane it excludes.
  void NotifyDocumentChange(qmUndoView* view, long long start, long long end, long long sizeDelta,
                            long long lineDelta) override;
  // Unfolds first..last (extended over touching folds) in every pane and drops the ranges that
  // held it; unfolds everything.
  void RemoveHiddenLinesFromViews(long long first, long long last);
  void RemoveAllHiddenLinesFromViews();
  // A change made straight in the file: the folds below it and the other panes follow through
  // these two. Before the change shows in any pane (the file may already hold it), the file's
  // line count as known without reading the file (from the line index, or from a pane that holds
  // the whole file of `sizeBefore` bytes); -1 when it is not known, or when nothing is folded and
  // no other pane shows the document.
  long long LineCountBeforeFileChange(long long sizeBefore) override;
  // Once `location` shows the file after the change of start..newEnd (new positions): the folds
  // after the changed lines move by the change of the line count, those holding a changed line
  // are opened, and every pane hides the folds again (the stored folds stay those of the file on
  // disk). With the count before unknown, every fold from the line of `start` on is opened.
  // Whether the folds changed.
  bool FollowFileChangeInHiddenLines(qmViewPaneLocation location, long long start, long long newEnd,
                                     long long linesBefore);
  // The core's form (multi-replace undo and redo): `view`'s active pane reads the changed file.
  void FollowFileChangeInHiddenLines(qmUndoView* view, long long start, long long newEnd,
                                     long long linesBefore) override;
  // The same for a change whose run counted its lines: `lineDelta` the change of the count,
  // `endLine` the line of the change's old end (-1: read from `newEnd`).
  bool FollowCountedFileChangeInHiddenLines(qmViewPaneLocation location, long long start, long long newEnd,
                                            long long lineDelta, long long endLine);
  // The selection (anchor and caret), the first visible line, every caret's selection, the
  // find range, the find targets, the carets that keep a place across rows for moves up and
  // down, and the segment starts of every pane, as file positions that a conversion of the whole
  // working file moves to the same characters (ConvertFile, ConvertLineTerminators), put back
  // once the views show the converted file.
  struct PanePlaces {
    struct Pane {
      qmViewPaneLocation location;
      size_t first = 0;      // its first entry in `positions`
      std::vector<long long> caretIds;  // the ids of its caret list (with two or more carets)
      bool range = false;    // it has a find range
      size_t targets = 0;    // its find targets
      std::vector<long long> goals;  // the place across the rows each such caret keeps
      size_t starts = 0;     // the places where its segments began
    };
    std::vector<Pane> panes;
    // A pane's: anchor, caret, first visible line; then anchor and caret of each entry of its
    // caret list, in the list's order; then the find range's start and end; then the start and
    // end of each find target; then where each caret keeping a place across the rows stands;
    // then where its segments began.
    std::vector<long long> positions;
  };
  PanePlaces TakePanePlaces() const;
  void PutPanePlaces(const PanePlaces& places);
  // After the same bytes are read with another encoding: every place goes to the start of the
  // character that holds it, a find target and the find range keep whole characters.
  void SettlePanePlacesOnCharacters(PanePlaces& places);
  // Empties every pane's find targets before a terminator conversion, whose replacements would
  // each move them all (every mark at every terminator of a long file); PutPanePlaces gives them
  // back from the places taken before.
  void HoldFindTargets();

  // ---- frames: titles, message bars, the sort lock ----
  wxString GetTitleNameOnly() const;
  void UpdateFrameTitlesInViews();
  // Every editor view whose frame shows no bar yet gets one.
  void ShowNotificationInViews(const wxString& text1, const wxString& text2, const wxString& text3,
                               const wxString& text4, int id, int buttons, int icon);
  void ShowNotificationInViews(const wxString& text1, const wxString& text2, int id, int buttons, int icon);
  void HideNotificationsInViews();
  // While an external sort works on the file: read-only, a bar with Cancel in every view.
  void LockForSort(qmSortProcessLink* process);
  void UnlockForSort();
  // Sends the sort's whole process group the termination signal.
  void CancelSort();
  qmSortProcessLink* GetSortProcess() const { return sortProcess; }
  static constexpr int kSortBarId = 10002;

  // ---- saving ----
  // Save states.
  enum { kBackupIdle = 20505, kAutoSaveRequested = 20506, kSaveUnderWay = 20507, kWaitingForBackup = 20508 };
  bool Save() override;
  bool SaveAs() override;
  // Before the document closes; true lets it close.
  bool OnSaveModified() override;
  bool OnSaveDocument(const wxString& path) override { return OnSaveDocument(path, nullptr); }
  // Saves to `path`, converting as `options` asks, and records the saved state.
  virtual bool OnSaveDocument(const wxString& path, qmFileOptions* options);
  bool DoSaveDocument(const wxString& path) override { return DoSaveDocument(path, nullptr); }
  virtual bool DoSaveDocument(const wxString& path, qmFileOptions* options);
  // Copies the working file to `path` (reopening it from there when it was converted).
  bool SaveDocument(const wxString& path, bool reopen);
  // Writes every pane's unsaved segment into the working file.
  void UpdateFile() override;
  // Keeps the document's text (its panes' edits written first) in a recovery copy, for a close
  // that drops a save; the log names the copy or why none could be made.
  void KeepRecoveryCopy();
  // Before the document closes while an auto-save waits for its backup copy: the copy's report
  // makes the save, so it is handled here, waited for up to `limitMs` (counted again after each
  // report answered, a retried copy's included). A report that does not come in time abandons
  // the save and leaves the text in a recovery copy. True when nothing waits any more for a copy
  // that way (saved, or the failed copy answered).
  bool SettleSaveWaitingForBackup(long limitMs = kCloseBackupWaitMs);
  static constexpr long kCloseBackupWaitMs = 10000;
  // For a close that does not wait for the copy's report: the text is kept in a recovery copy and
  // the save abandoned.
  void AbandonSaveWaitingForBackup();
  // One backup name for `path` from the format, with the document's counter.
  wxFileName GetBackupFileName(const wxString& path, bool& counterUsed);
  // The view gave the file a new name on disk.
  bool Rename(const wxFileName& newName);
  int GetBackupMode() const { return backupMode; }
  void SetBackupMode(int mode) { backupMode = mode; }
  bool IsRemote() const { return remote; }
  // The user kept the document open after its file was deleted: not reported again.
  bool keptAlthoughDeleted = false;
  void SetRemote(bool r) { remote = r; }
  // The remote identity: set by the main window when it opens a downloaded file.
  void SetRemoteFile(qmRemoteFiles* manager, const wxString& account, const wxString& path, const wxString& name);
  // The network that fetches and saves the document's remote file.
  void SetRemoteFiles(qmRemoteFiles* manager) { netManager = manager; }
  const wxString& GetRemotePath() const { return remotePath; }
  const wxString& GetRemoteAccount() const { return remoteAccount; }
  const wxString& GetRemoteName() const { return remoteName; }
  // The upload of a remote document succeeded.
  void SaveRemoteComplete(const wxString& remotePath, const wxString& fileName, const wxString& documentName,
                          const wxString& account, bool newRemoteName);
  // The new download of a remote revert arrived over the working file.
  void RemoteRevert();
  // A revert asked for the file again and its download has not arrived yet.
  bool IsRemoteReloadPending() const { return remoteReloadPending; }
  // Whether the pending revert's download is the one of that request id.
  bool IsRemoteReloadRequest(const wxString& requestId) const {
    return remoteReloadPending && !requestId.empty() && requestId == remoteReloadRequest;
  }
  // The revert's download did not come: the document stays as it is, and a later download of the
  // file (opened again from elsewhere) is no revert.
  void EndRemoteReload() {
    remoteReloadPending = false;
    remoteReloadRequest.clear();
  }

  // ---- language and remembered file state ----
  void SetSyntaxFileType(long long type);
  long long GetSyntaxFileType() const { return syntaxType; }
  // The language is one of the word files' languages.
  bool IsSyntaxHighlighted() const;
  // The language the loaded word files give the file at `path`, -1 none.
  static long long DetectSyntaxFileType(const wxString& path);
  // Every editor view applies its settings again (reapply: the language or encoding changed).
  void UpdateAllSettings(bool reapply);
  const wxString& GetSyntaxLangName() const { return syntaxLangName; }
  // Stores the state of the document and every editor view under `path` in the per-file maps.
  void SaveFileState(const wxString& path);
  // Applies the stored state; true when the encoding or the language changed.
  bool RestoreFileState(const wxString& path);
  // The key the state of the file named `path` is kept under: the path, or for this remote
  // document's own name the account and the name ("account|name").
  wxString FileStateKey(const wxString& path) const;

  static const wchar_t* const kBackupRetryQuestion;
  static const wchar_t* const kCouldNotWrite;
  static const wchar_t* const kSaveChangesQuestion;

  // Makes or opens the working file of `path` (a new untitled document: an empty private file).
  bool SetupEditFile(const wxString& path, bool newFile);
  // The large-file prompt for a file of `size` bytes, when it is due.
  static void TempFileOverride(unsigned long long size);
  // The settings of working copies as configured.
  static qmTempFileSettings TempFileSettings();

  // The options the file is opened with: encoding 1 detects; read-only.
  qmFileEncoding openEncoding = static_cast<qmFileEncoding>(1);
  bool openReadOnly = false;
  // Named after a file that does not exist yet, and not saved since.
  bool IsNamedNew() const { return namedNew; }
  bool IsOpenInHex() const { return openInHex; }
  // The first untitled document of the run (the start-up document that an open may replace).
  bool IsFirstNew() const { return firstNew; }
  // An untitled document takes the name of a file that does not exist yet; it is saved there
  // without asking for a name.
  void NameNewDocument(const wxString& path);

  static const wchar_t* const kReloadQuestion;
  static const wchar_t* const kFileModifiedCaption;

 protected:
  void ShowAllocError(const wxString& message) override;
  bool GroupedUndoSetting() const override;
  bool AllowLowAsciiSetting() const override;
  bool ChangeReadOnlySetting() const override;
  qmFileEOL DefaultEOLSetting() const override;
  qmUndoView* FirstView() override;
  // The editor view showing the location's pane, null when none does.
  qmDocumentView* ViewOf(const qmViewPaneLocation& location) const;
  bool AnySelectionActive() override;
  void UpdateFoldableLinesInPanes() override;
  void ReloadFileStateAfterMultiReplace() override;
  wxString FileStateKey() const override { return GetFilename(); }

 private:
  int32_t spellTag = 0;
  void DropWorkingFile();
  // Copies with the progress dialog and Cancel of long copies.
  // A failure that was not cancelled is told to the user when `report` is set.
  bool CopyFileWithProgress(const wxString& source, const wxString& target, bool report = false);
  // The backup copy of an explicit save: folder made, copy; asks to retry after a failure.
  void BackupBeforeSave(const wxString& path, const wxString& backupName);
  void ClearSaveFlags();
  void OnSaveDeferred(kor::korCommandEvent& event);
  void BackupFailed(kor::korCommandEvent& event);

  bool openInHex = false;
  bool firstNew = false;
  bool createdNamed = false;
  bool deletionAcknowledged = false;
  bool namedNew = false;
  bool remote = false;
  bool closing = false;
  int backupMode = kBackupIdle;
  int backupCounter = 0;
  qmSortProcessLink* sortProcess = nullptr;
  qmRemoteFiles* netManager = nullptr;
  wxString remoteName, remoteAccount, remotePath;
  bool remoteReloadPending = false;
  wxString remoteReloadRequest;  // the request id of the pending revert's download
  long long syntaxType = -1;
  wxString syntaxLangName;
  // Where PutPanePlaces last put each pane's first visible line, and the start of the row the
  // pane shows it on (in a reading whose rows are cut elsewhere, the row that holds it): while
  // the pane still shows that row, the place put is the one taken again, so that a reading with
  // another encoding and the way back come back to the lines the pane showed.
  struct PutTop {
    qmViewPaneLocation location;
    long long put = 0, shown = 0;
  };
  std::vector<PutTop> putTops;

  wxDECLARE_DYNAMIC_CLASS(qmDocument);
};
