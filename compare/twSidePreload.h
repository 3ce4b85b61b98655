// The two files that a start's command line compares, read on workers while the window is
// being built: each file's lines are counted and, within the size limits, loaded into the line
// table of a result model of its own exactly as a run loads a side (the same loader, equal lines
// of the second file holding the first file's texts). Once both are loaded and the ignore options
// of the start's first run are handed over (CompareAhead), the worker that loaded last makes
// their pair 1-2 line diff as that run would. The start's first run takes the counts, the tables
// and the diff over when it finds the same files, unchanged on disk, with the same formats (the
// diff only when it compares with the same settings); otherwise they are dropped and the run
// reads and compares the files itself.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <sys/types.h>
#include <wx/string.h>

#include "MainTextWrapper.h"
#include "stTMSIgnoreOptions.h"
#include "twCompareSession.h"

class CTextFile;
class twxResult;

class twSidePreload {
 public:
  // Starts reading the two files; null when no worker could be started.
  static std::unique_ptr<twSidePreload> Start(const wxString& path1, const wxString& path2);
  // Stops the line counts, the loads and the diff, waits for the workers and drops what no run
  // took.
  ~twSidePreload();
  twSidePreload(const twSidePreload&) = delete;
  twSidePreload& operator=(const twSidePreload&) = delete;

  // The ignore options that the first run will compare with: the two files' line diff is made
  // with them once both are loaded. Only a call before the first Wait counts.
  void CompareAhead(const stTMSIgnoreOptions& options);
  // Waits until both files have been read and, when the options came in time, compared. While
  // it waits, `stopRequested` (when given) is asked every few milliseconds; once it answers
  // true, the work still going is stopped.
  void Wait(const std::function<bool()>& stopRequested = nullptr);
  // Side 0 or 1: gives `file` the line count made of its file when that is the file read here,
  // unchanged since; false (nothing given) otherwise.
  bool GiveLinesCount(int side, CTextFile& file);
  // Moves the two loaded sides into slots 0 and 1 of `facade`'s model (a two-way model whose
  // slots wait to be loaded) when `f1` and `f2` are the files read here, unchanged since, with
  // the format codes they were loaded with, in sessions that load them alike; false (nothing
  // moved) otherwise. Once only.
  bool GiveTables(CMainTextWrapper& facade, CTextFile& f1, CTextFile& f2);
  // After GiveTables gave the sides: the pair 1-2 list their diff made, when it was made whole
  // and `comparing` (the session of the model the sides went to) compares them alike: a two-way
  // text session that reloads no single side, with the same ignore options, its lines compared
  // as twCompareSession compares them. The list answers to `owner` from here on. Null
  // otherwise. Once only.
  std::unique_ptr<twxResult> TakeResult12(const twCompareSession& comparing, twCompareSession* owner);
  // The work ahead has ended with pair 1-2's list made whole: a run that takes it has no reading
  // or comparing left. Does not wait.
  bool IsComparedAhead();

 private:
  // What tells a file on disk from its changed self: its inode, size and times.
  struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    int64_t size = -1;
    int64_t modified = 0;  // nanoseconds
    int64_t changed = 0;   // nanoseconds
    bool operator==(const Identity& o) const {
      return device == o.device && inode == o.inode && size == o.size && modified == o.modified &&
             changed == o.changed;
    }
  };
  struct Side {
    wxString path;
    Identity identity;  // as found before the file was read (size -1: not found)
    bool unchanged = false;  // found the same after it was read
    bool counted = false;
    uint32_t lines = 0;
    int code = -1;  // the format code it was loaded with
    bool loaded = false;
  };
  twSidePreload() = default;
  static bool IdentityOf(const wxString& path, Identity& identity);
  void Read(int side);
  // The worker that loaded last: the line diff of the two sides once the options are in.
  void CompareSides();
  // True when `file` is side `side`'s file as it was read.
  bool Matches(int side, CTextFile& file);

  // The session of the model below, outliving it.
  twBasicSession m_Session;
  CMainTextWrapper m_Facade{&m_Session};
  Side m_Side[2];
  std::thread m_Workers[2];
  std::mutex m_Lock;  // held while the workers are joined
  bool m_bJoined = false;
  bool m_bTablesGiven = false;
  // The diff ahead. Under m_StateLock: the options handed over, whether they may still come,
  // and the workers still running; m_StateChanged tells of each change and of a stop.
  std::mutex m_StateLock;
  std::condition_variable m_StateChanged;
  bool m_bOptionsGiven = false;
  bool m_bOptionsClosed = false;
  int m_nLoading = 2;
  int m_nRunning = 2;
  std::unique_ptr<twxResult> m_pResult12;  // the diff, made whole
};

// The start's preload, handed from the application to the first run that may take it.
void twSetStartPreload(std::unique_ptr<twSidePreload> preload);
// The start's preload, once (null afterwards and when none was made).
std::unique_ptr<twSidePreload> twTakeStartPreload();
// The start's preload is there and compared ahead (twSidePreload::IsComparedAhead).
bool twStartPreloadComparedAhead();
