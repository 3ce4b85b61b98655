// Whole-file access of a compare side: the file is read once into a private, read-only copy
// that the compare reads its lines from. A later change of the file on disk (even a
// truncation) cannot disturb the copy; HasChanged() tells that it happened.
#pragma once
#include <cstdint>
#include <sys/stat.h>
#include <wx/string.h>

class twCompareSession;

// Identity of a file's contents on disk as far as its status tells.
struct twxFileStamp {
  bool valid = false;
  uint64_t size = 0;
  int64_t mtimeSec = 0;
  int64_t mtimeNsec = 0;
  uint64_t ino = 0;
  uint64_t dev = 0;
  static twxFileStamp FromStat(const struct stat& st);
  bool operator==(const twxFileStamp& o) const;
};

class twxMapFile {
 public:
  twxMapFile(twCompareSession* session, const wxString& path);
  virtual ~twxMapFile();

  // 1 when the file is read (or empty), 0 on failure, 88 when it is too large for the mode.
  // `inPieces`: the file is opened and checked alike, but no copy is made: the caller reads
  // its bytes with ReadPiece.
  int Map(int writable, bool inPieces = false);
  // Reads up to `bytes` bytes from `offset` of a file mapped in pieces; the bytes read, or -1
  // when it cannot (a file shortened while it is read counts as changed).
  int64_t ReadPiece(uint64_t offset, unsigned char* into, size_t bytes);
  // True when Map would read the file as it is on disk now: a session, a path within the
  // limit, a regular file of a size the session's mode takes.
  bool WouldRead() const;
  int Unmap();
  void ResetMapData(const wxString& path);
  static bool GetFileAttributesW_TWX(const wxString& path, struct stat* status);
  // The whole file's bytes and size; null when nothing is held (size 0 for an empty file,
  // all ones when unknown). `pos` and `flag` are not used.
  const unsigned char* GetBuffer(uint64_t* size, uint64_t* pos, uint64_t* length, int flag);
  // The reader of the copy is done with its bytes before `offset` and never goes back: their
  // pages are given back to the system. From then on the copy is no longer handed out
  // (GetBuffer gives null as when nothing is held) until the file is read again.
  void LetGoBefore(uint64_t offset);
  int is_mapped() const { return m_bMapped; }
  uint64_t GetFilesize() const { return m_nFileSize; }
  int Read() { return 0; }
  // The text of an errno value for the error box (title kTwxFileErrorTitle).
  wxString GetErrorMessage(int code) const;

  const wxString& GetPath() const { return m_strPath; }
  // True when the file on disk is no longer the one that was read (changed, truncated,
  // replaced or removed), or when it changed while it was being read.
  bool HasChanged() const;
  // errno of the last failure (0 none) and a text for it.
  int GetLastError() const { return m_nLastError; }
  wxString GetLastErrorText() const;
  // 1 the file is empty, 0 it has data, 2 unknown.
  int GetEmptyState() const { return m_nEmpty; }

 private:
  bool Fail(int err);
  // The error Map gives a file of `size` bytes that it refuses (EOVERFLOW, or EFBIG for one too
  // large for the session's mode), 0 when it takes it.
  int SizeRefusal(uint64_t size) const;
  bool TakeData(uint64_t bytes);
  void GiveData();

  int m_bMapped = 0;
  wxString m_strPath;
  bool m_bPathTooLong = false;
  int m_hFile = -1;
  uint64_t m_nFileSize = 0;
  unsigned char* m_pData = nullptr;
  size_t m_nDataBytes = 0;  // bytes of the pages m_pData lies in
  size_t m_nLetGo = 0;      // bytes at the start of the copy whose pages were given back
  int m_nEmpty = 2;
  unsigned char m_bWritable = 1;
  twCompareSession* m_pSession;
  twxFileStamp m_Stamp;
  bool m_bChangedWhileReading = false;
  int m_nLastError = 0;
};

// Reads `count` bytes at `offset` (restarting after signals); returns the bytes read, -1 on
// an error.
int64_t twxReadAt(int fd, void* buffer, uint64_t count, uint64_t offset);
// Opens a path read-only (close-on-exec); -1 on failure with errno set.
int twxOpenReadOnly(const wxString& path);
