// Reading and comparing the start's two files ahead of its first run.
#include "twSidePreload.h"

#include <chrono>
#include <system_error>
#include <utility>

#include <sys/stat.h>

#include "Text3ModeResultWrapper.h"
#include "TextFile.h"
#include "twAppFunctions.h"
#include "twSessionEncodings.h"
#include "twSizeLimits.h"
#include "twxMapFile.h"
#include "twxResult.h"

// Reads two files on two worker threads into a private model and, when the ignore options arrive
// in time, diffs them there too. Each worker runs Read, and the one that finishes loading last
// goes on to CompareSides. Every hand-over method first calls Wait, which joins the workers, so it
// can read the side data without a lock. GiveTables has to succeed before TakeResult12 can return
// a list. m_StateLock guards the options and the worker counters, m_Lock serialises the joining,
// and a lock-protected global slot carries the object from its maker to its user.
std::unique_ptr<twSidePreload> twSidePreload::Start(const wxString& path1, const wxString& path2) {
  std::unique_ptr<twSidePreload> preload(new twSidePreload());
  preload->m_Side[0].path = path1;
  preload->m_Side[1].path = path2;
  if (!preload->m_Facade.CreateWrapper(0, 0)) return nullptr;
  preload->m_Facade.SetFST(1, 1, 0);
  // The second file's lines equal to the first's hold the first's texts, as in a run.
  preload->m_Facade.ShareEqualLoadedTexts(true);
  try {
    for (int side = 0; side < 2; ++side) {
      twSidePreload* self = preload.get();
      preload->m_Workers[side] = std::thread([self, side] {
        self->Read(side);
        bool last;
        {
          std::lock_guard<std::mutex> state(self->m_StateLock);
          // The counter starts at 2 and drops under the lock, so exactly one worker sees zero. The
          // lock also makes the other worker's side data visible to it before it compares.
          last = --self->m_nLoading == 0;
        }
        if (last) self->CompareSides();
        {
          std::lock_guard<std::mutex> state(self->m_StateLock);
          // Lowered only after CompareSides, so zero means that the diff has ended as well as the
          // loads.
          --self->m_nRunning;
        }
        self->m_StateChanged.notify_all();
      });
    }
  } catch (const std::system_error&) {
    // No preload: a worker that started is joined as it goes (its side's end told to the other).
    return nullptr;
  }
  return preload;
}

twSidePreload::~twSidePreload() {
  {
    std::lock_guard<std::mutex> state(m_StateLock);
    // Set under the lock so that a worker about to sleep in CompareSides cannot miss both the flag
    // and the notification.
    m_Session.m_bStop = true;
  }
  m_StateChanged.notify_all();
  // The workers use this object's members, and destroying a joinable std::thread ends the process,
  // so the join must come before the members go.
  Wait();
}

void twSidePreload::CompareAhead(const stTMSIgnoreOptions& options) {
  {
    std::lock_guard<std::mutex> state(m_StateLock);
    // The first options stay in force: the worker may already be comparing with them outside the
    // lock.
    if (m_bOptionsGiven || m_bOptionsClosed) return;
    m_Session.m_IgnoreOptions = options;
    m_bOptionsGiven = true;
  }
  m_StateChanged.notify_all();
}

void twSidePreload::Wait(const std::function<bool()>& stopRequested) {
  // A second caller blocks here until the first has joined the workers, then finds m_bJoined set.
  std::lock_guard<std::mutex> lock(m_Lock);
  if (m_bJoined) return;
  {
    // Options that did not come before the first wait come too late: nothing waits for them.
    std::unique_lock<std::mutex> state(m_StateLock);
    // Without this, a worker waiting in CompareSides for options would never end and the join
    // below would hang.
    m_bOptionsClosed = true;
    m_StateChanged.notify_all();
    if (stopRequested) {
      while (!m_StateChanged.wait_for(state, std::chrono::milliseconds(5), [this] { return m_nRunning == 0; })) {
        if (stopRequested()) {
          // Stopping only shortens the work; the join below still runs, so the workers are over
          // when Wait returns.
          m_Session.m_bStop = true;
          break;
        }
      }
    }
  }
  for (std::thread& worker : m_Workers)
    if (worker.joinable()) worker.join();
  // CompareSides can return before it turns sharing off, so it is turned off here too.
  m_Facade.ShareEqualLoadedTexts(false);
  m_bJoined = true;
}

bool twSidePreload::IdentityOf(const wxString& path, Identity& identity) {
  struct stat st;
  if (path.empty() || !twxMapFile::GetFileAttributesW_TWX(path, &st) || !S_ISREG(st.st_mode)) return false;
  identity.device = st.st_dev;
  identity.inode = st.st_ino;
  identity.size = static_cast<int64_t>(st.st_size);
  identity.modified = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  // The status change time also moves when a tool rewrites a file and then sets its modification
  // time back.
  identity.changed = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return true;
}

void twSidePreload::Read(int side) {
  Side& s = m_Side[side];
  // The first side's load tells the second's, which follows its lines, when no line follows,
  // however it ends.
  struct EndOfSource {
    CMainTextWrapper* facade;
    ~EndOfSource() {
      if (facade) facade->EndSharedSource();
    }
  } endOfSource{side == 0 ? &m_Facade : nullptr};
  if (!IdentityOf(s.path, s.identity) || static_cast<uint64_t>(s.identity.size) > kTwMaxFileBytes) return;
  CTextFile file(&m_Session, static_cast<unsigned char>(side + 1), s.path, 1);
  int stopped = 0;
  s.lines = file.GetReadLinesCount(&stopped);
  // Zero lines are believed only for an empty file; for a file with bytes they count as a failed
  // count.
  s.counted = !stopped && (s.lines > 0 || s.identity.size == 0);
  // A file of 100001 lines keeps its count, which GiveLinesCount can still hand over, but is not
  // loaded, so GiveTables refuses it.
  if (s.counted && s.lines <= kTwMaxFileLines) {
    // Loaded with the format detected: the run takes the side only when it chose the same and
    // its session loads it alike.
    s.code = twSideEncoding(&file, -1);
    file.SetFormatCode(s.code);
    const int slot = side;  // slots 0 and 1
    s.loaded = m_Facade.UTF8_Convertor(slot, &file) == 0;
  }
  Identity after;
  // A write during the read would leave the table mixing old and new content; such a side is never
  // handed over.
  s.unchanged = IdentityOf(s.path, after) && after == s.identity;
}

