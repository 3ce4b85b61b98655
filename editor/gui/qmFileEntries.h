// Helpers of the file commands that the places list and the places pane's file tree share: the
// name of a new file or folder and the folder the Open dialog starts in.
#pragma once
#include <wx/string.h>

// The full path of a new entry in `dir` named `base` ("New Folder", "New File"), or `base` with
// 0, 1, ... 100 appended while an entry of that kind (a folder, or a file) has the name; when
// all 102 are taken, the one with 100 (whose creation then fails). `name` becomes the chosen
// name. An empty `dir` gives an empty path and leaves `name` as it was.
wxString qmNextFreeEntryName(const wxString& dir, const wxString& base, bool folder, wxString& name);

// The folder of a file (`folder` false) or the folder itself becomes the working directory and
// the editor's document manager's active file-open path; nothing when the entry does not exist
// as that kind or the document manager is not the editor's.
void qmChangeOpenFilePath(const wxString& path, bool folder);
