// One side of a text compare: file access, line count and the line-info file.
#include "TextFile.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "twCompareSession.h"
#include "twxFileErrors.h"

// Serves one side of a compare in one of two modes chosen by m_bWholeFile: m_Map holds or reads
// the whole file, while m_MapNew reads it through windows. Most accessors simply dispatch on that
// flag, so it has to be settled before they are used. Line counting stands apart and reads the
// path through its own descriptor. The line-info file is a temporary file of fixed-size records:
// it is named first, then reset, then written and read by line number, and it is deleted with the
// object or when the side is reset.
bool IsHTMLFileW(const wxString& text) {
  wxString t = text.Left(8).Lower();
  return t.StartsWith("http://") || t.StartsWith("https://") || t.StartsWith("www.");
}

// False covers an empty path and any unlink failure, including a file that does not exist.
bool TWDeleteFile(const wxString& path) {
  if (path.empty()) return false;
  return unlink(path.fn_str()) == 0;
}

CTextFile::CTextFile(twCompareSession* session, unsigned char side, const wxString& path,
                     int wholeFile)
    : m_Map(session, path), m_strPath(path), m_bWholeFile(wholeFile ? 1 : 0),
      m_pSession(session), m_nSide(side) {}

CTextFile::~CTextFile() {
  m_Map.Unmap();
  m_MapNew.Close();
  DeleteLineInfoFile();
}

// Reuses the object for another file. Both readers and the line-info file are released first,
// while their old state is still in place.
void CTextFile::ResetFileData(unsigned char side, const wxString& path) {
  m_Map.Unmap();
  m_MapNew.Close();
  DeleteLineInfoFile();
  m_Map.ResetMapData(path);
  m_strPath = path;
  m_nLinesCountOld = 0;
  m_nLinesCount = 0;
  m_bCountNeeded = 1;
  m_nMark = 0;
  // Undoes the switch to windowed mode that an earlier Open may have made.
  m_bWholeFile = 1;
  m_nSide = side;
  m_nFormatCode = 0;
  m_strLineInfoName.clear();
  m_strConvertData.clear();
  m_nCountError = 0;
}

void CTextFile::NoteOpened() {
  if (m_pSession && !m_pSession->IsClosingSession()) m_pSession->DateFilesOnRefresh();
}

// A nonzero request switches the object to windowed mode, and it stays there until ResetFileData.
// Windowed mode returns 0 without touching m_Map.
int CTextFile::Open(int* requestWindowed) {
  NoteOpened();
  if (requestWindowed && *requestWindowed) m_bWholeFile = 0;
  if (!m_bWholeFile) return 0;
  int r = m_Map.Map(1);
  // Callers test for 1, so the special result 88 is folded into the plain "not held" answer.
  return r == 88 ? 0 : r;
}

int CTextFile::OpenInPieces() {
  NoteOpened();
  if (!m_bWholeFile) return 0;
  int r = m_Map.Map(1, true);
  return r == 88 ? 0 : r;
}

void CTextFile::Close(int) {
  m_nMark = 0;
  if (m_bWholeFile) {
    if (m_Map.is_mapped()) m_Map.Unmap();
  } else {
    m_MapNew.Close();
  }
}

