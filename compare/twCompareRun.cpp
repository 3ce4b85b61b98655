// The compare run of a text session: its worker, its conversion jobs and its handshakes.
#include "twCompareRun.h"

#include <algorithm>
#include <system_error>
#include <thread>

#include <wx/filename.h>
#include <wx/intl.h>

#include "Diff.h"
#include "MainTextWrapper.h"
#include "TextFile.h"
#include "korRegisteredThread.h"
#include "twCompareSession.h"
#include "twEvents.h"
#include "twSidePreload.h"
#include "twSizeLimits.h"
#include "twxResult.h"

// A joinable worker of the run: the kind-1 compare worker or a kind-5 conversion job.
class twCompareRun::Thread : public kor::korRegisteredThread {
 public:
  Thread(std::shared_ptr<twCompareRun> run, int kind, int side)
      : kor::korRegisteredThread(nullptr, kind, wxTHREAD_JOINABLE),
        run_(std::move(run)),
        kind_(kind),
        side_(side) {}

 protected:
  ExitCode Entry() override {
    kor::korRegisteredThread::Entry();
    if (kind_ == 5) {
      run_->ConvertSide(side_);
    } else {
      const int code = run_->Work();
      run_->code_ = code;
      // The completion goes to the tab unless the tab has already let the run go.
      std::lock_guard<std::mutex> lock(run_->mutex_);
      if (!run_->gone_ && run_->setup_.tab) {
        auto* event = new kor::korCommandEvent(twxEVT_THREAD_COMPLETED_EVENT, -1);
        event->SetInt(code);
        event->SetString(run_->message_);
        event->SetExtraLong(run_->stopped_ ? 1 : 0);
        run_->setup_.tab->QueueEvent(event);
      }
      run_->finished_ = true;
    }
    return nullptr;
  }

 private:
  std::shared_ptr<twCompareRun> run_;
  int kind_;
  int side_;
};

void twAcknowledgeRunEvent(kor::korCommandEvent& event) {
  if (auto* envelope = static_cast<kor::ThreadEventBase*>(event.GetClientData())) envelope->Signal();
}

twCompareRun::twCompareRun(const twRunSetup& setup) : setup_(setup) {
  static std::atomic<long> runs{0};
  serial_ = ++runs;
  for (int i = 0; i < 3; ++i) {
    done_[i] = 0;
    result_[i] = 0;
  }
}

std::shared_ptr<twCompareRun> twCompareRun::Create(const twRunSetup& setup) {
  return std::shared_ptr<twCompareRun>(new twCompareRun(setup));
}

twCompareRun::~twCompareRun() = default;

bool twCompareRun::Start() {
  auto* thread = new Thread(shared_from_this(), 1, 0);
  if (thread->Create() != wxTHREAD_NO_ERROR) {
    delete thread;
    return false;
  }
  thread->SetPriority(25);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    worker_ = thread;
  }
  if (thread->Run() != wxTHREAD_NO_ERROR) {
    std::lock_guard<std::mutex> lock(mutex_);
    worker_ = nullptr;
    delete thread;
    return false;
  }
  return true;
}

void twCompareRun::StopAndJoin() {
  std::vector<std::shared_ptr<kor::ThreadEventBase>> waits;
  Thread* worker;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The worker posts its completion and marks itself finished under this lock: a run not
    // finished now never posts it. A started run only (Start keeps its worker).
    if (!gone_ && worker_ && !finished_) completionDropped_ = true;
    gone_ = true;
    waits.swap(waits_);
    worker = worker_;
    worker_ = nullptr;
  }
  jobs_done_.notify_all();
  for (auto& w : waits) w->Signal();
  // The worker joins its conversion jobs before it returns.
  if (worker) {
    worker->Wait();
    delete worker;
  }
}

std::unique_ptr<twxResult> twCompareRun::TakeResult12() {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::move(new12_);
}

std::unique_ptr<twxResult> twCompareRun::TakeResult23() {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::move(new23_);
}

wxString twCompareRun::GetMessage() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return message_;
}

void twCompareRun::Post(wxEventType type, int value) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (gone_ || !setup_.tab) return;
  auto* event = new kor::korCommandEvent(type, -1);
  event->SetInt(value);
  event->SetExtraLong(serial_);
  setup_.tab->QueueEvent(event);
}

