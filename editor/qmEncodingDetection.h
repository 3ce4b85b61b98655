// Decides a file's encoding from its first block (at most 16 KiB followed by four zero bytes):
// UTF-8, UTF-32, UTF-16, binary, then ICU's charset detection, else the configured default.
// The document derives from this class; the detectors are pure functions of the block except
// that two of them record the byte-order-mark size.
#pragma once

#include <vector>

#include "EncodingLookup.h"

class qmEncodingDetection {
 public:
  // Bytes read from the start of a file for detection.
  static constexpr size_t kDetectionBlock = 16384;
  // Zero bytes appended to the data so that detectors may look a few bytes ahead.
  static constexpr size_t kPadding = 4;
  // Encoding id of a binary file (a table row without a converter).
  static constexpr qmFileEncoding kBinary = static_cast<qmFileEncoding>(2);

  virtual ~qmEncodingDetection() {}

  // Reads the detection block of a file: its first bytes plus the padding. False when the
  // file cannot be read.
  static bool ReadDetectionBlock(const wxString& path, std::vector<char>& block);

  qmFileEncoding DetectEncodingType(std::vector<char>& block);
  qmFileEncoding DetectUTF8(std::vector<char>& block);
  qmFileEncoding DetectUTF32(std::vector<char>& block);
  qmFileEncoding DetectUTF16(std::vector<char>& block);
  qmFileEncoding DetectICU(std::vector<char>& block);
  qmFileEncoding DetectBinary(std::vector<char>& block);
  // Whether the block is one-byte or UTF-8 text holding one to three NUL bytes (which alone
  // would make it look like UTF-16).
  bool TextWithStrayNuls(const std::vector<char>& block) const;
  int DetectBOMSize(qmFileEncoding encoding, std::vector<char>& block) const;
  bool IsUTF8(std::vector<char>& block);
  qmFileEncoding IsUASCII(std::vector<char>&) { return qmENCODING_NONE; }
  qmFileEncoding DetectUTF8EncodingMarker(std::vector<char>&) { return qmENCODING_NONE; }
  qmFileEncoding DetectUASCII(std::vector<char>&) { return qmENCODING_NONE; }

  int GetBomSize() const { return bomSize; }
  void SetBomSize(int n) { bomSize = n; }
  // The setting "Default Open File Encoding": the answer when nothing is detected.
  void SetDefaultOpenEncoding(qmFileEncoding e) { defaultOpenEncoding = e; }

 protected:
  int bomSize = 0;
  qmFileEncoding defaultOpenEncoding = qmENCODING_UTF8;

 private:
  // Counts complete multibyte characters and bad bytes of the data.
  void CountUTF8(const std::vector<char>& block, int& complete, int& bad) const;
};

// Reverse the byte order of each 2- or 4-byte unit in place.
void UTF16ReverseByteOrder(char* data, int length);
void UTF32ReverseByteOrder(char* data, int length);
