// The files of a text session without windows: the tab caption and the names it shows, the
// editor's arguments, completing a typed path, the history rules of the side path combos, and
// the check for files changed by another program.
#pragma once
#include <functional>
#include <vector>

#include <wx/datetime.h>
#include <wx/string.h>

#include "twxList.h"

struct twSessionRecord;
typedef twxList<wxString, const wxString&> twxStringList;

// Most entries of a side history, the "<clear history>" marker included.
constexpr int kTwSideHistoryEntries = 50;

// The name a caption shows for a path: its file name, or the last piece of a folder path.
wxString twGetTabName(const wxString& path);
// The caption part of side 1, 2 or 3 (empty for an empty path); "|" at either end is dropped.
wxString twCaptionPart(const wxString& path);
// The caption of a session: the loaded sides' names joined by " | ", or the mode's title ("Text
// Compare", "Binary(fast) Compare" for mode 5) when no side is loaded.
wxString twTabCaption(const twSessionRecord& record);
// Drops the final "/" of the session paths named by `sides` (bit 0 side 1 ...) that hold "*?".
void twTestNamesOnInitialUpdate(twSessionRecord& record, int sides);

// The editor's arguments for a session: its first and second paths, each when not empty, each
// one argument.
std::vector<wxString> twEditorArguments(int compareMode, const wxString& path1, const wxString& path2);

// Completes a path that ends with "/" from `source` (what follows the first "/" of it); 1 when
// `path` was extended.
int twCompleteFilename(wxString& path, const wxString& source);

// The shown side of a path combo: the items a history list is mirrored into.
class twHistoryCombo {
 public:
  virtual ~twHistoryCombo() = default;
  // The shortened form the combo shows for a path.
  virtual wxString ShortForm(const wxString& path) = 0;
  // The index of the item shown as `shown` (case-sensitive), -1 when none.
  virtual int FindShown(const wxString& shown) = 0;
  virtual void Delete(int index) = 0;
  // Inserts a path at `position` (appends for -1); its index, or -1 when refused.
  virtual int Insert(int position, const wxString& path) = 0;
  virtual void Select(int index) = 0;
};

// The rules of one side's history list (head: the newest path; the marker, when present, last).
class twSideHistory {
 public:
  explicit twSideHistory(twxStringList& list) : list_(list) {}
  // Adds a path on top after a successful load; the combo index, or -1.
  int InsertString(twHistoryCombo& combo, int position, const wxString& path);
  // Adds a path while the combo is filled from the program's history; the combo index or -1.
  int InsertStringTail(twHistoryCombo& combo, int position, const wxString& path, bool skipCheck,
                       bool append);
  // After the list and the combo were filled from the program's history: a list holding paths
  // ends with the marker (a full list gives up its oldest path for it), and the combo shows it
  // below the paths; the marker's combo index, or -1 when the list holds no path.
  int AddMarkerAfterFill(twHistoryCombo& combo);
  // Makes room in a full list, keeping the marker last.
  void RemoveHistoryTail();
  bool Contains(const wxString& path) const;
  void RemoveIgnoreCase(const wxString& path);

 private:
  twxStringList& list_;
};

// Which result-model slots to mark for re-reading after a check of the session's files
// (DateFilesOnRefresh). `modified(path, time)` answers false for a missing file. Records the
// times it finds in the record; returns the slots to mark (nothing unless `compare` is set and a
// recorded time differs).
std::vector<int> twChangedFileSlots(twSessionRecord& record, int compareMode, bool compare,
                                    bool reloadAll,
                                    const std::function<bool(const wxString&, wxDateTime&)>& modified);