bool twCompareRun::Handshake(wxEventType type) {
  auto envelope = std::make_shared<kor::ThreadEventBase>();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (gone_ || !setup_.tab) return false;
    waits_.push_back(envelope);
    kor::ThreadEventBase::QueueEvent(setup_.tab, type, envelope, -1);
  }
  envelope->WaitForSignal();
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = waits_.begin(); it != waits_.end(); ++it)
    if (*it == envelope) {
      waits_.erase(it);
      break;
    }
  return !gone_;
}

bool twCompareRun::Stopped() const {
  return gone_ || (setup_.session && setup_.session->IsStopRequested());
}

int twCompareRun::Fail(const wxString& message, bool resetGo, bool stopped) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!message.empty()) message_ = message;
  }
  // A model the run began to rewrite holds no result: its sides are closed, so that nothing
  // reads the rows of the last result over half-converted line tables.
  if (modelTouched_ && setup_.facade) {
    setup_.facade->CloseAllFileData();
    closedModel_ = true;
  }
  if (stopped) stopped_ = true;
  // The controls come back and the Go button offers a new run.
  if (!stopped) Handshake(twxEVT_ENABLE_BUT);
  if (resetGo || !stopped) Post(twxEVT_ENABLE_GO_BUTTON, twGO_READY);
  if (!setup_.quiet) Post(twxEVT_CURSOR_STATE, twCURSOR_NORMAL);
  return twRUN_FAILED;
}

wxString twCompareRun::CheckSizeLimit(CTextFile* file, twCompareSession* session, bool* aborted) {
  if (aborted) *aborted = false;
  if (!file) return wxString();
  const wxString name = file->GetFilePath();
  const wxString tooLarge =
      _("The file cannot be compared: it is larger than 26,214,400 bytes or longer than 100,000 lines.");
  if (file->GetFileSize() > kTwMaxFileBytes) return name + "\n\n" + tooLarge;
  if (session) session->BeginPhase(_("Detecting number of lines, please wait..."), 0);
  int stopped = 0;
  const uint32_t lines = file->GetReadLinesCount(&stopped);
  if (session) session->EndPhase(stopped ? twPROGRESS_ABORTED : twPROGRESS_COMPLETE);
  if (stopped) {
    if (aborted) *aborted = true;
    return wxString();
  }
  if (lines > kTwMaxFileLines) return name + "\n\n" + tooLarge;
  return wxString();
}

void twCompareRun::ConvertSide(int side) {
  result_[side] = 0;
  const int slot = side == 0 ? 0 : side == 1 ? 1 : 3;
  CTextFile* file = setup_.files[side];
  int code = 0;
  if (!gone_ && setup_.facade && file) {
    if (setup_.editedLines) {
      setup_.facade->SaveAndValidateChanges(slot);
      setup_.facade->UpdateRealLineCount(slot);
    } else if (setup_.facade->GetConvertToUTF8(slot) == 1) {
      code = setup_.facade->UTF8_Convertor(slot, file);
    }
  }
  // The second side's load follows the first's lines until it is told there are no more.
  if (side == 0 && setup_.facade) setup_.facade->EndSharedSource();
  result_[side] = code;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done_[side] = 100;
  }
  jobs_done_.notify_all();
}

bool twCompareRun::TakePreloadedSides() {
  CMainTextWrapper* facade = setup_.facade;
  if (!setup_.preload || !facade || setup_.editedLines || !setup_.sideSet[0] || !setup_.sideSet[1] ||
      setup_.sideSet[2] || !setup_.files[0] || !setup_.files[1] || facade->Get3Mode() ||
      !setup_.preload->GiveTables(*facade, *setup_.files[0], *setup_.files[1]))
    return false;
  // The sides are in as their loads would have left them; their files' dates are noted as
  // those loads' opens note them.
  for (int side = 0; side < 2; ++side) {
    setup_.files[side]->NoteOpened();
    result_[side] = 0;
    done_[side] = 100;
  }
  // Their diff, when this run compares them and compares them as it was made.
  if (!setup_.afterLoad && !setup_.failAppends && facade->GetSession())
    ahead12_ = setup_.preload->TakeResult12(*facade->GetSession(), setup_.session);
  return true;
}

