// File types: conversions between the typed record, its text record and the configuration
// text, and the provider's list operations.
#include "FileTypes.h"

#include <wx/tokenzr.h>

#include "korHelpers.h"

namespace {

// A field that is not a decimal 32-bit number keeps the record's default.
int ReadNumber(const wxString& text, int fallback) {
  // ToLong succeeds only if the whole text is a number, so "" and "12x" give the fallback. A long
  // can be wider than an int: 3000000000 is refused here rather than cut down by the cast.
  long v = 0;
  if (!text.ToLong(&v, 10) || v < -2147483647L - 1 || v > 2147483647L) return fallback;
  return static_cast<int>(v);
}

wxString Number(int v) { return wxString::Format("%d", v); }
wxString Flag(bool v) { return v ? wxS("1") : wxS("0"); }

}  // namespace

qmFileType::qmFileType(const qmFileTypeText& t) {
  // Supplies the fallbacks for the numeric fields: an empty PointSize becomes 13. Text fields are
  // taken as they are, so an empty TabStops stays empty, and a flag is true only for exactly "1".
  const qmFileType defaults;
  extensions = t[qmFileTypeText::Extensions];
  autoCompleteFile = t[qmFileTypeText::AutoCompleteFile];
  useSpaces = t[qmFileTypeText::UseSpaces] == "1";
  tabStops = t[qmFileTypeText::TabStops];
  indentSpaces = ReadNumber(t[qmFileTypeText::IndentSpaces], defaults.indentSpaces);
  wordWrap = t[qmFileTypeText::WordWrap] == "1";
  fontFace = t[qmFileTypeText::FontFace];
  pointSize = ReadNumber(t[qmFileTypeText::PointSize], defaults.pointSize);
  weight = ReadNumber(t[qmFileTypeText::Weight], defaults.weight);
  family = ReadNumber(t[qmFileTypeText::Family], defaults.family);
  wrapMethod = ReadNumber(t[qmFileTypeText::WrapMethod], defaults.wrapMethod);
  wrapColumn = ReadNumber(t[qmFileTypeText::WrapColumn], defaults.wrapColumn);
  spare1 = t[qmFileTypeText::Spare1] == "1";
  spare2 = t[qmFileTypeText::Spare2] == "1";
  hexFont = qmFontDescription::FromText(t[qmFileTypeText::HexFont]);
  columnFont = qmFontDescription::FromText(t[qmFileTypeText::ColumnFont]);
}

wxString qmFileType::ToString() const { return qmFileTypeText(*this).ToString(); }

qmFontDescription qmFileType::TextFont() const {
  qmFontDescription text;
  // Marks the font as usable; for the hex and column fonts a description that is not ok means "use
  // the text font".
  text.ok = true;
  text.pointSize = pointSize;
  text.family = family;
  text.weight = weight;
  text.faceName = fontFace;
  return text;
}

void qmFileType::SetTextFont(const qmFontDescription& font) {
  fontFace = font.faceName;
  family = font.family;
  pointSize = font.pointSize;
  weight = font.weight;
}

qmFileTypeText::qmFileTypeText() {
  // One text per field, in the order of the Field enum, so a new field needs its text at the same
  // position. ParseString starts from these, so they decide what a short configuration text reads
  // as and should agree with the member defaults of qmFileType.
  static const wchar_t* const kDefaults[kFieldCount] = {
      L"", L"", L"0", L"2", L"2", L"0", L"Menlo", L"13", L"90", L"76", L"0", L"80", L"0", L"0", L"", L""};
  for (int i = 0; i < kFieldCount; ++i) fields[i] = kDefaults[i];
}

qmFileTypeText::qmFileTypeText(const qmFileType& t) {
  fields[Extensions] = t.extensions;
  fields[AutoCompleteFile] = t.autoCompleteFile;
  fields[UseSpaces] = Flag(t.useSpaces);
  fields[TabStops] = t.tabStops;
  fields[IndentSpaces] = Number(t.indentSpaces);
  fields[WordWrap] = Flag(t.wordWrap);
  fields[FontFace] = t.fontFace;
  fields[PointSize] = Number(t.pointSize);
  fields[Weight] = Number(t.weight);
  fields[Family] = Number(t.family);
  fields[WrapMethod] = Number(t.wrapMethod);
  fields[WrapColumn] = Number(t.wrapColumn);
  fields[Spare1] = Flag(t.spare1);
  fields[Spare2] = Flag(t.spare2);
  fields[HexFont] = t.hexFont.ToText();
  fields[ColumnFont] = t.columnFont.ToText();
}

qmFileTypeText& qmFileTypeText::operator=(qmFileTypeText&& other) noexcept {
  for (int i = 0; i < kFieldCount; ++i) fields[i] = std::move(other.fields[i]);
  return *this;
}

wxString qmFileTypeText::ToString() const {
  wxString text;
  for (int i = 0; i < kFieldCount; ++i) {
    if (i) text += ':';
    // The path may itself contain a ":", which would split it on reading and shift the fields
    // after it, so it is written in hex. The other fields go out as they are and must not contain
    // a colon.
    text += i == AutoCompleteFile ? kor::ToHexString(fields[i]) : fields[i];
  }
  return text;
}

// --- provider --------------------------------------------------------------------------------

qmFileTypeProvider::qmFileTypeProvider(const wxArrayString& configTexts) {
  // Each text yields one type, in the same order and with duplicates kept. Even an empty text adds
  // a type, with default settings and no extensions.
  for (const wxString& text : configTexts) {
    qmFileType record;
    ParseString(text, record);
    types.push_back(record);
  }
}

