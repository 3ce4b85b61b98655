// One compare run of a text session: a heap object shared by the session tab and the run's
// worker threads. The worker checks the size limits, converts each set side on a thread of its
// own, runs the line diff of pair 1-2, builds the result and hands it to the tab through
// acknowledged events (INIT_ALL, ENABLE_BUT, TEXT_REFRESH), then posts THREAD_COMPLETED with
// the run's result code. The tab stops and joins the run before it frees anything the run
// uses; every wait of the run then ends with a "gone" answer.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include <wx/event.h>
#include <wx/string.h>

#include "ThreadEventData.h"
#include "stTMSIgnoreOptions.h"

class CMainTextWrapper;
class CTextFile;
class twCompareSession;
class twSidePreload;
class twxResult;

// Result codes of a run.
enum {
  twRUN_FINISHED = 0,
  twRUN_NOT_RUNNING = 1,
  twRUN_FAILED = 2,  // failed, refused or stopped
  twRUN_NO_MEMORY = 88,
};

// Go states of a session.
enum { twGO_NOTHING = 1, twGO_READY = 2, twGO_COMPARED = 4, twGO_RUNNING = 8 };

// Cursor states posted with twxEVT_CURSOR_STATE (bit 0: busy).
enum { twCURSOR_NORMAL = 0, twCURSOR_BUSY = 1 };

// THREAD_COMPLETED carries the result code (GetInt), the message that tells the user why a run
// was refused or failed (GetString, empty: none) and 1 in GetExtraLong when it was stopped.

// What a run works on and for; everything here outlives the run (the tab joins it first).
struct twRunSetup {
  twCompareSession* session = nullptr;  // engine callbacks and the stop flag
  wxEvtHandler* tab = nullptr;          // receives the run's events
  CMainTextWrapper* facade = nullptr;   // the result model of the session
  CTextFile* files[3] = {nullptr, nullptr, nullptr};
  bool sideSet[3] = {false, false, false};
  int compareMode = 3;
  bool quiet = false;      // no cursor, enable or Go-state messages
  bool afterLoad = false;  // the run follows a file load: nothing is compared
  bool editedLines = false;
  // The run's own copies, taken at its start: a toggle during the run cannot reach it.
  stTMSIgnoreOptions ignoreOptions;
  int encodings[3] = {0, 0, 0};
  // Memory to plan with; 0 asks the machine.
  uint64_t availableMemory = 0;
  // Test hook: the first appends to the pair 1-2 list fail as if memory had run out.
  int failAppends = 0;
  // The start's files read ahead (twSidePreload): their line counts and loaded sides are taken
  // when they are the run's files as they stand, and their pair 1-2 diff with them when it was
  // made with the run's settings; the rest is dropped once the sides are in. The run's stop
  // stops what is still being read or compared.
  std::shared_ptr<twSidePreload> preload;
};

// Acknowledges a handshake event of a run: the handler's last step on every path. Events
// without an acknowledgement ignore it.
void twAcknowledgeRunEvent(kor::korCommandEvent& event);

class twCompareRun : public std::enable_shared_from_this<twCompareRun> {
 public:
  static std::shared_ptr<twCompareRun> Create(const twRunSetup& setup);
  ~twCompareRun();

  // Starts the worker thread; false (and nothing started) when it cannot be created or run.
  bool Start();
  // Main thread: stops the run, ends every wait of the run with "gone", and joins the worker and
  // its conversion jobs. Nothing of the run touches the tab afterwards. Safe to call twice.
  void StopAndJoin();
  // True once the worker returned (its completion event is posted or dropped).
  bool IsFinished() const { return finished_.load(); }
  // StopAndJoin let the run go before its worker had posted the completion: the tab gets no
  // completion event of this run and ends it itself.
  bool CompletionDropped() const { return completionDropped_.load(); }
  bool IsGone() const { return gone_.load(); }
  int GetResultCode() const { return code_.load(); }
  // The run ended because it was stopped.
  bool WasStopped() const { return stopped_.load(); }
  const twRunSetup& Setup() const { return setup_; }
  // The run's number among the runs of the program; its cursor and Go-state events carry it in
  // GetExtraLong, so that those of a run let go before they were handled are told apart.
  long Serial() const { return serial_; }

  // The lists the run made (pair 1-2 and pair 2-3), handed over by the tab's INIT_ALL handler
  // on the main thread; null before the run made them or after they were taken.
  std::unique_ptr<twxResult> TakeResult12();
  std::unique_ptr<twxResult> TakeResult23();

  // The body of the worker; runs on the calling thread (tests call it directly).
  int Work();

  // Done and result cells of the conversion jobs, per side (50 running, 100 done, 0 not run).
  int DoneCell(int side) const { return done_[side].load(); }
  int ResultCell(int side) const { return result_[side].load(); }
  // The number of conversion jobs started by the last Work().
  int ConversionJobs() const { return jobs_started_; }
  // The last Work() took pair 1-2's list from the diff made ahead of it.
  bool ComparedAhead() const { return compared_ahead_; }
  // The message of a refused or failed run.
  wxString GetMessage() const;
  // The run failed after it began to rewrite the result model: the model holds no result.
  bool ClosedTheModel() const { return closedModel_.load(); }

  // Size limit of one file: the message naming it when it is over the limit, else empty. The
  // size is looked up first; only a file within the byte limit has its lines counted, once.
  static wxString CheckSizeLimit(CTextFile* file, twCompareSession* session, bool* aborted);

 private:
  explicit twCompareRun(const twRunSetup& setup);
  class Thread;

  // Posts a display-only event of `type` carrying `value`.
  void Post(wxEventType type, int value);
  // Posts `type` and waits until the tab acknowledged it; false when the tab is gone.
  bool Handshake(wxEventType type);
  bool Stopped() const;
  int Fail(const wxString& message, bool resetGo, bool stopped);
  std::atomic<bool> stopped_{false};
  bool Convert();
  void ConvertSide(int side);
  // Both sides taken from the preload of the start; false when it cannot serve them.
  bool TakePreloadedSides();

  twRunSetup setup_;
  long serial_ = 0;
  std::atomic<bool> gone_{false};
  std::atomic<bool> finished_{false};
  std::atomic<bool> completionDropped_{false};
  std::atomic<int> code_{-1};
  std::atomic<int> done_[3];
  std::atomic<int> result_[3];
  int jobs_started_ = 0;
  bool compared_ahead_ = false;
  bool modelTouched_ = false;  // the worker began to rewrite the session's result model
  std::atomic<bool> closedModel_{false};
  mutable std::mutex mutex_;
  std::condition_variable jobs_done_;
  std::vector<std::shared_ptr<kor::ThreadEventBase>> waits_;
  std::vector<Thread*> threads_;
  Thread* worker_ = nullptr;
  std::unique_ptr<twxResult> new12_, new23_;
  std::unique_ptr<twxResult> ahead12_;  // pair 1-2's list, made ahead on the sides taken
  wxString message_;
};
