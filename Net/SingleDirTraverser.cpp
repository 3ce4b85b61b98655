// A one-level walk over a local folder.
#include "SingleDirTraverser.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>

#include "NetPath.h"

namespace kor {

void SingleDirTraverser::Add(const wxString& path, FileItemType type) {
  const bool folder = type == FileItemTypeDirectory;
  const wxFileName walked = folder ? wxFileName::DirName(path) : wxFileName(path);
  const wxString name = folder ? (walked.GetDirCount() > 0 ? walked.GetDirs().Last() : wxString())
                               : walked.GetFullName();
  if (name.empty() || name.StartsWith(".")) return;
  FileItem item;
  item.name = name;
  item.type = type;
  item.typeText = folder ? _("Folder") : _("File");
  // A folder's own path with the separator; the local folder is a file's folder, a folder itself.
  const wxString fullPath = folder ? FixTrailingCharacter(wxFileName::GetPathSeparator(), path) : path;
  item.localPath = fullPath;
  item.localDir = walked.GetPath(wxPATH_GET_VOLUME);
  wxStructStat st;
  if (wxStat(fullPath, &st) == 0) {
    if (!folder) item.size = static_cast<int64_t>(st.st_size);
    item.modified = wxDateTime(static_cast<time_t>(st.st_mtime));
    item.dateText = item.modified.FormatDate();
  }
  m_items.push_back(item);
}

wxDirTraverseResult SingleDirTraverser::OnFile(const wxString& path) {
  Add(path, FileItemTypeFile);
  return wxDIR_CONTINUE;
}

wxDirTraverseResult SingleDirTraverser::OnDir(const wxString& path) {
  Add(path, FileItemTypeDirectory);
  return wxDIR_IGNORE;
}

bool SingleDirTraverser::Collect(const wxString& folder, FileItemList& items) {
  if (!wxDirExists(folder)) return false;
  wxDir dir(folder);
  if (!dir.IsOpened()) return false;
  SingleDirTraverser traverser(items);
  dir.Traverse(traverser, wxEmptyString, wxDIR_FILES | wxDIR_DIRS);
  return true;
}

}  // namespace kor
