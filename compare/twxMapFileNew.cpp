// Windowed access of a compare file.
#include "twxMapFileNew.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <unistd.h>

#include "twxFileErrors.h"

namespace {
constexpr uint64_t kBlock = 65536;
// Two blocks, so any position has room behind it: a full centred window holds at least 32769 bytes
// from pos on, a full uncentred one at least 65537. ReadBlock and _ReadBlock size their steps by
// this.
constexpr uint64_t kWindow = 131072;
}  // namespace

// The block copy is made on the first block read: a side loaded in pieces never reads one.
twxMapFileNew::twxMapFileNew() = default;

twxMapFileNew::~twxMapFileNew() { Close(); }

int twxMapFileNew::Init(const wxString& path, int) {
  // An open object keeps its file: path is not looked at here, so Close must come before an Init
  // for another file.
  if (m_bOpened) return 1;
  if (path.empty()) return 0;
  m_nLastError = 0;
  m_nFileSize = 0;
  m_bWindow = false;
  m_bBlock = false;
  m_bShortRead = false;
  if (path.length() > kTwxMaxPathChars) {
    m_nLastError = ENAMETOOLONG;
    return 0;
  }
  m_strFileName = path;
  int fd = twxOpenReadOnly(path);
  if (fd < 0) {
    m_nLastError = errno;
    return 0;
  }
  // The status is taken from the open descriptor, not from the path, so size and stamp belong to
  // the very file that is read even if the path is replaced meanwhile.
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    m_nLastError = errno ? errno : EACCES;
    close(fd);
    return 0;
  }
  if (m_hFile >= 0) close(m_hFile);
  m_hFile = fd;
  m_Stamp = twxFileStamp::FromStat(st);
  m_nFileSize = static_cast<uint64_t>(st.st_size);
  m_nEmpty = m_nFileSize == 0 ? 1 : 0;
  // Set last: a failed Init leaves the object closed.
  m_bOpened = 1;
  return 1;
}

// Name, stamp and m_bShortRead stay, so HasChanged still answers for the file after Close.
int twxMapFileNew::Close() {
  if (m_hFile >= 0) close(m_hFile);
  m_hFile = -1;
  m_nFileSize = 0;
  m_bOpened = 0;
  m_bWindow = false;
  m_nWindowOffset = m_nWindowLength = 0;
  m_bBlock = false;
  m_nBlockStart = 0;
  m_nBlockLength = 0;
  std::fill(m_Copy.begin(), m_Copy.end(), 0);
  m_nEmpty = 2;
  return 1;
}

// The result is biased by -offset so that callers index it with file positions: with offset 65536,
// p[65537] is m_Window[1]. It points into m_Window and holds only until another window is loaded.
const unsigned char* twxMapFileNew::Window(uint64_t offset) {
  if (!m_bOpened || m_hFile < 0) return nullptr;
  if (m_bWindow && m_nWindowOffset == offset)
    return m_Window.data() - static_cast<std::ptrdiff_t>(offset);
  m_bWindow = false;
  if (offset >= m_nFileSize) return nullptr;
  uint64_t len = std::min(m_nFileSize - offset, kWindow);
  m_Window.assign(len, 0);
  int64_t got = twxReadAt(m_hFile, m_Window.data(), len, offset);
  // The length was cut to the size found at Init, so a shorter read means that the file has lost
  // bytes since. m_bWindow stays false, and the next call reads again.
  if (got < 0 || static_cast<uint64_t>(got) != len) {
    // The file shrank under us: what is missing cannot be read.
    m_bShortRead = true;
    m_nLastError = got < 0 ? errno : EIO;
    return nullptr;
  }
  m_bWindow = true;
  m_nWindowOffset = offset;
  m_nWindowLength = len;
  return m_Window.data() - static_cast<std::ptrdiff_t>(offset);
}

const unsigned char* twxMapFileNew::get_adjusted_ptr(uint64_t pos) {
  // Keeps pos between 32768 and 98303 bytes into the window, except for the first block. For pos
  // 100000, (100000 - 32768) / 65536 is 1, so the window starts at 65536; for 98303 it still
  // starts at 0.
  uint64_t offset = pos < kBlock ? 0 : ((pos - kBlock / 2) / kBlock) * kBlock;
  return Window(offset);
}

const unsigned char* twxMapFileNew::get_adjusted_ptr_NO_CENTER(uint64_t pos) {
  return Window((pos / kBlock) * kBlock);
}

int twxMapFileNew::ReadByte(unsigned char* out, uint64_t pos) {
  if (pos >= m_nFileSize) return 0;
  const unsigned char* p = get_adjusted_ptr(pos);
  if (!p || pos >= m_nWindowOffset + m_nWindowLength) return 0;
  *out = p[pos];
  return 1;
}

