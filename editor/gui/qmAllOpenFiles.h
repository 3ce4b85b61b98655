// The open documents as a find over all open files searches them.
#pragma once

#include "qmFindTypes.h"

class wxDocManager;

// Empties `files`, then, in the manager's order, for each editor document with a working file:
// writes the document's pending edits to that file and appends the pair (the working file's
// absolute path with links resolved, the document's own path). Nothing without a manager.
void FillAllOpenFiles(AllOpenFiles& files, wxDocManager* manager);
