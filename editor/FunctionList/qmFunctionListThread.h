// The worker behind the function list pane: on request it asks the pane for the files to
// search, finds their functions with the function definitions of the word files through the
// find driver, keeps the results of earlier searches per file and language, and announces the
// end of each search. It never touches a window: everything reaches the pane as queued events
// through a link that the pane cuts when it goes away.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <wx/datetime.h>
#include <wx/event.h>
#include <wx/string.h>

#include "ThreadEventData.h"
#include "korRegisteredThread.h"
#include "qmFunctionListCache.h"
#include "qmFindTypes.h"

class qmFindReplace;
struct qmFindSettings;

// One run of lines of one language in a document.
struct FUNCTIONLIST_MULTISYNTYPE {
  wxString documentPath;        // empty for the single default run
  int fileLanguage = -1;        // the language of the whole file
  int language = -1;            // the language of this run: what the search uses
  int nextLanguage = -1;        // the language of the line that ended the run
  long long lineCount = -1;     // display lines of the view; -1 when not counted
  long long nextLine = 0;       // the line after the first line of the following run
  long long endPosition = 0;    // where the following run begins; the largest value for the last
};

// One file to search, as the pane fills it.
struct FUNCTIONLIST_FILE {
  wxString path;         // skipped when empty
  wxString workingPath;  // working file of the document that shows it; empty when not open
  int encoding = 0;
  int language = -1;
  bool open = false;
  std::vector<FUNCTIONLIST_MULTISYNTYPE> segments;  // never empty
};

// One cache entry: what a search of one file in one language found, and the file's state then.
struct FUNCTION_FILE {
  wxDateTime modified;   // invalid when it could not be read
  int64_t modifiedNs = -1;  // the same with its sub-second part, nanoseconds since the epoch
  int64_t size = -1;
  wxDateTime storedAt;   // local time, to the second
  std::vector<FUNCTION_GROUP_RESULT> results;
};

// A searched file's state when its search began: what a cache entry is checked against.
struct FunctionListFileState {
  bool valid = false;
  bool regular = false;  // a file (through links), as a file that exists for the search
  int64_t modifiedNs = -1;
  int64_t size = -1;
  wxDateTime modified;
};

// The request record of the file-list handshake.
using qmFunctionListRequest = kor::ThreadEventData<std::vector<FUNCTIONLIST_FILE>>;

// Ids of qmEVT_FUNCTIONLIST: the file request (client data: the qmFunctionListRequest, to be
// filled and signalled) and the end of a search (the results are ready).
enum : int { qmFUNCTIONLIST_FILE_REQUEST = 10000, qmFUNCTIONLIST_SEARCH_ENDED = 10001 };

// The thread's way to its pane. The pane holds it too and calls Detach() when it is destroyed:
// from then on every event the thread or its driver sends is dropped (a dropped file request
// wakes the thread), so nothing reaches a destroyed pane. It also carries the end of the
// thread's system thread, so that the pane can wait for it: the thread deletes itself, and its
// end event may be dropped or never handled, yet nothing it uses may go before it has ended.
class qmFunctionListLink : public wxEvtHandler {
 public:
  explicit qmFunctionListLink(wxEvtHandler* pane) : pane_(pane) {}
  void QueueEvent(wxEvent* event) override;
  void AddPendingEvent(const wxEvent& event) override { QueueEvent(event.Clone()); }
  void Detach();
  bool Attached() const;
  // Called by the thread as it starts, with the wait for the end of its system thread.
  void Started(std::shared_ptr<kor::ThreadEndWait> end);
  // Waits until the thread that was started has started and its system thread has finished,
  // its clean-up and the toolkit's end-of-thread work included (main thread, after Stop()).
  void WaitForThreadEnd();

 private:
  mutable std::mutex lock_;
  wxEvtHandler* pane_;
  std::condition_variable startedSignal_;
  bool started_ = false;
  std::shared_ptr<kor::ThreadEndWait> end_;
};

class qmFunctionListThread : public kor::korRegisteredThread {
 public:
  static constexpr int kCacheEntries = 20;
  // Files of this size or more are searched by the function strings, which stream the file.
  static constexpr int64_t kGroupFileLimit = 10485760;

  // Creates the system thread (not started). A detached thread: it deletes itself when its
  // body returns after Stop().
  explicit qmFunctionListThread(std::shared_ptr<qmFunctionListLink> link);
  ~qmFunctionListThread() override;

  void SetCommand(int command);
  void Abort();
  // Resumes a paused thread, ends the running search and asks for a new one, which searches
  // with the find settings as they are now (main thread).
  void RefreshFunctionList();
  // Ends the running search and the thread.
  void Stop();

  // The results of the latest search, read under CommandLock() when the end event arrives.
  std::recursive_mutex& CommandLock() { return commandLock_; }
  const std::vector<FUNCTION_GROUP_RESULT>& Results() const { return results_; }
  // The same handed over (left empty), for the one reader that shows them: no copy of each.
  std::vector<FUNCTION_GROUP_RESULT> TakeResults() {
    std::vector<FUNCTION_GROUP_RESULT> taken;
    taken.swap(results_);
    return taken;
  }

 protected:
  ExitCode Entry() override;
  // The find driver of one search, sending to `window`, with the settings of its request.
  virtual qmFindReplace* NewDriver(wxEvtHandler* window, std::shared_ptr<const qmFindSettings> settings);

 private:
  void Search(std::shared_ptr<const qmFindSettings> settings);
  bool Aborted();
  void FunctionStrings(const FUNCTIONLIST_FILE& file, const wxString& searched, FINDSTRUCT& request);
  void FunctionGroups(const FUNCTIONLIST_FILE& file, const wxString& searched, const FunctionListFileState& state,
                      FINDSTRUCT& request);
  void StoreInCache(const std::pair<wxString, int>& key, FUNCTION_FILE entry);

  // Shared with the word-file reload hook, which may outlive the thread.
  struct ReloadGate {
    std::mutex searchLock;  // held while a search reads the language table
    std::mutex threadLock;
    qmFunctionListThread* thread = nullptr;  // cleared when the thread goes
    unsigned tables = 0;                     // word-file loads so far, under searchLock
  };

  std::shared_ptr<qmFunctionListLink> link_;
  std::shared_ptr<ReloadGate> gate_;
  int reloadHook_ = 0;
  std::recursive_mutex commandLock_;
  int command_ = 0;
  std::shared_ptr<const qmFindSettings> settings_;  // taken by the latest refresh
  // Of a search asked for without a refresh: the default settings, with the texts translated
  // when the thread was made (on the main thread).
  std::shared_ptr<const qmFindSettings> defaults_;
  qmFindReplace* driver_ = nullptr;
  std::atomic<bool> abort_{false};
  std::vector<FUNCTION_GROUP_RESULT> results_;
  qmFunctionListCache<std::pair<wxString, int>, FUNCTION_FILE> cache_;
  // The settings and the word-file load the cached results were found with (worker only).
  std::shared_ptr<const qmFindSettings> cacheSettings_;
  unsigned cacheTables_ = 0;
};

// Whether `path` is absolute with no empty, "." or ".." part and no separator at its end: split
// into folder and name and joined again, as a function-group search would, it comes back the
// same, so the search can be handed it whole.
bool qmFunctionListPlainPath(const wxString& path);