uint32_t CTextFile::GetReadLinesCount(int* aborted) {
  // The flag, not the count, marks a finished count: an empty file has 0 lines and is still not
  // read again.
  if (!m_bCountNeeded || m_strPath.empty() || m_nLinesCount != 0) return m_nLinesCount;
  if (IsHTMLFileW(m_strPath)) return m_nLinesCount;
  m_nCountError = 0;
  if (m_strPath.length() > kTwxMaxPathChars) {
    m_nCountError = ENAMETOOLONG;
    return 0;
  }
  int fd = twxOpenReadOnly(m_strPath);
  if (fd < 0) {
    m_nCountError = errno;
    return 0;
  }
  bool ok = false;
  uint64_t count = 0;
  struct stat st;
  if (fstat(fd, &st) == 0) {
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    ok = true;
    if (size > 0) {
      static constexpr size_t kBlock = 65536;
      unsigned char buf[kBlock];
      uint64_t total = 0;
      // Starting as a line feed means that a file yielding no bytes adds no unterminated line.
      unsigned char last = '\n';
      while (total < size) {
        // Checked before each block, so a stop request waits for at most one 64 KiB read.
        if (m_pSession && m_pSession->IsStopRequested()) {
          if (aborted) *aborted = 1;
          ok = false;
          break;
        }
        int64_t n = twxReadAt(fd, buf, std::min<uint64_t>(kBlock, size - total), total);
        if (n <= 0) break;  // the file ended early (truncated) or failed: count what was seen
        for (const unsigned char* p = buf; (p = static_cast<const unsigned char*>(
                                                std::memchr(p, '\n', buf + n - p))) != nullptr;
             ++p)
          ++count;
        last = buf[n - 1];
        total += static_cast<uint64_t>(n);
      }
      // "a\nb" has one LF and ends in 'b', giving 2; "a\nb\n" also gives 2.
      if (ok && last != '\n') ++count;
    }
  } else {
    m_nCountError = errno;
  }
  close(fd);
  if (ok) {
    // The count is kept in 32 bits; larger counts saturate (they are far beyond every limit).
    m_nLinesCount = count > 0xFFFFFFFFULL ? 0xFFFFFFFFu : static_cast<uint32_t>(count);
    m_bCountNeeded = 0;
  } else {
    // m_bCountNeeded stays set after a stop or a failure, so the next call counts again.
    m_nLinesCount = 0;
  }
  return m_nLinesCount;
}

const unsigned char* CTextFile::GetBuffer(uint64_t* size, uint64_t* pos, uint64_t* length,
                                          int windowFlag) {
  // In whole-file mode pos and windowFlag are ignored, and *pos is left as it was.
  if (m_bWholeFile) return m_Map.GetBuffer(size, nullptr, length, 0);
  return m_MapNew.GetBuffer(size, pos, length, 0, windowFlag, 0);
}

int CTextFile::GetByte(uint64_t pos, unsigned char* out) {
  // Position 1 is the first byte. Zero is refused because pos - 1 would wrap to a huge unsigned
  // offset.
  if (!out || pos == 0) return 0;
  if (!m_bWholeFile) return m_MapNew.ReadByte(out, pos - 1);
  uint64_t size = 0;
  const unsigned char* p = m_Map.GetBuffer(&size, nullptr, nullptr, 0);
  if (!p || pos - 1 >= size) return 0;
  *out = p[pos - 1];
  return 1;
}

wxString CTextFile::GetFilePath() const {
  return m_bWholeFile ? m_Map.GetPath() : m_MapNew.GetFileName();
}

uint64_t CTextFile::GetFileSize() const {
  if (m_bWholeFile) {
    if (m_Map.is_mapped() || m_Map.GetEmptyState() != 2) return m_Map.GetFilesize();
    // Not opened yet: the size on disk.
    struct stat st;
    if (twxMapFile::GetFileAttributesW_TWX(m_strPath, &st)) return static_cast<uint64_t>(st.st_size);
    return 0;
  }
  return m_MapNew.GetSize();
}

int CTextFile::is_mapped() const {
  return m_bWholeFile ? m_Map.is_mapped() : m_MapNew.is_mapped();
}

bool CTextFile::HasChanged() const {
  return m_bWholeFile ? m_Map.HasChanged() : m_MapNew.HasChanged();
}

wxString CTextFile::GetLastErrorText() const {
  if (m_bWholeFile) return m_Map.GetLastErrorText();
  return m_MapNew.GetErrorMessage(m_MapNew.GetLastError());
}

void CTextFile::ResetItem(line_info* info) {
  if (!info) return;
  info->text = nullptr;
  for (int i = 0; i < 6; ++i) info->value[i] = 0;
}

int CTextFile::GetLine(uint64_t n, line_info* info) {
  if (n == 0 || n > m_nLinesCountOld) return 0;
  // Whole-file mode only confirms that the line number is in range; info is not filled.
  if (m_bWholeFile) return 1;
  ResetItem(info);
  if (!ReadFromLineInfoFile(n, info)) return 0;
  uint64_t pos = info->value[2];
  const unsigned char* p = m_MapNew.GetBuffer(nullptr, &pos, nullptr, 0, 1, 0);
  info->text = p ? p + (info->value[2] - info->value[3]) : nullptr;
  return 1;
}

