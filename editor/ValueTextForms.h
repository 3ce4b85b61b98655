// The text forms of stored values: one FromString/ToString pair per value type, and the records
// whose stored texts are defined here (bookmarks, file states, file filters, hidden-line ranges,
// file options). Every separator, field order and number format is a stored format.
#pragma once

#include <utility>
#include <vector>

#include <wx/arrstr.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "EncodingLookup.h"

// One bookmark of a file. Text: hex(name):hex(text):line:column.
struct BOOKMARK {
  long long line = 0;    // 0-based
  long long column = 0;
  wxString name;
  wxString text;         // the bookmarked line as shown in the bookmark list
};

// One filter of the open and save dialogs. Text: hex(description):hex(pattern).
struct FILEFILTER {
  wxString description;
  wxString pattern;  // wildcard patterns separated by ";"
};

// The remembered state of one file's view.
struct FILESTATE {
  static const wxString DELIMETER;  // "|"

  bool hexMode;
  qmFileEncoding encoding;
  int lineTerminator;    // a qmFileEOL value
  long long fileSize;    // -1 when the document's file was not open
  wxString language;
  bool browserView;
  int splitMode;
  long long filePosition;
  long long column;      // 1-based
  long long line;        // 1-based
  bool columnMode;
  bool wordWrap;

  FILESTATE();
  void FromString(const wxString& text, const wxString& param1, const wxString& param2);
  wxString ToString(const wxString& param1, const wxString& param2) const;
};

// The options of one file to open or save; its text is also the payload of a file-open request
// that a second instance sends to the first.
struct qmFileOptions {
  bool binary = false;
  bool readOnly = false;
  bool writeBOM = false;
  qmFileEncoding encoding = qmENCODING_AUTODETECT;
  int lineTerminator = 1;
  long long line = 0;
  long long column = 0;
  long long reserved = 0;  // carried through the file dialogs; not part of the text
  wxString path;
};

typedef std::vector<std::pair<long long, long long>> qmHiddenRanges;

// Splits at a separator: no field for an empty text, one empty field for a text of separators
// only, otherwise every field up to the last non-empty one.
wxArrayString SplitStoredText(const wxString& text, wxChar separator);

// Decimal number: leading white space, optional sign, digits; the rest is ignored; 0 when the
// text does not begin with a number. Values beyond 64 bits saturate.
long long ParseStoredDecimal(const wxString& text);

void FromString(wxString& value, const wxString& text, const wxString& param1, const wxString& param2);
void ToString(const wxString& value, wxString& text, const wxString& param1, const wxString& param2);
void FromString(int& value, const wxString& text, const wxString& param1, const wxString& param2);
void ToString(const int& value, wxString& text, const wxString& param1, const wxString& param2);
void FromString(long long& value, const wxString& text, const wxString& param1, const wxString& param2);
void ToString(const long long& value, wxString& text, const wxString& param1, const wxString& param2);
void FromString(unsigned char& value, const wxString& text, const wxString& param1, const wxString& param2);
void ToString(const unsigned char& value, wxString& text, const wxString& param1, const wxString& param2);
void FromString(bool& value, const wxString& text, const wxString& param1, const wxString& param2);
void ToString(const bool& value, wxString& text, const wxString& param1, const wxString& param2);
void FromString(wxArrayString& value, const wxString& text, const wxString& param1, const wxString& param2);
void ToString(const wxArrayString& value, wxString& text, const wxString& param1, const wxString& param2);
void FromString(wxRect& value, const wxString& text, const wxString& param1, const wxString& param2);
void ToString(const wxRect& value, wxString& text, const wxString& param1, const wxString& param2);
void FromString(qmFileEncoding& value, const wxString& text, const wxString& param1, const wxString& param2);
void ToString(const qmFileEncoding& value, wxString& text, const wxString& param1, const wxString& param2);
void FromString(BOOKMARK& value, const wxString& text, const wxString& param1, const wxString& param2);
void ToString(const BOOKMARK& value, wxString& text, const wxString& param1, const wxString& param2);
void FromString(std::vector<BOOKMARK>& value, const wxString& text, const wxString& param1, const wxString& param2);
void ToString(const std::vector<BOOKMARK>& value, wxString& text, const wxString& param1, const wxString& param2);
void FromString(FILESTATE& value, const wxString& text, const wxString& param1, const wxString& param2);
void ToString(const FILESTATE& value, wxString& text, const wxString& param1, const wxString& param2);
void FromString(FILEFILTER& value, const wxString& text, const wxString& param1, const wxString& param2);
void ToString(const FILEFILTER& value, wxString& text, const wxString& param1, const wxString& param2);
void FromString(qmHiddenRanges& value, const wxString& text, const wxString& param1, const wxString& param2);
void ToString(const qmHiddenRanges& value, wxString& text, const wxString& param1, const wxString& param2);
void FromString(qmFileOptions& value, const wxString& text, const wxString& param1, const wxString& param2);
void ToString(const qmFileOptions& value, wxString& text, const wxString& param1, const wxString& param2);
