// One open document as it enters a script's "document" array, and the snapshot of the open
// documents that a script run starts with. The run dialog takes the snapshot on the main thread
// before it starts the script thread, so that the script thread never walks the document manager.
#pragma once
#include <cstdint>
#include <vector>

#include <wx/string.h>

class statDocument {
 public:
  statDocument() = default;
  statDocument(const wxString& p, int64_t size) : path(p), fileSize(size) {}
  virtual ~statDocument() = default;
  wxString path;      // the document's file name; only this reaches the scripts
  int64_t fileSize = 0;
};

namespace jsRun {
// The open editor documents in the document manager's order and the current one's path.
void SetOpenDocuments(const std::vector<statDocument>& documents, const wxString& currentPath);
std::vector<statDocument> OpenDocuments();
wxString CurrentDocumentPath();
}  // namespace jsRun
