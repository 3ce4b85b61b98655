// The include expansion of a script: every line "// include <file>" is replaced by the text of
// the named file, recursively, and the result is written out in UTF-8 without a byte-order mark.
#pragma once
#include <wx/arrstr.h>
#include <wx/string.h>

class wxFFile;

struct jsIncludeProblems {
  // Files that could not be opened: they contribute no text.
  wxArrayString missing;
  // Include lines naming a file that is already being expanded further up: they contribute no
  // text, so a file that includes itself ends.
  wxArrayString cycles;
};

// Writes the expanded text of `path` into the open file `out`. A missing file writes nothing.
void ScanAndAddIncludeFiles(const wxString& path, wxFFile& out, jsIncludeProblems* problems = nullptr);
