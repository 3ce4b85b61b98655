// Whether a file would open as a project, asked before the open project is given up for it.
#pragma once
#include <wx/string.h>

// True when the file reads in one of the two project forms and its signature ("Project ID" /
// "Signature") names the project format; the file is only read.
bool qmProjectFileOpens(const wxString& path);
