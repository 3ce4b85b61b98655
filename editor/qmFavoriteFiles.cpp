// The favourite files and folders list.
#include "qmFavoriteFiles.h"

#include <wx/filename.h>

#include <algorithm>

#include "qmRemoteFileText.h"

wxString StripAccoundIdPrefix(const wxString& text) {
  const int bar = text.Find('|');
  return bar == wxNOT_FOUND ? text : text.Mid(size_t(bar) + 1);
}

LPA qmFavoriteRecord(const wxString& stored, bool isFolder) {
  LPA row;
  wxString volume, path, name, ext;
  bool hasExt = false;
  wxFileName::SplitPath(StripAccoundIdPrefix(stored), &volume, &path, &name, &ext, &hasExt);
  // hasExt, not an empty ext, decides about the dot: "notes." splits into "notes" and an empty
  // extension, and keeps its final dot here.
  row.name = hasExt ? name + "." + ext : name;
  row.folder = volume.empty() ? path : volume + wxFileName::GetVolumeSeparator() + path;
  row.storedPath = stored;
  row.isFolder = isFolder;
  return row;
}

LPA qmFavoriteFromEntry(const wxString& entry) {
  const wxString separators = wxFileName::GetPathSeparators();
  if (!entry.empty() && separators.Find(entry.Last()) != wxNOT_FOUND) {
    wxString folder = entry;
    while (!folder.empty() && separators.Find(folder.Last()) != wxNOT_FOUND) folder.RemoveLast();
    return qmFavoriteRecord(folder, true);
  }
  return qmFavoriteRecord(entry, false);
}

bool qmFavoriteBefore(const LPA& a, const LPA& b) {
  if (a.isFolder != b.isFolder) return a.isFolder;
  if (a.name != b.name) return a.name.compare(b.name) < 0;
  return a.folder.compare(b.folder) < 0;
}

std::vector<LPA> qmLoadFavorites(const wxArrayString& entries) {
  std::vector<LPA> rows;
  for (const wxString& entry : entries) {
    if (entry.empty()) break;
    rows.push_back(qmFavoriteFromEntry(entry));
  }
  // Rows that differ only in the account prefix of storedPath tie in qmFavoriteBefore; the stable
  // sort keeps them in the order of their entries.
  std::stable_sort(rows.begin(), rows.end(), qmFavoriteBefore);
  return rows;
}

wxString qmFavoriteEntry(const LPA& row) {
  // This comes before any path work: name and folder have lost the account id, so only storedPath
  // still holds the whole address.
  if (qmIsRemoteFileText(row.storedPath)) return row.storedPath;
  wxFileName full(row.folder, row.name);
  // Folder "/home/a/../b" with name "c.txt" becomes "/home/b/c.txt"; a relative folder is resolved
  // against the current directory.
  full.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
  wxString entry = full.GetFullPath();
  // qmFavoriteFromEntry knows a folder only by this separator; without it the row would load as a
  // file next time.
  if (row.isFolder) entry += wxFileName::GetPathSeparator();
  return entry;
}
