// A file's size, dates and kind, read once with one stat call and kept.
#pragma once
#include <cstdint>

#include <wx/datetime.h>
#include <wx/string.h>

class qmFileStatus {
 public:
  qmFileStatus();
  explicit qmFileStatus(const wxString& path);
  virtual ~qmFileStatus() = default;

  // Dates back to the current time, size 0, flags false; the path stays.
  void Initialize();
  void SetFullName(const wxString& path) { fullName = path; }
  // Whether `path` names a folder (links followed), as IsDir() after GetStatus() tells it,
  // without reading the dates.
  static bool IsFolder(const wxString& path);
  // 0 on success, -1 for an empty path, else stat's non-zero result (nothing changes then).
  // The kind flags are only ever set, never cleared.
  int GetStatus();

  int64_t GetFileSize() const { return fileSize; }
  wxDateTime GetCreationDate() const { return creationDate; }
  wxDateTime GetModifiedDate() const { return modifiedDate; }
  wxDateTime GetAccessedDate() const { return accessedDate; }
  bool IsAltStream() const { return altStream; }
  bool IsReg() const { return isReg; }
  bool IsDir() const { return isDir; }
  wxString GetStream() const { return stream; }
  wxString GetStreamPath() const { return streamPath; }

 private:
  wxDateTime creationDate;  // last status change
  wxDateTime modifiedDate;
  wxDateTime accessedDate;
  int64_t fileSize = 0;
  wxString fullName;
  bool altStream = false;
  wxString streamPath;
  wxString stream;
  bool isReg = false;
  bool isDir = false;
};
