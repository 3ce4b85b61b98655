// The compare program's encoding table and lookups.
#include "twEncodingUtil.h"

#include <unicode/ucnv.h>
#include <wx/fontenc.h>

namespace {

// Cells where the compare program's table differs from the editor's.
constexpr const wchar_t* CompareCommonName(int id, const wchar_t* common) {
  return id == 119 ? L"WIN-1252" : id == 137 ? L"CP5348" : common;
}

constexpr const wchar_t* CompareDescription(int id, const wchar_t* desc) {
  switch (id) {
    case 34: return L"EBCDIC U.S./Canada - Swapped LF/NL";
    case 79: return L"EBCDIC Latin 1 - Swapped LF/NL";
    case 91: return L"EBCDIC U.S./Canada + euro - Swapped LF/NL";
    case 94: return L"EBCDIC Denmark/Norway + euro - Swapped LF/NL";
    case 96: return L"EBCDIC Finland/Sweden + euro - Swapped LF/NL";
    case 98: return L"EBCDIC Italian + euro - Swapped LF/NL";
    case 100: return L"EBCDIC Spanish + euro - Swapped LF/NL";
    case 102: return L"EBCDIC United Kingdom + euro - Swapped LF/NL";
    case 104: return L"EBCDIC French + euro - Swapped LF/NL";
    case 106: return L"EBCDIC International + euro - Swapped LF/NL";
    case 108: return L"EBCDIC Icelandic + euro - Swapped LF/NL";
    case 110: return L"EBCDIC Latin 2 - Swapped LF/NL";
    case 144: return L"MAC Western European";
    case 145: return L"MAC Central European";
    case 146: return L"MAC Turkish";
    case 147: return L"MAC Greek";
    case 148: return L"MAC Cyrillic";
    default: return desc;
  }
}

constexpr twEncodingLookupEntry kTable[] = {
#define QM_ENCODING_ROW(id, conv, common, desc, group) \
  {id, conv, CompareCommonName(id, common), CompareDescription(id, desc), group},
#include "EncodingRows.inc"
#undef QM_ENCODING_ROW
    {0, nullptr, nullptr, nullptr, nullptr}};

wxString Text(const wchar_t* t) { return t ? wxString(t) : wxString(); }

const twEncodingLookupEntry* Row(twFileEncoding id) {
  for (const twEncodingLookupEntry* r = kTable; r->id; ++r)
    if (r->id == id) return r;
  return nullptr;
}

std::string ConverterName(twFileEncoding id) {
  const twEncodingLookupEntry* r = Row(id);
  return r && r->converterName ? std::string(wxString(r->converterName).ToAscii()) : std::string();
}

wxString DisplayName(const twEncodingLookupEntry& r) {
  wxString s = "(" + Text(r.commonName) + ")";
  if (r.description && *r.description) s += " - " + Text(r.description);
  return s;
}

}  // namespace

const twEncodingLookupEntry* GetEncodingLookupTable() { return kTable; }

wxString GetICUConverterName(twFileEncoding id) {
  const twEncodingLookupEntry* r = Row(id);
  return r ? Text(r->converterName) : wxString();
}

wxString GetCommonEncodingName(twFileEncoding id) {
  const twEncodingLookupEntry* r = Row(id);
  return r ? Text(r->commonName) : wxString();
}

wxString GetEncodingDescription(twFileEncoding id) {
  const twEncodingLookupEntry* r = Row(id);
  return r ? Text(r->description) : wxString();
}

twFileEncoding GetEncodingIdFromConverter(const wxString& name) {
  for (const twEncodingLookupEntry* r = kTable; r->id; ++r)
    if (Text(r->converterName) == name) return r->id;
  return 0;
}

twFileEncoding GetEncodingIdFromCommonName(const wxString& name) {
  for (const twEncodingLookupEntry* r = kTable; r->id; ++r)
    if (Text(r->commonName) == name) return r->id;
  return 0;
}

twFileEncoding GetEncodingIdFromFullName(const wxString& name) {
  wxString common = name.Mid(1);
  int close = common.Find(')');
  if (close != wxNOT_FOUND) common = common.Left(close);
  return GetEncodingIdFromCommonName(common);
}

void GetEncodings(const wxString& group, std::vector<twFileEncoding>& ids) {
  for (const twEncodingLookupEntry* r = kTable; r->id; ++r)
    if (Text(r->group) == group) ids.push_back(r->id);
}

void GetAvailableEncodingNames(wxArrayString& names) {
  for (const twEncodingLookupEntry* r = kTable; r->id; ++r)
    if (r->id >= 4) names.Add(DisplayName(*r));
}

void GetAvailableEncodingNames(std::vector<wxString>& names) {
  for (const twEncodingLookupEntry* r = kTable; r->id; ++r)
    if (r->id >= 4) names.push_back(DisplayName(*r));
}

twFileEncoding GetSystemEncoding() {
  const char* def = ucnv_getDefaultName();
  return def ? GetEncodingIdFromConverter(wxString::FromAscii(def)) : 0;
}

