// Detects the encoding family and the kind of line ends of a compare side from its first bytes.
#pragma once
#include <cstdint>
#include <vector>
#include <wx/string.h>

class CTextFile;

// Format codes of a text file.
enum {
  twFORMAT_8BIT_WIN = 0,    // 8-bit, CR LF (or no line end in the sample)
  twFORMAT_UTF16 = 1,       // UTF-16 (little-endian, or big-endian with CR LF)
  twFORMAT_UTF8_WIN = 2,    // UTF-8, CR LF (or none)
  twFORMAT_8BIT_OTHER = 3,  // 8-bit, LF or CR
  twFORMAT_UTF16_BE = 4,    // UTF-16 starting FE FF, LF or CR
  twFORMAT_UTF8_OTHER = 5,  // UTF-8, LF or CR
  twFORMAT_NONE = 6         // nothing to examine
};

class CTextFormatDetector {
 public:
  CTextFormatDetector() = default;
  virtual ~CTextFormatDetector() = default;

  int Detect(CTextFile* file);
  // The same answer as Detect gives for the opened file, from the bytes it looks at alone (the
  // first few hundred kilobytes), read for the purpose: the file is not opened and read whole.
  // `read` is false when the file could not be read so (then nothing is detected; opening the
  // file names why).
  int DetectHead(CTextFile* file, bool* read);
  // Works on data already held (used by Detect and by tests).
  void SetData(const unsigned char* data, uint64_t size) {
    m_pData = data;
    m_nSize = size;
  }
  int DetectFile(uint64_t n, unsigned char* lfOnly, const wxString& path);
  int WinTypeEndLine(uint64_t n, int* utf16Hint, unsigned char* lfOnly);
  static int DetectUTF16(const std::vector<unsigned char>& bytes);
  bool CharsetUTF8(uint64_t n);
  bool UTF8Correctness(uint64_t n);
  bool StartsFromFFFE() const { return m_nSize >= 2 && m_pData[0] == 0xFF && m_pData[1] == 0xFE; }
  bool StartsFromFEFF_Mac() const {
    return m_nSize >= 2 && m_pData[0] == 0xFE && m_pData[1] == 0xFF;
  }
  bool IsOddLen() const { return m_nSize & 1; }
  bool IsBytePresent(unsigned char byte, uint64_t n) const;
  bool BytesLessThan0x80(uint64_t n) const;

 private:
  const unsigned char* m_pData = nullptr;
  uint64_t m_nSize = 0;
};

// Swaps the two bytes of each 16-bit unit in place.
void UTF16ReverseByteOrder(unsigned char* bytes, uint64_t length);
