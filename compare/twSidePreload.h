// The two files that a start's command line compares, read on workers while the window is
// being built: each file's lines are counted and, within the size limits, loaded into the line
// table of a result model of its own exactly as a run loads a side (the same loader, equal lines
// of the second file holding the first file's texts). The start's first run takes the counts and
// the tables over when it finds the same files, unchanged on disk, with the same formats;
// otherwise they are dropped and the run reads the files itself.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include <sys/types.h>
#include <wx/string.h>

#include "MainTextWrapper.h"
#include "twCompareSession.h"

class CTextFile;

class twSidePreload {
 public:
  // Starts reading the two files; null when no worker could be started.
  static std::unique_ptr<twSidePreload> Start(const wxString& path1, const wxString& path2);
  // Stops the line counts, waits for the workers and drops what no run took.
  ~twSidePreload();
  twSidePreload(const twSidePreload&) = delete;
  twSidePreload& operator=(const twSidePreload&) = delete;

  // Waits until both files have been read.
  void Wait();
  // Side 0 or 1: gives `file` the line count made of its file when that is the file read here,
  // unchanged since; false (nothing given) otherwise.
  bool GiveLinesCount(int side, CTextFile& file);
  // Moves the two loaded sides into slots 0 and 1 of `facade`'s model (a two-way model whose
  // slots wait to be loaded) when `f1` and `f2` are the files read here, unchanged since, with
  // the format codes they were loaded with, in sessions that load them alike; false (nothing
  // moved) otherwise. Once only.
  bool GiveTables(CMainTextWrapper& facade, CTextFile& f1, CTextFile& f2);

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
  // True when `file` is side `side`'s file as it was read.
  bool Matches(int side, CTextFile& file);

  // The session of the model below, outliving it.
  twBasicSession m_Session;
  CMainTextWrapper m_Facade{&m_Session};
  Side m_Side[2];
  std::thread m_Workers[2];
  std::mutex m_Lock;
  bool m_bJoined = false;
  bool m_bTablesGiven = false;
};

// The start's preload, handed from the application to the first run that may take it.
void twSetStartPreload(std::unique_ptr<twSidePreload> preload);
// The start's preload, once (null afterwards and when none was made).
std::unique_ptr<twSidePreload> twTakeStartPreload();
