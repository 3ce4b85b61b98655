// Callbacks for wxDir::Traverse: qmTraverser collects the files that pass a wildcard list,
// qmFileDirTraverser every file and folder. Neither enters a directory twice (by device and
// inode), so a symbolic-link loop ends.
#pragma once
#include <sys/types.h>

#include <set>
#include <utility>

#include <wx/arrstr.h>
#include <wx/dir.h>

#include "qmFileNameFilter.h"

// The bytes the file-name conversion makes of `path` for the system's calls: a path of ASCII
// characters (none of them zero), as almost every path is, narrowed as it stands (every
// file-name conversion keeps ASCII so), any other through the conversion.
wxCharBuffer FileNameBytes(const wxString& path);

// The directories a walk has entered, the first one's parent (the walk's root) included.
class qmVisitedDirs {
 public:
  // False when `path` names a directory already entered, or none that can be read.
  bool Enter(const wxString& path);
  // The same for a path that must name a folder: false too when it names none (one look at it).
  bool EnterFolder(const wxString& path);

 private:
  bool Mark(const wxString& path);
  std::set<std::pair<dev_t, ino_t>> seen_;
};

class qmTraverser : public wxDirTraverser {
 public:
  qmTraverser(wxArrayString& files, bool skipDot, wxString filter, bool recurse);
  ~qmTraverser() override = default;
  wxDirTraverseResult OnFile(const wxString& path) override;
  wxDirTraverseResult OnDir(const wxString& path) override;

 private:
  wxArrayString& files;
  bool skipDot;
  bool recurse;
  wxString filter;
  qmFileNameFilter matcher;
  qmVisitedDirs visited;
};

class qmFileDirTraverser : public wxDirTraverser {
 public:
  qmFileDirTraverser(wxArrayString& files, bool recurse) : files(files), recurse(recurse) {}
  ~qmFileDirTraverser() override = default;
  wxDirTraverseResult OnFile(const wxString& path) override;
  wxDirTraverseResult OnDir(const wxString& path) override;

 private:
  wxArrayString& files;
  bool recurse;
  qmVisitedDirs visited;
};
