/*
 * Turns colours into packed numbers, names and texts and back again for a colour picker. Names
 * come from three sources: the fixed table, the caller's array of custom colours, and web-safe
 * colours computed on demand into one shared record. Listing and lookup both draw on these sources
 * and mask off the mark byte, so that only the components count. Custom colours travel from a
 * "|"-separated list text into the array and back, which is why a name holding "|" is refused when
 * a colour is stored.
 */
#include "qmColorNames.h"

#include <algorithm>
#include <cwctype>

#include <wx/intl.h>
#include <wx/string.h>

namespace {

// A table colour written as 0xRRGGBB, packed red lowest, with the web-colour mark.
constexpr uint32_t ColorFromRgb(uint32_t rrggbb, bool web = false) {
  // Red and blue change places while green stays where it is. 0xFF8C00 becomes 0x008CFF, and
  // 0x00FFFF with the web mark becomes 0x01FFFF00.
  return (rrggbb >> 16 & 0xFF) | (rrggbb & 0xFF00) | (rrggbb & 0xFF) << 16 | (web ? 0x01000000u : 0u);
}

bool ColorIsHexDigit(wchar_t c) { return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F'); }

// A character that is no hexadecimal digit counts as 0 but still takes up a digit place in
// qmColorHex2Dec: "1g" reads as 16.
int ColorHexValue(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return 0;
}

// Looks the text up in the loaded message catalogs. Without an entry the text itself comes back,
// so separators and prefixes passed through here can differ by language.
std::wstring ColorTranslated(const wchar_t* text) { return wxGetTranslation(text).ToStdWstring(); }

bool ColorEqualNoCase(const std::wstring& a, const std::wstring& b) {
  // Case is folded one character at a time, so texts of different length cannot be equal, and the
  // loop below may index both with the same counter.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  return true;
}

std::wstring ColorTrimmed(const std::wstring& text) {
  const size_t first = text.find_first_not_of(L" \t\r\n");
  // A text of blanks only has to leave here, because substr throws when its start is npos.
  if (first == std::wstring::npos) return std::wstring();
  const size_t last = text.find_last_not_of(L" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Leading blanks, one sign and the digits that follow, kept modulo 2^32; 0 without digits.
uint32_t ColorReadDecimal(const std::wstring& text) {
  size_t i = 0;
  while (i < text.size() && std::iswspace(text[i])) ++i;
  bool negative = false;
  // The increment steps over the sign in the same expression that tests it. Only one sign is
  // taken, so "--5" stops at the second one and gives 0.
  if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
  uint32_t value = 0;
  for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i) value = value * 10 + uint32_t(text[i] - L'0');
  // Unsigned subtraction wraps: "-1" gives 0xFFFFFFFF, of which qmPackColor keeps 255 as a
  // component.
  return negative ? 0u - value : value;
}

}  // namespace

// Loops over the table stop at the empty name of the last row, not at a count, so that row must
// stay last and no other name may be empty. Row order also settles which name a colour gets when
// two rows share it: 0x00FFFF is found as Aqua, not Cyan, and 0xFF00FF as Fuchsia, not Magenta. A
// new row needs the size raised here and in the header.
const tagCKnownColors knowncolors[141] = {
    {L"AliceBlue", ColorFromRgb(0xF0F8FF)},
    {L"AntiqueWhite", ColorFromRgb(0xFAEBD7)},
    {L"Aqua", ColorFromRgb(0x00FFFF, true)},
    {L"Aquamarine", ColorFromRgb(0x7FFFD4)},
    {L"Azure", ColorFromRgb(0xF0FFFF)},
    {L"Beige", ColorFromRgb(0xF5F5DC)},
    {L"Bisque", ColorFromRgb(0xFFE4C4)},
    {L"Black", ColorFromRgb(0x000000, true)},
    {L"BlanchedAlmond", ColorFromRgb(0xFFEBCD)},
    {L"Blue", ColorFromRgb(0x0000FF, true)},
    {L"BlueViolet", ColorFromRgb(0x8A2BE2)},
    {L"Brown", ColorFromRgb(0xA52A2A)},
    {L"BurlyWood", ColorFromRgb(0xDEB887)},
    {L"CadetBlue", ColorFromRgb(0x5F9EA0)},
    {L"Chartreuse", ColorFromRgb(0x7FFF00)},
    {L"Chocolate", ColorFromRgb(0xD2691E)},
    {L"Coral", ColorFromRgb(0xFF7F50)},
    {L"CornflowerBlue", ColorFromRgb(0x6495ED)},
    {L"Cornsilk", ColorFromRgb(0xFFF8DC)},
    {L"Crimson", ColorFromRgb(0xDC143C)},
    {L"Cyan", ColorFromRgb(0x00FFFF)},
    {L"DarkBlue", ColorFromRgb(0x00008B)},
    {L"DarkCyan", ColorFromRgb(0x008B8B)},
    {L"DarkGoldenrod", ColorFromRgb(0xB8860B)},
    {L"DarkGray", ColorFromRgb(0xA9A9A9)},
    {L"DarkGreen", ColorFromRgb(0x006400)},
    {L"DarkKhaki", ColorFromRgb(0xBDB76B)},
    {L"DarkMagenta", ColorFromRgb(0x8B008B)},
    {L"DarkOliveGreen", ColorFromRgb(0x556B2F)},
    {L"DarkOrange", ColorFromRgb(0xFF8C00)},
    {L"DarkOrchid", ColorFromRgb(0x9932CC)},
    {L"DarkRed", ColorFromRgb(0x8B0000)},
    {L"DarkSalmon", ColorFromRgb(0xE9967A)},
    {L"DarkSeaGreen", ColorFromRgb(0x8FBC8B)},
    {L"DarkSlateBlue", ColorFromRgb(0x483D8B)},
    {L"DarkSlateGray", ColorFromRgb(0x2F4F4F)},
    {L"DarkTurquoise", ColorFromRgb(0x00CED1)},
    {L"DarkViolet", ColorFromRgb(0x9400D3)},
    {L"DeepPink", ColorFromRgb(0xFF1493)},
    {L"DeepSkyBlue", ColorFromRgb(0x00BFFF)},
    {L"DimGray", ColorFromRgb(0x696969)},
    {L"DodgerBlue", ColorFromRgb(0x1E90FF)},
    {L"Firebrick", ColorFromRgb(0xB22222)},
    {L"FloralWhite", ColorFromRgb(0xFFFAF0)},
    {L"ForestGreen", ColorFromRgb(0x228B22)},
    {L"Fuchsia", ColorFromRgb(0xFF00FF, true)},
    {L"Gainsboro", ColorFromRgb(0xDCDCDC)},
    {L"GhostWhite", ColorFromRgb(0xF8F8FF)},
    {L"Gold", ColorFromRgb(0xFFD700)},
    {L"Goldenrod", ColorFromRgb(0xDAA520)},
    {L"Gray", ColorFromRgb(0x808080, true)},
    {L"Green", ColorFromRgb(0x008000, true)},
    {L"GreenYellow", ColorFromRgb(0xADFF2F)},
    {L"Honeydew", ColorFromRgb(0xF0FFF0)},
    {L"HotPink", ColorFromRgb(0xFF69B4)},
    {L"IndianRed", ColorFromRgb(0xCD5C5C)},
    {L"Indigo", ColorFromRgb(0x4B0082)},
    {L"Ivory", ColorFromRgb(0xFFFFF0)},
    {L"Khaki", ColorFromRgb(0xF0E68C)},
    {L"Lavender", ColorFromRgb(0xE6E6FA)},
    {L"LavenderBlush", ColorFromRgb(0xFFF0F5)},
    {L"LawnGreen", ColorFromRgb(0x7CFC00)},
    {L"LemonChiffon", ColorFromRgb(0xFFFACD)},
    {L"LightBlue", ColorFromRgb(0xADD8E6)},
    {L"LightCoral", ColorFromRgb(0xF08080)},
    {L"LightCyan", ColorFromRgb(0xE0FFFF)},
    {L"LightGoldenrodYellow", ColorFromRgb(0xFAFAD2)},
    {L"LightGray", ColorFromRgb(0xD3D3D3)},
    {L"LightGreen", ColorFromRgb(0x90EE90)},
    {L"LightPink", ColorFromRgb(0xFFB6C1)},
    {L"LightSalmon", ColorFromRgb(0xFFA07A)},
    {L"LightSeaGreen", ColorFromRgb(0x20B2AA)},
    {L"LightSkyBlue", ColorFromRgb(0x87CEFA)},
    {L"LightSlateGray", ColorFromRgb(0x778899)},
    {L"LightSteelBlue", ColorFromRgb(0xB0C4DE)},
    {L"LightYellow", ColorFromRgb(0xFFFFE0)},
    {L"Lime", ColorFromRgb(0x00FF00, true)},
    {L"LimeGreen", ColorFromRgb(0x32CD32)},
    {L"Linen", ColorFromRgb(0xFAF0E6)},
    {L"Magenta", ColorFromRgb(0xFF00FF)},
    {L"Maroon", ColorFromRgb(0x800000, true)},
    {L"MediumAquamarine", ColorFromRgb(0x66CDAA)},
    {L"MediumBlue", ColorFromRgb(0x0000CD)},
    {L"MediumOrchid", ColorFromRgb(0xBA55D3)},
    {L"MediumPurple", ColorFromRgb(0x9370DB)},
    {L"MediumSeaGreen", ColorFromRgb(0x3CB371)},
    {L"MediumSlateBlue", ColorFromRgb(0x7B68EE)},
    {L"MediumSpringGreen", ColorFromRgb(0x00FA9A)},
    {L"MediumTurquoise", ColorFromRgb(0x48D1CC)},
    {L"MediumVioletRed", ColorFromRgb(0xC71585)},
    {L"MidnightBlue", ColorFromRgb(0x191970)},
    {L"MintCream", ColorFromRgb(0xF5FFFA)},
    {L"MistyRose", ColorFromRgb(0xFFE4E1)},
    {L"Moccasin", ColorFromRgb(0xFFE4B5)},
    {L"NavajoWhite", ColorFromRgb(0xFFDEAD)},
    {L"Navy", ColorFromRgb(0x000080, true)},
    {L"OldLace", ColorFromRgb(0xFDF5E6)},
    {L"Olive", ColorFromRgb(0x808000, true)},
    {L"OliveDrab", ColorFromRgb(0x6B8E23)},
    {L"Orange", ColorFromRgb(0xFFA500)},
    {L"OrangeRed", ColorFromRgb(0xFF4500)},
    {L"Orchid", ColorFromRgb(0xDA70D6)},
    {L"PaleGoldenrod", ColorFromRgb(0xEEE8AA)},
    {L"PaleGreen", ColorFromRgb(0x98FB98)},
    {L"PaleTurquoise", ColorFromRgb(0xAFEEEE)},
    {L"PaleVioletRed", ColorFromRgb(0xDB7093)},
    {L"PapayaWhip", ColorFromRgb(0xFFEFD5)},
    {L"PeachPuff", ColorFromRgb(0xFFDAB9)},
    {L"Peru", ColorFromRgb(0xCD853F)},
    {L"Pink", ColorFromRgb(0xFFC0CB)},
    {L"Plum", ColorFromRgb(0xDDA0DD)},
    {L"PowderBlue", ColorFromRgb(0xB0E0E6)},
    {L"Purple", ColorFromRgb(0x800080, true)},
    {L"Red", ColorFromRgb(0xFF0000, true)},
    {L"RosyBrown", ColorFromRgb(0xBC8F8F)},
    {L"RoyalBlue", ColorFromRgb(0x4169E1)},
    {L"SaddleBrown", ColorFromRgb(0x8B4513)},
    {L"Salmon", ColorFromRgb(0xFA8072)},
    {L"SandyBrown", ColorFromRgb(0xF4A460)},
    {L"SeaGreen", ColorFromRgb(0x2E8B57)},
    {L"SeaShell", ColorFromRgb(0xFFF5EE)},
    {L"Sienna", ColorFromRgb(0xA0522D)},
    {L"Silver", ColorFromRgb(0xC0C0C0, true)},
    {L"SkyBlue", ColorFromRgb(0x87CEEB)},
    {L"SlateBlue", ColorFromRgb(0x6A5ACD)},
    {L"SlateGray", ColorFromRgb(0x708090)},
    {L"Snow", ColorFromRgb(0xFFFAFA)},
    {L"SpringGreen", ColorFromRgb(0x00FF7F)},
    {L"SteelBlue", ColorFromRgb(0x4682B4)},
    {L"Tan", ColorFromRgb(0xD2B48C)},
    {L"Teal", ColorFromRgb(0x008080, true)},
    {L"Thistle", ColorFromRgb(0xD8BFD8)},
    {L"Tomato", ColorFromRgb(0xFF6347)},
    {L"Turquoise", ColorFromRgb(0x40E0D0)},
    {L"Violet", ColorFromRgb(0xEE82EE)},
    {L"Wheat", ColorFromRgb(0xF5DEB3)},
    {L"White", ColorFromRgb(0xFFFFFF, true)},
    {L"WhiteSmoke", ColorFromRgb(0xF5F5F5)},
    {L"Yellow", ColorFromRgb(0xFFFF00, true)},
    {L"YellowGreen", ColorFromRgb(0x9ACD32)},
    {L"", 0},
};

// The new array starts empty, so the assignment can do the whole copy.
knownColorArray::knownColorArray(const knownColorArray& other) { *this = other; }

knownColorArray& knownColorArray::operator=(const knownColorArray& other) {
  // Without this test, assigning an array to itself would clear the records before they are
  // copied.
  if (this == &other) return *this;
  records_.clear();
  // Each record is copied into an allocation of its own, so changing one array leaves the other
  // alone, and Index does not find the address of a record from the other array.
  for (const auto& record : other.records_) records_.push_back(std::make_unique<tagCKnownColors>(*record));
  return *this;
}

void knownColorArray::Add(const tagCKnownColors& record, size_t count) { Insert(record, records_.size(), count); }

// The records live on the heap and only their pointers move when the vector grows. A record of
// this same array can therefore serve as the source, and addresses of existing records stay valid.
// The copies go in one after another: three at index 2 land at 2, 3 and 4.
void knownColorArray::Insert(const tagCKnownColors& record, size_t index, size_t count) {
  if (index > records_.size()) index = records_.size();
  for (size_t i = 0; i < count; ++i)
    records_.insert(records_.begin() + long(index + i), std::make_unique<tagCKnownColors>(record));
}

void knownColorArray::RemoveAt(size_t index, size_t count) {
  if (index >= records_.size()) return;
  // The count is compared with what remains, since index + count could wrap for a very large
  // count. With 5 records, index 3 and count 10, the end becomes 5 and two records go.
  const size_t end = count > records_.size() - index ? records_.size() : index + count;
  records_.erase(records_.begin() + long(index), records_.begin() + long(end));
}

// Compares addresses, not names or colours, so an equal copy is not found. An address occurs only
// once in the array, so the direction changes how soon the record is found, not the result.
int knownColorArray::Index(const tagCKnownColors* record, bool fromBack) const {
  const int n = int(records_.size());
  for (int k = 0; k < n; ++k) {
    const int i = fromBack ? n - 1 - k : k;
    if (records_[size_t(i)].get() == record) return i;
  }
  return -1;
}

const tagCKnownColors* WebColGetColor(int index) {
  static tagCKnownColors shared;
  if (index < 0 || index > 215) return nullptr;
  // The index is read as three base-6 digits, each times 0x33. Index 100 is 2 * 36 + 4 * 6 + 4,
  // which gives red 0x66, green 0xCC and blue 0xCC.
  const unsigned red = 0x33 * unsigned(index / 36), green = 0x33 * unsigned(index % 36 / 6), blue = 0x33 * unsigned(index % 6);
  shared.colour = qmPackColor(red, green, blue) | 0x01000000u;
  shared.name = wxString::Format(L"WWWRGB(%02X,%02X,%02X)", red, green, blue).ToStdWstring();
  return &shared;
}

long long qmColorHex2Dec(const std::wstring& digits) {
  // Unsigned arithmetic wraps instead of overflowing, so any length keeps its low 64 bits.
  uint64_t value = 0;
  for (wchar_t c : digits) value = value * 16 + uint64_t(ColorHexValue(c));
  // The result is signed, so sixteen digits with the top bit set come out negative: sixteen F
  // digits give -1.
  return (long long)value;
}

// An empty text passes because no character fails the test. A caller that needs a certain number
// of digits has to check the length itself, as qmReadCustomColor does.
bool qmIsHexColorText(const std::wstring& text) {
  for (wchar_t c : text)
    if (!ColorIsHexDigit(c)) return false;
  return true;
}

uint32_t qmColorFromDecimalText(const std::wstring& text) { return ColorReadDecimal(text); }

// Without "(" the reading starts at the beginning, and without ")" it runs to the end, so a bare
// "1, 2, 3" reads like "rgb(1, 2, 3)": both give 0x030201.
uint32_t qmColourToDword(const std::wstring& cssText) {
  const size_t open = cssText.find(L'(');
  size_t begin = open == std::wstring::npos ? 0 : open + 1;
  const size_t close = cssText.find(L')', begin);
  const std::wstring inner = cssText.substr(begin, close == std::wstring::npos ? std::wstring::npos : close - begin);
  const std::wstring separator = ColorTranslated(L",");
  uint32_t parts[3] = {0, 0, 0};
  size_t from = 0;
  for (int field = 0; field < 3; ++field) {
    // Searching for an empty separator would succeed at `from` without moving on, and every field
    // would read the same number. Treated as not found, it leaves the whole text as the first
    // field.
    const size_t at = separator.empty() ? std::wstring::npos : inner.find(separator, from);
    std::wstring text = inner.substr(from, at == std::wstring::npos ? std::wstring::npos : at - from);
    while (!text.empty() && std::iswspace(text.back())) text.pop_back();
    parts[field] = ColorReadDecimal(text);
    // No separator follows, so this was the last field, and the remaining components keep their 0.
    if (at == std::wstring::npos) break;
    from = at + separator.size();
  }
  // Components are cut to 8 bits, not limited to 255: 300 becomes 44.
  return qmPackColor(parts[0], parts[1], parts[2]);
}

// Web-only mode gives the 16 marked rows followed by the 216 computed colours, 232 entries in all.
// Otherwise the list holds the 140 named rows and then the custom colours in array order. A colour
// with two names appears once under each.
std::vector<tagCKnownColors> qmColorListEntries(const knownColorArray& customs, bool webOnly) {
  std::vector<tagCKnownColors> entries;
  for (const tagCKnownColors* row = knowncolors; !row->name.empty(); ++row)
    if (!webOnly || (row->colour >> 24) == 1) entries.push_back({row->name, row->colour & 0xFFFFFF});
  if (!webOnly)
    for (size_t i = 0; i < customs.GetCount(); ++i) entries.push_back({customs[i].name, customs[i].colour & 0xFFFFFF});
  if (webOnly)
    for (int i = 0; i < 216; ++i) {
      const tagCKnownColors* web = WebColGetColor(i);
      // The name is copied into the list here, before the next round overwrites the shared record.
      entries.push_back({web->name, web->colour & 0xFFFFFF});
    }
  return entries;
}

int qmFindNameNoCase(const std::vector<std::wstring>& listNames, const std::wstring& name) {
  for (size_t i = 0; i < listNames.size(); ++i)
    if (ColorEqualNoCase(listNames[i], name)) return int(i);
  return -1;
}

// The first source that has the colour decides, and its name is then looked up in the list. If the
// list lacks that name, the result is -1 and no further source is tried. In web-only mode 0x00008B
// matches the unmarked row DarkBlue, which a list from qmColorListEntries leaves out.
int qmFindColorName(unsigned red, unsigned green, unsigned blue, const knownColorArray& customs, bool webOnly,
                    const std::vector<std::wstring>& listNames) {
  const uint32_t wanted = qmPackColor(red, green, blue);
  for (const tagCKnownColors* row = knowncolors; !row->name.empty(); ++row)
    if ((row->colour & 0xFFFFFF) == wanted) return qmFindNameNoCase(listNames, row->name);
  for (size_t i = 0; i < customs.GetCount(); ++i)
    if ((customs[i].colour & 0xFFFFFF) == wanted) return qmFindNameNoCase(listNames, customs[i].name);
  if (webOnly)
    for (int i = 0; i < 216; ++i) {
      const tagCKnownColors* web = WebColGetColor(i);
      if ((web->colour & 0xFFFFFF) == wanted) return qmFindNameNoCase(listNames, web->name);
    }
  return -1;
}

std::wstring qmColorHexDigits(unsigned red, unsigned green, unsigned blue) {
  // "%02x" sets only a minimum width, so the masks are what keep the text at six digits: 0x1FF
  // prints as "ff".
  return wxString::Format(L"%02x%02x%02x", red & 0xFF, green & 0xFF, blue & 0xFF).ToStdWstring();
}

// The flags are tested in the order html, hex, decimal, and RGB is the form left when none of them
// is set.
std::wstring qmFormatColor(const qmColorNotation& notation, unsigned red, unsigned green, unsigned blue,
                           const std::wstring& hexText) {
  const std::wstring q = notation.quotes ? L"\"" : L"";
  red &= 0xFF;
  green &= 0xFF;
  blue &= 0xFF;
  // The components play no part here; the text of the hex field goes out unchanged behind the "#".
  if (notation.html) return q + L"#" + hexText + q;
  // Blue is passed first, so the digits read bbggrr and write the same number as the decimal form.
  // Red 255, green 128, blue 0 gives 0x0080ff here and 33023 there.
  if (notation.hex) return q + ColorTranslated(L"0x") + qmColorHexDigits(blue, green, red) + q;
  if (notation.decimal) return wxString::Format(L"%s%u%s", q, qmPackColor(red, green, blue), q).ToStdWstring();
  // This form is written without quotes. Where the pieces have no translation, red 255, green 128,
  // blue 0 gives RGB(0xff,0x80,0x00).
  return ColorTranslated(L"RGB(") + wxString::Format(L"0x%02x", red).ToStdWstring() + ColorTranslated(L",") +
         wxString::Format(L"0x%02x", green).ToStdWstring() + ColorTranslated(L",") +
         wxString::Format(L"0x%02x", blue).ToStdWstring() + ColorTranslated(L")");
}

// "Sky|87CEEB|Sea|2E8B57" gives the name "Sky", the components 0x87, 0xCE and 0xEB, and the rest
// "Sea|2E8B57". `name` must not be the same string as `text`, because it is cleared before the
// text is read.
std::wstring qmReadCustomColor(const std::wstring& text, std::wstring& name, unsigned char& red,
                               unsigned char& green, unsigned char& blue) {
  name.clear();
  // The outputs are reset first, so each early return below leaves an empty name and zero
  // components.
  red = green = blue = 0;
  if (text.empty()) return std::wstring();
  const size_t bar = text.find(L'|');
  const std::wstring rawName = text.substr(0, bar);
  // Without a "|" the colour part starts at the end of the text. It is then empty and fails the
  // length test below.
  const size_t colourStart = bar == std::wstring::npos ? text.size() : bar + 1;
  // A missing closing "|" gives npos, which min turns into the end of the text.
  const size_t colourEnd = std::min(text.find(L'|', colourStart), text.size());
  const std::wstring colour = text.substr(colourStart, colourEnd - colourStart);
  const std::wstring trimmed = ColorTrimmed(rawName);
  if (colour.size() != 6 || !qmIsHexColorText(colour) || trimmed.empty()) return std::wstring();
  const uint64_t value = uint64_t(qmColorHex2Dec(colour));
  name = trimmed;
  // The casts keep only the low byte, so each shift picks out one component of rrggbb.
  red = (unsigned char)(value >> 16);
  green = (unsigned char)(value >> 8);
  blue = (unsigned char)value;
  return colourEnd < text.size() ? text.substr(colourEnd + 1) : std::wstring();
}

// "a|b|c" gives the piece "a" and returns "b|c"; a leading "|" gives an empty piece. `piece` must
// be another string than `text`, which is read again after the piece is assigned.
std::wstring qmTakeColorPiece(const std::wstring& text, std::wstring& piece) {
  const size_t bar = text.find(L'|');
  piece = text.substr(0, bar);
  return bar == std::wstring::npos ? std::wstring() : text.substr(bar + 1);
}

std::wstring qmCustomColorsText(const knownColorArray& customs) {
  std::wstring text;
  for (size_t i = 0; i < customs.GetCount(); ++i) {
    const tagCKnownColors& record = customs[i];
    // A nameless entry would end the reading in qmReadCustomColors and lose the ones after it, so
    // it is not written.
    if (record.name.empty()) continue;
    // The test looks at the text so far, not at the index, so a skipped first record leaves no
    // leading "|".
    if (!text.empty()) text += L"|";
    text += record.name + L"|" +
            wxString::Format(L"%02X%02X%02X", qmColorRed(record.colour), qmColorGreen(record.colour),
                             qmColorBlue(record.colour))
                .ToStdWstring();
  }
  return text;
}

knownColorArray qmReadCustomColors(const std::wstring& text) {
  knownColorArray customs;
  std::wstring rest = text, name;
  unsigned char red = 0, green = 0, blue = 0;
  // Each round returns a shorter rest, so the loop ends. An unreadable entry returns an empty name
  // and an empty rest, which stops the loop and keeps the colours read before it. Entries with the
  // same name are all added.
  while (!rest.empty()) {
    rest = qmReadCustomColor(rest, name, red, green, blue);
    if (!name.empty()) customs.Add({name, qmPackColor(red, green, blue)});
  }
  return customs;
}

// The list text has no escape for "|", so a name holding one would be read back as two pieces.
bool qmIsCustomColorName(const std::wstring& name) { return !name.empty() && name.find(L'|') == std::wstring::npos; }

// Names are compared exactly, so "Sky" and "sky" are two records. When several records have the
// same name, only the first gets the new components.
bool qmWriteCustomColor(knownColorArray& customs, const std::wstring& name, unsigned char red,
                        unsigned char green, unsigned char blue) {
  if (!qmIsCustomColorName(name)) return false;
  for (size_t i = 0; i < customs.GetCount(); ++i)
    if (customs[i].name == name) {
      customs[i].colour = qmPackColor(red, green, blue);
      return true;
    }
  customs.Add({name, qmPackColor(red, green, blue)});
  return true;
}

bool qmDeleteCustomColors(knownColorArray& customs, std::vector<std::wstring>& names, unsigned char red,
                          unsigned char green, unsigned char blue) {
  names.clear();
  const uint32_t wanted = qmPackColor(red, green, blue);
  // The index moves on only when nothing was removed, because RemoveAt shifts the next record into
  // place i. If the first two of three records match, i stays 0 for both removals.
  for (size_t i = 0; i < customs.GetCount();) {
    if ((customs[i].colour & 0xFFFFFF) == wanted) {
      // The name has to be copied before RemoveAt deletes the record that holds it.
      names.push_back(customs[i].name);
      customs.RemoveAt(i);
    } else {
      ++i;
    }
  }
  return !names.empty();
}