int CTextFile::CreateLineInfoFileName() {
  if (!m_pSession) return 0;
  wxString name = m_pSession->CreateEmptyTempFile(false);
  if (name.empty()) return 0;
  m_strLineInfoName = name;
  return 1;
}

namespace {
constexpr long kRecord = 28;
// Order of the values in a record: the second field, the first, then the third to seventh.
constexpr int kOrder[7] = {1, 0, 2, 3, 4, 5, 6};
}  // namespace

// Needs a name from CreateLineInfoFileName. The file is created empty with "wb" and then reopened,
// because "rb+" allows both reading and writing but requires an existing file.
int CTextFile::ResetLineInfoFile() {
  if (m_pLineInfo) fclose(m_pLineInfo);
  m_pLineInfo = nullptr;
  if (m_strLineInfoName.empty()) return 0;
  TWDeleteFile(m_strLineInfoName);
  FILE* f = fopen(m_strLineInfoName.fn_str(), "wb");
  if (!f) return 0;
  fclose(f);
  m_pLineInfo = fopen(m_strLineInfoName.fn_str(), "rb+");
  if (!m_pLineInfo) return 0;
  line_info zero;
  // Record 0 is a zero filler, so 1-based line n sits at record n.
  WriteToLineInfoFile(0, &zero);
  return 1;
}

int CTextFile::WriteToLineInfoFile(uint64_t n, const line_info* info) {
  if (!m_pLineInfo || !info) return 0;
  if (fseek(m_pLineInfo, 0, SEEK_END) != 0) return 0;
  long len = ftell(m_pLineInfo);
  const long want = static_cast<long>(n) * kRecord;
  // Records may be written out of order: gaps are filled with zeros. With 28 bytes present and n =
  // 3, two blank records bring the length to 84, where record 3 goes.
  while (len < want) {
    unsigned char zero[kRecord] = {};
    if (fwrite(zero, 1, kRecord, m_pLineInfo) != kRecord) return 0;
    len += kRecord;
  }
  if (fseek(m_pLineInfo, want, SEEK_SET) != 0) return 0;
  unsigned char rec[kRecord];
  for (int i = 0; i < 7; ++i) {
    // Only the low 32 bits of each value are stored, lowest byte first, whatever the machine's
    // byte order.
    uint32_t v = static_cast<uint32_t>(info->value[kOrder[i]]);
    for (int b = 0; b < 4; ++b) rec[i * 4 + b] = static_cast<unsigned char>(v >> (8 * b));
  }
  if (fwrite(rec, 1, kRecord, m_pLineInfo) != kRecord) return 0;
  fflush(m_pLineInfo);
  return 1;
}

int CTextFile::ReadFromLineInfoFile(uint64_t n, line_info* info) {
  if (!m_pLineInfo || !info) return 0;
  if (fseek(m_pLineInfo, 0, SEEK_END) != 0) return 0;
  long len = ftell(m_pLineInfo);
  const long at = static_cast<long>(n) * kRecord;
  // Three records make 84 bytes, so n = 3 asks for offset 84 and is refused.
  if (at >= len || fseek(m_pLineInfo, at, SEEK_SET) != 0) return 0;
  unsigned char rec[kRecord];
  if (fread(rec, 1, kRecord, m_pLineInfo) != kRecord) return 0;
  for (int i = 0; i < 7; ++i) {
    uint32_t v = 0;
    for (int b = 0; b < 4; ++b) v |= static_cast<uint32_t>(rec[i * 4 + b]) << (8 * b);
    info->value[kOrder[i]] = v;
  }
  return 1;
}

int CTextFile::DeleteLineInfoFile() {
  if (m_pLineInfo) fclose(m_pLineInfo);
  m_pLineInfo = nullptr;
  if (m_strLineInfoName.empty()) return 0;
  TWDeleteFile(m_strLineInfoName);
  // Clearing the name makes a second call a harmless 0; a new name is needed before the next
  // ResetLineInfoFile.
  m_strLineInfoName.clear();
  return 1;
}
