// Quick open's paths and its search over folders: how a typed name and start folder become a
// path, the split into folder and pattern, symbolic links, and the walk that collects matches.
#pragma once
#include <wx/string.h>

#include <set>
#include <utility>
#include <vector>

// The path a typed name names: the name itself when it holds ":" or starts with "/", otherwise
// the folder followed directly by the name, trailing white space removed. With no folder the
// name as typed, made absolute against `cwd` with "." and ".." resolved.
wxString qmQuickOpenFormPath(const wxString& name, const wxString& folder, const wxString& cwd);

// Whether a name holds "*" or "?".
bool qmQuickOpenHasWildcards(const wxString& name);

// Splits at the last "/": the folder part keeps that separator; a path without one is all
// pattern.
void qmQuickOpenSplitPath(const wxString& path, wxString& folder, wxString& pattern);

// The target of a symbolic link (read up to 4096 bytes; a relative target taken against the
// link's folder, "~", "." and ".." resolved, made absolute); any other path, or a link that
// cannot be read, as it is.
wxString qmResolveSymbolicLink(const wxString& path);

// Makes a found path absolute with "." and ".." resolved.
wxString qmQuickOpenNormalise(const wxString& path);

// The matches of a quick-open search, in finding order.
class qmQuickOpenSearch {
 public:
  // One folder: with wildcards every file matching the pattern (folders, hidden entries and
  // links that lead nowhere left out), in the order the folder lists them; otherwise the path
  // when such a file exists.
  void SearchFolder(const wxString& folder, const wxString& pattern);
  // The folder, then its subfolders that are not hidden, each searched the same way, from the
  // last listed to the first. A folder reached again (a link back up the tree, two links to
  // one folder) is searched once.
  void SearchTree(const wxString& folder, const wxString& pattern);

  void Clear();
  const std::vector<wxString>& Results() const { return results_; }

 private:
  void Walk(const wxString& folder, const wxString& pattern);

  std::vector<wxString> results_;
  std::set<std::pair<unsigned long long, unsigned long long>> visited_;
};