bool twCompareRun::Convert() {
  std::vector<Thread*> jobs;
  jobs_started_ = 0;
  bool started = true;
  const bool preloaded = TakePreloadedSides();
  // What the preload holds besides goes now, before the compare needs the room.
  setup_.preload.reset();
  if (preloaded) return true;
  // When both sides of a two-way compare are loaded anew, the second side's lines that equal
  // the first's hold their texts: an equal line is kept once.
  CMainTextWrapper* facade = setup_.facade;
  const bool share = facade && !setup_.editedLines && setup_.sideSet[0] && setup_.sideSet[1] &&
                     !setup_.sideSet[2] && setup_.files[0] && setup_.files[1] && !facade->Get3Mode() &&
                     facade->GetConvertToUTF8(0) == 1 && facade->GetConvertToUTF8(1) == 1;
  if (share) facade->ShareEqualLoadedTexts(true);
  for (int side = 0; side < 2; ++side) {
    if (!setup_.sideSet[side] || !setup_.files[side]) {
      done_[side] = 0;
      continue;
    }
    auto* job = new Thread(shared_from_this(), 5, side);
    if (job->Create() != wxTHREAD_NO_ERROR) {
      delete job;
      done_[side] = 0;
      started = false;
      break;
    }
    job->SetPriority(25);
    if (job->Run() != wxTHREAD_NO_ERROR) {
      delete job;
      done_[side] = 0;
      started = false;
      break;
    }
    ++jobs_started_;
    jobs.push_back(job);
  }
  // Every started job is joined, also when a later one could not start.
  {
    std::unique_lock<std::mutex> lock(mutex_);
    jobs_done_.wait(lock, [this] {
      for (int s = 0; s < 3; ++s)
        if (done_[s] != 0 && done_[s] != 100) return false;
      return true;
    });
  }
  for (Thread* job : jobs) {
    job->Wait();
    delete job;
  }
  if (share) facade->ShareEqualLoadedTexts(false);
  return started;
}

