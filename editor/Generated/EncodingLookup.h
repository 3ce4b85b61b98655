// Encoding ids and the constant table that names each encoding: its ICU converter name, the
// short common name users see, an English description and its group.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <wx/string.h>

// An encoding id. The numbers are the table's row ids and are stored as decimal numbers in the
// configuration and in per-file state, so they never change meaning.
enum qmFileEncoding : int32_t {
  qmENCODING_NONE = 0,        // no encoding; what every failed name lookup returns
  qmENCODING_AUTODETECT = 1,  // automatic detection; has no row
  qmENCODING_UTF8 = 4,        // the system encoding
  qmENCODING_UTF16LE = 5,
  qmENCODING_UTF16BE = 6,
  qmENCODING_UTF32LE = 7,     // the encoding of wide text in memory
  qmENCODING_UTF32BE = 8,
  qmENCODING_LAST = 166,
};

// One row of the table. A null text reads as the empty string.
struct EncodingLookupEntry {
  qmFileEncoding id;
  const wchar_t* converterName;
  const wchar_t* commonName;
  const wchar_t* description;  // English; translated each time it is shown
  const wchar_t* group;
};

// The six group keys, in menu order.
extern const wchar_t* const qmEncodingGroupUnicode;
extern const wchar_t* const qmEncodingGroupWestern;
extern const wchar_t* const qmEncodingGroupEastCentralEuropean;
extern const wchar_t* const qmEncodingGroupEastAsian;
extern const wchar_t* const qmEncodingGroupSouthAsian;
extern const wchar_t* const qmEncodingGroupMiddleEastern;
// The same six keys as a list ended by a null entry.
extern const wchar_t* const qmEncodingGroupKeys[7];

// First row of the table: ids 2 to 166 in ascending order, then a row with id 0 and null texts.
const EncodingLookupEntry* GetEncodingLookupTable();

wxString GetICUConverterName(qmFileEncoding encoding);
wxString GetCommonEncodingName(qmFileEncoding encoding);
wxString GetEncodingDescription(qmFileEncoding encoding);  // translated at the time of the call
qmFileEncoding GetEncodingIdFromConverter(const wxString& converterName);
qmFileEncoding GetEncodingIdFromCommonName(const wxString& commonName);
wxString GetCommonEncodingName(const wxString& converterName);
wxString GetICUConverterName(const wxString& commonName);
// Appends the id of every row of the group, in table order.
void GetEncodings(const wxString& group, std::vector<qmFileEncoding>& encodings);

qmFileEncoding GetSystemEncoding();         // UTF-8
qmFileEncoding GetSystemUnicodeEncoding();  // UTF-32LE

// Largest and smallest number of bytes of one character (a code point: 4 for UTF-8, UTF-16,
// UTF-32 and GB18030); 1 for an id without a converter. Safe on any thread.
int GetMaxCharSize(qmFileEncoding encoding);
int GetMinCharSize(qmFileEncoding encoding);
// Whether the encoding takes a byte a character and its bytes 1 to 0x7F are the characters of
// ASCII, read and written as they stand (ISO-8859-1 and the Windows code pages; not UTF-8, nor
// an EBCDIC page). Safe on any thread.
bool KeepsAsciiBytes(qmFileEncoding encoding);

// The converter name as the narrow text ICU takes; empty when the id has no converter (ids 0 to
// 3 and unknown ids). ICU must never see an empty name: it would open its default converter.
std::string GetICUConverterNameNarrow(qmFileEncoding encoding);
