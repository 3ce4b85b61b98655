// The Perl finder over whole files on disk: the file scanner's hand-off for finds in files and
// list lines, and replace in one file through a temporary copy.
#pragma once

#include <cstdint>

#include <wx/string.h>

#include "qmFindTypes.h"

class qmFile;
class qmFileScanHost;

// Runs a Perl-dialect request over an opened file for the file scanner: a first pass that stops
// at the first match (or the first line without one, bit 46), then, when there is something to
// report, the header, a listing pass and the file summary. Raises the request's counters and
// returns the number of matches. `wide` is set for UTF-16 and UTF-32 files, which the finder
// does not search.
int64_t PerlFileScan(qmFileScanHost& host, qmFile& file, const wxString& path, FINDSTRUCT& request,
                     bool wide);

// The same over a UTF-16 or UTF-32 file: the finder reads a UTF-8 copy of its text, made a
// block at a time, and reports the lines the same text in a UTF-8 file gives; listed lines
// get the file's own positions and columns.
int64_t PerlWideFileScan(qmFileScanHost& host, qmFile& file, const wxString& path, FINDSTRUCT& request);

// Replaces every match of a Perl-dialect request in the file at `path`. The file is first
// searched read-only; a file with a match is copied to a temporary file in its folder, the copy
// is rewritten in place and then renamed over the original with the original's mode, so that a
// failure at any step leaves the original as it was. Returns the number of replacements, or -1
// with `error` set: the finder's error code, -101 when the file cannot be read, -500 when the
// copy cannot be written or renamed.
int64_t PerlReplaceInFile(const wxString& path, FINDSTRUCT& request, qmFileScanHost* host, int& error);
// The same for a UTF-16 or UTF-32 file in `encoding`: the UTF-8 copy of its text is replaced, and written
// back in the file's encoding after its byte-order mark, beside the file and renamed over it.
// A file whose text does not turn back into its very bytes (bytes that cannot be decoded) is
// not replaced: -1 with `error` qmFIND_ERR_NOT_REVERSIBLE.
int64_t PerlWideReplaceInFile(const wxString& path, qmFileEncoding encoding, FINDSTRUCT& request, qmFileScanHost* host,
                              int& error);
