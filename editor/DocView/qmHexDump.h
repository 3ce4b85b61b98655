// The hex dump text of a run of bytes (the pane display, the hex copy and the printout all use
// it) and the small conversions between bytes, dump text and characters of hex mode.
//
// A dump line of C bytes: the low 32 bits of its first byte's file position as 8 lowercase hex
// digits and "h: " (columns 0-10), each byte as two uppercase digits and a space (11 + 3j), ";"
// in column 11 + 3C, a space, one character per byte (ISO-8859-1, '.' for control characters and
// the byte-order mark) and the line terminator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "EncodingLookup.h"

struct qmHexDumpLayout {
  long long bytesPerLine = 16;
  std::wstring terminator = L"\r\n";
  long long bomSize = 0;
};

// Characters the dump of `count` bytes may take (what qmHexDump sizes its output to).
long long qmHexDumpCapacity(long long count, long long bytesPerLine, long long terminatorLength);

// Writes the dump of bytes[0..count) lying at file position firstPos into out, followed by a
// zero; the number of characters before the zero, 0 when the output could not be sized. A
// `final` dump (copied or printed) ends after the last full line's terminator; the pane display
// then shows the next position's offset field alone.
long long qmHexDump(const uint8_t* bytes, long long count, long long firstPos, const qmHexDumpLayout& layout,
                    bool final, std::vector<wchar_t>& out);

// Whether a character is shown as '.' in the character column: below 32, 127, 128 to 160.
inline bool ConvertToDot(wchar_t c) { return c < 32 || c == 127 || (c >= 128 && c <= 160); }

// The byte's two uppercase hex digits into out[0] and out[1].
void btoah(uint8_t byte, wchar_t* out);

// The value of a hex digit of either case, -1 for any other character.
int qmHexDigitValue(wchar_t c);

// The next byte of dump text from text[*pos] on (up to `end`): offset fields after a line feed
// and the character column after ";" are passed over. 0 at a zero character or at `end`.
uint8_t ahtob(const wchar_t* text, long long* pos, long long end, long long bytesPerLine);

// Bytes to wide characters: byte by byte (each byte its own value) in byte mode or for an
// encoding other than the Unicode ones, else converted. positions, when given, receives each
// character's byte offset and a last entry equal to the byte count. A zero is appended to out;
// the result is the character count, -1 on a failed conversion.
long long RawToUnicode(qmFileEncoding encoding, const std::vector<uint8_t>& in, std::vector<wchar_t>& out,
                       bool byteMode, std::vector<int>* positions);

// Whether byte bytePos (a file position) is the first byte of a character of a positions vector
// made by RawToUnicode for bytes starting at firstPos; index walks forward with the calls.
bool Raw2UniPos(long long& index, long long bytePos, long long firstPos, const std::vector<int>& positions);

// Text to bytes of the encoding; the number of bytes produced (0 when none), `failed` set when
// the conversion failed.
long long UnicodeToRaw(qmFileEncoding encoding, const std::vector<wchar_t>& text, std::vector<uint8_t>& out,
                       bool& failed);
