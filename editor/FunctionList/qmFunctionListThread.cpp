// The function list worker: the command loop, one search over the pane's files with the
// function groups or the function strings of each file's languages, and the result cache.
#include "qmFunctionListThread.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <iterator>
#include <utility>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "SimpleLogger.h"
#include "qmEventRecords.h"
#include "qmEventTypes.h"
#include "qmFindReplace.h"
#include "qmLangSyntax.h"

namespace {

// The option word of a function-list search: lines to the window, expressions, listed files,
// counting, function-group records.
constexpr uint64_t kFunctionListOptions = 0x80040010AULL;
constexpr uint32_t kFunctionListStatus = 0x2000;
constexpr uint32_t kFunctionListStatusClear = 0x2004;

FunctionListFileState FunctionListStat(const wxString& path) {
  FunctionListFileState s;
  struct stat st {};
  if (::stat(path.fn_str(), &st) != 0) return s;
  s.valid = true;
  s.regular = S_ISREG(st.st_mode);
  s.modifiedNs = int64_t(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  s.size = int64_t(st.st_size);
  s.modified = wxDateTime(time_t(st.st_mtim.tv_sec));
  s.modified.SetMillisecond(wxDateTime::wxDateTime_t(st.st_mtim.tv_nsec / 1000000));
  return s;
}

void FunctionListAppend(std::vector<FUNCTION_GROUP_RESULT>& to, const std::vector<FUNCTION_GROUP_RESULT>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

// The same, taking the results over from a list no longer needed (left empty).
void FunctionListAppend(std::vector<FUNCTION_GROUP_RESULT>& to, std::vector<FUNCTION_GROUP_RESULT>&& from) {
  if (to.empty())
    to.swap(from);
  else
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
  from.clear();
}

}  // namespace

void qmFunctionListLink::QueueEvent(wxEvent* event) {
  std::lock_guard<std::mutex> guard(lock_);
  if (pane_)
    pane_->QueueEvent(event);
  else
    delete event;  // a file request signals its waiter as its event goes
}

void qmFunctionListLink::Detach() {
  std::lock_guard<std::mutex> guard(lock_);
  pane_ = nullptr;
}

bool qmFunctionListLink::Attached() const {
  std::lock_guard<std::mutex> guard(lock_);
  return pane_ != nullptr;
}

void qmFunctionListLink::Started(std::shared_ptr<kor::ThreadEndWait> end) {
  std::lock_guard<std::mutex> guard(lock_);
  end_ = std::move(end);
  started_ = true;
  startedSignal_.notify_all();
}

void qmFunctionListLink::WaitForThreadEnd() {
  std::shared_ptr<kor::ThreadEndWait> end;
  {
    std::unique_lock<std::mutex> guard(lock_);
    startedSignal_.wait(guard, [this] { return started_; });
    end.swap(end_);
  }
  // The last hold let go off the worker waits for its system thread to finish.
  end.reset();
}

qmFunctionListThread::qmFunctionListThread(std::shared_ptr<qmFunctionListLink> link)
    : kor::korRegisteredThread(link.get(), 3, wxTHREAD_DETACHED), link_(std::move(link)),
      gate_(std::make_shared<ReloadGate>()) {
  gate_->thread = this;
  {
    qmFindSettings defaults;
    defaults.texts = qmFindTexts::Translated();
    defaults_ = std::make_shared<const qmFindSettings>(std::move(defaults));
  }
  // A word-file reload replaces the table a search reads: end the search and hold the next
  // one until the new table is in place.
  std::shared_ptr<ReloadGate> gate = gate_;
  reloadHook_ = qmLangSyntax::AddSwapHooks(
      [gate] {
        {
          std::lock_guard<std::mutex> guard(gate->threadLock);
          if (gate->thread) gate->thread->Abort();
        }
        gate->searchLock.lock();
      },
      [gate] {
        ++gate->tables;
        gate->searchLock.unlock();
      });
  Create();
}

qmFunctionListThread::~qmFunctionListThread() {
  {
    std::lock_guard<std::mutex> guard(gate_->threadLock);
    gate_->thread = nullptr;
  }
  qmLangSyntax::RemoveSwapHooks(reloadHook_);
  delete driver_;
  driver_ = nullptr;
}

qmFindReplace* qmFunctionListThread::NewDriver(wxEvtHandler* window, std::shared_ptr<const qmFindSettings> settings) {
  return new qmFindReplace(window, nullptr, std::move(settings));
}

void qmFunctionListThread::SetCommand(int command) {
  std::lock_guard<std::recursive_mutex> guard(commandLock_);
  command_ = command;
}

void qmFunctionListThread::Abort() {
  std::lock_guard<std::recursive_mutex> guard(commandLock_);
  abort_ = true;
  if (driver_) driver_->Abort();
}

void qmFunctionListThread::RefreshFunctionList() {
  auto settings = std::make_shared<const qmFindSettings>(qmFindSettings::FromConfig());
  if (IsPaused()) Resume();
  Abort();
  std::lock_guard<std::recursive_mutex> guard(commandLock_);
  settings_ = std::move(settings);
  command_ = 1;
}

void qmFunctionListThread::Stop() {
  if (IsPaused()) Resume();
  Abort();
  SetCommand(2);
}

bool qmFunctionListThread::Aborted() {
  std::lock_guard<std::recursive_mutex> guard(commandLock_);
  return abort_;
}

wxThread::ExitCode qmFunctionListThread::Entry() {
  kor::korRegisteredThread::Entry();
  link_->Started(WatchSystemThreadEnd());
  while (!TestDestroy()) {
    int command;
    std::shared_ptr<const qmFindSettings> settings;
    {
      std::lock_guard<std::recursive_mutex> guard(commandLock_);
      command = command_;
      command_ = 0;
      settings = settings_;
    }
    if (command == 1) {
      {
        std::lock_guard<std::recursive_mutex> guard(commandLock_);
        abort_ = false;
      }
      // A search asked for without a refresh has no settings taken: the defaults.
      Search(settings ? std::move(settings) : defaults_);
    } else if (command == 2) {
      break;
    } else {
      wxMilliSleep(10);
      Yield();
    }
  }
  return 0;
}

void qmFunctionListThread::Search(std::shared_ptr<const qmFindSettings> settings) {
  // The status each file shows, translated with the settings on the main thread.
  const wxString populating = (settings->texts ? settings->texts : defaults_->texts)->populating;
  // The files, from the pane on the main thread. The wait ends also when the request is
  // dropped (the pane is gone), or when a refresh or stop ends this search.
  std::vector<FUNCTIONLIST_FILE> files;
  auto request = std::make_shared<qmFunctionListRequest>();
  if (kor::ThreadEventBase::QueueEvent(link_.get(), qmEVT_FUNCTIONLIST, request, qmFUNCTIONLIST_FILE_REQUEST) &&
      request->WaitForSignal([this] { return Aborted() || !link_->Attached(); }, std::chrono::milliseconds(10)))
    files = *request->GetData();
  request.reset();

  std::unique_lock<std::mutex> tableGuard(gate_->searchLock);
  // A cached result holds only for the settings and the function definitions it was found with.
  if (!cacheSettings_ || *cacheSettings_ != *settings || cacheTables_ != gate_->tables) {
    cache_.Clear();
    cacheSettings_ = settings;
    cacheTables_ = gate_->tables;
  }
  {
    std::lock_guard<std::recursive_mutex> guard(commandLock_);
    driver_ = NewDriver(link_.get(), std::move(settings));
  }
  FINDSTRUCT find;
  find.AllocateExpressions();
  find.flags |= kFunctionListOptions;
  find.regexType = 2;
  {
    std::lock_guard<std::recursive_mutex> guard(commandLock_);
    results_.clear();
  }
  for (FUNCTIONLIST_FILE& file : files) {
    if (Aborted()) break;
    if (file.path.empty()) continue;
    const wxString searched = file.open ? file.workingPath : file.path;
    if (searched.empty()) continue;
    // Taken before the file is read: the state a cached search is valid for, and whether there
    // is a file to search at all.
    const FunctionListFileState state = FunctionListStat(searched);
    if (!state.regular) continue;
    PostOutput(link_.get(), populating + file.path, wxString(), -1, 0, 0,
               kFunctionListStatus);
    if (file.segments.empty()) {
      FUNCTIONLIST_MULTISYNTYPE whole;
      whole.fileLanguage = whole.language = file.language;
      file.segments.push_back(whole);
    }
    bool groups = state.size < kGroupFileLimit;
    for (const FUNCTIONLIST_MULTISYNTYPE& segment : file.segments) {
      if (!groups) break;
      groups = qmLangSyntax::HasFunctionGroups(segment.language);
    }
    if (groups && qmFunctionListPlainPath(searched)) {
      find.folders.clear();
      find.fileFilter = searched;
    } else {
      const wxFileName name(searched);
      find.folders = name.GetPath(wxPATH_GET_VOLUME);
      find.fileFilter = name.GetFullName();
    }
    try {
      // A file gone since its state was taken (a document closed meanwhile takes its working
      // file along) finds nothing, as one that was never there: the toolkit's own report of
      // the failed open would reach the main thread as a message box that nobody asked for.
      wxLogNull quiet;
      if (groups)
        FunctionGroups(file, searched, state, find);
      else
        FunctionStrings(file, searched, find);
    } catch (const std::exception& e) {
      // One file that cannot be searched (out of memory) costs only its own functions.
      SimpleLogger(__FILE__, __LINE__, true) << "function list: " << e.what() << std::endl;
    }
  }
  {
    std::lock_guard<std::recursive_mutex> guard(commandLock_);
    delete driver_;
    driver_ = nullptr;
  }
  tableGuard.unlock();
  PostOutput(link_.get(), wxString(), wxString(), 0, 0, 0, kFunctionListStatusClear);
  link_->QueueEvent(new kor::korCommandEvent(qmEVT_FUNCTIONLIST, qmFUNCTIONLIST_SEARCH_ENDED));
}

void qmFunctionListThread::FunctionStrings(const FUNCTIONLIST_FILE& file, const wxString&, FINDSTRUCT& find) {
  std::vector<FUNCTION_GROUP_RESULT> found;
  for (const FUNCTIONLIST_MULTISYNTYPE& segment : file.segments) {
    if (Aborted()) break;
    if (segment.language < 0) continue;
    for (int index = 0; index < 6; ++index) {
      const wchar_t* text = qmLangSyntax::GetFunctionString(index, segment.language);
      if (!text || !*text) continue;
      find.SetFindString(text);
      find.SetReplaceString(L"^1");
      find.flags = kFunctionListOptions;
      driver_->DoFindReplaceCommand(FR_FIND_IN_FILES, FR_CMD_IN_FILES, FR_STATE_INLINE, false, nullptr, &find);
      std::lock_guard<std::recursive_mutex> guard(commandLock_);
      FunctionListAppend(found, std::move(driver_->groupResults_));
    }
  }
  SortAndDropRepeatedResults(found);
  std::lock_guard<std::recursive_mutex> guard(commandLock_);
  FunctionListAppend(results_, std::move(found));
}

void qmFunctionListThread::FunctionGroups(const FUNCTIONLIST_FILE& file, const wxString& searched,
                                          const FunctionListFileState& state, FINDSTRUCT& find) {
  find.flags |= qmFindFlag(qmFindBit::FunctionGroupSearch);
  std::vector<int> handled;
  for (const FUNCTIONLIST_MULTISYNTYPE& segment : file.segments) {
    if (Aborted()) return;
    if (std::find(handled.begin(), handled.end(), segment.language) != handled.end()) continue;
    handled.push_back(segment.language);
    const std::pair<wxString, int> key(searched, segment.language);
    // Valid only while the file has the same modification time, to the nanosecond, and size.
    const FUNCTION_FILE* cached = cache_.Find(key);
    if (cached && state.valid && cached->modified.IsValid() && cached->modifiedNs == state.modifiedNs &&
        cached->size == state.size) {
      std::lock_guard<std::recursive_mutex> guard(commandLock_);
      FunctionListAppend(results_, cached->results);
      continue;
    }
    qmLangSyntax::GetFunctionGroups(segment.language, find.groups);
    if (!driver_->DoFindReplaceCommand(FR_FUNCTION_GROUPS, FR_CMD_IN_FILES, FR_STATE_INLINE, false, nullptr, &find))
      continue;
    std::lock_guard<std::recursive_mutex> guard(commandLock_);
    if (abort_) return;
    FunctionListAppend(results_, driver_->groupResults_);
    FUNCTION_FILE entry;
    if (state.valid) {
      entry.modified = state.modified;
      entry.modifiedNs = state.modifiedNs;
      entry.size = state.size;
    }
    entry.results = std::move(driver_->groupResults_);
    driver_->groupResults_.clear();
    StoreInCache(key, std::move(entry));
  }
}

bool qmFunctionListPlainPath(const wxString& path) {
  const size_t n = path.length();
  if (n < 2 || path[0] != '/' || path[n - 1] == '/') return false;
  // Every part between separators holds something other than "." and "..".
  size_t partStart = 1;
  for (size_t i = 1; i <= n; ++i) {
    if (i < n && path[i] == '\\') return false;
    if (i < n && path[i] != '/') continue;
    const size_t length = i - partStart;
    if (length == 0) return false;
    if (path[partStart] == '.' && (length == 1 || (length == 2 && path[partStart + 1] == '.'))) return false;
    partStart = i + 1;
  }
  return true;
}

void qmFunctionListThread::StoreInCache(const std::pair<wxString, int>& key, FUNCTION_FILE entry) {
  cache_.Store(key, std::move(entry), qmFunctionListCacheNow(), size_t(kCacheEntries));
}
