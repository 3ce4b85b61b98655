// Shared file-command helpers (see qmFileEntries.h).
#include "qmFileEntries.h"

#include <wx/docview.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "qmDocManager.h"

wxString qmNextFreeEntryName(const wxString& dir, const wxString& base, bool folder, wxString& name) {
  if (dir.empty()) return wxString();
  auto taken = [folder](const wxString& path) {
    return folder ? wxFileName::DirExists(path) : wxFileName::FileExists(path);
  };
  name = base;
  wxString path = dir + "/" + name;
  for (int n = 0; taken(path) && n <= 100; ++n) {
    name = base + wxString::Format("%d", n);
    path = dir + "/" + name;
  }
  return path;
}

void qmChangeOpenFilePath(const wxString& path, bool folder) {
  auto* manager = dynamic_cast<qmDocManager*>(wxDocManager::GetDocumentManager());
  if (!manager || path.empty()) return;
  if (folder ? !wxFileName::DirExists(path) : !wxFileName::FileExists(path)) return;
  const wxString target = folder ? path : wxFileName(path).GetPath(wxPATH_GET_VOLUME);
  wxSetWorkingDirectory(target);
  manager->SetActiveFileOpenPath(target);
}