void twSidePreload::CompareSides() {
  {
    std::unique_lock<std::mutex> state(m_StateLock);
    m_StateChanged.wait(state, [this] { return m_bOptionsGiven || m_bOptionsClosed || m_Session.m_bStop; });
    // Options given before the closing still count, so a Wait that follows CompareAhead does not
    // cancel the diff.
    if (!m_bOptionsGiven || m_Session.m_bStop) return;
  }
  for (const Side& s : m_Side)
    if (!s.loaded || !s.unchanged) return;
  // As a run compares its sides: their loads no longer share texts, and pair 1-2's list is made
  // anew by the model's compare.
  m_Facade.ShareEqualLoadedTexts(false);
  auto list = std::make_unique<twxResult>(&m_Session);
  int code = 0;
  // A failed or stopped compare leaves m_pResult12 null, and the partial list is dropped with the
  // local pointer.
  if (m_Facade.Compare(0, 1, list.get(), &code) && code == 0 && !m_Session.IsStopRequested())
    m_pResult12 = std::move(list);
}

bool twSidePreload::Matches(int side, CTextFile& file) {
  const Side& s = m_Side[side];
  Identity now;
  // Files are matched by identity, not by path text, so a hard link to the file that was read also
  // matches.
  return s.unchanged && IdentityOf(file.GetFilePath(), now) && now == s.identity;
}

bool twSidePreload::GiveLinesCount(int side, CTextFile& file) {
  Wait();
  if (side < 0 || side > 1 || !m_Side[side].counted || !Matches(side, file)) return false;
  file.SetReadLinesCount(m_Side[side].lines);
  return true;
}

bool twSidePreload::GiveTables(CMainTextWrapper& facade, CTextFile& f1, CTextFile& f2) {
  Wait();
  CText3ModeResultWrapper* to = facade.GetModel();
  CText3ModeResultWrapper* from = m_Facade.GetModel();
  if (m_bTablesGiven || !to || !from || to == from || facade.Get3Mode()) return false;
  CTextFile* files[2] = {&f1, &f2};
  // Both sides are checked before either is moved, so a mismatch on the second leaves the first in
  // place.
  for (int side = 0; side < 2; ++side) {
    const Side& s = m_Side[side];
    if (!s.loaded || files[side]->GetFormatCode() != s.code || facade.GetConvertToUTF8(side) != 1 ||
        !CText3ModeResultWrapper::LoadsAlike(s.code, &m_Session, files[side]->GetSession()) ||
        !Matches(side, *files[side]))
      return false;
  }
  // Set before the moves, so a later call is refused whatever they return.
  m_bTablesGiven = true;
  return to->TakeLoadedSlot(0, *from) && to->TakeLoadedSlot(1, *from);
}

std::unique_ptr<twxResult> twSidePreload::TakeResult12(const twCompareSession& comparing, twCompareSession* owner) {
  Wait();
  std::unique_ptr<twxResult> list;
  {
    std::lock_guard<std::mutex> state(m_StateLock);  // IsComparedAhead may look meanwhile
    // The list is taken out before the checks below, so a refused call uses it up too.
    list = std::move(m_pResult12);
  }
  const stTMSIgnoreOptions* options = comparing.GetIgnoreOptions();
  // CopyIgnoreOptions gets a copy, which keeps this session's own options as they were.
  stTMSIgnoreOptions made = m_Session.m_IgnoreOptions;
  if (!list || !m_bTablesGiven || comparing.GetCompareMode() != 3 || comparing.GetReloadSide() != -1 || !options ||
      CopyIgnoreOptions(made, *options))
    return nullptr;
  // The list was made for m_Session, which dies with this object, so it must be tied to the new
  // owner before it leaves.
  list->SetSession(owner);
  return list;
}

bool twSidePreload::IsComparedAhead() {
  std::lock_guard<std::mutex> state(m_StateLock);
  // The worker stores the list without the lock, so m_nRunning must be tested first: zero means
  // that the write is over.
  return m_nRunning == 0 && m_pResult12 != nullptr;
}

namespace {
std::mutex g_StartPreloadLock;
std::unique_ptr<twSidePreload> g_pStartPreload;
}  // namespace

void twSetStartPreload(std::unique_ptr<twSidePreload> preload) {
  // Declared outside the locked block so that an old preload, whose destructor waits for its
  // workers, is destroyed after the lock is released.
  std::unique_ptr<twSidePreload> old;
  {
    std::lock_guard<std::mutex> lock(g_StartPreloadLock);
    old = std::move(g_pStartPreload);
    g_pStartPreload = std::move(preload);
  }
}

std::unique_ptr<twSidePreload> twTakeStartPreload() {
  std::lock_guard<std::mutex> lock(g_StartPreloadLock);
  return std::move(g_pStartPreload);
}

bool twStartPreloadComparedAhead() {
  // Held during the question so that another thread cannot take and destroy the preload meanwhile.
  std::lock_guard<std::mutex> lock(g_StartPreloadLock);
  return g_pStartPreload && g_pStartPreload->IsComparedAhead();
}
