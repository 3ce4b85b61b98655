// The encoding table and its lookups. The rows come from EncodingTable.inc; the character sizes
// (bytes per character) of each row are measured once, when the row is first asked for.
#include "EncodingLookup.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <atomic>

#include <wx/intl.h>

const wchar_t* const qmEncodingGroupUnicode = L"Unicode";
const wchar_t* const qmEncodingGroupWestern = L"Western";
const wchar_t* const qmEncodingGroupEastCentralEuropean = L"East/Central European";
const wchar_t* const qmEncodingGroupEastAsian = L"East Asian";
const wchar_t* const qmEncodingGroupSouthAsian = L"South Asian";
const wchar_t* const qmEncodingGroupMiddleEastern = L"Middle Eastern";
const wchar_t* const qmEncodingGroupKeys[7] = {
    L"Unicode", L"Western", L"East/Central European", L"East Asian", L"South Asian", L"Middle Eastern",
    nullptr};

namespace {

constexpr EncodingLookupEntry kEncodings[] = {
#define QM_ENCODING(id, conv, common, desc, group) \
  {static_cast<qmFileEncoding>(id), conv, common, desc, group},
#include "EncodingTable.inc"
#undef QM_ENCODING
    {qmENCODING_NONE, nullptr, nullptr, nullptr, nullptr},
};

inline wxString Text(const wchar_t* s) { return s ? wxString(s) : wxString(); }
inline bool Equals(const wchar_t* s, const wxString& text) {
  return text.IsSameAs(s ? s : L"", true);
}

const EncodingLookupEntry* FindRow(qmFileEncoding encoding) {
  for (const EncodingLookupEntry* e = kEncodings; e->id != qmENCODING_NONE; ++e)
    if (e->id == encoding) return e;
  return nullptr;
}

// Whether the converter of a byte a character reads the bytes 1 to 0x7F as those characters of
// ASCII and writes them back as they were.
bool KeepsAsciiThrough(UConverter* cnv) {
  char ascii[127], back[127 + 1];
  UChar text[127 + 1];
  for (int b = 1; b < 128; ++b) ascii[b - 1] = char(b);
  UErrorCode status = U_ZERO_ERROR;
  ucnv_reset(cnv);
  const int32_t got = ucnv_toUChars(cnv, text, 127 + 1, ascii, 127, &status);
  if (U_FAILURE(status) || got != 127) return false;
  for (int b = 1; b < 128; ++b)
    if (text[b - 1] != UChar(b)) return false;
  ucnv_reset(cnv);
  const int32_t put = ucnv_fromUChars(cnv, back, 127 + 1, text, 127, &status);
  ucnv_reset(cnv);
  return U_SUCCESS(status) && put == 127 && std::equal(ascii, ascii + 127, back);
}

// The character sizes of one row, measured through its converter: (max << 8) | min, with bit 16
// set to tell a measured row from one not measured yet, and bit 17 for an encoding of a byte a
// character that keeps the bytes of ASCII (KeepsAsciiBytes).
[[gnu::noinline]] int MeasureCharSizes(qmFileEncoding encoding) {
  int maxSize = 1, minSize = 1;
  bool keepsAscii = false;
  const std::string name = GetICUConverterNameNarrow(encoding);
  if (!name.empty()) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* cnv = ucnv_open(name.c_str(), &status);
    if (U_SUCCESS(status) && cnv) {
      // ICU gives bytes per UTF-16 unit; a character beyond U+FFFF is two units, but takes
      // four bytes in UTF-8, UTF-16 and UTF-32 (and in GB18030, whose figure is four already).
      maxSize = ucnv_getMaxCharSize(cnv);
      minSize = ucnv_getMinCharSize(cnv);
      switch (ucnv_getType(cnv)) {
        case UCNV_UTF8:
        case UCNV_UTF16_BigEndian:
        case UCNV_UTF16_LittleEndian:
        case UCNV_UTF16:
        case UCNV_UTF32_BigEndian:
        case UCNV_UTF32_LittleEndian:
        case UCNV_UTF32:
          maxSize = 4;
          break;
        default:
          break;
      }
      keepsAscii = maxSize == 1 && minSize == 1 && KeepsAsciiThrough(cnv);
    }
    if (cnv) ucnv_close(cnv);
  }
  return (keepsAscii ? 1 << 17 : 0) | 1 << 16 | maxSize << 8 | minSize;
}

