// The files directly inside one folder that carry one extension, as the word-file folder and
// its upgrade list them.
#pragma once
#include <wx/arrstr.h>
#include <wx/string.h>

// Appends to `files` the full path of every file directly inside `dir` whose extension (the
// text after the last dot of the name) is `extension`, compared case-sensitively. Sub-folders
// are not entered and names that begin with "." are left out; a symbolic link counts when it
// leads to a file. The paths are sorted by their bytes. False, with `files` unchanged, when the
// folder cannot be opened.
bool qmListFolderFiles(const wxString& dir, const wxString& extension, wxArrayString& files);
// The path that qmListFolderFiles gives for the file `name` directly inside `dir`.
wxString qmFolderFilePath(const wxString& dir, const wxString& name);
