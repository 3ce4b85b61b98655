// A one-level walk over a local folder.
#include "SingleDirTraverser.h"

#include <wx/filename.h>

namespace kor {

void SingleDirTraverser::Add(const wxString& path, FileItemType type) {
  const wxString name = wxFileName(path).GetFullName();
  if (name.empty() || name.StartsWith(".")) return;
  FileItem item;
  item.name = name;
  item.type = type;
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
