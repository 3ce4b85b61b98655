// The find and replace driver: one request at a time, set up from the dialog settings of its
// type or from a caller's request, dispatched to the operation of its type; it prepares each
// search, shows the messages of all find operations, carries cancellation and sends the
// output lines of the searches.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <wx/event.h>
#include <wx/string.h>

#include "Abortable.h"
#include "korCommandEvent.h"
#include "korRegisteredThread.h"
#include "qmEventRecords.h"
#include "qmFRUtil.h"
#include "qmFindScan.h"
#include "qmFindTypes.h"

class qmFile;
class qmFind;
class qmFindHost;
class qmFindView;
struct qmGroupPerlCopy;

enum qmFRType : int32_t {
  FR_FIND = 0,
  FR_FIND_IN_FILES = 1,
  FR_REPLACE = 2,
  FR_REPLACE_IN_FILES = 3,
  FR_HEX_FIND = 4,
  FR_HEX_REPLACE = 5,
  FR_FUNCTION_GROUPS = 6,
};

enum qmFRCommand : int32_t {
  FR_CMD_FIND_PREVIOUS = 0,
  FR_CMD_FIND_NEXT = 1,
  FR_CMD_COUNT_ALL = 2,
  FR_CMD_REPLACE = 3,
  FR_CMD_REPLACE_ALL = 4,
  FR_CMD_IN_FILES = 5,
};

enum qmFRState : int32_t {
  FR_STATE_DIALOG = 0,
  FR_STATE_SELECTION = 1,
  FR_STATE_SCRIPT = 2,
  FR_STATE_INLINE = 3,
  FR_STATE_KEEP = 0x1000,
};

// The message box of a worker thread, shown on the main thread (qmEVT_FIND_MESSAGE).
struct qmFindMessage {
  wxString text;
  wxString caption;
  int style = 0;
  int answer = -1;
};
wxDECLARE_EVENT(qmEVT_FIND_MESSAGE, kor::korCommandEvent);
// The main-thread side: shows the box of the event through `host` and wakes the worker.
void qmHandleFindMessageEvent(kor::korCommandEvent& event, qmFindHost& host);

// True when a word of `name` (split at spaces) is one of `excludes`, exactly and with case.
bool CheckExcludes(const std::vector<wxString>& excludes, const wxString& name);

// The line ends of a file as a function-group find decides them, counted from the second
// character on: 0 CR LF when CR LF pairs are at least the lone LFs and CRs together, else 2 CR
// when lone CRs outnumber lone LFs, else 1 LF; `fallback` ("Default EOL") without any.
int FunctionGroupLineTerminator(const std::string& text, int fallback);
int FunctionGroupLineTerminator(const std::wstring& text, int fallback);

// Message box style of the find messages: OK with the exclamation icon.
constexpr int kFindMessageStyle = 260;

// The settings a driver reads besides the options of its dialog pages, taken together on the
// main thread. A driver made with them (one that runs on a worker) never reads the
// configuration: each of its requests comes whole from its caller.
struct qmFindSettings {
  bool allowRewind = true;
  bool showAutoUnhide = true;
  wxUniChar caretChar = '^';
  wxUniChar pageBreakChar = 0x0c;
  int maxColumns = 4096;
  bool showSearchTime = false;
  int defaultEol = 1;  // "Default EOL": the line ends of a file that has none
  std::vector<wxString> favouriteFiles;
  FindOut findOuts[3];  // the formats of the three output variants
  // The texts the search shows from its thread; null: looked up where the driver takes these
  // settings.
  std::shared_ptr<const qmFindTexts> texts;
  // The ignore texts of the find in files and the replace in files pages (folders, files):
  // a caller's request of those types does not carry them.
  wxString ignoreDirectories[2], ignoreFiles[2];

  // The settings now; the defaults above when there is no configuration. Main thread only.
  static qmFindSettings FromConfig();
  // Every member equal (a member added above belongs here too): results found under one are
  // the results under the other.
  bool operator==(const qmFindSettings& other) const;
  bool operator!=(const qmFindSettings& other) const { return !(*this == other); }
};