int twxMapFileNew::_ReadByte(unsigned char* out, uint64_t pos) {
  if (pos >= m_nFileSize) return 0;
  const unsigned char* p = get_adjusted_ptr_NO_CENTER(pos);
  if (!p || pos >= m_nWindowOffset + m_nWindowLength) return 0;
  *out = p[pos];
  return 1;
}

int twxMapFileNew::ReadBlock(unsigned char* dst, uint64_t pos, uint64_t count) {
  while (count > 0) {
    // A step of 32768 bytes fits behind any pos in a full centred window, so the check below fails
    // only near the end of the file. Steps already copied then stay in dst although 0 is returned.
    uint64_t chunk = std::min<uint64_t>(count, 32768);
    const unsigned char* p = get_adjusted_ptr(pos);
    if (!p || pos + chunk > m_nWindowOffset + m_nWindowLength) return 0;
    std::memcpy(dst, p + pos, chunk);
    dst += chunk;
    pos += chunk;
    count -= chunk;
  }
  return 1;
}

int twxMapFileNew::_ReadBlock(unsigned char* dst, uint64_t pos, uint64_t count) {
  while (count > 0) {
    const unsigned char* p = get_adjusted_ptr_NO_CENTER(pos);
    if (!p) return 0;
    uint64_t avail = m_nWindowOffset + m_nWindowLength - pos;
    uint64_t chunk = std::min<uint64_t>({count, kBlock, avail});
    if (chunk == 0) return 0;
    std::memcpy(dst, p + pos, chunk);
    dst += chunk;
    pos += chunk;
    count -= chunk;
  }
  return 1;
}

// Splits a position into the start of its block and the rest; with rowFlag, *pos counts rows of 16
// bytes. Row 5000 is byte 80000: *start 65536, *pos 14464. With windowFlag and oddFlag, the odd
// block 1 moves back to block 0: *start 0, *pos 80000, *shifted 1. *shifted is written only then,
// so the caller presets it.
int twxMapFileNew::GetStartAndItem(int rowFlag, int* shifted, uint64_t* start, uint64_t* pos,
                                   int windowFlag, int oddFlag) {
  if (!start || !pos) return 0;
  uint64_t p = *pos;
  if (rowFlag) p *= 16;
  uint64_t blockStart = (p / kBlock) * kBlock;
  int result = static_cast<int>(kBlock);
  if (windowFlag) {
    if (oddFlag && ((p / kBlock) & 1) && blockStart >= kBlock) {
      blockStart -= kBlock;
      if (shifted) *shifted = 1;
    }
    result = static_cast<int>(kWindow);
  }
  *start = blockStart;
  *pos = p - blockStart;
  return result;
}

const unsigned char* twxMapFileNew::GetBuffer(uint64_t* size, uint64_t* pos, uint64_t* length,
                                              int rowFlag, int windowFlag, int oddFlag) {
  if (!m_bOpened) {
    // After Close or before Init m_nEmpty is 2, which gives all ones, the mark for an unknown
    // size.
    if (size) *size = m_nEmpty == 1 ? 0 : ~0ULL;
    return nullptr;
  }
  if (size) *size = m_nFileSize;
  uint64_t p = pos ? *pos : 0;
  uint64_t start = 0;
  int shifted = 0;
  int blockLen = GetStartAndItem(rowFlag, &shifted, &start, &p, windowFlag, oddFlag);
  if (blockLen == 0) return nullptr;
  if (pos) *pos = p;
  if (start < m_nFileSize && (start != m_nBlockStart || windowFlag || !m_bBlock)) {
    try {
      m_Copy.assign(kBlock, 0);
    } catch (const std::bad_alloc&) {
      m_bBlock = false;
      return nullptr;
    }
    uint64_t len = static_cast<uint64_t>(blockLen);
    if (m_nFileSize - start < len) len = m_nFileSize - start;
    uint64_t copy = std::min<uint64_t>(len, kBlock);
    int64_t got = twxReadAt(m_hFile, m_Copy.data(), copy, start);
    if (got < 0 || static_cast<uint64_t>(got) != copy) {
      m_bShortRead = true;
      m_bBlock = false;
      return nullptr;
    }
    m_bBlock = true;
    m_nBlockStart = start;
    m_nBlockLength = len;
  }
  if (!m_bBlock) return nullptr;
  if (length) *length = m_nBlockLength;
  return m_Copy.data();
}

bool twxMapFileNew::HasChanged() const {
  // A short read settles it without asking the disk; the status alone could match again if the
  // file has grown back.
  if (m_bShortRead) return true;
  if (!m_Stamp.valid) return false;
  struct stat st;
  if (!GetFileAttributesW_TWX(m_strFileName, &st)) return true;
  return !(twxFileStamp::FromStat(st) == m_Stamp);
}

wxString twxMapFileNew::GetErrorMessage(int code) const {
  return twxFileErrorText(code, wxString(" \t\t\t\t\t\t  "));
}
