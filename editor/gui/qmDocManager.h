// The editor's document manager: decides what a path opens into (the open document of that
// file, a new document named after a missing file, a read-only document of a file that cannot
// be written), names untitled documents, finds open documents by path, runs the open dialogs
// and keeps the recent-project and recent-remote-file histories beside the toolkit's recent
// files.
#pragma once

#include <deque>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include <wx/docview.h>
#include <wx/filehistory.h>

#include "FileUtilities.h"
#include "ValueTextForms.h"

class qmDocument;
class qmDocumentView;
class qmKnownFiles;
class wxTopLevelWindow;

// The placeholder document of a remote file being fetched: its name is the account id, "|" and
// the remote name, or the remote name alone. It is never changed, saved or reverted, so closing
// it asks nothing. Its view and tab are in qmRemotePlaceholder.h.
class qmRemotePlaceholderDoc : public wxDocument {
 public:
  qmRemotePlaceholderDoc();
  explicit qmRemotePlaceholderDoc(const wxString& name);
  const wxString& GetPlaceholderName() const { return placeholderName; }
  void SetPlaceholderName(const wxString& name) { placeholderName = name; }
  // The name after its first "|" (all of it without one).
  wxString GetRemotePathPart() const;
  // The name after its last "/" or backslash; without either, the remote path part.
  wxString GetRemoteFileNamePart() const;
  // Retitles the tab of every view.
  void UpdateFrameTitlesInViews();

  bool Save() override { return false; }
  bool SaveAs() override { return false; }
  bool Revert() override { return false; }
  bool IsModified() const override { return false; }

 private:
  wxString placeholderName;
  wxDECLARE_DYNAMIC_CLASS(qmRemotePlaceholderDoc);
};

// The file dialogs of the open commands (the dialog with the options panel); tests answer them.
class qmOpenDialogs {
 public:
  virtual ~qmOpenDialogs() = default;
  // The chosen path, empty when cancelled; on OK the dialog's options go into `options` (when
  // given). style 1: open.
  virtual wxString FileSelectorEx(const wxString& title, const wxString& folder, const wxString& name,
                                  int* filterIndex, const wxString& filters, int style, wxWindow* parent,
                                  qmFileOptions* options);
  // The same with several files chosen at once.
  virtual wxArrayString FileSelectorExMultiple(const wxString& title, const wxString& folder, const wxString& name,
                                               int* filterIndex, const wxString& filters, int style, wxWindow* parent,
                                               qmFileOptions* options);
};

// Null restores the toolkit's file dialogs.
void qmSetOpenDialogs(qmOpenDialogs* dialogs);
qmOpenDialogs& qmOpenDialogsInUse();

class qmDocManager : public wxDocManager {
 public:
  // Creation flags of CreateDocument.
  enum : long {
    kNew = wxDOC_NEW,             // 1: a new document
    kSilent = wxDOC_SILENT,       // 2: no dialog
    kNewWithOptions = 0x1000,     // new, with fileOptions' encoding and line terminators
    kNewNamed = 0x2000,           // new, default encoding and terminators, under the given name
    kRemote = 0x4000,             // remote: no file state restored, no recent-file entry
    kNoFrame = 0x8000,            // the view is made without a child frame
  };

  qmDocManager();
  ~qmDocManager() override;

  // ---- opening ----
  wxDocument* CreateDocument(const wxString& path, long flags = 0) override;
  virtual wxDocument* CreateDocumentInternal(const wxString& path, long flags, bool& alreadyOpen);
  qmDocument* CreateDocumentAtPosition(const wxString& path, long long position);
  qmDocument* CreateDocumentAtLine(const wxString& path, long long line);
  qmDocument* CreateDocumentAtLineColumn(const wxString& path, long long line, long long column, long flags,
                                         bool readOnly, bool activate);
  // A downloaded remote file: opened as a remote document named `name` of `account`.
  qmDocument* CreateRemoteDocument(const wxString& localPath, const wxString& remotePath, const wxString& name,
                                   const wxString& account, bool& background, long long line, long long column);
  virtual qmDocument* NewDocument(const wxString& name, qmFileEncoding encoding, qmFileEOL eol);
  // The open dialog; every chosen file is opened. True when at least one opened.
  virtual bool HandleFileOpen();