twFileEncoding GetSystemUnicodeEncoding() { return 7; }

namespace {
int CharSize(twFileEncoding id, bool max) {
  std::string name = ConverterName(id);
  if (name.empty()) return 1;
  UErrorCode err = U_ZERO_ERROR;
  UConverter* c = ucnv_open(name.c_str(), &err);
  if (U_FAILURE(err) || !c) return 1;
  int n = max ? ucnv_getMaxCharSize(c) : ucnv_getMinCharSize(c);
  ucnv_close(c);
  return n;
}
}  // namespace

int GetMaxCharSize(twFileEncoding id) { return CharSize(id, true); }
int GetMinCharSize(twFileEncoding id) { return CharSize(id, false); }

namespace {

struct CodePageRow {
  wxFontEncoding encoding;
  const char* converter;
};

constexpr CodePageRow kCodePages[] = {
    {wxFONTENCODING_ISO8859_1, "ISO-8859-1"},   {wxFONTENCODING_ISO8859_2, "ISO-8859-2"},
    {wxFONTENCODING_ISO8859_3, "ISO-8859-3"},   {wxFONTENCODING_ISO8859_4, "ISO-8859-4"},
    {wxFONTENCODING_ISO8859_5, "ISO-8859-5"},   {wxFONTENCODING_ISO8859_6, "ISO-8859-6"},
    {wxFONTENCODING_ISO8859_7, "ISO-8859-7"},   {wxFONTENCODING_ISO8859_8, "ISO-8859-8"},
    {wxFONTENCODING_ISO8859_9, "ISO-8859-9"},   {wxFONTENCODING_ISO8859_10, "ISO-8859-10"},
    {wxFONTENCODING_ISO8859_11, "iso-8859_11-2001"},
    {wxFONTENCODING_ISO8859_13, "ISO-8859-13"}, {wxFONTENCODING_ISO8859_14, "ISO-8859-14"},
    {wxFONTENCODING_ISO8859_15, "ISO-8859-15"}, {wxFONTENCODING_KOI8, "KOI8-R"},
    {wxFONTENCODING_KOI8_U, "KOI8-U"},          {wxFONTENCODING_ALTERNATIVE, "ibm-866"},
    {wxFONTENCODING_CP437, "ibm-437"},          {wxFONTENCODING_CP850, "ibm-850"},
    {wxFONTENCODING_CP852, "ibm-852"},          {wxFONTENCODING_CP855, "ibm-855"},
    {wxFONTENCODING_CP866, "ibm-866"},          {wxFONTENCODING_CP874, "windows-874"},
    {wxFONTENCODING_CP932, "ibm-943_P15A-2003"}, {wxFONTENCODING_CP936, "windows-936"},
    {wxFONTENCODING_CP949, "windows-949"},      {wxFONTENCODING_CP950, "windows-950"},
    {wxFONTENCODING_CP1250, "windows-1250"},    {wxFONTENCODING_CP1251, "windows-1251"},
    {wxFONTENCODING_CP1252, "windows-1252"},    {wxFONTENCODING_CP1253, "windows-1253"},
    {wxFONTENCODING_CP1254, "windows-1254"},    {wxFONTENCODING_CP1255, "windows-1255"},
    {wxFONTENCODING_CP1256, "windows-1256"},    {wxFONTENCODING_CP1257, "windows-1257"},
    {wxFONTENCODING_CP1258, "windows-1258"},    {wxFONTENCODING_UTF7, "UTF-7"},
    {wxFONTENCODING_UTF8, "UTF-8"},             {wxFONTENCODING_EUC_JP, "EUC-JP"},
    {wxFONTENCODING_UTF16BE, "UTF-16BE"},       {wxFONTENCODING_UTF16LE, "UTF-16LE"},
    {wxFONTENCODING_UTF32BE, "UTF-32BE"},       {wxFONTENCODING_UTF32LE, "UTF-32LE"},
    {wxFONTENCODING_MACROMAN, "macintosh"},     {wxFONTENCODING_MACCYRILLIC, "x-mac-cyrillic"},
    {wxFONTENCODING_MACGREEK, "x-mac-greek"},   {wxFONTENCODING_MACTURKISH, "x-mac-turkish"},
    {wxFONTENCODING_MACCENTRALEUR, "x-mac-centraleurroman"},
    {wxFONTENCODING_ISO2022_JP, "ISO-2022-JP"},
};

}  // namespace

const char* GetCodePageConverterName(unsigned codePage, bool decode) {
  if (codePage == 65001) return "UTF-8";
  if (codePage == 0) return decode ? "ISO-8859-1" : "windows-1252";
  if (codePage == 2 && decode) return "ISO-8859-1";
  if (static_cast<int>(codePage) == wxFONTENCODING_SYSTEM) return ucnv_getDefaultName();
  for (const CodePageRow& r : kCodePages)
    if (static_cast<unsigned>(r.encoding) == codePage) return r.converter;
  return nullptr;
}
