// Project backup and restore: every local file of the open project, and the project file,
// copied into one archive beside the project ("x.prj" -> "x.prj.bup"), and written back from it.
//
// The archive: a 1024-byte header holding the project directory, then one record per file,
// back to back: the full path (1024 bytes), the size in decimal digits (32 bytes), the
// modification time as local time written "%Y-%m-%dT%H:%M:%SZ" (64 bytes), then the file's
// bytes unchanged. Text fields are UTF-8, ended by a zero byte (a field filled to its end has
// none); the rest of a field is zero bytes.
//
// Neither class owns a window: the dialogs, or a test, receive the lines, the gauge, the
// questions and the messages through qmBackupReport.
#pragma once
#include <sys/types.h>

#include <ctime>
#include <string>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

class qmProject;

namespace qmbup {
constexpr size_t kHeaderSize = 1024;
constexpr size_t kPathField = 1024;
constexpr size_t kSizeField = 32;
constexpr size_t kTimeField = 64;
constexpr size_t kRecordHead = kPathField + kSizeField + kTimeField;
constexpr size_t kBlock = 4096;
// "x.prj.bup" in the project directory for the project file ".../x.prj".
wxString ArchivePath(const wxString& projectDirectory, const wxString& projectFile);
// Kilobytes rounded up.
long long KiloBytes(long long bytes);
}  // namespace qmbup

// What a backup or restore tells its user. Every call has a quiet default.
class qmBackupReport {
 public:
  virtual ~qmBackupReport() = default;
  virtual void AddLine(const wxString& /*line*/) {}
  virtual void SetGaugeRange(long long /*range*/) {}
  virtual void SetGaugeValue(long long /*value*/) {}
  virtual void AdvanceGauge(long long /*by*/) {}
  // The Yes/No question about remote files; true for Yes.
  virtual bool AskYesNo(const wxString& /*text*/, const wxString& /*caption*/) { return false; }
  virtual void ShowMessage(const wxString& /*text*/, const wxString& /*caption*/) {}
};

class qmProjectBk {
 public:
  qmProjectBk();
  explicit qmProjectBk(qmBackupReport* report);

  // Writes the archive: a new file beside the old one, renamed over it only when complete,
  // so that a refused, failed or stopped backup leaves the previous archive as it was.
  void BackupProc();
  // Appends the project's entries: folders' files (directory folders walked), then top level.
  void GetAllFiles(wxArrayString& files);
  // Writes one record at the archive's end; false (and nothing kept) when the file is missing,
  // unreadable, its path does not fit its field or it did not yield exactly its size.
  bool SaveFile(wxString path, wxString projectDirectory = wxString());
  void Stop() { stop = true; }
  // Where the last BackupProc wrote (or would have written).
  const wxString& GetArchivePath() const { return archivePath; }

 private:
  bool Write(const void* data, size_t size);
  void Line(const wxString& text);
  wxString archivePath;
  qmProject* project;
  qmBackupReport* report;
  int fd = -1;
  long long written = 0;  // bytes of the archive so far
  bool stop = false;
};

class qmProjectRestore {
 public:
  // How a record may be restored.
  enum Kind {
    kInside,      // under the project directory: starts selected
    kOutside,     // elsewhere: listed, starts unselected
    kRefused,     // a relative path leaving the base directory: never written
    kIncomplete,  // the archive ends inside this record: never written
  };
  struct Entry {
    wxString path;     // as stored
    wxString target;   // where it is written
    long long size = 0;
    time_t mtime = -1; // -1: no readable time
    long long offset = 0;  // of its contents in the archive
    Kind kind = kInside;
    bool selected = false;
  };

  qmProjectRestore();
  explicit qmProjectRestore(qmBackupReport* report);

  // Reads the archive's list of records; false (with a message) when there is no archive.
  bool RestoreProc();
  // Writes the selected records' files with their times; those written are deselected.
  // False when the base directory cannot be used (nothing is written then).
  bool RestoreFiles();

  const std::vector<Entry>& GetEntries() const { return entries; }
  // The texts a list shows, one per record.
  wxArrayString GetListTexts() const;
  wxString GetArchivePath() const { return archivePath; }
  wxString GetBaseDirectory() const { return baseDirectory; }
  long long GetTotalSize() const { return total; }
  bool NotSaved() const { return notSaved; }

  void Select(size_t i, bool on);
  bool IsSelected(size_t i) const { return i < entries.size() && entries[i].selected; }
  bool AnySelected() const;
  void SelectNone();
  // An empty pattern selects every entry; otherwise those whose file name contains it.
  void SelectByPattern(const wxString& pattern);

 private:
  void Message(const wxString& text);
  bool notSaved = false;
  qmProject* project;
  wxString archivePath;
  wxString baseDirectory;
  std::vector<Entry> entries;
  long long total = 0;
  qmBackupReport* report;
};