class qmFindReplace : public kor::korRegisteredThread,
                      public Abortable,
                      public qmFileScanHost,
                      public qmFindEscapeSource {
 public:
  // `parent` receives the output batches and the thread events; `host` gives the windows.
  // Without `settings` the driver reads the configuration at construction and at each new
  // set-up (main thread); with them it keeps those for its life.
  qmFindReplace(wxEvtHandler* parent, qmFindHost* host, std::shared_ptr<const qmFindSettings> settings = nullptr);
  ~qmFindReplace() override;

  virtual bool DoFindReplaceCommand(qmFRType type, qmFRCommand command, int state, bool extend,
                                    const AllOpenFiles* openFiles, FINDSTRUCT* request);
  // Whether the last find or replace matched.
  bool GetFound() const { return targetFound_; }

  // Abortable.
  int MessageBox(const wxString& text, const wxString& caption, int style) override;
  bool CanAbort() override { return true; }
  void Abort() override { abortRequested_.store(true); }
  bool CheckAbort() override;
  bool CanCancelAbort() override { return true; }
  void CancelAbort() override { abortRequested_.store(false); }

  // Set-up.
  void Defaults();
  void Init();
  void InitFromFindStruct(const FINDSTRUCT* r);
  void InitLegacy();
  void InitFindStruct();
  void ModifySearchReplaceString(wxString& text) const;
  static void ModifySearchReplaceString(wxString& text, int terminator);
  qmFRCommand GetKeyCommand();
  void ReleaseFindTargets();
  static void ParseIgnoreString(const wxString& text, std::vector<wxString>& list);
  static int GetIgnoreFilesByFilter(const wxString& folder, const wxString& filter,
                                    std::vector<wxString>& list);

  // Search set-up.
  bool SetFindDataForSearch(FINDSTRUCT& r, const wxString& find, const wxString& replace, bool down,
                            bool keepFlags, qmFind* perl);
  bool SetFindPositionsForSearch(int64_t selStart, int64_t selEnd, FINDSTRUCT& r, qmFind* perl);
  bool InitPerlSearch(FINDSTRUCT& r, qmFind* perl);
  bool ReportUnrecoverablePerlError(qmFind* perl);
  bool ReportUnrecoverablePerlError(int errorCode);

  // Output lines: posted to the parent at once, or (type with bit 1) queued and posted in
  // batches of up to 100; `flush` posts what is queued.
  void SendLine(const wxString& file, const wxString& text, int64_t line, int column,
                int64_t position, uint32_t type, bool flush);
  void ClearOutputQueue() {
    outputQueue_.clear();
    packedQueue_.clear();
  }
  // Lines queued and not yet posted.
  size_t QueuedLines() const { return outputQueue_.size() + packedQueue_.size(); }
  // Queued lines that only go to the output window travel packed (qmPackedOutputLines) when the
  // parent takes them so (qmRouteOutput does); off, every batch carries records.
  void PackOutputLines(bool on) { packOutput_ = on; }
  // Posts or queues a made record, as SendLine does without `flush` (its flags are its type).
  void SendRecord(OUTWINSTRUCT&& record);
  // SendLine without `flush` that takes the text into the record (`text` is left empty).
  void SendTakenLine(wxString& text, const wxString& file, int64_t line, int column, int64_t position,
                     uint32_t type);
  // On a worker, waits while the window has many of this driver's batches still to take.
  void WaitForOutputRoom();

  // The scanners' host.
  std::vector<wxString> ExtOut(qmExtOutKind kind, int variant, const wxString& path,
                               const wxString& findText, const wxString& line, int64_t number,
                               int64_t count) override;
  void SendLine(const wxString& file, const wxString& text, int64_t line, int column,
                int64_t offset, uint32_t type) override {
    SendLine(file, text, line, column, offset, type, false);
  }
  // A found line whose format makes one line becomes its record at once: its text expanded
  // into the record's own string, not into a list of lines each copied again.
  void SendFoundLine(int variant, const wxString& path, const wxString& findText, const wxString& line,
                     int64_t number, int column, int64_t offset, uint32_t type) override;
  void CopyNotWritten(const wxString& path, const wxString& folder, int error, uint32_t type) override;
  bool FunctionListSwitch() const override { return functionListMode_; }
  wxString PlainFunctionGroup() const override { return texts_->functionGroup; }
  std::vector<FUNCTION_GROUP_RESULT>& FunctionGroupResults() override { return groupResults_; }
  int64_t FileScan(qmScanSource& source, int64_t start, int64_t end, const wxString& path,
                   FINDSTRUCT& request);
  int64_t FileScanUnicode(qmWideScanSource& source, int64_t start, int64_t end,
                          const wxString& path, FINDSTRUCT& request);
  // Scans an opened file whole, by its encoding's scanner (the wide one for UTF-16 and UTF-32).
  int64_t ScanWholeFile(qmFile& file, const wxString& path, FINDSTRUCT& request);

  // Escapes of the find and replace texts.
  wxUniChar PageBreakChar() override { return pageBreakChar_; }
  wxString ClipboardText() override;
  bool HasView() override { return view_ != nullptr; }
  int64_t SelectionSize() override;
  wxString SelectedText() override;

  // Starts the clock after which a main-thread search shows its progress (every request
  // starts it).
  void StartRequestClock();
  void EndRequestProgress();

  qmFindView* GetCurrentView();

  // Find and replace in the active view (qmFindReplaceView.cpp).
  // One find next (previous when not `down`) in view_; non-zero when a match was selected.
  int OnFindNextNew(const wxString& find, const wxString& replace, bool down, bool extend, bool macro,
                    FINDSTRUCT& fs);
  // Selects the next replace target; `isTarget` becomes true when the selection was one.
  bool FindNextReplaceTarget(bool& isTarget);
  // Highlight all: every match becomes a find target; true unless aborted.
  bool OnFindAll(const wxString& find, FINDSTRUCT& fs);
  // The number of matches, reported on the status line unless `quiet`.
  long long CountAll(const wxString& find, FINDSTRUCT& fs, bool quiet);
  // Lists the matching lines of the document (output types 0x206 ... 0x212).
  void FindListLines(FINDSTRUCT& fs);
  void SaveFilePos();
  void RestoreFilePos();
  // The initial text of the find dialog: the selection or the word under the caret.
  static void GetSelectedWordorWordUnderCursorForFind(qmFindView* view, wxString& text, int type, bool takeWord);
  // The 1-based columns of the view's column selection.
  static void GetColumns(qmFindView* view, int& from, int& to);
  // The longest selection or word taken as the find text, in characters.
  static constexpr size_t kMaxPickedFindText = 9999;

  // Replace all in the view (qmFindReplaceAll.cpp): every match of the document, its selection or
  // a column range replaced in one pass over the working file, as one undo step; the number of
  // replacements. `quiet` shows no box and no status line.
  long long OnReplaceAll(const wxString& find, const wxString& replace, FINDSTRUCT& fs, bool quiet);
  // The same operations over all open documents: the number of matches, one find next or
  // previous (`findOnly`) or replace next walking the document tabs, and the replacements made.
  long long CountAllOpen(const wxString& find, FINDSTRUCT& fs);
  bool OnFindReplaceOpen(const wxString& find, const wxString& replace, bool findOnly, FINDSTRUCT& fs);
  long long OnReplaceAllOpen(const wxString& find, const wxString& replace, FINDSTRUCT& fs);
  FINDSTRUCT& Request() { return request_; }

  // Find in files: the walk over the request's source, one folder, one file pattern.
  bool DoFindReplaceInFiles(FINDSTRUCT& r);
  bool DirSearch(const wxString& folder, const wxString& filter, FINDSTRUCT& r, bool recurse);
  bool IgnoreSubDir(const wxString& parent, const wxString& subfolder, bool leaveHidden, bool useList);
  void GetIgnoreFiles(const wxString& folder, std::vector<wxString>& list);
  static bool IgnoreFile(const wxString& path, const std::vector<wxString>& list);
  void OutputFileError(const wxString& path, FINDSTRUCT& r, uint32_t type);
  // One folder's entries in the order the system lists them, the folder held open while its
  // files are searched: each is opened by its name in the folder, not by its whole path.
  struct FolderListing {
    struct Entry {
      wxString full;     // the entry's full path
      std::string name;  // its name as the system gives it
      bool isFolder;
    };
    std::vector<Entry> entries;
    int fd = -1;  // the opened folder, -1 when it could not be opened
    FolderListing() = default;
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;
    ~FolderListing() { Close(); }
    void Close();
  };
  // `listing`: the folder's entries when the caller has listed it.
  bool FileSearch(const wxString& folder, const wxString& pattern, FINDSTRUCT& r,
                  const FolderListing* listing = nullptr);
  // Replaces every match in one listed file; counts it, lists it and tells the main window.
  void ReplaceInFile(qmFile& file, const wxString& full, const wxString& display, qmFileEncoding encoding,
                     uint32_t base, FINDSTRUCT& r);
  // "Total Search Time: " and the seconds with two decimals.
  static wxString SearchTimeLine(int64_t milliseconds, const wxString& format);
  static wxString SearchTimeLine(int64_t milliseconds) {  // main thread
    return SearchTimeLine(milliseconds, qmFindTexts::Translated()->searchTime);
  }
  // Taken on the main thread before a walk: the favourite files and "Show Search Time".
  std::vector<wxString> favouriteFiles_;
  bool showSearchTime_ = false;
  // The open project's files as a find in files searches them, taken on the main thread at
  // set-up: no project is read on the worker.
  struct ProjectFiles {
    bool open = false;
    wxString filter;  // the project filter, "*.*" when it has none
    bool includeSubfolders = true;
    // Absolute entries in the project's order; a folder entry ends with "/" and has its filter.
    std::vector<std::pair<wxString, wxString>> entries;
  };
  ProjectFiles projectFiles_;
  // Fills projectFiles_ from the open project (empty when none is open).
  void TakeProjectFiles();

 protected:
  // Steps shared by the plain and the threaded driver: the request's set-up (keep path or a
  // new set-up from the settings or the caller's request), and the dispatch by type.
  void SetUpRequest(qmFRType type, qmFRCommand command, int state, bool extend,
                    const AllOpenFiles* openFiles, FINDSTRUCT* request);
  bool Dispatch();

  // The operations of each type, filled in by their own classes.
  virtual bool Find();
  virtual void Replace();
  // Hex find next or previous, and hex replace all, replace one or find (qmFindReplaceAll.cpp).
  bool HexFind(bool down, bool extend);
  bool HexReplace();
  virtual void FindReplaceInFiles();
  // The function groups of the language over the file named by the request's folder and file
  // filter: a sorted tree of results in the driver's result list. False when aborted or when the
  // file cannot be opened.
  virtual bool FunctionGroupFind();

 public:
  // Runs the request's current group over its scan range of the loaded file, then drops finds
  // with an exclude word and searches each find's body with the subgroups (its children).
  bool DoFunctionGroupFind(FINDSTRUCT& request);
  // The body of a found item: from just after its first open bracket to the matching close.
  // `start` and `end` stay as set when the brackets do not balance.
  void GetFunctionGroupBounds(const FINDSTRUCT& request, const FUNCTION_GROUP_RESULT& result,
                              const qmFunctionGroup& group, int64_t& start, int64_t& end) const;
  // Line ends of the loaded file in [from, to) (byte positions).
  int64_t GroupLineEnds(const FINDSTRUCT& request, int64_t from, int64_t to) const;

 public:
  FINDSTRUCT request_;
  wxEvtHandler* parent_;
  qmFindHost* host_;
  qmFRType type_ = FR_FIND;
  qmFRCommand command_ = FR_CMD_FIND_NEXT;
  int state_ = FR_STATE_DIALOG;
  int32_t where_ = 0;
  int32_t regexType_ = 0;
  qmFileEncoding encoding_;
  wxString findWhat_, replaceWith_;
  wxString fileFilter_, folders_;
  std::vector<wxString> ignoreDirs_, ignoreFiles_;
  bool matchCase_ = false, wholeWord_ = false, listLines_ = false, highlightAll_ = false,
       columnSearch_ = false, useRegex_ = false, preserveCase_ = false, fromTop_ = false,
       recursive_ = false, unicodeSearch_ = false, resultsToEditWindow_ = false,
       noMatchFiles_ = false, noMatchLines_ = false, ignoreHiddenDirs_ = false;
  wxString ignoreDirsText_;
  bool listChangedFiles_ = false, useEncoding_ = false;
  std::atomic<bool> abortRequested_{false};
  // Output batches posted and not yet freed by the window; a worker waits while too many are.
  std::shared_ptr<std::atomic<int>> outputInFlight_ = std::make_shared<std::atomic<int>>(0);
  bool outputWaitGivenUp_ = false;
  bool targetFound_ = false;
  bool collectGroups_ = false;
  bool columnSelection_ = false;
  bool extendSelection_ = false;
  bool hexAscii_ = false;
  bool lastResult_ = true;
  bool macroEndOfFile_ = false;
  bool targetsKept_ = false;
  // The find and replace texts of the request as set up, before their escapes were converted:
  // every search of a kept set-up starts from them again.
  wxString requestFind_, requestReplace_;
  int64_t findColumnFrom_ = 1, findColumnTo_ = 4096;
  qmFindView* view_ = nullptr;
  int64_t searchStart_ = -1, searchEnd_ = -1, rangeStart_ = -1, rangeEnd_ = -1, lineOrigin_ = -1;
  int32_t columnFrom_ = 0, columnTo_ = 20000;
  int64_t savedTopPos_ = 0, savedSelStart_ = 0, savedSelEnd_ = 0;
  int32_t selColumnStart_ = 0, selColumnEnd_ = 20000;
  std::vector<OUTWINSTRUCT> outputQueue_;
  // Queued lines packed: only ever one of the two queues holds lines.
  qmPackedOutputLines packedQueue_;
  bool packOutput_ = false;
  wxString foundText_;  // a found line's output, made again for each
  std::vector<qmFunctionGroup> groups_;
  std::vector<FUNCTION_GROUP_RESULT> groupResults_;
  bool groupSearch_ = false;
  // Set while a function-group find runs: the scanners put their records into the request.
  bool functionListMode_ = false;
  // The file of a function-group find, loaded whole: bytes, or the code units of UTF-16/32 text.
  std::string groupText_;
  std::wstring groupWideText_;
  // The UTF-8 copy of that wide text for Perl-dialect expressions, made when one first needs it.
  std::shared_ptr<qmGroupPerlCopy> groupPerlCopy_;
  // The expressions of function-group finds compiled in this driver, by everything the compiler
  // reads: each file of a search takes them without compiling them again.
  struct GroupCompiled {
    std::wstring find, replace;
    int encoding = -1;
    uint32_t caret = 0;
    bool matchCase = false, wide = false, unixDialect = false, withReplace = false;
    FINDSTRUCT nodes;  // owns the compiled nodes and replace records
  };
  std::vector<std::unique_ptr<GroupCompiled>> groupCompiled_;
  GroupCompiled& CompiledGroupExpression(FINDSTRUCT& r, bool wide, bool withReplace);
  // A Perl-dialect expression of the current group over the wide text loaded; false when the
  // user stopped the find.
  bool FunctionGroupPerlWideScan(FINDSTRUCT& r, const wxString& path);
  int defaultEol_ = 1;  // "Default EOL": the line ends of a file that has none
  // Process-wide; set and cleared by the drivers of every thread (the function list's workers
  // make drivers of their own), so it is atomic.
  static std::atomic<bool> findWhatLocked_;

  // Settings taken on the main thread at set-up, so that no worker reads a setting.
  std::shared_ptr<const qmFindSettings> givenSettings_;  // null: read at each set-up
  bool allowRewind_ = true;
  bool showAutoUnhide_ = true;
  wxUniChar caretChar_ = '^';
  wxUniChar pageBreakChar_ = 0x0c;
  int maxColumns_ = 4096;
  FindOut findOuts_[3];  // the formats of the three output variants
  std::shared_ptr<const qmFindTexts> texts_;  // never null once the settings are applied

 private:
  // Replace all hands the saved selection to the document's replace and takes back where its
  // ends went.
  void FollowSelection(FINDSTRUCT& fs) const;
  void TakeFollowedSelection(FINDSTRUCT& fs);
  // The format of an output variant (the ordinary one for any but the two inverted ones).
  const FindOut& OutputFormat(int variant) const { return findOuts_[variant == 1 || variant == 2 ? variant : 0]; }
  // Posts the first queued lines (up to a batch) as one batch of `type`.
  void PostQueuedLines(uint32_t type);
  // Posts a batch once the window has room for it.
  void PostBatch(qmOutputBatch* batch);
  void ApplySettings(qmFindSettings settings);
  // The options of the request type's dialog page; false when there is none to read.
  bool TakeDialogPage();
  void ResetPositions();
  // Compiles the legacy or Unix find text (and the replace text) into the request's nodes.
  void CompileLegacyExpressions(FINDSTRUCT& r, bool wide, bool withReplace);
  int64_t DocumentBOMSize();
  // Parts of find next in the view (qmFindReplaceView.cpp).
  int FindNextScanner(const wxString& find, bool down, bool extend, bool macro, bool column, bool wasFound,
                      FINDSTRUCT& fs);
  int FindNextPerl(const wxString& find, bool down, bool extend, bool macro, bool column, bool wasFound,
                   FINDSTRUCT& fs, qmFind& finder);
  int FindNextNotFound(const wxString& find, FINDSTRUCT& fs);
  int FindNextSuccess(const wxString& replace, bool down, bool extend, bool column, bool wasFound, FINDSTRUCT& fs);
  // Extends the selection the request began with to the match [ms, me] in the search's direction.
  void ExtendSelectionToMatch(bool down, int64_t ms, int64_t me);
  void ReplaceSelectedMatch(const wxString& replace, bool extend, bool column, FINDSTRUCT& fs);
  void HighlightSearchedRange(bool extend, bool column, bool wasFound, const FINDSTRUCT& fs);
  void HighlightAllRange(const FINDSTRUCT& fs);
  // A box with its own caption (the continuation question), over the find dialog or the main window.
  int AskBox(const wxString& text, const wxString& caption, int style);

  std::chrono::steady_clock::time_point requestStart_;
  std::chrono::steady_clock::time_point lastProgress_;
  bool clockRunning_ = false;
  // Folders already walked in this request, as (device, inode): a symbolic link cannot loop.
  std::set<std::pair<uint64_t, uint64_t>> walkedFolders_;
  std::chrono::steady_clock::time_point lastStatus_;
  bool progressShown_ = false;
};

// The driver of a find or replace in files on a worker thread of its own; the other request
// types run on the caller's thread as with the plain driver. State 3 runs the walk at once on
// the caller's thread, without thread events. Stop is Abort().
class qmThreadedFindReplace : public qmFindReplace {
 public:
  using qmFindReplace::qmFindReplace;
  // False when the worker thread could not be created or started (nothing runs then).
  bool DoFindReplaceCommand(qmFRType type, qmFRCommand command, int state, bool extend,
                            const AllOpenFiles* openFiles, FINDSTRUCT* request) override;

 protected:
  ExitCode Entry() override;
};
