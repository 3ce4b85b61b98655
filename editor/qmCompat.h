// String, number, character-set and file-attribute routines with the calling shapes of the
// Windows interfaces of the same names, implemented with the C library (or fixed answers
// where this platform has nothing to say).
#pragma once
#include <cstddef>

#include <wx/string.h>

// Always "ISO-8859-1".
wxString qmGetCharSet(int charset);
// Always false: no byte starts a double-byte character.
bool qmIsDBCSLeadByteEx(unsigned codepage, unsigned char byte);
// ISO-8859-1 bytes to wide characters, whatever the code page and flags. A source length of -1
// means up to and including the terminating zero. Returns the count written, or the count
// needed (writing nothing) when the destination is too small; 0 when nothing converts.
int qmMultiByteToWideChar(unsigned codepage, unsigned flags, const char* source, int sourceLength,
                          wchar_t* destination, int destinationCount);
// Wide characters to ISO-8859-1 bytes, the mirror image; a character above U+00FF makes the
// text unconvertible (0). The default character and its flag are ignored.
int qmWideCharToMultiByte(unsigned codepage, unsigned flags, const wchar_t* source, int sourceLength,
                          char* destination, int destinationCount, const char* defaultChar, bool* usedDefault);

// At most n bytes, ignoring ASCII case.
int qmStrnicmp(const char* a, const char* b, size_t n);
// At most n wide characters, exactly (with case).
int qmStrnicmp(const wchar_t* a, const wchar_t* b, size_t n);
// First occurrence of the pattern ignoring case, or null.
const char* qmStrStrI(const char* text, const char* pattern);
char* qmStrLwr(char* text);
char* qmStrRev(char* text);
wchar_t* qmStrRev(wchar_t* text);
// Always null.
const char* qmCharNext(const char* text);

// The value as octal (radix 8), unsigned decimal (10) or lower-case hexadecimal (16), all 64
// bits of it, into a buffer of `size` characters (always terminated, cut when too small).
// Other radixes give an empty text.
char* qmLongToStr(long value, char* buffer, size_t size, int radix);
wchar_t* qmLongToStr(long value, wchar_t* buffer, size_t size, int radix);
// The same with the buffer's size taken from the array.
template <size_t N>
char* qmLongToStr(long value, char (&buffer)[N], int radix) {
  return qmLongToStr(value, buffer, N, radix);
}
template <size_t N>
wchar_t* qmLongToStr(long value, wchar_t (&buffer)[N], int radix) {
  return qmLongToStr(value, buffer, N, radix);
}
// A new text of the value in radix 8, 10 (unsigned) or 16; empty for another radix. The text
// argument is not written.
wxString qmI64ToStr(long long value, wxString& text, int radix);

// Fixed answers on this platform: no file is hidden, and permissions are neither read nor set.
bool qmIsFileHidden(const wxString& path);
bool qmGetFilePermissions(const wxString& path, unsigned& permissions);
bool qmSetFilePermissions(const wxString& path, unsigned permissions);
