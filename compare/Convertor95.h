// Conversion of single UTF-8 characters to wide characters and back, used by the compare
// windows for line formatting and search. Characters outside the BMP convert whole: a 4-byte
// UTF-8 sequence becomes one wide character, and a wide surrogate pair becomes one 4-byte
// sequence.
#pragma once
#include <cstddef>
#include <cstdint>

enum { twCONV_OK = 0, twCONV_SOURCE_EXHAUSTED = 1, twCONV_TARGET_FULL = 2, twCONV_ILLEGAL = 3 };

class CConvertor95 {
 public:
  virtual ~CConvertor95() = default;
  // Characters written, 0 on failure (characters already stored stay in the destination).
  static int UTF8ToWideChar(const char* source, int sourceBytes, wchar_t* destination,
                            int capacity);
  // Bytes written, 0 on failure.
  static int WideCharToUTF8(const wchar_t* source, int count, char* destination, int capacity);
};

// Byte length (1, 2 or 3) of the UTF-8 character at text; 0 when it is not a valid 1- to
// 3-byte character or text is null.
int Detect1UTF8SymbolSize(const char* text);
// Validity of the bytes of one 1- to 3-byte character.
bool isLegalUTF8(const unsigned char* bytes, int length);
// Range converters; both advance their start pointers past what they converted and return one
// of the twCONV_ codes. A 4-byte character becomes a surrogate pair of UCS-2 units, and a
// surrogate pair becomes one 4-byte character.
int ConvertUTF8toUCS2(const unsigned char*& sourceStart, const unsigned char* sourceEnd,
                      uint16_t*& targetStart, uint16_t* targetEnd);
int ConvertUCS2toUTF8(const uint16_t*& sourceStart, const uint16_t* sourceEnd,
                      unsigned char*& targetStart, unsigned char* targetEnd);
