// Small shared file helpers: line-terminator names, a safe block copy of one file's contents
// onto another, access tests and the date text shown for files.
#pragma once

#include <cstdint>
#include <string>

#include <wx/datetime.h>
#include <wx/string.h>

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
// target is replaced). Only where no file can be made in the destination's folder is the
// destination written in place. A missing source fails before the destination is touched.
bool qmCopyFileData(const wxString& source, const wxString& destination);

// A new file written beside an existing one and renamed over it once complete, so that the old
// file stays as it was until then. A symbolic link is followed: its target is replaced. The new
// file takes the old one's mode (and owner where the user may keep it); it is removed again when
// it is not committed.
class qmReplacementFile {
 public:
  qmReplacementFile() = default;
  ~qmReplacementFile();
  qmReplacementFile(const qmReplacementFile&) = delete;
  qmReplacementFile& operator=(const qmReplacementFile&) = delete;

  // Makes the temporary file in the folder of `target`; false (errno set) when none can be made.
  bool Create(const wxString& target);
  int fd() const { return fd_; }
  // The new file's path, for reopening it by name while it is written.
  const std::string& TempPath() const { return temp_; }
  // Flushes the new file, gives it the old file's mode and renames it over the target.
  bool Commit();
  // Removes the new file.
  void Discard();

 private:
  std::string target_;
  std::string temp_;
  int fd_ = -1;
};

bool HasFileReadAccess(const wxString& path);   // the file opens for reading
bool HasFileWriteAccess(const wxString& path);  // the existing file opens for reading and writing

// The date and time shown for a file: the medium date of the user's locale, then the time.
wxString qmGetDateTimeString(const wxDateTime& when);
