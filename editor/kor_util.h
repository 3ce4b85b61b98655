// Text conversions: line terminators of a narrow or wide text, the fragment of HTML clipboard
// data, and a safe file-name part made from an arbitrary name.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include <wx/string.h>

namespace kor_util {

// Rewrites the line terminators of a text to one convention. The input is narrow (bytes) or
// wide (4-byte units), read up to its first NUL or `length` units; CR LF, a lone CR and a
// lone LF all become the target terminator. The output is the buffer of the input's kind,
// ended by one NUL that `size` counts.
class CEOLConvert {
 public:
  enum Mode { kDos = 0, kUnix = 1, kMac = 2 };

  CEOLConvert();
  CEOLConvert(const void* input, size_t length, bool wide, int mode);

  void InitAndConvert(const void* input, size_t length, bool wide, int mode);
  void Dos(const void* input, size_t length, bool wide) { InitAndConvert(input, length, wide, kDos); }
  void Unix(const void* input, size_t length, bool wide) { InitAndConvert(input, length, wide, kUnix); }
  void Mac(const void* input, size_t length, bool wide) { InitAndConvert(input, length, wide, kMac); }

  // Units before the first NUL, at most length (wide units when `wide` is set).
  size_t GetSize(const void* input, size_t length) const;
  static size_t GetSizeW(const void* input, size_t length);
  static size_t GetSizeA(const void* input, size_t length);

  // True when the first size - 1 units of the buffer hold no NUL.
  bool IsText(const void* buffer) const;
  bool IsTextW(const void* buffer) const;
  bool IsTextA(const void* buffer) const;

  std::vector<wchar_t> bufferW;  // wide output
  std::vector<char> bufferA;     // narrow output
  size_t size = 0;               // units of the current output, its NUL included
  bool wide = false;             // the input is wide text
  bool converted = false;        // the last conversion used a known mode
};

// Reads the fragment offsets from the header of HTML clipboard data (a NUL-terminated byte
// text). True when both were found, lie inside the data, and start < end.
bool GetHtmlPasteStartEnd(const char* data, int& start, int& end);
// Copies the fragment bytes [start, end) of byte data into `out`, followed by one zero byte.
bool ConvertClipboardData(const char* data, int start, int end, bool unicode, std::vector<char>& out);
// No private clipboard format is recognised.
bool CheckForClipboardFormat(const wxString& format);

// Every character below 32 and each of  " + , . / : ; < = > [ \ ] |  becomes `replacement`;
// the result has the name's length. A null or empty name gives an empty string.
wxString ConvertNameToFilename(const wchar_t* name, wchar_t replacement);

}  // namespace kor_util
