// The encodings a compare side is read in: one character of a file converted to UTF-8
// (Convert1Symbol, Convert1SymbolForMac), the EBCDIC byte table, and from them, once per
// process, a 256-entry byte table per one-byte encoding that the engine's loader and its
// write-back share across threads.
#pragma once
#include <cstdint>
#include <unordered_map>

#include <wx/string.h>

// The encoding of a compared side.
enum FileEncodings {
  twENC_ANSI = 0,
  twENC_UNICODE = 1,      // UTF-16 little-endian
  twENC_UTF8 = 2,
  twENC_MAC = 3,
  twENC_UNICODE_MAC = 4,  // UTF-16 big-endian
  twENC_UTF8_MAC = 5,
  twENC_OEM = 6,
  twENC_EBCDIC = 7,
};

// One row of the encoding menu: value, label, command id and image id.
struct twEncodingRow {
  int value;
  const char* label;
  int commandId;
  int imageId;
};
// The eight encodings in menu order.
const twEncodingRow* twEncodingRows(int* count);
constexpr int twCMD_CODE_LOCK = 661;

// EBCDIC byte to the byte that is then read as ISO-8859-1.
const unsigned char* twEbcdicToLatin1Table();

// The toolkit's font-encoding numbers that choose a converter: 1 to 16 ISO-8859-1, 32
// windows-1251, 33 windows-1252, anything else ISO-8859-1. Converts `count` bytes into `out`
// and answers the number of wide characters (nothing converted when they do not fit), 0 when
// a byte cannot be converted. Safe from any thread.
int twConvertMB2WC(unsigned encoding, const char* bytes, int count, wchar_t* out, int capacity);

// One character at `in` to UTF-8 at `out`; both advance. `kind` is the side's FileEncodings
// value (8: ANSI read through the EBCDIC table), `bytes` the bytes of a one-byte read,
// `codePage` the caller's code page (0xFFFF: none). Answers the UTF-8 bytes written (0 for a
// byte-order mark, which disappears), -1 when the character cannot be converted.
int Convert1Symbol(const unsigned char*& in, unsigned char*& out, int kind, unsigned long bytes,
                   unsigned codePage);
// The same for Mac files: kind 4 reads big-endian UTF-16, bytes from 0x80 are ISO-8859-1, kind
// 7 goes through the EBCDIC table, and a lone CR is written as CR LF.
int Convert1SymbolForMac(const unsigned char*& in, unsigned char*& out, int kind,
                         unsigned long bytes, unsigned codePage);

class CTextFile;
// The encoding a side is read in: its locked encoding when that is not negative, else the one
// the format detector finds in the file (no answer, and OEM, read as ANSI).
int twSideEncoding(CTextFile* file, int locked);

// A one-byte encoding: each byte's code point and UTF-8 form, and the way back.
struct twByteTable {
  uint32_t cp[256];
  char utf8[256][4];
  int len[256];
  // The byte of a code point, -1 when the encoding has none.
  int Encode(uint32_t c) const {
    auto it = back.find(c);
    return it == back.end() ? -1 : it->second;
  }
  std::unordered_map<uint32_t, uint8_t> back;
};

// The table of a one-byte encoding (0 ANSI, 3 Mac, 6 OEM, 7 EBCDIC, 8 ANSI through EBCDIC),
// built once from Convert1Symbol / Convert1SymbolForMac; null for the other encodings.
const twByteTable* twGetEncodingTable(int kind);
