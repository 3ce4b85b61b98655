// One character of a compared file to UTF-8, and the byte tables built from it.
#include "twSessionEncodings.h"

#include <cstring>
#include <mutex>

#include <unicode/ucnv.h>

#include "Convertor95.h"
#include "TextFile.h"
#include "TextFormatDetector.h"

namespace {

const twEncodingRow kEncodingRows[] = {
    {twENC_ANSI, "ANSI", 645, 30250},         {twENC_UNICODE, "Unicode", 646, 30189},
    {twENC_UTF8, "UTF-8", 647, 30253},        {twENC_MAC, "Mac", 648, 30252},
    {twENC_UNICODE_MAC, "Unicode Mac", 649, 30255}, {twENC_UTF8_MAC, "UTF-8 Mac", 650, 30254},
    {twENC_OEM, "OEM", 651, 30256},           {twENC_EBCDIC, "EBCDIC", 652, 30251},
};

// EBCDIC (IBM code page 500 from 0x40, with 0x41 and 0xFF swapped into 0x9F and 0xA0) to
// ISO-8859-1 bytes.
constexpr unsigned char kEbcdicToLatin1[256] = {
    0x00, 0x01, 0x02, 0x03, 0x99, 0x09, 0x80, 0x7F, 0x81, 0x82, 0x84, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
    0x10, 0x11, 0x12, 0x13, 0x85, 0x83, 0x08, 0x86, 0x18, 0x19, 0x87, 0x88, 0x1C, 0x1D, 0x1E, 0x1F,
    0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x0A, 0x17, 0x1B, 0x8E, 0x97, 0x8F, 0x90, 0x91, 0x05, 0x06, 0x07,
    0x93, 0x94, 0x16, 0x96, 0x98, 0x9A, 0x9B, 0x04, 0x9C, 0x9D, 0x95, 0x92, 0x14, 0x15, 0x9E, 0x1A,
    0x20, 0x9F, 0xE2, 0xE4, 0xE0, 0xE1, 0xE3, 0xE5, 0xE7, 0xF1, 0x5B, 0x2E, 0x3C, 0x28, 0x2B, 0x21,
    0x26, 0xE9, 0xEA, 0xEB, 0xE8, 0xED, 0xEE, 0xEF, 0xEC, 0xDF, 0x5D, 0x24, 0x2A, 0x29, 0x3B, 0x5E,
    0x2D, 0x2F, 0xC2, 0xC4, 0xC0, 0xC1, 0xC3, 0xC5, 0xC7, 0xD1, 0xA6, 0x2C, 0x25, 0x5F, 0x3E, 0x3F,
    0xF8, 0xC9, 0xCA, 0xCB, 0xC8, 0xCD, 0xCE, 0xCF, 0xCC, 0x60, 0x3A, 0x23, 0x40, 0x27, 0x3D, 0x22,
    0xD8, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0xAB, 0xBB, 0xF0, 0xFD, 0xFE, 0xB1,
    0xB0, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F, 0x70, 0x71, 0x72, 0xAA, 0xBA, 0xE6, 0xB8, 0xC6, 0xA4,
    0xB5, 0x7E, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0xA1, 0xBF, 0xD0, 0xDD, 0xDE, 0xAE,
    0xA2, 0xA3, 0xA5, 0xB7, 0xA9, 0xA7, 0xB6, 0xBC, 0xBD, 0xBE, 0xAC, 0x7C, 0xAF, 0xA8, 0xB4, 0xD7,
    0x7B, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0xAD, 0xF4, 0xF6, 0xF2, 0xF3, 0xF5,
    0x7D, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x50, 0x51, 0x52, 0xB9, 0xFB, 0xFC, 0xF9, 0xFA, 0xFF,
    0x5C, 0xF7, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0xB2, 0xD4, 0xD6, 0xD2, 0xD3, 0xD5,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0xB3, 0xDB, 0xDC, 0xD9, 0xDA, 0xA0,
};

// The three one-byte converters, each decoded into a table when first needed (0: the byte
// cannot be converted, except for byte 0 itself), so that a side that needs none of them
// opens no converter.
struct SingleByteTable {
  uint32_t cp[256];
  SingleByteTable() {
    for (int b = 0; b < 256; ++b) cp[b] = static_cast<uint32_t>(b);
  }
  explicit SingleByteTable(const char* name) {
    UErrorCode err = U_ZERO_ERROR;
    UConverter* c = ucnv_open(name, &err);
    if (U_SUCCESS(err))
      ucnv_setToUCallBack(c, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    for (int b = 0; b < 256; ++b) {
      cp[b] = 0;
      if (!c || U_FAILURE(err)) continue;
      const char in = static_cast<char>(b);
      UChar u[2];
      UErrorCode e = U_ZERO_ERROR;
      ucnv_reset(c);
      if (ucnv_toUChars(c, u, 2, &in, 1, &e) == 1 && U_SUCCESS(e)) cp[b] = u[0];
    }
    if (c) ucnv_close(c);
  }
};

const uint32_t* SingleByteDecoder(unsigned encoding) {
  if (encoding == 32) {
    static const SingleByteTable cp1251("ibm-5347_P100-1998");
    return cp1251.cp;
  }
  if (encoding == 33) {
    static const SingleByteTable cp1252("ibm-5348_P100-1997");
    return cp1252.cp;
  }
  static const SingleByteTable latin1;
  return latin1.cp;
}

// UTF-8 of one wide character through the program's encoder; the number of bytes.
int EncodeWide(wchar_t c, unsigned char* out) {
  return CConvertor95::WideCharToUTF8(&c, 1, reinterpret_cast<char*>(out), 4);
}

// Steps 3 and 4 shared by both converters: writes `c` and answers the bytes written.
int Emit(wchar_t c, unsigned char*& out) {
  unsigned char buf[4];
  const int n = EncodeWide(c, buf);
  if (n <= 0) return -1;
  if (c == 0xFEFF) return 0;  // a byte-order mark disappears
  std::memcpy(out, buf, n);
  out += n;
  return n;
}

// One byte (already through the EBCDIC table where asked) to a wide character; false when the
// chosen converter does not map it.
bool DecodeByte(const unsigned char* in, unsigned long bytes, unsigned char first, bool high1252,
                int kind, unsigned codePage, wchar_t& c) {
  char buf[2] = {static_cast<char>(first), bytes >= 2 ? static_cast<char>(in[1]) : '\0'};
  const int count = bytes >= 2 ? 2 : 1;
  unsigned encoding;
  if (first < 0x7F) encoding = 1;
  else if (first > 0x7F) encoding = high1252 ? 33 : 1;
  else if (codePage == 0xFFFF) encoding = (kind == 6 || kind == 8) ? 1 : 0;
  else encoding = codePage == 1251 ? 32 : codePage == 1252 ? 33 : 1;
  wchar_t wide[2] = {0, 0};
  if (twConvertMB2WC(encoding, buf, count, wide, 2) < 1) return false;
  c = wide[0];
  return true;
}

}  // namespace

const twEncodingRow* twEncodingRows(int* count) {
  if (count) *count = static_cast<int>(sizeof kEncodingRows / sizeof kEncodingRows[0]);
  return kEncodingRows;
}

const unsigned char* twEbcdicToLatin1Table() { return kEbcdicToLatin1; }

int twConvertMB2WC(unsigned encoding, const char* bytes, int count, wchar_t* out, int capacity) {
  if (!bytes || count <= 0) return 0;
  const uint32_t* table = SingleByteDecoder(encoding);
  for (int i = 0; i < count; ++i)
    if (table[static_cast<unsigned char>(bytes[i])] == 0 && bytes[i] != 0) return 0;
  if (count > capacity || !out) return count;
  for (int i = 0; i < count; ++i) out[i] = static_cast<wchar_t>(table[static_cast<unsigned char>(bytes[i])]);
  return count;
}

int Convert1Symbol(const unsigned char*& in, unsigned char*& out, int kind, unsigned long bytes,
                   unsigned codePage) {
  if (!in || !out) return 0;
  wchar_t c;
  if (kind == twENC_UNICODE) {
    c = static_cast<wchar_t>(in[0] | (in[1] << 8));
    in += 2;
  } else {
    unsigned char first = in[0];
    if (kind == 8) first = kEbcdicToLatin1[first];
    if (!DecodeByte(in, bytes, first, true, kind, codePage, c)) return -1;
    in += bytes ? bytes : 1;
  }
  return Emit(c, out);
}

int Convert1SymbolForMac(const unsigned char*& in, unsigned char*& out, int kind,
                         unsigned long bytes, unsigned codePage) {
  if (!in) return 0;
  if (!out) return -1;
  wchar_t c;
  if (kind == twENC_UNICODE_MAC) {
    c = static_cast<wchar_t>((in[0] << 8) | in[1]);
    in += 2;
  } else {
    unsigned char first = in[0];
    if (kind == twENC_EBCDIC) first = kEbcdicToLatin1[first];
    if (!DecodeByte(in, bytes, first, false, kind, codePage, c)) return -1;
    in += bytes ? bytes : 1;
  }
  const int n = Emit(c, out);
  if (n == 1 && out[-1] == '\r') {
    *out++ = '\n';
    return 2;
  }
  return n;
}

namespace {

bool BuildTable(int kind, twByteTable& t) {
  for (int b = 0; b < 256; ++b) {
    const unsigned char byte = static_cast<unsigned char>(b);
    const unsigned char* in = &byte;
    unsigned char buf[8] = {0};
    unsigned char* out = buf;
    int n = kind == twENC_MAC || kind == twENC_EBCDIC
                ? Convert1SymbolForMac(in, out, kind, 1, 0xFFFF)
                : Convert1Symbol(in, out, kind, 1, 0xFFFF);
    // The table keeps a lone CR as CR: where a CR ends a line is the loader's business.
    if (n == 2 && buf[0] == '\r') n = 1;
    if (n <= 0) return false;
    wchar_t c = 0;
    if (CConvertor95::UTF8ToWideChar(reinterpret_cast<const char*>(buf), n, &c, 1) != 1 &&
        !(n == 1 && buf[0] == 0))
      return false;
    t.cp[b] = static_cast<uint32_t>(c);
    std::memcpy(t.utf8[b], buf, n);
    t.len[b] = n;
    t.back.emplace(t.cp[b], static_cast<uint8_t>(b));
  }
  return true;
}

}  // namespace

const twByteTable* twGetEncodingTable(int kind) {
  // Each table is built when first asked for.
  static twByteTable tables[9];
  static bool built[9];
  static std::once_flag once[9];
  if (kind != 0 && kind != 3 && kind != 6 && kind != 7 && kind != 8) return nullptr;
  std::call_once(once[kind], [kind] { built[kind] = BuildTable(kind, tables[kind]); });
  return built[kind] ? &tables[kind] : nullptr;
}

int twSideEncoding(CTextFile* file, int locked) {
  if (locked >= 0) return locked;
  if (!file) return twENC_ANSI;
  // The detection looks at the file's head only, read for it here; the run reads the whole
  // file afterwards. A file that the whole-file read refuses keeps that read's answer.
  CTextFormatDetector detector;
  bool read = false;
  int code = file->WouldReadWhole() ? detector.DetectHead(file, &read) : twFORMAT_NONE;
  if (!read) {
    file->Open();
    code = detector.Detect(file);
    file->Close();
  }
  return code == twFORMAT_NONE || code == twENC_OEM ? twENC_ANSI : code;
}
