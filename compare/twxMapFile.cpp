// Whole-file access of a compare side.
#include "twxMapFile.h"
#include "korFileIO.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "twCompareSession.h"
#include "twxFileErrors.h"

twxFileStamp twxFileStamp::FromStat(const struct stat& st) {
  twxFileStamp s;
  s.valid = true;
  s.size = static_cast<uint64_t>(st.st_size);
  s.mtimeSec = st.st_mtim.tv_sec;
  s.mtimeNsec = st.st_mtim.tv_nsec;
  s.ino = st.st_ino;
  s.dev = st.st_dev;
  return s;
}

bool twxFileStamp::operator==(const twxFileStamp& o) const {
  return valid == o.valid && size == o.size && mtimeSec == o.mtimeSec &&
         mtimeNsec == o.mtimeNsec && ino == o.ino && dev == o.dev;
}

int64_t twxReadAt(int fd, void* buffer, uint64_t count, uint64_t offset) {
  return kor::ReadAt(fd, buffer, static_cast<size_t>(count), static_cast<long long>(offset));
}

int twxOpenReadOnly(const wxString& path) {
  int fd;
  do {
    fd = open(path.fn_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

twxMapFile::twxMapFile(twCompareSession* session, const wxString& path) : m_pSession(session) {
  ResetMapData(path);
}

twxMapFile::~twxMapFile() { Unmap(); }

void twxMapFile::ResetMapData(const wxString& path) {
  Unmap();
  // Paths longer than the limit are refused when the file is opened, never cut.
  m_bPathTooLong = path.length() > kTwxMaxPathChars;
  m_strPath = path;
  m_nFileSize = 0;
  m_nEmpty = 2;
  m_bWritable = 1;
  m_Stamp = twxFileStamp();
  m_bChangedWhileReading = false;
  m_nLastError = 0;
}

bool twxMapFile::GetFileAttributesW_TWX(const wxString& path, struct stat* status) {
  if (path.empty() || !status) return false;
  return stat(path.fn_str(), status) == 0;
}

bool twxMapFile::Fail(int err) {
  m_nLastError = err;
  if (m_hFile >= 0) close(m_hFile);
  m_hFile = -1;
  return false;
}

int twxMapFile::Map(int writable, bool inPieces) {
  if (!m_pSession) return 0;
  if (m_bMapped) return 1;
  m_nLastError = 0;
  m_bChangedWhileReading = false;
  if (m_bPathTooLong) {
    m_nLastError = ENAMETOOLONG;
    return 0;
  }
  // The copy is private and read-only: a writable request is never granted.
  m_bWritable = 0;
  (void)writable;
  struct stat st;
  if (!GetFileAttributesW_TWX(m_strPath, &st)) {
    m_nLastError = errno;
    return 0;
  }
  if (!S_ISREG(st.st_mode)) {
    m_nLastError = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
    return 0;
  }
  m_hFile = twxOpenReadOnly(m_strPath);
  if (m_hFile < 0) {
    m_nLastError = errno;
    return 0;
  }
  // Take the status of what was opened, so that the stamp names this very file.
  if (fstat(m_hFile, &st) != 0) return Fail(errno), 0;
  m_Stamp = twxFileStamp::FromStat(st);
  m_nFileSize = static_cast<uint64_t>(st.st_size);
  m_nEmpty = m_nFileSize == 0 ? 1 : 0;
  if (m_nFileSize == 0) return 1;
  if (const int refused = SizeRefusal(m_nFileSize)) {
    Fail(refused);
    return refused == EFBIG ? 88 : 0;
  }
  if (inPieces) {
    m_bMapped = 1;
    return 1;
  }
  if (!TakeData(m_nFileSize + 1)) return Fail(ENOMEM), 0;
  int64_t got = twxReadAt(m_hFile, m_pData, m_nFileSize, 0);
  if (got < 0 || static_cast<uint64_t>(got) != m_nFileSize) {
    // Shortened (or failing) while being read: the side cannot be compared as it was.
    int err = got < 0 ? errno : EIO;
    GiveData();
    m_bChangedWhileReading = got >= 0;
    return Fail(err), 0;
  }
  m_pData[m_nFileSize] = 0;
  m_bMapped = 1;
  return 1;
}

int64_t twxMapFile::ReadPiece(uint64_t offset, unsigned char* into, size_t bytes) {
  if (!m_bMapped || m_pData || m_hFile < 0 || offset > m_nFileSize) return -1;
  bytes = static_cast<size_t>(std::min<uint64_t>(bytes, m_nFileSize - offset));
  const int64_t got = twxReadAt(m_hFile, into, bytes, offset);
  if (got < 0 || static_cast<uint64_t>(got) != bytes) {
    // Shortened (or failing) while being read: the side cannot be compared as it was.
    m_nLastError = got < 0 ? errno : EIO;
    m_bChangedWhileReading = got >= 0;
    return -1;
  }
  return got;
}

int twxMapFile::SizeRefusal(uint64_t size) const {
  if (size == 4294967295ULL) return EOVERFLOW;
  const int mode = m_pSession ? m_pSession->GetCompareMode() : 0;
  if ((mode == 5 && size > 209715200ULL) || (mode == 3 && size > 104857600ULL)) return EFBIG;
  return 0;
}

bool twxMapFile::WouldRead() const {
  if (!m_pSession || m_bPathTooLong) return false;
  struct stat st;
  return GetFileAttributesW_TWX(m_strPath, &st) && S_ISREG(st.st_mode) &&
         SizeRefusal(static_cast<uint64_t>(st.st_size)) == 0;
}

// The copy has pages of its own, given back whole when it goes. Through the heap, a block of
// this size would be served by its own mapping as well, but giving it back would make the
// allocator keep every later block of up to that size after its release, so that a compare's
// working tables, freed step by step, would stay with the process to its end.
bool twxMapFile::TakeData(uint64_t bytes) {
  if (bytes > SIZE_MAX) return false;
  void* p = mmap(nullptr, static_cast<size_t>(bytes), PROT_READ | PROT_WRITE,
                 MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return false;
  // No large pages: the copy is let go piece by piece behind the loader (a large page would be
  // split and held on), and asking for them makes the kernel compact memory on the read's page
  // faults wherever free memory is fragmented.
  m_pData = static_cast<unsigned char*>(p);
  m_nDataBytes = static_cast<size_t>(bytes);
  return true;
}

void twxMapFile::GiveData() {
  if (m_pData) munmap(m_pData, m_nDataBytes);
  m_pData = nullptr;
  m_nDataBytes = 0;
  m_nLetGo = 0;
}

void twxMapFile::LetGoBefore(uint64_t offset) {
  if (!m_pData) return;
  const uint64_t page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
  uint64_t end = std::min<uint64_t>(offset, m_nDataBytes);
  end -= end % page;
  if (end <= m_nLetGo) return;
  madvise(m_pData + m_nLetGo, static_cast<size_t>(end - m_nLetGo), MADV_DONTNEED);
  m_nLetGo = static_cast<size_t>(end);
}

int twxMapFile::Unmap() {
  GiveData();
  if (m_hFile >= 0) close(m_hFile);
  m_hFile = -1;
  m_bMapped = 0;
  m_nEmpty = 2;
  m_bWritable = 1;
  return 1;
}

const unsigned char* twxMapFile::GetBuffer(uint64_t* size, uint64_t*, uint64_t* length, int) {
  if (m_bMapped && m_nLetGo == 0) {
    if (size) *size = m_nFileSize;
    if (length) *length = m_nFileSize;
    return m_pData;
  }
  if (size) *size = m_nEmpty == 1 ? 0 : ~0ULL;
  return nullptr;
}

bool twxMapFile::HasChanged() const {
  if (m_bChangedWhileReading) return true;
  if (!m_Stamp.valid) return false;
  struct stat st;
  if (!GetFileAttributesW_TWX(m_strPath, &st)) return true;
  return !(twxFileStamp::FromStat(st) == m_Stamp);
}

wxString twxMapFile::GetErrorMessage(int code) const {
  return twxFileErrorText(code, wxString(' ', 42));
}

wxString twxMapFile::GetLastErrorText() const {
  if (m_bChangedWhileReading) return "The file changed while it was being read.";
  if (m_nLastError == ENAMETOOLONG && m_bPathTooLong)
    return twPathTooLongMessage();
  if (m_nLastError == EFBIG) return "The file is too large to compare.";
  wxString t = GetErrorMessage(m_nLastError);
  if (t.empty() && m_nLastError) t = wxString(strerror(m_nLastError));
  return t;
}
