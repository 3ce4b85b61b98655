// The colour picker's colour model without a window: the packed colour value, the named colours
// and the web-safe colours, the readings of hexadecimal and CSS colour texts, the names the
// picker's list holds and the lookup of a colour's name among them, the output texts, and the
// text forms in which the picker keeps its named custom colours.
//
// A packed colour holds red in bits 0-7, green in 8-15, blue in 16-23 and a mark in 24-31.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One named colour: its name and its packed colour, whose top byte is 1 for a colour listed
// when only web colours are shown, 0 otherwise.
struct tagCKnownColors {
  std::wstring name;
  uint32_t colour = 0;
};

// An ordered array that owns its records: adding copies the record, removing deletes it.
class knownColorArray {
 public:
  knownColorArray() = default;
  knownColorArray(const knownColorArray& other);
  knownColorArray& operator=(const knownColorArray& other);

  // Appends `count` copies of the record.
  void Add(const tagCKnownColors& record, size_t count = 1);
  // Inserts `count` copies of the record before `index` (at the end when past it).
  void Insert(const tagCKnownColors& record, size_t index, size_t count = 1);
  // Removes and deletes `count` records from `index` on (as many as there are).
  void RemoveAt(size_t index, size_t count = 1);
  void Empty() { records_.clear(); }
  // The place of the record with this address, from the front or from the back; -1 when absent.
  int Index(const tagCKnownColors* record, bool fromBack = false) const;

  size_t GetCount() const { return records_.size(); }
  bool IsEmpty() const { return records_.empty(); }
  tagCKnownColors& operator[](size_t index) { return *records_[index]; }
  const tagCKnownColors& operator[](size_t index) const { return *records_[index]; }

 private:
  std::vector<std::unique_ptr<tagCKnownColors>> records_;
};

// The built-in named colours: 140 records in alphabetical order, then one with an empty name
// that ends the table.
extern const tagCKnownColors knowncolors[141];

// The web-safe colour of index 0-215 (components from 00, 33, 66, 99, CC, FF, red changing
// slowest), named "WWWRGB(RR,GG,BB)" and marked 1; null for any other index. The record is
// shared by every call and overwritten by the next one.
const tagCKnownColors* WebColGetColor(int index);

// Packs the low 8 bits of each component with mark 0.
inline uint32_t qmPackColor(unsigned red, unsigned green, unsigned blue) {
  return (red & 0xFF) | (green & 0xFF) << 8 | (blue & 0xFF) << 16;
}
inline unsigned qmColorRed(uint32_t packed) { return packed & 0xFF; }
inline unsigned qmColorGreen(uint32_t packed) { return packed >> 8 & 0xFF; }
inline unsigned qmColorBlue(uint32_t packed) { return packed >> 16 & 0xFF; }

// The number written by a text of hexadecimal digits, the first the most significant; exact up
// to 16 digits, longer texts keep the low 64 bits. An empty text gives 0.
long long qmColorHex2Dec(const std::wstring& digits);
// True when the text holds hexadecimal digits only (an empty text does).
bool qmIsHexColorText(const std::wstring& text);
// A decimal number text (leading blanks and one sign allowed, reading stops at the first other
// character) modulo 2^32; 0 without digits.
uint32_t qmColorFromDecimalText(const std::wstring& text);
// The packed value (mark 0) of a CSS colour text "rgb(r, g, b)" or "rgba(r, g, b, a)": the
// first three comma-separated numbers between the parentheses; a missing field reads 0.
uint32_t qmColourToDword(const std::wstring& cssText);

// The name list of the picker: the named colours (only the marked ones in web-only mode), then
// the custom colours (not in web-only mode), then in web-only mode the 216 web-safe colours;
// each with its colour, mark 0.
std::vector<tagCKnownColors> qmColorListEntries(const knownColorArray& customs, bool webOnly);
// The index in `listNames` of the name of the first colour with exactly these components: among
// the named colours, else the custom colours, else (in web-only mode) the web-safe colours;
// the name is matched ignoring case. -1 when no colour has them or the list lacks its name.
int qmFindColorName(unsigned red, unsigned green, unsigned blue, const knownColorArray& customs, bool webOnly,
                    const std::vector<std::wstring>& listNames);
// The index of the first entry equal to `name` ignoring case, -1 when none.
int qmFindNameNoCase(const std::vector<std::wstring>& listNames, const std::wstring& name);

// The output notations of the picker; the first set of HTML, Hex and Decimal decides, else RGB.
struct qmColorNotation {
  bool html = false;
  bool hex = false;
  bool decimal = false;
  bool rgb = false;
  bool quotes = false;
};
// The output text of a colour; `hexText` is the text of the picker's hex field, which the HTML
// notation shows as it stands.
std::wstring qmFormatColor(const qmColorNotation& notation, unsigned red, unsigned green, unsigned blue,
                           const std::wstring& hexText);
// Six lower-case hexadecimal digits rrggbb.
std::wstring qmColorHexDigits(unsigned red, unsigned green, unsigned blue);

// ---- named custom colours and their stored text ----
// Reads the first entry "name|RRGGBB" of a list text: the name (trimmed) and the components;
// the result is the rest after the entry's closing "|" (empty when none follows). An entry
// without a name or without six hexadecimal digits ends the reading: the name comes back empty,
// the components 0 and the rest empty.
std::wstring qmReadCustomColor(const std::wstring& text, std::wstring& name, unsigned char& red,
                               unsigned char& green, unsigned char& blue);
// Takes the first "|"-ended piece off a text; the result is the text after that "|" (empty when
// the text holds none, and then the whole text is the piece).
std::wstring qmTakeColorPiece(const std::wstring& text, std::wstring& piece);
// The list text of the custom colours with non-empty names: "name|RRGGBB" joined by "|".
std::wstring qmCustomColorsText(const knownColorArray& customs);
// Every custom colour read from a list text, up to the first unreadable entry.
knownColorArray qmReadCustomColors(const std::wstring& text);
// Whether a name can be stored in the list text: not empty and without "|".
bool qmIsCustomColorName(const std::wstring& name);
// Stores a named custom colour: a record of exactly this name gets the components, else a new
// record is appended. False, with nothing changed, for a name that cannot be stored.
bool qmWriteCustomColor(knownColorArray& customs, const std::wstring& name, unsigned char red,
                        unsigned char green, unsigned char blue);
// Removes every custom colour of these components and lists their names; true when any went.
bool qmDeleteCustomColors(knownColorArray& customs, std::vector<std::wstring>& names, unsigned char red,
                          unsigned char green, unsigned char blue);
