#include "qmQuickOpen.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

namespace {

constexpr size_t kQuickOpenLinkLimit = 4096;

bool QuickOpenIsHidden(const wxString& name) { return name.StartsWith("."); }

// The entries of a folder in the order the system lists them, "." and ".." left out; empty when
// the folder cannot be opened.
std::vector<wxString> QuickOpenListFolder(const wxString& folder) {
  std::vector<wxString> names;
  DIR* dir = opendir(folder.fn_str());
  if (!dir) return names;
  while (dirent* entry = readdir(dir)) {
    const wxString name = wxString(entry->d_name, *wxConvFileName);
    if (name == "." || name == "..") continue;
    names.push_back(name);
  }
  closedir(dir);
  return names;
}

wxString QuickOpenJoin(const wxString& folder, const wxString& name) {
  if (folder.empty() || folder.EndsWith("/")) return folder + name;
  return folder + "/" + name;
}

// "." and ".." resolved over the components of an absolute path ("/.." stays "/").
wxString QuickOpenCollapseDots(const wxString& path) {
  std::vector<wxString> parts;
  wxString part;
  const wxString whole = path + "/";
  for (wxUniChar c : whole) {
    if (c != '/') {
      part += c;
      continue;
    }
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    part.clear();
  }
  wxString out;
  for (const wxString& p : parts) out += "/" + p;
  return out.empty() ? wxString("/") : out;
}

// Made absolute against `base` ("~" standing for the home folder), "." and ".." resolved.
wxString QuickOpenAbsolute(const wxString& path, const wxString& base) {
  wxString full = path;
  if (full == "~" || full.StartsWith("~/"))
    full = wxGetHomeDir() + full.Mid(1);
  else if (!full.StartsWith("/"))
    full = (base.empty() ? wxGetCwd() : base) + "/" + full;
  return QuickOpenCollapseDots(full);
}

}  // namespace

wxString qmQuickOpenFormPath(const wxString& name, const wxString& folder, const wxString& cwd) {
  if (folder.empty()) {
    wxFileName file(name);
    file.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE, cwd);
    return file.GetFullPath();
  }
  wxString path = (name.Contains(":") || name.StartsWith("/")) ? name : folder + name;
  path.Trim(true);
  return path;
}

bool qmQuickOpenHasWildcards(const wxString& name) { return name.Contains("*") || name.Contains("?"); }

void qmQuickOpenSplitPath(const wxString& path, wxString& folder, wxString& pattern) {
  const int slash = path.Find('/', true);
  if (slash == wxNOT_FOUND) {
    folder.clear();
    pattern = path;
    return;
  }
  folder = path.Left(slash + 1);
  pattern = path.Mid(slash + 1);
}

wxString qmResolveSymbolicLink(const wxString& path) {
  const wxCharBuffer native = path.fn_str();
  struct stat info;
  if (lstat(native, &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char target[kQuickOpenLinkLimit + 1];
  const ssize_t length = readlink(native, target, kQuickOpenLinkLimit);
  if (length <= 0) return path;
  target[length] = '\0';
  return QuickOpenAbsolute(wxString(target, *wxConvFileName), QuickOpenAbsolute(wxFileName(path).GetPath(), wxString()));
}

wxString qmQuickOpenNormalise(const wxString& path) {
  if (path.empty()) return path;
  // A found path is taken as it is on disk: a leading "~" is a folder of that name here.
  return QuickOpenCollapseDots(path.StartsWith("/") ? path : wxGetCwd() + "/" + path);
}

void qmQuickOpenSearch::Clear() {
  results_.clear();
  visited_.clear();
}

void qmQuickOpenSearch::SearchFolder(const wxString& folder, const wxString& pattern) {
  if (!qmQuickOpenHasWildcards(pattern)) {
    const wxString full = QuickOpenJoin(folder, pattern);
    if (wxFileName::FileExists(full)) results_.push_back(full);
    return;
  }
  for (const wxString& name : QuickOpenListFolder(folder.empty() ? wxString(".") : folder)) {
    if (QuickOpenIsHidden(name) || !wxMatchWild(pattern, name, true)) continue;
    const wxString full = QuickOpenJoin(folder, name);
    struct stat info;
    // stat follows links: a link to a file counts, one that leads nowhere does not.
    if (stat(full.fn_str(), &info) == 0 && S_ISREG(info.st_mode)) results_.push_back(full);
  }
}

void qmQuickOpenSearch::SearchTree(const wxString& folder, const wxString& pattern) {
  visited_.clear();
  Walk(folder, pattern);
}

void qmQuickOpenSearch::Walk(const wxString& folder, const wxString& pattern) {
  const wxString start = folder.empty() ? wxString(".") : folder;
  struct stat info;
  if (stat(start.fn_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return;
  // A folder already searched, however it was reached, ends this branch: a link cycle stops.
  if (!visited_.insert({static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino)})
           .second)
    return;
  SearchFolder(folder, pattern);
  const wxString base = qmQuickOpenNormalise(start);
  std::vector<wxString> subfolders;
  for (const wxString& name : QuickOpenListFolder(base)) {
    if (QuickOpenIsHidden(name)) continue;
    const wxString full = QuickOpenJoin(base, name);
    if (stat(full.fn_str(), &info) == 0 && S_ISDIR(info.st_mode)) subfolders.push_back(full);
  }
  for (auto it = subfolders.rbegin(); it != subfolders.rend(); ++it) Walk(*it + "/", pattern);
}