  // ---- dialogs ----
  wxDocTemplate* SelectDocumentPath(wxDocTemplate** templates, int count, wxString& path, long flags,
                                    bool save = false) override;
  virtual void SelectDocumentPathMultiple(wxArrayString& paths);
  // A file that cannot be written (kind 1) or read (kind 2): tells the user so. The editor never
  // restarts itself with administrator rights, so the answer is always false: the document
  // stays open read-only (kind 1) or is not opened (kind 2).
  static bool HandleFilePrivileges(int kind, const wxString& path);

  // ---- names of new documents ----
  wxString MakeNewDocumentName() override;
  wxString GetNextNewDocumentName();

  // ---- finding documents ----
  // flags 1: by the working file's full path; 2: by the file name, which also finds the file
  // under another spelling of its path (relative, through a link, a second hard link). A remote
  // placeholder matches by its name whatever the flags.
  wxDocument* GetDocumentByPath(const wxString& path, int flags);
  void AddFileToHistory(const wxString& file) override;
  void FileHistoryUseMenu(wxMenu* menu) override;
  // The desktop's recent-file list learns of the local files added to the histories (files and
  // projects) once `window` is first drawn (or `kDesktopRecentHoldMaxMs` of the event loop at
  // most): until then they wait, in their order. Its first use reads the user's whole list
  // of recent files, which a start that opens files need not wait for. The hold may begin
  // before the window is made (`HoldDesktopRecentFiles`: a window's making adds its lists).
  // The release lets them go at once; the main window's close and the manager's end do too.
  void HoldDesktopRecentFiles();
  void HoldDesktopRecentFilesUntilFirstDraw(wxTopLevelWindow* window);
  void ReleaseDesktopRecentFiles();
  static constexpr int kDesktopRecentHoldMaxMs = 2000;
  bool GetRealFileName(const wxString& workPath, wxString& name);
  // While one stands, the file a name names on disk is looked at once and remembered, not once
  // for every path opened or looked for: a session's restore opens hundreds of files one after
  // the other, and each looked at the files of all the documents opened before it. Only for
  // runs in which nothing renames, links or replaces those files; they nest.
  class KnownFilesScope {
   public:
    explicit KnownFilesScope(qmDocManager& manager);
    ~KnownFilesScope();
    KnownFilesScope(const KnownFilesScope&) = delete;
    KnownFilesScope& operator=(const KnownFilesScope&) = delete;

   private:
    qmDocManager& manager_;
  };
  // While one stands, the recent-file list takes the files opened without updating its menus:
  // each file added to a full list took a menu's last item away, appended a new one and
  // relabelled every item, hundreds of times in a session's restore. When the last scope ends,
  // each such menu gets the list's items once. Only menus that hold the list's items alone are
  // held back; the others keep being updated as files are added. They nest.
  // When every menu of the list is held back, the list itself waits too: each file added moved
  // the list's nine entries and wrote every item's label anew. The files are remembered in
  // order and, when the last scope ends, the list takes the last of them only (its nine
  // entries end the same), the system's recent-file list having taken each file as it came.
  class HistoryMenusScope {
   public:
    explicit HistoryMenusScope(qmDocManager& manager);
    ~HistoryMenusScope();
    HistoryMenusScope(const HistoryMenusScope&) = delete;
    HistoryMenusScope& operator=(const HistoryMenusScope&) = delete;

   private:
    qmDocManager& manager_;
  };
  void GetAllOpenFiles(wxArrayString& paths, bool workFiles);
  void SetActiveFileOpenPath(const wxString& path) { m_lastDirectory = path; }
  const wxString& GetActiveFileOpenPath() const { return m_lastDirectory; }
  bool OkToDetectFileChanges() const { return fileChangesOk; }

  // ---- languages after the word files were read again ----
  // Every document whose file exists is detected again; one that now gets another language (another
  // index, or another language at its index) takes it and its views apply their settings again.
  // Untitled documents keep theirs.
  void RedetectSyntaxFileTypes();
  // A project's own word files from `dir` in place of every loaded language, then the documents
  // detected again. An empty `dir` reads nothing; one that is no folder is reported and read
  // neither. True when the word files were read.
  bool LoadProjectWordFiles(const wxString& dir);
  static const wchar_t* const kProjectWordFilesError;
  // The options of the next open (filled by the dialogs or by callers).
  qmFileOptions& GetFileOptions() { return fileOptions; }
  // A new untitled document was made: true for the first one of the manager's (the run's) life.
  bool NoteUntitledDocument() {
    const bool first = !untitledMade;
    untitledMade = true;
    return first;
  }

