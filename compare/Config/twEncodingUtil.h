// The compare program's encoding table and lookups: the rows of the shared encoding table with
// the compare program's own common names and descriptions, which are shown untranslated.
#pragma once
#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

typedef int twFileEncoding;  // encoding id: 4 UTF-8, 5 UTF-16LE, 6 UTF-16BE, 7 UTF-32LE, 8 UTF-32BE...

struct twEncodingLookupEntry {
  twFileEncoding id;
  const wchar_t* converterName;
  const wchar_t* commonName;
  const wchar_t* description;
  const wchar_t* group;
};

// First row of the table: ids 2 to 166, ended by a row with id 0.
const twEncodingLookupEntry* GetEncodingLookupTable();
wxString GetICUConverterName(twFileEncoding id);
wxString GetCommonEncodingName(twFileEncoding id);
wxString GetEncodingDescription(twFileEncoding id);
twFileEncoding GetEncodingIdFromConverter(const wxString& converterName);
twFileEncoding GetEncodingIdFromCommonName(const wxString& commonName);
twFileEncoding GetEncodingIdFromFullName(const wxString& name);
void GetEncodings(const wxString& group, std::vector<twFileEncoding>& ids);
void GetAvailableEncodingNames(wxArrayString& names);
void GetAvailableEncodingNames(std::vector<wxString>& names);

// The id whose converter name is ICU's default converter name, 0 when no row has it.
twFileEncoding GetSystemEncoding();
// 7 (UTF-32LE).
twFileEncoding GetSystemUnicodeEncoding();
// Largest and smallest character size of the encoding in bytes; 1 when ICU cannot open it.
int GetMaxCharSize(twFileEncoding id);
int GetMinCharSize(twFileEncoding id);

// ICU converter name for a code-page number of the application's own conversions: 0 decodes
// as ISO-8859-1 and encodes as windows-1252, 2 decodes as ISO-8859-1 and encodes as
// ISO-8859-2, 65001 is UTF-8, any other number a toolkit font-encoding number. Null for a
// number with no converter.
const char* GetCodePageConverterName(unsigned codePage, bool decode);