int twCompareRun::Work() {
  const bool quiet = setup_.quiet;
  compared_ahead_ = false;
  for (int s = 0; s < 3; ++s) done_[s] = setup_.sideSet[s] ? 50 : 0;
  if (gone_) return twRUN_FAILED;
  if (!quiet) Post(twxEVT_CURSOR_STATE, twCURSOR_BUSY);
  // An after-load run leaves the Go button as it is: it never shows Abort.
  if (!setup_.afterLoad && !quiet) Post(twxEVT_ENABLE_GO_BUTTON, twGO_RUNNING);

  if (setup_.compareMode == 3) {
    CMainTextWrapper* facade = setup_.facade;
    if (!facade) return Fail(wxString(), !quiet, false);
    // Size limits: each set side, the byte count first, then its lines, once. When both sides
    // are within the byte limit, the second side's lines are counted on a thread of their own
    // while the first side's are counted here, and its check below finds them counted; the
    // thread is joined before the second side is looked at and on every way out. Files that the
    // start read ahead come with their counts once the work ahead has ended; a stop of the run
    // stops that work.
    if (setup_.preload) setup_.preload->Wait([this] { return Stopped(); });
    for (int s = 0; s < 2; ++s)
      if (setup_.sideSet[s] && setup_.files[s] && setup_.preload) setup_.preload->GiveLinesCount(s, *setup_.files[s]);
    std::thread ahead;
    struct JoinAhead {
      std::thread& thread;
      ~JoinAhead() {
        if (thread.joinable()) thread.join();
      }
    } joinAhead{ahead};
    if (setup_.sideSet[0] && setup_.files[0] && setup_.sideSet[1] && setup_.files[1] &&
        setup_.files[0]->GetFileSize() <= kTwMaxFileBytes && setup_.files[1]->GetFileSize() <= kTwMaxFileBytes) {
      CTextFile* second = setup_.files[1];
      try {
        ahead = std::thread([second] {
          int stopped = 0;
          second->GetReadLinesCount(&stopped);
        });
      } catch (const std::system_error&) {
        // No thread: the second side is counted in its turn below.
      }
    }
    for (int s = 0; s < 2; ++s) {
      if (s == 1 && ahead.joinable()) ahead.join();
      if (!setup_.sideSet[s] || !setup_.files[s]) continue;
      bool aborted = false;
      const wxString refused = CheckSizeLimit(setup_.files[s], setup_.session, &aborted);
      if (aborted || Stopped()) return Fail(wxString(), !quiet, true);
      if (!refused.empty()) return Fail(refused, !quiet, false);
    }
    int notEnough = 0, aborted = 0;
    // Lines the model holds now: side 1, twice the larger copy of side 2, side 3.
    int64_t lines[4] = {0, 0, 0, 0};
    for (int slot = 0; slot < 4; ++slot) facade->CountLineData(slot, lines[slot]);
    const int64_t held = lines[0] + 2 * std::max(lines[1], lines[2]) + lines[3];
    const uint64_t available = setup_.availableMemory ? setup_.availableMemory : GetAvailablePhysicalMemory();
    if (UseLargeMode(0, setup_.sideSet[0], setup_.sideSet[1], setup_.sideSet[2], 1, setup_.files[0],
                     setup_.files[1], setup_.files[2], notEnough, aborted, setup_.session,
                     static_cast<uint64_t>(held), available) ||
        aborted) {
      return Fail(aborted ? wxString() : wxString(_("There is not enough memory to compare these files.")),
                  !quiet, aborted != 0);
    }
    modelTouched_ = true;
    if (!facade->IsWrapperExist()) facade->CreateWrapper(0, 0);
    facade->SetFST(setup_.sideSet[0], setup_.sideSet[1], setup_.sideSet[2]);

    if (!Convert()) return Fail(wxString(), !quiet, false);
    if (gone_) return twRUN_FAILED;
    // A side that could not be read fails the run; it is never compared shortened.
    for (int s = 0; s < 2; ++s) {
      if (done_[s] == 100 && result_[s] != 0) {
        const wxString name = setup_.files[s] ? setup_.files[s]->GetFilePath() : wxString();
        return Fail(wxString::Format(_("Cannot read %s."), name), !quiet, false);
      }
    }

    // Pair 1-2's list made ahead on these sides with these settings is this run's list.
    const bool madeAhead = ahead12_ != nullptr;
    compared_ahead_ = madeAhead;
    std::unique_ptr<twxResult> list12 = madeAhead ? std::move(ahead12_) : std::make_unique<twxResult>(setup_.session);
    if (setup_.failAppends) list12->FailNextAppends(setup_.failAppends);
    auto list23 = std::make_unique<twxResult>(setup_.session);
    if (Stopped()) {
      facade->CloseAllFileData();
      return Fail(wxString(), !quiet, true);
    }
    change_info empty;
    // Pair 1-2; an after-load run counts it as done without comparing.
    if (!setup_.afterLoad) {
      int code = 0;
      const bool compared = madeAhead || (setup_.sideSet[0] && setup_.sideSet[1] && setup_.files[0] &&
                                          setup_.files[1] && facade->Compare(0, 1, list12.get(), &code));
      if (!compared) {
        list12->Clear(1);
        if (code == twRUN_NO_MEMORY) {
          facade->CloseAllFileData();
          Fail(wxString(), !quiet, false);
          return twRUN_NO_MEMORY;
        }
        if (code == twDIFF_TOO_MANY_LINES) {
          facade->CloseAllFileData();
          return Fail(_("These files have more lines together than can be compared."), !quiet, false);
        }
        if (Stopped()) {
          facade->CloseAllFileData();
          return Fail(wxString(), !quiet, true);
        }
        list12->AddNodeToCurrent(&empty);
      }
      // Pair 2-3 has no third side in a two-way session: one empty entry.
      list23->Clear(1);
      list23->AddNodeToCurrent(&empty);
    }
    list12->UpdateAuxTable();
    list23->UpdateAuxTable();
    if (Stopped()) {
      facade->CloseAllFileData();
      return Fail(wxString(), !quiet, true);
    }
    if (!setup_.files[0] || !setup_.files[1]) return Fail(wxString(), !quiet, false);
    if (!facade->Init(list12.get(), list23.get(), setup_.files[0], setup_.files[1], setup_.files[2]) &&
        setup_.sideSet[0] && setup_.sideSet[1] && !setup_.afterLoad) {
      return Fail(wxString(), !quiet, false);
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      new12_ = std::move(list12);
      new23_ = std::move(list23);
    }
    modelTouched_ = false;  // a whole result from here on: the tab takes it over
    if (!Handshake(twxEVT_INIT_ALL)) return twRUN_FAILED;
    if (Stopped()) return Fail(wxString(), !quiet, true);
  }
  if (!quiet) {
    if (!Handshake(twxEVT_ENABLE_BUT)) return twRUN_FAILED;
    Post(twxEVT_CURSOR_STATE, twCURSOR_NORMAL);
  }
  if (!Handshake(twxEVT_TEXT_REFRESH)) return twRUN_FAILED;
  if (!quiet) Post(twxEVT_ENABLE_GO_BUTTON, twGO_COMPARED);
  return twRUN_FINISHED;
}
