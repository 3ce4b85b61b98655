// Directory walk callbacks.
#include "qmTraverser.h"

#include <sys/stat.h>

#include <wx/filename.h>

#include "UnicodeConverter.h"

namespace {
wxString BaseName(const wxString& path) { return path.AfterLast('/'); }
}  // namespace

wxCharBuffer FileNameBytes(const wxString& path) {
  const size_t length = path.length();
  wxCharBuffer bytes(length);
  if (NarrowAsciiPrefix(path.wx_str(), length, bytes.data()) == length) return bytes;
  return path.fn_str();
}

bool qmVisitedDirs::Mark(const wxString& path) {
  struct stat st {};
  if (::stat(path.fn_str(), &st) != 0) return false;
  return seen_.insert({st.st_dev, st.st_ino}).second;
}

bool qmVisitedDirs::Enter(const wxString& path) {
  // The walk reports no callback for its root: the first folder's parent stands for it.
  if (seen_.empty()) Mark(wxPathOnly(path));
  return Mark(path);
}

bool qmVisitedDirs::EnterFolder(const wxString& path) {
  struct stat st {};
  if (path.empty() || ::stat(FileNameBytes(path), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  if (seen_.empty()) Mark(wxPathOnly(path));
  return seen_.insert({st.st_dev, st.st_ino}).second;
}

qmTraverser::qmTraverser(wxArrayString& files, bool skipDot, wxString filter, bool recurse)
    : files(files), skipDot(skipDot), recurse(recurse), filter(filter), matcher(filter.wc_str()) {}

wxDirTraverseResult qmTraverser::OnFile(const wxString& path) {
  const wxString name = BaseName(path);
  if (skipDot && name.StartsWith(".")) return wxDIR_CONTINUE;
  if (matcher.Matches(name)) files.Add(path);
  return wxDIR_CONTINUE;
}

wxDirTraverseResult qmTraverser::OnDir(const wxString& path) {
  if (!recurse) return wxDIR_IGNORE;
  if (skipDot && BaseName(path).StartsWith(".")) return wxDIR_IGNORE;
  return visited.Enter(path) ? wxDIR_CONTINUE : wxDIR_IGNORE;
}

wxDirTraverseResult qmFileDirTraverser::OnFile(const wxString& path) {
  files.Add(path);
  return wxDIR_CONTINUE;
}

wxDirTraverseResult qmFileDirTraverser::OnDir(const wxString& path) {
  files.Add(path + "/");
  if (!recurse) return wxDIR_IGNORE;
  return visited.Enter(path) ? wxDIR_CONTINUE : wxDIR_IGNORE;
}
