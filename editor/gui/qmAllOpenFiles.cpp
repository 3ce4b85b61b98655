// The open documents of a find over all open files, flushed to their working files on the
// main thread before the search reads them.
#include "qmAllOpenFiles.h"

#include <cstdlib>

#include <wx/docview.h>
#include <wx/filename.h>

#include "qmDocument.h"

namespace {

// The absolute path of a file with its links resolved, letters as they are. The name is taken
// as it stands: a "$" or "~" in a file name is part of the name.
wxString AllOpenFilesRealPath(const wxString& path) {
  wxFileName name(path);
  name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
  const wxString absolute = name.GetFullPath();
  const wxScopedCharBuffer bytes = absolute.fn_str();
  if (char* resolved = ::realpath(bytes.data(), nullptr)) {
    const wxString out(resolved, *wxConvFileName);
    ::free(resolved);
    if (!out.empty()) return out;
  }
  return absolute;
}

}  // namespace

void FillAllOpenFiles(AllOpenFiles& files, wxDocManager* manager) {
  files.clear();
  if (!manager) return;
  for (wxDocument* doc : manager->GetDocumentsVector()) {
    auto* editorDoc = dynamic_cast<qmDocument*>(doc);
    if (!editorDoc || editorDoc->GetPathName().empty()) continue;
    editorDoc->UpdateFile();
    files.emplace_back(AllOpenFilesRealPath(editorDoc->GetPathName()), editorDoc->GetFilename());
  }
}
