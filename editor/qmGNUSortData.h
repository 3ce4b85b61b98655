// The options of a sort through the external sort program: scope, ordering options, field
// delimiter, locale and up to four sort keys, with the one-line text in which they are kept
// in the configuration.
#pragma once

#include <wx/object.h>
#include <wx/string.h>

class qmGNUSortData : public wxObject {
 public:
  // One sort key; used only when startField reads as a number greater than 0. The four
  // position texts are kept as typed and read as numbers when the sort is built.
  struct SortKey {
    wxString startField;
    wxString endField;
    wxString startChar;
    wxString endChar;
    bool keyIgnoreCase = false;
    bool keyIgnoreBlanks = false;
    int keyOrder = 0;  // 0 dictionary, 1 numeric, 2 month, 3 version, 4 random, 5 global

    bool operator==(const SortKey& other) const;
  };
  static constexpr int kKeyCount = 4;
  // Number of "|"-separated positions of the stored text.
  static constexpr int kStoredPositions = 42;

  qmGNUSortData();
  qmGNUSortData(const qmGNUSortData& other);
  qmGNUSortData& operator=(const qmGNUSortData& other);
  bool operator==(const qmGNUSortData& other) const;
  bool operator!=(const qmGNUSortData& other) const { return !(*this == other); }

  // Every field back to its default except the sixteen key position texts.
  void Init();
  void Copy(const qmGNUSortData& other);

  void ToString(wxString& text, const wxString& hint1, const wxString& hint2) const;
  // Applies a stored text: position i fills field i; fields without a position keep their
  // values, positions past the last field are ignored.
  void FromString(const wxString& text, const wxString& hint1, const wxString& hint2);

  int scope = 0;  // 0 the current document, 1 all open documents
  bool mergeResults = false;
  int sortOrder = 0;  // 0 dictionary, 1 numeric, 2 month, 3 version, 4 random, 5 default
  bool removeDuplicates = false;
  bool ignoreCase = false;
  bool reverseOrder = false;
  bool stableSort = false;
  bool ignoreLeadingBlanks = false;
  bool useDelimiter = false;
  wxString delimiter;
  bool useLocale = false;
  wxString locale;
  bool useEntireLine = true;
  SortKey keys[kKeyCount];
  bool outputToNewFile = false;
  bool zeroTerminated = false;  // not part of the stored text

 private:
  wxDECLARE_DYNAMIC_CLASS(qmGNUSortData);
};

void ToString(const qmGNUSortData& value, wxString& text, const wxString& hint1, const wxString& hint2);
void FromString(qmGNUSortData& value, const wxString& text, const wxString& hint1, const wxString& hint2);
