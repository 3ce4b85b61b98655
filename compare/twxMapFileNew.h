// Windowed access of a compare file of any size: small windows (at most 128 KiB, 64 KiB
// aligned) and blocks of the file are read on demand into private buffers.
#pragma once
#include <cstdint>
#include <vector>
#include <wx/string.h>

#include "twxMapFile.h"

class twxMapFileNew {
 public:
  twxMapFileNew();
  virtual ~twxMapFileNew();

  int Init(const wxString& path, int writable);
  int Close();
  static bool GetFileAttributesW_TWX(const wxString& path, struct stat* status) {
    return twxMapFile::GetFileAttributesW_TWX(path, status);
  }
  // Pointer p such that p[pos] is the byte at file offset pos, through a window centred
  // around pos (or starting at pos's 64 KiB block for the uncentred form); null on failure.
  const unsigned char* get_adjusted_ptr(uint64_t pos);
  const unsigned char* get_adjusted_ptr_NO_CENTER(uint64_t pos);
  int ReadByte(unsigned char* out, uint64_t pos);
  int _ReadByte(unsigned char* out, uint64_t pos);
  int ReadBlock(unsigned char* dst, uint64_t pos, uint64_t count);
  int _ReadBlock(unsigned char* dst, uint64_t pos, uint64_t count);
  const unsigned char* GetBuffer(uint64_t* size, uint64_t* pos, uint64_t* length, int rowFlag,
                                 int windowFlag, int oddFlag);
  int GetStartAndItem(int rowFlag, int* shifted, uint64_t* start, uint64_t* pos,
                      int windowFlag, int oddFlag);
  const wxString& GetFileName() const { return m_strFileName; }
  int is_mapped() const { return m_bOpened; }
  uint64_t GetSize() const { return m_nFileSize; }
  int32_t SizeAsInt() const { return static_cast<int32_t>(m_nFileSize & 0x7FFFFFFFULL); }
  int64_t SizeAsInt64() const { return static_cast<int64_t>(m_nFileSize & 0x7FFFFFFFFFFFFFFFULL); }
  wxString GetErrorMessage(int code) const;
  // Window offset and length currently held (for checks).
  uint64_t GetWindowOffset() const { return m_nWindowOffset; }
  uint64_t GetWindowLength() const { return m_nWindowLength; }
  bool HasWindow() const { return m_bWindow; }
  // True when the file on disk is no longer the one that was opened, or a read found it shorter.
  bool HasChanged() const;
  int GetLastError() const { return m_nLastError; }

 private:
  const unsigned char* Window(uint64_t offset);

  uint64_t m_nBlockLength = 0;
  uint64_t m_nBlockStart = 0;
  int m_nEmpty = 2;
  uint64_t m_nFileSize = 0;
  wxString m_strFileName;
  int m_bOpened = 0;
  int m_hFile = -1;
  // Window
  std::vector<unsigned char> m_Window;
  bool m_bWindow = false;
  uint64_t m_nWindowOffset = 0;
  uint64_t m_nWindowLength = 0;
  // Block and the copy of its first 64 KiB
  bool m_bBlock = false;
  std::vector<unsigned char> m_Copy;
  twxFileStamp m_Stamp;
  bool m_bShortRead = false;
  int m_nLastError = 0;
};
