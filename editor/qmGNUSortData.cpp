// The sort options record and its stored text of 42 "|"-separated positions.
#include "qmGNUSortData.h"

#include "ValueTextForms.h"

wxIMPLEMENT_DYNAMIC_CLASS(qmGNUSortData, wxObject);

bool qmGNUSortData::SortKey::operator==(const SortKey& other) const {
  return startField == other.startField && endField == other.endField &&
         startChar == other.startChar && endChar == other.endChar &&
         keyIgnoreCase == other.keyIgnoreCase && keyIgnoreBlanks == other.keyIgnoreBlanks &&
         keyOrder == other.keyOrder;
}

qmGNUSortData::qmGNUSortData() : locale("C") {}

qmGNUSortData::qmGNUSortData(const qmGNUSortData& other) : wxObject() { Copy(other); }

qmGNUSortData& qmGNUSortData::operator=(const qmGNUSortData& other) {
  if (this != &other)
    Copy(other);
  return *this;
}

void qmGNUSortData::Copy(const qmGNUSortData& other) {
  scope = other.scope;
  mergeResults = other.mergeResults;
  sortOrder = other.sortOrder;
  removeDuplicates = other.removeDuplicates;
  ignoreCase = other.ignoreCase;
  reverseOrder = other.reverseOrder;
  stableSort = other.stableSort;
  ignoreLeadingBlanks = other.ignoreLeadingBlanks;
  useDelimiter = other.useDelimiter;
  delimiter = other.delimiter;
  useLocale = other.useLocale;
  locale = other.locale;
  useEntireLine = other.useEntireLine;
  for (int i = 0; i < kKeyCount; ++i)
    keys[i] = other.keys[i];
  outputToNewFile = other.outputToNewFile;
  zeroTerminated = other.zeroTerminated;
}

bool qmGNUSortData::operator==(const qmGNUSortData& other) const {
  for (int i = 0; i < kKeyCount; ++i)
    if (!(keys[i] == other.keys[i]))
      return false;
  return scope == other.scope && mergeResults == other.mergeResults &&
         sortOrder == other.sortOrder && removeDuplicates == other.removeDuplicates &&
         ignoreCase == other.ignoreCase && reverseOrder == other.reverseOrder &&
         stableSort == other.stableSort && ignoreLeadingBlanks == other.ignoreLeadingBlanks &&
         useDelimiter == other.useDelimiter && delimiter == other.delimiter &&
         useLocale == other.useLocale && locale == other.locale &&
         useEntireLine == other.useEntireLine && outputToNewFile == other.outputToNewFile &&
         zeroTerminated == other.zeroTerminated;
}

void qmGNUSortData::Init() {
  const qmGNUSortData defaults;
  SortKey typed[kKeyCount];
  for (int i = 0; i < kKeyCount; ++i)
    typed[i] = keys[i];
  Copy(defaults);
  for (int i = 0; i < kKeyCount; ++i) {
    keys[i].startField = typed[i].startField;
    keys[i].endField = typed[i].endField;
    keys[i].startChar = typed[i].startChar;
    keys[i].endChar = typed[i].endChar;
  }
}

namespace {

// Visits the 42 stored positions in order, each as a reference to its field.
template <typename Data, typename Visit>
void VisitPositions(Data& d, Visit&& visit) {
  visit(d.scope);
  visit(d.mergeResults);
  visit(d.sortOrder);
  visit(d.removeDuplicates);
  visit(d.ignoreCase);
  visit(d.reverseOrder);
  visit(d.stableSort);
  visit(d.ignoreLeadingBlanks);
  visit(d.useDelimiter);
  visit(d.delimiter);
  visit(d.useLocale);
  visit(d.locale);
  visit(d.useEntireLine);
  for (auto& key : d.keys) {
    visit(key.startField);
    visit(key.endField);
    visit(key.startChar);
    visit(key.endChar);
    visit(key.keyIgnoreCase);
    visit(key.keyIgnoreBlanks);
    visit(key.keyOrder);
  }
  visit(d.outputToNewFile);
}

}  // namespace

void qmGNUSortData::ToString(wxString& text, const wxString& hint1, const wxString& hint2) const {
  text.clear();
  bool first = true;
  VisitPositions(*this, [&](const auto& field) {
    wxString piece;
    ::ToString(field, piece, hint1, hint2);
    if (!first)
      text += '|';
    text += piece;
    first = false;
  });
}

void qmGNUSortData::FromString(const wxString& text, const wxString& hint1, const wxString& hint2) {
  // Separators at the end of the text stand for nothing, not for empty positions.
  wxArrayString pieces = SplitStoredText(text, '|');
  if (pieces.size() == 1 && pieces[0].empty())
    pieces.clear();
  size_t position = 0;
  VisitPositions(*this, [&](auto& field) {
    if (position < pieces.size())
      ::FromString(field, pieces[position], hint1, hint2);
    ++position;
  });
}

void ToString(const qmGNUSortData& value, wxString& text, const wxString& hint1, const wxString& hint2) {
  value.ToString(text, hint1, hint2);
}

void FromString(qmGNUSortData& value, const wxString& text, const wxString& hint1, const wxString& hint2) {
  value.FromString(text, hint1, hint2);
}