void qmFileTypeProvider::ParseString(const wxString& text, qmFileType& record) {
  qmFileTypeText t;
  // Empty pieces must count, because a field is known only by its position. "c cpp::1:4" gives the
  // extensions "c cpp", no word list, useSpaces true and tab stops "4"; the other fields keep
  // their defaults. If empty pieces were dropped, the "1" would land in the path field.
  const wxArrayString pieces = wxStringTokenize(text, ":", wxTOKEN_RET_EMPTY_ALL);
  for (size_t i = 0; i < pieces.size() && i < qmFileTypeText::kFieldCount; ++i)
    t[static_cast<int>(i)] = i == qmFileTypeText::AutoCompleteFile ? kor::FromHexString(pieces[i]) : pieces[i];
  record = qmFileType(t);
}

// Shifts every existing index up by one, so results of Find or Match taken earlier no longer fit.
// The new type also wins in Match over later types that list the same extension.
void qmFileTypeProvider::Insert(const qmFileType& record, int) { types.insert(types.begin(), record); }

bool qmFileTypeProvider::RemoveAt(size_t index) {
  if (index >= types.size()) return false;
  // The types behind it move down by one index.
  types.erase(types.begin() + static_cast<long>(index));
  return true;
}

bool qmFileTypeProvider::Remove(const wxString& extensions) {
  const int i = Find(extensions);
  return i >= 0 && RemoveAt(static_cast<size_t>(i));
}

int qmFileTypeProvider::Find(const wxString& extensions) const {
  // Compares the whole extension list, letter case included: "cpp" does not find the type "c cpp",
  // unlike in Match. Of equal lists the first is found.
  for (size_t i = 0; i < types.size(); ++i)
    if (types[i].extensions == extensions) return static_cast<int>(i);
  return -1;
}

bool qmFileTypeProvider::GetAt(qmFileType& record, size_t index) const {
  // On a bad index the caller's record is left untouched.
  if (index >= types.size()) return false;
  record = types[index];
  return true;
}

bool qmFileTypeProvider::GetAt(qmFileTypeText& record, size_t index) const {
  if (index >= types.size()) return false;
  record = qmFileTypeText(types[index]);
  return true;
}

bool qmFileTypeProvider::Get(qmFileType& record, const wxString& extensions) const {
  const int i = Find(extensions);
  return i >= 0 && GetAt(record, static_cast<size_t>(i));
}

bool qmFileTypeProvider::Get(qmFileTypeText& record, const wxString& extensions) const {
  const int i = Find(extensions);
  return i >= 0 && GetAt(record, static_cast<size_t>(i));
}

bool qmFileTypeProvider::ReplaceAt(const qmFileType& record, size_t index) {
  if (index >= types.size()) return false;
  // The type keeps its place, and with it its precedence in Match, even if the extensions change.
  types[index] = record;
  return true;
}

bool qmFileTypeProvider::Replace(const qmFileType& record, const wxString& extensions) {
  // The key names the type to overwrite and may differ from the extensions in the record, which is
  // how a type is renamed. Whether another type already has the new name is not checked.
  const int i = Find(extensions);
  return i >= 0 && ReplaceAt(record, static_cast<size_t>(i));
}

bool qmFileTypeProvider::Replace(const qmFileTypeText& record, const wxString& extensions) {
  const int i = Find(extensions);
  return i >= 0 && ReplaceAt(record, static_cast<size_t>(i));
}

void qmFileTypeProvider::GetArrayString(wxArrayString& texts) const {
  for (const qmFileType& t : types) texts.push_back(t.ToString());
}

void qmFileTypeProvider::GetArrayString(wxArrayString& texts, const wxArrayString& stored) const {
  // What each stored text reads as, written again.
  std::vector<wxString> readAs;
  // Types are compared in this rewritten form, not with the stored bytes. A stored "c" reads as a
  // full record and is rewritten with all sixteen fields; an unchanged type writes the same long
  // text, matches it, and goes out as "c" again.
  readAs.reserve(stored.size());
  for (const wxString& text : stored) {
    qmFileType record;
    ParseString(text, record);
    readAs.push_back(record.ToString());
  }
  // When two stored texts read as the same record, the first equal type takes the first text and
  // the second type the next, so neither spelling is lost or written twice.
  std::vector<bool> used(stored.size(), false);
  for (const qmFileType& t : types) {
    const wxString text = t.ToString();
    size_t i = 0;
    while (i < stored.size() && (used[i] || readAs[i] != text)) ++i;
    if (i < stored.size()) {
      used[i] = true;
      texts.push_back(stored[i]);
    } else {
      // A new or changed type matches no unused stored text and gets a freshly written one.
      texts.push_back(text);
    }
  }
}

wxArrayString qmFileTypeProvider::GetExtensionsArray() const {
  wxArrayString list;
  for (const qmFileType& t : types) list.push_back(t.extensions);
  return list;
}

int qmFileTypeProvider::Match(const wxString& extension) const {
  for (size_t i = 0; i < types.size(); ++i) {
    // This mode skips runs of blanks and yields no empty tokens, so an empty extension matches no
    // list and falls through to "Default".
    wxStringTokenizer pieces(types[i].extensions, " \t\r\n", wxTOKEN_STRTOK);
    while (pieces.HasMoreTokens())
      if (pieces.GetNextToken().IsSameAs(extension, false)) return static_cast<int>(i);
  }
  // Find needs the whole list to be "Default"; a type listing "Default txt" does not serve as the
  // fallback.
  return Find("Default");
}
