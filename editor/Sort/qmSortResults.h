// The end of a sort run: the results file's lines turned into the output window's message text
// and the entries whose sort succeeded, and a sorted output prepared for putting back into its
// document.
#pragma once

#include <functional>
#include <vector>

#include <wx/string.h>

#include "qmSortScript.h"

// What a run's results file reported.
struct qmSortResults {
  wxString message;                 // the lines for the output window, joined by line feeds
  std::vector<size_t> succeeded;    // indices of the entries sorted, in the order reported
  wxString mergePath;               // the merge output named by a merge line, empty when none
  bool mergeSucceeded = false;
};

// Reads the results lines ("SORT SUCCESSFUL: path", "SORT FAILURE: path", "MERGE SUCCESSFUL:
// path", "MERGE FAILURE: path"; any other line is passed on as it stands). A sort line matches
// the first entry whose path equals its argument exactly and names the document by
// `fileNameOf(entry index)`; a path that matches no entry gives the marker alone.
qmSortResults qmReadSortResults(const wxString& text, const qmSortEntryList& entries,
                                const std::function<wxString(size_t)>& fileNameOf);
// The same from the results file (a byte-order mark honoured, UTF-8 otherwise); a file that
// cannot be read gives no lines.
qmSortResults qmReadSortResultsFile(const wxString& path, const qmSortEntryList& entries,
                                    const std::function<wxString(size_t)>& fileNameOf);

// The largest sorted output put back as one undoable replacement.
constexpr long long qmSORT_UNDO_LIMIT = 104857600;

// How a sorted output goes back into its document.
enum class qmSortPutBack {
  Replace,  // read and replaced as one undoable edit
  Copy,     // a whole file too large for undo: the output is copied over the working file
  Refuse,   // a selection too large for undo, or an output whose size is unknown: left as it was
};
// `size` -1 when the output's size cannot be read.
qmSortPutBack qmSortPutBackMode(long long size, bool selection);

// The sorted text as it goes back: CR LF pairs become CR in a CR document (line terminator
// type 2), and the terminator added for the sort comes off the end. Made in place on the
// `length` characters at `text`: the length they keep.
size_t qmSortOutputLength(wchar_t* text, size_t length, int lineTerminatorType, bool newlineAdded);
