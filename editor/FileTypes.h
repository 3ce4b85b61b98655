// Per-file-type editing settings: tab stops, indentation, word wrap, the text, hex-mode and
// column-mode fonts and an auto-complete word list, keyed by a list of file extensions. The
// configuration keeps one colon-separated text per type; a provider reads and writes the list.
#pragma once

#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "FontDescription.h"

class qmFileTypeText;

// One file type with typed fields, in the order of the configuration text.
class qmFileType {
 public:
  qmFileType() = default;
  explicit qmFileType(const qmFileTypeText& text);
  wxString ToString() const;  // the configuration text
  // The text font of fields 6 to 9: upright, not underlined, default encoding.
  qmFontDescription TextFont() const;
  // Takes face, family, point size and weight of `font` as the text font; the rest is dropped.
  void SetTextFont(const qmFontDescription& font);

  wxString extensions;           // 0: extensions without dots, separated by blanks; "Default" is the fallback
  wxString autoCompleteFile;     // 1: path of a word list; empty for none
  bool useSpaces = false;        // 2: indent with spaces (indentSpaces wide) instead of the first tab stop
  wxString tabStops = "2";       // 3: tab stops separated by commas
  int indentSpaces = 2;          // 4
  bool wordWrap = false;         // 5: files of this type open with word wrap on
  wxString fontFace = "Menlo";   // 6: text font face
  int pointSize = 13;            // 7
  int weight = qmFontDescription::kWeightNormal;      // 8: legacy weight code
  int family = qmFontDescription::kFamilyTeletype;    // 9: legacy family code
  int wrapMethod = 0;            // 10: 0 wraps at the window edge, else after wrapColumn
  int wrapColumn = 80;           // 11
  bool spare1 = false;           // 12: kept and stored, read by nothing
  bool spare2 = false;           // 13
  qmFontDescription hexFont;     // 14: not ok: the text font is used
  qmFontDescription columnFont;  // 15: not ok: the text font is used
};

// The same record with every field as text; field 1 holds the plain path.
class qmFileTypeText {
 public:
  enum { kFieldCount = 16 };
  enum Field {
    Extensions, AutoCompleteFile, UseSpaces, TabStops, IndentSpaces, WordWrap, FontFace, PointSize,
    Weight, Family, WrapMethod, WrapColumn, Spare1, Spare2, HexFont, ColumnFont,
  };

  qmFileTypeText();
  explicit qmFileTypeText(const qmFileType& type);
  qmFileTypeText(const qmFileTypeText&) = default;
  qmFileTypeText& operator=(const qmFileTypeText&) = default;
  qmFileTypeText& operator=(qmFileTypeText&& other) noexcept;

  wxString ToString() const;  // the configuration text; the only place field 1 is hex-encoded

  wxString& operator[](int field) { return fields[field]; }
  const wxString& operator[](int field) const { return fields[field]; }

  wxString fields[kFieldCount];
};

// The ordered list of file types. Order is insertion order and decides which type Match finds.
class qmFileTypeProvider {
 public:
  qmFileTypeProvider() = default;
  explicit qmFileTypeProvider(const wxArrayString& configTexts);
  qmFileTypeProvider(const qmFileTypeProvider&) = default;
  qmFileTypeProvider& operator=(qmFileTypeProvider other) {
    Swap(other);
    return *this;
  }

  // Splits a configuration text at every ":" (empty pieces kept) into the fields of a default
  // record; piece 1 is hex. Extra pieces are ignored, missing ones keep their defaults.
  static void ParseString(const wxString& text, qmFileType& record);

  void Add(const qmFileTypeText& record) { Add(qmFileType(record)); }
  void Add(const qmFileType& record) { types.push_back(record); }
  // Inserts at the front of the list; the position is not consulted.
  void Insert(const qmFileTypeText& record, int position) { Insert(qmFileType(record), position); }
  void Insert(const qmFileType& record, int position);
  bool RemoveAt(size_t index);
  bool Remove(const wxString& extensions);
  int Find(const wxString& extensions) const;
  bool GetAt(qmFileType& record, size_t index) const;
  bool GetAt(qmFileTypeText& record, size_t index) const;
  bool Get(qmFileType& record, const wxString& extensions) const;
  bool Get(qmFileTypeText& record, const wxString& extensions) const;
  bool ReplaceAt(const qmFileType& record, size_t index);
  bool ReplaceAt(const qmFileTypeText& record, size_t index) { return ReplaceAt(qmFileType(record), index); }
  bool Replace(const qmFileType& record, const wxString& extensions);
  bool Replace(const qmFileTypeText& record, const wxString& extensions);
  size_t GetCount() const { return types.size(); }
  // Appends the configuration text of every type, in list order.
  void GetArrayString(wxArrayString& texts) const;
  // The same, except that a type equal to what one of `stored` reads as is written as that
  // stored text, unchanged: a type nobody changed keeps its bytes, a damaged or unusual text
  // included. Each stored text serves at most one type.
  void GetArrayString(wxArrayString& texts, const wxArrayString& stored) const;
  wxArrayString GetExtensionsArray() const;
  // Index of the type for a file extension: the first type listing it (any letter case), else
  // the type named exactly "Default", else -1.
  int Match(const wxString& extension) const;
  void Swap(qmFileTypeProvider& other) { types.swap(other.types); }

 private:
  std::vector<qmFileType> types;
};
