// What the view's runs of outside programs share: the copy of the document the program works
// on, and the files its output and errors are captured in.
#pragma once

#include <wx/ffile.h>
#include <wx/string.h>

#include <vector>

class qmDocument;

// The document's working file, with every pending edit written into it, copied into a new file
// of this run's temporary folder named after the document; empty when the copy could not be
// made.
wxString qmToolInputCopy(qmDocument& doc);
// A new empty file of this run's temporary folder, open for the child to write into.
wxString qmToolCaptureFile(const char* name, wxFFile& file);
// The lines a capture file holds, read as UTF-8 (or byte by byte when it is not).
std::vector<wxString> qmToolCapturedLines(const wxString& path);
