// The spell folder and its ignore-list files: one file per document tag, "ignore-%08X.csv",
// one word per line ended by a line feed, in ascending order of character codes, UTF-8 without
// a byte-order mark (one is accepted on reading).
#pragma once

#include <set>
#include <string>

#include <wx/string.h>

// The file name of a tag's list ("ignore-000000FF.csv" for 255).
wxString qmSpellIgnoreFileName(int tag);

// The spell folder to use: `setting` when it is not empty; else "spell" in the configuration
// folder `configDir` (given with its trailing separator), created when missing, or `configDir`
// itself when that folder cannot be made.
wxString qmSpellFolder(const wxString& setting, const wxString& configDir);

enum class qmIgnoreListRead {
  missing,     // no file: the set is empty
  read,        // the set holds the file's words
  damaged,     // the bytes are no list of words (not UTF-8, zero bytes): the set is empty
  unreadable,  // the file exists but cannot be read: the set is empty
};

// Reads a list into `words` (emptied first); every non-empty line is a word.
qmIgnoreListRead qmReadIgnoreList(const wxString& path, std::set<std::wstring>& words);

// The bytes of a list: every non-empty word of the set followed by "\n".
std::string qmIgnoreListBytes(const std::set<std::wstring>& words);

// Writes the list through a temporary file in the same folder that replaces the old one only
// once written whole; false (the old file as it was) when that failed.
bool qmWriteIgnoreList(const wxString& path, const std::set<std::wstring>& words);

// Deletes every file of the folder whose name without extension begins with "ignore-" and
// whose extension is exactly "csv"; the number deleted.
int qmDeleteIgnoreLists(const wxString& folder);