// Each row is measured when first asked for, not every row at the first ask: opening all the
// converters costs a start that uses one or two of them. Two threads asking at once may both
// measure a row; they store the same figures.
std::atomic<int> measuredSizes[qmENCODING_LAST + 1];

int CharSizes(qmFileEncoding encoding) {
  std::atomic<int>& slot = measuredSizes[encoding];
  int sizes = slot.load(std::memory_order_relaxed);
  if (sizes == 0) {
    sizes = MeasureCharSizes(encoding);
    slot.store(sizes, std::memory_order_relaxed);
  }
  return sizes;
}

}  // namespace

const EncodingLookupEntry* GetEncodingLookupTable() { return kEncodings; }

wxString GetICUConverterName(qmFileEncoding encoding) {
  const EncodingLookupEntry* e = FindRow(encoding);
  return e ? Text(e->converterName) : wxString();
}

wxString GetCommonEncodingName(qmFileEncoding encoding) {
  const EncodingLookupEntry* e = FindRow(encoding);
  return e ? Text(e->commonName) : wxString();
}

wxString GetEncodingDescription(qmFileEncoding encoding) {
  const EncodingLookupEntry* e = FindRow(encoding);
  if (!e || !e->description || !*e->description) return wxString();
  return wxGetTranslation(e->description);
}

qmFileEncoding GetEncodingIdFromConverter(const wxString& converterName) {
  for (const EncodingLookupEntry* e = kEncodings; e->id != qmENCODING_NONE; ++e)
    if (Equals(e->converterName, converterName)) return e->id;
  return qmENCODING_NONE;
}

qmFileEncoding GetEncodingIdFromCommonName(const wxString& commonName) {
  for (const EncodingLookupEntry* e = kEncodings; e->id != qmENCODING_NONE; ++e)
    if (Equals(e->commonName, commonName)) return e->id;
  return qmENCODING_NONE;
}

wxString GetCommonEncodingName(const wxString& converterName) {
  for (const EncodingLookupEntry* e = kEncodings; e->id != qmENCODING_NONE; ++e)
    if (Equals(e->converterName, converterName)) return Text(e->commonName);
  return wxString();
}

wxString GetICUConverterName(const wxString& commonName) {
  for (const EncodingLookupEntry* e = kEncodings; e->id != qmENCODING_NONE; ++e)
    if (Equals(e->commonName, commonName)) return Text(e->converterName);
  return wxString();
}

void GetEncodings(const wxString& group, std::vector<qmFileEncoding>& encodings) {
  for (const EncodingLookupEntry* e = kEncodings; e->id != qmENCODING_NONE; ++e)
    if (Equals(e->group, group)) encodings.push_back(e->id);
}

qmFileEncoding GetSystemEncoding() { return qmENCODING_UTF8; }
qmFileEncoding GetSystemUnicodeEncoding() { return qmENCODING_UTF32LE; }

int GetMaxCharSize(qmFileEncoding encoding) {
  if (encoding < 0 || encoding > qmENCODING_LAST) return 1;
  return CharSizes(encoding) >> 8 & 0xff;
}

int GetMinCharSize(qmFileEncoding encoding) {
  if (encoding < 0 || encoding > qmENCODING_LAST) return 1;
  return CharSizes(encoding) & 0xff;
}

bool KeepsAsciiBytes(qmFileEncoding encoding) {
  if (encoding < 0 || encoding > qmENCODING_LAST) return false;
  return (CharSizes(encoding) >> 17 & 1) != 0;
}

std::string GetICUConverterNameNarrow(qmFileEncoding encoding) {
  const EncodingLookupEntry* e = FindRow(encoding);
  if (!e || !e->converterName) return std::string();
  std::string narrow;
  for (const wchar_t* p = e->converterName; *p; ++p) narrow += static_cast<char>(*p);  // ASCII
  return narrow;
}
