// A walk over one local folder that adds an item per entry to a list: files as files, folders
// as folders, without entering them; names beginning with "." are left out. Each item has its
// type text, local folder and path (a folder's path with a trailing separator), a file's size
// and the modification date with its locale date text.
#pragma once

#include <wx/dir.h>

#include "NetRecords.h"

namespace kor {

class SingleDirTraverser : public wxDirTraverser {
 public:
  explicit SingleDirTraverser(FileItemList& items) : m_items(items) {}
  wxDirTraverseResult OnFile(const wxString& path) override;
  wxDirTraverseResult OnDir(const wxString& path) override;

  // Walks `folder` into `items`; false when the folder cannot be opened.
  static bool Collect(const wxString& folder, FileItemList& items);

 private:
  void Add(const wxString& path, FileItemType type);
  FileItemList& m_items;
};

}  // namespace kor
