// The sort run's script: the sort program's options from the sort settings, the program's
// path, and the shell script that sorts each file of a run, optionally merges the results
// and writes one results line per outcome.
#pragma once

#include <utility>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "qmGNUSortData.h"

class qmDocument;

// The file the sort program reads for one document of a run.
struct qmSortFilenameNewline {
  wxString fileName;          // the working file, or a temporary file with the selection
  bool newlineAdded = false;  // a line end was added to the text and comes off the result
};

// One pair per document of the run, in the order the run collected them.
using qmSortEntryList = std::vector<std::pair<qmDocument*, qmSortFilenameNewline>>;

// The option text, as shown and compared: " -f  -t , -n  -k 2.3b,4fbn".
wxString CreateGNUSortCommandLineOptions(const qmGNUSortData& data);
// The option text of one key, empty when the key is not used.
wxString CreateGNUSortCommandLineKeyOptions(const wxString& startField, const wxString& endField,
                                            const wxString& startChar, const wxString& endChar,
                                            bool ignoreCase, bool ignoreBlanks, int order);
// The same options as separate program arguments: the delimiter is one argument whatever it
// holds, and each key is "-k" followed by its key text.
wxArrayString CreateGNUSortCommandLineOptionWords(const qmGNUSortData& data);

// Path of the sort program, empty when none is found.
wxString GetSort();

// A value written for the shell so that it reaches the program as one argument unchanged.
wxString ShellQuoted(const wxString& value);

// The message for a run that cannot be reported (a path with a line break), empty when
// every path of the run can be.
wxString SortRunPathProblem(const qmSortEntryList& entries, const wxString& resultsPath);

// The script text; empty for an empty list or a run with a path SortRunPathProblem refuses.
// With mergeResults set it creates the merge output file in the temporary folder.
wxString CreateGNUSortShellScript(const qmGNUSortData& data, const qmSortEntryList& entries,
                                  const wxString& resultsPath);
// The same with the temporary folder (with its trailing separator) given; the path of the merge
// output it created goes to `mergeOutput` when that is given (empty when it created none).
wxString CreateGNUSortShellScript(const qmGNUSortData& data, const qmSortEntryList& entries,
                                  const wxString& resultsPath, const wxString& tempDir,
                                  wxString* mergeOutput = nullptr);
