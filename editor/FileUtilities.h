// Small shared file helpers: line-terminator names, a safe block copy of one file's contents
// onto another, access tests and the date text shown for files.
#pragma once
#include "korFileIO.h"

#include <cstdint>
#include <string>

#include <wx/datetime.h>
#include <wx/longlong.h>
#include <wx/string.h>

#include "korSafeFile.h"

// A file's line-terminator type.
enum qmFileEOL : int32_t {
  qmEOL_CRLF = 0,  // Windows
  qmEOL_LF = 1,    // Unix
  qmEOL_CR = 2,    // classic Mac
};

wxString GetEOLDescription(qmFileEOL type);  // "Windows (CRLF)", "Unix (LF)", "Classic Mac (CR)"
wxString GetEOLLabel(qmFileEOL type);        // "CRLF", "LF", "CR"
qmFileEOL GetEOLTypeFromDescription(const wxString& description);

// Replaces the contents of `destination` with the bytes of `source`. The bytes go to a
// temporary file beside the destination that takes the destination's mode and is renamed over
// it, so a failed copy leaves the destination as it was (a symbolic link is followed: its
// target is replaced; a destination with other hard links is rewritten in place, so every link
// sees the copy). Only where no file can be made in the destination's folder is the destination
// written in place, after a check for free space. A missing source fails before the destination
// is touched. `step` hears the bytes copied so far and may stop the copy (false, the
// destination as it was).
bool qmCopyFileData(const wxString& source, const wxString& destination,
                    const kor::CopyStep& step = kor::CopyStep());

// The same replacement of `destination` by the file `source`, whose bytes are not needed after:
// where `source` can take the temporary file's place (a regular file with one name on the
// destination's file system) it is moved there instead of being copied; otherwise its bytes are
// copied as above. The destination ends as qmCopyFileData leaves it, and `source` is gone
// when it was moved. Without `flush` (for a destination that holds nothing a crash could take
// from the user, such as a document's private working copy) a moved file takes the place
// without being flushed to the disk first (kor::ReplacementFile::SkipFlush).
bool qmMoveFileData(const wxString& source, const wxString& destination, bool flush = true);

// A new file written beside an existing one and renamed over it once complete (see
// kor::ReplacementFile).
using qmReplacementFile = kor::ReplacementFile;

bool HasFileReadAccess(const wxString& path);   // the file opens for reading
bool HasFileWriteAccess(const wxString& path);  // the existing file opens for reading and writing

// The date and time shown for a file: the medium date of the user's locale, then the time.
wxString qmGetDateTimeString(const wxDateTime& when);
// The size shown for a file: up to 1023 the byte count and "bytes", above it the 1024-based
// human-readable size with one decimal; "Not available" for wxInvalidSize.
wxString qmFileSizeText(const wxULongLong& size);
