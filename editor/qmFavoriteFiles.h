// The favourite files and folders list as the favourite files dialog keeps it: one record per
// row, read from and written back to the stored entries of "Files"/"FavoriteFiles".
#pragma once
#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

// One favourite row.
struct LPA {
  wxString name;        // the file's or folder's own name
  wxString folder;      // the folder that holds it
  wxString storedPath;  // a local path (folders without trailing separators) or account id, "|", address
  bool isFolder = false;

  bool operator==(const LPA& other) const {
    return name == other.name && folder == other.folder && storedPath == other.storedPath &&
           isFolder == other.isFolder;
  }
};

// The part after the first "|", or the whole text without one.
wxString StripAccoundIdPrefix(const wxString& text);
// The row of a file or folder whose stored form is `stored` (an account prefix is kept there
// but left out of name and folder).
LPA qmFavoriteRecord(const wxString& stored, bool isFolder);
// The row of one stored entry: trailing path separators make it a folder and are dropped.
LPA qmFavoriteFromEntry(const wxString& entry);
// The list's order: folders before files, then by name, then by folder (exact comparisons).
bool qmFavoriteBefore(const LPA& a, const LPA& b);
// The rows of the stored entries up to the first empty one, sorted.
std::vector<LPA> qmLoadFavorites(const wxArrayString& entries);
// A row's stored entry: remote addresses unchanged, local rows as the full path of folder and
// name, folders with one trailing separator.
wxString qmFavoriteEntry(const LPA& row);
