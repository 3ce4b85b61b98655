// Removal of a folder with everything in it, shared by the programs' file commands and their
// clean-up of temporary folders.
#pragma once
#include <wx/string.h>

// Removes the folder; with recursive, first its sub-folders (by this function, hidden ones
// included) and then its files. A link is an entry of its own: one inside the tree is deleted as
// a link and never followed, and a path that is itself a link is not emptied (the link is no
// folder, so the result is false). The single removals report nothing; true when the folder
// itself was removed.
bool wxRemoveDirectory(const wxString& path, bool recursive);