  // ---- histories ----
  void AddProjectFileToHistory(const wxString& path);
  void UseMenuForProjectFileHistory(wxMenu* menu);
  void AddProjectFilesToMenu();
  wxString GetProjectHistoryFile(int index) const;
  void AddRemoteFileToHistory(const wxString& name, const wxString& account);
  void UseMenuForRemoteFileHistory(wxMenu* menu);
  void AddRemoteFilesToMenu();
  void GetRemoteHistoryFile(int index, wxString& name, wxString& account) const;
  // One text per entry, most recent first: the account id, "|" and the name.
  wxArrayString GetRemoteFileHistoryArray() const;
  // Takes texts of that form (others skipped), keeping their order.
  void SetRemotefileHistoryArray(const wxArrayString& texts);
  const std::deque<std::pair<wxString, wxString>>& GetRemoteEntries() const { return remoteEntries; }
  wxFileHistory* GetProjectHistory() const { return projectHistory; }
  wxFileHistory* GetRemoteHistory() const { return remoteHistory; }
  void RemoveAllHistoryMenus();
  void RemoveAllFileHistoryMenus();
  void RemoveAllProjectFileHistoryMenus();
  void RemoveAllRemoteFileHistoryMenus();

  // ---- menu events ----
  void OnFileOpen(wxCommandEvent& event);
  void OnFileClose(wxCommandEvent& event);
  void OnUpdateFileClose(wxUpdateUIEvent& event);
  void OnUpdateSaveAs(wxUpdateUIEvent& event);
  void OnUpdateRevertToSaved(wxUpdateUIEvent& event);

  static const wchar_t* const kUnknownFormat;
  static const wchar_t* const kCouldNotOpen;

  // The last editor view of the document goes to the line and column (and comes forward).
  static void GoToInLastView(qmDocument* doc, long long line, long long column, bool activate);

 private:
  // The parent of the manager's messages: the focused window's dialog or frame, else the top
  // window.
  static wxWindow* MessageParent();
  void ResetFileOptions() { fileOptions = qmFileOptions(); }
  // The first editor view of a document, null when it has none.
  static qmDocumentView* FirstEditorView(wxDocument* doc);
  // Makes the view the current one and brings its frame forward.
  static void ActivateView(qmDocumentView* view);
  // The open dialog's folder: `folder`, or as "Settings/DirectoryUsage" says the folder of the
  // current document's file (1) or "Settings/First Open Directory" (2).
  wxString StartFolder(const wxString& folder);

  qmFileOptions fileOptions;
  wxFileHistory* projectHistory = nullptr;
  wxFileHistory* remoteHistory = nullptr;
  std::deque<std::pair<wxString, wxString>> remoteEntries;
  bool fileChangesOk = true;
  bool untitledMade = false;
  // The files looked at while a KnownFilesScope stands; null otherwise.
  std::unique_ptr<qmKnownFiles> knownFiles;
  int knownFilesScopes = 0;
  // The recent-file menus held back while a HistoryMenusScope stands.
  std::vector<wxMenu*> heldHistoryMenus;
  int historyMenusScopes = 0;
  // The files added to the recent-file list while it waits, oldest first, and whether it waits.
  std::vector<wxString> heldHistoryFiles;
  bool historyFilesHeld = false;
  void AddHeldHistoryFiles();
  // The files' addresses for the desktop's recent-file list while it waits, oldest first.
  std::vector<std::string> heldDesktopRecent;
  bool desktopRecentHeld = false;
  class ReleaseTimer;
  std::unique_ptr<ReleaseTimer> desktopRecentTimer;
  // Let go with the manager: a release still to come from the window finds it gone.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  void AddToDesktopRecent(const wxString& file);
#ifdef __WXGTK__
  static void AddToDesktopRecentNow(struct _GtkRecentManager* recent, const char* uri);
#endif

  wxDECLARE_DYNAMIC_CLASS(qmDocManager);
  wxDECLARE_EVENT_TABLE();
};

// Repaints a window and all its descendants at once.
void RefreshAll(wxWindow* window);
